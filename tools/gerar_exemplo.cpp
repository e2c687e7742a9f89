// Writes the sample project examples/portico.bw3 with the program's own model and project
// writer: a steel portal frame with two fixed supports and its eaves and ridge held out of plane, loads in two states and two
// combinations. Run by hand when the sample needs to change:
//     build/bin/gerar_exemplo examples/portico.bw3
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "ModeloExemplo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: gerar_exemplo ARQUIVO.bw3\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    CGfx3D v(0, 0, -256, nullptr);
    UnidadesDosExemplos();
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    CCarregamentos& c = m.Carregamentos;

    // Span 10 m, eaves at 5 m, ridge at 6.5 m, in the xz plane.
    const float nos[5][3] = {{0, 0, 0}, {0, 0, 5}, {5, 0, 6.5f}, {10, 0, 5}, {10, 0, 0}};
    CLinha* barras[4] = {};
    // The strong axis about local y is global y here, in the portal's plane.
    for (int i = 0; i < 4; ++i)
        barras[i] = BarraW310(g, nos[i][0], nos[i][1], nos[i][2], nos[i + 1][0], nos[i + 1][1], nos[i + 1][2]);
    for (CLinha* pilar : {barras[0], barras[3]}) {
        CPonto* base = pilar == barras[0] ? pilar->NoInicial : pilar->NoFinal;
        for (int i = 0; i < 6; ++i)
            base->Restricoes[i] = 1;
    }
    // Eave struts and the ridge purlin, tied to the roof bracing, hold the eaves and the ridge
    // out of the portal's plane, as in any building. Without them the ridge would swing out of
    // plane while the rafters twist, a mode resisted only by the St Venant torsion of the open
    // sections, which a second-order run under ELU 1 rightly finds at about its own load.
    for (int i = 0; i < 3; ++i)
        barras[i]->NoFinal->Restricoes[1] = 1;

    c.RenomearEstado(0, "Permanente");
    c.AdicionarEstado("Vento 0°");
    // Downwards: a value along the gravity axis is positive upwards, as the self weight's is.
    for (CLinha* tesoura : {barras[1], barras[2]})
        c.Distribuidas.AdicionarForca(-2.0, -2.0, EIXO_GRAVIDADE, 1, 0, tesoura);
    auto* vento = new CCConcentrada(barras[0]->NoFinal);
    vento->Estado = 1;
    vento->F[0] = 8.0f;
    c.Concentradas.Add(vento);
    c.Distribuidas.AdicionarForca(1.2, 1.2, EIXO_GLOBAL_X, 1, 1, barras[0]);

    CombinacoesDosExemplos(m, "ELU 2 - sucção");
    std::strcpy(m.Obra, "Pórtico de exemplo");

    m.Atualizar(false);
    v.Exibir->Backup = 0;
    return v.SalvarNativo(argv[1]) ? 0 : 1;
}
