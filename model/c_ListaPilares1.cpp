/*
 * Keeps columns as lists of node identities and carries them to and from the native stream. A
 * column owns its entries, and the column list owns the columns, which it frees through Liberar.
 * Entries hold identities and not node pointers, so nothing here notices when a node is deleted:
 * Validar has to run against the node list to drop such entries. Names follow the same length rule
 * as those of groups.
 */
#include "c_ListaPilares1.h"

#include <algorithm>

#include "C_ListaPontos.h"
#include "C_NativeIO.h"
#include "OperacoesHost.h"
#include "Texto.h"
#include "c_ListaGrupos.h"

namespace {

constexpr std::int32_t VersaoBlocoPilar = 1;
// Columns came to the file with format 35.
constexpr std::int32_t VersaoMinimaPilares = 35;

} // namespace

// ---------------------------------------------------------------------------------------
// CPilar1

CPilar1::CPilar1() : CEntidade() {
    CPilar1::Inicializar();
}

CPilar1::CPilar1(bool gerarId) : CEntidade(gerarId) {
    CPilar1::Inicializar();
}

void CPilar1::Inicializar() {
    Nos.clear();
    Nome.clear();
    DirecaoB1B2 = 0;
}

S_NoPilar* CPilar1::Entrada(int i) const {
    if (i < 0 || i >= Quantidade()) return nullptr;
    return Nos[i].get();
}

std::int32_t CPilar1::IdNo(int i) const {
    const S_NoPilar* e = Entrada(i);
    return e ? e->IdNo : -1;
}

S_NoPilar* CPilar1::AdicionarNo(std::int32_t id) {
    // An identity appears at most once in a column, and callers must expect null for a repeated
    // one. The search is linear over the entries.
    if (std::any_of(Nos.begin(), Nos.end(), [id](const auto& e) { return e->IdNo == id; })) return nullptr;
    auto entrada = std::make_unique<S_NoPilar>();
    entrada->IdNo = id;
    Nos.push_back(std::move(entrada));
    // Each entry is allocated on its own, so this pointer stays valid when the vector grows; it
    // ends when the entry is erased or the column cleared.
    return Nos.back().get();
}

int CPilar1::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("Pilar1Ent");
    saida.EscreverInt(VersaoBlocoPilar);
    saida.EscreverInt(EspacoNomeGrupo);
    saida.EscreverTexto(NomeDeGrupo(Nome));
    saida.EscreverInt(Quantidade());
    // Of each entry only these two values are written; after loading, the drift values and
    // coordinates stand at their defaults.
    for (const auto& e : Nos) {
        saida.EscreverInt(e->IdNo);
        saida.EscreverInt(e->Valor);
    }
    saida.FinalizarEntidade();
    return 0;
}

bool CPilar1::Carregar(CNativeIn& entrada) {
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("Pilar1Ent")) return false;
    std::int32_t versao = 0, espaco = 0, n = 0;
    entrada.LerInt(versao);
    if (!entrada.LerInt(espaco)) return false;
    std::string nome;
    if (!entrada.LerTextoTam(nome, static_cast<std::size_t>(std::clamp(espaco, 1, 256)))) return false;
    Nome = NomeDeGrupo(nome);
    if (!entrada.LerInt(n) || n < 0) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t id = 0, valor = 0;
        // Both numbers are read before the identity is judged, so a repeated entry still leaves
        // the stream in step. From the pairs (7, 1) and (7, 2) the column keeps one entry, with
        // Valor 1.
        if (!entrada.LerInt(id) || !entrada.LerInt(valor)) return false;
        if (S_NoPilar* novo = AdicionarNo(id)) novo->Valor = valor;
    }
    return entrada.LerFimEntidade();
}

void CPilar1::CopiarPara(CEntidade* destino) {
    CEntidade::CopiarPara(destino);
    auto* d = dynamic_cast<CPilar1*>(destino);
    // Copying a column onto itself must stop here, since clearing the destination's entries would
    // also empty the source.
    if (!d || d == this) return;
    d->Nome = Nome;
    d->DirecaoB1B2 = DirecaoB1B2;
    d->Nos.clear();
    // Each entry is duplicated, drift values included, so the two columns share none and either
    // can be changed or freed alone.
    for (const auto& e : Nos)
        d->Nos.push_back(std::make_unique<S_NoPilar>(*e));
}

// ---------------------------------------------------------------------------------------
// CListaPilares1

CListaPilares1::~CListaPilares1() {
    Limpar();
}

int CListaPilares1::Salvar(CNativeOut& saida) {
    // Version 34 gets no block at all, not even an empty one; 35 is the first that does.
    if (saida.VersaoArquivo < VersaoMinimaPilares) return 1;
    saida.IniciarBloco("Pilares1List");
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaPilares1::Carregar(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("Pilares1List")) return false;
    std::int32_t n = 0;
    if (!entrada.LerInt(n) || n < 0) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        // Added before it is read, so that the list owns the column even when the read fails.
        CPilar1* pilar = Adicionar("--");
        if (!pilar->Carregar(entrada)) return false;
    }
    Renumerar();
    return entrada.LerFimBloco();
}

CPilar1* CListaPilares1::Adicionar(std::string_view nome) {
    auto* pilar = new CPilar1();
    pilar->Nome = NomeDeGrupo(nome);
    pilar->Numero = Add(pilar);
    return pilar;
}

CPilar1* CListaPilares1::BuscarPorId(std::int32_t id) const {
    for (CEntidade* e : itens_)
        if (e->Id == id) return static_cast<CPilar1*>(e);
    return nullptr;
}

std::string CListaPilares1::NomeLivre(std::string_view base) const {
    for (long n = 1;; ++n) {
        const std::string nome = std::string(base) + " " + std::to_string(n);
        const bool usado = std::any_of(itens_.begin(), itens_.end(), [&nome](const CEntidade* e) {
            return plat::IguaisSemCaixa(static_cast<const CPilar1*>(e)->Nome, nome);
        });
        if (!usado) return nome;
    }
}

void CListaPilares1::Excluir(int posicao) {
    if (Liberar(posicao)) Renumerar();
}

void CListaPilares1::Limpar() {
    for (int i = Count() - 1; i >= 0; --i)
        Liberar(i);
}

int CListaPilares1::Validar(const CListaPontos& nos) {
    for (CEntidade* e : *this) {
        auto* pilar = static_cast<CPilar1*>(e);
        // Entries go first, because the next step judges columns by what is left. If node 9 is
        // gone, a column with nodes 4 and 9 keeps 4, while one with only 9 is freed.
        std::erase_if(pilar->Nos, [&nos](const std::unique_ptr<S_NoPilar>& entrada) {
            return nos.BuscarPorId(entrada->IdNo) == nullptr;
        });
    }
    // This also frees columns that had no entries to begin with, so a newly added column needs a
    // node before Validar runs.
    LiberarSe([](CEntidade* e) { return static_cast<CPilar1*>(e)->Nos.empty(); });
    Renumerar();
    return 1;
}
