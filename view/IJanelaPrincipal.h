#pragma once
// What the view asks of the main window, in plain values. The main window implements it
// once; the view never sees a widget of it, so a renamed or retyped component of the window
// breaks the build of the shell, not the view at run time. The components the view asks for
// by name are the constants below, from which the main window names them.
#include <cstdint>
#include <optional>
#include <string>

namespace componentes_janela {
// The load-state list.
inline constexpr const char* LB_Acoes = "LB_Acoes";
// The combinations of the design page.
inline constexpr const char* lbx_cmb = "lbx_cmb";
// The combination and the result type of the results page's diagrams.
inline constexpr const char* cmb_diag_comb = "cmb_diag_comb";
inline constexpr const char* cmb_diag = "cmb_diag";
// The column list of the design page.
inline constexpr const char* lb_B1B2 = "lb_B1B2";
} // namespace componentes_janela

class IJanelaPrincipal {
public:
    virtual ~IJanelaPrincipal() = default;

    // Form-level command text; every other text goes back to the interpreter. The view does
    // not use the result.
    virtual int ExecutarComando(const std::string& texto) = 0;
    // Named request, matched with regard to case; the argument is a zero-terminated text or
    // the address of a byte (the request says which), or null.
    virtual int MensagemGfx(const std::string& nome, const void* argumento) = 0;
    // One line of the message window.
    virtual void EscreverMensagem(const std::string& texto) = 0;
    // A command refused what it was asked and changed nothing; the message, already written,
    // says why. A batch run counts it as a failure.
    virtual void RecusarComando(const std::string& mensagem) = 0;

    // Text of the selected item of the named list or combo box ("" when nothing is selected);
    // nullopt when the window has no such component.
    virtual std::optional<std::string> TextoSelecionado(const std::string& lista) = 0;
    // Selected index of the named list; -1 when none is selected or there is no such list.
    virtual int IndiceSelecionado(const std::string& lista) = 0;
    // Number of items of the named list; 0 when there is no such list.
    virtual int NumeroItens(const std::string& lista) = 0;
    // The spreadsheet side panel "Pan_Ext" is shown.
    virtual bool PainelPlanilhaVisivel() = 0;
    // The window's background colour (0x00BBGGRR), so the parts the picture does not cover
    // match it.
    virtual void DefinirCorFundo(std::int32_t cor) = 0;
    // Width and height of the window scaled to that percent.
    virtual void EscalarJanela(int porcento) = 0;
    // Writes the text into the command line "Edi_Console".
    virtual void DefinirLinhaComando(const std::string& texto) = 0;
    // Writes the text into a panel of the status bar "Status".
    virtual void DefinirPainelStatus(int painel, const std::string& texto) = 0;
    // The autosave timer "TimerAutoSave" runs again with that interval, or stops.
    virtual void ReiniciarAutoSave(int minutos, bool ativo) = 0;
};
