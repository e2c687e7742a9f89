#pragma once
// The view: the one object between the main window and the structural model. It owns the
// model, the display options, the view transform, the back buffer and the state of the
// command interpreter, and reaches the main window only through its interface
// (IJanelaPrincipal), whose three requests the window binds into the view's callbacks. A
// second, short-lived view (never shown) reads the file of a structure merge.
//
// The class is split over several sources by concern: C_Gfx3D.cpp (construction, teardown,
// the entry of the host operations, whose tables live in analysis/), C_Gfx3DOpcoes.cpp
// (keyed display options), C_Gfx3DArquivo.cpp (project file), C_Gfx3DConfiguracao.cpp
// (settings file).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "C_Exibir.h"
#include "C_GradePlanilha.h"
#include "C_GravacaoDesfazer.h"
#include "C_InstantaneoDesfazer.h"
#include "C_Math.h"
#include "C_Modelo.h"
#include "CanvasImagem.h"
#include "IJanelaPrincipal.h"
#include "ListaTextos.h"
#include "ServicosShell.h"
#include "Sistema.h"
#include "sComando.h"
#include "Texto.h"

class TFrm_Main; // the main window
class QWidget;
class QTableWidget;
class CPonto;
struct S_PlugInModule;
class CCamadaCargas;
namespace plat {
class ArquivoIni;
}

// A text that a strict reading of a display option does not take as a number.
class ErroConversao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CGfx3D {
public:
    // Four bytes, in this order.
    struct CFlags {
        std::uint8_t Silencioso = 0;     // message-window lines are not written
        std::uint8_t AceitaComandos = 1; // with 0 every command text is ignored
        std::uint8_t Reservado = 0;      // nothing reads it
        std::uint8_t PluginAtivo = 0;    // a plug-in's run entry is executing
    };

    // Callbacks of the main window, bound from its interface by LigarJanelaPrincipal; unbound
    // (empty) in the merge view, and every caller checks before calling.
    // Runs a form-level command text; the result is not used by the view.
    using FuncaoExecutarComando = std::function<int(const std::string& texto)>;
    // Named request: name matched with regard to case, argument a zero-terminated text or
    // the address of a byte (the request says which), or null.
    using FuncaoMensagemGfx = std::function<int(const std::string& nome, const void* argumento)>;

    // Main view: origin x and y of the drawing, zoom value (negative).
    CGfx3D(int origemX, int origemY, int escala, TFrm_Main* formulario);
    // Merge view: the caller sets origin, zoom, viewport and callbacks itself.
    explicit CGfx3D(TFrm_Main* formulario);
    ~CGfx3D();
    CGfx3D(const CGfx3D&) = delete;
    CGfx3D& operator=(const CGfx3D&) = delete;

    // Host operation service bound into the model, its lists and the design manager, with
    // this view as context. Answers 1 when the code was handled.
    static int ExecutarOperacao(void* vista, int indice, int codigo, void* buffer);
    int ExecutarOperacao(int indice, int codigo, void* buffer);
    // The operation tables belong to the plug-in host (analysis/); the program binds them once
    // for the process at start-up (analise::Ligar). Unbound, every code answers 0 and says so
    // on the message line; null unbinds.
    using FuncaoTabelasOperacoes = int (*)(CGfx3D& vista, int indice, int codigo, void* buffer);
    static void InstalarOperacoes(FuncaoTabelasOperacoes tabelas);
    // The pair that binds the service to this view.
    OperacaoHost Operacao() { return {&CGfx3D::ExecutarOperacao, this}; }
    // Fills the host part of the program's own record with this view's services.
    void PreencherServicos(S_PlugInModule& registro) { PreencherServicos(&registro); }

    // The main window: its requests become the callbacks above (null unbinds them all).
    void LigarJanelaPrincipal(IJanelaPrincipal* janela);

    // One line to the message window: kept as the last message, written when the callback is
    // bound and the view is not silenced.
    void EscreverMensagem(const std::string& texto);
    // Writes why the command changed nothing and tells the window that it was refused.
    void RecusarComando(const std::string& texto);
    // A command a plug-in asked for through a host operation, while it runs: whether the
    // command refused (RecusarComando in its own course, not in what the user did at one of its
    // prompts meanwhile), so that the request answers that it did not run.
    class CPedidoExterno {
    public:
        explicit CPedidoExterno(CGfx3D& vista);
        ~CPedidoExterno();
        CPedidoExterno(const CPedidoExterno&) = delete;
        CPedidoExterno& operator=(const CPedidoExterno&) = delete;
        bool Recusado() const { return recusado_; }

    private:
        CGfx3D& v_;
        bool* anterior_;
        bool recusado_ = false;
    };
    // While a plug-in runs, its entry and its threads hold indices into this model: a command
    // that replaces the model or rolls it back (undo, redo, new, open, import, merge), replaces
    // records it holds by their addresses (a combinations file opened), rebuilds it (the
    // analysis, a change of units), merges or reorders its nodes (the consistency test,
    // "TRIM", node renumbering) or deletes or reorders its layers, load states, bars, loads,
    // groups or composite beams (purge, the layer editor's removal, "DEL_ESTADO=", the states
    // editor's deletion or move, bar renumbering, "DRFIM", "ERASE" and "SUPERERASE", "UNIR",
    // removing overlapping bars, "ERASE" of loads, "CC" that deletes the loads picked, a group's
    // or a composite beam's deletion) is refused with the message below and changes nothing, a
    // waiting prompt included. Every route to such a command asks here first; true when
    // refused.
    bool RecusarTrocaDoModelo();
    static constexpr const char* MensagemTrocaDuranteOPlugin =
        "Um plugin está em execução: o modelo não pode ser desfeito nem substituído";
    // Refuses a second plug-in run (a "PLUGIN$" or the composite-beam program) over one that runs.
    static constexpr const char* MensagemPluginEmExecucao = "Um plugin já está em execução";

    // Keyed display options for the preferences and layer forms. Keys match exactly; an
    // unknown key changes and writes nothing. Both answer 0. For the keys read strictly a
    // value that is not a number throws ErroConversao to the caller and changes nothing.
    int DefinirOpcao(std::string_view chave, std::string_view valor);
    // Writes the value zero-terminated into `buffer` (cut to `tamanho` - 1 characters);
    // "DesenharDiagramaPlanoTela" writes its single raw byte 0 or 1 and nothing else.
    int ObterOpcao(std::string_view chave, char* buffer, std::size_t tamanho);
    // The same value as a text; nullopt for an unknown key.
    std::optional<std::string> ObterOpcao(std::string_view chave);

    // Empties the model for the user: the model, its floor-data stream, its file name and
    // the work folder; tells the main window to refresh ("UPDATE_IHM").
    void NovoModelo();
    // The work folder (the private work folder followed by "WorkSpace/"), ending with '/'.
    static std::string PastaWorkSpace();
    // Removes from the folder the safety copies a read leaves while it runs
    // ("leitura_<pid>_<n>.bw3") whose process is gone: a run killed mid-read left them.
    static void RemoverCopiasLeituraOrfas(const std::string& pasta);
    // This view's work folder: the shared one, unless the view has a private one (a merge
    // view), which it deletes at its end. "" when the view has none (no files are written).
    std::string PastaWorkSpaceVista() const;
    // Gives the view a fresh private work folder inside the private work folder; false (and
    // then no work folder at all) when it could not be made.
    bool UsarWorkSpacePropria();
    // Deletes every file of this view's work folder; failures are ignored.
    void LimparWorkSpace();
    // Deletes the snapshot files ("_*") left in the undo folder; failures are ignored.
    void ApagarArquivosDesfazer();

    // ---------------------------------------------------------------- Project file
    // Writes the model to a project file (".bw3"): the stream goes to the name with ".save",
    // the previous file is copied to ".bak" when Exibir->Backup is on, and only then does the
    // complete new file take the name; the model is then named after the file and no longer
    // marked modified. True when it did; otherwise the previous file is left as it was, the
    // user is told, and the model keeps its name and its modified mark.
    bool SalvarNativo(std::string_view nomeArquivo);
    // Reads a project file. With `substituir` (open) its layers and floor data replace the
    // model's; without it (read into the current model) the model takes the file's name
    // first, the layers are added and floor data only on the user's answer. A file that
    // cannot be read is reported, the model is brought back as it was before the read, and
    // the answer is false.
    bool LerNativo(std::string_view nomeArquivo, bool substituir);


    // ---------------------------------------------------------------- Opening and saving by type
    // (C_Gfx3DAbrir.cpp) Opens a file by its extension: an import plug-in "imp_" + extension
    // beside the program (the buffer then ends in ".bw3"), ".dxf", ".mcr" (a macro), ".s2k",
    // else a project. With `substituir` the model is emptied first and named after the file
    // afterwards ("_novo.bw3" in place of its extension when it was not read). 0 when the file
    // was read, 1 when it does not exist, 2 when it was refused (damaged, refused by its import
    // module, a macro refused or stopped); each failure is told to the user and counted in
    // AberturasFalhas.
    int AbrirArquivo(std::string& arquivo, int substituir);
    // Opens that failed, counted over the view's life: a macro stops at the first one, since
    // its next lines were meant for the model that file would have given.
    std::uint32_t AberturasFalhas = 0;
    // Files asked for and not written (a project, a drawing, a combinations file, the viewer's
    // file), counted likewise: a macro stops at the first one, since its next lines (an erase,
    // then a save) were written for a model kept safe in that file.
    std::uint32_t GravacoesFalhas = 0;
    // Both counts: a macro stops when this changes.
    std::uint32_t FalhasDeArquivo() const { return AberturasFalhas + GravacoesFalhas; }
    // A name ending in ".dxf" (any case) is exported as a drawing, leaving the model's name
    // and modified flag as they were; any other name is saved as a project with the extension
    // ".bw3", which becomes the model's name once the file is written. 0.
    // `gravado`, when given, tells whether the file (project or drawing) was written.
    int SalvarComo(const std::string& arquivo, bool* gravado = nullptr);
    // Runs each line of a macro file as a typed command. A line it refuses (RecusaDoMacro) runs
    // none of them; an open or a save that fails stops it there (MacroInterrompido). Both are
    // told.
    enum class ResultadoMacro { Executada, NaoAberta, Recusada, Interrompida };
    ResultadoMacro ExecutarMacro(const std::string& arquivo);
    // The refusal of a macro's lines, "" when every line can run: the first one holding what
    // no command holds (plat::LinhasDeTexto), or longer than `maximoLinha` characters. Every
    // route that runs a macro asks this before it runs any line.
    static std::string RecusaDoMacro(const std::vector<plat::LinhaTexto>& linhas, std::size_t maximoLinha);
    // What a macro says when the file opened at its line `linha` was not read, or, with
    // `gravacao`, the file asked for there was not written.
    static std::string MacroInterrompido(int linha, bool gravacao = false);
    // The governing design ratio of the bar when it has a valid design, else -1.
    float RazaoDimensionamento(const CLinha& barra) const;

