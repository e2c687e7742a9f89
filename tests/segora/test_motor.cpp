// The engine's input readers on in-memory input sets: names, counts, tables and the checks
// that keep a damaged set from indexing past its tables.
#include "ArquivosAnalise.h"
#include "ConjuntoEntrada.h"
#include "ExtensoesEntrada.h"
#include "tr_CalculosDados.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace segora;
using namespace segora_teste;

namespace {

// Runs the engine on files held in memory and records what it reports. Both callbacks capture
// `this`, so a copied or moved Motor would leave them pointing at the old object; the tests build
// each one in place. The members the engine uses are declared before it, so they exist when it is
// constructed.
struct Motor {
    FonteMemoria fonte;
    std::vector<std::pair<std::string, int>> mensagens;
    bool terminar = false;
    TCalculosDados dados{fonte,
                         [this](const std::string& t, std::int32_t c) { mensagens.emplace_back(t, c); },
                         [this] { return terminar; }};
    // The files go into the source after the engine is built. That works because nothing is read
    // until LerPri is called.
    explicit Motor(std::map<std::string, std::string> f = Portico()) {
        fonte.Arquivos = std::move(f);
        dados.Limites.Milimetro = 0.001; // model in metres
    }
    // The && keeps the order and stops at the first failure: the header gives the counts, the
    // tables are then allocated, and the data files are read last.
    bool Ler() { return dados.LerPri() && dados.AlocarEstruturas() && dados.LerEntrada(); }
    // Gives an empty text when nothing was reported, so it can be streamed into a failure message
    // at any point.
    std::string Ultima() const { return mensagens.empty() ? std::string() : mensagens.back().first; }
};

} // namespace

TEST(MotorNomes, GrausDeLiberdadePeloCodigoDaEstrutura) {
    // Pairs of structure code and expected degrees of freedom per node. The headers built in these
    // tests use code 3, which gives 3, and code 1024, which gives 6.
    const std::pair<int, int> casos[] = {{3, 3}, {1024, 6}, {0, 3}, {1, 3}, {2, 6},  {4, 6}, {5, 6},
                                         {6, 3}, {7, 6},    {8, 6}, {9, 6}, {10, 6}, {11, 3}};
    for (auto [codigo, ndf] : casos)
        EXPECT_EQ(GrausPorNo(codigo), ndf) << codigo;
}

TEST(MotorNomes, TamanhosDosRegistros) {
    // A support record is the node number followed by one value per degree of freedom, hence 3 + 1
    // and 6 + 1. A settlement record has no such extra value, so it stays at 6.
    EXPECT_EQ(ValoresApoio(3), 4);
    EXPECT_EQ(ValoresApoio(6), 7);
    EXPECT_EQ(ValoresCedimento(6), 6);
    EXPECT_EQ(ValoresApoioElastico(3), 4);
    EXPECT_EQ(ValoresCargaConcentrada, 7);
    EXPECT_EQ(ValoresCargaDistribuida, 6);
    EXPECT_EQ(ValoresPropriedade, 7);
}

TEST(MotorNomes, MilimetroArredondado) {
    // 0.7 m held as a float is 0.69999998: it stays 0.700, it does not drop to 0.699.
    const struct {
        // The name says truncate, but the value goes to the nearest step, with `passos` steps per
        // unit: -0.0014 at 1000 is -1.4 steps, which becomes -1 and gives -0.001; 1234.6 at 1
        // gives 1235.
        float valor;
        double passos, esperado;
    } casos[] = {{0.7f, 1000, 0.7},
                 {-0.0014f, 1000, -0.001},
                 {12.34f, 10, 12.3},
                 {1234.6f, 1, 1235},
                 {3.0f, 1000, 3.0}};
    // The tolerance of 1e-12 requires a result in double: 0.7 kept as a float is already about
    // 1.2e-8 off and would fail.
    for (const auto& c : casos)
        EXPECT_NEAR(TruncarMilimetro(c.valor, c.passos), c.esperado, 1e-12) << c.valor;
}

