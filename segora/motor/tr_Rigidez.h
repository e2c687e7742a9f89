#pragma once
// Stiffness of one bar: the local matrix with semi-rigid ends and released degrees of freedom
// condensed out, the rotation between local and global axes and the global matrix. Local
// degrees of freedom: u, v, w, θx, θy, θz at the start node, then at the end node (6 per bar
// with 3 per node: u, v, w at each end).
#include <array>

namespace segora {

class TCalculosDados;

constexpr int MaxGrausBarra = 12;
using MatrizBarra = std::array<std::array<double, MaxGrausBarra>, MaxGrausBarra>;
using VetorBarra = std::array<double, MaxGrausBarra>;

// Bar type codes that carry axial force only.
inline bool BarraAxial(int tipo) {
    return tipo == 3 || tipo == 9 || tipo == 10;
}

// What the element mechanics needs of one bar.
struct DadosBarra {
    double A = 0, E = 0, Ix = 0, Iy = 0, Iz = 0, G = 0, Beta = 0;
    double Dx = 0, Dy = 0, Dz = 0, L = 0; // end node minus start node
    double Ri = 0, Rj = 0;                // fixity factors (0 reads as rigid)
    int Tipo = 4;
    int Mascara = 0; // release bits, one per local degree of freedom
    // Second order: the local end forces of the previous cycle (12 values), whose axial force
    // and moments give the bar its geometric stiffness; none outside the cycles after the first.
    const double* EsforcosAnteriores = nullptr;
    bool CaboFrouxo = false; // a softened cable, which adds no stiffness at all
};
DadosBarra LerDadosBarra(const TCalculosDados& d, int barra); // 0-based

// Local 12x12 matrix of a bar of a 6-DOF model with its semi-rigid ends (no releases), and
// its geometric stiffness when the bar carries the forces of a previous cycle.
// False for a bar of zero length (matrix cleared).
bool MatrizLocalPortico(const DadosBarra& b, MatrizBarra& k);
// Geometric stiffness (local 12x12) of a bar under the end forces f of the previous cycle: the
// terms of its axial force and of its end moments, with the end moments semi-tangential at the
// joints. Axial-only bars get the string stiffness P/L on their transverse translations; grid
// bars (no area in the analysis) nothing.
void MatrizGeometrica(const DadosBarra& b, const double* f, MatrizBarra& g);
// Scales the w-θy bending terms for the fixity factors ri and rj.
void MatrizSemiRigida(double ri, double rj, MatrizBarra& k);
// Condenses the released degrees of freedom (mask bits) out of the n x n matrix; a released
// degree of freedom that has no stiffness is dropped. False when the released block cannot
// be inverted (torsion released at both ends, for one); the matrix is then unchanged.
bool MatrizComDescontinuidades(int mascara, MatrizBarra& k, int n);
// Gauss-Jordan inversion without pivoting of the n x n block; false on a pivot that vanishes
// against the block's largest entry.
bool InverterMatriz(int n, MatrizBarra& a);
// Block-diagonal rotation (rows: local axes in global components) for n = 6 or 12.
void MatrizRotacaoBarra(const DadosBarra& b, double toleranciaEixo, int n, MatrizBarra& r);
// k := Rᵀ · k · R over the n x n block.
void MatrizParaGlobal(MatrizBarra& k, const MatrizBarra& r, int n);
// out := m · v over the n x n block (out may be v).
void ProdutoMatrizVetor(const MatrizBarra& m, const VetorBarra& v, VetorBarra& out, int n);
// out := mᵀ · v over the n x n block (out may be v).
void ProdutoTranspostaVetor(const MatrizBarra& m, const VetorBarra& v, VetorBarra& out, int n);

// Global matrix of bar `barra` (0-based) with releases, its rotation, for the model's
// GrausBarra. With 3 DOF per node the bar is axial: k = EA/L · [[ccᵀ, -ccᵀ], [-ccᵀ, ccᵀ]]; the
// directions it leaves without stiffness are judged with every other free motion
// (tr_MovimentosLivres.h), not held by springs of its own. Says why a bar has no matrix: no
// length, or releases that cannot be condensed.
enum class FalhaBarra { Nenhuma, Comprimento, Condensacao };
FalhaBarra MatrizGlobalBarra(const TCalculosDados& d, int barra, MatrizBarra& kg, MatrizBarra& r);

// Fixed-end forces (local) of a bar whose released degrees of freedom are condensed out: false
// when the bar has no release or its released block cannot be inverted.
bool DescontinuidadesCargaCondensadas(const DadosBarra& b, VetorBarra& f);
// Fixed-end forces of a bar with one semi-rigid end: corrects the w-θy terms of the local
// vector. False, unchanged, when both factors are 0 or both 1.
bool EngastamentoSemiRigido(const DadosBarra& b, VetorBarra& f);

} // namespace segora
