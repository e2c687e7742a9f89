#pragma once
// A canvas that draws nothing and records every primitive with the pen, brush, font,
// alignment and clip in force, for tests of drawing code. Its text metrics are a fixed rule
// of the font size (no installed font is involved), so layouts computed from them are the
// same on every machine.
#include "Canvas.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

enum class TipoPrimitiva {
    Linha,              // Pontos: start, end (MoveTo/LineTo)
    Retangulo,          // Pontos: the two corners as given
    PreencherRetangulo, // Caixa
    MolduraRetangulo,   // Caixa
    Elipse,             // Pontos: the two corners
    Arco,               // Pontos: the two corners, then the start and end ray points
    Pizza,              // as Arco
    Poligono,           // Pontos: the vertices
    Polilinha,          // Pontos: the points
    Pixel,              // Pontos: the point; CorPixel
    Texto,              // Pontos: the reference point; Texto; Alinhamento; Font
    TextoRetangulo,     // as Texto, with the cutting box in Caixa
    CopiaRetangulo,     // Caixa: destination; Origem: source rectangle; TamanhoOrigem: the source's size
    Figura,             // Pontos: top-left corner; TamanhoOrigem: the picture's size
};

struct Primitiva {
    TipoPrimitiva Tipo = TipoPrimitiva::Linha;
    std::vector<Ponto> Pontos;
    Retangulo Caixa;
    Retangulo Origem;
    Tamanho TamanhoOrigem;
    std::string Texto;
    Cor CorPixel = 0;
    unsigned Alinhamento = 0;
    Caneta Pen;
    Pincel Brush;
    Fonte Font;
    std::optional<Retangulo> Recorte;
};

class CanvasGravador : public Canvas {
public:
    explicit CanvasGravador(int largura = 1000, int altura = 800, int ppi = 96);

    const std::vector<Primitiva>& Primitivas() const { return primitivas_; }
    std::vector<Primitiva> DoTipo(TipoPrimitiva tipo) const;
    void Limpar();

    // Metrics rule: with e = |Font.Height(ppi)|, every character advances (e + 1) / 2 pixels
    // (one more when bold) and a line is e + (e + 3) / 4 pixels high.
    Tamanho TextExtent(std::string_view texto) const override;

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
    // Answers the colour last set at the point, else CorInvalida.
    Cor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, Cor c) override;
    void CopyRect(const Retangulo& destino, const Canvas& origem, const Retangulo& fonte) override;
    void CopyRect(const Retangulo& destino, const QImage& origem, const Retangulo& fonte) override;
    void Draw(int x, int y, const QImage& imagem) override;
    int PixelsPerInch() const override { return ppi_; }
    Retangulo Superficie() const override { return {0, 0, largura_, altura_}; }

protected:
    void DesenharLinha(Ponto a, Ponto b) override;
    void DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                       const Retangulo* caixa) override;

private:
    Primitiva& Gravar(TipoPrimitiva tipo, std::vector<Ponto> pontos = {});

    int largura_, altura_, ppi_;
    std::vector<Primitiva> primitivas_;
    std::map<std::pair<int, int>, Cor> pixels_;
};

} // namespace plat
