// What the view asks of the main window through its interface, bound as the main window binds
// itself: each request with the values the view hands over, and what the view does with the
// window's answer.
#include <functional>
#include <string>
#include <vector>

#include "C_Carga.h"
#include "F_Ferramentas.h"
#include "HarnessComandos.h"
#include "FormularioQt.h"
#include "JanelaGravadora.h"
#include "U_TiposBarra.h"

namespace {

// Binds a recording window to the view and checks the traffic in both directions: which requests
// the view sends, in which order and with which values, and what it does with the answers. A table
// drives most of it: a case prepares the window's answers, makes the view act, and then its result
// and the requests of the chosen kinds are compared. The window, the tool form and the view are
// shared by all cases, so the loop clears the window and the sheet's tag before each one. A last
// test repeats some actions with the view unbound and expects no request.
class JanelaPrincipalTeste : public HarnessComandos {
protected:
    // The base set-up comes first because it provides the view that is bound here. The tool form
    // is reached through a global pointer, which has to be set before a command opens it.
    void SetUp() override {
        HarnessComandos::SetUp();
        v->LigarJanelaPrincipal(&janela);
        Frm_Ferramentas = &form;
        barra = Geo().Barras.Barra(Barra(0, 0, 0, 400, 0, 0, TIPO_PORTICO_ESPACIAL));
        // A load that stays, so that a loads sheet has something to show.
        CLinha* outra = Geo().Barras.Barra(Barra(400, 0, 0, 800, 0, 0, TIPO_PORTICO_ESPACIAL));
        // This load is on the second bar, so erasing the load of the first bar leaves exactly one,
        // the "1 " expected by the two deletion cases.
        v->Modelo->Carregamentos.Distribuidas.AdicionarForca(-1, 0, EIXO_GRAVIDADE, 1, 0, outra);
    }
    // The global pointer and the binding are cleared while the fixture's form and window still
    // exist, and before the base takes the view down.
    void TearDown() override {
        Frm_Ferramentas = nullptr;
        v->LigarJanelaPrincipal(nullptr);
        HarnessComandos::TearDown();
    }

    // "ERASE" of the bar's gravity load through the tool form, which offers it ticked.
    void ApagarCargaDistribuida() {
        ASSERT_TRUE(v->Modelo->Carregamentos.Distribuidas.AdicionarForca(-2, 0, EIXO_GRAVIDADE, 1, 0, barra));
        // The dialog runs inside the command, so its OK has to be queued before Executar is
        // called.
        ui.ResponderModal(plat::PassoDialogo([](QDialog&) { return static_cast<int>(plat::IDOK); }));
        v->Pagina = 2;
        // The task runs between "ERASE" and "ENTER", so the bar is selected while the command is
        // already waiting for a selection.
        Executar({"ERASE", Tarefa([this] { barra->Selecionado = true; }) + "ENTER"});
    }

