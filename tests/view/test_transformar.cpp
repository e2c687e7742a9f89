// Moving, copying, rotating, mirroring and arraying the selected bars as the user types the
// commands; an interrupted command changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Arquivos.h"
#include "C_Carga.h"
#include "C_DesenhoPerfil.h"
#include "HarnessComandos.h"
#include "Numeros.h"
#include "Texto.h"
#include "U_unidades.h"

namespace {

class TransformarTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 1;
        v->IniciarDesfazer();
    }

    std::vector<std::string> Barras() { return CoordenadasBarras(); }
    // A window dragged around the plan rectangle, then ENTER to end the selection.
    ItemRoteiro Selecionar(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d) + ItemRoteiro("ENTER");
    }
    // The command on the selection, then its answers in turn ("ESC" is the Esc key).
    void Responder(const std::string& comando, ItemRoteiro selecao, const std::vector<std::string>& respostas) {
        std::vector<ItemRoteiro> roteiro{comando, std::move(selecao)};
        for (const std::string& r : respostas)
            roteiro.push_back(r == "ESC" ? Esc() : ItemRoteiro(r));
        Executar(roteiro);
    }
    CCConcentrada* Concentrada(CPonto* no, float fz) {
        auto* c = new CCConcentrada(no);
        c->F[2] = fz;
        c->Numero = v->Modelo->Carregamentos.Concentradas.Add(c);
        return c;
    }
    CCDistribuida* Distribuida(CLinha* barra, int forma, double qi, double qf, bool forca = true) {
        auto* c = new CCDistribuida();
        c->Barra = barra;
        c->DeForca = forca;
        c->Forma = forca ? forma : 0;
        c->Eixo = forca ? EIXO_GLOBAL_Z : EIXO_MOMENTO_TORSOR;
        c->Qi = qi;
        c->Qf = qf;
        c->Numero = v->Modelo->Carregamentos.Distribuidas.Add(c);
        return c;
    }
    // "x y z: Fz" of every concentrated load, in list order.
    std::vector<std::string> CargasNos() {
        std::vector<std::string> r;
        for (CEntidade* e : v->Modelo->Carregamentos.Concentradas) {
            auto* c = static_cast<CCConcentrada*>(e);
            r.push_back(c->No ? plat::FormatarC("%g %g %g: %g", std::round(double(c->No->X)) + 0.0,
                                                std::round(double(c->No->Y)) + 0.0,
                                                std::round(double(c->No->Z)) + 0.0, double(c->F[2]))
                              : std::string("sem nó"));
        }
        return r;
    }
    // "qi qf" of every distributed load on the bar.
    std::vector<std::string> CargasBarra(const CLinha* barra) {
        std::vector<std::string> r;
        for (CEntidade* e : v->Modelo->Carregamentos.Distribuidas) {
            auto* c = static_cast<CCDistribuida*>(e);
            if (c->Barra == barra) r.push_back(plat::FormatarC("%g %g", c->Qi + 0.0, c->Qf + 0.0));
        }
        return r;
    }
    CLinha* BarraQueComecaEm(float x) {
        for (CEntidade* e : Geo().Barras) {
            auto* b = static_cast<CLinha*>(e);
            if (std::fabs(std::min(b->NoInicial->X, b->NoFinal->X) - x) < 0.01f) return b;
        }
        return nullptr;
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

    // ENTER takes the y axis (here through a base point off the bar, so the copy lands
    // elsewhere); C keeps the original.
    Desenhar();
    Executar({"ROTATE", Selecionar(-10, 90, 10, 210), "ENTER", "100,0,0", "90", "C"});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 100 0 - 0 200 0", "100 100 100 - 100 200 100"}));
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
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_FALSE(v->Alterado());
    Barra(2, 1, 0, 10, 5, 4);
    auto* eixo = new CEixo(5, 0, 3, 0); // an alignment axis on the structure
    Geo().Eixos.Add(eixo);
    Executar({"__CENTER"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"-4 -2 -2 - 4 2 2"});
    EXPECT_FLOAT_EQ(eixo->Posicao[0], -6.0f);
    EXPECT_FLOAT_EQ(eixo->Posicao[1], 0.0f);
    EXPECT_FLOAT_EQ(eixo->Posicao[2], -2.0f);
    EXPECT_TRUE(Mensagens.Contem("Centralizar estrutura"));
    // One undo step, and a model that needs saving.
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EXPECT_TRUE(v->Ocioso());
    Executar({"UNDO"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"2 1 0 - 10 5 4"});
}

TEST_F(TransformarTeste, ResultadoForaDaPrecisaoDoModeloERecusado) {
    // Coordinates are floats: 1e10 away a 100 cm bar rounds onto one point, and a scale by
    // 1e38 or a half turn about a point 3e38 away overflows. Each is refused with its message
    // and changes nothing.
    const char* semComprimento =
        "As barras ficariam sem comprimento na precisão do modelo: nada foi alterado.";
    const char* foraDoAlcance = "Coordenadas fora do alcance do modelo: nada foi alterado.";
    const struct {
        const char* comando;
        std::vector<std::string> respostas;
        const char* mensagem;
    } casos[] = {
        {"MOVE", {"0,0,0", "1e10,0,0"}, semComprimento},
        {"STRETCH", {"0,0,0", "1e10,0,0"}, semComprimento},
        {"DUP", {"0,0,0", "1e10,0,0", "ESC"}, semComprimento},
        {"SCALE", {"0,0,0", "1e38"}, foraDoAlcance},
        {"ROTATE", {"Z", "1e10,0,0", "90", "M"}, semComprimento},
        {"ROTATE", {"Z", "3e38,0,0", "180", "C"}, foraDoAlcance},
        {"MIRROR", {"1e10,0,0", "1e10,100,0", "N"}, semComprimento},
        {"MIRROR3D", {"ENTER", "1e10,0,0", "1e10,100,0", "1e10,0,100", "S"}, semComprimento},
        {"ARRAY", {"ENTER", "ENTER", "1", "2", "0", "1e10"}, semComprimento},
        {"ARRAY", {"XY", "P", "1e10,0,0", "4", "360"}, semComprimento},
    };
    Barra(0, 0, 0, 100, 0, 0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        Mensagens.Limpar();
        Desenhar();
        Responder(c.comando, Selecionar(-10, -10, 110, 10), c.respostas);
        EXPECT_TRUE(Mensagens.Contem(c.mensagem));
        EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 0 0"});
        EXPECT_EQ(Geo().Nos.Quantidade(), 2);
        EXPECT_EQ(v->ListaDesfazer.Count(), 0);
        EsperarFimDeComando(c.comando);
    }
}

