#pragma once
// A generated table of layouts and loads for the deflection check, each row with the reading
// each member must show, worked from what carries the member, which the builder knows by
// construction, and from an independent solve of the same model (GrelhaDupla.h):
// - a member's reading is its largest vertical deflection relative to the points that carry it,
//   over their distance in plan; a cantilever's, its largest fall from its root, over twice its
//   length (FlechaEntre and QuedaDesde);
// - a truss is one member: the chord that sags most reads the truss's largest sag from its
//   supports (between nodes too, its sloped chords included); another chord may read as little as
//   its own line's sag from its own ends and as much as the truss's largest. A pitched truss's
//   level chord may be read alone: within 3 %. A double-layer grid is a truss both ways, its span
//   its side;
// - a beam crossing another: where the other pushes it up (carries a share of it) and is at
//   least as stiff, the crossing is a point that carries it, though one that sinks; an engineer
//   checking serviceability reads it there, and may read it over its whole span as a member that
//   runs past the sinking points: both are accepted, whichever is the larger. Where the other
//   pushes it down, or not at all (equal beams evenly loaded crossing at their midspans), it is
//   no support: the whole span. A beam that ends at another ends on it. An unloaded member that
//   passes load between members of unequal sag (a purlin over rafters, a canopy's edge beam) is
//   such a beam; the members it pushes up are read over their own spans all the same;
// Every checked bar must lie within 1 % of that (or of that range), none low by more than 1 %.
//
// The families: trusses of every web, flat and pitched, simple, continuous, with overhangs, on
// portal columns, carried by another truss and in leaning planes; double-layer grids; braced
// roofs, plain and skewed; beams over columns with head loads, spans loaded both ways and portals
// under wind; sheds of continuous purlins; girders and grillages; canopies joined by an edge beam.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "GrelhaDupla.h"
#include "TrelicasGeradas.h"

namespace FlechasGeradas {

using TrelicasGeradas::Alma;
using TrelicasGeradas::Forma;
using TrelicasGeradas::kN;
using TrelicasGeradas::Layout;
using TrelicasGeradas::NoPlano;
using TrelicasGeradas::Ponto;
using TrelicasGeradas::Trecho;

// A section: area (cm²), inertias about the bar's local y (upright in a level bar) and z, and
// the torsion constant (cm⁴). A bar that is not level bends alike about both axes.
struct Secao {
    float area, iy, iz, ix;
};
inline constexpr Secao W200{34.2f, 2611, 2611, 100};   // W 200 x 26.6, taken alike both ways
inline constexpr Secao W150{16.6f, 635, 82, 2};        // W 150 x 13
inline constexpr Secao W310{49.7f, 8581, 727, 13};     // W 310 x 38.7
inline constexpr Secao W410{59.2f, 15690, 514, 20};    // W 410 x 46.1
inline constexpr Secao W530{92.6f, 55157, 1860, 40};   // W 530 x 72
// A closed section bending as a W 310 (a curved beam's twist carries its bending from piece to
// piece).
inline constexpr Secao W310Caixao{49.7f, 8581, 727, 1300};
inline constexpr double EAco = 20500 * kN;               // kgf/cm²

// What the checked bars of a member must read. `leitura`: the member's reading, the largest
// ratio of these spans (a span whose b is null is a cantilever from a, over its vao). `minima`,
// when given: the least the bars may read, `leitura` then the most. `trelica`: the chords of one
// truss span share it; the one whose own line (`linha`, from the span's supports) sags most reads
// `leitura` exactly. `nos` and `cruzamentos`: a beam's nodes from end to end, and those of them
// where other members cross it: each bar may read its stretch between the beam's ends and the
// crossings it leans on (where its bars push the node down: what crosses there carries a share
// of it), or `leitura`, whichever is the larger. `encontros`: for a beam that carries load of its
// own, every node between its ends where another member meets it; each bar then reads the
// largest of the spans between two of its ends and those nodes that take it in and that run only
// past nodes going down with the beam (on the sag's side of the span's chord by half the span's
// sag there, times 4t(1 - t)), the stiffness of what meets it notwithstanding.
struct Faixa {
    std::string nome;
    std::vector<CLinha*> barras;
    std::vector<Trecho> leitura;
    std::vector<Trecho> minima = {};
    int trelica = -1;
    Trecho linha = {};
    double tolerancia = 0.01;
    bool semVerificacao = false; // it may show no check (-1) instead
    bool semTeto = false;        // with `medir`: its upper bound left open
    std::vector<const CPonto*> nos = {};
    std::set<const CPonto*> cruzamentos = {};
    std::set<const CPonto*> encontros = {};
    // A grid's line: its reading from the places in plan of the grid's supports (sag, span), by the
    // solve; the line of its grid (`trelica`) that reads most reads the grid's, the others between
    // their own and that.
    std::function<std::pair<double, double>(const CModelo&, const std::vector<double>&)> medir = {};
    // With `medir`, another reading as right (a bar whose middle is a support's place: it may be
    // read with the span or the overhang on either side of it).
    std::function<std::pair<double, double>(const CModelo&, const std::vector<double>&)> outra = {};
};

// What the builder needs from the test (TrelicasGeradas::Construtor) and the truss builder.
class Gerador {
public:
    // `noEstado`: a uniform force along a bar in global z in a load state of the row's combination.
    explicit Gerador(TrelicasGeradas::Construtor c, std::function<void(CLinha*, float, int)> noEstado = {})
        : c_(c), t_(std::move(c)), noEstado_(std::move(noEstado)) {}

    CLinha* Barra(const Ponto& p, const Ponto& q, Secao s = W200, int tipo = 4) {
        CLinha* b = t_.Barra(p, q, tipo);
        b->ModuloElasticidade = static_cast<float>(EAco);
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = s.area, d.Iy = s.iy, d.Iz = s.iz, d.Ix = s.ix;
        return b;
    }
    void Vincular(CPonto* no, std::array<int, 6> r) { c_.vincular(no, r); }
    void Forca(CPonto* no, int componente, float kNs) { c_.forca(no, componente, kNs * kN); }
    // kN/m along global z, up when positive, in load state `estado`.
    void Distribuida(CLinha* b, float kNm, int estado = 0) {
        if (kNm == 0) return;
        if (estado == 0)
            c_.distribuida(b, kNm * kN / 100);
        else
            noEstado_(b, kNm * kN / 100, estado);
    }
    TrelicasGeradas::Gerador& Trelicas() { return t_; }

private:
    TrelicasGeradas::Construtor c_;
    TrelicasGeradas::Gerador t_;
    std::function<void(CLinha*, float, int)> noEstado_;
};

// A row: its family, what it is, and its builder (which answers what its members must read).
struct Linha {
    std::string familia, descricao;
    std::function<std::vector<Faixa>(Gerador&)> montar;
    // Its combination, by load state: γ, ψ0, ψ1,2; state 0 alone, all 1, when empty.
    std::vector<std::array<float, 3>> combinacao = {};
};
// The weight of each load state in a row's deflected shape: ψ1,2 where γ·ψ0 is positive.
inline std::vector<double> FatoresDaForma(const Linha& l) {
    std::vector<double> f;
    for (const auto& [gama, psi0, psi12] : l.combinacao)
        f.push_back(gama * psi0 > 0 ? psi12 : 0.0);
    return f;
}

// ---- Helpers of the builders ----

inline double Plano(const CPonto* a, const CPonto* b) { return std::hypot(b->X - a->X, b->Y - a->Y); }
// A point's place along the direction `graus` in plan.
inline double Ao(const CPonto* n, int graus) {
    const double a = graus * std::numbers::pi / 180;
    return n->X * std::cos(a) + n->Y * std::sin(a);
}
inline double Meio(const CLinha* b, int graus) { return (Ao(b->NoInicial, graus) + Ao(b->NoFinal, graus)) / 2; }
// A chain of bars from its first to its last node, as they were built.
inline Trecho Propria(const std::vector<CLinha*>& linha, double vao = 0) {
    return {linha, linha.front()->NoInicial, linha.back()->NoFinal, vao};
}
// A bar split in `partes` along a straight line.
inline std::vector<CLinha*> Reta(Gerador& g, const Ponto& p, const Ponto& q, int partes, Secao s) {
    std::vector<CLinha*> b;
    for (int k = 0; k < partes; ++k) {
        const float t0 = static_cast<float>(k) / partes, t1 = static_cast<float>(k + 1) / partes;
        const auto em = [&](float t) {
            return Ponto{p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2])};
        };
        b.push_back(g.Barra(em(t0), em(t1), s));
    }
    return b;
}
inline Ponto Pt(const CPonto* n) { return {n->X, n->Y, n->Z}; }
// A beam's nodes from end to end.
inline std::vector<const CPonto*> Nos(const std::vector<CLinha*>& barras) {
    std::vector<const CPonto*> n{barras.front()->NoInicial};
    for (const CLinha* b : barras)
        n.push_back(b->NoFinal);
    return n;
}
// Pinned, the twist about a level axis `graus` from X held when that axis is X or Y.
inline std::array<int, 6> Pino(int graus) {
    return {1, 1, 1, graus % 180 == 0, graus % 180 == 90, 0};
}
// The same, free to slide along X (along Y for an axis nearer Y than X).
inline std::array<int, 6> Rolete(int graus) {
    std::array<int, 6> r = Pino(graus);
    const double a = graus * std::numbers::pi / 180;
    r[std::fabs(std::cos(a)) >= std::fabs(std::sin(a)) ? 0 : 1] = 0;
    return r;
}

// The members of a truss over its supports `apoios` (bottom chord nodes, in order along it): a
// span between each two, a cantilever beyond the first and the last where the chords run on.
// The spans are one member, the truss: each reads the largest of them (a truss continuous over
// a column shows its worse span along its whole length). `id` numbers the trusses and the
// cantilevers from it on.
inline std::vector<Faixa> FaixasDaTrelica(const TrelicasGeradas::Trelica& t, const std::vector<const CPonto*>& apoios,
                                          int graus, bool inclinada, int& id, const std::string& nome = "truss") {
    const auto ao = [&](const CPonto* n) { return Ao(n, graus); };
    const double tol = inclinada ? 0.03 : 0.01;
    std::vector<Faixa> f;
    const std::vector<CLinha*> linhas[2] = {t.inferior, t.superior};
    const char* nomes[2] = {"bottom chord", "top chord"};
    const double inicio = ao(t.base.front()), fim = ao(t.base.back());
    // The stretches: before the first support, between supports, after the last.
    std::vector<std::pair<double, double>> trechos;
    std::vector<const CPonto*> raizes;
    if (ao(apoios.front()) > inicio + 1) trechos.push_back({inicio - 1e3, ao(apoios.front())}), raizes.push_back(apoios.front());
    for (std::size_t k = 0; k + 1 < apoios.size(); ++k)
        trechos.push_back({ao(apoios[k]), ao(apoios[k + 1])}), raizes.push_back(nullptr);
    if (ao(apoios.back()) < fim - 1) trechos.push_back({ao(apoios.back()), fim + 1e3}), raizes.push_back(apoios.back());
    std::vector<std::vector<CLinha*>> todos(trechos.size()), proprias[2];
    proprias[0].resize(trechos.size()), proprias[1].resize(trechos.size());
    std::vector<Trecho> vaos;
    for (std::size_t k = 0; k < trechos.size(); ++k) {
        for (int c = 0; c < 2; ++c)
            for (CLinha* b : linhas[c])
                if (Meio(b, graus) > trechos[k].first && Meio(b, graus) < trechos[k].second)
                    proprias[c][k].push_back(b), todos[k].push_back(b);
        if (!raizes[k])
            vaos.push_back({todos[k], apoios[k - (raizes[0] != nullptr)], apoios[k + 1 - (raizes[0] != nullptr)], 0});
    }
    const int daTrelica = id++;
    for (std::size_t k = 0; k < trechos.size(); ++k) {
        const CPonto* raiz = raizes[k];
        // A cantilever's length: from its root to its chords' farthest point.
        double balanco = 0;
        for (const CLinha* b : todos[k])
            for (const CPonto* n : {b->NoInicial, b->NoFinal})
                if (raiz) balanco = std::max(balanco, std::fabs(ao(n) - ao(raiz)));
        const std::string qual = raiz ? nome + ", cantilever beyond " + (k == 0 ? "its first" : "its last") + " support"
                                      : nome + ", span " + std::to_string(k + 1 - (raizes[0] != nullptr));
        const std::vector<Trecho> leitura = raiz ? std::vector<Trecho>{{todos[k], raiz, nullptr, 2 * balanco}} : vaos;
        const int trelica = raiz ? id++ : daTrelica;
        for (int c = 0; c < 2; ++c) {
            const std::vector<CLinha*> verificadas = TrelicasGeradas::Gerador::Verificadas(proprias[c][k]);
            if (verificadas.empty()) continue;
            Faixa x{qual + ", " + nomes[c], verificadas, leitura};
            x.trelica = trelica;
            x.tolerancia = tol;
            std::vector<CLinha*> linha = proprias[c][k];
            if (raiz) {
                // The line's node nearest the root, and its own fall from it.
                const CPonto* r = nullptr;
                for (const CLinha* b : linha)
                    for (const CPonto* n : {b->NoInicial, b->NoFinal})
                        if (!r || std::fabs(ao(n) - ao(raiz)) < std::fabs(ao(r) - ao(raiz))) r = n;
                double comprimento = 0;
                for (const CLinha* b : linha)
                    for (const CPonto* n : {b->NoInicial, b->NoFinal})
                        comprimento = std::max(comprimento, std::fabs(ao(n) - ao(r)));
                x.minima = {{linha, r, nullptr, 2 * comprimento}};
                x.linha = {linha, raiz, nullptr, 2 * balanco};
            } else {
                x.minima = {Propria(linha)};
                x.linha = {linha, apoios[k - (raizes[0] != nullptr)], apoios[k + 1 - (raizes[0] != nullptr)], 0};
            }
            f.push_back(x);
        }
    }
    return f;
}

// ---- Trusses ----


// A truss held up at its supports (bottom chord nodes): pinned at the first, on rollers at the
// others, each held about the truss's axis as TrelicasGeradas holds it.
inline void ApoiarTrelica(Gerador& g, const std::vector<const CPonto*>& apoios, int graus) {
    for (std::size_t k = 0; k < apoios.size(); ++k) {
        std::array<int, 6> r{1, 1, 1, graus % 180 != 90, graus % 180 != 0, 0};
        if (k > 0) r[Rolete(graus)[0] ? 1 : 0] = 0;
        g.Vincular(const_cast<CPonto*>(apoios[k]), r);
    }
}

// `n` flat Pratts of six panels over 12 m, 1.5 m deep, 6 m apart side by side, `graus` from X in
// plan, pinned and on a roller; their members into `f`.
inline std::vector<TrelicasGeradas::Trelica> FilaDePratts(Gerador& g, int n, int graus, std::vector<Faixa>& f) {
    TrelicasGeradas::Gerador& tg = g.Trelicas();
    Layout l;
    l.paineis = 6, l.altura = 150, l.talao = 100, l.graus = graus;
    std::vector<TrelicasGeradas::Trelica> t;
    int id = 0;
    for (int k = 0; k < n; ++k) {
        const float c0 = 600.0f * static_cast<float>(k);
        t.push_back(tg.MontarTrelica(l, [&](float s, float z) { return NoPlano(graus, s, c0, z); }));
        ApoiarTrelica(g, {t.back().apoios[0], t.back().apoios[1]}, graus);
        tg.Travar(l, t.back());
        for (Faixa& x : FaixasDaTrelica(t.back(), {t.back().apoios[0], t.back().apoios[1]}, graus, false, id,
                                        "truss " + std::to_string(k + 1)))
            f.push_back(x);
    }
    return t;
}

