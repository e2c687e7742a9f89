// S2K import of a file whose joint line is very long: the number scan is linear in the line,
// not in its square (a 160 KB line once froze the program for seconds). And the import of a
// drawing of many lines and of an S2K file of many joints and frames, every record of which is
// checked whole (its control characters, codes and numbers) before anything is made.
#include <benchmark/benchmark.h>

#include <string>

#include "Arquivos.h"
#include "C_DxfImport.h"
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

// The file imported over and over by an importer bound to services that do nothing; `esperado`
// what each import must answer.
template <class Importador>
void ImportarSempre(benchmark::State& estado, const std::string& arquivo, int esperado, const char* erro) {
    Importador importador;
    importador.HostAdicionarNo = {&No, nullptr};
    importador.HostAdicionarBarra = {&Barra, nullptr};
    importador.HostOperacao = {&Operacao, nullptr};
    for (auto _ : estado)
        if (importador.Importar(arquivo) != esperado) estado.SkipWithError(erro);
}

void BM_S2kLinhaLonga(benchmark::State& estado) {
    const auto n = static_cast<std::size_t>(estado.range(0));
    static const std::string pasta = CriarPastaTemporaria("qm_bench_s2k").string();
    const std::string arquivo = pasta + "/longa_" + std::to_string(n) + ".s2k";
    // Digits that never end in a number the model can hold: the file is refused at the end.
    plat::GravarArquivoInteiro(arquivo, "SYSTEM\r\nLENGTH=m\r\n\r\nJOINT\r\n 1 X=" + std::string(n, '1') +
                                            " Y=0 Z=0\r\n\r\n");
    ImportarSempre<CS2KImport>(estado, arquivo, 0, "a damaged file was imported");
    estado.SetComplexityN(static_cast<std::int64_t>(n));
}
BENCHMARK(BM_S2kLinhaLonga)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A drawing of n LINE entities on two layers, a grid of bars, as a DXF writer lays it out.
void BM_DxfMuitasLinhas(benchmark::State& estado) {
    const auto n = static_cast<int>(estado.range(0));
    static const std::string pasta = CriarPastaTemporaria("qm_bench_dxf").string();
    const std::string arquivo = pasta + "/linhas_" + std::to_string(n) + ".dxf";
    std::string d = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    for (int i = 0; i < n; ++i) {
        const std::string x = std::to_string(100 * (i % 100)), y = std::to_string(100 * (i / 100));
        d += "  0\r\nLINE\r\n  8\r\n" + std::string(i % 2 ? "Vigas" : "Pilares") + "\r\n 10\r\n" + x +
             ".0\r\n 20\r\n" + y + ".0\r\n 30\r\n0.0\r\n 11\r\n" + x + ".0\r\n 21\r\n" + y +
             ".0\r\n 31\r\n300.0\r\n";
    }
    d += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    plat::GravarArquivoInteiro(arquivo, d);
    ImportarSempre<CDxfImport>(estado, arquivo, 1, "the drawing was refused");
    estado.SetComplexityN(n);
}
BENCHMARK(BM_DxfMuitasLinhas)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

// An S2K file of n joints in a row, each restrained, and the n - 1 frames between them.
void BM_S2kMuitasJuntas(benchmark::State& estado) {
    const auto n = static_cast<int>(estado.range(0));
    static const std::string pasta = CriarPastaTemporaria("qm_bench_s2k_juntas").string();
    const std::string arquivo = pasta + "/juntas_" + std::to_string(n) + ".s2k";
    std::string s = "SYSTEM\r\n  DOF=UX,UY,UZ,RX,RY,RZ  LENGTH=m  FORCE=KN\r\n\r\nJOINT\r\n";
    for (int i = 1; i <= n; ++i)
        s += "  " + std::to_string(i) + "   X=" + std::to_string(i) + ".5   Y=0   Z=3\r\n";
    s += "\r\nRESTRAINT\r\n";
    for (int i = 1; i <= n; ++i)
        s += "  ADD=" + std::to_string(i) + "  DOF=U1,U2,U3\r\n";
    s += "\r\nFRAME\r\n";
    for (int i = 1; i < n; ++i)
        s += "  " + std::to_string(i) + "  J=" + std::to_string(i) + "," + std::to_string(i + 1) + "  SEC=A\r\n";
    plat::GravarArquivoInteiro(arquivo, s);
    ImportarSempre<CS2KImport>(estado, arquivo, 1, "the file was refused");
    estado.SetComplexityN(n);
}
BENCHMARK(BM_S2kMuitasJuntas)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
