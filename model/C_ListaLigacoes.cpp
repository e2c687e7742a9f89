/*
 * Stores and loads the model's connections, drops those that lost their geometry and derives their
 * selection from it. Connections point at bars and a node that other lists own, so ListaBarras and
 * ListaNos must be set and filled before a load. After geometry is deleted, RemoverInvalidas has
 * to come before AtualizarSelecao: the first compares the stored addresses with the lists, while
 * the second dereferences them.
 */
#include "C_ListaLigacoes.h"

#include <memory>

#include "C_ListaLinhas.h"
#include "C_ListaPontos.h"
#include "C_NativeIO.h"

CListaLigacoes::~CListaLigacoes() {
    Limpar();
}

int CListaLigacoes::Salvar(CNativeOut& saida) {
    saida.IniciarBloco("Ligacoes");
    saida.EscreverInt(VersaoBlocoLigacoes);
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaLigacoes::Carregar(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("Ligacoes")) return false;
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao) || versao > VersaoFormatoNativo) return false;
    std::int32_t n = 0;
    // A connection takes far more than a byte in any form of the file.
    if (!entrada.LerInt(n) || n < 0 || n > entrada.BytesRestantes()) return false;
    for (std::int32_t i = 0; i < n; ++i) {
        // The unique_ptr owns the connection until Adicionar takes it, so a failed read frees the
        // half-read one.
        auto ligacao = std::make_unique<CLigacao>(false);
        if (!ligacao->Carregar(entrada, ListaBarras, ListaNos)) return false;
        Adicionar(ligacao.release());
    }
    return entrada.LerFimBloco();
}

void CListaLigacoes::ExcluirSelecionados() {
    LiberarSe([](CEntidade* e) { return e->Selecionado; });
}

void CListaLigacoes::Adicionar(CLigacao* ligacao) {
    if (!ligacao) return;
    Add(ligacao);
    if (ligacao->Registro.Acos.empty()) ligacao->Registro.MontarAcos();
}

void CListaLigacoes::Limpar() {
    // Last to first, as the connections were made.
    while (Count() > 0)
        Liberar(Count() - 1);
}

void CListaLigacoes::RemoverInvalidas(const CListaLinhas& barras, const CListaPontos& nos) {
    if (Vazia()) return;
    for (CEntidade* e : itens_) {
        auto* l = static_cast<CLigacao*>(e);
        // Aux is the delete mark here and is cleared first, since earlier use may have left it at
        // 1.
        l->Aux = 0;
        if (!l->NoCentral || nos.IndexOf(l->NoCentral) < 0) {
            l->Aux = 1;
            continue;
        }
        const bool base = l->Familia == FamiliaBasePilar;
        const bool tipo7 = l->Registro.Tipo == 7;
        // The marks add up over the bar list, so bar order does not matter. For Tipo 7 outside
        // FamiliaBasePilar, seeing slots 0 and 1 but not 2 leaves the connection marked.
        bool visto[3] = {false, false, false};
        bool valida = false;
        for (CEntidade* b : barras) {
            for (int s = 0; s < 3; ++s)
                if (b && b == l->Barras[s]) visto[s] = true;
            // A slot left empty is not looked for: its bar cannot be seen.
            if (base) valida = visto[0];
            else if (tipo7) valida = visto[0] && visto[1] && visto[2];
            else valida = visto[0] && visto[1];
            if (valida) break;
        }
        if (!valida) l->Aux = 1;
    }
    // Freed after the loop, because removing entries would upset the iteration over itens_.
    LiberarSe([](CEntidade* e) { return e->Aux == 1; });
}

int CListaLigacoes::AtualizarSelecao() {
    for (CEntidade* e : itens_) {
        auto* l = static_cast<CLigacao*>(e);
        // A missing node or main bar gives false before it is dereferenced.
        l->Selecionado = l->NoCentral && l->Barras[0] && l->NoCentral->Selecionado && l->Barras[0]->Selecionado;
    }
    return Count();
}
