// The commands that change how bars meet, as the user types them on small plan models whose
// results are worked out by hand: fillet, break, T-joint, extend, a node on a bar and the
// parallel bar. Split bars keep their loads and their outer releases; a moved bar end takes
// its node's load along.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "C_Carga.h"
#include "C_Ligacao.h"
#include "HarnessComandos.h"
#include "Numeros.h"
#include "Texto.h"

namespace {

class EdicaoTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 1;
        v->IniciarDesfazer();
        v->clFundo = 0x203040; // the view's own colours are all black
        v->clBarra = 0x00C0C0;
    }

    // "x1 y1 z1 - x2 y2 z2" of every bar, sorted, to the hundredth.
    std::vector<std::string> Barras() {
        std::vector<std::string> r = CoordenadasBarras();
        std::sort(r.begin(), r.end());
        return r;
    }
    CLinha* BarraEntre(float x1, float y1, float x2, float y2) {
        for (CEntidade* e : Geo().Barras) {
            auto* b = static_cast<CLinha*>(e);
            const auto em = [](const CPonto* n, float x, float y) {
                return std::fabs(n->X - x) < 0.01f && std::fabs(n->Y - y) < 0.01f;
            };
            if (em(b->NoInicial, x1, y1) && em(b->NoFinal, x2, y2)) return b;
        }
        return nullptr;
    }
    // A window dragged around the plan rectangle, then ENTER to end the selection.
    ItemRoteiro Selecionar(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d) + ItemRoteiro("ENTER");
    }
    CCDistribuida* Distribuida(CLinha* barra, int forma, double qi, double qf) {
        auto* c = new CCDistribuida();
        c->Barra = barra;
        c->DeForca = true;
        c->Forma = forma;
        c->Eixo = EIXO_GLOBAL_Z;
        c->Qi = qi;
        c->Qf = qf;
        c->Numero = v->Modelo->Carregamentos.Distribuidas.Add(c);
        return c;
    }
    // "qi qf" of every distributed load on the bar.
    std::vector<std::string> Cargas(const CLinha* barra) {
        std::vector<std::string> r;
        for (CEntidade* e : v->Modelo->Carregamentos.Distribuidas) {
            auto* c = static_cast<CCDistribuida*>(e);
            if (c->Barra == barra) r.push_back(plat::FormatarC("%g %g", c->Qi + 0.0, c->Qf + 0.0));
        }
        return r;
    }
    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }
    void EsperarFim(const std::string& comando) {
        EXPECT_EQ(Prompt, "Comando:");
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(v->UltimoComando, comando);
        EXPECT_EQ(Geo().Barras.ContarSelecionados(), 0);
        // What the command left on the screen is the model as a full redraw shows it.
        const QImage mostrada = Tela().copy();
        Desenhar();
        EXPECT_EQ(mostrada, Tela());
    }
};

TEST_F(EdicaoTeste, FilletLevaAsPontasProximasAoEncontroDasRetas) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(150, 50, 0, 150, 200, 0);
    // The end that moves takes its node's load along.
    auto* carga = new CCConcentrada(Geo().Nos.BuscarNo(100, 0, 0, 0.01f));
    carga->F[2] = -7;
    v->Modelo->Carregamentos.Concentradas.Add(carga);
    Desenhar();
    Executar({"FILLET", Selecionar(-10, -10, 160, 210)});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 150 0 0", "150 0 0 - 150 200 0"}));
    EXPECT_EQ(Geo().Nos.Quantidade(), 3);
    ASSERT_EQ(v->Modelo->Carregamentos.Concentradas.Count(), 1);
    const CCConcentrada* movida = static_cast<CCConcentrada*>(v->Modelo->Carregamentos.Concentradas.Item(0));
    EXPECT_EQ(movida->No, Geo().Nos.BuscarNo(150, 0, 0, 0.01f));
    EXPECT_FLOAT_EQ(movida->F[2], -7);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EsperarFim("FILLET");

    // Bars that already meet at one node: nothing changes, no undo step.
    Desenhar();
    Executar({"FILLET", Selecionar(-10, -10, 160, 210)});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 150 0 0", "150 0 0 - 150 200 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);

    Executar({"UNDO"});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "150 50 0 - 150 200 0"}));

    // Ends within 5 cm of the meeting point join on the node found there (the first bar's
    // end), as one undo step.
    v->Modelo->Limpar();
    Barra(0, 0, 0, 97, 0, 0);
    Barra(100, 3, 0, 100, 200, 0);
    Desenhar();
    const int desfazer = v->ListaDesfazer.Count();
    Executar({"FILLET", Selecionar(-10, -10, 110, 210)});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 97 0 0", "97 0 0 - 100 200 0"}));
    EXPECT_EQ(Geo().Nos.Quantidade(), 3);
    EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 1);
}

