#pragma once
// Scripted user interface: answers come from a queue filled beforehand; with the queue empty
// every box takes its default answer. Every text shown is recorded (tests read the list) and
// may be echoed as UTF-8 to a stream (the batch mode echoes to stderr).
#include "Ui.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <variant>

namespace plat {

class UiRoteiro : public ServicoUi {
public:
    // A script step for a modal form: it may fill the form's fields and answers the modal result.
    // A step written for the toolkit's dialog is made with PassoDialogo (FormularioQt.h).
    using FuncaoModal = std::function<int(FormularioModal&)>;
    struct RespostaCor {
        std::uint32_t cor = 0;
    };
    // Button ids answer message boxes and forms; IDOK/IDCANCEL also accept or cancel the
    // dialogs. A bool is OK (the default button) or Cancel (the box's escape answer). A text is
    // typed into an input box or chosen in a file dialog.
    using Resposta = std::variant<Botao, bool, std::string, RespostaCor, DadosFonte, FuncaoModal>;

    struct TextoMostrado {
        TipoTexto tipo = TipoTexto::Mensagem;
        std::string titulo; // caption as shown (the application title for an empty one)
        std::string texto;  // message, input prompt, form name; empty for the other dialogs
        BotoesMsg botoes = BotoesMsg::OK;
        IconeMsg icone = IconeMsg::Nenhum;
        std::string resposta; // the answer taken: a button name, the text, the path, "Cancel"
    };

    UiRoteiro() = default;

    void Responder(Resposta r);
    void Responder(Botao b) { Responder(Resposta{b}); }
    void Responder(int) = delete; // a bare number is not a button: name it (IDYES, ...)
    void ResponderConfirmacao(bool ok) { Responder(Resposta{ok}); }
    void ResponderTexto(std::string texto) { Responder(Resposta{std::move(texto)}); }
    void ResponderArquivo(std::string caminho) { Responder(Resposta{std::move(caminho)}); }
    void ResponderCor(std::uint32_t cor) { Responder(Resposta{RespostaCor{cor}}); }
    void ResponderFonte(DadosFonte fonte) { Responder(Resposta{std::move(fonte)}); }
    void ResponderModal(FuncaoModal f) { Responder(Resposta{std::move(f)}); }
    std::size_t RespostasPendentes() const;
    void LimparRespostas();

    std::vector<TextoMostrado> Mostrados() const;
    void LimparMostrados();

    // Echo of every text shown, converted to UTF-8; nullptr turns it off. Not owned.
    void DefinirEco(std::FILE* destino);

    Botao CaixaMensagem(std::string_view texto, std::string_view titulo, BotoesMsg botoes = BotoesMsg::OK,
                        IconeMsg icone = IconeMsg::Nenhum, Botao padrao = IDNENHUM) override;
    ResultadoTexto PedirTexto(std::string_view titulo, std::string_view prompt,
                              std::string_view padrao) override;
    ResultadoArquivo DialogoAbrir(const DialogoArquivo& dialogo) override;
    ResultadoArquivo DialogoSalvar(const DialogoArquivo& dialogo) override;
    std::optional<std::uint32_t> DialogoCor(std::uint32_t inicial) override;
    std::optional<DadosFonte> DialogoFonte(const DadosFonte& inicial) override;
    // Without a script step the form takes the answer Enter gives (FormularioModal::
    // ResponderPadrao). Call on the UI thread.
    int ExecutarModal(FormularioModal& formulario) override;

private:
    std::optional<Resposta> Proxima();
    ResultadoArquivo Arquivo(const DialogoArquivo& dialogo, bool salvar);
    void Registrar(TextoMostrado t);

    mutable std::mutex mutex_;
    std::deque<Resposta> respostas_;
    std::vector<TextoMostrado> mostrados_;
    std::FILE* eco_ = nullptr;
};

// A script answer that does not fit the box that takes it (a text for a message box, a
// button the set lacks): the test script is wrong, so it fails loudly.
class ErroRoteiro : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace plat
