// The main window's view and panel handlers: the application's keys, the autosave tick, the
// message window's "Salvar Texto", the stored views, locating a bar or a node, the rotation
// buttons, the ortho radios, the wheel, the prompt label and the pointer's status text.
#include "JanelaTeste.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <cctype>
#include <cstdio>
#include <functional>
#include <cmath>
#include <thread>
#include <utility>

#include "Arquivos.h"
#include "C_Carga.h"
#include "CaudasDeRelatorio.h"
#include "ConversorSoffice.h"
#include "f_rtf.h"
#include "FilaEntrada.h"
#include "U_PainelPlanilha.h"
#include "U_unidades.h"
#include "WinMain.h"
#include "TextoQt.h"
#include "PaginacaoTexto.h"
#include "TextoRicoQt.h"
#include "FormularioQt.h"
#include "F_FerramentasJanela.h"

namespace {

class VistaJanelaTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        AbrirNovoProjeto();
        V().AoReceberComando = [this](const std::string& texto, int) { recebidos.push_back(texto); };
        CancelarEsperasComEsc();
    }
    // Three bars: 0 and 1 meet at node 2, bar 2 stands apart on nodes 4 and 5 (numbers as shown).
    void TresBarras() {
        CListaLinhas& b = M().Geometria.Barras;
        b.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0);
        b.AdicionarBarraCoordenadas(300, 0, 0, 300, 0, 300);
        b.AdicionarBarraCoordenadas(600, 0, 0, 900, 0, 0);
        ASSERT_EQ(M().Geometria.Nos.Count(), 5);
        janela->MensagemGfx("UPDATE_IHM", nullptr);
        janela->ExecutarComando("ZEN");
    }
    void Ativar() {
        janela->show();
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
        QApplication::processEvents();
        ASSERT_TRUE(janela->isActiveWindow());
    }
    void Tecla(QWidget* alvo, int tecla, const char* texto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, tecla, mod, QString::fromLatin1(texto));
        QCoreApplication::sendEvent(alvo, &e);
    }
    bool Recebeu(const std::string& texto) const {
        return std::find(recebidos.begin(), recebidos.end(), texto) != recebidos.end();
    }
    // The screen length of the structure's 900 along x.
    double LarguraNaTela() {
        float x1 = 0, y1 = 0, z1 = 0, x2 = 900, y2 = 0, z2 = 0;
        V().Projetar(x1, y1, z1);
        V().Projetar(x2, y2, z2);
        return std::hypot(double(x2) - x1, double(y2) - y1);
    }
    std::string Console() const { return plat::QStringParaAnsi(janela->Edi_Console->text()); }

    std::vector<std::string> recebidos;
};

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(VistaJanelaTeste, KeysTypedAnywhereReachTheCommandLineAndFunctionKeysTheInterpreter) {
    Ativar();
    janela->SB_Redo->setEnabled(true);
    struct Caso {
        const char* Nome;
        QWidget* Alvo;
        int Tecla;
        const char* Texto;
        Qt::KeyboardModifiers Mod;
        const char* Linha;    // the command line afterwards
        const char* Recebido; // the text the interpreter got, "" none
    };
    const Caso casos[] = {
        {"letter in the layer combo", janela->CB_Layers, Qt::Key_Z, "z", Qt::NoModifier, "z", ""},
        {"digit in the load list", janela->LB_Acoes, Qt::Key_1, "1", Qt::NoModifier, "z1", ""},
        {"letter in the command line", janela->Edi_Console, Qt::Key_A, "a", Qt::NoModifier, "z1a", ""},
        {"F9 in the combo", janela->CB_Layers, Qt::Key_F9, "", Qt::NoModifier, "z1a", "_F9"},
        {"F8 in the list", janela->LB_Acoes, Qt::Key_F8, "", Qt::NoModifier, "z1a", "_F8"},
        {"Ctrl+Y in the combo", janela->CB_Layers, Qt::Key_Y, "\x19", Qt::ControlModifier, "z1a", "REDO"},
        {"Esc in the list", janela->LB_Acoes, Qt::Key_Escape, "\x1b", Qt::NoModifier, "", "CANCELAR"},
    };
    for (const Caso& c : casos) {
        recebidos.clear();
        Tecla(c.Alvo, c.Tecla, c.Texto, c.Mod);
        EXPECT_EQ(Console(), c.Linha) << c.Nome;
        if (*c.Recebido) {
            EXPECT_TRUE(Recebeu(c.Recebido)) << c.Nome;
        } else {
            EXPECT_TRUE(recebidos.empty()) << c.Nome;
        }
    }
    // F1 offers the manual.
    ui.LimparMostrados();
    ui.Responder(plat::IDNO);
    Tecla(janela->CB_Layers, Qt::Key_F1, "");
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem),
              std::vector<std::string>{"Deseja abrir o manual?\n\nÉ necessário ter instalado um leitor de PDF."});
    EXPECT_EQ(Mostrados(plat::TipoTexto::Entrada).size(), 0u);

    // A line typed while the load list has the focus runs at Enter.
    recebidos.clear();
    for (const char* t : {"r", "e", "d", "r", "a", "w"})
        Tecla(janela->LB_Acoes, Qt::Key_A, t);
    Tecla(janela->LB_Acoes, Qt::Key_Return, "\r");
    EXPECT_TRUE(Recebeu("redraw"));
    EXPECT_EQ(Console(), "");

    // While a spreadsheet cell is being edited, digits stay in the grid.
    janela->PainelPlanilha->Mostrar();
    janela->EditandoPlanilha = 1;
    Tecla(janela->Grid, Qt::Key_5, "5");
    EXPECT_EQ(Console(), "");
    // Once the panel is hidden the editing flag and the sheet's kind are cleared by the next key.
    janela->PainelPlanilha->DefinirTipo(4);
    janela->PainelPlanilha->Esconder();
    Tecla(janela->Grid, Qt::Key_5, "5");
    EXPECT_EQ(janela->EditandoPlanilha, 0);
    EXPECT_EQ(janela->PainelPlanilha->Tipo(), -1);
    EXPECT_EQ(Console(), "5");
}

TEST_F(VistaJanelaTeste, CtrlZUndoesTheLastChangeAndCtrlSSavesFromAnyControl) {
    Ativar();
    // Two changes; the key, which its control leaves to its parents, undoes one.
    for (int i = 0; i < 2; ++i) {
        V().SalvarDesfazer();
        M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 300.0f * i, 300, 0, 300.0f * i);
    }
    V().DefinirAlterado(true);
    ASSERT_TRUE(janela->SB_Undo->isEnabled());
    Tecla(janela->LB_Acoes, Qt::Key_Z, "\x1a", Qt::ControlModifier);
    EXPECT_EQ(M().Geometria.Barras.Count(), 1);

    ASSERT_TRUE(plat::ApagarArquivo(M().NomeArquivo) || !plat::ArquivoExiste(M().NomeArquivo));
    Tecla(janela->CB_Layers, Qt::Key_S, "\x13", Qt::ControlModifier);
    EXPECT_TRUE(plat::ArquivoExiste(projetoQualquer()));
    EXPECT_EQ(Console(), "");
}

// ---------------------------------------------------------------------------------------------
// Autosave

TEST_F(VistaJanelaTeste, AutosaveTickSavesOnlyAChangedModelAndRenewsRecentFilesAndTitle) {
    const std::string arquivo = M().NomeArquivo;
    janela->AdicionarMRU(raiz + "/outro.bw3");
    for (const bool alterado : {false, true}) {
        SCOPED_TRACE(alterado);
        plat::ApagarArquivo(arquivo);
        V().DefinirAlterado(alterado);
        janela->TimerAutoSaveTimer();
        EXPECT_EQ(plat::ArquivoExiste(arquivo), alterado);
        std::string mru;
        plat::LerArquivoInteiro(TFrm_Main::ArquivoMRU(), mru);
        EXPECT_EQ(mru.rfind(arquivo, 0) == 0, alterado) << mru;
    }
    EXPECT_FALSE(V().Alterado());
    EXPECT_EQ(plat::TituloAplicacao(), "Quelmar 3D :: " + arquivo);

    // The model's options drive the timer; its tick saves.
    M().Opcoes.AutoSave = 1;
    M().Opcoes.AutoSaveTempo = 3;
    V().ConfigurarAutoSave();
    EXPECT_TRUE(janela->TimerAutoSave->isActive());
    EXPECT_EQ(janela->TimerAutoSave->interval(), 3 * 60000);
    plat::ApagarArquivo(arquivo);
    V().DefinirAlterado(true);
    janela->TimerAutoSave->start(1);
    for (int i = 0; i < 500 && !plat::ArquivoExiste(arquivo); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(plat::ArquivoExiste(arquivo));
    M().Opcoes.AutoSave = 0;
    V().ConfigurarAutoSave();
    EXPECT_FALSE(janela->TimerAutoSave->isActive());
}

// ---------------------------------------------------------------------------------------------
// Message window

TEST_F(VistaJanelaTeste, SaveTextWritesTheLinesOrReportsTheFailureAndKeepsWhatWasThere) {
    janela->Limpar1Click();
    janela->EscreverMensagem("primeira");
    janela->EscreverMensagem("segunda ação");
    std::filesystem::create_directories(raiz + "/pasta.txt");
    plat::GravarArquivoInteiro(raiz + "/velho.txt", "antigo");
    struct Caso {
        const char* Nome;
        std::string Escolhido;
        std::string Arquivo;
        bool Grava;
    };
    const Caso casos[] = {
        {"new, extension added", raiz + "/mensagens", raiz + "/mensagens.txt", true},
        {"replaces a file", raiz + "/velho.txt", raiz + "/velho.txt", true},
        {"missing folder", raiz + "/nao/existe/x", raiz + "/nao/existe/x.txt", false},
        {"a folder of that name", raiz + "/pasta", raiz + "/pasta.txt", false},
    };
    for (const Caso& c : casos) {
        ui.LimparMostrados();
        ui.ResponderArquivo(c.Escolhido);
        janela->SalvarTexto1Click();
        const auto mensagens = Mostrados(plat::TipoTexto::Mensagem);
        if (c.Grava) {
            std::string conteudo;
            EXPECT_TRUE(plat::LerArquivoInteiro(c.Arquivo, conteudo)) << c.Nome;
            EXPECT_EQ(conteudo, "primeira\r\nsegunda ação\r\n") << c.Nome;
            EXPECT_TRUE(mensagens.empty()) << c.Nome;
        } else {
            ASSERT_EQ(mensagens.size(), 1u) << c.Nome;
            EXPECT_EQ(mensagens[0], "Não foi possível gravar o arquivo: " + c.Arquivo) << c.Nome;
        }
    }
    EXPECT_TRUE(plat::PastaExiste(raiz + "/pasta.txt"));
    EXPECT_FALSE(plat::ArquivoExiste(raiz + "/nao/existe/x.txt"));

    // "Limpar" empties it; the next line is the first.
    janela->Limpar1Click();
    EXPECT_TRUE(Linhas().empty());
    janela->EscreverMensagem("nova");
    EXPECT_EQ(Linhas(), std::vector<std::string>{"nova"});
}

TEST_F(VistaJanelaTeste, PromptLabelShiftsTheCommandLineAndKeepsItsRightEdge) {
    janela->show();
    QApplication::processEvents();
    const QRect antes = janela->Edi_Console->geometry();
    janela->MensagemGfx("CMD_CONSOLE", "Selecione barras ou eixos para ocultar:");
    const QRect longo = janela->Edi_Console->geometry();
    EXPECT_GT(longo.left(), antes.left());
    EXPECT_EQ(longo.right(), antes.right());
    EXPECT_GE(longo.left(), janela->Label1->geometry().right());
    janela->MensagemGfx("CMD_CONSOLE", "Comando:");
    EXPECT_EQ(janela->Edi_Console->geometry(), antes);
}

TEST_F(VistaJanelaTeste, PrintButtonPrintsTheShownReportAfterThePrintDialog) {
    V().Exibir->ExibirRelatorio = 1;
    janela->RelatorioExibido = plat::DocumentoRelatorio(12);
    janela->RelatorioExibido.AdicionarParagrafo("Reações de apoio");
    const std::string pdf = raiz + "/relatorio.pdf";
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        recebidos.clear();
        ui.LimparMostrados();
        ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
            QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
            impressora->setOutputFormat(QPrinter::PdfFormat);
            impressora->setOutputFileName(plat::AnsiParaQString(pdf));
            EXPECT_EQ(impressora->docName(), "Qeulmar");
            return ok ? plat::IDOK : plat::IDCANCEL;
        }));
        qobject_cast<QToolButton*>(janela->ProcurarComponente("sb_print"))->click();
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        // The drawing is not printed while the report shows.
        EXPECT_FALSE(Recebeu("Imprimir"));
        std::string conteudo;
        EXPECT_EQ(plat::LerArquivoInteiro(pdf, conteudo), ok);
        if (ok) {
            EXPECT_EQ(conteudo.rfind("%PDF-", 0), 0u);
        }
    }
}

