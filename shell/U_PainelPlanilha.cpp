/*
 * Shows a spreadsheet panel beside the 3D view and keeps its Qt table in step with the view's
 * GradePlanilha, which holds the real cells, current position and sheet type. Text commands go
 * through Comando to the view, and Atualizar then copies the changed grid into the table; typed
 * text and cell moves travel back through GuardarEdicao and GridSelectCell. While Atualizar fills
 * the table, sincronizando_ mutes those return paths, and versao_ spares a refill when nothing
 * changed. Keys, clicks, focus and splitter drags arrive at one event filter, which decides what
 * the table gets to see.
 */
#include "U_PainelPlanilha.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Arquivos.h"
#include "C_Gfx3D.h"
#include "FilaEntrada.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_Main3D.h"
#include "U_unidades.h"
#include "Ui.h"

namespace {

// Width of the panel until a sheet brings its own LarguraPainel or the user drags the splitter.
constexpr int LarguraInicial = 253;
// Lower limit for dragging; a width set by a sheet in Atualizar does not pass through it.
constexpr int LarguraMinima = 90;

bool Contem(const std::string& texto, std::string_view parte) {
    return texto.find(parte) != std::string::npos;
}

// Buttons and pickers run in their turn among the inputs, never inside another one.
void EmSuaVez(std::function<void()> acao) {
    plat::Entrada e;
    e.Tipo = plat::TipoEntrada::Tarefa;
    e.Tarefa = std::move(acao);
    plat::Entradas().Enviar(std::move(e));
}

// The editor of a cell passes its keys through the panel's character filter.
class DelegadoPlanilha : public QStyledItemDelegate {
public:
    DelegadoPlanilha(TPainelPlanilha& painel, QObject* pai) : QStyledItemDelegate(pai), painel_(painel) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
        if (editor) {
            // The mark by which eventFilter recognises a cell editor. Editors come and go with
            // each edit, so no pointer to them is kept.
            editor->setProperty("EditorPlanilha", true);
            editor->installEventFilter(&painel_);
        }
        return editor;
    }

protected:
    // Runs for each cell as it is painted, so a colour follows the cell's current text without
    // being stored in the item.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // The colour is packed with red in the lowest byte, then green, then blue. 0xFF0000
        // therefore unpacks to red 0, green 0, blue 255, which is blue and not red. CorCelula
        // takes the column first, the reverse of Qt's row and column order.
        if (const auto cor = painel_.CorCelula(indice.column(), indice.row()))
            opcao->palette.setColor(QPalette::Text,
                                    QColor(*cor & 0xFF, (*cor >> 8) & 0xFF, (*cor >> 16) & 0xFF));
    }

private:
    TPainelPlanilha& painel_;
};

// The parent widget owns the result, so nobody has to delete it.
QWidget* Painel(QWidget* pai, const char* nome) {
    auto* w = new QWidget(pai);
    w->setObjectName(nome);
    return w;
}

} // namespace

