#pragma once
// Frame purlins whose twist nothing holds, built alike for the tests that analyse them in the
// editor and in the batch program. `metro` is one metre in the model's length unit;
// `terca(x1, y1, z1, x2, y2, z2)` adds a purlin bar (its section and load are the caller's),
// `trelica(x1, y1, z1, x2, y2, z2, areaCm2)` a truss bar of that area in cm². Coordinates are
// rounded to the millimetre, as a user types them.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "C_Modelo.h"
#include "GrelhaDupla.h"

struct TercasLivres {
    std::vector<CPonto*> Nos; // three per purlin, from its start
    // Holds of their own, when the purlins are not level or do not start where they are held.
    std::vector<GiroPreso> Presos;
    // The independent solution's hold of each purlin's twist, at its first node.
    std::vector<GiroPreso> Giros() const {
        if (!Presos.empty()) return Presos;
        std::vector<GiroPreso> g;
        for (std::size_t k = 0; k + 2 < Nos.size(); k += 3) {
            const CPonto &a = *Nos[k], &b = *Nos[k + 2];
            const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y, l = std::hypot(dx, dy);
            g.push_back({&a, {dx / l, dy / l, 0}});
        }
        return g;
    }
};

// A purlin of two 6 m bars at 2 m height turned `graus` in plan from X, over three tripods of
// truss bars (legs of 5 cm² to pinned feet on the ground, 1 m before and behind it and 1 m to
// one side, and 1.5 m to the other).
template <class Terca, class Trelica>
TercasLivres MontarTercaSobreTripes(double metro, double graus, Terca terca, Trelica trelica) {
    const auto mm = [&](double x) { return static_cast<float>(std::round(x / metro * 1000) * metro / 1000); };
    const double t = graus * std::acos(-1.0) / 180, eixo[2] = {std::cos(t), std::sin(t)},
                 atravessado[2] = {-eixo[1], eixo[0]};
    const float z = static_cast<float>(2 * metro);
    TercasLivres r;
    for (int k = 0; k < 2; ++k) {
        CLinha* b = terca(mm(6 * k * eixo[0] * metro), mm(6 * k * eixo[1] * metro), z,
                          mm(6 * (k + 1) * eixo[0] * metro), mm(6 * (k + 1) * eixo[1] * metro), z);
        if (k == 0) r.Nos.push_back(b->NoInicial);
        r.Nos.push_back(b->NoFinal);
    }
    for (CPonto* no : r.Nos)
        for (const auto& [ao, at] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {0.0, 1.5}}) {
            CLinha* perna = trelica(no->X, no->Y, z, mm(no->X + (ao * eixo[0] + at * atravessado[0]) * metro),
                                    mm(no->Y + (ao * eixo[1] + at * atravessado[1]) * metro), 0.0f, 5.0);
            std::fill_n(perna->NoFinal->Restricoes, 3, 1);
        }
    return r;
}