// A box frame of four columns 3 m high on a 5 m by 4 m plan, fixed at the bases, loaded down
// and sideways in both directions (cm, kgf), its combination also analysed to second order by
// the real analysis library; its linear and nonlinear reports, shown on the results page, each
// printed by the print button on the PDF printer (A4, 20 mm margins). Read back by poppler:
// every value of the end-force tables' last column (Mz) is on the paper whole, no ink lies past
// the right margin, no page holds only headings, and no page ends with a heading or with the
// units line of a table that starts on the next page.
TEST_F(VistaJanelaTeste, RelatoriosImpressosCabemNaPaginaEMantemOsTitulosComAsTabelas) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não está instalado";
    // The analysis library beside the program, loaded as the program does at start.
    std::filesystem::copy_file(std::filesystem::path(QM_BIN_DIR) / "segora.so", programa + "segora.so");
    ASSERT_TRUE(BibliotecaAnalise().Carregar("segora.dll"));
    CListaLinhas& barras = M().Geometria.Barras;
    const float x[4] = {0, 500, 500, 0}, y[4] = {0, 0, 400, 400};
    for (int k = 0; k < 4; ++k) {
        barras.AdicionarBarraCoordenadas(x[k], y[k], 0, x[k], y[k], 300);
        barras.AdicionarBarraCoordenadas(x[k], y[k], 300, x[(k + 1) % 4], y[(k + 1) % 4], 300);
    }
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha& b = *barras.Barra(i);
        b.Tipo = 4;
        b.ModuloElasticidade = 2.05e6f;
        b.ModuloCisalhamento = 7.9e5f;
        S_DadosDimensionamento& d = *b.Dimensionamento;
        d.Area = 50, d.Iy = 5000, d.Iz = 20000, d.Ix = 100;
        if (i % 2 == 0) std::fill(b.NoInicial->Restricoes, b.NoInicial->Restricoes + 6, 1);
        else {
            auto* c = new CCConcentrada(b.NoInicial);
            c->F[0] = 1234.5f;
            c->F[1] = 987.6f;
            c->F[2] = -15000;
            c->Estado = 0;
            M().Carregamentos.Concentradas.Add(c);
        }
    }
    S_Combinacao* c = M().AdicionarCombinacao("C1");
    c->Ativo[0] = true;
    c->Gama[0] = 1.4f;
    c->Psi0[0] = c->Psi12[0] = 1.0f;
    c->SegundaOrdem = true;
    M().Opcoes.AnaliseSegundaOrdem = 1;
    M().Opcoes.MaxCiclos = 20;
    M().Opcoes.ToleranciaConvergencia = 0.001f;
    std::memset(M().TextoRelatorio, '1', 50);
    janela->ExecutarComando("ANAL");
    std::string avisos;
    for (const std::string& l : Linhas())
        avisos += l + "\n";
    for (const auto& t : ui.Mostrados())
        avisos += t.texto + "\n";
    ASSERT_TRUE(M().Analisado) << plat::AnsiParaUtf8(avisos);
    ASSERT_TRUE(M().Analisado2Ordem);

    V().Pagina = 6;
    for (const unsigned relatorio : {1u, 6u}) {
        SCOPED_TRACE(relatorio);
        janela->ExibirResultados(relatorio);
        const plat::DocumentoRico& doc = janela->RelatorioExibido;
        // The shown report's headings and the values of its end-force tables' Mz column.
        const auto titulo = TitulosRelatorioAnalise(doc);
        std::vector<std::string> titulos, mz;
        for (const auto& item : doc.Itens) {
            if (const auto* p = std::get_if<plat::Paragrafo>(&item)) {
                if (!p->Trechos.empty() && titulo(p->Trechos[0].Estilo)) titulos.push_back(plat::AnsiParaUtf8(p->Texto()));
            } else if (const auto* t = std::get_if<plat::Tabela>(&item)) {
                if (t->Colunas < 8 || t->Em(0, 0).Paragrafos.empty() || t->Em(0, 0).Paragrafos[0].Texto() != "Barra" ||
                    t->Em(0, t->Colunas - 1).Paragrafos.empty() ||
                    t->Em(0, t->Colunas - 1).Paragrafos[0].Texto().rfind("Mz", 0) != 0)
                    continue;
                for (int l = 1; l < t->Linhas; ++l)
                    for (const auto& p : t->Em(l, t->Colunas - 1).Paragrafos)
                        mz.push_back(p.Texto());
            }
        }
        ASSERT_GE(mz.size(), 16u);
        ASSERT_GE(titulos.size(), 2u);

        const std::string pdf = raiz + "/relatorio" + std::to_string(relatorio) + ".pdf";
        ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
            QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
            impressora->setOutputFormat(QPrinter::PdfFormat);
            impressora->setOutputFileName(plat::AnsiParaQString(pdf));
            return plat::IDOK;
        }));
        qobject_cast<QToolButton*>(janela->ProcurarComponente("sb_print"))->click();
        const auto palavras = PalavrasDoPdf(pdf);
        ASSERT_TRUE(palavras);
        ASSERT_GE(palavras->Paginas, 1);

        // Every Mz value whole, within the right margin (20 mm, 56.7 points).
        const double direita = palavras->LarguraPagina - 56.7 + 1.0;
        std::map<std::string, int> vistos;
        for (const PalavraPdf& p : palavras->Palavras) {
            ++vistos[p.Texto];
            EXPECT_LE(p.xMax, direita) << p.Texto;
        }
        for (const std::string& v : mz)
            EXPECT_GT(vistos[v], 0) << v;

        // The lines of each page; headings known by their text.
        const std::vector<std::vector<std::string>> paginas = LinhasPorPagina(*palavras);
        const auto eTitulo = [&](const std::string& linha) {
            return std::find(titulos.begin(), titulos.end(), linha) != titulos.end();
        };
        for (std::size_t k = 0; k < paginas.size(); ++k) {
            const auto& linhas = paginas[k];
            ASSERT_FALSE(linhas.empty()) << "página " << k + 1;
            EXPECT_FALSE(std::all_of(linhas.begin(), linhas.end(), eTitulo)) << "página " << k + 1;
            if (k + 1 < paginas.size()) {
                EXPECT_FALSE(eTitulo(linhas.back())) << "página " << k + 1 << ": " << linhas.back();
                EXPECT_NE(linhas.back().rfind("Unidades:", 0), 0u) << "página " << k + 1 << ": " << linhas.back();
            }
        }

        // No ink past the right margin on any page, as poppler renders them.
        const QString base = QString::fromStdString(raiz + "/pagina" + std::to_string(relatorio));
        QProcess figura;
        figura.start(QStandardPaths::findExecutable("pdftoppm"),
                     {"-r", "50", "-png", QString::fromStdString(pdf), base});
        ASSERT_TRUE(figura.waitForFinished(120000));
        int vistas = 0;
        for (const auto& e : std::filesystem::directory_iterator(raiz)) {
            const std::string nome = e.path().filename().string();
            if (nome.rfind("pagina" + std::to_string(relatorio) + "-", 0) != 0) continue;
            const QImage pagina(QString::fromStdString(e.path().string()));
            ASSERT_FALSE(pagina.isNull());
            ++vistas;
            const int margem = pagina.width() - int(std::floor(20 / 25.4 * 50)) + 1;
            int tinta = 0;
            for (int yy = 0; yy < pagina.height(); ++yy)
                for (int xx = margem; xx < pagina.width(); ++xx)
                    tinta += qGray(pagina.pixel(xx, yy)) < 200;
            EXPECT_EQ(tinta, 0) << nome;
        }
        EXPECT_EQ(vistas, palavras->Paginas);
    }
}

struct UnidadesRelatorio {
    const char* nome;
    std::int16_t comprimento, forca;
    double cm, kgf; // one cm and one kgf in these units
    int balancos;   // bars cantilevered from a corner in a line, each a few lines more in the tables
};
void PrintTo(const UnidadesRelatorio& u, std::ostream* os) { *os << u.nome << "_" << u.balancos; }

