// The tool form's window: widgets named after the form's controls follow its records, the
// user's clicks and keys reach the form's rules, and the modal run goes through the UI service.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstdlib>
#include <memory>

#include "../platform/AplicacaoTeste.h"
#include "F_FerramentasJanela.h"
#include "Texto.h"
#include "TextoQt.h"
#include "UiRoteiro.h"
#include "FormularioQt.h"

namespace {

// Each test drives a real tool window with a scripted UI service. The tests change the form's
// records through F(), copy them to the widgets with Sincronizar, and find the widgets by the
// names of the form's controls.
class JanelaFerramentasTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoDeTeste();
        plat::DefinirUi(&ui);
        janela = std::make_unique<TJanelaFerramentas>(nullptr);
    }
    void TearDown() override {
        // The window goes first, so that the UI service is still registered while it is being
        // destroyed.
        janela.reset();
        plat::DefinirUi(nullptr);
    }
    // Gives null when no child of type W has that name, and the tests dereference the result, so a
    // renamed control stops them at once.
    template <class W> W* Achar(const char* nome) { return janela->findChild<W*>(nome); }
    TFrm_Ferramentas& F() { return janela->Form(); }
    // isVisible() would be false for every child while the window is not shown; isHidden() reports
    // the widget's own state.
    bool Mostrado(const char* nome) { return !Achar<QWidget>(nome)->isHidden(); }

    // Delivers the key press directly to the edit, so neither focus nor a shown window is needed.
    // The key code is 0, and only the text says what was typed.
    void Teclar(QLineEdit* e, const QString& texto) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, texto);
        QApplication::sendEvent(e, &tecla);
    }
    // The window as the user sees it, saved when QM_CAPTURA_FERRAMENTAS names a folder.
    void Capturar(const char* nome) {
        // grab() renders the window even when it is not on screen. The size check runs with or
        // without a capture folder; it compares pixels with the form's client size and so assumes
        // a device pixel ratio of 1.
        const QPixmap foto = janela->grab();
        EXPECT_EQ(foto.size(), QSize(F().ClientWidth, F().ClientHeight));
        if (const char* pasta = std::getenv("QM_CAPTURA_FERRAMENTAS"))
            foto.save(QString::fromUtf8(pasta) + "/" + nome + ".png");
    }

    // Declared before janela, so it would be destroyed after it even without the explicit reset.
    plat::UiRoteiro ui;
    std::unique_ptr<TJanelaFerramentas> janela;
};

TEST_F(JanelaFerramentasTeste, UmaFormaGlobalEnquantoAJanelaVive) {
    EXPECT_EQ(Frm_Ferramentas, &F());
    EXPECT_EQ(F().Janela(), janela.get());
    // Ending the window early shows that the global pointer is cleared with it; the reset in
    // TearDown then finds an empty pointer and does nothing.
    janela.reset();
    EXPECT_EQ(Frm_Ferramentas, nullptr);
}

