// What the scene shows at the nodes and around the model, read from the recorded
// primitives: which nodes are drawn, their markers and numbers, bracing marks, springs, the
// support symbol of each restraint pattern, the axis tripod and the alignment axes.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CanvasGravador.h"
#include "Gfx3DTeste.h"

using plat::Primitiva;
using plat::TipoPrimitiva;

namespace {

// Each colour differs from the others, so a colour check tells which setting of the view a pen,
// brush or font was taken from. A new entry has to stay distinct for the same reason.
constexpr plat::Cor Fundo = 0x101010, Barra = 0x202020, EixoX = 0x0000F0, EixoY = 0x00F000, EixoZ = 0xF00000,
                    Selecao = 0x00F0F0, PontoTxt = 0x303030, Ponto = 0x404040;

// One line per primitive: its kind, its points and its text.
std::string Descrever(const Primitiva& p) {
    // Indexed by the numeric value of TipoPrimitiva, without a bounds check, so the names must
    // keep the order of that enumeration.
    static const char* const nomes[] = {"Linha",
                                        "Retangulo",
                                        "PreencherRetangulo",
                                        "MolduraRetangulo",
                                        "Elipse",
                                        "Arco",
                                        "Pizza",
                                        "Poligono",
                                        "Polilinha",
                                        "Pixel",
                                        "Texto",
                                        "TextoRetangulo",
                                        "CopiaRetangulo",
                                        "Figura"};
    std::string s = nomes[static_cast<int>(p.Tipo)];
    // Points come before the text: a text "1" at (97, 83) reads "Texto 97,83 1", and a marker
    // reads "Elipse 98,98 102,102".
    for (const plat::Ponto& q : p.Pontos)
        s += " " + std::to_string(q.X) + "," + std::to_string(q.Y);
    if (!p.Texto.empty()) s += " " + p.Texto;
    return s;
}

// Keeps the drawing order, so comparing two lists checks what is painted over what as well as the
// shapes. Colours and styles are not in the text and need checks of their own.
std::vector<std::string> Descrever(const std::vector<Primitiva>& ps) {
    std::vector<std::string> r;
    for (const Primitiva& p : ps)
        r.push_back(Descrever(p));
    return r;
}

// Runs a view without a window against a recording canvas. Tests put nodes straight at screen
// positions, skip the projection, and compare the recorded primitives as text.
class NosTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        vista = std::make_unique<CGfx3D>(nullptr);
        CGfx3D& v = *vista;
        v.DesenhoAtivo = 1;
        // The view draws through a plain pointer into the fixture's recorder, so the recorder has
        // to outlive the drawing calls.
        v.CanvasBuffer = &tela;
        v.JanelaEsquerda = 0;
        v.JanelaTopo = 0;
        // The viewport is as large as the recorder. The tripod's position and the clipping limits
        // expected further down are worked out from these 800 by 600 pixels.
        v.JanelaDireita = 800;
        v.JanelaBase = 600;
        v.clFundo = Fundo;
        v.clBarra = Barra;
        v.clEixoX = EixoX;
        v.clEixoY = EixoY;
        v.clEixoZ = EixoZ;
        v.clSelect = Selecao;
        v.clPontoTxt = PontoTxt;
        v.clPonto = Ponto;
    }
    void TearDown() override {
        // The view goes first, while the recorder it points to and whatever the base fixture set
        // up are still there.
        vista.reset();
        Gfx3DTeste::TearDown();
    }

    // A node on screen at (x, y) at the end of one drawn bar.
    CPonto& No(float x, float y) {
        // The model position stays at the origin, since drawing the nodes directly reads the
        // screen position set here. The list receives the raw pointer and the fixture never
        // deletes it.
        auto* no = new CPonto(0, 0, 0);
        no->TelaX = x;
        no->TelaY = y;
        // A value above 0 marks the node as belonging to a drawn bar. With 0 or less it would be
        // drawn only when selected.
        no->Aux = 1;
        // Region 0 means inside the viewport; a node with another value is skipped even when it is
        // selected.
        no->RegiaoTela = 0;
        vista->Modelo->Geometria.Nos.Add(no);
        return *no;
    }

    // Empties the recorder first, so the result holds this one pass and a test can change a
    // setting and draw again.
    std::vector<std::string> DesenharNos() {
        tela.Limpar();
        vista->DesenharNos();
        return Descrever(tela.Primitivas());
    }

    CExibir& Exibir() { return *vista->Exibir; }

    // At 96 pixels per inch 1 mm is 3.78 pixels and 1.6 mm is 6.05; both sizes are rounded up. The
    // symbol coordinates below depend on this resolution.
    plat::CanvasGravador tela{800, 600, 96}; // 1 mm is 4 pixels, 1.6 mm 7
    std::unique_ptr<CGfx3D> vista;
};

} // namespace

