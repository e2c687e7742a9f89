// Deflection check: the bars' sags from the deformed shape, whole members, the ratio the
// drawing colours bars by and the warning about bars that are not checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

#include "CadeiaAnalise.h"
#include "GrelhaDupla.h"
#include "TrelicasGeradas.h"

namespace {

class Flechas : public CadeiaAnalise {
protected:
    // A bar of `comprimento` cm from (x, 0, 0), tilted `graus` from horizontal in the xz plane.
    CLinha* Inclinada(float x, float comprimento, double graus, int tipo = 4) {
        const double a = graus * std::numbers::pi / 180.0;
        const int i = HarnessComandos::Barra(x, 0, 0, x + comprimento * std::cos(a), 0, comprimento * std::sin(a), tipo);
        return Geo().Barras.Barra(i);
    }
    // The deformed shape of combination 0: per bar its points' (0, 0, dz), in cm.
    void Deformada(const std::vector<std::vector<float>>& dz) {
        std::vector<float> v{static_cast<float>(3 * dz.front().size())};
        for (const auto& barra : dz)
            for (float z : barra)
                v.insert(v.end(), {0, 0, z});
        std::ofstream f(WorkSpace() + "Analise" + ArquivosAnalise::ExtDiagramas[0] + "1", std::ios::binary);
        f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
    }
    CGeometria& Geo() { return v->Modelo->Geometria; }