// A roof of three Pratt trusses of truss bars (12 m along X, four panels, 1.5 m deep, 6 m
// apart) under purlins along Y at every top node, continuous over the three trusses: the bottom
// chords pinned at their ends (on rollers along X at x = 12 m) and held across at every node,
// the top chords' ends held across, an X brace in the top plane between the first two trusses.
// `nos`: the model's nodes, where the supports go.
template <class Terca, class Trelica>
TercasLivres MontarTelhadoDeTrelicas(double metro, const CListaPontos& nos, Terca terca, Trelica trelica) {
    const auto m = [&](double x) { return static_cast<float>(x * metro); };
    for (int tr = 0; tr < 3; ++tr) {
        const double y = 6.0 * tr;
        for (int i = 0; i < 4; ++i) {
            const double x = 3.0 * i;
            trelica(m(x), m(y), 0.0f, m(x + 3), m(y), 0.0f, 10.0);
            trelica(m(x), m(y), m(1.5), m(x + 3), m(y), m(1.5), 10.0);
            trelica(m(x), m(y), 0.0f, m(x), m(y), m(1.5), 5.0);
            if (i < 2)
                trelica(m(x), m(y), m(1.5), m(x + 3), m(y), 0.0f, 5.0);
            else
                trelica(m(x + 3), m(y), m(1.5), m(x), m(y), 0.0f, 5.0);
        }
        trelica(m(12), m(y), 0.0f, m(12), m(y), m(1.5), 5.0);
    }
    for (int i = 0; i < 4; ++i) {
        const double x = 3.0 * i;
        trelica(m(x), 0.0f, m(1.5), m(x + 3), m(6), m(1.5), 3.0);
        trelica(m(x + 3), 0.0f, m(1.5), m(x), m(6), m(1.5), 3.0);
    }
    TercasLivres r;
    for (int i = 0; i <= 4; ++i)
        for (int k = 0; k < 2; ++k) {
            CLinha* b = terca(m(3.0 * i), m(6.0 * k), m(1.5), m(3.0 * i), m(6.0 * (k + 1)), m(1.5));
            if (k == 0) r.Nos.push_back(b->NoInicial);
            r.Nos.push_back(b->NoFinal);
        }
    for (int i = 0; i < nos.Count(); ++i) {
        CPonto* no = nos.No(i);
        const bool ponta = no->X == 0 || no->X == m(12);
        if (no->Z == 0) {
            no->Restricoes[1] = 1;
            if (ponta) no->Restricoes[2] = 1;
            if (no->X == 0) no->Restricoes[0] = 1;
        } else if (ponta) {
            no->Restricoes[1] = 1;
        }
    }
    return r;
}

