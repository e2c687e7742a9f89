/*
 * Keeps named groups and carries them to and from the native stream. The list creates each group
 * on the heap, holds it as a raw entity pointer and frees it through Liberar, so pointers handed
 * out by Adicionar or BuscarPorId end with Excluir, Limpar or the list itself. Names pass through
 * NomeDeGrupo on creation, saving and loading, which keeps them within the room the block states.
 */
#include "c_ListaGrupos.h"

#include <algorithm>
#include <memory>

#include "C_NativeIO.h"
#include "Texto.h"

namespace {

constexpr std::int32_t VersaoBlocoGrupo = 1;

} // namespace

std::string NomeDeGrupo(std::string_view nome) {
    return std::string(nome.substr(0, TamanhoMaximoNomeGrupo));
}

std::string RecusaNomeDeGrupo(std::string_view nome) {
    // Length is tested first, so a name that is both too long and has a control character is
    // refused for its length.
    if (std::string recusa = RecusaNomeLongo(nome, TamanhoMaximoNomeGrupo); !recusa.empty()) return recusa;
    return RecusaNomeComControle(nome);
}

// ---------------------------------------------------------------------------------------
// CGrupo

CGrupo::CGrupo() : CEntidade() {
    CGrupo::Inicializar();
}

CGrupo::CGrupo(bool gerarId) : CEntidade(gerarId) {
    CGrupo::Inicializar();
}

void CGrupo::Inicializar() {
    Nome.clear();
    Marcador = 0;
}

// The order of the items here is the order Carregar reads them in; a change to one needs the same
// change in the other.
int CGrupo::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("GrupoEnt");
    saida.EscreverInt(VersaoBlocoGrupo);
    saida.EscreverInt(Marcador);
    saida.EscreverInt(EspacoNomeGrupo);
    saida.EscreverTexto(NomeDeGrupo(Nome));
    saida.FinalizarEntidade();
    return 0;
}

bool CGrupo::Carregar(CNativeIn& entrada) {
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("GrupoEnt")) return false;
    std::int32_t versao = 0, espaco = 0;
    entrada.LerInt(versao);
    entrada.LerInt(Marcador);
    if (!entrada.LerInt(espaco)) return false;
    // The room the block states bounds the name; a damaged room still reads the name item,
    // so the items after it stay in step.
    std::string nome;
    if (!entrada.LerTextoTam(nome, static_cast<std::size_t>(std::clamp(espaco, 1, 256)))) return false;
    Nome = NomeDeGrupo(nome);
    return entrada.LerFimEntidade();
}

void CGrupo::CopiarPara(CEntidade* destino) {
    // The base part is copied before the type is tested, so a destination that is not a group
    // still receives it.
    CEntidade::CopiarPara(destino);
    auto* d = dynamic_cast<CGrupo*>(destino);
    if (!d) return;
    d->Nome = Nome;
    d->Marcador = Marcador;
}

// ---------------------------------------------------------------------------------------
// CListaGrupos

CListaGrupos::~CListaGrupos() {
    Limpar();
}

int CListaGrupos::Salvar(CNativeOut& saida) {
    saida.IniciarBloco("GruposList");
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaGrupos::Carregar(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("GruposList")) return false;
    std::int32_t n = 0;
    if (!entrada.LerInt(n) || n < 0) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        // The group joins the list under a placeholder name before it is read, so the list already
        // owns it if the read fails.
        CGrupo* grupo = Adicionar("---");
        if (!grupo->Carregar(entrada)) return false;
    }
    Renumerar();
    return entrada.LerFimBloco();
}

CGrupo* CListaGrupos::Adicionar(std::string_view nome) {
    auto* grupo = new CGrupo();
    grupo->Nome = NomeDeGrupo(nome);
    grupo->Numero = Add(grupo);
    return grupo;
}

CGrupo* CListaGrupos::BuscarPorId(std::int32_t id) const {
    for (CEntidade* e : itens_)
        if (e->Id == id) return static_cast<CGrupo*>(e);
    return nullptr;
}

std::string CListaGrupos::NomeLivre(std::string_view base) const {
    // With "Grupo 1" and "GRUPO 2" in the list, the base "Grupo" gives "Grupo 3". The loop ends
    // because a finite list can take only finitely many numbers.
    for (long n = 1;; ++n) {
        const std::string nome = std::string(base) + " " + std::to_string(n);
        const bool usado = std::any_of(itens_.begin(), itens_.end(), [&nome](const CEntidade* e) {
            return plat::IguaisSemCaixa(static_cast<const CGrupo*>(e)->Nome, nome);
        });
        if (!usado) return nome;
    }
}

void CListaGrupos::Excluir(int posicao) {
    if (Liberar(posicao)) Renumerar();
}

void CListaGrupos::Limpar() {
    // Going from the end down, a removal does not shift the positions still to be visited.
    for (int i = Count() - 1; i >= 0; --i)
        Liberar(i);
}
