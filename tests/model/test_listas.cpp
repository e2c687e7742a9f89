// The entity list base and the node list: ownership, selection helpers, node search with
// its tolerance, node creation, rounding, screen selection, renumbering and the "Pontos"
// block.
#include "ListasTeste.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

struct EntidadeContada : CEntidade {
    static inline int vivas = 0;
    EntidadeContada() : CEntidade(false) { ++vivas; }
    ~EntidadeContada() override { --vivas; }
};

} // namespace

TEST(ListaEntidades, FreesItsEntitiesWhenDestroyedAndWhenDeleting) {
    EntidadeContada::vivas = 0;
    {
        CListaEntidades lista;
        for (int i = 0; i < 5; ++i)
            lista.Add(new EntidadeContada);
        lista.Item(0)->Selecionado = true;
        lista.Item(4)->Selecionado = true;
        CEntidade* meio = lista.Item(2);
        lista.ExcluirSelecionados();
        EXPECT_EQ(EntidadeContada::vivas, 3);
        ASSERT_EQ(lista.Count(), 3);
        EXPECT_EQ(lista.Item(1), meio);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lista.Item(i)->Numero, i);

        // An entity handed out moves to the caller.
        std::unique_ptr<CEntidade> extraida(lista.Extrair(0));
        EXPECT_EQ(lista.Count(), 2);
        EXPECT_EQ(EntidadeContada::vivas, 3);
    }
    EXPECT_EQ(EntidadeContada::vivas, 0);
}

TEST(ListaEntidades, SelectionHelpers) {
    CListaEntidades lista;
    for (int i = 0; i < 4; ++i)
        lista.Add(new EntidadeContada);
    EXPECT_EQ(lista.PrimeiroSelecionado(), -1);
    EXPECT_FALSE(lista.ListaSelecionados().has_value()); // none, not an empty list

    lista.Item(1)->Selecionado = true;
    lista.Item(3)->Selecionado = true;
    EXPECT_EQ(lista.PrimeiroSelecionado(), 1);
    EXPECT_EQ(lista.ContarSelecionados(), 2);
    const auto sel = lista.ListaSelecionados();
    ASSERT_TRUE(sel.has_value());
    EXPECT_EQ(*sel, (std::vector<CEntidade*>{lista.Item(1), lista.Item(3)}));

    for (CEntidade* e : lista)
        e->Marca = 5;
    lista.DefinirSelecao(true);
    EXPECT_EQ(lista.ContarSelecionados(), 4);
    EXPECT_EQ(lista.Item(0)->Marca, 5);
    lista.DefinirSelecao(false);
    EXPECT_EQ(lista.ContarSelecionados(), 0);
    for (CEntidade* e : lista)
        EXPECT_EQ(e->Marca, -1);

    lista.DefinirVisibilidade(false);
    for (CEntidade* e : lista)
        EXPECT_FALSE(e->Visivel);
}

TEST_F(ListasTeste, BuscarNoTiesAndTolerance) {
    nos.Adicionar(new CPonto(0, 0, 0));
    nos.Adicionar(new CPonto(2, 0, 0));
    nos.Adicionar(new CPonto(0.5f, 0, 0));

    // Equal distance from nodes 1 and 2: the earlier one.
    EXPECT_EQ(nos.BuscarNo(1.25f, 0, 0, 1.0f), nos.No(1));
    EXPECT_EQ(nos.BuscarNo(1, 0, 0, 0.5f), nos.No(2));
    // Exactly at the tolerance is found; just past it is not.
    EXPECT_EQ(nos.BuscarNo(2.25f, 0, 0, 0.25f), nos.No(1));
    EXPECT_EQ(nos.BuscarNo(2.25f, 0, 0, 0.2499f), nullptr);
    // Nearest mode prefers the nearer later node; first-occurrence mode the first in reach.
    EXPECT_EQ(nos.BuscarNo(0.4f, 0, 0, 1.0f), nos.No(2));
    nos.PrimeiraOcorrencia = true;
    EXPECT_EQ(nos.BuscarNo(0.4f, 0, 0, 1.0f), nos.No(0));
    EXPECT_EQ(nos.BuscarNo(0, 0, 0, 0.0f), nos.No(0));
    EXPECT_EQ(nos.BuscarNo(5, 5, 5, 0.01f), nullptr);

    CListaPontos vazia;
    EXPECT_EQ(vazia.BuscarNo(0, 0, 0, 100.0f), nullptr);
}

