/*
 * Answers the program's dialogs from a queue of prepared steps instead of opening windows. A call
 * for a box works out its default answer, takes at most one step with Proxima, matches it by the
 * type the variant holds, records the outcome through Registrar and returns it. One mutex guards
 * the queue, the record and the echo stream, and it is held only inside the small helpers, not
 * across a whole dialog. Steps must be queued in the order the boxes will open. A step leaves the
 * queue before it is checked, so one that does not fit is lost when ErroRoteiro is thrown, and
 * that box is not recorded.
 */
#include "UiRoteiro.h"

#include "Texto.h"

#include <algorithm>

namespace plat {

namespace {

// There is no default case, so a compiler that warns about enum switches points out a TipoTexto
// left out here. Such a value would be echoed as "[]".
const char* NomeTipo(TipoTexto t) {
    switch (t) {
    case TipoTexto::Mensagem:
        return "mensagem";
    case TipoTexto::Entrada:
        return "entrada";
    case TipoTexto::AbrirArquivo:
        return "abrir";
    case TipoTexto::SalvarArquivo:
        return "salvar";
    case TipoTexto::Cor:
        return "cor";
    case TipoTexto::Fonte:
        return "fonte";
    case TipoTexto::Formulario:
        return "formulário";
    }
    return "";
}

std::string Legenda(std::string_view titulo) {
    return titulo.empty() ? TituloAplicacao() : std::string(titulo);
}

// A name the user types goes into the dialog's folder; answers use '/' as separator.
std::string CaminhoEscolhido(std::string_view nome, const DialogoArquivo& d) {
    std::string caminho(nome);
    const bool absoluto = !caminho.empty() && (caminho[0] == '/' || caminho[0] == '\\');
    // An empty starting folder leaves the name as typed. Otherwise "dados\obra" and "a.txt" first
    // give "dados\obra/a.txt", and the replacement below turns that into "dados/obra/a.txt".
    if (!absoluto && !d.PastaInicial.empty()) {
        std::string pasta = d.PastaInicial;
        if (pasta.back() != '/' && pasta.back() != '\\') pasta += '/';
        caminho = pasta + caminho;
    }
    std::replace(caminho.begin(), caminho.end(), '\\', '/');
    return caminho;
}

// Filter indexes count from 1. With three filters 3 is kept, while 0 and 4 both become 1; a filter
// list without entries gives 1 too.
int IndiceValido(const DialogoArquivo& d) {
    const int n = static_cast<int>(DividirFiltro(d.Filtro).size());
    return (d.IndiceFiltro >= 1 && d.IndiceFiltro <= n) ? d.IndiceFiltro : 1;
}

std::string NomeFonte(const DadosFonte& f) {
    return f.Nome + " " + std::to_string(f.Tamanho);
}

} // namespace

void UiRoteiro::Responder(Resposta r) {
    std::lock_guard<std::mutex> trava(mutex_);
    respostas_.push_back(std::move(r));
}

std::size_t UiRoteiro::RespostasPendentes() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return respostas_.size();
}

void UiRoteiro::LimparRespostas() {
    std::lock_guard<std::mutex> trava(mutex_);
    respostas_.clear();
}

// The copy is made under the lock, so a caller can walk it while another thread goes on recording.
std::vector<UiRoteiro::TextoMostrado> UiRoteiro::Mostrados() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return mostrados_;
}

void UiRoteiro::LimparMostrados() {
    std::lock_guard<std::mutex> trava(mutex_);
    mostrados_.clear();
}

// Registrar writes under this same mutex, so once this returns no write to the earlier stream is
// still running. Change the echo first and close the old stream after.
void UiRoteiro::DefinirEco(std::FILE* destino) {
    std::lock_guard<std::mutex> trava(mutex_);
    eco_ = destino;
}

// An empty optional means "no step, use the default", which differs from a step holding false.
// Reading and removing happen under one lock, so two threads cannot take the same step.
std::optional<UiRoteiro::Resposta> UiRoteiro::Proxima() {
    std::lock_guard<std::mutex> trava(mutex_);
    if (respostas_.empty()) return std::nullopt;
    Resposta r = std::move(respostas_.front());
    respostas_.pop_front();
    return r;
}