TPainelPlanilha::TPainelPlanilha(TFrm_Main& janela, QWidget* pai) : QObject(pai), janela_(janela) {
    sp_plan = Painel(pai, "sp_plan");
    sp_plan->setFixedWidth(4);
    sp_plan->setCursor(Qt::SizeHorCursor);
    // The splitter is a bare widget without drag behaviour; eventFilter supplies it from the mouse
    // events.
    sp_plan->installEventFilter(this);
    sp_plan->hide();

    Pan_Ext = Painel(pai, "Pan_Ext");
    Pan_Ext->setFixedWidth(LarguraInicial);
    auto* coluna = new QVBoxLayout(Pan_Ext);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    Pan_ExtCaption = Painel(Pan_Ext, "Pan_ExtCaption");
    Pan_ExtCaption->setFixedHeight(16);
    auto* linhaCaption = new QHBoxLayout(Pan_ExtCaption);
    linhaCaption->setContentsMargins(0, 0, 0, 0);
    Lbl_PlanCaption = new QLabel(plat::AnsiParaQString("Planilha"), Pan_ExtCaption);
    Lbl_PlanCaption->setObjectName("Lbl_PlanCaption");
    Lbl_PlanCaption->setAlignment(Qt::AlignCenter);
    LbL_FecharPlanilha = new QLabel(QStringLiteral(" x  "), Pan_ExtCaption);
    LbL_FecharPlanilha->setObjectName("LbL_FecharPlanilha");
    LbL_FecharPlanilha->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release on it.
    LbL_FecharPlanilha->installEventFilter(this);
    linhaCaption->addWidget(Lbl_PlanCaption, 1);
    linhaCaption->addWidget(LbL_FecharPlanilha);
    coluna->addWidget(Pan_ExtCaption);

    Pan_Grid = Painel(Pan_Ext, "Pan_Grid");
    auto* colunaGrid = new QVBoxLayout(Pan_Grid);
    colunaGrid->setContentsMargins(0, 0, 0, 0);
    colunaGrid->setSpacing(0);
    Grid = new QTableWidget(Pan_Grid);
    Grid->setObjectName("Grid");
    // The sheet type lives in this dynamic property, which Tipo reads and DefinirTipo and
    // Atualizar write.
    Grid->setProperty("Tag", CGradePlanilha::NuncaAberta);
    // Qt's own headers are hidden because row 0 and column 0 of the table serve as headings. Data
    // cells therefore start at row 1, column 1, a rule that the rest of the panel relies on.
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setDefaultSectionSize(60);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Grid->setTabKeyNavigation(true);
    Grid->setItemDelegate(new DelegadoPlanilha(*this, Grid));
    Grid->installEventFilter(this);
    // A table receives keys and focus itself but mouse events on its viewport, so both objects
    // need the filter.
    Grid->viewport()->installEventFilter(this);
    Grid->setContextMenuPolicy(Qt::NoContextMenu);
    colunaGrid->addWidget(Grid, 1);

    Pan_GridBut = Painel(Pan_Grid, "Pan_GridBut");
    Pan_GridBut->setFixedHeight(32);
    auto* linhaBotoes = new QHBoxLayout(Pan_GridBut);
    linhaBotoes->setContentsMargins(2, 2, 2, 2);
    // Builds a button whose click does not run the action directly but queues it through EmSuaVez.
    const auto botao = [this](const char* nome, const char* texto, std::function<void()> acao) {
        auto* b = new QPushButton(plat::AnsiParaQString(texto), Pan_GridBut);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [acao] { EmSuaVez(acao); });
        return b;
    };
    But_Aplicar = botao("But_Aplicar", "Aplicar", [this] { But_AplicarClick(); });
    But_Cancelar = botao("But_Cancelar", "Cancelar", [this] { But_CancelarClick(); });
    bt_savegrid = botao("bt_savegrid", "Exportar", [this] { bt_savegridClick(); });
    for (QPushButton* b : {But_Aplicar, But_Cancelar, bt_savegrid})
        linhaBotoes->addWidget(b);
    colunaGrid->addWidget(Pan_GridBut);
    coluna->addWidget(Pan_Grid, 1);

    POP_Planilha = new QMenu(Pan_Ext);
    POP_Planilha->setObjectName("POP_Planilha");
    static const char* const nomes[] = {"Pop1",  "Pop21", "Pop31", "Pop41", "Pop51",
                                        "Pop61", "Pop71", "Pop81", "Pop91", "Pop101"};
    for (int i = 0; i < 10; ++i) {
        QAction* a = POP_Planilha->addAction(QString());
        a->setObjectName(nomes[i]);
        a->setData(i + 1);
        connect(a, &QAction::triggered, this, [this, a] {
            // The text is copied at the moment of the click, because the ten actions are reused
            // and GridContextPopup may have renamed this one before the queued task runs.
            const std::string texto = plat::QStringParaAnsi(a->text());
            EmSuaVez([this, texto] { Pop1Click(texto); });
        });
        Pop[static_cast<std::size_t>(i)] = a;
    }

    // itemChanged also fires when the program itself sets a text or flag. Without the guard,
    // filling the table in Atualizar would write half-loaded cells back into the grid.
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!sincronizando_ && item) GuardarEdicao(item->row(), item->column());
    });
    // The same guard keeps resizing the table from overwriting the grid's Row and Col, which
    // Atualizar still has to read to restore the position.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        if (!sincronizando_) GridSelectCell();
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { GridDblClick(); });
    Pan_Ext->hide();
}

