// The layer editor, run by the interpreter's "Janela_LAYER" in the main window: removal under
// the model's rules (layer "0", layers holding bars or axes), the current layer after a
// removal, the added layer's name, the duplicate-name check of OK and the mixed values of a
// multiple selection.
#include "JanelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

#include "C_Eixo.h"
#include "F_LayerConfig.h"
#include "FormularioQt.h"

namespace {

class LayerConfigTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        AbrirNovoProjeto();
        // "0", "Barras" (a bar), "Eixos" (an axis), "Livre", "Ultimo".
        CGeometria& g = M().Geometria;
        const int b = g.Barras.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0);
        g.Barras.Barra(b)->Layer = g.Layers.Adicionar("Barras");
        const int e = g.Eixos.AdicionarEixo(5, 0, 100, 0);
        g.Eixos.Eixo(e)->SetLayer(g.Layers.Adicionar("Eixos"));
        g.Layers.Adicionar("Livre");
        g.Layers.Adicionar("Ultimo");
    }
    CListaLayer& L() { return M().Geometria.Layers; }
    std::vector<std::string> Nomes() {
        std::vector<std::string> r;
        for (CEntidade* e : L())
            r.push_back(static_cast<CLayer*>(e)->Nome);
        return r;
    }
    // The editor opened by the command, the steps run on it, then closed as the steps leave it
    // (Cancel when still open).
    void Editar(std::function<void(TFrm_LayerConfig&)> passos) {
        ui.ResponderModal(plat::PassoDialogo([passos](QDialog& d) {
            auto& f = static_cast<TFrm_LayerConfig&>(d);
            passos(f);
            return f.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
        }));
        ASSERT_EQ(janela->ExecutarComando("Janela_LAYER"), 1);
        EXPECT_EQ(ui.RespostasPendentes(), 0u);
        EXPECT_TRUE(V().Ocioso());
    }
    static void Focar(TFrm_LayerConfig& f, int linha) {
        f.LB_LayerName->setCurrentRow(linha, QItemSelectionModel::ClearAndSelect);
    }
};

TEST_F(LayerConfigTeste, RemovalIsRefusedForLayerZeroAndForLayersHoldingBarsOrAxes) {
    struct Caso {
        int Linha;
        const char* Mensagem; // nullptr: removed
    };
    const Caso casos[] = {
        {0, "Não é possível remover o layer 0"},
        {1, "Não se pode remover um layer que contenha objetos"},
        {2, "Não se pode remover um layer que contenha objetos"},
        {3, nullptr},
    };
    for (const Caso& c : casos) {
        const std::vector<std::string> antes = Nomes();
        ui.LimparMostrados();
        bool removerHabilitado = true;
        Editar([&](TFrm_LayerConfig& f) {
            Focar(f, c.Linha);
            removerHabilitado = f.But_Remove->isEnabled();
            f.But_RemoveClick();
            if (!c.Mensagem) {
                // The entry above the removed one is focused.
                EXPECT_EQ(f.LB_LayerName->currentRow(), c.Linha - 1);
                EXPECT_EQ(f.LB_LayerName->count(), L().Count());
            }
        });
        const auto mensagens = Mostrados(plat::TipoTexto::Mensagem);
        if (c.Mensagem) {
            EXPECT_FALSE(removerHabilitado) << c.Linha;
            ASSERT_EQ(mensagens.size(), 1u) << c.Linha;
            EXPECT_EQ(mensagens[0], c.Mensagem);
            EXPECT_EQ(Nomes(), antes);
        } else {
            EXPECT_TRUE(removerHabilitado);
            EXPECT_TRUE(mensagens.empty());
            EXPECT_EQ(Nomes(), (std::vector<std::string>{"0", "Barras", "Eixos", "Ultimo"}));
        }
    }
    // The bar and the axis kept their layers, also through the project file.
    ASSERT_EQ(janela->ExecutarComando("SAVE"), 1);
    ui.ResponderArquivo(M().NomeArquivo);
    ASSERT_NE(janela->ExecutarComando("OPEN"), 0);
    EXPECT_EQ(M().Geometria.Barras.Barra(0)->Layer->Nome, "Barras");
    EXPECT_EQ(M().Geometria.Eixos.Eixo(0)->GetLayer()->Nome, "Eixos");
}

TEST_F(LayerConfigTeste, CurrentLayerFollowsItsLayerOrGivesWayAfterARemoval) {
    struct Caso {
        int Atual;
        int Removida;
        const char* AtualDepois;
    };
    const Caso casos[] = {
        {4, 3, "Ultimo"}, // a later layer moves up one place
        {3, 3, "Eixos"},  // the current one removed: the one above it
        {1, 3, "Barras"}, // an earlier layer stays
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Atual);
        if (!L().Buscar("Livre")) L().Insert(3, new CLayer());
        L().Layer(3)->Nome = "Livre";
        L().Renumerar();
        L().SetLayerAtual(c.Atual);
        Editar([&](TFrm_LayerConfig& f) {
            Focar(f, c.Removida);
            f.But_RemoveClick();
        });
        EXPECT_EQ(L().Layer(L().GetLayerAtual())->Nome, c.AtualDepois);
    }
    // Undo brings back what the editor removed.
    ASSERT_EQ(janela->ExecutarComando("UNDO"), 1);
    EXPECT_NE(M().Geometria.Layers.Buscar("Livre"), nullptr);
}

