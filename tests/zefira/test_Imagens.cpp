// The pictures beside the library: sizes the wizard relies on, the speed map's value map and the
// drag value charts read through the library's own rules.
#include "MotorVento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// An uncompressed 24-bit Windows bitmap, as the generator writes them.
struct Bitmap {
    int Largura = 0, Altura = 0;
    std::vector<std::uint8_t> Bgr; // top row first
    int Vermelho(int x, int y) const {
        if (x < 0 || y < 0 || x >= Largura || y >= Altura) return -1;
        return Bgr[(static_cast<std::size_t>(y) * Largura + x) * 3 + 2];
    }
    bool Branco(int x, int y) const {
        const std::uint8_t* p = &Bgr[(static_cast<std::size_t>(y) * Largura + x) * 3];
        return p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
};

std::int32_t Le32(const std::vector<std::uint8_t>& b, std::size_t i) {
    return static_cast<std::int32_t>(b[i] | b[i + 1] << 8 | b[i + 2] << 16 |
                                     static_cast<std::uint32_t>(b[i + 3]) << 24);
}

Bitmap Carrega(const std::string& nome) {
    const std::string caminho = std::string(QM_BIN_DIR) + "/zefira/Imagens/" + nome;
    std::ifstream f(caminho, std::ios::binary);
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Bitmap bmp;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24) {
        ADD_FAILURE() << "not a 24-bit bitmap: " << caminho;
        return bmp;
    }
    const std::int32_t inicio = Le32(b, 10), altura = Le32(b, 22);
    bmp.Largura = Le32(b, 18);
    bmp.Altura = std::abs(altura);
    const std::size_t passo = (static_cast<std::size_t>(bmp.Largura) * 3 + 3) & ~std::size_t(3);
    if (b.size() < inicio + passo * bmp.Altura) {
        ADD_FAILURE() << "short bitmap: " << caminho;
        return {};
    }
    bmp.Bgr.resize(static_cast<std::size_t>(bmp.Largura) * bmp.Altura * 3);
    for (int y = 0; y < bmp.Altura; ++y) {
        const int origem = altura > 0 ? bmp.Altura - 1 - y : y;
        std::copy_n(&b[inicio + passo * origem], bmp.Largura * 3,
                    &bmp.Bgr[static_cast<std::size_t>(y) * bmp.Largura * 3]);
    }
    return bmp;
}

int VelocidadeEm(const Bitmap& valores, double lon, double lat) {
    // The map's projection: 11 pixels a degree, longitudes shortened for 15° S, 10-pixel margin.
    const int x = static_cast<int>(10 + (lon + 74.5) * std::cos(15.0 * M_PI / 180.0) * 11.0);
    const int y = static_cast<int>(10 + (5.8 - lat) * 11.0);
    const std::uint8_t* p = &valores.Bgr[(static_cast<std::size_t>(y) * valores.Largura + x) * 3];
    return VelocidadeDoMapa(p[2], p[1], p[0]);
}

} // namespace

TEST(ImagensZefira, MapaDeVelocidadesEMapaDeValores) {
    const Bitmap mapa = Carrega("mapa.bmp"), valores = Carrega("mapa_gradiente.bmp");
    ASSERT_GT(mapa.Largura, 0);
    ASSERT_EQ(valores.Largura, mapa.Largura); // the pointer over one addresses the other
    ASSERT_EQ(valores.Altura, mapa.Altura);
    EXPECT_EQ(VelocidadeEm(valores, -74.0, 5.0), -1);   // outside the country: no speed
    EXPECT_EQ(VelocidadeEm(valores, -36.0, -30.0), -1); // the ocean
    // Every point of the country reads a whole speed of the map's range.
    int dentro = 0;
    for (int y = 0; y < valores.Altura; ++y)
        for (int x = 0; x < valores.Largura; ++x) {
            if (valores.Branco(x, y)) continue;
            const int r = valores.Vermelho(x, y);
            const std::uint8_t* p = &valores.Bgr[(static_cast<std::size_t>(y) * valores.Largura + x) * 3];
            const int v = VelocidadeDoMapa(p[2], p[1], p[0]);
            ASSERT_TRUE(v >= 30 && v <= 50) << x << "," << y << " red " << r;
            ++dentro;
        }
    EXPECT_GT(dentro, 50000);
    // The speed grows from the Amazon to the far south.
    const int manaus = VelocidadeEm(valores, -60.0, -3.1), brasilia = VelocidadeEm(valores, -47.9, -15.8);
    const int saoPaulo = VelocidadeEm(valores, -46.6, -23.5),
              uruguaiana = VelocidadeEm(valores, -57.1, -29.8);
    EXPECT_EQ(manaus, 30);
    EXPECT_LT(manaus, brasilia);
    EXPECT_LT(brasilia, saoPaulo);
    EXPECT_LT(saoPaulo, uruguaiana);
    EXPECT_EQ(uruguaiana, 50);
}

