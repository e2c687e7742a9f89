// Filling and applying the model spreadsheet on large models: the cost must grow with the
// number of bars, not with its square (rows find their entity by identity through one map).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "C_Gfx3D.h"
#include "U_TiposBarra.h"
#include "platform/AplicacaoTeste.h"

namespace {

// A view whose model has `n` frame bars in rows of 100, sharing their nodes along each row.
std::unique_ptr<CGfx3D> Vista(int n) {
    AplicacaoDeTeste();
    auto v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
    v->OnMensagemGfx = [](const std::string& nome, const void*) {
        return nome == "PLANILHA_VISIVEL" ? 1 : 0;
    };
    CListaLinhas& barras = v->Modelo->Geometria.Barras;
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>((i % 100) * 100), y = static_cast<float>((i / 100) * 100);
        barras.AdicionarBarraCoordenadas(x, y, 0, x + 100, y, 0);
        barras.Barra(i)->Tipo = TIPO_PORTICO_ESPACIAL;
    }
    return v;
}

void BM_PreencherPropriedades(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    auto v = Vista(n);
    for (auto _ : estado) {
        v->ComandoPlanilha("PLAN_PROP");
        if (v->GradePlanilha.RowCount() != n + 1) estado.SkipWithError("rows missing");
    }
    estado.SetComplexityN(n);
}
BENCHMARK(BM_PreencherPropriedades)
    ->RangeMultiplier(4)
    ->Range(256, 4096)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_PreencherCoordenadas(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    auto v = Vista(n);
    for (auto _ : estado)
        v->ComandoPlanilha("PLAN_COORD");
    estado.SetComplexityN(n);
}
BENCHMARK(BM_PreencherCoordenadas)
    ->RangeMultiplier(4)
    ->Range(256, 4096)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Check and write-back of every row with one cell changed per row (no undo snapshot: the
// undo folder is not set up, so the cost measured is the sheet's own).
void BM_AplicarPropriedades(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    auto v = Vista(n);
    v->ComandoPlanilha("PLAN_PROP");
    for (auto _ : estado) {
        estado.PauseTiming();
        v->ComandoPlanilha("PLAN_PROP");
        for (int r = 1; r < v->GradePlanilha.RowCount(); ++r)
            v->GradePlanilha.DefinirCelula(2, r, std::to_string(2000000 + r));
        estado.ResumeTiming();
        v->ComandoPlanilha("PLAN_APLICAR");
    }
    estado.SetComplexityN(n);
}
BENCHMARK(BM_AplicarPropriedades)
    ->RangeMultiplier(4)
    ->Range(256, 4096)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