void UiRoteiro::Registrar(TextoMostrado t) {
    std::lock_guard<std::mutex> trava(mutex_);
    if (eco_) {
        // A message box gives "[mensagem] Title: text -> answer". The colon part is dropped when
        // there is no text, as for file, colour and font dialogs.
        std::string linha = "[" + std::string(NomeTipo(t.tipo)) + "] " + t.titulo;
        if (!t.texto.empty()) linha += ": " + t.texto;
        linha += " -> " + t.resposta + "\n";
        const std::string utf8 = AnsiParaUtf8(linha);
        std::fwrite(utf8.data(), 1, utf8.size(), eco_);
        // Flushing line by line keeps the echo complete up to the last box if the run stops
        // abruptly.
        std::fflush(eco_);
    }
    mostrados_.push_back(std::move(t));
}

Botao UiRoteiro::CaixaMensagem(std::string_view texto, std::string_view titulo, BotoesMsg botoes,
                               IconeMsg icone, Botao padrao) {
    Botao escolhido = BotaoPadrao(botoes, padrao);
    if (auto r = Proxima()) {
        if (const Botao* b = std::get_if<Botao>(&*r)) {
            const auto lista = BotoesDoConjunto(botoes);
            // A scripted button must belong to the set on show: IDYES for a box with only OK
            // throws instead of returning an answer the caller does not expect.
            if (std::find(lista.begin(), lista.end(), *b) == lista.end())
                throw ErroRoteiro(std::string("roteiro: a caixa de mensagem não tem o botão ") +
                                  NomeBotao(*b));
            escolhido = *b;
        } else if (const bool* ok = std::get_if<bool>(&*r)) {
            // A true step leaves the default worked out above; only false changes it.
            if (!*ok) escolhido = BotaoEscape(botoes);
        } else {
            throw ErroRoteiro("roteiro: resposta imprópria para uma caixa de mensagem");
        }
    }
    Registrar(
        {TipoTexto::Mensagem, Legenda(titulo), std::string(texto), botoes, icone, NomeBotao(escolhido)});
    return escolhido;
}

ResultadoTexto UiRoteiro::PedirTexto(std::string_view titulo, std::string_view prompt,
                                     std::string_view padrao) {
    ResultadoTexto resultado{true, std::string(padrao)};
    if (auto r = Proxima()) {
        if (const std::string* s = std::get_if<std::string>(&*r)) {
            // A text step also means OK, even when the text is empty.
            resultado.texto = *s;
        } else if (const bool* ok = std::get_if<bool>(&*r)) {
            resultado.ok = *ok;
        } else if (const Botao* b = std::get_if<Botao>(&*r); b && (*b == IDOK || *b == IDCANCEL)) {
            resultado.ok = *b == IDOK;
        } else {
            throw ErroRoteiro("roteiro: resposta imprópria para uma caixa de texto");
        }
    }
    // A refusal still carries the proposed text at this point. Clearing it keeps a caller that
    // overlooks ok from using that text.
    if (!resultado.ok) resultado.texto.clear();
    Registrar({TipoTexto::Entrada, Legenda(titulo), std::string(prompt), BotoesMsg::OKCancel,
               IconeMsg::Nenhum, resultado.ok ? resultado.texto : std::string("Cancel")});
    return resultado;
}

ResultadoArquivo UiRoteiro::Arquivo(const DialogoArquivo& d, bool salvar) {
    // Without a script step a file dialog is cancelled: a batch run never picks a file by itself.
    ResultadoArquivo resultado;
    resultado.indiceFiltro = IndiceValido(d);
    std::string nome;
    if (auto r = Proxima()) {
        if (const std::string* s = std::get_if<std::string>(&*r)) {
            nome = *s;
        } else if (const bool* ok = std::get_if<bool>(&*r)) {
            // OK accepts the proposed name. If NomeArquivo is empty, the name stays empty and the
            // dialog ends as cancelled.
            if (*ok) nome = d.NomeArquivo;
        } else if (const Botao* b = std::get_if<Botao>(&*r); b && (*b == IDOK || *b == IDCANCEL)) {
            if (*b == IDOK) nome = d.NomeArquivo;
        } else {
            throw ErroRoteiro("roteiro: resposta imprópria para um diálogo de arquivo");
        }
    }
    if (!nome.empty()) {
        resultado.ok = true;
        resultado.caminho = CaminhoEscolhido(nome, d);
        if (salvar) resultado.caminho = AplicarExtensaoPadrao(resultado.caminho, d.ExtensaoPadrao);
    }
    Registrar({salvar ? TipoTexto::SalvarArquivo : TipoTexto::AbrirArquivo,
               Legenda(d.Titulo),
               {},
               BotoesMsg::OKCancel,
               IconeMsg::Nenhum,
               resultado.ok ? resultado.caminho : std::string("Cancel")});
    return resultado;
}