CGfx3D* TPainelPlanilha::Vista() const {
    return janela_.Gfx3D.get();
}

// ---------------------------------------------------------------------------------------------
// Entries

void TPainelPlanilha::Abrir(const std::string& texto, bool botoes) {
    // The button row is set first, then the running command is cancelled before the sheet's own
    // command is sent. The width is asked for last, once the sheet is loaded.
    Pan_GridBut->setVisible(botoes);
    janela_.ExecutarComando("CANCELAR");
    Comando(texto);
    const int largura = Comando("ATUALIZAR_LARGURA");
    // The minimum is capped at the panel's present width: with a panel of 253, an answer of 400
    // gives 253 and an answer of 180 gives 180.
    Pan_Grid->setMinimumWidth(std::min(largura, Pan_Ext->width()));
}

void TPainelPlanilha::SpeedButton26Click() {
    CGfx3D* v = Vista();
    if (!v) return;
    // A locked state refuses the sheet before anything is cancelled or shown.
    if (v->Modelo->Carregamentos.EstadoAtualTravado()) {
        v->EscreverMensagem("O estado está travado.");
        return;
    }
    Abrir("PLAN_CD", true);
}

// Sends a command to the view's sheet and refreshes the table whatever the result. Without a view
// it does nothing and returns 0.
int TPainelPlanilha::Comando(const std::string& texto) {
    CGfx3D* v = Vista();
    if (!v) return 0;
    // The sheets that size their columns by the grid read its width.
    v->GradePlanilha.Width = Pan_Ext->width();
    const int resultado = v->ComandoPlanilha(texto, 0);
    Atualizar();
    return resultado;
}

// Answers requests by name. The return value tells whether the name is known, while resultado
// carries the answer and stays 0 for everything but PLANILHA_VISIVEL.
bool TPainelPlanilha::Requisicao(const std::string& nome, const void* argumento, int& resultado) {
    resultado = 0;
    if (nome == "PLANILHA_VISIVEL") {
        resultado = Visivel() ? 1 : 0;
    } else if (nome == "EXIBIR_PLANILHA") {
        Mostrar();
    } else if (nome == "ESCONDER_PLANILHA") {
        Esconder();
    } else if (nome == "PLAN_CANCELAR") {
        // Cancelling a hidden sheet does nothing, yet the request still counts as handled.
        if (Visivel()) Comando("PLAN_CANCELAR");
    } else if (nome == "Plan_Caption") {
        Mostrar();
        // The argument is read as a zero-terminated string, so the caller must pass one with this
        // name; null gives an empty caption.
        DefinirCaption(argumento ? static_cast<const char*>(argumento) : "");
        // The panel is shown before this call, so that the form is laid out with the panel already
        // in place.
        janela_.FormResize();
        if (CGfx3D* v = Vista()) v->Redesenhar();
        GridSelectCell();
    } else {
        return false;
    }
    return true;
}

void TPainelPlanilha::Mostrar() {
    Pan_Ext->show();
    sp_plan->show();
}

void TPainelPlanilha::Esconder() {
    sp_plan->hide();
    Pan_Ext->hide();
}

void TPainelPlanilha::Fechar() {
    Esconder();
    janela_.EditandoPlanilha = 0;
    // The type is changed in the grid as well as in the table, since the next Atualizar copies the
    // grid's Tag over the table's.
    DefinirTipo(CGradePlanilha::Fechada);
    janela_.ExecutarComando("CANCELAR");
    janela_.FormResize();
}

bool TPainelPlanilha::Visivel() const {
    // isHidden looks at the panel's own state. isVisible would also be false while the main window
    // is not on screen, and an open sheet would then pass for a closed one.
    return !Pan_Ext->isHidden();
}

int TPainelPlanilha::Tipo() const {
    return Grid->property("Tag").toInt();
}

