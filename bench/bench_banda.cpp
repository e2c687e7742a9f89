// The linear solution of regular space frames of growing size by the band and by the sparse
// factor (renumbering, assembly, supports, factorization, four load states, end forces), their
// agreement and their memory; a roof whose purlins' twists nothing holds, by both, against the
// same roof with them held; then the second-order passes of one combination by both, cycles
// and time per cycle. Run without arguments it runs itself twice: on one thread
// (OPENBLAS_NUM_THREADS=1, OMP_NUM_THREADS=1) and on every core.
#include "segora/EstruturaTeste.h"
#include "tr_Banda.h"
#include "tr_Cargas.h"
#include "tr_Combinacoes.h"
#include "tr_NaoLinear.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <vector>

extern char** environ;

namespace {

using segora_teste::EstruturaTeste;
constexpr int EstadosCarga = 4;
constexpr double LimiteBandaMB = 2048.0;
const std::tuple<int, int, int> Tamanhos[] = {{6, 6, 6}, {12, 12, 10}, {20, 20, 12}, {30, 30, 20}};

// nx x ny columns 300 apart, nz node levels (z up, the ground level fixed), beams along x and y
// on the levels above the ground: 20 x 20 x 12 gives 4,800 nodes, 12,760 bars and 28,800
// equations. Horizontal and vertical loads at every node in four states. Nodes numbered x
// fastest and level by level last but one, a numbering the renumbering has to improve on.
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
                if (k > 0 && i + 1 < nx) e->Barra(id(i, j, k), id(i + 1, j, k));
                if (k > 0 && j + 1 < ny) e->Barra(id(i, j, k), id(i, j + 1, k));
                if (k + 1 < nz) e->Barra(id(i, j, k), id(i, j, k + 1));
            }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            e->Engaste(id(i, j, 0));
    e->Preparar();
    // Along x, down, along y, along x.
    constexpr int Componente[EstadosCarga] = {0, 2, 1, 0};
    for (int n = 0; n < e->dados.nn; ++n)
        for (int s = 0; s < EstadosCarga; ++s)
            e->Carga(n, Componente[s], s) = (s == 1 ? -10.0 : 1.0 + 0.001 * n);
    return e;
}

// A roof of nt trusses of truss bars (1200 long along x in p panels, 150 deep, 600 apart)
// under frame purlins along y at every top node, continuous over all the trusses: the bottom
// chords pinned at their ends and held across at every node, the top chords' ends held across,
// an X brace in the top plane of the first bay. The purlins carry a uniform load down in state
// 1 (their fixed-end moments on the rotations), the top nodes loads along x, y and x in the
// others. Nothing holds the purlins' twist: p + 1 free motions that no load moves. With
// `presas`, each purlin's twist is held at its first node: the same roof without them.
std::unique_ptr<EstruturaTeste> Telhado(int nt, int p, bool presas) {
    auto e = std::make_unique<EstruturaTeste>(6, EstadosCarga);
    const double painel = 1200.0 / p;
    // Truss t: bottom nodes then top nodes, x ascending.
    const auto baixo = [&](int t, int i) { return t * 2 * (p + 1) + i; };
    const auto cima = [&](int t, int i) { return t * 2 * (p + 1) + p + 1 + i; };
    for (int t = 0; t < nt; ++t)
        for (double z : {0.0, 150.0})
            for (int i = 0; i <= p; ++i)
                e->No(painel * i, 600.0 * t, z);
    segora_teste::Secao trelica, terca;
    trelica.A = 10;
    trelica.E = terca.E = 2.05e6f;
    terca.G = 7.9e5f;
    terca.A = 34.2f, terca.Iy = 2611, terca.Iz = 330, terca.Ix = 7.65f;
    for (int t = 0; t < nt; ++t) {
        for (int i = 0; i < p; ++i) {
            e->Barra(baixo(t, i), baixo(t, i + 1), trelica, 3);
            e->Barra(cima(t, i), cima(t, i + 1), trelica, 3);
            e->Barra(baixo(t, i), cima(t, i), trelica, 3);
            if (2 * i < p)
                e->Barra(cima(t, i), baixo(t, i + 1), trelica, 3);
            else
                e->Barra(cima(t, i + 1), baixo(t, i), trelica, 3);
        }
        e->Barra(baixo(t, p), cima(t, p), trelica, 3);
    }
    for (int i = 0; i < p; ++i) {
        e->Barra(cima(0, i), cima(1, i + 1), trelica, 3);
        e->Barra(cima(0, i + 1), cima(1, i), trelica, 3);
    }
    std::vector<int> tercas;
    for (int i = 0; i <= p; ++i)
        for (int t = 0; t + 1 < nt; ++t)
            tercas.push_back(e->Barra(cima(t, i), cima(t + 1, i), terca));
    for (int t = 0; t < nt; ++t) {
        for (int i = 0; i <= p; ++i)
            e->Apoio(baixo(t, i), {i == 0 ? 1.0f : 0.0f, 1, i == 0 || i == p ? 1.0f : 0.0f});
        e->Apoio(cima(t, 0), {0, 1});
        e->Apoio(cima(t, p), {0, 1});
    }
    if (presas)
        for (int i = 0; i <= p; ++i)
            e->Apoio(cima(0, i), {0, 0, 0, 0, 1});
    e->Preparar();
    for (int b : tercas)
        e->CargaDistribuida(b, 1, 7, -3.0f);
    for (int t = 0; t < nt; ++t)
        for (int i = 0; i <= p; ++i) {
            e->Carga(cima(t, i), 0, 0) = 100;
            e->Carga(cima(t, i), 1, 2) = 50;
            e->Carga(cima(t, i), 0, 3) = 100 + i;
        }
    return e;
}

