// The main window: its command table, the combinations file, the message window, the
// command line and the pointer, the close query, the open flows and the recent files.
#include "JanelaTeste.h"

#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <QTabBar>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <utility>

#include "Arquivos.h"
#include "FormatarValor.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_AboutBox.h"
#include "U_IniProg.h"
#include "WinMain.h"

namespace {

std::string LerTudo(const std::string& caminho) {
    std::string conteudo;
    plat::LerArquivoInteiro(caminho, conteudo);
    return conteudo;
}

// ---------------------------------------------------------------------------------------------
// The command table: whole text, any case, first match; every other text to the interpreter.

TEST_F(JanelaTeste, CommandTableMatchesWholeTextsInAnyCaseAndPassesTheRestOn) {
    std::vector<std::pair<std::string, int>> interpretador;
    V().ComandosAdicionais = [&](const std::string& t, int origem) {
        interpretador.emplace_back(t, origem);
        return 0;
    };
    struct Caso {
        const char* Texto;
        int Resultado;
        std::function<bool()> Efeito;
        const char* Interpretado; // the text the interpreter received, "" when none
    };
    const auto ultimoDialogo = [this](const char* titulo) {
        const auto d = Mostrados(plat::TipoTexto::AbrirArquivo);
        return !d.empty() && d.back() == titulo;
    };
    const std::vector<Caso> casos = {
        {"CLS", 1, [this] { return Linhas().empty(); }, ""},
        {"Clear", 1, [this] { return Linhas().empty(); }, ""},
        {"MsgWnd_Off", 1, [this] { return janela->Pan_MessageWindow->isHidden(); }, ""},
        {"MSGWND_ON", 1, [this] { return !janela->Pan_MessageWindow->isHidden(); }, ""},
        {"Varnel", 1, [this] { return Escreveu("Erro carregando plugin: VARNEL.DLL"); }, ""},
        {"tolvek", 1, [this] { return Escreveu("Erro carregando plugin: TOLVEK.DLL"); }, ""},
        // A cancelled dialog: nothing chosen, 0.
        {"oPeN", 0, [&] { return ultimoDialogo("Abrir"); }, ""},
        // "open_new" is its own row, not "open" with something after it.
        {"OPEN_NEW", 0, [&] { return ultimoDialogo("Novo ou Abrir"); }, ""},
        {"SaveAs", 0, [this] { return Mostrados(plat::TipoTexto::SalvarArquivo).size() == 1; }, ""},
        {"zen", 1, [] { return true; }, ""},
        // The same word followed by a blank is none of the table's texts.
        {"open x", 0, [] { return true; }, "open x"},
        {"xyz", 0, [] { return true; }, "xyz"},
    };
    for (const Caso& c : casos) {
        janela->EscreverMensagem("linha anterior");
        interpretador.clear();
        EXPECT_EQ(janela->ExecutarComando(c.Texto), c.Resultado) << c.Texto;
        EXPECT_TRUE(c.Efeito()) << c.Texto;
        if (*c.Interpretado) {
            ASSERT_EQ(interpretador.size(), 1u) << c.Texto;
            EXPECT_EQ(interpretador[0].first, c.Interpretado);
            EXPECT_EQ(interpretador[0].second, plat::OrigemTeclado);
        } else {
            EXPECT_TRUE(interpretador.empty()) << c.Texto;
        }
    }
}

TEST_F(JanelaTeste, ImportWithTheDialogCancelledLeavesAnEmptyModelOnTheHomePage) {
    M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(janela->ExecutarComando("dxfin"), 1);
    EXPECT_EQ(M().Geometria.Barras.Count(), 0);
    EXPECT_EQ(janela->TC_Paginas->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// Combinations file

class CombinacoesTeste : public JanelaTeste {
protected:
    void Estados(int n) {
        CCarregamentos& c = M().Carregamentos;
        while (c.NumeroEstados() < n)
            c.AdicionarEstado("E" + std::to_string(c.NumeroEstados()));
    }
    // Writes the model's combinations to `caminho` as the user would.
    int Salvar(const std::string& caminho) {
        ui.ResponderArquivo(caminho);
        return janela->ExecutarComando("SALVAR_CMB");
    }
    int Abrir(const std::string& caminho) {
        ui.ResponderArquivo(caminho);
        return janela->ExecutarComando("ABRIR_CMB");
    }
};

TEST_F(CombinacoesTeste, RoundTripIntoAModelWithMoreStates) {
    Estados(3);
    S_Combinacao* a = M().AdicionarCombinacao("ELU 1");
    for (int s = 0; s < 3; ++s) {
        a->Ativo[s] = true;
        a->Gama[s] = 1.0f + 0.1f * static_cast<float>(s);
        a->Psi0[s] = 0.5f;
        a->Psi12[s] = 0.25f;
    }
    a->SegundaOrdem = true;
    S_Combinacao* b = M().AdicionarCombinacao("Serviço longo");
    b->Ativo[1] = true;
    b->Gama[1] = 1.4f;
    b->Travada = 1;
    const std::string arquivo = raiz + "/c.cmb";
    ASSERT_EQ(Salvar(arquivo), 1);

    // Another model: 5 states and combinations of its own, one of them generated.
    M().Combinacoes.Limpar();
    Estados(5);
    M().AdicionarCombinacao("velha")->GeradaSegundaOrdem = true;
    M().AdicionarCombinacao("outra");
    V().DefinirAlterado(false);
    ASSERT_EQ(Abrir(arquivo), 1);

    ASSERT_EQ(M().Combinacoes.Count(), 2);
    const S_Combinacao& x = *M().Combinacao(0);
    EXPECT_STREQ(x.Nome, "ELU 1");
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(x.Ativo[s]);
        EXPECT_FLOAT_EQ(x.Gama[s], 1.0f + 0.1f * static_cast<float>(s));
        EXPECT_FLOAT_EQ(x.Psi12[s], 0.25f);
    }
    for (int s = 3; s < 5; ++s) {
        EXPECT_FALSE(x.Ativo[s]) << s;
        EXPECT_EQ(x.Gama[s], 0.0f) << s;
    }
    EXPECT_TRUE(x.SegundaOrdem);
    const S_Combinacao& y = *M().Combinacao(1);
    EXPECT_STREQ(y.Nome, "Serviço longo");
    EXPECT_TRUE(y.Ativo[1]);
    EXPECT_FALSE(y.Ativo[0]);
    EXPECT_EQ(y.Travada, 1);
    // Reading touches neither the modified flag nor the undo history.
    EXPECT_FALSE(V().Alterado());
}

TEST_F(CombinacoesTeste, RefusedOverwriteDamagedFilesAndFilesWithoutTheBlockChangeNothing) {
    Estados(2);
    M().AdicionarCombinacao("A")->Ativo[0] = true;
    const std::string arquivo = raiz + "/c.cmb";
    ASSERT_EQ(Salvar(arquivo), 1);
    const std::string original = LerTudo(arquivo);

    // Overwrite declined: 0 and the file untouched.
    M().AdicionarCombinacao("B");
    ui.ResponderArquivo(arquivo);
    ui.Responder(plat::IDNO);
    EXPECT_EQ(janela->ExecutarComando("SALVAR_CMB"), 0);
    EXPECT_EQ(LerTudo(arquivo), original);
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).back(), "Este arquivo já existe, deseja substituí-lo?");

