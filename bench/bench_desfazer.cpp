// The undo snapshot an editing command takes, on a project given on the command line
// (build/bench/gerar_portico 40 40 22 p.bw3): how long the command takes to answer, split
// into building the snapshot's bytes and writing its file, and how long an undo right
// after it takes (it waits for the write still running). Processor and wall time.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "Arquivos.h"
#include "C_Gfx3D.h"
#include "Sistema.h"
#include "UiRoteiro.h"

namespace {

struct Tempo {
    double Parede, Processador;
};

// Wall time comes from the steady clock, so a change of the system's time cannot bend it. The
// processor clock counts every thread of the process, so work done in the background while f runs
// is included and cpu can exceed wall.
template <class F> Tempo Medir(F&& f) {
    timespec c0, c1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    const auto p0 = std::chrono::steady_clock::now();
    f();
    const auto p1 = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    // The nanosecond difference may be negative and still sums correctly: from 1.9 s to 2.1 s it
    // is 1 + (-0.8) = 0.2 s.
    return {std::chrono::duration<double>(p1 - p0).count(),
            (c1.tv_sec - c0.tv_sec) + (c1.tv_nsec - c0.tv_nsec) * 1e-9};
}

void Imprimir(const char* o_que, const Tempo& t) {
    std::printf("%-28s %7.3f s wall  %7.3f s cpu\n", o_que, t.Parede, t.Processador);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: bench_desfazer PROJETO.bw3\n");
        return 2;
    }
    QApplication app(argc, argv);
    // The process id keeps two runs at the same time out of each other's folder.
    const std::filesystem::path pasta =
        std::filesystem::temp_directory_path() / ("bench-desfazer-" + std::to_string(::getpid()));
    plat::DefinirPastaTrabalho((pasta / "trabalho").string());
    plat::UiRoteiro ui;
    plat::DefinirUi(&ui);
    int comandos = 0;
    {
        // The view lives in an inner block, so it is destroyed before the interface is unset and
        // the folder removed.
        CGfx3D v(0, 0, -256, nullptr);
        v.IniciarDesfazer();
        Imprimir("open", Medir([&] { v.LerNativo(argv[1], true); }));
        v.LimparDesfazer();
        std::printf("bars %d, nodes %d\n", v.Modelo->Geometria.Barras.Count(), v.Modelo->Geometria.Nos.Count());

        std::string dados;
        Imprimir("snapshot bytes", Medir([&] { dados = v.DadosInstantaneo(); }));
        std::printf("snapshot size %.1f MB\n", dados.size() / 1e6);
        const std::string arquivo = (pasta / "bruto.bin").string();
        Imprimir("snapshot file write", Medir([&] { plat::GravarArquivoInteiro(arquivo, dados); }));
        for (int i = 0; i < 3; ++i) {
            Imprimir("command SHOWLINES", Medir([&] { v.ExecutarComando("SHOWLINES", 0); }));
            ++comandos;
            // Only what is left of the write after the command returned; waiting here also keeps
            // it out of the next round's time.
            Imprimir("its write finished", Medir([&] { v.AguardarDesfazer(); }));
        }
        {
            const auto ativo = v.DesfazerAtivo;
            // The baseline: the same command with undo off, left out of the count.
            v.DesfazerAtivo = 0;
            Imprimir("command without snapshot", Medir([&] { v.ExecutarComando("SHOWLINES", 0); }));
            v.DesfazerAtivo = ativo;
        }
        // No wait follows this one, so the undo can meet its write still running.
        Imprimir("command SHOWLINES", Medir([&] { v.ExecutarComando("SHOWLINES", 0); }));
        ++comandos;
        Imprimir("undo right after", Medir([&] { v.ExecutarComando("UNDO", 0); }));
        Imprimir("close", Medir([&] { v.LimparDesfazer(); }));
    }
    std::printf("commands %d\n", comandos);
    plat::DefinirUi(nullptr);
    std::error_code ec;
    // With the error code, a failed removal does not throw.
    std::filesystem::remove_all(pasta, ec);
    return 0;
}