TEST_F(EdicaoTeste, SelecaoDeDuasBarrasEParalelas) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(0, 50, 0, 100, 50, 0);
    Barra(0, 100, 0, 100, 100, 0);
    Desenhar();
    // Three bars are refused and asked again; two parallel bars do not meet.
    Executar({"FILLET", Selecionar(-10, -10, 110, 110), Selecionar(-10, -10, 110, 60)});
    EXPECT_TRUE(Mensagens.Contem("Selecione apenas 2 barras!"));
    EXPECT_TRUE(Mensagens.Contem("As barras selecionadas não intersecionam-se."));
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "0 100 0 - 100 100 0", "0 50 0 - 100 50 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EsperarFim("FILLET");

    // Esc at the selection changes nothing.
    Desenhar();
    Executar({"TRIM_", Esc()});
    EXPECT_EQ(Geo().Barras.Quantidade(), 3);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(EdicaoTeste, BreakFazQuatroBarrasComCargasEliberacoesNasPontas) {
    const int a = Barra(0, 0, 0, 200, 0, 0, 4);
    const int b = Barra(100, -100, 0, 100, 100, 0, 4);
    CLinha* ba = Geo().Barras.Barra(a);
    CLinha* bb = Geo().Barras.Barra(b);
    ba->Liberacoes[4] = ba->Liberacoes[10] = true; // ry at both ends
    ba->SemiRigidezFinal = 0.5f;
    ba->ModuloElasticidade = 123;
    Distribuida(ba, 4, 0, -10);
    Distribuida(bb, 1, -3, -3);
    Desenhar();
    Executar({"BREAK", Selecionar(-10, -110, 210, 110)});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "100 -100 0 - 100 0 0",
                                                  "100 0 0 - 100 100 0", "100 0 0 - 200 0 0"}));
    EXPECT_EQ(Geo().Nos.Quantidade(), 5);
    const CLinha* a1 = BarraEntre(0, 0, 100, 0);
    const CLinha* a2 = BarraEntre(100, 0, 200, 0);
    ASSERT_TRUE(a1 && a2);
    EXPECT_EQ(Cargas(a1), std::vector<std::string>{"0 -5"});
    EXPECT_EQ(Cargas(a2), std::vector<std::string>{"-5 -10"});
    EXPECT_EQ(Cargas(BarraEntre(100, -100, 100, 0)), std::vector<std::string>{"-3 -3"});
    EXPECT_EQ(Cargas(BarraEntre(100, 0, 100, 100)), std::vector<std::string>{"-3 -3"});
    // Each outer end keeps its release; the new joint is rigid.
    EXPECT_TRUE(a1->Liberacoes[4]);
    EXPECT_FALSE(a1->Liberacoes[10]);
    EXPECT_FALSE(a2->Liberacoes[4]);
    EXPECT_TRUE(a2->Liberacoes[10]);
    EXPECT_FLOAT_EQ(a1->SemiRigidezFinal, 0.0f);
    EXPECT_FLOAT_EQ(a2->SemiRigidezFinal, 0.5f);
    EXPECT_EQ(a2->Tipo, 4);
    EXPECT_FLOAT_EQ(a2->ModuloElasticidade, 123);
    EXPECT_EQ(Resultado("BREAK"), 1);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFim("BREAK");
}

