// The design page's lists and the columns list of the results page: their items from the model,
// the selection kept through a refill, the composite-beam items drawn with their marks, and
// what Delete does in each list.
#include "JanelaTeste.h"

#include <cstring>

#include <QKeyEvent>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <string>

#include "Arquivos.h"
#include "CanvasGravador.h"
#include "FilaEntrada.h"
#include "f_rtf.h"
#include "TextoQt.h"
#include "FormularioQt.h"

namespace {

class PainelDimensionamento : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        ui.ResponderArquivo(projetoQualquer());
        ASSERT_EQ(janela->ExecutarComando("open_new"), 1);
        ui.LimparMostrados();
    }
    std::vector<std::string> Itens(const QListWidget* lista) const {
        std::vector<std::string> r;
        for (int i = 0; i < lista->count(); ++i)
            r.push_back(plat::QStringParaAnsi(lista->item(i)->text()));
        return r;
    }
    CVM& VigaMista(int id) { return M().Travamentos.AdicionarVigaMista(id, false); }
    // The key released in the list, as the user does it; its handler runs in its turn.
    void Tecla(QListWidget* lista, int tecla) {
        QKeyEvent e(QEvent::KeyRelease, tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(lista, &e);
        ASSERT_TRUE(plat::Entradas().Vazia());
    }
    std::vector<std::string> Mensagens() const { return Mostrados(plat::TipoTexto::Mensagem); }
    // A save while a command asks: typed, the toolbar's button, the automatic save (which saves
    // only a model modified before, `alterado`).
    struct RotaDeSalvar {
        const char* nome;
        bool alterado;
        std::function<void()> salvar;
    };
    std::vector<RotaDeSalvar> RotasDeSalvar() {
        return {{"save digitado", false, [this] { Digitar("save"); }},
                {"o botão Salvar", false, [this] { janela->SB_Salvar->click(); }},
                {"a gravação automática", true, [this] { janela->TimerAutoSaveTimer(); }}};
    }
};

// Each list holds one item per element of its model list, and a refill keeps the selected
// position unless another is asked for (or the old one is gone).
TEST_F(PainelDimensionamento, ListsFollowTheModelAndKeepTheirSelection) {
    M().Geometria.Barras.Combinadas = {11, 12, 13};
    for (const char* nome : {"Vigas", "Pilares"})
        M().Grupos.Adicionar(nome);
    M().Pilares.Adicionar("P1")->DirecaoB1B2 = 1;
    M().Pilares.Adicionar("P2");
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    EXPECT_EQ(Itens(janela->lbx_cmb), (std::vector<std::string>{"Comb. 1", "Comb. 2", "Comb. 3"}));
    EXPECT_EQ(Itens(janela->lbx_grupos), (std::vector<std::string>{"Vigas", "Pilares"}));
    EXPECT_EQ(Itens(janela->lb_B1B2), (std::vector<std::string>{"P1-Y", "P2-X"}));
    // Showing a tab selects the first item of a list without a selection.
    janela->lbx_grupos->setCurrentRow(-1);
    janela->pc_DimEsq->setCurrentIndex(3);
    EXPECT_EQ(janela->lbx_grupos->currentRow(), 0);

    const struct {
        int selecionado, combinadas, pedido, esperado;
    } casos[] = {
        {1, 3, -1, 1}, // kept
        {1, 3, 2, 2},  // the position asked for
        {2, 2, -1, -1}, // the old position is gone
        {0, 2, 5, 0},  // a position outside the list keeps the old one
    };
    for (const auto& c : casos) {
        janela->lbx_cmb->setCurrentRow(c.selecionado);
        M().Geometria.Barras.Combinadas.resize(static_cast<std::size_t>(c.combinadas));
        janela->MensagemGfx("ATUALIZAR_LISTA_CMB", std::to_string(c.pedido).c_str());
        EXPECT_EQ(janela->lbx_cmb->count(), c.combinadas);
        EXPECT_EQ(janela->lbx_cmb->currentRow(), c.esperado) << c.selecionado << " " << c.pedido;
    }
}

