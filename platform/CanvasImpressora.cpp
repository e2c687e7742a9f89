/*
 * Draws the canvas primitives on a paged Qt device through one QPainter that stays open for the
 * whole document. Each primitive asks Preparar for the painter, which begins the document on first
 * use and sets clip, pen and brush again from the canvas's state, so a change to them holds from
 * the next primitive on. For a PDF of its own, the bytes go from the writer through a QFile into
 * the file held by GravacaoSegura, which Finalizar confirms or discards. The painter must end
 * before that file is closed, because the writer puts out the end of the document then. Once begun
 * and ended, a canvas cannot begin again.
 */
#include "CanvasImpressora.h"

#include "Arquivos.h"
#include "CanvasInterno.h"
#include "Texto.h"
#include "TextoQt.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
// Device coordinates name pixels; the painter's points are their corners.
QPointF Centro(Ponto p) {
    // Pixel (10, 20) becomes (10.5, 20.5), so a pen one pixel wide covers just that pixel's row or
    // column instead of straddling two.
    return QPointF(p.X + 0.5, p.Y + 0.5);
}
// Drops the sign of the sides: Left 10 and Right 4 give x 4 and width 6. CopyRect therefore takes
// the mirroring from the rectangles it was given, not from this result.
QRect Normalizado(const Retangulo& r) {
    return QRect(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::abs(r.Width()),
                 std::abs(r.Height()));
}
} // namespace

bool SemTela() {
    // The cast gives null both without an application object and with a console-only one;
    // platformName below is asked only when a GUI application exists.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal") ||
           p == QLatin1String("minimalegl");
}

CanvasImpressora::CanvasImpressora(QPagedPaintDevice& dispositivo) : dispositivo_(&dispositivo) {}

