#pragma once
// What the programs that write projects of their own (the sample, the bench frames) share: a
// model in metres and kilonewtons, and frame bars of one rolled section.
#include <cstring>

#include "C_Gfx3D.h"
#include "U_unidades.h"

// The units the projects are written in; call once the view is made.
inline void UnidadesDosExemplos() {
    UnidadeComprimentoAtual = UNID_M;
    UnidadeForcaAtual = UNID_KN;
}

// A space-frame bar between the two points, of W 310 x 52.0 from the profiles library's
// catalogue (m², m⁴), strong axis about local y: the design checks what was analysed.
inline CLinha* BarraW310(CGeometria& g, float x1, float y1, float z1, float x2, float y2, float z2) {
    CLinha* b = g.Barras.Barra(g.Barras.AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
    b->Tipo = 4;
    S_DadosDimensionamento& s = *b->Dimensionamento;
    std::strcpy(s.Perfil, "W 310 52.0");
    s.Area = 6.7e-3f;
    s.Iy = 1.1909e-4f;
    s.Iz = 1.026e-5f;
    s.Ix = 3.181e-7f;
    return b;
}
