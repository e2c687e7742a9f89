#pragma once
// A regular space frame (m, kN) with X bracing of truss bars in the bays of its two facades along
// its X, turned in plan: built alike for the tests that analyse it in the batch program and for
// the bench that times it. nx x ny columns 5 m apart, nz node levels 3 m apart (the ground level
// fixed; columns of a section that bends alike about both axes), W 310 beams along X and Y on the
// levels above it under 10 kN/m down, and 5 kN along X
// at the top of every column of the first row along Y (in state `estadoLateral`). Every coordinate
// is rounded to the millimetre, as a user types it. The frame's own nodes come first in the node
// list, in the same order whatever the bracing; the crossing nodes after them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "C_Carga.h"
#include "C_ListaLinhas.h"
#include "C_Modelo.h"

// How the bays are braced.
enum class Diagonais {
    Cruzadas, // the two diagonals of a bay meet at a node of their own, free across the facade
    Inteiras, // corner to corner, crossing without a node
};

// The model as above, turned `graus` in plan about its first column. With `atravessada`, 1 kN across
// the first facade at the crossing node of its middle bay (Cruzadas), in state 0. Answers the
// crossing nodes.
inline std::vector<CPonto*> MontarFachadasContraventadas(CModelo& m, int nx, int ny, int nz, double graus,
                                                         Diagonais diagonais, bool atravessada = false,
                                                         int estadoLateral = 0) {
    CGeometria& g = m.Geometria;
    CCarregamentos& c = m.Carregamentos;
    constexpr double Vao = 5.0, Pe = 3.0;
    const double t = graus * std::acos(-1.0) / 180, co = std::cos(t), se = std::sin(t);
    const auto mm = [](double x) { return static_cast<float>(std::round(x * 1000) / 1000); };
    struct Ponto {
        float x, y, z;
    };
    const auto ponto = [&](double x, double y, double z) { return Ponto{mm(x * co - y * se), mm(x * se + y * co), mm(z)}; };
    const auto barra = [&](Ponto a, Ponto b, int tipo, bool pilar = false) {
        CLinha* x = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(a.x, a.y, a.z, b.x, b.y, b.z));
        x->Tipo = tipo;
        x->ModuloElasticidade = 2.05e8f;
        x->ModuloCisalhamento = 7.9e7f;
        S_DadosDimensionamento& s = *x->Dimensionamento;
        if (tipo == 3) {
            s.Area = 1.0e-3f;
        } else {
            std::snprintf(s.Perfil, sizeof s.Perfil, "W 310 52.0");
            s.Area = 6.7e-3f, s.Iy = 1.1909e-4f, s.Iz = pilar ? s.Iy : 1.026e-5f, s.Ix = 3.181e-7f;
        }
        return x;
    };
    std::optional<CLoteGeometria> lote(std::in_place, g.Nos, g.Barras);
    const std::vector<CCDistribuida*> semCargas;
    for (int k = 1; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const double x = Vao * i, y = Vao * j, z = Pe * k;
                CLinha* pilar = barra(ponto(x, y, z - Pe), ponto(x, y, z), 4, true);
                if (k == 1)
                    for (int r = 0; r < 6; ++r)
                        pilar->NoInicial->Restricoes[r] = 1;
                if (i == 0) {
                    auto* lateral = new CCConcentrada(pilar->NoFinal);
                    lateral->Estado = estadoLateral;
                    lateral->F[0] = 5.0f;
                    c.Concentradas.Add(lateral);
                }
                if (i + 1 < nx)
                    c.Distribuidas.AdicionarForca(-10.0, -10.0, EIXO_GLOBAL_Z, 1, 0,
                                                  barra(ponto(x, y, z), ponto(x + Vao, y, z), 4), semCargas);
                if (j + 1 < ny)
                    c.Distribuidas.AdicionarForca(-10.0, -10.0, EIXO_GLOBAL_Z, 1, 0,
                                                  barra(ponto(x, y, z), ponto(x, y + Vao, z), 4), semCargas);
            }
    std::vector<CPonto*> cruzamentos;
    for (const int j : {0, ny - 1})
        for (int k = 0; k + 1 < nz; ++k)
            for (int i = 0; i + 1 < nx; ++i) {
                const double x = Vao * i, y = Vao * j, z = Pe * k;
                const Ponto cantos[4] = {ponto(x, y, z), ponto(x + Vao, y, z + Pe), ponto(x + Vao, y, z),
                                         ponto(x, y, z + Pe)};
                if (diagonais == Diagonais::Inteiras) {
                    barra(cantos[0], cantos[1], 3);
                    barra(cantos[2], cantos[3], 3);
                    continue;
                }
                const Ponto meio = ponto(x + Vao / 2, y, z + Pe / 2);
                CPonto* no = nullptr;
                for (const Ponto& p : cantos)
                    no = barra(p, meio, 3)->NoFinal;
                cruzamentos.push_back(no);
                if (atravessada && j == 0 && k == (nz - 1) / 2 && i == (nx - 1) / 2) {
                    auto* forca = new CCConcentrada(no);
                    forca->Estado = 0;
                    forca->F[0] = static_cast<float>(-se);
                    forca->F[1] = static_cast<float>(co);
                    c.Concentradas.Add(forca);
                }
            }
    lote.reset();
    return cruzamentos;
}
