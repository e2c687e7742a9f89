// Batch analyses of the real program: the analysis library run from a macro, its verdicts on
// mechanisms, springs and second order, and the results it leaves to read back.
#include "ProgramaTeste.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "GrelhaDupla.h"
#include "ModeloLote.h"
#include "Ini.h"
#include "Sistema.h"
#include "TercasLivres.h"
#include "Texto.h"
#include "U_unidades.h"
#include "WinMain.h"

namespace {

// The summary's largest translation of the first combination: a failed run has none; a run that
// goes on gives the independent solution's largest (`esperados`, ndf values a node), at the node
// and in the direction it names.
void ConferirMaiorDeslocamento(const Resultado& r, int codigo, const std::vector<double>& esperados, int ndf) {
    const std::string inicio = plat::AnsiParaUtf8("Maior deslocamento da combinação 1 (C1): ");
    const std::size_t p = r.Saida.find(inicio);
    if (codigo != 0) {
        EXPECT_EQ(p, std::string::npos) << r.Saida;
        EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
        return;
    }
    EXPECT_TRUE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
    ASSERT_NE(p, std::string::npos) << r.Saida;
    double u = 0;
    int no = 0;
    char direcao = 0;
    ASSERT_EQ(std::sscanf(r.Saida.c_str() + p + inicio.size(), plat::AnsiParaUtf8("%lf no nó %d (D%c)").c_str(), &u,
                          &no, &direcao),
              3)
        << r.Saida;
    double maior = 0;
    for (std::size_t i = 0; i < esperados.size(); ++i)
        if (static_cast<int>(i % ndf) < 3) maior = std::max(maior, std::fabs(esperados[i]));
    ASSERT_GT(maior, 1e-5);
    ASSERT_TRUE(direcao >= 'x' && direcao <= 'z') << direcao;
    ASSERT_GE(no, 1);
    ASSERT_LE(static_cast<std::size_t>(no) * ndf, esperados.size());
    EXPECT_NEAR(std::fabs(u), maior, 1e-4 * maior);
    EXPECT_NEAR(u, esperados[static_cast<std::size_t>(no - 1) * ndf + (direcao - 'x')], 1e-4 * maior);
}

// A second-order analysis that discards a copy fails the batch run, naming that copy; the copy
// that converged keeps its results. 300 times the permanent state is past the columns' buckling
// load (about 3100 kN per column against 1660 kN by hand); ELU 1 is far below it.
TEST_F(ProgramaTeste, BatchSecondOrderThatDiscardsACopyFails) {
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        CModelo& m = *v.Modelo;
        S_Combinacao* k = m.AdicionarCombinacao("Instável");
        k->Ativo[0] = true;
        k->Gama[0] = 300;
        k->Psi0[0] = k->Psi12[0] = 1;
        k->SegundaOrdem = true;
        m.Combinacao(0)->SegundaOrdem = true;
        m.Opcoes.AnaliseSegundaOrdem = 1;
        ASSERT_TRUE(v.SalvarNativo(projeto));
    }
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Saida << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, "A análise de segunda ordem descartou os resultados das combinações: Instável_NL"))
        << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "ELU 1_NL")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Concluído com 1 falha(s).")) << r.Saida;
    // The analysis ran to its end, but not as a plain success: the message window's last word
    // on it and the summary name the discarded copy.
    EXPECT_TRUE(Contem(r.Erros, "Análise finalizada com resultados descartados nas combinações: Instável_NL."))
        << r.Erros;
    EXPECT_FALSE(Contem(r.Erros, "Análise concluída.")) << r.Erros;
    EXPECT_TRUE(Contem(r.Saida, "Análise: finalizada com resultados descartados nas combinações: Instável_NL"))
        << r.Saida;
    EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
}

// A project of a frame that carries torque (kN, m): a cantilever column of 4 bars, an arm of 3
// I-section bars at its top and a second arm of 2 bars at that arm's tip, one combination copied
// for second order at 0.2 of its linearised critical factor. The first arm twists by 0.8 rad per
// bar while it carries torque, bending about both axes and an axial force; analysed in batch,
// both moment diagrams of every bar of the copy close on its end forces (the diagrams that took
// the copy's own end forces for the second-order terms, and not those its last cycle was built
// from, missed bar 6's end by 7.6e-3 of the largest end moment).
TEST_F(ProgramaTeste, AnaliseEmLoteDoProjetoComTorcaoFechaOsDiagramas) {
    const std::string arquivo = raiz + "/torcao.bw3";
    ASSERT_TRUE(
        plat::CopiarArquivo(std::string(QM_TEST_DATA_DIR) + "/analysis/torcao_segunda_ordem.bw3", arquivo));
    fs::create_directory(execucao + "/quelmar3d");
    fs::permissions(execucao + "/quelmar3d", fs::perms::owner_all, fs::perm_options::replace);
    GuardaArquivos guarda(execucao + "/quelmar3d/WorkSpace", raiz + "/guardados",
                          {".vsol2", ".dmomY2", ".dmomZ2"});
    const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    guarda.Parar();
    ASSERT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
    const auto valores = [&](const char* ext) {
        std::string s;
        if (!plat::LerArquivoInteiro(guarda.Caminho(std::string("Analise") + ext), s))
            return std::vector<float>{};
        std::vector<float> v(s.size() / 4);
        std::memcpy(v.data(), s.data(), v.size() * 4);
        return v.empty() ? v : std::vector<float>(v.begin() + 1, v.end());
    };
    const auto vsol = valores(".vsol2"), my = valores(".dmomY2"), mz = valores(".dmomZ2");
    // Only when the run's end came before the files could be kept; no verdict hangs on it.
    if (vsol.empty() || my.empty() || mz.empty()) GTEST_SKIP() << "the run emptied its work folder first";
    const std::size_t n = 9, estacoes = 15;
    ASSERT_EQ(vsol.size(), 12 * n);
    ASSERT_EQ(my.size(), estacoes * n);
    ASSERT_EQ(mz.size(), my.size());
    double maior = 0;
    for (std::size_t k = 0; k < vsol.size(); ++k)
        if (k % 6 >= 4) maior = std::max(maior, std::fabs(double(vsol[k])));
    EXPECT_NEAR(maior, 23.47, 0.01);
    for (std::size_t b = 0; b < n; ++b) {
        SCOPED_TRACE(testing::Message() << "barra " << b + 1);
        const std::size_t inicio = b * estacoes, fim = inicio + estacoes - 1, e = 12 * b;
        EXPECT_NEAR(my[inicio], vsol[e + 4], 1e-4 * maior);
        EXPECT_NEAR(mz[inicio], vsol[e + 5], 1e-4 * maior);
        EXPECT_NEAR(my[fim], -vsol[e + 10], 1e-4 * maior);
        EXPECT_NEAR(mz[fim], -vsol[e + 11], 1e-4 * maior);
    }
}

