// External, internal and drag coefficients: table look-ups, interpolation, the flow balance
// and the refusals outside the tables.
#include "BalancoTeste.h"
#include "MotorVento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using ValoresParedes = std::array<double, 10>; // A1B1 A2B2 A3B3 C D A B C1D1 C2D2 mean

void EsperaParedes(const ValoresParedes& obtido, const ValoresParedes& esperado) {
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(obtido[i], esperado[i], 1e-12) << "zona " << i;
}

CoeficientesExternos ComParedes(double a, double b, double h) {
    CoeficientesExternos ce;
    EXPECT_EQ(CalculaCeParedes(a, b, h, ce), "");
    return ce;
}

} // namespace

TEST(CeParedes, BlocosPorHBELinhasPorAB) {
    struct Caso {
        double a, b, h;
        ValoresParedes ce;
    } casos[] = {
        // h/b 0.4, a/b 3: second row of the first block; A3B3 -0.2 beyond a/b 2.
        {30, 10, 4, {-0.8, -0.4, -0.2, 0.7, -0.3, 0.7, -0.5, -0.9, -0.5, -1.0}},
        // h/b 0.8, a/b 1.75: halfway between the rows of the second block.
        {17.5, 10, 8, {-0.9, -0.45, -0.2625, 0.7, -0.4, 0.7, -0.55, -0.9, -0.5, -1.1}},
        // h/b exactly 1/2 and 3/2 belong to the lower block; square plan keeps A3B3 = A2B2.
        {10, 10, 5, {-0.8, -0.5, -0.5, 0.7, -0.4, 0.7, -0.4, -0.8, -0.4, -0.9}},
        {10, 10, 15, {-0.9, -0.5, -0.5, 0.7, -0.5, 0.7, -0.5, -0.9, -0.5, -1.1}},
        {10, 10, 15.01, {-1.0, -0.6, -0.6, 0.8, -0.6, 0.8, -0.6, -1.0, -0.6, -1.2}},
        // h/b 6 is still in the table; a/b 1.2 interpolates A3B3 only.
        {12, 10, 60, {-1.0, -0.6, -0.6 + 0.2 * 0.4, 0.8, -0.6, 0.8, -0.6, -1.0, -0.6, -1.2}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " x " << c.h);
        EsperaParedes(ComParedes(c.a, c.b, c.h).CeParede, c.ce);
    }
}

TEST(CeParedes, ForaDaTabelaERecusadoSemMexerNosValores) {
    CoeficientesExternos ce;
    ce.CeParede.fill(9.0);
    EXPECT_EQ(CalculaCeParedes(10, 1, 6.5, ce),
              "A relação h/b está fora da tabela de coeficientes de forma (h/b até 6)");
    EXPECT_EQ(CalculaCeParedes(10, 0, 5, ce), "As dimensões da edificação precisam ser declaradas");
    EXPECT_EQ(CalculaCeParedes(10, 10, 0, ce), "As dimensões da edificação precisam ser declaradas");
    EXPECT_EQ(CalculaCeParedes(8, 10, 5, ce),
              "A dimensão a precisa ser a maior dimensão horizontal (a/b a partir de 1)");
    for (double v : ce.CeParede)
        EXPECT_EQ(v, 9.0);
}

TEST(CeTelhado, DuasAguas) {
    CoeficientesExternos ce = ComParedes(15, 10, 4);
    // h/b 0.4, theta 12: 0.4 of the way from 10° to 15°.
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 15, 10, 4, 12, 0, ce), "");
    EXPECT_NEAR(ce.CeTelhado90, -1.12, 1e-12); // EF
    EXPECT_NEAR(ce.CeTelhado[0], -0.4, 1e-12); // GH
    EXPECT_NEAR(ce.CeTelhado0, -0.8, 1e-12);   // EG
    EXPECT_NEAR(ce.CeTelhado[3], -0.6, 1e-12); // FH
    EXPECT_NEAR(ce.CeTelhado[4], -0.4, 1e-12); // IJ at a/b 1.5
    EXPECT_EQ(ce.CeTelhado[1], ce.CeTelhado90);
    EXPECT_EQ(ce.CeTelhado[2], ce.CeTelhado[0]);
    EXPECT_NEAR(ce.CeTelhado[5], -1.4, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[8], -1.2, 1e-12);
    // 60° and 90° rows are equal: a steep roof reads +0.7 windward.
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 15, 10, 4, 75, 0, ce), "");
    EXPECT_NEAR(ce.CeTelhado90, 0.7, 1e-12);
    // Tallest block, 45° between the 40° and 50° rows.
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 30, 10, 40, 45, 0, ce), "");
    EXPECT_NEAR(ce.CeTelhado90, 0.0, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[4], -0.2, 1e-12);
    EXPECT_NEAR(LarguraZonasLocais(10, 4), 1.5, 1e-12);
    EXPECT_NEAR(LarguraZonasLocais(10, 1), 1.0, 1e-12);
}