    // ---------------------------------------------------------------- Settings file
    // Display options, view colours, the drawing font, model options and report switches
    // kept between runs. The sections "Impressão" and "Update" of the same file belong to
    // the main window, which finds the file through CaminhoConfiguracao() too.
    static constexpr const char* NomeArquivoConfiguracao = "quelmar3d.cfg";
    // The settings file in plat::PastaConfiguracao(), unless a path was set.
    static std::string CaminhoConfiguracao();
    // Points every reader and writer of the settings file elsewhere (tests); "" restores
    // the default place.
    static void DefinirCaminhoConfiguracao(std::string_view caminho);
    // Reads every key into its place ("" = CaminhoConfiguracao()); a missing file or key
    // gives its default. A value the key's field cannot take (not a number for a number,
    // integer or switch; outside the field's range) takes its default too, is reported in
    // the message window and the read goes on (the answer is then false); so is a file with
    // lines the reader cannot take, which every writer then leaves as it is
    // (ConfiguracaoIntocavel).
    // Switches Backup on and asks the main window for "UPDATE_IHM" and "ATUALIZAR_FatDim".
    // With `dizer` false nothing is said (a second view reading what the first one said).
    bool LerConfiguracao(std::string_view caminho = {}, bool dizer = true);
    // Writes every key in one rewrite of the file, keeping the sections and keys it does
    // not write. false, reported in the message window, when the file could not be written,
    // or may not be: a line its reader cannot take, or a value it does not take (the user's
    // text would give way to the default that stood for it); the file then stays as it was.
    bool GravarConfiguracao(std::string_view caminho = {}, bool dizer = true);
    // Why a writer of the settings file must leave it as it is (a line its reader cannot
    // take), as a message for the user; "" when it may be written.
    static std::string ConfiguracaoIntocavel(plat::ArquivoIni& ini);
    // The settings file's temperature-effect switch: what a new project starts with. An
    // opened project keeps its own; the settings file keeps this one.
    bool EfeitoTemperaturaPadrao = false;

    // ---------------------------------------------------------------- Projection and navigation
    // A model point maps to the screen through MatrizVista and then the pixel origin
    // (OrigemX, OrigemY); the matrix scale is always EscalaDaMatriz(Escala).
    static float EscalaDaMatriz(float escala);
    // The screen cursor is the hourglass (the application's override cursor is the wait
    // cursor): no project is open and the view commands refuse to run.
    static bool CursorAmpulheta();
    // New viewport from the box extent (right and bottom become one past the values given)
    // and back buffer of its size + 15; keeps the picture centred and sets the clip depth.
    // Nothing unless Pronto and the back buffer exists.
    void Redimensionar(int esquerda, int direita, int topo, int base);
    // The clipper's depth for the current viewport: about as many levels as its longer side has bits.
    int ProfundidadeDoViewport() const;
    // The origin at the centre of the viewport.
    void CentralizarOrigem();
    // Model point to screen point in place; unchanged while DesenhoAtivo is 0.
    void Projetar(float& x, float& y, float& z);
    // Every node into TelaX/Y/Z (and its deformed position into Deslocamentos[3..5] while
    // the deformed shape is shown), the node list's screen bounds, every axis's Tela.
    void ProjetarModelo();
    // Screen point back to a model point: on the plane of the preset (z = 0, y = 0, x = 0)
    // for the presets 0 to 2, by the isometric formulas on z = 0 for 3 to 6.
    void Desprojetar(float& x, float& y, float& z);
    // Zoom value times the factor, keeping the pixel (px, py) of the viewport on its model
    // point; the magnitude stops at 0.01. A factor that is not above 0 is ignored. The
    // caller re-projects.
    void ZoomPonto(int px, int py, float fator);
    // Fits a screen rectangle into the viewport and re-projects; ignored when both sides
    // are under 10 pixels or the rectangle gives no zoom factor.
    void ZoomJanela(double x1, double y1, double x2, double y2);
    // The same with the rectangle enlarged by margem times its size on each side.
    void ZoomJanelaMargem(double x1, double y1, double x2, double y2, double margem);
    // Fits the shown structure (nodes whose Aux is not 0) into 90 % of the viewport.
    // Ignored without Pronto, nodes or a viewport, and when the structure is a single point
    // on the screen.
    void ZoomExtensao();
    // Fits the selected bars, else the selected nodes, with a margin of 0.1; then redraws.
    void ZoomSelecao();
    // "PROJ_XY", "PROJ_XZ", "PROJ_YZ", "ZIN_W", "ZOUT_W", "ZIN", "ZOUT", "ZEN", "VISTA_3D"
    // (any case); every text then refreshes the screen and answers 1. While the hourglass
    // shows the running command is ended instead and the answer is 0.
    int ComandoVista(std::string_view texto);
    // Turns the view by the angle (radians): types 1, 2, 3 about the model axis X, Y, Z
    // through the model point p; types 5, 6, 7 about the screen axis X, Y, Z through p in
    // view coordinates without the origin. Other types change nothing.
    void GirarVista(int tipo, float angulo, float px, float py, float pz);
    // One step of the orbit drag (plat::EstadoShift::Left held: one degree per pixel, the
    // turn chosen by the zone of the press point), else the cursor of the zone under the
    // pointer (IndiceCursor 8 circle, 9 outside, 10 side markers, 11 top and bottom).
    void OrbitarMouse(unsigned shift, int xPressionado, int yPressionado, int xAnterior, int yAnterior, int x,
                      int y);
    // The orbit circle and its four markers on CanvasBuffer.
    void DesenharMarcadoresOrbita();
    // Hidden bars plus hidden alignment axes.
    int ContarOcultos() const;
    // Tells the main window ("SHOWLINES_HABILITAR") whether something is hidden; its answer.
    int HabilitarShowLines();
    // Toggles the selection of every bar, then refreshes.
    void InverterSelecao();
    // Centre of the box of the end nodes of the selected bars; false (0, 0, 0) when none.
    bool CentroBarrasSelecionadas(double& x, double& y, double& z) const;
    // Centre of the box of the selected nodes (modo 0) or of the nodes whose Aux is 1
    // (modo 1); false (0, 0, 0) when none.
    bool CentroNosSelecionados(int modo, double& x, double& y, double& z) const;
    // Largest / smallest x, y and z over all nodes; 0, 0, 0 without nodes.
    void MaximoCoordenadas(float& x, float& y, float& z) const;
    void MinimoCoordenadas(float& x, float& y, float& z) const;

    // ---------------------------------------------------------------- Drawing primitives and bars
    // Arrow from start to end (pixels) in the pen colour, its head filled with the pen
    // colour; nothing when the start lies outside the viewport or both points coincide.
    void DesenharSeta(float x1, float y1, float x2, float y2);
    // The pixels an arrow's drawing is made of: the ends of its line and the head's corners
    // (the tip is the line's end). Two arrows with the same paint the same pixels.
    struct PixelsSeta {
        plat::Ponto Inicio, Ponta, Lado1, Lado2;
        bool operator==(const PixelsSeta&) const = default;
    };
    static PixelsSeta PixelsDaSeta(float x1, float y1, float x2, float y2);
    // Whether DesenharSeta draws anything of the arrow.
    bool SetaVisivel(float x1, float y1, float x2, float y2) const;
    // DesenharSeta from the arrow's pixels, once it is known to be visible.
    void DesenharPixelsSeta(const PixelsSeta& s);
    // Text at (x, y) with the alignment flags (plat::AlinhaTexto) turned by the angle
    // (radians, counter-clockwise) in the canvas font, on a clear brush; nothing while
    // DesenharTextos is off. `tamanho` is not used: the canvas font's size is.
    void TextoRotacionado(plat::Canvas& canvas, float x, float y, unsigned alinhamento, int tamanho,
                          float angulo, std::string_view texto);
    // The same whatever DesenharTextos says: for a drawing that reads the switch from a record
    // of its own (the loads, MedidasCargas::Textos).
    static void EscreverTextoRotacionado(plat::Canvas& canvas, float x, float y, unsigned alinhamento, float angulo,
                                         std::string_view texto);
    // Usage colour of a percentage: blend of clDim0..clDim100 in bands of 20, clDim101
    // below 0 and above 100.
    std::int32_t CorPorPercentual(int percentual) const;
    // The pages "Geometria" and "Ações".
    bool PaginaDeEdicao() const;
    // One bar of the bar list (the pipeline passes its index as both arguments; `ordem`
    // gives the grey of the shading). Marks the scene on its end nodes: Visivel, Aux + 1
    // and the clipping outcodes in RegiaoTela.
    void DesenharBarra(int indice, int ordem);
    // Whether drawing the bar marks its end nodes (Visivel, Aux + 1): a visible bar on a
    // visible layer; a rigid-diaphragm bar only where diaphragms are shown.
    static bool BarraMarcaNos(const CLinha& barra, bool diafragmasExibidos);
    // The nodes' scene marks as a draw of the home page leaves them, the page a project opens
    // on; the project file holds these, so what it holds does not depend on the page last drawn.
    void MarcarNosComoNoInicio();
    // Release and semi-rigid end marks of a bar, drawn after its line.
    void DesenharLiberacoes(const CLinha& barra);
    void DesenharSemiRigidos(const CLinha& barra);
    // What the bar drawing asks of member design and results. Member design binds them;
    // an unbound entry asks the model (CModelo::BarraDimensionada, MaiorRazaoDimensionamento),
    // the combined member's
    // position is that of the bar's id in the bar list's Combinadas, and there is neither a
    // composite-beam ratio nor an allowed deflection (-1).
    struct SConsultasDesenho {
        std::function<bool(const CLinha& barra)> BarraDimensionada;
        std::function<float(const S_DadosDimensionamento& dados)> MaiorRazaoDimensionamento;
        std::function<float(std::int32_t idVigaMista)> RazaoVigaMista;
        std::function<int(const CLinha& barra)> IndiceCombinada;
        std::function<float(const CLinha& barra)> RazaoFlecha; // deflection / allowed, -1 none
    } ConsultasDesenho;

