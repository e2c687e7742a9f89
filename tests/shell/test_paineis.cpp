// The tool panels and display controls of the main window: what each button and menu item
// hands to the interpreter, the display options they flip, the load-state list, the copy of a
// load state, the layer combo and the hint line.
#include "JanelaTeste.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTabBar>
#include <QToolButton>

#include <utility>

#include "C_Carga.h"
#include "CanvasGravador.h"
#include "FilaEntrada.h"
#include "U_PainelPlanilha.h"
#include "TextoQt.h"

namespace {

// The tests share one pattern: put the window on the page that owns a control, empty recebidos,
// work the control by name, then look at the recorded commands, the options or the widgets. Page
// changes and earlier steps can add to the same list, so a test that checks the first text has to
// empty it just before the action.
class PaineisTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        AbrirNovoProjeto();
        // Installed after the project is opened, so commands sent during the opening are not
        // recorded. The origin is kept beside the text because several tests check both.
        V().AoReceberComando = [this](const std::string& texto, int origem) { recebidos.emplace_back(texto, origem); };
        CancelarEsperasComEsc();
    }

    // Brings the window to a page together with what that page expects of the model. A fatal
    // assertion returns only from the function it stands in, so a failure at the end is reported
    // but the calling test goes on.
    void Pagina(int pagina) {
        // The flag is set by hand from page 4 upwards; no analysis is run here, so tests on these
        // pages have no calculated results from this helper.
        if (pagina >= 4) M().Analisado = true;
        // The answer has to be queued before the index changes, because the question comes up
        // during the change itself.
        if (pagina == 4) ui.Responder(plat::IDNO); // "Atualizar dados do dimensionamento?"
        janela->TC_Paginas->setCurrentIndex(pagina);
        ASSERT_EQ(V().Pagina, pagina);
    }
    // A button clicked or a menu item chosen, as the user does it.
    void Acionar(const char* nome) {
        // One lookup serves both kinds of control, and the cast tells them apart. Both click() and
        // trigger() do nothing on a disabled control, and click() flips a checkable button before
        // its clicked signal goes out; the undo and the toggle tests rely on this.
        QObject* o = janela->ProcurarComponente(nome);
        ASSERT_NE(o, nullptr) << nome;
        if (auto* b = qobject_cast<QToolButton*>(o))
            b->click();
        else
            qobject_cast<QAction*>(o)->trigger();
    }
    // Reads the tick of either kind of control. The name must belong to a tool button or an
    // action; there is no assertion here as there is in Acionar.
    bool Marcado(const char* nome) {
        QObject* o = janela->ProcurarComponente(nome);
        if (auto* b = qobject_cast<QToolButton*>(o)) return b->isChecked();
        return qobject_cast<QAction*>(o)->isChecked();
    }
    // The first text that reached the interpreter, "" when none did.
    std::string Primeiro() const { return recebidos.empty() ? std::string() : recebidos.front().first; }

    // Text and origin of each command in order of arrival, so front() is what the control itself
    // sent and later entries may come from commands that one started.
    std::vector<std::pair<std::string, int>> recebidos;
};