enum class Apoio { Simples, Continua, Balancos, Portico, SobreOutra, Inclinada };
inline const char* Nome(Apoio a) {
    switch (a) {
    case Apoio::Simples:
        return "on two supports";
    case Apoio::Continua:
        return "continuous over three supports";
    case Apoio::Balancos:
        return "with a cantilever of two panels beyond each support";
    case Apoio::Portico:
        return "framed into 3 m portal columns clamped at their feet";
    case Apoio::SobreOutra:
        return "one end on another truss's middle vertical";
    case Apoio::Inclinada:
        return "in a plane leaning 25 degrees from the vertical";
    }
    return "?";
}

// A truss of `l` as `apoio` says; `l.carga`: 10 kN at each top node or 2 kN/m along its bottom
// chord. Carried by another truss: the same truss along the axis, and a 9 m one of six panels
// square to it from a support of its own to the first one's middle vertical.
inline std::vector<Faixa> Trelica(Gerador& g, const Layout& l, Apoio apoio) {
    TrelicasGeradas::Gerador& tg = g.Trelicas();
    const double inclinacao = apoio == Apoio::Inclinada ? std::tan(25 * std::numbers::pi / 180) : 0;
    const TrelicasGeradas::Trelica t = tg.MontarTrelica(
        l, [&](float s, float z) { return NoPlano(l.graus, s, static_cast<float>(z * inclinacao), z); });
    const bool inclinada = l.forma != Forma::Plana;
    int id = 0;
    std::vector<const CPonto*> apoios{t.apoios[0], t.apoios[1]};
    switch (apoio) {
    case Apoio::Simples:
    case Apoio::Inclinada:
    case Apoio::SobreOutra:
        ApoiarTrelica(g, apoios, l.graus);
        break;
    case Apoio::Continua:
        apoios = {t.apoios[0], t.baseMeio, t.apoios[1]};
        ApoiarTrelica(g, apoios, l.graus);
        break;
    case Apoio::Balancos: {
        const std::size_t k = t.base.size() / 6;
        apoios = {t.base[k], t.base[t.base.size() - 1 - k]};
        ApoiarTrelica(g, apoios, l.graus);
        break;
    }
    case Apoio::Portico:
        for (const CPonto* a : apoios) {
            CLinha* pilar = g.Barra({a->X, a->Y, a->Z - 300}, Pt(a));
            g.Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
        }
        break;
    }
    if (apoio != Apoio::SobreOutra) tg.Travar(l, t);
    // A truss in a leaning plane is braced across at every top node, as a roof's bracing holds it
    // (it stands along X or Y).
    if (apoio == Apoio::Inclinada)
        for (CPonto* n : t.topo)
            n->Restricoes[l.graus % 180 == 0 ? 1 : 0] = 1;
    tg.Carregar(l, t);
    std::vector<Faixa> f = FaixasDaTrelica(t, apoios, l.graus, inclinada, id);
    if (apoio == Apoio::SobreOutra) {
        // Its top chord's far ends held across, the near one is the other truss's.
        Layout o = l;
        o.vao = 900, o.paineis = 6, o.graus = l.graus + 90, o.paineisAbertos.clear();
        const CPonto* meio = t.baseMeio;
        const TrelicasGeradas::Trelica s = tg.MontarTrelica(o, [&](float x, float z) {
            const Ponto p = NoPlano(o.graus, x, 0, z);
            return Ponto{meio->X + p[0], meio->Y + p[1], meio->Z + p[2]};
        });
        g.Vincular(s.apoios[1], {1, 1, 1, o.graus % 180 != 90, o.graus % 180 != 0, 0});
        s.apoios[1]->Restricoes[Rolete(o.graus)[0] ? 1 : 0] = 0;
        for (CPonto* n : {t.topo.front(), t.topo.back(), s.topo.back()})
            if (n != t.apoios[0] && n != t.apoios[1] && n != s.apoios[1]) {
                const int graus = n == s.topo.back() ? o.graus : l.graus;
                n->Restricoes[0] = graus % 180 != 0;
                n->Restricoes[1] = graus % 180 != 90;
            }
        tg.Carregar(o, s);
        for (Faixa& x : FaixasDaTrelica(s, {s.apoios[0], s.apoios[1]}, o.graus, inclinada, id, "carried truss"))
            f.push_back(x);
    }
    return f;
}

// A flat Pratt primary of `paineis` panels of 2 m, 1.5 m deep, on two supports, and flat Pratt
// secondaries square to it on both sides, in line, 1.5 m deep, each of six panels of 1.5 m from
// a support of its own to the primary's middle vertical (`continua`: one secondary of twelve
// panels over the primary, its middle on that vertical; `sobre`: their bottom chords on the
// primary's top chord), 10 kN at every top node, `graus` from X
// in plan. Each secondary reads at least the largest sag of its chords from its support to the
// primary, over that span (the primary carries it), and may read its sag across the primary
// between the secondaries' far supports where the primary sinks with it.
inline std::vector<Faixa> Secundarias(Gerador& g, int paineis, bool continua, int graus, bool sobre = false) {
    TrelicasGeradas::Gerador& tg = g.Trelicas();
    Layout l;
    l.paineis = paineis, l.vao = 200.0f * static_cast<float>(paineis), l.altura = 150, l.talao = 100, l.graus = graus;
    const TrelicasGeradas::Trelica t = tg.MontarTrelica(l, [&](float s, float z) { return NoPlano(graus, s, 0, z); });
    ApoiarTrelica(g, {t.apoios[0], t.apoios[1]}, graus);
    tg.Travar(l, t);
    tg.Carregar(l, t);
    int id = 0;
    std::vector<Faixa> f = FaixasDaTrelica(t, {t.apoios[0], t.apoios[1]}, graus, false, id, "primary");
    const CPonto* meio = sobre ? t.topoMeio : t.baseMeio;
    Layout o = l;
    o.graus = graus + 90, o.vao = continua ? 1800.0f : 900.0f, o.paineis = continua ? 12 : 6;
    std::vector<TrelicasGeradas::Trelica> secundarias;
    for (int lado = 0; lado < (continua ? 1 : 2); ++lado) {
        const int direcao = o.graus + 180 * lado;
        secundarias.push_back(tg.MontarTrelica(o, [&](float x, float z) {
            const Ponto p = NoPlano(direcao, continua ? x - 900 : x, 0, z);
            return Ponto{meio->X + p[0], meio->Y + p[1], meio->Z + p[2]};
        }));
        const TrelicasGeradas::Trelica& s = secundarias.back();
        for (CPonto* a : continua ? std::vector<CPonto*>{s.apoios[0], s.apoios[1]} : std::vector<CPonto*>{s.apoios[1]}) {
            g.Vincular(a, {1, 1, 1, o.graus % 180 != 90, o.graus % 180 != 0, 0});
            a->Restricoes[Rolete(o.graus)[0] ? 1 : 0] = 0;
        }
        for (CPonto* n : continua ? std::vector<CPonto*>{s.topo.front(), s.topo.back()} : std::vector<CPonto*>{s.topo.back()})
            n->Restricoes[0] = o.graus % 180 != 0, n->Restricoes[1] = o.graus % 180 != 90;
        Layout c = o;
        c.graus = direcao;
        tg.Carregar(c, s);
    }
    // Across the primary: between the secondaries' far supports, their chords.
    std::vector<CLinha*> todas;
    const CPonto *longe[2] = {};
    for (std::size_t k = 0; k < secundarias.size(); ++k) {
        for (CLinha* b : secundarias[k].Banzos())
            todas.push_back(b);
        longe[k] = secundarias[k].apoios[continua ? k : 1];
    }
    if (continua) longe[1] = secundarias[0].apoios[1];
    for (std::size_t k = 0; k < secundarias.size(); ++k) {
        const TrelicasGeradas::Trelica& s = secundarias[k];
        const std::vector<const CPonto*> apoios =
            continua ? std::vector<const CPonto*>{s.apoios[0], meio, s.apoios[1]} : std::vector<const CPonto*>{meio, s.apoios[1]};
        for (Faixa x : FaixasDaTrelica(s, apoios, o.graus + 180 * static_cast<int>(k), false, id, "secondary " + std::to_string(k + 1))) {
            x.minima = x.leitura;
            x.trelica = -1;
            x.leitura.push_back({todas, longe[0], longe[1], 1800});
            f.push_back(x);
        }
    }
    return f;
}

// `trelicas` flat Pratts (six panels, 12 m, 1.5 m deep) 6 m apart, `graus` from X in plan, 10 kN
// at every top node, and a W 310 monorail square to them hung from their bottom middle nodes on
// hangers of `pendural` cm, running `balanco` cm past the last, 1 kN/m along it and `ponta` kN
// at its tip. Each span between hangers reads at least its own sag; its overhang at least its
// tip's fall from the last hanger, its nearest root that carries it, over twice its length; and
// either as much as its largest fall from a hanger over twice its length from there.
inline std::vector<Faixa> Monovia(Gerador& g, int trelicas, float pendural, float balanco, float ponta, int graus) {
    TrelicasGeradas::Gerador& tg = g.Trelicas();
    Layout l;
    l.paineis = 6, l.altura = 150, l.talao = 100, l.graus = graus;
    std::vector<Faixa> f;
    std::vector<const CPonto*> pes;
    int id = 0;
    for (int k = 0; k < trelicas; ++k) {
        const float c0 = 600.0f * static_cast<float>(k);
        const TrelicasGeradas::Trelica t = tg.MontarTrelica(l, [&](float s, float z) { return NoPlano(graus, s, c0, z); });
        ApoiarTrelica(g, {t.apoios[0], t.apoios[1]}, graus);
        tg.Travar(l, t);
        tg.Carregar(l, t);
        for (Faixa& x : FaixasDaTrelica(t, {t.apoios[0], t.apoios[1]}, graus, false, id, "truss " + std::to_string(k + 1)))
            f.push_back(x);
        const CPonto* n = t.baseMeio;
        pes.push_back(g.Barra(Pt(n), {n->X, n->Y, n->Z - pendural})->NoFinal);
    }
    std::vector<CLinha*> vaos, fora;
    for (std::size_t k = 0; k + 1 < pes.size(); ++k)
        for (CLinha* b : Reta(g, Pt(pes[k]), Pt(pes[k + 1]), 2, W310))
            vaos.push_back(b);
    const Ponto ultimo = Pt(pes.back()), passo = NoPlano(graus, 0, balanco, 0);
    fora = Reta(g, ultimo, {ultimo[0] + passo[0], ultimo[1] + passo[1], ultimo[2]}, 2, W310);
    g.Vincular(const_cast<CPonto*>(pes.front()), {1, 1, 0, graus % 180 == 90, graus % 180 == 0, 1});
    for (CLinha* b : vaos)
        g.Distribuida(b, -1);
    for (CLinha* b : fora)
        g.Distribuida(b, -1);
    g.Forca(fora.back()->NoFinal, 2, -ponta);
    // From each hanger to the tip, as a cantilever.
    std::vector<Trecho> balancos;
    for (std::size_t k = 0; k < pes.size(); ++k) {
        std::vector<CLinha*> ate(vaos.begin() + static_cast<std::ptrdiff_t>(2 * k), vaos.end());
        ate.insert(ate.end(), fora.begin(), fora.end());
        balancos.push_back({ate, pes[k], nullptr, 2 * (balanco + 600.0 * static_cast<double>(pes.size() - 1 - k))});
    }
    for (std::size_t k = 0; k + 1 < pes.size(); ++k) {
        const std::vector<CLinha*> vao(vaos.begin() + static_cast<std::ptrdiff_t>(2 * k),
                                       vaos.begin() + static_cast<std::ptrdiff_t>(2 * k + 2));
        Faixa x{"monorail between hangers " + std::to_string(k + 1) + " and " + std::to_string(k + 2), vao, balancos};
        x.leitura.push_back(Propria(vaos));
        x.minima = {Propria(vao)};
        f.push_back(x);
    }
    Faixa y{"monorail's overhang", fora, balancos};
    y.minima = {{fora, pes.back(), nullptr, 2 * balanco}};
    f.push_back(y);
    return f;
}

// A scissor truss of `paineis` panels over `vao` cm, `graus` from X in plan: its top chord rising
// from heels of 50 cm to an apex of 300 cm, its bottom chord rising `subida` degrees from its
// supports to a level piece over its `nivelados` middle panels, a vertical at every panel point
// and a diagonal in each panel falling to midspan, of W 200 frame bars (a web of truss bars with
// `almaDeTrelica`), pinned at one end and on a roller at the other, 10 kN at each top node. The
// level piece reads the truss's sag from its supports (at least its own points' sag from them, at
// most the truss's largest, its sloped chords too, over its span), or shows no check (-1): it does
// not reach them.
inline std::vector<Faixa> Tesoura(Gerador& g, int paineis, float vao, float subida, int nivelados, bool almaDeTrelica,
                                  int graus) {
    const float passo = vao / static_cast<float>(paineis);
    const int meio = paineis / 2, nivel = meio - nivelados / 2; // the level piece from panel point `nivel`
    const double sobe = passo * std::tan(subida * std::numbers::pi / 180);
    const auto zBase = [&](int i) { return static_cast<float>(sobe * std::min({i, paineis - i, nivel})); };
    const auto zTopo = [&](int i) { return 50.0f + 250.0f * static_cast<float>(std::min(i, paineis - i)) / static_cast<float>(meio); };
    const auto p = [&](int i, float z) { return NoPlano(graus, passo * static_cast<float>(i), 0, z); };
    std::vector<CLinha*> base, topo, nivelada;
    for (int i = 0; i < paineis; ++i) {
        base.push_back(g.Barra(p(i, zBase(i)), p(i + 1, zBase(i + 1))));
        if (i >= nivel && i < paineis - nivel) nivelada.push_back(base.back());
        topo.push_back(g.Barra(p(i, zTopo(i)), p(i + 1, zTopo(i + 1))));
    }
    const int tipo = almaDeTrelica ? 3 : 4;
    for (int i = 0; i <= paineis; ++i)
        g.Barra(p(i, zBase(i)), p(i, zTopo(i)), W200, tipo);
    for (int i = 0; i < paineis; ++i)
        if (i < meio)
            g.Barra(p(i, zTopo(i)), p(i + 1, zBase(i + 1)), W200, tipo);
        else
            g.Barra(p(i, zBase(i)), p(i + 1, zTopo(i + 1)), W200, tipo);
    CPonto* a = base.front()->NoInicial;
    CPonto* b = base.back()->NoFinal;
    ApoiarTrelica(g, {a, b}, graus);
    for (CPonto* n : {topo.front()->NoInicial, topo.back()->NoFinal}) {
        n->Restricoes[0] = graus % 180 != 0, n->Restricoes[1] = graus % 180 != 90;
    }
    for (std::size_t i = 1; i < topo.size(); ++i)
        g.Forca(topo[i]->NoInicial, 2, -10);
    std::vector<CLinha*> banzos = base;
    banzos.insert(banzos.end(), topo.begin(), topo.end());
    Faixa x{"level piece", nivelada, {{banzos, a, b, 0}}};
    x.minima = {{nivelada, a, b, Plano(a, b)}};
    x.tolerancia = 0.03;
    x.semVerificacao = true;
    return {x};
}