// A node is drawn when its region is 0 and it is either on a drawn bar or selected. Of the seven
// cases three meet this: Aux 1, Aux 3, and Aux 0 with the selection.
TEST_F(NosTeste, SoNosNaTelaEEmBarraDesenhadaOuSelecionados) {
    struct Caso {
        std::uint8_t Regiao;
        std::int32_t Aux;
        bool Selecionado;
        bool Desenhado;
    };
    const Caso casos[] = {
        {0, 1, false, true},  {0, 3, false, true}, {0, 0, false, false},  {0, 0, true, true},
        {4, 1, false, false}, {8, 0, true, false}, {0, -1, false, false},
    };
    // Without the support symbols a drawn node is exactly one ellipse, which lets the primitives
    // be counted.
    Exibir().Vinculos = 0;
    for (const Caso& caso : casos) {
        CPonto& no = No(100, 100);
        no.RegiaoTela = caso.Regiao;
        no.Aux = caso.Aux;
        no.Selecionado = caso.Selecionado;
    }
    // All nodes share one screen position, so this pass can only check how many markers there are,
    // not whose they are.
    vista->DesenharNos();
    const auto elipses = tela.DoTipo(TipoPrimitiva::Elipse);
    const auto desenhados =
        std::count_if(std::begin(casos), std::end(casos), [](const Caso& c) { return c.Desenhado; });
    EXPECT_EQ(static_cast<long>(elipses.size()), desenhados);

    // Each drawn node alone, to tell them apart.
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        auto& nos = vista->Modelo->Geometria.Nos;
        // Move every other node off screen.
        for (std::size_t j = 0; j < std::size(casos); ++j)
            static_cast<CPonto*>(nos[j])->RegiaoTela = j == i ? casos[j].Regiao : 1;
        // The total would still match if one node were wrongly drawn and another wrongly left out.
        // Showing one node at a time rules that out.
        EXPECT_EQ(DesenharNos().size(), casos[i].Desenhado ? 1u : 0u);
    }
}