// The whole table runs twice, first with the cursor at 2 and then at -20, the locked value. A
// guarded control must send nothing in the second pass, while an unguarded one such as SB_Layer
// must send the same text in both.
TEST_F(PaineisTeste, ButtonsSendTheirCommandTextsAndGuardedOnesKeepStillWhileTheCursorIsLocked) {
    struct Caso {
        int Pagina;
        const char* Controle;
        const char* Texto;
        // True when the control must keep still while the cursor is -20.
        bool Guardado;
    };
    // Neighbouring rows share a page because the loop changes page only where the number differs
    // from the row before. A row placed elsewhere still works, at the cost of further page
    // changes.
    const Caso casos[] = {
        {1, "SB_ZoomWindow", "ZBOX", true},
        {1, "SB_Pan", "PAN", true},
        {1, "SB_CP", "CP", true},
        {1, "SB_DEL", "ERASE", true},
        {1, "SpeedButton5", "CONSISTENCIA", true},
        {1, "SB_Layer", "Janela_LAYER", false},
        {1, "SB_GeoBarras", "LINE", true},
        {1, "SB_GeoPropriedades", "PRO", true},
        {1, "SB_GeoDiv", "DIV", true},
        {1, "SB_GeoUnir", "UNIR", true},
        {1, "SB_GeoFillet", "FILLET", false},
        {1, "SB_GetTrim", "TRIM", false},
        {1, "SB_GeoBreak", "BREAK", false},
        {1, "SB_GeoDup", "DUP", true},
        {1, "SB_GeoArray", "ARRAY", true},
        {1, "SB_GeoEspelha", "MIRROR", true},
        {1, "SB_GeoMove", "MOVE", true},
        {1, "SB_GeoRot", "ROTATE", false},
        {1, "SB_GeoEscala", "SCALE", true},
        {1, "SB_GeoInv", "INVERT", true},
        {1, "SB_GeoRenum", "RENUM", true},
        {1, "SB_GeoCoordenadas", "NOS", true},
        {1, "SB_GeoVinculacao", "VINC", true},
        {1, "SB_GeoST", "STRETCH", true},
        {1, "mnu_VistaListas", "VISTAS", false},
        {1, "mnu_VistaIsoSW", "ISO_SW", false},
        {1, "mnu_VistaIsoNE", "ISO_NE", false},
        {1, "SpeedButton10", "VISTA_3D", false},
        {1, "SB_Orbit", "ORBIT", true},
        {1, "SB_Cortar", "CORTAR", false},
        {1, "SB_Esconder", "ESCONDER", false},
        {1, "sbutDist", "DIST", false},
        {1, "SpeedButton12", "SEL_PLANO", false},
        {1, "SpeedButton17", "COPY_PLANO", false},
        {1, "SpeedButton20", "IsolaLayer", false},
        {1, "SpeedButton21", "CongelaLayer", false},
        {1, "SpeedButton22", "DescongelarTodosLayer", false},
        {1, "sb_nsr", "NSR", false},
        {1, "SpeedButton1", "RENUMN", false},
        {1, "SpeedButton2", "DESCON", false},
        {1, "SpeedButton27", "OFFSET", false},
        {1, "SpeedButton40", "BS", false},
        {1, "SpeedButton41", "SE", false},
        {1, "SB_AddEixo", "ADDEIXO", false},
        {1, "SpeedButton16", "RENOMEAREIXO", false},
        {1, "SpeedButton128", "RENOMEARTODOSEIXOS", false},
        {1, "sb_print", "Imprimir", false},
        {2, "SB_AcQConc", "CC", true},
        {2, "SB_AcQDist", "CD", true},
        {1, "sb_addDR", "NovoDR", false},
        {1, "sb_AddLinha", "DR_AddLinha", false},
        {1, "sb_pmed", "DR_PontoMedio", false},
        {5, "SpeedButton34", "LIG_NL", false},
        {5, "sb_DimLig", "LIG_DIM", false},
        {5, "sb_CopiarLig", "LIG_COPIAR", false},
        {6, "sb_addB2", "Pilar1Novo", false},
        {4, "SB_Dimensionar", "DB", false},
        {4, "SB_Travamento", "TRAVAMENTO", false},
        {4, "SpeedButton14", "AUTO_DIM", false},
        {4, "SB_Combinadas", "COMB", false},
        {4, "sb_DimVm", "DIM_VM", false},
        {4, "SB_MontarVM", "VIGAMISTA", false},
        {4, "SB_RedefinirVM", "REDEFINIR_VM", false},
        {4, "SpeedButton39", "GrupoDim", false},
        {4, "SpeedButton7", "GrupoNovo", false},
        {4, "SpeedButton11", "GrupoAddBarras", false},
        {4, "SpeedButton25", "GrupoRemBarras", false},
    };
    for (const bool travado : {false, true}) {
        // No row has page -1, so the first row of each pass goes through Pagina whatever page the
        // last pass ended on.
        int pagina = -1;
        for (const Caso& c : casos) {
            if (c.Pagina != pagina) {
                // In the second pass the row before has set the cursor to -20, so it is put back
                // to 2 before the page is changed.
                V().DefinirCursor(2);
                Pagina(c.Pagina);
                pagina = c.Pagina;
            }
            // Set again for each row, since the command started by the row before may have left
            // another cursor. It also has to follow the page change, which runs with the cursor at
            // 2.
            V().DefinirCursor(travado ? -20 : 2);
            // Emptied as the last step before the action, so a text sent by the page change or by
            // the Esc of the row before is not taken for this control's.
            recebidos.clear();
            Acionar(c.Controle);
            // The click must hand its command over directly and leave nothing waiting in the input
            // queue.
            EXPECT_TRUE(plat::Entradas().Vazia());
            if (travado && c.Guardado) {
                EXPECT_TRUE(recebidos.empty()) << c.Controle << " sent " << Primeiro();
            } else {
                // Only the first text is compared, as the command may send more while it runs.
                EXPECT_EQ(Primeiro(), c.Texto) << c.Controle << (travado ? " (cursor -20)" : "");
                // The expectation above does not stop the test, and front() on an empty vector is
                // undefined, hence the check.
                if (!recebidos.empty()) {
                    EXPECT_EQ(recebidos.front().second, plat::OrigemTeclado) << c.Controle;
                }
            }
            // Esc ends whatever the command waits for.
            plat::Entrada esc;
            esc.Tipo = plat::TipoEntrada::Esc;
            // Sent after the checks and in both passes, so the next row does not click its button
            // into a command that is still waiting for input.
            plat::Entradas().Enviar(esc);
        }
    }
}

