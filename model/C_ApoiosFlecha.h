#pragma once
// What holds a beam up, for the span its deflection is measured over. A point holds a beam
// when another member carries it to the supports by a path that does not pass through the
// beam: a support, a spring or the user's bracing mark; a bar that is not level down to a
// held point (a column) or up to one (a hanger); a level run of a more primary level that
// reaches held points on both sides (a girder, for the beams it carries); at an end of the
// beam, a stiffer cantilever whose root is held (a bracket). A point reached only through
// the beam (a post standing on it, a rod hung from it, an edge beam joining cantilever tips)
// holds nothing, nor does a member of the beam's own level crossing it. The bars of a
// triangulated truss hold each other only as the whole truss does: its chords are measured
// over the truss's span between the points that hold the truss.
#include <functional>
#include <map>
#include <vector>

#include "C_Geometria.h"

class CTravamentos;

// A point a span is measured from: a node that holds the line, at its distance along the
// line from the line's first end (model length unit). A node off the line (a support of a
// truss the line belongs to) stands at its projection.
struct S_ApoioFlecha {
    const CPonto* No = nullptr;
    double Posicao = 0.0;
    bool NaLinha = false; // the node is one of the line's
};

// A line of collinear bars in order from one end to the other and the points that hold it.
struct S_LinhaFlecha {
    std::vector<CLinha*> Barras;
    std::vector<bool> Invertidas; // the bar runs from the line's far end towards its first end
    std::vector<double> Inicios;  // distance of each bar's near end from the line's first end
    const CPonto* Pontas[2] = {};
    double Comprimento = 0.0;
    std::vector<S_ApoioFlecha> Apoios; // by Posicao, one per place
};

class CApoiosFlecha {
public:
    // Reads the model as CTravamentos::ReconstruirAdjacencia left it (nodes and bars numbered
    // by position).
    explicit CApoiosFlecha(const CTravamentos& travamentos);

    // The line of collinear bars through `barra`, both ways until a bar `fora` refuses or the
    // line ends, with the points that hold it.
    S_LinhaFlecha Linha(CLinha* barra, const std::function<bool(const CLinha&)>& fora) const;
    // Level at which each node (by node position) is held, once the bars `retirada` answers
    // for (by bar position) are taken away: 0 for a support, a spring or a bracing mark and
    // for what columns and hangers carry to them; k + 1 inside a level run between nodes of
    // level k or below (a girder between columns, a secondary beam between girders); SemNivel
    // for a node nothing holds.
    std::vector<int> Niveis(const std::function<bool(int)>& retirada) const;
    static constexpr int SemNivel = 1 << 30;
    // The truss a bar belongs to (a number from 0), -1 when it closes no triangle of a truss.
    int Trelica(const CLinha& barra) const;

private:
    bool Nivelada(int barra) const { return nivelada_[static_cast<std::size_t>(barra)] != 0; }
    // The bar that goes on in line with `barra` beyond its end `lado` (0 start, 1 end); -1.
    int Seguinte(int barra, int lado) const { return seguinte_[static_cast<std::size_t>(2 * barra + lado)]; }
    int Lado(int barra, const CPonto* no) const;
    // The line's end at `no` is held by a bracket: a level run ending there whose root is
    // held and clamps it, stiffer than the line is as a cantilever towards that end.
    bool Consolo(const S_LinhaFlecha& linha, int ponta, const std::function<bool(const CPonto*)>& preso,
                 const std::function<bool(int)>& retirada) const;
    // The run from `no` along `barra` to the first held node: that node and the run's last
    // bar, or null when the run ends (or meets a bar taken away) first.
    const CPonto* Raiz(int barra, const CPonto* no, const std::function<bool(const CPonto*)>& preso,
                       const std::function<bool(int)>& retirada, int& ultima, double& distancia) const;
    // `no` holds `barra` against turning in the vertical plane: a support restrained there,
    // or a joint that does not release the bar's bending and has another bar.
    bool Engasta(int barra, const CPonto* no) const;
    // Tip stiffness 3EI/d³ of a cantilever of `barra`'s section and length `d`.
    double RigidezBalanco(int barra, double d) const;

    const CTravamentos& t_;
    const CGeometria& g_;
    std::vector<char> nivelada_;
    std::vector<int> seguinte_;
    std::vector<int> trelica_;
    std::vector<char> base_; // supports, springs and bracing marks in z
    // The whole model's levels, those of the trusses taken away (by their numbers), and the
    // marks of the line in question.
    std::vector<int> niveis_;
    mutable std::map<std::vector<int>, std::vector<int>> niveisTrelicas_;
    mutable std::vector<int> marcaBarra_;
    mutable int marcas_ = 0;
};
