// The whole analysis of a generated frame (PorticoGerado.h) with a small purlin on its roof
// whose twist nothing holds, against the same frame with that twist held at one node and the
// frame alone, each run by "ANAL"'s own path in a child process of its own (consistency test,
// input set, the real analysis library from the program folder, every combination's results
// read back):
//     twist <nx>x<ny>x<nz> <variant>: analysis W s (cpu C s), peak MB M     (median of the runs)
//     target free / held <frame>: R (at most 1.2)
//     results free against held <frame>: largest difference D of each file's largest value
//
//     build/bench/bench_torcao [20x20x12 ...] [--caso CASO ...] [--segunda-ordem] [--vezes N] [--limite S]
//
// CASO puts other bars whose twist nothing holds on the frame instead (CasosTorcao in
// PorticoGerado.h); --segunda-ordem analyses every combination to second order as well, and a
// second-order copy is compared where both variants keep it. With `carregada` the "free" run is
// the free purlin with a torque about its axis, refused, and the "held" one the same purlin
// without it: the target is then the refusal's cost against the run that goes on.
//
// The variants run in turn, N times each (default 3). The results compared are the result files
// every combination writes (displacements, end forces, reactions): the purlin's free twist taken
// out of the answer leaves what holding it gives.
//
// For an instruction count, one child alone under callgrind, collecting the analysis only (the
// command on the interface thread and the calculation thread):
//     OPENBLAS_NUM_THREADS=1 valgrind --tool=callgrind --collect-atstart=no
//         --toggle-collect='*AnalisarQuadro*' --toggle-collect='*TCalculos::Execute*'
//         build/bench/bench_torcao --filho 20x20x12 livre DIR [SAIDA CASO 1|2]
// (the variants: portico, presa, livre; 2: second order).
#include <QApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "ArquivosAnalise.h"
#include "BenchComum.h"
#include "C_Analise.h"
#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "PorticoGerado.h"
#include "Sistema.h"
#include "Texto.h"
#include "UiRoteiro.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

const char* const Variantes[] = {"portico", "presa", "livre"};


// The result files each combination writes, kept under `saida` for the parent to compare.
const char* const Resultados[] = {".rDeslHip", ".vsol", ".vReac"};

int Filho(const Quadro& q, const std::string& variante, const std::string& pasta, const std::string& saida,
          CasoTorcao caso, bool segundaOrdem) {
    plat::UiRoteiro ui;
    auto app = IniciarProcesso(pasta, ui);
    std::vector<std::string> mensagens;
    auto v = VistaComMensagens(mensagens);
    GerarPortico(*v, q[0], q[1], q[2]);
    if (variante != "portico")
        TercasLivres(*v, q[0], q[1], q[2], caso,
                     variante == "livre" ? TorcaoTerca::Livre : TorcaoTerca::Presa);
    if (segundaOrdem) SegundaOrdem(*v->Modelo);
    Info("bars", v->Modelo->Geometria.Barras.Count());
    Inicio("analysis");
    const Instante t0;
    // The loaded case's free variant is a run refused: its message is what it gives.
    const bool recusada = caso == CasoTorcao::Carregada && variante == "livre";
    const bool analisado = AnalisarQuadro(*v, true);
    if (recusada && !analisado &&
        std::any_of(mensagens.begin(), mensagens.end(),
                    [](const std::string& m) { return m.find("carga que as faz girar") != std::string::npos; })) {
        Passo("analysis", t0);
        InfoPico();
        return 0;
    }
    if (!analisado || recusada) {
        std::fprintf(stderr, "bench_torcao: the analysis of %s %s\n", variante.c_str(),
                     recusada ? "was not refused for its loaded twist" : "failed");
        for (const std::string& m : mensagens)
            std::fprintf(stderr, "  %s\n", plat::AnsiParaUtf8(m).c_str());
        for (const auto& t : ui.Mostrados())
            std::fprintf(stderr, "  [%s] %s\n", plat::AnsiParaUtf8(t.titulo).c_str(),
                         plat::AnsiParaUtf8(t.texto).c_str());
        return 1;
    }
    Passo("analysis", t0);
    InfoPico();
    if (!saida.empty()) {
        fs::create_directories(saida);
        for (int c = 1; c <= v->Modelo->Combinacoes.Count(); ++c)
            for (const char* ext : Resultados) {
                const std::string nome = std::string(ArquivosAnalise::NomeBase) + ext + std::to_string(c);
                std::error_code ec;
                fs::copy_file(v->PastaWorkSpaceVista() + nome, saida + "/" + variante + nome,
                              fs::copy_options::overwrite_existing, ec);
            }
    }
    return 0;
}