    // A file that breaks off inside the block, and one without the block.
    const std::string truncado = raiz + "/truncado.cmb";
    ASSERT_TRUE(plat::GravarArquivoInteiro(truncado, original.substr(0, original.size() * 2 / 3)));
    const std::string outro = raiz + "/outro.cmb";
    ASSERT_TRUE(plat::GravarArquivoInteiro(outro, "qualquer coisa\r\n"));
    for (const std::string& f : {truncado, outro}) {
        EXPECT_EQ(Abrir(f), 0) << f;
        ASSERT_EQ(M().Combinacoes.Count(), 2) << f;
        EXPECT_STREQ(M().Combinacao(1)->Nome, "B");
    }
    // A cancelled dialog answers 1 in both commands.
    EXPECT_EQ(janela->ExecutarComando("ABRIR_CMB"), 1);
    EXPECT_EQ(janela->ExecutarComando("SALVAR_CMB"), 1);
}

// ---------------------------------------------------------------------------------------------
// Message window

TEST_F(JanelaTeste, MessageWindowKeepsAtMost10001LinesAndJoinsBackspaceTexts) {
    janela->EscreverMensagem("\bsem linha");
    janela->ExecutarComando("cls");
    for (int i = 0; i < 10001; ++i)
        janela->EscreverMensagem("linha " + std::to_string(i));
    EXPECT_EQ(Linhas().size(), 10001u);
    janela->EscreverMensagem("Altura:");
    std::vector<std::string> l = Linhas();
    EXPECT_EQ(l.size(), 10001u);
    EXPECT_EQ(l.front(), "linha 1");
    // The limit is applied before every write, a backspace-led one included.
    janela->EscreverMensagem("\b(3)");
    l = Linhas();
    EXPECT_EQ(l.size(), 10000u);
    EXPECT_EQ(l.front(), "linha 2");
    EXPECT_EQ(l.back(), "Altura:(3)");

    // Echo off: nothing is written, but the limit still applies.
    janela->EscreverMensagem("mais uma");
    V().Exibir->EcoMensagens = 0;
    janela->EscreverMensagem("invisível");
    l = Linhas();
    EXPECT_EQ(l.size(), 10000u);
    EXPECT_EQ(l.back(), "mais uma");
}