TEST_F(PaineisTeste, DisplayTogglesFlipTheirOptionAndBringButtonAndMenuTickInLine) {
    struct Caso {
        int Pagina;
        const char* Controle;
        const char* Parceiro; // the control that shows the same option, or nullptr
        // A pointer to member, so one loop can read a different option of the same display object
        // for each row.
        std::uint8_t CExibir::*Opcao;
    };
    const Caso casos[] = {
        {1, "SB_ExNumNo", "mnu_NumNos", &CExibir::NumNos},
        {1, "mnu_NumNos", "SB_ExNumNo", &CExibir::NumNos},
        {1, "mnu_NumBarras", "SB_ExNumBar", &CExibir::NumBarras},
        {1, "SB_ExVinc", "mnu_ExVinculacao", &CExibir::Vinculos},
        {1, "mnu_Sombra", nullptr, &CExibir::Sombra},
        {1, "SB_EixosLocais", nullptr, &CExibir::EixosLocais},
        {1, "SpeedButton18", nullptr, &CExibir::TipoBarras},
        {1, "SpeedButton23", nullptr, &CExibir::NosSR},
        {1, "SpeedButton24", nullptr, &CExibir::Descontinuidades},
        {1, "SB_ExNumLig", nullptr, &CExibir::NumLig},
        {2, "SB_AcExQConc", nullptr, &CExibir::ValorCC},
        {2, "SB_AcExQDist", nullptr, &CExibir::ValorCD},
        {4, "SB_ExPercentagem", nullptr, &CExibir::PercentualDim},
        {4, "SB_ExibirPerfil", nullptr, &CExibir::NomePerfil},
        {4, "SB_ViewTrav", nullptr, &CExibir::Travamento},
        {4, "SpeedButton19", nullptr, &CExibir::DimCor},
        {4, "SB_Perfis", nullptr, &CExibir::ExibirSecao},
        {4, "sb_dExibirCom", nullptr, &CExibir::Combinadas},
        {4, "sb_dExibirVM", nullptr, &CExibir::VigasMistas},
        {5, "SB_ExibirPercLig", nullptr, &CExibir::PercentualLig},
        {5, "SB_ExibirCoresLig", nullptr, &CExibir::CorLig},
    };
    for (const Caso& c : casos) {
        // Skipped while the page stays the same; page 4 would otherwise queue another answer each
        // time.
        if (V().Pagina != c.Pagina) Pagina(c.Pagina);
        recebidos.clear();
        // A reference to the live option, so reading it after a click gives the new value, while
        // antes keeps a copy of the value from before.
        std::uint8_t& opcao = (*V().Exibir).*c.Opcao;
        const std::uint8_t antes = opcao;
        // Pressed twice so that both directions are seen and the option ends where it began,
        // leaving the rows after it undisturbed.
        for (int vez = 1; vez <= 2; ++vez) {
            Acionar(c.Controle);
            // With the option at 0 before, the first press expects true and the second false; with
            // 1 before, false and then true.
            const bool esperado = vez == 1 ? !antes : antes != 0;
            EXPECT_EQ(opcao != 0, esperado) << c.Controle << " #" << vez;
            EXPECT_EQ(Marcado(c.Controle), esperado) << c.Controle << " #" << vez;
            if (c.Parceiro) {
                EXPECT_EQ(Marcado(c.Parceiro), esperado) << c.Parceiro << " #" << vez;
            }
        }
        // No command goes to the interpreter for a display option.
        EXPECT_TRUE(recebidos.empty()) << c.Controle;
    }
    // The distributed-load values take the button's down state, not the inverse of the option.
    Pagina(2);
    // The option is 1 while the button is up, a mismatch made on purpose. The click puts the
    // button down, so taking the down state gives 1, where inverting the option would give 0.
    V().Exibir->ValorCD = 1;
    janela->SB_AcExQDist->setChecked(false);
    Acionar("SB_AcExQDist");
    EXPECT_EQ(V().Exibir->ValorCD, 1);
    EXPECT_TRUE(janela->SB_AcExQDist->isChecked());
    // Outside their pages the load and design toggles are disabled.
    Pagina(1);
    // The first two buttons belong to page 2 and the other two to page 4, so page 1 is outside the
    // pages of all four.
    for (const char* botao : {"SB_AcExQConc", "SB_AcExQDist", "SB_ExPercentagem", "SB_ExibirPerfil"})
        EXPECT_FALSE(janela->findChild<QToolButton*>(botao)->isEnabled()) << botao;
}

