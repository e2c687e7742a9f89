// The main window's remaining view and panel handlers: the view buttons of the toolbar
// (rotations, stored views, locating a bar or a node, hiding, layers, display toggles,
// printing), the ortho-plane radios, the mouse wheel, the message window's menu and layout,
// the prompt label, the application key hook, the autosave and text-redraw timers and the
// splitter grips.
#include "U_Main3D.h"
#include "U_PainelPlanilha.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <numbers>

#include "Arquivos.h"
#include "Texto.h"
#include "TextoQt.h"
#include "PaginacaoTexto.h"
#include "TextoRico.h"
#include "U_unidades.h"
#include "Ui.h"
#include "FormularioQt.h"

namespace {

constexpr float PassoRotacao = 5.0f; // degrees per press of a rotation button
constexpr int LarguraPegador = 10;   // half the length of a splitter's grip

} // namespace

// ---------------------------------------------------------------------------------------------
// Toolbar

void TFrm_Main::CriarBotoesVista(QWidget* barra) {
    // The lambda copies eixo and graus, because the buttons run it long after this method has
    // returned and the local rotation table is gone.
    const auto rotacao = [this](int eixo, float graus) {
        return [this, eixo, graus] { GirarVistaBotao(eixo, graus); };
    };
    // One row makes two buttons, the visible one and its twin in the hidden row. Both loops below
    // read the same Eixo and Graus, so a change to a row changes both buttons together.
    struct Rotacao {
        const char* Nome;
        const char* Gemeo; // the second button of the same hint
        const char* Dica;
        int Eixo;
        float Graus;
    };
    const Rotacao rotacoes[] = {
        {"SB_RotXP", "SpeedButton28", "Girar +5° em torno de X", 1, PassoRotacao},
        {"SB_RotXN", "SpeedButton29", "Girar -5° em torno de X", 1, -PassoRotacao},
        {"SB_RotYP", "SpeedButton35", "Girar +5° em torno de Y", 2, PassoRotacao},
        {"SB_RotYN", "SpeedButton36", "Girar -5° em torno de Y", 2, -PassoRotacao},
        {"SB_RotZP", "SpeedButton37", "Girar +5° em torno de Z", 3, PassoRotacao},
        {"SB_RotSN", "SpeedButton38", "Girar -5° em torno de Z", 3, -PassoRotacao},
    };
    for (const Rotacao& r : rotacoes)
        Botao(barra, r.Nome, r.Dica, rotacao(r.Eixo, r.Graus));
    // The twins sit in the hidden tool row; they share the handlers.
    auto* gemeos = new QWidget(barra);
    gemeos->setObjectName("Pan_TTools");
    new QHBoxLayout(gemeos);
    gemeos->hide();
    for (const Rotacao& r : rotacoes)
        Botao(gemeos, r.Gemeo, r.Dica, rotacao(r.Eixo, r.Graus));

    // After the name, caption, hint and flag, each row fills exactly one of three action slots: a
    // command text, a pointer to a CExibir display switch, or a handler method of this class.
    // Slots left out at the end of a row are null. A new row should keep to one action.
    const SControlePainel botoes[] = {
        {"SB_Orbit", "Orbit", "Orbit", true, nullptr, nullptr, &TFrm_Main::SB_OrbitClick},
        {"SB_Inverter", "Inverter", "Inverter seleção", false, nullptr, nullptr, &TFrm_Main::SB_InverterClick},
        {"SB_Cortar", "Cortar", "Esconder porção da estrutura por plano", false, "CORTAR"},
        {"SB_Esconder", "Esconder", "Esconder porção da estrutura por seleção", false, "ESCONDER"},
        {"sbutDist", "Dist.", "Distância", false, "DIST"},
        {"SpeedButton12", "Sel. plano", "Selecionar barras contidas num plano", false, "SEL_PLANO"},
        {"SpeedButton17", "Copiar plano", "Copiar de um plano para outros", false, "COPY_PLANO"},
        {"SpeedButton20", "Isolar", "Isolar Layer", false, "IsolaLayer"},
        {"SpeedButton21", "Congelar", "Congelar Layer", false, "CongelaLayer"},
        {"SpeedButton22", "Descongelar", "Descongelar todos os Layers", false, "DescongelarTodosLayer"},
        {"SB_EixosLocais", "Eixos loc.", "Exibir eixos Locais de cada barra", false, nullptr, &CExibir::EixosLocais},
        {"SpeedButton18", "Tipo", "Exibir tipo das barras", false, nullptr, &CExibir::TipoBarras},
        {"SpeedButton23", "Nós SR", "Exibir Nós Semi-Rígidos", false, nullptr, &CExibir::NosSR},
        {"SpeedButton24", "Descont.", "Exibir Descontinuidades", false, nullptr, &CExibir::Descontinuidades},
        {"SB_ExNumLig", "Nº lig.", "Exibir número nas ligações", true, nullptr, &CExibir::NumLig},
        {"SB_LocalizarBarra", "Loc. barra", "Localizar e selecionar barra", false, nullptr, nullptr,
         &TFrm_Main::SB_LocalizarBarraClick},
        {"SB_LocalizarNo", "Loc. nó", "Localizar e selecionar nó", false, nullptr, nullptr,
         &TFrm_Main::SB_LocalizarNoClick},
        {"SpeedButton33", "+Vista", "Adiconar Vista", false, nullptr, nullptr, &TFrm_Main::SpeedButton33Click},
        {"SpeedButton31", "-Vista", "Apagar Vista", false, nullptr, nullptr, &TFrm_Main::SpeedButton31Click},
        {"SpeedButton32", "Aplicar", "Aplicar à Vista selecionada", false, nullptr, nullptr,
         &TFrm_Main::SpeedButton32Click},
        {"sb_print", "Imprimir", "Imprimir", false, nullptr, nullptr, &TFrm_Main::sb_printClick},
    };
    CriarBotoesBarra(barra, botoes);
}

