// Drawing primitives and bars: the usage colour scale, the arrow and rotated text, bar pens
// by page and type, labels, halo, end marks, local axes and the marks bars leave on nodes.
// Everything is checked on the primitives a recording canvas receives.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "CanvasGravador.h"
#include "FormatarValor.h"
#include "Gfx3DTeste.h"
#include "U_TiposBarra.h"

using plat::TipoPrimitiva;

namespace {

// Colours are written as 0x00BBGGRR, with red in the lowest byte, so 0x0000FF is red. These four
// differ from each other, so the colour of a recorded pen or font tells whether it came from the
// background, the selection, the label text or the layer.
constexpr std::int32_t Fundo = 0x000000, Selecao = 0x00AA11, TxtBarra = 0x123456, Camada = 0x3366CC;

// Fixture with one view drawing on a recording canvas. The view keeps a raw pointer to `tela`, so
// `tela` has to outlive it: it is declared before `v`, and TearDown drops `v` before the base
// fixture is torn down. Tests switch on the display options they need, call DesenharBarra by bar
// index, and read back the recorded primitives.
class BarrasTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        // Places the view origin at pixel (400, 300) with scale -256. The section symbol test
        // depends on the origin and the local axes test on the magnitude of the scale, so changing
        // either number breaks their expected points.
        v = std::make_unique<CGfx3D>(400, 300, -256, nullptr);
        v->DesenhoAtivo = 1;
        // The viewport covers the whole 800 x 600 canvas. Clipping, region flags and the arrow's
        // start check are all measured against these edges.
        v->JanelaEsquerda = 0, v->JanelaTopo = 0, v->JanelaDireita = 800, v->JanelaBase = 600;
        v->CanvasBuffer = &tela;
        v->clFundo = Fundo, v->clSelect = Selecao, v->clBarraTxt = TxtBarra;
        v->clEixoX = 0x0000F0, v->clEixoY = 0x00F000, v->clEixoZ = 0xF00000;
        // Stops of the usage scale, one for each 20 %, plus clDim101 for values outside 0 to 100.
        // Neighbouring stops differ in several channels, so a mixing error in any one of them
        // shows up.
        v->clDim0 = 0x00FF00, v->clDim20 = 0x10E020, v->clDim40 = 0x20C040, v->clDim60 = 0x30A060;
        v->clDim80 = 0x408080, v->clDim100 = 0x0000FF, v->clDim101 = 0xFF00FF;
        CLayer* l = g().Layers.Layer(0);
        l->Cor = Camada;
        l->TipoLinha = 1; // dash
    }
    void TearDown() override {
        v.reset();
        Gfx3DTeste::TearDown();
    }
    CGeometria& g() { return v->Modelo->Geometria; }

    // Adds a node whose screen position is set directly, so tests can state pixels without going
    // through the projection. Visivel and Aux start cleared because drawing a bar writes to both,
    // and tests check what it left there.
    CPonto* No(float tx, float ty) {
        auto* p = new CPonto(tx, ty, 0);
        p->TelaX = tx, p->TelaY = ty;
        p->Visivel = false, p->Aux = 0;
        g().Nos.Adicionar(p);
        return p;
    }
    // Bars are drawn by their position in Barras, so the order of the calls to this helper decides
    // the index passed to DesenharBarra. Type 3 is the default because it gives a pen one pixel
    // wide.
    CLinha* Barra(CPonto* a, CPonto* b, int tipo = 3) {
        auto* barra = new CLinha(a, b);
        barra->Tipo = tipo;
        g().Barras.Add(barra);
        return barra;
    }
    // A horizontal bar from (100, 100) to (200, 100), the only one.
    CLinha* BarraSimples(int tipo = 3) { return Barra(No(100, 100), No(200, 100), tipo); }

    // Filtering by kind keeps drawing order within the kind, which the halo and double-line tests
    // need, but it loses the order between kinds. Tests that care about that order read
    // Primitivas() instead.
    std::vector<plat::Primitiva> Linhas() const { return tela.DoTipo(TipoPrimitiva::Linha); }
    std::vector<plat::Primitiva> Textos() const { return tela.DoTipo(TipoPrimitiva::Texto); }

    plat::CanvasGravador tela{800, 600, 96};
    std::unique_ptr<CGfx3D> v;
};

// --------------------------------------------------------------------------- usage colour

