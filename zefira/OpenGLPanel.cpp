/*
 * Renders OpenGL off screen into a memory buffer and shows the result as a widget picture, which
 * can also be saved or printed. Painting, showing and capturing all pass through GarantirContexto,
 * which creates the context once and runs the start-up handlers. Renderizar then makes the context
 * current, calls OnPaint and copies the buffer to the front picture through SwapBuffers. Fonts are
 * display lists that belong to the context, so they are made, drawn and freed while one is
 * current. The first failure is reported and stops later rendering.
 */
#include "OpenGLPanel.h"

#include "CanvasImpressora.h"
#include "FuncoesGL.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"

#include <GL/glu.h>
#include <GL/osmesa.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <sstream>

namespace zefira {

using gl::Gl;

namespace {

// The context current on this thread, if any (fonts free their lists only in one).
bool HaContextoCorrente() {
    return OSMesaGetCurrentContext() != nullptr;
}

// The font at a size large enough for smooth outlines; coordinates are divided by it.
constexpr double TamanhoContorno = 64.0;

// Collects what the tessellator emits while a glyph's list is compiled.
struct Tesselagem {
    // A deque because the tessellator keeps pointers to these vertices until the polygon ends, and
    // push_back on a deque does not move the existing elements.
    std::deque<std::array<GLdouble, 3>> novos; // vertices made at crossings
    double z = 0;
};

void TessInicio(GLenum tipo) {
    Gl().Begin(tipo);
}
// The pointer is the one given to gluTessVertex as vertex data, or the one returned by
// TessCombina; both point to three doubles.
void TessVertice(void* v) {
    Gl().Vertex3dv(static_cast<const GLdouble*>(v));
}
void TessFim() {
    Gl().End();
}
// Called where contours cross and a new vertex is needed. Without this callback the tessellator
// reports an error for such outlines and does not fill them properly.
void TessCombina(GLdouble coords[3], void*[4], GLfloat[4], void** saida, void* dados) {
    auto* t = static_cast<Tesselagem*>(dados);
    t->novos.push_back({coords[0], coords[1], coords[2]});
    *saida = t->novos.back().data();
}
void TessErro(GLenum) {}

// The contours of one glyph in em units, y up.
std::vector<std::vector<std::array<GLdouble, 3>>> Contornos(const QPainterPath& caminho) {
    std::vector<std::vector<std::array<GLdouble, 3>>> r;
    for (const QPolygonF& poligono : caminho.toSubpathPolygons()) {
        std::vector<std::array<GLdouble, 3>> c;
        for (const QPointF& p : poligono)
            c.push_back({p.x() / TamanhoContorno, -p.y() / TamanhoContorno, 0.0});
        // GL and GLU close a contour themselves, so the repeated end point is dropped; what then
        // has fewer than three points encloses no area and is left out.
        if (c.size() > 1 && c.front() == c.back()) c.pop_back();
        if (c.size() >= 3) r.push_back(std::move(c));
    }
    return r;
}

// One face of the glyph, filled, at depth z.
void FaceGlifo(std::vector<std::vector<std::array<GLdouble, 3>>> contornos, double z, double normal) {
    GLUtesselator* tess = gluNewTess();
    if (!tess) return;
    Tesselagem dados;
    dados.z = z;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&TessInicio));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&TessVertice));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&TessFim));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombina));
    gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(&TessErro));
    // With the nonzero rule, an inner contour wound against the outer one stays a hole, and
    // overlapping parts wound the same way are filled once.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // States the plane, so the tessellator need not work it out, and the side the face looks to:
    // triangles come out counter-clockwise as seen from that side.
    gluTessNormal(tess, 0, 0, normal);
    Gl().Normal3d(0, 0, normal);
    for (auto& c : contornos)
        for (auto& v : c) v[2] = z;
    // The second argument is what TessCombina receives as its last parameter.
    gluTessBeginPolygon(tess, &dados);
    for (auto& c : contornos) {
        gluTessBeginContour(tess);
        for (auto& v : c) gluTessVertex(tess, v.data(), v.data());
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
}

