#pragma once
// The tool form: the program's one property editor, with its panels, modes, value rules and
// keyed data exchange. The form's state lives here as plain data (one record per control),
// so commands and tests drive it without a window; the window of the shell only shows these
// records and hands the user's clicks and keys back to the handlers below.
//
// A command uses it in five steps: AtualizarRotulosUnidades, DefinirModo, fill by keys
// (TrocarDados, TrocarDadosVinculos) or by a few controls, Executar, and on true read back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CModelo;

enum class TipoControle {
    Painel,
    Grupo,      // framed group with a caption
    Rotulo,     // label
    Edit,       // one-line edit
    Caixa,      // check box
    Radio,      // radio button; siblings of one parent exclude each other
    GrupoRadio, // radio group: Itens and Indice
    Botao,
    Lista,   // drop-down list: Itens and Indice
    Imagem,  // a load-shape picture
    Giro,    // up-down button
    Simbolo, // picture button with a support symbol
};

enum class FonteControle { Normal, Simbolo, Negrito, Arial };

struct SControle {
    std::string Nome;
    TipoControle Tipo = TipoControle::Rotulo;
    std::string Pai; // the panel or group it sits on
    std::string Texto; // caption, or the edit's text
    int Tag = 0;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visivel = true;
    bool Habilitado = true;
    bool Marcado = false;
    bool Filtro = false; // edits: typed keys go through the key filter
    FonteControle Fonte = FonteControle::Normal;
    std::uint32_t CorTexto = 0;        // 0x00BBGGRR
    std::uint32_t CorFundo = 0xFFFFFF; // edits: white enabled, grey disabled
    std::vector<std::string> Itens;
    int Indice = -1;
    std::string Dica; // the hint the window shows over the control
};

// The window that shows the form. It runs the form modally through the platform's UI
// service and answers the modal result.
class JanelaFerramentas {
public:
    virtual ~JanelaFerramentas() = default;
    virtual int ExecutarModal() = 0;
};

class TFrm_Ferramentas {
public:
    static constexpr int AlturaPanel6 = 31;
    static constexpr int NumeroOpcoesRelatorio = 19;

    TFrm_Ferramentas(); // the form as created at start-up

    // ---- State besides the controls
    std::int32_t Modo = 0;
    CModelo* Modelo = nullptr; // not owned; used only by "Pré-dimensionar"
    bool Confirmado = false;
    std::string Caption;
    int ClientWidth = 160, ClientHeight = 120;
    int Left = 0, Top = 0;
    // The screen's work area, which DefinirModo centres the form on; the window sets it.
    int AreaTrabalhoLargura = 1024, AreaTrabalhoAltura = 768;
    // The design run of "Pré-dimensionar" (mode 4 = the tool form's pre-design); answers 0
    // on success. Unbound: the button does nothing.
    std::function<int(CModelo& modelo, int modo)> Dimensionar;
    // The running command's check of the values on OK: false keeps the form open (the check
    // tells the user why). Unbound: OK closes the form.
    std::function<bool()> ValidarOK;

    // ---- Controls
    SControle& Controle(std::string_view nome);
    const SControle& Controle(std::string_view nome) const;
    bool ExisteControle(std::string_view nome) const;
    const std::vector<SControle>& Controles() const { return controles_; }

    // ---- What the commands call
    void DefinirModo(std::int32_t modo);
    // Runs the form modally; true when it was closed with OK.
    bool Executar();
    // Keyed exchange. `valor` is the caller's buffer of `tamanho` bytes: texts are read up to
    // their NUL or the end of the buffer and written cut to fit with their NUL.
    void TrocarDados(std::string_view chave, char* valor, std::size_t tamanho);
    void TrocarDadosVinculos(std::string_view chave, char* valor, std::size_t tamanho);
    template <std::size_t N> void TrocarDados(std::string_view chave, char (&valor)[N]) {
        TrocarDados(chave, valor, N);
    }
    template <std::size_t N> void TrocarDadosVinculos(std::string_view chave, char (&valor)[N]) {
        TrocarDadosVinculos(chave, valor, N);
    }
    // The exact value behind an edit's text, for a GET key: an edit that still holds the text
    // "Pré-dimensionar" wrote stands for the profile's value, which that text shows rounded.
    // Nothing once the user typed another text or a command set the edit.
    std::optional<float> ValorExato(std::string_view chave) const;
    void SelecionarTipoBarra(std::int32_t tipo);
    std::int32_t TipoBarraSelecionado();
    void HabilitarPropriedades();
    void HabilitarEdicao(std::string_view controle, bool ligado);
    void SelecionarFormaCarga(std::int32_t inicio);
    std::int32_t FormaCargaAtual() const { return formaMostrada_; }
    bool ValidarOpcoesRelatorio(std::int32_t modo);
    // The name the form shows for an edit ("E", "Fx", "Kx", "qL inicial"), for the messages
    // that refuse its value.
    std::string NomeDoCampo(std::string_view edit) const;
    // Why OK cannot take the shown panel: the first edit the user can change whose text is
    // not a number the model can hold (a comma, "2..5", "3kN", a value past single precision),
    // named; empty when there is none. An empty edit is no value (a property left as it is).
    std::string RecusaNumerica() const;