// ---------------------------------------------------------------------------------------------
// Command line and pointer

TEST_F(JanelaTeste, CommandLineKeysMakeTheirTexts) {
    std::vector<std::pair<std::string, int>> recebidos;
    V().ComandosAdicionais = [&](const std::string& t, int origem) {
        recebidos.emplace_back(t, origem);
        return 1;
    };
    Digitar("zen", ' ');
    EXPECT_TRUE(janela->Edi_Console->text().isEmpty());
    EXPECT_TRUE(recebidos.empty()); // a view command of the window itself

    // Nobody takes xyz at the plain prompt.
    V().ComandosAdicionais = nullptr;
    Digitar("  xyz ");
    EXPECT_EQ(Linhas().back(), "Comando fora de contexto: XYZ");
    EXPECT_TRUE(janela->Edi_Console->text().isEmpty());
    // Blanks only: "ENTER" goes and the blanks stay.
    Digitar("   ");
    EXPECT_EQ(Linhas().back(), "Comando fora de contexto: ");
    EXPECT_EQ(janela->Edi_Console->text(), "   ");
    // Esc cancels and empties the line.
    Digitar("abc", 27);
    EXPECT_TRUE(janela->Edi_Console->text().isEmpty());
    // Other keys are left to the line.
    char tecla = 'a';
    janela->Edi_ConsoleKeyPress(tecla);
    EXPECT_EQ(tecla, 'a');
}

TEST_F(JanelaTeste, PointerPressesAndReleasesBecomeInterpreterTexts) {
    struct Recebido {
        std::string Texto;
        int Origem;
        int Botao;
    };
    std::vector<Recebido> recebidos;
    V().ComandosAdicionais = [&](const std::string& t, int origem) {
        recebidos.push_back({t, origem, V().Comando.BotaoMouse});
        return 1;
    };
    // A command waits: the clicks are its input.
    V().DefinirEstado(99, 1, EntradaComando::Mouse | EntradaComando::Teclado, 0);
    janela->FormMouseDown(plat::BotaoMouse::Esquerdo, 0, 120, 45);
    janela->FormMouseUp(plat::BotaoMouse::Esquerdo, 0, 120, 45);
    janela->FormMouseDown(plat::BotaoMouse::Direito, 0, 7, 8);
    janela->FormMouseUp(plat::BotaoMouse::Direito, 0, 7, 8);
    ASSERT_EQ(recebidos.size(), 3u);
    EXPECT_EQ(recebidos[0].Texto, "120,45");
    EXPECT_EQ(recebidos[0].Botao, 32);
    EXPECT_EQ(recebidos[1].Texto, "__MUP,120,45");
    EXPECT_EQ(recebidos[2].Texto, "ENTER");
    EXPECT_EQ(recebidos[2].Botao, 16);
    for (const Recebido& r : recebidos)
        EXPECT_EQ(r.Origem, plat::OrigemMouse) << r.Texto;
    EXPECT_EQ(V().Comando.BotaoMouse, 0);
    EXPECT_EQ(janela->PontoPressionado, (plat::Ponto{7, 8}));
}

TEST_F(JanelaTeste, ScrollBarsMoveTheOriginAndTheThumbReturnsToTheMiddle) {
    const int x0 = V().OrigemX, y0 = V().OrigemY;
    int posicao = 0;
    janela->Scr_HorScroll(TFrm_Main::LinhaAcima, posicao);
    janela->Scr_HorScroll(TFrm_Main::PaginaAbaixo, posicao);
    janela->Scr_VertScroll(TFrm_Main::PaginaAcima, posicao);
    janela->Scr_VertScroll(TFrm_Main::OutraRolagem, posicao);
    EXPECT_EQ(V().OrigemX, x0 + 10 - 50);
    EXPECT_EQ(V().OrigemY, y0 + 50);
    janela->Scr_VertScroll(TFrm_Main::FimRolagem, posicao);
    EXPECT_EQ(posicao, 1);
}

// ---------------------------------------------------------------------------------------------
// Progress window and value formatter

TEST(ProgressoJanela, GaugeMovesOnlyBeyondThreeFromWhatItShows) {
    AplicacaoDeTeste();
    TDlgProgresso d;
    d.Iniciar("Salvando arquivo...", 0);
    EXPECT_TRUE(d.isVisible());
    for (int p : {1, 2, 3})
        d.DefinirProgresso(p);
    EXPECT_EQ(d.CGauge1->value(), 0);
    d.DefinirProgresso(4);
    EXPECT_EQ(d.CGauge1->value(), 4);
    d.DefinirProgresso(98);
    d.DefinirProgresso(100);
    EXPECT_EQ(d.CGauge1->value(), 98);
    d.DefinirProgresso(50);
    EXPECT_EQ(d.CGauge1->value(), 50);
    d.Iniciar("Abrindo arquivo...", 10);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), plat::AnsiParaQString("Abrindo arquivo..."));
    EXPECT_EQ(d.CGauge1->value(), 10);
    d.Fechar();
    EXPECT_FALSE(d.isVisible());
}

