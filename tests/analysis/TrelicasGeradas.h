#pragma once
// A generated table of truss layouts for the deflection check: the kinds of truss (flat,
// pitched, mono-pitch, Fink, scissor, bowstring) with their webs (Pratt, Howe, Warren with and
// without verticals), with a heel or with the chords meeting at the supports, webs of frame bars
// or of truss bars, in vertical planes at any angle in plan, with a post or a hanger in line with
// a vertical, under loads at the top nodes, along the bottom chord, at crossings and across, built
// alone, as two trusses crossing, as boxes of four chords or of three, and as roofs with purlins
// (their roof plane braced in two adjacent bays, or not). Each layout says which bars the check
// must read as one member and over which span; FlechaEntre (GrelhaDupla.h) measures the sag they
// must read from a displacement solution of the test's own.
//
// To extend the table, add a value to an enum and its case to the builder, and rows to
// TrelicasGeradas::Tabela (each row is a Layout; its family names a group of rows run together).
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "C_Carga.h"
#include "C_Modelo.h"

namespace TrelicasGeradas {

using Ponto = std::array<float, 3>;
constexpr float kN = 101.9716f; // kgf; lengths in cm

enum class Forma { Plana, DuasAguas, UmaAgua, Fink, Tesoura, Arco };
enum class Alma { Pratt, Howe, Warren, WarrenMontantes, UmSentido, K, Subdividida };
enum class Montagem { Unica, Cruzadas, Caixao, Triangular, Cobertura, SobrePilares, Joelhos };
enum class Carga { Topo, BanzoInferior, Cruzamento, Atravessada };
enum class Membro { Nenhum, Poste, Pendural, PosteEPendural };

inline const char* Nome(Forma f) {
    switch (f) {
    case Forma::Plana:
        return "flat";
    case Forma::DuasAguas:
        return "pitched";
    case Forma::UmaAgua:
        return "mono-pitch";
    case Forma::Fink:
        return "Fink";
    case Forma::Tesoura:
        return "scissor";
    case Forma::Arco:
        return "bowstring";
    }
    return "?";
}
inline const char* Nome(Alma a) {
    switch (a) {
    case Alma::Pratt:
        return "Pratt";
    case Alma::Howe:
        return "Howe";
    case Alma::Warren:
        return "Warren";
    case Alma::WarrenMontantes:
        return "Warren with verticals";
    case Alma::UmSentido:
        return "every diagonal one way";
    case Alma::K:
        return "K";
    case Alma::Subdividida:
        return "subdivided Pratt";
    }
    return "?";
}

struct Layout {
    std::string familia;
    Forma forma = Forma::Plana;
    Alma alma = Alma::Pratt;
    int paineis = 8;
    float vao = 1200;   // cm
    float altura = 200; // cm: the depth at the apex (the high end of a mono-pitch, a flat truss's)
    float talao = 150;  // cm: the depth at the ends; 0, the chords meet at the supports
    bool almaDeTrelica = false;
    int graus = 0;                  // the truss's plane from X in plan
    Membro membro = Membro::Nenhum; // 2 m, on the top node and under the bottom node at midspan
    Carga carga = Carga::Topo;
    Montagem montagem = Montagem::Unica;
    int trelicas = 3;              // of a roof, 6 m apart; bays of a knee-braced frame
    bool contraventamento = false; // a roof's plane X-braced in its first two bays; knee braces
                                   // from a truss's columns to its bottom chord
    int painelContraventado = 1;
    bool contraventamentoVertical = false; // a roof's plane of end verticals X-braced in two bays
    bool apoioCentral = false;             // a truss on columns: a third column at midspan
    float posicaoMembro = 0.5f;            // of the post and the hanger, along the span
    std::vector<int> paineisAbertos = {};  // panels left without a diagonal (from 0)
    bool succao = false;                   // a knee-braced beam's load up
    float cargaNoMeio = 0;                 // kN/m more along a roof's middle truss's bottom chord