// The front face lies at z = 0 and the body extends towards negative z. Without extrusion there is
// just the front face.
void GlifoPoligonos(const std::vector<std::vector<std::array<GLdouble, 3>>>& contornos, double extrusao) {
    FaceGlifo(contornos, 0.0, 1.0);
    if (extrusao == 0) return;
    FaceGlifo(contornos, -extrusao, -1.0);
    for (const auto& c : contornos) {
        Gl().Begin(GL_QUAD_STRIP);
        // Runs one step past the end and wraps round to close the wall: four points give five
        // vertex pairs and so four quads.
        for (std::size_t i = 0; i <= c.size(); ++i) {
            const auto& v = c[i % c.size()];
            Gl().Vertex3d(v[0], v[1], 0.0);
            Gl().Vertex3d(v[0], v[1], -extrusao);
        }
        Gl().End();
    }
}

void GlifoLinhas(const std::vector<std::vector<std::array<GLdouble, 3>>>& contornos, double extrusao) {
    for (double z : {0.0, -extrusao}) {
        for (const auto& c : contornos) {
            Gl().Begin(GL_LINE_LOOP);
            for (const auto& v : c) Gl().Vertex3d(v[0], v[1], z);
            Gl().End();
        }
        // With no depth both passes would draw the same outline, so the second is skipped.
        if (extrusao == 0) break;
    }
}

// Font positions are single ANSI bytes, so codes above 127 go through the code page. The explicit
// length of 1 lets code 0 through as a character too.
QString CaractereAnsi(int codigo) {
    const char c = static_cast<char>(codigo);
    return plat::AnsiParaQString(std::string_view(&c, 1));
}

} // namespace

OpenGLFont3D::~OpenGLFont3D() {
    // Lists can be deleted just while a context is current, so a font should be released at such a
    // moment, as DestroyGLContext does.
    if (ListBase != 0 && NumGlyphs > 0 && HaContextoCorrente() && Gl().Completas)
        Gl().DeleteLists(static_cast<GLuint>(ListBase), NumGlyphs);
}

OpenGLFont2D::~OpenGLFont2D() {
    if (ListBase != 0 && NumGlyphs > 0 && HaContextoCorrente() && Gl().Completas)
        Gl().DeleteLists(static_cast<GLuint>(ListBase), NumGlyphs);
}

