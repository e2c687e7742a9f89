// The main window driven by the view's named requests, its page tabs with their checks and
// analysis offers, the file-dialog helpers, the drawing export and the sub-structure merge.
#include "JanelaTeste.h"

#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "Arquivos.h"
#include "C_Carga.h"
#include "CaixaDesenho.h"
#include "ContextoGlobal.h"
#include "F_FerramentasJanela.h"
#include "FilaEntrada.h"
#include "FormularioQt.h"
#include "Texto.h"
#include "U_unidades.h"
#include "WinMain.h"

namespace {

std::string UltimaMensagem(const plat::UiRoteiro& ui) {
    const auto m = ui.Mostrados();
    return m.empty() ? std::string() : m.back().texto;
}

// ---------------------------------------------------------------------------------------------
// Requests of the view

TEST_F(JanelaTeste, RequestNamesMatchWholeAndWithCaseUnknownOnesShowTheError) {
    for (const char* nome : {"update_ihm", "UPDATE_IHM ", "Pagina", ""}) {
        ui.LimparMostrados();
        EXPECT_EQ(janela->MensagemGfx(nome, nullptr), 0) << nome;
        EXPECT_EQ(UltimaMensagem(ui), std::string("Erro\n\nMensagem desconhecida: ") + nome);
    }
    // A known one shows nothing.
    ui.LimparMostrados();
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    janela->MensagemGfx("REDEFINIR_HABILITAR", nullptr);
    EXPECT_TRUE(ui.Mostrados().empty());
    // "FORM" is the window, "form" a component name nobody has.
    EXPECT_EQ(janela->ProcurarComponente("FORM"), janela.get());
    EXPECT_EQ(janela->ProcurarComponente("form"), nullptr);
}

TEST_F(JanelaTeste, UndoButtonsFollowTheirBitsAndTheSwitch) {
    struct Caso {
        std::uint8_t Byte;
        bool Desfazer, Refazer;
    };
    // Bit 0 undo, bit 1 redo, bit 3 both switched on.
    for (const Caso& c : {Caso{11, true, true}, Caso{3, false, false}, Caso{9, true, false},
                          Caso{10, false, true}, Caso{8, false, false}}) {
        janela->MensagemGfx("UNDO_HABILITAR", &c.Byte);
        EXPECT_EQ(janela->SB_Undo->isEnabled(), c.Desfazer) << int(c.Byte);
        EXPECT_EQ(janela->SB_Redo->isEnabled(), c.Refazer) << int(c.Byte);
    }
    // "BOTAO_SALVAR" enables whatever its byte holds.
    janela->SB_Salvar->setEnabled(false);
    const std::uint8_t zero = 0;
    janela->MensagemGfx("BOTAO_SALVAR", &zero);
    EXPECT_TRUE(janela->SB_Salvar->isEnabled());
}

TEST_F(JanelaTeste, ListRequestsReadAndSetTheDesignListsAndPassTheRebuildOn) {
    for (const char* item : {"VM 3", "VM 12"})
        janela->lbx_vm->addItem(item);
    EXPECT_EQ(janela->MensagemGfx("PEGAR_VM_INDEX", nullptr), -1);
    janela->MensagemGfx("SETAR_VM_INDEX", " 1xyz"); // C-style: blanks, digits up to the first other
    EXPECT_EQ(janela->MensagemGfx("PEGAR_VM_INDEX", nullptr), 12);

    std::vector<int> pedidos;
    janela->Ganchos.AtualizarListaCombinadas = [&](int i) { pedidos.push_back(i); };
    janela->MensagemGfx("ATUALIZAR_LISTA_CMB", "-1");
    EXPECT_EQ(pedidos, std::vector<int>{-1});
    // The strict reading refuses a text that is not a whole integer; the list is left alone.
    for (const char* ruim : {"1x", "", " "})
        EXPECT_THROW(janela->MensagemGfx("ATUALIZAR_LISTA_CMB", ruim), ErroConversao) << ruim;
    EXPECT_EQ(pedidos.size(), 1u);

    // The spreadsheet's requests reach its panel (its cancel is shown in the panel's own tests).
    janela->MensagemGfx("PLAN_CANCELAR", nullptr);
    EXPECT_EQ(janela->MensagemGfx("PLANILHA_VISIVEL", nullptr), 0);
    janela->show();
    janela->MensagemGfx("EXIBIR_PLANILHA", nullptr);
    EXPECT_EQ(janela->MensagemGfx("PLANILHA_VISIVEL", nullptr), 1);
    janela->MensagemGfx("ESCONDER_PLANILHA", nullptr);
    EXPECT_EQ(janela->MensagemGfx("PLANILHA_VISIVEL", nullptr), 0);
}

TEST_F(JanelaTeste, InterfaceRefreshGivesAModelWithoutViewsItsFirstOneAndSelectsTheOnlyLayer) {
    M().Geometria.Vistas.Limpar();
    ASSERT_EQ(M().Geometria.Layers.Count(), 1);
    V().Exibir->NumNos = 1;
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    EXPECT_EQ(M().Geometria.Vistas.Count(), 1);
    EXPECT_EQ(janela->CB_Vista->count(), 1);
    EXPECT_EQ(janela->CB_Vista->currentIndex(), 0);
    EXPECT_EQ(janela->CB_Layers->count(), 1);
    EXPECT_EQ(janela->CB_Layers->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// Pages

class PaginasTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        // A new project: the no-project state ends with an empty model.
        ui.ResponderArquivo(projetoQualquer());
        ASSERT_EQ(janela->ExecutarComando("open_new"), 1);
        ASSERT_FALSE(janela->SemProjeto);
        ui.LimparMostrados();
    }
    void Escolher(int pagina) { janela->TC_Paginas->setCurrentIndex(pagina); }
    int Aba() const { return janela->TC_Paginas->currentIndex(); }
    bool Painel(int pagina) const { return !janela->PaineisFerramentas[pagina]->isHidden(); }
    std::vector<std::string> Perguntas() const { return Mostrados(plat::TipoTexto::Mensagem); }

    // A frame of one bar, with what the case asks for.
    void Estrutura(bool barra, bool apoio, bool carga) {
        if (!barra) return;
        CListaLinhas& b = M().Geometria.Barras;
        CLinha* l = b.Barra(b.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300));
        if (apoio)
            for (auto& r : l->NoInicial->Restricoes)
                r = 1;
        if (carga) {
            auto* c = new CCConcentrada(l->NoFinal);
            c->F[0] = 10.0f;
            c->Numero = M().Carregamentos.Concentradas.Add(c);
        }
    }
};

