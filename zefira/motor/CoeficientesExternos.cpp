// External pressure coefficients of walls and roofs, by table look-up and linear interpolation.
#include "MotorVento.h"

#include <cmath>
#include <string>

namespace {

// Rows in pairs per h/b block (h/b <= 1/2, <= 3/2, <= 6): first row 1 <= a/b <= 3/2, second
// 2 <= a/b <= 4. Columns A1B1, A2B2, C, D (0°), A, B, C1D1, C2D2 (90°), mean.
constexpr double TabelaCeParedes[6][9] = {{-0.8, -0.5, 0.7, -0.4, 0.7, -0.4, -0.8, -0.4, -0.9},
                                          {-0.8, -0.4, 0.7, -0.3, 0.7, -0.5, -0.9, -0.5, -1.0},
                                          {-0.9, -0.5, 0.7, -0.5, 0.7, -0.5, -0.9, -0.5, -1.1},
                                          {-0.9, -0.4, 0.7, -0.3, 0.7, -0.6, -0.9, -0.5, -1.1},
                                          {-1.0, -0.6, 0.8, -0.6, 0.8, -0.6, -1.0, -0.6, -1.2},
                                          {-1.0, -0.5, 0.8, -0.3, 0.8, -0.6, -1.0, -0.6, -1.2}};

// theta, EF, GH (90°), EG, FH (0°), four local coefficients (0: none). Blocks by h/b start at
// rows 0, 9 and 18.
constexpr double TabelaCeDuasAguas[28][9] = {{0, -0.8, -0.4, -0.8, -0.4, -2.0, -2.0, -2.0, 0},
                                             {5, -0.9, -0.4, -0.8, -0.4, -1.4, -1.2, -1.2, -1.0},
                                             {10, -1.2, -0.4, -0.8, -0.6, -1.4, -1.4, 0, -1.2},
                                             {15, -1.0, -0.4, -0.8, -0.6, -1.4, -1.2, 0, -1.2},
                                             {20, -0.4, -0.4, -0.7, -0.6, -1.0, 0, 0, -1.2},
                                             {30, 0, -0.4, -0.7, -0.6, -0.8, 0, 0, -1.1},
                                             {45, 0.3, -0.5, -0.7, -0.6, 0, 0, 0, -1.1},
                                             {60, 0.7, -0.6, -0.7, -0.6, 0, 0, 0, -1.1},
                                             {90, 0.7, -0.6, -0.7, -0.6, 0, 0, 0, -1.1},
                                             {0, -0.8, -0.6, -1.0, -0.6, -2.0, -2.0, -2.0, 0},
                                             {5, -0.9, -0.6, -0.9, -0.6, -2.0, -2.0, -1.5, -1.0},
                                             {10, -1.1, -0.6, -0.8, -0.6, -2.0, -2.0, -1.5, -1.2},
                                             {15, -1.0, -0.6, -0.8, -0.6, -1.8, -1.5, -1.5, -1.2},
                                             {20, -0.7, -0.5, -0.8, -0.6, -1.5, -1.5, -1.5, -1.0},
                                             {30, -0.2, -0.5, -0.8, -0.8, -1.0, 0, 0, -1.0},
                                             {45, 0.2, -0.5, -0.8, -0.8, 0, 0, 0, 0},
                                             {60, 0.6, -0.5, -0.8, -0.8, 0, 0, 0, 0},
                                             {90, 0.6, -0.5, -0.8, -0.8, 0, 0, 0, 0},
                                             {0, -0.8, -0.6, -0.9, -0.7, -2.0, -2.0, -2.0, 0},
                                             {5, -0.8, -0.6, -0.8, -0.8, -2.0, -2.0, -1.5, -1.0},
                                             {10, -0.8, -0.6, -0.8, -0.8, -2.0, -2.0, -1.5, -1.2},
                                             {15, -0.8, -0.6, -0.8, -0.8, -1.8, -1.8, -1.5, -1.2},
                                             {20, -0.8, -0.6, -0.8, -0.8, -1.5, -1.5, -1.5, -1.2},
                                             {30, -1.0, -0.5, -0.8, -0.7, -1.5, 0, 0, 0},
                                             {40, -0.2, -0.5, -0.8, -0.7, -1.0, 0, 0, 0},
                                             {50, 0.2, -0.5, -0.8, -0.7, 0, 0, 0, 0},
                                             {60, 0.5, -0.5, -0.8, -0.7, 0, 0, 0, 0},
                                             {90, 0.5, -0.5, -0.8, -0.7, 0, 0, 0, 0}};

// theta, c1, c2 (H and L at +90°), c3, c4 (H and L at -90°), c5, c6 (first and second part at 0°).
constexpr double TabelaCeUmaAgua[8][7] = {
    {0, -1.0, -0.5, -0.5, -1.0, -1.0, -0.5},  {5, -1.0, -0.5, -0.5, -1.0, -1.0, -0.5},
    {10, -1.0, -0.5, -0.4, -1.0, -1.0, -0.5}, {15, -0.9, -0.5, -0.3, -1.0, -1.0, -0.5},
    {20, -0.8, -0.5, -0.2, -1.0, -0.9, -0.5}, {25, -0.7, -0.5, -0.1, -0.9, -0.8, -0.5},
    {30, -0.5, -0.5, 0, -0.6, -0.8, -0.5},    {90, -0.5, -0.5, 0, -0.6, -0.8, -0.5}};

// Block key (rise over span), h/b key, six strips from the windward to the leeward eave at 90°.
constexpr double TabelaCeArco[13][8] = {
    {0.2, 0, 0.3, -0.3, -0.6, -0.7, -0.6, -0.2},      {0.2, 0.125, -0.5, -0.5, -0.7, -0.7, -0.5, -0.2},
    {0.2, 0.25, -0.9, -0.6, -0.8, -0.8, -0.4, -0.2},  {0.2, 0.5, -1.2, -0.7, -0.9, -0.8, -0.3, -0.2},
    {0.2, 1, -1.4, -0.8, -0.9, -0.9, -0.4, -0.4},     {0.2, 5, -1.8, -1.0, -1.1, -1.2, -0.8, -0.7},
    {0.2, 1000, -1.8, -1.0, -1.1, -1.2, -0.8, -0.7},  {0.1, 0, -1.0, -0.4, -0.4, -0.4, -0.4, -0.3},
    {0.1, 0.125, -1.0, -0.4, -0.4, -0.4, -0.4, -0.3}, {0.1, 0.25, -1.2, -0.5, -0.4, -0.4, -0.4, -0.3},
    {0.1, 0.5, -1.5, -1.0, -0.7, -0.5, -0.4, -0.3},   {0.1, 1, -1.8, -1.0, -0.8, -0.6, -0.4, -0.3},
    {0.1, 1000, -1.8, -1.0, -0.8, -0.6, -0.4, -0.3}};

// Needed besides the range checks because a NaN makes comparisons such as b <= 0.0 false and would
// slip through them.
bool Finitos(std::initializer_list<double> valores) {
    for (double v : valores)
        if (!std::isfinite(v)) return false;
    return true;
}

// Checks shared by the walls and the roofs; empty when a, b and h make a building.
std::string ConfereDimensoes(double a, double b, double h) {
    // The length a needs no sign check of its own: b is positive here and the next test refuses a
    // below b.
    if (!Finitos({a, b, h}) || b <= 0.0 || h <= 0.0)
        return "As dimensões da edificação precisam ser declaradas";
    if (a < b) return "A dimensão a precisa ser a maior dimensão horizontal (a/b a partir de 1)";
    return {};
}

// First row of the h/b block of the wall and two-slope tables; -1 above the tables (h/b up to 6).
int BlocoHB(double hb) {
    // Upper bounds are inclusive, so 0.5 is still block 0 and 6.0 still block 2. The result is a
    // block number that callers scale: h/b = 1 gives block 1, which is wall rows 2 and 3 and
    // two-slope rows from 9.
    if (hb <= 0.5) return 0;
    if (hb <= 1.5) return 1;
    if (hb <= 6.0) return 2;
    return -1;
}

const char* const ErroHB = "A relação h/b está fora da tabela de coeficientes de forma (h/b até 6)";

// The third zone of a face: the second zone's value up to a/b = 1, -0.2 from a/b = 2 on.
double TerceiraZona(double segunda, double ab) {
    // Between the two limits the value moves linearly: with -0.5 in the second zone and a/b = 1.5
    // the result is -0.35.
    if (ab <= 1.0) return segunda;
    if (ab > 2.0) return -0.2;
    return Interpola(1.0, segunda, 2.0, -0.2, ab);
}

// Finds the row r whose angle and the next row's angle enclose teta, for use by InterpolaLinhas.
// The search stops at the first row whose angle reaches parada, so r + 1 stays inside the block.
// For 12° in the first two-slope block it passes 0° and 5° and stops at the 10° row, to be paired
// with 15°. An angle equal to a row's stays on the row before, where interpolation ends exactly on
// that row's value.
template <std::size_t N> int LinhaPorTeta(const double (*tabela)[N], int inicio, int parada, double teta) {
    int r = inicio;
    while (static_cast<int>(tabela[r][0]) < parada && teta > tabela[r + 1][0])
        ++r;
    return r;
}

// Rows r and r + 1 must belong to the same block. The column colunaX holds the key that x is
// measured on: the angle for sloped roofs, h/b for arches.
template <std::size_t N>
double InterpolaLinhas(const double (*tabela)[N], int r, int coluna, int colunaX, double x) {
    return Interpola(tabela[r][colunaX], tabela[r][coluna], tabela[r + 1][colunaX], tabela[r + 1][coluna], x);
}

// Fills slots 0 to 8 and the two overall values. At 12° and h/b up to 0.5, column 1 lies between
// -1.2 at 10° and -1.0 at 15°, giving -1.12.
std::string TelhadoDuasAguas(double a, double b, double h, double teta, CoeficientesExternos& ce) {
    if (!std::isfinite(teta) || teta < 0.0 || teta > 90.0)
        return "A inclinação do telhado precisa estar entre 0° e 90°";
    const int bloco = BlocoHB(h / b);
    if (bloco < 0) return ErroHB;
    // Blocks start at rows 0, 9 and 18; the last one has ten rows, which shifts nothing because no
    // block follows it. The stop of 55 halts at the 60° row, whose partner is the 90° row.
    const int r = LinhaPorTeta(TabelaCeDuasAguas, bloco * 9, 55, teta);
    double v[9];
    for (int c = 1; c < 9; ++c)
        v[c] = InterpolaLinhas(TabelaCeDuasAguas, r, c, 0, teta);
    ce.CeTelhado90 = v[1];
    ce.CeTelhado[0] = v[2];
    ce.CeTelhado0 = v[3];
    ce.CeTelhado[3] = v[4];
    for (int i = 0; i < 4; ++i)
        ce.CeTelhado[5 + i] = v[5 + i];
    // Derived from the FH value and the plan ratio, not from the table: -0.6 with a/b = 1.5 gives
    // -0.4.
    ce.CeTelhado[4] = TerceiraZona(v[4], a / b);
    ce.CeTelhado[1] = v[1];
    ce.CeTelhado[2] = v[2];
    return {};
}

// This table has no h/b blocks, so h is not asked for and no h/b limit applies. Fills slots 9 to
// 15 and the two overall values.
std::string TelhadoUmaAgua(double a, double b, double teta, CoeficientesExternos& ce) {
    if (!std::isfinite(teta) || teta < 0.0) return "A inclinação do telhado não pode ser negativa";
    // The table runs from 5° to 30°: flatter roofs take 5°, steeper ones 30°.
    teta = Limita(5.0, teta, 30.0);
    // Must follow the clamping. At 5° the rows are 0° and 5°, at 30° they are 25° and 30°, so the
    // closing 90° row is not used.
    const int r = LinhaPorTeta(TabelaCeUmaAgua, 0, 27, teta);
    double c[7];
    for (int k = 1; k < 7; ++k)
        c[k] = InterpolaLinhas(TabelaCeUmaAgua, r, k, 0, teta);
    for (int k = 1; k < 7; ++k)
        ce.CeTelhado[8 + k] = c[k];
    // Covers both directions of the side wind: at 15° the four values are -0.9, -0.5, -0.3 and
    // -1.0, and the one from -90° governs.
    ce.CeTelhado90 = MaiorEmModulo(MaiorEmModulo(MaiorEmModulo(c[1], c[2]), c[3]), c[4]);
    ce.CeTelhado[15] = TerceiraZona(c[6], a / b);
    // Reads slot 15, so it has to come after the line that fills it.
    ce.CeTelhado0 = MaiorEmModulo(MaiorEmModulo(c[5], c[6]), ce.CeTelhado[15]);
    return {};
}

// Picks a block by rise over span, then interpolates the six strips by h/b. Fills slots 16 to 25
// and the two overall values.
std::string TelhadoArco(double a, double b, double h, double h1, CoeficientesExternos& ce) {
    if (!std::isfinite(h1) || h1 < 0.0) return "A flecha do telhado não pode ser negativa";
    const double hb = h / b, h1b = h1 / b;
    // The block keyed 0.2 is the higher arch, the one keyed 0.1 the flatter one.
    const int inicio = h1b >= 0.15 ? 0 : 7;
    // Last row of the chosen block. It repeats the values of the row before it, so the
    // coefficients stay constant from h/b = 5 in the higher block and from 1 in the flatter one.
    const int fim = inicio == 0 ? 6 : 12;
    // Also guarantees that the search below ends inside the block, since some key is then greater
    // than hb.
    if (hb >= TabelaCeArco[fim][1]) return ErroHB;
    int r = inicio;
    // Stops at the row whose key is at most hb while the next key is greater. For hb = 0.3 in the
    // higher block that is the 0.25 row, and the first strip becomes -0.96, between -0.9 and -1.2.
    while (!(hb < TabelaCeArco[r + 1][1]))
        ++r;
    double c[8];
    for (int k = 2; k < 8; ++k)
        c[k] = InterpolaLinhas(TabelaCeArco, r, k, 1, hb);
    // The first three strips go to slots 18, 17 and 16 in descending order and the last three to
    // 19, 20 and 21, so a plain ascending loop would swap the outer strips.
    ce.CeTelhado[18] = c[2];
    ce.CeTelhado[17] = c[3];
    ce.CeTelhado[16] = c[4];
    ce.CeTelhado[19] = c[5];
    ce.CeTelhado[20] = c[6];
    ce.CeTelhado[21] = c[7];
    double m = c[2];
    for (int k = 3; k < 8; ++k)
        m = MaiorEmModulo(m, c[k]);
    ce.CeTelhado90 = m;
    // Four values for wind at 0°, used as they stand from a/b = 4.5 on. Shorter buildings have the
    // first two adjusted by h/b below.
    double z[4] = {-0.8, -0.4, -0.3, -0.2};
    if (a / b < 4.5) {
        // Holds h/b within the interpolation range. For h/b = 0.4 the second value becomes -0.52,
        // and the first -0.86 when the arch is flat enough to be interpolated.
        const double x = Limita(0.25, hb, 0.5);
        z[0] = h1b > 0.15 ? -0.8 : Interpola(0.25, -0.8, 0.5, -0.9, x);
        z[1] = Interpola(0.25, -0.4, 0.5, -0.6, x);
    }
    for (int k = 0; k < 4; ++k)
        ce.CeTelhado[22 + k] = z[k];
    ce.CeTelhado0 = MaiorEmModulo(MaiorEmModulo(MaiorEmModulo(z[0], z[1]), z[2]), z[3]);
    return {};
}

} // namespace