TEST_F(NosTeste, NumeroEMarcadores) {
    Exibir().Vinculos = 0;
    Exibir().NumNos = 1;
    CPonto& comum = No(100, 100);
    CPonto& selecionado = No(200, 150);
    selecionado.Selecionado = true;
    No(300, 200); // highlighted
    // This index counts from 0 while the drawn numbers start at 1, so 2 highlights the node
    // labelled 3.
    Exibir().NoSaliente = 2;

    // For the node at (100, 100) the text starts at 100 - 6/2 = 97 and 100 - 14/2 - 10 = 83.
    // Markers reach 2 pixels each way for a plain node, 3 for a selected one, and span 11 pixels
    // for the highlighted one.
    const auto desenho = DesenharNos();
    // The number is centred over the node, its top 10 pixels above half its height
    // (the recorder's "1" is 6 pixels wide and 14 high).
    const std::vector<std::string> esperado = {
        "Texto 97,83 1",          "Elipse 98,98 102,102", "Texto 197,133 2",
        "Elipse 197,147 203,153", "Texto 297,183 3",      "Elipse 295,195 306,206",
    };
    EXPECT_EQ(desenho, esperado);
    // Each node gives its number and then its marker, so texts are at the even indexes and
    // ellipses at the odd ones.
    const auto& p = tela.Primitivas();
    EXPECT_EQ(p[0].Font.Color, PontoTxt);
    EXPECT_EQ(p[0].Brush.Style(), plat::EstiloPincel::Solid); // opaque on the background
    EXPECT_EQ(p[0].Brush.Color(), Fundo);
    EXPECT_EQ(p[1].Pen.Color, Ponto);
    EXPECT_EQ(p[1].Brush.Color(), Fundo);
    // Selection changes the outline only and the inside keeps the background colour, while the
    // highlighted node below is green in both.
    EXPECT_EQ(p[3].Pen.Color, Selecao);
    EXPECT_EQ(p[3].Brush.Color(), Fundo);
    EXPECT_EQ(p[5].Pen.Color, plat::clGreen);
    EXPECT_EQ(p[5].Brush.Color(), plat::clGreen);

    // Without texts no number; without markers only the selected and highlighted nodes.
    Exibir().DesenharTextos = 0;
    Exibir().MarcaPontos = 0;
    EXPECT_EQ(DesenharNos(), (std::vector<std::string>{"Elipse 197,147 203,153", "Elipse 295,195 306,206"}));

    // The deformed shape adds a marker at the node's deformed screen position.
    Exibir().MarcaPontos = 1;
    Exibir().Deformada = 1;
    // No node has index -1, so nothing is highlighted any more.
    Exibir().NoSaliente = -1;
    // Elements 3 and 4 are read as the deformed screen x and y: 120 and 90 give the second marker,
    // from 118,88 to 122,92.
    comum.Deslocamentos[3] = 120;
    comum.Deslocamentos[4] = 90;
    const auto deformada = DesenharNos();
    // The other nodes add primitives too, so only the first two, which belong to the first node,
    // are compared.
    ASSERT_GE(deformada.size(), 2u);
    EXPECT_EQ(deformada[0], "Elipse 98,98 102,102");
    EXPECT_EQ(deformada[1], "Elipse 118,88 122,92");
}

// The pattern of the six restraints picks the symbol: three translations give a triangle, all six
// a hatched base, fewer translations a roller naming its directions, rotations alone a double base
// line, and translations with one rotation a boxed triangle.
TEST_F(NosTeste, SimboloDeApoioPorPadraoDeRestricao) {
    struct Caso {
        const char* Nome;
        int Restricoes[6];
        // A 1 beside a restraint or a 0 beside a free direction is no spring. The 1.5 in z is one:
        // its zig-zag is 8 pixels high, so the triangle's tip moves from y 100 to 108 and the
        // label from 95 to 103.
        float Molas[6];
        std::vector<std::string> Esperado;
    };
    // r = 4 pixels; the node at (100, 100).
    const std::vector<Caso> casos = {
        {"livre", {0, 0, 0, 0, 0, 0}, {}, {}},
        {"rotulado", {1, 1, 1, 0, 0, 0}, {1, 1, 1}, {"Poligono 100,100 104,104 96,104"}},
        {"engastado",
         {1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1},
         {"Linha 100,100 100,104", "Linha 96,104 104,104", "Linha 97,104 96,106", "Linha 99,104 97,106",
          "Linha 100,104 99,106", "Linha 102,104 100,106", "Linha 104,104 102,106"}},
        {"apoio movel x e z",
         {1, 0, 1, 0, 0, 0},
         {1, 0, 1},
         {"Poligono 100,100 104,104 96,104", "Linha 96,106 104,106", "Texto 104,95 X,Z"}},
        {"apoio movel y",
         {0, 1, 0, 0, 0, 0},
         {0, 1, 0},
         {"Poligono 100,100 104,104 96,104", "Linha 96,106 104,106", "Texto 104,95 Y"}},
        // z is a spring: the zig-zag comes first and the roller names only x.
        {"apoio movel com mola em z",
         {1, 0, 1, 0, 0, 0},
         {1, 0, 1.5f},
         {"Polilinha 100,100 100,101 97,102 102,104 97,107 100,108", "Texto 103,96 Kz",
          "Poligono 100,108 104,112 96,112", "Linha 96,114 104,114", "Texto 104,103 X"}},
        {"so rotacoes",
         {0, 0, 0, 1, 0, 1},
         {0, 0, 0, 1, 0, 1},
         {"Linha 100,100 100,104", "Linha 96,104 104,104", "Linha 96,106 104,106", "Linha 97,106 96,110",
          "Linha 99,106 97,110", "Linha 100,106 99,110", "Linha 102,106 100,110", "Linha 104,106 102,110"}},
        {"translacoes e uma rotacao",
         {1, 1, 1, 1, 0, 0},
         {1, 1, 1, 1},
         {"Linha 100,100 100,104", "Retangulo 94,104 105,112", "Poligono 100,104 104,110 96,110",
          "Linha 96,111 104,111"}},
    };
    // With the markers off, the unrestrained node must give an empty list and the other cases hold
    // nothing but the symbol.
    Exibir().MarcaPontos = 0;
    CPonto& no = No(100, 100);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // One node serves all the cases. Copying all six values of both arrays leaves nothing over
        // from the case before.
        std::copy(std::begin(caso.Restricoes), std::end(caso.Restricoes), no.Restricoes);
        std::copy(std::begin(caso.Molas), std::end(caso.Molas), no.Molas);
        EXPECT_EQ(DesenharNos(), caso.Esperado);
    }

    // Colours: navy symbols, aqua triangles; the mixed symbol's triangle is drawn in the
    // bar colour inside a white box.
    const auto& p = tela.Primitivas();
    // The recorder still holds the last case of the table, the boxed triangle. A case appended
    // after it would break these colour checks.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].Pen.Color, plat::clNavy);
    EXPECT_EQ(p[1].Brush.Color(), plat::clWhite);
    EXPECT_EQ(p[1].Pen.Color, plat::clNavy);
    EXPECT_EQ(p[2].Brush.Color(), plat::clAqua);
    EXPECT_EQ(p[2].Pen.Color, Barra);

    // Even a node with all six restraints shows nothing once the support symbols are switched off.
    std::fill(std::begin(no.Restricoes), std::end(no.Restricoes), 1);
    Exibir().Vinculos = 0;
    EXPECT_TRUE(DesenharNos().empty());
}

