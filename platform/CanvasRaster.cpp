// What the image canvas's rasterizer (CanvasRaster.h) needs outside its templates: the pen
// patterns, run sets and hatches. The image canvas draws its lines and shapes itself, run by
// run, so that every pen mode (exclusive-or above all) touches each pixel of a primitive
// exactly once and a primitive drawn twice in exclusive-or leaves no trace.
#include "CanvasRaster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat::interno {

namespace {
constexpr std::array<int, 2> kTraco{18, 6};
constexpr std::array<int, 2> kPonto{3, 3};
constexpr std::array<int, 4> kTracoPonto{9, 6, 3, 6};
constexpr std::array<int, 6> kTracoPontoPonto{9, 3, 3, 3, 3, 3};

} // namespace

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
        return {};
    }
}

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

Spans Subtrair(const Spans& a, const Spans& b) {
    Spans r;
    std::size_t j = 0;
    for (const Span& sp : a) {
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

} // namespace plat::interno
