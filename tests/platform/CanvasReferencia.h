#pragma once
// A canvas that draws lines and shapes with a frozen copy of the image canvas's rasterizer,
// the measure its fast paths must match pixel for pixel. Texts, copies and pictures go
// through the image canvas itself on the same picture, so that whole scenes compare.
#include "Canvas.h"
#include "CanvasImagem.h"

#include <QImage>

#include <memory>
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
    plat::Cor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, plat::Cor c) override;
    plat::Tamanho TextExtent(std::string_view texto) const override;
    using Canvas::CopyRect;
    void CopyRect(const plat::Retangulo& destino, const QImage& origem,
                  const plat::Retangulo& fonte) override;
    void Draw(int x, int y, const QImage& imagem) override;
    int PixelsPerInch() const override { return 96; }
    plat::Retangulo Superficie() const override { return {0, 0, imagem_.width(), imagem_.height()}; }

protected:
    void DesenharLinha(plat::Ponto a, plat::Ponto b) override;
    void DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                       const plat::Retangulo* caixa) override;

private:
    void Figura(std::span<const QPointF> contorno, bool fechado, std::span<const QPointF> dentro);
    void AplicarSpan(int y, int x0, int x1, plat::Cor cor, plat::ModoCaneta modo, plat::EstiloPincel estilo);
    // The image canvas on the same picture, in this canvas's state.
    std::unique_ptr<plat::CanvasImagem> Imagem() const;

    QImage& imagem_;
};

} // namespace referencia
