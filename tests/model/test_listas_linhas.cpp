// The bar list: creation with the default material, removal of bars and loose nodes,
// duplicates, screen and plane selection, naming, renumbering and the "Linhas" block.
#include "ListasTeste.h"

#include <optional>

#include "Arquivos.h"
#include "C_BlocoEntidades.h"
#include "C_Math.h"
#include "U_unidades.h"

TEST_F(ListasTeste, AdicionarBarra) {
    No(0, 0);
    No(1, 0);
    No(2, 0);
    layers.Adicionar("Vigas");
    EXPECT_EQ(barras.AdicionarBarra(-1, 0, 1), 0);
    EXPECT_EQ(barras.AdicionarBarra(-1, 1, 2), 1);
    // Joining the same nodes again (either direction) gives that bar, back on the first layer.
    barras.Barra(0)->Layer = layers.Layer(1);
    EXPECT_EQ(barras.AdicionarBarra(-1, 1, 0), 0);
    EXPECT_EQ(barras.Quantidade(), 2);
    EXPECT_EQ(barras.Barra(0)->Layer, layers.Layer(0));
    // A bar position reconnects that bar.
    EXPECT_EQ(barras.AdicionarBarra(1, 0, 2), 1);
    EXPECT_EQ(barras.Barra(1)->NoInicial, nos.No(0));
    EXPECT_EQ(barras.Barra(1)->NoFinal, nos.No(2));
    // Positions outside their lists change nothing.
    for (auto [b, n1, n2] : {std::tuple{-1, 0, 3}, {-1, -1, 0}, {2, 0, 1}, {-2, 0, 1}})
        EXPECT_EQ(barras.AdicionarBarra(b, n1, n2), -1) << b << " " << n1 << " " << n2;
    EXPECT_EQ(barras.Quantidade(), 2);
    EXPECT_EQ(barras.BuscarPorNos(2, 0), 1);
    EXPECT_EQ(barras.BuscarPorNos(1, 2), -1);
}

