// Combinations of solved load states: the factors γ, ψ0 and ψ1,2, prescribed displacements,
// the envelope, the design forces and the result files with their layouts.
#include "EstruturaTeste.h"
#include "tr_Banda.h"
#include "tr_Cargas.h"
#include "tr_Combinacoes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

using namespace segora;
using namespace segora_teste;

namespace {

constexpr double L = 300;

class DestinoMemoria : public DestinoResultados {
public:
    std::map<std::string, std::string> Arquivos;
    std::set<std::string> Falhar;
    bool Gravar(const std::string& nome, const std::string& conteudo) override {
        if (Falhar.count(nome)) return false;
        Arquivos[nome] = conteudo;
        return true;
    }
    float Valor(const std::string& nome, std::size_t i) const {
        float v;
        std::memcpy(&v, Arquivos.at(nome).data() + 4 * i, 4);
        return v;
    }
    std::int32_t Inteiro(const std::string& nome, std::size_t i) const {
        std::int32_t v;
        std::memcpy(&v, Arquivos.at(nome).data() + 4 * i, 4);
        return v;
    }
};

Hipotese Combinacao(std::initializer_list<std::tuple<int, float, float, float>> estados, bool copia = false) {
    Hipotese h;
    for (auto [s, g, p0, p12] : estados) {
        h.Ativo[s] = true;
        h.Gama[s] = g;
        h.Psi0[s] = p0;
        h.Psi12[s] = p12;
    }
    h.GeradaSegundaOrdem = copia;
    return h;
}

// The linear driver's sequence over the combinations.
bool Combinar(TCombinacoes& c, const std::vector<Hipotese>& h) {
    if (!c.Preparar()) return false;
    for (int p = 0; p < static_cast<int>(h.size()); ++p) {
        if (h[p].GeradaSegundaOrdem) continue;
        c.AplicarFatoresCombinacao(p);
        if (!c.CombinarResultados(p)) return false;
    }
    return c.GravarSolicitacoesDimensionamento() && c.GravarEnvoltorias() &&
           c.GravarReacoesCombinacoes(static_cast<int>(h.size()));
}

} // namespace