TOpenGLPanel::TOpenGLPanel(QWidget* dono) : QWidget(dono) {
    Font3D_Type = QFont(QStringLiteral("Arial"));
    Font3D_Type.setPixelSize(9);
    Font2D_Type = Font3D_Type;
    // Qt will not clear the widget before painting, so paintEvent must fill the whole area itself,
    // also when there is no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

TOpenGLPanel::~TOpenGLPanel() {
    DestroyGLContext();
}

// Keeps GDI support and double buffering exclusive. If both are asked for, the one already set is
// dropped and the new one wins: from GDI, asking for both leaves double buffering. If neither is
// asked for, the one not set before is switched on.
void TOpenGLPanel::SetPFDFlags(std::uint16_t flags) {
    const std::uint16_t gdi = f_PFD_SUPPORT_GDI, duplo = f_PFD_DOUBLEBUFFER;
    const bool temGdi = flags & gdi, temDuplo = flags & duplo;
    if (temGdi && temDuplo)
        flags &= static_cast<std::uint16_t>(~(pfdFlags_ & (gdi | duplo)));
    else if (!temGdi && !temDuplo)
        flags |= static_cast<std::uint16_t>(~pfdFlags_ & (gdi | duplo));
    pfdFlags_ = flags;
}

void TOpenGLPanel::Falha(const std::string& texto) {
    // Reported once: a panel that cannot render stops painting instead of repeating the box.
    if (falhou_) return;
    falhou_ = true;
    plat::Ui().MostrarMensagem(texto);
}

bool TOpenGLPanel::CreateGLContext() {
    if (contexto_) return true;
    // After a failure there is no second attempt; falhou_ is not reset here.
    if (falhou_) return false;
    if (!Gl().Completas) {
        Falha("Open GL Context Create Failed");
        return false;
    }
    // Depth is capped at 24 bits; the stencil and accumulation buffers are not requested.
    const GLint profundidade = cDepthBits > 24 ? 24 : cDepthBits;
    // Colour-index formats are long gone; the off-screen context is always RGBA.
    contexto_ = OSMesaCreateContextExt(OSMESA_RGBA, profundidade, 0, 0, nullptr);
    if (!contexto_) {
        Falha("Open GL Context Create Failed");
        return false;
    }
    // Without GDI support the format is double-buffered: the picture shown changes only on a swap.
    GLDoubleBuffer = (pfdFlags_ & f_PFD_SUPPORT_GDI) == 0;
    return true;
}

void TOpenGLPanel::DestroyGLContext() {
    // The fonts' display lists are freed in their context when it can be made current.
    if (contexto_) MakeOpenGLPanelCurrent();
    Font3D.reset();
    Font2D.reset();
    MakeOpenGLPanelNotCurrent();
    if (contexto_) OSMesaDestroyContext(contexto_);
    contexto_ = nullptr;
}

// Keeps the buffer at the widget's size, at least 1 by 1, with four bytes per pixel: 640 by 480
// takes 1,228,800 bytes. A new size may move the memory, so the context must be made current again
// before drawing; MakeOpenGLPanelCurrent does both in that order.
void TOpenGLPanel::AjustarBuffer() {
    const int w = std::max(1, width()), h = std::max(1, height());
    if (w == larguraBuffer_ && h == alturaBuffer_) return;
    larguraBuffer_ = w;
    alturaBuffer_ = h;
    buffer_.assign(static_cast<std::size_t>(w) * h * 4, 0);
}

bool TOpenGLPanel::MakeOpenGLPanelCurrent() {
    if (!contexto_) {
        std::ostringstream s;
        s << "wglMakeCurrent:" << ENXIO;
        Falha(s.str());
        return false;
    }
    AjustarBuffer();
    if (!OSMesaMakeCurrent(contexto_, buffer_.data(), GL_UNSIGNED_BYTE, larguraBuffer_, alturaBuffer_)) {
        std::ostringstream s;
        s << "wglMakeCurrent:" << EINVAL;
        Falha(s.str());
        return false;
    }
    OSMesaPixelStore(OSMESA_Y_UP, 0); // rows from the top, as the picture stores them
    return true;
}

void TOpenGLPanel::MakeOpenGLPanelNotCurrent() {
    // Releases the context just when it is this panel's own, so another panel's current context is
    // left alone.
    if (OSMesaGetCurrentContext() == contexto_ && contexto_) OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
}

void TOpenGLPanel::SwapBuffers() {
    if (buffer_.empty()) return;
    // Drawing must be complete before the pixels are read.
    if (HaContextoCorrente()) Gl().Finish();
    // This QImage just wraps the buffer; the conversion to another format makes the copy that lets
    // the shown picture outlive later drawing.
    frente_ = QImage(buffer_.data(), larguraBuffer_, alturaBuffer_, larguraBuffer_ * 4, QImage::Format_RGBA8888)
                  .convertToFormat(QImage::Format_RGB32);
}

bool TOpenGLPanel::GarantirContexto() {
    if (contexto_) return true;
    if (falhou_) return false;
    if (!preIniciado_) {
        // Set before the call, so a handler that leads back here is not run a second time.
        preIniciado_ = true;
        if (OnPreInit) OnPreInit(this);
    }
    if (!CreateGLContext()) return false;
    AjustarBuffer();
    // The panel's own fonts are built here just when there is an OnInit handler, and before it
    // runs, so the handler can already use them.
    if (OnInit) {
        if (MakeOpenGLPanelCurrent()) {
            if (Font3D_Enabled) Create3DFont();
            if (Font2D_Enabled) Create2DFont();
            OnInit(this);
            MakeOpenGLPanelNotCurrent();
        }
    }
    // The first size counts as a resize, as the window's first one does.
    if (OnResize && MakeOpenGLPanelCurrent()) {
        OnResize(this);
        MakeOpenGLPanelNotCurrent();
    }
    // A handler or a failed switch of context may have set the flag since the context was created.
    return !falhou_;
}

void TOpenGLPanel::Renderizar() {
    if (!OnPaint || !GarantirContexto()) return;
    // A hidden panel gets no resize events: a new size found here counts as one.
    const bool novoTamanho = larguraBuffer_ != std::max(1, width()) || alturaBuffer_ != std::max(1, height());
    if (!MakeOpenGLPanelCurrent()) return;
    if (novoTamanho && OnResize) OnResize(this);
    OnPaint(this);
    // In manual mode with double buffering the picture changes just when the OnPaint handler calls
    // SwapBuffers itself.
    if (GLSwapBuffers == TrocaBuffers::Auto || !GLDoubleBuffer) SwapBuffers();
    MakeOpenGLPanelNotCurrent();
}

QImage TOpenGLPanel::Capturar() {
    // Draws afresh, so the result shows the present state also for a hidden panel. It is null
    // after a failure or while nothing has been swapped to the front.
    Renderizar();
    return falhou_ ? QImage() : frente_;
}

void TOpenGLPanel::paintEvent(QPaintEvent*) {
    Renderizar();
    QPainter p(this);
    if (frente_.isNull() || falhou_)
        p.fillRect(rect(), palette().window());
    else
        p.drawImage(0, 0, frente_);
}

void TOpenGLPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Before the context exists there is nothing to resize; GarantirContexto reports the first
    // size. Making the context current below also stores the new size, so the next Renderizar does
    // not report it again.
    if (!contexto_ || !OnResize) return;
    if (MakeOpenGLPanelCurrent()) {
        OnResize(this);
        MakeOpenGLPanelNotCurrent();
    }
}