TEST_F(JanelaFerramentasTeste, CliquesDoUsuarioPassamPelasRegras) {
    // Sets the units from which the moment label further down, force times length, is composed.
    AtualizarRotulosUnidades(F(), "cm", "kgf");
    // DefinirModo changes the form's records, and Sincronizar brings them to the widgets. The
    // clicks that follow need no such call, since the window updates itself after each one.
    F().DefinirModo(2);
    janela->Sincronizar();
    EXPECT_TRUE(Mostrado("Pnl_AcoesD"));
    EXPECT_FALSE(Mostrado("Pnl_Prop"));
    EXPECT_TRUE(Achar<QRadioButton>("rb_ly")->isChecked());
    EXPECT_TRUE(Mostrado("Img_Tipo6"));

    // Choosing a global direction moves the load shape from type 6 to type 1 and hides the edit
    // Edt_F1; the spin button then steps from type 1 to type 2.
    Achar<QRadioButton>("rb_gx")->click();
    EXPECT_TRUE(Achar<QRadioButton>("rb_gx")->isChecked());
    EXPECT_FALSE(Achar<QRadioButton>("rb_ly")->isChecked());
    EXPECT_TRUE(Mostrado("Img_Tipo1"));
    EXPECT_FALSE(Mostrado("Img_Tipo6"));
    EXPECT_FALSE(Mostrado("Edt_F1"));
    Achar<QToolButton>("CSpinButton1_Baixo")->click();
    EXPECT_TRUE(Mostrado("Img_Tipo2"));
    // A ticked radio clicked again changes nothing.
    Achar<QRadioButton>("rb_gx")->click();
    EXPECT_TRUE(Achar<QRadioButton>("rb_gx")->isChecked());
    // Type 2 must survive the second click. Running the direction's rule again would return to
    // type 1, as the first click did.
    EXPECT_TRUE(Mostrado("Img_Tipo2"));

    Achar<QRadioButton>("rb_mom")->click();
    EXPECT_FALSE(Achar<QRadioButton>("rb_gx")->isEnabled());
    // The literal is split because "c" is a hexadecimal digit: written as one piece, the escape
    // would run on into "cm". B7 is the middle dot.
    EXPECT_EQ(Achar<QLabel>("Lbl_unQ0")->text(), plat::AnsiParaQString("kgf\xB7" "cm"));
    Capturar("acoes_distribuidas_momento");

    F().DefinirModo(11);
    janela->Sincronizar();
    // The complete report ticks the single items and locks them, so they cannot be unticked while
    // it is chosen.
    Achar<QCheckBox>("cb_comp")->click();
    EXPECT_TRUE(Achar<QCheckBox>("cb_peso")->isChecked());
    EXPECT_FALSE(Achar<QCheckBox>("cb_peso")->isEnabled());
    EXPECT_FALSE(Achar<QCheckBox>("cb_momx")->isEnabled());
    Capturar("relatorio_completo");

    F().DefinirModo(0);
    janela->Sincronizar();
    // Emits the signal a user's choice sends, which setCurrentIndex would not do. The combo's own
    // index stays as it was, so the rule has to work from the 2 passed here.
    Achar<QComboBox>("CmbBx_TipoViga")->activated(2); // Grelha
    EXPECT_FALSE(Achar<QLineEdit>("Edt_Area")->isEnabled());
    EXPECT_TRUE(Achar<QLineEdit>("Edt_G")->isEnabled());
    // The labels must hold the Greek letters themselves, small nu and capital delta, given by code
    // point.
    EXPECT_EQ(Achar<QLabel>("Lbl_ni")->text(), QString(QChar(0x03BD)));
    EXPECT_EQ(Achar<QLabel>("Lbl_DeltaD")->text(), QString(QChar(0x0394)));
    Capturar("propriedades");
    F().DefinirModo(4);
    janela->Sincronizar();
    Capturar("vinculacao");
}

TEST_F(JanelaFerramentasTeste, FiltroDeTeclasETextoDigitado) {
    F().SelecionarTipoBarra(4);
    F().DefinirModo(0);
    janela->Sincronizar();
    QLineEdit* ni = Achar<QLineEdit>("ed_ni");
    ni->clear();
    // Four keys leave three characters: the comma is turned into a point and the letter is
    // dropped, which gives "0.3".
    for (const QString& t : {QString("0"), QString(","), QString("a"), QString("3")}) Teclar(ni, t);
    EXPECT_EQ(ni->text(), "0.3");
    // The form's record must follow the typing, since its rules read the records.
    EXPECT_EQ(F().Controle("ed_ni").Texto, "0.3");
    QLineEdit* e = Achar<QLineEdit>("Edt_ModuloElasticidade");
    e->setText("2.1E");
    // setText does not emit textEdited, so the signal is sent by hand. It carries the full number
    // while the edit still holds "2.1E", and G must come from the signal's text: 2.1E6 / (2 * (1 +
    // 0.3)) = 807692.3, with the 0.3 typed above.
    e->textEdited("2.1E6");
    EXPECT_EQ(Achar<QLineEdit>("Edt_G")->text(), "807692.3");
    // The coordinates take any key.
    F().DefinirModo(1);
    janela->Sincronizar();
    QLineEdit* x = Achar<QLineEdit>("Edt_X");
    x->clear();
    Teclar(x, "a");
    EXPECT_EQ(x->text(), "a");
}