TEST_F(TransformarTeste, VerificacaoEOperacaoGuardamOMesmoNo) {
    // Near a huge base point, or with a huge factor, the nodes' stored images round onto few
    // floats. The check and the operation must agree on them: each row is either refused
    // with nothing changed, or takes its undo step and leaves every bar with a length.
    // (The scale row once passed its check and left three bars from a node to itself.)
    const struct {
        const char* comando;
        std::vector<std::string> respostas;
    } casos[] = {
        {"MOVE", {"0,0,0", "0,0,1e10"}},
        {"STRETCH", {"0,0,0", "0,0,3e9"}},
        {"DUP", {"0,0,0", "0,0,1e10", "ESC"}},
        {"SCALE", {"0,0,1e10", "300"}},
        {"SCALE", {"-1e9,0,0", "3000"}},
        {"ROTATE", {"Y", "0,0,1e10", "90", "M"}},
        {"ROTATE", {"2", "0,0,1e10", "0,100,1e10", "90", "C"}},
        {"MIRROR", {"1e10,0,0", "1e10,100,0", "S"}},
        {"MIRROR3D", {"Z", "1e10,0,0", "2e10,0,0", "S"}},
        {"ARRAY", {"ENTER", "ENTER", "1", "2", "0", "1e10"}},
        {"ARRAY", {"ENTER", "P", "0,0,1e10", "4", "360"}},
    };
    const auto semComprimento = [this] {
        for (CEntidade* e : Geo().Barras) {
            const auto* b = static_cast<const CLinha*>(e);
            if (b->NoInicial == b->NoFinal || !(b->Comprimento() > ToleranciaNos)) return true;
        }
        return false;
    };
    const auto recusou = [this] {
        for (const char* m : {"As barras ficariam sem comprimento na precisão do modelo: nada foi alterado.",
                              "Coordenadas fora do alcance do modelo: nada foi alterado."})
            if (Mensagens.Contem(m)) return true;
        return false;
    };
    // A portal frame: two columns and the beam over them.
    Barra(0, 0, 0, 0, 0, 300);
    Barra(0, 0, 300, 600, 0, 300);
    Barra(600, 0, 300, 600, 0, 0);
    const std::vector<std::string> portico = Barras();
    int aceitos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando + std::string(" ") + c.respostas[0] + " " + c.respostas[1]);
        Mensagens.Limpar();
        v->LimparDesfazer();
        Desenhar();
        Responder(c.comando, ItemRoteiro("tudo") + ItemRoteiro("ENTER"), c.respostas);
        if (recusou()) {
            EXPECT_EQ(Barras(), portico);
            EXPECT_EQ(v->ListaDesfazer.Count(), 0);
            continue;
        }
        ++aceitos;
        EXPECT_FALSE(semComprimento());
        ASSERT_EQ(v->ListaDesfazer.Count(), 1);
        Executar({"UNDO"});
        ASSERT_EQ(Barras(), portico);
    }
    // The rows are not all refusals: the agreement is checked on results that were stored.
    EXPECT_GT(aceitos, 0);
}