void TPainelPlanilha::DefinirTipo(int tipo) {
    Grid->setProperty("Tag", tipo);
    if (CGfx3D* v = Vista()) v->GradePlanilha.Tag = tipo;
}

void TPainelPlanilha::DefinirCaption(const std::string& caption) {
    Lbl_PlanCaption->setText(plat::AnsiParaQString(caption));
}

// Copies the grid into the table, reusing items that already exist. Calling it again without a
// change costs little, because the version check ends it early.
void TPainelPlanilha::Atualizar() {
    CGfx3D* v = Vista();
    if (!v) return;
    const CGradePlanilha& g = v->GradePlanilha;
    // Done before the version check, so a new type arrives even when the cells are unchanged.
    Grid->setProperty("Tag", g.Tag);
    if (g.Versao == versao_) return;
    versao_ = g.Versao;
    // From here to the end the table's signals are ignored; a return added in between would have
    // to clear the flag or later edits would be lost.
    sincronizando_ = true;
    Grid->setColumnCount(g.ColCount());
    Grid->setRowCount(g.RowCount());
    for (int c = 0; c < g.ColCount(); ++c)
        Grid->setColumnWidth(c, g.LarguraColuna(c));
    const bool cargas = g.Tag == CGradePlanilha::CargasDistribuidas;
    for (int r = 0; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c) {
            const std::string& texto = g.Celula(c, r);
            QTableWidgetItem* item = Grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                Grid->setItem(r, c, item);
            }
            item->setText(plat::AnsiParaQString(texto));
            // Fixed cells, placeholders and the load sheet's axis and shape take no typing.
            const bool fixa = r < g.FixedRows || c == 0 || Contem(texto, "--") || (cargas && c <= 2);
            // Fixed cells stay enabled, so they are not greyed, but can be neither selected nor
            // edited.
            item->setFlags(fixa ? Qt::ItemIsEnabled
                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            // Only headings get the button colour. The other cells have their background cleared,
            // because a reused item may have been a heading in the sheet before.
            if (r < g.FixedRows || c == 0)
                item->setBackground(Grid->palette().button());
            else
                item->setData(Qt::BackgroundRole, QVariant());
        }
    Grid->setToolTip(plat::AnsiParaQString(g.Hint));
    if (g.LarguraPainel > 0) Pan_Ext->setFixedWidth(g.LarguraPainel);
    if (!g.Caption.empty()) DefinirCaption(g.Caption);
    // The position is restored only if it lies among the data cells and inside the new size, as
    // the grid may have shrunk.
    if (g.Row < g.RowCount() && g.Col < g.ColCount() && g.Row >= 1 && g.Col >= 1)
        Grid->setCurrentCell(g.Row, g.Col);
    sincronizando_ = false;
}

// Carries one edited cell into the grid. The table counts row then column, DefinirCelula column
// then row.
void TPainelPlanilha::GuardarEdicao(int linha, int coluna) {
    CGfx3D* v = Vista();
    QTableWidgetItem* item = Grid->item(linha, coluna);
    if (!v || !item) return;
    CGradePlanilha& g = v->GradePlanilha;
    g.DefinirCelula(coluna, linha, plat::QStringParaAnsi(item->text()));
    // The grid already shows it.
    versao_ = g.Versao;
}

// ---------------------------------------------------------------------------------------------
// CSV export

std::string TPainelPlanilha::NomeExportacao() const {
    // Without a view or a project name the result starts at the hyphen: the caption "A/B" then
    // gives "-A_B.csv".
    const CGfx3D* v = Vista();
    const std::string projeto = v ? v->Modelo->NomeArquivo : std::string();
    std::string caption = plat::QStringParaAnsi(Lbl_PlanCaption->text());
    // The caption may hold a column's name: it names a file here, never a folder.
    for (char& c : caption)
        if (c == '/' || c == '\\') c = '_';
    return (projeto.empty() ? std::string() : plat::TrocarExtensao(projeto, "")) + "-" + caption + ".csv";
}