// An import's calls, as the host services receive them, give the same answers, nodes and
// numbers in a batch (cells of twice the 0.01 tolerance, a hash of node pairs) as call by
// call, in both search modes; the expected answers are the search rules worked by hand.
TEST(LoteDeImportacao, MesmasRespostasQueChamadaAChamada) {
    struct Chamada {
        int barra; // -2: a node at the point; otherwise AdicionarBarra(barra, no1, no2)
        float x, y, z;
        int no1, no2;
        int esperado, esperadoPrimeira;
    };
    const std::vector<Chamada> chamadas = {
        {-2, 0.0155f, 0, 0, 0, 0, 0, 0},
        {-2, 0.0245f, 0, 0, 0, 0, 0, 0}, // 0.009 away, across the cell edge at 0.02: joins
        {-2, 0.0255f, 5, 0, 0, 0, 1, 1},
        {-2, 0.0145f, 5, 0, 0, 0, 2, 2}, // 0.011 away across the edge: a new node
        {-2, -0.008f, 9, 9, 0, 0, 3, 3},
        {-2, 0.008f, 9, 9, 0, 0, 4, 4},
        {-2, 0.0f, 9, 9, 0, 0, 3, 3},      // a tie: the earlier node
        {-2, 0.001f, 9, 9, 0, 0, 4, 3},    // nearest, or the first within reach
        {-2, 100, 100, 100, 0, 0, 5, 5},
        {-1, 0, 0, 0, 0, 1, 0, 0},
        {-1, 0, 0, 0, 1, 2, 1, 1},
        {-1, 0, 0, 0, 1, 0, 0, 0},         // reversed: the same bar
        {-1, 0, 0, 0, 3, 5, 2, 2},
        {1, 0, 0, 0, 0, 1, 1, 1},          // bar 1 now joins nodes 0 and 1 too
        {-1, 0, 0, 0, 1, 2, 3, 3},         // so nodes 1 and 2 have no bar left
        {-1, 0, 0, 0, 0, 1, 0, 0},         // the first bar of the pair in list order
        {1, 0, 0, 0, 4, 5, 1, 1},
        {-1, 0, 0, 0, 0, 1, 0, 0},
        {-1, 0, 0, 0, 7, 0, -1, -1},       // outside the node list
        {-2, 0.0244f, 0.0001f, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 5, 4, 1, 1},
        {-2, 50, 0, 0, 0, 0, 6, 6},
        {-1, 0, 0, 0, 6, 0, 4, 4},
    };
    for (const bool primeira : {false, true})
        for (const bool lote : {false, true}) {
            SCOPED_TRACE(std::string(primeira ? "primeira" : "mais próximo") + (lote ? ", em lote" : ""));
            HostTeste host;
            CListaPontos nos;
            CListaLayer layers;
            CListaLinhas barras;
            barras.Pontos = &nos;
            barras.Layers = &layers;
            barras.Operacao = host.Par();
            nos.PrimeiraOcorrencia = primeira;
            {
                std::optional<CLoteGeometria> escopo;
                if (lote) escopo.emplace(nos, barras);
                for (std::size_t k = 0; k < chamadas.size(); ++k) {
                    const Chamada& c = chamadas[k];
                    const int r = c.barra == -2 ? nos.DefinirOuAdicionarNo(-1, c.x, c.y, c.z, 0.01f)
                                                : barras.AdicionarBarra(c.barra, c.no1, c.no2);
                    EXPECT_EQ(r, primeira ? c.esperadoPrimeira : c.esperado) << "chamada " << k;
                    // Numbers are places after every call, as the program reads them at once.
                    for (int i = 0; i < barras.Count(); ++i)
                        ASSERT_EQ(barras.Barra(i)->Numero, i) << "chamada " << k;
                    for (int i = 0; i < nos.Count(); ++i)
                        ASSERT_EQ(nos.No(i)->Numero, i) << "chamada " << k;
                }
            }
            EXPECT_EQ(nos.Count(), 7);
            ASSERT_EQ(barras.Count(), 5);
            const int pares[5][2] = {{0, 1}, {4, 5}, {3, 5}, {1, 2}, {6, 0}};
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(barras.Barra(i)->NoInicial, nos.No(pares[i][0])) << i;
                EXPECT_EQ(barras.Barra(i)->NoFinal, nos.No(pares[i][1])) << i;
            }
            barras.Limpar();
        }
}

TEST_F(ListasTeste, DefaultMaterialFollowsTheCurrentUnits) {
    CLinha* b = Barra(0, 0, 1, 0);
    EXPECT_FLOAT_EQ(b->ModuloElasticidade, 2000000.0f);
    EXPECT_FLOAT_EQ(b->ModuloCisalhamento, 2000000.0f / 2.6f);
    EXPECT_FLOAT_EQ(b->Poisson, 0.3f);
    EXPECT_FLOAT_EQ(b->CoeficienteDilatacao, 0.000012f);
    EXPECT_EQ(b->Layer, layers.Layer(0));

    // kN and m from the host: 2 000 000 kgf/cm² = 2e8 kN/m².
    host.Comprimento = 0;
    host.Forca = 257;
    CLinha* c = Barra(0, 1, 1, 1);
    EXPECT_FLOAT_EQ(c->ModuloElasticidade, 2.0e8f);

    // Without a host the process-wide units count.
    barras.Operacao = {};
    EXPECT_FLOAT_EQ(
        Barra(0, 2, 1, 2)->ModuloElasticidade,
        static_cast<float>(ConverterUnidadesCod(256, 1, UnidadeForcaAtual, UnidadeComprimentoAtual, 2e6)));
}