double Segundos(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Largest difference over a table relative to its largest value. End forces and reactions are
// kept as floats: two values one rounding step apart (a double on the boundary) count as equal.
template <class T> double DiferencaRelativa(const segora::Matriz<T>& a, const segora::Matriz<T>& b) {
    double maior = 0, dif = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a[i].size(); ++j) {
            const double x = a[i][j], y = b[i][j];
            maior = std::max(maior, std::fabs(x));
            if (std::is_same_v<T, float> && std::nextafter(a[i][j], b[i][j]) == b[i][j]) continue;
            dif = std::max(dif, std::fabs(x - y));
        }
    return maior > 0 ? dif / maior : dif;
}

struct Linear {
    bool ok = false;
    double segundos = 0, mb = 0;
};
Linear Resolver(EstruturaTeste& e, segora::MetodoSolucao metodo) {
    segora::TSolucaoLinear s(e.dados, nullptr, nullptr);
    s.Metodo = metodo;
    Linear r;
    const auto t0 = std::chrono::steady_clock::now();
    r.ok = s.Executar();
    r.segundos = Segundos(t0);
    r.mb = static_cast<double>(s.BytesMatriz()) / (1024.0 * 1024.0);
    return r;
}

// Band bytes that the renumbering leads to, before anything is allocated.
double BandaPrevistaMB(EstruturaTeste& e) {
    segora::TSolucaoLinear s(e.dados, nullptr, nullptr);
    s.ReordenarNos();
    return double(e.dados.NumEquacoes) * s.SemiBanda() * sizeof(double) / (1024.0 * 1024.0);
}

void LinhaLinear(int nx, int ny, int nz) {
    auto banda = Portico(nx, ny, nz), esparsa = Portico(nx, ny, nz);
    const double previstaMB = BandaPrevistaMB(*banda);
    const Linear s = Resolver(*esparsa, segora::MetodoSolucao::Esparsa);
    char t[512];
    if (previstaMB > LimiteBandaMB) {
        std::snprintf(
            t, sizeof t,
            "bench %dx%dx%d: equations %d, band - s, sparse %.2f s, ratio -, max relative difference -, "
            "band MB %.0f, sparse MB %.0f%s",
            nx, ny, nz, esparsa->dados.NumEquacoes, s.segundos, previstaMB, s.mb,
            s.ok ? "" : " (sparse failed)");
    } else {
        const Linear b = Resolver(*banda, segora::MetodoSolucao::Banda);
        const double d =
            std::max({DiferencaRelativa(banda->dados.Cargas, esparsa->dados.Cargas),
                      DiferencaRelativa(banda->dados.EsforcosBarras, esparsa->dados.EsforcosBarras),
                      DiferencaRelativa(banda->dados.Reacoes, esparsa->dados.Reacoes)});
        std::snprintf(
            t, sizeof t,
            "bench %dx%dx%d: equations %d, band %.2f s, sparse %.2f s, ratio %.1f, max relative difference "
            "%.1e, band MB %.0f, sparse MB %.0f%s",
            nx, ny, nz, esparsa->dados.NumEquacoes, b.segundos, s.segundos, b.segundos / s.segundos, d, b.mb,
            s.mb, b.ok && s.ok ? "" : " (failed)");
    }
    std::puts(t);
    std::fflush(stdout);
}