    // ---------------------------------------------------------------- Drawing pipeline
    // The scene of the current page is composed in the back buffer and shown by one
    // rectangle copy; rubber bands and the snap marker are then drawn on the screen image in
    // exclusive-or modes, so they never touch the back buffer and mouse moves need no redraw.
    // Outcode of a point against the viewport (a node's RegiaoTela); 0 inside.
    static constexpr std::uint8_t RegiaoAbaixo = 1, RegiaoAcima = 2, RegiaoDireita = 4, RegiaoEsquerda = 8;
    static constexpr std::uint8_t RegiaoNaoCalculada = 255;
    // The clipper never subdivides deeper than this, whatever the viewport or the segment.
    static constexpr int LimiteProfundidadeRecorte = 160;
    // Full refresh: re-projects and redraws. Only while drawing is on and the screen canvas
    // is bound; every exception is discarded and the screen keeps its last picture.
    void AtualizarTela();
    // The main window (and the drawing box) take the background colour clFundo.
    void PintarJanelaFundo();
    // Redraws from the current projection: fonts, background, scene, copy to the screen.
    void Redesenhar();
    // The screen after the main window handed a left press to the interpreter: a press that
    // only opened a selection window changed nothing drawn, so the back buffer goes back to
    // the screen under its rubber band; after any other press the scene is redrawn.
    void RedesenharAposPressionar();
    // Composes the current page into CanvasBuffer; nothing while DesenhoAtivo is 0.
    void DesenharCena();
    // The usage-colour strip with its labels at the left edge (design and connection pages).
    void DesenharLegendaUtilizacao();
    // The back buffer to the screen, then the rubber band at UltimoMouse.
    void ExibirBuffer();
    // The rectangle copy alone.
    void CopiarBuffer();
    // Rubber band of Exibir->ModoElastico and the snap marker at NoCursor, on CanvasTela.
    void DesenharElastico(int x, int y);
    // New rubber band anchored at a pixel (modes 1, 2, 3) or at a model point (modes 4, 7).
    void DefinirElastico(std::uint8_t modo, int x, int y);
    void DefinirElastico3D(std::uint8_t modo, float x, float y, float z);
    // Outcode of a screen point; a point with a NaN coordinate is outside on every side.
    std::uint8_t RegiaoDoPonto(float x, float y) const;
    // Draws the visible parts of a segment on CanvasBuffer by midpoint subdivision.
    // `regioes` holds the outcodes of both ends (RegiaoNaoCalculada = not computed yet) and
    // receives them; the first call passes depth 0 and maximum -1. A segment with a
    // non-finite end draws nothing.
    void RecortarLinha(float x1, float y1, float x2, float y2, std::uint8_t regioes[2], int profundidade = 0,
                       int profundidadeMaxima = -1);
    void RecortarLinha(float x1, float y1, float x2, float y2);

    // ---------------------------------------------------------------- Loads in the drawing
    // (C_Gfx3DDesenhoCargas.cpp) What the page "Ações" draws over the bars and nodes: the loads
    // of the current state, sized in model length (60 cm nodal arrows, 50 cm distributed
    // arrows, 30 cm moment curls). Nothing while DesenhoAtivo is 0.
    // Nodal loads on nodes that are on screen and on a drawn bar (RegiaoTela 0, Aux not 0):
    // each force an arrow ending at the node, each moment a curl, in clConcentrada; values
    // with ValorCC. Selected loads dotted.
    void DesenharCargasConcentradas();
    // Distributed loads on visible bars: forces as a row of arrows along the bar in the colour
    // of their direction (codes 2, 3, 5 to 8; other codes draw nothing), torsion moments as a
    // double arrow at mid-span in clEixoX; values with ValorCD. Selected loads dotted.
    void DesenharCargasDistribuidas();
    // The loads layer of the page: the distributed loads, then the nodal ones. On the back
    // buffer it redraws only where the picture changed since its last drawing (CCamadaCargas),
    // pixel for pixel what a full drawing gives; elsewhere, or with CacheCargas off, in full.
    void DesenharCamadaCargas();
    bool CacheCargas = true;
    const CCamadaCargas* CamadaCargas() const { return camadaCargas_.get(); }
    // Called after each drawing of the layer by the kept layer, with the canvas as the layer
    // leaves it: tests compare the picture there with a full drawing. Nothing when unset.
    std::function<void()> AposCamadaCargasMantida;
    // What the loads' drawing reads of the view, the program and the canvas state, besides the
    // loads (with the bars and nodes they stand on and the marks the bars' drawing left on the
    // nodes), the projection, the window and the canvas's pixels and clip. The drawing reads
    // these from this record only, never from Exibir, the colours, the program's units or its
    // number format, so the kept layer's key, which compares the record whole, holds such an
    // input as soon as the drawing reads it.
    struct MedidasCargas {
        int Estado = 0; // the current state
        // Sizes in model lengths (from the length unit): the distributed arrows, the moment
        // curls, the axes' tolerance.
        float SetaDistribuida = 0, RaioMomento = 0;
        double Tolerancia = 0;
        float Largura = 0, Altura = 0; // the drawing, in pixels
        // The screen vectors of the nodal arrows along the negative global axes.
        std::array<std::array<float, 2>, 3> Eixos{};
        std::int32_t CorConcentrada = 0;
        std::array<std::int32_t, 3> CorEixo{}; // x, y, z
        // Values of distributed and nodal loads; texts on (the nodal moments' values).
        bool ValorCD = false, ValorCC = false, Textos = false;
        // The values' number format and decimal places.
        int Decimais = 0;
        std::string Formato;
        // The canvas state each load starts from and sets no part of: the font (its colour is
        // the load's) and the pen mode.
        plat::Fonte Fonte;
        plat::ModoCaneta ModoCaneta = plat::ModoCaneta::Copy;
        friend bool operator==(const MedidasCargas&, const MedidasCargas&) = default;
    };
    MedidasCargas MedirCargas();
    // One load, from a canvas state of its own (so it draws alike alone or among the others);
    // answers the box of every pixel it may have touched, empty when it drew nothing.
    plat::Retangulo DesenharCargaDistribuida(const CCDistribuida& carga, const MedidasCargas& medidas);
    plat::Retangulo DesenharCargaConcentrada(const CCConcentrada& carga, const MedidasCargas& medidas);
    // A distributed torsion moment: the double arrow at mid-span.
    void DesenharTorcaoDistribuida(const CCDistribuida& carga, const MedidasCargas& medidas);
    // Whether the strip a row of arrows may cover (the bar and the bar moved by the arrow vector,
    // widened by six block steps along the block axis, if any) reaches the drawing.
    bool FaixaCargaNaTela(const CPonto& p1, const CPonto& p2, const float vetor[3], int eixoBloco, float passoBloco,
                          const MedidasCargas& medidas);
    // The moment curl at a node about global x, y or z (EIXO_GLOBAL_X, _Y, _Z), turned by
    // the value's sign, with the value at the head's tip when ValorCC is on.
    void DesenharMomento(const CPonto& no, int eixo, float valor, const MedidasCargas& medidas);
    // An arrow with the value written at its start, on the side away from the arrow; neither
    // when the start lies off the drawing.
    void DesenharSetaComValor(float x1, float y1, float x2, float y2, double valor, const MedidasCargas& medidas);
    // A model point on the screen.
    std::array<float, 2> ProjetarPonto(float x, float y, float z);

    // ---------------------------------------------------------------- Results in the drawing
    // (C_Gfx3DResultados.cpp) What the page "Resultados" draws over the bars from the model's
    // current diagram set (Modelo->DiagramaAtual), and the values of a column's nodes.
    // The deformed shape (type 0), scaled by FatorDiagrama x 10 x FatorAnimacao; nothing unless
    // the set has one array per bar. Stores each bar's end displacements on its end nodes.
    void DesenharDeformada();
    // The current diagram on the page "Resultados" when ExibirDiagramas is on: the deformed
    // shape for type 0, else in the bars' local planes or (DesenharDiagramaPlanoTela) in the
    // plane of the screen. The largest value of the set is drawn TamanhoDiagrama cm long
    // times FatorDiagrama; each sign between zero crossings is one outline in clDiagP or
    // clDiagN, filled (EstiloDiagrama 0) or outlined (1 adds ordinate lines every
    // DistanciaEntreLinhasDiagrama cm); with ValoresDiagramas the end values are written.
    void DesenharDiagramas();
    void DesenharDiagramasPlanoTela();
    // A value written from a bar end (the start when `inicio`) towards the screen point.
    void TextoNaExtremidade(const CLinha& barra, bool inicio, float x, float y, const std::string& texto);
    // The drift ratios of the column the results panel selects ("PEGAR_PILARDIM_INDEX"),
    // when its left panel shows the columns tab ("PEGAR_pc_Result_esq_INDEX" answers 1).
    void DesenharValoresPilar();
    // Shown on the results page: visible, on a visible layer, not a rigid diaphragm, both ends.
    bool BarraDesenhavel(const CLinha& barra) const;