std::unique_ptr<CanvasImpressora> CanvasImpressora::ParaPdf(std::string_view caminhoAnsi, int resolucao,
                                                            bool paisagem) {
    // The default constructor is private, so make_unique could not reach it.
    std::unique_ptr<CanvasImpressora> c(new CanvasImpressora());
    c->gravacao_ = std::make_unique<GravacaoSegura>(caminhoAnsi);
    if (!c->gravacao_->Aberto()) return nullptr;
    c->arquivo_ = std::make_unique<QFile>();
    // The handle belongs to gravacao_. DontCloseHandle makes closing the QFile leave it open, so
    // that Confirmar or Descartar can still work on it.
    if (!c->arquivo_->open(c->gravacao_->Arquivo(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return nullptr;
    c->pdf_ = std::make_unique<QPdfWriter>(c->arquivo_.get());
    // A resolution below 72 is raised to 72. At the default 600 an upright A4 page, 210 mm wide,
    // is roughly 4960 device pixels across.
    c->pdf_->setResolution(std::max(72, resolucao));
    c->pdf_->setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    c->pdf_->setCreator(QStringLiteral("Quelmar3D"));
    c->dispositivo_ = c->pdf_.get();
    return c;
}

// Only ends the painter while its device still exists. The PDF is not confirmed here; that takes a
// call to Finalizar.
CanvasImpressora::~CanvasImpressora() {
    if (painter_.isActive()) painter_.end();
}

bool CanvasImpressora::Iniciar() {
    if (painter_.isActive()) return true;
    if (iniciado_ || !dispositivo_) return false; // one document per canvas
    if (!painter_.begin(dispositivo_)) return false;
    // Set only after begin succeeds, so a device that refused can be tried again, while an ended
    // document cannot be reopened.
    iniciado_ = true;
    // begin resets the painter to its defaults, so the hint has to come after it.
    painter_.setRenderHint(QPainter::Antialiasing, true);
    return true;
}

// Meant for between pages: beginning the document already opens page one, so calling this on a
// fresh canvas leaves that page blank.
bool CanvasImpressora::NovaPagina() {
    if (!Iniciar()) return false;
    return dispositivo_->newPage();
}

bool CanvasImpressora::Finalizar() {
    if (!painter_.isActive()) return false;
    bool ok = painter_.end();
    if (gravacao_) {
        // The flush comes before the error check so that a write failing while the buffer empties,
        // as on a full disk, counts; the check comes before close, which can clear the error.
        arquivo_->flush();
        ok = ok && arquivo_->error() == QFileDevice::NoError;
        arquivo_->close();
        if (ok)
            ok = gravacao_->Confirmar();
        else
            gravacao_->Descartar();
    }
    return ok;
}

// The painter ends first because the writer still writes to arquivo_ at that moment; only then can
// the file be closed and discarded.
void CanvasImpressora::Abortar() {
    if (painter_.isActive()) painter_.end();
    if (arquivo_) arquivo_->close();
    if (gravacao_) gravacao_->Descartar();
}

int CanvasImpressora::LarguraPagina() const {
    return dispositivo_ ? dispositivo_->width() : 0;
}
int CanvasImpressora::AlturaPagina() const {
    return dispositivo_ ? dispositivo_->height() : 0;
}

int CanvasImpressora::PixelsPerInch() const {
    return dispositivo_ ? dispositivo_->logicalDpiX() : 96;
}

Retangulo CanvasImpressora::Superficie() const {
    return {0, 0, LarguraPagina(), AlturaPagina()};
}

QPen CanvasImpressora::PenQt() const {
    if (Pen.Style == EstiloCaneta::Clear || Pen.Mode == ModoCaneta::Nop) return QPen(Qt::NoPen);
    QColor cor = ParaQColor(Pen.Color);
    switch (Pen.Mode) {
    case ModoCaneta::Black:
        cor = Qt::black;
        break;
    case ModoCaneta::White:
        cor = Qt::white;
        break;
    case ModoCaneta::NotCopy:
        // Inverts the three colour channels and masks off the high byte: 0x0000FF becomes
        // 0xFFFF00.
        cor = ParaQColor(~CorRgb(Pen.Color) & 0xFFFFFFu);
        break;
    default:
        break;
    }
    // Qt takes width 0 as a cosmetic pen, so the least width is 1.
    const int largura = std::max(1, Pen.Width);
    QPen p(cor);
    p.setWidth(largura);
    const std::span<const int> padrao = interno::PadraoDoEstilo(Pen.Style);
    // Only pens of width 1 are broken; wider ones come out solid. Qt counts dashes in pen widths,
    // here one device pixel, so a dash of 8 at 600 ppi becomes 8 * 6.25 = 50 pixels. Flat caps
    // keep the gaps from being eaten by rounded ends.
    if (largura == 1 && !padrao.empty()) {
        const double escala = PixelsPerInch() / 96.0;
        QList<qreal> tracos;
        for (int t : padrao)
            tracos.append(t * escala);
        p.setDashPattern(tracos);
        p.setCapStyle(Qt::FlatCap);
    } else {
        p.setCapStyle(Qt::RoundCap);
        p.setJoinStyle(Qt::RoundJoin);
    }
    return p;
}

QBrush CanvasImpressora::BrushQt(Cor cor, EstiloPincel estilo) const {
    Qt::BrushStyle s = Qt::SolidPattern;
    switch (estilo) {
    case EstiloPincel::Clear:
        return QBrush(Qt::NoBrush);
    case EstiloPincel::Horizontal:
        s = Qt::HorPattern;
        break;
    case EstiloPincel::Vertical:
        s = Qt::VerPattern;
        break;
    case EstiloPincel::FDiagonal:
        s = Qt::FDiagPattern;
        break;
    case EstiloPincel::BDiagonal:
        s = Qt::BDiagPattern;
        break;
    case EstiloPincel::Cross:
        s = Qt::CrossPattern;
        break;
    case EstiloPincel::DiagCross:
        s = Qt::DiagCrossPattern;
        break;
    default:
        break;
    }
    QBrush b(ParaQColor(cor), s);
    if (s != Qt::SolidPattern) {
        // Hatch lines keep their screen spacing on paper.
        const double escala = PixelsPerInch() / 96.0;
        b.setTransform(QTransform::fromScale(escala, escala));
    }
    return b;
}

QPainter* CanvasImpressora::Preparar(bool comCaneta, bool comPincel) {
    if (!Iniciar()) return nullptr;
    // Set again for each primitive; without the other branch a clip lifted since the last one
    // would stay in force.
    if (const auto& r = Recorte())
        painter_.setClipRect(QRect(r->Left, r->Top, r->Width(), r->Height()));
    else
        painter_.setClipping(false);
    painter_.setPen(comCaneta ? PenQt() : QPen(Qt::NoPen));
    // Pen mode Nop also drops the fill, so a Rectangle then leaves no mark. FillRect and FrameRect
    // make their own brush and do not depend on the pen mode.
    painter_.setBrush(comPincel && Pen.Mode != ModoCaneta::Nop ? BrushQt(Brush.Color(), Brush.Style())
                                                               : QBrush(Qt::NoBrush));
    return &painter_;
}

void CanvasImpressora::DesenharLinha(Ponto a, Ponto b) {
    // The round cap would otherwise print a dot for a line of no length.
    if (a == b) return;
    if (QPainter* p = Preparar(true, false)) p->drawLine(Centro(a), Centro(b));
}

void CanvasImpressora::Rectangle(int x1, int y1, int x2, int y2) {
    QPainter* p = Preparar(true, true);
    if (!p) return;
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (r.isEmpty()) return;
    // The outline runs through the centres of the box's outer pixels.
    const double d = Pen.Style == EstiloCaneta::InsideFrame ? std::max(1, Pen.Width) / 2.0 : 0.5;
    // With InsideFrame and width 5, d is 2.5: a box from 0 to 100 has its outline at 2.5 and 97.5
    // and the ink stops at the edges. Other styles use 0.5, so the same pen reaches 2 pixels
    // outside.
    p->drawRect(r.adjusted(d, d, -d, -d));
}

void CanvasImpressora::FillRect(const Retangulo& r) {
    if (r.Vazio() || Brush.Style() == EstiloPincel::Clear) return;
    if (QPainter* p = Preparar(false, false))
        p->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), BrushQt(Brush.Color(), Brush.Style()));
}

void CanvasImpressora::FrameRect(const Retangulo& r) {
    if (r.Vazio() || Brush.Style() == EstiloPincel::Clear) return;
    QPainter* p = Preparar(false, false);
    if (!p) return;
    const QBrush b = BrushQt(Brush.Color(), Brush.Style());
    p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), b);
    p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), b);
    // The sides skip the first and last rows, already painted above: with height 10 they cover
    // rows 1 to 8.
    p->fillRect(QRect(r.Left, r.Top + 1, 1, r.Height() - 2), b);
    p->fillRect(QRect(r.Right - 1, r.Top + 1, 1, r.Height() - 2), b);
}

