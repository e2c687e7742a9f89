// The print set-up form on the PDF printer (600 pixels per inch, A4): the page layout, the
// fitted scale, the title block, its settings, the preview, the printing and its failures,
// and the whole print of the sample project read back with poppler's tools.
#include "JanelaTeste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "Arquivos.h"
#include "CanvasGravador.h"
#include "F_Impressao.h"
#include "Impressora.h"
#include "Ini.h"
#include "U_unidades.h"
#include "TextoQt.h"
#include "FormularioQt.h"

namespace {

// Settings section that the form reads when shown and writes when printing. The tests seed it and
// read it back through this constant, so it has to stay the same as the name the form uses.
constexpr const char* Secao = "Impressão";

// The result of the read is not checked, so a failed read is not reported here. That suits its use
// below, which is to compare the settings file before and after an action.
std::string LerArquivo(const std::string& caminho) {
    std::string conteudo;
    plat::LerArquivoInteiro(caminho, conteudo);
    return conteudo;
}

// A fresh printer service on its PDF file, so no test depends on the printers installed.
void ImpressoraPdf() {
    auto servico = std::make_unique<plat::ImpressoraQt>();
    // The PDF entry is taken to be the last one in Nomes(), hence size() - 1; a service that
    // listed it elsewhere would send these tests to another printer.
    servico->Selecionar(static_cast<int>(servico->Nomes().size()) - 1);
    plat::DefinirImpressora(std::move(servico));
}

// The page of a printed PDF as poppler renders it at 100 dpi; null when it could not.
QImage PaginaDoPdf(const std::string& pdf, const std::string& base) {
    // Without pdftoppm the path is empty and the process does not start, which ends in the null
    // image below. The tests avoid that by asking PopplerInstalado() first.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    QProcess figura;
    // With -singlefile the tool writes base + ".png" without a page number, the name loaded below.
    // The caller gives each page its own base, because the exit code is not looked at and an older
    // image under the same name would be loaded in its place.
    figura.start(pdftoppm, {"-r", "100", "-png", "-singlefile", QString::fromStdString(pdf),
                            QString::fromStdString(base)});
    if (!figura.waitForFinished(60000)) return {};
    return QImage(QString::fromStdString(base + ".png"));
}

// Dark pixels in the drawing area of a page: below the title block, inside the frame.
int EscurosNoDesenho(const QImage& pagina) {
    // Worked for A4 at 100 dpi, about 827 by 1169 pixels: rows 210 to 1052 and columns 82 to 744
    // are scanned. With 1 cm margins (39 pixels) and 22-pixel rows the title block ends near 39 +
    // 5 * 22 = 149, above the first row scanned, so its texts and the frame are not counted as
    // structure. The limit of 240 also counts pale, antialiased strokes.
    int escuros = 0;
    for (int y = pagina.height() * 18 / 100; y < pagina.height() * 90 / 100; ++y)
        for (int x = pagina.width() * 10 / 100; x < pagina.width() * 90 / 100; ++x)
            if (qGray(pagina.pixel(x, y)) < 240) ++escuros;
    return escuros;
}

bool PopplerInstalado() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

// Fixture for the form by itself, without main window or view. The platform services are shared by
// the whole process, so SetUp points them at a temporary folder, a scripted user and the PDF
// printer, and TearDown undoes each of these. A test that needs settings writes them itself.
class ImpressaoFormTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoDeTeste();
        raiz = CriarPastaTemporaria("qm-imp").string();
        plat::DefinirPastaPrograma(raiz + "/");
        plat::DefinirPastaTrabalho(raiz + "/trabalho");
        plat::DefinirUi(&ui);
        CGfx3D::DefinirCaminhoConfiguracao(raiz + "/quelmar3d.cfg");
        ImpressoraPdf();
    }
    void TearDown() override {
        plat::DefinirImpressora(nullptr);
        CGfx3D::DefinirCaminhoConfiguracao("");
        // The platform holds a bare pointer to the member ui, which dies with the fixture, so it
        // is taken back here.
        plat::DefinirUi(nullptr);
        plat::DefinirPastaTrabalho("");
        plat::DefinirPastaPrograma("");
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    // A form as the view fills it: an 8-point font, cm.
    std::unique_ptr<TFimp> Form() {
        // No parent is given, so the unique_ptr is the form's only owner. The area is 100 by 50
        // drawing units; tests that need other proportions overwrite LarguraArea and AlturaArea
        // after CalcularAreaUtil().
        auto f = std::make_unique<TFimp>(nullptr);
        f->FontePreview.Name = "Arial";
        f->FontePreview.Size = 8;
        f->FonteImpressora = f->FontePreview;
        f->UnidadeComprimento = UNID_CM;
        f->LarguraArea = 100;
        f->AlturaArea = 50;
        f->XMax = 100;
        f->YMax = 50;
        return f;
    }
    void Margens(TFimp& f, const char* e, const char* d, const char* s, const char* i) {
        // The order is left, right, top, bottom, the same as the indices 0 to 3 of the form's
        // Margens. setText does not pass through the key filter, which is how a text such as "abc"
        // can get into a margin here.
        f.Edit1->setText(e);
        f.Edit2->setText(d);
        f.Edit3->setText(s);
        f.Edit4->setText(i);
    }

    std::string raiz;
    plat::UiRoteiro ui;
};