// The section edits keep their captions and say in their hints which local axis each value
// bends about: a strong-axis value typed in the wrong one bends a beam about its weak axis.
TEST_F(JanelaFerramentasTeste, DicasDasInerciasNomeiamSeusEixos) {
    F().DefinirModo(0);
    janela->Sincronizar();
    // Each row ties an edit and its caption to two phrases its hint must contain: the local axis
    // the value turns about, and the plane of bending or, for the x axis, torsion.
    const struct {
        const char* edit;
        const char* rotulo;
        const char* eixo;
        const char* plano;
    } casos[] = {{"Edt_MomentoDeInercia", "Lbl_MomentoDeInercia", "em torno do eixo local x", "torção"},
                 {"Edt_Iy", "Lbl_Iy", "em torno do eixo local y", "plano local x-z"},
                 {"Edt_Iz", "Lbl_Iz", "em torno do eixo local z", "plano local x-y"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edit);
        const QString dica = Achar<QLineEdit>(c.edit)->toolTip();
        const QString rotulo = Achar<QLabel>(c.rotulo)->text();
        // The expected start is built from the label's current text, so caption and hint have to
        // be changed together.
        EXPECT_TRUE(dica.startsWith(rotulo + ":")) << plat::QStringParaAnsi(dica);
        EXPECT_TRUE(dica.contains(plat::AnsiParaQString(c.eixo))) << plat::QStringParaAnsi(dica);
        EXPECT_TRUE(dica.contains(plat::AnsiParaQString(c.plano))) << plat::QStringParaAnsi(dica);
    }
    // The loop would accept a caption renamed along with its hint, so the two captions are also
    // checked against fixed texts.
    EXPECT_EQ(Achar<QLabel>("Lbl_Iy")->text(), "Iy");
    EXPECT_EQ(Achar<QLabel>("Lbl_Iz")->text(), "Iz");
}

TEST_F(JanelaFerramentasTeste, ExecutarComOkECancelar) {
    F().DefinirModo(6);
    EXPECT_TRUE(F().Executar()); // the script presses the default button, OK
    EXPECT_EQ(janela->windowTitle(), plat::AnsiParaQString("Descontinuidade"));
    const int meio = F().ClientWidth / 2;
    // The two buttons sit around the middle with a gap of 8 pixels. QRect::right() is left + width
    // - 1, hence the + 1 to get the edge.
    EXPECT_EQ(janela->Btn_OK->geometry().right() + 1, meio - 4);
    EXPECT_EQ(janela->Btn_Cancel->x(), meio + 4);
    // Queues the answer for the next modal run, replacing the default press of OK.
    ui.ResponderModal(plat::PassoDialogo([this](QDialog&) {
        janela->Btn_Cancel->click();
        return int(plat::IDCANCEL);
    }));
    EXPECT_FALSE(F().Executar());

    // A failed report check keeps the form open: the script then cancels it.
    F().DefinirModo(11);
    ui.LimparMostrados();
    EXPECT_FALSE(F().Executar());
    bool mensagem = false;
    // Looks through every message shown and compares only the beginning, because the list of items
    // follows that sentence.
    for (const auto& t : ui.Mostrados())
        mensagem |= t.texto.rfind("Ao menos um dos itens abaixo deve ser selecionado!", 0) == 0;
    EXPECT_TRUE(mensagem);
}

// Checks the drawing functions without a window; the application object must still exist before
// they are called.
TEST(FigurasFerramentas, SeisFormasDeCargaDistintas) {
    AplicacaoDeTeste();
    QImage formas[6];
    for (int i = 0; i < 6; ++i) {
        formas[i] = DesenharFormaCarga(i + 1);
        EXPECT_EQ(formas[i].size(), QSize(103, 72));
        EXPECT_EQ(formas[i].pixelColor(0, 0).alpha(), 0) << i + 1; // transparent background
        // Compares each shape with those before it, 15 pairs for the six shapes, so each type can
        // be told from the others by its picture.
        for (int j = 0; j < i; ++j) EXPECT_NE(formas[i], formas[j]) << i + 1 << " " << j + 1;
        if (const char* pasta = std::getenv("QM_CAPTURA_FERRAMENTAS"))
            formas[i].save(QString::fromUtf8(pasta) + QString("/forma%1.png").arg(i + 1));
    }
    // Compares neighbouring support symbols only: 0 with 1 and 1 with 2.
    EXPECT_NE(DesenharSimboloApoio(0), DesenharSimboloApoio(1));
    EXPECT_NE(DesenharSimboloApoio(1), DesenharSimboloApoio(2));
}

} // namespace