    // ---- Event handlers (a null sender means the call came from a command)
    void cbx_considerarClick();
    void rb_riClick();
    void ChckBx_RXClick(const std::string* sender);
    void rb_lxClick(const std::string& sender);
    void rb_forClick(const std::string& sender);
    void Edt_ModuloElasticidadeKeyUp();
    void Btn_PreDimClick();
    void But_DesmarcarTodosClick();
    void btn_todasClick();
    void bit_nenhumaClick();
    void SpeedButtonClick(const std::string& sender); // SpeedButton1 .. SpeedButton4
    void CSpinButton1Click(bool abaixo);              // down arrow: next shape
    // OK: answers whether the form closes (a failed report validation keeps it open).
    bool Btn_OKClick();
    void Btn_CancelClick() {}
    // Key filter of the numeric edits: the character to insert, 0 to drop it (with a beep).
    // A comma is taken as the decimal point.
    static char OnEdts_KeyPress(char tecla);

    // ---- What the user does, as the window reports it
    // Ticks or unticks a box or radio as code does: the click handler runs only when the state
    // changes (for a radio, only when it becomes ticked).
    void Marcar(std::string_view nome, bool marcado);
    // A click: a box toggles, a radio ticks, a button runs its handler.
    void Clicar(std::string_view nome);
    // The user typed in an edit: its new text, then the key-up handler.
    void Digitar(std::string_view nome, std::string_view texto);
    // The user chose an entry of a list.
    void Escolher(std::string_view nome, int indice);

    // True while the form runs modally (it is then the active window).
    bool Ativa() const { return ativa_; }
    void DefinirJanela(JanelaFerramentas* janela) { janela_ = janela; }
    JanelaFerramentas* Janela() const { return janela_; }

    // The panel a mode shows; empty for none.
    static std::string_view PainelDoModo(std::int32_t modo);
    // The panels in creation order.
    static const std::vector<std::string_view>& Paineis();

private:
    SControle& Adicionar(SControle c);
    void CriarControles();
    void CriarPropriedades();
    void CriarAcoesDistribuidas();
    void CriarVinculos();
    void CriarOutrosPaineis();
    void CriarRelatorio();
    void AoClicar(const std::string& nome);
    int ExecutarSemJanela();

    std::vector<SControle> controles_;
    std::map<std::string, std::size_t, std::less<>> indice_;
    std::int32_t formaMostrada_ = 0;
    JanelaFerramentas* janela_ = nullptr;
    // By edit: the text "Pré-dimensionar" wrote and the value it shows.
    std::map<std::string, std::pair<std::string, float>, std::less<>> exatos_;
    bool ativa_ = false;
    bool okPressionado_ = false;
};

// The one form, created at start-up and alive until the end; null before.
extern TFrm_Ferramentas* Frm_Ferramentas;

// The shell's form, or one of the command's own when the shell made none (a view without a
// main window still edits).
class CFormFerramentasUsado {
public:
    CFormFerramentasUsado();
    ~CFormFerramentasUsado();
    TFrm_Ferramentas& operator*() { return *form_; }

private:
    std::unique_ptr<TFrm_Ferramentas> proprio_;
    TFrm_Ferramentas* form_ = nullptr;
};

// The text a key gives back (GET keys; `inicial` is what the buffer holds before), through
// the restraint keys with `vinculos`.
std::string ObterTextoFerramentas(TFrm_Ferramentas& f, std::string_view chave, std::string_view inicial = {},
                                  bool vinculos = false);
// A text handed to a key (SET keys).
void DefinirTextoFerramentas(TFrm_Ferramentas& f, std::string_view chave, std::string_view texto,
                             bool vinculos = false);

// Fills every label of the form whose Tag names a unit text (1..10) from the current length
// and force unit names.
void AtualizarRotulosUnidades(TFrm_Ferramentas& form, std::string_view comprimento, std::string_view forca);
// The same with the model's current units.
void AtualizarRotulosUnidades(TFrm_Ferramentas& form);

// The 19 design-report boxes by Tag (index in the option flags).
const std::vector<std::string_view>& CaixasRelatorio();
// The box names of the distributed-load directions in GET_CD_EIXO order.
const std::vector<std::string_view>& RadiosDirecao();
// Whole decimal number: white space, one optional sign, digits up to the first other
// character; no digits give 0.
std::int32_t LerInteiroInicial(std::string_view texto);
