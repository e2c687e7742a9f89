// The geometry page's commands as the user types them: drawing bars with absolute, relative
// and polar points, deleting bars with their loose nodes and loads, joining nodes by stiff
// truss bars, orthogonal mode, cancelling midway and undoing.
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "C_Carga.h"
#include "HarnessComandos.h"
#include "Numeros.h"
#include "U_unidades.h"

namespace {

class GeometriaTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 1;
        v->IniciarDesfazer();
    }

    // "x1 y1 z1 - x2 y2 z2" of every bar, in list order.
    std::vector<std::string> Barras() {
        std::vector<std::string> r;
        for (CEntidade* e : Geo().Barras) {
            auto* b = static_cast<CLinha*>(e);
            r.push_back(plat::FormatarC("%g %g %g - %g %g %g", double(b->NoInicial->X),
                                        double(b->NoInicial->Y), double(b->NoInicial->Z),
                                        double(b->NoFinal->X), double(b->NoFinal->Y), double(b->NoFinal->Z)));
        }
        return r;
    }
    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }
    // A window dragged between two model points of the plan.
    ItemRoteiro Janela(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d);
    }
};

TEST_F(GeometriaTeste, LinhaEncadeiaPontosAbsolutosRelativosEPolares) {
    std::string rotuloInicial, rotuloFinal;
    Executar({"LINE", Tarefa([&] { rotuloInicial = Prompt; }), "0,0,0", Tarefa([&] { rotuloFinal = Prompt; }),
              "600,0,0", "@0,300,0", "@300<90", "ENTER", "200<0", "@0,-100,0", Esc()});
    EXPECT_EQ(rotuloInicial, "Criar Barra: Ponto Inicial:");
    EXPECT_EQ(rotuloFinal, "Criar Barra - Ponto Final:");
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 600 0 0", "600 0 0 - 600 300 0",
                                                  "600 300 0 - 600 600 0", "200 0 0 - 200 -100 0"}));
    // The chain shares its nodes.
    EXPECT_EQ(Geo().Nos.Quantidade(), 6);
    EXPECT_EQ(Resultado("LINE"), 1);
    EXPECT_TRUE(Mensagens.Contem("Criar Barra - Ponto Final: (600 300 0)"));
    EXPECT_EQ(Prompt, "Comando:");
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(v->UltimoComando, "LINE");
    EXPECT_EQ(v->SemLinhaElastica, 1);
    // Every bar goes on the current layer.
    for (CEntidade* e : Geo().Barras)
        EXPECT_EQ(static_cast<CLinha*>(e)->Layer, Geo().Layers.Layer(0));

    // ENTER at the idle prompt draws again.
    Executar({"ENTER", "0,500,0", "100,500,0", Esc()});
    EXPECT_EQ(Barras().back(), "0 500 0 - 100 500 0");
}

TEST_F(GeometriaTeste, LinhaSobreOMesmoNoNaoAcrescentaNada) {
    Executar({"LINE", "0,0,0", "0.005,0,0", Esc()});
    EXPECT_EQ(Geo().Barras.Quantidade(), 0);
    EXPECT_EQ(Geo().Nos.Quantidade(), 0);
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_FALSE(v->Alterado());
}

TEST_F(GeometriaTeste, NomesSemCaixaETextosQueNaoSaoDaPagina) {
    for (const char* texto : {"line", "Line"}) {
        SCOPED_TRACE(texto);
        Executar({texto, "0,0,0", "10,0,0", Esc()});
        EXPECT_EQ(Resultado(texto), 1);
    }
    EXPECT_EQ(Geo().Barras.Quantidade(), 1);
    for (const char* texto : {"LINEA", "NOMEAR", "ApagarDR"}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(v->ComandoGeometria(texto), 0);
    }

    // With the busy cursor nothing is asked.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const std::size_t pedidos = Pedidos.size();
    EXPECT_EQ(v->ComandoGeometria("LINE"), 0);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_TRUE(v->Ocioso());
    for (std::size_t i = pedidos; i < Pedidos.size(); ++i)
        EXPECT_NE(Pedidos[i], "CMD_CONSOLE") << "a prompt was asked";
}

TEST_F(GeometriaTeste, EscNoMeioNaoMudaNada) {
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    Executar({"LINE", "0,0,0", Esc()});
    Executar({"ERASE", Janela(-10, -10, 110, 10), Esc()});
    Executar({"xza", Janela(-10, -10, 110, 10), Esc()});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 0 0"});
    EXPECT_EQ(Geo().Nos.Quantidade(), 2);
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_FALSE(v->Alterado());
    EXPECT_EQ(Prompt, "Comando:");
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(Geo().Barras.ContarSelecionados(), 0);
}