TEST(CeTelhado, UmaAguaLimitaAInclinacaoDaTabela) {
    CoeficientesExternos ce;
    ASSERT_EQ(CalculaCeTelhado(TipoUmaAgua, 10, 10, 4, 2, 0, ce), ""); // taken as 5°
    EXPECT_NEAR(ce.CeTelhado[9], -1.0, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[11], -0.5, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[15], -0.5, 1e-12); // a/b 1: third zone = second part
    EXPECT_NEAR(ce.CeTelhado0, -1.0, 1e-12);
    ASSERT_EQ(CalculaCeTelhado(TipoUmaAgua, 30, 10, 4, 40, 0, ce), ""); // taken as 30°
    const double esperado[] = {-0.5, -0.5, 0, -0.6, -0.8, -0.5, -0.2};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(ce.CeTelhado[9 + i], esperado[i], 1e-12) << i;
    EXPECT_NEAR(ce.CeTelhado90, -0.6, 1e-12);
    EXPECT_NEAR(ce.CeTelhado0, -0.8, 1e-12);
    ASSERT_EQ(CalculaCeTelhado(TipoUmaAgua, 10, 10, 4, 17.5, 0, ce), "");
    EXPECT_NEAR(ce.CeTelhado[9], -0.85, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[13], -0.95, 1e-12);
}

TEST(CeTelhado, ArcoPelaFlechaEPelaAltura) {
    CoeficientesExternos ce;
    // Flat arch (h1/b 0.1), h/b 0.375: halfway between the rows for 0.25 and 0.5.
    ASSERT_EQ(CalculaCeTelhado(TipoArco, 30, 10, 3.75, 0, 1.0, ce), "");
    const double col[] = {-1.35, -0.75, -0.55, -0.45, -0.4, -0.3}; // columns 2 to 7
    EXPECT_NEAR(ce.CeTelhado[18], col[0], 1e-12);
    EXPECT_NEAR(ce.CeTelhado[17], col[1], 1e-12);
    EXPECT_NEAR(ce.CeTelhado[16], col[2], 1e-12);
    EXPECT_NEAR(ce.CeTelhado[19], col[3], 1e-12);
    EXPECT_NEAR(ce.CeTelhado[20], col[4], 1e-12);
    EXPECT_NEAR(ce.CeTelhado[21], col[5], 1e-12);
    EXPECT_NEAR(ce.CeTelhado90, -1.35, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[22], -0.85, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[23], -0.5, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[24], -0.3, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[25], -0.2, 1e-12);
    EXPECT_NEAR(ce.CeTelhado0, -0.85, 1e-12);
    ASSERT_EQ(CalculaCeTelhado(TipoArco, 50, 10, 3.75, 0, 1.0, ce), ""); // a/b 5
    EXPECT_NEAR(ce.CeTelhado[22], -0.8, 1e-12);
    EXPECT_NEAR(ce.CeTelhado[23], -0.4, 1e-12);
    // A high arch springing from the ground (h1/b 0.2, h/b near 0) takes pressure on its
    // windward strip, the flat one suction.
    ASSERT_EQ(CalculaCeTelhado(TipoArco, 30, 10, 0.001, 0, 2.0, ce), "");
    EXPECT_NEAR(ce.CeTelhado[18], 0.3, 0.01);
    ASSERT_EQ(CalculaCeTelhado(TipoArco, 30, 10, 0.001, 0, 1.0, ce), "");
    EXPECT_NEAR(ce.CeTelhado[18], -1.0, 1e-9);
}

TEST(CeTelhado, ForaDaTabelaERecusadoSemMexerNosValores) {
    CoeficientesExternos ce;
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 15, 10, 4, 12, 0, ce), "");
    const CoeficientesExternos antes = ce;
    struct Caso {
        int tipo;
        double a, b, h, teta, h1;
        const char* erro;
    } casos[] = {
        {TipoDuasAguas, 15, 10, 4, -1, 0, "A inclinação do telhado precisa estar entre 0° e 90°"},
        {TipoDuasAguas, 15, 10, 4, 91, 0, "A inclinação do telhado precisa estar entre 0° e 90°"},
        {TipoDuasAguas, 15, 10, 61, 10, 0,
         "A relação h/b está fora da tabela de coeficientes de forma (h/b até 6)"},
        {TipoUmaAgua, 15, 10, 4, -3, 0, "A inclinação do telhado não pode ser negativa"},
        {TipoArco, 15, 10, 4, 0, -1, "A flecha do telhado não pode ser negativa"},
        {TipoArco, 15, 10, 10000, 0, 1,
         "A relação h/b está fora da tabela de coeficientes de forma (h/b até 6)"},
        {TipoMultiplosPavimentos, 15, 10, 4, 0, 0,
         "Prédios de múltiplos pavimentos não têm coeficientes de telhado"},
        {TipoDuasAguas, 15, 0, 4, 10, 0, "As dimensões da edificação precisam ser declaradas"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CalculaCeTelhado(c.tipo, c.a, c.b, c.h, c.teta, c.h1, ce), c.erro)
            << c.tipo << " " << c.teta;
        EXPECT_EQ(ce.CeTelhado, antes.CeTelhado);
        EXPECT_EQ(ce.CeTelhado0, antes.CeTelhado0);
        EXPECT_EQ(ce.CeTelhado90, antes.CeTelhado90);
    }
}

