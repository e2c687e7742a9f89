// Alignment axes: adding and finding, the drawn extent, screen selection, names (checks,
// the next name, renaming), the layers' in-use marks and the block "EixosAlocacao".
#include "ListasTeste.h"

#include <cstring>
#include <fstream>

#include "C_Eixo.h"
#include "U_unidades.h"
#include "UiRoteiro.h"

namespace {

// Host of the axis tests: the unit codes and the model, whose options are a plain record.
struct HostEixos {
    int Comprimento = UNID_CM;
    int Forca = UNID_KGF;
    S_OpcoesEixos Opcoes;

    static int Executar(void* contexto, int, int codigo, void* buffer) {
        auto* h = static_cast<HostEixos*>(contexto);
        if (codigo == (OP_LEITURA | OP_UNIDADES)) {
            auto* v = static_cast<std::int32_t*>(buffer);
            v[0] = h->Comprimento;
            v[1] = h->Forca;
            return 1;
        }
        if (codigo == (OP_LEITURA | OP_ENDERECO_MODELO)) {
            *static_cast<void**>(buffer) = &h->Opcoes;
            return 1;
        }
        return 0;
    }
    OperacaoHost Par() { return OperacaoHost{&HostEixos::Executar, this}; }
};

S_OpcoesEixos LerOpcoesTeste(const void* modelo) {
    return *static_cast<const S_OpcoesEixos*>(modelo);
}

std::string NomeDe(const CEixo* e) {
    return e ? std::string(e->GetNome()) : "<null>";
}

class Eixos : public ListasTeste {
protected:
    void SetUp() override {
        ListasTeste::SetUp();
        DefinirLeituraOpcoesEixos(&LerOpcoesTeste);
        plat::DefinirUi(&ui);
        eixos.SetListaPontos(&nos);
        eixos.SetListaLayer(&layers);
        eixos.Operacao = hostEixos.Par();
    }
    void TearDown() override {
        plat::DefinirUi(nullptr);
        DefinirLeituraOpcoesEixos(nullptr);
        eixos.Limpar();
        ListasTeste::TearDown();
    }

    CEixo* Adicionar(std::int32_t tipo, float x, float y, const char* nome = "") {
        CEixo* e = eixos.Eixo(eixos.AdicionarEixo(tipo, x, y, 0));
        e->DefinirNome(nome);
        return e;
    }
    // Screen end points equal to the drawn end points' x and y.
    void ProjetarEixos() {
        for (CEntidade* e : eixos) {
            auto* eixo = static_cast<CEixo*>(e);
            const float tela[6] = {eixo->Extremos[0], eixo->Extremos[1], 0,
                                   eixo->Extremos[3], eixo->Extremos[4], 0};
            std::memcpy(eixo->Tela, tela, sizeof tela);
        }
    }
    std::vector<std::string> Mensagens() const {
        std::vector<std::string> m;
        for (const auto& t : ui.Mostrados())
            m.push_back(t.texto);
        return m;
    }

    HostEixos hostEixos;
    plat::UiRoteiro ui;
    CListaEixos eixos;
};

} // namespace

