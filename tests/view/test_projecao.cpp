// Projection and navigation of the view: resize, projection and its inverse, zooms, the
// preset views, rotation and the orbit drag, and the helpers over selections.
#include <QCursor>
#include <QGuiApplication>

#include <cmath>
#include <numbers>

#include "CaixaDesenho.h"
#include "CanvasGravador.h"
#include "Gfx3DTeste.h"

namespace {

constexpr double Pi = std::numbers::pi;
constexpr float Rad(double graus) {
    return float(graus * Pi / 180.0);
}

struct Ponto3 {
    float x, y, z;
};

} // namespace

// A view on a drawing box of 800 x 600 (viewport 801 x 601), origin at its centre, drawing
// on, plan view with zoom value -100 (one pixel per model unit).
class ProjecaoTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
        v->DesenhoAtivo = 1;
        v->Redimensionar(0, 800, 0, 600);
        v->CentralizarOrigem();
        Plano(-100.0f);
    }
    void TearDown() override {
        v.reset();
        Gfx3DTeste::TearDown();
    }
    void Plano(float escala) {
        v->Escala = escala;
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(escala), 0, 0, 0);
    }
    CPonto* No(float x, float y, float z, int aux = 1) {
        auto* no = new CPonto(x, y, z);
        no->Aux = aux;
        Nos().Adicionar(no);
        return no;
    }
    CListaPontos& Nos() { return v->Modelo->Geometria.Nos; }
    CListaLinhas& Barras() { return v->Modelo->Geometria.Barras; }
    Ponto3 Tela(float x, float y, float z) {
        v->Projetar(x, y, z);
        return {x, y, z};
    }
    Ponto3 Modelo(float x, float y) {
        float z = 0;
        v->Desprojetar(x, y, z);
        return {x, y, z};
    }
    void EsperarInalterada(float escala, int ox, int oy) {
        EXPECT_EQ(v->Escala, escala);
        EXPECT_EQ(v->OrigemX, ox);
        EXPECT_EQ(v->OrigemY, oy);
        EXPECT_NEAR(v->MatrizVista.Escala(), CGfx3D::EscalaDaMatriz(escala), 1e-6);
    }

    std::unique_ptr<CGfx3D> v;
};

TEST_F(ProjecaoTeste, RedimensionarMoveOrigemBufferEProfundidade) {
    EXPECT_EQ(v->JanelaDireita, 801);
    EXPECT_EQ(v->JanelaBase, 601);
    EXPECT_EQ(v->OrigemX, 400);
    EXPECT_EQ(v->OrigemY, 300);

    v->Redimensionar(0, 1000, 0, 600);
    EXPECT_EQ(v->OrigemX, 500);
    EXPECT_EQ(v->OrigemY, 300);
    EXPECT_EQ(v->Buffer->Largura(), 1016);
    EXPECT_EQ(v->Buffer->Altura(), 616);
    EXPECT_EQ(v->ProfundidadeRecorte, 8);

    // A viewport that no longer starts at 0 moves the centre by half the shift.
    v->Redimensionar(40, 1040, 20, 620);
    EXPECT_EQ(v->OrigemX, 540);
    EXPECT_EQ(v->OrigemY, 320);

    // Nothing while the view is not ready.
    v->Pronto = 0;
    v->Redimensionar(0, 100, 0, 100);
    EXPECT_EQ(v->JanelaDireita, 1041);
    EXPECT_EQ(v->Buffer->Largura(), 1016);
}

