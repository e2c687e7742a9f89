// The design page panel (its four tabs: bars, combined members, composite beams, groups), the
// columns tab of the results page, the rigid-diaphragm buttons of the geometry page and the
// connection buttons: which command each button sends, how the four design lists are filled
// from the model and kept in step with it, and what Delete and double clicks do in them.
#include "U_Main3D.h"
#include "U_PainelPlanilha.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

#include "CanvasImagem.h"
#include "f_rtf.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

namespace {

// Counted from zero, so this is the second tab; pc_Result_esqChange compares currentIndex() with
// it, and a tab inserted before the columns tab means changing this number too.
constexpr int AbaPilares = 1; // ts_dB1B2 in pc_Result_esq

// The composite-beam list is drawn by the window, item by item, on a canvas of the item's size.
class DesenhoListaVM : public QStyledItemDelegate {
public:
    // The list passed as parent owns the delegate. The window is kept by reference, so it has to
    // outlive the list.
    DesenhoListaVM(TFrm_Main& janela, QObject* pai) : QStyledItemDelegate(pai), janela_(janela) {}

    // The row is drawn into an image of its own and then copied to the screen, so lbx_vmDrawItem
    // works in coordinates that start at 0,0 whatever the scroll position. For an item at (0, 40)
    // measuring 120 by 20, the box passed is {0, 0, 120, 20} and the image lands at (0, 40).
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        const QRect r = opcao.rect;
        // An item squeezed to nothing gets no canvas, since there would be no pixels to draw on.
        if (r.width() <= 0 || r.height() <= 0) return;
        plat::CanvasImagem canvas(r.width(), r.height());
        janela_.lbx_vmDrawItem(canvas, indice.row(), {0, 0, r.width(), r.height()},
                               (opcao.state & QStyle::State_Selected) != 0);
        pintor->drawImage(r.topLeft(), canvas.Imagem());
    }

private:
    TFrm_Main& janela_;
};

// Key releases, mouse releases and double clicks of a list, handed to the window's handlers in
// their turn among the inputs.
class EventosLista : public QObject {
public:
    // An action left empty means the event is ignored: eventFilter tests each one before using it.
    struct Acoes {
        std::function<void(int tecla)> TeclaSolta;
        std::function<void()> MouseSolto;
        std::function<void()> DuploClique;
    };
    // The filter is a child of the list, so Qt deletes both together; this is why callers create
    // it with new and keep no pointer.
    EventosLista(QListWidget* lista, Acoes acoes, std::function<void(std::function<void()>)> emSuaVez)
        : QObject(lista), acoes_(std::move(acoes)), emSuaVez_(std::move(emSuaVez)) {
        // Both objects need the filter: Qt delivers key events to the list itself but mouse events
        // to its viewport. With only one installed, either Delete or the clicks would go
        // unnoticed.
        lista->installEventFilter(this);
        lista->viewport()->installEventFilter(this);
    }

protected:
    // The filter sees the event before the list does and only observes it: the base class returns
    // false, so the list still does its own selecting and scrolling. A double click arrives from
    // Qt as press, release, double click, release, so MouseSolto is handed over twice, with
    // DuploClique between the two.
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease && acoes_.TeclaSolta) {
            // The key is copied out because the event belongs to Qt and must not be used after
            // this call, while the action may run later.
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            emSuaVez_([this, tecla] { acoes_.TeclaSolta(tecla); });
        } else if (e->type() == QEvent::MouseButtonRelease && acoes_.MouseSolto) {
            emSuaVez_(acoes_.MouseSolto);
        } else if (e->type() == QEvent::MouseButtonDblClick && acoes_.DuploClique) {
            emSuaVez_(acoes_.DuploClique);
        }
        return QObject::eventFilter(objeto, e);
    }

private:
    Acoes acoes_;
    std::function<void(std::function<void()>)> emSuaVez_;
};

