// The commands of the page "Ligações" as the user runs them, with the stand-in of the
// connection-design library choosing the type (its input box answered by the script).
#include "LigacoesTeste.h"

#include <algorithm>
#include <cstring>

#include "Arquivos.h"
#include <functional>

namespace {

class ComandosLigacoesTeste : public LigacoesTeste {
protected:
    void SetUp() override {
        LigacoesTeste::SetUp();
        v->Pagina = 5;
        InstalarBiblioteca();
        // A frame at C = (0, 0, 300): a column below and one above, beams along x and y.
        pilar = NovaBarra(0, 0, 0, 0, 0, 300, 4, "HP 250 x 62");
        viga = NovaBarra(0, 0, 300, 500, 0, 300);
        viga2 = NovaBarra(0, 0, 300, 0, 400, 300, 4, "W 250 x 17.9");
        pilar2 = NovaBarra(0, 0, 300, 0, 0, 600, 4, "HP 310 x 79");
        inclinada = NovaBarra(0, 0, 300, 300, 300, 0);
        c = NoEm(0, 0, 300);
        base = NoEm(0, 0, 0);
    }
    // Answers the pending selection prompt with exactly these entities.
    ItemRoteiro Selecionar(std::vector<CEntidade*> entidades) {
        return Tarefa([this, entidades] {
                   for (CEntidade* e : entidades)
                       e->Selecionado = true;
               }) +
               "ENTER";
    }
    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }

    CLinha *pilar, *viga, *viga2, *pilar2, *inclinada;
    CPonto *c, *base;
};