void CanvasImpressora::Ellipse(int x1, int y1, int x2, int y2) {
    QPainter* p = Preparar(true, true);
    if (!p) return;
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (r.isEmpty()) return;
    const double d = Pen.Style == EstiloCaneta::InsideFrame ? std::max(1, Pen.Width) / 2.0 : 0.5;
    p->drawEllipse(r.adjusted(d, d, -d, -d));
}

void CanvasImpressora::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter* p = Preparar(true, false);
    if (!p) return;
    const interno::GeometriaArco g = interno::Arco(x1, y1, x2, y2, x3, y3, x4, y4);
    // The half pixel moves the centre as Centro moves points, keeping arcs aligned with lines.
    const std::vector<QPointF> pts = interno::PontosArco(g.cx + 0.5, g.cy + 0.5, g.rx, g.ry, g.t0, g.t1);
    p->drawPolyline(pts.data(), static_cast<int>(pts.size()));
}

void CanvasImpressora::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    QPainter* p = Preparar(true, true);
    if (!p) return;
    const interno::GeometriaArco g = interno::Arco(x1, y1, x2, y2, x3, y3, x4, y4);
    std::vector<QPointF> pts = interno::PontosArco(g.cx + 0.5, g.cy + 0.5, g.rx, g.ry, g.t0, g.t1);
    // With the centre as last point, closing the polygon draws the second radius back to the start
    // of the arc.
    pts.emplace_back(g.cx + 0.5, g.cy + 0.5);
    p->drawPolygon(pts.data(), static_cast<int>(pts.size()));
}

void CanvasImpressora::Polygon(std::span<const Ponto> pontos) {
    if (pontos.size() < 2) return;
    QPainter* p = Preparar(true, true);
    if (!p) return;
    QPolygonF poli;
    for (const Ponto& q : pontos)
        poli << Centro(q);
    // Areas enclosed twice stay unfilled, like the middle of a five-pointed star drawn in one
    // stroke.
    p->drawPolygon(poli, Qt::OddEvenFill);
}

