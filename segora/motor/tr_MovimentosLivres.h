#pragma once
// Which motions of the structure are free: one judgement, made here for the band and for the
// sparse factor alike.
//
// A motion is free when the bars resist it by no more than the rounding of the coordinates to
// the millimetre could make them resist it, and nothing else holds it: no support, no spring of
// the model, no bar's torsion carried to something that holds. The rounding moves each end of a
// bar by up to half a millimetre along each coordinate in which its ends differ (where they are
// equal the model says the bar lies along it), which tilts the bar by that over its length. A
// motion square to a bar as it was meant meets the bar's stiffness times that tilt squared and no
// more; a load meant along the bar does work along the motion by the load times that tilt and no
// more.
//
// Free motions are looked for where they are, each at the cost of its own nodes and bars:
//  1. a direction that no bar reaches (the turns of a node where only truss bars meet);
//  2. a node's move out of the line or the plane of its bars, where none of them bends across it
//     (truss bars, bars hinged in bending at both ends): a crossing node of an X brace, a node of
//     a plane truss, an inner node of a line of truss bars; each node alone;
//  3. turns that only torsion or the rounding's kink could resist: the twist of a line of frame
//     bars, a node where only hinged bars meet, lines that share such nodes together. Torsion is
//     no rounding: a twist that a bar's torsion carries to something that holds it is held,
//     however much stiffer the bending beside it is;
//  4. what is left, a mechanism of the whole (a sway, a chain of hinges), where the elimination
//     meets a pivot of round-off.
// A free motion that the loads move beyond the trace the rounding could give them along it has
// no answer: the run ends naming it (by its node and bars, by its bars and their own axis, or by
// a node and a direction). One that no load moves is held where it is, as a support along it
// would hold it, and named in a warning: the answer is that of the structure so held, the
// second-order cycles hold it alike, and an answer stands only once it satisfies the equations
// it says it solved.
#include "tr_CalculosDados.h"
#include "tr_ModosLivres.h"

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace segora {

// Where a free motion is held, as a support along it would hold it: the translations (Base 0)
// or the turns (Base 3) of node No (input order) turned to the columns of Q, the first Quantas
// of which are held.
struct Presa {
    int No = -1;
    int Base = 0;
    int Quantas = 0;
    double Q[3][3] = {}; // Q[i][k]: component i of column k
};

// A free motion found before the solution (steps 2 and 3), equations in the solution's order.
struct LivreLocal {
    GrupoLivre Grupo;
    bool Carregado = false;
    int No = -1; // a node's move (step 2): its input number; -1 for turns
};

// The matrix the holds go into, whichever stores it.
struct AcessoMatriz {
    std::function<double&(int)> Diagonal;
    // Every other stored entry of equation e: f(other equation, entry).
    std::function<void(int, const std::function<void(int, double&)>&)> Acoplamentos;
};

class TJuizoLivres {
public:
    using Mensageiro = TCalculosDados::Mensageiro;
    // `nova`: each input node's place in the solution's order; `original` the reverse.
    TJuizoLivres(const TCalculosDados& d, const std::vector<int>& nova, const std::vector<int>& original);

    int Equacao(int no, int componente) const { return nova_[no] * d_.ndf + componente; }

    // Step 1: the equations (solution's order) that a right-hand side loads beyond round-off
    // against that column's size; f holds n rows of ns columns.
    static std::vector<PivoNulo> SemRigidez(const std::vector<int>& equacoes, const double* f, int n, int ns);
    // Steps 2 and 3: `fixas` marks the equations already held (supports, step 1); f holds the
    // right-hand sides (ns columns, the first `estados` of them load states whose bar loads'
    // fixed-end forces are still in the end-force table).
    std::vector<LivreLocal> Localizar(const std::vector<char>& fixas, const double* f, int ns, int estados) const;
    // The holds of a group's motions: a motion alone about its turn (or along its move) where it
    // turns (moves) most, the input's first node among those alike; several, each where it alone
    // moves if it can, so that a hold takes nothing from another.
    void PresasDoGrupo(const GrupoLivre& g, std::vector<Presa>& presas) const;

    // The free motions named, loaded first and then the warnings, and false, with the run's end,
    // when some load moves one: `semRigidez` (step 1), `locais` (steps 2 and 3) and `globais`
    // (step 4, with the pivots where the band meets each, found here when not given, and which a
    // load moves). `posicao`: each equation's place in the band's order.
    bool Avisar(const std::vector<PivoNulo>& semRigidez, const std::vector<LivreLocal>& locais,
                const std::vector<GrupoLivre>& globais, const std::vector<std::vector<int>>& pivos,
                const std::vector<char>& carregados, const std::vector<int>& posicao,
                const Mensageiro& mensagem) const;

    // The bars (1-based, ascending) that the group's motions turn about their own axis, when they
    // move no node along and only turn them; none otherwise.
    std::vector<int> BarrasQueTorcem(const GrupoLivre& g) const;

private:
    const TCalculosDados& d_;
    const std::vector<int>& nova_;
    const std::vector<int>& original_;
    std::vector<std::vector<int>> barrasDoNo_; // each input node's bars, 0-based
    // How each node was meant: its coordinates as read where they say more than the millimetre,
    // known then; as rounded where they were typed to it, uncertain then by half a millimetre.
    std::vector<std::array<double, 3>> meta_;
    std::vector<std::array<char, 3>> incerto_;     // typed to the millimetre
    std::vector<std::array<double, 3>> incerteza_; // how far off what was meant it may be
    // Per node, the largest tilt that uncertainty may give a frame bar there; and the axis a line
    // of bars that bend there was meant to have (set by the judgement of turns).
    std::vector<double> incertoGiro_;
    mutable std::unordered_map<int, std::array<double, 3>> eixoPretendido_;
    // A bar as it was meant: its axis, length, and how far off each coordinate of its ends may be.
    void Pretendida(int b, double e[3], double& L, double u[3]) const;

    // The work of the moments at the node in column s along a unit turn `giro` there: all of it,
    // what they do of their own (the bars' bending moments left out, along the line's axis as it
    // was meant), and what the rounding may leave of that besides round-off.
    struct TrabalhoGiro {
        double Total, Proprio, Folga;
    };
    TrabalhoGiro TrabalhoNoGiro(int no, const double* giro, const std::vector<char>& fixas, const double* f, int ns,
                                int s, int estados) const;
    std::vector<LivreLocal> Deslizes(const std::vector<char>& fixas, const double* f, int ns) const;
    std::vector<LivreLocal> Giros(const std::vector<char>& fixas, const double* f, int ns, int estados) const;
    // The bars (1-based, ascending) at the node when none bends across it and the move `t` is
    // square to each, up to the tilt the rounding may give it over the larger of |t| and
    // `escala`; `emLinha` says whether they lie along one line (else in one plane). None
    // otherwise.
    std::vector<int> BarrasAtravessadas(int no, const double* t, double escala, bool& emLinha) const;
};

// Turns the node blocks of the holds' nodes to their Q and holds the first columns there: their
// rows and columns emptied, a unit diagonal. Equations in the solution's order through `equacao`.
void AplicarPresas(const std::vector<Presa>& presas, const std::function<int(int, int)>& equacao,
                   AcessoMatriz& m);
// The right-hand sides (ns columns, row-major) into the held bases, the held parts at 0; back
// again with `voltar`.
void GirarPresas(const std::vector<Presa>& presas, const std::function<int(int, int)>& equacao, double* f, int ns,
                 bool voltar);

// How far the rounding of the coordinates to `milimetro` may tilt a bar (its ends differing by
// d, of length L) toward the unit direction n: half a millimetre at each end along each
// coordinate in which its ends differ, over its length.
double InclinacaoArredondamento(double milimetro, const double d[3], double L, const double* n);

// Bending released at both ends (release bits): the bar does not resist its ends moving across it.
inline constexpr int SemFlexao = (1 << 4) | (1 << 5) | (1 << 10) | (1 << 11);

// Name of a component of a node: "Dx", "Dy", "Dz", "Rx", "Ry", "Rz".
const char* NomeComponente(int componente);

} // namespace segora
