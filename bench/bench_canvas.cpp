// The image canvas's small figures, drawn as a large model's picture draws them by the hundred
// thousand, against the frozen copy of its rasterizer the tests hold (CanvasReferencia): node
// markers (a 4 x 4 ellipse, thin pen, filled), bars (2-pixel lines of a 2-pixel pen) and load
// arrows (a 2-pixel line and its three-point head filled in the pen colour, as the loads page
// draws them zoomed out), each at places
// spread over an 800 x 600 picture. Items per second, the canvas's and the copy's.
//
//     build/bench/bench_canvas
#include <benchmark/benchmark.h>

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

#include "CanvasImagem.h"
#include "CanvasReferencia.h"

namespace {

constexpr int kLargura = 800, kAltura = 600;

// Places spread over the picture, the same for every run.
const std::vector<plat::Ponto>& Lugares() {
    static const std::vector<plat::Ponto> lugares = [] {
        std::vector<plat::Ponto> v;
        std::uint32_t s = 12345;
        for (int i = 0; i < 4096; ++i) {
            s = s * 1664525u + 1013904223u;
            const int x = static_cast<int>((s >> 8) % kLargura);
            s = s * 1664525u + 1013904223u;
            v.push_back({x, static_cast<int>((s >> 8) % kAltura)});
        }
        return v;
    }();
    return lugares;
}

void Marcador(plat::Canvas& c, plat::Ponto p) {
    c.Ellipse(p.X - 2, p.Y - 2, p.X + 2, p.Y + 2);
}

void Barra(plat::Canvas& c, plat::Ponto p) {
    c.MoveTo(p.X, p.Y);
    c.LineTo(p.X + 2, p.Y + 1);
}

void Seta(plat::Canvas& c, plat::Ponto p) {
    c.MoveTo(p.X, p.Y);
    c.LineTo(p.X, p.Y + 2);
    // Its sides 0.09 of the length off the shaft: on a 2-pixel arrow both truncate to the shaft.
    const std::array<plat::Ponto, 3> cabeca{{{p.X, p.Y + 2}, {p.X, p.Y + 1}, {p.X, p.Y + 1}}};
    c.Brush.Color(c.Pen.Color);
    c.Polygon(cabeca);
}

template <class C>
void Figuras(benchmark::State& estado, void (*figura)(plat::Canvas&, plat::Ponto), int largura) {
    QImage imagem(kLargura, kAltura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    C canvas(imagem);
    canvas.Pen.Color = plat::clNavy;
    canvas.Pen.Width = largura;
    canvas.Brush.Color(plat::clWhite);
    const std::vector<plat::Ponto>& lugares = Lugares();
    std::size_t i = 0;
    for (auto _ : estado) {
        figura(canvas, lugares[i++ % lugares.size()]);
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(estado.iterations());
}

void Canvas(benchmark::State& estado, void (*figura)(plat::Canvas&, plat::Ponto), int largura) {
    Figuras<plat::CanvasImagem>(estado, figura, largura);
}

void Copia(benchmark::State& estado, void (*figura)(plat::Canvas&, plat::Ponto), int largura) {
    Figuras<referencia::CanvasReferencia>(estado, figura, largura);
}

} // namespace

BENCHMARK_CAPTURE(Canvas, marcador, Marcador, 1);
BENCHMARK_CAPTURE(Copia, marcador, Marcador, 1);
BENCHMARK_CAPTURE(Canvas, barra, Barra, 2);
BENCHMARK_CAPTURE(Copia, barra, Barra, 2);
BENCHMARK_CAPTURE(Canvas, seta, Seta, 1);
BENCHMARK_CAPTURE(Copia, seta, Seta, 1);