// The symbols stack downwards: the spiral takes 4 pixels, the zig-zag 8 more, so the support
// starts at y 100 + 4 + 8 = 112.
TEST_F(NosTeste, MolasRotacionalETranslacionalEmpilhadas) {
    Exibir().MarcaPontos = 0;
    CPonto& no = No(100, 100);
    no.Molas[3] = 2.5f; // about x
    no.Molas[0] = 1000; // along x
    // A negative stiffness counts as a spring as well; the test is on the distance from 0 and 1,
    // not on the sign.
    no.Molas[1] = -3;   // along y
    // All three translations are restrained, so the plain triangle is drawn although x and y are
    // springs. In the roller of the table above, a spring direction is dropped from the label
    // instead.
    no.Restricoes[0] = no.Restricoes[1] = no.Restricoes[2] = 1;
    // Font height 11 pixels (8 points at 96 ppi).
    const std::vector<std::string> esperado = {
        // The spiral around the node, its names up and right.
        "Arco 96,98 100,102 100,100 96,100", "Arco 96,96 104,104 96,100 104,100",
        "Arco 94,94 104,105 104,99 94,99", "Texto 106,89 Kgx",
        // The zig-zag starts r lower, its names beside it.
        "Polilinha 100,104 100,105 97,106 102,108 97,111 100,112", "Texto 103,100 Kx,Ky",
        // The support below the zig-zag.
        "Poligono 100,112 104,116 96,116"};
    EXPECT_EQ(DesenharNos(), esperado);

    // Near 0 and near 1 are no springs.
    struct Caso {
        float Valor;
        bool Mola;
    };
    // The tolerance lies between 5e-7, still taken as 0, and 1e-5, already a spring. The same
    // small distance from 1 is ignored too.
    const Caso casos[] = {{0, false},          {1, false},   {1.5f, true}, {5e-7f, false},
                          {1.0000005f, false}, {0.5f, true}, {-1, true},   {1e-5f, true}};
    // With the restraints cleared no support symbol is added, and a spring shows on its own as two
    // primitives, the zig-zag and its name.
    no.Restricoes[0] = no.Restricoes[1] = no.Restricoes[2] = 0;
    std::fill(std::begin(no.Molas), std::end(no.Molas), 0.0f);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Valor);
        no.Molas[2] = caso.Valor;
        const auto desenho = DesenharNos();
        EXPECT_EQ(desenho.size(), caso.Mola ? 2u : 0u);
        // Without a spring the list is empty, so its second element may be read only in this
        // branch.
        if (caso.Mola) {
            EXPECT_EQ(desenho[1], "Texto 103,96 Kz");
        }
    }
}