TEST(Cpi, AberturaDominanteNaFaceDeBarlavento) {
    struct Caso {
        double r, cpi;
    } casos[] = {{0, 0.1}, {1, 0.1},   {1.25, 0.2}, {1.5, 0.3}, {2, 0.5},
                 {3, 0.6}, {4.5, 0.7}, {6, 0.8},    {7, 0.8}};
    for (const auto& c : casos)
        EXPECT_NEAR(CpiBarlavento(c.r), c.cpi, 1e-12) << c.r;
}

TEST(Cpi, AberturaDominanteDasOutrasFaces) {
    CoeficientesExternos ce = ComParedes(12, 10, 4); // C 0.7, D -0.4, A 0.7, B -0.4
    ce.CeParede[6] = -0.5;
    AreasAberturas nada{};
    EXPECT_EQ(CpiAberturaDominante(1, nada, ce), (ParCpi{-0.4, -0.5}));
    // Nothing else open under suction: the zone's opening governs alone.
    EXPECT_EQ(CpiAberturaDominante(3, nada, ce), (ParCpi{-0.9, -0.9}));
}

// NBR 6123, 6.2.5 c: an opening on a face parallel to the wind, outside the high-suction zone,
// takes Ce of its own region. Shed 30 x 10 x 4 (h/b 0.4, a/b 3), Table 4: A1B1 -0.8, A2B2 -0.4,
// A3B3 -0.2 (a/b >= 2), C1D1 -0.9, C2D2 -0.5.
TEST(Cpi, RegiaoDaAberturaEmFaceParalela) {
    const CoeficientesExternos ce = ComParedes(30, 10, 4);
    enum { A1 = 0, A2 = 1, A3 = 2, B2 = 4, B3 = 5, C2 = 7, D2 = 9 };
    struct Caso {
        const char* nome;
        std::vector<std::pair<int, double>> areas;
        const char *regiao0, *regiao90;
        double ce0, ce90;
    } casos[] = {
        {"A2 e C2", {{A2, 4}, {C2, 2}}, "A2", "C2", -0.4, -0.5},
        {"B3 e D2 maior que C2", {{B3, 3}, {C2, 1}, {D2, 2}}, "B3", "D2", -0.2, -0.5},
        {"A3 maior que A2", {{A2, 1}, {A3, 2}}, "A3", "C2/D2", -0.2, -0.5},
        {"empate: a região mais perto da alta sucção", {{A3, 2}, {B2, 2}}, "B2", "C2/D2", -0.4, -0.5},
        // Only the high-suction zone open, or nothing: the second region of each face.
        {"só A1", {{A1, 5}}, "A2/B2", "C2/D2", -0.4, -0.5},
        {"nenhuma", {}, "A2/B2", "C2/D2", -0.4, -0.5},
    };
    for (const Caso& c : casos) {
        AreasAberturas areas{};
        for (auto [face, area] : c.areas)
            areas[face] = area;
        const auto r = RegioesAberturaParalela(areas, ce);
        EXPECT_EQ(r[0].Nome, c.regiao0) << c.nome;
        EXPECT_EQ(r[1].Nome, c.regiao90) << c.nome;
        EXPECT_NEAR(r[0].Cpe, c.ce0, 1e-12) << c.nome;
        EXPECT_NEAR(r[1].Cpe, c.ce90, 1e-12) << c.nome;
    }
}

