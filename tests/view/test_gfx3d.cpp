// The view object: construction, the initialiser's defaults, the host operations, the work
// folder and the order of teardown.
#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

#include "ContextoGlobal.h"
#include "Gfx3DTeste.h"
#include "U_unidades.h"

namespace fs = std::filesystem;

namespace {

// Creates the file, or truncates an existing one, and leaves one byte in it. The temporary stream
// closes at the end of the statement, so the file is on disk when the function returns. Parent
// folders are not created, and a failed open is silent.
void Tocar(const std::string& caminho) {
    std::ofstream(caminho) << "x";
}

} // namespace

TEST_F(Gfx3DTeste, ConstrutorPrincipalDaOrigemEscalaEPadroes) {
    // Both units start away from the values checked at the end (1 and 256), so those checks can
    // only pass if the constructor itself resets them.
    UnidadeComprimentoAtual = 4;
    UnidadeForcaAtual = 259;
    // This address belongs to no real form. The test only compares it, so the constructor has to
    // store the pointer without reading through it.
    auto* form = reinterpret_cast<TFrm_Main*>(0x1234);
    CGfx3D v(321, 200, -300, form);

    EXPECT_EQ(v.Formulario, form);
    EXPECT_EQ(v.OrigemX, 321);
    EXPECT_EQ(v.OrigemY, 200);
    EXPECT_EQ(v.Escala, -300.0f);

    EXPECT_EQ(v.DesenhoAtivo, 0);
    EXPECT_EQ(v.Imprimindo, 0);
    EXPECT_EQ(v.FatorAnimacao, 1.0f);
    EXPECT_EQ(v.Pronto, 1);
    EXPECT_EQ(v.ProfundidadeRecorte, 11);
    EXPECT_EQ(v.MaxPerc, 1.0f);
    EXPECT_EQ(v.Pagina, 0);
    EXPECT_EQ(v.ModoSelecao, 0);
    EXPECT_EQ(v.NumVertices, 0);
    EXPECT_EQ(v.Orto, 0);
    EXPECT_EQ(v.SemLinhaElastica, 1);
    EXPECT_EQ(v.PlanoOrto, 1);
    EXPECT_EQ(v.Modificado, 0);
    EXPECT_EQ(v.NoCursor, nullptr);
    EXPECT_EQ(v.ModuloPlugin, nullptr);
    EXPECT_FALSE(v.BibliotecaPlugin.Carregada());
    EXPECT_EQ(v.FilaComandos.Count(), 0);
    EXPECT_EQ(v.ListaDesfazer.Count(), 0);
    EXPECT_EQ(v.ListaRefazer.Count(), 0);
    EXPECT_EQ(v.Comando.Estado, 0);
    EXPECT_EQ(v.Comando.Passo, 0);

    EXPECT_EQ(v.Flags.Silencioso, 0);
    EXPECT_EQ(v.Flags.AceitaComandos, 1);
    EXPECT_EQ(v.Flags.Reservado, 0);
    EXPECT_EQ(v.Flags.PluginAtivo, 0);

    // ASSERT rather than EXPECT: the next lines dereference the buffer, so a null one must stop
    // the test here.
    ASSERT_TRUE(v.Buffer);
    EXPECT_EQ(v.Buffer->Largura(), 100);
    EXPECT_EQ(v.Buffer->Altura(), 100);
    EXPECT_EQ(v.CanvasBuffer, v.Buffer.get());
    EXPECT_EQ(v.CanvasTela, nullptr);

    ASSERT_EQ(v.MatrizVista.Linhas(), 4);
    ASSERT_EQ(v.MatrizVista.Colunas(), 4);
    // The expected matrix is the identity with its second diagonal term negated: (0,0) gives 1,
    // (1,1) gives -1, (0,1) gives 0.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(v.MatrizVista(i, j), i != j ? 0.0f : (i == 1 ? -1.0f : 1.0f)) << i << "," << j;

    ASSERT_TRUE(v.Exibir);
    ASSERT_TRUE(v.Modelo);
    EXPECT_FALSE(v.OnExecutarComando);
    EXPECT_FALSE(v.OnEscreverMensagem);
    EXPECT_FALSE(v.OnMensagemGfx);
    EXPECT_EQ(v.JanelaPrincipal, nullptr);

    // The current units are put back to cm and kgf.
    EXPECT_EQ(UnidadeComprimentoAtual, 1);
    EXPECT_EQ(UnidadeForcaAtual, 256);

    EXPECT_TRUE(fs::is_directory(WorkSpace()));
    EXPECT_TRUE(ui.Mostrados().empty());
}

