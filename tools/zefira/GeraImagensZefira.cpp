// Generates the pictures and value maps the wind library reads from its "Imagens" folder, from
// the text tables in dados/: the basic-speed map and its value map, the pin, the topography
// picture, and the drag-coefficient charts with their value charts.
//
//     gera_imagens_zefira <dados folder> <output folder>
//
// The value maps carry the numbers in their red channel and are computed without any
// antialiasing, so they are reproducible byte for byte; the shown pictures are drawn for people.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- text tables

struct Poligono {
    std::string Tipo;            // "pais" or "estado XX"
    std::vector<QPointF> Pontos; // longitude, latitude
};

// One line of equal basic speed, V in m/s. The order of its points matters: LadoBaixo finds the
// low-speed side from the direction the line runs, so reversing the points would swap the sides.
struct Isopleta {
    double V = 0;
    std::vector<QPointF> Pontos;
};

// Rectangular table: Ca[i][j] belongs to R1[i] and R2[j]. InterpolaCa takes log10 of both axes and
// searches them from the low end, so the data must list positive ratios in rising order.
struct TabelaCa {
    std::vector<double> R2;              // l1/l2 of the columns
    std::vector<double> R1;              // h/l1 of the rows
    std::vector<std::vector<double>> Ca; // [row][column]
};

// Gives the lines trimmed, without the blank ones and those starting with '#', so the readers
// below handle data only. A file that cannot be opened throws, which main reports with exit code
// 1.
QStringList LinhasUteis(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("não foi possível ler " + arquivo.toStdString());
    QStringList linhas;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString l = in.readLine().trimmed();
        if (!l.isEmpty() && !l.startsWith('#')) linhas << l;
    }
    return linhas;
}

// Accepts exactly two numbers. value() gives an empty string for a missing field, whose conversion
// fails, so a short line reaches the check below instead of reading past the list.
QPointF LerPonto(const QString& linha) {
    const QStringList p = linha.split(' ', Qt::SkipEmptyParts);
    bool ok1 = false, ok2 = false;
    QPointF r(p.value(0).toDouble(&ok1), p.value(1).toDouble(&ok2));
    if (p.size() != 2 || !ok1 || !ok2) throw std::runtime_error("ponto inválido: " + linha.toStdString());
    return r;
}

// A header line opens a polygon and the points after it go to the last one opened. The whole
// header becomes Tipo, and GerarMapa compares it with "pais" exactly, so any other text is drawn
// as a state.
std::vector<Poligono> LerContorno(const QString& arquivo) {
    std::vector<Poligono> r;
    for (const QString& l : LinhasUteis(arquivo)) {
        if (l.startsWith("pais") || l.startsWith("estado")) {
            r.push_back({l.toStdString(), {}});
            continue;
        }
        if (r.empty()) throw std::runtime_error("ponto antes do primeiro polígono");
        r.back().Pontos.push_back(LerPonto(l));
    }
    return r;
}

std::vector<Isopleta> LerIsopletas(const QString& arquivo) {
    std::vector<Isopleta> r;
    for (const QString& l : LinhasUteis(arquivo)) {
        if (l.startsWith("isopleta")) {
            // The speed is the second word, so "isopleta 35" opens a line with V = 35; repeated
            // spaces between the words are skipped.
            r.push_back({l.section(' ', 1, 1, QString::SectionSkipEmpty).toDouble(), {}});
            continue;
        }
        if (r.empty()) throw std::runtime_error("ponto antes da primeira isopleta");
        r.back().Pontos.push_back(LerPonto(l));
    }
    // GerarMapa takes lines k-1 and k as neighbours with rising speeds, so a repeated or smaller
    // speed is refused here.
    for (std::size_t i = 1; i < r.size(); ++i)
        if (r[i].V <= r[i - 1].V) throw std::runtime_error("isopletas fora de ordem");
    return r;
}

