#include "CanvasImagem.h"

#include "CanvasInterno.h"
#include "CanvasRaster.h"
#include "Texto.h"
#include "TextoQt.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {

using interno::Span;
using interno::Spans;

namespace {

// 0x00BBGGRR -> the RGB32 pixel's 0x00RRGGBB.
std::uint32_t ParaPixel(Cor c) {
    // A plain colour (high byte 0) is its own value: only system colours are looked up.
    const Cor v = (c >> 24) == 0 ? c : CorRgb(c);
    return (static_cast<std::uint32_t>(VermelhoDe(v)) << 16) | (static_cast<std::uint32_t>(VerdeDe(v)) << 8) |
           static_cast<std::uint32_t>(AzulDe(v));
}

Cor DePixel(std::uint32_t p) {
    return CorDeRgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

bool Desenha(const Caneta& c) {
    return c.Style != EstiloCaneta::Clear && c.Mode != ModoCaneta::Nop;
}

int LarguraCaneta(const Caneta& c) {
    return std::max(1, c.Width);
}

// The outline of a box with a pen: through the centres of its outer pixels, or, for a wide
// inside-frame pen, moved in so that the whole line stays inside the box.
struct Caixa {
    int l, t, r, b; // r and b exclusive
};
Caixa CaixaNormal(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}
Caixa CaixaDoContorno(Caixa c, const Caneta& p) {
    const int w = LarguraCaneta(p);
    if (p.Style != EstiloCaneta::InsideFrame || w <= 1) return c;
    // The path moves in so that the outline's outer pixels are the box's own: w/2 from the
    // left and top, (w - 1)/2 from the right and bottom.
    Caixa d{c.l + w / 2, c.t + w / 2, c.r - (w - 1) / 2, c.b - (w - 1) / 2};
    if (d.r <= d.l) d.r = d.l + 1;
    if (d.b <= d.t) d.b = d.t + 1;
    return d;
}

// The rows of a picture, looked up once per figure.
struct Linhas {
    explicit Linhas(QImage& imagem) : bits(imagem.bits()), bytesLinha(imagem.bytesPerLine()) {}
    uchar* bits;
    qsizetype bytesLinha;
};

// Runs of one colour written straight into the picture's rows, combined in a pen mode.
class Escritor {
public:
    Escritor(const Linhas& linhas, Cor cor, ModoCaneta modo, EstiloPincel estilo)
        : bits_(linhas.bits), bytesLinha_(linhas.bytesLinha), pixel_(ParaPixel(cor)), modo_(modo),
          estilo_(estilo), cheio_(modo == ModoCaneta::Copy && estilo == EstiloPincel::Solid) {}
    void operator()(int y, int x0, int x1) const {
        QRgb* linha = reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * bytesLinha_);
        if (cheio_) {
            std::fill(linha + x0, linha + x1, 0xFF000000u | pixel_);
            return;
        }
        for (int x = x0; x < x1; ++x) {
            if (!interno::NoHachurado(estilo_, x, y)) continue;
            linha[x] = 0xFF000000u | CombinarModo(modo_, pixel_, linha[x] & 0xFFFFFFu);
        }
    }

private:
    uchar* bits_;
    qsizetype bytesLinha_;
    std::uint32_t pixel_;
    ModoCaneta modo_;
    EstiloPincel estilo_;
    bool cheio_;
};

// What of a figure the pen and the brush draw.
struct Tinta {
    bool caneta = false, pincel = false;
    int largura = 1;
    EstiloCaneta estilo = EstiloCaneta::Solid;
};
[[gnu::always_inline]] inline Tinta TintaDe(const Caneta& pen, const Pincel& brush, bool temDentro) {
    const int largura = LarguraCaneta(pen);
    // Wide pens draw the broken styles solid.
    return {Desenha(pen), temDentro && brush.Style() != EstiloPincel::Clear && pen.Mode != ModoCaneta::Nop,
            largura, largura > 1 && pen.Style != EstiloCaneta::Clear ? EstiloCaneta::Solid : pen.Style};
}

// Runs collected for a figure drawn in a mode other than copy, or kept for reuse.
struct Coletor {
    Spans& s;
    void operator()(int y, int x0, int x1) const { s.push_back({y, x0, x1}); }
};

// Small figures of one shape drawn at many places (the node markers and the bars of a large
// model) keep their runs. The runs of a shape moved by whole pixels are the moved runs when
// every coordinate the rasterizer works with lies in one binary order of magnitude (the same
// sign and exponent) before and after the move: there the doubles are evenly spaced and a
// whole-pixel shift is itself a multiple of the spacing, so each sum rounds to the moved
// value of the sum before and every floor, ceiling and comparison moves with it. The key
// holds that order of each axis. A shape crossing a power of two is kept at its place alone
// (the same figure redrawn where it was), in a table of its own.
struct ChaveForma {
    int tipo = 0; // 1 ellipse (box size), 2 wide segment (its extent)
    int a = 0, b = 0;
    int largura = 0;
    EstiloCaneta estilo = EstiloCaneta::Solid;
    bool caneta = false, pincel = false;
    int ordemX = 0, ordemY = 0;
    bool noLugar = false; // kept for its origin (x, y) alone
    int x = 0, y = 0;
    friend bool operator==(const ChaveForma&, const ChaveForma&) = default;
};

struct FormaGuardada {
    ChaveForma chave;
    Spans caneta, pincel; // pen runs, and brush runs less the pen's, from the figure's origin
};

// Largest side of a kept figure and largest coordinate: beyond them, drawn afresh.
constexpr int kLadoGuardado = 64;
constexpr long long kLimiteGuardado = 1LL << 28;

// The signed bit width shared by every number in [lo, hi] (their binary order of magnitude),
// or 0 when they do not share one, reach zero or pass the limit.
int Ordem(long long v) {
    return static_cast<int>(std::bit_width(static_cast<unsigned long long>(v)));
}
int OrdemComum(long long lo, long long hi) {
    if (lo > 0) {
        if (hi >= kLimiteGuardado) return 0;
        const int w = Ordem(lo);
        return w == Ordem(hi) ? w : 0;
    }
    if (hi < 0) {
        if (-lo >= kLimiteGuardado) return 0;
        const int w = Ordem(-hi);
        return w == Ordem(-lo) ? -w : 0;
    }
    return 0;
}

// The ellipse through the centres of a box's outer pixels, as interno::Arco has it, without
// the angles a whole ellipse does not use.
interno::GeometriaArco ElipseDaCaixa(const Caixa& k) {
    interno::GeometriaArco g;
    const double l = k.l, r = k.r, t = k.t, b = k.b;
    g.cx = (l + r - 1) / 2.0;
    g.cy = (t + b - 1) / 2.0;
    g.rx = std::max(0.0, (r - l - 1) / 2.0);
    g.ry = std::max(0.0, (b - t - 1) / 2.0);
    return g;
}

// The key's place: the order of magnitude of each axis's range, or, when one is not shared,
// the origin itself. False when the figure lies too far out to be kept.
bool Situar(ChaveForma& k, long long xLo, long long xHi, long long yLo, long long yHi, int x, int y) {
    k.ordemX = OrdemComum(xLo, xHi);
    k.ordemY = yLo == yHi ? 0 : OrdemComum(yLo, yHi);
    if (k.ordemX != 0 && (k.ordemY != 0 || yLo == yHi)) return true;
    for (const long long v : {xLo, xHi, yLo, yHi})
        if (v <= -kLimiteGuardado || v >= kLimiteGuardado) return false;
    k.noLugar = true;
    k.ordemX = k.ordemY = 0;
    k.x = x;
    k.y = y;
    return true;
}

// Runs moved by (dx, dy) and cut to the clip.
template <class Emissor>
void EmitirMovidos(const Spans& s, int dx, int dy, const Retangulo& recorte, Emissor&& e) {
    for (const Span& k : s) {
        const int y = k.y + dy;
        if (y < recorte.Top || y >= recorte.Bottom) continue;
        const int x0 = std::max(recorte.Left, k.x0 + dx), x1 = std::min(recorte.Right, k.x1 + dx);
        if (x0 < x1) e(y, x0, x1);
    }
}

// The runs of a kept shape at origin (x, y), made by `gerar(recorte, caneta, pincel)` with a
// clip around the figure (`amplo`) the first time.
template <class Gerar>
const FormaGuardada& Forma(const ChaveForma& k, int x, int y, const Retangulo& amplo, Gerar&& gerar) {
    thread_local std::vector<FormaGuardada> porOrdem(1024), noLugar(8192);
    std::vector<FormaGuardada>& tabela = k.noLugar ? noLugar : porOrdem;
    std::size_t h = static_cast<std::size_t>(k.tipo) * 0x9E3779B1u;
    for (const int v : {k.a, k.b, k.largura, static_cast<int>(k.estilo) * 4 + k.caneta * 2 + k.pincel,
                        k.ordemX, k.ordemY, k.x, k.y})
        h = (h ^ static_cast<std::size_t>(static_cast<unsigned>(v))) * 0x100000001B3ull;
    FormaGuardada& f = tabela[(h ^ (h >> 29)) % tabela.size()];
    if (!(f.chave == k)) {
        f.chave = k;
        f.caneta.clear();
        f.pincel.clear();
        gerar(amplo, Coletor{f.caneta}, Coletor{f.pincel});
        interno::Normalizar(f.caneta);
        interno::Normalizar(f.pincel);
        f.pincel = interno::Subtrair(f.pincel, f.caneta);
        for (Spans* s : {&f.caneta, &f.pincel})
            for (Span& r : *s)
                r = {r.y - y, r.x0 - x, r.x1 - x};
    }
    return f;
}

// A kept shape at origin (x, y): the brush's runs, then the pen's (apart, so every mode
// touches each pixel once).
void PintarForma(QImage& imagem, const Caneta& pen, const Pincel& brush, const FormaGuardada& f, int x, int y,
                 const Retangulo& recorte) {
    const Linhas linhas(imagem);
    EmitirMovidos(f.pincel, x, y, recorte, Escritor(linhas, brush.Color(), pen.Mode, brush.Style()));
    EmitirMovidos(f.caneta, x, y, recorte, Escritor(linhas, pen.Color, pen.Mode, EstiloPincel::Solid));
}

} // namespace

