#pragma once
// A panel with its own GL rendering context. The context renders off-screen (OSMesa, GL 1.1)
// into a buffer of the panel's size; the panel paints that picture, so it draws the same with or
// without a display. The owner draws in OnPaint, sets up in OnInit and OnResize, always with the
// context current. Texts are drawn with fonts made of glyph outlines in display lists.
#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct osmesa_context;

namespace plat {
class CanvasImpressora;
struct Retangulo;
}

namespace zefira {

// Glyph metrics in em units (the font's height is 1): black box, origin, advance.
struct MetricaGlifo {
    float gmfBlackBoxX = 0, gmfBlackBoxY = 0;
    float gmfptGlyphOriginX = 0, gmfptGlyphOriginY = 0;
    float gmfCellIncX = 0, gmfCellIncY = 0;
};
static_assert(sizeof(MetricaGlifo) == 24);

// An outline font: one display list per glyph; each list moves the pen by its advance.
struct OpenGLFont3D {
    int FirstGlyph = 0;
    int NumGlyphs = 0;
    int ListBase = 0;
    float Extrusion = 0;
    std::vector<MetricaGlifo> Metrics;
    // Deletes the display lists in the context current on this thread (none: nothing to free).
    ~OpenGLFont3D();
};

struct OpenGLFont2D {
    int FirstGlyph = 0;
    int NumGlyphs = 0;
    int ListBase = 0;
    ~OpenGLFont2D();
};

struct BMPTexture {
    int Components = 3;
    int Width = 0;
    int Height = 0;
    unsigned Format = 0; // GL_RGB or GL_RGBA
    unsigned Type = 0;   // GL_UNSIGNED_BYTE
    std::vector<std::uint8_t> Data;
};

// Pixel-format flags, in the order of their set.
enum PFDFlag : std::uint16_t {
    f_PFD_DRAW_TO_WINDOW = 1 << 0,
    f_PFD_DRAW_TO_BITMAP = 1 << 1,
    f_PFD_SUPPORT_GDI = 1 << 2,
    f_PFD_SUPPORT_OPENGL = 1 << 3,
    f_PFD_GENERIC_ACCELERATED = 1 << 4,
    f_PFD_GENERIC_FORMAT = 1 << 5,
    f_PFD_NEED_PALETTE = 1 << 6,
    f_PFD_NEED_SYSTEM_PALETTE = 1 << 7,
    f_PFD_DOUBLEBUFFER = 1 << 8,
    f_PFD_STEREO = 1 << 9,
    f_PFD_SWAP_LAYER_BUFFERS = 1 << 10,
};

enum class TipoPixel { f_PFD_TYPE_RGBA, f_PFD_TYPE_COLORINDEX };
enum class FormatoFonte3D { f_WGL_FONT_LINES = 0, f_WGL_FONT_POLYGONS = 1 };
enum class TrocaBuffers { Auto, Manual };
enum class EscalaImpressao { pglNone, pglPrintToFit, pglProportional };

class TOpenGLPanel : public QWidget {
public:
    using Evento = std::function<void(TOpenGLPanel*)>;

    explicit TOpenGLPanel(QWidget* dono = nullptr);
    ~TOpenGLPanel() override;

    Evento OnPaint, OnResize, OnInit, OnPreInit;

    // Properties; setters only store (an existing context or font is not rebuilt).
    std::uint16_t PFDFlags() const { return pfdFlags_; }
    // Keeps exactly one of f_PFD_SUPPORT_GDI and f_PFD_DOUBLEBUFFER: with both, the one the old
    // set held is dropped; with neither, the one the old set lacked is added.
    void SetPFDFlags(std::uint16_t flags);
    TipoPixel PixelType = TipoPixel::f_PFD_TYPE_RGBA;
    int cColorBits = 32, cDepthBits = 32;
    TrocaBuffers GLSwapBuffers = TrocaBuffers::Auto;
    EscalaImpressao PrintScale = EscalaImpressao::pglProportional;
    int PixelsPerInch = 96;
    bool Font3D_Enabled = false;
    QFont Font3D_Type;
    int Font3D_FirstGylph = 32, Font3D_NumGylph = 96;
    float Font3D_MaxDeviation = 0, Font3D_Extrustion = 0.1f;
    FormatoFonte3D Font3D_Format = FormatoFonte3D::f_WGL_FONT_POLYGONS;
    bool Font2D_Enabled = false;
    QFont Font2D_Type;
    int Font2D_FirstGylph = 32, Font2D_NumGylph = 96;