    // ---------------------------------------------------------------- Results page commands
    // (analysis/C_Gfx3DComandoResultados.cpp; the analysis link binds it into
    // ComandosPagina[PaginaResultados])
    // "teste" (reads the first combination's end forces, answers 0), "Pilar1Novo", "DMAXIMO"
    // and "SMAXIMAS", compared whole without regard to case; 0 for any other text and, with
    // the running command ended, while the busy cursor shows.
    int ComandoResultados(const std::string& texto);
    int ComandoNovoPilar(const std::string& texto);
    // The grid of an extreme-results form as "DMAXIMO" (3 rows: X, Y, Z) or "SMAXIMAS" (7 rows:
    // compression, tension, shear y, shear z, torsion, moment y, moment z) leave it: per row
    // the value, the bar number and the position. Rows the command does not write keep the
    // form's own texts ("--" in the displacement form, "0" in the forces form).
    struct SMaximosResultados {
        enum Forma { DMaximo, SMaximas } Tipo = DMaximo;
        std::vector<std::array<std::string, 3>> Celulas;
    };
    static SMaximosResultados NovosMaximos(SMaximosResultados::Forma forma);
    // Shows the filled form modally (the main window binds its forms); the last grid filled.
    std::function<void(const SMaximosResultados& grade)> OnMostrarMaximos;
    SMaximosResultados UltimosMaximos;

    // ---------------------------------------------------------------- Design page commands
    // (analysis/C_Gfx3DComandoDimensionamento.cpp; the analysis link binds it into
    // ComandosPagina[PaginaDimensionamento]) Groups, combined members, composite beams ("DIM_VM" through the
    // composite-beam program's library), node bracing, member design ("DB", "GrupoDim",
    // "AUTO_DIM"), design copies ("CP", "COPY_PLANO"), erasing design data and the material list, compared
    // whole without regard to case. 0 for any other text, on the refusals the commands
    // name, and (ending the running command) while the busy cursor shows.
    int ComandoDimensionamento(const std::string& texto);
    // The design run over the selected bars in the mode (CModelo::Dimensionar), naming in the
    // message window each designed bar still on the new-bar profile, analysed with another
    // section than its profile's, or at the library's ratio cap; the run's answer. Every
    // route that designs (the design page's update, its commands, the spreadsheet) runs it.
    int DimensionarENomear(int modo);
    // Shows the material list of the selected bars under the name the user gave; unbound,
    // the material list command says it is not available.
    std::function<void(const std::string& nome)> OnListaMaterial;

    // ---------------------------------------------------------------- Nodes, supports and axes
    // Every node that is on screen and on a drawn bar (or selected): number, marker, bracing
    // marks on the design page, springs and the support symbol of its restraint pattern.
    // Runs after the bars, whose drawing leaves Visivel, Aux and RegiaoTela on the nodes.
    void DesenharNos();
    // The global axis tripod in the lower left corner, of a fixed size on screen; not while
    // printing, not with texts off.
    void DesenharEixosGlobais();
    // Every visible alignment axis on a visible layer, with its name in a circle at the
    // first end (and at the second with the model's secondary circles on).
    void DesenharEixosAlinhamento();
    // Sizes of the node symbols in pixels of CanvasBuffer: ceil(1 mm) and ceil(1.6 mm).
    int PixelsMilimetro(double milimetros) const;

    // ---------------------------------------------------------------- Section symbols
    // Builds one bar's section symbol (TDesenhoPerfil, C_DesenhoPerfil.h); the initialiser
    // binds it into the model update (DefinirGeradorContorno). Rebuilds it only when what it
    // is made of changed since the last build (CLinha::EntradasContorno).
    static void GerarContornoBarra(CLinha& barra);

    // ---------------------------------------------------------------- Command state and prompts
    // The command in progress lives in Comando; a transparent view command (zoom window, pan,
    // orbit) parks it in ComandoSuspenso until "CANCELAR" or the end of the view command
    // brings it back. The prompts block: each waits in turns of the input pump (one input per
    // turn, plat::Entradas()) until its answer is ready (Passo 10), or until a newer prompt,
    // the end of a command or a change of state interrupts it. They answer 0 when answered
    // and 1 when interrupted; a command that gets 1 returns at once and changes nothing.
    // Sets Estado, Passo, MascaraEntrada and TipoResposta and the pickable flags; all four 0
    // also switch the rubber band off.
    void DefinirEstado(std::int32_t estado, std::int32_t passo, std::uint32_t mascara, std::int32_t tipo);
    int PedirInteiro(std::string_view pergunta, std::int32_t& resposta);
    int PedirReal(std::string_view pergunta, float& resposta);
    // The answer has at most MaximoTextoResposta characters.
    int PedirTexto(std::string_view pergunta, std::string& resposta);
    // A point in model coordinates. The rubber line starts at the command's previous point
    // (RespostaX/Y/Z) unless SemLinhaElastica. "ENTER" interrupts it with RespostaInteira 1.
    int PedirPonto(std::string_view pergunta, float resposta[3]);
    // Entity kinds as EntradaComando bits; bar types as bits 1 << type (0: types 0 to 9)
    // plus the filter bits 20 to 23. The selection stays in the entities' Selecionado flags.
    int SelecionarEntidades(std::string_view pergunta, std::uint32_t tipos, std::uint32_t tiposBarra);
    // One keyword of a list separated by blanks, the default marked by a leading "*"
    // ("*X Y Z"); RespostaInteira receives its index and `escolha`, when given, the keyword.
    int PedirOpcao(std::string_view pergunta, std::string_view lista, std::string* escolha);
    // The question of the keyword prompt that waits, which the message window shows and the
    // prompt label does not; "" when no keyword prompt waits.
    std::string PerguntaOpcaoPendente() const;
    // Index of the keyword the answer names ("ENTER" names the default), -1 when none.
    static int CompararOpcao(std::string_view resposta, std::string_view lista, std::string* escolha);
    // The prompt label ("CMD_CONSOLE"): the text ending in exactly one ":".
    void DefinirPrompt(std::string_view texto);
    // A named request to the main window; its result is dropped.
    void EnviarMensagemGfx(const std::string& nome, const void* argumento);
    // One turn of the input pump.
    void ProcessarMensagem();
    // One turn, then the first text of FilaComandos when the interpreter is idle.
    void ProcessarFilaComandos();
    // Park the running command under a transparent view command, and bring it back.
    void SuspenderComando();
    void ReativarComando();
    // Deselects everything, returns to idle and clears the answers and the parked command.
    void FinalizarComando();
    // The end of a command that changed the model: ModeloAlterado(atualizar) and then
    // FinalizarComando, with the screen refreshed once, after both (each would redraw the
    // whole model, the first picture only to be replaced by the second).
    void FinalizarComandoAlterado(std::uint8_t atualizar = 1);
    // For its lifetime, AtualizarTela only notes that it was asked for; the last one out
    // refreshes the screen once, if it was.
    class CTelaAdiada {
    public:
        explicit CTelaAdiada(CGfx3D& vista);
        ~CTelaAdiada();
        CTelaAdiada(const CTelaAdiada&) = delete;
        CTelaAdiada& operator=(const CTelaAdiada&) = delete;

    private:
        CGfx3D& v_;
    };
    void DefinirCursor(std::int32_t indice);
    std::int32_t ObterCursor() const { return IndiceCursor; }
    // The modified flag; setting it asks the main window to enable its save button.
    void DefinirAlterado(bool alterado);
    bool Alterado() const { return Modificado != 0; }
    static std::uint32_t MascaraTipo(int tipo);
    static std::uint32_t MascaraExcetoTipo(int tipo);
    // Estado, Passo, MascaraEntrada and TipoResposta all 0.
    bool Ocioso() const;
    // The interpreter's one entry (source: plat::OrigemComando). 1 when the text was taken,
    // including texts ignored and commands that ended in an error message; 0 when nothing
    // understood it. A text no command takes answers the pending prompt.
    int ExecutarComando(const std::string& texto, int origem);
    // Commands tried after the general ones and the "LIG_" texts, before the page handler:
    // non-zero when taken.
    std::function<int(const std::string& texto, int origem)> ComandosAdicionais;
    // Sees every text at the entry, before anything handles it; it changes nothing (macro
    // recording and the checks of what buttons and keys send).
    std::function<void(const std::string& texto, int origem)> AoReceberComando;

    // ---------------------------------------------------------------- Answer parsing
    static constexpr std::size_t MaximoTextoResposta = 255;
    static constexpr int MaximoVerticesSelecao = 99;
    // Validates, parses and stores an answer for the pending prompt, or drives the two-click
    // states. 1 when the text was taken (stored, a gesture step done, ignored, or refused with
    // a message); 0 when it is no answer for the current state.
    int ProcessarResposta(const std::string& texto, int origem);
    // Two-click inputs: window selection at idle, zoom window, print area (states 0, 15, 25);
    // pan (state 3); UCS (state 9). x, y are pixels of the viewport.
    void EntradaRetangulo(std::int32_t a, float x, float y, const std::string& texto);
    void EntradaPan(std::int32_t a, float x, float y, const std::string& texto);
    void EntradaUCS(std::int32_t a, float x, float y, float z, const std::string& texto);
    // Selection of every node, bar, alignment axis and load.
    void SelecionarTudo(bool valor);
    // Drops the bars that join the same two nodes as an earlier bar; the count left.
    int RemoverBarrasSobrepostas();
    // Prints the area picked in state 25, given its second corner (the first is in
    // RespostaX, RespostaY); bound to ImprimirArea.
    std::function<void(float x2, float y2)> OnImprimirArea;