// Covers the constructor that takes only the form: the origin stays at zero, the scale has its own
// default of -256, and no callback is bound until the caller does it.
TEST_F(Gfx3DTeste, ConstrutorDaMesclagemDeixaOrigemECallbacksAoChamador) {
    auto* form = reinterpret_cast<TFrm_Main*>(0x99);
    CGfx3D v(form);
    EXPECT_EQ(v.Formulario, form);
    EXPECT_EQ(v.OrigemX, 0);
    EXPECT_EQ(v.OrigemY, 0);
    EXPECT_EQ(v.Escala, -256.0f);
    EXPECT_EQ(v.Pronto, 1);
    EXPECT_EQ(v.DesenhoAtivo, 0);
    EXPECT_FALSE(v.OnExecutarComando);
    // Model-wide requests of the lists still reach this view.
    int comprimento = 0, forca = 0;
    EXPECT_TRUE(LerUnidadesHost(v.Modelo->Geometria.Nos.Operacao, comprimento, forca));
}

TEST_F(Gfx3DTeste, OperacaoLigadaAoModeloSuasListasEAoRegistroGlobal) {
    CGfx3D v(nullptr);
    CModelo& m = *v.Modelo;
    // The records are copied before the units change below. Reading back 3 and 258 through each
    // copy shows that the values are fetched at call time, not captured when the view was built.
    const OperacaoHost pares[] = {m.Operacao,
                                  m.Travamentos.Operacao,
                                  m.Geometria.Nos.Operacao,
                                  m.Geometria.Barras.Operacao,
                                  m.Geometria.Eixos.Operacao,
                                  m.Carregamentos.Concentradas.Operacao,
                                  m.Carregamentos.Distribuidas.Operacao,
                                  ContextoGlobal().HostOperacao};
    UnidadeComprimentoAtual = 3;
    UnidadeForcaAtual = 258;
    for (const OperacaoHost& p : pares) {
        int comprimento = 0, forca = 0;
        EXPECT_TRUE(LerUnidadesHost(p, comprimento, forca));
        EXPECT_EQ(comprimento, 3);
        EXPECT_EQ(forca, 258);
    }
    // The model asks the view for its own options.
    m.Opcoes.AnguloFolgaCombinadas = 22.5f;
    // The option is written on the model and read back through its geometry. 22.5 has an exact
    // float representation, so the comparison in double needs no tolerance.
    EXPECT_DOUBLE_EQ(m.Geometria.AnguloFolgaCombinadas(), 22.5);
    EXPECT_FLOAT_EQ(ContextoGlobal().ToleranciaNos, 0.01f);
    EXPECT_TRUE(ContextoGlobal().HostMensagem.Ligado());
}

