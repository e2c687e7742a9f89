#pragma once
// The main window: built in code, every component named as the rest of the program looks it
// up (objectName). It owns the one view CGfx3D (and with it the model), binds the view's
// callbacks, turns the user's keys, clicks and buttons into command texts and shows what
// the program writes in its message window.
//
// Split by concern: U_Main3D.cpp (set-up, teardown, layout, idle), U_Main3DPedidos.cpp
// (requests from the view), U_Main3DPaginas.cpp (page tabs and their tool panels),
// U_Main3DComandos.cpp (form-level commands and recent files), U_Main3DImportar.cpp (import,
// export, merge and the file-dialog helpers), U_Main3DEntrada.cpp (command line, message
// window, pointer, scroll bars, buttons and the close query), U_Main3DModulos.cpp (outside
// programs: the "Módulos" menu, the updater and the manual), U_Main3DPaineis.cpp (the
// geometry, loads and design tool buttons, the display toggles, the load-state list, the
// layer combo and the hint line), U_Main3DVista.cpp (the view buttons of the toolbar, the
// ortho-plane radios, the mouse wheel, the message window's menu and layout, the prompt
// label, the application key hook, the autosave and text-redraw timers and the splitter
// grips).
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "C_Gfx3D.h"
#include "CaixaDesenho.h"
#include "FilaEntrada.h"
#include "TextoRico.h"
#include "Ui.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QFrame;
class QScrollBar;
class QSlider;
class QSpinBox;
class QCheckBox;
class QKeyEvent;
class QWheelEvent;
class QRadioButton;
class QComboBox;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class TPainelPlanilha;
namespace plat {
class Canvas;
}

// The headings of the analysis report: its "Titulo" and "SubTitulo" text styles.
inline std::function<bool(int)> TitulosRelatorioAnalise(const plat::DocumentoRico& relatorio) {
    return plat::EstilosComNome(relatorio, {"Titulo", "SubTitulo"});
}

// The status bar with its four panels; the view writes panel 2 (the selection mode).
class TStatusBarPaineis : public QWidget {
public:
    explicit TStatusBarPaineis(QWidget* pai);
    QLabel* Painel[4] = {};
    void DefinirLarguras(int larguraCliente);
};

class TFrm_Main : public QMainWindow, public IJanelaPrincipal {
public:
    // Set-up (FormCreate): builds the window, creates the view and binds it.
    // `mostrar` false keeps the window hidden (tests).
    explicit TFrm_Main(bool mostrar = true);
    // Teardown (FormDestroy): settings written, view deleted, analysis library freed.
    ~TFrm_Main() override;

    // ---------------------------------------------------------------- State
    std::unique_ptr<CGfx3D> Gfx3D;
    plat::Ponto PontoPressionado{0, 0};
    plat::Ponto PontoAnterior{0, 0};
    std::uint8_t DicaAtiva = 0;
    std::uint8_t EditandoPlanilha = 0;
    // Read at idle time: 1 paint once and restore the caption, 3 close, -3 closing,
    // -1 a DXF export runs (the recent-files list is left alone), 0 nothing pending.
    int Tag = 1;

    // ---------------------------------------------------------------- What the view asks (IJanelaPrincipal)
    // Form-level commands; every other text goes to the interpreter with source 2.
    int ExecutarComando(const std::string& texto) override;
    // One line of the message window (at most 10001 lines; a backspace-led text joins the last).
    void EscreverMensagem(const std::string& texto) override;
    // A command that refused what it was asked, its message written: the program's hook hears it.
    void RecusarComando(const std::string& mensagem) override;
    // Named requests of the view; the result is 0 unless a request answers a value.
    int MensagemGfx(const std::string& nome, const void* argumento) override;
    // A list box's current item, a combo box's current text.
    std::optional<std::string> TextoSelecionado(const std::string& lista) override;
    int IndiceSelecionado(const std::string& lista) override;
    int NumeroItens(const std::string& lista) override;
    bool PainelPlanilhaVisivel() override;
    void DefinirCorFundo(std::int32_t cor) override;
    void EscalarJanela(int porcento) override;
    void DefinirLinhaComando(const std::string& texto) override;
    void DefinirPainelStatus(int painel, const std::string& texto) override;
    void ReiniciarAutoSave(int minutos, bool ativo) override;
    // Shows the extreme results a results command found in their form.
    void MostrarMaximos(const CGfx3D::SMaximosResultados& grade);
    // The component of that exact name, the window for "FORM"; null when none.
    QObject* ProcurarComponente(const std::string& nome);
    // The program-wide formatter of result values.
    std::string FormatarValor(double valor);

