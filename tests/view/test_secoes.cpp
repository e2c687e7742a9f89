// Section symbols of bars: the family of a profile name, the shapes laid out in the plane
// normal to the bar, their quarter turns, their fixed size in any length unit, and the
// binding into the model update.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "C_DesenhoPerfil.h"
#include "C_Entidade.h"
#include "Gfx3DTeste.h"
#include "U_unidades.h"

namespace {

struct CasoFamilia {
    const char* Nome;
    int Codigo;
};

// Every family word of the table once, then the names that give no symbol.
const CasoFamilia CasosFamilia[] = {
    {"U 100x50", 0},
    {"[ 6", 0},
    {"UU 2", 1},
    {"[] 2", 1},
    {"2U 75", 2},
    {"][ 75", 2},
    {"UENR 100", 3},
    {"UUE 1", 4},
    {"IENR 1", 5},
    {"CA 1", 6},
    {"BOX 1", 7},
    {"L 2x1/8", 8},
    {"LFF 1", 9},
    {"2L 1", 10},
    {"LL 1", 11},
    {"VV 1", 12},
    {">< 1", 12},
    {"LV 1", 13},
    {"<> 1", 13},
    {"LX 1", 14},
    {"LZ 1", 15},
    {"CART 1", 16},
    {"ICAR 1", 17},
    {"TUBO 1", 18},
    {"LLM 1", 24},
    {"LLAM 1", 25},
    {"2LLM 1", 26},
    {"LLLM 1", 27},
    {"VVLM 1", 28},
    {"LVLM 1", 29},
    {"LXLM 1", 30},
    {"LZLM 1", 31},
    {"ULAM 1", 32},
    {"UAP 1", 33},
    {"UULM 1", 34},
    {"2ULM 1", 35},
    {"TEE 1", 36},
    {"TW 1", 37},
    {"ILAM 76.2", 38},
    {"RED 1", 39},
    {"FRED 1", 39},
    {"W 310x21", 40},
    {"HP 200", 40},
    {"PS 1", 41},
    {"CS 1", 42},
    {"VS 1", 43},
    {"VSE 1", 44},
    {"CSE 1", 44},
    {"CVS 1", 45},
    {"TS 1", 47},
    // A name that is only the word.
    {"TUBO", 18},
    // Case counts, the whole word counts.
    {"w 310x21", -1},
    {"Tubo 1", -1},
    {"UX 1", -1},
    {"LLAMA 1", -1},
    // No word, or a word that is no family.
    {"", -1},
    {" U 100", -1},
    {"Não definido", -1},
    // The two names that mean "no profile", and only as whole names.
    {"x", -2},
    {"TR", -2},
    {"TR 1", -1},
    {"x 1", -1},
};

class SecoesTeste : public ::testing::Test {
protected:
    void SetUp() override {
        unidadeAntes = UnidadeComprimentoAtual;
        UnidadeComprimentoAtual = UNID_CM;
    }
    void TearDown() override { UnidadeComprimentoAtual = unidadeAntes; }

    // A bar between two nodes of its own, with a profile name and quarter turns.
    CLinha& Barra(float x1, float y1, float z1, float x2, float y2, float z2, const char* perfil,
                  int giro = 0) {
        a.X = x1, a.Y = y1, a.Z = z1;
        b.X = x2, b.Y = y2, b.Z = z2;
        barra.DefinirNos(&a, &b);
        std::memset(barra.Dimensionamento->Perfil, 0, sizeof barra.Dimensionamento->Perfil);
        std::strncpy(barra.Dimensionamento->Perfil, perfil, sizeof barra.Dimensionamento->Perfil - 1);
        barra.Dimensionamento->GiroPerfil = giro;
        return barra;
    }

    static void EsperarPonto(const float (&p)[3], float x, float y, float z) {
        EXPECT_NEAR(p[0], x, 1e-3f);
        EXPECT_NEAR(p[1], y, 1e-3f);
        EXPECT_NEAR(p[2], z, 1e-3f);
    }

    std::int16_t unidadeAntes = UNID_CM;
    CPonto a, b;
    CLinha barra;
};

} // namespace

TEST(SecoesFamilias, PrimeiraPalavraDoNomeEscolheAForma) {
    for (const CasoFamilia& caso : CasosFamilia)
        EXPECT_EQ(TDesenhoPerfil::TipoPerfil(caso.Nome), caso.Codigo) << '"' << caso.Nome << '"';
}

TEST_F(SecoesTeste, CanalAtravessaABarraNoSeuPontoMedio) {
    // Along x the local y axis is global y and the local z axis global z.
    TDesenhoPerfil desenho;
    desenho.GerarContorno(Barra(0, 0, 0, 100, 0, 0, "U 100x50"));
    ASSERT_EQ(barra.SecaoUltimo1, 3);
    EXPECT_EQ(barra.SecaoUltimo2, 0);
    EsperarPonto(barra.SecaoPontos1[0], 50, -10, 10);
    EsperarPonto(barra.SecaoPontos1[1], 50, 5, 10);
    EsperarPonto(barra.SecaoPontos1[2], 50, 5, -10);
    EsperarPonto(barra.SecaoPontos1[3], 50, -10, -10);
}

TEST_F(SecoesTeste, BarraAoLongoDeZUsaOsSeusEixosLocais) {
    // Along z the local z axis is global -x.
    TDesenhoPerfil desenho;
    desenho.GerarContorno(Barra(0, 0, 0, 0, 0, 100, "L 2x1/8"));
    ASSERT_EQ(barra.SecaoUltimo1, 2);
    EsperarPonto(barra.SecaoPontos1[0], -10, -10, 50); // (y, z) = (-10, 10)
    EsperarPonto(barra.SecaoPontos1[1], 0, 5, 50);     // (5, 0)
    EsperarPonto(barra.SecaoPontos1[2], 10, -10, 50);  // (-10, -10)
}