TEST(MotorCabecalho, ContagensDoCabecalho) {
    // The counts are backed by files that hold that many records (ndf 3 for code 3).
    std::map<std::string, std::string> f = {
        {".pri", Cabecalho(1500, 2000, 12, 3, 12, 3, 7, std::vector<int>(12, 1), std::vector<int>(12, 0))},
        {".nos", std::string(1500 * 12, '\0')},
        {".con", std::string(2000 * 8, '\0')},
        {".ele", std::string(2000 * 4, '\0')},
        {".pro", std::string(2000 * 28, '\0')},
        {".apo", std::string(12 * 16, '\0')},
        {".ela", std::string(3 * 16, '\0')}};
    // States count from 1 and their file suffix is in base 36, so the last three of the twelve
    // files are .cca, .ccb and .ccc. Each holds 28 bytes, the single seven-float load that the
    // header announces per state.
    for (int k = 1; k <= 12; ++k)
        f[".cc" + ArquivosAnalise::NumeroBase36(k)] = std::string(28, '\0');
    Motor m(f);
    ASSERT_TRUE(m.dados.LerPri()) << m.Ultima();
    EXPECT_EQ(m.dados.nn, 1500);
    EXPECT_EQ(m.dados.ne, 2000);
    EXPECT_EQ(m.dados.nbn, 12);
    EXPECT_EQ(m.dados.nve, 3);
    EXPECT_EQ(m.dados.nec, 12);
    EXPECT_EQ(m.dados.ndf, 3);
    // The derived sizes are ready after LerPri alone: 2 ends x 3 degrees = 6 per bar, 1500 nodes x
    // 3 = 4500 equations, and 2000 bars x 6 = 12000 end forces.
    EXPECT_EQ(m.dados.GrausBarra, 6);
    EXPECT_EQ(m.dados.NumEquacoes, 4500);
    EXPECT_EQ(m.dados.Apoios[0].size(), 4u);
    EXPECT_EQ(m.dados.EsforcosBarras.size(), 12000u);
}

TEST(MotorCabecalho, CabecalhoAusenteOuDanificadoEncerra) {
    // Arguments in order: nodes, bars, supports, springs, states, structure code, values per bar,
    // then the concentrated and the distributed load counts for each state. The cases below are
    // cut from this header or change its values.
    const std::string bom = Cabecalho(4, 3, 2, 1, 2, 1024, 7, {1, 0}, {0, 1});
    const struct {
        const char* caso;
        // No value means that the header file does not exist at all, which is a different case
        // from one that exists but is too short.
        std::optional<std::string> pri;
    } casos[] = {
        {"ausente", std::nullopt},
        {"curto", bom.substr(0, 20)},
        {"contagens por estado cortadas", bom.substr(0, bom.size() - 2)},
        {"sem nós", Cabecalho(0, 3, 0, 0, 1, 1024, 7, {0}, {0})},
        {"mais apoios que nós", Cabecalho(4, 3, 5, 0, 1, 1024, 7, {0}, {0})},
        {"mais de 250 estados",
         Cabecalho(4, 3, 0, 0, 251, 1024, 7, std::vector<int>(251), std::vector<int>(251))},
        {"menos de 7 valores por barra", Cabecalho(4, 3, 0, 0, 1, 1024, 6, {0}, {0})},
        {"campo sem embaralhar",
         [&] {
             std::string s = bom;
             s[4] = '#';
             return s;
         }()},
    };
    for (const auto& c : casos) {
        std::map<std::string, std::string> f;
        if (c.pri) f[".pri"] = *c.pri;
        Motor m(f);
        EXPECT_FALSE(m.dados.LerPri()) << c.caso;
        EXPECT_TRUE(m.dados.Erro) << c.caso;
        ASSERT_FALSE(m.mensagens.empty()) << c.caso;
        EXPECT_EQ(m.mensagens.back().second, MSG_ERRO) << c.caso;
    }
}