    JanelaGravadora janela;
    TFrm_Ferramentas form;
    CLinha* barra = nullptr;
};

TEST_F(JanelaPrincipalTeste, CadaPedidoComSeusValoresESuaResposta) {
    using Lista = JanelaGravadora::Lista;
    struct Caso {
        const char* Nome;
        std::function<void()> Responder;       // the window's answers, before the view acts
        std::function<std::string()> Agir;      // the view acts; what came of the answers
        std::vector<std::string> Tipos;         // the kinds of request looked at
        std::vector<std::string> Pedidos;       // those requests, in order
        std::string Resultado;
    };
    // The grid's tag tells which sheet was built last. It shows whether a rebuild took place: the
    // "never opened" value set by the loop remains when nothing was built.
    const auto tipo = [this] { return std::to_string(v->GradePlanilha.Tag); };
    // The page number decides which legend is composed, and so which of the window's lists are
    // asked for.
    const auto legenda = [this](int pagina) {
        v->Pagina = static_cast<std::uint8_t>(pagina);
        return v->LegendaImpressao();
    };
    const std::string fechada = std::to_string(CGradePlanilha::NuncaAberta);
    const Caso casos[] = {
        {"the project is saved after an analysis", [] {},
         [this] {
             // The analysis is replaced by a function that answers 1 at once, so the case looks
             // only at the request that follows it.
             v->ServicosAnalise.Analisar = [](std::string_view) { return 1; };
             Executar({"ANAL"});
             return std::string();
         },
         {"ExecutarComando"}, {"ExecutarComando SAVE"}, ""},
        {"a named request keeps its text argument", [] {},
         [this] {
             v->AtualizarTitulo("/obras/Galpão.dxf");
             return std::string();
         },
         {"MensagemGfx CAPTION"}, {"MensagemGfx CAPTION "}, ""},
        {"a hidden sheet is not rebuilt", [] {},
         [&] {
             v->RecarregarPlanilhaExibida();
             return tipo();
         },
         {"MensagemGfx PLANILHA_VISIVEL", "MensagemGfx Plan_Caption"}, {"MensagemGfx PLANILHA_VISIVEL "}, fechada},
        {"a visible sheet is rebuilt", [this] { janela.Respostas["PLANILHA_VISIVEL"] = 1; },
         [&] {
             // The loop has just set the tag to "never opened", so a kind is given here for the
             // rebuild to work on. The caption request then carries that sheet's title.
             v->GradePlanilha.Tag = CGradePlanilha::Coordenadas;
             v->RecarregarPlanilhaExibida();
             return tipo();
         },
         {"MensagemGfx PLANILHA_VISIVEL", "MensagemGfx Plan_Caption"},
         {"MensagemGfx PLANILHA_VISIVEL ", "MensagemGfx Plan_Caption Coordenadas dos Nós"},
         std::to_string(CGradePlanilha::Coordenadas)},
        {"a message line", [] {},
         [this] {
             v->EscreverMensagem("Olá");
             return std::string();
         },
         {"EscreverMensagem"}, {"EscreverMensagem Olá"}, ""},
        {"a silenced view writes no line", [this] { v->Flags.Silencioso = 1; },
         [this] {
             v->EscreverMensagem("Olá");
             // The flag belongs to the view, which later cases share, so it is cleared here. The
             // text is still kept as the last message even though no line was sent.
             v->Flags.Silencioso = 0;
             return v->UltimaMensagem;
         },
         {"EscreverMensagem"}, {}, "Olá"},
        {"the loads legend names the selected state", [this] { janela.Listas["LB_Acoes"] = Lista{{"PP", "Vento"}, 1}; },
         [&] { return legenda(2); }, {"TextoSelecionado"}, {"TextoSelecionado LB_Acoes"}, "Ações: Vento"},
        {"no loads list, no legend", [] {}, [&] { return legenda(2); }, {"TextoSelecionado"},
         {"TextoSelecionado LB_Acoes"}, ""},
        {"the design legend needs a selected combination", [this] { janela.Listas["lbx_cmb"] = Lista{{"C1"}, -1}; },
         [&] { return legenda(4); }, {"IndiceSelecionado", "TextoSelecionado"}, {"IndiceSelecionado lbx_cmb"}, ""},
        {"the design legend names it", [this] { janela.Listas["lbx_cmb"] = Lista{{"C1", "C2"}, 1}; },
         [&] { return legenda(4); }, {"IndiceSelecionado", "TextoSelecionado"},
         {"IndiceSelecionado lbx_cmb", "TextoSelecionado lbx_cmb"}, "Dimesnionamento: C2"},
        {"the results legend takes both combo boxes",
         [this] {
             // Both lists have row 0 selected, and the legend joins their texts in the order they
             // are asked for: "C2", then "Momento Mz".
             janela.Listas["cmb_diag_comb"] = Lista{{"C2"}, 0};
             janela.Listas["cmb_diag"] = Lista{{"Momento Mz"}, 0};
         },
         [&] { return legenda(6); }, {"TextoSelecionado"},
         {"TextoSelecionado cmb_diag_comb", "TextoSelecionado cmb_diag"}, "Resultados: C2 Momento Mz"},
        {"an empty column list leaves the column sheet empty", [this] { janela.Listas["lb_B1B2"] = Lista{}; },
         [this] { return std::to_string(v->ComandoPlanilha("PLAN_DELTA")); },
         {"NumeroItens", "MensagemGfx PEGAR_PILARDIM_INDEX"}, {"NumeroItens lb_B1B2"}, "0"},
        {"a listed column is asked for by index",
         [this] {
             // One listed column is enough for the view to go on and ask for its index; with the
             // empty list of the case before, it stops after counting the items.
             janela.Listas["lb_B1B2"] = Lista{{"P1-X"}, 0};
             janela.Respostas["PEGAR_PILARDIM_INDEX"] = 0;
         },
         [this] { return std::to_string(v->ComandoPlanilha("PLAN_DELTA")); },
         {"NumeroItens", "MensagemGfx PEGAR_PILARDIM_INDEX", "MensagemGfx ESCONDER_PLANILHA"},
         // The model has no column: the sheet is hidden again.
         {"NumeroItens lb_B1B2", "MensagemGfx PEGAR_PILARDIM_INDEX  ", "MensagemGfx ESCONDER_PLANILHA "}, "0"},
        {"deleted loads leave a hidden sheet alone", [] {},
         [&] {
             // The panel reports itself hidden by default, so the load goes but the tag stays at
             // "never opened".
             ApagarCargaDistribuida();
             return std::to_string(v->Modelo->Carregamentos.Distribuidas.Count()) + " " + tipo();
         },
         {"PainelPlanilhaVisivel"}, {"PainelPlanilhaVisivel"}, "1 " + fechada},
        {"deleted loads rebuild a shown loads sheet", [this] { janela.PlanilhaVisivel = true; },
         [&] {
             // The same deletion as in the case before. Only the window's answer differs, and now
             // the tag must become the distributed loads sheet.
             ApagarCargaDistribuida();
             return std::to_string(v->Modelo->Carregamentos.Distribuidas.Count()) + " " + tipo();
         },
         {"PainelPlanilhaVisivel"}, {"PainelPlanilhaVisivel"}, "1 " + std::to_string(CGradePlanilha::CargasDistribuidas)},
        {"the background colour", [] {},
         [this] {
             v->DefinirOpcao("Cor.Fundo", "4227327");
             return std::string();
         },
         {"DefinirCorFundo"}, {"DefinirCorFundo 4227327"}, ""},
        {"the window scaled", [] {},
         [this] {
             Executar({"scaleby", "150"});
             return std::string();
         },
         {"EscalarJanela"}, {"EscalarJanela 150"}, ""},
        {"the last command back in the command line", [this] { v->UltimoComando = "LINE"; },
         [this] {
             Executar({"LC"});
             return std::string();
         },
         {"DefinirLinhaComando"}, {"DefinirLinhaComando LINE"}, ""},
        {"the selection mode in the status bar", [] {},
         [this] {
             Executar({"_F9"});
             return std::string();
         },
         {"DefinirPainelStatus"}, {"DefinirPainelStatus 2 Polig"}, ""},
        {"the autosave interval", [this] {
             // Both options are set before the view is asked to configure: the 7 is passed on as
             // the interval, and the 1 is recorded as "ligado".
             v->Modelo->Opcoes.AutoSave = 1;
             v->Modelo->Opcoes.AutoSaveTempo = 7;
         },
         [this] {
             v->ConfigurarAutoSave();
             return std::string();
         },
         {"ReiniciarAutoSave"}, {"ReiniciarAutoSave 7 ligado"}, ""},
    };
    for (const Caso& c : casos) {
        // Assigning a fresh value empties answers, lists and requests but keeps the object's
        // address, so the view remains bound to it.
        janela = JanelaGravadora{};
        v->GradePlanilha.Tag = CGradePlanilha::NuncaAberta;
        c.Responder();
        EXPECT_EQ(c.Agir(), c.Resultado) << c.Nome;
        // Keeps only the requests of the kinds the case names, in the order they were made. A kind
        // matches the whole request or is followed by a space, so a longer name that merely starts
        // alike is not taken.
        std::vector<std::string> vistos;
        for (const std::string& p : janela.Pedidos)
            for (const std::string& t : c.Tipos)
                if (p == t || p.starts_with(t + " ")) {
                    vistos.push_back(p);
                    // A request is listed once even if more than one kind of the case matches it.
                    break;
                }
        EXPECT_EQ(vistos, c.Pedidos) << c.Nome;
    }
}

// Unbound, the view asks nothing and its callbacks are empty.
TEST_F(JanelaPrincipalTeste, DesligadaNadaSePede) {
    v->LigarJanelaPrincipal(nullptr);
    EXPECT_FALSE(v->OnExecutarComando);
    EXPECT_FALSE(v->OnMensagemGfx);
    EXPECT_FALSE(v->OnEscreverMensagem);
    v->EscreverMensagem("Olá");
    // From here on come actions that made a request in the bound table: background colour,
    // autosave interval, status panel, command line and legend.
    v->DefinirOpcao("Cor.Fundo", "255");
    v->ConfigurarAutoSave();
    Executar({"_F9", "LC"});
    EXPECT_EQ(v->LegendaImpressao(), "");
    // The window was bound in SetUp and is not reset in this test, so the empty list also covers
    // the set-up itself.
    EXPECT_TRUE(janela.Pedidos.empty());
}

} // namespace
