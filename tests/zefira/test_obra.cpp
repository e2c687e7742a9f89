// The wind job file (".zfr"): every key written and read back, the reader's defaults and
// special cases, the save and open commands with their dialogs and failures, the job
// settings dialog and the about box.
#include "F_PressaoDin.h"
#include "Arquivos.h"
#include "DiscoCheio.h"
#include "Ini.h"
#include "PastaTemporaria.h"
#include "Sistema.h"
#include "U_DlgConfig.h"
#include "U_Redad.h"
#include "U_Sobre.h"
#include "ZefiraTeste.h"
#include "FormularioQt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace zefira_teste;
using zefira::TFrm_PDin;

namespace {

// Each test runs on its own instance, so each gets a new temporary folder in pasta_ and an empty
// script of interface answers in roteiro_. Files and queued answers therefore never pass from one
// test to another.
class Obra : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt widgets cannot be built without an application object. A fatal failure here makes
        // gtest skip the test body, so no form is created without one.
        ASSERT_NE(AplicacaoDeTeste(), nullptr);
        // The module folder outlives the fixture, so TearDown sets it again. The about box tests
        // replace it with a folder of their own, which is deleted with pasta_.
        zefira::DefinirPastaDoModulo(QM_BIN_DIR "/zefira");
    }
    void TearDown() override {
        zefira::DefinirPastaDoModulo("");
        // With the error code overload remove_all reports a failure instead of throwing, so a
        // folder that cannot be removed does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
    }
    std::string Caminho(const char* nome) const { return (pasta_ / nome).string(); }
    std::filesystem::path pasta_ = CriarPastaTemporaria("obra");
    RoteiroUi roteiro_;
};

// Gives a field's text as std::string, so that it compares directly with the literals in the
// checks.
std::string T(QLineEdit* e) {
    return A(e->text());
}

// Every input the file stores, away from the defaults and from what New leaves.
void PreencherTudo(TFrm_PDin& f) {
    // Tab 1 is the type that GravarObra writes as "1AGUA" and that TipoEdificacao gives back as 1.
    f.tabTipoEdificacao->setCurrentIndex(1);
    f.txtDimA->setText(Q("31,5"));
    f.txtDimB->setText(Q("12"));
    f.txtDimH->setText(Q("6"));
    // setChecked does not emit the clicked signal, so the click handler is called by hand after
    // it.
    f.radDimH1->setChecked(true);
    f.radDimTetaClick();
    f.txtDimH1->setText(Q("1,25"));
    f.txtDimP->setText(Q("5"));
    // The rows get "1.5" to "16.5", all different, so a row written under another row's key would
    // show when read back.
    for (int linha = 1; linha <= 16; ++linha)
        f.DefinirCelula(linha, std::to_string(linha) + ".5");
    f.txtV0->setText(Q("38"));
    f.MapaCliqueX = 311;
    f.MapaCliqueY = 207;
    // Options share one numbering across their groups: 1 to 3 are s1.topo, 4 to 8 s2.rug, 9 to 11
    // s2.classe, 12 to 16 s3.grupo and 17 to 25 cpi.op. Selecting one in a group leaves the
    // choices of the other groups alone, so the calls below add up to five selections.
    f.SelecionarOpcao(2);
    f.txtS1Z->setText(Q("7"));
    f.txtS1D->setText(Q("40"));
    f.txtS1Theta->setText(Q("12"));
    f.SelecionarOpcao(6);
    f.SelecionarOpcao(11);
    f.txtS2Z->setText(Q("9"));
    f.SelecionarOpcao(12);
    f.SelecionarOpcao(21);
    // The pair is typed while option 21 is selected, not 25. The file must keep these two texts
    // even when the user's own option is not the one in use.
    f.txtCpi1->setText(Q("0,15"));
    f.txtCpi2->setText(Q("-0,6"));
    f.radCaRedad[1]->setChecked(true);
    // The accented letters check that texts pass through the file's encoding unchanged.
    f.Trabalho = "Galpão de estocagem";
    f.Cliente = "Cliente Ç";
    f.Obra = "Obra 7";
    f.Responsavel = "Eng. Responsável";
    f.Contratante = "Contratante S.A.";
    // Neither unit is the reader's default, which is kgf and m, so getting them back proves that
    // they came from the file.
    f.UnidadeForca = "kN";
    f.UnidadeComprimento = "cm";
}