    static constexpr float kN = 101.9716f; // kgf
    using Ponto = std::array<float, 3>;
    // A W 200 x 26.6 (A = 34.2 cm², I = 2611 cm⁴ about both axes, E = 20500 kN/cm²): a frame bar,
    // or a truss bar with `tipo` 3.
    CLinha* W200(const Ponto& p, const Ponto& q, int tipo = 4) {
        CLinha* b = Geo().Barras.Barra(HarnessComandos::Barra(p[0], p[1], p[2], q[0], q[1], q[2], tipo));
        b->ModuloElasticidade = 20500 * kN;
        b->ModuloCisalhamento = G;
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = 34.2f, d.Iy = d.Iz = 2611, d.Ix = Ix;
        return b;
    }
    // The point `s` cm along the direction `graus` from X in plan, `c` cm to its left, at `z`.
    static Ponto NoPlano(int graus, float s, float c, float z) {
        const double a = graus * std::numbers::pi / 180.0;
        const float co = graus == 90 ? 0.0f : static_cast<float>(std::cos(a)),
                    se = graus == 0 ? 0.0f : static_cast<float>(std::sin(a));
        return {s * co - c * se, s * se + c * co, z};
    }
    enum class Alma { Pratt, Howe, Warren, Cruzada };
    struct Trelica {
        std::vector<CLinha*> banzos;
        std::vector<CPonto*> topo, base; // nodes from the start
    };
    // A truss of W 200 bars, 12 m span and 1.5 m deep, in `paineis` panels, a vertical at every
    // node; a Pratt's diagonals fall to midspan, a Howe's rise to it, a Warren's alternate (the
    // first rising, so that they meet at the bottom at midspan), a crossed web's both cross each
    // panel, joined where they cross; its web of truss bars when
    // asked. It stands in the vertical plane `graus` from X in plan, `c` cm to the left of the
    // origin; both ends of its bottom chord pinned (and held about the truss's axis, or about
    // both horizontal axes off X and Y). `atravessado`: the top chord's ends held across (in X
    // and Y off X and Y).
    Trelica MontarTrelica(Alma alma, int paineis, int graus, float c, bool almaDeTrelica = false,
                          bool atravessado = true) {
        const auto ponto = [&](float s, float z) { return NoPlano(graus, s, c, z); };
        const float passo = 1200.0f / static_cast<float>(paineis), h = 150;
        const int tipo = almaDeTrelica ? 3 : 4;
        Trelica t;
        for (int p = 0; p < paineis; ++p) {
            const float a = passo * static_cast<float>(p), b = a + passo;
            t.banzos.push_back(W200(ponto(a, 0), ponto(b, 0)));
            t.base.push_back(t.banzos.back()->NoInicial);
            t.banzos.push_back(W200(ponto(a, h), ponto(b, h)));
            t.topo.push_back(t.banzos.back()->NoInicial);
            W200(ponto(a, 0), ponto(a, h), tipo);
            if (alma == Alma::Cruzada) {
                const Ponto meio = ponto((a + b) / 2, h / 2);
                for (const auto& [de, para] : {std::pair{ponto(a, 0), ponto(b, h)}, std::pair{ponto(a, h), ponto(b, 0)}}) {
                    W200(de, meio, tipo);
                    W200(meio, para, tipo);
                }
                continue;
            }
            const bool primeiraMetade = 2 * p < paineis;
            const bool desce = alma == Alma::Pratt ? primeiraMetade : alma == Alma::Howe ? !primeiraMetade : p % 2 == 1;
            if (desce)
                W200(ponto(a, h), ponto(b, 0), tipo);
            else
                W200(ponto(a, 0), ponto(b, h), tipo);
        }
        W200(ponto(1200, 0), ponto(1200, h), tipo);
        t.base.push_back(t.banzos[t.banzos.size() - 2]->NoFinal);
        t.topo.push_back(t.banzos.back()->NoFinal);
        const std::array<int, 6> pino{1, 1, 1, graus != 90, graus != 0, 0};
        Vincular(t.base.front(), pino);
        Vincular(t.base.back(), pino);
        if (atravessado)
            for (CPonto* n : {t.topo.front(), t.topo.back()}) {
                n->Restricoes[0] = graus != 0;
                n->Restricoes[1] = graus != 90;
            }
        return t;
    }
    // Bars checked against one deflection: the largest of their axis from the chord between
    // the displaced nodes a and b by the independent frame solution, over `vao` (cm).
    struct Grupo {
        std::string nome;
        std::vector<CLinha*> barras;
        const CPonto *a, *b;
        double vao;
    };
    // The model built by `montar` analysed in one combination and checked: every bar of each
    // group within 1 % of the group's deflection, and of its ratio to `vao` / 250.
    void VerificarGrupos(const std::function<std::vector<Grupo>()>& montar) {
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        const std::vector<Grupo> grupos = montar();
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Analisar();
        v->CalcularFlechas(0);
        const std::vector<double> u = DeslocamentosPorticoIndependentes(*v->Modelo);
        for (const Grupo& g : grupos) {
            const double flecha = 10.0 * FlechaEntre(*v->Modelo, u, g.barras, g.a, g.b); // mm
            const double razao = flecha / (10.0 * g.vao / v->Modelo->Opcoes.FlechaMaxima);
            ASSERT_GT(flecha, 0.01) << g.nome;
            std::string fora;
            for (const CLinha* b : g.barras)
                if (const double r = v->RazaoFlecha(*b);
                    !(std::fabs(b->Flecha - flecha) <= 0.01 * flecha && std::fabs(r - razao) <= 0.01 * razao))
                    fora += "\n  bar " + std::to_string(Geo().Barras.IndexOf(b) + 1) + ": " +
                            std::to_string(b->Flecha) + " mm, ratio " + std::to_string(r);
            EXPECT_TRUE(fora.empty()) << g.nome << ": " << flecha << " mm over " << g.vao << " cm, ratio " << razao
                                      << fora;
        }
    }
    // A row of the generated table built, analysed and checked: every bar of each of its
    // members within 1 % of the sag of the member's span of largest ratio and of that ratio, from
    // the independent frame solution. Answers what is off, a line a bar; empty when all is right.
    std::string VerificarLayout(const TrelicasGeradas::Layout& l) {
        using TrelicasGeradas::Ponto;
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        TrelicasGeradas::Gerador gerador(
            {[this](const Ponto& p, const Ponto& q, int tipo) { return W200(p, q, tipo); },
             [](CPonto* no, std::array<int, 6> c) { Vincular(no, c); },
             [this](CPonto* no, int componente, float valor) { Concentrada(no, componente, valor, 0); },
             [this](CLinha* b, float q) { Distribuida(b, q); }});
        const std::vector<TrelicasGeradas::Grupo> grupos = gerador.Montar(l);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Analisar();
        if (!v->Modelo->Analisado) return "\n  not analysed";
        v->CalcularFlechas(0);
        const std::vector<double> u = DeslocamentosPorticoIndependentes(*v->Modelo);
        const double limite = v->Modelo->Opcoes.FlechaMaxima;
        // A truss whose top chord slopes is read from its level chord: its sloped chords' own
        // bending between nodes, 1 to 2 % of the sag, is left out.
        const double tolerancia = l.forma == TrelicasGeradas::Forma::Plana ? 0.01 : 0.03;
        std::string fora;
        for (const TrelicasGeradas::Grupo& g : grupos) {
            double flecha = 0, vao = 0, razao = -1;
            for (const TrelicasGeradas::Trecho& t : g.trechos) {
                const double f = 10.0 * FlechaEntre(*v->Modelo, u, t.membro, t.a, t.b); // mm
                const double s = t.vao > 0 ? t.vao : std::hypot(t.b->X - t.a->X, t.b->Y - t.a->Y);
                if (const double r = f / (10.0 * s / limite); r > razao) flecha = f, vao = s, razao = r;
            }
            std::string barras;
            for (const CLinha* b : g.barras)
                if (const double r = v->RazaoFlecha(*b);
                    !(std::fabs(b->Flecha - flecha) <= tolerancia * flecha && std::fabs(r - razao) <= tolerancia * razao))
                    barras += "\n    bar " + std::to_string(Geo().Barras.IndexOf(b) + 1) + ": " +
                              std::to_string(b->Flecha) + " mm over " + std::to_string(b->VaoFlecha) +
                              " cm, ratio " + std::to_string(r) + " (" + std::to_string(r / razao) +
                              " of it)";
            if (!barras.empty() || g.barras.empty() || !(flecha > 0.001))
                fora += "\n  " + g.nome + ": " + std::to_string(flecha) + " mm over " + std::to_string(vao) +
                        " cm, ratio " + std::to_string(razao) + (g.barras.empty() ? ", no bar checked" : "") +
                        barras;
        }
        return fora;
    }
    // The rows of the families, each right.
    void VerificarFamilias(const std::function<bool(const TrelicasGeradas::Layout&)>& escolhida) {
        int linhas = 0;
        for (const TrelicasGeradas::Layout& l : TrelicasGeradas::Tabela()) {
            if (!escolhida(l)) continue;
            ++linhas;
            const std::string fora = VerificarLayout(l);
            EXPECT_TRUE(fora.empty()) << l.Descricao() << fora;
        }
        EXPECT_GT(linhas, 0);
    }
    const plat::UiRoteiro::TextoMostrado* UltimoMostrado() const {
        static plat::UiRoteiro::TextoMostrado t;
        const auto m = ui.Mostrados();
        if (m.empty()) return nullptr;
        t = m.back();
        return &t;
    }
};

// Each bar's sag is measured from its ends, so settling supports are no sag, up or down; a
// combined member is one beam whose sag is measured from its free ends.
TEST_F(Flechas, FlechaDeCadaBarraEDosMembros) {
    CLinha* recalque = Inclinada(0, 600, 0);
    CLinha* levantada = Inclinada(1000, 600, 0);
    CLinha* quase = Inclinada(2000, 600, 2.9);
    CLinha* inclinada = Inclinada(3000, 600, 3.1);
    CLinha* pilar = Inclinada(4000, 300, 90);
    CLinha* trelica = Inclinada(5000, 600, 0, 3);
    CLinha* m1 = Inclinada(6000, 300, 0);
    CLinha* m2 = Inclinada(6300, 300, 0);
    ASSERT_EQ(m1->NoFinal, m2->NoInicial);
    m1->IdCombinada = m2->IdCombinada = 4;
    Geo().Barras.Combinadas = {4};
    Deformada({{-1.0f, -2.5f, -1.0f},
               {1.0f, 2.5f, 1.0f},
               {0, -0.3f, 0},
               {0, -0.3f, 0},
               {0, 0, 0},
               {0, -5.0f, 0},
               {0, -1.2f, -0.4f},
               {-0.4f, -0.8f, 0}});
    v->CalcularFlechas(0);
    const struct {
        const char* nome;
        CLinha* barra;
        float flecha; // mm
    } casos[] = {
        {"ends settle 10 mm, middle 25 mm", recalque, 15},
        {"the same upwards", levantada, 15},
        {"tilted 2.9 degrees", quase, 3},
        {"tilted 3.1 degrees", inclinada, -1},
        {"column", pilar, -1},
        {"truss bar", trelica, -1},
        {"combined member, first bar", m1, 12},
        {"combined member, second bar", m2, 12},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(c.barra->Flecha, c.flecha, 1e-3) << c.nome;
    EXPECT_TRUE(v->Modelo->DiagramaAtual.Vazio());
}

// Unequal end displacements: every point is measured from the chord between the ends, at its
// place along the chord; for a member the chord runs between its ends, whichever way its bars
// run. A bar that only tilts has no deflection; a cantilever member is measured from its root.
TEST_F(Flechas, FlechaMedidaDaCordaEntreAsPontas) {
    CLinha* inclinada = Inclinada(0, 600, 0);
    CLinha* desigual = Inclinada(1000, 600, 0);
    CLinha* c1 = Inclinada(2000, 300, 0);
    const int c2 = HarnessComandos::Barra(2600, 0, 0, 2300, 0, 0, 4); // runs backwards
    CLinha* m1 = Inclinada(3000, 300, 0);
    CLinha* m2 = Inclinada(3300, 300, 0);
    CLinha* b1 = Inclinada(4000, 300, 0);
    CLinha* b2 = Inclinada(4300, 300, 0);
    ASSERT_EQ(c1->NoFinal, Geo().Barras.Barra(c2)->NoFinal);
    c1->IdCombinada = Geo().Barras.Barra(c2)->IdCombinada = 5;
    b1->IdCombinada = b2->IdCombinada = 6;
    Geo().Barras.Combinadas = {5, 6};
    std::fill_n(b1->NoInicial->Restricoes, 6, 1); // a cantilever clamped at its start
    v->Modelo->Travamentos.AdicionarVigaMista(2, false);
    m1->IdVigaMista = m2->IdVigaMista = 2;
    // cm: the ends of each member at 0 and -2; a straight line between them is no sag.
    Deformada({{0, -1.0f, -2.0f},
               {0, -1.5f, -2.0f},
               {0, -1.5f, -1.0f},
               {-2.0f, -1.5f, -1.0f},
               {0, -1.5f, -1.0f},
               {-1.0f, -1.5f, -2.0f},
               {-0.5f, -0.9f, -1.5f},
               {-1.5f, -2.5f, -3.5f}});
    v->CalcularFlechas(0);
    const struct {
        const char* nome;
        const CLinha* barra;
        float flecha; // mm
    } casos[] = {
        {"a 20 mm settlement tilts the bar", inclinada, 0},
        {"ends at 0 and 20 mm, middle 15 mm: 5 mm from the chord", desigual, 5},
        {"combined member: 15 mm at the quarter where the chord is at 5", c1, 10},
        {"combined member, bar run backwards", Geo().Barras.Barra(c2), 10},
        {"composite beam", m1, 10},
        {"composite beam, second bar", m2, 10},
        {"cantilever member: tip 35 mm, root settled 5 mm", b1, 30},
        {"cantilever member, tip bar", b2, 30},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(c.barra->Flecha, c.flecha, 1e-3) << c.nome;
    // Its span is twice its length.
    EXPECT_DOUBLE_EQ(b1->VaoFlecha, 1200);
    EXPECT_DOUBLE_EQ(b2->VaoFlecha, 1200);
}

// The ratio to span / limit, the span being that of the check (or the composite beam's);
// no deflection is no use of the allowance.
TEST_F(Flechas, RazaoDaFlecha) {
    CLinha* b = Inclinada(0, 600, 0);
    v->Modelo->Travamentos.AdicionarVigaMista(3, false).Dados->Vao = 6.0f;
    const struct {
        const char* nome;
        float flecha;
        double z, y;
        int vigaMista;
        float razao;
    } casos[] = {
        {"600 and 300 cm, 12 mm", 12, 600, 300, -1, 0.5f},
        {"no deflection", 0, 600, 300, -1, 0.0f},
        {"not checked", -1, 600, 300, -1, -1.0f},
        {"no Y length", 12, 600, 0.000001, -1, -1.0f},
        {"composite beam of 6 m", 12, 0, 0, 3, 0.5f},
        {"unknown composite beam", 12, 600, 300, 9, -1.0f},
    };
    for (const auto& c : casos) {
        b->Flecha = c.flecha;
        b->CompDestravado2 = c.z;
        b->CompDestravado3 = c.y;
        b->VaoFlecha = c.z;
        b->IdVigaMista = c.vigaMista;
        EXPECT_NEAR(v->RazaoFlecha(*b), c.razao, 1e-6) << c.nome;
    }
}

// Through the real analysis: every bar is measured from the span it belongs to (the run of
// bars between the points that hold it vertically), not from its own ends, and its allowed
// deflection is that span's / 250 (NBR 8800 Annex C; a cantilever's span is twice its length).
// Each row against its closed form, EI = E·Iy of the fixture.
TEST_F(Flechas, FlechaDoVaoPelaAnaliseReal) {
    const float L = 600, q = -5, P = -500;
    const double EI = static_cast<double>(E) * Iy;
    // Two-span beam: each span is a propped cantilever by symmetry, its largest sag
    // q·x·(L³ − 3L·x² + 2x³)/(48EI) at x = L(1 + √33)/16 from the end support.
    const double x = L * (1 + std::sqrt(33.0)) / 16;
    const struct {
        const char* nome;
        std::vector<float> nos;  // x of the nodes along the beam, cm
        std::vector<int> apoios; // node positions held vertically (the first pinned)
        bool balanco;            // the first node clamped, a tip load at the last
        double flecha;           // cm
        double vao;              // cm, for the allowed deflection
    } casos[] = {
        {"simply supported 6 m beam split at midspan", {0, L / 2, L}, {0, 2}, false,
         5.0 * std::fabs(q) * std::pow(L, 4) / (384.0 * EI), L},
        {"one-bar cantilever of 3 m with a tip load", {0, L / 2}, {0}, true,
         std::fabs(P) * std::pow(L / 2, 3) / (3.0 * EI), L},
        {"two spans of 6 m, two bars each", {0, L / 2, L, 1.5f * L, 2 * L}, {0, 2, 4}, false,
         std::fabs(q) * x * (std::pow(L, 3) - 3 * L * x * x + 2 * std::pow(x, 3)) / (48.0 * EI), L},
    };
    CModelo& m = *v->Modelo;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        m.Carregamentos.Limpar();
        m.Combinacoes.Limpar();
        Geo().Limpar();
        std::vector<CLinha*> barras;
        for (std::size_t i = 0; i + 1 < c.nos.size(); ++i)
            barras.push_back(Barra(c.nos[i], 0, 0, c.nos[i + 1], 0, 0));
        const auto no = [&](int i) { return i == 0 ? barras.front()->NoInicial : barras[i - 1]->NoFinal; };
        for (int a : c.apoios)
            Vincular(no(a), c.balanco ? std::array{1, 1, 1, 1, 1, 1}
                            : a == 0  ? std::array{1, 1, 1, 1, 0, 0}
                                      : std::array{0, 1, 1, 0, 0, 0});
        if (c.balanco)
            Concentrada(barras.back()->NoFinal, 2, P, 0);
        else
            for (CLinha* b : barras)
                Distribuida(b, q);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Analisar();
        v->CalcularFlechas(0);
        const double flecha = 10.0 * c.flecha; // mm
        const double razao = flecha / (10.0 * c.vao / m.Opcoes.FlechaMaxima);
        for (const CLinha* b : barras) {
            EXPECT_NEAR(b->Flecha, flecha, 0.01 * flecha) << Geo().Barras.IndexOf(b);
            EXPECT_NEAR(v->RazaoFlecha(*b), razao, 0.01 * razao) << Geo().Barras.IndexOf(b);
        }
    }
}

// Through the real analysis: a span ends where the beam is held (a support or a spring in z,
// the user's bracing mark) or where the rest of the structure pushes it against its load (a
// column, a girder, a bracket, a truss it hangs from), never at a bar that stands on it, hangs
// from it or rests on it, nor where an equal beam crosses it; an end that nothing holds is
// free; the chords of a truss span between the truss's supports, whatever hangs from it. Each row against its closed form or an
// independent solution over the true span (L/250, NBR 8800 Annex C), with automatic bracing
// on and off, which must not matter. EI = E·Iy of the fixture; deflections in cm, downward
// positive.
TEST_F(Flechas, VaoSegueOQueSustentaAViga) {
    const double L = 600, q = 5, P = 500, EI = static_cast<double>(E) * Iy;
    // The largest |v(x)| for x in [0, l], v a closed form: the maximum is sought by sampling.
    const auto maior = [](const std::function<double(double)>& v, double l) {
        double m = 0;
        for (int i = 0; i <= 6000; ++i)
            m = std::max(m, std::fabs(v(l * i / 6000.0)));
        return m;
    };
    // Two spans L over a middle support of stiffness k (1/k = flexibility, 0 rigid), q on both.
    // On the 2L simple beam the middle settles 5q(2L)⁴/384EI − R(2L)³/48EI = R/k, so
    // R = (5qL⁴/24EI) / (1/k + L³/6EI); with l = 2L,
    // w(x) = qx(l³ − 2lx² + x³)/24EI − Rx(3l² − 4x²)/48EI, and each span is measured from the
    // chord between its ends: v(x) = w(x) − (x/L)·w(L).
    const auto doisVaos = [&](double flexibilidade) {
        const double R = (5 * q * std::pow(L, 4) / (24 * EI)) / (flexibilidade + std::pow(L, 3) / (6 * EI));
        const double l = 2 * L;
        const auto w = [=](double x) {
            return q * x * (l * l * l - 2 * l * x * x + x * x * x) / (24 * EI) -
                   R * x * (3 * l * l - 4 * x * x) / (48 * EI);
        };
        return maior([&](double x) { return w(x) - x / L * w(L); }, L);
    };
    const double kMola = 300;                    // kgf/cm, the middle settles about half of 5qL⁴/24EI
    const double kPilar = double(E) * A / 300.0; // a 3 m column's axial stiffness EA/h
    // Spans of 400 and 700 cm over three rigid supports: the middle moment by the three-moment
    // equation M = q(L1³ + L2³)/8(L1 + L2); in each span, from its outer end,
    // v(x) = qx(L³ − 2Lx² + x³)/24EI − Mx(L² − x²)/6EIL. The member takes its largest ratio.
    const double L1 = 400, L2 = 700, M = q * (std::pow(L1, 3) + std::pow(L2, 3)) / (8 * (L1 + L2));
    const auto vao = [&](double l) {
        return maior(
            [&](double x) {
                return q * x * (l * l * l - 2 * l * x * x + x * x * x) / (24 * EI) -
                       M * x * (l * l - x * x) / (6 * EI * l);
            },
            l);
    };
    const double f1 = vao(L1), f2 = vao(L2);
    const bool longo = f2 / L2 > f1 / L1;
    ASSERT_TRUE(longo); // the long span governs: its deflection and its span for every bar

    using Montagem = std::function<std::vector<CLinha*>()>;
    const std::array<int, 6> pino{1, 1, 1, 1, 0, 0}, rolete{0, 1, 1, 0, 0, 0}, engaste{1, 1, 1, 1, 1, 1};
    // A beam along X through the given x, the first node pinned and the last on a roller
    // unless told otherwise; q on every bar when asked.
    const auto viga = [&](std::vector<float> xs, bool carregada, bool apoiarFim = true) {
        std::vector<CLinha*> barras;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i)
            barras.push_back(Barra(xs[i], 0, 0, xs[i + 1], 0, 0));
        Vincular(barras.front()->NoInicial, pino);
        if (apoiarFim) Vincular(barras.back()->NoFinal, rolete);
        if (carregada)
            for (CLinha* b : barras)
                Distribuida(b, -q);
        return barras;
    };
    const float l = static_cast<float>(L);
    // Section of a bar: area and inertia in both planes (cm², cm⁴).
    const auto secao = [](CLinha* b, float area, float inercia) {
        b->Dimensionamento->Area = area;
        b->Dimensionamento->Iy = b->Dimensionamento->Iz = inercia;
    };
    // Bending released at a bar's start (0) or end (1): a pin.
    const auto rotula = [](CLinha* b, int lado) { b->Liberacoes[6 * lado + 4] = b->Liberacoes[6 * lado + 5] = true; };
    // A W 310 x 32.7 (strong axis vertical).
    const float areaW310 = 42.1f, inerciaW310 = 6570;
    // Three 8 m girders at y = 0, 6 and 12 m on 4 m columns clamped at their feet, with
    // `inercia`; a secondary beam from y = 0 to 12 m at x = 4 m in four bars, pinned to every
    // girder, under q. Each of its 6 m spans is a simple beam whose ends settle with the girder.
    const auto secundaria = [&](float inercia) {
        for (float y : {0.0f, 600.0f, 1200.0f}) {
            for (float x : {0.0f, 800.0f})
                Vincular(Barra(x, y, -400, x, y, 0)->NoInicial, engaste);
            secao(Barra(0, y, 0, 400, y, 0), areaW310, inercia);
            secao(Barra(400, y, 0, 800, y, 0), areaW310, inercia);
        }
        std::vector<CLinha*> b;
        for (float y = 0; y < 1200; y += 300) {
            b.push_back(Barra(400, y, 0, 400, y + 300, 0));
            secao(b.back(), A, Iy);
            Distribuida(b.back(), -q);
        }
        rotula(b[0], 0), rotula(b[1], 1), rotula(b[2], 0), rotula(b[3], 1);
        return b;
    };
    // A 4 m beam pinned on the top of a 3 m column that stands on the midspan of an 8 m
    // transfer beam of `inercia`, its other end on a roller, under q: a simple span.
    const auto transicao = [&](float inercia) {
        auto t = viga({0, 400, 800}, false);
        for (CLinha* x : t)
            secao(x, areaW310, inercia);
        Barra(400, 0, 0, 400, 0, 300);
        auto b = std::vector<CLinha*>{Barra(400, 0, 300, 600, 0, 300), Barra(600, 0, 300, 800, 0, 300)};
        rotula(b[0], 0);
        Vincular(b[1]->NoFinal, rolete);
        for (CLinha* x : b)
            Distribuida(x, -q);
        return b;
    };
    // A 6 m beam pinned at x = 0, its other end pinned on the tip of a 2 m bracket clamped at
    // (6, -2) m; answers the beam, or the bracket (a cantilever under the beam's end reaction).
    const auto consolo = [&](bool aViga) {
        auto b = viga({0, l / 2, l}, true, false);
        rotula(b[1], 1);
        CLinha* c = Barra(l, -200, 0, l, 0, 0);
        Vincular(c->NoInicial, engaste);
        return aViga ? b : std::vector<CLinha*>{c};
    };
    // A truss's frame bar in the plane XZ: a W 200 x 26.6 (A = 34.2 cm², I = 2611 cm⁴,
    // E = 20500 kN/cm²).
    const float pWarren = 10 * 101.9716f; // 10 kN in kgf
    const auto barra = [&](float x1, float z1, float x2, float z2) {
        CLinha* b = Barra(x1, 0, z1, x2, 0, z2);
        secao(b, 34.2f, 2611);
        b->ModuloElasticidade = 20500 * 101.9716f; // kgf/cm²
        return b;
    };
    // A Warren truss of frame bars, 12 m span and 1.5 m deep: the bottom chord's nodes every
    // 2 m, the top chord's between them, pinned and on a roller at the bottom chord's ends,
    // 10 kN at each top node. Answers the bottom chord or the top chord.
    const auto warren = [&](bool inferior) {
        std::vector<CLinha*> banzo[2];
        for (int i = 0; i < 6; ++i) {
            const float x = 200.0f * i;
            banzo[0].push_back(barra(x, 0, x + 200, 0));
            barra(x, 0, x + 100, 150);
            barra(x + 100, 150, x + 200, 0);
            if (i < 5) banzo[1].push_back(barra(x + 100, 150, x + 300, 150));
        }
        Vincular(banzo[0].front()->NoInicial, pino);
        Vincular(banzo[0].back()->NoFinal, rolete);
        for (CLinha* b : banzo[1])
            Concentrada(b->NoInicial, 2, -pWarren, 0);
        Concentrada(banzo[1].back()->NoFinal, 2, -pWarren, 0);
        return inferior ? banzo[0] : banzo[1];
    };
    // An independent frame solve of that truss: 2.0365 mm at midspan, 1.9808 mm at the top
    // nodes beside it.
    const double meioWarren = 0.20365, topoWarren = 0.19808;
    // That truss carrying at its bottom midspan node a 2 m hanger to a 12 m W 310 beam along Y
    // on pins of its own, under 10 kN/m: the truss holds the beam, the beam holds nothing of
    // the truss. Answers a chord; the truss's nodes go to `nosTrelica`, its top nodes first.
    const float q10 = 10 * 1.019716f; // 10 kN/m in kgf/cm
    const std::array<int, 6> pinoY{1, 1, 1, 0, 1, 0}, roleteY{1, 0, 1, 0, 1, 0}; // bars along Y
    std::vector<const CPonto*> nosTrelica;
    std::size_t nosTopo = 0;
    const auto warrenPendurada = [&](bool inferior) {
        auto banzo = warren(inferior);
        nosTrelica.clear();
        for (int i = 0; i < Geo().Nos.Count(); ++i)
            if (Geo().Nos.No(i)->Z > 1) nosTrelica.push_back(Geo().Nos.No(i));
        nosTopo = nosTrelica.size();
        for (int i = 0; i < Geo().Nos.Count(); ++i)
            if (Geo().Nos.No(i)->Z <= 1) nosTrelica.push_back(Geo().Nos.No(i));
        Barra(600, 0, 0, 600, 0, -200);
        CLinha* v1 = Barra(600, -600, -200, 600, 0, -200);
        CLinha* v2 = Barra(600, 0, -200, 600, 600, -200);
        for (CLinha* x : {v1, v2}) {
            secao(x, areaW310, inerciaW310);
            Distribuida(x, -q10);
        }
        Vincular(v1->NoInicial, pinoY);
        Vincular(v2->NoFinal, roleteY);
        return banzo;
    };
    // The truss's largest sag relative to its supports (which do not settle), from the nodes'
    // displacements: of all its nodes, and of its top nodes.
    const auto sagTrelica = [&]() -> std::pair<double, double> {
        double todos = 0, topo = 0;
        for (std::size_t k = 0; k < nosTrelica.size(); ++k) {
            const double dz = std::fabs(Deslocamento(0, nosTrelica[k], 2));
            todos = std::max(todos, dz);
            if (k < nosTopo) topo = std::max(topo, dz);
        }
        return {todos, topo};
    };
    // A Pratt truss of the same bars, 12 m span and 1.5 m deep, nodes every 2 m, a vertical at
    // every node and the diagonals falling to midspan, pinned at its bottom chord's ends, 10 kN
    // at each inner top node; a 2 m hanger in line with its middle vertical carries at its
    // bottom midspan node the 12 m W 310 beam along Y, on pins of its own, under 10 kN/m.
    // Answers the bars of both chords.
    const auto prattPendurada = [&] {
        std::vector<CLinha*> banzos;
        for (int i = 0; i < 6; ++i) {
            const float x = 200.0f * i;
            banzos.push_back(barra(x, 0, x + 200, 0));
            banzos.push_back(barra(x, 150, x + 200, 150));
            barra(x, 0, x, 150);
            if (i < 3)
                barra(x, 150, x + 200, 0);
            else
                barra(x + 200, 150, x, 0);
            if (i > 0) Concentrada(banzos.back()->NoInicial, 2, -pWarren, 0);
        }
        barra(1200, 0, 1200, 150);
        Vincular(banzos.front()->NoInicial, pino);
        Vincular(banzos[10]->NoFinal, pino);
        barra(600, 0, 600, -200);
        CLinha* v1 = Barra(600, -600, -200, 600, 0, -200);
        CLinha* v2 = Barra(600, 0, -200, 600, 600, -200);
        for (CLinha* x : {v1, v2}) {
            secao(x, areaW310, inerciaW310);
            Distribuida(x, -q10);
        }
        Vincular(v1->NoInicial, pinoY);
        Vincular(v2->NoFinal, roleteY);
        return banzos;
    };
    // Its chords' largest sag relative to its supports (which do not settle), between nodes
    // too, from an independent frame solution of the whole model: along each chord bar, which
    // carries no load between its nodes, the cubic of its ends' deflections and slopes
    // (dz/dx = -θy).
    const auto sagPratt = [&]() -> std::pair<double, double> {
        const std::vector<double> u = DeslocamentosPorticoIndependentes(*v->Modelo);
        double maior = 0;
        for (int i = 0; i < Geo().Barras.Count(); ++i) {
            const CLinha& b = *Geo().Barras.Barra(i);
            if (b.NoInicial->Z != b.NoFinal->Z || b.NoInicial->Y != 0 || b.NoFinal->Y != 0) continue;
            const std::size_t a = 6 * static_cast<std::size_t>(Geo().Nos.IndexOf(b.NoInicial)),
                              c = 6 * static_cast<std::size_t>(Geo().Nos.IndexOf(b.NoFinal));
            const double lb = b.NoFinal->X - b.NoInicial->X;
            for (int k = 0; k <= 200; ++k) {
                const double s = k / 200.0;
                const double h1 = 1 - 3 * s * s + 2 * s * s * s, h2 = s - 2 * s * s + s * s * s,
                             h3 = 3 * s * s - 2 * s * s * s, h4 = s * s * s - s * s;
                const double w = h1 * u[a + 2] - h2 * lb * u[a + 4] + h3 * u[c + 2] - h4 * lb * u[c + 4];
                maior = std::max(maior, std::fabs(w));
            }
        }
        return {maior, 0.0};
    };
    // Joists along X from a pinned wall at x = 0 across a 12 m girder along Y at x = 6 m
    // (pinned at y = ±6 m, of `inercia`) to a pinned wall at x = 12 m, each joist released in
    // bending at the girder, under 10 kN/m: each joist is a simple 6 m span whose end sits on
    // the girder, the girder a simple 12 m span under the joists' two end reactions. Answers
    // the joists, or the girder.
    const auto vigotas = [&](float inercia, bool aViga) {
        CLinha* j1 = Barra(0, 0, 0, l, 0, 0);
        CLinha* j2 = Barra(l, 0, 0, 2 * l, 0, 0);
        Vincular(j1->NoInicial, pino);
        Vincular(j2->NoFinal, pino);
        rotula(j1, 1), rotula(j2, 0);
        Distribuida(j1, -q10), Distribuida(j2, -q10);
        CLinha* g1 = Barra(l, -l, 0, l, 0, 0);
        CLinha* g2 = Barra(l, 0, 0, l, l, 0);
        for (CLinha* g : {g1, g2})
            secao(g, areaW310, inercia);
        Vincular(g1->NoInicial, pinoY);
        Vincular(g2->NoFinal, pinoY);
        return aViga ? std::vector<CLinha*>{g1, g2} : std::vector<CLinha*>{j1, j2};
    };
    // The girder's sag under the joists' reactions q·L at its midspan, P(2L)³/48EI.
    const auto sagViga = [&](float inercia) {
        return q10 * L * std::pow(2 * L, 3) / (48.0 * double(E) * inercia);
    };
    // Two equal beams of 12 m crossing at their midspans, along X and along Y, each on a pin
    // and a roller at its ends, both under q: they push each other by nothing, so each spans
    // its full length.
    const auto cruzadas = [&] {
        std::vector<CLinha*> b{Barra(0, l, 0, l, l, 0), Barra(l, l, 0, 2 * l, l, 0), Barra(l, 0, 0, l, l, 0),
                               Barra(l, l, 0, l, 2 * l, 0)};
        Vincular(b[0]->NoInicial, pino);
        Vincular(b[1]->NoFinal, {0, 1, 1, 0, 0, 0});
        Vincular(b[2]->NoInicial, pinoY);
        Vincular(b[3]->NoFinal, roleteY);
        for (CLinha* x : b)
            Distribuida(x, -q);
        return b;
    };
    const struct {
        const char* nome;
        Montagem montar;    // the model; answers the bars checked
        double flecha;      // cm
        double vao;         // cm
        double outra = 0.0; // another deflection (cm) also right, where it is a matter of
                            // where along the span it is read
        // When given, the deflection and the other one, measured after the analysis.
        std::function<std::pair<double, double>()> medir = {};
    } casos[] = {
        {"3 m post standing on midspan, P at its top",
         [&] {
             auto b = viga({0, l / 2, l}, false);
             CLinha* poste = Barra(l / 2, 0, 0, l / 2, 0, 300);
             Concentrada(poste->NoFinal, 2, -P, 0);
             return b;
         },
         P * std::pow(L, 3) / (48 * EI), L},
        {"2 m rod hung below midspan, P at its foot",
         [&] {
             auto b = viga({0, l / 2, l}, false);
             CLinha* tirante = Barra(l / 2, 0, 0, l / 2, 0, -200);
             Concentrada(tirante->NoFinal, 2, -P, 0);
             return b;
         },
         P * std::pow(L, 3) / (48 * EI), L},
        {"canopy: two 3 m cantilevers, tips joined by an unloaded edge beam",
         [&] {
             CLinha* c1 = Barra(0, 0, 0, l / 2, 0, 0);
             CLinha* c2 = Barra(0, 400, 0, l / 2, 400, 0);
             Barra(l / 2, 0, 0, l / 2, 400, 0);
             Vincular(c1->NoInicial, engaste);
             Vincular(c2->NoInicial, engaste);
             Distribuida(c1, -q);
             Distribuida(c2, -q);
             return std::vector<CLinha*>{c1, c2};
         },
         q * std::pow(L / 2, 4) / (8 * EI), L},
        {"6 m beam pinned at one end, on a vertical spring at the other: a simple span",
         [&] {
             auto b = viga({0, l / 2, l}, true, false);
             // Torsion held there too: springs do not count among the six restraints.
             Vincular(b.back()->NoFinal, {0, 1, 0, 1, 0, 0});
             b.back()->NoFinal->Molas[2] = 1000;
             return b;
         },
         5 * q * std::pow(L, 4) / (384 * EI), L},
        {"two 6 m spans over a middle spring",
         [&] {
             auto b = viga({0, l / 2, l, 1.5f * l, 2 * l}, true);
             b[1]->NoFinal->Molas[2] = static_cast<float>(kMola);
             return b;
         },
         doisVaos(1 / kMola), L},
        {"two 6 m spans continuous over a 3 m column",
         [&] {
             auto b = viga({0, l / 2, l, 1.5f * l, 2 * l}, true);
             CLinha* pilar = Barra(l, 0, -300, l, 0, 0);
             Vincular(pilar->NoInicial, {1, 1, 1, 0, 0, 0});
             return b;
         },
         doisVaos(1 / kPilar), L},
        {"6 m beam from a support to the midspan of a girder: held there, not a cantilever",
         [&] {
             auto b = viga({0, l / 2, l}, true, false);
             CLinha* g1 = Barra(l, -300, 0, l, 0, 0);
             CLinha* g2 = Barra(l, 0, 0, l, 300, 0);
             Vincular(g1->NoInicial, pino);
             Vincular(g2->NoFinal, rolete);
             // A girder without torsional stiffness leaves the beam's end free to turn.
             g1->Dimensionamento->Ix = g2->Dimensionamento->Ix = 0.01f;
             return b;
         },
         5 * q * std::pow(L, 4) / (384 * EI), L},
        {"combined member over spans of 4 m and 7 m",
         [&] {
             auto b = viga({0, 400, 750, 1100}, true);
             Vincular(b[0]->NoFinal, rolete);
             for (CLinha* x : b)
                 x->IdCombinada = 1;
             Geo().Barras.Combinadas = {1};
             return b;
         },
         f2, L2},
        {"secondary in line across W 310 girders, pinned to each",
         [&] { return secundaria(inerciaW310); }, 5 * q * std::pow(L, 4) / (384 * EI), L},
        {"secondary in line across girders 100 times stiffer",
         [&] { return secundaria(100 * inerciaW310); }, 5 * q * std::pow(L, 4) / (384 * EI), L},
        {"6 m beam resting on the tip of a 2 m bracket", [&] { return consolo(true); },
         5 * q * std::pow(L, 4) / (384 * EI), L},
        {"the bracket under it: a cantilever, the beam holds nothing", [&] { return consolo(false); },
         (q * L / 2) * std::pow(200.0, 3) / (3 * EI), 400},
        {"4 m beam on a column standing on a stiff transfer beam",
         [&] { return transicao(1000 * inerciaW310); }, 5 * q * std::pow(400.0, 4) / (384 * EI), 400},
        {"4 m beam on a column standing on a W 310 transfer beam",
         [&] { return transicao(inerciaW310); }, 5 * q * std::pow(400.0, 4) / (384 * EI), 400},
        {"bottom chord of a Warren truss, over the truss's span", [&] { return warren(true); }, meioWarren,
         1200},
        {"top chord of a Warren truss, from the truss's supports", [&] { return warren(false); }, topoWarren,
         1200, meioWarren},
        {"joists across a girder 100 times stiffer, released at it",
         [&] { return vigotas(100 * inerciaW310, false); }, 5 * q10 * std::pow(L, 4) / (384 * EI), L},
        {"joists across a W 310 girder, released at it: the girder's sag is not theirs",
         [&] { return vigotas(inerciaW310, false); }, 5 * q10 * std::pow(L, 4) / (384 * EI), L},
        {"the W 310 girder under the joists, over its own 12 m", [&] { return vigotas(inerciaW310, true); },
         sagViga(inerciaW310), 2 * L},
        {"the stiff girder under the joists", [&] { return vigotas(100 * inerciaW310, true); },
         sagViga(100 * inerciaW310), 2 * L},
        {"bottom chord of a Warren truss holding a hung W 310 beam", [&] { return warrenPendurada(true); }, 0,
         1200, 0, sagTrelica},
        {"top chord of a Warren truss holding a hung W 310 beam", [&] { return warrenPendurada(false); }, 0,
         1200, 0, sagTrelica},
        {"chords of a Pratt truss whose middle vertical goes on as a hanger to a W 310 beam", prattPendurada, 0,
         1200, 0, sagPratt},
        {"two equal beams crossing at midspan, evenly loaded", cruzadas, 5 * q * std::pow(2 * L, 4) / (384 * EI),
         2 * L},
    };
    for (bool automatico : {true, false})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nome) +
                         (automatico ? ", automatic bracing" : ", no automatic bracing"));
            v->NovoModelo();
            v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
            Mensagens.Limpar();
            v->Modelo->Opcoes.TravamentoAutomatico = automatico;
            const std::vector<CLinha*> barras = c.montar();
            Combinacao("C1", {{0, 1.0f, 1.0f}});
            Analisar();
            v->CalcularFlechas(0);
            const auto [medida, outraMedida] = c.medir ? c.medir() : std::pair{c.flecha, c.outra};
            const double flecha = 10.0 * medida; // mm
            const double razao = flecha / (10.0 * c.vao / v->Modelo->Opcoes.FlechaMaxima);
            const double outra = 10.0 * outraMedida;
            const auto perto = [](double x, double y) { return y > 0 && std::fabs(x - y) <= 0.01 * y; };
            for (const CLinha* b : barras) {
                const double f = b->Flecha, r = v->RazaoFlecha(*b);
                EXPECT_TRUE(perto(f, flecha) || perto(f, outra))
                    << Geo().Barras.IndexOf(b) << ": " << f << " mm, expected " << flecha << " mm";
                EXPECT_TRUE(perto(r, razao) || perto(r, outra / (10.0 * c.vao / v->Modelo->Opcoes.FlechaMaxima)))
                    << Geo().Barras.IndexOf(b) << ": ratio " << r << ", expected " << razao;
            }
        }
}

