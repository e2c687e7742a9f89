// Basic speed, S1, S2, S3 and the dynamic pressure against hand computations.
#include "MotorVento.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks a chain of wind calculations by calling each function directly: basic speed, the factors
// S1, S2 and S3, then the pressure from their product with the speed, and the wall zone sizes.
// Accepted inputs are compared with expected numbers, and inputs out of range must come back as a
// failed result, an error text, an empty optional or -1. The tests share no state, so they run in
// any order; only the pressure test feeds one function's result, S2, into another.
TEST(VelocidadeMapa, VermelhoDaVelocidadeEBrancoSemVelocidade) {
    struct Caso {
        // The expected v follows 30 + r/10 with the fraction dropped: red 95 gives 39 and 209
        // gives 50. Red 210 would give 51, past the last speed accepted, so it yields -1. Green
        // and blue do not change the speed in these rows.
        int r, g, b, v;
    } casos[] = {{0, 0, 0, 30},       {10, 0, 0, 31},
                 {209, 40, 40, 50},   {210, 0, 0, -1},
                 {255, 255, 255, -1}, {255, 255, 254, -1} /* red 255 is 55 m/s, past the map */,
                 {95, 255, 255, 39}};
    for (const auto& c : casos)
        EXPECT_EQ(VelocidadeDoMapa(c.r, c.g, c.b), c.v) << c.r << "," << c.g << "," << c.b;
}

TEST(VelocidadeMapa, VelocidadeDigitadaPrecisaSerPositiva) {
    EXPECT_EQ(V0Digitada(42.5).Valor, 42.5);
    EXPECT_FALSE(V0Digitada(0.0).Ok());
    // NaN compares false with everything, so a guard written as "v <= 0" would let it through;
    // this line keeps it refused.
    EXPECT_FALSE(V0Digitada(NAN).Ok());
}

// Slopes and hills with z = 10, d = 20 (k = 2.5 - 0.5 = 2).
TEST(FatorS1, TresCasosETaludesPorInclinacao) {
    // Above 3° the slope term is k tan(theta - 3°), so the limits at 6° and 17° need tan 3° and
    // tan 14°. From 17° to 45° the term runs linearly from tan 14° to 0.31: 30° is 13 of those 28
    // degrees.
    const double tan3 = std::tan(3.0 * M_PI / 180.0), tan14 = std::tan(14.0 * M_PI / 180.0);
    struct Caso {
        int caso;
        double z, d, teta, s1;
    } casos[] = {
        {1, 0, 0, 0, 1.0},                                                 // flat terrain needs no inputs
        {3, 0, 0, 0, 0.9},                                                 // deep valley
        {2, 10, 20, 2, 1.0},                                               // gentle slope
        {2, 10, 20, 4.5, 1.0 + 0.5 * 2 * tan3},                            // halfway from 3° to 6°
        {2, 10, 20, 6, 1.0 + 2 * tan3},                                    // continuous at 6°
        {2, 10, 20, 10, 1.0 + 2 * std::tan(7 * M_PI / 180.0)},             // 1.2456
        {2, 10, 20, 17, 1.0 + 2 * tan14},                                  // continuous at 17°
        {2, 10, 20, 30, 1.0 + 2 * (tan14 + (0.31 - tan14) * 13.0 / 28.0)}, // about 1.555
        {2, 10, 20, 60, 1.62},                                             // steep: 1 + 2 x 0.31
        {2, 50, 20, 30, 1.0},                                              // z/d >= 2.5 never lowers S1
        {2, 0, 20, 60, 1.0 + 2.5 * 0.31},                                  // at the foot of the hill
    };
    for (const auto& c : casos) {
        const ResultadoVento r = FatorS1(c.caso, c.z, c.d, c.teta);
        // Stops the test at the first refused row, since a Valor without Ok() would only add a
        // misleading second failure.
        ASSERT_TRUE(r.Ok()) << r.Erro;
        EXPECT_NEAR(r.Valor, c.s1, 1e-12) << "caso " << c.caso << " theta " << c.teta;
    }
    // A plain number, so this check does not depend on the formula written in the table: 1 + 2 x
    // 0.2775 = 1.555.
    EXPECT_NEAR(FatorS1(2, 10, 20, 30).Valor, 1.555, 0.001);
}

