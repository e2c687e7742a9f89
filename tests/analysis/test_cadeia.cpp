// The whole analysis chain: a model in the editor, "ANAL" writing the input set through the
// view's operations, the real analysis library running on it, and the editor's result readers
// bringing the results back, checked against closed forms and equilibrium.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "C_ModeloResultados.h"
#include "CadeiaAnalise.h"
#include "FormatarValor.h"
#include "GrelhaDupla.h"
#include "HarnessAnalise.h"
#include "PorticoCritico.h"
#include "TercasLivres.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoRico.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace fs = std::filesystem;

namespace {

// The numbers of the report line that starts with `inicio` in the text part, after the label
// cells; empty when there is no such line.
std::vector<double> LinhaRelatorio(const std::string& texto, const std::string& inicio, int rotulos) {
    std::size_t i = texto.find("\n" + inicio);
    if (i == std::string::npos) return {};
    const std::size_t fim = texto.find('\n', i + 1);
    std::vector<double> v;
    std::size_t p = i + 1;
    for (int celula = 0; p < fim; ++celula) {
        std::size_t q = texto.find('\t', p);
        if (q == std::string::npos || q > fim) q = fim;
        if (celula >= rotulos) v.push_back(std::strtod(texto.substr(p, q - p).c_str(), nullptr));
        p = q + 1;
    }
    return v;
}

// The warning (or, `carregado`, the refusal) of inner node k + 1 of a line of bars that do not bend,
// between its bars k and k + 1.
std::string AvisoDaLinha(int k, bool carregado) {
    return std::string(carregado ? "Estrutura instável (mecanismo): o nó " : "Aviso: estrutura instável (mecanismo): o nó ") +
           std::to_string(k + 1) + " se desloca transversalmente às barras " + std::to_string(k) + " e " +
           std::to_string(k + 1) + ", que não têm rigidez nessa direção (sem flexão)" +
           (carregado ? ", e há carga que o desloca." : "; nenhuma carga o desloca, e os resultados são válidos.");
}

// The messages of a run, one a line, and those that say the structure is unstable.
template <class Linhas>
std::string JuntarMensagens(const Linhas& linhas, std::vector<std::string>& instavel) {
    std::string mensagens;
    for (const std::string& l : linhas) {
        mensagens += l + "\n";
        if (l.find("instável") != std::string::npos) instavel.push_back(l);
    }
    return mensagens;
}

} // namespace

TEST_F(CadeiaAnalise, VigaBiapoiadaMomentoReacoesEFlecha) {
    // Two bars of a simply supported beam under q downwards: qL²/8 at midspan, qL/2 at each
    // support, 5qL⁴/384EI of deflection. Along X the vertical is local z (bending about y).
    const float L = 600, q = -0.5f;
    CLinha* b1 = Barra(0, 0, 0, L / 2, 0, 0);
    CLinha* b2 = Barra(L / 2, 0, 0, L, 0, 0);
    ASSERT_EQ(b1->NoFinal, b2->NoInicial);
    Vincular(b1->NoInicial, {1, 1, 1, 1, 0, 0});
    Vincular(b2->NoFinal, {0, 1, 1, 0, 0, 0});
    Distribuida(b1, q);
    Distribuida(b2, q);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();

    resultados->LerEsforcosBarras(0);
    const double m = std::fabs(q) * L * L / 8;
    EXPECT_NEAR(std::fabs(b1->Resultados[10]), m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b2->Resultados[4]), m, 1e-3 * m);
    EXPECT_NEAR(b1->Resultados[4], 0.0, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b1->Resultados[2]), std::fabs(q) * L / 2, 1e-3);
    resultados->LerReacoes(0);
    EXPECT_NEAR(b1->NoInicial->Deslocamentos[2], -q * L / 2, 1e-2);
    EXPECT_NEAR(b2->NoFinal->Deslocamentos[2], -q * L / 2, 1e-2);
    const double flecha = 5.0 * q * std::pow(L, 4) / (384.0 * E * Iy);
    EXPECT_NEAR(Deslocamento(0, b1->NoFinal, 2), flecha, 1e-3 * std::fabs(flecha));
}

TEST_F(CadeiaAnalise, VigaBiengastadaMomentosDeEngastamento) {
    const float L = 500, q = -1.2f;
    CLinha* b = Barra(0, 0, 0, L, 0, 0);
    Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
    Vincular(b->NoFinal, {1, 1, 1, 1, 1, 1});
    Distribuida(b, q);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    resultados->LerEsforcosBarras(0);
    const double m = std::fabs(q) * L * L / 12;
    EXPECT_NEAR(std::fabs(b->Resultados[4]), m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b->Resultados[10]), m, 1e-3 * m);
    EXPECT_LT(b->Resultados[4] * b->Resultados[10], 0.0f);
    resultados->LerReacoes(0);
    EXPECT_NEAR(std::fabs(b->NoInicial->Deslocamentos[4]), m, 1e-3 * m);
}

TEST_F(CadeiaAnalise, PorticoEmEquilibrioNaCombinacao) {
    // Fixed portal, a lateral load H in state 0 and a beam load q in state 1, combined with
    // ψ0 0.8 and 1: the reactions balance the ψ0-weighted loads in force and in moment.
    const float h = 400, L = 600, H = 1000, q = -2;
    CLinha* c1 = Barra(0, 0, 0, 0, 0, h);
    CLinha* viga = Barra(0, 0, h, L, 0, h);
    CLinha* c2 = Barra(L, 0, 0, L, 0, h);
    Vincular(c1->NoInicial, {1, 1, 1, 1, 1, 1});
    Vincular(c2->NoInicial, {1, 1, 1, 1, 1, 1});
    ASSERT_EQ(v->Modelo->Carregamentos.AdicionarEstado("Carga"), 1);
    Concentrada(c1->NoFinal, 0, H, 0);
    Distribuida(viga, q, 1);
    Combinacao("C1", {{0, 1.4f, 0.8f}, {1, 1.5f, 1.0f}});
    Combinacao("C2", {{1, 1.0f, 1.0f}});
    Analisar();

    const double hx = 0.8 * H, peso = q * L;
    for (int c = 0; c < 2; ++c) {
        resultados->LerReacoes(c);
        double fx = 0, fz = 0, my = 0;
        for (CPonto* no : {c1->NoInicial, c2->NoInicial}) {
            const float* r = no->Deslocamentos;
            fx += r[0];
            fz += r[2];
            my += r[4] - no->X * r[2] + no->Z * r[0];
        }
        const double cx = c == 0 ? hx : 0;
        EXPECT_NEAR(fx + cx, 0.0, 1e-2) << c;
        EXPECT_NEAR(fz + peso, 0.0, 1e-2) << c;
        EXPECT_NEAR(my + h * cx - (L / 2) * peso, 0.0, 1.0) << c;
    }
    // End forces: the beam's shear at its ends carries its load (γ·ψ0 = 1.5 in C1).
    resultados->LerEsforcosBarras(0);
    EXPECT_NEAR(std::fabs(viga->Resultados[2] + viga->Resultados[8]), 1.5 * std::fabs(peso), 1e-1);
}

TEST_F(CadeiaAnalise, RelatorioDoExemploIgualAosArquivosDeResultados) {
    // The sample project through the real library: every end force and reaction the report
    // prints for a combination is the value of that combination's result file.
    std::string projeto = raiz + "/portico.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
    ASSERT_EQ(v->AbrirArquivo(projeto, 1), 0);
    std::memset(v->Modelo->TextoRelatorio, '1', 50);
    Analisar();
    const auto doc = plat::CarregarDocumento(WorkSpace() + ArquivosAnalise::NomeBase + ".rvf");
    ASSERT_TRUE(doc);
    const std::string texto = doc->TextoPlano();
    const std::string nomes[2] = {"ELU 1", "ELU 2 - sucção"};
    for (const char* t : {"RESULTADOS", "ENVOLTÓRIA DE MÁXIMOS E MÍNIMOS", "REAÇÕES NODAIS - Eixos Globais(não ponderadas)",
                          "AÇÕES NAS BARRAS"})
        EXPECT_NE(texto.find(t), std::string::npos) << t;
    const int ne = Geo().Barras.Count(), nn = Geo().Nos.Count();
    ASSERT_EQ(ne, 4);
    const auto perto = [](double relatorio, double arquivo) {
        return std::fabs(relatorio - arquivo) <= std::max(0.006, 0.006 * std::fabs(arquivo));
    };
    int comparados = 0;
    for (int c = 0; c < 2; ++c) {
        // This combination's part of the results chapter.
        const std::size_t inicio = texto.find(". " + nomes[c] + "\n");
        ASSERT_NE(inicio, std::string::npos) << nomes[c];
        const std::size_t fim = texto.find(c == 0 ? ". " + nomes[1] + "\n" : "ENVOLTÓRIA", inicio + 1);
        const std::string parte = texto.substr(inicio, fim - inicio);
        const auto esforcos = Valores(".vsol" + std::to_string(c + 1));
        ASSERT_EQ(esforcos.size(), std::size_t(12 * ne));
        for (int b = 0; b < ne; ++b)
            for (int e = 0; e < 2; ++e) {
                const CLinha* barra = Geo().Barras.Barra(b);
                const int no = Geo().Nos.IndexOf(e == 0 ? barra->NoInicial : barra->NoFinal) + 1;
                const auto linha = LinhaRelatorio(parte, std::to_string(b + 1) + "-PE\t" + std::to_string(no) + "\t", 2);
                ASSERT_EQ(linha.size(), 6u) << nomes[c] << " barra " << b + 1;
                for (int k = 0; k < 6; ++k, ++comparados)
                    EXPECT_PRED2(perto, linha[k], esforcos[(2 * b + e) * 6 + k]) << nomes[c] << " " << b << e << k;
            }
        const auto reacoes = Valores(".vReac" + std::to_string(c + 1));
        ASSERT_EQ(reacoes.size(), std::size_t(6 * nn));
        int apoiados = 0;
        for (int j = 0; j < nn; ++j) {
            const CPonto* no = Geo().Nos.No(j);
            if (std::all_of(no->Restricoes, no->Restricoes + 6, [](auto r) { return r == 0; })) continue;
            ++apoiados;
            // The reactions table comes after the end forces in the combination's part.
            const auto linha = LinhaRelatorio(parte.substr(parte.find("Reações Nodais")), std::to_string(j + 1) + "\t", 1);
            ASSERT_EQ(linha.size(), 6u) << nomes[c] << " nó " << j + 1;
            for (int k = 0; k < 6; ++k, ++comparados)
                EXPECT_PRED2(perto, linha[k], reacoes[j * 6 + k]) << nomes[c] << " nó " << j + 1 << " " << k;
        }
        EXPECT_EQ(apoiados, 5); // the fixed bases, and the eaves and the ridge held out of plane
    }
    EXPECT_EQ(comparados, 2 * (4 * 2 * 6 + 5 * 6));
}

