#pragma once
// The large regular space frame of the benches, built in a view's model: nx x ny columns 5 m
// apart, nz node levels 3 m apart (the ground level fixed, the beams on the levels above it),
// a gravity load on every beam and a lateral load at every node of one face, in two load
// states and two combinations. 20 x 20 x 12 gives 4,800 nodes and 12,760 bars.
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "ModeloExemplo.h"

inline void GerarPortico(CGfx3D& v, int nx, int ny, int nz) {
    UnidadesDosExemplos();
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    CCarregamentos& c = m.Carregamentos;
    c.RenomearEstado(0, "Permanente");
    c.AdicionarEstado("Vento X");

    constexpr float Vao = 5.0f, Pe = 3.0f;
    // Built as an import builds: nodes found by cells, bars numbered as they come, and each
    // beam's load added knowing the new bar has none yet.
    std::optional<CLoteGeometria> lote(std::in_place, g.Nos, g.Barras);
    const std::vector<CCDistribuida*> semCargas;
    for (int k = 1; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const float x = Vao * i, y = Vao * j, z = Pe * k;
                CLinha* pilar = BarraW310(g, x, y, z - Pe, x, y, z);
                if (k == 1)
                    for (int r = 0; r < 6; ++r)
                        pilar->NoInicial->Restricoes[r] = 1;
                if (i == 0) {
                    auto* vento = new CCConcentrada(pilar->NoFinal);
                    vento->Estado = 1;
                    vento->F[0] = 5.0f;
                    c.Concentradas.Add(vento);
                }
                if (i + 1 < nx)
                    c.Distribuidas.AdicionarForca(-10.0, -10.0, EIXO_GRAVIDADE, 1, 0,
                                                  BarraW310(g, x, y, z, x + Vao, y, z), semCargas);
                if (j + 1 < ny)
                    c.Distribuidas.AdicionarForca(-10.0, -10.0, EIXO_GRAVIDADE, 1, 0,
                                                  BarraW310(g, x, y, z, x, y + Vao, z), semCargas);
            }
    lote.reset();

    CombinacoesDosExemplos(m, "ELU 2");
    std::snprintf(m.Obra, sizeof m.Obra, "Pórtico %dx%dx%d", nx, ny, nz);
    m.Atualizar(false);
}

// How the purlin on the roof stands (TercaNoTelhado).
enum class TorcaoTerca { Livre, Presa };

// A small purlin on the roof of the generated frame (nx >= 3, ny >= 2): two 5 m frame bars along X,
// 1.5 m above the roof and halfway between its first two rows, each of its nodes on a tripod
// of truss bars to three roof nodes, under 1 kN/m of the permanent state. Nothing holds its
// twist (the tripods take no moment), unless `torcao` holds it at its first node.
inline void TercaNoTelhado(CGfx3D& v, int nz, TorcaoTerca torcao) {
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    constexpr float Vao = 5.0f, Pe = 3.0f;
    const float topo = Pe * (nz - 1), z = topo + 1.5f, y = Vao / 2;
    for (int k = 0; k < 2; ++k) {
        CLinha* b = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(Vao * k, y, z, Vao * (k + 1), y, z));
        b->Tipo = 4;
        S_DadosDimensionamento& s = *b->Dimensionamento;
        s.Area = 1.0e-3f, s.Iy = 2.0e-6f, s.Iz = 3.0e-7f, s.Ix = 1.0e-8f;
        m.Carregamentos.Distribuidas.AdicionarForca(-1.0, -1.0, EIXO_GRAVIDADE, 1, 0, b);
        if (k == 0 && torcao == TorcaoTerca::Presa) b->NoInicial->Restricoes[3] = 1;
    }
    for (int k = 0; k <= 2; ++k) {
        const float x = Vao * k, adiante = k < 2 ? x + Vao : x - Vao;
        for (const auto& [xp, yp] : {std::pair{x, 0.0f}, std::pair{x, Vao}, std::pair{adiante, 0.0f}}) {
            CLinha* perna = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(x, y, z, xp, yp, topo));
            perna->Tipo = 3;
            perna->Dimensionamento->Area = 5.0e-4f;
        }
    }
    m.Atualizar(false);
}