CanvasImagem::CanvasImagem(int largura, int altura, Cor fundo)
    : propria_(std::make_unique<QImage>(std::max(0, largura), std::max(0, altura), QImage::Format_RGB32)),
      imagem_(propria_.get()) {
    imagem_->fill(ParaQColor(fundo));
}

CanvasImagem::CanvasImagem(QImage& imagem) : imagem_(&imagem) {
    GarantirFormato();
}

void CanvasImagem::GarantirFormato() {
    if (!imagem_->isNull() && imagem_->format() != QImage::Format_RGB32)
        *imagem_ = imagem_->convertToFormat(QImage::Format_RGB32);
}

void CanvasImagem::Redimensionar(int largura, int altura, Cor fundo) {
    largura = std::max(0, largura);
    altura = std::max(0, altura);
    if (largura == imagem_->width() && altura == imagem_->height()) return;
    QImage nova(largura, altura, QImage::Format_RGB32);
    nova.fill(ParaQColor(fundo));
    const int w = std::min(largura, imagem_->width()), h = std::min(altura, imagem_->height());
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(imagem_->constScanLine(y)), w,
                    reinterpret_cast<QRgb*>(nova.scanLine(y)));
    *imagem_ = std::move(nova);
    Alterado();
}

void CanvasImagem::Alterado() {
    if (AoAlterar) AoAlterar();
}

