// The geometry, loads and design tool buttons, the toolbar's editing and display buttons and
// the display items of the menus. Most of them only hand a command text to the interpreter or
// flip one display option; they are built from tables. The load-state list, the copy of a
// load state, the layer combo and the hint line have steps of their own.
#include "U_Main3D.h"
#include "U_PainelPlanilha.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "CanvasImagem.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"

namespace {

// The load-state list is drawn by its window, item by item, on a canvas of the item's size.
class DesenhoListaEstados : public QStyledItemDelegate {
public:
    // The delegate keeps only a reference to the window, so the window must outlive it. `pai` owns
    // the delegate, and CriarPainelAcoes passes the list itself.
    DesenhoListaEstados(TFrm_Main& janela, QObject* pai) : QStyledItemDelegate(pai), janela_(janela) {}

    // Gives LB_AcoesDrawItem an image of the item's own size and then copies that image into the
    // view. The window therefore draws in item coordinates and needs to know nothing of scrolling
    // or of the painter's state.
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        const QRect r = opcao.rect;
        // An item squeezed to nothing has no pixels to draw, so no canvas of zero or negative size
        // is created.
        if (r.width() <= 0 || r.height() <= 0) return;
        plat::CanvasImagem canvas(r.width(), r.height());
        // The box starts at 0,0 because the canvas covers just this item; the item's real place in
        // the list is applied only by the drawImage below.
        janela_.LB_AcoesDrawItem(canvas, indice.row(), {0, 0, r.width(), r.height()},
                                 (opcao.state & QStyle::State_Selected) != 0);
        pintor->drawImage(r.topLeft(), canvas.Imagem());
    }
    // Keeps the width Qt works out for the text but fixes the height at 18 pixels.
    // LB_AcoesDrawItem puts the text 2 pixels below the top, so a larger list font needs both
    // values looked at together.
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        return {QStyledItemDelegate::sizeHint(opcao, indice).width(), 18};
    }

private:
    TFrm_Main& janela_;
};