TEST_F(TransformarTeste, MovimentoRigidoQueJuntariaNosDistintosERecusado) {
    // On the sample portal (5 nodes, 4 bars) far from the origin the floats round distinct
    // nodes of the selection onto one: every bar keeps a length, yet the model would fold
    // to 3 nodes with bars on shared pairs. Each such row is refused and changes nothing;
    // a move that keeps the nodes apart goes through.
    const std::string projeto = raiz + "/portico.bw3";
    ASSERT_TRUE(plat::CopiarArquivo(QM_EXAMPLES_DIR "/portico.bw3", projeto));
    std::string caminho = projeto;
    ASSERT_EQ(v->AbrirArquivo(caminho, 1), 0);
    v->Pagina = 1;
    v->IniciarDesfazer();
    const std::vector<std::string> inicio = Barras();
    ASSERT_EQ(Geo().Nos.Quantidade(), 5);
    ASSERT_EQ(inicio.size(), 4u);
    const char* juntos = "Nós distintos ficariam num só na precisão do modelo: nada foi alterado.";
    const char* semComprimento =
        "As barras ficariam sem comprimento na precisão do modelo: nada foi alterado.";
    const struct {
        const char* comando;
        std::vector<std::string> respostas;
        const char* recusa; // null: accepted
    } casos[] = {
        {"MOVE", {"0,0,0", "1e10,0,0"}, juntos},
        {"MOVE", {"0,0,0", "1e30,0,0"}, juntos},
        {"STRETCH", {"0,0,0", "1e10,0,0"}, juntos},
        {"ROTATE", {"Z", "1e30,0,0", "90", "M"}, juntos},
        {"ROTATE", {"Z", "1e30,0,0", "90", "C"}, juntos},
        {"DUP", {"0,0,0", "1e30,0,0", "ESC"}, juntos},
        {"MIRROR", {"1e10,0,0", "1e10,100,0", "N"}, juntos},
        {"MIRROR3D", {"YZ", "S"}, nullptr}, // about x = 0: the nodes stay apart
        {"MIRROR3D", {"ENTER", "1e10,0,0", "1e10,100,0", "1e10,0,100", "S"}, juntos},
        {"ARRAY", {"XY", "ENTER", "1", "2", "0", "1e10"}, juntos},
        // The float sine of a half turn lifts every node 1e22 out of plane: bars first.
        {"ARRAY", {"ENTER", "P", "1e30,0,0", "2", "180"}, semComprimento},
        {"MOVE", {"0,0,0", "1000,0,0"}, nullptr},
        {"DUP", {"0,0,0", "0,1000,0", "ESC"}, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando + std::string(" ") + c.respostas[0] + " " + c.respostas[1]);
        Mensagens.Limpar();
        v->LimparDesfazer();
        Desenhar();
        Responder(c.comando, ItemRoteiro("tudo") + ItemRoteiro("ENTER"), c.respostas);
        EXPECT_EQ(Mensagens.Contem(juntos), c.recusa == juntos);
        EXPECT_TRUE(v->Ocioso());
        if (c.recusa) {
            EXPECT_TRUE(Mensagens.Contem(c.recusa));
            EXPECT_EQ(Barras(), inicio);
            EXPECT_EQ(Geo().Nos.Quantidade(), 5);
            EXPECT_EQ(v->ListaDesfazer.Count(), 0);
            continue;
        }
        ASSERT_EQ(v->ListaDesfazer.Count(), 1);
        const bool copia = std::string(c.comando) == "DUP";
        EXPECT_EQ(Geo().Nos.Quantidade(), copia ? 10 : 5);
        EXPECT_EQ(Geo().Barras.Quantidade(), copia ? 8 : 4);
        Executar({"UNDO"});
        ASSERT_EQ(Barras(), inicio);
    }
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

// The node loads go with the nodes that the command moves, through the view's operations.
TEST_F(TransformarTeste, CargasNosAcompanhamOsNosMovidos) {
    struct Caso {
        const char* Nome;
        std::vector<ItemRoteiro> Respostas;
        std::vector<std::string> Esperadas; // the load of the start, then of the end
    };
    const std::vector<Caso> casos = {
        {"MOVE", {"0,0,0", "0,50,0"}, {"100 50 0: -1", "200 50 0: -10"}},
        {"MIRROR", {"0,0,0", "0,100,0", "S"}, {"-100 0 0: -1", "-200 0 0: -10"}},
        {"MIRROR3D", {"YZ", "S"}, {"-100 0 0: -1", "-200 0 0: -10"}},
        {"ROTATE", {"Z", "0,0,0", "90", "M"}, {"0 100 0: -1", "0 200 0: -10"}},
        {"SCALE", {"100,0,0", "2"}, {"100 0 0: -1", "300 0 0: -10"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        const int b = Barra(100, 0, 0, 200, 0, 0);
        CLinha* barra = Geo().Barras.Barra(b);
        Concentrada(barra->NoInicial, -1);
        Concentrada(barra->NoFinal, -10);
        Desenhar();
        std::vector<ItemRoteiro> roteiro = {caso.Nome, Selecionar(90, -10, 210, 10)};
        roteiro.insert(roteiro.end(), caso.Respostas.begin(), caso.Respostas.end());
        Executar(roteiro);
        EXPECT_EQ(CargasNos(), caso.Esperadas);
        EXPECT_EQ(Geo().Nos.Quantidade(), 2);
        Executar({"UNDO"});
        EXPECT_EQ(CargasNos(), (std::vector<std::string>{"100 0 0: -1", "200 0 0: -10"}));
        v->Modelo->Limpar();
    }
}

// A chain of bars 20 apart along x with loads on every node, in two states and out of node
// order in the load list, moved by MOVE: each load goes with its node when the node moves
// (by the vector typed) and stays when a bar left behind still uses the node; the list keeps
// its order, values and states. Chains of 12 bars move more nodes than of 3, and a move along
// the chain itself lands nodes on nodes that are moving too.
TEST_F(TransformarTeste, MoveLevaAsCargasDeCadaNoMovido) {
    struct Caso {
        const char* Nome;
        int Barras;
        ItemRoteiro Selecao;
        const char* Final;
        float Dx, Dy;
        float XFixo; // nodes from this x on stay
    };
    const std::vector<Caso> casos = {
        {"tudo em y", 12, ItemRoteiro("tudo") + ItemRoteiro("ENTER"), "0,50,0", 0, 50, 1e9f},
        {"tudo ao longo de si", 12, ItemRoteiro("tudo") + ItemRoteiro("ENTER"), "20,0,0", 20, 0, 1e9f},
        {"parte, o nó comum fica", 12, Selecionar(-5, -5, 185, 5), "0,50,0", 0, 50, 180},
        {"poucos nós ao longo de si", 3, ItemRoteiro("tudo") + ItemRoteiro("ENTER"), "20,0,0", 20, 0, 1e9f},
        {"poucos nós, parte", 3, Selecionar(-5, -5, 25, 5), "0,50,0", 0, 50, 20},
    };
    // "x y z: fx fz estado" of every concentrated load, in list order.
    const auto cargas = [this] {
        std::vector<std::string> r;
        for (CEntidade* e : v->Modelo->Carregamentos.Concentradas) {
            const auto* c = static_cast<CCConcentrada*>(e);
            r.push_back(plat::FormatarC("%g %g %g: %g %g %d", std::round(c->No->X) + 0.0, std::round(c->No->Y) + 0.0,
                                        std::round(c->No->Z) + 0.0, double(c->F[0]), double(c->F[2]), c->Estado));
        }
        return r;
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        v->Modelo->Limpar();
        v->Modelo->Carregamentos.AdicionarEstado("Vento");
        for (int i = 0; i < caso.Barras; ++i)
            Barra(20.f * i, 0, 0, 20.f * (i + 1), 0, 0);
        // State 1 loads on every other node from the far end first, then state 0 on every node.
        std::vector<std::string> esperadas;
        const auto carga = [&](int i, float fx, float fz, int estado) {
            const float x = 20.f * i;
            CCConcentrada* c = Concentrada(Geo().Nos.BuscarNo(x, 0, 0, 0.01f), fz);
            c->F[0] = fx;
            c->Estado = estado;
            const bool move = x < caso.XFixo;
            esperadas.push_back(plat::FormatarC("%g %g 0: %g %g %d", x + (move ? caso.Dx : 0) + 0.0,
                                                move ? caso.Dy + 0.0 : 0.0, double(fx), double(fz), estado));
        };
        for (int i = caso.Barras; i >= 0; i -= 2)
            carga(i, float(i), -100, 1);
        for (int i = 0; i <= caso.Barras; ++i)
            carga(i, 0, -float(i) - 1, 0);
        const std::vector<std::string> antes = cargas();
        const int desfazer = v->ListaDesfazer.Count();
        Desenhar();
        Executar({"MOVE", caso.Selecao, "0,0,0", caso.Final});
        EXPECT_EQ(cargas(), esperadas);
        EXPECT_EQ(Geo().Nos.Quantidade(), caso.Barras + 1 + (caso.XFixo < 1e9f ? 1 : 0));
        EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 1);
        EsperarFimDeComando("MOVE");
        Executar({"UNDO"});
        EXPECT_EQ(cargas(), antes);
    }
}

TEST_F(TransformarTeste, ApoioECargaFicamNoNoQueOutraBarraAindaUsa) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(0, 0, 0, 0, 100, 0);
    CPonto* apoio = Geo().Barras.Barra(0)->NoInicial;
    std::fill(std::begin(apoio->Restricoes), std::end(apoio->Restricoes), 1);
    Concentrada(apoio, -3);
    Concentrada(Geo().Barras.Barra(0)->NoFinal, -10);
    Desenhar();
    Executar({"MOVE", Selecionar(-10, -10, 110, 10), "0,0,0", "200,0,0"});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"200 0 0 - 300 0 0", "0 0 0 - 0 100 0"}));
    // The shared node keeps its support and load; the node the move left goes with its load.
    EXPECT_EQ(CargasNos(), (std::vector<std::string>{"0 0 0: -3", "300 0 0: -10"}));
    CPonto* novo = Geo().Nos.BuscarNo(200, 0, 0, 0.01f);
    ASSERT_NE(novo, nullptr);
    EXPECT_EQ(novo->Restricoes[0], 0);
    EXPECT_EQ(Geo().Nos.BuscarNo(0, 0, 0, 0.01f)->Restricoes[0], 1);
}

