// The coefficient diagrams drawn for known coefficients, checked by the colours of the pixels in
// their regions: outlines, arrow heads, hatched local zones, values, and what must stay blank.
#include "DiagramasCoef.h"

#include "CanvasImagem.h"
#include "platform/AplicacaoTeste.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zefira;

namespace {

bool Preto(const QImage& img, int x, int y) {
    return qGray(img.pixel(x, y)) < 100;
}

// Dark pixels in the box x0..x1, y0..y1 (inclusive).
int Escuros(const QImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += Preto(img, x, y);
    return n;
}

// Pixels that differ between two pictures of one size, in the box.
int Diferentes(const QImage& a, const QImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

void Guardar(const QImage& i, const char* n) {
    if (const char* d = std::getenv("ZEFIRA_FIGURAS")) i.save(QString(d) + "/" + n + ".png", "PNG");
}

class Diagramas : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(AplicacaoDeTeste(), nullptr); }
};

TEST_F(Diagramas, SetaDePontosIguaisNaoDesenhaNadaEAsOutrasTemPontaNoFim) {
    plat::CanvasImagem c(40, 40);
    DesenhaSeta(c, 20, 20, 20, 20);
    EXPECT_EQ(Escuros(c.Imagem(), 0, 0, 39, 39), 0);
    DesenhaSeta(c, 5, 20, 35, 20);
    // the head spreads off the shaft near the tip only
    EXPECT_GT(Escuros(c.Imagem(), 29, 18, 34, 19) + Escuros(c.Imagem(), 29, 21, 34, 22), 0);
    EXPECT_EQ(Escuros(c.Imagem(), 5, 17, 20, 19) + Escuros(c.Imagem(), 5, 21, 20, 23), 0);
    // and the brush comes back as it was
    EXPECT_EQ(c.Brush.Color(), plat::clWhite);
}

TEST_F(Diagramas, ParedesDesenhamAsMesmasSetasParaQualquerSinalSoOsNumerosMudam) {
    QImage pos, neg;
    DesenhaCpeParedes0(pos, 0.8, 0.5, 0.2, 0.7, 0.4);
    DesenhaCpeParedes0(neg, -0.8, -0.5, -0.2, -0.7, -0.4);
    ASSERT_EQ(pos.size(), QSize(273, 289));
    Guardar(pos, "paredes0");
    // the outline (2 pixels) and the inside of the plan
    EXPECT_EQ(Escuros(pos, 94, 180, 98, 180), 2);
    EXPECT_EQ(Escuros(pos, 173, 180, 177, 180), 2);
    EXPECT_FALSE(Preto(pos, 136, 190));
    // heads of the arrows on C point into the building, those on A1 away from it
    EXPECT_GT(Escuros(pos, 113, 93, 114, 98) + Escuros(pos, 116, 93, 117, 98), 2);
    EXPECT_GT(Escuros(pos, 62, 97, 67, 98) + Escuros(pos, 62, 100, 67, 101), 2);
    // the wind arrow
    EXPECT_GT(Escuros(pos, 134, 33, 135, 39) + Escuros(pos, 137, 33, 138, 39), 2);
    // the values are written where the plan says, and only there the pictures differ
    EXPECT_GT(Escuros(pos, 26, 110, 56, 122), 5);
    EXPECT_GT(Diferentes(pos, neg, 0, 100, 60, 215), 0);
    EXPECT_EQ(Diferentes(pos, neg, 76, 70, 195, 256), 0);

    QImage p90;
    DesenhaCpeParedes90(p90, 0.7, -0.5, -0.9, -0.5);
    ASSERT_EQ(p90.size(), QSize(273, 289));
    Guardar(p90, "paredes90");
    EXPECT_TRUE(Preto(p90, 106, 150));
    EXPECT_GT(Escuros(p90, 29, 142, 34, 143) + Escuros(p90, 29, 145, 34, 146), 2); // wind from the left
    EXPECT_GT(Escuros(p90, 40, 138, 72, 150), 5); // A
    EXPECT_GT(Escuros(p90, 205, 138, 240, 150), 5); // B
}