// Damaged input sets as fuzzing found them: each ends the run with a message and without
// success, before any count or type from the files is used or sizes an allocation.
TEST(MotorLeitura, ConjuntosDanificadosEncerramComMensagem) {
    const auto semArquivos = [](std::string pri) {
        return std::map<std::string, std::string>{{".pri", pri}};
    };
    // Replaces one file of the portal frame and keeps the others, so the expected message can be
    // traced to that file.
    const auto com = [](const char* arquivo, std::string conteudo) {
        auto f = Portico();
        f[arquivo] = std::move(conteudo);
        return f;
    };
    const struct {
        const char* caso;
        std::map<std::string, std::string> arquivos;
        // A fragment looked for in the last message. Records are counted from 1 there: in the .apo
        // case the records have seven values, so 1e20 at position 10 belongs to record 2.
        const char* mensagem;
    } casos[] = {
        // A 2 KB header announcing the largest counts over a tiny set: gigabytes if believed.
        {"contagens máximas sobre arquivos pequenos",
         com(".pri", Cabecalho(999999, 999999, 0, 0, 250, 1024, 64, std::vector<int>(250, 9999),
                               std::vector<int>(250, 9999))),
         "incompleto: Analise.nos"},
        {"nós sem arquivo", semArquivos(Cabecalho(999999, 3, 0, 0, 1, 1024, 7, {0}, {0})),
         "não encontrado: Analise.nos"},
        {"barras além do .con", com(".pri", Cabecalho(4, 9, 2, 1, 2, 1024, 7, {1, 0}, {0, 1})),
         "incompleto: Analise.con"},
        {"valores por barra além do .pro", com(".pri", Cabecalho(4, 3, 2, 1, 2, 1024, 64, {1, 0}, {0, 1})),
         "incompleto: Analise.pro"},
        {"cargas além do .cc1", com(".pri", Cabecalho(4, 3, 2, 1, 2, 1024, 7, {9999, 0}, {0, 1})),
         "incompleto: Analise.cc1"},
        {"tipo enorme no .ele", com(".ele", Floats({4, 3e9f, 4})),
         "tipo fora dos limites no registro 2 de Analise.ele"},
        {"tipo negativo no .ele", com(".ele", Floats({4, 4, -2e9f})), "tipo fora dos limites no registro 3"},
        {"tipo não numérico no .ele", com(".ele", Floats({NAN, 4, 4})),
         "tipo fora dos limites no registro 1"},
        {"tipo fracionário no .ele", com(".ele", Floats({4, 4.5f, 4})),
         "tipo fora dos limites no registro 2"},
        {"código de apoio enorme", com(".apo", Floats({1, 1, 1, 1, 1, 1, 1, 4, 1, 1e20f, 1, 0, 0, 0})),
         "código fora dos limites no registro 2 de Analise.apo"},
    };
    for (const auto& c : casos) {
        Motor m(c.arquivos);
        EXPECT_FALSE(m.Ler()) << c.caso;
        EXPECT_TRUE(m.dados.Erro) << c.caso;
        EXPECT_NE(m.Ultima().find(c.mensagem), std::string::npos) << c.caso << ": " << m.Ultima();
        // Nothing sized beyond what the small set itself needs.
        EXPECT_LE(m.dados.Cargas.size(), 24u) << c.caso;
        // The limits are the portal frame's own sizes: 4 nodes x 6 degrees = 24 loads, and 3 bars
        // x 2 ends x 6 = 36 end forces.
        EXPECT_LE(m.dados.EsforcosBarras.size(), 36u) << c.caso;
    }
}

TEST(MotorLeitura, PorticoPequenoChegaAsTabelas) {
    Motor m;
    ASSERT_TRUE(m.Ler()) << m.Ultima();
    const TCalculosDados& d = m.dados;
    EXPECT_EQ(d.ndf, 6);
    // The file stores coordinates as floats, so this exact comparison holds only if they are
    // rounded on reading; the raw float would miss 0.7.
    EXPECT_DOUBLE_EQ(d.Coordenadas[0][2], 0.7);
    EXPECT_DOUBLE_EQ(d.Coordenadas[1][1], 3.0);
    EXPECT_NEAR(d.ComprimentoBarra(1), 0.7, 1e-12);
    EXPECT_EQ(d.NoBarra(2, 0), 3);
    EXPECT_EQ(d.NoBarra(2, 1), 2);
    EXPECT_FLOAT_EQ(d.Propriedades[1][1], 2.05e10f);
    EXPECT_DOUBLE_EQ(d.AnguloGiro[2], 1.0);
    EXPECT_FLOAT_EQ(d.Apoios[1][0], 4.0f);
    EXPECT_FLOAT_EQ(d.Apoios[1][4], 0.0f);
    EXPECT_FLOAT_EQ(d.Cedimentos[1][1], 0.001f);
    // Springs name their node by an index from 0, while supports count nodes from 1. With four
    // nodes, 4 is therefore valid in .apo but refused in .ela.
    EXPECT_FLOAT_EQ(d.ApoiosElasticos[0][2], 5000.0f);
    EXPECT_FLOAT_EQ(d.VariacaoUniforme, 10.0f);
    EXPECT_FLOAT_EQ(d.Temperatura[1][1], 25.0f);
    EXPECT_FLOAT_EQ(d.RigidezRotacional[1][0], 0.5f);
    // One bit per degree of freedom, six for each end of the bar: 0x820 is bit 5 and bit 11, the
    // sixth degree at both ends.
    EXPECT_EQ(d.Descontinuidades[1], 0x820);
    EXPECT_FLOAT_EQ(d.CargasConcentradas[0][0], 2.0f);
    EXPECT_FLOAT_EQ(d.CargasConcentradas[1][0], 1000.0f);
    EXPECT_EQ(d.MaxCargasConcentradas, 1);
    EXPECT_TRUE(d.PorEsp);
    EXPECT_FALSE(d.MulTip);
    EXPECT_EQ(d.Cargas.size(), 24u);
    EXPECT_EQ(d.EsforcosBarras.size(), 36u);
    EXPECT_TRUE(m.mensagens.empty());
}

