// Rigid diaphragms and alignment axes as the user makes them: a diaphragm on the four corners
// of a floor, its extra bars and its recentring, and axes placed, named and renamed through
// the input box.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HarnessComandos.h"
#include "Numeros.h"
#include "Texto.h"
#include "U_TiposBarra.h"

namespace {

class EixosTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 1;
        v->IniciarDesfazer();
    }

    // Windows dragged around plan points (each a square of 10), then ENTER.
    ItemRoteiro Nos(std::initializer_list<std::pair<float, float>> pontos) {
        ItemRoteiro r = Mover(0, 0);
        for (const auto& [x, y] : pontos) {
            const auto [a, b] = Pixel(x - 5, y - 5, 0);
            const auto [c, d] = Pixel(x + 5, y + 5, 0);
            r = r + Arrastar(a, b, c, d);
        }
        return r + ItemRoteiro("ENTER");
    }
    // The floor: four beams at z = 300 around a 600 by 400 rectangle centred on the origin.
    void Piso() {
        Barra(-300, -200, 300, 300, -200, 300, 4);
        Barra(300, -200, 300, 300, 200, 300, 4);
        Barra(300, 200, 300, -300, 200, 300, 4);
        Barra(-300, 200, 300, -300, -200, 300, 4);
    }
    std::vector<CLinha*> Diafragmas() {
        std::vector<CLinha*> r;
        for (CEntidade* e : Geo().Barras)
            if (static_cast<CLinha*>(e)->Tipo == TIPO_DIAFRAGMA_RIGIDO) r.push_back(static_cast<CLinha*>(e));
        return r;
    }
    // "name type y z" of every axis, in list order.
    std::vector<std::string> Eixos() {
        std::vector<std::string> r;
        for (CEntidade* e : Geo().Eixos) {
            auto* a = static_cast<CEixo*>(e);
            r.push_back(plat::FormatarC("%s %d %g %g", a->Nome, a->Tipo, double(a->GetY()), double(a->GetZ())));
        }
        return r;
    }
    bool Mostrado(std::string_view texto) {
        for (const auto& t : ui.Mostrados())
            if (t.texto == texto) return true;
        return false;
    }
    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }
};

TEST_F(EixosTeste, NovoDRPoeUmNoCentralLigadoAosNosDoPiso) {
    const struct {
        bool noNoCentro; // a node already lies 0.5 cm from the centre
        float xCentro;
    } casos[] = {{false, 0}, {true, 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.noNoCentro);
        v->Modelo->Limpar();
        Piso();
        if (caso.noNoCentro) Barra(0.5f, 0, 300, 0.5f, 0, 0, 4);
        Desenhar();
        const int desfazer = v->ListaDesfazer.Count();
        Executar({"NovoDR", Nos({{-300, -200}, {300, -200}, {300, 200}, {-300, 200}})});
        const std::vector<CLinha*> dr = Diafragmas();
        ASSERT_EQ(dr.size(), 4u);
        const CPonto* centro = dr[0]->NoFinal;
        EXPECT_FLOAT_EQ(centro->X, caso.xCentro);
        EXPECT_FLOAT_EQ(centro->Y, 0);
        EXPECT_FLOAT_EQ(centro->Z, 300);
        EXPECT_EQ(centro->MarcaAnalise, 1);
        for (const CLinha* b : dr) {
            EXPECT_EQ(b->NoFinal, centro);
            EXPECT_FLOAT_EQ(b->NoInicial->Z, 300);
        }
        EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 1);
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(v->UltimoComando, "NovoDR");
    }
}

