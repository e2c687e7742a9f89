// Command state and blocking prompts: the prompts and their echo, the prompt label, keyword
// lists, re-entrancy (a newer command interrupts a waiting prompt, view commands leave it
// waiting), parking a command under a transparent view command and bringing it back.
#include <gtest/gtest-spi.h>

#include "ComandosTeste.h"

using PromptsTeste = InterpretadorTeste;

TEST_F(PromptsTeste, RespostasSaoEcoadasNaLinhaDaPerguntaEORotuloVoltaAComando) {
    std::vector<std::string> rotulos;
    Executar(
        {"PINT", Tarefa([&] { rotulos.push_back(Prompt); }), "12", "PREAL", "2.5", "PTEXTO", "Pórtico A"});
    EXPECT_EQ(Log, (std::vector<std::string>{"PINT 12", "PREAL 2.5", "PTEXTO Pórtico A"}));
    EXPECT_EQ(rotulos, std::vector<std::string>{"Valor inteiro:"});
    EXPECT_EQ(Prompt, "Comando:");
    EXPECT_TRUE(Mensagens.Contem("Valor inteiro (12)"));
    EXPECT_TRUE(Mensagens.Contem("Valor real (2.5)"));
    EXPECT_TRUE(Mensagens.Contem("Nome (Pórtico A)"));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(PromptsTeste, RotuloTerminaEmExatamenteDoisPontos) {
    const std::pair<const char*, const char*> casos[] = {
        {"Selecione a área de impressão.", "Selecione a área de impressão:"},
        {"Digite o indice da barra", "Digite o indice da barra:"},
        {"Ponto final:", "Ponto final:"},
        {"", ":"},
    };
    for (const auto& [texto, rotulo] : casos) {
        v->DefinirPrompt(texto);
        EXPECT_EQ(Prompt, rotulo) << texto;
    }
}

TEST_F(PromptsTeste, DoisPromptsSeguidosSobemOContador) {
    Executar({"DOIS", "7", "2.5"});
    EXPECT_EQ(Log, (std::vector<std::string>{"contador 1", "contador 2", "DOIS 7 2.5"}));
    EXPECT_EQ(v->Comando.ContadorPrompts, 0); // the end of the command resets it
    const std::vector<std::string> esperadas{"Primeiro (7)", "Segundo (2.5)"};
    EXPECT_EQ(Mensagens.Desde(0), esperadas);
}

TEST_F(PromptsTeste, RespostasDigitadasAntesNaoSePerdem) {
    // Everything typed ahead goes into the one FIFO: each prompt takes its own answer.
    Executar({"PINT", "5", "PINT", "6", "BARRA", "0,0,0", "100,0,0"});
    EXPECT_EQ(Log, (std::vector<std::string>{"PINT 5", "PINT 6", "BARRA 0 0 0 - 100 0 0"}));
    EXPECT_EQ(Geo().Barras.Quantidade(), 1);
}

TEST_F(PromptsTeste, NovoComandoDuranteUmPontoInterrompeOComandoQueEsperava) {
    Executar({"BARRA", "0,0,0", "PINT", "9"});
    // The newer command ran inside the wait; the older prompt then found itself outdated.
    EXPECT_EQ(Log, (std::vector<std::string>{"PINT 9", "BARRA interrompido"}));
    EXPECT_EQ(Geo().Barras.Quantidade(), 0);
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(Prompt, "Comando:");
}

TEST_F(PromptsTeste, ZoomDuranteUmPontoDeixaOPromptEsperando) {
    Barra(-200, -100, 0, 200, 100, 0);
    Desenhar();
    const float escala = v->Escala;
    Executar({"BARRA", "0,0,0", "ZEN", "ZIN", "300,0,0"});
    EXPECT_NE(v->Escala, escala);
    EXPECT_EQ(Log, (std::vector<std::string>{"BARRA 0 0 0 - 300 0 0"}));
    EXPECT_EQ(Geo().Barras.Quantidade(), 2);
}

TEST_F(PromptsTeste, EnterNoPontoInterrompeComRespostaInteiraUm) {
    Executar({"PPONTO", "2,3,4", "PPONTO", "ENTER"});
    EXPECT_EQ(Log, (std::vector<std::string>{"PPONTO 2 3 4", "PPONTO interrompido 1"}));
    // Answered, the point prompt leaves RespostaInteira 0.
    Executar({"PPONTO", "1,1,1"});
    EXPECT_EQ(v->Comando.RespostaInteira, 0);
}

TEST_F(PromptsTeste, ListaDePalavrasChave) {
    struct Caso {
        const char* resposta;
        int indice;
        const char* palavra;
    };
    const Caso casos[] = {{"x", 0, "X"}, {"X", 0, "X"}, {"ENTER", 0, "X"}, {"enter", 0, "X"}, {"y", 1, "Y"},
                          {"z", 2, "Z"}, {"W", -1, ""}, {"", -1, ""},      {"*X", -1, ""}};
    for (const Caso& c : casos) {
        std::string escolha;
        EXPECT_EQ(CGfx3D::CompararOpcao(c.resposta, "*X Y Z", &escolha), c.indice) << c.resposta;
        EXPECT_EQ(escolha, c.palavra) << c.resposta;
    }
    // The default need not come first.
    EXPECT_EQ(CGfx3D::CompararOpcao("ENTER", "Sim *Nao", nullptr), 1);
}

TEST_F(PromptsTeste, PalavraNaoReconhecidaPerguntaDeNovo) {
    Executar({"POPCAO", "W", Clique(120, 45), "z"});
    EXPECT_EQ(Log, (std::vector<std::string>{"POPCAO Z 2"}));
    // The keyword prompt writes its question and leaves the label alone.
    const std::vector<std::string> esperadas{"Direção", "Opção não reconhecida", "Direção",
                                             "Opção não reconhecida", "Direção (Z)"};
    EXPECT_EQ(Mensagens.Desde(0), esperadas);
    EXPECT_EQ(Prompt, "Comando:");
}

TEST_F(PromptsTeste, FilaDeComandosSoRodaComOInterpretadorOcioso) {
    int naFila = -1;
    // Each pump of the queue takes one input first: the empty tasks are those turns.
    Executar({"PPONTO", Tarefa([&] {
                  v->FilaComandos.Add("PINT");
                  v->ProcessarFilaComandos();
                  naFila = v->FilaComandos.Count();
              }),
              Tarefa([] {}), "1,2,3", Tarefa([&] { v->ProcessarFilaComandos(); }), Tarefa([] {}), "4"});
    EXPECT_EQ(naFila, 1); // not run while the point prompt waited
    EXPECT_EQ(Log, (std::vector<std::string>{"PPONTO 1 2 3", "PINT 4"}));
    EXPECT_EQ(v->FilaComandos.Count(), 0);
}

TEST_F(PromptsTeste, ZboxDuranteUmPontoEstacionaERetomaOComando) {
    v->SemLinhaElastica = 0;
    const float escala = v->Escala;
    std::uint8_t elasticoAntes = 0, elasticoDepois = 0;
    std::int32_t estadoEstacionado = -5;
    Executar({"BARRA", "0,0,0", Tarefa([&] { elasticoAntes = v->Exibir->ModoElastico; }), Botao("ZBOX"),
              Tarefa([&] { estadoEstacionado = v->Comando.Estado; }), Arrastar(300, 200, 500, 400), Esc(),
              Tarefa([&] { elasticoDepois = v->Exibir->ModoElastico; }), "200,0,0"});
    EXPECT_EQ(estadoEstacionado, ecZoomJanela);
    EXPECT_NE(v->Escala, escala); // the zoom window zoomed
    EXPECT_EQ(elasticoAntes, 4);
    EXPECT_EQ(elasticoDepois, 4); // the rubber line of the point prompt is back
    EXPECT_EQ(Log, (std::vector<std::string>{"BARRA 0 0 0 - 200 0 0"}));
    EXPECT_TRUE(Mensagens.Contem("Zoom por janela"));
    // The message saved with the parked command follows "Reativando comando" (here the
    // echo of the first point, which the message window appends to that line).
    EXPECT_TRUE(Mensagens.Contem("Reativando comando (0 0 0)"));
}

TEST_F(PromptsTeste, ComandoEstacionadoSemMensagemTambemVolta) {
    // Nothing was written before the park, so no message was saved with it: the command must
    // come back all the same, and its prompt must not wait on the suspension for ever.
    Executar({"BARRA", Botao("ZBOX"), Esc(), "0,0,0", "50,0,0"});
    EXPECT_EQ(Log, (std::vector<std::string>{"BARRA 0 0 0 - 50 0 0"}));
    EXPECT_TRUE(Mensagens.Contem("Reativando comando"));
}

TEST_F(PromptsTeste, MensagemSalvaNaoVoltaNumaSegundaRetomada) {
    Executar({"BARRA", "0,0,0", Botao("PAN"), Esc(), "10,0,0"});
    ASSERT_EQ(Log.size(), 1u);
    const std::size_t marca = Mensagens.Linhas.size();
    v->ReativarComando(); // the middle-button release calls it with nothing parked
    EXPECT_EQ(Mensagens.Desde(marca), std::vector<std::string>{});
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(PromptsTeste, PanDoBotaoDoMeioDuranteUmPonto) {
    const int origem = v->OrigemX;
    Executar({"BARRA", "0,0,0", ArrastarMeio(400, 300, 450, 300), "70,0,0"});
    EXPECT_EQ(v->OrigemX, origem + 50);
    EXPECT_EQ(Log, (std::vector<std::string>{"BARRA 0 0 0 - 70 0 0"}));
    EXPECT_TRUE(Mensagens.Contem("Reativando comando (0 0 0)"));
}

TEST_F(PromptsTeste, CancelarInterrompeQualquerPrompt) {
    v->Comando.RespostaInteira = 1; // left by an earlier "ENTER"
    Executar({"PINT", Esc(), "PTEXTO", Esc(), "POPCAO", Esc(), "PSEL:8:0", Esc(), "PPONTO", Esc()});
    EXPECT_EQ(Log,
              (std::vector<std::string>{"PINT interrompido", "PTEXTO interrompido", "POPCAO interrompido",
                                        "PSEL interrompido", "PPONTO interrompido 0"}));
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(v->ObterCursor(), 2);
}

TEST_F(PromptsTeste, CancelarDuasVezesOcioso) {
    Barra(0, 0, 0, 10, 0, 0);
    Geo().Barras.Barra(0)->Selecionado = true;
    Executar({Esc()});
    EXPECT_FALSE(Geo().Barras.Barra(0)->Selecionado);
    EXPECT_FALSE(Mensagens.Contem("Cancelar"));
    Executar({Esc()});
    EXPECT_TRUE(Mensagens.Contem("Cancelar"));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(PromptsTeste, EnterOciosoRepeteOUltimoComandoECliqueNaoFazNada) {
    Executar({"PINT", "3", "ENTER", "4", Clique(120, 45)});
    EXPECT_EQ(Log, (std::vector<std::string>{"PINT 3", "PINT 4"}));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(PromptsTeste, TextoQueNadaEntendeFicaForaDeContexto) {
    Executar({"Imprimir2"});
    ASSERT_EQ(Resultados.size(), 1u);
    EXPECT_EQ(Resultados[0].second, 0);
    EXPECT_TRUE(Mensagens.Contem("Comando fora de contexto: IMPRIMIR2"));
    // With nothing stored, "ENTER" at idle reaches the parser as an empty text.
    Resultados.clear();
    v->UltimoComando.clear();
    Executar({""});
    EXPECT_EQ(Resultados[0].second, 0);
    EXPECT_TRUE(Mensagens.Contem("Comando fora de contexto: "));
}

TEST_F(PromptsTeste, RoteiroSecoCancelaOPromptEFalhaOTeste) {
    EXPECT_NONFATAL_FAILURE(Executar({"PINT"}), "ran dry while the prompt \"Valor inteiro:\" waits");
    EXPECT_EQ(Log, (std::vector<std::string>{"PINT interrompido"}));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(PromptsTeste, EstadoCursorEAlterado) {
    v->DefinirEstado(ecSelecionar, 0, 0x48, 5);
    EXPECT_TRUE(v->Comando.BarrasSelecionaveis);
    EXPECT_TRUE(v->Comando.NosSelecionaveis);
    v->DefinirElastico(2, 5, 5);
    v->DefinirEstado(0, 0, 0, 0);
    EXPECT_FALSE(v->Comando.BarrasSelecionaveis);
    EXPECT_EQ(v->Exibir->ModoElastico, 0);

    EXPECT_EQ(CGfx3D::MascaraTipo(8), 256u);
    EXPECT_EQ(CGfx3D::MascaraTipo(33), 2u);
    EXPECT_EQ(CGfx3D::MascaraExcetoTipo(8), 1023u - 256u);

    Pedidos.clear();
    v->DefinirAlterado(true);
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(Pedidos, std::vector<std::string>{"BOTAO_SALVAR"});
}

TEST(JanelaMensagens, BackspaceJuntaALinhaEOLimiteDeLinhas) {
    JanelaMensagensTeste janela;
    janela.Escrever("Pergunta");
    janela.Escrever("\b (1)");
    EXPECT_EQ(janela.Linhas.back(), "Pergunta (1)");
    for (int i = 0; i < 10005; ++i)
        janela.Escrever(std::to_string(i));
    EXPECT_EQ(janela.Linhas.size(), JanelaMensagensTeste::MaximoLinhas + 1);
    EXPECT_EQ(janela.Linhas.back(), "10004");
}

// Every prompt kind under every transparent view command: the prompt still waits afterwards
// and takes its answer, the view command did its work, and nothing stays parked.
TEST_F(PromptsTeste, VistaTransparenteSobreQualquerPromptDeixaOPromptEsperando) {
    struct Prompt {
        const char* comando;
        const char* resposta;
        const char* log;
    };
    const Prompt prompts[] = {{"PINT", "12", "PINT 12"},
                              {"PREAL", "2.5", "PREAL 2.5"},
                              {"PTEXTO", "Pórtico", "PTEXTO Pórtico"},
                              {"POPCAO", "y", "POPCAO Y 1"},
                              {"PPONTO", "1,2,3", "PPONTO 1 2 3"},
                              {"PSEL:8:0", "ENTER", "PSEL barras  nos "}};
    struct Vista {
        const char* nome;
        std::function<ItemRoteiro()> gesto;
        std::function<bool(const CGfx3D&, float escala, int origemX)> fez;
    };
    const Vista vistas[] = {
        {"ZBOX", [] { return Botao("ZBOX") + Arrastar(300, 200, 500, 400) + Esc(); },
         [](const CGfx3D& v, float escala, int) { return v.Escala != escala; }},
        {"PAN", [] { return Botao("PAN") + Arrastar(400, 300, 460, 300) + Esc(); },
         [](const CGfx3D& v, float, int origemX) { return v.OrigemX == origemX + 60; }},
        {"ORBIT", [] { return Botao("ORBIT") + Esc(); }, [](const CGfx3D&, float, int) { return true; }},
        {"meio", [] { return ArrastarMeio(400, 300, 450, 300); },
         [](const CGfx3D& v, float, int origemX) { return v.OrigemX == origemX + 50; }},
    };
    for (const Prompt& p : prompts) {
        for (const Vista& vista : vistas) {
            SCOPED_TRACE(std::string(p.comando) + " / " + vista.nome);
            Log.clear();
            const float escala = v->Escala;
            const int origemX = v->OrigemX;
            Executar({p.comando, vista.gesto(), p.resposta});
            EXPECT_EQ(Log, std::vector<std::string>{p.log});
            EXPECT_TRUE(vista.fez(*v, escala, origemX));
            EXPECT_EQ(v->Comando.Suspenso, 0);
            EXPECT_EQ(v->ComandoSuspenso.Estado, 0);
            v->DefinirEstado(0, 0, 0, 0);
            // A later point prompt is answered at once.
            Log.clear();
            Executar({"BARRA", "0,0,0", "10,0,0"});
            EXPECT_EQ(Log, std::vector<std::string>{"BARRA 0 0 0 - 10 0 0"});
        }
    }
}

TEST_F(PromptsTeste, TextoDesconhecidoNaJanelaDeZoomDevolveOPontoQueEsperava) {
    Executar({"BARRA", "0,0,0", Botao("ZBOX"), "qualquer", "50,0,0"});
    EXPECT_EQ(Log, (std::vector<std::string>{"BARRA 0 0 0 - 50 0 0"}));
    EXPECT_EQ(v->Comando.Suspenso, 0);
    EXPECT_TRUE(v->Ocioso());
    // Esc at idle afterwards brings nothing back.
    Executar({Esc(), Esc()});
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(PromptsTeste, ComandoDigitadoDuranteAJanelaDeZoomSubstituiOEstacionado) {
    Executar({"BARRA", "0,0,0", Botao("ZBOX"), "PINT", "7"});
    EXPECT_EQ(Log, (std::vector<std::string>{"PINT 7", "BARRA interrompido"}));
    EXPECT_EQ(v->Comando.Suspenso, 0);
    EXPECT_TRUE(v->Ocioso());
}