TEST_F(EdicaoTeste, BreakRecusaCruzamentoPertoDaPontaOuForaDasBarras) {
    const struct {
        float xCruzamento; // where the second bar crosses the line of the first
        const char* mensagem;
    } casos[] = {
        {197, "As barras selecionadas não intersecionam-se, tente o comando estender."},
        {250, "As barras selecionadas não intersecionam-se."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.xCruzamento);
        v->Modelo->Limpar();
        Barra(0, 0, 0, 200, 0, 0);
        Barra(caso.xCruzamento, -100, 0, caso.xCruzamento, 100, 0);
        Desenhar();
        Mensagens.Limpar();
        Executar({"BREAK", Selecionar(-10, -110, 260, 110)});
        EXPECT_TRUE(Mensagens.Contem(caso.mensagem));
        EXPECT_EQ(Geo().Barras.Quantidade(), 2);
        EXPECT_EQ(Resultado("BREAK"), 0);
        EXPECT_EQ(v->ListaDesfazer.Count(), 0);
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(EdicaoTeste, TJuntaEstendeABarraCurtaEParteAOutra) {
    Barra(0, 0, 0, 100, 0, 0);
    const int b = Barra(200, -150, 0, 200, 150, 0);
    Distribuida(Geo().Barras.Barra(b), 4, -2, -6);
    Desenhar();
    Executar({"TRIM_", Selecionar(-10, -160, 210, 160)});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 200 0 0", "200 -150 0 - 200 0 0", "200 0 0 - 200 150 0"}));
    EXPECT_EQ(Geo().Nos.Quantidade(), 4);
    EXPECT_EQ(Cargas(BarraEntre(200, -150, 200, 0)), std::vector<std::string>{"-2 -4"});
    EXPECT_EQ(Cargas(BarraEntre(200, 0, 200, 150)), std::vector<std::string>{"-4 -6"});
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFim("TRIM_");

    // A line that meets the other bar's line beyond that bar: nothing is split.
    v->Modelo->Limpar();
    Barra(0, 0, 0, 100, 0, 0);
    Barra(200, 50, 0, 200, 150, 0);
    Desenhar();
    Executar({"TRIM_", Selecionar(-10, -10, 210, 160)});
    EXPECT_TRUE(Mensagens.Contem("As barras selecionadas não intersecionam-se."));
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "200 50 0 - 200 150 0"}));
}

TEST_F(EdicaoTeste, TrimMoveONoDaBarraEParteAReferencia) {
    const struct {
        float y1, y2; // the reference bar along x = 200
        std::vector<std::string> barras;
    } casos[] = {
        {-100, 100, {"0 0 0 - 200 0 0", "200 -100 0 - 200 0 0", "200 0 0 - 100 50 0", "200 0 0 - 200 100 0"}},
        // The meeting point lies beyond the reference bar: the bar is extended to it and the
        // reference bar is not split at a mirrored point.
        {50, 150, {"0 0 0 - 200 0 0", "200 0 0 - 100 50 0", "200 50 0 - 200 150 0"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.y1);
        v->Modelo->Limpar();
        Barra(0, 0, 0, 100, 0, 0);
        Barra(100, 0, 0, 100, 50, 0); // shares the moved node and follows it
        Barra(200, caso.y1, 0, 200, caso.y2, 0);
        Desenhar();
        const int desfazer = v->ListaDesfazer.Count();
        Executar({"TRIM", Selecionar(-10, -5, 110, 5), Selecionar(190, -110, 210, 160)});
        EXPECT_EQ(Barras(), caso.barras);
        EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 1);
        EsperarFim("TRIM");
    }
    // Two bars at once are refused and asked again.
    Desenhar();
    Executar({"TRIM", Selecionar(-10, -10, 210, 160), Esc()});
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta."));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(EdicaoTeste, AddPontoParteABarraNaDistanciaDoNoEscolhido) {
    const int b = Barra(-300, 0, 0, 300, 0, 0, 4);
    CLinha* barra = Geo().Barras.Barra(b);
    barra->Liberacoes[5] = barra->Liberacoes[11] = true;
    Distribuida(barra, 5, -6, 0);
    Barra(0, 100, 0, 100, 100, 0); // a node of another bar
    Desenhar();
    Executar({"ADDPONTO", Selecionar(-310, -10, 310, 10),
              // another bar's node, then the end node of the bar
              Selecionar(-5, 95, 5, 105), Selecionar(295, -5, 305, 5),
              // nothing, the far end, beyond the bar; then 2 m
              "0", "600", "700", "200"});
    EXPECT_TRUE(Mensagens.Contem("Selecione o nó inicial ou final da barra selecionada."));
    EXPECT_EQ(std::count(Mensagens.Linhas.begin(), Mensagens.Linhas.end(), "Distância incorreta."), 3);
    EXPECT_EQ(Barras(), (std::vector<std::string>{"-300 0 0 - 100 0 0", "0 100 0 - 100 100 0", "100 0 0 - 300 0 0"}));
    const CLinha* inicio = BarraEntre(-300, 0, 100, 0);
    const CLinha* fim = BarraEntre(100, 0, 300, 0);
    ASSERT_TRUE(inicio && fim);
    EXPECT_EQ(inicio->Tipo, 4);
    EXPECT_EQ(fim->Tipo, 4);
    EXPECT_TRUE(inicio->Liberacoes[5]);
    EXPECT_FALSE(inicio->Liberacoes[11]);
    EXPECT_FALSE(fim->Liberacoes[5]);
    EXPECT_TRUE(fim->Liberacoes[11]);
    // -6 at the start falling to 0 at the end: -2 at 4 m from the start.
    EXPECT_EQ(Cargas(inicio), std::vector<std::string>{"-6 -2"});
    EXPECT_EQ(Cargas(fim), std::vector<std::string>{"-2 0"});
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_EQ(Geo().Nos.ContarSelecionados(), 0);
    EsperarFim("ADDPONTO");

    // From the start node the distance runs the other way.
    Executar({"UNDO"});
    Desenhar();
    Executar({"ADDPONTO", Selecionar(-310, -10, 310, 10), Selecionar(-305, -5, -295, 5), "200"});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"-100 0 0 - 300 0 0", "-300 0 0 - -100 0 0", "0 100 0 - 100 100 0"}));
}