    bool GLDoubleBuffer = false;
    std::unique_ptr<OpenGLFont3D> Font3D;
    std::unique_ptr<OpenGLFont2D> Font2D;

    // Creates the context (once; the panel's window creation does it). False, and the failure
    // reported, when none can be had.
    bool CreateGLContext();
    void DestroyGLContext();
    bool TemContexto() const { return contexto_ != nullptr; }
    // True once a context failure was reported: the panel paints nothing more and says nothing more.
    bool Falhou() const { return falhou_; }

    void Create3DFont();
    // An outline font of the glyphs first .. first + count - 1 (Windows-1252 codes); none when no
    // context is current or no display lists can be had.
    std::unique_ptr<OpenGLFont3D> Create3DFont(const QFont& fonte, int primeiro, int quantos, float desvio,
                                               float extrusao, FormatoFonte3D formato);
    void Create2DFont();
    std::unique_ptr<OpenGLFont2D> Create2DFont(const QFont& fonte, int primeiro, int quantos);
    void Get3DTextSize(const OpenGLFont3D* fonte, std::string_view texto, double* largura, double* altura,
                       double* profundidade) const;
    void Get3DTextSize(std::string_view texto, double* largura, double* altura, double* profundidade) const {
        Get3DTextSize(Font3D.get(), texto, largura, altura, profundidade);
    }
    void Draw3DText(const OpenGLFont3D* fonte, std::string_view texto) const;
    void Draw3DText(std::string_view texto) const { Draw3DText(Font3D.get(), texto); }
    void Draw2DText(const OpenGLFont2D* fonte, std::string_view texto) const;
    void Draw2DText(std::string_view texto) const { Draw2DText(Font2D.get(), texto); }

    bool MakeOpenGLPanelCurrent();
    void MakeOpenGLPanelNotCurrent();
    // Shows what was rendered: copies the render buffer into the picture the panel paints.
    void SwapBuffers();
    bool QueryOpenGLExtention(std::string_view nome) const;
    static std::unique_ptr<BMPTexture> LoadBMPTexture(const std::string& arquivo, bool alfa);
    bool SaveOpenGLPanelToFile(const std::string& arquivo);
    // Prints the panel's picture on one page of the document, at the margins and in the size
    // PrintScale asks for; false when nothing could be rendered or printed.
    bool PrintOpenGLPanel(plat::CanvasImpressora& impressora);
    int GetDisplayBPP() const;
    // The display's depth is not ours to change.
    bool SetDisplayBPP(int) { return false; }

    // Renders a frame now (context, OnInit and OnResize as needed, then OnPaint) and answers the
    // picture shown; a null picture when the panel cannot render.
    QImage Capturar();
    // The picture the panel paints.
    const QImage& ImagemMostrada() const { return frente_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool GarantirContexto();
    void AjustarBuffer();
    void Renderizar();
    void Falha(const std::string& texto);

    std::uint16_t pfdFlags_ = f_PFD_DRAW_TO_WINDOW | f_PFD_SUPPORT_OPENGL | f_PFD_DOUBLEBUFFER;
    osmesa_context* contexto_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    int larguraBuffer_ = 0, alturaBuffer_ = 0;
    QImage frente_;
    bool falhou_ = false;
    bool preIniciado_ = false;
};

// Where a picture of largura × altura screen pixels goes on a page (printer pixels), margins
// included. A PixelsPerInch below 1 is first set to 96. A picture larger than the page area
// is shrunk to fit when asked to fit, instead of vanishing at a whole-number scale of 0.
plat::Retangulo AreaImpressao(EscalaImpressao escala, int& pixelsPorPolegada, int largura, int altura,
                              int larguraPagina, int alturaPagina, int ppiImpressora);

} // namespace zefira