TEST(Combinacoes, FatoresEnvoltoriaEArquivos) {
    // Cantilever along x, fixed at a: state 0 pushes the tip in Z, state 1 in Y.
    EstruturaTeste e(6, 2);
    const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
    e.Barra(a, b);
    e.Engaste(a);
    e.Preparar();
    e.Carga(b, 2, 0) = 10;
    e.Carga(b, 1, 1) = -4;
    ASSERT_TRUE(Resolver(e));
    const std::vector<Hipotese> h = {
        Combinacao({{0, 1.4f, 1.0f, 0.5f}, {1, 1.5f, 0.6f, 0.3f}}),
        Combinacao({{1, 0.0f, 1.0f, 1.0f}}), // γ = 0: reactions only
        Combinacao({}),                      // nothing active
        Combinacao({{0, 9, 9, 9}}, true),    // a generated copy: not combined here
    };
    DestinoMemoria destino;
    TCombinacoes c(e.dados, h, destino, nullptr, nullptr);
    ASSERT_TRUE(Combinar(c, h));
    EXPECT_EQ(c.NumCombinacoesLineares, 3);
    EXPECT_FALSE(destino.Arquivos.count(".vsol4"));

    const auto& d = e.dados;
    // Layouts: 4 + 4·12·bars and 4 + 4·6·nodes bytes, the count first.
    ASSERT_EQ(destino.Arquivos.at(".vsol1").size(), 4u + 4 * 12);
    ASSERT_EQ(destino.Arquivos.at(".vsolD1").size(), 4u + 4 * 12);
    ASSERT_EQ(destino.Arquivos.at(".vReac1").size(), 4u + 4 * 6 * 2);
    EXPECT_EQ(destino.Valor(".vsol1", 0), 12.0f);
    EXPECT_EQ(destino.Valor(".vReac1", 0), 6.0f);
    for (int k = 0; k < 12; ++k) {
        const float f1 = e.Esforco(0, k, 0), f2 = e.Esforco(0, k, 1);
        EXPECT_NEAR(destino.Valor(".vsol1", 1 + k), 1.4f * f1 + 0.9f * f2, 1e-3) << k;
        // The deformed shape's own end forces, with ψ1,2 as its displacements.
        EXPECT_NEAR(destino.Valor(".vsolD1", 1 + k), 0.5f * f1 + 0.3f * f2, 1e-3) << k;
        EXPECT_EQ(destino.Valor(".vsol2", 1 + k), 0.0f) << k;
        EXPECT_EQ(destino.Valor(".vsol3", 1 + k), 0.0f) << k;
        // Envelope over the three combinations.
        const float v1 = destino.Valor(".vsol1", 1 + k);
        EXPECT_FLOAT_EQ(d.EnvoltoriaEsforcos[0][k], std::max(v1, 0.0f)) << k;
        EXPECT_FLOAT_EQ(d.EnvoltoriaEsforcos[1][k], std::min(v1, 0.0f)) << k;
    }
    for (int k = 0; k < 6; ++k) {
        const float r1 = e.Reacao(a, k, 0), r2 = e.Reacao(a, k, 1);
        EXPECT_NEAR(destino.Valor(".vReac1", 1 + k), r1 + 0.6f * r2, 1e-3) << k;
        EXPECT_NEAR(destino.Valor(".vReac2", 1 + k), r2, 1e-3) << k;
        EXPECT_EQ(destino.Valor(".vReac3", 1 + k), 0.0f) << k;
    }
    // Displacements with ψ1,2 in the summary: nn, ndf, then the values.
    EXPECT_EQ(destino.Inteiro(".rDeslHip1", 0), 2);
    EXPECT_EQ(destino.Inteiro(".rDeslHip1", 1), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(destino.Valor(".rDeslHip1", 2 + 6 + k),
                    0.5 * e.Deslocamento(b, k, 0) + 0.3 * e.Deslocamento(b, k, 1), 1e-6)
            << k;
    EXPECT_EQ(destino.Valor(".rDeslHip2", 2 + 6 + 1), 0.0f);
    // Supported-node summaries name node 0 only; one per state and per combination.
    EXPECT_EQ(destino.Arquivos.at(".rRNNPHip1").size(), 4u + 4 + 4 * 6);
    EXPECT_EQ(destino.Inteiro(".rRNNPHip1", 1), 0);
    EXPECT_TRUE(destino.Arquivos.count(".rRNEI2") && destino.Arquivos.count(".rRNEGNP3"));
    EXPECT_EQ(destino.Arquivos.at(".soldim").size(), 24u);
    EXPECT_EQ(destino.Arquivos.at(".rEMMDES").size(), 8u + 4 * 2 * 12);
}

TEST(Combinacoes, DeslocamentoPrescritoEntraUmaVez) {
    // Fixed-fixed beam whose end support settles δ; two states both carry it. The combination
    // takes the settlement once: δ·ψ1,2 of the last counting state at the support, and the
    // moment 6EIδ/L² times γ·ψ0 of that state, not a sum over the states.
    EstruturaTeste e(6, 2);
    const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
    e.Barra(a, b);
    e.Engaste(a);
    const float delta = -0.01f;
    e.Apoio(b, {1, 1, 1, 1, 1, 1}, {0, delta, 0, 0, 0, 0});
    e.Preparar();
    ASSERT_TRUE(Resolver(e));
    const Secao s;
    const double m = 6 * s.E * s.Iz * std::fabs(delta) / (L * L);
    const std::vector<Hipotese> h = {Combinacao({{0, 1.0f, 1.0f, 0.5f}, {1, 1.2f, 1.0f, 0.7f}})};
    DestinoMemoria destino;
    TCombinacoes c(e.dados, h, destino, nullptr, nullptr);
    ASSERT_TRUE(Combinar(c, h));
    EXPECT_NEAR(e.dados.DeslocamentosCombinacao[b * 6 + 1], 0.7 * delta, 1e-9);
    EXPECT_NEAR(std::fabs(e.dados.EsforcosCombinacao[5]), 1.2 * m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(e.dados.ReacoesCombinacao[a * 6 + 5]), m, 1e-3 * m);
}

TEST(Combinacoes, SolicitacoesDeDimensionamento) {
    // A column in compression, a hanger in tension (truss bar) and, in a second combination,
    // a lateral tip load H on the column. Axial forces are tension positive: the column gives
    // 0 and -P, the hanger T and 0; the truss bar's four other values are 0.
    const double P = 50, T = 20, H = 3, Lc = 400;
    EstruturaTeste e(6, 2);
    const int base = e.No(0, 0, 0), topo = e.No(0, 0, Lc), alto = e.No(500, 0, Lc), baixo = e.No(500, 0, 0);
    e.Barra(base, topo);
    e.Barra(alto, baixo, {}, 3);
    e.Engaste(base);
    e.Engaste(alto);
    e.Apoio(baixo, {1, 1, 0, 1, 1, 1});
    e.Preparar();
    e.Carga(topo, 2, 0) = -P;
    e.Carga(baixo, 2, 0) = -T;
    e.Carga(topo, 0, 1) = H;
    ASSERT_TRUE(Resolver(e));
    const std::vector<Hipotese> h = {Combinacao({{0, 1, 1, 1}}), Combinacao({{0, 1, 1, 1}, {1, 1, 1, 1}})};
    DestinoMemoria destino;
    TCombinacoes c(e.dados, h, destino, nullptr, nullptr);
    ASSERT_TRUE(Combinar(c, h));
    const auto v = [&](int barra, int campo) { return destino.Valor(".soldim", barra * 6 + campo) * 1.0; };
    EXPECT_NEAR(v(0, 0), 0.0, 1e-3);
    EXPECT_NEAR(v(0, 1), -P, 1e-3);
    EXPECT_NEAR(std::fabs(v(0, 2)) + std::fabs(v(0, 3)), H, 1e-3);
    EXPECT_NEAR(std::fabs(v(0, 4)) + std::fabs(v(0, 5)), H * Lc, 1e-2);
    EXPECT_NEAR(v(1, 0), T, 1e-3);
    EXPECT_NEAR(v(1, 1), 0.0, 1e-3);
    for (int k = 2; k < 6; ++k)
        EXPECT_EQ(v(1, k), 0.0) << k;
}

TEST(Combinacoes, ArquivoQueNaoPodeSerGravadoParaAExecucao) {
    EstruturaTeste e(6, 1);
    const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
    e.Barra(a, b);
    e.Engaste(a);
    e.Preparar();
    e.Carga(b, 2) = 1;
    ASSERT_TRUE(Resolver(e));
    const std::vector<Hipotese> h = {Combinacao({{0, 1, 1, 1}})};
    for (const char* nome : {".vsol1", ".vReac1", ".rDeslHip1", ".soldim", ".rEmmSol", ".rRNEGNP1"}) {
        DestinoMemoria destino;
        destino.Falhar = {nome};
        std::vector<std::string> linhas;
        TCombinacoes c(
            e.dados, h, destino, [&](const std::string& t, std::int32_t) { linhas.push_back(t); }, nullptr);
        EXPECT_FALSE(Combinar(c, h)) << nome;
        ASSERT_FALSE(linhas.empty()) << nome;
        EXPECT_EQ(linhas.back(),
                  std::string("Não foi possível gravar o arquivo de resultados: Analise") + nome);
    }
    // A per-state reaction summary is skipped.
    DestinoMemoria destino;
    destino.Falhar = {".rRNEI1"};
    TCombinacoes c(e.dados, h, destino, nullptr, nullptr);
    EXPECT_TRUE(Combinar(c, h));
}

TEST(Combinacoes, ForcasAbaixoDaForcaNulaViramZero) {
    EstruturaTeste e(6, 1);
    e.Barra(e.No(0, 0, 0), e.No(L, 0, 0));
    e.Preparar();
    e.dados.Limites.ForcaNula = 0.01f;
    e.dados.EsforcosBarras[0][0] = 0.01f;
    e.dados.EsforcosBarras[1][0] = -0.0099f;
    e.dados.Reacoes[2][0] = -0.01f;
    e.dados.Reacoes[3][0] = 0.0099f;
    ZerarForcasNulas(e.dados);
    EXPECT_EQ(e.dados.EsforcosBarras[0][0], 0.01f);
    EXPECT_EQ(e.dados.EsforcosBarras[1][0], 0.0f);
    EXPECT_EQ(e.dados.Reacoes[2][0], -0.01f);
    EXPECT_EQ(e.dados.Reacoes[3][0], 0.0f);
}

TEST(Combinacoes, CargaNoVaoDeBarraAxialEntraNosSeusEsforcos) {
    // A truss bar from (0, 0, 0) to (4, 0, 3), L = 5, both ends fixed, q = 2 downwards along
    // it. By hand: its share along the bar, 2·3/5 = 1.2 towards the start, is held half by
    // each end: the start pushes the bar forward by 3 (compression 3 there) and the end pulls
    // it forward by 3 (tension 3 there). Each support takes 5 upwards and nothing across.
    for (int ndf : {6, 3}) {
        EstruturaTeste e(ndf, 1);
        const int i = e.No(0, 0, 0), j = e.No(4, 0, 3);
        e.Barra(i, j, {}, 3);
        e.Engaste(i);
        e.Engaste(j);
        e.Preparar();
        e.CargaDistribuida(0, 1, 8, -2);
        ASSERT_TRUE(MontarEngastamentoEstado(e.dados, 0, false, 0, nullptr));
        SomarEngastamento(e.dados);
        ASSERT_TRUE(Resolver(e)) << ndf;
        const std::vector<Hipotese> h = {Combinacao({{0, 1, 1, 1}})};
        DestinoMemoria destino;
        TCombinacoes c(e.dados, h, destino, nullptr, nullptr);
        ASSERT_TRUE(Combinar(c, h)) << ndf;
        // .vsol: the count, then start x, y, z (..), end x, y, z (..).
        EXPECT_NEAR(destino.Valor(".vsol1", 1), 3.0, 1e-5) << ndf;
        EXPECT_NEAR(destino.Valor(".vsol1", 1 + ndf), 3.0, 1e-5) << ndf;
        // The axial diagram: compression 3 at the start, tension 3 at the end.
        EXPECT_NEAR(destino.Valor(".dnor1", 1), 3.0, 1e-5) << ndf;
        EXPECT_NEAR(destino.Valor(".dnor1", 2), -3.0, 1e-5) << ndf;
        // Design forces, tension positive.
        EXPECT_NEAR(destino.Valor(".soldim", 0), 3.0, 1e-5) << ndf;
        EXPECT_NEAR(destino.Valor(".soldim", 1), -3.0, 1e-5) << ndf;
        for (int no : {i, j}) {
            EXPECT_NEAR(destino.Valor(".vReac1", 1 + no * ndf + 0), 0.0, 1e-5) << ndf;
            EXPECT_NEAR(destino.Valor(".vReac1", 1 + no * ndf + 2), 5.0, 1e-5) << ndf;
        }
    }
}

TEST(Combinacoes, MolaMostraSuaReacaoQualquerQueSejaSuaConstante) {
    // A cantilever along x (tip stiffness 3EI/L³ in Z) whose tip rests on a spring k in Z,
    // P at the tip: the spring carries k·P/(k + 3EI/L³) by hand. A soft spring below 1 and a
    // stiff one past the int range both show that reaction in the supported-node summary.
    const Secao s;
    const double ponta = 3.0 * s.E * s.Iy / (L * L * L), P = 10;
    for (float k : {0.5f, 3e9f}) {
        SCOPED_TRACE(k);
        EstruturaTeste e(6, 1);
        const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
        e.Barra(a, b, s);
        e.Engaste(a);
        e.Mola(b, {1, 1, k, 1, 1, 1});
        e.Preparar();
        e.Carga(b, 2, 0) = P;
        ASSERT_TRUE(Resolver(e));
        const std::vector<Hipotese> h = {Combinacao({{0, 1.0f, 1.0f, 1.0f}})};
        DestinoMemoria destino;
        TCombinacoes c(e.dados, h, destino, nullptr, nullptr);
        ASSERT_TRUE(Combinar(c, h));
        // ndf, then per supported node its index and six values: node a, then node b.
        ASSERT_EQ(destino.Arquivos.at(".rRNNPHip1").size(), 4u + 2 * (4 + 4 * 6));
        EXPECT_EQ(destino.Inteiro(".rRNNPHip1", 1 + 7), b);
        const double mola = -k * P / (k + ponta);
        EXPECT_NEAR(destino.Valor(".rRNNPHip1", 1 + 7 + 1 + 2), mola, 1e-4 * std::fabs(mola));
        for (int grau : {0, 1, 3, 4, 5})
            EXPECT_EQ(destino.Valor(".rRNNPHip1", 1 + 7 + 1 + grau), 0.0f) << grau;
        EXPECT_NEAR(destino.Valor(".rRNNPHip1", 1 + 1 + 2) + mola, -P, 1e-3);
    }
}