namespace {

// Whether a path visits two places at most (an arrow head too short to open). Its inside is
// empty: each edge is the one segment between them, worked out the same way, so at every row
// its crossings come in equal pairs.
template <class P>
bool DoisPontosNoMaximo(std::span<const P> pontos) {
    const auto igual = [](const P& a, const P& b) {
        return interno::detalhe::Ponto2D(a).x() == interno::detalhe::Ponto2D(b).x() &&
               interno::detalhe::Ponto2D(a).y() == interno::detalhe::Ponto2D(b).y();
    };
    const P* outro = nullptr;
    for (const P& p : pontos) {
        if (igual(p, pontos[0])) continue;
        if (!outro)
            outro = &p;
        else if (!igual(p, *outro))
            return false;
    }
    return true;
}

// Draws a figure: its outline (points of either kind) with the pen and its inside with the
// brush, in the pen mode, each pixel once. No inside (empty) is no fill. False when nothing
// could be drawn.
template <class Contorno, class Dentro = QPointF>
bool DesenharFigura(QImage& imagem, const Caneta& pen, const Pincel& brush, const Retangulo& recorte,
                    Contorno contorno, bool fechado, std::span<const Dentro> dentro) {
    if (recorte.Vazio()) return false;
    const Tinta t = TintaDe(pen, brush, !dentro.empty());
    if (!t.caneta && !t.pincel) return false;
    const bool encher = t.pincel && !DoisPontosNoMaximo(dentro);
    const ModoCaneta modo = pen.Mode;
    const Linhas linhas(imagem);
    const Escritor caneta(linhas, pen.Color, modo, EstiloPincel::Solid);

    if (modo == ModoCaneta::Copy) {
        // Overdrawing changes nothing in copy mode: straight to the pixels.
        if (encher)
            interno::PreencherPoligono(dentro, recorte, Escritor(linhas, brush.Color(), modo, brush.Style()));
        if (t.caneta) interno::Contorno(contorno, fechado, t.largura, t.estilo, recorte, caneta);
        return true;
    }
    // Other modes touch each pixel once: the brush's runs less the pen's, then the pen's.
    thread_local Spans runsCaneta, runsPincel;
    runsCaneta.clear();
    runsPincel.clear();
    if (t.caneta) {
        interno::Contorno(contorno, fechado, t.largura, t.estilo, recorte, Coletor{runsCaneta});
        interno::Normalizar(runsCaneta);
    }
    if (encher) {
        interno::PreencherPoligono(dentro, recorte, Coletor{runsPincel});
        interno::Normalizar(runsPincel);
        const Escritor pincel(linhas, brush.Color(), modo, brush.Style());
        for (const Span& s : interno::Subtrair(runsPincel, runsCaneta))
            pincel(s.y, s.x0, s.x1);
    }
    for (const Span& s : runsCaneta)
        caneta(s.y, s.x0, s.x1);
    return true;
}

} // namespace