TEST_F(CadeiaAnalise, SegundaOrdemVoltaAoEditor) {
    // A cantilever column under its load and a small lateral one, its combination marked for
    // second order: the run reports both successes, the editor counts the generated copy and
    // reads its end forces, whose base moment is the linear one amplified as the closed form says.
    const float h = 400;
    CLinha* pilar = Barra(0, 0, 0, 0, 0, h / 2);
    CLinha* topo = Barra(0, 0, h / 2, 0, 0, h);
    Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
    // One inertia about both axes: the closed form holds whichever bends.
    pilar->Dimensionamento->Iz = topo->Dimensionamento->Iz = Iy;
    const double EI = double(E) * Iy, Pcr = M_PI * M_PI * EI / (4.0 * h * h);
    const float P = static_cast<float>(0.5 * Pcr), H = 10;
    auto* lateral = new CCConcentrada(topo->NoFinal);
    lateral->F[0] = H;
    lateral->F[2] = -P;
    lateral->Estado = 0;
    v->Modelo->Carregamentos.Concentradas.Add(lateral);
    Combinacao("C1", {{0, 1.0f, 1.0f}})->SegundaOrdem = true;
    v->Modelo->Opcoes.AnaliseSegundaOrdem = 1;
    v->Modelo->Opcoes.MaxCiclos = 20;
    v->Modelo->Opcoes.ToleranciaConvergencia = 0.001f;
    std::memset(v->Modelo->TextoRelatorio, '1', 50);
    Analisar();
    EXPECT_TRUE(v->Modelo->Analisado2Ordem) << (Mensagens.Linhas.empty() ? "" : Mensagens.Linhas.back());
    ASSERT_EQ(v->Modelo->NumeroCombinacoes(), 2);
    EXPECT_TRUE(v->Modelo->Combinacao(1)->GeradaSegundaOrdem);
    const auto relatorio = plat::CarregarDocumento(WorkSpace() + "Analise2Ord.rvf");
    ASSERT_TRUE(relatorio);
    const std::string texto = relatorio->TextoPlano();
    for (const char* t : {"RESULTADOS ANÁLISE NÃO LINEAR", "\n1. Combinação: C1_NL (Solicitações)\n",
                          "\n2. Combinação: C1_NL (Deslocamentos)\n",
                          "1.1. Esforços nos extremos das barras - Eixos Locais ( Com Ponderação )",
                          "1.2. Reações Nodais - Eixos Globais ( Com Ponderacao )",
                          "2.1. Deslocamentos Nodais - Eixos Globais ( Com Ponderação )"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    // The copy's summary of end forces holds what its ".vsol" holds.
    std::string r2;
    ASSERT_TRUE(plat::LerArquivoInteiro(WorkSpace() + "Analise.r2SolHip2", r2));
    const auto vsol = Valores(".vsol2");
    ASSERT_EQ(r2.size(), 8 + 4 * vsol.size());
    EXPECT_EQ(std::memcmp(r2.data() + 8, vsol.data(), 4 * vsol.size()), 0);
    EXPECT_TRUE(plat::ArquivoExiste(WorkSpace() + "Analise.r2RecHip2"));
    EXPECT_TRUE(plat::ArquivoExiste(WorkSpace() + "Analise.r2DeslHip2"));

    resultados->LerEsforcosBarras(0);
    const double linear = std::hypot(pilar->Resultados[4], pilar->Resultados[5]);
    resultados->LerEsforcosBarras(1);
    const double segunda = std::hypot(pilar->Resultados[4], pilar->Resultados[5]);
    const double k = std::sqrt(P / EI);
    const double flecha = H * (std::tan(k * h) - k * h) / (P * k);
    EXPECT_NEAR(linear, H * h, 1e-3 * H * h);
    EXPECT_NEAR(segunda, H * h + P * flecha, 0.01 * (H * h + P * flecha));
    EXPECT_NEAR(std::fabs(pilar->Resultados[0]), P, 1e-3 * P);
}

// A cantilever column marked for second order: P and a lateral H at its top along X in state 0
// (γ 1.4, ψ1,2 1), a lateral q along Y on its bars in state 1 (γ 1.4, ψ1,2 0). The copy gets
// its diagram files: the forces pass's base moment of the X bending is the beam-column's for
// 1.4 P and 1.4 H, its shear along the Y bending grows by 1.4 q; the deformed shape is the
// displacements pass's: the X deflection of P and H and nothing along Y, where its loads count
// with ψ1,2 = 0.
TEST_F(CadeiaAnalise, DiagramasDaSegundaOrdem) {
    const float h = 400, H = 10, q = 0.05f;
    CLinha* pilar = Barra(0, 0, 0, 0, 0, h / 2);
    CLinha* topo = Barra(0, 0, h / 2, 0, 0, h);
    Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
    pilar->Dimensionamento->Iz = topo->Dimensionamento->Iz = Iy;
    const double EI = double(E) * Iy, Pcr = M_PI * M_PI * EI / (4.0 * h * h);
    const float P = static_cast<float>(0.3 * Pcr);
    ASSERT_EQ(v->Modelo->Carregamentos.AdicionarEstado("Lateral"), 1);
    Concentrada(topo->NoFinal, 0, H, 0);
    Concentrada(topo->NoFinal, 2, -P, 0);
    for (CLinha* b : {pilar, topo})
        ASSERT_TRUE(v->Modelo->Carregamentos.Distribuidas.AdicionarForca(q, q, EIXO_GLOBAL_Y, 1, 1, b));
    S_Combinacao* c = Combinacao("C1", {{0, 1.4f, 1.0f}, {1, 1.4f, 1.0f}});
    c->Psi12[1] = 0.0f;
    c->SegundaOrdem = true;
    v->Modelo->Opcoes.AnaliseSegundaOrdem = 1;
    v->Modelo->Opcoes.MaxCiclos = 20;
    v->Modelo->Opcoes.ToleranciaConvergencia = 0.0001f;
    Analisar();
    std::string linhas;
    for (const std::string& l : Mensagens.Linhas)
        linhas += plat::AnsiParaUtf8(l) + "\n";
    ASSERT_TRUE(v->Modelo->Analisado2Ordem) << linhas;

    const auto flecha = [&](double p, double f) {
        const double k = std::sqrt(p / EI);
        return f * (std::tan(k * h) - k * h) / (p * k);
    };
    const int n = ArquivosAnalise::EstacoesDiagrama;
    // The column's bending along X is about the local axis whose linear base moment is 1.4 H h.
    const bool xEmY = std::fabs(std::fabs(Valores(".dmomY1")[0]) - 1.4 * H * h) < 1e-3 * H * h;
    const std::string momentoX = xEmY ? ".dmomY" : ".dmomZ", cortanteY = xEmY ? ".dcory" : ".dcorz";
    EXPECT_NEAR(std::fabs(Valores(momentoX + "1")[0]), 1.4 * H * h, 1e-3 * H * h);
    const double amplificado = 1.4 * H * h + 1.4 * P * flecha(1.4 * P, 1.4 * H);
    EXPECT_NEAR(std::fabs(Valores(momentoX + "2")[0]), amplificado, 0.01 * amplificado);
    for (const char* linear : {"1", "2"}) {
        const auto v = Valores(cortanteY + linear);
        ASSERT_EQ(v.size(), 2u * n);
        EXPECT_NEAR(std::fabs(v[n - 1] - v[0]), 1.4 * q * h / 2, 1e-3 * q * h) << linear;
    }
    // The forces pass writes no deformed shape over the displacements pass's.
    const auto linear = Valores(".ddefo1"), segunda = Valores(".ddefo2");
    ASSERT_EQ(segunda.size(), 2u * 3 * n);
    const double topoLinear = H * h * h * h / (3 * EI), topoSegunda = flecha(P, H);
    EXPECT_NEAR(linear[3 * n + 3 * (n - 1)], topoLinear, 1e-3 * topoLinear);
    EXPECT_NEAR(segunda[3 * n + 3 * (n - 1)], topoSegunda, 0.01 * topoSegunda);
    for (int k = 0; k < 2 * n; ++k)
        EXPECT_NEAR(segunda[3 * k + 1], 0.0, 1e-6) << k;
}

// A space frame carrying torque, of a square hollow section (cm, kgf): a 4 m cantilever column
// along Z, a 3 m arm along X at its top and a 2 m arm up along Z at that arm's tip, each member
// cut into 100 cm bars; at the tip 2000 kgf down and 200 kgf along Y, scaled to 0.2 of the
// frame's critical factor (11.99, the lowest root of det(K + λ·Kg) of its linearised
// stability, found by an independent solution with the bars' axial forces, end moments and
// torques; 13.85 with the axial forces alone). The first arm then carries about 1e5 kgf·cm of
// torque and the column 1.4e5 while both bend: a bar's torsion couples with its bending
// rotations as its end moments take it, so both moment diagrams of every bar of the copy must
// close on its end forces. The second row hinges the first arm at the column about its
// vertical axis and holds the tip along Y (the lateral load then acts halfway up the second
// arm): that end's rotation is the one its release leaves, not the column's.
class TorcaoNaSegundaOrdemTeste : public CadeiaAnalise, public ::testing::WithParamInterface<bool> {};

TEST_P(TorcaoNaSegundaOrdemTeste, MomentosDaCopiaFecham) {
    const double fator = 0.2 * 11.99, V = 2000 * fator, H = 200 * fator;
    const int estacoes = ArquivosAnalise::EstacoesDiagrama;
    const bool rotula = GetParam();
    std::vector<CLinha*> barras;
    const auto membro = [&](float x1, float z1, float x2, float z2, int n) {
        for (int i = 0; i < n; ++i) {
            CLinha* b = Barra(x1 + (x2 - x1) * i / n, 0, z1 + (z2 - z1) * i / n,
                              x1 + (x2 - x1) * (i + 1) / n, 0, z1 + (z2 - z1) * (i + 1) / n);
            S_DadosDimensionamento& d = *b->Dimensionamento;
            d.Area = 48, d.Iy = d.Iz = 3000, d.Ix = 4600;
            barras.push_back(b);
        }
    };
    membro(0, 0, 0, 400, 4);
    membro(0, 400, 300, 400, 3);
    membro(300, 400, 300, 600, 2);
    Vincular(barras[0]->NoInicial, {1, 1, 1, 1, 1, 1});
    CPonto* ponta = barras[8]->NoFinal;
    Concentrada(ponta, 2, static_cast<float>(-V), 0);
    if (rotula) {
        barras[4]->Liberacoes[5] = true; // the arm's local z is vertical
        Vincular(ponta, {0, 1, 0, 0, 0, 0});
        Concentrada(barras[7]->NoFinal, 1, static_cast<float>(H), 0);
    } else {
        Concentrada(ponta, 1, static_cast<float>(H), 0);
    }
    Combinacao("C1", {{0, 1.0f, 1.0f}})->SegundaOrdem = true;
    v->Modelo->Opcoes.AnaliseSegundaOrdem = 1;
    v->Modelo->Opcoes.MaxCiclos = 30;
    v->Modelo->Opcoes.ToleranciaConvergencia = 1e-5f;
    std::memset(v->Modelo->TextoRelatorio, '1', 50); // the report's summaries hold the rotations
    Analisar();
    ASSERT_TRUE(v->Modelo->Analisado2Ordem);
    ASSERT_EQ(v->Modelo->NumeroCombinacoes(), 2);

    const auto vsol = Valores(".vsol2"), my = Valores(".dmomY2"), mz = Valores(".dmomZ2");
    const std::size_t n = barras.size();
    ASSERT_EQ(vsol.size(), 12 * n);
    ASSERT_EQ(my.size(), estacoes * n);
    ASSERT_EQ(mz.size(), my.size());
    double maior = 0;
    for (std::size_t k = 0; k < vsol.size(); ++k)
        if (k % 6 >= 4) maior = std::max(maior, std::fabs(double(vsol[k])));
    ASSERT_GT(maior, 0.0);
    // The coupling left out opens the diagrams far beyond the tolerance: a bar's torque times
    // half the bending rotation between its ends (the rotation across the bar's axis), from
    // the copy's node rotations (its second-order summary: node and DOF counts, then per node).
    std::string desl;
    ASSERT_TRUE(plat::LerArquivoInteiro(WorkSpace() + "Analise.r2DeslHip2", desl));
    ASSERT_EQ(desl.size(), 8 + 4 * 6 * Geo().Nos.Count());
    const auto rotacao = [&](const CPonto* no, int c) {
        float r;
        std::memcpy(&r, desl.data() + 8 + 4 * (6 * Geo().Nos.IndexOf(no) + 3 + c), 4);
        return double(r);
    };
    double acoplamento = 0;
    for (std::size_t b = 0; b < n; ++b) {
        const CPonto *i = barras[b]->NoInicial, *j = barras[b]->NoFinal;
        double eixo[3] = {j->X - i->X, j->Y - i->Y, j->Z - i->Z}, giro[3], ao = 0;
        const double L = std::sqrt(eixo[0] * eixo[0] + eixo[1] * eixo[1] + eixo[2] * eixo[2]);
        for (int c = 0; c < 3; ++c) {
            eixo[c] /= L;
            giro[c] = rotacao(j, c) - rotacao(i, c);
            ao += giro[c] * eixo[c];
        }
        double atraves = 0;
        for (int c = 0; c < 3; ++c)
            atraves += std::pow(giro[c] - ao * eixo[c], 2);
        acoplamento = std::max(acoplamento, std::fabs(vsol[12 * b + 3]) * std::sqrt(atraves) / 2);
    }
    EXPECT_GT(acoplamento, 2e-4 * maior);
    for (std::size_t b = 0; b < n; ++b) {
        SCOPED_TRACE(testing::Message() << "barra " << b + 1);
        const std::size_t inicio = b * estacoes, fim = inicio + estacoes - 1, e = 12 * b;
        EXPECT_NEAR(my[inicio], vsol[e + 4], 1e-4 * maior);
        EXPECT_NEAR(mz[inicio], vsol[e + 5], 1e-4 * maior);
        EXPECT_NEAR(my[fim], -vsol[e + 10], 1e-4 * maior);
        EXPECT_NEAR(mz[fim], -vsol[e + 11], 1e-4 * maior);
    }
    if (rotula) {
        // The hinge carries no moment about the arm's vertical axis.
        EXPECT_NEAR(mz[4 * estacoes], 0, 1e-4 * maior);
    }
}

INSTANTIATE_TEST_SUITE_P(Cadeia, TorcaoNaSegundaOrdemTeste, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "BracoRotuladoNoPilar" : "NosRigidos");
                         });