// Operation codes are built by OR-ing flags, and the data pointer serves as input or output
// depending on the code. In most of these calls 1 means handled and 0 means not handled; the layer
// lookup is different.
TEST_F(Gfx3DTeste, ExecutarOperacaoAtendeOsCodigosDoModeloEZeroNosOutros) {
    CGfx3D v(nullptr);
    CGravadorMensagens janela;
    v.OnEscreverMensagem = janela.Escritor();
    CPonto* no = v.Modelo->Geometria.Nos.BuscarOuAdicionarNo(1, 2, 3, 0.01f);
    ASSERT_NE(no, nullptr);

    // The operation writes a pointer as its result, so the address of the pointer variable is what
    // gets passed.
    void* endereco = nullptr;
    EXPECT_EQ(v.ExecutarOperacao(0, OP_LEITURA | OP_ENDERECO_MODELO, &endereco), 1);
    EXPECT_EQ(endereco, v.Modelo.get());

    endereco = nullptr;
    EXPECT_EQ(CGfx3D::ExecutarOperacao(&v, no->Id, OP_LEITURA | OP_POR_ID | OP_NO_ENDERECO, &endereco), 1);
    EXPECT_EQ(endereco, no);
    // Starts non-null on purpose: an unknown id still counts as handled, and the operation must
    // overwrite the output with null rather than leave the old pointer there.
    endereco = &v;
    EXPECT_EQ(v.ExecutarOperacao(no->Id + 12345, OP_LEITURA | OP_POR_ID | OP_NO_ENDERECO, &endereco), 1);
    EXPECT_EQ(endereco, nullptr);

    // The message action ignores the view's mute flag.
    v.Flags.Silencioso = 1;
    // A writable array, because a string literal does not convert to a non-const data pointer.
    char texto[] = "Linha do modelo";
    EXPECT_EQ(v.ExecutarOperacao(0, OP_MENSAGEM, texto), 1);
    ASSERT_EQ(janela.Textos.size(), 1u);
    EXPECT_EQ(janela.Textos[0], "Linha do modelo");

    // Layers: the count, and "0" found without regard to case before any is added.
    std::int32_t n = 0;
    EXPECT_EQ(v.ExecutarOperacao(0, OP_LEITURA | OP_NUMERO_LAYERS, &n), 1);
    EXPECT_EQ(n, 1);
    char zero[] = "0", nova[] = "Nova";
    // For this code the result is the layer's position, so 0 is a valid answer and not a refusal.
    // "0" is found at position 0; "Nova" does not exist yet, is added at position 1 and brings the
    // count to 2.
    EXPECT_EQ(v.ExecutarOperacao(0, OP_LAYER_OBTER, zero), 0);
    EXPECT_EQ(v.ExecutarOperacao(0, OP_LAYER_OBTER, nova), 1);
    EXPECT_EQ(v.Modelo->Geometria.Layers.Count(), 2);

    // Codes that name no operation, and entities that are not there, are not handled (the
    // tables have their own tests).
    const int naoTratados[] = {OP_LEITURA | OP_BARRA_LAYER, OP_LEITURA | OP_BARRA_RAZAO, OP_BARRA_LAYER, OP_CARGA_NO,
                               OP_LEITURA | OP_CARGA_NO, 0x10014, 0x2000B, 0x7FFFF, 0xA0000};
    for (int codigo : naoTratados) {
        unsigned char buffer[16];
        // The fill pattern exposes stray writes: a code that is not handled must return 0 and also
        // leave all 16 bytes as they were.
        std::memset(buffer, 0xAB, sizeof buffer);
        EXPECT_EQ(v.ExecutarOperacao(0, codigo, buffer), 0) << std::hex << codigo;
        for (unsigned char b : buffer)
            EXPECT_EQ(b, 0xAB) << std::hex << codigo;
    }
    // A units request with nowhere to write its answer is refused, and so is the static form
    // called without a view. Both return 0 instead of dereferencing null.
    EXPECT_EQ(v.ExecutarOperacao(0, OP_LEITURA | OP_UNIDADES, nullptr), 0);
    EXPECT_EQ(CGfx3D::ExecutarOperacao(nullptr, 0, OP_LEITURA | OP_UNIDADES, texto), 0);
}