TEST_F(TransformarTeste, CopiaPeloProprioEixoLeAsCargasAntesDeEscrever) {
    const int b = Barra(0, 0, 0, 100, 0, 0);
    CLinha* barra = Geo().Barras.Barra(b);
    Concentrada(barra->NoInicial, -1);
    Concentrada(barra->NoFinal, -10);
    barra->NoFinal->Restricoes[2] = 1;
    Desenhar();
    Executar({"DUP", Selecionar(-10, -10, 110, 10), "0,0,0", "100,0,0", Esc()});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "100 0 0 - 200 0 0"}));
    // The shared node sums both ends' loads; the new end has the source end's load alone.
    EXPECT_EQ(CargasNos(), (std::vector<std::string>{"0 0 0: -1", "100 0 0: -11", "200 0 0: -10"}));
    EXPECT_EQ(Geo().Nos.BuscarNo(200, 0, 0, 0.01f)->Restricoes[2], 1);
}

TEST_F(TransformarTeste, EscalaZeroEDivisaoCurtaSaoRecusadas) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    Executar({"SCALE", Selecionar(-10, -10, 110, 10), "0,0,0", "0"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 0 0"});
    EXPECT_TRUE(Mensagens.Contem("Fator de escala inválido: as barras ficariam sem comprimento"));
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EsperarFimDeComando("SCALE");

    v->Modelo->Limpar();
    Barra(0, 0, 0, 0.015f, 0, 0);
    Desenhar();
    const int desfazer = v->ListaDesfazer.Count();
    Executar({"DIV", Selecionar(-10, -10, 10, 10), "2"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 1);
    EXPECT_EQ(Geo().Nos.Quantidade(), 2);
    EXPECT_TRUE(Mensagens.Contem("As partes ficariam curtas demais: nada foi dividido."));
    EXPECT_EQ(v->ListaDesfazer.Count(), desfazer);
    EsperarFimDeComando("DIV");
}

TEST_F(TransformarTeste, DividirLevaAsCargasATodasAsPartesEASemiRigidezAsPontas) {
    const int b = Barra(0, 0, 0, 300, 0, 0);
    CLinha* barra = Geo().Barras.Barra(b);
    barra->SemiRigidezInicial = 0.5f;
    barra->SemiRigidezFinal = 0.7f;
    Distribuida(barra, 1, -2, -2);
    Distribuida(barra, 4, 0, -6);
    Distribuida(barra, 0, 5, 0, false);
    Desenhar();
    Executar({"DIV", Selecionar(-10, -10, 310, 10), "3"});
    ASSERT_EQ(Geo().Barras.Quantidade(), 3);
    const struct {
        float x;
        std::vector<std::string> cargas;
        float semiInicial, semiFinal;
    } partes[] = {{0, {"-2 -2", "0 -2", "5 0"}, 0.5f, 0},
                  {100, {"-2 -2", "-2 -4", "5 0"}, 0, 0},
                  {200, {"-2 -2", "-4 -6", "5 0"}, 0, 0.7f}};
    for (const auto& parte : partes) {
        SCOPED_TRACE(parte.x);
        CLinha* p = BarraQueComecaEm(parte.x);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(CargasBarra(p), parte.cargas);
        EXPECT_FLOAT_EQ(p->SemiRigidezInicial, parte.semiInicial);
        EXPECT_FLOAT_EQ(p->SemiRigidezFinal, parte.semiFinal);
    }
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFimDeComando("DIV");
}

TEST_F(TransformarTeste, InvertTrocaSemiRigidezEValoresDasCargasVariaveis) {
    const int b = Barra(0, 0, 0, 100, 0, 0);
    CLinha* barra = Geo().Barras.Barra(b);
    CLinha* fora = Geo().Barras.Barra(Barra(0, 0, 0, 0, 100, 0)); // not selected
    barra->SemiRigidezInicial = 0.25f;
    Distribuida(barra, 4, -1, -9);
    Distribuida(fora, 4, -3, -7);
    Distribuida(barra, 1, -2, -2);
    Distribuida(barra, 0, 5, 0, false);
    Desenhar();
    Executar({"INVERT", Selecionar(-10, -10, 110, 10)});
    EXPECT_FLOAT_EQ(barra->SemiRigidezInicial, 0.0f);
    EXPECT_FLOAT_EQ(barra->SemiRigidezFinal, 0.25f);
    EXPECT_EQ(CargasBarra(barra), (std::vector<std::string>{"-9 -1", "-2 -2", "5 0"}));
    EXPECT_EQ(CargasBarra(fora), std::vector<std::string>{"-3 -7"});
}

// Every axis by the right-hand rule: +90 degrees about the axis as given.
TEST_F(TransformarTeste, RotateSegueARegraDaMaoDireitaEmTodoEixo) {
    const struct {
        std::vector<ItemRoteiro> eixo;
        const char* imagem;
    } casos[] = {
        {{"X", "0,0,0", "90"}, "0 0 0 - 100 -300 200"},
        {{"Y", "0,0,0", "90"}, "0 0 0 - 300 200 -100"},
        {{"Z", "0,0,0", "90"}, "0 0 0 - -200 100 300"},
        {{"2", "0,0,0", "10,0,0", "90"}, "0 0 0 - 100 -300 200"},
        {{"2", "0,0,0", "-10,0,0", "90"}, "0 0 0 - 100 300 -200"},
        {{"2", "0,0,0", "0,10,0", "90"}, "0 0 0 - 300 200 -100"},
        {{"2", "0,0,0", "0,-10,0", "90"}, "0 0 0 - -300 200 100"},
        {{"2", "0,0,0", "0,0,10", "90"}, "0 0 0 - -200 100 300"},
        {{"2", "0,0,0", "0,0,-10", "90"}, "0 0 0 - 200 -100 300"},
        // A third of a turn about the diagonal takes x to y, y to z and z to x.
        {{"2", "0,0,0", "10,10,10", "120"}, "0 0 0 - 300 100 200"},
        // The axis through a base point off the origin.
        {{"2", "100,0,0", "100,0,10", "180"}, "200 0 0 - 100 -200 300"},
    };
    Barra(0, 0, 0, 100, 200, 300);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.imagem);
        Desenhar();
        std::vector<ItemRoteiro> roteiro = {"ROTATE", Selecionar(-10, -10, 110, 210)};
        roteiro.insert(roteiro.end(), caso.eixo.begin(), caso.eixo.end());
        roteiro.push_back("M");
        Executar(roteiro);
        EXPECT_EQ(Barras(), std::vector<std::string>{caso.imagem});
        Executar({"UNDO"});
        EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 200 300"});
    }
}

