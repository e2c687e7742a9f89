#include "RenumeracaoPorChaves.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "C_ListaEntidades.h"

namespace {

int Eixo(std::int32_t chave) {
    return (chave & 0xF0) >> 4;
}
bool Descendente(std::int32_t chave) {
    return (chave & 0x0F) == 1;
}

bool Dentro(std::int64_t posicao, const CListaEntidades& lista) {
    return posicao >= 0 && posicao < lista.Count();
}

// The exchanges one by one, each step scanning the list for its entity: the reference for
// keys whose values chain within the tolerance, where "equal" is not an equivalence.
void RenumerarPasso(CListaEntidades& lista, const std::int32_t chaves[3], int inicio, int passo,
                    const ComparacaoRenumeracao& comparar) {
    std::int64_t destino = inicio;
    while (true) {
        int escolhida = -1;
        for (int i = 0; i < lista.Count(); ++i) {
            const CEntidade* e = lista.Item(i);
            if (!e || !e->Selecionado) continue;
            if (escolhida < 0 || comparar(*e, *lista.Item(escolhida), chaves) < 0) escolhida = i;
        }
        if (escolhida < 0 || !Dentro(destino, lista)) break;
        lista.Exchange(escolhida, static_cast<int>(destino));
        lista.Item(static_cast<int>(destino))->Selecionado = false;
        destino += passo;
    }
}

// Whether the comparison under one key alone splits the entities into classes: taken in the
// order of their values, each entity is equal to the first of its class and differs from the
// one before when it starts a class. Then "equal" carries from one pair to the next, and the
// comparison under all the keys is an order a sort may use. False too for a value that is
// not a number.
bool ClassesLimpas(const std::vector<const CEntidade*>& entidades, std::int32_t chave, const ValorRenumeracao& valor,
                   const ComparacaoRenumeracao& comparar) {
    constexpr std::int32_t Neutra = -1;
    const std::int32_t so[3] = {chave, Neutra, Neutra};
    const int eixo = Eixo(chave);
    std::vector<std::pair<double, const CEntidade*>> ordem;
    ordem.reserve(entidades.size());
    for (const CEntidade* e : entidades) {
        const double v = valor(*e, eixo);
        if (std::isnan(v)) return false;
        ordem.emplace_back(v, e);
    }
    std::sort(ordem.begin(), ordem.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const CEntidade* primeiro = nullptr;
    for (std::size_t k = 0; k < ordem.size(); ++k) {
        const CEntidade* e = ordem[k].second;
        if (k == 0 || comparar(*ordem[k - 1].second, *e, so) != 0)
            primeiro = e;
        else if (comparar(*primeiro, *e, so) != 0)
            return false;
    }
    return true;
}

} // namespace

bool ChaveRenumeracaoAtiva(std::int32_t chave) {
    return Eixo(chave) <= 2 && (chave & 0x0F) <= 1 && (chave & ~0xFF) == 0;
}

int CompararPorChaves(const CEntidade& a, const CEntidade& b, const std::int32_t chaves[3], double folga,
                      const ValorRenumeracao& valor) {
    for (int k = 0; k < 3; ++k) {
        if (!ChaveRenumeracaoAtiva(chaves[k])) continue;
        const int eixo = Eixo(chaves[k]);
        double d = valor(a, eixo) - valor(b, eixo);
        if (Descendente(chaves[k])) d = -d;
        if (std::fabs(d) > folga) return d > 0 ? 1 : -1;
    }
    return 0;
}

void RenumerarPorChaves(CListaEntidades& lista, const std::int32_t chaves[3], int inicio, int passo,
                        const ValorRenumeracao& valor, const ComparacaoRenumeracao& comparar) {
    std::vector<int> selecionadas;
    std::vector<const CEntidade*> entidades;
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Item(i) && lista.Item(i)->Selecionado) {
            selecionadas.push_back(i);
            entidades.push_back(lista.Item(i));
        }
    if (selecionadas.empty() || !Dentro(inicio, lista)) return;

    // Where every key splits the entities into classes, the comparison orders them once;
    // ties go to the earliest in the list's order at each step.
    for (int k = 0; k < 3; ++k) {
        if (ChaveRenumeracaoAtiva(chaves[k]) && !ClassesLimpas(entidades, chaves[k], valor, comparar)) {
            RenumerarPasso(lista, chaves, inicio, passo, comparar);
            return;
        }
    }
    const std::size_t n = selecionadas.size();
    std::vector<std::size_t> ordem(n);
    for (std::size_t i = 0; i < n; ++i)
        ordem[i] = i;
    const auto antes = [&](std::size_t a, std::size_t b) { return comparar(*entidades[a], *entidades[b], chaves) < 0; };
    std::sort(ordem.begin(), ordem.end(), antes);
    // Rank of the entity now at each position (-1: not waiting to be placed).
    std::vector<int> rank(lista.Count(), -1);
    for (std::size_t k = 0, r = 0; k < n; ++k) {
        if (k > 0 && antes(ordem[k - 1], ordem[k])) ++r;
        rank[selecionadas[ordem[k]]] = static_cast<int>(r);
    }
    // The entities waiting, by rank and then by their current position.
    std::set<std::pair<int, int>> espera;
    for (const int i : selecionadas)
        espera.emplace(rank[i], i);

    std::int64_t destino = inicio;
    while (!espera.empty() && Dentro(destino, lista)) {
        const int alvo = static_cast<int>(destino);
        const int escolhida = espera.begin()->second;
        espera.erase(espera.begin());
        // The entity at the target, if still waiting, goes to where the chosen one was.
        if (escolhida != alvo && rank[alvo] >= 0) {
            espera.erase({rank[alvo], alvo});
            espera.emplace(rank[alvo], escolhida);
        }
        lista.Exchange(escolhida, alvo);
        std::swap(rank[escolhida], rank[alvo]);
        rank[alvo] = -1;
        lista.Item(alvo)->Selecionado = false;
        destino += passo;
    }
}