TEST_F(ListasTeste, DefinirOuAdicionarNo) {
    EXPECT_EQ(nos.DefinirOuAdicionarNo(-1, 1, 2, 3, 0.01f), 0);
    EXPECT_EQ(nos.DefinirOuAdicionarNo(-1, 4, 5, 6, 0.01f), 1);
    // Within the tolerance of node 0: no new node.
    EXPECT_EQ(nos.DefinirOuAdicionarNo(-1, 1.005f, 2, 3, 0.01f), 0);
    EXPECT_EQ(nos.Quantidade(), 2);
    // A position moves that node.
    EXPECT_EQ(nos.DefinirOuAdicionarNo(1, 7, 8, 9, 0.01f), 1);
    EXPECT_EQ(nos.No(1)->X, 7.0f);
    EXPECT_EQ(nos.No(1)->Z, 9.0f);
    // Positions outside the list are refused.
    EXPECT_EQ(nos.DefinirOuAdicionarNo(2, 0, 0, 0, 0.01f), -1);
    EXPECT_EQ(nos.DefinirOuAdicionarNo(-5, 0, 0, 0, 0.01f), -1);
    EXPECT_EQ(nos.Quantidade(), 2);
    // New nodes get their own identities.
    EXPECT_NE(nos.No(0)->Id, nos.No(1)->Id);
}

