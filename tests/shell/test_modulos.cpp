// The main window's outside programs: every item of the "Módulos" menu (and its kin in
// "Exibir", "Arquivo" and "Ajuda") clicked, and what its stand-in received observed.
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTabBar>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Arquivos.h"
#include "Ini.h"
#include "JanelaTeste.h"
#include "S_Combinacao.h"
#include "U_unidades.h"
#include "FormularioQt.h"

namespace fs = std::filesystem;

namespace {

class ModulosTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        TFrm_Main::SairSemProjeto(); // a project is open: the pages may change
        registro = raiz + "/registro.txt";
        setenv("QM_REGISTRO_STANDINS", registro.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QM_REGISTRO_STANDINS");
        unsetenv("QM_ZEFIRA_PRESSAO");
        plat::DefinirAbridorDocumentos(nullptr);
        JanelaTeste::TearDown();
    }
    // A file of the program folder of the build, copied into the test's program folder.
    void Instalar(const std::string& nome, const std::string& origem = {}) {
        const fs::path destino = fs::path(programa) / nome;
        fs::create_directories(destino.parent_path());
        fs::copy_file(origem.empty() ? fs::path(QM_BIN_DIR) / nome : fs::path(origem), destino,
                      fs::copy_options::overwrite_existing);
    }
    void Clicar(const char* item) {
        QAction* a = janela->findChild<QAction*>(item);
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
    std::string Registro(const char* ate = nullptr) {
        std::string texto;
        for (int i = 0; i < 200; ++i) {
            if (plat::LerArquivoInteiro(registro, texto) && (!ate || texto.find(ate) != std::string::npos))
                return texto;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return texto;
    }

    std::string registro;
};

TEST_F(ModulosTeste, PluginsRecebemSeuComandoEFazemSuaParte) {
    for (const char* nome : {"Tolvek.so", "ORBISTEL.so", "pradelim.so", "Ostrandel/Ostrandel.so"})
        Instalar(nome);
    // (item, line the plug-in wrote, page after it, bars it added)
    const struct {
        const char* item;
        const char* linha;
        int pagina;
        int barras;
    } casos[] = {
        {"BWPrdios1", "Tolvek: Estado 0, Passo 0", 1, 3},
        {"Gerao3D1",
         "Estrutura gerada: 4 pilares de 3 m e 4 vigas sobre uma planta de 6 m por 6 m (8 nós e 8 barras "
         "novos).",
         1, 8},
        {"CombinaesFavoritas1", "pradelim: Estado 0, Passo 0", 0, 0},
        {"Ostrandel1", "Ostrandel: Estado -2, Passo 0", 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        janela->MensagemGfx("PAGINA", "0");
        V().NovoModelo();
        Clicar(c.item);
        EXPECT_TRUE(Escreveu(c.linha));
        EXPECT_EQ(janela->TC_Paginas->currentIndex(), c.pagina);
        EXPECT_EQ(V().Pagina, c.pagina);
        EXPECT_EQ(M().Geometria.Barras.Quantidade(), c.barras);
        EXPECT_FALSE(V().BibliotecaPlugin.Carregada());
        EXPECT_TRUE(V().Ocioso());
        // What the plug-in changed is one undo step, and closing offers to save it.
        const bool mudou = c.barras > 0 || M().Combinacoes.Count() > 0;
        EXPECT_EQ(V().Alterado(), mudou);
        EXPECT_EQ(V().ListaDesfazer.Count(), mudou ? 1 : 0);
        ui.LimparMostrados();
        ui.Responder(plat::IDCANCEL);
        EXPECT_EQ(janela->FormCloseQuery(), !mudou);
        ui.LimparRespostas();
        if (mudou) {
            ASSERT_TRUE(V().Desfazer());
            EXPECT_EQ(M().Geometria.Barras.Quantidade(), 0);
            EXPECT_EQ(M().Combinacoes.Count(), 0);
        }
    }
    // The generator asks in its form before it builds: given up there, it builds nothing.
    V().NovoModelo();
    V().LimparDesfazer();
    ui.Responder(plat::IDCANCEL);
    Clicar("Gerao3D1");
    EXPECT_TRUE(Escreveu("Geração da estrutura cancelada: nada foi gerado."));
    EXPECT_EQ(M().Geometria.Barras.Quantidade(), 0);
    EXPECT_FALSE(V().Alterado());
    ui.LimparRespostas();
    // The favourite combination takes every load state with factor 1.
    V().NovoModelo();
    M().Carregamentos.AdicionarEstado("Vento");
    Clicar("CombinaesFavoritas1");
    ASSERT_EQ(M().Combinacoes.Count(), 1);
    const S_Combinacao& c = *M().Combinacao(0);
    EXPECT_STREQ(c.Nome, "Favorita");
    EXPECT_TRUE(c.Ativo[0] && c.Ativo[1] && !c.Ativo[2]);
    EXPECT_FLOAT_EQ(c.Gama[1], 1.0f);
}

TEST_F(ModulosTeste, PrediosAbreAGeometriaMesmoQuandoOPluginFalta) {
    Clicar("BWPrdios1");
    EXPECT_EQ(janela->TC_Paginas->currentIndex(), 1);
    EXPECT_TRUE(Escreveu("Erro carregando plugin: TOLVEK.DLL"));
}

TEST_F(ModulosTeste, SdnfGuardaOCaminhoDoProjetoEOsRecentes) {
    Instalar("MELVADOR.so");
    const std::string projeto = raiz + "/obra.bw3";
    V().Modelo->NomeArquivo = projeto;
    M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0);
    const std::string mru = TFrm_Main::ArquivoMRU();
    std::string antes;
    plat::LerArquivoInteiro(mru, antes);
    janela->Tag = 0;
    Clicar("SDNF1");
    // The plug-in wrote its file and left its name in the model; the item put the project back.
    EXPECT_TRUE(Escreveu("MELVADOR: exportado " + raiz + "/obra.sdnf"));
    std::string sdnf;
    ASSERT_TRUE(plat::LerArquivoInteiro(raiz + "/obra.sdnf", sdnf));
    EXPECT_NE(sdnf.find("1 0 0 0 300 0 0"), std::string::npos) << sdnf;
    EXPECT_EQ(M().NomeArquivo, projeto);
    EXPECT_EQ(janela->Tag, 0);
    std::string depois;
    plat::LerArquivoInteiro(mru, depois);
    EXPECT_EQ(depois, antes);
}

TEST_F(ModulosTeste, ZefiraDevolveAPressaoNaUnidadeDoModelo) {
    Instalar("zefira/zefira.so", QM_ZEFIRA_DUBLE);
    const std::int16_t unidade = UnidadeForcaAtual;
    // (force unit, module's pressure in kN/m2 or null for Cancel, model's pressure after)
    const struct {
        std::int16_t forca;
        const char* pressao;
        double esperada;
        const char* texto;
    } casos[] = {
        {UNID_KN, nullptr, 1.0, "kN"},
        {UNID_KN, "2.5", 2.5, "kN"},
        {UNID_TF, "2.5", 0.25, "tf"},
        {UNID_KGF, "2.5", 250.0, "kgf"}, // 1 tf = 10 kN = 1000 kgf
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        UnidadeForcaAtual = c.forca;
        M().PressaoDinamica = 1.0;
        if (c.pressao)
            setenv("QM_ZEFIRA_PRESSAO", c.pressao, 1);
        else
            unsetenv("QM_ZEFIRA_PRESSAO");
        fs::remove(registro);
        Clicar("Zefira1");
        EXPECT_NEAR(M().PressaoDinamica, c.esperada, 1e-9 * c.esperada);
        EXPECT_EQ(Registro(), std::string("Zefira: forca \"") + c.texto +
                                  "\", comprimento \"m\", relatorio \"\", tipo -1, resto zerado\n");
    }
    UnidadeForcaAtual = unidade;
    EXPECT_TRUE(ui.Mostrados().empty());
}

// The real wind library, its wizard driven to Concluir: storing the pressure it confirms takes
// an undo snapshot and is a change that closing offers to save.
TEST_F(ModulosTeste, PressaoConfirmadaNoZefiraEUmPassoDeDesfazerQueOFecharOferecePraSalvar) {
    fs::copy(fs::path(QM_BIN_DIR) / "zefira", fs::path(programa) / "zefira",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::int16_t unidade = UnidadeForcaAtual;
    UnidadeForcaAtual = UNID_KN;
    M().PressaoDinamica = 1.0;
    V().LimparDesfazer();
    ASSERT_FALSE(V().Alterado());
    ui.ResponderModal(plat::PassoDialogo([](QDialog& f) {
        const auto digitar = [&](const char* nome, const char* texto) {
            f.findChild<QLineEdit*>(nome)->setText(QString::fromLatin1(texto));
        };
        const auto pagina = [&] { return f.findChild<QTabWidget*>("PageControl1")->currentIndex(); };
        digitar("txtDimA", "30");
        digitar("txtDimB", "10");
        digitar("txtDimH", "4");
        digitar("txtDimTeta", "10");
        digitar("txtDimP", "5");
        for (int i = 0; i < 12 && f.result() != plat::IDOK; ++i) {
            if (pagina() == 1) digitar("txtV0", "40");
            f.findChild<QPushButton*>("butProximo")->click();
        }
        return f.result();
    }));
    Clicar("Zefira1");
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
    // V0 40, S1 1, S2 of category I class A at z = 5 (4 + 5 tan 10° is below 5), S3 0.95 (group 3):
    // q = Vk²/16 kgf/m², handed over as kN/m² at 1 kgf = 0.01 kN.
    const double vk = 40 * 1.10 * std::pow(0.5, 0.06) * 0.95;
    EXPECT_NEAR(M().PressaoDinamica, vk * vk / 16 * 0.01, 1e-6);
    EXPECT_TRUE(V().Alterado());
    EXPECT_EQ(V().ListaDesfazer.Count(), 1);
    ui.Responder(plat::IDCANCEL);
    EXPECT_FALSE(janela->FormCloseQuery());
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
    // Undo brings the pressure before the wizard back, redo the confirmed one.
    const double confirmada = M().PressaoDinamica;
    ASSERT_TRUE(V().Desfazer());
    EXPECT_DOUBLE_EQ(M().PressaoDinamica, 1.0);
    ASSERT_TRUE(V().Refazer());
    EXPECT_DOUBLE_EQ(M().PressaoDinamica, confirmada);
    UnidadeForcaAtual = unidade;
}

// The wind wizard the editor opens (a zeroed record, no building type) starts on the
// statistical group New starts on, group 3 (S3 0.95), not on the cladding group 4 (S3 0.88,
// which would give a q 14 % lower: (0.88 / 0.95)² = 0.858): Concluir without a look at page S3
// hands over q of group 3.
TEST_F(ModulosTeste, ZefiraAbertoPeloEditorComecaNoGrupoEstatisticoDoNovo) {
    fs::copy(fs::path(QM_BIN_DIR) / "zefira", fs::path(programa) / "zefira",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::int16_t unidade = UnidadeForcaAtual;
    UnidadeForcaAtual = UNID_KN;
    M().PressaoDinamica = 1.0;
    ui.ResponderModal(plat::PassoDialogo([](QDialog& f) {
        const auto grupo = [&] {
            int marcado = 0;
            for (int n = 12; n <= 16; ++n)
                if (f.findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(n))->isChecked()) marcado = n;
            return marcado;
        };
        EXPECT_EQ(grupo(), 14); // group 3
        f.findChild<QAction*>("mnuFileNew")->trigger();
        EXPECT_EQ(grupo(), 14);
        const auto digitar = [&](const char* nome, const char* texto) {
            f.findChild<QLineEdit*>(nome)->setText(QString::fromLatin1(texto));
        };
        const auto pagina = [&] { return f.findChild<QTabWidget*>("PageControl1")->currentIndex(); };
        digitar("txtDimA", "30");
        digitar("txtDimB", "10");
        digitar("txtDimH", "4");
        digitar("txtDimTeta", "10");
        digitar("txtDimP", "5");
        for (int i = 0; i < 12 && f.result() != plat::IDOK; ++i) {
            if (pagina() == 1) digitar("txtV0", "40");
            f.findChild<QPushButton*>("butProximo")->click();
        }
        return f.result();
    }));
    Clicar("Zefira1");
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
    // V0 40, S1 1, S2 of category I class A at z = 5: 1.10 (5/10)^0.06, S3 0.95; q = Vk²/16 kgf/m²
    // handed over in kN/m².
    const double vk = 40 * 1.10 * std::pow(0.5, 0.06) * 0.95;
    EXPECT_NEAR(M().PressaoDinamica, vk * vk / 16 * 0.01, 1e-6);
    UnidadeForcaAtual = unidade;
}

TEST_F(ModulosTeste, ZefiraAusenteOuInvalidaNaoMudaNada) {
    Clicar("Zefira1");
    Instalar("zefira/zefira.so", (fs::path(QM_BIN_DIR) / "exemplo.so").string());
    Clicar("Zefira1");
    const auto t = ui.Mostrados();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].texto, "Módulo de Redad não encontrado.\n" + programa + "zefira/zefira.so");
    EXPECT_EQ(t[0].icone, plat::IconeMsg::Erro);
    EXPECT_EQ(t[1].texto, "ERRO: Módulo de Redad inválido.\nZefira()");
    EXPECT_DOUBLE_EQ(M().PressaoDinamica, 1.0);
}

TEST_F(ModulosTeste, AtualizadorRecebeOsCaminhosEOModo) {
    Instalar("update");
    // Four different numbers: each lands in its own place.
    ASSERT_TRUE(plat::GravarArquivoInteiro(programa + "quelmar3d.versao", "3.1.4.15\r\n"));
    Clicar("Verificaratualizao1");
    // The program's own files, in its folder: the updater, the version line and the program,
    // then the version's four numbers and the menu's mode 0, each one argument.
    EXPECT_EQ(Registro("Nenhuma"), "Atualizador: [" + programa + "update] [" + programa + "quelmar3d.versao] [" +
                                       programa + "quelmar3d] [3] [1] [4] [15] [0] [" + programa +
                                       "quelmar3d]\nNenhuma atualização disponível.\n");
    // The copy goes once the updater runs.
    EXPECT_FALSE(fs::exists(raiz + "/trabalho/updateTmp"));
    EXPECT_TRUE(ui.Mostrados().empty());
}

TEST_F(ModulosTeste, AtualizadorQueNaoPodeSerCopiadoERelatado) {
    Clicar("Verificaratualizao1");
    Instalar("update");
    // The work folder's place is taken by a file: nowhere to copy to.
    ASSERT_TRUE(plat::GravarArquivoInteiro(raiz + "/ocupado", "x"));
    plat::DefinirPastaTrabalho(raiz + "/ocupado/trabalho");
    Clicar("Verificaratualizao1");
    const auto t = ui.Mostrados();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].texto, "Programa não encontrado: " + programa + "update");
    EXPECT_EQ(t[1].texto.rfind("Não foi possível copiar o atualizador para ", 0), 0u) << t[1].texto;
    EXPECT_FALSE(fs::exists(registro));
}