// A W 410 girder of 12 m resting on the midspans of two girders of 12 m on pins, `principais`
// (square to it, 12 m apart), and W 200 joists square to it at its quarter points and middle, from pins 6 m
// away on either side, across it (released in bending at it, resting on it, or continuous over
// it), 10 kN/m on the joists; `graus` from X in plan. A released joist reads each half from its
// pin to the girder; a continuous one as a loaded beam that the girder carries; each girder its
// own span.
inline std::vector<Faixa> VigaSobreVigas(Gerador& g, bool liberadas, int graus, Secao principais = W530) {
    const auto p = [&](float x, float y) { return NoPlano(graus, x, y, 0); };
    std::vector<Faixa> f;
    std::vector<CPonto*> meios;
    for (float x : {0.0f, 1200.0f}) {
        const std::vector<CLinha*> m = Reta(g, p(x, -600), p(x, 600), 2, principais);
        g.Vincular(m.front()->NoInicial, Pino(graus + 90)), g.Vincular(m.back()->NoFinal, Rolete(graus + 90));
        meios.push_back(m.front()->NoFinal);
        f.push_back({"main girder at " + std::to_string(static_cast<int>(x)), m, {Propria(m)}});
    }
    const std::vector<CLinha*> viga = Reta(g, Pt(meios[0]), Pt(meios[1]), 4, W410);
    Faixa x{"girder on girders", viga, {Propria(viga)}};
    x.nos = Nos(viga);
    f.push_back(x);
    for (int k = 1; k <= 3; ++k) {
        const CPonto* n = viga[static_cast<std::size_t>(k) - 1]->NoFinal;
        const float s = 300.0f * static_cast<float>(k);
        std::vector<CLinha*> v = Reta(g, p(s, -600), Pt(n), 2, W200);
        const std::vector<CLinha*> outra = Reta(g, Pt(n), p(s, 600), 2, W200);
        v.insert(v.end(), outra.begin(), outra.end());
        g.Vincular(v.front()->NoInicial, Pino(graus + 90)), g.Vincular(v.back()->NoFinal, Rolete(graus + 90));
        for (CLinha* b : v)
            g.Distribuida(b, -10);
        if (liberadas) {
            v[1]->Liberacoes[10] = true;
            v[2]->Liberacoes[4] = true;
            for (int lado = 0; lado < 2; ++lado) {
                const std::vector<CLinha*> metade(v.begin() + 2 * lado, v.begin() + 2 * lado + 2);
                f.push_back({"joist " + std::to_string(k) + ", half " + std::to_string(lado + 1), metade, {Propria(metade)}});
            }
            continue;
        }
        Faixa y{"joist " + std::to_string(k), v, {Propria(v)}};
        y.nos = Nos(v), y.encontros = {n}, y.cruzamentos = {n};
        f.push_back(y);
    }
    return f;
}

// A W 310 beam of `vao` cm clamped into the head of a W 310 column of 3 m (clamped at its foot),
// bearing at its other end on a softer girder of 12 m on pins square to it, at the girder's
// middle or at its quarter point, framed into it or released there; 10 kN/m on the beam and
// `qViga` on the girder; `graus` from X in plan. The girder carries the beam's end: the beam reads
// its span from the column's head to the girder, not a cantilever; the girder its own span.
inline std::vector<Faixa> VigaSobreVigaMaisFlexivel(Gerador& g, float vao, Secao secaoMestra, float emViga, bool rotulada,
                                                     float qViga, int graus) {
    const auto p = [&](float x, float y, float z) { return NoPlano(graus, x, y, z); };
    CLinha* pilar = g.Barra(p(0, 0, 0), p(0, 0, 300), W200);
    g.Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
    const std::vector<CLinha*> viga = Reta(g, p(0, 0, 300), p(vao, 0, 300), 2, W310);
    for (CLinha* b : viga)
        g.Distribuida(b, -10);
    if (rotulada) viga.back()->Liberacoes[10] = true;
    const float y0 = -1200 * emViga;
    std::vector<CLinha*> mestra = Reta(g, p(vao, y0, 300), Pt(viga.back()->NoFinal), 2, secaoMestra);
    for (CLinha* b : Reta(g, Pt(viga.back()->NoFinal), p(vao, y0 + 1200, 300), 2, secaoMestra))
        mestra.push_back(b);
    g.Vincular(mestra.front()->NoInicial, Pino(graus + 90)), g.Vincular(mestra.back()->NoFinal, Rolete(graus + 90));
    for (CLinha* b : mestra)
        g.Distribuida(b, -qViga);
    Faixa x{"beam", viga, {{viga, pilar->NoFinal, viga.back()->NoFinal, 0}}};
    Faixa y{"girder", mestra, {Propria(mestra)}};
    y.nos = Nos(mestra);
    return {x, y};
}

// Three flat Pratts (six panels, 12 m, 1.5 m deep) 6 m apart, W 200 purlins under 3 kN/m at every
// top node, the first two braced to each other at both ends by rods: in the planes of their end
// verticals, an X brace and a strut; or (`planos`) an X brace in the end bays in the planes of
// both chords, and a strut between the bottom chords' ends; `graus` from X in plan. The middle
// truss carries more: each truss reads its own sag, each purlin its own span.
inline std::vector<Faixa> TrelicasContraventadasNasPontas(Gerador& g, int graus, bool planos = false) {
    std::vector<Faixa> f;
    const std::vector<TrelicasGeradas::Trelica> t = FilaDePratts(g, 3, graus, f);
    for (std::size_t i = 0; i < t[0].topo.size(); ++i)
        for (std::size_t k = 0; k + 1 < t.size(); ++k) {
            CLinha* terca = g.Barra(Pt(t[k].topo[i]), Pt(t[k + 1].topo[i]));
            g.Distribuida(terca, -3);
            f.push_back({"purlin at top node " + std::to_string(i) + ", bay " + std::to_string(k + 1), {terca}, {Propria({terca})}});
        }
    for (bool fim : {false, true}) {
        if (planos) {
            for (int nivel = 0; nivel < 2; ++nivel) {
                const std::vector<CPonto*>& a = nivel ? t[0].base : t[0].topo;
                const std::vector<CPonto*>& b = nivel ? t[1].base : t[1].topo;
                const std::size_t i = fim ? a.size() - 1 : 0, j = fim ? a.size() - 2 : 1;
                g.Barra(Pt(a[i]), Pt(b[j]), W200, 3);
                g.Barra(Pt(a[j]), Pt(b[i]), W200, 3);
            }
            const CPonto *a0 = fim ? t[0].base.back() : t[0].base.front(), *b0 = fim ? t[1].base.back() : t[1].base.front();
            g.Barra(Pt(a0), Pt(b0), W200, 3);
            continue;
        }
        const CPonto* a0 = fim ? t[0].base.back() : t[0].base.front();
        const CPonto* a1 = fim ? t[0].topo.back() : t[0].topo.front();
        const CPonto* b0 = fim ? t[1].base.back() : t[1].base.front();
        const CPonto* b1 = fim ? t[1].topo.back() : t[1].topo.front();
        g.Barra(Pt(a0), Pt(b1), W200, 3);
        g.Barra(Pt(a1), Pt(b0), W200, 3);
        g.Barra(Pt(a0), Pt(b0), W200, 3);
    }
    return f;
}

// ---- Double-layer grids ----

// The bottom layer of a double-layer grid of `n` × `n` bays and its web: a bottom node under the
// middle of every bay (of every other bay on the diagonal), its chords along X and Y or along the
// two diagonals, each line walked from the node before which there is none. `no(x, y, topo)`
// places a node, x and y in bays; `alma` makes a web bar from a bottom node to a top one;
// `linha(barras, d)` takes each bottom line, `d` the number of its direction.
template <class No, class Alma, class Linha>
void CamadaDeBaixo(Gerador& g, int n, bool diagonal, No&& no, Alma&& alma, Linha&& linha) {
    const auto baixo = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < n && j < n && (!diagonal || (i + j) % 2 == 0);
    };
    const int passos[2][2] = {{1, 0}, {0, 1}}, diagonais[2][2] = {{1, 1}, {1, -1}};
    for (int d = 0; d < 2; ++d) {
        const int* s = diagonal ? diagonais[d] : passos[d];
        for (int i0 = -n; i0 < 2 * n; ++i0)
            for (int j0 = -n; j0 < 2 * n; ++j0) {
                if (!baixo(i0, j0) || baixo(i0 - s[0], j0 - s[1]) || !baixo(i0 + s[0], j0 + s[1])) continue;
                std::vector<CLinha*> l;
                for (int i = i0, j = j0; baixo(i + s[0], j + s[1]); i += s[0], j += s[1])
                    l.push_back(g.Barra(no(i + 0.5, j + 0.5, false), no(i + s[0] + 0.5, j + s[1] + 0.5, false)));
                linha(std::move(l), d);
            }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (baixo(i, j))
                for (int a = 0; a < 2; ++a)
                    for (int b = 0; b < 2; ++b)
                        alma(no(i + 0.5, j + 0.5, false), no(i + a, j + b, true));
}

// A top layer of 6 × 6 bays of 2 m at 1.5 m over a bottom layer: square on square (a bottom node
// under the middle of every top bay, bottom chords along the top ones) or square on diagonal
// (under every other bay's middle, bottom chords diagonal in plan); each bottom node joined to the
// four top nodes around it by truss bars, or frame bars. Chords of frame bars, W 200. Held up at
// every top edge node or at the four top corners (held in plan at two corners, enough to stop it
// sliding and turning), `graus` from X in plan; 10 kN at each top node not held, or 2 kN/m along
// every top chord. Each line of chords is a chord of the grid, whose span is its side, 12 m.
inline std::vector<Faixa> GrelhaDupla(Gerador& g, bool diagonal, bool cantos, int graus, bool distribuida,
                                      bool almaDeTrelica) {
    const int n = 6;
    const auto p = [&](double x, double y, double z) {
        return NoPlano(graus, static_cast<float>(x * 100), static_cast<float>(y * 100), static_cast<float>(z * 100));
    };
    std::vector<std::vector<CLinha*>> linhas;
    std::vector<CLinha*> todas, superiores;
    for (int j = 0; j <= n; ++j)
        for (int eixo = 0; eixo < 2; ++eixo) {
            std::vector<CLinha*> l;
            for (int i = 0; i < n; ++i)
                l.push_back(eixo == 0 ? g.Barra(p(2 * i, 2 * j, 1.5), p(2 * i + 2, 2 * j, 1.5))
                                      : g.Barra(p(2 * j, 2 * i, 1.5), p(2 * j, 2 * i + 2, 1.5)));
            linhas.push_back(l);
            superiores.insert(superiores.end(), l.begin(), l.end());
        }
    // Bottom lines: along X and Y, or along the two diagonals.
    CamadaDeBaixo(
        g, n, diagonal, [&](double x, double y, bool topo) { return p(2 * x, 2 * y, topo ? 1.5 : 0); },
        [&](auto a, auto b) { g.Barra(a, b, W200, almaDeTrelica ? 3 : 4); },
        [&](std::vector<CLinha*> l, int) { linhas.push_back(std::move(l)); });
    for (const auto& l : linhas)
        todas.insert(todas.end(), l.begin(), l.end());
    // The top nodes, held and loaded.
    std::set<CPonto*> topo;
    for (CLinha* b : superiores)
        topo.insert(b->NoInicial), topo.insert(b->NoFinal);
    const auto perto = [&](const CPonto* a, double x, double y) {
        return TrelicasGeradas::Gerador::Perto(*a, p(x, y, 1.5));
    };
    const CPonto *c0 = nullptr, *c1 = nullptr;
    for (CPonto* a : topo) {
        const bool canto = (perto(a, 0, 0) || perto(a, 2 * n, 0) || perto(a, 0, 2 * n) || perto(a, 2 * n, 2 * n));
        bool borda = false;
        for (int k = 0; k <= n; ++k)
            borda = borda || perto(a, 2 * k, 0) || perto(a, 2 * k, 2 * n) || perto(a, 0, 2 * k) || perto(a, 2 * n, 2 * k);
        const bool apoiado = cantos ? canto : borda;
        if (apoiado) {
            g.Vincular(a, {perto(a, 0, 0), perto(a, 0, 0) || perto(a, 2 * n, 0), 1, 0, 0, 0});
            if (perto(a, 0, 0)) c0 = a;
            if (perto(a, 2 * n, 0)) c1 = a;
        } else if (!distribuida) {
            g.Forca(a, 2, -10);
        }
    }
    if (distribuida)
        for (CLinha* b : superiores)
            g.Distribuida(b, -2);
    std::vector<Faixa> f;
    for (std::size_t k = 0; k < linhas.size(); ++k) {
        const auto& l = linhas[k];
        const bool sup = l.front()->NoInicial->Z > 1;
        // A line held up at its nodes between its ends (an edge on its supports) is carried by them:
        // each stretch between two reads its own, next to nothing (its bars' own load and what the
        // chords square to it turn its nodes by). The web's diagonals that fall from it to the
        // bottom layer sag with the grid, not with it: they are not of its line, and their fall,
        // some tenths of a millimetre, is no deflection of a chord lying on supports.
        std::vector<std::size_t> apoios;
        const std::vector<const CPonto*> nos = Nos(l);
        for (std::size_t i = 1; i + 1 < nos.size(); ++i)
            if (nos[i]->Restricoes[2]) apoios.push_back(i);
        if (!apoios.empty()) {
            apoios.insert(apoios.begin(), 0), apoios.push_back(nos.size() - 1);
            for (std::size_t a = 0; a + 1 < apoios.size(); ++a) {
                const std::vector<CLinha*> trecho(l.begin() + static_cast<std::ptrdiff_t>(apoios[a]),
                                                  l.begin() + static_cast<std::ptrdiff_t>(apoios[a + 1]));
                f.push_back({std::string(sup ? "top" : "bottom") + " line " + std::to_string(k + 1) + " between supports",
                             trecho,
                             {Propria(trecho)}});
            }
            continue;
        }
        Faixa x{std::string(sup ? "top" : "bottom") + " line " + std::to_string(k + 1) + " from (" +
                    std::to_string(static_cast<int>(l.front()->NoInicial->X)) + ", " +
                    std::to_string(static_cast<int>(l.front()->NoInicial->Y)) + ")",
                l,
                {{todas, c0, c1, 1200}}};
        x.minima = {Propria(l)};
        x.trelica = 0;
        x.linha = {l, c0, c1, 1200};
        f.push_back(x);
    }
    return f;
}