// Returns false without a view, and otherwise whether the file could be written.
bool TPainelPlanilha::ExportarCsv(const std::string& caminho) {
    const CGfx3D* v = Vista();
    if (!v) return false;
    const std::string caption = plat::QStringParaAnsi(Lbl_PlanCaption->text());
    return plat::GravarArquivoInteiro(caminho, v->GradePlanilha.TextoCsv(caption));
}

void TPainelPlanilha::bt_savegridClick() {
    plat::DialogoArquivo d;
    d.ExtensaoPadrao = "csv";
    d.Filtro = "Planilha|*.csv";
    d.IndiceFiltro = 1;
    d.Titulo = "Salvar Planilha como";
    d.NomeArquivo = NomeExportacao();
    d.ArquivoDeveExistir = false;
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(d);
    if (!r.ok || r.caminho.empty()) return;
    // The extension is settled before the existence check, so the question about replacing
    // concerns the very file that will be written.
    const std::string caminho = plat::TrocarExtensao(r.caminho, ".csv");
    if (plat::ArquivoExiste(caminho) &&
        plat::Ui().CaixaMensagem("Este arquivo já existe, deseja substitui-lo?", "Atenção!",
                                 plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) != plat::IDYES)
        return;
    if (!ExportarCsv(caminho)) plat::Ui().MostrarMensagem("Não foi possível gravar o arquivo:\n" + caminho);
}

// ---------------------------------------------------------------------------------------------
// Grid events

void TPainelPlanilha::GridMouseDown(int coluna, int linha) {
    // Turns a click on a heading into a move to the nearest data cell: column 4, row 0 becomes row
    // 1, column 4, and the corner becomes row 1, column 1. A click below the last row arrives as
    // row -1 and also leads to row 1. A table with headings alone is left as it is.
    if (linha <= 0) {
        if (Grid->rowCount() < 2) return;
        linha = 1;
    }
    if (coluna == 0 && Grid->columnCount() >= 2) coluna = 1;
    if (coluna < 0) return;
    Grid->setCurrentCell(linha, coluna);
}

// Returns true when the key has been used up, in which case eventFilter keeps it from the table.
bool TPainelPlanilha::GridKeyDown(int tecla) {
    CGfx3D* v = Vista();
    if (!v) return false;
    CGradePlanilha& g = v->GradePlanilha;
    const int tipo = Tipo();
    // A placeholder cell holds the grid: it neither moves nor edits.
    if (Contem(g.Celula(g.Col, g.Row), "--")) return true;
    // In these sheet types a row stands for a bar, in the next group for a node; the shortcuts
    // below choose their target by that.
    const bool barras = tipo == 1 || tipo == 3 || tipo == 5 || tipo == 6;
    const bool nos = tipo == 4 || tipo == 7;
    switch (tecla) {
    case Qt::Key_Escape: {
        // 27 is the ASCII code of Escape, handed on as though it had been typed in the console.
        char t = 27;
        janela_.Edi_ConsoleKeyPress(t);
        return true;
    }
    case Qt::Key_F4:
        if (barras)
            Comando("LSELECT");
        else if (nos)
            Comando("PSELECT");
        return barras || nos;
    case Qt::Key_F5: {
        if (!barras && !nos) return false;
        const std::optional<int> indice = g.IndiceDaLinha(g.Row);
        // The reference lets one toggle serve bars and nodes. If 7 is highlighted, F5 sets -1,
        // meaning none, whatever row is current; pressed again on the row of item 12, it sets 12.
        std::int32_t& saliente = barras ? v->Exibir->BarraSaliente : v->Exibir->NoSaliente;
        if (saliente != -1)
            saliente = -1;
        else if (indice)
            saliente = *indice;
        v->Redesenhar();
        return true;
    }
    case Qt::Key_F3:
        if (tipo != CGradePlanilha::Dimensionamento) return false;
        CopiarDimensionamentoAcima();
        return true;
    case Qt::Key_F6:
        if (tipo != CGradePlanilha::Dimensionamento) return false;
        RedimensionarLinha();
        return true;
    case Qt::Key_F7: {
        if (tipo != CGradePlanilha::Dimensionamento) return false;
        const std::optional<int> indice = g.IndiceDaLinha(g.Row);
        // A row may have no index, and an index may find no bar; in both cases the key is used up
        // without effect.
        if (CLinha* b = indice ? v->Modelo->Geometria.Barras.Barra(*indice) : nullptr) {
            b->Selecionado = !b->Selecionado;
            v->Redesenhar();
        }
        return true;
    }
    default:
        return false;
    }
}

