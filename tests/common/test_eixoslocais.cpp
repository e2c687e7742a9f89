/*
 * Checks the local axes of bars against an independent closed formula, hand-written matrices and
 * limit cases. Each matrix holds the local x, y and z axes as rows, and the roll turns y and z
 * about x. The parameterised test feeds each bar to both the library and the formula, then
 * confirms that the rows form a right-handed set. The remaining tests cover the vertical
 * tolerance, scaled axis vectors, plane angles and the names of bar types.
 */
#include "El_eixoslocais.h"
#include "U_TiposBarra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The classic space-frame rotation matrix with the global y axis vertical: rows are the
// member's local x, y and z axes; members along y are the vertical special case.
void MatrizClassica(double dx, double dy, double dz, double a, double r[3][3]) {
    const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double cx = dx / L, cy = dy / L, cz = dz / L;
    // q is the horizontal part of the unit direction and divides the second and third rows below.
    // It is 0 for a vertical bar, so that case has to return before those divisions.
    const double q = std::sqrt(cx * cx + cz * cz);
    const double c = std::cos(a), s = std::sin(a);
    if (q < 1e-12) {
        // cy is 1 or -1 here. Carrying its sign into the first column keeps the axes right-handed
        // for bars that go up and bars that go down.
        const double m[3][3] = {{0, cy, 0}, {-cy * c, 0, s}, {cy * s, 0, c}};
        std::copy(&m[0][0], &m[0][0] + 9, &r[0][0]);
        return;
    }
    const double m[3][3] = {{cx, cy, cz},
                            {(-cx * cy * c - cz * s) / q, q * c, (-cy * cz * c + cx * s) / q},
                            {(cx * cy * s - cz * c) / q, -q * s, (cy * cz * s + cx * c) / q}};
    std::copy(&m[0][0], &m[0][0] + 9, &r[0][0]);
}

// Direction components of any length, with the roll in radians last. The library functions take
// the roll first, so the calls reorder the fields.
struct Barra {
    double dx, dy, dz, a;
};

class EixosLocaisClassicos : public ::testing::TestWithParam<Barra> {};

TEST_P(EixosLocaisClassicos, IgualAMatrizClassica) {
    const Barra& b = GetParam();
    double m[3][3], e[3][3];
    EXPECT_EQ(MatrizEixosLocais(b.a, b.dx, b.dy, b.dz, 0.00001, m), 0);
    MatrizClassica(b.dx, b.dy, b.dz, b.a, e);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], e[i][j], 1e-12) << "row " << i << " col " << j;
    // Orthonormal and right-handed: local z = local x × local y.
    const double zx = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    const double zy = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    const double zz = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    EXPECT_NEAR(zx, m[2][0], 1e-12);
    EXPECT_NEAR(zy, m[2][1], 1e-12);
    EXPECT_NEAR(zz, m[2][2], 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Barras, EixosLocaisClassicos,
                         ::testing::Values(Barra{1, 0, 0, 0}, Barra{-3, 0, 0, 0}, Barra{0, 0, 5, 0.5},
                                           Barra{3, 4, 0, 0.3}, Barra{1, 2, 3, 0.7}, Barra{-2, 1, -1, -1.1},
                                           Barra{4, -3, 2, kPi}, Barra{0.5, -7, -0.5, 2.0},
                                           // vertical members, up and down, with and without roll
                                           Barra{0, 3, 0, 0}, Barra{0, 3, 0, 0.4}, Barra{0, -2, 0, 0},
                                           Barra{0, -2, 0, 0.9}, Barra{0, 250, 0, -kPi / 3}));

