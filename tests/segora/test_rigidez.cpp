// Bar stiffness: local terms, semi-rigid ends, releases condensed, rotation to global axes.
#include "tr_Rigidez.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace segora;

namespace {

DadosBarra BarraX(double L = 300) {
    DadosBarra b;
    b.A = 20;
    b.E = 20000;
    b.Ix = 50;
    b.Iy = 300;
    b.Iz = 800;
    b.G = 8000;
    b.Dx = b.L = L;
    return b;
}

void EsperarProximo(double a, double b, const char* onde) {
    EXPECT_NEAR(a, b, 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)})) << onde;
}

} // namespace

TEST(Rigidez, TermosDaMatrizLocal) {
    const DadosBarra b = BarraX();
    MatrizBarra k;
    ASSERT_TRUE(MatrizLocalPortico(b, k));
    const double L = b.L, E = b.E;
    struct Termo {
        int i, j;
        double v;
    } termos[] = {
        {0, 0, E * b.A / L},
        {0, 6, -E * b.A / L},
        {1, 1, 12 * E * b.Iz / (L * L * L)},
        {1, 7, -12 * E * b.Iz / (L * L * L)},
        {1, 5, 6 * E * b.Iz / (L * L)},
        {7, 11, -6 * E * b.Iz / (L * L)},
        {5, 5, 4 * E * b.Iz / L},
        {5, 11, 2 * E * b.Iz / L},
        {2, 2, 12 * E * b.Iy / (L * L * L)},
        {2, 4, -6 * E * b.Iy / (L * L)},
        {4, 8, 6 * E * b.Iy / (L * L)},
        {8, 10, 6 * E * b.Iy / (L * L)},
        {4, 10, 2 * E * b.Iy / L},
        {3, 3, b.G * b.Ix / L},
        {3, 9, -b.G * b.Ix / L},
        {0, 1, 0.0},
        {1, 2, 0.0},
        {3, 4, 0.0},
    };
    for (const auto& t : termos) {
        EsperarProximo(k[t.i][t.j], t.v, "termo");
        EXPECT_EQ(k[t.i][t.j], k[t.j][t.i]);
    }
    // Each row of a free bar sums to zero for the translations (rigid-body motion).
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(k[i][0] + k[i][6], 0.0, 1e-9);
}

TEST(Rigidez, TiposDeBarraDeixamSoOsTermosQueLhesCabem) {
    DadosBarra grelha = BarraX();
    grelha.Tipo = 2;
    MatrizBarra k;
    MatrizLocalPortico(grelha, k);
    EXPECT_EQ(k[0][0], 0.0);
    EXPECT_EQ(k[1][1], 0.0);
    EXPECT_EQ(k[5][5], 0.0);
    EXPECT_GT(k[2][2], 0.0);
    EXPECT_GT(k[3][3], 0.0);

    for (int tipo : {3, 9, 10}) {
        DadosBarra t = BarraX();
        t.Tipo = tipo;
        MatrizLocalPortico(t, k);
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                const bool axial = (i == 0 || i == 6) && (j == 0 || j == 6);
                EXPECT_EQ(k[i][j] != 0.0, axial) << tipo << " " << i << "," << j;
            }
    }
    DadosBarra nula = BarraX(0.0);
    EXPECT_FALSE(MatrizLocalPortico(nula, k));
}