// Builds the three radios with indexes 0 to 2, while RB_PlanoClick and PlanoOrto count the planes
// from 1: XY is 1, XZ is 2 and YZ is 3. The radios share one parent, so Qt keeps a single one
// checked.
void TFrm_Main::CriarPlanoOrtho() {
    auto* linha = new QHBoxLayout(Pan_PlanoOrtho);
    linha->setContentsMargins(4, 2, 4, 2);
    auto* rotulo = new QLabel(plat::AnsiParaQString("Ortho:"), Pan_PlanoOrtho);
    rotulo->setObjectName("Label_Ortho");
    linha->addWidget(rotulo);
    const char* nomes[3] = {"RB_PlanoXY", "RB_PlanoXZ", "RB_PlanoYZ"};
    const QString legendas[3] = {QStringLiteral("XY"), QStringLiteral("XZ"), QStringLiteral("YZ")};
    for (int i = 0; i < 3; ++i) {
        RB_Plano[i] = new QRadioButton(legendas[i], Pan_PlanoOrtho);
        RB_Plano[i]->setObjectName(nomes[i]);
        // A click on a radio must not take the keyboard focus away from the control being used.
        RB_Plano[i]->setFocusPolicy(Qt::NoFocus);
        linha->addWidget(RB_Plano[i]);
        // The clicked signal answers the user's press and not setChecked, so checking the first
        // radio below sends no projection command. The index is captured by value because the loop
        // variable is gone when the click comes.
        connect(RB_Plano[i], &QRadioButton::clicked, this, [this, i] { EmSuaVez([this, i] { RB_PlanoClick(i + 1); }); });
    }
    RB_Plano[0]->setChecked(true);
    Pan_PlanoOrtho->adjustSize();
}