// Each dominant-opening kind decided per wind direction from where the openings lie in it
// (NBR 6123, 6.2.5 c, and the balance of Annex D, sum A sign(Cpe - Cpi) |Cpe - Cpi|^0.5 = 0).
// A dominant opening is at least as large as all the others together, judged face by face: the
// windward and the leeward wall each whole, every other row on its own.
// Shed 30 x 10 x 4, roof 10°: Table 4 (h/b 0.4, a/b 3) at 0° A1B1 -0.8, A2B2 -0.4, A3B3 -0.2,
// C +0.7, D -0.3; at 90° A +0.7, B -0.5, C1D1 -0.9, C2D2 -0.5. Table 5: at 0° EG -0.8; at 90°
// EF -1.2. Kinds: 0 windward, 1 leeward, 2 parallel outside the zone, 3 high-suction zone.
TEST(Cpi, AberturaDominanteDecididaEmCadaDirecao) {
    CoeficientesExternos ce = ComParedes(30, 10, 4);
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 30, 10, 4, 10, 0, ce), "");
    ASSERT_NEAR(ce.CeTelhado0, -0.8, 1e-12);
    ASSERT_NEAR(ce.CeTelhado90, -1.2, 1e-12);
    enum { A1 = 0, A2 = 1, A3 = 2, B1 = 3, B2 = 4, C1 = 6, C2 = 7, D1 = 8, D2 = 9, E = 10 };
    using R = RegraCpi;
    const double inf = std::numeric_limits<double>::infinity();
    const double zona029a90 = CpiDoBalanco({{1, 0.7}, {1, -0.9}, {1, -0.5}, {1.5, -0.5}});
    const double zona029a0 = CpiDoBalanco({{1, 0.7}, {1, -0.8}, {1, -0.4}, {1.5, -0.3}});
    struct Valor {
        double cpi;
        R regra;
        const char* local;
        double razao;
    };
    struct Caso {
        const char* nome;
        int tipo;
        std::vector<std::pair<int, double>> areas;
        Valor v0, v90;
    } casos[] = {
        // 0°: C2 windward with nothing else open, the table's end; 90°: C2 parallel, its region.
        {"C2 barlavento", 0, {{C2, 4}}, {0.8, R::Barlavento, "C", inf}, {-0.5, R::Regiao, "C2", 0}},
        // 0°: 4 / 0.5 = 8; 90°: A2 is windward, 0.5 against C2's 4 under suction: 0.125, below
        // the table's start. C2 (4 against 0.5) is the dominant opening, parallel to the wind
        // outside the zone: Ce of C2D2.
        {"C2 e A2 barlavento", 0, {{C2, 4}, {A2, 0.5}}, {0.8, R::Barlavento, "C", 8}, {-0.5, R::Regiao, "C2", 0}},
        // The roof under suction counts: 0° 3 / 1 = 3; 90° the zone C1 holds the most, 3 / 1.
        {"C1 e E barlavento", 0, {{C1, 3}, {E, 1}}, {0.6, R::Barlavento, "C", 3},
         {-0.9, R::AltaSuccao, "C1", 3}},
        // 0°: 3 / (1 + 1 + 1), the table's start. 90°: A1 1 against B1, C1, E under suction,
        // 0.2; C1 (3 against 3) dominates in the zone: 3 against B1 and E, 1.5.
        {"A1 B1 C1 E barlavento", 0, {{A1, 1}, {B1, 1}, {C1, 3}, {E, 1}},
         {0.1, R::Barlavento, "C", 1}, {-0.8, R::AltaSuccao, "C1", 1.5}},
        // 0°: C2 1 against A2 and D2 under suction, 0.5, and no opening as large as the others
        // together: the balance sqrt(0.7 - x) = sqrt(x + 0.4) + sqrt(x + 0.3), that is
        // 5x² - 2.8x - 0.48 = 0, x = (2.8 - sqrt(17.44)) / 10. 90°: C2 and D2 lie on opposite
        // walls, 1 each against 2: no dominant opening either; A2 +0.7 against C2, D2 -0.5:
        // sqrt(0.7 - x) = 2 sqrt(x + 0.5) -> 0.7 - x = 4x + 2 -> x = -0.26.
        // 0°: 0.3 against 0.1 + 0.2, which add up to a hair above 0.3: still the table's start.
        // 90°: A2 0.1 against 0.5; C2 (0.3) holds the most of the parallel walls' 0.5.
        {"C2 na proporção 1 barlavento", 0, {{C2, 0.3}, {A2, 0.1}, {D2, 0.2}},
         {0.1, R::Barlavento, "C", 1}, {-0.5, R::Regiao, "C2", 0}},
        {"C2 A2 D2 iguais barlavento", 0, {{C2, 1}, {A2, 1}, {D2, 1}},
         {(2.8 - std::sqrt(17.44)) / 10, R::Balanco, "", 0}, {-0.26, R::Balanco, "", 0}},
        // A roof opening alone: the inside takes the roof's Ce.
        {"só E barlavento", 0, {{E, 1}}, {-0.8, R::Balanco, "", 0}, {-1.2, R::Balanco, "", 0}},
        {"nenhuma barlavento", 0, {}, {0.1, R::Barlavento, "C", 0}, {0.1, R::Barlavento, "A", 0}},
        // 0°: D1 leeward; 90°: D1 in the zone, nothing else open.
        {"D1 sotavento", 1, {{D1, 2}}, {-0.3, R::Sotavento, "D", 0}, {-0.9, R::AltaSuccao, "D1", inf}},
        {"B2 sotavento", 1, {{B2, 2}}, {-0.4, R::Regiao, "B2", 0}, {-0.5, R::Sotavento, "B", 0}},
        // 0°: D2 2 against C2 1 and A2 1, as large as the others: the leeward wall's Ce. 90°: B
        // holds none; D2, 2 against C2 and A2, parallel to the wind: Ce of C2D2.
        {"D2 domina sotavento", 1, {{D2, 2}, {C2, 1}, {A2, 1}}, {-0.3, R::Sotavento, "D", 0}, {-0.5, R::Regiao, "D2", 0}},
        {"nenhuma sotavento", 1, {}, {-0.3, R::Sotavento, "D", 0}, {-0.5, R::Sotavento, "B", 0}},
        // 0°: C1 windward, the balance of one face; 90°: C1 in the zone.
        {"C1 paralela", 2, {{C1, 1}}, {0.7, R::Balanco, "", 0}, {-0.9, R::AltaSuccao, "C1", inf}},
        {"A1 paralela", 2, {{A1, 5}}, {-0.9, R::AltaSuccao, "A1", inf}, {0.7, R::Balanco, "", 0}},
        // Only the zones open, one on each wall: A1 against B1, 1: -0.7. 90°: A1 windward, B1
        // leeward, sqrt(0.7 - x) = sqrt(x + 0.5): the midpoint.
        {"A1 e B1 paralela", 2, {{A1, 1}, {B1, 1}}, {-0.7, R::AltaSuccao, "A1", 1}, {0.1, R::Balanco, "", 0}},
        {"A2 e A3 paralela", 2, {{A2, 1}, {A3, 2}}, {-0.2, R::Regiao, "A3", 0}, {0.7, R::Balanco, "", 0}},
        // 90°: A3 +0.7 and B2 -0.5 equally open: the midpoint.
        {"A3 e B2 iguais paralela", 2, {{A3, 2}, {B2, 2}}, {-0.4, R::Regiao, "B2", 0}, {0.1, R::Balanco, "", 0}},
        // 0°: 2 sqrt(0.7 - x) = 4 sqrt(x + 0.4) -> x = (2.8 - 6.4) / 20 = -0.18;
        // 90°: 4 sqrt(0.7 - x) = 2 sqrt(x + 0.5) -> x = (11.2 - 2) / 20 = 0.46.
        {"A2 4 e C2 2 paralela", 2, {{A2, 4}, {C2, 2}}, {-0.18, R::Balanco, "", 0}, {0.46, R::Balanco, "", 0}},
        // A negative area is no opening.
        {"A2 e C2 negativa paralela", 2, {{A2, 4}, {C2, -3}}, {-0.4, R::Regiao, "A2", 0}, {0.7, R::Balanco, "", 0}},
        {"só E paralela", 2, {{E, 1}}, {-0.8, R::Balanco, "", 0}, {-1.2, R::Balanco, "", 0}},
        {"nenhuma paralela", 2, {}, {-0.4, R::Regiao, "A2/B2", 0}, {-0.5, R::Regiao, "C2/D2", 0}},
        // 0°: C1 windward, nothing else open; 90°: C1 in the zone.
        {"C1 alta sucção", 3, {{C1, 1}}, {0.8, R::Barlavento, "C", inf}, {-0.9, R::AltaSuccao, "C1", inf}},
        // 0°: the zone holds A1 1, D2 (leeward) the dominant opening, 2 against 1: Ce of D.
        // 90°: nothing in the zone; D2 (2 against A1's 1) is the dominant opening, parallel to
        // the wind outside the zone: Ce of C2D2.
        {"A1 e D2 alta sucção", 3, {{A1, 1}, {D2, 2}}, {-0.3, R::Sotavento, "D", 0}, {-0.5, R::Regiao, "D2", 0}},
        // 0°: A1 0.5 against D2 4 under suction, 0.125, below the table's start; D2 leeward
        // dominates. 90°: A1 windward 0.5 against D2 4, the zone holds none, D2 the most.
        {"A1 pequena alta sucção", 3, {{A1, 0.5}, {D2, 4}}, {-0.3, R::Sotavento, "D", 0}, {-0.5, R::Regiao, "D2", 0}},
        {"nenhuma alta sucção", 3, {}, {-0.9, R::AltaSuccao, "A1/B1", inf}, {-0.9, R::AltaSuccao, "C1/D1", inf}},
        // A1 1, D1 1, D2 1, B2 1.5: no face as large as all the others together (at 0° the wall D
        // holds 2 against 2.5; at 90° B2 1.5 against 3), the same under every kind. 0°: nothing
        // on the windward wall, so the zone decides by its table from 0.25: A1 against D1, D2
        // (-0.3) and B2 (-0.4), 1 / 3.5 = 0.25 + 1/28: -0.4 - 0.1 × (1/28) / 0.25 = -0.4 - 1/70.
        // 90°: A1 is windward and lets air in, which the zone's table leaves out: the balance of
        // A1 +0.7, D1 -0.9 (C1D1), D2 and B2 -0.5.
        {"zona 0,29 barlavento", 0, {{A1, 1}, {D1, 1}, {D2, 1}, {B2, 1.5}},
         {-0.4 - 1.0 / 70, R::AltaSuccao, "A1", 1 / 3.5}, {zona029a90, R::Balanco, "", 0}},
        {"zona 0,29 sotavento", 1, {{A1, 1}, {D1, 1}, {D2, 1}, {B2, 1.5}},
         {-0.4 - 1.0 / 70, R::AltaSuccao, "A1", 1 / 3.5}, {zona029a90, R::Balanco, "", 0}},
        {"zona 0,29 alta sucção", 3, {{A1, 1}, {D1, 1}, {D2, 1}, {B2, 1.5}},
         {-0.4 - 1.0 / 70, R::AltaSuccao, "A1", 1 / 3.5}, {zona029a90, R::Balanco, "", 0}},
        // The zone on both walls, no dominant face, nothing windward at 0°: each wall's zone
        // against every other opening under suction, the other wall's zone included. A1 1.5
        // against B1, A2 and D2, 0.5: -0.5 (both zones together, 2.5 / 2, would say -0.75). 90°:
        // the wall A holds 2.5 against 2, the windward table at 1.25: +0.2.
        {"zona nas duas paredes", 3, {{A1, 1.5}, {B1, 1}, {A2, 1}, {D2, 1}},
         {-0.5, R::AltaSuccao, "A1", 0.5}, {0.2, R::Barlavento, "A", 1.25}},
        // The same turned: B1 holds the larger zone. 0°: B1 1.5 against A1, A2, D2, 0.5. 90°: no
        // face dominates (A 2 against 2.5) and A is windward: 2 sqrt(0.7 - x) = 2.5 sqrt(x + 0.5)
        // -> 2.8 - 4x = 6.25x + 3.125 -> x = -0.325 / 10.25.
        {"zona nas duas paredes, B1", 3, {{B1, 1.5}, {A1, 1}, {A2, 1}, {D2, 1}},
         {-0.5, R::AltaSuccao, "B1", 0.5}, {-0.325 / 10.25, R::Balanco, "", 0}},
        // At 90°: C1 1, B1 1, B2 1, D2 1.5; nothing on the windward wall A and no dominant face
        // (B 2 against 2.5): C1 against B1, B2 and D2, 1 / 3.5, -0.4 - 1/70. 0°: C1 is windward:
        // the balance of C1 +0.7, B1 -0.8, B2 -0.4, D2 -0.3.
        {"zona 0,29 a 90°", 3, {{C1, 1}, {B1, 1}, {B2, 1}, {D2, 1.5}},
         {zona029a0, R::Balanco, "", 0}, {-0.4 - 1.0 / 70, R::AltaSuccao, "C1", 1 / 3.5}},
        // The wall D's zone at 90°, 3 against C1 and B2, dominates: 1.5, -0.8. 0°: the wall D
        // (leeward) holds 3 against 2: Ce of D.
        {"D1 domina a 90°", 3, {{D1, 3}, {C1, 1}, {B2, 1}},
         {-0.3, R::Sotavento, "D", 0}, {-0.8, R::AltaSuccao, "D1", 1.5}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AreasAberturas areas{};
        for (auto [face, area] : c.areas)
            areas[face] = area;
        const auto r = CpiAberturaDominanteDirecoes(c.tipo, areas, ce, TipoDuasAguas);
        for (int d = 0; d < 2; ++d) {
            const Valor& v = d == 0 ? c.v0 : c.v90;
            EXPECT_NEAR(r[d].Cpi, v.cpi, 1e-7) << d;
            EXPECT_EQ(r[d].Regra, v.regra) << d;
            EXPECT_EQ(r[d].Local, v.local) << d;
            if (v.regra == R::Barlavento || v.regra == R::AltaSuccao) {
                EXPECT_DOUBLE_EQ(r[d].Razao, v.razao) << d;
            }
        }
        EXPECT_EQ(CpiAberturaDominante(c.tipo, areas, ce, TipoDuasAguas), (ParCpi{r[0].Cpi, r[1].Cpi}));
    }
}

