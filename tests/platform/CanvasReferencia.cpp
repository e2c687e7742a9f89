// A frozen copy of the image canvas's line and shape rasterizer as it was before its fast
// paths, kept as the measure they must match pixel for pixel. Texts and copies are left out:
// only figures are compared.
#include "CanvasReferencia.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace referencia {

using namespace plat;

namespace {

// A run of pixels in row y from x0 up to but not including x1. {4, 2, 5} covers pixels 2, 3 and 4,
// and x1 <= x0 means an empty run.
struct Span {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};
using Spans = std::vector<Span>;
using Emissor = std::function<void(int y, int x0, int x1)>;

// Pattern lengths in pixels, alternately drawn and skipped, starting with drawn. Each has an even
// number of entries so the period ends on a gap. The periods are 24, 6, 24 and 24; LinhaFina's
// table has room for 32, so a longer pattern would be cut there.
constexpr std::array<int, 2> kTraco{18, 6};
constexpr std::array<int, 2> kPonto{3, 3};
constexpr std::array<int, 4> kTracoPonto{9, 6, 3, 6};
constexpr std::array<int, 6> kTracoPontoPonto{9, 3, 3, 3, 3, 3};

// Collects consecutive pixels of one row into one run before emitting it.
class Juntador {
public:
    // Keeps a reference to the emitter, which must therefore outlive this object.
    explicit Juntador(const Emissor& e) : e_(e) {}
    // The last run has no following pixel to push it out, so it is emitted here.
    ~Juntador() { Esvaziar(); }
    // A run grows at either end, because lines are also walked from right to left: pixels 5, 4, 3
    // of one row become the single run [3, 6). Any other pixel closes the open run and starts a
    // new one.
    void Pixel(int x, int y) {
        if (aberto_ && y == y_ && x == x1_) {
            ++x1_;
            return;
        }
        if (aberto_ && y == y_ && x == x0_ - 1) {
            --x0_;
            return;
        }
        Esvaziar();
        aberto_ = true;
        y_ = y;
        x0_ = x;
        x1_ = x + 1;
    }
    // Clearing aberto_ makes a second call harmless, and emits nothing when no pixel ever came.
    void Esvaziar() {
        if (aberto_) e_(y_, x0_, x1_);
        aberto_ = false;
    }

private:
    const Emissor& e_;
    bool aberto_ = false;
    int y_ = 0, x0_ = 0, x1_ = 0;
};

long long PisoDiv(__int128 a, __int128 b) {
    // floor(a / b) for b > 0
    __int128 q = a / b;
    // C++ division truncates towards zero, so a negative inexact quotient is one too high: -7 / 2
    // gives -3 with remainder -1, corrected to -4.
    if ((a % b != 0) && (a < 0)) --q;
    return static_cast<long long>(q);
}

// Rounds to the nearest pixel with halves going up: 2.5 becomes 3 and -2.5 becomes -2. The clamp
// comes before the cast because converting a double outside the range of int is undefined.
int ArredondarPixel(double v) {
    constexpr double limite = 1e9; // far outside any surface, still a valid int
    return static_cast<int>(std::floor(std::clamp(v, -limite, limite) + 0.5));
}

std::span<const int> PadraoDoEstilo(EstiloCaneta estilo) {
    switch (estilo) {
    case EstiloCaneta::Dash:
        return kTraco;
    case EstiloCaneta::Dot:
        return kPonto;
    case EstiloCaneta::DashDot:
        return kTracoPonto;
    case EstiloCaneta::DashDotDot:
        return kTracoPontoPonto;
    default:
        // An empty pattern stands for an unbroken line.
        return {};
    }
}

// Sorts by row and start, then merges runs that overlap or touch: [2, 5) and [5, 9) in one row
// become [2, 9). Afterwards each pixel is covered once, which the modes that combine with the old
// pixel depend on. The write position n never passes the run being read, so this works in place.
void Normalizar(Spans& s) {
    std::sort(s.begin(), s.end(),
              [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    std::size_t n = 0;
    for (const Span& sp : s) {
        if (sp.x1 <= sp.x0) continue;
        if (n > 0 && s[n - 1].y == sp.y && sp.x0 <= s[n - 1].x1) {
            s[n - 1].x1 = std::max(s[n - 1].x1, sp.x1);
        } else {
            s[n++] = sp;
        }
    }
    s.resize(n);
}

// Returns the parts of a that b does not cover. Both lists must already be normalized. In one row,
// [0, 10) minus [2, 4) and [6, 12) gives [0, 2) and [4, 6), and x, now 12, leaves no tail.
Spans Subtrair(const Spans& a, const Spans& b) {
    Spans r;
    std::size_t j = 0;
    for (const Span& sp : a) {
        // Runs of b that end before this run cannot touch later ones either, so j never moves
        // back. The inner loop uses its own k, since one run of b may cut several runs of a.
        while (j < b.size() && (b[j].y < sp.y || (b[j].y == sp.y && b[j].x1 <= sp.x0)))
            ++j;
        int x = sp.x0;
        for (std::size_t k = j; k < b.size() && b[k].y == sp.y && b[k].x0 < sp.x1; ++k) {
            if (b[k].x0 > x) r.push_back({sp.y, x, b[k].x0});
            x = std::max(x, b[k].x1);
        }
        if (x < sp.x1) r.push_back({sp.y, x, sp.x1});
    }
    return r;
}

// Draws a one-pixel line by stepping along its longer axis and rounding the other coordinate.
// Leaving out the end pixel keeps the joint of two successive segments from being drawn twice. The
// phase carries the dash position from one segment to the next.
void LinhaFina(Ponto a, Ponto b, std::span<const int> padrao, long long& fase, const Retangulo& recorte,
               const Emissor& e) {
    // Widened before subtracting, because the difference of two ints may not fit an int.
    const long long dx = static_cast<long long>(b.X) - a.X;
    const long long dy = static_cast<long long>(b.Y) - a.Y;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const long long n = std::max(adx, ady); // pixels drawn: the end point is left out
    const long long fase0 = fase;
    // Advanced by the full length before any early return, so a segment outside the clip still
    // moves the dashes of the next one.
    fase += n;
    if (n == 0 || recorte.Vazio()) return;

    // A pixel pattern of the broken styles, one entry per pixel of its period.
    std::array<bool, 32> liga{};
    // Stays 0 for an empty pattern, which the drawing loop takes as every pixel on.
    long long periodo = 0;
    for (std::size_t k = 0; k < padrao.size(); ++k)
        for (int m = 0; m < padrao[k] && periodo < 32; ++m)
            liga[static_cast<std::size_t>(periodo++)] = (k % 2 == 0);

    // Equal lengths count as x-major. As n is above 0 here, aMaior is positive and can be divided
    // by.
    const bool xMaior = adx >= ady;
    const long long sMaior = (xMaior ? dx : dy) < 0 ? -1 : 1;
    const long long sMenor = (xMaior ? dy : dx) < 0 ? -1 : 1;
    const long long aMaior = xMaior ? adx : ady, aMenor = xMaior ? ady : adx;
    const long long inicioMaior = xMaior ? a.X : a.Y, inicioMenor = xMaior ? a.Y : a.X;
    const long long loMaior = xMaior ? recorte.Left : recorte.Top;
    // Right and Bottom are exclusive, hence the last coordinate inside is one less.
    const long long hiMaior = (xMaior ? recorte.Right : recorte.Bottom) - 1;
    const long long loMenor = xMaior ? recorte.Top : recorte.Left;
    const long long hiMenor = (xMaior ? recorte.Bottom : recorte.Right) - 1;

    // Steps whose major coordinate lies inside the clip: at most the clip's size.
    long long i0 = sMaior > 0 ? loMaior - inicioMaior : inicioMaior - hiMaior;
    // When the coordinate falls, the high edge of the clip is met first. Starting at 10 with a
    // clip of 0 to 7, step 3 reaches 7 and step 10 reaches 0.
    long long i1 = sMaior > 0 ? hiMaior - inicioMaior : inicioMaior - loMaior;
    i0 = std::max(i0, 0LL);
    i1 = std::min(i1, n - 1);
    if (i0 > i1) return;
    // Minor offset of step i: floor((2 i aMenor + aMaior) / (2 aMaior)), kept incrementally
    // from the first step inside the clip.
    const __int128 num0 = static_cast<__int128>(2) * i0 * aMenor + aMaior;
    const long long den = 2 * aMaior;
    // For a line from (0, 0) to (5, 2) den is 10 and the offsets of steps 0 to 4 are 0, 0, 1, 1,
    // 2. The start is worked in 128 bits because the product of a step and a length can pass 64
    // bits for extreme coordinates.
    long long desvio = PisoDiv(num0, den);
    long long resto = static_cast<long long>(num0 - static_cast<__int128>(desvio) * den);
    Juntador j(e);
    for (long long i = i0; i <= i1; ++i) {
        // The phase counts from the segment's own start and not from the clip edge, so clipping
        // does not shift the dashes.
        const bool ligado = periodo == 0 || liga[static_cast<std::size_t>((fase0 + i) % periodo)];
        const long long menor = inicioMenor + sMenor * desvio;
        // A pixel outside in the minor direction is skipped without ending the loop, since a
        // slanted line may enter the clip later.
        if (ligado && menor >= loMenor && menor <= hiMenor) {
            const long long maior = inicioMaior + sMaior * i;
            if (xMaior)
                j.Pixel(static_cast<int>(maior), static_cast<int>(menor));
            else
                j.Pixel(static_cast<int>(menor), static_cast<int>(maior));
        }
        // aMenor is at most aMaior, so each step adds at most den and one subtraction brings the
        // remainder back below it.
        resto += 2 * aMenor;
        if (resto >= den) {
            resto -= den;
            ++desvio;
        }
    }
}

// Fills the pixels whose integer position is nearer than raio to the segment, which gives round
// ends. The shape is convex, so each row is one interval: the union of the two end discs' chords
// and the band between them.
void Capsula(QPointF a, QPointF b, double raio, const Retangulo& recorte, const Emissor& e) {
    if (recorte.Vazio() || raio <= 0) return;
    const double yMin = std::min(a.y(), b.y()) - raio, yMax = std::max(a.y(), b.y()) + raio;
    const int l0 = std::max<double>(recorte.Top, std::floor(yMin));
    const int l1 = std::min<double>(recorte.Bottom - 1, std::ceil(yMax));
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    const double comp = std::sqrt(l2);
    const double inf = std::numeric_limits<double>::infinity();
    for (int y = l0; y <= l1; ++y) {
        double lo = inf, hi = -inf;
        // Empty pieces are ignored; lo and hi stay infinite when none applies, and the row is then
        // skipped.
        auto juntar = [&](double p, double q) {
            if (p < q) {
                lo = std::min(lo, p);
                hi = std::max(hi, q);
            }
        };
        for (const QPointF& c : {a, b}) {
            const double d = y - c.y();
            if (std::abs(d) < raio) {
                const double s = std::sqrt(raio * raio - d * d);
                juntar(c.x() - s, c.x() + s);
            }
        }
        // A segment of no length is just its disc, and the divisions below need a direction.
        if (l2 > 0) {
            // Points whose distance to the segment's line is below the radius and whose
            // projection falls on the segment; u is x measured from a.
            const double v = y - a.y();
            double p1 = -inf, q1 = inf;
            // On a horizontal segment the distance is the same along the whole row, so the row is
            // taken whole or not at all; p1 = inf makes the interval empty.
            if (dy == 0) {
                if (!(std::abs(dx * v) < raio * comp)) p1 = inf;
            } else {
                p1 = (dx * v - raio * comp) / dy;
                q1 = (dx * v + raio * comp) / dy;
                // Dividing by a negative dy reverses the bounds.
                if (p1 > q1) std::swap(p1, q1);
            }
            double p2 = -inf, q2 = inf;
            // On a vertical segment the projection depends on y alone, so again the row is in or
            // out as a whole.
            if (dx == 0) {
                if (dy * v < 0 || dy * v > l2) p2 = inf;
            } else {
                p2 = (-dy * v) / dx;
                q2 = (l2 - dy * v) / dx;
                if (p2 > q2) std::swap(p2, q2);
            }
            juntar(a.x() + std::max(p1, p2), a.x() + std::min(q1, q2));
        }
        if (lo >= hi) continue;
        // Both ends are strict: floor(lo) + 1 is the first integer above lo and ceil(hi) excludes
        // hi itself. With lo = 2 and hi = 5 the pixels are 3 and 4.
        const double x0 = std::max<double>(recorte.Left, std::floor(lo) + 1);
        const double x1 = std::min<double>(recorte.Right, std::ceil(hi));
        if (x0 < x1) e(y, static_cast<int>(x0), static_cast<int>(x1));
    }
}

// Scanline filling by the even-odd rule, testing each pixel at its integer position. Left and top
// borders belong to the figure, right and bottom ones do not: the square from (0, 0) to (4, 4)
// fills rows and columns 0 to 3, so adjoining figures do not overlap.
void PreencherPoligono(std::span<const QPointF> pontos, const Retangulo& recorte, const Emissor& e) {
    if (pontos.size() < 3 || recorte.Vazio()) return;
    struct Aresta {
        double y0, y1, x0, inclinacao;
    };
    // Reused from figure to figure: most are arrow heads, drawn by the million.
    thread_local std::vector<Aresta> arestas;
    thread_local std::vector<const Aresta*> ativas;
    thread_local std::vector<double> xs;
    arestas.clear();
    // Its pointers refer to the edges of the previous figure and must go before arestas is filled
    // again.
    ativas.clear();
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        QPointF p = pontos[i], q = pontos[(i + 1) % pontos.size()];
        // A horizontal edge crosses no row and would divide by zero in the slope.
        if (p.y() == q.y()) continue;
        if (p.y() > q.y()) std::swap(p, q);
        arestas.push_back({p.y(), q.y(), p.x(), (q.x() - p.x()) / (q.y() - p.y())});
    }
    // Ordered by upper end, so proxima can admit edges in one pass. The vector must not grow after
    // this, because ativas points into it.
    std::sort(arestas.begin(), arestas.end(), [](const Aresta& a, const Aresta& b) { return a.y0 < b.y0; });
    if (arestas.empty()) return;
    double yMax = arestas.front().y1;
    for (const Aresta& a : arestas)
        yMax = std::max(yMax, a.y1);
    const int l0 = static_cast<int>(std::max<double>(recorte.Top, std::ceil(arestas.front().y0)));
    const int l1 = static_cast<int>(std::min<double>(recorte.Bottom - 1, std::ceil(yMax) - 1));
    std::size_t proxima = 0;
    for (int y = l0; y <= l1; ++y) {
        // An edge is active from y0 up to but not including y1, so a corner where one edge ends
        // and the next begins counts once. This keeps the crossings even for the pairing below.
        // Edges that begin above the clip enter on the first row, and those already ended leave at
        // once.
        while (proxima < arestas.size() && arestas[proxima].y0 <= y)
            ativas.push_back(&arestas[proxima++]);
        std::erase_if(ativas, [y](const Aresta* a) { return a->y1 <= y; });
        xs.clear();
        for (const Aresta* a : ativas)
            xs.push_back(a->x0 + (y - a->y0) * a->inclinacao);
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            const double x0 = std::max<double>(recorte.Left, std::ceil(xs[k]));
            const double x1 = std::min<double>(recorte.Right, std::ceil(xs[k + 1]));
            if (x0 < x1) e(y, static_cast<int>(x0), static_cast<int>(x1));
        }
    }
}

// Draws the outline segment by segment; the closed form adds the one from the last point back to
// the first. Segments overlap at the corners of wide lines, so a mode that combines pixels must
// normalize the spans first.
void Contorno(std::span<const QPointF> pontos, bool fechado, int largura, EstiloCaneta estilo,
              const Retangulo& recorte, const Emissor& e) {
    // The empty case must leave here, since n - 1 below would wrap around.
    if (estilo == EstiloCaneta::Clear || pontos.empty()) return;
    const std::size_t n = pontos.size();
    const std::size_t segmentos = fechado ? n : n - 1;
    if (largura <= 1) {
        const std::span<const int> padrao = PadraoDoEstilo(estilo);
        // One phase for the whole outline lets the dashes run on around the corners.
        long long fase = 0;
        for (std::size_t i = 0; i < segmentos; ++i) {
            const QPointF p = pontos[i], q = pontos[(i + 1) % n];
            const Ponto a{ArredondarPixel(p.x()), ArredondarPixel(p.y())};
            const Ponto b{ArredondarPixel(q.x()), ArredondarPixel(q.y())};
            LinhaFina(a, b, padrao, fase, recorte, e);
        }
        return;
    }
    // An even width has its middle between two pixels.
    const double desvio = (largura % 2 == 0) ? -0.5 : 0.0;
    // With width 2 and radius 1 the middle moves to -0.5, and a horizontal line at y = 0 covers
    // rows -1 and 0. Without the shift the strict distance test would leave row 0 alone.
    const QPointF d(desvio, desvio);
    const double raio = largura / 2.0;
    // A wide pen leaves a round dot for a single point; the thin branch draws nothing for it.
    if (segmentos == 0) {
        Capsula(pontos[0] + d, pontos[0] + d, raio, recorte, e);
        return;
    }
    for (std::size_t i = 0; i < segmentos; ++i)
        Capsula(pontos[i] + d, pontos[(i + 1) % n] + d, raio, recorte, e);
}

// The pattern hangs on image coordinates with a period of 8, not on the figure, so hatches of
// neighbouring figures join. Pixel (9, 1) lies on an FDiagonal line because 9 - 1 is 8. Styles not
// listed, solid among them, fill every pixel.
bool NoHachurado(EstiloPincel estilo, int x, int y) {
    const bool h = (y & 7) == 0, v = (x & 7) == 0;
    const bool f = ((x - y) & 7) == 0, b = ((x + y) & 7) == 0;
    switch (estilo) {
    case EstiloPincel::Horizontal:
        return h;
    case EstiloPincel::Vertical:
        return v;
    case EstiloPincel::FDiagonal:
        return f;
    case EstiloPincel::BDiagonal:
        return b;
    case EstiloPincel::Cross:
        return h || v;
    case EstiloPincel::DiagCross:
        return f || b;
    case EstiloPincel::Clear:
        return false;
    default:
        return true;
    }
}

// Gives the ellipse parameter t whose point lies on the ray through (px, py), not the ray's own
// angle. With radii 20 and 10, a ray at 45 degrees gives about 63.4, where both offsets are about
// 8.94. dy is turned over because y grows downwards; the tiny minimum radius keeps flat ellipses
// from losing the direction.
double AnguloRaio(double cx, double cy, double rx, double ry, double px, double py) {
    const double dx = px - cx;
    const double dy = cy - py;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy * std::max(rx, 1e-9), dx * std::max(ry, 1e-9));
}

