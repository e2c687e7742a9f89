/*
 * Holds the parts of drawing that do not depend on the device: colours, fonts, pixel combination,
 * pen movement and the geometry of texts and arcs. The Canvas methods work out positions and
 * flags, then pass the drawing to the virtual methods of the derived canvas. The functions in
 * interno supply fonts, text placement and curve points as plain values.
 */
#include "Canvas.h"

#include "CanvasInterno.h"
#include "Texto.h"
#include "TextoQt.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace plat {

// The two middle bytes of a system colour are ignored, and an index without a case gives black; so
// does CorInvalida, whose low byte is 0xFF. A plain colour just loses its high byte: 0x02123456
// becomes 0x123456.
Cor CorRgb(Cor c) {
    if ((c & 0xFF000000u) == 0xFF000000u) {
        switch (c & 0xFFu) {
        case 0x05:
            return clWhite; // window
        case 0x08:
            return clBlack; // window text
        case 0x0D:
            return CorDeRgb(0, 120, 215); // highlight
        case 0x0E:
            return clWhite; // highlight text
        case 0x0F:
            return CorDeRgb(240, 240, 240); // button face
        case 0x10:
            return CorDeRgb(160, 160, 160); // button shadow
        case 0x11:
            return CorDeRgb(109, 109, 109); // grey text
        case 0x12:
            return clBlack; // button text
        case 0x17:
            return clBlack; // info text
        case 0x18:
            return CorDeRgb(255, 255, 225); // info background
        default:
            return clBlack;
        }
    }
    return c & 0x00FFFFFFu;
}

QColor ParaQColor(Cor c) {
    const Cor v = CorRgb(c);
    return QColor(VermelhoDe(v), VerdeDe(v), AzulDe(v));
}

Cor DeQColor(const QColor& c) {
    return CorDeRgb(c.red(), c.green(), c.blue());
}

Retangulo Intersecao(const Retangulo& a, const Retangulo& b) {
    Retangulo r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
    if (r.Vazio()) return {};
    return r;
}

