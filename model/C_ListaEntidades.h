#pragma once
// The entity list: the one collection of model entities. A list owns its entities and frees
// every one still held when it is destroyed; each kind of entity has a descendant that adds
// its storage block and its queries.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "C_Entidade.h"
#include "OperacoesHost.h"

class CNativeOut;
class CNativeIn;

class CListaEntidades {
public:
    CListaEntidades() = default;
    virtual ~CListaEntidades();
    CListaEntidades(const CListaEntidades&) = delete;
    CListaEntidades& operator=(const CListaEntidades&) = delete;

    // The host operation service, bound by the view. An unbound pair is never asked.
    OperacaoHost Operacao;

    // Writes the list's block; the base writes nothing and answers 0, an override answers
    // 1 when it wrote its block.
    virtual int Salvar(CNativeOut& saida);
    // Frees every selected entity, packs the list and renumbers it.
    virtual void ExcluirSelecionados();
    // Reads the list's block and appends the entities read; the base reads nothing.
    virtual bool Carregar(CNativeIn& entrada);

    // Storage. Positions outside the list give null and change nothing.
    int Count() const { return static_cast<int>(itens_.size()); }
    bool Vazia() const { return itens_.empty(); }
    CEntidade* Item(int posicao) const;
    CEntidade* operator[](int posicao) const { return Item(posicao); }
    const std::vector<CEntidade*>& Itens() const { return itens_; }
    auto begin() const { return itens_.begin(); }
    auto end() const { return itens_.end(); }

    // Takes ownership; answers the position. A null entity is not added (-1).
    int Add(CEntidade* entidade);
    // Takes ownership; a position past the end appends.
    void Insert(int posicao, CEntidade* entidade);
    // Removes the entity at the position and hands it to the caller (it moves elsewhere).
    CEntidade* Extrair(int posicao);
    // Frees the entity at the position and removes it; false for a position outside.
    bool Liberar(int posicao);
    // Frees every entity and empties the list.
    void LiberarTodas();
    void Exchange(int a, int b);
    int IndexOf(const CEntidade* entidade) const;

    // Frees and removes every entity the predicate accepts; the others keep their order.
    // Answers the number removed.
    template <class Predicado> int LiberarSe(Predicado aceitar) {
        int removidas = 0;
        for (CEntidade*& e : itens_) {
            if (e && aceitar(e)) {
                delete e;
                e = nullptr;
                ++removidas;
            }
        }
        if (removidas) Pack();
        return removidas;
    }

    // Numero of every entity becomes its position.
    void Renumerar();
    int ContarSelecionados() const;
    // Position of the first selected entity, -1 when none.
    int PrimeiroSelecionado() const;
    // The selected entities in list order (not owned by the caller); none when nothing is
    // selected, which callers tell apart from an empty selection list.
    std::optional<std::vector<CEntidade*>> ListaSelecionados() const;
    // The selected entities in list order, as the list's own kind (CLinha, CPonto, ...).
    template <class T> std::vector<T*> Selecionados() const {
        std::vector<T*> r;
        for (CEntidade* e : itens_)
            if (e && e->Selecionado) r.push_back(static_cast<T*>(e));
        return r;
    }
    // Sets every entity's selection, last to first; clearing it also clears every Marca.
    void DefinirSelecao(bool selecionado);
    void DefinirVisibilidade(bool visivel);

protected:
    // Drops the null places left by an algorithm that freed entities in place.
    void Pack();

    std::vector<CEntidade*> itens_;
};

// The elements of a list in address order, for many questions of membership: one block,
// searched by halves. A null list has none.
class CMembrosLista {
public:
    explicit CMembrosLista(const CListaEntidades* lista) {
        if (lista) itens_.assign(lista->begin(), lista->end());
        std::sort(itens_.begin(), itens_.end());
    }
    bool Contem(const CEntidade* e) const { return std::binary_search(itens_.begin(), itens_.end(), e); }

private:
    std::vector<const CEntidade*> itens_;
};