// Returns the curve from t0 to t1 with both ends included, so n steps give n + 1 points.
std::vector<QPointF> PontosArco(double cx, double cy, double rx, double ry, double t0, double t1) {
    // The points' offsets from the centre depend only on the radii and the angles, and a
    // drawing's nodes are thousands of circles of one size (an ellipse asks two sets: its
    // outline and its fill): the last few sets are kept rather than their sines worked again.
    struct Desvios {
        double rx = 0, ry = 0, t0 = 0, t1 = 0;
        std::vector<QPointF> d; // (rx cos t, ry sin t)
    };
    thread_local std::array<Desvios, 4> guardados;
    thread_local std::size_t proximo = 0;
    const Desvios* achado = nullptr;
    // The match is exact on all four values, and an empty set marks a place not used yet.
    for (const Desvios& g : guardados)
        if (!g.d.empty() && g.rx == rx && g.ry == ry && g.t0 == t0 && g.t1 == t1) achado = &g;
    if (!achado) {
        Desvios& novo = guardados[proximo];
        // The places are refilled in turn, so a fifth set replaces the one stored first.
        proximo = (proximo + 1) % guardados.size();
        // The mean radius times the angle: radii of 10 over a full turn give 62.8, thus 63 steps.
        // The limits 4 and 20000 bound the work for tiny and huge curves.
        const double perimetro =
            3.14159265358979323846 * (rx + ry) * std::abs(t1 - t0) / (2 * 3.14159265358979323846);
        // About one point per pixel of curve, so rounded points step to neighbouring pixels.
        const int n = std::clamp(static_cast<int>(std::ceil(perimetro)), 4, 20000);
        novo.d.clear();
        novo.d.reserve(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i <= n; ++i) {
            const double t = t0 + (t1 - t0) * i / n;
            novo.d.emplace_back(rx * std::cos(t), ry * std::sin(t));
        }
        novo.rx = rx;
        novo.ry = ry;
        novo.t0 = t0;
        novo.t1 = t1;
        achado = &novo;
    }
    std::vector<QPointF> pts;
    pts.reserve(achado->d.size());
    for (const QPointF& d : achado->d)
        pts.emplace_back(cx + d.x(), cy - d.y());
    return pts;
}