    std::string Descricao() const {
        std::string s = familia + ": " + Nome(forma);
        if (forma != Forma::Fink)
            s += std::string(" ") + Nome(alma) + " of " + std::to_string(paineis) + " panels";
        s += ", " + std::to_string(static_cast<int>(vao / 100)) + " m";
        if (forma != Forma::Plana)
            s += talao > 0 ? ", heel " + std::to_string(static_cast<int>(talao)) + " cm" : ", no heel";
        s += ", depth " + std::to_string(static_cast<int>(altura)) + " cm";
        if (almaDeTrelica) s += ", web of truss bars";
        for (int p : paineisAbertos)
            s += ", panel " + std::to_string(p + 1) + " without a diagonal";
        s += ", " + std::to_string(graus) + " degrees in plan";
        const char* membros[] = {"", ", post", ", hanger", ", post and hanger"};
        s += membros[static_cast<int>(membro)];
        if (membro != Membro::Nenhum)
            s += posicaoMembro == 0.5f
                     ? " at midspan"
                     : " at " + std::to_string(static_cast<int>(posicaoMembro * vao)) + " cm";
        const char* cargas[] = {", loads at the top nodes", ", load along the bottom chord",
                                ", load at the crossing", ", loads down and across"};
        s += cargas[static_cast<int>(carga)];
        if (montagem == Montagem::Cobertura)
            s += ", roof of " + std::to_string(trelicas) +
                 (contraventamento ? almaDeTrelica ? ", its plane braced in two bays by rods"
                                                   : ", its plane braced in two bays by frame bars"
                                   : "") +
                 (contraventamentoVertical ? ", the plane of its end verticals braced in two bays" : "") +
                 (cargaNoMeio != 0 ? ", " + std::to_string(static_cast<int>(cargaNoMeio)) +
                                         " kN/m more along its middle truss's bottom chord"
                                   : "");
        if (montagem == Montagem::SobrePilares)
            s += std::string(contraventamento ? ", on columns with knee braces" : ", on columns") +
                 (apoioCentral ? " and one at midspan" : "");
        if (montagem == Montagem::Joelhos)
            s = familia + ": beam of " + std::to_string(trelicas) + " bays on columns with knee braces, " +
                std::to_string(graus) + " degrees in plan" +
                (membro == Membro::Poste ? ", the columns on above it" : "") + (succao ? ", under suction" : "");
        return s;
    }
};

// What the builder needs from the test: a W 200 x 26.6 bar (A = 34.2 cm², I = 2611 cm⁴ about
// both axes, E = 20500 kN/cm²) of type `tipo` between two points, a node's restraints, a node's
// force (kgf) and a uniform force along the bar in global z (kgf/cm).
struct Construtor {
    std::function<CLinha*(const Ponto&, const Ponto&, int tipo)> barra;
    std::function<void(CPonto*, std::array<int, 6>)> vincular;
    std::function<void(CPonto*, int componente, float valor)> forca;
    std::function<void(CLinha*, float q)> distribuida;
};

// A span of a member: the bars of `membro` sag (their largest, between nodes too) from the
// straight line between the displaced nodes a and b, over `vao` cm (0: a to b in plan).
struct Trecho {
    std::vector<CLinha*> membro;
    const CPonto *a = nullptr, *b = nullptr;
    double vao = 0;
    bool aoLongo = false; // a chain polygonal in plan, read by distance along it (FlechaAoLongo)
};
// Bars the check must read as one member: each of `barras` reads the sag of the member's span of
// largest ratio.
struct Grupo {
    std::string nome;
    std::vector<CLinha*> barras;
    std::vector<Trecho> trechos;
};

// The point `s` cm along the direction `graus` from X in plan, `c` cm to its left, at `z`.
inline Ponto NoPlano(int graus, float s, float c, float z) {
    const double a = graus * std::numbers::pi / 180.0;
    const float co = graus % 180 == 90 ? 0.0f : static_cast<float>(std::cos(a)),
                se = graus % 180 == 0 ? 0.0f : static_cast<float>(std::sin(a));
    return {s * co - c * se, s * se + c * co, z};
}

// One truss as it was built.
struct Trelica {
    std::vector<CLinha*> superior, inferior, alma; // chords from the start
    std::vector<CPonto*> topo, base;               // nodes of each chord from the start
    CPonto* apoios[2] = {};                        // the bottom chord's ends
    CPonto *topoMeio = nullptr, *baseMeio = nullptr;
    std::vector<CLinha*> Banzos() const {
        std::vector<CLinha*> b = inferior;
        b.insert(b.end(), superior.begin(), superior.end());
        return b;
    }
};

class Gerador {
public:
    explicit Gerador(Construtor c) : c_(std::move(c)) {}

    // A bar between two points once: a second bar between the same points (a vertical two
    // trusses share) is the first.
    CLinha* Barra(const Ponto& p, const Ponto& q, int tipo = 4) {
        const auto chave = [](const Ponto& x) {
            return std::tuple{std::lround(x[0] * 10), std::lround(x[1] * 10), std::lround(x[2] * 10)};
        };
        const auto a = chave(p), b = chave(q);
        const auto k = a < b ? std::pair{a, b} : std::pair{b, a};
        if (auto it = barras_.find(k); it != barras_.end()) return it->second;
        return barras_[k] = c_.barra(p, q, tipo);
    }