TEST_F(Gfx3DTeste, EscreverMensagemGuardaAUltimaEObedeceAoSilencio) {
    CGfx3D v(nullptr);
    v.EscreverMensagem("sem janela"); // unbound: silent, but kept
    EXPECT_EQ(v.UltimaMensagem, "sem janela");
    CGravadorMensagens janela;
    v.OnEscreverMensagem = janela.Escritor();
    v.EscreverMensagem("um");
    v.Flags.Silencioso = 1;
    // Muting stops only the forwarding to the window. UltimaMensagem is still replaced by "dois",
    // while the recorder keeps just "um".
    v.EscreverMensagem("dois");
    EXPECT_EQ(v.UltimaMensagem, "dois");
    EXPECT_EQ(janela.Textos, std::vector<std::string>{"um"});
    // Model code reaches the same line through the global record.
    v.Flags.Silencioso = 0;
    ContextoGlobal().HostMensagem.Executar("tres");
    EXPECT_EQ(janela.Textos.back(), "tres");
}

TEST_F(Gfx3DTeste, PastaDeTrabalhoJaExistenteEhAceitaESemMensagem) {
    fs::create_directories(WorkSpace());
    // create_directories leaves the mode subject to the umask. Replacing it with owner-only
    // permissions gives the folder the same mode whatever the environment.
    fs::permissions(trabalho, fs::perms::owner_all, fs::perm_options::replace);
    Tocar(WorkSpace() + "guardado.txt");
    CGfx3D v(nullptr);
    EXPECT_TRUE(ui.Mostrados().empty());
    // Creating a view does not clear the folder; only a new model or the teardown does.
    EXPECT_TRUE(fs::exists(WorkSpace() + "guardado.txt"));
}