TEST_F(Obra, TodasAsChavesVoltamComoForamGravadas) {
    const std::string arquivo = Caminho("galpão.zfr");
    TFrm_PDin f;
    PreencherTudo(f);
    // The rest of the test reads this file, so a failed save stops it here. A save that works also
    // binds the form to the file and puts the path in the caption.
    ASSERT_TRUE(f.GravarObra(arquivo));
    EXPECT_EQ(f.ArquivoObra, arquivo);
    EXPECT_EQ(A(f.windowTitle()), "Zefira | " + arquivo);

    // The keys in their order, one section.
    plat::ArquivoIni ini(arquivo);
    const std::vector<std::string> chaves = ini.LerSecao("Zefira");
    std::vector<std::string> esperadas = {"file.app",  "file.url",  "file.versao", "edificacao.tipo",
                                          "dim.a",     "dim.b",     "dim.h",       "dim.theta.ck",
                                          "dim.h1.ck", "dim.theta", "dim.h1",      "dim.p"};
    // One key for each grid row, numbered from 1: twelve keys before them, sixteen here and
    // forty-two after make seventy in all.
    for (int i = 1; i <= 16; ++i)
        esperadas.push_back("dim.grid.row" + std::to_string(i));
    for (const char* c : {"v0",
                          "v0.x",
                          "v0.y",
                          "s1.topo1.ck",
                          "s1.topo2.ck",
                          "s1.topo3.ck",
                          "s1.z",
                          "s1.d",
                          "s1.theta",
                          "s2.rug1.ck",
                          "s2.rug2.ck",
                          "s2.rug3.ck",
                          "s2.rug4.ck",
                          "s2.rug5.ck",
                          "s2.classe1.ck",
                          "s2.classe2.ck",
                          "s2.classe3.ck",
                          "s2.z",
                          "s3.grupo1.ck",
                          "s3.grupo2.ck",
                          "s3.grupo3.ck",
                          "s3.grupo4.ck",
                          "s3.grupo5.ck",
                          "cpi.op1.ck",
                          "cpi.op2.ck",
                          "cpi.op3.ck",
                          "cpi.op4.ck",
                          "cpi.op5.ck",
                          "cpi.op6.ck",
                          "cpi.op7.ck",
                          "cpi.op8.ck",
                          "cpi.op9.ck",
                          "cpi.usuario1",
                          "cpi.usuario2",
                          "ca.redad",
                          "cfg.trabalho",
                          "cfg.cliente",
                          "cfg.obra",
                          "cfg.responsavel",
                          "cfg.contratante",
                          "cfg.uf",
                          "cfg.uc"})
        esperadas.push_back(c);
    // The vectors are compared element by element, so a missing, extra, renamed or moved key
    // fails. A key added to the writer must be added here in the same place.
    EXPECT_EQ(chaves, esperadas);
    EXPECT_EQ(ini.LerTexto("Zefira", "edificacao.tipo"), "1AGUA");
    // A key's number counts from the start of its group: option 21 in the group from 17 is 21 - 17
    // + 1 = 5, so cpi.op5.ck is "1". Option 13, which is s3.grupo2, was not chosen and is written
    // as "0" instead of being left out.
    EXPECT_EQ(ini.LerTexto("Zefira", "cpi.op5.ck"), "1");
    EXPECT_EQ(ini.LerTexto("Zefira", "s3.grupo2.ck"), "0");

    // A second form does the reading, so that nothing checked below can be left over from the form
    // that was filled in.
    TFrm_PDin g;
    ASSERT_TRUE(g.LerObra(arquivo));
    EXPECT_EQ(g.TipoEdificacao(), 1);
    EXPECT_EQ(T(g.txtDimA), "31,5");
    EXPECT_EQ(T(g.txtDimB), "12");
    EXPECT_EQ(T(g.txtDimH), "6");
    EXPECT_TRUE(g.radDimH1->isChecked());
    EXPECT_EQ(T(g.txtDimH1), "1,25");
    EXPECT_EQ(T(g.txtDimP), "5");
    for (int linha = 1; linha <= 16; ++linha)
        EXPECT_EQ(g.TextoCelula(linha), std::to_string(linha) + ".5");
    EXPECT_EQ(T(g.txtV0), "38");
    EXPECT_EQ(g.MapaCliqueX, 311);
    // The file holds a single pair, v0.x and v0.y, and the reader fills both the click position
    // and MapaX and MapaY from it.
    EXPECT_EQ(g.MapaX, 311);
    EXPECT_EQ(g.MapaCliqueY, 207);
    EXPECT_EQ(g.MapaY, 207);
    // OpcaoSelecionada takes the first and last option of a group, both included, and returns the
    // number of the selected one, or 0 when none is.
    EXPECT_EQ(g.OpcaoSelecionada(1, 3), 2);
    EXPECT_EQ(T(g.txtS1Z), "7");
    EXPECT_EQ(T(g.txtS1D), "40");
    EXPECT_EQ(T(g.txtS1Theta), "12");
    EXPECT_EQ(g.OpcaoSelecionada(4, 8), 6);
    EXPECT_EQ(g.OpcaoSelecionada(9, 11), 11);
    EXPECT_EQ(T(g.txtS2Z), "9");
    EXPECT_EQ(g.OpcaoSelecionada(12, 16), 12);
    EXPECT_EQ(g.OpcaoSelecionada(17, 25), 21);
    EXPECT_EQ(T(g.txtCpi1), "0,15");
    EXPECT_EQ(T(g.txtCpi2), "-0,6");
    EXPECT_TRUE(g.radCaRedad[1]->isChecked());
    EXPECT_EQ(g.Trabalho, "Galpão de estocagem");
    EXPECT_EQ(g.Cliente, "Cliente Ç");
    EXPECT_EQ(g.Obra, "Obra 7");
    EXPECT_EQ(g.Responsavel, "Eng. Responsável");
    EXPECT_EQ(g.Contratante, "Contratante S.A.");
    EXPECT_EQ(g.UnidadeForca, "kN");
    EXPECT_EQ(g.UnidadeComprimento, "cm");
    // Reading a job leaves the form on the dimensions page.
    EXPECT_EQ(g.PaginaAtiva(), TFrm_PDin::pgDimensoes);
    EXPECT_EQ(g.ArquivoObra, arquivo);

    // Written again from what was read, the file is the same byte for byte.
    std::string antes, depois;
    ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, antes));
    const std::string copia = Caminho("copia.zfr");
    // The copy has another name and still must match, so the file's own path must not get into its
    // contents. The comparison also catches a value that is read correctly but written in another
    // form, such as a comma turned into a point.
    ASSERT_TRUE(g.GravarObra(copia));
    ASSERT_TRUE(plat::LerArquivoInteiro(copia, depois));
    EXPECT_EQ(antes, depois);
    EXPECT_TRUE(roteiro_.Mensagens().empty());
}

