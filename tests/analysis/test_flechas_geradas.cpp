// The deflection check against the generated table of layouts and loads (FlechasGeradas.h): each
// row built in the editor, analysed by the real analysis library and checked as the results page
// checks it; every checked bar must read its member's deflection from the points that carry it,
// worked from the layout and an independent solve of the same model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "CadeiaAnalise.h"
#include "FlechasGeradas.h"

namespace {

using namespace FlechasGeradas;

// A family of the table, or a part of one (its rows `parte`, `parte + partes`, ...).
struct Familia {
    const char* familia;
    const char* nome;
    int parte = 0, partes = 1;
};

class FlechasGeradasBase : public CadeiaAnalise {
protected:
    Gerador NovoGerador() {
        return Gerador({[this](const Ponto& p, const Ponto& q, int tipo) {
                            CLinha* b = Geo().Barras.Barra(HarnessComandos::Barra(p[0], p[1], p[2], q[0], q[1], q[2], tipo));
                            b->ModuloElasticidade = static_cast<float>(EAco);
                            b->ModuloCisalhamento = G;
                            S_DadosDimensionamento& d = *b->Dimensionamento;
                            d.Area = W200.area, d.Iy = W200.iy, d.Iz = W200.iz, d.Ix = W200.ix;
                            return b;
                        },
                        [](CPonto* no, std::array<int, 6> c) { Vincular(no, c); },
                        [this](CPonto* no, int componente, float valor) { Concentrada(no, componente, valor, 0); },
                        [this](CLinha* b, float q) { Distribuida(b, q); }},
                       [this](CLinha* b, float q, int estado) { Distribuida(b, q, estado); });
    }
    CGeometria& Geo() { return v->Modelo->Geometria; }
    // A row built on a new model, analysed in one combination and checked; what is off, with the
    // worst ratios of reading to expectation.
    Resultado VerificarLinha(const Linha& l) {
        v->NovoModelo();
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        Mensagens.Limpar();
        for (std::size_t e = 1; e < l.combinacao.size(); ++e)
            v->Modelo->Carregamentos.AdicionarEstado("Estado " + std::to_string(e + 1));
        Gerador g = NovoGerador();
        const std::vector<Faixa> faixas = l.montar(g);
        if (l.combinacao.empty()) {
            Combinacao("C1", {{0, 1.0f, 1.0f}});
        } else {
            S_Combinacao* c = Combinacao("C1", {});
            for (std::size_t e = 0; e < l.combinacao.size(); ++e) {
                c->Ativo[e] = true;
                c->Gama[e] = l.combinacao[e][0], c->Psi0[e] = l.combinacao[e][1], c->Psi12[e] = l.combinacao[e][2];
            }
        }
        Executar({"ANAL"});
        if (!v->Modelo->Analisado) return {"\n    not analysed", 0, 0, 0};
        v->CalcularFlechas(0);
        const std::vector<double> fatores = FatoresDaForma(l);
        const std::vector<double> u = DeslocamentosPorticoIndependentes(*v->Modelo, {}, 0, {}, fatores);
        return Comparar(*v->Modelo, Esperados(*v->Modelo, u, faixas, fatores),
                        [this](const CLinha& b) { return v->RazaoFlecha(b); });
    }
};

// How a family shows in a failed test's name.
void PrintTo(const Familia& f, std::ostream* os) { *os << f.nome; }

class TabelaGeradaDeFlechas : public FlechasGeradasBase, public ::testing::WithParamInterface<Familia> {};
class AncorasDaTabelaDeFlechas : public FlechasGeradasBase {};

// What the table expects, worked by hand on a few layouts of each family its builders make:
// every member's reading (from the independent solve and the points that carry it) against its
// closed form. E = 20500 kN/cm²; W 200: I = 2611 cm⁴, A = 34.2 cm²; W 310: I = 8581 cm⁴; W 410:
// I = 15690 cm⁴; W 530: I = 55157 cm⁴. Deflections in cm, the ratio to span / 250.
TEST_F(AncorasDaTabelaDeFlechas, LeiturasEsperadasIgualamAsFormasFechadas) {
    const double E = EAco / kN; // kN/cm²
    const auto simples = [&](double w, double L, double I) { return 5 * w * std::pow(L, 4) / (384 * E * I); };
    // The largest sag of a simple span under w with a sagging end moment M at x = L:
    // v(x) = w·x(L³ − 2Lx² + x³)/24EI + M·x(L² − x²)/6EIL.
    const auto comMomento = [&](double w, double M, double L, double I) {
        double maior = 0;
        for (int k = 0; k <= 2000; ++k) {
            const double x = L * k / 2000.0;
            maior = std::max(maior, std::fabs(w * x * (L * L * L - 2 * L * x * x + x * x * x) / (24 * E * I) +
                                              M * x * (L * L - x * x) / (6 * E * I * L)));
        }
        return maior;
    };
    // Four equal spans, w (down, kN/cm) on each: the three-moment equation
    // M(i-1) + 4 M(i) + M(i+1) = -(w(i) + w(i+1)) L²/4 for the inner supports' moments.
    const auto tresMomentos = [](std::array<double, 4> w, double L) {
        const double r[3] = {-(w[0] + w[1]) * L * L / 4, -(w[1] + w[2]) * L * L / 4, -(w[2] + w[3]) * L * L / 4};
        // 4 M1 + M2 = r0; M1 + 4 M2 + M3 = r1; M2 + 4 M3 = r2.
        const double m2 = (r[1] - r[0] / 4 - r[2] / 4) / (4 - 0.5);
        return std::array<double, 3>{(r[0] - m2) / 4, m2, (r[2] - m2) / 4};
    };
    const std::array<double, 3> m = tresMomentos({-0.015, 0.03, 0.03, 0.03}, 600);
    // A propped span (the two-span beam's by symmetry): q·x(L³ − 3Lx² + 2x³)/48EI at
    // x = L(1 + √33)/16.
    const auto apoiadaEngastada = [&](double w, double L, double I) {
        const double x = L * (1 + std::sqrt(33.0)) / 16;
        return w * x * (L * L * L - 3 * L * x * x + 2 * x * x * x) / (48 * E * I);
    };
    // Four rafters of 12 m hinged on their columns, three purlins continuous over them at 3, 6 and
    // 9 m (18 m long, their ends free to turn: the rafters' twist holds next to nothing), w[k]
    // kN/cm down on rafter k and `P` kN at the middle of rafter `h`; the largest sag of rafter
    // `qual` from its ends, by the flexibility method. The purlins' forces up on the inner rafters
    // are unknown, those on the outer ones follow from each purlin's balance; an inner rafter's
    // deflection at a purlin, less the outer rafters' chord there, is the purlin's bending under
    // its forces as a simple span of 18 m.
    const auto galpao = [&](std::array<double, 4> w, double P, int h, int qual, double Ir, double Ip) {
        const double L = 1200, Lp = 1800, x[3] = {300, 600, 900};
        const auto viga = [](double vao, double EI) {
            // The deflection at s of a simple span under a unit load at c.
            return [=](double s, double c) {
                const double a = std::min(s, c), b = vao - std::max(s, c);
                return a * b * (vao * vao - a * a - b * b) / (6 * vao * EI);
            };
        };
        const auto g = viga(L, E * Ir), gp = viga(Lp, E * Ip);
        const auto uniforme = [&](double s) { return s * (L * L * L - 2 * L * s * s + s * s * s) / (24 * E * Ir); };
        // F[k][j], up on rafter k at purlin j; the outer rafters' from the purlin's balance.
        const auto forcas = [](const std::array<double, 6>& v) {
            std::array<std::array<double, 3>, 4> F{};
            for (int j = 0; j < 3; ++j) {
                F[1][j] = v[j], F[2][j] = v[3 + j];
                F[3][j] = -(F[1][j] + 2 * F[2][j]) / 3, F[0][j] = -(2 * F[1][j] + F[2][j]) / 3;
            }
            return F;
        };
        const auto flecha = [&](const std::array<std::array<double, 3>, 4>& F, int k, double s) {
            double d = w[k] * uniforme(s) + (k == h ? P * g(s, 600) : 0);
            for (int j = 0; j < 3; ++j)
                d -= F[k][j] * g(s, x[j]);
            return d;
        };
        // The compatibility equations, linear in the six unknowns: their matrix column by column.
        const auto residuo = [&](const std::array<double, 6>& v) {
            const auto F = forcas(v);
            std::array<double, 6> r{};
            for (int k = 1; k <= 2; ++k)
                for (int j = 0; j < 3; ++j) {
                    const double corda = (1 - k / 3.0) * flecha(F, 0, x[j]) + k / 3.0 * flecha(F, 3, x[j]);
                    const double purlin = gp(600.0 * k, 600) * F[1][j] + gp(600.0 * k, 1200) * F[2][j];
                    r[static_cast<std::size_t>(3 * (k - 1) + j)] = flecha(F, k, x[j]) - corda - purlin;
                }
            return r;
        };
        double A[6][7];
        const std::array<double, 6> r0 = residuo({});
        for (int c = 0; c < 6; ++c) {
            std::array<double, 6> e{};
            e[static_cast<std::size_t>(c)] = 1;
            const std::array<double, 6> rc = residuo(e);
            for (int i = 0; i < 6; ++i)
                A[i][c] = rc[static_cast<std::size_t>(i)] - r0[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < 6; ++i)
            A[i][6] = -r0[static_cast<std::size_t>(i)];
        for (int p = 0; p < 6; ++p)
            for (int i = p + 1; i < 6; ++i)
                for (int j = 6; j >= p; --j)
                    A[i][j] -= A[i][p] / A[p][p] * A[p][j];
        std::array<double, 6> v{};
        for (int i = 5; i >= 0; --i) {
            double soma = A[i][6];
            for (int j = i + 1; j < 6; ++j)
                soma -= A[i][j] * v[static_cast<std::size_t>(j)];
            v[static_cast<std::size_t>(i)] = soma / A[i][i];
        }
        const auto F = forcas(v);
        double maior = 0;
        for (int k = 0; k <= 1200; ++k)
            maior = std::max(maior, flecha(F, qual, k));
        return maior;
    };
    // Three cantilevers of 3 m (EIc) under w[k], their tips joined by an edge beam of 6 m (EIb)
    // that turns freely on them: the middle tip pushes it down by R, the outer ones hold R/2 each.
    // Returns the middle tip's fall and the edge beam's sag from its ends.
    const auto marquise = [&](double wFora, double wMeio, double Ic, double Ib) {
        const double L = 300, Le = 600;
        const double balanco = L * L * L / (3 * E * Ic), carga = L * L * L * L / (8 * E * Ic),
                     borda = Le * Le * Le / (48 * E * Ib);
        // wMeio·carga − R·balanco − (wFora·carga + R/2·balanco) = R·borda.
        const double R = (wMeio - wFora) * carga / (1.5 * balanco + borda);
        return std::pair{wMeio * carga - R * balanco, R * borda};
    };
    // A beam of 12 m crossed at its midspan by an equal one at that one's quarter point, w on both:
    // the force F between them makes their deflections meet, 5wL⁴/384EI − FL³/48EI at the first's
    // midspan and wx(L³ − 2Lx² + x³)/24EI + Fa²b²/3LEI at the other's quarter point (x = a = L/4).
    const auto cruzadaNoQuarto = [&](double w, double L, double I) {
        const double ei = E * I, a = L / 4, b = L - a;
        const double meio = 5 * w * std::pow(L, 4) / (384 * ei), quarto = w * a * (L * L * L - 2 * L * a * a + a * a * a) / (24 * ei);
        const double F = (meio - quarto) / (L * L * L / (48 * ei) + a * a * b * b / (3 * L * ei));
        return meio - F * L * L * L / (48 * ei);
    };
    const struct {
        const char* nome;
        std::function<std::vector<Faixa>(Gerador&)> montar;
        std::size_t faixa;   // the member read
        double flecha, vao;  // its closed form (cm) and span (cm)
        double tolerancia;
    } casos[] = {
        // Rafters equally loaded hinged on their columns: the purlins carry nothing, each rafter is
        // a simple span, 5wL⁴/384EI = 3.358 cm for 4 kN/m over 12 m.
        {"shed of equal frames, rafter 2", [](Gerador& g) { return Galpao(g, {4, 4, 4, 4}, 0, 1, true, 0); }, 1,
         simples(0.04, 1200, 15690), 1200, 0.002},
        // Equal cantilevers joined at their tips: the edge beam carries nothing, wL⁴/8EI = 0.3454
        // cm for 6 kN/m over 3 m, over twice the length.
        {"three equal canopy cantilevers, the middle one", [](Gerador& g) { return Marquise(g, {6, 6, 6}, W310, W200, 0); }, 1,
         0.06 * std::pow(300.0, 4) / (8 * E * 8581), 600, 0.002},
        // Two W 310 beams of 12 m under 5 kN/m, one crossed at its midspan by the other at its
        // quarter point: 6.26 cm, 0.885 of its sag alone.
        {"W 310 crossed at midspan by an equal one at its quarter point", [](Gerador& g) { return Cruzamento(g, 0.5f, 0.25f, 1, 1, 5, 5, 0); },
         0, cruzadaNoQuarto(0.05, 1200, 8581), 1200, 0.005},
        // Two equal spans, 3 kN/m up on one and down on the other: no moment over the middle
        // support, each a simple span: 0.9458 cm.
        {"purlin of two spans loaded both ways, the first", [](Gerador& g) { return TercaContinua(g, {3, -3}, 0); }, 0,
         simples(0.03, 600, 2611), 600, 0.002},
        {"purlin of two spans loaded both ways, the second", [](Gerador& g) { return TercaContinua(g, {3, -3}, 0); }, 1,
         simples(0.03, 600, 2611), 600, 0.002},
        // Two equal spans under 3 kN/m: 0.00542 wL⁴/EI = 0.3934 cm.
        {"purlin of two spans down", [](Gerador& g) { return TercaContinua(g, {-3, -3}, 0); }, 0,
         apoiadaEngastada(0.03, 600, 2611), 600, 0.002},
        // Four spans along Y, 1.5 kN/m up on the first and 3 down on the others: M1 = -72.3 kN.cm
        // (-0.0067 qL² for q = 3 kN/m), the edge span bows up 0.503 cm.
        {"purlin of four spans, the edge one under suction", [](Gerador& g) { return TercaContinua(g, {1.5f, -3, -3, -3}, 90); }, 0,
         comMomento(-0.015, m[0], 600, 2611), 600, 0.002},
        // Hinged on 3 m columns, two spans of 9 m under 12 kN/m: 7.966 cm (the columns' unequal
        // shortening, 0.04 cm, moves it by 0.1 %).
        {"W 200 over three columns hinged at their tops, 12 kN/m down",
         [](Gerador& g) { return VigaSobrePilares(g, 2, 900, {-12}, 0, true, 0); }, 0, apoiadaEngastada(0.12, 900, 2611), 900, 0.005},
        {"the same, 12 kN/m up and 80 kN at each head",
         [](Gerador& g) { return VigaSobrePilares(g, 2, 900, {12}, 80, true, 0); }, 1, apoiadaEngastada(0.12, 900, 2611), 900, 0.005},
        // W 310 beams framing into a W 530 girder: each a simple span of 6 m, 0.9593 cm; the girder
        // under their ends' 30 kN at its quarter points and middle: 2.375 PL³/48EI = 2.269 cm.
        {"W 310 beam framing into a W 530 girder", [](Gerador& g) { return VigasNaPrincipal(g, W530, W310, false, 0); }, 2,
         simples(0.1, 600, 8581), 600, 0.005},
        {"the W 530 girder", [](Gerador& g) { return VigasNaPrincipal(g, W530, W310, false, 0); }, 0,
         2.375 * 30 * std::pow(1200.0, 3) / (48 * E * 55157), 1200, 0.005},
        // W 310 rafters (I = 8581 cm⁴) hinged on their columns under 3/6/6/3 kN/m, W 530 purlins:
        // the inner rafters sag 7.28 cm over 12 m, between the 6.91 of 4.5 kN/m (rigid purlins)
        // and the 9.21 of 6 kN/m (none); with a hoist of 40 kN on the second, 9.07 cm.
        {"shed of W 530 purlins over W 310 rafters, 3/6/6/3 kN/m, rafter 2",
         [](Gerador& g) { return Galpao(g, {3, 6, 6, 3}, 0, 1, true, 0, W310, W530); }, 1,
         galpao({0.03, 0.06, 0.06, 0.03}, 0, 1, 1, 8581, 55157), 1200, 0.005},
        {"the same under 4 kN/m, a hoist of 40 kN on rafter 2",
         [](Gerador& g) { return Galpao(g, {4, 4, 4, 4}, 40, 1, true, 0, W310, W530); }, 1,
         galpao({0.04, 0.04, 0.04, 0.04}, 40, 1, 1, 8581, 55157), 1200, 0.005},
        // Canopy of W 310 cantilevers under 2/14/2 kN/m, a W 200 edge beam: the middle tip falls
        // 0.586 cm (0.806 without the beam), the edge beam sags 0.361 cm from its ends.
        {"canopy 2/14/2, the middle cantilever", [](Gerador& g) { return Marquise(g, {2, 14, 2}, W310, W200, 0); }, 1,
         marquise(0.02, 0.14, 8581, 2611).first, 600, 0.005},
        {"canopy 2/14/2, the edge beam", [](Gerador& g) { return Marquise(g, {2, 14, 2}, W310, W200, 0); }, 3,
         marquise(0.02, 0.14, 8581, 2611).second, 600, 0.005},
        // A roof of 24 trusses (the flat Pratt below) 6 m apart, W 200 purlins at every top node
        // under 3 kN/m: far from its ends the trusses sag alike, each purlin is clamped at both
        // ends and gives 18 kN to each top node. A middle purlin: wL⁴/384EI = 0.1892 cm; the
        // middle truss: 1.8 times the truss below, 0.4279 cm.
        {"large roof, a middle purlin", [](Gerador& g) { return GrandeCobertura(g, Contraventamento::UmPainel); },
         2 * TrelicasDaGrandeCobertura + 3 * (TrelicasDaGrandeCobertura - 1) + TrelicasDaGrandeCobertura / 2 - 1,
         0.03 * std::pow(600.0, 4) / (384 * E * 2611), 600, 0.005},
        {"large roof, the middle truss", [](Gerador& g) { return GrandeCobertura(g, Contraventamento::UmPainel); }, TrelicasDaGrandeCobertura,
         1.8 * 0.2377, 1200, 0.02},
        // A Pratt of six 2 m panels, 1.5 m deep, its web of rods, 10 kN at each top node, pinned and
        // on a roller: by virtual work over the pin-jointed truss (EA = 701100 kN), half of
        // Σ N·n·L: bottom chord 18667, top 42667, diagonals 15625, verticals 5625 kN·cm, so
        // 2 × 82583 / 701100 = 0.2356 cm at the bottom middle node, and 0.0021 more at the top one
        // over the middle post's shortening: 0.2377 cm. Its chords' bending stiffens it a little.
        {"flat Pratt of six panels, web of rods",
         [](Gerador& g) {
             Layout l;
             l.paineis = 6, l.altura = 150, l.talao = 100, l.almaDeTrelica = true;
             return Trelica(g, l, Apoio::Simples);
         },
         0, 0.2377, 1200, 0.02},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        v->NovoModelo();
        Gerador g = NovoGerador();
        const std::vector<Faixa> faixas = c.montar(g);
        ASSERT_LT(c.faixa, faixas.size());
        const std::vector<double> u = DeslocamentosPorticoIndependentes(*v->Modelo);
        const Razao r = Maior(*v->Modelo, u, faixas[c.faixa].leitura, v->Modelo->Opcoes.FlechaMaxima);
        EXPECT_NEAR(r.flecha, c.flecha, c.tolerancia * c.flecha) << faixas[c.faixa].nome;
        EXPECT_NEAR(r.vao, c.vao, 1e-6);
    }
}

// Every row of the family: each checked bar within 1 % (a pitched truss's 3 %) of its member's
// reading, or of its range; none low by more than that. A row off prints its layout and, a line
// a bar, the bar's reading and what it must read.
TEST_P(TabelaGeradaDeFlechas, CadaBarraLeOQueSustentaOMembro) {
    const Familia f = GetParam();
    int linhas = 0, erradas = 0, barras = 0;
    double menor = 1, maior = 1;
    std::string fora;
    int i = 0;
    for (const Linha& l : Tabela()) {
        if (l.familia != f.familia || i++ % f.partes != f.parte) continue;
        ++linhas;
        const Resultado r = VerificarLinha(l);
        barras += r.barras;
        if (r.fora.empty()) continue;
        ++erradas;
        menor = std::min(menor, r.menor), maior = std::max(maior, r.maior);
        fora += "\n  " + l.descricao + ":" + r.fora;
    }
    EXPECT_GT(linhas, 0);
    EXPECT_GT(barras, linhas);
    char resumo[200];
    std::snprintf(resumo, sizeof resumo, "%s: %d of %d rows off, readings from %.2f to %.2f of what they must read",
                  f.familia, erradas, linhas, menor, maior);
    EXPECT_EQ(erradas, 0) << resumo << fora;
}

INSTANTIATE_TEST_SUITE_P(
    Familias, TabelaGeradaDeFlechas,
    ::testing::Values(Familia{"trusses", "Trelicas1", 0, 4}, Familia{"trusses", "Trelicas2", 1, 4},
                      Familia{"trusses", "Trelicas3", 2, 4}, Familia{"trusses", "Trelicas4", 3, 4},
                      Familia{"open panels", "PaineisSemDiagonal1", 0, 2}, Familia{"open panels", "PaineisSemDiagonal2", 1, 2},
                      Familia{"double-layer grids", "GrelhasDuplas"}, Familia{"braced roofs", "CoberturasContraventadas"},
                      Familia{"large braced roofs", "GrandesCoberturasContraventadas"},
                      Familia{"beams over columns", "VigasSobrePilares"},
                      Familia{"spans loaded both ways", "VaosCarregadosNosDoisSentidos"},
                      Familia{"portals under wind", "PorticosSoAoVento"}, Familia{"sheds", "Galpoes"},
                      Familia{"girders and grillages", "VigasPrincipaisEGrelhas"}, Familia{"canopies", "Marquises"},
                      Familia{"polygonal members", "MembrosPoligonais"}, Familia{"crossings", "Cruzamentos"},
                      Familia{"combinations", "Combinacoes"}, Familia{"secondary trusses", "Secundarias"},
                      Familia{"double-layer grids on their supports", "GrelhasNosApoios"},
                      Familia{"overhangs past hangers", "BalancosAlemDosPendurais"},
                      Familia{"scissor trusses", "Tesouras"}, Familia{"girders on girders", "VigasSobreVigas"},
                      Familia{"beams bearing on softer girders", "VigasSobreVigasMaisFlexiveis"},
                      Familia{"trusses braced at their ends", "TrelicasContraventadasNasPontas"}),
    [](const ::testing::TestParamInfo<Familia>& i) { return std::string(i.param.nome); });

} // namespace
