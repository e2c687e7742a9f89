// The maintenance commands through the headless harness: what each changes, that every change
// is one undo step, and the prompts' answers and cancellation.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "C_Carga.h"
#include "C_VigaMista.h"
#include "HarnessComandos.h"
#include "JanelaGravadora.h"
#include "U_TiposBarra.h"

namespace fs = std::filesystem;

namespace {

// Types the maintenance commands into the view as a user would, with their answers, and checks the
// model, the messages and the undo list afterwards. Most tests follow one path: build a few bars,
// run the command, compare, and check that the view is idle again, since a prompt left open would
// take the next input as its answer. Undo is started for each test, so data commands can be taken
// back and compared with the state before. Table tests start each case from a new model or a
// cleared selection, because the view lives on from case to case.
class ManutencaoTeste : public HarnessComandos {
public:
    // The case tables reach the fixture through a reference.
    using HarnessComandos::Barra;
    using HarnessComandos::Geo;
    using HarnessComandos::v;

protected:
    // The base creates the view first; undo is then started on it, so that changes are recorded
    // from the first command on.
    void SetUp() override {
        HarnessComandos::SetUp();
        v->IniciarDesfazer();
    }
    // Searches from the end, so a command run more than once gives its latest result. -1 means the
    // text was never recorded, which keeps it apart from a command that answered 0.
    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }
    // Returns the bars' own numbers in list order, so the expected vectors must be ascending.
    std::vector<int> Selecionadas() {
        std::vector<int> r;
        for (CEntidade* e : Geo().Barras)
            if (e->Selecionado) r.push_back(e->Numero);
        return r;
    }
    // Compares floats exactly. That works for coordinates passed in as the same literals and not
    // computed since; 300.5 has an exact float value. Returns null when no node is there.
    CPonto* NoEm(float x, float y, float z) {
        for (CEntidade* e : Geo().Nos) {
            auto* n = static_cast<CPonto*>(e);
            if (n->X == x && n->Y == y && n->Z == z) return n;
        }
        return nullptr;
    }
};