void TOpenGLPanel::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    GarantirContexto();
}

void TOpenGLPanel::Create3DFont() {
    // The old lists are freed before new ones are requested, and if creation fails the member
    // stays null, which the text methods accept.
    Font3D.reset();
    Font3D = Create3DFont(Font3D_Type, Font3D_FirstGylph, Font3D_NumGylph, Font3D_MaxDeviation,
                          Font3D_Extrustion, Font3D_Format);
}

std::unique_ptr<OpenGLFont3D> TOpenGLPanel::Create3DFont(const QFont& fonte, int primeiro, int quantos,
                                                         float /*desvio*/, float extrusao,
                                                         FormatoFonte3D formato) {
    // The lists are created in whichever context is current, so the caller must have made one
    // current. Zero from GenLists also means failure and gives null.
    if (quantos <= 0 || !HaContextoCorrente() || !Gl().Completas) return nullptr;
    const GLuint base = Gl().GenLists(quantos);
    if (base == 0) return nullptr;
    auto f = std::make_unique<OpenGLFont3D>();
    f->FirstGlyph = primeiro;
    f->NumGlyphs = quantos;
    f->ListBase = static_cast<int>(base);
    f->Extrusion = extrusao;
    f->Metrics.resize(static_cast<std::size_t>(quantos));
    QFont grande = fonte;
    grande.setPixelSize(static_cast<int>(TamanhoContorno));
    const QRawFont bruta = QRawFont::fromFont(grande);
    // Each position gets its list and metrics, even when the font has no glyph for it; that list
    // is empty and its advance 0, so list numbers still match character codes.
    for (int i = 0; i < quantos; ++i) {
        MetricaGlifo& m = f->Metrics[static_cast<std::size_t>(i)];
        QPainterPath caminho;
        double avanco = 0;
        if (bruta.isValid()) {
            const QList<quint32> indices = bruta.glyphIndexesForString(CaractereAnsi(primeiro + i));
            if (!indices.isEmpty()) {
                caminho = bruta.pathForGlyph(indices.front());
                const QList<QPointF> avancos = bruta.advancesForGlyphIndexes(indices);
                if (!avancos.isEmpty()) avanco = avancos.front().x() / TamanhoContorno;
            }
        }
        const QRectF caixa = caminho.boundingRect();
        m.gmfBlackBoxX = static_cast<float>(caixa.width() / TamanhoContorno);
        m.gmfBlackBoxY = static_cast<float>(caixa.height() / TamanhoContorno);
        m.gmfptGlyphOriginX = static_cast<float>(caixa.left() / TamanhoContorno);
        // The path's top is negative above the baseline, so the sign is turned: a top of -46 at
        // size 64 gives an origin of 0.71875 em.
        m.gmfptGlyphOriginY = static_cast<float>(-caixa.top() / TamanhoContorno);
        m.gmfCellIncX = static_cast<float>(avanco);
        m.gmfCellIncY = 0;
        Gl().NewList(base + static_cast<GLuint>(i), GL_COMPILE);
        const auto contornos = Contornos(caminho);
        if (formato == FormatoFonte3D::f_WGL_FONT_POLYGONS)
            GlifoPoligonos(contornos, extrusao);
        else
            GlifoLinhas(contornos, extrusao);
        // The move is part of the list, which is how the next character lands beside this one. It
        // changes the current matrix for good, so a caller who needs the old position must push
        // the matrix first.
        Gl().Translated(avanco, 0, 0);
        Gl().EndList();
    }
    return f;
}