// A double-layer grid of `n` × `n` square bays of `modulo` cm, `altura` cm deep: a top layer of
// chords along X and Y over a bottom layer, square on square (a bottom node under the middle of
// every top bay, its chords along the top ones) or square on diagonal (under every other bay's
// middle, its chords diagonal in plan), each bottom node joined to the four top nodes around it
// by truss bars; W 200 chords; `graus` from X in plan. Held at every top edge node, at the four
// top corners, or at four top nodes one bay in from the corners (`Apoiada::Pilares`, its edges
// cantilevered; on W 200 columns of 3 m clamped at their feet with `pilares`); 10 kN at each top
// node not held. Each line of chords reads from the places in plan of the grid's supports: its sag
// from the first to the last of them along it, over their distance, the line that sags most the
// grid's (on its edges, each line along them its own); past them, each overhang as a cantilever
// from its place, the one that falls most the largest of them.
enum class Apoiada { Bordas, Cantos, Pilares };
inline std::vector<Faixa> GrelhaApoiada(Gerador& g, bool diagonal, Apoiada apoio, int n, float modulo,
                                        float altura, int graus, bool pilares = false) {
    const auto p = [&](double x, double y, double z) {
        return NoPlano(graus, static_cast<float>(x * modulo), static_cast<float>(y * modulo),
                       static_cast<float>(z));
    };
    std::vector<std::vector<CLinha*>> linhas;
    std::vector<double> direcoes; // each line's direction from X in plan, degrees
    for (int j = 0; j <= n; ++j)
        for (int eixo = 0; eixo < 2; ++eixo) {
            std::vector<CLinha*> l;
            for (int i = 0; i < n; ++i)
                l.push_back(eixo == 0 ? g.Barra(p(i, j, altura), p(i + 1, j, altura))
                                      : g.Barra(p(j, i, altura), p(j, i + 1, altura)));
            linhas.push_back(l);
            direcoes.push_back(graus + 90.0 * eixo);
        }
    CamadaDeBaixo(
        g, n, diagonal, [&](double x, double y, bool topo) { return p(x, y, topo ? altura : 0); },
        [&](auto a, auto b) { g.Barra(a, b, W200, 3); },
        [&](std::vector<CLinha*> l, int d) {
            linhas.push_back(std::move(l));
            direcoes.push_back(graus + (diagonal ? (d == 0 ? 45.0 : -45.0) : 90.0 * d));
        });
    // The supports, held in plan at two of them (enough to stop it sliding and turning).
    const auto apoiado = [&](int i, int j) {
        switch (apoio) {
        case Apoiada::Bordas:
            return i == 0 || j == 0 || i == n || j == n;
        case Apoiada::Cantos:
            return (i == 0 || i == n) && (j == 0 || j == n);
        case Apoiada::Pilares:
            return (i == 1 || i == n - 1) && (j == 1 || j == n - 1);
        }
        return false;
    };
    std::vector<const CPonto*> apoios;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            // The top node at (i, j): the start of bar i of the line along X at j, or the end of the last.
            const std::vector<CLinha*>& l = linhas[static_cast<std::size_t>(2 * j)];
            CPonto* no = i < n ? l[static_cast<std::size_t>(i)]->NoInicial : l.back()->NoFinal;
            if (!apoiado(i, j)) {
                g.Forca(no, 2, -10);
                continue;
            }
            const bool primeiro = apoios.empty(), segundo = apoios.size() == 1;
            if (pilares) {
                CLinha* pilar = g.Barra({no->X, no->Y, no->Z - 300}, Pt(no));
                g.Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
                apoios.push_back(pilar->NoFinal);
            } else {
                g.Vincular(no, {primeiro, primeiro || segundo, 1, 0, 0, 0});
                apoios.push_back(no);
            }
        }
    // Each line: its bars between the first and the last place of the supports along it, read
    // from those places (the grid), and those past them, each side a cantilever from its place.
    std::vector<Faixa> f;
    for (std::size_t k = 0; k < linhas.size(); ++k) {
        const double angulo = direcoes[k] * std::numbers::pi / 180,
                     d[2] = {std::cos(angulo), std::sin(angulo)};
        const auto ao = [d](double px, double py) { return px * d[0] + py * d[1]; };
        // The first and the last support along it; of those at one place, the nearest to it (of
        // those as near, either).
        const CPonto* p0 = linhas[k].front()->NoInicial;
        const auto fora = [&](const CPonto* q) { return std::fabs((q->X - p0->X) * d[1] - (q->Y - p0->Y) * d[0]); };
        const CPonto *a = apoios.front(), *b = apoios.front();
        for (const CPonto* q : apoios) {
            const double s = ao(q->X, q->Y), sa = ao(a->X, a->Y), sb = ao(b->X, b->Y);
            if (s < sa - 1 || (s < sa + 1 && fora(q) < fora(a) - 1)) a = q;
            if (s > sb + 1 || (s > sb - 1 && fora(q) < fora(b) - 1)) b = q;
        }
        // Another support as near at either place.
        const CPonto *a2 = a, *b2 = b;
        for (const CPonto* q : apoios) {
            if (std::fabs(ao(q->X, q->Y) - ao(a->X, a->Y)) < 1 && std::fabs(fora(q) - fora(a)) < 1) a2 = q;
            if (std::fabs(ao(q->X, q->Y) - ao(b->X, b->Y)) < 1 && std::fabs(fora(q) - fora(b)) < 1) b2 = q;
        }
        const double sa = ao(a->X, a->Y), sb = ao(b->X, b->Y);
        std::vector<CLinha*> trechos[5]; // before, between, past; and across the first or last place
        for (CLinha* x : linhas[k]) {
            const double s = ao((x->NoInicial->X + x->NoFinal->X) / 2, (x->NoInicial->Y + x->NoFinal->Y) / 2);
            trechos[std::fabs(s - sa) < 1   ? 3
                    : std::fabs(s - sb) < 1 ? 4
                    : s < sa                ? 0
                    : s > sb                ? 2
                                            : 1]
                .push_back(x);
        }
        const std::string nome = std::string(linhas[k].front()->NoInicial->Z > 1 ? "top" : "bottom") +
                                 " line " + std::to_string(k + 1);
        for (int trecho = 0; trecho < 5; ++trecho) {
            if (trechos[trecho].empty()) continue;
            const char* nomes[] = {", overhang before", "", ", overhang past", ", across the first place",
                                   ", across the last place"};
            Faixa x{nome + nomes[trecho], trechos[trecho], {}};
            // On its edges each line along them spans between supports of its own: its own sag,
            // within 1 %.
            // A line across them (a diagonal bottom line) meets them where it reaches the edges:
            // at least its sag between the first and the last of them along it, and more as it
            // goes (its upper bound left open).
            const bool aoLongoDaBorda = std::lround(direcoes[k] - graus) % 90 == 0;
            x.trelica = apoio == Apoiada::Bordas && aoLongoDaBorda ? 10 + static_cast<int>(k)
                        : trecho == 0 || trecho == 2                ? 1
                                                                    : 0;
            x.semTeto = apoio == Apoiada::Bordas && !aoLongoDaBorda;
            const std::vector<CLinha*> l = trechos[trecho];
            const auto medida = [l, a, b, a2, b2, ao](int t) {
                return [l, a, b, a2, b2, t, ao](const CModelo& m, const std::vector<double>& u) {
                    const CListaPontos& nos = m.Geometria.Nos;
                    const auto z = [&](const CPonto* no) {
                        return u[6 * static_cast<std::size_t>(nos.IndexOf(no)) + 2];
                    };
                    // At a place two supports share, the higher.
                    const double sa = ao(a->X, a->Y), sb = ao(b->X, b->Y), za = std::max(z(a), z(a2)),
                                 zb = std::max(z(b), z(b2)), raiz = t == 0 ? sa : sb, zr = t == 0 ? za : zb;
                    double flecha = 0, balanco = 0;
                    PercorrerEixo(m, u, l, [&](const double(&q)[3], double w) {
                        const double s = ao(q[0], q[1]);
                        if (t == 1) {
                            const double c = std::clamp((s - sa) / (sb - sa), 0.0, 1.0);
                            flecha = std::max(flecha, std::fabs(w - (za + c * (zb - za))));
                        } else {
                            balanco = std::max(balanco, std::fabs(s - raiz));
                            flecha = std::max(flecha, std::fabs(w - zr));
                        }
                    });
                    return std::pair<double, double>{flecha, t == 1 ? sb - sa : 2 * balanco};
                };
            };
            x.medir = medida(trecho < 3 ? trecho : 1);
            if (trecho >= 3) x.outra = medida(trecho == 3 ? 0 : 2);
            f.push_back(x);
        }
    }
    return f;
}

// ---- Braced roofs ----

enum class Contraventamento { Nenhum, UmPainel, TodosOsPaineis, UmPainelNosDoisPlanos };
// Trusses of `l` 6 m apart, each shifted `desvio` cm along its axis from the one before (a skewed
// grid), W 200 purlins at every top node between them; X braces of rods in the top chords' plane
// in the end bays, in their second panel or in every panel, or in their second panel in the
// bottom chords' plane too (a closed section over one panel only) with struts between the
// first bay's supports. 3 kN/m down on the purlins; or
// `succao` kN/m up on them and `noNo` kN down at every top node.
inline std::vector<Faixa> Cobertura(Gerador& g, const Layout& l, int trelicas, Contraventamento c, float desvio,
                                    float succao = 0, float noNo = 0) {
    TrelicasGeradas::Gerador& tg = g.Trelicas();
    std::vector<TrelicasGeradas::Trelica> t;
    std::vector<Faixa> f;
    int id = 0;
    for (int k = 0; k < trelicas; ++k) {
        const float s0 = desvio * static_cast<float>(k), c0 = 600.0f * static_cast<float>(k);
        t.push_back(tg.MontarTrelica(l, [&](float s, float z) { return NoPlano(l.graus, s + s0, c0, z); }));
        ApoiarTrelica(g, {t.back().apoios[0], t.back().apoios[1]}, l.graus);
        tg.Travar(l, t.back());
        for (Faixa& x : FaixasDaTrelica(t.back(), {t.back().apoios[0], t.back().apoios[1]}, l.graus,
                                        l.forma != Forma::Plana, id, "truss " + std::to_string(k + 1)))
            f.push_back(x);
        if (noNo != 0)
            for (CPonto* n : t.back().topo)
                if (n != t.back().apoios[0] && n != t.back().apoios[1]) g.Forca(n, 2, -noNo);
    }
    for (std::size_t i = 0; i < t[0].topo.size(); ++i)
        for (int k = 0; k + 1 < trelicas; ++k) {
            CLinha* terca = g.Barra(Pt(t[static_cast<std::size_t>(k)].topo[i]), Pt(t[static_cast<std::size_t>(k) + 1].topo[i]));
            g.Distribuida(terca, succao != 0 ? succao : -3);
            f.push_back({"purlin at top node " + std::to_string(i) + ", bay " + std::to_string(k + 1), {terca}, {Propria({terca})}});
        }
    if (c != Contraventamento::Nenhum)
        for (int k : {0, trelicas - 2}) {
            const auto& a = t[static_cast<std::size_t>(k)].topo;
            const auto& b = t[static_cast<std::size_t>(k) + 1].topo;
            for (std::size_t i = c == Contraventamento::TodosOsPaineis ? 0 : 1; i + 1 < a.size(); ++i) {
                g.Barra(Pt(a[i]), Pt(b[i + 1]), W200, 3);
                g.Barra(Pt(a[i + 1]), Pt(b[i]), W200, 3);
                if (c != Contraventamento::TodosOsPaineis) break;
            }
            if (c == Contraventamento::UmPainelNosDoisPlanos) {
                const auto& p = t[static_cast<std::size_t>(k)].base;
                const auto& q = t[static_cast<std::size_t>(k) + 1].base;
                g.Barra(Pt(p[1]), Pt(q[2]), W200, 3);
                g.Barra(Pt(p[2]), Pt(q[1]), W200, 3);
                if (k == 0) {
                    g.Barra(Pt(p.front()), Pt(q.front()), W200, 3);
                    g.Barra(Pt(p.back()), Pt(q.back()), W200, 3);
                }
            }
        }
    return f;
}

// ---- Beams over columns, spans loaded both ways, portals under wind ----

// A W 200 beam continuous over `vaos` spans of `vao` cm, each in two bars, on W 200 columns of
// `altura` cm clamped at their feet (their tops hinged when `rotulada`), `graus` from X in plan;
// `q` kN/m along each span (up when positive), `P` kN down at each column's head. Each span reads
// between its columns' heads.
inline std::vector<Faixa> VigaSobrePilares(Gerador& g, int vaos, float vao, std::vector<float> q, float P, bool rotulada,
                                           int graus, float altura = 300) {
    std::vector<Faixa> f;
    std::vector<CPonto*> cabecas;
    for (int k = 0; k <= vaos; ++k) {
        const float s = vao * static_cast<float>(k);
        CLinha* pilar = g.Barra(NoPlano(graus, s, 0, 0), NoPlano(graus, s, 0, altura));
        g.Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
        // Hinged at its top: the beam's twist is held there (the beam runs along X or Y).
        if (rotulada) {
            pilar->Liberacoes[10] = pilar->Liberacoes[11] = true;
            pilar->NoFinal->Restricoes[graus % 180 == 0 ? 3 : 4] = 1;
        }
        cabecas.push_back(pilar->NoFinal);
        if (P != 0) g.Forca(pilar->NoFinal, 2, -P);
    }
    for (int k = 0; k < vaos; ++k) {
        const float s = vao * static_cast<float>(k);
        const std::vector<CLinha*> b = Reta(g, NoPlano(graus, s, 0, altura), NoPlano(graus, s + vao, 0, altura), 2, W200);
        for (CLinha* x : b)
            g.Distribuida(x, q[static_cast<std::size_t>(k) % q.size()]);
        f.push_back({"span " + std::to_string(k + 1), b, {{b, cabecas[static_cast<std::size_t>(k)], cabecas[static_cast<std::size_t>(k) + 1], 0}}});
    }
    return f;
}

// A W 200 purlin continuous over `q.size()` spans of 6 m on pins (its twist held), along X or
// Y; `q` kN/m on each span, up when positive. Each span reads between its supports.
inline std::vector<Faixa> TercaContinua(Gerador& g, std::vector<float> q, int graus, Secao s = W200) {
    std::vector<Faixa> f;
    std::vector<CLinha*> todas;
    for (std::size_t k = 0; k < q.size(); ++k) {
        const float x = 600.0f * static_cast<float>(k);
        const std::vector<CLinha*> b = Reta(g, NoPlano(graus, x, 0, 0), NoPlano(graus, x + 600, 0, 0), 3, s);
        for (CLinha* c : b)
            g.Distribuida(c, q[k]);
        g.Vincular(b.front()->NoInicial, k == 0 ? Pino(graus) : Rolete(graus));
        if (k + 1 == q.size()) g.Vincular(b.back()->NoFinal, Rolete(graus));
        f.push_back({"span " + std::to_string(k + 1), b, {Propria(b)}});
    }
    return f;
}

// A portal: W 200 columns of 4 m clamped at their feet (pinned, and their heads held out of the
// frame's plane, when `pinos`), a level W 310 beam of 12 m in four bars framed into their heads,
// `graus` from X in plan; `vento` kN along the frame at the windward head and half of it at the
// other, `succao` kN/m up along the beam. The beam reads between the heads.
inline std::vector<Faixa> Portico(Gerador& g, float vento, float succao, bool pinos, int graus) {
    std::vector<CPonto*> cabecas;
    for (float s : {0.0f, 1200.0f}) {
        CLinha* pilar = g.Barra(NoPlano(graus, s, 0, 0), NoPlano(graus, s, 0, 400));
        g.Vincular(pilar->NoInicial, pinos ? std::array<int, 6>{1, 1, 1, 0, 0, 1} : std::array<int, 6>{1, 1, 1, 1, 1, 1});
        if (pinos) g.Vincular(pilar->NoFinal, {graus % 180 != 0, graus % 180 != 90, 0, 0, 0, 0});
        cabecas.push_back(pilar->NoFinal);
    }
    const std::vector<CLinha*> viga = Reta(g, Pt(cabecas[0]), Pt(cabecas[1]), 4, W310);
    const Ponto ao = NoPlano(graus, 1, 0, 0);
    for (int k = 0; k < 2; ++k)
        for (int c = 0; c < 2; ++c)
            if (std::fabs(ao[static_cast<std::size_t>(c)]) > 1e-6f)
                g.Forca(cabecas[static_cast<std::size_t>(k)], c, (k == 0 ? vento : vento / 2) * ao[static_cast<std::size_t>(c)]);
    if (succao != 0)
        for (CLinha* b : viga)
            g.Distribuida(b, succao);
    return {{"beam", viga, {{viga, cabecas[0], cabecas[1], 0}}}};
}

// ---- Sheds ----