// Writes to ce only after the checks pass, so a refused building keeps the earlier wall values. An
// empty string means success.
std::string CalculaCeParedes(double a, double b, double h, CoeficientesExternos& ce) {
    if (std::string erro = ConfereDimensoes(a, b, h); !erro.empty()) return erro;
    const int bloco = BlocoHB(h / b);
    if (bloco < 0) return ErroHB;
    const double ab = a / b;
    const double* l1 = TabelaCeParedes[2 * bloco];
    const double* l2 = TabelaCeParedes[2 * bloco + 1];
    double v[9];
    // The two rows cover a/b up to 1.5 and above 2, with interpolation between. For h/b = 1 and
    // a/b = 1.75, column 1 lies midway between -0.5 and -0.4, at -0.45.
    for (int c = 0; c < 9; ++c)
        v[c] = ab <= 1.5 ? l1[c] : ab > 2.0 ? l2[c] : Interpola(1.5, l1[c], 2.0, l2[c], ab);
    // Slot 2 is skipped because it holds the third zone, which has no table column and is computed
    // below.
    static constexpr int destino[9] = {0, 1, 3, 4, 5, 6, 7, 8, 9};
    for (int c = 0; c < 9; ++c)
        ce.CeParede[destino[c]] = v[c];
    ce.CeParede[2] = TerceiraZona(v[1], ab);
    return {};
}