// Spans whose twist nothing holds meeting at a node they share, each of two frame bars with a
// node at its middle, between nodes pinned in translation, and hinged in bending where the span
// meets the shared node (its torsion goes on through the node, so the node's turn goes with
// every twist). `metro` is one metre in the model's length unit; `barra(x1, y1, z1, x2, y2, z2)`
// adds a frame bar (its section and load are the caller's; a span that is not level needs a
// section that bends alike about both axes for the independent solution).
enum class TorcoesNumNo {
    DuasBarras,      // level spans at 0 and 30 degrees in plan through a pinned node
    TresVigasEPilar, // two level spans, one sloped up to the node and a column under it
    Caibro,          // one sloped rafter along X, 10 degrees up (no shared node)
    CaibroGirado,    // the same rafter turned 30 degrees in plan
    Diagonal,        // one brace across the three axes (no shared node)
    Pilar,           // one column (no shared node)
    BarraUnica,      // a brace of one bar alone, across the three axes
};
template <class Barra> TercasLivres MontarTorcoesNumNo(double metro, TorcoesNumNo caso, Barra barra) {
    // Ends on whole pairs of millimetres: the middle is then on a whole millimetre too, where
    // the analysis puts it (it reads coordinates to the millimetre; half a millimetre off the
    // line, a span's bending would turn its free twist).
    const auto mm = [&](double x) { return static_cast<float>(std::round(x * 500) * metro / 500); };
    const double pi = std::acos(-1.0);
    TercasLivres r;
    // From a to b: the span's two bars, hinged in bending at a or b; the span's twist held at
    // its other end by the independent solution.
    const auto vao = [&](std::array<double, 3> a, std::array<double, 3> b, bool rotulaA, bool rotulaB) {
        // The middle of the rounded ends, so that the span stays straight.
        const auto meio = [&](int k) { return (mm(a[k]) + mm(b[k])) / 2; };
        CLinha* b1 = barra(mm(a[0]), mm(a[1]), mm(a[2]), meio(0), meio(1), meio(2));
        CLinha* b2 = barra(meio(0), meio(1), meio(2), mm(b[0]), mm(b[1]), mm(b[2]));
        if (rotulaA) b1->Liberacoes[4] = b1->Liberacoes[5] = true;
        if (rotulaB) b2->Liberacoes[10] = b2->Liberacoes[11] = true;
        for (CPonto* no : {b1->NoInicial, b2->NoFinal})
            std::fill_n(no->Restricoes, 3, 1);
        r.Nos.insert(r.Nos.end(), {b1->NoInicial, b1->NoFinal, b2->NoFinal});
        const CPonto* fixo = rotulaA ? b2->NoFinal : b1->NoInicial;
        const double d[3] = {double(b2->NoFinal->X) - b1->NoInicial->X,
                             double(b2->NoFinal->Y) - b1->NoInicial->Y,
                             double(b2->NoFinal->Z) - b1->NoInicial->Z};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        r.Presos.push_back({fixo, {d[0] / l, d[1] / l, d[2] / l}});
    };
    const double c30 = std::cos(pi / 6), s30 = std::sin(pi / 6), c10 = std::cos(pi / 18),
                 s10 = std::sin(pi / 18);
    switch (caso) {
    case TorcoesNumNo::DuasBarras:
        vao({0, 0, 2}, {6, 0, 2}, false, true);
        vao({6, 0, 2}, {6 + 6 * c30, 6 * s30, 2}, true, false);
        break;
    case TorcoesNumNo::TresVigasEPilar:
        vao({0, 0, 3}, {6, 0, 3}, true, false);
        vao({0, 0, 3}, {6 * c30, 6 * s30, 3}, true, false);
        vao({-4.5 * s10, -4.5 * c10, 0}, {0, 0, 3}, false, true);
        vao({0, 0, 0}, {0, 0, 3}, false, true);
        break;
    case TorcoesNumNo::Caibro:
        vao({0, 0, 2}, {6 * c10, 0, 2 + 6 * s10}, false, false);
        break;
    case TorcoesNumNo::CaibroGirado:
        vao({0, 0, 2}, {6 * c10 * c30, 6 * c10 * s30, 2 + 6 * s10}, false, false);
        break;
    case TorcoesNumNo::Diagonal:
        vao({0, 0, 0}, {3, 4, 5}, false, false);
        break;
    case TorcoesNumNo::Pilar:
        vao({0, 0, 0}, {0, 0, 6}, false, false);
        break;
    case TorcoesNumNo::BarraUnica: {
        CLinha* b1 = barra(mm(0), mm(0), mm(0), mm(3), mm(4), mm(5));
        for (CPonto* no : {b1->NoInicial, b1->NoFinal})
            std::fill_n(no->Restricoes, 3, 1);
        r.Nos.insert(r.Nos.end(), {b1->NoInicial, b1->NoFinal});
        const double l = std::sqrt(50.0);
        r.Presos.push_back({b1->NoInicial, {3 / l, 4 / l, 5 / l}});
        break;
    }
    }
    return r;
}