TEST_F(EixosTeste, NovoDRRecusaNoOndeOPassoNaoMoveOPonto) {
    // Far out a float does not move by 2 cm: the search for a free place would never end.
    Barra(1e10f, 0, 300, 1e10f + 4096, 0, 300, 4);
    Desenhar();
    CPonto* no = Geo().Barras.Barra(0)->NoInicial;
    Executar({"NovoDR", Tarefa([no] { no->Selecionado = true; }) + ItemRoteiro("ENTER")});
    EXPECT_TRUE(Mensagens.Contem("Não há lugar para o nó central do diafragma rígido na precisão do modelo "
                                 "(coordenadas grandes demais): nada foi alterado."));
    EXPECT_TRUE(Diafragmas().empty());
    EXPECT_EQ(Geo().Nos.Quantidade(), 2);
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(EixosTeste, LinhaDePontoMedioEFimDoDiafragma) {
    Piso();
    Desenhar();
    Executar({"NovoDR", Nos({{-300, -200}, {300, -200}, {300, 200}, {-300, 200}})});
    ASSERT_EQ(Diafragmas().size(), 4u);
    CPonto* centro = Diafragmas()[0]->NoFinal;

    // Between two ordinary nodes: refused, and no node is left behind.
    const int nos = Geo().Nos.Quantidade();
    Executar({"DR_AddLinha", "-300,-200,300", "0,-350,300"});
    EXPECT_TRUE(Mensagens.Contem("A barra deve ser conectada ao nó central do diafragma rígido."));
    EXPECT_EQ(Resultado("0,-350,300"), 1);
    EXPECT_EQ(Geo().Nos.Quantidade(), nos);
    EXPECT_EQ(Diafragmas().size(), 4u);
    EXPECT_TRUE(v->Ocioso());

    // From the centre to a new point: one more diaphragm bar, on the current layer.
    CLayer* layer = Geo().Layers.Adicionar("DR");
    Geo().Layers.SetLayerAtual(Geo().Layers.IndexOf(layer));
    Executar({"DR_AddLinha", "0,0,300", "0,250,300"});
    ASSERT_EQ(Diafragmas().size(), 5u);
    EXPECT_EQ(Diafragmas().back()->Layer, layer);
    EXPECT_TRUE(v->Ocioso());

    // The centre, moved off, comes back to the middle of the nodes at its height; an
    // ordinary node is refused first. The new node at (0, 250) widens the box.
    centro->X = 100;
    centro->Y = 50;
    v->ModeloAlterado(0);
    Desenhar();
    const int desfazer = v->ListaDesfazer.Count();
    Executar({"DR_PontoMedio", Nos({{300, 200}}), Nos({{100, 50}})});
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta."));
    EXPECT_FLOAT_EQ(centro->X, 0);
    EXPECT_FLOAT_EQ(centro->Y, 25);
    EXPECT_FLOAT_EQ(centro->Z, 300);
    EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 1);

    Executar({"DRTREL"});
    EXPECT_TRUE(Diafragmas().empty());
    EXPECT_EQ(centro->MarcaAnalise, 1);
    EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 2);
    Executar({"UNDO"});
    EXPECT_EQ(Diafragmas().size(), 5u);
}

TEST_F(EixosTeste, AddEixoNomeiaOPrimeiroEOsSeguintes) {
    Barra(-300, -200, 0, 300, 200, 0);
    Desenhar();
    // A name of four characters is refused by the name check and asked again.
    ui.ResponderTexto("1234");
    ui.ResponderConfirmacao(true); // the box that refuses it
    ui.ResponderTexto("1");
    Executar({"ADDEIXO", "X", "0,-100,0", "0,0,0", "0,100,0", Esc()});
    EXPECT_TRUE(Mostrado("Tamanho do nome inválido."));
    EXPECT_EQ(Eixos(), (std::vector<std::string>{"1 5 -100 0", "2 5 0 0", "3 5 100 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 3);
    EXPECT_TRUE(v->Alterado());
    EXPECT_TRUE(v->Ocioso());

    // A name in use is refused; Cancel ends the command and places no axis.
    ui.LimparMostrados();
    ui.ResponderTexto("2");
    ui.ResponderConfirmacao(true);
    ui.ResponderConfirmacao(false);
    Executar({"ADDEIXO", "ENTER", "0,150,0"});
    EXPECT_TRUE(Mostrado("O nome já está sendo usado."));
    EXPECT_EQ(Geo().Eixos.Count(), 3);
    EXPECT_EQ(v->ListaDesfazer.Count(), 3);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(EixosTeste, RenomearAlturaERenomearTodos) {
    Barra(-300, -200, 0, 300, 200, 0);
    for (int i = 0; i < 3; ++i) {
        CEixo* e = Geo().Eixos.Eixo(Geo().Eixos.AdicionarEixo(EixoParaleloX, 0, float(100 * i - 100), 0));
        e->DefinirNome(std::to_string(7 - i));
    }
    v->ModeloAlterado(0);
    Desenhar();

    // Its own name is in use too; then "9".
    ui.ResponderTexto("6");
    ui.ResponderConfirmacao(true);
    ui.ResponderTexto("9");
    const auto [x, y] = Pixel(0, 0, 0);
    Executar({"RENOMEAREIXO", Clique(x, y)});
    EXPECT_TRUE(Mostrado("O nome já está sendo usado."));
    EXPECT_EQ(Eixos(), (std::vector<std::string>{"7 5 -100 0", "9 5 0 0", "5 5 100 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());

    Executar({"ALTURADOSEIXOS", "3.5"});
    EXPECT_EQ(Eixos(), (std::vector<std::string>{"7 5 -100 3.5", "9 5 0 3.5", "5 5 100 3.5"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);

    // All of them, from "1" by increasing y; the prompt names the numbered family.
    std::string pergunta;
    ui.ResponderTexto("1");
    const auto [x1, y1] = Pixel(390, -290, 0);
    const auto [x2, y2] = Pixel(-390, 290, 0);
    Executar({"RENOMEARTODOSEIXOS", "X", Arrastar(x1, y1, x2, y2), "ENTER"});
    for (const auto& t : ui.Mostrados())
        if (t.tipo == plat::TipoTexto::Entrada) pergunta = t.texto;
    EXPECT_EQ(pergunta, "Digite o nome do primeiro eixo (1-9): ");
    EXPECT_EQ(Eixos(), (std::vector<std::string>{"1 5 -100 3.5", "2 5 0 3.5", "3 5 100 3.5"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 3);
    EXPECT_TRUE(v->Ocioso());
}

} // namespace