// A project of a frame that carries torque, opened as the program opens it (kN, m): a 4 m
// cantilever column of 4 bars along Y, a 3 m arm of 3 I-section bars along X at its top and a
// 2 m arm of 2 bars along Z at that arm's tip, loaded at 0.2 of its linearised critical factor
// (1.5137, with the joint terms) in one combination copied for second order. The first arm
// carries torque, bending about both axes and an axial force, and twists by 0.8 rad per bar:
// the end forces of the cycle before the last, from which the last cycle's geometric
// stiffness was built, still differ from the last cycle's own enough that, with that twist,
// taking the latter in the diagrams missed bar 6's end moment by 0.18 kN·m (7.6e-3 of the
// largest). Both moment diagrams of every bar of the copy must close on its end forces.
class CadeiaAnaliseTeste : public CadeiaAnalise {};

TEST_F(CadeiaAnaliseTeste, MomentosDaCopiaFechamNoProjetoComTorcao) {
    std::string projeto = raiz + "/torcao_segunda_ordem.bw3";
    ASSERT_TRUE(
        plat::CopiarArquivo(std::string(QM_TEST_DATA_DIR) + "/analysis/torcao_segunda_ordem.bw3", projeto));
    ASSERT_EQ(v->AbrirArquivo(projeto, 1), 0);
    const int n = Geo().Barras.Count(), estacoes = ArquivosAnalise::EstacoesDiagrama;
    ASSERT_EQ(n, 9);
    Analisar();
    ASSERT_TRUE(v->Modelo->Analisado2Ordem);
    ASSERT_EQ(v->Modelo->NumeroCombinacoes(), 2);
    const auto vsol = Valores(".vsol2"), my = Valores(".dmomY2"), mz = Valores(".dmomZ2");
    ASSERT_EQ(vsol.size(), 12u * n);
    ASSERT_EQ(my.size(), std::size_t(estacoes) * n);
    ASSERT_EQ(mz.size(), my.size());
    double maior = 0;
    for (std::size_t k = 0; k < vsol.size(); ++k)
        if (k % 6 >= 4) maior = std::max(maior, std::fabs(double(vsol[k])));
    EXPECT_NEAR(maior, 23.47, 0.01);
    for (int b = 0; b < n; ++b) {
        SCOPED_TRACE(testing::Message() << "barra " << b + 1);
        const std::size_t inicio = std::size_t(b) * estacoes, fim = inicio + estacoes - 1, e = 12u * b;
        EXPECT_NEAR(my[inicio], vsol[e + 4], 1e-4 * maior);
        EXPECT_NEAR(mz[inicio], vsol[e + 5], 1e-4 * maior);
        EXPECT_NEAR(my[fim], -vsol[e + 10], 1e-4 * maior);
        EXPECT_NEAR(mz[fim], -vsol[e + 11], 1e-4 * maior);
    }
}

// The linear report's composite-beam chapter: a simply supported beam of two bars made one
// composite beam, with its three design combinations. The chapter's line holds the record as
// the host recomputed it from the results (the moment and shear of the second combination by
// the closed forms), and the composition names both bars.
TEST_F(CadeiaAnalise, CapituloVigasMistasIgualAoRegistro) {
    const float L = 600, q = -0.5f;
    const auto [b1, b2] = BiapoiadaDeDuasBarras(L, q);
    Combinacao("Combinação 1 - VM", {{0, 1.0f, 1.0f}});
    Combinacao("Combinação 2 - VM", {{0, 1.4f, 1.0f}});
    Combinacao("Combinação 3 - VM", {{0, 1.0f, 1.0f}});
    v->Modelo->Travamentos.AdicionarVigaMista(1, true);
    b1->IdVigaMista = b2->IdVigaMista = 1;
    std::memset(v->Modelo->TextoRelatorio, '1', 50);
    Analisar();
    const S_DadosVigaMista& d = *Geo().Barras.VigasMistas.at(0)->Dados;
    EXPECT_NEAR(d.MySd, 1.4 * std::fabs(q) * L * L / 8, 1e-3 * std::fabs(q) * L * L);
    EXPECT_NEAR(d.VzSd, 1.4 * std::fabs(q) * L / 2, 1e-3 * std::fabs(q) * L);
    EXPECT_NEAR(d.Vao, L / 100, 1e-4);
    ASSERT_GT(std::fabs(d.Flecha3), 0.0f);

    const auto doc = plat::CarregarDocumento(WorkSpace() + ArquivosAnalise::NomeBase + ".rvf");
    ASSERT_TRUE(doc);
    const std::string texto = doc->TextoPlano();
    const std::size_t capitulo = texto.find(". VIGAS MISTAS\n");
    ASSERT_NE(capitulo, std::string::npos) << texto;
    const std::string parte = texto.substr(capitulo);
    EXPECT_NE(parte.find("Análise das Vigas Mistas"), std::string::npos);
    EXPECT_NE(parte.find("\nVM/L[m]\tMsd0\tMsd\tVsd\tf1[mm]\tf2[mm]\tft[mm]\tL/ft\n"), std::string::npos);
    const auto linha = LinhaRelatorio(parte, "VM1/", 1);
    ASSERT_EQ(linha.size(), 7u) << parte;
    const double ft = std::fabs(double(d.Flecha1) + d.Flecha3);
    const double esperados[7] = {d.RazaoMomentos * d.MySd, d.MySd, d.VzSd, d.Flecha1, d.Flecha3, ft, d.Vao * 1000 / ft};
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(linha[k], esperados[k], 0.006 + 0.006 * std::fabs(esperados[k])) << k;
    EXPECT_NE(parte.find("\nVM\tBarras\nVM1\t1,2\n"), std::string::npos) << parte;
}

// Diagrams and deformed shape as the editor reads them back, against the closed forms of a
// simply supported beam under a uniform load (bending about local y: the load is vertical on
// a bar along X), and the extremes along the bar.
TEST_F(CadeiaAnalise, DiagramasDaVigaBiapoiada) {
    const float L = 600, q = -0.5f;
    VigaAnalisada(L, q, {1, 1, 1, 1, 0, 0}, {0, 1, 1, 0, 0, 0});

    const S_Diagrama& d = v->Modelo->DiagramaAtual;
    const int n = ArquivosAnalise::EstacoesDiagrama;
    const double m = std::fabs(q) * L * L / 8;
    resultados->LerDiagrama(0, S_Diagrama::MomentoY);
    ASSERT_EQ(d.Quantidade(), 1);
    ASSERT_EQ(d.Valores[0].size(), std::size_t(n));
    resultados->LerDiagrama(0, S_Diagrama::MomentoY);
    const std::vector<float> momento = d.Valores[0];
    EXPECT_NEAR(d.MaiorValor, m, 1e-3 * m);
    resultados->LerDiagrama(0, S_Diagrama::CortanteZ);
    const std::vector<float> cortante = d.Valores[0];
    resultados->LerDiagrama(0, S_Diagrama::Deformada);
    ASSERT_EQ(d.Valores[0].size(), std::size_t(3 * n));
    const std::vector<float> deformada = d.Valores[0];
    const double ei = double(E) * Iy;
    for (int k = 0; k < n; ++k) {
        const double x = L * k / (n - 1);
        // The sign of a diagram is the file's own; the magnitudes are the beam's.
        EXPECT_NEAR(std::fabs(momento[k]), std::fabs(q) * x * (L - x) / 2, 1e-3 * m) << k;
        EXPECT_NEAR(std::fabs(cortante[k]), std::fabs(q) * std::fabs(L / 2 - x), 1e-3 * std::fabs(q) * L) << k;
        const double w = q * x * (L * L * L - 2 * L * x * x + x * x * x) / (24 * ei);
        EXPECT_NEAR(deformada[3 * k + 2], w, 1e-3 * std::fabs(5 * q * std::pow(L, 4) / (384 * ei))) << k;
        EXPECT_NEAR(deformada[3 * k], 0, 1e-6) << k;
        EXPECT_NEAR(deformada[3 * k + 1], 0, 1e-6) << k;
    }
    EXPECT_LT(deformada[3 * (n / 2) + 2], 0.0f); // downwards, with the load
    EXPECT_GT(momento[n / 2] * cortante[0], 0.0f); // the shear at the start has the moment's sign

    // Extremes along the bar: the midspan moment; the midspan deflection.
    resultados->LerDiagrama(0, S_Diagrama::MomentoY);
    float maximo, posMaximo, minimo, posMinimo;
    resultados->ExtremosBarra(0, maximo, posMaximo, minimo, posMinimo);
    EXPECT_NEAR(std::max(maximo, -minimo), m, 1e-3 * m);
    EXPECT_NEAR(maximo > -minimo ? posMaximo : posMinimo, L / 2, 1e-3);
    float x = 0, px = 0, y = 0, py = 0, z = 0, pz = 0;
    resultados->DeslocamentoMaximoBarra(0, x, px, y, py, z, pz);
    EXPECT_NEAR(z, std::fabs(5 * q * std::pow(L, 4) / (384 * ei)), 1e-3 * z);
    EXPECT_NEAR(pz, L / 2, 1e-3);
    // Nothing along the other axis, nor axial force nor torsion.
    for (int t : {S_Diagrama::Normal, S_Diagrama::CortanteY, S_Diagrama::Torcao, S_Diagrama::MomentoZ}) {
        resultados->LerDiagrama(0, t);
        ASSERT_EQ(d.Quantidade(), 1) << t;
        EXPECT_LT(d.MaiorValor, 1e-3f) << t;
    }
    EXPECT_EQ(d.Valores[0].size(), std::size_t(n));
    resultados->LerDiagrama(0, S_Diagrama::Normal);
    EXPECT_EQ(d.Valores[0].size(), 2u);
}

// A cantilever along X with a load P at its tip along Y (bending about local z): shear P all
// along, the moment falling straight from P·L to zero, the tip deflection P·L³/3EI along the
// cubic P·x²(3L − x)/6EI; a second combination twice the first.
TEST_F(CadeiaAnalise, DiagramasDoBalanco) {
    const float L = 400, P = 250;
    CLinha* b = Barra(0, 0, 0, L, 0, 0);
    Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
    Concentrada(b->NoFinal, 1, P, 0);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Combinacao("C2", {{0, 2.0f, 1.0f}})->Psi12[0] = 2.0f;
    Analisar();

    const S_Diagrama& d = v->Modelo->DiagramaAtual;
    const int n = ArquivosAnalise::EstacoesDiagrama;
    const double ei = double(E) * Iz;
    for (int c = 0; c < 2; ++c) {
        const double f = c + 1;
        resultados->LerDiagrama(c, S_Diagrama::CortanteY);
        const std::vector<float> cortante = d.Valores[0];
        resultados->LerDiagrama(c, S_Diagrama::MomentoZ);
        const std::vector<float> momento = d.Valores[0];
        resultados->LerDiagrama(c, S_Diagrama::Deformada);
        const std::vector<float> deformada = d.Valores[0];
        for (int k = 0; k < n; ++k) {
            const double x = L * k / (n - 1);
            EXPECT_NEAR(std::fabs(cortante[k]), f * P, 1e-3 * P) << c << " " << k;
            EXPECT_NEAR(std::fabs(momento[k]), f * P * (L - x), 1e-3 * P * L) << c << " " << k;
            const double vy = f * P * x * x * (3 * L - x) / (6 * ei);
            EXPECT_NEAR(deformada[3 * k + 1], vy, 1e-3 * f * P * L * L * L / (3 * ei)) << c << " " << k;
        }
        EXPECT_NEAR(deformada[3 * (n - 1) + 1], f * P * L * L * L / (3 * ei), 1e-3 * f * P * L * L * L / (3 * ei));
    }
}