    // ---------------------------------------------------------------- Printing the drawing
    // (C_Gfx3DImpressao.cpp) The print command picks a screen rectangle; the print set-up
    // form (shell) lays out the page and calls DesenharImpressao back to draw the scene of
    // that rectangle on its preview or on the printer. Print units are model units as the
    // screen shows them: a pixel (px, py) is ((px - OrigemX) / s, (OrigemY - py) / s), s the
    // matrix scale (pixels per model unit), y upwards.
    struct SRetanguloImpressao {
        double Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    struct SAreaImpressao {
        double XMin = 0, XMax = 0, YMax = 0, YMin = 0; // XMin <= XMax, YMin <= YMax
        double Largura = 0, Altura = 0;                // print units
        int LarguraPixels = 0, AlturaPixels = 0;       // on the screen
    };
    // The rectangle between two pixels of the viewport, in whichever order they were picked.
    SAreaImpressao AreaImpressao(float x1, float y1, float x2, float y2) const;
    // Corners closer than this both ways are a click, not a window (zoom window, print area).
    static constexpr int PixelsDeUmClique = 10;
    // True, after saying so in the message window, when two corners enclose no print area:
    // a click's distance apart both ways, or no width or no height.
    bool RecusarAreaImpressao(float x1, float y1, float x2, float y2);
    // What the form laid out on the target, in the target's device pixels.
    struct SPaginaImpressao {
        SAreaImpressao Area;
        SRetanguloImpressao AreaDesenho; // where the scene goes
        SRetanguloImpressao CaixaEixos;  // where the axis icon goes
        // Paints white the target outside AreaDesenho (the printer page when `impressora`).
        std::function<void(plat::Canvas& alvo, bool impressora)> DesenharMargens;
    };
    using FuncaoRenderizar = std::function<void(plat::Canvas& alvo, const SPaginaImpressao& pagina,
                                                bool usarTudo, double escala, bool preview)>;
    // What the view hands to the print form.
    struct SPedidoImpressao {
        SAreaImpressao Area;
        std::int16_t UnidadeComprimento = 1;
        plat::Fonte Fonte;                        // the back buffer's font
        std::array<std::string, 4> Identificacao; // client, job, work, responsible (edited by the form)
        FuncaoRenderizar Renderizar;              // DesenharImpressao of this view
    };
    // The print form, run modally; true when it closed with OK. Bound by the main window;
    // unbound, nothing is printed.
    std::function<bool(SPedidoImpressao& pedido)> OnFormularioImpressao;
    // Opens the print form for the area from (RespostaX, RespostaY) to (x2, y2); after OK the
    // model's four job texts take the form's texts (cut to 99 characters).
    void ImprimirArea(float x2, float y2);
    // Draws the scene of the page's area with its centre on the centre of the drawing area, at
    // `escala` target pixels per print unit, then the margins, the white outside the area
    // (unless `usarTudo`), the page legend and the axis icon. The screen's projection is
    // restored afterwards and the screen refreshed.
    void DesenharImpressao(plat::Canvas& alvo, const SPaginaImpressao& pagina, bool usarTudo, double escala,
                           bool preview);
    // The X, Y, Z icon of the page in the box, at the current projection.
    void DesenharEixosImpressao(plat::Canvas& alvo, const SRetanguloImpressao& caixa);
    // The legend of the printed page for the current page ("" none).
    std::string LegendaImpressao() const;

    // ---------------------------------------------------------------- Geometry page
    // (C_Gfx3DGeometria.cpp) The handler of page 1 "Geometria", bound into ComandosPagina[1]:
    // the whole text, without regard to case, against the page's commands in their fixed
    // order. 1 when it is one of them (whatever became of it), 0 for any other text and, with
    // the running command ended, whenever the busy cursor shows.
    int ComandoGeometria(const std::string& texto);
    // "LINE": chains of bars between picked or typed points, on the current layer. ENTER at
    // the final point starts a new chain; any other interruption ends the command.
    int ComandoLinha();
    // The final point of a segment with the rubber line from `inicio`: 0 answered, 1
    // interrupted, 2 ENTER (the rubber line is cleared and the screen refreshed).
    int PedirPontoFinal(std::string_view pergunta, const float inicio[3], float fim[3]);
    // "xza": a stiff truss bar (type 3, E 2e7 kgf/cm², A 100 cm²) between every pair of
    // selected nodes that no bar joins yet.
    int ComandoUnirNos();
    // "ERASE" (floor bars cannot be picked) and "SUPERERASE" (every bar): the selected bars
    // with their loose nodes and their loads, and the selected alignment axes.
    int ComandoApagar(const std::string& texto, bool todasAsBarras);
    // "DIV": the selected bars into N equal parts, with their loads; refused when the parts
    // would fall within the node tolerance.
    int ComandoDividir();
    // "UNIR": the selected collinear bars into one (split where other bars meet the chain).
    int ComandoUnir();
    // "_F8": orthogonal mode on or off; switched on, the view turns to the orthogonal plane.
    int ComandoOrtogonal();
    // (C_Gfx3DPropriedades.cpp) Properties of the selected bars or nodes through the tool
    // form (Frm_Ferramentas, or a form of their own when the shell made none). With several
    // entities selected a field shows a value only when all share it, and OK writes only the
    // fields the user changed, so every entity keeps its own value in the others. Cancel
    // changes nothing. Each returns 1, "DESCON" 0 without a bar.
    // "PRO": type, E, A, Ix, Iy, Iz, G, Poisson's ratio, temperature.
    int ComandoPropriedadesBarras();
    // "NOS": node coordinates.
    int ComandoCoordenadasNos();
    // "VINC": restraints, springs and prescribed displacements.
    int ComandoVinculos();
    // "NSR": semi-rigid end stiffnesses.
    int ComandoSemiRigidos();
    // "DESCON": end releases, offered by the bar types.
    int ComandoDescontinuidade();
    // "CP": one bar's properties and design data into the bars picked next.
    int ComandoCopiarPropriedades();
    // "COPY_PLANO": the bars of a reference plane give their properties to the matching bars
    // of parallel planes; 0 when interrupted or nothing matched.
    int ComandoCopiarPlano();
    // "RENUM" and "RENUMN": the selected bars or nodes renumbered by the dialog's keys.
    int ComandoRenumerar(bool nos);
    // Two coplanar bars picked give every visible bar of their plane (within 30 mm), in list
    // order, into `barras`. 0 when interrupted or not coplanar; 1 with the bars, or 1 with an
    // empty list when the user ended the prompt without a bar.
    int SelecionarPlano(std::string_view pergunta, std::vector<CLinha*>& barras);
    // The two plane copies ("COPY_PLANO" here and on the design page): a reference plane (its
    // bars marked 3; with `avisarVigasMistas` a box says composite-beam data are not copied),
    // then target planes (marked 2) until the user ends with no bar; the target bars matched
    // to the reference bars (each matched bar's Aux holds its reference bar's position). 0 when
    // interrupted or nothing matched ("Não foi possível ligar os planos."), every bar then
    // deselected; 1 with the planes matched.
    int AssociarPlanos(bool avisarVigasMistas);
    // (C_Gfx3DTransformar.cpp) Moving, copying and transforming the selection; each returns 1.
    // "MOVE" and "STRETCH": the selected bars, or the selected nodes with the bars on them,
    // by the vector from a base point to a final point.
    int ComandoMover(bool nos);
    // "DUP": one copy of the selected bars for every final point answered, until interrupted.
    int ComandoCopiar();
    // "ROTATE" (degrees typed, about a global axis or a two-point axis, copy or move) and
    // "ROTATE3D", which asks the same and changes nothing.
    int ComandoRotacionar(bool tresD);
    // "SCALE": about a base point by a factor.
    int ComandoEscalar();
    // "MIRROR" about a line of the xy plane; "MIRROR3D" about a plane.
    int ComandoEspelhar(bool tresD);
    // "ARRAY": rectangular (rows by columns) or polar (items over a fill angle in degrees).
    int ComandoArray();
    // "INVERT": every selected bar runs the other way, its start and end releases exchanged.
    int ComandoInverter();
    // Whether the nodes that `move` names, taken to their stored images under the transform
    // (the images the operation itself stores), still fit the model's single-precision
    // coordinates: every coordinate finite and every bar on them (or, with `copias`, every
    // copy of a selected bar) longer than the node tolerance, and for a `rigido` motion no two
    // of those nodes more than the tolerance apart landing within it. When not, writes why and
    // answers false; nothing is changed either way.
    bool ResultadoCabe(const std::function<bool(const CPonto&)>& move, const STransformacao& transformacao,
                       bool copias, bool rigido);
    // Whether a transform's result fits (`Cabe`); otherwise writes why and answers false.
    bool ImagemCabe(ImagemSelecao imagem);
    // (C_Gfx3DEdicao.cpp) How bars meet. Intersections use 1 cm ("TRIM" 0.5 cm); a node
    // within 5 cm of the meeting point is reused.
    // "FILLET": the near ends of two bars go to the point where their lines meet.
    int ComandoFillet();
    // "BREAK": two crossing bars become four at a node on the crossing; 0 (with a message)
    // when they do not cross or cross within 5 cm of an end.
    int ComandoBreak();
    // "TRIM_": the end nearest the meeting point goes to it and the other bar is split there.
    int ComandoTJunta();
    // "TRIM": the near node of one bar moves to where its line meets a reference bar, which
    // is split there when the point lies inside it.
    int ComandoEstender();
    // "ADDPONTO": a node on a bar at a distance from one of its end nodes.
    int ComandoAdicionarNo();
    // "OFFSET": a new bar parallel to a picked one, at a distance along a global or local
    // axis, on the side of a picked point.
    int ComandoOffset();
    // Splits the bar at the position with a node at the distance from its start (end 0) or
    // its end (end 1), measured along the bar; the new part takes the bar's properties (see
    // CModelo::PartirBarra). False when that end has no node or the node falls on an end.
    bool InserirNoNaBarra(int posicao, int extremidade, double distancia);
    // Asks until exactly two bars are selected; false when interrupted. The two in list order.
    bool SelecionarDuasBarras(CLinha*& barra1, CLinha*& barra2);
    // Asks until exactly one node (node kinds) or bar is selected, writing `recusa` and
    // deselecting before each new ask; false when interrupted.
    bool SelecionarUma(std::string_view pergunta, std::uint32_t tipos, std::uint32_t tiposBarra,
                       std::string_view recusa);
    // (C_Gfx3DEixos.cpp) Rigid diaphragms: a central node (MarcaAnalise 1) joined to the
    // diaphragm's nodes by type-10 bars.
    // "NovoDR": a centre node at the middle of the selected nodes' box, joined to each.
    int ComandoNovoDiafragma();
    // "DR_AddLinha": one more type-10 bar between two points, one of them a centre node;
    // 0 for two points on one node and for a bar that touches no centre.
    int ComandoLinhaDiafragma();
    // "DR_PontoMedio": a centre node moves in plan to the middle of the nodes its bars join
    // at its own height.
    int ComandoCentralizarDiafragma();
    // "DRTREL": every type-10 bar becomes type 0.
    int ComandoDesfazerDiafragmas();
    // Alignment axes. "ADDEIXO": axes of one direction at picked base points, the first
    // named by the user, the others by the names that follow.
    int ComandoAdicionarEixo();
    // "RENOMEAREIXO": one picked axis takes a new name no other axis has.
    int ComandoRenomearEixo();
    // "ALTURADOSEIXOS": every axis at the typed z.
    int ComandoAlturaEixos();
    // "RENOMEARTODOSEIXOS": the selected axes of one direction named in order from a first name.
    int ComandoRenomearEixos();
    // "__CENTER": every node and alignment axis moves so that the centre of the nodes'
    // bounding box becomes the origin; nothing without nodes. The caller takes the snapshot.
    void CentralizarModelo();