TEST_F(ListasTeste, ExcluirSelecionadosRemovesLooseNodes) {
    Barra(0, 0, 1, 0);
    Barra(1, 0, 2, 0);
    Barra(2, 0, 3, 0);
    ASSERT_EQ(nos.Quantidade(), 4);

    barras.ExcluirSelecionados(); // nothing selected: nothing changes
    EXPECT_EQ(barras.Quantidade(), 3);
    EXPECT_EQ(nos.Quantidade(), 4);

    barras.Barra(2)->Selecionado = true;
    barras.ExcluirSelecionados();
    EXPECT_EQ(barras.Quantidade(), 2);
    ASSERT_EQ(nos.Quantidade(), 3);
    EXPECT_EQ(nos.No(2)->X, 2.0f);
    EXPECT_EQ(nos.No(2)->Numero, 2);

    barras.Barra(0)->Selecionado = true;
    barras.ExcluirSelecionados();
    ASSERT_EQ(nos.Quantidade(), 2);
    EXPECT_EQ(nos.No(0)->X, 1.0f);
    EXPECT_EQ(nos.No(0)->Numero, 0);
    EXPECT_EQ(barras.Barra(0)->Numero, 0);
}

TEST_F(ListasTeste, LooseNodePassMarksTheLayersInUse) {
    CLayer* vigas = layers.Adicionar("Vigas");
    layers.Adicionar("Vazio");
    layers.Layer(0)->Protegido = true;
    CLinha* b = Barra(0, 0, 1, 0);
    b->Layer = vigas;
    nos.Adicionar(new CPonto(9, 9, 9)); // a node no bar uses
    barras.RemoverNosSoltos();
    EXPECT_EQ(nos.Quantidade(), 2);
    EXPECT_FALSE(layers.Layer(0)->Protegido);
    EXPECT_TRUE(vigas->Protegido);
    EXPECT_FALSE(layers.Layer(2)->Protegido);

    // Moving the selected bars to another layer refreshes the marks.
    b->Selecionado = true;
    barras.DefinirLayerSelecionadas(2);
    EXPECT_EQ(b->Layer, layers.Layer(2));
    EXPECT_FALSE(vigas->Protegido);
    EXPECT_TRUE(layers.Layer(2)->Protegido);
}

TEST_F(ListasTeste, SelecionarNosLivres) {
    Barra(0, 0, 1, 0);
    nos.Adicionar(new CPonto(5, 5, 5));
    nos.No(0)->Selecionado = true;
    barras.SelecionarNosLivres();
    EXPECT_EQ(Selecao(nos), (std::vector<bool>{false, false, true}));
}

TEST_F(ListasTeste, RemoverDuplicadas) {
    No(0, 0);
    No(1, 0);
    No(2, 0);
    CPonto *a = nos.No(0), *b = nos.No(1), *c = nos.No(2);
    barras.Add(new CLinha(a, b));
    barras.Add(new CLinha(b, c));
    barras.Add(new CLinha(b, a));
    barras.Add(new CLinha(a, b));
    barras.Add(new CLinha(c, a));
    CEntidade* primeira = barras.Item(0);
    EXPECT_EQ(barras.RemoverDuplicadas(), 3);
    EXPECT_EQ(barras.Item(0), primeira);
    EXPECT_EQ(barras.Barra(1)->NoInicial, b);
    EXPECT_EQ(barras.Barra(2)->NoInicial, c);
}

TEST_F(ListasTeste, MoverDiafragmasParaFim) {
    for (int i = 0; i < 5; ++i)
        Barra(float(i), 0, float(i), 1);
    barras.Barra(0)->Tipo = 10;
    barras.Barra(3)->Tipo = 10;
    std::vector<CEntidade*> antes(barras.begin(), barras.end());
    barras.MoverDiafragmasParaFim();
    const std::vector<CEntidade*> esperado{antes[1], antes[2], antes[4], antes[0], antes[3]};
    EXPECT_EQ(std::vector<CEntidade*>(barras.begin(), barras.end()), esperado);
}