// A copy that lands on a bar already there adds nothing.
TEST_F(TransformarTeste, CopiaSobreABarraDeOrigemNaoDuplica) {
    const struct {
        const char* nome;
        std::vector<ItemRoteiro> respostas;
    } casos[] = {
        {"MIRROR", {"0,0,0", "0,100,0", "N"}},
        {"MIRROR3D", {"YZ", "N"}},
        {"DUP", {"0,0,0", "0,0,0", Esc()}},
        {"ROTATE", {"Z", "0,0,0", "360", "C"}},
        {"ROTATE", {"2", "0,0,0", "0,10,0", "180", "C"}},
        {"ARRAY", {"ENTER", "P", "0,0,0", "2", "360"}},
        {"ARRAY", {"ENTER", "ENTER", "2", "2", "0", "0"}},
    };
    Barra(0, 0, 0, 0, 100, 0);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Desenhar();
        std::vector<ItemRoteiro> roteiro = {caso.nome, Selecionar(-10, -10, 10, 110)};
        roteiro.insert(roteiro.end(), caso.respostas.begin(), caso.respostas.end());
        Executar(roteiro);
        EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 0 100 0"});
        EXPECT_EQ(Geo().Nos.Quantidade(), 2);
        EXPECT_TRUE(v->Ocioso());
    }
}

// A copy that lands on a bar of the model that was not copied adds no bar over it and leaves
// that bar as it was (DUP's copy takes such a bar over instead).
TEST_F(TransformarTeste, CopiaSobreOutraBarraExistenteNaoDuplica) {
    const struct {
        const char* nome;
        std::vector<ItemRoteiro> respostas;
    } casos[] = {
        {"MIRROR", {"100,0,0", "100,100,0", "N"}},
        {"MIRROR3D", {"3", "100,0,0", "100,100,0", "100,0,100", "N"}},
        {"ROTATE", {"Z", "100,50,0", "180", "C"}},
        {"ARRAY", {"ENTER", "ENTER", "1", "2", "0", "200"}},
    };
    Barra(0, 0, 0, 0, 100, 0);
    const int existente = Barra(200, 0, 0, 200, 100, 0, 5); // keeps its own type
    Barra(200, 100, 0, 300, 100, 0); // meets the landing place at one end only
    const std::vector<std::string> antes = Barras();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Desenhar();
        std::vector<ItemRoteiro> roteiro = {caso.nome, Selecionar(-10, -10, 10, 110)};
        roteiro.insert(roteiro.end(), caso.respostas.begin(), caso.respostas.end());
        Executar(roteiro);
        EXPECT_EQ(Barras(), antes);
        EXPECT_EQ(Geo().Barras.Barra(existente)->Tipo, 5);
        EXPECT_EQ(Geo().Nos.Quantidade(), 5);
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(TransformarTeste, ArrayPolarSemAnguloAPreencherUsaOAnguloEntreItensELimitaAsCopias) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    Executar({"ARRAY", Selecionar(-10, -10, 110, 10), "XY", "P", "0,0,0", "4", "0", "90"});
    EXPECT_TRUE(Mensagens.Contem("Ângulo entre ítens: (90)"));
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "0 0 0 - 0 100 0", "0 0 0 - -100 0 0",
                                                  "0 0 0 - 0 -100 0"}));
    Executar({"UNDO"});

    // Beyond 10000 copies the array is refused whole.
    const std::vector<std::vector<ItemRoteiro>> demais = {
        {"ENTER", "ENTER", "101", "100", "50", "50"},
        {"XY", "P", "0,0,0", "10002", "360"},
        {"XY", "P", "0,0,0", "0", "360", "0.01"},
    };
    for (const auto& respostas : demais) {
        Mensagens.Limpar();
        Desenhar();
        std::vector<ItemRoteiro> roteiro = {"ARRAY", Selecionar(-10, -10, 110, 10)};
        roteiro.insert(roteiro.end(), respostas.begin(), respostas.end());
        Executar(roteiro);
        EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 0 0"});
        EXPECT_TRUE(Mensagens.Contem("O array faria mais de 10000 cópias: nada foi feito"));
        EXPECT_TRUE(v->Ocioso());
    }
    // 100 x 100 is the limit's own count of copies plus the original: it is made.
    EXPECT_EQ(CListaLinhas::CopiasArray([] {
                  S_ParametrosArray p;
                  p.Linhas = p.Colunas = 100;
                  return p;
              }()),
              9999);
}