class RelatorioSalvoTeste : public VistaJanelaTeste, public ::testing::WithParamInterface<UnidadesRelatorio> {
protected:
    void SetUp() override {
        comprimento = UnidadeComprimentoAtual;
        forca = UnidadeForcaAtual;
        VistaJanelaTeste::SetUp();
    }
    void TearDown() override {
        BibliotecaAnalise().Liberar();
        VistaJanelaTeste::TearDown();
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    // The box frame: four columns 300 cm tall on a 500 x 400 cm plan, tied at their tops.
    void Caixa(const UnidadesRelatorio& u) {
        CListaLinhas& barras = M().Geometria.Barras;
        const float x[4] = {0, 500, 500, 0}, y[4] = {0, 0, 400, 400};
        const auto c = [&u](float v) { return float(v * u.cm); };
        for (int k = 0; k < 4; ++k) {
            barras.AdicionarBarraCoordenadas(c(x[k]), c(y[k]), 0, c(x[k]), c(y[k]), c(300));
            barras.AdicionarBarraCoordenadas(c(x[k]), c(y[k]), c(300), c(x[(k + 1) % 4]), c(y[(k + 1) % 4]), c(300));
        }
    }
    // A frame bar of steel with the tests' section, in the units u.
    static void Secao(CLinha& b, const UnidadesRelatorio& u) {
        const double tensao = u.kgf / (u.cm * u.cm);
        b.Tipo = 4;
        b.ModuloElasticidade = float(2.05e6 * tensao);
        b.ModuloCisalhamento = float(7.9e5 * tensao);
        S_DadosDimensionamento& d = *b.Dimensionamento;
        d.Area = float(50 * std::pow(u.cm, 2));
        d.Iy = float(5000 * std::pow(u.cm, 4));
        d.Iz = float(20000 * std::pow(u.cm, 4));
        d.Ix = float(100 * std::pow(u.cm, 4));
    }
    // The box frame with a row of u.balancos columns beside it along -X, each fixed at its base and
    // tied to the one before by a beam at its top; every bar a frame bar with a design record of
    // MR250 whose profile and forces `registro` writes; the first load state puts 1500 kgf down,
    // and fx and fy kgf along X and Y, at the columns' tops (at each row column's top twice).
    void FilaDePilares(const UnidadesRelatorio& u, const std::function<void(S_DadosDimensionamento&)>& registro,
                       double fx, double fy) {
        CListaLinhas& barras = M().Geometria.Barras;
        const auto c = [&u](float v) { return float(v * u.cm); };
        Caixa(u);
        for (int k = 0; k < u.balancos; ++k) {
            barras.AdicionarBarraCoordenadas(c(-100.0f * k), 0, c(300), c(-100.0f * (k + 1)), 0, c(300));
            barras.AdicionarBarraCoordenadas(c(-100.0f * (k + 1)), 0, 0, c(-100.0f * (k + 1)), 0, c(300));
        }
        for (int i = 0; i < barras.Count(); ++i) {
            CLinha& b = *barras.Barra(i);
            Secao(b, u);
            if (i >= 8 && i % 2 == 1) std::fill(b.NoInicial->Restricoes, b.NoInicial->Restricoes + 6, 1);
            S_DadosDimensionamento& d = *b.Dimensionamento;
            std::snprintf(d.Aco, sizeof d.Aco, "%s", "MR250");
            d.PesoLinear = 52;
            registro(d);
            d.MascaraRazoes = 1;
            d.Razoes[0] = 0.5f;
            if (i % 2 == 0 && i < 8) std::fill(b.NoInicial->Restricoes, b.NoInicial->Restricoes + 6, 1);
            else {
                auto* carga = new CCConcentrada(i < 8 ? b.NoInicial : b.NoFinal);
                carga->F[0] = float(fx * u.kgf);
                carga->F[1] = float(fy * u.kgf);
                carga->F[2] = float(-1500 * u.kgf);
                carga->Estado = 0;
                M().Carregamentos.Concentradas.Add(carga);
            }
        }
    }
    // In the units of the test's parameter, the row of columns whose bars' design records are of
    // W 310 x 52.0 under moderate forces; fx and fy as above.
    void FilaW310(double fx, double fy) {
        const UnidadesRelatorio& u = GetParam();
        UnidadeComprimentoAtual = u.comprimento;
        UnidadeForcaAtual = u.forca;
        FilaDePilares(u, [&u](S_DadosDimensionamento& d) {
            std::snprintf(d.Perfil, sizeof d.Perfil, "%s", "W 310 x 52.0");
            d.SolNMax = float(1000 * u.kgf), d.ResNMax = float(90000 * u.kgf);
            d.SolNMin = float(-2000 * u.kgf), d.ResNMin = float(-80000 * u.kgf);
            d.SolVy = d.SolVz = float(500 * u.kgf), d.ResVy = d.ResVz = float(40000 * u.kgf);
            d.SolMy = d.SolMz = float(12345 * u.kgf * u.cm), d.ResMy = d.ResMz = float(900000 * u.kgf * u.cm);
        }, fx, fy);
    }
    // The analysis library copied to the program's folder and loaded: true when it loads.
    bool CarregarAnalise() {
        std::filesystem::copy_file(std::filesystem::path(QM_BIN_DIR) / "segora.so", programa + "segora.so");
        return BibliotecaAnalise().Carregar("segora.dll");
    }
    // A combination of the first load states, each with its factor (its psi 1.0).
    S_Combinacao* Combinacao(const std::string& nome, std::initializer_list<float> gamas) {
        S_Combinacao* comb = M().AdicionarCombinacao(nome);
        int e = 0;
        for (const float gama : gamas) {
            comb->Ativo[e] = true;
            comb->Gama[e] = gama;
            comb->Psi0[e] = comb->Psi12[e] = 1.0f;
            ++e;
        }
        return comb;
    }
    // One combination, C1: 1.4 times the first load state.
    S_Combinacao* CombinacaoC1() { return Combinacao("C1", {1.4f}); }
    // The model analysed by ANAL with every item of the report on, and its linear report shown on
    // the results page: false when the analysis did not end.
    bool MostrarRelatorioLinear() {
        std::memset(M().TextoRelatorio, '1', 50);
        janela->ExecutarComando("ANAL");
        if (!M().Analisado) return false;
        V().Pagina = 6;
        janela->ExibirResultados(1);
        return true;
    }
    // The model, with a report text of 50 characters, analysed under C1 by ANAL: true when it is.
    bool AnalisarSobC1() {
        CombinacaoC1();
        std::memset(M().TextoRelatorio, '1', 50);
        janela->ExecutarComando("ANAL");
        return M().Analisado;
    }
    // The model analysed by ANAL under C1 (1.4 times the first load state, also to second order)
    // and, with `c2`, C2 (the first state once, linear only), with a report text of 50
    // characters: true when both analyses ran.
    bool AnalisarEmSegundaOrdem(bool c2) {
        CombinacaoC1()->SegundaOrdem = true;
        if (c2) {
            S_Combinacao* comb = M().AdicionarCombinacao("C2");
            comb->Ativo[0] = true;
            comb->Gama[0] = 1.0f;
            comb->Psi0[0] = comb->Psi12[0] = 1.0f;
        }
        M().Opcoes.AnaliseSegundaOrdem = 1;
        M().Opcoes.MaxCiclos = 20;
        M().Opcoes.ToleranciaConvergencia = 0.001f;
        std::memset(M().TextoRelatorio, '1', 50);
        janela->ExecutarComando("ANAL");
        return M().Analisado && M().Analisado2Ordem;
    }
    // The design report chosen on the results page's menu (through the tool form, while one lives).
    void DimensionamentoPeloMenu() {
        V().Pagina = 6;
        janela->Dimensionamento1->trigger();
        plat::Entradas().Esvaziar();
    }
    std::int16_t comprimento = 0, forca = 0;
};

// A box frame of four columns on a 5 m by 4 m plan, fixed at the bases, loaded down and sideways
// in one load state and sideways in another, two combinations, analysed by the real analysis
// library, in m/kN and in cm/kgf, with none to three bars cantilevered from a corner (each moves
// the page breaks); its linear report, shown on the results page, saved by "Salvar Rel." and
// laid out on paper by LibreOffice. No page ends with a heading or with the units line of a table
// that starts on the next page (without the marks, the frame alone ends a page with a heading).
TEST_P(RelatorioSalvoTeste, TitulosEUnidadesFicamComSuasTabelasNoLibreOffice) {
    if (!SofficeDisponivel() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "LibreOffice ou poppler-utils não está instalado";
    ASSERT_TRUE(CarregarAnalise());
    const UnidadesRelatorio& u = GetParam();
    {
        UnidadeComprimentoAtual = u.comprimento;
        UnidadeForcaAtual = u.forca;
        CListaLinhas& barras = M().Geometria.Barras;
        const auto c = [&u](float v) { return float(v * u.cm); };
        Caixa(u);
        for (int k = 0; k < u.balancos; ++k)
            barras.AdicionarBarraCoordenadas(c(-100.0f * k), 0, c(300), c(-100.0f * (k + 1)), 0, c(300));
        for (int i = 0; i < barras.Count(); ++i) {
            CLinha& b = *barras.Barra(i);
            Secao(b, u);
            if (i % 2 == 0 && i < 8) std::fill(b.NoInicial->Restricoes, b.NoInicial->Restricoes + 6, 1);
            else {
                auto* carga = new CCConcentrada(i < 8 ? b.NoInicial : b.NoFinal);
                carga->F[0] = float(1234.5 * u.kgf);
                carga->F[1] = float(987.6 * u.kgf);
                carga->F[2] = float(-15000 * u.kgf);
                carga->Estado = 0;
                M().Carregamentos.Concentradas.Add(carga);
                auto* vento = new CCConcentrada(i < 8 ? b.NoInicial : b.NoFinal);
                vento->F[1] = float(-500 * u.kgf);
                vento->Estado = 1;
                M().Carregamentos.Concentradas.Add(vento);
            }
        }
        Combinacao("C1", {1.4f});
        Combinacao("C2", {1.4f, 1.4f});
        ASSERT_TRUE(MostrarRelatorioLinear());
        const std::string destino = raiz + "/relatorio-" + u.nome + ".rtf";
        ui.ResponderArquivo(destino);
        janela->SB_SaveRelClick();
        ASSERT_TRUE(std::filesystem::exists(destino));
        // The headings the shown report has, known by their text.
        const plat::DocumentoRico& doc = janela->RelatorioExibido;
        const auto titulo = TitulosRelatorioAnalise(doc);
        std::vector<std::string> titulos;
        for (const auto& item : doc.Itens)
            if (const auto* p = std::get_if<plat::Paragrafo>(&item))
                if (!p->Trechos.empty() && titulo(p->Trechos[0].Estilo))
                    titulos.push_back(plat::AnsiParaUtf8(std::string(plat::Aparar(p->Texto()))));

        const auto leiaute = LeiauteEmPdf(destino);
        ASSERT_TRUE(leiaute);
        ASSERT_GE(leiaute->Paginas, 4);
        const std::vector<std::vector<std::string>> paginas = LinhasPorPagina(*leiaute);
        int comTitulo = 0;
        for (std::size_t k = 0; k + 1 < paginas.size(); ++k) {
            const auto& linhas = paginas[k];
            ASSERT_FALSE(linhas.empty()) << "página " << k + 1;
            for (const std::string& l : linhas)
                comTitulo += std::find(titulos.begin(), titulos.end(), l) != titulos.end();
            EXPECT_EQ(std::find(titulos.begin(), titulos.end(), linhas.back()), titulos.end())
                << "página " << k + 1 << ": " << linhas.back();
            EXPECT_NE(linhas.back().rfind("Unidades:", 0), 0u) << "página " << k + 1 << ": " << linhas.back();
        }
        EXPECT_GT(comTitulo, 3) << "the headings were not found on the pages";
    }
}

INSTANTIATE_TEST_SUITE_P(Unidades, RelatorioSalvoTeste,
                         ::testing::Values(UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 0},
                                           UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 1},
                                           UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 2},
                                           UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 3},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 0},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 1},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 2},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 3}));