// Turns the view about the centre of the model's bounding box and not about the origin, so the
// model turns in place even when it was drawn far from the origin. Does nothing while there is no
// view.
void TFrm_Main::GirarVistaBotao(int eixo, float graus) {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    float maxX, maxY, maxZ, minX, minY, minZ;
    v.MaximoCoordenadas(maxX, maxY, maxZ);
    v.MinimoCoordenadas(minX, minY, minZ);
    // GirarVista gets radians: a press of 5 degrees becomes 5 * pi / 180, about 0.087. The centre
    // is the mean of the extremes on each axis, so X from 2 to 10 turns about X = 6.
    v.GirarVista(eixo, graus * std::numbers::pi_v<float> / 180.0f, (maxX + minX) / 2, (maxY + minY) / 2,
                 (maxZ + minZ) / 2);
    v.AtualizarTela();
}

void TFrm_Main::SB_OrbitClick() {
    if (VistaBloqueada()) return;
    Gfx3D->SuspenderComando();
    ExecutarComando("ORBIT");
}

void TFrm_Main::SB_InverterClick() {
    if (Gfx3D) Gfx3D->InverterSelecao();
}

// Takes a plane from 1 to 3 and refuses other values, which also keeps the index into textos in
// range: plane 2 reads textos[1] and runs PROJ_XZ. PlanoOrto is set before the command runs, so
// the command already finds the new plane.
void TFrm_Main::RB_PlanoClick(int plano) {
    if (!Gfx3D || plano < 1 || plano > 3) return;
    Gfx3D->PlanoOrto = plano;
    static const char* const textos[3] = {"PROJ_XY", "PROJ_XZ", "PROJ_YZ"};
    ExecutarComando(textos[plano - 1]);
}

// ---------------------------------------------------------------------------------------------
// Stored views

void TFrm_Main::CB_VistaClick() {
    if (!Gfx3D) return;
    // The position must be read before the refill, since clear() resets the current index to -1.
    const int posicao = CB_Vista->currentIndex();
    {
        // Clearing, filling and selecting would each make the combo emit its change signals. The
        // blocker silences them, and its block ends before the load command so that signals work
        // again by then.
        const QSignalBlocker bloqueio(CB_Vista);
        CB_Vista->clear();
        const CListaVistas& vistas = Gfx3D->Modelo->Geometria.Vistas;
        for (int i = 0; i < vistas.Count(); ++i)
            CB_Vista->addItem(plat::AnsiParaQString(vistas.Vista(i)->Nome));
        // The old position is kept if the refilled list still reaches it. With two views left,
        // position 1 stays chosen, while position 2 fails the test and leaves the combo with
        // nothing chosen.
        CB_Vista->setCurrentIndex(posicao < CB_Vista->count() ? posicao : -1);
    }
    Gfx3D->ExecutarComando("CARREGARVISTA_" + std::to_string(posicao), plat::OrigemTeclado);
}

// Adds no entry to the combo itself; CB_VistaClick rebuilds the list from the model's views.
void TFrm_Main::SpeedButton33Click() {
    if (Gfx3D) Gfx3D->ExecutarComando("ADICIONAVISTA", plat::OrigemTeclado);
}

namespace {

// The stored view chosen in the combo; the primary view (position 0, or none chosen) is
// refused with the message and gives -1.
int VistaEscolhida(const QComboBox* combo, const char* recusa) {
    const int posicao = combo->currentIndex();
    if (posicao >= 1) return posicao;
    plat::Ui().MostrarMensagem(recusa);
    return -1;
}

} // namespace

// Once the chosen view is removed, its position no longer stands for it, so the primary view,
// position 0, is loaded next. Gfx3D is tested again because the first command has run in between.
void TFrm_Main::SpeedButton31Click() {
    if (!Gfx3D) return;
    const int posicao = VistaEscolhida(CB_Vista, "Não é Permitido Remover a Vista Primária");
    if (posicao < 0) return;
    Gfx3D->ExecutarComando("REMOVERVISTA_" + std::to_string(posicao), plat::OrigemTeclado);
    if (Gfx3D) Gfx3D->ExecutarComando("CARREGARVISTA_0", plat::OrigemTeclado);
}

void TFrm_Main::SpeedButton32Click() {
    if (!Gfx3D) return;
    const int posicao = VistaEscolhida(CB_Vista, "Não é Permitido Sobrescrever a Vista Primária");
    if (posicao >= 0) Gfx3D->ExecutarComando("SOBRESCREVERVISTA_" + std::to_string(posicao), plat::OrigemTeclado);
}