void TOpenGLPanel::Create2DFont() {
    Font2D.reset();
    Font2D = Create2DFont(Font2D_Type, Font2D_FirstGylph, Font2D_NumGylph);
}

std::unique_ptr<OpenGLFont2D> TOpenGLPanel::Create2DFont(const QFont& fonte, int primeiro, int quantos) {
    if (quantos <= 0 || !HaContextoCorrente() || !Gl().Completas) return nullptr;
    const GLuint base = Gl().GenLists(quantos);
    if (base == 0) return nullptr;
    auto f = std::make_unique<OpenGLFont2D>();
    f->FirstGlyph = primeiro;
    f->NumGlyphs = quantos;
    f->ListBase = static_cast<int>(base);
    const QRawFont bruta = QRawFont::fromFont(fonte);
    // Rows below are packed to whole bytes; the default alignment of 4 would make GL skip bytes
    // between them.
    Gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < quantos; ++i) {
        // The glyph as a one-bit bitmap, bottom row first, as the raster position expects.
        QImage mascara;
        double avanco = 0;
        if (bruta.isValid()) {
            const QList<quint32> indices = bruta.glyphIndexesForString(CaractereAnsi(primeiro + i));
            if (!indices.isEmpty()) {
                mascara = bruta.alphaMapForGlyph(indices.front(), QRawFont::PixelAntialiasing);
                const QList<QPointF> avancos = bruta.advancesForGlyphIndexes(indices);
                if (!avancos.isEmpty()) avanco = avancos.front().x();
            }
        }
        // Width is rounded up to whole bytes: 9 pixels take 2. Pixel 8 then goes to byte 1, bit
        // 0x80, and row 0 of the mask goes to the last row of the bitmap.
        const int w = mascara.width(), h = mascara.height(), linha = (w + 7) / 8;
        std::vector<GLubyte> bits(static_cast<std::size_t>(linha) * std::max(h, 1), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (qGray(mascara.pixel(x, y)) > 127 || qAlpha(mascara.pixel(x, y)) > 127)
                    bits[static_cast<std::size_t>(h - 1 - y) * linha + x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
        Gl().NewList(base + static_cast<GLuint>(i), GL_COMPILE);
        // GL reads the bits while the list is compiled, so the vector may go away afterwards. The
        // advance, in pixels, moves the raster position to the next character.
        Gl().Bitmap(w, h, 0, 0, static_cast<GLfloat>(avanco), 0, bits.data());
        Gl().EndList();
    }
    return f;
}

// Adds the advances of all characters but the last, which counts with its box: for three
// characters, two advances plus one box width. As the vertical advance is 0, the height is that of
// the last character. Null arguments and one-character texts return before the outputs are
// written.
void TOpenGLPanel::Get3DTextSize(const OpenGLFont3D* fonte, std::string_view texto, double* largura,
                                 double* altura, double* profundidade) const {
    if (!fonte || !largura || !altura || !profundidade || texto.size() == 1) return;
    *largura = *altura = *profundidade = 0;
    if (texto.empty()) return;
    double w = 0, h = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const int k = static_cast<unsigned char>(texto[i]) - fonte->FirstGlyph;
        if (k < 0 || k >= fonte->NumGlyphs) return; // all three stay 0
        const MetricaGlifo& m = fonte->Metrics[static_cast<std::size_t>(k)];
        if (i + 1 < texto.size()) {
            w += m.gmfCellIncX;
            h += m.gmfCellIncY;
        } else {
            w += m.gmfBlackBoxX;
            h += m.gmfBlackBoxY;
        }
    }
    *largura = w;
    *altura = h;
    *profundidade = fonte->Extrusion;
}