// The "l1/l2" header has to come before the rows, because each row is checked against the number
// of columns read so far. The first number of a row is its h/l1 and the rest are its coefficients.
TabelaCa LerTabelaCa(const QString& arquivo) {
    TabelaCa t;
    const QStringList linhas = LinhasUteis(arquivo);
    for (const QString& l : linhas) {
        QStringList c = l.split(' ', Qt::SkipEmptyParts);
        if (c.value(0) == "l1/l2") {
            for (int i = 1; i < c.size(); ++i)
                t.R2.push_back(c[i].toDouble());
            continue;
        }
        t.R1.push_back(c.value(0).toDouble());
        std::vector<double> linha;
        for (int i = 1; i < c.size(); ++i)
            linha.push_back(c[i].toDouble());
        if (linha.size() != t.R2.size())
            throw std::runtime_error("linha de Ca incompleta: " + l.toStdString());
        t.Ca.push_back(linha);
    }
    // InterpolaCa works inside a cell between two rows and two columns, so each axis needs at
    // least two entries.
    if (t.R1.size() < 2 || t.R2.size() < 2) throw std::runtime_error("tabela de Ca vazia");
    return t;
}

// Converting to RGB888 writes a 24-bit BMP without a colour table, so the red values of the value
// maps reach the file unchanged.
void Salvar(const QImage& img, const QString& pasta, const char* nome) {
    const QString caminho = QDir(pasta).filePath(nome);
    if (!img.convertToFormat(QImage::Format_RGB888).save(caminho, "BMP"))
        throw std::runtime_error("não foi possível gravar " + caminho.toStdString());
}

// Distance from p to the polyline.
double DistanciaLinha(const QPointF& p, const std::vector<QPointF>& l) {
    // This start value is what comes back when the line has fewer than two points.
    double melhor = 1e300;
    for (std::size_t i = 0; i + 1 < l.size(); ++i) {
        const QPointF a = l[i], d = l[i + 1] - l[i];
        const double n2 = d.x() * d.x() + d.y() * d.y();
        // Position of p's projection along the segment, 0 at its start and 1 at its end. A
        // repeated point gives a zero length, and t = 0 then avoids the division. The clamp below
        // makes an end the nearest point when the projection falls outside the segment.
        double t = n2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / n2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const QPointF q = a + t * d - p;
        melhor = std::min(melhor, std::hypot(q.x(), q.y()));
    }
    return melhor;
}

// ---------------------------------------------------------------- speed map

// Equirectangular map of Brazil, scaled for the latitude of its middle.
struct Projecao {
    // Longitude -74.5, latitude 5.8 lands on pixel (10, 10), and y grows downwards as the latitude
    // falls. Kx narrows the degrees of longitude to their length at latitude 15.
    double LonMin = -74.5, LatMax = 5.8, Escala = 11.0, Margem = 10.0;
    double Kx = std::cos(15.0 * M_PI / 180.0);
    // 40.5 degrees of longitude and 40 of latitude plus both margins: 20 + 40.5 * 0.9659 * 11 =
    // 450.3 gives 451 pixels, and 20 + 440 gives 460. The literals repeat Margem, Escala and Kx,
    // so a change to one of those has to be made here too.
    int Largura = static_cast<int>(std::ceil(2 * 10.0 + 40.5 * std::cos(15.0 * M_PI / 180.0) * 11.0));
    int Altura = static_cast<int>(std::ceil(2 * 10.0 + 40.0 * 11.0));
    QPointF operator()(const QPointF& g) const {
        return {Margem + (g.x() - LonMin) * Kx * Escala, Margem + (LatMax - g.y()) * Escala};
    }
    QPolygonF operator()(const std::vector<QPointF>& g) const {
        QPolygonF p;
        for (const auto& q : g)
            p << (*this)(q);
        return p;
    }
};