// The marks need page 4 and the Travamento option together; the end of the test takes away one
// condition at a time.
TEST_F(NosTeste, MarcasDeTravamentoNaPaginaDeDimensionamento) {
    Exibir().MarcaPontos = 0;
    Exibir().Vinculos = 0;
    Exibir().Travamento = 1;
    CPonto& no = No(100, 100);
    no.TravadoY = no.TravadoZ = true;

    // Each triangle is 7 pixels to either side and 14 high with its tip on the node. Screen y
    // grows downwards, so 114 is below the node and 86 above it.
    vista->Pagina = 4;
    // q = 7 pixels: y below the node, z above it.
    EXPECT_EQ(DesenharNos(),
              (std::vector<std::string>{"Poligono 100,100 93,114 107,114", "Poligono 100,100 93,86 107,86"}));
    const auto& p = tela.Primitivas();
    EXPECT_EQ(p[0].Brush.Color(), EixoY);
    EXPECT_EQ(p[1].Brush.Color(), EixoZ);
    EXPECT_EQ(p[1].Brush.Style(), plat::EstiloPincel::Solid);

    vista->Pagina = 1;
    EXPECT_TRUE(DesenharNos().empty());
    // Back to page 4, so that the option alone accounts for the empty drawing that follows.
    vista->Pagina = 4;
    Exibir().Travamento = 0;
    EXPECT_TRUE(DesenharNos().empty());
}

TEST_F(NosTeste, PincelVoltaAoFundoDepoisDosNos) {
    CPonto& no = No(100, 100);
    no.Restricoes[0] = no.Restricoes[1] = no.Restricoes[2] = 1; // aqua triangle last
    // The brush starts out clear, so finding it solid afterwards shows that the drawing itself set
    // it.
    tela.Brush.Style(plat::EstiloPincel::Clear);
    vista->DesenharNos();
    EXPECT_EQ(tela.Brush.Color(), Fundo);
    EXPECT_EQ(tela.Brush.Style(), plat::EstiloPincel::Solid);
}

// ------------------------------------------------------------------------------------ tripod

class TripeTeste : public NosTeste {
protected:
    void SetUp() override {
        NosTeste::SetUp();
        // The origin is in the middle of the viewport, far from the corner where the tripod
        // belongs, so a tripod that followed it would miss the expected points.
        vista->OrigemX = 400;
        vista->OrigemY = 300;
    }
    // Returns a copy of the primitives, so a result kept by a test stays valid after the recorder
    // is emptied for the next drawing.
    std::vector<Primitiva> Desenhar() {
        tela.Limpar();
        vista->DesenharEixosGlobais();
        return tela.Primitivas();
    }
};

