// Layers and the layer list (layer "0" always there, the current layer, the "Layers"
// block), and the screen polygon region of region selection.
#include "ListasTeste.h"

#include "ListaTextos.h"

// The layer "0" has to survive each ordinary way of emptying the list. The test adds a second
// layer and then removes by selection, by Limpar and by LiberarTodas; only after the last does it
// call GarantirLayerZero to get the layer back.
TEST(Layers, NewListHoldsLayerZero) {
    CListaLayer lista;
    ASSERT_EQ(lista.Count(), 1);
    const CLayer* zero = lista.Layer(0);
    EXPECT_EQ(zero->Nome, "0");
    EXPECT_EQ(zero->Cor, 0);
    EXPECT_TRUE(zero->Visivel);
    EXPECT_TRUE(zero->Habilitado);
    EXPECT_FALSE(zero->Protegido);
    EXPECT_EQ(lista.GetLayerAtual(), 0);
    // The template layer exists beside the list and is not counted in it: Count() is still 1 here.
    ASSERT_NE(lista.Modelo, nullptr);
    EXPECT_EQ(lista.Modelo->Nome, "Novo_Layer");

    lista.Adicionar("Vigas");
    // This selects layer "0" as well, so the deletion below is asked to remove both layers. It
    // drops "Vigas", keeps "0" and clears the selection mark of "0".
    lista.DefinirSelecao(true);
    lista.ExcluirSelecionados();
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Layer(0)->Nome, "0");
    EXPECT_FALSE(lista.Layer(0)->Selecionado);

    lista.Adicionar("Vigas");
    lista.Limpar();
    ASSERT_EQ(lista.Count(), 1);
    EXPECT_EQ(lista.Layer(0)->Nome, "0");

    lista.LiberarTodas();
    lista.GarantirLayerZero();
    ASSERT_EQ(lista.Count(), 1);
    lista.GarantirLayerZero(); // not empty: nothing added
    EXPECT_EQ(lista.Count(), 1);
}

TEST(Layers, AdicionarAndBuscarCompareNamesExactly) {
    CListaLayer lista;
    CLayer* vigas = lista.Adicionar("Vigas");
    // Adding a name already present answers the existing layer, so the count below is 3: "0",
    // "Vigas" and "vigas".
    EXPECT_EQ(lista.Adicionar("Vigas"), vigas);
    CLayer* minusculas = lista.Adicionar("vigas");
    EXPECT_NE(minusculas, vigas);
    EXPECT_EQ(lista.Count(), 3);
    // Numero counts from 0 and matches the position, here the third place.
    EXPECT_EQ(minusculas->Numero, 2);
    EXPECT_EQ(lista.Buscar("vigas"), minusculas);
    EXPECT_EQ(lista.Buscar("Pilares"), nullptr);
}

TEST(Layers, CurrentLayer) {
    CListaLayer lista;
    lista.Adicionar("Oculto")->Visivel = false;
    lista.Adicionar("Travado")->Habilitado = false;
    lista.Adicionar("Livre");
    // The list holds four layers, at positions 0 to 3, so 4 is the first position past the end.
    for (int fora : {-1, 4, 100}) {
        lista.SetLayerAtual(fora);
        EXPECT_EQ(lista.GetLayerAtual(), 0) << fora;
    }
    lista.SetLayerAtual(2);
    // Layer 2 has Habilitado false, so the adjustment falls back to layer 0. Layer 3 is enabled
    // and stays current below.
    lista.AjustarLayerAtual();
    EXPECT_EQ(lista.GetLayerAtual(), 0);
    lista.SetLayerAtual(3);
    lista.AjustarLayerAtual();
    EXPECT_EQ(lista.GetLayerAtual(), 3);
    // A stored position that became invalid reads as 0.
    lista.LayerAtual = 3;
    // Freeing the last layer leaves positions 0 to 2, so the stored 3 now points past the end.
    lista.Liberar(3);
    EXPECT_EQ(lista.GetLayerAtual(), 0);
}

TEST(Layers, CopyAndDescription) {
    CLayer a, b;
    a.Nome = "Pilares";
    a.Cor = 0x00FF8000;
    a.TipoLinha = 3;
    a.Preenchimento = 6;
    // Protegido and Visivel are set to the opposite of their defaults, so the checks on b show
    // that CopiarPara leaves these two flags of the target alone.
    a.Protegido = true;
    a.Visivel = false;
    a.CopiarPara(&b);
    EXPECT_EQ(b.Nome, "Pilares");
    EXPECT_EQ(b.Cor, 0x00FF8000);
    EXPECT_EQ(b.TipoLinha, 3);
    EXPECT_EQ(b.Preenchimento, 6);
    EXPECT_FALSE(b.Protegido);
    EXPECT_TRUE(b.Visivel);

    plat::ListaTextos linhas;
    a.Numero = 4;
    a.Descrever(&linhas);
    ASSERT_EQ(linhas.Count(), 4);
    // The description shows the number counted from 1, so Numero 4 prints as 5. The colour prints
    // as eight lowercase hex digits.
    EXPECT_EQ(linhas[0], "Numero:      5");
    EXPECT_EQ(linhas[2], "Nome:        Pilares");
    EXPECT_EQ(linhas[3], "Cor:         00ff8000");
}

