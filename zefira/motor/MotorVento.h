#pragma once
// Wind-load numerics of the wizard: basic speed, the factors S1, S2, S3, the dynamic pressure,
// the external, internal and drag coefficients. Plain C++ without Qt or platform code, so each
// rule is testable alone. Nothing here throws on bad input and nothing extrapolates a table
// silently: a value outside a table's range either comes back with an error text (Windows-1252,
// ready for a message box) or is clamped where the wizard's rules clamp it.
#include <array>
#include <functional>
#include <optional>
#include <string>

// ---- Data files beside the library (relative to its folder; backslash = folder separator) ----
inline constexpr const char* ArquivoMapaVento = "Imagens\\mapa.bmp";
inline constexpr const char* ArquivoMapaValores = "Imagens\\mapa_gradiente.bmp";
inline constexpr const char* ArquivoMapaPino = "Imagens\\zfr_pin.bmp";
inline constexpr const char* ArquivoFiguraS1 = "Imagens\\fator_s1.bmp";
// Drag charts: "Imagens\zfr_v" + letter + "t.bmp" (shown) and + "tval.bmp" (100 x Ca in red).
std::string ArquivoGraficoCa(char turbulencia);
std::string ArquivoValoresCa(char turbulencia);

// A value, or why it could not be computed.
struct ResultadoVento {
    double Valor = 0.0;
    std::string Erro;
    bool Ok() const { return Erro.empty(); }
};

// ---- Small helpers shared by the tables ----
// y0 + (x - x0)(y1 - y0)/(x1 - x0); callers never pass x1 == x0.
double Interpola(double x0, double y0, double x1, double y1, double x);
// The value clamped to [minimo, maximo].
double Limita(double minimo, double valor, double maximo);
// a when |a| > |b|, else b (on equal magnitudes the second).
double MaiorEmModulo(double a, double b);

// ---- Basic speed V0 ----
// Speed of a value-map pixel in m/s: 30 + red div 10; -1 for white or above 50.
int VelocidadeDoMapa(int vermelho, int verde, int azul);
// A typed speed (m/s): refused unless positive.
ResultadoVento V0Digitada(double v0);
// The speeds of the isopleth map; a V0 outside them is possible but asks for a check.
inline constexpr double V0MinimoMapa = 30.0, V0MaximoMapa = 50.0;
// The warning for a V0 outside the map's range (NaN included); empty inside it.
std::string AvisoV0ForaDoMapa(double v0);

// ---- Topographic factor S1 ----
// caso 1 flat terrain (1.0), 2 slopes and hills (FatorS1Taludes), 3 deep valley (0.9).
ResultadoVento FatorS1(int caso, double z, double d, double thetaGraus);
// Slopes and hills: z height above the terrain at the point (m), d distance from the crest (m),
// theta the slope (degrees); d <= 0, z < 0 and theta < 0 are refused; the result is at least 1.
ResultadoVento FatorS1Taludes(double z, double d, double thetaGraus);

// ---- Factor S2 (roughness category 1..5 = I..V, class 1..3 = A..C, height z in m) ----
struct ParametrosS2 {
    double b = 0.0, p = 0.0, Fr = 0.0;
};
// The table's parameters; nothing for a category or class outside the table.
std::optional<ParametrosS2> ParametrosDaTabelaS2(int categoria, int classe);
// S2 = b Fr (z/10)^p with z clamped to [5, 500]; a negative z and a category or class outside
// the table are refused (the wizard maps "none selected" to category I and class C first).
ResultadoVento FatorS2(int categoria, int classe, double z);

// ---- Statistical factor S3 (groups 1..5) ----
ResultadoVento FatorS3(int grupo);

// ---- Characteristic speed and dynamic pressure ----
struct ResultadoPressao {
    double Vk = 0.0;      // m/s
    double PdinN = 0.0;   // 0.613 Vk^2, N/m2
    double PdinKgf = 0.0; // Vk^2 / 16, kgf/m2
    double PdinKN = 0.0;  // 0.613 Vk^2 / 1000, kN/m2
    double PdinTf = 0.0;  // kgf/m2 / 1000, tf/m2
};
ResultadoPressao CalculaPressaoDinamica(double v0, double s1, double s2, double s3);

