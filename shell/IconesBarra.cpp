// The tool buttons' pictures. Each is drawn on a 20 x 20 grid; lines of odd width sit on
// half units so that they fall on whole pixels at 1x and 2x alike.
#include "IconesBarra.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using Pintura = void (*)(QPainter&);

// The axis colours further down are copies of entries in this list, so those entries have to stay
// declared ahead of them.
const QColor Tinta(0x30, 0x30, 0x30);
const QColor Cinza(0xa8, 0xa8, 0xa8);
const QColor Branco(0xff, 0xff, 0xff);
const QColor Azul(0x2a, 0x6a, 0xd0);
const QColor AzulClaro(0xd6, 0xe6, 0xfa);
const QColor Vermelho(0xd0, 0x34, 0x2c);
const QColor VermelhoClaro(0xfa, 0xdc, 0xd8);
const QColor Verde(0x2c, 0x96, 0x40);
const QColor VerdeClaro(0xd8, 0xf0, 0xd8);
const QColor Amarelo(0xf2, 0xc2, 0x30);
const QColor Ocre(0x9a, 0x70, 0x10);
// The global axes keep the colours the view draws them with.
const QColor CorX = Vermelho;
const QColor CorY = Verde;
const QColor CorZ = Azul;

void Caneta(QPainter& p, const QColor& cor, qreal largura = 1.0, Qt::PenStyle estilo = Qt::SolidLine) {
    p.setPen(QPen(cor, largura, estilo, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// The filled counterpart of Caneta: the brush takes `cor` and the pen takes `contorno`. Square
// caps and mitred joins keep the corners of boxes and polygons sharp. Like Caneta it leaves its
// settings on the painter, so several shapes can follow one call.
void Preencher(QPainter& p, const QColor& cor, const QColor& contorno, qreal largura = 1.0) {
    p.setPen(QPen(contorno, largura, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(cor);
}

// Draws with whatever pen and brush are current. drawPolygon joins the last point to the first by
// itself, so callers don't repeat the starting point.
void Poligono(QPainter& p, std::initializer_list<QPointF> pontos) {
    p.drawPolygon(pontos.begin(), static_cast<int>(pontos.size()));
}

// A filled arrowhead with its tip at `ponta`, pointing away from `de`.
void Ponta(QPainter& p, QPointF ponta, QPointF de, const QColor& cor, qreal tamanho = 4.0) {
    const QPointF d = ponta - de;
    const qreal n = std::hypot(d.x(), d.y());
    // Two equal points give no direction, and the division below would be by zero, so no head is
    // drawn.
    if (n <= 0) return;
    // `u` is the direction of length 1 and `perp` is the same vector turned by 90 degrees. The
    // distance from `de` therefore has no effect on the size of the head, only its bearing counts.
    const QPointF u = d / n;
    const QPointF perp(-u.y(), u.x());
    // The base lies `tamanho` behind the tip and reaches 0.55 of it to each side: a size of 4
    // gives a head 4 long and 4.4 wide.
    const QPointF base = ponta - u * tamanho;
    // Saved and restored so that the caller's pen and brush survive the head; No, by contrast,
    // leaves its own behind.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    Poligono(p, {ponta, base + perp * (tamanho * 0.55), base - perp * (tamanho * 0.55)});
    p.restore();
}

// A line ending in an arrowhead.
void Seta(QPainter& p, QPointF de, QPointF ate, const QColor& cor, qreal largura = 1.5, qreal tamanho = 4.0) {
    // `de` and `ate` must differ, because the shaft's direction comes from dividing by the
    // distance between them.
    const QPointF d = ate - de;
    const qreal n = std::hypot(d.x(), d.y());
    Caneta(p, cor, largura);
    // The shaft stops short of the tip, or its blunt round end would show around the point. With
    // size 4 it ends 3.2 before the tip, while the head's base is 4 before it, so the two overlap
    // by 0.8 and leave no gap.
    p.drawLine(de, ate - d / n * (tamanho * 0.8));
    Ponta(p, ate, de, cor, tamanho);
}

// Letters and digits drawn as strokes in their box, so they need no font.
void Letra(QPainter& p, char c, const QRectF& caixa, const QColor& cor, qreal largura = 1.3) {
    // Maps a position given as fractions of the box to the grid, with y growing downwards. In the
    // box (4, 7, 5, 6) the point P(0.5, 0.5) becomes (6.5, 10). A letter thus stretches with its
    // box, while the stroke width stays as passed.
    const auto P = [&](qreal x, qreal y) {
        return QPointF(caixa.left() + x * caixa.width(), caixa.top() + y * caixa.height());
    };
    Caneta(p, cor, largura);
    QPainterPath t;
    switch (c) {
    case 'X':
        t.moveTo(P(0, 0));
        t.lineTo(P(1, 1));
        t.moveTo(P(1, 0));
        t.lineTo(P(0, 1));
        break;
    case 'Y':
        t.moveTo(P(0, 0));
        t.lineTo(P(0.5, 0.5));
        t.lineTo(P(1, 0));
        t.moveTo(P(0.5, 0.5));
        t.lineTo(P(0.5, 1));
        break;
    case 'Z':
        t.moveTo(P(0, 0));
        t.lineTo(P(1, 0));
        t.lineTo(P(0, 1));
        t.lineTo(P(1, 1));
        break;
    case 'D':
        t.moveTo(P(0, 0));
        t.lineTo(P(0.4, 0));
        // The control points lie outside the box, yet the curve does not: halfway along, its x is
        // 0.25 * 0.4 + 0.75 * 1.13, about 0.95 of the width.
        t.cubicTo(P(1.13, 0), P(1.13, 1), P(0.4, 1));
        t.lineTo(P(0, 1));
        t.closeSubpath();
        break;
    case 'F':
        t.moveTo(P(1, 0));
        t.lineTo(P(0, 0));
        t.lineTo(P(0, 1));
        t.moveTo(P(0, 0.48));
        t.lineTo(P(0.8, 0.48));
        break;
    case '1':
        t.moveTo(P(0.15, 0.28));
        t.lineTo(P(0.6, 0));
        t.lineTo(P(0.6, 1));
        break;
    // Draws the upright only, then falls into the minus case for the crossbar.
    case '+':
        t.moveTo(P(0.5, 0));
        t.lineTo(P(0.5, 1));
        [[fallthrough]];
    case '-':
        t.moveTo(P(0, 0.5));
        t.lineTo(P(1, 0.5));
        break;
    // A character without strokes leaves the path empty, so nothing appears; a new letter needs a
    // case of its own above.
    default:
        break;
    }
    // Caneta has cleared the brush, so the closed outline of the D stays hollow.
    p.drawPath(t);
}

// A sheet of paper with its corner folded.
void Folha(QPainter& p, qreal esquerda, qreal topo, qreal direita, qreal base) {
    // Side of the folded corner. For a sheet from (4.5, 1.5) to (15.5, 18.5) the cut runs from
    // (11.5, 1.5) to (15.5, 5.5).
    const qreal dobra = 4;
    QPainterPath f;
    f.moveTo(esquerda, topo);
    f.lineTo(direita - dobra, topo);
    f.lineTo(direita, topo + dobra);
    f.lineTo(direita, base);
    f.lineTo(esquerda, base);
    f.closeSubpath();
    Preencher(p, Branco, Tinta);
    p.drawPath(f);
    // The outline has only the slanting cut; these two strokes add the other sides of the flap,
    // and must come after the fill so as not to be painted over.
    Caneta(p, Tinta);
    p.drawPolyline(QPolygonF({QPointF(direita - dobra, topo), QPointF(direita - dobra, topo + dobra),
                              QPointF(direita, topo + dobra)}));
}

// A magnifying glass with its lens centred at `c`.
void Lupa(QPainter& p, QPointF c, qreal raio, qreal cabo = 5.5) {
    // A vector of length 1 towards the lower right, so the factors applied to it below are true
    // distances from the lens centre.
    const QPointF diagonal(std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2);
    Caneta(p, QColor(0x60, 0x48, 0x30), 3.0);
    // Drawn before the lens on purpose. The handle starts 1 outside the rim, but its round cap of
    // 1.5 reaches back to 0.5 inside it, where the lens then covers it.
    p.drawLine(c + diagonal * (raio + 1.0), c + diagonal * (raio + cabo));
    p.setPen(QPen(Tinta, 1.5));
    // The glass is slightly transparent, so what was drawn earlier shows through faintly. Anything
    // meant to be seen clearly in the lens has to be drawn after this call.
    p.setBrush(QColor(0xec, 0xf4, 0xfc, 0xe0));
    p.drawEllipse(c, raio, raio);
}

// A layer: a flat rhombus seen from above, centred on `y`.
void Camada(QPainter& p, qreal y, const QColor& cor, const QColor& contorno = Tinta) {
    p.setPen(QPen(contorno, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(cor);
    // Each rhombus is 17 wide and 8 high, so `y` has to lie between 4 and 16 for its corners to
    // stay on the grid.
    Poligono(p, {QPointF(10, y - 4), QPointF(18.5, y), QPointF(10, y + 4), QPointF(1.5, y)});
}

// A cube seen from above and in front.
void Cubo(QPainter& p, QPointF c, qreal a) {
    // `c` is the corner nearest the viewer, where the three visible faces meet, and `a` is the
    // length of an edge. The factors 0.87 and 1/2 are about the cosine and sine of 30 degrees.
    // With c = (10, 10) and a = 7.5 the top corner is (10, 2.5), the right one about (16.5, 6.25)
    // and the bottom one (10, 17.5).
    const QPointF topo = c + QPointF(0, -a), dir = c + QPointF(a * 0.87, -a / 2),
                  esq = c + QPointF(-a * 0.87, -a / 2);
    const QPointF baixo = c + QPointF(0, a), dirBaixo = dir + QPointF(0, a), esqBaixo = esq + QPointF(0, a);
    p.setPen(QPen(QColor(0x1c, 0x3c, 0x78), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(QColor(0xdf, 0xea, 0xf8));
    Poligono(p, {topo, dir, c, esq});
    p.setBrush(QColor(0x9c, 0xba, 0xe4));
    Poligono(p, {esq, c, baixo, esqBaixo});
    p.setBrush(QColor(0x66, 0x8e, 0xcc));
    Poligono(p, {c, dir, dirBaixo, baixo});
}

// A round badge in the lower right corner with its sign.
void Selo(QPainter& p, const QColor& cor, char sinal) {
    // The white rim sets the badge off from the picture beneath it, so the badge has to be drawn
    // last.
    p.setPen(QPen(Branco, 1.0));
    p.setBrush(cor);
    p.drawEllipse(QPointF(15, 15), 4.5, 4.5);
    // The tick is handled here because Letra has no strokes for 'v'; other signs go to Letra and
    // need a case there.
    if (sinal == 'v') {
        Caneta(p, Branco, 1.6);
        p.drawPolyline(QPolygonF({QPointF(12.8, 15.2), QPointF(14.5, 17), QPointF(17.4, 13.2)}));
    } else {
        Letra(p, sinal, QRectF(12.5, 12.5, 5, 5), Branco, 1.6);
    }
}

// A view: a screen frame with a small cube in it.
void Vista(QPainter& p) {
    Preencher(p, Branco, Tinta);
    p.drawRect(QRectF(1.5, 2.5, 15, 12));
    // The cube sits 1 left of the frame's middle at x = 9, which leaves more room for the badge
    // that Selo puts in the lower right corner.
    Cubo(p, QPointF(8, 8.5), 3.5);
}

// The eye of the display toggles.
void Olho(QPainter& p) {
    QPainterPath contorno;
    contorno.moveTo(1.5, 10);
    // A quadratic curve goes only halfway to its control point: with the ends at y = 10 and the
    // control at y = 1 the lid peaks at 5.5, and the lower one at 14.5. The iris, from 6.4 to
    // 13.6, fits between them.
    contorno.quadTo(10, 1, 18.5, 10);
    contorno.quadTo(10, 19, 1.5, 10);
    Preencher(p, Branco, Tinta, 1.3);
    p.drawPath(contorno);
    p.setPen(Qt::NoPen);
    p.setBrush(Azul);
    p.drawEllipse(QPointF(10, 10), 3.6, 3.6);
    p.setBrush(Tinta);
    p.drawEllipse(QPointF(10, 10), 1.5, 1.5);
}

// A plane square with its two axis letters.
void Plano(QPainter& p, char a, char b, const QColor& cor, const QColor& fundo) {
    // The letters stay in the dark ink, so the axis colour shows only in the frame and, paler, in
    // the background.
    Preencher(p, fundo, cor, 1.0);
    p.drawRect(QRectF(1.5, 3.5, 17, 13));
    Letra(p, a, QRectF(4, 7, 5, 6), Tinta, 1.4);
    Letra(p, b, QRectF(11, 7, 5, 6), Tinta, 1.4);
}

// A turn about a global axis: the axis letter inside an arrow that runs round it, counter-
// clockwise for a positive turn, with its sign in the corner.
void Rotacao(QPainter& p, char eixo, const QColor& cor, bool positivo) {
    p.save();
    if (!positivo) { // the arc runs the other way; the letter is not mirrored
        // Mirrors about x = 9.5, since x becomes 19 - x. That is the arc's own centre, so the
        // circle stays in place and only its direction flips.
        p.translate(19, 0);
        p.scale(-1, 1);
    }
    const QPointF c(9.5, 9.5);
    const qreal r = 7.0;
    // In degrees, counted counter-clockwise from three o'clock as Qt counts arcs.
    const qreal inicio = 115, varredura = 300;
    QPainterPath arco;
    arco.arcMoveTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), inicio);
    // The stroke stops 25 degrees before the full sweep to leave space for the head: it runs from
    // 115 to 390, that is 30 degrees, and the tip lies at 415, that is 55.
    arco.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), inicio, varredura - 25);
    Caneta(p, Tinta, 1.6);
    p.drawPath(arco);
    const qreal fim = (inicio + varredura) * std::numbers::pi / 180;
    // A point 30 degrees back along the circle. The chord from there to the tip gives the head a
    // slant that follows the curve.
    const qreal antes = (inicio + varredura - 30) * std::numbers::pi / 180;
    // The sine is negated because angles grow counter-clockwise while y grows downwards. At 55
    // degrees the tip falls at about (13.5, 3.8), in the upper right.
    const QPointF ponta = c + QPointF(std::cos(fim), -std::sin(fim)) * r;
    const QPointF de = c + QPointF(std::cos(antes), -std::sin(antes)) * r;
    Ponta(p, ponta, de, Tinta, 4.5);
    // Ends the mirroring before the letters are drawn; otherwise the sign would also move to the
    // lower left for negative turns.
    p.restore();
    Letra(p, eixo, QRectF(7, 6.5, 5, 6), cor, 1.5);
    Letra(p, positivo ? '+' : '-', QRectF(15.5, 15.5, 4, 4), cor, 1.4);
}

// The round caps lengthen the line by half its width at each end, which is why many pictures stop
// a bar a little early or cover its end with a node.
void Barra(QPainter& p, QPointF a, QPointF b, const QColor& cor = Tinta, qreal largura = 2.0) {
    Caneta(p, cor, largura);
    p.drawLine(a, b);
}

// Leaves the painter without a pen, so an outlined shape drawn afterwards must set one first.
void No(QPainter& p, QPointF c, const QColor& cor = Vermelho, qreal raio = 2.0) {
    p.setPen(Qt::NoPen);
    p.setBrush(cor);
    p.drawEllipse(c, raio, raio);
}

// ---------------------------------------------------------------------------------------------
// The general commands' row

void Novo(QPainter& p) {
    Folha(p, 4.5, 1.5, 15.5, 18.5);
}

void Abrir(QPainter& p) {
    Preencher(p, QColor(0xd8, 0xa2, 0x1e), Ocre);
    Poligono(p, {QPointF(1.5, 3.5), QPointF(7.5, 3.5), QPointF(9, 5.5), QPointF(16.5, 5.5),
                 QPointF(16.5, 16.5), QPointF(1.5, 16.5)});
    // The front flap comes second and hides most of the back. It shares the bottom corners and
    // leans right to x = 19, which makes the folder look open.
    Preencher(p, QColor(0xf8, 0xd4, 0x58), Ocre);
    Poligono(p, {QPointF(4.5, 8.5), QPointF(19, 8.5), QPointF(16.5, 16.5), QPointF(1.5, 16.5)});
}

void Salvar(QPainter& p) {
    p.setPen(QPen(QColor(0x14, 0x34, 0x70), 1.0));
    p.setBrush(Azul);
    p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
    Preencher(p, QColor(0xd8, 0xdc, 0xe2), QColor(0x14, 0x34, 0x70));
    p.drawRect(QRectF(6, 2.5, 8, 5));
    // Without a pen the slot keeps its exact 2 x 3 size; an outline would widen it by half a unit
    // all round.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x14, 0x34, 0x70));
    p.drawRect(QRectF(11, 3.5, 2, 3));
    Preencher(p, Branco, QColor(0x14, 0x34, 0x70));
    p.drawRect(QRectF(4.5, 10.5, 11, 7));
    Caneta(p, Cinza);
    p.drawLine(QPointF(6.5, 13), QPointF(13.5, 13));
    p.drawLine(QPointF(6.5, 15.5), QPointF(13.5, 15.5));
}

// The arrow comes back over the top and points down, as a step taken back.
void Desfazer(QPainter& p) {
    QPainterPath volta;
    volta.moveTo(15.5, 17);
    volta.lineTo(15.5, 10);
    // The arc begins at (15.5, 10), exactly where the upright ends, so no joining segment appears.
    // It sweeps 180 degrees over the top to (5, 10).
    volta.arcTo(QRectF(5, 4.5, 10.5, 11), 0, 180);
    volta.lineTo(5, 11);
    Caneta(p, Azul, 2.0);
    p.drawPath(volta);
    // With its tip at y = 16 and a size of 5.5 the head starts at 10.5, so the line's end at 11 is
    // hidden inside it.
    Ponta(p, QPointF(5, 16), QPointF(5, 10), Azul, 5.5);
}

void Refazer(QPainter& p) {
    // Mirrors about the middle of the grid, x becoming 20 - x, and reuses the undo picture. The
    // painter is left mirrored, which does no harm because Desenhar makes a new painter for each
    // picture.
    p.translate(20, 0);
    p.scale(-1, 1);
    Desfazer(p);
}

void ZoomEnquadrar(QPainter& p) {
    Lupa(p, QPointF(8, 8), 5.5);
    p.setPen(QPen(Azul, 1.0));
    p.setBrush(AzulClaro);
    // Spans 5.5 to 10.5 both ways, so it is centred in the lens at (8, 8).
    p.drawRect(QRectF(5.5, 5.5, 5, 5));
}

void ZoomMais(QPainter& p) {
    Lupa(p, QPointF(8, 8), 5.5);
    Letra(p, '+', QRectF(5, 5, 6, 6), Tinta, 1.6);
}

void ZoomMenos(QPainter& p) {
    Lupa(p, QPointF(8, 8), 5.5);
    Letra(p, '-', QRectF(5, 5, 6, 6), Tinta, 1.6);
}

void PlanoXY(QPainter& p) {
    // The frame takes the colour of the axis perpendicular to the plane, the one not named by the
    // letters: XY is drawn in Z's colour. The other two planes follow the same rule.
    Plano(p, 'X', 'Y', CorZ, AzulClaro);
}
void PlanoXZ(QPainter& p) {
    Plano(p, 'X', 'Z', CorY, VerdeClaro);
}
void PlanoYZ(QPainter& p) {
    Plano(p, 'Y', 'Z', CorX, VermelhoClaro);
}

void Vista3D(QPainter& p) {
    Cubo(p, QPointF(10, 10), 7.5);
}

void ExibirUcs(QPainter& p) {
    const QPointF o(5.5, 14.5);
    Seta(p, o, QPointF(18.5, 14.5), CorX);
    Seta(p, o, QPointF(14, 8), CorY);
    Seta(p, o, QPointF(5.5, 1.5), CorZ);
    // The square at the origin goes on last, to cover the spot where the three shafts start.
    Preencher(p, Branco, Tinta);
    p.drawRect(QRectF(3.5, 12.5, 4, 4));
}

void MarcarNos(QPainter& p) {
    Caneta(p, Tinta, 1.5);
    p.drawPolyline(
        QPolygonF({QPointF(4.5, 17.5), QPointF(4.5, 4.5), QPointF(15.5, 4.5), QPointF(15.5, 17.5)}));
    // The markers are filled and drawn over the frame, so the lines don't run through them. The
    // lower ones, centred at y = 16, reach down to 18 and hide the leg ends at 17.5.
    Preencher(p, Branco, Vermelho, 1.2);
    for (const QPointF c : {QPointF(4.5, 4.5), QPointF(15.5, 4.5), QPointF(4.5, 16), QPointF(15.5, 16)})
        p.drawRect(QRectF(c - QPointF(2, 2), QSizeF(4, 4)));
}

void MostrarTudo(QPainter& p) {
    Olho(p);
}

void ExportarDxf(QPainter& p) {
    Folha(p, 2.5, 1.5, 17.5, 18.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Azul);
    // The band lies just inside the sheet's edges at 2.5 and 17.5, so the outline stays visible on
    // both sides. It has to precede the white letters.
    p.drawRect(QRectF(3, 9, 14, 8));
    Letra(p, 'D', QRectF(4, 10.5, 3.2, 5), Branco, 1.1);
    Letra(p, 'X', QRectF(8.4, 10.5, 3.2, 5), Branco, 1.1);
    Letra(p, 'F', QRectF(12.8, 10.5, 3, 5), Branco, 1.1);
    Caneta(p, Cinza);
    // This line stops at x = 12 to keep clear of the fold, which begins at 13.5 and ends at y =
    // 5.5. The next one lies below the fold and can run further.
    p.drawLine(QPointF(5, 4.5), QPointF(12, 4.5));
    p.drawLine(QPointF(5, 6.5), QPointF(14.5, 6.5));
}

void ZoomJanela(QPainter& p) {
    Caneta(p, Tinta, 1.0, Qt::DashLine);
    p.drawRect(QRectF(1.5, 2.5, 14, 10));
    // The handle is shorter than the default to stay on the grid. With 4.5 it ends near 18.2 and
    // its cap near 19.7; the default 5.5 would take the cap to about 20.4, and it would be cut
    // off.
    Lupa(p, QPointF(12.5, 12.5), 3.5, 4.5);
}

void Mover(QPainter& p) {
    const QPointF c(10, 10);
    // Four separate arrows share the centre as their start, so their shafts join into a cross.
    for (const QPointF ponta : {QPointF(10, 1), QPointF(10, 19), QPointF(1, 10), QPointF(19, 10)})
        Seta(p, c, ponta, Tinta, 1.5, 4.5);
}

void CopiarPropriedades(QPainter& p) {
    // The brush is described upright around the origin: handle above, collar in the middle,
    // bristles below. The turn of 45 degrees is clockwise on screen, so the handle points to the
    // upper right and the bristles to the lower left. The order matters: rotating first would also
    // turn the offset.
    p.translate(11, 9);
    p.rotate(45);
    p.setPen(QPen(QColor(0x60, 0x3c, 0x18), 1.0));
    p.setBrush(QColor(0xa8, 0x6c, 0x30));
    p.drawRect(QRectF(-1.3, -10, 2.6, 6.5));
    p.setBrush(Cinza);
    p.setPen(QPen(Tinta, 1.0));
    p.drawRect(QRectF(-2.8, -3.5, 5.6, 3));
    p.setBrush(Amarelo);
    p.setPen(QPen(Ocre, 1.0));
    Poligono(p,
             {QPointF(-2.8, -0.5), QPointF(2.8, -0.5), QPointF(2.4, 5), QPointF(0, 7.5), QPointF(-2.4, 5)});
}

void Excluir(QPainter& p) {
    Caneta(p, Vermelho, 3.0);
    p.drawLine(QPointF(4.5, 4.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(15.5, 4.5), QPointF(4.5, 15.5));
}

void Avisos(QPainter& p) {
    Preencher(p, Amarelo, Ocre);
    // Replaces only the pen, to round the triangle's corners; the yellow brush from Preencher
    // stays in force.
    p.setPen(QPen(Ocre, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Poligono(p, {QPointF(10, 1.5), QPointF(18.5, 17.5), QPointF(1.5, 17.5)});
    Caneta(p, Tinta, 2.0);
    p.drawLine(QPointF(10, 7), QPointF(10, 11.5));
    // The stroke above ends at 11.5 plus a cap of 1, and the dot begins at 13.3, which leaves a
    // gap of 0.8 between them.
    No(p, QPointF(10, 14.5), Tinta, 1.2);
}

void NumerarNos(QPainter& p) {
    Barra(p, QPointF(1, 16.5), QPointF(19, 16.5), Tinta, 1.5);
    No(p, QPointF(6, 16.5), Vermelho, 2.3);
    Preencher(p, Branco, Azul, 1.2);
    p.drawEllipse(QPointF(12.5, 7.5), 5.5, 5.5);
    Letra(p, '1', QRectF(10.8, 4.5, 3.6, 6), Azul, 1.4);
}

void NumerarBarras(QPainter& p) {
    Barra(p, QPointF(1.5, 16.5), QPointF(18.5, 16.5), Tinta, 2.0);
    No(p, QPointF(1.5, 16.5), Tinta, 1.5);
    No(p, QPointF(18.5, 16.5), Tinta, 1.5);
    Preencher(p, Branco, Azul, 1.2);
    // A rectangle here and a circle in NumerarNos: the shape round the digit tells the two
    // numbering buttons apart.
    p.drawRect(QRectF(5.5, 2.5, 9, 10));
    Letra(p, '1', QRectF(8.2, 4.5, 3.6, 6), Azul, 1.4);
}

void Vinculos(QPainter& p) {
    Barra(p, QPointF(10, 1), QPointF(10, 6), Tinta, 2.0);
    Preencher(p, Branco, Tinta, 1.2);
    Poligono(p, {QPointF(10, 5.5), QPointF(15.5, 13), QPointF(4.5, 13)});
    // Drawn after the bar and the triangle so that the node covers the point where they meet.
    No(p, QPointF(10, 5.5), Vermelho, 1.8);
    Caneta(p, Tinta, 1.2);
    p.drawLine(QPointF(2.5, 14.5), QPointF(17.5, 14.5));
    Caneta(p, Tinta, 1.0);
    // Ground hatching: strokes start at x = 6, 9.5, 13 and 16.5, each slanting 3 to the left. The
    // steps are exact in binary, so rounding cannot add or drop a stroke.
    for (qreal x = 6; x <= 18; x += 3.5)
        p.drawLine(QPointF(x, 14.5), QPointF(x - 3, 18));
}

void Layers(QPainter& p) {
    // From the bottom up, since each sheet must cover part of the one below. The centres are 4
    // apart and the sheets 8 high, so they overlap by half their height.
    Camada(p, 14.5, AzulClaro);
    Camada(p, 10.5, VerdeClaro);
    Camada(p, 6.5, QColor(0xfb, 0xe6, 0x9c));
}

// ---------------------------------------------------------------------------------------------
// The view row

void GirarXPositivo(QPainter& p) {
    // The table at the end holds plain function pointers that take only a painter, so each axis
    // and direction needs a small function to fix its arguments.
    Rotacao(p, 'X', CorX, true);
}
void GirarXNegativo(QPainter& p) {
    Rotacao(p, 'X', CorX, false);
}
void GirarYPositivo(QPainter& p) {
    Rotacao(p, 'Y', CorY, true);
}
void GirarYNegativo(QPainter& p) {
    Rotacao(p, 'Y', CorY, false);
}
void GirarZPositivo(QPainter& p) {
    Rotacao(p, 'Z', CorZ, true);
}
void GirarZNegativo(QPainter& p) {
    Rotacao(p, 'Z', CorZ, false);
}

void Orbitar(QPainter& p) {
    // The tilt applies to the orbit alone; the sphere and the arrowhead are placed in untilted
    // coordinates.
    p.save();
    p.translate(10, 10);
    p.rotate(-20);
    Caneta(p, Tinta, 1.3);
    const QRectF orbita(-8.5, -4, 17, 8);
    // drawArc takes sixteenths of a degree. The arc starts at 200 degrees and sweeps 320, ending
    // at 520, that is 160, which leaves a gap of 40 degrees on the left.
    p.drawArc(orbita, 200 * 16, 320 * 16);
    p.restore();
    p.setPen(QPen(QColor(0x14, 0x34, 0x70), 1.0));
    // The light centre sits up and to the left of the sphere's own, which gives it a highlight.
    QRadialGradient brilho(QPointF(8.8, 8.8), 4.5);
    brilho.setColorAt(0, QColor(0xb8, 0xd2, 0xf4));
    brilho.setColorAt(1, Azul);
    p.setBrush(brilho);
    p.drawEllipse(QPointF(10, 10), 3.8, 3.8);
    // the arrowhead where the orbit's arc ends, on its lower left
    const qreal a = (200 + 320 - 360) * std::numbers::pi / 180,
                b = (200 + 320 - 360 - 30) * std::numbers::pi / 180;
    // Repeats the painter's move and tilt, which restore has already undone, so that the two
    // points can be computed on the untilted ellipse and then mapped. At 160 degrees the tip is
    // about (-8, -1.4) before the mapping and (2, 11.5) after it.
    QTransform t;
    t.translate(10, 10);
    t.rotate(-20);
    const QPointF ponta = t.map(QPointF(8.5 * std::cos(a), -4 * std::sin(a)));
    const QPointF de = t.map(QPointF(8.5 * std::cos(b), -4 * std::sin(b)));
    Ponta(p, ponta, de, Tinta, 4.0);
}

void InverterSelecao(QPainter& p) {
    Caneta(p, Azul, 2.0, Qt::DashLine);
    p.drawLine(QPointF(2, 3.5), QPointF(18, 3.5));
    Barra(p, QPointF(2, 16.5), QPointF(18, 16.5), Tinta, 2.0);
    // The opposed arrows run between y = 6.5 and 13.5, clear of the dashed line at 3.5 and the
    // solid one at 16.5.
    Seta(p, QPointF(7, 13.5), QPointF(7, 6.5), Tinta, 1.3, 3.5);
    Seta(p, QPointF(13, 6.5), QPointF(13, 13.5), Tinta, 1.3, 3.5);
}

void CortarPorPlano(QPainter& p) {
    // what lies beyond the plane goes pale
    Caneta(p, Cinza, 1.3);
    p.drawPolyline(QPolygonF({QPointF(10, 5.5), QPointF(17.5, 5.5), QPointF(17.5, 16.5), QPointF(10, 16.5)}));
    p.drawLine(QPointF(10, 16.5), QPointF(17.5, 5.5));
    // The dark half follows the pale one so that its line ends lie on top at x = 10, where the
    // halves meet.
    Caneta(p, Tinta, 1.5);
    p.drawPolyline(QPolygonF({QPointF(10, 5.5), QPointF(2.5, 5.5), QPointF(2.5, 16.5), QPointF(10, 16.5)}));
    p.drawLine(QPointF(2.5, 16.5), QPointF(10, 5.5));
    p.setPen(QPen(Azul, 1.0));
    // A translucent fill, so the cut through the bars can still be seen behind the plane.
    p.setBrush(QColor(0x2a, 0x6a, 0xd0, 0x60));
    Poligono(p, {QPointF(8, 3.5), QPointF(12, 1), QPointF(12, 16.5), QPointF(8, 19)});
}

void EsconderPorSelecao(QPainter& p) {
    Olho(p);
    // A white stroke of 3.5 under the red one of 2 leaves 0.75 of white on either side, which
    // separates the slash from the eye.
    Caneta(p, Branco, 3.5);
    p.drawLine(QPointF(3.5, 16.5), QPointF(16.5, 3.5));
    Caneta(p, Vermelho, 2.0);
    p.drawLine(QPointF(3.5, 16.5), QPointF(16.5, 3.5));
}

void Distancia(QPainter& p) {
    Caneta(p, Tinta, 1.0);
    p.drawLine(QPointF(2.5, 4), QPointF(2.5, 16));
    p.drawLine(QPointF(17.5, 4), QPointF(17.5, 16));
    // One dimension line made of two arrows that leave the midpoint in opposite directions; their
    // tips touch the upright lines.
    Seta(p, QPointF(10, 10.5), QPointF(2.5, 10.5), Azul, 1.2, 4.0);
    Seta(p, QPointF(10, 10.5), QPointF(17.5, 10.5), Azul, 1.2, 4.0);
    No(p, QPointF(2.5, 16), Vermelho, 1.7);
    No(p, QPointF(17.5, 16), Vermelho, 1.7);
}

void Ponteiro(QPainter& p, QPointF o) {
    Preencher(p, Branco, Tinta);
    // Keeps the white brush but swaps the mitred pen for a rounded one, as the pointer has very
    // sharp corners. `o` is the pointer's tip, and the shape extends 6.5 to the right and 10.2
    // down from it.
    p.setPen(QPen(Tinta, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Poligono(p, {o, o + QPointF(0, 9), o + QPointF(2.2, 7), o + QPointF(3.8, 10.2), o + QPointF(5.2, 9.5),
                 o + QPointF(3.7, 6.4), o + QPointF(6.5, 6.4)});
}

// A horizontal plane seen in perspective, between `topo` and `topo` + 7.
void PlanoPerspectiva(QPainter& p, qreal topo, const QColor& cor, const QColor& fundo, Qt::PenStyle estilo) {
    p.setPen(QPen(cor, 1.0, estilo, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fundo);
    Poligono(p, {QPointF(1.5, topo + 7), QPointF(6.5, topo), QPointF(18.5, topo), QPointF(13.5, topo + 7)});
}

void SelecionarPlano(QPainter& p) {
    PlanoPerspectiva(p, 10.5, Verde, VerdeClaro, Qt::SolidLine);
    Caneta(p, Vermelho, 2.0, Qt::DotLine);
    p.drawLine(QPointF(5.5, 15.5), QPointF(14.5, 12.5));
    // Last, because the pointer's tail at about y = 11.2 overlaps the plane, which begins at 10.5.
    Ponteiro(p, QPointF(9.5, 1));
}

void CopiarPlano(QPainter& p) {
    PlanoPerspectiva(p, 1.5, Verde, VerdeClaro, Qt::SolidLine);
    Barra(p, QPointF(6, 6.5), QPointF(14, 3.5), Tinta, 1.8);
    // The copy is the upper plane moved down by 10, and the dotted bar is the solid one moved by
    // the same amount: (6, 6.5) becomes (6, 16.5). A change to one should be repeated in the
    // other.
    PlanoPerspectiva(p, 11.5, Verde, Qt::transparent, Qt::DashLine);
    Caneta(p, Tinta, 1.2, Qt::DotLine);
    p.drawLine(QPointF(6, 16.5), QPointF(14, 13.5));
    Seta(p, QPointF(17.5, 5), QPointF(17.5, 14), Azul, 1.5, 4.0);
}

void IsolarLayer(QPainter& p) {
    Camada(p, 14.5, QColor(0xee, 0xee, 0xee), Cinza);
    Camada(p, 6, QColor(0xee, 0xee, 0xee), Cinza);
    // The middle sheet is drawn out of stacking order, so that the coloured one lies whole above
    // both grey ones.
    Camada(p, 10.5, QColor(0xfb, 0xe6, 0x9c), Tinta);
}

void Floco(QPainter& p, QPointF c, qreal r) {
    Caneta(p, QColor(0x1c, 0x8c, 0xd8), 1.3);
    for (int i = 0; i < 3; ++i) {
        // Three full diameters at 90, 150 and 210 degrees make six arms 60 degrees apart.
        const qreal a = (90 + i * 60) * std::numbers::pi / 180;
        const QPointF d(std::cos(a) * r, std::sin(a) * r);
        p.drawLine(c - d, c + d);
    }
}

void CongelarLayer(QPainter& p) {
    Camada(p, 14.5, AzulClaro);
    // A white disc of 5.5 goes behind the flake, whose arms reach 4.8 plus their caps, to keep it
    // apart from the layer.
    Preencher(p, Branco, Branco);
    p.drawEllipse(QPointF(13.5, 6), 5.5, 5.5);
    Floco(p, QPointF(13.5, 6), 4.8);
}

void Sol(QPainter& p, QPointF c) {
    Caneta(p, QColor(0xe0, 0x8a, 0x10), 1.2);
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * std::numbers::pi / 4;
        const QPointF d(std::cos(a), std::sin(a));
        // Eight rays 45 degrees apart, from 3.6 to 5.3 away from the centre, outside the disc of
        // radius 2.6.
        p.drawLine(c + d * 3.6, c + d * 5.3);
    }
    p.setPen(QPen(QColor(0xe0, 0x8a, 0x10), 1.0));
    p.setBrush(Amarelo);
    p.drawEllipse(c, 2.6, 2.6);
}

void DescongelarLayers(QPainter& p) {
    Camada(p, 15, AzulClaro);
    Camada(p, 11.5, VerdeClaro);
    Sol(p, QPointF(13.5, 5.5));
}

void EixosLocais(QPainter& p) {
    Barra(p, QPointF(1.5, 17.5), QPointF(18.5, 6.5), Cinza, 3.0);
    const QPointF c(8, 13.3);
    // `x` follows the bar: its slope (17, -11) scaled to length 1 is about (0.84, -0.54). `y` is
    // perpendicular to it and points down the screen, which is why the second arrow subtracts it.
    // The origin (8, 13.3) lies on the bar, so moving the bar means recomputing all three.
    const QPointF x(0.84, -0.54), y(0.54, 0.84);
    Seta(p, c, c + x * 10, CorX, 1.4, 3.5);
    Seta(p, c, c - y * 9, CorY, 1.4, 3.5);
    // A ring with a dot is the usual sign for an axis that points at the viewer.
    p.setPen(QPen(CorZ, 1.2));
    p.setBrush(Branco);
    p.drawEllipse(c, 2.2, 2.2);
    No(p, c, CorZ, 0.9);
}

void TipoBarras(QPainter& p) {
    Barra(p, QPointF(2, 4.5), QPointF(18, 4.5), Vermelho, 2.2);
    Caneta(p, Verde, 2.0, Qt::DashLine);
    p.drawLine(QPointF(2, 10.5), QPointF(18, 10.5));
    Barra(p, QPointF(4.5, 16.5), QPointF(15.5, 16.5), Azul, 2.0);
    // The rings follow the bar because their white fill has to hide its ends: the bar stops at
    // 4.5, while the left ring extends to 4.8.
    p.setPen(QPen(Azul, 1.2));
    p.setBrush(Branco);
    p.drawEllipse(QPointF(3, 16.5), 1.8, 1.8);
    p.drawEllipse(QPointF(17, 16.5), 1.8, 1.8);
}

void NosSemiRigidos(QPainter& p) {
    Barra(p, QPointF(1.5, 8.5), QPointF(5, 8.5), Tinta, 2.0);
    Caneta(p, Vermelho, 1.2);
    p.drawPolyline(QPolygonF({QPointF(5, 8.5), QPointF(6.2, 5.8), QPointF(8, 11.2), QPointF(9.8, 5.8),
                              QPointF(11.6, 11.2), QPointF(12.8, 8.5)}));
    Barra(p, QPointF(14.5, 8.5), QPointF(14.5, 18.5), Tinta, 2.0);
    // The ring covers the meeting point of spring and column. Its left edge is at 12.3, so the
    // spring's end at 12.8 disappears beneath it.
    p.setPen(QPen(Tinta, 1.2));
    p.setBrush(Branco);
    p.drawEllipse(QPointF(14.5, 8.5), 2.2, 2.2);
}

void Descontinuidades(QPainter& p) {
    Barra(p, QPointF(1.5, 10.5), QPointF(8, 10.5), Tinta, 2.2);
    Barra(p, QPointF(12, 10.5), QPointF(18.5, 10.5), Tinta, 2.2);
    // The red marks come after the bars and hide their rounded ends: the left bar's cap reaches
    // 9.1 and the mark covers up to 9.3.
    Caneta(p, Vermelho, 1.6);
    p.drawLine(QPointF(8.5, 5.5), QPointF(8.5, 15.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 15.5));
}

void NumeroLigacoes(QPainter& p) {
    Barra(p, QPointF(4.5, 1), QPointF(4.5, 19), Tinta, 2.5);
    Barra(p, QPointF(4.5, 6.5), QPointF(18.5, 6.5), Tinta, 2.5);
    // The plate goes over both bars at their joint, so it must follow them.
    Preencher(p, Amarelo, Ocre);
    p.drawRect(QRectF(5.5, 3.5, 3, 6));
    p.setPen(QPen(Ocre, 1.0));
    p.setBrush(QColor(0xfb, 0xe6, 0x9c));
    p.drawRoundedRect(QRectF(9.5, 10.5, 9, 8), 1.5, 1.5);
    Letra(p, '1', QRectF(12.2, 11.8, 3.4, 5.4), Tinta, 1.3);
}

void LocalizarBarra(QPainter& p) {
    Barra(p, QPointF(1.5, 13.5), QPointF(13, 2), Azul, 2.2);
    Lupa(p, QPointF(11, 11), 4.8, 5.0);
    // Added after the lens so that it appears at full strength inside the glass, not dimmed by it.
    Barra(p, QPointF(8.5, 9.5), QPointF(13.5, 12.5), Azul, 1.6);
}

void LocalizarNo(QPainter& p) {
    Caneta(p, Tinta, 1.5);
    p.drawPolyline(QPolygonF({QPointF(1.5, 6.5), QPointF(6.5, 6.5), QPointF(6.5, 1.5)}));
    No(p, QPointF(6.5, 6.5), Vermelho, 1.8);
    Lupa(p, QPointF(11.5, 11.5), 4.5, 5.0);
    // The same node again, slightly larger and at the lens centre, as if magnified.
    No(p, QPointF(11.5, 11.5), Vermelho, 2.0);
}

void AdicionarVista(QPainter& p) {
    Vista(p);
    // The badge overlaps the frame's lower right corner, so the view comes first; the two pictures
    // below keep the same order.
    Selo(p, Verde, '+');
}

void ApagarVista(QPainter& p) {
    Vista(p);
    Selo(p, Vermelho, '-');
}

void AplicarVista(QPainter& p) {
    Vista(p);
    Selo(p, Azul, 'v');
}

void Imprimir(QPainter& p) {
    Preencher(p, Branco, Tinta);
    p.drawRect(QRectF(5.5, 1.5, 9, 6));
    Preencher(p, QColor(0xc8, 0xcc, 0xd2), Tinta);
    p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1, 1);
    // The printed sheet is drawn over the body, from y = 12.5 while the body ends at 14.5, so that
    // it seems to come out of it. The blank sheet at the top was drawn before the body.
    Preencher(p, Branco, Tinta);
    p.drawRect(QRectF(5.5, 12.5, 9, 6));
    Caneta(p, Cinza);
    p.drawLine(QPointF(7, 15), QPointF(13, 15));
    No(p, QPointF(15.5, 10), Verde, 1.0);
}

struct Figura {
    // Compared whole and with case, so SB_Imprimir and sb_print are two different buttons: the
    // first shows ExportarDxf's picture and the second Imprimir's.
    const char* Nome;
    Pintura Pintar;
};

// The hidden twins of the rotation buttons show the same pictures.
constexpr Figura Figuras[] = {
    {"SB_Novo", Novo},
    {"SB_Abrir", Abrir},
    {"SB_Salvar", Salvar},
    {"SB_Undo", Desfazer},
    {"SB_Redo", Refazer},
    {"SB_ZoomEnq", ZoomEnquadrar},
    {"SB_ZoomIn", ZoomMais},
    {"SB_ZoomOut", ZoomMenos},
    {"SpeedButton4", PlanoXY},
    {"SpeedButton8", PlanoXZ},
    {"SpeedButton9", PlanoYZ},
    {"SpeedButton10", Vista3D},
    {"SB_ExUCS", ExibirUcs},
    {"SB_ExMarcaNos", MarcarNos},
    {"SB_Mostrar", MostrarTudo},
    {"SB_Imprimir", ExportarDxf},
    {"SB_ZoomWindow", ZoomJanela},
    {"SB_Pan", Mover},
    {"SB_CP", CopiarPropriedades},
    {"SB_DEL", Excluir},
    {"SpeedButton5", Avisos},
    {"SB_ExNumNo", NumerarNos},
    {"SB_ExNumBar", NumerarBarras},
    {"SB_ExVinc", Vinculos},
    {"SB_Layer", Layers},
    {"SB_RotXP", GirarXPositivo},
    {"SpeedButton28", GirarXPositivo},
    {"SB_RotXN", GirarXNegativo},
    {"SpeedButton29", GirarXNegativo},
    {"SB_RotYP", GirarYPositivo},
    {"SpeedButton35", GirarYPositivo},
    {"SB_RotYN", GirarYNegativo},
    {"SpeedButton36", GirarYNegativo},
    {"SB_RotZP", GirarZPositivo},
    {"SpeedButton37", GirarZPositivo},
    {"SB_RotSN", GirarZNegativo},
    {"SpeedButton38", GirarZNegativo},
    {"SB_Orbit", Orbitar},
    {"SB_Inverter", InverterSelecao},
    {"SB_Cortar", CortarPorPlano},
    {"SB_Esconder", EsconderPorSelecao},
    {"sbutDist", Distancia},
    {"SpeedButton12", SelecionarPlano},
    {"SpeedButton17", CopiarPlano},
    {"SpeedButton20", IsolarLayer},
    {"SpeedButton21", CongelarLayer},
    {"SpeedButton22", DescongelarLayers},
    {"SB_EixosLocais", EixosLocais},
    {"SpeedButton18", TipoBarras},
    {"SpeedButton23", NosSemiRigidos},
    {"SpeedButton24", Descontinuidades},
    {"SB_ExNumLig", NumeroLigacoes},
    {"SB_LocalizarBarra", LocalizarBarra},
    {"SB_LocalizarNo", LocalizarNo},
    {"SpeedButton33", AdicionarVista},
    {"SpeedButton31", ApagarVista},
    {"SpeedButton32", AplicarVista},
    {"sb_print", Imprimir},
};

QPixmap Desenhar(Pintura pintar, qreal escala) {
    // In device pixels: 20 x 20 at scale 1 and 40 x 40 at scale 2.
    QPixmap imagem(QSize(LadoIconeBarra, LadoIconeBarra) * escala);
    // Set before the painter opens, so that it works in logical units and the same drawing code
    // fills either size.
    imagem.setDevicePixelRatio(escala);
    // A new pixmap's contents are undefined, so it has to be cleared before the first stroke.
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    // Ties the 20-unit grid to the icon's side. The factor is 1 now; a side of 24 would make it
    // 1.2 and the pictures would still fill the icon. The 20.0 keeps the division from being done
    // in integers.
    p.scale(LadoIconeBarra / 20.0, LadoIconeBarra / 20.0);
    pintar(p);
    return imagem;
}

} // namespace

// Searches the table in order and draws the picture anew on each call, as nothing is cached.
// `nome` must be a valid string, because strcmp reads it.
QIcon IconeBarra(const char* nome) {
    for (const Figura& f : Figuras)
        if (std::strcmp(f.Nome, nome) == 0) {
            QIcon icone;
            // Both sizes go into one icon, and Qt picks the one that suits the screen's pixel
            // ratio.
            icone.addPixmap(Desenhar(f.Pintar, 1));
            icone.addPixmap(Desenhar(f.Pintar, 2));
            return icone;
        }
    // AplicarIconesBarra relies on this null icon to recognise buttons without a picture.
    return {};
}

void AplicarIconesBarra(QWidget* barra) {
    // The search goes through all levels below `barra`, so buttons inside nested panels are found
    // as well.
    for (QToolButton* b : barra->findChildren<QToolButton*>()) {
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid throughout the call.
        const QIcon icone = IconeBarra(b->objectName().toLatin1().constData());
        // Skipped before anything is set, so a button without a picture keeps its own size and
        // style.
        if (icone.isNull()) continue;
        b->setIcon(icone);
        b->setIconSize(QSize(LadoIconeBarra, LadoIconeBarra));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // A button of 24 round a picture of 20 leaves 2 on each side.
        b->setFixedSize(LadoBotaoBarra, LadoBotaoBarra);
        b->setAutoRaise(true);
    }
}