TEST_F(JanelaTeste, FormatarValorTable) {
    struct Caso {
        int Casas;
        bool FormatoVazio;
        double Valor;
        const char* Texto;
    };
    const Caso casos[] = {
        {3, false, 0.0, "0"},          {3, false, 0.0009, "9E-4"},
        {3, false, 0.001, "0.001"},    {3, false, -123456789.0, "-1.23E+8"},
        {2, false, 123.456, "123.46"}, {2, false, 1.5, "1.5"},
        {2, false, 0.004, "4E-3"},     {2, false, 2.5e8, "2.5E+8"},
        {2, true, 2.5, "2.5"},         {2, true, 2.0, "2.0"},
    };
    for (const Caso& c : casos) {
        M().SetCasasDecimais(c.Casas);
        if (c.FormatoVazio) M().FormatoNumero.clear();
        EXPECT_EQ(janela->FormatarValor(c.Valor), c.Texto) << c.Valor << " with " << c.Casas;
    }
    M().SetCasasDecimais(2);
}

// ---------------------------------------------------------------------------------------------
// Close query and the open flows

TEST_F(JanelaTeste, CloseQueryKeepsTheWindowUnlessTheChangesAreSavedOrDropped) {
    const std::string bom = raiz + "/bom.bw3";
    struct Caso {
        const char* Nome;
        std::string Arquivo;
        plat::Botao Resposta;
        bool Fecha;
    };
    const Caso casos[] = {
        {"cancel", bom, plat::IDCANCEL, false},
        {"no", bom, plat::IDNO, true},
        // The save fails: the window stays, with the changes.
        {"yes, save fails", raiz + "/nao/existe/x.bw3", plat::IDYES, false},
        {"yes, saved", bom, plat::IDYES, true},
    };
    for (const Caso& c : casos) {
        M().NomeArquivo = c.Arquivo;
        V().DefinirAlterado(true);
        ui.Responder(c.Resposta);
        EXPECT_EQ(janela->FormCloseQuery(), c.Fecha) << c.Nome;
        EXPECT_EQ(ui.RespostasPendentes(), 0u) << c.Nome;
    }
    EXPECT_TRUE(plat::ArquivoExiste(bom));
    EXPECT_FALSE(V().Alterado());
    // While a plug-in runs, Cancel still keeps the window (and the process).
    V().Flags.PluginAtivo = 1;
    V().DefinirAlterado(true);
    ui.Responder(plat::IDCANCEL);
    EXPECT_FALSE(janela->FormCloseQuery());
    V().Flags.PluginAtivo = 0;
    V().DefinirAlterado(false);
    // Unmodified: no question.
    const std::size_t perguntas = Mostrados(plat::TipoTexto::Mensagem).size();
    EXPECT_TRUE(janela->FormCloseQuery());
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).size(), perguntas);
}

class AbrirProjetoTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
    }
    std::string projeto;
};

TEST_F(AbrirProjetoTeste, OpenLeavesTheNoProjectStateAndSaveAsWritesTheCopy) {
    EXPECT_TRUE(CGfx3D::CursorAmpulheta());
    ui.ResponderArquivo(projeto);
    EXPECT_EQ(janela->ExecutarComando("open"), 1);
    EXPECT_FALSE(CGfx3D::CursorAmpulheta());
    EXPECT_EQ(M().NomeArquivo, projeto);
    EXPECT_EQ(M().Geometria.Barras.Count(), 4);
    EXPECT_EQ(M().Geometria.Nos.ContarApoios(), 5);
    EXPECT_EQ(M().Carregamentos.NumeroEstados(), 2);
    EXPECT_EQ(M().Combinacoes.Count(), 2);
    EXPECT_FALSE(V().Alterado());
    // Now the pages may change.
    janela->TC_Paginas->setCurrentIndex(1);
    EXPECT_EQ(V().Pagina, 1);

    const std::string copia = raiz + "/copia.bw3";
    ui.ResponderArquivo(copia);
    EXPECT_EQ(janela->ExecutarComando("saveas"), 1);
    EXPECT_EQ(M().NomeArquivo, copia);
    // Onto an existing file with No: 0 and the file untouched.
    const std::string antes = LerTudo(projeto);
    ui.ResponderArquivo(projeto);
    ui.Responder(plat::IDNO);
    EXPECT_EQ(janela->ExecutarComando("saveas"), 0);
    EXPECT_EQ(LerTudo(projeto), antes);
    EXPECT_EQ(M().NomeArquivo, copia);
}