TEST_F(PaginasTeste, AnalysisPageChecksBarsThenSupportsThenLoadsAndGoesBack) {
    struct Caso {
        bool Barra, Apoio, Carga;
        const char* Erro;
    };
    const Caso casos[] = {
        {false, false, false, "Erro: A estrutura não possui barras"},
        {true, false, true, "Erro: A estrutura não possui apoios"},
        {true, true, false, "Erro: A estrutura não possui ações"},
    };
    for (const Caso& c : casos) {
        M().Limpar();
        Estrutura(c.Barra, c.Apoio, c.Carga);
        Escolher(1);
        ASSERT_EQ(V().Pagina, 1);
        janela->ExecutarComando("cls");
        ui.LimparMostrados();
        Escolher(3);
        // That test's line, and no later test's; no analysis was offered or run.
        std::vector<std::string> erros;
        for (const std::string& l : Linhas())
            if (l.rfind("Erro:", 0) == 0) erros.push_back(l);
        EXPECT_EQ(erros, std::vector<std::string>{c.Erro});
        EXPECT_TRUE(ui.Mostrados().empty()) << c.Erro;
        // The previous page is back, tab and panel.
        EXPECT_EQ(V().Pagina, 1);
        EXPECT_EQ(Aba(), 1);
        EXPECT_TRUE(Painel(1));
        EXPECT_FALSE(Painel(3));
    }
    // Everything there: the analysis runs (its library is missing here) and the page opens.
    M().Limpar();
    Estrutura(true, true, true);
    Escolher(3);
    EXPECT_EQ(V().Pagina, 3);
    EXPECT_TRUE(Painel(3));
    EXPECT_EQ(Aba(), 3);
    EXPECT_FALSE(M().Analisado);
}

TEST_F(PaginasTeste, AnalysisOffersAreAskedAndARefusalOrAFailedRunKeepsThePreviousPage) {
    Estrutura(true, true, true);
    Escolher(2);
    ASSERT_EQ(V().Pagina, 2);
    // Unanalysed: No keeps "Ações"; Yes runs an analysis that fails, which keeps it too.
    for (plat::Botao resposta : {plat::IDNO, plat::IDYES})
        for (int pagina : {4, 6}) {
            ui.LimparMostrados();
            ui.Responder(resposta);
            Escolher(pagina);
            EXPECT_EQ(V().Pagina, 2) << pagina;
            EXPECT_EQ(Aba(), 2) << pagina;
            EXPECT_TRUE(Painel(2)) << pagina;
            EXPECT_EQ(Perguntas().front(), "A estrutura não foi analisada!\nDeseja analisar agora?")
                << pagina;
            EXPECT_EQ(ui.RespostasPendentes(), 0u);
        }
    // The connection library is missing: its page opens without a question.
    ui.LimparMostrados();
    Escolher(5);
    EXPECT_EQ(V().Pagina, 5);
    EXPECT_EQ(Perguntas(),
              std::vector<std::string>{"Não foi possível carregar o módulo de integração 3D-QuelmarLIG"});
    Escolher(2);

    // Analysed: the results page asks nothing, except coming from the design page.
    M().Analisado = true;
    ui.LimparMostrados();
    Escolher(6);
    EXPECT_EQ(V().Pagina, 6);
    EXPECT_TRUE(ui.Mostrados().empty());
    ui.Responder(plat::IDNO); // "Atualizar dados do dimensionamento?"
    Escolher(4);
    ASSERT_EQ(V().Pagina, 4);
    EXPECT_EQ(Perguntas().back(), "Atualizar dados do dimensionamento?");
    ui.LimparMostrados();
    ui.Responder(plat::IDNO);
    Escolher(6);
    // The design page is built again, with its own question.
    EXPECT_EQ(Perguntas(),
              (std::vector<std::string>{
                  "Após o dimensionamento é recomendável analisar a estrutura\nDeseja analisá-la agora?",
                  "Atualizar dados do dimensionamento?"}));
    EXPECT_EQ(V().Pagina, 4);
    EXPECT_EQ(Aba(), 4);
    EXPECT_TRUE(Painel(4));
}