TEST_F(TripeTeste, SetasEmDoisPlanosPorEixoNoCantoInferiorEsquerdo) {
    // Plan view at scale 1: k = 30; the tripod's origin at (55, 600 - 90).
    const auto p = Desenhar();
    // Three axes with two arrows and a label each. The arrow measures follow k = 30: the shaft is
    // 30 long and 6 to either side, the head reaches 45 along and 15 to either side.
    ASSERT_EQ(p.size(), 9u);
    const std::vector<std::string> setaXY = {
        "Polilinha 55,516 55,504 85,504 85,495 100,510 85,525 85,516 55,516"};
    EXPECT_EQ(Descrever(p[1]), setaXY[0]); // x in the plane z = 0
    EXPECT_EQ(Descrever(p[0]),
              "Polilinha 55,510 55,510 85,510 85,510 100,510 85,510 85,510 55,510"); // seen edge-on
    EXPECT_EQ(Descrever(p[2]), "Texto 107,505  X ");
    EXPECT_EQ(Descrever(p[5]), "Texto 50,448  Y ");
    // In plan view z points along the line of sight, so its label stays by the tripod's origin
    // instead of moving out like those of x and y.
    EXPECT_EQ(Descrever(p[8]), "Texto 50,505  Z ");
    const plat::Cor cores[3] = {EixoX, EixoY, EixoZ};
    for (int eixo = 0; eixo < 3; ++eixo) {
        for (int i = 0; i < 3; ++i) {
            const Primitiva& q = p[eixo * 3 + i];
            SCOPED_TRACE(eixo * 3 + i);
            // A clear brush leaves the arrows as outlines and lets the labels stand without a
            // filled background.
            EXPECT_EQ(q.Brush.Style(), plat::EstiloPincel::Clear);
            if (q.Tipo == TipoPrimitiva::Texto)
                EXPECT_EQ(q.Font.Color, cores[eixo]);
            else {
                EXPECT_EQ(q.Pen.Color, cores[eixo]);
                EXPECT_EQ(q.Pen.Style, plat::EstiloCaneta::Solid);
                EXPECT_EQ(q.Pen.Width, 1);
            }
        }
    }

    // The size on screen does not follow the zoom.
    vista->MatrizVista.DefinirEscala(4.0f);
    // One scale above 1 and one below give the same arrow point for point.
    EXPECT_EQ(Descrever(Desenhar()[1]), setaXY[0]);
    vista->MatrizVista.DefinirEscala(0.25f);
    EXPECT_EQ(Descrever(Desenhar()[1]), setaXY[0]);

    // It follows the bottom of the viewport, not the origin.
    vista->OrigemX = 10;
    vista->OrigemY = -50;
    // Raising the bottom edge from 600 to 400 moves the label from y 505 to 305. Its x stays at
    // 107 although the origin's x went from 400 to 10.
    vista->JanelaBase = 400;
    EXPECT_EQ(Descrever(Desenhar()[2]), "Texto 107,305  X ");
}