TEST_F(ModulosTeste, ProcurarAtualizacoesAoIniciarVaiParaAConfiguracao) {
    QAction* a = janela->mn_veratuin;
    ASSERT_TRUE(a->isChecked());
    for (int esperado : {0, 1}) {
        a->trigger();
        EXPECT_EQ(a->isChecked(), esperado == 1);
        plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
        EXPECT_EQ(ini.LerInteiro("Update", "ProcurarUpdateIniciar", -1), esperado);
    }
}

TEST_F(ModulosTeste, ManualPerguntaEAbreOuDizQueFalta) {
    std::vector<std::string> abertos;
    plat::DefinirAbridorDocumentos([&](const std::string& p) {
        abertos.push_back(p);
        return true;
    });
    const std::string manual = programa + "Ajuda/Manual Quelmar3D.pdf";
    ui.Responder(plat::IDNO);
    janela->PerguntarManual();
    ui.Responder(plat::IDYES);
    janela->PerguntarManual();
    ASSERT_TRUE(plat::CriarPastas(programa + "Ajuda"));
    ASSERT_TRUE(plat::GravarArquivoInteiro(manual, "%PDF-1.4\n"));
    ui.Responder(plat::IDYES);
    janela->PerguntarManual();
    EXPECT_EQ(abertos, std::vector<std::string>{manual});
    const auto t = ui.Mostrados();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].titulo, "Ajuda");
    EXPECT_EQ(t[0].texto, "Deseja abrir o manual?\n\nÉ necessário ter instalado um leitor de PDF.");
    EXPECT_EQ(t[2].texto, "Manual não encontrado: " + manual);
}

TEST_F(ModulosTeste, Render3DEscreveOArquivoDoVisualizador) {
    // The profiles library is not installed beside this program: the command says so.
    Clicar("Render1");
    EXPECT_TRUE(Escreveu("Erro ao chamar 'pfBwExplodePerfil'!"));
}

} // namespace