ResultadoArquivo UiRoteiro::DialogoAbrir(const DialogoArquivo& dialogo) {
    return Arquivo(dialogo, false);
}

ResultadoArquivo UiRoteiro::DialogoSalvar(const DialogoArquivo& dialogo) {
    return Arquivo(dialogo, true);
}

std::optional<std::uint32_t> UiRoteiro::DialogoCor(std::uint32_t inicial) {
    std::optional<std::uint32_t> resultado;
    if (auto r = Proxima()) {
        if (const RespostaCor* c = std::get_if<RespostaCor>(&*r)) {
            // Only the low 24 bits of a scripted colour are kept: 0xFF112233 becomes 0x112233.
            resultado = c->cor & 0x00FFFFFFu;
        } else if (const bool* ok = std::get_if<bool>(&*r)) {
            if (*ok) resultado = inicial;
        } else if (const Botao* b = std::get_if<Botao>(&*r); b && (*b == IDOK || *b == IDCANCEL)) {
            if (*b == IDOK) resultado = inicial;
        } else {
            throw ErroRoteiro("roteiro: resposta imprópria para o diálogo de cores");
        }
    }
    char texto[16] = "Cancel";
    // Six digits at least, so 0xFF is recorded as "0x0000FF". Even eight digits need only 11 of
    // the 16 bytes, terminator included.
    if (resultado) std::snprintf(texto, sizeof texto, "0x%06X", static_cast<unsigned>(*resultado));
    Registrar({TipoTexto::Cor, {}, {}, BotoesMsg::OKCancel, IconeMsg::Nenhum, texto});
    return resultado;
}

std::optional<DadosFonte> UiRoteiro::DialogoFonte(const DadosFonte& inicial) {
    std::optional<DadosFonte> resultado;
    if (auto r = Proxima()) {
        if (const DadosFonte* f = std::get_if<DadosFonte>(&*r)) {
            resultado = *f;
        } else if (const bool* ok = std::get_if<bool>(&*r)) {
            if (*ok) resultado = inicial;
        } else if (const Botao* b = std::get_if<Botao>(&*r); b && (*b == IDOK || *b == IDCANCEL)) {
            if (*b == IDOK) resultado = inicial;
        } else {
            throw ErroRoteiro("roteiro: resposta imprópria para o diálogo de fontes");
        }
    }
    Registrar({TipoTexto::Fonte,
               {},
               {},
               BotoesMsg::OKCancel,
               IconeMsg::Nenhum,
               resultado ? NomeFonte(*resultado) : std::string("Cancel")});
    return resultado;
}

int UiRoteiro::ExecutarModal(FormularioModal& formulario) {
    int resultado = IDCANCEL;
    auto r = Proxima();
    if (r) {
        if (FuncaoModal* f = std::get_if<FuncaoModal>(&*r)) {
            // No lock is held while the step runs, so it may queue more steps or open other boxes
            // here. Those boxes take the next steps and are recorded before this form.
            resultado = (*f)(formulario);
        } else if (const Botao* b = std::get_if<Botao>(&*r)) {
            resultado = *b;
        } else if (const bool* ok = std::get_if<bool>(&*r)) {
            resultado = *ok ? IDOK : IDCANCEL;
        } else {
            throw ErroRoteiro("roteiro: resposta imprópria para um formulário");
        }
    } else {
        resultado = formulario.ResponderPadrao();
    }
    // A form may return any number. Results from IDOK to IDNO are recorded by button name, others
    // as digits.
    Registrar({TipoTexto::Formulario, formulario.Titulo(), formulario.Nome(), BotoesMsg::OKCancel, IconeMsg::Nenhum,
               resultado >= IDOK && resultado <= IDNO ? NomeBotao(static_cast<Botao>(resultado))
                                                      : std::to_string(resultado)});
    return resultado;
}

} // namespace plat