TEST_F(TripeTeste, SoComEixosETextosForaDaImpressaoEDaVista7) {
    struct Caso {
        const char* Nome;
        // A plain function pointer, so the lambdas in the table cannot capture; they reach
        // everything through the view they are given.
        void (*Preparar)(CGfx3D&);
        bool Desenha;
    };
    const Caso casos[] = {
        {"padrao", [](CGfx3D&) {}, true},
        {"imprimindo", [](CGfx3D& v) { v.Imprimindo = 1; }, false},
        {"sem eixos", [](CGfx3D& v) { v.Exibir->Eixos = 0; }, false},
        {"sem textos", [](CGfx3D& v) { v.Exibir->DesenharTextos = 0; }, false},
        {"vista 7", [](CGfx3D& v) { v.Exibir->Proj = 7; }, false},
        {"isometrica 6", [](CGfx3D& v) { v.Exibir->Proj = 6; }, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // Each case spoils one setting, so all four go back to values that draw before the case is
        // applied. A new case that changes another setting needs its reset here.
        vista->Imprimindo = 0;
        Exibir().Eixos = 1;
        Exibir().DesenharTextos = 1;
        Exibir().Proj = 0;
        caso.Preparar(*vista);
        EXPECT_EQ(Desenhar().empty(), !caso.Desenha);
    }
}

// ------------------------------------------------------------------------------ alignment axes

class EixosAlinhamentoTeste : public NosTeste {
protected:
    // Writes the two screen ends directly, x and y at 0 and 1 and at 3 and 4, and these tests draw
    // without projecting. The constructor's direction therefore says nothing about how the line
    // runs on screen. The list receives the raw pointer.
    CEixo& Eixo(const char* nome, float x1, float y1, float x2, float y2, CLayer* layer) {
        auto* eixo = new CEixo(EixoParaleloX, 0, 0, 0);
        eixo->DefinirNome(nome);
        eixo->Layer = layer;
        eixo->Tela[0] = x1;
        eixo->Tela[1] = y1;
        eixo->Tela[3] = x2;
        eixo->Tela[4] = y2;
        vista->Modelo->Geometria.Eixos.Add(eixo);
        return *eixo;
    }
    std::vector<Primitiva> Desenhar() {
        tela.Limpar();
        vista->DesenharEixosAlinhamento();
        return tela.Primitivas();
    }
};

TEST_F(EixosAlinhamentoTeste, LinhaCirculoENomeComLayerOcultoForaDoRaio) {
    CListaLayer& layers = vista->Modelo->Geometria.Layers;
    CLayer* visivel = layers.Adicionar("Eixos");
    visivel->Cor = 0x0000AA;
    visivel->Preenchimento = static_cast<std::uint8_t>(plat::EstiloPincel::Cross);
    CLayer* oculto = layers.Adicionar("Oculto");
    oculto->Visivel = false;
    // With this off only the first end of an axis gets a circle and a name.
    vista->Modelo->Opcoes.DesenharCirculosSecundarios = false;

    Eixo("1", 100, 100, 500, 100, visivel);
    Eixo("ABC", 100, 300, 500, 300, oculto); // would widen the circles if it counted
    CEixo& selecionado = Eixo("10", 200, 50, 200, 400, visivel);
    selecionado.Selecionado = true;

    // The circle round (100, 100) runs from 88 to 112. The 14 pixel high text is set back by half
    // its height: along x for the upright name, 100 - 7 = 93, and along y for the other axis, 50 -
    // 7 = 43.
    const auto p = Desenhar();
    // Widest shown name "10": 12 pixels, the circles' radius.
    const std::vector<std::string> esperado = {
        "Linha 100,100 500,100", "Elipse 88,88 112,112", "Texto 93,100 1",
        "Linha 200,50 200,400",  "Elipse 188,38 212,62", "Texto 200,43 10",
    };
    EXPECT_EQ(Descrever(p), esperado);

    // The line takes its colour and brush style from the layer. Indexes 0 to 2 belong to the axis
    // "1" and 3 to 5 to the selected one, as the hidden axis leaves no primitives.
    EXPECT_EQ(p[0].Pen.Color, 0x0000AAu);
    EXPECT_EQ(p[0].Pen.Style, plat::EstiloCaneta::DashDot);
    EXPECT_EQ(p[0].Brush.Style(), plat::EstiloPincel::Cross);
    EXPECT_EQ(p[1].Pen.Style, plat::EstiloCaneta::Solid);
    EXPECT_EQ(p[1].Brush.Style(), plat::EstiloPincel::Solid);
    // The circle is filled with the background, which covers the end of the line beneath the name.
    // This works only because the line is drawn first.
    EXPECT_EQ(p[1].Brush.Color(), Fundo);
    EXPECT_EQ(p[2].Font.Color, 0x0000AAu);
    EXPECT_EQ(p[2].Alinhamento, plat::AlinhaTexto::Top | plat::AlinhaTexto::Center);
    EXPECT_EQ(p[2].Font.Orientation, 900); // a horizontal axis: the name reads upwards
    // Selection overrides the layer's colour on both line and name, and turns the dash-dot line
    // into a dotted one.
    EXPECT_EQ(p[3].Pen.Color, Selecao);
    EXPECT_EQ(p[3].Pen.Style, plat::EstiloCaneta::Dot);
    EXPECT_EQ(p[5].Font.Color, Selecao);

    // With the secondary circles both ends get a circle and the name.
    vista->Modelo->Opcoes.DesenharCirculosSecundarios = true;
    // Within an axis the order is line, both circles, both names. The far end repeats the first
    // one's offsets: (500, 100) gives a circle from 488 to 512 and a name at 493.
    const auto dois = Descrever(Desenhar());
    const std::vector<std::string> esperadoDois = {
        "Linha 100,100 500,100", "Elipse 88,88 112,112", "Elipse 488,88 512,112", "Texto 93,100 1",
        "Texto 493,100 1",       "Linha 200,50 200,400", "Elipse 188,38 212,62",  "Elipse 188,388 212,412",
        "Texto 200,43 10",       "Texto 200,393 10",
    };
    EXPECT_EQ(dois, esperadoDois);
}

TEST_F(EixosAlinhamentoTeste, LinhaPassaPeloRecorteEEixoOcultoNaoAparece) {
    CLayer* layer = vista->Modelo->Geometria.Layers.Layer(0);
    CEixo& oculto = Eixo("A", 100, 100, 500, 100, layer);
    // Hidden by its own flag while its layer stays visible, the reverse of the hidden layer in the
    // test above.
    oculto.Visivel = false;
    Eixo("B", -400, 200, 400, 200, layer); // starts left of the viewport
    const auto p = Desenhar();
    // Just the line's ends are held to the viewport's width; the exact cut is not fixed here. The
    // name is still recorded although the axis starts at x -400.
    for (const Primitiva& q : p)
        if (q.Tipo == TipoPrimitiva::Linha)
            for (const plat::Ponto& pt : q.Pontos) {
                EXPECT_GE(pt.X, 0);
                EXPECT_LE(pt.X, 800);
            }
    for (const Primitiva& q : p)
        EXPECT_NE(q.Texto, "A");
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const Primitiva& q) { return q.Texto == "B"; }));
}