// The composite-beam list changes in place: a beam deleted in the middle shifts the texts up and
// the last item goes, the selection staying on its position; a hidden beam has no item. Drawing
// an item clears its beam's lock and marks an inconsistent beam.
TEST_F(PainelDimensionamento, CompositeBeamListChangesInPlaceAndMarksInconsistentBeams) {
    for (int id : {3, 5, 9, 12})
        VigaMista(id).Visivel = 1;
    auto& vigas = M().Geometria.Barras.VigasMistas;
    vigas[3]->Visivel = 0;
    janela->MensagemGfx("ATUALIZAR_LISTA_VM", "1");
    EXPECT_EQ(Itens(janela->lbx_vm), (std::vector<std::string>{"VM 3", "VM 5", "VM 9"}));
    QListWidgetItem* primeiro = janela->lbx_vm->item(0);
    vigas.erase(vigas.begin() + 1);
    janela->MensagemGfx("ATUALIZAR_LISTA_VM", "-1");
    EXPECT_EQ(Itens(janela->lbx_vm), (std::vector<std::string>{"VM 3", "VM 9"}));
    EXPECT_EQ(janela->lbx_vm->item(0), primeiro); // never emptied
    EXPECT_EQ(janela->lbx_vm->currentRow(), 1);
    EXPECT_EQ(janela->MensagemGfx("PEGAR_VM_INDEX", nullptr), 9);

    vigas[1]->Inconsistente = 1;
    vigas[1]->Bloqueada = 1;
    plat::CanvasGravador canvas;
    const auto Texto = [&](int item) {
        canvas.Limpar();
        janela->lbx_vmDrawItem(canvas, item, {0, 0, 100, 18}, false);
        const auto textos = canvas.DoTipo(plat::TipoPrimitiva::Texto);
        return textos.empty() ? std::string() : textos.back().Texto;
    };
    EXPECT_EQ(Texto(0), "VM 3");
    EXPECT_EQ(Texto(1), "VM 9 - ???");
    EXPECT_EQ(vigas[1]->Bloqueada, 0);

    // A hidden beam first: each row marks and unlocks its own beam, not the one at its position.
    vigas[0]->Visivel = 0;
    vigas[2]->Visivel = 1;
    janela->MensagemGfx("ATUALIZAR_LISTA_VM", "-1");
    ASSERT_EQ(Itens(janela->lbx_vm), (std::vector<std::string>{"VM 9", "VM 12"}));
    vigas[0]->Inconsistente = 1;
    vigas[1]->Inconsistente = 0;
    vigas[2]->Inconsistente = 1;
    for (auto& viga : vigas)
        viga->Bloqueada = 1;
    EXPECT_EQ(Texto(0), "VM 9");
    EXPECT_EQ(Texto(1), "VM 12 - ???");
    EXPECT_EQ(vigas[0]->Bloqueada, 1);
    EXPECT_EQ(vigas[1]->Bloqueada, 0);
    EXPECT_EQ(vigas[2]->Bloqueada, 0);
}

// Entering the design page lists the composite beams as the drawing marks them: one with a
// bar on a visible layer, none for a beam whose bars are all on a hidden layer, and a beam
// without bars listed and marked, so that it can be found and deleted.
// Its own suite: the fixture keeps its older name.
class PainelDimensionamentoTeste : public PainelDimensionamento {};

