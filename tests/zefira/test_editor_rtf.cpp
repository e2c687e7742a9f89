// The report editor frame: styles applied to the selection through its toolbars, the toolbar
// following the caret, the background questions, the indent limits, undo, and edits that
// reach the saved file; the wizard's read-only frame.
#include "../ConversorSoffice.h"
#include "FRA_EditorRTF.h"
#include "F_PressaoDin.h"
#include "PastaTemporaria.h"
#include "U_RichView.h"
#include "ZefiraTeste.h"
#include "TextoQt.h"
#include "TextoRicoQt.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace zefira_teste;

namespace {

namespace fs = std::filesystem;

class EditorRtf : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(AplicacaoDeTeste(), nullptr);
        ed.Documento = plat::DocumentoRelatorio(10);
        ed.Documento.AdicionarParagrafo("abc def", 0, 0);
        ed.Documento.AdicionarParagrafo("segunda", 2, 1);
        ed.Atualizar();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(pasta_, ec);
    }
    // Selects [de, ate) of the editor's text.
    void Selecionar(int de, int ate) {
        QTextCursor c = ed.rve->textCursor();
        c.setPosition(de);
        c.setPosition(ate, QTextCursor::KeepAnchor);
        ed.rve->setTextCursor(c);
    }
    const plat::EstiloTexto& EstiloEm(int posicao) {
        QTextCursor c(ed.rve->document());
        c.setPosition(posicao);
        return ed.Documento.EstilosTexto[std::size_t(plat::EstiloTextoDoFormato(c.charFormat()))];
    }
    const plat::EstiloParagrafo& EstiloParagrafoEm(int posicao) {
        const QTextBlock b = ed.rve->document()->findBlock(posicao);
        return ed.Documento.EstilosParagrafo[std::size_t(plat::EstiloParagrafoDoFormato(b.blockFormat()))];
    }
    // The document as saved in RTF and read back.
    plat::DocumentoRico SalvoELido() {
        ed.NomeArquivo = (pasta_ / "editado.rtf").string();
        EXPECT_TRUE(ed.Save());
        auto lido = plat::CarregarDocumento(ed.NomeArquivo);
        EXPECT_TRUE(lido);
        return lido ? *lido : plat::DocumentoRico{};
    }

    bool aplicacao_ = AplicacaoDeTeste() != nullptr; // before any widget
    fs::path pasta_ = CriarPastaTemporaria("editor-rtf");
    RoteiroUi roteiro_;
    zefira::TfraEditorRTF ed;
};

TEST_F(EditorRtf, NegritoNaSelecaoChegaAoArquivo) {
    EXPECT_FALSE(ed.Modificado);
    Selecionar(4, 7); // "def"
    ed.btnBold->setChecked(true);
    ed.btnTextoClick(ed.btnBold);
    EXPECT_TRUE(ed.Modificado);
    EXPECT_EQ(plat::QStringParaAnsi(ed.StatusBar1->text()), "Modificado");
    EXPECT_FALSE(EstiloEm(3).Negrito);
    EXPECT_TRUE(EstiloEm(5).Negrito);

    const plat::DocumentoRico lido = SalvoELido();
    EXPECT_FALSE(ed.Modificado);
    EXPECT_TRUE(ed.StatusBar1->text().isEmpty());
    const auto& p = std::get<plat::Paragrafo>(lido.Itens.at(0));
    ASSERT_EQ(p.Trechos.size(), 2u);
    EXPECT_EQ(p.Trechos[0].Texto, "abc ");
    EXPECT_FALSE(lido.EstilosTexto[std::size_t(p.Trechos[0].Estilo)].Negrito);
    EXPECT_EQ(p.Trechos[1].Texto, "def");
    EXPECT_TRUE(lido.EstilosTexto[std::size_t(p.Trechos[1].Estilo)].Negrito);
    // Bold Normal is the sheet's "Negrito": no style was added for it.
    EXPECT_EQ(ed.Documento.EstilosTexto.size(), plat::DocumentoRelatorio(10).EstilosTexto.size());

    // Undo takes the edit back, but never the text the code put in.
    ed.rve->undo();
    EXPECT_FALSE(EstiloEm(5).Negrito);
    ed.rve->undo();
    EXPECT_EQ(plat::QStringParaAnsi(ed.rve->toPlainText()), "abc def\nsegunda");
}