    // A truss of `l` whose point at (s along, z up) is `ponto(s, z)`, z = 0 at its bottom chord's
    // ends.
    Trelica MontarTrelica(const Layout& l, const std::function<Ponto(float, float)>& ponto) {
        const float L = l.vao, H = l.altura, h0 = l.forma == Forma::Plana ? l.altura : l.talao;
        // A flat Warren without a heel starts its top chord at its first top node.
        const bool talao = l.forma == Forma::Plana ? l.alma != Alma::Warren || l.talao > 0 : l.talao > 0;
        const int tipoAlma = l.almaDeTrelica ? 3 : 4;
        // The chords' heights along the span.
        const auto meio = [&](float s) { return 1.0f - std::fabs(2.0f * s / L - 1.0f); };
        const auto zTopo = [&](float s) -> float {
            switch (l.forma) {
            case Forma::Plana:
                return H;
            case Forma::UmaAgua:
                return h0 + (H - h0) * s / L;
            case Forma::Arco:
                return h0 + (H - h0) * 4.0f * s * (L - s) / (L * L);
            default:
                return h0 + (H - h0) * meio(s);
            }
        };
        // A scissor's bottom chord rises 2.4 degrees to midspan: level enough to be checked.
        const auto zBase = [&](float s) {
            return l.forma == Forma::Tesoura ? 0.042f * L / 2 * meio(s) : 0.0f;
        };
        Trelica t;
        std::vector<float> sTopo, sBase;
        const int n = l.paineis;
        if (l.forma == Forma::Fink) {
            sBase = {0, L / 3, 2 * L / 3, L};
            sTopo = {0, L / 4, L / 2, 3 * L / 4, L};
        } else if (l.alma == Alma::Warren) {
            for (int i = 0; i <= n; ++i)
                (i % 2 == 0 ? sBase : sTopo).push_back(L * static_cast<float>(i) / static_cast<float>(n));
            if (talao) {
                sTopo.insert(sTopo.begin(), 0.0f);
                sTopo.push_back(L);
            }
        } else {
            for (int i = 0; i <= n; ++i)
                sBase.push_back(L * static_cast<float>(i) / static_cast<float>(n));
            // A subdivided truss's top chord has its nodes at the main panel points only.
            for (int i = 0; i <= n; ++i)
                if (l.alma != Alma::Subdividida || i % 2 == 0) sTopo.push_back(sBase[static_cast<std::size_t>(i)]);
        }
        const auto pTopo = [&](float s) { return ponto(s, zTopo(s)); };
        const auto pBase = [&](float s) { return ponto(s, zBase(s)); };
        for (std::size_t i = 0; i + 1 < sBase.size(); ++i) {
            t.inferior.push_back(Barra(pBase(sBase[i]), pBase(sBase[i + 1])));
            t.base.push_back(t.inferior.back()->NoInicial);
        }
        t.base.push_back(t.inferior.back()->NoFinal);
        // With no heel a Warren's top chord starts at its first top node.
        for (std::size_t i = 0; i + 1 < sTopo.size(); ++i) {
            t.superior.push_back(Barra(pTopo(sTopo[i]), pTopo(sTopo[i + 1])));
            t.topo.push_back(t.superior.back()->NoInicial);
        }
        t.topo.push_back(t.superior.back()->NoFinal);
        const auto alma = [&](const Ponto& p, const Ponto& q) {
            // Where the chords meet, a web bar between their nodes would be a chord's.
            if (std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]) < 1) return;
            for (CLinha* b : t.Banzos())
                if ((Perto(*b->NoInicial, p) && Perto(*b->NoFinal, q)) ||
                    (Perto(*b->NoInicial, q) && Perto(*b->NoFinal, p)))
                    return;
            t.alma.push_back(Barra(p, q, tipoAlma));
        };
        // Half way up a vertical: where a K's diagonals meet.
        const auto pMeio = [&](float s) { return ponto(s, (zTopo(s) + zBase(s)) / 2); };
        // The verticals (a Fink's and a Warren's at their ends only, with a heel); a K's inner ones
        // in two halves.
        for (float s : sTopo)
            if (std::find(sBase.begin(), sBase.end(), s) != sBase.end() &&
                (l.forma != Forma::Fink && l.alma != Alma::Warren ? true : s == 0 || s == L)) {
                if (l.alma == Alma::K && s != 0 && s != L) {
                    alma(pBase(s), pMeio(s));
                    alma(pMeio(s), pTopo(s));
                } else {
                    alma(pBase(s), pTopo(s));
                }
            }
        const auto aberto = [&](int p) {
            return std::find(l.paineisAbertos.begin(), l.paineisAbertos.end(), p) != l.paineisAbertos.end();
        };
        if (l.forma == Forma::Fink) {
            // With a heel, its end panels closed by a diagonal.
            if (talao) {
                alma(pBase(0), pTopo(L / 4));
                alma(pBase(L), pTopo(3 * L / 4));
            }
            alma(pBase(L / 3), pTopo(L / 4));
            alma(pBase(L / 3), pTopo(L / 2));
            alma(pBase(2 * L / 3), pTopo(L / 2));
            alma(pBase(2 * L / 3), pTopo(3 * L / 4));
        } else if (l.alma == Alma::Warren) {
            // Bottom nodes at the even panel points, top nodes at the odd ones.
            for (int i = 0; i < n; ++i) {
                const float a = L * static_cast<float>(i) / static_cast<float>(n),
                            b = L * static_cast<float>(i + 1) / static_cast<float>(n);
                if (i % 2 == 0)
                    alma(pBase(a), pTopo(b));
                else
                    alma(pTopo(a), pBase(b));
            }
        } else if (l.alma == Alma::K) {
            // Each panel's two diagonals run from the ends of its outer vertical to the middle of
            // its inner one (nearer midspan).
            for (int p = 0; p < n; ++p) {
                if (aberto(p)) continue;
                const float a = sBase[static_cast<std::size_t>(p)], b = sBase[static_cast<std::size_t>(p) + 1];
                const bool primeiraMetade = 2 * p < n;
                const float fora = primeiraMetade ? a : b, dentro = primeiraMetade ? b : a;
                alma(pTopo(fora), pMeio(dentro));
                alma(pBase(fora), pMeio(dentro));
            }
        } else if (l.alma == Alma::Subdividida) {
            // Each main panel (two of the bottom chord's) has a Pratt diagonal falling to midspan,
            // held at its middle by a half vertical from the bottom chord and a strut to the top
            // node at the panel's inner end.
            for (int p = 0; p + 1 < n; p += 2) {
                if (aberto(p / 2)) continue;
                const float a = sBase[static_cast<std::size_t>(p)], m = sBase[static_cast<std::size_t>(p) + 1],
                            b = sBase[static_cast<std::size_t>(p) + 2];
                const bool primeiraMetade = 2 * p < n;
                const Ponto alto = pTopo(primeiraMetade ? a : b), baixo = pBase(primeiraMetade ? b : a);
                const Ponto meio{(alto[0] + baixo[0]) / 2, (alto[1] + baixo[1]) / 2, (alto[2] + baixo[2]) / 2};
                alma(alto, meio);
                alma(meio, baixo);
                alma(pBase(m), meio);
                alma(meio, pTopo(primeiraMetade ? b : a));
            }
        } else {
            for (int p = 0; p < n; ++p) {
                if (aberto(p)) continue;
                const float a = sBase[static_cast<std::size_t>(p)],
                            b = sBase[static_cast<std::size_t>(p) + 1];
                const bool primeiraMetade = 2 * p < n;
                const bool desce = l.alma == Alma::Pratt       ? primeiraMetade
                                   : l.alma == Alma::Howe      ? !primeiraMetade
                                   : l.alma == Alma::UmSentido ? true
                                                               : p % 2 == 1;
                if (desce)
                    alma(pTopo(a), pBase(b));
                else
                    alma(pBase(a), pTopo(b));
            }
        }
        t.apoios[0] = t.base.front();
        t.apoios[1] = t.base.back();
        for (CPonto* no : t.topo)
            if (Perto(*no, pTopo(L / 2))) t.topoMeio = no;
        for (CPonto* no : t.base)
            if (Perto(*no, pBase(L / 2))) t.baseMeio = no;
        return t;
    }

    // The bars and supports of `l`, loaded; answers the members the check must read.
    std::vector<Grupo> Montar(const Layout& l) {
        switch (l.montagem) {
        case Montagem::Unica:
            return Unica(l);
        case Montagem::Cruzadas:
            return Cruzadas(l);
        case Montagem::Caixao:
            return Caixao(l, false);
        case Montagem::Triangular:
            return Caixao(l, true);
        case Montagem::Cobertura:
            return Cobertura(l);
        case Montagem::SobrePilares:
            return SobrePilares(l);
        case Montagem::Joelhos:
            return Joelhos(l);
        }
        return {};
    }

    static bool Perto(const CPonto& no, const Ponto& p) {
        return std::fabs(no.X - p[0]) + std::fabs(no.Y - p[1]) + std::fabs(no.Z - p[2]) < 0.5f;
    }

    // The bars of a member the check reads: level frame bars.
    static std::vector<CLinha*> Verificadas(const std::vector<CLinha*>& barras) {
        std::vector<CLinha*> v;
        for (CLinha* b : barras) {
            const double dx = b->NoFinal->X - b->NoInicial->X, dy = b->NoFinal->Y - b->NoInicial->Y,
                         dz = b->NoFinal->Z - b->NoInicial->Z;
            if (b->Tipo != 3 && std::fabs(dz) <= std::sin(3 * std::numbers::pi / 180) *
                                                     std::sqrt(dx * dx + dy * dy + dz * dz))
                v.push_back(b);
        }
        return v;
    }
    Grupo GrupoTrelica(const std::string& nome, const Trelica& t, std::vector<CLinha*> membro = {}) {
        const std::vector<CLinha*> banzos = t.Banzos();
        return {nome, Verificadas(banzos), {{membro.empty() ? banzos : membro, t.apoios[0], t.apoios[1], 0}}};
    }
    // Both ends of the bottom chord pinned; held about the truss's axis (both horizontal axes
    // off X and Y).
    void Apoiar(const Trelica& t, int graus) {
        for (CPonto* a : t.apoios)
            c_.vincular(a, {1, 1, 1, graus % 180 != 90, graus % 180 != 0, 0});
    }
    // The top chord's ends, where they are not the supports, held across and about the truss's
    // axis, as a roof's bracing holds them: else a top chord on a web of truss bars turns about
    // the line between its ends.
    static void Travar(const Layout& l, const Trelica& t) {
        for (CPonto* n : {t.topo.front(), t.topo.back()})
            if (n != t.apoios[0] && n != t.apoios[1]) {
                n->Restricoes[0] = l.graus % 180 != 0;
                n->Restricoes[1] = l.graus % 180 != 90;
                n->Restricoes[3] = l.graus % 180 != 90;
                n->Restricoes[4] = l.graus % 180 != 0;
            }
    }
    void CarregarTopo(const Trelica& t, float p) {
        for (CPonto* no : t.topo)
            if (no != t.apoios[0] && no != t.apoios[1]) c_.forca(no, 2, -p);
    }
    void CarregarBase(const Trelica& t, float q) {
        for (CLinha* b : t.inferior)
            c_.distribuida(b, -q);
    }
    // The post on the top node and the hanger under the bottom one at `posicaoMembro`, 2 m, each
    // carrying 20 kN at its far end.
    void Membros(const Layout& l, const Trelica& t) {
        // The top and bottom nodes at that place along the span.
        const auto em = [&](const std::vector<CPonto*>& nos) -> const CPonto* {
            const float s = l.posicaoMembro * l.vao;
            for (const CPonto* n : nos)
                if (std::fabs(std::hypot(n->X - t.apoios[0]->X, n->Y - t.apoios[0]->Y) - s) < 0.5f) return n;
            return nullptr;
        };
        const CPonto* topo = em(t.topo);
        const CPonto* base = em(t.base);
        if ((l.membro == Membro::Poste || l.membro == Membro::PosteEPendural) && topo) {
            const CPonto* p = topo;
            CLinha* b = Barra({p->X, p->Y, p->Z}, {p->X, p->Y, p->Z + 200});
            c_.forca(b->NoFinal, 2, -20 * kN);
        }
        if ((l.membro == Membro::Pendural || l.membro == Membro::PosteEPendural) && base) {
            const CPonto* p = base;
            CLinha* b = Barra({p->X, p->Y, p->Z}, {p->X, p->Y, p->Z - 200});
            c_.forca(b->NoFinal, 2, -20 * kN);
        }
    }
    void Carregar(const Layout& l, const Trelica& t) {
        if (l.carga == Carga::BanzoInferior)
            CarregarBase(t, 2 * kN / 100);
        else
            CarregarTopo(t, 10 * kN);
    }