// A load at a node that members share holds none of them there: each carries its share over its
// whole span (two equal W 310 beams crossing, with a load along them too, unequal ones, one
// crossed 30 degrees skew in plan, three through one node, a two-way roof of Pratt trusses crossing
// at their nodes), while a girder that carries a weaker beam still holds it. The faces of a box
// truss are one member for what holds them: under a load across, one face holds the other nowhere,
// and the box is held at its supports (four chords and triangular, apex up and down, along X, Y
// and skew, loads across either way). Each checked bar within 1 % of its member's largest sag
// (between nodes too) over its real span, by the independent frame solution.
TEST_F(Flechas, CargaNoNoEFacesDaCaixaNaoSustentam) {
    // A member: the bars checked, the bars whose largest sag from the chord between the displaced
    // nodes a and b is the member's (the checked ones when none), and its span (cm). A tie may
    // hardly bend (hundredths of a millimetre and less): it is then checked to a micron, what the
    // analysis's fifteen points along a bar resolve of a sag's peak.
    struct Membro {
        std::string nome;
        std::vector<CLinha*> barras;
        const CPonto *a, *b;
        double vao;
        std::vector<CLinha*> medidas = {};
        bool amarra = false;
        bool reta = false; // unloaded and hinged at both ends: it stays straight
    };
    const std::array<int, 6> rotula{1, 1, 1, 0, 0, 0};
    // A W 310 x 38.7 (A = 49.7 cm², I = 8581 cm⁴ upright, 727 cm⁴ across).
    const auto w310 = [&](const Ponto& p, const Ponto& q) {
        CLinha* b = W200(p, q);
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = 49.7f, d.Iy = 8581, d.Iz = 727;
        return b;
    };
    // A 12 m beam `graus` from X in plan, its middle at the origin, in two bars, pinned at its ends
    // (its twist held there when it runs along X or Y); `q` kN/m down along it.
    const auto viga = [&](int graus, bool forte, float q) {
        std::vector<CLinha*> b;
        for (float s : {-600.0f, 0.0f}) {
            const Ponto p = NoPlano(graus, s, 0, 0), r = NoPlano(graus, s + 600, 0, 0);
            b.push_back(forte ? w310(p, r) : W200(p, r));
            if (q != 0) Distribuida(b.back(), -q * kN / 100);
        }
        for (CPonto* n : {b.front()->NoInicial, b.back()->NoFinal}) {
            Vincular(n, rotula);
            n->Restricoes[3] = graus == 0;
            n->Restricoes[4] = graus == 90;
        }
        return Membro{"beam at " + std::to_string(graus) + " degrees", b, b.front()->NoInicial,
                      b.back()->NoFinal, 1200};
    };
    // Beams through the origin, each {degrees, W 310 or W 200, kN/m along it}, `P` kN down at the
    // origin; each over its 12 m.
    struct Viga {
        int graus;
        bool forte;
        float q;
    };
    const auto cruzadas = [&](std::vector<Viga> vigas, float P) {
        return [=, this] {
            std::vector<Membro> m;
            for (const Viga& x : vigas)
                m.push_back(viga(x.graus, x.forte, x.q));
            Concentrada(m.front().barras.front()->NoFinal, 2, -P * kN, 0);
            return m;
        };
    };
    // A W 200 under 10 kN/m across an unloaded W 310, 20 kN at the crossing: the W 310 carries
    // the W 200 and holds it, each half of the W 200 spans 6 m from its end to the crossing.
    const auto apoiada = [&] {
        Membro forte = viga(90, true, 0), fraca = viga(0, false, 10);
        Concentrada(forte.barras.front()->NoFinal, 2, -20 * kN, 0);
        const CPonto* meio = fraca.barras.front()->NoFinal;
        return std::vector<Membro>{forte,
                                   {"W 200, first half", {fraca.barras[0]}, fraca.a, meio, 600},
                                   {"W 200, second half", {fraca.barras[1]}, meio, fraca.b, 600}};
    };
    // A two-way roof of 12 m Pratt trusses of W 200 (four panels of 3 m, 1.5 m deep, diagonals
    // falling to midspan), five along X and five along Y 3 m apart, crossing at their nodes and
    // sharing the verticals there, the bottom nodes of the edge pinned, 10 kN at every top node:
    // each inner truss over its 12 m.
    const auto teto = [&] {
        const auto no = [](int i, int j, float z) { return Ponto{300.0f * i, 300.0f * j, z}; };
        std::vector<Membro> m;
        for (int eixo = 0; eixo < 2; ++eixo)
            for (int j = 0; j <= 4; ++j) {
                // Truss j along X (eixo 0) or along Y (eixo 1).
                const auto p = [&](int i, float z) { return eixo == 0 ? no(i, j, z) : no(j, i, z); };
                std::vector<CLinha*> banzos;
                for (int i = 0; i < 4; ++i) {
                    banzos.push_back(W200(p(i, 0), p(i + 1, 0)));
                    banzos.push_back(W200(p(i, 150), p(i + 1, 150)));
                    if (eixo == 0) W200(p(i, 0), p(i, 150));
                    if (i < 2)
                        W200(p(i, 150), p(i + 1, 0));
                    else
                        W200(p(i, 0), p(i + 1, 150));
                }
                if (eixo == 0) W200(p(4, 0), p(4, 150));
                if (j > 0 && j < 4)
                    m.push_back(
                        {std::string(eixo == 0 ? "truss along X " : "truss along Y ") + std::to_string(j),
                         banzos, banzos.front()->NoInicial, banzos[6]->NoFinal, 1200});
            }
        for (int i = 0; i < Geo().Nos.Count(); ++i) {
            CPonto* n = Geo().Nos.No(i);
            const bool borda = n->X == 0 || n->Y == 0 || n->X == 1200 || n->Y == 1200;
            if (n->Z == 0 && borda) Vincular(n, rotula);
            if (n->Z == 150) Concentrada(n, 2, -10 * kN, 0);
        }
        return m;
    };
    // A box truss of W 200, 12 m span in `paineis` panels, `graus` from X in plan: four chords
    // (faces 1 m apart, 1.5 m deep) or three (an apex chord over, or under, two chords 1 m apart);
    // Pratt faces with a post at every node; the chords of one level tied by a strut at every
    // node and, in every panel, a zigzag diagonal or an X joined where it crosses, or (four
    // chords) each face's top tied to the other's bottom across at every node instead; pinned at
    // the ends of the bottom chords (of the two chords of a triangular box). `baixo` kN down and
    // `lado` kN across (to the left in plan when positive) at each top node of the first face.
    // The box is one girder: every chord takes the largest sag of all its chords over 12 m (a
    // load across twists it and sinks one face more than the other). `amarras`: the level struts and zigzag diagonals between the faces light
    // (A = 5 cm², I = 20 cm⁴), and each checked over its own length between the faces (it rests
    // on the loaded face's nodes, whose load that face carries, and on the other face's).
    enum class Amarra { Ziguezague, XUnido, Quadros };
    const auto caixa = [&](int cordas, bool invertida, int paineis, int graus, float baixo, float lado,
                           Amarra amarra = Amarra::Ziguezague, bool amarras = false) {
        return [=, this] {
            const float h = 150, w = 100, passo = 1200.0f / static_cast<float>(paineis);
            struct Corda {
                float c, z;
                std::vector<CPonto*> nos = {};
                std::vector<CLinha*> barras = {};
            };
            std::vector<Corda> k;
            if (cordas == 4)
                k = {{0, h}, {0, 0}, {w, h}, {w, 0}};
            else if (!invertida)
                k = {{w / 2, h}, {0, 0}, {w, 0}};
            else
                k = {{w / 2, 0}, {0, h}, {w, h}};
            for (Corda& x : k)
                for (int i = 0; i < paineis; ++i) {
                    const float s = passo * static_cast<float>(i);
                    x.barras.push_back(
                        W200(NoPlano(graus, s, x.c, x.z), NoPlano(graus, s + passo, x.c, x.z)));
                    x.nos.push_back(x.barras.back()->NoInicial);
                    if (i + 1 == paineis) x.nos.push_back(x.barras.back()->NoFinal);
                }
            const auto ponto = [](const CPonto* a) { return Ponto{a->X, a->Y, a->Z}; };
            const auto ligar = [&](const CPonto* a, const CPonto* b) { return W200(ponto(a), ponto(b)); };
            std::vector<CLinha*> nivel; // the level ties between faces
            // Faces (the upper chord first) and the chords tied at one level.
            using Pares = std::vector<std::pair<int, int>>;
            const Pares faces = cordas == 4 ? Pares{{0, 1}, {2, 3}}
                                : invertida ? Pares{{1, 0}, {2, 0}}
                                            : Pares{{0, 1}, {0, 2}};
            const Pares niveis = cordas == 4 ? Pares{{0, 2}, {1, 3}} : Pares{{1, 2}};
            for (const auto& [a, b] : faces)
                for (int i = 0; i <= paineis; ++i) {
                    ligar(k[a].nos[i], k[b].nos[i]);
                    if (i == paineis) continue;
                    if (2 * i < paineis)
                        ligar(k[a].nos[i], k[b].nos[i + 1]);
                    else
                        ligar(k[b].nos[i], k[a].nos[i + 1]);
                }
            for (const auto& [a, b] : niveis)
                for (int i = 0; i <= paineis; ++i) {
                    nivel.push_back(ligar(k[a].nos[i], k[b].nos[i]));
                    if (i == paineis || amarra == Amarra::Quadros) continue;
                    if (amarra == Amarra::Ziguezague) {
                        nivel.push_back(ligar(k[i % 2 ? b : a].nos[i], k[i % 2 ? a : b].nos[i + 1]));
                        continue;
                    }
                    const Ponto p = ponto(k[a].nos[i]), q = ponto(k[b].nos[i + 1]);
                    const Ponto meio{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
                    for (const CPonto* x : {k[a].nos[i], k[b].nos[i + 1], k[b].nos[i], k[a].nos[i + 1]})
                        W200(meio, ponto(x));
                }
            if (amarra == Amarra::Quadros)
                for (int i = 0; i <= paineis; ++i)
                    ligar(k[0].nos[i], k[3].nos[i]);
            const int apoiadas[2] = {1, cordas == 4 ? 3 : 2};
            for (int x : apoiadas)
                for (CPonto* n : {k[x].nos.front(), k[x].nos.back()})
                    Vincular(n, rotula);
            const double a = graus * std::numbers::pi / 180.0;
            for (CPonto* n : k[faces[0].first].nos) {
                if (baixo != 0) Concentrada(n, 2, -baixo * kN, 0);
                if (graus != 90) Concentrada(n, 1, static_cast<float>(lado * kN * std::cos(a)), 0);
                if (graus != 0) Concentrada(n, 0, static_cast<float>(-lado * kN * std::sin(a)), 0);
            }
            const CPonto *p0 = k[apoiadas[0]].nos.front(), *p1 = k[apoiadas[0]].nos.back();
            std::vector<Membro> m;
            std::vector<CLinha*> todas;
            for (const Corda& x : k)
                todas.insert(todas.end(), x.barras.begin(), x.barras.end());
            for (std::size_t f = 0; f < faces.size(); ++f) {
                const Corda &x = k[static_cast<std::size_t>(faces[f].first)],
                            &y = k[static_cast<std::size_t>(faces[f].second)];
                std::vector<CLinha*> proprias = x.barras;
                proprias.insert(proprias.end(), y.barras.begin(), y.barras.end());
                // The chords of this face alone (a triangular box's apex chord is both faces').
                if (cordas == 3) proprias = invertida ? x.barras : y.barras;
                m.push_back({"face " + std::to_string(f + 1), proprias, p0, p1, 1200, todas});
            }
            if (cordas == 3) m.push_back({"apex chord", k[0].barras, p0, p1, 1200, todas});
            for (CLinha* t : amarras ? nivel : std::vector<CLinha*>{}) {
                t->Dimensionamento->Area = 5;
                t->Dimensionamento->Iy = t->Dimensionamento->Iz = 20;
                m.push_back({"tie " + std::to_string(Geo().Barras.IndexOf(t) + 1) + " at z " +
                                 std::to_string(static_cast<int>(t->NoInicial->Z)),
                             {t}, t->NoInicial, t->NoFinal, t->Comprimento(), {}, true});
            }
            return m;
        };
    };
    // A roof of three 12 m Pratt trusses (six panels, 1.5 m deep) 6 m apart, `graus` from X in
    // plan, with unloaded W 200 purlins at every top node, continuous over the middle truss; the
    // roof's load as nodal loads, `cargas` kN at each top node of each truss. Each truss over its
    // 12 m, each purlin over its own 6 m bay (the trusses carry the loads at their nodes, and with
    // them the purlins resting there).
    const auto cobertura = [&](int graus, std::array<float, 3> cargas) {
        return [=, this] {
            std::vector<Membro> m;
            std::vector<Trelica> t;
            for (int k = 0; k < 3; ++k) {
                t.push_back(MontarTrelica(Alma::Pratt, 6, graus, 600.0f * static_cast<float>(k)));
                m.push_back({"truss " + std::to_string(k + 1), t.back().banzos, t.back().base.front(),
                             t.back().base.back(), 1200});
                for (CPonto* n : t.back().topo)
                    Concentrada(n, 2, -cargas[static_cast<std::size_t>(k)] * kN, 0);
            }
            const auto ponto = [](const CPonto* a) { return Ponto{a->X, a->Y, a->Z}; };
            for (std::size_t i = 0; i < t[0].topo.size(); ++i)
                for (std::size_t k = 0; k < 2; ++k) {
                    CLinha* terca = W200(ponto(t[k].topo[i]), ponto(t[k + 1].topo[i]));
                    m.push_back({"purlin at node " + std::to_string(i) + ", bay " + std::to_string(k + 1),
                                 {terca},
                                 terca->NoInicial,
                                 terca->NoFinal,
                                 600});
                }
            return m;
        };
    };
    // An unloaded W 200 framing, unreleased, into the midspan node of a 12 m W 310 girder along Y
    // that carries `P` kN there, from a pin 6 m away along X: the girder over its 12 m, the beam
    // over its 6 m (it rests on the girder, which carries the load).
    const auto encaixada = [&](float P) {
        return [=, this] {
            Membro g = viga(90, true, 0);
            CPonto* meio = g.barras.front()->NoFinal;
            Concentrada(meio, 2, -P * kN, 0);
            CLinha* b = W200({-600, 0, 0}, {meio->X, meio->Y, meio->Z});
            Vincular(b->NoInicial, rotula);
            return std::vector<Membro>{g, {"framing beam", {b}, b->NoInicial, b->NoFinal, 600}};
        };
    };
    // The same girder, the beam released at both ends and coming from the top of a 3 m column
    // clamped at its foot: nothing bends it, nothing flows through the column's top, and it lies
    // straight between the two as they move (no sag over its 6 m, where a cantilever from the
    // girder would read the girder's).
    const auto apoiadaNoPilar = [&] {
        Membro g = viga(90, true, 0);
        CPonto* meio = g.barras.front()->NoFinal;
        Concentrada(meio, 2, -50 * kN, 0);
        CLinha* pilar = W200({-600, 0, -300}, {-600, 0, 0});
        Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
        CLinha* b = W200({-600, 0, 0}, {meio->X, meio->Y, meio->Z});
        for (int r : {4, 5, 10, 11})
            b->Liberacoes[r] = true;
        return std::vector<Membro>{g, {"released beam", {b}, b->NoInicial, b->NoFinal, 600, {}, true, true}};
    };
    // Two W 310 cantilevers of 3 m clamped at their roots, along X and along Y, meeting at their
    // tips, `P` kN there: each takes its share over its own length as a cantilever (its span
    // twice its length), its tip's fall from its root's level.
    const auto balancos = [&](float P) {
        return [=, this] {
            std::vector<Membro> m;
            for (int graus : {0, 90}) {
                CLinha* b = w310(NoPlano(graus, -300, 0, 0), {0, 0, 0});
                Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
                m.push_back({"cantilever at " + std::to_string(graus) + " degrees", {b}, b->NoInicial, nullptr, 600});
            }
            Concentrada(m.front().barras.front()->NoFinal, 2, -P * kN, 0);
            return m;
        };
    };
    // A gable frame of W 200: 4 m columns clamped 8 m apart, rafters to a ridge 1 m above their
    // tops, a level tie between the eaves; 20 kN down at each eave and at the ridge and 5 kN
    // across at one eave. The tie over its 8 m between the eaves, which the columns carry.
    const auto tirante = [&] {
        std::vector<CPonto*> beirais;
        for (float x : {0.0f, 800.0f}) {
            CLinha* pilar = W200({x, 0, 0}, {x, 0, 400});
            Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
            W200({x, 0, 400}, {400, 0, 500});
            beirais.push_back(pilar->NoFinal);
        }
        CLinha* t = W200({0, 0, 400}, {800, 0, 400});
        for (CPonto* n : {beirais[0], beirais[1], Geo().Barras.Barra(1)->NoFinal})
            Concentrada(n, 2, -20 * kN, 0);
        Concentrada(beirais[0], 0, 5 * kN, 0);
        return std::vector<Membro>{{"tie", {t}, t->NoInicial, t->NoFinal, 800}};
    };
    const struct {
        const char* nome;
        std::function<std::vector<Membro>()> montar;
    } casos[] = {
        {"two equal W 310 crossing, 100 kN at the crossing", cruzadas({{0, true, 0}, {90, true, 0}}, 100)},
        {"two equal W 310 crossing, 100 kN at the crossing and 5 kN/m along both",
         cruzadas({{0, true, 5}, {90, true, 5}}, 100)},
        {"a W 310 crossing a W 200, 100 kN at the crossing", cruzadas({{0, true, 0}, {90, false, 0}}, 100)},
        {"a W 310 crossed 30 degrees skew by another, 100 kN at the crossing and 5 kN/m along both",
         cruzadas({{0, true, 5}, {30, true, 5}}, 100)},
        {"three W 310 through one node at 0, 60 and 120 degrees, 100 kN at it",
         cruzadas({{0, true, 0}, {60, true, 0}, {120, true, 0}}, 100)},
        {"a W 200 under 10 kN/m across an unloaded W 310, 20 kN at the crossing", apoiada},
        {"two-way roof of Pratt trusses crossing at their nodes, 10 kN at every top node", teto},
        {"four-chord box, 10 kN down and 10 kN across at each top node of a face",
         caixa(4, false, 8, 0, 10, 10)},
        {"four-chord box, 10 kN down and 10 kN across the other way", caixa(4, false, 8, 0, 10, -10)},
        {"four-chord box of 7 panels 45 degrees from X, X-braced (joined where they cross), 10 kN down and "
         "10 kN "
         "across the other way",
         caixa(4, false, 7, 45, 10, -10, Amarra::XUnido)},
        {"four-chord box of 6 panels along Y tied by cross frames, 10 kN down and 10 kN across",
         caixa(4, false, 6, 90, 10, 10, Amarra::Quadros)},
        {"four-chord box of 7 panels 30 degrees from X tied by cross frames, 10 kN down and 10 kN across the "
         "other way",
         caixa(4, false, 7, 30, 10, -10, Amarra::Quadros)},
        {"triangular box, 10 kN down and 5 kN across at each top node", caixa(3, false, 8, 0, 10, 5)},
        {"triangular box of 7 panels 30 degrees from X, 10 kN down and 5 kN across the other way",
         caixa(3, false, 7, 30, 10, -5)},
        {"triangular box with its apex down, 6 panels along Y, 10 kN down and 5 kN across",
         caixa(3, true, 6, 90, 10, 5)},
        {"four-chord box and its level ties, 10 kN down and 10 kN across at each top node of a face",
         caixa(4, false, 8, 0, 10, 10, Amarra::Ziguezague, true)},
        {"four-chord box of 7 panels 30 degrees from X and its level ties, 10 kN down and 10 kN across the "
         "other way",
         caixa(4, false, 7, 30, 10, -10, Amarra::Ziguezague, true)},
        {"four-chord box along Y tied by cross frames and its struts, 10 kN down and 10 kN across",
         caixa(4, false, 6, 90, 10, 10, Amarra::Quadros, true)},
        {"triangular box and its level ties, 10 kN down and 5 kN across at each top node",
         caixa(3, false, 8, 0, 10, 5, Amarra::Ziguezague, true)},
        {"triangular box with its apex down, 60 degrees from X, and its level ties, 10 kN down and 5 kN across",
         caixa(3, true, 6, 60, 10, 5, Amarra::Ziguezague, true)},
        {"roof of three trusses along X, unloaded purlins, 10, 20 and 10 kN at their top nodes",
         cobertura(0, {10, 20, 10})},
        {"roof of three trusses 30 degrees from X, unloaded purlins, 10, 20 and 5 kN at their top nodes",
         cobertura(30, {10, 20, 5})},
        {"roof of three trusses 60 degrees from X, unloaded purlins, 5, 20 and 10 kN at their top nodes",
         cobertura(60, {5, 20, 10})},
        {"an unloaded W 200 framing into a W 310 girder's midspan node, 50 kN there", encaixada(50)},
        {"tie between the loaded eaves of a gable frame", tirante},
        {"an unloaded beam released at both ends, from a column's top to a W 310 girder's loaded midspan node",
         apoiadaNoPilar},
        {"two W 310 cantilevers at right angles sharing a tip, 50 kN there", balancos(50)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        const std::vector<Membro> membros = c.montar();
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Analisar();
        v->CalcularFlechas(0);
        const std::vector<double> u = DeslocamentosPorticoIndependentes(*v->Modelo);
        for (const Membro& m : membros) {
            // A cantilever (no b): its tip's fall from its root's level.
            const auto z = [&](const CPonto* n) { return u[6 * static_cast<std::size_t>(Geo().Nos.IndexOf(n)) + 2]; };
            const double flecha =
                m.reta ? 0.0
                       : 10.0 * (m.b ? FlechaEntre(*v->Modelo, u, m.medidas.empty() ? m.barras : m.medidas, m.a, m.b)
                            : std::fabs(z(m.barras.front()->NoFinal) - z(m.a)));
            const double permitida = 10.0 * m.vao / v->Modelo->Opcoes.FlechaMaxima, razao = flecha / permitida;
            if (!m.amarra) {
                ASSERT_GT(flecha, 0.01) << m.nome;
            }
            const double folga = m.amarra ? std::max(0.01 * flecha, 0.001) : 0.01 * flecha; // mm
            std::string fora;
            for (const CLinha* b : m.barras)
                if (const double r = v->RazaoFlecha(*b);
                    !(std::fabs(b->Flecha - flecha) <= folga && std::fabs(r - razao) <= folga / permitida))
                    fora += "\n  bar " + std::to_string(Geo().Barras.IndexOf(b) + 1) + ": " +
                            std::to_string(b->Flecha) + " mm, ratio " + std::to_string(r);
            EXPECT_TRUE(fora.empty())
                << m.nome << ": " << flecha << " mm over " << m.vao << " cm, ratio " << razao << fora;
        }
    }
}

// A truss is the triangles of one plane. A roof of three 12 m Pratt trusses of W 200 frame bars
// (six panels, 1.5 m deep, 6 m apart) carrying W 200 purlins at every top node under 3 kN/m, with
// an X brace and a strut of truss bars between the first two trusses in the plane of their end
// verticals: each truss's chords take the truss's own sag over its 12 m, each purlin its own
// over its 6 m span, the braced one too; with the trusses along X or along Y, and with the braced
// purlin line unloaded (whose sag is no one's then). Against the independent frame solution.
TEST_F(Flechas, TrelicaEOsTriangulosDeUmPlano) {
    const float q = 3 * kN / 100; // kgf/cm
    for (int graus : {0, 90, 30})
        for (bool carregada : {true, false}) {
            SCOPED_TRACE("trusses " + std::to_string(graus) + " degrees from X" +
                         (carregada ? "" : ", the braced purlin line unloaded"));
            VerificarGrupos([&] {
                const auto ponto = [&](float s, float c, float z) { return NoPlano(graus, s, c, z); };
                std::vector<Grupo> grupos;
                for (int k = 0; k < 3; ++k) {
                    const Trelica t = MontarTrelica(Alma::Pratt, 6, graus, 600.0f * static_cast<float>(k), false, false);
                    grupos.push_back({"truss " + std::to_string(k + 1), t.banzos, t.base.front(), t.base.back(), 1200});
                }
                for (int i = 0; i <= 6; ++i) {
                    const float s = 200.0f * static_cast<float>(i);
                    for (int k = 0; k < 2; ++k) {
                        CLinha* terca = W200(ponto(s, 600.0f * static_cast<float>(k), 150),
                                             ponto(s, 600.0f * static_cast<float>(k + 1), 150));
                        if (i > 0 || carregada) {
                            Distribuida(terca, -q);
                            grupos.push_back({"purlin at " + std::to_string(i * 2) + " m, span " + std::to_string(k + 1),
                                              {terca}, terca->NoInicial, terca->NoFinal, 600});
                        }
                    }
                }
                W200(ponto(0, 0, 0), ponto(0, 600, 150), 3);
                W200(ponto(0, 0, 150), ponto(0, 600, 0), 3);
                W200(ponto(0, 0, 0), ponto(0, 600, 0), 3);
                return grupos;
            });
        }
}

// A member in line with a truss's bar leaves the bar in the truss, whichever way it leaves the
// node: a 2 m post on the top midspan node, in line with the middle vertical, carrying 20 kN, on
// 12 m trusses of eight panels (1.5 m deep, W 200, pinned at the bottom chord's ends, 10 kN at
// each inner top node): every chord bar takes the truss's largest sag (between nodes too) over
// its 12 m, on a Pratt, a Warren with verticals, a web of truss bars, along Y and skew in plan,
// with the load hung below instead or as well, on a web of diagonals crossed and joined where
// they cross; the Howe and the post at 3 m were right before and stay so. A truss on columns
// that go on under its end verticals is a truss to its ends. A knee brace on a column makes no
// truss of the corner: the beam spans between the braces' ends; nor does an X-braced bay of a
// frame make chords of its beams: each spans alone. Against the independent frame solution.
TEST_F(Flechas, MembroEmLinhaComBarraDaTrelica) {
    const float P = 20 * kN;
    const auto carregar = [&](const Trelica& t) {
        for (std::size_t i = 1; i + 1 < t.topo.size(); ++i)
            Concentrada(t.topo[i], 2, -10 * kN, 0);
    };
    const auto grupo = [](const Trelica& t, const CPonto* a, const CPonto* b) {
        return std::vector<Grupo>{{"chords", t.banzos, a, b, 1200}};
    };
    // The truss with a post (up) or a hanger (down) of 2 m at its node `s` cm from the start.
    const auto comMembro = [&](Alma alma, int graus, bool almaDeTrelica, float s, std::vector<int> sentidos) {
        return [=, this] {
            const Trelica t = MontarTrelica(alma, 8, graus, 0, almaDeTrelica);
            carregar(t);
            const auto ponto = [&](float z) { return NoPlano(graus, s, 0, z); };
            for (int sentido : sentidos) {
                CLinha* m = sentido > 0 ? W200(ponto(150), ponto(350)) : W200(ponto(0), ponto(-200));
                Concentrada(sentido > 0 ? m->NoFinal : m->NoInicial, 2, -P, 0);
            }
            return grupo(t, t.base.front(), t.base.back());
        };
    };
    const struct {
        const char* nome;
        std::function<std::vector<Grupo>()> montar;
    } casos[] = {
        {"Pratt, post at midspan", comMembro(Alma::Pratt, 0, false, 600, {1})},
        {"Warren with verticals, post at midspan", comMembro(Alma::Warren, 0, false, 600, {1})},
        {"Pratt with a web of truss bars, post at midspan", comMembro(Alma::Pratt, 0, true, 600, {1})},
        {"Warren with a web of truss bars, post at midspan", comMembro(Alma::Warren, 0, true, 600, {1})},
        {"Pratt along Y, post at midspan", comMembro(Alma::Pratt, 90, false, 600, {1})},
        {"Pratt 30 degrees from X, post at midspan", comMembro(Alma::Pratt, 30, false, 600, {1})},
        {"Pratt, hanger at midspan", comMembro(Alma::Pratt, 0, false, 600, {-1})},
        {"Pratt, post and hanger at midspan", comMembro(Alma::Pratt, 0, false, 600, {1, -1})},
        {"Howe, post at midspan", comMembro(Alma::Howe, 0, false, 600, {1})},
        {"crossed web joined at the crossings, post at midspan", comMembro(Alma::Cruzada, 0, false, 600, {1})},
        {"Pratt, post at 3 m", comMembro(Alma::Pratt, 0, false, 300, {1})},
        {"king post truss on 3 m columns under its end verticals, 10 kN/m on its top chord",
         [&] {
             const Trelica t = MontarTrelica(Alma::Pratt, 2, 0, 0);
             for (std::size_t i = 1; i < t.banzos.size(); i += 2)
                 Distribuida(t.banzos[i], -10 * kN / 100);
             std::vector<CPonto*> topos;
             for (CPonto* apoio : {t.base.front(), t.base.back()}) {
                 std::fill_n(apoio->Restricoes, 6, 0);
                 CLinha* pilar = W200({apoio->X, 0, -300}, {apoio->X, 0, 0});
                 Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
                 topos.push_back(pilar->NoFinal);
             }
             return grupo(t, topos[0], topos[1]);
         }},
        {"beam on two columns with knee braces",
         [&] {
             // 4 m columns clamped at x = 0 and 8 m, a beam at their tops in bars split at the
             // braces' ends (1 m in) and at midspan, braces from 1 m below the tops; 10 kN/m.
             const float xs[] = {0, 100, 400, 700, 800};
             std::vector<CLinha*> viga;
             for (int i = 0; i < 4; ++i)
                 viga.push_back(W200({xs[i], 0, 400}, {xs[i + 1], 0, 400}));
             for (float x : {0.0f, 800.0f}) {
                 Vincular(W200({x, 0, 0}, {x, 0, 300})->NoInicial, {1, 1, 1, 1, 1, 1});
                 W200({x, 0, 300}, {x, 0, 400});
                 W200({x, 0, 300}, {x == 0 ? 100.0f : 700.0f, 0, 400});
             }
             for (CLinha* b : viga)
                 Distribuida(b, -10 * kN / 100);
             return std::vector<Grupo>{{"span between the braces", {viga[1], viga[2]}, viga[1]->NoInicial,
                                        viga[2]->NoFinal, 600}};
         }},
        {"two storeys of 3 m X-braced, the braces joined where they cross",
         [&] {
             // Columns clamped at x = 0 and 6 m; beams at 3 and 6 m under 10 and 3 kN/m: the
             // braced bay is a truss standing up, whose beams are no chords: each spans alone.
             for (float x : {0.0f, 600.0f}) {
                 Vincular(W200({x, 0, 0}, {x, 0, 300})->NoInicial, {1, 1, 1, 1, 1, 1});
                 W200({x, 0, 300}, {x, 0, 600});
             }
             CLinha* piso = W200({0, 0, 300}, {600, 0, 300});
             CLinha* cobertura = W200({0, 0, 600}, {600, 0, 600});
             Distribuida(piso, -10 * kN / 100);
             Distribuida(cobertura, -3 * kN / 100);
             for (float z : {0.0f, 300.0f})
                 for (const auto& [de, para] : {std::pair{Ponto{0, 0, z}, Ponto{600, 0, z + 300}},
                                                std::pair{Ponto{600, 0, z}, Ponto{0, 0, z + 300}}}) {
                     W200(de, {300, 0, z + 150}, 3);
                     W200({300, 0, z + 150}, para, 3);
                 }
             return std::vector<Grupo>{{"floor beam", {piso}, piso->NoInicial, piso->NoFinal, 600},
                                       {"roof beam", {cobertura}, cobertura->NoInicial, cobertura->NoFinal, 600}};
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        VerificarGrupos(c.montar);
    }
}

// The generated table of truss layouts (TrelicasGeradas.h), one family a test: every checked bar
// of a truss within 1 % of the truss's largest sag, between nodes too and its sloped chords
// included, over the span between what holds it, and of that ratio; purlins and beams over their
// own spans; against the independent frame solution.
TEST_F(Flechas, TabelaDeTrelicasIsoladasPlanasEDeAguas) {
    using TrelicasGeradas::Forma;
    VerificarFamilias([](const TrelicasGeradas::Layout& l) {
        return l.familia == "single" &&
               (l.forma == Forma::Plana || l.forma == Forma::DuasAguas || l.forma == Forma::UmaAgua);
    });
}

TEST_F(Flechas, TabelaDeTrelicasIsoladasFinkTesouraEArco) {
    using TrelicasGeradas::Forma;
    VerificarFamilias([](const TrelicasGeradas::Layout& l) {
        return l.familia == "single" &&
               (l.forma == Forma::Fink || l.forma == Forma::Tesoura || l.forma == Forma::Arco);
    });
}

TEST_F(Flechas, TabelaDeTrelicasCruzadasEEmCaixao) {
    VerificarFamilias(
        [](const TrelicasGeradas::Layout& l) { return l.familia == "crossing" || l.familia == "box"; });
}

TEST_F(Flechas, TabelaDeCoberturasDeTrelicas) {
    VerificarFamilias([](const TrelicasGeradas::Layout& l) { return l.familia == "roof"; });
}

TEST_F(Flechas, TabelaDeTrelicasSobrePilaresEVigasComMaosFrancesas) {
    VerificarFamilias([](const TrelicasGeradas::Layout& l) {
        return l.familia == "on columns" || l.familia == "knee braces";
    });
}

TEST_F(Flechas, AvisoDeBarrasSemVerificacao) {
    const struct {
        const char* nome;
        std::vector<std::pair<double, int>> barras; // tilt, type
        int aviso;
        const char* texto;
    } casos[] = {
        {"beam and column", {{0, 4}, {90, 4}, {88, 4}}, 0, nullptr},
        {"2.9 degrees", {{2.9, 4}}, 0, nullptr},
        {"3.1 degrees", {{3.1, 4}}, 2, "Sem verificação de flecha para barras inclinadas."},
        {"truss", {{0, 3}}, 3, "Sem verificação de flecha para barras de treliça."},
        {"both", {{0, 3}, {45, 4}}, 1, "Sem verificação de flecha para barras de treliça ou barras inclinadas."},
    };
    for (const auto& c : casos) {
        Geo().Barras.Limpar();
        float x = 0;
        for (auto [graus, tipo] : c.barras)
            Inclinada(x += 1000, 300, graus, tipo);
        ui.LimparMostrados();
        EXPECT_EQ(v->AvisarFlecha(), c.aviso) << c.nome;
        const auto* m = UltimoMostrado();
        if (!c.texto) {
            EXPECT_EQ(m, nullptr) << c.nome;
            continue;
        }
        ASSERT_NE(m, nullptr) << c.nome;
        EXPECT_EQ(m->texto, c.texto);
        EXPECT_EQ(m->titulo, "Atenção");
        EXPECT_EQ(m->icone, plat::IconeMsg::Aviso);
    }
    // A large model is not scanned: every level beam still gets the warning.
    Geo().Barras.Limpar();
    for (int i = 0; i < 1000; ++i)
        Inclinada(1000.0f * i, 300, 0);
    EXPECT_EQ(v->AvisarFlecha(), 1);
}

} // namespace