// Pixels on the low-speed side of one isopleth: a 4-connected fill from a seed beside the line
// that never crosses its 8-connected trace.
std::vector<char> LadoBaixo(const QPolygonF& linha, int w, int h) {
    // The line is drawn on a scratch picture that serves as the wall of the fill. With
    // antialiasing off each pixel is plainly black or white, which lets livre test for exactly
    // 255.
    QImage barreira(w, h, QImage::Format_RGB32);
    barreira.fill(Qt::white);
    {
        QPainter p(&barreira);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(linha);
    }
    // Seed: beside the middle of the first segment that lies well inside the picture; higher
    // speeds are on the right of the line in the map, which is its left on a y-down picture.
    QPoint semente(-1, -1);
    // Takes the first segment that fits. Turning d a quarter gives the side: a segment heading
    // right, d = (10, 0), puts the seed at (0, -5) from its middle, 5 pixels above it. The
    // distance keeps the seed clear of the two-pixel pen.
    for (int i = 0; i + 1 < linha.size() && semente.x() < 0; ++i) {
        const QPointF m = (linha[i] + linha[i + 1]) / 2.0, d = linha[i + 1] - linha[i];
        // A repeated point makes n zero and s not a number, which fails the comparisons below, so
        // that segment is passed over.
        const double n = std::hypot(d.x(), d.y());
        const QPointF s = m + QPointF(d.y(), -d.x()) * (5.0 / n);
        if (s.x() > 2 && s.y() > 2 && s.x() < w - 3 && s.y() < h - 3) semente = s.toPoint();
    }
    if (semente.x() < 0) throw std::runtime_error("isopleta sem trecho dentro do mapa");
    std::vector<char> baixo(static_cast<std::size_t>(w) * h, 0);
    std::deque<QPoint> fila{semente};
    // The bounds are tested first, so neither the array nor the picture is read outside its range.
    auto livre = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && !baixo[y * w + x] && qRed(barreira.pixel(x, y)) == 255;
    };
    if (!livre(semente.x(), semente.y())) throw std::runtime_error("semente sobre a isopleta");
    // Pixels are marked when they enter the queue, not when they leave it, so none is queued
    // twice.
    baixo[semente.y() * w + semente.x()] = 1;
    while (!fila.empty()) {
        const QPoint q = fila.front();
        fila.pop_front();
        const QPoint viz[4] = {
            {q.x() + 1, q.y()}, {q.x() - 1, q.y()}, {q.x(), q.y() + 1}, {q.x(), q.y() - 1}};
        for (const QPoint& v : viz)
            if (livre(v.x(), v.y())) {
                baixo[v.y() * w + v.x()] = 1;
                fila.push_back(v);
            }
    }
    return baixo;
}

QColor CorVelocidade(int v) {
    // Pale yellow at 30 m/s to orange-red at 50 m/s.
    const double t = std::clamp((v - 30) / 20.0, 0.0, 1.0);
    return QColor::fromHsvF((55.0 - 45.0 * t) / 360.0, 0.15 + 0.55 * t, 1.0);
}