private:
    std::vector<Grupo> Unica(const Layout& l) {
        const Trelica t = MontarTrelica(l, [&](float s, float z) { return NoPlano(l.graus, s, 0, z); });
        Apoiar(t, l.graus);
        Travar(l, t);
        Carregar(l, t);
        Membros(l, t);
        return {GrupoTrelica("truss", t)};
    }

    // Two equal trusses crossing square in plan at their midspans, sharing the vertical there.
    // Neither holds the other: each carries its share of the loads over its own span, the load
    // at the crossing included.
    std::vector<Grupo> Cruzadas(const Layout& l) {
        std::vector<Grupo> g;
        for (int k = 0; k < 2; ++k) {
            const int graus = l.graus + 90 * k;
            const Trelica t =
                MontarTrelica(l, [&](float s, float z) { return NoPlano(graus, s - l.vao / 2, 0, z); });
            Apoiar(t, graus);
            // At the crossing only; or at every top node but the shared one; or along the
            // bottom chords.
            if (l.carga == Carga::Cruzamento) {
                if (k == 0) c_.forca(t.topoMeio, 2, -20 * kN);
            } else if (l.carga == Carga::BanzoInferior) {
                CarregarBase(t, 2 * kN / 100);
            } else {
                for (CPonto* no : t.topo)
                    if (no != t.apoios[0] && no != t.apoios[1] && no != t.topoMeio) c_.forca(no, 2, -10 * kN);
            }
            g.push_back(GrupoTrelica("truss " + std::to_string(k + 1), t));
        }
        return g;
    }

    // A box of two vertical faces 1 m apart, tied at every node by level bars and braced in
    // the top and bottom planes (four chords); or of two faces leaning to a shared bottom chord,
    // their top chords 1.5 m apart, tied and braced at the top (three chords). Loaded down at
    // both faces' top nodes, or down and across at the first face's only. The box is one member:
    // each face's chords read the largest sag of all its chords (a load across sinks one face
    // more than the other).
    std::vector<Grupo> Caixao(const Layout& l, bool triangular) {
        const float largura = triangular ? 150 : 100;
        Trelica f[2];
        for (int k = 0; k < 2; ++k) {
            const float c = triangular ? (k == 0 ? -largura / 2 : largura / 2) : k * largura;
            f[k] = MontarTrelica(l, [&](float s, float z) {
                const float h = l.forma == Forma::Plana ? l.altura : std::max(l.altura, 1.0f);
                return NoPlano(l.graus, s, triangular ? c * z / h : c, z);
            });
        }
        for (std::size_t i = 0; i < f[0].topo.size(); ++i) {
            Barra(Pt(f[0].topo[i]), Pt(f[1].topo[i]));
            if (i + 1 < f[0].topo.size()) Barra(Pt(f[0].topo[i]), Pt(f[1].topo[i + 1]), 3);
        }
        if (!triangular)
            for (std::size_t i = 0; i < f[0].base.size(); ++i) {
                Barra(Pt(f[0].base[i]), Pt(f[1].base[i]));
                if (i + 1 < f[0].base.size()) Barra(Pt(f[0].base[i]), Pt(f[1].base[i + 1]), 3);
            }
        for (int k = 0; k < (triangular ? 1 : 2); ++k)
            for (CPonto* a : f[k].apoios)
                c_.vincular(a, {1, 1, 1, 0, 0, 0});
        if (triangular) {
            // The top chords' ends held across.
            for (int k = 0; k < 2; ++k)
                for (CPonto* n : {f[k].topo.front(), f[k].topo.back()}) {
                    n->Restricoes[0] = l.graus % 180 != 0;
                    n->Restricoes[1] = l.graus % 180 != 90;
                }
        }
        // Down on both faces' top nodes; or down and across on the first face's only.
        const Ponto atraves = NoPlano(l.graus, 0, 1, 0);
        for (int k = 0; k < (l.carga == Carga::Atravessada ? 1 : 2); ++k)
            for (CPonto* no : f[k].topo) {
                if (no == f[k].apoios[0] || no == f[k].apoios[1]) continue;
                c_.forca(no, 2, -10 * kN);
                if (l.carga == Carga::Atravessada)
                    for (int x = 0; x < 2; ++x)
                        if (std::fabs(atraves[static_cast<std::size_t>(x)]) > 1e-6f)
                            c_.forca(no, x,
                                     (triangular ? 5 : 10) * kN * atraves[static_cast<std::size_t>(x)]);
            }
        std::vector<CLinha*> todos = f[0].Banzos();
        for (CLinha* b : f[1].Banzos())
            if (std::find(todos.begin(), todos.end(), b) == todos.end()) todos.push_back(b);
        return {GrupoTrelica("first face", f[0], todos), GrupoTrelica("second face", f[1], todos)};
    }

    // Trusses 6 m apart carrying a level purlin at every top node, 3 kN/m on the purlins;
    // answers each truss and each purlin bar (over its own 6 m).
    std::vector<Grupo> Cobertura(const Layout& l) {
        std::vector<Grupo> g;
        std::vector<Trelica> t;
        for (int k = 0; k < l.trelicas; ++k) {
            t.push_back(MontarTrelica(
                l, [&](float s, float z) { return NoPlano(l.graus, s, 600.0f * static_cast<float>(k), z); }));
            Apoiar(t.back(), l.graus);
            Travar(l, t.back());
            g.push_back(GrupoTrelica("truss " + std::to_string(k + 1), t.back()));
        }
        for (std::size_t i = 0; i < t[0].topo.size(); ++i)
            for (int k = 0; k + 1 < l.trelicas; ++k) {
                CLinha* terca = Barra(Pt(t[static_cast<std::size_t>(k)].topo[i]),
                                      Pt(t[static_cast<std::size_t>(k) + 1].topo[i]));
                if (l.carga == Carga::Topo) c_.distribuida(terca, -3 * kN / 100);
                // An unloaded purlin between the trusses' supports has no sag to read.
                const bool apoiada = t[0].topo[i] == t[0].apoios[0] || t[0].topo[i] == t[0].apoios[1];
                if (l.carga == Carga::Topo || (l.cargaNoMeio != 0 && !apoiada))
                    g.push_back({"purlin " + std::to_string(i) + ", bay " + std::to_string(k + 1),
                                 {terca},
                                 {{{terca}, terca->NoInicial, terca->NoFinal, 600}}});
            }
        if (l.carga == Carga::BanzoInferior)
            for (const Trelica& x : t)
                CarregarBase(x, 2 * kN / 100);
        if (l.cargaNoMeio != 0) CarregarBase(t[t.size() / 2], l.cargaNoMeio * kN / 100);
        if (l.contraventamento) {
            // X braces in the first two bays: of truss bars crossing each other unjoined, or of
            // frame bars joined where they cross.
            const std::size_t i = static_cast<std::size_t>(l.painelContraventado);
            for (std::size_t k = 0; k < 2 && k + 1 < t.size(); ++k) {
                const Ponto a = Pt(t[k].topo[i]), b = Pt(t[k].topo[i + 1]), c = Pt(t[k + 1].topo[i]),
                            d = Pt(t[k + 1].topo[i + 1]);
                if (l.almaDeTrelica) {
                    Barra(a, d, 3);
                    Barra(b, c, 3);
                    continue;
                }
                const Ponto m{(a[0] + d[0]) / 2, (a[1] + d[1]) / 2, (a[2] + d[2]) / 2};
                for (const Ponto& p : {a, b, c, d})
                    Barra(p, m);
            }
        }
        if (l.contraventamentoVertical)
            // An X brace and a strut of truss bars in the plane of the end verticals, in the first
            // two bays.
            for (std::size_t k = 0; k < 2 && k + 1 < t.size(); ++k) {
                Barra(Pt(t[k].base.front()), Pt(t[k + 1].topo.front()), 3);
                Barra(Pt(t[k].topo.front()), Pt(t[k + 1].base.front()), 3);
                Barra(Pt(t[k].base.front()), Pt(t[k + 1].base.front()), 3);
            }
        return g;
    }

    // The truss on 3 m columns clamped at their feet, under its bottom chord's ends (in line
    // with its end verticals when it has a heel); knee braces from 1 m down the columns to the
    // bottom chord's first panel nodes when asked. The braces do not carry the truss: where they
    // meet it they give way at about 60 to 175 kN/cm (their force over the node's drop, the
    // columns bending at the knees), where the truss stands stiffer (220 kN/cm at midspan for the
    // flat one, several times that at its first panel point), so they go down with it and it
    // spans between its columns.
    std::vector<Grupo> SobrePilares(const Layout& l) {
        const auto ponto = [&](float s, float z) { return NoPlano(l.graus, s, 0, z); };
        const Trelica t = MontarTrelica(l, ponto);
        for (int k = 0; k < 2; ++k) {
            const CPonto* topo = t.apoios[k];
            const Ponto pe{topo->X, topo->Y, topo->Z - 300}, joelho{topo->X, topo->Y, topo->Z - 100};
            CLinha* pilar = l.contraventamento ? Barra(pe, joelho) : Barra(pe, Pt(topo));
            c_.vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
            if (l.contraventamento) {
                Barra(joelho, Pt(topo));
                Barra(joelho, Pt(k == 0 ? t.base[1] : t.base[t.base.size() - 2]));
            }
        }
        if (l.apoioCentral && t.baseMeio) {
            const CPonto* topo = t.baseMeio;
            c_.vincular(Barra({topo->X, topo->Y, topo->Z - 300}, Pt(topo))->NoInicial, {1, 1, 1, 1, 1, 1});
        }
        Travar(l, t);
        Carregar(l, t);
        Membros(l, t);
        Grupo g = GrupoTrelica("truss", t);
        if (l.apoioCentral && t.baseMeio) {
            // Held at midspan too: two spans.
            const CPonto* pontos[] = {t.apoios[0], t.baseMeio, t.apoios[1]};
            const auto lugar = [&](const CPonto* n) {
                return std::hypot(n->X - t.apoios[0]->X, n->Y - t.apoios[0]->Y);
            };
            g.trechos.clear();
            for (int k = 0; k < 2; ++k) {
                Trecho x{{}, pontos[k], pontos[k + 1], 0};
                for (CLinha* b : t.Banzos()) {
                    const double meio = (lugar(b->NoInicial) + lugar(b->NoFinal)) / 2;
                    if (meio > lugar(pontos[k]) && meio < lugar(pontos[k + 1])) x.membro.push_back(b);
                }
                g.trechos.push_back(x);
            }
        }
        return {g};
    }

    // A beam of `trelicas` bays of 6 m at 4 m on columns clamped at their feet, each column with
    // a knee brace from 1 m below the beam to 1 m along it on each side, 10 kN/m down (up under
    // suction); the columns go on 2 m above the beam with 20 kN at their tops when a post is
    // asked. Each bay's beam spans between its braces' ends (the braces, at about 115 kN/cm, are
    // stiffer there than the beam, 50 kN/cm); the 1 m from an end column's head to its brace is
    // a span of its own, no cantilever from the sinking brace.
    std::vector<Grupo> Joelhos(const Layout& l) {
        const auto ponto = [&](float s, float z) { return NoPlano(l.graus, s, 0, z); };
        const int vaos = std::max(1, l.trelicas);
        std::vector<Grupo> g;
        for (int k = 0; k <= vaos; ++k) {
            const float x = 600.0f * static_cast<float>(k);
            CLinha* pilar = Barra(ponto(x, 0), ponto(x, 300));
            c_.vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
            Barra(ponto(x, 300), ponto(x, 400));
            if (k > 0) Barra(ponto(x, 300), ponto(x - 100, 400));
            if (k < vaos) Barra(ponto(x, 300), ponto(x + 100, 400));
            if (l.membro == Membro::Poste)
                c_.forca(Barra(ponto(x, 400), ponto(x, 600))->NoFinal, 2, -20 * kN);
        }
        for (int k = 0; k < vaos; ++k) {
            const float x = 600.0f * static_cast<float>(k);
            std::vector<CLinha*> viga;
            for (float a : {0.0f, 100.0f, 300.0f, 500.0f})
                viga.push_back(Barra(ponto(x + a, 400), ponto(x + (a == 0     ? 100
                                                                   : a == 500 ? 600
                                                                              : a + 200),
                                                              400)));
            for (CLinha* b : viga)
                c_.distribuida(b, (l.succao ? 10 : -10) * kN / 100);
            g.push_back({"bay " + std::to_string(k + 1) + " between its braces",
                         {viga[1], viga[2]},
                         {{{viga[1], viga[2]}, viga[1]->NoInicial, viga[2]->NoFinal, 400}}});
            // The beam's ends, from the end columns' heads to their braces.
            for (CLinha* b : {viga[0], viga[3]})
                if (b == viga[0] ? k == 0 : k + 1 == vaos)
                    g.push_back({"from the end column to its brace", {b}, {{{b}, b->NoInicial, b->NoFinal, 100}}});
        }
        return g;
    }

    static Ponto Pt(const CPonto* n) { return {n->X, n->Y, n->Z}; }

    Construtor c_;
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, CLinha*> barras_;
};