TEST_F(PaginasTeste, ASuccessfulSwitchLeavesNoOrthoNoSelectionNoSheetAndNothingToRepeat) {
    Estrutura(true, true, true);
    V().Orto = 1;
    janela->MensagemGfx("UPDATE_ORTHO", nullptr);
    EXPECT_FALSE(janela->Pan_PlanoOrtho->isHidden());
    EXPECT_FALSE(janela->findChild<QWidget*>("SpeedButton4")->isEnabled());
    M().Geometria.Barras.DefinirSelecao(true);
    janela->Pan_Ext->show();
    V().UltimoComando = "LINE";
    Escolher(1);
    EXPECT_EQ(V().Orto, 0);
    EXPECT_TRUE(janela->Pan_PlanoOrtho->isHidden());
    EXPECT_TRUE(janela->findChild<QWidget*>("SpeedButton4")->isEnabled());
    EXPECT_FALSE(M().Geometria.Barras.Barra(0)->Selecionado);
    EXPECT_TRUE(janela->Pan_Ext->isHidden());
    EXPECT_TRUE(V().UltimoComando.empty());
    EXPECT_EQ(janela->Grid->property("Tag").toInt(), -1);
    // "PAGINA" switches too.
    janela->MensagemGfx("PAGINA", "2");
    EXPECT_EQ(V().Pagina, 2);
    EXPECT_TRUE(Painel(2));
}

// A new user's main window: no registry entry names the connection-design library, the one
// built beside the program (its folder "QuelmarLIG") is there, a new project is open.
class LigacoesTeste : public PaginasTeste {
protected:
    void SetUp() override {
        PaginasTeste::SetUp();
        namespace fs = std::filesystem;
        const fs::path aoLado = fs::path(programa) / "QuelmarLIG";
        fs::create_directories(aoLado);
        for (const char* arquivo : {"BW_QuelmarLIG3D.so", "quelmarlig", "quelmarlig.versao"})
            fs::copy_file(fs::path(QM_BIN_DIR) / "QuelmarLIG" / arquivo, aoLado / arquivo);
        const std::string config = raiz + "/config";
        fs::create_directories(config);
        const char* anterior = std::getenv("XDG_CONFIG_HOME");
        guardado = anterior ? std::optional<std::string>(anterior) : std::nullopt;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        plat::DefinirArquivoRegistro("");
        // The view loads the library when it is built.
        janela.reset();
        janela = std::make_unique<TFrm_Main>(false);
        ui.ResponderArquivo(raiz + "/outro.bw3");
        ASSERT_EQ(janela->ExecutarComando("open_new"), 1);
        ui.LimparMostrados();
    }
    void TearDown() override {
        if (guardado)
            setenv("XDG_CONFIG_HOME", guardado->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        PaginasTeste::TearDown();
    }
    std::optional<std::string> guardado;
};

TEST_F(LigacoesTeste, ConnectionsPageLoadsTheLibraryBesideTheProgramWithAnEmptyConfigFolder) {
    const bool carregada = M().ModuloLigacoes.Carregada();
    const bool calcular = M().pfCalcularLig != nullptr;
    M().Analisado = true;
    Escolher(5);

    EXPECT_TRUE(carregada);
    EXPECT_TRUE(calcular);
    EXPECT_EQ(V().Pagina, 5);
    EXPECT_TRUE(Painel(5));
    EXPECT_TRUE(ui.Mostrados().empty()) << UltimaMensagem(ui);
}

// A connection command typed on the connections page runs once: on a model without
// connections its refusal is written once, as on any other page.
TEST_F(LigacoesTeste, ComandoDeLigacaoDigitadoNaPaginaDeLigacoesRodaUmaVez) {
    ASSERT_TRUE(M().ModuloLigacoes.Carregada());
    Estrutura(true, true, true);
    M().Analisado = true;
    for (const int pagina : {5, 2}) {
        SCOPED_TRACE(pagina);
        Escolher(pagina);
        ASSERT_EQ(V().Pagina, pagina);
        janela->Mem_Text->clear();
        Digitar("LIG_DIM");
        int vezes = 0;
        for (const std::string& l : Linhas())
            if (l.find("O modelo não contém ligações.") != std::string::npos) ++vezes;
        EXPECT_EQ(vezes, 1);
        EXPECT_TRUE(V().Ocioso());
    }
}

// Setting the tab in code runs the switch once: the design page asks its question once.
TEST_F(PaginasTeste, APageRequestRunsTheSwitchOnce) {
    Estrutura(true, true, true);
    M().Analisado = true;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        janela->MensagemGfx("PAGINA", "2");
        ui.LimparMostrados();
        ui.Responder(plat::IDNO);
        ui.Responder(plat::IDNO);
        janela->MensagemGfx("PAGINA", "4");
        EXPECT_EQ(Perguntas(), std::vector<std::string>{"Atualizar dados do dimensionamento?"});
        EXPECT_EQ(V().Pagina, 4);
        ui.LimparRespostas();
    }
}

// After a switch the drawing is the new page's: drawing the scene again changes nothing.
TEST_F(PaginasTeste, AfterASwitchTheDrawingIsTheNewPages) {
    Estrutura(true, true, true);
    V().ExecutarComando("ZEN", plat::OrigemTeclado);
    for (int pagina : {2, 1, 2, 0}) {
        SCOPED_TRACE(pagina);
        Escolher(pagina);
        ASSERT_EQ(V().Pagina, pagina);
        const QImage trocada = janela->pb_Janela->Imagem().copy();
        V().Redesenhar();
        EXPECT_TRUE(trocada == janela->pb_Janela->Imagem());
    }
}

