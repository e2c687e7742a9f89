#pragma once
// The program's start and end: single instance, splash, the analysis library, the main
// window, the project named on the command line, the message loop and the teardown; and the
// batch mode ("--lote", "--macro FILE") that runs the same program without anyone at the
// screen.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sistema.h"
#include "Texto.h"
#include "UiRoteiro.h"

// Segora, loaded once for the whole run; not loaded when it is missing.
plat::Biblioteca& BibliotecaAnalise();

// Line `linha` (from 0) of the messages file beside the program ("quelmar3d.dat"), at most
// 79 characters; "" when the file or the line is missing.
std::string LerMensagemDat(int linha);

// The arguments joined with single blanks up to the first one that holds ".bw3" (with regard
// to case), so a project path split at its blanks is whole again; at most 11 arguments are
// looked at. "" when none holds ".bw3".
std::string TextoLinhaComando(const std::vector<std::string>& argumentos);
// The same text when a file of that name exists, else "".
std::string ArquivoLinhaComando(const std::vector<std::string>& argumentos);

// The program's own options, taken out of the argument list before the rest is read.
struct OpcoesPrograma {
    bool Lote = false;                   // "--lote"
    std::string Macro;                   // "--macro FILE"
    std::vector<std::string> Argumentos; // the rest, Windows-1252
    std::string Erro;                    // "--macro" without a file
};
OpcoesPrograma LerOpcoesPrograma(const std::vector<std::string>& argumentos);

// The update launcher: copies the updater beside the program to the work folder and starts
// it with the nine values, each one argument; false, with a message naming what failed, when
// the updater is missing, cannot be copied or cannot be started. Nothing is downloaded.
bool ExecutarAtualizador(const std::string& atualizacao, const std::string& informacao,
                         const std::string& programa, int modo, const std::string& ultimo);
bool VerificarAtualizacaoModo(const std::string& atualizacao, const std::string& informacao,
                              const std::string& programa, int modo);
// The launcher with the program's own update paths and file name: mode 1 at start-up, 0 from
// the menu.
bool VerificarAtualizacaoPrograma(int modo);

class TFrm_Main;
// A macro line "PAGINA" followed by a page, its position (0 to 6) or its tab's caption in any
// letter case ("PAGINA Dimensionamento"): the page the macro opens as a click on its tab would.
// -1 for any other line. Only macros read it: the pages' commands answer only on their page.
int PaginaDoMacro(const TFrm_Main& janela, std::string_view linha);

// A macro file: text lines, each one run as a line typed in the command line.
class CMacro {
public:
    // false when the file cannot be read.
    bool Carregar(std::string_view caminho);
    // Every line as read, refused ones flagged (plat::LinhasDeTexto): a macro that holds one
    // is refused whole before any line runs.
    const std::vector<plat::LinhaTexto>& Linhas() const { return linhas_; }
    // The next line.
    std::optional<std::string> Proxima();
    // The number of the line Proxima gave last.
    int Numero() const { return numero_; }
    bool Vazia() const { return static_cast<std::size_t>(numero_) >= linhas_.size(); }

private:
    std::vector<plat::LinhaTexto> linhas_;
    int numero_ = 0;
};

// The user interface of a batch run: message boxes and forms take their default answer and
// every text shown goes to standard error; a file dialog takes the running macro's next line
// as the file name (relative to the current folder), an empty line or "CANCELAR" cancels it,
// and with no line left it is cancelled and the run fails naming it. An input box takes the macro's next
// line too: an empty line keeps the box's default, "CANCELAR" (in any letter case) cancels it,
// and with no line left the box is cancelled and the run fails, naming the box. Plain messages (an OK button only) are the program's reports of what
// went wrong, so each one counts as a failure.
class UiLote : public plat::UiRoteiro {
public:
    UiLote();
    std::function<std::optional<std::string>()> ProximaLinha; // unbound outside a macro
    std::function<void(const std::string& motivo)> AoFalhar;

    plat::Botao CaixaMensagem(std::string_view texto, std::string_view titulo,
                              plat::BotoesMsg botoes = plat::BotoesMsg::OK,
                              plat::IconeMsg icone = plat::IconeMsg::Nenhum,
                              plat::Botao padrao = plat::IDNENHUM) override;
    plat::ResultadoArquivo DialogoAbrir(const plat::DialogoArquivo& dialogo) override;
    plat::ResultadoArquivo DialogoSalvar(const plat::DialogoArquivo& dialogo) override;
    // A text box takes the macro's next line as a file dialog does; an empty line keeps the
    // box's default and "CANCELAR" presses Cancel. With no line left the box is cancelled and
    // the run fails.
    plat::ResultadoTexto PedirTexto(std::string_view titulo, std::string_view prompt,
                                    std::string_view padrao) override;

private:
    void ResponderComLinha(const plat::DialogoArquivo& dialogo, bool salvar);
    // A box or dialog that no macro line is left to answer: the run fails naming it.
    void SemResposta(const std::string& nome);

    // Boxes left without a line; past the limit the command that keeps asking is stopped.
    static constexpr int MaximoSemResposta = 20;
    int semResposta_ = 0;
};

// Runs the macro's lines as lines typed in the command line: in a batch run (`lote`) and in
// the window (null, where dialogs are answered at the screen). A waiting prompt takes the next
// lines as its answers, and in batch mode a file dialog takes the next line as the file name.
// A line that no command or name holds runs none of the lines, and a file that could not be
// opened or written stops the macro there, as in the view's own macro route. true when every
// line ran; false when the macro could not be read, was refused or stopped short.
bool RodarMacro(TFrm_Main& janela, const std::string& caminho, UiLote* lote);

// The whole program (WinMain); its exit code: 0 only when everything it was
// asked to do succeeded.
int ExecutarPrograma(int argc, char** argv);
