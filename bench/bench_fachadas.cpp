// The whole analysis of a generated frame (PorticoGerado.h) with X bracing of truss bars in every
// bay of its two facades along X, the diagonals of each bay meeting at a node of their own that
// stands free across its facade: laid along X and turned 31 degrees in plan (the rounding to the
// millimetre then leaves each crossing node nearly, not exactly, free), unloaded across and with
// 1 kN across the facade at one crossing node (a run refused), and the turned frame with its
// diagonals corner to corner (no crossing node). Each run is "ANAL"'s own path in a child process
// of its own (consistency test, input set, the analysis library from the program folder, every
// combination's results read back):
//     facades <nx>x<ny>x<nz> <variant>: analysis W s (cpu C s), peak MB M     (median of the runs)
//     target turned / along X: R (at most 1.2), and the peak memory's
//     target refused / unloaded <angle>: R (at most 1.2)
//     results turned, crossing against corner to corner: the frame's nodes' largest difference
//         of the largest translation and rotation; the crossing nodes' largest move against the
//         frame's largest translation
//
//     build/bench/bench_fachadas [20x20x12 ...] [--vezes N] [--limite S] [--antes PASTA]
//
// With --antes, every variant runs as well with the analysis library of the program folder PASTA
// (an earlier build's build/bin), and the lines follow for it, with the ratios of this build's
// figures to that one's.
#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArquivosAnalise.h"
#include "BenchComum.h"
#include "C_Analise.h"
#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "FachadasContraventadas.h"
#include "PorticoGerado.h"
#include "Sistema.h"
#include "Texto.h"
#include "UiRoteiro.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

struct Variante {
    const char* Nome;
    double Graus;
    Diagonais Tipo;
    bool Atravessada;
};
const Variante Variantes[] = {
    {"along-X", 0, Diagonais::Cruzadas, false},
    {"along-X-loaded", 0, Diagonais::Cruzadas, true},
    {"turned", 31, Diagonais::Cruzadas, false},
    {"turned-loaded", 31, Diagonais::Cruzadas, true},
    {"turned-corner-to-corner", 31, Diagonais::Inteiras, false},
};


int Filho(const Quadro& q, const Variante& variante, const std::string& pasta, const std::string& saida,
          const std::string& programa) {
    plat::UiRoteiro ui;
    auto app = IniciarProcesso(pasta, ui);
    if (!programa.empty()) plat::DefinirPastaPrograma(programa);
    std::vector<std::string> mensagens;
    auto v = VistaComMensagens(mensagens);
    // The benches' two states and combinations, the lateral loads in the wind state.
    EstadosDosExemplos(*v, "Vento X");
    MontarFachadasContraventadas(*v->Modelo, q[0], q[1], q[2], variante.Graus, variante.Tipo, variante.Atravessada, 1);
    CombinacoesDosExemplos(*v->Modelo, "ELU 2");
    v->Modelo->Atualizar(false);
    Info("bars", v->Modelo->Geometria.Barras.Count());
    Info("nodes", v->Modelo->Geometria.Nos.Count());
    Inicio("analysis");
    const Instante t0;
    const bool analisado = AnalisarQuadro(*v, false);
    Passo("analysis", t0);
    InfoPico();
    Info("analysed", analisado ? 1 : 0);
    if (analisado == variante.Atravessada) {
        // A loaded crossing node that the run did not refuse, or a run that failed: what it said.
        for (const std::string& m : mensagens)
            std::fprintf(stderr, "  %s\n", plat::AnsiParaUtf8(m).c_str());
    }
    if (analisado && !saida.empty()) {
        fs::create_directories(saida);
        const std::string nome = std::string(ArquivosAnalise::NomeBase) + ".rDeslHip1";
        std::error_code ec;
        fs::copy_file(v->PastaWorkSpaceVista() + nome, saida + "/" + variante.Nome + nome,
                      fs::copy_options::overwrite_existing, ec);
    }
    return 0;
}

