#pragma once
// The deflection check's reading of each level bar: the span it is measured over and its sag
// there, read from the deflected shape the analysis gives and from the sections of the lines
// that meet. The rule is stated at the top of C_ApoiosFlecha.cpp.
#include <array>
#include <cmath>
#include <compare>
#include <functional>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "C_Geometria.h"

class CModelo;
class CTravamentos;

// |sin| of the angle between the bar and the vertical (global z); -1 for a bar without its
// nodes or without length.
double SenoVertical(const CLinha& barra);
// The deflection check measures the bars within 3 degrees of level (at 87 degrees or more from
// the vertical): a direction (dx, dy, dz) is level when its plan part is at least sin 87 degrees
// of it. Inline, for the readers that test every bar.
inline bool DirecaoNivelada(double dx, double dy, double dz) {
    static const double seno87Quadrado = std::pow(std::sin(87.0 * std::numbers::pi / 180.0), 2);
    const double h2 = dx * dx + dy * dy;
    return h2 > 0 && h2 >= seno87Quadrado * (h2 + dz * dz);
}
bool BarraNivelada(const CLinha& barra);

// What the check reads for a bar: its largest deflection over the span it lies in (model length
// unit) and that span (twice its length for a cantilever); `Lida` false where no line reached it;
// `SemVerificacao` where it cannot be read from what carries it (no check, -1).
struct S_LeituraFlecha {
    double Flecha = 0.0;
    double Vao = 0.0;
    bool Lida = false;
    bool SemVerificacao = false;
};

class CApoiosFlecha {
public:
    // Reads the model as CTravamentos::ReconstruirAdjacencia left it (nodes and bars numbered
    // by position), in combination `combinacao`. `verticais`: by bar position, the vertical
    // displacement (model length unit) of its points from its start to its end in that
    // combination; read where it stands, not copied. The nodes' translations in that combination
    // are read from CPonto::Deslocamentos, as reading its deformed shape leaves them. `fora`: the
    // bars that join no line (those of the composite beams, read as members of their own).
    // `esforcos`: the bars' end forces in the combination of that shape (ψ1,2, as the analysis
    // gives them beside it; 12 a bar, by bar position, local axes): what a crossing carries of a
    // line; without them the lines that meet are weighed by their stiffness alone.
    CApoiosFlecha(const CModelo& modelo, int combinacao, const std::vector<std::vector<float>>& verticais,
                  const std::function<bool(const CLinha&)>& fora = {}, std::span<const float> esforcos = {});
    ~CApoiosFlecha();
    CApoiosFlecha(const CApoiosFlecha&) = delete;
    CApoiosFlecha& operator=(const CApoiosFlecha&) = delete;

    // Every line of level bars read: by bar position, what each bar of a line shows.
    std::vector<S_LeituraFlecha> LerLinhas() const;
    // A member of its own that spans between its ends (a composite beam, whose allowed deflection
    // is its design span): its bars, in any order, as one line held only at those of its ends
    // that anything meets. Answers by bar position, as LerLinhas.
    std::vector<S_LeituraFlecha> LerMembro(std::vector<CLinha*> barras) const;

    // The trusses and grids found (each a group of lines joined by their web), for the bench.
    int Trelicas() const { return trelicas_; }

private:
    struct Linha;
    struct Candidato;
    struct Estacao;
    struct Rascunho;

    // R1: the lines of level bars.
    void Linhas(const std::function<bool(const CLinha&)>& fora);
    // The trusses and grids: lines joined panel by panel by their web.
    void Membros();
    // Each line's holds of its own, for R6.
    void Firmes();
    // Each truss's box: trusses whose chords level bracing joins along their length in two planes
    // or more (a box's faces braced at their top and their bottom), or cross frames along their
    // length, are one, by one of their numbers.
    std::vector<int> Caixas() const;
    // The diagonals across a section between chords of two trusses, square to them in plan: the
    // two trusses (the lesser first) and the place along them, once a place.
    struct Quadro {
        int a, b;
        long lugar;
        auto operator<=>(const Quadro&) const = default;
    };
    std::vector<Quadro> QuadrosTransversais() const;
    // R2: where a line may be held.
    void Candidatos(int linha, std::vector<Candidato>& c) const;
    // R3: its shape; `comAlma`: with the nodes its web carries.
    void Forma(const Linha& l, bool comAlma, std::vector<Estacao>& e) const;
    // R6: whether an unloaded line is dragged where other level lines meet it, by their stiffness
    // there.
    bool Arrastada(int linha, int no) const;
    // R6: whether a loaded line rests at node `no` on a member that is no more than a support for
    // what rests on it there: stiffer there, carrying a share of it, and taking more from what
    // rests on it than load of its own (a girder, a truss under purlins).
    bool Sustentada(int linha, int no) const;
    // R6: whether a line of no truss ends at node `no` on a level line running through it that
    // is no more than a support for what rests on it and takes a share of the end: a hold of its
    // own (a girder resting on girders has their stiffness there).
    bool PousaEm(int linha, int no) const;
    // Whether a line (a truss chord: its truss) takes more load from what rests on it than it
    // carries of its own; worked out once.
    bool Portadora(int linha) const;
    // R6: the vertical force a line's bars take from node `no` (up positive), and the load of
    // its stretch about it between the nearest nodes where something else meets it (what its
    // bars take from all their ends); NaN without the end forces.
    std::pair<double, double> ForcaNaLinha(int linha, int no) const;
    // The vertical force each end of a bar takes from its node (up positive), from its end forces.
    std::array<double, 2> Vertical(int barra) const;
    // R6 for the bars not level that meet a line at a node (a column, a knee brace): the
    // stiffness with which they hold it, the vertical force the analysis gives them over the
    // node's displacement; -1 where they show none.
    double RigidezDasBarras(int no) const;
    double Rigidez(int linha, int no) const;
    // How freely a cantilever's root at node `raiz` of line `l` turns, as a length: its turn over
    // the curvature there (times E·I, a rotational flexibility); `adiante`: the tip lies further
    // along the line. 0 where the shape does not show it.
    double GiroDaRaiz(const Linha& l, int raiz, bool adiante) const;
    // A line bar's bending stiffness as its truss's (E·A·h²/2 added); the bar's own for none.
    double EITrelica(int barra, int membro) const;
    // R6 where a truss's web carries a node no chord of it runs through: the truss's stiffness
    // there, as its chords'; 0 for a node no web carries.
    double RigidezDaAlma(int no) const;
    // An inner node's stiffness as a simple span between the nearest nodes on either side where
    // something else meets the line: what it opposes to the movement of a line that meets it.
    double RigidezEntreVizinhos(int linha, int no) const;
    // R4, R5: the spans and cantilevers of a line and what each of its bars shows.
    // `pontas`, when given, takes apart the readings between a truss chord's own ends; `apoios`
    // takes the nodes that hold the span each bar shows (-1 for a cantilever's tip).
    // `r`: buffers reused from line to line.
    void Ler(const Linha& l, const std::vector<Candidato>& candidatos, bool comAlma, Rascunho& r,
             std::vector<S_LeituraFlecha>& leituras, std::vector<S_LeituraFlecha>* pontas = nullptr,
             std::vector<std::pair<int, int>>* apoios = nullptr) const;