TEST_F(PainelDimensionamentoTeste, EntrarNaPaginaListaAsVigasMistasQueDesenha) {
    CListaLinhas& barras = M().Geometria.Barras;
    CLayer* oculto = M().Geometria.Layers.Adicionar("Oculto");
    for (int i = 0; i < 2; ++i) {
        CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(300.0f * i, 0, 300, 300.0f * (i + 1), 0, 300));
        b->Liberacoes[4] = b->Liberacoes[10] = true; // a beam between two hinges
        b->IdVigaMista = i + 1;
        if (i == 1) b->Layer = oculto;
    }
    ASSERT_TRUE(barras.Barra(0)->Layer && barras.Barra(0)->Layer->Visivel);
    oculto->Visivel = false;
    for (int id : {1, 2, 3})
        VigaMista(id);
    M().Analisado = true;
    ui.Responder(plat::IDNO); // "Atualizar dados do dimensionamento?"
    janela->TC_Paginas->setCurrentIndex(4);
    ASSERT_EQ(V().Pagina, 4);
    ASSERT_EQ(Itens(janela->lbx_vm), (std::vector<std::string>{"VM 1", "VM 3"}));
    plat::CanvasGravador canvas;
    std::vector<std::string> desenhados;
    for (int item = 0; item < janela->lbx_vm->count(); ++item) {
        canvas.Limpar();
        janela->lbx_vmDrawItem(canvas, item, {0, 0, 100, 18}, false);
        const auto textos = canvas.DoTipo(plat::TipoPrimitiva::Texto);
        desenhados.push_back(textos.empty() ? std::string() : textos.back().Texto);
    }
    EXPECT_EQ(desenhados, (std::vector<std::string>{"VM 1", "VM 3 - ???"}));

    // Shown again, the hidden layer's beam is listed too.
    oculto->Visivel = true;
    V().Redesenhar();
    EXPECT_EQ(Itens(janela->lbx_vm), (std::vector<std::string>{"VM 1", "VM 2", "VM 3"}));
}

// Delete removes a composite beam as one undo step; undo brings it back whole (its record and
// the composite-beam program's data file, its bars' membership) and redo removes it again.
TEST_F(PainelDimensionamento, DeletedCompositeBeamComesBackWholeByUndo) {
    CListaLinhas& barras = M().Geometria.Barras;
    for (int i = 0; i < 2; ++i)
        barras.Barra(barras.AdicionarBarraCoordenadas(300.0f * i, 0, 0, 300.0f * (i + 1), 0, 0))->Tipo = 4;
    CVM& viga = VigaMista(1);
    viga.Visivel = 1;
    viga.Dados->mrd = 123.5f;
    std::strcpy(viga.Dados->perfil, "VS 400 x 49");
    viga.Arquivo = {'[', 'V', 'M', ']', 0, 7};
    for (int i = 0; i < 2; ++i)
        barras.Barra(i)->IdVigaMista = 1;
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    ASSERT_EQ(Itens(janela->lbx_vm), std::vector<std::string>{"VM 1"});
    V().LimparDesfazer();
    janela->lbx_vm->setCurrentRow(0);
    Tecla(janela->lbx_vm, Qt::Key_Delete);
    EXPECT_TRUE(M().Geometria.Barras.VigasMistas.empty());
    EXPECT_EQ(janela->lbx_vm->count(), 0);
    EXPECT_EQ(barras.Barra(0)->IdVigaMista, -1);
    ASSERT_EQ(V().ListaDesfazer.Count(), 1);

    ASSERT_TRUE(V().Desfazer());
    ASSERT_EQ(M().Geometria.Barras.VigasMistas.size(), 1u);
    const CVM& volta = *M().Geometria.Barras.VigasMistas[0];
    EXPECT_EQ(volta.Dados->Id, 1);
    EXPECT_FLOAT_EQ(volta.Dados->mrd, 123.5f);
    EXPECT_STREQ(volta.Dados->perfil, "VS 400 x 49");
    EXPECT_EQ(volta.Arquivo, (std::vector<std::uint8_t>{'[', 'V', 'M', ']', 0, 7}));
    EXPECT_EQ(barras.Barra(0)->IdVigaMista, 1);
    EXPECT_EQ(barras.Barra(1)->IdVigaMista, 1);
    EXPECT_EQ(Itens(janela->lbx_vm), std::vector<std::string>{"VM 1"});

    ASSERT_TRUE(V().Refazer());
    EXPECT_TRUE(M().Geometria.Barras.VigasMistas.empty());
    EXPECT_EQ(janela->lbx_vm->count(), 0);
}

