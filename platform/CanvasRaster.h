#pragma once
// Pixel rasterizer of the image canvas. Pixel (x, y) has its centre at the point (x, y).
// Shapes come out as horizontal runs [x0, x1) of one row, always inside the clip rectangle,
// handed to an emitter e(y, x0, x1). The emitter is a template parameter: a large model's
// picture is some hundred thousand figures of a few pixels each, and a call through a
// type-erased function per run costs as much as the run itself.
#include "CanvasInterno.h"

#include <QPointF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <span>
#include <vector>

namespace plat::interno {

struct Span {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};
using Spans = std::vector<Span>;

// Sorts the runs and merges the ones that overlap or touch, so each pixel appears once.
void Normalizar(Spans& s);
// The pixels of a that are not in b (both normalized).
Spans Subtrair(const Spans& a, const Spans& b);

namespace detalhe {

// Collects consecutive pixels of one row into one run before emitting it.
template <class Emissor> class Juntador {
public:
    explicit Juntador(Emissor& e) : e_(e) {}
    ~Juntador() { Esvaziar(); }
    Juntador(const Juntador&) = delete;
    Juntador& operator=(const Juntador&) = delete;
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
    void Esvaziar() {
        if (aberto_) e_(y_, x0_, x1_);
        aberto_ = false;
    }

private:
    Emissor& e_;
    bool aberto_ = false;
    int y_ = 0, x0_ = 0, x1_ = 0;
};

inline long long PisoDiv(__int128 a, __int128 b) {
    // floor(a / b) for b > 0
    __int128 q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return static_cast<long long>(q);
}

inline QPointF Ponto2D(const QPointF& p) {
    return p;
}
inline QPointF Ponto2D(const Ponto& p) {
    return QPointF(p.X, p.Y);
}

// Sorts a few items (the edges and crossings of an arrow head) by insertion, more by std::sort.
template <class It, class Menor> void OrdenarPouco(It inicio, It fim, Menor menor) {
    if (fim - inicio > 16) {
        std::sort(inicio, fim, menor);
        return;
    }
    for (It i = inicio; i != fim; ++i)
        for (It j = i; j != inicio && menor(*j, *(j - 1)); --j)
            std::iter_swap(j, j - 1);
}

} // namespace detalhe

// The pixel whose centre is nearest to a coordinate (halves go up), held far outside any
// surface but still a valid int.
inline int ArredondarPixel(double v) {
    constexpr double limite = 1e9;
    return static_cast<int>(std::floor(std::clamp(v, -limite, limite) + 0.5));
}

// Thin line from a to b, b left out. The broken pattern (on/off runs) is followed from
// `fase`, which advances by the line's pixel count.
template <class Emissor>
[[gnu::always_inline]] inline void LinhaFina(Ponto a, Ponto b, std::span<const int> padrao, long long& fase,
                                             const Retangulo& recorte, Emissor&& e) {
    const long long dx = static_cast<long long>(b.X) - a.X;
    const long long dy = static_cast<long long>(b.Y) - a.Y;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const long long n = std::max(adx, ady); // pixels drawn: the end point is left out
    const long long fase0 = fase;
    fase += n;
    if (n == 0 || recorte.Vazio()) return;

    // A pixel pattern of the broken styles, one entry per pixel of its period (only the
    // entries of the period are filled and read).
    std::array<bool, 32> liga;
    long long periodo = 0;
    for (std::size_t k = 0; k < padrao.size(); ++k)
        for (int m = 0; m < padrao[k] && periodo < 32; ++m)
            liga[static_cast<std::size_t>(periodo++)] = (k % 2 == 0);

    const bool xMaior = adx >= ady;
    const long long sMaior = (xMaior ? dx : dy) < 0 ? -1 : 1;
    const long long sMenor = (xMaior ? dy : dx) < 0 ? -1 : 1;
    const long long aMaior = xMaior ? adx : ady, aMenor = xMaior ? ady : adx;
    const long long inicioMaior = xMaior ? a.X : a.Y, inicioMenor = xMaior ? a.Y : a.X;
    const long long loMaior = xMaior ? recorte.Left : recorte.Top;
    const long long hiMaior = (xMaior ? recorte.Right : recorte.Bottom) - 1;
    const long long loMenor = xMaior ? recorte.Top : recorte.Left;
    const long long hiMenor = (xMaior ? recorte.Bottom : recorte.Right) - 1;

    // Steps whose major coordinate lies inside the clip: at most the clip's size.
    long long i0 = sMaior > 0 ? loMaior - inicioMaior : inicioMaior - hiMaior;
    long long i1 = sMaior > 0 ? hiMaior - inicioMaior : inicioMaior - loMaior;
    i0 = std::max(i0, 0LL);
    i1 = std::min(i1, n - 1);
    if (i0 > i1) return;
    // Minor offset of step i: floor((2 i aMenor + aMaior) / (2 aMaior)), kept incrementally
    // from the first step inside the clip.
    const long long den = 2 * aMaior;
    long long desvio = 0, resto = aMaior;
    if (i0 > 0) {
        // Clipped lines start further on, where the product may pass 64 bits.
        const __int128 num0 = static_cast<__int128>(2) * i0 * aMenor + aMaior;
        desvio = detalhe::PisoDiv(num0, den);
        resto = static_cast<long long>(num0 - static_cast<__int128>(desvio) * den);
    }
    detalhe::Juntador j(e);
    for (long long i = i0; i <= i1; ++i) {
        const bool ligado = periodo == 0 || liga[static_cast<std::size_t>((fase0 + i) % periodo)];
        const long long menor = inicioMenor + sMenor * desvio;
        if (ligado && menor >= loMenor && menor <= hiMenor) {
            const long long maior = inicioMaior + sMaior * i;
            if (xMaior)
                j.Pixel(static_cast<int>(maior), static_cast<int>(menor));
            else
                j.Pixel(static_cast<int>(menor), static_cast<int>(maior));
        }
        resto += 2 * aMenor;
        if (resto >= den) {
            resto -= den;
            ++desvio;
        }
    }
}

// The pixels nearer than `raio` to the segment a-b (a wide line with round ends).
template <class Emissor>
void Capsula(QPointF a, QPointF b, double raio, const Retangulo& recorte, Emissor&& e) {
    if (recorte.Vazio() || raio <= 0) return;
    const double yMin = std::min(a.y(), b.y()) - raio, yMax = std::max(a.y(), b.y()) + raio;
    const int l0 = std::max<double>(recorte.Top, std::floor(yMin));
    const int l1 = std::min<double>(recorte.Bottom - 1, std::ceil(yMax));
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    const double comp = std::sqrt(l2);
    const double raio2 = raio * raio, raioComp = raio * comp;
    const double inf = std::numeric_limits<double>::infinity();
    const QPointF pontas[2] = {a, b};
    for (int y = l0; y <= l1; ++y) {
        double lo = inf, hi = -inf;
        const auto juntar = [&](double p, double q) {
            if (p < q) {
                lo = std::min(lo, p);
                hi = std::max(hi, q);
            }
        };
        for (const QPointF& c : pontas) {
            const double d = y - c.y();
            if (std::abs(d) < raio) {
                const double s = std::sqrt(raio2 - d * d);
                juntar(c.x() - s, c.x() + s);
            }
        }
        if (l2 > 0) {
            // Points whose distance to the segment's line is below the radius and whose
            // projection falls on the segment; u is x measured from a.
            const double v = y - a.y();
            double p1 = -inf, q1 = inf;
            if (dy == 0) {
                if (!(std::abs(dx * v) < raioComp)) p1 = inf;
            } else {
                p1 = (dx * v - raioComp) / dy;
                q1 = (dx * v + raioComp) / dy;
                if (p1 > q1) std::swap(p1, q1);
            }
            double p2 = -inf, q2 = inf;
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
        const double x0 = std::max<double>(recorte.Left, std::floor(lo) + 1);
        const double x1 = std::min<double>(recorte.Right, std::ceil(hi));
        if (x0 < x1) e(y, static_cast<int>(x0), static_cast<int>(x1));
    }
}

// Inside of a closed polygon, alternate rule: the pixels whose centre lies inside, a centre
// on a left or top edge counting as inside and one on a right or bottom edge not.
namespace detalhe {
template <class Emissor, class P>
void Preencher(std::span<const P> pontos, const Retangulo& recorte, Emissor&& e);
}
template <class Emissor>
void PreencherPoligono(std::span<const QPointF> pontos, const Retangulo& recorte, Emissor&& e) {
    detalhe::Preencher(pontos, recorte, e);
}
// Whole-pixel points give the same doubles as their QPointF.
template <class Emissor>
void PreencherPoligono(std::span<const Ponto> pontos, const Retangulo& recorte, Emissor&& e) {
    detalhe::Preencher(pontos, recorte, e);
}

template <class Emissor, class P>
void detalhe::Preencher(std::span<const P> pontos, const Retangulo& recorte, Emissor&& e) {
    if (pontos.size() < 3 || recorte.Vazio()) return;
    struct Aresta {
        double y0, y1, x0, inclinacao;
    };
    // Small polygons (arrow heads, markers) on the stack; larger ones in buffers kept from
    // figure to figure.
    constexpr std::size_t poucas = 16;
    std::array<Aresta, poucas> arestasPilha;
    std::array<const Aresta*, poucas> ativasPilha;
    std::array<double, poucas> xsPilha;
    std::span<Aresta> arestasBuf(arestasPilha);
    std::span<const Aresta*> ativasBuf(ativasPilha);
    std::span<double> xsBuf(xsPilha);
    if (pontos.size() > poucas) {
        thread_local std::vector<Aresta> arestasMuitas;
        thread_local std::vector<const Aresta*> ativasMuitas;
        thread_local std::vector<double> xsMuitas;
        arestasMuitas.resize(pontos.size());
        ativasMuitas.resize(pontos.size());
        xsMuitas.resize(pontos.size());
        arestasBuf = arestasMuitas;
        ativasBuf = ativasMuitas;
        xsBuf = xsMuitas;
    }
    std::size_t nArestas = 0;
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        QPointF p = detalhe::Ponto2D(pontos[i]), q = detalhe::Ponto2D(pontos[(i + 1) % pontos.size()]);
        if (p.y() == q.y()) continue;
        if (p.y() > q.y()) std::swap(p, q);
        arestasBuf[nArestas++] = {p.y(), q.y(), p.x(), (q.x() - p.x()) / (q.y() - p.y())};
    }
    if (nArestas == 0) return;
    const std::span<Aresta> arestas = arestasBuf.first(nArestas);
    // The order of edges that start on the same row does not matter: their crossings are sorted.
    detalhe::OrdenarPouco(arestas.begin(), arestas.end(),
                          [](const Aresta& a, const Aresta& b) { return a.y0 < b.y0; });
    double yMax = arestas.front().y1;
    for (const Aresta& a : arestas)
        yMax = std::max(yMax, a.y1);
    const int l0 = static_cast<int>(std::max<double>(recorte.Top, std::ceil(arestas.front().y0)));
    const int l1 = static_cast<int>(std::min<double>(recorte.Bottom - 1, std::ceil(yMax) - 1));
    std::size_t proxima = 0, nAtivas = 0;
    for (int y = l0; y <= l1; ++y) {
        while (proxima < arestas.size() && arestas[proxima].y0 <= y)
            ativasBuf[nAtivas++] = &arestas[proxima++];
        std::size_t ficam = 0;
        for (std::size_t k = 0; k < nAtivas; ++k)
            if (!(ativasBuf[k]->y1 <= y)) ativasBuf[ficam++] = ativasBuf[k];
        nAtivas = ficam;
        for (std::size_t k = 0; k < nAtivas; ++k)
            xsBuf[k] = ativasBuf[k]->x0 + (y - ativasBuf[k]->y0) * ativasBuf[k]->inclinacao;
        detalhe::OrdenarPouco(xsBuf.begin(), xsBuf.begin() + static_cast<std::ptrdiff_t>(nAtivas),
                              std::less<>());
        for (std::size_t k = 0; k + 1 < nAtivas; k += 2) {
            const double x0 = std::max<double>(recorte.Left, std::ceil(xsBuf[k]));
            const double x1 = std::min<double>(recorte.Right, std::ceil(xsBuf[k + 1]));
            if (x0 < x1) e(y, static_cast<int>(x0), static_cast<int>(x1));
        }
    }
}

// The outline of a path drawn with a pen of the width and style given (width <= 1: thin,
// pixel by pixel, with the broken pattern; wider: solid, round ends and joins).
template <class Emissor>
void Contorno(std::span<const QPointF> pontos, bool fechado, int largura, EstiloCaneta estilo,
              const Retangulo& recorte, Emissor&& e) {
    if (estilo == EstiloCaneta::Clear || pontos.empty()) return;
    const std::size_t n = pontos.size();
    const std::size_t segmentos = fechado ? n : n - 1;
    if (largura <= 1) {
        const std::span<const int> padrao = PadraoDoEstilo(estilo);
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
    const QPointF d(desvio, desvio);
    const double raio = largura / 2.0;
    if (segmentos == 0) {
        Capsula(pontos[0] + d, pontos[0] + d, raio, recorte, e);
        return;
    }
    for (std::size_t i = 0; i < segmentos; ++i)
        Capsula(pontos[i] + d, pontos[(i + 1) % n] + d, raio, recorte, e);
}

// The same outline for a path of whole pixels: its thin lines start from the points as they
// are (held where ArredondarPixel holds them) instead of rounding each one.
template <class Emissor>
void Contorno(std::span<const Ponto> pontos, bool fechado, int largura, EstiloCaneta estilo,
              const Retangulo& recorte, Emissor&& e) {
    if (estilo == EstiloCaneta::Clear || pontos.empty()) return;
    const std::size_t n = pontos.size();
    const std::size_t segmentos = fechado ? n : n - 1;
    if (largura <= 1) {
        static constexpr int limite = 1000000000;
        const auto limitar = [](Ponto p) {
            return Ponto{std::clamp(p.X, -limite, limite), std::clamp(p.Y, -limite, limite)};
        };
        const std::span<const int> padrao = PadraoDoEstilo(estilo);
        long long fase = 0;
        for (std::size_t i = 0; i < segmentos; ++i) {
            const Ponto a = limitar(pontos[i]), b = limitar(pontos[(i + 1) % n]);
            if (!(a == b)) LinhaFina(a, b, padrao, fase, recorte, e); // a point alone draws nothing
        }
        return;
    }
    const double desvio = (largura % 2 == 0) ? -0.5 : 0.0;
    const QPointF d(desvio, desvio);
    const double raio = largura / 2.0;
    const auto ponto = [&](std::size_t i) { return QPointF(pontos[i].X, pontos[i].Y) + d; };
    if (segmentos == 0) {
        Capsula(ponto(0), ponto(0), raio, recorte, e);
        return;
    }
    for (std::size_t i = 0; i < segmentos; ++i)
        Capsula(ponto(i), ponto((i + 1) % n), raio, recorte, e);
}

} // namespace plat::interno