// Lines of frame bars whose twist nothing holds, laid `graus` in plan from X with the coordinates
// the trigonometry gives them: the analysis reads them to the millimetre, which kinks a skew line
// by up to 0.8 mm, so that its twist is nearly, not exactly, free.
enum class LinhaLivre {
    Viga,   // a 6 m beam on two nodes pinned in translation, 10 kN (1,000 kgf) down at its middle
    Terca,  // a purlin of 6 m bars over tripods (MontarTercaSobreTripes), 3 kgf/cm down
    Cadeia, // three 6 m spans at 0, 50 and 110 degrees from the first, each of two bars, meeting
            // at nodes pinned in translation where both are hinged in bending, 3 kgf/cm down
};
struct LinhasLivres {
    std::vector<std::vector<CPonto*>> Linhas; // each straight line's nodes, from its start
    std::vector<CPonto*> Meios;               // where a torque about the line acts, per line
    // Nodes where lines meet hinged in bending: their turn goes with the twist of each line
    // there (and about the vertical with nothing at all).
    std::vector<CPonto*> Rotulados;
};
// `barras`: the beam's elements (2: 3 m each; 3: 3, 1.5 and 1.5 m, the load at 3 m) or the
// purlin's bars; `metro` one metre in the model's length unit; `barra(x1, y1, z1, x2, y2, z2)`
// adds a frame bar with its section, `trelica(..., areaCm2)` a truss bar, `carga(barra)` the
// distributed load on a bar, `forca(no)` the beam's force.
template <class Barra, class Trelica, class Carga, class Forca>
LinhasLivres MontarLinhaLivre(double metro, LinhaLivre tipo, double graus, int barras, Barra barra,
                              Trelica trelica, Carga carga, Forca forca) {
    const double pi = std::acos(-1.0);
    const auto m = [&](double x) { return static_cast<float>(x * metro); };
    LinhasLivres r;
    const auto linha = [&](double x0, double y0, double z, double angulo, const std::vector<double>& pontos,
                           bool rotulaInicio, bool rotulaFim, bool carregar) {
        const double t = angulo * pi / 180, c = std::cos(t), s = std::sin(t);
        std::vector<CPonto*> nos;
        for (std::size_t k = 0; k + 1 < pontos.size(); ++k) {
            CLinha* b = barra(m(x0 + pontos[k] * c), m(y0 + pontos[k] * s), m(z), m(x0 + pontos[k + 1] * c),
                              m(y0 + pontos[k + 1] * s), m(z));
            if (k == 0 && rotulaInicio) b->Liberacoes[4] = b->Liberacoes[5] = true;
            if (k + 2 == pontos.size() && rotulaFim) b->Liberacoes[10] = b->Liberacoes[11] = true;
            if (k == 0) nos.push_back(b->NoInicial);
            nos.push_back(b->NoFinal);
            if (carregar) carga(b);
        }
        for (const bool rotula : {rotulaInicio, rotulaFim}) {
            CPonto* no = rotula == rotulaInicio ? nos.front() : nos.back();
            if (rotula && std::find(r.Rotulados.begin(), r.Rotulados.end(), no) == r.Rotulados.end())
                r.Rotulados.push_back(no);
        }
        r.Linhas.push_back(nos);
        return nos;
    };
    switch (tipo) {
    case LinhaLivre::Viga: {
        const auto nos = linha(0, 0, 0, graus, barras == 2 ? std::vector<double>{0, 3, 6} : std::vector<double>{0, 3, 4.5, 6},
                               false, false, false);
        std::fill_n(nos.front()->Restricoes, 3, 1);
        std::fill_n(nos.back()->Restricoes, 3, 1);
        forca(nos[1]);
        r.Meios.push_back(nos[1]);
        break;
    }
    case LinhaLivre::Terca: {
        std::vector<double> pontos;
        for (int k = 0; k <= barras; ++k)
            pontos.push_back(6.0 * k);
        const auto nos = linha(0, 0, 2, graus, pontos, false, false, true);
        const double t = graus * pi / 180, eixo[2] = {std::cos(t), std::sin(t)}, atravessado[2] = {-eixo[1], eixo[0]};
        for (CPonto* no : nos)
            for (const auto& [ao, at] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {0.0, 1.5}}) {
                CLinha* perna = trelica(no->X, no->Y, no->Z, static_cast<float>(no->X + (ao * eixo[0] + at * atravessado[0]) * metro),
                                        static_cast<float>(no->Y + (ao * eixo[1] + at * atravessado[1]) * metro), 0.0f, 5.0);
                std::fill_n(perna->NoFinal->Restricoes, 3, 1);
            }
        r.Meios.push_back(nos[1]);
        break;
    }
    case LinhaLivre::Cadeia: {
        double x = 0, y = 0;
        const double angulos[3] = {0, 50, 110};
        for (int k = 0; k < 3; ++k) {
            const auto nos = linha(x, y, 3, graus + angulos[k], {0, 3, 6}, k > 0, k < 2, true);
            std::fill_n(nos.front()->Restricoes, 3, 1);
            std::fill_n(nos.back()->Restricoes, 3, 1);
            r.Meios.push_back(nos[1]);
            const double t = (graus + angulos[k]) * pi / 180;
            x += 6 * std::cos(t);
            y += 6 * std::sin(t);
        }
        break;
    }
    }
    return r;
}