// The roof with its purlins' twists free and held, by the band and by the sparse factor (which
// holds the free twists' equations and takes them out of the answer): what finding, judging and
// taking out the free motions costs on top of the same solution without them.
void LinhaTelhado(int nt, int p) {
    double segundos[2][2] = {}, diferenca = 0;
    int avisos[2] = {};
    bool ok = true;
    for (bool esparsa : {false, true})
        for (bool presas : {false, true}) {
            auto e = Telhado(nt, p, presas);
            ok = segora::MontarEngastamentoEstado(e->dados, 1, false, 0, nullptr) && ok;
            segora::SomarEngastamento(e->dados);
            segora::TSolucaoLinear s(
                e->dados,
                [&e](const std::string& t, std::int32_t c) {
                    e->mensagens.push_back({t, c});
                },
                nullptr);
            s.Metodo = esparsa ? segora::MetodoSolucao::Esparsa : segora::MetodoSolucao::Banda;
            const auto t0 = std::chrono::steady_clock::now();
            ok = s.Executar() && ok;
            segundos[esparsa][presas] = Segundos(t0);
            if (esparsa) avisos[presas] = e->ContarMensagens(segora::MSG_ERRO);
            if (esparsa && !presas) {
                auto b = Telhado(nt, p, false);
                segora::MontarEngastamentoEstado(b->dados, 1, false, 0, nullptr);
                segora::SomarEngastamento(b->dados);
                ok = Resolver(*b, segora::MetodoSolucao::Banda).ok && ok;
                diferenca = DiferencaRelativa(b->dados.Cargas, e->dados.Cargas);
            }
        }
    std::printf(
        "bench roof %dx%d: equations %d, %d free twists: band %.2f s, twists held %.2f s, ratio %.2f; sparse "
        "%.2f s, twists held %.2f s, ratio %.2f; max relative difference %.1e, sparse warnings %d and %d%s\n",
        nt, p, nt * 2 * (p + 1) * 6, p + 1, segundos[0][0], segundos[0][1], segundos[0][0] / segundos[0][1],
        segundos[1][0], segundos[1][1], segundos[1][0] / segundos[1][1], diferenca, avisos[0], avisos[1],
        ok ? "" : " (failed)");
    std::fflush(stdout);
}

// Second order: the states' loads as the readers leave them (one record per node and state), the
// linear solution, then the forces and displacements passes of one combination's copy, loaded
// (a fifth of the lateral loads, a quarter of the vertical ones, in both passes) so that every
// pass converges.
class SemArquivos : public segora::DestinoResultados {
public:
    bool Gravar(const std::string&, const std::string&) override { return true; }
};
struct NaoLinear {
    bool ok = false;
    int ciclos = 0;
    double segundos = 0;
    std::string fins; // how each pass ended: c converged, a accepted, n not converged, i unstable, ...
    std::vector<float> deslocamentos;
};
NaoLinear SegundaOrdem(int nx, int ny, int nz, segora::MetodoSolucao metodo) {
    auto e = Portico(nx, ny, nz);
    segora::TCalculosDados& d = e->dados;
    e->RegistrarCargasNodais();
    NaoLinear r;
    segora::TSolucaoLinear s(d, nullptr, nullptr);
    s.Metodo = metodo;
    if (!s.Executar()) return r;
    std::vector<segora::Hipotese> h(2);
    for (int k = 0; k < 2; ++k) {
        h[k].Nome = "C1";
        for (int st = 0; st < 2; ++st) {
            h[k].Ativo[st] = true;
            h[k].Gama[st] = h[k].Psi12[st] = st == 0 ? 0.2f : 0.25f;
        }
    }
    h[1].GeradaSegundaOrdem = true;
    SemArquivos destino;
    segora::TCombinacoes c(d, h, destino, nullptr, nullptr);
    c.Preparar();
    segora::TAnaliseNaoLinear nl(d, s, c, h, {}, nullptr, nullptr);
    nl.AoTerminarPasso = [&](int, bool, segora::FimPasso fim) {
        r.ciclos += nl.CiclosUltimoPasso;
        r.fins += "canids"[static_cast<int>(fim)];
        r.deslocamentos.insert(r.deslocamentos.end(), d.DeslocamentosCombinacao.begin(),
                               d.DeslocamentosCombinacao.end());
    };
    const auto t0 = std::chrono::steady_clock::now();
    r.ok = nl.Executar();
    r.segundos = Segundos(t0);
    return r;
}

