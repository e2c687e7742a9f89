// Answer parsing and two-click inputs: the answers of each prompt with their error lines,
// points (absolute, relative, polar, clicked, snapped, ortho), the selection gestures with
// their filters, the zoom window, the print area, the pan and the UCS input.
#include <cmath>

#include "ComandosTeste.h"

class RespostasTeste : public InterpretadorTeste {
protected:
    // The command's previous point: the rubber line and relative answers start there.
    void PontoAnterior(float x, float y, float z) {
        v->Comando.RespostaX = x;
        v->Comando.RespostaY = y;
        v->Comando.RespostaZ = z;
    }
    ItemRoteiro CliqueEm(float x, float y, float z) {
        const auto [px, py] = Pixel(x, y, z);
        return Clique(px, py);
    }
};

// Each answer is followed by a closing answer, which ends a prompt that still waits and is
// ignored at idle.
TEST_F(RespostasTeste, TabelaDeRespostasDigitadas) {
    struct Linha {
        const char* comando;
        const char* resposta;
        const char* log;
        std::vector<std::string> recusa; // written before the question with its answer
        const char* eco;
    };
    const std::vector<std::string> nada;
    const std::vector<std::string> inteiro{"O comando requer um valor númerico inteiro", "Tente novamente:"};
    const std::vector<std::string> real{"O comando requer um valor númerico", "Tente novamente:"};
    const std::vector<std::string> realCaractere{"O comando requer um valor número", "Tente novamente:"};
    const std::vector<std::string> ponto{"Ponto inválido", "Tente novamente:"};
    const Linha linhas[] = {
        {"PINT", "12", "PINT 12", nada, "Valor inteiro (12)"},
        {"PINT", "-3", "PINT -3", nada, "Valor inteiro (-3)"},
        {"PINT", "+7", "PINT 7", nada, "Valor inteiro (7)"},
        {"PINT", "ENTER", "PINT 0", nada, "Valor inteiro (0)"},
        {"PINT", "12a", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PINT", "a", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PINT", "99999999999", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PINT", "1-2", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PINT", "1e5", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PINT", "-", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PINT", "12.9", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PINT", "1,2", "PINT 5", inteiro, "Valor inteiro (5)"},
        {"PREAL", "2.5", "PREAL 2.5", nada, "Valor real (2.5)"},
        {"PREAL", "2,7", "PREAL 2", nada, "Valor real (2)"},
        {"PREAL", "1e2", "PREAL 100", nada, "Valor real (100)"},
        {"PREAL", "ENTER", "PREAL 0", nada, "Valor real (0)"},
        {"PREAL", ".5", "PREAL 5", real, "Valor real (5)"},
        {"PREAL", "2x", "PREAL 5", realCaractere, "Valor real (5)"},
        {"PREAL", "1-2", "PREAL 5", real, "Valor real (5)"},
        {"PTEXTO", "abc", "PTEXTO abc", nada, "Nome (abc)"},
        {"PTEXTO", "ENTER", "PTEXTO ENTER", nada, "Nome (ENTER)"},
        {"PPONTO", "2,3,4", "PPONTO 2 3 4", nada, "Ponto (2 3 4)"},
        {"PPONTO", "2,3", "PPONTO 2 3 0", nada, "Ponto (2 3 0)"},
        {"PPONTO", "@1,0,0", "PPONTO 2 1 0", nada, "Ponto (2 1 0)"},
        {"PPONTO", "<0", "PPONTO 2 1 0", nada, "Ponto (2 1 0)"},
        {"PPONTO", "5<0", "PPONTO 5 0 0", nada, "Ponto (5 0 0)"},
        {"PPONTO", "x,1", "PPONTO 5 5 5", ponto, "Ponto (5 5 5)"},
        {"PPONTO", "1;2", "PPONTO 5 5 5", ponto, "Ponto (5 5 5)"},
        {"PPONTO", "1,2,3,4", "PPONTO 5 5 5", ponto, "Ponto (5 5 5)"},
        {"PPONTO", "@a", "PPONTO 5 5 5", ponto, "Ponto (5 5 5)"},
        // Missing numbers count as 0; a text without any number is no point.
        {"PPONTO", "5,", "PPONTO 5 0 0", nada, "Ponto (5 0 0)"},
        {"PPONTO", "1,,2", "PPONTO 1 0 2", nada, "Ponto (1 0 2)"},
        {"PPONTO", "@,3", "PPONTO 1 4 0", nada, "Ponto (1 4 0)"},
        {"PPONTO", "@<90", "PPONTO 1 1 0", nada, "Ponto (1 1 0)"},
        {"PPONTO", "2<", "PPONTO 2 0 0", nada, "Ponto (2 0 0)"},
        {"PPONTO", ",", "PPONTO 5 5 5", ponto, "Ponto (5 5 5)"},
        {"PPONTO", "@", "PPONTO 5 5 5", ponto, "Ponto (5 5 5)"},
        {"PPONTO", "<", "PPONTO 5 5 5", ponto, "Ponto (5 5 5)"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(std::string(l.comando) + " " + l.resposta);
        Log.clear();
        Mensagens.Limpar();
        PontoAnterior(1, 1, 0);
        const bool ehPonto = std::string(l.comando) == "PPONTO";
        Executar({l.comando, l.resposta, ehPonto ? "5,5,5" : "5"});
        EXPECT_EQ(Log, std::vector<std::string>{l.log});
        std::vector<std::string> esperadas = l.recusa;
        esperadas.push_back(l.eco);
        EXPECT_EQ(Mensagens.Desde(0), esperadas);
    }
}

TEST_F(RespostasTeste, PolarRelativo) {
    PontoAnterior(1, 1, 0);
    Executar({"PPONTO", "@2<90"});
    float p[3] = {v->Comando.RespostaX, v->Comando.RespostaY, v->Comando.RespostaZ};
    EXPECT_NEAR(p[0], 1.0f, 1e-5);
    EXPECT_NEAR(p[1], 3.0f, 1e-5);
    EXPECT_EQ(p[2], 0.0f);
}

TEST_F(RespostasTeste, CliqueNoPromptInteiroEIgnoradoENoDeTextoERespondido) {
    Executar({"PINT", Clique(120, 45), "8", "PTEXTO", Clique(120, 45)});
    EXPECT_EQ(Log, (std::vector<std::string>{"PINT 8", "PTEXTO 120,45"}));
}

TEST_F(RespostasTeste, TextoDaRespostaTemNoMaximo255Caracteres) {
    const std::string longo(256, 'a'), limite(255, 'b');
    Executar({"PTEXTO", longo, limite});
    EXPECT_EQ(Log, std::vector<std::string>{"PTEXTO " + limite});
    EXPECT_TRUE(Mensagens.Contem("A resposta tem mais de 255 caracteres"));
}

TEST_F(RespostasTeste, CliqueDaPontoNoModeloOuNoEncaixado) {
    Barra(3, 1, 5, 40, 20, 5);
    Desenhar();
    // Away from any node: the pixel goes back onto the plane of the view.
    Executar({"PPONTO", CliqueEm(100, 50, 0)});
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_NEAR(v->Comando.RespostaX, 100, 1.0);
    EXPECT_NEAR(v->Comando.RespostaY, 50, 1.0);
    EXPECT_EQ(v->NoCursor, nullptr);
    // On a node under the snap marker: exactly the node, z included.
    Executar({"PPONTO", CliqueEm(3, 1, 5)});
    EXPECT_EQ(Log.back(), "PPONTO 3 1 5");
}

TEST_F(RespostasTeste, OrtoNoPlanoXYComNoEncaixado) {
    Barra(3, 1, 5, 40, 20, 5);
    Desenhar();
    v->Orto = 1;
    v->SemLinhaElastica = 0;
    v->PlanoOrto = 1;
    PontoAnterior(0, 0, 0);
    Executar({"PPONTO", CliqueEm(3, 1, 5)});
    EXPECT_EQ(Log.back(), "PPONTO 3 0 0");
    // In the plane XZ the same node keeps its larger offset, z.
    v->PlanoOrto = 2;
    PontoAnterior(0, 0, 0);
    Executar({"PPONTO", CliqueEm(3, 1, 5)});
    EXPECT_EQ(Log.back(), "PPONTO 0 0 5");
}

TEST_F(RespostasTeste, RelativoComOrtoSegueOMouse) {
    v->Orto = 1;
    v->SemLinhaElastica = 0;
    const auto [ox, oy] = Pixel(0, 0, 0);
    struct Linha {
        int mx, my;
        const char* esperado;
    };
    const Linha linhas[] = {
        {ox + 50, oy + 3, "PPONTO 5 0 0"}, // to the right
        {ox - 50, oy, "PPONTO -5 0 0"},    // to the left
        {ox + 2, oy - 40, "PPONTO 0 5 0"}, // upwards on the screen
        {ox, oy + 40, "PPONTO 0 -5 0"},    // downwards
    };
    for (const Linha& l : linhas) {
        PontoAnterior(0, 0, 0);
        Executar({Mover(l.mx, l.my), "PPONTO", "@5"});
        EXPECT_EQ(Log.back(), l.esperado) << l.mx << "," << l.my;
    }
    // Without ortho the offset is taken as typed.
    v->Orto = 0;
    PontoAnterior(1, 1, 1);
    Executar({"PPONTO", "@5"});
    EXPECT_EQ(Log.back(), "PPONTO 6 1 1");
}

// Three horizontal bars stacked 20 units apart, and one diagonal bar crossing their left end.
class SelecaoTeste : public RespostasTeste {
protected:
    void SetUp() override {
        RespostasTeste::SetUp();
        Barra(0, 0, 0, 100, 0, 0);
        Barra(0, 20, 0, 100, 20, 0);
        Barra(0, 40, 0, 100, 40, 0);
        Barra(-50, -10, 0, 50, 60, 0);
        Desenhar();
    }
    // A window or crossing dragged between two model points (a click alone picks what is
    // under the pointer: its release closes a window around the press).
    ItemRoteiro Janela(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d);
    }
};

TEST_F(SelecaoTeste, JanelaDaEsquerdaSoPegaInteirasECruzamentoDaDireitaPegaAsQueCruzam) {
    Executar({"PSEL:8:0", Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,1,2 nos ");
    EXPECT_TRUE(Mensagens.Contem("Selecione (3 entidades selecionadas)"));
    v->SelecionarTudo(false);
    Executar({"PSEL:8:0", Janela(110, 45, -10, -5), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,1,2,3 nos ");
}

TEST_F(SelecaoTeste, UmaBarraSoGuardaAPrimeiraEEncerra) {
    Executar({"PSEL:128:0", Janela(-10, -5, 110, 45)});
    EXPECT_EQ(Log.back(), "PSEL barras 0 nos ");
    EXPECT_TRUE(Mensagens.Contem("Selecione (1 entidade selecionada)"));
}

TEST_F(SelecaoTeste, TiposDeBarra) {
    Geo().Barras.Barra(0)->Tipo = 8;  // floor
    Geo().Barras.Barra(1)->Tipo = 10; // rigid diaphragm
    Executar({"PSEL:8:0", Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,2 nos ");
    v->SelecionarTudo(false);
    Executar({"PSEL:8:2047", Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,1,2 nos ");
    v->SelecionarTudo(false);
    Executar({"PSEL:8:" + std::to_string(CGfx3D::MascaraExcetoTipo(8)), Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 2 nos ");
}

TEST_F(SelecaoTeste, FiltrosDeVigaMistaEBarraCombinada) {
    CListaLinhas& b = Geo().Barras;
    b.Barra(0)->IdVigaMista = 7;
    b.Barra(3)->IdVigaMista = 7; // the same beam, outside the window
    b.Barra(1)->IdCombinada = 2;
    const std::string soVigas = std::to_string(1023u | (1u << 22));
    Executar({"PSEL:8:" + soVigas, Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,3 nos "); // the whole beam
    v->SelecionarTudo(false);
    Executar({"PSEL:8:" + std::to_string(1023u | (1u << 23)), Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 1,2 nos ");
    v->SelecionarTudo(false);
    Executar({"PSEL:8:" + std::to_string(1023u | (1u << 20)), Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 1 nos ");
    v->SelecionarTudo(false);
    Executar({"PSEL:8:" + std::to_string(1023u | (1u << 21)), Janela(-10, -5, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,2 nos ");
}

TEST_F(SelecaoTeste, NosSoDeBarrasDeTiposPermitidos) {
    Geo().Barras.Barra(1)->Tipo = 10;
    Executar({"PSEL:4:0", Janela(-10, 15, 110, 25), "ENTER"});
    // The nodes of the rigid-diaphragm bar are dropped again.
    EXPECT_EQ(Log.back(), "PSEL barras  nos ");
    Executar({"PSEL:4:0", Janela(-10, 35, 110, 45), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras  nos 4,5");
}

TEST_F(SelecaoTeste, EnterSemNadaETudo) {
    Executar({"PSEL:8:0", "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras  nos ");
    EXPECT_TRUE(Mensagens.Contem("Selecione (nenhuma entidade selecionada)"));
    // An accepted "tudo" is no refusal; a word that means nothing is.
    Mensagens.Linhas.clear();
    Executar({"PSEL:8:0", "tudo", "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,1,2,3 nos ");
    EXPECT_FALSE(Mensagens.Contem("Tente novamente:"));
    Executar({"PSEL:8:0", "todas", "ENTER"});
    EXPECT_TRUE(Mensagens.Contem("Tente novamente:"));
}

// "tudo" shows what it picked on the screen at once, before the ENTER that ends the prompt.
TEST_F(SelecaoTeste, TudoDestacaAsBarrasAntesDoEnter) {
    v->clSelect = 0x00FF00;
    Desenhar();
    // Pixels of the selection colour along the first bar, a pixel either side of its line.
    const auto destacados = [&] {
        int n = 0;
        for (float x = 10; x <= 90; x += 2) {
            const auto [px, py] = Pixel(x, 0, 0);
            for (int d = -1; d <= 1; ++d)
                n += v->CanvasTela->Pixel(px, py + d) == static_cast<plat::Cor>(v->clSelect);
        }
        return n;
    };
    int antes = -1, depois = -1;
    Executar({"PSEL:8:0", Tarefa([&] { antes = destacados(); }), "tudo",
              Tarefa([&] { depois = destacados(); }), "ENTER"});
    EXPECT_EQ(antes, 0);
    EXPECT_GT(depois, 5);
    EXPECT_EQ(Log.back(), "PSEL barras 0,1,2,3 nos ");
}

TEST_F(SelecaoTeste, PoligonoFechaNoPrimeiroVertice) {
    v->ModoSelecao = 1;
    const auto [ax, ay] = Pixel(-10, -5, 0);
    const auto [bx, by] = Pixel(110, -5, 0);
    const auto [cx, cy] = Pixel(110, 45, 0);
    const auto [dx, dy] = Pixel(-10, 45, 0);
    // The fifth click, 3 pixels from the first vertex, closes the polygon and is no vertex.
    Executar({"PSEL:8:0", Clique(ax, ay), Clique(bx, by), Clique(cx, cy), Clique(dx, dy), Clique(ax + 3, ay),
              Tarefa([&] { EXPECT_EQ(v->NumVertices, 4); }), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,1,2 nos ");
}

TEST_F(SelecaoTeste, PoligonoComDoisVerticesEEnterInterrompe) {
    v->ModoSelecao = 1;
    Executar({"PSEL:8:0", Clique(100, 100), Clique(200, 100), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL interrompido");
    EXPECT_EQ(v->NumVertices, 0);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(SelecaoTeste, PoligonoSemAreaAvisaEInterrompe) {
    v->ModoSelecao = 1;
    Executar({"PSEL:8:0", Clique(100, 100), Clique(200, 100), Clique(300, 100), "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL interrompido");
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "A região demarcada para seleção não pôde ser criada ou é inválida");
}

TEST_F(SelecaoTeste, CercaPegaAsBarrasCruzadas) {
    v->ModoSelecao = 2;
    const auto [ax, ay] = Pixel(50, -5, 0);
    const auto [bx, by] = Pixel(50, 25, 0);
    Executar({"PSEL:8:0", Clique(ax, ay), Clique(bx, by), "ENTER", "ENTER"});
    EXPECT_EQ(Log.back(), "PSEL barras 0,1 nos ");
}

TEST_F(SelecaoTeste, CercaGuardaNoMaximo99Pontos) {
    v->ModoSelecao = 2;
    std::vector<ItemRoteiro> roteiro{"PSEL:8:0"};
    for (int i = 0; i < 99; ++i)
        roteiro.push_back(Clique(5 + 7 * i, 5));
    // The hundredth click finds the gesture full: it closes it instead of being stored.
    int antes = 0;
    roteiro.push_back(Tarefa([&] { antes = v->NumVertices; }));
    roteiro.push_back(Clique(790, 590));
    roteiro.push_back(Tarefa([&] {
        EXPECT_EQ(v->NumVertices, 99);
        EXPECT_EQ(v->Comando.Passo, 0);
    }));
    roteiro.push_back("ENTER");
    Executar(roteiro);
    EXPECT_EQ(antes, 99);
    EXPECT_EQ(Log.back(), "PSEL barras  nos ");
}

TEST_F(RespostasTeste, ZoomPorJanela) {
    const float escala = v->Escala;
    // Two left clicks 4 pixels apart: one step in; the release records no button.
    Executar({Botao("ZBOX"), Clique(300, 300), Clique(304, 300)});
    EXPECT_NEAR(v->Escala, escala * 0.8333333f, 1e-3);
    EXPECT_EQ(v->Comando.Estado, ecZoomJanela);
    // The right button zooms out and the zoom window goes on.
    Executar({CliqueDireito(500, 300)});
    EXPECT_NEAR(v->Escala, escala * 0.8333333f * 1.2f, 1e-3);
    EXPECT_EQ(v->Comando.Estado, ecZoomJanela);
    EXPECT_EQ(v->Comando.Passo, 0);
    // A drag zooms to the window and centres it; a plain click alone does not zoom.
    Executar({Esc(), Botao("ZBOX")});
    const float antes = v->Escala;
    Executar({Clique(200, 200)});
    EXPECT_EQ(v->Escala, antes);
    Executar({Esc(), Botao("ZBOX"), Arrastar(300, 250, 500, 350)});
    // The window is wider than the viewport's shape: its width fits the viewport's.
    EXPECT_NEAR(v->Escala / antes, 200.0 / (v->JanelaDireita - v->JanelaEsquerda), 1e-4);
    EXPECT_EQ(v->Comando.Passo, 0);
    Executar({Esc()});
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(RespostasTeste, AreaDeImpressaoPorJanelaOuDoisCliquesEAreaVaziaRecusada) {
    // As the zoom window takes its corners: a drag, or a click that leaves the first corner
    // waiting for a click on the second. Two clicks on (nearly) one point are no area.
    const std::string vazia =
        "Área de impressão vazia: arraste um retângulo sobre o desenho ou clique em dois "
        "cantos opostos.";
    struct Caso {
        const char* Nome;
        ItemRoteiro Gesto;
        std::vector<float> Area; // empty: refused
    };
    const Caso casos[] = {
        {"arrasto", Arrastar(100, 120, 300, 320), {100, 120, 300, 320}},
        {"dois cliques", Clique(100, 120) + Clique(300, 320), {100, 120, 300, 320}},
        {"arrasto curto e clique", Arrastar(100, 120, 104, 123) + Clique(300, 320), {100, 120, 300, 320}},
        {"dois cliques num ponto", Clique(100, 120) + Clique(100, 120), {}},
        {"dois cliques vizinhos", Clique(100, 120) + Clique(103, 126), {}},
        {"faixa sem altura", Arrastar(100, 120, 300, 120), {}},
    };
    for (const Caso& c : casos) {
        std::vector<std::vector<float>> areas;
        v->OnImprimirArea = [&](float x2, float y2) {
            areas.push_back({v->Comando.RespostaX, v->Comando.RespostaY, x2, y2});
        };
        Mensagens.Limpar();
        Executar({"Imprimir", c.Gesto});
        EXPECT_TRUE(Mensagens.Contem("Selecione a área de impressão.")) << c.Nome;
        if (c.Area.empty()) {
            EXPECT_TRUE(areas.empty()) << c.Nome;
            EXPECT_TRUE(Mensagens.Contem(vazia)) << c.Nome;
        } else {
            EXPECT_EQ(areas, (std::vector<std::vector<float>>{c.Area})) << c.Nome;
            EXPECT_FALSE(Mensagens.Contem(vazia)) << c.Nome;
        }
        // The release of the last click starts no new area; the state waits until "CANCELAR".
        EXPECT_EQ(v->Comando.Estado, ecAreaImpressao) << c.Nome;
        EXPECT_EQ(v->Comando.Passo, 0) << c.Nome;
        Executar({Esc()});
        EXPECT_TRUE(v->Ocioso()) << c.Nome;
    }
}

TEST_F(RespostasTeste, PanPorDoisCliques) {
    const int ox = v->OrigemX, oy = v->OrigemY;
    Executar({Botao("PAN"), Arrastar(300, 300, 303, 300)});
    EXPECT_EQ(v->OrigemX, ox);
    Executar({Arrastar(300, 300, 340, 280)});
    EXPECT_EQ(v->OrigemX, ox + 40);
    EXPECT_EQ(v->OrigemY, oy - 20);
    EXPECT_EQ(v->Comando.Estado, ecPan);
    EXPECT_EQ(v->ObterCursor(), 1);
}

TEST_F(RespostasTeste, UcsEnterComecaABarra) {
    Executar({"UCS", Clique(100, 100), "ENTER"});
    EXPECT_EQ(v->Comando.Estado, ecCriarBarra);
    EXPECT_TRUE(Mensagens.Contem("Criar Barra - Ponto de Origem:"));
}

TEST_F(RespostasTeste, SelecaoAoCliqueComOInterpretadorOcioso) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    // A command that leaves the interpreter in state 0 picking bars by window.
    v->DefinirEstado(0, 0, EntradaComando::Mouse | EntradaComando::Barras, 5);
    const auto [ax, ay] = Pixel(-10, -10, 0);
    const auto [bx, by] = Pixel(110, 10, 0);
    Executar({Arrastar(ax, ay, bx, by)});
    EXPECT_TRUE(Geo().Barras.Barra(0)->Selecionado);
    EXPECT_TRUE(Mensagens.Contem("Selecionadas: 1"));
}

TEST_F(RespostasTeste, RemoverBarrasSobrepostas) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 0, 0, 0);
    Barra(0, 0, 0, 0, 50, 0);
    EXPECT_EQ(v->RemoverBarrasSobrepostas(), 2);
}