// Works out a whole speed for each pixel of the country, writes the value map from it, then
// colours the shown map from the same array, so the two pictures agree pixel by pixel.
void GerarMapa(const QString& dados, const QString& saida) {
    const Projecao pr;
    const int w = pr.Largura, h = pr.Altura;
    const auto contorno = LerContorno(QDir(dados).filePath("contorno_brasil.txt"));
    const auto isopletas = LerIsopletas(QDir(dados).filePath("isopletas_v0.txt"));

    QPainterPath pais;
    // Under the default odd-even rule, an area covered by two country polygons would come out as a
    // hole.
    pais.setFillRule(Qt::WindingFill);
    for (const auto& p : contorno)
        if (p.Tipo == "pais") pais.addPolygon(pr(p.Pontos));

    // Black marks the country. Without antialiasing a pixel is either in or out, and the loop
    // below only has to test red for zero.
    QImage mascara(w, h, QImage::Format_RGB32);
    mascara.fill(Qt::white);
    {
        QPainter p(&mascara);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(pais, Qt::black);
    }

    std::vector<QPolygonF> linhas;
    std::vector<std::vector<char>> baixo;
    for (const auto& iso : isopletas) {
        linhas.push_back(pr(iso.Pontos));
        // Both ends must lie on or beyond the picture's edge. If a line stopped inside, the fill
        // in LadoBaixo would run round its end and mark both sides as low.
        for (const QPointF& q : {linhas.back().first(), linhas.back().last()})
            if (q.x() > 0 && q.y() > 0 && q.x() < w && q.y() < h)
                throw std::runtime_error("isopleta termina dentro do mapa");
        baixo.push_back(LadoBaixo(linhas.back(), w, h));
    }

    // Each pixel's speed is interpolated between the two isopleths around it by its distances to
    // them, then raised to the whole m/s above: the library reads whole speeds, truncating.
    QImage valores(w, h, QImage::Format_RGB32);
    valores.fill(Qt::white);
    // -1 stands for a pixel outside the country; the shown map leaves such pixels white.
    std::vector<int> velocidade(static_cast<std::size_t>(w) * h, -1);
    const int n = static_cast<int>(isopletas.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (qRed(mascara.pixel(x, y)) != 0) continue;
            // The isopleths are in continuous coordinates, so distances are measured from the
            // pixel's centre and not from its corner.
            const QPointF c(x + 0.5, y + 0.5);
            int k = 0; // isopleths whose high side holds the pixel
            // Stops at the first line whose low side holds the pixel, which then lies between
            // lines k-1 and k. Below the lowest line or above the highest there is no second
            // neighbour, and the pixel takes that line's own speed.
            while (k < n && !baixo[k][y * w + x])
                ++k;
            double v;
            if (k == 0)
                v = isopletas[0].V;
            else if (k == n)
                v = isopletas[n - 1].V;
            else {
                std::vector<QPointF> a(linhas[k - 1].begin(), linhas[k - 1].end());
                std::vector<QPointF> b(linhas[k].begin(), linhas[k].end());
                const double da = DistanciaLinha(c, a), db = DistanciaLinha(c, b);
                // Between the 30 and 35 lines, a pixel 2 away from the first and 6 from the second
                // gets 30 + 5 * 2 / 8 = 31.25, stored as 32.
                v = isopletas[k - 1].V + (isopletas[k].V - isopletas[k - 1].V) * da / (da + db);
            }
            // The small subtraction keeps a rounding error from adding a whole m/s: 35.0000000001
            // stays 35 instead of becoming 36.
            const int inteira = std::clamp(static_cast<int>(std::ceil(v - 1e-9)), 30, 50);
            velocidade[y * w + x] = inteira;
            // Ten steps of red for each m/s: 30 gives 0, 32 gives 20 and 50 gives 200. Outside the
            // country the map stays white, red 255, which no speed produces.
            const int vermelho = (inteira - 30) * 10;
            valores.setPixel(x, y, qRgb(vermelho, 0, 0));
        }
    Salvar(valores, saida, "mapa_gradiente.bmp");

    QImage mapa(w, h, QImage::Format_RGB32);
    mapa.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (velocidade[y * w + x] > 0) mapa.setPixel(x, y, CorVelocidade(velocidade[y * w + x]).rgb());
    {
        QPainter p(&mapa);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(150, 150, 150), 0.8));
        for (const auto& e : contorno)
            if (e.Tipo != "pais") p.drawPolygon(pr(e.Pontos));
        // The clip cuts the isopleths at the border. It is removed before the border is drawn, or
        // the outer half of the border's stroke would be cut off as well.
        p.save();
        p.setClipPath(pais);
        p.setPen(QPen(QColor(20, 60, 160), 2.0));
        for (const auto& l : linhas)
            p.drawPolyline(l);
        p.restore();
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pais);

        QFont f("DejaVu Sans");
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        // Each line's label where it runs inside the country, about half way along that stretch.
        for (std::size_t i = 0; i < linhas.size(); ++i) {
            std::vector<QPointF> dentro;
            const QPolygonF& l = linhas[i];
            // Takes 20 samples on each segment and keeps those inside the country. The label goes
            // to the middle sample, so half way is counted in samples and long segments weigh no
            // more than short ones.
            for (int s = 0; s + 1 < l.size(); ++s)
                for (int t = 0; t < 20; ++t) {
                    const QPointF q = l[s] + (l[s + 1] - l[s]) * (t / 20.0);
                    if (pais.contains(q)) dentro.push_back(q);
                }
            // A line that does not cross the country gets no label.
            if (dentro.empty()) continue;
            const QPointF q = dentro[dentro.size() / 2];
            const QString texto = QString::number(isopletas[i].V);
            const QRectF caixa(q.x() - 10, q.y() - 7, 20, 14);
            // The white box is painted first so that the text stays readable over the line and the
            // colours.
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(caixa, 3, 3);
            p.setPen(QColor(20, 60, 160));
            p.drawText(caixa, Qt::AlignCenter, texto);
        }
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QColor(40, 40, 40));
        p.drawText(QRectF(w - 200, 14, 190, 36), Qt::AlignRight | Qt::AlignTop,
                   QString::fromUtf8("Isopletas da velocidade\nbásica V0 (m/s)"));
        f.setBold(false);
        f.setPixelSize(10);
        p.setFont(f);
        // Legend of the colour bands.
        const int lx = w - 118, ly = h - 120;
        for (int v = 30; v <= 50; v += 5) {
            // One row for each 5 m/s, 16 pixels apart: 40 m/s sits at ly + 32.
            const int yy = ly + (v - 30) / 5 * 16;
            p.fillRect(QRect(lx, yy, 22, 12), CorVelocidade(v));
            p.setBrush(Qt::NoBrush);
            p.setPen(QColor(120, 120, 120));
            p.drawRect(QRect(lx, yy, 22, 12));
            p.setPen(QColor(40, 40, 40));
            p.drawText(QPointF(lx + 28, yy + 10), QString("%1 m/s").arg(v));
        }
    }
    Salvar(mapa, saida, "mapa.bmp");
}