    // ---------------------------------------------------------------- Input
    // Space, Enter ('\r') and Esc (27) in the command line; other keys are left to the line.
    // The key becomes 0 when it was consumed.
    void Edi_ConsoleKeyPress(char& tecla);
    // F8 and F9 go straight to the interpreter.
    void Edi_ConsoleKeyDown(int teclaQt);
    void FormMouseDown(plat::BotaoMouse botao, unsigned shift, int x, int y);
    void FormMouseMove(unsigned shift, int x, int y);
    void FormMouseUp(plat::BotaoMouse botao, unsigned shift, int x, int y);
    enum CodigoRolagem { LinhaAcima, LinhaAbaixo, PaginaAcima, PaginaAbaixo, FimRolagem, OutraRolagem };
    void Scr_HorScroll(CodigoRolagem codigo, int& posicao);
    void Scr_VertScroll(CodigoRolagem codigo, int& posicao);
    // One input of the input FIFO, handled as the window's own event would be.
    void ProcessarEntrada(const plat::Entrada& entrada);

    // ---------------------------------------------------------------- Buttons and menus
    void SB_NovoClick();
    void SB_AbrirClick();
    void SB_SalvarClick();
    void mnu_SalvarComoClick();
    void SB_ZoomEnqClick();
    void SB_ZoomInClick();
    void SB_ZoomOutClick();
    void SB_XYClick();
    void SB_XZClick();
    void SB_ZYClick();
    void SpeedButton10Click();
    void mnu_EixosClick();
    void mnu_MarcaPontosClick();
    void mnu_CoordenadasClick();
    void mnu_CentralizarClick();
    void mnu_SairClick();
    void mnu_SobreBW3DClick();
    // The close query: false keeps the window open.
    bool FormCloseQuery();

    // ---------------------------------------------------------------- Outside programs (U_Main3DModulos.cpp)
    // "Prédios" and "Geração 3D" open the "Geometria" page first, then run their plug-in.
    void BWPrdios1Click();
    void Gerao3D1Click();
    void Render1Click(); // "V3D"
    // The wind-load module with a zeroed record; on OK its pressure (kN/m2) becomes the
    // model's dynamic pressure in the current force unit per m2.
    void Zefira1Click();
    void CombinaesFavoritas1Click();
    void Ostrandel1Click();
    // The SDNF plug-in; the project path and the recent files stay as they were.
    void SDNF1Click();
    void Verificaratualizao1Click();
    // Turns the tick of "Procurar atualizações ao iniciar" and writes it to the settings.
    void mn_veratuinClick();
    // F1: asks, then opens the manual beside the program; a missing manual is named.
    void PerguntarManual();
    void AbrirManual();

    // ---------------------------------------------------------------- Window
    void FormPaint();
    void FormResize();
    void AppIdle();
    // Page switch to the tab shown: checks the model, offers the analysis, and on a failed
    // step rebuilds the page in effect. Keeps "HOME" while no project is open.
    void TC_PaginasChange();
    // Sets the page tab from code and runs the switch once (the tab's change signal is held).
    void MudarPagina(int pagina);
    // "UPDATE_IHM": every display control follows the display options and the model.
    void AtualizarInterface();
    // "UPDATE_ORTHO": the view buttons, the status bar and the plane chooser follow the
    // orthogonal mode.
    void AtualizarOrto();
    void DefinirPrompt(const std::string& texto);
    // The results page's diagram scale from the track bar: 1..9 give 0.1..0.9, 10..19 give 1..10.
    void tb_fatChange();
    // ------------------------------------------------------------ Results page (U_Main3DResultados.cpp)
    // What the page shows: 0 and 2 diagrams, 1 linear report, 4 combination list, 5 design
    // report, 6 second-order report; other codes only set the final states.
    void ExibirResultados(unsigned codigo);
    // Combination or result chosen: the diagram read, the deflection check for "Flechas".
    void cmb_diag_combChange();
    // Status bar and node hint for the pointer at (x, y) on the drawing box.
    void AtualizarDica(int x, int y);
    void sb_relMouseUp();
    void Anlise1Click(int tag);
    void SB_SaveRelClick();
    void SpeedButton15Click();
    void SpeedButton3Click();
    void SB_DMaximoClick();
    void SB_SMaximasClick();
    void CheckBox1Click();
    void TrackBar1Change();
    void Timer1Timer();
    // The preferences dialog; a change of units asks whether the model's values follow.
    void mnu_PreferenciasClick();
    // The track-bar position of a scale factor; the one whose factor tb_fatChange gives back.
    static int PosicaoFatorDiagrama(float fator);

