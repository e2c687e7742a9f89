#pragma once
// User-interface services: message boxes, questions, input boxes, file, colour and font
// dialogs and modal forms. Every text in and out is Windows-1252; the implementations
// convert at the edge. Code reaches the current service through plat::Ui(), so a test or
// a batch run can swap the windows for a script.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// The pressed button, with the classic numeric ids (a modal form answers the same codes).
enum Botao : int {
    IDNENHUM = 0, // no button named (default-button argument: the set's first button)
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Button sets of the classic message box (values of the classic flags).
enum class BotoesMsg : int {
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
};

enum class IconeMsg : int {
    Nenhum = 0,
    Erro = 0x10,
    Pergunta = 0x20,
    Aviso = 0x30,
    Informacao = 0x40,
};

// The buttons of a set, in the order they are shown.
std::vector<Botao> BotoesDoConjunto(BotoesMsg botoes);
// The button that Enter presses: `padrao` when the set has it, else the set's first button.
Botao BotaoPadrao(BotoesMsg botoes, Botao padrao = IDNENHUM);
// The answer of a box closed without a choice: Cancel when the set has it, else No, else
// the set's first button.
Botao BotaoEscape(BotoesMsg botoes);
// Button name as written in logs ("OK", "Cancel", "Yes", ...).
const char* NomeBotao(Botao b);

struct ResultadoTexto {
    bool ok = false;
    std::string texto;
};

// A file dialog request. The filter has the specified platform's syntax: description and pattern
// pairs separated by '|', patterns separated by ';' ("Projetos (*.bw3)|*.bw3|Todos (*.*)|*.*").
struct DialogoArquivo {
    std::string Titulo;
    std::string Filtro;
    int IndiceFiltro = 1; // 1-based: the first entry is 1
    std::string PastaInicial;
    std::string NomeArquivo;            // proposed name (may hold a folder)
    std::string ExtensaoPadrao;         // "bw3" or ".bw3": appended when the name has none
    bool ConfirmarSobrescrever = false; // save: ask before replacing an existing file
    bool ArquivoDeveExistir = true;     // open: only an existing file may be chosen
    // Called when the user changes the file type (1-based index); the text returned becomes
    // the default extension. Empty: the default extension stays.
    std::function<std::string(int)> ExtensaoDoTipo;
};

struct ResultadoArquivo {
    bool ok = false;
    std::string caminho;  // Windows-1252, '/' separators
    int indiceFiltro = 1; // the type the user ended with
};

struct EntradaFiltro {
    std::string descricao;
    std::vector<std::string> padroes; // "*.bw3", "*.*"
};
// Splits a filter of that syntax; a trailing description without patterns gets "*".
std::vector<EntradaFiltro> DividirFiltro(std::string_view filtro);
// The name with the default extension appended when its file name has no extension.
std::string AplicarExtensaoPadrao(std::string_view caminho, std::string_view extensao);

struct DadosFonte {
    std::string Nome = "Arial";
    int Tamanho = 10; // points
    bool Negrito = false;
    bool Italico = false;
    bool Sublinhado = false;
    bool Riscado = false;
    std::uint32_t Cor = 0; // 0x00BBGGRR; the dialog keeps it as given
};

// Kinds of text a service shows.
enum class TipoTexto {
    Mensagem,      // message box (also ShowMessage and questions)
    Entrada,       // input box: caption and prompt
    AbrirArquivo,  // open dialog: title
    SalvarArquivo, // save dialog: title
    Cor,           // colour dialog
    Fonte,         // font dialog
    Formulario,    // modal form: window title and component name
};

// A form shown modally, as the services see it: the toolkit's part wraps its dialogs in one
// (FormularioQt.h), so this layer never names a widget.
class FormularioModal {
public:
    virtual ~FormularioModal() = default;
    // The window's caption and the form's component name (Windows-1252).
    virtual std::string Titulo() const = 0;
    virtual std::string Nome() const = 0;
    // Shows the form and waits for the user: the code the form passed to done(), IDOK for
    // accept(), IDCANCEL for reject() or a closed window.
    virtual int Executar() = 0;
    // The answer Enter gives without showing the form: its default button is pressed and its
    // handlers run; a form that stays open after that (a check failed) is cancelled, and a form
    // without a default button is accepted. Answers the modal result as Executar does.
    virtual int ResponderPadrao() = 0;
};

class ServicoUi {
public:
    virtual ~ServicoUi() = default;

    // Message box; an empty caption shows the application title. `padrao` names the button
    // Enter presses (IDNENHUM: the set's first button).
    virtual Botao CaixaMensagem(std::string_view texto, std::string_view titulo,
                                BotoesMsg botoes = BotoesMsg::OK, IconeMsg icone = IconeMsg::Nenhum,
                                Botao padrao = IDNENHUM) = 0;
    // Input box: ok false on Cancel.
    virtual ResultadoTexto PedirTexto(std::string_view titulo, std::string_view prompt,
                                      std::string_view padrao) = 0;
    virtual ResultadoArquivo DialogoAbrir(const DialogoArquivo& dialogo) = 0;
    virtual ResultadoArquivo DialogoSalvar(const DialogoArquivo& dialogo) = 0;
    // Colour as 0x00BBGGRR; nullopt on Cancel.
    virtual std::optional<std::uint32_t> DialogoCor(std::uint32_t inicial) = 0;
    virtual std::optional<DadosFonte> DialogoFonte(const DadosFonte& inicial) = 0;
    // Runs a form modally and answers its modal result (FormularioModal::Executar).
    virtual int ExecutarModal(FormularioModal& formulario) = 0;

    // The framework's plain message: the application title as caption, an OK button.
    void MostrarMensagem(std::string_view texto);
    // A question with the question icon; caption empty = application title.
    Botao Perguntar(std::string_view texto, std::string_view titulo = {}, BotoesMsg botoes = BotoesMsg::YesNo,
                    Botao padrao = IDNENHUM);
    // A one-line input box: the typed text, or the default text on Cancel.
    std::string CaixaEntrada(std::string_view titulo, std::string_view prompt, std::string_view padrao);
};

// The current service. Without one installed: the screen's service when there is a screen
// (DefinirUiDaTela), else the scripted service with its default answers (no one could press a
// button on an off-screen platform, so a test never blocks on a dialog).
ServicoUi& Ui();
// What answers the screen's service, or nullptr when no one could see a window (no application
// on a real screen). The application object installs it as it starts; asked on every call.
using FornecedorUiDaTela = ServicoUi* (*)();
void DefinirUiDaTela(FornecedorUiDaTela fornecedor);
// Installs a service owned from now on; nullptr restores the default.
void DefinirUi(std::unique_ptr<ServicoUi> servico);
// Installs a service owned by the caller (it must outlive its use); nullptr restores the default.
void DefinirUi(ServicoUi* servico);
void DefinirUi(std::nullptr_t); // restores the default

// The application title (Windows-1252): the caption of plain messages and of reported errors.
// Until it is set it is the program's name (DefinirNomePrograma), empty before that.
std::string TituloAplicacao();
void DefinirTituloAplicacao(std::string_view titulo);
void DefinirNomePrograma(std::string_view nome);

} // namespace plat