// The traced map may err, but only upwards: around every state capital (a pick within 3 pixels,
// about 0.3°, of it) it reads at least the V0 of the standard's isopleths there.
TEST(ImagensZefira, MapaNaoFicaAbaixoDaNormaNasCapitais) {
    const Bitmap valores = Carrega("mapa_gradiente.bmp");
    ASSERT_GT(valores.Largura, 0);
    const struct {
        const char* capital;
        double lon, lat;
        int v0;
    } capitais[] = {
        {"Aracaju", -37.07, -10.91, 30},        {"Belém", -48.50, -1.46, 30},
        {"Belo Horizonte", -43.94, -19.92, 30}, {"Boa Vista", -60.67, 2.82, 30},
        {"Brasília", -47.88, -15.79, 35},       {"Campo Grande", -54.62, -20.47, 45},
        {"Cuiabá", -56.10, -15.60, 30},         {"Curitiba", -49.27, -25.43, 42},
        {"Florianópolis", -48.55, -27.60, 43},  {"Fortaleza", -38.54, -3.72, 30},
        {"Goiânia", -49.25, -16.68, 33},        {"João Pessoa", -34.86, -7.12, 30},
        {"Macapá", -51.07, 0.03, 30},           {"Maceió", -35.73, -9.67, 30},
        {"Manaus", -60.02, -3.12, 30},          {"Natal", -35.21, -5.79, 30},
        {"Palmas", -48.33, -10.18, 34},         {"Porto Alegre", -51.23, -30.03, 46},
        {"Porto Velho", -63.90, -8.76, 32},     {"Recife", -34.88, -8.05, 30},
        {"Rio Branco", -67.81, -9.97, 30},      {"Rio de Janeiro", -43.21, -22.91, 35},
        {"Salvador", -38.50, -12.97, 30},       {"São Luís", -44.30, -2.53, 30},
        {"São Paulo", -46.63, -23.55, 40},      {"Teresina", -42.80, -5.09, 30},
        {"Vitória", -40.31, -20.32, 32},
    };
    const double kx = std::cos(15.0 * M_PI / 180.0);
    for (const auto& c : capitais) {
        const int x = static_cast<int>(10 + (c.lon + 74.5) * kx * 11.0);
        const int y = static_cast<int>(10 + (5.8 - c.lat) * 11.0);
        int menor = 99;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                if (dx * dx + dy * dy > 9 || x + dx < 0 || y + dy < 0 || x + dx >= valores.Largura ||
                    y + dy >= valores.Altura || valores.Branco(x + dx, y + dy))
                    continue;
                const std::uint8_t* p =
                    &valores.Bgr[(static_cast<std::size_t>(y + dy) * valores.Largura + x + dx) * 3];
                menor = std::min(menor, VelocidadeDoMapa(p[2], p[1], p[0]));
            }
        ASSERT_NE(menor, 99) << c.capital << ": no speed around it";
        EXPECT_GE(menor, c.v0) << c.capital;
    }
}

TEST(ImagensZefira, PinoEFiguraS1) {
    const Bitmap pino = Carrega("zfr_pin.bmp"), s1 = Carrega("fator_s1.bmp");
    EXPECT_EQ(pino.Largura, 21); // drawn at (x - 10, y - 35): its tip is the picked point
    EXPECT_EQ(pino.Altura, 36);
    EXPECT_GT(s1.Altura, 300); // the third case lies below y 300
    EXPECT_GT(s1.Largura, 306);
}

// The value charts, read by the library's rules, give a coefficient everywhere in the charts'
// ranges, the table's values at its points, and grow with slenderness and width.
TEST(ImagensZefira, GraficosDeArrasto) {
    struct Grafico {
        char letra;
        int largura, altura;
        double r1Max;
        // A few points of the tables in tools/zefira/dados: h/l1, l1/l2, Ca.
        std::vector<std::array<double, 3>> pontos;
    } graficos[] = {
        {'a', 426, 314, 6.0, {{1, 1, 0.95}, {4, 4, 1.35}, {0.5, 0.2, 0.70}, {6, 2, 1.25}}},
        {'b',
         434,
         401,
         40.0,
         {{1, 1, 1.05}, {10, 1, 1.35}, {40, 4, 2.20}, {0.5, 0.2, 0.70}, {20, 0.5, 1.20}}},
    };
    for (const auto& g : graficos) {
        SCOPED_TRACE(g.letra);
        const Bitmap mostrado = Carrega(std::string("zfr_v") + g.letra + "t.bmp");
        const Bitmap valores = Carrega(std::string("zfr_v") + g.letra + "tval.bmp");
        EXPECT_EQ(mostrado.Largura, g.largura);
        EXPECT_EQ(mostrado.Altura, g.altura);
        ASSERT_EQ(valores.Largura, g.largura);
        ASSERT_EQ(valores.Altura, g.altura);
        auto vermelho = [&](int x, int y) { return valores.Vermelho(x, y); };
        for (const auto& p : g.pontos) {
            // a building with h/l1 and l1/l2 as given: l1 = b = 10 across the wind at 0°.
            const double b = 10.0, h = p[0] * b, a = b / p[1];
            const ResultadoCa r = CalculaCa(g.letra, h, a, b, vermelho);
            ASSERT_TRUE(r.Ok()) << r.Erro;
            EXPECT_NEAR(r.Ca0, p[2], 0.051) << "h/l1 " << p[0] << " l1/l2 " << p[1];
        }
        double anterior = 0.0;
        for (double r1 = 0.5; r1 <= g.r1Max; r1 *= 1.5) {
            double linha = 0.0;
            for (double r2 = 0.2; r2 <= 4.0; r2 *= 1.4) {
                const ResultadoCa r = CalculaCa(g.letra, r1 * 10.0, 10.0 / r2, 10.0, vermelho);
                ASSERT_TRUE(r.Ok()) << r.Erro;
                EXPECT_GE(r.Ca0 + 1e-9, linha) << "h/l1 " << r1 << " l1/l2 " << r2;
                EXPECT_GE(r.Ca0, 0.7 - 1e-9);
                linha = r.Ca0;
            }
            EXPECT_GE(linha + 1e-9, anterior);
            anterior = linha;
        }
    }
}