Retangulo Uniao(const Retangulo& a, const Retangulo& b) {
    if (b.Vazio()) return a;
    if (a.Vazio()) return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

std::uint32_t CombinarModo(ModoCaneta modo, std::uint32_t p, std::uint32_t d) {
    std::uint32_t r = 0;
    switch (modo) {
    case ModoCaneta::Black:
        r = 0;
        break;
    case ModoCaneta::White:
        r = 0xFFFFFFu;
        break;
    case ModoCaneta::Nop:
        r = d;
        break;
    case ModoCaneta::Not:
        r = ~d;
        break;
    case ModoCaneta::Copy:
        r = p;
        break;
    case ModoCaneta::NotCopy:
        r = ~p;
        break;
    case ModoCaneta::MergePenNot:
        r = p | ~d;
        break;
    case ModoCaneta::MaskPenNot:
        r = p & ~d;
        break;
    case ModoCaneta::MergeNotPen:
        r = ~p | d;
        break;
    case ModoCaneta::MaskNotPen:
        r = ~p & d;
        break;
    case ModoCaneta::Merge:
        r = p | d;
        break;
    case ModoCaneta::NotMerge:
        r = ~(p | d);
        break;
    case ModoCaneta::Mask:
        r = p & d;
        break;
    case ModoCaneta::NotMask:
        r = ~(p & d);
        break;
    case ModoCaneta::Xor:
        r = p ^ d;
        break;
    case ModoCaneta::NotXor:
        r = ~(p ^ d);
        break;
    }
    // The complements also set the high byte, which is cut off here. Xor undoes itself: pen
    // 0xFFFFFF over 0x0000FF gives 0xFFFF00, and the same pen again gives 0x0000FF.
    return r & 0xFFFFFFu;
}

namespace {
// The product is taken in double, so it cannot overflow an int, and halves round away from zero. A
// zero divisor answers 0.
int MulDivArredondado(int a, int b, int c) {
    if (c == 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
} // namespace

int Fonte::Height(int ppi) const {
    return -MulDivArredondado(Size, ppi, 72);
}

// Sizes are whole points, so a height may not survive the trip: at 96 ppi, 10 pixels give 7.5,
// rounded to 8 points, and Height then answers -11.
void Fonte::SetHeight(int altura, int ppi) {
    Size = MulDivArredondado(std::abs(altura), 72, ppi);
}

Fonte FonteDeDados(const DadosFonte& d) {
    Fonte f;
    f.Name = d.Nome;
    f.Size = d.Tamanho;
    f.Color = d.Cor;
    f.Style = (d.Negrito ? EstiloFonte::Bold : 0u) | (d.Italico ? EstiloFonte::Italic : 0u) |
              (d.Sublinhado ? EstiloFonte::Underline : 0u) | (d.Riscado ? EstiloFonte::StrikeOut : 0u);
    return f;
}

// Orientation is not copied in either direction, so a font that passes through DadosFonte comes
// back horizontal.
DadosFonte DadosDeFonte(const Fonte& f) {
    DadosFonte d;
    d.Nome = f.Name;
    d.Tamanho = f.Size;
    d.Cor = f.Color;
    d.Negrito = (f.Style & EstiloFonte::Bold) != 0;
    d.Italico = (f.Style & EstiloFonte::Italic) != 0;
    d.Sublinhado = (f.Style & EstiloFonte::Underline) != 0;
    d.Riscado = (f.Style & EstiloFonte::StrikeOut) != 0;
    return d;
}

// DesenharLinha leaves out its end point, so a following LineTo draws the shared corner once;
// under Xor a second drawing would erase it.
void Canvas::LineTo(int x, int y) {
    const Ponto destino{x, y};
    DesenharLinha(posicao_, destino);
    posicao_ = destino;
}

void Canvas::TextOut(int x, int y, std::string_view texto) {
    if ((alinhamento_ & AlinhaTexto::UpdateCP) == 0) {
        DesenharTexto(x, y, texto, alinhamento_, nullptr);
        return;
    }
    // The text starts at the pen position, which then moves along the baseline by the
    // text's width; the horizontal flags tell which end of the text the position marks.
    const Ponto p = posicao_;
    DesenharTexto(p.X, p.Y, texto, alinhamento_ & ~AlinhaTexto::UpdateCP, nullptr);
    // Center contains the bit of Right (6 = 4 | 2), so the whole mask is compared. Centred text
    // leaves the pen where it was.
    const unsigned horizontal = alinhamento_ & AlinhaTexto::Center;
    if (horizontal == AlinhaTexto::Center) return;
    // Right-aligned text moves the pen backwards. As y grows downwards, the sine is subtracted: 30
    // pixels at Orientation 900 (90 degrees) move the pen by (0, -30).
    const double largura = TextWidth(texto) * (horizontal == AlinhaTexto::Right ? -1.0 : 1.0);
    const double a = Font.Orientation * 3.14159265358979323846 / 1800.0;
    posicao_ = {p.X + static_cast<int>(std::lround(largura * std::cos(a))),
                p.Y - static_cast<int>(std::lround(largura * std::sin(a)))};
}

void Canvas::TextRect(const Retangulo& r, int x, int y, std::string_view texto) {
    DesenharTexto(x, y, texto, alinhamento_ & ~AlinhaTexto::UpdateCP, &r);
}

void Canvas::CopyRect(const Retangulo& destino, const Canvas& origem, const Retangulo& fonte) {
    if (const QImage* img = origem.Pixels()) CopyRect(destino, *img, fonte);
}

// The clip is stored as it was set and cut to the surface on each call, so it follows a surface
// that changes size.
Retangulo Canvas::ClipRect() const {
    const Retangulo s = Superficie();
    return recorte_ ? Intersecao(*recorte_, s) : s;
}

namespace interno {

QFont QFontDe(const Fonte& f, int ppi, bool semSuavizacao) {
    // Windows faces the program names, on the faces installed with it.
    static std::once_flag uma;
    std::call_once(uma, [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
        for (const char* nome : {"MS Sans Serif", "Microsoft Sans Serif", "Segoe UI", "Tahoma", "Verdana",
                                 "Arial", "Helvetica", "Calibri"})
            QFont::insertSubstitutions(QString::fromLatin1(nome), sans);
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    });
    QFont q(AnsiParaQString(f.Name));
    // Qt refuses a pixel size of zero or less; a font of size 0 gets 1 pixel.
    q.setPixelSize(std::max(1, std::abs(f.Height(ppi))));
    q.setBold((f.Style & EstiloFonte::Bold) != 0);
    q.setItalic((f.Style & EstiloFonte::Italic) != 0);
    q.setUnderline((f.Style & EstiloFonte::Underline) != 0);
    q.setStrikeOut((f.Style & EstiloFonte::StrikeOut) != 0);
    q.setKerning(false);
    if (semSuavizacao) q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

bool FontesDisponiveis() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Needs no installed font: the extent is plain arithmetic, with one advance per byte because
// Windows-1252 has one byte per character. For a pixel height of 11 the advance is 6, or 7 in
// bold, and the line height is 11 + 14 / 4 = 14.
Tamanho MedidaFixa(const Fonte& f, int ppi, std::string_view texto) {
    const int e = std::abs(f.Height(ppi));
    const int avanco = (e + 1) / 2 + ((f.Style & EstiloFonte::Bold) ? 1 : 0);
    return {avanco * static_cast<int>(texto.size()), e + (e + 3) / 4};
}

// The offsets are measured from origem before turning; angulo is negated because Qt turns
// clockwise for positive angles. With ascent 10 and descent 3, Top puts the baseline at 10 and the
// box at 0 to 13, while Bottom puts them at -3 and -13 to 0.
PosicaoTexto PosicionarTexto(int x, int y, int largura, int ascendente, int descendente, unsigned alinhamento,
                             int orientacao) {
    PosicaoTexto p;
    p.origem = QPointF(x, y);
    p.angulo = -orientacao / 10.0;
    switch (alinhamento & AlinhaTexto::Center) {
    case AlinhaTexto::Right:
        p.inicioX = -largura;
        break;
    case AlinhaTexto::Center:
        p.inicioX = -largura / 2;
        break;
    default:
        p.inicioX = 0;
        break;
    }
    switch (alinhamento & AlinhaTexto::Baseline) {
    case AlinhaTexto::Baseline:
        p.linhaBase = 0;
        break;
    case AlinhaTexto::Bottom:
        p.linhaBase = -descendente;
        break;
    default:
        p.linhaBase = ascendente;
        break;
    }
    p.caixa = QRect(p.inicioX, p.linhaBase - ascendente, largura, ascendente + descendente);
    return p;
}

// The radii are crossed because t is not the ray's own angle when they differ. With rx 20 and ry
// 10, the ray (10, 10) gives atan2(200, 100), about 63.4 degrees, and the point (8.9, 8.9), which
// lies on it. The small minimum keeps the direction when a radius is 0.
double AnguloRaio(double cx, double cy, double rx, double ry, double px, double py) {
    // Parameter t of the point (cx + rx cos t, cy - ry sin t) on the ray towards (px, py).
    const double dx = px - cx;
    const double dy = cy - py;
    if (dx == 0 && dy == 0) return 0;
    return std::atan2(dy * std::max(rx, 1e-9), dx * std::max(ry, 1e-9));
}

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
    // Keys must match exactly; an empty d marks a slot not yet filled.
    for (const Desvios& g : guardados)
        if (!g.d.empty() && g.rx == rx && g.ry == ry && g.t0 == t0 && g.t1 == t1) achado = &g;
    if (!achado) {
        Desvios& novo = guardados[proximo];
        proximo = (proximo + 1) % guardados.size();
        // This is the mean radius times the angle: a full circle of radius 10 gives 62.8, so 63
        // steps and 64 points.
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

// A box from 0 to 10 gives centre 4.5 and radius 4.5, so the curve spans the pixels 0 to 9.
// Corners may come in either order, and an empty box gives radius 0.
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
    // The end must come after the start: from 90 degrees to 0 the end becomes 360, an arc of 270.
    // Equal rays give a full turn.
    while (g.t1 <= g.t0)
        g.t1 += volta;
    return g;
}

} // namespace interno
} // namespace plat