// ---------------------------------------------------------------------------------------------
// Locating a bar or a node

namespace {

// The typed element number as a list position: the number rounded, minus 1.
int PosicaoDigitada(const std::string& texto) {
    // "12" gives position 11, and "2.6" rounds to 3 and gives position 2. "0" gives -1 and "-5"
    // gives -6, so callers must refuse every negative result and not just -1.
    const double numero = static_cast<double>(TextoParaFloat(texto));
    // Infinity, not-a-number and values beyond 1e9 are turned away before the cast, because a
    // number outside the range of int could not be converted to a meaningful position.
    if (!std::isfinite(numero) || std::fabs(numero) > 1e9) return -1;
    return static_cast<int>(std::lround(numero)) - 1;
}

} // namespace

// Borrows the Aux field of every bar to remember the selection, empties the selection, lets
// _LSELECT and the zoom work on the located bar, and then rebuilds the selection from Aux.
// Whatever Aux held in the bars before is overwritten.
void TFrm_Main::SB_LocalizarBarraClick() {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    CListaLinhas& barras = v.Modelo->Geometria.Barras;
    const plat::ResultadoTexto r = plat::Ui().PedirTexto("Localizar barra", "Número da barra:", "");
    // A cancelled prompt and a blank entry both become -1, and so end in the same message as a
    // number past the end of the list.
    const int posicao = r.ok && !plat::Aparar(r.texto).empty() ? PosicaoDigitada(r.texto) : -1;
    if (posicao < 0 || posicao >= barras.Count()) {
        plat::Ui().MostrarMensagem("A barra desejada não existe.");
        return;
    }
    // All bars are deselected before _LSELECT runs, so that the zoom is not widened by bars
    // selected earlier.
    for (CEntidade* e : barras) {
        e->Aux = e->Selecionado ? 1 : 0;
        e->Selecionado = false;
    }
    CLinha& barra = *barras.Barra(posicao);
    // A No here does not stop the search: the bar is still selected and zoomed to, with its
    // visibility unchanged.
    if (!CListaLinhas::BarraVisivel(barra) &&
        plat::Ui().CaixaMensagem("A barra desejada não está visível. Deseja torná-la visível?", "",
                                 plat::BotoesMsg::YesNo, plat::IconeMsg::Aviso) == plat::IDYES) {
        if (barra.Layer) barra.Layer->Visivel = 1;
        barra.Visivel = 1;
    }
    // Marks the located bar for the closing loop, which would otherwise deselect it if it was not
    // selected before. With bars 3 and 7 selected and 12 typed, the result is 3, 7 and 12.
    barra.Aux = 1;
    v.ComandoPlanilha("_LSELECT", posicao);
    v.ZoomSelecao();
    // The located bar joins what was selected before.
    for (CEntidade* e : barras)
        e->Selecionado = e->Aux != 0;
    v.Redesenhar();
}

