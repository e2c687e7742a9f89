#include "C_ApoiosFlecha.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <numbers>
#include <span>
#include <tuple>
#include <utility>

#include "C_Travamentos.h"
#include "U_unidades.h"

namespace {

const CPonto* OutraPonta(const CLinha& barra, const CPonto* no) {
    return barra.NoInicial == no ? barra.NoFinal : barra.NoInicial;
}

int Indice(const CEntidade* e) {
    return e ? e->Numero : -1;
}

// A spring as the analysis input takes it: a free direction with a value other than 1.
bool MolaVertical(const CPonto& no) {
    const float k = no.Molas[2];
    return no.Restricoes[2] == 0 && std::isfinite(k) && k > 0.001f && std::fabs(k - 1.0f) > 0.001f;
}

// A triangle of three bars that stands up, with its plane's unit normal.
struct Triangulo {
    std::array<int, 3> lados; // bars
    std::array<int, 3> nos;   // corners
    std::array<double, 3> normal;
};

// Two triangles with a corner in common lie in one plane: their normals within half a degree.
bool MesmoPlano(const Triangulo& a, const Triangulo& b) {
    const auto& m = a.normal;
    const auto& n = b.normal;
    const double x = m[1] * n[2] - m[2] * n[1], y = m[2] * n[0] - m[0] * n[2], z = m[0] * n[1] - m[1] * n[0];
    return x * x + y * y + z * z <= 0.0087 * 0.0087;
}

// Within 3 degrees of the vertical.
bool DePe(const CLinha& barra) {
    static const double sen3 = std::sin(3.0 * std::numbers::pi / 180.0);
    const double s = SenoVertical(barra);
    return s >= 0 && s <= sen3;
}

int Representante(std::vector<int>& pai, int i) {
    while (pai[static_cast<std::size_t>(i)] != i)
        i = pai[static_cast<std::size_t>(i)] = pai[static_cast<std::size_t>(pai[static_cast<std::size_t>(i)])];
    return i;
}

} // namespace

double SenoVertical(const CLinha& barra) {
    if (!barra.NoInicial || !barra.NoFinal) return -1;
    const double dx = barra.NoFinal->X - barra.NoInicial->X, dy = barra.NoFinal->Y - barra.NoInicial->Y,
                 dz = barra.NoFinal->Z - barra.NoInicial->Z;
    const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
    return l > 0 ? std::sqrt(dx * dx + dy * dy) / l : -1;
}

bool BarraNivelada(const CLinha& barra) {
    if (!barra.NoInicial || !barra.NoFinal) return false;
    return DirecaoNivelada(static_cast<double>(barra.NoFinal->X) - barra.NoInicial->X,
                           static_cast<double>(barra.NoFinal->Y) - barra.NoInicial->Y,
                           static_cast<double>(barra.NoFinal->Z) - barra.NoInicial->Z);
}

CApoiosFlecha::CApoiosFlecha(const CTravamentos& travamentos, std::span<const double> forcas,
                             std::span<const double> momentos)
    : t_(travamentos), g_(*travamentos.Geometria), forcas_(forcas), momentos_(momentos) {
    const int nb = g_.Barras.Count();
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    nivelada_.assign(static_cast<std::size_t>(nb), 0);
    seguinte_.assign(static_cast<std::size_t>(2 * nb), -1);
    base_.assign(static_cast<std::size_t>(nn), 0);
    for (int i = 0; i < nb; ++i) {
        const CLinha* b = g_.Barras.Barra(i);
        if (!b || !b->NoInicial || !b->NoFinal) continue;
        nivelada_[static_cast<std::size_t>(i)] = BarraNivelada(*b);
        int antes = -1, depois = -1;
        g_.BuscarBarrasColineares(t_.BarrasPorNo, b, b->NoInicial, antes, depois);
        seguinte_[static_cast<std::size_t>(2 * i)] = antes;
        seguinte_[static_cast<std::size_t>(2 * i + 1)] = depois;
    }
    for (int n = 0; n < nn; ++n)
        if (const CPonto* no = g_.Nos.No(n))
            base_[static_cast<std::size_t>(n)] = no->Restricoes[2] != 0 || MolaVertical(*no) || no->TravadoZ;

    AcharTrelicas();
    AgruparTrelicas();
    marcaBarra_.assign(static_cast<std::size_t>(nb), 0);
    marcaNo_.assign(static_cast<std::size_t>(nn), 0);
    posicaoNo_.assign(static_cast<std::size_t>(nn), 0);
    marcaTrelica_.assign(grupoTrelica_.size(), 0);
    sustentacoesTrelica_.assign(inicioGrupo_.size() - 1, {});
    for (double f : forcas_)
        if (std::isfinite(f)) maiorForca_ = std::max(maiorForca_, std::fabs(f));
    milimetro_ =
        static_cast<double>(ConverterUnidades("", "mm", "", UnidadeParaTexto(UnidadeComprimentoAtual), 1.0));
}

double CApoiosFlecha::MaiorMomento() const {
    if (maiorMomento_ < 0) {
        maiorMomento_ = 0.0;
        for (double m : momentos_)
            if (std::isfinite(m)) maiorMomento_ = std::max(maiorMomento_, std::fabs(m));
    }
    return maiorMomento_;
}

std::span<const int> CApoiosFlecha::Trelicas(const CLinha& barra) const {
    const int i = barra.Numero;
    if (i < 0 || i + 1 >= static_cast<int>(inicioTrelicas_.size())) return {};
    return {trelicasBarra_.data() + inicioTrelicas_[static_cast<std::size_t>(i)],
            trelicasBarra_.data() + inicioTrelicas_[static_cast<std::size_t>(i) + 1]};
}

int CApoiosFlecha::Trelica(const CLinha& barra) const {
    const std::span<const int> k = Trelicas(barra);
    return k.empty() ? -1 : k.front();
}

std::span<const int> CApoiosFlecha::BanzosInclinados(int trelica) const {
    if (trelica < 0 || trelica + 1 >= static_cast<int>(inicioInclinados_.size())) return {};
    return {inclinados_.data() + inicioInclinados_[static_cast<std::size_t>(trelica)],
            inclinados_.data() + inicioInclinados_[static_cast<std::size_t>(trelica) + 1]};
}

std::span<const int> CApoiosFlecha::BarrasDaTrelica(int trelica) const {
    if (trelica < 0 || trelica + 1 >= static_cast<int>(inicioBarras_.size())) return {};
    return {barrasTrelica_.data() + inicioBarras_[static_cast<std::size_t>(trelica)],
            barrasTrelica_.data() + inicioBarras_[static_cast<std::size_t>(trelica) + 1]};
}