TEST_F(BarrasTeste, CorPorPercentualMisturaPorFaixasDeVinte) {
    // Each channel is mixed as a + (b - a) * t / 20 in integers, where t is the distance from the
    // lower stop. At 85, t is 5: red is 128 + 635 / 20 = 159, green 128 - 32 = 96 and blue 64 - 16
    // = 48. Values on either side of 0 to 100 share clDim101 instead of being clamped to the
    // nearest stop.
    struct Caso {
        int p;
        plat::Cor esperada;
    } casos[] = {
        {0, 0x00FF00},
        {20, 0x10E020},
        {40, 0x20C040},
        {100, 0x0000FF},
        {-1, 0xFF00FF},
        {101, 0xFF00FF},
        {-500, 0xFF00FF},
        {30, 0x18D030}, // midpoint of clDim20 and clDim40
        {50, 0x28B050}, // midpoint of clDim40 and clDim60
        // Falling channels truncate toward zero: green 255 -> 224 at t = 10 gives 255 - 15.
        {10, plat::CorDeRgb(0x10, 0xFF - 15, 0x08)},
        // 80 -> 100: red 0x80 -> 0xFF, green 0x80 -> 0, blue 0x40 -> 0 at t = 5.
        {85, plat::CorDeRgb(0x80 + (0x7F * 5) / 20, 0x80 - (0x80 * 5) / 20, 0x40 - (0x40 * 5) / 20)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(static_cast<plat::Cor>(v->CorPorPercentual(c.p)), c.esperada) << "p = " << c.p;
}

// --------------------------------------------------------------------------- arrow and text

TEST_F(BarrasTeste, SetaTemLinhaECabecaPreenchidaNaCorDaCaneta) {
    tela.Pen.Color = 0x0000FF;
    tela.Brush.Style(plat::EstiloPincel::Clear);
    tela.Brush.Color(0x00FF00);
    // Clear is set again after the colour, so the brush is hollow at the start whatever assigning
    // a colour does to the style. The solid style checked at the end must then come from
    // DesenharSeta.
    tela.Brush.Style(plat::EstiloPincel::Clear);
    v->DesenharSeta(100, 100, 200, 100);

    const auto& p = tela.Primitivas();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Tipo, TipoPrimitiva::Linha);
    EXPECT_EQ(p[0].Pontos, (std::vector<plat::Ponto>{{100, 100}, {200, 100}}));
    EXPECT_EQ(p[1].Tipo, TipoPrimitiva::Poligono);
    // Tip at the end, base 90 % along, 9 % of the length to either side.
    EXPECT_EQ(p[1].Pontos, (std::vector<plat::Ponto>{{200, 100}, {190, 91}, {190, 109}}));
    EXPECT_EQ(p[1].Brush.Color(), 0x0000FFu);
    EXPECT_EQ(p[1].Brush.Style(), plat::EstiloPincel::Solid);
    // The brush colour comes back; the brush stays solid.
    EXPECT_EQ(tela.Brush.Color(), 0x00FF00u);
    EXPECT_EQ(tela.Brush.Style(), plat::EstiloPincel::Solid);
}

// A start outside the viewport is enough to drop the whole arrow, even though both rejected arrows
// end inside it; the arrow is not clipped. With equal ends there is no direction to build the head
// from, so nothing is drawn either. The viewport edges are inclusive.
TEST_F(BarrasTeste, SetaForaDaJanelaOuSemComprimentoNaoDesenha) {
    v->DesenharSeta(-1, 100, 50, 100);   // start left of the viewport, end inside
    v->DesenharSeta(100, 601, 100, 50);  // start below
    v->DesenharSeta(300, 300, 300, 300); // no length
    EXPECT_TRUE(tela.Primitivas().empty());
    v->DesenharSeta(800, 600, 700, 500); // the far corner still counts as inside
    EXPECT_EQ(tela.Primitivas().size(), 2u);
}

TEST_F(BarrasTeste, TextoRotacionadoUsaAlinhamentoEAnguloERestauraOCanvas) {
    tela.Font.Name = "Arial";
    tela.Font.Size = 9;
    tela.Font.Style = plat::EstiloFonte::Bold;
    tela.SetTextAlign(plat::AlinhaTexto::Left);
    // Coordinates and angle are truncated, not rounded: (10.9, 20.7) becomes (10, 20), and one
    // radian, 57.2958 degrees, becomes 572 tenths rather than 573.
    v->TextoRotacionado(tela, 10.9f, 20.7f, plat::AlinhaTexto::Baseline | plat::AlinhaTexto::Center, 99, 1.0f,
                        "abc");

    const auto t = Textos();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].Texto, "abc");
    EXPECT_EQ(t[0].Pontos[0], (plat::Ponto{10, 20}));
    EXPECT_EQ(t[0].Alinhamento, plat::AlinhaTexto::Baseline | plat::AlinhaTexto::Center);
    EXPECT_EQ(t[0].Font.Orientation, 572); // one radian in tenths of a degree
    EXPECT_EQ(t[0].Font.Size, 9);          // the size argument is not used
    EXPECT_EQ(t[0].Font.Name, "Arial");
    EXPECT_EQ(t[0].Font.Style, plat::EstiloFonte::Bold);
    EXPECT_EQ(t[0].Brush.Style(), plat::EstiloPincel::Clear);
    // Alignment and font orientation must be put back, since the canvas is shared with whatever is
    // drawn next and a leftover angle would tilt later texts.
    EXPECT_EQ(tela.TextAlign(), plat::AlinhaTexto::Left);
    EXPECT_EQ(tela.Font.Orientation, 0);
    EXPECT_EQ(tela.Brush.Style(), plat::EstiloPincel::Clear); // the clear brush stays

    v->Exibir->DesenharTextos = 0;
    // The count stays at the one text recorded earlier, so switching texts off stops the call
    // before it reaches the canvas.
    v->TextoRotacionado(tela, 10, 20, 0, 8, 0, "x");
    EXPECT_EQ(Textos().size(), 1u);
}

// --------------------------------------------------------------------------- bar pens