namespace {

// One byte outside the font's range rejects the whole text, because it would call a list that is
// not part of this font.
template <class Fonte> bool NaFaixa(const Fonte& f, std::string_view texto) {
    for (char c : texto) {
        const int k = static_cast<unsigned char>(c) - f.FirstGlyph;
        if (k < 0 || k >= f.NumGlyphs) return false;
    }
    return true;
}

} // namespace

void TOpenGLPanel::Draw3DText(const OpenGLFont3D* fonte, std::string_view texto) const {
    if (!fonte || texto.empty() || !NaFaixa(*fonte, texto) || !HaContextoCorrente()) return;
    Gl().PushAttrib(GL_LIST_BIT);
    GLint frente = GL_CCW;
    Gl().GetIntegerv(GL_FRONT_FACE, &frente);
    // Shifts the base so that a character's byte selects its list directly: with lists from 1 and
    // first glyph 32, byte 65 calls list 34. A negative base wraps round as unsigned and the sum
    // still comes out right.
    Gl().ListBase(static_cast<GLuint>(fonte->ListBase - fonte->FirstGlyph));
    Gl().CallLists(static_cast<GLsizei>(texto.size()), GL_UNSIGNED_BYTE, texto.data());
    // Puts back the front-face setting read above, because PushAttrib with the list bit saves just
    // the list base.
    Gl().FrontFace(static_cast<GLenum>(frente));
    Gl().PopAttrib();
}

void TOpenGLPanel::Draw2DText(const OpenGLFont2D* fonte, std::string_view texto) const {
    if (!fonte || texto.empty() || !NaFaixa(*fonte, texto) || !HaContextoCorrente()) return;
    Gl().PushAttrib(GL_LIST_BIT);
    Gl().ListBase(static_cast<GLuint>(fonte->ListBase - fonte->FirstGlyph));
    Gl().CallLists(static_cast<GLsizei>(texto.size()), GL_UNSIGNED_BYTE, texto.data());
    Gl().PopAttrib();
}

bool TOpenGLPanel::QueryOpenGLExtention(std::string_view nome) const {
    if (!HaContextoCorrente()) return false;
    const auto* lista = reinterpret_cast<const char*>(Gl().GetString(GL_EXTENSIONS));
    if (!lista) return false;
    std::istringstream s{std::string(lista)};
    std::string item;
    // Whole names are compared, since a plain text search would also find a name that is just the
    // beginning of a longer one.
    while (s >> item)
        if (item == nome) return true;
    return false;
}