TEST_F(PaineisTeste, UndoAndRedoRunOnlyWhileTheirButtonIsEnabledFromButtonMenuOrKey) {
    struct Caso {
        const char* Controle;
        const char* Texto;
        // The button whose enabled state decides the row. For the two menu items the test changes
        // only this button, never the item, so these rows show that the item follows the button.
        QToolButton* TFrm_Main::*Botao;
    };
    const Caso casos[] = {
        {"SB_Undo", "UNDO", &TFrm_Main::SB_Undo},
        {"Desfazer1", "UNDO", &TFrm_Main::SB_Undo},
        {"Refazer1", "REDO", &TFrm_Main::SB_Redo},
    };
    for (const Caso& c : casos)
        for (const bool habilitado : {false, true}) {
            ((*janela).*c.Botao)->setEnabled(habilitado);
            recebidos.clear();
            Acionar(c.Controle);
            // With SB_Undo disabled, both SB_Undo and Desfazer1 must leave the list empty, which
            // Primeiro gives as "". Enabled, both send UNDO.
            EXPECT_EQ(Primeiro(), habilitado ? c.Texto : "") << c.Controle << (habilitado ? "" : " disabled");
        }
}

TEST_F(PaineisTeste, CopyingALoadStateAsksBelowTheLimitAndRefusesAtIt) {
    CCarregamentos& c = M().Carregamentos;
    // 249 is the last count at which a copy is still offered. The assertion on the returned index
    // also ends the loop if a state is refused; without it the count would stop growing and the
    // loop would never finish.
    while (c.NumeroEstados() < 249)
        ASSERT_GE(c.AdicionarEstado("E" + std::to_string(c.NumeroEstados() + 1)), 0);
    Pagina(2);
    for (const plat::Botao resposta : {plat::IDNO, plat::IDCANCEL, plat::IDYES}) {
        ui.LimparMostrados();
        recebidos.clear();
        // Queued before the click, because the message box is answered while the click is still
        // running.
        ui.Responder(resposta);
        Acionar("SB_AcCopiaEstado");
        ASSERT_EQ(ui.Mostrados().size(), 1u);
        EXPECT_EQ(ui.Mostrados()[0].texto,
                  "Você gostaria de criar um novo estado de cargas e copiar as cargas do estado atual para ele?");
        EXPECT_EQ(ui.Mostrados()[0].titulo, "Quelmar");
        EXPECT_EQ(ui.Mostrados()[0].botoes, plat::BotoesMsg::YesNoCancel);
        // No and Cancel have the same result here: nothing is sent. Only Yes lets CPEA through,
        // and that command may itself change the number of states before the limit is tested
        // below.
        EXPECT_EQ(Primeiro(), resposta == plat::IDYES ? "CPEA" : "");
    }
    // At 250 states: the limit, and nothing asked or sent.
    while (c.NumeroEstados() < 250)
        c.AdicionarEstado("F" + std::to_string(c.NumeroEstados()));
    ui.LimparMostrados();
    recebidos.clear();
    Acionar("SB_AcCopiaEstado");
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "Não é permitido inserir mais de 250 estados.");
    EXPECT_TRUE(recebidos.empty());
    // The refusal must leave the model as it was, with no 251st state.
    EXPECT_EQ(c.NumeroEstados(), 250);
}