void CanvasImagem::Figura(std::span<const QPointF> contorno, bool fechado, std::span<const QPointF> dentro) {
    if (DesenharFigura(*imagem_, Pen, Brush, ClipRect(), contorno, fechado, dentro)) Alterado();
}

void CanvasImagem::DesenharLinha(Ponto a, Ponto b) {
    const std::array<Ponto, 2> pontos{a, b};
    // A short wide line (a bar of a large model, a few pixels long) keeps its runs. Only x
    // needs one order of magnitude: the rows are worked out exactly in halves of a pixel.
    const Tinta t = TintaDe(Pen, Brush, false);
    const long long dx = static_cast<long long>(b.X) - a.X, dy = static_cast<long long>(b.Y) - a.Y;
    if (t.caneta && t.largura > 1 && std::llabs(dx) <= kLadoGuardado && std::llabs(dy) <= kLadoGuardado &&
        std::llabs(a.Y) < kLimiteGuardado && std::llabs(b.Y) < kLimiteGuardado) {
        // What the rasterizer works out stays within the radius and half a pixel of the ends.
        const int margem = t.largura / 2 + 2, folga = t.largura + 3;
        ChaveForma k{2, static_cast<int>(dx), static_cast<int>(dy), t.largura, t.estilo, true, false};
        const Retangulo recorte = ClipRect();
        if (Situar(k, static_cast<long long>(std::min(a.X, b.X)) - margem,
                   static_cast<long long>(std::max(a.X, b.X)) + margem, a.Y, a.Y, a.X, a.Y) &&
            !recorte.Vazio()) {
            const Retangulo amplo{std::min(a.X, b.X) - folga, std::min(a.Y, b.Y) - folga,
                                  std::max(a.X, b.X) + folga, std::max(a.Y, b.Y) + folga};
            const FormaGuardada& f =
                Forma(k, a.X, a.Y, amplo, [&](const Retangulo& r, Coletor caneta, Coletor) {
                    interno::Contorno(std::span<const Ponto>(pontos), false, t.largura, t.estilo, r, caneta);
                });
            PintarForma(*imagem_, Pen, Brush, f, a.X, a.Y, recorte);
            Alterado();
            return;
        }
    }
    if (DesenharFigura(*imagem_, Pen, Brush, ClipRect(), std::span<const Ponto>(pontos), false, {}))
        Alterado();
}