// Makes a tab page with a vertical layout already in place. Lista adds to that layout, and the
// Dimensionar tab casts it to QBoxLayout, so the layout type matters to callers.
QWidget* Aba(QTabWidget* abas, const char* nome, const char* titulo) {
    auto* w = new QWidget(abas);
    w->setObjectName(nome);
    auto* coluna = new QVBoxLayout(w);
    coluna->setContentsMargins(2, 2, 2, 2);
    abas->addTab(w, plat::AnsiParaQString(titulo));
    return w;
}

// Appends the list below whatever the parent's layout already holds, so it is called after
// CriarBotoes to sit under the buttons. The parent must have a layout; a null dica leaves the list
// without a tooltip.
QListWidget* Lista(QWidget* pai, const char* nome, const char* dica) {
    auto* l = new QListWidget(pai);
    l->setObjectName(nome);
    if (dica) l->setToolTip(plat::AnsiParaQString(dica));
    pai->layout()->addWidget(l);
    return l;
}

// The row counts from zero, and -1 means that no item is current. Callers check the range before
// using it.
int Selecionado(const QListWidget* lista) {
    return lista->currentRow();
}

// After a refill: the position asked for when it is an item, else the one selected before.
void Reselecionar(QListWidget* lista, int posicao, int anterior) {
    // With three items and row 1 selected before, a request for 2 gives 2, while -1 or 7 gives
    // back 1. If row 4 was selected before and the request is -1, neither fits and the selection
    // is cleared.
    const int p = posicao >= 0 && posicao < lista->count() ? posicao : anterior;
    lista->setCurrentRow(p >= 0 && p < lista->count() ? p : -1);
}

// Rebuilds the whole list. The old row has to be read first, because clear() also drops the
// current row and nothing would be left to restore.
void Preencher(QListWidget* lista, const std::vector<std::string>& itens, int posicao) {
    const int anterior = Selecionado(lista);
    lista->clear();
    for (const std::string& t : itens)
        lista->addItem(plat::AnsiParaQString(t));
    Reselecionar(lista, posicao, anterior);
}

constexpr const char* DicaListaGrupos = "Duplo clique para dimensionar, precione DEL para excluir.";

} // namespace

// ---------------------------------------------------------------------------------------------
// Building

