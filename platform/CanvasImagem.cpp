#include "CanvasImagem.h"

#include "CanvasInterno.h"
#include "Texto.h"
#include "TextoQt.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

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
        : nome(f.Name), tamanho(f.Size), estilo(f.Style), ppi(ppi_), fonte(interno::QFontDe(f, ppi_, true)),
          metricas(fonte), ascendente(metricas.ascent()), descendente(metricas.descent()),
          altura(metricas.height()) {}
    bool De(const Fonte& f, int ppi_) const {
        return f.Size == tamanho && f.Style == estilo && ppi_ == ppi && f.Name == nome;
    }

    std::string nome;
    int tamanho;
    unsigned estilo;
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