// A cantilever of two 2 m frame bars (cm, kgf), fixed at node 1, 1000 kgf down at the tip (node
// 3): a tip bar whose E and G are 1e-12 times the root bar's leaves the loaded tip without
// stiffness (refused by the sparse factor itself, which names the tip's free motion that the load
// moves where it ends, its turn about Y), and an infinite G is no value; either run fails and says
// where. A truss bar hung
// from the tip to a pin leaves the pin's rotations free but unloaded: that run succeeds.
TEST_F(ProgramaTeste, AnaliseEmLoteDoBalancoFalhaSemRigidezCarregadaOuComValorInfinito) {
    const struct {
        const char* nome;
        float fatorPonta; // E and G of the tip bar, times the root bar's
        float gPonta;     // when not 0, the tip bar's G
        bool trelica;
        int codigo;
        const char* mensagem; // on standard error
    } casos[] = {
        {"ponta sem rigidez", 1e-12f, 0, false, 1,
         "o nó 3 não tem rigidez na direção Ry, que está carregada"},
        {"G infinito", 1, INFINITY, false, 1, "Valor inválido para G na barra 2"},
        {"rotação livre sem carga", 1, 0, true, 0, "Análise: concluída"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string balanco = raiz + "/balanco.bw3";
        {
            CGfx3D v(0, 0, -256, nullptr);
            CModelo& m = *v.Modelo;
            CListaLinhas& barras = m.Geometria.Barras;
            const auto barra = [&](float x1, float z1, float x2, float z2, int tipo, float fator) {
                CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(x1, 0, z1, x2, 0, z2));
                b->Tipo = tipo;
                b->ModuloElasticidade = 2.05e6f * fator;
                b->ModuloCisalhamento = 7.9e5f * fator;
                S_DadosDimensionamento& d = *b->Dimensionamento;
                d.Area = 50, d.Iy = 5000, d.Iz = 20000, d.Ix = 100;
                return b;
            };
            CLinha* raizBarra = barra(0, 0, 200, 0, 4, 1);
            CLinha* ponta = barra(200, 0, 400, 0, 4, c.fatorPonta);
            if (c.gPonta != 0) ponta->ModuloCisalhamento = c.gPonta;
            std::fill_n(raizBarra->NoInicial->Restricoes, 6, 1);
            if (c.trelica) std::fill_n(barra(400, 0, 400, -200, 3, 1)->NoFinal->Restricoes, 3, 1);
            auto* carga = new CCConcentrada(ponta->NoFinal);
            carga->F[2] = -1000;
            carga->Estado = 0;
            m.Carregamentos.Concentradas.Add(carga);
            S_Combinacao* k = m.AdicionarCombinacao("C1");
            k->Ativo[0] = true;
            k->Gama[0] = k->Psi0[0] = k->Psi12[0] = 1;
            ASSERT_TRUE(v.SalvarNativo(balanco));
        }
        AnalisarEmLote(balanco, c.codigo, {c.mensagem});
    }
}

// Lines of 3 m bars that do not bend across them (cm, kgf; A = 5 cm²), rising 10 degrees, their ends
// pinned (the first the top of a column), 1,000 kgf along the line at node 2, in batch runs: the rounding to the millimetre kinks them,
// so each inner node's move across is nearly free. Three truss bars at 1 degree in plan, and two frame
// bars hinged in bending at both ends at 17 degrees: the run succeeds, warns of each inner node by its
// bars, and the summary's largest translation is the line's move along it, as the bars in series (as
// the rounding lays them) have it. Four truss bars at 17 degrees with 1,000 kgf across the line at
// node 4 too: refused, naming node 4 loaded.
TEST_F(ProgramaTeste, AnaliseEmLoteDeLinhaSemFlexaoQuaseReta) {
    const double pi = std::acos(-1.0);
    const struct {
        const char* nome;
        int barras;
        double graus;
        bool rotuladas, atravessada;
        int codigo;
        std::vector<const char*> mensagens;
    } casos[] = {
        {"três barras de treliça a 1 grau", 3, 1, false, false, 0,
         {"o nó 2 se desloca transversalmente às barras 1 e 2, que não têm rigidez nessa direção (sem flexão); "
          "nenhuma carga o desloca",
          "o nó 3 se desloca transversalmente às barras 2 e 3, que não têm rigidez nessa direção (sem flexão); "
          "nenhuma carga o desloca"}},
        {"duas barras rotuladas a 17 graus", 2, 17, true, false, 0,
         {"o nó 2 se desloca transversalmente às barras 1 e 2, que não têm rigidez nessa direção (sem flexão); "
          "nenhuma carga o desloca"}},
        {"quatro barras com carga atravessada no nó 4", 4, 17, false, true, 1,
         {"o nó 4 se desloca transversalmente às barras 3 e 4, que não têm rigidez nessa direção (sem flexão), e "
          "há carga que o desloca."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = raiz + "/linha.bw3";
        const double co = std::cos(c.graus * pi / 180), se = std::sin(c.graus * pi / 180);
        const double sobe = 10 * pi / 180, d[3] = {co * std::cos(sobe), se * std::cos(sobe), std::sin(sobe)};
        std::vector<double> esperados;
        {
            CGfx3D v(0, 0, -256, nullptr);
            CModelo& m = *v.Modelo;
            CListaLinhas& barras = m.Geometria.Barras;
            const auto ponto = [&](double a, int k) { return static_cast<float>(a * d[k]) + (k == 2 ? 300.0f : 0.0f); };
            std::vector<CLinha*> linha;
            for (int b = 0; b < c.barras; ++b) {
                const double a = 300.0 * b, z = 300.0 * (b + 1);
                CLinha* x = barras.Barra(barras.AdicionarBarraCoordenadas(ponto(a, 0), ponto(a, 1), ponto(a, 2),
                                                                          ponto(z, 0), ponto(z, 1), ponto(z, 2)));
                x->Tipo = c.rotuladas ? 4 : 3;
                x->ModuloElasticidade = 2.05e6f;
                x->ModuloCisalhamento = 7.9e5f;
                S_DadosDimensionamento& s = *x->Dimensionamento;
                s.Area = 5, s.Iy = s.Iz = 5000, s.Ix = 100;
                if (c.rotuladas)
                    for (int k : {4, 5, 10, 11})
                        x->Liberacoes[k] = true;
                linha.push_back(x);
            }
            std::fill_n(linha.front()->NoInicial->Restricoes, 3, 1);
            std::fill_n(linha.back()->NoFinal->Restricoes, 3, 1);
            // A column under the line's first node, which only makes the model a frame.
            CLinha* pilar = barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300));
            pilar->Tipo = 4;
            pilar->ModuloElasticidade = 2.05e6f;
            pilar->ModuloCisalhamento = 7.9e5f;
            pilar->Dimensionamento->Area = 50, pilar->Dimensionamento->Iy = pilar->Dimensionamento->Iz = 5000,
            pilar->Dimensionamento->Ix = 100;
            std::fill_n(pilar->NoInicial->Restricoes, 6, 1);
            const auto carga = [&](CPonto* no, const double* f) {
                auto* k = new CCConcentrada(no);
                for (int i = 0; i < 3; ++i)
                    k->F[i] = static_cast<float>(1000 * f[i]);
                k->Estado = 0;
                m.Carregamentos.Concentradas.Add(k);
            };
            carga(linha[0]->NoFinal, d);
            const double t[3] = {-se, co, 0.0};
            if (c.atravessada) carga(linha[2]->NoFinal, t);
            S_Combinacao* k = m.AdicionarCombinacao("C1");
            k->Ativo[0] = true;
            k->Gama[0] = k->Psi0[0] = k->Psi12[0] = 1;
            // The inner nodes held across the line, moving along it as the bars in series have it.
            const int n = c.barras;
            const std::vector<double> sol = AoLongoDaLinha(linha, d, 1000.0, 0.1);
            esperados.assign(static_cast<std::size_t>(m.Geometria.Nos.Count()) * 6, 0.0);
            for (int j = 1; j < n; ++j)
                for (int q = 0; q < 3; ++q)
                    esperados[static_cast<std::size_t>(m.Geometria.Nos.IndexOf(linha[j - 1]->NoFinal)) * 6 + q] = sol[j] * d[q];
            ASSERT_TRUE(v.SalvarNativo(arquivo));
        }
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, c.codigo) << r.Saida << r.Erros;
        for (const char* t : c.mensagens)
            EXPECT_TRUE(Contem(r.Saida + r.Erros, t)) << t << "\n" << r.Saida << r.Erros;
        ConferirMaiorDeslocamento(r, c.codigo, esperados, 6);
    }
}

