// Load vectors: fixed-end forces of every load type with their signs, loads over the
// projection, loads on axial bars, temperature, semi-rigid ends, and the reader that turns the
// host's records into the engine's loads.
#include "ArquivosAnalise.h"
#include "ConjuntoEntrada.h"
#include "EstruturaTeste.h"
#include "tr_Banda.h"
#include "tr_Cargas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace segora;
using namespace segora_teste;

namespace {

constexpr double L = 300;

// Fixed-end forces, equivalent loads and the solution of state 0 from the loads held.
bool Montar(EstruturaTeste& e, bool temperatura = false, int estadoTemperatura = 0) {
    for (int s = 0; s < e.dados.nec; ++s)
        if (!MontarEngastamentoEstado(e.dados, s, temperatura, estadoTemperatura, nullptr)) return false;
    SomarEngastamento(e.dados);
    return true;
}

} // namespace

TEST(Cargas, TabelaDeEngastamentoComSinais) {
    // Bar along +X: its local axes are the global ones (local y is global Y).
    const double q = 2;
    const struct Caso {
        const char* nome;
        int tipo, eixo;
        float qi, qf;
        std::map<int, double> f; // the entries that are not 0
    } casos[] = {
        {"uniforme y local",
         3,
         2,
         2,
         0,
         {{1, -q * L / 2}, {7, -q * L / 2}, {5, -q * L * L / 12}, {11, q * L * L / 12}}},
        {"uniforme z local",
         3,
         3,
         2,
         0,
         {{2, -q * L / 2}, {8, -q * L / 2}, {4, q * L * L / 12}, {10, -q * L * L / 12}}},
        {"uniforme Z global",
         1,
         7,
         2,
         99,
         {{2, -q * L / 2}, {8, -q * L / 2}, {4, q * L * L / 12}, {10, -q * L * L / 12}}},
        {"uniforme Y global",
         1,
         6,
         2,
         0,
         {{1, -q * L / 2}, {7, -q * L / 2}, {5, -q * L * L / 12}, {11, q * L * L / 12}}},
        {"gravidade",
         1,
         8,
         -2,
         0,
         {{2, q * L / 2}, {8, q * L / 2}, {4, -q * L * L / 12}, {10, q * L * L / 12}}},
        // A triangle from 0 in local +y is a load in +y, not in -y.
        {"triangular y local",
         6,
         2,
         0,
         10,
         {{1, -30 * L / 20}, {7, -70 * L / 20}, {5, -10 * L * L / 30}, {11, 10 * L * L / 20}}},
        // Intensity changing sign: +5 to -15 in local z keeps both parts (net load -5L).
        {"troca de sinal", 6, 3, 5, -15, {{2, 0.5 * L}, {8, 4.5 * L}, {4, -L * L / 4}, {10, 7 * L * L / 12}}},
        // Axial part of a trapezoid: L(2qi+qj)/6 and L(qi+2qj)/6.
        {"trapezoidal axial", 4, 5, 2, 6, {{0, -10 * L / 6}, {6, -14 * L / 6}}},
        // A distributed torsion moment loads the torsion entries.
        {"torçor", 7, 0, 1, 0, {{3, -L / 2}, {9, -L / 2}}},
        {"eixo local x não carrega", 3, 1, 2, 0, {}},
    };
    for (const Caso& c : casos) {
        EstruturaTeste e;
        e.Barra(e.No(0, 0, 0), e.No(L, 0, 0));
        e.CargaDistribuida(0, c.tipo, c.eixo, c.qi, c.qf);
        VetorBarra f{};
        EngastamentoCarga(e.dados, e.dados.CargasDistribuidas[0], f);
        for (int j = 0; j < 12; ++j) {
            const auto it = c.f.find(j);
            const double esperado = it == c.f.end() ? 0.0 : it->second;
            EXPECT_NEAR(f[j], esperado, 1e-9 * std::max(1.0, std::fabs(esperado))) << c.nome << " F" << j;
        }
    }
}