TEST_F(ListasTeste, EnumerarBarras) {
    int a = -9, b = -9;
    EXPECT_EQ(barras.EnumerarBarras(-1, a, b), 0);
    EXPECT_EQ(barras.EnumerarBarras(0, a, b), -1);
    Barra(0, 0, 1, 0);
    Barra(1, 0, 1, 1);
    EXPECT_EQ(barras.EnumerarBarras(1, a, b), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(barras.EnumerarBarras(2, a, b), -1);
    // A node whose number is not its place (a list edited without renumbering) is given by its
    // place, also when the enumeration does not start with the count.
    for (CEntidade* e : nos)
        e->Numero = 7;
    EXPECT_EQ(barras.EnumerarBarras(1, a, b), 2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(nos.Item(0)->Numero, 0);
}

// Screen layout (pixels equal to model x, y):
//   bar 0 (10,10)-(20,10)   bar 1 (25,20)-(50,20)   bar 2 (100,100)-(110,100)
class SelecaoBarrasTeste : public ListasTeste {
protected:
    void SetUp() override {
        ListasTeste::SetUp();
        Barra(10, 10, 20, 10);
        Barra(25, 20, 50, 20);
        Barra(100, 100, 110, 100);
        ProjetarIdentidade();
    }
};

TEST_F(SelecaoBarrasTeste, WindowCrossingAndClick) {
    // Left to right: a window, only bars wholly inside.
    EXPECT_EQ(barras.SelecionarPorJanela(0, 3, 5, 5, 30, 30), 0);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, false, false}));
    barras.DefinirSelecao(false);
    // Right to left, drawn upwards or downwards: a crossing also takes bar 1.
    EXPECT_EQ(barras.SelecionarPorJanela(0, 3, 30, 30, 5, 5), 1);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, true, false}));
    barras.DefinirSelecao(false);
    EXPECT_EQ(barras.SelecionarPorJanela(0, 3, 30, 5, 5, 30), 1);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, true, false}));
    barras.DefinirSelecao(false);
    // A positive limit stops at the first bar toggled.
    EXPECT_EQ(barras.SelecionarPorJanela(1, 3, 200, 200, 0, 0), 0);
    EXPECT_EQ(barras.ContarSelecionadas(), 1);
    barras.DefinirSelecao(false);

    // A click is a crossing square around the point: the bar through it toggles, and the
    // same click toggles it back.
    EXPECT_EQ(barras.SelecionarPorJanela(0, 3, 15, 11, 15, 11), 0);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(barras.SelecionarPorJanela(0, 3, 15, 11, 15, 11), 0);
    EXPECT_EQ(barras.ContarSelecionadas(), 0);
    // A click on empty space toggles nothing.
    EXPECT_EQ(barras.SelecionarPorJanela(0, 3, 60, 60, 60, 60), -1);
}

TEST_F(SelecaoBarrasTeste, HiddenAndDisabledBarsAreNotConsidered) {
    CLayer* oculto = layers.Adicionar("Oculto");
    CLayer* travado = layers.Adicionar("Travado");
    oculto->Visivel = false;
    travado->Habilitado = false;
    barras.Barra(0)->Layer = oculto;
    barras.Barra(1)->Layer = travado;
    barras.Barra(2)->Visivel = false;
    EXPECT_EQ(barras.SelecionarPorJanela(0, 3, 500, 500, 0, 0), -1);
    EXPECT_EQ(barras.ContarSelecionadas(), 0);
    EXPECT_FALSE(CListaLinhas::BarraVisivel(*barras.Barra(0)));
    EXPECT_TRUE(CListaLinhas::BarraVisivel(*barras.Barra(1)));
}

TEST_F(SelecaoBarrasTeste, FenceTogglesEachBarOnce) {
    // A zigzag across bar 0 crosses it twice; bar 1 is crossed once by the last segment.
    const PontoTela cerca[] = {{12, 5}, {14, 15}, {16, 5}, {30, 25}};
    EXPECT_EQ(barras.SelecionarPorCerca(cerca), 2);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, true, false}));
    // One point is no fence.
    EXPECT_EQ(barras.SelecionarPorCerca(std::span(cerca, 1)), 2);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, true, false}));
}