// A plane truss in XZ (cm, kgf; truss bars only, so three degrees of freedom per node): pinned
// at node 1, on rollers in X at node 2, apex node 3. Nothing holds the apex across the plane of
// its bars, nor the middle of four collinear bars across their line: a load there ends the run
// without success, naming the node and the bars it moves across or out of the plane of (a
// global direction would say nothing of a skew plane). A moment at a truss node is refused
// naming the node. The truss with its vertical load alone succeeds, warning of the apex.
TEST_F(ProgramaTeste, AnaliseEmLoteDeTrelicaRecusaCargaSemRigidezEMomentoNoNo) {
    const struct {
        const char* nome;
        bool colinear;
        float fy, mx; // at node 3, besides 1000 kgf down
        int codigo;
        std::vector<const char*> mensagens; // on standard error, or the summary
    } casos[] = {
        {"treliça XZ carregada de través",
         false,
         100,
         0,
         1,
         {"o nó 3 se desloca para fora do plano das barras 2 e 3, que não têm rigidez nessa direção (sem "
          "flexão), e há carga que o desloca."}},
        {"barras colineares carregadas de través",
         true,
         0,
         0,
         1,
         {"o nó 3 se desloca transversalmente às barras 2 e 3, que não têm rigidez nessa direção (sem "
          "flexão), e há "
          "carga que o desloca."}},
        {"momento num nó da treliça", false, 0, 5000, 1, {"o nó 3 tem momento aplicado"}},
        {"treliça só com a carga vertical",
         false,
         0,
         0,
         0,
         {"Análise: concluída", "Aviso: estrutura instável (mecanismo): o nó 3 se desloca para fora do plano das "
                                "barras 2 e 3, que não têm rigidez nessa direção (sem flexão); nenhuma carga o "
                                "desloca, e os resultados são válidos."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string trelica = raiz + "/trelica.bw3";
        {
            CGfx3D v(0, 0, -256, nullptr);
            CModelo& m = *v.Modelo;
            CListaLinhas& barras = m.Geometria.Barras;
            const auto barra = [&](float x1, float z1, float x2, float z2) {
                CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(x1, 0, z1, x2, 0, z2));
                b->Tipo = 3;
                b->ModuloElasticidade = 2.05e6f;
                b->Dimensionamento->Area = 10;
                return b;
            };
            CPonto *primeiro, *ultimo, *carregado;
            if (c.colinear) {
                for (int i = 0; i < 4; ++i)
                    barra(200.0f * i, 0, 200.0f * (i + 1), 0);
                primeiro = barras.Barra(0)->NoInicial;
                ultimo = barras.Barra(3)->NoFinal;
                carregado = barras.Barra(1)->NoFinal;
            } else {
                CLinha* banzo = barra(0, 0, 400, 0);
                CLinha* esquerda = barra(0, 0, 200, 150);
                barra(400, 0, 200, 150);
                primeiro = banzo->NoInicial;
                ultimo = banzo->NoFinal;
                carregado = esquerda->NoFinal;
            }
            std::fill_n(primeiro->Restricoes, 3, 1);
            ultimo->Restricoes[1] = ultimo->Restricoes[2] = 1;
            if (c.colinear) ultimo->Restricoes[0] = 1;
            auto* carga = new CCConcentrada(carregado);
            carga->F[1] = c.fy;
            carga->F[2] = -1000;
            carga->M[0] = c.mx;
            carga->Estado = 0;
            m.Carregamentos.Concentradas.Add(carga);
            S_Combinacao* k = m.AdicionarCombinacao("C1");
            k->Ativo[0] = true;
            k->Gama[0] = k->Psi0[0] = k->Psi12[0] = 1;
            ASSERT_TRUE(v.SalvarNativo(trelica));
        }
        AnalisarEmLote(trelica, c.codigo, c.mensagens);
    }
}

std::vector<CPonto*> GrelhaDupla(ModeloLote& t) {
    return MontarGrelhaDupla(1.0, [&](double x1, double y1, double z1, double x2, double y2, double z2) {
        return t.Barra(x1, y1, z1, x2, y2, z2);
    });
}

// Truss models are judged by the frames' rules. Each row is a batch run (m, kN): its exit code,
// what its message names, and, where it succeeds, the largest translation of the summary against
// an independent solution.
// - A Warren truss of truss bars (6 panels of 2 m, 1.5 m deep) whose axis is turned 30° in plan
//   and whose plane is tilted 20° about it, pinned at both ends of its bottom chord (the two
//   supports on one line), its coordinates rounded to the millimetre as a user types them: each
//   node moves freely out of the plane of its bars, which is all that lets the truss turn about
//   the supports' line. With 50 kN in its plane at every top node and 0.3 kN across at one (far
//   below a hundredth of the chord forces, far above what the rounding's tilt of its bars makes
//   of the 50 kN), the run fails naming that node and its bars. With the loads in its plane
//   alone (the rounding's trace across) it stands, warning of each node, as the independent
//   solution with every node held across the plane of its bars has it.
// - The same truss in the vertical plane XZ: nothing crosses its plane; it stands.
// - A truss rod hung 2 m below a bottom node of a 6 × 6 double-layer grid pinned at its top
//   perimeter under 50 kN per top node: 10 kN down and 0.004 kN across at its foot (a
//   four-hundredth of the rod's force), and 0.004 kN across alone: no tilt of a rod straight down
//   makes a load across it, so the run fails naming the foot and the rod it moves across.
// - The grid pinned, and the grid on springs of 1e4 kN/m alone with 20 kN along X and Y at a
//   corner: they stand.
// - A braced frame: four fixed columns 4 m high bending alike about both axes, the beams, a
//   chevron to the middle of one beam and a roof brace from there, all of them hinged at every
//   end and free to twist at that middle node (whose rotations nothing holds): it stands.
// - The Warren truss in the plane XZ, pinned along and across at one end and across at the
//   other, on springs of 40 kN/m in Z at both, 10 kN down at every top node: it sinks 0.75 m
//   (6 % of its size) on its real springs, which is no mechanism: it stands, as the
//   independent solution has it.
// - A portal 6 m wide and 4 m high, every bar hinged in bending at both ends, pinned bases,
//   30 and 20 kN down at its tops: it stands, the warning of its free sway reaches the batch
//   output, and the columns shorten by P L / E A.
TEST_F(ProgramaTeste, AnaliseEmLoteJulgaTrelicasComoPorticos) {
    const double pi = std::acos(-1.0);
    enum Modelo { Warren, Grelha, Portico, PorticoRotulado };
    const struct {
        const char* nome;
        Modelo modelo;
        double giro, inclinacao; // Warren truss: its axis's turn in plan and its plane's tilt, degrees
        double noPlano;          // Warren truss: kN in its plane at every top node
        double atravessada;      // Warren truss: kN across at its fourth top node
        bool haste;              // grid: the rod hung below it
        double descendo;         // grid: kN down at the rod's foot
        bool molas;              // grid: on springs alone
        int codigo;
        const char* mensagem;
        double molaZ = 0; // Warren truss: kN/m of the springs in Z at its ends (0: pinned)
    } casos[] = {
        {"Warren inclinada com 0,3 kN de través", Warren, 30, 20, 50, 0.3, false, 0, false, 1,
         "Estrutura instável (mecanismo): o nó 11 se desloca para fora do plano das barras 9, 10, 18 e 19, que "
         "não têm rigidez nessa direção (sem flexão), e há carga que o desloca."},
        {"Warren inclinada só com cargas no plano", Warren, 30, 20, 50, 0, false, 0, false, 0,
         "Aviso: estrutura instável (mecanismo): o nó 11 se desloca para fora do plano das barras 9, 10, 18 e 19, "
         "que não têm rigidez nessa direção (sem flexão); nenhuma carga o desloca, e os resultados são válidos."},
        {"Warren no plano vertical XZ", Warren, 0, 0, 50, 0, false, 0, false, 0, "Análise: concluída"},
        {"haste sob a grelha com 10 kN e 0,004 kN de través", Grelha, 0, 0, 0, 0, true, 10, false, 1,
         "o nó 86 se desloca transversalmente à barra 289, que não tem rigidez nessa direção (sem flexão), e "
         "há carga que o desloca."},
        {"haste sob a grelha só com 0,004 kN de través", Grelha, 0, 0, 0, 0, true, 0, false, 1,
         "o nó 86 se desloca transversalmente à barra 289, que não tem rigidez nessa direção (sem flexão), e "
         "há "
         "carga que o desloca."},
        {"grelha rotulada", Grelha, 0, 0, 0, 0, false, 0, false, 0, "Análise: concluída"},
        {"grelha só sobre molas", Grelha, 0, 0, 0, 0, false, 0, true, 0, "Análise: concluída"},
        {"pórtico contraventado rotulado", Portico, 0, 0, 0, 0, false, 0, false, 0, "Análise: concluída"},
        {"Warren no plano vertical XZ sobre molas de 40 kN/m", Warren, 0, 0, 10, 0, false, 0, false, 0,
         "Análise: concluída", 40},
        {"pórtico rotulado só com cargas verticais", PorticoRotulado, 0, 0, 0, 0, false, 0, false, 0,
         "Aviso: estrutura instável (mecanismo): o nó 3 não tem rigidez na direção Dx."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = raiz + "/mola.bw3";
        std::vector<double> esperados;
        int ndf = 3;
        {
            ModeloLote t;
            if (c.modelo == Warren) {
                const double g = c.giro * pi / 180, i = c.inclinacao * pi / 180;
                const double eixo[3] = {std::cos(g), std::sin(g), 0};
                const double plano[3] = {std::sin(i) * eixo[1], -std::sin(i) * eixo[0], std::cos(i)};
                const double normal[3] = {eixo[1] * plano[2] - eixo[2] * plano[1],
                                          eixo[2] * plano[0] - eixo[0] * plano[2],
                                          eixo[0] * plano[1] - eixo[1] * plano[0]};
                // Bottom chord nodes 1 to 7, top chord nodes 8 to 13, then the diagonals.
                const auto [baixo, cima] = t.Warren([&](double s, double h) {
                    return std::array<double, 3>{s * eixo[0] + h * plano[0], s * eixo[1] + h * plano[1],
                                                 s * eixo[2] + h * plano[2]};
                });
                ASSERT_EQ(t.m.Geometria.Nos.Count(), 13);
                ASSERT_EQ(t.Numero(cima[3]), 11);
                if (c.molaZ > 0) {
                    // Pinned across and along at one end, across at the other; springs in Z.
                    baixo[0]->Restricoes[0] = baixo[0]->Restricoes[1] = baixo[6]->Restricoes[1] = 1;
                    baixo[0]->Molas[2] = baixo[6]->Molas[2] = static_cast<float>(c.molaZ);
                } else {
                    std::fill_n(baixo[0]->Restricoes, 3, 1);
                    std::fill_n(baixo[6]->Restricoes, 3, 1);
                }
                for (CPonto* no : cima)
                    t.Carga(no, -c.noPlano * plano[0], -c.noPlano * plano[1], -c.noPlano * plano[2]);
                if (c.atravessada != 0)
                    t.Carga(cima[3], c.atravessada * normal[0], c.atravessada * normal[1],
                            c.atravessada * normal[2]);
            } else if (c.modelo == Grelha) {
                const std::vector<CPonto*> topo = GrelhaDupla(t);
                for (int k = 0; k < 49; ++k) {
                    if (PerimetroGrelha(k)) {
                        if (c.molas)
                            std::fill_n(topo[k]->Molas, 3, 1e4f);
                        else
                            std::fill_n(topo[k]->Restricoes, 3, 1);
                    }
                    t.Carga(topo[k], 0, 0, -50);
                }
                if (c.molas) t.Carga(topo[48], 20, 20, 0);
                if (c.haste) {
                    CLinha* haste = t.Barra(5, 5, 0, 5, 5, -2);
                    ASSERT_EQ(t.Numero(haste->NoFinal), 86);
                    t.Carga(haste->NoFinal, 0.004, 0, -c.descendo);
                }
            } else if (c.modelo == PorticoRotulado) {
                // Nodes 1 to 4: the left base, the tops, the right base.
                ndf = 6;
                for (const auto& [x1, z1, x2, z2] : {std::array{0.0, 0.0, 0.0, 4.0}, std::array{0.0, 4.0, 6.0, 4.0},
                                                     std::array{6.0, 4.0, 6.0, 0.0}}) {
                    CLinha* b = t.Barra(x1, 0, z1, x2, 0, z2);
                    b->Tipo = 4;
                    b->ModuloCisalhamento = 7.9e7f;
                    S_DadosDimensionamento& d = *b->Dimensionamento;
                    d.Area = 5e-3f, d.Iy = d.Iz = 5e-5f, d.Ix = 1e-6f;
                    for (int r : {4, 5, 10, 11})
                        b->Liberacoes[r] = true;
                }
                const CListaPontos& nos = t.m.Geometria.Nos;
                ASSERT_EQ(nos.Count(), 4);
                std::fill_n(nos.No(0)->Restricoes, 3, 1);
                std::fill_n(nos.No(3)->Restricoes, 3, 1);
                t.Carga(nos.No(1), 0, 0, -30);
                t.Carga(nos.No(2), 0, 0, -20);
                // The columns shorten by P L / E A; nothing else moves.
                esperados.assign(24, 0.0);
                const double ea = static_cast<double>(2.05e8f) * static_cast<double>(5e-3f);
                esperados[6 + 2] = -30 * 4 / ea;
                esperados[12 + 2] = -20 * 4 / ea;
            } else {
                ndf = 6;
                const auto barra = [&](double x1, double y1, double z1, double x2, double y2, double z2,
                                       bool pilar) {
                    CLinha* b = t.Barra(x1, y1, z1, x2, y2, z2);
                    b->Tipo = 4;
                    b->ModuloCisalhamento = 7.9e7f;
                    S_DadosDimensionamento& d = *b->Dimensionamento;
                    d.Area = 5e-3f, d.Iy = d.Iz = 5e-5f, d.Ix = 1e-6f;
                    if (!pilar)
                        for (int r : {4, 5, 10, 11})
                            b->Liberacoes[r] = true;
                    return b;
                };
                std::vector<CLinha*> pilares;
                for (double x : {0.0, 6.0})
                    for (double y : {0.0, 4.0})
                        pilares.push_back(barra(x, y, 0, x, y, 4, true));
                // Nodes 1 to 8: base and top of each column; 9 the middle of the beam at y = 0.
                barra(0, 0, 4, 3, 0, 4, false)->Liberacoes[9] = true;
                barra(3, 0, 4, 6, 0, 4, false)->Liberacoes[3] = true;
                barra(0, 4, 4, 6, 4, 4, false);
                barra(0, 0, 4, 0, 4, 4, false);
                barra(6, 0, 4, 6, 4, 4, false);
                barra(0, 0, 0, 3, 0, 4, false)->Liberacoes[9] = true;
                barra(6, 0, 0, 3, 0, 4, false)->Liberacoes[9] = true;
                barra(3, 0, 4, 0, 4, 4, false)->Liberacoes[3] = true;
                const CListaPontos& nos = t.m.Geometria.Nos;
                ASSERT_EQ(nos.Count(), 9);
                for (CLinha* p : pilares)
                    std::fill_n(p->NoInicial->Restricoes, 6, 1);
                t.Carga(nos.No(8), 10, 5, -30);
                t.Carga(pilares[3]->NoFinal, 5, 8, -20);
                t.Carga(pilares[2]->NoFinal, 0, 0, -10);
            }
            if (c.codigo == 0 && esperados.empty() && c.modelo == Warren && c.inclinacao != 0) {
                // Each node held across the plane of its bars; the translations.
                const std::vector<double> u =
                    DeslocamentosPorticoIndependentes(t.m, {}, 0.001, DeslizesDosNos(t.m, 0.001));
                for (std::size_t i = 0; i < u.size(); ++i)
                    if (i % 6 < 3) esperados.push_back(u[i]);
            }
            if (c.codigo == 0 && esperados.empty())
                esperados = ndf == 3 ? DeslocamentosIndependentes(t.m) : DeslocamentosPorticoIndependentes(t.m);
            t.Salvar(arquivo);
        }
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, c.codigo) << r.Saida << r.Erros;
        EXPECT_TRUE(Contem(r.Saida + r.Erros, c.mensagem)) << c.mensagem << "\n" << r.Saida << r.Erros;
        ConferirMaiorDeslocamento(r, c.codigo, esperados, ndf);
    }
}

// Frame purlins whose twist nothing holds, in batch runs (m, kN; the W 200 purlins of
// TercasLivres.h under 3 kN/m down): each row its exit code and what the output names; where the
// run goes on, the summary's largest translation against an independent solution that holds
// each purlin's twist at one node.
// - The purlin over three tripods along X, along Y and turned 30 degrees in plan, and at 30
//   degrees with moments of 2 kN·m about its bending axis at its ends and nothing else: no load
//   moves its twist, so the run goes on, naming the purlin's bars and their own axis, and saying
//   the results stand.
// - At 30 degrees with a torque of 1 kN·m about its axis at its middle node besides its load:
//   the twist is loaded; the run ends naming the purlin's bars and their own axis, as the warning
//   names them (not a node and a global direction), and so does a rafter 30 degrees in plan rising
//   10 degrees with such a torque at its middle node.
// - The roof of truss-bar trusses with its purlins along Y: it goes on, naming its twists.
// - Twists that share a node (TorcoesNumNo): two level spans at 0 and 30 degrees hinged in
//   bending at the node they share; two level spans, a sloped one and a column hinged at it
//   (with a section that bends alike about both axes); a sloped rafter: each goes on naming
//   every bar of its twists once. With a torque of 1 kN·m about X at the shared node, the two
//   spans' twists are loaded and the run ends, naming their bars.
// - Two bars in a line along X on pins, each hinged in bending at both ends (three hinges in a
//   line): with 10 kN down at the middle node, the run ends naming that node and the bars it
//   moves across, as the twists name theirs (across a line every direction square to it is
//   free alike, so a global direction would say nothing); with 100 kN along the line there
//   instead, it goes on with the warning that names them alike, and the node moves by
//   P L / (2 E A).
// - Control: the hinged portal (6 m by 4 m, every bar hinged in bending at both ends, pinned
//   bases, 30 and 20 kN down at its tops) with 0.01 kN along its sway at a top: its top moves
//   along the beam, a sway of the whole, and the run ends naming the node and direction.
TEST_F(ProgramaTeste, AnaliseEmLoteJulgaATorcaoLivreDaTercaPeloTrabalhoDaCarga) {
    enum Modelo { Terca, Telhado, NumNo, PorticoRotulado, Rotulas };
    const char* const duas =
        "Aviso: estrutura instável (mecanismo): as barras 1 e 2 não têm rigidez à torção (giro "
        "em torno do eixo x local de cada uma); nenhuma carga as faz girar, e os resultados são "
        "válidos.";
    const struct {
        const char* nome;
        Modelo modelo;
        double graus;           // the purlin turned in plan
        bool momentos;          // moments at its ends instead of its load
        double torcor;          // kN·m about its axis at its middle node (about X at the shared node)
        int codigo;
        const char* mensagem;
        TorcoesNumNo caso = TorcoesNumNo::DuasBarras;
    } casos[] = {
        {"terça ao longo de X", Terca, 0, false, 0, 0, duas},
        {"terça ao longo de Y", Terca, 90, false, 0, 0, duas},
        {"terça a 30 graus", Terca, 30, false, 0, 0, duas},
        {"terça a 30 graus só com momentos nas pontas", Terca, 30, true, 0, 0, duas},
        {"terça a 30 graus com torçor", Terca, 30, false, 1, 1,
         "Estrutura instável (mecanismo): as barras 1 e 2 não têm rigidez à torção (giro em torno do eixo x "
         "local de cada uma), e há carga que as faz girar."},
        {"telhado de treliças com terças ao longo de Y", Telhado, 0, false, 0, 0,
         " não têm rigidez à torção (giro em torno do eixo x local de cada uma)"},
        {"duas barras a 0 e 30 graus num nó rotulado", NumNo, 0, false, 0, 0,
         "Aviso: estrutura instável (mecanismo): as barras 1, 2, 3 e 4 não têm rigidez à torção (giro em "
         "torno do eixo x local de cada uma); nenhuma carga as faz girar, e os resultados são válidos.",
         TorcoesNumNo::DuasBarras},
        {"duas vigas, uma inclinada e um pilar num nó rotulado", NumNo, 0, false, 0, 0,
         "Aviso: estrutura instável (mecanismo): as barras 1, 2, 3, 4, 5, 6, 7 e 8 não têm rigidez à torção",
         TorcoesNumNo::TresVigasEPilar},
        {"caibro a 10 graus", NumNo, 0, false, 0, 0, duas, TorcoesNumNo::Caibro},
        {"duas barras num nó rotulado com torçor no nó", NumNo, 0, false, 1, 1,
         "Estrutura instável (mecanismo): as barras 1, 2, 3 e 4 não têm rigidez à torção (giro em torno do "
         "eixo "
         "x local de cada uma), e há carga que as faz girar.",
         TorcoesNumNo::DuasBarras},
        {"caibro a 30 graus na planta subindo 10 graus com torçor no meio", NumNo, 0, false, 1, 1,
         "Estrutura instável (mecanismo): as barras 1 e 2 não têm rigidez à torção (giro em torno do eixo x "
         "local de cada uma), e há carga que as faz girar.",
         TorcoesNumNo::CaibroGirado},
        {"pórtico rotulado com 0,01 kN de lado", PorticoRotulado, 0, false, 0, 1,
         "Estrutura instável (mecanismo): o nó 3 não tem rigidez na direção Dx, que está carregada."},
        {"três rótulas em linha", Rotulas, 0, false, 0, 1,
         "Estrutura instável (mecanismo): o nó 2 se desloca transversalmente às barras 1 e 2, que não têm "
         "rigidez "
         "nessa direção (sem flexão), e há carga que o desloca."},
        {"três rótulas em linha com a carga ao longo", Rotulas, 0, false, 0, 0,
         "Aviso: estrutura instável (mecanismo): o nó 2 se desloca transversalmente às barras 1 e 2, que não "
         "têm "
         "rigidez nessa direção (sem flexão); nenhuma carga o desloca, e os resultados são válidos."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = raiz + "/terca.bw3";
        std::vector<double> esperados;
        {
            ModeloLote t;
            const auto portico = [&](double x1, double y1, double z1, double x2, double y2, double z2) {
                CLinha* b = t.Barra(x1, y1, z1, x2, y2, z2);
                b->Tipo = 4;
                b->ModuloCisalhamento = 7.9e7f;
                return b;
            };
            const auto terca = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
                CLinha* b = portico(x1, y1, z1, x2, y2, z2);
                S_DadosDimensionamento& d = *b->Dimensionamento;
                const bool quadrada = c.modelo == NumNo && c.caso != TorcoesNumNo::DuasBarras;
                d.Area = 34.2e-4f, d.Iy = 2611e-8f, d.Iz = quadrada ? 2611e-8f : 330e-8f, d.Ix = 7.65e-8f;
                if (!c.momentos) {
                    EXPECT_TRUE(t.m.Carregamentos.Distribuidas.AdicionarForca(-3, -3, 7, 1, 0, b));
                }
                return b;
            };
            const auto trelica = [&](float x1, float y1, float z1, float x2, float y2, float z2, double area) {
                CLinha* b = t.Barra(x1, y1, z1, x2, y2, z2);
                b->Dimensionamento->Area = static_cast<float>(area * 1e-4);
                return b;
            };
            const auto momento = [&](CPonto* no, double mx, double my) {
                auto* m = new CCConcentrada(no);
                m->M[0] = static_cast<float>(mx);
                m->M[1] = static_cast<float>(my);
                m->Estado = 0;
                t.m.Carregamentos.Concentradas.Add(m);
            };
            std::vector<GiroPreso> giros;
            if (c.modelo == Terca || c.modelo == Telhado) {
                const TercasLivres tercas = c.modelo == Terca ? MontarTercaSobreTripes(1, c.graus, terca, trelica)
                                                              : MontarTelhadoDeTrelicas(1, t.m.Geometria.Nos, terca, trelica);
                giros = tercas.Giros();
                const double* eixo = giros.front().Eixo;
                if (c.momentos) {
                    momento(tercas.Nos[0], 2 * -eixo[1], 2 * eixo[0]);
                    momento(tercas.Nos[2], -2 * -eixo[1], -2 * eixo[0]);
                }
                if (c.torcor != 0) momento(tercas.Nos[1], c.torcor * eixo[0], c.torcor * eixo[1]);
            } else if (c.modelo == NumNo) {
                const TercasLivres tercas = MontarTorcoesNumNo(1, c.caso, terca);
                giros = tercas.Giros();
                if (c.torcor != 0 && c.caso == TorcoesNumNo::CaibroGirado) {
                    // About the rafter's own axis at its middle node.
                    auto* m = new CCConcentrada(tercas.Nos[1]);
                    for (int k = 0; k < 3; ++k)
                        m->M[k] = static_cast<float>(c.torcor * giros.front().Eixo[k]);
                    m->Estado = 0;
                    t.m.Carregamentos.Concentradas.Add(m);
                } else if (c.torcor != 0) {
                    momento(tercas.Nos[2], c.torcor, 0); // the shared node
                }
            } else if (c.modelo == PorticoRotulado) {
                // Nodes 1 to 4: the left base, the tops, the right base.
                for (const auto& [x1, z1, x2, z2] : {std::array{0.0, 0.0, 0.0, 4.0}, std::array{0.0, 4.0, 6.0, 4.0},
                                                     std::array{6.0, 4.0, 6.0, 0.0}}) {
                    CLinha* b = portico(x1, 0, z1, x2, 0, z2);
                    S_DadosDimensionamento& d = *b->Dimensionamento;
                    d.Area = 5e-3f, d.Iy = d.Iz = 5e-5f, d.Ix = 1e-6f;
                    for (int r : {4, 5, 10, 11})
                        b->Liberacoes[r] = true;
                }
                const CListaPontos& nos = t.m.Geometria.Nos;
                std::fill_n(nos.No(0)->Restricoes, 3, 1);
                std::fill_n(nos.No(3)->Restricoes, 3, 1);
                t.Carga(nos.No(1), 0.01, 0, -30);
                t.Carga(nos.No(2), 0, 0, -20);
            } else {
                for (double x : {0.0, 3.0}) {
                    CLinha* b = portico(x, 0, 0, x + 3, 0, 0);
                    S_DadosDimensionamento& d = *b->Dimensionamento;
                    d.Area = 5e-3f, d.Iy = d.Iz = 5e-5f, d.Ix = 1e-6f;
                    for (int r : {4, 5, 10, 11})
                        b->Liberacoes[r] = true;
                }
                const CListaPontos& nos = t.m.Geometria.Nos;
                std::fill_n(nos.No(0)->Restricoes, 4, 1);
                std::fill_n(nos.No(2)->Restricoes, 3, 1);
                if (c.codigo == 0)
                    t.Carga(nos.No(1), 100, 0, 0);
                else
                    t.Carga(nos.No(1), 0, 0, -10);
            }
            if (c.codigo == 0) esperados = DeslocamentosPorticoIndependentes(t.m, giros);
            t.Salvar(arquivo);
        }
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, c.codigo) << r.Saida << r.Erros;
        EXPECT_TRUE(Contem(r.Saida + r.Erros, c.mensagem)) << c.mensagem << "\n" << r.Saida << r.Erros;
        ConferirMaiorDeslocamento(r, c.codigo, esperados, 6);
    }
}