TEST(MotorLeitura, CopiasComExtensaoR) {
    Motor m;
    ASSERT_TRUE(m.Ler());
    // Order counts in this comparison. The copy's extension is the original with an r in front,
    // except that .rig becomes .rrb. The distributed loads in .cd2 are not copied.
    const std::vector<std::pair<std::string, std::string>> esperado = {
        {".nos", ".rnos"}, {".pro", ".rpro"}, {".apo", ".rapo"}, {".ced", ".rced"}, {".ela", ".rela"},
        {".tem", ".rtem"}, {".rig", ".rrb"},  {".dsc", ".rdsc"}, {".cc1", ".rcc1"}, {".cc2", ".rcc2"}};
    EXPECT_EQ(m.fonte.Copias, esperado);
}

TEST(MotorLeitura, EstadoDezLeCCaECopiaParaRcc10) {
    // Only state 10 (index 9) announces a load, so .cc1 and .cd2 can be removed without an error.
    // The input name uses base 36 (.cca) but the copy uses decimal (.rcc10).
    std::vector<int> cc(10, 0);
    cc[9] = 1;
    auto f = Portico();
    f[".pri"] = Cabecalho(4, 3, 2, 1, 10, 1024, 7, cc, std::vector<int>(10, 0));
    f.erase(".cc1");
    f.erase(".cd2");
    f[".cca"] = Floats({3, 0, -200, 0, 0, 0, 0}); // the source matches names exactly
    Motor m(f);
    ASSERT_TRUE(m.Ler()) << m.Ultima();
    EXPECT_FLOAT_EQ(m.dados.CargasConcentradas[0][9], 3.0f);
    EXPECT_FLOAT_EQ(m.dados.CargasConcentradas[2][9], -200.0f);
    EXPECT_EQ(m.fonte.Copias.back(), (std::pair<std::string, std::string>{".cca", ".rcc10"}));
}

TEST(MotorLeitura, TiposDeBarraMarcamAEstrutura) {
    const struct {
        std::initializer_list<float> tipos;
        bool porEsp, treEsp, cabo, mult;
    } casos[] = {
        {{1, 6, 1}, false, false, false, false},
        {{4, 9, 4}, true, false, true, true},
        {{3, 10, 3}, false, true, false, false},
    };
    // Mixed types alone do not set MulTip: 1, 6, 1 and 3, 10, 3 leave it false, while 4, 9, 4 sets
    // it together with TemCabo.
    for (const auto& c : casos) {
        auto f = Portico();
        f[".ele"] = Floats(c.tipos);
        Motor m(f);
        ASSERT_TRUE(m.Ler());
        EXPECT_EQ(m.dados.PorEsp, c.porEsp);
        EXPECT_EQ(m.dados.TreEsp, c.treEsp);
        EXPECT_EQ(m.dados.TemCabo, c.cabo);
        EXPECT_EQ(m.dados.MulTip, c.mult);
    }
}