void CanvasImagem::Rectangle(int x1, int y1, int x2, int y2) {
    const Caixa c = CaixaNormal(x1, y1, x2, y2);
    if (c.r == c.l || c.b == c.t) return;
    const Caixa k = CaixaDoContorno(c, Pen);
    const std::array<Ponto, 4> contorno{{{k.l, k.t}, {k.r - 1, k.t}, {k.r - 1, k.b - 1}, {k.l, k.b - 1}}};
    const std::array<QPointF, 4> dentro{{{double(c.l), double(c.t)},
                                         {double(c.r), double(c.t)},
                                         {double(c.r), double(c.b)},
                                         {double(c.l), double(c.b)}}};
    if (DesenharFigura(*imagem_, Pen, Brush, ClipRect(), std::span<const Ponto>(contorno), true,
                       std::span<const QPointF>(dentro)))
        Alterado();
}

void CanvasImagem::FillRect(const Retangulo& r) {
    if (Brush.Style() == EstiloPincel::Clear) return;
    GarantirFormato();
    const Retangulo a = Intersecao(r, ClipRect());
    if (a.Vazio()) return;
    const Escritor pincel(Linhas(*imagem_), Brush.Color(), ModoCaneta::Copy, Brush.Style());
    for (int y = a.Top; y < a.Bottom; ++y)
        pincel(y, a.Left, a.Right);
    Alterado();
}