// Works on the node directly instead of through a command: it settles visibility, adds the node to
// the present selection and zooms to its screen position. Cancelling the prompt leaves without a
// message.
void TFrm_Main::SB_LocalizarNoClick() {
    if (!Gfx3D) return;
    const plat::ResultadoTexto r = plat::Ui().PedirTexto("Localizar nó", "Número do nó:", "");
    if (!r.ok) return;
    CGfx3D& v = *Gfx3D;
    CGeometria& g = v.Modelo->Geometria;
    const int posicao = plat::Aparar(r.texto).empty() ? -1 : PosicaoDigitada(r.texto);
    if (posicao < 0 || posicao >= g.Nos.Count()) {
        plat::Ui().MostrarMensagem("O nó desejado não existe.");
        return;
    }
    CPonto* no = g.Nos.No(posicao);
    // A node is seen when a visible bar ends at it.
    CLinha* primeira = nullptr;
    bool visivel = false;
    for (CEntidade* e : g.Barras) {
        auto* b = static_cast<CLinha*>(e);
        if (b->NoInicial != no && b->NoFinal != no) continue;
        // Keeps the first bar in list order that ends at the node, visible or not, as the one to
        // switch on if none is seen. It stays null when no bar reaches the node.
        if (!primeira) primeira = b;
        if (CListaLinhas::BarraVisivel(*b)) visivel = true;
    }
    // Unlike the bar search, a No here returns before anything is selected or zoomed.
    if (!visivel) {
        if (plat::Ui().CaixaMensagem("O nó desejado não está visível. \nPara tornar o nó visível é necessário antes "
                                     "tornar visível o layer de alguma barra conectada a ele. \nDeseja torná-lo "
                                     "visível?",
                                     "", plat::BotoesMsg::YesNo, plat::IconeMsg::Aviso) != plat::IDYES)
            return;
        if (primeira) {
            // Both switches are kept in the project file: the change is an undo step.
            if (!primeira->Visivel || (primeira->Layer && !primeira->Layer->Visivel)) v.SalvarDesfazer();
            // The switches may change only after SalvarDesfazer above, or the undo step would hold
            // the new state instead of the old one. When both are already on, no undo step is
            // made.
            primeira->Visivel = 1;
            if (primeira->Layer) primeira->Layer->Visivel = 1;
        }
        // The node's TelaX and TelaY are read just below, so the projection has to be brought up
        // to date first.
        v.ProjetarModelo();
    }
    no->Selecionado = true;
    // The coordinates are copied before the zoom, which works with the very projection they come
    // from.
    const double x = no->TelaX, y = no->TelaY;
    // The window is a square of 12 by 12 around the node: a node at (200, 150) gives 194 to 206 by
    // 144 to 156, with the margin factor 0.1 on top.
    v.ZoomJanelaMargem(x - 6, y - 6, x + 6, y + 6, 0.1);
    v.Redesenhar();
}

// ---------------------------------------------------------------------------------------------
// Printing

void TFrm_Main::sb_printClick() {
    if (!Gfx3D) return;
    if (!Gfx3D->Exibir->ExibirRelatorio) {
        ExecutarComando("Imprimir");
        return;
    }
    // The report shown in the results page, on the printer with the report margins, laid out
    // on its pages so that no heading ends a page.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    impressora.setDocName(QStringLiteral("Qeulmar"));
    impressora.setCollateCopies(true);
    QPrintDialog PrintDialog1(&impressora, this);
    PrintDialog1.setObjectName("PrintDialog1");
    if (plat::ExecutarModal(PrintDialog1) != plat::IDOK) return;
    // Set once more because the dialog can change the printer's settings; collated copies hold
    // whatever was picked there.
    impressora.setCollateCopies(true);
    // The printable area is read only after the dialog, where the user may have changed paper or
    // orientation. On upright A4, 210 by 297 mm, the 20 mm margins leave 170 by 257 mm.
    const auto texto = plat::DocumentoEmPaginas(RelatorioExibido, impressora.pageRect(QPrinter::Millimeter).size(),
                                                TitulosRelatorioAnalise(RelatorioExibido));
    texto->print(&impressora);
}

// ---------------------------------------------------------------------------------------------
// Keys