TEST_F(EdicaoTeste, PecasDeBarraPartidaFicamNaCombinadaEAsLigacoesSeguemSuasPecas) {
    CLinha* primeira = Geo().Barras.Barra(Barra(0, 0, 0, 300, 0, 0, 4));
    CLinha* segunda = Geo().Barras.Barra(Barra(300, 0, 0, 600, 0, 0, 4));
    primeira->Selecionado = segunda->Selecionado = true;
    ASSERT_TRUE(v->Modelo->Travamentos.CriarCombinada());
    const std::int32_t id = primeira->IdCombinada;
    v->SelecionarTudo(false);
    // Connections where the two bars meet and at the member's far end, with a cross beam.
    CLinha* transversal = Geo().Barras.Barra(Barra(600, 0, 0, 600, 300, 0, 4));
    const auto ligar = [&](CLinha* a, CLinha* b, CPonto* no) {
        auto* l = new CLigacao();
        l->NoCentral = no;
        l->Barras[0] = a;
        l->Barras[1] = b;
        Geo().Ligacoes.Add(l);
        return l;
    };
    CLigacao* meio = ligar(primeira, segunda, primeira->NoFinal);
    CLigacao* ponta = ligar(segunda, transversal, segunda->NoFinal);
    Desenhar();

    // A node 2 m from the member's far end, then the first bar in three parts.
    Executar({"ADDPONTO", Selecionar(295, -10, 605, 10), Selecionar(595, -5, 605, 5), "200"});
    Executar({"DIV", Selecionar(-5, -10, 305, 10), "3"});
    ASSERT_EQ(Geo().Barras.Count(), 6);
    for (CEntidade* e : Geo().Barras)
        if (e != transversal) {
            EXPECT_EQ(static_cast<CLinha*>(e)->IdCombinada, id);
        }
    ListaBarras membro;
    v->Modelo->Travamentos.BarrasCombinada(membro, 0);
    EXPECT_EQ(membro.size(), 5u);
    // Each connection holds the pieces that reach its node.
    ASSERT_EQ(Geo().Ligacoes.Count(), 2);
    EXPECT_EQ(meio->Barras[0], BarraEntre(200, 0, 300, 0));
    EXPECT_EQ(meio->Barras[1], BarraEntre(300, 0, 400, 0));
    EXPECT_EQ(ponta->Barras[0], BarraEntre(400, 0, 600, 0));
    EXPECT_EQ(ponta->Barras[1], transversal);
}