TEST(FatorS1, EntradasSemSentidoSaoRecusadasComMensagem) {
    // Each row expects one exact message. The last has d = 0 as well as an unknown case, and the
    // complaint must be about the case, because d only matters for case 2.
    struct Caso {
        int caso;
        double z, d, teta;
        const char* erro;
    } casos[] = {
        {2, 10, 0, 10, "A distância d até a crista precisa ser maior que zero"},
        {2, 10, -5, 10, "A distância d até a crista precisa ser maior que zero"},
        {2, 10, 20, -1, "Theta não pode ser negativo"},
        {2, -1, 20, 10, "A altura z sobre o terreno não pode ser negativa"},
        {2, NAN, 20, 10, "Faltam dados para computar a resposta"},
        {4, 0, 0, 0, "O caso de topografia do fator S1 precisa ser 1, 2 ou 3"},
    };
    for (const auto& c : casos) {
        const ResultadoVento r = FatorS1(c.caso, c.z, c.d, c.teta);
        EXPECT_EQ(r.Erro, c.erro) << c.z << " " << c.d << " " << c.teta;
    }
}

// S2 = b Fr (z/10)^p, values worked out by hand from the standard's parameters for every
// category and class; z = 3 is read as 5 m and z = 800 as 500 m.
TEST(FatorS2, CadaCategoriaEClasseEmVariasAlturas) {
    struct Caso {
        int categoria, classe;
        double z, s2;
    } casos[] = {
        {1, 1, 3, 1.055191}, {1, 1, 10, 1.100000}, {1, 1, 40, 1.195408}, {1, 1, 800, 1.391012},
        {1, 2, 5, 1.039877}, {1, 2, 10, 1.087800}, {1, 2, 40, 1.190373}, {1, 2, 500, 1.402756},
        {1, 3, 5, 1.013607}, {1, 3, 10, 1.064000}, {1, 3, 40, 1.172427}, {1, 3, 500, 1.399167},
        {2, 1, 5, 0.942785}, {2, 1, 10, 1.000000}, {2, 1, 40, 1.125058}, {2, 1, 500, 1.394481},
        {2, 2, 5, 0.920732}, {2, 2, 10, 0.980000}, {2, 2, 40, 1.110226}, {2, 2, 500, 1.393585},
        {2, 3, 5, 0.886381}, {2, 3, 10, 0.950000}, {2, 3, 40, 1.091263}, {2, 3, 500, 1.404820},
        {3, 1, 5, 0.877051}, {3, 1, 10, 0.940000}, {3, 1, 40, 1.079776}, {3, 1, 500, 1.390032},
        {3, 2, 5, 0.856536}, {3, 2, 10, 0.921200}, {3, 2, 40, 1.065541}, {3, 2, 500, 1.389139},
        {3, 3, 2, 0.815808}, {3, 3, 10, 0.883500}, {3, 3, 40, 1.036200}, {3, 3, 800, 1.385441},
        {4, 1, 5, 0.791361}, {4, 1, 10, 0.860000}, {4, 1, 40, 1.015654}, {4, 1, 500, 1.375228},
        {4, 2, 5, 0.763864}, {4, 2, 10, 0.833000}, {4, 2, 40, 0.990610}, {4, 2, 500, 1.358364},
        {4, 3, 5, 0.726715}, {4, 3, 10, 0.798000}, {4, 3, 40, 0.962235}, {4, 3, 500, 1.353206},
        {5, 1, 5, 0.666925}, {5, 1, 10, 0.740000}, {5, 1, 40, 0.911047}, {5, 1, 500, 1.330691},
        {5, 2, 5, 0.640301}, {5, 2, 10, 0.715400}, {5, 2, 40, 0.893056}, {5, 2, 500, 1.337778},
        {5, 3, 0, 0.597450}, {5, 3, 10, 0.674500}, {5, 3, 40, 0.859691}, {5, 3, 500, 1.337524},
    };
    for (const auto& c : casos) {
        const ResultadoVento r = FatorS2(c.categoria, c.classe, c.z);
        ASSERT_TRUE(r.Ok()) << r.Erro;
        // Half a unit of the sixth decimal, the precision to which the table's values are rounded.
        EXPECT_NEAR(r.Valor, c.s2, 5e-7)
            << "categoria " << c.categoria << " classe " << c.classe << " z " << c.z;
    }
}

