/*
 * Maintains the link between loads and load states, which is a plain position stored in each load.
 * Removing or swapping states therefore rewrites Estado across the list, and freeing loads is
 * followed by renumbering those left.
 */
#include "C_ListaCargas.h"

void CListaCargas::ExcluirCargasEstado(int estado) {
    if (LiberarSe([estado](CEntidade* e) { return static_cast<CCarga*>(e)->Estado == estado; })) Renumerar();
}

void CListaCargas::TrocarEstados(int a, int b) {
    if (a == b) return;
    // The old states are kept aside first, so a load moved to b is not moved back.
    for (CEntidade* e : itens_)
        e->Aux = static_cast<CCarga*>(e)->Estado;
    for (CEntidade* e : itens_) {
        auto* carga = static_cast<CCarga*>(e);
        if (carga->Aux == a)
            carga->Estado = b;
        else if (carga->Aux == b)
            carga->Estado = a;
    }
}

int CListaCargas::ContarNoEstado(int estado) const {
    int n = 0;
    for (CEntidade* e : itens_)
        if (static_cast<CCarga*>(e)->Estado == estado) ++n;
    return n;
}

void CListaCargas::RemoverEstado(int estado) {
    // The loads of the state go first; otherwise those moved down from the next state would mix
    // with them. Removing state 1 turns states 0, 2, 3 into 0, 1, 2.
    ExcluirCargasEstado(estado);
    for (CEntidade* e : itens_) {
        auto* carga = static_cast<CCarga*>(e);
        if (carga->Estado > estado) --carga->Estado;
    }
}

bool CListaCargas::RemoverEstadosInvalidos(bool excluir, int n) {
    auto invalida = [n](CEntidade* e) {
        const std::int32_t estado = static_cast<CCarga*>(e)->Estado;
        return estado < 0 || estado >= n;
    };
    bool achou = false;
    for (CEntidade* e : itens_)
        if (invalida(e)) {
            achou = true;
            break;
        }
    if (achou && excluir) {
        LiberarSe(invalida);
        Renumerar();
    }
    // The answer tells what was found on entry, so it is true even when those loads have just been
    // freed. With n = 3 the valid states are 0 to 2.
    return achou;
}
