// The whole analysis chain: a model in the editor, "ANAL" writing the input set through the
// view's operations, the real analysis library running on it, and the editor's result readers
// bringing the results back, checked against closed forms and equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "C_ModeloResultados.h"
#include "Sistema.h"
#include "CadeiaAnalise.h"
#include "HarnessAnalise.h"

namespace fs = std::filesystem;

TEST_F(CadeiaAnalise, VigaBiapoiadaMomentoReacoesEFlecha) {
    // Two bars of a simply supported beam under q downwards: qL²/8 at midspan, qL/2 at each
    // support, 5qL⁴/384EI of deflection. Along X the vertical is local z (bending about y).
    const float L = 600, q = -0.5f;
    CLinha* b1 = Barra(0, 0, 0, L / 2, 0, 0);
    CLinha* b2 = Barra(L / 2, 0, 0, L, 0, 0);
    ASSERT_EQ(b1->NoFinal, b2->NoInicial);
    Vincular(b1->NoInicial, {1, 1, 1, 1, 0, 0});
    Vincular(b2->NoFinal, {0, 1, 1, 0, 0, 0});
    Distribuida(b1, q);
    Distribuida(b2, q);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();

    resultados->LerEsforcosBarras(0);
    const double m = std::fabs(q) * L * L / 8;
    EXPECT_NEAR(std::fabs(b1->Resultados[10]), m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b2->Resultados[4]), m, 1e-3 * m);
    EXPECT_NEAR(b1->Resultados[4], 0.0, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b1->Resultados[2]), std::fabs(q) * L / 2, 1e-3);
    resultados->LerReacoes(0);
    EXPECT_NEAR(b1->NoInicial->Deslocamentos[2], -q * L / 2, 1e-2);
    EXPECT_NEAR(b2->NoFinal->Deslocamentos[2], -q * L / 2, 1e-2);
    const double flecha = 5.0 * q * std::pow(L, 4) / (384.0 * E * Iy);
    EXPECT_NEAR(Deslocamento(0, b1->NoFinal, 2), flecha, 1e-3 * std::fabs(flecha));
}

TEST_F(CadeiaAnalise, VigaBiengastadaMomentosDeEngastamento) {
    const float L = 500, q = -1.2f;
    CLinha* b = Barra(0, 0, 0, L, 0, 0);
    Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
    Vincular(b->NoFinal, {1, 1, 1, 1, 1, 1});
    Distribuida(b, q);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    resultados->LerEsforcosBarras(0);
    const double m = std::fabs(q) * L * L / 12;
    EXPECT_NEAR(std::fabs(b->Resultados[4]), m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b->Resultados[10]), m, 1e-3 * m);
    EXPECT_LT(b->Resultados[4] * b->Resultados[10], 0.0f);
    resultados->LerReacoes(0);
    EXPECT_NEAR(std::fabs(b->NoInicial->Deslocamentos[4]), m, 1e-3 * m);
}

TEST_F(CadeiaAnalise, PorticoEmEquilibrioNaCombinacao) {
    // Fixed portal, a lateral load H in state 0 and a beam load q in state 1, combined with
    // ψ0 0.8 and 1: the reactions balance the ψ0-weighted loads in force and in moment.
    const float h = 400, L = 600, H = 1000, q = -2;
    CLinha* c1 = Barra(0, 0, 0, 0, 0, h);
    CLinha* viga = Barra(0, 0, h, L, 0, h);
    CLinha* c2 = Barra(L, 0, 0, L, 0, h);
    Vincular(c1->NoInicial, {1, 1, 1, 1, 1, 1});
    Vincular(c2->NoInicial, {1, 1, 1, 1, 1, 1});
    ASSERT_EQ(v->Modelo->Carregamentos.AdicionarEstado("Carga"), 1);
    Concentrada(c1->NoFinal, 0, H, 0);
    Distribuida(viga, q, 1);
    Combinacao("C1", {{0, 1.4f, 0.8f}, {1, 1.5f, 1.0f}});
    Combinacao("C2", {{1, 1.0f, 1.0f}});
    Analisar();

    const double hx = 0.8 * H, peso = q * L;
    for (int c = 0; c < 2; ++c) {
        resultados->LerReacoes(c);
        double fx = 0, fz = 0, my = 0;
        for (CPonto* no : {c1->NoInicial, c2->NoInicial}) {
            const float* r = no->Deslocamentos;
            fx += r[0];
            fz += r[2];
            my += r[4] - no->X * r[2] + no->Z * r[0];
        }
        const double cx = c == 0 ? hx : 0;
        EXPECT_NEAR(fx + cx, 0.0, 1e-2) << c;
        EXPECT_NEAR(fz + peso, 0.0, 1e-2) << c;
        EXPECT_NEAR(my + h * cx - (L / 2) * peso, 0.0, 1.0) << c;
    }
    // End forces: the beam's shear at its ends carries its load (γ·ψ0 = 1.5 in C1).
    resultados->LerEsforcosBarras(0);
    EXPECT_NEAR(std::fabs(viga->Resultados[2] + viga->Resultados[8]), 1.5 * std::fabs(peso), 1e-1);
}