TEST_F(ImpressaoFormTeste, MarginsRowsAndDrawingAreaAreLaidOutInPrinterPixels) {
    // 600 ppi: about 236.2 pixels per centimetre; an 8-point row is twice 8 points, ~133.3.
    const double cm = 600 / 2.54;
    struct Caso {
        const char *Esq, *Dir, *Sup, *Inf;
        double CmEsq, CmDir, CmSup, CmInf;
    };
    const Caso casos[] = {
        {"1", "1", "1", "1", 1, 1, 1, 1},
        // Sign dropped; a text that is no number is no margin.
        {"2", "-1.5", "abc", "", 2, 1.5, 0, 0},
    };
    auto f = Form();
    for (const Caso& c : casos) {
        Margens(*f, c.Esq, c.Dir, c.Sup, c.Inf);
        // Everything checked below is filled in by this call from the edits and the selected
        // printer, so it has to come after Margens().
        f->CalcularAreaUtil();
        const double w = plat::Impressora().LarguraPagina(), h = plat::Impressora().AlturaPagina();
        // A4 is 210 mm, or 4960.6 pixels, but the page is kept in whole points: 595 points are
        // 4958.3 pixels. Half a point is about 4.2 pixels, so a tolerance of 5 covers the
        // rounding.
        EXPECT_NEAR(w, 210 / 25.4 * 600, 5); // A4, in whole points
        EXPECT_NEAR(f->FatorCentimetro(true), cm, 0.1);
        EXPECT_NEAR(f->Margens[0], c.CmEsq * cm, 0.2);
        EXPECT_NEAR(f->Margens[1], c.CmDir * cm, 0.2);
        EXPECT_NEAR(f->Margens[2], c.CmSup * cm, 0.2);
        EXPECT_NEAR(f->Margens[3], c.CmInf * cm, 0.2);
        const double r = f->AlturaLinha;
        EXPECT_NEAR(r, 133.3, 0.1);
        // The drawing area lies one row inside the margins on three sides and five rows below the
        // top one, which leaves room for the title block. With 1 cm margins, Left is 236.2 + 133.3
        // = 369.5 and Top is 236.2 + 666.7 = 902.9.
        EXPECT_DOUBLE_EQ(f->AreaDesenho.Left, f->Margens[0] + r);
        EXPECT_DOUBLE_EQ(f->AreaDesenho.Right, w - f->Margens[1] - r);
        EXPECT_DOUBLE_EQ(f->AreaDesenho.Top, f->Margens[2] + 5 * r);
        EXPECT_DOUBLE_EQ(f->AreaDesenho.Bottom, h - f->Margens[3] - r);
    }
}

TEST_F(ImpressaoFormTeste, FitWritesTheScaleThatFitsTheAreaInEveryLengthUnit) {
    // An area of half the drawing area's width and a third of its height: the width rules,
    // 1 : 0.5, written less 0.001.
    for (const std::int16_t unidade : {UNID_CM, UNID_M, UNID_MM}) {
        auto f = Form();
        f->UnidadeComprimento = unidade;
        f->CalcularAreaUtil();
        // Drawing units in one centimetre: 1 for cm, 0.01 for m, 10 for mm. Dividing the pixels
        // per centimetre by it gives k, so at 1:1 one unit is 236.2 pixels in cm, 23622 in m and
        // 23.6 in mm.
        const double c = unidade == UNID_M ? 0.01 : unidade == UNID_MM ? 10 : 1;
        const double k = f->FatorCentimetro(true) / c; // pixels per drawing unit
        // The width could be enlarged twice and the height three times before leaving the sheet.
        // The smaller of the two has to win, or the width would overflow. Because the sizes are
        // derived from k, the expected text is the same in every unit.
        f->LarguraArea = (f->AreaDesenho.Right - f->AreaDesenho.Left) / k / 2;
        f->AlturaArea = (f->AreaDesenho.Bottom - f->AreaDesenho.Top) / k / 3;
        f->cbx_fit->click();
        EXPECT_EQ(f->ed_esc1->text(), "1") << unidade;
        EXPECT_EQ(f->ed_esc2->text(), "0.499") << unidade;
        EXPECT_FALSE(f->ed_esc1->isEnabled());
        EXPECT_FALSE(f->ed_esc2->isEnabled());
        // A second click unticks the fit and gives the scale boxes back to the user; while it is
        // ticked they only show the computed scale.
        f->cbx_fit->click();
        EXPECT_TRUE(f->ed_esc2->isEnabled());
    }
}