// Delete removes a combined member at once, as one undo step; a group or a column only after
// the question, and without a selection the user is told which to pick.
TEST_F(PainelDimensionamento, DeleteInTheLists) {
    CListaLinhas& barras = M().Geometria.Barras;
    for (int i = 0; i < 4; ++i)
        barras.Barra(barras.AdicionarBarraCoordenadas(100.0f * i, 0, 0, 100.0f * (i + 1), 0, 0))->Tipo = 4;
    for (int i : {0, 2}) {
        barras.DefinirSelecao(false);
        barras.Barra(i)->Selecionado = barras.Barra(i + 1)->Selecionado = true;
        ASSERT_TRUE(M().Travamentos.CriarCombinada());
    }
    barras.DefinirSelecao(false);
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    ASSERT_EQ(janela->lbx_cmb->count(), 2);
    V().LimparDesfazer();
    janela->lbx_cmb->setCurrentRow(0);
    Tecla(janela->lbx_cmb, Qt::Key_Delete);
    EXPECT_EQ(janela->lbx_cmb->count(), 1);
    EXPECT_EQ(M().Geometria.Barras.Combinadas.size(), 1u);
    EXPECT_TRUE(ui.Mostrados().empty());
    EXPECT_EQ(V().ListaDesfazer.Count(), 1);

    CGrupo* grupo = M().Grupos.Adicionar("G1");
    barras.Barra(3)->IdGrupo = grupo->Id;
    barras.Barra(3)->Grupo = grupo;
    // A column keeps its place in the model through an update only while it has nodes.
    CPilar1* pilar = M().Pilares.Adicionar("P1");
    pilar->AdicionarBarra(barras.Barra(0)->NoInicial->Id);
    pilar->AdicionarBarra(barras.Barra(0)->NoFinal->Id);
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    janela->lbx_grupos->setCurrentRow(-1);
    janela->lb_B1B2->setCurrentRow(-1);
    Tecla(janela->lbx_grupos, Qt::Key_Delete);
    janela->sb_delB2Click();
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Primeiro selecione um grupo na lista de grupos.",
                                                     "Primeiro selecione um pilar na lista abaixo."}));

    V().LimparDesfazer();
    janela->lbx_grupos->setCurrentRow(0);
    ui.Responder(plat::IDNO);
    Tecla(janela->lbx_grupos, Qt::Key_Delete);
    EXPECT_EQ(M().Grupos.Count(), 1);
    EXPECT_EQ(V().ListaDesfazer.Count(), 0);
    ui.Responder(plat::IDYES);
    janela->SpeedButton30Click();
    EXPECT_EQ(M().Grupos.Count(), 0);
    EXPECT_EQ(janela->lbx_grupos->count(), 0);
    EXPECT_EQ(V().ListaDesfazer.Count(), 1);
    ui.LimparMostrados();
    janela->lb_B1B2->setCurrentRow(0);
    ui.Responder(plat::IDYES);
    janela->sb_delB2Click();
    EXPECT_EQ(M().Pilares.Count(), 0);
    ASSERT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ui.Mostrados().front().texto, "Excluir o pilar P1-X?");

    // Undo brings the column back with its nodes, then the group with its bar.
    ASSERT_TRUE(V().Desfazer());
    ASSERT_EQ(M().Pilares.Count(), 1);
    EXPECT_EQ(M().Pilares.Pilar(0)->Nome, "P1");
    EXPECT_EQ(M().Pilares.Pilar(0)->Quantidade(), 2);
    EXPECT_EQ(M().Grupos.Count(), 0);
    ASSERT_TRUE(V().Desfazer());
    ASSERT_EQ(M().Grupos.Count(), 1);
    EXPECT_EQ(M().Grupos.Grupo(0)->Nome, "G1");
    EXPECT_EQ(barras.Barra(3)->Grupo, M().Grupos.Grupo(0));
    EXPECT_EQ(Itens(janela->lbx_grupos), std::vector<std::string>{"G1"});
}

// Choosing the columns tab of the results page selects the first column and shows its sheet;
// the results tab hides it again.
TEST_F(PainelDimensionamento, ColumnsTabShowsTheSheetOfTheSelectedColumn) {
    M().Pilares.Adicionar("P1");
    M().Analisado = true;
    janela->show();
    janela->TC_Paginas->setCurrentIndex(6);
    ASSERT_EQ(V().Pagina, 6);
    janela->MensagemGfx("UPDATE_IHM", nullptr);
    janela->lb_B1B2->setCurrentRow(-1);
    janela->pc_Result_esq->setCurrentIndex(1);
    EXPECT_EQ(janela->lb_B1B2->currentRow(), 0);
    EXPECT_EQ(janela->MensagemGfx("PLANILHA_VISIVEL", nullptr), 1);
    janela->pc_Result_esq->setCurrentIndex(0);
    EXPECT_EQ(janela->MensagemGfx("PLANILHA_VISIVEL", nullptr), 0);
}

