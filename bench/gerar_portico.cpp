// Writes a large regular space frame (PorticoGerado.h) as a project, for timing the whole
// analysis ("ANAL") in batch mode. With 20 20 12 it is the frame of 4,800 nodes and 12,760
// bars of the README's performance note:
//     build/bench/gerar_portico 20 20 12 portico-20x20x12.bw3
//     build/bin/quelmar3d --lote portico-20x20x12.bw3 --macro anal.mcr   (anal.mcr: "ANAL")
// "--terca" adds a small purlin on the roof whose twist nothing holds, "--terca-presa" the same
// purlin with its twist held at one node (PorticoGerado.h).
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PorticoGerado.h"

int main(int argc, char** argv) {
    const bool terca =
        argc == 6 && (!std::strcmp(argv[5], "--terca") || !std::strcmp(argv[5], "--terca-presa"));
    const bool lido = argc == 5 || terca;
    const int nx = lido ? std::atoi(argv[1]) : 0, ny = lido ? std::atoi(argv[2]) : 0,
              nz = lido ? std::atoi(argv[3]) : 0;
    if (nx < 1 || ny < 1 || nz < 2 || (terca && (nx < 3 || ny < 2))) {
        std::fprintf(stderr, "uso: gerar_portico NX NY NZ ARQUIVO.bw3 [--terca | --terca-presa]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    CGfx3D v(0, 0, -256, nullptr);
    GerarPortico(v, nx, ny, nz);
    if (terca)
        TercaNoTelhado(v, nz, std::strcmp(argv[5], "--terca") ? TorcaoTerca::Presa : TorcaoTerca::Livre);
    v.Exibir->Backup = 0;
    return v.SalvarNativo(argv[4]) ? 0 : 1;
}