TEST(FatorS2, ForaDaTabelaERecusado) {
    EXPECT_EQ(FatorS2(0, 1, 10).Erro, "A categoria de rugosidade do terreno precisa estar entre I e V");
    EXPECT_EQ(FatorS2(6, 1, 10).Erro, "A categoria de rugosidade do terreno precisa estar entre I e V");
    EXPECT_EQ(FatorS2(1, 4, 10).Erro, "A classe da edificação precisa ser A, B ou C");
    // Only a negative height is refused; z = 0 is valid and read as 5 m, as the category 5, class
    // 3 row above shows.
    EXPECT_EQ(FatorS2(1, 1, -0.5).Erro, "A altura sobre o terreno precisa ser declarada");
    EXPECT_FALSE(ParametrosDaTabelaS2(3, 0).has_value());
    const auto p = ParametrosDaTabelaS2(4, 2);
    // Must stay an ASSERT: reading through an empty optional below would be undefined behaviour.
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->b, 0.85);
    EXPECT_EQ(p->p, 0.125);
    EXPECT_EQ(p->Fr, 0.98);
}

TEST(FatorS3, GruposUmACinco) {
    // Groups count from 1 and the array from 0, hence the g - 1; groups 0 and 6 are the nearest
    // values outside the range.
    const double s3[] = {1.10, 1.00, 0.95, 0.88, 0.83};
    for (int g = 1; g <= 5; ++g)
        EXPECT_EQ(FatorS3(g).Valor, s3[g - 1]);
    EXPECT_FALSE(FatorS3(0).Ok());
    EXPECT_FALSE(FatorS3(6).Ok());
}

// V0 45, flat terrain, category III class C at 10 m, group 2.
TEST(PressaoDinamica, QNasQuatroUnidades) {
    // At 10 m S2 is just b Fr = 0.8835, so Vk = 45 x 1 x 0.8835 x 1 = 39.7575 m/s.
    const ResultadoPressao q = CalculaPressaoDinamica(45.0, 1.0, FatorS2(3, 3, 10).Valor, 1.0);
    EXPECT_NEAR(q.Vk, 39.7575, 1e-9);
    EXPECT_NEAR(q.PdinN, 0.613 * 39.7575 * 39.7575, 1e-9); // 968.95 N/m2
    // The kgf value comes from Vk²/16, not from converting the N value: 1/16 is 0.0625 while
    // 0.613/9.80665 is about 0.06251. The two therefore agree only approximately, and the last
    // check allows 0.1%.
    EXPECT_NEAR(q.PdinKgf, 39.7575 * 39.7575 / 16.0, 1e-9);
    EXPECT_NEAR(q.PdinKgf, 98.79, 0.005);
    EXPECT_NEAR(q.PdinKN, 0.969, 0.0005);
    EXPECT_NEAR(q.PdinTf, 0.0988, 0.00005);
    // kgf/m2 and N/m2 describe one pressure (1 kgf = 9.80665 N) within the rounding of 1/16.
    EXPECT_NEAR(q.PdinKgf * 9.80665, q.PdinN, q.PdinN * 0.001);
}

TEST(DimensoesZonas, ZonasDasParedes) {
    // b1 is the smaller of 10/2 and 2 x 4, so 5. a1 is the larger of 10/3 and 30/4, limited to 2 x
    // 4 = 8, so 7.5; a2 is the rest of half the length, 15 - 7.5.
    const DimensoesZonas d1 = CalculaDimensoesZonas(30, 10, 4);
    EXPECT_DOUBLE_EQ(d1.b1, 5.0);
    EXPECT_DOUBLE_EQ(d1.a1, 7.5);
    EXPECT_DOUBLE_EQ(d1.a2, 7.5);
    // A low building, where twice the height governs both zones: 2 x 1 = 2 is below 12/2 for b1
    // and below 30/4 for a1, which leaves a2 = 15 - 2 = 13.
    const DimensoesZonas d2 = CalculaDimensoesZonas(30, 12, 1);
    EXPECT_DOUBLE_EQ(d2.b1, 2.0);
    EXPECT_DOUBLE_EQ(d2.a1, 2.0);
    EXPECT_DOUBLE_EQ(d2.a2, 13.0);
}