// ---- Derived dimensions of the sheds (types 0 to 2) ----
struct DimensoesZonas {
    double a1 = 0.0, a2 = 0.0, b1 = 0.0;
};
// b1 = min(2h, b/2); a1 = max(b/3, a/4) but at most 2h; a2 = a/2 - a1.
DimensoesZonas CalculaDimensoesZonas(double a, double b, double h);

// ---- External pressure coefficients ----
// Building types of the wizard's tabs.
inline constexpr int TipoDuasAguas = 0, TipoUmaAgua = 1, TipoArco = 2, TipoMultiplosPavimentos = 3;

struct CoeficientesExternos {
    // A1B1, A2B2, A3B3, C, D (wind 0°), A, B, C1D1, C2D2 (wind 90°), mean Cpe.
    std::array<double, 10> CeParede{};
    double CeTelhado0 = 0.0;  // governing roof coefficient, wind 0°
    double CeTelhado90 = 0.0; // governing roof coefficient, wind 90°
    // [0] GH 90°, [1] EF 90°, [2] GH 90°, [3] FH 0°, [4] IJ 0°, [5..8] local coefficients (two
    // slopes); [9..15] one slope: H +90, L +90, H -90, L -90, first and second part 0°, third
    // zone 0°; [16..18] arched 90° columns 4, 3, 2, [19..21] columns 5, 6, 7, [22..25] 0° zones.
    std::array<double, 26> CeTelhado{};
};

// Walls from a >= b > 0 and h > 0; h/b above 6 is refused. Fills CeParede; on an error the
// coefficients are left as they were and the text says why.
std::string CalculaCeParedes(double a, double b, double h, CoeficientesExternos& ce);
// Roof of a shed (types 0 to 2): two slopes with theta in [0, 90] and h/b up to 6; one slope
// with theta clamped to [5, 30]; arched with the rise h1 >= 0. Type 3 has no roof table.
std::string CalculaCeTelhado(int tipo, double a, double b, double h, double thetaGraus, double h1,
                             CoeficientesExternos& ce);
// Width of the local zones of the two-slope roof: the smaller of 0.15 b and h.
double LarguraZonasLocais(double b, double h);

// ---- Internal pressure coefficients ----
using ParCpi = std::array<double, 2>;           // [0] wind 0°, [1] wind 90°
inline constexpr int NumeroFacesAberturas = 16; // A1 A2 A3 B1 B2 B3 C1 C2 D1 D2 E F G H I J
using AreasAberturas = std::array<double, NumeroFacesAberturas>;

// Dominant opening on the windward face: Cpi from the ratio of its area to the other faces'.
double CpiBarlavento(double razao);
// Dominant opening in a zone of high external suction: Cpi from the ratio of the openings in
// that zone to all other openings under external suction (-0.4 at 0.25 to -0.9 from 3 on).
double CpiAltaSuccao(double razao);
// Ratio of the openings in the high-suction zone of one wall (A1 or B1 at 0°, C1 or D1 at 90°)
// to every other opening of a face whose Cpe (CpeDasFaces) is negative in that direction, the
// other wall's zone included; infinite when there is no other such opening. The wall whose zone
// holds more governs (the first on equal areas); its row goes to face, or -1 when neither zone
// has an opening.
double RazaoAltaSuccao(const AreasAberturas& areas, const std::array<ParCpi, NumeroFacesAberturas>& faces,
                       int direcao, int* face = nullptr);
// Region of a wall parallel to the wind, outside the zone of high suction, that holds the
// dominant opening: its name for the texts and its external coefficient. At 0° the row of A2,
// B2, A3, B3 with the largest area (A2B2 or A3B3), at 90° that of C2, D2 (C2D2); on equal
// areas the region nearer the high-suction zone. Without an area on those rows the second
// region, "A2/B2" and "C2/D2".
struct RegiaoAbertura {
    std::string Nome;
    double Cpe = 0.0;
};
std::array<RegiaoAbertura, 2> RegioesAberturaParalela(const AreasAberturas& areas,
                                                      const CoeficientesExternos& ce);