bool TFrm_Main::AppMessage(QObject* alvo, QKeyEvent* e) {
    auto* controle = qobject_cast<QWidget*>(alvo);
    // Keys for other windows, such as dialogs, and keys that come while this window is not active
    // are left alone.
    if (!controle || controle->window() != this || !isActiveWindow()) return false;
    // A key its control leaves alone goes on to the control's parents: it is acted on once,
    // where it arrived first.
    const bool repassada =
        e == teclaVista_ && controleVisto_ && controleVisto_ != controle && controle->isAncestorOf(controleVisto_);
    // Both fields are updated before the early return, so each step up the chain is compared with
    // the control just below it. A key passed from Edi_Console to its panel and then to the window
    // is recognised at both steps. The event pointer is only compared here, never followed.
    teclaVista_ = e;
    controleVisto_ = controle;
    if (repassada) return false;
    switch (e->key()) {
    case Qt::Key_F9:
    case Qt::Key_F8:
        // F8 and F9 count as handled even when there is no view, so the control does not receive
        // them.
        if (Gfx3D) plat::Entradas().Enviar(plat::Entrada::ComandoTexto(e->key() == Qt::Key_F9 ? "_F9" : "_F8"));
        return true;
    case Qt::Key_F1:
        EmSuaVez([this] { PerguntarManual(); });
        return false;
    default:
        break;
    }

    // A character typed.
    if (PainelPlanilha && !Pan_Ext->isVisible()) {
        // With the side panel hidden, nobody can be typing in the sheet. Clearing the flag matters
        // because a value left over would stop typed characters from reaching the command line
        // further down.
        EditandoPlanilha = 0;
        if (PainelPlanilha->Tipo() >= 1) PainelPlanilha->DefinirTipo(-1);
    }
    if (e->modifiers() & Qt::ControlModifier) {
        // Undo, redo and save act from any control; the control still gets its key.
        if (e->key() == Qt::Key_Z)
            EmSuaVez([this] { SB_UndoClick(); });
        else if (e->key() == Qt::Key_Y)
            EmSuaVez([this] { SB_RedoClick(); });
        else if (e->key() == Qt::Key_S)
            EmSuaVez([this] { SB_SalvarClick(); });
        if (e->key() == Qt::Key_Z || e->key() == Qt::Key_Y || e->key() == Qt::Key_S) return false;
    }
    // Keys without text, such as the arrows or Shift, stay with their control, and so do
    // characters typed while the sheet is being edited.
    if (e->text().isEmpty() || EditandoPlanilha) return false;
    // The two line edits take their own characters. This also ends the forwarding: the copy sent
    // to Edi_Console below, if it comes through this hook again, stops here instead of being sent
    // once more.
    if (controle == Edi_Console || controle == Edit1) return false;
    // Typing anywhere in the window writes into the command line.
    QKeyEvent copia(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
    // sendEvent delivers before it returns, so the copy can live on the stack; a posted event
    // would have to be allocated.
    QCoreApplication::sendEvent(Edi_Console, &copia);
    // The original key is used up, otherwise the focused control would act on the same character
    // that the command line has just received.
    return true;
}

// ---------------------------------------------------------------------------------------------
// Wheel and timers

void TFrm_Main::FormMouseWheel(bool baixo, const QPoint& global) {
    if (!Gfx3D || Gfx3D->Exibir->ExibirRelatorio) return;
    // Over the side panel the wheel does not zoom the model. The point is global and rect() is
    // local to the panel, hence the mapping.
    if (Pan_Ext->isVisible() && Pan_Ext->rect().contains(Pan_Ext->mapFromGlobal(global))) return;
    CExibir& e = *Gfx3D->Exibir;
    // A zoom is being drawn.
    if (!e.DesenharTextos) return;
    // The flag does two jobs: the zoom is drawn without texts, and a wheel step arriving before
    // the command ends meets the test above and is dropped.
    e.DesenharTextos = 0;
    TimerDesenhoTexto->stop();
    // Stopping and starting begins the full interval again, so during a quick run of wheel steps
    // the redraw with texts waits until the last one.
    TimerDesenhoTexto->start();
    ExecutarComando(baixo ? "ZOUT_W" : "ZIN_W");
    // Gfx3D is tested again because a command has just run. The flag returns to 1 at once, so the
    // next wheel step is accepted without waiting for the timer.
    if (Gfx3D) Gfx3D->Exibir->DesenharTextos = 1;
}

void TFrm_Main::wheelEvent(QWheelEvent* e) {
    e->accept();
    // Only the sign of the vertical turn counts: 120 and 240 both give one zoom-in step, and -120
    // gives one zoom-out. A purely sideways turn has 0 here and is ignored.
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    // The position is copied out of the event, because the lambda must not depend on the event
    // still existing when it runs.
    const QPoint global = e->globalPosition().toPoint();
    EmSuaVez([this, delta, global] { FormMouseWheel(delta < 0, global); });
}

void TFrm_Main::TimerDesenhoTextoTimer() {
    // Stopping here makes the timer fire once after each run of wheel steps, whatever its
    // interval.
    TimerDesenhoTexto->stop();
    if (!Gfx3D) return;
    Gfx3D->Exibir->DesenharTextos = 1;
    Gfx3D->AtualizarTela();
}

void TFrm_Main::TimerAutoSaveTimer() {
    // A model without a name would open the save dialog in the middle of the user's work.
    // Nor does it write an imported model under the name it proposes (a project may have it).
    if (!Gfx3D || !Gfx3D->Alterado() || Gfx3D->Modelo->NomeArquivo.empty() || Gfx3D->NomeProvisorio) return;
    // A result of 0 from SAVE leaves the recent-files list and the title untouched. Gfx3D is
    // checked again before its file name is used.
    if (ExecutarComando("SAVE") == 0 || !Gfx3D) return;
    AdicionarMRU(Gfx3D->Modelo->NomeArquivo);
    Gfx3D->AtualizarTitulo(Gfx3D->Modelo->NomeArquivo);
}

// ---------------------------------------------------------------------------------------------
// Message window

void TFrm_Main::CriarJanelaMensagens(QWidget* pai) {
    Splitter1 = new QWidget(pai);
    Splitter1->setObjectName("Splitter1");
    // PintarPegador relies on this height: it draws the grip on rows 1 to 3, which leaves one free
    // row above and below.
    Splitter1->setFixedHeight(5);
    Splitter1->setCursor(Qt::SizeVerCursor);

    Pan_MessageWindow = new QWidget(pai);
    Pan_MessageWindow->setObjectName("Pan_MessageWindow");
    Pan_MessageWindow->setFixedHeight(140);
    Mem_Text = new QPlainTextEdit(Pan_MessageWindow);
    Mem_Text->setObjectName("Mem_Text");
    Mem_Text->setReadOnly(true);
    // The message text never takes the keyboard focus, so reading or scrolling it does not
    // interrupt typing.
    Mem_Text->setFocusPolicy(Qt::NoFocus);
    Mem_Text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Mem_Text->setContextMenuPolicy(Qt::CustomContextMenu);
    Mem_Text->move(2, 2);
    Label1 = new QLabel(plat::AnsiParaQString("Comando:"), Pan_MessageWindow);
    Label1->setObjectName("Label1");
    Label1->move(4, 0);
    Label1->adjustSize();
    Edi_Console = new QLineEdit(Pan_MessageWindow);
    Edi_Console->setObjectName("Edi_Console");
    // Only the horizontal place is settled here, just after the label. Pan_MessageWindowResize
    // keeps this x and sets the vertical place and the size.
    Edi_Console->move(Label1->x() + Label1->width() + 4, 0);
    Edit1 = new QLineEdit(Pan_MessageWindow);
    Edit1->setObjectName("Edit1");
    Edit1->hide();

    pop_Mem_Text = new QMenu(this);
    pop_Mem_Text->setObjectName("pop_Mem_Text");
    SalvarTexto1 = pop_Mem_Text->addAction(plat::AnsiParaQString("Salvar Texto"));
    SalvarTexto1->setObjectName("SalvarTexto1");
    connect(SalvarTexto1, &QAction::triggered, this, [this] { EmSuaVez([this] { SalvarTexto1Click(); }); });
    Limpar1 = pop_Mem_Text->addAction(plat::AnsiParaQString("Limpar"));
    Limpar1->setObjectName("Limpar1");
    connect(Limpar1, &QAction::triggered, this, [this] { EmSuaVez([this] { Limpar1Click(); }); });
    connect(Mem_Text, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pop_Mem_Text->popup(Mem_Text->mapToGlobal(p)); });

    save_Mem_Text.Filtro = "TXT|*.txt";
    save_Mem_Text.ArquivoDeveExistir = false;
    // The controls were all placed at the top with default sizes, so one layout pass is needed
    // before the first resize.
    Pan_MessageWindowResize();
}