// NBR 6123, 6.2.5 c: ratio of the openings in the high-suction zone to the other openings
// under external suction, and Cpi.
TEST(Cpi, AberturaDominanteEmZonaDeAltaSuccao) {
    struct Caso {
        double r, cpi;
    } casos[] = {{0.25, -0.4}, {0.5, -0.5}, {0.75, -0.6},  {1, -0.7}, {1.5, -0.8},
                 {3, -0.9},    {0.1, -0.4}, {2.25, -0.85}, {10, -0.9}};
    for (const auto& c : casos)
        EXPECT_NEAR(CpiAltaSuccao(c.r), c.cpi, 1e-12) << c.r;

    // Which openings count: the zone of one wall (A1 or B1 at 0°; C1 or D1 at 90°) against every
    // other face whose Cpe is negative in that direction, roof and the other wall's zone
    // included; faces under pressure do not count.
    CoeficientesExternos ce = ComParedes(30, 10, 4);
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 30, 10, 4, 10, 0, ce), "");
    const auto faces = CpeDasFaces(TipoDuasAguas, ce);
    ASSERT_GT(faces[6][0], 0); // C1 at 0°: windward
    ASSERT_LT(faces[8][0], 0); // D1 at 0°
    AreasAberturas areas{};
    areas[0] = 3;  // A1
    areas[6] = 50; // C1: under pressure at 0°, in the zone at 90°
    areas[8] = 2;  // D1
    areas[10] = 4; // E
    int parede = -2;
    EXPECT_NEAR(RazaoAltaSuccao(areas, faces, 0, &parede), 3.0 / 6.0, 1e-12);
    EXPECT_EQ(parede, 0);
    // A1 windward at 90°; C1 against D1, the other wall's zone, and E.
    EXPECT_NEAR(RazaoAltaSuccao(areas, faces, 1, &parede), 50.0 / 6.0, 1e-12);
    EXPECT_EQ(parede, 6);
    {
        // A1 3, B1 1, D2 1: A1 against B1 and D2, 1.5; B1 3, A1 1 the same on B1's wall.
        AreasAberturas z{};
        z[0] = 3, z[3] = 1, z[9] = 1;
        EXPECT_NEAR(RazaoAltaSuccao(z, faces, 0, &parede), 1.5, 1e-12);
        EXPECT_EQ(parede, 0);
        std::swap(z[0], z[3]);
        EXPECT_NEAR(RazaoAltaSuccao(z, faces, 0, &parede), 1.5, 1e-12);
        EXPECT_EQ(parede, 3);
        // Neither zone open: ratio 0 against the others, and no wall named.
        EXPECT_NEAR(RazaoAltaSuccao(z, faces, 1, &parede), 0.0, 1e-12);
        EXPECT_EQ(parede, -1);
    }
    // The zone's ratio never sees the windward C1, which holds the dominant opening at 0° (50
    // against 9): the windward table at 50 / 9, 0.6 + 0.2 (50/9 - 3) / 3 = 0.6 + 4.6 / 27. At 90°
    // C1 dominates in the zone: -0.9.
    const ParCpi p = CpiAberturaDominante(3, areas, ce, TipoDuasAguas);
    EXPECT_NEAR(p[0], 0.6 + 4.6 / 27, 1e-12);
    EXPECT_NEAR(p[1], -0.9, 1e-12);
    // C1 5: no face holds as much as the others together (14 in all; C 5, E 4, A1 3), and a
    // windward wall has openings in both directions (C1 at 0°, A1 at 90°): the air they let in
    // sets the inside with the others, so the balance decides, never the zone's table (which
    // would say -0.5 and -0.82). 0°: C1 +0.7, A1 and E -0.8, D1 -0.3. 90°: A1 +0.7, C1 and D1
    // -0.9, E -1.2.
    areas[6] = 5;
    const ParCpi q = CpiAberturaDominante(3, areas, ce, TipoDuasAguas);
    EXPECT_NEAR(q[0], CpiDoBalanco({{5, 0.7}, {3, -0.8}, {4, -0.8}, {2, -0.3}}), 1e-7);
    EXPECT_NEAR(q[0], -0.2995, 1e-4);
    EXPECT_NEAR(q[1], CpiDoBalanco({{3, 0.7}, {5, -0.9}, {2, -0.9}, {4, -1.2}}), 1e-7);
}

