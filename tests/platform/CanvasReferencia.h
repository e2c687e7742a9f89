#pragma once
// A canvas that draws lines and shapes with a frozen copy of the image canvas's rasterizer,
// the measure its fast paths must match pixel for pixel. Texts, copies and pictures are not
// drawn.
#include "Canvas.h"

#include <QImage>

#include <span>

namespace referencia {

class CanvasReferencia : public plat::Canvas {
public:
    explicit CanvasReferencia(QImage& imagem) : imagem_(imagem) {}

    void Rectangle(int x1, int y1, int x2, int y2) override;
    using Canvas::Rectangle;
    void FillRect(const plat::Retangulo& r) override;
    void FrameRect(const plat::Retangulo& r) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    using Canvas::Ellipse;
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void Polygon(std::span<const plat::Ponto> pontos) override;
    void Polyline(std::span<const plat::Ponto> pontos) override;
    plat::Cor Pixel(int, int) const override { return plat::CorInvalida; }
    void SetPixel(int, int, plat::Cor) override {}
    plat::Tamanho TextExtent(std::string_view) const override { return {}; }
    using Canvas::CopyRect;
    void CopyRect(const plat::Retangulo&, const QImage&, const plat::Retangulo&) override {}
    void Draw(int, int, const QImage&) override {}
    int PixelsPerInch() const override { return 96; }
    plat::Retangulo Superficie() const override { return {0, 0, imagem_.width(), imagem_.height()}; }

protected:
    void DesenharLinha(plat::Ponto a, plat::Ponto b) override;
    void DesenharTexto(int, int, std::string_view, unsigned, const plat::Retangulo*) override {}

private:
    void Figura(std::span<const QPointF> contorno, bool fechado, std::span<const QPointF> dentro);
    void AplicarSpan(int y, int x0, int x1, plat::Cor cor, plat::ModoCaneta modo, plat::EstiloPincel estilo);

    QImage& imagem_;
};

} // namespace referencia
