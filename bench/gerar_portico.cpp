// Writes a large regular space frame (PorticoGerado.h) as a project, for timing the whole
// analysis ("ANAL") in batch mode. With 20 20 12 it is the frame of 4,800 nodes and 12,760
// bars of the README's performance note:
//     build/bench/gerar_portico 20 20 12 portico-20x20x12.bw3
//     build/bin/quelmar3d --lote portico-20x20x12.bw3 --macro anal.mcr   (anal.mcr: "ANAL")
// "--terca" adds a small purlin on the roof whose twist nothing holds, "--terca-presa" the same
// purlin with its twist held at one node (PorticoGerado.h); "--terca=CASO" and
// "--terca-presa=CASO" put other such bars (CasosTorcao: meio, nivel, y, 30, 45, duas, dez,
// liberada, liberada-y, pilar, coluna, torta) on a frame of at least 4 x 4 x 3; "--terca=carregada"
// is the roof's purlin with a torque about its axis (a run refused), "--terca-presa=carregada" the
// same purlin without it; "--segunda-ordem" marks every combination for the second-order analysis;
// "--cargas=F" multiplies every combination's loads by F (30 buckles the 20 x 20 x 12 frame).
#include <QCoreApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "PorticoGerado.h"

int main(int argc, char** argv) {
    std::optional<CasoTorcao> caso;
    TorcaoTerca torcao = TorcaoTerca::Livre;
    bool valido = argc >= 5, segundaOrdem = false;
    float cargas = 1.0f;
    for (int i = 5; i < argc && valido; ++i) {
        const std::string a = argv[i];
        const auto igual = a.find('=');
        const std::string opcao = a.substr(0, igual),
                          nome = igual == std::string::npos ? "borda" : a.substr(igual + 1);
        if (a == "--segunda-ordem" && !segundaOrdem) {
            segundaOrdem = true;
        } else if (opcao == "--cargas" && igual != std::string::npos && cargas == 1.0f) {
            cargas = std::strtof(nome.c_str(), nullptr);
            valido = cargas > 0.0f && std::isfinite(cargas);
        } else if ((opcao == "--terca" || opcao == "--terca-presa") && !caso) {
            torcao = opcao == "--terca" ? TorcaoTerca::Livre : TorcaoTerca::Presa;
            for (const NomeCasoTorcao& c : CasosTorcao)
                if (nome == c.Nome) caso = c.Caso;
            valido = caso.has_value();
        } else {
            valido = false;
        }
    }
    const int nx = valido ? std::atoi(argv[1]) : 0, ny = valido ? std::atoi(argv[2]) : 0,
              nz = valido ? std::atoi(argv[3]) : 0;
    const bool borda = caso && (*caso == CasoTorcao::Borda || *caso == CasoTorcao::Carregada);
    const bool pequeno = caso && (borda ? nx < 3 || ny < 2 : nx < 4 || ny < 4 || nz < 3);
    if (nx < 1 || ny < 1 || nz < 2 || pequeno) {
        std::fprintf(stderr,
                     "uso: gerar_portico NX NY NZ ARQUIVO.bw3 [--terca[=CASO] | --terca-presa[=CASO]] "
                     "[--segunda-ordem] [--cargas=F]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    CGfx3D v(0, 0, -256, nullptr);
    GerarPortico(v, nx, ny, nz);
    if (caso) TercasLivres(v, nx, ny, nz, *caso, torcao);
    if (segundaOrdem) SegundaOrdem(*v.Modelo);
    MultiplicarCargas(*v.Modelo, cargas);
    v.Exibir->Backup = 0;
    return v.SalvarNativo(argv[4]) ? 0 : 1;
}