// A structure held by springs alone stands as one held by restraints: the double-layer grid on
// springs of 1e4 kN/m in X, Y and Z at every top perimeter node, under 50 kN down at every top
// node and 20 kN along X and Y at a corner, runs as the same grid with one corner pinned does,
// and the springs give back the loads.
TEST_F(ProgramaTeste, AnaliseEmLoteDeGrelhaApoiadaSoEmMolas) {
    for (bool pino : {false, true}) {
        SCOPED_TRACE(pino ? "com um canto rotulado" : "só sobre molas");
        const std::string arquivo = raiz + "/molas.bw3";
        {
            ModeloLote t;
            const std::vector<CPonto*> topo = GrelhaDupla(t);
            for (int k = 0; k < 49; ++k) {
                if (PerimetroGrelha(k)) std::fill_n(topo[k]->Molas, 3, 1e4f);
                t.Carga(topo[k], 0, 0, -50);
            }
            t.Carga(topo[48], 20, 20, 0);
            if (pino) std::fill_n(topo[0]->Restricoes, 3, 1);
            t.Salvar(arquivo);
        }
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, 0) << r.Saida << r.Erros;
        EXPECT_FALSE(Contem(r.Erros, "hipostática")) << r.Erros;
        ASSERT_TRUE(Contem(r.Saida, "Análise: concluída")) << r.Saida << r.Erros;
        const std::string inicio = plat::AnsiParaUtf8("Reações da combinação 1 (C1): ");
        const std::size_t p = r.Saida.find(inicio);
        ASSERT_NE(p, std::string::npos) << r.Saida;
        double fx = 0, fy = 0, fz = 0;
        ASSERT_EQ(std::sscanf(r.Saida.c_str() + p + inicio.size(), "Fx=%lf Fy=%lf Fz=%lf", &fx, &fy, &fz), 3)
            << r.Saida;
        EXPECT_NEAR(fx, -20, 1e-2);
        EXPECT_NEAR(fy, -20, 1e-2);
        EXPECT_NEAR(fz, 49 * 50, 1e-1);
    }
}