// A macro run in the window (its dialogs answered at the screen) stops at a Save As that is not
// written, as in a batch run: its next lines, an erase and a save over the project, do not run.
TEST_F(AbrirProjetoTeste, MacroNaJanelaParaNaGravacaoQueFalha) {
    ui.ResponderArquivo(projeto);
    ASSERT_EQ(janela->ExecutarComando("open"), 1);
    const std::string original = LerTudo(projeto);
    const std::string macro = raiz + "/apagar.mcr";
    ASSERT_TRUE(plat::GravarArquivoInteiro(macro, "PAGINA Geometria\r\nsaveas\r\nERASE\r\ntudo\r\n\r\nsave\r\n"));
    ui.LimparMostrados();
    ui.ResponderArquivo(raiz + "/naoexiste/novo.bw3");
    EXPECT_FALSE(RodarMacro(*janela, macro, nullptr));
    EXPECT_EQ(M().Geometria.Barras.Count(), 4);
    EXPECT_FALSE(V().Alterado());
    EXPECT_EQ(M().NomeArquivo, projeto);
    EXPECT_EQ(LerTudo(projeto), original);
    const std::vector<std::string> mensagens = Mostrados(plat::TipoTexto::Mensagem);
    ASSERT_FALSE(mensagens.empty());
    EXPECT_EQ(mensagens.back(), "O arquivo da linha 2 do macro não foi gravado: as linhas seguintes do macro não "
                                "foram executadas.");
    EXPECT_FALSE(std::filesystem::exists(raiz + "/naoexiste"));
}