TEST_F(PaineisTeste, LoadStateItemsMarkTheSelfWeightStateOnlyWhileItsSwitchIsOn) {
    CCarregamentos& c = M().Carregamentos;
    c.AdicionarEstado("PP");
    c.AdicionarEstado("Vento");
    // The self-weight state is found by name, so this must match the state added as "PP", which
    // becomes item 1 after the project's own state.
    M().NomeEstadoPesoProprio = "PP";
    using plat::EstiloFonte::Bold;
    using plat::EstiloFonte::Underline;
    struct Caso {
        bool Chave;
        // The font style expected for items 0, 1 and 2, in list order.
        unsigned Estilos[3];
    };
    // With the switch off the three items are underlined alike and PP does not stand out. With it
    // on, PP alone is bold and underlined and the other two are plain.
    const Caso casos[] = {
        {false, {Underline, Underline, Underline}},
        {true, {0, Bold | Underline, 0}},
    };
    // The list is refilled from the model by this message. Three items are the project's first
    // state and the two added above.
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    ASSERT_EQ(janela->LB_Acoes->count(), 3);
    // The box starts at 18 rather than 0, so a text placed from the top of the list instead of the
    // top of the item would show. All three items are painted into this same box.
    const plat::Retangulo caixa{0, 18, 120, 36};
    for (const Caso& k : casos) {
        M().Opcoes.AtualizarPesoProprio = k.Chave;
        for (int i = 0; i < 3; ++i) {
            plat::CanvasGravador canvas;
            // Item 1 is painted as selected in both passes, so its font style is seen to depend on
            // the switch and not on the selection.
            const bool selecionado = i == 1;
            janela->LB_AcoesDrawItem(canvas, i, caixa, selecionado);
            const auto fundos = canvas.DoTipo(plat::TipoPrimitiva::PreencherRetangulo);
            ASSERT_EQ(fundos.size(), 1u);
            EXPECT_EQ(fundos[0].Caixa, caixa);
            if (selecionado) {
                EXPECT_EQ(fundos[0].Brush.Color(), plat::clLime);
            }
            const auto textos = canvas.DoTipo(plat::TipoPrimitiva::Texto);
            ASSERT_EQ(textos.size(), 1u);
            const plat::Primitiva& t = textos[0];
            EXPECT_EQ(t.Texto, c.NomeEstado(i));
            EXPECT_EQ(t.Font.Style, k.Estilos[i]) << "item " << i << (k.Chave ? " switch on" : " switch off");
            EXPECT_EQ(t.Font.Color, plat::clBlue);
            // Centred across, rounded towards zero; two pixels below the item's top.
            EXPECT_EQ(t.Pontos[0], (plat::Ponto{(120 - canvas.TextWidth(t.Texto)) / 2, 20}));
        }
    }
    // The list's items are 18 pixels high.
    EXPECT_EQ(janela->LB_Acoes->visualItemRect(janela->LB_Acoes->item(1)).height(), 18);
}