void CanvasImagem::FrameRect(const Retangulo& r) {
    if (Brush.Style() == EstiloPincel::Clear || r.Vazio()) return;
    GarantirFormato();
    const Retangulo c = ClipRect();
    const Escritor pincel(Linhas(*imagem_), Brush.Color(), ModoCaneta::Copy, Brush.Style());
    auto faixa = [&](const Retangulo& f) {
        const Retangulo a = Intersecao(f, c);
        for (int y = a.Top; y < a.Bottom; ++y)
            pincel(y, a.Left, a.Right);
    };
    faixa({r.Left, r.Top, r.Right, r.Top + 1});
    faixa({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    faixa({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
    faixa({r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
    Alterado();
}

void CanvasImagem::Ellipse(int x1, int y1, int x2, int y2) {
    const Caixa c = CaixaNormal(x1, y1, x2, y2);
    if (c.r == c.l || c.b == c.t) return;
    const Caixa k = CaixaDoContorno(c, Pen);
    const auto pontos = [&] {
        const interno::GeometriaArco g = ElipseDaCaixa(k), f = ElipseDaCaixa(c);
        const double volta = 2 * 3.14159265358979323846;
        return std::pair{interno::PontosArco(g.cx, g.cy, g.rx, g.ry, 0, volta),
                         interno::PontosArco(f.cx, f.cy, f.rx + 0.5, f.ry + 0.5, 0, volta)};
    };
    // A small ellipse with a thin pen (a node marker, by the ten thousand) keeps its runs.
    // Its points are the centre plus offsets that depend on the size alone, so the order of
    // magnitude of both axes is part of the key; what the rasterizer works out stays within
    // half a pixel of the box.
    const Tinta t = TintaDe(Pen, Brush, true);
    if ((t.caneta || t.pincel) && t.largura <= 1 && c.r - c.l <= kLadoGuardado &&
        c.b - c.t <= kLadoGuardado) {
        ChaveForma chave{1, c.r - c.l, c.b - c.t, t.largura, t.estilo, t.caneta, t.pincel};
        const Retangulo recorte = ClipRect();
        if (Situar(chave, static_cast<long long>(c.l) - 1, static_cast<long long>(c.r) + 1,
                   static_cast<long long>(c.t) - 1, static_cast<long long>(c.b) + 1, c.l, c.t) &&
            !recorte.Vazio()) {
            const Retangulo amplo{c.l - 2, c.t - 2, c.r + 2, c.b + 2};
            const FormaGuardada& f =
                Forma(chave, c.l, c.t, amplo, [&](const Retangulo& r, Coletor caneta, Coletor pincel) {
                    const auto [contorno, dentro] = pontos();
                    if (t.pincel) interno::PreencherPoligono(dentro, r, pincel);
                    if (t.caneta) interno::Contorno(contorno, true, t.largura, t.estilo, r, caneta);
                });
            PintarForma(*imagem_, Pen, Brush, f, c.l, c.t, recorte);
            Alterado();
            return;
        }
    }
    const auto [contorno, dentro] = pontos();
    Figura(contorno, true, dentro);
}

void CanvasImagem::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const interno::GeometriaArco g = interno::Arco(x1, y1, x2, y2, x3, y3, x4, y4);
    Figura(interno::PontosArco(g.cx, g.cy, g.rx, g.ry, g.t0, g.t1), false, {});
}

void CanvasImagem::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const interno::GeometriaArco g = interno::Arco(x1, y1, x2, y2, x3, y3, x4, y4);
    std::vector<QPointF> contorno = interno::PontosArco(g.cx, g.cy, g.rx, g.ry, g.t0, g.t1);
    contorno.emplace_back(g.cx, g.cy);
    std::vector<QPointF> dentro = interno::PontosArco(g.cx, g.cy, g.rx + 0.5, g.ry + 0.5, g.t0, g.t1);
    dentro.emplace_back(g.cx, g.cy);
    Figura(contorno, true, dentro);
}

void CanvasImagem::Polygon(std::span<const Ponto> pontos) {
    if (pontos.size() < 2) return;
    if (DesenharFigura(*imagem_, Pen, Brush, ClipRect(), pontos, true, pontos)) Alterado();
}

void CanvasImagem::Polyline(std::span<const Ponto> pontos) {
    if (pontos.size() < 2) return;
    if (DesenharFigura(*imagem_, Pen, Brush, ClipRect(), pontos, false, {})) Alterado();
}

Cor CanvasImagem::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= imagem_->width() || y >= imagem_->height()) return CorInvalida;
    return DePixel(imagem_->pixel(x, y));
}

void CanvasImagem::SetPixel(int x, int y, Cor c) {
    const Retangulo r = ClipRect();
    if (x < r.Left || y < r.Top || x >= r.Right || y >= r.Bottom) return;
    GarantirFormato();
    reinterpret_cast<QRgb*>(imagem_->scanLine(y))[x] = 0xFF000000u | ParaPixel(c);
    Alterado();
}

// Texts. Building a Qt font looks it up in the font database and measuring a text shapes it,
// and a drawing labels thousands of loads in one font with a few distinct values: the font,
// its metrics and, per text, its advance and the pixels it covers are kept. Texts are drawn
// without antialiasing, so an unrotated text at a whole-pixel position covers the same set of
// pixels, moved, wherever it goes, each taking the font colour; that set (its carimbo) is
// worked out once by drawing the text with Qt's painter on a scratch picture.
namespace {

struct Corrida {
    int y, x0, x1; // row and columns [x0, x1), from the start of the text's baseline
};

struct Carimbo {
    bool feito = false;
    // False when the painter did not set whole pixels of one colour: such a text keeps
    // going through the painter.
    bool valido = false;
    std::vector<Corrida> corridas;
};

struct TextoMedido {
    int largura = 0;
    Carimbo carimbo;
};

struct HashTexto {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A font as QFontDe reads it, with what the canvas knows about its texts.
struct FonteGuardada {
    FonteGuardada(const Fonte& f, int ppi_)
        : chave(SemCorNemAngulo(f)), ppi(ppi_), fonte(interno::QFontDe(f, ppi_, true)), metricas(fonte),
          ascendente(metricas.ascent()), descendente(metricas.descent()), altura(metricas.height()) {}
    // The stamps are white on black and drawn level: the colour and the angle are the
    // caller's, every other field of the font shapes the glyphs.
    static Fonte SemCorNemAngulo(Fonte f) {
        f.Color = 0;
        f.Orientation = 0;
        return f;
    }
    bool De(const Fonte& f, int ppi_) const { return ppi_ == ppi && SemCorNemAngulo(f) == chave; }

    Fonte chave;
    int ppi;
    QFont fonte;
    QFontMetrics metricas;
    int ascendente, descendente, altura;
    std::unordered_map<std::string, TextoMedido, HashTexto, std::equal_to<>> textos;
};

constexpr std::size_t MaxFontes = 8;
constexpr std::size_t MaxTextosPorFonte = 4096;

// The painter as every text is drawn: whole pixels, no smoothing.
void PrepararPintor(QPainter& p, const QFont& fonte) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(fonte);
}

Carimbo FazerCarimbo(const FonteGuardada& f, const QString& q, int largura) {
    Carimbo c;
    c.feito = true;
    // Room around the advance and the line for overhangs (italics, accents, wide glyphs);
    // ink reaching the border would mean it did not fit.
    const int margem = 2 * std::max(f.fonte.pixelSize(), f.altura) + 8;
    const int w = largura + 2 * margem, h = f.altura + 2 * margem;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF000000u);
    QPainter p(&img);
    PrepararPintor(p, f.fonte);
    p.setPen(QColor(255, 255, 255));
    p.translate(margem, margem + f.ascendente);
    p.drawText(QPoint(0, 0), q);
    p.end();
    for (int y = 0; y < h; ++y) {
        const QRgb* linha = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w;) {
            const std::uint32_t v = linha[x] & 0xFFFFFFu;
            if (v == 0) {
                ++x;
                continue;
            }
            if (v != 0xFFFFFFu || x == 0 || y == 0 || y == h - 1) return c;
            int fim = x + 1;
            while (fim < w && (linha[fim] & 0xFFFFFFu) == 0xFFFFFFu)
                ++fim;
            if (fim == w) return c;
            c.corridas.push_back({y - margem - f.ascendente, x - margem, fim - margem});
            x = fim;
        }
    }
    c.valido = true;
    return c;
}

} // namespace