void CApoiosFlecha::AcharTrelicas() {
    const int nb = g_.Barras.Count();
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    const auto no = [&](int barra, int lado) {
        const CLinha* b = g_.Barras.Barra(barra);
        return Indice(lado == 0 ? b->NoInicial : b->NoFinal);
    };

    // The triangles that stand up (a bar not level), each once, with its plane.
    std::vector<Triangulo> tri;
    for (int i = 0; i < nb; ++i) {
        const CLinha* a = g_.Barras.Barra(i);
        if (!a || !a->NoInicial || !a->NoFinal || a->NoInicial == a->NoFinal) continue;
        const CPonto* u = a->NoInicial;
        const CPonto* v = a->NoFinal;
        if (Indice(v) < 0 || Indice(v) >= nn || Indice(u) < 0 || Indice(u) >= nn) continue;
        for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(Indice(v))]) {
            const int j = Indice(b);
            if (j <= i || j >= nb) continue;
            const CPonto* w = OutraPonta(*b, v);
            if (!w || w == u || w == v || Indice(w) < 0 || Indice(w) >= nn) continue;
            for (const CLinha* c : t_.BarrasPorNo[static_cast<std::size_t>(Indice(w))]) {
                const int k = Indice(c);
                if (k <= i || k == j || k >= nb || OutraPonta(*c, w) != u) continue;
                // A level triangle (a bracing in a roof's plane) stands in no truss, but may brace a
                // tie between two.
                if (Nivelada(i) && Nivelada(j) && Nivelada(k)) {
                    lacosPossiveis_ = true;
                    continue;
                }
                Triangulo t{{i, j, k}, {Indice(u), Indice(v), Indice(w)}, {}};
                const double p[3] = {static_cast<double>(v->X) - u->X, static_cast<double>(v->Y) - u->Y,
                                     static_cast<double>(v->Z) - u->Z};
                const double q[3] = {static_cast<double>(w->X) - u->X, static_cast<double>(w->Y) - u->Y,
                                     static_cast<double>(w->Z) - u->Z};
                const double n[3] = {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
                const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                const double lados = std::sqrt((p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) *
                                               (q[0] * q[0] + q[1] * q[1] + q[2] * q[2]));
                // Three bars along one line close no triangle.
                if (!(area > 1e-6 * lados)) {
                    lacosPossiveis_ = true;
                    continue;
                }
                for (int x = 0; x < 3; ++x)
                    t.normal[static_cast<std::size_t>(x)] = n[x] / area;
                tri.push_back(t);
            }
        }
    }
    const int nt = static_cast<int>(tri.size());
    // Each bar's triangles.
    std::vector<int> inicio(static_cast<std::size_t>(nb) + 1, 0), lista(3 * tri.size());
    for (const Triangulo& t : tri)
        for (int x : t.lados)
            ++inicio[static_cast<std::size_t>(x) + 1];
    std::partial_sum(inicio.begin(), inicio.end(), inicio.begin());
    {
        std::vector<int> pos(inicio.begin(), inicio.end() - 1);
        for (int t = 0; t < nt; ++t)
            for (int x : tri[static_cast<std::size_t>(t)].lados)
                lista[static_cast<std::size_t>(pos[static_cast<std::size_t>(x)]++)] = t;
    }
    const auto triangulos = [&](int barra) {
        return std::span<const int>(lista.data() + inicio[static_cast<std::size_t>(barra)],
                                    lista.data() + inicio[static_cast<std::size_t>(barra) + 1]);
    };
    const auto plano = [&](int a, int b) {
        return MesmoPlano(tri[static_cast<std::size_t>(a)], tri[static_cast<std::size_t>(b)]);
    };
    const auto noPlano = [&](int barra, int t) {
        const auto lt = triangulos(barra);
        return std::any_of(lt.begin(), lt.end(), [&](int o) { return plano(o, t); });
    };
    // A chord of the triangle's plane runs through node n past bar x: a line of two bars in line
    // at n other than x's, each bar a side of a triangle of that plane (the chord a post stands on
    // or a hanger hangs from, the other diagonal where two cross).
    const auto cordaPassa = [&](int n, int t, int x) {
        const CPonto* pn = g_.Nos.No(n);
        const int alemDeX = Seguinte(x, Lado(x, pn));
        for (const CLinha* y : t_.BarrasPorNo[static_cast<std::size_t>(n)]) {
            const int j = Indice(y);
            if (j < 0 || j >= nb || j == x || j == alemDeX || y->NoInicial == y->NoFinal) continue;
            const int s = Seguinte(j, Lado(j, pn));
            if (s >= 0 && noPlano(j, t) && noPlano(s, t)) return true;
        }
        return false;
    };

    // The plane's triangles lie on both sides of bar x's line at node n: bars of the plane other
    // than x's line leave n to either side of it (the two top chords at the apex of a pitched
    // truss, around its king post). A knee brace's column has them on one side only.
    const auto ambosLados = [&](int n, int t, int x) {
        const CPonto* pn = g_.Nos.No(n);
        const int alemDeX = Seguinte(x, Lado(x, pn));
        const CPonto* px = OutraPonta(*g_.Barras.Barra(x), pn);
        const double d[3] = {static_cast<double>(px->X) - pn->X, static_cast<double>(px->Y) - pn->Y,
                             static_cast<double>(px->Z) - pn->Z};
        const auto& nt = tri[static_cast<std::size_t>(t)].normal;
        bool esquerda = false, direita = false;
        for (const CLinha* y : t_.BarrasPorNo[static_cast<std::size_t>(n)]) {
            const int j = Indice(y);
            if (j < 0 || j >= nb || j == x || j == alemDeX || y->NoInicial == y->NoFinal || !noPlano(j, t))
                continue;
            const CPonto* py = OutraPonta(*y, pn);
            const double w[3] = {static_cast<double>(py->X) - pn->X, static_cast<double>(py->Y) - pn->Y,
                                 static_cast<double>(py->Z) - pn->Z};
            const double c[3] = {d[1] * w[2] - d[2] * w[1], d[2] * w[0] - d[0] * w[2],
                                 d[0] * w[1] - d[1] * w[0]};
            const double lado = c[0] * nt[0] + c[1] * nt[1] + c[2] * nt[2];
            const double escala = std::sqrt((d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) *
                                            (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]));
            if (lado > 1e-6 * escala) esquerda = true;
            if (lado < -1e-6 * escala) direita = true;
        }
        return esquerda && direita;
    };

    // A bar not level that goes on in line past a corner of its triangle into no triangle of
    // the triangle's plane (a column past a knee brace, a rafter past a roof brace, a post or a
    // hanger in line with a web bar, a column under a truss's end post) leaves the triangle out
    // until that corner is a truss's, in the triangle's plane: a line of the plane runs through it
    // past the bar (the chord under a post on a truss's node, the other diagonal where two
    // cross); it is the corner of a truss's triangle; or the triangle shares a bar with a truss's
    // triangle and either a chord of the triangle ends at the corner (a truss's end on its
    // column) or the plane's triangles lie on both sides of the bar there (a post on the apex of
    // a pitched truss, in line with its king post). A knee brace's corner on the column has none
    // of these: no chord meets it and the brace leaves it to one side, so the corner is no
    // truss's whatever goes on past it. A bar that goes on into a triangle of the plane is a
    // chord running on through a node inside the truss (a sloped top chord past a node no
    // diagonal reaches): it keeps nothing out.
    struct Estado {
        std::uint8_t faltam = 0; // corners waited on
        std::uint8_t livres = 0; // of them, those a shared bar with a truss's triangle frees
        bool presa = false;      // shares a bar with a truss's triangle of its plane
        bool junta = false;      // a truss's
    };
    std::vector<Estado> e(static_cast<std::size_t>(nt));
    std::vector<std::vector<std::pair<int, int>>> esperasPorNo(static_cast<std::size_t>(nn)); // triangle, corner
    std::vector<int> fila;
    for (int t = 0; t < nt; ++t) {
        const Triangulo& tr = tri[static_cast<std::size_t>(t)];
        Estado& et = e[static_cast<std::size_t>(t)];
        for (int canto = 0; canto < 3; ++canto) {
            const int n = tr.nos[static_cast<std::size_t>(canto)];
            bool espera = false, corda = false, cercada = true;
            for (int x : tr.lados) {
                const int lado = no(x, 0) == n ? 0 : no(x, 1) == n ? 1 : -1;
                if (lado < 0) continue;
                if (Nivelada(x)) {
                    corda = true;
                    continue;
                }
                const int alem = Seguinte(x, lado);
                if (alem < 0 || noPlano(alem, t) || cordaPassa(n, t, x)) continue;
                espera = true;
                cercada = cercada && ambosLados(n, t, x);
            }
            if (!espera) continue;
            et.faltam = static_cast<std::uint8_t>(et.faltam | 1u << canto);
            if (corda || cercada) et.livres = static_cast<std::uint8_t>(et.livres | 1u << canto);
            esperasPorNo[static_cast<std::size_t>(n)].emplace_back(t, canto);
        }
        if (!et.faltam) {
            et.junta = true;
            fila.push_back(t);
        }
    }
    const auto resolver = [&](int t, unsigned cantos) {
        Estado& et = e[static_cast<std::size_t>(t)];
        if (et.junta) return;
        et.faltam = static_cast<std::uint8_t>(et.faltam & ~cantos);
        if (!et.faltam) {
            et.junta = true;
            fila.push_back(t);
        }
    };
    // The waiting triangles join as the truss's triangles of their plane reach them.
    while (!fila.empty()) {
        const int s = fila.back();
        fila.pop_back();
        const Triangulo& ts = tri[static_cast<std::size_t>(s)];
        for (int n : ts.nos)
            for (const auto& [t, canto] : esperasPorNo[static_cast<std::size_t>(n)])
                if (!e[static_cast<std::size_t>(t)].junta && plano(s, t)) resolver(t, 1u << canto);
        for (int y : ts.lados)
            for (int t : triangulos(y)) {
                Estado& et = e[static_cast<std::size_t>(t)];
                if (t == s || et.junta || et.presa || !plano(s, t)) continue;
                et.presa = true;
                resolver(t, et.livres);
            }
    }

    // Trusses: the triangles of a truss joined through the bars they share in one plane. A
    // triangle in another plane (a bracing between two trusses) joins no truss to another.
    std::vector<int> pai(static_cast<std::size_t>(nt));
    std::iota(pai.begin(), pai.end(), 0);
    for (int b = 0; b < nb; ++b) {
        const auto lt = triangulos(b);
        for (std::size_t x = 0; x < lt.size(); ++x)
            for (std::size_t y = x + 1; y < lt.size(); ++y)
                if (e[static_cast<std::size_t>(lt[x])].junta && e[static_cast<std::size_t>(lt[y])].junta &&
                    plano(lt[x], lt[y]))
                    pai[static_cast<std::size_t>(Representante(pai, lt[x]))] = Representante(pai, lt[y]);
    }
    // A truss spans: a chord of two bars or more in line (level: only those are checked), whose
    // inner node its web holds. A bracing panel between two trusses, under a purlin that it
    // meets only at the trusses, holds no chord between its ends and is no truss: the purlin
    // rests on the trusses as any other does. So is a bracing over two bays or more (in the plane
    // of the trusses' end verticals, or in a pitched roof's plane): every inner node of its chords
    // rests on a truss that spans in a plane the chord crosses, and that truss does not rest on it
    // in turn (trusses crossing each other at every node, a grid, hold each other as equals).
    struct Junta {
        int trelica, no, barra;
    };
    std::vector<Junta> juntas; // a chord's inner node in its truss
    for (int b = 0; b < nb; ++b) {
        if (!Nivelada(b)) continue;
        for (int lado = 0; lado < 2; ++lado) {
            const int c = Seguinte(b, lado);
            // A pair of level bars is taken from the first of them.
            if (c < 0 || (c < b && Nivelada(c))) continue;
            const auto lc = triangulos(c);
            for (int t : triangulos(b)) {
                if (!e[static_cast<std::size_t>(t)].junta) continue;
                const int r = Representante(pai, t);
                if (std::any_of(lc.begin(), lc.end(), [&](int o) {
                        return e[static_cast<std::size_t>(o)].junta && Representante(pai, o) == r;
                    }))
                    juntas.push_back({r, no(b, lado), b});
            }
        }
    }
    std::vector<char> vence(static_cast<std::size_t>(nt), 0);
    bool varias = false;
    for (const Junta& j : juntas) {
        vence[static_cast<std::size_t>(j.trelica)] = 1;
        varias = varias || j.trelica != juntas.front().trelica;
    }
    // What each inner node rests on: a truss that spans, of another plane, that the chord crosses
    // (more than 5 degrees off that plane). A truss with one inner node free of them spans.
    std::vector<std::vector<int>> repousos(varias ? juntas.size() : 0);
    std::vector<char> livre(static_cast<std::size_t>(nt), 0), repousa(static_cast<std::size_t>(nt), 0);
    for (std::size_t x = 0; x < repousos.size(); ++x) {
        const Junta& j = juntas[x];
        if (livre[static_cast<std::size_t>(j.trelica)]) continue;
        const CLinha* cb = g_.Barras.Barra(j.barra);
        double d[3] = {static_cast<double>(cb->NoFinal->X) - cb->NoInicial->X,
                       static_cast<double>(cb->NoFinal->Y) - cb->NoInicial->Y,
                       static_cast<double>(cb->NoFinal->Z) - cb->NoInicial->Z};
        const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (j.no >= 0 && j.no < nn && l > 0)
            for (const CLinha* y : t_.BarrasPorNo[static_cast<std::size_t>(j.no)]) {
                const int i = Indice(y);
                if (i < 0 || i >= nb) continue;
                for (int o : triangulos(i)) {
                    if (!e[static_cast<std::size_t>(o)].junta) continue;
                    const int r = Representante(pai, o);
                    const auto& n = tri[static_cast<std::size_t>(o)].normal;
                    if (r == j.trelica || !vence[static_cast<std::size_t>(r)] ||
                        std::fabs(d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) <= 0.087 * l ||
                        std::find(repousos[x].begin(), repousos[x].end(), r) != repousos[x].end())
                        continue;
                    repousos[x].push_back(r);
                }
            }
        (repousos[x].empty() ? livre : repousa)[static_cast<std::size_t>(j.trelica)] = 1;
    }
    const auto apoiada = [&](int r) {
        return !livre[static_cast<std::size_t>(r)] && repousa[static_cast<std::size_t>(r)];
    };
    std::vector<char> perde(static_cast<std::size_t>(nt), 0);
    for (std::size_t x = 0; x < repousos.size(); ++x)
        if (apoiada(juntas[x].trelica))
            for (int r : repousos[x])
                if (!apoiada(r)) perde[static_cast<std::size_t>(juntas[x].trelica)] = 1;
    for (int r = 0; r < nt; ++r)
        if (perde[static_cast<std::size_t>(r)]) vence[static_cast<std::size_t>(r)] = 0;
    std::vector<int> numero(static_cast<std::size_t>(nt), -1);
    int trelicas = 0;
    inicioTrelicas_.assign(static_cast<std::size_t>(nb) + 1, 0);
    trelicasBarra_.clear();
    emVariasTrelicas_.clear();
    std::vector<int> foraDeTrelica; // bars with a triangle of no truss: in no truss, maybe
    for (int b = 0; b < nb; ++b) {
        const std::size_t primeira = trelicasBarra_.size();
        for (int t : triangulos(b)) {
            if (!e[static_cast<std::size_t>(t)].junta || !vence[static_cast<std::size_t>(Representante(pai, t))]) {
                if (foraDeTrelica.empty() || foraDeTrelica.back() != b) foraDeTrelica.push_back(b);
                continue;
            }
            int& k = numero[static_cast<std::size_t>(Representante(pai, t))];
            if (k < 0) k = trelicas++;
            if (std::find(trelicasBarra_.begin() + static_cast<std::ptrdiff_t>(primeira), trelicasBarra_.end(), k) ==
                trelicasBarra_.end()) {
                if (trelicasBarra_.size() == primeira + 1) emVariasTrelicas_.push_back(b);
                trelicasBarra_.push_back(k);
            }
        }
        std::sort(trelicasBarra_.begin() + static_cast<std::ptrdiff_t>(primeira), trelicasBarra_.end());
        inicioTrelicas_[static_cast<std::size_t>(b) + 1] = static_cast<int>(trelicasBarra_.size());
    }
    // A bar in no truss that closes a triangle may brace a tie between two trusses.
    for (int b : foraDeTrelica)
        if (inicioTrelicas_[static_cast<std::size_t>(b) + 1] == inicioTrelicas_[static_cast<std::size_t>(b)])
            lacosPossiveis_ = true;
    // Each truss's chords that are not level: its bars not level that close one triangle of it
    // (a web bar closes two), by position.
    inicioInclinados_.assign(static_cast<std::size_t>(trelicas) + 1, 0);
    std::vector<std::pair<int, int>> inclinados; // truss, bar
    for (int b = 0; b < nb; ++b) {
        if (Nivelada(b)) continue;
        for (int k : Trelicas(*g_.Barras.Barra(b))) {
            int lados = 0;
            for (int t : triangulos(b))
                lados += e[static_cast<std::size_t>(t)].junta &&
                         numero[static_cast<std::size_t>(Representante(pai, t))] == k;
            if (lados == 1) inclinados.emplace_back(k, b);
        }
    }
    std::sort(inclinados.begin(), inclinados.end());
    inclinados_.clear();
    for (const auto& [k, b] : inclinados) {
        ++inicioInclinados_[static_cast<std::size_t>(k) + 1];
        inclinados_.push_back(b);
    }
    std::partial_sum(inicioInclinados_.begin(), inicioInclinados_.end(), inicioInclinados_.begin());
    // Each truss's bars, by position.
    inicioBarras_.assign(static_cast<std::size_t>(trelicas) + 1, 0);
    for (int k : trelicasBarra_)
        ++inicioBarras_[static_cast<std::size_t>(k) + 1];
    std::partial_sum(inicioBarras_.begin(), inicioBarras_.end(), inicioBarras_.begin());
    barrasTrelica_.assign(trelicasBarra_.size(), 0);
    std::vector<int> pos(inicioBarras_.begin(), inicioBarras_.end() - 1);
    for (int b = 0; b < nb; ++b)
        for (int k : Trelicas(*g_.Barras.Barra(b)))
            barrasTrelica_[static_cast<std::size_t>(pos[static_cast<std::size_t>(k)]++)] = b;
}

