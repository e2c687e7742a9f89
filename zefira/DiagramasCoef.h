#pragma once
// The small plan diagrams of the wall and roof pressure coefficients and the section with the
// internal-pressure arrows. Each drawing depends only on its arguments: it clears the picture
// it is given, sizes it and draws on it with the canvas of the platform (whole pixels, y down).
#include "Canvas.h"

#include <QImage>

#include <array>
#include <string_view>

namespace zefira {

// Arrow from (x1, y1) to (x2, y2) with a head 7 units long and 4 wide, filled in the pen colour;
// nothing for equal points.
void DesenhaSeta(plat::Canvas& c, double x1, double y1, double x2, double y2);
// The same arrow, drawn from (x2, y2) to (x1, y1) when reverso.
void DesenhaSetaSentido(plat::Canvas& c, double x1, double y1, double x2, double y2, bool reverso);
// Text centred on (x, y) in the current font.
void TextoCentrado(plat::Canvas& c, int x, int y, std::string_view texto);
// A rectangle with that pen colour and brush; the canvas's pen and brush are put back after.
void RetanguloPreenchido(plat::Canvas& c, plat::Cor caneta, plat::Cor pincel, plat::EstiloPincel estilo,
                         const plat::Retangulo& r);

// Walls, wind at 0° (273 × 289).
void DesenhaCpeParedes0(QImage& bmp, double A1B1, double A2B2, double A3B3, double C, double D);
// Walls, wind at 90° (273 × 289).
void DesenhaCpeParedes90(QImage& bmp, double A, double B, double C1D1, double C2D2);
// Roof of the building type (201 × 257); angulo 0, 90, -90, or negative for the local
// coefficients of the two-slope roof (val[0..3] the coefficients, val[4] the zone size).
void DesenhaCpeTelhado(QImage& bmp, int tipoEdificacao, int angulo, const std::array<double, 6>& val);
// Section of the building type with the internal-pressure arrows of Cpi (250 × 170).
void DesenhaCpi(QImage& bmp, int tipoEdificacao, double cpi);
// A Cpi as its two decimals show it: one that rounds to zero is zero, so that a balance closing
// on zero a few hundred-millionths below it reads 0.00, not -0.00, and draws no suction.
double CpiMostrado(double cpi);

} // namespace zefira
