// S2K import of a file whose joint line is very long: the number scan is linear in the line,
// not in its square (a 160 KB line once froze the program for seconds).
#include <benchmark/benchmark.h>

#include <string>

#include "Arquivos.h"
#include "C_S2KImport.h"
#include "PastaTemporaria.h"

namespace {

std::int32_t No(void*, std::int32_t, float, float, float, float) {
    return 0;
}
std::int32_t Barra(void*, std::int32_t, std::int32_t, std::int32_t) {
    return 0;
}
std::int32_t Operacao(void*, std::int32_t, std::int32_t, void*) {
    return 0;
}

void BM_S2kLinhaLonga(benchmark::State& estado) {
    const auto n = static_cast<std::size_t>(estado.range(0));
    static const std::string pasta = CriarPastaTemporaria("qm_bench_s2k").string();
    const std::string arquivo = pasta + "/longa_" + std::to_string(n) + ".s2k";
    // Digits that never end in a number the model can hold: the file is refused at the end.
    plat::GravarArquivoInteiro(arquivo, "SYSTEM\r\nLENGTH=m\r\n\r\nJOINT\r\n 1 X=" + std::string(n, '1') +
                                            " Y=0 Z=0\r\n\r\n");
    CS2KImport importador;
    importador.HostAdicionarNo = {&No, nullptr};
    importador.HostAdicionarBarra = {&Barra, nullptr};
    importador.HostOperacao = {&Operacao, nullptr};
    for (auto _ : estado)
        if (importador.Importar(arquivo) != 0) estado.SkipWithError("a damaged file was imported");
    estado.SetComplexityN(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_S2kLinhaLonga)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