    // ---------------------------------------------------------------- Tool panels (U_Main3DPaineis.cpp)
    // The buttons that only send a command text or flip a display option are built from
    // tables there; these are the handlers with a step of their own. "Guarded" handlers do
    // nothing while the view's cursor index is -20.
    // Guarded; only while the button is enabled (also from the menu and Ctrl+Z / Ctrl+Y).
    void SB_UndoClick();
    void SB_RedoClick();
    // Guarded; the running command is parked first.
    void SB_ZoomWindowClick();
    void SB_PanClick();
    void mnu_SombraClick();
    // The layer combo: a click rebuilds it keeping the entry; a change makes that layer current.
    void CB_LayersClick();
    void CB_LayersChange();
    // The bar spreadsheets' pop-up at the pointer.
    void SB_GeoEditarClick();
    // The distributed-load values follow the button's down state.
    void SB_AcExQDistClick();
    // The current state's distributed-loads sheet; refused while that state is locked.
    void SpeedButton26Click();
    // Asks, then "CPEA", while the model has fewer than 250 load states.
    void SB_AcCopiaEstadoClick();
    // One item of the load-state list drawn on the canvas in the box.
    void LB_AcoesDrawItem(plat::Canvas& canvas, int indice, const plat::Retangulo& caixa, bool selecionado);
    // The selected state (0 when none) becomes the current one.
    void LB_AcoesClick();
    // The load-states form, with the locked states (and the composite-beam ones).
    void LB_AcoesDblClick();
    // "DB", and the design sheet refreshed when the spreadsheet panel shows.
    void SB_DimensionarClick();
    void mnu_UnirBarrasSPClick();
    // The axis renames, then a redraw.
    void SpeedButton16Click();
    void SpeedButton128Click();
    // Status-bar panel 0 shows the long part of the hint (after "|", else all of it).
    void AppHint(const std::string& dica);
    void FormShow();
    // A panel button's command text through ExecutarComando.
    void EnviarComandoBotao(const char* texto, bool guardado);
    // A display option inverted, the view repainted, buttons and ticks brought in line.
    void AlternarExibicao(std::uint8_t CExibir::*opcao, bool guardado);

    // ---------------------------------------------------------------- View and panel handlers (U_Main3DVista.cpp)
    // The view turned by `graus` about the global axis (1 X, 2 Y, 3 Z) through the middle of
    // the box of the nodes, then refreshed.
    void GirarVistaBotao(int eixo, float graus);
    // Guarded; the running command is parked under the orbit.
    void SB_OrbitClick();
    void SB_InverterClick();
    // The ortho plane (1 XY, 2 XZ, 3 YZ) set on the view, then its projection command.
    void RB_PlanoClick(int plano);
    // Stored views: the combo refilled keeping its position, which is then loaded; add,
    // remove and overwrite (the primary view, position 0, is neither removed nor overwritten).
    void CB_VistaClick();
    void SpeedButton33Click();
    void SpeedButton31Click();
    void SpeedButton32Click();
    // Locate a bar or a node by its number: selected, made visible on request, zoomed to.
    void SB_LocalizarBarraClick();
    void SB_LocalizarNoClick();
    // The drawing, or the report shown in the results page.
    void sb_printClick();
    // The application's key hook while this window is active: F8, F9 and F1, Ctrl+Z, Ctrl+Y
    // and Ctrl+S, and characters typed anywhere redirected to the command line. true when the
    // key was handled here (its control does not get it).
    bool AppMessage(QObject* alvo, QKeyEvent* e);
    // A wheel step over the window (down zooms out) with the pointer at a global position.
    void FormMouseWheel(bool baixo, const QPoint& global);
    void TimerDesenhoTextoTimer();
    // Saves a changed model; the recent files and the title follow a save that succeeded.
    void TimerAutoSaveTimer();
    // The message window's menu: empties it, or writes its lines to a ".txt" file.
    void Limpar1Click();
    void SalvarTexto1Click();
    // The message window's lines to the file (CR LF ends), through a temporary file and a
    // rename; false, the file as it was, when it could not be written.
    bool GravarMensagens(const std::string& caminho) const;
    // The memo, the prompt and the command line laid out in the message window.
    void Pan_MessageWindowResize();
    // The command line moved right and narrowed by `diferenca` pixels.
    void AjustarLinhaComando(int diferenca);