TEST_F(JanelaTeste, NoProjectKeepsTheTabsOnHomeAndChangesNothingElse) {
    ASSERT_TRUE(janela->SemProjeto);
    for (int pagina : {1, 3, 6}) {
        janela->TC_Paginas->setCurrentIndex(pagina);
        EXPECT_EQ(janela->TC_Paginas->currentIndex(), 0);
        EXPECT_EQ(V().Pagina, 0);
        EXPECT_TRUE(janela->PaineisFerramentas[pagina]->isHidden());
    }
    EXPECT_FALSE(janela->PaineisFerramentas[0]->isHidden());
}

TEST_F(PaginasTeste, ScaleTrackBarTakesThePositionWhoseFactorItGivesBack) {
    M().Analisado = true;
    Escolher(6);
    ASSERT_EQ(V().Pagina, 6);
    struct Caso {
        float Fator;
        int Posicao;
    };
    for (const Caso& c : {Caso{0.9f, 9}, Caso{0.7f, 7}, Caso{1.0f, 10}, Caso{0.5f, 5}, Caso{10.0f, 19},
                          Caso{0.1f, 1}, Caso{3.0f, 12}}) {
        V().Exibir->FatorDiagrama = c.Fator;
        janela->MensagemGfx("ATUALIZAR_FatDim", nullptr);
        EXPECT_EQ(janela->tb_fat->value(), c.Posicao) << c.Fator;
        EXPECT_FLOAT_EQ(V().Exibir->FatorDiagrama, c.Fator) << c.Fator;
    }
}

// ---------------------------------------------------------------------------------------------
// Recent files: long paths

TEST_F(JanelaTeste, LongRecentPathsKeepDriveLastFoldersAndFileName) {
    const std::string longa(60, 'x');
    const std::string caminho = "C:\\obras\\" + longa + "\\2024\\galpao.bw3";
    const std::string curto = janela->EncurtarCaminho(caminho, 200);
    EXPECT_EQ(curto, "C:\\...\\2024\\galpao.bw3");
    // Nothing fits: the file name alone.
    EXPECT_EQ(janela->EncurtarCaminho("C:\\a\\b\\" + longa + ".bw3", 10), longa + ".bw3");
    // A path that fits stays as it is.
    EXPECT_EQ(janela->EncurtarCaminho("C:\\a\\b.bw3", 200), "C:\\a\\b.bw3");
}

// ---------------------------------------------------------------------------------------------
// File dialogs, export and merge

TEST(FiltroDialogo, EntryOfATypeOnOpenAndSaveDialogs) {
    const std::string sub = "Arquivos Suportados|*.dxf;*.bw3;*.em;*.s2k|Drawing Interchange Format|*.dxf|"
                            "Arquivo Nativo|*.bw3|Arquivo S2K|*.s2k|Todos os arquivos|*.*";
    const std::string salvar =
        "Drawing Interchange Format|*.dxf|Arquivo de macro|*.mcr|Arquivo Nativo|*.bw3|Todos os arquivos|*.*";
    struct Caso {
        const std::string* Filtro;
        bool Abrir;
        const char* Tipo;
        int Indice;
    };
    const Caso casos[] = {
        {&sub, true, "SUP", 1},       {&sub, true, "sup", 1},       {&sub, true, "*.dxf", 2},
        {&sub, true, "*.S2K", 4},     {&sub, true, "*.rtf", 1},     {&sub, true, "*.dxf;*.bw3;*.em;*.s2k", 1},
        {&salvar, false, "*.bw3", 3}, {&salvar, false, "*.DXF", 1}, {&salvar, false, "*.*", 4},
        {&salvar, false, "SUP", 1},   {&salvar, false, "*.rtf", 1},
    };
    for (const Caso& c : casos) {
        plat::DialogoArquivo d;
        d.Filtro = *c.Filtro;
        d.IndiceFiltro = 3;
        TFrm_Main::AjustarFiltroDialogo(d, c.Abrir, c.Tipo);
        EXPECT_EQ(d.IndiceFiltro, c.Indice) << c.Tipo << (c.Abrir ? " open" : " save");
    }
    const char* extensoes[] = {"", ".dxf", ".mcr", ".bw3", ".*", ""};
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(TFrm_Main::ExtensaoDoFiltro(salvar, i), extensoes[i]) << i;
}

class ArquivoMenuTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
        ui.ResponderArquivo(projeto);
        ASSERT_EQ(janela->ExecutarComando("open"), 1);
        janela->AdicionarMRU(projeto);
        ui.LimparMostrados();
    }
    std::string projeto;
};