// Returns the character to accept or 0 to refuse it. textoCelula is the text before the key takes
// effect. The order matters: free-text columns are let through before the numeric rules can refuse
// their letters.
char TPainelPlanilha::GridKeyPress(char tecla, const std::string& textoCelula) const {
    const CGfx3D* v = Vista();
    if (!v) return 0;
    const CGradePlanilha& g = v->GradePlanilha;
    const int tipo = Tipo();
    if (g.Row <= 0 || g.Col <= 0) return 0;
    if ((tipo == CGradePlanilha::Propriedades && (g.Col == 1 || g.Col == 7)) ||
        tipo == CGradePlanilha::Dimensionamento)
        return tecla;
    if (tipo == CGradePlanilha::CargasDistribuidas && g.Col <= 2) return 0;
    if (Contem(textoCelula, "--")) return 0;
    // The exponent letter is settled before the numeric filter: "12" accepts an e, while "1e3"
    // refuses a second one.
    if (tecla == 'e' || tecla == 'E') return textoCelula.find(tecla) == std::string::npos ? tecla : 0;
    const char c = FiltrarTeclaNumerica(tecla);
    // A number takes one decimal point, so a point typed into "1.5" is refused.
    if (c == '.' && textoCelula.find('.') != std::string::npos) return 0;
    return c;
}

// Gives the choices for columns that hold one of a few fixed words, and an empty list for other
// columns. The menu has ten actions, so entries beyond the tenth would not appear.
std::vector<std::string> TPainelPlanilha::ItensPicker(int tipo, int coluna) {
    if (tipo == CGradePlanilha::Propriedades && coluna == 1)
        return {"Treliça Espacial", "Pórtico Espacial", "Grelha", "Elemento de Concreto"};
    if (tipo == CGradePlanilha::Propriedades && coluna == 7) return {"Sim", "Não"};
    if (tipo == CGradePlanilha::CargasDistribuidas && coluna == 2) return {"Retangular", "Trapezoidal"};
    return {};
}

void TPainelPlanilha::GridContextPopup(int coluna, int linha, const QPoint& global) {
    if (linha <= 0 || coluna <= 0) return;
    // Moving the current cell first makes GridSelectCell store the position in the grid, where
    // Pop1Click later looks for the cell to fill.
    Grid->setCurrentCell(linha, coluna);
    // The actions still carry the previous menu's entries, so they are hidden before the needed
    // ones are set.
    for (QAction* a : Pop)
        a->setVisible(false);
    const std::vector<std::string> itens = ItensPicker(Tipo(), coluna);
    for (std::size_t i = 0; i < itens.size() && i < Pop.size(); ++i) {
        Pop[i]->setText(plat::AnsiParaQString(itens[i]));
        Pop[i]->setVisible(true);
    }
    POP_Planilha->popup(global);
}

void TPainelPlanilha::Pop1Click(const std::string& texto) {
    CGfx3D* v = Vista();
    if (!v || v->GradePlanilha.Row < 1) return;
    CGradePlanilha& g = v->GradePlanilha;
    // The choice is written to the grid before the command is sent, so the command finds the new
    // text there.
    g.DefinirCelula(g.Col, g.Row, texto);
    Comando("ATUAL_PROP_BARRA");
    Atualizar();
}

void TPainelPlanilha::GridDblClick() {
    const CGfx3D* v = Vista();
    if (!v || v->GradePlanilha.Row < 1) return;
    switch (Tipo()) {
    case 1:
    case 3:
    case 6:
        Comando("LSELECT");
        break;
    case 4:
    case 7:
        Comando("PSELECT");
        break;
    case CGradePlanilha::Dimensionamento:
        RedimensionarLinha();
        break;
    default:
        break;
    }
}