// Files written by hand, each with what the reader must make of it.
TEST_F(Obra, LeituraDeArquivosParciais) {
    // A job text and the check to run on the form once it has been read; nome only labels a
    // failure.
    struct Caso {
        const char* nome;
        const char* conteudo;
        std::function<void(TFrm_PDin&)> confere;
    };
    // Apart from the first, these texts have neither file.app nor file.versao and are still
    // accepted: a missing header is not refused. In the Cpi case op1 to op8 are off and op9 is
    // absent, so nothing in 17 to 25 is selected and the answer is 0, while a file with none of
    // those keys gives 17.
    const Caso casos[] = {
        {"so o cabecalho", "[Zefira]\r\nfile.app=Zefira\r\nfile.versao=1\r\n",
         [](TFrm_PDin& f) {
             // The defaults: a two-slope shed, V0 45, statistical group 2 (New leaves group 3).
             EXPECT_EQ(f.TipoEdificacao(), 0);
             EXPECT_EQ(T(f.txtV0), "45");
             // The statistical groups start at option 12, so group 2 is 13; the group 3 that New
             // leaves is 14.
             EXPECT_EQ(f.OpcaoSelecionada(12, 16), 13);
             EXPECT_EQ(f.OpcaoSelecionada(17, 25), 17);
             EXPECT_EQ(f.UnidadeForca, "kgf");
             EXPECT_EQ(f.UnidadeComprimento, "m");
         }},
        {"uma agua em minusculas", "[Zefira]\r\nedificacao.tipo=1agua\r\n",
         [](TFrm_PDin& f) { EXPECT_EQ(f.TipoEdificacao(), 1); }},
        {"tipo desconhecido", "[Zefira]\r\nedificacao.tipo=TORRE\r\n",
         [](TFrm_PDin& f) { EXPECT_EQ(f.TipoEdificacao(), 2); }},
        {"cpi do usuario",
         "[Zefira]\r\ncpi.op1.ck=0\r\ncpi.op2.ck=0\r\ncpi.op3.ck=0\r\ncpi.op4.ck=0\r\n"
         "cpi.op5.ck=0\r\ncpi.op6.ck=0\r\ncpi.op7.ck=0\r\ncpi.op8.ck=0\r\n",
         [](TFrm_PDin& f) { EXPECT_EQ(f.OpcaoSelecionada(17, 25), 0); }},
        // Saved by a text editor as UTF-8 with its mark: the section on the first line, and the
        // texts as they were typed.
        {"editor em UTF-8 com LF",
         "\xEF\xBB\xBF[Zefira]\nedificacao.tipo=1AGUA\ncfg.cliente=Jo\xC3\xA3o\ncfg.obra=Galp\xC3\xA3o "
         "n\xC2\xBA 2\n",
         [](TFrm_PDin& f) {
             EXPECT_EQ(f.TipoEdificacao(), 1);
             EXPECT_EQ(f.Cliente, "João");
             EXPECT_EQ(f.Obra, "Galpão nº 2");
         }},
        {"editor em UTF-8 com CR LF", "\xEF\xBB\xBF[Zefira]\r\nv0=40\r\n",
         [](TFrm_PDin& f) { EXPECT_EQ(T(f.txtV0), "40"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = Caminho("caso.zfr");
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, c.conteudo));
        TFrm_PDin f;
        // The form starts away from the defaults, on tab 2 and with unit N. In the header-only
        // case the reader must bring these back to 0 and kgf, which shows that absent keys reset a
        // field and do not keep what the form had.
        f.tabTipoEdificacao->setCurrentIndex(2);
        f.UnidadeForca = "N";
        ASSERT_TRUE(f.LerObra(arquivo));
        c.confere(f);
        EXPECT_EQ(f.ArquivoObra, arquivo);
        EXPECT_EQ(A(f.windowTitle()), "Zefira | " + arquivo);
    }
    EXPECT_TRUE(roteiro_.Mensagens().empty());
}

// The user's own Cpi pair is kept with its option, as typed, and comes back with it; the
// eight keys of the other options stay as they were.
TEST_F(Obra, ObraComCpiDoUsuarioGuardaAOpcaoESeusValores) {
    TFrm_PDin f;
    // Option 25 is the last of the Cpi group, 25 - 17 + 1 = 9, so its key is cpi.op9.ck.
    f.SelecionarOpcao(25);
    f.txtCpi1->setText(Q("0,35"));
    f.txtCpi2->setText(Q("-0,45"));
    const std::string arquivo = Caminho("usuario.zfr");
    ASSERT_TRUE(f.GravarObra(arquivo));
    plat::ArquivoIni ini(arquivo);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(ini.LerTexto("Zefira", "cpi.op" + std::to_string(i) + ".ck"), "0") << i;
    EXPECT_EQ(ini.LerTexto("Zefira", "cpi.op9.ck"), "1");
    EXPECT_EQ(ini.LerTexto("Zefira", "cpi.usuario1"), "0,35");
    EXPECT_EQ(ini.LerTexto("Zefira", "cpi.usuario2"), "-0,45");

    TFrm_PDin g;
    ASSERT_TRUE(g.LerObra(arquivo));
    EXPECT_EQ(g.OpcaoSelecionada(17, 25), 25);
    EXPECT_EQ(T(g.txtCpi1), "0,35");
    EXPECT_EQ(T(g.txtCpi2), "-0,45");
    // Reading also fills the numeric pair, with no further call: the text "0,35" with its decimal
    // comma becomes 0.35. Exact comparison works because both sides are the double nearest to the
    // same decimal.
    EXPECT_EQ(g.Cpi, (std::array<double, 2>{0.35, -0.45}));
}

TEST_F(Obra, FalhasDeLeituraEGravacao) {
    TFrm_PDin f;
    // A value that is not the default 45, so a failed read that reset the form would be noticed.
    f.txtV0->setText(Q("33"));
    // A folder is not a readable job file: the message, and the job stays as it was.
    EXPECT_FALSE(f.LerObra(pasta_.string()));
    EXPECT_EQ(T(f.txtV0), "33");
    EXPECT_TRUE(f.ArquivoObra.empty());
    EXPECT_EQ(A(f.windowTitle()), "Zefira");
    // Nor is a file an editor left holding only its UTF-8 mark.
    const std::string marca = Caminho("marca.zfr");
    ASSERT_TRUE(plat::GravarArquivoInteiro(marca, "\xEF\xBB\xBF"));
    EXPECT_FALSE(f.LerObra(marca));
    EXPECT_EQ(T(f.txtV0), "33");
    EXPECT_TRUE(f.ArquivoObra.empty());
    // Removed because the folder listing at the end of the test allows only two names.
    ASSERT_TRUE(plat::ApagarArquivo(marca));

    // A name that cannot be written binds nothing.
    std::filesystem::create_directory(pasta_ / "bloqueio.zfr");
    // A folder already has this name, so no file can take its place. In the next call the parent
    // folder does not exist, and the save must fail without creating it.
    EXPECT_FALSE(f.GravarObra(Caminho("bloqueio.zfr")));
    EXPECT_FALSE(f.GravarObra(Caminho("nao-existe/obra.zfr")));
    EXPECT_TRUE(f.ArquivoObra.empty());
    const auto m = roteiro_.Mensagens();
    // One message for each of the four failures, in order: two reads, then two writes. The size is
    // asserted first because the lines below index the vector.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], "Falha na abertura do arquivo");
    EXPECT_EQ(m[1], "Falha na abertura do arquivo");
    EXPECT_EQ(m[2], "Falha na gravação do arquivo");
    EXPECT_EQ(m[3], "Falha na gravação do arquivo");

    // The disk fills up while the job is saved over an older one: a file-size limit in a
    // child process. The old file stays whole, nothing is left beside it, nothing is bound.
    const std::string arquivo = Caminho("antigo.zfr");
    ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, "[Zefira]\r\nv0=30\r\n"));
    // The lambda runs in the child process, where gtest checks would not reach this test's result,
    // so it reports through a code whose bits add up: 1 if the save succeeded, 2 if a file was
    // bound, 4 if the message was not the single expected one. A result of 6, for example, means
    // that the save failed but bound the file and showed the wrong message.
    EXPECT_EQ(ExecutarComDiscoCheio(512,
                                    [&](plat::UiRoteiro& ui) {
                                        TFrm_PDin g;
                                        int codigo = 0;
                                        if (g.GravarObra(arquivo)) codigo |= 1;
                                        if (!g.ArquivoObra.empty()) codigo |= 2;
                                        // The size is tested first, so that the first message is
                                        // not touched when none was shown.
                                        if (ui.Mostrados().size() != 1 ||
                                            ui.Mostrados()[0].texto != "Falha na gravação do arquivo")
                                            codigo |= 4;
                                        return codigo;
                                    }),
              0);
    std::string conteudo;
    ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, conteudo));
    EXPECT_EQ(conteudo, "[Zefira]\r\nv0=30\r\n");
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta_))
        nomes.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted before comparing.
    std::sort(nomes.begin(), nomes.end());
    // A temporary file left by the failed save would appear here, as would the folder that the
    // save into nao-existe must not create.
    EXPECT_EQ(nomes, (std::vector<std::string>{"antigo.zfr", "bloqueio.zfr"}));
}

