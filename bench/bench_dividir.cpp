// Dividing every bar of a large frame in one command: the cost must grow with the number of
// bars, not with its square (each part once looked its nodes and its duplicate up among all,
// and each bar's loads among all loads).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "C_Modelo.h"
#include "U_unidades.h"

namespace {

// nx x ny columns 500 cm apart, nz node levels 300 cm apart, beams both ways on every level
// above the ground, a gravity load on each beam.
std::unique_ptr<CModelo> Portico(int nx, int ny, int nz) {
    auto m = std::make_unique<CModelo>();
    CGeometria& g = m->Geometria;
    std::optional<CLoteGeometria> lote(std::in_place, g.Nos, g.Barras);
    auto barra = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
        return g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
    };
    const std::vector<CCDistribuida*> semCargas; // each beam is new
    for (int k = 1; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const float x = 500.0f * i, y = 500.0f * j, z = 300.0f * k;
                barra(x, y, z - 300, x, y, z);
                if (i + 1 < nx)
                    m->Carregamentos.Distribuidas.AdicionarForca(-10, -10, EIXO_GRAVIDADE, 1, 0,
                                                                 barra(x, y, z, x + 500, y, z), semCargas);
                if (j + 1 < ny)
                    m->Carregamentos.Distribuidas.AdicionarForca(-10, -10, EIXO_GRAVIDADE, 1, 0,
                                                                 barra(x, y, z, x, y + 500, z), semCargas);
            }
    lote.reset();
    g.Barras.RemoverNosSoltos();
    return m;
}

// A connection at every node above the ground, holding the bars that meet there.
void Ligar(CModelo& m) {
    std::unordered_map<const CPonto*, CLigacao*> ligacoes;
    for (CEntidade* e : m.Geometria.Barras) {
        auto* b = static_cast<CLinha*>(e);
        for (CPonto* no : {b->NoInicial, b->NoFinal}) {
            if (no->Z <= 0) continue;
            CLigacao*& l = ligacoes[no];
            if (!l) {
                l = new CLigacao();
                l->NoCentral = no;
                m.Geometria.Ligacoes.Add(l);
            }
            for (CLinha*& slot : l->Barras)
                if (!slot) {
                    slot = b;
                    break;
                }
        }
    }
}

void BM_DividirTodas(benchmark::State& estado) {
    const int n = static_cast<int>(estado.range(0));
    const bool comLigacoes = estado.range(1) != 0;
    UnidadeComprimentoAtual = UNID_CM;
    for (auto _ : estado) {
        estado.PauseTiming();
        auto m = Portico(n, n, n * 3 / 5);
        if (comLigacoes) Ligar(*m);
        m->Geometria.Barras.DefinirSelecao(true);
        estado.ResumeTiming();
        m->DividirBarrasSelecionadas(2);
        estado.PauseTiming();
        estado.counters["barras"] = m->Geometria.Barras.Count();
        m.reset();
        estado.ResumeTiming();
    }
}
// 20 gives the 20 x 20 x 12 frame of 12,760 bars; the second argument puts connections on it.
BENCHMARK(BM_DividirTodas)
    ->ArgsProduct({{5, 10, 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

} // namespace
