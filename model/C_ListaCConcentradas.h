#pragma once
// The concentrated loads of the model: their block "Concentradas", the edit template of
// multi-load editing, lookups by node and the consolidation that merges the loads of one
// node and state.
#include <memory>

#include "C_ListaCargas.h"
#include "C_ListaPontos.h"

class CListaCConcentradas : public CListaCargas {
public:
    explicit CListaCConcentradas(CListaPontos* nos = nullptr);
    ~CListaCConcentradas() override;

    // Block "Concentradas"; renumbers the loads. Nodes are written by Numero: the caller
    // renumbers the node list first.
    int Salvar(CNativeOut& saida) override;
    // Appends the loads of the block. A load whose node number names no node read with it is
    // dropped; a load block that cannot be read fails the read.
    bool Carregar(CNativeIn& entrada) override;

    CCConcentrada* Carga(int posicao) const { return static_cast<CCConcentrada*>(Item(posicao)); }

    // For each load of the current state on a selected node: the node is deselected and the
    // load's selection inverted.
    void SelecionarPelosNos();
    // Frees the loads whose node is no longer in the node list.
    void RemoverOrfas();
    // The first load on the node with that Numero (of that state), null when none.
    CCConcentrada* BuscarPorNo(int numeroNo) const;
    CCConcentrada* BuscarPorNoEstado(int numeroNo, int estado) const;

    // Template protocol on the selected loads; answers the number of selected loads.
    int PrepararEdicao();
    // An all-undefined template deletes the selected loads. Otherwise every selected node
    // gets a new load from the template (a node with a load in the current state has that
    // one take the template's defined values) and every selected load takes the template's
    // defined values; all of them in the current state. Then consolidated (Consolidar), so a
    // node keeps one load per state and an all-zero load goes.
    void AplicarEdicao();
    // Merges the loads of one node and state into the first of them, then frees the loads
    // whose components add up to no more than 0.001 kgf in the current force unit. While
    // ManterPosicoes holds it only notes that it is owed (ConsolidacaoAdiada).
    void Consolidar();

    CListaPontos* Pontos = nullptr;        // not owned
    std::unique_ptr<CCConcentrada> Modelo; // edit template, on no node
    // While a plug-in runs it names loads by their positions: merging or freeing one would
    // move the loads after it under the plug-in, so the consolidation waits for the run's end.
    bool ManterPosicoes = false;
    bool ConsolidacaoAdiada = false;
};
