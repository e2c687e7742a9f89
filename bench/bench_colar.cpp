// Pasting bars from the clipboard text: the cost must grow with the number of records, not
// with its square (each record looks its two nodes up among all the nodes pasted before).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "C_Modelo.h"
#include "U_unidades.h"

namespace {

// A grid of `n` bars in the text the copy writes, sharing their nodes along each row.
std::string TextoBarras(int n) {
    std::string texto;
    const int porLinha = 100;
    for (int i = 0; i < n; ++i) {
        const int x = (i % porLinha) * 1000, y = (i / porLinha) * 1000;
        texto += "LINE\t" + std::to_string(i) + '\t' + std::to_string(x) + "\t" + std::to_string(y) + "\t0\t" +
                 std::to_string(x + 1000) + '\t' + std::to_string(y) + "\t0\r\n";
    }
    return texto;
}

void BM_ColarBarras(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    const std::string texto = TextoBarras(n);
    UnidadeComprimentoAtual = UNID_MM;
    for (auto _ : estado) {
        estado.PauseTiming();
        auto modelo = std::make_unique<CModelo>();
        estado.ResumeTiming();
        const int coladas = modelo->ColarBarrasTexto(texto);
        if (coladas != n) estado.SkipWithError("not every bar was pasted");
        estado.PauseTiming();
        modelo.reset();
        estado.ResumeTiming();
    }
    estado.SetComplexityN(n);
}
BENCHMARK(BM_ColarBarras)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