struct GeometriaArco {
    double cx = 0, cy = 0, rx = 0, ry = 0, t0 = 0, t1 = 0;
};

// The box excludes its right and bottom edges: 0 to 10 covers pixels 0 to 9, so the centre and the
// radius are both 4.5. Corners may come in either order.
GeometriaArco Arco(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    GeometriaArco g;
    const double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    g.cx = (l + r - 1) / 2.0;
    g.cy = (t + b - 1) / 2.0;
    g.rx = std::max(0.0, (r - l - 1) / 2.0);
    g.ry = std::max(0.0, (b - t - 1) / 2.0);
    g.t0 = AnguloRaio(g.cx, g.cy, g.rx, g.ry, x3, y3);
    g.t1 = AnguloRaio(g.cx, g.cy, g.rx, g.ry, x4, y4);
    const double volta = 2 * 3.14159265358979323846;
    // The arc runs counterclockwise from the first ray to the second, so t1 must lie above t0.
    // From 90 to 0 degrees becomes 90 to 360, and equal rays give a full turn.
    while (g.t1 <= g.t0)
        g.t1 += volta;
    return g;
}

// Packs red, green and blue in the order of QRgb, with the alpha byte left at 0 for AplicarSpan to
// set.
std::uint32_t ParaPixel(Cor c) {
    const Cor v = CorRgb(c);
    return (static_cast<std::uint32_t>(VermelhoDe(v)) << 16) | (static_cast<std::uint32_t>(VerdeDe(v)) << 8) |
           static_cast<std::uint32_t>(AzulDe(v));
}