// Each line's twist as a rigid turn about the axis from its first to its last node (each node
// turns about it and moves as a point of the turning line), and every turn of the nodes where
// lines meet hinged, 6 values a node in node list order: an orthonormal basis of what they span,
// to take out of an answer.
inline std::vector<std::vector<double>> TorcoesRigidas(const CListaPontos& nos, const LinhasLivres& l,
                                                       double milimetro = 0) {
    std::vector<std::vector<double>> base, vetores;
    for (const CPonto* p : l.Rotulados)
        for (int k = 0; k < 3; ++k) {
            vetores.emplace_back(6 * static_cast<std::size_t>(nos.Count()), 0.0);
            vetores.back()[6 * static_cast<std::size_t>(nos.IndexOf(p)) + 3 + k] = 1.0;
        }
    for (const auto& linha : l.Linhas) {
        const auto a = Coordenadas(*linha.front(), milimetro), b = Coordenadas(*linha.back(), milimetro);
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        for (double& x : u)
            x /= n;
        std::vector<double> v(6 * static_cast<std::size_t>(nos.Count()), 0.0);
        for (const CPonto* p : linha) {
            if (std::find(l.Rotulados.begin(), l.Rotulados.end(), p) != l.Rotulados.end()) continue;
            const auto c = Coordenadas(*p, milimetro);
            const double r[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            double* q = &v[6 * static_cast<std::size_t>(nos.IndexOf(p))];
            q[0] = u[1] * r[2] - u[2] * r[1], q[1] = u[2] * r[0] - u[0] * r[2], q[2] = u[0] * r[1] - u[1] * r[0];
            for (int k = 0; k < 3; ++k)
                q[3 + k] = u[k];
        }
        vetores.push_back(std::move(v));
    }
    for (std::vector<double>& v : vetores) {
        for (int passada = 0; passada < 2; ++passada)
            for (const auto& e : base) {
                double p = 0;
                for (std::size_t i = 0; i < v.size(); ++i)
                    p += e[i] * v[i];
                for (std::size_t i = 0; i < v.size(); ++i)
                    v[i] -= p * e[i];
            }
        double norma = 0;
        for (double x : v)
            norma += x * x;
        for (double& x : v)
            x /= std::sqrt(norma);
        base.push_back(std::move(v));
    }
    return base;
}

inline void TirarTorcoes(std::vector<double>& u, const std::vector<std::vector<double>>& base) {
    for (const auto& e : base) {
        double p = 0;
        for (std::size_t i = 0; i < u.size(); ++i)
            p += e[i] * u[i];
        for (std::size_t i = 0; i < u.size(); ++i)
            u[i] -= p * e[i];
    }
}

// Each line's twist held about its axis at one of its nodes, for the independent solution:
// `escolha` runs over every way to pick them (the first line's node varying fastest); none
// when it is past the last.
inline std::vector<GiroPreso> GirosDasLinhas(const LinhasLivres& l, std::size_t escolha = 0, double milimetro = 0) {
    std::vector<GiroPreso> g;
    for (const auto& linha : l.Linhas) {
        const auto a = Coordenadas(*linha.front(), milimetro), b = Coordenadas(*linha.back(), milimetro);
        const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        g.push_back({linha[escolha % linha.size()], {d[0] / n, d[1] / n, d[2] / n}});
        escolha /= linha.size();
    }
    return escolha == 0 ? g : std::vector<GiroPreso>{};
}
