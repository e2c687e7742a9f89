#pragma once
// What the programs that write projects of their own (the sample, the bench frames) share: a
// model in metres and kilonewtons, frame bars of one rolled section, and the two combinations of
// a permanent and a wind state.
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

// Two ultimate combinations of state 0 (permanent) and state 1 (wind), every state taken at
// full value. A new combination has every factor 0, which would leave every state out of it.
inline void CombinacoesDosExemplos(CModelo& m, const char* segunda) {
    const auto combinacao = [&](const char* nome, float gamaPermanente, float gamaVento) {
        S_Combinacao* k = m.AdicionarCombinacao(nome);
        k->Ativo[0] = k->Ativo[1] = true;
        k->Gama[0] = gamaPermanente;
        k->Gama[1] = gamaVento;
        for (int e = 0; e < 2; ++e)
            k->Psi0[e] = k->Psi12[e] = 1.0f;
    };
    combinacao("ELU 1", 1.25f, 1.4f);
    combinacao(segunda, 1.0f, 1.4f);
}
