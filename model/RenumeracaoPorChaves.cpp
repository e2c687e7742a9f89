#include "RenumeracaoPorChaves.h"

#include <algorithm>
#include <array>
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
void RenumerarPasso(CListaEntidades& lista, const std::int32_t chaves[3], int inicio, int passo, double folga,
                    const ValorRenumeracao& valor) {
    std::int64_t destino = inicio;
    while (true) {
        int escolhida = -1;
        for (int i = 0; i < lista.Count(); ++i) {
            const CEntidade* e = lista.Item(i);
            if (!e || !e->Selecionado) continue;
            if (escolhida < 0 || CompararPorChaves(*e, *lista.Item(escolhida), chaves, folga, valor) < 0)
                escolhida = i;
        }
        if (escolhida < 0 || !Dentro(destino, lista)) break;
        lista.Exchange(escolhida, static_cast<int>(destino));
        lista.Item(static_cast<int>(destino))->Selecionado = false;
        destino += passo;
    }
}

// The classes of one key: the values sorted and cut where two neighbours differ by more than
// the tolerance. Answers false when a class spans more than the tolerance (or a value is not
// finite), since then "equal" does not carry from one pair to the next. Descending keys
// number their classes from the top.
bool Classes(const std::vector<double>& valores, double folga, bool descendente, std::vector<int>& classe) {
    const std::size_t n = valores.size();
    std::vector<std::size_t> ordem(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(valores[i])) return false;
        ordem[i] = i;
    }
    std::sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) { return valores[a] < valores[b]; });
    classe.assign(n, 0);
    int atual = 0;
    std::size_t primeiro = 0; // the first (smallest) value of the current class
    for (std::size_t k = 0; k < n; ++k) {
        const double v = valores[ordem[k]];
        if (k > 0) {
            // The same differences, in the same arithmetic, as the comparison of two entities.
            if (std::fabs(v - valores[ordem[k - 1]]) > folga) {
                ++atual;
                primeiro = k;
            } else if (std::fabs(v - valores[ordem[primeiro]]) > folga) {
                return false;
            }
        }
        classe[ordem[k]] = descendente ? -atual : atual;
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

void RenumerarPorChaves(CListaEntidades& lista, const std::int32_t chaves[3], int inicio, int passo, double folga,
                        const ValorRenumeracao& valor) {
    std::vector<int> selecionadas;
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Item(i) && lista.Item(i)->Selecionado) selecionadas.push_back(i);
    if (selecionadas.empty() || !Dentro(inicio, lista)) return;

    // Where the values of every key fall into classes closer than the tolerance within and
    // farther apart between, the comparison is an order of the class tuples; ties go to the
    // earliest in the list's order at each step.
    const std::size_t n = selecionadas.size();
    std::vector<std::array<int, 3>> tupla(n, {0, 0, 0});
    std::vector<double> valores(n);
    std::vector<int> classe;
    for (int k = 0; k < 3; ++k) {
        if (!ChaveRenumeracaoAtiva(chaves[k])) continue;
        for (std::size_t i = 0; i < n; ++i)
            valores[i] = valor(*lista.Item(selecionadas[i]), Eixo(chaves[k]));
        if (!Classes(valores, folga, Descendente(chaves[k]), classe)) {
            RenumerarPasso(lista, chaves, inicio, passo, folga, valor);
            return;
        }
        for (std::size_t i = 0; i < n; ++i)
            tupla[i][k] = classe[i];
    }
    std::vector<std::size_t> ordem(n);
    for (std::size_t i = 0; i < n; ++i)
        ordem[i] = i;
    std::sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) { return tupla[a] < tupla[b]; });
    // Rank of the entity now at each position (-1: not waiting to be placed).
    std::vector<int> rank(lista.Count(), -1);
    for (std::size_t k = 0, r = 0; k < n; ++k) {
        if (k > 0 && tupla[ordem[k - 1]] < tupla[ordem[k]]) ++r;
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