TEST_F(PaineisTeste, ClickingTheStateListMakesTheStateCurrentAndBelowTheItemsTheFirst) {
    CCarregamentos& c = M().Carregamentos;
    c.AdicionarEstado("Vento");
    c.AdicionarEstado("Sobrecarga");
    // The window is given a size and shown before the clicks, so that the items have real
    // positions and there is room below the last one.
    janela->resize(1200, 800);
    janela->show();
    Pagina(2);
    QListWidget* lista = janela->LB_Acoes;
    ASSERT_EQ(lista->count(), 3);
    // Item views take mouse events on their viewport, so the pair is sent there and the point is
    // in viewport coordinates, as visualItemRect gives it.
    const auto clicar = [lista](QPoint p) {
        for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(tipo, p, lista->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(lista->viewport(), &e);
        }
    };
    clicar(lista->visualItemRect(lista->item(2)).center());
    EXPECT_EQ(c.GetEstadoAtual(), 2);
    EXPECT_EQ(lista->currentRow(), 2);
    // Below the last item nothing is selected: state 0.
    const QRect ultimo = lista->visualItemRect(lista->item(2));
    // Makes sure the point ten pixels below the last item still lies inside the list; otherwise
    // the next click would test nothing.
    ASSERT_LT(ultimo.bottom() + 10, lista->viewport()->height());
    // State 2 is current from the click before, so a click that did nothing would leave 2 and fail
    // the checks.
    clicar({ultimo.center().x(), ultimo.bottom() + 10});
    EXPECT_EQ(c.GetEstadoAtual(), 0);
    EXPECT_EQ(lista->currentRow(), 0);

    // A choice by keyboard makes the state current as a click does.
    const auto tecla = [lista](int k) {
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(tipo, k, Qt::NoModifier);
            QCoreApplication::sendEvent(lista, &e);
        }
    };
    // The keys build on each other: from row 0, left by the last click, Down gives 1, End gives 2
    // and Up gives 1 again. Changing their order changes the expected states.
    for (const auto& [k, estado] : {std::pair{Qt::Key_Down, 1}, {Qt::Key_End, 2}, {Qt::Key_Up, 1}}) {
        tecla(k);
        EXPECT_EQ(c.GetEstadoAtual(), estado) << k;
        EXPECT_EQ(lista->currentRow(), estado);
    }
}

TEST_F(PaineisTeste, DoubleClickRunsTheStatesFormWithTheLockedStatesAndRefreshesTheList) {
    CCarregamentos& c = M().Carregamentos;
    c.AdicionarEstado("Vento");
    c.EstadosTravados.Add("Vento");
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    std::vector<std::vector<std::string>> recebidosForm;
    // The hook takes the place of the form and records the locked names it is given. Renaming
    // state 0 inside it gives the refresh something to show: "Permanente" reaches the list only if
    // it is refilled after the hook returns.
    janela->Ganchos.ExecutarCarregamentos = [&](const std::vector<std::string>& travados) {
        recebidosForm.push_back(travados);
        c.RenomearEstado(0, "Permanente");
    };
    janela->LB_AcoesDblClick();
    ASSERT_EQ(recebidosForm.size(), 1u);
    EXPECT_EQ(recebidosForm[0], std::vector<std::string>{"Vento"});
    EXPECT_EQ(janela->LB_Acoes->item(0)->text(), "Permanente");
    // With a composite beam its four states are locked too, after the model's own.
    M().Geometria.Barras.VigasMistas.push_back(std::make_unique<CVM>(1));
    janela->LB_AcoesDblClick();
    EXPECT_EQ(recebidosForm[1], (std::vector<std::string>{"Vento", "AP Antes Cura", "AP Depois Cura",
                                                           "SC Antes Cura", "SC Depois Cura"}));
}