// What a report's tables look like on a page of text lines: the line of each table's header (and
// its words) and the lines of its data (cells joined by a blank, as the lines of a page are read).
struct LinhasDasTabelas {
    std::set<std::string> Cabecalhos, Dados;
    explicit LinhasDasTabelas(const plat::DocumentoRico& doc) {
        for (const auto& item : doc.Itens) {
            const auto* original = std::get_if<plat::Tabela>(&item);
            if (!original) continue;
            const plat::Tabela t = plat::TabelaNoPapel(*original);
            if (t.LinhasCabecalho < 1) continue;
            for (int l = 0; l < t.Linhas; ++l) {
                std::string linha;
                for (int c = 0; c < t.Colunas; ++c)
                    for (const auto& p : t.Em(l, c).Paragrafos) {
                        const std::string texto(plat::Aparar(p.Texto()));
                        if (!texto.empty()) linha += (linha.empty() ? "" : " ") + plat::AnsiParaUtf8(texto);
                    }
                (l < t.LinhasCabecalho ? Cabecalhos : Dados).insert(linha);
                if (l >= t.LinhasCabecalho) continue;
                std::istringstream palavras(linha);
                for (std::string p; palavras >> p;)
                    PalavrasCabecalho.insert(p);
            }
        }
    }
    // A header's line, or a line of a header that wraps in its narrow columns.
    bool Cabecalho(const std::string& l) const {
        std::istringstream palavras(l);
        bool alguma = false;
        for (std::string p; palavras >> p; alguma = true)
            if (!PalavrasCabecalho.count(p)) return false;
        return alguma;
    }
    std::set<std::string> PalavrasCabecalho;
    bool Dado(const std::string& l) const { return Dados.count(l) > 0 && !Cabecalho(l); }
};

// The lines of a report's headings (paragraphs that start with heading text, a combination's
// going on with its load states), their words joined by a blank as the lines of a page are read.
struct TitulosDoRelatorio {
    std::vector<std::string> Linhas;
    explicit TitulosDoRelatorio(const plat::DocumentoRico& doc) {
        const auto titulo = TitulosRelatorioAnalise(doc);
        for (const auto& item : doc.Itens) {
            const auto* p = std::get_if<plat::Paragrafo>(&item);
            if (!p) continue;
            const auto primeiro = std::find_if(p->Trechos.begin(), p->Trechos.end(),
                                               [](const plat::Trecho& t) { return !plat::Aparar(t.Texto).empty(); });
            if (primeiro == p->Trechos.end() || !titulo(primeiro->Estilo)) continue;
            std::istringstream palavras(plat::AnsiParaUtf8(p->Texto()));
            std::string linha;
            for (std::string w; palavras >> w;)
                linha += (linha.empty() ? "" : " ") + w;
            Linhas.push_back(linha);
        }
    }
    // A heading's line, or the first or last line of one that wraps.
    bool Titulo(const std::string& l) const {
        return std::any_of(Linhas.begin(), Linhas.end(), [&l](const std::string& t) {
            return t == l || (l.size() >= 8 && l.size() < t.size() &&
                              (t.compare(0, l.size(), l) == 0 || t.compare(t.size() - l.size(), l.size(), l) == 0));
        });
    }
};

// A report on paper, read back by poppler: no page but the last ends with a heading, a units
// line or a table's header row, every page that goes on with a table starts with its header,
// every "Res." and "Sd/Rd" line has its bar's "Sol." line right above it on its page, and no
// word lies past the right margin, nor past the top or foot of the printable area (`margem`
// points on every side: a line painted over a page's edge). Returns how many pages went on with a
// table.
int VerificarPaginas(const LeiauteSoffice& leiaute, const plat::DocumentoRico& doc, double margem) {
    const LinhasDasTabelas tabelas(doc);
    const TitulosDoRelatorio titulos(doc);
    EXPECT_FALSE(titulos.Linhas.empty());
    EXPECT_FALSE(tabelas.Cabecalhos.empty());
    const std::vector<std::vector<std::string>> paginas = LinhasPorPagina(leiaute);
    int continuadas = 0;
    for (std::size_t k = 0; k < paginas.size(); ++k) {
        const auto& linhas = paginas[k];
        if (linhas.empty()) {
            ADD_FAILURE() << "página " << k + 1 << " vazia";
            continue;
        }
        if (k + 1 < paginas.size()) {
            EXPECT_FALSE(tabelas.Cabecalho(linhas.back())) << "página " << k + 1 << " termina em " << linhas.back();
            EXPECT_FALSE(titulos.Titulo(linhas.back())) << "página " << k + 1 << " termina em " << linhas.back();
            EXPECT_NE(linhas.back().rfind("Unidades:", 0), 0u) << "página " << k + 1 << " termina em " << linhas.back();
        }
        if (k > 0) {
            EXPECT_FALSE(tabelas.Dado(linhas.front())) << "página " << k + 1 << " começa em " << linhas.front();
            continuadas += tabelas.Cabecalho(linhas.front()) && !paginas[k - 1].empty() && tabelas.Dado(paginas[k - 1].back());
        }
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            const auto comeca = [&](std::size_t j, const std::string& r) { return linhas[j].rfind(r, 0) == 0; };
            const auto sol = [&](std::size_t j) {
                const std::size_t e = linhas[j].find(' ');
                return e != std::string::npos && e > 0 && std::isdigit(static_cast<unsigned char>(linhas[j][0])) &&
                       linhas[j].compare(e + 1, 5, "Sol. ") == 0;
            };
            if (comeca(i, "Res. ")) {
                EXPECT_TRUE(i >= 1 && sol(i - 1)) << "página " << k + 1 << ": " << (i >= 1 ? linhas[i - 1] : "") << " / "
                                                  << linhas[i];
            }
            if (comeca(i, "Sd/Rd ")) {
                EXPECT_TRUE(i >= 2 && comeca(i - 1, "Res. ") && sol(i - 2)) << "página " << k + 1 << ": " << linhas[i];
            }
        }
    }
    for (const PalavraPdf& p : leiaute.Palavras) {
        EXPECT_LE(p.xMax, leiaute.LarguraPagina - margem + 1.0) << "página " << p.Pagina + 1 << ": " << p.Texto;
        EXPECT_GE(p.yMin, margem - 0.5) << "página " << p.Pagina + 1 << ": " << p.Texto;
        EXPECT_LE(p.yMax, leiaute.AlturaPagina - margem + 0.5) << "página " << p.Pagina + 1 << ": " << p.Texto;
    }
    return continuadas;
}

class TabelasNoPapelTeste : public RelatorioSalvoTeste {};

// The box frame with a row of columns beside it, each fixed at its base, loaded at its top and
// tied to the one before by a beam, so that its tables run over several pages, its combination also analysed to second order by the real analysis library,
// in m/kN and in cm/kgf; every bar with a design record (the library's results stand in the
// bars). The linear and second-order reports and the design report, each shown on the results
// page, saved by "Salvar Rel." and laid out by LibreOffice, and printed by the print button on
// the PDF printer (A4, 20 mm margins): on every page the tables keep their headers and a bar's
// design lines stay together, within the margin, and some table goes on over a page break.
TEST_P(TabelasNoPapelTeste, CabecalhosELinhasDeCadaBarraFicamNaPagina) {
    if (!SofficeDisponivel() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "LibreOffice ou poppler-utils não está instalado";
    ASSERT_TRUE(CarregarAnalise());
    const UnidadesRelatorio& u = GetParam();
    FilaW310(123.5, 98.6);
    ASSERT_TRUE(AnalisarEmSegundaOrdem(false));
    // The tool form, as the program makes it, takes the design report's items (all of them,
    // as a new project has them) and hands them back on OK.
    TJanelaFerramentas ferramentas(janela.get());

    V().Pagina = 6;
    int continuadas = 0;
    for (const unsigned relatorio : {1u, 6u, 5u}) {
        SCOPED_TRACE(relatorio);
        if (relatorio == 5) {
            // The design report chosen in the results page's menu, through the tool form.
            janela->Dimensionamento1->trigger();
            plat::Entradas().Esvaziar();
        } else {
            janela->ExibirResultados(relatorio);
        }
        const plat::DocumentoRico doc = janela->RelatorioExibido;
        ASSERT_FALSE(doc.Itens.empty());

        const std::string destino = raiz + "/relatorio" + std::to_string(relatorio) + "-" + u.nome + ".rtf";
        ui.ResponderArquivo(destino);
        janela->SB_SaveRelClick();
        const auto salvo = LeiauteEmPdf(destino);
        ASSERT_TRUE(salvo);
        {
            SCOPED_TRACE("LibreOffice");
            continuadas += VerificarPaginas(*salvo, doc, 56.7);
        }

        const std::string pdf = raiz + "/impresso" + std::to_string(relatorio) + ".pdf";
        ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
            QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
            impressora->setOutputFormat(QPrinter::PdfFormat);
            impressora->setOutputFileName(plat::AnsiParaQString(pdf));
            return plat::IDOK;
        }));
        qobject_cast<QToolButton*>(janela->ProcurarComponente("sb_print"))->click();
        const auto impresso = PalavrasDoPdf(pdf);
        ASSERT_TRUE(impresso);
        {
            SCOPED_TRACE("impresso");
            continuadas += VerificarPaginas(*impresso, doc, 56.7);
        }
    }
    EXPECT_GE(continuadas, 6) << "no table went on over a page break";
}