// A shed of `cargas.size()` frames 6 m apart: W 200 columns of 4 m clamped at their feet (their
// tops hinged when `rotulado`), a level rafter of 12 m of section `tesoura` on them, purlins of
// section `terca`
// continuous over the rafters and framed into them at 3, 6 and 9 m; `cargas` kN/m down on each
// rafter, and a hoist of `talha` kN at the middle of rafter `comTalha`.
// Each rafter reads between its columns' heads. The purlins take nothing to the ground: they
// pass load from the rafters that sag more to those that sag less, which sag too, so where they
// push a rafter up they sink with it and carry it to no support; however stiff they are, a
// rafter is read over its whole span.
// A purlin is a beam across the rafters, loaded by nothing of its own: the rafters that push it
// up carry it, where they are at least as stiff as it (48EI/L³ of each over its own length),
// and it may be read between them; those that push it down load it. It may also be read over its
// whole length, which is conservative.
inline std::vector<Faixa> Galpao(Gerador& g, std::vector<float> cargas, float talha, int comTalha, bool rotulado,
                                 int graus, Secao tesoura = W410, Secao terca = W200) {
    std::vector<Faixa> f;
    std::vector<std::vector<CLinha*>> tesouras;
    for (std::size_t k = 0; k < cargas.size(); ++k) {
        const float c = 600.0f * static_cast<float>(k);
        std::vector<CPonto*> cabecas;
        for (float s : {0.0f, 1200.0f}) {
            CLinha* pilar = g.Barra(NoPlano(graus, s, c, 0), NoPlano(graus, s, c, 400));
            g.Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
            if (rotulado) pilar->Liberacoes[10] = pilar->Liberacoes[11] = true;
            cabecas.push_back(pilar->NoFinal);
        }
        tesouras.push_back(Reta(g, Pt(cabecas[0]), Pt(cabecas[1]), 4, tesoura));
        for (CLinha* b : tesouras.back())
            g.Distribuida(b, -cargas[k]);
        if (static_cast<int>(k) == comTalha && talha != 0) g.Forca(tesouras.back()[1]->NoFinal, 2, -talha);
        f.push_back({"rafter " + std::to_string(k + 1), tesouras.back(), {{tesouras.back(), cabecas[0], cabecas[1], 0}}});
    }
    const double comprimento = 600.0 * static_cast<double>(cargas.size() - 1);
    const bool carregam = tesoura.iy / std::pow(1200.0, 3) >= 0.99 * terca.iy / std::pow(comprimento, 3);
    for (std::size_t i = 1; i < 4; ++i) {
        std::vector<CLinha*> linha;
        for (std::size_t k = 0; k + 1 < tesouras.size(); ++k)
            linha.push_back(g.Barra(Pt(tesouras[k][i]->NoInicial), Pt(tesouras[k + 1][i]->NoInicial), terca));
        Faixa x{"purlin at " + std::to_string(3 * i) + " m", linha, {Propria(linha)}};
        x.nos = Nos(linha);
        if (carregam) x.cruzamentos = {x.nos.begin() + 1, x.nos.end() - 1};
        f.push_back(x);
    }
    return f;
}

// ---- Girders and grillages ----

// A grillage of W 200 beams: `ny` along X at even spacing across `largura` cm and `nx` along Y
// across `comprimento` cm, joined where they cross, their ends pinned (the twist held along X or
// Y), `graus` from X in plan; the beams along X of section `sx`, those along Y of `sy`; `qx` and
// `qy` kN/m down along them, `P` kN at each crossing. Each beam reads over its span, and may read
// between the crossings that push it up.
inline std::vector<Faixa> Grelha(Gerador& g, int nx, int ny, float comprimento, float largura, Secao sx, Secao sy,
                                 float qx, float qy, float P, int graus, int partes = 1) {
    // A beam's stiffness at midspan as a simple span, 48EI/L³, of each direction.
    const double rigidez[2] = {sx.iy / std::pow(comprimento, 3), sy.iy / std::pow(largura, 3)};
    const auto p = [&](float x, float y) { return NoPlano(graus, x, y, 0); };
    std::vector<float> xs{0}, ys{0};
    for (int i = 1; i <= nx; ++i)
        xs.push_back(comprimento * static_cast<float>(i) / static_cast<float>(nx + 1));
    for (int j = 1; j <= ny; ++j)
        ys.push_back(largura * static_cast<float>(j) / static_cast<float>(ny + 1));
    xs.push_back(comprimento), ys.push_back(largura);
    std::vector<std::vector<CLinha*>> ao[2];
    std::set<const CPonto*> cruzam;
    const auto juntar = [&](std::vector<CLinha*>& v, const Ponto& a, const Ponto& b, Secao sec) {
        for (CLinha* x : Reta(g, a, b, partes, sec))
            v.push_back(x);
    };
    for (int j = 1; j <= ny; ++j) {
        std::vector<CLinha*> v;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            juntar(v, p(xs[i], ys[static_cast<std::size_t>(j)]), p(xs[i + 1], ys[static_cast<std::size_t>(j)]), sx);
            if (i > 0) cruzam.insert(v[v.size() - static_cast<std::size_t>(partes)]->NoInicial);
        }
        ao[0].push_back(v);
    }
    for (int i = 1; i <= nx; ++i) {
        std::vector<CLinha*> v;
        for (std::size_t j = 0; j + 1 < ys.size(); ++j)
            juntar(v, p(xs[static_cast<std::size_t>(i)], ys[j]), p(xs[static_cast<std::size_t>(i)], ys[j + 1]), sy);
        ao[1].push_back(v);
    }
    std::vector<Faixa> f;
    for (int e = 0; e < 2; ++e)
        for (std::size_t k = 0; k < ao[e].size(); ++k) {
            const auto& v = ao[e][k];
            const int eixo = graus + 90 * e;
            g.Vincular(v.front()->NoInicial, Pino(eixo));
            g.Vincular(v.back()->NoFinal, Rolete(eixo));
            for (CLinha* b : v)
                g.Distribuida(b, -(e == 0 ? qx : qy));
            Faixa x{std::string(e == 0 ? "beam along X " : "beam along Y ") + std::to_string(k + 1), v, {Propria(v)}};
            x.nos = Nos(v);
            for (const CPonto* n : x.nos)
                if (cruzam.count(n)) x.encontros.insert(n);
            // Only what is at least as stiff may carry it.
            if (rigidez[1 - e] >= 0.99 * rigidez[e]) x.cruzamentos = x.encontros;
            f.push_back(x);
        }
    if (P != 0)
        for (const CPonto* n : cruzam)
            g.Forca(const_cast<CPonto*>(n), 2, -P);
    return f;
}

// A 12 m girder of section `principal` along Y on pins, and three beams of `secundaria` along X
// at its quarter points, 10 kN/m down along them, from pins 6 m away: ending at the girder, or
// going on across it to pins 6 m beyond. A beam that ends at the girder reads between its pin and
// the girder; one going across over its 12 m, or between the girder and its pins where the girder
// pushes it up and is at least as stiff. A weaker girder sinks with the beams it crosses and
// carries little of them: W 310 beams across a W 200 girder sag 115 mm over 12 m (2.40), of which
// a reading between the girder and a pin shows 25.7 mm over 6 m (1.07).
inline std::vector<Faixa> VigasNaPrincipal(Gerador& g, Secao principal, Secao secundaria, bool atravessam, int graus) {
    const auto p = [&](float x, float y) { return NoPlano(graus, x, y, 0); };
    const std::vector<CLinha*> viga = Reta(g, p(0, 0), p(0, 1200), 4, principal);
    g.Vincular(viga.front()->NoInicial, Pino(graus + 90));
    g.Vincular(viga.back()->NoFinal, Rolete(graus + 90));
    std::vector<Faixa> f;
    Faixa x{"girder", viga, {Propria(viga)}};
    x.nos = Nos(viga);
    for (int k = 1; k <= 3; ++k) {
        const CPonto* n = viga[static_cast<std::size_t>(k) - 1]->NoFinal;
        std::vector<CLinha*> b = Reta(g, p(-600, static_cast<float>(300 * k)), Pt(n), 2, secundaria);
        if (atravessam)
            for (CLinha* c : Reta(g, Pt(n), p(600, static_cast<float>(300 * k)), 2, secundaria))
                b.push_back(c);
        for (CLinha* c : b)
            g.Distribuida(c, -10);
        g.Vincular(b.front()->NoInicial, Pino(graus));
        if (atravessam) g.Vincular(b.back()->NoFinal, Rolete(graus));
        Faixa y{"beam " + std::to_string(k), b, {atravessam ? Propria(b) : Trecho{b, b.front()->NoInicial, n, 0}}};
        // The girder may carry it where it is at least as stiff (both span 12 m).
        if (atravessam) {
            y.nos = Nos(b), y.encontros = {n};
            y.cruzamentos = principal.iy >= 0.99 * secundaria.iy ? std::set<const CPonto*>{n} : std::set<const CPonto*>{};
        }
        if (secundaria.iy >= 0.99 * principal.iy) x.cruzamentos.insert(n);
        f.push_back(y);
    }
    f.insert(f.begin(), x);
    return f;
}

// Two W 310 beams of 12 m on pins crossing in plan: the first along `graus` from X, crossed at
// `emA` of its span, the second square to it, crossed at `emB` of its own and `razao` times as
// stiff; each in `partes` bars on either side of the crossing, `qa` and `qb` kN/m down along them.
// A loaded beam reads the spans between its ends and the crossing that take each bar in, running
// past the crossing where it goes down with them, whatever crosses it.
inline std::vector<Faixa> Cruzamento(Gerador& g, float emA, float emB, float razao, int partes, float qa, float qb,
                                     int graus, int estadoA = 0, int estadoB = 0) {
    const Secao forte{W310.area, razao * W310.iy, W310.iz, W310.ix};
    const auto p = [&](float x, float y) { return NoPlano(graus, x, y, 0); };
    const Ponto meio = p(0, 0);
    std::vector<CLinha*> a = Reta(g, p(-1200 * emA, 0), meio, partes, W310), b = Reta(g, p(0, -1200 * emB), meio, partes, forte);
    for (CLinha* x : Reta(g, meio, p(1200 * (1 - emA), 0), partes, W310))
        a.push_back(x);
    for (CLinha* x : Reta(g, meio, p(0, 1200 * (1 - emB)), partes, forte))
        b.push_back(x);
    g.Vincular(a.front()->NoInicial, Pino(graus)), g.Vincular(a.back()->NoFinal, Rolete(graus));
    g.Vincular(b.front()->NoInicial, Pino(graus + 90)), g.Vincular(b.back()->NoFinal, Rolete(graus + 90));
    for (CLinha* x : a)
        g.Distribuida(x, -qa, estadoA);
    for (CLinha* x : b)
        g.Distribuida(x, -qb, estadoB);
    const CPonto* c = a[static_cast<std::size_t>(partes) - 1]->NoFinal;
    // Each one's stiffness at the crossing as a simple span, 3EI(a + b)/a²b².
    const auto rigidez = [](double iy, double em) { return iy / (em * em * (1 - em) * (1 - em)); };
    std::vector<Faixa> f;
    for (int k = 0; k < 2; ++k) {
        const std::vector<CLinha*>& v = k == 0 ? a : b;
        Faixa x{k == 0 ? "beam crossed at " + std::to_string(static_cast<int>(emA * 100)) + " %"
                       : "beam across, crossed at " + std::to_string(static_cast<int>(emB * 100)) + " %",
                v, {Propria(v)}};
        x.nos = Nos(v), x.encontros = {c};
        const double propria = k == 0 ? rigidez(W310.iy, emA) : rigidez(forte.iy, emB),
                     outra = k == 0 ? rigidez(forte.iy, emB) : rigidez(W310.iy, emA);
        if (outra >= 0.99 * propria) x.cruzamentos = {c};
        f.push_back(x);
    }
    return f;
}

// ---- Canopies ----

// Cantilevers of 3 m, 3 m apart, `graus` from X in plan, of section `s`, clamped at their roots,
// in two bars, their tips joined by an unloaded edge beam of section `borda`; `cargas` kN/m down
// on each. Each cantilever reads its fall from its root over twice its length, whatever the edge
// beam passes to it or takes from it.
// The edge beam carries nothing of its own: it rests on the tips, passing load from those that
// fall more to those that fall less. An engineer reads it between the tips that carry it (push it
// up) where they are at least as stiff as it (3EI/L³ of the cantilever against 48EI/L³ of the
// beam over its length), its ends on their tips; or as a member that runs past tips sinking with
// it, from the chord between its ends over its whole length, which is the more conservative
// where a tip pushes it down: both are accepted. A tip that pushes it down loads it, and one that
// is softer than it bends with it: neither holds it.
inline std::vector<Faixa> Marquise(Gerador& g, std::vector<float> cargas, Secao s, Secao borda, int graus) {
    std::vector<Faixa> f;
    std::vector<const CPonto*> pontas;
    for (std::size_t k = 0; k < cargas.size(); ++k) {
        const float c = 300.0f * static_cast<float>(k);
        const std::vector<CLinha*> b = Reta(g, NoPlano(graus, 0, c, 0), NoPlano(graus, 300, c, 0), 2, s);
        g.Vincular(b.front()->NoInicial, {1, 1, 1, 1, 1, 1});
        for (CLinha* x : b)
            g.Distribuida(x, -cargas[k]);
        pontas.push_back(b.back()->NoFinal);
        f.push_back({"cantilever " + std::to_string(k + 1), b, {{b, b.front()->NoInicial, nullptr, 600}}});
    }
    std::vector<CLinha*> vigaDeBorda;
    for (std::size_t k = 0; k + 1 < pontas.size(); ++k)
        for (CLinha* b : Reta(g, Pt(pontas[k]), Pt(pontas[k + 1]), 2, borda))
            vigaDeBorda.push_back(b);
    Faixa x{"edge beam", vigaDeBorda, {Propria(vigaDeBorda)}};
    x.nos = Nos(vigaDeBorda);
    const double comprimento = 300.0 * static_cast<double>(pontas.size() - 1);
    if (3 * s.iy / std::pow(300.0, 3) >= 0.99 * 48 * borda.iy / std::pow(comprimento, 3))
        x.cruzamentos = {pontas.begin() + 1, pontas.end() - 1};
    f.push_back(x);
    return f;
}

// ---- Members polygonal in plan ----

// A closed W 310 beam (W310Caixao) of `pecas` straight pieces of 150 cm, each in `partes` bars, each piece turning
// `giro` degrees from the one before (one way round: a curved beam; or alternately: a zigzag),
// its ends' chord `graus` from X in plan, framed into W 200 columns of 3 m clamped at their feet
// at its ends (and at its middle node with `meio`), 10 kN/m down. It reads by distance along its
// turns: its sag from the columns' heads over its length along them, each span between two
// columns apart.
inline std::vector<Faixa> VigaPoligonal(Gerador& g, int pecas, float giro, bool zigue, int partes, bool meio, int graus) {
    const double grau = std::numbers::pi / 180;
    std::vector<Ponto> pontos{{0, 0, 300}};
    for (int k = 0; k < pecas; ++k) {
        const double a = zigue ? graus + (k % 2 ? 0.5 : -0.5) * giro : graus + (k - 0.5 * (pecas - 1)) * giro;
        const Ponto& p = pontos.back();
        pontos.push_back({static_cast<float>(p[0] + 150 * std::cos(a * grau)), static_cast<float>(p[1] + 150 * std::sin(a * grau)), 300});
    }
    std::vector<std::size_t> colunas{0, static_cast<std::size_t>(pecas)};
    if (meio) colunas.insert(colunas.begin() + 1, static_cast<std::size_t>(pecas / 2));
    std::vector<CPonto*> cabecas;
    for (std::size_t c : colunas) {
        const Ponto& p = pontos[c];
        CLinha* pilar = g.Barra({p[0], p[1], 0}, p);
        g.Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
        cabecas.push_back(pilar->NoFinal);
    }
    std::vector<Faixa> f;
    for (std::size_t v = 0; v + 1 < colunas.size(); ++v) {
        std::vector<CLinha*> barras;
        for (std::size_t k = colunas[v]; k < colunas[v + 1]; ++k)
            for (CLinha* b : Reta(g, pontos[k], pontos[k + 1], partes, W310Caixao)) {
                g.Distribuida(b, -10);
                barras.push_back(b);
            }
        f.push_back({"span " + std::to_string(v + 1), barras, {{barras, cabecas[v], cabecas[v + 1], 0, true}}});
    }
    return f;
}