void LinhaSegundaOrdem(int nx, int ny, int nz) {
    const NaoLinear s = SegundaOrdem(nx, ny, nz, segora::MetodoSolucao::Esparsa);
    const NaoLinear b = SegundaOrdem(nx, ny, nz, segora::MetodoSolucao::Banda);
    double maior = 0, dif = 0;
    for (std::size_t i = 0; i < b.deslocamentos.size() && i < s.deslocamentos.size(); ++i) {
        maior = std::max(maior, std::fabs(double(b.deslocamentos[i])));
        dif = std::max(dif, std::fabs(double(b.deslocamentos[i]) - double(s.deslocamentos[i])));
    }
    std::printf(
        "bench %dx%dx%d second order: passes %s, band %d cycles, %.2f s per cycle, sparse %d cycles, %.2f s "
        "per cycle, ratio %.1f, max relative difference %.1e%s\n",
        nx, ny, nz, s.fins.c_str(), b.ciclos, b.ciclos ? b.segundos / b.ciclos : 0.0, s.ciclos,
        s.ciclos ? s.segundos / s.ciclos : 0.0,
        b.ciclos && s.ciclos && s.segundos > 0 ? (b.segundos / b.ciclos) / (s.segundos / s.ciclos) : 0.0,
        maior > 0 ? dif / maior : dif, b.ok && s.ok && b.fins == s.fins ? "" : " (failed)");
    std::fflush(stdout);
}

int Rodar(const std::string& threads) {
    std::vector<std::string> amb;
    for (char** e = environ; *e; ++e)
        amb.emplace_back(*e);
    amb.push_back("OPENBLAS_NUM_THREADS=" + threads);
    amb.push_back("OMP_NUM_THREADS=" + threads);
    std::vector<char*> envp;
    for (auto& a : amb)
        envp.push_back(a.data());
    envp.push_back(nullptr);
    char eu[4096] = {};
    if (readlink("/proc/self/exe", eu, sizeof eu - 1) <= 0) return 1;
    char* argv[] = {eu, nullptr};
    pid_t pid;
    if (posix_spawn(&pid, eu, nullptr, nullptr, argv, envp.data()) != 0) return 1;
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 1;
}

} // namespace

int main() {
    const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
    if (!threads) {
        const std::string todos = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
        std::printf("threads 1\n");
        std::fflush(stdout);
        int r = Rodar("1");
        std::printf("threads %s\n", todos.c_str());
        std::fflush(stdout);
        r |= Rodar(todos);
        return r;
    }
    // One row alone, for an instruction count under callgrind: BENCH_SO=12x12x10 (a frame by
    // the band and the sparse factor) or BENCH_SO=telhado (the roof).
    if (const char* so = std::getenv("BENCH_SO")) {
        int nx = 0, ny = 0, nz = 0;
        if (std::string(so) == "telhado")
            LinhaTelhado(60, 24);
        else if (std::sscanf(so, "%dx%dx%d", &nx, &ny, &nz) == 3)
            LinhaLinear(nx, ny, nz);
        return 0;
    }
    for (const auto& [nx, ny, nz] : Tamanhos)
        LinhaLinear(nx, ny, nz);
    LinhaTelhado(60, 24);
    for (const auto& [nx, ny, nz] : Tamanhos)
        if (nx * ny * nz <= 20 * 20 * 12) LinhaSegundaOrdem(nx, ny, nz);
    return 0;
}