TEST_F(ImpressaoFormTeste, ThePrintDrawsOneMetreAtTheTypedScaleOnPaperInEveryLengthUnit) {
    // At 1:50 one metre of the structure is 2 cm on paper: 472.4 pixels at 600 ppi.
    struct Caso {
        std::int16_t Unidade;
        double Metro; // one metre in drawing units
    };
    for (const Caso& c : {Caso{UNID_CM, 100}, Caso{UNID_M, 1}, Caso{UNID_MM, 1000}}) {
        auto f = Form();
        f->UnidadeComprimento = c.Unidade;
        f->ed_esc1->setText("1");
        f->ed_esc2->setText("50");
        std::optional<double> escala;
        CGfx3D::SRetanguloImpressao area;
        // Stands in for the view: it draws nothing and only records the scale and area handed over
        // by the form. The optional stays empty if the form never calls it, which is why it is
        // asserted before being dereferenced.
        f->Renderizar = [&](plat::Canvas& alvo, const CGfx3D::SPaginaImpressao& p, bool, double e, bool preview) {
            EXPECT_FALSE(preview);
            EXPECT_EQ(alvo.PixelsPerInch(), 600);
            escala = e;
            area = p.AreaDesenho;
        };
        const std::string pdf = raiz + "/pagina.pdf";
        // The file name is asked for during ImprimirPagina, so the answer has to be queued before
        // that call.
        ui.ResponderArquivo(pdf);
        std::string erro;
        ASSERT_EQ(f->ImprimirPagina(erro), TFimp::ResultadoImpressao::Impresso) << erro;
        EXPECT_TRUE(plat::ArquivoExiste(pdf));
        ASSERT_TRUE(escala) << c.Unidade;
        // The scale passed to the callback is in pixels per drawing unit. For 1:50 it is 4.724 in
        // cm, 472.4 in m and 0.4724 in mm; times the units in a metre, each gives the same 472.4
        // pixels.
        EXPECT_NEAR(*escala * c.Metro, 2 * 600 / 2.54, 0.1) << c.Unidade;
        EXPECT_DOUBLE_EQ(area.Top, f->Margens[2] + 5 * f->AlturaLinha);
    }
}

TEST_F(ImpressaoFormTeste, TitleBlockWritesTheJobTextsTheScaleAndTheProgramLine) {
    auto f = Form();
    f->ed_cli->setText("Construtora Sul");
    f->ed_res->setText(plat::AnsiParaQString("Eng. João"));
    // Fills in the margins and row height that the positions expected below are computed from.
    f->CalcularAreaUtil();
    // A canvas that keeps each primitive instead of painting it, so texts and lines can be checked
    // one by one. 4961 by 7016 is A4 at 600 pixels per inch.
    plat::CanvasGravador c(4961, 7016, 600);
    c.Font.Size = 8;
    f->DesenharCarimbo(c, 4961, 7016, 1, 50);
    std::map<std::string, plat::Primitiva> textos;
    for (const plat::Primitiva& p : c.DoTipo(plat::TipoPrimitiva::Texto))
        textos[p.Texto.substr(0, p.Texto.find(':'))] = p;
    ASSERT_TRUE(textos.count("Escala"));
    EXPECT_EQ(textos["Escala"].Texto, "Escala: 1:50");
    EXPECT_EQ(textos["Cliente"].Texto, "Cliente: Construtora Sul");
    EXPECT_EQ(textos["Responsável"].Texto, "Responsável: Eng. João");
    const double mR = f->Margens[1], mB = f->Margens[3], r = f->AlturaLinha;
    ASSERT_TRUE(textos.count("Gerado por Quelmar3D"));
    const plat::Primitiva& gerado = textos["Gerado por Quelmar3D"];
    // Only the right-alignment bits are compared, so other alignment flags may be set as well.
    EXPECT_EQ(gerado.Alinhamento & plat::AlinhaTexto::Right, plat::AlinhaTexto::Right);
    // The text ends a fifth of a row inside the right margin. With a 1 cm margin that is 4961 -
    // 236.2 - 26.7 = 4698.1, cut to 4698.
    EXPECT_EQ(gerado.Pontos.at(0).X, static_cast<int>(4961 - mR - 0.2 * r));
    EXPECT_LT(gerado.Pontos.at(0).Y, static_cast<int>(7016 - mB));
    // The frame: four sides, four row lines, the two column sides.
    EXPECT_EQ(c.DoTipo(plat::TipoPrimitiva::Linha).size(), 10u);
}

