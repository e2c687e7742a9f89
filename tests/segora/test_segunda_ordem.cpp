// Second-order analysis of the generated copies: the geometric stiffness of a bar, and whole
// runs of small structures (linear solution, then the cycles) against beam-column closed forms.
#include "EstruturaTeste.h"
#include "PorticoCritico.h"
#include "tr_Cargas.h"
#include "tr_NaoLinear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

using namespace segora;
using segora_teste::EstruturaTeste;
using segora_teste::Secao;

namespace {

constexpr double Pi = 3.14159265358979323846;

class DestinoMemoria : public DestinoResultados {
public:
    std::map<std::string, std::string> Arquivos;
    std::map<std::string, int> Gravacoes;
    bool Gravar(const std::string& nome, const std::string& conteudo) override {
        Arquivos[nome] = conteudo;
        ++Gravacoes[nome];
        return true;
    }
};

// Results of one pass as its combination step left them.
struct Passo {
    FimPasso Fim = FimPasso::Aceito;
    std::vector<float> Deslocamentos, Esforcos, Reacoes;
};

// A structure with its load states given as nodal loads, solved linearly and then to second
// order for the copies of the combinations marked.
class SegundaOrdem {
public:
    explicit SegundaOrdem(int nec = 1) : e(6, nec) {}

    // A nodal load of a state (0-based node and state).
    void Carga(int no, int componente, double valor, int estado = 0) {
        cargas.push_back({no, componente, valor, estado});
    }
    // A combination of the states with γ (ψ0 = ψ1,2 = 1), and its "_NL" copy when marked.
    void Combinacao(const std::string& nome, std::vector<float> gamas, bool segundaOrdem = true) {
        Hipotese h;
        h.Nome = nome;
        for (std::size_t s = 0; s < gamas.size(); ++s) {
            h.Ativo[s] = true;
            h.Gama[s] = gamas[s];
        }
        h.SegundaOrdem = segundaOrdem;
        hipoteses.push_back(h);
    }

    bool Executar() {
        TCalculosDados& d = e.dados;
        e.Preparar();
        // The concentrated loads as the reader leaves them: one record per node and state.
        d.MaxCargasConcentradas = 1;
        for (int s = 0; s < d.nec; ++s) {
            int n = 0;
            for (const auto& c : cargas)
                if (c.estado == s) ++n;
            d.MaxCargasConcentradas = std::max(d.MaxCargasConcentradas, n);
        }
        d.NumCargasConcentradas.assign(d.nec, 0.0f);
        d.NumCargasDistribuidas.assign(d.nec, 0.0f);
        d.CargasConcentradas.assign(7 * d.MaxCargasConcentradas, std::vector<float>(d.nec, 0.0f));
        for (const auto& c : cargas) {
            // Loads of one node and state share one record.
            int j = 0;
            const int n = static_cast<int>(d.NumCargasConcentradas[c.estado]);
            while (j < n && d.CargasConcentradas[7 * j][c.estado] != c.no + 1.0f)
                ++j;
            if (j == n) d.NumCargasConcentradas[c.estado] += 1;
            d.CargasConcentradas[7 * j][c.estado] = c.no + 1.0f;
            d.CargasConcentradas[7 * j + 1 + c.componente][c.estado] = static_cast<float>(c.valor);
        }
        MontarCargasNodais(d);
        for (int s = 0; s < d.nec; ++s)
            if (!MontarEngastamentoEstado(d, s, false, 0, nullptr)) return false;
        SomarEngastamento(d);
        solucao = std::make_unique<TSolucaoLinear>(d, mensageiro(), nullptr);
        solucao->Metodo = metodo;
        if (!solucao->Executar()) return false;
        ZerarForcasNulas(d);

        const int originais = static_cast<int>(hipoteses.size());
        for (int i = 0; i < originais; ++i)
            if (hipoteses[i].SegundaOrdem) {
                Hipotese copia = hipoteses[i];
                copia.Nome += "_NL";
                copia.GeradaSegundaOrdem = true;
                hipoteses.push_back(copia);
            }
        combinacoes = std::make_unique<TCombinacoes>(d, hipoteses, destino, mensageiro(), nullptr);
        if (!combinacoes->Preparar()) return false;
        for (int i = 0; i < originais; ++i) {
            combinacoes->AplicarFatoresCombinacao(i);
            if (!combinacoes->CombinarResultados(i)) return false;
            linear.push_back({FimPasso::Aceito, d.DeslocamentosCombinacao, d.EsforcosCombinacao,
                              d.ReacoesCombinacao});
        }
        nl = std::make_unique<TAnaliseNaoLinear>(d, *solucao, *combinacoes, hipoteses, opcoes, mensageiro(), nullptr);
        nl->AoTerminarPasso = [this](int p, bool solicitacoes, FimPasso fim) {
            (solicitacoes ? forcas : deslocamentos)[p] = {fim, e.dados.DeslocamentosCombinacao,
                                                           e.dados.EsforcosCombinacao, e.dados.ReacoesCombinacao};
            pelaBanda.push_back(solucao->ResolvidoPelaBanda());
            fatoracoes.push_back(solucao->FatoracoesEsparsas());
        };
        return nl->Executar();
    }

    // Displacement of a node in a pass's results (global axes).
    static double Desl(const Passo& p, int no, int c) { return p.Deslocamentos[no * 6 + c]; }
    static double Esf(const Passo& p, int barra, int linha) { return p.Esforcos[barra * 12 + linha]; }

    TCalculosDados::Mensageiro mensageiro() {
        return [this](const std::string& t, std::int32_t c) { e.mensagens.push_back({t, c}); };
    }

    struct CargaNodal {
        int no, componente;
        double valor;
        int estado;
    };
    EstruturaTeste e;
    std::vector<CargaNodal> cargas;
    std::vector<Hipotese> hipoteses;
    OpcoesNaoLinear opcoes;
    MetodoSolucao metodo = MetodoSolucao::Banda;
    DestinoMemoria destino;
    std::unique_ptr<TSolucaoLinear> solucao;
    std::unique_ptr<TCombinacoes> combinacoes;
    std::unique_ptr<TAnaliseNaoLinear> nl;
    std::vector<Passo> linear;
    std::map<int, Passo> forcas, deslocamentos;
    // Per pass, as its last cycle left the solution: solved by the band, and the sparse factor's
    // factorizations in that cycle.
    std::vector<bool> pelaBanda;
    std::vector<int> fatoracoes;
};

// A vertical column of n bars from the origin up to z = L; its nodes 0..n bottom to top.
void Coluna(EstruturaTeste& e, double L, int n, Secao s, double x = 0) {
    for (int i = 0; i <= n; ++i)
        e.No(x, 0, L * i / n);
    const int primeiro = e.dados.nn - n - 1;
    for (int i = 0; i < n; ++i)
        e.Barra(primeiro + i, primeiro + i + 1, s);
}

// Tip deflection of a cantilever under tip shear H and tip moment M (same sense as H·L at the
// base), compressed by P.
double FlechaBalanco(double H, double M, double P, double EI, double L) {
    const double k = std::sqrt(P / EI), kl = k * L;
    return H * (std::tan(kl) - kl) / (P * k) + M * (1 / std::cos(kl) - 1) / P;
}

const Secao Perfil{50, 20000, 100, 1000, 1000, 8000, 0};

} // namespace