// Places the controls from the bottom edge up. For a panel of 600 by 140, the text box is 596 by
// 91 and ends at 93, the command line starts at 97 and the label at 99. The max calls keep the
// sizes from going negative when the panel is very small.
void TFrm_Main::Pan_MessageWindowResize() {
    const int w = Pan_MessageWindow->width(), h = Pan_MessageWindow->height();
    Mem_Text->resize(std::max(0, w - 2 * Mem_Text->x()), std::max(0, h - 49));
    Edi_Console->setGeometry(Edi_Console->x(), h - 43, std::max(0, w - Edi_Console->x() - 4),
                             Edi_Console->sizeHint().height());
    Label1->move(Label1->x(), h - 41);
}

void TFrm_Main::DefinirPrompt(const std::string& texto) {
    const QFontMetrics medida(font());
    const QString novo = plat::AnsiParaQString(texto);
    // The width difference needs the old caption, so it has to be worked out before setText
    // replaces it.
    AjustarLinhaComando(medida.horizontalAdvance(novo) - medida.horizontalAdvance(Label1->text()));
    Label1->setText(novo);
    Label1->adjustSize();
}

// Moves the left edge and takes the same amount off the width, so the right edge stays put. A
// prompt 30 pixels wider turns x 68, width 500 into x 98, width 470; a shorter prompt gives a
// negative difference and widens the line. Once the width is held at 0, the right edge does move.
void TFrm_Main::AjustarLinhaComando(int diferenca) {
    Edi_Console->setGeometry(Edi_Console->x() + diferenca, Edi_Console->y(),
                             std::max(0, Edi_Console->width() - diferenca), Edi_Console->height());
}

