// The second-order analysis of the generated frame (PorticoGerado.h), every combination marked,
// under its own loads, where both copies converge, against the same frame under F times its
// loads (30 by default), where both buckle and are discarded. Each runs by "ANAL"'s own path in a
// child process of its own (consistency test, input set, the real analysis library from the
// program folder), the variants in turn, N times each (default 3):
//     buckling <nx>x<ny>x<nz> <variant>: analysis W s (cpu C s), peak MB M, copies discarded D   (medians)
//     target buckled / stable <frame>: R (at most 1.5)
//     target peak memory buckled / stable <frame>: R (at most 1.5)
// A variant whose verdict is not the expected one (the stable copies discarded, a buckled copy
// kept) fails the line.
//
//     build/bench/bench_flambagem [20x20x12 ...] [--cargas F] [--vezes N] [--limite S]
//
// The same projects for the batch program: build/bench/gerar_portico 20 20 12 p.bw3
// --segunda-ordem [--cargas=30].
#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ArquivosAnalise.h"
#include "BenchComum.h"
#include "C_Analise.h"
#include "C_Gfx3D.h"
#include "PorticoGerado.h"
#include "Sistema.h"
#include "UiRoteiro.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

// The child: the frame, its loads times `fator`, analysed by "ANAL"; the copies discarded, as
// the message window names them.
int Filho(const Quadro& q, float fator, const std::string& pasta) {
    plat::UiRoteiro ui;
    auto app = IniciarProcesso(pasta, ui);
    plat::Biblioteca biblioteca;
    if (!biblioteca.Carregar(ArquivosAnalise::NomeBibliotecaAnalise)) {
        std::fprintf(stderr, "segora: %s\n", biblioteca.Erro().c_str());
        return 1;
    }
    CGfx3D v(0, 0, -256, nullptr);
    v.LerConfiguracao();
    v.Exibir->Backup = 0;
    CModelo& m = *v.Modelo;
    GerarPortico(v, q[0], q[1], q[2]);
    SegundaOrdem(m);
    MultiplicarCargas(m, fator);
    Info("bars", m.Geometria.Barras.Count());
    analise::LigarServicosAnalise(v, biblioteca, nullptr);
    Inicio("analysis");
    const Instante t0;
    v.ExecutarComando("ANAL", plat::OrigemTeclado);
    Passo("analysis", t0);
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    Info("peak", double(r.ru_maxrss) / 1024.0);
    if (!m.Analisado) return 1;
    int n = 0;
    for (std::size_t p = m.CombinacoesDescartadas.find("_NL"); p != std::string::npos;
         p = m.CombinacoesDescartadas.find("_NL", p + 1))
        ++n;
    Info("discarded", n);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && !std::strcmp(argv[1], "--filho")) {
        const auto q = LerQuadro(argv[2]);
        return q ? Filho(*q, std::strtof(argv[3], nullptr), argv[4]) : 2;
    }
    std::vector<Quadro> quadros;
    double limite = 1800, cargas = 30, vezes = 3;
    const std::map<std::string, double*> opcoes{{"--limite", &limite}, {"--cargas", &cargas}, {"--vezes", &vezes}};
    for (int i = 1; i < argc; ++i) {
        const auto o = opcoes.find(argv[i]);
        const auto q = LerQuadro(argv[i]);
        if (o != opcoes.end() && i + 1 < argc) {
            *o->second = std::atof(argv[++i]);
        } else if (q) {
            quadros.push_back(*q);
        } else {
            std::fprintf(stderr, "uso: bench_flambagem [NXxNYxNZ ...] [--cargas F] [--vezes N] [--limite SEGUNDOS]\n");
            return 2;
        }
    }
    if (quadros.empty()) quadros.push_back({20, 20, 12});
    const std::string base =
        (fs::temp_directory_path() / ("bench_flambagem-" + std::to_string(getpid()))).string();
    // Each variant, its loads' factor and the copies it must discard (of the two).
    struct Variante {
        const char* nome;
        double fator;
        int descartadas;
    };
    const Variante variantes[] = {{"stable", 1.0, 0}, {"buckled", cargas, 2}};
    for (const Quadro& q : quadros) {
        const std::string nome = NomeQuadro(q);
        std::map<std::string, std::vector<double>> wall, cpu, pico, descartadas;
        bool ok = true;
        for (int vez = 0; vez < std::max(1.0, vezes) && ok; ++vez)
            for (const Variante& va : variantes) {
                const std::string pasta = base + "/" + nome + "-" + va.nome;
                const Resultado r =
                    Rodar({"--filho", nome, std::to_string(va.fator), pasta}, pasta, false, limite);
                const Medida m = Passo(r, "analysis");
                const double d = Info(r, "discarded");
                if (!r.ok || m.wall < 0 || d != va.descartadas) {
                    std::printf("buckling %s %s: failed%s, copies discarded %s (%d expected)\n", nome.c_str(),
                                va.nome, r.parado.empty() ? "" : " (stopped)", Valor(d, "%.0f").c_str(),
                                va.descartadas);
                    ok = false;
                    break;
                }
                wall[va.nome].push_back(m.wall);
                cpu[va.nome].push_back(m.cpu);
                pico[va.nome].push_back(r.picoMB);
                descartadas[va.nome].push_back(d);
            }
        for (const Variante& va : variantes)
            if (!wall[va.nome].empty())
                std::printf("buckling %s %s (loads x %g): analysis %s s (cpu %s s), peak MB %s, copies discarded %s\n",
                            nome.c_str(), va.nome, va.fator, Valor(Mediana(wall[va.nome])).c_str(),
                            Valor(Mediana(cpu[va.nome])).c_str(), Valor(Mediana(pico[va.nome]), "%.0f").c_str(),
                            Valor(Mediana(descartadas[va.nome]), "%.0f").c_str());
        Alvo("buckled / stable " + nome,
             Razao({Mediana(wall["buckled"]), Mediana(cpu["buckled"])}, {Mediana(wall["stable"]), Mediana(cpu["stable"])}),
             1.5);
        Alvo("peak memory buckled / stable " + nome, Razao({Mediana(pico["buckled"]), -1}, {Mediana(pico["stable"]), -1}),
             1.5);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(base, ec);
    return 0;
}