TEST_F(BarrasTeste, CanetaDaBarraPorPaginaTipoSelecaoEMarca) {
    constexpr int BarraNova = INT32_MIN; // the mark left as the constructor sets it
    // The rows fix the precedence: selection beats a mark, and a mark beats the type. A type 4 bar
    // is 2 pixels wide when plain but 1 when marked or selected. A mark changes width and style
    // but keeps the layer colour, and 0 is a real mark (solid), so only negative values such as -1
    // mean unmarked.
    struct Caso {
        const char* nome;
        int pagina, tipo;
        bool selecionada;
        int marca;
        plat::Cor cor;
        int largura;
        plat::EstiloCaneta estilo;
    } casos[] = {
        {"trelica", 1, 3, false, -1, Camada, 1, plat::EstiloCaneta::Dash},
        {"grelha", 1, 2, false, -1, Camada, 2, plat::EstiloCaneta::Dash},
        {"portico", 0, 4, false, -1, Camada, 2, plat::EstiloCaneta::Dash},
        {"terca", 2, 5, false, -1, Camada, 2, plat::EstiloCaneta::Dash},
        {"pavimento", 3, 8, false, -1, Camada, 2, plat::EstiloCaneta::Dash},
        {"concreto", 5, 7, false, -1, Camada, 3, plat::EstiloCaneta::Dash},
        {"cabo", 6, 9, false, -1, Camada, 1, plat::EstiloCaneta::Dash},
        {"selecionada", 1, 4, true, -1, Selecao, 1, plat::EstiloCaneta::Dot},
        {"selecionada no dimensionamento", 4, 7, true, -1, Selecao, 1, plat::EstiloCaneta::Dot},
        {"marcada", 1, 4, false, 3, Camada, 1, plat::EstiloCaneta::DashDot},
        {"marcada e selecionada", 1, 4, true, 3, Selecao, 1, plat::EstiloCaneta::Dot},
        // A new bar is unmarked: its type width and its layer's dashes show at once.
        {"barra nova", 1, 7, false, BarraNova, Camada, 3, plat::EstiloCaneta::Dash},
        {"marca zero", 1, 7, false, 0, Camada, 1, plat::EstiloCaneta::Solid},
        {"diafragma na edicao", 1, 10, false, -1, plat::clSilver, 1, plat::EstiloCaneta::Dash},
        {"diafragma selecionado", 2, 10, true, -1, Selecao, 1, plat::EstiloCaneta::Dot},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The model is emptied for each case so that the new bar is index 0 again. Bars go first
        // because they point to the nodes.
        g().Barras.LiberarTodas();
        g().Nos.LiberarTodas();
        tela.Limpar();
        CLinha* b = BarraSimples(c.tipo);
        b->Selecionado = c.selecionada;
        // For the "barra nova" row Marca is deliberately left untouched, so that row tests the
        // value the constructor gives and not one written here.
        if (c.marca != BarraNova) b->Marca = c.marca;
        v->Pagina = static_cast<std::uint8_t>(c.pagina);
        v->DesenharBarra(0, 0);
        const auto l = Linhas();
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].Pontos, (std::vector<plat::Ponto>{{100, 100}, {200, 100}}));
        EXPECT_EQ(l[0].Pen.Color, c.cor);
        EXPECT_EQ(l[0].Pen.Width, c.largura);
        EXPECT_EQ(l[0].Pen.Style, c.estilo);
    }
}

TEST_F(BarrasTeste, DimensionamentoColoreBarraETextoPelaRazao) {
    v->Pagina = 4;
    v->Exibir->DimCor = 1;
    v->Exibir->NumBarras = 1;
    CPonto* a = No(100, 100);
    CPonto* b = No(200, 100);
    CLinha* projetada = Barra(a, b, 4);
    // The mask counts how many ratios are kept; its bit positions are not indexes into Razoes. Two
    // bits are set, so entries 0 and 1 are valid and the larger magnitude, |-0.5|, gives 50 %.
    // Indexing by bit would pick entry 2 and give 90 %.
    projetada->Dimensionamento->MascaraRazoes = 0b101; // two ratios kept
    projetada->Dimensionamento->Razoes[0] = 0.3f;
    projetada->Dimensionamento->Razoes[1] = -0.5f;
    projetada->Dimensionamento->Razoes[2] = 0.9f; // beyond the kept ones
    CLinha* selecionada = Barra(a, b, 4);
    selecionada->Dimensionamento->MascaraRazoes = 1;
    selecionada->Dimensionamento->Razoes[0] = 1.2f;
    selecionada->Selecionado = true;
    Barra(a, b, 4); // no design results

    // The three bars lie on the same nodes, so the records differ only by what the bars themselves
    // hold: a ratio of 50 %, a selected bar at 120 %, and a bar without results that falls back to
    // the layer and label colours.
    for (int i = 0; i < 3; ++i)
        v->DesenharBarra(i, i);
    const auto l = Linhas();
    const auto t = Textos();
    ASSERT_EQ(l.size(), 3u);
    ASSERT_EQ(t.size(), 3u);
    const auto uso50 = static_cast<plat::Cor>(v->CorPorPercentual(50));
    EXPECT_EQ(l[0].Pen.Color, uso50);
    EXPECT_EQ(l[0].Pen.Width, 2);
    EXPECT_EQ(t[0].Font.Color, uso50);
    // Selected: dotted and thin in the selection colour, its label still in the usage colour.
    EXPECT_EQ(l[1].Pen.Color, static_cast<plat::Cor>(Selecao));
    EXPECT_EQ(l[1].Pen.Style, plat::EstiloCaneta::Dot);
    EXPECT_EQ(l[1].Pen.Width, 1);
    EXPECT_EQ(t[1].Font.Color, 0xFF00FFu); // above 100 %: clDim101
    EXPECT_EQ(l[2].Pen.Color, static_cast<plat::Cor>(Camada));
    EXPECT_EQ(t[2].Font.Color, static_cast<plat::Cor>(TxtBarra));

    // Off the design page the ratio is not looked at.
    tela.Limpar();
    v->Pagina = 1;
    v->DesenharBarra(0, 0);
    EXPECT_EQ(Linhas()[0].Pen.Color, static_cast<plat::Cor>(Camada));
}