// Keeps the grid's Row and Col equal to the table's current cell, and moves the selection out of
// the headings: row 0, column 3 becomes row 1, column 3.
void TPainelPlanilha::GridSelectCell() {
    const int linha = Grid->currentRow(), coluna = Grid->currentColumn();
    if (linha < 0 || coluna < 0) return;
    if (linha == 0 || coluna == 0) {
        const int l = std::max(linha, 1), c = std::max(coluna, 1);
        // Setting the cell comes back here for the cell in the table.
        if (l < Grid->rowCount() && c < Grid->columnCount()) Grid->setCurrentCell(l, c);
        return;
    }
    if (CGfx3D* v = Vista()) {
        v->GradePlanilha.Row = linha;
        v->GradePlanilha.Col = coluna;
    }
}

int TPainelPlanilha::Dimensionar(int modo) {
    return TFrm_Main::Acionar(janela_.Ganchos.Dimensionar, "Dimensionar", modo);
}

void TPainelPlanilha::CopiarDimensionamentoAcima() {
    CGfx3D* v = Vista();
    if (!v) return;
    CGradePlanilha& g = v->GradePlanilha;
    // Row 1 is the first data row, so there is nothing above it to copy from.
    if (g.Row < 2) return;
    CListaLinhas& barras = v->Modelo->Geometria.Barras;
    const std::optional<int> a = g.IndiceDaLinha(g.Row - 1), b = g.IndiceDaLinha(g.Row);
    CLinha* origem = a ? barras.Barra(*a) : nullptr;
    CLinha* destino = b ? barras.Barra(*b) : nullptr;
    if (!origem || !destino) return;
    // The selection is cleared first, so that the target is the bar left selected when Dimensionar
    // runs. Any selection the user had made is not restored.
    barras.DefinirSelecao(false);
    origem->CopiarDimensionamentoPara(*destino);
    destino->Selecionado = true;
    const int r = Dimensionar(5);
    destino->Selecionado = false;
    // Moves on to the next row, so that repeated F3 carries the values down the sheet. With 10
    // rows, row 7 goes to 8 and row 8 stays. The move also changes g.Row through GridSelectCell.
    if (g.Row < g.RowCount() - 2) Grid->setCurrentCell(g.Row + 1, std::max(g.Col, 1));
    if (r >= 2) v->ModeloAlterado(1);
    v->Redesenhar();
}

void TPainelPlanilha::RedimensionarLinha() {
    CGfx3D* v = Vista();
    if (!v) return;
    CListaLinhas& barras = v->Modelo->Geometria.Barras;
    // The selection is cleared before the row is checked, so a row without a bar still leaves
    // nothing selected.
    barras.DefinirSelecao(false);
    const std::optional<int> indice = v->GradePlanilha.IndiceDaLinha(v->GradePlanilha.Row);
    CLinha* b = indice ? barras.Barra(*indice) : nullptr;
    if (!b) return;
    b->Selecionado = true;
    Dimensionar(2);
    SpeedButton13Click();
}

// Returns the text colour for a cell, or nullopt to keep the usual one. Colours appear only while
// SpeedButton19 is checked, and headings have none.
std::optional<std::uint32_t> TPainelPlanilha::CorCelula(int coluna, int linha) const {
    const auto* botao = janela_.findChild<QAbstractButton*>(QStringLiteral("SpeedButton19"));
    const CGfx3D* v = Vista();
    if (!v || !botao || !botao->isChecked() || linha < 1) return std::nullopt;
    const int tipo = Tipo();
    const std::string& texto = v->GradePlanilha.Celula(coluna, linha);
    if (Contem(texto, "??")) return std::nullopt;
    // The cell holds a ratio and CorPorPercentual takes a whole percentage: "0.85" becomes 85.
    // Rounding is needed because a plain cast would cut 84.99999 down to 84.
    if (tipo == CGradePlanilha::Dimensionamento && coluna == 3)
        return static_cast<std::uint32_t>(
            v->CorPorPercentual(static_cast<int>(std::lround(TextoParaFloat(texto) * 100.0))));
    if (tipo == CGradePlanilha::Pilar && coluna == 1) {
        const float razao = TextoParaFloat(texto);
        // The small excess in the limits keeps a value on the limit in the lower band despite
        // float rounding: 1.40 is still blue and 1.10 still green, while 1.41 is red.
        if (razao > 1.40001f) return 0x0000FFu; // red
        if (razao > 1.10001f) return 0xFF0000u; // blue
        return 0x008000u;                       // green
    }
    return std::nullopt;
}