// The largest difference between the two variants' result files, against each file's largest
// value; negative when a file is missing or the sizes differ.
double DiferencaResultados(const std::string& saida, const char* a, const char* b,
                           const std::vector<int>& combinacoes) {
    double pior = 0.0;
    for (int c : combinacoes)
        for (const char* ext : Resultados) {
            const std::string nome = std::string(ArquivosAnalise::NomeBase) + ext + std::to_string(c);
            std::string x, y;
            // The displacement summary is the linear combinations' only.
            if (!std::strcmp(ext, ".rDeslHip") && !fs::exists(saida + "/" + a + nome) &&
                !fs::exists(saida + "/" + b + nome))
                continue;
            if (!plat::LerArquivoInteiro(saida + "/" + a + nome, x) ||
                !plat::LerArquivoInteiro(saida + "/" + b + nome, y) || x.size() != y.size() || x.size() < 8)
                return -1.0;
            // The counts at the start are whole numbers; what follows, single-precision values.
            const std::size_t inicio = std::strcmp(ext, ".rDeslHip") == 0 ? 8 : 4,
                              n = (x.size() - inicio) / 4;
            std::vector<float> u(n), w(n);
            std::memcpy(u.data(), x.data() + inicio, 4 * n);
            std::memcpy(w.data(), y.data() + inicio, 4 * n);
            double maior = 0.0, dif = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                maior = std::max({maior, std::fabs(double(u[i])), std::fabs(double(w[i]))});
                dif = std::max(dif, std::fabs(double(u[i]) - double(w[i])));
            }
            if (maior > 0) pior = std::max(pior, dif / maior);
        }
    return pior;
}

// Whether the variant's combination c has results (a discarded one's are all zero).
bool CopiaMantida(const std::string& saida, const char* variante, int c) {
    std::string x;
    if (!plat::LerArquivoInteiro(
            saida + "/" + variante + ArquivosAnalise::NomeBase + ".vsol" + std::to_string(c), x) ||
        x.size() < 8)
        return false;
    const std::size_t n = (x.size() - 4) / 4;
    std::vector<float> u(n);
    std::memcpy(u.data(), x.data() + 4, 4 * n);
    return std::any_of(u.begin(), u.end(), [](float v) { return v != 0.0f; });
}