TEST_F(ListasTeste, LayersBlockRoundTrip) {
    CLayer* l = layers.Adicionar("Contraventamento ção");
    l->Cor = 0x00123456;
    l->TipoLinha = 4;
    l->Preenchimento = 7;
    l->Protegido = true;
    l->Visivel = false;
    l->Habilitado = false;
    layers.Adicionar("");
    layers.Renumerar();
    const std::string arquivo = Gravar("layers.bw3", [&](CNativeOut& s) { EXPECT_EQ(layers.Salvar(s), 1); });

    CListaLayer lidos;
    // Dropping the initial layer "0" first means the three layers counted below all come from the
    // file.
    lidos.LiberarTodas();
    CNativeIn entrada(arquivo);
    entrada.VersaoArquivo = 44;
    ASSERT_TRUE(lidos.Carregar(entrada));
    ASSERT_EQ(lidos.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const CLayer* a = layers.Layer(i);
        const CLayer* b = lidos.Layer(i);
        EXPECT_EQ(b->Nome, a->Nome);
        EXPECT_EQ(b->Cor, a->Cor);
        EXPECT_EQ(b->TipoLinha, a->TipoLinha);
        EXPECT_EQ(b->Preenchimento, a->Preenchimento);
        EXPECT_EQ(b->Protegido, a->Protegido);
        EXPECT_EQ(b->Visivel, a->Visivel);
        EXPECT_EQ(b->Habilitado, a->Habilitado);
        EXPECT_EQ(b->Id, a->Id);
    }
}

TEST_F(ListasTeste, LayersBlockOfNewerVersionIsRefused) {
    // The first pass puts version 45 in the list header, the second in the layer's own entity.
    // Either one, above the reader's 44, must make the whole load fail.
    for (const bool lista : {true, false}) {
        const std::string arquivo = Gravar("v45.bw3", [&](CNativeOut& s) {
            s.IniciarBloco("Layers");
            s.EscreverInt(lista ? 45 : 2);
            s.EscreverInt(1);
            CLayer l;
            l.SalvarEntidade(s);
            s.IniciarEntidade("Layer");
            s.EscreverInt(lista ? 2 : 45);
            s.FinalizarEntidade();
            s.FinalizarBloco();
        });
        CListaLayer lidos;
        CNativeIn entrada(arquivo);
        entrada.VersaoArquivo = 44;
        EXPECT_FALSE(lidos.Carregar(entrada)) << lista;
        // The one layer left is the "0" the list was built with; the refused layer was not added.
        EXPECT_EQ(lidos.Count(), 1);
    }
}

TEST(RegiaoTela, PolygonPixels) {
    const PontoTela quadrado[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto r = CRegiaoTela::Poligono(quadrado);
    ASSERT_TRUE(r.has_value());
    // The left and top edges belong to the region, the right and bottom edges do not: a square
    // from 0 to 10 covers pixels 0 to 9 on each axis.
    EXPECT_TRUE(r->Contem(0, 0));
    EXPECT_TRUE(r->Contem(9, 9));
    EXPECT_FALSE(r->Contem(10, 5));
    EXPECT_FALSE(r->Contem(5, 10));
    EXPECT_FALSE(r->Contem(-1, 5));

    // Triangle, either winding.
    const PontoTela triangulo[] = {{0, 0}, {20, 0}, {0, 20}};
    const PontoTela invertido[] = {{0, 20}, {20, 0}, {0, 0}};
    for (const auto& v : {std::span<const PontoTela>(triangulo), std::span<const PontoTela>(invertido)}) {
        const auto t = CRegiaoTela::Poligono(v);
        ASSERT_TRUE(t.has_value());
        EXPECT_TRUE(t->Contem(2, 2));
        // The slanted side runs along x + y = 20, so (15, 15), with a sum of 30, lies beyond it.
        EXPECT_FALSE(t->Contem(15, 15));
    }

    // Winding rule: a pentagram's centre is inside.
    const PontoTela estrela[] = {{50, 0}, {80, 90}, {0, 35}, {100, 35}, {20, 90}};
    const auto e = CRegiaoTela::Poligono(estrela);
    ASSERT_TRUE(e.has_value());
    // The outline winds twice around the centre, so an even-odd fill would leave this pixel out.
    EXPECT_TRUE(e->Contem(50, 50));
    EXPECT_FALSE(e->Contem(5, 80));

    // Polygons that enclose nothing cannot be built.
    const PontoTela dois[] = {{0, 0}, {5, 5}};
    // Four vertices are enough for a polygon, but all lie on the line x = y and the area is zero.
    const PontoTela linha[] = {{0, 0}, {5, 5}, {10, 10}, {2, 2}};
    EXPECT_FALSE(CRegiaoTela::Poligono(dois).has_value());
    EXPECT_FALSE(CRegiaoTela::Poligono(linha).has_value());
    EXPECT_FALSE(CRegiaoTela::Poligono({}).has_value());
}
