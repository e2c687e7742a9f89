// The main window's set-up and teardown, layout, idle handler and the requests of the view.
#include "U_Main3D.h"
#include "U_PainelPlanilha.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <utility>

#include "Aplicacao.h"
#include "C_Analise.h"
#include "C_Gfx3DLigacoes.h"
#include "F_Carregamentos.h"
#include "F_DMaximo.h"
#include "F_Impressao.h"
#include "F_LayerConfig.h"
#include "IconesBarra.h"
#include "F_SMaximas.h"
#include "Arquivos.h"
#include "ContextoGlobal.h"
#include "Cursores.h"
#include "FormatarValor.h"
#include "Ini.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "WinMain.h"
#include "FormularioQt.h"

// Builds the main window in code, creates the 3D view over the finished widgets and binds the two
// by callbacks. The constructor makes components and menus first, because the view takes its
// viewport size, grid and display options from them. Mouse presses, wheel steps and the handlers
// given to Botao or to the menus become entries of one input FIFO, which ProcessarEntrada takes in
// order. A filter on the whole application handles the grips and routes keys to the command line,
// while a 50 ms timer acts on requests left in Tag. The destructor cuts these links before the
// view goes.
TFrm_Main* Frm_Main = nullptr;

namespace {

// Lower limit in pixels when the grip is dragged. It is also the floor of the upper limit, so
// std::clamp in eventFilter does not get a minimum above its maximum.
constexpr int AlturaMinimaMensagens = 70;

// The position in this list is the page number, in the same order as PaineisFerramentas (0 "HOME"
// to 6 "Resultados"). Moving a name here without moving its panel would open the wrong tools.
constexpr const char* NomesPaginas[] = {"HOME",     "Geometria", "Ações", "Análise", "Dimensionamento",
                                        "Ligações", "Resultados"};

// The program's cursors by screen number; the view picks them by number.
void RegistrarCursores() {
    // Entry i is registered as number i + 1: the hand is 1, the crosses are 2 to 7, the two move
    // cursors 8 and 9, the horizontal and vertical size cursors 10 and 11. Inserting a shape in
    // the middle renumbers those after it, and the loop count below must follow the length.
    const Qt::CursorShape formas[] = {Qt::PointingHandCursor, Qt::CrossCursor,   Qt::CrossCursor,
                                      Qt::CrossCursor,        Qt::CrossCursor,   Qt::CrossCursor,
                                      Qt::CrossCursor,        Qt::SizeAllCursor, Qt::SizeAllCursor,
                                      Qt::SizeHorCursor,      Qt::SizeVerCursor};
    for (int i = 0; i < 11; ++i)
        plat::RegistrarCursor(i + 1, QCursor(formas[i]));
}

// A press or release on the drawing box as an input of the interpreter's FIFO.
plat::Entrada EntradaMouse(plat::TipoEntrada tipo, plat::BotaoMouse b, int x, int y) {
    // A button that is neither left nor right is passed on as the middle one.
    const plat::BotaoEntrada botao = b == plat::BotaoMouse::Esquerdo  ? plat::BotaoEntrada::Esquerdo
                                     : b == plat::BotaoMouse::Direito ? plat::BotaoEntrada::Direito
                                                                      : plat::BotaoEntrada::Meio;
    return plat::Entrada::Mouse(tipo, botao, x, y);
}

// The parent given owns the panel, so callers do not delete it. The object name matters:
// components are looked up by it.
QWidget* Painel(QWidget* pai, const char* nome) {
    auto* w = new QWidget(pai);
    w->setObjectName(nome);
    return w;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Status bar

TStatusBarPaineis::TStatusBarPaineis(QWidget* pai) : QWidget(pai) {
    setObjectName("Status");
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(2, 0, 2, 0);
    // The loop variable is a reference to the pointer, so each label is stored in the member
    // array; a plain copy would leave the array null and DefinirLarguras would crash.
    for (QLabel*& p : Painel) {
        p = new QLabel(this);
        p->setFrameShape(QFrame::StyledPanel);
        linha->addWidget(p);
    }
}

// The last three panels are fixed at 50, 50 and 150, and the first takes what is left after 265,
// which leaves 15 pixels for margins and gaps. A client width of 1119 gives 854, 50, 50 and 150;
// below 265 the first panel becomes 0 wide instead of negative.
void TStatusBarPaineis::DefinirLarguras(int larguraCliente) {
    const int larguras[4] = {std::max(0, larguraCliente - 265), 50, 50, 150};
    for (int i = 0; i < 4; ++i)
        Painel[i]->setFixedWidth(larguras[i]);
}

// ---------------------------------------------------------------------------------------------
// Set-up

TFrm_Main::TFrm_Main(bool mostrar) {
    // Set before anything else is built, because static helpers such as EntrarSemProjeto, called
    // further down, reach the window through this pointer.
    Frm_Main = this;
    setObjectName("Frm_Main");
    // Its widgets and timers (the view, the idle timer, the command line) are the host's own.
    plat::MarcarObjetoDoHost(this);
    resize(1119, 606 + 60);
    setMinimumSize(687, 562);
    CriarComponentes();
    CriarMenus();

    p_aux2Ord->hide();

    // Update check at start-up: on unless the settings say 0.
    {
        plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
        mn_veratuin->setChecked(ini.LerInteiro("Update", "ProcurarUpdateIniciar", 1) != 0);
    }

    setWindowTitle(QStringLiteral("Quelmar3D"));
    plat::DefinirTituloAplicacao("Quelmar3D");
    const std::string icone = plat::PastaPrograma() + "Imagens/icone.ico";
    if (plat::ArquivoExiste(icone)) setWindowIcon(QIcon(plat::AnsiParaQString(icone)));

    while (TC_Paginas->count() > 0)
        TC_Paginas->removeTab(0);
    // The first tab added becomes current and QTabBar emits currentChanged, which CriarComponentes
    // has already connected. TC_PaginasChange therefore runs here while Gfx3D is still null.
    for (const char* nome : NomesPaginas)
        TC_Paginas->addTab(plat::AnsiParaQString(nome));

    EditandoPlanilha = 0;
    DicaAtiva = 0;

    RegistrarCursores();
    EntrarSemProjeto();
    setCursor(Qt::WaitCursor);

    // The drawing box takes its size now, so the view starts with its real viewport.
    if (layout()) layout()->activate();

    // The view, with its model; the origin in the middle of the drawing area.
    const int largura = pb_Janela->width() > 0 ? pb_Janela->width() : 1016;
    // The fallbacks of 1016 and 500 serve when the layout has given the box no size yet, so the
    // origin is not computed from zero.
    const int altura = pb_Janela->height() > 0 ? pb_Janela->height() : 500;
    // The plug-in host's operations and the connection page are bound before the view is
    // made: its initialiser already loads the connection library.
    analise::Ligar();
    ligacoes::Ligar();
    // With the fallback size of 1016 by 500, the integer divisions give (1016 - 103) / 2 = 456 and
    // 500 / 2 = 250.
    Gfx3D = std::make_unique<CGfx3D>((largura - 103) / 2, altura / 2, -256, this);
    CGfx3D& v = *Gfx3D;

    v.LigarJanelaPrincipal(this);
    // This and the callbacks below hold a plain pointer to the window. That works because the
    // destructor deletes the view while the window and its widgets still exist.
    v.Modelo->Mensagem = [this](const std::string& texto) { EscreverMensagem(texto); };
    analise::LigarServicosAnalise(v, BibliotecaAnalise(), this);
    v.Janela = pb_Janela;
    v.DefinirCursor(2);
    // Grid belongs to the spreadsheet panel and is set in CriarComponentes, so that call has to
    // come before this line.
    v.Grid = Grid;
    v.OnComandoPlanilha = [this](const std::string& texto, void*) { return PainelPlanilha->Comando(texto); };
    Ganchos.Dimensionar = [this](int modo) { return Gfx3D->DimensionarENomear(modo); };
    Ganchos.ExecutarCarregamentos = [this](const std::vector<std::string>& travados) {
        ExecutarCarregamentos(*Gfx3D, travados);
    };
    v.OnMostrarMaximos = [this](const CGfx3D::SMaximosResultados& grade) { MostrarMaximos(grade); };
    v.OnFormularioImpressao = [this](CGfx3D::SPedidoImpressao& p) { return ExecutarFormularioImpressao(this, p); };
    v.OnEditarLayers = [this](CListaLayer& layers, CGfx3D& vista) {
        TFrm_LayerConfig editor(this);
        // The form lives on the stack for the length of this call and works on the caller's list
        // through the pointer. The view passed in is the one whose options it is bound to, which
        // need not be read from Gfx3D.
        editor.Layers = &layers;
        LigarOpcoesVista(vista, editor.OnDefinirOpcao, editor.OnLerOpcao);
        // Said in the message window and over the form, which hides that window.
        editor.RecusarRemocao = [&vista] {
            if (!vista.RecusarTrocaDoModelo()) return false;
            plat::Ui().MostrarMensagem(CGfx3D::MensagemTrocaDuranteOPlugin);
            return true;
        };
        return editor.Executar();
    };
    v.OnListaMaterial = [this](const std::string& nome) { MostrarListaMaterial(nome); };
    v.CanvasTela = &pb_Janela->CanvasTela();

    // The three options start from the ticks CriarMenus set: coordinates and shading off, axes on.
    // The menus must exist by now. LerConfiguracao runs later, so settings it loads are applied
    // over these values.
    v.Exibir->Coordenadas = mnu_Coordenadas->isChecked();
    v.Exibir->Eixos = mnu_Eixos->isChecked();
    v.Exibir->Sombra = mnu_Sombra->isChecked();
    v.DesenhoAtivo = 1;

    // The drawing box's events become inputs of the interpreter's FIFO.
    plat::FilaEntrada& fila = plat::Entradas();
    // From here on the FIFO delivers its entries to this window, the tasks queued by EmSuaVez
    // included. The destructor has to take the processor away again because it captures the
    // window.
    fila.DefinirProcessador([this](const plat::Entrada& e) { ProcessarEntrada(e); });
    pb_Janela->AoPressionar = [](plat::BotaoMouse b, unsigned, int x, int y) {
        plat::Entradas().Enviar(EntradaMouse(plat::TipoEntrada::Pressionar, b, x, y));
    };
    pb_Janela->AoSoltar = [](plat::BotaoMouse b, unsigned, int x, int y) {
        plat::Entradas().Enviar(EntradaMouse(plat::TipoEntrada::Soltar, b, x, y));
    };
    pb_Janela->AoMover = [this](unsigned shift, int x, int y) {
        // Moves are not queued behind a waiting prompt's inputs: they only show the pointer.
        FormMouseMove(shift, x, y);
    };
    pb_Janela->AoRedimensionar = [this](int, int) { FormResize(); };
    pb_Janela->AoRolar = [this](unsigned, int delta, int x, int y) {
        // The point is turned into screen coordinates at once, since the step may run later in the
        // queue, when the box could have moved. A negative delta means a turn downwards: -120
        // gives true, 120 gives false.
        const QPoint global = pb_Janela->mapToGlobal(QPoint(x, y));
        EmSuaVez([this, delta, global] { FormMouseWheel(delta < 0, global); });
    };
    pb_Janela->AoPintar = nullptr;

    // Called by hand because the box was laid out before its resize callback was bound. It gives
    // the view its size and centres the origin.
    FormResize();
    Gfx3D->LerConfiguracao(CGfx3D::CaminhoConfiguracao());
    ConfigurarAutoSave();

    // The timer polls Tag about twenty times a second. Tag starts at 1, so the first tick paints
    // the view and restores the window caption. Being a child of the window, the timer is deleted
    // with it.
    auto* ocioso = new QTimer(this);
    connect(ocioso, &QTimer::timeout, this, [this] { AppIdle(); });
    ocioso->start(50);

    MudarPagina(CGfx3D::PaginaInicio);
    SpeedButton10Click();

    CarregarMRU();
    memRelat->clear();

    Gfx3D->IniciarDesfazer();
    Gfx3D->HabilitarShowLines();
    Gfx3D->DesenhoAtivo = 1;

    pc_DimEsq->setCurrentIndex(0);
    pc_gEsq->setCurrentIndex(0);
    pc_Result_esq->setCurrentIndex(0);

    if (mostrar) show();
    mn_veratuin->setVisible(true);
    Edi_Console->setFocus();
}

TFrm_Main::~TFrm_Main() {
    // Removed first, so events raised during the teardown no longer reach eventFilter, which reads
    // members that are about to go.
    qApp->removeEventFilter(this);
    plat::FilaEntrada& fila = plat::Entradas();
    fila.DefinirProcessador(nullptr);
    // Entries still waiting may hold tasks that capture this window; dropping them keeps them from
    // running after it is gone.
    fila.Limpar();
    if (Gfx3D) {
        Gfx3D->DesenhoAtivo = 0;
        // The settings are written while the view still exists, and the view is deleted before the
        // analysis library it was bound to is freed below.
        Gfx3D->GravarConfiguracao(CGfx3D::CaminhoConfiguracao());
        Gfx3D.reset();
    }
    BibliotecaAnalise().Liberar();
    if (memRelat) memRelat->clear();
    // Cleared only if it still points here, so the end of one window does not wipe the pointer to
    // another created after it.
    if (Frm_Main == this) Frm_Main = nullptr;
}

void TFrm_Main::CriarComponentes() {
    auto* central = new QWidget(this);
    central->setObjectName("pnl_fundo");
    setCentralWidget(central);
    auto* coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    // Toolbar of the general commands.
    auto* barra = Painel(central, "Pan_Ferramentas");
    // The layout has to exist before the first button: Botao adds itself to its parent's layout,
    // and without one the button would be left unplaced. The order of the calls is the order on
    // the screen.
    auto* linhaBotoes = new QHBoxLayout(barra);
    linhaBotoes->setContentsMargins(2, 2, 2, 2);
    linhaBotoes->setSpacing(1);
    SB_Novo = Botao(barra, "SB_Novo", "Novo Arquivo", [this] { SB_NovoClick(); });
    SB_Abrir = Botao(barra, "SB_Abrir", "Abrir Arquivo", [this] { SB_AbrirClick(); });
    SB_Salvar = Botao(barra, "SB_Salvar", "Salvar Arquivo", [this] { SB_SalvarClick(); });
    SB_Undo = Botao(barra, "SB_Undo", "Desfazer", [this] { SB_UndoClick(); });
    SB_Redo = Botao(barra, "SB_Redo", "Refazer", [this] { SB_RedoClick(); });
    Botao(barra, "SB_ZoomEnq", "Enquadrar", [this] { SB_ZoomEnqClick(); });
    Botao(barra, "SB_ZoomIn", "Mais zoom ", [this] { SB_ZoomInClick(); });
    Botao(barra, "SB_ZoomOut", "Menos zoom", [this] { SB_ZoomOutClick(); });
    Botao(barra, "SpeedButton4", "Enquadrar plano XY", [this] { SB_XYClick(); });
    Botao(barra, "SpeedButton8", "Enquadrar plano XZ", [this] { SB_XZClick(); });
    Botao(barra, "SpeedButton9", "Enquadrar plano YZ", [this] { SB_ZYClick(); });
    Botao(barra, "SpeedButton10", "Enquadrar em 3D", [this] { SpeedButton10Click(); });
    SB_ExUCS = Botao(barra, "SB_ExUCS", "Exibir UCS", [this] { mnu_EixosClick(); });
    SB_ExMarcaNos =
        Botao(barra, "SB_ExMarcaNos", "Exibir marcação de nós", [this] { mnu_MarcaPontosClick(); });
    SB_ExUCS->setCheckable(true);
    SB_ExMarcaNos->setCheckable(true);
    SB_Mostrar = Botao(barra, "SB_Mostrar", "Mostrar tudo", [this] { ExecutarComando("SHOWLINES"); });
    SB_Imprimir = Botao(barra, "SB_Imprimir", "Exportar .dxf", [this] { mnu_ExpDXFClick(); });
    CriarBotoesExibicao(barra);
    // Layers and stored views; "UPDATE_IHM" fills them.
    CB_Layers = new QComboBox(barra);
    CB_Layers->setObjectName("CB_Layers");
    // A choice is a click, then a change, as the specified platform's list box gives them.
    connect(CB_Layers, &QComboBox::activated, this, [this](int i) {
        EmSuaVez([this, i] {
            // The choice may have waited in the FIFO while the list was refilled or the view
            // deleted. Position 4 of a list that now has 3 items is dropped.
            if (!Gfx3D || i >= CB_Layers->count()) return;
            {
                // The position is set again in case a refill moved it while the task waited.
                // Signals are held so that this does not look like another change to listeners.
                const QSignalBlocker bloqueio(CB_Layers);
                CB_Layers->setCurrentIndex(i);
            }
            CB_LayersClick();
            CB_LayersChange();
        });
    });
    CB_Vista = new QComboBox(barra);
    CB_Vista->setObjectName("CB_Vista");
    connect(CB_Vista, &QComboBox::activated, this, [this](int i) {
        EmSuaVez([this, i] {
            if (!Gfx3D || i >= CB_Vista->count()) return;
            {
                const QSignalBlocker bloqueio(CB_Vista);
                // The position must be right before the handler runs, since CB_VistaClick refills
                // the combo keeping its position and then loads that view.
                CB_Vista->setCurrentIndex(i);
            }
            CB_VistaClick();
        });
    });
    linhaBotoes->addWidget(CB_Layers);
    linhaBotoes->addWidget(CB_Vista);
    linhaBotoes->addStretch(1);
    coluna->addWidget(barra);

    // The view buttons' row.
    auto* barraVista = Painel(central, "Pan_Toolbar");
    auto* linhaVista = new QHBoxLayout(barraVista);
    linhaVista->setContentsMargins(2, 0, 2, 2);
    linhaVista->setSpacing(1);
    CriarBotoesVista(barraVista);
    linhaVista->addStretch(1);
    coluna->addWidget(barraVista);
    AplicarIconesBarra(barra);
    AplicarIconesBarra(barraVista);

    TC_Paginas = new QTabBar(central);
    TC_Paginas->setObjectName("TC_Paginas");
    TC_Paginas->setExpanding(false);
    connect(TC_Paginas, &QTabBar::currentChanged, this, [this](int) { TC_PaginasChange(); });
    coluna->addWidget(TC_Paginas);

    // Middle: the page panels, the drawing with its scroll bars, the spreadsheet panel.
    auto* meio = new QWidget(central);
    auto* linhaMeio = new QHBoxLayout(meio);
    linhaMeio->setContentsMargins(0, 0, 0, 0);
    linhaMeio->setSpacing(0);

    CriarPaineisPagina(meio);
    linhaMeio->addWidget(PaineisPagina);

    pnl_central = Painel(meio, "pnl_central");
    auto* grade = new QGridLayout(pnl_central);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(0);
    pb_Janela = new plat::CaixaDesenho(pnl_central);
    pb_Janela->setObjectName("pb_Janela");
    pb_Janela->setMinimumSize(200, 150);
    memRelat = new QTextEdit(pnl_central);
    memRelat->setObjectName("memRelat");
    memRelat->setReadOnly(true);
    // The report shares cell (0, 0) of the grid with the drawing box, so it starts hidden; with
    // both visible they would overlap.
    memRelat->hide();
    Scr_Hor = new QScrollBar(Qt::Horizontal, pnl_central);
    Scr_Hor->setObjectName("Scr_Hor");
    Scr_Vert = new QScrollBar(Qt::Vertical, pnl_central);
    Scr_Vert->setObjectName("Scr_Vert");
    for (QScrollBar* s : {Scr_Hor, Scr_Vert}) {
        // The bars give a direction, not a position. Resting at 1 in a range of 0 to 2 leaves room
        // for a step either way, so an arrow works however far the view has already moved.
        s->setRange(0, 2);
        s->setValue(1);
        s->setPageStep(1);
    }
    const auto rolar = [this](QScrollBar* barraRolagem, int acao) {
        // Both bars share these codes, so on the horizontal one LinhaAcima means left. Dragging
        // the thumb or jumping to an end keeps OutraRolagem.
        CodigoRolagem c = OutraRolagem;
        switch (acao) {
        case QAbstractSlider::SliderSingleStepSub:
            c = LinhaAcima;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            c = LinhaAbaixo;
            break;
        case QAbstractSlider::SliderPageStepSub:
            c = PaginaAcima;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            c = PaginaAbaixo;
            break;
        default:
            break;
        }
        // Qt emits actionTriggered before the new value is applied, so this is still the value
        // before the step. It is a local copy: what the handler writes into it is not put back on
        // the bar.
        int posicao = barraRolagem->value();
        if (barraRolagem == Scr_Hor)
            Scr_HorScroll(c, posicao);
        else
            Scr_VertScroll(c, posicao);
        // The step is over: the thumb goes back to the middle.
        QTimer::singleShot(0, barraRolagem, [this, barraRolagem] {
            // The zero timer runs once control is back in the event loop, after the slider has
            // applied the step. The value FimRolagem leaves in p goes back to the bar; setValue
            // does not emit actionTriggered, so this cannot start another step. With the bar as
            // context, the call is dropped if the bar is deleted.
            int p = barraRolagem->value();
            if (barraRolagem == Scr_Hor)
                Scr_HorScroll(FimRolagem, p);
            else
                Scr_VertScroll(FimRolagem, p);
            barraRolagem->setValue(p);
        });
    };
    connect(Scr_Hor, &QAbstractSlider::actionTriggered, this, [this, rolar](int a) { rolar(Scr_Hor, a); });
    connect(Scr_Vert, &QAbstractSlider::actionTriggered, this, [this, rolar](int a) { rolar(Scr_Vert, a); });
    grade->addWidget(pb_Janela, 0, 0);
    grade->addWidget(memRelat, 0, 0);
    grade->addWidget(Scr_Vert, 0, 1);
    grade->addWidget(Scr_Hor, 1, 0);
    // Placed in no grid cell, so it floats over the drawing; FormResize keeps it just above the
    // horizontal scroll bar.
    Pan_PlanoOrtho = Painel(pnl_central, "Pan_PlanoOrtho");
    CriarPlanoOrtho();
    Pan_PlanoOrtho->hide();
    linhaMeio->addWidget(pnl_central, 1);

    PainelPlanilha = new TPainelPlanilha(*this, meio);
    Ganchos.GridSelectCell = [this] { PainelPlanilha->GridSelectCell(); };
    Pan_Ext = PainelPlanilha->Pan_Ext;
    Grid = PainelPlanilha->Grid;
    linhaMeio->addWidget(PainelPlanilha->sp_plan);
    linhaMeio->addWidget(Pan_Ext);
    coluna->addWidget(meio, 1);

    // This creates both Splitter1 and Pan_MessageWindow, which the next two lines use; the grip is
    // added first so that it lies above the messages.
    CriarJanelaMensagens(central);
    coluna->addWidget(Splitter1);
    coluna->addWidget(Pan_MessageWindow);

    Status = new TStatusBarPaineis(central);
    coluna->addWidget(Status);

    TimerAutoSave = new QTimer(this);
    TimerAutoSave->setObjectName("TimerAutoSave");
    TimerAutoSave->setInterval(5000);
    // The tick goes through the FIFO, so an autosave does not start in the middle of another
    // input. The timer is not started here.
    connect(TimerAutoSave, &QTimer::timeout, this, [this] { EmSuaVez([this] { TimerAutoSaveTimer(); }); });
    TimerDesenhoTexto = new QTimer(this);
    TimerDesenhoTexto->setObjectName("TimerDesenhoTexto");
    TimerDesenhoTexto->setInterval(250);
    // Starting a running single-shot timer restarts its count, so several starts less than 250 ms
    // apart end in one redraw after the last.
    TimerDesenhoTexto->setSingleShot(true);
    connect(TimerDesenhoTexto, &QTimer::timeout, this, [this] { TimerDesenhoTextoTimer(); });

    // Keys typed anywhere in the window pass the application's key hook first.
    qApp->installEventFilter(this);
}

void TFrm_Main::CriarMenus() {
    const auto item = [this](QMenu* menu, const char* nome, const char* texto, std::function<void()> acao) {
        QAction* a = menu->addAction(plat::AnsiParaQString(texto));
        a->setObjectName(nome);
        // An item without an action stays unconnected and the caller wires its own signal, as the
        // message-window item does. The action is copied into the connection, and each trigger
        // queues a fresh copy.
        if (acao) connect(a, &QAction::triggered, this, [this, acao] { EmSuaVez(acao); });
        return a;
    };
    QMenu* arquivo = menuBar()->addMenu(plat::AnsiParaQString("&Arquivo"));
    item(arquivo, "mnu_Novo", "&Novo", [this] { SB_NovoClick(); });
    item(arquivo, "mnu_Abrir", "&Abrir", [this] { SB_AbrirClick(); });
    item(arquivo, "mnu_Salvar", "&Salvar  Ctrl+S", [this] { SB_SalvarClick(); });
    item(arquivo, "mnu_SalvarComo", "Salvar &como...", [this] { mnu_SalvarComoClick(); });
    arquivo->addSeparator();
    QMenu* importar = arquivo->addMenu(plat::AnsiParaQString("&Importar"));
    importar->setObjectName("mnu_Importar");
    item(importar, "mnu_Kadrino", "&DXF", [this] { mnu_KadrinoClick(); });
    item(importar, "mnu_ImportarS2k", "S2&K", [this] { ExecutarComando("s2kin"); });
    item(importar, "mnu_ImpSub", "&Sub-estrutura", [this] { mnu_ImpSubClick(); });
    QMenu* exportar = arquivo->addMenu(plat::AnsiParaQString("Exportar"));
    exportar->setObjectName("mnu_Exportar");
    item(exportar, "mnu_ExpDXF", "&DXF", [this] { mnu_ExpDXFClick(); });
    item(arquivo, "mnu_SalvarCmb", "Salvar combinações...", [this] { ExecutarComando("SALVAR_CMB"); });
    item(arquivo, "mnu_AbrirCmb", "Abrir combinações...", [this] { ExecutarComando("ABRIR_CMB"); });
    arquivo->addSeparator();
    for (int i = 0; i < 8; ++i) {
        const std::string nome = "mnu_MRU" + std::to_string(i + 1);
        // Names count from 1 and indices from 0: "mnu_MRU1" opens index 0. The index is captured
        // by value so that each item keeps its own, and the items stay blank and hidden until
        // recent files are loaded.
        mnu_MRU[i] = item(arquivo, nome.c_str(), "", [this, i] { mnu_MRU1Click(i); });
        mnu_MRU[i]->setVisible(false);
    }
    arquivo->addSeparator();
    item(arquivo, "mnu_Sair", "Sai&r", [this] { mnu_SairClick(); });

    QMenu* editar = menuBar()->addMenu(plat::AnsiParaQString("&Editar"));
    item(editar, "mnu_Copiar", "Copiar", [this] { mnu_CopiarClick(); });
    item(editar, "mnu_Colar", "Colar", [this] { mnu_ColarClick(); });

    QMenu* exibir = menuBar()->addMenu(plat::AnsiParaQString("&Exibir"));
    mnu_Eixos = item(exibir, "mnu_Eixos", "&Eixos Globais", [this] { mnu_EixosClick(); });
    mnu_Eixos->setCheckable(true);
    mnu_Eixos->setChecked(true);
    mnu_MarcaPontos = item(exibir, "mnu_MarcaPontos", "&Marcas nos nós", [this] { mnu_MarcaPontosClick(); });
    mnu_MarcaPontos->setCheckable(true);
    mnu_MarcaPontos->setChecked(true);
    mnu_Coordenadas = item(exibir, "mnu_Coordenadas", "&Coordenadas", [this] { mnu_CoordenadasClick(); });
    mnu_Coordenadas->setCheckable(true);
    mnu_Coordenadas->setVisible(false);
    mnu_Sombra = item(exibir, "mnu_Sombra", "&Sombra nas barras", [this] { mnu_SombraClick(); });
    mnu_Sombra->setCheckable(true);
    QAction* centralizar = item(exibir, "mnu_Centralizar", "Centralizar", [this] { mnu_CentralizarClick(); });
    centralizar->setVisible(false);
    QAction* mensagens = item(exibir, "mnu_JanelaMensagens", "Janela de &mensagens", nullptr);
    mensagens->setCheckable(true);
    mensagens->setChecked(true);
    // Connected after the initial tick, so building the menu sends no "MSGWND_ON" before the view
    // exists. The toggled signal also fires when code changes the tick.
    connect(mensagens, &QAction::toggled, this,
            [this](bool ligado) { ExecutarComando(ligado ? "MSGWND_ON" : "MSGWND_OFF"); });

    QMenu* ferramentas = menuBar()->addMenu(plat::AnsiParaQString("&Ferramentas"));
    item(ferramentas, "mnu_Preferencias", "&Preferências", [this] { mnu_PreferenciasClick(); });
    CriarMenusExibicao(editar, exibir, ferramentas);

    QMenu* ajuda = menuBar()->addMenu(plat::AnsiParaQString("Aj&uda"));
    mn_veratuin = item(ajuda, "mn_veratuin", "Procurar atualizações ao iniciar", nullptr);
    mn_veratuin->setCheckable(true);
    mn_veratuin->setVisible(false);
    item(ajuda, "mnu_SobreBW3D", "&Sobre o Quelmar3D", [this] { mnu_SobreBW3DClick(); });
    CriarMenuModulos(arquivo, exibir, ajuda);
}

QToolButton* TFrm_Main::Botao(QWidget* pai, const char* nome, const char* dica, std::function<void()> acao) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    // A hint "short|long": the tip shows the short part, the status line the long one.
    const std::string texto(dica);
    // Without a bar, find gives npos and substr keeps the whole text. "Nova|Cria uma barra" shows
    // "Nova" as caption and tip, while the status tip keeps the full string, which AppHint splits.
    const std::string curta = texto.substr(0, texto.find('|'));
    b->setToolTip(plat::AnsiParaQString(curta));
    b->setStatusTip(plat::AnsiParaQString(texto));
    b->setText(plat::AnsiParaQString(curta));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A click leaves the keyboard focus where it was, so typing can go on in the command line.
    b->setFocusPolicy(Qt::NoFocus);
    if (pai && pai->layout()) pai->layout()->addWidget(b);
    if (acao) connect(b, &QToolButton::clicked, this, [this, acao] { EmSuaVez(acao); });
    return b;
}

// The action is wrapped as a task entry and may run after the caller has returned. Its captures
// must outlive that moment, so no references to locals, and state such as a list length has to be
// checked again inside.
void TFrm_Main::EmSuaVez(std::function<void()> acao) {
    plat::Entrada e;
    e.Tipo = plat::TipoEntrada::Tarefa;
    e.Tarefa = std::move(acao);
    plat::Entradas().Enviar(std::move(e));
}

// ---------------------------------------------------------------------------------------------
// Paint, resize, idle

void TFrm_Main::FormPaint() {
    if (Gfx3D) Gfx3D->AtualizarTela();
}

void TFrm_Main::FormResize() {
    if (Gfx3D) Gfx3D->Redimensionar(0, pb_Janela->width(), 0, pb_Janela->height());
    Status->DefinirLarguras(width());
    // The flag is cleared even with no view, so a call before Gfx3D exists would use up the one
    // centring. Later resizes keep the origin where the user has moved it.
    if (primeiroRedimensionamento_ && Gfx3D) Gfx3D->CentralizarOrigem();
    primeiroRedimensionamento_ = false;
    if (Pan_PlanoOrtho)
        Pan_PlanoOrtho->move(pnl_central->x(),
                             pnl_central->height() - Scr_Hor->height() - Pan_PlanoOrtho->height());
    if (Gfx3D) Gfx3D->AtualizarTela();
}

void TFrm_Main::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Null until CriarComponentes has run. The view is not resized here: that follows from the
    // drawing box's own callback, which calls FormResize.
    if (Status) Status->DefinirLarguras(width());
}