void TFrm_Main::CriarPainelDimensionamento() {
    // The tool panel at index 4 and its layout must exist before this runs.
    pc_DimEsq = new QTabWidget(PaineisFerramentas[4]);
    pc_DimEsq->setObjectName("pc_DimEsq");
    pc_DimEsq->setTabPosition(QTabWidget::West);
    PaineisFerramentas[4]->layout()->addWidget(pc_DimEsq);

    QWidget* ts_dDim = Aba(pc_DimEsq, "ts_dDim", "Dimensionar");
    CriarBotoesDimensionar(ts_dDim);
    // A row ends in what its button works through: a command text, a pointer to a CExibir member,
    // or a method of this window. The nullptr entries before it hold the places of the kinds not
    // used.
    CriarBotoes(ts_dDim, {
                             {"SB_Travamento", "Trav. Lateral", nullptr, false, "TRAVAMENTO"},
                             {"SpeedButton13", "Planilha", nullptr, false, nullptr, nullptr,
                              &TFrm_Main::SpeedButton13Click},
                             {"SpeedButton14", "Auto Dim.", nullptr, false, nullptr, nullptr,
                              &TFrm_Main::SpeedButton14Click},
                             {"SB_ViewTrav", "Exibir Trav.", nullptr, false, nullptr, &CExibir::Travamento},
                             {"SpeedButton19", "Exibir Cores", nullptr, false, nullptr, &CExibir::DimCor},
                             {"SB_Perfis", "Exibir Seção", nullptr, false, nullptr, &CExibir::ExibirSecao},
                         });
    // findChild looks the button up by the name given in the table above, and its result is used
    // without a test. Renaming a button there means renaming it here, and this must stay after
    // CriarBotoes.
    ts_dDim->findChild<QToolButton*>(QStringLiteral("SpeedButton13"))->setProperty("Tag", 3);
    ts_dDim->findChild<QToolButton*>(QStringLiteral("SpeedButton19"))->setProperty("Tag", 6);
    // This tab has no list to take up the spare height, so the stretch keeps the buttons together
    // at the top.
    static_cast<QBoxLayout*>(ts_dDim->layout())->addStretch(1);

    QWidget* ts_dCom = Aba(pc_DimEsq, "ts_dCom", "Combinadas");
    CriarBotoes(ts_dCom, {
                             {"SB_Combinadas", "Comb. Barras", nullptr, false, "COMB"},
                             {"sb_dExibirCom", "Exibir", nullptr, false, nullptr, &CExibir::Combinadas},
                         });
    lbx_cmb = Lista(ts_dCom, componentes_janela::lbx_cmb, nullptr);

    QWidget* ts_dVM = Aba(pc_DimEsq, "ts_dVM", "VigaMista");
    CriarBotoes(ts_dVM, {
                            {"sb_DimVm", "Dim. VM", nullptr, false, "DIM_VM"},
                            {"SB_MontarVM", "Adicionar", nullptr, false, "VIGAMISTA"},
                            {"SB_RedefinirVM", "Redefinir", nullptr, false, "REDEFINIR_VM"},
                            {"sb_dExibirVM", " Exibir", nullptr, false, nullptr, &CExibir::VigasMistas},
                        });
    lbx_vm = Lista(ts_dVM, "lbx_vm",
                   "Para apagar uma VM pressione delete. O sinal de ??? indica problemas na VM. ");
    // setItemDelegate does not take ownership, so the list is also given as the delegate's parent
    // to have it deleted with the list.
    lbx_vm->setItemDelegate(new DesenhoListaVM(*this, lbx_vm));

    QWidget* ts_dGrupos = Aba(pc_DimEsq, "ts_dGrupos", "Grupos");
    // The Dim. Grupo button shares its handler with a double click on the list, so a change to
    // lbx_gruposDblClick affects both.
    CriarBotoes(ts_dGrupos, {
                                {"SpeedButton39", "Dim. Grupo", nullptr, false, nullptr, nullptr,
                                 &TFrm_Main::lbx_gruposDblClick},
                                {"SpeedButton7", "Adicionar", nullptr, false, nullptr, nullptr,
                                 &TFrm_Main::SpeedButton7Click},
                                {"SpeedButton30", "Remover", nullptr, false, nullptr, nullptr,
                                 &TFrm_Main::SpeedButton30Click},
                                {"SpeedButton11", " +Barras", nullptr, false, nullptr, nullptr,
                                 &TFrm_Main::SpeedButton11Click},
                                {"SpeedButton25", " - Barras", nullptr, false, nullptr, nullptr,
                                 &TFrm_Main::SpeedButton25Click},
                            });
    // The click handlers do not read these properties: SpeedButton7Click, SpeedButton11Click and
    // SpeedButton25Click pass the same numbers to BotaoGrupoPilar as literals, so a change has to
    // be made in both places. SpeedButton30 shares 5002 with SpeedButton7 but has its own path
    // through ExcluirItemLista.
    for (const auto& [nome, tag] : {std::pair{QStringLiteral("SpeedButton7"), 5002},
                                    {QStringLiteral("SpeedButton30"), 5002},
                                    {QStringLiteral("SpeedButton11"), 5003},
                                    {QStringLiteral("SpeedButton25"), 5004}})
        ts_dGrupos->findChild<QToolButton*>(nome)->setProperty("Tag", tag);
    lbx_grupos = Lista(ts_dGrupos, "lbx_grupos", DicaListaGrupos);

    const auto emSuaVez = [this](std::function<void()> acao) { EmSuaVez(std::move(acao)); };
    // The lists exist even while there is no Gfx3D, so a click may come before there is anything
    // to redraw.
    const auto redesenhar = [this] {
        if (Gfx3D) Gfx3D->Redesenhar();
    };
    new EventosLista(lbx_cmb, {[this](int tecla) { lbx_cmbKeyUp(tecla); }, redesenhar, nullptr}, emSuaVez);
    new EventosLista(lbx_vm, {[this](int tecla) { lbx_vmKeyUp(tecla); }, redesenhar, nullptr}, emSuaVez);
    new EventosLista(lbx_grupos,
                     {[this](int tecla) { lbx_gruposKeyUp(tecla); }, redesenhar, [this] { lbx_gruposDblClick(); }},
                     emSuaVez);

    // Connected only after the four tabs are added: QTabWidget also emits currentChanged when the
    // first page goes in, and the handler would then run while the panel is half built.
    connect(pc_DimEsq, &QTabWidget::currentChanged, this, [this](int aba) {
        pc_DimEsqChange();
        // Showing a tab selects the first item of a list without a selection.
        QListWidget* listas[] = {nullptr, lbx_cmb, lbx_vm, lbx_grupos};
        // The array follows the order of the Aba calls, with tab 0 having no list. The range test
        // also keeps out -1, which Qt sends when no tab is current.
        if (aba >= 1 && aba <= 3) MostrarAbaLista(listas[aba]);
    });

    // Through these hooks, code without access to the window's methods can refill a list; p is the
    // row to select afterwards. They capture this, so they must not be called once the window is
    // gone.
    Ganchos.AtualizarListaCombinadas = [this](int p) { AtualizarListaCombinadas(p); };
    Ganchos.AtualizarListaVM = [this](int p) { AtualizarListaVM(p); };
    Ganchos.AtualizarListaGrupos = [this](int p) { AtualizarListaGrupos(p); };
    Ganchos.AtualizarListaPilares = [this](int p) { AtualizarListaPilares(p); };
    Ganchos.VerificarVigasMistas = [this] {
        if (Gfx3D) Gfx3D->Modelo->Travamentos.VerificarVigasMistas(false);
    };
    Ganchos.ExcluirVigaMista = [this](int posicao) {
        if (Gfx3D) Gfx3D->Modelo->Travamentos.ExcluirVigaMista(posicao);
    };
    // Turns a beam's Id into its position in VigasMistas, or -1 when there is no model or no
    // match. With Ids 12, 15 and 20, looking for 15 gives 1. That is not a row of lbx_vm, where
    // hidden beams are left out.
    Ganchos.BuscarVigaMista = [this](int numero) {
        if (!Gfx3D) return -1;
        const auto& vigas = Gfx3D->Modelo->Geometria.Barras.VigasMistas;
        for (std::size_t i = 0; i < vigas.size(); ++i)
            if (vigas[i]->Dados->Id == numero) return static_cast<int>(i);
        return -1;
    };
}