    // ---------------------------------------------------------------- Design page panel (U_Main3DDimensionamento.cpp)
    // The four design lists refilled from the model, each then selecting `posicao` when it is
    // an item, else the position selected before.
    void AtualizarListaCombinadas(int posicao);
    void AtualizarListaVM(int posicao); // changes items in place, never emptied first
    void AtualizarListaGrupos(int posicao);
    void AtualizarListaPilares(int posicao);
    // The group and column buttons by their tag: 5002 "GrupoNovo", 5003 "GrupoAddBarras",
    // 5004 "GrupoRemBarras", 7002 "Pilar1Novo"; other tags do nothing.
    void BotaoGrupoPilar(int tag);
    void SpeedButton7Click();
    void SpeedButton11Click();
    void SpeedButton25Click();
    void sb_addB2Click();
    // Removing the selected group or column, after the question "Excluir o ... ?".
    void SpeedButton30Click();
    void sb_delB2Click();
    void SpeedButton13Click();
    void SpeedButton14Click();
    void sb_DimLigClick();
    // Key released in a list (Qt key code): Delete removes (combined members without a question).
    void lbx_cmbKeyUp(int tecla);
    void lbx_vmKeyUp(int tecla);
    void lbx_gruposKeyUp(int tecla);
    void lb_B1B2KeyUp(int tecla);
    void lbx_gruposDblClick();
    void lb_B1B2Click();
    // A tab shown: the first item of its list selected when none is.
    void MostrarAbaLista(QListWidget* lista);
    void pc_DimEsqChange();
    void pc_Result_esqChange();
    void ts_gDREnter();
    void ts_gDRExit();
    // One item of the composite-beam list: the beam's lock cleared, " - ???" while inconsistent.
    void lbx_vmDrawItem(plat::Canvas& canvas, int indice, const plat::Retangulo& caixa, bool selecionado);
    // The material list of the selected bars under that name, in the report viewer (900 x 500).
    void MostrarListaMaterial(const std::string& nome);

    // ---------------------------------------------------------------- Recent files and title
    // The recent-files file: the settings folder's "quelmar3d.mru".
    static std::string ArquivoMRU();
    void CarregarMRU();
    void AdicionarMRU(const std::string& caminho);
    // Opens the file of recent item `indice` (0 = newest), asking to save first as "NEW" does.
    void mnu_MRU1Click(int indice);
    // The path shortened to fit `largura` pixels in the tool buttons' font.
    std::string EncurtarCaminho(const std::string& caminho, int largura) const;

    // ---------------------------------------------------------------- No-project state
    // Set while no project is open (at set-up and after a new project whose first save was
    // cancelled): the pages stay on "HOME". The screen cursor shows the hourglass meanwhile,
    // which the view's commands read.
    bool SemProjeto = true;
    // Both act on the one main window (Frm_Main) and on the screen cursor.
    static void EntrarSemProjeto();
    static void SairSemProjeto();

    // ---------------------------------------------------------------- Import, export, merge
    void mnu_KadrinoClick();
    void mnu_ImpSubClick();
    void mnu_ExpDXFClick();
    void mnu_CopiarClick();
    void mnu_ColarClick();
    // Merges the file (any type the program opens) into the open model through a second view.
    void ImportarSubestrutura(const std::string& arquivo);
    // Selects the dialog's filter entry of a file type ("*.bw3"); on an open dialog "SUP"
    // selects the first entry (all supported types) and the others are sought from entry 2.
    // No entry of that pattern selects entry 1.
    static void AjustarFiltroDialogo(plat::DialogoArquivo& dialogo, bool dialogoAbrir,
                                     const std::string& tipo);
    // The default extension of a filter entry: its pattern from the second character when it
    // holds a "." ("*.dxf" gives ".dxf", "*.*" gives ".*"); empty otherwise.
    static std::string ExtensaoDoFiltro(const std::string& filtro, int indice);
    // The save dialog's type change: the default extension follows the chosen type.
    void sd_principalTypeChange(int indice);

