// Listing the sections of an INI file and the keys of a section: linear in the lines, not in
// their square (the first of a name wins, so each name is checked against those seen). Opening
// one (the settings file at every start) reads it whole and takes it line by line.
#include <benchmark/benchmark.h>

#include <string>

#include "Arquivos.h"
#include "Ini.h"
#include "PastaTemporaria.h"

namespace {

std::string ArquivoIni(const std::string& nome, const std::string& conteudo) {
    static const std::string pasta = CriarPastaTemporaria("qm_bench_ini").string();
    const std::string caminho = pasta + "/" + nome;
    plat::GravarArquivoInteiro(caminho, conteudo);
    return caminho;
}

void BM_LerSecoes(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    std::string conteudo;
    for (int i = 0; i < n; ++i)
        conteudo += "[Seção" + std::to_string(i) + "]\r\nchave=1\r\n";
    plat::ArquivoIni ini(ArquivoIni("secoes_" + std::to_string(n) + ".ini", conteudo));
    for (auto _ : estado) {
        const auto secoes = ini.LerSecoes();
        if (static_cast<int>(secoes.size()) != n) estado.SkipWithError("wrong section count");
    }
    estado.SetComplexityN(n);
}
BENCHMARK(BM_LerSecoes)->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_LerSecao(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    std::string conteudo = "[Chaves]\r\n";
    for (int i = 0; i < n; ++i)
        conteudo += "Chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    plat::ArquivoIni ini(ArquivoIni("chaves_" + std::to_string(n) + ".ini", conteudo));
    for (auto _ : estado) {
        const auto chaves = ini.LerSecao("chaves");
        if (static_cast<int>(chaves.size()) != n) estado.SkipWithError("wrong key count");
    }
    estado.SetComplexityN(n);
}
BENCHMARK(BM_LerSecao)->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond)->Complexity();

// The settings file the program writes has about 250 lines.
void BM_AbrirIni(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    std::string conteudo = "[Impressão]\r\nUsarTodoEspaço=1\r\n[Chaves]\r\n";
    for (int i = 0; i < n; ++i)
        conteudo += "Chave" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    const std::string caminho = ArquivoIni("abrir_" + std::to_string(n) + ".ini", conteudo);
    for (auto _ : estado) {
        plat::ArquivoIni ini(caminho);
        if (ini.LerInteiro("Chaves", "Chave0", -1) != 0) estado.SkipWithError("key not read");
    }
    estado.SetComplexityN(n);
}
BENCHMARK(BM_AbrirIni)->Arg(250)->Arg(5000)->Arg(80000)->Unit(benchmark::kMicrosecond);

} // namespace