TEST(MotorLeitura, NumerosForaDosLimitesEncerramComMensagem) {
    const struct {
        const char* arquivo;
        // The NaN row matters because every ordered comparison with NaN is false, so a test for
        // "below 1 or above the count" would let it through.
        std::string conteudo;
    } casos[] = {
        {".con", Floats({1, 2, 2, 5, 4, 3})},   // node past the table
        {".con", Floats({1, 2, 2, 3, 0, 3})},   // node 0
        {".con", Floats({1, 2, 2, 3})},         // short: the last bar would be on node 0
        {".con", Floats({1, 2, 2, NAN, 4, 3})}, // not a number
        {".apo", Floats({1, 1, 1, 1, 1, 1, 1, 9, 1, 1, 1, 0, 0, 0})},
        {".ela", Floats({4, 1, 5000, 1, 1, 1, 1})}, // 0-based index past the table
        {".ela", Floats({-1, 1, 5000, 1, 1, 1, 1})},
        {".cc1", Floats({7, 1000, 0, 0, 0, 0, 0})},
        {".cc1", Floats({2, 1000, 0})}, // announced load cut short
    };
    for (const auto& c : casos) {
        auto f = Portico();
        f[c.arquivo] = c.conteudo;
        Motor m(f);
        EXPECT_FALSE(m.Ler()) << c.arquivo;
        EXPECT_TRUE(m.dados.Erro) << c.arquivo;
        ASSERT_FALSE(m.mensagens.empty()) << c.arquivo;
        EXPECT_EQ(m.mensagens.back().second, MSG_ERRO);
    }
}

TEST(MotorLeitura, ArquivoDeCargasAnunciadoAusenteEncerra) {
    // The header announces loads in these two files, so their absence is an error, unlike the
    // optional files of the next test.
    for (const char* falta : {".cc1", ".cd2"}) {
        auto f = Portico();
        f.erase(falta);
        Motor m(f);
        EXPECT_FALSE(m.Ler()) << falta;
        EXPECT_TRUE(m.dados.Erro);
        EXPECT_NE(m.Ultima().find("não encontrado"), std::string::npos) << m.Ultima();
    }
}

TEST(MotorLeitura, ArquivosOpcionaisAusentesFicamZerados) {
    auto f = Portico();
    for (const char* e : {".tem", ".rig", ".dsc", ".ced"})
        f.erase(e);
    Motor m(f);
    ASSERT_TRUE(m.Ler()) << m.Ultima();
    EXPECT_EQ(m.dados.Descontinuidades[1], 0);
    EXPECT_FLOAT_EQ(m.dados.RigidezRotacional[1][0], 0.0f);
    EXPECT_EQ(m.fonte.Copias.size(), 10u); // the copies are attempted all the same
}

TEST(MotorLeitura, PedidoDeTerminoParaSemErro) {
    Motor m;
    ASSERT_TRUE(m.dados.LerPri());
    ASSERT_TRUE(m.dados.AlocarEstruturas());
    // Set only after allocation, so the request is first seen by LerEntrada. It returns false as
    // it does on failure; Erro staying false is what tells a requested stop from an error.
    m.terminar = true;
    EXPECT_FALSE(m.dados.LerEntrada());
    EXPECT_FALSE(m.dados.Erro);
    EXPECT_TRUE(m.mensagens.empty());
    EXPECT_TRUE(m.fonte.Copias.empty());
}

TEST(MotorLeitura, FatorDoModuloNaoAcumula) {
    Motor m;
    ASSERT_TRUE(m.Ler());
    ASSERT_TRUE(m.dados.LerPropriedades(0.8f));
    ASSERT_TRUE(m.dados.LerPropriedades(0.8f));
    // The factor applies to the value read again from the file: two calls give 2.05e10 x 0.8 =
    // 1.64e10. Scaling the stored value twice would give 1.312e10.
    EXPECT_FLOAT_EQ(m.dados.Propriedades[0][1], 2.05e10f * 0.8f);
}

TEST(MotorRaiz, NumeroNegativoOuInvalidoDaZeroELevantaOSinalDaFase) {
    const struct {
        double v;
        bool segundaOrdem;
        double raiz;
        bool erro, descartado;
    } casos[] = {
        {16, false, 4, false, false},          {0, false, 0, false, false}, {-1e-12, false, 0, true, false},
        {std::nan(""), false, 0, true, false}, {-4, true, 0, false, true},
    };
    // A new engine for each case, so a flag raised by one cannot reach the next. There is no
    // tolerance around zero: -1e-12 already raises Erro. In second order a negative number raises
    // ResultadosDescartados and leaves Erro alone.
    for (const auto& c : casos) {
        Motor m;
        m.dados.EmSegundaOrdem = c.segundaOrdem;
        EXPECT_EQ(m.dados.Raiz(c.v), c.raiz) << c.v;
        EXPECT_EQ(m.dados.Erro, c.erro) << c.v;
        EXPECT_EQ(m.dados.ResultadosDescartados, c.descartado) << c.v;
    }
}