TEST(Cpi, BalancoDeVazaoPelasAberturas) {
    CoeficientesExternos ce = ComParedes(30, 10, 4);
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 30, 10, 4, 12, 0, ce), "");
    const auto faces = CpeDasFaces(TipoDuasAguas, ce);
    // One open face: the inside takes that face's pressure, for every face and direction.
    for (int f = 0; f < NumeroFacesAberturas; ++f) {
        AreasAberturas areas{};
        areas[f] = 2.0;
        const ResultadoCpi r = CpiPorAberturas(TipoDuasAguas, areas, ce);
        ASSERT_TRUE(r.Ok());
        EXPECT_NEAR(r.Cpi[0], faces[f][0], 1.2e-8) << f;
        EXPECT_NEAR(r.Cpi[1], faces[f][1], 1.2e-8) << f;
    }
    // A1 and B1 equally open: at 90° A is +0.7 and B -0.5, so the flow balances at 0.1; at 0°
    // both are -0.8.
    AreasAberturas areas{};
    areas[0] = areas[3] = 1.5;
    const ResultadoCpi r = CpiPorAberturas(TipoDuasAguas, areas, ce);
    EXPECT_NEAR(r.Cpi[0], -0.8, 1.2e-8);
    EXPECT_NEAR(r.Cpi[1], 0.1, 1.2e-8);
    EXPECT_NEAR(BalancoVazao(0.1, areas, {0.7, 0, 0, -0.5}), 0.0, 1e-12);
}