// ---------------------------------------------------------------- geometric stiffness

TEST(MatrizGeometrica, TermosDaForcaAxialPorTipoDeBarra) {
    DadosBarra b;
    b.A = 10, b.Iy = 200, b.Iz = 50, b.Ix = 8, b.L = 100;
    double f[12] = {};
    const double P = 30; // tension: the start is pulled back, the end forward
    f[0] = -P, f[6] = P;
    struct Caso {
        int tipo;
        double axial, transversalZ, transversalY, giroY;
    } casos[] = {
        // Frame: P/L on the axial terms, 1.2 P/L plus the I/A term across, 2PL/15 plus 4PI/(AL) turning.
        {4, P / 100, 1.2 * P / 100 + 12 * P * 200 / (10 * 1e6), 1.2 * P / 100 + 12 * P * 50 / (10 * 1e6),
         4 * P * 200 / (10 * 100) + 2 * P * 100 / 15.0},
        // Axial-only bars: the string stiffness P/L across, nothing else.
        {3, 0, P / 100, P / 100, 0},
        {9, 0, P / 100, P / 100, 0},
        // A grid bar has no area in the analysis: nothing.
        {2, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        b.Tipo = c.tipo;
        MatrizBarra g;
        MatrizGeometrica(b, f, g);
        EXPECT_NEAR(g[0][0], c.axial, 1e-12) << c.tipo;
        EXPECT_NEAR(g[2][2], c.transversalZ, 1e-12) << c.tipo;
        EXPECT_NEAR(g[1][1], c.transversalY, 1e-12) << c.tipo;
        EXPECT_NEAR(g[8][2], -c.transversalZ, 1e-12) << c.tipo;
        EXPECT_NEAR(g[4][4], c.giroY, 1e-9) << c.tipo;
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
                ASSERT_DOUBLE_EQ(g[i][j], g[j][i]) << c.tipo << " " << i << "," << j;
    }
}

TEST(MatrizGeometrica, RotacaoRigidaSoTrabalhaComAsForcasDasExtremidades) {
    // A bar in equilibrium turned rigidly by θ (translations θ × r, rotations θ at both ends):
    // its second-order work is that of its end forces over the second-order part of the motion,
    // uᵀ·Kg·u = -Σ F·(θ × (θ × r)), and none of its end moments, which a joint takes as
    // semi-tangential (work M·θ). Every end-moment term takes part: a wrong sign, or a joint
    // term missing, leaves a moment in the balance.
    DadosBarra b;
    b.A = 10, b.Iy = 200, b.Iz = 50, b.Ix = 8, b.L = 100, b.Tipo = 4;
    struct Caso {
        const char* nome;
        double F[3], M[3]; // on the bar at its start; the end follows by equilibrium
    } casos[] = {
        {"axial", {40, 0, 0}, {0, 0, 0}},        {"flexão em y", {0, 3, 0}, {0, 0, -120}},
        {"flexão em z", {0, 0, -2}, {0, 90, 0}}, {"torção", {0, 0, 0}, {75, 0, 0}},
        {"tudo", {-25, 1.5, 4}, {-30, 60, 200}},
    };
    const double giros[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -0.5, 0.8}};
    const auto vetorial = [](const double a[3], const double c[3], double r[3]) {
        r[0] = a[1] * c[2] - a[2] * c[1];
        r[1] = a[2] * c[0] - a[0] * c[2];
        r[2] = a[0] * c[1] - a[1] * c[0];
    };
    for (const auto& c : casos) {
        double f[12];
        const double r[2][3] = {{0, 0, 0}, {b.L, 0, 0}};
        for (int k = 0; k < 3; ++k) {
            f[k] = c.F[k];
            f[3 + k] = c.M[k];
            f[6 + k] = -c.F[k];
        }
        // M2 = -M1 - r × F2
        double rf[3];
        vetorial(r[1], f + 6, rf);
        for (int k = 0; k < 3; ++k)
            f[9 + k] = -c.M[k] - rf[k];
        MatrizBarra g;
        MatrizGeometrica(b, f, g);
        for (const auto& th : giros) {
            double u[12];
            for (int no = 0; no < 2; ++no) {
                vetorial(th, r[no], u + 6 * no);
                for (int k = 0; k < 3; ++k)
                    u[6 * no + 3 + k] = th[k];
            }
            double trabalho = 0, esperado = 0, escala = 0;
            for (int i = 0; i < 12; ++i)
                for (int j = 0; j < 12; ++j) {
                    trabalho += u[i] * g[i][j] * u[j];
                    escala += std::fabs(u[i] * g[i][j] * u[j]);
                }
            for (int no = 0; no < 2; ++no) {
                double tr[3], ttr[3];
                vetorial(th, r[no], tr);
                vetorial(th, tr, ttr);
                for (int k = 0; k < 3; ++k)
                    esperado -= f[6 * no + k] * ttr[k];
            }
            EXPECT_NEAR(trabalho, esperado, 1e-9 * escala)
                << c.nome << " giro " << th[0] << "," << th[1] << "," << th[2];
        }
    }
}

// ---------------------------------------------------------------- closed forms

