#pragma once
// What the canvas implementations share and nobody else needs: fonts, text placement, the
// geometry of arcs and the pixel rasterizer of the image canvas.
#include "Canvas.h"

#include <QFont>
#include <QPointF>
#include <QRect>

#include <functional>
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

// Rasterizer. Pixel (x, y) has its centre at the point (x, y). Shapes come out as
// horizontal runs [x0, x1) of one row, always inside the clip rectangle.
struct Span {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};
using Spans = std::vector<Span>;
using Emissor = std::function<void(int y, int x0, int x1)>;

// Sorts the runs and merges the ones that overlap or touch, so each pixel appears once.
void Normalizar(Spans& s);
// The pixels of a that are not in b (both normalized).
Spans Subtrair(const Spans& a, const Spans& b);

// Thin line from a to b, b left out. The broken pattern (on/off runs) is followed from
// `fase`, which advances by the line's pixel count.
void LinhaFina(Ponto a, Ponto b, std::span<const int> padrao, long long& fase, const Retangulo& recorte,
               const Emissor& e);
// The pixels nearer than `raio` to the segment a-b (a wide line with round ends).
void Capsula(QPointF a, QPointF b, double raio, const Retangulo& recorte, const Emissor& e);
// Inside of a closed polygon, alternate rule: the pixels whose centre lies inside, a centre
// on a left or top edge counting as inside and one on a right or bottom edge not.
void PreencherPoligono(std::span<const QPointF> pontos, const Retangulo& recorte, const Emissor& e);
// The outline of a path drawn with a pen of the width and style given (width <= 1: thin,
// pixel by pixel, with the broken pattern; wider: solid, round ends and joins).
void Contorno(std::span<const QPointF> pontos, bool fechado, int largura, EstiloCaneta estilo,
              const Retangulo& recorte, const Emissor& e);

// Whether a pixel lies on a hatch line of the style (Solid: every pixel).
bool NoHachurado(EstiloPincel estilo, int x, int y);

} // namespace plat::interno