TEST_F(ImpressaoFormTeste, SettingsAreReadOnShowKeptThroughThePreviewAndWrittenOnlyByPrint) {
    {
        plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
        // Orientation 0 is landscape and 1 is portrait. Only four keys are seeded, so the values
        // of "1" expected below in Edit1 and ed_esc1 are the form's defaults for keys that are
        // missing.
        ini.GravarInteiro(Secao, "OrientPapel", 0);
        ini.GravarInteiro(Secao, "UsarTodoEspaço", 0);
        ini.GravarTexto(Secao, "Escala2", "25");
        ini.GravarTexto(Secao, "MargemTop", "2.5");
    }
    const std::string antes = LerArquivo(CGfx3D::CaminhoConfiguracao());
    auto f = Form();
    ASSERT_TRUE(f->FormShow());
    EXPECT_TRUE(f->rb_paisagem->isChecked());
    // The orientation read from the settings must reach the printer too, not just the radio
    // button, since the layout takes its page size from there.
    EXPECT_GT(plat::Impressora().LarguraPagina(), plat::Impressora().AlturaPagina());
    EXPECT_FALSE(f->cbx_usartudo->isChecked());
    EXPECT_FALSE(f->cbx_fit->isChecked());
    EXPECT_EQ(f->ed_esc1->text(), "1");
    EXPECT_EQ(f->ed_esc2->text(), "25");
    EXPECT_EQ(f->Edit3->text(), "2.5");
    EXPECT_EQ(f->Edit1->text(), "1");

    // The same button goes to the preview and back, and its caption changes with it. The checks
    // after the second click show that the round trip keeps the values loaded from the settings.
    f->BitBtn3->click();
    EXPECT_TRUE(f->EmPreview());
    EXPECT_EQ(f->BitBtn3->text(), plat::AnsiParaQString("Configurações"));
    f->BitBtn3->click();
    EXPECT_FALSE(f->EmPreview());
    EXPECT_TRUE(f->rb_paisagem->isChecked());
    EXPECT_FALSE(f->cbx_usartudo->isChecked());
    EXPECT_EQ(f->ed_esc2->text(), "25");
    EXPECT_EQ(f->Edit3->text(), "2.5");

    f->BitBtn2->click();
    EXPECT_EQ(f->result(), QDialog::Rejected);
    // Compared as a whole text, so a key added by the preview or by the cancel would show up as
    // well as a changed value.
    EXPECT_EQ(LerArquivo(CGfx3D::CaminhoConfiguracao()), antes);

    // A scale without its second value prints nothing, yet writes the settings and ends OK.
    f->ed_esc2->setText("0");
    f->rb_retrato->click();
    f->BitBtn1->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(ui.Mostrados().empty()); // no file was asked for
    plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
    // The default of -1 tells a missing key from a stored 0, which matters most for AjustarEscala
    // below, where 0 is the value expected.
    EXPECT_EQ(ini.LerInteiro(Secao, "OrientPapel", -1), 1);
    EXPECT_EQ(ini.LerTexto(Secao, "Escala2"), "0");
    EXPECT_EQ(ini.LerTexto(Secao, "MargemTop"), "2.5");
    EXPECT_EQ(ini.LerInteiro(Secao, "AjustarEscala", -1), 0);
}