TEST(SegundaOrdem, PilarBirrotuladoIgualAVigaColuna) {
    // Pinned column, compressed to P = Pe/2, a small lateral load Q at mid-height: the exact
    // beam-column deflection, and close to 1/(1 - P/Pe) times the linear one.
    const double L = 400, EI = 20000.0 * 1000, Pe = Pi * Pi * EI / (L * L), P = 0.5 * Pe, Q = 1;
    SegundaOrdem s;
    Coluna(s.e, L, 8, Perfil);
    s.e.Apoio(0, {1, 1, 1, 0, 0, 1});
    s.e.Apoio(8, {1, 1, 0, 0, 0, 0});
    s.Carga(8, 2, -P);
    s.Carga(4, 0, Q);
    s.Combinacao("C1", {1});
    ASSERT_TRUE(s.Executar());
    ASSERT_EQ(s.forcas.count(1), 1u);
    const Passo& p = s.forcas[1];
    EXPECT_EQ(p.Fim, FimPasso::Convergiu);
    const double u = std::sqrt(P / EI) * L / 2;
    const double exato = Q * L * L * L / (48 * EI) * 3 * (std::tan(u) - u) / (u * u * u);
    EXPECT_NEAR(SegundaOrdem::Desl(p, 4, 0), exato, 5e-3 * exato);
    const double lin = SegundaOrdem::Desl(s.linear[0], 4, 0);
    EXPECT_NEAR(lin, Q * L * L * L / (48 * EI), 1e-3 * lin);
    EXPECT_NEAR(SegundaOrdem::Desl(p, 4, 0) / lin, 1 / (1 - P / Pe), 0.03 * 2);
    // The reactions still balance the loads, and the base takes no moment.
    EXPECT_NEAR(p.Reacoes[0] + p.Reacoes[8 * 6], -Q, 1e-3);
    EXPECT_TRUE(s.e.TemMensagem("Solução convergiu no ciclo ", MSG_NORMAL));
    EXPECT_TRUE(s.nl->TodosValidos);
}

TEST(SegundaOrdem, BalancoAbaixoEAcimaDaCargaCritica) {
    // Cantilever with a tip load at 0.95 and 1.05 of its critical load: below it converges to
    // the exact deflection; above it every negative pivot counts, also the two equal modes of
    // a square section.
    const double L = 300;
    struct Caso {
        double fracao;
        Secao secao;
        bool estavel;
    } casos[] = {
        {0.95, Perfil, true},
        {1.05, Perfil, false},
        {0.95, Secao{50, 20000, 100, 1000, 4000, 8000, 0}, true},
        {1.05, Secao{50, 20000, 100, 1000, 4000, 8000, 0}, false},
    };
    for (const auto& c : casos) {
        const double EI = c.secao.E * std::min(c.secao.Iy, c.secao.Iz);
        const double P = c.fracao * Pi * Pi * EI / (4 * L * L), H = 1e-4 * P;
        SegundaOrdem s;
        Coluna(s.e, L, 6, c.secao);
        s.e.Engaste(0);
        s.Carga(6, 2, -P);
        s.Carga(6, 0, H);
        s.Carga(6, 1, H);
        s.Combinacao("C1", {1});
        ASSERT_TRUE(s.Executar()) << c.fracao;
        const Passo& p = s.forcas[1];
        if (c.estavel) {
            EXPECT_EQ(p.Fim, FimPasso::Convergiu) << c.fracao;
            // Each direction bends about its own axis; the weaker one is amplified most.
            const double emX = FlechaBalanco(H, 0, P, c.secao.E * c.secao.Iy, L);
            const double emY = FlechaBalanco(H, 0, P, c.secao.E * c.secao.Iz, L);
            const double x = SegundaOrdem::Desl(p, 6, 0), y = SegundaOrdem::Desl(p, 6, 1);
            EXPECT_NEAR(std::max(std::fabs(x), std::fabs(y)), std::max(emX, emY), 0.02 * std::max(emX, emY));
            EXPECT_NEAR(std::min(std::fabs(x), std::fabs(y)), std::min(emX, emY), 0.02 * std::min(emX, emY));
            EXPECT_TRUE(s.nl->TodosValidos);
        } else {
            EXPECT_EQ(p.Fim, FimPasso::Instavel) << c.secao.Iz;
            EXPECT_TRUE(s.e.TemMensagem("Instabilidade numérica detectada!", MSG_ERRO));
            EXPECT_FALSE(s.nl->TodosValidos);
            // Discarded: nothing of the unstable pass is handed on.
            for (float v : p.Deslocamentos)
                ASSERT_EQ(v, 0.0f);
            // The copy still gets its diagram files, of zeros.
            for (const char* ext : {".dmomY2", ".dcory2", ".dnor2", ".ddefo2"}) {
                const std::string& f = s.destino.Arquivos[ext];
                ASSERT_GT(f.size(), 4u) << ext;
                std::vector<float> v((f.size() - 4) / 4);
                std::memcpy(v.data(), f.data() + 4, v.size() * 4);
                for (float x : v)
                    ASSERT_EQ(x, 0.0f) << ext;
            }
        }
    }
    {
        // A square column past its load has two negative pivots.
        const double EI = Perfil.E * Perfil.Iy, P = 1.05 * Pi * Pi * EI / (4 * L * L);
        SegundaOrdem s;
        Coluna(s.e, L, 6, Perfil);
        s.e.Engaste(0);
        s.Carga(6, 2, -P);
        s.Carga(6, 0, 1e-4 * P);
        s.Combinacao("C1", {1});
        ASSERT_TRUE(s.Executar());
        EXPECT_EQ(s.forcas[1].Fim, FimPasso::Instavel);
        EXPECT_EQ(s.solucao->PivosNegativos(), 2);
    }
}

TEST(SegundaOrdem, AmplificacaoDoDeslocamentoLateralDoPortico) {
    // Fixed-base portal whose beam is stiff: each column sways in its plane as fixed-guided, so the exact
    // sway under H is H/2 · (2 tan(kh/2) - kh) / (P k) for the compression P of each column.
    const double h = 300, vao = 500, EI = 20000.0 * 1000;
    const double Pcr = Pi * Pi * EI / (h * h); // fixed-guided column
    const double P = 0.4 * Pcr, H = 10;
    SegundaOrdem s;
    const int a = s.e.No(0, 0, 0), b = s.e.No(0, 0, h), c = s.e.No(vao, 0, h), d = s.e.No(vao, 0, 0);
    s.e.Barra(a, b, Perfil);
    s.e.Barra(b, c, Secao{5000, 20000, 1e6, 1e7, 1e7, 8000, 0});
    s.e.Barra(d, c, Perfil);
    s.e.Engaste(a);
    s.e.Engaste(d);
    // Held out of its plane, where the columns would be cantilevers (a quarter of the load).
    s.e.Apoio(b, {0, 1});
    s.e.Apoio(c, {0, 1});
    s.Carga(b, 2, -P);
    s.Carga(c, 2, -P);
    s.Carga(b, 0, H);
    s.Combinacao("C1", {1});
    ASSERT_TRUE(s.Executar());
    const Passo& p = s.forcas[1];
    ASSERT_EQ(p.Fim, FimPasso::Convergiu);
    const double k = std::sqrt(P / EI);
    const double exato = H / 2 * (2 * std::tan(k * h / 2) - k * h) / (P * k);
    const double lin = SegundaOrdem::Desl(s.linear[0], b, 0);
    EXPECT_NEAR(lin, H / 2 * h * h * h / (12 * EI), 0.01 * lin);
    EXPECT_NEAR(SegundaOrdem::Desl(p, b, 0), exato, 0.01 * exato);
    EXPECT_GT(SegundaOrdem::Desl(p, b, 0) / lin, 1.5);
}