// The results page's extreme-result commands over every bar of small analysed models, against
// the closed forms: per row the value (displacements in mm), the bar as users number it and
// the position along it. A later bar's equal value does not replace the bar met first in list
// order; a row no bar reaches keeps the form's own texts ("--" for displacements, "0" for
// forces); the diagram on show is back afterwards. Models kept within the harness's view for
// the selection window.
namespace {

enum class ModeloExtremos { BiapoiadaEsquerdaPrimeiro, BiapoiadaDireitaPrimeiro, BarraComprimida };

struct LinhaExtremo {
    double valor;
    const char* barra;
    double posicao;
};

struct CasoExtremos {
    const char* nome;
    ModeloExtremos modelo;
    float carga; // q along Z on the beam; P pushing the free end of the bar along −X
    std::map<int, LinhaExtremo> dmaximo, smaximas;
};

constexpr float VaoExtremos = 300, QExtremos = 5;
constexpr double FlechaMm = 10 * 5.0 * QExtremos * VaoExtremos * VaoExtremos * VaoExtremos * VaoExtremos /
                            (384.0 * double(E) * Iy);
constexpr double CortanteApoio = QExtremos * VaoExtremos / 2, MomentoMeio = QExtremos * VaoExtremos * VaoExtremos / 8;
// The end shortening P·L/EA in mm; 0.005 mm stays below the 0.01 mm the command shows.
constexpr double EncurtamentoMm(double p) { return 10 * p * VaoExtremos / (double(E) * A); }
constexpr float PAbaixoDoLimite = static_cast<float>(0.0005 * double(E) * A / VaoExtremos);

void PrintTo(const CasoExtremos& c, std::ostream* os) { *os << c.nome; }

class ExtremosDaCadeia : public CadeiaAnalise, public ::testing::WithParamInterface<CasoExtremos> {};

TEST_P(ExtremosDaCadeia, LinhasDosComandosNaPaginaDeResultados) {
    const CasoExtremos& caso = GetParam();
    const float L = VaoExtremos;
    if (caso.modelo == ModeloExtremos::BarraComprimida) {
        CLinha* b = Barra(0, 0, 0, L, 0, 0);
        Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
        Concentrada(b->NoFinal, 0, -caso.carga, 0);
    } else {
        // The same beam, its halves in either list order.
        const bool esquerda = caso.modelo == ModeloExtremos::BiapoiadaEsquerdaPrimeiro;
        CLinha* primeira = Barra(esquerda ? 0 : L / 2, 0, 0, esquerda ? L / 2 : L, 0, 0);
        CLinha* segunda = Barra(esquerda ? L / 2 : 0, 0, 0, esquerda ? L : L / 2, 0, 0);
        CLinha* b1 = esquerda ? primeira : segunda;
        CLinha* b2 = esquerda ? segunda : primeira;
        Vincular(b1->NoInicial, {1, 1, 1, 1, 0, 0});
        Vincular(b2->NoFinal, {0, 1, 1, 0, 0, 0});
        Distribuida(b1, -caso.carga);
        Distribuida(b2, -caso.carga);
    }
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();

    v->Pagina = 6;
    resultados->LerDiagrama(0, S_Diagrama::MomentoZ);
    std::vector<CGfx3D::SMaximosResultados> mostrados;
    v->OnMostrarMaximos = [&](const CGfx3D::SMaximosResultados& g) { mostrados.push_back(g); };
    Desenhar();
    const auto [x1, y1] = Pixel(-10, -10, 0);
    const auto [x2, y2] = Pixel(L + 10, 10, 0);
    const ItemRoteiro todas = Arrastar(x1, y1, x2, y2) + ItemRoteiro("ENTER");

    const auto conferir = [&](const char* comando, std::size_t linhas, const char* inicial,
                              const std::map<int, LinhaExtremo>& esperadas) {
        const std::size_t antes = mostrados.size();
        Executar({comando, todas});
        ASSERT_EQ(mostrados.size(), antes + 1) << comando;
        const auto& celulas = mostrados.back().Celulas;
        ASSERT_EQ(celulas.size(), linhas) << comando;
        for (int l = 0; l < int(linhas); ++l) {
            const auto& c = celulas[std::size_t(l)];
            const auto e = esperadas.find(l);
            if (e == esperadas.end()) {
                EXPECT_EQ(c, (std::array<std::string, 3>{inicial, inicial, inicial})) << comando << " " << l;
                continue;
            }
            const LinhaExtremo& x = e->second;
            // Two decimals shown.
            EXPECT_NEAR(std::stod(c[0]), x.valor, 0.006 + 1e-3 * x.valor) << comando << " " << l;
            EXPECT_EQ(c[1], x.barra) << comando << " " << l;
            EXPECT_EQ(c[2], FormatarValor(x.posicao)) << comando << " " << l;
        }
        EXPECT_EQ(v->Modelo->DiagramaAtual.Tipo, S_Diagrama::MomentoZ) << comando;
        EXPECT_TRUE(v->Ocioso()) << comando;
    };
    conferir("dmaximo", 3, "--", caso.dmaximo);
    conferir("SMAXIMAS", 7, "0", caso.smaximas);

    // A cancelled selection shows no form.
    Executar({"SMAXIMAS", Esc()});
    EXPECT_EQ(mostrados.size(), 2u);
    EXPECT_TRUE(v->Ocioso());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExtremosDaCadeia,
    ::testing::Values(
        // Deflection 5qL⁴/384EI at midspan, shear qL/2 at the supports, moment qL²/8 at midspan.
        CasoExtremos{"BiapoiadaEsquerdaPrimeiro", ModeloExtremos::BiapoiadaEsquerdaPrimeiro, QExtremos,
                     {{2, {FlechaMm, "1", VaoExtremos / 2}}},
                     {{3, {CortanteApoio, "1", 0}}, {5, {MomentoMeio, "1", VaoExtremos / 2}}}},
        CasoExtremos{"BiapoiadaDireitaPrimeiro", ModeloExtremos::BiapoiadaDireitaPrimeiro, QExtremos,
                     {{2, {FlechaMm, "1", 0}}},
                     {{3, {CortanteApoio, "1", VaoExtremos / 2}}, {5, {MomentoMeio, "1", 0}}}},
        // Compression P all along, no tension: the tension row keeps its "0"s.
        CasoExtremos{"BarraComprimida", ModeloExtremos::BarraComprimida, 10000,
                     {{0, {EncurtamentoMm(10000), "1", VaoExtremos}}},
                     {{0, {10000, "1", 0}}}},
        CasoExtremos{"EncurtamentoAbaixoDoLimite", ModeloExtremos::BarraComprimida, PAbaixoDoLimite,
                     {},
                     {{0, {PAbaixoDoLimite, "1", 0}}}}),
    [](const ::testing::TestParamInfo<CasoExtremos>& i) { return std::string(i.param.nome); });

} // namespace

// "Pilar1Novo": name, direction (asked again until X or Y, any case), then at least two nodes.
TEST_F(CadeiaAnalise, NovoPilarDeNos) {
    CLinha* b = Barra(0, 0, 0, 0, 100, 0);
    v->Pagina = 6;
    ui.ResponderTexto("P1");
    ui.ResponderTexto("z");
    ui.ResponderTexto("y");
    const auto [x1, y1] = Pixel(-10, -10, 0);
    const auto [x2, y2] = Pixel(10, 110, 0);
    const auto [x3, y3] = Pixel(10, 10, 0);
    Desenhar();
    const auto [x4, y4] = Pixel(-10, 90, 0);
    // One node, then the other added to it.
    Executar({"Pilar1Novo", Arrastar(x1, y1, x3, y3) + ItemRoteiro("ENTER"),
              Arrastar(x4, y4, x2, y2) + ItemRoteiro("ENTER")});
    ASSERT_EQ(v->Modelo->Pilares.Count(), 1);
    const CPilar1& p = *v->Modelo->Pilares.Pilar(0);
    EXPECT_EQ(p.Nome, "P1");
    EXPECT_EQ(p.DirecaoB1B2, 1);
    ASSERT_EQ(p.Quantidade(), 2);
    EXPECT_EQ(p.IdNo(0), b->NoInicial->Id);
    EXPECT_EQ(p.IdNo(1), b->NoFinal->Id);
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta."));
    EXPECT_TRUE(v->Ocioso());

    // Cancelling the name creates nothing.
    ui.ResponderConfirmacao(false);
    Executar({"Pilar1Novo"});
    EXPECT_EQ(v->Modelo->Pilares.Count(), 1);
    EXPECT_TRUE(v->Ocioso());

    // Nor does cancelling the node selection: no empty column, no change to save or undo.
    v->DefinirAlterado(false);
    ui.ResponderTexto("P2");
    ui.ResponderTexto("X");
    Executar({"Pilar1Novo", "CANCELAR"});
    EXPECT_EQ(v->Modelo->Pilares.Count(), 1);
    EXPECT_FALSE(v->Alterado());
    EXPECT_TRUE(v->Ocioso());
}

// The sample project analysed and its results page drawn: the moment diagram of its first
// combination in the diagram colours, over the bars. The picture is left in the build folder.
TEST_F(CadeiaAnalise, PaginaDeResultadosDoExemploDesenhaDiagramas) {
    // Opening the sample takes its units, which are the process's.
    struct Unidades {
        std::int16_t c = UnidadeComprimentoAtual, f = UnidadeForcaAtual;
        ~Unidades() { UnidadeComprimentoAtual = c, UnidadeForcaAtual = f; }
    } unidades;
    const std::string projeto = raiz + "/portico.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_TEST_DATA_DIR) + "/../../examples/portico.bw3", projeto));
    ASSERT_TRUE(v->LerNativo(projeto, true));
    ASSERT_GT(v->Modelo->NumeroCombinacoes(), 0);
    Analisar();
    v->clFundo = 0xFFFFFF;
    v->clBarraTxt = 0x000000;
    v->clDiagP = 0x0000FF;
    v->clDiagN = 0xFF0000;
    CExibir& e = *v->Exibir;
    e.ExibirDiagramas = 1;
    e.TamanhoDiagrama = 80;
    e.FatorDiagrama = 1;
    e.EstiloDiagrama = 0;
    e.ValoresDiagramas = 1;
    v->Pagina = 6;
    // The moment with the larger values of the two.
    resultados->LerDiagrama(0, S_Diagrama::MomentoY);
    const float my = v->Modelo->DiagramaAtual.MaiorValor;
    resultados->LerDiagrama(0, S_Diagrama::MomentoZ);
    if (v->Modelo->DiagramaAtual.MaiorValor < my) resultados->LerDiagrama(0, S_Diagrama::MomentoY);
    ASSERT_GT(v->Modelo->DiagramaAtual.MaiorValor, 0.001f);
    Executar({"VISTA_3D", "ZEN"});
    v->AtualizarTela();
    const QImage imagem = v->Buffer->Imagem().copy();
    if (const char* pasta = std::getenv("QM_PASTA_IMAGENS"))
        imagem.save(QString::fromStdString(std::string(pasta) + "/resultados_portico.png"));
    int diagrama = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            const QRgb p = imagem.pixel(x, y);
            diagrama += (qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 0) ||
                        (qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 255);
        }
    EXPECT_GT(diagrama, 500);
}

// The sample portal through the real library with two combinations marked for second order:
// the wind state alone (γ 1.4), whose columns carry a few kN, converges; 300 times the
// permanent state (about 3100 kN per column, past the columns' buckling load out of the
// portal's plane, fixed at the base and held at the eave: 2.046 π² E Iz / L² = 1660 kN by
// hand) is unstable. The editor keeps both copies, the
// converged one with its results and the discarded one with zeros, and names the discarded one
// in a warning.
TEST_F(CadeiaAnalise, SegundaOrdemGuardaAsCopiasQueConvergiramEAvisaAsDescartadas) {
    AbrirExemploEmSegundaOrdem();
    CModelo& m = *v->Modelo;
    Combinacao("Vento", {{1, 1.4f, 1.0f}})->SegundaOrdem = true;
    Combinacao("Instável", {{0, 300.0f, 1.0f}})->SegundaOrdem = true;
    ui.LimparMostrados();
    Analisar();
    ASSERT_TRUE(m.Analisado2Ordem);
    ASSERT_EQ(m.NumeroCombinacoes(), 6);
    ASSERT_STREQ(m.Combinacao(4)->Nome, "Vento_NL");
    ASSERT_STREQ(m.Combinacao(5)->Nome, "Instável_NL");
    MomentosDaBaseAmplificados(3, 5, 1.2);
    for (float x : Valores(".vsol6"))
        ASSERT_EQ(x, 0.0f);
    std::string avisos;
    for (const auto& t : ui.Mostrados())
        avisos += t.texto + "\n";
    EXPECT_NE(avisos.find("A análise de segunda ordem descartou os resultados das combinações: Instável_NL "),
              std::string::npos)
        << avisos;
    EXPECT_EQ(avisos.find("Vento_NL"), std::string::npos) << avisos;
}

