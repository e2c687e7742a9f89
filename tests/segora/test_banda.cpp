// Renumbering, band solver and the linear solution through stiffness and solver, checked
// against closed forms and the equilibrium of the reactions.
#include "EstruturaTeste.h"
#include "tr_Banda.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

using namespace segora;
using segora_teste::EstruturaTeste;
using segora_teste::Resolver;

// ---------------------------------------------------------------- renumbering

TEST(Renumeracao, CadeiaFicaComBandaDeUmNo) {
    // Chain 1-5-2-4-3 (0-based 0-4-1-3-2).
    const auto r = ReordenarNos(5, {{0, 4}, {4, 1}, {1, 3}, {3, 2}});
    EXPECT_EQ(r.Banda, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.NoOriginal[r.NovaPosicao[i]], i);
    // Already optimal: unchanged.
    const auto ja = ReordenarNos(4, {{0, 1}, {1, 2}, {2, 3}});
    EXPECT_EQ(ja.Banda, 1);
    EXPECT_EQ(ja.NovaPosicao, (std::vector<int>{0, 1, 2, 3}));
}

TEST(Renumeracao, PartesSeparadasENoSemBarras) {
    // Two chains numbered across each other and a node with no bar.
    const auto r = ReordenarNos(7, {{0, 5}, {5, 2}, {1, 6}, {6, 4}});
    EXPECT_EQ(r.Banda, 1);
    std::vector<int> vistos(r.NovaPosicao);
    std::sort(vistos.begin(), vistos.end());
    EXPECT_EQ(vistos, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(Renumeracao, GrelhaTemBandaDaLargura) {
    // A 10 x 3 grid numbered along its long side: the band falls to about the short side.
    const int nx = 10, ny = 3;
    std::vector<std::pair<int, int>> barras;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const int t = j * nx + i; // numbered the long way
            if (i + 1 < nx) barras.push_back({t, t + 1});
            if (j + 1 < ny) barras.push_back({t, t + nx});
        }
    const auto r = ReordenarNos(nx * ny, barras);
    EXPECT_LE(r.Banda, ny + 1);
}

// ---------------------------------------------------------------- band solver

TEST(SolverBanda, IgualAResolucaoDensaComVariosSegundosMembros) {
    std::mt19937 gerador(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (auto [n, h, ns] : {std::tuple{1, 1, 1}, {12, 4, 3}, {40, 7, 5}, {30, 30, 2}}) {
        MatrizBanda b;
        ASSERT_TRUE(b.Alocar(n, h));
        std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
        for (int i = 0; i < n; ++i)
            for (int k = 1; k < h && i + k < n; ++k)
                a[i][i + k] = a[i + k][i] = b(i, k) = u(gerador);
        for (int i = 0; i < n; ++i) // diagonally dominant: SPD
            a[i][i] = b(i, 0) = 2.0 * h + 1.0;
        std::vector<double> f(n * ns);
        for (auto& v : f)
            v = u(gerador);
        const auto f0 = f;
        EXPECT_TRUE(ResolverBanda(b, f.data(), ns, {}).empty());
        // Dense check: A · x = f for every right-hand side.
        for (int s = 0; s < ns; ++s)
            for (int i = 0; i < n; ++i) {
                double r = 0;
                for (int j = 0; j < n; ++j)
                    r += a[i][j] * f[j * ns + s];
                EXPECT_NEAR(r, f0[i * ns + s], 1e-10) << n << " " << i;
            }
    }
}

TEST(SolverBanda, PivoNuloPuladoEUltimoPivoTrocadoPelaMolaMinima) {
    MatrizBanda b;
    b.Alocar(3, 2);
    b(0, 0) = 0.0; // no stiffness, loaded
    b(1, 0) = 4.0;
    b(2, 0) = 1e-9; // last pivot
    std::vector<double> f{5.0, 8.0, 0.0};
    const auto nulos = ResolverBanda(b, f.data(), 1, {});
    ASSERT_EQ(nulos.size(), 2u);
    EXPECT_EQ(nulos[0].Equacao, 0);
    EXPECT_TRUE(nulos[0].ComCarga);
    EXPECT_EQ(nulos[1].Equacao, 2);
    EXPECT_FALSE(nulos[1].ComCarga);
    EXPECT_EQ(f[0], 5.0); // a skipped equation yields its load
    EXPECT_EQ(f[1], 2.0);
    EXPECT_EQ(b(2, 0), 1e-5);
}

TEST(SolverBanda, PivoNuloCarregadoPelaEliminacaoMasNaoPeloArredondamento) {
    // Two equations coupled as a bar alone between two free ends (a mechanism), the load on
    // the first: the second is eliminated without stiffness and the load reaches it. Coupled
    // only by round-off, what reaches it is round-off and it stays unloaded.
    const struct {
        double acoplamento;
        bool comCarga;
    } casos[] = {{-1.0, true}, {-1e-16, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acoplamento);
        MatrizBanda b;
        b.Alocar(3, 2);
        b(0, 0) = 1.0;
        b(0, 1) = c.acoplamento;
        b(1, 0) = c.acoplamento * c.acoplamento; // 1 - 1 after the first row's elimination
        b(2, 0) = 2.0;
        std::vector<double> f{5.0, 0.0, 4.0};
        const auto nulos = ResolverBanda(b, f.data(), 1, {});
        ASSERT_EQ(nulos.size(), 1u);
        EXPECT_EQ(nulos[0].Equacao, 1);
        EXPECT_EQ(nulos[0].ComCarga, c.comCarga);
    }
}

// ---------------------------------------------------------------- closed forms

namespace {

constexpr double L = 300;
const segora_teste::Secao S{};

// Sum of reactions plus applied loads, forces and moments about the origin, for one state.
std::array<double, 6> Residuo(const EstruturaTeste& e, const std::vector<std::vector<double>>& cargas,
                              int estado) {
    std::array<double, 6> r{};
    const auto& d = e.dados;
    for (int no = 0; no < d.nn; ++no) {
        double f[6] = {}, m[3] = {};
        for (int c = 0; c < d.ndf; ++c) {
            const double v = d.Reacoes[no * d.ndf + c][estado] + cargas[no * d.ndf + c][estado];
            (c < 3 ? f[c] : m[c - 3]) = v;
        }
        const double x = d.Coordenadas[0][no], y = d.Coordenadas[1][no], z = d.Coordenadas[2][no];
        r[0] += f[0];
        r[1] += f[1];
        r[2] += f[2];
        r[3] += m[0] + y * f[2] - z * f[1];
        r[4] += m[1] + z * f[0] - x * f[2];
        r[5] += m[2] + x * f[1] - y * f[0];
    }
    return r;
}

} // namespace

TEST(SolucaoLinear, BalancoAxialTorcaoEFlexaoNosDoisPlanos) {
    // Cantilever along x, fixed at node 0, built the long way round (tip node first).
    EstruturaTeste e(6, 5);
    const int ponta = e.No(L, 0, 0), base = e.No(0, 0, 0);
    e.Barra(base, ponta);
    e.Engaste(base);
    e.Preparar();
    const double P = 7, T = 90, N = 40;
    e.Carga(ponta, 1, 0) = -P;
    e.Carga(ponta, 2, 1) = P;
    e.Carga(ponta, 3, 2) = T;
    e.Carga(ponta, 0, 3) = N;
    e.Carga(ponta, 1, 4) = -P; // a load on the supported node too
    e.Carga(base, 1, 4) = 3 * P;
    const auto cargas = e.dados.Cargas;
    ASSERT_TRUE(Resolver(e));
    const double EIz = S.E * S.Iz, EIy = S.E * S.Iy;
    EXPECT_NEAR(e.Deslocamento(ponta, 1, 0), -P * L * L * L / (3 * EIz), 1e-9);
    EXPECT_NEAR(e.Deslocamento(ponta, 5, 0), -P * L * L / (2 * EIz), 1e-12);
    EXPECT_NEAR(e.Deslocamento(ponta, 2, 1), P * L * L * L / (3 * EIy), 1e-9);
    EXPECT_NEAR(e.Deslocamento(ponta, 4, 1), -P * L * L / (2 * EIy), 1e-12);
    EXPECT_NEAR(e.Deslocamento(ponta, 3, 2), T * L / (S.G * S.Ix), 1e-12);
    EXPECT_NEAR(e.Deslocamento(ponta, 0, 3), N * L / (S.E * S.A), 1e-12);
    // Reactions at the support and end forces.
    EXPECT_NEAR(e.Reacao(base, 1, 0), P, 1e-4);
    EXPECT_NEAR(e.Reacao(base, 5, 0), P * L, 1e-3);
    EXPECT_NEAR(e.Reacao(base, 1, 4), P - 3 * P, 1e-4); // the load at the support is not a reaction
    EXPECT_NEAR(e.Esforco(0, 6, 3), N, 1e-4);           // tension: positive at the end
    EXPECT_NEAR(e.Esforco(0, 0, 3), -N, 1e-4);
    for (int s = 0; s < 5; ++s)
        for (double v : Residuo(e, cargas, s))
            EXPECT_NEAR(v, 0.0, 1e-3) << "estado " << s;
    EXPECT_EQ(e.ContarMensagens(MSG_ERRO), 0);
}

TEST(SolucaoLinear, RecalqueDeApoioResolvidoUmaVezForaDosEstados) {
    // Fixed-fixed beam, the end support settles d: end moments 6EId/L², shears 12EId/L³. The
    // settlement is its own solution; the states hold the support at 0.
    EstruturaTeste e(6, 2);
    const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
    e.Barra(a, b);
    e.Engaste(a);
    e.Apoio(b, {1, 1, 1, 1, 1, 1}, {0, -0.01f, 0, 0, 0, 0});
    e.Preparar();
    e.Carga(b, 1, 1) = 123; // a load straight into the support changes nothing
    const auto cargas = e.dados.Cargas;
    ASSERT_TRUE(Resolver(e));
    const double d = -0.01f, EI = S.E * S.Iz;
    const auto& dd = e.dados;
    ASSERT_TRUE(dd.TemCedimentos);
    EXPECT_DOUBLE_EQ(dd.DeslocamentosCedimento[b * 6 + 1], d);
    EXPECT_NEAR(std::fabs(dd.ReacoesCedimento[a * 6 + 5]), 6 * EI * std::fabs(d) / (L * L), 1e-3);
    EXPECT_NEAR(std::fabs(dd.ReacoesCedimento[a * 6 + 1]), 12 * EI * std::fabs(d) / (L * L * L), 1e-5);
    EXPECT_NEAR(std::fabs(dd.EsforcosCedimento[5]), 6 * EI * std::fabs(d) / (L * L), 1e-3);
    EXPECT_NEAR(dd.ReacoesCedimento[a * 6 + 1] + dd.ReacoesCedimento[b * 6 + 1], 0.0, 1e-6);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(e.Deslocamento(b, 1, s), 0.0);
        EXPECT_NEAR(e.Reacao(a, 5, s), 0.0, 1e-9);
        for (double v : Residuo(e, cargas, s))
            EXPECT_NEAR(v, 0.0, 1e-3);
    }
}

TEST(SolucaoLinear, CodigoDeApoioEMolas) {
    // Tip of a cantilever with a support code, or a spring, in y.
    const double P = 5, EI = S.E * S.Iz, livre = -P * L * L * L / (3 * EI);
    struct Caso {
        const char* nome;
        float codigo, mola;
        double esperado;
    } casos[] = {
        {"código 0.999 é livre", 0.999f, 1.0f, livre},
        {"código 1 é fixo", 1.0f, 1.0f, 0.0},
        {"mola 1 não conta", 0.0f, 1.0f, livre},
        {"mola 1.00005 não conta", 0.0f, 1.00005f, livre},
        {"mola", 0.0f, 2.0f, -P / (2.0 + 3 * EI / (L * L * L))},
    };
    for (const auto& c : casos) {
        EstruturaTeste e;
        const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
        e.Barra(a, b);
        e.Engaste(a);
        e.Apoio(b, {0, c.codigo});
        e.Mola(b, {1, c.mola});
        e.Preparar();
        e.Carga(b, 1) = -P;
        const auto cargas = e.dados.Cargas;
        ASSERT_TRUE(Resolver(e)) << c.nome;
        EXPECT_NEAR(e.Deslocamento(b, 1), c.esperado, 1e-9) << c.nome;
        for (double v : Residuo(e, cargas, 0))
            EXPECT_NEAR(v, 0.0, 1e-3) << c.nome;
    }
    // A spring on a prescribed component keeps the prescribed value.
    EstruturaTeste e;
    const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
    e.Barra(a, b);
    e.Engaste(a);
    e.Apoio(b, {0, 1}, {0, 0.5f});
    e.Mola(b, {1, 1000});
    e.Preparar();
    ASSERT_TRUE(Resolver(e));
    EXPECT_DOUBLE_EQ(e.dados.DeslocamentosCedimento[b * 6 + 1], 0.5);
}

TEST(SolucaoLinear, TrelicaPlanaDeTresGraus) {
    // Two bars meeting at the loaded node 2 at 45 degrees: each carries P/√2.
    EstruturaTeste e(3, 1);
    const int a = e.No(0, 0, 0), b = e.No(2 * L, 0, 0), c = e.No(L, -L, 0);
    e.Barra(a, c, S, 3);
    e.Barra(b, c, S, 3);
    e.Apoio(a, {1, 1, 1});
    e.Apoio(b, {1, 1, 1});
    e.Apoio(c, {0, 0, 1});
    e.Preparar();
    const double P = 10;
    e.Carga(c, 1) = -P;
    const auto cargas = e.dados.Cargas;
    ASSERT_TRUE(Resolver(e));
    const double forca = P / std::sqrt(2.0), Lb = L * std::sqrt(2.0);
    EXPECT_NEAR(e.Esforco(0, 3), forca, 1e-4); // tension
    EXPECT_NEAR(e.Esforco(0, 0), -forca, 1e-4);
    EXPECT_NEAR(e.Deslocamento(c, 1), -forca * Lb / (S.E * S.A) * std::sqrt(2.0), 1e-9);
    for (double v : Residuo(e, cargas, 0))
        EXPECT_NEAR(v, 0.0, 1e-3);
}

TEST(SolucaoLinear, MecanismoDaAvisoComNoEBarraOuDirecao) {
    // A truss bar in a frame model: its free end has no stiffness across the bar (warned, by the
    // bar it moves across: every direction square to it is free alike) and none in rotation
    // (quiet unless loaded; loaded, the run ends, naming the node and the direction).
    EstruturaTeste e(6, 1);
    const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
    e.Barra(a, b, S, 3);
    e.Engaste(a);
    e.Preparar();
    e.Carga(b, 0) = 10;
    ASSERT_TRUE(Resolver(e));
    EXPECT_TRUE(e.TemMensagem("o nó 2 se desloca transversalmente à barra 1, que não tem rigidez nessa direção",
                              MSG_ERRO));
    EXPECT_FALSE(e.TemMensagem("na direção", MSG_ERRO));
    EXPECT_NEAR(e.Deslocamento(b, 0), 10 * L / (S.E * S.A), 1e-12);

    EstruturaTeste f(6, 1);
    const int c = f.No(0, 0, 0), d = f.No(L, 0, 0);
    f.Barra(c, d, S, 3);
    f.Engaste(c);
    f.Apoio(d, {0, 1, 1});
    f.Preparar();
    f.Carga(d, 5) = 3; // a moment on a node that cannot take it
    EXPECT_FALSE(Resolver(f));
    EXPECT_TRUE(f.dados.Erro);
    EXPECT_TRUE(f.TemMensagem("nó 2 não tem rigidez na direção Rz, que está carregada", MSG_ERRO));
    EXPECT_TRUE(f.TemMensagem("a análise não pode prosseguir", MSG_ERRO));
    EXPECT_EQ(f.ContarMensagens(MSG_ERRO), 2);
}

TEST(SolucaoLinear, CondensacaoImpossivelParaAAnalise) {
    EstruturaTeste e;
    const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
    e.Barra(a, b, S, 4, (1 << 3) | (1 << 9));
    e.Engaste(a);
    e.Preparar();
    EXPECT_FALSE(Resolver(e));
    EXPECT_TRUE(e.dados.Erro);
    EXPECT_TRUE(e.TemMensagem("Barra 1", MSG_ERRO));
}

TEST(SolucaoLinear, PorticoRenumeradoComLiberacaoESemiRigidez) {
    // A portal frame numbered badly, with a pinned beam end and a semi-rigid joint, and loads
    // along the columns; the reactions balance every state and the pinned end carries no moment.
    EstruturaTeste e(6, 2);
    const int p3 = e.No(L, 200, 0), p1 = e.No(0, 0, 0), p4 = e.No(L, 0, 0), p2 = e.No(0, 200, 0);
    e.Barra(p1, p2);
    e.Barra(p2, p3, S, 4, 1 << 11, 0.0f, 0.0f); // θz released at the beam's end
    e.Barra(p4, p3, S, 4, 0, 0.6f, 0.0f);
    e.Engaste(p1);
    e.Engaste(p4);
    e.Preparar();
    e.Carga(p2, 0, 0) = 15;
    e.Carga(p3, 1, 1) = -20;
    e.Carga(p2, 2, 1) = 4;
    const auto cargas = e.dados.Cargas;
    TSolucaoLinear s(e.dados, nullptr, nullptr);
    ASSERT_TRUE(s.Executar());
    EXPECT_EQ(s.SemiBanda(), 2 * 6);
    for (int st = 0; st < 2; ++st) {
        EXPECT_NEAR(e.Esforco(1, 11, st), 0.0, 1e-4);
        for (double v : Residuo(e, cargas, st))
            EXPECT_NEAR(v, 0.0, 2e-3);
    }
}