// A combination factor that is not a number, as a project file can hold it, stops the run
// before the analysis, naming the combination and the state; the analysis would have dropped
// the state, or taken the factor for 1.
TEST_F(ProgramaTeste, AnaliseEmLoteRecusaFatorDeCombinacaoQueNaoEFinito) {
    std::string mensagem;
    {
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
        S_Combinacao* k = v.Modelo->Combinacao(1);
        ASSERT_TRUE(k && k->Ativo[1]);
        k->Psi0[1] = std::numeric_limits<float>::quiet_NaN();
        mensagem = "Valor inválido para o fator psi0 da combinação " + std::string(NomeCombinacao(*k)) +
                   ", estado " + v.Modelo->Carregamentos.NomeEstado(1) + " (deve ser finito)";
        ASSERT_TRUE(v.SalvarNativo(projeto));
    }
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    EXPECT_EQ(r.Codigo, 1) << r.Saida << r.Erros;
    EXPECT_TRUE(Contem(r.Erros, mensagem)) << mensagem << "\n" << r.Erros;
    EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
}

TEST_F(ProgramaTeste, BatchAnalysisOfTheSampleReadsBackReactionsThatBalanceTheLoads) {
    const Resultado r = Rodar({"--lote", projeto, "--macro", Macro("anal.mcr", "ANAL\r\n")});
    EXPECT_EQ(r.Codigo, 0) << r.Erros;
    ASSERT_TRUE(Contem(r.Saida, "Análise: concluída")) << r.Saida << r.Erros;

    // The sample (tools/gerar_exemplo): a portal in the xz plane, bases at x = 0 and 10 m; the
    // permanent state has -2 kN/m along gravity on both rafters (5 m by 1.5 m each), the wind
    // state 8 kN at the left eave (z = 5 m) and 1.2 kN/m in X on the left column. Both
    // combinations take both states with ψ0 = 1, and reactions carry ψ0 (not γ): the
    // reactions' resultant is minus the loads' in both.
    const double caibro = std::hypot(5.0, 1.5), peso = -2 * 2 * caibro, vento = 8 + 1.2 * 5;
    const double momentoY = -(2.5 + 7.5) * (-2 * caibro) + 5 * 8 + 2.5 * 1.2 * 5; // z·Fx - x·Fz
    for (int c : {1, 2}) {
        const std::string inicio = plat::AnsiParaUtf8("Reações da combinação " + std::to_string(c) + " (");
        const std::size_t p = r.Saida.find(inicio);
        ASSERT_NE(p, std::string::npos) << r.Saida;
        const std::string linha = r.Saida.substr(p, r.Saida.find('\n', p) - p);
        double v[6] = {};
        const char* nomes[6] = {"Fx=", "Fy=", "Fz=", "Mx=", "My=", "Mz="};
        for (int k = 0; k < 6; ++k) {
            const std::size_t q = linha.find(nomes[k]);
            ASSERT_NE(q, std::string::npos) << linha;
            v[k] = std::strtod(linha.c_str() + q + 3, nullptr);
        }
        EXPECT_NEAR(v[0] + vento, 0.0, 1e-3) << linha;
        EXPECT_NEAR(v[1], 0.0, 1e-3) << linha;
        EXPECT_NEAR(v[2] + peso, 0.0, 1e-3) << linha;
        EXPECT_NEAR(v[3], 0.0, 1e-2) << linha;
        EXPECT_NEAR(v[4] + momentoY, 0.0, 1e-2) << linha;
        EXPECT_NEAR(v[5], 0.0, 1e-2) << linha;
    }
}

