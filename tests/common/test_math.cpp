/*
 * Checks the matrix class in its float and extended-precision forms, then the free geometry
 * helpers for angles, vectors, planes and intersections. Matrix tests usually start from an
 * identity, compose transforms by pre-multiplication and send a point through the result. View
 * tests also follow the stored scale, which copying, assignment and rescaling treat differently.
 * The geometry tests use small figures whose answers can be worked out by hand, with degenerate
 * input beside the ordinary cases.
 */
#include "C_Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// A new matrix holds zeros, and composing transforms onto zeros would leave zeros, so the tests
// start from this identity.
CMath Identidade4() {
    CMath m(4, 4);
    m.Identidade();
    return m;
}

void EsperarDiagonal(const CMath& m, const float (&d)[4]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(m[i][j], i == j ? d[i] : 0.0f, 1e-6) << i << "," << j;
}

TEST(CMath, IdentidadeEMultiplicacao) {
    CMath r(3, 4);
    r[0][1] = 5;
    r.Identidade(); // not square: unchanged
    EXPECT_EQ(r[0][1], 5);
    EXPECT_EQ(r[0][0], 0);

    // By hand, row 1 2 3 times column 1 3 5 is 1 + 6 + 15 = 22, and row 4 5 6 times column 2 4 6
    // is 8 + 20 + 36 = 64.
    CMath a(2, 3), b(3, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            a[i][j] = float(i * 3 + j + 1); // 1 2 3 / 4 5 6
            b[j][i] = float(j * 2 + i + 1); // 1 2 / 3 4 / 5 6
        }
    const CMath p = CMath::Multiplicar(a, b);
    ASSERT_EQ(p.Linhas(), 2);
    ASSERT_EQ(p.Colunas(), 2);
    EXPECT_EQ(p[0][0], 22);
    EXPECT_EQ(p[0][1], 28);
    EXPECT_EQ(p[1][0], 49);
    EXPECT_EQ(p[1][1], 64);

    // Sizes that do not fit: a copy of the right operand.
    CMath t(3, 3);
    t[2][1] = 7;
    // Four columns on the left cannot meet three rows on the right. The call reports no error, so
    // a caller has to check sizes if it matters.
    const CMath c = CMath::Multiplicar(Identidade4(), t);
    EXPECT_EQ(c.Linhas(), 3);
    EXPECT_EQ(c.Colunas(), 3);
    EXPECT_EQ(c[2][1], 7);
}

TEST(CMath, CopiaEAtribuicaoTratamAEscala) {
    CMath v(4, 4);
    v.DefinirVista(2, 0.3f, 0.2f, 0.1f);
    EXPECT_EQ(v.Escala(), 2);
    const CMath copia(v);
    EXPECT_EQ(copia.Escala(), 1); // a copy starts at scale 1
    EXPECT_EQ(copia[1][2], v[1][2]);
    // Only the entries come from the identity. The stored scale of 2 therefore no longer describes
    // them, and a later rescale would still start from that 2.
    v = Identidade4(); // assignment keeps the scale
    EXPECT_EQ(v.Escala(), 2);
    EXPECT_EQ(v[1][1], 1);
}

TEST(CMath, VistaEEscala) {
    CMath v(4, 4);
    v.DefinirVista(2, 0, 0, 0);
    // With zero angles only the scale and the reversed y axis remain, hence the -2.
    EsperarDiagonal(v, {2, -2, 2, 2});
    // Rescaling multiplies the first three rows by new over old, here 4 / 2 = 2, so it relies on
    // the stored scale matching the entries.
    v.DefinirEscala(4);
    EsperarDiagonal(v, {4, -4, 4, 2}); // row 3 is never rescaled
    EXPECT_EQ(v.Escala(), 4);

    CMath pequena(3, 3);
    pequena.DefinirVista(2, 1, 1, 1); // only a 4×4 is a view
    EXPECT_EQ(pequena[0][0], 0);
    EXPECT_EQ(pequena.Escala(), 1);

    // The view turns about z, then about x, then reverses y and turns about y, then scales.
    CMath w(4, 4);
    const float a = 0.4f, b = -0.7f, c = 1.1f;
    w.DefinirVista(3, a, b, c);
    // The same view is built step by step. The order matters because each call multiplies on the
    // left: turning about y before the reversal would give another matrix.
    CMath r = Identidade4();
    r.RotacionarZ(c);
    r.RotacionarX(a);
    r.Escalar(1, -1, 1);
    r.RotacionarY(b);
    r.Escalar(3, 3, 3);
    float x, y, z, ex, ey, ez;
    CMath::TransformarPonto(w, 1, 2, 3, x, y, z);
    CMath::TransformarPonto(r, 1, 2, 3, ex, ey, ez);
    EXPECT_NEAR(x, ex, 1e-5);
    EXPECT_NEAR(y, ey, 1e-5);
    EXPECT_NEAR(z, ez, 1e-5);
    EXPECT_EQ(w[3][3], 3);
}