TEST_F(EditorRtf, FonteTamanhoECorDaBarraEDosDialogos) {
    Selecionar(0, 3);
    ed.cmbFontSize->setEditText(QStringLiteral("14"));
    ed.cmbFontSizeClick();
    EXPECT_EQ(EstiloEm(1).Tamanho, 14);
    // A size that is no whole number of points, or none a font takes: said naming the box, the
    // text keeps its size and the box shows it again.
    const std::pair<const char*, const char*> recusados[] = {
        {"grande", "não é um número inteiro."},      {"12,5", "não é um número inteiro."},
        {"12.5", "não é um número inteiro."},        {"1e1", "não é um número inteiro."},
        {"14pt", "não é um número inteiro."},        {" ", "não é um número inteiro."},
        {"nan", "não é um número inteiro."},         {"0", "está fora dos limites (1 a 1638)."},
        {"-3", "está fora dos limites (1 a 1638)."}, {"99999", "está fora dos limites (1 a 1638)."},
    };
    for (const auto& [texto, porque] : recusados) {
        SCOPED_TRACE(texto);
        roteiro_.ui.LimparMostrados();
        ed.cmbFontSize->setEditText(QString::fromUtf8(texto));
        ed.cmbFontSizeClick();
        EXPECT_EQ(EstiloEm(1).Tamanho, 14);
        EXPECT_EQ(ed.cmbFontSize->currentText(), QStringLiteral("14"));
        ASSERT_EQ(roteiro_.ui.Mostrados().size(), 1u);
        EXPECT_EQ(roteiro_.ui.Mostrados()[0].texto,
                  std::string("No item 'Tamanho da fonte' o valor \"") + texto + "\" " + porque);
    }
    const std::size_t estilos = ed.Documento.EstilosTexto.size();
    ed.cmbFontSize->setEditText(QStringLiteral("14"));
    ed.cmbFontSizeClick();
    EXPECT_EQ(ed.Documento.EstilosTexto.size(), estilos); // the 14-point style is reused

    // The font dialog starts from the caret's style and gives every attribute.
    plat::DadosFonte f;
    f.Nome = "Courier New";
    f.Tamanho = 12;
    f.Italico = true;
    f.Cor = 0x0000FF; // red as the dialog gives it
    roteiro_.ui.ResponderFonte(f);
    ed.ToolButton26Click();
    EXPECT_EQ(EstiloEm(1).Fonte, "Courier New");
    EXPECT_EQ(EstiloEm(1).Tamanho, 12);
    EXPECT_TRUE(EstiloEm(1).Italico);
    EXPECT_EQ(EstiloEm(1).Cor, 0xFF0000u);
    roteiro_.ui.ResponderCor(0xFF0000); // blue as the dialog gives it
    ed.ToolButton27Click();
    EXPECT_EQ(EstiloEm(1).Cor, 0x0000FFu);

    // The toolbar follows the caret, without applying anything.
    ed.rve->moveCursor(QTextCursor::Start);
    ed.rve->moveCursor(QTextCursor::Right);
    EXPECT_EQ(ed.cmbFontSize->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(ed.btnItalic->isChecked());
    ed.rve->moveCursor(QTextCursor::End);
    EXPECT_EQ(ed.cmbFontSize->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(ed.btnBold->isChecked());
    EXPECT_FALSE(ed.btnItalic->isChecked());
    EXPECT_TRUE(ed.btnCenter->isChecked()); // "segunda" is centred
}

TEST_F(EditorRtf, PerguntasDeFundo) {
    struct Caso {
        const char* nome;
        plat::Botao resposta;
        std::optional<std::uint32_t> cor; // colour dialog answer (0x00BBGGRR); none = cancelled
        std::optional<std::uint32_t> fundo; // expected background (0xRRGGBB)
        bool muda;
    };
    const std::vector<Caso> casos = {
        {"cancel", plat::IDCANCEL, {}, {}, false},
        {"colour", plat::IDNO, 0x00FFFF, 0xFFFF00, true},
        {"colour dialog cancelled", plat::IDNO, {}, 0xFFFF00, false},
        {"transparent", plat::IDYES, {}, {}, true},
    };
    Selecionar(0, 3);
    for (const Caso& c : casos) {
        roteiro_.ui.LimparMostrados();
        roteiro_.ui.Responder(c.resposta);
        if (c.resposta == plat::IDNO) {
            if (c.cor) roteiro_.ui.ResponderCor(*c.cor);
            else roteiro_.ui.ResponderConfirmacao(false);
        }
        ed.ToolButton28Click();
        EXPECT_EQ(EstiloEm(1).Fundo, c.fundo) << c.nome;
        ASSERT_FALSE(roteiro_.Mensagens().empty()) << c.nome;
        EXPECT_EQ(roteiro_.Titulos()[0], "Fundo do Texto");
        EXPECT_EQ(roteiro_.Mensagens()[0], "Fazer com que o fundo do texto selecionado fique transparente?\n"
                                           "(SIM - transparente; NÃO - escolher cor)");
    }
    roteiro_.ui.Responder(plat::IDNO);
    roteiro_.ui.ResponderCor(0xC0C0C0);
    ed.tbParaBackColorClick();
    EXPECT_EQ(EstiloParagrafoEm(1).Fundo, std::optional<std::uint32_t>(0xC0C0C0));
    EXPECT_FALSE(EstiloParagrafoEm(9).Fundo); // the next paragraph was not selected
    EXPECT_EQ(roteiro_.Mensagens().back(), "Fazer com que o fundo do parágrado selecionado fique transparente?\n"
                                           "(SIM - transparente; NÃO - escolher cor)");
}

TEST_F(EditorRtf, RecuoEAlinhamentoNosParagrafosSelecionados) {
    Selecionar(2, 9); // both paragraphs
    for (int i = 0; i < 12; ++i)
        ed.tbIdentInc->trigger();
    EXPECT_EQ(EstiloParagrafoEm(0).RecuoEsquerdo, 200);
    EXPECT_EQ(EstiloParagrafoEm(9).RecuoEsquerdo, 200);
    EXPECT_EQ(EstiloParagrafoEm(9).Alinhamento, plat::Alinhar::Centro); // its own alignment kept
    for (int i = 0; i < 3; ++i)
        ed.tbIdentDec->trigger();
    EXPECT_EQ(EstiloParagrafoEm(0).RecuoEsquerdo, 140);
    ed.btnApplyPara(ed.btnRight);
    EXPECT_TRUE(ed.btnRight->isChecked());
    EXPECT_FALSE(ed.btnLeft->isChecked() || ed.btnCenter->isChecked() || ed.btnJustify->isChecked());
    EXPECT_EQ(ed.GetAlignment(), 1);
    EXPECT_EQ(EstiloParagrafoEm(0).Alinhamento, plat::Alinhar::Direita);
    EXPECT_EQ(EstiloParagrafoEm(9).Alinhamento, plat::Alinhar::Direita);

    const plat::DocumentoRico lido = SalvoELido();
    const auto& p = std::get<plat::Paragrafo>(lido.Itens.at(1));
    EXPECT_EQ(lido.EstilosParagrafo[std::size_t(p.Estilo)].RecuoEsquerdo, 140);
    EXPECT_EQ(lido.EstilosParagrafo[std::size_t(p.Estilo)].Alinhamento, plat::Alinhar::Direita);

    // A new document drops the styles the edits added.
    ed.New();
    EXPECT_EQ(ed.Documento.EstilosParagrafo, plat::DocumentoRelatorio(10).EstilosParagrafo);
}

TEST(EditorRtfAssistente, RelatorioSoLeituraComBarrasReduzidas) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    RoteiroUi roteiro;
    zefira::TFrm_PDin f;
    zefira::TfraEditorRTF& ed = *f.fraEditorRTF1;
    EXPECT_TRUE(ed.rve->isReadOnly());
    EXPECT_TRUE(ed.ToolBar2->isHidden());
    for (QAction* a : {ed.tbNew, ed.tbOpen, ed.btnCut, ed.btnCopy, ed.btnPaste, ed.tbUndo, ed.tbRedo, ed.tbIdentDec,
                       ed.tbIdentInc, ed.tbParaBackColor})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    for (QAction* a : {ed.tbSaveAs, ed.btnPrint, ed.btnPrintPreview})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
}

// Laid out for printing and preview, a heading (chapter in its table, section, subsection)
// never stands alone at the foot of a page: it starts the page of the text that follows it.
// The body before it grows line by line, so some count puts each heading at a page's foot.
TEST_F(EditorRtf, TituloFicaNaPaginaDoTextoQueOSegue) {
    const auto pagina = [](QTextDocument& doc, const QString& inicio) {
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (!b.text().contains(inicio)) continue;
            QTextTable* t = QTextCursor(b).currentTable();
            const double topo = t ? doc.documentLayout()->frameBoundingRect(t).top()
                                  : doc.documentLayout()->blockBoundingRect(b).top();
            return static_cast<int>(std::floor((topo + 1) / doc.pageSize().height()));
        }
        ADD_FAILURE() << A(inicio);
        return -1;
    };
    int paginasComQuebra = 0;
    for (int n = 40; n < 110; ++n) {
        SCOPED_TRACE(n);
        ed.Documento = plat::DocumentoRelatorio(10);
        zefira::CRichView rv;
        rv.SetRichView(&ed.Documento);
        for (int i = 0; i < n; ++i)
            rv.Texto("linha " + std::to_string(i), 0, 0);
        rv.Titulo("Seção", false, true, false, false);
        rv.Texto("depois da seção", 0, 0);
        rv.Titulo("Subseção", false, false, true, false);
        rv.Texto("depois da subseção", 0, 0);
        for (int i = 0; i < n; ++i)
            rv.Texto("mais " + std::to_string(i), 0, 0);
        rv.Titulo("Capítulo", true, false, false, true);
        rv.Texto("depois do capítulo", 0, 0);
        ed.Atualizar();
        const auto doc = ed.DocumentoPaginado();
        EXPECT_EQ(pagina(*doc, Q("SEÇÃO")), pagina(*doc, Q("depois da seção")));
        EXPECT_EQ(pagina(*doc, Q("Subseção")), pagina(*doc, Q("depois da subseção")));
        EXPECT_EQ(pagina(*doc, Q("CAPÍTULO")), pagina(*doc, Q("depois do capítulo")));
        paginasComQuebra += pagina(*doc, Q("SEÇÃO")) > pagina(*doc, Q("linha " + std::to_string(n - 1)));
    }
    EXPECT_GT(paginasComQuebra, 0) << "no count put the section at a page's foot";
}

