// Moving, copying, rotating, mirroring and arraying the selected bars as the user types the
// commands; an interrupted command changes nothing.
#include <cmath>
#include <string>
#include <vector>

#include "HarnessComandos.h"
#include "Numeros.h"
#include "Texto.h"

namespace {

class TransformarTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 1;
        v->IniciarDesfazer();
    }

    // "x1 y1 z1 - x2 y2 z2" of every bar in list order, to the hundredth.
    std::vector<std::string> Barras() {
        const auto r2 = [](float x) { return std::round(double(x) * 100.0) / 100.0 + 0.0; };
        std::vector<std::string> r;
        for (CEntidade* e : Geo().Barras) {
            auto* b = static_cast<CLinha*>(e);
            r.push_back(plat::FormatarC("%g %g %g - %g %g %g", r2(b->NoInicial->X), r2(b->NoInicial->Y),
                                        r2(b->NoInicial->Z), r2(b->NoFinal->X), r2(b->NoFinal->Y),
                                        r2(b->NoFinal->Z)));
        }
        return r;
    }
    // A window dragged around the plan rectangle, then ENTER to end the selection.
    ItemRoteiro Selecionar(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d) + ItemRoteiro("ENTER");
    }
    void EsperarFimDeComando(const std::string& comando) {
        EXPECT_EQ(Prompt, "Comando:");
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(v->UltimoComando, comando);
        EXPECT_EQ(Geo().Barras.ContarSelecionados(), 0);
    }
};

