// The load-states form: locked self-weight states, and what reaches the model: nothing on
// "&Cancela", everything at once on "&Ok" with loads and combination factors following their
// states, in one undo step. The form runs from the loads list's double click. Its rules alone
// are tested with the view.
#include "JanelaTeste.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <ostream>

#include "C_Gfx3D.h"
#include "F_Carregamentos.h"
#include "TextoQt.h"
#include "FormularioQt.h"

namespace {

// What the form may change in the model, for before-and-after comparisons.
struct Retrato {
    std::vector<std::string> Nomes;
    std::vector<std::pair<int, float>> Concentradas; // state, Fx
    std::vector<std::pair<int, double>> Distribuidas; // state, qi
    std::vector<float> Gama;                          // of the first combination, first 4 places
    std::vector<bool> Ativo;
    int Atual = 0;
    bool operator==(const Retrato&) const = default;
};

void PrintTo(const Retrato& r, std::ostream* os) {
    for (const auto& n : r.Nomes)
        *os << n << ";";
    *os << " nodal";
    for (const auto& [e, v] : r.Concentradas)
        *os << " " << e << ":" << v;
    *os << " distributed";
    for (const auto& [e, v] : r.Distribuidas)
        *os << " " << e << ":" << v;
    *os << " factors";
    for (std::size_t i = 0; i < r.Gama.size(); ++i)
        *os << " " << (r.Ativo[i] ? "+" : "-") << r.Gama[i];
    *os << " current " << r.Atual;
}

Retrato Retratar(const CModelo& m) {
    Retrato r;
    const CCarregamentos& c = m.Carregamentos;
    r.Nomes = c.NomesEstados.Linhas();
    for (int i = 0; i < c.Concentradas.Count(); ++i)
        r.Concentradas.emplace_back(c.Concentradas.Carga(i)->Estado, c.Concentradas.Carga(i)->F[0]);
    for (int i = 0; i < c.Distribuidas.Count(); ++i)
        r.Distribuidas.emplace_back(c.Distribuidas.Carga(i)->Estado, c.Distribuidas.Carga(i)->Qi);
    if (const S_Combinacao* k = m.Combinacao(0))
        for (int i = 0; i < 4; ++i) {
            r.Gama.push_back(k->Gama[i]);
            r.Ativo.push_back(k->Ativo[i]);
        }
    r.Atual = c.GetEstadoAtual();
    return r;
}

class FormCarregamentos : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        CModelo& m = M();
        CCarregamentos& c = m.Carregamentos;
        c.RenomearEstado(0, "G");
        c.AdicionarEstado("Q");
        c.AdicionarEstado("V");
        CListaLinhas& barras = m.Geometria.Barras;
        CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 0, 500, 0, 0));
        S_Combinacao* k = m.AdicionarCombinacao("ELU");
        // State i holds a nodal load i + 1 and a distributed load -(i + 1); its factor is i + 1.
        for (int i = 0; i < 3; ++i) {
            auto* carga = new CCConcentrada(b->NoFinal);
            carga->Estado = i;
            carga->F[0] = 1.0f + i;
            c.Concentradas.Add(carga);
            c.Distribuidas.AdicionarForca(-(1.0 + i), 0, EIXO_GRAVIDADE, 1, i, b);
            k->Ativo[i] = true;
            k->Gama[i] = 1.0f + i;
        }
        c.SetEstadoAtual(2);
        janela->MensagemGfx("UPDATE_IHM", nullptr);
        V().LimparDesfazer();
    }

    static QPushButton* Botao(QDialog& f, const char* nome) { return f.findChild<QPushButton*>(nome); }
    static void Focar(QDialog& f, int linha) { f.findChild<QListWidget*>("LstBx_Cargas")->setCurrentRow(linha); }
    static std::vector<std::string> Entradas(QDialog& f) {
        std::vector<std::string> r;
        const auto* lista = f.findChild<QListWidget*>("LstBx_Cargas");
        for (int i = 0; i < lista->count(); ++i)
            r.push_back(plat::QStringParaAnsi(lista->item(i)->text()));
        return r;
    }
    static void Nomear(QDialog& f, const std::string& nome) {
        f.findChild<QLineEdit*>("Edt_NomeCar")->setText(plat::AnsiParaQString(nome));
        Botao(f, "Btn_OkAd")->click();
    }
    static int Resultado(QDialog& f) { return f.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL; }

    // "V" up over "Q", renamed "Vento"; "G" deleted (Yes); "Novo" added; "Q" focused; then
    // the closing button.
    void Editar(const char* fechar) {
        ui.ResponderModal(plat::PassoDialogo([this, fechar](QDialog& f) {
            Focar(f, 2);
            Botao(f, "Btn_up")->click();
            Botao(f, "Btn_Renomear")->click();
            Nomear(f, "Vento");
            Focar(f, 0);
            Botao(f, "Btn_Excluit")->click();
            Botao(f, "Btn_Adicionar")->click();
            Nomear(f, "Novo");
            entradas = Entradas(f);
            Focar(f, 1);
            Botao(f, fechar)->click();
            return Resultado(f);
        }));
        ui.Responder(plat::IDYES);
        janela->LB_AcoesDblClick();
    }

    std::vector<std::string> entradas;
};

} // namespace