INSTANTIATE_TEST_SUITE_P(Unidades, TabelasNoPapelTeste,
                         ::testing::Values(UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 20},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 20}));

class RelatorioDimensionamentoNoPapelTeste : public RelatorioSalvoTeste {};

// The design report of a row of 120 columns beside the box frame, each tied to the one before by a
// beam, every bar with a design record of large forces and a long profile name, in m/kN (its table
// set in 7 points) and in cm/kgf (in 6 points, whose lines the layout makes a pixel taller than
// their ascent and descent), chosen on the results page's menu through the tool form. Printed by the
// print button on the PDF printer (A4, 20 mm margins), every page but the last holds at least the
// lines of the same document printed with nothing kept, less the two a bar's three lines may leave
// at a page's foot, so that it takes no more pages than those lines need; saved by "Salvar Rel." and
// laid out by LibreOffice, no page but the last holds less than half the lines of the median page.
TEST_P(RelatorioDimensionamentoNoPapelTeste, PaginasCheiasImpressasENoLibreOffice) {
    if (!SofficeDisponivel() || QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "LibreOffice ou poppler-utils não está instalado";
    ASSERT_TRUE(CarregarAnalise());
    const UnidadesRelatorio& u = GetParam();
    UnidadeComprimentoAtual = u.comprimento;
    UnidadeForcaAtual = u.forca;
    FilaDePilares(u, [&u](S_DadosDimensionamento& d) {
        std::snprintf(d.Perfil, sizeof d.Perfil, "%s", "W 610 x 155.0 (ASTM A572 Gr 50)");
        d.SolNMax = float(10234.56 * u.kgf), d.ResNMax = float(191234.56 * u.kgf);
        d.SolNMin = float(-20345.67 * u.kgf), d.ResNMin = float(-181234.56 * u.kgf);
        d.SolVy = d.SolVz = float(5123.45 * u.kgf), d.ResVy = d.ResVz = float(41234.56 * u.kgf);
        d.SolMy = d.SolMz = float(1234567.8 * u.kgf * u.cm), d.ResMy = d.ResMz = float(8765432.1 * u.kgf * u.cm);
    }, 0, 0);
    ASSERT_TRUE(AnalisarSobC1());
    TJanelaFerramentas ferramentas(janela.get());
    DimensionamentoPeloMenu();
    const plat::DocumentoRico doc = janela->RelatorioExibido;
    ASSERT_FALSE(doc.Itens.empty());

    // The lines of each page, and those of the median page.
    const auto linhasPorPagina = [](const LeiauteSoffice& leiaute) {
        std::vector<std::size_t> linhas;
        for (const auto& p : LinhasPorPagina(leiaute))
            linhas.push_back(p.size());
        return linhas;
    };
    const auto mediana = [](std::vector<std::size_t> linhas) {
        std::sort(linhas.begin(), linhas.end());
        return linhas[linhas.size() / 2];
    };

    const std::string pdf = raiz + "/dimensionamento-" + u.nome + ".pdf";
    QSizeF pagina;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
        impressora->setOutputFormat(QPrinter::PdfFormat);
        impressora->setOutputFileName(plat::AnsiParaQString(pdf));
        pagina = impressora->pageRect(QPrinter::Millimeter).size();
        return plat::IDOK;
    }));
    qobject_cast<QToolButton*>(janela->ProcurarComponente("sb_print"))->click();
    const auto impresso = PalavrasDoPdf(pdf);
    ASSERT_TRUE(impresso);
    ASSERT_GE(impresso->Paginas, 6);
    // The same document on the same paper, printed with nothing kept.
    const std::string simples = raiz + "/dimensionamento-simples-" + u.nome + ".pdf";
    {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(plat::AnsiParaQString(simples));
        ASSERT_EQ(impressora.pageRect(QPrinter::Millimeter).size(), pagina);
        plat::DocumentoEmPaginas(doc, pagina, nullptr)->print(&impressora);
    }
    const auto semRegras = PalavrasDoPdf(simples);
    ASSERT_TRUE(semRegras);
    const std::vector<std::size_t> simplesPorPagina = linhasPorPagina(*semRegras);
    const std::size_t cheia = mediana(simplesPorPagina);
    const std::vector<std::size_t> impressas = linhasPorPagina(*impresso);
    for (std::size_t k = 0; k + 1 < impressas.size(); ++k)
        EXPECT_GE(impressas[k] + 2, k == 0 ? simplesPorPagina[0] : cheia) << "página " << k + 1 << " de " << impressas.size();
    EXPECT_LE(std::size_t(impresso->Paginas), (std::size_t(semRegras->Paginas) * cheia + cheia - 3) / (cheia - 2));

    const std::string destino = raiz + "/dimensionamento-" + u.nome + ".rtf";
    ui.ResponderArquivo(destino);
    janela->SB_SaveRelClick();
    const auto salvo = LeiauteEmPdf(destino);
    ASSERT_TRUE(salvo);
    ASSERT_GE(salvo->Paginas, 6);
    const std::vector<std::size_t> salvas = linhasPorPagina(*salvo);
    for (std::size_t k = 0; k + 1 < salvas.size(); ++k)
        EXPECT_GE(2 * salvas[k], mediana(salvas)) << "LibreOffice, página " << k + 1 << " de " << salvas.size();
}

INSTANTIATE_TEST_SUITE_P(Unidades, RelatorioDimensionamentoNoPapelTeste,
                         ::testing::Values(UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 120},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 120}));

// Sheets a report is printed on to find where its chains of headings fall: A4, Letter and A5,
// upright and on their side, and, with `alturas`, sheets as wide as A5 on its side from 48 mm
// shorter to 30 mm taller, a millimetre at a time.
std::vector<std::pair<QPageSize, QPageLayout::Orientation>> FolhasDasCadeias(bool alturas) {
    std::vector<std::pair<QPageSize, QPageLayout::Orientation>> folhas;
    for (const auto papel : {QPageSize::A4, QPageSize::Letter, QPageSize::A5})
        for (const auto orientacao : {QPageLayout::Portrait, QPageLayout::Landscape})
            folhas.emplace_back(QPageSize(papel), orientacao);
    if (alturas)
        for (int altura = 148 - 48; altura <= 148 + 30; ++altura)
            folhas.emplace_back(QPageSize(QSizeF(210, altura), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                QPageLayout::Portrait);
    return folhas;
}

// Sheets from the height of A5 on its side to that of A3, 210 or 297 mm wide, every 9 mm.
std::vector<std::pair<QPageSize, QPageLayout::Orientation>> FolhasDeA5DeitadaAA3() {
    std::vector<std::pair<QPageSize, QPageLayout::Orientation>> folhas;
    for (int altura = 148; altura <= 420; altura += 9)
        folhas.emplace_back(QPageSize(QSizeF(altura % 2 ? 297 : 210, altura), QPageSize::Millimeter, QString(),
                                      QPageSize::ExactMatch),
                            QPageLayout::Portrait);
    return folhas;
}

// A printed report checked against its document: no line cut by a page's edge, no page but the
// last ended by a heading, no page of headings alone.
void VerificarCadeias(const plat::DocumentoRico& doc, const std::string& pdf) {
    const TitulosDoRelatorio titulos(doc);
    ASSERT_FALSE(titulos.Linhas.empty());
    for (const std::string& falha : FalhasDasFolhas(pdf, 20 / 25.4 * 72))
        ADD_FAILURE() << falha;
    for (const std::string& falha : FalhasDasCadeias(pdf, [&](const std::string& l) { return titulos.Titulo(l); }))
        ADD_FAILURE() << falha;
}

std::string NomeDaFolha(const QPageSize& folha, QPageLayout::Orientation orientacao) {
    const QSizeF mm = folha.size(QPageSize::Millimeter);
    const bool deitada = orientacao == QPageLayout::Landscape;
    return std::to_string(int(std::lround(deitada ? mm.height() : mm.width()))) + " x " +
           std::to_string(int(std::lround(deitada ? mm.width() : mm.height()))) + " mm";
}

// The report shown on the results page printed by the print button on the sheet (20 mm margins)
// to the PDF printer.
void ImprimirNaFolha(TFrm_Main& janela, plat::UiRoteiro& ui, const std::string& pdf, const QPageSize& folha,
                     QPageLayout::Orientation orientacao = QPageLayout::Portrait) {
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
        impressora->setPageSize(folha);
        impressora->setPageOrientation(orientacao);
        impressora->setOutputFormat(QPrinter::PdfFormat);
        impressora->setOutputFileName(plat::AnsiParaQString(pdf));
        return plat::IDOK;
    }));
    qobject_cast<QToolButton*>(janela.ProcurarComponente("sb_print"))->click();
}

// The report shown on the results page printed on each sheet, and checked; how many were read.
int ImprimirEmCadaFolha(TFrm_Main& janela, plat::UiRoteiro& ui, const std::string& pdf,
                        const std::vector<std::pair<QPageSize, QPageLayout::Orientation>>& folhas) {
    const plat::DocumentoRico doc = janela.RelatorioExibido;
    EXPECT_FALSE(doc.Itens.empty());
    int lidos = 0;
    for (const auto& [folha, orientacao] : folhas) {
        SCOPED_TRACE(NomeDaFolha(folha, orientacao));
        ImprimirNaFolha(janela, ui, pdf, folha, orientacao);
        VerificarCadeias(doc, pdf);
        ++lidos;
    }
    return lidos;
}

// The sample project analysed by the real analysis library, every item of its report on: its
// linear report (its chapters, each a heading between rules over a sub-heading, the units and a
// table) shown on the results page and printed by the print button on the sheets of
// FolhasDasCadeias, as wide as A5 on its side at every height from 100 to 178 mm among them. Read
// back by poppler: no page holds headings alone or ends with one (a heading chain goes whole onto
// the page of the table it leads to), and no line is cut by a page's edge.
TEST_F(VistaJanelaTeste, RelatorioDoExemploSemCadeiaDeTitulosSeparadaEmCadaFolha) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não está instalado";
    std::filesystem::copy_file(std::filesystem::path(QM_BIN_DIR) / "segora.so", programa + "segora.so");
    ASSERT_TRUE(BibliotecaAnalise().Carregar("segora.dll"));
    const std::string projeto = raiz + "/portico.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
    ui.ResponderArquivo(projeto);
    ASSERT_EQ(janela->ExecutarComando("open"), 1);
    std::memset(M().TextoRelatorio, '1', 50);
    janela->ExecutarComando("ANAL");
    ASSERT_TRUE(M().Analisado);
    V().Pagina = 6;
    janela->ExibirResultados(1);
    EXPECT_EQ(ImprimirEmCadaFolha(*janela, ui, raiz + "/exemplo.pdf", FolhasDasCadeias(true)), 6 + 79);
    BibliotecaAnalise().Liberar();
}