TEST_F(Obra, SalvarPerguntaUmaVezESalvarComoSempre) {
    TFrm_PDin f;
    // Counts the save dialogs among everything shown so far. The number is a running total, so
    // each check below includes the earlier dialogs.
    const auto dialogos = [&] {
        int n = 0;
        for (const auto& t : roteiro_.ui.Mostrados())
            n += t.tipo == plat::TipoTexto::SalvarArquivo;
        return n;
    };
    const std::string primeiro = Caminho("um.zfr"), segundo = Caminho("dois.zfr");
    roteiro_.ui.ResponderConfirmacao(false); // the first dialog is cancelled: nothing is written
    f.GravaArquivoObra(false);
    EXPECT_FALSE(plat::ArquivoExiste(primeiro));
    EXPECT_TRUE(f.ArquivoObra.empty());
    // The answer is queued before the command because the dialog opens and closes inside the call.
    roteiro_.ui.ResponderArquivo(primeiro);
    f.GravaArquivoObra(false);
    EXPECT_EQ(f.ArquivoObra, primeiro);
    f.txtV0->setText(Q("41"));
    // The form is bound by now, so this save asks nothing and the total stays at 2: the cancelled
    // dialog and the answered one. V0 was changed just before, so finding 41 in the file proves
    // that it was written again.
    f.GravaArquivoObra(false);
    EXPECT_EQ(dialogos(), 2);
    EXPECT_EQ(plat::ArquivoIni(primeiro).LerTexto("Zefira", "v0"), "41");
    roteiro_.ui.ResponderArquivo(segundo);
    // With true the dialog is shown even though a file is bound, and the form is then bound to the
    // new name.
    f.GravaArquivoObra(true);
    EXPECT_EQ(dialogos(), 3);
    EXPECT_EQ(f.ArquivoObra, segundo);

    // Opening through the dialog, then New unbinds the file but keeps the caption.
    roteiro_.ui.ResponderArquivo(primeiro);
    TFrm_PDin g;
    g.LeArquivoObra();
    EXPECT_EQ(T(g.txtV0), "41");
    g.mnuFileNewClick();
    EXPECT_TRUE(g.ArquivoObra.empty());
    EXPECT_EQ(A(g.windowTitle()), "Zefira | " + primeiro);
    // New selects statistical group 3, option 14, unlike the reader's default of 13.
    EXPECT_EQ(g.OpcaoSelecionada(12, 16), 14);
}

