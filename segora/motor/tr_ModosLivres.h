#pragma once
// The algebra of free motions (the judgement of which motions are free is tr_MovimentosLivres.h):
// a motion's equations and values, motions that share equations grouped under an orthonormal
// basis of what they span (taken out one after the other, the second would put back part of the
// first), the work a load does along them, and where an elimination meets them. Shared by the
// band and the sparse factor.
#include <functional>
#include <vector>

namespace segora {

// The work a load does along a free motion, against the load's size times the motion's: above
// this it is a load; below it, round-off (a bending moment turned to global axes keeps parts of
// 1e-16 on the other rotations, and the elimination adds its own).
constexpr double TrabalhoDesprezivel = 1e-9;

// A motion: its nonzero components, equation and value.
struct ModoLivre {
    std::vector<int> Linhas;
    std::vector<double> Valores;
};

// An equation eliminated without stiffness: the structure has a free motion there (a mechanism),
// the unit at this equation with what the equations eliminated before it make it drag along.
struct PivoNulo {
    int Equacao; // in the band's order
    // The load does work along the free motion in some right-hand side: the mechanism moves
    // under it and there is no answer.
    bool ComCarga;
    // The equation had stiffness of its own, so the free motion moves bars (a twist, a sway);
    // false for a direction that no bar reaches (a rotation where only axial bars meet).
    bool ComRigidez = false;
    // That free motion, for one with stiffness: the unit here and what it drags along.
    ModoLivre Modo = {};
};

// Free motions that share equations, as one: an orthonormal basis of what they span, and the
// motions it was made from (their indices in the list grouped).
struct GrupoLivre {
    std::vector<ModoLivre> Base;
    std::vector<int> Origens;
};

// Joins the motions that share an equation, directly or through others, and gives each group an
// orthonormal basis (unless `base` is false: the groups alone); a motion that adds nothing to
// what its group spans leaves no vector.
std::vector<GrupoLivre> AgruparModos(const std::vector<ModoLivre>& modos, bool base = true);

// Takes out of each of the ns solutions in f (row-major, ns per row) its part along the groups.
void TirarModos(const std::vector<GrupoLivre>& grupos, double* f, int ns);

// The size (Euclidean norm) of each of the ns right-hand sides of the n rows of f (row-major).
std::vector<double> NormasDasCargas(const double* f, int n, int ns);

// Whether some of the ns right-hand sides in f does work along the group beyond round-off
// against its own size (`normas`, one per right-hand side) and beyond what `folga`, when given,
// allows each motion of the group's basis (per right-hand side, into its last argument).
bool GrupoCarregado(const GrupoLivre& g, const double* f, int ns, const std::vector<double>& normas,
                    const std::function<void(const ModoLivre&, const double*, int, double*)>& folga = {});

// The equations at which an elimination in the given order meets the group's motions without
// stiffness: the last component, in that order, of each motion of the group once they are
// combined so that no two end alike (`posicao`: each equation's place in the order).
std::vector<int> PivosDoGrupo(const GrupoLivre& g, const std::vector<int>& posicao);
// The same equations, and for each the group's motion combined to be 1 there and 0 at the others.
// With `parte`, a motion ends first where it moves by at least that part of its largest component
// (and where it can, after): a hold there is taken along the motion's own move, never along what
// is left of it where another ended.
std::vector<int> PivosDoGrupo(const GrupoLivre& g, const std::vector<int>& posicao, std::vector<ModoLivre>& movimentos,
                              double parte = 0.0);

// Eigenvalues (ascending) and unit eigenvectors of the symmetric n x n matrix a (row-major, used
// as work space); vector k is column k of `vetores` (row-major n x n).
void AutovaloresSimetrica(int n, std::vector<double> a, std::vector<double>& valores,
                          std::vector<double>& vetores);

} // namespace segora
