// View, layer and stored-view commands as the user sends them: assigning bars to layers,
// isolating, freezing and thawing layers, hiding and showing bars, cutting by a plane, the
// planes of two bars, the selection-gesture mode, the middle-button pan and the stored views.
#include <cmath>

#include "HarnessComandos.h"
#include "JanelaGravadora.h"

namespace {

class VistaComandosTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->IniciarDesfazer();
    }

    // A window dragged between two model points of the plan.
    ItemRoteiro Janela(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d);
    }
    ItemRoteiro CliqueEm(float x, float y, float z = 0) {
        const auto [a, b] = Pixel(x, y, z);
        return Clique(a, b);
    }
    CLinha* B(int i) { return Geo().Barras.Barra(i); }
    CLayer* L(int i) { return Geo().Layers.Layer(i); }
    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }
    std::vector<int> Visiveis() {
        std::vector<int> r;
        for (CEntidade* e : Geo().Barras)
            r.push_back(e->Visivel ? 1 : 0);
        return r;
    }
};

TEST_F(VistaComandosTeste, SetLayerAtribuiBarrasSelecionadas) {
    for (const char* nome : {"A", "B", "C"})
        Geo().Layers.Adicionar(nome);
    Barra(-300, 0, 0, -100, 0, 0);
    Barra(100, 0, 0, 300, 0, 0);
    Desenhar();

    // Two rounds of the prompt, then Esc ends it.
    Executar({"__SET_LAYER3", Janela(-310, -10, -90, 10), "ENTER", Esc()});
    EXPECT_EQ(B(0)->Layer, L(3));
    EXPECT_EQ(B(1)->Layer, L(0));
    EXPECT_EQ(Geo().Layers.GetLayerAtual(), 3);
    EXPECT_EQ(v->UltimoComando, "__SET_LAYER3");
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());

    // A letter in place of the number means layer 0.
    Desenhar();
    Executar({"__SET_LAYERx", Janela(-310, -10, 310, 10), "ENTER", Esc()});
    EXPECT_EQ(B(0)->Layer, L(0));
    EXPECT_EQ(B(1)->Layer, L(0));

    // Esc at the first prompt changes nothing.
    const int snapshots = v->ListaDesfazer.Count();
    Executar({"__SET_LAYER2", Esc()});
    EXPECT_EQ(B(0)->Layer, L(0));
    EXPECT_EQ(v->ListaDesfazer.Count(), snapshots);
}

TEST_F(VistaComandosTeste, SetLayerTomaUmInstantaneoPorResposta) {
    Geo().Layers.Adicionar("A");
    Barra(-300, 0, 0, -100, 0, 0);
    auto* eixo = new CEixo(5, 0, 100, 0);
    Geo().Eixos.Add(eixo);
    // A bar and an axis picked in one answer: one undo step.
    Executar({"__SET_LAYER1", Tarefa([&] {
                  B(0)->Selecionado = true;
                  eixo->Selecionado = true;
              }),
              "ENTER", Esc()});
    EXPECT_EQ(B(0)->Layer, L(1));
    EXPECT_EQ(eixo->Layer, L(1));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Executar({"UNDO"});
    EXPECT_EQ(B(0)->Layer, L(0));

    // Answers that move nothing take no step: the same pick again, or a layer not there.
    Executar({"__SET_LAYER1", Tarefa([&] { B(0)->Selecionado = true; }), "ENTER", "ENTER", "ENTER", Esc()});
    EXPECT_EQ(B(0)->Layer, L(1));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Executar({"__SET_LAYER7", Tarefa([&] { B(0)->Selecionado = true; }), "ENTER", Esc()});
    EXPECT_EQ(B(0)->Layer, L(1));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
}