TEST_F(ListasTeste, EnumerarNosBoundsAndSupports) {
    float x = 9, y = 9, z = 9;
    EXPECT_EQ(nos.EnumerarNos(-1, x, y, z), 0);
    EXPECT_EQ(nos.EnumerarNos(0, x, y, z), -1);
    EXPECT_EQ(x, 9.0f);

    nos.Adicionar(new CPonto(1, -2, 3));
    nos.Adicionar(new CPonto(-4, 5, 0));
    EXPECT_EQ(nos.EnumerarNos(1, x, y, z), 2);
    EXPECT_EQ(x, -4.0f);
    EXPECT_EQ(y, 5.0f);
    nos.AtualizarLimites();
    const double esperado[6] = {-4, -2, 0, 1, 5, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(nos.LimitesModelo[i], esperado[i]) << i;

    EXPECT_EQ(nos.ContarApoios(), 0);
    nos.No(1)->Restricoes[4] = 1;
    EXPECT_EQ(nos.ContarApoios(), 1);

    nos.Limpar();
    nos.AtualizarLimites();
    for (double v : nos.LimitesModelo)
        EXPECT_EQ(v, 0.0);
}

TEST_F(ListasTeste, ArredondarCoordenadas) {
    struct Caso {
        float valor, passo, esperado;
    } casos[] = {
        {1.239f, 0.01f, 1.23f},  {-1.239f, 0.01f, -1.23f}, {0.7f, 0.01f, 0.7f}, {-0.7f, 0.01f, -0.7f},
        {123.45f, 0.1f, 123.4f}, {2.0f, 0.5f, 2.0f},       {1.99f, 0.5f, 1.5f}, {0.0f, 0.01f, 0.0f},
    };
    for (const Caso& c : casos) {
        CListaPontos lista;
        lista.Adicionar(new CPonto(c.valor, c.valor, c.valor));
        lista.ArredondarCoordenadas(c.passo);
        EXPECT_FLOAT_EQ(lista.No(0)->X, c.esperado) << c.valor << " / " << c.passo;
        EXPECT_FLOAT_EQ(lista.No(0)->Z, c.esperado);
    }
    // A step of zero changes nothing.
    CListaPontos lista;
    lista.Adicionar(new CPonto(1.239f, 0, 0));
    lista.ArredondarCoordenadas(0.0f);
    EXPECT_EQ(lista.No(0)->X, 1.239f);
}

TEST_F(ListasTeste, NodeWindowAndClick) {
    nos.Adicionar(new CPonto(10, 10, 0));
    nos.Adicionar(new CPonto(20, 10, 0));
    nos.Adicionar(new CPonto(30, 30, 0));
    nos.Adicionar(new CPonto(12, 12, 0));
    ProjetarIdentidade();
    nos.No(3)->Aux = 0; // not on any drawn bar

    // A window takes the nodes strictly inside, in use.
    EXPECT_EQ(nos.SelecionarPorJanela(-1, 5, 0, 0, 25, 25), 1);
    EXPECT_EQ(Selecao(nos), (std::vector<bool>{true, true, false, false}));
    nos.DefinirSelecao(false);

    // A node on the edge is not inside.
    EXPECT_EQ(nos.SelecionarPorJanela(-1, 5, 0, 0, 20, 25), 0);
    EXPECT_EQ(Selecao(nos), (std::vector<bool>{true, false, false, false}));
    nos.DefinirSelecao(false);

    // A click selects within the radius box; the same click deselects and answers -1.
    EXPECT_EQ(nos.SelecionarPorJanela(-1, 5, 31, 29, 31, 29), 2);
    EXPECT_TRUE(nos.No(2)->Selecionado);
    EXPECT_EQ(nos.SelecionarPorJanela(-1, 5, 31, 29, 31, 29), -1);
    EXPECT_FALSE(nos.No(2)->Selecionado);

    // A maximum of one stops after the first node selected.
    EXPECT_EQ(nos.SelecionarPorJanela(1, 5, 0, 0, 100, 100), 0);
    EXPECT_EQ(nos.ContarSelecionados(), 1);
}

TEST_F(ListasTeste, NodeEditTemplate) {
    nos.Adicionar(new CPonto(1, 2, 3));
    nos.Adicionar(new CPonto(1, 5, 3));
    nos.Adicionar(new CPonto(9, 9, 9));
    nos.No(0)->Selecionado = nos.No(1)->Selecionado = true;
    EXPECT_EQ(nos.PrepararEdicao(), 2);
    EXPECT_EQ(nos.Modelo->X, 1.0f);
    EXPECT_EQ(nos.Modelo->Y, ValorIndefinido);
    nos.ExcluirSelecionados(); // nodes go only with the bars that use them
    EXPECT_EQ(nos.Quantidade(), 3);
}

TEST_F(ListasTeste, NodeRegionSelection) {
    nos.Adicionar(new CPonto(5.9f, 5.2f, 0)); // truncates to (5, 5): inside
    nos.Adicionar(new CPonto(10, 5, 0));      // on the right edge: outside
    nos.Adicionar(new CPonto(50, 50, 0));
    ProjetarIdentidade();
    const PontoTela quadrado[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto regiao = CRegiaoTela::Poligono(quadrado);
    ASSERT_TRUE(regiao.has_value());
    EXPECT_EQ(nos.SelecionarPorRegiao(*regiao), 1);
    EXPECT_EQ(Selecao(nos), (std::vector<bool>{true, false, false}));
    // Toggles: the same region deselects.
    EXPECT_EQ(nos.SelecionarPorRegiao(*regiao), 0);
}

TEST_F(ListasTeste, RenumerarNos) {
    // Positions: 0 (5,0,0) 1 (1,0,1) 2 (9,9,9) 3 (1.0005,0,0) 4 (3,0,0)
    const float c[5][3] = {{5, 0, 0}, {1, 0, 1}, {9, 9, 9}, {1.0005f, 0, 0}, {3, 0, 0}};
    for (const auto& p : c)
        nos.Adicionar(new CPonto(p[0], p[1], p[2]));
    CPonto* n0 = nos.No(0);
    CPonto* n1 = nos.No(1);
    CPonto* n3 = nos.No(3);
    n0->Selecionado = n1->Selecionado = n3->Selecionado = true;

    // x ascending (1 and 1.0005 equal), then y, then z ascending: n3 (z 0) before n1 (z 1).
    S_Renumeracao r;
    r.Inicio = 0;
    r.Passo = 1;
    nos.Renumerar(r);
    nos.Renumerar();
    EXPECT_EQ(nos.No(0), n3);
    EXPECT_EQ(nos.No(1), n1);
    EXPECT_EQ(nos.No(2), n0);
    EXPECT_EQ(nos.ContarSelecionados(), 0);
    EXPECT_EQ(nos.No(2)->Numero, 2);

    // Descending x from position 3 with step 1: the second target lies outside, so the
    // renumbering stops there and the node left keeps its place and its selection.
    n0->Selecionado = n1->Selecionado = true;
    r.Chaves[0] = 0x01;
    r.Inicio = 4;
    nos.Renumerar(r);
    EXPECT_EQ(nos.No(4), n0);
    EXPECT_EQ(nos.Quantidade(), 5);
    EXPECT_TRUE(n1->Selecionado);
}

namespace {

// The renumbering as a plain series of exchanges: each step scans the list for the first
// selected point in key order (the earliest of equals, 0.001 apart at most) and exchanges it
// with the target. Works on indices into the points; answers the final order.
struct PontoRef {
    std::array<float, 3> c;
    bool selecionado;
};
std::vector<int> RenumerarPorTrocas(const std::vector<PontoRef>& pontos, const std::int32_t chaves[3], int inicio,
                                    int passo, std::vector<bool>& selecao) {
    std::vector<int> ordem(pontos.size());
    for (std::size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = int(i);
    selecao.clear();
    for (const PontoRef& p : pontos)
        selecao.push_back(p.selecionado);
    const auto compara = [&](int a, int b) {
        for (int k = 0; k < 3; ++k) {
            const int eixo = (chaves[k] & 0xF0) >> 4, sentido = chaves[k] & 0x0F;
            if (eixo > 2 || sentido > 1 || (chaves[k] & ~0xFF) != 0) continue;
            double d = double(pontos[a].c[eixo]) - double(pontos[b].c[eixo]);
            if (sentido == 1) d = -d;
            if (std::fabs(d) > 0.001) return d > 0 ? 1 : -1;
        }
        return 0;
    };
    const int n = int(ordem.size());
    for (long long destino = inicio;; destino += passo) {
        int escolhida = -1;
        for (int i = 0; i < n; ++i)
            if (selecao[ordem[i]] && (escolhida < 0 || compara(ordem[i], ordem[escolhida]) < 0)) escolhida = i;
        if (escolhida < 0 || destino < 0 || destino >= n) break;
        std::swap(ordem[escolhida], ordem[destino]);
        selecao[ordem[destino]] = false;
    }
    return ordem;
}

} // namespace

// Random lists against the plain series of exchanges: values that fall into tight classes
// (ties and near ties), values chained by steps within the tolerance, neutral and descending
// keys, steps of 2, 0 and -1, a start near the end (the targets run out of the list) and one
// outside it.
TEST_F(ListasTeste, RenumerarNosComoAsTrocasUmaAUma) {
    const std::vector<std::vector<float>> valores = {
        {0, 1, 1.0004f, 2, 2.0009f, 5}, // classes: ties and values closer than the tolerance
        {0, 0.0006f, 0.0012f, 0.0018f, 1}, // a chain: each near the next, the ends apart
    };
    const std::int32_t chaves[][3] = {{0x00, 0x10, 0x20}, {0x11, 0x01, 0x20}, {0x21, 0x30, 0x10}, {0x100, 0x00, 0x11}};
    const int pedidos[][2] = {{0, 1}, {3, 2}, {39, -1}, {30, 1}, {5, 0}, {-1, 1}, {10, 7}};
    std::mt19937 gerador(20261216);
    for (std::size_t v = 0; v < valores.size(); ++v) {
        for (int vez = 0; vez < 3; ++vez) {
            std::vector<PontoRef> pontos(40);
            std::uniform_int_distribution<std::size_t> valor(0, valores[v].size() - 1);
            std::bernoulli_distribution escolher(0.6);
            for (PontoRef& p : pontos) {
                for (float& c : p.c)
                    c = valores[v][valor(gerador)];
                p.selecionado = escolher(gerador);
            }
            for (const auto& ch : chaves) {
                for (const auto& [inicio, passo] : pedidos) {
                    SCOPED_TRACE("valores " + std::to_string(v) + " vez " + std::to_string(vez) + " chaves " +
                                 std::to_string(ch[0]) + " inicio " + std::to_string(inicio) + " passo " +
                                 std::to_string(passo));
                    nos.LiberarTodas();
                    std::vector<CPonto*> criados;
                    for (const PontoRef& p : pontos) {
                        criados.push_back(new CPonto(p.c[0], p.c[1], p.c[2]));
                        criados.back()->Selecionado = p.selecionado;
                        nos.Adicionar(criados.back());
                    }
                    std::vector<bool> selecao;
                    const std::vector<int> esperada = RenumerarPorTrocas(pontos, ch, inicio, passo, selecao);
                    S_Renumeracao r;
                    std::copy(std::begin(ch), std::end(ch), r.Chaves);
                    r.Inicio = inicio;
                    r.Passo = passo;
                    nos.Renumerar(r);
                    std::vector<int> obtida;
                    std::vector<bool> selecaoObtida(pontos.size());
                    for (int i = 0; i < nos.Count(); ++i) {
                        const auto it = std::find(criados.begin(), criados.end(), nos.No(i));
                        obtida.push_back(int(it - criados.begin()));
                        selecaoObtida[obtida.back()] = nos.No(i)->Selecionado;
                    }
                    EXPECT_EQ(obtida, esperada);
                    EXPECT_EQ(selecaoObtida, selecao);
                }
            }
        }
    }
}

TEST_F(ListasTeste, PontosBlockRoundTrip) {
    nos.Adicionar(new CPonto(1.5f, -2.25f, 3));
    nos.Adicionar(new CPonto(4, 5, 6));
    nos.No(1)->Restricoes[2] = 1;
    nos.No(1)->Molas[0] = 12.5f;
    nos.No(1)->TravamentoLateral = true;
    const std::string arquivo = Gravar("pontos.bw3", [&](CNativeOut& s) { EXPECT_EQ(nos.Salvar(s), 1); });

    CListaPontos lidos;
    lidos.Adicionar(new CPonto(100, 100, 100)); // the reader appends
    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    ASSERT_TRUE(lidos.Carregar(entrada));
    ASSERT_EQ(lidos.Quantidade(), 3);
    EXPECT_EQ(lidos.PrimeiroLido(), 1);
    for (int i = 0; i < 2; ++i) {
        const CPonto* a = nos.No(i);
        const CPonto* b = lidos.No(i + 1);
        EXPECT_EQ(b->Numero, i + 1);
        EXPECT_EQ(b->Id, a->Id);
        EXPECT_EQ(b->X, a->X);
        EXPECT_EQ(b->Y, a->Y);
        EXPECT_EQ(b->Z, a->Z);
        EXPECT_EQ(b->Restricoes[2], a->Restricoes[2]);
        EXPECT_EQ(b->Molas[0], a->Molas[0]);
        EXPECT_EQ(b->TravamentoLateral, a->TravamentoLateral);
    }
}

TEST_F(ListasTeste, PontosBlockOfNewerVersionIsRefused) {
    const std::string arquivo = Gravar("v45.bw3", [&](CNativeOut& s) {
        s.IniciarBloco("Pontos");
        s.EscreverInt(45);
        s.EscreverInt(0);
        s.FinalizarBloco();
    });
    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    EXPECT_FALSE(nos.Carregar(entrada));
    EXPECT_EQ(nos.Quantidade(), 0);

    CNativeIn semBloco(Gravar("vazio.bw3", [](CNativeOut&) {}));
    EXPECT_FALSE(nos.Carregar(semBloco));
}

TEST_F(ListasTeste, PontosBlockWithDamagedNodeKeepsTheNodesBefore) {
    nos.Adicionar(new CPonto(1, 1, 1));
    nos.Adicionar(new CPonto(2, 2, 2));
    const std::string arquivo = Gravar("p.bw3", [&](CNativeOut& s) { nos.Salvar(s); });
    // Cut the file after the first node's blocks.
    std::string texto;
    {
        std::ifstream f(arquivo, std::ios::binary);
        texto.assign(std::istreambuf_iterator<char>(f), {});
    }
    const auto segundo = texto.find("Entidade", texto.find("Entidade") + 1);
    ASSERT_NE(segundo, std::string::npos);
    {
        std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
        f << texto.substr(0, segundo - 3);
    }
    CListaPontos lidos;
    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    EXPECT_FALSE(lidos.Carregar(entrada));
    ASSERT_EQ(lidos.Quantidade(), 1);
    EXPECT_EQ(lidos.No(0)->X, 1.0f);
}