// The pin drawn on the map at the picked point: its tip at (10, 35); the background colour (the
// bottom-left pixel) is not painted.
void GerarPino(const QString& saida) {
    // Row 35 is the last one, so the tip touches the bottom edge, while the corner (0, 35) keeps
    // the background colour that marks the unpainted pixels.
    QImage pino(21, 36, QImage::Format_RGB32);
    const QColor fundo(255, 0, 255);
    pino.fill(fundo);
    QPainter p(&pino);
    // Antialiasing would blend the edge with the background into colours that differ from it, and
    // those would be painted as a fringe round the pin.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(60, 0, 0), 1));
    p.setBrush(QColor(210, 30, 30));
    QPolygon gota;
    gota << QPoint(10, 35) << QPoint(3, 17) << QPoint(1, 10) << QPoint(3, 4) << QPoint(7, 1) << QPoint(13, 1)
         << QPoint(17, 4) << QPoint(19, 10) << QPoint(17, 17);
    p.drawPolygon(gota);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(10, 10), 4, 4);
    // Painting has to end before the picture is read for saving.
    p.end();
    Salvar(pino, saida, "zfr_pin.bmp");
}

// ---------------------------------------------------------------- topography picture

// Three bands: flat terrain above y 130, slopes and hills from 130 to 300 (the hill drawn
// between x 53 and 306), deep valley below 300; the wizard picks the case by these bands.
void GerarFiguraS1(const QString& saida) {
    const int w = 360, h = 420;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f("DejaVu Sans");
    f.setPixelSize(12);
    f.setBold(true);
    QFont normal("DejaVu Sans");
    normal.setPixelSize(11);
    const QColor terra(190, 160, 110), linha(90, 70, 40), vento(30, 90, 200);

    // Horizontal wind arrow starting at a, its head 7 pixels long with the point at the far end.
    // It leaves the wind colour in the pen and the brush, so the drawing after it has to set its
    // own.
    auto seta = [&](QPointF a, double comprimento) {
        p.setPen(QPen(vento, 1.6));
        p.drawLine(a, a + QPointF(comprimento, 0));
        const QPointF b = a + QPointF(comprimento, 0);
        p.setBrush(vento);
        p.drawPolygon(QPolygonF() << b << b + QPointF(-7, -4) << b + QPointF(-7, 4));
    };
    // Leaves the bold font and a black pen set, so the small texts that follow a title select the
    // normal font again.
    auto titulo = [&](int y, const QString& t) {
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(8, y, w - 16, 18), Qt::AlignLeft, t);
    };
    p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    // The dashed lines stand just outside the middle band of 130 to 300, so moving a band means
    // moving its line too.
    p.drawLine(0, 129, w, 129);
    p.drawLine(0, 301, w, 301);

    // Case 1.
    titulo(6, QString::fromUtf8("Caso 1 - Terreno plano ou fracamente acidentado"));
    p.setPen(QPen(linha, 1.5));
    p.setBrush(terra);
    p.drawPolygon(QPolygonF() << QPointF(20, 100) << QPointF(110, 96) << QPointF(200, 101) << QPointF(340, 98)
                              << QPointF(340, 118) << QPointF(20, 118));
    for (int i = 0; i < 3; ++i)
        seta(QPointF(40, 45 + i * 16), 60 + i * 10);
    p.setFont(normal);
    p.setPen(Qt::black);
    p.drawText(QPointF(200, 70), QString::fromUtf8("S1 = 1,0"));

    // Case 2: the hill between x 53 and 306.
    titulo(134, QString::fromUtf8("Caso 2 - Taludes e morros"));
    QPainterPath morro;
    // The outline starts and ends at the hill's two x limits, 53 and 306. Three curves climb to a
    // crest near x 207, y 171 and come down again, and the strip down to y 295 closes the shape.
    morro.moveTo(53, 285);
    morro.lineTo(90, 285);
    morro.cubicTo(130, 285, 150, 200, 180, 180);
    morro.cubicTo(200, 168, 215, 168, 230, 178);
    morro.cubicTo(255, 196, 270, 285, 306, 285);
    morro.lineTo(306, 295);
    morro.lineTo(53, 295);
    morro.closeSubpath();
    p.setPen(QPen(linha, 1.5));
    p.setBrush(terra);
    p.drawPath(morro);
    for (int i = 0; i < 2; ++i)
        seta(QPointF(20, 200 + i * 18), 45);
    p.setFont(normal);
    p.setPen(QPen(Qt::black, 1));
    // theta: mean slope at the foot; d: distance from the crest; z: height above the terrain.
    p.drawLine(QPointF(100, 285), QPointF(150, 285));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 45 * 16
    // is 45 degrees. The box is centred on (100, 285), where the horizontal line of the angle
    // begins.
    p.drawArc(QRectF(70, 255, 60, 60), 0, 45 * 16);
    p.drawText(QPointF(134, 280), QString::fromUtf8("θ"));
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(QPointF(205, 170), QPointF(205, 250));
    p.drawLine(QPointF(150, 214), QPointF(150, 250));
    p.setPen(QPen(Qt::black, 1));
    // d and z share x 150 on the slope: d runs from there to the crest's dashed line at x 205, and
    // z goes straight up from there.
    p.drawLine(QPointF(150, 245), QPointF(205, 245));
    p.drawText(QPointF(172, 242), "d");
    p.drawLine(QPointF(150, 214), QPointF(150, 165));
    p.drawText(QPointF(154, 180), "z");
    p.drawText(QPointF(240, 160), QString::fromUtf8("S1 = f(z, d, θ)"));

    // Case 3.
    titulo(306, QString::fromUtf8("Caso 3 - Vale profundo protegido"));
    p.setPen(QPen(linha, 1.5));
    p.setBrush(terra);
    p.drawPolygon(QPolygonF() << QPointF(20, 340) << QPointF(90, 345) << QPointF(140, 395)
                              << QPointF(220, 398) << QPointF(270, 345) << QPointF(340, 338)
                              << QPointF(340, 412) << QPointF(20, 412));
    for (int i = 0; i < 2; ++i)
        seta(QPointF(40 + i * 200, 328 - i * 4), 45);
    p.setFont(normal);
    p.setPen(Qt::black);
    p.drawText(QRectF(110, 350, 140, 36), Qt::AlignCenter,
               QString::fromUtf8("protegido de ventos\nde qualquer direção"));
    p.drawText(QPointF(150, 392), QString::fromUtf8("S1 = 0,9"));
    p.end();
    Salvar(img, saida, "fator_s1.bmp");
}

