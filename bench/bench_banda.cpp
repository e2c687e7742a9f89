// Linear solution of regular 3D frames of growing size: renumbering, assembly of the band and
// factor+solve over all load states, against LAPACK's banded Cholesky on the same matrix; then
// the second-order analysis of one combination of the same frames, cycles and time per cycle
// beside the linear solution.
#include "segora/EstruturaTeste.h"
#include "tr_Banda.h"
#include "tr_Cargas.h"
#include "tr_NaoLinear.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#ifdef SEGORA_BENCH_LAPACK
extern "C" void dpbsv_(const char* uplo, const int* n, const int* kd, const int* nrhs, double* ab,
                       const int* ldab, double* b, const int* ldb, int* info);
#endif

namespace {

using segora_teste::EstruturaTeste;
constexpr int EstadosCarga = 4;
const std::tuple<int, int, int> Tamanhos[] = {{6, 6, 6}, {12, 12, 10}, {20, 20, 12}};

// nx x ny x nz nodes 300 apart, bars along the three directions, the ground floor fixed,
// horizontal and vertical loads at every node in four states. Nodes numbered x fastest, the
// numbering the renumbering has to improve on.
std::unique_ptr<EstruturaTeste> Portico(int nx, int ny, int nz) {
    auto e = std::make_unique<EstruturaTeste>(6, EstadosCarga);
    const auto id = [&](int i, int j, int k) { return (j * nz + k) * nx + i; };
    for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i)
                e->No(300.0 * i, 300.0 * j, 300.0 * k);
    for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i) {
                if (i + 1 < nx) e->Barra(id(i, j, k), id(i + 1, j, k));
                if (j + 1 < ny) e->Barra(id(i, j, k), id(i, j + 1, k));
                if (k + 1 < nz) e->Barra(id(i, j, k), id(i, j, k + 1));
            }
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i)
            e->Engaste(id(i, 0, k));
    e->Preparar();
    for (int n = 0; n < e->dados.nn; ++n)
        for (int s = 0; s < EstadosCarga; ++s)
            e->Carga(n, s % 3, s) = (s == 1 ? -10.0 : 1.0 + 0.001 * n);
    return e;
}

struct Linha {
    int barras = 0, equacoes = 0, semiBanda = 0;
    double megabytes = 0, renumeracao = 0, alocacao = 0, montagem = 0, solucao = 0, lapack = 0;
};
std::map<int, Linha> Tabela;

double Segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Medir(benchmark::State& st) {
    const auto [nx, ny, nz] = Tamanhos[st.range(0)];
    Linha& l = Tabela[static_cast<int>(st.range(0))];
    for (auto _ : st) {
        st.PauseTiming();
        auto e = Portico(nx, ny, nz);
        segora::TSolucaoLinear s(e->dados, nullptr, nullptr);
        st.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        s.ReordenarNos();
        l.renumeracao = Segundos(t0);
        s.ReordenarCargas();
        t0 = std::chrono::steady_clock::now();
        s.AlocarMatrizBanda();
        l.alocacao = Segundos(t0);
        t0 = std::chrono::steady_clock::now();
        s.MontarMatrizRigidez();
        l.montagem = Segundos(t0);
        s.AplicarContorno();
#ifdef SEGORA_BENCH_LAPACK
        // The same matrix and loads in LAPACK's upper band layout, column-major.
        st.PauseTiming();
        auto& b = s.Banda();
        const int n = b.Ordem(), h = b.SemiBanda(), kd = h - 1, ldab = h, nrhs = EstadosCarga;
        std::vector<double> ab(static_cast<std::size_t>(ldab) * n, 0.0),
            rhs(static_cast<std::size_t>(n) * nrhs);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < h && i + k < n; ++k)
                ab[static_cast<std::size_t>(i + k) * ldab + (kd - k)] = b(i, k);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < nrhs; ++c)
                rhs[static_cast<std::size_t>(c) * n + i] = 1.0 + i % 7 + c;
        st.ResumeTiming();
#endif
        t0 = std::chrono::steady_clock::now();
        s.ResolverSistema();
        l.solucao = Segundos(t0);
#ifdef SEGORA_BENCH_LAPACK
        t0 = std::chrono::steady_clock::now();
        int info = 0;
        dpbsv_("U", &n, &kd, &nrhs, ab.data(), &ldab, rhs.data(), &n, &info);
        l.lapack = Segundos(t0);
        if (info != 0) st.SkipWithError("dpbsv falhou");
#endif
        l.barras = e->dados.ne;
        l.equacoes = e->dados.NumEquacoes;
        l.semiBanda = s.SemiBanda();
        l.megabytes = static_cast<double>(s.Banda().Bytes()) / (1024.0 * 1024.0);
    }
    st.counters["semibanda"] = l.semiBanda;
    st.counters["banda_MiB"] = l.megabytes;
}
BENCHMARK(Medir)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// Second order: the states' loads as the readers leave them (one record per node and state),
// the linear solution, then the forces and displacements passes of one combination's copy.
struct LinhaNaoLinear {
    double linear = 0, naoLinear = 0;
    int ciclos = 0;
    std::string fins; // how each pass ended: c converged, a accepted, n not converged, i unstable, ...
};
std::map<int, LinhaNaoLinear> TabelaNaoLinear;

