// Connections drawn on the page "Ligações": hollow legs from the node along each bar, the
// selected ones in solid red, nothing for a hidden main bar, and the number and ratio texts.
#include "LigacoesTeste.h"

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <map>

#include "C_VigaMista.h"
#include "FormatarValor.h"
#include "c_ListaGrupos.h"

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

namespace {

class DestaquesTeste : public LigacoesTeste {
protected:
    void SetUp() override {
        LigacoesTeste::SetUp();
        v->clFundo = 0;
        Geo().Layers.Layer(0)->Cor = 0x808080;
        v->OnMensagemGfx = [this](const std::string& nome, const void*) -> int {
            const auto it = respostas.find(nome);
            return it == respostas.end() ? 0 : it->second;
        };
    }
    // Two pixels beside the bar's line, which the bar itself draws over: inside a wide
    // highlight only.
    std::int32_t Em(float x, float y) {
        const auto [px, py] = Pixel(x, y, 0);
        return static_cast<std::int32_t>(v->Buffer->Pixel(px - v->JanelaEsquerda, py - v->JanelaTopo + 2));
    }
    std::map<std::string, int> respostas;
};

TEST_F(DestaquesTeste, GrupoCombinadaEVigaMistaDaPaginaDeDimensionamento) {
    CLinha* a = NovaBarra(0, 0, 0, 200, 0, 0);
    CLinha* b = NovaBarra(0, 100, 0, 200, 100, 0);
    CLinha* dr = NovaBarra(0, 200, 0, 200, 200, 0, 10);
    CGrupo* grupo = v->Modelo->Grupos.Adicionar("G1");
    a->IdGrupo = dr->IdGrupo = grupo->Id;
    b->IdCombinada = 7;
    Geo().Barras.Combinadas = {3, 7};
    v->Modelo->Travamentos.AdicionarVigaMista(2, false);
    a->IdVigaMista = 2;
    v->Pagina = 4;

    // The groups tab: the group's bar in red, the rigid diaphragm leaves the group.
    respostas = {{"PEGAR_pc_DimEsq_INDEX", 3}, {"PEGAR_GRUPODIM_INDEX", 0}};
    Desenhar();
    EXPECT_EQ(Em(100, 0) & 0xFFFFFF, 0x0000FF);
    EXPECT_EQ(dr->IdGrupo, -1);
    EXPECT_NE(Em(100, 100) & 0xFFFFFF, 0x0000FF);

    // Another tab: the combined member at position 1 of the list (number 7).
    v->Exibir->Combinadas = 1;
    respostas = {{"PEGAR_pc_DimEsq_INDEX", 0}, {"PEGAR_CMB_INDEX", 1}};
    Desenhar();
    EXPECT_EQ(Em(100, 100) & 0xFFFFFF, 0x0000FF);
    EXPECT_NE(Em(100, 0) & 0xFFFFFF, 0x0000FF);

    // The composite beam 2 in lime.
    v->Exibir->VigasMistas = 1;
    respostas = {{"PEGAR_pc_DimEsq_INDEX", 0}, {"PEGAR_CMB_INDEX", -1}, {"PEGAR_VM_INDEX", 2}};
    Desenhar();
    EXPECT_EQ(Em(100, 0) & 0xFFFFFF, 0x00FF00);
}

TEST_F(DestaquesTeste, InformacaoDoNoSobOCursor) {
    EXPECT_EQ(v->InfoNoCursor(400, 300), "Não há nós na estrutura");
    // Two nodes 8 pixels apart on drawn bars, and a selected node on no bar.
    NovaBarra(0, 0, 0, 0, 300, 0);
    NovaBarra(8, 0, 0, 300, 0, 0);
    auto* solto = new CPonto(100, 100, 0);
    Geo().Nos.Adicionar(solto);
    solto->Selecionado = true;
    Desenhar();
    const auto [x, y] = Pixel(4, 0, 0);
    const std::string texto = v->InfoNoCursor(x, y);
    EXPECT_EQ(v->NoCursor, NoEm(8, 0, 0));
    EXPECT_NE(texto.find("(Ponto " + std::to_string(Geo().Nos.IndexOf(NoEm(8, 0, 0)) + 1) + ":8;0;0)"),
              std::string::npos)
        << texto;
    const auto [sx, sy] = Pixel(100, 100, 0);
    EXPECT_EQ(v->InfoNoCursor(sx, sy).find("Ponto"), std::string::npos);
    EXPECT_EQ(v->NoCursor, nullptr);

    // The results page with the deformed shape: the node's displacements, nothing elsewhere.
    v->Pagina = 6;
    v->Modelo->DiagramaAtual.Tipo = 0;
    CPonto* no = NoEm(0, 300, 0);
    no->Deslocamentos[0] = 0.5f;
    const auto [nx, ny] = Pixel(0, 300, 0);
    EXPECT_EQ(v->InfoNoCursor(nx, ny), "Deslocamento do nó " + std::to_string(Geo().Nos.IndexOf(no) + 1) +
                                           ": dx= " + FormatarValor(0.5) + "cm, dy= 0cm, dz= 0cm");
    EXPECT_EQ(v->InfoNoCursor(sx, sy), "");
}

} // namespace