TEST_F(Diagramas, TelhadoPorTipoEVista) {
    const std::array<double, 6> v{-0.8, -0.6, -0.9, -0.7, 2.5, -0.3};
    QImage img;
    // The multi-storey building has no roof diagram: the picture is blank at its size.
    DesenhaCpeTelhado(img, 3, 0, v);
    ASSERT_EQ(img.size(), QSize(201, 257));
    EXPECT_EQ(Escuros(img, 0, 0, 200, 256), 0);

    // Two slopes at 0°: outline, ridge, wind arrow, six values.
    DesenhaCpeTelhado(img, 0, 0, v);
    EXPECT_TRUE(Preto(img, 100, 150));             // ridge
    EXPECT_GT(Escuros(img, 98, 33, 99, 39) + Escuros(img, 101, 33, 102, 39), 2); // wind arrow head
    EXPECT_GT(Escuros(img, 110, 163, 140, 175), 5); // val6

    // Local coefficients: hatched zones and legend, no wind arrow, the zone size three times.
    DesenhaCpeTelhado(img, 0, -1, v);
    Guardar(img, "telhado_local");
    const int hachura = Escuros(img, 56, 39, 98, 47);
    EXPECT_GT(hachura, 10);
    EXPECT_LT(hachura, 43 * 9); // hatched, not filled
    EXPECT_GT(Escuros(img, 102, 40, 110, 115), 20);
    EXPECT_GT(Escuros(img, 32, 211, 46, 225), 10);  // legend square
    EXPECT_GT(Escuros(img, 51, 210, 80, 222), 5);   // val1 beside it
    EXPECT_EQ(Escuros(img, 0, 110, 40, 131), 0);    // no wind arrow
    EXPECT_GT(Escuros(img, 0, 37, 26, 50), 5);      // val5 at the side
    EXPECT_GT(Escuros(img, 44, 8, 74, 20), 5);      // and twice above

    // One slope at -90°: the arrows come from the right, the profile sits above the plan.
    DesenhaCpeTelhado(img, 1, -90, v);
    EXPECT_GT(Escuros(img, 166, 126, 172, 130), 3);
    EXPECT_EQ(Escuros(img, 0, 126, 30, 130), 0);
    EXPECT_TRUE(Preto(img, 54, 25));

    // Arch at 90°: strips along the span and the leader lines out to both sides.
    DesenhaCpeTelhado(img, 2, 90, v);
    Guardar(img, "telhado_arco90");
    EXPECT_GT(Escuros(img, 60, 198, 80, 198), 15);
    EXPECT_GT(Escuros(img, 150, 198, 190, 198), 30);
}

TEST_F(Diagramas, PressaoInternaApontaParaDentroQuandoNegativa) {
    QImage neg, zero;
    DesenhaCpi(neg, 0, -0.3);
    DesenhaCpi(zero, 0, 0.0);
    ASSERT_EQ(neg.size(), QSize(250, 170));
    Guardar(neg, "cpi_neg");
    // section of the two-slope shed
    EXPECT_TRUE(Preto(neg, 25, 120));
    EXPECT_TRUE(Preto(neg, 225, 120));
    // heads: with Cpi < 0 at the inner ends, with Cpi = 0 at the outer ends (off the shaft row)
    auto cabecaEsquerda = [](const QImage& i) { return Escuros(i, 69, 112, 74, 113) + Escuros(i, 69, 115, 74, 117); };
    auto cabecaFora = [](const QImage& i) { return Escuros(i, 38, 112, 43, 113) + Escuros(i, 38, 115, 43, 117); };
    EXPECT_GT(cabecaEsquerda(neg), 0);
    EXPECT_EQ(cabecaFora(neg), 0);
    EXPECT_GT(cabecaFora(zero), 0);
    EXPECT_EQ(cabecaEsquerda(zero), 0);
    // the value in the middle
    EXPECT_GT(Escuros(neg, 105, 106, 145, 122), 5);
    // the multi-storey building has no section, but the arrows and the value
    QImage predio;
    DesenhaCpi(predio, 3, 0.2);
    EXPECT_FALSE(Preto(predio, 25, 120));
    EXPECT_GT(cabecaFora(predio), 0);
}

} // namespace