void TFrm_Main::AppIdle() {
    if (Tag == 1) {
        FormPaint();
        setWindowTitle(plat::AnsiParaQString(plat::TituloAplicacao()));
        Tag = 0;
    } else if (Tag == 3) {
        // Changed before close(), because the close query may ask a question whose event loop
        // keeps this timer running. With -3 neither branch matches, so a second close is not
        // started on top of the first.
        Tag = -3;
        close();
    }
}

void TFrm_Main::EntrarSemProjeto() {
    if (Frm_Main) Frm_Main->SemProjeto = true;
    const QCursor* c = QGuiApplication::overrideCursor();
    // Pushed only when the hourglass is not already on top, so repeated calls do not pile up
    // cursors.
    if (!c || c->shape() != Qt::WaitCursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFrm_Main::SairSemProjeto() {
    if (Frm_Main) Frm_Main->SemProjeto = false;
    // Override cursors form a stack, and the loop empties it, including cursors pushed by other
    // code. One hourglass left behind would still read as "no project" to the view's commands.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TFrm_Main::ConfigurarAutoSave() {
    if (Gfx3D) Gfx3D->ConfigurarAutoSave();
}

// ---------------------------------------------------------------------------------------------
// Value formatter

std::string TFrm_Main::FormatarValor(double valor) {
    // The program-wide formatter follows the model's format and decimal places.
    if (Gfx3D) {
        const CModelo& m = *Gfx3D->Modelo;
        // The formatter's settings are global, so they are rewritten only when they differ from
        // the model's. A format changed in the model thus takes effect at the next call; with no
        // view, the last settings stay in force.
        if (m.FormatoNumero != FormatoValores() || m.GetCasasDecimais() != DecimaisValores())
            DefinirFormatoValores(m.FormatoNumero, m.GetCasasDecimais());
    }
    // The leading :: is needed: without it the name would resolve to this method and call itself
    // without end.
    return ::FormatarValor(valor);
}

// ---------------------------------------------------------------------------------------------
// Keys: the application's hook, then the command line's own keys

bool TFrm_Main::eventFilter(QObject* objeto, QEvent* e) {
    // Installed on the application: every event of every window passes here once.
    if (e->type() == QEvent::Paint && (objeto == Splitter1 || objeto == spt_pnlLeft ||
                                       (PainelPlanilha && objeto == PainelPlanilha->sp_plan))) {
        // Returning true stops the event, so the widget's own painting does not run over the grip.
        PintarPegador(static_cast<QWidget*>(objeto));
        return true;
    }
    // No return here: the panel still has to receive its own resize event.
    if (objeto == Pan_MessageWindow && e->type() == QEvent::Resize) Pan_MessageWindowResize();
    if ((objeto == Splitter1 || objeto == spt_pnlLeft) &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove)) {
        // Dragging a grip moves the top of the message window or the edge of the tool panels.
        const QPoint p = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        const bool mensagens = objeto == Splitter1;
        if (e->type() == QEvent::MouseButtonPress) {
            // Screen coordinates are used because the grip moves with the drag, which would shift
            // local ones. alturaArrasto_ holds a height for the message grip and a width for the
            // side grip.
            inicioArrasto_ = mensagens ? p.y() : p.x();
            alturaArrasto_ = mensagens ? Pan_MessageWindow->height() : PaineisPagina->width();
        } else if (mensagens) {
            // Moving up enlarges the window: pressed at y 600 with a height of 150, a pointer at
            // 560 gives 150 + 600 - 560 = 190. At least 200 pixels are kept for the rest, unless
            // the window is so low that the minimum of 70 wins.
            const int maximo = std::max(AlturaMinimaMensagens, centralWidget()->height() - 200);
            Pan_MessageWindow->setFixedHeight(
                std::clamp(alturaArrasto_ + inicioArrasto_ - p.y(), AlturaMinimaMensagens, maximo));
        } else {
            // Here moving right enlarges: a width of 200 pressed at x 300 and dragged to 340 gives
            // 240, held between 120 and 480.
            PaineisPagina->setFixedWidth(std::clamp(alturaArrasto_ + p.x() - inicioArrasto_, 120, 480));
            if (Pan_AcoesTools->isVisible()) LB_Acoes->viewport()->update();
        }
        return true;
    }
    // Qt gives a key press to the native window object before the focused widget, and this filter
    // sees both. Skipping objects that are not widgets keeps the key from being handled twice.
    if (e->type() != QEvent::KeyPress || !objeto->isWidgetType()) return QMainWindow::eventFilter(objeto, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (AppMessage(objeto, k)) return true;
    if (objeto == Edi_Console || objeto == Edit1) {
        if (k->key() == Qt::Key_F8 || k->key() == Qt::Key_F9) {
            Edi_ConsoleKeyDown(k->key());
            return true;
        }
        // Zero means a key the command line does not treat specially; it falls through to the edit
        // box as ordinary typing.
        char tecla = 0;
        if (k->key() == Qt::Key_Space)
            tecla = ' ';
        else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            tecla = '\r';
        else if (k->key() == Qt::Key_Escape)
            tecla = 27;
        if (tecla) {
            // The handler gets the key by reference and sets it to 0 when it has used it. The line
            // below then returns true and the edit box does not see the key; otherwise, a space
            // for example is typed as usual.
            Edi_ConsoleKeyPress(tecla);
            return tecla == 0;
        }
    }
    return QMainWindow::eventFilter(objeto, e);
}

void TFrm_Main::closeEvent(QCloseEvent* e) {
    // A close asked for by AppIdle ends here too, so the query cannot be bypassed by that path.
    // Ignoring the event keeps the window open.
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

// The extreme results a results command found, in the form of their kind, shown modally.
void TFrm_Main::MostrarMaximos(const CGfx3D::SMaximosResultados& grade) {
    // A generic lambda serves both form types, which share the same member names. The global
    // pointer is set just while the form runs modally and cleared afterwards, because the form is
    // a local of this method.
    const auto mostrar = [&](auto& form, auto*& global) {
        // Rows stop at the shorter of the results and the form's table: 10 results in a table of 6
        // rows show the first 6. Three cells are read from each row, so a row must hold at least
        // that many.
        for (int l = 0; l < static_cast<int>(grade.Celulas.size()) && l < form.Tabela.Linhas(); ++l)
            for (int c = 0; c < 3; ++c)
                form.Tabela.DefinirCelula(l, c, grade.Celulas[std::size_t(l)][std::size_t(c)]);
        form.AtualizarGrade();
        global = &form;
        plat::ExecutarModal(form);
        global = nullptr;
    };
    // A kind other than DMaximo opens the second form, so a new kind needs its own branch here.
    if (grade.Tipo == CGfx3D::SMaximosResultados::DMaximo) {
        TFrm_DMaximo form(this);
        mostrar(form, Frm_DMaximo);
    } else {
        TFrm_SMaximas form(this);
        mostrar(form, Frm_SMaximas);
    }
}
