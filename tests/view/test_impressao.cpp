// Printing the drawing: the picked area in print units, the job texts through the print
// form, and the scene drawn for a page (placement, scale, the white outside the area, the
// legend of the page, the axis icon), with the screen's projection put back afterwards.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "CanvasGravador.h"
#include "HarnessComandos.h"
#include "JanelaGravadora.h"

namespace {

// Exercises printing from two sides: a dragged rectangle is caught as a request in the print
// form's callback, and a page description is handed straight to the view's drawing routine. The
// fixture builds that page, and the page's margin callback stores its printer flag in a shared
// optional, so a test can tell "not called" from "called with false". Results are read as pixels
// from an image canvas or as recorded text primitives from a recording canvas. After each image
// page, the view's screen state is compared with values taken before it.
class ImpressaoTeste : public HarnessComandos {
protected:
    // The page of the render tests: a 1000 x 800 target, the drawing area inset by 100.
    CGfx3D::SPaginaImpressao Pagina(double xmin, double xmax, double ymin, double ymax) {
        CGfx3D::SPaginaImpressao p;
        p.Area.XMin = xmin;
        p.Area.XMax = xmax;
        p.Area.YMin = ymin;
        p.Area.YMax = ymax;
        p.Area.Largura = xmax - xmin;
        p.Area.Altura = ymax - ymin;
        p.AreaDesenho = {100, 100, 900, 700};
        p.CaixaEixos = {800, 0, 900, 100};
        // The callback captures the fixture, so a page must not outlive the test. White pen and
        // brush paint four strips that together cover all of the 1000 x 800 target outside the
        // drawing area; they overlap at the corners.
        p.DesenharMargens = [this](plat::Canvas& alvo, bool impressora) {
            margensNaImpressora = impressora;
            alvo.Pen.Color = plat::clWhite;
            alvo.Brush.Color(plat::clWhite);
            alvo.Rectangle(0, 0, 100, 800);
            alvo.Rectangle(0, 0, 1000, 100);
            alvo.Rectangle(900, 0, 1000, 800);
            alvo.Rectangle(0, 700, 1000, 800);
        };
        return p;
    }
    std::optional<bool> margensNaImpressora;
};

TEST_F(ImpressaoTeste, ThePickedAreaIsTheSameWhicheverCornerComesFirst) {
    // Origin (400, 300); zoom -100 is one pixel per model unit, -50 two.
    struct Caso {
        float Zoom;
        int X1, Y1, X2, Y2;
        double XMin, XMax, YMin, YMax;
    };
    // With the origin at (400, 300) and one pixel per unit, pixel x 300 is -100 and 500 is 100.
    // Screen y grows downwards, so pixel y 200 is 300 - 200 = 100 and 350 is -50. At two pixels
    // per unit the same drag covers half of that, -50 to 50 and -25 to 50.
    const Caso casos[] = {
        {-100, 300, 200, 500, 350, -100, 100, -50, 100},
        {-100, 500, 350, 300, 200, -100, 100, -50, 100},
        {-100, 300, 350, 500, 200, -100, 100, -50, 100},
        {-50, 500, 350, 300, 200, -50, 50, -25, 50},
    };
    for (const Caso& c : casos) {
        // The zoom and the view matrix each hold the scale, so both are set before the drag is
        // converted to model units.
        v->Escala = c.Zoom;
        v->MatrizVista.DefinirEscala(CGfx3D::EscalaDaMatriz(v->Escala));
        std::optional<CGfx3D::SPedidoImpressao> pedido;
        // The request is copied before the form answers false, which is its cancel, so the values
        // can be checked after the command has ended.
        v->OnFormularioImpressao = [&](CGfx3D::SPedidoImpressao& p) {
            pedido = p;
            return false;
        };
        Executar({"Imprimir", Arrastar(c.X1, c.Y1, c.X2, c.Y2), Esc()});
        ASSERT_TRUE(pedido) << c.X1 << "," << c.Y1;
        const CGfx3D::SAreaImpressao& a = pedido->Area;
        EXPECT_DOUBLE_EQ(a.XMin, c.XMin);
        EXPECT_DOUBLE_EQ(a.XMax, c.XMax);
        EXPECT_DOUBLE_EQ(a.YMin, c.YMin);
        EXPECT_DOUBLE_EQ(a.YMax, c.YMax);
        EXPECT_DOUBLE_EQ(a.Largura, c.XMax - c.XMin);
        EXPECT_DOUBLE_EQ(a.Altura, c.YMax - c.YMin);
        // The pixel size depends on the drag alone: 500 - 300 and 350 - 200 in all four cases,
        // positive even when the larger corner comes first.
        EXPECT_EQ(a.LarguraPixels, 200);
        EXPECT_EQ(a.AlturaPixels, 150);
        EXPECT_TRUE(pedido->Renderizar);
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(ImpressaoTeste, OkTakesTheFormsJobTextsCutTo99CharactersCancelKeepsThem) {
    CModelo& m = *v->Modelo;
    std::strcpy(m.Cliente, "Cliente antigo");
    std::strcpy(m.Responsavel, "Responsável");
    const std::string longo(150, 'a');
    struct Caso {
        bool Ok;
        const char* Cliente;
        std::string Responsavel;
    };
    const Caso casos[] = {
        {false, "Cliente antigo", "Responsável"},
        {true, "Construtora Sul", std::string(99, 'a')},
    };
    for (const Caso& c : casos) {
        // Holds what the form was offered, copied before the callback overwrites two of the texts.
        std::array<std::string, 4> vistos;
        v->OnFormularioImpressao = [&](CGfx3D::SPedidoImpressao& p) {
            vistos = p.Identificacao;
            p.Identificacao[0] = "Construtora Sul";
            p.Identificacao[3] = longo;
            return c.Ok;
        };
        // ImprimirArea is called directly, with (10, 10) left as the command's answer and (50, 50)
        // as its argument, so no mouse input has to be played.
        v->Comando.RespostaX = 10;
        v->Comando.RespostaY = 10;
        v->ImprimirArea(50, 50);
        // Entry 0 of the form's texts is the client and entry 3 the person responsible.
        EXPECT_EQ(vistos[0], "Cliente antigo");
        EXPECT_EQ(vistos[3], "Responsável");
        EXPECT_STREQ(m.Cliente, c.Cliente);
        EXPECT_EQ(std::string(m.Responsavel), c.Responsavel);
        // The accepted case changes the model, so both texts are put back and each case starts
        // from the same values.
        std::strcpy(m.Cliente, "Cliente antigo");
        std::strcpy(m.Responsavel, "Responsável");
    }
}

TEST_F(ImpressaoTeste, TheAreaIsCentredAtTheScaleAndWhiteOutsideUnlessTheWholeSpaceIsUsed) {
    // A bar along x from -100 to 100; the area is 100 x 100 around the origin, printed at 4
    // pixels per unit: 400 x 400 pixels centred on (500, 400).
    Barra(-100, 0, 0, 100, 0, 0);
    // Projecting first gives the view the screen values that are saved below and compared after
    // each page.
    v->ProjetarModelo();
    const int origemX = v->OrigemX, origemY = v->OrigemY;
    const float zoom = v->Escala;
    const int direita = v->JanelaDireita, base = v->JanelaBase;

    // Looks two pixels above and below the point, so a line that lands a row or two off through
    // rounding still counts as drawn.
    const auto escuro = [](const plat::CanvasImagem& c, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            if (c.Pixel(x, y + dy) != plat::clWhite) return true;
        return false;
    };
    for (const bool usarTudo : {false, true}) {
        plat::CanvasImagem pagina(1000, 800);
        // Cleared on each pass; otherwise the true left by the first page would satisfy the check
        // on the second.
        margensNaImpressora.reset();
        v->DesenharImpressao(pagina, Pagina(-50, 50, -50, 50), usarTudo, 4.0, false);
        EXPECT_EQ(margensNaImpressora, std::optional<bool>(true));
        EXPECT_TRUE(escuro(pagina, 500, 400)) << usarTudo;
        // At 4 pixels per unit, page x 320 is (320 - 500) / 4 = -45, inside the area's -50. Below,
        // x 250 is -62.5 and x 120 is -95: both still on the bar, which reaches -100, but outside
        // the area, so they are drawn only when the whole space is used.
        EXPECT_TRUE(escuro(pagina, 320, 400)) << usarTudo;
        // Past the area's side (x 300), inside the drawing area.
        EXPECT_EQ(escuro(pagina, 250, 400), usarTudo);
        EXPECT_EQ(escuro(pagina, 120, 400), usarTudo);
        // Never in the margins.
        EXPECT_FALSE(escuro(pagina, 50, 400));

        // The screen's projection is back.
        EXPECT_EQ(v->OrigemX, origemX);
        EXPECT_EQ(v->OrigemY, origemY);
        EXPECT_EQ(v->Escala, zoom);
        EXPECT_FLOAT_EQ(v->MatrizVista.Escala(), CGfx3D::EscalaDaMatriz(zoom));
        EXPECT_EQ(v->JanelaDireita, direita);
        EXPECT_EQ(v->JanelaBase, base);
        EXPECT_EQ(v->CanvasBuffer, v->Buffer.get());
        EXPECT_EQ(v->Imprimindo, 0);
        // Nodes keep their projected position, so the model must be projected again for the screen
        // after the page. The first node has x -100, which at one pixel per unit is the origin
        // less 100.
        const CPonto* no = static_cast<CPonto*>(Geo().Nos[0]);
        EXPECT_FLOAT_EQ(no->TelaX, static_cast<float>(origemX - 100));
    }
}

TEST_F(ImpressaoTeste, TheLegendFollowsThePageAndTheScreenOnlyTextsStayOut) {
    Barra(-100, 0, 0, 100, 0, 0);
    JanelaGravadora janela;
    const JanelaGravadora::Lista acoes{{"PP", "Vento"}, 1};
    janela.Listas = {{"lbx_cmb", {{"C1"}, -1}}, {"cmb_diag_comb", {{"C2"}, 0}}, {"cmb_diag", {{"Momento Mz"}, 0}}};
    v->JanelaPrincipal = &janela;

    struct Caso {
        int Pagina;
        int LinhaCombinacao; // -1 none selected
        bool SemAcoes;       // the load-state list missing
        const char* Legenda; // nullptr: no legend
    };
    const Caso casos[] = {
        {0, -1, false, nullptr},
        {2, -1, false, "Ações: Vento"},
        {2, -1, true, nullptr},
        {4, -1, false, nullptr},
        {4, 0, false, "Dimesnionamento: C1"},
        {6, -1, false, "Resultados: C2 Momento Mz"},
    };
    for (const Caso& c : casos) {
        v->Pagina = static_cast<std::uint8_t>(c.Pagina);
        janela.Listas["lbx_cmb"].Selecionado = c.LinhaCombinacao;
        // Erasing the entry makes the list missing, which differs from a list that is there with
        // no row selected. It is put back in the other cases because the window is shared by all
        // of them.
        if (c.SemAcoes)
            janela.Listas.erase("LB_Acoes");
        else
            janela.Listas["LB_Acoes"] = acoes;
        plat::CanvasGravador gravador(1000, 800);
        v->DesenharImpressao(gravador, Pagina(-50, 50, -50, 50), true, 4.0, true);
        EXPECT_EQ(margensNaImpressora, std::optional<bool>(false));

        std::vector<std::string> textos;
        // Stays empty when the expected legend is not drawn, so the assertion below stops before
        // the position is read.
        std::optional<plat::Ponto> posicaoLegenda;
        for (const plat::Primitiva& p : gravador.DoTipo(plat::TipoPrimitiva::Texto)) {
            textos.push_back(p.Texto);
            if (c.Legenda && p.Texto == c.Legenda) posicaoLegenda = p.Pontos.at(0);
        }
        const std::string pagina = "página " + std::to_string(c.Pagina);
        if (c.Legenda) {
            ASSERT_TRUE(posicaoLegenda) << pagina;
            // (100, 700) is the lower left corner of the page's drawing area.
            EXPECT_EQ(*posicaoLegenda, (plat::Ponto{100, 700})) << pagina;
        }
        for (const std::string& t : textos) {
            EXPECT_EQ(t.find("Número de barras"), std::string::npos) << pagina;
            const bool legenda = t.starts_with("Ações") || t.starts_with("Dimesn") || t.starts_with("Resultados");
            if (!c.Legenda) {
                EXPECT_FALSE(legenda) << pagina << ": " << t;
            }
        }
        // The plan view sees Z end-on: its arrow and letter are left out.
        EXPECT_EQ(std::count(textos.begin(), textos.end(), "X"), 1) << pagina;
        EXPECT_EQ(std::count(textos.begin(), textos.end(), "Y"), 1) << pagina;
        EXPECT_EQ(std::count(textos.begin(), textos.end(), "Z"), 0) << pagina;
    }
    // The window is local to this test, so the view must let go of it before it is destroyed.
    v->JanelaPrincipal = nullptr;
}

} // namespace