// Clicks on the list, also below its last item (which leaves no selection), double clicks, and
// the keys that move its selection (a choice by keyboard is a click too).
class CliquesListaEstados : public QObject {
public:
    // The list is also the parent of this filter, so the two go together and `lista_` stays valid
    // for as long as the filter lives.
    CliquesListaEstados(TFrm_Main& janela, QListWidget* lista, std::function<void(std::function<void()>)> emSuaVez)
        : QObject(lista), janela_(janela), lista_(lista), emSuaVez_(std::move(emSuaVez)) {}

protected:
    // Installed on both the list and its viewport: mouse positions are relative to the viewport,
    // while the keys are handled for the list object only. Apart from the double click, events go
    // on to the list's normal handling.
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                // Clears the current row before LB_AcoesClick reads it. A click below the last
                // item thus arrives there as row -1, which it turns into state 0.
                if (!lista_->itemAt(m->position().toPoint())) lista_->setCurrentRow(-1);
                emSuaVez_([this] { janela_.LB_AcoesClick(); });
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            // The double click is consumed, so the list's own handling of it does not run. The
            // button release that ends it is still a separate event and goes through the branch
            // above.
            emSuaVez_([this] { janela_.LB_AcoesDblClick(); });
            return true;
        } else if (e->type() == QEvent::KeyRelease && objeto == lista_) {
            // Acts on release because the list has moved its current row on the key press by then,
            // so LB_AcoesClick reads the new row. Other keys do not change the load state here.
            switch (static_cast<QKeyEvent*>(e)->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                emSuaVez_([this] { janela_.LB_AcoesClick(); });
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(objeto, e);
    }

private:
    TFrm_Main& janela_;
    QListWidget* lista_;
    // The window's EmSuaVez, passed in by CriarPainelAcoes; handlers go through it instead of
    // being called from inside the event filter.
    std::function<void(std::function<void()>)> emSuaVez_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Controls built from tables

std::function<void()> TFrm_Main::AcaoDoControle(const SControlePainel& c) {
    // The order of the tests sets the priority: a method of its own wins over a display option,
    // and an option over a command text. The lambdas copy the fields they need, since the tables
    // are temporary and gone by the time of a click.
    if (c.Acao) return [this, acao = c.Acao] { (this->*acao)(); };
    if (c.Opcao) return [this, opcao = c.Opcao, guardado = c.Guardado] { AlternarExibicao(opcao, guardado); };
    if (c.Texto) return [this, texto = c.Texto, guardado = c.Guardado] { EnviarComandoBotao(texto, guardado); };
    // A row with none of the three yields an empty function. CriarMenusExibicao tests for that
    // before it connects, as with "mnu_VistaSuperior".
    return nullptr;
}

// Fills a grid row by row from the table and appends it to the page's layout. The page must
// already have a box layout, and widgets added to it later come below the grid.
void TFrm_Main::CriarBotoes(QWidget* pai, std::initializer_list<SControlePainel> botoes, int colunas) {
    auto* grade = new QGridLayout();
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(2);
    int i = 0;
    for (const SControlePainel& c : botoes) {
        // The caption doubles as the hint when the row has none: "SB_GeoMove" shows "Barras" with
        // the hint "Mover barras", while "SB_GeoDiv" uses "Dividir" for both.
        QToolButton* b = Botao(nullptr, c.Nome, c.Dica ? c.Dica : c.Legenda, AcaoDoControle(c));
        // The parent is set here because the grid does not belong to a widget yet. The page then
        // owns the button, and the findChild calls made after this method can reach it.
        b->setParent(pai);
        b->setText(plat::AnsiParaQString(c.Legenda));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Only rows with a display option get a tick. A button whose own method reads the tick
        // must be made checkable by its caller, as CriarPainelAcoes does for SB_AcExQDist.
        if (c.Opcao) b->setCheckable(true);
        // With 2 columns, the sixth button (i = 5) lands in row 2, column 1, both counted from 0.
        grade->addWidget(b, i / colunas, i % colunas);
        ++i;
    }
    // Without a box layout there is nowhere to put the grid, so it is deleted. That removes the
    // layout only; the buttons stay as children of `pai`.
    if (auto* coluna = qobject_cast<QBoxLayout*>(pai->layout()))
        coluna->addLayout(grade);
    else
        delete grade;
}

// Sends a button's command text to the interpreter, if the view allows it.
void TFrm_Main::EnviarComandoBotao(const char* texto, bool guardado) {
    // Guarded rows need an unblocked view, the others just an open drawing. The same test stands
    // in AlternarExibicao, which uses Gfx3D straight after it and so relies on an unblocked view
    // having a drawing.
    if (guardado ? VistaBloqueada() : !Gfx3D) return;
    ExecutarComando(texto);
}

// Flips one option given as a pointer to a member, so a single method serves every option row of
// the tables.
void TFrm_Main::AlternarExibicao(std::uint8_t CExibir::*opcao, bool guardado) {
    if (guardado ? VistaBloqueada() : !Gfx3D) return;
    CExibir& e = *Gfx3D->Exibir;
    // The new value comes from the option, not from the tick of the control that was clicked. A
    // button and a menu item can therefore share one option, as SB_ExNumNo and mnu_NumNos do. Any
    // nonzero value becomes 0, and 0 becomes 1.
    e.*opcao = e.*opcao ? 0 : 1;
    Gfx3D->Redesenhar();
    // Sent after the change, so that whatever refreshes the interface sees the new value.
    MensagemGfx("UPDATE_IHM", nullptr);
}

// ---------------------------------------------------------------------------------------------
// Panels

void TFrm_Main::CriarPainelGeometria() {
    // Every page gets a vertical box layout, which CriarBotoes needs to place its grid and which
    // the static_casts below take for granted.
    const auto pagina = [this](const char* nome, const char* titulo) {
        auto* w = new QWidget(pc_gEsq);
        w->setObjectName(nome);
        auto* coluna = new QVBoxLayout(w);
        coluna->setContentsMargins(2, 2, 2, 2);
        pc_gEsq->addTab(w, plat::AnsiParaQString(titulo));
        return w;
    };
    QWidget* ts_gBarras = pagina("ts_gBarras", "Barras");
    CriarBotoes(ts_gBarras,
                {
                    {"SB_GeoBarras", "Barras", nullptr, true, "LINE"},
                    {"SB_GeoPropriedades", "Propriedades", nullptr, true, "PRO"},
                    {"SB_GeoEditar", "Editar", nullptr, true, nullptr, nullptr, &TFrm_Main::SB_GeoEditarClick},
                    {"SB_GeoDiv", "Dividir", nullptr, true, "DIV"},
                    {"SB_GeoUnir", "Unir Barras", nullptr, true, "UNIR"},
                    {"SB_GeoFillet", "Unir extremos", nullptr, false, "FILLET"},
                    {"SB_GetTrim", "Estender", nullptr, false, "TRIM"},
                    {"SB_GeoBreak", "Interseccionar", nullptr, false, "BREAK"},
                    {"SB_GeoDup", "Copiar", nullptr, true, "DUP"},
                    {"SB_GeoArray", "Array", nullptr, true, "ARRAY"},
                    {"SB_GeoEspelha", "Espelhar", nullptr, true, "MIRROR"},
                    {"SB_GeoMove", "Barras", "Mover barras", true, "MOVE"},
                    {"SB_GeoRot", "Rotacionar", nullptr, false, "ROTATE"},
                    {"SB_GeoEscala", "Escalar", nullptr, true, "SCALE"},
                    {"SB_GeoInv", "Inverter", nullptr, true, "INVERT"},
                    {"SB_GeoRenum", "Renumerar", nullptr, true, "RENUM"},
                    {"SpeedButton2", "Descon.", nullptr, false, "DESCON"},
                    {"SpeedButton27", "OffSet", nullptr, false, "OFFSET"},
                    {"SpeedButton40", "Barra Solta", nullptr, false, "BS"},
                    {"SpeedButton41", "Subestrutura", nullptr, false, "SE"},
                },
                2);
    // The stretch takes up the free height below the buttons and keeps them at the top, so it has
    // to be added last.
    static_cast<QBoxLayout*>(ts_gBarras->layout())->addStretch(1);
    // Looked up by object name, so the text here and the name in the table must change together.
    SB_GeoBarras = ts_gBarras->findChild<QToolButton*>(QStringLiteral("SB_GeoBarras"));
    SB_GeoEditar = ts_gBarras->findChild<QToolButton*>(QStringLiteral("SB_GeoEditar"));

    // The bar spreadsheets of the "Editar" button.
    POP_Editar = new QMenu(this);
    POP_Editar->setObjectName("POP_Editar");
    QAction* barras = POP_Editar->addAction(plat::AnsiParaQString("Conectividade das &Barras "));
    barras->setObjectName("ppm_Barras");
    // PainelPlanilha is read when the item is chosen, not now, so the panel need not exist while
    // the menu is being built.
    connect(barras, &QAction::triggered, this, [this] { EmSuaVez([this] { PainelPlanilha->ppm_BarrasClick(); }); });
    QAction* propriedades = POP_Editar->addAction(plat::AnsiParaQString("&Propriedades das Barras"));
    propriedades->setObjectName("ppm_Propriedades");
    connect(propriedades, &QAction::triggered, this,
            [this] { EmSuaVez([this] { PainelPlanilha->ppm_PropriedadesClick(); }); });

    QWidget* ts_gNos = pagina("ts_gNos", "Nós");
    CriarBotoes(ts_gNos,
                {
                    {"SB_GeoCoordenadas", "Coordenadas", nullptr, true, "NOS"},
                    {"SB_GeoVinculacao", "Vinculação", nullptr, true, "VINC"},
                    {"SB_GeoST", "Nós", "Mover nós", true, "STRETCH"},
                    {"sb_nsr", "Nós S.R.", nullptr, false, "NSR"},
                    {"SpeedButton1", "Renumerar Nós", nullptr, false, "RENUMN"},
                },
                2);
    // The node coordinates spreadsheet.
    Botao(ts_gNos, "SpeedButton6", "Editar", [this] { PainelPlanilha->SpeedButton6Click(); });
    static_cast<QBoxLayout*>(ts_gNos->layout())->addStretch(1);

    QWidget* ts_gEixos = pagina("ts_gEixos", "Eixos");
    CriarBotoes(ts_gEixos,
                {
                    {"SB_AddEixo", "Novo Eixo", nullptr, false, "ADDEIXO"},
                    {"SpeedButton16", "Renomear", nullptr, false, nullptr, nullptr, &TFrm_Main::SpeedButton16Click},
                    {"SpeedButton128", "Ren. Todos", nullptr, false, nullptr, nullptr,
                     &TFrm_Main::SpeedButton128Click},
                },
                2);
    static_cast<QBoxLayout*>(ts_gEixos->layout())->addStretch(1);
}

void TFrm_Main::SpeedButton16Click() {
    if (!Gfx3D) return;
    ExecutarComando("RENOMEAREIXO");
    // The drawing is tested again because the command just run may have left Gfx3D null.
    if (Gfx3D) Gfx3D->Redesenhar();
}

void TFrm_Main::SpeedButton128Click() {
    if (!Gfx3D) return;
    ExecutarComando("RENOMEARTODOSEIXOS");
    if (Gfx3D) Gfx3D->Redesenhar();
}

// Expects Pan_AcoesTools to have its layout already: a box layout for the button grid, to which
// the load-state list is then added underneath.
void TFrm_Main::CriarPainelAcoes() {
    CriarBotoes(Pan_AcoesTools,
                {
                    {"SB_AcQConc", "Ação Conc.", nullptr, true, "CC"},
                    {"SB_AcExQConc", "Exibir Con", nullptr, true, nullptr, &CExibir::ValorCC},
                    {"SB_AcQDist", "Ação Distr.", nullptr, true, "CD"},
                    {"SB_AcExQDist", "Exibir Dist.", nullptr, true, nullptr, nullptr,
                     &TFrm_Main::SB_AcExQDistClick},
                    {"SB_AcCopiaEstado", "Copiar Estado", nullptr, true, nullptr, nullptr,
                     &TFrm_Main::SB_AcCopiaEstadoClick},
                    {"SpeedButton26", "Editar", nullptr, false, nullptr, nullptr, &TFrm_Main::SpeedButton26Click},
                },
                2);
    SB_AcExQDist = Pan_AcoesTools->findChild<QToolButton*>(QStringLiteral("SB_AcExQDist"));
    // Its row carries a method instead of an option, so CriarBotoes left it without a tick, and
    // SB_AcExQDistClick reads that tick.
    SB_AcExQDist->setCheckable(true);
    SB_AcCopiaEstado = Pan_AcoesTools->findChild<QToolButton*>(QStringLiteral("SB_AcCopiaEstado"));

    LB_Acoes = new QListWidget(Pan_AcoesTools);
    LB_Acoes->setObjectName(componentes_janela::LB_Acoes);
    LB_Acoes->setUniformItemSizes(true);
    // A view does not take ownership of its delegate, so the list is passed as parent to have it
    // deleted along with the list.
    LB_Acoes->setItemDelegate(new DesenhoListaEstados(*this, LB_Acoes));
    auto* cliques =
        new CliquesListaEstados(*this, LB_Acoes, [this](std::function<void()> acao) { EmSuaVez(std::move(acao)); });
    // Both installations are needed: the viewport receives the mouse events, the list itself the
    // keys.
    LB_Acoes->viewport()->installEventFilter(cliques);
    LB_Acoes->installEventFilter(cliques);
    Pan_AcoesTools->layout()->addWidget(LB_Acoes);
}

void TFrm_Main::CriarBotoesDimensionar(QWidget* pagina) {
    CriarBotoes(pagina, {
                            {"SB_Dimensionar", "Dim. Barra", nullptr, false, nullptr, nullptr,
                             &TFrm_Main::SB_DimensionarClick},
                            {"SB_ExPercentagem", "Exibir %", nullptr, false, nullptr, &CExibir::PercentualDim},
                            {"SB_ExibirPerfil", "Exibir Dim.", nullptr, false, nullptr, &CExibir::NomePerfil},
                            {"SB_AtualizarProp", "Atualizar Prop.", nullptr, false, "TA"},
                        });
    auto* atualizar = pagina->findChild<QToolButton*>(QStringLiteral("SB_AtualizarProp"));
    // The button is created but kept hidden and disabled, so its "TA" command cannot be started by
    // a click; it can still be found by name.
    atualizar->hide();
    atualizar->setEnabled(false);
}

void TFrm_Main::CriarBotoesExibicao(QWidget* barra) {
    // Each row needs its own hint here, since CriarBotoesBarra passes it on as it is, without
    // falling back to the caption as CriarBotoes does.
    const SControlePainel botoes[] = {
        {"SB_ZoomWindow", "Zoom janela", "Enquadrar", true, nullptr, nullptr, &TFrm_Main::SB_ZoomWindowClick},
        {"SB_Pan", "Mover", "Mover tela", true, nullptr, nullptr, &TFrm_Main::SB_PanClick},
        {"SB_CP", "CP", "Copiar propriedades", true, "CP"},
        {"SB_DEL", "Excluir", "Excluir", true, "ERASE"},
        {"SpeedButton5", "Avisos", "Exibir avisos / Teste de consistência", true, "CONSISTENCIA"},
        {"SB_ExNumNo", "Nº nós", "Exibir numeração dos nós", true, nullptr, &CExibir::NumNos},
        {"SB_ExNumBar", "Nº barras", "Exibir numeração das barras", true, nullptr, &CExibir::NumBarras},
        {"SB_ExVinc", "Vínculos", "Exibir vinculação", true, nullptr, &CExibir::Vinculos},
        {"SB_Layer", "Layers", "Layers", false, "Janela_LAYER"},
    };
    CriarBotoesBarra(barra, botoes);
}

void TFrm_Main::CriarBotoesBarra(QWidget* barra, std::span<const SControlePainel> botoes) {
    for (const SControlePainel& c : botoes) {
        QToolButton* b = Botao(barra, c.Nome, c.Dica, AcaoDoControle(c));
        b->setText(plat::AnsiParaQString(c.Legenda));
        if (c.Opcao) b->setCheckable(true);
    }
}

// Adds the table-driven items to three existing menus and creates the hidden views menu. The items
// go through AcaoDoControle like the buttons, so both follow the same guards.
void TFrm_Main::CriarMenusExibicao(QMenu* editar, QMenu* exibir, QMenu* ferramentas) {
    const auto itens = [this](QMenu* menu, std::initializer_list<SControlePainel> controles, bool visiveis) {
        for (const SControlePainel& c : controles) {
            QAction* a = menu->addAction(plat::AnsiParaQString(c.Legenda));
            a->setObjectName(c.Nome);
            a->setVisible(visiveis);
            if (c.Opcao) a->setCheckable(true);
            // Rows without an action still become menu items, but nothing is connected to them.
            if (auto acao = AcaoDoControle(c)) connect(a, &QAction::triggered, this, [this, acao] { EmSuaVez(acao); });
        }
    };
    // The menu items come first, where the user looks for them.
    QAction* primeiro = editar->actions().isEmpty() ? nullptr : editar->actions().front();
    // A throwaway menu, used so that `itens`, which can only append, also serves for items that
    // must go to the front.
    QMenu desfazer;
    itens(&desfazer,
          {{"Desfazer1", "&Desfazer  Ctrl+Z", nullptr, true, nullptr, nullptr, &TFrm_Main::SB_UndoClick},
           {"Refazer1", "&Refazer  Ctrl+Y", nullptr, true, nullptr, nullptr, &TFrm_Main::SB_RedoClick}},
          true);
    for (QAction* a : desfazer.actions()) {
        // The temporary menu owns its actions and would delete them at the end of this method, so
        // the window takes them over.
        a->setParent(this);
        // Each action goes right before the old first item, which keeps their order: undo, redo,
        // the separator, then the earlier items.
        editar->insertAction(primeiro, a);
    }
    editar->insertSeparator(primeiro);

    exibir->addSeparator();
    itens(exibir,
          {{"mnu_NumNos", "Numeração dos &nós", nullptr, true, nullptr, &CExibir::NumNos},
           {"mnu_NumBarras", "Numeração das &barras", nullptr, true, nullptr, &CExibir::NumBarras},
           {"mnu_ExVinculacao", "&Vinculação", nullptr, true, nullptr, &CExibir::Vinculos}},
          true);

    itens(ferramentas,
          {{"mnu_UnirBarrasSP", "Remover barras sobrepostas", nullptr, false, nullptr, nullptr,
            &TFrm_Main::mnu_UnirBarrasSPClick}},
          false);

    // Stored views and presets: kept out of sight, as the layer editor and the combo serve.
    QMenu* vistas = menuBar()->addMenu(plat::AnsiParaQString("&Vistas"));
    vistas->setObjectName("mnu_Vistas");
    // Hides the whole menu from the menu bar; its items are created invisible as well, so showing
    // the menu alone would reveal nothing.
    vistas->menuAction()->setVisible(false);
    itens(vistas,
          {{"mnu_VistaListas", "&Listas", nullptr, false, "VISTAS"},
           {"mnu_VistaIsoSW", "Isométrica SW", nullptr, false, "ISO_SW"},
           {"mnu_VistaIsoSE", "Isométrica SE", nullptr, false, "ISO_SE"},
           {"mnu_VistaIsoNW", "Isométrica NW", nullptr, false, "ISO_NW"},
           {"mnu_VistaIsoNE", "Isométrica NE", nullptr, false, "ISO_NE"},
           {"mnu_VistaSuperior", "Superior", nullptr, false},
           {"mnu_VistaInferior", "Inferior", nullptr, false},
           {"mnu_VistaEsquerda", "Esquerda", nullptr, false},
           {"mnu_VistaDireita", "Direita", nullptr, false},
           {"mnu_VistaFrontal", "Frontal", nullptr, false},
           {"mnu_VistaTraseira", "Traseira", nullptr, false},
           {"mnu_Rotator", "Rotacionar", nullptr, false}},
          false);
}

// ---------------------------------------------------------------------------------------------
// Handlers with steps of their own

void TFrm_Main::SB_UndoClick() {
    // The menu item is not disabled here when there is nothing to undo, so the state of the
    // toolbar button decides for both.
    if (VistaBloqueada() || !SB_Undo->isEnabled()) return;
    ExecutarComando("UNDO");
}

void TFrm_Main::SB_RedoClick() {
    if (VistaBloqueada() || !SB_Redo->isEnabled()) return;
    ExecutarComando("REDO");
}

void TFrm_Main::SB_ZoomWindowClick() {
    if (VistaBloqueada()) return;
    // Suspending has to come before the new command is started; the other way round it would act
    // on ZBOX itself. SB_PanClick keeps the same order.
    Gfx3D->SuspenderComando();
    ExecutarComando("ZBOX");
}

void TFrm_Main::SB_PanClick() {
    if (VistaBloqueada()) return;
    Gfx3D->SuspenderComando();
    ExecutarComando("PAN");
}

void TFrm_Main::mnu_SombraClick() {
    if (!Gfx3D) return;
    // The tick and the option turn together (Qt may have turned the tick already).
    const bool marcado = !Gfx3D->Exibir->Sombra;
    mnu_Sombra->setChecked(marcado);
    Gfx3D->Exibir->Sombra = marcado ? 1 : 0;
    Gfx3D->Redesenhar();
    MensagemGfx("UPDATE_IHM", nullptr);
}

// Refreshes the interface without losing the user's choice. The index is saved first because the
// refresh may change the combo, and it is put back with signals blocked so that this does not
// count as a new choice.
void TFrm_Main::CB_LayersClick() {
    const int escolhido = CB_Layers->currentIndex();
    MensagemGfx("UPDATE_IHM", nullptr);
    const QSignalBlocker bloqueio(CB_Layers);
    CB_Layers->setCurrentIndex(escolhido);
}

void TFrm_Main::CB_LayersChange() {
    if (!Gfx3D) return;
    // The index is read once, before any command can alter the combo, and is appended to both
    // texts: index 2 gives "__SET_LAYER2" and then "CURLAYER2".
    const std::string indice = std::to_string(CB_Layers->currentIndex());
    Gfx3D->ExecutarComando("__SET_LAYER" + indice, plat::OrigemTeclado);
    // Gfx3D is checked after each command, since a command may end with the drawing gone.
    if (!Gfx3D) return;
    Gfx3D->ExecutarComando("CURLAYER" + indice, plat::OrigemTeclado);
    if (!Gfx3D) return;
    const QSignalBlocker bloqueio(CB_Layers);
    // Shows the layer the model holds as current, which need not be the one chosen if the commands
    // did not accept it. The blocker keeps this from being reported as another change.
    CB_Layers->setCurrentIndex(Gfx3D->Modelo->Geometria.Layers.GetLayerAtual());
}

void TFrm_Main::SB_GeoEditarClick() {
    if (VistaBloqueada()) return;
    POP_Editar->popup(QCursor::pos());
}

void TFrm_Main::SB_AcExQDistClick() {
    if (VistaBloqueada()) return;
    // Unlike AlternarExibicao, this copies the button's tick into the option, so the tick is the
    // source and Qt has already turned it when the click arrives.
    Gfx3D->Exibir->ValorCD = SB_AcExQDist->isChecked() ? 1 : 0;
    Gfx3D->Redesenhar();
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::SpeedButton26Click() {
    if (Gfx3D) PainelPlanilha->SpeedButton26Click();
}

void TFrm_Main::SB_AcCopiaEstadoClick() {
    if (VistaBloqueada()) return;
    // Checked before the question, so the user is not asked about a copy that cannot be made. One
    // state below the limit still passes.
    if (Gfx3D->Modelo->Carregamentos.NumeroEstados() >= MaximoEstados) {
        plat::Ui().MostrarMensagem("Não é permitido inserir mais de " + std::to_string(MaximoEstados) + " estados.");
        return;
    }
    // Only Yes creates the state; No and Cancel both leave everything as it is.
    if (plat::Ui().CaixaMensagem(
            "Você gostaria de criar um novo estado de cargas e copiar as cargas do estado atual para ele?",
            "Quelmar", plat::BotoesMsg::YesNoCancel, plat::IconeMsg::Pergunta) == plat::IDYES)
        ExecutarComando("CPEA");
}

void TFrm_Main::LB_AcoesDrawItem(plat::Canvas& canvas, int indice, const plat::Retangulo& caixa, bool selecionado) {
    // The row is checked against the list because the item's text is read from it next.
    if (!Gfx3D || indice < 0 || indice >= LB_Acoes->count()) return;
    const CModelo& m = *Gfx3D->Modelo;
    const std::string texto = plat::QStringParaAnsi(LB_Acoes->item(indice)->text());

    canvas.Brush.Color(selecionado ? plat::clLime : plat::DeQColor(LB_Acoes->palette().color(QPalette::Base)));
    canvas.FillRect(caixa);
    const QFont fonteLista = LB_Acoes->font();
    canvas.Font.Name = plat::QStringParaAnsi(fonteLista.family());
    // Qt reports -1 as point size for a font set in pixels; the canvas then keeps its own size.
    if (fonteLista.pointSize() > 0) canvas.Font.Size = fonteLista.pointSize();
    canvas.Font.Color = plat::clBlue;
    // With the self-weight switch on only its state is marked; off, every state is.
    if (m.Opcoes.AtualizarPesoProprio) {
        int pesoProprio = -1;
        // The search stops at the first item bearing the self-weight state's name. If none does,
        // the index stays -1, no row matches it and every row is drawn plain.
        for (int i = 0; i < LB_Acoes->count() && pesoProprio < 0; ++i)
            if (plat::QStringParaAnsi(LB_Acoes->item(i)->text()) == m.NomeEstadoPesoProprio) pesoProprio = i;
        canvas.Font.Style = indice == pesoProprio ? plat::EstiloFonte::Bold | plat::EstiloFonte::Underline : 0;
    } else {
        canvas.Font.Style = plat::EstiloFonte::Underline;
    }
    canvas.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
    // Centres the text: in a box 120 wide, a text of 40 starts at 40. A text wider than the box
    // gets a negative offset and is cut on both sides.
    canvas.TextOut(caixa.Left + (caixa.Width() - canvas.TextWidth(texto)) / 2, caixa.Top + 2, texto);
}

void TFrm_Main::LB_AcoesClick() {
    if (!Gfx3D) return;
    CCarregamentos& c = Gfx3D->Modelo->Carregamentos;
    const int selecionado = LB_Acoes->currentRow();
    // There is always a current state, so no selection (-1) falls back to state 0.
    c.SetEstadoAtual(selecionado < 0 ? 0 : selecionado);
    {
        const QSignalBlocker bloqueio(LB_Acoes);
        // The row is read back from the model, so the list shows the state really in force even if
        // the model took another one. Signals are blocked because this is no choice by the user.
        LB_Acoes->setCurrentRow(c.GetEstadoAtual());
    }
    Gfx3D->Redesenhar();
}

void TFrm_Main::LB_AcoesDblClick() {
    if (!Gfx3D) return;
    // The names come from the model alone, so which item was double-clicked makes no difference
    // here.
    Acionar(Ganchos.ExecutarCarregamentos, "ExecutarCarregamentos", Gfx3D->Modelo->NomesEstadosTravados());
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::SB_DimensionarClick() {
    if (!Gfx3D) return;
    ExecutarComando("DB");
    // Comes after the command so the spreadsheet shows its outcome, and is skipped while the panel
    // is hidden.
    if (PainelPlanilha->Visivel()) PainelPlanilha->Comando("PLAN_DIM");
}

void TFrm_Main::mnu_UnirBarrasSPClick() {
    if (Gfx3D) Gfx3D->RemoverBarrasSobrepostas();
}

// ---------------------------------------------------------------------------------------------
// Hint line and show

void TFrm_Main::AppHint(const std::string& dica) {
    // Only the first bar splits the hint, and the status line shows what follows it:
    // "Excluir|Apaga barras" gives "Apaga barras". Without a bar the whole text is shown, and an
    // empty hint clears the line.
    const std::size_t barra = dica.find('|');
    Status->Painel[0]->setText(plat::AnsiParaQString(barra == std::string::npos ? dica : dica.substr(barra + 1)));
}

void TFrm_Main::FormShow() {
    tb_fatChange();
}

bool TFrm_Main::event(QEvent* e) {
    // Qt sends this event when the pointer enters or leaves a control with a status tip. Returning
    // true keeps QMainWindow from also showing the text in its own way.
    if (e->type() == QEvent::StatusTip) {
        AppHint(plat::QStringParaAnsi(static_cast<QStatusTipEvent*>(e)->tip()));
        return true;
    }
    return QMainWindow::event(e);
}

void TFrm_Main::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. FormShow runs only when the program itself shows the window, which may happen more
    // than once.
    if (!e->spontaneous()) FormShow();
}