TEST_F(CadeiaAnalise, PorticoNaCargaCriticaDescartadoSoAcimaDela) {
    // A portal on fixed bases (columns 300 cm in six bars each, the beam 600 cm in one bar,
    // G = (Ic/h)/(Ib/b) = 1 and 4), held out of its plane, both heads loaded alike: 1 % below the
    // sway buckling load of CargaCriticaPortico the copy converges and is kept; 1 % above it the
    // copy is discarded and the run says so, naming it.
    const float h = 300, b = 600;
    for (const double g : {1.0, 4.0})
        for (const double fracao : {0.99, 1.01}) {
            SCOPED_TRACE(testing::Message() << "G = " << g << ", " << fracao);
            v->NovoModelo();
            v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
            Mensagens.Limpar();
            CPonto* cabecas[2] = {};
            for (int lado = 0; lado < 2; ++lado)
                for (int i = 0; i < 6; ++i) {
                    CLinha* pilar = Barra(lado * b, 0, h * i / 6, lado * b, 0, h * (i + 1) / 6);
                    pilar->Dimensionamento->Iz = Iy;
                    if (i == 0) Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
                    Vincular(pilar->NoFinal, {0, 1, 0, 1, 0, 1});
                    cabecas[lado] = pilar->NoFinal;
                }
            CLinha* viga = Barra(0, 0, h, b, 0, h);
            viga->Dimensionamento->Iy = viga->Dimensionamento->Iz = static_cast<float>(Iy * (b / h) / g);
            const double P = fracao * CargaCriticaPortico(g, double(E) * Iy, h);
            for (CPonto* c : cabecas)
                Concentrada(c, 2, static_cast<float>(-P), 0);
            Concentrada(cabecas[0], 0, 1.0f, 0);
            Combinacao("C1", {{0, 1.0f, 1.0f}})->SegundaOrdem = true;
            v->Modelo->Opcoes.AnaliseSegundaOrdem = 1;
            v->Modelo->Opcoes.MaxCiclos = 20;
            v->Modelo->Opcoes.ToleranciaConvergencia = 0.001f;
            Analisar();
            ASSERT_TRUE(v->Modelo->Analisado2Ordem);
            const auto copia = Valores(".vsol2");
            const bool mantida = std::any_of(copia.begin(), copia.end(), [](float x) { return x != 0.0f; });
            if (fracao < 1) {
                EXPECT_TRUE(mantida);
                EXPECT_TRUE(v->Modelo->CombinacoesDescartadas.empty()) << v->Modelo->CombinacoesDescartadas;
                EXPECT_TRUE(Mensagens.Contem("Análise concluída."));
            } else {
                EXPECT_FALSE(mantida);
                EXPECT_EQ(v->Modelo->CombinacoesDescartadas, "C1_NL");
                EXPECT_TRUE(Mensagens.Contem("Análise finalizada com resultados descartados nas combinações: C1_NL."));
            }
        }
}