TEST_F(PaineisTeste, ChangingTheLayerSendsSetThenCurrentWithTheSameIndexAndShowsTheCurrentLayer) {
    M().Geometria.Layers.Adicionar("Contraventamentos");
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    ASSERT_EQ(janela->CB_Layers->count(), 2);
    // Qt emits activated for a choice by the user, not for a change by code. Emitting it by hand
    // does not move the combo, so the index checked at the end has to come from the window
    // bringing the combo in line with the current layer.
    emit janela->CB_Layers->activated(1);
    // The layer command may run others of its own in between.
    std::vector<std::pair<std::string, int>> camada;
    for (const auto& r : recebidos)
        if (r.first.find("LAYER") != std::string::npos) camada.push_back(r);
    // The order matters as well as the texts: the set command comes first, and both carry the
    // index 1 at the end of the text.
    EXPECT_EQ(camada, (std::vector<std::pair<std::string, int>>{{"__SET_LAYER1", plat::OrigemTeclado},
                                                                 {"CURLAYER1", plat::OrigemTeclado}}));
    EXPECT_EQ(M().Geometria.Layers.GetLayerAtual(), 1);
    EXPECT_EQ(janela->CB_Layers->currentIndex(), 1);
}

TEST_F(PaineisTeste, FunctionKeysAndHintsOfTheWindow) {
    // F8 and F9 go straight to the interpreter; other keys are left to the line.
    for (int tecla : {int(Qt::Key_F8), int(Qt::Key_F9), int(Qt::Key_F7)})
        janela->Edi_ConsoleKeyDown(tecla);
    // Three keys went in and two texts came out, so F7 sent nothing. The list was not emptied
    // first, so this also needs the set-up to have left it empty.
    EXPECT_EQ(recebidos, (std::vector<std::pair<std::string, int>>{{"_F8", plat::OrigemTeclado},
                                                                    {"_F9", plat::OrigemTeclado}}));
    // The status line shows the long part of a hint.
    struct Caso {
        const char* Dica;
        const char* Painel;
    };
    // With a bar in the hint only the part after it is shown; without one the whole text is. The
    // empty hint comes last, so it must also clear the text left by the one before.
    for (const Caso& c : {Caso{"Mover|Mover as barras selecionadas", "Mover as barras selecionadas"},
                          Caso{"Exibir avisos / Teste de consistência", "Exibir avisos / Teste de consistência"},
                          Caso{"", ""}}) {
        QStatusTipEvent e(plat::AnsiParaQString(c.Dica));
        QCoreApplication::sendEvent(janela.get(), &e);
        EXPECT_EQ(plat::QStringParaAnsi(janela->Status->Painel[0]->text()), c.Painel) << c.Dica;
    }
}

TEST_F(PaineisTeste, DesigningABarRefreshesTheDesignSheetOnlyWhileItShows) {
    M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    janela->show();
    Pagina(4);
    // Opens the sheet, so that its row count can serve as the reference for a filled grid.
    janela->PainelPlanilha->SpeedButton13Click();
    ASSERT_TRUE(janela->PainelPlanilha->Visivel());
    const int linhas = janela->Grid->rowCount();
    // A filled grid must have more than the one row it is cut down to below, or the two outcomes
    // could not be told apart.
    ASSERT_GT(linhas, 1);
    for (const bool visivel : {true, false}) {
        janela->Pan_Ext->setVisible(visivel);
        // Cutting the grid to one row makes a refill visible: the count returns to linhas when the
        // sheet shows and stays at 1 when its panel is hidden.
        janela->Grid->setRowCount(1);
        recebidos.clear();
        Acionar("SB_Dimensionar");
        // The command must go out in both cases; only the refresh depends on the sheet.
        EXPECT_EQ(Primeiro(), "DB");
        EXPECT_EQ(janela->Grid->rowCount(), visivel ? linhas : 1);
    }
}