TEST_F(LayerConfigTeste, AddedLayerIsNamedByTheCountAndOkRefusesDuplicateNamesInAnyCase) {
    Editar([&](TFrm_LayerConfig& f) {
        f.But_AddClick();
        EXPECT_EQ(L().Layer(5)->Nome, "Layer5");
        EXPECT_EQ(f.LB_LayerName->currentRow(), 5);
        EXPECT_EQ(f.LB_LayerName->selectedItems().size(), 1);
        EXPECT_EQ(f.Edt_LayerName->text(), "Layer5");
        // Typing a name that differs from "Livre" only in case.
        f.Edt_LayerName->setText("");
        for (const char* t : {"l", "I", "v", "R", "e", "/"}) {
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, t);
            QCoreApplication::sendEvent(f.Edt_LayerName, &tecla);
        }
        EXPECT_EQ(L().Layer(5)->Nome, "lIvRe");
        EXPECT_EQ(f.LB_LayerName->item(5)->text(), "lIvRe");
        Focar(f, 0);
        f.But_OKClick();
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.LB_LayerName->currentRow(), 5);
        // Cancel closes even with the duplicate.
        f.But_Cancel->click();
    });
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem),
              (std::vector<std::string>{
                  "Nome de layer inválido!\n\nO nome de layer \"lIvRe\"já foi utilizado nesta estrutura"}));
    EXPECT_EQ(L().Count(), 6); // nothing reverted
}

// A pasted name longer than the model keeps is refused whole, naming the limit, not cut; an
// emptied name is refused by OK and never reaches the layer (Cancel keeps what the editor
// changed). A name of the whole length is taken and goes through the project file whole.
TEST_F(LayerConfigTeste, NomeLongoOuVazioRecusadoDizendoOLimiteENomeDe254GuardadoInteiro) {
    const std::string longo(MaximoCaracteresNome + 1, 'a'), inteiro(MaximoCaracteresNome, 'b');
    const auto colar = [](QLineEdit* e, const std::string& texto) {
        e->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(texto.c_str()));
        e->paste();
    };
    Editar([&](TFrm_LayerConfig& f) {
        Focar(f, 3);
        colar(f.Edt_LayerName, longo);
        EXPECT_EQ(f.Edt_LayerName->text(), "Livre");
        EXPECT_EQ(L().Layer(3)->Nome, "Livre");
        colar(f.Edt_LayerName, inteiro);
        EXPECT_EQ(L().Layer(3)->Nome, inteiro);
        // Emptied: OK refuses, the layer keeps its name.
        f.Edt_LayerName->selectAll();
        QKeyEvent apagar(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(f.Edt_LayerName, &apagar);
        EXPECT_EQ(f.Edt_LayerName->text(), "");
        EXPECT_EQ(L().Layer(3)->Nome, inteiro);
        f.But_OKClick();
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.Edt_LayerName->setText(plat::AnsiParaQString(inteiro));
        f.But_OKClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem),
              (std::vector<std::string>{"Nome de layer inválido!\n\nO nome não pode ter mais de 254 caracteres.",
                                        "Nome de layer inválido!\n\nO layer precisa de um nome."}));
    ASSERT_EQ(janela->ExecutarComando("SAVE"), 1);
    ui.ResponderArquivo(M().NomeArquivo);
    ASSERT_NE(janela->ExecutarComando("OPEN"), 0);
    EXPECT_NE(L().Buscar(inteiro), nullptr);

    // Emptied and cancelled: the layer keeps its name.
    Editar([&](TFrm_LayerConfig& f) {
        Focar(f, 1);
        f.Edt_LayerName->selectAll();
        QKeyEvent apagar(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(f.Edt_LayerName, &apagar);
        f.But_Cancel->click();
    });
    EXPECT_EQ(L().Layer(1)->Nome, "Barras");
}

TEST_F(LayerConfigTeste, SeveralSelectedLayersShowTheFirstsValuesMarkDifferencesAndTakeEditsTogether) {
    L().Layer(3)->Cor = 0x0000FF;
    L().Layer(4)->Cor = 0x00FF00;
    L().Layer(4)->Visivel = false;
    Editar([&](TFrm_LayerConfig& f) {
        Focar(f, 0);
        EXPECT_FALSE(f.Edt_LayerName->isEnabled());
        EXPECT_FALSE(f.But_Remove->isEnabled());
        Focar(f, 3);
        f.LB_LayerName->setCurrentRow(4, QItemSelectionModel::Select);
        EXPECT_FALSE(f.Edt_LayerName->isEnabled());
        EXPECT_FALSE(f.But_Remove->isEnabled());
        EXPECT_TRUE(f.Sha_LayerColor->Misto);
        EXPECT_EQ(f.CB_LayerVisible->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(f.CB_LayerEnabled->checkState(), Qt::Checked);
        // A colour and a click on "Visível" go to both.
        ui.ResponderCor(0x123456);
        f.Sha_LayerColorClick();
        f.CB_LayerVisible->click();
        EXPECT_EQ(f.CB_LayerVisible->checkState(), Qt::Checked);
        f.But_OKClick();
    });
    for (int i : {3, 4}) {
        EXPECT_EQ(L().Layer(i)->Cor, 0x123456) << i;
        EXPECT_TRUE(L().Layer(i)->Visivel) << i;
    }
    EXPECT_EQ(L().Layer(1)->Cor, 0);
}

} // namespace