TEST_F(BarrasTeste, VerificacaoDeFlechaNosResultados) {
    v->Pagina = 6;
    v->Exibir->VerificarFlecha = 1;
    CPonto* a = No(100, 100);
    CPonto* b = No(200, 100);
    const float razoes[] = {1.5f, 1.0f, 0.2f, 0.0f, -1.0f};
    // The deflection ratio travels in the bar's own Aux, times ten, because the callback receives
    // only the bar: 1.5 is stored as 15 and read back as 1.5.
    for (float r : razoes)
        Barra(a, b)->Aux = static_cast<int>(r * 10);
    v->ConsultasDesenho.RazaoFlecha = [](const CLinha& barra) { return barra.Aux / 10.0f; };
    for (int i = 0; i < 5; ++i)
        v->DesenharBarra(i, i);
    const auto l = Linhas();
    ASSERT_EQ(l.size(), 5u);
    // Above 1 is red, above 0 up to and including 1 is blue, and zero or less is silver, the same
    // colour used when there is no callback. Only the colour changes; the layer's dashes stay.
    const plat::Cor esperadas[] = {plat::clRed, plat::clBlue, plat::clBlue, plat::clSilver, plat::clSilver};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(l[i].Pen.Color, esperadas[i]) << i;
        EXPECT_EQ(l[i].Pen.Style, plat::EstiloCaneta::Dash) << i;
    }
    // Unbound, a bar has no allowed deflection.
    tela.Limpar();
    v->ConsultasDesenho.RazaoFlecha = nullptr;
    v->DesenharBarra(0, 0);
    EXPECT_EQ(Linhas()[0].Pen.Color, plat::clSilver);
}

TEST_F(BarrasTeste, SombraPorOrdemDasBarras) {
    v->Exibir->Sombra = 1;
    CPonto* a = No(100, 100);
    CPonto* b = No(200, 100);
    for (int i = 0; i < 4; ++i)
        Barra(a, b)->Selecionado = i == 1; // selection does not matter
    for (int i = 0; i < 4; ++i)
        v->DesenharBarra(i, i);
    const auto l = Linhas();
    ASSERT_EQ(l.size(), 4u);
    // With four bars the grey falls by 51 for each one, 255 - 51 * (i + 1), from light to dark.
    // The selected bar at index 1 still gets 153, so shading overrides the selection colour.
    const int cinzas[] = {204, 153, 102, 51};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l[i].Pen.Color, plat::CorDeRgb(cinzas[i], cinzas[i], cinzas[i])) << i;
}

// --------------------------------------------------------------------------- scene marks

