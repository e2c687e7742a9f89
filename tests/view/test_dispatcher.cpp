// The interpreter's entry: guards, the matching forms of the general commands, "CANCELAR",
// "ENTER", "DIST", "PLUGIN$" with the sample plug-in, the typed input of a plug-in, the page
// handlers, and the commands that end a waiting prompt.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "HarnessComandos.h"
#include "S_PlugInModule.h"

namespace fs = std::filesystem;

namespace {

class DespachoTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        programa = raiz + "/programa/";
        fs::create_directories(programa);
        const fs::path exemplo = fs::path(QM_BIN_DIR) / "exemplo.so";
        ASSERT_TRUE(fs::exists(exemplo)) << exemplo;
        fs::copy_file(exemplo, programa + "exemplo.so");
        fs::copy_file(fs::path(QM_BIN_DIR) / "versaozero.so", programa + "versaozero.so");
        // Beside the program folder, where "../x.dll" would lead.
        fs::copy_file(exemplo, raiz + "/x.so");
        plat::DefinirPastaPrograma(programa);
    }
    void TearDown() override {
        HarnessComandos::TearDown();
        plat::DefinirPastaPrograma("");
    }

    int Resultado(const std::string& texto) const {
        for (auto it = Resultados.rbegin(); it != Resultados.rend(); ++it)
            if (it->first == texto) return it->second;
        return -1;
    }
    int ContarLinhas(std::string_view linha) const {
        int n = 0;
        for (const std::string& l : Mensagens.Linhas)
            n += l == linha;
        return n;
    }

    std::string programa;
};