TEST_F(VistaComandosTeste, VistasDaAberturaRespondemUmESoMostramBarrasEscondidasPeloProprioFlag) {
    CLayer* congelado = Geo().Layers.Adicionar("Congelado");
    Barra(-300, 0, 0, -100, 0, 0);
    Barra(100, 0, 0, 300, 0, 0);
    Barra(100, 100, 0, 300, 100, 0);
    B(0)->Layer = congelado;
    congelado->Visivel = false; // frozen: bar 0 is not shown, but its own flag is set
    B(1)->Visivel = false;      // hidden by its own flag
    Executar(
        {"ADICIONAPRIMEIRAVISTA", "ADICIONAPRIMEIRAVISTA", "SOBRESCREVERVISTA_0", "SOBRESCREVERVISTA_7"});
    for (const char* texto : {"ADICIONAPRIMEIRAVISTA", "SOBRESCREVERVISTA_0", "SOBRESCREVERVISTA_7"})
        EXPECT_EQ(Resultado(texto), 1) << texto;
    for (const std::string& l : Mensagens.Linhas)
        EXPECT_EQ(l.find("Comando fora de contexto"), std::string::npos) << l;
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 1, 1}));
    // Thawing the layer shows its bar again.
    congelado->Visivel = true;
    EXPECT_TRUE(CListaLinhas::BarraVisivel(*B(0)));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(VistaComandosTeste, IsolarCongelarEDescongelarLayers) {
    CLayer* pilares = Geo().Layers.Adicionar("Pilares");
    CLayer* maiusculo = Geo().Layers.Adicionar("PILARES");
    CLayer* minusculo = Geo().Layers.Adicionar("pilares");
    CLayer* vigas = Geo().Layers.Adicionar("Vigas");
    Barra(-300, 0, 0, -100, 0, 0);
    Barra(100, 0, 0, 300, 0, 0);
    B(0)->Layer = pilares;
    B(1)->Layer = vigas;
    Desenhar();

    // The layers named as the picked bar's without regard to case stay, every other goes.
    Executar({"IsolaLayer", CliqueEm(-200, 0)});
    EXPECT_TRUE(pilares->Visivel && maiusculo->Visivel && minusculo->Visivel);
    EXPECT_FALSE(vigas->Visivel);
    EXPECT_FALSE(L(0)->Visivel);
    EXPECT_FALSE(B(0)->Selecionado);
    EXPECT_TRUE(v->Ocioso());

    Executar({"DescongelarTodosLayer"});
    for (CEntidade* e : Geo().Layers)
        EXPECT_TRUE(e->Visivel);

    // Freezing asks again until Esc.
    Desenhar();
    Executar({"CongelaLayer", CliqueEm(200, 0), Esc()});
    EXPECT_FALSE(vigas->Visivel);
    EXPECT_TRUE(pilares->Visivel && maiusculo->Visivel && minusculo->Visivel && L(0)->Visivel);
    EXPECT_EQ(v->UltimoComando, "CongelaLayer");
    EXPECT_TRUE(v->Ocioso());

    // Esc at once changes nothing.
    Executar({"IsolaLayer", Esc()});
    EXPECT_TRUE(pilares->Visivel && L(0)->Visivel);
}

// A layer's visibility is kept in the project file: each command that changes it takes one undo
// step, which brings it back, and marks the model modified; one that changes nothing takes none.
TEST_F(VistaComandosTeste, VisibilidadeMudadaEhUmPassoDeDesfazerEMarcaOModelo) {
    Geo().Layers.Adicionar("Pilares");
    Barra(-300, 0, 0, -100, 0, 0);
    Barra(100, 0, 0, 300, 0, 0);
    B(0)->Layer = L(1);
    struct Caso {
        const char* Nome;
        std::vector<int> Antes; // layers "0" and "Pilares", bars 0 and 1
        std::vector<ItemRoteiro> Roteiro;
        bool Muda;
    };
    const std::vector<Caso> casos = {
        {"congelar", {1, 1, 1, 1}, {"CongelaLayer", CliqueEm(-200, 0), Esc()}, true},
        {"congelar sem escolher", {1, 1, 1, 1}, {"CongelaLayer", Esc()}, false},
        {"congelar o layer 0 com outro congelado", {1, 0, 1, 1}, {"CongelaLayer", CliqueEm(200, 0), Esc()}, true},
        {"isolar", {1, 1, 1, 1}, {"IsolaLayer", CliqueEm(-200, 0)}, true},
        {"isolar o único visível", {0, 1, 1, 1}, {"IsolaLayer", CliqueEm(-200, 0)}, false},
        {"descongelar todos", {0, 0, 1, 1}, {"DescongelarTodosLayer"}, true},
        {"descongelar todos já visíveis", {1, 1, 1, 1}, {"DescongelarTodosLayer"}, false},
    };
    // Undo reads the model back: its entities are looked up each time.
    const auto marcas = [this] {
        return std::vector<int>{L(0)->Visivel ? 1 : 0, L(1)->Visivel ? 1 : 0, B(0)->Visivel ? 1 : 0,
                                B(1)->Visivel ? 1 : 0};
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        L(0)->Visivel = c.Antes[0];
        L(1)->Visivel = c.Antes[1];
        B(0)->Visivel = c.Antes[2];
        B(1)->Visivel = c.Antes[3];
        Desenhar();
        v->DefinirAlterado(false);
        const int passos = v->ListaDesfazer.Count();
        Executar(c.Roteiro);
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(marcas() != c.Antes, c.Muda);
        EXPECT_EQ(v->ListaDesfazer.Count(), passos + (c.Muda ? 1 : 0));
        EXPECT_EQ(v->Alterado(), c.Muda);
        if (!c.Muda) continue;
        Executar({"UNDO"});
        EXPECT_EQ(marcas(), c.Antes);
    }
}