void CanvasImpressora::Polyline(std::span<const Ponto> pontos) {
    if (pontos.size() < 2) return;
    QPainter* p = Preparar(true, false);
    if (!p) return;
    QPolygonF poli;
    for (const Ponto& q : pontos)
        poli << Centro(q);
    p->drawPolyline(poli);
}

Cor CanvasImpressora::Pixel(int, int) const {
    return CorInvalida;
}

void CanvasImpressora::SetPixel(int x, int y, Cor c) {
    if (QPainter* p = Preparar(false, false)) p->fillRect(QRect(x, y, 1, 1), ParaQColor(c));
}

Tamanho CanvasImpressora::TextExtent(std::string_view texto) const {
    // Without fonts a layout still gets a size, although DesenharTexto then draws nothing.
    if (!interno::FontesDisponiveis()) return interno::MedidaFixa(Font, PixelsPerInch(), texto);
    const QFont f = interno::QFontDe(Font, PixelsPerInch(), false);
    // Measured for the device, as in DesenharTexto, so that the size reported matches the text
    // printed.
    const QFontMetrics m = dispositivo_ ? QFontMetrics(f, dispositivo_) : QFontMetrics(f);
    return {m.horizontalAdvance(AnsiParaQString(texto)), m.height()};
}

void CanvasImpressora::DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                                     const Retangulo* caixa) {
    if (!interno::FontesDisponiveis()) return;
    QPainter* p = Preparar(false, false);
    if (!p) return;
    const QFont fonte = interno::QFontDe(Font, PixelsPerInch(), false);
    const QFontMetrics m(fonte, dispositivo_);
    const QString q = AnsiParaQString(texto);
    const interno::PosicaoTexto pos = interno::PosicionarTexto(x, y, m.horizontalAdvance(q), m.ascent(),
                                                               m.descent(), alinhamento, Font.Orientation);
    const bool opaco = Brush.Style() == EstiloPincel::Solid;
    // Preparar resets neither the transform nor the font; without the matching restore, later
    // primitives would be shifted and turned too.
    p->save();
    // Done before translate and rotate, so the box stays upright in page coordinates even when the
    // text is turned. Intersecting keeps the canvas's own clip in force.
    if (caixa) {
        const QRect r(caixa->Left, caixa->Top, caixa->Width(), caixa->Height());
        if (opaco) p->fillRect(r, ParaQColor(Brush.Color()));
        p->setClipRect(r, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    p->translate(pos.origem);
    p->rotate(pos.angulo);
    // Without a box the background is the text's own extent, filled after the rotation so that it
    // turns with the text.
    if (opaco && !caixa) p->fillRect(pos.caixa, ParaQColor(Brush.Color()));
    p->setFont(fonte);
    p->setPen(ParaQColor(Font.Color));
    p->drawText(QPoint(pos.inicioX, pos.linhaBase), q);
    p->restore();
}

void CanvasImpressora::CopyRect(const Retangulo& destino, const QImage& origem, const Retangulo& fonte) {
    if (destino.Width() == 0 || destino.Height() == 0 || fonte.Width() == 0 || fonte.Height() == 0 ||
        origem.isNull())
        return;
    QPainter* p = Preparar(false, false);
    if (!p) return;
    const QRect d = Normalizado(destino);
    const QRect s = Normalizado(fonte);
    // Mirrored only when one of the two is reversed: widths -50 and 50 mirror, -50 and -50 cancel
    // out.
    const bool espelhoX = (destino.Width() < 0) != (fonte.Width() < 0);
    const bool espelhoY = (destino.Height() < 0) != (fonte.Height() < 0);
    QImage parte = origem.copy(s);
    if (espelhoX || espelhoY) parte = parte.mirrored(espelhoX, espelhoY);
    // Scales the part to the destination. RGB32 has no alpha, so the copy is opaque, whereas Draw
    // keeps the picture's transparency.
    p->drawImage(QRectF(d), parte.convertToFormat(QImage::Format_RGB32));
}

void CanvasImpressora::Draw(int x, int y, const QImage& imagem) {
    if (imagem.isNull()) return;
    if (QPainter* p = Preparar(false, false)) p->drawImage(QPoint(x, y), imagem);
}

} // namespace plat