// A save whose file cannot be written names nothing: the model keeps its name, and with it the
// title, the recent list, the next save and the autosave; it keeps its modified mark, its undo
// history and its bars; the user is told, and nothing is left in the folders. The failures
// hold for every user, root too: a folder that does not exist, a "folder" that is a file, and
// a target that is a folder.
TEST_F(AbrirProjetoTeste, UmArquivoQueNaoSeGravaNaoDaNomeAoProjeto) {
    namespace fs = std::filesystem;
    const std::string nota = raiz + "/nota.txt";
    ASSERT_TRUE(plat::GravarArquivoInteiro(nota, "nota"));
    fs::create_directory(raiz + "/pasta.bw3");
    // The name chosen in the dialog, and the file the failure names.
    const std::vector<std::pair<std::string, std::string>> alvos = {
        {raiz + "/falta/copia.bw3", raiz + "/falta/copia.bw3"},
        {nota + "/copia.bw3", nota + "/copia.bw3"},
        {raiz + "/pasta.bw3", raiz + "/pasta.bw3"},
        {raiz + "/pasta.txt", raiz + "/pasta.bw3"}, // any other extension saves a project
    };
    const auto listagem = [&] {
        std::vector<std::string> r;
        for (const std::string& pasta : {raiz, raiz + "/pasta.bw3"})
            for (const auto& e : fs::directory_iterator(pasta))
                r.push_back(e.path().string());
        std::sort(r.begin(), r.end());
        return r;
    };
    ui.ResponderArquivo(projeto);
    ASSERT_EQ(janela->ExecutarComando("open"), 1);
    const std::string original = LerTudo(projeto);

    struct Rota {
        const char* Nome;
        std::string Projeto; // the model's name before the save; "" for a new project
        bool Provisorio;     // an imported drawing's proposed name
        bool Alterado;
        std::function<int(const std::string& alvo)> Salvar;
        int Resultado; // what the command answers (NEW and ANAL ran, whatever the save gave)
    };
    const auto comando = [this](const char* texto, std::vector<plat::Botao> antes = {}) {
        return [this, texto, antes](const std::string& alvo) {
            for (plat::Botao b : antes)
                ui.Responder(b);
            ui.ResponderArquivo(alvo);
            return janela->ExecutarComando(texto);
        };
    };
    const std::string provisorio = raiz + "/planta.bw3";
    const std::vector<Rota> rotas = {
        {"saveas", projeto, false, true, comando("saveas"), 0},
        {"saveas sem alteração", projeto, false, false, comando("saveas"), 0},
        {"primeiro SAVE", "", false, true, comando("SAVE"), 0},
        {"NEW com Sim", "", false, true, comando("NEW", {plat::IDYES}), 1},
        {"NEW com Sim de um desenho importado", provisorio, true, true, comando("NEW", {plat::IDYES}), 1},
        {"SAVE de um desenho importado", provisorio, true, true, comando("SAVE"), 0},
        {"fechar com Sim", "", false, true,
         [this](const std::string& alvo) {
             ui.Responder(plat::IDYES);
             ui.ResponderArquivo(alvo);
             return janela->FormCloseQuery() ? 1 : 0;
         },
         0},
        // The analysis saves its project after the run (here no analysis module is found).
        {"ANAL", "", false, true, comando("ANAL", {plat::IDOK}), 1},
    };
    for (const Rota& rota : rotas)
        for (const auto& [alvo, gravado] : alvos) {
            SCOPED_TRACE(std::string(rota.Nome) + " -> " + alvo);
            M().NomeArquivo = rota.Projeto;
            V().NomeProvisorio = rota.Provisorio ? 1 : 0;
            janela->AdicionarMRU(rota.Projeto);
            V().SalvarDesfazer();
            V().DefinirAlterado(rota.Alterado);
            const std::string titulo = plat::TituloAplicacao();
            const std::string recentes = LerTudo(TFrm_Main::ArquivoMRU());
            const int passos = V().ListaDesfazer.Count();
            const auto antes = listagem();
            ui.LimparMostrados();

            EXPECT_EQ(rota.Salvar(alvo), rota.Resultado);
            EXPECT_EQ(ui.RespostasPendentes(), 0u);
            ui.LimparRespostas();
            const auto mensagens = Mostrados(plat::TipoTexto::Mensagem);
            EXPECT_TRUE(std::any_of(mensagens.begin(), mensagens.end(), [&](const std::string& m) {
                return m.rfind("Não foi possível salvar o arquivo:\n" + gravado + "\n", 0) == 0;
            })) << (mensagens.empty() ? "" : mensagens.back());
            EXPECT_EQ(M().NomeArquivo, rota.Projeto);
            EXPECT_EQ(V().NomeProvisorio, rota.Provisorio ? 1 : 0);
            EXPECT_EQ(plat::TituloAplicacao(), titulo);
            EXPECT_EQ(V().Alterado(), rota.Alterado);
            EXPECT_EQ(V().ListaDesfazer.Count(), passos);
            EXPECT_EQ(M().Geometria.Barras.Count(), 4);
            EXPECT_EQ(LerTudo(TFrm_Main::ArquivoMRU()), recentes);
            EXPECT_EQ(listagem(), antes);
            EXPECT_EQ(LerTudo(projeto), original);
        }

    // The next save and the autosave write the project's own file, never the failed name.
    for (const char* passo : {"autosave", "SAVE"}) {
        SCOPED_TRACE(passo);
        M().NomeArquivo = projeto;
        V().NomeProvisorio = 0;
        ui.ResponderArquivo(raiz + "/falta/copia.bw3");
        EXPECT_EQ(janela->ExecutarComando("saveas"), 0);
        ASSERT_TRUE(plat::ApagarArquivo(projeto));
        V().DefinirAlterado(true);
        if (std::string(passo) == "SAVE")
            EXPECT_EQ(janela->ExecutarComando("SAVE"), 1);
        else
            janela->TimerAutoSaveTimer();
        EXPECT_EQ(LerTudo(projeto).substr(0, 4), "TEXT");
        EXPECT_FALSE(V().Alterado());
        EXPECT_EQ(M().NomeArquivo, projeto);
        EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: " + projeto);
        EXPECT_EQ(LerTudo(TFrm_Main::ArquivoMRU()).substr(0, projeto.size() + 2), projeto + "\r\n");
    }
    // A drawing that cannot be written leaves the project's name as well, whichever command
    // writes it, and is no success: the recent list stays as it was.
    const std::string outro = raiz + "/outro.bw3";
    janela->AdicionarMRU(outro);
    const std::string recentes = LerTudo(TFrm_Main::ArquivoMRU());
    for (const char* comando : {"saveas", "dxfout"}) {
        SCOPED_TRACE(comando);
        ui.ResponderArquivo(raiz + "/falta/portico.dxf");
        EXPECT_EQ(janela->ExecutarComando(comando), 0);
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        EXPECT_EQ(M().NomeArquivo, projeto);
        EXPECT_FALSE(V().Alterado());
        EXPECT_EQ(LerTudo(TFrm_Main::ArquivoMRU()), recentes);
        EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: " + outro);
    }
}

TEST_F(AbrirProjetoTeste, ImportAndDrawingExportGoThroughTheFileOperations) {
    M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 1, 0, 0);
    ui.ResponderArquivo(projeto);
    EXPECT_EQ(janela->ExecutarComando("BW3IN"), 1);
    EXPECT_EQ(M().Geometria.Barras.Count(), 4);
    EXPECT_EQ(Mostrados(plat::TipoTexto::AbrirArquivo).size(), 1u);

    const std::string desenho = raiz + "/portico.dxf";
    ui.ResponderArquivo(desenho);
    EXPECT_EQ(janela->ExecutarComando("dxfout"), 1);
    EXPECT_TRUE(plat::ArquivoExiste(desenho));
}

TEST_F(AbrirProjetoTeste, PagesStayOnHomeWhileNoProjectIsOpen) {
    janela->TC_Paginas->setCurrentIndex(2);
    EXPECT_EQ(janela->TC_Paginas->currentIndex(), 0);
    EXPECT_EQ(V().Pagina, 0);
}