void CApoiosFlecha::AgruparTrelicas() {
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    const int nt = static_cast<int>(inicioBarras_.size()) - 1;
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    // Each truss a group of its own until faces are found.
    grupoTrelica_.resize(z(std::max(nt, 0)));
    std::iota(grupoTrelica_.begin(), grupoTrelica_.end(), 0);
    inicioGrupo_.resize(z(std::max(nt, 0)) + 1);
    std::iota(inicioGrupo_.begin(), inicioGrupo_.end(), 0);
    trelicasGrupo_ = grupoTrelica_;
    inicioBarrasGrupo_.assign(inicioGrupo_.size(), 0);
    barrasGrupo_.clear();
    if (nt < 2) return;
    std::vector<int> pai(z(nt));
    std::iota(pai.begin(), pai.end(), 0);
    bool unidas = false;
    const auto unir = [&](int a, int b) {
        const int ra = Representante(pai, a), rb = Representante(pai, b);
        if (ra == rb) return;
        pai[z(ra)] = rb;
        unidas = true;
    };

    // Faces that share a chord: the chord of a triangular box.
    for (int b : emVariasTrelicas_)
        if (Nivelada(b)) {
            const std::span<const int> ks = Trelicas(*g_.Barras.Barra(b));
            for (int x : ks.subspan(1))
                unir(ks.front(), x);
        }
    // Trusses are tied only by a bar braced into a triangle, which no truss takes in: without one,
    // and without a shared chord, no two trusses form a box.
    if (!lacosPossiveis_ && !unidas) return;

    // Each node's trusses, in order (`ultima`: the last truss that counted the node, so that a
    // truss counts each node once).
    std::vector<int> inicioNo(z(nn) + 1, 0), nosTrelica(z(nt), 0), nosComTrelica, ultima(z(nn), -1);
    std::vector<std::pair<int, int>> pares; // node, truss, in the order of the trusses
    for (int k = 0; k < nt; ++k)
        for (int b : BarrasDaTrelica(k)) {
            const CLinha* barra = g_.Barras.Barra(b);
            for (const CPonto* p : {barra->NoInicial, barra->NoFinal})
                if (const int n = Indice(p); n >= 0 && n < nn && ultima[z(n)] != k) {
                    ultima[z(n)] = k;
                    pares.emplace_back(n, k);
                    if (inicioNo[z(n) + 1]++ == 0) nosComTrelica.push_back(n);
                    ++nosTrelica[z(k)];
                }
        }
    std::partial_sum(inicioNo.begin(), inicioNo.end(), inicioNo.begin());
    std::vector<int> trelicasNo(pares.size());
    {
        std::vector<int> pos(inicioNo.begin(), inicioNo.end() - 1);
        for (const auto& [n, k] : pares)
            trelicasNo[z(pos[z(n)]++)] = k;
    }
    const auto trelicasDoNo = [&](int n) {
        return std::span<const int>(trelicasNo.data() + inicioNo[z(n)],
                                    trelicasNo.data() + inicioNo[z(n) + 1]);
    };
    const auto emTrelica = [&](const CLinha* b) {
        return inicioTrelicas_[z(b->Numero) + 1] != inicioTrelicas_[z(b->Numero)];
    };
    const auto outra = [&](const CLinha* b, int n) {
        return Indice(b->NoInicial) == n ? Indice(b->NoFinal) : Indice(b->NoInicial);
    };
    const auto valida = [&](const CLinha* b) {
        const int u = Indice(b->NoInicial), v = Indice(b->NoFinal);
        return u >= 0 && u < nn && v >= 0 && v < nn && u != v;
    };

    // A node in no truss, no support, whose bars, all in no truss, lead to trusses' nodes (the
    // crossing of an X bracing between two trusses) is a tie's joint: its bars tie those trusses.
    std::vector<signed char> junta(z(nn), -1); // not yet known
    const auto eJunta = [&](int m) {
        signed char& e = junta[z(m)];
        if (e < 0) {
            const auto& barras = t_.BarrasPorNo[z(m)];
            e = trelicasDoNo(m).empty() && !base_[z(m)] && barras.size() >= 2 &&
                std::all_of(barras.begin(), barras.end(), [&](const CLinha* b) {
                    return valida(b) && !emTrelica(b) && !trelicasDoNo(outra(b, m)).empty();
                });
        }
        return e == 1;
    };

    // Ties: a bar in no truss from a node of one truss to a node of another, directly or through
    // a joint. A tie braced into a triangle (its ends share a neighbour: a bracing's strut, a
    // cross frame) reaches the nodes at its ends; trusses whose braced ties reach half their nodes
    // or more are tied panel by panel.
    std::vector<int> vizinho(z(nn), -1);
    int carimbado = -1; // the node whose neighbours `vizinho` marks last
    const auto travada = [&](int u, int v) {
        if (carimbado != u)
            for (const CLinha* b : t_.BarrasPorNo[z(u)])
                if (valida(b)) vizinho[z(outra(b, u))] = u;
        carimbado = u;
        for (const CLinha* b : t_.BarrasPorNo[z(v)])
            if (valida(b)) {
                const int w = outra(b, v);
                if (w != u && vizinho[z(w)] == u) return true;
            }
        return false;
    };
    struct Laco {
        int a, b; // trusses, a < b
        int noA, noB;
    };
    std::vector<Laco> lacos; // braced ones
    const auto ligar = [&](int u, int v) {
        const auto tu = trelicasDoNo(u), tv = trelicasDoNo(v);
        for (int a : tu)
            for (int b : tv)
                // A truss at both ends is not tied to another by this bar.
                if (a != b && std::find(tv.begin(), tv.end(), a) == tv.end() &&
                    std::find(tu.begin(), tu.end(), b) == tu.end())
                    lacos.push_back(a < b ? Laco{a, b, u, v} : Laco{b, a, v, u});
    };
    for (int u : nosComTrelica)
        for (const CLinha* b : t_.BarrasPorNo[z(u)]) {
            if (emTrelica(b) || !valida(b)) continue;
            const int v = outra(b, u);
            if (!trelicasDoNo(v).empty()) {
                if (u < v && travada(u, v)) ligar(u, v);
            } else if (eJunta(v)) {
                junta[z(v)] = 2; // a joint's ties are taken once
                const auto& barras = t_.BarrasPorNo[z(v)];
                for (std::size_t x = 0; x < barras.size(); ++x)
                    for (std::size_t y = x + 1; y < barras.size(); ++y) {
                        const int p = outra(barras[x], v), q = outra(barras[y], v);
                        if (p != q && (travada(v, p) || travada(v, q))) ligar(p, q);
                    }
            }
        }
    std::sort(lacos.begin(), lacos.end(), [](const Laco& x, const Laco& y) {
        return std::tie(x.a, x.b, x.noA, x.noB) < std::tie(y.a, y.b, y.noA, y.noB);
    });
    for (std::size_t i = 0; i < lacos.size();) {
        std::size_t fim = i;
        std::vector<int> nosA, nosB;
        for (; fim < lacos.size() && lacos[fim].a == lacos[i].a && lacos[fim].b == lacos[i].b; ++fim) {
            nosA.push_back(lacos[fim].noA);
            nosB.push_back(lacos[fim].noB);
        }
        for (auto* l : {&nosA, &nosB}) {
            std::sort(l->begin(), l->end());
            l->erase(std::unique(l->begin(), l->end()), l->end());
        }
        const int a = lacos[i].a, b = lacos[i].b;
        if (2 * static_cast<int>(nosA.size()) >= nosTrelica[z(a)] &&
            2 * static_cast<int>(nosB.size()) >= nosTrelica[z(b)])
            unir(a, b);
        i = fim;
    }
    if (!unidas) return;

    // The groups, numbered from 0 in the order of their first truss. A box has two faces (three
    // or four when none is level); trusses that go on sharing chords with more and more (the
    // inclined trusses of a double-layer grid, each sharing its chords with the next) are a
    // grid, no box: each of them stays a member of its own.
    std::vector<int> tamanho(z(nt), 0);
    for (int k = 0; k < nt; ++k)
        ++tamanho[z(Representante(pai, k))];
    std::vector<int> numero(z(nt), -1);
    int grupos = 0;
    for (int k = 0; k < nt; ++k) {
        const int r = Representante(pai, k);
        int& g = numero[z(tamanho[z(r)] <= MaximoFacesCaixa ? r : k)];
        if (g < 0) g = grupos++;
        grupoTrelica_[z(k)] = g;
    }
    inicioGrupo_.assign(z(grupos) + 1, 0);
    for (int g : grupoTrelica_)
        ++inicioGrupo_[z(g) + 1];
    std::partial_sum(inicioGrupo_.begin(), inicioGrupo_.end(), inicioGrupo_.begin());
    {
        std::vector<int> pos(inicioGrupo_.begin(), inicioGrupo_.end() - 1);
        for (int k = 0; k < nt; ++k)
            trelicasGrupo_[z(pos[z(grupoTrelica_[z(k)])]++)] = k;
    }
    // A group's ties: the bars in no truss between nodes of its trusses (all its trusses', or
    // another truss's as well), and the bars of the joints between them.
    const auto grupoDoNo = [&](int n) {
        int g = -1;
        for (int k : trelicasDoNo(n)) {
            if (g >= 0 && grupoTrelica_[z(k)] != g) return -1;
            g = grupoTrelica_[z(k)];
        }
        return g;
    };
    const auto faces = [&](int g) { return g >= 0 && inicioGrupo_[z(g) + 1] - inicioGrupo_[z(g)] > 1; };
    const int nb = static_cast<int>(inicioTrelicas_.size()) - 1;
    std::vector<int> amarra(z(nb), -1); // the group a tie ties
    for (int u : nosComTrelica) {
        const int g = grupoDoNo(u);
        if (!faces(g)) continue;
        for (const CLinha* b : t_.BarrasPorNo[z(u)]) {
            if (!valida(b) || emTrelica(b)) continue;
            const int v = outra(b, u);
            if (!trelicasDoNo(v).empty()) {
                if (grupoDoNo(v) == g) amarra[z(Indice(b))] = g;
            } else if (junta[z(v)] > 0) {
                // Through a joint: every bar of the joint leads into the group.
                const auto& barras = t_.BarrasPorNo[z(v)];
                if (std::all_of(barras.begin(), barras.end(),
                                [&](const CLinha* x) { return grupoDoNo(outra(x, v)) == g; }))
                    amarra[z(Indice(b))] = g;
            }
        }
    }
    // Each group of faces' bars, by position: its trusses' and its ties; counted, then placed.
    const auto cadaGrupo = [&](int b, const auto& fazer) {
        if (amarra[z(b)] >= 0) fazer(amarra[z(b)]);
        const std::span<const int> ks(trelicasBarra_.data() + inicioTrelicas_[z(b)],
                                      trelicasBarra_.data() + inicioTrelicas_[z(b) + 1]);
        for (std::size_t i = 0; i < ks.size(); ++i) {
            const int g = grupoTrelica_[z(ks[i])];
            if (faces(g) && std::none_of(ks.begin(), ks.begin() + static_cast<std::ptrdiff_t>(i),
                                         [&](int x) { return grupoTrelica_[z(x)] == g; }))
                fazer(g);
        }
    };
    inicioBarrasGrupo_.assign(z(grupos) + 1, 0);
    for (int b = 0; b < nb; ++b)
        cadaGrupo(b, [&](int g) { ++inicioBarrasGrupo_[z(g) + 1]; });
    std::partial_sum(inicioBarrasGrupo_.begin(), inicioBarrasGrupo_.end(), inicioBarrasGrupo_.begin());
    barrasGrupo_.resize(z(inicioBarrasGrupo_.back()));
    std::vector<int> pos(inicioBarrasGrupo_.begin(), inicioBarrasGrupo_.end() - 1);
    for (int b = 0; b < nb; ++b)
        cadaGrupo(b, [&](int g) { barrasGrupo_[z(pos[z(g)]++)] = b; });
}