TEST_F(SelecaoBarrasTeste, RegionSelection) {
    // Holds bar 0 whole and only the start of bar 1.
    const PontoTela poligono[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const auto regiao = CRegiaoTela::Poligono(poligono);
    ASSERT_TRUE(regiao.has_value());
    EXPECT_EQ(barras.SelecionarPorRegiao(*regiao), 1);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, false, false}));
}

TEST_F(ListasTeste, PlaneSelection) {
    barras.AdicionarBarraCoordenadas(0, 0, 0, 1, 0, 0);
    barras.AdicionarBarraCoordenadas(0, 0, 0.005f, 0, 1, 0.005f);
    barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 5);
    S_Plano plano{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}};
    CalcularNormalPlano(plano);
    barras.SelecionarPorPlano(plano, 0.01);
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, true, false}));
}

TEST_F(ListasTeste, BarEditTemplate) {
    Barra(0, 0, 1, 0)->ModuloElasticidade = 100;
    Barra(1, 0, 2, 0)->ModuloElasticidade = 200;
    barras.DefinirSelecao(true);
    EXPECT_EQ(barras.PrepararEdicao(), 2);
    EXPECT_EQ(barras.ModeloEdicao->ModuloElasticidade, ValorIndefinido);
}

TEST(NomesBarras, SepararNumeroFinal) {
    struct Caso {
        const char* texto;
        const char* prefixo;
        long numero;
    } casos[] = {
        {"V7", "V", 7},  {"VIGA12", "VIGA", 12}, {"P", "P", 0},    {"", "", 0},
        {"A1B", "A", 0}, {"12", "", 12},         {"X-3", "X-", 3}, {"V99999999999999999999", "V", 0},
    };
    for (const Caso& c : casos) {
        long n = -1;
        EXPECT_EQ(SepararNumeroFinal(c.texto, n), c.prefixo) << c.texto;
        EXPECT_EQ(n, c.numero) << c.texto;
    }
}

TEST_F(ListasTeste, NomearBarras) {
    struct Caso {
        std::vector<const char*> nomes;
        std::vector<bool> selecionadas;
        const char* texto;
        std::vector<const char*> esperados;
        int resultado;
    } casos[] = {
        {{"v", "V7", "P"}, {false, false, false}, "PLANILHA", {"V1", "V2", "P1"}, 0},
        {{"a1", "A2", "b", "a"}, {false, false, false}, "PLANILHA", {"A1", "A2", "B1", "A3"}, 0},
        {{"x", "viga9", "y"}, {true, false, true}, "Viga", {"VIGA1", "VIGA2", "VIGA3"}, 4},
        {{"x", "y"}, {true, false}, "  COLUNA", {"COLU1", "y"}, 2},
        {{"x", "y", "z"}, {true, false, true}, "12", {"", "y", ""}, 3},
        // Case counts for the table word.
        {{"a", "b"}, {false, true}, "planilha", {"a", "PLAN1"}, 2},
    };
    for (const Caso& c : casos) {
        barras.Limpar();
        for (std::size_t i = 0; i < c.nomes.size(); ++i) {
            CLinha* b = Barra(float(i), 0, float(i), 1);
            b->DefinirNome(c.nomes[i]);
            b->Selecionado = c.selecionadas[i];
        }
        EXPECT_EQ(barras.NomearBarras(c.texto), c.resultado) << c.texto;
        for (std::size_t i = 0; i < c.esperados.size(); ++i)
            EXPECT_STREQ(barras.Barra(int(i))->Nome, c.esperados[i]) << c.texto << " " << i;
    }
}

