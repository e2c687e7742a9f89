#pragma once
// Renumbering of the nodes for a small band, the symmetric band matrix in one allocation, its
// elimination over all right-hand sides at once, and the linear solution of the structure over
// the engine tables: assembly, supports and springs, displacements, end forces and reactions.
#include "tr_CalculosDados.h"
#include "tr_ModosLivres.h"
#include "tr_MovimentosLivres.h"
#include "tr_Rigidez.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

namespace segora {

// Node numbering that keeps the band small (breadth-first levels from the nodes of least
// degree, each start tried, the best kept; the numbering as read wins ties). Nodes 0-based.
struct Renumeracao {
    std::vector<int> NovaPosicao; // new index of each input node
    std::vector<int> NoOriginal;  // input node of each new index
    int Banda = 0;                // largest difference of new indices over the bars
};
Renumeracao ReordenarNos(int nn, const std::vector<std::pair<int, int>>& barras);

// Upper triangle of a symmetric matrix: row i, column k holds K(i, i + k); row-major in one
// block of n x h doubles.
class MatrizBanda {
public:
    MatrizBanda() = default;
    // False when the memory cannot be had (the matrix is then empty).
    bool Alocar(int n, int h);
    int Ordem() const { return n_; }
    int SemiBanda() const { return h_; }
    std::size_t Bytes() const { return a_.size() * sizeof(double); }
    double& operator()(int i, int k) { return a_[static_cast<std::size_t>(i) * h_ + k]; }
    double operator()(int i, int k) const { return a_[static_cast<std::size_t>(i) * h_ + k]; }
    // Entry (i, j) of the symmetric matrix, |i - j| < h.
    double& Em(int i, int j) { return i <= j ? (*this)(i, j - i) : (*this)(j, i - j); }
    double* Dados() { return a_.data(); }
    const double* Dados() const { return a_.data(); }

private:
    int n_ = 0, h_ = 0;
    std::vector<double> a_;
};

// Gauss elimination of the band and back substitution of the ns right-hand sides held
// row-major in f (n rows of ns). The diagonal keeps the pivots. A pivot not above 1e-6 in
// magnitude leaves its row as it is; a vanishing last pivot becomes molaMinima. Progress is
// told in whole percent when asked. Returns the skipped equations, each judged by the work
// its load does along its free motion; the free motions that move bars and that no load moves
// are taken out of the answer together (the solution has no part along any of them). False in
// `parou` when `parar` asked to stop.
struct OpcoesSolucao {
    double MolaMinima = 1e-5;
    std::function<void(int)> Progresso; // percent
    std::function<bool()> Parar;
};
std::vector<PivoNulo> ResolverBanda(MatrizBanda& b, double* f, int ns, const OpcoesSolucao& opcoes,
                                    bool* parou = nullptr);
// Solves the ns right-hand sides in f again with a band that ResolverBanda has eliminated:
// the same steps, rows skipped there skipped here, the same answer it would have given them
// (`nulos`: what it returned, whose unloaded free motions it took out).
void SubstituirBanda(const MatrizBanda& b, double* f, int ns, const std::vector<PivoNulo>& nulos = {});

class MatrizEsparsa;

// How the equations are solved: the band alone, or CHOLMOD's sparse factor with the band on the
// same equations whenever the factor cannot give the band's answer (tr_Esparsa.h).
enum class MetodoSolucao { Banda, Esparsa };

// The linear solution steps over the engine tables, in the driver's order. Each answers false
// when the run must stop: it has then said why (code 4), or the termination was asked for.
class TSolucaoLinear {
public:
    using Mensageiro = TCalculosDados::Mensageiro;
    using Consulta = TCalculosDados::Consulta;
    TSolucaoLinear(TCalculosDados& d, Mensageiro mensagem, Consulta terminar);
    ~TSolucaoLinear();

    // Chosen before the matrix is allocated.
    MetodoSolucao Metodo = MetodoSolucao::Banda;
    // The last solution was the band's (always so with the band method).
    bool ResolvidoPelaBanda() const { return resolvidoPelaBanda_; }
    // Numeric factorizations the last sparse solution made (0 without one).
    int FatoracoesEsparsas() const;
    // Bytes of the band and of the sparse matrix with its factor.
    std::size_t BytesMatriz() const;

    bool ReordenarNos();
    bool ReordenarCargas();
    bool AlocarMatrizBanda();
    bool MontarMatrizRigidez();
    bool AplicarContorno();
    bool ResolverSistema();
    bool DesfazerReordenamento();
    bool CalcularEsforcos();
    // Everything above in order.
    bool Executar();
    // Second order: the band emptied for the next cycle's assembly.
    void LimparMatriz();
    // Pivots of the last elimination that came out negative beyond round-off against the
    // diagonal they started from (kept only in second order): each is a buckling mode.
    int PivosNegativos() const { return pivosNegativos_; }