bool Desenha(const Caneta& c) {
    return c.Style != EstiloCaneta::Clear && c.Mode != ModoCaneta::Nop;
}

int LarguraCaneta(const Caneta& c) {
    return std::max(1, c.Width);
}

struct Caixa {
    int l, t, r, b;
};
Caixa CaixaNormal(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}
// An InsideFrame pen moves its middle line inwards so its full width stays in the box. For width 4
// the left side moves by 2 and the right by 1, as even widths reach one pixel further to the left.
// A box too small for this keeps one pixel each way.
Caixa CaixaDoContorno(Caixa c, const Caneta& p) {
    const int w = LarguraCaneta(p);
    if (p.Style != EstiloCaneta::InsideFrame || w <= 1) return c;
    Caixa d{c.l + w / 2, c.t + w / 2, c.r - (w - 1) / 2, c.b - (w - 1) / 2};
    if (d.r <= d.l) d.r = d.l + 1;
    if (d.b <= d.t) d.b = d.t + 1;
    return d;
}

} // namespace

// Does no clipping, so the row and the run must already lie inside the image, whose pixels are
// taken as 32-bit values.
void CanvasReferencia::AplicarSpan(int y, int x0, int x1, Cor cor, ModoCaneta modo, EstiloPincel estilo) {
    QRgb* linha = reinterpret_cast<QRgb*>(imagem_.scanLine(y));
    const std::uint32_t p = ParaPixel(cor);
    if (estilo == EstiloPincel::Solid && modo == ModoCaneta::Copy) {
        std::fill(linha + x0, linha + x1, 0xFF000000u | p);
        return;
    }
    for (int x = x0; x < x1; ++x) {
        if (!NoHachurado(estilo, x, y)) continue;
        // The old alpha is masked out before combining, and the result is made opaque.
        linha[x] = 0xFF000000u | CombinarModo(modo, p, linha[x] & 0xFFFFFFu);
    }
}