TEST_F(ArquivoMenuTeste, DrawingExportKeepsNameTitleRecentListAndModifiedFlag) {
    V().DefinirAlterado(true);
    const int tag = janela->Tag;
    const std::string titulo = plat::TituloAplicacao();
    const std::string mru = [this] {
        std::string c;
        plat::LerArquivoInteiro(TFrm_Main::ArquivoMRU(), c);
        return c;
    }();
    const std::string desenho = raiz + "/desenho.dxf";
    ui.ResponderArquivo(desenho);
    janela->mnu_ExpDXFClick();
    EXPECT_TRUE(plat::ArquivoExiste(desenho));
    EXPECT_EQ(M().NomeArquivo, projeto);
    EXPECT_EQ(plat::TituloAplicacao(), titulo);
    EXPECT_TRUE(V().Alterado());
    EXPECT_EQ(janela->Tag, tag);
    std::string depois;
    plat::LerArquivoInteiro(TFrm_Main::ArquivoMRU(), depois);
    EXPECT_EQ(depois, mru);
    // The dialog offered the drawing type.
    EXPECT_EQ(janela->sd_principal.IndiceFiltro, 1);
    EXPECT_EQ(janela->sd_principal.ExtensaoPadrao, ".dxf");
    // Choosing another type in the dialog follows it with the default extension.
    ASSERT_TRUE(janela->sd_principal.ExtensaoDoTipo);
    EXPECT_EQ(janela->sd_principal.ExtensaoDoTipo(3), ".bw3");
    janela->sd_principalTypeChange(4);
    EXPECT_EQ(janela->sd_principal.ExtensaoPadrao, ".*");
}

TEST_F(ArquivoMenuTeste, SubStructureMergesASavedProjectBesideTheOpenOne) {
    const std::string outro = raiz + "/outro.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(projeto, outro));
    const int nos = M().Geometria.Nos.Count();
    const int barras = M().Geometria.Barras.Count();
    const int cargas = M().Carregamentos.Concentradas.Count() + M().Carregamentos.Distribuidas.Count();
    const int apoios = M().Geometria.Nos.ContarApoios();
    M().Analisado = true;
    janela->TC_Paginas->setCurrentIndex(1);
    ASSERT_EQ(V().Pagina, 1);

    ui.ResponderArquivo(outro);
    janela->mnu_ImpSubClick();
    EXPECT_EQ(Mostrados(plat::TipoTexto::AbrirArquivo).size(), 1u);
    EXPECT_EQ(janela->OpenDialog1.Filtro, "Arquivos Suportados|*.dxf;*.bw3;*.em;*.s2k|Drawing Interchange Format|"
                                          "*.dxf|Arquivo Nativo|*.bw3|Arquivo S2K|*.s2k|Todos os arquivos|*.*");
    EXPECT_EQ(janela->OpenDialog1.IndiceFiltro, 1);
    // Beside the present frame: twice the nodes, bars, supports and loads.
    EXPECT_EQ(M().Geometria.Nos.Count(), 2 * nos);
    EXPECT_EQ(M().Geometria.Barras.Count(), 2 * barras);
    EXPECT_EQ(M().Geometria.Nos.ContarApoios(), 2 * apoios);
    EXPECT_EQ(M().Carregamentos.Concentradas.Count() + M().Carregamentos.Distribuidas.Count(), 2 * cargas);
    EXPECT_FALSE(M().Analisado);
    EXPECT_TRUE(Escreveu("Importação finalizada."));
    // The open project keeps its name and title; one undo step brings the frame back.
    EXPECT_EQ(M().NomeArquivo, projeto);
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: " + projeto);
    EXPECT_EQ(ContextoGlobal().HostOperacao.Contexto, &V());
    EXPECT_EQ(janela->TC_Paginas->currentIndex(), 0);
    EXPECT_EQ(V().Pagina, 0);
    EXPECT_TRUE(janela->SB_Undo->isEnabled());
    janela->ExecutarComando("UNDO");
    EXPECT_EQ(M().Geometria.Barras.Count(), barras);

    // Cancelled: nothing merged, the window still goes home.
    janela->TC_Paginas->setCurrentIndex(1);
    ui.ResponderConfirmacao(false);
    janela->mnu_ImpSubClick();
    EXPECT_EQ(M().Geometria.Barras.Count(), barras);
    EXPECT_EQ(janela->TC_Paginas->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// The design page over the real analysis and profiles libraries, installed beside the program

struct UnidadesModelo {
    const char* Nome;
    std::int16_t Comprimento, Forca;
    float L, E, G, P; // bar length, moduli and tip load in these units
    double CmParaUnidade; // one cm in the length unit
};

void PrintTo(const UnidadesModelo& u, std::ostream* os) { *os << u.Nome; }

class PaginaDimensionamentoTeste : public PaginasTeste, public ::testing::WithParamInterface<UnidadesModelo> {
protected:
    void SetUp() override {
        comprimento = UnidadeComprimentoAtual;
        forca = UnidadeForcaAtual;
        PaginasTeste::SetUp();
        namespace fs = std::filesystem;
        const std::string bin = QM_BIN_DIR;
        fs::copy_file(bin + "/segora.so", programa + "segora.so");
        fs::copy(bin + "/Perfis", programa + "Perfis", fs::copy_options::recursive);
        ASSERT_TRUE(BibliotecaAnalise().Carregar("segora.dll"));
        M().CarregarBibliotecaPerfis();
        ASSERT_TRUE(M().ModuloPerfis.Carregada());
        // The tool form's window, as the program makes it.
        ferramentas = std::make_unique<TJanelaFerramentas>(janela.get());
        CancelarEsperasComEsc();
    }
    void TearDown() override {
        ferramentas.reset();
        BibliotecaAnalise().Liberar();
        PaginasTeste::TearDown();
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    // Lines typed in the command line, in turn, each once the one before has run its course.
    static void Comandos(std::initializer_list<const char*> linhas) {
        for (const char* l : linhas)
            plat::Entradas().Adicionar(plat::Entrada::ComandoTexto(l));
        plat::Entradas().Esvaziar();
    }
    bool EscreveuParte(const std::string& parte) const {
        for (const std::string& l : Linhas())
            if (l.find(parte) != std::string::npos) return true;
        return false;
    }

    std::int16_t comprimento = 0, forca = 0;
    std::unique_ptr<TJanelaFerramentas> ferramentas;
};

// "Pré-dimensionar" in the properties form of a new bar shows the section of its profile, the
// new-bar profile ILAM 76.2 x 8.45 (A 10.71 cm², It 1.894 cm⁴, the strong 104.9 cm⁴ in Iy of a
// horizontal bar, the weak 18.94 cm⁴ in Iz); OK writes the profile's own values, not the rounded
// texts of the edits. Analysed as a cantilever and taken to the design page, whose update gives
// every bar its profile's section, the bar keeps it: no line names it as analysed with another
// section and the analysis stays current.
TEST_P(PaginaDimensionamentoTeste, PreDimensionarGravaASecaoExataDoPerfil) {
    const UnidadesModelo& u = GetParam();
    UnidadeComprimentoAtual = u.Comprimento;
    UnidadeForcaAtual = u.Forca;
    CListaLinhas& barras = M().Geometria.Barras;
    CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 0, u.L, 0, 0));
    ASSERT_EQ(b->Tipo, 3); // a new bar is a truss bar: the form makes it a frame bar
    b->ModuloElasticidade = u.E;
    b->ModuloCisalhamento = u.G;
    for (auto& r : b->NoInicial->Restricoes)
        r = 1;
    auto* carga = new CCConcentrada(b->NoFinal);
    carga->F[2] = u.P;
    M().Carregamentos.Concentradas.Add(carga);
    S_Combinacao* c = M().AdicionarCombinacao("C1");
    c->Ativo[0] = true;
    c->Gama[0] = c->Psi0[0] = c->Psi12[0] = 1.0f;
    janela->MensagemGfx("UPDATE_IHM", nullptr);

    QString mostrado;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& f) {
        f.findChild<QComboBox*>("CmbBx_TipoViga")->activated(1); // "Pórtico Espacial"
        f.findChild<QPushButton*>("Btn_PreDim")->click();
        mostrado = f.findChild<QLineEdit*>("Edt_MomentoDeInercia")->text();
        f.findChild<QPushButton*>("Btn_OK")->click();
        return f.result() == QDialog::Accepted ? int(plat::IDOK) : int(plat::IDCANCEL);
    }));
    Escolher(1); // "Geometria", where "PRO" is
    Comandos({"PRO", "tudo", "ENTER"});
    ASSERT_EQ(ui.RespostasPendentes(), 0u);
    ASSERT_EQ(b->Tipo, 4);
    // The edits show the values rounded; the bar has the profile's.
    const double cm2 = u.CmParaUnidade * u.CmParaUnidade, cm4 = cm2 * cm2;
    const S_DadosDimensionamento& d = *b->Dimensionamento;
    const auto exato = [&](const char* campo, float valor, double catalogo) {
        EXPECT_NEAR(valor, catalogo, 1e-6 * catalogo) << campo;
    };
    const auto conferir = [&](const char* quando) {
        SCOPED_TRACE(quando);
        exato("A", d.Area, 10.71 * cm2);
        exato("It", d.Ix, 1.894 * cm4);
        exato("Iy", d.Iy, 104.9 * cm4);
        exato("Iz", d.Iz, 18.94 * cm4);
    };
    EXPECT_FALSE(mostrado.isEmpty());
    conferir("Pré-dimensionar");

    Escolher(3);
    ASSERT_TRUE(M().Analisado) << plat::AnsiParaUtf8(Linhas().empty() ? "" : Linhas().back());
    ui.Responder(plat::IDYES); // "Atualizar dados do dimensionamento?"
    Escolher(4);
    ASSERT_EQ(V().Pagina, 4);
    EXPECT_EQ(Perguntas().back(), "Atualizar dados do dimensionamento?");
    ASSERT_TRUE(M().BarraDimensionada(*b));
    conferir("página de dimensionamento");
    EXPECT_FALSE(EscreveuParte("seção diferente da analisada"));
    EXPECT_TRUE(M().Analisado);
}