TEST(SegundaOrdem, PilarPenduradoNoBalanco) {
    // A leaning column (hinged frame bar, or a truss bar) carries P and leans on a cantilever
    // through a link: its P/h sways the cantilever, Δ = H·f / (1 - P·f/h) with f = h³/3EI.
    const double h = 300, EI = 20000.0 * 1000, f = h * h * h / (3 * EI);
    const double P = 0.5 * h / f, H = 5;
    for (int tipo : {4, 3}) {
        SegundaOrdem s;
        const int base = s.e.No(0, 0, 0), topo = s.e.No(0, 0, h);
        const int baseP = s.e.No(400, 0, 0), topoP = s.e.No(400, 0, h);
        s.e.Barra(base, topo, Perfil);
        const int rotulas = 0x30 | 0xC00; // both bending rotations at both ends
        s.e.Barra(baseP, topoP, Perfil, tipo, tipo == 4 ? rotulas : 0);
        s.e.Barra(topo, topoP, Secao{500, 20000, 0, 0, 0, 8000, 0}, 3);
        s.e.Engaste(base);
        s.e.Apoio(baseP, {1, 1, 1, 1, 1, 1});
        s.e.Apoio(topoP, {0, 1, 0, 1, 1, 1});
        s.Carga(topoP, 2, -P);
        s.Carga(topo, 0, H);
        s.Combinacao("C1", {1});
        ASSERT_TRUE(s.Executar()) << tipo;
        const Passo& p = s.forcas[1];
        ASSERT_EQ(p.Fim, FimPasso::Convergiu) << tipo;
        const double exato = H * f / (1 - P * f / h);
        EXPECT_NEAR(SegundaOrdem::Desl(p, topo, 0), exato, 0.01 * exato) << tipo;
        EXPECT_NEAR(SegundaOrdem::Desl(s.linear[0], topo, 0), H * f, 0.01 * H * f) << tipo;
    }
}

TEST(SegundaOrdem, EsforcoQueMudaDeSinalFicaComOSinalConvergido) {
    // Cantilever with a tip shear H and a tip moment of -0.9·H·h: the linear base moment is
    // 0.1·H·h; compressed to half its critical load the sway turns it over.
    const double h = 300, EI = 20000.0 * 1000, P = 0.5 * Pi * Pi * EI / (4 * h * h), H = 2, M = -0.9 * H * h;
    SegundaOrdem s;
    Coluna(s.e, h, 6, Perfil);
    s.e.Engaste(0);
    s.Carga(6, 2, -P);
    s.Carga(6, 0, H);
    s.Carga(6, 4, M);
    s.Combinacao("C1", {1});
    ASSERT_TRUE(s.Executar());
    const Passo& p = s.forcas[1];
    ASSERT_EQ(p.Fim, FimPasso::Convergiu);
    const double base2 = H * h + M + P * FlechaBalanco(H, M, P, EI, h);
    const double base1 = H * h + M;
    ASSERT_LT(base2 / base1, 0);
    // The base end moment about local y or z, whichever carries it, in the bar's own signs.
    int linha = std::fabs(SegundaOrdem::Esf(s.linear[0], 0, 4)) > std::fabs(SegundaOrdem::Esf(s.linear[0], 0, 5)) ? 4 : 5;
    const double lin = SegundaOrdem::Esf(s.linear[0], 0, linha), nl = SegundaOrdem::Esf(p, 0, linha);
    EXPECT_NEAR(nl / lin, base2 / base1, 0.02 * std::fabs(base2 / base1));
    // The axial force keeps its sign (compression) and its value.
    EXPECT_NEAR(SegundaOrdem::Esf(p, 0, 0), P, 1e-3 * P);
}

TEST(SegundaOrdem, SoACopiaMudaEComOsEstadosDaCombinacaoLinear) {
    // Two combinations, only the second marked. A state left out of the linear combination
    // (γ = 0) stays out of the second-order load vector too: with no axial force, the copy's
    // results are the linear ones.
    SegundaOrdem s(2);
    Coluna(s.e, 300, 3, Perfil);
    s.e.Engaste(0);
    s.Carga(3, 0, 5, 0);
    s.Carga(3, 0, 1000, 1);
    s.Combinacao("C1", {1, 1}, false);
    s.Combinacao("C2", {1, 0}, true);
    ASSERT_TRUE(s.Executar());
    ASSERT_EQ(s.hipoteses.size(), 3u);
    const Passo& p = s.forcas[2];
    EXPECT_NEAR(SegundaOrdem::Desl(p, 3, 0), SegundaOrdem::Desl(s.linear[1], 3, 0),
                1e-4 * std::fabs(SegundaOrdem::Desl(s.linear[1], 3, 0)));
    EXPECT_EQ(s.deslocamentos[2].Fim, p.Fim);
    // The linear combinations' files were written once, by the linear step; the copy gets its
    // end forces and reactions from its forces pass only.
    for (const char* n : {".vsol1", ".vReac1", ".vsol2", ".vReac2", ".vsol3", ".vReac3"})
        EXPECT_EQ(s.destino.Gravacoes[n], 1) << n;
    EXPECT_EQ(s.destino.Gravacoes.count(".rDeslHip3"), 0u);
    EXPECT_TRUE(s.e.TemMensagem(">>Calculando Combinação: C2_NL(Solicitações)", MSG_NEGRITO));
    EXPECT_TRUE(s.e.TemMensagem(">>Calculando Combinação: C2_NL(Deslocamentos)", MSG_NEGRITO));
    EXPECT_FALSE(s.e.TemMensagem("C1_NL", MSG_NEGRITO));
    EXPECT_EQ(s.e.dados.nec, 2) << "the states' count comes back";
}

