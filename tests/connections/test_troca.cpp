// The data handed to the design program: per-type keys and design forces from a small
// frame, the exchange file written and read back for every type, the strengths the file
// carries as whole numbers, and a file that is missing after the computation.
#include "LigacoesTeste.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Arquivos.h"
#include "FormatarValor.h"
#include "Ini.h"

namespace {

class TrocaTeste : public LigacoesTeste {
protected:
    void SetUp() override {
        LigacoesTeste::SetUp();
        // Frame members at the node C = (0, 0, 300).
        pilar = NovaBarra(0, 0, 0, 0, 0, 300, 4, "HP 250 x 62");   // ends at C, below
        pilar2 = NovaBarra(0, 0, 300, 0, 0, 600, 4, "HP 310 x 79"); // starts at C, above
        viga = NovaBarra(0, 0, 300, 500, 0, 300);
        viga2 = NovaBarra(0, 0, 300, 0, 400, 300, 4, "W 250 x 17.9");
        // Truss members at the same node: two chords, a diagonal at 120° from the first
        // chord and one along -z.
        banzoA = NovaBarra(-300, 0, 300, 0, 0, 300, 3, "L 76 x 6.3");
        banzoB = NovaBarra(0, 0, 300, 300, 0, 300, 3, "L 76 x 6.3");
        diag1 = NovaBarra(0, 0, 300, 150, 0, 300 - 259.807621f, 3, "L 51 x 4.8");
        diag2 = NovaBarra(0, 0, 300, 0, 300, 0, 3, "L 64 x 4.8");
        no = NoEm(0, 0, 300);
        // End forces: N, Vy, Vz, Mx, My, Mz at the start, then at the end; bar k has its own.
        int k = 0;
        for (CEntidade* e : Geo().Barras) {
            float* r = static_cast<CLinha*>(e)->Resultados;
            for (int i = 0; i < 12; ++i)
                r[i] = static_cast<float>((i < 6 ? 1 : -1) * (10 * (i % 6) + k + 1));
            ++k;
        }
    }
    // The end force i of the bar.
    static float F(const CLinha* b, int i) { return b->Resultados[i]; }