class CadeiasDeTitulosNoPapelTeste : public RelatorioSalvoTeste {};

// The box frame with a row of columns beside it, two combinations (the first also analysed to
// second order) by the real analysis library, every bar with a design record, in m/kN and in
// cm/kgf: its linear, second-order and design reports shown on the results page and printed by
// the print button on the sheets of FolhasDasCadeias (the linear one at every height among them)
// and of FolhasDeA5DeitadaAA3, and its material list printed by the report viewer on the sheets of
// FolhasDasCadeias. Read back by poppler: no page holds headings alone or ends with one, and no
// line is cut by a page's edge.
TEST_P(CadeiasDeTitulosNoPapelTeste, NenhumaFolhaSoComTitulosNemTerminadaPorTitulo) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não está instalado";
    ASSERT_TRUE(CarregarAnalise());
    FilaW310(123.5, 98.6);
    ASSERT_TRUE(AnalisarEmSegundaOrdem(true));
    TJanelaFerramentas ferramentas(janela.get());

    V().Pagina = 6;
    const std::string pdf = raiz + "/cadeias.pdf";
    int lidos = 0;
    for (const unsigned relatorio : {1u, 6u, 5u}) {
        SCOPED_TRACE(relatorio);
        if (relatorio == 5) DimensionamentoPeloMenu();
        else janela->ExibirResultados(relatorio);
        auto folhas = FolhasDasCadeias(relatorio == 1);
        for (const auto& folha : FolhasDeA5DeitadaAA3())
            folhas.push_back(folha);
        lidos += ImprimirEmCadaFolha(*janela, ui, pdf, folhas);
    }
    // The material list in the report viewer.
    Tfrtf visualizador(janela.get());
    ASSERT_EQ(M().ListaMaterial(visualizador.Documento(), "Galpão", false), 1);
    visualizador.AtualizarRelatorio();
    for (const auto& [folha, orientacao] : FolhasDasCadeias(false)) {
        SCOPED_TRACE(NomeDaFolha(folha, orientacao));
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        impressora.setPageSize(folha);
        impressora.setPageOrientation(orientacao);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(plat::AnsiParaQString(pdf));
        EXPECT_TRUE(visualizador.Imprimir(impressora));
        VerificarCadeias(visualizador.Documento(), pdf);
        ++lidos;
    }
    EXPECT_EQ(lidos, 3 * 6 + 79 + 3 * 31 + 6);
}

INSTANTIATE_TEST_SUITE_P(Unidades, CadeiasDeTitulosNoPapelTeste,
                         ::testing::Values(UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 3},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 3}));

class CadeiasEmCadaAlturaTeste : public RelatorioSalvoTeste {};

// The box frame with a row of columns beside it under a permanent and a live load (the states
// "Permanente" and "Sobrecarga") in three combinations, "C1 ELU", "C2 ELU" and "C3 ELS", analysed by
// the real analysis library; its linear report shown on the results page and printed by the print
// button (20 mm margins) on sheets as wide as A5 on its side, from 25 pixels (1/96 inch) shorter to
// 25 taller, a pixel at a time. Read back by poppler: no sheet holds a heading alone or ends with one
// (each combination's reactions heading goes on the page of its table), and no line is cut.
TEST_P(CadeiasEmCadaAlturaTeste, NenhumaAlturaDeFolhaSeparaTituloDaTabela) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não está instalado";
    ASSERT_TRUE(CarregarAnalise());
    const UnidadesRelatorio& u = GetParam();
    FilaW310(123.5, 98.6);
    CCarregamentos& cargas = M().Carregamentos;
    ASSERT_TRUE(cargas.RenomearEstado(0, "Permanente"));
    const int sobrecarga = cargas.AdicionarEstado("Sobrecarga");
    ASSERT_EQ(sobrecarga, 1);
    std::vector<CPonto*> carregados;
    for (CEntidade* e : cargas.Concentradas)
        carregados.push_back(static_cast<CCConcentrada*>(e)->No);
    for (CPonto* no : carregados) {
        auto* c = new CCConcentrada(no);
        c->F[2] = float(-800 * u.kgf);
        c->Estado = sobrecarga;
        cargas.Concentradas.Add(c);
    }
    Combinacao("C1 ELU", {1.4f, 1.4f});
    Combinacao("C2 ELU", {1.0f, 1.4f});
    Combinacao("C3 ELS", {1.0f, 1.0f});
    ASSERT_TRUE(MostrarRelatorioLinear());
    const plat::DocumentoRico doc = janela->RelatorioExibido;
    const std::string pdf = raiz + "/alturas.pdf";
    const double a5 = 148 * 96 / 25.4; // A5 on its side, pixels
    for (int mais = -25; mais <= 25; ++mais) {
        const double altura = (a5 + mais) * 25.4 / 96;
        SCOPED_TRACE("A5 deitada " + std::string(mais < 0 ? "" : "+") + std::to_string(mais) + " px");
        ImprimirNaFolha(*janela, ui, pdf,
                        QPageSize(QSizeF(210, altura), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        VerificarCadeias(doc, pdf);
    }
    BibliotecaAnalise().Liberar();
}

INSTANTIATE_TEST_SUITE_P(Unidades, CadeiasEmCadaAlturaTeste,
                         ::testing::Values(UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 0},
                                           UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 2},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 0},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 3}));

class RelatorioDimensionamentoNoPeTeste : public RelatorioSalvoTeste {
protected:
    // The box frame, its bars with design records of W 310 x 52.0 in MR250.
    void Caixa() {
        FilaW310(0, 0);
    }
    // The report printed by `imprimir` (on the sheet given, to the PDF file given) on sheets of 20 mm
    // margins whose foot falls, one pixel at a time, from 14 pixels over the foot of its "Peso Total"
    // line to 16 under it (the page's foot found from the layout of the report as printed, the line's
    // from the layout on a sheet tall enough for all of it), so that its closing blank line and the
    // end of the table over it land at the foot. Read back by poppler: no page holds only blank lines
    // or nothing, no line is painted over a page's edge, the text is of the report's own size, and
    // "Peso Total" is printed once.
    void ImprimirComOTotalNoPe(const plat::DocumentoRico& doc,
                               const std::function<void(const QPageSize&, const std::string&)>& imprimir) {
        const auto titulo = TitulosRelatorioAnalise(doc);
        // The foot of the "Peso Total" line, and that of the first page's text, as the print lays the
        // report out on a sheet of the given printable height (mm, 170 wide).
        const auto peTotal = [&](double altura) {
            const auto texto = plat::DocumentoEmPaginas(doc, QSizeF(170, altura), titulo);
            for (QTextBlock b = texto->begin(); b.isValid(); b = b.next())
                if (b.text().startsWith(QStringLiteral("Peso Total")) && b.layout() && b.layout()->lineCount() > 0) {
                    const QTextLine linha = b.layout()->lineAt(0);
                    return texto->documentLayout()->blockBoundingRect(b).top() + linha.y() + linha.height();
                }
            ADD_FAILURE() << "Peso Total não está no relatório";
            return 0.0;
        };
        const auto pePagina = [&](double altura) {
            const auto texto = plat::DocumentoEmPaginas(doc, QSizeF(170, altura), titulo);
            return std::floor(texto->pageSize().height() * 64) / 64 - texto->rootFrame()->frameFormat().bottomMargin();
        };
        const double total = peTotal(2000);
        ASSERT_LT(total, pePagina(250)) << "o relatório não cabe numa folha";
        const std::string pdf = raiz + "/no_pe.pdf";
        for (int desvio = -14; desvio <= 16; ++desvio) {
            // The sheet whose first page's foot stands `desvio` pixels under the line's foot.
            double baixo = 20, alto = 300;
            while (alto - baixo > 1e-4) {
                const double meio = (baixo + alto) / 2;
                (pePagina(meio) < total + desvio ? baixo : alto) = meio;
            }
            SCOPED_TRACE("pé da página a " + std::to_string(pePagina(alto) - total) + " px do pé de Peso Total");
            ASSERT_NEAR(pePagina(alto) - total, desvio, 0.05);
            imprimir(QPageSize(QSizeF(210, alto + 40), QPageSize::Millimeter, QString(), QPageSize::ExactMatch), pdf);
            for (const std::string& falha : FalhasDasFolhas(pdf, 20 / 25.4 * 72))
                ADD_FAILURE() << falha;
            const auto lido = PalavrasDoPdf(pdf);
            ASSERT_TRUE(lido);
            EXPECT_EQ(std::count_if(lido->Palavras.begin(), lido->Palavras.end(),
                                    [](const PalavraPdf& p) { return p.Texto == "Total:"; }),
                      1);
            for (const PalavraPdf& p : lido->Palavras)
                if (p.Texto == "Total:") {
                    EXPECT_GT(p.yMax - p.yMin, 6.0) << "8 pontos";
                }
        }
    }
};

// The design report of the box frame, in m/kN and in cm/kgf, chosen on the results page's menu
// through the tool form and printed by the print button on the PDF printer, its total at every
// height about the sheet's foot.
TEST_P(RelatorioDimensionamentoNoPeTeste, ImpressoSemFolhaEmBrancoNemLinhaCortada) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não está instalado";
    ASSERT_TRUE(CarregarAnalise());
    Caixa();
    ASSERT_TRUE(AnalisarSobC1());
    TJanelaFerramentas ferramentas(janela.get());
    DimensionamentoPeloMenu();
    ASSERT_FALSE(janela->RelatorioExibido.Itens.empty());
    ImprimirComOTotalNoPe(janela->RelatorioExibido, [&](const QPageSize& folha, const std::string& pdf) {
        ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
            QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
            impressora->setPageSize(folha);
            impressora->setOutputFormat(QPrinter::PdfFormat);
            impressora->setOutputFileName(plat::AnsiParaQString(pdf));
            return plat::IDOK;
        }));
        qobject_cast<QToolButton*>(janela->ProcurarComponente("sb_print"))->click();
    });
}