TEST_F(GeometriaTeste, DesfazerDepoisDeLinha) {
    Barra(0, 0, 0, 100, 0, 0);
    Executar({"LINE", "100,0,0", "100,100,0", Esc()});
    ASSERT_EQ(Geo().Barras.Quantidade(), 2);
    EXPECT_TRUE(v->Alterado());
    Executar({"UNDO"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 100 0 0"});
    EXPECT_EQ(Geo().Nos.Quantidade(), 2);
}

TEST_F(GeometriaTeste, ApagarLevaNosSoltosECargas) {
    const int b0 = Barra(0, 0, 0, 100, 0, 0, 4);
    Barra(100, 0, 0, 100, 100, 0, 4);
    Barra(200, 0, 0, 300, 0, 0, 8); // a floor bar
    CCarregamentos& cargas = v->Modelo->Carregamentos;
    CPonto* solto = Geo().Barras.Barra(b0)->NoInicial;
    cargas.Concentradas.Add(new CCConcentrada(solto));
    ASSERT_TRUE(cargas.Distribuidas.AdicionarForca(-1, -1, 8, 1, 0, Geo().Barras.Barra(b0)));
    ASSERT_EQ(cargas.Distribuidas.Count(), 1);
    Desenhar();

    // ERASE cannot pick the floor bar: the window takes only the first bar.
    Executar({"ERASE", Janela(-10, -10, 310, 10), "ENTER"});
    EXPECT_EQ(Resultado("ERASE"), 1);
    EXPECT_EQ(Barras(), (std::vector<std::string>{"100 0 0 - 100 100 0", "200 0 0 - 300 0 0"}));
    EXPECT_EQ(Geo().Nos.Quantidade(), 4); // the node at the origin went with its bar
    EXPECT_EQ(cargas.Concentradas.Count(), 0);
    EXPECT_EQ(cargas.Distribuidas.Count(), 0);
    EXPECT_EQ(v->UltimoComando, "ERASE");
    EXPECT_TRUE(Mensagens.Contem("Selecione barras para apagar (1 entidade selecionada)"));

    // SUPERERASE takes floor bars too.
    Desenhar();
    Executar({"SUPERERASE", Janela(190, -10, 310, 10), "ENTER"});
    EXPECT_EQ(Barras(), std::vector<std::string>{"100 0 0 - 100 100 0"});
    EXPECT_EQ(Geo().Nos.Quantidade(), 2);
    EXPECT_EQ(Prompt, "Comando:");
    EXPECT_TRUE(v->Ocioso());

    // Each change can be undone.
    Executar({"UNDO"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 2);
}

TEST_F(GeometriaTeste, XzaUneNosSelecionadosPorTrelicasRigidas) {
    Barra(0, 0, 0, 100, 0, 0, 4);
    Barra(0, 100, 0, 100, 100, 0, 4);
    Desenhar();
    // Three nodes, two of them already joined: two bars are added.
    Executar({"xza", Janela(-10, -10, 110, 10) + Janela(-10, 90, 10, 110), "ENTER"});
    ASSERT_EQ(Geo().Barras.Quantidade(), 4);
    // Pairs in node order, each new bar from the earlier node; the bars already there stay as they were.
    const std::vector<std::string> unidas = {"0 0 0 - 100 0 0", "0 100 0 - 100 100 0", "0 0 0 - 0 100 0",
                                             "100 0 0 - 0 100 0"};
    EXPECT_EQ(Barras(), unidas);
    for (int i = 0; i < 4; ++i) {
        const CLinha& b = *Geo().Barras.Barra(i);
        EXPECT_EQ(b.Numero, i);
        EXPECT_EQ(b.Tipo, i < 2 ? 4 : 3);
        if (i < 2) continue;
        EXPECT_FLOAT_EQ(b.ModuloElasticidade, 2e7f); // kgf/cm² in the model's kgf and cm
        EXPECT_FLOAT_EQ(b.Dimensionamento->Area, 100.0f);
    }
    EXPECT_EQ(Geo().Nos.Quantidade(), 4);
    // Once joined, the same nodes get nothing more.
    Desenhar();
    Executar({"xza", Janela(-10, -10, 110, 10) + Janela(-10, 90, 10, 110), "ENTER"});
    EXPECT_EQ(Barras(), unidas);

    // In tf and m the values are converted: 2e8 tf/m² and 0.01 m².
    UnidadeForcaAtual = UNID_TF;
    UnidadeComprimentoAtual = UNID_M;
    Barra(0, 0, 0, 0, 0, 1, 4);
    Desenhar();
    Executar({"xza", Janela(-1, -1, 1, 1) + Janela(99, 99, 101, 101), "ENTER"});
    UnidadeForcaAtual = UNID_KGF;
    UnidadeComprimentoAtual = UNID_CM;
    // The origin and the node above it are joined already; each gets a bar to (100, 100).
    ASSERT_EQ(Geo().Barras.Quantidade(), 7);
    const CLinha& b = *Geo().Barras.Barra(6);
    EXPECT_FLOAT_EQ(b.ModuloElasticidade, 2e8f);
    EXPECT_FLOAT_EQ(b.Dimensionamento->Area, 0.01f);
}

TEST_F(GeometriaTeste, ModoOrtogonal) {
    v->PlanoOrto = 2;
    Executar({"_F8"});
    EXPECT_EQ(v->Orto, 1);
    EXPECT_TRUE(Mensagens.Contem("Habilitado o modo ortogonal"));
    EXPECT_EQ(v->Exibir->Proj, 1); // the XZ projection
    Executar({"_F8"});
    EXPECT_EQ(v->Orto, 0);
    EXPECT_TRUE(Mensagens.Contem("Desabilitado o modo ortogonal"));
    EXPECT_EQ(std::count(Pedidos.begin(), Pedidos.end(), "UPDATE_ORTHO"), 2);
    EXPECT_NE(v->UltimoComando, "_F8");
}

} // namespace
