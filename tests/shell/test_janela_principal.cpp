// The main window's answers to what the view asks of it: each request reaches the component of
// its name, and a name the window lacks (or a component of another kind) answers "none"; each
// component the view asks for by name is there, of its kind.
#include "JanelaTeste.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <string>

namespace {

std::string Texto(const std::optional<std::string>& t) {
    return t ? "\"" + *t + "\"" : "nenhum";
}

TEST_F(JanelaTeste, CadaPedidoDaVistaChegaAoComponenteDoSeuNome) {
    IJanelaPrincipal& j = *janela;
    ASSERT_EQ(V().JanelaPrincipal, &j); // bound at start-up
    janela->show();
    const int largura = janela->width(), altura = janela->height();

    struct Caso {
        const char* Nome;
        std::function<std::string()> Pedir; // the request, and what the window shows or answers
        std::string Esperado;
    };
    const Caso casos[] = {
        {"selected item of a list",
         [&] {
             janela->LB_Acoes->clear();
             janela->LB_Acoes->addItems({"PP", "Vento"});
             janela->LB_Acoes->setCurrentRow(1);
             return Texto(j.TextoSelecionado("LB_Acoes"));
         },
         "\"Vento\""},
        {"a list with nothing selected",
         [&] {
             janela->LB_Acoes->setCurrentRow(-1);
             return Texto(j.TextoSelecionado("LB_Acoes")) + " " + std::to_string(j.IndiceSelecionado("LB_Acoes"));
         },
         "\"\" -1"},
        {"current text of a combo box",
         [&] {
             auto* caixa = janela->findChild<QComboBox*>("cmb_diag");
             caixa->clear();
             caixa->addItems({"Normal", "Momento Mz"});
             caixa->setCurrentIndex(1);
             return Texto(j.TextoSelecionado("cmb_diag"));
         },
         "\"Momento Mz\""},
        {"a name the window lacks, a component that is no list",
         [&] {
             return Texto(j.TextoSelecionado("NaoExiste")) + " " + Texto(j.TextoSelecionado("Pan_Ext")) + " " +
                    std::to_string(j.IndiceSelecionado("NaoExiste")) + " " + std::to_string(j.NumeroItens("Status"));
         },
         "nenhum nenhum -1 0"},
        {"selected index and item count",
         [&] {
             auto* lista = janela->findChild<QListWidget*>("lbx_cmb");
             lista->clear();
             lista->addItems({"C1", "C2", "C3"});
             lista->setCurrentRow(2);
             janela->lb_B1B2->clear();
             janela->lb_B1B2->addItems({"P1-X", "P2-Y"});
             return std::to_string(j.IndiceSelecionado("lbx_cmb")) + " " + std::to_string(j.NumeroItens("lb_B1B2"));
         },
         "2 2"},
        {"the spreadsheet panel shown and hidden",
         [&] {
             janela->Pan_Ext->show();
             const bool mostrado = j.PainelPlanilhaVisivel();
             janela->Pan_Ext->hide();
             return std::to_string(mostrado) + std::to_string(j.PainelPlanilhaVisivel());
         },
         "10"},
        {"background colour 0x00BBGGRR",
         [&] {
             j.DefinirCorFundo(0x4080FF);
             return janela->palette().color(QPalette::Window).name().toStdString();
         },
         "#ff8040"},
        {"window scaled",
         [&] {
             j.EscalarJanela(110);
             return std::to_string(janela->width() - largura * 110 / 100) + " " +
                    std::to_string(janela->height() - altura * 110 / 100);
         },
         "0 0"},
        {"command line",
         [&] {
             j.DefinirLinhaComando("LINE");
             return plat::QStringParaAnsi(janela->Edi_Console->text());
         },
         "LINE"},
        {"status bar panel",
         [&] {
             j.DefinirPainelStatus(2, "Fence");
             return plat::QStringParaAnsi(janela->Status->Painel[2]->text());
         },
         "Fence"},
        {"autosave started and stopped",
         [&] {
             j.ReiniciarAutoSave(7, true);
             const std::string ligado =
                 std::to_string(janela->TimerAutoSave->isActive()) + std::to_string(janela->TimerAutoSave->interval());
             j.ReiniciarAutoSave(5, false);
             return ligado + " " + std::to_string(janela->TimerAutoSave->isActive()) +
                    std::to_string(janela->TimerAutoSave->interval());
         },
         "1420000 0300000"},
        {"the view's selection mode through the window",
         [&] {
             janela->ExecutarComando("_F9");
             return plat::QStringParaAnsi(janela->Status->Painel[2]->text());
         },
         "Polig"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.Pedir(), c.Esperado) << c.Nome;
    janela->hide();
}

// The view asks for these components by name only; the window must hold each, once, of the
// kind the answers read (a list or a combo box), or the view's legends and the spreadsheet
// silently read "none".
TEST_F(JanelaTeste, CadaComponentePedidoPelaVistaExisteDoSeuTipo) {
    namespace c = componentes_janela;
    const struct {
        const char* Nome;
        const QMetaObject& Tipo;
    } componentes[] = {
        {c::LB_Acoes, QListWidget::staticMetaObject},
        {c::lbx_cmb, QListWidget::staticMetaObject},
        {c::cmb_diag_comb, QComboBox::staticMetaObject},
        {c::cmb_diag, QComboBox::staticMetaObject},
        {c::lb_B1B2, QListWidget::staticMetaObject},
    };
    for (const auto& k : componentes) {
        const QList<QObject*> achados = janela->findChildren<QObject*>(QString::fromLatin1(k.Nome));
        ASSERT_EQ(achados.size(), 1) << k.Nome;
        EXPECT_TRUE(achados[0]->metaObject()->inherits(&k.Tipo)) << k.Nome << " is a " << achados[0]->metaObject()->className();
    }
}

// Every seam of the panels is bound as the program builds the window: one left empty would be
// a feature that the shipped program never runs. The binding names every member, so a seam
// added to the window without its place here does not compile.
TEST_F(JanelaTeste, CadaGanchoDosPaineisEstaLigadoNaJanelaDoPrograma) {
    auto& [GridSelectCell, AtualizarListaCombinadas, AtualizarListaVM, AtualizarListaGrupos, AtualizarListaPilares,
           ExibirResultados, cmb_diag_combChange, LerDiagrama, Dimensionar, VerificarVigasMistas, ExcluirVigaMista,
           BuscarVigaMista, ExecutarCarregamentos, OpcoesRelatorioDimensionamento, RelatorioDimensionamento,
           VerificarFlechaCombinacao, AvisarFlecha] = janela->Ganchos;
    const std::pair<const char*, bool> ganchos[] = {
        {"GridSelectCell", bool(GridSelectCell)},
        {"AtualizarListaCombinadas", bool(AtualizarListaCombinadas)},
        {"AtualizarListaVM", bool(AtualizarListaVM)},
        {"AtualizarListaGrupos", bool(AtualizarListaGrupos)},
        {"AtualizarListaPilares", bool(AtualizarListaPilares)},
        {"ExibirResultados", bool(ExibirResultados)},
        {"cmb_diag_combChange", bool(cmb_diag_combChange)},
        {"LerDiagrama", bool(LerDiagrama)},
        {"Dimensionar", bool(Dimensionar)},
        {"VerificarVigasMistas", bool(VerificarVigasMistas)},
        {"ExcluirVigaMista", bool(ExcluirVigaMista)},
        {"BuscarVigaMista", bool(BuscarVigaMista)},
        {"ExecutarCarregamentos", bool(ExecutarCarregamentos)},
        {"OpcoesRelatorioDimensionamento", bool(OpcoesRelatorioDimensionamento)},
        {"RelatorioDimensionamento", bool(RelatorioDimensionamento)},
        {"VerificarFlechaCombinacao", bool(VerificarFlechaCombinacao)},
        {"AvisarFlecha", bool(AvisarFlecha)},
    };
    for (const auto& [nome, ligado] : ganchos)
        EXPECT_TRUE(ligado) << nome;

    // A request whose seam is gone is not swallowed: it fails naming the seam.
    GridSelectCell = nullptr;
    try {
        janela->MensagemGfx("GRIDSEL", nullptr);
        ADD_FAILURE() << "GRIDSEL went through an empty seam";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("GridSelectCell"), std::string::npos) << e.what();
    }
}

// "GRIDSEL" selects the grid's current cell again: a header cell made current while the sheet
// was filled moves into the table, and the view's sheet follows.
TEST_F(JanelaTeste, GridselLevaACelulaDoCabecalhoParaATabela) {
    QTableWidget* g = janela->Grid;
    g->setRowCount(3);
    g->setColumnCount(3);
    {
        const QSignalBlocker bloqueio(g);
        g->setCurrentCell(0, 0);
    }
    V().GradePlanilha.Row = V().GradePlanilha.Col = 2;
    janela->MensagemGfx("GRIDSEL", nullptr);
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 1);
    EXPECT_EQ(V().GradePlanilha.Row, 1);
    EXPECT_EQ(V().GradePlanilha.Col, 1);
}

} // namespace