// Every node's six displacements of the summary file of combination 1; empty when missing.
std::vector<float> Deslocamentos(const std::string& arquivo) {
    std::string s;
    if (!plat::LerArquivoInteiro(arquivo, s) || s.size() < 8) return {};
    std::int32_t nn = 0, ndf = 0;
    std::memcpy(&nn, s.data(), 4);
    std::memcpy(&ndf, s.data() + 4, 4);
    if (ndf != 6 || s.size() < 8 + 4u * static_cast<std::size_t>(nn) * 6) return {};
    std::vector<float> u(static_cast<std::size_t>(nn) * 6);
    std::memcpy(u.data(), s.data() + 8, 4 * u.size());
    return u;
}

double Mediana(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figuras {
    std::map<std::string, Medida> tempo;
    std::map<std::string, double> pico;
    std::map<std::string, bool> analisada;
};

Figuras Medir(const Quadro& q, const std::string& base, const std::string& programa, int vezes, double limite,
              const std::string& saida) {
    Figuras f;
    std::map<std::string, std::vector<double>> wall, cpu, pico;
    for (int vez = 0; vez < vezes; ++vez)
        for (const Variante& v : Variantes) {
            const std::string pasta = base + "/" + v.Nome;
            std::vector<std::string> args = {"--filho", NomeQuadro(q), v.Nome, pasta, saida};
            if (!programa.empty()) args.push_back(programa);
            const Resultado r = Rodar(args, pasta, false, limite);
            const Medida m = Passo(r, "analysis");
            if (!r.ok || m.wall < 0) {
                std::printf("facades %s %s%s: failed%s\n", NomeQuadro(q).c_str(), v.Nome,
                            programa.empty() ? "" : " (before)", r.parado.empty() ? "" : " (stopped)");
                continue;
            }
            wall[v.Nome].push_back(m.wall);
            cpu[v.Nome].push_back(m.cpu);
            pico[v.Nome].push_back(r.picoMB);
            f.analisada[v.Nome] = Info(r, "analysed") > 0.5;
        }
    for (const Variante& v : Variantes) {
        if (wall[v.Nome].empty()) continue;
        f.tempo[v.Nome] = {Mediana(wall[v.Nome]), Mediana(cpu[v.Nome])};
        f.pico[v.Nome] = Mediana(pico[v.Nome]);
        std::printf("facades %s %s%s: analysis %s s (cpu %s s), peak MB %s, %s\n", NomeQuadro(q).c_str(), v.Nome,
                    programa.empty() ? "" : " (before)", Valor(f.tempo[v.Nome].wall).c_str(),
                    Valor(f.tempo[v.Nome].cpu).c_str(), Valor(f.pico[v.Nome], "%.0f").c_str(),
                    f.analisada[v.Nome] ? "analysed" : "refused");
    }
    std::fflush(stdout);
    return f;
}

Medida De(const Figuras& f, const char* nome) {
    const auto i = f.tempo.find(nome);
    return i == f.tempo.end() ? Medida{} : i->second;
}
double PicoDe(const Figuras& f, const char* nome) {
    const auto i = f.pico.find(nome);
    return i == f.pico.end() ? -1.0 : i->second;
}

void Alvos(const Figuras& f, const std::string& nome, const char* quando) {
    Alvo("turned / along X time " + nome + quando, Razao(De(f, "turned"), De(f, "along-X")), 1.2);
    Alvo("turned / along X memory " + nome + quando, {PicoDe(f, "turned") / PicoDe(f, "along-X"), -1}, 1.2);
    Alvo("refused / unloaded turned " + nome + quando, Razao(De(f, "turned-loaded"), De(f, "turned")), 1.2);
    Alvo("refused / unloaded along X " + nome + quando, Razao(De(f, "along-X-loaded"), De(f, "along-X")), 1.2);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && !std::strcmp(argv[1], "--filho")) {
        const auto q = LerQuadro(argv[2]);
        for (const Variante& v : Variantes)
            if (q && !std::strcmp(v.Nome, argv[3])) return Filho(*q, v, argv[4], argv[5], argc >= 7 ? argv[6] : "");
        return 2;
    }
    std::vector<Quadro> quadros;
    std::string antes;
    double limite = 1800;
    int vezes = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (LerOpcao(argc, argv, i, limite, vezes)) continue;
        if (a == "--antes" && i + 1 < argc) {
            antes = fs::absolute(argv[++i]).string();
        } else if (const auto q = LerQuadro(a); q && (*q)[0] >= 2 && (*q)[1] >= 2 && (*q)[2] >= 2) {
            quadros.push_back(*q);
        } else {
            std::fprintf(stderr, "uso: bench_fachadas [NXxNYxNZ ...] [--vezes N] [--limite SEGUNDOS] [--antes PASTA]\n");
            return 2;
        }
    }
    if (quadros.empty()) quadros.push_back({20, 20, 12});
    const std::string base = (fs::temp_directory_path() / ("bench_fachadas-" + std::to_string(getpid()))).string();
    for (const Quadro& q : quadros) {
        const std::string nome = NomeQuadro(q), saida = base + "/" + nome + "-resultados";
        const Figuras depois = Medir(q, base + "/" + nome, "", vezes, limite, saida);
        Alvos(depois, nome, "");
        // The frame's own nodes come first in both models; the crossing nodes after them.
        const std::vector<float> cruzadas = Deslocamentos(saida + "/turned" + ArquivosAnalise::NomeBase + ".rDeslHip1"),
                                 inteiras = Deslocamentos(saida + "/turned-corner-to-corner" +
                                                          ArquivosAnalise::NomeBase + ".rDeslHip1");
        const std::size_t quadro = static_cast<std::size_t>(q[0]) * q[1] * q[2] * 6;
        if (cruzadas.size() >= quadro && inteiras.size() == quadro) {
            double maiorT = 0, maiorR = 0, difT = 0, difR = 0, cruzamento = 0;
            for (std::size_t i = 0; i < quadro; ++i) {
                (i % 6 < 3 ? maiorT : maiorR) = std::max(i % 6 < 3 ? maiorT : maiorR, double(std::fabs(inteiras[i])));
                double& d = i % 6 < 3 ? difT : difR;
                d = std::max(d, double(std::fabs(cruzadas[i] - inteiras[i])));
            }
            for (std::size_t i = quadro; i < cruzadas.size(); i += 6)
                cruzamento = std::max(cruzamento, std::sqrt(double(cruzadas[i]) * cruzadas[i] +
                                                            double(cruzadas[i + 1]) * cruzadas[i + 1] +
                                                            double(cruzadas[i + 2]) * cruzadas[i + 2]));
            std::printf("results turned %s, crossing against corner to corner: frame nodes within %s of the largest "
                        "translation and %s of the largest rotation; crossing nodes move at most %s of the frame's "
                        "largest translation\n",
                        nome.c_str(), Valor(difT / maiorT, "%.1e").c_str(), Valor(difR / maiorR, "%.1e").c_str(),
                        Valor(cruzamento / maiorT, "%.3f").c_str());
        } else {
            std::printf("results turned %s: not compared (a run failed)\n", nome.c_str());
        }
        if (!antes.empty()) {
            const Figuras antigas = Medir(q, base + "/" + nome + "-antes", antes, vezes, limite, "");
            Alvos(antigas, nome, " (before)");
            for (const Variante& v : Variantes) {
                const Medida r = Razao(De(depois, v.Nome), De(antigas, v.Nome));
                std::printf("after / before %s %s: time %s (cpu %s), peak memory %s\n", nome.c_str(), v.Nome,
                            Valor(r.wall).c_str(), Valor(r.cpu).c_str(),
                            Valor(PicoDe(depois, v.Nome) / PicoDe(antigas, v.Nome)).c_str());
            }
        }
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(base, ec);
    return 0;
}
