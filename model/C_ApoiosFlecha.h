#pragma once
// What holds a beam up, for the span its deflection is measured over, read from what the
// analysis says carries it in the combination checked. A node holds a beam when it is a
// support, a spring or the user's bracing mark, or when the rest of the structure pushes the
// beam there against the beam's own load with a real share of what holds the beam (a column,
// a girder, a bracket, a hanger that carries the beam). A post standing on the beam, a rod
// hung from it or a beam resting on it pushes with the load and holds nothing, and two beams
// that push each other by no more than a round-off trace (an even grid) hold nothing either.
// The bars of a triangulated truss are taken as one: the truss is held where other members
// or supports push it, and its chords are measured over the truss's span. A truss is the
// triangles of one plane, joined through the bars they share, that span (a chord of two bars
// or more in line): a bracing between two trusses, in another plane, joins neither to the other.
// The faces of a box truss, though, are one member: trusses that share a chord, or that bars
// braced into triangles tie together at half their nodes or more, are held together, with the
// bars that tie them, where other members or supports push the box, and sag as one. A load at
// a node never holds a member there: where members share a node, what the rest pushes the member
// with holds it only beyond the node's own load. A member that carries nothing, no load of its own
// nor a real share of the loads at its nodes (a purlin on trusses loaded at their nodes, a strut,
// a tie), rests on every place where the rest meets it; and an end that the rest clamps where the
// rest carries is held there: a strut of a box, bent by the faces' twist, spans between them.
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "C_Geometria.h"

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

// A point a span is measured from: a node that holds the line, at its distance along the
// line from the line's first end (model length unit). A node off the line (a support of a
// truss the line belongs to) stands at its projection.
struct S_ApoioFlecha {
    const CPonto* No = nullptr;
    double Posicao = 0.0;
    bool NaLinha = false; // the node is one of the line's
};

// A chord of a truss that is not level, measured with a line of the truss: the places along
// the line of its start and of its end.
struct S_BanzoFlecha {
    const CLinha* Barra = nullptr;
    double Posicoes[2] = {};
};

// A line of collinear bars in order from one end to the other and the points that hold it.
struct S_LinhaFlecha {
    std::vector<CLinha*> Barras;
    std::vector<bool> Invertidas; // the bar runs from the line's far end towards its first end
    // Places along the line, in plan (along the bars for a line steeper than 60 degrees): of
    // each bar's near end from the line's first end, each bar's length and the line's.
    std::vector<double> Inicios, Comprimentos;
    const CPonto* Pontas[2] = {};
    double Comprimento = 0.0;
    std::vector<S_ApoioFlecha> Apoios; // by Posicao, one per place
    // The chords not level of the trusses the line belongs to: the truss sags as one member.
    std::vector<S_BanzoFlecha> Inclinados;
};

class CApoiosFlecha {
public:
    // Reads the model as CTravamentos::ReconstruirAdjacencia left it (nodes and bars numbered
    // by position). `forcas`: by bar position, two values, the vertical force (global z,
    // upwards positive) that the bar's start node and its end node put on the bar in the
    // combination checked, from its end forces; without them only supports, springs and
    // bracing marks hold. `momentos`: alike, the moment each end node puts on the bar about its
    // horizontal normal; without them no end counts as clamped. Both are read where they stand,
    // not copied: they outlive the object.
    CApoiosFlecha(const CTravamentos& travamentos, std::span<const double> forcas,
                  std::span<const double> momentos = {});

    // The line of collinear bars through `barra`, both ways until a bar `fora` refuses or the
    // line ends, with the points that hold it. `entrePontas`: the line is a member of its own
    // that spans between its ends (a composite beam, whose allowed deflection is its design
    // span): no truss its bars close joins it, and only those of its ends that hold it count.
    S_LinhaFlecha Linha(CLinha* barra, const std::function<bool(const CLinha&)>& fora,
                        bool entrePontas = false) const;
    // The nodes of a member made of `grupo`'s bars that hold it.
    std::vector<const CPonto*> Sustentacoes(const std::vector<CLinha*>& grupo) const;
    // The trusses a bar belongs to (numbers from 0, ascending): none when it closes no
    // triangle of a truss, more than one where trusses of different planes share it (the
    // bottom chord of a truss of triangular section, a vertical a bracing truss also uses).
    std::span<const int> Trelicas(const CLinha& barra) const;
    // The first of them, -1 for none.
    int Trelica(const CLinha& barra) const;
    // A truss's bars, by position.
    std::span<const int> BarrasDaTrelica(int trelica) const;
    // The group of trusses held and sagging as one member that a truss belongs to (the faces of
    // a box truss; a truss alone is a group of its own), -1 for none.
    int GrupoDaTrelica(int trelica) const {
        return trelica >= 0 && trelica < static_cast<int>(grupoTrelica_.size())
                   ? grupoTrelica_[static_cast<std::size_t>(trelica)]
                   : -1;
    }
    // A truss's chords that are not level (a pitched truss's top chord, its end verticals), by
    // position: the truss's sag is theirs too.
    std::span<const int> BanzosInclinados(int trelica) const;

