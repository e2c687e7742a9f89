#include "C_ListaLigacoes.h"

#include "C_ListaLinhas.h"
#include "C_ListaPontos.h"
#include "C_NativeIO.h"

CListaLigacoes::~CListaLigacoes() = default;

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
    if (!entrada.LerInt(n) || n != 0) return false;
    return entrada.LerFimBloco();
}

void CListaLigacoes::Limpar() {
    LiberarTodas();
}

void CListaLigacoes::RemoverInvalidas(const CListaLinhas&, const CListaPontos&) {
    // The list holds no connection entity yet, so none can have lost its node or bars.
}

int CListaLigacoes::AtualizarSelecao() {
    return Count();
}
