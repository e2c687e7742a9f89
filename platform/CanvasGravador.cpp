/*
 * Turns each drawing call into an entry of one list, kept in call order, so a test can inspect
 * what was drawn. The drawing methods go through Gravar, which appends the entry and copies the
 * current drawing state into it; the caller then fills in what is particular to its kind.
 * Coordinates are stored as given, neither clipped nor reordered. A separate map of points backs
 * Pixel.
 */
#include "CanvasGravador.h"

#include "CanvasInterno.h"

#include <QImage>

namespace plat {

CanvasGravador::CanvasGravador(int largura, int altura, int ppi)
    : largura_(largura), altura_(altura), ppi_(ppi) {}

// Returns copies in drawing order, so the result outlives Limpar and later drawing.
std::vector<Primitiva> CanvasGravador::DoTipo(TipoPrimitiva tipo) const {
    std::vector<Primitiva> r;
    for (const Primitiva& p : primitivas_)
        if (p.Tipo == tipo) r.push_back(p);
    return r;
}

// The point map goes with the list, so Pixel answers CorInvalida everywhere afterwards; pen, brush
// and font stay as they are.
void CanvasGravador::Limpar() {
    primitivas_.clear();
    pixels_.clear();
}

// The reference points into the vector: finish with it before the next Gravar, which may
// reallocate, or Limpar.
Primitiva& CanvasGravador::Gravar(TipoPrimitiva tipo, std::vector<Ponto> pontos) {
    Primitiva& p = primitivas_.emplace_back();
    p.Tipo = tipo;
    p.Pontos = std::move(pontos);
    p.Pen = Pen;
    p.Brush = Brush;
    p.Font = Font;
    p.Alinhamento = TextAlign();
    p.Recorte = Recorte();
    return p;
}

Tamanho CanvasGravador::TextExtent(std::string_view texto) const {
    return interno::MedidaFixa(Font, ppi_, texto);
}

void CanvasGravador::DesenharLinha(Ponto a, Ponto b) {
    Gravar(TipoPrimitiva::Linha, {a, b});
}

void CanvasGravador::Rectangle(int x1, int y1, int x2, int y2) {
    Gravar(TipoPrimitiva::Retangulo, {{x1, y1}, {x2, y2}});
}

void CanvasGravador::FillRect(const Retangulo& r) {
    Gravar(TipoPrimitiva::PreencherRetangulo).Caixa = r;
}

void CanvasGravador::FrameRect(const Retangulo& r) {
    Gravar(TipoPrimitiva::MolduraRetangulo).Caixa = r;
}

void CanvasGravador::Ellipse(int x1, int y1, int x2, int y2) {
    Gravar(TipoPrimitiva::Elipse, {{x1, y1}, {x2, y2}});
}

void CanvasGravador::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Gravar(TipoPrimitiva::Arco, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

void CanvasGravador::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Gravar(TipoPrimitiva::Pizza, {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}});
}

void CanvasGravador::Polygon(std::span<const Ponto> pontos) {
    Gravar(TipoPrimitiva::Poligono, {pontos.begin(), pontos.end()});
}

void CanvasGravador::Polyline(std::span<const Ponto> pontos) {
    Gravar(TipoPrimitiva::Polilinha, {pontos.begin(), pontos.end()});
}

// Sees SetPixel alone: a point covered by FillRect or a line still answers CorInvalida.
Cor CanvasGravador::Pixel(int x, int y) const {
    const auto it = pixels_.find({x, y});
    return it == pixels_.end() ? CorInvalida : it->second;
}

void CanvasGravador::SetPixel(int x, int y, Cor c) {
    Gravar(TipoPrimitiva::Pixel, {{x, y}}).CorPixel = c;
    // Setting a point again replaces its colour here, while the list keeps both entries.
    pixels_[{x, y}] = c;
}

void CanvasGravador::DesenharTexto(int x, int y, std::string_view texto, unsigned alinhamento,
                                   const Retangulo* caixa) {
    Primitiva& p = Gravar(caixa ? TipoPrimitiva::TextoRetangulo : TipoPrimitiva::Texto, {{x, y}});
    p.Texto = std::string(texto);
    // Replaces the canvas alignment that Gravar stored with the one passed for this text.
    p.Alinhamento = alinhamento;
    if (caixa) p.Caixa = *caixa;
}

void CanvasGravador::CopyRect(const Retangulo& destino, const Canvas& origem, const Retangulo& fonte) {
    // Of the source, just the size is kept; no pixels are read, so Pixel does not change.
    const Retangulo s = origem.Superficie();
    Primitiva& p = Gravar(TipoPrimitiva::CopiaRetangulo);
    p.Caixa = destino;
    p.Origem = fonte;
    p.TamanhoOrigem = {s.Width(), s.Height()};
}

void CanvasGravador::CopyRect(const Retangulo& destino, const QImage& origem, const Retangulo& fonte) {
    Primitiva& p = Gravar(TipoPrimitiva::CopiaRetangulo);
    p.Caixa = destino;
    p.Origem = fonte;
    p.TamanhoOrigem = {origem.width(), origem.height()};
}

void CanvasGravador::Draw(int x, int y, const QImage& imagem) {
    Gravar(TipoPrimitiva::Figura, {{x, y}}).TamanhoOrigem = {imagem.width(), imagem.height()};
}

} // namespace plat