// The generated table, by family: every kind of truss with every web, with and without a heel,
// each in four rows that turn through the post and the hanger, the loads, the plan angles, the
// webs of frame bars and of truss bars, the depths and the panel counts; trusses crossing, boxes,
// roofs with and without bracing in their plane, trusses on columns with and without knee braces,
// and knee-braced beams (no truss at all), under load and under suction.
inline std::vector<Layout> Tabela() {
    std::vector<Layout> t;
    const int angulos[] = {0, 30, 60};
    int k = 0;
    for (Forma f : {Forma::Plana, Forma::DuasAguas, Forma::UmaAgua, Forma::Fink, Forma::Tesoura, Forma::Arco})
        for (Alma a : {Alma::Pratt, Alma::Howe, Alma::Warren, Alma::WarrenMontantes, Alma::UmSentido}) {
            if (f == Forma::Fink && a != Alma::Pratt) continue;
            if (a == Alma::UmSentido && f != Forma::Plana && f != Forma::UmaAgua && f != Forma::DuasAguas)
                continue;
            for (float talao : {0.0f, 100.0f}) {
                if (f == Forma::Plana && talao == 0 && a != Alma::Warren) continue;
                for (int r = 0; r < 4; ++r, ++k) {
                    Layout l;
                    l.familia = "single";
                    l.forma = f;
                    l.alma = a;
                    l.talao = talao;
                    l.membro = static_cast<Membro>(r);
                    l.posicaoMembro = (k / 3) % 3 == 2 ? 0.25f : 0.5f;
                    l.carga = (k + r / 2) % 2 ? Carga::BanzoInferior : Carga::Topo;
                    l.graus = k % 7 == 6 ? 90 : angulos[(k + r) % 3];
                    l.almaDeTrelica = (k / 2 + r) % 2 == 1;
                    const float alturas[] = {200, 300, 450};
                    l.altura = f == Forma::Plana ? (k % 2 ? 150.0f : 100.0f) : alturas[(k + r) % 3];
                    // A Warren's apex is a top node: half its panels odd.
                    const int paineis[] = {6, 8, 12};
                    l.paineis = a == Alma::Warren ? (r % 2 ? 10 : 6) : paineis[(k + 2 * r) % 3];
                    t.push_back(l);
                }
            }
        }
    // Spans other than 12 m: a 24 m pitched Howe without a heel, an 18 m mono-pitch Pratt.
    t.push_back({.familia = "single",
                 .forma = Forma::DuasAguas,
                 .alma = Alma::Howe,
                 .paineis = 16,
                 .vao = 2400,
                 .altura = 300,
                 .talao = 0,
                 .graus = 30});
    t.push_back({.familia = "single",
                 .forma = Forma::UmaAgua,
                 .alma = Alma::Pratt,
                 .paineis = 12,
                 .vao = 1800,
                 .altura = 300,
                 .talao = 100,
                 .graus = 60,
                 .membro = Membro::Poste});

    k = 0;
    for (Forma f : {Forma::Plana, Forma::DuasAguas})
        for (Alma a : {Alma::Pratt, Alma::Howe, Alma::WarrenMontantes})
            for (Carga c : {Carga::Topo, Carga::BanzoInferior, Carga::Cruzamento}) {
                Layout l;
                l.familia = "crossing";
                l.montagem = Montagem::Cruzadas;
                l.forma = f;
                l.alma = a;
                l.altura = f == Forma::Plana ? 150.0f : 250.0f;
                l.talao = 100;
                l.carga = c;
                l.graus = angulos[k++ % 3];
                t.push_back(l);
            }

    for (Montagem m : {Montagem::Caixao, Montagem::Triangular})
        for (Alma a : {Alma::Pratt, Alma::WarrenMontantes})
            for (Carga c : {Carga::Topo, Carga::Atravessada}) {
                Layout l;
                l.familia = "box";
                l.montagem = m;
                l.alma = a;
                l.altura = 150;
                l.carga = c;
                l.graus = a == Alma::Pratt ? 0 : 30;
                t.push_back(l);
            }

    k = 0;
    for (Forma f : {Forma::Plana, Forma::DuasAguas, Forma::UmaAgua, Forma::Arco})
        for (Alma a : {Alma::Pratt, Alma::Howe})
            for (int contraventado = 0; contraventado < 3; ++contraventado) {
                if (f == Forma::Plana && contraventado == 1) continue;
                Layout l;
                l.familia = "roof";
                l.montagem = Montagem::Cobertura;
                l.forma = f;
                l.alma = a;
                l.altura = f == Forma::Plana ? 150.0f : k % 3 ? 250.0f : 400.0f;
                l.talao = k % 2 || contraventado == 2 ? 100.0f : 0.0f;
                l.contraventamento = contraventado == 1;
                l.contraventamentoVertical = contraventado == 2;
                l.almaDeTrelica = k % 2;
                l.painelContraventado = k % 3;
                l.trelicas = 3 + k % 2;
                l.carga = k % 5 == 4 ? Carga::BanzoInferior : Carga::Topo;
                l.graus = angulos[k++ % 3];
                t.push_back(l);
            }
    // Four 24 m pitched Howes without a heel, braced in their roof's plane.
    t.push_back({.familia = "roof",
                 .forma = Forma::DuasAguas,
                 .alma = Alma::Howe,
                 .paineis = 16,
                 .vao = 2400,
                 .altura = 300,
                 .talao = 0,
                 .montagem = Montagem::Cobertura,
                 .trelicas = 4,
                 .contraventamento = true});
    // Trusses of unequal load under their purlins, loaded or not: the purlins rest on the trusses'
    // sloped chords, stiffer there than they, and each reads its own bay.
    for (Carga c : {Carga::Topo, Carga::BanzoInferior})
        for (Forma f : {Forma::DuasAguas, Forma::UmaAgua})
            t.push_back({.familia = "roof",
                         .forma = f,
                         .alma = f == Forma::UmaAgua ? Alma::Pratt : Alma::Howe,
                         .altura = 250,
                         .talao = 0,
                         .graus = c == Carga::Topo ? 0 : 60,
                         .carga = c,
                         .montagem = Montagem::Cobertura,
                         .cargaNoMeio = 4});

    k = 0;
    for (Forma f : {Forma::Plana, Forma::DuasAguas, Forma::UmaAgua})
        for (Alma a : {Alma::Pratt, Alma::Howe})
            for (int pilares = 0; pilares < 3; ++pilares) {
                Layout l;
                l.familia = "on columns";
                l.montagem = Montagem::SobrePilares;
                l.forma = f;
                l.alma = a;
                l.altura = f == Forma::Plana ? 150.0f : 250.0f;
                l.talao = k % 2 ? 0.0f : 100.0f;
                l.contraventamento = pilares == 1;
                l.apoioCentral = pilares == 2;
                l.carga = k % 3 == 2 ? Carga::BanzoInferior : Carga::Topo;
                l.membro = k % 4 == 1 ? Membro::Poste : k % 4 == 3 ? Membro::Pendural : Membro::Nenhum;
                l.posicaoMembro = pilares == 2 ? 0.25f : 0.5f;
                l.graus = angulos[k++ % 3];
                t.push_back(l);
            }

    // The four rows turn through the three angles in plan: 30 and 60 degrees for one bay, 60
    // and 0 for two.
    for (int vaos : {1, 2})
        for (Membro m : {Membro::Nenhum, Membro::Poste})
            t.push_back({.familia = "knee braces",
                         .graus = angulos[(vaos + static_cast<int>(m)) % 3],
                         .membro = m,
                         .montagem = Montagem::Joelhos,
                         .trelicas = vaos});
    t.push_back({.familia = "knee braces", .graus = 30, .montagem = Montagem::Joelhos, .trelicas = 2, .succao = true});
    return t;
}

} // namespace TrelicasGeradas