TEST(CMath, ComposicaoPreMultiplica) {
    // The transform composed last is applied last: turn, then move.
    CMath m = Identidade4();
    // The point (1, 0, 0) turns to (0, 1, 0) and then moves to (1, 1, 0). Moving first would have
    // given (2, 0, 0) and then (0, 2, 0).
    m.RotacionarZ(float(kPi / 2));
    m.Transladar(1, 0, 0);
    float x, y, z;
    CMath::TransformarPonto(m, 1, 0, 0, x, y, z);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 1, 1e-6);
    EXPECT_NEAR(z, 0, 1e-6);
    m.GirarX(float(kPi / 2)); // (1, 1, 0) -> (1, 0, 1)
    CMath::TransformarPonto(m, 1, 0, 0, x, y, z);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    EXPECT_NEAR(z, 1, 1e-6);
}

TEST(CMath, AlinharComVetor) {
    // Aligns a fresh identity with v and sends v itself through the result, so x and y should
    // vanish and z should carry the whole length.
    auto aplicar = [](const float* v, float& x, float& y, float& z) {
        CMath m = Identidade4();
        m.AlinharComVetor(v);
        CMath::TransformarPonto(m, v[0], v[1], v[2], x, y, z);
        return m;
    };
    float x, y, z;
    const float menosZ[3] = {0, 0, -1};
    CMath m = aplicar(menosZ, x, y, z);
    EsperarDiagonal(m, {1, 1, 1, 1}); // already on the z axis: no change
    const float menosY[3] = {0, -1, 0};
    // The end of the z axis depends on the direction: -y lands on -z, while -x and the general
    // vector land on +z. Callers cannot assume a positive z.
    aplicar(menosY, x, y, z);
    EXPECT_NEAR(z, -1, 1e-6); // brought onto −z
    const float menosX[3] = {-1, 0, 0};
    aplicar(menosX, x, y, z);
    EXPECT_NEAR(z, 1, 1e-6);
    EXPECT_NEAR(std::hypot(x, y), 0, 1e-6);

    const float geral[3] = {1, -2, 3};
    m = aplicar(geral, x, y, z);
    EXPECT_NEAR(x, 0, 1e-5);
    EXPECT_NEAR(y, 0, 1e-5);
    // Rotation keeps the length: 1 + 4 + 9 = 14, so z is √14.
    EXPECT_NEAR(z, std::sqrt(14.0f), 1e-5);
    // De-aligning undoes it, in every case.
    for (const float* v : {menosY, menosX, geral}) {
        CMath n = Identidade4();
        n.AlinharComVetor(v);
        n.DesalinharDeVetor(v);
        EsperarDiagonal(n, {1, 1, 1, 1});
    }
    // There is no assertion because the call only has to return when given a null vector.
    m.AlinharComVetor(nullptr);
}