TEST_F(ManutencaoTeste, ArredondarXyzSobeAoMultiploSemMoverOQueJaEsta) {
    // (places, coordinate before, after)
    const struct {
        // Rounding goes upwards on a grid of 10^-casas, also for negative values: with 2 places
        // 1.234 becomes 1.24 and -1.239 becomes -1.23. A value already on the grid must stay.
        int casas;
        float antes, depois;
    } casos[] = {
        {0, 1.2f, 2.0f},    {0, -1.2f, -1.0f},   {0, 3.0f, 3.0f},    {2, 1.234f, 1.24f},
        {2, -1.239f, -1.23f}, {2, 1.24f, 1.24f}, // already on the grid: a float product of 124.0000009 must not go to 1.25
        {1, 0.05f, 0.1f},   {3, 250.0005f, 250.001f},
    };
    for (const auto& c : casos) {
        // A new model for each case makes node 0 the start of the bar just added. Its other end
        // has whole coordinates, which no case can move.
        v->NovoModelo();
        Barra(c.antes, 0, 0, 50, 50, 50);
        Executar({"arredondarxyz", std::to_string(c.casas)});
        const CPonto* no = Geo().Nos.No(0);
        EXPECT_FLOAT_EQ(no->X, c.depois) << c.casas << " casas, " << c.antes;
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(ManutencaoTeste, ArredondarXyzCanceladoNaoMudaNemMarcaAlterado) {
    Barra(1.2f, 0, 0, 5, 0, 0);
    // Building the bar may mark the model as changed, so the flag is cleared to show only what the
    // cancelled command does.
    v->DefinirAlterado(false);
    Executar({"arredondarxyz", Esc()});
    EXPECT_FLOAT_EQ(Geo().Nos.No(0)->X, 1.2f);
    EXPECT_FALSE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_TRUE(v->Ocioso());
}

// Each command that changes model data: its effect, and one undo step that takes it back.
TEST_F(ManutencaoTeste, ComandosQueAlteramOModeloSaoUmPassoDeDesfazer) {
    // In a case, preparar builds the starting state and feito tests for the effect. The same feito
    // is used three times: false before the command, true after it, false again after the undo.
    const struct {
        const char* comando;
        std::function<void(ManutencaoTeste&)> preparar;
        std::function<bool(ManutencaoTeste&)> feito; // true after the command, false after the undo
        bool desfazivel = true; // combinations and floor data are not in the undo snapshots
    } casos[] = {
        {"DRtote",
         [](ManutencaoTeste& t) {
             t.Barra(0, 0, 0, 100, 0, 0, TIPO_DIAFRAGMA_RIGIDO);
             t.Geo().Nos.No(0)->MarcaAnalise = 1;
         },
         [](ManutencaoTeste& t) {
             return t.Geo().Barras.Barra(0)->Tipo == 3 && t.Geo().Nos.No(0)->MarcaAnalise == 0;
         }},
        {"DRFIM",
         [](ManutencaoTeste& t) {
             // The second bar has type 3, the type "DRtote" gives to rigid diaphragms in the case
             // above; "DRFIM" turns it back.
             t.Barra(0, 0, 0, 100, 0, 0, TIPO_DIAFRAGMA_RIGIDO);
             t.Barra(0, 0, 0, 0, 100, 0, 3);
         },
         [](ManutencaoTeste& t) { return t.Geo().Barras.Barra(1)->Tipo == TIPO_DIAFRAGMA_RIGIDO; }},
        {"Set1",
         [](ManutencaoTeste& t) {
             // Barra returns the new bar's index, which is used at once to reach its design data.
             // The four values differ from 1, so each has to be overwritten for the case to pass.
             S_DadosDimensionamento& d = *t.Geo().Barras.Barra(t.Barra(0, 0, 0, 100, 0, 0, 4))->Dimensionamento;
             d.Area = 10, d.Iy = 20, d.Iz = 30, d.Ix = 40;
         },
         [](ManutencaoTeste& t) {
             const S_DadosDimensionamento& d = *t.Geo().Barras.Barra(0)->Dimensionamento;
             return d.Area == 1.0f && d.Iy == 1.0f && d.Iz == 1.0f && d.Ix == 1.0f;
         }},
        {"unlockpav", [](ManutencaoTeste& t) { t.Barra(0, 0, 0, 100, 0, 0, 8); },
         [](ManutencaoTeste& t) { return t.Geo().Barras.Barra(0)->Tipo == 4; }},
        {"unlockhipoteses",
         [](ManutencaoTeste& t) {
             t.Barra(0, 0, 0, 100, 0, 0);
             t.v->Modelo->AdicionarCombinacao("C1")->Travada = 1;
         },
         [](ManutencaoTeste& t) { return t.v->Modelo->Combinacao(0)->Travada == 0; }, false},
        {"PAV_CLEAR",
         [](ManutencaoTeste& t) {
             t.Barra(0, 0, 0, 100, 0, 0);
             t.v->Modelo->DadosPavimento = {1, 2, 3};
         },
         [](ManutencaoTeste& t) { return t.v->Modelo->DadosPavimento.empty(); }, false},
        {"purge",
         [](ManutencaoTeste& t) {
             t.Barra(0, 0, 0, 100, 0, 0);
             // No bar uses this layer, which is what makes it one for purge to remove.
             t.Geo().Layers.Adicionar("Vazio");
         },
         [](ManutencaoTeste& t) { return t.Geo().Layers.Buscar("Vazio") == nullptr; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        v->NovoModelo();
        // Steps left by the case before would otherwise still be in the list for the "UNDO" below
        // to take back.
        v->LimparDesfazer();
        c.preparar(*this);
        v->DefinirAlterado(false);
        // Guards the case itself: if the effect were already there before the command, the later
        // checks would prove nothing.
        ASSERT_FALSE(c.feito(*this));
        Executar({c.comando});
        EXPECT_EQ(Resultado(c.comando), 1);
        EXPECT_TRUE(c.feito(*this));
        EXPECT_TRUE(v->Alterado());
        EXPECT_TRUE(v->Ocioso());
        // Cases marked as not undoable end here, because the undo snapshot does not hold their
        // data and feito would still be true.
        if (!c.desfazivel) continue;
        Executar({"UNDO"});
        EXPECT_FALSE(c.feito(*this));
    }
}

TEST_F(ManutencaoTeste, ComandosQueApagamEncerramOPromptQueEspera) {
    for (const char* comando : {"purge", "LimparModelo", "limparlig", "DRFIM", "PAV_CLEAR"}) {
        SCOPED_TRACE(comando);
        v->NovoModelo();
        // "LINE" has its first point and waits for the second when the other command arrives. That
        // command must end the prompt, so no bar is made and the view is idle.
        Executar({"LINE", "0,0,0", comando});
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(Geo().Barras.Quantidade(), 0);
    }
}

TEST_F(ManutencaoTeste, UnlockVmDestravaAsVigasMistas) {
    Barra(0, 0, 0, 100, 0, 0);
    auto& vigas = Geo().Barras.VigasMistas;
    // Two locked beams, so that unlocking only the first would show.
    for (int id = 0; id < 2; ++id) {
        vigas.push_back(std::make_unique<CVM>(id));
        vigas.back()->Bloqueada = 1;
    }
    Executar({"unlockvm"});
    for (const auto& viga : vigas)
        EXPECT_EQ(viga->Bloqueada, 0);
}

TEST_F(ManutencaoTeste, PurgeGuardaOLayerZeroOsUsadosEOUltimo) {
    CListaLayer& layers = Geo().Layers;
    layers.Adicionar("Usado");
    layers.Adicionar("Vazio1");
    layers.Adicionar("vazio2");
    const int barra = Barra(0, 0, 0, 100, 0, 0);
    // A layer counts as used through the bars that point to it, so this assignment is what
    // protects "Usado".
    Geo().Barras.Barra(barra)->Layer = layers.Buscar("Usado");
    Executar({"purge"});
    std::vector<std::string> nomes;
    for (CEntidade* e : layers)
        nomes.push_back(static_cast<CLayer*>(e)->Nome);
    // "0" exists from the start and has no bar, yet it stays; both empty layers go and the order
    // of the rest is kept.
    EXPECT_EQ(nomes, (std::vector<std::string>{"0", "Usado"}));
    EXPECT_NE(std::find(Pedidos.begin(), Pedidos.end(), "UPDATE_IHM"), Pedidos.end());

    // A lone layer stays whatever its name.
    while (layers.Count() > 1)
        layers.Liberar(0);
    // The loop has freed the layers from the front, so the one left is "Usado". It gets a name
    // other than "0", so that its name cannot be what keeps it.
    layers.Layer(0)->Nome = "Solitario";
    Geo().Barras.Barra(barra)->Layer = layers.Layer(0);
    // Without the bar the layer is unused as well, so being the last one is the only reason left
    // for it to stay.
    Geo().Barras.Excluir(barra);
    Executar({"purge"});
    EXPECT_EQ(layers.Count(), 1);
}

TEST_F(ManutencaoTeste, PurgeMantemOLayerAtualOuVoltaAoZero) {
    // (current layer before, current layer after): an empty layer before the current one
    // goes, the current one stays current; a current layer that was empty gives way to "0".
    const struct {
        const char* antes;
        const char* depois;
    } casos[] = {{"Usado", "Usado"}, {"Vazio", "0"}, {"0", "0"}};
    for (const auto& c : casos) {
        v->NovoModelo();
        CListaLayer& layers = Geo().Layers;
        layers.Adicionar("Vazio");
        layers.Adicionar("Usado");
        const int barra = Barra(0, 0, 0, 100, 0, 0);
        Geo().Barras.Barra(barra)->Layer = layers.Buscar("Usado");
        // The current layer is held as an index. The order is "0", "Vazio", "Usado", so when
        // "Vazio" goes, "Usado" moves from 2 to 1 and the index has to follow. That is why the
        // check below compares names.
        layers.SetLayerAtual(layers.IndexOf(layers.Buscar(c.antes)));
        Executar({"purge"});
        EXPECT_EQ(layers.Layer(layers.GetLayerAtual())->Nome, c.depois) << c.antes;
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(ManutencaoTeste, LimparModeloUneAsPontasDaBarraCurtaComApoiosECargas) {
    // A continuous beam with a 0.5 cm piece in it: the piece goes, its two nodes become one,
    // and the support and the node loads of the removed node follow to the one kept.
    CCarregamentos& c = v->Modelo->Carregamentos;
    Barra(0, 0, 0, 300, 0, 0);
    const int curta = Barra(300, 0, 0, 300.5f, 0, 0);
    Barra(300.5f, 0, 0, 600, 0, 0);
    // This load sits on the short piece itself, so it has to go together with that bar.
    ASSERT_TRUE(c.Distribuidas.AdicionarForca(-2, -2, EIXO_GLOBAL_Z, 0, 0, Geo().Barras.Barra(curta)));
    // The support is put on only one of the two nodes that are to merge, so it can be seen to
    // survive on the joint.
    NoEm(300.5f, 0, 0)->Restricoes[2] = 1;
    // Both nodes carry a load, -50 and -100. After the merge a single load of -150 must remain on
    // the joint, not two loads and not just one of the values.
    for (auto [no, fz] : {std::pair{NoEm(300, 0, 0), -50.0f}, std::pair{NoEm(300.5f, 0, 0), -100.0f}}) {
        auto* carga = new CCConcentrada(no);
        carga->F[2] = fz;
        c.Concentradas.Add(carga);
    }
    Executar({"LimparModelo"});
    EXPECT_TRUE(Mensagens.Contem("Limpando Modelo"));
    ASSERT_EQ(Geo().Barras.Quantidade(), 2);
    const CLinha* b0 = Geo().Barras.Barra(0);
    const CLinha* b1 = Geo().Barras.Barra(1);
    // Compares node pointers: two separate nodes at the same place would look joined but leave the
    // beam cut.
    ASSERT_EQ(b0->NoFinal, b1->NoInicial) << "the beam must stay one piece";
    const CPonto* junta = b0->NoFinal;
    // Four nodes become three: the two outer ends and the joint.
    EXPECT_EQ(Geo().Nos.Count(), 3);
    EXPECT_EQ(junta->Restricoes[2], 1);
    ASSERT_EQ(c.Concentradas.Count(), 1);
    EXPECT_EQ(c.Concentradas.Carga(0)->No, junta);
    EXPECT_FLOAT_EQ(c.Concentradas.Carga(0)->F[2], -150.0f);
    EXPECT_EQ(c.Distribuidas.Count(), 0);
    EXPECT_TRUE(v->Ocioso());
    EXPECT_TRUE(v->Alterado());
    Executar({"UNDO"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 3);
    // Read again from the view's model instead of through the reference taken before the undo.
    // Both the load that was removed and the two that were added together must be back.
    EXPECT_EQ(v->Modelo->Carregamentos.Distribuidas.Count(), 1);
    EXPECT_EQ(v->Modelo->Carregamentos.Concentradas.Count(), 2);
}

TEST_F(ManutencaoTeste, SeSelecionaAEstruturaConectadaEBsAsBarrasSoltas) {
    // Two separate frames and one loose bar.
    Barra(0, 0, 0, 0, 100, 0);
    Barra(0, 100, 0, 100, 100, 0);
    Barra(100, 100, 0, 100, 0, 0);
    Barra(300, 0, 0, 300, 100, 0);
    Barra(300, 100, 0, 400, 100, 0);
    Barra(-200, -200, 0, -100, -200, 0);
    // Pixel positions depend on the projection, so the model is drawn before they are asked for.
    Desenhar();
    // The middle of bar 2, away from its end nodes. From there the selection must spread through
    // shared nodes to bars 1 and 0, but not to the second frame.
    const auto [x, y] = Pixel(100, 50, 0);
    Executar({"SE", Clique(x, y), "ENTER"});
    EXPECT_EQ(Selecionadas(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Mensagens.Contem("Barras selecionadas: 3"));
    EXPECT_TRUE(v->Ocioso());

    Executar({"BS"});
    // Bar 5 is the only one that shares neither of its nodes. The three bars selected before are
    // dropped, so "BS" replaces the selection and does not add to it.
    EXPECT_EQ(Selecionadas(), (std::vector<int>{5}));
    EXPECT_TRUE(Mensagens.Contem("Barras selecionadas: 1"));

    // Two bars picked: asked again; Esc ends it.
    Geo().Barras.DefinirSelecao(false);
    Desenhar();
    // The drag's corners lie outside the whole drawing, so the window takes in every bar, more
    // than the one that "SE" accepts.
    const auto [a, b] = Pixel(-250, -250, 0);
    const auto [c2, d] = Pixel(450, 150, 0);
    Executar({"SE", Arrastar(a, b, c2, d), "ENTER", Esc()});
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta."));
    EXPECT_TRUE(v->Ocioso());

    v->NovoModelo();
    // With no bars both commands end at once with 0 and ask for nothing.
    Executar({"SE"});
    EXPECT_EQ(Resultado("SE"), 0);
    Executar({"BS"});
    EXPECT_EQ(Resultado("BS"), 0);
}

TEST_F(ManutencaoTeste, LocalizarSoSelecionaIndicesDaLista) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 200, 0, 0);
    // (command, answer, bars selected, nodes selected)
    const struct {
        // The number typed counts from 1: "2" selects bar index 1, while "0" and "3" fall outside
        // the two bars. The bars share a node, so there are three nodes and "3" is the last one
        // valid.
        const char* comando;
        const char* resposta;
        std::vector<int> barras;
        int nos;
    } casos[] = {
        {"locbarra", "2", {1}, 0}, {"locbarra", "0", {}, 0}, {"locbarra", "3", {}, 0},
        {"locponto", "3", {}, 1},  {"locponto", "4", {}, 0}, {"LOCPONTO", "-1", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.comando) + " " + c.resposta);
        // Clears what the case before selected, so a refused number must give an empty selection.
        v->SelecionarTudo(false);
        Executar({c.comando, c.resposta});
        EXPECT_EQ(Selecionadas(), c.barras);
        EXPECT_EQ(Geo().Nos.ContarSelecionados(), c.nos);
        EXPECT_TRUE(v->Ocioso());
    }
    Executar({"locbarra", Esc()});
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(ManutencaoTeste, ListagensEAjuda) {
    Barra(0, 0, 0, 100, 0, 0);
    const CEntidade* barra = Geo().Barras.Barra(0);
    const CEntidade* no = Geo().Nos.No(1);
    // Drops earlier messages, so the listing can be compared line by line from the first.
    Mensagens.Limpar();
    Executar({"ident"});
    // Positions are listed from 0 here, unlike the numbers typed for "locbarra", and each is
    // followed by the entity's Id.
    const std::vector<std::string> esperadas = {"***",
                                                "->Pontos<-",
                                                "Ponto 0: " + std::to_string(Geo().Nos.No(0)->Id),
                                                "Ponto 1: " + std::to_string(no->Id),
                                                "->Linhas<-",
                                                "Linha 0: " + std::to_string(barra->Id),
                                                "***"};
    EXPECT_EQ(Mensagens.Desde(0), esperadas);

    Mensagens.Limpar();
    Executar({"???"});
    // Asserted, because the fixed positions below are read directly and would be out of range in a
    // shorter list.
    ASSERT_EQ(Mensagens.Linhas.size(), 20u);
    EXPECT_EQ(Mensagens.Linhas[0], "***");
    EXPECT_EQ(Mensagens.Linhas[2], "unlockpav: troca tipo da barras de PAV para Portico");
    EXPECT_EQ(Mensagens.Linhas[19], "***");
}

TEST_F(ManutencaoTeste, CursorSeguePeloInterpretadorComoResposta) {
    Executar({"cursor#5"});
    EXPECT_EQ(v->ObterCursor(), 5);
    // The command records 0 although the cursor has changed, so its result cannot be used to tell
    // whether it worked.
    EXPECT_EQ(Resultado("cursor#5"), 0);
    // The command is also taken with a character in front of "cursor#", and the number may be
    // negative.
    Executar({"xcursor#-3"});
    EXPECT_EQ(v->ObterCursor(), -3);
    // Text that is not a number leaves the cursor at the value set before, -3.
    Executar({"cursor#abc"});
    EXPECT_EQ(v->ObterCursor(), -3);
}

TEST_F(ManutencaoTeste, PastasAbremComOAbridorOuSaoRelatadas) {
    std::vector<std::string> abertos;
    // Takes the place of the opener, so no folder window appears; it notes the path and reports
    // success.
    plat::DefinirAbridorDocumentos([&](const std::string& p) {
        abertos.push_back(p);
        return true;
    });
    // Only the folder part of the name is used, with its final slash; the test does not create the
    // file.
    v->Modelo->NomeArquivo = raiz + "/obra/galpao.bw3";
    Executar({"pasta", "executavel"});
    EXPECT_EQ(abertos, (std::vector<std::string>{raiz + "/obra/", plat::PastaPrograma()}));
    EXPECT_TRUE(Mensagens.Contem("Pasta: finalizado"));

    // A model without a file name has no folder. The failure is reported and the opener is not
    // called, so the count stays at 2.
    v->Modelo->NomeArquivo.clear();
    Executar({"pasta"});
    EXPECT_TRUE(Mensagens.Contem("Não foi possível abrir a pasta: "));
    EXPECT_EQ(abertos.size(), 2u);
    // The opener is set for the whole program and refers to a local vector, so it must be removed
    // before the test returns.
    plat::DefinirAbridorDocumentos(nullptr);
}

TEST_F(ManutencaoTeste, ScalebyRedimensionaAJanela) {
    JanelaGravadora janela;
    v->JanelaPrincipal = &janela;
    // Out of 1 to 1000 percent the window is left alone.
    Executar({"scaleby", "150", "scaleby", "0", "scaleby", "1001", "scaleby", "1000"});
    // The limits themselves are accepted at the upper end: 1000 goes through, 1001 and 0 do not,
    // and a refused value does not stop the commands after it.
    EXPECT_EQ(janela.Do("EscalarJanela"), (std::vector<std::string>{"EscalarJanela 150", "EscalarJanela 1000"}));
    // Detached because the window is a local object and the view outlives it.
    v->JanelaPrincipal = nullptr;
}

TEST_F(ManutencaoTeste, QorvinRodaOPluginEVoltaAVista3D) {
    const std::string programa = raiz + "/programa/";
    fs::create_directories(programa);
    // The plugin is copied into a folder under the test's own root, and that folder is then named
    // as the program's, so the command finds it there.
    fs::copy_file(fs::path(QM_BIN_DIR) / "qorvin.so", programa + "qorvin.so");
    plat::DefinirPastaPrograma(programa);
    Executar({"QORVIN"});
    // The setting is shared by the whole program, so it is put back right after the command,
    // before the checks.
    plat::DefinirPastaPrograma("");
    // The line shows that the plugin was loaded and run. Afterwards the library must be unloaded
    // and the view ready for commands again.
    EXPECT_TRUE(Mensagens.Contem("qorvin: Estado 0, Passo 0"));
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
    EXPECT_TRUE(v->Ocioso());
}

} // namespace
