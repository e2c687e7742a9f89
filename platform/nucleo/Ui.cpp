/*
 * Holds the toolkit-independent part of the dialogs: button-set rules, file filter and extension
 * handling, and the choice of the service that shows them. The ServicoUi helpers here only fill in
 * arguments and forward to the virtual calls of whichever service is in use. Ui() takes the
 * installed service first, then the screen's, then a scripted one. The service pointers and the
 * title strings are process-wide, and each group has its own mutex for writers.
 */
#include "Ui.h"

#include "Texto.h"
#include "UiRoteiro.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace plat {

std::vector<Botao> BotoesDoConjunto(BotoesMsg botoes) {
    switch (botoes) {
    case BotoesMsg::OK:
        return {IDOK};
    case BotoesMsg::OKCancel:
        return {IDOK, IDCANCEL};
    case BotoesMsg::AbortRetryIgnore:
        return {IDABORT, IDRETRY, IDIGNORE};
    case BotoesMsg::YesNoCancel:
        return {IDYES, IDNO, IDCANCEL};
    case BotoesMsg::YesNo:
        return {IDYES, IDNO};
    case BotoesMsg::RetryCancel:
        return {IDRETRY, IDCANCEL};
    }
    // Reached only by a value outside the enum; it keeps the list non-empty, which the front()
    // calls below depend on.
    return {IDOK};
}

// IDNENHUM belongs to no set, so passing it falls through to the first button.
Botao BotaoPadrao(BotoesMsg botoes, Botao padrao) {
    const auto lista = BotoesDoConjunto(botoes);
    if (std::find(lista.begin(), lista.end(), padrao) != lista.end()) return padrao;
    return lista.front();
}

Botao BotaoEscape(BotoesMsg botoes) {
    const auto lista = BotoesDoConjunto(botoes);
    // The order here is the priority: YesNoCancel answers IDCANCEL, YesNo answers IDNO, and
    // AbortRetryIgnore has neither and answers IDABORT.
    for (Botao b : {IDCANCEL, IDNO})
        if (std::find(lista.begin(), lista.end(), b) != lista.end()) return b;
    return lista.front();
}

const char* NomeBotao(Botao b) {
    switch (b) {
    case IDNENHUM:
        return "None";
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    }
    return "?";
}

namespace {

// Empty pieces are kept, so "a||b" gives "a", "" and "b"; DividirFiltro needs this to keep
// descriptions on even positions and patterns on odd ones.
std::vector<std::string> Partes(std::string_view s, char sep) {
    std::vector<std::string> partes;
    std::size_t inicio = 0;
    for (;;) {
        const std::size_t p = s.find(sep, inicio);
        partes.emplace_back(
            s.substr(inicio, p == std::string_view::npos ? std::string_view::npos : p - inicio));
        if (p == std::string_view::npos) break;
        inicio = p + 1;
    }
    return partes;
}

} // namespace

std::vector<EntradaFiltro> DividirFiltro(std::string_view filtro) {
    std::vector<EntradaFiltro> entradas;
    if (Aparar(filtro).empty()) return entradas;
    const auto partes = Partes(filtro, '|');
    // "A|*.x; *.y|B" splits into three parts: i = 0 gives A with "*.x" and "*.y", and i = 2 gives
    // B, which has no partner and gets "*".
    for (std::size_t i = 0; i < partes.size(); i += 2) {
        EntradaFiltro e;
        e.descricao = partes[i];
        if (i + 1 < partes.size())
            for (const auto& p : Partes(partes[i + 1], ';')) {
                std::string padrao = Aparar(p);
                if (!padrao.empty()) e.padroes.push_back(std::move(padrao));
            }
        if (e.padroes.empty()) e.padroes.push_back("*");
        entradas.push_back(std::move(e));
    }
    return entradas;
}