std::optional<CasoTorcao> LerCaso(const std::string& nome) {
    for (const NomeCasoTorcao& c : CasosTorcao)
        if (nome == c.Nome) return c.Caso;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && !std::strcmp(argv[1], "--filho")) {
        const auto q = LerQuadro(argv[2]);
        const auto caso = LerCaso(argc >= 7 ? argv[6] : "borda");
        return q && caso ? Filho(*q, argv[3], argv[4], argc >= 6 ? argv[5] : "", *caso,
                                 argc >= 8 && !std::strcmp(argv[7], "2"))
                         : 2;
    }
    std::vector<Quadro> quadros;
    std::vector<std::string> casos;
    bool segundaOrdem = false;
    double limite = 1800;
    int vezes = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (LerOpcao(argc, argv, i, limite, vezes)) continue;
        if (a == "--caso" && i + 1 < argc && LerCaso(argv[i + 1])) {
            casos.push_back(argv[++i]);
        } else if (a == "--segunda-ordem") {
            segundaOrdem = true;
        } else if (const auto q = LerQuadro(a); q && (*q)[0] >= 4 && (*q)[1] >= 4 && (*q)[2] >= 3) {
            quadros.push_back(*q);
        } else {
            std::fprintf(stderr, "uso: bench_torcao [NXxNYxNZ ...] [--caso CASO ...] [--segunda-ordem] "
                                 "[--vezes N] [--limite SEGUNDOS] (NX >= 4, "
                                 "NY >= 4, NZ >= 3; CASO: borda, meio, nivel, y, 30, 45, duas, dez, "
                                 "liberada, liberada-y, pilar, coluna, torta, carregada)\n");
            return 2;
        }
    }
    if (quadros.empty()) quadros.push_back({20, 20, 12});
    if (casos.empty()) casos.push_back("borda");
    const std::string base =
        (fs::temp_directory_path() / ("bench_torcao-" + std::to_string(getpid()))).string();
    for (const Quadro& q : quadros)
        for (const std::string& caso : casos) {
            const std::string nome = NomeQuadro(q) + (caso == "borda" ? "" : " " + caso),
                              pasta = base + "/" + NomeQuadro(q) + "-" + caso, saida = pasta + "-resultados";
            std::map<std::string, std::vector<double>> wall, cpu, pico;
            bool ok = true;
            for (int vez = 0; vez < vezes && ok; ++vez)
                for (const char* variante : Variantes) {
                    // The frame alone once per frame, not once per case.
                    if (!std::strcmp(variante, "portico") && caso != casos.front()) continue;
                    const Resultado r = Rodar({"--filho", NomeQuadro(q), variante, pasta + "-" + variante,
                                               saida, caso, segundaOrdem ? "2" : "1"},
                                              pasta + "-" + variante, false, limite);
                    const Medida m = Passo(r, "analysis");
                    if (!r.ok || m.wall < 0) {
                        std::printf("twist %s %s: failed%s\n", nome.c_str(), variante,
                                    r.parado.empty() ? "" : " (stopped)");
                        ok = false;
                        break;
                    }
                    wall[variante].push_back(m.wall);
                    cpu[variante].push_back(m.cpu);
                    pico[variante].push_back(r.picoMB);
                }
            for (const char* variante : Variantes)
                if (!wall[variante].empty())
                    std::printf("twist %s %s: analysis %s s (cpu %s s), peak MB %s\n", nome.c_str(), variante,
                                Valor(Mediana(wall[variante])).c_str(), Valor(Mediana(cpu[variante])).c_str(),
                                Valor(Mediana(pico[variante]), "%.0f").c_str());
            Alvo("free / held " + nome,
                 Razao({Mediana(wall["livre"]), Mediana(cpu["livre"])},
                       {Mediana(wall["presa"]), Mediana(cpu["presa"])}),
                 1.2);
            // In second order the copies follow the two linear combinations; a copy is compared where
            // both variants kept it (a bar in bending whose twist nothing holds has no resistance to
            // lateral-torsional buckling: the free variant's copy is discarded as unstable).
            const int linear = 2, copias = segundaOrdem ? 2 : 0;
            std::vector<int> comparar;
            int mantidas[2] = {0, 0};
            for (int c = 1; c <= linear + copias; ++c) {
                const bool livre = c <= linear || CopiaMantida(saida, "livre", c),
                           presa = c <= linear || CopiaMantida(saida, "presa", c);
                mantidas[0] += c > linear && presa;
                mantidas[1] += c > linear && livre;
                if (livre && presa) comparar.push_back(c);
            }
            const double d = ok ? DiferencaResultados(saida, "livre", "presa", comparar) : -1.0;
            std::printf("results free against held %s: largest difference %s of the file's largest value\n",
                        nome.c_str(), d < 0 ? "-" : Valor(d, "%.1e").c_str());
            if (segundaOrdem && ok)
                std::printf("second-order copies kept %s: held %d of %d, free %d of %d\n", nome.c_str(),
                            mantidas[0], copias, mantidas[1], copias);
            std::fflush(stdout);
        }
    std::error_code ec;
    fs::remove_all(base, ec);
    return 0;
}
