// The rules of the load-states form without its window: the 250-state limit, names of at most
// 19 characters, locked states and deleting the last state.
#include <string>
#include <vector>

#include "C_EdicaoEstados.h"
#include "Gfx3DTeste.h"

namespace {

// A view whose model has the states "G", "Q" and "V", "V" the current one.
class CEdicaoEstadosTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        CCarregamentos& c = v.Modelo->Carregamentos;
        c.RenomearEstado(0, "G");
        c.AdicionarEstado("Q");
        c.AdicionarEstado("V");
        c.SetEstadoAtual(2);
    }
    std::vector<std::string> Mostrados(plat::TipoTexto tipo) const {
        std::vector<std::string> r;
        for (const auto& t : ui.Mostrados())
            if (t.tipo == tipo) r.push_back(t.texto);
        return r;
    }

    CGfx3D v{0, 0, -256, nullptr};
};

} // namespace

TEST_F(CEdicaoEstadosTeste, AddingProposesTheNextNumberUpTo250States) {
    CEdicaoEstados e;
    e.Carregar(v.Modelo->Carregamentos);
    EXPECT_EQ(e.Foco, 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(e.Adicionar());
        ASSERT_TRUE(e.Confirmar()) << "the proposed name as it stands";
    }
    ASSERT_TRUE(e.Adicionar());
    EXPECT_EQ(e.Nome, "Estado6"); // five entries
    e.Desistir();
    EXPECT_FALSE(e.ModoEdicao);
    EXPECT_EQ(e.Nome, "");

    while (e.Lista.size() < 249)
        e.Lista.push_back({"x", -1});
    ASSERT_TRUE(e.Adicionar()); // the 250th
    EXPECT_EQ(e.Nome, "Estado250");
    ASSERT_TRUE(e.Confirmar());
    EXPECT_FALSE(e.Adicionar()); // the 251st
    EXPECT_FALSE(e.ModoEdicao);
    EXPECT_EQ(e.Lista.size(), 250u);
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem),
              std::vector<std::string>{"Esta versão permite no máximo 250 estados de carga."});
}

// Names are cut to the 19 characters the edit holds; locked names (without regard to case)
// are neither given nor taken away; nothing else is checked.
TEST_F(CEdicaoEstadosTeste, NamesLockedStatesAndTheLastStateLeft) {
    CEdicaoEstados e;
    e.EstadosTravados.Add("Peso-Próprio");
    e.Lista = {{"G", 0}, {"Peso-Próprio", 1}};
    e.Foco = 0;

    struct Caso {
        const char* nome;
        bool aceito;
        const char* fica; // the focused entry's name afterwards
    } casos[] = {
        {"Sobrecarga de utilização", true, "Sobrecarga de utili"},
        {"PESO-PRÓPRIO", false, "Sobrecarga de utili"},
        {"", true, ""},
        {"Peso-Próprio", false, ""},
        {"Q", true, "Q"},
    };
    for (const Caso& caso : casos) {
        ASSERT_TRUE(e.Renomear()) << caso.nome;
        e.Nome = caso.nome;
        EXPECT_EQ(e.Confirmar(), caso.aceito) << caso.nome;
        EXPECT_EQ(e.ModoEdicao, !caso.aceito) << "a refusal keeps the panel open";
        EXPECT_EQ(e.Lista[0].Nome, caso.fica) << caso.nome;
        e.Desistir();
    }
    // Adding takes the same tests: a locked name is refused, a repeated one accepted.
    ASSERT_TRUE(e.Adicionar());
    e.Nome = "peso-próprio";
    EXPECT_FALSE(e.Confirmar());
    e.Nome = "Q";
    EXPECT_TRUE(e.Confirmar());
    EXPECT_EQ(e.Lista.size(), 3u);

    // The locked entry is neither renamed nor deleted, silently.
    e.Foco = 1;
    EXPECT_FALSE(e.Renomear());
    EXPECT_FALSE(e.Excluir());
    EXPECT_TRUE(ui.Mostrados().empty());

    // "/\" on the first entry and "\/" on the last do nothing.
    e.Foco = 0;
    EXPECT_FALSE(e.Subir());
    e.Foco = 2;
    EXPECT_FALSE(e.Descer());
    EXPECT_EQ(e.Lista[2].Nome, "Q");

    // "No" keeps the entry; the only entry left is not deleted.
    ui.Responder(plat::IDNO);
    EXPECT_FALSE(e.Excluir());
    EXPECT_EQ(e.Lista.size(), 3u);
    e.Lista = {{"G", 0}};
    e.Foco = 0;
    ui.LimparMostrados();
    EXPECT_FALSE(e.Excluir());
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "Não é possivel excluir todos os estados de ações");
    EXPECT_EQ(ui.Mostrados()[0].titulo, "Quelmar3D");
    EXPECT_EQ(ui.Mostrados()[0].icone, plat::IconeMsg::Aviso);
}
