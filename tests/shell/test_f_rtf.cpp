// The report viewer: the names a save takes, a failed save, printing, and the preview's zoom
// list and paging.
#include "f_rtf.h"

#include "../platform/AplicacaoTeste.h"
#include "DiscoCheio.h"
#include "PastaTemporaria.h"
#include "UiRoteiro.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so the bytes compared are those on disk without line-end translation. A
// file that cannot be opened gives an empty string.
std::string Ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Builds a heading and linhas numbered paragraphs on top of the viewer's own starting document.
// The "ç" takes a non-ASCII letter through saving and loading, and the tests choose linhas to
// control the size.
plat::DocumentoRico Relatorio(int linhas) {
    auto d = DocumentoRelatorioVisualizador();
    d.AdicionarParagrafo("LISTA DE MATERIAL", 2, 1);
    for (int i = 0; i < linhas; ++i)
        d.AdicionarParagrafo("Perfil W150x13 ç " + std::to_string(i), 0, 0);
    return d;
}

// Gives each test a temporary folder and a scripted UI service that records the messages shown, so
// a test can check both the files left behind and what the user was told.
class ViewerTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoDeTeste();
        pasta = CriarPastaTemporaria("frtf");
        plat::DefinirUi(&ui);
    }
    void TearDown() override {
        // The service points at the member ui, so it is detached before the fixture is destroyed.
        plat::DefinirUi(nullptr);
        std::error_code ec;
        // With the error_code overload, a folder that cannot be removed does not throw out of the
        // teardown.
        fs::remove_all(pasta, ec);
    }
    std::string Caminho(const char* nome) const { return (pasta / nome).string(); }
    plat::UiRoteiro ui;
    fs::path pasta;
};

} // namespace

// Each row: names already present as folders (they cannot be replaced by a file), the name
// asked for and the name the report must land under.
TEST_F(ViewerTeste, SalvarTomaONomeLivre) {
    struct Caso {
        std::vector<const char*> pastas;
        const char* pedido;
        const char* tomado;
    };
    // Another extension gives way to .rtf, and a missing one is added. For a taken name the
    // counter is appended to the last name tried, not to the original: dupla, then dupla1, then
    // dupla12 rather than dupla2. The rows share one folder, so each uses a base name of its own.
    const Caso casos[] = {
        {{}, "rel.txt", "rel.rtf"},
        {{}, "sem_extensao", "sem_extensao.rtf"},
        {{"trava.rtf"}, "trava.rtf", "trava1.rtf"},
        {{"dupla.rtf", "dupla1.rtf"}, "dupla.doc", "dupla12.rtf"},
    };
    const auto doc = Relatorio(3);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        for (const char* p : c.pastas)
            fs::create_directories(pasta / p);
        std::string tomado;
        ASSERT_TRUE(SalvarRelatorioRtf(doc, Caminho(c.pedido), &tomado));
        EXPECT_EQ(tomado, Caminho(c.tomado));
        // Reads back the file under the reported name, which shows that tomado names what was
        // really written. Only the plain text is compared, not the formatting.
        const auto lido = plat::CarregarDocumento(tomado);
        ASSERT_TRUE(lido);
        EXPECT_EQ(lido->TextoPlano(), doc.TextoPlano());
    }
    // A writable file of that name is replaced.
    { std::ofstream(pasta / "velho.rtf") << "antigo"; }
    ASSERT_TRUE(SalvarRelatorioRtf(doc, Caminho("velho.rtf")));
    // rfind with position 0 is a starts-with test: the file must begin with the RTF header, so
    // "antigo" is no longer at its start.
    EXPECT_EQ(Ler(pasta / "velho.rtf").rfind("{\\rtf1", 0), 0u);
    EXPECT_TRUE(ui.Mostrados().empty());
}

// Blocks x.rtf and the 100 names after it with folders, so that the search for a free name has to
// give up.
TEST_F(ViewerTeste, SemNomeLivreNadaEGravado) {
    fs::create_directories(pasta / "x.rtf");
    std::string nome = "x";
    for (int n = 1; n <= 100; ++n) {
        // The digits pile up as in the search itself: x1, x12, x123 and so on. The last name has
        // 192 digits, 197 characters with "x" and ".rtf", which still fits the usual limit of 255
        // for a file name.
        nome += std::to_string(n);
        fs::create_directories(pasta / (nome + ".rtf"));
    }
    const auto antes = std::distance(fs::directory_iterator(pasta), fs::directory_iterator());
    EXPECT_FALSE(SalvarRelatorioRtf(Relatorio(1), Caminho("x.rtf")));
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "Não foi possível exibir retatório utilizando o editor padrão do sistema!");
    // The same number of entries as before shows that no report was left under yet another name.
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), antes);
}