// The design page's material list opens the report viewer on the list of the picked bars.
TEST_F(PainelDimensionamento, MaterialListOpensTheReportViewer) {
    CListaLinhas& barras = M().Geometria.Barras;
    barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0))->Selecionado = true;
    std::string texto;
    QSize tamanho;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog& d) {
        texto = plat::QStringParaAnsi(static_cast<Tfrtf&>(d).rv->toPlainText());
        tamanho = d.size();
        return int(plat::IDOK);
    }));
    janela->MostrarListaMaterial("Cobertura");
    EXPECT_NE(texto.find("Cobertura"), std::string::npos) << texto;
    EXPECT_EQ(tamanho, QSize(900, 500));
}

// "Redefinir" on a composite beam asks for its new bars with the beam whole: a save at that
// prompt (typed, the toolbar's button, the automatic save, the close's question) writes the
// project as it stood, and Esc then leaves it as saved, not modified. A project saved with the
// beam's bars taken out would open without the beam.
TEST_F(PainelDimensionamento, SalvarNaPerguntaDoRedefinirGravaAVigaMistaInteira) {
    CListaLinhas& barras = M().Geometria.Barras;
    for (int i = 0; i < 2; ++i) {
        CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(300.0f * i, 0, 300, 300.0f * (i + 1), 0, 300));
        b->Tipo = 4;
        b->IdVigaMista = 1;
    }
    barras.Barra(0)->Liberacoes[4] = barras.Barra(1)->Liberacoes[10] = true; // between two hinges
    VigaMista(1).Dados->mrd = 123.5f;
    M().Analisado = true;
    ui.Responder(plat::IDNO); // "Atualizar dados do dimensionamento?"
    janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaDimensionamento);
    ASSERT_EQ(V().Pagina, CGfx3D::PaginaDimensionamento);
    ASSERT_EQ(janela->ExecutarComando("save"), 1);
    std::string salvo;
    ASSERT_TRUE(plat::LerArquivoInteiro(M().NomeArquivo, salvo));

    std::vector<RotaDeSalvar> rotas = RotasDeSalvar();
    rotas.push_back({"a pergunta ao fechar", true, [this] {
                         ui.Responder(plat::IDYES);
                         EXPECT_TRUE(janela->FormCloseQuery());
                     }});
    for (const auto& rota : rotas) {
        SCOPED_TRACE(rota.nome);
        V().DefinirAlterado(rota.alterado);
        janela->lbx_vm->setCurrentRow(0);
        bool salvou = false;
        plat::Entradas().DefinirFuncaoSeca([&](plat::FilaEntrada& fila) {
            if (!salvou && V().Comando.Estado == ecSelecionar) {
                salvou = true;
                rota.salvar();
                return;
            }
            plat::Entrada esc;
            esc.Tipo = plat::TipoEntrada::Esc;
            fila.Adicionar(esc);
        });
        qobject_cast<QToolButton*>(janela->ProcurarComponente("SB_RedefinirVM"))->click();
        plat::Entradas().DefinirFuncaoSeca(nullptr);
        EXPECT_TRUE(salvou);
        std::string agora;
        ASSERT_TRUE(plat::LerArquivoInteiro(M().NomeArquivo, agora));
        EXPECT_TRUE(agora == salvo) << "the saved project differs from the project with its beam";
        EXPECT_EQ(barras.Barra(0)->IdVigaMista, 1);
        EXPECT_EQ(barras.Barra(1)->IdVigaMista, 1);
        EXPECT_FALSE(V().Alterado());
        EXPECT_TRUE(V().Ocioso());
    }
}

