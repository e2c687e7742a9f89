/*
 * Implements the owning container under the lists of model entities: adding, taking out, freeing,
 * numbering and selecting. Entities are held by raw pointer and deleted here, unless Extrair hands
 * them back. Bulk removal first leaves null places and then closes them with Pack, so positions
 * hold still during the pass. Numero follows the position only after Renumerar.
 */
#include "C_ListaEntidades.h"

#include <algorithm>
#include <utility>

CListaEntidades::~CListaEntidades() {
    // The descendant's part is already destroyed at this point, so entity destructors run when its
    // fields no longer exist.
    LiberarTodas();
}

int CListaEntidades::Salvar(CNativeOut&) {
    return 0;
}

bool CListaEntidades::Carregar(CNativeIn&) {
    return false;
}

void CListaEntidades::ExcluirSelecionados() {
    for (int i = Count() - 1; i >= 0; --i) {
        if (itens_[i] && itens_[i]->Selecionado) {
            delete itens_[i];
            itens_[i] = nullptr;
        }
    }
    // Closing the gaps once, after the loop, avoids shifting the rest of the list for each entity
    // freed.
    Pack();
    Renumerar();
}

CEntidade* CListaEntidades::Item(int posicao) const {
    if (posicao < 0 || posicao >= Count()) return nullptr;
    return itens_[posicao];
}

int CListaEntidades::Add(CEntidade* entidade) {
    if (!entidade) return -1;
    itens_.push_back(entidade);
    // Add leaves Numero alone; the position returned is what a caller can store there to keep the
    // numbering in step.
    return Count() - 1;
}

void CListaEntidades::Insert(int posicao, CEntidade* entidade) {
    if (!entidade) return;
    // A negative position inserts at the front. Entities after the new one move up a place, and
    // their Numero is out of date until Renumerar.
    posicao = std::clamp(posicao, 0, Count());
    itens_.insert(itens_.begin() + posicao, entidade);
}

CEntidade* CListaEntidades::Extrair(int posicao) {
    if (posicao < 0 || posicao >= Count()) return nullptr;
    CEntidade* e = itens_[posicao];
    itens_.erase(itens_.begin() + posicao);
    return e;
}

bool CListaEntidades::Liberar(int posicao) {
    if (posicao < 0 || posicao >= Count()) return false;
    // Extrair takes the entity out before the delete, so its destructor runs with the list already
    // closed up.
    delete Extrair(posicao);
    return true;
}

void CListaEntidades::LiberarTodas() {
    // Emptied first, so nothing reached from a destructor sees a freed entity.
    std::vector<CEntidade*> itens;
    itens.swap(itens_);
    for (CEntidade* e : itens)
        delete e;
}

void CListaEntidades::Exchange(int a, int b) {
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return;
    std::swap(itens_[a], itens_[b]);
}

int CListaEntidades::IndexOf(const CEntidade* entidade) const {
    const auto it = std::find(itens_.begin(), itens_.end(), entidade);
    return it == itens_.end() ? -1 : static_cast<int>(it - itens_.begin());
}

void CListaEntidades::Pack() {
    std::erase(itens_, nullptr);
}

void CListaEntidades::Renumerar() {
    // Null places are skipped but still counted, so numbers match positions only as they stand
    // now; after a Pack the list needs numbering again.
    for (int i = 0; i < Count(); ++i)
        if (itens_[i]) itens_[i]->Numero = i;
}

int CListaEntidades::ContarSelecionados() const {
    return static_cast<int>(
        std::count_if(itens_.begin(), itens_.end(), [](const CEntidade* e) { return e && e->Selecionado; }));
}

int CListaEntidades::PrimeiroSelecionado() const {
    for (int i = 0; i < Count(); ++i)
        if (itens_[i] && itens_[i]->Selecionado) return i;
    return -1;
}

std::optional<std::vector<CEntidade*>> CListaEntidades::ListaSelecionados() const {
    std::vector<CEntidade*> selecionados;
    for (CEntidade* e : itens_)
        if (e && e->Selecionado) selecionados.push_back(e);
    if (selecionados.empty()) return std::nullopt;
    return selecionados;
}

void CListaEntidades::DefinirSelecao(bool selecionado) {
    for (int i = Count() - 1; i >= 0; --i) {
        CEntidade* e = itens_[i];
        if (!e) continue;
        e->Selecionado = selecionado;
        // Marca is reset only when clearing; selecting everything keeps the marks already set.
        if (!selecionado) e->Marca = -1;
    }
}

void CListaEntidades::DefinirVisibilidade(bool visivel) {
    for (int i = Count() - 1; i >= 0; --i)
        if (itens_[i]) itens_[i]->Visivel = visivel;
}