// Many bars divided at once: each connection's slots go to the pieces at its node, also when
// a piece is an existing bar that is divided later in the same pass.
TEST_F(EdicaoTeste, DividirVariasBarrasLevaAsLigacoesAsPecas) {
    CLinha* a = Geo().Barras.Barra(Barra(0, 0, 0, 300, 0, 0, 4));
    CLinha* b = Geo().Barras.Barra(Barra(300, 0, 0, 600, 0, 0, 4));
    CLinha* c = Geo().Barras.Barra(Barra(600, 0, 0, 600, 300, 0, 4));
    CLinha* e = Geo().Barras.Barra(Barra(150, 0, 0, 300, 0, 0, 4)); // a's second half
    const auto ligar = [&](CPonto* no, std::initializer_list<CLinha*> barras) {
        auto* l = new CLigacao();
        l->NoCentral = no;
        int k = 0;
        for (CLinha* barra : barras)
            l->Barras[k++] = barra;
        Geo().Ligacoes.Add(l);
        return l;
    };
    CLigacao* meio = ligar(a->NoFinal, {a, b, a});
    CLigacao* ponta = ligar(b->NoFinal, {b, c});
    CLigacao* inicio = ligar(a->NoInicial, {a});
    CLigacao* solta = ligar(nullptr, {a, b});
    for (CLinha* barra : {a, b, e})
        barra->Selecionado = true;
    ASSERT_TRUE(v->Modelo->DividirBarrasSelecionadas(2));

    CLinha* e2 = BarraEntre(225, 0, 300, 0);
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(std::vector<CLinha*>(meio->Barras, meio->Barras + 4),
              (std::vector<CLinha*>{e2, BarraEntre(300, 0, 450, 0), e2, nullptr}));
    EXPECT_EQ(std::vector<CLinha*>(ponta->Barras, ponta->Barras + 3),
              (std::vector<CLinha*>{BarraEntre(450, 0, 600, 0), c, nullptr}));
    EXPECT_EQ(inicio->Barras[0], BarraEntre(0, 0, 150, 0));
    EXPECT_EQ(std::vector<CLinha*>(solta->Barras, solta->Barras + 2), (std::vector<CLinha*>{a, b}));
}

TEST_F(EdicaoTeste, OffsetEnormeNaoFazBarraSemComprimento) {
    // 1e10 along the bar's own axis: both float ends of the copy would be one point.
    Barra(0, 0, 0, 200, 0, 0, 4);
    Desenhar();
    Executar({"OFFSET", Selecionar(-10, -10, 210, 10), "1e10", "XG", "100,100,0"});
    EXPECT_TRUE(
        Mensagens.Contem("As barras ficariam sem comprimento na precisão do modelo: nada foi alterado."));
    EXPECT_EQ(Geo().Barras.Quantidade(), 1);
    EXPECT_EQ(Geo().Nos.Quantidade(), 2);
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EsperarFim("OFFSET");
}

TEST_F(EdicaoTeste, OffsetPoeABarraNoLadoDoPontoEscolhido) {
    const struct {
        const char* direcao;
        const char* lado;
        const char* nova;
    } casos[] = {
        {"YG", "100,-100,0", "0 -50 0 - 200 -50 0"},
        {"YG", "100,100,0", "0 50 0 - 200 50 0"},
        // Whatever the sense of the local axis, the side point decides.
        {"YL", "100,100,0", "0 50 0 - 200 50 0"},
        {"YL", "100,-100,0", "0 -50 0 - 200 -50 0"},
    };
    Barra(0, 0, 0, 200, 0, 0, 4);
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.direcao) + " " + caso.lado);
        Desenhar();
        Executar({"OFFSET", Selecionar(-10, -10, 210, 10), "0", "50", caso.direcao, caso.lado});
        EXPECT_TRUE(Mensagens.Contem("A distância deve ser maior que zero!"));
        ASSERT_EQ(Geo().Barras.Quantidade(), 2);
        const std::vector<std::string> barras = Barras();
        EXPECT_NE(std::find(barras.begin(), barras.end(), caso.nova), barras.end());
        // The new bar is a plain new bar, not a copy of the picked one.
        EXPECT_NE(Geo().Barras.Barra(1)->Tipo, 4);
        EXPECT_EQ(v->ListaDesfazer.Count(), 1);
        EsperarFim("OFFSET");
        Executar({"UNDO"});
        ASSERT_EQ(Geo().Barras.Quantidade(), 1);
    }
}

