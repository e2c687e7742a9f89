#pragma once
// Sparse solution of the stiffness equations: the bars assembled straight into compressed
// columns (upper triangle, in the band's equation order), supports and springs applied as the
// band applies them, and CHOLMOD's supernodal Cholesky factor (METIS ordering) solving every
// column of loads. The symbolic analysis is done once and serves every later factorization of
// the same pattern (the second-order cycles).
//
// The motions that only the rounding of the coordinates leaves nearly free are held before the
// factor (tr_MovimentosLivres.h). A pivot as small as one the band skips is then a mechanism of
// the whole (a sway, a chain of hinges): the factor holds it, as a support would, and the held
// equations are solved apart through their own small system (what they couple to, eliminated by
// the factor). Where that system has no stiffness the structure has free motions; the answer
// keeps no part along them, as the band's does.
//
// In second order a matrix with a direction of negative stiffness (buckling) is told by the
// factor itself: raised by a part in 1e10 of each diagonal it still stops there.
//
// The band stays the reference for what the factor does not answer: a matrix with a direction
// of negative stiffness in the linear analysis (a property out of its range), a value that is
// not finite. The caller then runs the band on the same equations.
#include "tr_ModosLivres.h"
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
    // The stored value of entry (i, j) of the symmetric matrix; 0 where the pattern has none.
    double Valor(int i, int j) const;
    // Adds v to entry (i, j) of the symmetric matrix, which the pattern has (two equations of
    // one node, or of a bar's two nodes).
    void Somar(int i, int j, double v);
    // Every stored coupling of equation e with another equation: f(outra, valor&).
    void ParaCadaAcoplamento(int e, const std::function<void(int, double&)>& f);
    // Rows (and columns) whose every entry is within `limite` of zero, ascending; false in
    // `finita` when some value is not a finite number.
    std::vector<int> EquacoesSemRigidez(double limite, bool& finita) const;

    enum class Resultado {
        Resolvido,
        PelaBanda,   // the band must answer: see above
        Instavel,    // a direction of negative stiffness beyond round-off (Etapas::NegativaInstavel)
        SemMemoria,  // the factor cannot be had
        Interrompido // the termination was asked for between two stages
    };
    struct Etapas {
        std::function<void(int)> Progresso; // percent, by stage
        std::function<bool()> Parar;
        // A matrix that stops the factor even raised has a direction of negative stiffness
        // beyond round-off: in second order answered Instavel (no solution; Negativos() at
        // least 1), in the linear analysis PelaBanda.
        bool NegativaInstavel = false;
    };
    // Factorizes (the ordering the first time) and solves in place the ns right-hand sides
    // held row-major in f (n rows of ns). The free motions found are taken out of the answer;
    // Carregado() tells whether some right-hand side moves one of them, and the answer then
    // means nothing.
    Resultado Resolver(double* f, int ns, const Etapas& etapas);
    // Solves the ns right-hand sides in f again with the factor of the last Resolver that
    // answered Resolvido, as it did; false when there is none or the memory cannot be had.
    bool ResolverComFator(double* f, int ns);
    // What the last Resolver found: the free motions (groups of motions that share
    // equations, each by an orthonormal basis), whether a right-hand side does work along one
    // of them, and the directions of negative stiffness among the held equations (beyond
    // round-off against their own stiffness), at least 1 where it answered Instavel.
    const std::vector<GrupoLivre>& Livres() const { return livres_; }
    bool Carregado() const { return carregado_; }
    // Per group of Livres(): some right-hand side moves it.
    const std::vector<char>& GruposCarregados() const { return gruposCarregados_; }
    // Numeric factorizations the last Resolver made (a second one when the first stopped).
    int Fatoracoes() const { return fatoracoes_; }
    int Negativos() const { return negativos_; }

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
    // The factor of the matrix with the equations in `presas` held. Pronto: the factor can be
    // used, the pivots the band would skip held in it (added to `presas`); DeNovo: such pivots
    // were found that the factor cannot hold in place (added); NaoPositiva: the factor stops at
    // a pivot not above zero. With `desvio`, every diagonal entry not held is raised by that
    // fraction of itself first, so that a pivot that vanishes comes out small and positive,
    // never below zero, and is found with every other at once; the solutions with that factor
    // are then refined against the matrix itself.
    enum class Fator { Pronto, DeNovo, NaoPositiva, SemMemoria };
    Fator Fatorar(std::vector<int>& presas, double desvio);
    // Holds in the factor the equations of its columns `colunas` (permuted places), whose pivots
    // vanished: their row and column emptied, a unit pivot. False, unchanged, when what such a
    // pivot spread over the columns after it is more than round-off.
    bool PrenderNoFator(const std::vector<long>& colunas);
    // The mechanisms of the whole (step 4 of the judgement): the held equations' own system (what
    // each couples to, eliminated by the factor), its free motions and negative directions. False
    // when what they drag along spreads past what the factor itself holds.
    bool MecanismosPresos();
    // The ns right-hand sides in f solved with the factor and the held equations' system;
    // `aposColuna`, when given, is told after each column and answers false to stop.
    Resultado Solucionar(double* f, int ns, const std::function<bool()>& aposColuna);
    // The answer to a factor that stops even raised (Resolver).
    Resultado Indefinida(const Etapas& etapas);
    // b := F⁻¹ b for `colunas` dense columns of n (column-major), with the factor in use.
    bool AplicarFator(double* b, int colunas);
    // b := the held matrix's solution of b (the matrix with the held equations on a unit
    // diagonal, alone): the factor's, refined against the matrix when the factor was raised;
    // false when that does not settle or the memory cannot be had.
    bool AplicarPresa(double* b, int colunas);
    // out := the held matrix times v, `colunas` dense columns.
    void MultiplicarPresa(const double* v, double* out, int colunas) const;
    double desvio_ = 0.0;     // the raise of the factor in use
    std::vector<char> presa_; // per equation: held in the factor in use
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

    // Held equations (ascending) and what solves them: for each, the factor's answer to its
    // column of the matrix (what it drags along, the held ones at 0), their system's
    // eigenvectors and eigenvalues by group, and which of those have stiffness.
    std::vector<int> presas_;
    std::vector<ModoLivre> arrasto_;
    struct GrupoPresas {
        std::vector<int> Indices;    // into presas_
        std::vector<double> Vetores; // Indices.size() squared, column k the k-th eigenvector
        std::vector<double> Valores;
        std::vector<char> Rigido; // the eigenvalue is no null pivot: solved through
    };
    std::vector<GrupoPresas> gruposPresas_;
    std::vector<GrupoLivre> livres_;
    std::vector<char> gruposCarregados_;
    const Etapas* etapas_ = nullptr; // of the Resolver running
    bool carregado_ = false;
    int negativos_ = 0;
    int fatoracoes_ = 0;
};

} // namespace segora