// Margins and scale typed as the key filter lets them through but no number ("1.5-", "2..5"):
// neither the preview nor the print takes them (read as 0 they would lay out a page nobody
// asked for); the form stays open with the field named and the text as typed, nothing is
// asked for, printed or written to the settings.
TEST_F(ImpressaoFormTeste, MargemOuEscalaQueNaoEhNumeroMantemOFormularioAberto) {
    auto f = Form();
    ASSERT_TRUE(f->FormShow());
    const std::string antes = LerArquivo(CGfx3D::CaminhoConfiguracao());
    struct Caso {
        QLineEdit* Edit;
        const char* Campo;
    };
    // The second member is the name the refusal message quotes for that field. Both scale boxes
    // and two of the margins are tried, each with the other fields left valid.
    const Caso casos[] = {{f->ed_esc1, "Escala (mm na impressão)"}, {f->ed_esc2, "Escala (mm no desenho)"},
                          {f->Edit1, "Margem esquerda"},           {f->Edit4, "Margem inferior"}};
    for (const Caso& c : casos) {
        const QString valido = c.Edit->text();
        for (const char* texto : {"1.5-", "2..5", "-", ".", "1.5.2", ""}) {
            SCOPED_TRACE(std::string(c.Campo) + " " + texto);
            c.Edit->clear();
            for (const char* k = texto; *k; ++k) {
                // Real key events are sent because the filter works on keys and setText would go
                // round it. The key code is 0: the edit takes the character from the event's text.
                QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*k)));
                QCoreApplication::sendEvent(c.Edit, &ev);
            }
            // Makes sure the filter let the whole text in, so that the refusal checked below comes
            // from the buttons and not from a key that was dropped.
            ASSERT_EQ(c.Edit->text(), QString(texto));
            const std::string recusa = std::string("No item '") + c.Campo + "' o valor \"" + texto + "\" não é um número.";
            for (QPushButton* botao : {f->BitBtn3, f->BitBtn1}) {
                ui.LimparMostrados();
                // -1 is neither Accepted nor Rejected, so finding it unchanged after the click
                // shows that the button did not close the form with a result.
                f->setResult(-1);
                botao->click();
                EXPECT_FALSE(f->EmPreview());
                EXPECT_EQ(f->result(), -1);
                ASSERT_EQ(ui.Mostrados().size(), 1u);
                EXPECT_EQ(ui.Mostrados()[0].texto, recusa);
                EXPECT_EQ(c.Edit->text(), QString(texto));
            }
        }
        // The valid text goes back before the next field is tried; otherwise two fields would be
        // wrong at once and the message could name this one.
        c.Edit->setText(valido);
    }
    EXPECT_EQ(LerArquivo(CGfx3D::CaminhoConfiguracao()), antes);
}

TEST_F(ImpressaoFormTeste, NumericEditsTakeOnlyDigitsPointAndMinus) {
    auto f = Form();
    for (QLineEdit* e : {f->Edit1, f->Edit4, f->ed_esc1, f->ed_esc2}) {
        e->clear();
        // The filter looks at each character and not at the number being formed: of these seven
        // keys "a", the comma and the space are dropped, and the minus is accepted even at the
        // end. The check of the whole text is left to the buttons.
        for (const char* tecla : {"1", "a", ",", ".", "5", " ", "-"}) {
            QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(tecla));
            QCoreApplication::sendEvent(e, &ev);
        }
        EXPECT_EQ(e->text(), "1.5-") << e->objectName().toStdString();
    }
    // The number of copies cannot be typed, only stepped with the spin box, whose minimum keeps it
    // from reaching zero.
    EXPECT_TRUE(f->ed_copias->isReadOnly());
    EXPECT_EQ(f->ud_copias->minimum(), 1);
}

