#pragma once
// The member-design manager as the model container holds it: created with the model, linked
// to the model and its geometry, bound to the host operation service by the view, and the
// keeper of the per-node bar adjacency that the consistency step reads. Unbraced lengths,
// combined members and composite beams are filled by member design on top of this.
#include "C_Geometria.h"
#include "OperacoesHost.h"

class CModelo;

class CTravamentos {
public:
    CTravamentos() = default;
    CTravamentos(const CTravamentos&) = delete;
    CTravamentos& operator=(const CTravamentos&) = delete;

    // Rebuilds the adjacency from the geometry's bars and nodes (renumbered by the caller);
    // empty without a geometry.
    void AtualizarAdjacencia();
    // Forgets the adjacency (its bars may be gone).
    void LimparAdjacencia() { Adjacencia.clear(); }

    CModelo* Modelo = nullptr;       // not owned
    CGeometria* Geometria = nullptr; // not owned
    OperacaoHost Operacao;           // bound by the view
    AdjacenciaNos Adjacencia;        // the bars at each node, by node Numero
};
