/*
 * Stores and restores the views kept with a project. The list writer puts a version and a count
 * ahead of the views and lets each one write itself; the reader takes the same items in the same
 * order, building a CVista2 per entry and handing it to the list. Both directions are positional,
 * so a field added or moved in one has to change in the other at the same place.
 */
#include "C_ListaVistas.h"

#include <algorithm>
#include <memory>

#include "C_NativeIO.h"

namespace {

constexpr std::int32_t VersaoBlocoVista = 2;
constexpr std::int32_t VersaoBlocoVistas = 4;

} // namespace

std::string CListaVistas::RecusaNome(std::string_view nome) {
    // The length is tested first, so a name that is both too long and holds a control character
    // gets the length message.
    if (std::string recusa = RecusaNomeLongo(nome); !recusa.empty()) return recusa;
    return RecusaNomeComControle(nome);
}

// ---------------------------------------------------------------------------------------
// CVista2

CVista2::CVista2() : CEntidade() {
    // A virtual call made during construction cannot reach an override in a derived class; the
    // qualified name makes that visible.
    CVista2::Inicializar();
}

CVista2::CVista2(bool gerarId) : CEntidade(gerarId) {
    CVista2::Inicializar();
}

void CVista2::Inicializar() {
    Escala = 1.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Matriz[i][j] = (i == j) ? 1.0f : 0.0f;
    Fator = -1.0f;
    OrigemX = OrigemY = 0.0f;
    Nome.clear();
    Barras.clear();
}

int CVista2::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("Vista2o");
    saida.EscreverInt(VersaoBlocoVista);
    saida.EscreverDouble(Escala);
    saida.EscreverDouble(Fator);
    saida.EscreverDouble(OrigemX);
    saida.EscreverDouble(OrigemY);
    // The count goes ahead of the ids because Carregar needs it to know where they end and the
    // matrix begins.
    saida.EscreverInt(static_cast<std::int32_t>(Barras.size()));
    for (std::int32_t id : Barras)
        saida.EscreverInt(id);
    for (const auto& linha : Matriz)
        for (float v : linha)
            saida.EscreverDouble(v);
    saida.EscreverTexto(Nome);
    saida.FinalizarEntidade();
    return 0;
}

bool CVista2::Carregar(CNativeIn& entrada) {
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("Vista2o")) return false;
    std::int32_t versao = 0;
    entrada.LerInt(versao);
    entrada.LerFloat(Escala);
    entrada.LerFloat(Fator);
    entrada.LerFloat(OrigemX);
    entrada.LerFloat(OrigemY);
    std::int32_t n = 0;
    if (!entrada.LerInt(n) || n < 0) return false;
    // The ids are gathered in a local vector, so a read that breaks off midway leaves Barras as it
    // was. The scalar fields above have already been read by then.
    std::vector<std::int32_t> barras;
    // A damaged count must not turn into a long loop over a stream that stopped delivering.
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t id = 0;
        if (!entrada.LerInt(id)) return false;
        barras.push_back(id);
    }
    Barras = std::move(barras);
    for (auto& linha : Matriz)
        for (float& v : linha)
            entrada.LerFloat(v);
    // As many characters as the stream keeps (MaximoCaracteresNome): what a save writes back.
    entrada.LerTextoTam(Nome, MaximoCaracteresNome + 1);
    return entrada.LerFimEntidade();
}

void CVista2::CopiarPara(CEntidade* destino) {
    CEntidade::CopiarPara(destino);
    // A destination of another entity type receives the base part and nothing more.
    auto* d = dynamic_cast<CVista2*>(destino);
    if (!d) return;
    d->Escala = Escala;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            d->Matriz[i][j] = Matriz[i][j];
    d->Fator = Fator;
    d->OrigemX = OrigemX;
    d->OrigemY = OrigemY;
    d->Nome = Nome;
    d->Barras = Barras;
}

// ---------------------------------------------------------------------------------------
// CListaVistas

CListaVistas::~CListaVistas() {
    Limpar();
}

void CListaVistas::Limpar() {
    // Going down from the last position, a removal cannot shift an entry still to be visited; an
    // empty list starts at -1 and skips the loop.
    for (int i = Count() - 1; i >= 0; --i)
        Liberar(i);
}

void CListaVistas::SalvarVistas2off(CNativeOut& saida) const {
    saida.IniciarBloco("Vistas2off");
    saida.EscreverInt(VersaoBlocoVistas);
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
}

CListaVistas::LeituraVistas CListaVistas::CarregarVistas2off(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("Vistas2off")) return LeituraVistas::Ausente;
    std::int32_t versao = 0, n = 0;
    entrada.LerInt(versao);
    if (!entrada.LerInt(n) || n < 0) return LeituraVistas::Falhou;
    for (std::int32_t i = 0; i < n; ++i) {
        // The pointer owns the view until it has been read whole, so a failed read frees the
        // partial one. After release the list holds it.
        auto vista = std::make_unique<CVista2>();
        if (!vista->Carregar(entrada)) return LeituraVistas::Falhou;
        CVista2* lida = vista.release();
        lida->Numero = Add(lida);
    }
    entrada.LerFimBloco();
    return LeituraVistas::Lida;
}