// How the dominant-opening value of one wind direction was reached, where the openings lie
// in that direction: on the windward wall (C at 0°, A at 90°), on the leeward wall (D at 0°,
// B at 90°), in the zone of high suction (A1, B1 at 0°; C1, D1 at 90°), in a region of the
// parallel walls outside it (A2, A3, B2, B3 at 0°; C2, D2 at 90°), or by the balance through
// every opening.
enum class RegraCpi { Barlavento, Sotavento, Regiao, AltaSuccao, Balanco };
struct CpiDominante {
    double Cpi = 0.0;
    RegraCpi Regra = RegraCpi::Balanco;
    // Windward and high-suction tables: the ratio read; infinite when no other opening lies on
    // a face under external suction.
    double Razao = 0.0;
    // The windward or leeward wall ("C", "A", "D", "B"), the high-suction zone's wall ("A1",
    // "B1", "C1", "D1"; "A1/B1" or "C1/D1" without any opening) or the region
    // (RegioesAberturaParalela).
    std::string Local;
};
// Dominant-opening values of kind 0 windward, 1 leeward, 2 parallel face outside a high-suction
// zone, 3 high-suction zone, one per wind direction. A dominant opening is at least as large as
// all the other openings together, judged face by face: the windward wall and the leeward wall
// each whole, every other row of the grid on its own (the zone's and the parallel walls' rows
// lie on opposite walls or in regions of their own Ce; the roof's in zones of their own). In
// each direction the dominant opening decides by the case of where it lies, which is the kind's
// own case where the kind's place holds it: the windward table, the leeward wall's Ce, the
// high-suction table, a parallel region's Ce; on the roof, the balance through the openings.
// Without a dominant opening the high-suction zone decides by its table where every opening
// lies under external suction (none on the windward wall nor on a roof zone whose Cpe is not
// negative) and its ratio (RazaoAltaSuccao) is at least 0.25, and elsewhere the balance through
// the openings; without any opening the kind's own case. Kind 2 keeps the region's Ce only where
// every opening lies on the walls parallel to the wind, the zone's table where those are all in
// the zone, and the balance through the openings otherwise. The
// windward ratio is the windward wall's openings to those of every other face, roof included,
// whose Cpe is negative in that direction. Areas that are not positive are no openings.
std::array<CpiDominante, 2> CpiAberturaDominanteDirecoes(int tipo, const AreasAberturas& areas,
                                                         const CoeficientesExternos& ce,
                                                         int tipoEdificacao = TipoDuasAguas);
// The pair of CpiAberturaDominanteDirecoes.
ParCpi CpiAberturaDominante(int tipo, const AreasAberturas& areas, const CoeficientesExternos& ce,
                            int tipoEdificacao = TipoDuasAguas);
// The external coefficient each of the sixteen faces has for wind at 0° and at 90°.
std::array<ParCpi, NumeroFacesAberturas> CpeDasFaces(int tipoEdificacao, const CoeficientesExternos& ce);
// Flow balance sum(area sqrt|Cpe - x|, signed by Cpe - x) for one wind direction.
double BalancoVazao(double x, const AreasAberturas& areas,
                    const std::array<double, NumeroFacesAberturas>& cpe);

struct ResultadoCpi {
    ParCpi Cpi{};
    std::string Erro; // not empty: not computed ("NÃO CALCULADO" stays on the page)
    bool Ok() const { return Erro.empty(); }
};
// Cpi that balances the flow through the openings, for each wind direction. All areas zero
// leaves it not computed; a negative area is refused.
ResultadoCpi CpiPorAberturas(int tipoEdificacao, const AreasAberturas& areas, const CoeficientesExternos& ce);

// ---- Drag coefficients of multi-storey buildings ----
// Turbulence 'a' high (chart 426 x 314 pixels), 'b' low (434 x 401 pixels).
struct PontoGraficoCa {
    int x = 0, y = 0;
};
// Pixel of the chart for h/l1 and l1/l2, both ratios clamped to the chart's ranges; nothing for a
// letter other than 'a' or 'b' or a dimension that is not positive.
std::optional<PontoGraficoCa> PosicaoGraficoCa(char turbulencia, double h, double l1, double l2);
// Ca from the red component of a value-chart pixel (100 Ca, rounded to one decimal).
double CaDoVermelho(int vermelho);

struct ResultadoCa {
    double Ca0 = 0.0, Ca90 = 0.0;
    PontoGraficoCa Ponto0, Ponto90;
    std::string Erro;
    bool Ok() const { return Erro.empty(); }
};
// Ca at 0° (l1 = b, l2 = a) and at 90° (l1 = a, l2 = b) read from a value chart through
// vermelho(x, y), which gives the pixel's red component or -1 outside the chart.
ResultadoCa CalculaCa(char turbulencia, double h, double a, double b,
                      const std::function<int(int x, int y)>& vermelho);