// The material list of the box frame (a profile for each bar), written into the report viewer as
// the design page's command does and printed by the viewer, its total at every height about the
// sheet's foot.
TEST_P(RelatorioDimensionamentoNoPeTeste, ListaDeMaterialImpressaPeloVisualizador) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não está instalado";
    Caixa();
    // A line of the list for each bar.
    for (int i = 0; i < M().Geometria.Barras.Count(); ++i) {
        S_DadosDimensionamento& d = *M().Geometria.Barras.Barra(i)->Dimensionamento;
        std::snprintf(d.Perfil, sizeof d.Perfil, "W 310 x %d.0", 52 + i);
    }
    Tfrtf visualizador(janela.get());
    ASSERT_EQ(M().ListaMaterial(visualizador.Documento(), "Galpão", false), 1);
    visualizador.AtualizarRelatorio();
    ImprimirComOTotalNoPe(visualizador.Documento(), [&](const QPageSize& folha, const std::string& pdf) {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        impressora.setPageSize(folha);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(plat::AnsiParaQString(pdf));
        EXPECT_TRUE(visualizador.Imprimir(impressora));
    });
}

INSTANTIATE_TEST_SUITE_P(Unidades, RelatorioDimensionamentoNoPeTeste,
                         ::testing::Values(UnidadesRelatorio{"m_kN", UNID_M, UNID_KN, 0.01, 0.00980665, 0},
                                           UnidadesRelatorio{"cm_kgf", UNID_CM, UNID_KGF, 1, 1, 0}));

// ---------------------------------------------------------------------------------------------
// Paper at a page's foot

// The foot of the line or row holding "chave", as the print lays the document out (pixels, on one
// page tall enough for all of it, the page's width as printed).
double PeDaChave(const plat::DocumentoRico& doc, QSizeF paginaMm) {
    const auto texto = plat::DocumentoEmPaginas(doc, QSizeF(paginaMm.width(), 20000), TitulosRelatorioAnalise(doc));
    for (QTextBlock b = texto->begin(); b.isValid(); b = b.next())
        if (b.text().contains(QStringLiteral("chave")) && b.layout() && b.layout()->lineCount() > 0) {
            const QTextLine linha = b.layout()->lineAt(0);
            return texto->documentLayout()->blockBoundingRect(b).top() + linha.y() + linha.height();
        }
    ADD_FAILURE() << "chave não encontrada";
    return 0;
}

// Each end above landed by its layout at every height from 16 pixels over the first page's foot
// to 4 pixels past it (the foot where the layout of the document as printed turns its first page,
// found from that layout), on A4, Letter and A5 paper with 20 mm margins, printed by the results
// page's print button to the PDF printer and read back by poppler: no page holds only blank lines
// or nothing, no word reaches past the printable area's top or foot and no ink lies at its edges
// (a line painted across a page's edge), and the closing line is printed once, whole.
TEST_F(VistaJanelaTeste, ImpressaoNaoDeixaFolhaEmBrancoNemLinhaCortadaNoPeDaPagina) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils não está instalado";
    V().Exibir->ExibirRelatorio = 1;
    const std::string pdf = raiz + "/folhas.pdf";
    int impressas = 0;
    for (const auto& [nomePapel, papel] : {std::pair{"A4", QPageSize::A4}, std::pair{"Carta", QPageSize::Letter},
                                           std::pair{"A5", QPageSize::A5}}) {
        QPrinter modelo(QPrinter::HighResolution);
        modelo.setPageSize(QPageSize(papel));
        modelo.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        const QSizeF paginaMm = modelo.pageRect(QPrinter::Millimeter).size();
        for (const CaudaRelatorio& cauda : CaudasDeRelatorio()) {
            // The first page's foot, and where the end stands with no line and no picture above it,
            // and with one line more.
            const plat::DocumentoRico zero = RelatorioComCauda(cauda, 0, 0);
            const auto paginado = plat::DocumentoEmPaginas(zero, paginaMm, TitulosRelatorioAnalise(zero));
            const double pe = std::floor(paginado->pageSize().height() * 64) / 64 -
                              paginado->rootFrame()->frameFormat().bottomMargin();
            const double inicio = PeDaChave(zero, paginaMm);
            const double passo = PeDaChave(RelatorioComCauda(cauda, 1, 0), paginaMm) - inicio;
            ASSERT_GT(passo, 5) << cauda.nome;
            for (int k = int(std::ceil(pe - 16 - inicio)); k <= int(std::floor(pe + 4 - inicio)); ++k) {
                const double alvo = inicio + k;
                const int linhas = int(std::floor(k / passo));
                const int espaco = int(std::lround(k - linhas * passo));
                const plat::DocumentoRico doc = RelatorioComCauda(cauda, linhas, espaco);
                SCOPED_TRACE(std::string(nomePapel) + ", " + cauda.nome + ": pé da chave a " +
                             std::to_string(alvo - pe) + " px do pé da página");
                ASSERT_NEAR(PeDaChave(doc, paginaMm), alvo, 0.01);
                janela->RelatorioExibido = doc;
                ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
                    QPrinter* impressora = static_cast<QPrintDialog&>(d).printer();
                    impressora->setPageSize(QPageSize(papel));
                    impressora->setOutputFormat(QPrinter::PdfFormat);
                    impressora->setOutputFileName(plat::AnsiParaQString(pdf));
                    EXPECT_EQ(impressora->pageRect(QPrinter::Millimeter).size(), paginaMm);
                    return plat::IDOK;
                }));
                qobject_cast<QToolButton*>(janela->ProcurarComponente("sb_print"))->click();
                ++impressas;
                for (const std::string& falha : FalhasDasFolhas(pdf, 20 / 25.4 * 72))
                    ADD_FAILURE() << falha;
                const auto lido = PalavrasDoPdf(pdf);
                ASSERT_TRUE(lido);
                EXPECT_EQ(std::count_if(lido->Palavras.begin(), lido->Palavras.end(),
                                        [](const PalavraPdf& p) { return p.Texto == "Total:"; }),
                          std::count_if(doc.Itens.begin(), doc.Itens.end(), [](const plat::ItemDocumento& i) {
                              const auto* p = std::get_if<plat::Paragrafo>(&i);
                              return p && p->Texto().rfind("Peso Total:", 0) == 0;
                          }));
            }
        }
    }
    EXPECT_GE(impressas, 3 * 12 * 20);
}

// The ends above whose line or row with "chave" stands from a line to a pixel over the foot of
// the saved file's first page (that foot, a little over the RTF page's, and the line's, from the
// toolkit's layout of the document for paper, a row per table line, on the file's page), saved by
// the results page's "Salvar Rel." and laid out by LibreOffice: no page holds only blank lines or
// nothing (the blank lines that close a report would fill one), and no word reaches past the
// printable area's top or foot; what follows a paragraph that goes on to the next page stands
// under its last line there.
TEST_F(VistaJanelaTeste, RelatorioSalvoNoPeDaPaginaSemFolhaEmBrancoNoLibreOffice) {
    if (!SofficeDisponivel() || QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "LibreOffice ou poppler-utils não está instalado";
    V().Exibir->ExibirRelatorio = 1;
    janela->memRelat->setVisible(true);
    const double pe = std::floor(plat::AlturaUtilPaginaRtf * 0.97 * 64) / 64;
    // The foot of the "chave" line in the toolkit's layout of the document for paper.
    const auto peDaChave = [](plat::DocumentoRico papel) {
        for (plat::ItemDocumento& item : papel.Itens)
            if (auto* t = std::get_if<plat::Tabela>(&item)) {
                *t = plat::TabelaNoPapel(*t);
                plat::AjustarTabelaALargura(papel, *t, plat::LarguraUtilPaginaRtf);
            }
        QTextDocument texto;
        plat::PreencherQTextDocument(papel, texto);
        texto.setDocumentMargin(0);
        texto.setTextWidth(plat::LarguraUtilPaginaRtf);
        texto.documentLayout()->documentSize(); // all of the layout, before reading it
        for (QTextBlock b = texto.begin(); b.isValid(); b = b.next())
            if (b.text().contains(QStringLiteral("chave")) && b.layout() && b.layout()->lineCount() > 0) {
                const QTextLine linha = b.layout()->lineAt(0);
                return texto.documentLayout()->blockBoundingRect(b).top() + linha.y() + linha.height();
            }
        ADD_FAILURE() << "chave não encontrada";
        return 0.0;
    };
    for (const CaudaRelatorio& cauda : CaudasDeRelatorio()) {
        const std::string nome = cauda.nome;
        if (nome != "ultima linha" && nome != "tabela e total" && nome != "tabela e titulo" &&
            nome != "paragrafo de muitas linhas" && nome != "linha longa sem espacos")
            continue;
        const double inicio = peDaChave(RelatorioComCauda(cauda, 0, 0));
        const double passo = peDaChave(RelatorioComCauda(cauda, 1, 0)) - inicio;
        for (const int sobra : {1, 6, 12}) {
            const double k = std::floor(pe - sobra - inicio);
            const int linhas = int(std::floor(k / passo));
            const plat::DocumentoRico doc = RelatorioComCauda(cauda, linhas, int(std::lround(k - linhas * passo)));
            SCOPED_TRACE(std::string(cauda.nome) + ": pé da chave a " + std::to_string(peDaChave(doc) - pe) +
                         " px do pé da página");
            janela->RelatorioExibido = doc;
            const std::string destino = raiz + "/no_pe.rtf";
            ui.ResponderArquivo(destino);
            janela->SB_SaveRelClick();
            const auto pasta = CriarPastaTemporaria("no_pe_pdf");
            ASSERT_TRUE(RodarSoffice({QStringLiteral("-env:UserInstallation=file://") +
                                          QString::fromStdString((pasta / "perfil").string()),
                                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                      QStringLiteral("--outdir"), QString::fromStdString(pasta.string()),
                                      QString::fromStdString(destino)}));
            // LibreOffice runs a paragraph's lines down to its own foot, where poppler's box of a
            // word (the font's, not the line's) reaches a fraction of a point past the margin:
            // there only a page without text counts.
            const bool corrido = nome == "paragrafo de muitas linhas" || nome == "linha longa sem espacos";
            for (const std::string& falha : FalhasDasFolhas(pasta / "no_pe.pdf", 20 / 25.4 * 72, false))
                if (!corrido || falha.find("sem texto") != std::string::npos) ADD_FAILURE() << falha;
            // What follows a paragraph that goes on to the next page goes on under its last line.
            if (nome == "paragrafo de muitas linhas") {
                const auto lido = PalavrasDoPdf(pasta / "no_pe.pdf");
                ASSERT_TRUE(lido);
                int ultima = -1, fim = -2;
                for (const PalavraPdf& p : lido->Palavras) {
                    if (p.Texto == "palavra119") ultima = p.Pagina;
                    if (p.Texto == "fim") fim = p.Pagina;
                }
                EXPECT_EQ(fim, ultima);
            }
            std::error_code ec;
            std::filesystem::remove_all(pasta, ec);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Stored views

TEST_F(VistaJanelaTeste, StoredViewsLoadByTheComboAndThePrimaryViewStays) {
    TresBarras();
    ASSERT_EQ(janela->CB_Vista->count(), 1);
    for (const char* botao : {"SpeedButton31", "SpeedButton32"}) {
        ui.LimparMostrados();
        qobject_cast<QToolButton*>(janela->ProcurarComponente(botao))->click();
        EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).size(), 1u) << botao;
    }
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).back(), "Não é Permitido Sobrescrever a Vista Primária");

    // A view with bar 3 hidden.
    CListaLinhas& b = M().Geometria.Barras;
    b.Barra(2)->Visivel = 0;
    ui.ResponderTexto("Fachada");
    qobject_cast<QToolButton*>(janela->ProcurarComponente("SpeedButton33"))->click();
    ASSERT_EQ(janela->CB_Vista->count(), 2);
    b.Barra(2)->Visivel = 1;
    emit janela->CB_Vista->activated(1);
    EXPECT_TRUE(Recebeu("CARREGARVISTA_1"));
    EXPECT_FALSE(b.Barra(2)->Visivel);
    EXPECT_EQ(janela->CB_Vista->currentIndex(), 1);

    // Removed: the primary view is loaded and shows everything again.
    recebidos.clear();
    qobject_cast<QToolButton*>(janela->ProcurarComponente("SpeedButton31"))->click();
    std::vector<std::string> vistas;
    for (const std::string& t : recebidos)
        if (t.find("VISTA_") != std::string::npos && t != "VISTA_3D") vistas.push_back(t);
    EXPECT_EQ(vistas, (std::vector<std::string>{"REMOVERVISTA_1", "CARREGARVISTA_0"}));
    EXPECT_EQ(M().Geometria.Vistas.Count(), 1);
    EXPECT_TRUE(b.Barra(2)->Visivel);
}