TEST(Rigidez, ExtremidadesSemiRigidas) {
    MatrizBarra base, k;
    MatrizLocalPortico(BarraX(), base);
    // 0 and 0, 1 and 1: rigid, unchanged.
    for (auto [ri, rj] : {std::pair{0.0, 0.0}, std::pair{1.0, 1.0}}) {
        DadosBarra b = BarraX();
        b.Ri = ri;
        b.Rj = rj;
        MatrizLocalPortico(b, k);
        EXPECT_EQ(k, base);
    }
    // 0 and 0.5: r1 = 1, r2 = 0.5, e = 3.5, only the w-θy terms.
    DadosBarra b = BarraX();
    b.Rj = 0.5;
    MatrizLocalPortico(b, k);
    const double e = 3.5, r1 = 1, r2 = 0.5;
    EsperarProximo(k[2][2], base[2][2] * (r1 + r2 + r1 * r2) / e, "2,2");
    EsperarProximo(k[4][4], base[4][4] * 3 * r1 / e, "4,4");
    EsperarProximo(k[10][10], base[10][10] * 3 * r2 / e, "10,10");
    EsperarProximo(k[4][8], base[4][8] * r1 * (2 + r2) / e, "4,8");
    EsperarProximo(k[10][2], base[10][2] * r2 * (2 + r1) / e, "10,2");
    EsperarProximo(k[4][10], base[4][10] * 3 * r1 * r2 / e, "4,10");
    EXPECT_EQ(k[1][1], base[1][1]);
    EXPECT_EQ(k[5][11], base[5][11]);
    // The factor of a rotational spring S, r = 1 / (1 + 3EI/(S·L)), puts S in series with the
    // bar's end: rotation stiffness 1 / (1/S + L/(4EI)) with the far end fixed.
    const double L = b.L, EI = b.E * b.Iy, S = 2.5e6;
    DadosBarra mola = BarraX();
    mola.Rj = 1.0 / (1.0 + 3 * EI / (S * L));
    MatrizLocalPortico(mola, k);
    EsperarProximo(k[10][10], 1.0 / (1.0 / S + L / (4 * EI)), "mola em série");
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            EXPECT_EQ(k[i][j], k[j][i]);
}

TEST(Rigidez, UmaLiberacaoSegueAFormulaEDuasEquivalemACondensarUmaDepoisDaOutra) {
    MatrizBarra base;
    MatrizLocalPortico(BarraX(), base);

    MatrizBarra k = base;
    ASSERT_TRUE(MatrizComDescontinuidades(1 << 11, k, 12)); // θz at the end node
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(k[11][j], 0.0);
        EXPECT_EQ(k[j][11], 0.0);
        for (int m = 0; m < 12; ++m)
            if (j != 11 && m != 11)
                EsperarProximo(k[j][m], base[j][m] - base[j][11] * base[11][m] / base[11][11], "uma");
    }
    // Pinned end: the start rotation stiffness becomes 3EI/L.
    EsperarProximo(k[5][5], 3 * 20000.0 * 800 / 300, "3EI/L");

    MatrizBarra duas = base;
    ASSERT_TRUE(MatrizComDescontinuidades((1 << 10) | (1 << 11), duas, 12));
    MatrizBarra seguidas = base;
    ASSERT_TRUE(MatrizComDescontinuidades(1 << 10, seguidas, 12));
    ASSERT_TRUE(MatrizComDescontinuidades(1 << 11, seguidas, 12));
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            EXPECT_NEAR(duas[i][j], seguidas[i][j], 1e-7 * std::fabs(base[i][i] + 1)) << i << "," << j;

    // A release without stiffness (a rotation of a grid bar's axial term) changes nothing.
    DadosBarra grelha = BarraX();
    grelha.Tipo = 2;
    MatrizLocalPortico(grelha, k);
    MatrizBarra antes = k;
    ASSERT_TRUE(MatrizComDescontinuidades((1 << 0) | (1 << 6), k, 12));
    EXPECT_EQ(k, antes);
}

TEST(Rigidez, TorcaoLiberadaNasDuasExtremidadesERecusada) {
    MatrizBarra k;
    MatrizLocalPortico(BarraX(), k);
    const MatrizBarra antes = k;
    EXPECT_FALSE(MatrizComDescontinuidades((1 << 3) | (1 << 9), k, 12));
    EXPECT_EQ(k, antes);
    // The same at any scale of the stiffness.
    DadosBarra rigida = BarraX();
    rigida.G = 8e9;
    MatrizLocalPortico(rigida, k);
    EXPECT_FALSE(MatrizComDescontinuidades((1 << 3) | (1 << 9), k, 12));
}

TEST(Rigidez, InversaoSemPivoteamento) {
    MatrizBarra a{};
    a[0][0] = 4;
    a[0][1] = 1;
    a[1][0] = 1;
    a[1][1] = 3;
    ASSERT_TRUE(InverterMatriz(2, a));
    EsperarProximo(a[0][0], 3.0 / 11, "00");
    EsperarProximo(a[0][1], -1.0 / 11, "01");
    EsperarProximo(a[1][1], 4.0 / 11, "11");
    MatrizBarra s{};
    s[0][0] = s[1][1] = 1;
    s[0][1] = s[1][0] = -1;
    EXPECT_FALSE(InverterMatriz(2, s));
}

