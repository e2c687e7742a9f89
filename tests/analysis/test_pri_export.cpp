// The analysis input set as the analysis library reads it: counts, records and names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ArquivosAnalise.h"
#include "C_PriExport.h"
#include "HostTabela.h"
#include "Ini.h"
#include "PastaTemporaria.h"

namespace fs = std::filesystem;
using namespace ArquivosAnalise;

namespace {

std::string Ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<float> Reais(const fs::path& p) {
    const std::string b = Ler(p);
    std::vector<float> v(b.size() / 4);
    if (!v.empty()) std::memcpy(v.data(), b.data(), v.size() * 4); // an empty vector has no storage
    return v;
}

// The header's fields read back as the analysis library does.
struct Cabecalho {
    std::string chave;
    int nos = -1, barras = -1, apoios = -1, molas = -1, estados = -1, codigo = -1, pro = -1;
    std::vector<int> cc, cd;
};
Cabecalho LerCabecalho(const fs::path& p) {
    const std::string b = Ler(p);
    Cabecalho c;
    c.chave = std::string(b.data(), strnlen(b.data(), LarguraChave));
    std::size_t pos = LarguraChave;
    auto campo = [&](int largura) {
        const int v = LerCampoCabecalho(b.data() + pos, largura);
        pos += largura;
        return v;
    };
    c.nos = campo(LarguraContagemGrande);
    c.barras = campo(LarguraContagemGrande);
    for (int* v : {&c.apoios, &c.molas, &c.estados, &c.codigo, &c.pro})
        *v = campo(LarguraCampo);
    for (int e = 0; e < c.estados; ++e)
        c.cc.push_back(campo(LarguraCampo));
    for (int e = 0; e < c.estados; ++e)
        c.cd.push_back(campo(LarguraCampo));
    EXPECT_EQ(pos, b.size());
    return c;
}

class PriExportTeste : public ::testing::Test {
protected:
    void SetUp() override { pasta = CriarPastaTemporaria("pri"); }
    void TearDown() override { fs::remove_all(pasta); }
    int Exportar() {
        h.Ligar(exp);
        return exp.Exportar((pasta / "Analise.pri").string());
    }
    fs::path Arq(const std::string& ext) const { return pasta / ("Analise" + ext); }

    fs::path pasta;
    HostTabela h;
    CPriExport exp;
};

} // namespace