TEST_F(BarrasTeste, BarrasOcultasNaoDesenhamNemMarcamNos) {
    CLayer* oculto = g().Layers.Adicionar("oculto");
    oculto->Visivel = false;
    // Each row has a single reason for the bar to be hidden. Type 10 is shown only on the editing
    // pages and only with ExibirDR on, so the rows for pages 0 and 6 keep that option on to
    // isolate the page rule. A null layer is not a reason for hiding.
    struct Caso {
        const char* nome;
        int pagina;
        bool barraVisivel;
        CLayer* layer;
        int tipo;
        bool exibirDR;
    } casos[] = {
        {"layer oculto", 1, true, oculto, 3, true},
        {"barra oculta", 1, false, nullptr, 3, true},
        {"diafragma no inicio", 0, true, nullptr, 10, true},
        {"diafragma nos resultados", 6, true, nullptr, 10, true},
        {"diafragma sem ExibirDR", 1, true, nullptr, 10, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        g().Barras.LiberarTodas();
        g().Nos.LiberarTodas();
        tela.Limpar();
        CLinha* b = BarraSimples(c.tipo);
        b->Visivel = c.barraVisivel;
        b->Layer = c.layer;
        v->Pagina = static_cast<std::uint8_t>(c.pagina);
        v->Exibir->ExibirDR = c.exibirDR;
        v->DesenharBarra(0, 0);
        EXPECT_TRUE(tela.Primitivas().empty());
        // The nodes were created with these marks cleared, so this shows that visibility is
        // decided before the nodes are touched. Marking first would make the nodes of hidden bars
        // look as if they were in use.
        EXPECT_FALSE(b->NoInicial->Visivel);
        EXPECT_EQ(b->NoInicial->Aux, 0);
        EXPECT_EQ(b->NoFinal->Aux, 0);
    }
}

TEST_F(BarrasTeste, BarrasDesenhadasMarcamVisivelContagemERegiaoDosNos) {
    // The centre node is shared by the three bars, so its Aux must count up to 3 while the others
    // reach 1. The outer nodes lie off the screen in different directions to exercise the region
    // flags, alone and combined.
    CPonto* centro = No(400, 300);
    CPonto* direita = No(900, 300); // right of the viewport
    CPonto* acima = No(400, -50);   // above it
    CPonto* longe = No(-100, 700);  // left of and below it
    Barra(centro, direita);
    Barra(centro, acima);
    Barra(centro, longe);
    CLinha* semLayer = g().Barras.Barra(0);
    semLayer->Layer = nullptr;
    for (CEntidade* e : g().Nos)
        static_cast<CPonto*>(e)->RegiaoTela = 99;

    for (int i = 0; i < 3; ++i)
        v->DesenharBarra(i, i);
    EXPECT_EQ(semLayer->Layer, g().Layers.Layer(0)); // a bar without a layer gets the first
    for (CPonto* p : {centro, direita, acima, longe})
        EXPECT_TRUE(p->Visivel);
    EXPECT_EQ(centro->Aux, 3);
    EXPECT_EQ(direita->Aux, 1);
    EXPECT_EQ(centro->RegiaoTela, 0);
    EXPECT_EQ(direita->RegiaoTela, CGfx3D::RegiaoDireita);
    EXPECT_EQ(acima->RegiaoTela, CGfx3D::RegiaoAcima);
    // Flags combine when a node is beyond two edges, yet one edge may do the clipping. The bar
    // from (400, 300) to (-100, 700) meets y = 600 at three quarters of its length, x = 400 - 375
    // = 25, before it would reach x = 0.
    EXPECT_EQ(longe->RegiaoTela, CGfx3D::RegiaoEsquerda | CGfx3D::RegiaoAbaixo);
    // Only the parts inside the viewport are drawn.
    for (const auto& l : Linhas())
        for (const plat::Ponto& p : l.Pontos) {
            EXPECT_GE(p.X, 0);
            EXPECT_LE(p.X, 800);
            EXPECT_GE(p.Y, 0);
            EXPECT_LE(p.Y, 600);
        }

    // A bar that lacks an end node is skipped, and so is drawing while drawing is off.
    tela.Limpar();
    v->DesenhoAtivo = 0;
    v->DesenharBarra(0, 0);
    v->DesenhoAtivo = 1;
    g().Barras.Barra(1)->NoFinal = nullptr;
    v->DesenharBarra(1, 1);
    EXPECT_TRUE(tela.Primitivas().empty());
    // Still 3, so neither the call with drawing off nor the bar without an end node raised the
    // count. Both checks have to come before the nodes are marked, or repeated draws would leave
    // wrong counts.
    EXPECT_EQ(centro->Aux, 3);
}

// --------------------------------------------------------------------------- labels

TEST_F(BarrasTeste, PrimeiroRotuloComNumeroTipoCombinadaEVigaMista) {
    v->Exibir->NumBarras = 1;
    v->Exibir->TipoBarras = 1;
    v->Exibir->Combinadas = 1;
    v->Exibir->VigasMistas = 1;
    CPonto* a = No(100, 100);
    Barra(a, No(100, 200), 4); // downwards on the screen
    CLinha* combinada = Barra(a, No(300, 100), 4);
    combinada->IdCombinada = 7;
    // The label shows the position in this list, not the id: 7 is the second entry, so the text is
    // CMB2. A composite beam shows its id directly, hence VM5.
    g().Barras.Combinadas = {3, 7};
    CLinha* mista = Barra(a, No(300, 100), 2);
    mista->IdVigaMista = 5;
    int pedidos = 0;
    int aba = 0;
    // Stands in for the host window: it answers with the current tab and counts how often it was
    // asked. The count matters because the tab should be requested only when a combined member is
    // about to be labelled on page 4, once for the three bars here and not at all on page 1.
    v->OnMensagemGfx = [&](const std::string& nome, const void*) {
        if (nome == "PEGAR_pc_DimEsq_INDEX") ++pedidos;
        return aba;
    };

    v->Pagina = 1; // combined members and composite beams only on the design page
    for (int i = 0; i < 3; ++i)
        v->DesenharBarra(i, i);
    auto t = Textos();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].Texto, "1 PE");
    EXPECT_EQ(t[0].Pontos[0], (plat::Ponto{100, 150}));
    EXPECT_EQ(t[0].Alinhamento, plat::AlinhaTexto::Top | plat::AlinhaTexto::Center);
    // Canvas angles grow counterclockwise while screen y grows downwards, so a bar going down the
    // screen gets -90 degrees. The tolerance of one tenth absorbs float truncation.
    EXPECT_NEAR(t[0].Font.Orientation, -900, 1); // along the bar, which goes down the screen
    EXPECT_EQ(t[0].Font.Color, static_cast<plat::Cor>(TxtBarra));
    EXPECT_EQ(t[1].Texto, "2 PE");
    EXPECT_EQ(t[1].Font.Orientation, 0);
    EXPECT_EQ(t[2].Texto, "3 GR");
    EXPECT_EQ(pedidos, 0);

    tela.Limpar();
    v->Pagina = 4;
    for (int i = 0; i < 3; ++i)
        v->DesenharBarra(i, i);
    t = Textos();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1].Texto, "2 PE CMB2");
    EXPECT_EQ(t[2].Texto, "3 GR VM5");
    EXPECT_EQ(pedidos, 1);

    // The design-groups tab leaves the combined member out.
    tela.Limpar();
    aba = 3;
    // With number and type off, the combined mark is all bar 1 could still say, so an empty list
    // proves that tab 3 removes it. It also shows that an empty label produces no text call.
    v->Exibir->NumBarras = 0;
    v->Exibir->TipoBarras = 0;
    v->DesenharBarra(1, 1);
    v->DesenharBarra(0, 0); // nothing to say: no text
    EXPECT_TRUE(Textos().empty());
}