TEST_F(ListasTeste, PlanilhaNamesAreCutTo19Characters) {
    Barra(0, 0, 1, 0)->DefinirNome("ABCDEFGHIJKLMNOPQRS");
    barras.NomearBarras("PLANILHA");
    EXPECT_STREQ(barras.Barra(0)->Nome, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(std::string(barras.Barra(0)->Nome).size(), 19u);
}

TEST_F(ListasTeste, RenumerarBarras) {
    // Midpoint x: 5, 1, 9, 1.0004 (equal to 1 within 0.001), 3.
    const float x[] = {5, 1, 9, 1.0004f, 3};
    for (int i = 0; i < 5; ++i)
        Barra(x[i], float(i), x[i], float(i) + 1);
    CEntidade* b0 = barras.Item(0);
    CEntidade* b1 = barras.Item(1);
    CEntidade* b3 = barras.Item(3);
    b0->Selecionado = b1->Selecionado = b3->Selecionado = true;

    // x ascending, then y ascending: b1 (y 1..2) before b3 (y 3..4), then b0.
    barras.Renumerar(0x00, 0x10, 0x20, 0, 1);
    EXPECT_EQ(barras.Item(0), b1);
    EXPECT_EQ(barras.Item(1), b3);
    EXPECT_EQ(barras.Item(2), b0);
    EXPECT_EQ(barras.ContarSelecionadas(), 0);

    // Descending from position 4: the second target lies outside, so it stops there.
    b0->Selecionado = b1->Selecionado = true;
    barras.Renumerar(0x01, 0x10, 0x20, 4, 1);
    EXPECT_EQ(barras.Item(4), b0);
    EXPECT_TRUE(b1->Selecionado);
    EXPECT_EQ(barras.Quantidade(), 5);
}

TEST_F(ListasTeste, LinhasBlockRoundTrip) {
    CLayer* vigas = layers.Adicionar("Vigas");
    CLinha* a = Barra(0, 0, 3, 0);
    CLinha* b = Barra(3, 0, 3, 4);
    a->Layer = vigas;
    a->DefinirNome("V1");
    a->Tipo = 4;
    a->Liberacoes[5] = true;
    a->DadosExtras = {1, 2, 3};
    b->ModuloElasticidade = 123.5f;
    layers.Renumerar();
    nos.Renumerar();
    const std::string arquivo = Gravar("modelo.bw3", [&](CNativeOut& s) {
        EXPECT_EQ(layers.Salvar(s), 1);
        EXPECT_EQ(nos.Salvar(s), 1);
        EXPECT_EQ(barras.Salvar(s), 1);
    });

    CListaLayer layers2;
    CListaPontos nos2;
    CListaLinhas barras2;
    barras2.Pontos = &nos2;
    barras2.Layers = &layers2;
    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    layers2.LiberarTodas(); // as the project reader does before reading the layers
    ASSERT_TRUE(layers2.Carregar(entrada));
    ASSERT_TRUE(nos2.Carregar(entrada));
    ASSERT_TRUE(barras2.Carregar(entrada));
    EXPECT_TRUE(barras2.ErroLeitura().empty());
    ASSERT_EQ(barras2.Quantidade(), 2);
    ASSERT_EQ(nos2.Quantidade(), 3);
    const CLinha* a2 = barras2.Barra(0);
    const CLinha* b2 = barras2.Barra(1);
    EXPECT_EQ(a2->Id, a->Id);
    EXPECT_EQ(a2->NoInicial, nos2.No(0));
    EXPECT_EQ(a2->NoFinal, nos2.No(1));
    EXPECT_EQ(b2->NoInicial, nos2.No(1));
    EXPECT_EQ(b2->NoFinal, nos2.No(2));
    EXPECT_EQ(a2->Layer, layers2.Layer(1));
    EXPECT_EQ(b2->Layer, layers2.Layer(0));
    EXPECT_STREQ(a2->Nome, "V1");
    EXPECT_EQ(a2->Tipo, 4);
    EXPECT_TRUE(a2->Liberacoes[5]);
    EXPECT_EQ(a2->DadosExtras, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(b2->ModuloElasticidade, 123.5f);
    EXPECT_TRUE(layers2.Layer(1)->Protegido); // in use
    barras2.Limpar();
}

// A list read builds its nodes, bars and the bars' design records in blocks: each of them
// freed by whatever route frees a bar (the list, a record replaced, a bar taken out and
// deleted, the whole list) is freed in its block, a bar added later lives on the heap among
// them, and a block goes when its last entity does. A file that announces more bars than it
// holds gets a block no larger than the file can fill and keeps the bars read.
TEST_F(ListasTeste, BarrasLidasEmBlocosSaemPorQualquerCaminho) {
    for (int i = 0; i < 6; ++i)
        Barra(float(i), 0, float(i + 1), 0)->DadosExtras = {std::uint8_t(i)};
    nos.Renumerar();
    const std::string arquivo = Gravar("seis.bw3", [&](CNativeOut& s) {
        nos.Salvar(s);
        barras.Salvar(s);
    });
    barras.Limpar();
    nos.Limpar();
    const std::size_t antes = CBlocoEntidades::BlocosVivos();
    {
        CNativeIn entrada(arquivo);
        entrada.VersaoArquivo = 44;
        ASSERT_TRUE(nos.Carregar(entrada));
        ASSERT_TRUE(barras.Carregar(entrada));
    }
    EXPECT_EQ(CBlocoEntidades::BlocosVivos(), antes + 3);
    ASSERT_EQ(barras.Quantidade(), 6);
    EXPECT_TRUE(barras.Liberar(2));
    barras.Barra(0)->Inicializar(); // a new record, on the heap
    delete barras.Extrair(0);
    Barra(10, 0, 11, 0);
    ASSERT_EQ(barras.Quantidade(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(barras.Barra(i)->DadosExtras, std::vector<std::uint8_t>{std::uint8_t(i < 1 ? 1 : i + 2)});
    barras.Limpar();
    EXPECT_EQ(CBlocoEntidades::BlocosVivos(), antes + 1); // the nodes' block
    nos.Limpar();
    EXPECT_EQ(CBlocoEntidades::BlocosVivos(), antes);

    // The count of bars raised to a million in the file.
    std::string texto;
    ASSERT_TRUE(plat::LerArquivoInteiro(arquivo, texto));
    const std::size_t linhas = texto.find("Linhas");
    ASSERT_NE(linhas, std::string::npos);
    const std::string seis = "\r\n6\r\n";
    const std::size_t contagem = texto.find(seis, linhas); // after the list's version, 1
    ASSERT_NE(contagem, std::string::npos);
    texto.replace(contagem, seis.size(), "\r\n1000000\r\n");
    ASSERT_TRUE(plat::GravarArquivoInteiro(arquivo, texto));
    {
        CNativeIn entrada(arquivo);
        entrada.VersaoArquivo = 44;
        ASSERT_TRUE(nos.Carregar(entrada));
        EXPECT_FALSE(barras.Carregar(entrada));
    }
    ASSERT_EQ(barras.Quantidade(), 6);
    EXPECT_EQ(barras.Barra(5)->DadosExtras, std::vector<std::uint8_t>{5});
    barras.Limpar();
    nos.Limpar();
    EXPECT_EQ(CBlocoEntidades::BlocosVivos(), antes);
}

// A read bar freed a second time, or an address inside a block that is no entity's, ends the
// program at the free, naming it, while the bar's block still holds living bars: going on would
// count the block down twice and give back memory under them. Under the address sanitizer the
// second free is already reported as a use of poisoned memory.
TEST_F(ListasTeste, LiberarDeNovoUmaBarraLidaEncerraNaHora) {
    LerBarrasDeArquivo(4);
    const char* const morte = "entidade viva de um bloco|use-after-poison";
    CEntidade* const barra = barras.Extrair(1);
    delete barra;
    EXPECT_DEATH(delete barra, morte);
    // An address in the middle of a living bar.
    EXPECT_DEATH(CBlocoEntidades::Liberar(reinterpret_cast<char*>(barras.Barra(0)) + 16), morte);
    // The bars left are whole and go as usual.
    ASSERT_EQ(barras.Quantidade(), 3);
    EXPECT_EQ(barras.Barra(2)->NoFinal->X, 4.0f);
    barras.Limpar();
}

TEST_F(ListasTeste, LayerNumberOutsideTheListGivesTheFirstLayer) {
    layers.Adicionar("A");
    layers.Adicionar("B");
    CLayer fora;
    fora.Numero = 7;
    Barra(0, 0, 1, 0)->Layer = &fora;
    Barra(1, 0, 2, 0)->Layer = layers.Layer(2);
    layers.Renumerar();
    const std::string arquivo = Gravar("l7.bw3", [&](CNativeOut& s) {
        layers.Salvar(s);
        nos.Salvar(s);
        barras.Salvar(s);
    });
    barras.Limpar();
    nos.Limpar();
    layers.LiberarTodas();
    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    ASSERT_TRUE(layers.Carregar(entrada));
    ASSERT_TRUE(nos.Carregar(entrada));
    ASSERT_TRUE(barras.Carregar(entrada));
    ASSERT_EQ(layers.Count(), 3);
    EXPECT_EQ(barras.Barra(0)->Layer, layers.Layer(0));
    EXPECT_EQ(barras.Barra(1)->Layer, layers.Layer(2));
}

TEST_F(ListasTeste, BarNamingAMissingNodeFailsTheReadCleanly) {
    Barra(0, 0, 1, 0);
    Barra(1, 0, 2, 0); // its end node will be missing from the file
    nos.Renumerar();
    CListaPontos doisNos;
    doisNos.Adicionar(new CPonto(0, 0, 0));
    doisNos.Adicionar(new CPonto(1, 0, 0));
    const std::string arquivo = Gravar("falta.bw3", [&](CNativeOut& s) {
        doisNos.Salvar(s);
        barras.Salvar(s);
    });
    barras.Limpar();
    nos.Limpar();

    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    ASSERT_TRUE(nos.Carregar(entrada));
    EXPECT_FALSE(barras.Carregar(entrada));
    EXPECT_EQ(barras.ErroLeitura(), "A barra 2 refere-se ao nó 3, que não existe.");
    ASSERT_EQ(host.Mensagens.size(), 1u);
    EXPECT_EQ(host.Mensagens[0], barras.ErroLeitura());
    // The list holds only whole bars.
    ASSERT_EQ(barras.Quantidade(), 1);
    EXPECT_EQ(barras.Barra(0)->NoInicial, nos.No(0));
    EXPECT_EQ(barras.Barra(0)->NoFinal, nos.No(1));
}

TEST_F(ListasTeste, ReadingIntoAModelLinksToTheNodesReadWithTheBars) {
    // The file: one bar from (10,0) to (10,5).
    Barra(10, 0, 10, 5);
    nos.Renumerar();
    const std::string arquivo = Gravar("outro.bw3", [&](CNativeOut& s) {
        layers.Salvar(s);
        nos.Salvar(s);
        barras.Salvar(s);
    });
    barras.Limpar();
    nos.Limpar();
    // The model already holds a bar.
    CLayer* proprio = layers.Adicionar("Proprio");
    CLinha* existente = Barra(0, 0, 1, 0);
    existente->Layer = proprio;

    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    ASSERT_TRUE(layers.Carregar(entrada));
    ASSERT_TRUE(nos.Carregar(entrada));
    ASSERT_TRUE(barras.Carregar(entrada));
    ASSERT_EQ(barras.Quantidade(), 2);
    EXPECT_EQ(barras.Barra(0), existente);
    EXPECT_EQ(existente->NoInicial->X, 0.0f);
    EXPECT_EQ(existente->Layer, proprio);
    const CLinha* lida = barras.Barra(1);
    EXPECT_EQ(lida->NoInicial->X, 10.0f);
    EXPECT_EQ(lida->NoFinal->Y, 5.0f);
    EXPECT_EQ(lida->Layer, layers.Layer(2)); // the file's layer "0", appended
    EXPECT_EQ(layers.Layer(2)->Nome, "0");
}