TEST_F(VistaComandosTeste, EsconderEMostrarBarras) {
    Barra(-300, 0, 0, -100, 0, 0);
    Barra(100, 0, 0, 300, 0, 0);
    Desenhar();
    Executar({"ESCONDER", Janela(-310, -10, -90, 10), "ENTER"});
    EXPECT_EQ(Visiveis(), (std::vector<int>{0, 1}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(std::find(Pedidos.begin(), Pedidos.end(), "SHOWLINES_HABILITAR") != Pedidos.end());
    EXPECT_TRUE(v->Ocioso());

    Executar({"visivel"});
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 1}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1); // no snapshot

    B(1)->Visivel = 0;
    Executar({"SHOWLINES"});
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 1}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);

    // Esc at the prompt hides nothing.
    Executar({"ESCONDER", Esc()});
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 1}));
}

TEST_F(VistaComandosTeste, CortarPorPlanoNormalAX) {
    // x in units of 80 from -350: 0 -> -350, 2 -> -190, 5 -> 50, 6 -> 130, 8 -> 290.
    Barra(-190, 0, 0, 130, 0, 0);      // from 2 to 6: stays
    Barra(-350, 100, 0, 50, 100, 0);   // from 0 to 5: goes
    Barra(130, -100, 0, 290, -100, 0); // from 6 to 8: stays
    Desenhar();
    Executar({"CORTAR", CliqueEm(50, 100), "X", CliqueEm(290, -100)});
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(v->Ocioso());

    // Keeping the other side.
    Executar({"SHOWLINES"});
    Desenhar();
    Executar({"CORTAR", CliqueEm(50, 100), "ENTER", CliqueEm(-350, 100)});
    EXPECT_EQ(Visiveis(), (std::vector<int>{0, 1, 0}));

    // No reference node: nothing changes.
    Executar({"SHOWLINES"});
    Executar({"CORTAR", "ENTER"});
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(VistaComandosTeste, PlanoDeDuasBarrasSelecionaECriaLayer) {
    Barra(-300, -100, 0, -100, -100, 0);
    Barra(-300, 100, 0, -100, 100, 0);
    Barra(100, 0, 0, 300, 0, 0);   // in the plane z = 0
    Barra(100, 0, 0, 100, 0, 200); // out of it
    Desenhar();

    Executar({"SEL_PLANO", Janela(-310, -110, -90, 110), "ENTER"});
    std::vector<int> sel;
    for (CEntidade* e : Geo().Barras)
        sel.push_back(e->Selecionado);
    // The two bars were deselected, then every visible bar of the plane toggled.
    EXPECT_EQ(sel, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_TRUE(v->Ocioso());

    // Not two bars: asked again.
    v->SelecionarTudo(false);
    Desenhar();
    Mensagens.Limpar();
    Executar({"AliPla", Janela(-310, -110, 310, 10), "ENTER", Esc()});
    EXPECT_TRUE(Mensagens.Contem("Selecione apenas 2 barras!"));

    // A name that differs only by case is refused, an empty one asked again.
    Geo().Layers.Adicionar("Laje");
    ui.ResponderTexto("LAJE");
    ui.ResponderTexto("");
    ui.ResponderTexto("Piso");
    Desenhar();
    Mensagens.Limpar();
    Executar({"NLY", Janela(-310, -110, -90, 110), "ENTER"});
    EXPECT_TRUE(Mensagens.Contem("Já existe algum layer com esse nome."));
    CLayer* piso = Geo().Layers.Buscar("Piso");
    ASSERT_NE(piso, nullptr);
    EXPECT_EQ(B(0)->Layer, piso);
    EXPECT_EQ(B(1)->Layer, piso);
    EXPECT_EQ(B(2)->Layer, piso);
    EXPECT_NE(B(3)->Layer, piso);
    for (CEntidade* e : Geo().Barras)
        EXPECT_FALSE(e->Selecionado);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(VistaComandosTeste, AlinharComPlanoHorizontalDaVistaEmPlanta) {
    Barra(-300, -100, 0, -100, -100, 0);
    Barra(-300, 100, 0, -100, 100, 0);
    Desenhar();
    // Start from a turned view.
    const auto [a, b] = Pixel(-310, -110, 0);
    const auto [c, d] = Pixel(-90, 110, 0);
    v->MatrizVista.DefinirVista(v->MatrizVista.Escala(), 0.4f, 0.3f, 0.2f);
    Executar({"ALINHAR_", Arrastar(a, b, c, d), "ENTER"});
    CMath planta = v->MatrizVista;
    planta.DefinirVista(v->MatrizVista.Escala(), 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(v->MatrizVista(i, j), planta(i, j), 1e-5) << i << "," << j;
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(VistaComandosTeste, ModoDeSelecaoVoltaAoRetanguloNaTerceiraVez) {
    JanelaGravadora janela;
    v->JanelaPrincipal = &janela;
    Executar({"_F9", "_F9", "_F9"});
    EXPECT_EQ(janela.Do("DefinirPainelStatus"),
              (std::vector<std::string>{"DefinirPainelStatus 2 Polig", "DefinirPainelStatus 2 Fence",
                                        "DefinirPainelStatus 2 Rect"}));
    v->JanelaPrincipal = nullptr;
    EXPECT_EQ(v->ModoSelecao, 0);
    EXPECT_TRUE(Mensagens.Contem("Seleção por polígono"));
    EXPECT_EQ(v->ObterCursor(), 4);
}

TEST_F(VistaComandosTeste, PanDoBotaoDoMeioVoltaAoEstadoAnterior) {
    // At idle the pan ends at idle.
    const int x0 = v->OrigemX, y0 = v->OrigemY;
    Executar({ArrastarMeio(300, 300, 360, 320)});
    EXPECT_EQ(v->OrigemX, x0 + 60);
    EXPECT_EQ(v->OrigemY, y0 + 20);
    EXPECT_TRUE(v->Ocioso());

    // A waiting prompt gets its state back and goes on waiting.
    int estado = 0;
    Executar({"DIST", ArrastarMeio(300, 300, 360, 320), Tarefa([&] { estado = v->Comando.Estado; }), Esc()});
    EXPECT_EQ(estado, ecPedirPonto);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(VistaComandosTeste, VistasArmazenadas) {
    Barra(-300, 0, 0, -100, 0, 0);
    Barra(100, 0, 0, 300, 0, 0);
    CListaVistas& vistas = Geo().Vistas;

    // The whole structure first, once.
    v->DefinirAlterado(false);
    Executar({"ADICIONAPRIMEIRAVISTA"});
    Executar({"ADICIONAPRIMEIRAVISTA"});
    ASSERT_EQ(vistas.Count(), 1);
    // Sent after every project open: it is no change of the user's.
    EXPECT_FALSE(v->Alterado());
    EXPECT_EQ(vistas.Vista(0)->Nome, "Toda Estrutura");
    EXPECT_EQ(vistas.Vista(0)->Barras, (std::vector<std::int32_t>{B(0)->Id, B(1)->Id}));

    // A named view of the visible bars, the transform, zoom and origin.
    B(1)->Visivel = 0;
    ui.ResponderTexto("Esquerda");
    Executar({"ADICIONAVISTA"});
    ASSERT_EQ(vistas.Count(), 2);
    CVista2* esquerda = vistas.Vista(1);
    EXPECT_EQ(esquerda->Nome, "Esquerda");
    EXPECT_EQ(esquerda->Barras, std::vector<std::int32_t>{B(0)->Id});
    EXPECT_EQ(esquerda->Fator, v->Escala);
    EXPECT_EQ(esquerda->OrigemX, float(v->OrigemX));
    // A stored view is the project's: a change to save, and one undo step.
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);

    // The same name is refused.
    v->DefinirAlterado(false);
    ui.ResponderTexto("Esquerda");
    Executar({"ADICIONAVISTA"});
    EXPECT_EQ(vistas.Count(), 2);
    EXPECT_FALSE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    ASSERT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ui.Mostrados().back().texto, "Nome já existente. Abortando");

    // Loading brings back the bars and the zoom and origin.
    const float escala = v->Escala;
    const int origemX = v->OrigemX;
    B(1)->Visivel = 1;
    B(0)->Visivel = 0;
    v->Escala = escala * 2;
    v->OrigemX += 77;
    Executar({"CARREGARVISTA_1"});
    EXPECT_EQ(Resultado("CARREGARVISTA_1"), 1);
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 0}));
    EXPECT_EQ(v->Escala, escala);
    EXPECT_EQ(v->OrigemX, origemX);

    // Overwriting keeps the name and the place.
    B(1)->Visivel = 1;
    B(0)->Visivel = 0;
    Executar({"SOBRESCREVERVISTA_1"});
    ASSERT_EQ(vistas.Count(), 2);
    EXPECT_EQ(vistas.Vista(1)->Nome, "Esquerda");
    EXPECT_EQ(vistas.Vista(1)->Barras, std::vector<std::int32_t>{B(1)->Id});
    EXPECT_TRUE(Mensagens.Contem("Vista Sobrescrita"));
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);

    // "Toda Estrutura" shows everything.
    Executar({"CARREGARVISTA_0"});
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 1}));

    // Numbers outside the list change nothing.
    Mensagens.Limpar();
    v->DefinirAlterado(false);
    for (const char* texto :
         {"SOBRESCREVERVISTA_5", "SOBRESCREVERVISTA_-1", "REMOVERVISTA_2", "REMOVERVISTA_-3"})
        Executar({texto});
    EXPECT_FALSE(Mensagens.Contem("Vista Sobrescrita"));
    EXPECT_FALSE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);
    ASSERT_EQ(vistas.Count(), 2);
    EXPECT_EQ(vistas.Vista(0)->Nome, "Toda Estrutura");
    EXPECT_EQ(vistas.Vista(1)->Nome, "Esquerda");
    EXPECT_EQ(vistas.Vista(1)->Barras, std::vector<std::int32_t>{B(1)->Id});
    Executar({"CARREGARVISTA_9"});
    EXPECT_EQ(Resultado("CARREGARVISTA_9"), 0);
    EXPECT_EQ(Visiveis(), (std::vector<int>{1, 1}));

    Executar({"REMOVERVISTA_1"});
    ASSERT_EQ(vistas.Count(), 1);
    EXPECT_EQ(vistas.Vista(0)->Nome, "Toda Estrutura");
    EXPECT_TRUE(v->Ocioso());
    EXPECT_TRUE(v->Alterado());

    // Each step undone gives the views back as they were: removed, overwritten, added.
    ASSERT_TRUE(v->Desfazer());
    ASSERT_EQ(vistas.Count(), 2);
    EXPECT_EQ(vistas.Vista(1)->Nome, "Esquerda");
    EXPECT_EQ(vistas.Vista(1)->Barras, std::vector<std::int32_t>{B(1)->Id});
    ASSERT_TRUE(v->Desfazer());
    ASSERT_EQ(vistas.Count(), 2);
    EXPECT_EQ(vistas.Vista(1)->Barras, std::vector<std::int32_t>{B(0)->Id});
    ASSERT_TRUE(v->Desfazer());
    ASSERT_EQ(vistas.Count(), 1);
    EXPECT_EQ(vistas.Vista(0)->Nome, "Toda Estrutura");
}