std::unique_ptr<BMPTexture> TOpenGLPanel::LoadBMPTexture(const std::string& arquivo, bool alfa) {
    QImage imagem(plat::CaminhoParaQString(arquivo));
    if (imagem.isNull()) return nullptr;
    imagem = imagem.convertToFormat(QImage::Format_RGB32);
    auto t = std::make_unique<BMPTexture>();
    t->Components = alfa ? 4 : 3;
    t->Width = imagem.width();
    t->Height = imagem.height();
    t->Format = alfa ? GL_RGBA : GL_RGB;
    t->Type = GL_UNSIGNED_BYTE;
    // Pixels are stored from the top row down with no padding: a 3-pixel RGB row takes 9 bytes, so
    // an upload needs an unpack alignment of 1 unless the row length is a multiple of 4.
    t->Data.reserve(static_cast<std::size_t>(t->Width) * t->Height * t->Components);
    for (int y = 0; y < t->Height; ++y)
        for (int x = 0; x < t->Width; ++x) {
            const QRgb p = imagem.pixel(x, y);
            t->Data.push_back(static_cast<std::uint8_t>(qRed(p)));
            t->Data.push_back(static_cast<std::uint8_t>(qGreen(p)));
            t->Data.push_back(static_cast<std::uint8_t>(qBlue(p)));
            if (alfa) t->Data.push_back(255);
        }
    return t;
}

bool TOpenGLPanel::SaveOpenGLPanelToFile(const std::string& arquivo) {
    const QImage imagem = Capturar();
    return !imagem.isNull() && imagem.save(plat::CaminhoParaQString(arquivo), "BMP");
}

plat::Retangulo AreaImpressao(EscalaImpressao escala, int& pixelsPorPolegada, int largura, int altura,
                              int larguraPagina, int alturaPagina, int ppiImpressora) {
    // The margin is 0.18 inch on each side, 108 pixels at 600 per inch.
    const int margem = static_cast<int>(0.18 * ppiImpressora);
    int w = largura, h = altura;
    if (escala == EscalaImpressao::pglPrintToFit && largura > 0 && altura > 0) {
        const int areaW = larguraPagina - 2 * margem, areaH = alturaPagina - 2 * margem;
        if (areaH < areaW) {
            h = areaH;
            w = (areaH / altura) * largura;
        } else {
            w = areaW;
            h = (areaW / largura) * altura;
        }
        // The whole-number divisions above give 0 when the picture is larger than the area. For
        // 1000 by 800 on 600 by 700, 600 / 1000 is 0, so the factor becomes min(0.6, 0.875) and
        // the result is 600 by 480.
        if (w <= 0 || h <= 0) { // larger than the page: shrink to fit
            const double f = std::min(static_cast<double>(areaW) / largura, static_cast<double>(areaH) / altura);
            w = static_cast<int>(largura * f);
            h = static_cast<int>(altura * f);
        }
    } else if (escala == EscalaImpressao::pglProportional) {
        // Written back through the reference, so the caller's resolution becomes 96 as well. A
        // width of 960 at 96 then prints as 6000 pixels at 600 per inch, the same physical size.
        if (pixelsPorPolegada < 1) pixelsPorPolegada = 96;
        w = static_cast<int>(static_cast<double>(largura) * ppiImpressora / pixelsPorPolegada);
        h = static_cast<int>(static_cast<double>(altura) * ppiImpressora / pixelsPorPolegada);
    }
    return {margem, margem, margem + w, margem + h};
}

bool TOpenGLPanel::PrintOpenGLPanel(plat::CanvasImpressora& impressora) {
    // The picture is taken before the print job starts, so a failed rendering does not open one.
    const QImage imagem = Capturar();
    if (imagem.isNull()) return false;
    if (!impressora.Iniciar()) return false;
    const plat::Retangulo destino =
        AreaImpressao(PrintScale, PixelsPerInch, imagem.width(), imagem.height(), impressora.LarguraPagina(),
                      impressora.AlturaPagina(), impressora.PixelsPerInch());
    impressora.CopyRect(destino, imagem, {0, 0, imagem.width(), imagem.height()});
    return impressora.Finalizar();
}

int TOpenGLPanel::GetDisplayBPP() const {
    const QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->depth() : 32;
}

} // namespace zefira