TEST_F(CadeiaAnalise, SemiRigidezEMolaDaoAFlechaDeMaoOuSaoRecusadas) {
    // A cantilever along X, L = 300, P = 100 down at the tip: a start fixity of r = 0.5 is a
    // rotational spring S = 3EI/L (r = 1/(1 + 3EI/(S L))), which doubles the tip deflection
    // to 2PL³/3EI; a tip spring K = 3EI/L³ halves it to PL³/6EI. A factor outside 0..1 and
    // a negative spring are refused by the consistency test and the analysis does not run.
    const float L = 300, P = 100;
    const double rigidez = 3.0 * E * Iy / std::pow(L, 3); // the cantilever's tip stiffness
    const struct {
        float ri, kz;
        double flecha; // tip deflection by hand; 0 when refused
        const char* mensagem;
    } casos[] = {
        {0, 0, -P / rigidez, nullptr},
        {0.5f, 0, -2 * P / rigidez, nullptr},
        {0, static_cast<float>(rigidez), -P / (2 * rigidez), nullptr},
        {5, 0, 0, "Valor inválido para o fator de semirrigidez na barra 1 (deve estar entre 0 e 1)"},
        {-0.5f, 0, 0, "Valor inválido para o fator de semirrigidez na barra 1 (deve estar entre 0 e 1)"},
        {0, -1000, 0, "Valor inválido para a rigidez de mola no nó 2 (não pode ser negativa)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.ri) + " " + std::to_string(c.kz));
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        CLinha* b = Barra(0, 0, 0, L, 0, 0);
        Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
        b->SemiRigidezInicial = c.ri;
        b->NoFinal->Molas[2] = c.kz;
        Concentrada(b->NoFinal, 2, -P, 0);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        if (c.mensagem) {
            Executar({"ANAL"});
            EXPECT_FALSE(v->Modelo->Analisado);
            EXPECT_TRUE(Mensagens.Contem(c.mensagem));
            EXPECT_TRUE(Mensagens.Contem("Há problemas na estrutura."));
            EXPECT_TRUE(v->Ocioso());
            continue;
        }
        Analisar();
        EXPECT_NEAR(Deslocamento(0, b->NoFinal, 2), c.flecha, 1e-3 * std::fabs(c.flecha));
    }
}

TEST_F(CadeiaAnalise, ValoresDeSecaoNaoPositivosSaoRelatadosEmTodoTipo) {
    // E = -5 or A = 0 typed into a bar of any type that carries them stops the analysis with
    // the bar named, never replaced by 1 unseen.
    const struct {
        int tipo;
        float CLinha::*campo;
        float S_DadosDimensionamento::*secao;
        const char* mensagem;
    } casos[] = {
        {TIPO_TERCA, &CLinha::ModuloElasticidade, nullptr, "Valor inválido para E na barra 1"},
        {TIPO_TERCA, nullptr, &S_DadosDimensionamento::Area, "Valor inválido para Área na barra 1"},
        {TIPO_ELEMENTO_CONCRETO, nullptr, &S_DadosDimensionamento::Area,
         "Valor inválido para Área na barra 1"},
        {TIPO_ELEMENTO_CONCRETO, nullptr, &S_DadosDimensionamento::Iy,
         "Valor inválido para inêrcia Iy na barra 1"},
        {TIPO_PORTICO_ESPACIAL, &CLinha::ModuloElasticidade, nullptr, "Valor inválido para E na barra 1"},
        {TIPO_PORTICO_ESPACIAL, nullptr, &S_DadosDimensionamento::Iz,
         "Valor inválido para inêrcia Iz na barra 1"},
        {TIPO_TRELICA_ESPACIAL, nullptr, &S_DadosDimensionamento::Area,
         "Valor inválido para Área na barra 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.mensagem) + " tipo " + std::to_string(c.tipo));
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        CLinha* b = Barra(0, 0, 0, 300, 0, 0);
        CLinha* b2 = Barra(300, 0, 0, 300, 0, 300);
        b->Tipo = c.tipo;
        b2->Tipo = c.tipo;
        if (c.campo) b->*c.campo = -5;
        if (c.secao) (*b->Dimensionamento).*c.secao = 0;
        Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
        Vincular(b2->NoFinal, {1, 1, 1, 1, 1, 1});
        Concentrada(b->NoFinal, 2, -100, 0);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Executar({"ANAL"});
        EXPECT_FALSE(v->Modelo->Analisado);
        EXPECT_TRUE(Mensagens.Contem(c.mensagem));
    }
}

TEST_F(CadeiaAnalise, ValoresInfinitosDeSecaoSaoRecusadosComABarraNomeada) {
    // +inf passes any lower limit; left to the analysis it ends in reactions that are not
    // numbers. Each value on the tip bar of a two-bar cantilever stops the run there.
    const struct {
        float CLinha::*campo;
        float S_DadosDimensionamento::*secao;
        const char* mensagem;
    } casos[] = {
        {nullptr, &S_DadosDimensionamento::Area, "Valor inválido para Área na barra 2"},
        {&CLinha::ModuloElasticidade, nullptr, "Valor inválido para E na barra 2"},
        {nullptr, &S_DadosDimensionamento::Iz, "Valor inválido para inêrcia Iz na barra 2"},
        {&CLinha::ModuloCisalhamento, nullptr, "Valor inválido para G na barra 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        CLinha* b1 = Barra(0, 0, 0, 200, 0, 0);
        CLinha* b2 = Barra(200, 0, 0, 400, 0, 0);
        if (c.campo) b2->*c.campo = INFINITY;
        if (c.secao) (*b2->Dimensionamento).*c.secao = INFINITY;
        Vincular(b1->NoInicial, {1, 1, 1, 1, 1, 1});
        Concentrada(b2->NoFinal, 2, -1000, 0);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Executar({"ANAL"});
        EXPECT_FALSE(v->Modelo->Analisado);
        EXPECT_TRUE(Mensagens.Contem(c.mensagem));
        EXPECT_TRUE(Mensagens.Contem("Há problemas na estrutura."));
    }
}

TEST_F(CadeiaAnalise, SegundaOrdemDoExemploConverge) {
    // The sample portal, its eaves and ridge held out of plane as in a building: both ultimate
    // combinations converge in second order, far from any buckling, so the copies' moments are
    // the linear ones amplified a little by the sway. Drawn with one bar a member, it converges
    // up to about 29 times ELU 1: second order finds buckling inside a bar only as finely as the
    // bar is drawn (the usual limit of P-Delta on members as drawn; member buckling is the member
    // design's check: chi, FLT, B1). With the members split into 4 or more bars it finds the
    // rafters' lateral buckling at about 12.6 times.
    AbrirExemploEmSegundaOrdem();
    CModelo& m = *v->Modelo;
    m.Combinacao(0)->SegundaOrdem = m.Combinacao(1)->SegundaOrdem = true;
    ui.LimparMostrados();
    Analisar();
    ASSERT_TRUE(m.Analisado2Ordem);
    ASSERT_EQ(m.NumeroCombinacoes(), 4);
    for (const auto& t : ui.Mostrados())
        EXPECT_EQ(t.texto.find("descartou"), std::string::npos) << t.texto;
    for (int c : {1, 2})
        MomentosDaBaseAmplificados(c, c + 2, 1.1);
}

// A structure held by springs alone stands as one held by restraints: a double-layer grid of
// truss bars (cm, kgf) on springs of 1e4 kgf/cm in X, Y and Z at every top perimeter node,
// under 5000 kgf down at every top node and 2000 kgf along X and Y at a corner, has the
// displacements of an independent solution, and so has the same grid with one corner pinned.
TEST_F(CadeiaAnalise, GrelhaSobreMolasTemOsDeslocamentosDeUmaSolucaoIndependente) {
    for (bool pino : {false, true}) {
        SCOPED_TRACE(pino ? "com um canto rotulado" : "só sobre molas");
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        const std::vector<CPonto*> topo =
            MontarGrelhaDupla(100.0, [&](double x1, double y1, double z1, double x2, double y2, double z2) {
                CLinha* b = Geo().Barras.Barra(HarnessComandos::Barra(
                    static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z1),
                    static_cast<float>(x2), static_cast<float>(y2), static_cast<float>(z2), 3));
                b->ModuloElasticidade = E;
                b->Dimensionamento->Area = 10;
                return b;
            });
        for (int k = 0; k < 49; ++k) {
            if (PerimetroGrelha(k)) std::fill_n(topo[k]->Molas, 3, 1e4f);
            Concentrada(topo[k], 2, -5000, 0);
        }
        Concentrada(topo[48], 0, 2000, 0);
        Concentrada(topo[48], 1, 2000, 0);
        if (pino) std::fill_n(topo[0]->Restricoes, 3, 1);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        const std::vector<double> esperados = DeslocamentosIndependentes(*v->Modelo);
        Analisar();
        ASSERT_EQ(Geo().Nos.Count(), 85);
        double maior = 0;
        for (double u : esperados)
            maior = std::max(maior, std::fabs(u));
        ASSERT_GT(maior, 0.1); // cm
        for (int i = 0; i < Geo().Nos.Count(); ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(Deslocamento(0, Geo().Nos.No(i), c), esperados[3 * i + c], 1e-4 * maior)
                    << "nó " << i + 1 << ", direção " << c;
    }
}

// Frame purlins whose twist nothing holds (cm, kgf; W 200: A 34.2 cm², I 2611 cm⁴ about the
// horizontal axis and 330 cm⁴ about the vertical one, J 7.65 cm⁴), under 3 kgf/cm down, have the
// displacements and rotations of an independent solution that holds each purlin's twist at one
// node: the loads do no work along the free twist, so no part of the answer is along it, and the
// message window names it once, by the purlin's bars and their own axis, saying the results
// stand. The purlin over three tripods along X, along Y and turned 30 degrees in plan, and at 30
// degrees with moments of 2000 kgf·cm about its bending axis at its ends and nothing else; the
// roof of truss-bar trusses with its purlins along Y (TercasLivres.h). Twists that share a node
// (TorcoesNumNo: spans hinged in bending at the node they share, so that its turn goes with
// every twist) are taken out together: two level spans at 0 and 30 degrees; two level spans, a
// sloped one and a column under the node; and single twists of a sloped rafter, a brace across
// the three axes, a column pushed sideways at its middle by 500 kgf and a brace of one bar alone
// (these with a section that bends alike about both axes, I 2611 cm⁴).
TEST_F(CadeiaAnalise, TercasComTorcaoLivreTemOsDeslocamentosDeUmaSolucaoIndependente) {
    enum Modelo { Tripes, Telhado, NumNo };
    const struct {
        const char* nome;
        Modelo modelo;
        double graus; // the purlin on tripods turned in plan
        bool momentos;
        int torcoesLivres;
        TorcoesNumNo caso = TorcoesNumNo::DuasBarras;
    } casos[] = {
        {"terça ao longo de X", Tripes, 0, false, 1},
        {"terça ao longo de Y", Tripes, 90, false, 1},
        {"terça a 30 graus", Tripes, 30, false, 1},
        {"terça a 30 graus só com momentos nas pontas", Tripes, 30, true, 1},
        {"telhado de treliças com terças ao longo de Y", Telhado, 90, false, 5},
        {"duas barras a 0 e 30 graus num nó rotulado", NumNo, 0, false, 1, TorcoesNumNo::DuasBarras},
        {"duas vigas, uma inclinada e um pilar num nó rotulado", NumNo, 0, false, 1,
         TorcoesNumNo::TresVigasEPilar},
        {"caibro a 10 graus", NumNo, 0, false, 1, TorcoesNumNo::Caibro},
        {"diagonal espacial", NumNo, 0, false, 1, TorcoesNumNo::Diagonal},
        {"pilar que gira", NumNo, 0, false, 1, TorcoesNumNo::Pilar},
        {"diagonal de uma barra só", NumNo, 0, false, 1, TorcoesNumNo::BarraUnica},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        const auto terca = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
            CLinha* b = BarraW200(x1, y1, z1, x2, y2, z2,
                                  c.modelo == NumNo && c.caso != TorcoesNumNo::DuasBarras ? 2611 : 330);
            if (!c.momentos) Distribuida(b, -3);
            return b;
        };
        const auto trelica = [&](float x1, float y1, float z1, float x2, float y2, float z2, double area) {
            return BarraDeTrelica(x1, y1, z1, x2, y2, z2, area);
        };
        const TercasLivres tercas =
            c.modelo == Telhado  ? MontarTelhadoDeTrelicas(100, Geo().Nos, terca, trelica)
            : c.modelo == Tripes ? MontarTercaSobreTripes(100, c.graus, terca, trelica)
                                 : MontarTorcoesNumNo(100, c.caso, terca);
        if (c.modelo != NumNo) {
            ASSERT_EQ(static_cast<int>(tercas.Nos.size()), 3 * c.torcoesLivres);
        }
        if (c.modelo == NumNo && c.caso == TorcoesNumNo::Pilar) Concentrada(tercas.Nos[1], 0, 500, 0);
        if (c.momentos) {
            // About the bending axis, sagging at both ends.
            const CPonto &a = *tercas.Nos[0], &b = *tercas.Nos[2];
            const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, l = std::hypot(dx, dy);
            for (int k : {0, 2}) {
                auto* m = new CCConcentrada(tercas.Nos[static_cast<std::size_t>(k)]);
                m->M[0] = static_cast<float>((k == 0 ? 2000 : -2000) * -dy / l);
                m->M[1] = static_cast<float>((k == 0 ? 2000 : -2000) * dx / l);
                m->Estado = 0;
                v->Modelo->Carregamentos.Concentradas.Add(m);
            }
        }
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        // On the analysis's coordinates (read to the millimetre): a moment meant square to the line
        // does a trace of work along its twist on the line as the analysis lays it.
        const std::vector<double> esperados = DeslocamentosPorticoIndependentes(*v->Modelo, tercas.Giros(), 0.1);
        Analisar();
        double translacao = 0, rotacao = 0;
        for (std::size_t i = 0; i < esperados.size(); ++i) {
            double& maior = i % 6 < 3 ? translacao : rotacao;
            maior = std::max(maior, std::fabs(esperados[i]));
        }
        if (c.modelo != NumNo || c.caso != TorcoesNumNo::BarraUnica) { // its two nodes are pinned
            ASSERT_GT(translacao, 1e-5); // cm
        }
        ASSERT_GT(rotacao, 1e-5);
        for (int i = 0; i < Geo().Nos.Count(); ++i)
            for (int p = 0; p < 6; ++p)
                EXPECT_NEAR(Deslocamento(0, Geo().Nos.No(i), p), esperados[6 * i + p],
                            1e-4 * (p < 3 ? translacao : rotacao))
                    << "nó " << i + 1 << ", direção " << p;
        // Each group of twists named once, by its bars and their own axis, and nothing else.
        int avisos = 0;
        for (const std::string& l : Mensagens.Linhas)
            if (l.find("instável") != std::string::npos) {
                ++avisos;
                const bool uma = c.modelo == NumNo && c.caso == TorcoesNumNo::BarraUnica;
                EXPECT_EQ(l.rfind(uma ? "Aviso: estrutura instável (mecanismo): a barra "
                                      : "Aviso: estrutura instável (mecanismo): as barras ",
                                  0),
                          0u)
                    << l;
                EXPECT_NE(
                    l.find(
                        uma ? " não tem rigidez à torção (giro em torno do seu eixo x local); nenhuma carga "
                              "a faz girar, e os resultados são válidos."
                            : " não têm rigidez à torção (giro em torno do eixo x local de cada uma); "
                              "nenhuma carga as faz girar, e os resultados são válidos."),
                    std::string::npos)
                    << l;
            }
        EXPECT_EQ(avisos, c.torcoesLivres);
    }
}

// Lines of frame bars whose twist nothing holds, at every odd angle in plan from 1 to 179
// degrees with the coordinates the trigonometry gives them (cm, kgf; W 200 as above): the
// analysis reads them to the millimetre, which kinks a skew line by up to 0.8 mm, so its twist
// is nearly, not exactly, free and a load on the line does a trace of work along it through
// that kink. Each is solved with the twist held, its warning naming the bars and their own axis,
// and lies within the independent solutions of the model as read (rounded to the millimetre, in
// double) with each line's twist held about its axis at one of its nodes, every choice of nodes:
// the rigid twists taken out of all, every component of every node between the least and the
// largest of theirs, give or take 1e-4 of the largest value. The two-pin beam of two elements
// (3 + 3 m) and of three (3 + 1.5 + 1.5 m) with 1,000 kgf at 3 m; the purlin over tripods
// (TercasLivres.h) of two, three and four 6 m bars; a chain of three 6 m spans at 0, 50 and 110
// degrees from the table's angle, each of two bars, hinged in bending where they meet on pinned
// nodes (whose turns go with the twists): each span is held on its own, no torque passing from
// one to the next.
class LinhasTortas : public CadeiaAnalise {
protected:
    // A new model of the line (W 200 frame bars, truss legs of the area given), `q` kgf/cm down
    // on its bars (the beam's 1,000 kgf at its node instead), and a fresh message window.
    LinhasLivres NovaLinha(LinhaLivre tipo, double graus, int barras, float q) {
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        const auto terca = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
            return BarraW200(x1, y1, z1, x2, y2, z2);
        };
        const auto trelica = [&](float x1, float y1, float z1, float x2, float y2, float z2, double area) {
            return BarraDeTrelica(x1, y1, z1, x2, y2, z2, area);
        };
        return MontarLinhaLivre(
            100, tipo, graus, barras, terca, trelica, [&](CLinha* b) { Distribuida(b, -q); },
            [&](CPonto* no) { Concentrada(no, 2, -1000, 0); });
    }
    void Tabela(LinhaLivre tipo, int barras) {
        for (int graus = 1; graus < 180; graus += 2) {
            SCOPED_TRACE(testing::Message() << graus << " graus");
            const LinhasLivres linhas = NovaLinha(tipo, graus, barras, 3);
            Combinacao("C1", {{0, 1.0f, 1.0f}});
            Analisar();
            if (HasFatalFailure()) return;
            std::vector<double> programa = DeslocamentosNos(".rDeslHip1");
            const auto base = TorcoesRigidas(Geo().Nos, linhas, 0.1);
            TirarTorcoes(programa, base);
            std::vector<double> menor, maior;
            for (std::size_t escolha = 0;; ++escolha) {
                const std::vector<GiroPreso> giros = GirosDasLinhas(linhas, escolha, 0.1);
                if (giros.empty()) break;
                std::vector<double> u = DeslocamentosPorticoIndependentes(*v->Modelo, giros, 0.1);
                TirarTorcoes(u, base);
                if (menor.empty()) menor = maior = u;
                for (std::size_t i = 0; i < u.size(); ++i) {
                    menor[i] = std::min(menor[i], u[i]);
                    maior[i] = std::max(maior[i], u[i]);
                }
            }
            double translacao = 0, rotacao = 0;
            for (std::size_t i = 0; i < maior.size(); ++i) {
                double& m = i % 6 < 3 ? translacao : rotacao;
                m = std::max({m, std::fabs(menor[i]), std::fabs(maior[i])});
            }
            ASSERT_GT(translacao, 1e-3); // cm
            ASSERT_GT(rotacao, 1e-5);
            ASSERT_EQ(programa.size(), maior.size());
            int fora = 0;
            for (std::size_t i = 0; i < maior.size() && fora < 3; ++i) {
                const double tolerancia = 1e-4 * (i % 6 < 3 ? translacao : rotacao);
                if (programa[i] >= menor[i] - tolerancia && programa[i] <= maior[i] + tolerancia) continue;
                ++fora;
                ADD_FAILURE() << "nó " << i / 6 + 1 << ", direção " << i % 6 << ": " << programa[i] << " fora de ["
                              << menor[i] << ", " << maior[i] << "] (tolerância " << tolerancia << ")";
            }
            // Named once, by the bars and their own axis, and nothing else.
            std::vector<std::string> instavel;
            for (const std::string& l : Mensagens.Linhas)
                if (l.find("instável") != std::string::npos) instavel.push_back(l);
            ASSERT_EQ(instavel.size(), 1u) << (instavel.empty() ? "" : instavel.front());
            EXPECT_EQ(instavel.front().rfind("Aviso: estrutura instável (mecanismo): as barras ", 0), 0u)
                << instavel.front();
            EXPECT_NE(instavel.front().find(" não têm rigidez à torção (giro em torno do eixo x local de cada uma); "
                                            "nenhuma carga as faz girar, e os resultados são válidos."),
                      std::string::npos)
                << instavel.front();
        }
    }
    // Every node's six displacements (node list order) from a summary file: ".rDeslHip" and a
    // linear combination's number, ".r2DeslHip" and a second-order copy's.
    std::vector<double> DeslocamentosNos(const std::string& arquivo) {
        std::string s;
        EXPECT_TRUE(plat::LerArquivoInteiro(WorkSpace() + ArquivosAnalise::NomeBase + arquivo, s)) << arquivo;
        std::int32_t nn = 0, ndf = 0;
        if (s.size() >= 8) {
            std::memcpy(&nn, s.data(), 4);
            std::memcpy(&ndf, s.data() + 4, 4);
        }
        std::vector<double> u;
        if (ndf != 6 || s.size() < 8 + 4u * nn * ndf) return u;
        for (int i = 0; i < nn * ndf; ++i) {
            float x;
            std::memcpy(&x, s.data() + 8 + 4 * i, 4);
            u.push_back(x);
        }
        return u;
    }
};

TEST_F(LinhasTortas, VigaBiapoiadaDeDuasBarras) { Tabela(LinhaLivre::Viga, 2); }
TEST_F(LinhasTortas, VigaBiapoiadaDeTresBarras) { Tabela(LinhaLivre::Viga, 3); }
TEST_F(LinhasTortas, TercaDeDuasBarrasSobreTripes) { Tabela(LinhaLivre::Terca, 2); }
TEST_F(LinhasTortas, TercaDeTresBarrasSobreTripes) { Tabela(LinhaLivre::Terca, 3); }
TEST_F(LinhasTortas, TercaDeQuatroBarrasSobreTripes) { Tabela(LinhaLivre::Terca, 4); }
TEST_F(LinhasTortas, CadeiaDeVaosRotuladosA0_50E110Graus) { Tabela(LinhaLivre::Cadeia, 2); }

// The purlin over three tripods along X (W 200, 3 and 0.3 kgf/cm down) in second order: its twist
// free or held at its first node by a support, and under 0.3 kgf/cm by a spring of 20.4
// kgf·cm/rad (0.002 kN·m/rad) about its axis there. The free twist is held as a support would
// hold it, so no variant throws its copy away, and the copies have the same displacements, the
// twist taken out. The spring's copy differs a little: in second order the twist is not
// unloaded, since the legs move the nodes sideways unequally and that sideways bending, coupled
// with the vertical moment, turns the purlin against the spring. That torque grows as q²: under
// 3 kgf/cm, below the critical load but near it (SegundaOrdemDaTercaNaMolaFracaAteACargaCritica),
// the spring lets the purlin turn far and the cycles need more than ten to settle.
TEST_F(LinhasTortas, SegundaOrdemDaTercaComTorcaoLivre) {
    for (const float q : {3.0f, 0.3f}) {
        std::vector<std::vector<double>> copias;
        for (const char* variante : {"livre", "presa", "mola"}) {
            if (std::string(variante) == "mola" && q > 1) continue;
            SCOPED_TRACE(testing::Message() << q << " kgf/cm, " << variante);
            const LinhasLivres linhas = NovaLinha(LinhaLivre::Terca, 0, 2, q);
            CPonto* inicio = linhas.Linhas.front().front();
            if (std::string(variante) == "presa") inicio->Restricoes[3] = 1;
            if (std::string(variante) == "mola") inicio->Molas[3] = 20.4f;
            CombinacaoEmSegundaOrdem(10);
            Analisar();
            std::string linhasMensagens;
            for (const std::string& l : Mensagens.Linhas)
                linhasMensagens += plat::AnsiParaUtf8(l) + "\n";
            EXPECT_TRUE(v->Modelo->Analisado2Ordem) << linhasMensagens;
            EXPECT_EQ(linhasMensagens.find("descartad"), std::string::npos) << linhasMensagens;
            std::vector<double> u = DeslocamentosNos(".r2DeslHip2");
            TirarTorcoes(u, TorcoesRigidas(Geo().Nos, linhas));
            copias.push_back(u);
        }
        for (std::size_t k = 1; k < copias.size(); ++k) {
            ASSERT_EQ(copias[k].size(), copias[0].size());
            double translacao = 0, rotacao = 0;
            for (std::size_t i = 0; i < copias[0].size(); ++i)
                (i % 6 < 3 ? translacao : rotacao) = std::max(i % 6 < 3 ? translacao : rotacao, std::fabs(copias[0][i]));
            // The spring's turn moves the purlin by a part in a thousand or so.
            const double parte = k == 2 ? 1e-2 : 1e-4;
            for (std::size_t i = 0; i < copias[0].size(); ++i)
                EXPECT_NEAR(copias[k][i], copias[0][i], parte * (i % 6 < 3 ? translacao : rotacao))
                    << q << " " << k << " nó " << i / 6 + 1 << " direção " << i % 6;
        }
    }
}

// The purlin of two 6 m spans along X over three tripods (W 200, legs as MontarTercaSobreTripes
// sets them), its twist held only by a spring of 20.4 kgf·cm/rad (0.002 kN·m/rad) about its axis
// at its first node, each span of one bar or of two. In second order the bars' end moments couple
// the bending with the twist, and a beam whose twist is held so weakly buckles sideways under a
// small load: by hand, the twist φ nearly rigid (GJ/L is 500 times the spring) and the spans
// bending sideways by the moment's own curvature φ·M/EIz, the spring's work k·φ² meets
// φ²·∫M²/EIz, ∫M² = q²L⁵/160 over the two spans, so q = √(160·k·EIz/L⁵) = 0.169 kgf/cm. An
// independent solve of the same terms (dense, its own geometric stiffness) gives 0.197 with two
// bars a span, and 4.13 with one: a single bar between nodes held sideways cannot take the
// moment's sideways curvature, so a span must be divided for its buckling to show. The program
// agrees with that solve on both sides of each critical load: 0.7 of it converges, 1.1 of it is
// unstable and the copy is discarded. Under 3 kgf/cm on one bar a span the copy is stable but
// turns far on its spring, and ten cycles do not settle it: the copy is discarded as not
// converged, not as unstable.
TEST_F(LinhasTortas, SegundaOrdemDaTercaNaMolaFracaAteACargaCritica) {
    CPonto* inicio = nullptr;
    const auto terca = [&](int porVao, double q) {
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        std::vector<CPonto*> apoios;
        for (int k = 0; k < 2 * porVao; ++k) {
            CLinha* b = BarraW200(600.0f * k / porVao, 0, 200, 600.0f * (k + 1) / porVao, 0, 200);
            Distribuida(b, static_cast<float>(-q));
            if (k == 0) apoios.push_back(b->NoInicial);
            if ((k + 1) % porVao == 0) apoios.push_back(b->NoFinal);
        }
        for (CPonto* no : apoios)
            for (const auto& [ao, at] : {std::pair{-100.0f, -100.0f}, {100.0f, -100.0f}, {0.0f, 150.0f}})
                std::fill_n(BarraDeTrelica(no->X, 0, 200, no->X + ao, at, 0, 5)->NoFinal->Restricoes, 3, 1);
        inicio = apoios.front();
        inicio->Molas[3] = 20.4f;
    };
    const double L = 600, mao = std::sqrt(160 * 20.4 * E * 330 / std::pow(L, 5));
    EXPECT_NEAR(mao, 0.169, 1e-3);
    for (const int porVao : {1, 2}) {
        terca(porVao, 1);
        const double critica = FatorCriticoIndependente(*v->Modelo);
        SCOPED_TRACE(testing::Message() << porVao << " barra(s) por vão, carga crítica " << critica << " kgf/cm");
        EXPECT_NEAR(critica, porVao == 1 ? 4.13 : 0.197, porVao == 1 ? 0.01 : 1e-3);
        struct Caso {
            double q;
            int ciclos;
            const char* veredito; // none: analysed
        };
        std::vector<Caso> casos = {{0.7 * critica, 50, nullptr}, {1.1 * critica, 50, "Instabilidade numérica detectada!"}};
        // Under 3 kgf/cm the cycles close in by a factor of about 0.4 each: ten do not settle.
        if (porVao == 1) casos.push_back({3, 10, "Solução não convergiu!"});
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.q << " kgf/cm, " << c.ciclos << " ciclos");
            terca(porVao, c.q);
            CombinacaoEmSegundaOrdem(c.ciclos);
            Analisar();
            std::string mensagens;
            for (const std::string& l : Mensagens.Linhas)
                mensagens += l + "\n";
            const std::string legivel = plat::AnsiParaUtf8(mensagens);
            for (const char* veredito : {"Instabilidade numérica detectada!", "Solução não convergiu!"})
                EXPECT_EQ(mensagens.find(veredito) != std::string::npos, c.veredito && std::string(c.veredito) == veredito) << legivel;
            EXPECT_EQ(mensagens.find("descartad") != std::string::npos, c.veredito != nullptr) << legivel;
            EXPECT_TRUE(v->Modelo->Analisado2Ordem) << legivel;
            if (c.veredito) continue;
            // The twist is loaded in second order: one bar a span, near 3 kgf/cm, turns by some
            // 0.16 rad on the spring.
            const std::vector<double> u = DeslocamentosNos(".r2DeslHip2");
            ASSERT_FALSE(u.empty());
            const double giro = std::fabs(u[6 * static_cast<std::size_t>(Geo().Nos.IndexOf(inicio)) + 3]);
            if (porVao == 1) {
                EXPECT_GT(giro, 0.1);
            }
        }
    }
}