    // ---------------------------------------------------------------- Seams of panels built elsewhere
    // The spreadsheet, results and design panels fill these as the window is built, and every
    // call goes through Acionar: a seam left empty is a fault that is reported by its name,
    // never a request that silently does nothing. Tests may put their own in place.
    struct SGanchosPaineis {
        std::function<void()> GridSelectCell;                     // spreadsheet: its current cell again
        std::function<void(int indice)> AtualizarListaCombinadas; // design lists, rebuilt selecting
        std::function<void(int indice)> AtualizarListaVM;         // `indice` (-1 keeps the selection)
        std::function<void(int indice)> AtualizarListaGrupos;
        std::function<void(int indice)> AtualizarListaPilares;
        std::function<void(int codigo)> ExibirResultados; // results view: 0 diagram, 2 diagrams shown, 4 list
        std::function<void()> cmb_diag_combChange;        // results diagram choice
        // Reloads the current diagram set (combination, result type) of the results page.
        std::function<void(int combinacao, int tipo)> LerDiagrama;
        // The selected bars designed in the mode, each bar to look at named in the message
        // window (CGfx3D::DimensionarENomear); the design's answer (2 or more: section values
        // changed).
        std::function<int(int modo)> Dimensionar;
        // Composite beams recounted; deletes the beam at a position of the model's list.
        std::function<void()> VerificarVigasMistas;
        std::function<void(int posicao)> ExcluirVigaMista;
        // The position of the composite beam with this number, -1 when none.
        std::function<int(int numero)> BuscarVigaMista;
        // The load-states form run with the view; the names of the states it must not edit.
        std::function<void(const std::vector<std::string>& estadosTravados)> ExecutarCarregamentos;
        // Results page: the design-report options on the tool form (true on OK, the chosen
        // items back in the model) and the design report written into a document.
        std::function<bool()> OpcoesRelatorioDimensionamento;
        std::function<void(plat::DocumentoRico& documento)> RelatorioDimensionamento;
        // Deflection check of a combination (every bar's deflection for the drawing), and the
        // warning about the bars it does not check (0 when there are none).
        std::function<void(int combinacao)> VerificarFlechaCombinacao;
        std::function<int()> AvisarFlecha;
    } Ganchos;

    // Calls a seam; an empty one throws with its name, which the application reports.
    template <class Funcao, class... Argumentos>
    static decltype(auto) Acionar(const Funcao& gancho, const char* nome, Argumentos&&... argumentos) {
        if (!gancho) throw std::logic_error(std::string("Função não ligada na janela principal: ") + nome);
        return gancho(std::forward<Argumentos>(argumentos)...);
    }