TEST_F(ProjecaoTeste, ProjetarModeloNosDeformadaEEixos) {
    CPonto* a = No(100, 50, 7);
    a->Deslocamentos[0] = 1;
    a->Deslocamentos[1] = 2;
    auto* eixo = new CEixo(EixoParaleloX, 0, 10, 0);
    eixo->Extremos[0] = -20;
    eixo->Extremos[1] = 10;
    eixo->Extremos[3] = 30;
    eixo->Extremos[4] = 10;
    v->Modelo->Geometria.Eixos.Add(eixo);
    v->Exibir->Deformada = 1;
    v->Exibir->FatorDeform = 10;

    v->ProjetarModelo();
    EXPECT_FLOAT_EQ(a->TelaX, 500);
    EXPECT_FLOAT_EQ(a->TelaY, 250);
    EXPECT_FLOAT_EQ(a->TelaZ, 7);
    EXPECT_FLOAT_EQ(a->Deslocamentos[3], 510);
    EXPECT_FLOAT_EQ(a->Deslocamentos[4], 230);
    EXPECT_FLOAT_EQ(eixo->Tela[0], 380);
    EXPECT_FLOAT_EQ(eixo->Tela[1], 290);
    EXPECT_FLOAT_EQ(eixo->Tela[3], 430);
    EXPECT_DOUBLE_EQ(Nos().LimitesTela[0], 500);
    EXPECT_DOUBLE_EQ(Nos().LimitesTela[4], 250);

    // With drawing off the screen position is the model position.
    v->DesenhoAtivo = 0;
    v->ProjetarModelo();
    EXPECT_FLOAT_EQ(a->TelaX, 100);
    EXPECT_FLOAT_EQ(a->TelaY, 50);
}

TEST_F(ProjecaoTeste, ProjecaoEInversaVoltamAoPontoNoPlanoDoPreset) {
    struct Caso {
        int proj;
        float ax, ay, az;
        float x, y, z;
    } casos[] = {
        {0, 0, 0, 0, 120, -40, 0},
        {1, -float(Pi / 2), 0, 0, 120, 0, 75},
        {2, -float(Pi / 2), -float(Pi / 2), 0, 0, -40, 75},
        {0, Rad(-55), 0, Rad(45), 120, -40, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.proj);
        v->Exibir->Proj = std::uint8_t(c.proj);
        v->Escala = -64;
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(v->Escala), c.ax, c.ay, c.az);
        const Ponto3 t = Tela(c.x, c.y, c.z);
        float x = t.x, y = t.y, z = 12345;
        v->Desprojetar(x, y, z);
        EXPECT_NEAR(x, c.x, 0.01);
        EXPECT_NEAR(y, c.y, 0.01);
        EXPECT_NEAR(z, c.z, 0.01);
    }
}

// Presets outside the known ones leave a click's point as it was.
TEST_F(ProjecaoTeste, PresetDesconhecidoNaoMudaOPonto) {
    v->Exibir->Proj = 7;
    float x = 437, y = 279, z = 9;
    v->Desprojetar(x, y, z);
    EXPECT_EQ(x, 437);
    EXPECT_EQ(y, 279);
    EXPECT_EQ(z, 9);
}

