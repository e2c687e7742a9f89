/*
 * Paints the module's picture in code and shows it in a borderless dialog of fixed size. The
 * picture function takes a size and depends on no form, and the constructor creates the label
 * before the step that fills it.
 */
#include "Unit1.h"

#include "Texto.h"
#include "TextoQt.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace zefira {

QString LegendaSplash() {
    // The literal is Windows-1252 like every text of the module.
    return plat::AnsiParaQString("Ações do vento em edificações");
}

QImage ImagemSplash(int largura, int altura) {
    QImage img(largura, altura, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, altura);
    g.setColorAt(0, QColor(46, 48, 146));
    g.setColorAt(1, QColor(120, 170, 220));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::white);
    // Wind lines behind the name.
    for (int i = 0; i < 6; ++i) {
        // Lines are 18 pixels apart: the first is at y = 70 from x = 30, the last at y = 160 from
        // x = 90.
        const int y = 70 + i * 18;
        p.drawLine(30 + i * 12, y, largura - 90 + i * 6, y);
    }
    QFont f(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(0, 80, largura, 80), Qt::AlignCenter, QStringLiteral("Zefira"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 150, largura, 30), Qt::AlignCenter, LegendaSplash());
    return img;
}

TfrmSplash::TfrmSplash(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    resize(460, 268);
    // Needs Image1 to exist, and its fixed 456 by 265 replaces the size set just above.
    FormCreate();
}

void TfrmSplash::FormCreate() {
    setFixedSize(456, 265);
    Image1->setGeometry(0, 0, 456, 265);
    Image1->setPixmap(QPixmap::fromImage(ImagemSplash(456, 265)));
}

} // namespace zefira