// Common end of the drawing calls: the pen follows contorno and the brush fills dentro, which is
// empty for figures without an inside.
void CanvasReferencia::Figura(std::span<const QPointF> contorno, bool fechado,
                              std::span<const QPointF> dentro) {
    const Retangulo recorte = ClipRect();
    if (recorte.Vazio()) return;
    const bool comCaneta = Desenha(Pen);
    // The fill is combined by the pen's mode, so a Nop pen stops the brush as well.
    const bool comPincel =
        !dentro.empty() && Brush.Style() != EstiloPincel::Clear && Pen.Mode != ModoCaneta::Nop;
    if (!comCaneta && !comPincel) return;
    const int largura = LarguraCaneta(Pen);
    // Patterns exist for one-pixel lines; wider pens are drawn solid.
    const EstiloCaneta estilo =
        largura > 1 && Pen.Style != EstiloCaneta::Clear ? EstiloCaneta::Solid : Pen.Style;
    if (Pen.Mode == ModoCaneta::Copy) {
        // Overdrawing changes nothing in copy mode: straight to the pixels.
        const auto emissor = [this](Cor cor, EstiloPincel estiloPincel) {
            return [this, cor, estiloPincel](int y, int x0, int x1) {
                AplicarSpan(y, x0, x1, cor, ModoCaneta::Copy, estiloPincel);
            };
        };
        if (comPincel) PreencherPoligono(dentro, recorte, emissor(Brush.Color(), Brush.Style()));
        if (comCaneta)
            Contorno(contorno, fechado, largura, estilo, recorte, emissor(Pen.Color, EstiloPincel::Solid));
        return;
    }
    // Other modes depend on the old pixel, and an xor applied twice would undo itself. The spans
    // are therefore gathered first, merged, and the pen's pixels taken out of the brush's before
    // anything is drawn.
    Spans caneta, pincel;
    if (comCaneta) {
        Contorno(contorno, fechado, largura, estilo, recorte, [&](int y, int x0, int x1) {
            caneta.push_back({y, x0, x1});
        });
        Normalizar(caneta);
    }
    if (comPincel) {
        PreencherPoligono(dentro, recorte, [&](int y, int x0, int x1) { pincel.push_back({y, x0, x1}); });
        Normalizar(pincel);
        pincel = Subtrair(pincel, caneta);
    }
    for (const Span& s : pincel)
        AplicarSpan(s.y, s.x0, s.x1, Brush.Color(), Pen.Mode, Brush.Style());
    for (const Span& s : caneta)
        AplicarSpan(s.y, s.x0, s.x1, Pen.Color, Pen.Mode, EstiloPincel::Solid);
}