TEST(Cargas, CargaNaProjecaoDeBarraInclinada) {
    // Bar inclined by 60° in the XZ plane: horizontal projection a = L/2. A load w per length of
    // projection (shapes 2 and 5) weighs w·a, and on fixed ends its moments are w·a²/12 (the
    // textbook inclined beam), not w·L²/12 nor w·a²/12·cos60°.
    const double w = -3, a = L / 2;
    const struct {
        const char* nome;
        int tipo;
        float qi, qf;
        double peso, momento;
    } casos[] = {
        {"tipo 2", 2, float(w), 0, w * a, w * a * a / 12},
        {"tipo 5 uniforme", 5, float(w), float(w), w * a, w * a * a / 12},
        {"tipo 5 triangular", 5, 0, float(w), w * a / 2, 0},
        {"tipo 1 sem projeção", 1, float(w), 0, w * L, 0},
    };
    for (const auto& c : casos) {
        EstruturaTeste e;
        const int i = e.No(0, 0, 0), j = e.No(a, 0, L * std::sqrt(3.0) / 2);
        e.Barra(i, j);
        e.Preparar();
        e.CargaDistribuida(0, c.tipo, 7, c.qi, c.qf);
        ASSERT_TRUE(Montar(e)) << c.nome;
        // The equivalent nodal loads carry the whole weight, down.
        // (The fixed-end forces are held in single precision.)
        const double tol = 1e-6 * std::fabs(c.peso);
        EXPECT_NEAR(e.dados.Engastamento[i * 6 + 2][0] + e.dados.Engastamento[j * 6 + 2][0], c.peso, tol)
            << c.nome;
        EXPECT_NEAR(e.dados.Engastamento[i * 6 + 0][0] + e.dados.Engastamento[j * 6 + 0][0], 0.0, tol)
            << c.nome;
        if (c.momento != 0) {
            // Local z lies in the XZ plane: the end moments are about local y.
            EXPECT_NEAR(std::fabs(e.Esforco(0, 4)), std::fabs(c.momento), 1e-6 * std::fabs(c.momento))
                << c.nome;
            EXPECT_NEAR(e.Esforco(0, 10), -e.Esforco(0, 4), 1e-6 * std::fabs(c.momento)) << c.nome;
        }
    }
}

TEST(Cargas, BarraAxialRecebeParcelasNodais) {
    // A trapezoid on a truss bar: nodal shares L(2qi+qf)/6 and L(qi+2qf)/6; the bar's own end
    // forces stay untouched. A uniform shape uses its one value at both ends.
    const struct {
        int tipo;
        float qi, qf;
        double inicio, fim;
    } casos[] = {{4, 2, 8, 2 * L, 3 * L}, {1, 2, 0, L, L}};
    for (const auto& c : casos) {
        EstruturaTeste e;
        const int i = e.No(0, 0, 0), j = e.No(L, 0, 0);
        e.Barra(i, j, {}, 3);
        e.Preparar();
        e.CargaDistribuida(0, c.tipo, 7, c.qi, c.qf);
        ASSERT_TRUE(Montar(e));
        EXPECT_DOUBLE_EQ(e.Carga(i, 2), c.inicio);
        EXPECT_DOUBLE_EQ(e.Carga(j, 2), c.fim);
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ(e.Esforco(0, k), 0.0f) << k;
    }
}

TEST(Cargas, BarraAquecidaComExtremosImpedidos) {
    // N = -E·A·α·ΔT in a bar held at both ends, in a frame and in a truss model; a bar free to
    // lengthen has no force and grows by α·ΔT·L. With the effect off, or on another state,
    // nothing happens.
    const double alfa = 1.2e-5, dt = 30;
    const Secao s;
    const double n = s.E * s.A * alfa * dt;
    const struct {
        const char* nome;
        int ndf;
        bool livre, efeito;
        int estado;
        double esforco, alongamento;
    } casos[] = {
        {"pórtico", 6, false, true, 0, n, 0},
        {"treliça", 3, false, true, 0, n, 0},
        {"extremo livre", 6, true, true, 0, 0, alfa * dt * L},
        {"efeito desligado", 6, false, false, 0, 0, 0},
        {"outro estado", 6, false, true, 1, 0, 0},
    };
    for (const auto& c : casos) {
        EstruturaTeste e(c.ndf);
        const int i = e.No(0, 0, 0), j = e.No(L, 0, 0);
        e.Barra(i, j, s, c.ndf == 3 ? 3 : 4);
        e.dados.Temperatura[0] = {1.0f, float(dt)};
        e.dados.CoeficienteDilatacao = float(alfa);
        e.Engaste(i);
        std::vector<float> fim(c.ndf, 1.0f);
        if (c.livre) fim[0] = 0.0f;
        e.Apoio(j, fim);
        e.Preparar();
        ASSERT_TRUE(Montar(e, c.efeito, c.estado)) << c.nome;
        ASSERT_TRUE(Resolver(e)) << c.nome;
        // Compression: positive at the start, negative at the end.
        EXPECT_NEAR(e.Esforco(0, 0), c.esforco, 1e-3 * n) << c.nome;
        EXPECT_NEAR(e.Esforco(0, c.ndf), -c.esforco, 1e-3 * n) << c.nome;
        EXPECT_NEAR(e.Reacao(i, 0), c.esforco, 1e-3 * n) << c.nome;
        EXPECT_NEAR(e.Reacao(j, 0), -c.esforco, 1e-3 * n) << c.nome;
        EXPECT_NEAR(e.Deslocamento(j, 0), c.alongamento, 1e-9) << c.nome;
    }
}