// ------------------------------------------------------------------------------ in the scene

TEST_F(NosTeste, NaCenaSoOsNosDasBarrasDesenhadasEOsSelecionados) {
    // Unlike the tests above, nothing is set by hand on screen: the projection and the scene
    // drawing have to supply the positions and the bar count of each node.
    CGeometria& g = vista->Modelo->Geometria;
    auto* a = new CPonto(0, 0, 0);
    auto* b = new CPonto(100, 0, 0);
    auto* solto = new CPonto(50, -50, 0);
    auto* selecionado = new CPonto(50, -80, 0);
    selecionado->Selecionado = true;
    for (CPonto* no : {a, b, solto, selecionado})
        g.Nos.Add(no);
    auto* barra = new CLinha(a, b);
    barra->Layer = g.Layers.Layer(0);
    g.Barras.Add(barra);
    vista->OrigemX = 100;
    vista->OrigemY = 100;
    Exibir().Eixos = 0;
    // The projection must come before the drawing, which works from projected positions. With the
    // origin at (100, 100), the bar's end at x 100 lands on x 200.
    vista->ProjetarModelo();
    vista->DesenharCena();

    // The scene also records the bar itself, so only the ellipses, the node markers, are compared.
    std::vector<std::string> elipses;
    for (const Primitiva& p : tela.DoTipo(TipoPrimitiva::Elipse))
        elipses.push_back(Descrever(p));
    // Plan view, y upwards: the selected node at (150, 180), the loose one left out.
    EXPECT_EQ(elipses, (std::vector<std::string>{"Elipse 98,98 102,102", "Elipse 198,98 202,102",
                                                 "Elipse 147,177 153,183"}));
    // Being on one drawn bar leaves 1 at its end and 0 at the loose node, which is why the loose
    // one has no marker.
    EXPECT_EQ(a->Aux, 1);
    EXPECT_EQ(solto->Aux, 0);
}

TEST_F(NosTeste, ApoioRotuladoPintadoNaImagem) {
    // Paints real pixels instead of recording primitives. The background colour is the one
    // expected wherever nothing was drawn.
    plat::CanvasImagem imagem(200, 200, Fundo);
    vista->CanvasBuffer = &imagem;
    // A marker would be painted around the node itself and could hide the triangle's tip, which is
    // one of the pixels read.
    Exibir().MarcaPontos = 0;
    CPonto& no = No(100, 60);
    no.Restricoes[0] = no.Restricoes[1] = no.Restricoes[2] = 1;
    vista->DesenharNos();
    // Inside the triangle (100, 60), (104, 64), (96, 64), on its outline, and beside it.
    EXPECT_EQ(imagem.Pixel(100, 63), plat::clAqua);
    EXPECT_EQ(imagem.Pixel(100, 60), plat::clNavy);
    // The triangle ends at x 104, so this pixel, level with its middle, must be untouched.
    EXPECT_EQ(imagem.Pixel(110, 62), Fundo);
}
