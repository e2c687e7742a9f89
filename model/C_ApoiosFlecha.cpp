// The deflection check reads each level member from its deflected shape, over the span between
// the points that carry it:
//
// R1 Lines. Level bars (within 3 degrees) that meet within half a degree of straight are one
//    line, the most nearly straight pairs joined first: a beam over its supports, a truss chord,
//    frame or truss bars alike. Two level bars alone at a node that nothing holds (no support,
//    spring, brace mark or other bar) go on as one line whatever they turn in plan, short of a
//    corner (45 degrees): a curved or polygonal beam, a purlin bent off its line. Places along a
//    line are distances along its bars in plan.
// R2 Candidate holds. A line may be held where a vertical support or spring acts, where the user
//    marked it braced vertically, and wherever any bar not of the line meets it. The chords of a
//    truss or of a double-layer grid (lines joined panel by panel by their web, a sloped chord's
//    nodes part of the web though purlins cross them) are one member: a chord may also be held
//    where the member's other chords are (their supports, the columns, posts, hangers and other
//    members that meet them), at their place in plan along it. A grid (a member whose chords
//    run two ways) is held along each of its lines at the places in plan of what carries it to
//    the ground (its supports, the columns under it): the first and the last of them along that
//    line, its edges past them cantilevers from there. Trusses whose chords cross
//    through each other's nodes are one member (a double-layer grid's two ways), but one that
//    crosses another that carries it by R6's test (stiffer there, a share of it where they
//    cross, no more than a support for what rests on it) rests on it: they stay two, and where
//    they cross each holds the other's chords (secondaries on both sides of a primary).
// R3 The shape. The vertical displacement along the line at the points the analysis gives (end
//    translations, the curve of the end rotations and the bar's own load), placed by distance
//    in plan.
// R4 Spans. A span between two candidates reads the largest distance of the shape between them
//    from the straight line joining them, downward or upward, over their distance in plan. Past
//    the last point that holds it a line is a cantilever: it reads its largest fall from that
//    point's level over twice its length.
// R5 Running past a candidate. A span may run past a candidate only where that point goes down
//    (or up) with the member: on the sag's side of the span's chord by at least half the span's
//    own sag there (times 4t(1-t), t its place in the span). A cantilever likewise runs past
//    points that fall with it by at least half its fall there (times the square of their place
//    along it), its free end by at least half its fall; it is read from the points that no span
//    or longer cantilever runs past, and from its nearest point that carries it (a support, or
//    where its bars are pushed against their sag by 5 % of the load of their stretch: the hanger
//    a monorail's overhang runs past) whatever runs past there. What carries the line to the
//    ground always holds it,
//    whatever its shape: a support, spring or brace mark; bars not level stiffer there than the
//    line, and a member that is no more than a support for what rests on it (R6); a node where the
//    line is released in bending (two members rest on what meets them there). Every other
//    candidate holds only where the shape shows it (beams crossing that both sink under loads of
//    their own: each reads its whole span). Each bar shows the largest reading of the spans and
//    cantilevers that take it in (a bar whose middle is a point between two spans, of both).
//    A truss is one member: its chords between its supports (the box's faces, the spans of a
//    truss continuous over a column) show the largest of their readings, but a grid's lines side
//    by side are not one truss: each reads its own, from its own vertical plane; its overhang, its
//    chords' overhangs from one root, their largest fall over twice the longest of them. A truss
//    whose level chords reach nothing that carries it (no support, column or level member: a
//    scissor truss level over its middle panels, carried through its sloped chords) cannot be
//    read from its supports: its level chords show no check.
// R6 Where level lines meet. Each line has a stiffness there: a simple span between its nearest
//    holds on either side (3EI(a+b)/a^2b^2, 48EI/L^3 at midspan), none with a bending release
//    there; ending there, a cantilever 3EI/d^3 from its nearest hold that can take moment (none
//    without one), softened by that hold's turning as the shape shows it under the moment there
//    (a beam built into a column). Holds are its supports, where a column, brace or other bar not
//    level meets it, and its ends where it rests on a level line running through them that is no
//    more than a support for what rests on it (a girder on girders). A truss chord takes its truss's stiffness (A h^2/2 added to I) and is held here only
//    as its whole truss (R2);
//    so does a node its web carries where no chord runs (a sloped chord's, under a purlin). A
//    loaded line softer by more than 1 % than another that meets it is held there as by a
//    support where that one carries a share of it and is no more than a support for what rests
//    on it: where, by the end forces of the shape's own combination (psi1,2: the loads that bend
//    it), the line's own bars there push the node toward their sag (the node pushes them back) by
//    5 % or more of the load of its stretch between the nearest nodes on either side where
//    something else meets it (however that stretch is split into bars), and the other (its truss,
//    for a chord) takes more load from the bars that rest on it than it carries of its own (a
//    joist on a girder, a purlin on a truss); a line that ends there ends on it, whatever the
//    other's own load. A member that sinks under its own load alongside
//    the line, or that carries next to nothing of it, or pulls it down, holds it only where R5
//    shows it. Within 1 % neither holds the other (equal beams crossing). Without end forces the
//    stiffness alone decides. A line that carries no
//    load of its own passes load between the members it meets and is held by R5 alone, but where
//    it takes less than 1 % of the joint's stiffness (its own there as a span between the nearest
//    nodes something meets on either side, or at its end a cantilever from the nearest) the
//    other's movement is its own: the line is dragged with it as with a settling support (a
//    purlin on trusses of unequal load); the loaded member is read over its own span.
//    Bars not level that meet a line (a column, a knee brace) hold it there as stiffly as the
//    analysis shows: the vertical force their axial forces give it over its displacement there.
//    A line softer there by more than 1 % is held there (a beam between its knee braces' ends),
//    but a truss chord never; a line stiffer there by more than 1 % is not held there at all:
//    the point goes down with it (a truss on knee braces spans between its columns). Where one
//    of those bars goes down with the node by half as far or more (a truss's web, a hanger from
//    a truss) they show no stiffness of their own: R5 reads the point.
#include "C_ApoiosFlecha.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <span>
#include <tuple>
#include <utility>

#include "C_Carga.h"
#include "C_Modelo.h"
#include "U_unidades.h"