TEST(SegundaOrdem, LimiteDeCiclosSemConvergenciaNaoESucesso) {
    // Too tight a tolerance for two cycles: said, discarded, no success; one cycle asked for is
    // the linear solution of the pass, accepted without a word on convergence.
    for (int ciclos : {2, 1}) {
        const double L = 300, EI = 20000.0 * 1000, P = 0.6 * Pi * Pi * EI / (4 * L * L);
        SegundaOrdem s;
        Coluna(s.e, L, 4, Perfil);
        s.e.Engaste(0);
        s.Carga(4, 2, -P);
        s.Carga(4, 0, 1);
        s.Combinacao("C1", {1});
        s.opcoes.MaxCiclos = ciclos;
        s.opcoes.Tolerancia = 1e-12;
        ASSERT_TRUE(s.Executar());
        const Passo& p = s.forcas[1];
        if (ciclos == 2) {
            EXPECT_EQ(p.Fim, FimPasso::NaoConvergiu);
            EXPECT_TRUE(s.e.TemMensagem("Solução não convergiu!", MSG_ERRO));
            EXPECT_FALSE(s.nl->TodosValidos);
            EXPECT_EQ(p.Deslocamentos[4 * 6], 0.0f);
        } else {
            EXPECT_EQ(p.Fim, FimPasso::Aceito);
            EXPECT_FALSE(s.e.TemMensagem("convergiu", MSG_ERRO));
            EXPECT_TRUE(s.nl->TodosValidos);
            EXPECT_NEAR(p.Deslocamentos[4 * 6], s.linear[0].Deslocamentos[4 * 6], 1e-6);
        }
    }
}

TEST(SegundaOrdem, CaboComprimidoAmolecidoNoPrimeiroCiclo) {
    // A flexible mast held at its top by two cables: pushed sideways, one cable is stretched
    // and the other pushed. In the linear solution both carry; in each pass the pushed one is
    // softened after the first cycle, which is run again, and the stretched one takes the load.
    const double h = 400, a = 300, H = 10;
    SegundaOrdem s;
    const int base = s.e.No(0, 0, 0), topo = s.e.No(0, 0, h), esq = s.e.No(-a, 0, 0), dir = s.e.No(a, 0, 0);
    s.e.Barra(base, topo, Secao{20, 20000, 5, 10, 10, 8000, 0});
    const Secao cabo{2, 20000, 0, 0, 0, 8000, 0};
    const int tracionado = s.e.Barra(topo, esq, cabo, 9);
    const int comprimido = s.e.Barra(topo, dir, cabo, 9);
    s.e.Engaste(base);
    s.e.Engaste(esq);
    s.e.Engaste(dir);
    s.Carga(topo, 0, H);
    s.Combinacao("C1", {1});
    s.e.dados.TemCabo = true;
    ASSERT_TRUE(s.Executar());
    const Passo& p = s.forcas[1];
    ASSERT_EQ(p.Fim, FimPasso::Convergiu);
    const double linT = SegundaOrdem::Esf(s.linear[0], tracionado, 6), linC = SegundaOrdem::Esf(s.linear[0], comprimido, 6);
    ASSERT_GT(linT, 0);
    ASSERT_LT(linC, 0);
    EXPECT_NEAR(SegundaOrdem::Esf(p, comprimido, 6), 0.0, 1e-3 * linT);
    // Alone it holds all of H (its horizontal share a/L of its force), the mast almost nothing.
    const double L = std::hypot(a, h);
    EXPECT_NEAR(SegundaOrdem::Esf(p, tracionado, 6) * a / L, H, 0.05 * H);
    EXPECT_GT(SegundaOrdem::Desl(p, topo, 0), 1.8 * SegundaOrdem::Desl(s.linear[0], topo, 0));
    // The displacements pass (same factors here) ends the same way.
    EXPECT_EQ(s.deslocamentos[1].Fim, FimPasso::Convergiu);
    EXPECT_NEAR(SegundaOrdem::Esf(s.deslocamentos[1], tracionado, 6), SegundaOrdem::Esf(p, tracionado, 6),
                1e-3 * linT);
}

TEST(SegundaOrdem, FlambagemNaCargaDeEuler) {
    // A cantilever (Pe = π²EI/4L²), a pinned column (Pe = π²EI/L²) and a portal on fixed bases
    // swaying in its plane (CargaCriticaPortico, G = 1 and G = 4), in several bars a member: 1 %
    // below the critical load the passes converge, 1 % above they are unstable, by the band and
    // by the sparse factor alike. The sparse factor tells it itself, in the cycle that buckles:
    // the band never answers.
    const double L = 300, EI = Perfil.E * Perfil.Iy;
    struct Caso {
        const char* nome;
        int barras;
        double pe, G;
    } casos[] = {{"balanço", 6, Pi * Pi * EI / (4 * L * L), 0},
                 {"birrotulado", 8, Pi * Pi * EI / (L * L), 0},
                 {"pórtico G = 1", 6, CargaCriticaPortico(1, EI, L), 1},
                 {"pórtico G = 4", 6, CargaCriticaPortico(4, EI, L), 4}};
    for (const auto& c : casos)
        for (const bool esparsa : {false, true})
            for (double fracao : {0.99, 1.01}) {
                SegundaOrdem s;
                s.metodo = esparsa ? MetodoSolucao::Esparsa : MetodoSolucao::Banda;
                SCOPED_TRACE(testing::Message() << c.nome << " " << fracao << (esparsa ? " esparsa" : " banda"));
                const double P = fracao * c.pe;
                if (c.G > 0) {
                    // Columns at x = 0 and x = 2L, the beam between their heads one bar of
                    // Ib = 2·Ic/G (its stiffness in double curvature is exact in one bar). Held
                    // out of its plane (y, and turns about x and z) at every node.
                    Coluna(s.e, L, c.barras, Perfil);
                    Coluna(s.e, L, c.barras, Perfil, 2 * L);
                    Secao viga = Perfil;
                    viga.Iy = viga.Iz = static_cast<float>(Perfil.Iy * 2 / c.G);
                    s.e.Barra(c.barras, 2 * c.barras + 1, viga);
                    for (int no = 0; no < s.e.dados.nn; ++no)
                        s.e.Apoio(no, no == 0 || no == c.barras + 1 ? std::vector<float>(6, 1.0f)
                                                                    : std::vector<float>{0, 1, 0, 1, 0, 1});
                    s.Carga(c.barras, 2, -P);
                    s.Carga(2 * c.barras + 1, 2, -P);
                    s.Carga(c.barras, 0, 1e-3);
                } else {
                    Coluna(s.e, L, c.barras, Perfil);
                    if (c.barras == 6) {
                        s.e.Engaste(0);
                    } else {
                        s.e.Apoio(0, {1, 1, 1, 0, 0, 1});
                        s.e.Apoio(c.barras, {1, 1, 0, 0, 0, 0});
                    }
                    s.Carga(c.barras, 2, -P);
                    s.Carga(c.barras / 2, 0, 1e-3);
                }
                s.Combinacao("C1", {1});
                s.opcoes.MaxCiclos = 20;
                ASSERT_TRUE(s.Executar());
                const FimPasso esperado = fracao < 1 ? FimPasso::Convergiu : FimPasso::Instavel;
                EXPECT_EQ(s.forcas[1].Fim, esperado);
                EXPECT_EQ(s.deslocamentos[1].Fim, esperado);
                EXPECT_EQ(s.e.TemMensagem("Instabilidade numérica detectada!", MSG_ERRO), fracao > 1);
                ASSERT_EQ(s.pelaBanda.size(), 2u);
                if (esparsa)
                    for (std::size_t p = 0; p < 2; ++p) {
                        EXPECT_FALSE(s.pelaBanda[p]) << p;
                        EXPECT_GE(s.fatoracoes[p], 1) << p;
                    }
            }
}

