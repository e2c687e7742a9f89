// A plug-in that builds the benches' regular frame one host call at a time (two nodes and a
// bar per member, and its layer through an operation): the run of "PLUGIN$roteiro.dll"
// against the same calls made outside any run, which is what every call cost before a run
// batched its additions. Processor time; the unbatched calls only up to the size given as
// the first argument (12 by default: 12x12x10).
//
// Then the end of a run on the frame it built, undo on: a run that only reads, and one that
// changes one bar's section, each against one undo snapshot of the same model (the run compares
// the model with the one before it). Best of five. BENCH_PORTICO=20x20x12 runs that frame alone;
// BENCH_CALLGRIND=1 runs each once, in functions of their own, for an instruction count:
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Medir*', then
// callgrind_annotate --inclusive=yes.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "C_Analise.h"
#include "C_Gfx3D.h"
#include "FilaEntrada.h"
#include "MelhorTempo.h"
#include "OperacoesHost.h"
#include "S_PlugInModule.h"
#include "Sistema.h"
#include "UiRoteiro.h"

namespace {

using bench::Melhor;
using bench::TempoDeProcessador;

struct Portico {
    int nx, ny, nz;
};

void Construir(S_PlugInModule* m, void* dados) {
    const Portico& p = *static_cast<const Portico*>(dados);
    const auto no = [m](float x, float y, float z) {
        return m->HostAdicionarNo.Funcao(m->HostAdicionarNo.Contexto, -1, x, y, z, m->ToleranciaNos);
    };
    std::int32_t layer = 0;
    const auto barra = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
        const std::int32_t a = no(x1, y1, z1), b = no(x2, y2, z2);
        const std::int32_t k = m->HostAdicionarBarra.Funcao(m->HostAdicionarBarra.Contexto, -1, a, b);
        m->HostOperacao.Funcao(m->HostOperacao.Contexto, k, OP_BARRA_LAYER, &layer);
    };
    constexpr float Vao = 500, Pe = 300;
    for (int k = 1; k < p.nz; ++k)
        for (int j = 0; j < p.ny; ++j)
            for (int i = 0; i < p.nx; ++i) {
                const float x = Vao * i, y = Vao * j, z = Pe * k;
                barra(x, y, z - Pe, x, y, z);
                if (i + 1 < p.nx) barra(x, y, z, x + Vao, y, z);
                if (j + 1 < p.ny) barra(x, y, z, x, y + Vao, z);
            }
}

using Rotina = void (*)(S_PlugInModule*, void*);

std::int32_t Operacao(S_PlugInModule* m, std::int32_t codigo, void* buffer) {
    return m->HostOperacao.Funcao(m->HostOperacao.Contexto, 0, codigo, buffer);
}

void Ler(S_PlugInModule* m, void*) {
    std::int32_t n = 0;
    Operacao(m, OP_LEITURA | OP_NUM_BARRAS, &n);
}

// The first bar's area, doubled and halved in turn.
void Mudar(S_PlugInModule* m, void*) {
    float area = 0;
    Operacao(m, OP_LEITURA | OP_BARRA_AREA, &area);
    area = area > 1.5f ? 1.0f : 2.0f;
    Operacao(m, OP_BARRA_AREA, &area);
}

__attribute__((noinline)) void MedirInstantaneo(CGfx3D& v, std::string& dados) {
    dados = v.DadosInstantaneo();
}
// Each sets its own routine: two functions alike would be folded into one.
__attribute__((noinline)) void MedirRodadaQueLe(CGfx3D& v, void (*definir)(Rotina, void*, bool)) {
    definir(&Ler, nullptr, false);
    v.ExecutarComando("PLUGIN$roteiro.dll", plat::OrigemTeclado);
}
__attribute__((noinline)) void MedirRodadaQueMuda(CGfx3D& v, void (*definir)(Rotina, void*, bool)) {
    definir(&Mudar, nullptr, false);
    v.ExecutarComando("PLUGIN$roteiro.dll", plat::OrigemTeclado);
}