TEST_F(Obra, ConfiguracoesEscolhemAUnidade) {
    // The unit the form holds, the list entry the dialog must open on, and the unit the form must
    // hold after OK.
    struct Caso {
        const char* unidade;
        int selecionado;
        const char* depoisDoOk;
    };
    // The unit is matched without regard to case: "KN" opens on entry 2 and comes back as "kN". A
    // unit not in the list, "lbf", opens with nothing selected, index -1, and OK then stores kgf.
    for (const Caso& c : {Caso{"N", 3, "N"}, Caso{"KN", 2, "kN"}, Caso{"lbf", -1, "kgf"}}) {
        TFrm_PDin f;
        f.UnidadeForca = c.unidade;
        f.Trabalho = "T";
        // currentIndex never returns less than -1, so -2 cannot match any expected value if the
        // dialog script does not run.
        int visto = -2;
        // The step is queued first and runs while the dialog is open inside mnuEditConfigClick. It
        // reads the entry shown at opening, before anything is changed.
        roteiro_.ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
            visto = Filho<QComboBox>(d, "cmbUniForca")->currentIndex();
            Digitar(d, "txtObra", "Nova obra");
            return int(plat::IDOK);
        }));
        f.mnuEditConfigClick();
        EXPECT_EQ(visto, c.selecionado) << c.unidade;
        EXPECT_EQ(f.UnidadeForca, c.depoisDoOk) << c.unidade;
        EXPECT_EQ(f.Obra, "Nova obra");
        // Only the Obra field was typed in, so Trabalho must come back from the dialog as it went
        // in.
        EXPECT_EQ(f.Trabalho, "T");
    }
    // Cancelling must drop what was typed, so the new form's Obra stays empty.
    TFrm_PDin f;
    roteiro_.ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
        Digitar(d, "txtObra", "Descartada");
        return int(plat::IDCANCEL);
    }));
    f.mnuEditConfigClick();
    EXPECT_EQ(f.Obra, "");
}