TEST_F(Eixos, AdicionarEixoRefusesOtherKindsAndReusesAnEqualAxis) {
    EXPECT_EQ(eixos.AdicionarEixo(4, 0, 0, 0), -1);
    EXPECT_EQ(eixos.AdicionarEixo(8, 0, 0, 0), -1);
    EXPECT_TRUE(eixos.Vazia());

    CLayer* vigas = layers.Adicionar("Vigas");
    const int a = eixos.AdicionarEixo(EixoParaleloX, 0, 100, 0);
    const int b = eixos.AdicionarEixo(EixoParaleloY, 300, 0, 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(eixos.Eixo(0)->GetLayer(), layers.Layer(0));

    eixos.Eixo(0)->SetLayer(vigas);
    EXPECT_EQ(eixos.AdicionarEixo(EixoParaleloX, 0, 100, 0), a); // same kind and place
    EXPECT_EQ(eixos.Count(), 2);
    EXPECT_EQ(eixos.Eixo(0)->GetLayer(), layers.Layer(0)); // back on the first layer
    // Same place, other kind: a new axis; the position must match exactly.
    EXPECT_EQ(eixos.AdicionarEixo(EixoTerceiro, 0, 100, 0), 2);
    EXPECT_EQ(eixos.BuscarEixo(EixoParaleloX, 0, 100.001f, 0), -1);
    EXPECT_EQ(eixos.BuscarEixo(EixoParaleloY, 300, 0, 0), 1);
}

TEST_F(Eixos, DrawnEndsFollowTheModelBoundsAndTheProlongation) {
    struct Caso {
        const char* nome;
        int unidade;
        float escala; // model coordinates per centimetre
        float percentual;
        float vaoCm; // x span of the nodes in centimetres (y span is half of it)
        float prolongamentoCm;
    };
    const Caso casos[] = {
        {"short model, cm: L raised to 100 cm", UNID_CM, 1.0f, 25.0f, 20.0f, 25.0f},
        {"short model, m: the 100 cm are converted", UNID_M, 0.01f, 25.0f, 20.0f, 25.0f},
        {"long model", UNID_CM, 1.0f, 10.0f, 400.0f, 40.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        eixos.Limpar();
        barras.Limpar();
        nos.Limpar();
        hostEixos.Comprimento = c.unidade;
        hostEixos.Opcoes.PercentualProlongamento = c.percentual;
        Barra(0, 0, c.vaoCm * c.escala, c.vaoCm * c.escala / 2);
        nos.AtualizarLimites();
        const float vao = c.vaoCm * c.escala, p = c.prolongamentoCm * c.escala;

        const CEixo* x = Adicionar(EixoParaleloX, 0, vao / 4);
        const CEixo* y = Adicionar(EixoParaleloY, vao / 2, 0);
        EXPECT_FLOAT_EQ(x->Extremos[0], -p);
        EXPECT_FLOAT_EQ(x->Extremos[1], vao / 4);
        EXPECT_FLOAT_EQ(x->Extremos[3], vao + p);
        EXPECT_FLOAT_EQ(y->Extremos[0], vao / 2);
        EXPECT_FLOAT_EQ(y->Extremos[1], -p);
        EXPECT_FLOAT_EQ(y->Extremos[4], vao / 2 + p);
    }
}

TEST_F(Eixos, VisibleAxesBeyondTheModelWidenTheExtent) {
    Barra(0, 0, 200, 100);
    nos.AtualizarLimites();
    CEixo* fora = Adicionar(EixoParaleloY, 500, 0); // beyond the nodes in x
    CEixo* abaixo = Adicionar(EixoParaleloX, 0, -50);
    CEixo* terceiro = Adicionar(EixoTerceiro, 7, 8);
    EXPECT_FLOAT_EQ(eixos.Limites[3], 500);
    EXPECT_FLOAT_EQ(eixos.Limites[1], -50);
    // p = 25 % of the node span (200), not of the widened extent.
    EXPECT_FLOAT_EQ(abaixo->Extremos[3], 550);
    EXPECT_FLOAT_EQ(fora->Extremos[1], -100);
    for (float v : terceiro->Extremos)
        EXPECT_EQ(v, 0.0f); // third kind left as it is

    // A hidden axis, or one on a hidden layer, does not widen the extent.
    fora->Visivel = false;
    abaixo->SetLayer(layers.Adicionar("Oculto"));
    abaixo->GetLayer()->Visivel = false;
    eixos.AtualizarExtensao();
    EXPECT_FLOAT_EQ(eixos.Limites[3], 200);
    EXPECT_FLOAT_EQ(eixos.Limites[1], 0);
}

TEST_F(Eixos, WindowCrossingClickAndLimit) {
    Barra(0, 0, 1000, 1000);
    nos.AtualizarLimites();
    // Vertical axes on screen at x = 100, 200, 300 (each from y -250 to 1250).
    for (float x : {100.0f, 200.0f, 300.0f})
        Adicionar(EixoParaleloY, x, 0);
    ProjetarEixos();

    // Left to right over the middle part: no axis lies wholly inside.
    EXPECT_EQ(eixos.SelecionarPorJanela(0, 5, 50, 900, 350, 100), -1);
    EXPECT_EQ(Selecao(eixos), (std::vector<bool>{false, false, false}));
    // Wholly inside a window left to right.
    EXPECT_EQ(eixos.SelecionarPorJanela(0, 5, 150, 1300, 250, -300), 1);
    EXPECT_EQ(Selecao(eixos), (std::vector<bool>{false, true, false}));
    // Right to left: crossing; toggles.
    EXPECT_EQ(eixos.SelecionarPorJanela(0, 5, 350, 900, 50, 100), 2);
    EXPECT_EQ(Selecao(eixos), (std::vector<bool>{true, false, true}));

    // At most two hits: the third axis is left alone.
    eixos.DefinirSelecao(false);
    EXPECT_EQ(eixos.SelecionarPorJanela(2, 5, 350, 900, 50, 100), 1);
    EXPECT_EQ(Selecao(eixos), (std::vector<bool>{true, true, false}));

    // A click on an axis picks it; hidden or disabled layers are not picked.
    eixos.DefinirSelecao(false);
    EXPECT_EQ(eixos.SelecionarPorJanela(1, 5, 302, 500, 302, 500), 2);
    EXPECT_EQ(Selecao(eixos), (std::vector<bool>{false, false, true}));
    CLayer* travado = layers.Adicionar("Travado");
    travado->Habilitado = false;
    eixos.Eixo(0)->SetLayer(travado);
    eixos.Eixo(1)->Visivel = false;
    EXPECT_EQ(eixos.SelecionarPorJanela(0, 5, 350, 900, 50, 100), 2);
    EXPECT_EQ(Selecao(eixos), (std::vector<bool>{false, false, false}));
}

TEST_F(Eixos, ValidarNome) {
    struct Caso {
        bool numeradosX;
        std::int32_t tipo;
        const char* nome;
        const char* mensagem; // "" = accepted
    };
    const Caso casos[] = {
        {true, EixoParaleloX, "AB1", "Nome contém caracteres inválidos."},
        {true, EixoParaleloX, "1-", "Nome contém caracteres inválidos."},
        {true, EixoParaleloX, "ABCD", "Tamanho do nome inválido."},
        {true, EixoParaleloX, "", "Tamanho do nome inválido."},
        {true, EixoParaleloX, "12", ""},
        {true, EixoParaleloY, "12", "O nome deve ser alfabético."},
        {true, EixoParaleloY, "AB", ""},
        {true, EixoParaleloX, "C", "O nome deve ser numérico."},
        {false, EixoParaleloX, "12", "O nome deve ser alfabético."},
        {false, EixoParaleloX, "abc", ""},
        {false, EixoParaleloY, "A", "O nome deve ser numérico"},
        {false, EixoParaleloY, "999", ""},
        {true, EixoTerceiro, "7", ""},
        {true, EixoTerceiro, "Q", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + (c.numeradosX ? " numbered X" : " numbered Y"));
        hostEixos.Opcoes.EixosNumeradosParalelosX = c.numeradosX;
        ui.LimparMostrados();
        const bool aceito = *c.mensagem == '\0';
        EXPECT_EQ(eixos.ValidarNome(c.tipo, c.nome), aceito);
        EXPECT_EQ(Mensagens(), aceito ? std::vector<std::string>{} : std::vector<std::string>{c.mensagem});
    }
}

TEST(EixosNomes, ProximoNome) {
    const std::pair<const char*, const char*> casos[] = {
        {"1", "2"},     {"9", "10"},  {"99", "100"}, {"100", "101"}, {"109", "110"}, {"", "1"},
        {"007", "8"},   {"999", "1"}, {"A", "B"},    {"Z", "AA"},    {"AZ", "BA"},   {"ZZ", "AAA"},
        {"AZZ", "BAA"}, {"ZZZ", "A"}, {"z", "aa"},   {"A1", ""},
    };
    for (const auto& [nome, proximo] : casos)
        EXPECT_EQ(CListaEixos::ProximoNome(nome), proximo) << nome;
}

TEST_F(Eixos, RenomearEixosNamesTheSelectionInOrderAndSwapsTakenNames) {
    // Added out of order; the y of each type-5 axis decides its name.
    CEixo* c = Adicionar(EixoParaleloX, 0, 300, "7");
    CEixo* a = Adicionar(EixoParaleloX, 0, 100, "8");
    CEixo* outro = Adicionar(EixoParaleloX, 0, 50, "2");
    CEixo* b = Adicionar(EixoParaleloX, 0, 200, "9");
    CEixo* vertical = Adicionar(EixoParaleloY, 10, 0, "A");
    for (CEixo* e : {a, b, c, vertical})
        e->Selecionado = true;

    eixos.RenomearEixos(EixoParaleloX, "1");
    EXPECT_EQ(NomeDe(a), "1");
    EXPECT_EQ(NomeDe(b), "2");
    EXPECT_EQ(NomeDe(c), "3");
    EXPECT_EQ(NomeDe(outro), "9"); // the old name of the axis that took "2"
    EXPECT_EQ(NomeDe(vertical), "A");
    // Sorted: type 6 first, then type 5 by ascending y; renumbered.
    const std::vector<CEntidade*> ordem = {vertical, outro, a, b, c};
    EXPECT_EQ(eixos.Itens(), ordem);
    for (int i = 0; i < eixos.Count(); ++i)
        EXPECT_EQ(eixos.Item(i)->Numero, i);

    EXPECT_EQ(eixos.BuscarPorNome("3"), c);
    EXPECT_EQ(eixos.BuscarPorNome("a"), nullptr); // exact comparison
}

TEST_F(Eixos, RemovingHidingAndMovingToALayer) {
    Barra(0, 0, 100, 100);
    nos.AtualizarLimites();
    CLayer* vigas = layers.Adicionar("Vigas");
    for (float x : {0.0f, 1000.0f, 2000.0f})
        Adicionar(EixoParaleloY, x, 0);
    EXPECT_FLOAT_EQ(eixos.Limites[3], 2000);

    EXPECT_FALSE(eixos.Excluir(3));
    EXPECT_FALSE(eixos.Excluir(-1));
    ASSERT_TRUE(eixos.Excluir(2));
    EXPECT_FLOAT_EQ(eixos.Limites[3], 1000); // extent recomputed

    eixos.Eixo(0)->Selecionado = true;
    eixos.OcultarSelecionados();
    EXPECT_FALSE(eixos.Eixo(0)->Visivel);
    EXPECT_TRUE(eixos.Eixo(1)->Visivel);

    eixos.DefinirLayerSelecionados(1);
    EXPECT_EQ(eixos.Eixo(0)->GetLayer(), vigas);
    EXPECT_EQ(eixos.Eixo(1)->GetLayer(), layers.Layer(0));
    eixos.DefinirLayerSelecionados(7); // no such layer: nothing moves
    EXPECT_EQ(eixos.Eixo(0)->GetLayer(), vigas);

    CEixo* restante = eixos.Eixo(1);
    eixos.ExcluirSelecionados();
    ASSERT_EQ(eixos.Count(), 1);
    EXPECT_EQ(eixos.Eixo(0), restante);
    EXPECT_EQ(restante->Numero, 0);
}

TEST_F(Eixos, LayersOfAxesStayMarkedInUse) {
    CLayer* eixosLayer = layers.Adicionar("Eixos");
    CLayer* livre = layers.Adicionar("Livre");
    Barra(0, 0, 100, 0);
    Adicionar(EixoParaleloX, 0, 0)->Selecionado = true;
    eixos.DefinirLayerSelecionados(eixosLayer->Numero);
    EXPECT_TRUE(eixosLayer->Protegido);

    // Linked as the geometry links them, the bar list's refresh keeps the axes' layers in use.
    barras.Eixos = &eixos;
    barras.RemoverNosSoltos();
    EXPECT_TRUE(eixosLayer->Protegido);
    EXPECT_TRUE(layers.Layer(0)->Protegido);
    EXPECT_FALSE(livre->Protegido);
}

TEST_F(Eixos, BlockRoundTrip) {
    CLayer* vigas = layers.Adicionar("Vigas");
    CEixo* x = Adicionar(EixoParaleloX, 1.5f, 250.25f, "12");
    CEixo* y = Adicionar(EixoParaleloY, -40.125f, 0, "AB");
    Adicionar(EixoTerceiro, 1, 2, "Q");
    x->SetZ(3.5f);
    y->SetLayer(vigas);
    y->Visivel = false;
    y->Aux = 17;
    const std::string caminho = Gravar("eixos.bw3", [&](CNativeOut& s) { EXPECT_EQ(eixos.Salvar(s), 1); });

    CListaLayer layers2;
    layers2.Adicionar("Vigas");
    CListaEixos lidos;
    lidos.SetListaLayer(&layers2);
    CNativeIn entrada(caminho);
    entrada.VersaoArquivo = 44;
    ASSERT_TRUE(lidos.Carregar(entrada));
    ASSERT_EQ(lidos.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const CEixo* a = eixos.Eixo(i);
        const CEixo* b = lidos.Eixo(i);
        EXPECT_EQ(b->Id, a->Id);
        EXPECT_EQ(b->Numero, i);
        EXPECT_EQ(b->GetTipo(), a->GetTipo());
        EXPECT_EQ(b->GetX(), a->GetX());
        EXPECT_EQ(b->GetY(), a->GetY());
        EXPECT_EQ(b->GetZ(), a->GetZ());
        EXPECT_STREQ(b->GetNome(), a->GetNome());
        EXPECT_EQ(b->Visivel, a->Visivel);
        EXPECT_EQ(b->Aux, a->Aux);
    }
    EXPECT_EQ(lidos.Eixo(0)->GetLayer(), layers2.Layer(0));
    EXPECT_EQ(lidos.Eixo(1)->GetLayer(), layers2.Layer(1));
    EXPECT_TRUE(layers2.Layer(1)->Protegido); // in use as soon as it is read
}

TEST_F(Eixos, ReadingResolvesLayerNumbersAndRefusesDamage) {
    // Hand-written axes: a layer number equal to the layer count, a negative one, a valid one
    // and a name longer than the three characters an axis holds.
    const std::int32_t numeros[] = {2, -1, 1};
    const char* nomes[] = {"1", "A", "ABCDE"};
    const std::string caminho = Gravar("eixos.bw3", [&](CNativeOut& s) {
        s.IniciarBloco("EixosAlocacao");
        s.EscreverInt(1);
        s.EscreverInt(3);
        for (int i = 0; i < 3; ++i) {
            CEixo eixo(EixoParaleloX, 0, float(i), 0);
            eixo.SalvarEntidade(s);
            s.IniciarEntidade("EixoAloc");
            s.EscreverInt(1);
            s.EscreverInt(EixoParaleloX);
            s.EscreverDouble(0);
            s.EscreverDouble(i);
            s.EscreverDouble(0);
            s.EscreverTexto(nomes[i]);
            s.EscreverInt(numeros[i]);
            s.FinalizarEntidade();
        }
        s.FinalizarBloco();
    });
    CLayer* vigas = layers.Adicionar("Vigas"); // two layers: 0 and "Vigas"
    {
        CNativeIn entrada(caminho);
        ASSERT_TRUE(eixos.Carregar(entrada));
    }
    ASSERT_EQ(eixos.Count(), 3);
    EXPECT_EQ(eixos.Eixo(0)->GetLayer(), layers.Layer(0));
    EXPECT_EQ(eixos.Eixo(1)->GetLayer(), layers.Layer(0));
    EXPECT_EQ(eixos.Eixo(2)->GetLayer(), vigas);
    EXPECT_STREQ(eixos.Eixo(2)->GetNome(), "ABC");

    // No block: false; a block cut short: false, the axes read before it stay, no crash.
    eixos.Limpar();
    {
        const std::string vazio = Gravar("vazio.bw3", [](CNativeOut&) {});
        CNativeIn entrada(vazio);
        EXPECT_FALSE(eixos.Carregar(entrada));
    }
    std::string texto;
    {
        std::ifstream f(caminho, std::ios::binary);
        texto.assign(std::istreambuf_iterator<char>(f), {});
    }
    const std::string cortado = Caminho("cortado.bw3");
    {
        // Cut inside the third axis's "EixoAloc".
        std::size_t pos = 0;
        for (int i = 0; i < 3; ++i)
            pos = texto.find("EixoAloc", pos + 1);
        std::ofstream f(cortado, std::ios::binary);
        f << texto.substr(0, pos + 20);
    }
    CNativeIn entrada(cortado);
    EXPECT_FALSE(eixos.Carregar(entrada));
    EXPECT_EQ(eixos.Count(), 2);
}