TEST(Cpi, FacesDoTelhadoDeCadaTipo) {
    CoeficientesExternos ce = ComParedes(30, 10, 4);
    ASSERT_EQ(CalculaCeTelhado(TipoDuasAguas, 30, 10, 4, 12, 0, ce), "");
    auto f = CpeDasFaces(TipoDuasAguas, ce);
    EXPECT_EQ(f[10], (ParCpi{ce.CeTelhado0, ce.CeTelhado90}));    // E: EG, EF
    EXPECT_EQ(f[13], (ParCpi{ce.CeTelhado[3], ce.CeTelhado[0]})); // H: FH, GH
    EXPECT_EQ(f[15], (ParCpi{ce.CeTelhado[4], ce.CeTelhado[2]})); // J: IJ, GH
    // The one-slope roof's openings take its own zones, not the two-slope slots.
    CoeficientesExternos um = ComParedes(30, 10, 4);
    ASSERT_EQ(CalculaCeTelhado(TipoUmaAgua, 30, 10, 4, 10, 0, um), "");
    f = CpeDasFaces(TipoUmaAgua, um);
    EXPECT_EQ(f[10], (ParCpi{-1.0, -1.0})); // E: first part at 0°, high half at 90°
    EXPECT_EQ(f[13], (ParCpi{-0.5, -0.5})); // H: second part, low half
    EXPECT_EQ(f[14], (ParCpi{-0.2, -1.0})); // I: third zone at a/b 3
    // The arched roof's: windward strips on E, F, I; leeward on G, H, J.
    CoeficientesExternos arco = ComParedes(30, 10, 4);
    ASSERT_EQ(CalculaCeTelhado(TipoArco, 30, 10, 3.75, 0, 1.0, arco), "");
    f = CpeDasFaces(TipoArco, arco);
    EXPECT_NEAR(f[10][1], -1.35, 1e-12);
    EXPECT_NEAR(f[12][1], -0.45, 1e-12);
    EXPECT_NEAR(f[10][0], -0.85, 1e-12);
}

