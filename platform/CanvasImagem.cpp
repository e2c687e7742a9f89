#include "CanvasImagem.h"

#include "CanvasInterno.h"
#include "Texto.h"
#include "TextoQt.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {

using interno::Span;
using interno::Spans;

namespace {

// 0x00BBGGRR -> the RGB32 pixel's 0x00RRGGBB.
std::uint32_t ParaPixel(Cor c) {
    const Cor v = CorRgb(c);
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

void CanvasImagem::AplicarSpan(int y, int x0, int x1, Cor cor, ModoCaneta modo, EstiloPincel estilo) {
    QRgb* linha = reinterpret_cast<QRgb*>(imagem_->scanLine(y));
    const std::uint32_t p = ParaPixel(cor);
    if (estilo == EstiloPincel::Solid && modo == ModoCaneta::Copy) {
        std::fill(linha + x0, linha + x1, 0xFF000000u | p);
        return;
    }
    for (int x = x0; x < x1; ++x) {
        if (!interno::NoHachurado(estilo, x, y)) continue;
        linha[x] = 0xFF000000u | CombinarModo(modo, p, linha[x] & 0xFFFFFFu);
    }
}

void CanvasImagem::Figura(std::span<const QPointF> contorno, bool fechado, std::span<const QPointF> dentro) {
    const Retangulo recorte = ClipRect();
    if (recorte.Vazio()) return;
    const bool comCaneta = Desenha(Pen);
    const bool comPincel = !dentro.empty() && Brush.Style() != EstiloPincel::Clear && Pen.Mode != ModoCaneta::Nop;
    if (!comCaneta && !comPincel) return;
    const Cor corCaneta = Pen.Color, corPincel = Brush.Color();
    const ModoCaneta modo = Pen.Mode;
    const EstiloPincel estiloPincel = Brush.Style();
    const int largura = LarguraCaneta(Pen);
    // Wide pens draw the broken styles solid.
    const EstiloCaneta estilo =
        largura > 1 && Pen.Style != EstiloCaneta::Clear ? EstiloCaneta::Solid : Pen.Style;

    if (modo == ModoCaneta::Copy) {
        // Overdrawing changes nothing in copy mode: straight to the pixels. The emitters
        // hold one pointer, so that no figure allocates for them.
        struct Pintor {
            CanvasImagem* c;
            Cor cor;
            EstiloPincel estilo;
        };
        const Pintor pincel{this, corPincel, estiloPincel}, caneta{this, corCaneta, EstiloPincel::Solid};
        const auto emissor = [](const Pintor* p) {
            return [p](int y, int x0, int x1) { p->c->AplicarSpan(y, x0, x1, p->cor, ModoCaneta::Copy, p->estilo); };
        };
        if (comPincel) interno::PreencherPoligono(dentro, recorte, emissor(&pincel));
        if (comCaneta) interno::Contorno(contorno, fechado, largura, estilo, recorte, emissor(&caneta));
        Alterado();
        return;
    }
    Spans caneta, pincel;
    if (comCaneta) {
        interno::Contorno(contorno, fechado, largura, estilo, recorte, [&](int y, int x0, int x1) {
            caneta.push_back({y, x0, x1});
        });
        interno::Normalizar(caneta);
    }
    if (comPincel) {
        interno::PreencherPoligono(dentro, recorte, [&](int y, int x0, int x1) {
            pincel.push_back({y, x0, x1});
        });
        interno::Normalizar(pincel);
        pincel = interno::Subtrair(pincel, caneta);
    }
    for (const Span& s : pincel)
        AplicarSpan(s.y, s.x0, s.x1, corPincel, modo, estiloPincel);
    for (const Span& s : caneta)
        AplicarSpan(s.y, s.x0, s.x1, corCaneta, modo, EstiloPincel::Solid);
    Alterado();
}

void CanvasImagem::DesenharLinha(Ponto a, Ponto b) {
    const QPointF pontos[2] = {QPointF(a.X, a.Y), QPointF(b.X, b.Y)};
    Figura(pontos, false, {});
}

void CanvasImagem::Rectangle(int x1, int y1, int x2, int y2) {
    const Caixa c = CaixaNormal(x1, y1, x2, y2);
    if (c.r == c.l || c.b == c.t) return;
    const Caixa k = CaixaDoContorno(c, Pen);
    const std::vector<QPointF> contorno{{double(k.l), double(k.t)},
                                        {double(k.r - 1), double(k.t)},
                                        {double(k.r - 1), double(k.b - 1)},
                                        {double(k.l), double(k.b - 1)}};
    const std::vector<QPointF> dentro{{double(c.l), double(c.t)},
                                      {double(c.r), double(c.t)},
                                      {double(c.r), double(c.b)},
                                      {double(c.l), double(c.b)}};
    Figura(contorno, true, dentro);
}

void CanvasImagem::FillRect(const Retangulo& r) {
    if (Brush.Style() == EstiloPincel::Clear) return;
    GarantirFormato();
    const Retangulo a = Intersecao(r, ClipRect());
    if (a.Vazio()) return;
    for (int y = a.Top; y < a.Bottom; ++y)
        AplicarSpan(y, a.Left, a.Right, Brush.Color(), ModoCaneta::Copy, Brush.Style());
    Alterado();
}

void CanvasImagem::FrameRect(const Retangulo& r) {
    if (Brush.Style() == EstiloPincel::Clear || r.Vazio()) return;
    GarantirFormato();
    const Retangulo c = ClipRect();
    auto faixa = [&](const Retangulo& f) {
        const Retangulo a = Intersecao(f, c);
        for (int y = a.Top; y < a.Bottom; ++y)
            AplicarSpan(y, a.Left, a.Right, Brush.Color(), ModoCaneta::Copy, Brush.Style());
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
    const interno::GeometriaArco g = interno::Arco(k.l, k.t, k.r, k.b, 0, 0, 0, 0);
    const interno::GeometriaArco f = interno::Arco(c.l, c.t, c.r, c.b, 0, 0, 0, 0);
    const double volta = 2 * 3.14159265358979323846;
    const std::vector<QPointF> contorno = interno::PontosArco(g.cx, g.cy, g.rx, g.ry, 0, volta);
    const std::vector<QPointF> dentro = interno::PontosArco(f.cx, f.cy, f.rx + 0.5, f.ry + 0.5, 0, volta);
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
    // Small polygons (arrow heads, by the million) on the stack.
    std::array<QPointF, 8> poucos;
    std::vector<QPointF> muitos;
    std::span<QPointF> pts;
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

void CanvasImagem::Polyline(std::span<const Ponto> pontos) {
    if (pontos.size() < 2) return;
    std::vector<QPointF> pts;
    pts.reserve(pontos.size());
    for (const Ponto& p : pontos)
        pts.emplace_back(p.X, p.Y);
    Figura(pts, false, {});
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

Tamanho CanvasImagem::TextExtent(std::string_view texto) const {
    if (!interno::FontesDisponiveis()) return interno::MedidaFixa(Font, PixelsPerInch(), texto);
    const QFontMetrics m(interno::QFontDe(Font, PixelsPerInch(), true));
    return {m.horizontalAdvance(AnsiParaQString(texto)), m.height()};
}

void CanvasImagem::DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                                 const Retangulo* caixa) {
    Retangulo recorte = ClipRect();
    if (caixa) recorte = Intersecao(recorte, *caixa);
    if (recorte.Vazio() || !interno::FontesDisponiveis()) return;
    const QFont fonte = interno::QFontDe(Font, PixelsPerInch(), true);
    const QFontMetrics m(fonte);
    const QString q = AnsiParaQString(texto);
    const interno::PosicaoTexto pos = interno::PosicionarTexto(x, y, m.horizontalAdvance(q), m.ascent(),
                                                               m.descent(), alinhamento, Font.Orientation);
    const bool opaco = Brush.Style() == EstiloPincel::Solid;

    QPainter p(imagem_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(QRect(recorte.Left, recorte.Top, recorte.Width(), recorte.Height()));
    if (opaco && caixa)
        p.fillRect(QRect(caixa->Left, caixa->Top, caixa->Width(), caixa->Height()),
                   ParaQColor(Brush.Color()));
    p.translate(pos.origem);
    p.rotate(pos.angulo);
    if (opaco && !caixa) p.fillRect(pos.caixa, ParaQColor(Brush.Color()));
    p.setFont(fonte);
    p.setPen(ParaQColor(Font.Color));
    p.drawText(QPoint(pos.inicioX, pos.linhaBase), q);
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