namespace {

const CPonto* OutraPonta(const CLinha& barra, const CPonto* no) {
    return barra.NoInicial == no ? barra.NoFinal : barra.NoInicial;
}

bool Valida(const CLinha* b) {
    return b && b->NoInicial && b->NoFinal && b->NoInicial != b->NoFinal;
}

// A point's place along a direction in plan, whichever way the direction points, in steps of
// `passo`: where along parallel chords a brace stands.
long LugarAoLongo(double x, double y, const double (&d)[2], double passo) {
    const double sinal = d[0] > 1e-9 || (d[0] >= -1e-9 && d[1] > 0) ? 1.0 : -1.0;
    return std::lround(sinal * (x * d[0] + y * d[1]) / passo);
}

// A spring as the analysis input takes it: a free direction with a value other than 1.
bool MolaVertical(const CPonto& no) {
    const float k = no.Molas[2];
    return no.Restricoes[2] == 0 && std::isfinite(k) && k > 0.001f && std::fabs(k - 1.0f) > 0.001f;
}

// The bending stiffness in the vertical plane (E·Iy of a level bar); 0 for a truss bar.
double EI(const CLinha& b) {
    if (b.Tipo == 3) return 0.0;
    const double v = static_cast<double>(b.ModuloElasticidade) * b.Dimensionamento->Iy;
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

int Representante(std::vector<int>& pai, int i) {
    while (pai[static_cast<std::size_t>(i)] != i)
        i = pai[static_cast<std::size_t>(i)] = pai[static_cast<std::size_t>(pai[static_cast<std::size_t>(i)])];
    return i;
}

// The sine squared of half a degree: lines turn less than that where they go on.
const double Seno05Quadrado = std::pow(std::sin(0.5 * std::numbers::pi / 180.0), 2);

// A point of the shape: its place along the line, its vertical displacement and its number.
struct Ponto {
    double s, z;
    std::size_t i;
};

// The hull of a growing run of points, taken in order of place: the greatest and the least of
// z - m s over them for any slope m.
class Casco {
public:
    void Limpar() {
        cima_.clear();
        baixo_.clear();
    }
    void Acrescentar(const Ponto& p) {
        Empurrar(cima_, p, 1.0);
        Empurrar(baixo_, p, -1.0);
    }
    // To the upper hull alone (sinal 1) or to the lower.
    void Acrescentar(const Ponto& p, double sinal) { Empurrar(sinal > 0 ? cima_ : baixo_, p, sinal); }
    const std::vector<Ponto>& Cima() const { return cima_; }
    const std::vector<Ponto>& Baixo() const { return baixo_; }
    // The slope of each edge of a hull's vertices `h`, from each vertex to the next.
    static double Inclinacao(std::span<const Ponto> h, std::size_t c) {
        return (h[c + 1].z - h[c].z) / (h[c + 1].s - h[c].s);
    }
    // Along a hull's vertices `h` (not empty) and its edges' slopes `inclinacoes`, the point of
    // the greatest z - m s (sinal 1, an upper hull) or of the least (sinal -1, a lower one).
    static const Ponto& Extremo(std::span<const Ponto> h, const double* inclinacoes, double m, double sinal) {
        // Along the upper hull the edges' slopes fall, along the lower they rise: the extreme is
        // where the edges' slope passes m.
        std::size_t a = 0, b = h.size() - 1;
        while (a < b) {
            const std::size_t c = (a + b) / 2;
            if (sinal * (inclinacoes[c] - m) > 0)
                a = c + 1;
            else
                b = c;
        }
        return h[a];
    }

private:
    static void Empurrar(std::vector<Ponto>& h, const Ponto& p, double sinal) {
        if (!h.empty() && p.s <= h.back().s) {
            // At one place only the highest (the lowest) counts.
            if (sinal * (p.z - h.back().z) <= 0) return;
            h.pop_back();
        }
        while (h.size() >= 2) {
            const Ponto& a = h[h.size() - 2];
            const Ponto& b = h.back();
            const double giro = (b.s - a.s) * (p.z - a.z) - (b.z - a.z) * (p.s - a.s);
            if (sinal * giro < 0) break;
            h.pop_back();
        }
        h.push_back(p);
    }
    std::vector<Ponto> cima_, baixo_;
};

// A line's stations cut into stretches at its candidates (stretch k: those past candidate k - 1
// up to candidate k, a tolerance past each), and the hulls of runs of stretches in a tree (each
// node the run of its two children), each built once, when a span first takes it in: a span's
// extreme is the greatest of a few runs', whatever the spans that share them.
class CascosPorTrecho {
public:
    // The stations of `forma` (in order of place) and the candidates `c`, a tolerance `tol`
    // about each: the same buffers serve line after line.
    template <class Estacoes, class Candidatos>
    void Iniciar(const Estacoes& forma, const Candidatos& c, double tol) {
        pontos_.resize(forma.size());
        for (std::size_t k = 0; k < forma.size(); ++k)
            pontos_[k] = {forma[k].s, forma[k].z, k};
        ate_.resize(c.size());
        for (std::size_t k = 0, x = 0; k < c.size(); ++k) {
            while (x < forma.size() && forma[x].s <= c[k].s + tol)
                ++x;
            ate_[k] = x; // the number of stations up to candidate k
        }
        // Each stretch's lowest and highest station, the first of equals; none for an empty one.
        testemunhas_.assign(ate_.size(), {forma.size(), forma.size()});
        for (std::size_t k = 1; k < ate_.size(); ++k)
            for (std::size_t x = ate_[k - 1]; x < ate_[k]; ++x) {
                auto& [baixa, alta] = testemunhas_[k];
                if (x == ate_[k - 1]) baixa = alta = x;
                if (forma[x].z < forma[baixa].z) baixa = x;
                if (forma[x].z > forma[alta].z) alta = x;
            }
        folhas_ = 1;
        while (folhas_ + 1 < ate_.size())
            folhas_ *= 2;
        cima_.clear();
        baixo_.clear();
        inclCima_.clear();
        inclBaixo_.clear();
        faixas_.assign(2 * folhas_, {0, 0, 0, 0});
        feito_.assign(2 * folhas_, 0);
        orcamento_ = PassesDiretos * forma.size();
    }
    std::size_t Ate(std::size_t k) const { return ate_[k]; }
    // Stretch k's lowest and highest stations (past the last station for an empty stretch).
    std::pair<std::size_t, std::size_t> Testemunhas(std::size_t k) const { return testemunhas_[k]; }
    // The points of the greatest and of the least z - m s among the stations from `de` (at most
    // ate[i]) up to candidate j; the first of equals.
    std::pair<Ponto, Ponto> Extremos(std::size_t de, std::size_t i, std::size_t j, double m) {
        struct Melhor {
            Ponto p{0.0, 0.0, 0};
            double v = 0.0;
            bool algum = false;
            void Tomar(const Ponto& q, double valor) {
                if (!algum || valor > v) p = q, v = valor, algum = true;
            }
        } alto, baixo;
        const auto tomar = [&](const Ponto& p) {
            alto.Tomar(p, p.z - m * p.s);
            baixo.Tomar(p, -(p.z - m * p.s));
        };
        // A few stations are read one by one sooner than their hulls are built, and so are the
        // first spans of a line, up to a few passes over its stations: a line whose spans the
        // points between mostly rule out (a frame's beam) reads a few short ones and builds no
        // hull; one that reads many long spans (a purlin over many trusses) soon builds them.
        if (const std::size_t n = ate_[j] - de; n <= PoucasEstacoes || n <= orcamento_) {
            if (n > PoucasEstacoes) orcamento_ -= n;
            if (n == 0) return {alto.p, baixo.p};
            std::size_t a = de, b = de;
            double va = pontos_[de].z - m * pontos_[de].s, vb = va;
            for (std::size_t x = de + 1; x < ate_[j]; ++x) {
                const double v = pontos_[x].z - m * pontos_[x].s;
                if (v > va) va = v, a = x;
                if (v < vb) vb = v, b = x;
            }
            return {pontos_[a], pontos_[b]};
        }
        for (std::size_t x = de; x < ate_[i]; ++x)
            tomar(pontos_[x]);
        // Stretches i + 1 to j are leaves i to j - 1: the runs that cover them, in order.
        const auto noRun = [&](std::size_t no) {
            Construir(no);
            const auto [c0, c1, b0, b1] = faixas_[no];
            if (c1 > c0) {
                const Ponto& p = Casco::Extremo(std::span<const Ponto>(cima_).subspan(c0, c1 - c0), &inclCima_[c0], m, 1.0);
                alto.Tomar(p, p.z - m * p.s);
            }
            if (b1 > b0) {
                const Ponto& p =
                    Casco::Extremo(std::span<const Ponto>(baixo_).subspan(b0, b1 - b0), &inclBaixo_[b0], m, -1.0);
                baixo.Tomar(p, -(p.z - m * p.s));
            }
        };
        std::size_t direita[64], nd = 0;
        for (std::size_t l = i + folhas_, r = j + folhas_; l < r; l /= 2, r /= 2) {
            if (l & 1) noRun(l++);
            if (r & 1) direita[nd++] = --r;
        }
        while (nd > 0)
            noRun(direita[--nd]);
        return {alto.p, baixo.p};
    }

private:
    static constexpr std::size_t PoucasEstacoes = 32, PassesDiretos = 6;
    void Construir(std::size_t no) {
        if (feito_[no]) return;
        feito_[no] = 1;
        if (no >= folhas_) {
            const std::size_t k = no - folhas_ + 1; // its stretch
            casco_.Limpar();
            if (k < ate_.size())
                for (std::size_t x = ate_[k - 1]; x < ate_[k]; ++x)
                    casco_.Acrescentar(pontos_[x]);
        } else {
            Construir(2 * no);
            Construir(2 * no + 1);
            casco_.Limpar();
            for (const std::size_t filho : {2 * no, 2 * no + 1}) {
                const auto [c0, c1, b0, b1] = faixas_[filho];
                for (std::size_t x = c0; x < c1; ++x)
                    casco_.Acrescentar(cima_[x], 1.0);
                for (std::size_t x = b0; x < b1; ++x)
                    casco_.Acrescentar(baixo_[x], -1.0);
            }
        }
        faixas_[no] = {cima_.size(), cima_.size() + casco_.Cima().size(), baixo_.size(), baixo_.size() + casco_.Baixo().size()};
        cima_.insert(cima_.end(), casco_.Cima().begin(), casco_.Cima().end());
        baixo_.insert(baixo_.end(), casco_.Baixo().begin(), casco_.Baixo().end());
        // Each edge's slope once, not at every span that searches the hull.
        for (auto [h, inclinacoes] : {std::pair{&casco_.Cima(), &inclCima_}, std::pair{&casco_.Baixo(), &inclBaixo_}}) {
            for (std::size_t c = 0; c + 1 < h->size(); ++c)
                inclinacoes->push_back(Casco::Inclinacao(*h, c));
            if (!h->empty()) inclinacoes->push_back(0.0); // the last vertex has no edge
        }
    }
    std::vector<Ponto> pontos_, cima_, baixo_;
    std::vector<double> inclCima_, inclBaixo_; // by vertex of cima_ and baixo_: its edge's slope
    std::vector<std::size_t> ate_;
    std::vector<std::pair<std::size_t, std::size_t>> testemunhas_;
    std::size_t folhas_ = 1;
    std::vector<std::array<std::size_t, 4>> faixas_; // each node's vertices in cima_ and baixo_
    std::vector<char> feito_;
    std::size_t orcamento_ = 0; // the stations the line's spans may still read one by one
    Casco casco_;
};

// The largest of `desvio` about station k, the peak between the stations where k and its two
// neighbours of the same bar (equally spaced, within [de, ate]) make a crest: the parabola
// through the three. A bar's shape is smooth between its ends, so where the analysis gives its
// points close together (five a bar or more) the three bound its peak well.
template <class Estacoes, class Desvio>
double Pico(const Estacoes& forma, std::size_t k, const Desvio& desvio, double de, double ate) {
    const double d0 = desvio(k);
    if (k == 0 || k + 1 >= forma.size()) return d0;
    const auto& a = forma[k - 1];
    const auto& b = forma[k + 1];
    if (a.barra != forma[k].barra || b.barra != forma[k].barra || !forma[k].fina || a.s < de || b.s > ate) return d0;
    const double dm = desvio(k - 1), dp = desvio(k + 1), curva = dm - 2 * d0 + dp;
    if (!(curva < 0) || dm > d0 || dp > d0) return d0;
    return d0 - (dp - dm) * (dp - dm) / (8 * curva);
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

// A line: its bars in order from one end to the other, its nodes, and their places in plan
// (along the bars for a line steeper than 60 degrees: a composite beam is checked tilted or not).
struct CApoiosFlecha::Linha {
    std::vector<int> barras;
    std::vector<char> invertidas; // the bar runs from the line's far end towards its first end
    std::vector<const CPonto*> nos;
    std::vector<double> s;
    double origem[2] = {}, direcao[2] = {}; // its track in plan
    // Its holds for R6 (by node position along it), and whether each can take moment.
    std::vector<int> firmes;
    std::vector<char> momento;
    std::vector<int> rotulas; // bending releases at inner nodes up to each node, counted
    double Comprimento() const { return s.back(); }
    // A point's place along the track and its distance from it, in plan.
    double Lugar(const CPonto& p, double* fora = nullptr) const {
        const double x = p.X - origem[0], y = p.Y - origem[1];
        if (fora) *fora = std::fabs(x * direcao[1] - y * direcao[0]);
        return x * direcao[0] + y * direcao[1];
    }
};

// A candidate hold of a line: its place, its vertical displacement, and whether it always holds
// (a support, or a line or bars not level that are stiffer than it there).
struct CApoiosFlecha::Candidato {
    double s, z;
    bool firme;
    bool momento; // can take moment: a cantilever may be read from it
    // A node of the line that only its own truss's web and chords meet, or a hold of the truss's
    // other chords: a span joins one of these to another of its kind or to a hold of the line's
    // own, never to each other (the two lines' levels differ where the truss's own web stands).
    enum Origem : char { Alma, Propria, Projetada } origem = Propria;
    int no = -1; // the node
};

struct CApoiosFlecha::Estacao {
    double s, z;
    std::size_t barra;  // its bar's place in the line
    bool fina = false;  // one of five points or more along its bar
    static constexpr std::size_t SemBarra = static_cast<std::size_t>(-1); // a node the web carries
};

// What reading a line works with, kept from line to line.
struct CApoiosFlecha::Rascunho {
    struct Vao {
        std::size_t de, ate; // its candidates
        double flecha, vao;
    };
    struct Raiz {
        std::size_t r;
        double flecha, comprimento;
    };
    std::vector<Estacao> forma;
    std::vector<S_LeituraFlecha> melhor, propria;
    std::vector<double> razao, meios;
    std::vector<std::pair<int, int>> deAte;
    std::vector<char> passado;
    std::vector<std::size_t> naoAlma;
    std::vector<Vao> vaos, entrePontas;
    std::vector<Raiz> raizes;
    CascosPorTrecho cascos;
    int linha = -1; // the line read (its position), -1 for a member of its own
    // Bar j takes a reading whose ratio is larger than the one it shows, and the span's nodes.
    void Tomar(std::size_t j, double flecha, double vao, std::pair<int, int> nos) {
        if (vao > 0 && flecha / vao > razao[j]) razao[j] = flecha / vao, melhor[j] = {flecha, vao, true}, deAte[j] = nos;
    }
    // The first bar whose middle lies past place s, and the first whose middle is not before it.
    std::size_t DepoisDe(double s) const {
        return static_cast<std::size_t>(std::upper_bound(meios.begin(), meios.end(), s) - meios.begin());
    }
    std::size_t AntesDe(double s) const {
        return static_cast<std::size_t>(std::lower_bound(meios.begin(), meios.end(), s) - meios.begin());
    }
};

CApoiosFlecha::CApoiosFlecha(const CModelo& modelo, int combinacao, const std::vector<std::vector<float>>& verticais,
                             const std::function<bool(const CLinha&)>& fora, std::span<const float> esforcos)
    : t_(modelo.Travamentos), g_(modelo.Geometria), verticais_(verticais) {
    if (esforcos.size() >= 12 * static_cast<std::size_t>(std::max(g_.Barras.Count(), 0))) esforcos_ = esforcos;
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    apoio_.assign(static_cast<std::size_t>(nn), 0);
    for (int n = 0; n < nn; ++n)
        if (const CPonto* no = g_.Nos.No(n))
            apoio_[static_cast<std::size_t>(n)] = no->Restricoes[2] != 0 || MolaVertical(*no) || no->TravadoZ;
    tolerancia_ =
        static_cast<double>(ConverterUnidades("", "mm", "", UnidadeParaTexto(UnidadeComprimentoAtual), 1.0));
    Linhas(fora);
    // The lines' bars' stiffnesses, read once: their sections lie apart from the bars, and R6
    // asks them at every node a line meets another.
    ei_.assign(linhaDaBarra_.size(), 0.0);
    ea_.assign(linhaDaBarra_.size(), 0.0);
    for (const Linha& l : linhas_)
        for (const int i : l.barras) {
            const CLinha& b = *g_.Barras.Barra(i);
            ei_[static_cast<std::size_t>(i)] = EI(b);
            ea_[static_cast<std::size_t>(i)] = static_cast<double>(b.ModuloElasticidade) * b.Dimensionamento->Area;
        }
    Membros();
    portadora_.assign(linhas_.size(), -1);
    portadoraMembro_.assign(static_cast<std::size_t>(trelicas_), -1);
    Firmes();
    // The lines that carry a load of their own across them: a distributed force not along x or
    // y in a state the combination takes with a factor.
    carregada_.assign(linhas_.size(), 0);
    const S_Combinacao* k = modelo.Combinacao(combinacao);
    const CListaCDistribuidas& d = modelo.Carregamentos.Distribuidas;
    for (int i = 0; k && i < d.Count(); ++i) {
        const CCDistribuida& c = *d.Carga(i);
        const bool deitada = c.Eixo == EIXO_GLOBAL_X || c.Eixo == EIXO_GLOBAL_Y || c.Eixo == EIXO_LOCAL_Y;
        if (!c.Barra || !c.DeForca || deitada || (c.Qi == 0 && c.Qf == 0) || c.Estado < 0 ||
            c.Estado >= MaximoEstadosCombinacao || !k->Ativo[c.Estado] || k->Gama[c.Estado] == 0)
            continue;
        const auto b = static_cast<std::size_t>(c.Barra->Numero);
        if (b < linhaDaBarra_.size() && linhaDaBarra_[b] >= 0) carregada_[static_cast<std::size_t>(linhaDaBarra_[b])] = 1;
    }
}

CApoiosFlecha::~CApoiosFlecha() = default;

void CApoiosFlecha::Linhas(const std::function<bool(const CLinha&)>& fora) {
    const int nb = g_.Barras.Count();
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    // Each bar's direction read once: level, or standing (what the web, the columns and the
    // braces are found among).
    std::vector<char> nivelada(z(nb), 0);
    emPe_.assign(z(nb), 0);
    for (int i = 0; i < nb; ++i) {
        const CLinha* b = g_.Barras.Barra(i);
        if (!Valida(b)) continue;
        const bool deitada = BarraNivelada(*b);
        emPe_[z(i)] = !deitada;
        nivelada[z(i)] = deitada && b->NoInicial->Numero >= 0 && b->NoInicial->Numero < nn && b->NoFinal->Numero >= 0 &&
                         b->NoFinal->Numero < nn && !(fora && fora(*b));
    }
    // At each node the level bars that go on in line, the most nearly straight pairs first.
    std::vector<int> seguinte(2 * z(nb), -1);
    struct Direcao {
        int barra;
        double d[3];
    };
    std::vector<Direcao> aqui;
    std::vector<std::tuple<double, int, int>> pares;
    for (int n = 0; n < nn; ++n) {
        aqui.clear();
        const CPonto* no = g_.Nos.No(n);
        for (const CLinha* b : t_.BarrasPorNo[z(n)]) {
            if (!nivelada[z(b->Numero)]) continue;
            const CPonto* o = OutraPonta(*b, no);
            Direcao d{b->Numero, {static_cast<double>(o->X) - no->X, static_cast<double>(o->Y) - no->Y,
                                  static_cast<double>(o->Z) - no->Z}};
            const double l = std::sqrt(d.d[0] * d.d[0] + d.d[1] * d.d[1] + d.d[2] * d.d[2]);
            for (double& c : d.d)
                c /= l;
            aqui.push_back(d);
        }
        if (aqui.size() < 2) continue;
        pares.clear();
        for (std::size_t a = 0; a < aqui.size(); ++a)
            for (std::size_t b = a + 1; b < aqui.size(); ++b) {
                const double* p = aqui[a].d;
                const double* q = aqui[b].d;
                const double x = p[1] * q[2] - p[2] * q[1], y = p[2] * q[0] - p[0] * q[2], w = p[0] * q[1] - p[1] * q[0];
                const double seno2 = x * x + y * y + w * w;
                if (p[0] * q[0] + p[1] * q[1] + p[2] * q[2] < 0 && seno2 <= Seno05Quadrado)
                    pares.emplace_back(seno2, static_cast<int>(a), static_cast<int>(b));
            }
        // Two level bars alone at a node that nothing holds go on as one member whatever they turn
        // in plan (a curved or polygonal beam, a purlin bent off its line), short of a corner,
        // where one's bending becomes the other's twist (an edge beam at a cantilever's tip).
        if (aqui.size() == 2 && t_.BarrasPorNo[z(n)].size() == 2 && !Apoio(n) && pares.empty()) {
            const double* p = aqui[0].d;
            const double* q = aqui[1].d;
            if (p[0] * q[0] + p[1] * q[1] + p[2] * q[2] < -std::sqrt(0.5)) pares.emplace_back(0.0, 0, 1);
        }
        std::sort(pares.begin(), pares.end());
        for (const auto& [seno2, a, b] : pares) {
            const int i = aqui[z(a)].barra, j = aqui[z(b)].barra;
            const std::size_t li = 2 * z(i) + (g_.Barras.Barra(i)->NoInicial == no ? 0 : 1),
                              lj = 2 * z(j) + (g_.Barras.Barra(j)->NoInicial == no ? 0 : 1);
            if (seguinte[li] >= 0 || seguinte[lj] >= 0) continue;
            seguinte[li] = j;
            seguinte[lj] = i;
        }
    }
    // The chains, from one end to the other.
    linhaDaBarra_.assign(z(nb), -1);
    posicaoNaLinha_.assign(z(nb), -1);
    for (int i = 0; i < nb; ++i) {
        if (!nivelada[z(i)] || linhaDaBarra_[z(i)] >= 0) continue;
        const int numero = static_cast<int>(linhas_.size());
        // Back to the first bar: against the bar's start.
        int primeira = i;
        const CPonto* no = g_.Barras.Barra(i)->NoInicial;
        linhaDaBarra_[z(i)] = numero;
        while (true) {
            const CLinha* b = g_.Barras.Barra(primeira);
            const int s = seguinte[2 * z(primeira) + (b->NoInicial == no ? 0 : 1)];
            if (s < 0 || linhaDaBarra_[z(s)] == numero) break;
            linhaDaBarra_[z(s)] = numero;
            no = OutraPonta(*g_.Barras.Barra(s), no);
            primeira = s;
        }
        Linha l;
        l.nos.push_back(no);
        l.s.push_back(0.0);
        for (int b = primeira; b >= 0;) {
            const CLinha* barra = g_.Barras.Barra(b);
            linhaDaBarra_[z(b)] = numero;
            const bool invertida = barra->NoInicial != no;
            const CPonto* proximo = OutraPonta(*barra, no);
            posicaoNaLinha_[z(b)] = static_cast<int>(l.barras.size());
            l.barras.push_back(b);
            l.invertidas.push_back(invertida);
            l.nos.push_back(proximo);
            l.s.push_back(l.s.back() + std::hypot(static_cast<double>(proximo->X) - no->X,
                                                  static_cast<double>(proximo->Y) - no->Y));
            const int s = seguinte[2 * z(b) + (barra->NoInicial == proximo ? 0 : 1)];
            no = proximo;
            b = s >= 0 && s != primeira && (linhaDaBarra_[z(s)] < 0 || linhaDaBarra_[z(s)] == numero) &&
                        std::find(l.barras.begin(), l.barras.end(), s) == l.barras.end()
                    ? s
                    : -1;
        }
        linhas_.push_back(std::move(l));
    }
    // Each node's lines.
    inicioNo_.assign(z(nn) + 1, 0);
    for (const Linha& l : linhas_)
        for (const CPonto* n : l.nos)
            ++inicioNo_[z(n->Numero) + 1];
    std::partial_sum(inicioNo_.begin(), inicioNo_.end(), inicioNo_.begin());
    linhasNo_.assign(z(inicioNo_.back()), -1);
    std::vector<int> pos(inicioNo_.begin(), inicioNo_.end() - 1);
    for (std::size_t k = 0; k < linhas_.size(); ++k)
        for (const CPonto* n : linhas_[k].nos)
            linhasNo_[z(pos[z(n->Numero)]++)] = static_cast<int>(k);
    // Each line's track.
    for (Linha& l : linhas_) {
        const CPonto* a = l.nos.front();
        const CPonto* b = l.nos.back();
        const double dx = static_cast<double>(b->X) - a->X, dy = static_cast<double>(b->Y) - a->Y;
        const double h = std::hypot(dx, dy);
        l.origem[0] = a->X, l.origem[1] = a->Y;
        l.direcao[0] = h > 0 ? dx / h : 1.0, l.direcao[1] = h > 0 ? dy / h : 0.0;
    }
}

void CApoiosFlecha::Membros() {
    const int nb = g_.Barras.Count();
    const int nn = static_cast<int>(t_.BarrasPorNo.size());
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    const auto linhasDoNo = [&](int n) {
        return std::span<const int>(linhasNo_.data() + inicioNo_[z(n)], linhasNo_.data() + inicioNo_[z(n) + 1]);
    };
    const auto naLinha = [&](int n) { return inicioNo_[z(n) + 1] > inicioNo_[z(n)]; };
    // The web between two lines: bars not level from a node of one to a node of the other,
    // directly or through a node of no line and no support (where a K's diagonals meet, the
    // middle of a subdivided panel).
    struct Ligacao {
        int a, b;   // lines, a < b
        int na, nb; // their nodes
        int barras[2];
        bool diagonal;
    };
    std::vector<Ligacao> ligacoes;
    // The web rises between the chords nearly as much as it strays square to them in plan or more
    // (40 degrees or steeper): a truss's web stands in its chords' plane, a double-layer grid's
    // rises between its layers (45 degrees where its depth is half a bay's diagonal); a bracing in
    // a pitched roof's plane, which joins purlins, strays far more than it rises.
    const auto ligar = [&](int u, int v, int b1, int b2) {
        const CPonto* pu = g_.Nos.No(u);
        const CPonto* pv = g_.Nos.No(v);
        const double dx = static_cast<double>(pv->X) - pu->X, dy = static_cast<double>(pv->Y) - pu->Y,
                     sobe = std::fabs(static_cast<double>(pv->Z) - pu->Z);
        const bool diagonal = std::hypot(dx, dy) > tolerancia_;
        const auto atravessa = [&](int linha) {
            const Linha& l = linhas_[z(linha)];
            return std::fabs(dx * l.direcao[1] - dy * l.direcao[0]);
        };
        // Chords run alike in plan (a grid's layers within 45 degrees): a purlin across a truss
        // is no chord of it.
        const auto juntas = [&](int a, int b) {
            const Linha &p = linhas_[z(a)], &q = linhas_[z(b)];
            return std::fabs(p.direcao[0] * q.direcao[0] + p.direcao[1] * q.direcao[1]) >= std::sqrt(0.5) - 1e-3;
        };
        // A diagonal that runs square across two lines in plan passes no shear along them: it is
        // the web of a truss across them (a Howe's end diagonal under two purlins), not theirs.
        const auto ao = [&](int linha) {
            const Linha& l = linhas_[z(linha)];
            return std::fabs(dx * l.direcao[0] + dy * l.direcao[1]);
        };
        for (int a : linhasDoNo(u))
            for (int b : linhasDoNo(v))
                if (a != b && juntas(a, b) && std::max(atravessa(a), atravessa(b)) <= 1.2 * sobe &&
                    (!diagonal || std::max(ao(a), ao(b)) > tolerancia_))
                    ligacoes.push_back(a < b ? Ligacao{a, b, u, v, {b1, b2}, diagonal}
                                             : Ligacao{b, a, v, u, {b1, b2}, diagonal});
    };
    for (int i = 0; i < nb; ++i) {
        const CLinha* b = g_.Barras.Barra(i);
        if (!EmPe(b)) continue;
        const int u = b->NoInicial->Numero, v = b->NoFinal->Numero;
        if (u < 0 || v < 0 || u >= nn || v >= nn) continue;
        if (naLinha(u) && naLinha(v)) ligar(u, v, i, -1);
    }
    std::vector<std::pair<int, int>> vizinhos; // node, bar
    for (int m = 0; m < nn; ++m) {
        if (naLinha(m) || Apoio(m)) continue;
        vizinhos.clear();
        const CPonto* pm = g_.Nos.No(m);
        for (const CLinha* b : t_.BarrasPorNo[z(m)]) {
            if (!EmPe(b)) continue;
            const int o = OutraPonta(*b, pm)->Numero;
            if (o >= 0 && o < nn && naLinha(o)) vizinhos.emplace_back(o, b->Numero);
        }
        for (std::size_t x = 0; x < vizinhos.size(); ++x)
            for (std::size_t y = x + 1; y < vizinhos.size(); ++y)
                if (vizinhos[x].first != vizinhos[y].first)
                    ligar(vizinhos[x].first, vizinhos[y].first, vizinhos[x].second, vizinhos[y].second);
    }
    // Two lines are chords of one truss (or grid) when their web joins them at two nodes of one of
    // them or more, a diagonal among it, and one of them spans more than one bar: a bracing
    // between two trusses, a column between two floors or a braced bay's beams join nothing. A
    // bar alone whose ends both lie on other level lines that run within 45 degrees of it ties
    // them (a box's level bracing, from one chord to another): it is no chord.
    std::sort(ligacoes.begin(), ligacoes.end(),
              [](const Ligacao& x, const Ligacao& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
    const auto amarra = [&](int linha) {
        const Linha& l = linhas_[z(linha)];
        const auto junto = [&](const CPonto* no) {
            return std::any_of(linhasDoNo(no->Numero).begin(), linhasDoNo(no->Numero).end(), [&](int o) {
                const Linha& q = linhas_[z(o)];
                return o != linha &&
                       std::fabs(l.direcao[0] * q.direcao[0] + l.direcao[1] * q.direcao[1]) >= std::sqrt(0.5) - 1e-3;
            });
        };
        return l.barras.size() == 1 && junto(l.nos.front()) && junto(l.nos.back());
    };
    std::vector<int> pai(linhas_.size());
    std::iota(pai.begin(), pai.end(), 0);
    std::vector<char> comAlma(linhas_.size(), 0); // by a group's first line: it has a web
    const auto unir = [&](int a, int b) {
        const int ra = Representante(pai, a), rb = Representante(pai, b);
        if (ra == rb) return;
        pai[z(ra)] = rb;
        comAlma[z(rb)] = comAlma[z(rb)] || comAlma[z(ra)];
    };
    alma_.assign(z(nb), 0);
    // Which truss each web bar is the web of (a line of it), -2 where two share it (the vertical a
    // secondary truss ends on): what rests where is weighed by each truss's own bars.
    std::vector<int> almaDe(z(nb), -1);
    const auto marcarAlma = [&](int barra, int linha) {
        alma_[z(barra)] = 1;
        int& x = almaDe[z(barra)];
        x = x == -1 || (x >= 0 && Representante(pai, x) == Representante(pai, linha)) ? linha : -2;
    };
    std::vector<int> nosA, nosB;
    for (std::size_t i = 0; i < ligacoes.size();) {
        std::size_t fim = i;
        bool diagonal = false;
        nosA.clear(), nosB.clear();
        for (; fim < ligacoes.size() && ligacoes[fim].a == ligacoes[i].a && ligacoes[fim].b == ligacoes[i].b; ++fim) {
            nosA.push_back(ligacoes[fim].na), nosB.push_back(ligacoes[fim].nb);
            diagonal = diagonal || ligacoes[fim].diagonal;
        }
        for (auto* l : {&nosA, &nosB}) {
            std::sort(l->begin(), l->end());
            l->erase(std::unique(l->begin(), l->end()), l->end());
        }
        const int a = ligacoes[i].a, b = ligacoes[i].b;
        // A line held by a support at every node the web reaches, under every node of the other
        // that the web reaches by a post, is the ground the web stands on: the posts carry the
        // other line straight down and the braces carry nothing of it (a braced end plane's strut
        // on the trusses' supports, under a purlin on the end verticals).
        const auto chao = [&](const std::vector<int>& nos, const std::vector<int>& outros, bool primeira) {
            return std::all_of(nos.begin(), nos.end(), [&](int n) { return Apoio(n); }) &&
                   std::all_of(outros.begin(), outros.end(), [&](int n) {
                       return std::any_of(ligacoes.begin() + static_cast<std::ptrdiff_t>(i),
                                          ligacoes.begin() + static_cast<std::ptrdiff_t>(fim), [&](const Ligacao& x) {
                                              return !x.diagonal && (primeira ? x.nb : x.na) == n;
                                          });
                   });
        };
        if (diagonal && std::max(nosA.size(), nosB.size()) >= 2 && !chao(nosA, nosB, true) && !chao(nosB, nosA, false) &&
            std::max(linhas_[z(a)].barras.size(), linhas_[z(b)].barras.size()) >= 2 && !amarra(a) && !amarra(b)) {
            unir(a, b);
            comAlma[z(Representante(pai, a))] = 1;
            for (std::size_t k = i; k < fim; ++k)
                for (int x : ligacoes[k].barras)
                    if (x >= 0) marcarAlma(x, a);
        }
        i = fim;
    }
    // Level lines that meet end to end in one vertical plane are one chord kinked there (a
    // scissor truss's bottom chord).
    const auto ponta = [&](int linha, int n) {
        const Linha& l = linhas_[z(linha)];
        return l.nos.front()->Numero == n || l.nos.back()->Numero == n;
    };
    for (int n = 0; n < nn; ++n) {
        const auto ls = linhasDoNo(n);
        for (std::size_t x = 0; x < ls.size(); ++x)
            for (std::size_t y = x + 1; y < ls.size(); ++y) {
                const Linha &p = linhas_[z(ls[x])], &q = linhas_[z(ls[y])];
                if (ponta(ls[x], n) && ponta(ls[y], n) &&
                    std::fabs(p.direcao[0] * q.direcao[1] - p.direcao[1] * q.direcao[0]) <= 0.0175)
                    unir(ls[x], ls[y]);
            }
    }
    // The nodes a truss's web carries in its chords' plane, which no level line runs through and
    // that lead only back to the truss, to a truss whose chord crosses through its own (the apex
    // two pitched trusses share where they cross) or to one another (a pitched truss's sloped
    // chords), and its sloped chords: a group of lines with two of them or more is a truss with
    // its web. A post or a hanger, a column (down to a support) or a knee brace's column is no web.
    // A node of no support whose lines, if any, all run more than 45 degrees off the line's in
    // plan and are no chord of a truss their web joins: it may stand in that line's truss.
    const std::vector<char> cordas = comAlma;
    const auto atravessado = [&](int n, int linha) {
        const Linha& l = linhas_[z(linha)];
        const auto linhas = linhasDoNo(n);
        return !Apoio(n) && std::none_of(linhas.begin(), linhas.end(), [&](int o) {
                   const Linha& q = linhas_[z(o)];
                   return cordas[z(Representante(pai, o))] ||
                          std::fabs(l.direcao[0] * q.direcao[0] + l.direcao[1] * q.direcao[1]) >= std::sqrt(0.5) - 1e-3;
               });
    };
    std::vector<std::vector<int>> nosDoGrupo(linhas_.size()), banzosDoGrupo(linhas_.size());
    // Each group's lines, in order, from inicioGrupo[its first line].
    std::vector<int> inicioGrupo(linhas_.size() + 1, 0), linhasDosGrupos(linhas_.size());
    for (std::size_t k = 0; k < linhas_.size(); ++k)
        ++inicioGrupo[z(Representante(pai, static_cast<int>(k))) + 1];
    std::partial_sum(inicioGrupo.begin(), inicioGrupo.end(), inicioGrupo.begin());
    {
        std::vector<int> livre(inicioGrupo.begin(), inicioGrupo.end() - 1);
        for (std::size_t k = 0; k < linhas_.size(); ++k)
            linhasDosGrupos[z(livre[z(Representante(pai, static_cast<int>(k)))]++)] = static_cast<int>(k);
    }
    const auto linhasDoGrupo = [&](std::size_t r) {
        return std::span<const int>(linhasDosGrupos.data() + inicioGrupo[r], linhasDosGrupos.data() + inicioGrupo[r + 1]);
    };
    std::vector<std::pair<const CPonto*, int>> fila; // node, the line whose plane it stands in
    std::vector<int> cruza(linhas_.size(), -1);       // by line: the group whose chord it crosses through
    for (std::size_t r = 0; r < linhas_.size(); ++r) {
        if (linhasDoGrupo(r).empty()) continue;
        const int raiz = static_cast<int>(r);
        for (int k : linhasDoGrupo(r))
            for (const CPonto* no : linhas_[z(k)].nos)
                if (!ponta(k, no->Numero))
                    for (int o : linhasDoNo(no->Numero))
                        if (Representante(pai, o) != raiz && !ponta(o, no->Numero)) cruza[z(o)] = raiz;
        const auto doGrupo = [&](int n) {
            for (int o = inicioNo_[z(n)]; o < inicioNo_[z(n) + 1]; ++o)
                if (Representante(pai, linhasNo_[z(o)]) == raiz || cruza[z(linhasNo_[z(o)])] == raiz) return true;
            return false;
        };
        // A node in the plane of the line it is reached from (it strays from it in plan less than
        // it rises), each of whose bars leads to the group or to another such node. Lines that
        // run across that plane (the purlins a sloped chord carries) leave its nodes to the web.
        const auto daAlma = [&](const CPonto* pm, int linha) {
            const int m = pm->Numero;
            const auto& barras = t_.BarrasPorNo[z(m)];
            if (m < 0 || m >= nn || !atravessado(m, linha) || barras.size() < 2) return false;
            const Linha& l = linhas_[z(linha)];
            double fora = 0.0;
            const double s = l.Lugar(*pm, &fora);
            return fora <= std::max(tolerancia_, std::fabs(static_cast<double>(pm->Z) - l.nos.front()->Z)) &&
                   s >= -tolerancia_ && s <= l.Comprimento() + tolerancia_ &&
                   std::all_of(barras.begin(), barras.end(), [&](const CLinha* x) {
                       if (!Valida(x) || linhaDaBarra_[z(x->Numero)] >= 0) return true;
                       const int o = OutraPonta(*x, pm)->Numero;
                       return o >= 0 && o < nn && (atravessado(o, linha) || doGrupo(o));
                   });
        };
        std::vector<int>& nos = nosDoGrupo[r];
        fila.clear();
        for (int k : linhasDoGrupo(r))
            for (const CPonto* no : linhas_[z(k)].nos)
                fila.emplace_back(no, k);
        while (!fila.empty()) {
            const auto [no, linha] = fila.back();
            fila.pop_back();
            for (const CLinha* b : t_.BarrasPorNo[z(no->Numero)]) {
                if (!EmPe(b)) continue;
                const CPonto* pm = OutraPonta(*b, no);
                if (std::find(nos.begin(), nos.end(), pm->Numero) != nos.end() || !daAlma(pm, linha)) continue;
                nos.push_back(pm->Numero);
                fila.emplace_back(pm, linha);
            }
        }
        std::sort(nos.begin(), nos.end());
        // Where the nodes lie on lines across (the purlins on a sloped chord) the web must stray
        // along the chord somewhere, by a diagonal or a sloped chord: verticals alone from a
        // purlin down to the chords it crosses are no web of it.
        const auto inclinada = [&](int m) {
            const CPonto* pm = g_.Nos.No(m);
            const auto& barras = t_.BarrasPorNo[z(m)];
            return std::any_of(barras.begin(), barras.end(), [&](const CLinha* b) {
                if (!EmPe(b)) return false;
                const CPonto* o = OutraPonta(*b, pm);
                return (std::binary_search(nos.begin(), nos.end(), o->Numero) || doGrupo(o->Numero)) &&
                       std::hypot(static_cast<double>(o->X) - pm->X, static_cast<double>(o->Y) - pm->Y) > tolerancia_;
            });
        };
        if (nos.size() < 2 || (std::any_of(nos.begin(), nos.end(), naLinha) && std::none_of(nos.begin(), nos.end(), inclinada))) {
            nos.clear();
            continue;
        }
        comAlma[r] = 1;
        // Its web: the bars from its chords to those nodes; its sloped chords: the bars between
        // them, or from one to a chord's end.
        const auto carregado = [&](int n) { return std::binary_search(nos.begin(), nos.end(), n); };
        const auto pontaDoGrupo = [&](int n) {
            for (int o = inicioNo_[z(n)]; o < inicioNo_[z(n) + 1]; ++o)
                if (Representante(pai, linhasNo_[z(o)]) == raiz && ponta(linhasNo_[z(o)], n)) return true;
            return false;
        };
        for (int m : nos)
            for (const CLinha* b : t_.BarrasPorNo[z(m)]) {
                if (!Valida(b) || linhaDaBarra_[z(b->Numero)] >= 0) continue;
                const int o = OutraPonta(*b, g_.Nos.No(m))->Numero;
                if (!carregado(o)) marcarAlma(b->Numero, raiz);
                if ((carregado(o) && m < o) || (!carregado(o) && pontaDoGrupo(o))) banzosDoGrupo[r].push_back(b->Numero);
            }
    }
    // Trusses whose chords cross through each other (a double-layer grid's two ways, trusses
    // crossing at their nodes) are one: where a chord only ends on another, it rests on it. So
    // does one that crosses another that carries it, as a frame line rests (R6): where that one is
    // stiffer there, carries a share of it where they cross, and takes more from what rests on it
    // than load of its own (secondaries on both sides of a primary, or one continuous over it).
    const auto doGrupo = [&](int barra, int grupo) {
        const int l = linhaDaBarra_[z(barra)];
        const int a = l >= 0 ? l : almaDe[z(barra)];
        return a >= 0 && Representante(pai, a) == grupo;
    };
    // The vertical force a group's own bars take from node n (up positive).
    const auto naGrupo = [&](int grupo, int n) {
        double f = 0.0;
        for (const CLinha* b : t_.BarrasPorNo[z(n)])
            if (Valida(b) && doGrupo(b->Numero, grupo)) f += Vertical(b->Numero)[b->NoInicial->Numero == n ? 0 : 1];
        return f;
    };
    // Each group's nodes, listed in one pass over the lines (a group merged anew takes both lists).
    std::vector<std::vector<int>> nosDosGrupos(linhas_.size());
    for (std::size_t k = 0; k < linhas_.size(); ++k)
        if (const int g = Representante(pai, static_cast<int>(k)); comAlma[z(g)])
            for (const CPonto* no : linhas_[k].nos)
                nosDosGrupos[z(g)].push_back(no->Numero);
    for (std::size_t g = 0; g < linhas_.size(); ++g) {
        std::vector<int>& nos = nosDosGrupos[g];
        if (nos.empty()) continue;
        nos.insert(nos.end(), nosDoGrupo[g].begin(), nosDoGrupo[g].end());
        std::sort(nos.begin(), nos.end());
        nos.erase(std::unique(nos.begin(), nos.end()), nos.end());
    }
    const auto nosGuardados = [&](int grupo) -> const std::vector<int>& { return nosDosGrupos[z(grupo)]; };
    // Each group's depth, worked out once (a group merged anew is measured again).
    std::vector<double> profundidade(linhas_.size(), -1.0);
    const auto medirProfundidade = [&](int grupo) {
        double& h = profundidade[z(grupo)];
        if (h >= 0) return h;
        double baixo = std::numeric_limits<double>::infinity(), alto = -baixo;
        for (int m : nosGuardados(grupo)) {
            baixo = std::min(baixo, static_cast<double>(g_.Nos.No(m)->Z));
            alto = std::max(alto, static_cast<double>(g_.Nos.No(m)->Z));
        }
        return h = alto - baixo;
    };
    const auto rigidezNo = [&](int linha, int n) {
        const Linha& l = linhas_[z(linha)];
        const CPonto* p = g_.Nos.No(n);
        int barra = -1;
        for (const CLinha* b : t_.BarrasPorNo[z(n)])
            if (linhaDaBarra_[z(b->Numero)] == linha) barra = b->Numero;
        const double c = l.Comprimento(), h = medirProfundidade(Representante(pai, linha));
        if (barra < 0 || !(c > 0) || !p) return 0.0;
        return 48 * (ei_[z(barra)] + ea_[z(barra)] * h * h / 2) / (c * c * c);
    };
    std::map<int, double> cargaDosGrupos;   // what each group carries, worked out once
    std::map<int, bool> portaDosGrupos;     // whether each is no more than a support
    const auto descansa = [&](int linhaB, int linhaA, int n) { // B on A at n
        if (esforcos_.empty()) return false;
        const int a = Representante(pai, linhaA), b = Representante(pai, linhaB);
        if (!(rigidezNo(linhaB, n) < 0.99 * rigidezNo(linhaA, n))) return false;
        const std::vector<int>&nosDeA = nosGuardados(a), &nosDeB = nosGuardados(b);
        // B's share there, at every node the two share at that place in plan (the node and those a
        // vertical joins it to), against all B carries.
        const CPonto* p = g_.Nos.No(n);
        double aqui = naGrupo(b, n);
        for (const CLinha* x : t_.BarrasPorNo[z(n)]) {
            const CPonto* q = Valida(x) ? OutraPonta(*x, p) : nullptr;
            if (q && std::hypot(static_cast<double>(q->X) - p->X, static_cast<double>(q->Y) - p->Y) <= tolerancia_ &&
                std::binary_search(nosDeA.begin(), nosDeA.end(), q->Numero) &&
                std::binary_search(nosDeB.begin(), nosDeB.end(), q->Numero))
                aqui += naGrupo(b, q->Numero);
        }
        auto [carga, ja] = cargaDosGrupos.try_emplace(b, 0.0);
        if (ja)
            for (int m : nosDeB)
                carga->second += std::max(0.0, naGrupo(b, m));
        if (!(carga->second > 0) || aqui < 0.05 * carga->second) return false;
        // A no more than a support for what rests on it (its bars' ends at its nodes sum the load
        // its bars carry of their own: both ends of each are its nodes).
        auto [porta, novo] = portaDosGrupos.try_emplace(a, false);
        if (novo) {
            double propria = 0.0, recebida = 0.0;
            for (int m : nosDeA)
                for (const CLinha* x : t_.BarrasPorNo[z(m)]) {
                    if (!Valida(x)) continue;
                    const double v = Vertical(x->Numero)[x->NoInicial->Numero == m ? 0 : 1];
                    if (doGrupo(x->Numero, a))
                        propria += v;
                    else
                        recebida += std::max(0.0, v);
                }
            porta->second = recebida > std::fabs(propria);
        }
        return porta->second;
    };
    for (int n = 0; n < nn; ++n) {
        const auto ls = linhasDoNo(n);
        for (std::size_t x = 0; x < ls.size(); ++x)
            for (std::size_t y = x + 1; y < ls.size(); ++y) {
                const int a = Representante(pai, ls[x]), b = Representante(pai, ls[y]);
                if (a == b || !comAlma[z(a)] || !comAlma[z(b)] || ponta(ls[x], n) || ponta(ls[y], n)) continue;
                if (descansa(ls[x], ls[y], n) || descansa(ls[y], ls[x], n)) continue;
                for (auto* lista : {&nosDoGrupo, &banzosDoGrupo}) {
                    std::vector<int>& l = (*lista)[z(b)];
                    l.insert(l.end(), (*lista)[z(a)].begin(), (*lista)[z(a)].end());
                    std::sort(l.begin(), l.end());
                    l.erase(std::unique(l.begin(), l.end()), l.end());
                }
                unir(a, b);
                profundidade[z(a)] = profundidade[z(b)] = -1.0;
                {
                    std::vector<int>& l = nosDosGrupos[z(Representante(pai, a))];
                    const std::vector<int> outra = std::move(nosDosGrupos[z(Representante(pai, a)) == z(a) ? z(b) : z(a)]);
                    l.insert(l.end(), outra.begin(), outra.end());
                    std::sort(l.begin(), l.end());
                    l.erase(std::unique(l.begin(), l.end()), l.end());
                }
                for (int g : {a, b})
                    cargaDosGrupos.erase(g), portaDosGrupos.erase(g);
            }
    }
    membro_.assign(linhas_.size(), -1);
    std::vector<int> numero(linhas_.size(), -1);
    for (std::size_t k = 0; k < linhas_.size(); ++k) {
        const int r = Representante(pai, static_cast<int>(k));
        if (!comAlma[z(r)]) continue;
        if (numero[z(r)] < 0) {
            numero[z(r)] = trelicas_++;
            nosDaAlma_.push_back(std::move(nosDoGrupo[z(r)]));
            banzosDaAlma_.push_back(std::move(banzosDoGrupo[z(r)]));
        }
        membro_[k] = numero[z(r)];
    }
    // Each truss's depth: the height of its chords, the sloped ones too (the nodes its web
    // carries: a pitched truss is as deep as its apex).
    std::vector<double> baixo(z(trelicas_), std::numeric_limits<double>::infinity()),
        alto(z(trelicas_), -std::numeric_limits<double>::infinity());
    const auto medir = [&](int m, const CPonto* n) {
        baixo[z(m)] = std::min(baixo[z(m)], static_cast<double>(n->Z));
        alto[z(m)] = std::max(alto[z(m)], static_cast<double>(n->Z));
    };
    for (std::size_t k = 0; k < linhas_.size(); ++k)
        if (const int m = membro_[k]; m >= 0)
            for (const CPonto* n : linhas_[k].nos)
                medir(m, n);
    for (int m = 0; m < trelicas_; ++m)
        for (int n : nosDaAlma_[z(m)])
            medir(m, g_.Nos.No(n));
    altura_.resize(z(trelicas_));
    for (int m = 0; m < trelicas_; ++m)
        altura_[z(m)] = alto[z(m)] - baixo[z(m)];
    // Each truss's longest chord, and the nodes its web carries by truss.
    cordaDoMembro_.assign(z(trelicas_), -1);
    for (std::size_t k = 0; k < linhas_.size(); ++k)
        if (const int m = membro_[k]; m >= 0 && (cordaDoMembro_[z(m)] < 0 || linhas_[k].Comprimento() >
                                                                              linhas_[z(cordaDoMembro_[z(m)])].Comprimento()))
            cordaDoMembro_[z(m)] = static_cast<int>(k);
    almaDoNo_.assign(z(nn), -1);
    for (int m = 0; m < trelicas_; ++m)
        for (int n : nosDaAlma_[z(m)])
            if (almaDoNo_[z(n)] < 0) almaDoNo_[z(n)] = m;
    // Each truss's nodes that a support holds or that a bar from outside it meets: a column,
    // a post, a hanger, another member.
    firmesMembro_.assign(z(trelicas_), {});
    std::vector<int> visto(z(nn), -1);
    for (std::size_t k = 0; k < linhas_.size(); ++k) {
        const int m = membro_[k];
        if (m < 0) continue;
        for (const CPonto* no : linhas_[k].nos) {
            const int n = no->Numero;
            if (visto[z(n)] == m) continue;
            visto[z(n)] = m;
            const auto& barras = t_.BarrasPorNo[z(n)];
            const bool fora = std::any_of(barras.begin(), barras.end(), [&](const CLinha* b) {
                if (!Valida(b) || alma_[z(b->Numero)] || Pendente(*b, no)) return false;
                const int o = linhaDaBarra_[z(b->Numero)];
                return o < 0 || membro_[z(o)] != m;
            });
            if (Apoio(n) || fora) firmesMembro_[z(m)].push_back(n);
        }
    }
    for (auto& f : firmesMembro_)
        std::sort(f.begin(), f.end());
    // A grid: a member whose chords run two ways in plan. What carries it to the ground: its
    // supports and the columns under it (standing steeper than 45 degrees: a sloped chord going
    // down to a scissor truss's support is its own).
    // (A line of it crosses two of its others running another way or more, through nodes of both,
    // neither ending there: an X brace's two halves cross once.)
    grade_.assign(z(trelicas_), 0);
    std::vector<int> cruzamentos(linhas_.size(), 0);
    for (int n = 0; n < nn; ++n) {
        const auto ls = linhasDoNo(n);
        for (std::size_t x = 0; x < ls.size(); ++x)
            for (std::size_t y = x + 1; y < ls.size(); ++y) {
                const int m = membro_[z(ls[x])];
                const Linha &p = linhas_[z(ls[x])], &q = linhas_[z(ls[y])];
                if (m < 0 || membro_[z(ls[y])] != m || ponta(ls[x], n) || ponta(ls[y], n) ||
                    std::fabs(p.direcao[0] * q.direcao[1] - p.direcao[1] * q.direcao[0]) <= 0.17)
                    continue;
                if (++cruzamentos[z(ls[x])] >= 2 || ++cruzamentos[z(ls[y])] >= 2) grade_[z(m)] = 1;
            }
    }
    apoiosMembro_.assign(z(trelicas_), {});
    for (int m = 0; m < trelicas_; ++m)
        for (int n : firmesMembro_[z(m)]) {
            const CPonto* p = g_.Nos.No(n);
            const auto& barras = t_.BarrasPorNo[z(n)];
            if (Apoio(n) || std::any_of(barras.begin(), barras.end(), [&](const CLinha* b) {
                    const CPonto* o = OutraPonta(*b, p);
                    return EmPe(b) && !alma_[z(b->Numero)] && !Pendente(*b, p) && o->Z < p->Z - tolerancia_ &&
                           std::hypot(static_cast<double>(o->X) - p->X, static_cast<double>(o->Y) - p->Y) <
                               static_cast<double>(p->Z) - o->Z;
                }))
                apoiosMembro_[z(m)].push_back(n);
        }
}

void CApoiosFlecha::Firmes() {
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    // Each line's holds for R6: its supports, and where a bar not level meets it that is not the
    // web of a truss (a column, a brace); and its bending releases at inner nodes.
    for (Linha& l : linhas_) {
        l.rotulas.assign(l.nos.size(), 0);
        for (std::size_t k = 0; k < l.nos.size(); ++k) {
            const int n = l.nos[k]->Numero;
            const bool interna = k > 0 && k + 1 < l.nos.size();
            l.rotulas[k] = (k > 0 ? l.rotulas[k - 1] : 0) + (interna && Rotulada(l, k));
            const auto& barras = t_.BarrasPorNo[z(n)];
            const bool coluna = std::any_of(barras.begin(), barras.end(), [&](const CLinha* o) {
                return EmPe(o) && !alma_[z(o->Numero)] &&
                       !Pendente(*o, l.nos[k]);
            });
            if (!Apoio(n) && !coluna && !(!interna && PousaEm(static_cast<int>(&l - linhas_.data()), n))) continue;
            l.firmes.push_back(static_cast<int>(k));
            l.momento.push_back(PodeMomento(l, k));
        }
    }
}

bool CApoiosFlecha::PousaEm(int linha, int no) const {
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    if (membro_[z(linha)] >= 0) return false;
    // A level line of no truss's web through the node, no more than a support for what rests on
    // it, that takes the end's load: the girder a joist frames into, the girders a girder rests
    // on. Ends that meet only ends of lines like it (a canopy's edge beam on its cantilevers'
    // tips, which carry loads of their own) rest on nothing.
    const std::span<const int> outras(linhasNo_.data() + inicioNo_[z(no)], linhasNo_.data() + inicioNo_[z(no) + 1]);
    const bool sobre = std::any_of(outras.begin(), outras.end(), [&](int o) {
        if (o == linha) return false;
        const int k = Posicao(o, no);
        const Linha& q = linhas_[z(o)];
        return k > 0 && k + 1 < static_cast<int>(q.nos.size()) && (esforcos_.empty() || Portadora(o));
    });
    if (!sobre) return false;
    const auto [aqui, carga] = ForcaNaLinha(linha, no);
    if (std::isnan(aqui)) return true;
    // The end's bars take from the node a share of their load, or, carrying none of their own
    // there, what they pass on.
    return carga != 0 ? aqui * carga >= 0.05 * carga * carga : std::fabs(aqui) > 0;
}

bool CApoiosFlecha::Pendente(const CLinha& b, const CPonto* no) const {
    const CPonto* outro = OutraPonta(b, no);
    return !Apoio(outro->Numero) && t_.BarrasPorNo[static_cast<std::size_t>(outro->Numero)].size() == 1;
}

bool CApoiosFlecha::Rotulada(const Linha& l, std::size_t k) const {
    const CPonto* no = l.nos[k];
    const auto solta = [&](const CLinha& b) { return b.NoInicial == no ? b.Liberacoes[4] : b.Liberacoes[10]; };
    return (k > 0 && solta(*g_.Barras.Barra(l.barras[k - 1]))) ||
           (k + 1 < l.nos.size() && solta(*g_.Barras.Barra(l.barras[k])));
}

bool CApoiosFlecha::PodeMomento(const Linha& l, std::size_t k) const {
    if (Rotulada(l, k)) return false;
    if (k > 0 && k + 1 < l.nos.size()) return true;
    // An end: clamped by a support that holds its rotation about the line's level normal, or
    // built into a column.
    const CPonto* no = l.nos[k];
    const double nx = -l.direcao[1], ny = l.direcao[0];
    if (Apoio(no->Numero) && (std::fabs(nx) < 1e-3 || no->Restricoes[3]) && (std::fabs(ny) < 1e-3 || no->Restricoes[4]))
        return true;
    const int propria = l.barras[k > 0 ? k - 1 : 0];
    const auto& barras = t_.BarrasPorNo[static_cast<std::size_t>(no->Numero)];
    return std::any_of(barras.begin(), barras.end(), [&](const CLinha* o) {
        const bool inicio = Valida(o) && o->NoInicial == no;
        return EmPe(o) && o->Numero != propria && !alma_[static_cast<std::size_t>(o->Numero)] &&
               !Pendente(*o, no) && !(o->Liberacoes[inicio ? 4 : 10] || o->Liberacoes[inicio ? 5 : 11]);
    });
}

double CApoiosFlecha::VerticalNo(const CPonto* no) const {
    for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(no->Numero)]) {
        const int i = b->Numero;
        if (i < 0 || i >= static_cast<int>(verticais_.size()) || verticais_[static_cast<std::size_t>(i)].empty()) continue;
        const auto& v = verticais_[static_cast<std::size_t>(i)];
        return b->NoInicial == no ? v.front() : v.back();
    }
    return no->Deslocamentos[2];
}

double CApoiosFlecha::Rigidez(int linha, int no) const {
    const Linha& l = linhas_[static_cast<std::size_t>(linha)];
    const int k = Posicao(linha, no);
    const int ultimo = static_cast<int>(l.nos.size()) - 1;
    if (k < 0) return 0.0;
    double ei = std::numeric_limits<double>::infinity();
    for (int j : {k - 1, k})
        if (j >= 0 && j < ultimo) {
            ei = std::min(ei, EITrelica(l.barras[static_cast<std::size_t>(j)], membro_[static_cast<std::size_t>(linha)]));
        }
    if (!(ei > 0) || !std::isfinite(ei)) return 0.0;
    if (membro_[static_cast<std::size_t>(linha)] >= 0) {
        const double c = l.Comprimento();
        return c > 0 ? 48 * ei / (c * c * c) : 0.0;
    }
    // The nearest holds on either side along the line, none across a release.
    const auto solta = [&](int a, int b) { // a release at an inner node strictly between a and b
        return b - 1 > a && l.rotulas[static_cast<std::size_t>(b - 1)] - l.rotulas[static_cast<std::size_t>(a)] > 0;
    };
    const auto pos = static_cast<std::size_t>(std::lower_bound(l.firmes.begin(), l.firmes.end(), k) - l.firmes.begin());
    int antes = -1, depois = -1;
    bool momentoAntes = false, momentoDepois = false;
    if (pos > 0) {
        antes = l.firmes[pos - 1];
        momentoAntes = l.momento[pos - 1] != 0;
    }
    std::size_t p = pos;
    if (p < l.firmes.size() && l.firmes[p] == k) ++p;
    if (p < l.firmes.size()) {
        depois = l.firmes[p];
        momentoDepois = l.momento[p] != 0;
    }
    if (antes >= 0 && solta(antes, k)) antes = -1;
    if (depois >= 0 && solta(k, depois)) depois = -1;
    const auto sk = l.s[static_cast<std::size_t>(k)];
    const double a = antes >= 0 ? sk - l.s[static_cast<std::size_t>(antes)] : 0.0,
                 b = depois >= 0 ? l.s[static_cast<std::size_t>(depois)] - sk : 0.0;
    const bool interna = k > 0 && k < ultimo;
    const bool liberada = interna && l.rotulas[static_cast<std::size_t>(k)] > l.rotulas[static_cast<std::size_t>(k - 1)];
    if (liberada) return 0.0;
    if (interna && antes >= 0 && depois >= 0 && a > 0 && b > 0) return 3 * ei * (a + b) / (a * a * b * b);
    // A cantilever from the hold on one side that can take moment, turning there as the shape
    // shows the root turning under the moment it gives it (a beam built into a column).
    double d = 0.0;
    int raiz = -1;
    if (antes >= 0 && momentoAntes && a > 0) d = a, raiz = antes;
    if (depois >= 0 && momentoDepois && b > 0 && (d == 0.0 || b < d)) d = b, raiz = depois;
    if (!(d > 0)) return 0.0;
    return 1.0 / (d * d * d / (3 * ei) + d * d * GiroDaRaiz(l, raiz, raiz < k) / ei);
}

double CApoiosFlecha::GiroDaRaiz(const Linha& l, int raiz, bool adiante) const {
    // The bar from the root toward the tip, its stations from the root on.
    const auto j = static_cast<std::size_t>(adiante ? raiz : raiz - 1);
    if (raiz < 0 || j >= l.barras.size()) return 0.0;
    const int i = l.barras[j];
    if (i < 0 || i >= static_cast<int>(verticais_.size())) return 0.0;
    const std::vector<float>& v = verticais_[static_cast<std::size_t>(i)];
    const std::size_t n = v.size();
    if (n < 4) return 0.0;
    const double h = std::fabs(l.s[j + 1] - l.s[j]) / static_cast<double>(n - 1);
    const bool doInicio = adiante != (l.invertidas[j] != 0);
    const auto w = [&](std::size_t k) { return static_cast<double>(v[doInicio ? k : n - 1 - k]); };
    // The slope and the curvature at the root, one-sided to second order: the root's turn over
    // the moment there (E·I times the curvature) is how freely what it is built into turns.
    const double giro = (-3 * w(0) + 4 * w(1) - w(2)) / (2 * h),
                 curvatura = (2 * w(0) - 5 * w(1) + 4 * w(2) - w(3)) / (h * h);
    const double r = std::fabs(giro) / std::fabs(curvatura);
    // Where the line hardly bends there, nothing is known: the root clamped (the stiffer line).
    return h > 0 && std::isfinite(r) && std::fabs(curvatura) * h * h > 1e-6 * (std::fabs(w(0)) + std::fabs(w(3))) ? r : 0.0;
}

double CApoiosFlecha::RigidezEntreVizinhos(int linha, int no) const {
    const Linha& l = linhas_[static_cast<std::size_t>(linha)];
    const int k = Posicao(linha, no), ultimo = static_cast<int>(l.nos.size()) - 1;
    if (k < 0) return 0.0;
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    // A node where a bar not of the line meets it, or a support.
    const auto segura = [&](int j) {
        const CPonto* p = l.nos[z(j)];
        const auto& barras = t_.BarrasPorNo[z(p->Numero)];
        return Apoio(p->Numero) || std::any_of(barras.begin(), barras.end(), [&](const CLinha* b) {
                   return Valida(b) && linhaDaBarra_[z(b->Numero)] != linha && !Pendente(*b, p);
               });
    };
    int antes = k - 1, depois = k + 1;
    while (antes > 0 && !segura(antes))
        --antes;
    while (depois < ultimo && !segura(depois))
        ++depois;
    double ei = std::numeric_limits<double>::infinity();
    for (int j : {k - 1, k})
        if (j >= 0 && j < ultimo) ei = std::min(ei, ei_[z(l.barras[z(j)])]);
    const auto solta = [&](int a, int b) { return b - 1 > a && l.rotulas[z(b - 1)] > l.rotulas[z(a)]; };
    if (!(ei > 0) || !std::isfinite(ei)) return 0.0;
    if (k > 0 && k < ultimo) {
        if (solta(antes, depois)) return 0.0;
        const double a = l.s[z(k)] - l.s[z(antes)], b = l.s[z(depois)] - l.s[z(k)];
        return a > 0 && b > 0 ? 3 * ei * (a + b) / (a * a * b * b) : 0.0;
    }
    // At its end, a cantilever from the nearest node something meets (the line's other end at
    // the least).
    const int raiz = k == 0 ? depois : antes;
    if (raiz < 0 || raiz > ultimo || raiz == k || solta(std::min(k, raiz), std::max(k, raiz)) || Rotulada(l, z(raiz)))
        return 0.0;
    const double d = std::fabs(l.s[z(raiz)] - l.s[z(k)]);
    return d > 0 ? 3 * ei / (d * d * d) : 0.0;
}

int CApoiosFlecha::Posicao(int linha, int no) const {
    const CPonto* p = g_.Nos.No(no);
    for (const CLinha* b : t_.BarrasPorNo[static_cast<std::size_t>(no)])
        if (linhaDaBarra_[static_cast<std::size_t>(b->Numero)] == linha) {
            const Linha& l = linhas_[static_cast<std::size_t>(linha)];
            const int j = posicaoNaLinha_[static_cast<std::size_t>(b->Numero)];
            return l.nos[static_cast<std::size_t>(j)] == p ? j : j + 1;
        }
    return -1;
}

double CApoiosFlecha::EITrelica(int barra, int membro) const {
    const double ei = ei_[static_cast<std::size_t>(barra)];
    if (membro < 0) return ei;
    const double h = altura_[static_cast<std::size_t>(membro)];
    return ei + ea_[static_cast<std::size_t>(barra)] * h * h / 2;
}

double CApoiosFlecha::RigidezDaAlma(int no) const {
    const int m = almaDoNo_[static_cast<std::size_t>(no)];
    if (m < 0) return 0.0;
    // As its chords: over its longest chord's length, with the chord bar under the node.
    const Linha& l = linhas_[static_cast<std::size_t>(cordaDoMembro_[static_cast<std::size_t>(m)])];
    const double s = l.Lugar(*g_.Nos.No(no)), c = l.Comprimento();
    const auto j = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(std::upper_bound(l.s.begin(), l.s.end(), s) - l.s.begin() - 1, 0,
                                   static_cast<std::ptrdiff_t>(l.barras.size()) - 1));
    const double ei = EITrelica(l.barras[j], m);
    return std::isfinite(ei) && ei > 0 && c > 0 ? 48 * ei / (c * c * c) : 0.0;
}

bool CApoiosFlecha::Arrastada(int linha, int no) const {
    if (membro_[static_cast<std::size_t>(linha)] >= 0 || carregada_[static_cast<std::size_t>(linha)]) return false;
    const std::span<const int> outras(linhasNo_.data() + inicioNo_[static_cast<std::size_t>(no)],
                                      linhasNo_.data() + inicioNo_[static_cast<std::size_t>(no) + 1]);
    // Where no chord runs through the node its truss's web meets the line there (a sloped
    // chord's node under a purlin), as stiff as the truss.
    const double trelica = RigidezDaAlma(no);
    if (outras.size() < 2 && !(trelica > 0)) return false;
    // A line that carries no load of its own is no one's load: it passes load between the
    // members it meets, from those that sag more to those that sag less (a girder under heavier
    // beams, a purlin over rafters of unequal sag, a canopy's edge beam), and rests where its
    // shape shows it held (R5). But where it takes less than 1 % of the joint's stiffness from a
    // line that meets it, that line's movement there is its own: the line is dragged with it as
    // with a settling support (a purlin on trusses of unequal load).
    const double arrastada = RigidezEntreVizinhos(linha, no);
    return arrastada > 0 && (arrastada < trelica / 99 || std::any_of(outras.begin(), outras.end(), [&](int o) {
                                 return o != linha && arrastada < Rigidez(o, no) / 99;
                             }));
}

std::array<double, 2> CApoiosFlecha::Vertical(int i) const {
    // A bar's end force turned from its local axes to global z, the axes as the analysis takes
    // them (no roll; its tolerance for a bar along y, a twentieth of a millimetre): their z
    // components, as MatrizEixosLocais gives them, without its angles (a line of many bars).
    // Its start's and its end's.
    const double tol = tolerancia_ / 20;
    const CLinha& b = *g_.Barras.Barra(i);
    const double dx = static_cast<double>(b.NoFinal->X) - b.NoInicial->X,
                 dy = static_cast<double>(b.NoFinal->Y) - b.NoInicial->Y,
                 dz = static_cast<double>(b.NoFinal->Z) - b.NoInicial->Z;
    const double h = std::sqrt(dx * dx + dz * dz), l = std::sqrt(h * h + dy * dy);
    const bool semPlano = std::fabs(dx) < tol && std::fabs(dz) < tol;
    const double c = semPlano ? 1.0 : dx / h, s = semPlano ? 0.0 : dz / h;
    const bool semElevacao = std::fabs(dy) < tol && h < tol;
    const double cf = semElevacao ? 1.0 : h / l, sf = semElevacao ? 0.0 : dy / l;
    const double m[3] = {cf * s, -sf * s, c};
    std::array<double, 2> v{};
    for (std::size_t p = 0; p < 2; ++p) {
        const float* f = esforcos_.data() + 12 * static_cast<std::size_t>(i) + 6 * p;
        v[p] = m[0] * f[0] + m[1] * f[1] + m[2] * f[2];
    }
    return v;
}

std::pair<double, double> CApoiosFlecha::ForcaNaLinha(int linha, int no) const {
    if (esforcos_.empty()) return {std::numeric_limits<double>::quiet_NaN(), 0.0};
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    const Linha& l = linhas_[z(linha)];
    std::pair<double, double> f{0.0, 0.0};
    const int k = Posicao(linha, no), ultimo = static_cast<int>(l.nos.size()) - 1;
    if (k < 0) return f;
    for (int j : {k - 1, k})
        if (j >= 0 && j < ultimo) {
            const int b = l.barras[z(j)];
            f.first += Vertical(b)[g_.Barras.Barra(b)->NoInicial->Numero == no ? 0 : 1];
        }
    // The load it carries: of its bars between the nearest nodes on either side where something
    // else meets it (its ends at the most), however the stretch is split into bars.
    const auto segura = [&](int j) {
        const CPonto* p = l.nos[z(j)];
        const auto& barras = t_.BarrasPorNo[z(p->Numero)];
        return Apoio(p->Numero) || std::any_of(barras.begin(), barras.end(), [&](const CLinha* b) {
                   return Valida(b) && linhaDaBarra_[z(b->Numero)] != linha && !Pendente(*b, p);
               });
    };
    int antes = k, depois = k;
    while (antes > 0 && (antes == k || !segura(antes)))
        --antes;
    while (depois < ultimo && (depois == k || !segura(depois)))
        ++depois;
    for (int j = antes; j < depois; ++j) {
        const std::array<double, 2> v = Vertical(l.barras[z(j)]);
        f.second += v[0] + v[1];
    }
    return f;
}

bool CApoiosFlecha::Portadora(int linha) const {
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    const int membro = membro_[z(linha)];
    signed char& feito = membro >= 0 ? portadoraMembro_[z(membro)] : portadora_[z(linha)];
    if (feito >= 0) return feito != 0;
    // Its lines: the line, or every chord of its truss.
    const auto dela = [&](int o) { return membro >= 0 ? membro_[z(o)] == membro : o == linha; };
    double propria = 0.0, recebida = 0.0;
    const auto somar = [&](const Linha& l) {
        for (const int b : l.barras) {
            const std::array<double, 2> v = Vertical(b);
            propria += v[0] + v[1];
        }
        for (const CPonto* no : l.nos)
            for (const CLinha* b : t_.BarrasPorNo[z(no->Numero)]) {
                if (!Valida(b) || alma_[z(b->Numero)]) continue;
                const int o = linhaDaBarra_[z(b->Numero)];
                if (o >= 0 && dela(o)) continue;
                // What a bar from outside it takes up from the node it pushes down onto it.
                recebida += std::max(0.0, Vertical(b->Numero)[b->NoInicial == no ? 0 : 1]);
            }
    };
    if (membro >= 0) {
        for (std::size_t o = 0; o < linhas_.size(); ++o)
            if (membro_[o] == membro) somar(linhas_[o]);
    } else {
        somar(linhas_[z(linha)]);
    }
    feito = recebida > std::fabs(propria) ? 1 : 0;
    return feito != 0;
}

bool CApoiosFlecha::Sustentada(int linha, int no) const {
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    if (membro_[z(linha)] >= 0 || !carregada_[z(linha)]) return false;
    const std::span<const int> outras(linhasNo_.data() + inicioNo_[z(no)], linhasNo_.data() + inicioNo_[z(no) + 1]);
    const double trelica = RigidezDaAlma(no);
    if (outras.size() < 2 && !(trelica > 0)) return false;
    const double propria = Rigidez(linha, no);
    // A member stiffer there than the line that is no more than a support for what rests on it.
    // A line that ends there ends on it, whatever load of its own that one carries (a beam
    // clamped into a column bearing on a loaded girder); one that runs through rests there only
    // on what is no more than a support.
    const int k = Posicao(linha, no);
    const bool ponta = k == 0 || k + 1 == static_cast<int>(linhas_[z(linha)].nos.size());
    const bool semEsforcos = esforcos_.empty();
    const auto porta = [&](int o) { return semEsforcos || ponta || Portadora(o); };
    const bool portadora = (propria < 0.99 * trelica && porta(cordaDoMembro_[z(almaDoNo_[z(no)])])) ||
                           std::any_of(outras.begin(), outras.end(), [&](int o) {
                               return o != linha && propria < 0.99 * Rigidez(o, no) && porta(o);
                           });
    if (!portadora) return false;
    // It holds the line where it carries a share of it: where the line's bars there push the node
    // toward their sag by 5 % or more of the load they carry.
    const auto [aqui, carga] = ForcaNaLinha(linha, no);
    if (std::isnan(aqui)) return true;
    return carga == 0 || aqui * carga >= 0.05 * carga * carga;
}

double CApoiosFlecha::RigidezDasBarras(int no) const {
    const CPonto* p = g_.Nos.No(no);
    const auto& barras = t_.BarrasPorNo[static_cast<std::size_t>(no)];
    const auto sustenta = [&](const CLinha* b) {
        return Valida(b) && linhaDaBarra_[static_cast<std::size_t>(b->Numero)] < 0 &&
               !alma_[static_cast<std::size_t>(b->Numero)] && !Pendente(*b, p);
    };
    const double dz = VerticalNo(p);
    if (!(std::fabs(dz) > 0)) return -1.0;
    // The vertical force the bars give the node by their axial forces, each worked from its
    // ends' translations (EA/L times its stretch). Where a bar's far end goes down (or up) with
    // the node by half as far or more, the bars carry it to what sags with it (a truss's web, a
    // hanger from a truss): they show no stiffness of their own.
    double fz = 0.0;
    for (const CLinha* b : barras) {
        if (!sustenta(b)) continue;
        const CPonto* o = OutraPonta(*b, p);
        if (o->Deslocamentos[2] * dz >= 0.5 * dz * dz) return -1.0;
        const double e[3] = {static_cast<double>(o->X) - p->X, static_cast<double>(o->Y) - p->Y,
                             static_cast<double>(o->Z) - p->Z};
        const double l2 = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
        double estica = 0.0;
        for (int c = 0; c < 3; ++c)
            estica += (static_cast<double>(o->Deslocamentos[c]) - p->Deslocamentos[c]) * e[c];
        const double ea = static_cast<double>(b->ModuloElasticidade) * b->Dimensionamento->Area;
        if (std::isfinite(ea) && l2 > 0) fz += ea * estica * e[2] / (l2 * std::sqrt(l2));
    }
    const double k = -fz / dz;
    return std::isfinite(k) && k > 0 ? k : -1.0;
}

void CApoiosFlecha::Candidatos(int linha, std::vector<Candidato>& c) const {
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    const Linha& l = linhas_[z(linha)];
    c.clear();
    const int membro = membro_[z(linha)];
    for (std::size_t k = 0; k < l.nos.size(); ++k) {
        const int n = l.nos[k]->Numero;
        const auto& barras = t_.BarrasPorNo[z(n)];
        const bool outra = std::any_of(barras.begin(), barras.end(), [&](const CLinha* b) {
            return Valida(b) && linhaDaBarra_[z(b->Numero)] != linha && !Pendente(*b, l.nos[k]);
        });
        if (!Apoio(n) && !outra) continue;
        // A chord's inner node that only its truss's web and chords meet is none: the truss is
        // one member with its web. Its ends may start spans of its own.
        const bool alma = membro >= 0 && !std::binary_search(firmesMembro_[z(membro)].begin(), firmesMembro_[z(membro)].end(), n);
        if (alma && k > 0 && k + 1 < l.nos.size()) continue;
        // A truss is a cantilever only past a hold it runs on beyond: the end of a chord is none.
        const bool momento = (membro < 0 || (k > 0 && k + 1 < l.nos.size())) && PodeMomento(l, k);
        // What carries it to the ground always holds it (R5): a support, the bars not level that
        // meet it where it is softer there than they are (a column, a knee brace), a member that
        // is no more than a support for what rests on it, a node where it is released in bending
        // (two members rest there), one that drags an unloaded line (R6). Any other point holds
        // where the shape shows it. The bars not level that meet it, where it is stiffer there
        // than they are, go down with it and hold nothing.
        const bool interna = k > 0 && k + 1 < l.nos.size();
        bool firme = Apoio(n) || (membro < 0 && interna && l.rotulas[k] > l.rotulas[k - 1]) || Arrastada(linha, n) ||
                     Sustentada(linha, n);
        const bool coluna = std::binary_search(l.firmes.begin(), l.firmes.end(), static_cast<int>(k));
        const double sustenta = coluna && !firme ? RigidezDasBarras(n) : -1.0;
        const double propria = sustenta > 0 ? Rigidez(linha, n) : 0.0;
        firme = firme || (membro < 0 && sustenta > 0 && propria < 0.99 * sustenta);
        if (!firme && sustenta > 0 && sustenta < 0.99 * propria) continue;
        c.push_back({l.s[k], VerticalNo(l.nos[k]), firme, momento, alma ? Candidato::Alma : Candidato::Propria, n});
    }
    if (membro < 0) return;
    // What holds the member's other chords that run along this one holds this one too, at its
    // place along it where it stands in the line's vertical plane, or beyond its ends (the
    // nearest on each side).
    const double fim = l.Comprimento();
    struct Alem {
        double s = 0.0, fora = 0.0;
        const CPonto* no = nullptr;
    } antes, depois;
    // Not on the line itself (a node's lines are those whose nodes it is among).
    const auto paralela = [&](int n) {
        const std::span<const int> aqui(linhasNo_.data() + inicioNo_[z(n)], linhasNo_.data() + inicioNo_[z(n) + 1]);
        if (std::find(aqui.begin(), aqui.end(), linha) != aqui.end()) return false;
        return std::any_of(aqui.begin(), aqui.end(), [&](int o) {
            const Linha& q = linhas_[z(o)];
            return membro_[z(o)] == membro && std::fabs(l.direcao[0] * q.direcao[1] - l.direcao[1] * q.direcao[0]) <= 0.0175;
        });
    };
    for (int n : firmesMembro_[z(membro)]) {
        // A hold of a chord that runs along this one (a truss's other chord, a grid's parallel
        // lines): a grid's diagonal lines read between their own ends.
        if (!paralela(n)) continue;
        const CPonto* no = g_.Nos.No(n);
        double fora = 0.0;
        const double s = l.Lugar(*no, &fora);
        if (s <= tolerancia_) {
            if (!antes.no || s > antes.s + tolerancia_ || (s >= antes.s - tolerancia_ && fora < antes.fora)) antes = {s, fora, no};
        } else if (s >= fim - tolerancia_) {
            if (!depois.no || s < depois.s - tolerancia_ || (s <= depois.s + tolerancia_ && fora < depois.fora))
                depois = {s, fora, no};
        } else if (fora <= tolerancia_) {
            c.push_back({s, VerticalNo(no), Apoio(n), true, Candidato::Projetada, n});
        }
    }
    // A grid is held by what carries it at their places in plan along each of its lines: the first
    // and the last of them along it, within its length or beyond its ends.
    if (grade_[z(membro)] && !apoiosMembro_[z(membro)].empty()) {
        // Of those at one place, the nearest to the line (its own end, on a grid's edge), and of
        // those as near, the highest (the larger reading).
        Alem primeiro, ultimo;
        const auto melhor = [&](double fora, const CPonto* no, const Alem& a) {
            return fora < a.fora - tolerancia_ || (fora <= a.fora + tolerancia_ && VerticalNo(no) > VerticalNo(a.no));
        };
        for (int n : apoiosMembro_[z(membro)]) {
            const CPonto* no = g_.Nos.No(n);
            double fora = 0.0;
            const double s = l.Lugar(*no, &fora);
            if (!primeiro.no || s < primeiro.s - tolerancia_ || (s <= primeiro.s + tolerancia_ && melhor(fora, no, primeiro)))
                primeiro = {s, fora, no};
            if (!ultimo.no || s > ultimo.s + tolerancia_ || (s >= ultimo.s - tolerancia_ && melhor(fora, no, ultimo)))
                ultimo = {s, fora, no};
        }
        for (const Alem& a : {primeiro, ultimo}) {
            const int n = a.no->Numero;
            if (a.s <= tolerancia_) {
                if (!antes.no || a.s > antes.s + tolerancia_)
                    antes = {a.s, std::numeric_limits<double>::infinity(), a.no};
            } else if (a.s >= fim - tolerancia_) {
                if (!depois.no || a.s < depois.s - tolerancia_)
                    depois = {a.s, std::numeric_limits<double>::infinity(), a.no};
            } else {
                c.push_back({a.s, VerticalNo(a.no), Apoio(n), true, Candidato::Projetada, n});
            }
        }
    }
    for (const Alem& a : {antes, depois})
        if (a.no) c.push_back({a.s, VerticalNo(a.no), Apoio(a.no->Numero), false, Candidato::Projetada, a.no->Numero});
    std::stable_sort(c.begin(), c.end(), [](const Candidato& x, const Candidato& y) { return x.s < y.s; });
    // Holds of several chords at one place (the two ends of the vertical a truss bears on): a
    // support holds there before all, else the truss bears where its lowest chord is held.
    const auto segura = [&](const Candidato& x, const Candidato& y) { // x holds rather than y
        if (x.firme != y.firme) return x.firme;
        // A grid's line: its own hold before another's at its place (its edge support).
        if (grade_[z(membro)] && (x.origem == Candidato::Propria) != (y.origem == Candidato::Propria))
            return x.origem == Candidato::Propria;
        return g_.Nos.No(x.no)->Z < g_.Nos.No(y.no)->Z;
    };
    std::size_t unicos = 0; // kept in place, in order
    for (const Candidato& x : c) {
        if (x.origem != Candidato::Alma && unicos > 0 && c[unicos - 1].origem != Candidato::Alma &&
            x.s - c[unicos - 1].s <= tolerancia_) {
            if (segura(x, c[unicos - 1])) c[unicos - 1] = x;
            continue;
        }
        c[unicos++] = x;
    }
    c.resize(unicos);
}

void CApoiosFlecha::Forma(const Linha& l, bool comAlma, std::vector<Estacao>& e) const {
    std::size_t n = 0;
    for (const int i : l.barras)
        n += i < static_cast<int>(verticais_.size()) ? std::max<std::size_t>(verticais_[static_cast<std::size_t>(i)].size(), 2) : 2;
    // Written in place: a line's stations are the most numerous thing the check handles.
    e.resize(n);
    Estacao* x = e.data();
    for (std::size_t j = 0; j < l.barras.size(); ++j) {
        const int i = l.barras[j];
        const double s0 = l.s[j], s1 = l.s[j + 1];
        const std::vector<float>* v =
            i < static_cast<int>(verticais_.size()) && !verticais_[static_cast<std::size_t>(i)].empty()
                ? &verticais_[static_cast<std::size_t>(i)]
                : nullptr;
        if (!v) {
            *x++ = {s0, VerticalNo(l.nos[j]), j};
            *x++ = {s1, VerticalNo(l.nos[j + 1]), j};
            continue;
        }
        const std::size_t n = v->size();
        const float* z = v->data();
        const bool invertida = l.invertidas[j], fina = n >= 5;
        for (std::size_t k = 0; k < n; ++k) {
            const double f = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
            *x++ = {s0 + f * (s1 - s0), z[invertida ? n - 1 - k : k], j, fina};
        }
    }
    e.resize(static_cast<std::size_t>(x - e.data()));
    const int membro = comAlma ? membro_[static_cast<std::size_t>(linhaDaBarra_[static_cast<std::size_t>(l.barras.front())])] : -1;
    if (membro < 0) return;
    // The nodes its truss's web carries in its plane, and the points along its sloped chords, at
    // their places in plan along the line.
    const std::size_t proprias = e.size();
    // A truss's plane may lean (as far off the line in plan as it rises); a grid's line takes only
    // the nodes in its own vertical plane, not those of the lines beside it.
    const bool grade = grade_[static_cast<std::size_t>(membro)] != 0;
    const auto noPlano = [&](const CPonto* p, double& s) {
        double fora = 0.0;
        s = l.Lugar(*p, &fora);
        return fora <= (grade ? tolerancia_ : std::max(tolerancia_, std::fabs(static_cast<double>(p->Z) - l.nos.front()->Z))) &&
               s >= -tolerancia_ && s <= l.Comprimento() + tolerancia_;
    };
    for (int m : nosDaAlma_[static_cast<std::size_t>(membro)]) {
        double s = 0.0;
        if (noPlano(g_.Nos.No(m), s)) e.push_back({std::clamp(s, 0.0, l.Comprimento()), VerticalNo(g_.Nos.No(m)), Estacao::SemBarra});
    }
    for (int i : banzosDaAlma_[static_cast<std::size_t>(membro)]) {
        const CLinha* b = g_.Barras.Barra(i);
        double s0 = 0.0, s1 = 0.0;
        if (static_cast<std::size_t>(i) >= verticais_.size() || !noPlano(b->NoInicial, s0) || !noPlano(b->NoFinal, s1)) continue;
        const auto& v = verticais_[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < v.size(); ++k) {
            const double f = v.size() > 1 ? static_cast<double>(k) / static_cast<double>(v.size() - 1) : 0.0;
            e.push_back({std::clamp(s0 + f * (s1 - s0), 0.0, l.Comprimento()), v[k], Estacao::SemBarra});
        }
    }
    if (e.size() > proprias) std::stable_sort(e.begin(), e.end(), [](const Estacao& a, const Estacao& b) { return a.s < b.s; });
}

void CApoiosFlecha::Ler(const Linha& l, const std::vector<Candidato>& candidatos, bool comAlma, Rascunho& r,
                       std::vector<S_LeituraFlecha>& leituras, std::vector<S_LeituraFlecha>* pontas,
                       std::vector<std::pair<int, int>>* apoios) const {
    std::vector<Estacao>& forma = r.forma;
    Forma(l, comAlma, forma);
    const std::size_t nb = l.barras.size(), ne = forma.size(), m = candidatos.size();
    if (!ne) return;
    // What each bar shows: the reading of largest ratio among those that take it in, a bar
    // being taken in by a span that its middle lies in.
    std::vector<S_LeituraFlecha>& melhor = r.melhor;
    melhor.assign(nb, {});
    std::vector<double>&razao = r.razao, &meios = r.meios;
    razao.assign(nb, -1.0);
    meios.resize(nb);
    std::vector<std::pair<int, int>>& deAte = r.deAte; // the nodes that hold the span it shows
    deAte.assign(nb, {-1, -1});
    for (std::size_t j = 0; j < nb; ++j)
        meios[j] = 0.5 * (l.s[j] + l.s[j + 1]);
    const auto tomar = [&](std::size_t j, double flecha, double vao, std::pair<int, int> nos) { r.Tomar(j, flecha, vao, nos); };
    // The spans between a chord's own ends, apart (the truss reads them only up to its largest).
    std::vector<S_LeituraFlecha>& propria = r.propria;
    propria.assign(nb, {});
    const auto tomarPropria = [&](std::size_t j, double flecha, double vao, std::pair<int, int>) {
        if (vao > 0 && (!propria[j].Lida || flecha / vao > propria[j].Flecha / propria[j].Vao)) propria[j] = {flecha, vao, true};
    };
    if (m == 0) {
        // Nothing holds it: the chord between its ends.
        const Estacao &a = forma.front(), &b = forma.back();
        const auto corda = [&](std::size_t k) { return a.z + (forma[k].s - a.s) / (b.s - a.s) * (b.z - a.z); };
        std::size_t pico = 0;
        for (std::size_t k = 1; k < ne; ++k)
            if (std::fabs(forma[k].z - corda(k)) > std::fabs(forma[pico].z - corda(pico))) pico = k;
        const double sentido = forma[pico].z <= corda(pico) ? 1.0 : -1.0;
        const double d = Pico(forma, pico, [&](std::size_t k) { return sentido * (corda(k) - forma[k].z); }, a.s, b.s);
        for (std::size_t j = 0; j < nb; ++j)
            tomar(j, d, b.s - a.s, {-1, -1});
    }
    Vaos(candidatos, r);
    using Vao = Rascunho::Vao;
    std::vector<Vao>& vaos = r.vaos;
    // Each bar takes the largest ratio of the spans from a candidate that take it in: the far
    // ends move on with the spans, so a running maximum from the longest back.
    const auto aplicar = [&](const std::vector<Vao>& lista, auto&& tomarBarra) {
        for (std::size_t p = 0; p < lista.size();) {
            std::size_t q = p;
            while (q < lista.size() && lista[q].de == lista[p].de)
                ++q;
            // A bar whose middle is a span's end is the span's too: none falls between two spans.
            const std::size_t de = r.AntesDe(candidatos[lista[p].de].s);
            const auto ate = [&](std::size_t v) { return std::max(de, r.DepoisDe(candidatos[lista[v].ate].s)); };
            double maior = -1.0, flecha = 0.0, vao = 0.0;
            std::pair<int, int> nos{-1, -1};
            std::size_t j = ate(q - 1);
            for (std::size_t v = q; v-- > p;) {
                for (const std::size_t limite = ate(v); j > limite; --j)
                    tomarBarra(j - 1, flecha, vao, nos);
                if (lista[v].flecha / lista[v].vao > maior) {
                    maior = lista[v].flecha / lista[v].vao, flecha = lista[v].flecha, vao = lista[v].vao;
                    nos = {candidatos[lista[v].de].no, candidatos[lista[v].ate].no};
                }
            }
            for (; j > de; --j)
                tomarBarra(j - 1, flecha, vao, nos);
            p = q;
        }
    };
    std::vector<Vao>& entrePontas = r.entrePontas;
    entrePontas.clear();
    std::erase_if(vaos, [&](const Vao& v) {
        if (candidatos[v.de].origem != Candidato::Alma) return false;
        entrePontas.push_back(v);
        return true;
    });
    aplicar(vaos, tomar);
    if (pontas)
        aplicar(entrePontas, tomarPropria);
    else
        aplicar(entrePontas, tomar);
    Balancos(candidatos, r);
    for (std::size_t j = 0; j < nb; ++j)
        leituras[static_cast<std::size_t>(l.barras[j])] = melhor[j];
    if (pontas)
        for (std::size_t j = 0; j < nb; ++j)
            (*pontas)[static_cast<std::size_t>(l.barras[j])] = propria[j];
    if (apoios)
        for (std::size_t j = 0; j < nb; ++j)
            (*apoios)[static_cast<std::size_t>(l.barras[j])] = deAte[j];
}

// R4, R5: the spans of the line that `r` reads, each from a candidate to one past it, into r.vaos;
// the candidates that a span runs past, into r.passado.
void CApoiosFlecha::Vaos(const std::vector<Candidato>& candidatos, Rascunho& r) const {
    const std::vector<Estacao>& forma = r.forma;
    const std::size_t ne = forma.size(), m = candidatos.size();
    const double tol = tolerancia_;
    // The spans that start at each candidate, the far end moving on; the sweep stops at
    // a point that always holds. A span's extremes come from the hulls of the stretches it
    // spans (CascosPorTrecho), built only when a span is read: one that the points between rule
    // out whatever its sag (see Descartado) is not.
    std::vector<char>& passado = r.passado;
    passado.assign(m, 0);
    CascosPorTrecho& cascos = r.cascos;
    cascos.Iniciar(forma, candidatos, tol);
    using Vao = Rascunho::Vao;
    std::vector<Vao>& vaos = r.vaos;
    vaos.clear();
    // The candidates before each that are not its truss's web only, counted.
    std::vector<std::size_t>& naoAlma = r.naoAlma;
    naoAlma.resize(m + 1);
    naoAlma[0] = 0;
    for (std::size_t k = 0; k < m; ++k)
        naoAlma[k + 1] = naoAlma[k] + (candidatos[k].origem != Candidato::Alma);
    std::size_t primeira = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const Candidato& a = candidatos[i];
        while (primeira < ne && forma[primeira].s < a.s - tol)
            ++primeira;
        // `e`: the stations the spans read from it have taken; `w`: those the witnesses of the sag
        // have seen, the lowest and the highest of them.
        std::size_t e = primeira, w = primeira, baixa = primeira, alta = primeira;
        const auto testemunha = [&](std::size_t x) {
            if (forma[x].z < forma[baixa].z) baixa = x;
            if (forma[x].z > forma[alta].z) alta = x;
        };
        for (std::size_t x = primeira; x < cascos.Ate(i); ++x)
            testemunha(x);
        std::size_t visto = i; // the stretches the witnesses have seen
        std::size_t longo = i; // the far end of the longest span read from it
        // The candidates between it and the current far end (by more than the tolerance).
        std::size_t entre0 = i + 1;
        while (entre0 < m && candidatos[entre0].s <= a.s + tol)
            ++entre0;
        std::size_t entre1 = entre0;
        std::size_t reprovou = i; // the candidate between that ruled out the last span ruled out
        for (std::size_t j = i + 1; j < m; ++j) {
            const Candidato& b = candidatos[j];
            const double vao = b.s - a.s;
            // A chord's own ends that only its truss meets start a span only between themselves
            // (a grid's line that stops short of the grid's supports, read from its own ends).
            const bool mistos = (a.origem == Candidato::Alma) != (b.origem == Candidato::Alma);
            if (vao <= tol || mistos) {
                if (b.firme && vao > tol) break;
                continue;
            }
            const double inclinacao = (b.z - a.z) / vao, base = a.z - inclinacao * a.s;
            for (; visto < j; ++visto)
                if (const auto [x, y] = cascos.Testemunhas(visto + 1); x < ne) testemunha(x), testemunha(y);
            w = std::max(w, cascos.Ate(j));
            while (entre1 < j && candidatos[entre1].s < b.s - tol)
                ++entre1;
            // Worth ruling out where the hull would take stations for it. The sag the span reads
            // is at least either witness's distance from its chord, short of it by far more than
            // rounding.
            const auto fora = [&](std::size_t k) { return std::fabs(base + inclinacao * forma[k].s - forma[k].z); };
            const auto escala = [&] {
                return std::fabs(base) + std::fabs(inclinacao) * (std::max(std::fabs(a.s), std::fabs(b.s)) + tol) +
                       std::max(std::fabs(forma[baixa].z), std::fabs(forma[alta].z));
            };
            if (w > e && Descartado(candidatos, i, j, tol, base, inclinacao,
                                    std::max(fora(baixa), fora(alta)) - 1e-9 * escala(), reprovou)) {
                if (b.firme) break;
                continue;
            }
            e = std::max(e, cascos.Ate(j));
            const auto [alto, baixo] = cascos.Extremos(primeira, i, j, inclinacao);
            const double sobe = alto.z - inclinacao * alto.s - base, cai = base - (baixo.z - inclinacao * baixo.s);
            const double sentido = cai >= sobe ? 1.0 : -1.0;
            const Ponto& pico = cai >= sobe ? baixo : alto;
            // The sag's peak between the stations, and its place in the span.
            const auto desvio = [&](std::size_t k) { return sentido * (base + inclinacao * forma[k].s - forma[k].z); };
            const double flecha = Pico(forma, pico.i, desvio, a.s - tol, b.s + tol);
            // R5: each candidate between goes down with the member at least half as far as the
            // span's own sag would take it there. A truss's own web holds none of its chords.
            bool valido = a.origem != Candidato::Alma || naoAlma[entre1] == naoAlma[entre0];
            const auto segue = [&](std::size_t k) { // candidate k goes down with the span
                const Candidato& c = candidatos[k];
                const double t = (c.s - a.s) / vao;
                return sentido * (base + inclinacao * c.s - c.z) >= 0.5 * flecha * 4 * t * (1 - t) - 1e-12 * (1 + flecha);
            };
            // The point that ruled out the last span from it most often rules out the next.
            if (a.origem != Candidato::Alma && reprovou >= entre0 && reprovou < entre1) valido = segue(reprovou);
            for (std::size_t k = entre0; k < entre1 && valido && a.origem != Candidato::Alma; ++k)
                if (!segue(k)) valido = false, reprovou = k;
            if (valido) {
                vaos.push_back({i, j, flecha, vao});
                longo = j;
            }
            if (b.firme) break;
        }
        // The points the spans from it run past: those between it and the far end of its longest.
        for (std::size_t k = i + 1; k < longo; ++k)
            if (candidatos[k].s > a.s + tol && candidatos[k].s < candidatos[longo].s - tol) passado[k] = 1;
    }
}

// R5's cantilevers: at each end of the line that no point holds, read from the roots that no span
// or longer cantilever runs past, into what the bars of the line read in `r` show.
void CApoiosFlecha::Balancos(const std::vector<Candidato>& candidatos, Rascunho& rascunho) const {
    const std::vector<Estacao>& forma = rascunho.forma;
    const std::size_t nb = rascunho.melhor.size(), ne = forma.size(), m = candidatos.size();
    const double tol = tolerancia_;
    std::vector<char>& passado = rascunho.passado;
    for (int lado = 0; lado < 2 && m > 0; ++lado) {
        const Estacao& ponta = lado == 0 ? forma.front() : forma.back();
        // Distance in from the end; the candidates and the stations in order from the end.
        const auto dentro = [&](double s) { return lado == 0 ? s - ponta.s : ponta.s - s; };
        const auto candidato = [&](std::size_t r) -> const Candidato& { return candidatos[lado == 0 ? r : m - 1 - r]; };
        const auto estacao = [&](std::size_t r) -> const Estacao& { return forma[lado == 0 ? r : ne - 1 - r]; };
        // A point that always holds at the end, or any beyond it, leaves none.
        if (std::any_of(candidatos.begin(), candidatos.end(),
                        [&](const Candidato& c) { return dentro(c.s) < -tol || (dentro(c.s) <= tol && c.firme); }))
            continue;
        // Each root from the end in: its fall either way (the extremes of the stations between)
        // and whether the end and the points between fall with it.
        std::vector<Rascunho::Raiz>& raizes = rascunho.raizes;
        raizes.clear();
        std::size_t e = 0, kMax = lado == 0 ? 0 : ne - 1, kMin = kMax;
        const bool livre = std::none_of(candidatos.begin(), candidatos.end(), [&](const Candidato& c) {
            return dentro(c.s) <= tol && c.origem != Candidato::Alma;
        });
        for (std::size_t r = 0; r < m; ++r) {
            const Candidato& c = candidato(r);
            const double d = dentro(c.s);
            if (d <= tol) continue;
            for (; e < ne && dentro(estacao(e).s) <= d + tol; ++e) {
                const std::size_t k = lado == 0 ? e : ne - 1 - e;
                if (forma[k].z > forma[kMax].z) kMax = k;
                if (forma[k].z < forma[kMin].z) kMin = k;
            }
            const double cai = c.z - forma[kMin].z, sobe = forma[kMax].z - c.z, sentido = cai >= sobe ? 1.0 : -1.0;
            const double flecha = Pico(forma, cai >= sobe ? kMin : kMax,
                                       [&](std::size_t k) { return sentido * (c.z - forma[k].z); },
                                       std::min(ponta.s, c.s), std::max(ponta.s, c.s));
            // An end that something meets must fall with the cantilever, from the root's level and
            // by itself: one that stays where the root sinks from it (a column's head beside a
            // knee brace that holds the beam) holds; a free one is its tip.
            const double folga = 1e-12 * (1 + flecha);
            bool valido = livre || (sentido * (c.z - ponta.z) >= 0.5 * flecha - folga &&
                                    -sentido * ponta.z >= 0.5 * flecha - folga);
            for (std::size_t q = 0; q < r && valido; ++q) {
                const Candidato& o = candidato(q);
                const double xi = 1.0 - dentro(o.s) / d;
                valido = dentro(o.s) <= tol || sentido * (c.z - o.z) >= 0.5 * flecha * xi * xi - folga;
            }
            if (valido && c.momento) raizes.push_back({r, flecha, d});
            if (c.firme) break;
        }
        // From the innermost root out, each that no span nor longer cantilever runs past; an end
        // that none reaches is read from the nearest candidate in.
        const auto balanco = [&](std::size_t r, double flecha, double comprimento) {
            const double s = candidato(r).s;
            for (std::size_t j = lado == 0 ? 0 : rascunho.DepoisDe(s); j < (lado == 0 ? rascunho.AntesDe(s) : nb); ++j)
                rascunho.Tomar(j, flecha, 2 * comprimento, {candidato(r).no, -1});
            for (std::size_t q = 0; q < r; ++q)
                if (dentro(candidato(q).s) > tol) passado[lado == 0 ? q : m - 1 - q] = 1;
        };
        bool lido = false;
        for (std::size_t q = raizes.size(); q-- > 0;) {
            if (passado[lado == 0 ? raizes[q].r : m - 1 - raizes[q].r]) continue;
            balanco(raizes[q].r, raizes[q].flecha, raizes[q].comprimento);
            lido = true;
        }
        // The fall of the end from root r's level, over its stations out there.
        const auto queda = [&](std::size_t r) {
            double flecha = 0.0;
            for (const Estacao& x : forma)
                if (dentro(x.s) <= dentro(candidato(r).s) + tol) flecha = std::max(flecha, std::fabs(x.z - candidato(r).z));
            return flecha;
        };
        // Its nearest root that carries it (where its bars are pushed against their sag, a
        // support, a hanger holding the tip of a monorail) reads it too, whatever runs past there.
        if (livre && rascunho.linha >= 0)
            for (std::size_t r = 0; r < m; ++r) {
                const Candidato& c = candidato(r);
                if (dentro(c.s) <= tol) continue;
                const auto [aqui, carga] = ForcaNaLinha(rascunho.linha, c.no);
                const bool carrega = c.firme || (!std::isnan(aqui) && carga != 0 && aqui * carga >= 0.05 * carga * carga);
                if (!carrega) continue;
                if (c.momento) balanco(r, queda(r), dentro(c.s)), lido = true;
                break;
            }
        if (lido || dentro(candidato(0).s) <= tol) continue;
        balanco(0, queda(0), dentro(candidato(0).s));
    }
}

bool CApoiosFlecha::Descartado(const std::vector<Candidato>& candidatos, std::size_t i, std::size_t j, double tol,
                               double base, double inclinacao, double minima, std::size_t reprovou) {
    const Candidato &a = candidatos[i], &b = candidatos[j];
    const double vao = b.s - a.s;
    // A point between that stands too near the chord, or beyond it, either way. The one that ruled
    // out a shorter span from the same start, the points next to either end and the middle one
    // rule out most spans that fail, at a cost that does not grow with the span (a purlin over
    // many trusses reads long spans that pass).
    bool acima = false, abaixo = false;
    for (const std::size_t k : {reprovou, i + 1, (i + j) / 2, j - 1}) {
        if (k <= i || k >= j) continue;
        const Candidato& c = candidatos[k];
        if (!(c.s > a.s + tol && c.s < b.s - tol)) continue;
        // A span from a chord's own end runs only past its truss's web.
        if (a.origem == Candidato::Alma) {
            if (c.origem != Candidato::Alma) return true;
            continue;
        }
        if (!(minima > 0)) return false;
        // The least it must stand off the chord on the sag's side, as R5 reads it for a sag of
        // `minima` (it grows with the sag).
        const double t = (c.s - a.s) / vao;
        const double exigida = 0.5 * minima * 4 * t * (1 - t) - 1e-12 * (1 + minima);
        const double desvio = base + inclinacao * c.s - c.z;
        acima = acima || desvio < exigida;    // rules out a sag downward
        abaixo = abaixo || -desvio < exigida; // and one upward
        if (acima && abaixo) return true;
    }
    return acima && abaixo;
}

std::vector<int> CApoiosFlecha::Caixas() const {
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<int> caixa(z(trelicas_)), paineis(z(trelicas_), 0);
    std::iota(caixa.begin(), caixa.end(), 0);
    for (std::size_t k = 0; k < linhas_.size(); ++k)
        if (const int m = membro_[k]; m >= 0) paineis[z(m)] = std::max(paineis[z(m)], static_cast<int>(linhas_[k].barras.size()));
    // A brace: a level line of no truss from a chord of one truss to a chord of another, across
    // them and not square to them; by the two trusses, the level it runs at and its middle's
    // place along them (an X's two diagonals brace one bay).
    std::vector<std::tuple<int, int, long, long>> bracos;
    for (std::size_t k = 0; k < linhas_.size(); ++k) {
        if (membro_[k] >= 0) continue;
        const Linha& l = linhas_[k];
        const auto cordas = [&](const CPonto* no, auto&& usar) {
            for (int o = inicioNo_[z(no->Numero)]; o < inicioNo_[z(no->Numero) + 1]; ++o) {
                const Linha& q = linhas_[z(linhasNo_[z(o)])];
                const int m = membro_[z(linhasNo_[z(o)])];
                const double cosseno = std::fabs(q.direcao[0] * l.direcao[0] + q.direcao[1] * l.direcao[1]);
                if (m >= 0 && cosseno > 0.0175 && cosseno < 1 - 1e-4) usar(m, q);
            }
        };
        const long nivel = std::lround(l.nos.front()->Z / tolerancia_);
        const double meio[2] = {(static_cast<double>(l.nos.front()->X) + l.nos.back()->X) / 2,
                                (static_cast<double>(l.nos.front()->Y) + l.nos.back()->Y) / 2};
        cordas(l.nos.front(), [&](int a, const Linha& q) {
            const long lugar = LugarAoLongo(meio[0], meio[1], q.direcao, 10 * tolerancia_);
            cordas(l.nos.back(), [&](int b, const Linha&) {
                if (a != b) bracos.emplace_back(std::min(a, b), std::max(a, b), nivel, lugar);
            });
        });
    }
    std::sort(bracos.begin(), bracos.end());
    bracos.erase(std::unique(bracos.begin(), bracos.end()), bracos.end());
    // Cross frames: a diagonal across the section, from a chord of one truss to a chord of the
    // other, square to both in plan (no truss's web: it passes no shear along them). Where they
    // stand at half the panels' places or more (an X counted once) the section keeps its shape: the faces sink together, as
    // one box, whether or not the levels are braced.
    const std::vector<Quadro> quadros = QuadrosTransversais();
    const auto pares = [&](std::size_t i) { // the places of the pair of quadros[i], from there on
        std::size_t j = i;
        while (j < quadros.size() && quadros[j].a == quadros[i].a && quadros[j].b == quadros[i].b)
            ++j;
        return j - i;
    };
    // Braced along its length (in half its panels' places or more) at two levels or more, or kept
    // by cross frames: the section is closed, one box. Bracing in a few panels (a roof's end bays) leaves
    // the trusses apart.
    const auto par = [&](std::size_t i) { return std::pair{std::get<0>(bracos[i]), std::get<1>(bracos[i])}; };
    for (std::size_t i = 0; i < bracos.size();) {
        int niveis = 0;
        std::size_t j = i;
        while (j < bracos.size() && par(j) == par(i)) {
            std::size_t fim = j;
            while (fim < bracos.size() && par(fim) == par(i) && std::get<2>(bracos[fim]) == std::get<2>(bracos[j]))
                ++fim;
            const auto [a, b] = par(i);
            niveis += 2 * static_cast<int>(fim - j) >= std::min(paineis[z(a)], paineis[z(b)]);
            j = fim;
        }
        if (niveis >= 2) {
            const auto [a, b] = par(i);
            caixa[z(Representante(caixa, a))] = Representante(caixa, b);
        }
        i = j;
    }
    for (std::size_t i = 0; i < quadros.size();) {
        const int a = quadros[i].a, b = quadros[i].b;
        const std::size_t n = pares(i);
        if (2 * static_cast<int>(n) >= std::min(paineis[z(a)], paineis[z(b)]))
            caixa[z(Representante(caixa, a))] = Representante(caixa, b);
        i += n;
    }
    for (int m = 0; m < trelicas_; ++m)
        caixa[z(m)] = Representante(caixa, m);
    return caixa;
}

std::vector<CApoiosFlecha::Quadro> CApoiosFlecha::QuadrosTransversais() const {
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<Quadro> quadros; // the two trusses, the lesser first, and the place
    const int nb = g_.Barras.Count(), nn = static_cast<int>(t_.BarrasPorNo.size());
    for (int i = 0; i < nb; ++i) {
        const CLinha* b = g_.Barras.Barra(i);
        if (!emPe_[z(i)] || alma_[z(i)]) continue;
        const CPonto *u = b->NoInicial, *v = b->NoFinal;
        if (u->Numero < 0 || v->Numero < 0 || u->Numero >= nn || v->Numero >= nn) continue;
        const double dx = static_cast<double>(v->X) - u->X, dy = static_cast<double>(v->Y) - u->Y;
        if (std::hypot(dx, dy) <= tolerancia_) continue; // a post
        // The trusses whose chords it meets square in plan at one end.
        const auto cordas = [&](const CPonto* no, auto&& usar) {
            for (int o = inicioNo_[z(no->Numero)]; o < inicioNo_[z(no->Numero) + 1]; ++o) {
                const Linha& q = linhas_[z(linhasNo_[z(o)])];
                const int m = membro_[z(linhasNo_[z(o)])];
                if (m >= 0 && std::fabs(dx * q.direcao[0] + dy * q.direcao[1]) <= tolerancia_) usar(m, q);
            }
        };
        // Its place along the chords it meets, at its end on the lesser truss: an X's two
        // diagonals in one plane stand at one place.
        const auto lugar = [&](const CPonto* no, const Linha& q) {
            return LugarAoLongo(no->X, no->Y, q.direcao, 10 * tolerancia_);
        };
        int primeira = -1;
        long lugarU = 0;
        cordas(u, [&](int a, const Linha& q) { primeira = a, lugarU = lugar(u, q); });
        cordas(v, [&](int m, const Linha& q) {
            if (primeira >= 0 && m != primeira)
                quadros.push_back({std::min(primeira, m), std::max(primeira, m), primeira < m ? lugarU : lugar(v, q)});
        });
    }
    std::sort(quadros.begin(), quadros.end());
    quadros.erase(std::unique(quadros.begin(), quadros.end()), quadros.end());
    return quadros;
}

std::vector<S_LeituraFlecha> CApoiosFlecha::LerLinhas() const {
    std::vector<S_LeituraFlecha> leituras(static_cast<std::size_t>(g_.Barras.Count())), pontas(leituras.size());
    // Each bar of a truss: its truss (its box), its chord's direction, the holds of the span it
    // shows, the holds before and after it, and whether it shows a span of the truss between its
    // line's holds (not an overhang, nor its chord's own bending within a panel).
    struct Trecho {
        int membro;
        long direcao; // the chord's direction in plan one way round, by half degrees (and a grid's plane)
        int de, ate, antes, depois, linha;
        int barra;
        bool dentro;
    };
    std::vector<Trecho> trechos;
    std::vector<std::pair<int, int>> apoios(leituras.size(), {-1, -1});
    // A box's faces stand on holds of their own at the same places, joined by level ties square
    // to the chords: a hold is keyed by the holds such ties join it to.
    const auto z = [](int i) { return static_cast<std::size_t>(i); };
    std::vector<int> lugar(t_.BarrasPorNo.size());
    std::iota(lugar.begin(), lugar.end(), 0);
    for (const Linha& amarra : linhas_) {
        if (amarra.barras.size() != 1) continue;
        const CPonto *u = amarra.nos.front(), *v = amarra.nos.back();
        const auto esquadro = [&](const CPonto* no) { // a chord square to it ends there
            bool algum = false;
            for (int o = inicioNo_[z(no->Numero)]; o < inicioNo_[z(no->Numero) + 1]; ++o) {
                const Linha& q = linhas_[z(linhasNo_[z(o)])];
                if (q.barras.size() < 2 || membro_[z(linhasNo_[z(o)])] < 0) continue;
                algum = algum || std::fabs(q.direcao[0] * amarra.direcao[0] + q.direcao[1] * amarra.direcao[1]) <= 0.0175;
            }
            return algum;
        };
        if (esquadro(u) && esquadro(v)) {
            lugar[z(Representante(lugar, u->Numero))] = Representante(lugar, v->Numero);
        }
    }
    const auto chamado = [&](int no) { return no < 0 ? -1 : Representante(lugar, no); };
    const std::vector<int> caixa = Caixas();
    Rascunho r;
    std::vector<Candidato> cand;
    for (std::size_t k = 0; k < linhas_.size(); ++k) {
        Candidatos(static_cast<int>(k), cand);
        r.linha = static_cast<int>(k);
        Ler(linhas_[k], cand, true, r, leituras, &pontas, &apoios);
        if (membro_[k] < 0) continue;
        const Linha& l = linhas_[k];
        const double volta = std::atan2(l.direcao[1], l.direcao[0]) * 180 / std::numbers::pi;
        // A grid's lines side by side are not one truss: each vertical plane apart (by centimetre).
        const double plano = grade_[z(membro_[k])] ? l.origem[1] * l.direcao[0] - l.origem[0] * l.direcao[1] : 0.0;
        const long direcao = std::lround(2 * (volta < -0.25 ? volta + 180 : volta)) % 360 + 360 * std::lround(plano / (10 * tolerancia_));
        for (std::size_t j = 0; j < l.barras.size(); ++j) {
            const double meio = 0.5 * (l.s[j] + l.s[j + 1]);
            int antes = -1, depois = -1;
            for (const Candidato& c : cand)
                if (c.origem != Candidato::Alma && c.s < meio) antes = c.no;
                else if (c.origem != Candidato::Alma && depois < 0) depois = c.no;
            const auto [de, ate] = apoios[z(l.barras[j])];
            const int a = chamado(de), b = chamado(ate);
            const S_LeituraFlecha& x = leituras[z(l.barras[j])];
            const bool painel = !x.Lida || x.Vao < 1.5 * (l.s[j + 1] - l.s[j]);
            trechos.push_back({caixa[z(membro_[k])], direcao, b < 0 ? a : std::min(a, b), b < 0 ? b : std::max(a, b),
                               chamado(antes), chamado(depois), static_cast<int>(k), l.barras[j],
                               b >= 0 && antes >= 0 && depois >= 0 && !painel});
        }
    }
    // A truss is one member: its chords that show spans between the same holds or lie between
    // the same holds, and the bars of one chord between its holds (the spans of a truss
    // continuous over a column), show the largest of their readings.
    std::vector<int> grupo(trechos.size());
    std::iota(grupo.begin(), grupo.end(), 0);
    const auto juntar = [&](std::size_t x, std::size_t y) {
        grupo[z(Representante(grupo, static_cast<int>(x)))] = Representante(grupo, static_cast<int>(y));
    };
    std::vector<std::size_t> ordem(trechos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    const auto lido = [&](std::size_t i) {
        const Trecho& t = trechos[i];
        return std::tie(t.membro, t.direcao, t.de, t.ate);
    };
    const auto entre = [&](std::size_t i) {
        const Trecho& t = trechos[i];
        return std::tie(t.membro, t.direcao, t.antes, t.depois);
    };
    const auto juntarIguais = [&](const auto& chave) {
        std::sort(ordem.begin(), ordem.end(), [&](std::size_t x, std::size_t y) { return chave(x) < chave(y); });
        for (std::size_t i = 1; i < ordem.size(); ++i)
            if (std::get<2>(chave(ordem[i])) >= 0 && chave(ordem[i]) == chave(ordem[i - 1])) juntar(ordem[i], ordem[i - 1]);
    };
    juntarIguais(lido);
    juntarIguais(entre);
    for (std::size_t i = 1; i < trechos.size(); ++i)
        if (trechos[i].dentro && trechos[i].linha == trechos[i - 1].linha && trechos[i - 1].dentro) juntar(i, i - 1);
    const auto razao = [&](int b) {
        const S_LeituraFlecha& x = leituras[static_cast<std::size_t>(b)];
        return x.Lida && x.Vao > 0 ? x.Flecha / x.Vao : -1.0;
    };
    std::vector<int> maiorDoGrupo(trechos.size(), -1);
    for (std::size_t i = 0; i < trechos.size(); ++i) {
        int& m = maiorDoGrupo[z(Representante(grupo, static_cast<int>(i)))];
        if (m < 0 || razao(trechos[i].barra) > razao(m)) m = trechos[i].barra;
    }
    // A truss's overhang, its chords' overhangs from one root (of lengths of their own), reads
    // their largest fall over twice the longest of them.
    std::vector<S_LeituraFlecha> balanco(trechos.size());
    for (std::size_t i = 0; i < trechos.size(); ++i) {
        const S_LeituraFlecha& x = leituras[z(trechos[i].barra)];
        S_LeituraFlecha& b = balanco[z(Representante(grupo, static_cast<int>(i)))];
        if (trechos[i].ate >= 0 || !x.Lida || b.Vao < 0) {
            b.Vao = -1.0; // not an overhang alone
            continue;
        }
        b = {std::max(b.Flecha, x.Flecha), std::max(b.Vao, x.Vao), true};
    }
    {
        const std::vector<S_LeituraFlecha> proprias = leituras;
        for (std::size_t i = 0; i < trechos.size(); ++i)
            if (S_LeituraFlecha& x = leituras[z(trechos[i].barra)]; x.Lida) {
                const std::size_t g = z(Representante(grupo, static_cast<int>(i)));
                x = balanco[g].Lida && balanco[g].Vao > 0 ? balanco[g] : proprias[z(maiorDoGrupo[g])];
            }
    }
    // A chord that stops short of its truss's holds (a grid's line) reads at least its sag from
    // its own ends, but no more than the truss's largest reading.
    std::vector<S_LeituraFlecha> maior(static_cast<std::size_t>(trelicas_));
    for (const Trecho& t : trechos)
        if (const S_LeituraFlecha& x = leituras[static_cast<std::size_t>(t.barra)]; razao(t.barra) >= 0) {
            S_LeituraFlecha& m = maior[static_cast<std::size_t>(t.membro)];
            if (!m.Lida || x.Flecha / x.Vao > m.Flecha / m.Vao) m = x;
        }
    for (const Trecho& t : trechos) {
        const S_LeituraFlecha& p = pontas[static_cast<std::size_t>(t.barra)];
        const S_LeituraFlecha& m = maior[static_cast<std::size_t>(t.membro)];
        if (!p.Lida || !(p.Vao > 0)) continue;
        const double r = p.Flecha / p.Vao;
        S_LeituraFlecha& x = leituras[static_cast<std::size_t>(t.barra)];
        if (m.Lida && r > m.Flecha / m.Vao)
            x = m;
        else if (r > razao(t.barra))
            x = p;
    }
    // A truss whose level chords reach nothing that carries it, no support, column or level member
    // (a scissor truss level over its middle panels, carried through its sloped chords): they are
    // not read from its supports, so not read.
    std::vector<char> alcanca(z(trelicas_), 0);
    for (int m = 0; m < trelicas_; ++m) {
        alcanca[z(m)] = !apoiosMembro_[z(m)].empty();
        for (const int n : firmesMembro_[z(m)])
            for (const CLinha* b : t_.BarrasPorNo[z(n)]) {
                const int o = Valida(b) ? linhaDaBarra_[z(b->Numero)] : -1;
                if (o >= 0 && membro_[z(o)] != m) alcanca[z(m)] = 1;
            }
    }
    for (std::size_t k = 0; k < linhas_.size(); ++k)
        if (const int m = membro_[k]; m >= 0 && !alcanca[z(m)])
            for (const int b : linhas_[k].barras)
                leituras[z(b)] = {0.0, 0.0, false, true};
    return leituras;
}

std::vector<S_LeituraFlecha> CApoiosFlecha::LerMembro(std::vector<CLinha*> barras) const {
    std::vector<S_LeituraFlecha> leituras(static_cast<std::size_t>(g_.Barras.Count()));
    std::erase_if(barras, [](const CLinha* b) { return !Valida(b); });
    if (barras.empty()) return leituras;
    CGeometria::OrdenarCadeia(barras);
    // The chain from the end of its first bar that no other of its bars shares.
    Linha l;
    const auto toca = [&](const CPonto* no, const CLinha* exceto) {
        return std::any_of(barras.begin(), barras.end(),
                           [&](const CLinha* b) { return b != exceto && (b->NoInicial == no || b->NoFinal == no); });
    };
    const CPonto* no = barras.size() > 1 && toca(barras.front()->NoInicial, barras.front()) ? barras.front()->NoFinal
                                                                                               : barras.front()->NoInicial;
    l.nos.push_back(no);
    for (const CLinha* b : barras) {
        const bool invertida = b->NoInicial != no;
        no = invertida ? b->NoInicial : b->NoFinal;
        l.barras.push_back(b->Numero);
        l.invertidas.push_back(invertida);
        l.nos.push_back(no);
    }
    // In plan, or along its bars where it is steeper than 60 degrees.
    const CPonto* a = l.nos.front();
    const CPonto* b = l.nos.back();
    const double dx = static_cast<double>(b->X) - a->X, dy = static_cast<double>(b->Y) - a->Y,
                 dz = static_cast<double>(b->Z) - a->Z;
    const bool ingreme = !(dx * dx + dy * dy > 0.25 * (dx * dx + dy * dy + dz * dz));
    l.s.push_back(0.0);
    for (std::size_t j = 0; j < l.barras.size(); ++j) {
        const CPonto* p = l.nos[j];
        const CPonto* q = l.nos[j + 1];
        const double x = static_cast<double>(q->X) - p->X, y = static_cast<double>(q->Y) - p->Y,
                     w = static_cast<double>(q->Z) - p->Z;
        l.s.push_back(l.s.back() + (ingreme ? std::sqrt(x * x + y * y + w * w) : std::hypot(x, y)));
    }
    const double h = std::hypot(dx, dy);
    l.origem[0] = a->X, l.origem[1] = a->Y;
    l.direcao[0] = h > 0 ? dx / h : 1.0, l.direcao[1] = h > 0 ? dy / h : 0.0;
    // Held only at its ends, where anything holds it.
    std::vector<Candidato> c;
    for (const CPonto* p : {l.nos.front(), l.nos.back()}) {
        const auto& junto = t_.BarrasPorNo[static_cast<std::size_t>(p->Numero)];
        const bool outra = std::any_of(junto.begin(), junto.end(), [&](const CLinha* x) {
            return Valida(x) && std::find(barras.begin(), barras.end(), x) == barras.end() && !Pendente(*x, p);
        });
        const std::size_t k = p == l.nos.front() ? 0 : l.nos.size() - 1;
        if (Apoio(p->Numero) || outra) c.push_back({l.s[k], VerticalNo(p), Apoio(p->Numero), PodeMomento(l, k)});
    }
    Rascunho r;
    Ler(l, c, false, r, leituras);
    return leituras;
}