TEST(Cargas, ExtremidadesSemiRigidas) {
    // Uniform load q in local z on a bar with fixity factors; nodes fixed unless the start is a
    // hinge. Every end that carries a factor is corrected: r = 0.5 at both ends gives
    // 3r/(2+r) = 0.6 of qL²/12; at the start only (a = 1/3) 3/7 and 9/7; a semi-rigid end on a
    // hinged node is a hinge whatever its factor, leaving qL²/8 at the fixed end.
    const double q = 2, m = q * L * L / 12;
    const struct {
        const char* nome;
        float ri, rj;
        bool rotula;
        double mi, mj, vi;
    } casos[] = {
        {"rígida", 0, 0, false, m, -m, -q * L / 2},
        {"as duas", 0.5f, 0.5f, false, 0.6 * m, -0.6 * m, -q * L / 2},
        {"só o início", 0.5f, 0, false, 3.0 / 7 * m, -9.0 / 7 * m, -q * L / 2 * 6 / 7},
        {"só o fim", 0, 0.5f, false, 9.0 / 7 * m, -3.0 / 7 * m, -q * L / 2 * 8 / 7},
        {"nó rotulado", 0.3f, 0, true, 0, -1.5 * m, -3 * q * L / 8},
    };
    for (const auto& c : casos) {
        EstruturaTeste e;
        const int i = e.No(0, 0, 0), j = e.No(L, 0, 0);
        e.Barra(i, j, {}, 4, 0, c.ri, c.rj);
        if (c.rotula)
            e.Apoio(i, {1, 1, 1, 1, 0, 0});
        else
            e.Engaste(i);
        e.Engaste(j);
        e.Preparar();
        e.CargaDistribuida(0, 3, 3, float(q));
        ASSERT_TRUE(Montar(e)) << c.nome;
        ASSERT_TRUE(Resolver(e)) << c.nome;
        EXPECT_NEAR(e.Esforco(0, 4), c.mi, 1e-3 * m) << c.nome;
        EXPECT_NEAR(e.Esforco(0, 10), c.mj, 1e-3 * m) << c.nome;
        EXPECT_NEAR(e.Esforco(0, 2), c.vi, 1e-3 * q * L) << c.nome;
        EXPECT_NEAR(e.Esforco(0, 2) + e.Esforco(0, 8), -q * L, 1e-3 * q * L) << c.nome;
    }
}