TEST_F(PaineisTeste, GeometryEditButtonsOpenTheBarAndNodeSheets) {
    M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    janela->show();
    Pagina(1);
    Acionar("SB_GeoEditar");
    EXPECT_TRUE(janela->POP_Editar->isVisible());
    janela->POP_Editar->hide();
    struct Caso {
        const char* Controle;
        int Tipo;
    };
    for (const Caso& c : {Caso{"ppm_Barras", 3}, Caso{"ppm_Propriedades", 1}, Caso{"SpeedButton6", 4}}) {
        // Closed before each control, so that a visible sheet is the work of this control and not
        // left over from the one before.
        janela->PainelPlanilha->Fechar();
        Acionar(c.Controle);
        EXPECT_TRUE(janela->PainelPlanilha->Visivel()) << c.Controle;
        EXPECT_EQ(janela->PainelPlanilha->Tipo(), c.Tipo) << c.Controle;
    }
}

TEST_F(PaineisTeste, EditarDeAcoesAbreAsCargasDistribuidasDoEstadoAtualSalvoSeTravado) {
    CListaLinhas& b = M().Geometria.Barras;
    // Adding a bar returns its index, and Barra turns that into the pointer the loads need. The
    // beam runs from (0, 0, 300) to (400, 0, 300), starting at the top of the column added next.
    CLinha* viga = b.Barra(b.AdicionarBarraCoordenadas(0, 0, 300, 400, 0, 300));
    CLinha* pilar = b.Barra(b.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300));
    CCarregamentos& c = M().Carregamentos;
    const int vento = c.AdicionarEstado("Vento");
    // The new state must differ from state 0, or the three loads below would fall into one state
    // and the row counts would mean nothing.
    ASSERT_GT(vento, 0);
    ASSERT_TRUE(c.Distribuidas.AdicionarForca(-2, -2, EIXO_GRAVIDADE, 1, 0, viga));
    ASSERT_TRUE(c.Distribuidas.AdicionarForca(-1, -3, EIXO_GRAVIDADE, 1, 0, pilar));
    ASSERT_TRUE(c.Distribuidas.AdicionarForca(0.5, 0.5, EIXO_GRAVIDADE, 1, vento, viga));
    janela->show();
    Pagina(2);

    struct Caso {
        int Estado;
        int Linhas; // the header row and one per load of the state
    };
    // State 0 holds two of the loads, so 1 + 2 = 3 rows; the wind state holds one, so 1 + 1 = 2.
    for (const Caso& caso : {Caso{0, 3}, Caso{vento, 2}}) {
        SCOPED_TRACE(caso.Estado);
        // The current state is set before the button is used, since the sheet shows the loads of
        // the state that is current when it opens.
        c.SetEstadoAtual(caso.Estado);
        janela->PainelPlanilha->Fechar();
        Acionar("SpeedButton26");
        EXPECT_TRUE(janela->PainelPlanilha->Visivel());
        EXPECT_EQ(janela->PainelPlanilha->Tipo(), 6);
        EXPECT_EQ(janela->Grid->rowCount(), caso.Linhas);
        // isHidden looks at the panel's own flag, not at whether its parents are on screen.
        EXPECT_FALSE(janela->PainelPlanilha->Pan_GridBut->isHidden());
    }

    // A locked state is refused with a line in the message window and no sheet.
    c.TravarEstado(c.NomeEstado(vento));
    janela->PainelPlanilha->Fechar();
    // Emptied so that the message found afterwards comes from this click.
    janela->Mem_Text->clear();
    Acionar("SpeedButton26");
    EXPECT_TRUE(Escreveu("O estado está travado."));
    EXPECT_FALSE(janela->PainelPlanilha->Visivel());
}

TEST_F(PaineisTeste, RemovingOverlappingBarsLeavesOneOfEach) {
    CListaLinhas& b = M().Geometria.Barras;
    b.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    b.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    // This bar meets the other two at (0, 0, 300) but does not lie on them, so it must survive:
    // three bars become two, not one.
    b.AdicionarBarraCoordenadas(0, 0, 300, 400, 0, 300);
    ASSERT_EQ(b.Count(), 3);
    Acionar("mnu_UnirBarrasSP");
    EXPECT_EQ(b.Count(), 2);
}

} // namespace