void FimDeRodada(CGfx3D& v, void (*definir)(Rotina, void*, bool), bool callgrind) {
    v.IniciarDesfazer();
    const int vezes = callgrind ? 1 : 5;
    std::string dados;
    const double instantaneo = Melhor([&] { MedirInstantaneo(v, dados); }, vezes);
    const double leitura = Melhor([&] { MedirRodadaQueLe(v, definir); }, vezes);
    const double mudanca = Melhor([&] { MedirRodadaQueMuda(v, definir); }, vezes);
    v.AguardarDesfazer();
    std::printf("  end of a run: undo snapshot %.3f s; run that reads %.3f s (%.2f snapshots); run that "
                "changes a section %.3f s (%.2f snapshots), %d undo steps\n",
                instantaneo, leitura, leitura / instantaneo, mudanca, mudanca / instantaneo,
                v.ListaDesfazer.Count());
}

} // namespace

int main(int argc, char** argv) {
    const int maiorAvulso = argc > 1 ? std::atoi(argv[1]) : 12;
    QApplication app(argc, argv);
    analise::Ligar(); // the host operations, as the program binds them at its start
    namespace fs = std::filesystem;
    const fs::path pasta = fs::temp_directory_path() / ("bench-plugin-" + std::to_string(::getpid()));
    fs::create_directories(pasta / "programa");
    fs::copy_file(fs::path(QM_BIN_DIR) / "roteiro.so", pasta / "programa" / "roteiro.so");
    plat::DefinirPastaPrograma((pasta / "programa").string() + "/");
    plat::DefinirPastaTrabalho((pasta / "trabalho").string());
    plat::UiRoteiro ui;
    plat::DefinirUi(&ui);
    plat::Biblioteca biblioteca;
    if (!biblioteca.Carregar("roteiro.so", (pasta / "programa").string() + "/")) {
        std::fprintf(stderr, "%s\n", biblioteca.Erro().c_str());
        return 1;
    }
    const auto definir = reinterpret_cast<void (*)(Rotina, void*, bool)>(biblioteca.Simbolo("DefinirRoteiro"));
    if (!definir) return 1;
    const char* so = std::getenv("BENCH_PORTICO");
    const bool callgrind = std::getenv("BENCH_CALLGRIND") != nullptr;

    for (Portico p : {Portico{12, 12, 10}, Portico{20, 20, 12}, Portico{30, 30, 20}, Portico{40, 40, 22}}) {
        if (so && std::to_string(p.nx) + "x" + std::to_string(p.ny) + "x" + std::to_string(p.nz) != so) continue;
        CGfx3D v(0, 0, -256, nullptr);
        definir(&Construir, &p, false);
        double t0 = TempoDeProcessador();
        v.ExecutarComando("PLUGIN$roteiro.dll", plat::OrigemTeclado);
        const double emLote = TempoDeProcessador() - t0;
        const int barras = v.Modelo->Geometria.Barras.Count(), nos = v.Modelo->Geometria.Nos.Count();
        std::printf("plugin %dx%dx%d: bars %d, nodes %d, run %.2f s\n", p.nx, p.ny, p.nz, barras, nos, emLote);
        FimDeRodada(v, definir, callgrind);
        if (p.nx <= maiorAvulso && !callgrind) {
            v.NovoModelo();
            S_PlugInModule registro;
            v.PreencherServicos(&registro);
            t0 = TempoDeProcessador();
            Construir(&registro, &p);
            const double avulsas = TempoDeProcessador() - t0;
            const bool iguais =
                v.Modelo->Geometria.Barras.Count() == barras && v.Modelo->Geometria.Nos.Count() == nos;
            std::printf("  calls outside a run %.2f s%s\n", avulsas, iguais ? "" : " (DIFFERENT MODEL)");
        }
        std::fflush(stdout);
    }
    definir(nullptr, nullptr, false);
    fs::remove_all(pasta);
    return 0;
}