int CApoiosFlecha::Lado(int barra, const CPonto* no) const {
    return g_.Barras.Barra(barra)->NoInicial == no ? 0 : 1;
}

std::vector<const CPonto*> CApoiosFlecha::SustentacoesMarcadas(const std::vector<int>& barras,
                                                               bool trelicas) const {
    const int marca = marcas_;
    const int nn = static_cast<int>(marcaNo_.size());
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    const auto marcada = [&](int i) { return i >= 0 && marcaBarra_[z(i)] == marca; };
    // The member's nodes, each once.
    std::vector<const CPonto*> nos;
    for (int i : barras) {
        const CLinha* b = g_.Barras.Barra(i);
        for (const CPonto* no : {b->NoInicial, b->NoFinal}) {
            const int n = Indice(no);
            if (n < 0 || n >= nn || marcaNo_[z(n)] == marca) continue;
            marcaNo_[z(n)] = marca;
            posicaoNo_[z(n)] = static_cast<int>(nos.size());
            nos.push_back(no);
        }
    }
    // The places where the rest meets the member: each node, but a vertical of the member that a
    // truss outside it also uses (where two trusses cross) makes its two nodes one place. What
    // the other truss takes at either end is what it takes from the member there, whatever the
    // shared vertical carries between the two.
    std::vector<int> lugar; // none: each node a place
    const auto lugarDe = [&](int k) { return lugar.empty() ? k : Representante(lugar, k); };
    if (trelicas)
        for (int i : barras) {
            // Only a bar of two trusses or more can be another's as well.
            if (inicioTrelicas_[z(i) + 1] - inicioTrelicas_[z(i)] < 2) continue;
            const CLinha* b = g_.Barras.Barra(i);
            const std::span<const int> k = Trelicas(*b);
            const int u = Indice(b->NoInicial), v = Indice(b->NoFinal);
            if (u < 0 || u >= nn || v < 0 || v >= nn ||
                std::all_of(k.begin(), k.end(), [&](int x) { return marcaTrelica_[z(x)] == marca; }) ||
                !DePe(*b))
                continue;
            if (lugar.empty()) {
                lugar.resize(nos.size());
                std::iota(lugar.begin(), lugar.end(), 0);
            }
            lugar[z(Representante(lugar, posicaoNo_[z(u)]))] = Representante(lugar, posicaoNo_[z(v)]);
        }
    // At each place: what the member's bars take from it (its push on the member, reactions and
    // loads applied there included) and what the rest of the structure's bars take from it. The
    // two together are the loads applied there (and the reactions of supports).
    struct Forcas {
        double propria = 0.0, resto = 0.0;
        // The most that one bar of the rest takes from the place upwards and downwards.
        double restoSobe = 0.0, restoDesce = 0.0;
        bool base = false, comResto = false;
        int pontas = 0;                  // the member's bar ends there
        const CLinha* ponta = nullptr;   // the member's bar there, at an end of the member
    };
    std::vector<Forcas> f(nos.size());
    double cargaPropria = 0.0, cargaBarras = 0.0, escala = 0.0;
    for (std::size_t k = 0; k < nos.size(); ++k) {
        const CPonto* no = nos[k];
        const int n = Indice(no);
        Forcas aqui;
        for (const CLinha* b : t_.BarrasPorNo[z(n)]) {
            const int i = Indice(b);
            if (i < 0 || b->NoInicial == b->NoFinal) continue;
            const double forca = Forca(*b, no);
            if (marcada(i)) {
                aqui.propria += forca;
                ++aqui.pontas;
                aqui.ponta = b;
            } else {
                aqui.resto += forca;
                aqui.restoSobe = std::max(aqui.restoSobe, forca);
                aqui.restoDesce = std::max(aqui.restoDesce, -forca);
                aqui.comResto = true;
            }
        }
        aqui.base = base_[z(n)] != 0;
        // The member's bars balance their own loads with what they take from their nodes.
        cargaBarras -= aqui.propria;
        if (!aqui.base) cargaPropria += aqui.propria + aqui.resto;
        escala += std::fabs(aqui.propria);
        Forcas& l = f[z(lugarDe(static_cast<int>(k)))];
        l.propria += aqui.propria;
        l.resto += aqui.resto;
        l.restoSobe = std::max(l.restoSobe, aqui.restoSobe);
        l.restoDesce = std::max(l.restoDesce, aqui.restoDesce);
        l.base = l.base || aqui.base;
        l.comResto = l.comResto || aqui.comResto;
        l.pontas += aqui.pontas;
        l.ponta = aqui.ponta;
    }
    cargaPropria += cargaBarras;
    // The direction of the member's own load; a member that carries none (a girder, a
    // transfer beam) is loaded by what rests on it, and moves with that load.
    double sentido = 0.0;
    if (std::fabs(cargaPropria) > 1e-3 * escala) {
        sentido = cargaPropria > 0 ? 1.0 : -1.0;
    } else {
        double maior = 0.0;
        for (const CPonto* no : nos)
            if (std::fabs(no->Deslocamentos[2]) > std::fabs(maior)) maior = no->Deslocamentos[2];
        sentido = maior > 0 ? 1.0 : -1.0;
    }
    // A round-off trace holds nothing: two equal beams evenly loaded push each other by no
    // more than that.
    const double traco = std::max(1e-4 * escala, 1e-5 * maiorForca_);
    const auto lugarProprio = [&](std::size_t k) { return lugarDe(static_cast<int>(k)) == static_cast<int>(k); };
    // How much each place holds the member against its load: a support all it pushes the member
    // with; elsewhere what the rest pushes with, less the load applied there: a load at a node the
    // member shares is carried by the rest before the rest holds anything of the member (two equal
    // beams under a load where they cross hold nothing of each other), and a load against the
    // member's own holds nothing either. That is the least of the rest's push and the place's push
    // on the member.
    std::vector<double> segura(nos.size(), 0.0);
    double maior = 0.0, maiorEmpurrao = 0.0;
    for (std::size_t k = 0; k < nos.size(); ++k) {
        if (!lugarProprio(k)) continue;
        const double empurra = -sentido * f[k].propria;
        segura[k] = f[k].base ? empurra : std::min(empurra, sentido * f[k].resto);
        maior = std::max(maior, segura[k]);
        maiorEmpurrao = std::max(maiorEmpurrao, std::fabs(f[k].propria));
    }
    // A member that carries nothing, no load of its own and no real share of the loads applied
    // where it meets the rest (a purlin on trusses loaded at their nodes, a strut between them, a
    // beam framing into a girder's loaded node), moves with what carries those loads: it rests on
    // every place where the rest meets it. A member that takes a real share of a node's load (a
    // beam crossing another there) carries it over its span.
    bool semCarga = std::fabs(cargaBarras) <= std::max(traco, ParcelaMinima * maiorEmpurrao);
    for (std::size_t k = 0; k < nos.size() && semCarga; ++k) {
        if (!lugarProprio(k) || f[k].base) continue;
        const double toma = sentido * f[k].propria, carga = std::max(0.0, sentido * (f[k].propria + f[k].resto));
        semCarga = toma <= std::max(traco, ParcelaMinima * carga);
    }
    // An end of a member (not a truss) that the place bends with a real share of the moments at
    // the member's ends, where the rest carries, is clamped into what carries it and held there:
    // a strut or a tie between two faces or frames, whatever the shear their twist or sway bends
    // it with; the free tip of a cantilever, or one something rests on, bends it with nothing.
    // Asked only of ends that nothing else holds.
    const auto momento = [&](std::size_t k) { return std::fabs(Momento(*f[k].ponta, nos[k])); };
    double maiorMomento = -1.0;
    const auto engastada = [&](std::size_t k) {
        const Forcas& x = f[k];
        if (trelicas || x.pontas != 1 || !x.comResto || !((sentido > 0 ? x.restoSobe : x.restoDesce) > traco))
            return false;
        if (maiorMomento < 0) {
            maiorMomento = 0.0;
            for (std::size_t j = 0; j < f.size(); ++j)
                if (f[j].pontas == 1) maiorMomento = std::max(maiorMomento, momento(j));
        }
        return maiorMomento > 1e-5 * MaiorMomento() && momento(k) >= ParcelaMinima * maiorMomento;
    };
    std::vector<const CPonto*> sustentacoes;
    for (std::size_t k = 0; k < nos.size(); ++k) {
        const std::size_t l = z(lugarDe(static_cast<int>(k)));
        // At a place with a support, its supports are where the member is held.
        if (f[l].base ? base_[z(Indice(nos[k]))] != 0
                      : (segura[l] > traco && segura[l] >= ParcelaMinima * maior) || (semCarga && f[l].comResto) ||
                            engastada(l))
            sustentacoes.push_back(nos[k]);
    }
    return sustentacoes;
}

