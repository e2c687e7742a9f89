#pragma once
// Renumbering of the selected entities of a list by up to three coordinate keys, shared by the
// bar and node lists.
#include <cstdint>
#include <functional>

class CEntidade;
class CListaEntidades;

// The coordinate of an entity on an axis (0 x, 1 y, 2 z) that a key sorts by.
using ValorRenumeracao = std::function<double(const CEntidade&, int eixo)>;

// Whether the key sorts at all: bits 4 to 7 the axis (0 to 2), bits 0 to 3 the sense (0
// ascending, 1 descending), nothing above; any other value is a neutral key.
bool ChaveRenumeracaoAtiva(std::int32_t chave);

// The order of two entities under the keys: the first key whose values differ by more than
// `folga` decides; -1, 0 (equal under every key) or 1.
int CompararPorChaves(const CEntidade& a, const CEntidade& b, const std::int32_t chaves[3], double folga,
                      const ValorRenumeracao& valor);

// The list's own comparison of two entities under the keys (the bar and node lists'
// CompararRenumeracao): <0, 0 or >0 as a comes before, with or after b.
using ComparacaoRenumeracao =
    std::function<int(const CEntidade& a, const CEntidade& b, const std::int32_t chaves[3])>;

// Takes the selected entities to the positions inicio, inicio + passo, ... in the order of
// `comparar`, as a series of exchanges would: each step takes the first selected entity in that
// order (the earliest of equals in the list's order at that step), exchanges it with the entity
// at the target position and clears its selection. A target outside the list ends the
// renumbering and the rest stay where they are, still selected. The entities' Numero are left
// as they are. `valor` is the quantity `comparar` compares on a key's axis; it only groups the
// values, every decision is the comparison's.
void RenumerarPorChaves(CListaEntidades& lista, const std::int32_t chaves[3], int inicio, int passo,
                        const ValorRenumeracao& valor, const ComparacaoRenumeracao& comparar);