TEST_F(Obra, SobreMostraVersaoEFechaComEsc) {
    const auto modulo = pasta_ / "modulo";
    std::filesystem::create_directories(modulo);
    zefira::DefinirPastaDoModulo(modulo.string());
    {
        // Without the module's file the labels keep their design texts.
        zefira::TdlgAbout sobre;
        // The labels are filled by FormActivate, called by hand because the dialog is not shown at
        // this point.
        sobre.FormActivate();
        EXPECT_EQ(A(sobre.labVer->text()), "Versão 0.0.0.0");
        EXPECT_EQ(A(sobre.labBuild->text()), "Build: 30 Mar 1983");
    }
    // The contents of the module file do not matter, as "x" is enough; the version comes from the
    // text file beside it, and its line end must not reach the label.
    ASSERT_TRUE(plat::GravarArquivoInteiro((modulo / "zefira.so").string(), "x"));
    ASSERT_TRUE(plat::GravarArquivoInteiro((modulo / "zefira.so.versao").string(), "2.7.1.30\n"));
    zefira::TdlgAbout sobre;
    sobre.FormActivate();
    EXPECT_EQ(A(sobre.labVer->text()), "Versão 2.7.1.30");
    EXPECT_EQ(A(sobre.labBuild->text()), "Build: " + zefira::TdlgAbout::DataCompilacao());

    std::vector<std::string> abertos;
    // The opener is replaced by one that only records the address, so no browser starts during the
    // test. Returning true reports the document as opened.
    plat::DefinirAbridorDocumentos([&](const std::string& c) {
        abertos.push_back(c);
        return true;
    });
    // Sends a left button release to the widget under the point, as the window system would: to
    // the child there or, when there is none, to the dialog itself. The point is given in dialog
    // coordinates and converted to the target's own.
    const auto soltar = [&](QPoint p) {
        QWidget* alvo = sobre.childAt(p);
        if (!alvo) alvo = &sobre;
        const QPointF local = alvo->mapFrom(&sobre, QPointF(p));
        QMouseEvent e(QEvent::MouseButtonRelease, local, alvo->mapToGlobal(local), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(alvo, &e);
    };
    soltar(QPoint(100, 100)); // the picture outside the area
    EXPECT_TRUE(abertos.empty());
    soltar(QPoint(20, 230));
    // The recorder holds a reference to the local vector, so it is taken out before the test can
    // end, and before the next assertion, which returns early on failure.
    plat::DefinirAbridorDocumentos({});
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0], zefira::kEnderecoSite);

    // The dialog has to be visible first, or the checks that it stays open and then closes would
    // mean nothing.
    sobre.show();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&sobre, &a);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&sobre, &enter);
    // Neither a letter nor Return closes the box; only the Esc sent next does, with the rejected
    // result.
    EXPECT_TRUE(sobre.isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&sobre, &esc);
    EXPECT_FALSE(sobre.isVisible());
    EXPECT_EQ(sobre.result(), int(QDialog::Rejected));
}