// The page must arrive with a layout, since the buttons, the list and the legend are stacked in it
// in the order of the calls below.
void TFrm_Main::CriarAbaPilares(QWidget* ts_dB1B2) {
    CriarBotoes(ts_dB1B2, {
                              {"sb_addB2", "Adicionar", nullptr, false, nullptr, nullptr, &TFrm_Main::sb_addB2Click},
                              {"sb_delB2", "Remover", nullptr, false, nullptr, nullptr, &TFrm_Main::sb_delB2Click},
                          });
    ts_dB1B2->findChild<QToolButton*>(QStringLiteral("sb_addB2"))->setProperty("Tag", 7002);
    ts_dB1B2->findChild<QToolButton*>(QStringLiteral("sb_delB2"))->setProperty("Tag", 7003);
    lb_B1B2 = Lista(ts_dB1B2, componentes_janela::lb_B1B2, DicaListaGrupos);
    // Legend of the ratios the spreadsheet colours.
    auto* baixo = new QWidget(ts_dB1B2);
    baixo->setObjectName("pnl_B1B2_baixo");
    // The fixed height keeps the legend from growing, so spare room in the tab goes to the list.
    baixo->setFixedHeight(59);
    auto* legenda = new QVBoxLayout(baixo);
    legenda->setContentsMargins(2, 2, 2, 2);
    for (const auto& [cor, texto] : {std::pair{u"#00c000", u"<1.1"}, {u"#0000ff", u"<1.4"}, {u"#ff0000", u">1.4"}}) {
        auto* l = new QLabel(baixo);
        // The first argument colours the square and the second is the text beside it. The limits
        // are read from the top down: 1.25 is past the first line and falls under the second, the
        // blue one.
        l->setText(QStringLiteral("<span style='color:%1'>&#9632;</span> %2").arg(cor, texto));
        legenda->addWidget(l);
    }
    ts_dB1B2->layout()->addWidget(baixo);
    // The release is watched on the whole viewport, so a click on the empty area below the items
    // also redraws and sends PLAN_DELTA.
    new EventosLista(lb_B1B2,
                     {[this](int tecla) { lb_B1B2KeyUp(tecla); },
                      [this] {
                          if (Gfx3D) Gfx3D->Redesenhar();
                          lb_B1B2Click();
                      },
                      nullptr},
                     [this](std::function<void()> acao) { EmSuaVez(std::move(acao)); });
}