TEST_F(DespachoTeste, ComandosCasamSemCaixaNaFormaDaTabela) {
    const float escala = v->Escala;
    Executar({"zout"});
    const float depoisMinusculo = v->Escala;
    EXPECT_NE(depoisMinusculo, escala);
    v->Escala = escala;
    Executar({"ZoUt"});
    EXPECT_FLOAT_EQ(v->Escala, depoisMinusculo);

    // (text, answer at idle, written "Comando fora de contexto")
    const struct {
        const char* texto;
        int resultado;
        bool foraDeContexto;
    } casos[] = {
        {"x**y", 1, false},     // contains "**": ignored
        {"Imprimir2", 0, true}, // whole-text commands do not match a longer text
        {"FOOBAR", 0, true},
        {"plugin$nada.dll", 1, false}, // the first seven characters, any case
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        Mensagens.Limpar();
        Executar({caso.texto});
        EXPECT_EQ(Resultado(caso.texto), caso.resultado);
        EXPECT_EQ(Mensagens.Contem("Comando fora de contexto: " + plat::MaiusculasAnsi(caso.texto)),
                  caso.foraDeContexto);
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(DespachoTeste, GuardasDaEntrada) {
    // A click while nothing waits, and an empty text, are taken without effect.
    Barra(0, 0, 0, 100, 0, 0);
    EXPECT_EQ(v->ExecutarComando("120,45", plat::OrigemMouse), 1);
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(v->ExecutarComando("", plat::OrigemTeclado), 1);
    // With commands not accepted every text is ignored.
    v->Flags.AceitaComandos = 0;
    EXPECT_EQ(v->ExecutarComando("FOOBAR", plat::OrigemTeclado), 1);
    EXPECT_EQ(v->ExecutarComando("ZOUT", plat::OrigemTeclado), 1);
    v->Flags.AceitaComandos = 1;
    // "ENTER" with no last command reaches the answer parser as an empty text.
    EXPECT_EQ(v->ExecutarComando("enter", plat::OrigemTeclado), 0);
}

TEST_F(DespachoTeste, CancelarDuasVezesNoOcio) {
    const int b = Barra(0, 0, 0, 100, 0, 0);
    Geo().Barras.Barra(b)->Selecionado = 1;
    Executar({"CANCELAR"});
    EXPECT_FALSE(Mensagens.Contem("Cancelar"));
    EXPECT_FALSE(Geo().Barras.Barra(b)->Selecionado);
    EXPECT_EQ(v->Comando.Passo, 1);
    Executar({"CANCELAR"});
    EXPECT_EQ(ContarLinhas("Cancelar"), 1);
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(DespachoTeste, DistanciaEEnterRepeteOUltimoComando) {
    Executar({"DIST", "0,0,0", "3,4,0"});
    EXPECT_TRUE(Mensagens.Contem("Distância = 5.0000,  dx = 3.0000,  dy = 4.0000,  dz = 0.0000"));
    EXPECT_EQ(v->UltimoComando, "DIST");

    // At idle "ENTER" (any case) runs "DIST" again.
    Executar({"enter", "1,1,1", "1,1,-11"});
    EXPECT_TRUE(Mensagens.Contem("Distância = 12.0000,  dx = 0.0000,  dy = 0.0000,  dz = -12.0000"));

    // While a point prompt waits "ENTER" answers it (the command ends without a line), and
    // after one "CANCELAR" at idle the interpreter is not idle, so "ENTER" repeats nothing.
    const std::size_t marca = Mensagens.Linhas.size();
    Executar({"DIST", "ENTER", "CANCELAR", "ENTER"});
    for (const std::string& l : Mensagens.Desde(marca))
        EXPECT_EQ(l.rfind("Distância =", 0), std::string::npos) << l;
    EXPECT_EQ(Prompt, "Comando:");
    // A prompt interrupted by Esc writes no line either.
    Executar({"DIST", "5,5,0", Esc()});
    for (const std::string& l : Mensagens.Desde(marca))
        EXPECT_EQ(l.rfind("Distância =", 0), std::string::npos) << l;
}

TEST_F(DespachoTeste, PluginExemploRecebeEstadoEPasso) {
    // A bar ends at (3, 7): a node there outlives the run, which drops the nodes no bar uses.
    Geo().Barras.AdicionarBarraCoordenadas(0, 0, 0, 3, 7, 0);
    Executar({"PLUGIN$exemplo.dll$3$7"});
    EXPECT_EQ(Resultado("PLUGIN$exemplo.dll$3$7"), 1);
    ASSERT_TRUE(Mensagens.Contem("Cancelar"));
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: Estado 3, Passo 7"));
    // The node the plug-in asked the host for, at (estado, passo).
    ASSERT_EQ(Geo().Nos.Quantidade(), 2);
    const CPonto* no = Geo().Nos.No(1);
    EXPECT_FLOAT_EQ(static_cast<float>(no->X), 3.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(no->Y), 7.0f);
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: nó " + std::to_string(no->Numero)));
    // Afterwards: idle, no last command, the library freed, the main window told.
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(v->UltimoComando, "");
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
    EXPECT_EQ(v->ModuloPlugin, nullptr);
    EXPECT_EQ(v->Flags.PluginAtivo, 0);
    EXPECT_NE(std::find(Pedidos.begin(), Pedidos.end(), "UPDATE_IHM"), Pedidos.end());

    // A negative first number and no second one; the library name in any case.
    Mensagens.Limpar();
    Executar({"PLUGIN$Exemplo.DLL$-2"});
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: Estado -2, Passo 0"));
}

TEST_F(DespachoTeste, PluginQueNaoCarrega) {
    const struct {
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"PLUGIN$nada.dll", "Erro carregando plugin: NADA.DLL"},
        // Only plain names in the program folder: the copy beside it is never loaded.
        {"PLUGIN$../x.dll", "Erro carregando plugin: ../X.DLL"},
        {"PLUGIN$/tmp/x.dll$1", "Erro carregando plugin: /TMP/X.DLL$1"},
        // The numbers of the text must not stay behind as the command state.
        {"PLUGIN$nada.dll$4$9", "Erro carregando plugin: NADA.DLL$4$9"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        Mensagens.Limpar();
        Executar({caso.texto});
        EXPECT_EQ(Resultado(caso.texto), 1);
        EXPECT_TRUE(Mensagens.Contem(caso.mensagem));
        EXPECT_FALSE(Mensagens.Contem("Plugin exemplo: Estado 0, Passo 0"));
        EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
        EXPECT_EQ(v->UltimoComando, "");
        EXPECT_EQ(Geo().Nos.Quantidade(), 0);
        EXPECT_TRUE(v->Ocioso());
    }
}

TEST_F(DespachoTeste, PluginDeVersaoZeroNaoRodaEDeixaOInterpretadorOcioso) {
    Executar({"PLUGIN$versaozero.dll$4$9"});
    EXPECT_EQ(Resultado("PLUGIN$versaozero.dll$4$9"), 1);
    EXPECT_TRUE(v->Ocioso());
    EXPECT_FALSE(Mensagens.Contem("Erro carregando plugin: VERSAOZERO.DLL$4$9"));
    // Kept loaded until the next "PLUGIN$" or the end of the view.
    EXPECT_TRUE(v->BibliotecaPlugin.Carregada());
    // Typed input afterwards is a plain idle text again, not the plug-in's.
    Executar({"PINT"});
    EXPECT_TRUE(Mensagens.Contem("Comando fora de contexto: PINT"));
}

TEST_F(DespachoTeste, GeradorDeEstruturaAusenteDeixaOInterpretadorOcioso) {
    EXPECT_EQ(v->AbrirGeradorEstrutura(), 1);
    EXPECT_TRUE(Mensagens.Contem("Erro carregando plugin: ORBISTEL.DLL$-2"));
    EXPECT_TRUE(v->Ocioso());
}

TEST_F(DespachoTeste, PluginEmExecucaoPerguntaERecusaOutroPlugin) {
    bool ativoDuranteAPergunta = false;
    Executar({"PLUGIN$exemplo.dll$1", Tarefa([&] { ativoDuranteAPergunta = v->Flags.PluginAtivo != 0; }),
              "PLUGIN$exemplo.dll$5$5", "Fulano"});
    EXPECT_TRUE(ativoDuranteAPergunta);
    EXPECT_TRUE(Mensagens.Contem("Um plugin já está em execução"));
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: nome Fulano"));
    EXPECT_FALSE(Mensagens.Contem("Plugin exemplo: Estado 5, Passo 5"));
    // One node asked for, by the first run.
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: nó 0"));
    EXPECT_FALSE(Mensagens.Contem("Plugin exemplo: nó 1"));
    EXPECT_EQ(v->Flags.PluginAtivo, 0);
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
}

// A plug-in that owns the input: what no command takes goes to its typed-input hook.
struct EntradaPluginTeste {
    static inline std::vector<std::string> Recebidas;
    static inline std::int32_t Aceitar = 1;
    static std::int32_t Processar(std::int32_t inteiro, float* ponto, const char* texto) {
        Recebidas.push_back(std::to_string(inteiro) + " " + std::to_string(static_cast<int>(ponto[0])) + " " +
                            texto);
        return Aceitar;
    }
};

TEST_F(DespachoTeste, EstadoDoPluginLevaEntradaAoModulo) {
    S_PlugInModule modulo;
    modulo.VersaoModulo = 1;
    modulo.ProcessarEntrada = &EntradaPluginTeste::Processar;
    v->ModuloPlugin = &modulo;
    EntradaPluginTeste::Recebidas.clear();

    v->DefinirEstado(ecPlugin, 0, EntradaComando::Mouse | EntradaComando::Teclado, 1);
    EXPECT_EQ(v->ExecutarComando("12", plat::OrigemTeclado), 1);
    EXPECT_EQ(v->Comando.Estado, ecPlugin);
    // Commands still come first.
    EXPECT_EQ(v->ExecutarComando("ZIN", plat::OrigemTeclado), 1);
    EntradaPluginTeste::Aceitar = 0;
    EXPECT_EQ(v->ExecutarComando("7", plat::OrigemTeclado), 0);
    EXPECT_TRUE(v->Ocioso());
    EntradaPluginTeste::Aceitar = 1;
    EXPECT_EQ(EntradaPluginTeste::Recebidas, (std::vector<std::string>{"12 0 12", "7 0 7"}));
    v->ModuloPlugin = nullptr;
}

TEST_F(DespachoTeste, RegistroDoPluginPreenchidoPeloHost) {
    S_PlugInModule modulo;
    v->PreencherServicos(&modulo);
    EXPECT_EQ(modulo.ComandoHost, &v->Comando);
    EXPECT_FLOAT_EQ(modulo.ToleranciaNos, 0.01f);
    EXPECT_EQ(modulo.UnidadeComprimento, 1);
    EXPECT_EQ(modulo.UnidadeForca, 256);
    ASSERT_NE(modulo.HostAdicionarBarra.Funcao, nullptr);
    ASSERT_NE(modulo.HostAdicionarNo.Funcao, nullptr);
    const int a = modulo.HostAdicionarNo.Funcao(modulo.HostAdicionarNo.Contexto, -1, 0, 0, 0, 0.01f);
    const int b = modulo.HostAdicionarNo.Funcao(modulo.HostAdicionarNo.Contexto, -1, 100, 0, 0, 0.01f);
    EXPECT_NE(a, b);
    EXPECT_GE(modulo.HostAdicionarBarra.Funcao(modulo.HostAdicionarBarra.Contexto, -1, 0, 1), 0);
    EXPECT_EQ(modulo.HostAdicionarBarra.Funcao(modulo.HostAdicionarBarra.Contexto, -1, 0, 9), -1);
    EXPECT_EQ(Geo().Barras.Quantidade(), 1);
    modulo.HostMensagem.Funcao(modulo.HostMensagem.Contexto, "do plugin");
    EXPECT_TRUE(Mensagens.Contem("do plugin"));
    // The data query answers only the structure-generation record.
    EXPECT_EQ(CGfx3D::ConsultarDados(v.get(), 0x50022),
              reinterpret_cast<std::intptr_t>(&v->Modelo->Geometria.DadosGeracao));
    EXPECT_EQ(CGfx3D::ConsultarDados(v.get(), 0x250022),
              reinterpret_cast<std::intptr_t>(&v->Modelo->Geometria.DadosGeracao));
    EXPECT_EQ(CGfx3D::ConsultarDados(v.get(), 0x50023), 0);
    EXPECT_EQ(CGfx3D::ConsultarDados(v.get(), 0x60022), 0);
}

TEST_F(DespachoTeste, ManipuladoresDasPaginas) {
    std::vector<std::string> vistos;
    const auto manipulador = [&](int pagina) {
        return [&vistos, this, pagina](const std::string& texto, int) {
            vistos.push_back(std::to_string(pagina) + ":" + texto);
            if (texto != "TOMAR" && texto != "LIG_X") return 0;
            v->DefinirEstado(ecCriarBarra, 2, EntradaComando::Teclado, 0);
            return 1;
        };
    };
    for (int p : {1, 2, 5})
        v->ComandosPagina[p] = manipulador(p);

    v->Pagina = 2; // "Ações": a taken text leaves the interpreter idle
    EXPECT_EQ(v->ExecutarComando("TOMAR", plat::OrigemTeclado), 1);
    EXPECT_TRUE(v->Ocioso());
    EXPECT_EQ(v->ExecutarComando("OUTRO", plat::OrigemTeclado), 0);

    v->Pagina = 1; // "Geometria": the state is what the command left
    EXPECT_EQ(v->ExecutarComando("TOMAR", plat::OrigemTeclado), 1);
    EXPECT_EQ(v->Comando.Estado, ecCriarBarra);
    v->DefinirEstado(0, 0, 0, 0);

    v->Pagina = 0; // "LIG_" reaches the connection handler on every page
    EXPECT_EQ(v->ExecutarComando("lig_x", plat::OrigemTeclado), 0);
    EXPECT_EQ(v->ExecutarComando("LIG_X", plat::OrigemTeclado), 1);
    v->DefinirEstado(0, 0, 0, 0);
    v->Pagina = 5; // on its own page a refused "LIG_" text is not offered a second time
    EXPECT_EQ(v->ExecutarComando("LIG_Y", plat::OrigemTeclado), 0);
    EXPECT_EQ(vistos,
              (std::vector<std::string>{"2:TOMAR", "2:OUTRO", "1:TOMAR", "5:lig_x", "5:LIG_X", "5:LIG_Y"}));
}

TEST_F(DespachoTeste, DesfazerInterrompeOPromptQueEspera) {
    bool interrompido = false;
    Executar({"DIST", "1,1,0", "UNDO", Tarefa([&] { interrompido = v->Ocioso() && Prompt == "Comando:"; }),
              "5,5,0"});
    EXPECT_TRUE(interrompido);
    for (const std::string& l : Mensagens.Linhas)
        EXPECT_EQ(l.rfind("Distância =", 0), std::string::npos) << l;
}

TEST_F(DespachoTeste, NovoModeloPerguntaAntesDeDescartar) {
    Barra(0, 0, 0, 100, 0, 0);
    v->DefinirAlterado(true);
    ui.Responder(plat::IDCANCEL);
    Executar({"NEW"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 1);
    EXPECT_FALSE(Mensagens.Contem("Nova Estrutura"));

    ui.Responder(plat::IDNO);
    Executar({"NEW"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 0);
    EXPECT_TRUE(Mensagens.Contem("Nova Estrutura"));
    EXPECT_FALSE(v->Alterado());
    EXPECT_NE(std::find(Pedidos.begin(), Pedidos.end(), "PAGINA"), Pedidos.end());
}

// The whole table of general commands, each text through the interpreter at idle: its answer
// and a trace of what it did (a message, a prompt label, a request or a box), then Esc for
// those that wait. Rows without an action pass the text on, which then reaches nothing.
TEST_F(DespachoTeste, TabelaDosComandosGerais) {
    v->IniciarDesfazer();
    // "executavel" opens the program folder: nothing is started for it here.
    plat::DefinirAbridorDocumentos([](const std::string&) { return true; });
    struct Caso {
        const char* texto;
        int resultado;
        const char* rastro = ""; // the beginning of a line of the trace; "" none asked
        bool espera = false;     // a prompt waits: Esc ends it
        std::function<bool()> depois = nullptr;
    };
    float escala = 0;
    const auto mudouZoom = [&] { return v->Escala != escala; };
    const auto manteveZoom = [&] { return v->Escala == escala; };
    constexpr const char* Plano = "Selecione 2 barras para formar um plano de referência";
    const std::vector<Caso> casos = {
        // The maintenance commands.
        {"???", 1, "***"},
        {"QORVIN", 1, "Erro carregando plugin: QORVIN.DLL"},
        {"b2", 1},
        {"SE", 1, "Selecione 1 Barra", true},
        {"BS", 1, "Barras selecionadas: 0"},
        {"DRtote", 1, "->DR para TEM<-"},
        {"DRFIM", 1, "DRFIM finalizado"},
        {"Set1", 1, "Set1 finalizado"},
        {"pasta", 1, "Não foi possível abrir a pasta: "},
        {"executavel", 1, "Finalizado"},
        {"teste", 1, "->Linhas<-"},
        {"ident", 1, "->Pontos<-"},
        {"girar", 1},
        {"limparlig", 1, "Todas ligações apagadas."},
        {"locbarra", 1, "Digite o indice da barra", true},
        {"locponto", 1, "Digite o indice do ponto", true},
        {"scaleby", 1, "Escala Tela em %", true},
        {"unlockhipoteses", 1, "", false, [&] { return v->ListaDesfazer.Count() == 1; }},
        {"unlockvm", 1, "", false, [&] { return v->ListaDesfazer.Count() == 1; }},
        {"arredondarxyz", 1, "Quantas casas decimais manter depois da vírgula?", true},
        {"LimparModelo", 1, "Limpando Modelo"},
        {"unlockpav", 1},
        {"purge", 1, "UPDATE_IHM"},
        {"V3D", 1, "Erro ao chamar 'pfBwExplodePerfil'!"},
        {"VERSAO", 1},
        {"PAV_CLEAR", 1, "Pavimento3D Limpo!"},
        {"gir", 1},
        // Contained: no number after it, so the cursor stays; the text goes on from "Imprimir",
        // which a longer text does not match.
        {"ver cursor# aqui", 0},
        // An action that passes the text on from "CANCELAR".
        {"_F1", 0},
        // Contained "**": ignored, and first (a zoom in the same text does not run).
        {"x**y", 1, "", false, manteveZoom},
        {"ZOUT**", 1, "", false, manteveZoom},
        // Whole texts in any case, not longer ones.
        {"zout", 1, "", false, mudouZoom},
        {"ZIN", 1, "", false, mudouZoom},
        {"ZOUT_W", 1},
        {"ZIN_W", 1},
        {"ZEN", 1},
        {"PROJ_XY", 1},
        {"PROJ_XZ", 1},
        {"PROJ_YZ", 1},
        {"VISTA_3D", 1},
        {"ZINX", 0},
        {"Imprimir", 1, "Selecione a área de impressão.", true},
        {"__SET_LAYER1", 1, "Selecione as barras para adicionar a este layer:", true},
        {"ALINHAR_", 1, Plano, true},
        {"ADICIONAPRIMEIRAVISTA", 1, "", false, [&] { return v->Modelo->Geometria.Vistas.Count() == 1; }},
        {"ADICIONAVISTA", 1, "UPDATE_IHM"},
        {"SOBRESCREVERVISTA_0", 1},
        {"xREMOVERVISTA_0", 1},
        {"CARREGARVISTA_0", 0},
        {"SEL_PLANO", 1, Plano, true},
        {"IsolaLayer", 1, "Selecione 1 barra para isolar layer:", true},
        {"CongelaLayer", 1, "Selecione 1 barra para congelar layer:", true},
        {"DescongelarTodosLayer", 1},
        {"AliPla", 1, Plano, true},
        {"NLY", 1, Plano, true},
        {"PAN_MOUSE_ATIVAR", 1, "", true},
        {"PAN_MOUSE_DESATIVAR", 1},
        {"_F9", 1, "Seleção por polígono"},
        {"COPY", 1, "Selecione barras para copiar:", true},
        {"UNDO", 1},
        {"REDO", 1},
        {"REDRAW", 1},
        {"__CENTER", 1, "Centralizar estrutura"},
        {"ISO_SW", 1, "Perspectiva Isométrica SW"},
        {"ISO_SE", 1, "Isométrica Sudeste (SE)"},
        {"ISO_NE", 1, "Isométrica Nordeste (NE)"},
        {"ISO_NW", 1, "Isométrica Noroeste (NW)"},
        {"PAN", 1, "Mover Tela", true},
        {"ORBIT", 1, "Rotacionar Estrutura", true},
        {"visivel", 1},
        {"ESCONDER", 1, "Selecione barras ou eixos para ocultar:", true},
        {"CORTAR", 1, "Selecione um ponto de referência para o plano de corte", true},
        {"SHOWLINES", 1, "SHOWLINES_HABILITAR"},
        {"UCS", 1, "Definir UCS", true},
        {"ZBOX", 1, "Zoom por janela", true},
        {"NEW", 1, "Nova Estrutura"},
        {"CONSISTENCIA", 1, "", false, [&] { return v->ListaDesfazer.Count() == 1; }},
        // A prefix in any case; the same text further on is no prefix.
        {"plugin$nada.dll", 1, "Erro carregando plugin: NADA.DLL"},
        {"xPLUGIN$nada.dll", 0},
        {"ANAL", 1, "O módulo de cálculo não foi encontrado"},
        {"LC", 1, "Último comando usado: "},
        {"Janela_LAYER", 1},
        {"APP", 1, "Estado de Peso Próprio/Ação Permanente atualizado."},
        {"DIST", 1, "Distância do ponto:", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        v->Modelo->Limpar();
        v->LimparDesfazer();
        Barra(0, 0, 0, 100, 0, 0);
        Barra(0, 0, 0, 0, 100, 0);
        Desenhar();
        v->DefinirEstado(0, 0, 0, 0);
        v->DefinirAlterado(false);
        Mensagens.Limpar();
        Pedidos.clear();
        ui.LimparMostrados();
        escala = v->Escala;
        std::vector<std::string> rastro;
        std::vector<ItemRoteiro> roteiro = {caso.texto, Tarefa([&] { rastro.push_back(Prompt); })};
        if (caso.espera) roteiro.push_back(Esc());
        Executar(roteiro);

        EXPECT_EQ(Resultado(caso.texto), caso.resultado);
        EXPECT_EQ(Mensagens.Contem("Comando fora de contexto: " + plat::MaiusculasAnsi(caso.texto)),
                  caso.resultado == 0);
        if (*caso.rastro) {
            rastro.insert(rastro.end(), Mensagens.Linhas.begin(), Mensagens.Linhas.end());
            rastro.insert(rastro.end(), Pedidos.begin(), Pedidos.end());
            for (const auto& m : ui.Mostrados())
                rastro.push_back(m.texto);
            EXPECT_TRUE(std::any_of(rastro.begin(), rastro.end(), [&](const std::string& l) {
                return l.rfind(caso.rastro, 0) == 0;
            })) << caso.rastro;
        }
        if (caso.depois) {
            EXPECT_TRUE(caso.depois());
        }
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(Prompt, "Comando:");
    }
    plat::DefinirAbridorDocumentos(nullptr);
    // "CANCELAR" at idle only deselects: one step towards the second.
    Executar({"CANCELAR"});
    EXPECT_EQ(Resultado("CANCELAR"), 1);
    EXPECT_EQ(v->Comando.Passo, 1);
}

TEST_F(DespachoTeste, CopiarColarUltimoComandoPesoProprioAnaliseEConsistencia) {
    v->IniciarDesfazer();
    Barra(0, 0, 0, 100, 0, 0);
    Desenhar();
    const auto [x1, y1] = Pixel(-10, -10, 0);
    const auto [x2, y2] = Pixel(110, 10, 0);
    // COPY puts the picked bars on the clipboard and keeps them selected.
    Executar({"COPY", Arrastar(x1, y1, x2, y2), "ENTER"});
    EXPECT_EQ(Geo().Barras.ContarSelecionados(), 1);
    EXPECT_TRUE(v->Ocioso());
    // PASTE brings them back, as one undo step, and zooms to the structure.
    v->Modelo->Limpar();
    Executar({"PASTE"});
    ASSERT_EQ(Geo().Barras.Quantidade(), 1);
    const CLinha* colada = Geo().Barras.Barra(0);
    EXPECT_NEAR(colada->NoFinal->X - colada->NoInicial->X, 100.0f, 1e-3f);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());

    Executar({"LC"});
    EXPECT_TRUE(Mensagens.Contem("Último comando usado: COPY"));
    Executar({"APP"});
    EXPECT_TRUE(Mensagens.Contem("Estado de Peso Próprio/Ação Permanente atualizado."));

    // Without the analysis module: its box, the texts switch back, idle.
    v->Exibir->DesenharTextos = 1;
    Executar({"ANAL"});
    ASSERT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ui.Mostrados().back().texto, "O módulo de cálculo não foi encontrado");
    EXPECT_EQ(v->Exibir->DesenharTextos, 1);
    EXPECT_TRUE(v->Ocioso());

    int testes = 0;
    v->ServicosAnalise.TestarConsistencia = [&] { return ++testes > 0; };
    Executar({"CONSISTENCIA"});
    EXPECT_EQ(testes, 1);
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);
    v->ServicosAnalise.TestarConsistencia = nullptr;
}

TEST_F(DespachoTeste, NovoModeloSalvaNoSimEMantemOModeloQuandoOSalvarFalha) {
    Barra(0, 0, 0, 100, 0, 0);
    // "Yes" with a name chosen in the dialog: saved, then emptied.
    v->DefinirAlterado(true);
    const std::string arquivo = raiz + "/novo.bw3";
    ui.Responder(plat::IDYES);
    ui.ResponderArquivo(arquivo);
    Executar({"NEW"});
    EXPECT_TRUE(fs::exists(arquivo));
    EXPECT_EQ(Geo().Barras.Quantidade(), 0);
    EXPECT_TRUE(Mensagens.Contem("Nova Estrutura"));
    EXPECT_FALSE(v->Alterado());
    EXPECT_TRUE(v->Ocioso());

    // "Yes" with a save that fails: the user is told and nothing is lost.
    Mensagens.Limpar();
    ui.LimparMostrados();
    Barra(0, 0, 0, 100, 0, 0);
    v->DefinirAlterado(true);
    v->Modelo->NomeArquivo = raiz + "/nao/existe/projeto.bw3";
    ui.Responder(plat::IDYES);
    Executar({"NEW"});
    EXPECT_EQ(Geo().Barras.Quantidade(), 1);
    EXPECT_FALSE(Mensagens.Contem("Nova Estrutura"));
    EXPECT_TRUE(v->Alterado());
    ASSERT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ui.Mostrados().back().texto.rfind("Não foi possível salvar o arquivo:", 0), 0u);
    EXPECT_TRUE(v->Ocioso());
}

} // namespace