// Two flat Pratt trusses (six panels, 12 m, 1.5 m deep) 6 m apart, `graus` from X in plan, with W
// 150 purlins under 3 kN/m at every top node between them; the purlin on the middle top nodes in
// `partes` bars whose inner nodes stand off its line in plan, alternately to either side, so that
// it turns `giro` degrees at the first. That purlin reads by distance along its turns between the
// trusses, the others their own span, the trusses their own sag.
inline std::vector<Faixa> TercaForaDeLinha(Gerador& g, int partes, float giro, int graus) {
    std::vector<Faixa> f;
    const std::vector<TrelicasGeradas::Trelica> t = FilaDePratts(g, 2, graus, f);
    const float passo = 600.0f / static_cast<float>(partes);
    // The first turn is twice the angle each bar makes with the line.
    const float desvio = passo * static_cast<float>(std::tan(giro / 2 * std::numbers::pi / 180));
    for (std::size_t i = 1; i + 1 < t[0].topo.size(); ++i) {
        const CPonto* a = t[0].topo[i];
        const CPonto* b = t[1].topo[i];
        const float s = static_cast<float>(Ao(a, graus));
        std::vector<CLinha*> terca;
        const bool torta = i == t[0].topo.size() / 2;
        Ponto p = Pt(a);
        for (int k = 1; k <= (torta ? partes : 1); ++k) {
            const Ponto q = k == (torta ? partes : 1) ? Pt(b) : NoPlano(graus, s + (k % 2 ? desvio : -desvio), passo * static_cast<float>(k), a->Z);
            terca.push_back(g.Barra(p, q, W150));
            p = q;
        }
        for (CLinha* x : terca)
            g.Distribuida(x, -3);
        f.push_back({"purlin at top node " + std::to_string(i), terca, {{terca, a, b, 0, torta}}});
    }
    return f;
}

// ---- Reading what the members must show ----

// A span's ratio to span / limit (`u` by DeslocamentosPorticoIndependentes), with its sag in
// the model length unit and its span.
struct Razao {
    double razao = 0, flecha = 0, vao = 0;
};
inline Razao RazaoDoTrecho(const CModelo& m, const std::vector<double>& u, const Trecho& t, double limite,
                           const std::vector<double>& fatores = {}) {
    Razao r;
    if (t.aoLongo) {
        const auto [flecha, aoLongo] = FlechaAoLongo(m, u, t.membro, t.a, t.b, fatores);
        r.flecha = flecha, r.vao = t.vao > 0 ? t.vao : aoLongo;
    } else {
        r.flecha = t.b ? FlechaEntre(m, u, t.membro, t.a, t.b, fatores) : QuedaDesde(m, u, t.membro, t.a, fatores);
        r.vao = t.vao > 0 ? t.vao : Plano(t.a, t.b);
    }
    r.razao = r.flecha / (r.vao / limite);
    return r;
}
inline Razao Maior(const CModelo& m, const std::vector<double>& u, const std::vector<Trecho>& ts, double limite,
                   const std::vector<double>& fatores = {}) {
    Razao maior;
    for (const Trecho& t : ts)
        if (const Razao r = RazaoDoTrecho(m, u, t, limite, fatores); r.razao >= maior.razao) maior = r;
    return maior;
}

// The vertical force the bars `barras` that end at node `no` put on it (up when positive).
inline double ForcaParaCima(const CModelo& m, const std::vector<double>& u, const std::vector<CLinha*>& barras,
                            const CPonto* no, const std::vector<double>& fatores = {}) {
    double f = 0;
    for (const CLinha* b : barras) {
        const std::array<double, 12> e = ForcasDaBarraNosNos(m, *b, u, fatores);
        if (b->NoInicial == no) f += e[2];
        if (b->NoFinal == no) f += e[8];
    }
    return f;
}

// What one bar must read: at least `minima`, at most `maxima`, within `tolerancia`.
struct Esperado {
    const CLinha* barra;
    std::string membro;
    Razao minima, maxima;
    double tolerancia;
    bool semVerificacao = false;
};

// A member's load of its own (its bars' distributed loads) and what it takes from the members
// that rest on it (what their bars push down onto its nodes, `outras`), by the solve `u`.
inline std::pair<double, double> CargaPropriaERecebida(const CModelo& m, const std::vector<double>& u, const Faixa& f,
                                                       const std::vector<const Faixa*>& outras,
                                                       const std::vector<double>& fatores) {
    double propria = 0, recebida = 0;
    for (int i = 0; i < m.Carregamentos.Distribuidas.Count(); ++i) {
        const CCDistribuida& c = *m.Carregamentos.Distribuidas.Carga(i);
        if (std::find(f.barras.begin(), f.barras.end(), c.Barra) != f.barras.end())
            propria += FatorDoEstado(fatores, c.Estado) * c.Qi * c.Barra->Comprimento();
    }
    std::set<const CPonto*> nos;
    for (const CLinha* b : f.barras)
        nos.insert(b->NoInicial), nos.insert(b->NoFinal);
    for (const Faixa* o : outras)
        for (const CPonto* n : nos) {
            std::vector<CLinha*> aqui;
            for (CLinha* b : o->barras)
                if (b->NoInicial == n || b->NoFinal == n) aqui.push_back(b);
            if (!aqui.empty()) recebida += std::max(0.0, -ForcaParaCima(m, u, aqui, n, fatores));
        }
    return {std::fabs(propria), recebida};
}

// A loaded beam's bars (Faixa::encontros): each at least the largest of the spans that take it in
// between its ends and the nodes where others meet it, running only past nodes that go down with
// the span and not past a member that carries it as a support would (at least as stiff there,
// Faixa::cruzamentos; pushed down by the beam by 1 % of its load; and taking more from what rests
// on it than it carries of its own), and at most the largest of any such span.
inline std::vector<Esperado> LeiturasQuePassam(const CModelo& m, const std::vector<double>& u, const Faixa& f,
                                              const std::vector<Faixa>& faixas, double limite,
                                              const std::vector<double>& fatores, double carga) {
    const CListaPontos& nos = m.Geometria.Nos;
    const auto z = [&](const CPonto* no) { return u[6 * static_cast<std::size_t>(nos.IndexOf(no)) + 2]; };
    std::vector<const Faixa*> todas;
    for (const Faixa& x : faixas)
        todas.push_back(&x);
    const auto portadora = [&](const CPonto* n) {
        for (const Faixa& o : faixas) {
            if (&o == &f || std::none_of(o.barras.begin(), o.barras.end(),
                                         [&](const CLinha* b) { return b->NoInicial == n || b->NoFinal == n; }))
                continue;
            std::vector<const Faixa*> outras;
            for (const Faixa* x : todas)
                if (x != &o) outras.push_back(x);
            const auto [propria, recebida] = CargaPropriaERecebida(m, u, o, outras, fatores);
            if (recebida > propria) return true;
        }
        return false;
    };
    std::vector<std::size_t> pontos{0};
    std::set<std::size_t> firmes;
    for (std::size_t i = 1; i + 1 < f.nos.size(); ++i)
        if (f.encontros.count(f.nos[i])) {
            if (f.cruzamentos.count(f.nos[i]) && ForcaParaCima(m, u, f.barras, f.nos[i], fatores) < -0.01 * carga &&
                portadora(f.nos[i]))
                firmes.insert(pontos.size());
            pontos.push_back(i);
        }
    pontos.push_back(f.nos.size() - 1);
    std::vector<Razao> minima(f.barras.size()), maxima(f.barras.size());
    for (std::size_t a = 0; a < pontos.size(); ++a)
        for (std::size_t b = a + 1; b < pontos.size(); ++b) {
            const std::size_t i = pontos[a], j = pontos[b];
            const std::vector<CLinha*> trecho(f.barras.begin() + static_cast<std::ptrdiff_t>(i),
                                              f.barras.begin() + static_cast<std::ptrdiff_t>(j));
            const CPonto *pa = f.nos[i], *pb = f.nos[j];
            const double vao = Plano(pa, pb);
            // The sag, its side, and each node between against the chord.
            double maior = 0, sentido = 1;
            PercorrerEixo(m, u, trecho, [&](const double (&p)[3], double w) {
                const double t = std::hypot(p[0] - pa->X, p[1] - pa->Y) / vao;
                const double d = z(pa) + t * (z(pb) - z(pa)) - w;
                if (std::fabs(d) > maior) maior = std::fabs(d), sentido = d >= 0 ? 1 : -1;
            }, fatores);
            bool passa = true;
            for (std::size_t c = a + 1; c < b && passa; ++c) {
                if (firmes.count(c)) {
                    passa = false;
                    break;
                }
                const CPonto* n = f.nos[pontos[c]];
                const double t = Plano(pa, n) / vao;
                passa = sentido * (z(pa) + t * (z(pb) - z(pa)) - z(n)) >= 0.5 * maior * 4 * t * (1 - t) - 1e-9;
            }
            const Razao r{maior / (vao / limite), maior, vao};
            for (std::size_t k = i; k < j; ++k) {
                if (passa && r.razao > minima[k].razao) minima[k] = r;
                if (r.razao > maxima[k].razao) maxima[k] = r;
            }
        }
    std::vector<Esperado> e;
    for (std::size_t k = 0; k < f.barras.size(); ++k)
        e.push_back({f.barras[k], f.nome, minima[k], maxima[k], f.tolerancia});
    return e;
}

// Each checked bar's range, from the members' spans.
inline std::vector<Esperado> Esperados(const CModelo& m, const std::vector<double>& u, const std::vector<Faixa>& faixas,
                                       const std::vector<double>& fatores = {}) {
    const double limite = m.Opcoes.FlechaMaxima;
    std::vector<Esperado> e;
    // The line of each truss span that sags most from its supports.
    std::map<int, double> maisBaixa;
    for (const Faixa& f : faixas)
        if (f.trelica >= 0 && !f.medir)
            maisBaixa[f.trelica] =
                std::max(maisBaixa[f.trelica], RazaoDoTrecho(m, u, f.linha, limite, fatores).razao);
    // The grids' lines read from their supports' places, and each grid's largest.
    std::map<const Faixa*, Razao> medidas;
    std::map<int, Razao> maiorDaGrade;
    for (const Faixa& f : faixas)
        if (f.medir) {
            const auto [flecha, vao] = f.medir(m, u);
            const Razao r{flecha / (vao / limite), flecha, vao};
            medidas[&f] = r;
            if (r.razao > maiorDaGrade[f.trelica].razao) maiorDaGrade[f.trelica] = r;
        }
    for (const Faixa& f : faixas) {
        if (f.medir) {
            Razao maxima = maiorDaGrade[f.trelica];
            Razao minima = medidas[&f].razao >= 0.999 * maxima.razao ? maxima : medidas[&f];
            if (f.outra) {
                // Across a place it is read with the span or the overhang, as that place goes: at
                // least the lesser (its upper bound left open).
                const auto [flecha, vao] = f.outra(m, u);
                const Razao r{flecha / (vao / limite), flecha, vao};
                if (r.razao < minima.razao) minima = r;
                maxima = {std::numeric_limits<double>::infinity(), 0, 0};
            }
            if (f.semTeto) maxima = {std::numeric_limits<double>::infinity(), 0, 0};
            for (const CLinha* b : f.barras)
                e.push_back({b, f.nome, minima, maxima, f.tolerancia});
            continue;
        }
        const Razao maxima = Maior(m, u, f.leitura, limite, fatores);
        Razao minima = f.minima.empty() ? maxima : Maior(m, u, f.minima, limite, fatores);
        if (f.trelica >= 0 && RazaoDoTrecho(m, u, f.linha, limite, fatores).razao >= 0.999 * maisBaixa[f.trelica]) minima = maxima;
        if (minima.razao > maxima.razao) minima = maxima;
        if (f.nos.empty()) {
            for (const CLinha* b : f.barras)
                e.push_back({b, f.nome, minima, maxima, f.tolerancia, f.semVerificacao});
            continue;
        }
        double carga = 0;
        for (int i = 0; i < m.Carregamentos.Distribuidas.Count(); ++i) {
            const CCDistribuida& c = *m.Carregamentos.Distribuidas.Carga(i);
            if (std::find(f.barras.begin(), f.barras.end(), c.Barra) != f.barras.end())
                carga += std::fabs(FatorDoEstado(fatores, c.Estado) * c.Qi) * c.Barra->Comprimento();
        }
        if (carga > 0 && !f.encontros.empty()) {
            for (const Esperado& x : LeiturasQuePassam(m, u, f, faixas, limite, fatores, carga))
                e.push_back(x);
            continue;
        }
        // A beam: its ends and the crossings it leans on with a real share of its load (1 %) hold
        // it; each bar its stretch between two of them, or the whole member, or between.
        std::vector<std::size_t> apoios{0};
        for (std::size_t i = 1; i + 1 < f.nos.size(); ++i)
            if (f.cruzamentos.count(f.nos[i]) && ForcaParaCima(m, u, f.barras, f.nos[i], fatores) < -0.01 * std::max(carga, 1.0))
                apoios.push_back(i);
        apoios.push_back(f.nos.size() - 1);
        for (std::size_t k = 0; k + 1 < apoios.size(); ++k) {
            const std::vector<CLinha*> trecho(f.barras.begin() + static_cast<std::ptrdiff_t>(apoios[k]),
                                              f.barras.begin() + static_cast<std::ptrdiff_t>(apoios[k + 1]));
            const Razao r = RazaoDoTrecho(m, u, {trecho, f.nos[apoios[k]], f.nos[apoios[k + 1]], 0}, limite, fatores);
            const bool menor = r.razao <= maxima.razao;
            for (const CLinha* b : trecho)
                e.push_back({b, f.nome, menor ? r : maxima, menor ? maxima : r, f.tolerancia});
        }
    }
    return e;
}

// How a row's bars read against what they must: a line a bar off (its member, number, reading
// and ratio, what it must read and the ratio of the two), and the worst ratio of reading to
// expectation, low and high.
struct Resultado {
    std::string fora;
    double menor = 1, maior = 1;
    int barras = 0;
};
inline std::string Tres(double x) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", x);
    return t;
}
inline Resultado Comparar(const CModelo& m, const std::vector<Esperado>& esperados,
                          const std::function<double(const CLinha&)>& razaoLida) {
    const auto mm = [](double cm) { return std::to_string(std::lround(cm * 1000) / 100.0).substr(0, 6); };
    Resultado r;
    for (const Esperado& e : esperados) {
        ++r.barras;
        const double lida = razaoLida(*e.barra);
        if (e.semVerificacao && lida == -1) continue;
        // A hair of the allowance, for members that hardly bend.
        const double folga = 1e-4;
        const bool baixa = lida < e.minima.razao * (1 - e.tolerancia) - folga,
                   alta = lida > e.maxima.razao * (1 + e.tolerancia) + folga;
        if (!baixa && !alta) continue;
        const Razao& ref = baixa ? e.minima : e.maxima;
        const double proporcao = ref.razao > 0 ? lida / ref.razao : 0;
        r.menor = std::min(r.menor, proporcao), r.maior = std::max(r.maior, proporcao);
        char linha[400];
        std::snprintf(linha, sizeof linha, "\n    %s, bar %d: reads %.3f (%.2f mm over %.0f cm), must read %s%.3f (%s mm over %.0f cm)%s: %.2f of it",
                      e.membro.c_str(), m.Geometria.Barras.IndexOf(e.barra) + 1, lida, e.barra->Flecha, e.barra->VaoFlecha,
                      e.minima.razao == e.maxima.razao ? "" : baixa ? "at least " : "at most ", ref.razao,
                      mm(ref.flecha).c_str(), ref.vao,
                      e.minima.razao == e.maxima.razao ? ""
                                                       : (" (the range " + Tres(e.minima.razao) + " to " + Tres(e.maxima.razao) + ")").c_str(),
                      proporcao);
        r.fora += linha;
    }
    return r;
}

// ---- The table ----