TEST_F(VistaComandosTeste, EditorDeLayersPeloServicoDaInterface) {
    Barra(-300, 0, 0, -100, 0, 0);
    int chamadas = 0;
    v->OnEditarLayers = [&](CListaLayer& layers, CGfx3D& vista) {
        ++chamadas;
        EXPECT_EQ(&layers, &Geo().Layers);
        EXPECT_EQ(&vista, v.get());
        layers.Adicionar("Novo");
        return true;
    };
    Pedidos.clear();
    Executar({"Janela_LAYER"});
    EXPECT_EQ(chamadas, 1);
    EXPECT_NE(Geo().Layers.Buscar("Novo"), nullptr);
    EXPECT_TRUE(L(0)->Protegido); // in use by the bar
    EXPECT_TRUE(std::find(Pedidos.begin(), Pedidos.end(), "UPDATE_IHM") != Pedidos.end());
    EXPECT_TRUE(Mensagens.Contem("Edição dos Layers"));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());
}

// Each isometric preset turns the drawing to its corner and a click lands where it points: a
// point of the plan drawn at a pixel is the point a click on that pixel gives.
TEST_F(VistaComandosTeste, PresetsIsometricos) {
    v->Pagina = 1; // the geometry page, where "LINE" draws
    Barra(-300, -200, 0, 300, 200, 0);
    Barra(300, 200, 0, 300, 200, 250);
    const struct {
        const char* texto;
        const char* mensagem;
        int proj;
        float olhoX, olhoY; // the plan direction towards the eye
    } casos[] = {{"ISO_SW", "Perspectiva Isométrica SW", 3, -1, -1},
                 {"iso_se", "Isométrica Sudeste (SE)", 4, 1, -1},
                 {"ISO_NE", "Isométrica Nordeste (NE)", 6, 1, 1},
                 {"ISO_NW", "Isométrica Noroeste (NW)", 5, -1, 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        Executar({caso.texto});
        EXPECT_EQ(v->Exibir->Proj, caso.proj);
        EXPECT_TRUE(Mensagens.Contem(caso.mensagem));

        // The drawing: the plan diagonal towards the eye runs straight down the screen, Z up,
        // and the three axes are foreshortened alike.
        const auto origem = Pixel(0, 0, 0);
        const auto perto = Pixel(100 * caso.olhoX, 100 * caso.olhoY, 0);
        const auto alto = Pixel(0, 0, 100);
        EXPECT_NEAR(perto.first, origem.first, 1);
        EXPECT_GT(perto.second, origem.second);
        EXPECT_NEAR(alto.first, origem.first, 1);
        EXPECT_LT(alto.second, origem.second);
        const auto comprimento = [&](float x, float y, float z) {
            const auto p = Pixel(x, y, z);
            return std::hypot(double(p.first - origem.first), double(p.second - origem.second));
        };
        EXPECT_NEAR(comprimento(200, 0, 0), comprimento(0, 0, 200), 2);
        EXPECT_NEAR(comprimento(0, 200, 0), comprimento(0, 0, 200), 2);

        // Picking: a click on the pixel of a plan point (no node there) starts a bar on it, and a
        // click on a node's pixel takes that node.
        Desenhar();
        const std::size_t barras = Geo().Barras.Count();
        const auto ponto = Pixel(120, -80, 0);
        const auto no = Pixel(-300, -200, 0);
        Executar({"LINE", Clique(ponto.first, ponto.second), Clique(no.first, no.second), "ENTER", "ENTER"});
        ASSERT_EQ(Geo().Barras.Count(), barras + 1);
        const auto* nova = static_cast<CLinha*>(Geo().Barras.Barra(int(barras)));
        const double pixel = std::fabs(v->Escala) / 100.0; // model length of one pixel
        EXPECT_NEAR(nova->NoInicial->X, 120, 1.5 * pixel);
        EXPECT_NEAR(nova->NoInicial->Y, -80, 1.5 * pixel);
        EXPECT_NEAR(nova->NoInicial->Z, 0, 1e-3);
        EXPECT_EQ(nova->NoFinal, Geo().Barras.Barra(0)->NoInicial);
        Executar({"UNDO"});
        EXPECT_TRUE(v->Ocioso());
    }
}

} // namespace