TEST(CMath, DesprojetarNoPlanoDevolveOPontoProjetado) {
    CMath v(4, 4);
    v.DefinirVista(2.5f, 0.6f, -0.3f, 0.8f);
    const float px = 400, py = 300;
    // The last field selects the plane on which the point is sought: 0 for z = 0, 1 for y = 0 and
    // 2 for x = 0. Each point already lies on its plane, since a screen position alone does not
    // fix the depth.
    const struct {
        int tipo;
        float x, y, z;
    } casos[] = {{0, 3, -4, 0}, {1, 2, 0, 7}, {2, 0, 5, -1}};
    for (const auto& c : casos) {
        float sx, sy, sz;
        CMath::TransformarPonto(v, c.x, c.y, c.z, sx, sy, sz);
        // Starting from -1 shows that the coordinate fixed at 0 by the plane is written as well.
        float x = -1, y = -1, z = -1;
        // px and py are where the origin falls on the screen. They are added to the projected
        // point here and removed again inside the call.
        ASSERT_TRUE(CMath::DesprojetarNoPlano(v, px, py, sx + px, sy + py, x, y, z, c.tipo));
        EXPECT_NEAR(x, c.x, 1e-4) << c.tipo;
        EXPECT_NEAR(y, c.y, 1e-4) << c.tipo;
        EXPECT_NEAR(z, c.z, 1e-4) << c.tipo;
    }
    // Seen from the front the xz plane is edge-on: the entry that would make it unsolvable
    // is replaced, and the matrix keeps the new value.
    CMath frente(4, 4);
    frente.DefinirVista(1, 0, 0, 0);
    float x, y, z;
    // In this view neither x nor z moves the screen y, so the system is singular until entry
    // [1][2] becomes 0.001. The matrix argument is thus also an output, and the next call sees the
    // change.
    EXPECT_TRUE(CMath::DesprojetarNoPlano(frente, 0, 0, 5, 0, x, y, z, 1));
    EXPECT_FLOAT_EQ(frente[1][2], 0.001f);
    EXPECT_NEAR(x, 5, 1e-5);
    EXPECT_EQ(y, 0);
    // A plane seen exactly edge-on cannot be solved: no invented point.
    EXPECT_FALSE(CMath::DesprojetarNoPlano(frente, 0, 0, 5, 5, x, y, z, 2)); // the yz plane
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z));
}

TEST(CMathPf, PrecisaoEstendida) {
    CMathPf m(4, 4);
    m.Identidade();
    m.Escalar(2, 2, 2);
    m.RotacionarZ(std::numbers::pi_v<long double> / 2);
    // The move is composed last, so the factor of 2 does not touch it and 1e-12 arrives unscaled.
    m.Transladar(1e-12L, 0, 0);
    EXPECT_NEAR(double(m[0][3]), 1e-12, 1e-24);
    EXPECT_NEAR(double(m[1][0]), 2, 1e-15);
    const CMathPf c(m);
    EXPECT_EQ(c.Escala(), 1.0L);
    const CMathPf p = CMathPf::Multiplicar(c, m);
    // The product applies the turn and the scale twice: 90° twice is 180° and 2 × 2 = 4, hence -4.
    // The tolerance of 1e-15 is far finer than float could meet.
    EXPECT_NEAR(double(p[0][0]), -4, 1e-15);
    EXPECT_EQ(CMathPf::Multiplicar(CMathPf(2, 3), CMathPf(2, 2)).Linhas(), 2); // copy of the right one
}

// ---------------------------------------------------------------------------------------------
// Free helpers

TEST(Geometria, AngulosNoPlano) {
    // The first point is the common origin. The angle runs clockwise from the first direction to
    // the second with y up, so +x to +y is 3π/2 and +x to -y is π/2.
    EXPECT_NEAR(AnguloEntreVetores2D(0, 0, 1, 0, 0, 1), 3 * kPi / 2, 1e-6);
    EXPECT_NEAR(AnguloEntreVetores2D(0, 0, 1, 0, 0, -1), kPi / 2, 1e-6);
    // The second direction has no length, and the result must be exactly 0.
    EXPECT_NEAR(AnguloEntreVetores2D(5, 5, 6, 5, 5, 5), 0, 0);
    // This angle runs counterclockwise from +x, the opposite sense to the function above.
    EXPECT_NEAR(AnguloVetor2D(0, 0, 1, 1), kPi / 4, 1e-6);
    EXPECT_NEAR(AnguloVetor2D(0, 0, 1, -1), 7 * kPi / 4, 1e-6);
    EXPECT_EQ(AnguloVetor2D(2, 2, 2, 2), 0);
    EXPECT_NEAR(double(AnguloVetor2DPf(0, 0, -1, -1)), 5 * kPi / 4, 1e-15);
    // Rounding can push a cosine slightly past 1, where a plain arccosine returns NaN. Such values
    // are held to the ends of the range.
    EXPECT_EQ(ArcoCossenoSeguro(1.000005f), 0);
    EXPECT_NEAR(ArcoCossenoSeguro(-1.000005f), kPi, 1e-6);
    EXPECT_NEAR(ArcoCossenoSeguro(0), kPi / 2, 1e-6);

    float x = 2, y = 1;
    // The point is changed in place: its offset (1, 0) from the centre turns to (0, 1), giving (1,
    // 2), which the next rotation takes as its input.
    RotacionarPontoEmTorno(x, y, 1, 1, float(kPi / 2));
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_NEAR(y, 2, 1e-6);
    RotacionarPonto2D(x, y, float(kPi)); // (1, 2) -> (−1, −2)
    EXPECT_NEAR(x, -1, 1e-6);
    EXPECT_NEAR(y, -2, 1e-6);
    // The argument order is both abscissas, both ordinates, then the position: 5 + (25 - 5) × 2.5
    // / 10 = 10.
    EXPECT_FLOAT_EQ(InterpolarLinear(0, 10, 5, 25, 2.5f), 10);
}