TEST_F(PriExportTeste, PorticoGravaCadaArquivoNaOrdemDosNosEBarras) {
    h.nos = {{0, 0, 0}, {0, 0, 300}, {400, 0, 300}};
    h.nos[0].vinculos = {1, 1, 1, 0, 0, 0};
    h.nos[0].recalques = {0, 0, -0.5f, 0, 0, 0};
    h.nos[2].vinculos = {1, 1, 1, 1, 1, 1};
    h.barras = {{0, 1, 4}, {1, 2, 4}};
    h.barras[1].rigI = 0.5f;
    h.barras[1].liberacoes = 0x30; // GY, GZ at the start
    h.barras[1].temperatura = 1;
    h.barras[1].deltaT = 20;
    h.efeitoTemperatura = 1;
    h.estados = {"Peso Próprio", "Vento"};
    h.concentradas = {{1, 1, {10, 0, -5, 0, 0, 2}}};
    h.distribuidas = {{1, 3, -2, -4, 2, 0}};
    ASSERT_EQ(Exportar(), 0) << exp.Erro();

    const Cabecalho c = LerCabecalho(Arq(".pri"));
    EXPECT_EQ(c.chave, "0");
    EXPECT_EQ(c.nos, 3);
    EXPECT_EQ(c.barras, 2);
    EXPECT_EQ(c.apoios, 2);
    EXPECT_EQ(c.molas, 0);
    EXPECT_EQ(c.estados, 2);
    EXPECT_EQ(c.codigo, 1024);
    EXPECT_EQ(c.pro, 7);
    EXPECT_EQ(c.cc, (std::vector<int>{0, 1}));
    EXPECT_EQ(c.cd, (std::vector<int>{1, 0}));

    EXPECT_EQ(Reais(Arq(".con")), (std::vector<float>{1, 2, 2, 3}));
    EXPECT_EQ(Reais(Arq(".nos")), (std::vector<float>{0, 0, 0, 0, 0, 300, 400, 0, 300}));
    EXPECT_EQ(Reais(Arq(".ele")), (std::vector<float>{4, 4}));
    EXPECT_EQ(Reais(Arq(".rig")), (std::vector<float>{1, 1, 0.5f, 1}));
    EXPECT_EQ(Reais(Arq(".pro")).size(), 14u);
    EXPECT_EQ(Reais(Arq(".pro"))[6], 0.0f);
    EXPECT_EQ(Reais(Arq(".pro"))[5], 8e5f);
    EXPECT_EQ(Reais(Arq(".apo")), (std::vector<float>{1, 1, 1, 1, 0, 0, 0, 3, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Reais(Arq(".ced")), (std::vector<float>{0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Ler(Arq(".ela")), "");
    EXPECT_EQ(Reais(Arq(".cc1")), std::vector<float>{});
    EXPECT_EQ(Reais(Arq(".cc2")), (std::vector<float>{2, 10, 0, -5, 0, 0, 2}));
    EXPECT_EQ(Reais(Arq(".cd1")), (std::vector<float>{2, 3, -2, -4, 2, 0}));
    EXPECT_EQ(Reais(Arq(".cd2")), std::vector<float>{});
    const std::string dsc = Ler(Arq(".dsc"));
    ASSERT_EQ(dsc.size(), 8u);
    EXPECT_EQ(reinterpret_cast<const std::int32_t*>(dsc.data())[1], 0x30);
    EXPECT_EQ(Reais(Arq(".tem")), (std::vector<float>{1, 1.2e-5f, 0, 0, 0, 0, 1, 20}));
    EXPECT_EQ(Ler(Arq(".nea")), "Peso Próprio\r\nVento\r\n");
    const std::string cfg = Ler(Arq(".cfg"));
    EXPECT_EQ(cfg.substr(0, 40), "kgf\ncm\nVGA\n 0 \n 30 \n 50 \n 1.5 \n 1.5 \nN \n");
    EXPECT_EQ(std::count(cfg.begin(), cfg.end(), '\n'), 12);
    EXPECT_EQ(cfg.find('\r'), std::string::npos);
    EXPECT_TRUE(cfg.ends_with("\n2500\n"));
    plat::ArquivoIni geral(Arq(".geral").string());
    EXPECT_EQ(geral.LerInteiro("CMB_TRAV", "count", -1), 0);
}

// Three translations per node when every bar is a truss, cable or rigid diaphragm; one grid
// bar brings back six.
TEST_F(PriExportTeste, TrelicaTemTresGrausECodigo3) {
    h.nos = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    h.nos[0].vinculos = {1, 1, 1, 1, 1, 1};
    h.nos[1].vinculos = {0, 0, 0, 1, 1, 1}; // rotations only: not a support of a truss
    h.nos[1].molas = {1, 500, 1, 1, 1, 1};
    h.barras = {{0, 1, 3}, {1, 2, 9}, {0, 2, 10}};
    ASSERT_EQ(Exportar(), 0);
    EXPECT_EQ(exp.Gdl(), 3);
    Cabecalho c = LerCabecalho(Arq(".pri"));
    EXPECT_EQ(c.codigo, 3);
    EXPECT_EQ(c.apoios, 1);
    EXPECT_EQ(c.molas, 1);
    EXPECT_EQ(Reais(Arq(".apo")), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(Reais(Arq(".ced")), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Reais(Arq(".ela")), (std::vector<float>{1, 1, 500, 1}));

    h.barras.push_back({1, 2, 2});
    ASSERT_EQ(Exportar(), 0);
    c = LerCabecalho(Arq(".pri"));
    EXPECT_EQ(c.codigo, 1024);
    EXPECT_EQ(c.apoios, 2);
    EXPECT_EQ(Reais(Arq(".apo")).size(), 14u);
}

// The header's spring count is the number of ".ela" records, also at the edges where a header
// counted by another test than the records' would disagree (a huge constant, a constant of
// exactly 0.001 off 1).
TEST_F(PriExportTeste, ContagemDeMolasIgualAosRegistros) {
    h.nos.resize(4);
    h.nos[0].molas = {2.0e15f, 1, 1, 1, 1, 1};
    h.nos[1].molas = {1.0f, 0, 1, 1, 1, 1}; // 1 = none, 0 = none
    h.nos[2].molas = {1, 1, 300, 1, 1, 1};
    h.nos[2].vinculos = {0, 0, 1, 0, 0, 0}; // on a restrained direction: no spring
    h.nos[3].molas = {1, 1, 1, 1, 1, 7};
    h.barras = {{0, 1, 4}, {2, 3, 4}};
    ASSERT_EQ(Exportar(), 0);
    const auto ela = Reais(Arq(".ela"));
    ASSERT_EQ(ela.size(), 14u);
    EXPECT_EQ(ela[0], 0.0f); // 0-based position
    EXPECT_EQ(ela[1], 2.0e15f);
    EXPECT_EQ(ela[7], 3.0f);
    EXPECT_EQ(LerCabecalho(Arq(".pri")).molas, 2);
}

TEST_F(PriExportTeste, MilEQuinhentosNosNoCampoDeSeteBytes) {
    h.nos.resize(1500);
    for (int i = 0; i < 1500; ++i)
        h.nos[i].x = float(i);
    h.nos[0].vinculos = {1, 1, 1, 1, 1, 1};
    h.barras = {{0, 1499, 4}};
    ASSERT_EQ(Exportar(), 0);
    const std::string pri = Ler(Arq(".pri"));
    char esperado[8] = "001500";
    EmbaralharCampo(esperado);
    EXPECT_EQ(pri.substr(4, 7), std::string(esperado, 7));
    EXPECT_EQ(pri[10], '\0');
    EXPECT_EQ(LerCabecalho(Arq(".pri")).nos, 1500);
    EXPECT_EQ(Reais(Arq(".nos")).size(), 4500u);
}

// Twelve states give the extensions 1 to 9, a, b, c; every load goes to its state's file and
// the header counts what each file holds.
TEST_F(PriExportTeste, DozeEstadosEmBase36) {
    h.nos = {{0, 0, 0}, {100, 0, 0}};
    h.nos[0].vinculos = {1, 1, 1, 1, 1, 1};
    h.barras = {{0, 1, 4}};
    h.estados.clear();
    for (int e = 0; e < 12; ++e)
        h.estados.push_back("E" + std::to_string(e + 1));
    h.concentradas = {{1, 11, {1, 2, 3, 4, 5, 6}}, {1, 9, {7}}, {1, 11, {8}}, {1, 40, {9}}};
    h.distribuidas = {{0, 3, -1, -1, 1, 10}, {0, 1, 2, 2, 1, 11}};
    ASSERT_EQ(Exportar(), 0);
    const char* sufixos = "123456789abc";
    for (int e = 0; e < 12; ++e) {
        EXPECT_TRUE(fs::exists(Arq(std::string(".cc") + sufixos[e]))) << e;
        EXPECT_TRUE(fs::exists(Arq(std::string(".cd") + sufixos[e]))) << e;
    }
    EXPECT_FALSE(fs::exists(Arq(".ccd")));
    const Cabecalho c = LerCabecalho(Arq(".pri"));
    EXPECT_EQ(c.cc, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2}));
    EXPECT_EQ(c.cd, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Reais(Arq(".ccc")), (std::vector<float>{2, 1, 2, 3, 4, 5, 6, 2, 8, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Reais(Arq(".cca")), (std::vector<float>{2, 7, 0, 0, 0, 0, 0}));
}

// Every distributed load reaches its record with its own axis and type codes in the fixed
// field order: bar + 1, axis, qi, qf, type, state.
TEST_F(PriExportTeste, CargaDistribuidaDeCadaTipoNoRegistro) {
    h.nos = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
    h.nos[0].vinculos = {1, 1, 1, 1, 1, 1};
    h.barras = {{0, 1, 4}, {1, 2, 4}};
    struct Caso {
        float eixo, tipo, qi, qf;
    };
    const Caso casos[] = {
        {1, 1, -1, -1},     // global X, uniform
        {2, 1, 2, 2},       // global Y
        {3, 1, -3, -3},     // global Z (gravity)
        {4, 2, -1, -2},     // local x, trapezoidal
        {5, 1, 5, 5},       // local y
        {6, 2, 0, 6},       // local z, trapezoidal
        {7, 3, -7, -7},     // projected
        {8, 1, 0.5f, 0.5f}, // torsion moment
    };
    for (const Caso& c : casos)
        h.distribuidas.push_back({1, c.eixo, c.qi, c.qf, c.tipo, 0});
    ASSERT_EQ(Exportar(), 0);
    const auto cd = Reais(Arq(".cd1"));
    ASSERT_EQ(cd.size(), 6 * std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        S_RegistroCD r;
        std::memcpy(&r, &cd[6 * i], sizeof r);
        EXPECT_EQ(r.Barra, 2.0f) << i;
        EXPECT_EQ(r.CodigoEixo, casos[i].eixo) << i;
        EXPECT_EQ(r.Qi, casos[i].qi) << i;
        EXPECT_EQ(r.Qf, casos[i].qf) << i;
        EXPECT_EQ(r.CodigoTipo, casos[i].tipo) << i;
        EXPECT_EQ(r.Estado, 0.0f) << i;
    }
    EXPECT_EQ(LerCabecalho(Arq(".pri")).cd, std::vector<int>{8});
}

TEST_F(PriExportTeste, VigasMistasNomeiamAsCombinacoesEChavesAntigasFicam) {
    h.nos = {{0, 0, 0}, {100, 0, 0}};
    h.barras = {{0, 1, 4}};
    {
        plat::ArquivoIni antigo(Arq(".geral").string());
        antigo.GravarTexto("CMB_TRAV", "trav_9", "antiga");
    }
    h.vigasMistas = 2;
    ASSERT_EQ(Exportar(), 0);
    plat::ArquivoIni geral(Arq(".geral").string());
    EXPECT_EQ(geral.LerInteiro("CMB_TRAV", "count", -1), 3);
    EXPECT_EQ(geral.LerTexto("CMB_TRAV", "trav_2"), "Combinação 2 - VM");
    EXPECT_EQ(geral.LerTexto("CMB_TRAV", "trav_9"), "antiga");
}

// Refusals: unbound services, counts beyond their fields (nothing written), a folder that
// cannot take the files.
TEST_F(PriExportTeste, RecusasComMensagem) {
    EXPECT_EQ(exp.Exportar((pasta / "Analise.pri").string()), 1);
    EXPECT_FALSE(exp.Erro().empty());

    h.nos = {{0, 0, 0}, {100, 0, 0}};
    h.barras = {{0, 1, 4}};
    h.estados.assign(10000, "E");
    EXPECT_EQ(Exportar(), 1);
    EXPECT_NE(exp.Erro().find("estados de carga"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(pasta));

    // Past four digits a state's loads take the wide header (read back by the library);
    // past six digits nothing holds them.
    h.estados = {"E"};
    h.concentradas.assign(1000000, {1, 0, {1}});
    EXPECT_EQ(Exportar(), 1);
    EXPECT_NE(exp.Erro().find("cargas concentradas de um estado (1000000)"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(pasta));

    h.concentradas.clear();
    h.Ligar(exp);
    EXPECT_EQ(exp.Exportar((pasta / "nao-existe" / "Analise.pri").string()), 1);
    EXPECT_NE(exp.Erro().find("Analise.pri"), std::string::npos);
}