// The disk fills up during the save (a file-size limit in a child process): the answer is
// false, the failure is shown and the old report stays whole.
TEST_F(ViewerTeste, SalvarQueFalhaGuardaOArquivoAntigo) {
    const auto arquivo = pasta / "cheio.rtf";
    { std::ofstream(arquivo) << "relatório anterior"; }
    // Each of the 2000 paragraphs has at least 18 characters, over 36000 in all, so the report
    // cannot fit within the limit of 4096.
    const auto doc = Relatorio(2000);
    EXPECT_EQ(ExecutarComDiscoCheio(4096,
                                    [&](plat::UiRoteiro& uiFilho) {
                                        // The child's findings come back as bits in one number: 1
                                        // if the save claimed success, 2 if the message was
                                        // missing, repeated or different. Thus 3 means both and 0
                                        // means that the save failed as expected.
                                        int codigo = 0;
                                        if (SalvarRelatorioRtf(doc, arquivo.string())) codigo |= 1;
                                        const auto m = uiFilho.Mostrados();
                                        if (m.size() != 1 ||
                                            m[0].texto.find("Não foi possível salvar o relatório") == std::string::npos)
                                            codigo |= 2;
                                        return codigo;
                                    }),
              0);
    EXPECT_EQ(Ler(arquivo), "relatório anterior");
    // The old report is the folder's only entry, so the failed save left no partial or temporary
    // file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);

    // A folder that does not exist: the same answer.
    EXPECT_FALSE(SalvarRelatorioRtf(doc, Caminho("falta/r.rtf")));
    // One message, from the missing folder alone: the child's message went to uiFilho and not to
    // this fixture's ui.
    EXPECT_EQ(ui.Mostrados().size(), 1u);
}

TEST_F(ViewerTeste, RelatorioVazioNaoSalvaNemImprime) {
    Tfrtf v(nullptr);
    // FormShow sets the buttons from the document's state, which is why it is called again further
    // down once the report has content.
    v.FormShow();
    EXPECT_FALSE(v.SpeedButton1->isEnabled());
    EXPECT_FALSE(v.SpeedButton2->isEnabled());
    EXPECT_FALSE(v.SpeedButton3->isEnabled());
    QPrinter impressora;
    // Printing to a PDF file needs no real printer, and whether the file exists shows if anything
    // was printed.
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString::fromStdString(Caminho("vazio.pdf")));
    EXPECT_FALSE(v.Imprimir(impressora));
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "Não há dados para imprimir!");
    EXPECT_FALSE(fs::exists(pasta / "vazio.pdf"));

    // Blank lines and rules alone: paper leaves them out, and a blank sheet is not printed.
    v.Documento().AdicionarParagrafo("");
    v.Documento().AdicionarRegua();
    v.Documento().AdicionarParagrafo("   ");
    // The lines were added straight to the document, so the viewer has to be told to take them up.
    v.AtualizarRelatorio();
    // Drops the message of the first attempt, so that the count of one below belongs to the
    // second.
    ui.LimparMostrados();
    EXPECT_FALSE(v.Imprimir(impressora));
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "Não há dados para imprimir!");
    EXPECT_FALSE(fs::exists(pasta / "vazio.pdf"));

    v.Documento() = Relatorio(5);
    v.AtualizarRelatorio();
    v.FormShow();
    EXPECT_TRUE(v.SpeedButton1->isEnabled());
    // A fresh file name ties the size check below to this print run.
    impressora.setOutputFileName(QString::fromStdString(Caminho("cheio.pdf")));
    EXPECT_TRUE(v.Imprimir(impressora));
    EXPECT_GT(fs::file_size(pasta / "cheio.pdf"), 0u);
}

TEST_F(ViewerTeste, PreviewZoomEPaginas) {
    Tfrtf v(nullptr);
    // The heading and 150 paragraphs fill three pages, which the labels below rely on; a change of
    // font, margins or paper can alter that count.
    v.Documento() = Relatorio(150);
    v.AtualizarRelatorio();
    v.show();
    v.SpeedButton3Click();
    ASSERT_TRUE(v.EmPreview());
    EXPECT_TRUE(v.rv->isHidden());
    ASSERT_EQ(v.rvpv->pageCount(), 3);
    EXPECT_EQ(v.lbl_np->text(), QStringLiteral("P\u00e1gina 1 de 3"));
    // The argument is a command, not a page number: 1 leads from page 1 to page 2, while 2 leads
    // back and, repeated, stays on page 1.
    v.MudarPagina(1);
    EXPECT_EQ(v.lbl_np->text(), QStringLiteral("P\u00e1gina 2 de 3"));
    v.MudarPagina(2);
    v.MudarPagina(2);
    EXPECT_EQ(v.rvpv->currentPage(), 1);

    // The ends of the list stay put; a zoom the list lacks is appended and chosen.
    v.cb_z->setCurrentIndex(13);
    v.cb_zChange();
    v.BitBtn3Click();
    EXPECT_EQ(v.cb_z->currentText(), QStringLiteral("200"));
    EXPECT_NEAR(v.rvpv->zoomFactor(), 2.0, 1e-9);
    v.cb_z->setCurrentIndex(0);
    v.bit_menoszClick();
    EXPECT_EQ(v.cb_z->currentText(), QStringLiteral("10"));
    EXPECT_NEAR(v.rvpv->zoomFactor(), 0.1, 1e-9);
    // The zoom is changed on the preview itself, not through the list. The list must follow: 0.6
    // becomes "60", which it lacks, so it grows from 14 entries to 15.
    v.rvpv->setZoomFactor(0.6);
    EXPECT_EQ(v.cb_z->currentText(), QStringLiteral("60"));
    EXPECT_EQ(v.cb_z->count(), 15);

    v.SpeedButton5Click();
    EXPECT_FALSE(v.EmPreview());
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_FALSE(v.rv->isHidden());
    EXPECT_FALSE(v.Panel3->isHidden());
}