TEST_F(BarrasTeste, SegundoRotuloComPercentualEPerfilNoDimensionamento) {
    v->Pagina = 4;
    v->Exibir->PercentualDim = 1;
    v->Exibir->NomePerfil = 1;
    CPonto* a = No(100, 100);
    CPonto* b = No(300, 100);
    CLinha* projetada = Barra(a, b);
    std::strcpy(projetada->Dimensionamento->Perfil, "W 150 x 13");
    CLinha* curto = Barra(a, b);
    std::strcpy(curto->Dimensionamento->Perfil, "W 150");
    v->ConsultasDesenho.BarraDimensionada = [&](const CLinha& barra) { return &barra == projetada; };
    // Returns the same ratio for any record, so the question mark in the second bar's label can
    // come only from BarraDimensionada answering false.
    v->ConsultasDesenho.MaiorRazaoDimensionamento = [](const S_DadosDimensionamento&) { return 0.85f; };

    v->DesenharBarra(0, 0);
    v->DesenharBarra(1, 1);
    auto t = Textos();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].Texto, FormatarValor(0.85f) + " / W 150 x 13");
    // This label sits on its baseline at the middle of the bar, while the first label hangs from
    // its top at the same point, so both fit on one bar without overlapping.
    EXPECT_EQ(t[0].Alinhamento, plat::AlinhaTexto::Baseline | plat::AlinhaTexto::Center);
    EXPECT_EQ(t[0].Pontos[0], (plat::Ponto{200, 100}));
    EXPECT_EQ(t[1].Texto, "? / ?"); // not designed; a name of five characters

    // Labels go with the texts: none while they are switched off.
    tela.Limpar();
    v->Exibir->DesenharTextos = 0;
    v->DesenharBarra(0, 0);
    EXPECT_TRUE(Textos().empty());
    EXPECT_EQ(Linhas().size(), 1u);
}

TEST_F(BarrasTeste, SimboloDaSecaoNoDimensionamento) {
    v->Pagina = 4;
    v->Exibir->ExibirSecao = 1;
    // At scale 1 one section unit is one pixel, so the expected points follow by hand: (10, 10)
    // lands on (400 + 10, 300 - 10) = (410, 290).
    v->MatrizVista.DefinirEscala(1.0f);
    CLinha* b = BarraSimples();
    // These hold the index of the last point, not the number of points: 2 gives a polyline of
    // three points and 1 gives one of two.
    b->SecaoUltimo1 = 2;
    b->SecaoUltimo2 = 1;
    const float p1[3][3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            b->SecaoPontos1[k][j] = p1[k][j];
    b->SecaoPontos2[1][0] = -10;

    v->DesenharBarra(0, 0);
    const auto poli = tela.DoTipo(TipoPrimitiva::Polilinha);
    ASSERT_EQ(poli.size(), 2u);
    // Screen y grows downwards from the origin pixel (400, 300).
    EXPECT_EQ(poli[0].Pontos, (std::vector<plat::Ponto>{{400, 300}, {410, 300}, {410, 290}}));
    EXPECT_EQ(poli[1].Pontos, (std::vector<plat::Ponto>{{400, 300}, {390, 300}}));
    EXPECT_EQ(poli[0].Pen.Color, static_cast<plat::Cor>(Camada));

    tela.Limpar();
    v->Pagina = 1;
    v->DesenharBarra(0, 0);
    EXPECT_TRUE(tela.DoTipo(TipoPrimitiva::Polilinha).empty());
}

// --------------------------------------------------------------------------- halo, composite beams

TEST_F(BarrasTeste, HaloDaBarraSalienteConformeOFundo) {
    BarraSimples(4);
    // BarraSaliente is a bar index, so 0 highlights the first bar and -1 none. The halo is drawn
    // first and one pixel wider, 3 under 2; in the reverse order it would hide the bar.
    v->Exibir->BarraSaliente = 0;
    v->DesenharBarra(0, 0);
    auto l = Linhas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Pen.Width, 3);
    EXPECT_EQ(l[0].Pen.Color, plat::clLime); // dark background
    EXPECT_EQ(l[1].Pen.Width, 2);
    EXPECT_EQ(l[1].Pen.Color, static_cast<plat::Cor>(Camada));

    tela.Limpar();
    v->clFundo = 0xFFFFFF;
    v->DesenharBarra(0, 0);
    l = Linhas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Pen.Color, plat::clGreen);

    tela.Limpar();
    v->Exibir->BarraSaliente = -1;
    v->DesenharBarra(0, 0);
    EXPECT_EQ(Linhas().size(), 1u);
}