TEST(EixosLocais, CasosDeReferencia) {
    // Expected rows can be traced by hand: a bar along +z has x = (0, 0, 1); y stays vertical at
    // (0, 1, 0), and x × y gives z = (-1, 0, 0).
    const struct {
        double a, dx, dy, dz;
        double m[3][3];
    } casos[] = {
        {0, 1, 0, 0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {0, 0, 0, 1, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
        {0, 0, 3, 0, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {0, 0, -2, 0, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {kPi / 2, 1, 0, 0, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        // A bar of no length: only the roll.
        {kPi / 2, 0, 0, 0, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    };
    for (const auto& c : casos) {
        double m[3][3];
        EixosLocais(c.a, c.dx, c.dy, c.dz, 0.00001, m);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m[i][j], c.m[i][j], 1e-12)
                    << c.dx << "," << c.dy << "," << c.dz << " [" << i << "][" << j << "]";
    }
}

TEST(EixosLocais, QuaseVerticalDentroDaToleranciaNaoTemAnguloEmPlanta) {
    double m[3][3], v[3][3];
    // The horizontal part is about 1.4e-8, below the tolerance of 1e-5, so the bar counts as
    // vertical and must match the exact vertical one, roll included.
    MatrizEixosLocais(0.2, 1e-8, 1, 1e-8, 0.00001, m);
    MatrizEixosLocais(0.2, 0, 1, 0, 0.00001, v);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], v[i][j], 1e-7);
    // With a tighter tolerance the same bar gets its plan angle (45°): local z turns.
    MatrizEixosLocais(0, 1e-8, 1, 1e-8, 1e-9, m);
    EXPECT_NEAR(m[2][0], -std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(m[2][2], std::sqrt(0.5), 1e-9);
}

TEST(EixosLocais, Vetores) {
    float x[3], y[3], z[3];
    // The first argument is the length of the returned vectors and the second is the roll. The
    // bar's own length has no effect: the bar of length 4 below still gives vectors of length 2.
    VetoresEixosLocais(10, 0, 1, 0, 0, x, y, z, 1e-7);
    const float ex[3] = {10, 0, 0}, ey[3] = {0, 10, 0}, ez[3] = {0, 0, 10};
    for (int j = 0; j < 3; ++j) {
        EXPECT_FLOAT_EQ(x[j], ex[j]);
        EXPECT_FLOAT_EQ(y[j], ey[j]);
        EXPECT_FLOAT_EQ(z[j], ez[j]);
    }
    VetoresEixosSemRotacao(2, 0, 0, 4, x, y, z, 1e-7);
    EXPECT_FLOAT_EQ(x[2], 2);
    EXPECT_FLOAT_EQ(z[0], -2);
    VetoresEixosLocais(2, float(kPi / 2), 0, 0, 4, x, y, z, 1e-7);
    EXPECT_NEAR(y[0], -2, 1e-6); // the roll turns local y onto the former local z
}

TEST(EixosLocais, AnguloPlano) {
    // Angles run counterclockwise from +x and stay from 0 up to 2π, so (2, -1) gives 2π - 0.4636 =
    // 5.8195 rather than a negative angle. The origin has no direction and yields π/2.
    const struct {
        float x, y, angulo;
    } casos[] = {{-1, 1, float(3 * kPi / 4)},
                 {2, -1, 5.8195377f},
                 {0, 0, float(kPi / 2)},
                 {0, -3, 4.712389f},
                 {5, 0, 0},
                 {-5, 0, float(kPi)},
                 {1, 1, float(kPi / 4)},
                 {-1, -1, float(5 * kPi / 4)},
                 {1, -1, float(7 * kPi / 4)}};
    for (const auto& c : casos)
        EXPECT_NEAR(AnguloPlano(c.x, c.y), c.angulo, 1e-6) << c.x << "," << c.y;
}

TEST(TiposBarra, NomesESiglas) {
    // Codes outside the named ones, including the gap at 6 and the largest unsigned value, must
    // yield the placeholder for both texts.
    const struct {
        unsigned tipo;
        const char* nome;
        const char* sigla;
    } casos[] = {{2, "Grelha", "GR"},
                 {3, "Treliça Espacial", "TE"},
                 {4, "Pórtico Espacial", "PE"},
                 {5, "Terça", "TR"},
                 {7, "Elemento de Concreto", "EC"},
                 {8, "Pavimento", "PV"},
                 {9, "Cabo", "CB"},
                 {10, "Diafragma Rígido", "DR"},
                 {0, "--", "--"},
                 {1, "--", "--"},
                 {6, "--", "--"},
                 {11, "--", "--"},
                 {0xFFFFFFFFu, "--", "--"}};
    // The expected literals are compared byte by byte, so this source has to be compiled with the
    // same one-byte character set as the names.
    for (const auto& c : casos) {
        EXPECT_EQ(NomeTipoBarra(c.tipo), c.nome) << c.tipo;
        EXPECT_EQ(SiglaTipoBarra(c.tipo), c.sigla) << c.tipo;
    }
    // Text in memory is Windows-1252: "ç" is one byte.
    EXPECT_EQ(NomeTipoBarra(5).size(), 5u);
    EXPECT_EQ(static_cast<unsigned char>(NomeTipoBarra(5)[3]), 0xE7);
}

} // namespace