class SemArquivos : public segora::DestinoResultados {
public:
    bool Gravar(const std::string&, const std::string&) override { return true; }
};

void MedirSegundaOrdem(benchmark::State& st) {
    const auto [nx, ny, nz] = Tamanhos[st.range(0)];
    LinhaNaoLinear& l = TabelaNaoLinear[static_cast<int>(st.range(0))];
    for (auto _ : st) {
        st.PauseTiming();
        auto e = Portico(nx, ny, nz);
        segora::TCalculosDados& d = e->dados;
        d.MaxCargasConcentradas = d.nn;
        d.NumCargasConcentradas.assign(d.nec, static_cast<float>(d.nn));
        d.NumCargasDistribuidas.assign(d.nec, 0.0f);
        d.CargasConcentradas.assign(7 * d.nn, std::vector<float>(d.nec, 0.0f));
        for (int n = 0; n < d.nn; ++n)
            for (int s = 0; s < d.nec; ++s) {
                d.CargasConcentradas[7 * n][s] = static_cast<float>(n + 1);
                for (int c = 0; c < 6; ++c)
                    d.CargasConcentradas[7 * n + 1 + c][s] = static_cast<float>(e->Carga(n, c, s));
            }
        st.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        segora::TSolucaoLinear s(d, nullptr, nullptr);
        s.Executar();
        l.linear = Segundos(t0);
        std::vector<segora::Hipotese> h(2);
        for (int k = 0; k < 2; ++k) {
            h[k].Nome = "C1";
            // A fifth of the lateral loads and a quarter of the vertical ones: under the whole
            // of them the thin bars of the 20-storey frame buckle (sway and lateral-torsional).
            for (int s = 0; s < 2; ++s) {
                h[k].Ativo[s] = true;
                h[k].Gama[s] = s == 0 ? 0.2f : 0.25f;
            }
        }
        h[1].GeradaSegundaOrdem = true;
        SemArquivos destino;
        segora::TCombinacoes c(d, h, destino, nullptr, nullptr);
        c.Preparar();
        segora::TAnaliseNaoLinear nl(d, s, c, h, {}, nullptr, nullptr);
        l.ciclos = 0;
        l.fins.clear();
        nl.AoTerminarPasso = [&](int, bool, segora::FimPasso fim) {
            l.ciclos += nl.CiclosUltimoPasso;
            l.fins += "canids"[static_cast<int>(fim)];
        };
        t0 = std::chrono::steady_clock::now();
        if (!nl.Executar()) st.SkipWithError("a análise de segunda ordem parou");
        l.naoLinear = Segundos(t0);
    }
    st.counters["ciclos"] = l.ciclos;
}
BENCHMARK(MedirSegundaOrdem)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-10s %7s %8s %6s %9s %10s %9s %10s %11s %11s %6s\n", "nos", "barras", "equacoes",
                "semib.", "banda MiB", "renum. ms", "aloc. ms", "mont. ms", "fat+sol ms", "dpbsv ms",
                "razao");
    for (const auto& [i, l] : Tabela) {
        const auto [nx, ny, nz] = Tamanhos[i];
        const std::string nome = std::to_string(nx) + "x" + std::to_string(ny) + "x" + std::to_string(nz);
        std::printf("%-10s %7d %8d %6d %9.1f %10.2f %9.2f %10.2f %11.1f %11.1f %6.2f\n", nome.c_str(),
                    l.barras, l.equacoes, l.semiBanda, l.megabytes, l.renumeracao * 1e3, l.alocacao * 1e3,
                    l.montagem * 1e3, l.solucao * 1e3, l.lapack * 1e3,
                    l.lapack > 0 ? l.solucao / l.lapack : 0.0);
    }
    std::printf("\n%-10s %12s %8s %14s %13s %6s %6s\n", "nos", "linear ms", "ciclos", "2a ordem ms", "ms/ciclo",
                "razao", "fins");
    for (const auto& [i, l] : TabelaNaoLinear) {
        const auto [nx, ny, nz] = Tamanhos[i];
        const std::string nome = std::to_string(nx) + "x" + std::to_string(ny) + "x" + std::to_string(nz);
        const double porCiclo = l.ciclos > 0 ? l.naoLinear / l.ciclos : 0.0;
        std::printf("%-10s %12.1f %8d %14.1f %13.1f %6.2f %6s\n", nome.c_str(), l.linear * 1e3, l.ciclos,
                    l.naoLinear * 1e3, porCiclo * 1e3, l.linear > 0 ? porCiclo / l.linear : 0.0, l.fins.c_str());
    }
    return 0;
}