INSTANTIATE_TEST_SUITE_P(Unidades, PaginaDimensionamentoTeste,
                         ::testing::Values(UnidadesModelo{"cm_kgf", UNID_CM, UNID_KGF, 300, 2.05e6f, 7.9e5f, -10, 1},
                                           UnidadesModelo{"m_kN", UNID_M, UNID_KN, 3, 2.05e8f, 7.9e7f, -0.1f,
                                                          0.01}),
                         [](const auto& info) { return std::string(info.param.Nome); });


class RelatorioDimensionamentoJanelaTeste : public PaginasTeste {
protected:
    void SetUp() override {
        comprimento = UnidadeComprimentoAtual;
        forca = UnidadeForcaAtual;
        PaginasTeste::SetUp();
        namespace fs = std::filesystem;
        const std::string bin = QM_BIN_DIR;
        fs::copy_file(bin + "/segora.so", programa + "segora.so");
        fs::copy(bin + "/Perfis", programa + "Perfis", fs::copy_options::recursive);
        ASSERT_TRUE(BibliotecaAnalise().Carregar("segora.dll"));
        ferramentas = std::make_unique<TJanelaFerramentas>(janela.get());
        CancelarEsperasComEsc();
    }
    void TearDown() override {
        ferramentas.reset();
        BibliotecaAnalise().Liberar();
        PaginasTeste::TearDown();
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    void AbrirPortico() {
        const std::string projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
        ui.ResponderArquivo(projeto);
        ASSERT_EQ(janela->ExecutarComando("open"), 1);
        ui.LimparMostrados();
    }
    // The design report chosen in the results page's menu, OK on the tool form: its lines, each
    // table cell on a line of its own, trimmed.
    std::vector<std::string> RelatorioDoMenu() {
        janela->Dimensionamento1->trigger();
        plat::Entradas().Esvaziar();
        std::vector<std::string> linhas;
        for (const QString& l : janela->memRelat->toPlainText().split(QChar('\n')))
            linhas.push_back(plat::QStringParaAnsi(l.trimmed()));
        return linhas;
    }
    void Comandos(std::initializer_list<const char*> linhas) {
        for (const char* l : linhas)
            plat::Entradas().Adicionar(plat::Entrada::ComandoTexto(l));
        plat::Entradas().Esvaziar();
    }
    std::int16_t comprimento = 0, forca = 0;
    std::unique_ptr<TJanelaFerramentas> ferramentas;
};

// The sample frame analysed (the analysis module writes back its own report switches), taken
// to the design page and designed by "DB tudo", and the design report chosen in the results
// page's menu: the tool form comes up with the design items the user had chosen before the
// analysis, OK shows the report of every designed bar with those columns only.
TEST_F(RelatorioDimensionamentoJanelaTeste, RelatorioDoMenuSaiComOsItensEscolhidosAntesDaAnalise) {
    AbrirPortico();
    M().CarregarBibliotecaPerfis();
    ASSERT_TRUE(M().ModuloPerfis.Carregada());
    // Everything but the normal force (and the masters that would tick it again).
    char* itens = M().TextoRelatorio + 50;
    std::fill(itens, itens + 50, 1);
    itens[0] = itens[4] = itens[13] = 0;
    Escolher(CGfx3D::PaginaAnalise);
    ASSERT_TRUE(M().Analisado);
    ui.Responder(plat::IDYES); // "Atualizar dados do dimensionamento?"
    Escolher(CGfx3D::PaginaDimensionamento);
    for (const char* l : {"DB", "tudo", "ENTER"})
        plat::Entradas().Adicionar(plat::Entrada::ComandoTexto(l));
    plat::Entradas().Esvaziar();
    CListaLinhas& barras = M().Geometria.Barras;
    ASSERT_EQ(barras.Count(), 4);
    for (int i = 0; i < barras.Count(); ++i)
        ASSERT_TRUE(M().BarraDimensionada(*barras.Barra(i))) << i;

    Escolher(CGfx3D::PaginaResultados);
    ASSERT_EQ(V().Pagina, CGfx3D::PaginaResultados);
    ui.LimparMostrados();
    janela->Dimensionamento1->trigger();
    plat::Entradas().Esvaziar();
    EXPECT_EQ(Mostrados(plat::TipoTexto::Formulario), std::vector<std::string>{"Relatório Dimensionamento"});
    EXPECT_TRUE(Mostrados(plat::TipoTexto::Mensagem).empty());
    EXPECT_TRUE(janela->Dimensionamento1->isChecked());
    EXPECT_FALSE(janela->memRelat->isHidden());

    std::vector<std::string> linhas;
    for (const QString& l : janela->memRelat->toPlainText().split(QChar('\n')))
        linhas.push_back(plat::QStringParaAnsi(l.trimmed()));
    const auto vezes = [&](const std::string& texto) { return std::count(linhas.begin(), linhas.end(), texto); };
    EXPECT_EQ(vezes("1. DIMENSIONAMENTO"), 1);
    EXPECT_EQ(vezes("Normal"), 0);
    for (const char* coluna : {"Cortante Y", "Momento Z", "Eq. Int. Max.", "Dimensionamento"})
        EXPECT_EQ(vezes(coluna), 1) << coluna;
    EXPECT_EQ(vezes("Sol."), 4);
    EXPECT_EQ(vezes("Sd/Rd"), 4);
}

// A joist across a girder (cm, kgf; every bar on the new-bar profile ILAM 76.2 x 8.45, Iy
// 104.9 cm4): the girder spans 600 cm along X, the joist 600 cm along Y, both pinned at their
// ends and joined at their middles, where 8000 kgf push down. Both beams are 600 cm with the
// same E, so the load splits between them as their Iy: with the girder typed stiffer (314.7 =
// 3 x 104.9) the joist takes 1/4, 2000 kgf, a shear of 1000 kgf in each half; once the design
// gives the girder its profile's section, 1/2, 2000 kgf of shear. The web's shear resistance by
// NBR 8800 5.4.3.1 (h/tw = 62.99/4.318 = 14.6 below 1.10 sqrt(5 E/fy) = 69.6): 0.6 Aw fy /
// 1.1 with Aw = d tw = 7.62 x 0.4318 cm2 and MR250 (25 kN/cm2; the system's 1 kN = 100 kgf)
// = 4487 kgf, so Sd/Rd = 0.22 of the design made before the re-analysis and 0.45 of the current.
// The design, the re-analysis the design page recommends, the report: the notice leads it and
// is in the message window, the values stay the design's; the design page's update again: no
// notice (the re-analysis on the way gives the same forces) and the current ratio.
TEST_F(RelatorioDimensionamentoJanelaTeste, DimensionamentoAnteriorAAnaliseEAvisadoAteSerAtualizado) {
    UnidadeComprimentoAtual = UNID_CM;
    UnidadeForcaAtual = UNID_KGF;
    M().CarregarBibliotecaPerfis();
    ASSERT_TRUE(M().ModuloPerfis.Carregada());
    CListaLinhas& barras = M().Geometria.Barras;
    const auto barra = [&](float x1, float y1, float x2, float y2, float iy) {
        CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(x1, y1, 0, x2, y2, 0));
        b->Tipo = 4;
        b->ModuloElasticidade = 2.05e6f;
        b->ModuloCisalhamento = 7.9e5f;
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = 10.71f, d.Ix = 1.894f, d.Iy = iy, d.Iz = 18.94f;
        return b;
    };
    // Girder, then joist: the joist's halves are bars 3 and 4.
    CLinha* v1 = barra(-300, 0, 0, 0, 314.7f);
    CLinha* v2 = barra(0, 0, 300, 0, 314.7f);
    CLinha* t1 = barra(0, -300, 0, 0, 104.9f);
    CLinha* t2 = barra(0, 0, 0, 300, 104.9f);
    for (auto [no, torcao] : {std::pair{v1->NoInicial, 3}, std::pair{v2->NoFinal, 3}, std::pair{t1->NoInicial, 4},
                              std::pair{t2->NoFinal, 4}}) {
        no->Restricoes[0] = no->Restricoes[1] = no->Restricoes[2] = 1;
        no->Restricoes[torcao] = 1;
    }
    auto* carga = new CCConcentrada(v1->NoFinal);
    carga->F[2] = -8000;
    M().Carregamentos.Concentradas.Add(carga);
    S_Combinacao* c = M().AdicionarCombinacao("C1");
    c->Ativo[0] = true;
    c->Gama[0] = c->Psi0[0] = c->Psi12[0] = 1.0f;
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    // The report: the shear along z alone, its Sol. and Sd/Rd rows (and the profiles of the
    // quantities, since the tool form wants one of them).
    char* itens = M().TextoRelatorio + 50;
    std::fill(itens, itens + 50, 0);
    itens[1] = itens[3] = itens[6] = itens[15] = 1;
    // The joist's two halves in the report: the size of Sol. and Sd/Rd of each.
    const auto valores = [](const std::vector<std::string>& r) {
        std::vector<std::string> v;
        for (std::size_t i = 0; i + 5 < r.size(); ++i)
            if ((r[i] == "3" || r[i] == "4") && r[i + 1] == "Sol." && r[i + 4] == "Sd/Rd")
                v.insert(v.end(), {r[i + 2].substr(r[i + 2].rfind('-') + 1), r[i + 5]});
        return v;
    };
    const std::string aviso = CModelo::AvisoDimensionamentoAnterior;
    const auto avisos = [&] {
        const std::vector<std::string> l = Linhas();
        return std::count(l.begin(), l.end(), aviso);
    };

