// Connections drawn on the page "Ligações": hollow legs from the node along each bar, the
// selected ones in solid red, nothing for a hidden main bar, and the number and ratio texts.
#include "LigacoesTeste.h"

#include <QImage>

#include <cmath>
#include <cstdlib>

namespace {

class DesenhoLigacoesTeste : public LigacoesTeste {
protected:
    static constexpr std::int32_t Fundo = 0x000000, Lig = 0x00FF00, Texto = 0xFFFF00, Barra = 0x808080;

    void SetUp() override {
        LigacoesTeste::SetUp();
        v->Pagina = 5;
        v->clFundo = Fundo;
        v->clLig = Lig;
        v->clPontoTxt = Texto;
        v->clBarra = Barra;
        // Bars are drawn in their layer's colour: under the hollow of a leg there is a bar.
        Geo().Layers.Layer(0)->Cor = Barra;
        v->Exibir->NumLig = 1;
        v->Exibir->PercentualLig = 1;
        v->Exibir->CorLig = 0;
        // In plan: a beam along +x and one along +y from C (both long on screen), and a
        // truss bar along -x 20 units long.
        viga = NovaBarra(0, 0, 0, 300, 0, 0);
        viga2 = NovaBarra(0, 0, 0, 0, 300, 0);
        curta = NovaBarra(0, 0, 0, -20, 0, 0, 3);
        c = NoEm(0, 0, 0);
        lig = NovaLigacao(51, 0, c, {viga, viga2, curta});
    }
    std::int32_t Em(int x, int y) {
        return static_cast<std::int32_t>(v->Buffer->Pixel(x - v->JanelaEsquerda, y - v->JanelaTopo));
    }
    bool TemCor(int x1, int y1, int x2, int y2, std::int32_t cor) {
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                if (Em(x, y) == cor) return true;
        return false;
    }
    // QM_PASTA_IMAGENS keeps the pictures for a look.
    void Salvar(const char* nome) {
        const char* pasta = std::getenv("QM_PASTA_IMAGENS");
        if (pasta) v->Buffer->Imagem().save(QString::fromUtf8((std::string(pasta) + "/" + nome).c_str()));
    }

    CLinha *viga, *viga2, *curta;
    CPonto* c;
    CLigacao* lig;
};

TEST_F(DesenhoLigacoesTeste, PernasOcasNumeroERazao) {
    lig->Registro.Estado = 1;
    lig->Registro.Hipoteses.push_back({{}, 0.5f});
    Desenhar();
    Salvar("ligacao.png");
    const auto [cx, cy] = Pixel(0, 0, 0);
    const auto [xx, xy] = Pixel(300, 0, 0);
    ASSERT_GT(std::abs(xx - cx), 30); // the beam is long on screen: a 12-pixel leg
    const int sx = xx > cx ? 1 : -1;
    // Along the beam: the leg's edges in the connection colour, its middle hollow; past
    // 12 pixels only the bar.
    EXPECT_EQ(Em(cx + sx * 8, cy + 2), Lig);
    EXPECT_EQ(Em(cx + sx * 8, cy - 2), Lig);
    EXPECT_EQ(Em(cx + sx * 8, cy), Fundo);
    EXPECT_NE(Em(cx + sx * 20, cy + 2), Lig);
    // The truss bar 20 units long gets a leg of 0.3 of it, drawn thinner.
    const auto [tx, ty] = Pixel(-20, 0, 0);
    const int comprimento = std::abs(tx - cx);
    ASSERT_LT(comprimento, 30);
    EXPECT_EQ(Em(cx - sx * (comprimento * 3 / 10 - 1), cy + 1), Lig);
    EXPECT_NE(Em(cx - sx * (comprimento * 3 / 10 + 3), cy + 1), Lig);
    // The texts sit at the end of the last leg (the truss bar's): number above, ratio below.
    const int ex = cx - sx * (comprimento * 3 / 10);
    EXPECT_TRUE(TemCor(ex - 12, cy - 14, ex + 12, cy - 1, Texto));
    EXPECT_TRUE(TemCor(ex - 12, cy, ex + 30, cy + 14, Texto));

    // Selected: solid red, no hollow.
    c->Selecionado = true;
    viga->Selecionado = true;
    Desenhar();
    Salvar("ligacao_selecionada.png");
    EXPECT_EQ(Em(cx + sx * 8, cy), 0x0000FF);

    // The main bar hidden: nothing of the connection, even selected.
    viga->Visivel = false;
    Desenhar();
    const auto [yx, yy] = Pixel(0, 300, 0);
    const int sy = yy > cy ? 1 : -1;
    EXPECT_NE(Em(cx + 2, cy + sy * 8), 0x0000FF);
    EXPECT_NE(Em(cx + 2, cy + sy * 8), Lig);
}

} // namespace