// Nodes between 3 m bars in line that do not bend across them (truss bars, or frame bars hinged
// in bending at both ends), the line laid at every odd angle from 1 to 179 degrees (every
// sixteenth degree from 1 for the other lines) with the coordinates the trigonometry gives them, between two
// pinned nodes (one the top of a column, which only makes the model a frame): the rounding to the millimetre
// kinks the line, so a node's move across it is nearly, not exactly, free. The line in plan, in plan rising
// 10 degrees, and in the vertical plane XZ (the angle from X); of two, three and four bars (one to three such
// nodes, whose nearly free moves are held together). 1,000 kgf along the line at its first inner node: the run
// goes on, warning of each inner node by the bars it moves across, and each inner node j moves along the line
// as the bars in series have it, F L (n - j) / (n E A) (n bars; E = 2.05e6 kgf/cm², A = 5 cm²: 0.014634 cm at
// the middle of two), and not across it: holding the free moves takes nothing along the line. The same force
// across the line (in plan, or in the vertical plane) moves the free motion: refused, naming that node by the
// same bars, and nothing analysed. Never a node and a global direction: across a line every direction square
// to it is free alike.
TEST_F(CadeiaAnalise, NoEntreBarrasSemFlexaoEmLinhaTorta) {
    const double pi = std::acos(-1.0);
    enum Plano { EmPlanta, Subindo, Vertical };
    const struct {
        const char* nome;
        Plano plano;
        int barras;
        int passo; // degrees between the angles tried
    } linhas[] = {{"em planta", EmPlanta, 2, 2},          {"em planta, três barras", EmPlanta, 3, 16},
                  {"em planta, quatro barras", EmPlanta, 4, 16}, {"subindo 10 graus", Subindo, 2, 16},
                  {"subindo 10 graus, três barras", Subindo, 3, 16}, {"subindo 10 graus, quatro barras", Subindo, 4, 16},
                  {"no plano vertical XZ", Vertical, 2, 16},     {"no plano vertical XZ, três barras", Vertical, 3, 16},
                  {"no plano vertical XZ, quatro barras", Vertical, 4, 16}};
    for (const auto& linha : linhas)
        for (const bool rotuladas : {false, true})
            for (const bool atravessada : {false, true})
                for (int graus = 1; graus < 180; graus += linha.passo) {
                    SCOPED_TRACE(testing::Message() << linha.nome << ", " << graus << " graus"
                                                    << (rotuladas ? ", barras rotuladas" : ", treliça")
                                                    << (atravessada ? ", força atravessada" : ""));
                    v->NovoModelo();
                    v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
                    Mensagens.Limpar();
                    const double c = std::cos(graus * pi / 180), s = std::sin(graus * pi / 180);
                    const double subida = linha.plano == Subindo ? 10 * pi / 180 : 0.0;
                    // The line's direction, and the force's across it.
                    const double d[3] = {linha.plano == Vertical ? c : c * std::cos(subida),
                                         linha.plano == Vertical ? 0.0 : s * std::cos(subida),
                                         linha.plano == Vertical ? s : std::sin(subida)};
                    const double t[3] = {-s, linha.plano == Vertical ? 0.0 : c,
                                         linha.plano == Vertical ? c : 0.0};
                    const auto ponto = [&](double a, int k) {
                        return float(a * d[k]) + (k == 2 ? 300.0f : 0.0f);
                    };
                    const auto barra = [&](double a, double b) {
                        const float x1 = ponto(a, 0), y1 = ponto(a, 1), z1 = ponto(a, 2);
                        const float x2 = ponto(b, 0), y2 = ponto(b, 1), z2 = ponto(b, 2);
                        if (!rotuladas) return BarraDeTrelica(x1, y1, z1, x2, y2, z2, 5);
                        CLinha* x = Barra(x1, y1, z1, x2, y2, z2);
                        x->Dimensionamento->Area = 5;
                        for (int k : {4, 5, 10, 11})
                            x->Liberacoes[k] = true;
                        return x;
                    };
                    std::vector<CLinha*> barras;
                    for (int b = 0; b < linha.barras; ++b)
                        barras.push_back(barra(300.0 * b, 300.0 * (b + 1)));
                    CLinha* pilar = Barra(0, 0, 0, 0, 0, 300);
                    std::fill_n(pilar->NoInicial->Restricoes, 6, 1);
                    std::fill_n(barras.front()->NoInicial->Restricoes, 3, 1);
                    std::fill_n(barras.back()->NoFinal->Restricoes, 3, 1);
                    CPonto* no = barras.front()->NoFinal;
                    const double* f = atravessada ? t : d;
                    for (int k = 0; k < 3; ++k)
                        if (f[k] != 0.0) Concentrada(no, k, static_cast<float>(1000 * f[k]), 0);
                    Combinacao("C1", {{0, 1.0f, 1.0f}});
                    Executar({"ANAL"});
                    std::vector<std::string> instavel;
                    const std::string mensagens = JuntarMensagens(Mensagens.Linhas, instavel);
                    // Node 2 between bars 1 and 2, node 3 between bars 2 and 3.
                    const auto texto = AvisoDaLinha;
                    EXPECT_EQ(mensagens.find("não tem rigidez na direção"), std::string::npos) << mensagens;
                    // A row that fails goes on to the next: the table is read whole.
                    EXPECT_EQ(instavel.size(), static_cast<std::size_t>(linha.barras - 1)) << mensagens;
                    for (int k = 1; k < linha.barras; ++k)
                        EXPECT_NE(
                            std::find(instavel.begin(), instavel.end(), texto(k, atravessada && k == 1)),
                            instavel.end())
                            << texto(k, atravessada && k == 1) << "\n"
                            << mensagens;
                    if (atravessada) {
                        EXPECT_FALSE(v->Modelo->Analisado) << mensagens;
                        continue;
                    }
                    EXPECT_TRUE(v->Modelo->Analisado) << mensagens;
                    if (!v->Modelo->Analisado) continue;
                    // By a solution of its own: the inner nodes held across the line, the bars as the
                    // rounding to the millimetre lays them (their lengths off 3 m by up to a part in 3e3).
                    const int n = linha.barras;
                    const std::vector<double> sol = AoLongoDaLinha(barras, d, 1000.0, 0.1);
                    // Along the line as that solution has it, and as the closed form of a straight line
                    // (F L (n - j) / (n E A)) within the rounding; across it, no more than the tilt the
                    // rounding gives a bar (2 mm in 3 m) turns the move along.
                    const double maior = 1000.0 * 300 * (n - 1) / (n * E * 5.0);
                    for (int j = 1; j < n; ++j) {
                        double u[3], uao = 0.0, atraves = 0.0;
                        for (int q = 0; q < 3; ++q) {
                            u[q] = Deslocamento(0, barras[j - 1]->NoFinal, q);
                            uao += u[q] * d[q];
                        }
                        for (int q = 0; q < 3; ++q)
                            atraves += (u[q] - uao * d[q]) * (u[q] - uao * d[q]);
                        EXPECT_NEAR(uao, sol[j], 1e-4 * maior) << "nó " << j + 1 << "\n" << mensagens;
                        EXPECT_NEAR(sol[j], 1000.0 * 300 * (n - j) / (n * E * 5.0), 1e-3 * maior) << "nó " << j + 1;
                        EXPECT_LE(std::sqrt(atraves), 1e-3 * maior) << "nó " << j + 1 << "\n" << mensagens;
                    }
                }
}