TEST_F(ImpressaoFormTeste, PreviewDrawsThePageThroughTheRenderCallbackAndStaysBlankWithoutScale) {
    for (const char* escala2 : {"1", "0"}) {
        auto f = Form();
        int chamadas = 0;
        // Draws a diagonal over the drawing area and the margin frame, and counts its calls. With
        // a second scale value of "0" there is no scale to draw at, so it must not be called and
        // the page stays white.
        f->Renderizar = [&](plat::Canvas& alvo, const CGfx3D::SPaginaImpressao& p, bool, double escala,
                            bool preview) {
            ++chamadas;
            EXPECT_TRUE(preview);
            EXPECT_GT(escala, 0);
            alvo.Pen.Color = plat::clBlack;
            alvo.MoveTo(static_cast<int>(p.AreaDesenho.Left), static_cast<int>(p.AreaDesenho.Top));
            alvo.LineTo(static_cast<int>(p.AreaDesenho.Right), static_cast<int>(p.AreaDesenho.Bottom));
            p.DesenharMargens(alvo, false);
        };
        f->ed_esc2->setText(escala2);
        // The form is not shown in this test, so the panel is given a size by hand for the preview
        // page to be fitted into.
        f->pnl_prev->resize(400, 600);
        f->BitBtn3->click();
        const QImage& img = f->ImagemPreview();
        ASSERT_GT(img.width(), 10);
        // The page's proportions.
        EXPECT_NEAR(static_cast<double>(img.height()) / img.width(), 297.0 / 210.0, 0.02);
        int escuros = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++escuros;
        if (std::strcmp(escala2, "1") == 0) {
            EXPECT_EQ(chamadas, 1);
            EXPECT_GT(escuros, img.height()); // the diagonal and the frame
        } else {
            EXPECT_EQ(chamadas, 0);
            EXPECT_EQ(escuros, 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Through the main window and the view, on the sample project

class ImpressaoProjetoTeste : public JanelaTeste {
protected:
    void SetUp() override {
        // The base set-up runs first because raiz, ui and janela are used below. The sample is
        // then copied into the temporary folder, so that no test works on the original.
        JanelaTeste::SetUp();
        ImpressoraPdf();
        projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
        ui.ResponderArquivo(projeto);
        ASSERT_EQ(janela->ExecutarComando("open"), 1);
        std::strcpy(M().Cliente, "Construtora Sul");
        std::strcpy(M().Obra, "Galpão 7");
        // Fitted to the sheet, the whole space used.
        plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
        ini.GravarInteiro(Secao, "AjustarEscala", 1);
        // Opening the project leaves its own entries in the record; they are cleared so that a
        // test sees only what it causes.
        ui.LimparMostrados();
    }
    void TearDown() override {
        plat::DefinirImpressora(nullptr);
        JanelaTeste::TearDown();
    }
    // The form's "Imprimir" pressed, as the user would; OK when the form then closed.
    void PressionarImprimir() {
        // Only queues the step, which runs later, when the form opens. If the click does not close
        // the form as accepted, the result is still not Accepted and the step answers Cancel; the
        // failed-print test relies on this.
        ui.ResponderModal(plat::PassoDialogo([](QDialog& d) {
            d.findChild<QPushButton*>("BitBtn1")->click();
            return d.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
        }));
    }
    // How the print area is picked over the structure's box on the screen.
    enum class Gesto { Arrasto, DoisCliques, DoisCliquesNumPonto };
    // "Imprimir" and the gesture over the structure with 20 pixels around it, from its bottom
    // right; then Esc.
    void ImprimirEstrutura(Gesto gesto = Gesto::Arrasto) {
        CGfx3D& v = V();
        // Run before the loop because the box is taken from the nodes' screen coordinates, which
        // have to match the view the mouse events will act on.
        v.ComandoVista("ZEN");
        // The bounds start inverted, so the first node replaces all four of them.
        float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
        for (CEntidade* e : M().Geometria.Nos) {
            const auto* no = static_cast<CPonto*>(e);
            x1 = std::min(x1, no->TelaX);
            y1 = std::min(y1, no->TelaY);
            x2 = std::max(x2, no->TelaX);
            y2 = std::max(y2, no->TelaY);
        }
        // A failed assertion here returns from this helper only; the test that called it goes on
        // with its own checks.
        ASSERT_EQ(janela->ExecutarComando("Imprimir"), 1);
        using plat::BotaoEntrada;
        using plat::TipoEntrada;
        const auto mouse = [](TipoEntrada tipo, int x, int y) {
            plat::Entradas().Enviar(plat::Entrada::Mouse(tipo, BotaoEntrada::Esquerdo, x, y));
        };
        const int ax = static_cast<int>(x2) + 20, ay = static_cast<int>(y2) + 20;
        const int bx = static_cast<int>(x1) - 20, by = static_cast<int>(y1) - 20;
        switch (gesto) {
        case Gesto::Arrasto:
            mouse(TipoEntrada::Pressionar, ax, ay);
            mouse(TipoEntrada::Soltar, bx, by);
            break;
        case Gesto::DoisCliques:
            // Press and release at the same point make a click instead of a drag, so the first
            // pair gives one corner and the second pair the opposite one.
            mouse(TipoEntrada::Pressionar, ax, ay);
            mouse(TipoEntrada::Soltar, ax, ay);
            mouse(TipoEntrada::Pressionar, bx, by);
            mouse(TipoEntrada::Soltar, bx, by);
            break;
        case Gesto::DoisCliquesNumPonto:
            for (int i = 0; i < 2; ++i) {
                mouse(TipoEntrada::Pressionar, ax, ay);
                mouse(TipoEntrada::Soltar, ax, ay);
            }
            break;
        }
        plat::Entrada esc;
        esc.Tipo = plat::TipoEntrada::Esc;
        plat::Entradas().Enviar(esc);
    }
    std::string projeto;
};

TEST_F(ImpressaoProjetoTeste, ThePrintedPdfHasTheTitleBlockAndTheStructure) {
    if (!PopplerInstalado()) GTEST_SKIP() << "pdftotext/pdftoppm (poppler-utils) não instalados";
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");

    const std::string pdf = raiz + "/portico.pdf";
    PressionarImprimir();
    ui.ResponderArquivo(pdf); // the PDF file's name, asked when "Imprimir" is pressed
    ImprimirEstrutura();
    ASSERT_TRUE(plat::ArquivoExiste(pdf)) << "nada impresso";
    EXPECT_TRUE(V().Ocioso());
    // Printing draws through the view, so afterwards the view's canvas must again be its own
    // screen buffer, or later drawing would not reach the screen.
    EXPECT_EQ(V().CanvasBuffer, V().Buffer.get());

    QProcess texto;
    // The final "-" sends the text to standard output, where it is read as UTF-8; the expected
    // texts are converted to QString before comparing.
    texto.start(pdftotext, {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* t : {"Cliente: Construtora Sul", "Obra: Galpão 7", "Trabalho:", "Responsável:",
                          "Gerado por Quelmar3D", "Escala: 1:", "Data: "})
        EXPECT_TRUE(lido.contains(plat::AnsiParaQString(t))) << plat::AnsiParaUtf8(t) << "\n" << lido.toStdString();

    const QImage pagina = PaginaDoPdf(pdf, raiz + "/pagina");
    ASSERT_FALSE(pagina.isNull());
    EXPECT_NEAR(static_cast<double>(pagina.height()) / pagina.width(), 297.0 / 210.0, 0.01);
    // The drawing area (below the title block, inside the frame) holds the structure.
    EXPECT_GT(EscurosNoDesenho(pagina), 50);
    if (const char* guardar = std::getenv("QM_GUARDAR_PAGINA")) pagina.save(QString::fromUtf8(guardar));
}

TEST_F(ImpressaoProjetoTeste, AreaPorJanelaOuDoisCliquesVaziaRecusadaEForaDaFolhaAvisada) {
    if (!PopplerInstalado()) GTEST_SKIP() << "pdftotext/pdftoppm (poppler-utils) não instalados";
    const std::string vazia =
        "Área de impressão vazia: arraste um retângulo sobre o desenho ou clique em dois cantos opostos.";
    const std::string aviso = "A área selecionada não cabe na folha na escala 1:1";
    struct Caso {
        const char* Nome;
        Gesto Modo;
        bool Ajustar; // "Ajustar escala"; else the scale 1:Escala2
        const char* Escala2;
        std::optional<plat::Botao> Resposta; // the answer to the warning; none: no warning
        bool Arquivo;
    };
    const Caso casos[] = {
        {"dois cliques num ponto", Gesto::DoisCliquesNumPonto, true, "1", std::nullopt, false},
        {"dois cliques", Gesto::DoisCliques, true, "1", std::nullopt, true},
        {"arrasto ajustado", Gesto::Arrasto, true, "1", std::nullopt, true},
        {"arrasto 1:100", Gesto::Arrasto, false, "100", std::nullopt, true},
        {"arrasto 1:1, não", Gesto::Arrasto, false, "1", plat::IDNO, false},
        {"arrasto 1:1, sim", Gesto::Arrasto, false, "1", plat::IDYES, true},
    };
    int i = 0;
    for (const Caso& c : casos) {
        {
            // Written anew for each case, before the command, because the form takes its scale and
            // fit option from the settings when it opens.
            plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
            ini.GravarInteiro(Secao, "AjustarEscala", c.Ajustar ? 1 : 0);
            ini.GravarTexto(Secao, "Escala1", "1");
            ini.GravarTexto(Secao, "Escala2", c.Escala2);
        }
        const std::string pdf = raiz + "/caso" + std::to_string(++i) + ".pdf";
        ui.LimparMostrados();
        // The lines written pile up over the cases, so only those after this count are searched
        // for the refusal.
        const std::size_t linhas = Linhas().size();
        // A gesture on a single point is refused before any form opens, so a queued press would
        // stay unanswered and fail the check of pending answers.
        if (c.Modo != Gesto::DoisCliquesNumPonto) PressionarImprimir();
        if (c.Resposta) ui.Responder(*c.Resposta);
        if (c.Arquivo) ui.ResponderArquivo(pdf);
        ImprimirEstrutura(c.Modo);
        EXPECT_EQ(ui.RespostasPendentes(), 0u) << c.Nome;
        // Clears what a failed case left in the queue, so that it does not answer a question of
        // the next one.
        ui.LimparRespostas();
        EXPECT_TRUE(V().Ocioso()) << c.Nome;
        EXPECT_EQ(plat::ArquivoExiste(pdf), c.Arquivo) << c.Nome;

        std::vector<std::string> escritas = Linhas();
        escritas.erase(escritas.begin(), escritas.begin() + static_cast<std::ptrdiff_t>(linhas));
        const bool recusada = std::find(escritas.begin(), escritas.end(), vazia) != escritas.end();
        EXPECT_EQ(recusada, c.Modo == Gesto::DoisCliquesNumPonto) << c.Nome;
        if (recusada) {
            EXPECT_TRUE(Mostrados(plat::TipoTexto::Formulario).empty()) << c.Nome;
        }
        int avisos = 0;
        for (const std::string& t : Mostrados(plat::TipoTexto::Mensagem))
            if (t.starts_with(aviso)) ++avisos;
        EXPECT_EQ(avisos, c.Resposta ? 1 : 0) << c.Nome;

        // The second condition skips the page when the file is missing although expected: that has
        // been reported above, and the assertion below would end the remaining cases.
        if (!c.Arquivo || !plat::ArquivoExiste(pdf)) continue;
        const QImage pagina = PaginaDoPdf(pdf, raiz + "/pagina" + std::to_string(i));
        ASSERT_FALSE(pagina.isNull()) << c.Nome;
        // At 1:1 only the middle of the portal reaches the sheet: no count is asked of it.
        if (!c.Resposta) {
            EXPECT_GT(EscurosNoDesenho(pagina), 50) << c.Nome;
        }
        if (const char* pasta = std::getenv("QM_GUARDAR_PAGINAS"))
            pagina.save(QString::fromUtf8(pasta) + "/caso" + QString::number(i) + ".png");
    }
}

TEST_F(ImpressaoProjetoTeste, ThePreviewShowsTheStructureAndCancelKeepsTextsAndSettings) {
    const std::string cfg = LerArquivo(CGfx3D::CaminhoConfiguracao());
    // Starts at -1 and is set to 0 inside the step, so a form that never opened differs from a
    // preview with nothing drawn.
    int escuros = -1;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        auto& f = static_cast<TFimp&>(d);
        f.ed_cli->setText("Outro cliente");
        f.BitBtn3->click();
        const QImage& img = f.ImagemPreview();
        escuros = 0;
        // The same part of the page as in EscurosNoDesenho, but on the preview image and with a
        // darker limit, so pale antialiased pixels do not count.
        for (int y = img.height() * 18 / 100; y < img.height() * 90 / 100; ++y)
            for (int x = img.width() * 10 / 100; x < img.width() * 90 / 100; ++x)
                if (qGray(img.pixel(x, y)) < 128) ++escuros;
        if (const char* guardar = std::getenv("QM_GUARDAR_PREVIEW")) img.save(QString::fromUtf8(guardar));
        f.BitBtn2->click();
        return d.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
    }));
    ImprimirEstrutura();
    EXPECT_GT(escuros, 20);
    EXPECT_STREQ(M().Cliente, "Construtora Sul");
    EXPECT_EQ(LerArquivo(CGfx3D::CaminhoConfiguracao()), cfg);
    EXPECT_EQ(V().CanvasBuffer, V().Buffer.get());
    EXPECT_TRUE(V().Ocioso());
}

TEST_F(ImpressaoProjetoTeste, AFailedPrintKeepsTheFormOpenWithAMessageAndChangesNothing) {
    const std::string cfg = LerArquivo(CGfx3D::CaminhoConfiguracao());
    PressionarImprimir();
    // The folder does not exist, so the PDF cannot be created. The check further down also
    // requires that the attempt did not create the folder.
    ui.ResponderArquivo(raiz + "/nao/existe/portico.pdf");
    ImprimirEstrutura();
    bool avisou = false;
    for (const auto& t : ui.Mostrados())
        if (t.tipo == plat::TipoTexto::Mensagem && t.texto.starts_with("Não foi possível criar o arquivo")) avisou = true;
    EXPECT_TRUE(avisou);
    const auto formularios = Mostrados(plat::TipoTexto::Formulario);
    // One form in the record means the failure did not make the program open a second one. Its
    // "Cancel" is the answer of the queued step, given because the form was still not accepted
    // after the press.
    ASSERT_EQ(formularios.size(), 1u);
    EXPECT_EQ(ui.Mostrados().back().resposta, "Cancel");
    EXPECT_FALSE(plat::ArquivoExiste(raiz + "/nao"));
    EXPECT_EQ(LerArquivo(CGfx3D::CaminhoConfiguracao()), cfg);
    EXPECT_STREQ(M().Cliente, "Construtora Sul");
    EXPECT_TRUE(V().Ocioso());
}

} // namespace