// Each roof type fills its own range of CeTelhado, so slots of another type keep their earlier
// values. CeTelhado90 and CeTelhado0 are shared and belong to the last roof accepted.
std::string CalculaCeTelhado(int tipo, double a, double b, double h, double teta, double h1,
                             CoeficientesExternos& ce) {
    if (std::string erro = ConfereDimensoes(a, b, h); !erro.empty()) return erro;
    // Work on a copy so that a refused roof leaves the last good values in place.
    CoeficientesExternos novo = ce;
    std::string erro;
    switch (tipo) {
    case TipoDuasAguas:
        erro = TelhadoDuasAguas(a, b, h, teta, novo);
        break;
    case TipoUmaAgua:
        erro = TelhadoUmaAgua(a, b, teta, novo);
        break;
    case TipoArco:
        erro = TelhadoArco(a, b, h, h1, novo);
        break;
    default:
        return "Prédios de múltiplos pavimentos não têm coeficientes de telhado";
    }
    // The copy replaces ce on success alone; the text returned is empty in that case.
    if (erro.empty()) ce = novo;
    return erro;
}

// Takes 15% of b unless the height is smaller: b = 20 gives 3 when h = 10, but 2 when h = 2.
double LarguraZonasLocais(double b, double h) {
    return std::fmin(0.15 * b, h);
}