    // ---------------------------------------------------------------- Loads page
    // (C_Gfx3DAcoes.cpp) The handler of page 2 "Ações", bound into ComandosPagina[2]:
    // "Concentrar", "CCN", "CdtoCc", "COPY_PLANO", "CC", "ERASE", "CPEA", "DEL_ESTADO=" (its 11
    // characters, then a state position from 0), "CP", "CD", compared without regard to case.
    // 1 when the command ran (also when a prompt was interrupted); 0 for any other text, for the
    // refusals (a locked current state, CD without bars, a cancelled plane or second CP prompt)
    // and, with the running command ended, whenever the busy cursor shows.
    int ComandoAcoes(const std::string& texto);

    // ---------------------------------------------------------------- Connection page
    // (connections/C_Gfx3DLigacoes.cpp) The handler of page 5 "Ligações", which the dispatcher
    // also gives every "LIG_" text: "implig", "LIG_NL", "LIG_COPIAR", "LIG_COPIAR_PROP",
    // "ERASE", "LIG_DIM", compared whole without regard to case. 0 for any other text, for
    // every text while the model has no connection-design library, and (ending the running
    // command) while the busy cursor shows.
    int ComandoLigacoes(const std::string& texto);
    int ComandoNovaLigacao();
    int ComandoCopiarLigacao();
    int ComandoApagarLigacoes();
    int ComandoDimensionarLigacoes();
    int ComandoListarLigacoes();
    // The connection code, bound for the process by the program at start-up (ligacoes::Ligar):
    // every view made afterwards runs it as the last step of its initialisation (it binds the
    // page handler and loads the design library for the model). Null unbinds.
    using FuncaoIniciarLigacoes = void (*)(CGfx3D& vista);
    static void InstalarLigacoes(FuncaoIniciarLigacoes iniciar);

    // ---------------------------------------------------------------- Drawing connections and design highlights
    // (C_Gfx3DLigacoesDesenho.cpp) Every connection whose main bar is drawn: hollow legs
    // from the central node along its bars, its number and ratio; the selected ones again in
    // red on top.
    void DesenharLigacoes();
    // (C_Gfx3DDestaques.cpp) On the page "Dimensionamento", under the bars: the combined member
    // (red), the design group (red; a rigid diaphragm found in it leaves the group) and the
    // composite beam (lime) that the main window's design panel has selected.
    void DestacarCombinada();
    void DestacarGrupo();
    void DestacarVigaMista();
    // The model coordinates under the pixel (x, y) of the drawing box and the node there
    // (which becomes NoCursor), or on the results page with the deformed shape that node's
    // displacements.
    std::string InfoNoCursor(int x, int y);

    // ---------------------------------------------------------------- Undo and redo
    // Whole-model snapshots in files of the undo folder (PastaDesfazer), named "_" + the
    // milliseconds of the day (+ "_" + a counter when that name is taken) + ".dez" (undo) or
    // ".rez" (redo); the lists hold their paths, newest first.
    // A new change keeps at most 24 undo snapshots, redo at most 25; undo keeps at most 25
    // redo snapshots.
    // Once at start: the folder (created when missing; undo is switched off for the run,
    // with a message, when it cannot be), empty lists, no files of an earlier run.
    void IniciarDesfazer();
    // Before a model change: drops the redo history, takes an undo snapshot and marks the
    // model modified. The snapshot's bytes are taken at once, its file is written on the
    // writer's thread, so the command does not wait for the disk.
    void SalvarDesfazer();
    // "UNDO" and "REDO": the current model goes into a snapshot of the other list and the
    // newest snapshot of this one is read back. A counterpart snapshot that cannot be written
    // cancels the operation (with a message) and the model stays as it is. True when a
    // snapshot was read back.
    bool Desfazer();
    bool Refazer();
    // Every snapshot deleted; the model counts as not modified.
    void LimparDesfazer();
    // Sends "UNDO_HABILITAR" with the flags byte (1 undo, 2 redo, 8 undo switched on);
    // the main window's answer.
    int AtualizarBotoesDesfazer();
    // Deletes every file named in the list and empties it.
    void ApagarLista(plat::ListaTextos& lista);
    // The current model as a snapshot file, written through a safe replacement; false when
    // it could not be written (no file is left then).
    bool GravarInstantaneo(const std::string& caminho);
    // Replaces the model's content by the snapshot's, converting its values from the units
    // it was written in to the current units. A file that cannot be opened changes nothing
    // (false); a damaged one is refused with a message and changes nothing (false).
    // Read back by redo, layers past the snapshot's that nothing uses are dropped.
    bool LerInstantaneo(const std::string& caminho);
    // Unit codes each snapshot was written in, by path.
    struct SUnidadesInstantaneo {
        std::int16_t Comprimento = 1;
        std::int16_t Forca = 256;
    };
    std::map<std::string, SUnidadesInstantaneo> UnidadesInstantaneos;
    // What a plug-in's undo step puts back beyond the snapshot (the options, headings and
    // streams of the project a plug-in may change), by path; the snapshot of the way back to
    // where it was keeps the same.
    std::map<std::string, std::string> ExtrasInstantaneos;
    // A snapshot's file is gone: what is kept beside it by its path goes too.
    void EsquecerInstantaneo(const std::string& nome);
    // The current model as snapshot bytes; with `secoes`, where each part of it begins.
    std::string DadosInstantaneo();
    std::string DadosInstantaneo(std::vector<std::size_t>* secoes);
    // The undo snapshots of commands are written here, off the command's path: undo, redo and
    // every deletion of a snapshot wait for (or drop) a write still pending.
    CGravacaoDesfazer GravacaoDesfazer;
    // Returns once every snapshot is on disk; a write that failed is reported then and its
    // step leaves the undo list.
    void AguardarDesfazer();
    // The bytes a snapshot of the model will take, with a margin.
    std::size_t TamanhoPrevistoInstantaneo() const;
    // With undo on, has the writer's thread make a snapshot buffer of the model's size ahead
    // of the first command (after a project is opened).
    void PrepararReservaDesfazer();
    // A change made from outside the commands (a plug-in's run, the preferences form, which
    // may change the unit codes the values are read in): the model and the undo list
    // before it, and afterwards, when what the project keeps differs, the model brought up to
    // date as after an edit (not analysed any more when what the analysis reads differs), one
    // undo step (replacing any taken meanwhile) and the modified mark. The view and the
    // selection are no change, nor a model update the run asked for: the analysis stands
    // whenever what it reads is as it was. True when it did.
    struct SAntesExterno {
        std::string Dados;
        std::vector<std::size_t> Secoes; // where each part of the snapshot begins
        std::string Extras;              // what the project keeps beyond the snapshot
        std::vector<std::size_t> SecoesExtras;
        SUnidadesInstantaneo Unidades;
        std::vector<std::string> Desfazer;
        bool Analisado = false, Analisado2Ordem = false;
    };
    SAntesExterno GuardarAntesExterno();
    bool ConcluirAlteracaoExterna(const SAntesExterno& antes);
    // A plug-in's run entry, for its lifetime (a "PLUGIN$" library's or the composite-beam
    // program's): the running flag set, and the nodes no bar uses kept, since the plug-in adds
    // its nodes first and joins them by the positions it got later. `antes` is the model before
    // the run, when the caller took it. Afterwards all is as it was; the caller then frees the
    // nodes still loose (RemoverNosSoltosDoPlugin).
    class CPluginEmExecucao {
    public:
        CPluginEmExecucao(CGfx3D& vista, const SAntesExterno* antes);
        ~CPluginEmExecucao();
        CPluginEmExecucao(const CPluginEmExecucao&) = delete;
        CPluginEmExecucao& operator=(const CPluginEmExecucao&) = delete;

    private:
        CGfx3D& v_;
        const SAntesExterno* antes_;
        bool manter_, manterCargas_;
        std::uint8_t ativo_;
    };
    // After a plug-in's run: the nodes left without a bar go, with what points at them, and the
    // concentrated loads are consolidated when a consolidation waited for the run's end; the
    // model is otherwise left as it is, so a run that added nothing else changed nothing.
    void RemoverNosSoltosDoPlugin();
    // While a plug-in runs: whether what the project keeps differs from the model before its
    // run (or as a save meanwhile wrote it), which the run's end turns into one undo step and
    // the modified mark.
    bool AlteradoPeloPlugin();
    // Whether the analysis's results are the model's: analysed, and, while a plug-in runs, with
    // nothing the analysis reads changed by the run so far (its end clears the flag then; a
    // page opened meanwhile must not take the old results for the model's).
    bool ModeloAnalisado();
    // The connection code's part of the snapshots; unbound, connections are not stored.
    SServicosLigacaoInstantaneo LigacoesInstantaneo;
    // The spreadsheet's sub-commands (text, argument), refreshed after undo and redo; the
    // sheet kind is the grid's "Tag" property.
    std::function<int(const std::string& texto, void* argumento)> OnComandoPlanilha;