    CLinha *pilar, *pilar2, *viga, *viga2, *banzoA, *banzoB, *diag1, *diag2;
    CPonto* no;
};

TEST_F(TrocaTeste, ChavesEEsforcosPorTipo) {
    struct Caso {
        int tipo, variante;
        std::vector<CLinha*> barras;
        std::vector<std::string> dados;    // lines that must be among the data
        std::vector<std::string> esforcos; // lines that must be among the forces
    };
    const auto v = [](double x) { return FormatarValor(x); };
    char area[40];
    std::snprintf(area, sizeof area, "area_banzo=%.15g", static_cast<double>(42.1f));
    const std::vector<Caso> casos = {
        // The lower column bar (slot 2, far end at z 0) gives the column's profile; the steel
        // "Pilar" still comes from slot 1.
        {7, 0, {viga, pilar2, pilar}, {"perfil_viga=W 310 x 32.7", "perfil_pilar=HP 250 x 62", "alfa=" + v(90)},
         {"NSd1=" + v(std::fabs(F(pilar2, 0))), "NSd2=" + v(std::fabs(F(viga, 0))), "VSd3=" + v(std::fabs(F(pilar, 8)))}},
        {6, 0, {viga, pilar}, {"perfil_pilar=HP 250 x 62", "alfa=" + v(90)},
         {"NSd1=" + v(std::fabs(F(viga, 0))), "VSd1=" + v(std::fabs(F(viga, 2))), "MSd1=" + v(std::fabs(F(viga, 4)))}},
        {13, 3, {viga, viga2, pilar}, {"viga2=true", "perfil_viga2=W 250 x 17.9", "alfa=" + v(90), "beta=" + v(90)},
         {"NSd2=" + v(std::fabs(F(viga2, 0)))}},
        {51, 0, {viga, viga2}, {"perfil_viga_apoio=W 250 x 17.9"}, {"VSd1=" + v(std::fabs(F(viga, 2)))}},
        {3, 7, {viga, pilar}, {"perfil_pilar=HP 250 x 62", "cbx_vv=false", "cbx_alma=false"}, {}},
        // The column ends at the node: its axial force changes sign.
        {23, 0, {pilar}, {"perfil_pilar=HP 250 x 62"}, {"NSd1=" + v(-F(pilar, 6)), "MSd1=" + v(std::fabs(F(pilar, 10)))}},
        {22, 0, {pilar2}, {"perfil_pilar=HP 310 x 79"}, {"NSd1=" + v(F(pilar2, 0))}},
        {21, 0, {pilar2}, {}, {"VSd1=" + v(std::fabs(F(pilar2, 2)))}},
        // One chord, diagonals 1 and 2 (bits 4 and 8).
        {11, 12, {banzoB, diag1, diag2}, {"nelementos=3", "nbanzo=1", "perfil_diag1=L 51 x 4.8", "teta1=" + v(60),
                                          "perfil_diag2=L 64 x 4.8"},
         {"NOA=" + v(F(banzoB, 0)), "N1=" + v(F(diag1, 0)), "N2=" + v(F(diag2, 0))}},
        {41, 12, {banzoB, diag1, diag2}, {"nelementos=3"}, {"NSd1=" + v(std::fabs(F(diag1, 0)))}},
        // Two chords: the members start at slot 2.
        {2, 0, {banzoA, banzoB, diag1, diag2}, {"nelementos=3", "nbanzo=2", "tipolig=0", "teta1=" + v(60), area},
         {"NSdB=" + v(F(banzoA, 6)), "NSdopB=" + v(F(banzoB, 0)), "MipopB=" + v(std::fabs(F(banzoB, 4))),
          "NSd1=" + v(F(diag1, 0)), "NSd2=" + v(F(diag2, 0))}},
        {50, 0, {viga, pilar}, {"perfil_viga=W 310 x 32.7"}, {"NSd1=" + v(std::fabs(F(viga, 0)))}},
        {10, 0, {viga, pilar}, {"perfil_viga=W 310 x 32.7"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        auto* l = new CLigacao();
        l->DefinirTipo(c.tipo);
        l->Registro.Variante = c.variante;
        for (std::size_t i = 0; i < c.barras.size(); ++i)
            l->Barras[i] = c.barras[i];
        l->NoCentral = no;
        Ligs().Adicionar(l);
        l->Registro.AjustarHipoteses(2);
        l->DadosTipo();
        l->PreencherEsforcos(0);
        const std::vector<std::string> dados = l->Registro.Dados.Linhas();
        const std::vector<std::string> esforcos = l->Registro.Hipoteses[0].Esforcos.Linhas();
        for (const std::string& linha : c.dados)
            EXPECT_NE(std::find(dados.begin(), dados.end(), linha), dados.end()) << linha << ::testing::PrintToString(dados);
        for (const std::string& linha : c.esforcos)
            EXPECT_NE(std::find(esforcos.begin(), esforcos.end(), linha), esforcos.end()) << linha;

        // The exchange file gives every line and part back as it was written.
        const std::vector<EST_aco> acos = l->Registro.Acos;
        ASSERT_TRUE(EST_ligacao::Gravar({&l->Registro}, Troca()));
        l->Registro.Dados.Clear();
        l->Registro.Hipoteses[0].Esforcos.Clear();
        l->Registro.Acos.clear();
        ASSERT_TRUE(EST_ligacao::Ler({&l->Registro}, Troca()));
        EXPECT_EQ(l->Registro.Dados.Linhas(), dados);
        EXPECT_EQ(l->Registro.Hipoteses[0].Esforcos.Linhas(), esforcos);
        EXPECT_TRUE(l->Registro.Hipoteses[1].Esforcos.Linhas().empty());
        ASSERT_EQ(l->Registro.Acos.size(), acos.size());
        for (std::size_t a = 0; a < acos.size(); ++a) {
            EXPECT_EQ(l->Registro.Acos[a].Nome, acos[a].Nome);
            EXPECT_EQ(l->Registro.Acos[a].Tipo, acos[a].Tipo);
            EXPECT_EQ(l->Registro.Acos[a].fy, std::trunc(acos[a].fy));
        }
    }
    // The steel of the type 7 connection's column part comes from slot 1 (the upper bar).
    EXPECT_EQ(Ligs().Ligacao(0)->Registro.Acos[1].Tipo, "A572-50");
}

TEST_F(TrocaTeste, ResistenciasInteirasEArquivoAusente) {
    CLigacao* l = NovaLigacao(6, 0, no, {viga, pilar});
    l->Registro.Dados.Add("x=1");
    l->Registro.Dados.Add("x=2");
    l->AtribuirAco("PILAR", pilar);
    ASSERT_EQ(l->Registro.Acos[1].fy, 34.5f);
    ASSERT_TRUE(EST_ligacao::Gravar({&l->Registro}, Troca()));
    plat::ArquivoIni ini(Troca());
    // Two lines of one name both carry the first one's value; strengths go as whole numbers.
    EXPECT_EQ(ini.LerTexto("Lig_0", "Dadosvalo_1"), "1");
    EXPECT_EQ(ini.LerTexto("Lig_0", "aco_1_fy"), "34");

    // The file holding only the held value without its fraction keeps the value; a new
    // whole number replaces it; an absent key keeps it too.
    struct Caso {
        const char* fy;
        float esperado;
    };
    for (const Caso c : {Caso{"34", 34.5f}, {"30", 30.0f}, {nullptr, 34.5f}, {"abc", 34.5f}}) {
        SCOPED_TRACE(c.fy ? c.fy : "ausente");
        l->Registro.Acos[1].fy = 34.5f;
        ASSERT_TRUE(EST_ligacao::Gravar({&l->Registro}, Troca()));
        plat::ArquivoIni f(Troca());
        if (c.fy) f.GravarTexto("Lig_0", "aco_1_fy", c.fy);
        else f.ApagarChave("Lig_0", "aco_1_fy");
        ASSERT_TRUE(EST_ligacao::Ler({&l->Registro}, Troca()));
        EXPECT_EQ(l->Registro.Acos[1].fy, c.esperado);
        EXPECT_EQ(l->Registro.Acos[1].fu, 45.0f);
    }

    // No file, or no section for a record: the record keeps everything it held.
    const std::vector<std::string> dados = l->Registro.Dados.Linhas();
    plat::ApagarArquivo(Troca());
    EXPECT_FALSE(EST_ligacao::Ler({&l->Registro}, Troca()));
    EXPECT_EQ(l->Registro.Dados.Linhas(), dados);
    EXPECT_EQ(l->Registro.Acos.size(), 3u);
    ASSERT_TRUE(plat::GravarArquivoInteiro(Troca(), "[Outra]\r\nx=1\r\n"));
    std::vector<int> semSecao;
    EXPECT_TRUE(EST_ligacao::Ler({&l->Registro}, Troca(), &semSecao));
    EXPECT_EQ(semSecao, std::vector<int>{0});
    EXPECT_EQ(l->Registro.Dados.Linhas(), dados);
}

} // namespace