TEST(SegundaOrdem, VigaSobMomentoUniformeFlambaNoMomentoCritico) {
    // A simply supported beam of an open section (W 310 x 52.0 in cm, kN: J = 31.8 cm4) bent
    // about its strong axis by equal and opposite end moments, with fork supports. It has no
    // axial force; its elastic critical moment of lateral-torsional buckling is
    // Mcr = π/L·√(E·Iz·G·J), which six bars find 1.2 % high. Below it the second order is the
    // linear solution, M·L²/(8·E·Iy) at midspan; above it the beam buckles sideways, whichever
    // way it is bent.
    const Secao w310{67, 20000, 31.8f, 11909, 1026, 7700, 0};
    const double L = 600, n = 6;
    const double mcr = Pi / L * std::sqrt(double(w310.E) * w310.Iz * w310.G * w310.Ix);
    for (double sinal : {1.0, -1.0})
        for (double fracao : {0.3, 0.9, 1.05}) {
            SCOPED_TRACE(testing::Message() << fracao << " Mcr, sinal " << sinal);
            const double M = sinal * fracao * mcr;
            SegundaOrdem s;
            for (int i = 0; i <= n; ++i)
                s.e.No(L * i / n, 0, 0);
            for (int i = 0; i < n; ++i)
                s.e.Barra(i, i + 1, w310);
            s.e.Apoio(0, {1, 1, 1, 1, 0, 0});
            s.e.Apoio(n, {0, 1, 1, 1, 0, 0});
            s.Carga(0, 4, -M);
            s.Carga(n, 4, M);
            s.Combinacao("C1", {1});
            ASSERT_TRUE(s.Executar());
            const Passo& p = s.forcas[1];
            if (fracao > 1) {
                EXPECT_EQ(p.Fim, FimPasso::Instavel);
                EXPECT_FALSE(s.nl->TodosValidos);
                continue;
            }
            EXPECT_EQ(p.Fim, FimPasso::Convergiu);
            EXPECT_TRUE(s.nl->TodosValidos);
            const double flecha = M * L * L / (8 * double(w310.E) * w310.Iy);
            EXPECT_NEAR(std::fabs(SegundaOrdem::Desl(p, n / 2, 2)), std::fabs(flecha),
                        0.01 * std::fabs(flecha));
        }
}

TEST(SegundaOrdem, PorticoEmAnguloRetoFlambaForaDoPlano) {
    // Two legs of 240 mm at a right angle, a strip of 30 x 0.6 mm bent in its own plane
    // (E = 71240 N/mm², ν = 0.3), clamped at one end; at the free end a force in the plane,
    // square to the free leg. The free leg is bent, the clamped one bent by a constant moment
    // and pulled or pushed, and the moment reaches it through the corner as twist. The frame
    // buckles out of its plane at 1.088 N with the clamped leg in tension and at 0.68 N with
    // it in compression (published values); 10 bars a leg find each within 1.5 %, and so does
    // the sparse solution.
    const double b = 30, t = 0.6, E = 71240, G = E / 2.6;
    // Global y is up: the frame lies flat, each leg's local y out of its plane.
    const Secao tira{float(b * t),
                     float(E),
                     float(b * t * t * t / 3),
                     float(t * b * b * b / 12),
                     float(b * t * t * t / 12),
                     float(G),
                     0};
    const double L = 240;
    const int n = 10;
    struct Caso {
        const char* nome;
        double sentido, critica;
    } casos[] = {{"tração", 1, 1.088}, {"compressão", -1, 0.68}};
    for (const auto& c : casos)
        for (MetodoSolucao metodo : {MetodoSolucao::Banda, MetodoSolucao::Esparsa})
            for (double fracao : {0.985, 1.015}) {
                SCOPED_TRACE(testing::Message() << c.nome << " " << fracao
                                                << (metodo == MetodoSolucao::Banda ? " banda" : " esparsa"));
                SegundaOrdem s;
                s.metodo = metodo;
                for (int i = 0; i <= n; ++i)
                    s.e.No(L * i / n, 0, 0);
                for (int i = 1; i <= n; ++i)
                    s.e.No(L, 0, L * i / n);
                for (int i = 0; i < 2 * n; ++i)
                    s.e.Barra(i, i + 1, tira);
                s.e.Engaste(0);
                // Along the clamped leg: pulls it when positive.
                s.Carga(2 * n, 0, c.sentido * fracao * c.critica);
                s.Combinacao("C1", {1});
                s.opcoes.MaxCiclos = 20;
                ASSERT_TRUE(s.Executar());
                EXPECT_NEAR(SegundaOrdem::Esf(s.linear[0], 0, 6), c.sentido * fracao * c.critica, 1e-6);
                EXPECT_EQ(s.forcas[1].Fim, fracao < 1 ? FimPasso::Convergiu : FimPasso::Instavel);
            }
}

TEST(SegundaOrdem, PilarFlambaPorTorcaoNaCargaDaSecao) {
    // A W 310 x 52.0 column of 5 m held sideways at every node and against twist at both ends:
    // it can only twist, at P = G·J·A/(Iy + Iz) (the polar moment about its shear centre, the
    // centroid), 1,268 kN. 1 % below it the pass converges, 1 % above it is unstable.
    const Secao w310{67, 20000, 31.8f, 11909, 1026, 7700, 0};
    const double pcr = double(w310.G) * w310.Ix * w310.A / (double(w310.Iy) + w310.Iz);
    for (double fracao : {0.99, 1.01}) {
        SCOPED_TRACE(fracao);
        SegundaOrdem s;
        Coluna(s.e, 500, 8, w310);
        s.e.Apoio(0, {1, 1, 1, 0, 0, 1});
        for (int i = 1; i < 8; ++i)
            s.e.Apoio(i, {1, 1});
        s.e.Apoio(8, {1, 1, 0, 0, 0, 1});
        s.Carga(8, 2, -fracao * pcr);
        s.Combinacao("C1", {1});
        s.opcoes.MaxCiclos = 20;
        ASSERT_TRUE(s.Executar());
        EXPECT_EQ(s.forcas[1].Fim, fracao < 1 ? FimPasso::Convergiu : FimPasso::Instavel);
    }
}

