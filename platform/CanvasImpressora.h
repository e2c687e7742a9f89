#pragma once
// The canvas of a printed document: a paged Qt device (a QPrinter or a PDF writer) in
// device pixels, its pixels per inch the device's resolution. Pen widths, broken-line
// patterns and hatches keep their screen sizes in device pixels scaled from the screen's
// 96 ppi for patterns; pen modes other than the plain ones print as copies, and pixels
// cannot be read back.
#include "Canvas.h"

#include <QPainter>

#include <memory>
#include <string>
#include <string_view>

class QFile;
class QPagedPaintDevice;
class QPdfWriter;

namespace plat {

class GravacaoSegura;

// True when the program runs without a screen (the offscreen or minimal platform, or no
// GUI application): documents for the printer then go to PDF files.
bool SemTela();

class CanvasImpressora : public Canvas {
public:
    // A canvas on a device owned by the caller, which must outlive it.
    explicit CanvasImpressora(QPagedPaintDevice& dispositivo);
    // A PDF file of its own (A4, no margins): written to a temporary file beside the target
    // and put in its place by Finalizar; nullptr when that file cannot be created.
    static std::unique_ptr<CanvasImpressora> ParaPdf(std::string_view caminhoAnsi, int resolucao = 600,
                                                     bool paisagem = false);
    ~CanvasImpressora() override;

    // Begins the document; the first primitive also does. False when the device refuses.
    bool Iniciar();
    bool NovaPagina();
    // Ends the document. True when everything was written (for a PDF of its own: the file
    // is complete and in place); a document never begun gives false and writes nothing.
    bool Finalizar();
    // Drops the document; a PDF of its own is not written.
    void Abortar();
    bool Imprimindo() const { return painter_.isActive(); }

    int LarguraPagina() const;
    int AlturaPagina() const;
    QPagedPaintDevice& Dispositivo() { return *dispositivo_; }

    void Rectangle(int x1, int y1, int x2, int y2) override;
    using Canvas::Rectangle;
    void FillRect(const Retangulo& r) override;
    void FrameRect(const Retangulo& r) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    using Canvas::Ellipse;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Polygon(std::span<const Ponto> pontos) override;
    void Polyline(std::span<const Ponto> pontos) override;
    Cor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, Cor c) override;
    Tamanho TextExtent(std::string_view texto) const override;
    using Canvas::CopyRect;
    void CopyRect(const Retangulo& destino, const QImage& origem, const Retangulo& fonte) override;
    void Draw(int x, int y, const QImage& imagem) override;
    int PixelsPerInch() const override;
    Retangulo Superficie() const override;

protected:
    void DesenharLinha(Ponto a, Ponto b) override;
    void DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                       const Retangulo* caixa) override;

private:
    CanvasImpressora() = default;
    // The painter ready for a primitive with the pen, brush and clip in force; nullptr
    // when the document cannot begin.
    QPainter* Preparar(bool comCaneta, bool comPincel);
    QPen PenQt() const;
    QBrush BrushQt(Cor cor, EstiloPincel estilo) const;

    // Destroyed from the last: the painter ends before the writer, the writer before the
    // file it writes to.
    std::unique_ptr<GravacaoSegura> gravacao_;
    std::unique_ptr<QFile> arquivo_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* dispositivo_ = nullptr;
    QPainter painter_;
    bool iniciado_ = false;
};

} // namespace plat