// Returning true swallows the event; false lets the watched widget handle it as usual.
bool TPainelPlanilha::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == LbL_FecharPlanilha && e->type() == QEvent::MouseButtonRelease) {
        EmSuaVez([this] { Fechar(); });
        return true;
    }
    if (objeto == sp_plan) {
        // Dragging the splitter widens the panel to its left.
        static int inicioX = 0, larguraInicio = 0;
        if (e->type() == QEvent::MouseButtonPress) {
            inicioX = static_cast<QMouseEvent*>(e)->globalPosition().toPoint().x();
            larguraInicio = Pan_Ext->width();
            return true;
        }
        if (e->type() == QEvent::MouseMove) {
            // Global coordinates are used because the splitter moves along with the panel it
            // resizes. Pressed at 1000 with a width of 253, a move to 960 gives 293; a move to
            // 1200 would give 53 and is held at 90.
            const int x = static_cast<QMouseEvent*>(e)->globalPosition().toPoint().x();
            Pan_Ext->setFixedWidth(std::max(LarguraMinima, larguraInicio + inicioX - x));
            return true;
        }
        return false;
    }
    if (objeto == Grid) {
        if (e->type() == QEvent::FocusIn) janela_.EditandoPlanilha = 1;
        // Opening a cell editor also takes the focus from the table, but the editor is a child of
        // it, so the sheet still counts as being edited.
        if (e->type() == QEvent::FocusOut && !Grid->isAncestorOf(QApplication::focusWidget()))
            janela_.EditandoPlanilha = 0;
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (GridKeyDown(k->key())) return true;
            // A character that opens the editor is filtered like one typed into it.
            const std::string t = plat::QStringParaAnsi(k->text());
            // Control codes below the space, such as Enter and Backspace, skip the filter. The
            // unsigned cast keeps accented ANSI letters, negative in a signed char, from being
            // mistaken for them.
            if (t.size() == 1 && static_cast<unsigned char>(t[0]) >= ' ') {
                const CGfx3D* v = Vista();
                const std::string atual =
                    v ? v->GradePlanilha.Celula(v->GradePlanilha.Col, v->GradePlanilha.Row) : "";
                if (GridKeyPress(t[0], atual) == 0) return true;
            }
        }
        return false;
    }
    if (objeto == Grid->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::ContextMenu) {
            const QPoint p = e->type() == QEvent::ContextMenu
                                 ? static_cast<QContextMenuEvent*>(e)->pos()
                                 : static_cast<QMouseEvent*>(e)->position().toPoint();
            const int linha = Grid->rowAt(p.y()), coluna = Grid->columnAt(p.x());
            if (e->type() == QEvent::ContextMenu) {
                GridContextPopup(coluna, linha, Grid->viewport()->mapToGlobal(p));
                return true;
            }
            // Clicks on headings or below the last row are redirected and swallowed, otherwise the
            // table would act on the heading itself. Clicks on data cells go on to the table.
            if (linha <= 0 || coluna == 0) {
                GridMouseDown(coluna, linha);
                return true;
            }
        }
        return false;
    }
    if (objeto->property("EditorPlanilha").toBool() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const std::string t = plat::QStringParaAnsi(k->text());
        if (t.size() == 1 && static_cast<unsigned char>(t[0]) >= ' ') {
            auto* editor = qobject_cast<QLineEdit*>(objeto);
            // The check uses the text in the editor, since the grid keeps the old text until the
            // edit is finished.
            const std::string atual = editor ? plat::QStringParaAnsi(editor->text()) : std::string();
            if (GridKeyPress(t[0], atual) == 0) return true;
        }
    }
    return QObject::eventFilter(objeto, e);
}