TEST(Geometria, VetoresENormais) {
    float v[3] = {3, 4, 0};
    NormalizarVetor(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[1], 0.8f);
    // A vector this short is left as it is instead of being divided by a length near zero, so the
    // result need not have unit length.
    float pequeno[3] = {1e-12f, 0, 0};
    NormalizarVetor(pequeno);
    EXPECT_EQ(pequeno[0], 1e-12f);

    const float a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
    float c[3];
    ProdutoVetorial(a, b, c);
    EXPECT_EQ(c[2], 1);
    // Three points are packed as x, y, z. The edges (2, 0, 0) and (0, 3, 0) give a normal of
    // length 6, twice the triangle's area, which is not normalised.
    const float pts[9] = {0, 0, 0, 2, 0, 0, 0, 3, 0};
    float n[3];
    NormalPor3Pontos(pts, n);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[1], 0);
    EXPECT_EQ(n[2], 6);
}

TEST(Geometria, AnguloEntreVetoresNoEspaco) {
    const struct {
        double a[3], b[3], angulo;
    } casos[] = {
        {{1, 0, 0}, {-2, 0, 0}, kPi},
        {{1, 0, 0}, {0, 3, 0}, kPi / 2},
        {{1, 1, 0}, {-1, 0, 0}, 3 * kPi / 4},
        {{1, 1, 0}, {1, 0, 0}, kPi / 4},
        {{1, 0, 0}, {2, 0, 0}, 0},
        {{1, 0, 0}, {1, 1e-7, 0}, 0}, // near-parallel: exactly 0
        {{0, 0, 5}, {0, 1e-7, -5}, kPi},
        {{1, 2, 3}, {-2, 1, 0}, kPi / 2},
        {{1, 2, 3}, {-1, -2, -2}, kPi - std::acos(11.0 / (std::sqrt(14.0) * 3))},
    };
    // Results stay between 0 and π whatever the order or length of the vectors. In the last row
    // the dot product is -1 - 4 - 6 = -11 and the second length is 3, hence π minus the acute
    // angle.
    for (const auto& c : casos)
        EXPECT_NEAR(AnguloEntreVetores3D(c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]), c.angulo, 1e-6)
            << c.a[0] << "," << c.a[1] << "," << c.a[2] << " / " << c.b[0] << "," << c.b[1] << "," << c.b[2];
    // The member form needs no matrix contents, so an empty object is enough.
    const CMath contexto;
    EXPECT_NEAR(contexto.AnguloEntreVetores3D(1, 0, 0, 0, 3, 0), kPi / 2, 1e-6);
}

TEST(Geometria, PlanoPor4Pontos) {
    // Four points of the plane z = 2.
    auto p = PlanoPor4Pontos(0.001, 0, 0, 2, 4, 0, 2, 4, 3, 2, 0, 3, 2);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(DistanciaPontoPlano(*p, 5, 5, 7), 5, 1e-12);
    EXPECT_NEAR(DistanciaPontoPlano(*p, -3, 9, 2), 0, 1e-12);
    EXPECT_EQ(p->Normal[0], 0);
    EXPECT_EQ(p->Normal[1], 0);
    // The first three collinear: the next triple is taken.
    p = PlanoPor4Pontos(0.001, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 5, 0);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->P0[0], 1);
    EXPECT_NEAR(DistanciaPontoPlano(*p, 0, 0, 0), 0, 1e-12);
    // No plane: collinear points, three coincident points, or points that are not coplanar.
    EXPECT_FALSE(PlanoPor4Pontos(0.001, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3));
    EXPECT_FALSE(PlanoPor4Pontos(0.001, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 0, 0));
    EXPECT_FALSE(PlanoPor4Pontos(0.001, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1));
    // A plane record with no normal measures to its point.
    S_Plano vazio{};
    EXPECT_NEAR(DistanciaPontoPlano(vazio, 3, 4, 0), 5, 1e-12);
}

