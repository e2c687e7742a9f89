#pragma once
// Renumbering of the nodes for a small band, the symmetric band matrix in one allocation, its
// elimination over all right-hand sides at once, and the linear solution of the structure over
// the engine tables: assembly, supports and springs, displacements, end forces and reactions.
#include "tr_CalculosDados.h"
#include "tr_ModosLivres.h"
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

// An equation eliminated without stiffness: the structure has a free motion there (a
// mechanism), the unit at this equation with what the equations eliminated before it make it
// drag along.
struct PivoNulo {
    int Equacao; // in the band's order
    // The load does work along the free motion in some right-hand side: the mechanism moves
    // under it and there is no answer.
    bool ComCarga;
    // Held only by a minimum spring that lets it move this far (metres): out of proportion
    // to the model; 0 when not judged so.
    double Deslocamento = 0.0;
    // The equation had stiffness of its own, so the free motion moves bars (a twist, a sway);
    // false for a direction that no bar reaches (a rotation where only axial bars meet).
    bool ComRigidez = false;
    // That free motion, for one with stiffness: the unit here and what it drags along.
    ModoLivre Modo = {};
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
    // Warnings for the equations eliminated without stiffness (linear analysis); false, with
    // its message, when one of them carries load. The free motions that move bars are named by
    // `livres`, each group once, not by `nulos`: a twist by its bars and their own axis,
    // anything else by node and direction where the band meets it (`pivos`, per group, in the
    // band's order; found here when not given); a group that `carregados` marks is moved by a
    // load, and ends the run. `nulos` are named in the order given.
    bool AvisarPivosNulos(const std::vector<PivoNulo>& nulos, const std::vector<GrupoLivre>& livres = {},
                          const std::vector<std::vector<int>>& pivos = {},
                          const std::vector<char>& carregados = {});
    // The bars (1-based, ascending) that the group's motions turn about their own axis, when
    // the motions move no node along and only turn them; none otherwise.
    std::vector<int> BarrasQueTorcem(const GrupoLivre& g) const;
    // The place of each equation in the band's order.
    std::vector<int> PosicoesNaBanda() const;
    // Axial-bar models: false, with its message, when a direction held only by the minimum
    // springs of its bars carries load, or moves out of proportion to the model (linear
    // analysis). `saltadas`: equations the elimination skipped, already judged.
    bool AvisarMolasMinimas(const std::vector<PivoNulo>& saltadas = {});
    // What holds a direction that has a minimum spring: nothing else (judged and named), a
    // spring of the model too (its minimum spring counted, never named), or a support or the
    // elimination's skip (left out).
    enum class MolaMinima : char { Nenhuma, Contada, Julgada };
    // The directions whose spring carries more than its own small stiffness's part of the
    // forces at its node; those whose springs let them move out of proportion to the bars'
    // displacements or to the model's size.
    std::vector<PivoNulo> MolasQueCarregam(const std::vector<MolaMinima>& molas) const;
    std::vector<PivoNulo> MolasQueDeixamMover(const std::vector<MolaMinima>& molas);
    // False, with its message, when a displacement, end force or reaction just computed is
    // not a finite number.
    bool ResultadosFinitos();
    // The sparse path (tr_Esparsa.cpp).
    bool PelaEsparsa() const { return esparsa_ && !usarBanda_; }
    bool AlocarEsparsa();
    template <class Diagonal, class Acoplamentos>
    bool AplicarVinculos(Diagonal diagonal, Acoplamentos acoplamentos);
    enum class FimEsparsa { Resolvido, PelaBanda, Parou };
    FimEsparsa ResolverEsparsa();
    // The twists that nothing holds, found from the bars before any factor: each line of frame
    // bars that carry torsion from end to end whose turn about that line the matrix `k` does not
    // resist, as that turn, its first component the largest at the line's first node, at 1 (an
    // equation not among `semRigidez`, rows already taken out).
    std::vector<ModoLivre> TorcoesSoltas(const MatrizEsparsa& k, const std::vector<int>& semRigidez) const;
    // Rows without stiffness in the band's order, as the band names them.
    std::vector<PivoNulo> NaOrdemDaBanda(std::vector<PivoNulo> nulos) const;
    // A direction of the sparse factor's held equations with little stiffness (`lambda` along
    // `modo`, equations in the solution's order): true when it turns nodes, moving none by more
    // than the coordinates' rounding times its turn, and the rounding accounts for its
    // stiffness: what the bars it turns about nearly their own axis would resist a kink of
    // their line, as drawn, is at least `lambda` (a line of bars that the rounding to the
    // millimetre kinked; its twist is free in the structure drawn).
    bool GiroQuaseLivre(const ModoLivre& modo, double lambda) const;
    // The same for a motion that moves nodes along, turning none, through bars that do not bend
    // across it (axial bars, or bars hinged in bending at both ends), nearly square to each: the
    // rounding tilts a bar by up to `tolerancia` over its length, which lets it resist such a
    // motion by its axial stiffness times that tilt squared (`rigidez`, summed). Each node it
    // moves, with how far and the largest tilt toward that move the rounding may give a bar
    // there (each end off by up to half a millimetre in each coordinate where the bar's ends
    // differ: where they are equal, the model says the bar lies along it); empty when the
    // motion is no such.
    struct Deslize {
        double Translacao = 0.0, Inclinacao = 0.0;
    };
    std::unordered_map<int, Deslize> DeslizeQuaseLivre(const ModoLivre& modo, double tolerancia, double& rigidez) const;
    // A group of one such motion, found nearly free: the equation of its largest move (the
    // solution's order), where it is named and held; -1 for any other group.
    int OndeDesliza(const GrupoLivre& g) const;
    // Per equation (the solution's order), the translations of the nodes that only bars that do
    // not bend across them reach: a pivot there may be such a motion.
    std::vector<char> TranslacoesSoltas() const;
    // The work the loads in f (ns right-hand sides, the solution's order) may do along such a
    // turn only through the rounding: a force on a node that the turn moves by less than the
    // rounding, a moment that the rounding tilts from the bars' axes; along such a move, a force
    // through the tilt the rounding may give its bars toward the move; zero for any other.
    void FolgaDoArredondamento(const ModoLivre& modo, const double* f, int ns, double* folga) const;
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
    // The rows the linear solution found without stiffness: in the cycles, where the geometry alone
    // gives them some, the sparse factor holds them from the start (their sign judged apart).
    std::vector<int> semRigidezLinear_;
    // Where the linear solution held a free motion that no load moves: the node (its place in the
    // equations' order) and the motion's turn there, or its move along where it turns nothing
    // (`Base` 0: the node's translations). The cycles hold it as a support about or along that
    // axis at that node would.
    struct GiroPreso {
        int No;
        double Eixo[3];
        int Base = 3;
    };
    std::vector<GiroPreso> girosLivresLinear_;
    // The holds of the linear solution's free motions that no load moves, group by group.
    void GuardarGirosLivres(const std::vector<GrupoLivre>& grupos);
    // The holds of one group (an orthonormal basis; added to `giros` and `presas`): a motion
    // alone about its turn where it turns most (the input's first node among those it turns
    // alike); a group's motions combined to end, one each, at an equation of its own, taken
    // first at nodes that the group moves along one direction only (where one motion alone
    // moves, so that a hold takes nothing from another), then in the input's order (the same
    // on either path), each held about its turn at that node; a motion that turns nothing there
    // is held at that equation, as a support.
    void GirosDoGrupo(const GrupoLivre& g, std::vector<GiroPreso>& giros, std::vector<int>& presas) const;
    // The same holds as loads the structure would put there: a unit moment along the turn, a unit
    // force along the held equation.
    std::vector<ModoLivre> ApoiosDoGrupo(const GrupoLivre& g) const;
    std::vector<int> presasLivresLinear_; // held at the equation
    // Adds to each such node's turns a support's stiffness about the axis, through `somar(i, j, v)`.
    void PrenderGirosLivres(const std::function<void(int, int, double)>& somar,
                            const std::function<double(int)>& diagonal) const;
    std::unique_ptr<MatrizEsparsa> esparsa_;
    std::vector<double> rhsAntesContorno_; // for the band, when it has to answer
    std::vector<int> molasMinimas_;        // axial-bar models: minimum springs on each equation
    std::vector<PivoNulo> nulos_;          // of the band's last solution
    bool usarBanda_ = false, resolvidoPelaBanda_ = true;
    bool numeradoParaBanda_ = false; // the equations are in the band's order
};

// Name of a component of a node: "Dx", "Dy", "Dz", "Rx", "Ry", "Rz".
const char* NomeComponente(int componente);

} // namespace segora
