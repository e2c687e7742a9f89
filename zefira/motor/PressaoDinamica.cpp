// Basic speed, the factors S1, S2, S3 and the dynamic pressure.
#include "MotorVento.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Turns basic speed, terrain, height and statistical group into the dimensionless wind factors,
// then multiplies them into a characteristic speed and its pressure. The factor functions check
// their input and answer through Valor or Recusa, so a caller must look at the refusal text before
// using the number. The final pressure and zone calculations check nothing and rely on arguments
// already accepted.
constexpr double Pi = 3.14159265358979323846;

ResultadoVento Valor(double v) {
    return {v, {}};
}

// The value is 0.0 on refusal; multiplied on unchecked, it would turn the whole pressure into
// zero.
ResultadoVento Recusa(const char* texto) {
    return {0.0, texto};
}

// Rows: categories I to V; columns: classes A, B, C.
constexpr double TabelaS2b[5][3] = {
    {1.10, 1.11, 1.12}, {1.00, 1.00, 1.00}, {0.94, 0.94, 0.93}, {0.86, 0.85, 0.84}, {0.74, 0.73, 0.71}};
constexpr double TabelaS2p[5][3] = {{0.06, 0.065, 0.07},
                                    {0.085, 0.09, 0.10},
                                    {0.10, 0.105, 0.115},
                                    {0.12, 0.125, 0.135},
                                    {0.15, 0.16, 0.175}};
// The gust factor of category II serves every category.
constexpr double TabelaS2Fr[3] = {1.00, 0.98, 0.95};

constexpr double TabelaS3[5] = {1.10, 1.00, 0.95, 0.88, 0.83};

} // namespace

int VelocidadeDoMapa(int vermelho, int verde, int azul) {
    if (vermelho == 255 && verde == 255 && azul == 255) return -1;
    // Only red carries the speed, and integer division gives steps of 1 m/s: red 105 yields 30 +
    // 10 = 40, while red 210 yields 51 and is rejected.
    const int v = 30 + vermelho / 10;
    return v > 50 ? -1 : v;
}

ResultadoVento V0Digitada(double v0) {
    if (!std::isfinite(v0) || v0 <= 0.0) return Recusa("A velocidade básica V0 precisa ser maior que zero");
    return Valor(v0);
}

std::string AvisoV0ForaDoMapa(double v0) {
    if (std::isfinite(v0) && v0 >= V0MinimoMapa && v0 <= V0MaximoMapa) return {};
    char texto[64];
    std::snprintf(texto, sizeof texto, "%g", v0); // LC_NUMERIC is "C"
    return std::string("A velocidade básica V0 = ") + texto +
           " m/s está fora da faixa das isopletas da NBR 6123 (30 a 50 m/s). Confira o valor.";
}

// Cases 1 and 3 ignore z, d and thetaGraus, so invalid values there are refused only in case 2.
ResultadoVento FatorS1(int caso, double z, double d, double thetaGraus) {
    switch (caso) {
    case 1:
        return Valor(1.0);
    case 2:
        return FatorS1Taludes(z, d, thetaGraus);
    case 3:
        return Valor(0.9);
    default:
        return Recusa("O caso de topografia do fator S1 precisa ser 1, 2 ou 3");
    }
}

ResultadoVento FatorS1Taludes(double z, double d, double theta) {
    if (!std::isfinite(z) || !std::isfinite(d) || !std::isfinite(theta))
        return Recusa("Faltam dados para computar a resposta");
    if (theta < 0.0) return Recusa("Theta não pode ser negativo");
    // The factor grows with z/d's complement; d = 0 has no meaning (the point is the crest).
    if (d <= 0.0) return Recusa("A distância d até a crista precisa ser maior que zero");
    if (z < 0.0) return Recusa("A altura z sobre o terreno não pode ser negativa");
    // k falls with height and turns negative once z exceeds 2.5 d. With z = 5 and d = 10, k is 2,
    // and a 10° slope gives 1 + 2 · tan 7°, about 1.246.
    const double k = 2.5 - z / d;
    double s1;
    if (theta <= 3.0)
        s1 = 1.0;
    else if (theta <= 6.0)
        s1 = Interpola(3.0, 1.0, 6.0, 1.0 + k * 0.0524077792830412, theta); // tan 3°
    else if (theta <= 17.0)
        s1 = 1.0 + k * std::tan((theta - 3.0) * Pi / 180.0);
    else if (theta <= 45.0) {
        // Starting from the value the previous branch reaches at 17° keeps the factor continuous;
        // the 28 is the span from 17° to 45°.
        const double s17 = 1.0 + k * 0.24932800284318068; // tan 14°
        const double s45 = 1.0 + k * 0.31;
        s1 = s17 + (s45 - s17) * (theta - 17.0) / 28.0;
    } else
        s1 = 1.0 + k * 0.31;
    // A negative k would pull the factor below 1, so the floor makes the slope never reduce the
    // speed.
    return Valor(std::max(s1, 1.0));
}

std::optional<ParametrosS2> ParametrosDaTabelaS2(int categoria, int classe) {
    if (categoria < 1 || categoria > 5 || classe < 1 || classe > 3) return std::nullopt;
    return ParametrosS2{TabelaS2b[categoria - 1][classe - 1], TabelaS2p[categoria - 1][classe - 1],
                        TabelaS2Fr[classe - 1]};
}

ResultadoVento FatorS2(int categoria, int classe, double z) {
    if (categoria < 1 || categoria > 5)
        return Recusa("A categoria de rugosidade do terreno precisa estar entre I e V");
    if (classe < 1 || classe > 3) return Recusa("A classe da edificação precisa ser A, B ou C");
    if (!std::isfinite(z) || z < 0.0) return Recusa("A altura sobre o terreno precisa ser declarada");
    // Dereferencing is valid only because the checks above enforce the same ranges for which the
    // table lookup returns a value.
    const ParametrosS2 t = *ParametrosDaTabelaS2(categoria, classe);
    // The profile starts at 5 m and is taken no higher than 500 m.
    z = Limita(5.0, z, 500.0);
    // At 10 m the power is 1, leaving b · Fr: category II, class B gives 0.98.
    return Valor(t.b * t.Fr * std::pow(z / 10.0, t.p));
}

ResultadoVento FatorS3(int grupo) {
    if (grupo < 1 || grupo > 5) return Recusa("O grupo do fator estatístico S3 precisa estar entre 1 e 5");
    return Valor(TabelaS3[grupo - 1]);
}

ResultadoPressao CalculaPressaoDinamica(double v0, double s1, double s2, double s3) {
    ResultadoPressao r;
    r.Vk = v0 * s1 * s2 * s3;
    // All four pressures share this square, so they differ only by constants. A speed of 40 gives
    // 1600, hence 980.8 in PdinN and 100 in PdinKgf.
    const double vk2 = r.Vk * r.Vk;
    r.PdinN = 0.613 * vk2;
    r.PdinKgf = vk2 * 0.0625;
    r.PdinKN = vk2 * 0.613 * 0.001;
    r.PdinTf = r.PdinKgf * 0.001;
    return r;
}

DimensoesZonas CalculaDimensoesZonas(double a, double b, double h) {
    DimensoesZonas d;
    d.b1 = std::min(2.0 * h, b / 2.0);
    d.a1 = std::min(std::max(b / 3.0, a / 4.0), 2.0 * h);
    // Stays non-negative when a is at least b, since a1 is then at most a / 3. For a = 20, b = 10,
    // h = 6, both a1 and a2 are 5.
    d.a2 = a / 2.0 - d.a1;
    return d;
}