TEST(Geometria, ClassificarIntersecao2D) {
    // The code adds 1 when the crossing lies on AB and 2 when it lies on CD, so 3 means that the
    // segments really meet. The crossing of the extended lines is written even for 0; only -1
    // leaves x and y alone.
    const struct {
        double s[8];
        int codigo;
        double x, y;
    } casos[] = {
        {{0, 0, 2, 2, 0, 2, 2, 0}, 3, 1, 1},
        {{0, 0, 1, 1, 1, 1, 3, -1}, 3, 1, 1},    // meeting at an end of AB
        {{0, 0, 0.5, 0.5, 0, 2, 2, 0}, 2, 1, 1}, // on CD only
        {{0, 0, 2, 2, 0, 2, 0.5, 1.5}, 1, 1, 1}, // on AB only
        {{0, 0, 0.5, 0.5, 0, 2, 0.5, 1.5}, 0, 1, 1},
        {{0, 0, 0, 4, 3, -1, 3, 9}, -1, 0, 0}, // parallel: no point written
    };
    for (const auto& c : casos) {
        const double* s = c.s;
        double x = 0, y = 0;
        EXPECT_EQ(ClassificarIntersecao2D(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], x, y), c.codigo);
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
        double xi = -9, yi = -9;
        // This form takes its outputs first and reduces the code to a yes or no: only 3 counts.
        EXPECT_EQ(IntersecaoSegmentos2D(xi, yi, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]),
                  c.codigo == 3);
    }
}

TEST(Geometria, IntersecaoSegmentos3D) {
    using P = std::array<double, 3>;
    const struct {
        const char* caso;
        double s[12];
        // True limits the crossing to both segments; false accepts it anywhere on their infinite
        // lines. The paired rows run the same ends both ways to show the difference.
        bool recortar;
        std::optional<P> esperado;
    } casos[] = {
        {"skew lines that meet", {0, 0, 0, 10, 10, 10, 0, 10, 0, 10, 0, 10}, true, P{5, 5, 5}},
        {"skew lines that miss", {0, 0, 0, 10, 10, 10, 0, 10, 1, 10, 0, 11}, false, std::nullopt},
        {"crossing beyond the ends, clipped", {0, 0, 0, 1, 1, 0, 10, 0, 0, 9, 1, 0}, true, std::nullopt},
        {"crossing beyond the ends, lines", {0, 0, 0, 1, 1, 0, 10, 0, 0, 9, 1, 0}, false, P{5, 5, 0}},
        {"an L meeting at an end", {0, 0, 0, 10, 0, 0, 10, 0, 0, 10, 5, 0}, true, P{10, 0, 0}},
        {"a T in plan", {0, 0, 3, 10, 0, 3, 4, 0, 3, 4, 6, 3}, true, P{4, 0, 3}},
        {"axis-parallel beyond the ends, clipped",
         {0, 0, 0, 10, 0, 0, 20, 0, 0, 20, 5, 0},
         true,
         std::nullopt},
        {"axis-parallel beyond the ends, lines", {0, 0, 0, 10, 0, 0, 20, 0, 0, 20, 5, 0}, false, P{20, 0, 0}},
        // Equal x at all four ends: only the projection on yz finds it.
        {"vertical plane x = 5", {5, 0, 0, 5, 10, 10, 5, 0, 10, 5, 10, 0}, true, P{5, 5, 5}},
        {"vertical plane y = 5", {0, 5, 0, 10, 5, 10, 0, 5, 10, 10, 5, 0}, true, P{5, 5, 5}},
        {"parallel", {0, 0, 0, 10, 0, 0, 0, 1, 0, 10, 1, 0}, false, std::nullopt},
    };
    for (const auto& c : casos) {
        const double* s = c.s;
        const auto r = IntersecaoSegmentos3D(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9],
                                             s[10], s[11], c.recortar);
        // This has to stop the test on a mismatch, because the loop below dereferences the
        // expected point whenever a result exists.
        ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.caso;
        if (r) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR((*r)[i], (*c.esperado)[i], 1e-9) << c.caso << " " << i;
        }
    }
    // The tolerance decides how far apart the two lines may pass.
    EXPECT_TRUE(IntersecaoSegmentos3DTol(0, 0, 0, 10, 10, 10, 0, 10, 0.005, 10, 0, 10.005, true, 0.01));
    EXPECT_FALSE(IntersecaoSegmentos3DTol(0, 0, 0, 10, 10, 10, 0, 10, 0.005, 10, 0, 10.005, true, 0.001));
}

} // namespace