TEST(SegundaOrdem, CumeeiraQueGiraComATorcaoDasTesouras) {
    // Two rafters from eave to ridge and down to the other eave (rise 150 on 500), eaves held
    // in translation and in rotation about x and y, a rotational spring kz about the vertical
    // (a column's torsion), the ridge free. Out of plane the rafters are rigid in bending, so
    // the ridge can swing sideways only while the eaves turn by ±θ about the vertical and each
    // rafter twists by θ/sin α, which the compression N also works on through the polar moment
    // Ip = Iy + Iz of the section: by energy,
    //     2·kz·θ² + 2·(G·J/L)·(θ/sin α)² = 2·N·L·(θ·cos α)² + 2·N·(Ip/A)·(θ/sin α)²/L,
    // so N_cr = (kz + G·J/(L·sin²α)) / (L·cos²α + Ip/(A·L·sin²α)). A vertical load V at the
    // ridge compresses each rafter by V/(2·sin α) (the rafters, far stiffer axially than in
    // bending in the plane, carry it as a truss). 1 % below V_cr the pass converges, 1 % above it is
    // unstable: the geometric stiffness must keep this mode of open sections, however small the axial forces.
    const Secao tesoura{1e4f, 20000, 31.8f, 100, 1e6f, 7700, 0};
    const double L = std::hypot(500.0, 150.0), sen = 150 / L, cos = 500 / L, kz = 500;
    const double gj = double(tesoura.G) * tesoura.Ix;
    const double ipa = (double(tesoura.Iy) + tesoura.Iz) / tesoura.A;
    const double ncr = (kz + gj / (L * sen * sen)) / (L * cos * cos + ipa / (L * sen * sen)),
                 vcr = 2 * ncr * sen;
    for (double fracao : {0.99, 1.01}) {
        SegundaOrdem s;
        const int a = s.e.No(0, 0, 0), c = s.e.No(500, 0, 150), b = s.e.No(1000, 0, 0);
        s.e.Barra(a, c, tesoura);
        s.e.Barra(c, b, tesoura);
        for (int no : {a, b}) {
            s.e.Apoio(no, {1, 1, 1, 1, 1, 0});
            s.e.Mola(no, {1, 1, 1, 1, 1, static_cast<float>(kz)});
        }
        s.Carga(c, 2, -fracao * vcr);
        s.Combinacao("C1", {1});
        s.opcoes.MaxCiclos = 20;
        ASSERT_TRUE(s.Executar()) << fracao;
        // The rafters' compression of the linear solution: the truss value.
        EXPECT_NEAR(SegundaOrdem::Esf(s.linear[0], 0, 0), fracao * ncr, 1e-3 * ncr) << fracao;
        EXPECT_EQ(s.forcas[1].Fim, fracao < 1 ? FimPasso::Convergiu : FimPasso::Instavel) << fracao;
    }
}

TEST(SegundaOrdem, DiagramaDeMomentoComNVezesODeslocamento) {
    // The copy's moment diagram against the beam-column's exact moment at every station, and
    // closed on each bar's end moments:
    // - pinned column, compressed to 0.9 Pe, Q at mid-height: M(x) = Q sin(kx) / (2k cos(kL/2))
    //   up to mid-height;
    // - cantilever, compressed to half its critical load, H at its top: M(x) = H sin(k(L - x)) /
    //   (k cos(kL)).
    const double L = 400, EI = Perfil.E * Perfil.Iy, Q = 1;
    struct Caso {
        const char* nome;
        int barras;
        double P;
    } casos[] = {{"birrotulado", 4, 0.9 * Pi * Pi * EI / (L * L)},
                 {"balanço", 3, 0.5 * Pi * Pi * EI / (4 * L * L)}};
    const int estacoes = 15;
    for (const auto& c : casos) {
        const bool pinado = c.barras == 4;
        SegundaOrdem s;
        Coluna(s.e, L, c.barras, Perfil);
        if (pinado) {
            s.e.Apoio(0, {1, 1, 1, 0, 0, 1});
            s.e.Apoio(c.barras, {1, 1, 0, 0, 0, 0});
            s.Carga(c.barras / 2, 0, Q);
        } else {
            s.e.Engaste(0);
            s.Carga(c.barras, 0, Q);
        }
        s.Carga(c.barras, 2, -c.P);
        s.Combinacao("C1", {1});
        s.opcoes.MaxCiclos = 30;
        s.opcoes.Tolerancia = 1e-5;
        ASSERT_TRUE(s.Executar()) << c.nome;
        ASSERT_EQ(s.forcas[1].Fim, FimPasso::Convergiu) << c.nome;
        const double k = std::sqrt(c.P / EI);
        const auto exato = [&](double x) {
            return pinado ? Q * std::sin(k * x) / (2 * k * std::cos(k * L / 2))
                          : Q * std::sin(k * (L - x)) / (k * std::cos(k * L));
        };
        const double maximo = pinado ? exato(L / 2) : exato(0);
        const auto valores = [&](const char* ext) {
            const std::string& f = s.destino.Arquivos[ext];
            std::vector<float> v(f.size() / 4);
            std::memcpy(v.data(), f.data(), f.size());
            return v;
        };
        // Q bends the column about one of its local axes: the diagram that carries it.
        std::vector<float> momento = valores(".dmomY2");
        int linha = 10;
        if (std::fabs(momento[1]) + std::fabs(momento[estacoes]) < 1e-6 * maximo) {
            momento = valores(".dmomZ2");
            linha = 11;
        }
        const std::vector<float> vsol = valores(".vsol2");
        const int ate = pinado ? c.barras / 2 : c.barras;
        for (int b = 0; b < ate; ++b) {
            const double lb = L / c.barras;
            for (int j = 0; j < estacoes; ++j) {
                const double x = b * lb + lb * j / (estacoes - 1);
                EXPECT_NEAR(std::fabs(momento[1 + b * estacoes + j]), exato(x), 0.01 * maximo)
                    << c.nome << " barra " << b << " estação " << j;
            }
            // The last station is the end moment negated.
            EXPECT_NEAR(momento[1 + b * estacoes + estacoes - 1], -vsol[1 + b * 12 + linha], 1e-4 * maximo)
                << c.nome << " barra " << b;
        }
    }
}