TEST_F(ComandosLigacoesTeste, NovaLigacaoPorTipo) {
    struct Caso {
        const char* escolha; // the chooser's answer: type and variant
        std::function<std::vector<ItemRoteiro>()> roteiro;
        std::vector<CLinha*> barras; // slots of the connection added; none: nothing added
        int familia;
        std::vector<std::string> mensagens; // lines that must have been written
    };
    const std::vector<Caso> casos = {
        {"6 0", [&] { return std::vector<ItemRoteiro>{Selecionar({c}), Selecionar({viga}), Selecionar({pilar})}; },
         {viga, pilar}, 1, {"Selecione o nó da ligação", "Selecione a viga", "Selecione o pilar"}},
        // Two nodes first: asked again.
        {"7 0", [&] {
             return std::vector<ItemRoteiro>{Selecionar({c, base}), Selecionar({c}), Selecionar({viga}),
                                             Selecionar({pilar}), Selecionar({pilar2})};
         },
         {viga, pilar, pilar2}, 1, {"Selecione apenas um único ponto.", "Selecione o segundo pilar"}},
        {"13 3", [&] {
             return std::vector<ItemRoteiro>{Selecionar({c}), Selecionar({viga}), Selecionar({viga2}),
                                             Selecionar({pilar})};
         },
         {viga, viga2, pilar}, 1, {"Selecione a segunda viga"}},
        // Type 3 with variant 2 is a beam on a beam; two bars picked at once are refused.
        {"3 2", [&] {
             return std::vector<ItemRoteiro>{Selecionar({c}), Selecionar({viga, viga2}), Selecionar({viga}),
                                             Selecionar({viga2})};
         },
         {viga, viga2}, 2, {"Selecione apenas uma única linha.", "Selecione a viga de apoio"}},
        // Variant 5 decides no family: nothing is asked past the node, nothing is added.
        {"3 5", [&] { return std::vector<ItemRoteiro>{Selecionar({c})}; }, {}, -1, {}},
        // A beam at 45° to the column.
        {"6 0", [&] { return std::vector<ItemRoteiro>{Selecionar({c}), Selecionar({inclinada}), Selecionar({pilar})}; },
         {}, 1, {"A viga deve fazer um ângulo de 90º com o pilar.", "Ligação inválida."}},
        // Cancelled at the column.
        {"6 0", [&] { return std::vector<ItemRoteiro>{Selecionar({c}), Selecionar({viga}), Esc()}; }, {}, 1, {}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.escolha);
        Ligs().Limpar();
        v->LimparDesfazer();
        Mensagens.Limpar();
        ui.ResponderTexto(k.escolha);
        std::vector<ItemRoteiro> roteiro{"LIG_NL"};
        for (const ItemRoteiro& i : k.roteiro())
            roteiro.push_back(i);
        Executar(roteiro);
        EXPECT_EQ(Resultado("LIG_NL"), 1);
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(v->UltimoComando, "LIG_NL");
        // A prompt's line carries the count of what was selected after it.
        for (const std::string& m : k.mensagens)
            EXPECT_TRUE(std::any_of(Mensagens.Linhas.begin(), Mensagens.Linhas.end(),
                                    [&m](const std::string& l) { return l.rfind(m, 0) == 0; }))
                << m;
        if (k.barras.empty()) {
            EXPECT_EQ(Ligs().Count(), 0);
            EXPECT_EQ(v->ListaDesfazer.Count(), 0);
            continue;
        }
        ASSERT_EQ(Ligs().Count(), 1);
        const CLigacao& l = *Ligs().Ligacao(0);
        ASSERT_EQ(l.NumeroBarras(), static_cast<int>(k.barras.size()));
        for (std::size_t i = 0; i < k.barras.size(); ++i)
            EXPECT_EQ(l.Barras[i], k.barras[i]);
        EXPECT_EQ(l.NoCentral, c);
        EXPECT_EQ(l.Familia, k.familia);
        EXPECT_EQ(l.Registro.Opcao, 1);
        EXPECT_EQ(l.Registro.Estado, -1);
        EXPECT_FALSE(l.Registro.Acos.empty());
        EXPECT_EQ(v->ListaDesfazer.Count(), 1);
        EXPECT_EQ(Geo().Barras.ContarSelecionados(), 0);
        EXPECT_EQ(Geo().Nos.ContarSelecionados(), 0);
    }

    // The chooser cancelled: nothing is asked.
    Ligs().Limpar();
    ui.ResponderConfirmacao(false);
    Executar({"LIG_NL"});
    EXPECT_EQ(Resultado("LIG_NL"), 1);
    EXPECT_EQ(Ligs().Count(), 0);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(ComandosLigacoesTeste, NoDeTrelicaPedeBanzosEDiagonais) {
    CLinha* banzoA = NovaBarra(-300, 0, 300, 0, 0, 300, 3);
    CLinha* banzoB = NovaBarra(0, 0, 300, 300, 0, 300, 3);
    CLinha* d1 = NovaBarra(0, 0, 300, 300, 0, 0, 3);
    CLinha* d2 = NovaBarra(0, 0, 300, 0, 0, 0, 3);
    ui.ResponderTexto("2 0");
    Executar({"LIG_NL", Selecionar({c}), Selecionar({banzoA, banzoB, d1}), Selecionar({banzoA, banzoB}),
              Selecionar({d1}), Selecionar({d2})});
    EXPECT_TRUE(Mensagens.Contem("Selecione no máximo duas linhas."));
    ASSERT_EQ(Ligs().Count(), 1);
    const CLigacao& l = *Ligs().Ligacao(0);
    EXPECT_EQ(l.NumeroBarras(), 4);
    EXPECT_EQ(l.Barras[0], banzoA);
    EXPECT_EQ(l.Barras[1], banzoB);
    EXPECT_EQ(l.Barras[3], d2);
    EXPECT_EQ(l.Familia, FamiliaNoTrelica);
}

TEST_F(ComandosLigacoesTeste, CopiarApagarDesfazerListar) {
    NovaLigacao(6, 0, c, {viga, pilar})->Registro.Dados.Add("obra=Galpão");
    // Three frames like C's, and 22 nodes where no copy can go.
    std::vector<CEntidade*> destinos{c};
    for (int i = 1; i <= 3; ++i) {
        NovaBarra(1000.0f * i, 0, 0, 1000.0f * i, 0, 300);
        NovaBarra(1000.0f * i, 0, 300, 1000.0f * i + 500, 0, 300);
        destinos.push_back(NoEm(1000.0f * i, 0, 300));
    }
    for (int i = 0; i < 22; ++i) {
        auto* p = new CPonto(-1000.0f - 100 * i, 0, 0);
        Geo().Nos.Adicionar(p);
        destinos.push_back(p);
    }
    Executar({"LIG_COPIAR", Selecionar({}), Selecionar({c, viga}), Selecionar({}), Selecionar(destinos)});
    EXPECT_EQ(Resultado("LIG_COPIAR"), 1);
    EXPECT_TRUE(Mensagens.Contem("Nenhuma entidade selecionada."));
    EXPECT_TRUE(Mensagens.Contem("A ligação não pôde ser copiada para 22 pontos."));
    ASSERT_EQ(Ligs().Count(), 4);
    EXPECT_EQ(Ligs().Ligacao(3)->Registro.Dados.Linhas(), std::vector<std::string>{"obra=Galpão"});
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());

    // Undo takes the copies away, redo brings them back.
    Executar({"UNDO"});
    EXPECT_EQ(Ligs().Count(), 1);
    Executar({"REDO"});
    ASSERT_EQ(Ligs().Count(), 4);
    EXPECT_EQ(Ligs().Ligacao(2)->NoCentral, NoEm(2000, 0, 300));

    // One node that fails.
    Executar({"LIG_COPIAR", Selecionar({c, viga}), Selecionar({c, destinos[5]})});
    EXPECT_TRUE(Mensagens.Contem("A ligação não pôde ser copiada para o ponto " +
                                 std::to_string(static_cast<CPonto*>(destinos[5])->Numero + 1) + "."));

    // ERASE takes the connections of the selected node and main bar.
    Executar({"ERASE", Selecionar({NoEm(1000, 0, 300), Geo().Barras.Barra(6)})});
    EXPECT_TRUE(Mensagens.Contem("1 entidade apagada"));
    EXPECT_EQ(Ligs().Count(), 3);
    Executar({"UNDO"});
    EXPECT_EQ(Ligs().Count(), 4);

    Mensagens.Limpar();
    Executar({"implig"});
    EXPECT_EQ(Resultado("implig"), 1);
    ASSERT_GE(Mensagens.Linhas.size(), 2u);
    EXPECT_EQ(Mensagens.Linhas[0], "====LIGAÇÃO 0====");
    EXPECT_EQ(Mensagens.Linhas[1], "obra=Galpão");
}