    const Renumeracao& Numeracao() const { return numeracao_; }
    int SemiBanda() const { return semiBanda_; }
    MatrizBanda& Banda() { return banda_; }
    // Right-hand sides solved together: the states, and the prescribed displacements when any.
    int Colunas() const { return d_.nec + (d_.TemCedimentos ? 1 : 0); }
    // Solves the right-hand sides (the equations in Numeracao()'s order, Colunas() per row)
    // again with the factor or the band the last solution made, as that solution answered them;
    // false when it cannot.
    bool ResolverDeNovo(std::vector<double>& f);

private:
    int Equacao(int noOriginal, int componente) const {
        return numeracao_.NovaPosicao[noOriginal] * d_.ndf + componente;
    }
    bool Parar() const { return terminar_ && terminar_(); }
    bool Falha(const std::string& texto);
    // The place of each equation in the band's order.
    std::vector<int> PosicoesNaBanda() const;
    // False, with its message, when a displacement, end force or reaction just computed is
    // not a finite number.
    bool ResultadosFinitos();

    // The free motions (tr_MovimentosLivres.h). With `julgar` (the linear analysis): judged on
    // the matrix in use (`semRigidez`: its rows without stiffness, the solution's order), false
    // with the run's end when a load moves one. Otherwise what the linear solution found is held
    // again (the cycles; the band after the factor), `semRigidez` with it. Either way the rows
    // without stiffness and the holds go into the matrix and the right-hand sides.
    bool JulgarEPrender(const std::vector<int>& semRigidez, AcessoMatriz matriz, bool julgar);
    // Per equation (the solution's order): held by a support or as a row without stiffness.
    std::vector<char> EquacoesFixas() const;
    // The holds' bases completed, each held direction square to the node's fixed equations,
    // which keep their own columns.
    void CompletarPresas();
    // After a solution: the answer back from the holds' bases, checked against the equations it
    // says it solved (refined while it does not), the free motions named (linear analysis) and
    // kept for the cycles; `globais`: the mechanisms of the whole the elimination found, with
    // the pivots where the band meets them and which a load moves.
    bool Concluir(const std::vector<GrupoLivre>& globais, const std::vector<std::vector<int>>& pivos,
                  const std::vector<char>& carregados);
    // The residual of the answer in rhs_ against the structure with its holds: the loads less
    // what the bars and springs take, at every equation nothing holds (a hold takes what lies
    // along it); the worst against what meets there, and where.
    double Residuo(std::vector<double>& r, int& onde) const;
    // Solves the right-hand sides in f (the solution's order) again as the last solution did,
    // the holds included.
    bool Resubstituir(std::vector<double>& f);
    AcessoMatriz AcessoBanda();

    // The sparse path (tr_Esparsa.cpp).
    bool PelaEsparsa() const { return esparsa_ && !usarBanda_; }
    bool AlocarEsparsa();
    template <class Diagonal, class Acoplamentos>
    bool AplicarVinculos(Diagonal diagonal, Acoplamentos acoplamentos);
    enum class FimEsparsa { Resolvido, PelaBanda, Parou };
    FimEsparsa ResolverEsparsa();
    bool PrepararBanda();
    Renumeracao NumeracaoDaBanda() const;
    void Permutar(bool paraNova);
    TCalculosDados& d_;
    Mensageiro mensagem_;
    Consulta terminar_;
    Renumeracao numeracao_;
    int semiBanda_ = 0;
    MatrizBanda banda_;
    std::vector<double> rhs_;        // NumEquacoes x Colunas(), row-major, during the solution
    Matriz<double> cargasAplicadas_; // loads as given, input order, for the reactions
    int pivosNegativos_ = 0;
    // What the linear solution found: its rows without stiffness (input order, node x ndf +
    // component), the free motions found before it (named with its warnings) and the holds of
    // every unloaded free motion (input nodes), which the cycles keep.
    std::vector<int> semRigidez_;
    std::vector<PivoNulo> semRigidezNomeados_;
    std::vector<LivreLocal> locais_;
    std::vector<Presa> presas_;
    std::unique_ptr<MatrizEsparsa> esparsa_;
    std::vector<double> rhsAntesContorno_; // for the band, when it has to answer
    std::vector<PivoNulo> nulos_;          // of the band's last solution
    bool usarBanda_ = false, resolvidoPelaBanda_ = true;
    bool numeradoParaBanda_ = false; // the equations are in the band's order
};

} // namespace segora