void CanvasReferencia::DesenharLinha(Ponto a, Ponto b) {
    const QPointF pontos[2] = {QPointF(a.X, a.Y), QPointF(b.X, b.Y)};
    Figura(pontos, false, {});
}

void CanvasReferencia::Rectangle(int x1, int y1, int x2, int y2) {
    const Caixa c = CaixaNormal(x1, y1, x2, y2);
    if (c.r == c.l || c.b == c.t) return;
    const Caixa k = CaixaDoContorno(c, Pen);
    const std::vector<QPointF> contorno{{double(k.l), double(k.t)},
                                        {double(k.r - 1), double(k.t)},
                                        {double(k.r - 1), double(k.b - 1)},
                                        {double(k.l), double(k.b - 1)}};
    // The fill uses the full box, whose far edges the filler excludes, while the outline runs
    // through the last pixels at r - 1 and b - 1.
    const std::vector<QPointF> dentro{{double(c.l), double(c.t)},
                                      {double(c.r), double(c.t)},
                                      {double(c.r), double(c.b)},
                                      {double(c.l), double(c.b)}};
    Figura(contorno, true, dentro);
}

void CanvasReferencia::FillRect(const Retangulo& r) {
    if (Brush.Style() == EstiloPincel::Clear) return;
    const Retangulo a = Intersecao(r, ClipRect());
    // Copies the colour whatever Pen.Mode says.
    for (int y = a.Top; y < a.Bottom; ++y)
        AplicarSpan(y, a.Left, a.Right, Brush.Color(), ModoCaneta::Copy, Brush.Style());
}