// ---------------------------------------------------------------- drag charts

struct GeometriaCa {
    // Goes into both file names: 'a' gives zfr_vat.bmp for the chart and zfr_vatval.bmp for its
    // values.
    char Letra;
    int Largura, Altura;
    // X and Y are where ratio 1 falls before scaling, since log10(1) is 0. Kx and Ky are the
    // lengths of one decade, and S scales the result to pixels. Both logarithms are subtracted, so
    // larger l1/l2 lies further left and larger h/l1 further up. R1Max is the h/l1 at the top of
    // the frame.
    double R1Max, X, Kx, Y, Ky, S;
    const char* Tabela;
    const char* Titulo;
    // The h/l1 ratios that get a grid line and a label; they differ because the two charts cover
    // different heights.
    std::vector<double> MarcasR1;
};

// Interpolates linearly in the logarithms of both ratios. The arguments are already log10 values,
// h/l1 first and l1/l2 second.
double InterpolaCa(const TabelaCa& t, double lr1, double lr2) {
    // Finds the cell that holds lv and how far into it lv lies. On an axis 0.5, 1, 2 the ratio
    // 1.414 has log10 0.1505, so i = 1 and f = 0.1505 / 0.3010 = 0.5. The loop stops at the last
    // but one entry, so i + 1 stays valid, and the clamp holds the edge value outside the axis.
    auto indice = [](const std::vector<double>& eixo, double lv, double& f) {
        std::size_t i = 0;
        while (i + 2 < eixo.size() && lv > std::log10(eixo[i + 1]))
            ++i;
        const double a = std::log10(eixo[i]), b = std::log10(eixo[i + 1]);
        f = std::clamp((lv - a) / (b - a), 0.0, 1.0);
        return i;
    };
    double f1, f2;
    const std::size_t i = indice(t.R1, lr1, f1), j = indice(t.R2, lr2, f2);
    const double c00 = t.Ca[i][j], c01 = t.Ca[i][j + 1], c10 = t.Ca[i + 1][j], c11 = t.Ca[i + 1][j + 1];
    // First along l1/l2 in each of the two rows, then between the rows by f1.
    return (c00 * (1 - f2) + c01 * f2) * (1 - f1) + (c10 * (1 - f2) + c11 * f2) * f1;
}