TEST_F(ComandosLigacoesTeste, DimensionarSoComTodasConsistentes) {
    v->Modelo->AdicionarCombinacao("C1");
    NovaLigacao(6, 0, c, {viga, pilar});
    NovaLigacao(50, 0, c, {viga2, pilar});
    viga2->Dimensionamento->Perfil[0] = 0;
    Executar({"LIG_DIM", Selecionar({c, viga, viga2})});
    EXPECT_EQ(Resultado("LIG_DIM"), 1);
    EXPECT_TRUE(Mensagens.Contem("Barra 3 da ligação 2 está sem perfil selecionado."));
    EXPECT_TRUE(Mensagens.Contem("Ligação 2 inconsistente."));
    EXPECT_FALSE(plat::ArquivoExiste(Troca()));
    EXPECT_EQ(Ligs().Ligacao(0)->Registro.Estado, -1);

    std::strcpy(viga2->Dimensionamento->Perfil, "W 250 x 17.9");
    Executar({"LIG_DIM", Selecionar({c, viga, viga2})});
    EXPECT_TRUE(plat::ArquivoExiste(Troca()));
    EXPECT_EQ(Ligs().Ligacao(0)->Registro.Estado, 1);
    EXPECT_EQ(Ligs().Ligacao(1)->Registro.Estado, 1);
    EXPECT_EQ(Geo().Barras.ContarSelecionados(), 0);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(ComandosLigacoesTeste, SemBibliotecaOuSemLigacoes) {
    // Without connections ERASE and LIG_DIM give 0 and say why.
    Executar({"ERASE"});
    EXPECT_EQ(Resultado("ERASE"), 0);
    EXPECT_TRUE(Mensagens.Contem("O modelo não contém ligações."));
    EXPECT_EQ(v->ComandoLigacoes("LIG_COPIAR_PROP"), 1);
    EXPECT_EQ(v->ComandoLigacoes("LIG_OUTRO"), 0);

    // Without the library no text is taken here.
    v->Modelo->ModuloLigacoes.Liberar();
    v->Modelo->pfCalcularLig = nullptr;
    Executar({"LIG_NL"});
    EXPECT_EQ(Resultado("LIG_NL"), 0);
    EXPECT_TRUE(Mensagens.Contem("Comando fora de contexto: LIG_NL"));
}

} // namespace