    // ---------------------------------------------------------------- Model spreadsheet
    // (C_Gfx3DPlanilha.cpp) The sheets of GradePlanilha: "PLAN_PROP" (kind 1), "PLAN_CONET"
    // (3), "PLAN_COORD" (4), "PLAN_DIM" (5), "PLAN_CD" (6), "PLAN_DELTA" (7) fill it from the
    // model; "PLAN_OK?" checks it (1 valid); "PLAN_APLICAR" checks and writes back the cells
    // the user changed as one undo step; "PLAN_CANCELAR" refills the sheet on show;
    // "ATUAL_PROP_BARRA" refreshes the current row after its type was picked;
    // "ATUALIZAR_LARGURA" answers the sum of the column widths; "LSELECT"/"PSELECT" select the
    // bar/node of the current row and zoom to it, "_LSELECT"/"_PSELECT" the one at the list
    // position given as argument. Texts compared whole, case counting; any other gives 0.
    int ComandoPlanilha(const std::string& texto, std::intptr_t argumento = 0);
    // The kind of the sheet shown: the grid's "Tag" when a grid is bound, else the table's.
    int TipoPlanilha() const;
    // Undo and redo: the sheet on show is refilled, whatever its kind.
    void RecarregarPlanilhaExibida();
    // A sub-command through the main window's panel (OnComandoPlanilha) when bound.
    int ExecutarPlanilha(const std::string& texto);
    CGradePlanilha GradePlanilha;

    // ---------------------------------------------------------------- Command dispatcher
    // (C_Gfx3DComandos.cpp; the view commands the prompts rely on in C_Gfx3DInterpretador.cpp)
    // The view commands the prompts rely on: the zooms and presets, "Imprimir",
    // "PAN_MOUSE_ATIVAR", "PAN_MOUSE_DESATIVAR", "CANCELAR", "PAN", "ORBIT", "UCS", "ZBOX".
    // 1 when the text was one of them, else 0.
    int ComandoInterativo(const std::string& texto);
    // The main window's pages as Pagina numbers them.
    static constexpr int PaginaInicio = 0;
    static constexpr int PaginaGeometria = 1;
    static constexpr int PaginaAcoes = 2;
    static constexpr int PaginaAnalise = 3;
    static constexpr int PaginaDimensionamento = 4;
    static constexpr int PaginaLigacoes = 5;
    static constexpr int PaginaResultados = 6;
    // Command handlers of the pages (by Pagina), non-zero when they took the text: 1
    // "Geometria", 2 "Ações", 4 "Dimensionamento", 5 "Ligações" (which also takes the "LIG_"
    // texts on every page), 6 "Resultados". Pages 0 and 3 have none.
    std::array<std::function<int(const std::string& texto, int origem)>, PaginaResultados + 1> ComandosPagina;
    // The analysis link as the model will offer it: the module record of the analysis
    // library (null without one), the run, the consistency test. Unbound, "ANAL" reports the
    // module as missing and "CONSISTENCIA" only takes its snapshot and refreshes.
    struct SServicosAnalise {
        std::function<S_PlugInModule*()> ObterModuloAnalise;
        std::function<int(std::string_view nome)> Analisar;
        std::function<bool()> TestarConsistencia;
        std::function<void()> ResultadosPilares; // the columns' drift ratios ("b2")
    } ServicosAnalise;
    // Host part of a plug-in's module record (nothing for null): state, command, node and
    // bar services, operations, messages, the six prompts, tolerance, units and windows.
    void PreencherServicos(S_PlugInModule* registro);
    // A plug-in's or an import module's run, for its lifetime: the nodes and bars it adds one
    // call at a time go in one batch of the geometry lists (CLoteExterno), from a few
    // additions in a row until a service that may change the geometry otherwise: a prompt, a
    // command, an operation that moves, renumbers or deletes. Once an address of a node, a
    // bar or the model is handed out, no batch until the run ends.
    class CExecucaoExterna {
    public:
        explicit CExecucaoExterna(CGfx3D& vista);
        ~CExecucaoExterna();
        CExecucaoExterna(const CExecucaoExterna&) = delete;
        CExecucaoExterna& operator=(const CExecucaoExterna&) = delete;

    private:
        CGfx3D& v_;
    };
    // Before a run's host operation: ends the batch, or forbids it, as the operation needs.
    void PrepararOperacaoExterna(std::int32_t codigo);
    // Ends the batch of a run's additions, if one is open.
    void FecharLoteExterno();
    // Data query of the plug-ins: the address of the structure-generation record for
    // category 5 operation 0x50022, else 0.
    static std::intptr_t ConsultarDados(void* vista, std::int32_t codigo) noexcept;

    // ---------------------------------------------------------------- Maintenance commands
    // (C_Gfx3DManutencao.cpp) "???", "cursor#", "QORVIN", "b2", "SE", "BS", "DRtote", "DRFIM",
    // "Set1", "pasta", "executavel", "teste", "ident", "girar", "limparlig", "locbarra",
    // "locponto", "scaleby", "unlockhipoteses", "unlockvm", "arredondarxyz", "LimparModelo",
    // "unlockpav", "purge", "V3D", "VERSAO", "PAV_CLEAR", "gir", matched as the dispatcher's
    // rows match them. 1 when taken, 0 when nothing took it ("SE" and "BS" without bars), -1
    // when the text goes on through the rows ("cursor#").
    int ComandoManutencao(const std::string& texto);
    // "SE": the bars connected to one picked bar stay selected for the next command.
    int SelecionarEstruturaConectada();
    // "BS": the bars whose two end nodes no other bar uses stay selected.
    int SelecionarBarrasSoltas();
    // "locbarra" / "locponto": selects the bar or node of a typed index (from 1) and zooms to it.
    int LocalizarPorIndice(bool barras);
    // "arredondarxyz": every node coordinate up to the typed number of decimal places.
    int ArredondarCoordenadas();
    // "LimparModelo": bars not longer than 1 cm go, with the loads and connections on them.
    int LimparModelo();
    // "purge": layers that hold no bar and no axis go, except "0" and the last one.
    int ApagarLayersVazios();
    // The selected bars' flags survive FinalizarComando (through Aux); then a refresh.
    void ManterSelecaoBarras();
    // "V3D" (C_Gfx3DPrismel.cpp): writes the viewer exchange file and starts the viewer.
    int ComandoV3D();
    // The viewer exchange file at `caminho`; false (with a message) when it could not be
    // written completely. Needs the profiles library's explode entry.
    bool GravarPrismel(const std::string& caminho);
    // The bar counts as designed (member design's answer, else its record's own ratios).
    bool BarraDimensionada(const CLinha& barra) const;

    // ---------------------------------------------------------------- Deflection check
    // Every bar's deflection (CLinha::Flecha, mm) for one combination, and its ratio to the
    // allowed span / FlechaMaxima. Only bars within 3 degrees of horizontal are checked; truss
    // and inclined bars get -1. Combined members and composite beams are checked whole.
    // (C_Gfx3DFlecha.cpp in the analysis link: reads the deformed shape.)
    void VerificarFlechaCombinacao(int combinacao);
    void CalcularFlechas(int combinacao);
    // (C_Gfx3DFlechas.cpp) The deflections of the checked bars (Flecha 0 on entry), read from
    // the vertical displacements in FlechasMembros over the span of the points that carry each
    // bar (CApoiosFlecha), CLinha::VaoFlecha that span. Combined members and composite beams are
    // checked whole.
    void CalcularFlechasVaos(int combinacao);
    void CalcularFlechasCombinadas(int combinacao);
    void CalcularFlechasVigasMistas(int combinacao);
    // The bar is checked with its composite beam (and belongs to no combined member).
    bool BarraDeVigaMista(const CLinha& barra) const;
    // Deflection / allowed deflection; -1 without a check or without a span; 0 for no
    // deflection.
    float RazaoFlecha(const CLinha& barra) const;
    // The warning about bars without a check: 1 truss and inclined bars, 2 inclined bars only,
    // 3 truss bars only, 0 none (no box).
    int AvisarFlecha();
    // The vertical displacements of the points of every bar (model length unit, start to
    // end), by bar position. Scratch of CalcularFlechas.
    std::vector<std::vector<float>> FlechasMembros;
    // The bars' end forces in the combination of that shape (ψ1,2), 12 a bar (empty without
    // them): what each crossing carries. Scratch of CalcularFlechas.
    std::vector<float> EsforcosFlecha;

    // ---------------------------------------------------------------- View, layer and stored-view commands
    // (C_Gfx3DVistaComandos.cpp) The general commands that change what is seen or which layer
    // bars belong to: isometric presets, "REDRAW", "_F9", layer assignment, isolation and
    // freezing, hiding and showing, cutting by a plane, the planes of two bars, the layer
    // editor and the stored views. The dispatcher calls it for a row it matched; the text is
    // matched again here in the same forms. 1 when taken, -1 when the text goes on through the
    // rows, 0 when the command decides that nothing took it ("CARREGARVISTA_" with a number
    // outside the list).
    int ComandoVistaLayer(const std::string& texto);
    // "PAN_MOUSE_DESATIVAR": the end of a middle-button pan; a pan started at idle returns
    // the interpreter to idle.
    int FinalizarPanMouse();
    // The layer editor, run modally with the model's layers and this view (whose keyed
    // display options it reads and sets); true when the user confirmed. Unbound, "Janela_LAYER"
    // changes nothing.
    std::function<bool(CListaLayer& layers, CGfx3D& vista)> OnEditarLayers;