struct CanvasImagem::CacheTexto {
    // Most recently used last.
    std::vector<std::unique_ptr<FonteGuardada>> fontes;

    FonteGuardada& Da(const Fonte& f, int ppi) {
        if (!fontes.empty() && fontes.back()->De(f, ppi)) return *fontes.back();
        for (auto i = fontes.begin(); i != fontes.end(); ++i)
            if ((*i)->De(f, ppi)) {
                std::rotate(i, i + 1, fontes.end());
                return *fontes.back();
            }
        if (fontes.size() == MaxFontes) fontes.erase(fontes.begin());
        fontes.push_back(std::make_unique<FonteGuardada>(f, ppi));
        return *fontes.back();
    }

    static TextoMedido& Medido(FonteGuardada& f, std::string_view texto) {
        if (auto i = f.textos.find(texto); i != f.textos.end()) return i->second;
        if (f.textos.size() >= MaxTextosPorFonte) f.textos.clear();
        TextoMedido& m = f.textos[std::string(texto)];
        m.largura = f.metricas.horizontalAdvance(AnsiParaQString(texto));
        return m;
    }
};

CanvasImagem::~CanvasImagem() = default;

CanvasImagem::CacheTexto& CanvasImagem::Textos() const {
    if (!textos_) textos_ = std::make_unique<CacheTexto>();
    return *textos_;
}

Tamanho CanvasImagem::TextExtent(std::string_view texto) const {
    if (!interno::FontesDisponiveis()) return interno::MedidaFixa(Font, PixelsPerInch(), texto);
    FonteGuardada& f = Textos().Da(Font, PixelsPerInch());
    return {CacheTexto::Medido(f, texto).largura, f.altura};
}

void CanvasImagem::DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                                 const Retangulo* caixa) {
    Retangulo recorte = ClipRect();
    if (caixa) recorte = Intersecao(recorte, *caixa);
    if (recorte.Vazio() || !interno::FontesDisponiveis()) return;
    FonteGuardada& f = Textos().Da(Font, PixelsPerInch());
    TextoMedido& medido = CacheTexto::Medido(f, texto);
    const interno::PosicaoTexto pos = interno::PosicionarTexto(x, y, medido.largura, f.ascendente, f.descendente,
                                                               alinhamento, Font.Orientation);
    const bool opaco = Brush.Style() == EstiloPincel::Solid;

    if (porCarimbo_ && Font.Orientation == 0 && imagem_->devicePixelRatio() == 1.0) {
        if (!medido.carimbo.feito) medido.carimbo = FazerCarimbo(f, AnsiParaQString(texto), medido.largura);
        if (medido.carimbo.valido) {
            GarantirFormato();
            // Whole pixels from here on; far positions in 64 bits, as nothing of them shows.
            auto preencher = [&](long long t, long long b, long long l, long long r, std::uint32_t cor) {
                t = std::max<long long>(t, recorte.Top);
                b = std::min<long long>(b, recorte.Bottom);
                l = std::max<long long>(l, recorte.Left);
                r = std::min<long long>(r, recorte.Right);
                if (l >= r) return;
                for (long long yy = t; yy < b; ++yy) {
                    QRgb* linha = reinterpret_cast<QRgb*>(imagem_->scanLine(static_cast<int>(yy)));
                    std::fill(linha + l, linha + r, cor);
                }
            };
            const long long ox = static_cast<long long>(x) + pos.inicioX;
            const long long oy = static_cast<long long>(y) + pos.linhaBase;
            if (opaco) {
                const std::uint32_t fundo = 0xFF000000u | ParaPixel(Brush.Color());
                if (caixa)
                    preencher(recorte.Top, recorte.Bottom, recorte.Left, recorte.Right, fundo);
                else
                    preencher(oy - f.ascendente, oy + f.descendente, ox, ox + medido.largura, fundo);
            }
            const std::uint32_t tinta = 0xFF000000u | ParaPixel(Font.Color);
            for (const Corrida& c : medido.carimbo.corridas)
                preencher(oy + c.y, oy + c.y + 1, ox + c.x0, ox + c.x1, tinta);
            Alterado();
            return;
        }
    }

    QPainter p(imagem_);
    PrepararPintor(p, f.fonte);
    p.setClipRect(QRect(recorte.Left, recorte.Top, recorte.Width(), recorte.Height()));
    if (opaco && caixa)
        p.fillRect(QRect(caixa->Left, caixa->Top, caixa->Width(), caixa->Height()),
                   ParaQColor(Brush.Color()));
    p.translate(pos.origem);
    p.rotate(pos.angulo);
    if (opaco && !caixa) p.fillRect(pos.caixa, ParaQColor(Brush.Color()));
    p.setPen(ParaQColor(Font.Color));
    p.drawText(QPoint(pos.inicioX, pos.linhaBase), AnsiParaQString(texto));
    p.end();
    Alterado();
}

