// The main window's two tool rows: every button shows a picture of its own and keeps the
// text and hints that the hint logic and the tests read.
#include "JanelaTeste.h"

#include <QApplication>
#include <QImage>
#include <QTabWidget>
#include <QToolButton>

#include <map>
#include <string>
#include <vector>

#include "IconesBarra.h"
#include "TextoQt.h"

namespace {

// Renders the icon at a logical side of LadoIconeBarra for the given device pixel ratio, so escala
// 2 asks for twice as many pixels per side. The result is a QImage because its == compares pixels,
// which the tests below rely on.
QImage Imagem(const QIcon& icone, qreal escala, QIcon::Mode modo = QIcon::Normal) {
    return icone.pixmap(QSize(LadoIconeBarra, LadoIconeBarra), escala, modo).toImage();
}

// Works in two passes: the first checks each button alone and stores its two renderings, the
// second compares the stored renderings pair by pair. The table is keyed by object name, so a
// button added to or renamed in either row needs its entry changed here too.
TEST_F(JanelaTeste, ToolRowsShowAPictureOfTheirOwnAndKeepTheirTexts) {
    // Each button's text as the hint logic knows it.
    const std::map<std::string, std::string> textos = {
        {"SB_Novo", "Novo Arquivo"},
        {"SB_Abrir", "Abrir Arquivo"},
        {"SB_Salvar", "Salvar Arquivo"},
        {"SB_Undo", "Desfazer"},
        {"SB_Redo", "Refazer"},
        {"SB_ZoomEnq", "Enquadrar"},
        {"SB_ZoomIn", "Mais zoom "},
        {"SB_ZoomOut", "Menos zoom"},
        {"SpeedButton4", "Enquadrar plano XY"},
        {"SpeedButton8", "Enquadrar plano XZ"},
        {"SpeedButton9", "Enquadrar plano YZ"},
        {"SpeedButton10", "Enquadrar em 3D"},
        {"SB_ExUCS", "Exibir UCS"},
        {"SB_ExMarcaNos", "Exibir marcação de nós"},
        {"SB_Mostrar", "Mostrar tudo"},
        {"SB_Imprimir", "Exportar .dxf"},
        {"SB_ZoomWindow", "Zoom janela"},
        {"SB_Pan", "Mover"},
        {"SB_CP", "CP"},
        {"SB_DEL", "Excluir"},
        {"SpeedButton5", "Avisos"},
        {"SB_ExNumNo", "Nº nós"},
        {"SB_ExNumBar", "Nº barras"},
        {"SB_ExVinc", "Vínculos"},
        {"SB_Layer", "Layers"},
        {"SB_RotXP", "Girar +5° em torno de X"},
        {"SB_RotXN", "Girar -5° em torno de X"},
        {"SB_RotYP", "Girar +5° em torno de Y"},
        {"SB_RotYN", "Girar -5° em torno de Y"},
        {"SB_RotZP", "Girar +5° em torno de Z"},
        {"SB_RotSN", "Girar -5° em torno de Z"},
        {"SB_Orbit", "Orbit"},
        {"SB_Inverter", "Inverter"},
        {"SB_Cortar", "Cortar"},
        {"SB_Esconder", "Esconder"},
        {"sbutDist", "Dist."},
        {"SpeedButton12", "Sel. plano"},
        {"SpeedButton17", "Copiar plano"},
        {"SpeedButton20", "Isolar"},
        {"SpeedButton21", "Congelar"},
        {"SpeedButton22", "Descongelar"},
        {"SB_EixosLocais", "Eixos loc."},
        {"SpeedButton18", "Tipo"},
        {"SpeedButton23", "Nós SR"},
        {"SpeedButton24", "Descont."},
        {"SB_ExNumLig", "Nº lig."},
        {"SB_LocalizarBarra", "Loc. barra"},
        {"SB_LocalizarNo", "Loc. nó"},
        {"SpeedButton33", "+Vista"},
        {"SpeedButton31", "-Vista"},
        {"SpeedButton32", "Aplicar"},
        {"sb_print", "Imprimir"},
        // the hidden twins of the rotations
        {"SpeedButton28", "Girar +5° em torno de X"},
        {"SpeedButton29", "Girar -5° em torno de X"},
        {"SpeedButton35", "Girar +5° em torno de Y"},
        {"SpeedButton36", "Girar -5° em torno de Y"},
        {"SpeedButton37", "Girar +5° em torno de Z"},
        {"SpeedButton38", "Girar -5° em torno de Z"},
    };
    // Holds a button with its renderings at scales 1 and 2, so the pair loop need not draw them
    // again. The pointer is borrowed from the window, which outlives the list.
    struct Visto {
        QToolButton* Botao;
        QImage Normal, Dobro;
    };
    std::vector<Visto> vistos;
    for (const char* linha : {"Pan_Ferramentas", "Pan_Toolbar"}) {
        auto* barra = janela->findChild<QWidget*>(linha);
        ASSERT_NE(barra, nullptr) << linha;
        // findChildren searches the whole subtree and takes hidden widgets too, which is how the
        // hidden twins of the rotations get checked.
        for (QToolButton* b : barra->findChildren<QToolButton*>()) {
            const std::string nome = b->objectName().toStdString();
            SCOPED_TRACE(nome);
            const auto texto = textos.find(nome);
            // This has to be an ASSERT: the next line dereferences the iterator, which would be
            // invalid at end().
            ASSERT_NE(texto, textos.end()) << "a button the table does not know";
            // The comparison is exact, down to the trailing space of "Mais zoom ". The text has to
            // stay set although the icon-only style checked below does not display it.
            EXPECT_EQ(plat::QStringParaAnsi(b->text()), texto->second);
            EXPECT_FALSE(b->icon().isNull());
            EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_EQ(b->size(), QSize(LadoBotaoBarra, LadoBotaoBarra));
            const QImage normal = Imagem(b->icon(), 1), dobro = Imagem(b->icon(), 2);
            // Drawn for both scales, not blown up from the small one.
            EXPECT_EQ(normal.size(), QSize(LadoIconeBarra, LadoIconeBarra));
            EXPECT_EQ(dobro.size(), QSize(LadoIconeBarra, LadoIconeBarra) * 2);
            // scaled() uses the fast transformation by default, so the large picture is compared
            // with a plain pixel doubling of the small one.
            EXPECT_NE(dobro, normal.scaled(dobro.size()));
            EXPECT_NE(Imagem(b->icon(), 1, QIcon::Disabled), normal)
                << "a disabled button must look disabled";
            vistos.push_back({b, normal, dobro});
        }
    }
    // Each button found has already matched an entry, so with unique object names equal counts
    // mean that no entry lacks its button.
    EXPECT_EQ(vistos.size(), textos.size());

    // Buttons of one hint share their picture; any two others differ at both scales.
    for (std::size_t i = 0; i < vistos.size(); ++i)
        for (std::size_t j = i + 1; j < vistos.size(); ++j) {
            const Visto& a = vistos[i];
            const Visto& b = vistos[j];
            // Both the status tip and the text must agree. SB_RotXP and SpeedButton28, for
            // example, have the same text in the table, so with equal status tips they must show
            // one picture.
            const bool mesmoSentido =
                a.Botao->statusTip() == b.Botao->statusTip() && a.Botao->text() == b.Botao->text();
            SCOPED_TRACE(a.Botao->objectName().toStdString() + " / " + b.Botao->objectName().toStdString());
            // Comparing two booleans checks both directions: different hints with one picture
            // fail, and so does one hint with two pictures.
            EXPECT_EQ(a.Normal == b.Normal, mesmoSentido);
            // The large scale is compared on its own because two icons may differ at one size and
            // coincide at the other.
            EXPECT_EQ(a.Dobro == b.Dobro, mesmoSentido);
        }
}

// The page panels keep their captions; each must fit its button on every panel and tab,
// the analysis pages' panels included.
TEST_F(JanelaTeste, PagePanelCaptionsAreNotCut) {
    // Children of a window that is not shown report isVisible() as false, and olhar would then
    // skip every button.
    janela->show();
    janela->PaineisPagina->show(); // the home page hides it
    int vistos = 0;                // buttons looked at: a hidden panel would pass unseen
    // Checks the buttons visible at the moment of the call; onde names the panel or tab in a
    // failure. Pending events are processed first, so that layout changes caused by showing a
    // panel or switching a tab have reached the widths.
    const auto olhar = [this, &vistos](const std::string& onde) {
        QApplication::processEvents();
        for (QToolButton* b : janela->PaineisPagina->findChildren<QToolButton*>()) {
            // Buttons on other panels or on tabs not in front are skipped here and get their turn
            // when their page is shown. One without text has no caption to cut.
            if (!b->isVisible() || b->text().isEmpty()) continue;
            ++vistos;
            // sizeHint() is the width the style asks for to show the contents whole, so a narrower
            // button would cut its caption.
            EXPECT_GE(b->width(), b->sizeHint().width()) << onde << ": " << b->objectName().toStdString()
                                                         << " \"" << plat::QStringParaAnsi(b->text()) << "\"";
        }
    };
    for (QWidget* painel : janela->PaineisFerramentas) {
        // Leaves exactly one tool panel showing, so the widths measured are those the layout gives
        // it when it stands alone.
        for (QWidget* p : janela->PaineisFerramentas)
            p->setVisible(p == painel);
        const std::string nome = painel->objectName().toStdString();
        // Looks at the panel as it stands before any tab is switched; for a panel without tabs
        // this is the only look.
        olhar(nome);
        // Brings each tab to the front in turn. A button outside the tab pages is looked at again
        // each time, so vistos counts looks, not distinct buttons.
        for (QTabWidget* abas : painel->findChildren<QTabWidget*>())
            for (int j = 0; j < abas->count(); ++j) {
                abas->setCurrentIndex(j);
                olhar(nome + " / " + plat::QStringParaAnsi(abas->tabText(j)));
            }
    }
    EXPECT_GT(vistos, 0);
}

} // namespace