void TFrm_Main::CriarBotoesDiafragma(QWidget* ts_gDR) {
    CriarBotoes(ts_gDR, {
                            {"sb_addDR", "Adicionar", nullptr, false, "NovoDR"},
                            {"sb_AddLinha", "Adicionar barra", nullptr, false, "DR_AddLinha"},
                            {"sb_pmed", "Ponto médio", nullptr, false, "DR_PontoMedio"},
                        });
}

void TFrm_Main::CriarPainelLigacoes() {
    QWidget* painel = PaineisFerramentas[5];
    CriarBotoes(painel, {
                            {"SpeedButton34", "Nova Ligação", nullptr, false, "LIG_NL"},
                            {"sb_DimLig", "Dimensionar", nullptr, false, nullptr, nullptr, &TFrm_Main::sb_DimLigClick},
                            {"sb_CopiarLig", "Copiar Ligação", nullptr, false, "LIG_COPIAR"},
                            {"SB_ExibirPercLig", "Exibir %", nullptr, false, nullptr, &CExibir::PercentualLig},
                            {"SB_ExibirCoresLig", "Exibir Cores", nullptr, false, nullptr, &CExibir::CorLig},
                        });
    painel->findChild<QToolButton*>(QStringLiteral("SB_ExibirPercLig"))->setProperty("Tag", 7);
    painel->findChild<QToolButton*>(QStringLiteral("SB_ExibirCoresLig"))->setProperty("Tag", 6);
    static_cast<QBoxLayout*>(painel->layout())->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void TFrm_Main::SpeedButton13Click() {
    if (Gfx3D) PainelPlanilha->SpeedButton13Click();
}

void TFrm_Main::SpeedButton14Click() {
    if (!Gfx3D) return;
    // The design command goes first, and the spreadsheet is told afterwards, only when it is on
    // screen.
    ExecutarComando("AUTO_DIM");
    if (PainelPlanilha->Visivel()) PainelPlanilha->Comando("PLAN_DIM");
}

void TFrm_Main::sb_DimLigClick() {
    if (!Gfx3D) return;
    ExecutarComando("LIG_DIM");
    // Gfx3D is tested again because the command has run other code since the first test.
    if (Gfx3D) Gfx3D->Redesenhar();
}

// One place for the buttons that add groups and columns or change a group's bars. The two that
// create something, 5002 and 7002, also send UPDATE_IHM; 5003 and 5004 only run their command. Any
// other number does nothing, and removals go through ExcluirItemLista instead.
void TFrm_Main::BotaoGrupoPilar(int tag) {
    if (!Gfx3D) return;
    switch (tag) {
    case 5002:
        ExecutarComando("GrupoNovo");
        MensagemGfx("UPDATE_IHM", nullptr);
        break;
    case 5003:
        ExecutarComando("GrupoAddBarras");
        break;
    case 5004:
        ExecutarComando("GrupoRemBarras");
        break;
    case 7002:
        ExecutarComando("Pilar1Novo");
        MensagemGfx("UPDATE_IHM", nullptr);
        break;
    default:
        break;
    }
}

void TFrm_Main::SpeedButton7Click() {
    BotaoGrupoPilar(5002);
}
void TFrm_Main::SpeedButton11Click() {
    BotaoGrupoPilar(5003);
}
void TFrm_Main::SpeedButton25Click() {
    BotaoGrupoPilar(5004);
}
void TFrm_Main::sb_addB2Click() {
    BotaoGrupoPilar(7002);
}

// Removing the selected group or column, after the question; refused without a selection.
bool TFrm_Main::ExcluirItemLista(QListWidget* lista, const char* semSelecao, const char* pergunta,
                                 void (*excluir)(CModelo& modelo, int posicao)) {
    // Returns true only when the item was really deleted; no model, no selection or an answer
    // other than Yes gives false with the model untouched.
    if (!Gfx3D) return false;
    const int p = Selecionado(lista);
    if (p < 0 || p >= lista->count()) {
        plat::Ui().MostrarMensagem(semSelecao);
        return false;
    }
    // The question uses the row's text as shown, so a column listed as P1-X is asked about as
    // "Excluir o pilar P1-X?".
    const std::string texto = std::string(pergunta) + plat::QStringParaAnsi(lista->item(p)->text()) + "?";
    if (plat::Ui().CaixaMensagem(texto, "Atenção", plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) != plat::IDYES)
        return false;
    // The undo step has to be saved before the deletion, or the state kept would already lack the
    // item.
    Gfx3D->SalvarDesfazer();
    // The row serves directly as the position in the model. This holds because
    // AtualizarListaGrupos and AtualizarListaPilares write one row per item, in model order and
    // skipping none. The callback is a plain function pointer, so the lambdas passed in cannot
    // capture anything.
    excluir(*Gfx3D->Modelo, p);
    Gfx3D->Modelo->Atualizar(false);
    MensagemGfx("UPDATE_IHM", nullptr);
    Gfx3D->Redesenhar();
    return true;
}

void TFrm_Main::SpeedButton30Click() {
    // A plug-in names the group it puts a bar in by its Id: a deleted group leaves it naming none.
    if (Gfx3D && Gfx3D->RecusarTrocaDoModelo()) return;
    ExcluirItemLista(lbx_grupos, "Primeiro selecione um grupo na lista de grupos.", "Excluir o grupo ",
                     [](CModelo& m, int p) { m.Grupos.Excluir(p); });
}

void TFrm_Main::sb_delB2Click() {
    ExcluirItemLista(lb_B1B2, "Primeiro selecione um pilar na lista abaixo.", "Excluir o pilar ",
                     [](CModelo& m, int p) { m.Pilares.Excluir(p); });
}

// ---------------------------------------------------------------------------------------------
// List events

void TFrm_Main::lbx_gruposKeyUp(int tecla) {
    // Delete takes the same path as the Remover button, with the same refusal and the same
    // question.
    if (tecla == Qt::Key_Delete) SpeedButton30Click();
}

void TFrm_Main::lb_B1B2KeyUp(int tecla) {
    if (tecla != Qt::Key_Delete) return;
    sb_delB2Click();
    // Sent whatever the user answered, as sb_delB2Click does not report whether a column was
    // deleted.
    if (Gfx3D) PainelPlanilha->Comando("PLAN_DELTA");
}

// A release of any key redraws, not just Delete, so moving through the list with the arrow keys
// refreshes the drawing as a click does.
void TFrm_Main::lbx_cmbKeyUp(int tecla) {
    if (!Gfx3D) return;
    const int p = Selecionado(lbx_cmb);
    // The row is also the position in Combinadas, because AtualizarListaCombinadas lists every one
    // of them in order.
    if (tecla == Qt::Key_Delete && p >= 0 && p < lbx_cmb->count()) {
        // No question: the undo step brings it back.
        Gfx3D->SalvarDesfazer();
        Gfx3D->Modelo->Atualizar(false);
        Gfx3D->Modelo->Travamentos.ExcluirCombinada(p);
        MensagemGfx("ATUALIZAR_LISTA_CMB", "-1");
    }
    Gfx3D->Redesenhar();
}

void TFrm_Main::lbx_vmKeyUp(int tecla) {
    // Only a message is sent: this handler neither asks nor checks the selection itself.
    if (tecla == Qt::Key_Delete) MensagemGfx("DELETAR_VM", "0");
}

void TFrm_Main::lbx_gruposDblClick() {
    if (Gfx3D) ExecutarComando("GrupoDim");
}

void TFrm_Main::lb_B1B2Click() {
    if (Gfx3D) PainelPlanilha->Comando("PLAN_DELTA");
}

void TFrm_Main::MostrarAbaLista(QListWidget* lista) {
    // An existing selection is left alone, so coming back to a tab keeps the item the user had
    // chosen. An empty list has no first row to select.
    if (!lista || lista->count() == 0 || Selecionado(lista) >= 0) return;
    lista->setCurrentRow(0);
    // Selecting from code produces no mouse release, so the redraw that a click would bring has to
    // be asked for here.
    if (Gfx3D) Gfx3D->Redesenhar();
}

void TFrm_Main::pc_DimEsqChange() {
    // Changing tabs forgets the last command, so one given from another tab does not carry over.
    if (Gfx3D) Gfx3D->UltimoComando.clear();
    update();
}

void TFrm_Main::pc_Result_esqChange() {
    if (!Gfx3D) return;
    Gfx3D->Redesenhar();
    if (pc_Result_esq->currentIndex() == AbaPilares) {
        // The first column is selected before PLAN_DELTA is sent, so the spreadsheet is not called
        // with the list unselected when there are columns to show.
        MostrarAbaLista(lb_B1B2);
        PainelPlanilha->Comando("PLAN_DELTA");
    } else {
        // Leaving the columns tab for any other tab of the results page hides the spreadsheet.
        MensagemGfx("ESCONDER_PLANILHA", nullptr);
    }
}

void TFrm_Main::ts_gDREnter() {
    MensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::ts_gDRExit() {
    // The selection is dropped before the redraw, so that the new picture is made with no
    // diaphragm selected.
    lbx_DR->setCurrentRow(-1);
    if (Gfx3D) Gfx3D->Redesenhar();
    MensagemGfx("UPDATE_IHM", nullptr);
}

// Called by the list's delegate each time a row is painted. It is more than drawing: it also
// clears Bloqueada on the beam shown, so painting changes the model. Without a model, or with a
// row out of range, nothing is drawn or changed.
void TFrm_Main::lbx_vmDrawItem(plat::Canvas& canvas, int indice, const plat::Retangulo& caixa, bool selecionado) {
    if (!Gfx3D || indice < 0 || indice >= lbx_vm->count()) return;
    // The row's own beam: hidden beams have no row, so the row is no position in the model's list.
    const QVariant id = lbx_vm->item(indice)->data(Qt::UserRole);
    // Stays false when the row carries no Id or no beam has it any more; the text is then drawn
    // without the mark.
    bool inconsistente = false;
    if (id.isValid())
        for (const auto& viga : Gfx3D->Modelo->Geometria.Barras.VigasMistas) {
            // Dados is tested first because the Id is read through it.
            if (!viga->Dados || viga->Dados->Id != id.toInt()) continue;
            // A beam the user has seen in the list may be deleted again.
            viga->Bloqueada = 0;
            inconsistente = viga->Inconsistente != 0;
            break;
        }
    canvas.Brush.Color(selecionado ? plat::DeQColor(lbx_vm->palette().color(QPalette::Highlight))
                                   : plat::DeQColor(lbx_vm->palette().color(QPalette::Base)));
    // The background covers the whole box, so it must be painted before the text.
    canvas.FillRect(caixa);
    canvas.Font.Color = selecionado ? plat::clWhite : plat::clBlack;
    canvas.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);
    const std::string texto = plat::QStringParaAnsi(lbx_vm->item(indice)->text());
    canvas.TextOut(caixa.Left + 2, caixa.Top, inconsistente ? texto + " - ???" : texto);
}

// ---------------------------------------------------------------------------------------------
// Lists from the model

void TFrm_Main::AtualizarListaCombinadas(int posicao) {
    std::vector<std::string> itens;
    if (Gfx3D)
        for (std::size_t i = 0; i < Gfx3D->Modelo->Geometria.Barras.Combinadas.size(); ++i)
            itens.push_back("Comb. " + std::to_string(i + 1));
    Preencher(lbx_cmb, itens, posicao);
}

// Row i has to remain group i, since ExcluirItemLista deletes by row; leaving a group out or
// sorting the names would delete the wrong one.
void TFrm_Main::AtualizarListaGrupos(int posicao) {
    std::vector<std::string> itens;
    if (Gfx3D)
        for (int i = 0; i < Gfx3D->Modelo->Grupos.Count(); ++i)
            itens.push_back(Gfx3D->Modelo->Grupos.Grupo(i)->Nome);
    Preencher(lbx_grupos, itens, posicao);
}

void TFrm_Main::AtualizarListaPilares(int posicao) {
    std::vector<std::string> itens;
    if (Gfx3D)
        for (int i = 0; i < Gfx3D->Modelo->Pilares.Count(); ++i) {
            const CPilar1& p = *Gfx3D->Modelo->Pilares.Pilar(i);
            // The suffix gives the direction: a column named P1 is listed as "P1-Y" when
            // DirecaoB1B2 is 1 and as "P1-X" for any other value. As with groups, the row must
            // match the position in the model.
            itens.push_back(p.Nome + (p.DirecaoB1B2 == 1 ? "-Y" : "-X"));
        }
    Preencher(lb_B1B2, itens, posicao);
}

// Here n is the next row to write and, at the end, the number of visible beams. With beams 3, 5
// and 8 and beam 5 hidden, row 0 becomes "VM 3", row 1 becomes "VM 8" and n ends at 2; if the list
// had four rows, rows 3 and 2 are then removed. Without a model n stays 0 and the list is emptied.
void TFrm_Main::AtualizarListaVM(int posicao) {
    const int anterior = Selecionado(lbx_vm);
    int n = 0;
    // The list changes in place: an item is rewritten only when its text differs.
    if (Gfx3D)
        for (const auto& viga : Gfx3D->Modelo->Geometria.Barras.VigasMistas) {
            if (!viga->Visivel) continue;
            const QString texto = plat::AnsiParaQString("VM " + std::to_string(viga->Dados->Id));
            if (n < lbx_vm->count()) {
                if (lbx_vm->item(n)->text() != texto) lbx_vm->item(n)->setText(texto);
            } else {
                lbx_vm->addItem(texto);
            }
            // The Id ties the row to its beam for lbx_vmDrawItem. It is set on reused rows as
            // well, since a row may now stand for a different beam than before.
            lbx_vm->item(n)->setData(Qt::UserRole, static_cast<int>(viga->Dados->Id));
            ++n;
        }
    // Going from the end keeps the remaining row numbers valid. takeItem hands the item over to
    // the caller, so it has to be deleted here.
    for (int i = lbx_vm->count() - 1; i >= n; --i)
        delete lbx_vm->takeItem(i);
    // The selection is kept by row, not by beam: if a beam above the selected one was hidden, the
    // same row now names the next beam.
    Reselecionar(lbx_vm, posicao, anterior);
}

// ---------------------------------------------------------------------------------------------
// Material list

void TFrm_Main::MostrarListaMaterial(const std::string& nome) {
    if (!Gfx3D) return;
    Tfrtf relatorio(this);
    relatorio.resize(900, 500);
    Gfx3D->Modelo->ListaMaterial(relatorio.Documento(), nome, true);
    // The document is filled first, then the report is refreshed from it, and only then is the
    // window shown.
    relatorio.AtualizarRelatorio();
    plat::ExecutarModal(relatorio);
}