TEST_F(AbrirProjetoTeste, OpeningAfterACancelledNewKeepsTheModel) {
    M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 1, 0, 0);
    M().NomeArquivo = raiz + "/meu.bw3";
    V().DefinirAlterado(true);
    ui.ResponderArquivo(projeto);
    ui.Responder(plat::IDCANCEL); // "A estrutura foi alterada..."
    EXPECT_EQ(janela->ExecutarComando("OPEN"), 0);
    EXPECT_EQ(M().Geometria.Barras.Count(), 1);
    EXPECT_EQ(M().NomeArquivo, raiz + "/meu.bw3");
    EXPECT_TRUE(V().Alterado());
    EXPECT_EQ(ui.RespostasPendentes(), 0u);

    // A recent file asks the same question first.
    janela->AdicionarMRU(projeto);
    ui.Responder(plat::IDCANCEL);
    janela->mnu_MRU1Click(0);
    EXPECT_EQ(M().Geometria.Barras.Count(), 1);
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
    // With No the recent file opens.
    ui.Responder(plat::IDNO);
    janela->mnu_MRU1Click(0);
    EXPECT_EQ(M().Geometria.Barras.Count(), 4);
    EXPECT_EQ(M().NomeArquivo, projeto);
}

// A drawing opened as a model proposes "<drawing>.bw3", which may be another project: only the
// save dialog with its overwrite question writes it, never a plain save nor the autosave.
TEST_F(JanelaTeste, AnImportedDrawingIsSavedOnlyThroughTheDialogWithItsQuestion) {
    const std::string desenho = raiz + "/planta.dxf", existente = raiz + "/planta.bw3";
    ASSERT_TRUE(plat::GravarArquivoInteiro(desenho, "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n"
                                                    "10\r\n0\r\n20\r\n0\r\n30\r\n0\r\n11\r\n100\r\n"
                                                    "21\r\n0\r\n31\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"));
    ASSERT_TRUE(plat::GravarArquivoInteiro(existente, "outro projeto"));
    ui.ResponderArquivo(desenho);
    ASSERT_EQ(janela->ExecutarComando("open"), 1);
    ASSERT_EQ(M().Geometria.Barras.Count(), 1);
    ASSERT_EQ(M().NomeArquivo, existente);
    V().DefinirAlterado(true);
    const auto conteudo = [&] {
        std::string c;
        plat::LerArquivoInteiro(existente, c);
        return c;
    };

    janela->TimerAutoSaveTimer();
    EXPECT_EQ(conteudo(), "outro projeto");
    // Closing with Yes is the same save.
    for (const char* comando : {"SAVE", "NEW"}) {
        SCOPED_TRACE(comando);
        ui.LimparMostrados();
        if (std::string(comando) == "NEW") ui.Responder(plat::IDYES); // "A estrutura foi alterada..."
        ui.ResponderArquivo(existente);
        ui.Responder(plat::IDNO); // "Este arquivo já existe, deseja substitui-lo?"
        janela->ExecutarComando(comando);
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        EXPECT_EQ(conteudo(), "outro projeto");
        EXPECT_TRUE(V().Alterado());
        EXPECT_EQ(M().Geometria.Barras.Count(), 1);
    }
    // Yes writes it, and from then on it is that project's.
    ui.ResponderArquivo(existente);
    ui.Responder(plat::IDYES);
    EXPECT_EQ(janela->ExecutarComando("SAVE"), 1);
    EXPECT_FALSE(V().Alterado());
    EXPECT_EQ(conteudo().substr(0, 4), "TEXT");
    V().DefinirAlterado(true);
    EXPECT_EQ(janela->ExecutarComando("SAVE"), 1);
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
}

TEST_F(JanelaTeste, RecentFilesNewestFirstWithoutRepeatsInAFileThatKeepsItsName) {
    for (const char* p : {"C:\\A.bw3", "C:\\B.bw3", "c:\\a.bw3"})
        janela->AdicionarMRU(p);
    EXPECT_EQ(LerTudo(TFrm_Main::ArquivoMRU()), "c:\\a.bw3\r\nC:\\B.bw3\r\n");
    EXPECT_EQ(janela->mnu_MRU[0]->toolTip(), "c:\\a.bw3");
    EXPECT_FALSE(janela->mnu_MRU[2]->isVisible());
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: c:\\a.bw3");
    // Nine paths: the file keeps nine, the menu the newest eight.
    for (int i = 0; i < 7; ++i)
        janela->AdicionarMRU("/obras/n" + std::to_string(i) + ".dxf");
    std::istringstream linhas(LerTudo(TFrm_Main::ArquivoMRU()));
    int n = 0;
    for (std::string l; std::getline(linhas, l);)
        ++n;
    EXPECT_EQ(n, 9);
    EXPECT_EQ(janela->mnu_MRU[7]->toolTip(), "c:\\a.bw3");
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: /obras/n6.bw3");
    // An empty path changes the title only; while the tag is -1 nothing changes.
    janela->AdicionarMRU("");
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: <Novo Projeto>");
    janela->Tag = -1;
    janela->AdicionarMRU("/obras/z.bw3");
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: <Novo Projeto>");
    EXPECT_EQ(janela->mnu_MRU[0]->toolTip(), "/obras/n6.dxf");
}

