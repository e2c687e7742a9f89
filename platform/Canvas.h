#pragma once
// The drawing surface every picture of the program is made on: the back buffer, the drawing
// box on the screen, the printer and, in tests, a recorder. Pen, brush and font are plain
// values held by the canvas, read at each primitive, so code can keep a copy of a pen and
// put it back. Colours are 0x00BBGGRR (red in the low byte); texts are Windows-1252.
//
// Coordinates are whole device pixels, y downwards. As on the specified platform, a line
// leaves out its last pixel and a rectangle or ellipse covers its box without the right
// column and the bottom row, so Rectangle(0, 0, 10, 10) touches the pixels 0 to 9.
#include "Ui.h"

#include <QColor>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class QImage;

namespace plat {

using Cor = std::uint32_t;

// Answer of Pixel() outside the surface or where pixels cannot be read (the printer).
constexpr Cor CorInvalida = 0xFFFFFFFFu;

constexpr Cor CorDeRgb(int r, int g, int b) {
    return static_cast<Cor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int VermelhoDe(Cor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int VerdeDe(Cor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int AzulDe(Cor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr Cor clBlack = 0x000000;
constexpr Cor clMaroon = 0x000080;
constexpr Cor clGreen = 0x008000;
constexpr Cor clOlive = 0x008080;
constexpr Cor clNavy = 0x800000;
constexpr Cor clPurple = 0x800080;
constexpr Cor clTeal = 0x808000;
constexpr Cor clGray = 0x808080;
constexpr Cor clSilver = 0xC0C0C0;
constexpr Cor clRed = 0x0000FF;
constexpr Cor clLime = 0x00FF00;
constexpr Cor clYellow = 0x00FFFF;
constexpr Cor clBlue = 0xFF0000;
constexpr Cor clFuchsia = 0xFF00FF;
constexpr Cor clAqua = 0xFFFF00;
constexpr Cor clWhite = 0xFFFFFF;
constexpr Cor clMoneyGreen = 0xC0DCC0;
constexpr Cor clSkyBlue = 0xF0CAA6;
constexpr Cor clCream = 0xF0FBFF;
constexpr Cor clMedGray = 0xA4A0A0;
// System colours: the high byte 0xFF and the index of the system colour in the low byte.
constexpr Cor clWindow = 0xFF000005;
constexpr Cor clWindowText = 0xFF000008;
constexpr Cor clHighlight = 0xFF00000D;
constexpr Cor clHighlightText = 0xFF00000E;
constexpr Cor clBtnFace = 0xFF00000F;
constexpr Cor clBtnShadow = 0xFF000010;
constexpr Cor clGrayText = 0xFF000011;
constexpr Cor clBtnText = 0xFF000012;
constexpr Cor clInfoText = 0xFF000017;
constexpr Cor clInfoBk = 0xFF000018;

// The plain 0x00BBGGRR value of a colour: system colours take fixed values of a light
// desktop theme (so pictures do not depend on the desktop); any other high byte is dropped.
Cor CorRgb(Cor c);
QColor ParaQColor(Cor c);
Cor DeQColor(const QColor& c);

struct Ponto {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Ponto&, const Ponto&) = default;
};

struct Retangulo {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // True when no pixel lies inside (Right <= Left or Bottom <= Top).
    bool Vazio() const { return Right <= Left || Bottom <= Top; }
    friend bool operator==(const Retangulo&, const Retangulo&) = default;
};
// Common part of two rectangles (empty when they do not meet).
Retangulo Intersecao(const Retangulo& a, const Retangulo& b);
// The smallest box holding both; an empty box adds nothing.
Retangulo Uniao(const Retangulo& a, const Retangulo& b);

struct Tamanho {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Tamanho&, const Tamanho&) = default;
};

// Pen styles with the codes the layers store (0 to 4 are the layer line types). Only a pen
// of width 1 (or 0) draws the broken styles; a wider pen draws them solid, as on the
// specified platform.
enum class EstiloCaneta : std::uint8_t {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Clear = 5,
    InsideFrame = 6, // solid; a wide pen keeps the outline inside the shape's box
};

// How the pen colour P combines with the pixel D. The colour channels combine bit by bit;
// the pixels stay opaque. Brush fills of shapes combine the same way.
enum class ModoCaneta : std::uint8_t {
    Black,       // 0
    White,       // all ones
    Nop,         // D
    Not,         // ~D
    Copy,        // P
    NotCopy,     // ~P
    MergePenNot, // P | ~D
    MaskPenNot,  // P & ~D
    MergeNotPen, // ~P | D
    MaskNotPen,  // ~P & D
    Merge,       // P | D
    NotMerge,    // ~(P | D)
    Mask,        // P & D
    NotMask,     // ~(P & D)
    Xor,         // P ^ D
    NotXor,      // ~(P ^ D)
};
// The combination of one pixel (both 0x00BBGGRR or both 0x00RRGGBB: the result is per bit).
std::uint32_t CombinarModo(ModoCaneta modo, std::uint32_t caneta, std::uint32_t destino);

struct Caneta {
    Cor Color = clBlack;
    int Width = 1;
    EstiloCaneta Style = EstiloCaneta::Solid;
    ModoCaneta Mode = ModoCaneta::Copy;
    friend bool operator==(const Caneta&, const Caneta&) = default;
};

// Brush styles with the codes the layers store as their fill.
enum class EstiloPincel : std::uint8_t {
    Solid = 0,
    Clear = 1,
    Horizontal = 2,
    Vertical = 3,
    FDiagonal = 4, // lines going down to the right
    BDiagonal = 5, // lines going up to the right
    Cross = 6,
    DiagCross = 7,
};

// The brush: a solid brush fills shapes and gives texts an opaque background in its colour;
// a clear brush leaves both alone; a hatch brush draws its lines in its colour over what is
// there. Setting a colour makes a clear brush solid (the specified platform's rule, on which the
// drawing code relies), hence the setter.
class Pincel {
public:
    Cor Color() const { return cor_; }
    void Color(Cor c) {
        cor_ = c;
        if (estilo_ == EstiloPincel::Clear) estilo_ = EstiloPincel::Solid;
    }
    EstiloPincel Style() const { return estilo_; }
    void Style(EstiloPincel s) { estilo_ = s; }
    friend bool operator==(const Pincel&, const Pincel&) = default;

private:
    Cor cor_ = clWhite;
    EstiloPincel estilo_ = EstiloPincel::Solid;
};

// Font style flags.
namespace EstiloFonte {
enum : unsigned {
    Bold = 1,
    Italic = 2,
    Underline = 4,
    StrikeOut = 8,
};
}

// A font by value. The size in points is what a font keeps when it moves between devices;
// its height in pixels follows from the device's pixels per inch.
struct Fonte {
    std::string Name = "MS Sans Serif"; // Windows-1252; missing faces fall back to installed ones
    int Size = 8;                       // points
    Cor Color = clWindowText;
    unsigned Style = 0;  // EstiloFonte flags
    int Orientation = 0; // angle of the baseline, tenths of a degree, counter-clockwise
    // Character height in pixels on a device, negative (a cell height excluding leading):
    // -(Size x ppi / 72), rounded.
    int Height(int ppi) const;
    // Sets the size from a height in pixels on a device (either sign).
    void SetHeight(int altura, int ppi);
    friend bool operator==(const Fonte&, const Fonte&) = default;
};
Fonte FonteDeDados(const DadosFonte& d);
DadosFonte DadosDeFonte(const Fonte& f);

// Text alignment flags, with the specified platform's values: a horizontal choice ORed with
// a vertical one. The reference point of TextOut is the left end, centre or right end of
// the text along its baseline direction, and its top, baseline or bottom across it.
namespace AlinhaTexto {
enum : unsigned {
    Left = 0,
    UpdateCP = 1, // the text starts at the pen position and moves it to the text's end
    Right = 2,
    Center = 6,
    Top = 0,
    Bottom = 8,
    Baseline = 24,
};
}

class Canvas {
public:
    Caneta Pen;
    Pincel Brush;
    Fonte Font;

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // Current position of the pen.
    Ponto PenPos() const { return posicao_; }
    void SetPenPos(Ponto p) { posicao_ = p; }
    void MoveTo(int x, int y) { posicao_ = {x, y}; }
    // Line from the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);

    // Outline with the pen, inside with the brush.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    void Rectangle(const Retangulo& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills with the brush alone, whatever the pen mode.
    virtual void FillRect(const Retangulo& r) = 0;
    // A one-pixel border with the brush.
    virtual void FrameRect(const Retangulo& r) = 0;
    // Ellipse inside the box.
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    void Ellipse(const Retangulo& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Part of the ellipse in the box (x1, y1)-(x2, y2), counter-clockwise from where the
    // ray from the centre towards (x3, y3) meets it to where the ray towards (x4, y4) does;
    // the same rays give the whole ellipse.
    virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    // The same arc closed by two radii, the inside filled with the brush.
    virtual void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    // Closed polygon, filled with the brush (alternate fill rule).
    virtual void Polygon(std::span<const Ponto> pontos) = 0;
    // Open line through the points; the pen position does not change.
    virtual void Polyline(std::span<const Ponto> pontos) = 0;

    // One pixel; CorInvalida outside the surface or where pixels cannot be read.
    virtual Cor Pixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, Cor c) = 0;

    // Text alignment: the flags in force; the setter answers the previous flags.
    unsigned TextAlign() const { return alinhamento_; }
    unsigned SetTextAlign(unsigned flags) {
        const unsigned antes = alinhamento_;
        alinhamento_ = flags;
        return antes;
    }
    // Text at a reference point in the font, its colour and orientation, aligned by the
    // flags in force; on a solid brush the text's box is first filled with the brush colour.
    void TextOut(int x, int y, std::string_view texto);
    // Text at (x, y) like TextOut but cut to the rectangle, which a solid brush fills first.
    void TextRect(const Retangulo& r, int x, int y, std::string_view texto);
    // Extent of a text in the font (unrotated): advance width and line height.
    virtual Tamanho TextExtent(std::string_view texto) const = 0;
    int TextWidth(std::string_view texto) const { return TextExtent(texto).cx; }
    int TextHeight(std::string_view texto) const { return TextExtent(texto).cy; }

    // Copies (stretching when the sizes differ) a rectangle of another canvas's pixels or of
    // a picture into a rectangle of this canvas. A source without readable pixels (printer,
    // recorder) copies nothing.
    virtual void CopyRect(const Retangulo& destino, const Canvas& origem, const Retangulo& fonte);
    virtual void CopyRect(const Retangulo& destino, const QImage& origem, const Retangulo& fonte) = 0;
    // A picture with its top-left corner at (x, y); its transparent pixels leave the canvas.
    virtual void Draw(int x, int y, const QImage& imagem) = 0;
    // The pixels of this canvas for copies, when it has them.
    virtual const QImage* Pixels() const { return nullptr; }

    // Clipping: drawing stays inside the clip rectangle, when one is set, and the surface.
    // ClipRect() answers the area drawing can reach.
    Retangulo ClipRect() const;
    void SetClipRect(const Retangulo& r) { recorte_ = r; }
    void RemoveClipRect() { recorte_.reset(); }
    const std::optional<Retangulo>& Recorte() const { return recorte_; }

    virtual int PixelsPerInch() const = 0;

    // The whole drawing surface in device pixels.
    virtual Retangulo Superficie() const = 0;

protected:
    // A line from a to b with the pen (b itself left out).
    virtual void DesenharLinha(Ponto a, Ponto b) = 0;
    // A text at its reference point with the alignment flags given; a box (TextRect) cuts
    // the text and, with a solid brush, is filled first; without one the text's own box is.
    virtual void DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                               const Retangulo* caixa) = 0;

private:
    Ponto posicao_;
    unsigned alinhamento_ = AlinhaTexto::Left | AlinhaTexto::Top;
    std::optional<Retangulo> recorte_;
};

} // namespace plat
