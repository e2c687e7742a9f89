#pragma once
// The list of loads of one kind, with the operations on load states that both kinds share.
// A load refers to its state by position, so deleting or moving states goes through here.
#include <cstdint>

#include "C_Carga.h"
#include "C_ListaEntidades.h"

class CListaCargas : public CListaEntidades {
public:
    CCarga* Carga(int posicao) const { return static_cast<CCarga*>(Item(posicao)); }

    // Frees the loads of the state and packs the list.
    void ExcluirCargasEstado(int estado);
    // Loads of state a move to b and those of b to a; every load changes at most once.
    void TrocarEstados(int a, int b);
    int ContarNoEstado(int estado) const;
    // Frees the loads of the state; the loads of every later state move one state down.
    void RemoverEstado(int estado);
    // True when some load has a state below 0 or not below n; with `excluir` those loads
    // are freed.
    bool RemoverEstadosInvalidos(bool excluir, int n);

    std::int32_t EstadoAtual = 0; // the state new loads go to
};