TEST(Cargas, LeitorConverteOsCodigosDoModelo) {
    // The host writes bar, axis, qi, qf, shape, state; shapes 1..6 (0 a torsion moment).
    const struct {
        float eixo, forma;
        int tipo;
    } casos[] = {{7, 1, 1}, {8, 2, 2}, {2, 3, 3}, {5, 4, 4}, {6, 5, 5}, {3, 6, 6},
                 {0, 0, 7}, {2, 1, 3}, {3, 5, 6}, {7, 3, 1}, {8, 6, 4}, {7, 9, 0}};
    for (const auto& c : casos) {
        auto f = Portico();
        f[".cd2"] = Floats({3, c.eixo, -4, -6, c.forma, 1});
        FonteMemoria fonte;
        fonte.Arquivos = f;
        TCalculosDados d(fonte, nullptr, nullptr);
        ASSERT_TRUE(d.LerPri() && d.AlocarEstruturas() && d.LerEntrada());
        ASSERT_TRUE(d.LerCargasDistribuidas(2));
        ASSERT_EQ(d.CargasDistribuidas.size(), 1u);
        const S_CargaDistribuida& r = d.CargasDistribuidas[0];
        EXPECT_EQ(r.Tipo, float(c.tipo)) << c.eixo << " " << c.forma;
        EXPECT_EQ(r.Eixo, c.eixo);
        EXPECT_EQ(r.Barra, 3.0f);
        EXPECT_EQ(r.QInicial, -4.0f);
        EXPECT_EQ(r.QFinal, -6.0f);
        EXPECT_EQ(fonte.Copias.back(), (std::pair<std::string, std::string>{".cd2", ".rcd2"}));
        // A state without loads has none.
        ASSERT_TRUE(d.LerCargasDistribuidas(1));
        EXPECT_TRUE(d.CargasDistribuidas.empty());
    }
}

TEST(Cargas, LeitorRecusaArquivoAusenteCurtoOuBarraInexistente) {
    const struct {
        const char* nome;
        std::optional<std::string> arquivo;
        const char* mensagem;
    } casos[] = {
        {"ausente", std::nullopt, "Arquivo de dados da análise não encontrado: Analise.cd2"},
        {"curto", Floats({2, 7, -1}), "Arquivo de dados da análise incompleto: Analise.cd2"},
        {"barra 4 de 3", Floats({4, 7, -1, -1, 1, 1}), "barra fora dos limites no registro 1 de Analise.cd2"},
    };
    for (const auto& c : casos) {
        auto f = Portico();
        f.erase(".cd2");
        if (c.arquivo) f[".cd2"] = *c.arquivo;
        FonteMemoria fonte;
        fonte.Arquivos = f;
        std::string ultima;
        TCalculosDados d(
            fonte, [&](const std::string& t, std::int32_t) { ultima = t; }, nullptr);
        // A file too short or missing for its announced count stops the header already.
        EXPECT_FALSE(d.LerPri() && d.AlocarEstruturas() && d.LerCargasDistribuidas(2)) << c.nome;
        EXPECT_NE(ultima.find(c.mensagem), std::string::npos) << c.nome << ": " << ultima;
    }
}

TEST(Cargas, LiberacoesCondensamOEngastamento) {
    // Uniform load q in local y on a bar whose start rotation θz is released: the propped
    // cantilever's 3qL/8 and 5qL/8 and qL²/8 at the fixed end. Torsion released at both ends
    // cannot be condensed: the state stops with its message.
    const double q = 2;
    const struct {
        const char* nome;
        int liberacoes;
        bool aceita;
        double vi, vj, mi, mj;
    } casos[] = {
        {"início em rz", 1 << 5, true, -3 * q * L / 8, -5 * q * L / 8, 0, q * L * L / 8},
        {"sem liberação", 0, true, -q * L / 2, -q * L / 2, -q * L * L / 12, q * L * L / 12},
        {"torção nas duas", (1 << 3) | (1 << 9), false, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        EstruturaTeste e;
        const int i = e.No(0, 0, 0), j = e.No(L, 0, 0);
        e.Barra(i, j, {}, 4, c.liberacoes);
        e.Engaste(i);
        e.Engaste(j);
        e.Preparar();
        e.CargaDistribuida(0, 3, 2, float(q));
        std::string mensagem;
        const bool ok = MontarEngastamentoEstado(e.dados, 0, false, 0,
                                                 [&](const std::string& t, std::int32_t) { mensagem = t; });
        ASSERT_EQ(ok, c.aceita) << c.nome;
        if (!ok) {
            EXPECT_EQ(mensagem,
                      "Ocorreu um erro durante a aplicação das descontinuidades, confira os dados da "
                      "estrutura.");
            continue;
        }
        const double tol = 1e-4 * q * L * L;
        EXPECT_NEAR(e.Esforco(0, 1), c.vi, tol) << c.nome;
        EXPECT_NEAR(e.Esforco(0, 7), c.vj, tol) << c.nome;
        EXPECT_NEAR(e.Esforco(0, 5), c.mi, tol) << c.nome;
        EXPECT_NEAR(e.Esforco(0, 11), c.mj, tol) << c.nome;
    }
}
