/*
 * Shows a picture with the version written over it, either as an about box or as a splash window.
 * The constructor loads or paints the picture, fits the dialog to it and prepares a timer without
 * starting it. The dialog ends through accept, on a mouse press caught by the event filter or when
 * the timer runs out. ModoSplash turns the press off, so a splash also needs IniciarTemporizador
 * to close by itself. Changing window flags hides a visible widget, so ModoSplash belongs before
 * showing.
 */
#include "U_AboutBox.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "Arquivos.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"

namespace {

constexpr int LarguraImagem = 442;
constexpr int AlturaImagem = 452;

// The program's own picture when the bitmap beside the program is missing: a portal frame
// over a blue sky.
QPixmap ImagemPadrao() {
    QImage imagem(LarguraImagem, AlturaImagem, QImage::Format_RGB32);
    QPainter p(&imagem);
    QLinearGradient fundo(0, 0, 0, AlturaImagem);
    fundo.setColorAt(0, QColor(16, 40, 96));
    fundo.setColorAt(1, QColor(70, 130, 190));
    p.fillRect(imagem.rect(), fundo);
    p.setPen(QPen(QColor(230, 230, 230), 6));
    // The columns at 90 and 352 are centred on 221, half the image's width, where the two rafters
    // meet.
    const int base = 360, topo = 200, esquerda = 90, direita = 352, cumeeira = 140;
    p.drawLine(esquerda, base, esquerda, topo);
    p.drawLine(direita, base, direita, topo);
    p.drawLine(esquerda, topo, LarguraImagem / 2, cumeeira);
    p.drawLine(direita, topo, LarguraImagem / 2, cumeeira);
    p.setPen(QColor(255, 255, 255));
    QFont fonte(QStringLiteral("DejaVu Sans"), 28, QFont::Bold);
    p.setFont(fonte);
    p.drawText(QRect(0, 380, LarguraImagem, 50), Qt::AlignCenter, QStringLiteral("Quelmar3D"));
    return QPixmap::fromImage(imagem);
}

} // namespace

TFrm_AboutBox::TFrm_AboutBox(QWidget* dono) : QDialog(dono) {
    setObjectName("Frm_AboutBox");
    setWindowTitle(plat::AnsiParaQString("About"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    const std::string bitmap = plat::PastaPrograma() + "bw_main.dll";
    QPixmap figura;
    // The format is named because the file's extension doesn't tell it. A missing file skips the
    // load, and either failure leads to the painted picture.
    if (!plat::ArquivoExiste(bitmap) || !figura.load(plat::AnsiParaQString(bitmap), "BMP"))
        figura = ImagemPadrao();
    Image1->setPixmap(figura);
    Image1->setFixedSize(figura.size());
    Image1->installEventFilter(this);
    layout->addWidget(Image1);

    // A child of the picture and not of the layout, so it floats above the image and is placed by
    // hand.
    lbl_versao = new QLabel(plat::AnsiParaQString("Versão"), Image1);
    lbl_versao->setObjectName("lbl_versao");
    QFont fonte(QStringLiteral("Arial"), 12, QFont::Bold);
    lbl_versao->setFont(fonte);
    lbl_versao->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lbl_versao->move(6, 6);
    ltestes = new QLabel(Image1);
    ltestes->setObjectName("ltestes");
    ltestes->hide();

    const std::string programa = plat::PastaPrograma() + "quelmar3d";
    // Without this file the label keeps its plain text and shows no number.
    if (plat::ArquivoExiste(programa + ".versao")) {
        const plat::VersaoArquivo v = plat::LerVersaoArquivo(programa);
        lbl_versao->setText(plat::AnsiParaQString("Versão: " + std::to_string(v.Maior) + "." +
                                                  std::to_string(v.Menor) + "." + std::to_string(v.Revisao) +
                                                  "." + std::to_string(v.Compilacao)));
    }
    // No layout sizes this label, so it must be refitted once its text is final.
    lbl_versao->adjustSize();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(4000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // With no margins and a picture of fixed size, the hint equals the picture's size.
    setFixedSize(sizeHint());
}

void TFrm_AboutBox::ModoSplash() {
    FecharAoClicar = false;
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
}

void TFrm_AboutBox::IniciarTemporizador() {
    Timer1->start();
}

void TFrm_AboutBox::Image1Click() {
    accept();
}

void TFrm_AboutBox::Timer1Timer() {
    accept();
}

bool TFrm_AboutBox::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == Image1 && e->type() == QEvent::MouseButtonPress && FecharAoClicar) {
        Image1Click();
        // Consumes the press; other events go on to the base class.
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}