TEST_F(Gfx3DTeste, PastaQueNaoPodeSerCriadaMostraAMensagemEEncerraOPrograma) {
    // The application object must exist before the view is built, because the test ends by running
    // its message loop.
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    fs::create_directories(trabalho);
    fs::permissions(trabalho, fs::perms::owner_all, fs::perm_options::replace);
    // An ordinary file already holding this name makes creating the directory fail, whatever
    // permissions the user has.
    Tocar(trabalho + "/WorkSpace"); // a file where the folder must go

    {
        // The view lives in its own block so that its teardown has also run before the messages
        // are counted. The single message expected below therefore covers both construction and
        // destruction.
        CGfx3D v(nullptr);
        // The initialiser runs to its end.
        EXPECT_EQ(v.PlanoOrto, 1);
        EXPECT_EQ(v.SemLinhaElastica, 1);
        ASSERT_TRUE(v.Exibir);
    }
    const auto mostrados = ui.Mostrados();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].tipo, plat::TipoTexto::Mensagem);
    EXPECT_EQ(mostrados[0].texto,
              "Não foi possível criar a pasta:" + WorkSpace() +
                  "\n\nEsta pasta é essencial para o funcionamento das ferramentas do Quelmar3D");
    // The teardown did not touch the file in the folder's place.
    EXPECT_TRUE(fs::is_regular_file(trabalho + "/WorkSpace"));

    // The application ends as soon as its message loop runs.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(Gfx3DTeste, PastaDeTrabalhoPrivadaRecusadaTambemEncerra) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    // Here the failure is one level higher than in the previous test, so the message must name the
    // private folder and not the WorkSpace folder inside it.
    Tocar(trabalho); // the private folder itself is a file
    { CGfx3D v(nullptr); }
    const auto mostrados = ui.Mostrados();
    ASSERT_EQ(mostrados.size(), 1u);
    // The folder named once, after the message's own words.
    EXPECT_EQ(mostrados[0].texto, "Não foi possível criar a pasta:" + trabalho +
                                      "\n\nEsta pasta é essencial para o funcionamento das ferramentas do Quelmar3D");
    EXPECT_TRUE(fs::is_regular_file(trabalho));
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(Gfx3DTeste, NomePadraoTomadoPorOutroNaoImpedeOInicio) {
    // The default private folder's name in the temporary folder, taken before the program ran.
    const char* antigos[2] = {std::getenv("TMPDIR"), std::getenv("XDG_RUNTIME_DIR")};
    // The text is copied because a later setenv or unsetenv may invalidate what getenv returned.
    // From then on the old pointers are only tested for null, to tell an unset variable from an
    // empty one.
    const std::string guardados[2] = {antigos[0] ? antigos[0] : "", antigos[1] ? antigos[1] : ""};
    setenv("TMPDIR", raiz.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    // The name ends in the effective user id: for user 1000 it is "quelmar3d-1000" under the
    // test's root.
    const std::string padrao = raiz + "/quelmar3d-" + std::to_string(geteuid());
    Tocar(padrao);
    plat::DefinirPastaTrabalho("");
    {
        CGfx3D v(nullptr);
        EXPECT_TRUE(ui.Mostrados().empty());
        const std::string pasta = CGfx3D::PastaWorkSpace();
        // rfind with position 0 is a prefix test. With the default name taken, the folder used
        // must be that name followed by "-" and some suffix.
        EXPECT_EQ(pasta.rfind(padrao + "-", 0), 0u) << pasta;
        EXPECT_TRUE(fs::is_directory(pasta));
    }
    EXPECT_TRUE(fs::is_regular_file(padrao));
    // Puts the environment back for the tests that follow. The checks above are EXPECT, not
    // ASSERT, so a failed one does not skip this loop.
    for (int i = 0; i < 2; ++i) {
        const char* nome = i == 0 ? "TMPDIR" : "XDG_RUNTIME_DIR";
        if (antigos[i])
            setenv(nome, guardados[i].c_str(), 1);
        else
            unsetenv(nome);
    }
}

TEST_F(Gfx3DTeste, NovoModeloEsvaziaModeloPavimentoNomeEPastaEAvisaAJanela) {
    std::vector<std::string> pedidos; // outlives the view, whose teardown also reports
    CGfx3D v(nullptr);
    v.Modelo->Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 100, 0, 0);
    v.Modelo->DadosPavimento = {1, 2, 3};
    v.Modelo->NomeArquivo = "/x/Galpão.bw3";
    Tocar(WorkSpace() + "a.tmp");
    // Clearing the folder removes the files directly inside it but leaves subfolders, as the
    // checks on "a.tmp" and "sub" show.
    fs::create_directory(WorkSpace() + "sub");
    // Bound only after the setup, so the list records just what NovoModelo reports: exactly one
    // UPDATE_IHM.
    v.OnMensagemGfx = [&](const std::string& nome, const void*) {
        pedidos.push_back(nome);
        return 0;
    };

    v.NovoModelo();
    EXPECT_EQ(v.Modelo->Geometria.Barras.Quantidade(), 0);
    EXPECT_EQ(v.Modelo->Geometria.Nos.Quantidade(), 0);
    EXPECT_TRUE(v.Modelo->DadosPavimento.empty());
    EXPECT_TRUE(v.Modelo->NomeArquivo.empty());
    EXPECT_FALSE(fs::exists(WorkSpace() + "a.tmp"));
    EXPECT_TRUE(fs::is_directory(WorkSpace() + "sub"));
    EXPECT_EQ(pedidos, std::vector<std::string>{"UPDATE_IHM"});
}

TEST_F(Gfx3DTeste, LimparWorkSpaceApagaLinksSemSegui_los) {
    CGfx3D v(nullptr);
    const std::string fora = raiz + "/fora.txt";
    Tocar(fora);
    fs::create_symlink(fora, WorkSpace() + "link");
    v.LimparWorkSpace();
    // symlink_status looks at the link itself. A plain exists would follow it and report on the
    // target, which is expected to survive.
    EXPECT_FALSE(fs::exists(fs::symlink_status(WorkSpace() + "link")));
    EXPECT_TRUE(fs::exists(fora));

    // An undo folder given as a link is not followed either.
    fs::create_directory(raiz + "/alvo");
    Tocar(raiz + "/alvo/_1.snp");
    fs::create_directory_symlink(raiz + "/alvo", raiz + "/desfazer");
    // The trailing slash makes a path lookup resolve the link to its target, where it looks like
    // an ordinary folder. This is the harder case for code that must notice the link.
    v.PastaDesfazer = raiz + "/desfazer/";
    v.ApagarArquivosDesfazer();
    EXPECT_TRUE(fs::exists(raiz + "/alvo/_1.snp"));
}