// What is not a job, or is a job of a later version, is refused with its message: the job
// shown, the file the next Save writes and the caption stay. A job read with a V0 the map never
// gives (a cut "35") is read, with a warning.
TEST_F(Obra, ArquivoQueNaoEObraOuDeVersaoPosteriorNaoSubstituiAObraAberta) {
    const std::string anterior = Caminho("anterior.zfr");
    TFrm_PDin f;
    // 38 and 25 differ from the values in the files below, whose V0 is 30, so any part of a
    // refused file that reached the form would show.
    f.txtV0->setText(Q("38"));
    f.txtDimA->setText(Q("25"));
    ASSERT_TRUE(f.GravarObra(anterior));
    const std::string falha = "Falha na abertura do arquivo";
    const std::string versao =
        "Este arquivo foi gravado por uma versão mais nova do Zefira e não pode ser lido por esta versão.";
    // A job another editor damaged: its first line the reader cannot take is named.
    const std::string job = "[Zefira]\r\nfile.app=Zefira\r\nfile.versao=1\r\nv0=30\r\n";
    // A zero byte after each character is UTF-16 with the low byte first. This holds because the
    // job text is plain ASCII.
    std::string utf16;
    for (const char c : job)
        utf16 += std::string{c, '\0'};
    std::string nul = job;
    // The zero byte goes in the middle of file.versao, on the third line, which is the line number
    // its case expects.
    nul.insert(nul.find("versao"), 1, '\0');
    const struct {
        const char* nome;
        // A std::string, because some contents hold zero bytes that would end a C string; the
        // binary case gives its length, 5, for the same reason.
        std::string conteudo;
        std::string mensagem; // "": the file is damaged at `linha`
        // 0 marks a file that is readable but refused, which has its message in the field above.
        // Another number is the line, counted from 1, that the damage message must name. A version
        // of 0 is refused, although a file with no version key at all is read.
        int linha;
    } casos[] = {
        {"outro INI", "[Outra]\r\nx=1\r\n", falha, 0},
        {"projeto", "TEXT\r\nQuelmar3D\r\nDados\r\n", falha, 0},
        {"binario", std::string("\0\x01\x02\xff\xfe", 5), "", 1},
        {"vazio", "", falha, 0},
        {"outro programa", "[Zefira]\r\nfile.app=Outro\r\nfile.versao=1\r\nv0=30\r\n", falha, 0},
        {"versao zero", "[Zefira]\r\nfile.app=Zefira\r\nfile.versao=0\r\nv0=30\r\n", falha, 0},
        {"versao posterior", "[Zefira]\r\nfile.app=Zefira\r\nfile.versao=2\r\nv0=30\r\n", versao, 0},
        {"UTF-16 sem marca", utf16, "", 1},
        {"NUL numa chave", nul, "", 3},
        {"marca antes de uma chave", "[Zefira]\r\nfile.app=Zefira\r\n\xEF\xBB\xBF" "file.versao=1\r\nv0=30\r\n", "", 3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = Caminho("caso.zfr");
        ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, c.conteudo));
        // Clears the messages of the previous case, so that exactly one is expected here.
        roteiro_.ui.LimparMostrados();
        EXPECT_FALSE(f.LerObra(arquivo));
        const std::string mensagem = !c.mensagem.empty() ? c.mensagem
                                                         : falha + ": " + arquivo + " está danificado (linha " +
                                                               std::to_string(c.linha) + ").";
        EXPECT_EQ(roteiro_.Mensagens(), std::vector<std::string>{mensagem});
        EXPECT_EQ(T(f.txtV0), "38");
        EXPECT_EQ(T(f.txtDimA), "25");
        EXPECT_EQ(f.ArquivoObra, anterior);
        EXPECT_EQ(A(f.windowTitle()), "Zefira | " + anterior);
        // The next Save still writes the job that was open, where it was.
        f.GravaArquivoObra(false);
        plat::ArquivoIni ini(anterior);
        EXPECT_EQ(ini.LerTexto("Zefira", "dim.a"), "25");
        std::string bruto;
        ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, bruto));
        // The refused file must also be unchanged, byte for byte, after the attempt to read it and
        // the save.
        EXPECT_EQ(bruto, c.conteudo);
        // Only the cases with a damaged line go on to the attempt to write over the file.
        if (c.linha == 0) continue;
        // Saved as over it, the damaged file is left as it is, and the job open stays bound.
        roteiro_.ui.LimparMostrados();
        EXPECT_FALSE(f.GravarObra(arquivo));
        EXPECT_EQ(roteiro_.Mensagens(), std::vector<std::string>{"Falha na gravação do arquivo: " + arquivo +
                                                                 " está danificado (linha " +
                                                                 std::to_string(c.linha) + ")."});
        ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, bruto));
        EXPECT_EQ(bruto, c.conteudo);
        EXPECT_EQ(f.ArquivoObra, anterior);
    }

    // The same job saved by an editor as UTF-16 with its mark is read.
    const std::string marcado = Caminho("marcado.zfr");
    ASSERT_TRUE(plat::GravarArquivoInteiro(marcado, "\xFF\xFE" + utf16));
    roteiro_.ui.LimparMostrados();
    EXPECT_TRUE(f.LerObra(marcado));
    EXPECT_EQ(T(f.txtV0), "30");

    // A job cut short after "v0=3": read, and the speed outside the map is pointed out.
    const std::string cortado = Caminho("cortado.zfr");
    ASSERT_TRUE(plat::GravarArquivoInteiro(cortado, "[Zefira]\r\nfile.app=Zefira\r\nfile.versao=1\r\n"
                                                    "edificacao.tipo=GALPAO\r\ndim.a=30\r\nv0=3"));
    roteiro_.ui.LimparMostrados();
    // The last line has no line end and is still taken, so V0 becomes 3. Being below 30 it brings
    // a warning and not a refusal: the call returns true and the form is bound to this file.
    EXPECT_TRUE(f.LerObra(cortado));
    EXPECT_EQ(T(f.txtV0), "3");
    EXPECT_EQ(
        roteiro_.Mensagens(),
        std::vector<std::string>{
            "A velocidade básica V0 = 3 m/s está fora da faixa das isopletas da NBR 6123 (30 a 50 m/s). "
            "Confira o valor."});
    EXPECT_EQ(f.ArquivoObra, cortado);
}