// A composite beam on the sample: its construction combinations come only with the states they
// take. With the sample's own state names none is added, the analysis runs as without the beam
// and the message window names the states once; with some of the names, the combinations that
// take them are added with the table's factors (γ, ψ0 = ψ1/ψ2 = 1).
TEST_F(ProgramaTeste, VigaMistaSoCriaCombinacoesComOsEstadosQueElasUsam) {
    const std::string comViga = raiz + "/viga-mista.bw3";
    std::string copia = raiz + "/viga-mista-copia.bw3";
    const std::string aviso = "O dimensionamento das vigas mistas precisa dos estados \"AP Antes Cura\", "
                              "\"SC Antes Cura\", \"AP Depois Cura\" e \"SC Depois Cura\".";
    const struct {
        const char* caso;
        std::vector<std::string> estados; // empty: the sample's names
        std::string naoCriadas;
        // γ of the sample's two states in each added combination
        std::vector<std::pair<std::string, std::array<float, 2>>> criadas;
    } casos[] = {
        {"os estados do exemplo", {}, "\"Combinação 1 - VM\", \"Combinação 2 - VM\", \"Combinação 3 - VM\"", {}},
        {"os nomes da tabela",
         {"AP Antes Cura", "SC Depois Cura"},
         "",
         {{"Combinação 1 - VM", {1.4f, 0}}, {"Combinação 2 - VM", {1.4f, 1.5f}}, {"Combinação 3 - VM", {0, 1.0f}}}},
        {"só os estados depois da cura",
         {"AP Depois Cura", "SC Depois Cura"},
         "\"Combinação 1 - VM\"",
         {{"Combinação 2 - VM", {1.4f, 1.5f}}, {"Combinação 3 - VM", {1.0f, 1.0f}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            CGfx3D v(0, 0, -256, nullptr);
            ASSERT_EQ(v.AbrirArquivo(projeto, 1), 0);
            CListaLinhas& barras = v.Modelo->Geometria.Barras;
            CLinha* caibro = barras.Barra(1);
            caibro->Liberacoes[4] = caibro->Liberacoes[10] = true; // a beam between two hinges
            barras.DefinirSelecao(false);
            caibro->Selecionado = true;
            ASSERT_TRUE(v.Modelo->Travamentos.CriarVigaMista());
            caibro->Selecionado = false;
            for (std::size_t e = 0; e < c.estados.size(); ++e)
                v.Modelo->Carregamentos.NomesEstados[static_cast<int>(e)] = c.estados[e];
            ASSERT_TRUE(v.SalvarNativo(comViga));
        }
        const Resultado r =
            Rodar({"--lote", comViga, "--macro", Macro("anal.mcr", "ANAL\r\nsaveas\r\n" + copia + "\r\n")});
        EXPECT_EQ(r.Codigo, 0) << r.Erros;
        EXPECT_TRUE(Contem(r.Saida, "Análise: concluída")) << r.Saida << r.Erros;
        if (c.naoCriadas.empty()) {
            EXPECT_EQ(Vezes(r.Erros, aviso), 0) << r.Erros;
        } else {
            EXPECT_EQ(Vezes(r.Erros, "Combinações de viga mista não criadas: " + c.naoCriadas + ". " + aviso), 1)
                << r.Erros;
        }
        CGfx3D v(0, 0, -256, nullptr);
        ASSERT_EQ(v.AbrirArquivo(copia, 1), 0);
        CModelo& m = *v.Modelo;
        ASSERT_EQ(m.NumeroCombinacoes(), 2 + static_cast<int>(c.criadas.size()));
        for (std::size_t i = 0; i < c.criadas.size(); ++i) {
            const S_Combinacao& comb = *m.Combinacao(2 + static_cast<int>(i));
            EXPECT_EQ(NomeCombinacao(comb), c.criadas[i].first);
            for (int e = 0; e < 2; ++e) {
                const float gama = c.criadas[i].second[static_cast<std::size_t>(e)];
                EXPECT_EQ(comb.Ativo[e], gama > 0 ? 1 : 0) << c.criadas[i].first << " " << e;
                if (gama > 0) {
                    EXPECT_FLOAT_EQ(comb.Gama[e], gama);
                    EXPECT_FLOAT_EQ(comb.Psi0[e], 1.0f);
                    EXPECT_FLOAT_EQ(comb.Psi12[e], 1.0f);
                }
            }
        }
    }
}

} // namespace