TEST_F(EdicaoTeste, UnirLevaCargasELiberacoesParaABarraUnida) {
    const struct {
        const char* nome;
        // forma, qi, qf of the load on each of the three bars (forma 0: no load)
        std::array<std::array<double, 3>, 3> cargas;
        bool inverterMeio; // the middle bar runs the other way
        std::vector<std::string> esperadas; // loads of the joined bar; empty: refused
    } casos[] = {
        {"uniforme", {{{1, -2, -2}, {1, -2, -2}, {1, -2, -2}}}, false, {"-2 -2"}},
        {"linear", {{{4, 0, -1}, {4, -1, -2}, {4, -2, -3}}}, false, {"0 -3"}},
        {"linear com a do meio invertida", {{{4, 0, -1}, {4, -2, -1}, {4, -2, -3}}}, true, {"0 -3"}},
        {"sem carga no meio", {{{1, -2, -2}, {0, 0, 0}, {1, -2, -2}}}, false, {}},
        {"linear quebrada", {{{4, 0, -1}, {4, -1, -1}, {4, -1, -3}}}, false, {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        v->Modelo->Limpar();
        Mensagens.Limpar();
        ui.LimparMostrados();
        std::vector<CLinha*> barras;
        for (int i = 0; i < 3; ++i) {
            const float x0 = 100.0f * float(i), x1 = x0 + 100;
            const bool inverter = i == 1 && caso.inverterMeio;
            barras.push_back(Geo().Barras.Barra(inverter ? Barra(x1, 0, 0, x0, 0, 0, 4) : Barra(x0, 0, 0, x1, 0, 0, 4)));
            if (caso.cargas[i][0] != 0)
                Distribuida(barras.back(), int(caso.cargas[i][0]), caso.cargas[i][1], caso.cargas[i][2]);
        }
        barras[0]->Liberacoes[5] = true;  // rz at the chain's start
        barras[2]->Liberacoes[11] = true; // rz at the chain's end
        barras[1]->Liberacoes[11] = true; // an inner joint: goes with the join
        Desenhar();
        const int desfazer = v->ListaDesfazer.Count();
        Executar({"UNIR", Selecionar(-10, -10, 310, 10)});
        if (caso.esperadas.empty()) {
            EXPECT_EQ(Geo().Barras.Quantidade(), 3);
            EXPECT_EQ(v->ListaDesfazer.Count(), desfazer);
            bool avisou = false;
            for (const auto& t : ui.Mostrados())
                avisou |= t.texto == "As cargas distribuídas das barras selecionadas não permitem uni-las em uma barra.";
            EXPECT_TRUE(avisou);
        } else {
            ASSERT_EQ(Barras(), std::vector<std::string>{"0 0 0 - 300 0 0"});
            const CLinha* unida = Geo().Barras.Barra(0);
            EXPECT_EQ(Cargas(unida), caso.esperadas);
            EXPECT_EQ(v->Modelo->Carregamentos.Distribuidas.Count(), 1);
            EXPECT_TRUE(unida->Liberacoes[5]);
            EXPECT_TRUE(unida->Liberacoes[11]);
        }
        EsperarFim("UNIR");
    }
}

TEST_F(EdicaoTeste, UnirMantemONoComApoioOuCarga) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 200, 0, 0);
    Barra(200, 0, 0, 300, 0, 0);
    Geo().Nos.BuscarNo(100, 0, 0, 0.01f)->Restricoes[2] = 1;
    Desenhar();
    Executar({"UNIR", Selecionar(-10, -10, 310, 10)});
    EXPECT_EQ(Barras(), (std::vector<std::string>{"0 0 0 - 100 0 0", "100 0 0 - 300 0 0"}));
    ASSERT_NE(Geo().Nos.BuscarNo(100, 0, 0, 0.01f), nullptr);
    EXPECT_EQ(Geo().Nos.BuscarNo(100, 0, 0, 0.01f)->Restricoes[2], 1);
}

} // namespace