TEST_F(BarrasTeste, VigaMistaEmLinhaDuplaOcaNoDimensionamento) {
    CLinha* b = BarraSimples(2);
    b->IdVigaMista = 2;
    v->Pagina = 4;
    v->DesenharBarra(0, 0);
    const auto l = Linhas();
    // The hollow look is a 4 pixel line in the bar colour with a 2 pixel line in the background
    // colour on top, leaving one pixel on each side. Swapping the order would cover the inner
    // line.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].Pen.Width, 4);
    EXPECT_EQ(l[0].Pen.Color, static_cast<plat::Cor>(Camada));
    EXPECT_EQ(l[1].Pen.Width, 2);
    EXPECT_EQ(l[1].Pen.Color, static_cast<plat::Cor>(Fundo));
    EXPECT_EQ(tela.Pen.Width, 1); // back to 1 after the bar

    // Its colour is the composite beam's ratio, not the bar's own record.
    tela.Limpar();
    v->Exibir->DimCor = 1;
    b->Dimensionamento->MascaraRazoes = 1;
    // The bar's own record says 10 % and the callback 50 %, so the colour tells which source was
    // used. The callback gets IdVigaMista, not the bar index.
    b->Dimensionamento->Razoes[0] = 0.1f;
    std::int32_t pedida = 0;
    v->ConsultasDesenho.RazaoVigaMista = [&](std::int32_t id) {
        pedida = id;
        return 0.5f;
    };
    v->DesenharBarra(0, 0);
    EXPECT_EQ(pedida, 2);
    EXPECT_EQ(Linhas()[0].Pen.Color, static_cast<plat::Cor>(v->CorPorPercentual(50)));

    tela.Limpar();
    v->Pagina = 2;
    v->DesenharBarra(0, 0);
    EXPECT_EQ(Linhas().size(), 1u);
}

// --------------------------------------------------------------------------- end marks

TEST_F(BarrasTeste, MarcasDeLiberacaoNasExtremidades) {
    v->Exibir->Descontinuidades = 1;
    CLinha* b = BarraSimples();
    // One released rotation is enough to mark its end of the bar; index 4 belongs to the start and
    // 11 to the end.
    b->Liberacoes[4] = true;  // start, rotation y
    b->Liberacoes[11] = true; // end, rotation z
    v->DesenharBarra(0, 0);
    const auto e = tela.DoTipo(TipoPrimitiva::Elipse);
    ASSERT_EQ(e.size(), 2u);
    // Boxes are 6 pixels wide with centres 9 pixels from the node: 109 from the start at 100 and
    // 191 from the end at 200. Each circle thus reaches 12 pixels along the bar, the length below
    // which no mark is drawn.
    EXPECT_EQ(e[0].Pontos, (std::vector<plat::Ponto>{{106, 97}, {112, 103}}));
    EXPECT_EQ(e[1].Pontos, (std::vector<plat::Ponto>{{188, 96}, {194, 102}})); // one pixel higher
    EXPECT_EQ(e[0].Pen.Color, plat::clRed);
    EXPECT_EQ(e[0].Pen.Width, 1);
    EXPECT_EQ(e[0].Brush.Color(), static_cast<plat::Cor>(Fundo));
    EXPECT_EQ(e[0].Brush.Style(), plat::EstiloPincel::Solid);

    // Only the end that is released; nothing on a bar shorter than 12 pixels on the screen.
    tela.Limpar();
    b->Liberacoes[4] = false;
    v->DesenharBarra(0, 0);
    ASSERT_EQ(tela.DoTipo(TipoPrimitiva::Elipse).size(), 1u);
    tela.Limpar();
    b->NoFinal->TelaX = 111;
    v->DesenharBarra(0, 0);
    EXPECT_TRUE(tela.DoTipo(TipoPrimitiva::Elipse).empty());
    tela.Limpar();
    // The length is restored before the option is turned off, so the missing mark can be due only
    // to the option.
    b->NoFinal->TelaX = 200;
    v->Exibir->Descontinuidades = 0;
    v->DesenharBarra(0, 0);
    EXPECT_TRUE(tela.DoTipo(TipoPrimitiva::Elipse).empty());
}

TEST_F(BarrasTeste, MarcasDeSemiRigidezDeUmMilimetro) {
    v->Exibir->NosSR = 1;
    CLinha* b = BarraSimples();
    b->SemiRigidezInicial = 1000;
    // Only the magnitude counts: a negative stiffness marks its end too, while 0.0005 is small
    // enough to count as none.
    b->SemiRigidezFinal = -0.5f;
    v->DesenharBarra(0, 0);
    auto e = tela.DoTipo(TipoPrimitiva::Elipse);
    // r = ceil(96 / 25.4) = 4 pixels; centres 5 r from each end.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].Pontos, (std::vector<plat::Ponto>{{116, 96}, {124, 104}}));
    EXPECT_EQ(e[1].Pontos, (std::vector<plat::Ponto>{{176, 96}, {184, 104}}));
    EXPECT_EQ(e[0].Pen.Color, plat::clBlue);
    EXPECT_EQ(e[0].Pen.Width, 2);

    tela.Limpar();
    b->SemiRigidezFinal = 0.0005f; // not semi-rigid
    v->DesenharBarra(0, 0);
    EXPECT_EQ(tela.DoTipo(TipoPrimitiva::Elipse).size(), 1u);
    tela.Limpar();
    b->NoFinal->TelaX = 115; // shorter than 4 r
    v->DesenharBarra(0, 0);
    EXPECT_TRUE(tela.DoTipo(TipoPrimitiva::Elipse).empty());
}

// --------------------------------------------------------------------------- local axes