TEST(SegundaOrdem, DiagramasDeMomentoFechamComABarraTorcida) {
    // A fork-supported beam-column of a W 310 x 52.0 (cm, kN), 6 m: P = 0.3·Py (fy = 34.5 kN/cm²)
    // and a uniform strong-axis moment M, with a small lateral force at midspan, all scaled to
    // 0.9 of the critical factor λ of the closed form without warping,
    //     (λM)² = (Ip/A)·(Pz - λP)·(Pt - λP),  Pz = π²·E·I_weak/L²,  Pt = G·J·A/Ip.
    // Near it the beam bends sideways and twists; a twisted bar's moments couple (the strong
    // moment turns into the weak plane by half the twist at each end), and both diagrams must
    // close on the end forces bar by bar, the weak one at 0 at the forks. Rows with the strong
    // axis in either local axis check both couplings' signs; 1.05 λ is unstable where the bars
    // are fine enough to find it. A bar whose end is free to twist twists there as its
    // condensation left it, not as the node (the node's twist would miss by 1.2 %, its other
    // end's by 0.34 %). End forces are not rounded to zero here: with one such bar the weak shear
    // (about 0.009 kN) falls below the analysis's null force, and the diagrams integrated from
    // the rounded shear would miss by 1.6e-4 of the largest moment.
    const double L = 600, fy = 34.5, A = 67, J = 31.8, Iforte = 11909, Ifraca = 1026, E = 20000, G = 7700;
    const double P = 0.3 * A * fy, M = 10000;
    const double ip2 = (Iforte + Ifraca) / A, pz = Pi * Pi * E * Ifraca / (L * L), pt = G * J / ip2;
    // The smaller root of (ip²P² - M²)λ² - ip²P(Pz + Pt)λ + ip²·Pz·Pt = 0.
    const double a = ip2 * P * P - M * M, b = -ip2 * P * (pz + pt), c = ip2 * pz * pt;
    const double lambda = 2 * c / (-b + std::sqrt(b * b - 4 * a * c));
    struct Caso {
        const char* nome;
        bool forteEmY; // the strong axis in the section's y
        int barras;
        bool instavelAcima;
        int torcaoLivre; // the bar whose end is free to twist, or -1
        double tolerancia;
    } casos[] = {{"forte em y, 6 barras", true, 6, true, -1, 1e-4},
                 {"forte em z, 6 barras", false, 6, true, -1, 1e-4},
                 {"forte em z, 2 barras", false, 2, false, -1, 1e-4},
                 {"forte em y, barra 2 livre à torção no fim", true, 6, false, 1, 1e-4}};
    const int estacoes = 15;
    for (const auto& caso : casos)
        for (double fracao : {0.9, 1.05}) {
            if (fracao > 1 && !caso.instavelAcima) continue;
            SCOPED_TRACE(testing::Message() << caso.nome << ", " << fracao << " do fator crítico");
            const Secao w310{float(A),
                             float(E),
                             float(J),
                             float(caso.forteEmY ? Iforte : Ifraca),
                             float(caso.forteEmY ? Ifraca : Iforte),
                             float(G),
                             0};
            const int n = caso.barras;
            SegundaOrdem s;
            s.e.dados.Limites.ForcaNula = 1e-9f;
            for (int i = 0; i <= n; ++i)
                s.e.No(L * i / n, 0, 0);
            for (int i = 0; i < n; ++i)
                s.e.Barra(i, i + 1, w310, 4, i == caso.torcaoLivre ? 1 << 9 : 0);
            s.e.Apoio(0, {1, 1, 1, 1, 0, 0});
            s.e.Apoio(n, {0, 1, 1, 1, 0, 0});
            // The bar's local y is global y here, its local z global z: the strong moment is
            // about the global axis of the strong local one, the lateral force along the other.
            const int momento = caso.forteEmY ? 4 : 5, lateral = caso.forteEmY ? 1 : 2;
            const double f = fracao * lambda;
            s.Carga(0, momento, -f * M);
            s.Carga(n, momento, f * M);
            s.Carga(n, 0, -f * P);
            s.Carga(n / 2, lateral, 0.5);
            s.Combinacao("C1", {1});
            ASSERT_TRUE(s.Executar());
            const Passo& p = s.forcas[1];
            if (fracao > 1) {
                EXPECT_EQ(p.Fim, FimPasso::Instavel);
                continue;
            }
            ASSERT_EQ(p.Fim, FimPasso::Convergiu);
            const auto valores = [&](const char* ext) {
                const std::string& arquivo = s.destino.Arquivos[ext];
                std::vector<float> v(arquivo.size() / 4);
                std::memcpy(v.data(), arquivo.data(), arquivo.size());
                return v;
            };
            const std::vector<float> my = valores(".dmomY2"), mz = valores(".dmomZ2"), vsol = valores(".vsol2");
            ASSERT_EQ(my.size(), std::size_t(1 + n * estacoes));
            ASSERT_EQ(mz.size(), my.size());
            double maior = 0, torcao = 0;
            for (std::size_t k = 1; k < my.size(); ++k)
                maior = std::max({maior, std::fabs(double(my[k])), std::fabs(double(mz[k]))});
            for (int no = 0; no <= n; ++no)
                torcao = std::max(torcao, std::fabs(SegundaOrdem::Desl(p, no, 3)));
            // The beam does twist: the coupling left out would open the diagrams far beyond the
            // tolerance below.
            EXPECT_GT(M * torcao / 2, 0.01 * maior);
            for (int barra = 0; barra < n; ++barra) {
                SCOPED_TRACE(testing::Message() << "barra " << barra);
                const auto esforco = [&](int linha) { return double(vsol[1 + barra * 12 + linha]); };
                const int inicio = 1 + barra * estacoes, fim = inicio + estacoes - 1;
                EXPECT_NEAR(my[inicio], esforco(4), caso.tolerancia * maior);
                EXPECT_NEAR(mz[inicio], esforco(5), caso.tolerancia * maior);
                EXPECT_NEAR(my[fim], -esforco(10), caso.tolerancia * maior);
                EXPECT_NEAR(mz[fim], -esforco(11), caso.tolerancia * maior);
            }
            // At the forks the weak axis carries no moment.
            const std::vector<float>& fraca = caso.forteEmY ? mz : my;
            EXPECT_NEAR(fraca[1], 0, caso.tolerancia * maior);
            EXPECT_NEAR(fraca[n * estacoes], 0, caso.tolerancia * maior);
        }
}