TEST_F(JanelaTeste, IdleTagPaintsOnceAndClosesOnRequest) {
    EXPECT_TRUE(CGfx3D::CursorAmpulheta()); // no project yet
    janela->setWindowTitle("outro");
    janela->AppIdle();
    EXPECT_EQ(janela->Tag, 0);
    EXPECT_EQ(plat::QStringParaAnsi(janela->windowTitle()), plat::TituloAplicacao());
    janela->show();
    janela->Tag = 3;
    janela->AppIdle();
    EXPECT_EQ(janela->Tag, -3);
    EXPECT_FALSE(janela->isVisible());
}

TEST_F(JanelaTeste, NewProjectWithSaveAsCancelledGoesBackToNoProject) {
    ui.ResponderArquivo(projetoQualquer());
    ASSERT_EQ(janela->ExecutarComando("open_new"), 1);
    EXPECT_FALSE(CGfx3D::CursorAmpulheta());
    // "Novo Arquivo": the model empties, the save dialog is cancelled.
    janela->SB_NovoClick();
    EXPECT_TRUE(CGfx3D::CursorAmpulheta());
    EXPECT_TRUE(M().NomeArquivo.empty());
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: <Novo Projeto>");
}

TEST(AboutBoxTeste, SplashIgnoresTheUserAndEndsByItsTimer) {
    AplicacaoDeTeste();
    TFrm_AboutBox caixa(nullptr);
    caixa.ModoSplash();
    caixa.IniciarTemporizador();
    EXPECT_TRUE(caixa.Timer1->isActive());
    EXPECT_EQ(caixa.Timer1->interval(), 4000);
    caixa.show();
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(caixa.Image1, &clique);
    caixa.reject();
    EXPECT_TRUE(caixa.isVisible());
    caixa.Timer1Timer();
    EXPECT_FALSE(caixa.isVisible());
    EXPECT_TRUE(caixa.ltestes->isHidden());
}

// The label is Windows-1252 text in memory; the expected values are UTF-16, written apart from
// the conversion under test.
TEST(AboutBoxTeste, RotuloDaVersaoGuardaOAcentoComOuSemOArquivoDeVersao) {
    AplicacaoDeTeste();
    const std::filesystem::path pasta = CriarPastaTemporaria("qm-sobre");
    plat::DefinirPastaPrograma(pasta.string() + "/");
    for (const auto& [versao, esperado] : {std::pair<const char*, QString>{nullptr, QStringLiteral("Versão")},
                                           {"1.2.3.4\n", QStringLiteral("Versão: 1.2.3.4")}}) {
        if (versao) std::ofstream(pasta / "quelmar3d.versao") << versao;
        TFrm_AboutBox caixa(nullptr);
        EXPECT_EQ(caixa.lbl_versao->text(), esperado);
    }
    plat::DefinirPastaPrograma("");
    std::filesystem::remove_all(pasta);
}

TEST_F(JanelaTeste, ComponentsAreFoundByTheirNames) {
    for (const char* nome : {"Edi_Console", "Mem_Text", "Label1", "pb_Janela", "TC_Paginas", "Status",
                             "TimerAutoSave", "Pan_Ext", "Grid", "LB_Acoes", "SB_Salvar", "mnu_MRU8",
                             "Pan_MessageWindow", "memRelat", "pc_DimEsq", "ts_result"})
        EXPECT_NE(janela->ProcurarComponente(nome), nullptr) << nome;
    EXPECT_EQ(janela->ProcurarComponente("FORM"), janela.get());
    EXPECT_EQ(janela->ProcurarComponente("NaoExiste"), nullptr);
    EXPECT_EQ(janela->TC_Paginas->count(), 7);
    EXPECT_EQ(janela->TC_Paginas->tabText(2), plat::AnsiParaQString("Ações"));
}

// A name given as narrow text with an accent would be read as UTF-8 and hold U+FFFD, and a
// plug-in asking for it by its Windows-1252 name would find nothing: every name is ASCII.
TEST_F(JanelaTeste, NomesDosComponentesSaoAscii) {
    const QList<QObject*> componentes = janela->findChildren<QObject*>();
    ASSERT_FALSE(componentes.isEmpty());
    for (const QObject* o : componentes) {
        const QString nome = o->objectName();
        const auto imprimivel = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; };
        EXPECT_TRUE(std::all_of(nome.begin(), nome.end(), imprimivel)) << nome.toStdString();
    }
}

} // namespace