TEST(Cpi, SemAberturasOuComAreaNegativaNaoECalculado) {
    const CoeficientesExternos ce = ComParedes(30, 10, 4);
    AreasAberturas areas{};
    EXPECT_EQ(CpiPorAberturas(TipoDuasAguas, areas, ce).Erro, "Nenhuma abertura declarada");
    areas[2] = 3;
    areas[5] = -1;
    EXPECT_EQ(CpiPorAberturas(TipoDuasAguas, areas, ce).Erro,
              "As áreas das aberturas não podem ser negativas");
}

TEST(Ca, PosicaoNoGraficoLimitadaAsFaixas) {
    // Low turbulence: h/l1 100 reads the row of 40, l1/l2 0.1 the column of 0.2.
    EXPECT_EQ(PosicaoGraficoCa('b', 1000, 10, 20)->y, PosicaoGraficoCa('b', 400, 10, 20)->y);
    EXPECT_EQ(PosicaoGraficoCa('b', 30, 1, 10)->x, PosicaoGraficoCa('b', 30, 2, 10)->x);
    EXPECT_EQ(PosicaoGraficoCa('a', 100, 10, 20)->y, PosicaoGraficoCa('a', 60, 10, 20)->y);
    // Corners worked out by hand: x = trunc(trunc(X - Kx log r2) s), y likewise.
    EXPECT_EQ(PosicaoGraficoCa('b', 10, 10, 10)->x, 185); // trunc(309 * 0.6)
    EXPECT_EQ(PosicaoGraficoCa('b', 10, 10, 10)->y, 316); // trunc(528 * 0.6)
    EXPECT_EQ(PosicaoGraficoCa('b', 40, 1, 0.25)->x, 13); // l1/l2 4, h/l1 40
    EXPECT_EQ(PosicaoGraficoCa('b', 40, 1, 0.25)->y, 28);
    EXPECT_EQ(PosicaoGraficoCa('a', 10, 10, 10)->x, 196); // trunc(281 * 0.7)
    EXPECT_EQ(PosicaoGraficoCa('a', 5, 10, 50)->x, 390);  // l1/l2 0.2, h/l1 0.5
    EXPECT_EQ(PosicaoGraficoCa('a', 5, 10, 50)->y, 277);  // trunc(397.99) x 0.7
    EXPECT_FALSE(PosicaoGraficoCa('c', 10, 10, 10).has_value());
    EXPECT_FALSE(PosicaoGraficoCa('a', 10, 0, 10).has_value());
}

TEST(Ca, LeituraDoVermelhoEDasDuasDirecoes) {
    EXPECT_NEAR(CaDoVermelho(124), 1.2, 1e-12);
    EXPECT_NEAR(CaDoVermelho(125), 1.3, 1e-12);
    EXPECT_EQ(CaDoVermelho(0), 0.0);

    std::vector<std::pair<int, int>> lidos;
    auto grafico = [&](int x, int y) {
        lidos.emplace_back(x, y);
        return x < 200 ? 140 : 90;
    };
    // a = 40, b = 10, h = 30: at 0° l1 = b (wide face across the wind) and at 90° l1 = a.
    const ResultadoCa r = CalculaCa('b', 30, 40, 10, grafico);
    ASSERT_TRUE(r.Ok()) << r.Erro;
    EXPECT_EQ(r.Ponto0.x, PosicaoGraficoCa('b', 30, 10, 40)->x);
    EXPECT_EQ(r.Ponto90.x, PosicaoGraficoCa('b', 30, 40, 10)->x);
    EXPECT_EQ(r.Ponto0.y, PosicaoGraficoCa('b', 30, 10, 40)->y);
    EXPECT_GT(r.Ponto0.x, 200);
    EXPECT_NEAR(r.Ca0, 0.9, 1e-12);
    EXPECT_NEAR(r.Ca90, 1.4, 1e-12);
    EXPECT_EQ(lidos.size(), 2u);

    EXPECT_EQ(CalculaCa('x', 30, 40, 10, grafico).Erro,
              "Uso incorreto da função GetRedadCA\nturbulência pode ser somente 'a' ou 'b'.");
    EXPECT_EQ(CalculaCa('a', 30, 0, 10, grafico).Erro, "As dimensões a, b e h precisam ser maiores que zero");
    EXPECT_EQ(CalculaCa('a', 30, 40, 10, [](int, int) { return 0; }).Erro,
              "O gráfico de coeficientes de arrasto não tem valor neste ponto");
    EXPECT_EQ(CalculaCa('a', 30, 40, 10, [](int, int) { return -1; }).Erro,
              "O gráfico de coeficientes de arrasto não tem valor neste ponto");
}