void TFrm_Main::Limpar1Click() {
    Mem_Text->clear();
    Mem_Text->setProperty("TemLinha", false);
}

bool TFrm_Main::GravarMensagens(const std::string& caminho) const {
    std::string texto;
    const QTextDocument* doc = Mem_Text->document();
    // An empty QTextDocument still has one block, so without this test an empty window would be
    // saved as a single blank line instead of an empty file. Every line written, the last
    // included, ends in CR LF.
    if (!doc->isEmpty())
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            texto += plat::QStringParaAnsi(b.text()) + "\r\n";
    return plat::GravarArquivoInteiro(caminho, texto);
}

void TFrm_Main::SalvarTexto1Click() {
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(save_Mem_Text);
    if (!r.ok) return;
    // The extension is forced after the dialog, so "log.dat" is saved as "log.txt". The final path
    // is kept in save_Mem_Text for the next time the dialog opens.
    const std::string caminho = plat::TrocarExtensao(r.caminho, ".txt");
    save_Mem_Text.NomeArquivo = caminho;
    if (!GravarMensagens(caminho)) plat::Ui().MostrarMensagem("Não foi possível gravar o arquivo: " + caminho);
}

// ---------------------------------------------------------------------------------------------
// Splitter grips

void TFrm_Main::PintarPegador(QWidget* divisor) {
    const int w = divisor->width(), h = divisor->height();
    QRect r;
    if (divisor == Splitter1) {
        const int meio = static_cast<int>(std::lround(w / 2.0));
        // A QRect made from two points includes both corners, hence the -1: at a width of 400 the
        // middle is 200 and the grip covers 190 to 209, which is 20 pixels.
        r = QRect(QPoint(meio - LarguraPegador, 1), QPoint(meio + LarguraPegador - 1, 3));
    } else {
        const int meio = static_cast<int>(std::lround(h / 2.0));
        // The upright grips span columns 1 to 3 on spt_pnlLeft and 1 to 2 on the others.
        const int direita = divisor == spt_pnlLeft ? 3 : 2;
        r = QRect(QPoint(1, meio - LarguraPegador), QPoint(direita, meio + LarguraPegador - 1));
    }
    QPainter p(divisor);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(128, 128, 128));
    // With a pen one pixel wide, drawRect covers one pixel more than the rectangle's width and
    // height. Taking one off each keeps the outline inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