// Computes the coefficients once for the whole picture, saves them as the value chart, then shades
// and contours the shown chart from the same numbers.
void GerarGraficoCa(const QString& dados, const QString& saida, const GeometriaCa& g) {
    const TabelaCa t = LerTabelaCa(QDir(dados).filePath(g.Tabela));
    const int w = g.Largura, h = g.Altura;
    // Pixel of a ratio on the chart, as the library reads it.
    auto px = [&](double r2) { return std::trunc(std::trunc(g.X - g.Kx * std::log10(r2)) * g.S); };
    // Cuts to a whole number both before and after scaling, and both cuts count. For the first
    // chart in main, h/l1 = 2 gives 295 - 342.12 * 0.30103 = 192.01, cut to 192, and 192 * 0.7 =
    // 134.4, cut to 134.
    auto py = [&](double r1) { return std::trunc(std::trunc(g.Y - g.Ky * std::log10(r1)) * g.S); };
    // The inverses work from the pixel's centre and give the logarithm, not the ratio. Row 134 of
    // the first chart gives (295 - 134.5 / 0.7) / 342.12 = 0.3006, a ratio of about 2.
    auto lr2 = [&](double x) { return (g.X - (x + 0.5) / g.S) / g.Kx; };
    auto lr1 = [&](double y) { return (g.Y - (y + 0.5) / g.S) / g.Ky; };
    const double lr1Min = std::log10(0.5), lr1Max = std::log10(g.R1Max);
    const double lr2Min = std::log10(0.2), lr2Max = std::log10(4.0);

    // Every pixel carries a value, the edges holding beyond the chart's ranges, so that any
    // reading the library makes lands on a coefficient.
    std::vector<double> ca(static_cast<std::size_t>(w) * h);
    QImage valores(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v =
                InterpolaCa(t, std::clamp(lr1(y), lr1Min, lr1Max), std::clamp(lr2(x), lr2Min, lr2Max));
            // Kept unrounded for the shading and the contours; only the value chart holds
            // hundredths.
            ca[y * w + x] = v;
            // Red is Ca in hundredths, so 1.27 is stored as 127. The clamp keeps it from 1 to 255,
            // so coefficients from 2.55 up share the value 255.
            valores.setPixel(x, y, qRgb(std::clamp(static_cast<int>(std::lround(v * 100.0)), 1, 255), 0, 0));
        }
    const std::string nomeValores = std::string("zfr_v") + g.Letra + "tval.bmp";
    Salvar(valores, saida, nomeValores.c_str());

    // The largest l1/l2 gives the left edge and the largest h/l1 the top. For the first chart that
    // is x from 29 to 390 and y from 19 to 277. The loops below index ca with these, so a new
    // geometry has to keep its frame inside the picture.
    const int x0 = static_cast<int>(px(4.0)), x1 = static_cast<int>(px(0.2));
    const int y0 = static_cast<int>(py(g.R1Max)), y1 = static_cast<int>(py(0.5));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double v = ca[y * w + x];
            // Shading runs from blue at Ca 0.7 to orange at 2.2 and holds the end colours beyond.
            const double s = std::clamp((v - 0.7) / 1.5, 0.0, 1.0);
            img.setPixel(x, y, QColor::fromHsvF((200.0 - 170.0 * s) / 360.0, 0.08 + 0.25 * s, 1.0).rgb());
        }
    QPainter p(&img);
    // Contour of each tenth of Ca, where it falls between a pixel and its neighbour.
    std::vector<std::vector<QPoint>> curvas(40);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double v = ca[y * w + x];
            // In the last column or row the pixel stands in for its missing neighbour, which gives
            // no crossing and no read beyond the frame.
            const double vd = x < x1 ? ca[y * w + x + 1] : v, vb = y < y1 ? ca[(y + 1) * w + x] : v;
            for (int k = 5; k < 40; ++k) {
                const double c = k / 10.0;
                // The lower bound is excluded and the upper one included, so a pixel exactly on a
                // level is not counted again with a higher neighbour: 1.2 is crossed between 1.15
                // and 1.2 but not between 1.2 and 1.25.
                if ((std::min(v, vd) < c && c <= std::max(v, vd)) ||
                    (std::min(v, vb) < c && c <= std::max(v, vb))) {
                    img.setPixel(x, y, qRgb(30, 60, 150));
                    curvas[k].push_back({x, y});
                }
            }
        }
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont f("DejaVu Sans");
    f.setPixelSize(10);
    p.setFont(f);
    for (int k = 0; k < 40; ++k) {
        // Contours of fewer than 8 pixels stay drawn but get no label.
        if (curvas[k].size() < 8) continue;
        // The pixels were collected row by row, so the middle one lies in a middle row of the
        // contour.
        const QPoint q = curvas[k][curvas[k].size() / 2];
        const QString texto = QString::number(k / 10.0, 'f', 1).replace('.', ',');
        const QRectF caixa(q.x() - 11, q.y() - 6, 22, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(caixa);
        p.setPen(QColor(30, 60, 150));
        p.drawText(caixa, Qt::AlignCenter, texto);
    }
    // Frame, ticks and axis names.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(x0, y0, x1 - x0, y1 - y0));
    for (double r2 : {0.2, 0.3, 0.5, 1.0, 2.0, 3.0, 4.0}) {
        const int x = static_cast<int>(px(r2));
        p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
        p.drawLine(x, y0, x, y1);
        p.setPen(QColor(40, 40, 40));
        p.drawLine(x, y1, x, y1 + 4);
        p.drawText(QRectF(x - 15, y1 + 5, 30, 12), Qt::AlignCenter, QString::number(r2).replace('.', ','));
    }
    for (double r1 : g.MarcasR1) {
        const int y = static_cast<int>(py(r1));
        p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
        p.drawLine(x0, y, x1, y);
        p.setPen(QColor(40, 40, 40));
        p.drawLine(x1, y, x1 + 4, y);
        p.drawText(QRectF(x1 + 6, y - 6, 30, 12), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(r1).replace('.', ','));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawText(QRectF(x0, y1 + 17, x1 - x0, 12), Qt::AlignCenter, QString::fromUtf8("l1/l2"));
    p.drawText(QRectF(x1 + 4, y0 - 16, w - x1 - 4, 12), Qt::AlignLeft, QString::fromUtf8("h/l1"));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(x0, 2, x1 - x0, 14), Qt::AlignLeft, QString::fromUtf8(g.Titulo));
    p.end();
    const std::string nome = std::string("zfr_v") + g.Letra + "t.bmp";
    Salvar(img, saida, nome.c_str());
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object is built, which is when Qt picks its platform.
    // With the offscreen one the tool runs without a display, and the application object is still
    // needed for drawing text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        // Exit codes: 2 for wrong arguments, 1 for a failure while generating, 0 when all pictures
        // are written. A failure leaves the pictures already saved in the output folder.
        std::fprintf(stderr, "uso: gera_imagens_zefira <pasta dos dados> <pasta de saída>\n");
        return 2;
    }
    const QString dados = QString::fromLocal8Bit(argv[1]), saida = QString::fromLocal8Bit(argv[2]);
    try {
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(saida)) throw std::runtime_error("não foi possível criar a pasta de saída");
        GerarMapa(dados, saida);
        GerarPino(saida);
        GerarFiguraS1(saida);
        // The values follow the order of GeometriaCa's fields. R1Max matches the last h/l1 mark,
        // so the top grid line falls on the frame.
        GerarGraficoCa(dados, saida,
                       {'a',
                        426,
                        314,
                        6.0,
                        281.0,
                        396.97,
                        295.0,
                        342.12,
                        0.7,
                        "ca_alta_turbulencia.txt",
                        "Ca - vento de alta turbulência",
                        {0.5, 1, 2, 3, 4, 5, 6}});
        GerarGraficoCa(dados, saida,
                       {'b',
                        434,
                        401,
                        40.0,
                        309.0,
                        475.0,
                        528.0,
                        300.0,
                        0.6,
                        "ca_baixa_turbulencia.txt",
                        "Ca - vento de baixa turbulência",
                        {0.5, 1, 2, 5, 10, 20, 40}});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gera_imagens_zefira: %s\n", e.what());
        return 1;
    }
    return 0;
}