TEST_F(TransformarTeste, ArraysNosOutrosPlanos) {
    const struct {
        std::vector<ItemRoteiro> respostas;
        const char* ultima;
    } casos[] = {
        {{"XY", "ENTER", "2", "2", "50", "200"}, "200 50 0 - 300 50 0"},
        {{"YZ", "ENTER", "2", "2", "50", "200"}, "0 200 50 - 100 200 50"},
        {{"ENTER", "P", "0,0,0", "2", "180"}, "0 0 0 - -100 0 0"},
        {{"ENTER", "P", "0,0,0", "4", "270"}, "0 0 0 - 0 0 -100"},
    };
    Barra(0, 0, 0, 100, 0, 0);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ultima);
        Desenhar();
        std::vector<ItemRoteiro> roteiro = {"ARRAY", Selecionar(-10, -10, 110, 10)};
        roteiro.insert(roteiro.end(), caso.respostas.begin(), caso.respostas.end());
        Executar(roteiro);
        EXPECT_EQ(Barras().back(), caso.ultima);
        Executar({"UNDO"});
    }
}

// Each command on three selections: one bar, two bars that share a node with a bar left
// out, every bar. The moves re-point the selected bars and keep a node that an unselected
// bar still uses; merged ends land on the nodes already there; the copy adds its own nodes.
// UNDO gives the model back.
TEST_F(TransformarTeste, TransformacoesPorSelecao) {
    const std::vector<std::string> modelo = {"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0",
                                             "300 0 0 - 400 0 0"};
    const std::vector<std::pair<const char*, std::vector<ItemRoteiro>>> comandos = {
        {"MOVE", {"0,0,0", "0,50,0"}},
        {"DUP", {"0,0,0", "0,50,0", Esc()}},
        {"SCALE", {"0,0,0", "2"}},
        {"ROTATE", {"Z", "0,0,0", "90", "M"}},
        {"MIRROR", {"-50,0,0", "-50,100,0", "S"}}, // x goes to -100 - x
    };
    const struct {
        const char* selecao;
        std::vector<std::string> esperado[5]; // bars after each command, in its order
        int nos[5];
    } casos[] = {
        {"uma",
         {{"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0", "300 50 0 - 400 50 0"},
          {"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0", "300 0 0 - 400 0 0",
           "300 50 0 - 400 50 0"},
          {"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0", "600 0 0 - 800 0 0"},
          {"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0", "0 300 0 - 0 400 0"},
          {"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0", "-400 0 0 - -500 0 0"}},
         {6, 8, 6, 6, 6}},
        // The node at 200 stays with the unselected bar; the scaled ends land on the nodes
        // at 200 and 400 and the node at 100 is left loose.
        {"duas",
         {{"0 50 0 - 100 50 0", "100 50 0 - 200 50 0", "200 0 0 - 200 100 0", "300 0 0 - 400 0 0"},
          {"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0", "300 0 0 - 400 0 0",
           "0 50 0 - 100 50 0", "100 50 0 - 200 50 0"},
          {"0 0 0 - 200 0 0", "200 0 0 - 400 0 0", "200 0 0 - 200 100 0", "300 0 0 - 400 0 0"},
          {"0 0 0 - 0 100 0", "0 100 0 - 0 200 0", "200 0 0 - 200 100 0", "300 0 0 - 400 0 0"},
          {"-100 0 0 - -200 0 0", "-200 0 0 - -300 0 0", "200 0 0 - 200 100 0", "300 0 0 - 400 0 0"}},
         {7, 9, 5, 7, 7}},
        {"todas",
         {{"0 50 0 - 100 50 0", "100 50 0 - 200 50 0", "200 50 0 - 200 150 0", "300 50 0 - 400 50 0"},
          {"0 0 0 - 100 0 0", "100 0 0 - 200 0 0", "200 0 0 - 200 100 0", "300 0 0 - 400 0 0",
           "0 50 0 - 100 50 0", "100 50 0 - 200 50 0", "200 50 0 - 200 150 0", "300 50 0 - 400 50 0"},
          {"0 0 0 - 200 0 0", "200 0 0 - 400 0 0", "400 0 0 - 400 200 0", "600 0 0 - 800 0 0"},
          {"0 0 0 - 0 100 0", "0 100 0 - 0 200 0", "0 200 0 - -100 200 0", "0 300 0 - 0 400 0"},
          {"-100 0 0 - -200 0 0", "-200 0 0 - -300 0 0", "-300 0 0 - -300 100 0", "-400 0 0 - -500 0 0"}},
         {6, 12, 6, 6, 6}},
    };
    for (const std::string& b : modelo) {
        float c[6];
        ASSERT_EQ(std::sscanf(b.c_str(), "%f %f %f - %f %f %f", c, c + 1, c + 2, c + 3, c + 4, c + 5), 6);
        Barra(c[0], c[1], c[2], c[3], c[4], c[5]);
    }
    ASSERT_EQ(Geo().Nos.Quantidade(), 6);
    for (const auto& caso : casos) {
        for (std::size_t k = 0; k < comandos.size(); ++k) {
            SCOPED_TRACE(std::string(caso.selecao) + " " + comandos[k].first);
            Desenhar();
            std::vector<ItemRoteiro> roteiro{comandos[k].first};
            if (std::string(caso.selecao) == "uma")
                roteiro.push_back(Selecionar(290, -10, 410, 10));
            else if (std::string(caso.selecao) == "duas")
                roteiro.push_back(Selecionar(-10, -10, 210, 10));
            else
                roteiro.insert(roteiro.end(), {"tudo", "ENTER"});
            roteiro.insert(roteiro.end(), comandos[k].second.begin(), comandos[k].second.end());
            Executar(roteiro);
            EXPECT_EQ(Barras(), caso.esperado[k]);
            EXPECT_EQ(Geo().Nos.Quantidade(), caso.nos[k]);
            EXPECT_EQ(v->ListaDesfazer.Count(), 1);
            EXPECT_TRUE(v->Ocioso());
            Executar({"UNDO"});
            ASSERT_EQ(Barras(), modelo);
            ASSERT_EQ(Geo().Nos.Quantidade(), 6);
            v->LimparDesfazer();
        }
    }
}