TEST_F(SecoesTeste, QuartoDeVoltaGiraOSimboloNoPlanoNormal) {
    TDesenhoPerfil desenho;
    desenho.GerarContorno(Barra(0, 0, 0, 100, 0, 0, "U 100x50", 1));
    ASSERT_EQ(barra.SecaoUltimo1, 3);
    // (y, z) becomes (-z, y).
    EsperarPonto(barra.SecaoPontos1[0], 50, -10, -10);
    EsperarPonto(barra.SecaoPontos1[1], 50, -10, 5);
    EsperarPonto(barra.SecaoPontos1[2], 50, 10, 5);
    EsperarPonto(barra.SecaoPontos1[3], 50, 10, -10);

    desenho.GerarContorno(Barra(0, 0, 0, 100, 0, 0, "U 100x50", 2));
    EsperarPonto(barra.SecaoPontos1[0], 50, 10, -10);
}

TEST_F(SecoesTeste, FormasDeDuasPolilinhasETubo) {
    struct Caso {
        const char* Perfil;
        int Ultimo1, Ultimo2;
        float P2Inicio[2]; // (y, z) of the second polyline's first point
    };
    const Caso casos[] = {
        {"2U 75", 3, 3, {-10, 10}},  {"UUE 1", 5, 5, {-1, 5}},   {"ICAR 1", 5, 5, {-10, 10}},
        {"LZ 1", 2, 2, {-10, 10}},   {"TUBO 100", 8, 0, {0, 0}}, {"BOX 1", 4, 0, {0, 0}},
        {"CS 300x62", 5, 0, {0, 0}}, {"TEE 1", 3, 0, {0, 0}},    {"TS 1", 3, 0, {0, 0}},
    };
    TDesenhoPerfil desenho;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Perfil);
        desenho.GerarContorno(Barra(0, 0, 0, 100, 0, 0, caso.Perfil));
        EXPECT_EQ(barra.SecaoUltimo1, caso.Ultimo1);
        EXPECT_EQ(barra.SecaoUltimo2, caso.Ultimo2);
        if (caso.Ultimo2) EsperarPonto(barra.SecaoPontos2[0], 50, caso.P2Inicio[0], caso.P2Inicio[1]);
    }
    // The tube closes on its first point.
    desenho.GerarContorno(Barra(0, 0, 0, 100, 0, 0, "TUBO 100"));
    EsperarPonto(barra.SecaoPontos1[8], 50, 0, 10);
    EsperarPonto(barra.SecaoPontos1[2], 50, -10, 0);
}

TEST_F(SecoesTeste, NomesSemSimboloLimpamOSimboloAnterior) {
    TDesenhoPerfil desenho;
    for (const char* perfil : {"x", "TR", "XYZ 1", "", "w 310x21"}) {
        SCOPED_TRACE(perfil);
        desenho.GerarContorno(Barra(0, 0, 0, 100, 0, 0, "2U 75"));
        ASSERT_NE(barra.SecaoUltimo1, 0);
        desenho.GerarContorno(Barra(0, 0, 0, 100, 0, 0, perfil));
        EXPECT_EQ(barra.SecaoUltimo1, 0);
        EXPECT_EQ(barra.SecaoUltimo2, 0);
        EsperarPonto(barra.SecaoPontos1[0], 0, 0, 0);
    }
}

TEST_F(SecoesTeste, OTamanhoEh20cmEmQualquerUnidade) {
    TDesenhoPerfil desenho;
    const struct {
        std::int16_t Unidade;
        float Meio; // half the box in that unit
    } casos[] = {{UNID_CM, 10}, {UNID_M, 0.1f}, {UNID_MM, 100}};
    for (const auto& caso : casos) {
        UnidadeComprimentoAtual = caso.Unidade;
        desenho.GerarContorno(Barra(0, 0, 0, 4, 0, 0, "BOX 1"));
        ASSERT_EQ(barra.SecaoUltimo1, 4);
        EsperarPonto(barra.SecaoPontos1[0], 2, caso.Meio, caso.Meio);
        EsperarPonto(barra.SecaoPontos1[2], 2, -caso.Meio, -caso.Meio);
    }
}

TEST_F(SecoesTeste, BarraSemNoNaoTemSimbolo) {
    TDesenhoPerfil desenho;
    CLinha solta;
    std::strcpy(solta.Dimensionamento->Perfil, "U 100");
    desenho.GerarContorno(solta);
    EXPECT_EQ(solta.SecaoUltimo1, 0);
    EXPECT_EQ(solta.SecaoUltimo2, 0);
}

TEST_F(Gfx3DTeste, AVistaLigaOGeradorDeSimbolosNaAtualizacaoDoModelo) {
    CGfx3D vista(nullptr);
    EXPECT_EQ(GeradorContorno(), &CGfx3D::GerarContornoBarra);

    CGeometria& g = vista.Modelo->Geometria;
    auto* a = new CPonto(0, 0, 0);
    auto* b = new CPonto(100, 0, 0);
    g.Nos.Add(a);
    g.Nos.Add(b);
    auto* barra = new CLinha(a, b);
    std::strcpy(barra->Dimensionamento->Perfil, "W 310x21");
    g.Barras.Add(barra);
    vista.Modelo->Atualizar(false);
    // The I symbol: six points, the top flange first.
    ASSERT_EQ(barra->SecaoUltimo1, 5);
    EXPECT_NEAR(barra->SecaoPontos1[0][0], 50, 1e-3);
    EXPECT_NEAR(barra->SecaoPontos1[0][1], 10, 1e-3);
    EXPECT_NEAR(barra->SecaoPontos1[0][2], 10, 1e-3);
}