TEST_F(FormCarregamentos, CancelLeavesTheModelExactlyAsItWas) {
    const Retrato antes = Retratar(M());
    Editar("Btn_Cancela");
    EXPECT_EQ(entradas, (std::vector<std::string>{"Vento", "Q", "Novo"}));
    EXPECT_EQ(Retratar(M()), antes);
    EXPECT_FALSE(V().Alterado());
    EXPECT_EQ(V().ListaDesfazer.Count(), 0);
    EXPECT_EQ(ui.RespostasPendentes(), 0u);
}

TEST_F(FormCarregamentos, OkAppliesSwapsRenamesDeletionsAndAdditionsWithLoadsAndFactorsInOneUndoStep) {
    const Retrato antes = Retratar(M());
    Editar("Btn_Ok");
    Retrato esperado;
    esperado.Nomes = {"Vento", "Q", "Novo"};
    // "G" and its loads are gone; "V"'s loads are state 0 now, "Q"'s state 1.
    esperado.Concentradas = {{1, 2.0f}, {0, 3.0f}};
    esperado.Distribuidas = {{1, -2.0}, {0, -3.0}};
    esperado.Gama = {3.0f, 2.0f, 0.0f, 0.0f};
    esperado.Ativo = {true, true, false, false};
    esperado.Atual = 1; // the focused entry
    EXPECT_EQ(Retratar(M()), esperado);
    EXPECT_TRUE(V().Alterado());
    // The loads list shows the new states.
    ASSERT_EQ(janela->LB_Acoes->count(), 3);
    EXPECT_EQ(janela->LB_Acoes->item(0)->text(), "Vento");

    // One undo brings back the names, the loads and the combinations' factors; redo the form's
    // result.
    ASSERT_TRUE(V().Desfazer());
    Retrato desfeito = Retratar(M());
    desfeito.Atual = antes.Atual; // the current state is not part of the model's data
    EXPECT_EQ(desfeito, antes);
    ASSERT_TRUE(V().Refazer());
    Retrato refeito = Retratar(M());
    refeito.Atual = esperado.Atual;
    EXPECT_EQ(refeito, esperado);
}

// The model's self-weight state and, with a composite beam, its four states reach the form
// locked through the loads list's double click; the edit holds 19 characters.
TEST_F(FormCarregamentos, TheSelfWeightStateCannotBeRenamedOrDeletedInTheForm) {
    ASSERT_TRUE(M().DefinirEstadoPesoProprio("Peso-Próprio", true));
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    const Retrato antes = Retratar(M());
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& f) {
        EXPECT_EQ(f.findChild<QLineEdit*>("Edt_NomeCar")->maxLength(), 19);
        EXPECT_EQ(Entradas(f).back(), "Peso-Próprio");
        Focar(f, 3);
        Botao(f, "Btn_Renomear")->click();
        EXPECT_TRUE(f.findChild<QWidget*>("Pnl_AdicCar")->isHidden());
        Botao(f, "Btn_Excluit")->click(); // no question: nothing is asked
        EXPECT_EQ(Entradas(f).size(), 4u);
        Botao(f, "Btn_Ok")->click();
        return Resultado(f);
    }));
    janela->LB_AcoesDblClick();
    Retrato depois = antes;
    depois.Atual = 3;
    EXPECT_EQ(Retratar(M()), depois);
    EXPECT_EQ(M().Carregamentos.EstadosTravados.Count(), 1);
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem), std::vector<std::string>{});
}