TEST_F(ProjecaoTeste, PassosDeZoomPeloCentroEPeloMouse) {
    Plano(-256);
    No(100, 0, 0);
    struct Caso {
        const char* texto;
        float escala;
        double ampliacao;
    } casos[] = {{"ZIN", -213.33333f, 1.2}, {"zout", -307.2f, 1 / 1.2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Plano(-256);
        v->OrigemX = 400;
        v->OrigemY = 300;
        const float antes = Tela(100, 0, 0).x - 400;
        EXPECT_EQ(v->ComandoVista(c.texto), 1);
        EXPECT_NEAR(v->Escala, c.escala, 0.001);
        EXPECT_EQ(v->OrigemX, 400);
        EXPECT_EQ(v->OrigemY, 300);
        EXPECT_NEAR((Tela(100, 0, 0).x - 400) / antes, c.ampliacao, 1e-4);
    }

    // At the mouse: the model point under the pointer stays under it.
    Plano(-256);
    v->UltimoMouse = {620, 170};
    const Ponto3 sob = Modelo(620, 170);
    v->ComandoVista("ZIN_W");
    Ponto3 t = Tela(sob.x, sob.y, 0);
    EXPECT_NEAR(t.x, 620, 1.5);
    EXPECT_NEAR(t.y, 170, 1.5);
    v->ComandoVista("ZOUT_W");
    t = Tela(sob.x, sob.y, 0);
    EXPECT_NEAR(t.x, 620, 1.5);
    EXPECT_NEAR(t.y, 170, 1.5);
}

TEST_F(ProjecaoTeste, ZoomParaNoLimiteSemDeslocarAFigura) {
    for (int i = 0; i < 100; ++i)
        v->ComandoVista("ZIN");
    EXPECT_FLOAT_EQ(v->Escala, -0.01f);
    EXPECT_FLOAT_EQ(v->MatrizVista.Escala(), 10000.0f);

    // At the limit a zoom about a point off the centre no longer moves the picture.
    const int ox = v->OrigemX, oy = v->OrigemY;
    v->UltimoMouse = {700, 100};
    v->ComandoVista("ZIN_W");
    EsperarInalterada(-0.01f, ox, oy);
}

TEST_F(ProjecaoTeste, ZoomComFatorNuloOuInvalidoEIgnorado) {
    for (float fator : {0.0f, -1.2f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(fator);
        v->ZoomPonto(700, 100, fator);
        EsperarInalterada(-100, 400, 300);
    }
}

TEST_F(ProjecaoTeste, ZoomJanelaEncaixaOuIgnora) {
    // Fits: the model points at the rectangle's corners reach the viewport's sides.
    const Ponto3 a = Modelo(100, 100), b = Modelo(300, 200);
    v->ZoomJanela(100, 100, 300, 200);
    Ponto3 ta = Tela(a.x, a.y, 0), tb = Tela(b.x, b.y, 0);
    EXPECT_NEAR(tb.x - ta.x, 801, 2);
    EXPECT_NEAR((ta.x + tb.x) / 2, 400, 1.5);
    EXPECT_NEAR((ta.y + tb.y) / 2, 300, 1.5);

    // With a margin the rectangle takes 1 / 1.2 of the side.
    Plano(-100);
    v->OrigemX = 400;
    v->OrigemY = 300;
    v->ZoomJanelaMargem(300, 200, 100, 100, 0.1);
    ta = Tela(a.x, a.y, 0);
    tb = Tela(b.x, b.y, 0);
    EXPECT_NEAR(tb.x - ta.x, 801 / 1.2, 2);

    // Under 10 pixels both ways: ignored.
    Plano(-100);
    v->OrigemX = 400;
    v->OrigemY = 300;
    v->ZoomJanela(100, 100, 109, 91);
    EsperarInalterada(-100, 400, 300);

    // No viewport yet: the rectangle gives no factor and is ignored.
    CGfx3D semJanela(400, 300, -100, nullptr);
    semJanela.MatrizVista.DefinirVista(1, 0, 0, 0);
    semJanela.ZoomJanela(100, 100, 300, 200);
    EXPECT_EQ(semJanela.Escala, -100.0f);
    EXPECT_EQ(semJanela.OrigemX, 400);
    EXPECT_EQ(semJanela.OrigemY, 300);
}

TEST_F(ProjecaoTeste, ZoomExtensaoEncaixaA90PorCentoECentraliza) {
    struct Caso {
        const char* nome;
        std::vector<std::array<float, 3>> nos;
        bool largura; // the width decides
    } casos[] = {
        {"caixa em planta", {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}}, true},
        {"caixa alta", {{0, 0, 0}, {100, 0, 0}, {100, 500, 0}, {0, 500, 0}}, false},
        {"portico visto de cima", {{0, 0, 0}, {1000, 0, 0}, {0, 0, 300}, {1000, 0, 300}}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        v->Modelo->Geometria.Nos.Limpar();
        for (const auto& p : c.nos)
            No(p[0], p[1], p[2]);
        No(5000, 5000, 0, 0); // on no shown bar: left out
        Plano(-100);
        v->ZoomExtensao();
        EXPECT_NEAR(v->MatrizVista.Escala(), CGfx3D::EscalaDaMatriz(v->Escala), 1e-5);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (int i = 0; i < int(c.nos.size()); ++i) {
            const CPonto* n = Nos().No(i);
            minX = std::min<double>(minX, n->TelaX);
            maxX = std::max<double>(maxX, n->TelaX);
            minY = std::min<double>(minY, n->TelaY);
            maxY = std::max<double>(maxY, n->TelaY);
        }
        if (c.largura)
            EXPECT_NEAR(maxX - minX, 0.9 * 801, 1);
        else
            EXPECT_NEAR(maxY - minY, 0.9 * 601, 1);
        EXPECT_NEAR((minX + maxX) / 2, 400.5, 1);
        EXPECT_NEAR((minY + maxY) / 2, 300.5, 1);
    }

    // Every node counts when the deformed shape ignores hidden layers.
    v->Exibir->DesenharDeformadaIgnorandoLayersInvisiveis = 1;
    v->ZoomExtensao();
    EXPECT_NEAR(Nos().No(Nos().Quantidade() - 1)->TelaY - Nos().No(0)->TelaY, -0.9 * 601, 1);
}

TEST_F(ProjecaoTeste, ZoomExtensaoDeUmPontoNaTelaEIgnorado) {
    struct Caso {
        const char* nome;
        std::vector<std::array<float, 3>> nos;
    } casos[] = {
        {"um no", {{50, 60, 70}}},
        {"pilar visto de cima", {{20, 30, 0}, {20, 30, 300}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        v->Modelo->Geometria.Nos.Limpar();
        for (const auto& p : c.nos)
            No(p[0], p[1], p[2]);
        Plano(-256);
        v->OrigemX = 123;
        v->OrigemY = 45;
        v->ZoomExtensao();
        EsperarInalterada(-256, 123, 45);
        EXPECT_TRUE(std::isfinite(Nos().No(0)->TelaX));
        EXPECT_FLOAT_EQ(Nos().No(0)->TelaX, 123 + c.nos[0][0] * 100 / 256.0f);
    }

    // Without a shown node (every layer hidden) there is nothing to fit either.
    v->Modelo->Geometria.Nos.Limpar();
    No(10, 10, 0, 0);
    No(90, 10, 0, 0);
    Plano(-256);
    v->OrigemX = 123;
    v->OrigemY = 45;
    v->ZoomExtensao();
    EsperarInalterada(-256, 123, 45);
    EXPECT_FLOAT_EQ(Nos().No(1)->TelaX, 123 + 90 * 100 / 256.0f);

    // Before the first resize there is no viewport: ignored.
    CGfx3D semJanela(400, 300, -256, nullptr);
    semJanela.DesenhoAtivo = 1;
    semJanela.Modelo->Geometria.Nos.Adicionar(new CPonto(0, 0, 0));
    semJanela.Modelo->Geometria.Nos.Adicionar(new CPonto(100, 100, 0));
    for (CEntidade* e : semJanela.Modelo->Geometria.Nos)
        e->Aux = 1;
    semJanela.ZoomExtensao();
    EXPECT_EQ(semJanela.Escala, -256.0f);
    EXPECT_EQ(semJanela.OrigemX, 400);
}

TEST_F(ProjecaoTeste, ZoomSelecaoDeBarraEDeNo) {
    for (const auto& p : {std::array<float, 3>{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}})
        No(p[0], p[1], p[2], 2);
    Barras().AdicionarBarra(-1, 0, 1);
    Barras().AdicionarBarra(-1, 1, 2);

    // Nothing selected: nothing happens.
    v->ZoomSelecao();
    EsperarInalterada(-100, 400, 300);

    // A bar: its ends, with a margin of a tenth on each side, fill the deciding side.
    Barras().Barra(1)->Selecionado = true;
    v->ZoomSelecao();
    const CPonto* a = Nos().No(1);
    const CPonto* b = Nos().No(2);
    EXPECT_NEAR(a->TelaY - b->TelaY, 601 / 1.2, 2);
    EXPECT_NEAR((a->TelaY + b->TelaY) / 2, 300, 2);
    EXPECT_NEAR(a->TelaX, 400, 2);

    // One node: zoomed in on a 12-pixel square around it (14.4 with the margin), which
    // lands at the centre; the zoom is made about the whole pixel under the node, so the
    // node may sit up to one old pixel, magnified, away from it.
    Barras().Barra(1)->Selecionado = false;
    for (CEntidade* e : Nos())
        e->Aux = 2;
    Nos().No(2)->Selecionado = true;
    v->ZoomSelecao();
    const double ampliacao = 601 / 14.4;
    EXPECT_LT(std::fabs(Nos().No(2)->TelaX - 400), ampliacao);
    EXPECT_LT(std::fabs(Nos().No(2)->TelaY - 300), ampliacao);
    EXPECT_GT(std::fabs(Nos().No(1)->TelaY - Nos().No(2)->TelaY), 2000);
}

TEST_F(ProjecaoTeste, PresetsDefinemProjecaoEOrientacao) {
    No(0, 0, 0);
    No(100, 100, 100);
    struct Caso {
        const char* texto;
        int proj;
        float linhas[2][3]; // screen x and y of the model axes (scale removed)
    } casos[] = {
        {"PROJ_XY", 0, {{1, 0, 0}, {0, -1, 0}}},
        {"proj_xz", 1, {{1, 0, 0}, {0, 0, -1}}},
        {"Proj_YZ", 2, {{0, 1, 0}, {0, 0, -1}}},
        {"VISTA_3D", 0, {{0.70711f, -0.70711f, 0}, {-0.40558f, -0.40558f, -0.81915f}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        v->Exibir->Proj = 5;
        v->UltimaMensagem.clear();
        EXPECT_EQ(v->ComandoVista(c.texto), 1);
        EXPECT_EQ(v->Exibir->Proj, c.proj);
        EXPECT_EQ(v->UltimaMensagem, "Vista livre 3D");
        const float s = v->MatrizVista.Escala();
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(v->MatrizVista(i, j) / s, c.linhas[i][j], 1e-4) << i << "," << j;
    }
}

TEST_F(ProjecaoTeste, ComandosDeVistaRecusadosComAmpulheta) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    EXPECT_TRUE(CGfx3D::CursorAmpulheta());
    v->Comando.Estado = ecPedirPonto;
    v->Comando.Passo = 3;
    EXPECT_EQ(v->ComandoVista("ZIN"), 0);
    EXPECT_EQ(v->Comando.Estado, ecOcioso); // the running command was ended
    EXPECT_EQ(v->Comando.Passo, 0);
    EXPECT_EQ(v->ComandoVista("PROJ_XZ"), 0);
    QGuiApplication::restoreOverrideCursor();
    EsperarInalterada(-100, 400, 300);
    EXPECT_EQ(v->Exibir->Proj, 0);
    EXPECT_FALSE(CGfx3D::CursorAmpulheta());
    // An unknown text still refreshes and is taken.
    EXPECT_EQ(v->ComandoVista("NADA"), 1);
    EsperarInalterada(-100, 400, 300);
}

TEST_F(ProjecaoTeste, GirarVistaEmTornoDeEixosDoModeloEDaTela) {
    struct Caso {
        int tipo;
        float graus;
        std::array<float, 3> centro, ponto, equivalente; // model points
    } casos[] = {
        {3, 90, {100, 0, 0}, {200, 0, 0}, {100, 100, 0}},
        {1, 90, {0, 0, 50}, {0, 10, 50}, {0, 0, 60}},
        {2, 90, {0, 0, 0}, {10, 0, 0}, {0, 0, -10}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Plano(-100);
        const Ponto3 esperado = Tela(c.equivalente[0], c.equivalente[1], c.equivalente[2]);
        v->GirarVista(c.tipo, Rad(c.graus), c.centro[0], c.centro[1], c.centro[2]);
        const Ponto3 t = Tela(c.ponto[0], c.ponto[1], c.ponto[2]);
        EXPECT_NEAR(t.x, esperado.x, 1e-3);
        EXPECT_NEAR(t.y, esperado.y, 1e-3);
        EXPECT_NEAR(t.z, esperado.z, 1e-3);
        EXPECT_FLOAT_EQ(v->MatrizVista.Escala(), 1.0f);
    }

    // About the screen's z axis through a point given without the origin.
    Plano(-100);
    v->GirarVista(7, Rad(90), 50, 0, 0);
    Ponto3 t = Tela(150, 0, 0); // 100 pixels right of the point
    EXPECT_NEAR(t.x, 450, 1e-3);
    EXPECT_NEAR(t.y, 400, 1e-3);

    // Other types change nothing.
    Plano(-100);
    v->GirarVista(4, Rad(90), 0, 0, 0);
    t = Tela(150, 20, 0);
    EXPECT_FLOAT_EQ(t.x, 550);
    EXPECT_FLOAT_EQ(t.y, 280);
}

TEST_F(ProjecaoTeste, MarcadoresDeOrbita) {
    plat::CanvasGravador g(900, 700);
    v->CanvasBuffer = &g;
    v->DesenharMarcadoresOrbita();
    const auto elipses = g.DoTipo(plat::TipoPrimitiva::Elipse);
    const plat::Ponto esperadas[5][2] = {{{116, 16}, {684, 585}},
                                         {{100, 284}, {132, 316}},
                                         {{668, 284}, {700, 316}},
                                         {{384, 0}, {416, 32}},
                                         {{384, 568}, {416, 600}}};
    ASSERT_EQ(elipses.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(elipses[i].Pontos[0], esperadas[i][0]) << i;
        EXPECT_EQ(elipses[i].Pontos[1], esperadas[i][1]) << i;
        EXPECT_EQ(elipses[i].Pen.Color, plat::clRed);
        EXPECT_EQ(elipses[i].Pen.Width, 2);
        EXPECT_EQ(elipses[i].Brush.Style(), plat::EstiloPincel::Clear);
    }
    EXPECT_EQ(g.Pen.Width, 1);
    v->CanvasBuffer = v->Buffer.get();
}

TEST_F(ProjecaoTeste, OrbitaGiraPelaZonaDoPontoPressionado) {
    // A structure symmetric about the model origin, projected at the viewport centre.
    No(-100, 0, 0);
    No(100, 0, 0);
    No(0, -50, 0);
    No(0, 50, 0);
    const unsigned esquerdo = plat::EstadoShift::Left;
    struct Caso {
        const char* nome;
        int xp, yp, dx, dy, y; // press point, movement, current y
        int no;                // node watched
        float x, yTela, z;     // its screen position afterwards
    } casos[] = {
        // Left marker, 10 px right: 10 degrees about the screen's vertical axis.
        {"marcador esquerdo", 116, 300, 10, 4, 300, 1, 400 + 100 * std::cos(Rad(10)), 300, -100 * std::sin(Rad(10))},
        // Top marker, 10 px up: about the screen's horizontal axis.
        {"marcador de cima", 400, 10, 7, -10, 300, 3, 400, 300 - 50 * std::cos(Rad(10)), -50 * std::sin(Rad(10))},
        // Outside the circle, below the middle: about the screen's normal, the other way.
        {"fora abaixo", 10, 590, 10, 0, 590, 1, 400 + 100 * std::cos(Rad(10)), 300 - 100 * std::sin(Rad(10)), 0},
        {"fora acima", 10, 10, 10, 0, 10, 1, 400 + 100 * std::cos(Rad(10)), 300 + 100 * std::sin(Rad(10)), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Plano(-100);
        v->ProjetarModelo();
        v->OrbitarMouse(esquerdo, c.xp, c.yp, 200, c.y - c.dy, 200 + c.dx, c.y);
        v->ProjetarModelo();
        const CPonto* n = Nos().No(c.no);
        EXPECT_NEAR(n->TelaX, c.x, 1e-3);
        EXPECT_NEAR(n->TelaY, c.yTela, 1e-3);
        EXPECT_NEAR(n->TelaZ, c.z, 1e-3);
    }

    // Inside the circle both turns apply: about the screen's horizontal axis, then about
    // the model's z through the centre of the structure.
    Plano(-100);
    v->ProjetarModelo();
    v->OrbitarMouse(esquerdo, 400, 300, 200, 200, 200 + 90, 200);
    v->ProjetarModelo();
    EXPECT_NEAR(Nos().No(1)->TelaX, 400, 1e-3); // (100, 0, 0) turned onto +y
    EXPECT_NEAR(Nos().No(1)->TelaY, 200, 1e-3);
}

TEST_F(ProjecaoTeste, OrbitaSemBotaoSoTrocaOCursor) {
    No(0, 0, 0);
    No(100, 0, 0);
    Plano(-100);
    const struct {
        int x, y, cursor;
    } casos[] = {{116, 300, 10}, {684, 300, 10}, {400, 16, 11}, {400, 580, 11}, {400, 300, 8}, {10, 10, 9}};
    for (const auto& c : casos) {
        v->OrbitarMouse(0, 0, 0, 0, 0, c.x, c.y);
        EXPECT_EQ(v->IndiceCursor, c.cursor) << c.x << "," << c.y;
    }
    EsperarInalterada(-100, 400, 300);
    EXPECT_FLOAT_EQ(v->MatrizVista(0, 0), 1);
    EXPECT_DOUBLE_EQ(Nos().LimitesModelo[3], 100);
}

TEST_F(ProjecaoTeste, AjudantesDeSelecaoOcultosELimites) {
    float x, y, z;
    v->MaximoCoordenadas(x, y, z);
    EXPECT_EQ(x, 0);
    double cx, cy, cz;
    EXPECT_FALSE(v->CentroBarrasSelecionadas(cx, cy, cz));

    No(0, 0, 0, 0);
    No(100, -20, 5, 1);
    No(40, 60, -30, 1);
    No(-10, 10, 10, 0);
    Barras().AdicionarBarra(-1, 0, 1);
    Barras().AdicionarBarra(-1, 1, 2);
    Barras().AdicionarBarra(-1, 2, 3);

    v->MaximoCoordenadas(x, y, z);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(z, 10);
    v->MinimoCoordenadas(x, y, z);
    EXPECT_EQ(x, -10);
    EXPECT_EQ(y, -20);
    EXPECT_EQ(z, -30);

    Barras().Barra(0)->Selecionado = true;
    ASSERT_TRUE(v->CentroBarrasSelecionadas(cx, cy, cz));
    EXPECT_DOUBLE_EQ(cx, 50);
    EXPECT_DOUBLE_EQ(cy, -10);
    EXPECT_DOUBLE_EQ(cz, 2.5);

    Nos().No(0)->Selecionado = true;
    Nos().No(3)->Selecionado = true;
    ASSERT_TRUE(v->CentroNosSelecionados(0, cx, cy, cz));
    EXPECT_DOUBLE_EQ(cx, -5);
    EXPECT_DOUBLE_EQ(cy, 5);
    ASSERT_TRUE(v->CentroNosSelecionados(1, cx, cy, cz));
    EXPECT_DOUBLE_EQ(cx, 70);
    EXPECT_DOUBLE_EQ(cz, -12.5);

    v->InverterSelecao();
    EXPECT_FALSE(Barras().Barra(0)->Selecionado);
    EXPECT_TRUE(Barras().Barra(1)->Selecionado);
    EXPECT_TRUE(Barras().Barra(2)->Selecionado);

    // Hidden bars and axes, told to the main window as one byte.
    std::vector<int> argumentos;
    v->OnMensagemGfx = [&](const std::string& nome, const void* arg) {
        EXPECT_EQ(nome, "SHOWLINES_HABILITAR");
        argumentos.push_back(*static_cast<const std::uint8_t*>(arg));
        return 7;
    };
    EXPECT_EQ(v->ContarOcultos(), 0);
    EXPECT_EQ(v->HabilitarShowLines(), 7);
    Barras().Barra(1)->Visivel = false;
    auto* eixo = new CEixo(EixoParaleloY, 10, 0, 0);
    eixo->Visivel = false;
    v->Modelo->Geometria.Eixos.Add(eixo);
    EXPECT_EQ(v->ContarOcultos(), 2);
    EXPECT_EQ(v->HabilitarShowLines(), 7);
    EXPECT_EQ(argumentos, (std::vector<int>{0, 1}));
    v->OnMensagemGfx = nullptr;
    EXPECT_EQ(v->HabilitarShowLines(), 0);
}