// The checks take the nodes of the selected bars, both ends, and no other. Far out, where
// floats are 64 apart, the selected ends at 0, 100 and 200 land apart, but the unselected
// end at 220 would land with the one at 200; scaled by 1.6e36 the selected ends stay finite
// but the end at 220 would not: each is accepted, and a check that took the unselected
// bar's far end along would refuse it. Scaled by 2e36 the selected end at 200 overflows: a
// check that missed it would store it.
TEST_F(TransformarTeste, VerificacaoLevaOsNosDasBarrasSelecionadas) {
    const char* foraDoAlcance = "Coordenadas fora do alcance do modelo: nada foi alterado.";
    const struct {
        const char* comando;
        std::vector<ItemRoteiro> respostas;
        const char* recusa; // null: accepted
        int barras, nos;
    } casos[] = {
        {"MOVE", {"0,0,0", "1e9,0,0"}, nullptr, 3, 5},
        {"DUP", {"0,0,0", "1e9,0,0", Esc()}, nullptr, 5, 7},
        {"SCALE", {"0,0,0", "1.6e36"}, nullptr, 3, 5},
        {"SCALE", {"0,0,0", "2e36"}, foraDoAlcance, 3, 4},
    };
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 200, 0, 0);
    Barra(200, 0, 0, 220, 0, 0); // unselected, on the node at 200
    const std::vector<std::string> inicio = Barras();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.comando) + " " + c.respostas[1].Entradas[0].Texto);
        Mensagens.Limpar();
        v->LimparDesfazer();
        Desenhar();
        std::vector<ItemRoteiro> roteiro{c.comando, Selecionar(-10, -10, 210, 10)};
        roteiro.insert(roteiro.end(), c.respostas.begin(), c.respostas.end());
        Executar(roteiro);
        std::vector<std::string> recusas;
        for (const std::string& m : Mensagens.Linhas)
            if (m.find("nada foi alterado") != std::string::npos) recusas.push_back(m);
        EXPECT_EQ(recusas, c.recusa ? std::vector<std::string>{c.recusa} : std::vector<std::string>{});
        EXPECT_EQ(v->ListaDesfazer.Count(), c.recusa ? 0 : 1);
        EXPECT_EQ(Geo().Barras.Quantidade(), c.barras);
        EXPECT_EQ(Geo().Nos.Quantidade(), c.nos);
        for (CEntidade* e : Geo().Nos) {
            const auto* no = static_cast<const CPonto*>(e);
            EXPECT_TRUE(std::isfinite(no->X));
        }
        // The unselected bar keeps both its nodes.
        EXPECT_EQ(Barras()[2], "200 0 0 - 220 0 0");
        EXPECT_TRUE(v->Ocioso());
        if (c.recusa) {
            EXPECT_EQ(Barras(), inicio);
            continue;
        }
        Executar({"UNDO"});
        ASSERT_EQ(Barras(), inicio);
    }
}

TEST_F(TransformarTeste, UnirColinearesMantemABarraQueEncontraACadeia) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 200, 0, 0);
    Barra(200, 0, 0, 300, 0, 0);
    Barra(100, 0, 0, 100, 100, 0); // meets the chain; outside the window
    Desenhar();
    Executar({"UNIR", Selecionar(-10, -10, 310, 10)});
    EXPECT_EQ(Barras(),
              (std::vector<std::string>{"0 0 0 - 100 0 0", "100 0 0 - 300 0 0", "100 0 0 - 100 100 0"}));
    EXPECT_EQ(Geo().Nos.Quantidade(), 4);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFimDeComando("UNIR");

    // Without a bar meeting it, the chain becomes one bar.
    Executar({"SUPERERASE", Selecionar(90, -5, 110, 110)});
    Desenhar();
    Executar({"UNIR", Selecionar(-10, -10, 310, 10)});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 300 0 0"});
}

// A command that changes the model ends with the screen showing the changed model, unselected:
// the picture left is the one a fresh refresh draws, and not the one from before.
TEST_F(TransformarTeste, TelaMostraOModeloAlteradoAoFimDoComando) {
    const struct {
        const char* comando;
        std::vector<ItemRoteiro> respostas;
    } casos[] = {
        {"MOVE", {"0,0,0", "0,50,0"}},
        {"SCALE", {"0,0,0", "2"}},
        {"MIRROR", {"-50,0,0", "-50,100,0", "S"}},
        {"ERASE", {}},
    };
    v->clFundo = 0x203040; // the view's own colours are all black
    v->clBarra = 0x00C0C0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        v->NovoModelo();
        Barra(0, 0, 0, 100, 0, 0);
        Barra(100, 0, 0, 100, 100, 0);
        Desenhar();
        const QImage antes = Tela().copy();
        std::vector<ItemRoteiro> roteiro{c.comando, Selecionar(-10, -10, 110, 10)};
        roteiro.insert(roteiro.end(), c.respostas.begin(), c.respostas.end());
        Executar(roteiro);
        EsperarFimDeComando(c.comando);
        EXPECT_GT(v->ListaDesfazer.Count(), 0);
        const QImage depois = Tela().copy();
        EXPECT_NE(depois, antes);
        Desenhar();
        EXPECT_EQ(depois, Tela());
    }
}

// The first corner of a selection window changes nothing drawn, and the screen is not redrawn
// for it: what it shows then is what a full redraw shows, whatever came before the command.
TEST_F(TransformarTeste, PrimeiroCantoDaJanelaMostraACenaAtual) {
    v->clFundo = 0x203040;
    v->clBarra = 0x00C0C0;
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 100, 100, 0);
    Desenhar();
    const std::vector<ItemRoteiro> antes[] = {
        {},
        {"MOVE", Selecionar(-10, -10, 110, 10), "0,0,0", "0,50,0"},
        {"UNDO"},
        {"ERASE", Selecionar(90, -10, 110, 110)},
    };
    const auto [x1, y1] = Pixel(-20, -20, 0);
    for (std::size_t i = 0; i < std::size(antes); ++i) {
        SCOPED_TRACE(i);
        Executar(antes[i]);
        QImage mostrada, redesenhada;
        Executar({"MOVE", Mover(x1, y1),
                  EntradaMouse(plat::TipoEntrada::Pressionar, plat::BotaoEntrada::Esquerdo, x1, y1), Tarefa([&] {
                      mostrada = Tela().copy();
                      v->Redesenhar();
                      redesenhada = Tela().copy();
                  }),
                  EntradaMouse(plat::TipoEntrada::Soltar, plat::BotaoEntrada::Esquerdo, x1, y1), Esc()});
        EXPECT_EQ(mostrada, redesenhada);
        EXPECT_TRUE(v->Ocioso());
    }
}

} // namespace