void CanvasReferencia::FrameRect(const Retangulo& r) {
    if (Brush.Style() == EstiloPincel::Clear || r.Vazio()) return;
    const Retangulo c = ClipRect();
    auto faixa = [&](const Retangulo& f) {
        const Retangulo a = Intersecao(f, c);
        for (int y = a.Top; y < a.Bottom; ++y)
            AplicarSpan(y, a.Left, a.Right, Brush.Color(), ModoCaneta::Copy, Brush.Style());
    };
    faixa({r.Left, r.Top, r.Right, r.Top + 1});
    faixa({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    // The side strips leave out the first and last rows, which already hold the corners.
    faixa({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    faixa({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
}

void CanvasReferencia::Ellipse(int x1, int y1, int x2, int y2) {
    const Caixa c = CaixaNormal(x1, y1, x2, y2);
    if (c.r == c.l || c.b == c.t) return;
    const Caixa k = CaixaDoContorno(c, Pen);
    const GeometriaArco g = Arco(k.l, k.t, k.r, k.b, 0, 0, 0, 0);
    const GeometriaArco f = Arco(c.l, c.t, c.r, c.b, 0, 0, 0, 0);
    const double volta = 2 * 3.14159265358979323846;
    const std::vector<QPointF> contorno = PontosArco(g.cx, g.cy, g.rx, g.ry, 0, volta);
    // Half a pixel more reaches the outer pixels: a box of 0 to 10 has centre 4.5 and radius 5,
    // spanning -0.5 to 9.5.
    const std::vector<QPointF> dentro = PontosArco(f.cx, f.cy, f.rx + 0.5, f.ry + 0.5, 0, volta);
    Figura(contorno, true, dentro);
}

void CanvasReferencia::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const GeometriaArco g = Arco(x1, y1, x2, y2, x3, y3, x4, y4);
    Figura(PontosArco(g.cx, g.cy, g.rx, g.ry, g.t0, g.t1), false, {});
}

void CanvasReferencia::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const GeometriaArco g = Arco(x1, y1, x2, y2, x3, y3, x4, y4);
    std::vector<QPointF> contorno = PontosArco(g.cx, g.cy, g.rx, g.ry, g.t0, g.t1);
    // Closing the figure through the centre gives the two straight sides.
    contorno.emplace_back(g.cx, g.cy);
    std::vector<QPointF> dentro = PontosArco(g.cx, g.cy, g.rx + 0.5, g.ry + 0.5, g.t0, g.t1);
    dentro.emplace_back(g.cx, g.cy);
    Figura(contorno, true, dentro);
}

void CanvasReferencia::Polygon(std::span<const Ponto> pontos) {
    if (pontos.size() < 2) return;
    std::array<QPointF, 8> poucos;
    std::vector<QPointF> muitos;
    std::span<QPointF> pts;
    // Up to eight points stay on the stack, sparing an allocation; pts views whichever storage was
    // filled.
    if (pontos.size() <= poucos.size()) {
        pts = std::span(poucos).first(pontos.size());
    } else {
        muitos.resize(pontos.size());
        pts = muitos;
    }
    for (std::size_t i = 0; i < pontos.size(); ++i)
        pts[i] = QPointF(pontos[i].X, pontos[i].Y);
    Figura(pts, true, pts);
}

void CanvasReferencia::Polyline(std::span<const Ponto> pontos) {
    if (pontos.size() < 2) return;
    std::vector<QPointF> pts;
    for (const Ponto& p : pontos)
        pts.emplace_back(p.X, p.Y);
    Figura(pts, false, {});
}

// Builds a new canvas with this one's image and drawing state on each call, so state set on the
// result does not come back here.
std::unique_ptr<CanvasImagem> CanvasReferencia::Imagem() const {
    auto c = std::make_unique<CanvasImagem>(imagem_);
    c->Pen = Pen;
    c->Brush = Brush;
    c->Font = Font;
    c->SetTextAlign(TextAlign());
    if (Recorte()) c->SetClipRect(*Recorte());
    c->SetPenPos(PenPos());
    return c;
}

Cor CanvasReferencia::Pixel(int x, int y) const {
    return Imagem()->Pixel(x, y);
}

void CanvasReferencia::SetPixel(int x, int y, Cor c) {
    Imagem()->SetPixel(x, y, c);
}

Tamanho CanvasReferencia::TextExtent(std::string_view texto) const {
    return Imagem()->TextExtent(texto);
}

void CanvasReferencia::CopyRect(const Retangulo& destino, const QImage& origem, const Retangulo& fonte) {
    Imagem()->CopyRect(destino, origem, fonte);
}

void CanvasReferencia::Draw(int x, int y, const QImage& imagem) {
    Imagem()->Draw(x, y, imagem);
}

void CanvasReferencia::DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                                     const Retangulo* caixa) {
    const auto c = Imagem();
    c->SetTextAlign(alinhamento);
    if (caixa)
        c->TextRect(*caixa, x, y, texto);
    else
        c->TextOut(x, y, texto);
}

} // namespace referencia