TEST(Rigidez, RotacaoParaEixosGlobais) {
    // A bar along global z: its axial stiffness lands on the z translations, and the global
    // matrix is still symmetric with the same trace as the local one (a rotation).
    DadosBarra b = BarraX();
    b.Dx = 0;
    b.Dz = b.L;
    MatrizBarra k, r;
    MatrizLocalPortico(b, k);
    double traco = 0;
    for (int i = 0; i < 12; ++i)
        traco += k[i][i];
    MatrizRotacaoBarra(b, 0.01, 12, r);
    MatrizParaGlobal(k, r, 12);
    EsperarProximo(k[2][2], b.E * b.A / b.L, "axial em z");
    EsperarProximo(k[2][8], -b.E * b.A / b.L, "axial em z");
    double tracoGlobal = 0;
    for (int i = 0; i < 12; ++i) {
        tracoGlobal += k[i][i];
        for (int j = 0; j < 12; ++j)
            EXPECT_NEAR(k[i][j], k[j][i], 1e-9 * traco);
    }
    EsperarProximo(tracoGlobal, traco, "traço");
    // R is orthogonal: Rᵀ(R v) = v.
    VetorBarra v{}, w{};
    for (int i = 0; i < 12; ++i)
        v[i] = i + 1;
    ProdutoMatrizVetor(r, v, w, 12);
    ProdutoTranspostaVetor(r, w, w, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(w[i], v[i], 1e-12);
}

TEST(Rigidez, EngastamentoSemiRigidoCorrigeCadaExtremidadeComFator) {
    DadosBarra b = BarraX();
    VetorBarra f{};
    f[2] = f[8] = -10;
    f[4] = 500;
    f[10] = -500;
    VetorBarra g = f;
    EXPECT_FALSE(EngastamentoSemiRigido(b, g)); // both rigid
    EXPECT_EQ(g, f);
    b.Ri = b.Rj = 0.5; // both ends: symmetric, 3r/(2+r) of the moments
    EXPECT_TRUE(EngastamentoSemiRigido(b, g));
    EsperarProximo(g[4], 300, "Mi");
    EsperarProximo(g[10], -300, "Mj");
    EsperarProximo(g[2], -10, "Vi");
    g = f;
    b.Ri = 0; // the end end only: 1/(1+4a) there and (1+6a)/(1+4a) at the start, a = 1/3
    EXPECT_TRUE(EngastamentoSemiRigido(b, g));
    EsperarProximo(g[10], -500 * 3.0 / 7, "Mj");
    EsperarProximo(g[4], 500 * 9.0 / 7, "Mi");
    g = f;
    b.Tipo = 3;
    EXPECT_TRUE(EngastamentoSemiRigido(b, g));
    EXPECT_EQ(g, f);
}

TEST(Rigidez, EngastamentoComLiberacaoCondensada) {
    // Uniform load q on a beam whose end rotation θz is released: the propped cantilever's
    // 5qL/8, 3qL/8 and qL²/8 at the fixed end.
    DadosBarra b = BarraX();
    const double q = 2, L = b.L;
    VetorBarra f{};
    f[1] = f[7] = q * L / 2;
    f[5] = q * L * L / 12;
    f[11] = -q * L * L / 12;
    VetorBarra g = f;
    EXPECT_FALSE(DescontinuidadesCargaCondensadas(b, g)); // no release
    b.Mascara = 1 << 11;
    ASSERT_TRUE(DescontinuidadesCargaCondensadas(b, g));
    EsperarProximo(g[1], 5 * q * L / 8, "Vi");
    EsperarProximo(g[7], 3 * q * L / 8, "Vj");
    EsperarProximo(g[5], q * L * L / 8, "Mi");
    EXPECT_EQ(g[11], 0.0);
    b.Mascara = (1 << 3) | (1 << 9);
    EXPECT_FALSE(DescontinuidadesCargaCondensadas(b, g));
}