std::vector<const CPonto*> CApoiosFlecha::Sustentacoes(const std::vector<CLinha*>& grupo) const {
    const int marca = ++marcas_;
    std::vector<int> barras;
    for (const CLinha* b : grupo) {
        const int i = Indice(b);
        if (!b || i < 0 || i >= static_cast<int>(marcaBarra_.size()) || !b->NoInicial || !b->NoFinal ||
            marcaBarra_[static_cast<std::size_t>(i)] == marca)
            continue;
        marcaBarra_[static_cast<std::size_t>(i)] = marca;
        barras.push_back(i);
    }
    return SustentacoesMarcadas(barras, false);
}

S_LinhaFlecha CApoiosFlecha::Linha(CLinha* barra, const std::function<bool(const CLinha&)>& fora,
                                   bool entrePontas) const {
    S_LinhaFlecha linha;
    if (!barra || !barra->NoInicial || !barra->NoFinal || barra->Numero < 0 ||
        barra->Numero >= static_cast<int>(nivelada_.size()))
        return linha;
    // The line in order: from the bar towards its end, then towards its start. Its bars carry
    // this question's mark.
    const int marca = ++marcas_;
    const auto marcada = [&](int i) { return marcaBarra_[static_cast<std::size_t>(i)] == marca; };
    std::vector<std::pair<int, bool>> depois, antes; // bar, reversed
    marcaBarra_[static_cast<std::size_t>(barra->Numero)] = marca;
    for (int lado = 1; lado >= 0; --lado) {
        auto& lista = lado == 1 ? depois : antes;
        int i = barra->Numero;
        const CPonto* no = lado == 1 ? barra->NoFinal : barra->NoInicial;
        while (true) {
            const int s = Seguinte(i, Lado(i, no));
            if (s < 0 || marcada(s)) break;
            CLinha* proxima = g_.Barras.Barra(s);
            if (fora && fora(*proxima)) break;
            marcaBarra_[static_cast<std::size_t>(s)] = marca;
            // Towards the line's end a bar runs forward when it leaves the node at its start.
            const bool afasta = proxima->NoInicial == no;
            lista.emplace_back(s, lado == 1 ? !afasta : afasta);
            no = afasta ? proxima->NoFinal : proxima->NoInicial;
            i = s;
        }
    }
    std::reverse(antes.begin(), antes.end());
    antes.emplace_back(barra->Numero, false);
    antes.insert(antes.end(), depois.begin(), depois.end());
    const auto& [i0, inv0] = antes.front();
    const auto& [i1, inv1] = antes.back();
    linha.Pontas[0] = inv0 ? g_.Barras.Barra(i0)->NoFinal : g_.Barras.Barra(i0)->NoInicial;
    linha.Pontas[1] = inv1 ? g_.Barras.Barra(i1)->NoInicial : g_.Barras.Barra(i1)->NoFinal;
    // Places along the line are measured in plan, as spans are: a line of bars in line within
    // the few degrees a chord may turn (a bowstring's top chord, a scissor's bottom chord) spans
    // what it covers in plan. A line steeper than that (a composite beam is checked tilted or
    // not) is measured along its bars.
    const double ponta[3] = {static_cast<double>(linha.Pontas[1]->X) - linha.Pontas[0]->X,
                             static_cast<double>(linha.Pontas[1]->Y) - linha.Pontas[0]->Y,
                             static_cast<double>(linha.Pontas[1]->Z) - linha.Pontas[0]->Z};
    const double emPlanta2 = ponta[0] * ponta[0] + ponta[1] * ponta[1];
    const bool ingreme = !(emPlanta2 > 0.25 * (emPlanta2 + ponta[2] * ponta[2]));
    std::vector<int> grupo;
    grupo.reserve(antes.size());
    linha.Barras.reserve(antes.size());
    linha.Inicios.reserve(antes.size());
    linha.Comprimentos.reserve(antes.size());
    for (const auto& [i, inv] : antes) {
        CLinha* b = g_.Barras.Barra(i);
        linha.Inicios.push_back(linha.Comprimento);
        linha.Barras.push_back(b);
        linha.Invertidas.push_back(inv);
        const double dx = static_cast<double>(b->NoFinal->X) - b->NoInicial->X,
                     dy = static_cast<double>(b->NoFinal->Y) - b->NoInicial->Y;
        const double c = ingreme ? b->Comprimento() : std::sqrt(dx * dx + dy * dy);
        linha.Comprimentos.push_back(c);
        linha.Comprimento += c;
        grupo.push_back(i);
    }

    // The trusses the line belongs to are one member with it, and with them the trusses held
    // as one with them (a box's faces) and the bars that tie those: what holds the line then is
    // what holds them. A line of bars of one truss alone (of one group of faces) is held where
    // that truss is, which is worked out once for all its lines.
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    int daTrelica = -1;
    for (std::size_t j = 0; j < grupo.size() && !entrePontas; ++j) {
        const std::span<const int> k = Trelicas(*g_.Barras.Barra(grupo[j]));
        const bool mesma = !k.empty() && std::all_of(k.begin(), k.end(), [&](int x) {
            return grupoTrelica_[z(x)] == grupoTrelica_[z(k.front())];
        });
        if (!mesma || (daTrelica >= 0 && grupoTrelica_[z(k.front())] != daTrelica)) {
            daTrelica = -1;
            break;
        }
        daTrelica = grupoTrelica_[z(k.front())];
    }
    std::vector<const CPonto*> sustentacoes;
    if (daTrelica >= 0 && sustentacoesTrelica_[z(daTrelica)]) {
        sustentacoes = *sustentacoesTrelica_[z(daTrelica)];
    } else {
        bool trelicas = false;
        if (!entrePontas) {
            const std::size_t daLinha = grupo.size();
            const auto somar = [&](int i) {
                if (marcada(i)) return;
                marcaBarra_[z(i)] = marca;
                grupo.push_back(i);
            };
            int grupos = 0;
            for (std::size_t j = 0; j < daLinha; ++j)
                for (int k : Trelicas(*g_.Barras.Barra(grupo[j]))) {
                    if (marcaTrelica_[z(k)] == marca) continue;
                    trelicas = true;
                    ++grupos;
                    const int g = grupoTrelica_[z(k)];
                    for (int x = inicioGrupo_[z(g)]; x < inicioGrupo_[z(g) + 1]; ++x)
                        marcaTrelica_[z(trelicasGrupo_[z(x)])] = marca;
                    // A truss's bars, or a group's, come by position.
                    const int de = inicioBarrasGrupo_[z(g)], ate = inicioBarrasGrupo_[z(g) + 1];
                    for (int i :
                         de < ate ? std::span<const int>(barrasGrupo_.data() + de, barrasGrupo_.data() + ate)
                                  : BarrasDaTrelica(k))
                        somar(i);
                }
            if (grupos > 1) std::sort(grupo.begin() + static_cast<std::ptrdiff_t>(daLinha), grupo.end());
        }
        sustentacoes = SustentacoesMarcadas(grupo, trelicas);
        if (daTrelica >= 0) sustentacoesTrelica_[z(daTrelica)] = sustentacoes;
    }
    if (entrePontas)
        std::erase_if(sustentacoes, [&](const CPonto* no) { return no != linha.Pontas[0] && no != linha.Pontas[1]; });

    // Each holding node at its place along the line: the line's own nodes where they are, a
    // truss's other nodes at the place of the line's point straight above or below them, since
    // the line sags along the vertical (a truss's support under the end of a chord a degree or
    // two off level is at that end, not a little inside it). A line steeper than that (a
    // composite beam is checked tilted or not) takes them at their projection square to it.
    const CPonto* origem = linha.Pontas[0];
    const std::size_t nl = linha.Barras.size();
    const auto perto = [&](std::size_t j) {
        return linha.Invertidas[j] ? linha.Barras[j]->NoFinal : linha.Barras[j]->NoInicial;
    };
    const auto longe = [&](std::size_t j) {
        return linha.Invertidas[j] ? linha.Barras[j]->NoInicial : linha.Barras[j]->NoFinal;
    };
    double dir[3] = {ponta[0], ponta[1], ingreme ? ponta[2] : 0.0};
    const double norma = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    for (double& c : dir)
        c = norma > 0 ? c / norma : 0.0;
    const auto medida = [&](const CPonto* no) {
        return (static_cast<double>(no->X) - origem->X) * dir[0] +
               (static_cast<double>(no->Y) - origem->Y) * dir[1] +
               (static_cast<double>(no->Z) - origem->Z) * dir[2];
    };
    // The measure of each bar's near end along `dir`, and of the line's far end, when a node
    // off the line asks.
    std::vector<double> medidas;
    // A node's place along the line, and its distance from the line's point there.
    const auto lugar = [&](const CPonto* no, double& fora) {
        if (medidas.empty()) {
            medidas.resize(nl + 1);
            for (std::size_t j = 0; j < nl; ++j)
                medidas[j] = medida(perto(j));
            medidas[nl] = medida(linha.Pontas[1]);
        }
        const double h = medida(no);
        std::size_t j = 0;
        while (j + 1 < nl && h > medidas[j + 1])
            ++j;
        const double dh = medidas[j + 1] - medidas[j];
        const double f = std::fabs(dh) > 0 ? (h - medidas[j]) / dh : 0.0;
        const CPonto* a = perto(j);
        const CPonto* b = longe(j);
        const double q[3] = {a->X + f * (static_cast<double>(b->X) - a->X),
                             a->Y + f * (static_cast<double>(b->Y) - a->Y),
                             a->Z + f * (static_cast<double>(b->Z) - a->Z)};
        fora = std::sqrt((no->X - q[0]) * (no->X - q[0]) + (no->Y - q[1]) * (no->Y - q[1]) +
                         (no->Z - q[2]) * (no->Z - q[2]));
        return linha.Inicios[j] + f * linha.Comprimentos[j];
    };
    const auto naLinha = [&](const CPonto* no, double& s) {
        for (std::size_t j = 0; j < nl; ++j)
            if (perto(j) == no) {
                s = linha.Inicios[j];
                return true;
            }
        s = linha.Comprimento;
        return no == linha.Pontas[1];
    };
    // Points within a millimetre along the line are one place: the analysis keeps the nodes'
    // coordinates to a tenth of a millimetre, and the line's length sums its bars'.
    const double tolerancia = std::max(1e-6 * std::max(1.0, linha.Comprimento), milimetro_);
    // A node off the line that stands at one of the line's nodes, to round-off (a truss's support
    // under its chord's end, in a plane skew to the axes, the support of a box's other face), is
    // at that node's place: else the line would go on a hair's breadth past it as a cantilever.
    const auto aoNo = [&](double s) {
        const auto depois = std::lower_bound(linha.Inicios.begin(), linha.Inicios.end(), s);
        double melhor = linha.Comprimento;
        if (depois != linha.Inicios.end() && *depois - s < std::fabs(melhor - s)) melhor = *depois;
        if (depois != linha.Inicios.begin() && s - *(depois - 1) < std::fabs(melhor - s)) melhor = *(depois - 1);
        return std::fabs(melhor - s) <= tolerancia ? melhor : s;
    };
    std::vector<std::pair<S_ApoioFlecha, double>> apoios; // with the distance off the line
    for (const CPonto* no : sustentacoes) {
        double s = 0.0;
        if (naLinha(no, s)) {
            apoios.push_back({{no, s, true}, 0.0});
            continue;
        }
        double fora = 0.0;
        s = lugar(no, fora);
        apoios.push_back({{no, aoNo(s), false}, fora});
    }
    // One point per place: the line's own node, else the nearest to the line.
    std::stable_sort(apoios.begin(), apoios.end(),
                     [](const auto& a, const auto& b) { return a.first.Posicao < b.first.Posicao; });
    for (std::size_t k = 0; k < apoios.size();) {
        std::size_t fim = k, melhor = k;
        while (fim < apoios.size() && apoios[fim].first.Posicao - apoios[k].first.Posicao <= tolerancia) {
            const auto& a = apoios[fim];
            const auto& m = apoios[melhor];
            if ((a.first.NaLinha && !m.first.NaLinha) ||
                (a.first.NaLinha == m.first.NaLinha && a.second < m.second))
                melhor = fim;
            ++fim;
        }
        linha.Apoios.push_back(apoios[melhor].first);
        k = fim;
    }
    // The chords not level of the trusses the line belongs to, at their ends' places.
    // Each truss once, by a mark of its own.
    const int vista = inclinados_.empty() || entrePontas ? 0 : ++marcas_;
    for (std::size_t j = 0; j < nl && vista; ++j)
        for (int k : Trelicas(*linha.Barras[j])) {
            if (marcaTrelica_[z(k)] == vista) continue;
            marcaTrelica_[z(k)] = vista;
            for (int i : BanzosInclinados(k)) {
                const CLinha* b = g_.Barras.Barra(i);
                if (std::any_of(linha.Inclinados.begin(), linha.Inclinados.end(),
                                [&](const S_BanzoFlecha& x) { return x.Barra == b; }))
                    continue;
                double fora = 0.0;
                linha.Inclinados.push_back({b, {lugar(b->NoInicial, fora), lugar(b->NoFinal, fora)}});
            }
        }
    return linha;
}