// Variants of a line of 3 m bars that do not bend across it, its ends pinned, 1,000 kgf along it at
// node 2 (as the table above lays it, the coordinates rounded to the millimetre by the analysis):
// - four bars rising 10 degrees at 17 in plan, and 1,000 kgf across it at node 4 too: refused, and
//   only node 4 is named loaded (the force along the line at node 2 moves no free motion);
// - three bars in plan at 33 degrees, a column 3 m high fixed at its foot under node 3 (I = 5,000
//   cm⁴ about both axes): node 3 is held by the column's bending (3 E I / h³ = 1,139 kgf/cm along
//   the line, its top free to turn), only node 2 is warned of, and both move along the line as the
//   bars in series with that spring at node 3 have them;
// - three bars along X, a spring of 500 kgf/cm along Y at node 3 (across the line): node 3 stays
//   free across the line vertically, so it is warned of, and the spring takes nothing along it.
TEST_F(CadeiaAnalise, LinhaSemFlexaoComCargaAtravessadaPilarOuMola) {
    const double pi = std::acos(-1.0);
    enum Variante { DuasCargas, Pilar, Mola };
    const struct {
        const char* nome;
        Variante variante;
        int barras;
        double graus, subida;
    } casos[] = {{"quatro barras, carga atravessada no nó 4", DuasCargas, 4, 17, 10},
                 {"três barras, pilar no nó 3", Pilar, 3, 33, 0},
                 {"três barras, mola atravessada no nó 3", Mola, 3, 0, 0}};
    for (const auto& caso : casos)
        for (const bool rotuladas : {false, true}) {
            SCOPED_TRACE(testing::Message() << caso.nome << (rotuladas ? ", barras rotuladas" : ", treliça"));
            v->NovoModelo();
            v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
            Mensagens.Limpar();
            const double c = std::cos(caso.graus * pi / 180), s = std::sin(caso.graus * pi / 180);
            const double cs = std::cos(caso.subida * pi / 180), ss = std::sin(caso.subida * pi / 180);
            const double d[3] = {c * cs, s * cs, ss}, t[3] = {-s, c, 0.0};
            const auto ponto = [&](double a, int k) { return float(a * d[k]) + (k == 2 ? 300.0f : 0.0f); };
            std::vector<CLinha*> barras;
            for (int b = 0; b < caso.barras; ++b) {
                const double a = 300.0 * b, z = 300.0 * (b + 1);
                CLinha* x;
                if (rotuladas) {
                    x = Barra(ponto(a, 0), ponto(a, 1), ponto(a, 2), ponto(z, 0), ponto(z, 1), ponto(z, 2));
                    x->Dimensionamento->Area = 5;
                    for (int k : {4, 5, 10, 11})
                        x->Liberacoes[k] = true;
                } else {
                    x = BarraDeTrelica(ponto(a, 0), ponto(a, 1), ponto(a, 2), ponto(z, 0), ponto(z, 1), ponto(z, 2), 5);
                }
                barras.push_back(x);
            }
            std::fill_n(Barra(0, 0, 0, 0, 0, 300)->NoInicial->Restricoes, 6, 1);
            std::fill_n(barras.front()->NoInicial->Restricoes, 3, 1);
            std::fill_n(barras.back()->NoFinal->Restricoes, 3, 1);
            CPonto* no2 = barras[0]->NoFinal;
            CPonto* no3 = barras[1]->NoFinal;
            double mola = 0.0; // along the line at node 3
            if (caso.variante == Pilar) {
                CLinha* pilar = Barra(no3->X, no3->Y, 0, no3->X, no3->Y, no3->Z);
                pilar->Dimensionamento->Iy = pilar->Dimensionamento->Iz = 5000;
                std::fill_n(pilar->NoInicial->Restricoes, 6, 1);
                mola = 3 * E * 5000.0 / std::pow(300.0, 3);
            }
            if (caso.variante == Mola) no3->Molas[1] = 500;
            for (int k = 0; k < 3; ++k)
                if (d[k] != 0.0) Concentrada(no2, k, static_cast<float>(1000 * d[k]), 0);
            if (caso.variante == DuasCargas)
                for (int k = 0; k < 3; ++k)
                    if (t[k] != 0.0) Concentrada(barras[2]->NoFinal, k, static_cast<float>(1000 * t[k]), 0);
            Combinacao("C1", {{0, 1.0f, 1.0f}});
            Executar({"ANAL"});
            std::vector<std::string> instavel;
            const std::string mensagens = JuntarMensagens(Mensagens.Linhas, instavel);
            std::vector<std::string> esperadas;
            for (int k = 1; k < caso.barras; ++k)
                if (caso.variante != Pilar || k == 1) esperadas.push_back(AvisoDaLinha(k, caso.variante == DuasCargas && k == 3));
            std::sort(esperadas.begin(), esperadas.end());
            std::sort(instavel.begin(), instavel.end());
            instavel.erase(std::unique(instavel.begin(), instavel.end()), instavel.end());
            EXPECT_EQ(instavel, esperadas) << mensagens;
            if (caso.variante == DuasCargas) {
                EXPECT_FALSE(v->Modelo->Analisado) << mensagens;
                continue;
            }
            ASSERT_TRUE(v->Modelo->Analisado) << mensagens;
            // Along the line: bars 1, 2 and 3 in series, node 3 on the spring (the column's).
            const std::vector<double> sol = AoLongoDaLinha(barras, d, 1000.0, 0.1, {0.0, 0.0, mola});
            const double u2 = sol[1], u3 = sol[2];
            for (const auto& [no, u] : {std::pair{no2, u2}, std::pair{no3, u3}}) {
                double uao = 0.0;
                for (int k = 0; k < 3; ++k)
                    uao += Deslocamento(0, no, k) * d[k];
                EXPECT_NEAR(uao, u, 1e-3 * u2) << mensagens;
            }
        }
}

// Three truss bars of 3 m rising 10 degrees, at 1 and at 49 degrees in plan, ends pinned (the first the
// top of a column), 1,000 kgf along the line at node 2, analysed to second order as well: the cycles hold
// the nearly free moves across the line as the linear solution did, so the copy converges, and its nodes
// move along the line as the bars in series have them (the axial forces stiffen the line across it only).
TEST_F(LinhasTortas, LinhaSemFlexaoQuaseRetaEmSegundaOrdem) {
    const double pi = std::acos(-1.0);
    for (const double graus : {1.0, 49.0}) {
        SCOPED_TRACE(testing::Message() << graus << " graus");
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        const double sobe = 10 * pi / 180, g = graus * pi / 180;
        const double d[3] = {std::cos(g) * std::cos(sobe), std::sin(g) * std::cos(sobe), std::sin(sobe)};
        const auto ponto = [&](double a, int k) { return float(a * d[k]) + (k == 2 ? 300.0f : 0.0f); };
        std::vector<CLinha*> barras;
        for (int b = 0; b < 3; ++b)
            barras.push_back(BarraDeTrelica(ponto(300.0 * b, 0), ponto(300.0 * b, 1), ponto(300.0 * b, 2),
                                            ponto(300.0 * (b + 1), 0), ponto(300.0 * (b + 1), 1),
                                            ponto(300.0 * (b + 1), 2), 5));
        std::fill_n(Barra(0, 0, 0, 0, 0, 300)->NoInicial->Restricoes, 6, 1);
        std::fill_n(barras.front()->NoInicial->Restricoes, 3, 1);
        std::fill_n(barras.back()->NoFinal->Restricoes, 3, 1);
        for (int k = 0; k < 3; ++k)
            Concentrada(barras[0]->NoFinal, k, static_cast<float>(1000 * d[k]), 0);
        CombinacaoEmSegundaOrdem(50);
        Analisar();
        std::vector<std::string> instavel;
        const std::string mensagens = JuntarMensagens(Mensagens.Linhas, instavel);
        EXPECT_EQ(mensagens.find("descartad"), std::string::npos) << mensagens;
        ASSERT_TRUE(v->Modelo->Analisado2Ordem) << mensagens;
        const std::vector<double> u = DeslocamentosNos(".r2DeslHip2"), sol = AoLongoDaLinha(barras, d, 1000.0, 0.1);
        ASSERT_FALSE(u.empty());
        for (int j = 1; j < 3; ++j) {
            const std::size_t no = 6 * static_cast<std::size_t>(Geo().Nos.IndexOf(barras[j - 1]->NoFinal));
            double uao = 0.0, atraves = 0.0;
            for (int q = 0; q < 3; ++q)
                uao += u[no + q] * d[q];
            for (int q = 0; q < 3; ++q)
                atraves += (u[no + q] - uao * d[q]) * (u[no + q] - uao * d[q]);
            EXPECT_NEAR(uao, sol[j], 1e-3 * sol[1]) << "nó " << j + 1 << "\n" << mensagens;
            EXPECT_LE(std::sqrt(atraves), 1e-3 * sol[1]) << "nó " << j + 1 << "\n" << mensagens;
        }
    }
}