TEST_F(TransformarTeste, MoverLevaABarraPeloVetorEntreDoisPontos) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    Executar({"MOVE", Selecionar(-10, -10, 110, 10), "10,10,0", "60,30,5"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"50 20 5 - 150 20 5"});
    EXPECT_EQ(Geo().Nos.Quantidade(), 2);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(Mensagens.Contem("Ponto Final: (60 30 5)"));
    EsperarFimDeComando("MOVE");

    Executar({"UNDO"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 0 0"});
}

TEST_F(TransformarTeste, StretchMoveSoOsNosSelecionados) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    Executar({"STRETCH", Selecionar(90, -10, 110, 10), "0,0,0", "0,50,0"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 50 0"});
    EsperarFimDeComando("STRETCH");
}

TEST_F(TransformarTeste, DupFazUmaCopiaPorPontoFinal) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    Executar({"DUP", Selecionar(-10, -10, 110, 10), "0,0,0", "0,100,0", "0,200,0", Esc()});
    EXPECT_EQ(Barras(),
              (std::vector<std::string>{"0 0 0 - 100 0 0", "0 100 0 - 100 100 0", "0 200 0 - 100 200 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);
    EXPECT_EQ(v->UltimoComando, "DUP");
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(TransformarTeste, RotateConverteGrausEMoveOuCopia) {
    Barra(100, 0, 0, 200, 0, 0);
    Desenhar();
    // About the z axis through the origin, moving.
    Executar({"ROTATE", Selecionar(90, -10, 210, 10), "Z", "0,0,0", "90", "ENTER"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 100 0 - 0 200 0"});
    EXPECT_TRUE(Mensagens.Contem("Ângulo de rotação: (90)"));
    EsperarFimDeComando("ROTATE");

    // ENTER takes the y axis; C keeps the original.
    Desenhar();
    Executar({"ROTATE", Selecionar(-10, 90, 10, 210), "ENTER", "0,0,0", "90", "C"});
    ASSERT_EQ(Geo().Barras.Quantidade(), 2);
    EXPECT_EQ(Barras()[0], "0 100 0 - 0 200 0");
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);

    // Two points: the axis through the base point along P - B.
    Executar({"UNDO"});
    Desenhar();
    Executar({"ROTATE", Selecionar(-10, 90, 10, 210), "2", "0,0,0", "0,0,10", "-90", "M"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"100 0 0 - 200 0 0"});
}

TEST_F(TransformarTeste, Rotate3DPerguntaENaoMudaNada) {
    Barra(100, 0, 0, 200, 0, 0);
    Desenhar();
    Executar({"ROTATE3D", Selecionar(90, -10, 210, 10), "ENTER", "0,0,0", "0,0,10", "90"});
    Executar({"ROTATE3D", Selecionar(90, -10, 210, 10), "L"});
    EXPECT_TRUE(Mensagens.Contem("Recurso não implementado"));
    EXPECT_EQ(Barras(), std::vector<std::string>{"100 0 0 - 200 0 0"});
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(TransformarTeste, MirrorEspelhaPelaLinhaEApagaSeSim) {
    Barra(100, 0, 0, 200, 100, 0);
    Desenhar();
    Executar({"MIRROR", Selecionar(90, -10, 210, 110), "0,0,0", "0,100,0", "ENTER"});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"100 0 0 - 200 100 0", "-100 0 0 - -200 100 0"}));
    EsperarFimDeComando("MIRROR");

    Desenhar();
    Executar({"MIRROR", Selecionar(90, -10, 210, 110), "0,0,0", "100,0,0", "S"});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"100 0 0 - 200 -100 0", "-100 0 0 - -200 100 0"}));
}

TEST_F(TransformarTeste, Mirror3DPeloPlanoXYNaoPedePontos) {
    Barra(0, 0, 10, 100, 0, 20);
    Desenhar();
    Executar({"MIRROR3D", Selecionar(-10, -10, 110, 10), "XY", "S"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 -10 - 100 0 -20"});
    EsperarFimDeComando("MIRROR3D");
}

TEST_F(TransformarTeste, ScaleEmTornoDoPontoBase) {
    Barra(100, 0, 0, 200, 0, 0);
    Desenhar();
    Executar({"SCALE", Selecionar(90, -10, 210, 10), "100,0,0", "3"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"100 0 0 - 400 0 0"});
    EsperarFimDeComando("SCALE");
}

TEST_F(TransformarTeste, ArrayRetangularEPolar) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    // Plane XZ (default): columns along x, rows along z; 2 x 3 gives 5 copies.
    Executar({"ARRAY", Selecionar(-10, -10, 110, 10), "ENTER", "ENTER", "2", "3", "50", "200"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 6);
    EXPECT_EQ(Barras().back(), "400 0 50 - 500 0 50");
    EsperarFimDeComando("ARRAY");

    // Polar in the XY plane: 4 items over 360 degrees give 3 copies a quarter turn apart,
    // and the angle between items is not asked.
    Executar({"UNDO"});
    Desenhar();
    Executar({"ARRAY", Selecionar(-10, -10, 110, 10), "XY", "P", "0,0,0", "4", "360"});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "0 0 0 - 0 100 0", "0 0 0 - -100 0 0",
                                                  "0 0 0 - 0 -100 0"}));

    // No items: the angle between items is asked and fills the angle.
    Executar({"UNDO"});
    Desenhar();
    Executar({"ARRAY", Selecionar(-10, -10, 110, 10), "XY", "P", "0,0,0", "0", "180", "90"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 2);
    EXPECT_TRUE(Mensagens.Contem("Ângulo entre ítens: (90)"));
}

TEST_F(TransformarTeste, InvertTrocaOsNosEAsLiberacoes) {
    const int b = Barra(0, 0, 0, 100, 0, 0);
    CLinha* barra = Geo().Barras.Barra(b);
    barra->Liberacoes[4] = true; // rotation y at the start only
    Desenhar();
    Executar({"INVERT", Selecionar(-10, -10, 110, 10)});
    EXPECT_EQ(Barras(), std::vector<std::string>{"100 0 0 - 0 0 0"});
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(barra->Liberacoes[i], i == 10) << i;
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFimDeComando("INVERT");
}

TEST_F(TransformarTeste, CenterLevaOCentroDosNosParaAOrigem) {
    Executar({"__CENTER"}); // no nodes: nothing
    Barra(2, 1, 0, 10, 5, 4);
    Executar({"__CENTER"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"-4 -2 -2 - 4 2 2"});
    EXPECT_TRUE(Mensagens.Contem("Centralizar estrutura"));
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(TransformarTeste, EscNoMeioNaoMudaNada) {
    struct Caso {
        const char* Nome;
        std::vector<ItemRoteiro> Respostas; // after the selection, before the Esc
    };
    const std::vector<Caso> casos = {
        {"MOVE", {"0,0,0"}},
        {"STRETCH", {}},
        {"DUP", {"0,0,0"}},
        {"ROTATE", {"Z", "0,0,0", "90"}},
        {"ROTATE", {"2", "0,0,0"}},
        {"SCALE", {"0,0,0"}},
        {"MIRROR", {"0,0,0", "0,100,0"}},
        {"MIRROR3D", {"ENTER", "0,0,0", "0,100,0"}},
        {"ARRAY", {"ENTER", "ENTER", "2", "3", "50"}},
        {"ARRAY", {"XY", "P", "0,0,0", "0", "360"}},
    };
    Barra(0, 0, 0, 100, 0, 0);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        Desenhar();
        std::vector<ItemRoteiro> roteiro = {caso.Nome, Selecionar(-10, -10, 110, 10)};
        roteiro.insert(roteiro.end(), caso.Respostas.begin(), caso.Respostas.end());
        roteiro.push_back(Esc());
        Executar(roteiro);
        EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 0 0"});
        EXPECT_EQ(v->ListaDesfazer.Count(), 0);
        EXPECT_FALSE(v->Alterado());
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(Geo().Barras.ContarSelecionados(), 0);
    }
}

} // namespace
