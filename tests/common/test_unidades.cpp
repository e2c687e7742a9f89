/*
 * Checks unit conversion, number parsing and formatting, tolerant comparison, version reading and
 * plane geometry against literal expected values. Most inputs sit in tables of rows; a loop, or
 * GoogleTest for the conversions by name, feeds each row to the function and prints it on failure.
 * Conversions are tested by unit name, then by numeric code, and both follow the convention 1 kgf
 * = 10 N. The tests share no fixture state, but one reads the global current units and so depends
 * on nothing in the process having changed them first.
 */
#include "U_unidades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <unistd.h>

namespace {

// One conversion by name. An empty name means that part of the unit is absent. With forces on both
// sides a plain length divides (kgf/cm2) and a leading dot multiplies (kgf.cm); without a target
// force the length converts as a quantity of its own.
struct CasoConversao {
    const char* forcaDe;
    const char* comprDe;
    const char* forcaPara;
    const char* comprPara;
    long double valor;
    long double esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoConversao; otherwise failures show the struct as raw bytes.
void PrintTo(const CasoConversao& c, std::ostream* os) {
    *os << c.valor << " " << c.forcaDe << "/" << c.comprDe << " -> " << c.forcaPara << "/" << c.comprPara;
}

class ConversaoPorNome : public ::testing::TestWithParam<CasoConversao> {};

TEST_P(ConversaoPorNome, DaOValorEsperado) {
    const CasoConversao& c = GetParam();
    const long double r = ConverterUnidades(c.forcaDe, c.comprDe, c.forcaPara, c.comprPara, c.valor);
    // The tolerance is relative with a small absolute floor: an expected 1e8 allows an error of
    // 10, an expected 1e-8 allows 2e-15, and an expected 0 leaves just the 1e-15.
    EXPECT_NEAR(double(r), double(c.esperado), 1e-7 * std::fabs(double(c.esperado)) + 1e-15);
}

// Dividing and multiplying lengths scale in opposite directions. kgf/cm2 to kN/m2 is 0.01 x 10000
// = 100, while kN.m to tf.cm is 0.1 x 100 = 10. For N to no force with m to cm, 1 / 1000 x 100 =
// 0.1. Names match in upper, lower or mixed case.
INSTANTIATE_TEST_SUITE_P(
    Exemplos, ConversaoPorNome,
    ::testing::Values(
        // The system's force convention: 1 tf = 10 kN = 1000 kgf.
        CasoConversao{"N", "", "kN", "", 1500, 1.5}, CasoConversao{"kgf", "cm2", "kN", "m2", 1, 100},
        CasoConversao{"MPa", "", "kgf", "cm2", 1, 10}, CasoConversao{"tf", "", "kN", "", 5, 50},
        CasoConversao{"", "cm", "", "m", 250, 2.5}, CasoConversao{"kgf", ".cm", "kgf", ".m", 1, 0.01},
        CasoConversao{"kN", "m", "kgf", "cm", 1, 1}, CasoConversao{"kgf", "cm4", "kgf", "m4", 1, 1e8},
        CasoConversao{"", "cm4", "", "m4", 1, 1e-8}, CasoConversao{"", "mm3", "", "cm3", 2000, 2},
        CasoConversao{"KGF", "CM2", "KN", "M2", 1, 100}, CasoConversao{"Tf", "", "KgF", "", 1, 1000},
        // Source "N" with no target force: divided by 1000, then only the lengths convert.
        CasoConversao{"N", "m", "", "cm", 1, 0.1}, CasoConversao{"kN", "", "N", "", 1.5, 1500},
        CasoConversao{"kgf", "cm2", "MPa", "", 10, 1}, CasoConversao{"kN", ".m", "tf", ".cm", 1, 10},
        // "²" is the Windows-1252 superscript two.
        CasoConversao{"", "cm²", "", "m²", 10000, 1}, CasoConversao{"kgf", "m²", "kN", "cm2", 1e6, 1},
        // Unknown names convert with factor 1; zero is zero whatever the names.
        CasoConversao{"xyz", "foo", "abc", "bar", 7, 7}, CasoConversao{"xyz", "foo", "abc", "bar", 0, 0},
        CasoConversao{"N", "mpa", "q", ".x", 0, 0}));

// Compared with EXPECT_EQ on long double, so a factor that carries any rounding error fails here
// even though the tolerance above would accept it.
TEST(Unidades, UmKnSaoExatamenteCemKgf) {
    EXPECT_EQ(ConverterUnidades("kN", "", "kgf", "", 1), 100.0L);
    EXPECT_EQ(ConverterUnidades("tf", "", "kgf", "", 1), 1000.0L);
    EXPECT_EQ(ConverterUnidadesCod(UNID_KN, UNID_SEM_COMPRIMENTO, UNID_KGF, UNID_SEM_COMPRIMENTO, 2), 200.0L);
}

// This variant gives N a factor of 1: 1500 stays 1500 where ConverterUnidades returns 1.5. The
// other forces still convert, as in 3 kN/m = 3 x 100 / 100 = 3 kgf/cm.
TEST(Unidades, SemNIgnoraAUnidadeNMasNaoOMPa) {
    EXPECT_EQ(ConverterUnidadesSemN("N", "", "kN", "", 1500), 1500.0L);
    EXPECT_NEAR(double(ConverterUnidadesSemN("MPa", "", "kgf", "cm2", 1)), 10.0, 1e-12);
    EXPECT_NEAR(double(ConverterUnidadesSemN("kN", "m", "kgf", "cm", 3)), 3.0, 1e-12);
}

// Length codes start at 0 and force codes at 256. Codes in the gaps, past the last force or
// negative must give an empty name rather than read outside a table.
TEST(Unidades, NomesDosCodigos) {
    const struct {
        std::int16_t codigo;
        const char* nome;
    } casos[] = {{0, "m"},   {1, "cm"}, {2, "mm"}, {256, "kgf"}, {257, "kN"}, {258, "tf"}, {259, "MPa"},
                 {260, "N"}, {3, ""},   {255, ""}, {511, ""},    {-1, ""},    {261, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(UnidadeParaTexto(c.codigo), c.nome) << c.codigo;
}

// Reads the globals as initialised (cm and kgf). A test in the same process that assigns them must
// restore them, or this one depends on the run order.
TEST(Unidades, UnidadesAtuaisComecamEmCentimetroEKgf) {
    EXPECT_EQ(UnidadeComprimentoAtual, 1);
    EXPECT_EQ(UnidadeForcaAtual, 256);
}

TEST(Unidades, ConversaoPorCodigo) {
    // Force per length: kgf/cm -> kN/m.
    EXPECT_NEAR(double(ConverterUnidadesCod(UNID_KGF, UNID_CM, UNID_KN, UNID_M, 1)), 1.0, 1e-12);
    // Codes without a name on both sides leave the value alone.
    EXPECT_EQ(ConverterUnidadesCod(3, 255, 511, 3, 42), 42.0L);
    EXPECT_EQ(ConverterUnidadesCod(511, 255, 511, 255, -3.5), -3.5L);
    // MPa is already a force per area, so it needs no source length: 1 MPa = 10 kgf/cm² = 0.1
    // kN/cm².
    EXPECT_NEAR(double(ConverterUnidadesArea(UNID_MPA, UNID_SEM_COMPRIMENTO, UNID_KN, UNID_CM, 1)), 0.1,
                1e-12);
    EXPECT_NEAR(
        double(ConverterUnidadesCod(UNID_N, UNID_SEM_COMPRIMENTO, UNID_KGF, UNID_SEM_COMPRIMENTO, 10)), 1.0,
        1e-12);
    // The forwarders only pass their arguments on (codes taken as 16 bits).
    EXPECT_EQ(ConverterUnidadesInt(257, 255, 256, 255, 1), 100.0L);
    // 65536 + 257 keeps just 257 in its low 16 bits, so the result equals that of the previous
    // call.
    EXPECT_EQ(ConverterUnidadesInt(65536 + 257, 255, 256, 255, 1), 100.0L);
    EXPECT_EQ(ConverterUnidadesShort(258, 255, 257, 255, 1), 10.0L);
    // Area: kgf/cm -> kN/m becomes kgf/cm² -> kN/m².
    EXPECT_NEAR(double(ConverterUnidadesArea(UNID_KGF, UNID_CM, UNID_KN, UNID_M, 1)), 100.0, 1e-10);
    // With no length on either side there is nothing to square, and the force factor alone
    // remains: 1 kgf = 0.01 kN.
    EXPECT_NEAR(
        double(ConverterUnidadesArea(UNID_KGF, UNID_SEM_COMPRIMENTO, UNID_KN, UNID_SEM_COMPRIMENTO, 1)), 0.01,
        1e-15);
}

// The whole text must be a number: at most one sign, digits with an optional point, and an
// optional complete exponent. Blanks and hexadecimal, which strtod would take, are refused, and so
// is an overflowing exponent. Refusal returns 0, so a caller cannot tell it from a typed zero.
TEST(Unidades, TextoParaNumero) {
    const struct {
        const char* texto;
        long double valor;
    } casos[] = {{"12.5", 12.5L},
                 {"-2.5", -2.5L},
                 {"+4", 4},
                 {"1e3", 1000},
                 {"1E+2", 100},
                 {"1e-2", 0.01L},
                 {".5", 0.5L},
                 {"5.", 5},
                 {"007", 7},
                 // refused: read as 0
                 {"", 0},
                 {"12,5", 0},
                 {" 12", 0},
                 {"12 ", 0},
                 {"-", 0},
                 {"abc", 0},
                 {"1-2", 0},
                 {"e3", 0},
                 {"1..2", 0},
                 {"1e", 0},
                 {"+-1", 0},
                 {"--1", 0},
                 {"++1", 0},
                 {"1e99999", 0},
                 {"0x10", 0}};
    for (const auto& c : casos)
        EXPECT_EQ(TextoParaNumero(c.texto), c.valor) << '"' << c.texto << '"';
    // A long text is examined whole.
    EXPECT_EQ(TextoParaNumero(std::string(150, '0') + "7"), 7.0L);
    // The bad character comes last, after 151 valid ones; a reader that stopped there and kept
    // what it had would return 7.
    EXPECT_EQ(TextoParaNumero(std::string(150, '0') + "7x"), 0.0L);
}

TEST(Unidades, TextoParaFloat) {
    EXPECT_EQ(TextoParaFloat("0.1"), 0.1f);
    EXPECT_EQ(TextoParaFloat("-3e2"), -300.0f);
    EXPECT_EQ(TextoParaFloat("1,5"), 0.0f);
    // Beyond the range of a float: refused rather than infinite.
    EXPECT_EQ(TextoParaFloat("1e39"), 0.0f);
}

// Returns the key itself when accepted and 0 when it is to be dropped. It judges one character
// without its position, so "1-2" can still be typed and is left for TextoParaNumero to refuse.
// Exponents and plus signs parse but cannot be typed.
TEST(Unidades, FiltrarTeclaNumerica) {
    for (const char c : std::string("0123456789.-\b"))
        EXPECT_EQ(FiltrarTeclaNumerica(c), c);
    for (const char c : std::string("a,+eE /\r\x1b"))
        EXPECT_EQ(FiltrarTeclaNumerica(c), 0) << int(c);
}

TEST(Unidades, FormatarNumero) {
    EXPECT_EQ(FormatarNumero(0), "0");
    EXPECT_EQ(FormatarNumero(0, "0.000"), "0");
    EXPECT_EQ(FormatarNumero(2), "2.0");
    EXPECT_EQ(FormatarNumero(2, ""), "2.0");
    // 2.125 is exact in binary, so this is a true tie, and it must round away from zero; printf's
    // usual rounding to even would give 2.12.
    EXPECT_EQ(FormatarNumero(2.125f), "2.13");
    EXPECT_EQ(FormatarNumero(3.14159f, "0.##"), "3.14");
    // Magnitudes below the threshold switch to scientific form whatever format is passed.
    EXPECT_EQ(FormatarNumero(2e-6f), "2E-6");
    EXPECT_EQ(FormatarNumero(-2e-6f, "0.00"), "-2E-6");
    // The threshold 0.00001 is a double: the float nearest to it lies below it.
    EXPECT_EQ(FormatarNumero(0.00001f, "0.#####"), "1E-5");
    EXPECT_EQ(FormatarNumero(0.0000101f, "0.#######"), "0.0000101");
}

TEST(Unidades, ComparacoesTolerantes) {
    // Starting from 0 keeps the difference free of rounding, so the limit itself can be tested.
    // The comparisons around 1 stay clear of it.
    EXPECT_FALSE(IguaisDouble(0, 0.001)); // strictly below
    EXPECT_TRUE(IguaisDouble(0, 0.0009));
    EXPECT_TRUE(IguaisDouble(5, 5));
    EXPECT_TRUE(DentroDaToleranciaDouble(0, 0.001, 0.001)); // both ends included
    // The sign of the tolerance does not matter; its magnitude is used.
    EXPECT_TRUE(DentroDaToleranciaDouble(0, -0.001, -0.001));
    EXPECT_FALSE(DentroDaToleranciaDouble(0, 0.0011, 0.001));
    EXPECT_TRUE(DentroDaTolerancia(1.0f, 1.0005f, 0.001f));
    EXPECT_TRUE(DentroDaTolerancia(1.0f, 0.9995f, -0.001f));
    EXPECT_FALSE(DentroDaTolerancia(1.0f, 1.002f, 0.001f));
    EXPECT_TRUE(Iguais(1.0, 1.0009));
    EXPECT_FALSE(Iguais(1.0, 1.002));
}

// The list holds addresses of local variables, so a LimparLista that deleted its items would be
// undefined behaviour here. A null list is accepted, but the type must be spelled out because
// nullptr gives nothing to deduce it from.
TEST(Unidades, LimparListaNaoLiberaOsItens) {
    int a = 1, b = 2;
    std::vector<int*> lista{&a, &b};
    LimparLista(&lista);
    EXPECT_TRUE(lista.empty());
    EXPECT_EQ(a + b, 3);
    LimparLista<std::vector<int*>>(nullptr);
}

TEST(Unidades, LerVersaoArquivo) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto pasta = std::filesystem::temp_directory_path() / ("qm_unid_" + std::to_string(getpid()));
    std::filesystem::create_directories(pasta);
    const std::string arquivo = (pasta / "modulo.so").string();
    std::ofstream(arquivo) << "x";
    // The version comes from a text file beside the module, named with ".versao" appended. The
    // temporary stream closes at the end of the statement, so the text is on file before it is
    // read.
    std::ofstream(arquivo + ".versao") << "4.0.12.345\n";
    int a = -1, b = -1, c = -1, d = -1;
    LerVersaoArquivo(arquivo, a, b, c, d);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 12);
    EXPECT_EQ(d, 345);
    // The variables still hold 4, 0, 12 and 345, so this shows that a missing file resets them
    // rather than leaving them alone.
    LerVersaoArquivo((pasta / "falta.so").string(), a, b, c, d);
    EXPECT_EQ(a + b + c + d, 0);
    std::filesystem::remove_all(pasta);
}

// ---------------------------------------------------------------------------------------------
// Plane functions

constexpr double kPi = std::numbers::pi;

TEST(Plano2D, AnguloDirecao) {
    const struct {
        double x2, y2, angulo;
    } casos[] = {{1, 0, 0},       {-1, 0, kPi},         {0, 1, kPi / 2},       {0, -1, 3 * kPi / 2},
                 {1, 1, kPi / 4}, {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4}, {1, -1, 7 * kPi / 4},
                 {0.0005, 0, 0},  {2, 0.0005, 0},       {-2, 0.0005, kPi},     {0.0005, -3, 3 * kPi / 2}};
    for (const auto& c : casos)
        EXPECT_NEAR(AnguloDirecao2D(0, 0, c.x2, c.y2), c.angulo, 1e-12) << c.x2 << "," << c.y2;
    EXPECT_NEAR(AnguloDirecao2D(10, 10, 11, 10 + std::sqrt(3.0)), kPi / 3, 1e-12);
}

TEST(Plano2D, AnguloEntreDirecoesEParalelismo) {
    EXPECT_NEAR(AnguloEntreDirecoes2D(1, 0, 0, 0, 0, 1), kPi / 2, 1e-12);
    // The middle point is the vertex. The directions lie at 7π/4 and π/4; their plain difference
    // of 3π/2 must be folded back to π/2.
    EXPECT_NEAR(AnguloEntreDirecoes2D(1, -1, 0, 0, 1, 1), kPi / 2, 1e-12); // across the 0/2π seam
    EXPECT_NEAR(AnguloEntreDirecoes2D(1, 0, 0, 0, -1, 0), kPi, 1e-12);

    EXPECT_TRUE(SegmentosParalelos(0, 0, 1, 0, 0, 1, 2, 1));
    EXPECT_TRUE(SegmentosParalelos(0, 0, 1, 0, 2, 1, 0, 1)); // opposite senses
    EXPECT_TRUE(SegmentosParalelos(0, 0, 0, 1, 5, 5, 5, 2));
    EXPECT_FALSE(SegmentosParalelos(0, 0, 1, 1, 0, 0, 1, 0));

    // Only directions are compared: these segments lie 5 apart and run in opposite senses. The
    // last argument acts as degrees, since the 45° case below is refused although 0.785 rad would
    // be under 1.
    EXPECT_TRUE(DirecoesColineares(0, 0, 1, 0, 5, 5, 3, 5, 1));
    EXPECT_TRUE(DirecoesColineares(0, 0, 1, 1, 7, 7, 9, 9.01, 1));
    EXPECT_FALSE(DirecoesColineares(0, 0, 1, 0, 5, 5, 6, 6, 1));
}

TEST(Plano2D, IntersecaoDeSegmentos) {
    const struct {
        double s[8];
        bool cruza;
        double x, y;
    } casos[] = {
        {{0, 0, 2, 2, 0, 2, 2, 0}, true, 1, 1},         // plain crossing
        {{0, 0, 1, 1, 1, 1, 2, 0}, true, 1, 1},         // meeting at an end point
        {{1, -1, 1, 1, -1, 0.3, 3, 0.3}, true, 1, 0.3}, // vertical and horizontal
        {{-1, 0.3, 3, 0.3, 1, -1, 1, 1}, true, 1, 0.3}, // horizontal and vertical
        {{1, 0, 1, 4, 0, 0, 2, 4}, true, 1, 2},         // vertical and sloped
        {{0, 0, 2, 4, 1, 0, 1, 4}, true, 1, 2},         // sloped and vertical
        {{0, 0, 4, 2, -1, 1, 5, 1}, true, 2, 1},        // sloped and horizontal
        {{-1, 1, 5, 1, 0, 0, 4, 2}, true, 2, 1},        // horizontal and sloped
        {{0, 0, 1, 1, 3, 0, 2, 1}, false, 1.5, 1.5},    // the lines meet beyond the segments
        {{0, 0, 1, 0, 0, 1, 1, 1}, false, 0, 0},        // parallel
        {{0, 0, 2, 0, 1, 0, 3, 0}, false, 0, 0},        // overlapping collinear
        {{1, 1, 1, 1, 0, 0, 2, 2}, false, 0, 0},        // a point is not a segment
    };
    for (const auto& c : casos) {
        const double* s = c.s;
        // Start values that no row expects, so a crossing that leaves the point unwritten is
        // noticed.
        double x = -99, y = -99;
        EXPECT_EQ(IntersecaoSegmentos2DPonto(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], x, y), c.cruza)
            << s[0] << "," << s[1] << " " << s[2] << "," << s[3] << " x " << s[4] << "," << s[5] << " "
            << s[6] << "," << s[7];
        EXPECT_EQ(SegmentosSeCruzam(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.cruza);
        // The row whose lines meet beyond the segments returns false yet must still deliver (1.5,
        // 1.5). The other non-crossing rows have x = 0, which skips the check.
        if (c.cruza || c.x != 0) {
            EXPECT_NEAR(x, c.x, 1e-9);
            EXPECT_NEAR(y, c.y, 1e-9);
        }
    }
    // A vertical and a horizontal segment give the crossing exactly, without slopes.
    double x, y;
    // ASSERT ends the test on failure, before x and y, which have no initial value, are read.
    ASSERT_TRUE(CalcularIntersecao2D(0.1, -5, 0.1, 5, -3, 0.7, 3, 0.7, x, y, 0.001));
    EXPECT_EQ(x, 0.1);
    EXPECT_EQ(y, 0.7);
}

TEST(Plano2D, RotacionarVetor) {
    // The delta is the offset before turning, and the end is the start plus the turned offset.
    // Here 2 cos(π/2) is about 1.2e-16, enough to push 1 to the next double, so the exact check of
    // FimX needs the snapping.
    const S_VetorRotacionado2D r = RotacionarVetor2D(1, 1, 3, 1, kPi / 2, 0.01);
    EXPECT_EQ(r.DeltaX, 2);
    EXPECT_EQ(r.DeltaY, 0);
    EXPECT_EQ(r.InicioX, 1);
    EXPECT_EQ(r.InicioY, 1);
    EXPECT_EQ(r.FimX, 1); // the tiny x of the turned offset is snapped to 0
    EXPECT_NEAR(r.FimY, 3, 1e-12);
    // A start coordinate within tol of zero becomes zero.
    const S_VetorRotacionado2D z = RotacionarVetor2D(0.005, 2, 1.005, 2, 0, 0.01);
    // The offset comes from the start as given: 1.005 - 0.005 = 1, added to the snapped 0.
    // Snapping first would put the end at 1.005.
    EXPECT_EQ(z.InicioX, 0);
    EXPECT_NEAR(z.FimX, 1, 1e-12);
    EXPECT_NEAR(z.FimY, 2, 1e-12);
}

} // namespace
