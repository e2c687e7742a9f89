#pragma once
// Sparse solution of the stiffness equations: the bars assembled straight into compressed
// columns (upper triangle, in the band's equation order), supports and springs applied as the
// band applies them, and CHOLMOD's supernodal Cholesky factor (METIS ordering) solving every
// column of loads. The symbolic analysis is done once and serves every later factorization of
// the same pattern (the second-order cycles).
//
// The band stays the reference: whenever the factor could not give the band's answer (the
// matrix is not positive definite, a pivot is as small as one the band skips, a row without
// stiffness carries load, a value is not finite), the caller runs the band on the same
// equations, so its messages, skipped pivots and negative-pivot counts are what the user sees.
#include "tr_Rigidez.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace segora {

// Threads for a factor of `operacoes` floating-point operations on a machine of `nucleos` cores
// whose load average is `carga` (negative when unknown): one below 1e9 operations, where waking
// threads costs more than they give, and one when no core is idle (threads that wait for a core
// slow the whole run); the idle cores otherwise.
int ThreadsFatoracao(double operacoes, int nucleos, double carga);

class MatrizEsparsa {
public:
    MatrizEsparsa();
    ~MatrizEsparsa();
    MatrizEsparsa(const MatrizEsparsa&) = delete;
    MatrizEsparsa& operator=(const MatrizEsparsa&) = delete;

    // Pattern of the nodes' couplings: `barras` are node pairs (0-based, in equation order),
    // `ndf` equations per node. False when the memory cannot be had.
    bool Estruturar(int nos, int ndf, const std::vector<std::pair<int, int>>& barras);
    int Ordem() const { return n_; }
    void Zerar();
    // Adds the upper triangle of the bar's element matrix (order 2·ndf, element order).
    void SomarBarra(int barra, const MatrizBarra& k);
    double& Diagonal(int e) { return x_[diagonal_[e]]; }
    // Every stored coupling of equation e with another equation: f(outra, valor&).
    void ParaCadaAcoplamento(int e, const std::function<void(int, double&)>& f);
    // Rows (and columns) whose every entry is within `limite` of zero, ascending; false in
    // `finita` when some value is not a finite number.
    std::vector<int> EquacoesSemRigidez(double limite, bool& finita) const;

    enum class Resultado {
        Resolvido,
        PelaBanda,   // the band must answer: not positive definite, or a pivot the band would skip
        SemMemoria,  // the factor cannot be had
        Interrompido // the termination was asked for between two stages
    };
    struct Etapas {
        std::function<void(int)> Progresso; // percent, by stage
        std::function<bool()> Parar;
    };
    // Factorizes (the ordering the first time) and solves in place the ns right-hand sides
    // held row-major in f (n rows of ns), one column after the other.
    Resultado Resolver(double* f, int ns, const Etapas& etapas);
    // Solves the ns right-hand sides in f again with the factor of the last Resolver that
    // answered Resolvido; false when there is none or the memory cannot be had.
    bool ResolverComFator(double* f, int ns);

    // Bytes of the matrix, its pattern and the factor at their largest so far.
    std::size_t Bytes() const;
    // Threads the factor runs on, chosen at the ordering (0 before it).
    int Threads() const { return threads_; }
    // Floating-point operations of one factorization, by CHOLMOD's count from the ordering
    // (made here if no solution has made it yet: the pattern alone decides it); negative when
    // the ordering cannot be made.
    double OperacoesFator();

private:
    struct Cholmod;
    bool Ordenar();
    std::unique_ptr<Cholmod> cm_;
    int n_ = 0, ndf_ = 0;
    int threads_ = 0;
    std::vector<long> colunas_;     // column starts, n + 1
    std::vector<long> linhas_;      // row of each stored entry, ascending within a column
    std::vector<double> x_;         // values
    std::vector<long> diagonal_;    // position of each diagonal entry
    std::vector<long> menores_;     // per node: count of neighbours numbered below it
    std::vector<long> inicioLinha_; // per equation: start of its entries beyond the diagonal
    std::vector<long> posLinha_;    // positions of those entries (the row's part of the upper triangle)
    std::vector<std::pair<int, int>> barras_;
    std::vector<int> posicaoBarra_; // per bar: rank of its lower node among the upper node's lower neighbours
};

} // namespace segora
