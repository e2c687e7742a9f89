// Section symbols of bars: the family table of profile names, the schematic shapes and their
// placement across the bar. The model update asks for every bar's symbol through the
// generator the view binds (CGfx3D::GerarContornoBarra).
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

#include "C_DesenhoPerfil.h"
#include "C_Entidade.h"
#include "C_Gfx3D.h"
#include "El_eixoslocais.h"
#include "U_unidades.h"

namespace {

// Ties the first word of a profile name to a code, which FormaDoCodigo then looks up in Formas.
// Several words may share a code, as W and HP do, and a code without an entry in Formas would give
// no symbol.
struct FamiliaPerfil {
    std::string_view Palavra;
    int Codigo;
};

// Looked up in this order, by exact comparison with regard to case.
constexpr FamiliaPerfil Familias[] = {
    {"U", 0},     {"[", 0},     {"UU", 1},    {"[]", 1},    {"2U", 2},    {"][", 2},    {"UENR", 3},
    {"UUE", 4},   {"IENR", 5},  {"CA", 6},    {"BOX", 7},   {"L", 8},     {"LFF", 9},   {"2L", 10},
    {"LL", 11},   {"VV", 12},   {"><", 12},   {"LV", 13},   {"<>", 13},   {"LX", 14},   {"LZ", 15},
    {"CART", 16}, {"ICAR", 17}, {"TUBO", 18}, {"LLM", 24},  {"LLAM", 25}, {"2LLM", 26}, {"LLLM", 27},
    {"VVLM", 28}, {"LVLM", 29}, {"LXLM", 30}, {"LZLM", 31}, {"ULAM", 32}, {"UAP", 33},  {"UULM", 34},
    {"2ULM", 35}, {"TEE", 36},  {"TW", 37},   {"ILAM", 38}, {"RED", 39},  {"FRED", 39}, {"W", 40},
    {"HP", 40},   {"PS", 41},   {"CS", 42},   {"VS", 43},   {"VSE", 44},  {"CSE", 44},  {"CVS", 45},
    {"TS", 47},
};

// Coordinates run from -0.5 to 0.5 around the bar axis, so 0.5 across a box 20 wide lies 10 from
// the axis.
struct PontoSecao {
    float Y, Z; // in units of the box width and height
};

// One shape may serve several codes. P2 stays empty when a single polyline is enough. A polyline
// must fit the 25 points of the bar's arrays and have at least two, because a last index of 0
// means that there is none.
struct FormaSecao {
    std::vector<int> Codigos;
    std::vector<PontoSecao> P1;
    std::vector<PontoSecao> P2;
};

// The schematic shapes, one or two polylines each.
const FormaSecao Formas[] = {
    {{0, 32, 33}, {{-0.5f, 0.5f}, {0.25f, 0.5f}, {0.25f, -0.5f}, {-0.5f, -0.5f}}, {}},
    {{1, 34},
     {{0.05f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0.05f, -0.5f}},
     {{-0.05f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {-0.05f, -0.5f}}},
    {{2, 35},
     {{0.5f, 0.5f}, {0.05f, 0.5f}, {0.05f, -0.5f}, {0.5f, -0.5f}},
     {{-0.5f, 0.5f}, {-0.05f, 0.5f}, {-0.05f, -0.5f}, {-0.5f, -0.5f}}},
    {{3},
     {{-0.5f, 0.25f}, {-0.5f, 0.5f}, {0.25f, 0.5f}, {0.25f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, -0.25f}},
     {}},
    {{4},
     {{0.05f, 0.25f}, {0.05f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0.05f, -0.5f}, {0.05f, -0.25f}},
     {{-0.05f, 0.25f}, {-0.05f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {-0.05f, -0.5f}, {-0.05f, -0.25f}}},
    {{5},
     {{0.5f, 0.25f}, {0.5f, 0.5f}, {0.05f, 0.5f}, {0.05f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.25f}},
     {{-0.5f, 0.25f}, {-0.5f, 0.5f}, {-0.05f, 0.5f}, {-0.05f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, -0.25f}}},
    {{6},
     {{0, 0.25f}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0, -0.5f}, {0, -0.25f}},
     {{0, 0.25f}, {0, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0, -0.5f}, {0, -0.25f}}},
    {{7}, {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}}, {}},
    {{8, 24}, {{-0.5f, 0.5f}, {0.25f, 0}, {-0.5f, -0.5f}}, {}},
    {{9, 25}, {{0.25f, 0.5f}, {0.25f, -0.25f}, {-0.5f, -0.25f}}, {}},
    {{10, 26},
     {{0.5f, 0.5f}, {0.05f, 0.5f}, {0.05f, -0.5f}},
     {{-0.5f, 0.5f}, {-0.05f, 0.5f}, {-0.05f, -0.5f}}},
    {{11, 27}, {{0.05f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}, {{-0.05f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}}},
    {{12, 28}, {{0.5f, 0.5f}, {0.05f, 0}, {0.5f, -0.5f}}, {{-0.5f, 0.5f}, {-0.05f, 0}, {-0.5f, -0.5f}}},
    {{13, 29}, {{0.05f, 0.5f}, {0.5f, 0}, {0.05f, -0.5f}}, {{-0.05f, 0.5f}, {-0.5f, 0}, {-0.05f, -0.5f}}},
    {{14, 30}, {{0.5f, 0}, {0.05f, 0}, {0.05f, -0.5f}}, {{-0.5f, 0}, {-0.05f, 0}, {-0.05f, 0.5f}}},
    {{15, 31}, {{0.5f, -0.5f}, {0.05f, -0.5f}, {0.05f, 0}}, {{-0.5f, 0.5f}, {-0.05f, 0.5f}, {-0.05f, 0}}},
    {{16},
     {{0.5f, -0.5f}, {0.25f, -0.5f}, {0.25f, 0.25f}, {-0.25f, 0.25f}, {-0.25f, -0.5f}, {-0.5f, -0.5f}},
     {}},
    {{17},
     {{0.5f, 0.5f}, {0.5f, 0.25f}, {0.05f, 0.25f}, {0.05f, -0.25f}, {0.5f, -0.25f}, {0.5f, -0.5f}},
     {{-0.5f, 0.5f}, {-0.5f, 0.25f}, {-0.05f, 0.25f}, {-0.05f, -0.25f}, {-0.5f, -0.25f}, {-0.5f, -0.5f}}},
    {{18, 39},
     {{0, 0.5f},
      {-0.375f, 0.375f},
      {-0.5f, 0},
      {-0.375f, -0.375f},
      {0, -0.5f},
      {0.375f, -0.375f},
      {0.5f, 0},
      {0.375f, 0.375f},
      {0, 0.5f}},
     {}},
    {{36}, {{0.25f, 0.5f}, {0.25f, -0.5f}, {0.25f, 0}, {-0.5f, 0}}, {}},
    {{37, 47}, {{0.5f, 0.25f}, {-0.5f, 0.25f}, {0, 0.25f}, {0, -0.5f}}, {}},
    {{38, 40, 41, 42, 43, 44, 45},
     {{0.5f, 0.5f}, {-0.5f, 0.5f}, {0, 0.5f}, {0, -0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}},
     {}},
};

// The codes -1 and -2 from TipoPerfil match no shape, so they come back as a null pointer and the
// bar gets no symbol.
const FormaSecao* FormaDoCodigo(int codigo) {
    for (const FormaSecao& f : Formas)
        for (int c : f.Codigos)
            if (c == codigo) return &f;
    return nullptr;
}

// Writes a polyline into a bar's array; answers its last-point index (0 when empty).
std::int32_t CopiarPolilinha(const std::vector<PontoSecao>& origem, float largura, float altura,
                             float (&destino)[25][3]) {
    // The array size is not checked here, so it limits the shape table; its longest polyline has 9
    // points.
    int i = 0;
    for (const PontoSecao& p : origem) {
        // Component 0 runs along the bar and stays 0, which keeps the symbol in the plane across
        // it. Components 1 and 2 are local y and z.
        destino[i][0] = 0;
        destino[i][1] = p.Y * largura;
        destino[i][2] = p.Z * altura;
        ++i;
    }
    return i > 0 ? i - 1 : 0;
}

// Turns the points in the local y-z plane, so it has to run before Posicionar replaces them with
// model coordinates.
void Girar(float (&pontos)[25][3], std::int32_t ultimo, double angulo) {
    const double c = std::cos(angulo), s = std::sin(angulo);
    for (int i = 0; i <= ultimo && i < 25; ++i) {
        // Both old values are read first, because the new z still needs the y that the next line
        // overwrites.
        const double y = pontos[i][1], z = pontos[i][2];
        pontos[i][1] = static_cast<float>(y * c - z * s);
        pontos[i][2] = static_cast<float>(y * s + z * c);
    }
}

// Converts local points to model coordinates in place: the midpoint plus y and z along the second
// and third local axes. A second pass over the same points would take model coordinates for local
// ones, so each call needs freshly generated points.
void Posicionar(float (&pontos)[25][3], std::int32_t ultimo, const double m[3], const double (&eixos)[3][3]) {
    for (int i = 0; i <= ultimo && i < 25; ++i) {
        const double y = pontos[i][1], z = pontos[i][2];
        for (int k = 0; k < 3; ++k)
            pontos[i][k] = static_cast<float>(m[k] + y * eixos[1][k] + z * eixos[2][k]);
    }
}

} // namespace

// The two special names are compared whole and answer -2. Otherwise the text before the first
// space decides: "W 200" gives 40, while an unknown word, an empty name or one starting with a
// space gives -1.
int TDesenhoPerfil::TipoPerfil(std::string_view nome) {
    if (nome == "x" || nome == "TR") return -2;
    const std::string_view palavra = nome.substr(0, nome.find(' '));
    if (palavra.empty()) return -1;
    for (const FamiliaPerfil& f : Familias)
        if (f.Palavra == palavra) return f.Codigo;
    return -1;
}

int TDesenhoPerfil::TipoPerfil() const {
    if (!barra_ || !barra_->Dimensionamento) return -1;
    const char* perfil = barra_->Dimensionamento->Perfil;
    // The length is limited to the array size, so a name that fills the whole array without a
    // terminator is not read past its end.
    return TipoPerfil(std::string_view(perfil, strnlen(perfil, sizeof barra_->Dimensionamento->Perfil)));
}

// Takes the box size in centimetres and leaves the shape in the bar's local plane, centred on its
// axis. PosicionarContorno has to follow to bring it into the model.
void TDesenhoPerfil::GerarSecao(float largura, float altura) {
    if (!barra_) return;
    CLinha& b = *barra_;
    const auto emUnidadeAtual = [](float cm) {
        return static_cast<float>(
            ConverterUnidadesCod(UNID_SEM_FORCA, UNID_CM, UNID_SEM_FORCA, UnidadeComprimentoAtual, cm));
    };
    // With metres as the current unit, 20 cm becomes 0.2, and a shape point at 0.5 ends up 0.1
    // from the axis.
    const float w = emUnidadeAtual(largura);
    const float h = emUnidadeAtual(altura);

    // Points left from an earlier, longer symbol are cleared so the arrays hold only this one.
    std::memset(b.SecaoPontos1, 0, sizeof b.SecaoPontos1);
    std::memset(b.SecaoPontos2, 0, sizeof b.SecaoPontos2);
    b.SecaoUltimo1 = 0;
    b.SecaoUltimo2 = 0;

    const FormaSecao* forma = FormaDoCodigo(TipoPerfil());
    // For an unknown family both last indices are already 0, so the bar is left without a symbol
    // rather than with its previous one.
    if (!forma) return;
    b.SecaoUltimo1 = CopiarPolilinha(forma->P1, w, h, b.SecaoPontos1);
    b.SecaoUltimo2 = CopiarPolilinha(forma->P2, w, h, b.SecaoPontos2);

    const double giro = b.Dimensionamento ? static_cast<double>(b.Dimensionamento->GiroPerfil) : 0.0;
    // GiroPerfil counts quarter turns: 1 gives 90 degrees, or half of pi in radians.
    const double angulo = giro * 90.0 * std::numbers::pi / 180.0;
    Girar(b.SecaoPontos1, b.SecaoUltimo1, angulo);
    if (b.SecaoUltimo2) Girar(b.SecaoPontos2, b.SecaoUltimo2, angulo);
}

// Works on the points GerarSecao has just written. It moves them to the middle of the bar and lays
// them along its local y and z axes.
void TDesenhoPerfil::PosicionarContorno() {
    if (!barra_) return;
    CLinha& b = *barra_;
    if (!b.NoInicial || !b.NoFinal) {
        // A bar without both ends has no midpoint: it shows no symbol.
        b.SecaoUltimo1 = 0;
        b.SecaoUltimo2 = 0;
        return;
    }
    const CPonto& a = *b.NoInicial;
    const CPonto& f = *b.NoFinal;
    // The sum is done in double, so the midpoint does not lose float precision at large
    // coordinates. Ends at x = 0 and x = 4 give 2.
    const double meio[3] = {(double(a.X) + f.X) / 2, (double(a.Y) + f.Y) / 2, (double(a.Z) + f.Z) / 2};
    double eixos[3][3] = {};
    EixosLocais(0.0, double(f.X) - a.X, double(f.Y) - a.Y, double(f.Z) - a.Z, 1e-7, eixos);
    // Index 0 means no polyline (every shape has at least three points).
    if (b.SecaoUltimo1) Posicionar(b.SecaoPontos1, b.SecaoUltimo1, meio, eixos);
    if (b.SecaoUltimo2) Posicionar(b.SecaoPontos2, b.SecaoUltimo2, meio, eixos);
}

// The 20 cm box is the same for every bar, so the symbol shows the family and orientation but not
// the real size. The bar's address is kept in barra_ after the call, so the bar must outlive
// further use of this object.
void TDesenhoPerfil::GerarContorno(CLinha& barra) {
    barra_ = &barra;
    GerarSecao(20.0f, 20.0f);
    PosicionarContorno();
}

void CGfx3D::GerarContornoBarra(CLinha& barra) {
    // The symbol is made of the profile name, its quarter turns, the length unit and the ends'
    // coordinates alone: a model update leaves the symbol of a bar whose inputs are as they
    // were, so that an edit of one bar does not rebuild every bar's.
    CLinha::SEntradasContorno e;
    e.Construido = true;
    if (const S_DadosDimensionamento* d = barra.Dimensionamento.get()) {
        // Copies the whole array, including bytes after the terminator. Differences there can
        // cause an extra rebuild, but cannot leave an outdated symbol.
        std::memcpy(e.Perfil, d->Perfil, sizeof e.Perfil);
        e.GiroPerfil = d->GiroPerfil;
    }
    e.UnidadeComprimento = UnidadeComprimentoAtual;
    if (barra.NoInicial && barra.NoFinal) {
        // Tells a bar without both ends apart from one whose ends are at the origin; their
        // coordinates alone could look alike.
        e.ComNos = true;
        const CPonto& a = *barra.NoInicial;
        const CPonto& f = *barra.NoFinal;
        const float nos[6] = {a.X, a.Y, a.Z, f.X, f.Y, f.Z};
        std::memcpy(e.Nos, nos, sizeof e.Nos);
    }
    const CLinha::SEntradasContorno& antes = barra.EntradasContorno;
    // The comparison is on bytes: 0 and -0 count as different and cost a rebuild, while an
    // unchanged NaN coordinate counts as equal. Any new input to the symbol must be added here and
    // to the record, or its changes would not show.
    if (antes.Construido && antes.ComNos == e.ComNos && antes.GiroPerfil == e.GiroPerfil &&
        antes.UnidadeComprimento == e.UnidadeComprimento && !std::memcmp(antes.Perfil, e.Perfil, sizeof e.Perfil) &&
        !std::memcmp(antes.Nos, e.Nos, sizeof e.Nos))
        return;
    TDesenhoPerfil desenho;
    desenho.GerarContorno(barra);
    // Stored after the symbol is built, so the record describes the points now held by the bar.
    barra.EntradasContorno = e;
}