    // R4, R5: the spans of the line that `r` reads, and the candidates they run past.
    void Vaos(const std::vector<Candidato>& candidatos, Rascunho& r) const;
    // R5's cantilevers at the ends of the line that `rascunho` reads.
    void Balancos(const std::vector<Candidato>& candidatos, Rascunho& rascunho) const;

    // R5 ahead of reading the span from candidate i to j (its chord z = base + inclinacao s):
    // whether its candidates between rule it out for any sag of `minima` or more, downward and
    // upward alike. `reprovou`: a candidate that ruled out a span from i before (i for none).
    static bool Descartado(const std::vector<Candidato>& candidatos, std::size_t i, std::size_t j, double tol,
                           double base, double inclinacao, double minima, std::size_t reprovou);

    // The line is released in bending at its node k; it can take moment there (a cantilever may
    // be read from it).
    bool Rotulada(const Linha& l, std::size_t k) const;
    bool PodeMomento(const Linha& l, std::size_t k) const;
    // A bar from node `no` to an end that nothing else meets nor holds (a post or a hanger that
    // carries a load): it loads what it stands on and holds nothing.
    bool Pendente(const CLinha& b, const CPonto* no) const;
    // A node's place among a line's nodes; -1 when not on it.
    int Posicao(int linha, int no) const;
    double VerticalNo(const CPonto* no) const;
    bool Apoio(int no) const { return apoio_[static_cast<std::size_t>(no)] != 0; }
    // A bar with its nodes that is not level: never of a line.
    bool EmPe(const CLinha* b) const { return b && emPe_[static_cast<std::size_t>(b->Numero)] != 0; }

    const CTravamentos& t_;
    const CGeometria& g_;
    const std::vector<std::vector<float>>& verticais_;
    std::span<const float> esforcos_;
    std::vector<char> apoio_; // a support or a spring in z, or the user's bracing mark
    std::vector<Linha> linhas_;
    std::vector<int> linhaDaBarra_, posicaoNaLinha_; // by bar; -1 for no line
    std::vector<int> inicioNo_, linhasNo_;          // each node's lines, from inicioNo_[node]
    std::vector<int> membro_;                       // each line's truss or grid, -1 for none
    std::vector<char> carregada_;                   // each line: a bar of it carries a load
    std::vector<double> altura_;                    // each truss's depth
    std::vector<double> ei_, ea_;                   // by bar of a line: E·Iy (EI's) and E·A, read once
    std::vector<std::vector<int>> firmesMembro_;    // each truss's nodes that something outside it holds
    std::vector<char> emPe_;                        // by bar: one with its nodes, not level (a column, a brace, a web's)
    std::vector<char> alma_;                        // by bar: the web of a truss or a grid
    std::vector<std::vector<int>> nosDaAlma_;       // each truss: the nodes its web carries
    std::vector<std::vector<int>> banzosDaAlma_;    // and its sloped chords
    std::vector<int> cordaDoMembro_;                // each truss's longest chord
    std::vector<int> almaDoNo_;                     // by node: a truss whose web carries it, -1
    std::vector<char> grade_;                       // each truss: its chords run two ways (a grid)
    std::vector<std::vector<int>> apoiosMembro_;    // each truss's supports and the columns under it
    mutable std::vector<signed char> portadora_, portadoraMembro_; // Portadora by line and by truss, -1 unknown
    int trelicas_ = 0;
    double tolerancia_ = 0.1; // a millimetre in the model's length unit
};