// The about box shows its texts whole: the caption under the name decoded from Windows-1252,
// and version and build labels of any length inside the box.
TEST_F(Obra, SobreMostraOsTextosInteirosDentroDaCaixa) {
    // The cast lets the UTF-8 literal reach fromUtf8 also where the language gives such literals
    // their own character type.
    EXPECT_EQ(zefira::LegendaSplash(),
              QString::fromUtf8(reinterpret_cast<const char*>(u8"Ações do vento em edificações")));
    const auto modulo = pasta_ / "modulo";
    std::filesystem::create_directories(modulo);
    zefira::DefinirPastaDoModulo(modulo.string());
    ASSERT_TRUE(plat::GravarArquivoInteiro((modulo / "zefira.so").string(), "x"));
    // A version longer than the one in the other about box test, to make the label need more room.
    ASSERT_TRUE(plat::GravarArquivoInteiro((modulo / "zefira.so.versao").string(), "4.0.1234.56789\n"));
    zefira::TdlgAbout sobre;
    sobre.FormActivate();
    // Each label must start inside the box, end inside it and be at least as wide as its text.
    // right() is the last column covered, so in a box 300 wide it may be at most 299.
    for (QLabel* l : {sobre.labVer, sobre.labBuild}) {
        SCOPED_TRACE(A(l->text()));
        EXPECT_GE(l->x(), 0);
        EXPECT_LE(l->geometry().right(), sobre.width() - 1);
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
    }
    EXPECT_EQ(A(sobre.labVer->text()), "Versão 4.0.1234.56789");
    // When the variable names a folder, a picture of the box is also saved there for viewing. Its
    // result is not checked, so it cannot fail the test.
    if (const char* d = std::getenv("ZEFIRA_FIGURAS"))
        sobre.grab().save(QString::fromStdString((std::filesystem::path(d) / "sobre.png").string()), "PNG");
}

} // namespace