    // ---------------------------------------------------------------- Structure merge and view services
    // C_Gfx3DMesclar.cpp. The merge reads another project into a second view, built with the
    // form-only constructor, and copies it into this one beside the present structure.
    // Adds to the target every layer of the source whose name (without regard to case) it
    // lacks, with the source layer's colour.
    static void ImportarLayers(CGfx3D& origem, CGfx3D& destino);
    // Whether the target can take every load state of the source (at most 250 in all).
    static bool CabemEstados(const CGfx3D& origem, const CGfx3D& destino);
    // Copies nodes, bars, load states and loads of the source into the target. The source's
    // values are in the current units (reading its file set them); coordinates, material,
    // section and load values are converted into the target's units, given by their codes.
    // Nodes within the node tolerance of a target node join it; states whose name the
    // target has come in as "name(n)". false, and nothing changes, when the states would not
    // fit.
    static bool ImportarEstrutura(CGfx3D& origem, CGfx3D& destino, std::int16_t comprimento,
                                  std::int16_t forca);
    // The whole merge of a file of any type the program opens (project, drawing, S2K, macro,
    // import plug-in) into this view's model, as the main window's sub-structure import runs
    // it: a waiting prompt is ended first, an undo snapshot precedes the change, the model is
    // refreshed after it, and the title, the zoom and the messages follow. false when nothing
    // was merged (the file could not be read or held no node, its states would not fit, or a
    // merge is already running, or a plug-in runs).
    bool MesclarArquivo(std::string_view arquivo);
    // Refresh after a change of the model: composite beams, the model update (with
    // `atualizar` the analysis results go out of date), the drawing and the sheet of the
    // grid's kind (whether shown or not).
    void ModeloAlterado(std::uint8_t atualizar);
    // Refills the open sheet through OnComandoPlanilha: properties, connectivity and coordinates
    // always, design results (kind 5) and distributed loads (kind 6) when asked.
    void RecarregarPlanilha(bool resultados, bool cargas);
    // Runs the structure-generation plug-in for a new project ("PLUGIN$ORBISTEL.DLL$-2"),
    // then consolidates the node loads; the interpreter's answer.
    int AbrirGeradorEstrutura();
    // The application title becomes "Quelmar 3D :: " and the path with the extension
    // ".bw3"; then "CAPTION" to the main window.
    void AtualizarTitulo(std::string_view caminho);
    // The main window's "TimerAutoSave" runs when AutoSave is on, every AutoSaveTempo
    // minutes (the default outside the range the preferences allow); nothing without that
    // component.
    void ConfigurarAutoSave();
    static constexpr int AutoSaveMinimo = 1, AutoSaveMaximo = 30, AutoSavePadrao = 5; // minutes
    // "Versão: a.b.c.d-Mmm dd yyyy" (the build date) to the message window; nothing when the
    // program has no version information.
    void VersaoPrograma();
    std::uint8_t Mesclando = 0; // a merge is reading or copying its file
    std::optional<std::string> WorkSpacePropria; // set: the view's private work folder ("" none)

    // ---------------------------------------------------------------- Fields
    FuncaoExecutarComando OnExecutarComando;
    sComando Comando{};         // the command in progress
    std::string NomeComando;    // name of the running command (beside its record)
    sComando ComandoSuspenso{}; // parked under a transparent view command
    std::string NomeComandoSuspenso;
    char TextoResposta[256] = {}; // answer of the text and keyword prompts
    std::uint8_t VigaMistaInstalada = 0;
    std::int32_t OrigemX = 0, OrigemY = 0; // pixel of the model origin
    float Escala = -256.0f;                // zoom value, negative; magnitude at least 0.01
    std::int32_t JanelaTopo = 0, JanelaBase = 0, JanelaEsquerda = 0, JanelaDireita = 0;
    std::uint8_t DesenhoAtivo = 0; // while 0 nothing is projected, drawn or copied
    std::uint8_t Pronto = 0;       // back buffer and view matrix exist
    std::int32_t ProfundidadeRecorte = 11;
    float MaxPerc = 1.0f;
    std::unique_ptr<plat::CanvasImagem> Buffer; // the back buffer, with its canvas
    plat::Canvas* CanvasBuffer = nullptr;       // what scenes draw on (the printer's while printing)
    plat::Canvas* CanvasTela = nullptr;         // the drawing box on screen (main window's)
    TFrm_Main* Formulario = nullptr;
    std::unique_ptr<CExibir> Exibir;
    // Colours 0x00BBGGRR, named by their settings keys; the settings file gives them their
    // values right after construction.
    std::int32_t clFundo = 0, clBarra = 0, clEixoX = 0, clEixoY = 0, clEixoZ = 0, clSelect = 0,
                 clPontoTxt = 0, clPonto = 0, clBarraTxt = 0, clConcentrada = 0, clDistribuida = 0,
                 clLig = 0;
    std::int32_t clDim0 = 0, clDim20 = 0, clDim40 = 0, clDim60 = 0, clDim80 = 0, clDim100 = 0,
                 clDim101 = 0; // usage colours
    std::int32_t clDeform = 0, clDiagP = 0, clDiagN = 0;
    CFlags Flags;
    CPonto* NoCursor = nullptr; // snap node under the mouse
    CMath MatrizVista;          // view transform
    std::uint8_t Pagina = 0;    // 0 "HOME" .. 6 "Resultados"
    std::unique_ptr<CModelo> Modelo;
    std::string UltimoComando;
    plat::ListaTextos FilaComandos;
    std::int32_t ModoSelecao = 0; // 0 rectangle, 1 polygon, 2 fence
    plat::Ponto VerticesSelecao[100] = {};
    std::int32_t NumVertices = 0;
    std::uint8_t Orto = 0;
    std::uint8_t SemLinhaElastica = 1;
    std::int32_t PlanoOrto = 1; // 1 XY, 2 XZ, 3 YZ
    S_PlugInModule* ModuloPlugin = nullptr;
    plat::Biblioteca BibliotecaPlugin; // loaded by "PLUGIN$"; not loaded when none
    EscritorMensagem OnEscreverMensagem;
    FuncaoMensagemGfx OnMensagemGfx;
    IJanelaPrincipal* JanelaPrincipal = nullptr; // null: nothing is asked of a window
    QTableWidget* Grid = nullptr; // the main window's spreadsheet grid
    std::uint8_t DesfazerAtivo = 0;
    // The model came from a drawing or an exchange file: its name ("<file>.bw3") is only a
    // proposal, and a project of that name may well exist. It is saved only through the save
    // dialog, with its overwrite question; the autosave leaves it alone.
    std::uint8_t NomeProvisorio = 0;
    std::string PastaDesfazer;
    plat::ListaTextos ListaDesfazer;
    plat::ListaTextos ListaRefazer;
    std::string MensagemSuspensa;
    std::string UltimaMensagem;
    struct SElasticoSuspenso {
        std::uint8_t Modo = 0;
        std::int32_t AncoraX = 0, AncoraY = 0, AtualX = 0, AtualY = 0;
        std::uint8_t Desenhado = 0;
    } ElasticoSuspenso;
    plat::Ponto UltimoMouse;
    std::int32_t CursorSuspenso = 0;
    std::uint8_t Modificado = 0;
    QWidget* Janela = nullptr; // the main window's drawing box
    std::int32_t IndiceCursor = 0;
    float FatorAnimacao = 1.0f;
    float PassoAnimacao = 0.0f;
    std::uint8_t Imprimindo = 0;

private:
    // The box the primitives of the load being drawn grow, while one is drawn.
    plat::Retangulo* caixaCarga_ = nullptr;
    std::shared_ptr<CCamadaCargas> camadaCargas_;
    void IncluirNaCaixaCarga(const plat::Retangulo& r);
    void DesenharSetaCarga(const PixelsSeta& s);
    void DesenharSetaCarga(float x1, float y1, float x2, float y2);
    void RecortarLinhaCarga(float x1, float y1, float x2, float y2);
    // Set while redo reads its snapshot back.
    bool soltarLayersAlem_ = false;
    // The question of the latest keyword prompt (PerguntaOpcaoPendente).
    std::string perguntaOpcao_;
    // The model before the plug-in that runs, when its run took it.
    const SAntesExterno* antesDoPlugin_ = nullptr;
    // The model as a save while that plug-in ran wrote it: the modified mark compares with it.
    std::optional<SAntesExterno> salvoNoPlugin_;
    // Set by a refusal while a plug-in's request runs its command (CPedidoExterno).
    bool* recusaDoPedido_ = nullptr;
    // While above 0, AtualizarTela only notes that it was asked; the last guard out refreshes.
    int telaAdiada_ = 0;
    bool telaPedida_ = false;
    void Inicializar();
    void DesenharDiagramasEstilo(bool planoTela);
    // The sheets and steps of ComandoPlanilha.
    void LegendaPlanilha(const std::string& caption);
    int PlanilhaPropriedades();
    int AtualizarLinhaPropriedades();
    int PlanilhaConectividade();
    int PlanilhaCoordenadas();
    int PlanilhaDimensionamento();
    int PlanilhaPilar();
    int PlanilhaCargas();
    bool VerificarPlanilha();
    void AplicarPlanilha();
};

// The files the import reads, by extension (with its '.', without regard to case). An import
// plug-in "imp_" + extension beside the program is asked first, whatever the extension.
enum class FormatoImportacao { Outro, Dxf, Projeto, Plugin, S2k };
FormatoImportacao FormatoDaExtensao(std::string_view extensao);
// The open dialogs' filter of the imports: every format together, then those with an entry of
// their own, then every file.
std::string FiltroImportacao();

// Drawing primitives and bars: free helpers of the drawing and of the prompts.
// A screen coordinate as the canvas takes it: truncated toward zero, far-off values held at a
// billion pixels, where the canvas clips them at once; not a number gives 0.
int PixelTela(double v);
// left <= x <= right and top <= y <= bottom.
bool PontoNoRetangulo(float x, float y, float esquerda, float topo, float direita, float base);
// Every character of the text occurs in `permitidos` (an empty text passes).
bool ValidarCaracteres(std::string_view texto, std::string_view permitidos);
// The text as a decimal integer when it is not empty and made only of "1234567890+-",
// else the default (a lone sign reads as 0).
int TextoParaInteiro(std::string_view texto, int padrao);
// The text as a number when, blanks around it aside, it is not empty, made only of
// "1234567890.eE+-", is one whole number and fits a float; else the default (so a comma as
// decimal separator, "2..5" or a lone sign give the default).
float TextoParaReal(std::string_view texto, float padrao);
// The plug-in module record a loaded library offers through its export, the call guarded;
// null when it offers none (such a library counts as one that cannot be loaded).
S_PlugInModule* ModuloDaBiblioteca(const plat::Biblioteca& biblioteca);

static_assert(sizeof(CGfx3D::CFlags) == 4);