// A chain of loaded bars copied one bar along: every copy but the last lands on a bar of the
// selection itself. The loads each bar ends with are pinned as the copy has always left them,
// whatever order the copy reads the bars' loads in.
TEST_F(TransformarTeste, CopiaSobreAsPropriasOrigensSomaAsCargas) {
    CLinha* a = Geo().Barras.Barra(Barra(0, 0, 0, 100, 0, 0));
    CLinha* b = Geo().Barras.Barra(Barra(100, 0, 0, 200, 0, 0));
    CLinha* c = Geo().Barras.Barra(Barra(200, 0, 0, 300, 0, 0));
    Distribuida(a, 1, -2, -2);
    Distribuida(b, 4, 0, -6);
    Distribuida(c, 1, -5, -5);
    Desenhar();
    Executar({"DUP", Selecionar(-10, -10, 310, 10), "0,0,0", "100,0,0", Esc()});
    ASSERT_EQ(Geo().Barras.Quantidade(), 4);
    const struct {
        float x;
        std::vector<std::string> cargas;
    } casos[] = {
        {0, {"-2 -2"}},
        {100, {"-2 -2"}},
        {200, {"-7 -7"}},
        {300, {"-7 -7"}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(CargasBarra(BarraQueComecaEm(caso.x)), caso.cargas) << caso.x;
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
}

// The model update rebuilds only the section symbols whose inputs changed. After each step -
// commands that move, copy, turn, split and join bars, a profile name or a quarter turn
// changed elsewhere, undo and redo, a snapshot read back in another length unit - every bar's
// symbol is the one built afresh from the bar as it is.
TEST_F(TransformarTeste, SimboloDasSecoesIgualAoReconstruidoDepoisDeCadaComando) {
    const auto perfil = [this](int i, const char* nome) {
        char* p = Geo().Barras.Barra(i)->Dimensionamento->Perfil;
        std::memset(p, 0, sizeof Geo().Barras.Barra(i)->Dimensionamento->Perfil);
        std::strcpy(p, nome);
    };
    perfil(Barra(0, 0, 0, 100, 0, 0), "W 310x21");
    perfil(Barra(100, 0, 0, 100, 60, 0), "UU 2"); // shares a node with the first
    perfil(Barra(0, 200, 0, 0, 300, 0), "TUBO 1");
    perfil(Barra(200, 0, 0, 200, 0, 300), "L 2x1/8");
    Barra(300, 0, 0, 400, 0, 0); // no profile: no symbol
    v->Modelo->Atualizar(false);

    // Bars whose symbol differs, bit for bit, from a fresh build; the fresh one stays.
    const auto desatualizadas = [this] {
        std::vector<int> r;
        for (int i = 0; i < Geo().Barras.Count(); ++i) {
            CLinha& b = *Geo().Barras.Barra(i);
            float p1[25][3], p2[25][3];
            std::memcpy(p1, b.SecaoPontos1, sizeof p1);
            std::memcpy(p2, b.SecaoPontos2, sizeof p2);
            const std::int32_t u1 = b.SecaoUltimo1, u2 = b.SecaoUltimo2;
            TDesenhoPerfil().GerarContorno(b);
            if (u1 != b.SecaoUltimo1 || u2 != b.SecaoUltimo2 || std::memcmp(p1, b.SecaoPontos1, sizeof p1) ||
                std::memcmp(p2, b.SecaoPontos2, sizeof p2))
                r.push_back(i);
        }
        return r;
    };
    const std::int16_t unidade = UnidadeComprimentoAtual;
    const struct {
        const char* nome;
        std::function<void()> antes; // a change made outside the command
        std::vector<ItemRoteiro> roteiro;
    } passos[] = {
        {"MOVE de uma barra", nullptr, {"MOVE", Selecionar(-10, 190, 10, 310), "0,0,0", "0,0,50"}},
        {"perfil e giro mudados, INVERT de outra",
         [&] {
             perfil(0, "L 2x1/8");
             Geo().Barras.Barra(1)->Dimensionamento->GiroPerfil = 1;
             perfil(4, "TS 1");
         },
         {"INVERT", Selecionar(190, -10, 210, 10)}},
        {"STRETCH do nó comum", nullptr, {"STRETCH", Selecionar(90, -10, 110, 10), "0,0,0", "0,30,0"}},
        {"ROTATE de tudo", nullptr, {"ROTATE", "tudo", "ENTER", "Z", "0,0,0", "90", "ENTER"}},
        {"DUP de tudo", nullptr, {"DUP", "tudo", "ENTER", "0,0,0", "0,0,500", Esc()}},
        {"UNDO", nullptr, {"UNDO"}},
        {"SCALE de tudo", nullptr, {"SCALE", "tudo", "ENTER", "0,0,0", "2"}},
        {"DIV de tudo", nullptr, {"DIV", "tudo", "ENTER", "2"}},
        {"UNIR das metades de uma barra", nullptr, {"UNIR", Selecionar(-10, 590, 10, 810)}},
        {"UNDO, UNDO, REDO", nullptr, {"UNDO", "UNDO", "REDO"}},
        {"giro mudado, UNDO", [&] { Geo().Barras.Barra(0)->Dimensionamento->GiroPerfil = 3; }, {"UNDO"}},
        {"UNDO lido em metros", [] { UnidadeComprimentoAtual = UNID_M; }, {"UNDO"}},
    };
    for (const auto& passo : passos) {
        SCOPED_TRACE(passo.nome);
        Desenhar();
        if (passo.antes) passo.antes();
        const std::vector<std::string> antes = Barras();
        Executar(passo.roteiro);
        EXPECT_TRUE(v->Ocioso());
        EXPECT_NE(Barras(), antes);
        EXPECT_EQ(desatualizadas(), std::vector<int>{});
    }
    EXPECT_EQ(UnidadeComprimentoAtual, UNID_M);
    UnidadeComprimentoAtual = unidade;
}
