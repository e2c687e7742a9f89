#pragma once
// What the canvas implementations share and nobody else needs: fonts, text placement, the
// geometry of arcs and the pixel rasterizer of the image canvas.
#include "Canvas.h"

#include <QFont>
#include <QPointF>
#include <QRect>

#include <span>
#include <vector>

namespace plat::interno {

// The Qt font of a canvas font on a device of `ppi` pixels per inch.
QFont QFontDe(const Fonte& f, int ppi, bool semSuavizacao);
// Fonts need a GUI application; without one texts are not drawn and are measured by the
// fixed rule below.
bool FontesDisponiveis();
// Fixed metrics: with e = |height in pixels|, every character advances (e + 1) / 2 pixels
// (one more when bold) and a line is e + (e + 3) / 4 pixels high.
Tamanho MedidaFixa(const Fonte& f, int ppi, std::string_view texto);

// Where a text goes: translate to `origem`, rotate by `angulo` (degrees, Qt's sense), then
// the baseline starts at (inicioX, linhaBase) and the text's box is `caixa`.
struct PosicaoTexto {
    QPointF origem;
    double angulo = 0;
    int inicioX = 0;
    int linhaBase = 0;
    QRect caixa;
};
PosicaoTexto PosicionarTexto(int x, int y, int largura, int ascendente, int descendente, unsigned alinhamento,
                             int orientacao);

// Ellipse of the box (x1, y1)-(x2, y2) through the centres of its outer pixels, and the
// parameters of an arc on it (t1 > t0; counter-clockwise on the screen).
struct GeometriaArco {
    double cx = 0, cy = 0, rx = 0, ry = 0, t0 = 0, t1 = 0;
};
GeometriaArco Arco(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
double AnguloRaio(double cx, double cy, double rx, double ry, double px, double py);
// Points (cx + rx cos t, cy - ry sin t) from t0 to t1, about one per pixel of curve.
std::vector<QPointF> PontosArco(double cx, double cy, double rx, double ry, double t0, double t1);

// On and off runs of the broken pen styles, in pixels of a 96 ppi screen; empty for solid.
std::span<const int> PadraoDoEstilo(EstiloCaneta estilo);

// The rasterizer (pixel runs of lines and shapes) is in CanvasRaster.h.

// Whether a pixel lies on a hatch line of the style (Solid: every pixel).
bool NoHachurado(EstiloPincel estilo, int x, int y);

} // namespace plat::interno