    // ---------------------------------------------------------------- Components
    QTabBar* TC_Paginas = nullptr;
    plat::CaixaDesenho* pb_Janela = nullptr;
    QWidget* pnl_central = nullptr;
    QScrollBar* Scr_Hor = nullptr;
    QScrollBar* Scr_Vert = nullptr;
    QWidget* Pan_MessageWindow = nullptr;
    QPlainTextEdit* Mem_Text = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edi_Console = nullptr;
    QLineEdit* Edit1 = nullptr;
    TStatusBarPaineis* Status = nullptr;
    QTimer* TimerAutoSave = nullptr;
    QTimer* TimerDesenhoTexto = nullptr;
    QWidget* Splitter1 = nullptr; // the grip above the message window
    QMenu* pop_Mem_Text = nullptr;
    QAction* SalvarTexto1 = nullptr;
    QAction* Limpar1 = nullptr;
    plat::DialogoArquivo save_Mem_Text;
    std::array<QRadioButton*, 3> RB_Plano{}; // RB_PlanoXY, RB_PlanoXZ, RB_PlanoYZ
    // The spreadsheet panel (owned by its parent widget); Pan_Ext and Grid are its own.
    TPainelPlanilha* PainelPlanilha = nullptr;
    QTableWidget* Grid = nullptr;
    QWidget* Pan_Ext = nullptr;
    QTextEdit* memRelat = nullptr;
    // The document the report view shows, saved as RTF by SB_SaveRel.
    plat::DocumentoRico RelatorioExibido;
    // Results page panel.
    QToolButton* sb_rel = nullptr;
    QToolButton* SB_SaveRel = nullptr;
    QToolButton* SpeedButton15 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SB_DMaximo = nullptr;
    QToolButton* SB_SMaximas = nullptr;
    QLabel* lb_escala = nullptr;
    QLabel* lb_fat = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    std::array<QWidget*, 5> LegendaFlecha{}; // FlechaAzul, FlechaOK, FlechaVermelha, FlechaExcede, FlechaExcede1
    QTimer* Timer1 = nullptr;
    QMenu* pop_rel = nullptr;
    QAction* ExibirEstrutura1 = nullptr;
    QAction* Anlise1 = nullptr;
    QAction* Dimensionamento1 = nullptr;
    QAction* Anlise2Ord1 = nullptr;
    QFrame* pnl_hint = nullptr;
    QLabel* lbl_no_des = nullptr;
    std::array<QLabel*, 6> lbl_reacoes{}; // lbl_dx, lbl_dy, lbl_dz, lbl_rmx, lbl_rmy, lbl_rmz
    bool AtualizandoDica = false;
    QWidget* Pan_PlanoOrtho = nullptr;
    QWidget* Pan_AcoesTools = nullptr;
    QListWidget* LB_Acoes = nullptr;
    QToolButton* SB_AcCopiaEstado = nullptr;
    QToolButton* SB_AcExQDist = nullptr;
    QToolButton* SB_GeoEditar = nullptr;
    QMenu* POP_Editar = nullptr;
    QWidget* p_aux2Ord = nullptr;
    QTabWidget* pc_DimEsq = nullptr;
    QTabWidget* pc_gEsq = nullptr;
    QTabWidget* pc_Result_esq = nullptr;
    QWidget* Pan_ResTools = nullptr;
    // The seven page tool panels, by page: Pan_HomeTools, Pan_GeoTools, Pan_AcoesTools,
    // Pan_AnaliseTools, Pan_DimTools, Pan_LigTools, Pan_ResTools.
    std::array<QWidget*, 7> PaineisFerramentas{};
    QWidget* PaineisPagina = nullptr; // the column that holds them
    QWidget* spt_pnlLeft = nullptr;
    QSlider* tb_fat = nullptr;
    // The second-order auxiliary step count, shown when the results page opens.
    QLabel* Label13 = nullptr;
    QSpinBox* ud_inc = nullptr;
    QCheckBox* cb_HabilitarDR = nullptr;
    QCheckBox* cb_ExibirBarrasInv = nullptr;
    QListWidget* lbx_DR = nullptr;
    QListWidget* lbx_cmb = nullptr;
    QListWidget* lbx_grupos = nullptr;
    QListWidget* lb_B1B2 = nullptr;
    QListWidget* lbx_vm = nullptr;
    QComboBox* CB_Layers = nullptr;
    QComboBox* CB_Vista = nullptr;
    QComboBox* cmb_diag = nullptr;
    QComboBox* cmb_diag_comb = nullptr;
    QToolButton* SB_Novo = nullptr;
    QToolButton* SB_Abrir = nullptr;
    QToolButton* SB_Salvar = nullptr;
    QToolButton* SB_Undo = nullptr;
    QToolButton* SB_Redo = nullptr;
    QToolButton* SB_ExMarcaNos = nullptr;
    QToolButton* SB_ExUCS = nullptr;
    QToolButton* SB_Mostrar = nullptr;
    QToolButton* SB_GeoBarras = nullptr;
    QToolButton* SB_Imprimir = nullptr;
    QAction* mnu_Eixos = nullptr;
    QAction* mnu_MarcaPontos = nullptr;
    QAction* mnu_Coordenadas = nullptr;
    QAction* mnu_Sombra = nullptr;
    QAction* mn_veratuin = nullptr;
    std::array<QAction*, 8> mnu_MRU{};
    // The open and save dialogs keep their title, filter and options between uses.
    plat::DialogoArquivo OpenDialog1;
    plat::DialogoArquivo sd_principal;