// ---------------------------------------------------------------------------------------------
// Locating

TEST_F(VistaJanelaTeste, LocatingABarAddsItToTheSelectionOrSaysItDoesNotExist) {
    TresBarras();
    CListaLinhas& b = M().Geometria.Barras;
    b.Barra(2)->Visivel = 0;
    struct Caso {
        const char* Resposta;
        plat::Botao Visibilidade; // answer to the visibility question, IDNENHUM none asked
        int Barra;                // -1: "não existe"
        bool Visivel;
    };
    const Caso casos[] = {
        {"", plat::IDNENHUM, -1, false},   {"0", plat::IDNENHUM, -1, false},
        {"4", plat::IDNENHUM, -1, false},  {"x", plat::IDNENHUM, -1, false},
        {"2", plat::IDNENHUM, 1, true},    {"3", plat::IDNO, 2, false},
        {"2.6", plat::IDYES, 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Resposta);
        for (CEntidade* e : b)
            e->Selecionado = false;
        b.Barra(0)->Selecionado = true;
        ui.LimparMostrados();
        ui.ResponderTexto(c.Resposta);
        if (c.Visibilidade != plat::IDNENHUM) ui.Responder(c.Visibilidade);
        qobject_cast<QToolButton*>(janela->ProcurarComponente("SB_LocalizarBarra"))->click();
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        const auto mensagens = Mostrados(plat::TipoTexto::Mensagem);
        if (c.Barra < 0) {
            EXPECT_EQ(mensagens, std::vector<std::string>{"A barra desejada não existe."});
            EXPECT_EQ(b.ContarSelecionados(), 1);
            continue;
        }
        EXPECT_TRUE(b.Barra(0)->Selecionado);
        EXPECT_TRUE(b.Barra(c.Barra)->Selecionado);
        EXPECT_EQ(b.ContarSelecionados(), 2);
        EXPECT_EQ(CListaLinhas::BarraVisivel(*b.Barra(c.Barra)), c.Visivel);
    }
}

TEST_F(VistaJanelaTeste, LocatingAHiddenNodeAsksAndShowsItsFirstBarWithItsLayer) {
    TresBarras();
    CGeometria& g = M().Geometria;
    CLayer* oculto = g.Layers.Adicionar("Oculto");
    oculto->Visivel = false;
    g.Barras.Barra(2)->Layer = oculto;
    CPonto* no = g.Nos.No(4);
    struct Caso {
        std::string Resposta;
        plat::Botao Visibilidade;
        bool Selecionado;
        const char* Mensagem;
    };
    const Caso casos[] = {
        {"6", plat::IDNENHUM, false, "O nó desejado não existe."},
        {"5", plat::IDNO, false, nullptr},
        {"5", plat::IDYES, true, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Resposta);
        no->Selecionado = false;
        ui.LimparMostrados();
        ui.ResponderTexto(c.Resposta);
        if (c.Visibilidade != plat::IDNENHUM) ui.Responder(c.Visibilidade);
        janela->SB_LocalizarNoClick();
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        EXPECT_EQ(no->Selecionado, c.Selecionado);
        if (c.Mensagem) {
            EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).back(), c.Mensagem);
        }
    }
    EXPECT_TRUE(oculto->Visivel);
    EXPECT_TRUE(g.Barras.Barra(2)->Visivel);
    // Cancelled: nothing is asked further.
    ui.LimparMostrados();
    ui.ResponderConfirmacao(false);
    janela->SB_LocalizarNoClick();
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).size(), 0u);
}

// ---------------------------------------------------------------------------------------------
// View turns, planes, wheel and pointer

TEST_F(VistaJanelaTeste, SixRotationStepsTurnThirtyDegreesAboutTheVerticalThroughTheMiddle) {
    TresBarras();
    const auto tela = [this](float x, float y, float z) {
        V().Projetar(x, y, z);
        return std::pair<float, float>(x, y);
    };
    // Middle of the node box, and a corner turned about it by 30 degrees.
    const float cx = 450, cy = 0, cz = 150;
    const float px = 900, py = 0, pz = 0;
    const double a = 30 * M_PI / 180;
    const float qx = static_cast<float>(cx + (px - cx) * std::cos(a) - (py - cy) * std::sin(a));
    const float qy = static_cast<float>(cy + (px - cx) * std::sin(a) + (py - cy) * std::cos(a));
    const auto centro = tela(cx, cy, cz);
    const auto girado = tela(qx, qy, pz);
    const auto original = tela(px, py, pz);
    for (int i = 0; i < 6; ++i)
        qobject_cast<QToolButton*>(janela->ProcurarComponente("SB_RotZP"))->click();
    const auto centroDepois = tela(cx, cy, cz);
    const auto depois = tela(px, py, pz);
    EXPECT_NEAR(centroDepois.first, centro.first, 0.5);
    EXPECT_NEAR(centroDepois.second, centro.second, 0.5);
    EXPECT_NEAR(depois.first, girado.first, 0.5);
    EXPECT_NEAR(depois.second, girado.second, 0.5);
    // The twin button of the other direction undoes a step.
    for (int i = 0; i < 6; ++i)
        qobject_cast<QToolButton*>(janela->ProcurarComponente("SpeedButton38"))->click();
    const auto volta = tela(px, py, pz);
    EXPECT_NEAR(volta.first, original.first, 0.5);
    EXPECT_NEAR(volta.second, original.second, 0.5);
}

TEST_F(VistaJanelaTeste, OrthoRadiosSetThePlaneAndProjectOnIt) {
    struct Caso {
        int Radio;
        int Plano;
        int Proj;
    };
    for (const Caso& c : {Caso{1, 2, 1}, Caso{2, 3, 2}, Caso{0, 1, 0}}) {
        ui.LimparMostrados();
        janela->RB_Plano[std::size_t(c.Radio)]->click();
        EXPECT_EQ(V().PlanoOrto, c.Plano) << c.Radio;
        EXPECT_EQ(V().Exibir->Proj, c.Proj) << c.Radio;
        EXPECT_EQ(Linhas().back(), "Vista livre 3D");
    }
}

TEST_F(VistaJanelaTeste, WheelZoomsAboutThePointerWithoutTextsUntilTheTimerRedraws) {
    TresBarras();
    struct Caso {
        int Delta;
        bool Relatorio;
        bool Zoom;
    };
    janela->show();
    for (const Caso& c : {Caso{-120, false, true}, Caso{120, false, true}, Caso{120, true, false}}) {
        V().Exibir->ExibirRelatorio = c.Relatorio ? 1 : 0;
        janela->TimerDesenhoTexto->stop();
        const float escala = V().Escala;
        const double largura = LarguraNaTela();
        const QPointF p(100, 100);
        QWheelEvent roda(p, janela->pb_Janela->mapToGlobal(p), QPoint(), QPoint(0, c.Delta), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(janela->pb_Janela, &roda);
        if (c.Zoom) {
            // Out makes the picture smaller, in larger.
            EXPECT_EQ(LarguraNaTela() < largura, c.Delta < 0) << c.Delta;
            EXPECT_NE(LarguraNaTela(), largura);
            EXPECT_TRUE(janela->TimerDesenhoTexto->isActive());
        } else {
            EXPECT_EQ(V().Escala, escala);
            EXPECT_FALSE(janela->TimerDesenhoTexto->isActive());
        }
        EXPECT_EQ(V().Exibir->DesenharTextos, 1);
    }
    V().Exibir->DesenharTextos = 0;
    janela->TimerDesenhoTextoTimer();
    EXPECT_EQ(V().Exibir->DesenharTextos, 1);
    EXPECT_FALSE(janela->TimerDesenhoTexto->isActive());
}

TEST_F(VistaJanelaTeste, PointerOverANodeShowsItsInformationAndMakesItTheSnapNode) {
    TresBarras();
    CPonto* no = M().Geometria.Nos.No(3);
    const int x = static_cast<int>(std::lround(no->TelaX)) + V().JanelaEsquerda;
    const int y = static_cast<int>(std::lround(no->TelaY)) + V().JanelaTopo;
    janela->FormMouseMove(0, x + 3, y - 2);
    const std::string texto = plat::QStringParaAnsi(janela->Status->Painel[0]->text());
    EXPECT_NE(texto.find("(Ponto 4:600;0;0)"), std::string::npos) << texto;
    EXPECT_EQ(V().NoCursor, no);
    janela->FormMouseMove(0, x + 40, y + 40);
    EXPECT_EQ(plat::QStringParaAnsi(janela->Status->Painel[0]->text()).find("Ponto"), std::string::npos);
    EXPECT_EQ(V().NoCursor, nullptr);
}

} // namespace