TEST_F(BarrasTeste, EixosLocaisComoSetasZXYDoMeioDaBarra) {
    v->MatrizVista.DefinirVista(1.0f, -0.9f, 0.0f, 0.7f);
    v->MatrizVista.DefinirEscala(CGfx3D::EscalaDaMatriz(v->Escala));
    // Adds a node given in model coordinates and projects its screen position at once, since the
    // bar is drawn from the TelaX and TelaY stored in the node. The view's angles and scale must
    // therefore be set before this is called.
    auto noModelo = [&](float x, float y, float z) {
        auto* p = new CPonto(x, y, z);
        p->TelaX = x, p->TelaY = y, p->TelaZ = z;
        v->Projetar(p->TelaX, p->TelaY, p->TelaZ);
        g().Nos.Adicionar(p);
        return p;
    };
    Barra(noModelo(0, 0, 0), noModelo(200, 0, 0), 4);
    v->Exibir->EixosLocais = 1;
    v->DesenharBarra(0, 0);

    const auto l = Linhas();
    ASSERT_EQ(l.size(), 4u); // the bar, then three arrows
    EXPECT_EQ(tela.DoTipo(TipoPrimitiva::Poligono).size(), 3u);
    EXPECT_EQ(l[1].Pen.Color, 0xF00000u); // z
    EXPECT_EQ(l[2].Pen.Color, 0x0000F0u); // x
    EXPECT_EQ(l[3].Pen.Color, 0x00F000u); // y
    float mx = 100, my = 0, mz = 0;
    // Projetar works in place: each trio goes in as model coordinates and comes out as pixels. The
    // middle of the 200 long bar is x = 100 and the x arrow ends at 100 + 256 * 0.25 = 164. The
    // casts truncate, as the drawing does.
    v->Projetar(mx, my, mz);
    float tx = 100 + 64, ty = 0, tz = 0; // |Escala| x 0.25 along the bar
    v->Projetar(tx, ty, tz);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(l[i].Pen.Width, 1);
        EXPECT_EQ(l[i].Pen.Style, plat::EstiloCaneta::Solid);
        EXPECT_EQ(l[i].Pontos[0], (plat::Ponto{static_cast<int>(mx), static_cast<int>(my)}));
    }
    EXPECT_EQ(l[2].Pontos[1], (plat::Ponto{static_cast<int>(tx), static_cast<int>(ty)}));

    // Not while texts are off, nor on a rigid diaphragm.
    tela.Limpar();
    v->Exibir->DesenharTextos = 0;
    v->DesenharBarra(0, 0);
    EXPECT_EQ(Linhas().size(), 1u);
    tela.Limpar();
    v->Exibir->DesenharTextos = 1;
    // A type 10 bar is drawn only on an editing page, so without this change the count would be 0
    // and say nothing about the axes.
    v->Pagina = 1;
    g().Barras.Barra(0)->Tipo = 10;
    v->DesenharBarra(0, 0);
    EXPECT_EQ(Linhas().size(), 1u);
}

// --------------------------------------------------------------------------- pages and validators

TEST(PrimitivasLivres, PaginaDeEdicaoEValidadores) {
    EXPECT_TRUE(PontoNoRetangulo(0, 0, 0, 0, 10, 10));
    EXPECT_TRUE(PontoNoRetangulo(10, 10, 0, 0, 10, 10));
    EXPECT_FALSE(PontoNoRetangulo(10.01f, 5, 0, 0, 10, 10));

    EXPECT_TRUE(ValidarCaracteres("", "abc"));
    EXPECT_TRUE(ValidarCaracteres("cab", "abc"));
    EXPECT_FALSE(ValidarCaracteres("abd", "abc"));

    // An empty text or a character other than digits and signs gives the default, -9. Signs are
    // accepted anywhere, but reading stops at a misplaced one, so "5-3" gives 5 and a lone "-"
    // gives 0. Too large a number saturates at the 32-bit maximum instead of giving the default.
    struct CasoInteiro {
        const char* texto;
        int esperado;
    } inteiros[] = {{"42", 42}, {"-17", -17}, {"+5", 5},   {"-", 0},
                    {"", -9},   {"4a", -9},   {"1.5", -9}, {"99999999999", 2147483647},
                    {"5-3", 5}};
    for (const auto& c : inteiros)
        EXPECT_EQ(TextoParaInteiro(c.texto, -9), c.esperado) << c.texto;

    // Stricter than the integer version: the whole text must form one number, so "1-2" and a lone
    // "-" give the default. Surrounding blanks are ignored, a decimal comma is rejected, and a
    // value beyond float range, such as 1e39, gives the default rather than infinity.
    struct CasoReal {
        const char* texto;
        float esperado;
    } reais[] = {{"1.5e3", 1500.0f}, {"-2.25", -2.25f}, {"+.5", 0.5f},  {"1,5", -9.0f}, {"", -9.0f},
                 {"abc", -9.0f},     {"-", -9.0f},      {"1e999", -9.0f}, {"2..5", -9.0f}, {"1-2", -9.0f},
                 {"1e", -9.0f},      {"1e39", -9.0f},   {"3.4e38", 3.4e38f}, {" 12.5\t", 12.5f}, {" ", -9.0f}};
    for (const auto& c : reais)
        EXPECT_EQ(TextoParaReal(c.texto, -9.0f), c.esperado) << c.texto;
    // The default comes back unchanged. Equality is used here, so ValorIndefinido has to be an
    // ordinary number; a NaN would never compare equal.
    EXPECT_EQ(TextoParaReal("x", ValorIndefinido), ValorIndefinido);
}

TEST_F(BarrasTeste, PaginasDeEdicao) {
    for (int p = 0; p <= 6; ++p) {
        v->Pagina = static_cast<std::uint8_t>(p);
        EXPECT_EQ(v->PaginaDeEdicao(), p == 1 || p == 2) << p;
    }
}

} // namespace