std::string AplicarExtensaoPadrao(std::string_view caminho, std::string_view extensao) {
    std::string ext(extensao);
    while (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    // Only the part after the last separator is checked for a dot, so "v1.2/obra" with ".bw3"
    // becomes "v1.2/obra.bw3", while "obra.txt" stays as it is.
    const std::size_t barra = caminho.find_last_of("/\\");
    const std::string_view nome = barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
    if (ext.empty() || nome.empty() || nome.find('.') != std::string_view::npos) return std::string(caminho);
    return std::string(caminho) + "." + ext;
}

void ServicoUi::MostrarMensagem(std::string_view texto) {
    CaixaMensagem(texto, TituloAplicacao(), BotoesMsg::OK, IconeMsg::Nenhum);
}

Botao ServicoUi::Perguntar(std::string_view texto, std::string_view titulo, BotoesMsg botoes, Botao padrao) {
    return CaixaMensagem(texto, titulo, botoes, IconeMsg::Pergunta, padrao);
}

std::string ServicoUi::CaixaEntrada(std::string_view titulo, std::string_view prompt,
                                    std::string_view padrao) {
    ResultadoTexto r = PedirTexto(titulo, prompt, padrao);
    // On Cancel the caller gets the default back and cannot tell that from the user accepting it;
    // PedirTexto keeps the two apart.
    return r.ok ? std::move(r.texto) : std::string(padrao);
}

namespace {

std::mutex g_mutexUi;
std::unique_ptr<ServicoUi> g_uiPossuido;    // the installed service when we own it
std::atomic<ServicoUi*> g_uiAtual{nullptr}; // the installed service, owned or not
std::atomic<FornecedorUiDaTela> g_uiDaTela{nullptr};

ServicoUi& UiPadrao() {
    if (const FornecedorUiDaTela tela = g_uiDaTela.load())
        if (ServicoUi* s = tela()) return *s;
    static UiRoteiro roteiro;
    return roteiro;
}

std::mutex g_mutexTitulo;
std::string g_titulo;
bool g_tituloDefinido = false;
std::string g_nomePrograma;

} // namespace

ServicoUi& Ui() {
    // Read without the mutex, so the reference does not keep the service alive: don't hold it
    // across a DefinirUi that replaces an owned service.
    if (ServicoUi* s = g_uiAtual.load()) return *s;
    return UiPadrao();
}

void DefinirUi(std::unique_ptr<ServicoUi> servico) {
    std::lock_guard<std::mutex> trava(g_mutexUi);
    // Publish the new pointer before the move below destroys the previous owned service, so later
    // Ui() calls no longer find the old one. That destructor runs with g_mutexUi held and must not
    // call DefinirUi.
    g_uiAtual.store(servico.get());
    g_uiPossuido = std::move(servico);
}

void DefinirUi(ServicoUi* servico) {
    std::lock_guard<std::mutex> trava(g_mutexUi);
    g_uiAtual.store(servico);
    // Passing the pointer already owned keeps it owned instead of destroying the service just
    // published.
    if (servico != g_uiPossuido.get()) g_uiPossuido.reset();
}

// A bare nullptr converts equally well to unique_ptr and to a raw pointer; this overload settles
// the ambiguity.
void DefinirUi(std::nullptr_t) {
    DefinirUi(static_cast<ServicoUi*>(nullptr));
}

void DefinirUiDaTela(FornecedorUiDaTela fornecedor) {
    g_uiDaTela.store(fornecedor);
}

std::string TituloAplicacao() {
    std::lock_guard<std::mutex> trava(g_mutexTitulo);
    // The flag, not emptiness, decides, so a title explicitly set to "" stays empty instead of
    // falling back to the program name.
    return g_tituloDefinido ? g_titulo : g_nomePrograma;
}

void DefinirTituloAplicacao(std::string_view titulo) {
    std::lock_guard<std::mutex> trava(g_mutexTitulo);
    g_titulo = std::string(titulo);
    g_tituloDefinido = true;
}

void DefinirNomePrograma(std::string_view nome) {
    std::lock_guard<std::mutex> trava(g_mutexTitulo);
    g_nomePrograma = std::string(nome);
}

} // namespace plat