    // ---------------------------------------------------------------- Hooks of the program
    // Every message-window line, also while the echo option is off (batch mode echoes them).
    std::function<void(const std::string&)> AoEscreverMensagem;
    // A line of the command line that nothing took at the plain prompt.
    std::function<void(const std::string&)> AoComandoRecusado;
    // A command that ran and refused what it was asked, with the message that says why.
    std::function<void(const std::string&)> AoRecusarComando;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void CriarComponentes();
    void CriarMenus();
    void CriarMenuModulos(QMenu* arquivo, QMenu* exibir, QMenu* ajuda);
    void AbrirPaginaGeometria();
    QToolButton* Botao(QWidget* pai, const char* nome, const char* dica, std::function<void()> acao);
    // Button and menu handlers run in their turn among the inputs, never inside another one.
    void EmSuaVez(std::function<void()> acao);
    bool VistaBloqueada() const;
    int RodarNovoModelo();
    // Flows of the form-level commands.
    int ImportarNovoModelo(const char* mascara, bool atualizarInterface);
    int ExportarDxf();
    int AbrirProjeto(bool novoOuAbrir);
    int Salvar();
    int SalvarComo(bool perguntarSobrescrever);
    int SalvarCombinacoes();
    int AbrirCombinacoes();
    void CriarPaineisPagina(QWidget* pai);
    // Tool buttons of the pages, the toolbar's display buttons and the menus' display items.
    void CriarPainelGeometria();
    void CriarPainelAcoes();
    void CriarBotoesDimensionar(QWidget* pagina);
    void CriarPainelDimensionamento();
    void CriarAbaPilares(QWidget* ts_dB1B2);
    void CriarBotoesDiafragma(QWidget* ts_gDR);
    void CriarPainelLigacoes();
    bool ExcluirItemLista(QListWidget* lista, const char* semSelecao, const char* pergunta,
                          void (*excluir)(CModelo& modelo, int posicao));
    void CriarBotoesExibicao(QWidget* barra);
    // The view buttons of the toolbar's second row and the ortho-plane chooser.
    void CriarBotoesVista(QWidget* barra);
    void CriarPlanoOrtho();
    // The message window with its memo, prompt, command line, menu and grip.
    void CriarJanelaMensagens(QWidget* pai);
    // The grips of the splitters painted on their widgets.
    void PintarPegador(QWidget* divisor);
    void CriarMenusExibicao(QMenu* editar, QMenu* exibir, QMenu* ferramentas);
    // A tool button or menu item of a table: it sends its text, flips its display option or
    // runs its handler.
    struct SControlePainel {
        const char* Nome;
        const char* Legenda;
        const char* Dica; // nullptr: the caption
        bool Guardado;
        const char* Texto = nullptr;
        std::uint8_t CExibir::*Opcao = nullptr;
        void (TFrm_Main::*Acao)() = nullptr;
    };
    std::function<void()> AcaoDoControle(const SControlePainel& controle);
    // Toolbar buttons of a table, in a row of `barra`.
    void CriarBotoesBarra(QWidget* barra, std::span<const SControlePainel> botoes);
    // The buttons in a column of `pai` (two columns when `colunas` is 2).
    void CriarBotoes(QWidget* pai, std::initializer_list<SControlePainel> botoes, int colunas = 1);
    void CriarPainelResultados(QWidget* ts_result);
    // The current diagram set read again (the hook's reader when one is bound).
    void LerDiagrama(int combinacao, int tipo);
    // The linear (1) or second-order (6) analysis report into the report view.
    void CarregarRelatorioAnalise(unsigned codigo);
    void MostrarRelatorio(const plat::DocumentoRico& doc);
    void ConfirmarUnidades(std::int16_t comprimentoAntes, std::int16_t forcaAntes);
    // sd_principal with the save filter, the entry of the type and its default extension.
    void PrepararDialogoSalvar(const char* tipo);
    // One step of the page switch; false when the page cannot open.
    bool AbrirPagina(int pagina);
    // Whether that step would run the analysis (or ask to) for the page.
    bool PaginaPedeAnalise(int pagina) const;
    // "ANAL" with the text-redraw timer held.
    void RodarAnalise();
    bool PerguntarAnalise(const char* pergunta);
    void ConfigurarAutoSave();

    bool primeiroRedimensionamento_ = true;
    const QEvent* teclaVista_ = nullptr; // the key the hook saw last, and where
    QPointer<QWidget> controleVisto_;
    int inicioArrasto_ = 0, alturaArrasto_ = 0; // a grip being dragged: where it started, the size then
    bool gravouConfiguracao_ = false;
};

// The one main window of the process; null before it exists and after it is gone.
extern TFrm_Main* Frm_Main;