void CanvasImagem::CopyRect(const Retangulo& destino, const QImage& origem, const Retangulo& fonte) {
    const int dw = destino.Width(), dh = destino.Height(), sw = fonte.Width(), sh = fonte.Height();
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || origem.isNull()) return;
    GarantirFormato();
    // A copy within the same picture reads from a snapshot, so overlapping areas copy right.
    QImage fonteCopia;
    const QImage* src = &origem;
    if (origem.constBits() == imagem_->constBits() ||
        (origem.format() != QImage::Format_RGB32 && origem.format() != QImage::Format_ARGB32)) {
        fonteCopia = origem.convertToFormat(QImage::Format_RGB32);
        if (origem.constBits() == imagem_->constBits()) fonteCopia.detach();
        src = &fonteCopia;
    }
    // Negative extents mirror, as in a stretching copy.
    const int dl = std::min(destino.Left, destino.Right), dt = std::min(destino.Top, destino.Bottom);
    const int sl = std::min(fonte.Left, fonte.Right), st = std::min(fonte.Top, fonte.Bottom);
    const int adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw), ash = std::abs(sh);
    const bool espelhoX = (dw < 0) != (sw < 0), espelhoY = (dh < 0) != (sh < 0);
    const Retangulo a = Intersecao({dl, dt, dl + adw, dt + adh}, ClipRect());
    if (a.Vazio()) return;
    std::vector<int> colunas(static_cast<std::size_t>(a.Width()));
    for (int x = a.Left; x < a.Right; ++x) {
        long long j = (static_cast<long long>(x - dl) * asw) / adw;
        if (espelhoX) j = asw - 1 - j;
        colunas[static_cast<std::size_t>(x - a.Left)] = static_cast<int>(sl + j);
    }
    for (int y = a.Top; y < a.Bottom; ++y) {
        long long i = (static_cast<long long>(y - dt) * ash) / adh;
        if (espelhoY) i = ash - 1 - i;
        const long long sy = st + i;
        if (sy < 0 || sy >= src->height()) continue;
        const QRgb* de = reinterpret_cast<const QRgb*>(src->constScanLine(static_cast<int>(sy)));
        QRgb* para = reinterpret_cast<QRgb*>(imagem_->scanLine(y));
        for (int x = a.Left; x < a.Right; ++x) {
            const int sx = colunas[static_cast<std::size_t>(x - a.Left)];
            if (sx < 0 || sx >= src->width()) continue;
            para[x] = 0xFF000000u | (de[sx] & 0xFFFFFFu);
        }
    }
    Alterado();
}

void CanvasImagem::Draw(int x, int y, const QImage& imagem) {
    const Retangulo recorte = ClipRect();
    if (recorte.Vazio() || imagem.isNull()) return;
    QPainter p(imagem_);
    p.setClipRect(QRect(recorte.Left, recorte.Top, recorte.Width(), recorte.Height()));
    p.drawImage(QPoint(x, y), imagem);
    p.end();
    Alterado();
}

} // namespace plat