// A large braced roof: 24 flat Pratt trusses of six panels, 1.5 m deep, braced in one panel of
// its end bays (their web of rods, square to X) or in every panel (web of frame bars, 30 degrees
// in plan).
inline constexpr int TrelicasDaGrandeCobertura = 24;
inline Layout TrelicaDaGrandeCobertura(Contraventamento c) {
    Layout l;
    l.paineis = 6, l.altura = 150, l.talao = 100;
    l.almaDeTrelica = c == Contraventamento::UmPainel;
    l.graus = c == Contraventamento::UmPainel ? 0 : 30;
    return l;
}
inline std::vector<Faixa> GrandeCobertura(Gerador& g, Contraventamento c) {
    return Cobertura(g, TrelicaDaGrandeCobertura(c), TrelicasDaGrandeCobertura, c, 0);
}

inline std::vector<Linha> Tabela() {
    std::vector<Linha> t;
    const int angulos[] = {0, 30, 60};
    const auto trelica = [&](const std::string& familia, Layout l, Apoio a) {
        l.familia = familia;
        t.push_back({familia, l.Descricao() + ", " + Nome(a), [l, a](Gerador& g) { return Trelica(g, l, a); }});
    };
    // Trusses of every web, flat and pitched, on every kind of support; the angle in plan, the
    // load, the web's bars and the depth turn through the rows.
    int k = 0;
    for (Alma alma : {Alma::Pratt, Alma::Howe, Alma::Warren, Alma::WarrenMontantes, Alma::K, Alma::Subdividida})
        for (Forma forma : {Forma::Plana, Forma::DuasAguas})
            for (Apoio a : {Apoio::Simples, Apoio::Continua, Apoio::Balancos, Apoio::Portico, Apoio::SobreOutra,
                            Apoio::Inclinada}) {
                if (a == Apoio::SobreOutra && (forma != Forma::Plana || alma == Alma::K || alma == Alma::Warren)) continue;
                Layout l;
                l.forma = forma;
                l.alma = alma;
                l.paineis = a == Apoio::Balancos ? 12 : alma == Alma::Subdividida ? 8 : (k % 2 ? 8 : 6);
                // A Warren's bottom nodes are at its even panel points: one at midspan to hold it
                // there.
                if (alma == Alma::Warren && a != Apoio::Balancos) l.paineis = a == Apoio::Continua ? 8 : k % 2 ? 10 : 6;
                l.altura = forma == Forma::Plana ? (k % 3 == 2 ? 100.0f : 150.0f) : (k % 2 ? 250.0f : 300.0f);
                l.talao = forma == Forma::Plana || k % 3 ? 100.0f : 0.0f;
                if (a == Apoio::Portico || a == Apoio::Inclinada) l.talao = 100;
                l.graus = angulos[k % 3];
                l.carga = k % 4 == 3 ? TrelicasGeradas::Carga::BanzoInferior : TrelicasGeradas::Carga::Topo;
                // A web of rods leaves a K's and a subdivided web's inner nodes free across the truss's plane.
                l.almaDeTrelica = a != Apoio::Portico && k % 5 == 2 && alma != Alma::K && alma != Alma::Subdividida;
                if (a == Apoio::Inclinada) l.graus = 90 * (k % 2);
                ++k;
                trelica("trusses", l, a);
            }
    // Panels left without a diagonal: at the end, in the middle, two; Pratt, Howe and K, flat and
    // pitched, on two supports and continuous.
    k = 0;
    for (Alma alma : {Alma::Pratt, Alma::Howe, Alma::K})
        for (Forma forma : {Forma::Plana, Forma::DuasAguas})
            for (const std::vector<int>& abertos : {std::vector<int>{0}, std::vector<int>{3}, std::vector<int>{1, 6}})
                for (Apoio a : {Apoio::Simples, Apoio::Continua}) {
                    if (a == Apoio::Continua && k % 2) {
                        ++k;
                        continue;
                    }
                    Layout l;
                    l.forma = forma;
                    l.alma = alma;
                    l.paineis = 8;
                    l.altura = forma == Forma::Plana ? 150.0f : 250.0f;
                    l.talao = 100;
                    l.paineisAbertos = abertos;
                    l.graus = angulos[k % 3];
                    ++k;
                    trelica("open panels", l, a);
                }
    // Double-layer grids.
    for (bool diagonal : {false, true})
        for (bool cantos : {false, true})
            for (int r = 0; r < 2; ++r) {
                const int graus = r ? 30 : 0;
                const bool distribuida = r == 1, almaDeTrelica = r == 0 || cantos;
                t.push_back({"double-layer grids",
                             std::string("double-layer grid ") + (diagonal ? "square on diagonal" : "square on square") +
                                 ", 6 x 6 bays of 2 m, 1.5 m deep, held " + (cantos ? "at its corners" : "along its edges") + ", " +
                                 std::to_string(graus) + " degrees in plan, " +
                                 (distribuida ? "2 kN/m on its top chords" : "10 kN at its top nodes") +
                                 (almaDeTrelica ? ", web of truss bars" : ", web of frame bars"),
                             [=](Gerador& g) { return GrelhaDupla(g, diagonal, cantos, graus, distribuida, almaDeTrelica); }});
            }
    // Braced roofs, plain and skewed.
    const auto cobertura = [&](const std::string& familia, Layout l, int trelicas, Contraventamento c, float desvio,
                               float succao, float noNo) {
        l.familia = familia;
        t.push_back({familia,
                     l.Descricao() + ", roof of " + std::to_string(trelicas) + " trusses 6 m apart" +
                         (desvio != 0 ? ", each 1.5 m along from the one before" : "") + ", rods X-bracing " +
                         (c == Contraventamento::TodosOsPaineis ? "every panel" : "one panel") + " of its end bays" +
                         (c == Contraventamento::UmPainelNosDoisPlanos
                              ? " in its top and bottom chords' planes, struts between the first bay's supports"
                              : "") +
                         (succao != 0 ? ", 1.5 kN/m up on its purlins and " + std::to_string(static_cast<int>(noNo)) +
                                            " kN down at each top node"
                                      : ", 3 kN/m on its purlins"),
                     [=](Gerador& g) { return Cobertura(g, l, trelicas, c, desvio, succao, noNo); }});
    };
    k = 0;
    for (Forma forma : {Forma::Plana, Forma::DuasAguas})
        for (Contraventamento c : {Contraventamento::UmPainel, Contraventamento::TodosOsPaineis})
            for (float desvio : {0.0f, 150.0f})
                for (int r = 0; r < 2; ++r) {
                    Layout l;
                    l.forma = forma;
                    l.alma = k % 2 ? Alma::Howe : Alma::Pratt;
                    l.paineis = 6;
                    l.altura = forma == Forma::Plana ? 150.0f : 250.0f;
                    l.talao = 100;
                    l.almaDeTrelica = k % 3 == 1;
                    l.graus = angulos[k % 3];
                    const float succao = k % 4 == 3 ? 1.5f : 0.0f, noNo = succao != 0 ? (k % 8 == 3 ? 10.0f : 20.0f) : 0.0f;
                    ++k;
                    cobertura("braced roofs", l, r ? 5 : 3, c, desvio, succao, noNo);
                }
    // Braced in one panel of the end bays in both chords' planes: a closed section over that panel
    // alone, no box; each truss carries its own load.
    for (int r = 0; r < 2; ++r) {
        Layout l;
        l.forma = r ? Forma::DuasAguas : Forma::Plana;
        l.alma = r ? Alma::Howe : Alma::Pratt;
        l.paineis = 6;
        l.altura = r ? 250.0f : 150.0f;
        l.talao = 100;
        l.graus = r ? 60 : 30;
        cobertura("braced roofs", l, 3, Contraventamento::UmPainelNosDoisPlanos, 0, 0, 0);
    }
    // A roof of many trusses, braced in one panel and in every panel of its end bays.
    for (Contraventamento c : {Contraventamento::UmPainel, Contraventamento::TodosOsPaineis})
        cobertura("large braced roofs", TrelicaDaGrandeCobertura(c), TrelicasDaGrandeCobertura, c, 0, 0, 0);
    // Beams over columns with loads at their heads, up and down.
    k = 0;
    for (int vaos : {2, 3})
        for (float q : {-12.0f, 12.0f})
            for (float P : {0.0f, 40.0f, 80.0f}) {
                const bool rotulada = k % 3 == 2;
                const int graus = rotulada ? 90 * (k % 2) : angulos[k % 3];
                ++k;
                t.push_back({"beams over columns",
                             "W 200 beam over " + std::to_string(vaos + 1) + " W 200 columns of 3 m, spans of 9 m, " +
                                 std::to_string(static_cast<int>(std::fabs(q))) + " kN/m " + (q > 0 ? "up" : "down") + ", " +
                                 std::to_string(static_cast<int>(P)) + " kN down at each head" +
                                 (rotulada ? ", the columns' tops hinged" : "") + ", " + std::to_string(graus) + " degrees in plan",
                             [=](Gerador& g) { return VigaSobrePilares(g, vaos, 900, {q}, P, rotulada, graus); }});
            }
    // Spans loaded both ways.
    for (const std::vector<float>& q : {std::vector<float>{1.5f, -3, -3, -3}, std::vector<float>{-3, 2, 2, -3},
                                        std::vector<float>{3, -3}, std::vector<float>{-2, 1.5f, -2}})
        for (int graus : {0, 90}) {
            std::string d;
            for (float x : q)
                d += (d.empty() ? "" : ", ") + std::to_string(static_cast<int>(std::fabs(x) * 10) / 10.0).substr(0, 3) +
                     (x > 0 ? " up" : " down");
            t.push_back({"spans loaded both ways",
                         "W 200 purlin continuous over " + std::to_string(q.size()) + " spans of 6 m on pins, " +
                             std::to_string(graus) + " degrees in plan, kN/m " + d,
                         [=](Gerador& g) { return TercaContinua(g, q, graus); }});
        }
    for (int graus : {0, 30})
        for (const std::vector<float>& q : {std::vector<float>{3, -3, -3}, std::vector<float>{1.5f, -3, -3, -3}})
            t.push_back({"spans loaded both ways",
                         "W 200 beam over " + std::to_string(q.size() + 1) + " columns, spans of 6 m, " +
                             (q[0] == 3 ? "3" : "1.5") + " kN/m up on the first and 3 down on the others, " +
                             std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) {
                             return VigaSobrePilares(g, static_cast<int>(q.size()), 600, q, 0, false, graus);
                         }});
    // Portals under wind alone.
    k = 0;
    for (float vento : {10.0f, -10.0f})
        for (float succao : {0.0f, 2.0f})
            for (bool pinos : {false, true}) {
                const int graus = pinos ? 0 : angulos[k % 3];
                ++k;
                t.push_back({"portals under wind",
                             std::string("portal of W 200 columns of 4 m ") + (pinos ? "pinned" : "clamped") +
                                 " and a W 310 beam of 12 m, " + std::to_string(static_cast<int>(vento)) +
                                 " kN of wind at one head and half at the other" +
                                 (succao != 0 ? ", 2 kN/m up on the beam" : "") + ", " + std::to_string(graus) + " degrees in plan",
                             [=](Gerador& g) { return Portico(g, vento, succao, pinos, graus); }});
            }
    // Sheds of purlins continuous over the rafters and framed into them: equal and unequal frames
    // and a hoist, on W 200 purlins under W 410 rafters, and on W 530 purlins, twice as stiff over
    // their 18 m as the W 310 rafters under them over 12 m.
    struct Galpoes {
        std::vector<float> cargas;
        float talha;
        Secao tesoura, terca;
        const char *nomeTesoura, *nomeTerca;
    };
    k = 0;
    for (const Galpoes& x : {Galpoes{{4, 4, 4, 4}, 0, W410, W200, "W 410", "W 200"},
                             Galpoes{{3, 6, 6, 3}, 0, W410, W200, "W 410", "W 200"},
                             Galpoes{{4, 4, 4, 4}, 40, W410, W200, "W 410", "W 200"},
                             Galpoes{{2, 6, 2}, 0, W410, W200, "W 410", "W 200"},
                             Galpoes{{3, 6, 6, 3}, 0, W310, W530, "W 310", "W 530"},
                             Galpoes{{4, 4, 4, 4}, 40, W310, W530, "W 310", "W 530"}})
        for (bool rotulado : {true, false}) {
            const int graus = angulos[k % 3];
            ++k;
            std::string d;
            for (float c : x.cargas)
                d += (d.empty() ? "" : "/") + std::to_string(static_cast<int>(c));
            t.push_back({"sheds",
                         "shed of " + std::to_string(x.cargas.size()) + " frames 6 m apart, " + x.nomeTesoura +
                             " rafters of 12 m on W 200 columns of 4 m" + (rotulado ? " hinged at their tops" : "") + ", " +
                             x.nomeTerca + " purlins continuous over them every 3 m, " + d +
                             " kN/m on the rafters" + (x.talha != 0 ? ", a hoist of 40 kN at the middle of the second" : "") + ", " +
                             std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return Galpao(g, x.cargas, x.talha, 1, rotulado, graus, x.tesoura, x.terca); }});
        }
    // Girders and grillages.
    k = 0;
    for (const auto& [secao, texto] : {std::pair{W530, "W 530"}, std::pair{W310, "W 310"}, std::pair{W200, "W 200"}})
        for (bool atravessam : {false, true}) {
            const int graus = angulos[k++ % 3];
            const Secao principal = secao;
            const std::string nome = texto;
            t.push_back({"girders and grillages",
                         std::string("12 m ") + nome + " girder and three W 310 beams under 10 kN/m at its quarter points " +
                             (atravessam ? "going on across it" : "framing into it") + ", " + std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return VigasNaPrincipal(g, principal, W310, atravessam, graus); }});
        }
    const Secao W310x4{49.7f, 4 * 8581, 727, 13};
    // About twice as stiff: the stiff beams sink with the weak ones they cross, all evenly
    // loaded, and carry next to nothing of them.
    const Secao W310x18{49.7f, 1.8f * 8581, 727, 13}, W310x2{49.7f, 2 * 8581, 727, 13},
        W310x22{49.7f, 2.2f * 8581, 727, 13};
    struct Grelhas {
        Secao sx, sy;
        float qx, qy, P;
        const char* nome;
    };
    for (const Grelhas& x :
         {Grelhas{W310, W310, 5.0f, 5.0f, 0.0f, "equal W 310 beams, 5 kN/m on all"},
          Grelhas{W310, W310, 5.0f, 0.0f, 0.0f, "equal W 310 beams, 5 kN/m on those along X"},
          Grelhas{W310x4, W310, 5.0f, 5.0f, 0.0f, "beams along X four times as stiff, 5 kN/m on all"},
          Grelhas{W310x18, W310, 5.0f, 5.0f, 0.0f, "beams along X 1.8 times as stiff, 5 kN/m on all"},
          Grelhas{W310x2, W310, 5.0f, 5.0f, 0.0f, "beams along X twice as stiff, 5 kN/m on all"},
          Grelhas{W310x22, W310, 5.0f, 5.0f, 0.0f, "beams along X 2.2 times as stiff, 5 kN/m on all"},
          Grelhas{W310, W310x4, 5.0f, 0.0f, 0.0f, "beams along Y four times as stiff, 5 kN/m on those along X"},
          Grelhas{W310, W310, 0.0f, 0.0f, 20.0f, "equal W 310 beams, 20 kN at each crossing"}})
        for (int graus : {0, 30})
            t.push_back({"girders and grillages",
                         std::string("grillage of 3 beams along X over 12 m and 3 along Y over 12 m, ") + x.nome + ", " +
                             std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return Grelha(g, 3, 3, 1200, 1200, x.sx, x.sy, x.qx, x.qy, x.P, graus); }});
    // Beams of one section crossing at their midspans or at a third point, loaded one way: the
    // loaded one reads its whole span (the other, as stiff, sinks with it), an unloaded one too
    // (pushed down); a beam crossed at its midspan by one crossed at its third point is the
    // softer there and is held there when it carries the load. And a grillage of beams along X
    // ten times as stiff as those along Y, loaded on the weak ones: they read between the stiff.
    const Secao W310x10{49.7f, 10 * 8581, 727, 13};
    struct Cruzamentos {
        int nx, ny;
        Secao sx;
        float qx, qy;
        const char* nome;
    };
    for (const Cruzamentos& x :
         {Cruzamentos{1, 1, W310, 5, 0, "one W 310 beam along X over 12 m crossing one along Y at their midspans, 5 kN/m on the one along X"},
          Cruzamentos{2, 1, W310, 5, 0, "one W 310 beam along X over 12 m crossing two along Y at its third points, 5 kN/m on the one along X"},
          Cruzamentos{2, 1, W310, 0, 5, "one W 310 beam along X over 12 m crossing two along Y at its third points, 5 kN/m on those along Y"},
          Cruzamentos{3, 3, W310x10, 0, 5, "grillage of 3 beams along X over 12 m and 3 along Y, those along X ten times as stiff, 5 kN/m on those along Y"}})
        for (int graus : {0, 30})
            t.push_back({"girders and grillages", std::string(x.nome) + ", " + std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return Grelha(g, x.nx, x.ny, 1200, 1200, x.sx, W310, x.qx, x.qy, 0, graus); }});
    // Canopies joined by an edge beam.
    k = 0;
    for (const std::vector<float>& cargas : {std::vector<float>{6, 6, 6}, std::vector<float>{2, 14, 2},
                                             std::vector<float>{14, 2, 2}, std::vector<float>{4, 8, 8, 4}})
        for (const auto& [secao, texto] : {std::pair{W200, "W 200"}, std::pair{W310, "W 310"}}) {
            const int graus = angulos[k++ % 3];
            const Secao borda = secao;
            const std::string nome = texto;
            std::string d;
            for (float x : cargas)
                d += (d.empty() ? "" : "/") + std::to_string(static_cast<int>(x));
            t.push_back({"canopies",
                         std::to_string(cargas.size()) + " W 310 cantilevers of 3 m, 3 m apart, their tips joined by a " + nome +
                             " edge beam, " + d + " kN/m, " + std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return Marquise(g, cargas, W310, borda, graus); }});
        }
    // Members polygonal in plan: curved and zigzag beams turning 1 to 10 degrees at every node,
    // in one or two bars a piece, on columns at their ends or at their middle too; purlins whose
    // nodes between two trusses stand off their line.
    k = 0;
    for (float giro : {1.0f, 2.0f, 5.0f, 10.0f})
        for (bool zigue : {false, true})
            for (bool meio : {false, true}) {
                const int pecas = k % 2 ? 6 : 8, partes = 1 + k % 3 / 2, graus = angulos[k % 3];
                ++k;
                t.push_back({"polygonal members",
                             std::string("W 310 ") + (zigue ? "zigzag" : "curved") + " beam of " + std::to_string(pecas) +
                                 " pieces of 150 cm in " + std::to_string(partes) + " bar(s) each, turning " +
                                 std::to_string(static_cast<int>(giro)) + " degrees at each node, on columns at its ends" +
                                 (meio ? " and at its middle" : "") + ", 10 kN/m, " + std::to_string(graus) + " degrees in plan",
                             [=](Gerador& g) { return VigaPoligonal(g, pecas, giro, zigue, partes, meio, graus); }});
            }
    k = 0;
    for (float giro : {1.0f, 2.0f, 5.0f, 10.0f, 11.4f})
        for (int partes : {2, 3}) {
            const int graus = angulos[k++ % 3];
            t.push_back({"polygonal members",
                         "two flat Pratt trusses 6 m apart, W 150 purlins under 3 kN/m, the middle one in " +
                             std::to_string(partes) + " bars turning " + std::to_string(giro).substr(0, 4) +
                             " degrees off its line, " + std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return TercaForaDeLinha(g, partes, giro, graus); }});
        }
    // Crossings at midspan and at quarter points, of beams equal and up to 1.7 times as stiff, in
    // one to three bars between the crossing and their ends; and grillages of three by three at 1
    // to 1.7, in one or two bars between crossings.
    k = 0;
    for (const auto& [emA, emB] : {std::pair{0.5f, 0.25f}, std::pair{0.25f, 0.25f}, std::pair{0.5f, 0.5f}})
        for (float razao : {1.0f, 1.2f, 1.5f, 1.7f})
            for (int partes : {1, 2, 3}) {
                if (emA != 0.5f || emB != 0.25f ? (partes == 3 || razao == 1.2f) : false) continue;
                const int graus = angulos[k++ % 3];
                const float qb = k % 5 == 4 ? 0.0f : 5.0f;
                t.push_back({"crossings",
                             "W 310 beams of 12 m crossing at " + std::to_string(static_cast<int>(emA * 100)) + " % of one and " +
                                 std::to_string(static_cast<int>(emB * 100)) + " % of the other, that one " +
                                 std::to_string(razao).substr(0, 3) + " times as stiff, " + std::to_string(partes) +
                                 " bar(s) each side, 5 kN/m on the first, " + std::to_string(static_cast<int>(qb)) +
                                 " on the other, " + std::to_string(graus) + " degrees in plan",
                             [=](Gerador& g) { return Cruzamento(g, emA, emB, razao, partes, 5, qb, graus); }});
            }
    // Grillages loaded on all their beams, and stiff beams under no load of their own carrying
    // weak ones: split in one to three bars between crossings, the weak ones rest on them alike.
    struct GrupoDeGrelhas {
        std::vector<float> Razoes;
        int Partes;
        float Qx;
    };
    for (const GrupoDeGrelhas& grupo :
         {GrupoDeGrelhas{{1.0f, 1.2f, 1.5f, 1.7f}, 2, 5}, GrupoDeGrelhas{{1.5f, 4.0f, 10.0f}, 3, 0}})
        for (float razao : grupo.Razoes)
            for (int partes = 1; partes <= grupo.Partes; ++partes) {
                const int graus = angulos[k++ % 3];
                const Secao sx{W310.area, razao * W310.iy, W310.iz, W310.ix};
                const float qx = grupo.Qx;
                t.push_back({"crossings",
                             "grillage of 3 W 310 beams along X over 12 m and 3 along Y, those along X " +
                                 std::to_string(razao).substr(0, 4) + " times as stiff" + (qx > 0 ? "" : " and unloaded") +
                                 ", " + std::to_string(partes) + " bar(s) between crossings, 5 kN/m on " +
                                 (qx > 0 ? "all, " : "those along Y, ") + std::to_string(graus) + " degrees in plan",
                             [=](Gerador& g) { return Grelha(g, 3, 3, 1200, 1200, sx, W310, qx, 5, 0, graus, partes); }});
            }
    // Combinations whose ψ patterns differ: a permanent load G (state 1) on one beam and a
    // variable one Q (state 2) on the other, γ 1.4 and 1.5, ψ0 1 and 0.7, ψ1,2 1 and 0.2 to
    // 0.6: the shape is the service one, and what holds each beam is read in it.
    struct Combinada {
        float emA, emB, razao, qa, qb;
        int estadoA, estadoB;
        float psi12;
    };
    k = 0;
    for (const Combinada& x : {Combinada{0.5f, 0.5f, 2, 5, 5, 1, 0, 0.4f}, Combinada{0.5f, 0.25f, 2, 5, 5, 1, 0, 0.4f},
                               Combinada{0.5f, 0.5f, 4, 5, 1, 1, 0, 0.3f}, Combinada{0.5f, 0.5f, 4, 5, 1, 1, 0, 0.6f},
                               Combinada{0.5f, 0.5f, 2, 5, 5, 0, 1, 0.2f}, Combinada{0.5f, 0.25f, 1, 5, 2, 1, 0, 0.4f},
                               Combinada{0.5f, 0.5f, 10, 3, 0.5f, 1, 0, 0.3f}}) {
        const int graus = angulos[k++ % 3];
        const auto carga = [](int estado) { return estado == 0 ? "G" : "Q"; };
        t.push_back({"combinations",
                     "W 310 beam crossed at " + std::to_string(static_cast<int>(x.emA * 100)) + " % by one " +
                         std::to_string(static_cast<int>(x.razao)) + " times as stiff at " +
                         std::to_string(static_cast<int>(x.emB * 100)) + " % of its own, " + std::to_string(x.qa).substr(0, 3) +
                         " kN/m of " + carga(x.estadoA) + " on the first and " + std::to_string(x.qb).substr(0, 3) + " of " +
                         carga(x.estadoB) + " on the other, psi1,2 of Q " + std::to_string(x.psi12).substr(0, 3) + ", " +
                         std::to_string(graus) + " degrees in plan",
                     [=](Gerador& g) { return Cruzamento(g, x.emA, x.emB, x.razao, 1, x.qa, x.qb, graus, x.estadoA, x.estadoB); },
                     {{1.4f, 1.0f, 1.0f}, {1.5f, 0.7f, x.psi12}}});
    }
    // Secondary trusses on both sides of a primary, in line, or one continuous over it; the
    // primary stiff (4 and 8 m), less so (12 m) or soft (24 m).
    k = 0;
    for (int paineis : {2, 4, 6, 12})
        for (bool continua : {false, true})
            for (bool sobre : {false, true}) {
                const int graus = angulos[k++ % 3];
                t.push_back({"secondary trusses",
                             "flat Pratt primary of " + std::to_string(paineis * 2) + " m, " +
                                 (continua ? "one secondary of 18 m continuous over its middle vertical"
                                           : "secondaries of 9 m in line on both sides of its middle vertical") +
                                 (sobre ? ", bearing on its top chord" : "") + ", 10 kN at every top node, " +
                                 std::to_string(graus) + " degrees in plan",
                             [=](Gerador& g) { return Secundarias(g, paineis, continua, graus, sobre); }});
            }
    // Double-layer grids of both kinds whose centre sags most: on their corners and on four
    // columns one bay in (their edges cantilevered), 150 cm bays 106 cm deep and 2 m bays 1.5 m
    // deep; and on their edges.
    k = 0;
    for (bool diagonal : {true, false})
        for (Apoiada apoio : {Apoiada::Cantos, Apoiada::Pilares, Apoiada::Bordas})
            for (int r = 0; r < 2; ++r) {
                const int n = r ? 6 : 8, graus = angulos[k % 3];
                const float modulo = r ? 200.0f : 150.0f, altura = r ? 150.0f : 106.0f;
                const bool pilares = apoio == Apoiada::Pilares && k % 2;
                ++k;
                const char* apoios[] = {"on its edges", "on its corners",
                                        pilares ? "on four columns one bay in"
                                                : "on four supports one bay in"};
                t.push_back({"double-layer grids on their supports",
                             std::string("double-layer grid ") +
                                 (diagonal ? "square on diagonal" : "square on square") + ", " +
                                 std::to_string(n) + " x " + std::to_string(n) + " bays of " +
                                 std::to_string(static_cast<int>(modulo)) + " cm, " +
                                 std::to_string(static_cast<int>(altura)) + " cm deep, " +
                                 apoios[static_cast<int>(apoio)] + ", 10 kN at its top nodes, " +
                                 std::to_string(graus) + " degrees in plan",
                             [=](Gerador& g) {
                                 return GrelhaApoiada(g, diagonal, apoio, n, modulo, altura, graus, pilares);
                             }});
            }
    // Overhangs past the hangers a monorail hangs from.
    k = 0;
    for (int trelicas : {2, 3})
        for (float balanco : {100.0f, 150.0f, 250.0f}) {
            const float ponta = k % 3 == 0 ? 5.0f : k % 3 == 1 ? 10.0f : 20.0f, pendural = k % 2 ? 200.0f : 100.0f;
            const int graus = angulos[k++ % 3];
            t.push_back({"overhangs past hangers",
                         "W 310 monorail hung on hangers of " + std::to_string(static_cast<int>(pendural)) + " cm from " +
                             std::to_string(trelicas) + " flat Pratts 6 m apart, running " +
                             std::to_string(static_cast<int>(balanco)) + " cm past the last, " +
                             std::to_string(static_cast<int>(ponta)) + " kN at its tip, " + std::to_string(graus) +
                             " degrees in plan",
                         [=](Gerador& g) { return Monovia(g, trelicas, pendural, balanco, ponta, graus); }});
        }
    // Scissor trusses level over their middle panels, their bottom chords rising 5 to 15 degrees.
    k = 0;
    for (int nivelados : {2, 4})
        for (float subida : {5.0f, 10.0f, 15.0f}) {
            const int graus = angulos[k % 3];
            const bool almaDeTrelica = k % 2;
            ++k;
            t.push_back({"scissor trusses",
                         "scissor truss of 8 panels over 12 m, its bottom chord rising " + std::to_string(static_cast<int>(subida)) +
                             " degrees to a level piece over its " + std::to_string(nivelados) + " middle panels" +
                             (almaDeTrelica ? ", web of truss bars" : "") + ", " + std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return Tesoura(g, 8, 1200, subida, nivelados, almaDeTrelica, graus); }});
        }
    // Joists resting on a girder that rests on girders, released at it or continuous over it.
    k = 0;
    for (bool liberadas : {true, false})
        for (int r = 0; r < 3; ++r) {
            const int graus = angulos[k++ % 3];
            // The main girders stiffer than the girder on them, or softer (W 310).
            const bool macias = r == 2;
            t.push_back({"girders on girders",
                         std::string("W 200 joists ") + (liberadas ? "resting on" : "continuous over") +
                             " a W 410 girder of 12 m on the midspans of two " + (macias ? "W 310" : "W 530") +
                             " girders, 10 kN/m, " + std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return VigaSobreVigas(g, liberadas, graus, macias ? W310 : W530); }});
        }
    // A beam clamped into a column bearing at its other end on a softer girder.
    k = 0;
    const Secao W250{32.6f, 4937, 473, 7};
    for (const auto& [mestra, nome] : {std::pair{W200, "W 200"}, std::pair{W250, "W 250"}})
        for (float vao : {400.0f, 600.0f})
            for (bool rotulada : {false, true}) {
                // Released at the girder, the girder pinned square to X or Y: at another angle its
                // pins leave it free to twist, a mechanism.
                const float emViga = (k / 2 + k / 4) % 2 ? 0.25f : 0.5f, qViga = k % 3 == 2 ? 2.0f : 0.0f;
                const int graus = rotulada ? (k / 2 % 2 ? 90 : 0) : angulos[k % 3];
                ++k;
                t.push_back({"beams bearing on softer girders",
                             "W 310 beam of " + std::to_string(static_cast<int>(vao)) + " cm clamped into a column, " +
                                 (rotulada ? "released at" : "framed into") + " a " + nome + " girder of 12 m at its " +
                                 (emViga == 0.5f ? "middle" : "quarter point") +
                                 (qViga != 0 ? ", 2 kN/m on it" : "") + ", 10 kN/m on the beam, " +
                                 std::to_string(graus) + " degrees in plan",
                             [=, m = mestra](Gerador& g) { return VigaSobreVigaMaisFlexivel(g, vao, m, emViga, rotulada, qViga, graus); }});
            }
    // Roof trusses braced to their neighbour in the planes of their end verticals.
    for (bool planos : {false, true})
        for (int graus : {0, 30, 90})
            t.push_back({"trusses braced at their ends",
                         std::string("three flat Pratts 6 m apart under purlins, the first two braced to each other at both ends by ") +
                             (planos ? "an X brace in the end bays in the planes of both chords and a strut"
                                     : "an X brace and a strut in the planes of their end verticals") +
                             ", " + std::to_string(graus) + " degrees in plan",
                         [=](Gerador& g) { return TrelicasContraventadasNasPontas(g, graus, planos); }});
    return t;
}

} // namespace FlechasGeradas