// Saved as RTF, the report keeps each heading (section, subsection, chapter in its table)
// with the text under it in another reader too: LibreOffice lays the file out on paper and no
// heading ends a page. The bodies between the headings grow by a line each, so that some
// headings fall at the foot of a page (without the marks, four of the ninety do).
TEST_F(EditorRtf, TituloFicaComOTextoQueOSegueNoRtfSalvoNoLibreOffice) {
    if (!SofficeDisponivel()) GTEST_SKIP() << "LibreOffice is not installed";
    ed.Documento = plat::DocumentoRelatorio(10);
    zefira::CRichView rv;
    rv.SetRichView(&ed.Documento);
    const int titulos = 90;
    for (int k = 0; k < titulos; ++k) {
        for (int i = 0; i < 20 + k; ++i)
            rv.Texto("linha", 0, 0);
        rv.Titulo("t" + std::to_string(k), k % 3 == 2, k % 3 == 0, k % 3 == 1, false);
        rv.Texto("d" + std::to_string(k), 0, 0);
    }
    const fs::path arquivo = pasta_ / "relatorio.rtf";
    ASSERT_TRUE(zefira::SalvarDocumento(arquivo.string(), ed.Documento));
    const auto leiaute = LeiauteEmPdf(arquivo);
    ASSERT_TRUE(leiaute);
    const auto pagina = [&](const std::string& palavra) {
        for (const auto& p : leiaute->Palavras)
            if (p.Texto == palavra) return p.Pagina;
        ADD_FAILURE() << palavra;
        return -1;
    };
    for (int k = 0; k < titulos; ++k) {
        // Chapters and sections are written in capitals.
        const std::string titulo = (k % 3 == 1 ? "t" : "T") + std::to_string(k);
        EXPECT_EQ(pagina(titulo), pagina("d" + std::to_string(k))) << titulo;
    }
}

} // namespace
