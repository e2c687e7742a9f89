#pragma once
// The canvas on a picture in memory: the back buffer of the view and the screen image of the
// drawing box. Pixels are RGB32 (always opaque), 96 pixels per inch, nothing antialiased.
// Lines and shapes are rasterized here pixel by pixel, so every pen mode combines the colour
// channels only and exclusive-or drawing undoes itself exactly; texts and pictures go
// through Qt's painter (an unrotated text once per font, then from the pixels it set).
#include "Canvas.h"

#include <QImage>
#include <QPointF>

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace plat {

class CanvasImagem : public Canvas {
public:
    // A picture of its own, filled with the colour given.
    CanvasImagem(int largura, int altura, Cor fundo = clWhite);
    // A picture owned by the caller, which must outlive the canvas; converted to RGB32 when
    // it has another format (also when the caller later puts another format in it).
    explicit CanvasImagem(QImage& imagem);
    ~CanvasImagem() override;

    QImage& Imagem() { return *imagem_; }
    const QImage& Imagem() const { return *imagem_; }
    int Largura() const { return imagem_->width(); }
    int Altura() const { return imagem_->height(); }
    // New size; what fits of the old picture stays at the top left, the rest takes `fundo`.
    void Redimensionar(int largura, int altura, Cor fundo = clWhite);

    // Called after every primitive that changed pixels (the drawing box repaints on it).
    std::function<void()> AoAlterar;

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
    const QImage* Pixels() const override { return imagem_; }
    int PixelsPerInch() const override { return 96; }
    Retangulo Superficie() const override { return {0, 0, imagem_->width(), imagem_->height()}; }

protected:
    void DesenharLinha(Ponto a, Ponto b) override;
    void DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                       const Retangulo* caixa) override;

public:
    // Unrotated texts are set from the pixels each text was seen to cover the first time it
    // was drawn in its font; off, every text goes through Qt's painter as rotated ones do.
    // Both set the same pixels: the switch is there to compare them.
    void TextosPorCarimbo(bool sim) { porCarimbo_ = sim; }

private:
    // The Qt font, metrics, measures and pixels of the texts of the fonts in recent use.
    struct CacheTexto;
    CacheTexto& Textos() const;
    mutable std::unique_ptr<CacheTexto> textos_;
    bool porCarimbo_ = true;

    void GarantirFormato();
    // Draws a figure: its outline with the pen and its inside with the brush, in the pen
    // mode, each pixel once. No inside (empty) is no fill.
    void Figura(std::span<const QPointF> contorno, bool fechado, std::span<const QPointF> dentro);
    void Alterado();

    std::unique_ptr<QImage> propria_;
    QImage* imagem_ = nullptr;
};

} // namespace plat