    // A push holds a member when it is at least this share of the largest push that holds it.
    static constexpr double ParcelaMinima = 0.05;
    // The most trusses a box truss's faces are (a square box turned on its edge has four).
    static constexpr int MaximoFacesCaixa = 4;

private:
    bool Nivelada(int barra) const { return nivelada_[static_cast<std::size_t>(barra)] != 0; }
    // The bar that goes on in line with `barra` beyond its end `lado` (0 start, 1 end); -1.
    int Seguinte(int barra, int lado) const { return seguinte_[static_cast<std::size_t>(2 * barra + lado)]; }
    int Lado(int barra, const CPonto* no) const;
    // The value at node `no` of bar `barra` among `valores` (two per bar; 0 without them).
    static double NaPonta(std::span<const double> valores, const CLinha& barra, const CPonto* no) {
        const std::size_t k = 2 * static_cast<std::size_t>(barra.Numero) + (barra.NoInicial == no ? 0 : 1);
        const double v = k < valores.size() ? valores[k] : 0.0;
        return std::isfinite(v) ? v : 0.0;
    }
    // The moment node `no` puts on bar `barra` about its horizontal normal (0 without them).
    double Momento(const CLinha& barra, const CPonto* no) const { return NaPonta(momentos_, barra, no); }
    // The largest of the moments, worked out the first time a clamped end is asked about.
    double MaiorMomento() const;
    // The vertical force node `no` puts on bar `barra` (0 without the analysis's forces).
    double Forca(const CLinha& barra, const CPonto* no) const { return NaPonta(forcas_, barra, no); }
    // Joins the triangles that stand up into trusses.
    void AcharTrelicas();
    // Groups the trusses held as one member (the faces of a box truss) and finds the bars that
    // tie each group's trusses.
    void AgruparTrelicas();
    // The nodes holding the member of the bars carrying the current mark. `trelicas`: the member
    // takes in the trusses carrying the current mark.
    std::vector<const CPonto*> SustentacoesMarcadas(const std::vector<int>& barras, bool trelicas) const;

    const CTravamentos& t_;
    const CGeometria& g_;
    std::span<const double> forcas_, momentos_;
    std::vector<char> nivelada_;
    std::vector<int> seguinte_;
    // Each bar's trusses (from inicioTrelicas_[bar]) and each truss's bars (from
    // inicioBarras_[truss]).
    std::vector<int> inicioTrelicas_, trelicasBarra_, inicioBarras_, barrasTrelica_;
    // Each truss's group of trusses held as one; each group's trusses (from inicioGrupo_[group])
    // and, for a group of more than one, its bars by position, the bars that tie its trusses
    // included (from inicioBarrasGrupo_[group]).
    std::vector<int> grupoTrelica_, inicioGrupo_, trelicasGrupo_, inicioBarrasGrupo_, barrasGrupo_;
    std::vector<int> inicioInclinados_, inclinados_; // each truss's chords not level
    // The bars of more than one truss (the chord two faces share), by position; and whether a
    // bar in no truss closes a triangle, or a triangle lies level or flat (what a tie between
    // two trusses needs: without one, no trusses are tied).
    std::vector<int> emVariasTrelicas_;
    bool lacosPossiveis_ = false;

    std::vector<char> base_; // supports, springs and bracing marks in z
    double maiorForca_ = 0.0; // the largest of `forcas_`, for what is a round-off trace
    mutable double maiorMomento_ = -1.0; // and of `momentos_` (-1: not yet worked out)
    double milimetro_ = 0.1;  // in the model's length unit
    mutable std::vector<int> marcaBarra_, marcaNo_, marcaTrelica_, posicaoNo_;
    // What holds each group of trusses, once worked out.
    mutable std::vector<std::optional<std::vector<const CPonto*>>> sustentacoesTrelica_;
    mutable int marcas_ = 0;
};