TEST_F(Gfx3DTeste, DestruicaoNaOrdem) {
    const std::string desfazer = raiz + "/desfazer/";
    fs::create_directories(desfazer);
    // Two files side by side in the undo folder: the one named in ListaDesfazer must go with the
    // view, and the unlisted one must stay.
    Tocar(desfazer + "_1.snp");
    Tocar(desfazer + "outro.snp");

    // Each initial value differs from the one expected at the end, so the test fails if the
    // callback never runs. The object is declared outside the view's block because the callback
    // writes to it during destruction.
    struct Estado {
        int estadoComando = -1;
        bool pronto = false, buffer = false, exibir = false, modelo = false;
        int barras = -1;
    } visto;
    {
        auto v = std::make_unique<CGfx3D>(nullptr);
        v->Modelo->Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 100, 0, 0);
        v->Modelo->Geometria.Barras.AdicionarBarraCoordenadas(100, 0, 0, 100, 100, 0);
        v->FilaComandos.Add("LINE");
        v->ListaDesfazer.Add("_1.snp");
        v->PastaDesfazer = desfazer;
        // Leaves a command halfway through, giving the teardown something to end. The state must
        // already be 0 when the model is emptied.
        v->Comando.Estado = ecPedirPonto;
        v->Comando.Passo = 3;
        Tocar(WorkSpace() + "trabalho.dxf");
#ifdef QM_PASTA_LIB_TESTE
        ASSERT_TRUE(v->BibliotecaPlugin.Carregar("Exemplo.dll", QM_PASTA_LIB_TESTE));
        v->ModuloPlugin = reinterpret_cast<S_PlugInModule*>(v.get());
#endif
        // The callback needs this raw pointer: unique_ptr's reset clears its stored pointer before
        // it deletes the object, so v.get() would be null during the destructor.
        CGfx3D* p = v.get();
        v->OnMensagemGfx = [&visto, p](const std::string& nome, const void*) {
            if (nome != "UPDATE_IHM") return 0;
            // The model is emptied with the command already ended and everything else alive.
            visto.estadoComando = p->Comando.Estado;
            visto.pronto = p->Pronto;
            visto.buffer = p->Buffer != nullptr;
            visto.exibir = p->Exibir != nullptr;
            visto.modelo = p->Modelo != nullptr;
            // The null test turns a wrong teardown order into a recorded -1 instead of a crash.
            visto.barras = p->Modelo ? p->Modelo->Geometria.Barras.Quantidade() : -1;
            return 0;
        };
        v.reset();
    }
    EXPECT_EQ(visto.estadoComando, 0);
    EXPECT_TRUE(visto.pronto);
    EXPECT_TRUE(visto.buffer);
    EXPECT_TRUE(visto.exibir);
    EXPECT_TRUE(visto.modelo);
    // Two bars were added, so 0 shows that the notice is sent after the model has been emptied,
    // not before.
    EXPECT_EQ(visto.barras, 0);

    EXPECT_FALSE(fs::exists(WorkSpace() + "trabalho.dxf"));
    EXPECT_FALSE(fs::exists(desfazer + "_1.snp"));
    EXPECT_TRUE(fs::exists(desfazer + "outro.snp"));
    // Nothing global keeps pointing at the view that is gone.
    EXPECT_FALSE(ContextoGlobal().HostOperacao.Ligada());
    EXPECT_FALSE(ContextoGlobal().HostMensagem.Ligado());
}

TEST_F(Gfx3DTeste, VistaTemporariaDestruidaNaoDesligaAPrincipal) {
    CGfx3D principal(nullptr);
    {
        CGfx3D mescla(nullptr); // takes the global record over
        EXPECT_EQ(ContextoGlobal().HostOperacao.Contexto, &mescla);
        principal.PreencherServicos(ContextoGlobal()); // the merge points it back
    }
    // On destruction a view may release the global record only if the record still points to it.
    // The inner view is gone by now, and the main view's registration must have survived.
    EXPECT_EQ(ContextoGlobal().HostOperacao.Contexto, &principal);
}
