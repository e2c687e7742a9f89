/*
 * Draws small plan and section pictures of a building with its wind pressure coefficients written
 * on them. Each picture function first replaces the image through Limpa, then makes a canvas on it
 * and draws at fixed pixel positions, so a coefficient changes the text written and never the size
 * of a box. The roof function picks one of three drawings by building type and hands it the angle
 * and six values, whose meaning depends on both. The canvas keeps its pen, brush and pen position
 * between calls, so the order of the Caneta calls decides how the lines after them look. The sign
 * of a value matters only in DesenhaCpi, where it turns the arrows.
 */
#include "DiagramasCoef.h"

#include "CanvasImagem.h"
#include "F_PressaoDin.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zefira {

using plat::Canvas;
using plat::EstiloCaneta;
using plat::EstiloPincel;

namespace {

// Coefficients and zone sizes all pass through here, so they share the two-decimal form.
std::string Valor(double v) {
    return FormataNumero(v, "0.00");
}

// The picture cleared in white at its size, in the format the canvas draws on.
void Limpa(QImage& bmp, int largura, int altura) {
    // This assigns a new image, so it has to run before a canvas is made on bmp.
    bmp = QImage(largura, altura, QImage::Format_RGB32);
    bmp.fill(Qt::white);
}

// Leaves the pen position at (x2, y2); DesenhaCpi continues from there with a bare LineTo.
void Linha(Canvas& c, int x1, int y1, int x2, int y2) {
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// Rectangles are given corner to corner in either order, as the drawings list them.
void Caixa(Canvas& c, int x1, int y1, int x2, int y2) {
    c.Rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// Because the style defaults to Solid, a call with a width alone also ends a run of dash-dot
// lines. The pen colour is left as it is.
void Caneta(Canvas& c, int largura, EstiloCaneta estilo = EstiloCaneta::Solid) {
    c.Pen.Width = largura;
    c.Pen.Style = estilo;
}

} // namespace

void DesenhaSeta(Canvas& c, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double L = std::sqrt(dx * dx + dy * dy);
    // Equal points have no direction, and the divisions below would be by zero.
    if (L == 0) return;
    // (ux, uy) is the unit vector along the arrow and atras the distance from the tail to the base
    // of the head. From (136, 10) to (136, 40) the length is 30 and atras 23, so the head has its
    // base corners at (138, 33) and (134, 33) and its tip at (136, 40). Under 7 pixels of length
    // atras is negative and the head starts behind the tail.
    const double ux = dx / L, uy = dy / L, atras = L - 7;
    Linha(c, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
    const plat::Ponto p[3] = {
        {static_cast<int>(x1 + ux * atras + uy * 2), static_cast<int>(y1 + uy * atras - ux * 2)},
        {static_cast<int>(x2), static_cast<int>(y2)},
        {static_cast<int>(x1 + ux * atras - uy * 2), static_cast<int>(y1 + uy * atras + ux * 2)},
    };
    // The head needs the brush in the pen colour; the caller's whole brush is kept and put back,
    // since the roof drawings mix arrows with hatched fills.
    const plat::Pincel antes = c.Brush;
    c.Brush.Color(c.Pen.Color);
    c.Polygon(p);
    c.Brush = antes;
}

void DesenhaSetaSentido(Canvas& c, double x1, double y1, double x2, double y2, bool reverso) {
    if (reverso)
        DesenhaSeta(c, x2, y2, x1, y1);
    else
        DesenhaSeta(c, x1, y1, x2, y2);
}

void TextoCentrado(Canvas& c, int x, int y, std::string_view texto) {
    // Half the extent is taken in whole pixels: a text 25 wide centred on x = 136 starts at 124.
    const plat::Tamanho t = c.TextExtent(texto);
    c.TextOut(x - t.cx / 2, y - t.cy / 2, texto);
}

void RetanguloPreenchido(Canvas& c, plat::Cor caneta, plat::Cor pincel, EstiloPincel estilo,
                         const plat::Retangulo& r) {
    const plat::Caneta penAntes = c.Pen;
    const plat::Pincel brushAntes = c.Brush;
    c.Pen.Color = caneta;
    c.Brush.Color(pincel);
    c.Brush.Style(estilo);
    Caixa(c, r.Left, r.Top, r.Right, r.Bottom);
    // The pen width is not put back because nothing here changes it; the brush changes in colour
    // and style and returns whole.
    c.Pen.Color = penAntes.Color;
    c.Pen.Style = penAntes.Style;
    c.Brush = brushAntes;
}

void DesenhaCpeParedes0(QImage& bmp, double A1B1, double A2B2, double A3B3, double C, double D) {
    // The building is the 80 by 140 rectangle in the middle. The boxes around it stand for the
    // pressure on each stretch of wall, 35, 25 and 12 pixels deep down the sides. These depths are
    // fixed, so the drawing shows the pattern and the numbers carry the values.
    Limpa(bmp, 273, 289);
    plat::CanvasImagem c(bmp);
    Caneta(c, 2);
    c.Rectangle(96, 100, 176, 240);
    Caneta(c, 1);
    DesenhaSeta(c, 136, 10, 136, 40);
    c.TextOut(146, 15, "0°");
    Caixa(c, 61, 99, 96, 136);
    // The boxes of the right wall are listed from their outer edge inwards, 211 before 175; Caixa
    // sorts the corners.
    Caixa(c, 211, 99, 175, 136);
    Caixa(c, 71, 135, 96, 171);
    Caixa(c, 201, 135, 175, 171);
    Caixa(c, 84, 170, 96, 240);
    Caixa(c, 188, 170, 175, 240);
    Caixa(c, 96, 75, 175, 100);
    Caixa(c, 96, 239, 175, 252);
    Caneta(c, 1, EstiloCaneta::DashDot);
    Linha(c, 96, 135, 116, 135);
    Linha(c, 175, 135, 156, 135);
    Linha(c, 96, 170, 175, 170);
    Caneta(c, 1);
    DesenhaSeta(c, 96, 99, 61, 99);
    DesenhaSeta(c, 96, 135, 61, 135);
    DesenhaSeta(c, 175, 99, 210, 99);
    DesenhaSeta(c, 175, 135, 210, 135);
    DesenhaSeta(c, 96, 170, 71, 170);
    DesenhaSeta(c, 175, 170, 200, 170);
    DesenhaSeta(c, 96, 205, 84, 205);
    DesenhaSeta(c, 96, 239, 84, 239);
    DesenhaSeta(c, 175, 205, 187, 205);
    DesenhaSeta(c, 175, 239, 187, 239);
    // The step of 19.5 gives five arrows, at t = 0, 19.5, 39, 58.5 and 78, which DesenhaSeta
    // truncates to x = 96, 115, 135, 154 and 174. The limit of 80 is the width of the building.
    for (double t = 0; t < 80; t += 19.5)
        DesenhaSeta(c, 96 + t, 75, 96 + t, 99);
    // Twice the step of the upper row gives three arrows, at x = 96, 135 and 174.
    for (double t = 0; t < 80; t += 39)
        DesenhaSeta(c, 96 + t, 240, 96 + t, 251);
    // The two side walls share one value per stretch, so each of the three is written on the left
    // and again on the right.
    c.TextOut(26, 110, Valor(A1B1));
    c.TextOut(216, 110, Valor(A1B1));
    c.TextOut(36, 145, Valor(A2B2));
    c.TextOut(206, 145, Valor(A2B2));
    c.TextOut(46, 200, Valor(A3B3));
    c.TextOut(196, 200, Valor(A3B3));
    TextoCentrado(c, 136, 60, Valor(C));
    TextoCentrado(c, 136, 265, Valor(D));
    c.TextOut(101, 110, "A1");
    c.TextOut(156, 110, "B1");
    c.TextOut(101, 145, "A2");
    c.TextOut(156, 145, "B2");
    c.TextOut(101, 200, "A3");
    c.TextOut(156, 200, "B3");
    TextoCentrado(c, 136, 110, "C");
    TextoCentrado(c, 136, 230, "D");
}

void DesenhaCpeParedes90(QImage& bmp, double A, double B, double C1D1, double C2D2) {
    Limpa(bmp, 273, 289);
    plat::CanvasImagem c(bmp);
    Caneta(c, 2);
    c.Rectangle(106, 74, 186, 214);
    TextoCentrado(c, 126, 84, "C1");
    TextoCentrado(c, 166, 84, "C2");
    TextoCentrado(c, 126, 204, "D1");
    TextoCentrado(c, 166, 204, "D2");
    TextoCentrado(c, 116, 144, "A");
    TextoCentrado(c, 176, 144, "B");
    Caneta(c, 1);
    DesenhaSeta(c, 5, 144, 35, 144);
    TextoCentrado(c, 17, 134, "90°");
    // The upper and lower walls mirror each other: 35 pixels deep over the C1 and D1 half and 20
    // over the C2 and D2 half. The arrows at x = 146, where the halves meet, take the deeper 35.
    Caixa(c, 105, 39, 147, 74);
    Caixa(c, 146, 54, 186, 74);
    Caixa(c, 105, 249, 147, 213);
    Caixa(c, 146, 234, 186, 213);
    Caixa(c, 81, 73, 106, 214);
    Caixa(c, 198, 73, 185, 214);
    // Five rows, y = 73 to 213 in steps of 35. The left arrows run towards the wall and the right
    // ones away from it, whatever the signs of A and B.
    for (int y = 73; y <= 213; y += 35) {
        DesenhaSeta(c, 81, y, 105, y);
        DesenhaSeta(c, 186, y, 197, y);
    }
    DesenhaSeta(c, 105, 73, 105, 39);
    DesenhaSeta(c, 146, 73, 146, 39);
    DesenhaSeta(c, 185, 73, 185, 54);
    DesenhaSeta(c, 105, 215, 105, 249);
    DesenhaSeta(c, 146, 215, 146, 249);
    DesenhaSeta(c, 185, 215, 185, 234);
    TextoCentrado(c, 126, 29, Valor(C1D1));
    TextoCentrado(c, 126, 259, Valor(C1D1));
    TextoCentrado(c, 166, 44, Valor(C2D2));
    TextoCentrado(c, 166, 244, Valor(C2D2));
    TextoCentrado(c, 56, 144, Valor(A));
    TextoCentrado(c, 221, 144, Valor(B));
}

namespace {

// Two-slope roof; a negative angle shows the local coefficients.
void TelhadoDuasAguas(Canvas& c, int angulo, const std::array<double, 6>& v) {
    const bool local = angulo < 0;
    const int d = local ? -10 : 0; // the local view sits 10 pixels higher
    Caneta(c, 2);
    c.Rectangle(54, 47 + d, 146, 208 + d);
    Linha(c, 100, 47 + d, 100, 207 + d);
    Caneta(c, 1, EstiloCaneta::DashDot);
    Linha(c, 54, 128 + d, 146, 128 + d);
    Linha(c, 54, 87 + d, 146, 87 + d);
    Caneta(c, 1);
    if (angulo == 0) {
        DesenhaSeta(c, 100, 10, 100, 40);
        c.TextOut(110, 15, "0°");
    } else if (angulo == 90) {
        DesenhaSeta(c, 5, 128, 35, 128);
        TextoCentrado(c, 17, 118, "90°");
    }
    if (!local) {
        TextoCentrado(c, 77, 70, Valor(v[0]));
        TextoCentrado(c, 123, 70, Valor(v[1]));
        TextoCentrado(c, 77, 114, Valor(v[2]));
        TextoCentrado(c, 123, 114, Valor(v[3]));
        TextoCentrado(c, 77, 168, Valor(v[4]));
        TextoCentrado(c, 123, 168, Valor(v[5]));
        TextoCentrado(c, 77, 59, "E");
        TextoCentrado(c, 123, 59, "G");
        TextoCentrado(c, 77, 102, "F");
        TextoCentrado(c, 123, 102, "H");
        TextoCentrado(c, 77, 156, "I");
        TextoCentrado(c, 123, 156, "J");
        return;
    }
    // One local zone: its place on the roof, the hatch that marks it, the sample of that hatch in
    // the legend below the plan, and where its coefficient is written.
    struct Zona {
        plat::Retangulo r;
        EstiloPincel hachura;
        plat::Retangulo legenda;
        int xValor, yValor;
    };
    // The order of the zones is the order of v[0] to v[3]. Their strips have a fixed width in
    // pixels; the real size is only written, as v[4].
    const Zona zonas[4] = {
        {{54, 37, 100, 49}, EstiloPincel::BDiagonal, {31, 210, 47, 226}, 51, 210},
        {{54, 48, 65, 78}, EstiloPincel::FDiagonal, {31, 230, 47, 246}, 51, 230},
        {{54, 77, 65, 119}, EstiloPincel::Horizontal, {100, 210, 116, 226}, 120, 210},
        {{101, 36, 111, 119}, EstiloPincel::DiagCross, {100, 230, 116, 246}, 120, 230},
    };
    for (const Zona& z : zonas)
        RetanguloPreenchido(c, plat::clBlack, plat::clBlack, z.hachura, z.r);
    const std::string tamanho = Valor(v[4]);
    // Three dimension marks follow, one down the left side and two along the top, each made of two
    // extension lines and a crossing line. All carry the same size text.
    Linha(c, 31, 37, 54, 37);
    Linha(c, 31, 49, 54, 49);
    Linha(c, 36, 31, 36, 54);
    TextoCentrado(c, 13, 43, tamanho);
    Linha(c, 54, 37, 54, 20);
    Linha(c, 65, 37, 65, 20);
    Linha(c, 48, 26, 71, 26);
    TextoCentrado(c, 59, 14, tamanho);
    Linha(c, 100, 37, 100, 20);
    Linha(c, 111, 37, 111, 20);
    Linha(c, 94, 26, 117, 26);
    TextoCentrado(c, 105, 14, tamanho);
    c.Brush.Style(EstiloPincel::Solid);
    TextoCentrado(c, 77, 58, "E");
    TextoCentrado(c, 123, 58, "G");
    TextoCentrado(c, 77, 98, "F");
    TextoCentrado(c, 123, 98, "H");
    TextoCentrado(c, 77, 158, "I");
    TextoCentrado(c, 123, 158, "J");
    // The legend repeats each hatch next to its value. v[5] is not read in the local view.
    for (int i = 0; i < 4; ++i) {
        RetanguloPreenchido(c, plat::clBlack, plat::clBlack, zonas[i].hachura, zonas[i].legenda);
        c.TextOut(zonas[i].xValor, zonas[i].yValor, Valor(v[i]));
    }
}

// At angle 0 the roof has three rows and uses all six values. At other angles it has two rows and
// reads only v[0] to v[3]. An angle other than 0, 90 and -90 still gets the profile and the
// values, but no wind arrow.
void TelhadoUmaAgua(Canvas& c, int angulo, const std::array<double, 6>& v) {
    Caneta(c, 2);
    c.Rectangle(54, 47, 146, 208);
    if (angulo != 0) {
        // the roof profile seen from the end
        const plat::Ponto perfil[4] = {{54, 36}, {54, 13}, {146, 24}, {146, 36}};
        c.Polyline(perfil);
    }
    Caneta(c, 1, EstiloCaneta::DashDot);
    Linha(c, 100, 47, 100, 207);
    Linha(c, 54, 128, 146, 128);
    if (angulo == 0) Linha(c, 54, 87, 146, 87);
    Caneta(c, 1);
    if (angulo == 0) {
        DesenhaSeta(c, 100, 10, 100, 40);
        c.TextOut(110, 15, "0°");
        TextoCentrado(c, 77, 70, Valor(v[0]));
        TextoCentrado(c, 123, 70, Valor(v[1]));
        TextoCentrado(c, 77, 114, Valor(v[2]));
        TextoCentrado(c, 123, 114, Valor(v[3]));
        TextoCentrado(c, 77, 168, Valor(v[4]));
        TextoCentrado(c, 123, 168, Valor(v[5]));
        TextoCentrado(c, 77, 59, "H");
        TextoCentrado(c, 123, 59, "L");
        TextoCentrado(c, 77, 102, "H");
        TextoCentrado(c, 123, 102, "L");
        TextoCentrado(c, 77, 156, "I");
        TextoCentrado(c, 123, 156, "J");
        return;
    }
    if (angulo == 90) {
        DesenhaSeta(c, 5, 128, 35, 128);
        DesenhaSeta(c, 5, 24.5, 35, 24.5);
        TextoCentrado(c, 17, 118, "90°");
        TextoCentrado(c, 17, 14, "90°");
    } else if (angulo == -90) {
        DesenhaSeta(c, 196, 128, 166, 128);
        DesenhaSeta(c, 196, 24.5, 166, 24.5);
        TextoCentrado(c, 184, 118, "-90°");
        TextoCentrado(c, 184, 14, "-90°");
    }
    TextoCentrado(c, 77, 87, Valor(v[0]));
    TextoCentrado(c, 123, 87, Valor(v[1]));
    TextoCentrado(c, 77, 168, Valor(v[2]));
    TextoCentrado(c, 123, 168, Valor(v[3]));
    TextoCentrado(c, 77, 99, "H");
    TextoCentrado(c, 123, 99, "L");
    TextoCentrado(c, 77, 156, "I");
    TextoCentrado(c, 123, 156, "J");
}

// At 0° three lines across the plan make four strips, with one value each from v[0] to v[3]. At
// 90° five lines down the plan make six strips and all six values are used. Any other angle leaves
// the plan with its lines and no values.
void TelhadoArco(Canvas& c, int angulo, const std::array<double, 6>& v) {
    Caneta(c, 2);
    c.Rectangle(54, 47, 146, 208);
    Caneta(c, 1, EstiloCaneta::DashDot);
    if (angulo == 0) {
        for (int y : {133, 105, 76})
            Linha(c, 54, y, 146, y);
    } else {
        for (int x : {70, 85, 100, 114, 129})
            Linha(c, x, 47, x, 207);
    }
    Caneta(c, 1);
    if (angulo == 0) {
        DesenhaSeta(c, 100, 10, 100, 40);
        c.TextOut(110, 15, "0°");
        TextoCentrado(c, 123, 62, Valor(v[0]));
        TextoCentrado(c, 123, 91, Valor(v[1]));
        TextoCentrado(c, 123, 119, Valor(v[2]));
        TextoCentrado(c, 100, 168, Valor(v[3]));
        TextoCentrado(c, 77, 62, "A");
        TextoCentrado(c, 77, 91, "B");
        TextoCentrado(c, 77, 119, "C");
        TextoCentrado(c, 100, 156, "D");
        return;
    }
    if (angulo != 90) return;
    DesenhaSeta(c, 5, 128, 35, 128);
    TextoCentrado(c, 17, 118, "90°");
    // The strips are too narrow for a number, so each pass draws a leader to either side and
    // writes the values in the margins. The leaders start near the middle of a strip, x = 92, 77,
    // 62 on the left and 107, 122, 137 on the right, and each pair sits 20 pixels above the last
    // so that the texts do not collide.
    for (int k = 0; k < 3; ++k) {
        const int y = 198 - 20 * k;
        Linha(c, 92 - 15 * k, y, 5, y);
        Linha(c, 107 + 15 * k, y, 196, y);
        TextoCentrado(c, 17, y - 9, Valor(v[k]));
        TextoCentrado(c, 184, y - 9, Valor(v[5 - k]));
    }
}

} // namespace

void DesenhaCpeTelhado(QImage& bmp, int tipoEdificacao, int angulo, const std::array<double, 6>& val) {
    Limpa(bmp, 201, 257);
    plat::CanvasImagem c(bmp);
    switch (tipoEdificacao) {
    case 0: TelhadoDuasAguas(c, angulo, val); break;
    case 1: TelhadoUmaAgua(c, angulo, val); break;
    case 2: TelhadoArco(c, angulo, val); break;
    default: break; // the multi-storey building has no roof diagram
    }
}

double CpiMostrado(double cpi) {
    // The limit is half of the last decimal shown: -0.004 becomes 0, while -0.005 keeps its value
    // and sign.
    return std::fabs(cpi) < 0.005 ? 0.0 : cpi;
}

void DesenhaCpi(QImage& bmp, int tipoEdificacao, double cpi) {
    // Done before anything is drawn, so the text and the arrow direction agree: -0.004 reads 0.00
    // and its arrows point outwards.
    cpi = CpiMostrado(cpi);
    Limpa(bmp, 250, 170);
    plat::CanvasImagem c(bmp);
    c.Pen = plat::Caneta{};
    c.Brush = plat::Pincel{};
    c.Font.Color = plat::clBlack;
    switch (tipoEdificacao) {
    case 0: {
        // The first point is repeated at the end to close the outline with the floor line.
        const plat::Ponto p[] = {{25, 153}, {25, 68}, {125, 17}, {225, 68}, {225, 153}, {25, 153}};
        c.Polyline(p);
        break;
    }
    case 1: {
        const plat::Ponto p[] = {{25, 153}, {25, 68}, {225, 17}, {225, 153}, {25, 153}};
        c.Polyline(p);
        break;
    }
    case 2:
        Linha(c, 25, 153, 25, 68);
        // The box of the ellipse is 200 by 102 with its centre at (125, 68), so the arc starts and
        // ends at the tops of the two walls.
        c.Arc(25, 17, 225, 119, 225, 68, 25, 69);
        Linha(c, 225, 68, 225, 153);
        // Continues from the foot of the right wall, where Linha left the pen, to draw the floor.
        c.LineTo(25, 153);
        break;
    // Other building types get no outline, but the arrows and the value are still drawn.
    default: break;
    }
    const bool reverso = cpi < 0; // suction points the arrows into the building
    DesenhaSetaSentido(c, 75, 114.75, 37.5, 114.75, reverso);
    // The roof arrows stand at right angles to the two-slope roof, which rises 51 in 100 pixels;
    // the same four arrows serve every building type.
    DesenhaSetaSentido(c, 100.30, 92.12, 83.43, 59.04, reverso);
    DesenhaSetaSentido(c, 149.70, 92.12, 166.57, 59.04, reverso);
    DesenhaSetaSentido(c, 175, 114.75, 212.5, 114.75, reverso);
    TextoCentrado(c, 125, 114, Valor(cpi));
}

} // namespace zefira
