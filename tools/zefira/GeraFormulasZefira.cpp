// Draws the formula pictures of the wind report (fig01_ZFR.bmp .. fig19_ZFR.bmp) and the load
// figure of the multi-storey building (zfr_predio_carga.bmp) from the formulas written below.
//
//     gera_formulas_zefira <output folder>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cstdio>
#include <cstdlib>

namespace {

struct Formula {
    const char* arquivo;
    const char* texto; // UTF-8; the value the report writes follows the picture
};

// The NBR 6123 formulas the report quotes, each ending where the report's value begins.
const Formula kFormulas[] = {
    {"fig01_ZFR.bmp", "S1 = 1,0"},
    {"fig02_ZFR.bmp", "θ ≤ 3°"},
    {"fig03_ZFR.bmp", "θ ="},
    {"fig04_ZFR.bmp", "S1(z) = 1,0 + (2,5 − z/d)·tg(θ − 3°) ≥ 1 ; S1 ="},
    {"fig05_ZFR.bmp", "6° ≤ θ ≤ 17°"},
    {"fig06_ZFR.bmp", "θ ="},
    {"fig07_ZFR.bmp", "S1(z) = 1,0 + (2,5 − z/d)·0,31 ≥ 1 ; S1 ="},
    {"fig08_ZFR.bmp", "θ ≥ 45°"},
    {"fig09_ZFR.bmp", "S1 ="},
    {"fig10_ZFR.bmp", "3° < θ < 6°"},
    {"fig11_ZFR.bmp", "17° < θ < 45°"},
    {"fig12_ZFR.bmp", "S1 = 0,9 ; S1 ="},
    {"fig13_ZFR.bmp", "S2 = b·Fr·(z/10)^p ="},
    {"fig14_ZFR.bmp", "S3 ="},
    {"fig15_ZFR.bmp", "Vk = Vo·S1·S2·S3 ="},
    {"fig16_ZFR.bmp", "q = 0,613·Vk² ="},
    {"fig17_ZFR.bmp", "a1 ="},
    {"fig18_ZFR.bmp", "a2 ="},
    {"fig19_ZFR.bmp", "b1 ="},
};

QImage DesenhaFormula(const QString& texto) {
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(18);
    f.setItalic(true);
    const QFontMetrics m(f);
    QImage img(m.horizontalAdvance(texto) + 12, m.height() + 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(img.rect().adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, texto);
    return img;
}

void Seta(QPainter& p, double x0, double x1, double y) {
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(x1, y), QPointF(x1 - 7, y - 4), QPointF(x1 - 7, y + 4)}));
}

// Two elevations of the building, wind at 0° on the long face and at 90° on the short one,
// with room for the loads at (21, 92) and (253, 92) and the unit at (392, 179).
QImage DesenhaCarga() {
    QImage img(440, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    const auto predio = [&](int x0, int x1, int seta0) {
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(x0, 15, x1 - x0, 170);
        for (int y = 15 + 17; y < 185; y += 17)
            p.drawLine(x0, y, x1, y);
        for (int y : {25, 50, 75, 110, 135, 160, 180})
            Seta(p, seta0, x0 - 2, y);
    };
    predio(70, 200, 45);
    predio(302, 360, 277);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(70, 186, 130, 14), Qt::AlignCenter, QStringLiteral("0°"));
    p.drawText(QRect(302, 186, 58, 14), Qt::AlignCenter, QStringLiteral("90°"));
    return img;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("uso: gera_formulas_zefira <pasta de saída>\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString saida = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(saida);
    for (const Formula& f : kFormulas)
        if (!DesenhaFormula(QString::fromUtf8(f.texto)).save(saida + "/" + f.arquivo, "BMP")) return 1;
    if (!DesenhaCarga().save(saida + "/zfr_predio_carga.bmp", "BMP")) return 1;
    return 0;
}