    Escolher(CGfx3D::PaginaAnalise);
    ASSERT_TRUE(M().Analisado);
    ui.Responder(plat::IDYES); // "Atualizar dados do dimensionamento?"
    Escolher(CGfx3D::PaginaDimensionamento);
    ASSERT_EQ(V().Pagina, CGfx3D::PaginaDimensionamento);
    EXPECT_NEAR(v1->Dimensionamento->Iy, 104.9f, 1e-3f);
    Comandos({"DB", "tudo", "ENTER"});
    ASSERT_TRUE(M().BarraDimensionada(*t1));
    ui.Responder(plat::IDYES); // "Após o dimensionamento é recomendável analisar a estrutura..."
    Escolher(CGfx3D::PaginaResultados);
    ASSERT_EQ(V().Pagina, CGfx3D::PaginaResultados);
    ASSERT_TRUE(M().Analisado);

    janela->ExecutarComando("cls");
    std::vector<std::string> r = RelatorioDoMenu();
    const auto texto = [](const std::vector<std::string>& linhas) {
        std::string t;
        for (const std::string& l : linhas)
            t += plat::AnsiParaUtf8(l) + "|";
        return t;
    };
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front(), aviso) << texto(r) << "\n" << texto(Linhas());
    EXPECT_EQ(avisos(), 1);
    EXPECT_EQ(valores(r), (std::vector<std::string>{"1000", "0.22", "1000", "0.22"}));
    // The saved report says it too.
    EXPECT_EQ(janela->RelatorioExibido.TextoPlano().rfind(aviso, 0), 0u);

    ui.Responder(plat::IDYES); // "Atualizar dados do dimensionamento?"
    Escolher(CGfx3D::PaginaDimensionamento);
    ui.Responder(plat::IDYES); // analyse again
    Escolher(CGfx3D::PaginaResultados);
    ASSERT_EQ(V().Pagina, CGfx3D::PaginaResultados);
    janela->ExecutarComando("cls");
    r = RelatorioDoMenu();
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(std::count(r.begin(), r.end(), aviso), 0);
    EXPECT_EQ(avisos(), 0);
    EXPECT_EQ(valores(r), (std::vector<std::string>{"2000", "0.45", "2000", "0.45"}));
}

} // namespace