// The design page's commands that change the model after a bar prompt take their undo step
// once the bars are picked: a save at the prompt (typed, the toolbar's button, the automatic
// save) writes the project as it stood, and the change made after it leaves the model modified,
// so that closing asks and the next save writes it. "GrupoNovo" named its group, then made it
// before asking: the file kept it empty and nothing marked the bars picked after.
TEST_F(PainelDimensionamento, SalvarNaPerguntaDeBarrasDeixaAMudancaDepoisParaSalvar) {
    CListaLinhas& barras = M().Geometria.Barras;
    for (int i = 0; i < 2; ++i)
        barras.Barra(barras.AdicionarBarraCoordenadas(300.0f * i, 0, 300, 300.0f * (i + 1), 0, 300))->Tipo = 4;
    M().Analisado = true;
    ui.Responder(plat::IDNO); // "Atualizar dados do dimensionamento?"
    janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaDimensionamento);
    ASSERT_EQ(V().Pagina, CGfx3D::PaginaDimensionamento);

    // What the project read back holds: each group with its bars' positions, and the TL marks.
    const auto conteudo = [this] {
        CGfx3D lido(0, 0, -256, nullptr);
        EXPECT_TRUE(lido.LerNativo(M().NomeArquivo, true));
        std::string r;
        for (CEntidade* g : lido.Modelo->Grupos) {
            r += static_cast<CGrupo*>(g)->Nome + ":";
            for (CEntidade* b : lido.Modelo->Geometria.Barras)
                if (static_cast<CLinha*>(b)->IdGrupo == g->Id) r += " " + std::to_string(b->Numero);
            r += ";";
        }
        for (CEntidade* n : lido.Modelo->Geometria.Nos)
            r += static_cast<CPonto*>(n)->TravamentoLateral ? "T" : "-";
        return r;
    };
    const std::vector<RotaDeSalvar> rotas = RotasDeSalvar();
    const struct {
        const char* comando;
        std::function<void()> preparar;
        const char* depois; // the project after the change is saved
    } comandos[] = {
        {"GrupoNovo", [this] { ui.ResponderConfirmacao(true); }, "Grupo 1: 0 1;---"},
        {"GrupoAddBarras",
         [this] {
             M().Grupos.Adicionar("G");
             janela->MensagemGfx("UPDATE_IHM", nullptr);
             janela->lbx_grupos->setCurrentRow(0);
         },
         "G: 0 1;---"},
        {"TL", [] {}, "TTT"},
    };
    for (const auto& comando : comandos) {
        for (const auto& rota : rotas) {
            SCOPED_TRACE(std::string(comando.comando) + ", " + rota.nome);
            M().Grupos.Limpar();
            for (CEntidade* n : M().Geometria.Nos)
                static_cast<CPonto*>(n)->TravamentoLateral = false;
            for (CEntidade* b : barras)
                static_cast<CLinha*>(b)->IdGrupo = -1;
            comando.preparar();
            ASSERT_EQ(janela->ExecutarComando("save"), 1);
            const std::string antes = conteudo();
            V().LimparDesfazer();
            V().DefinirAlterado(rota.alterado);
            int passo = 0;
            plat::Entradas().DefinirFuncaoSeca([&](plat::FilaEntrada& fila) {
                if (V().Comando.Estado == ecSelecionar && passo == 0) {
                    ++passo;
                    rota.salvar();
                    return;
                }
                if (V().Comando.Estado == ecSelecionar && passo == 1) {
                    ++passo;
                    Digitar("tudo");
                    Digitar("");
                    return;
                }
                plat::Entrada esc;
                esc.Tipo = plat::TipoEntrada::Esc;
                fila.Adicionar(esc);
            });
            Digitar(comando.comando);
            plat::Entradas().DefinirFuncaoSeca(nullptr);
            EXPECT_EQ(passo, 2);
            EXPECT_TRUE(V().Ocioso());
            // The save at the prompt wrote the project as it stood.
            EXPECT_EQ(conteudo(), antes);
            // The change after it is one undo step and leaves the model to save.
            EXPECT_TRUE(V().Alterado());
            EXPECT_EQ(V().ListaDesfazer.Count(), 1);
            ASSERT_EQ(janela->ExecutarComando("save"), 1);
            EXPECT_EQ(conteudo(), comando.depois);
            EXPECT_FALSE(V().Alterado());
        }
    }
}

} // namespace
