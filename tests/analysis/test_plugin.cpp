// The host services of a plug-in's module record: the sample plug-in driving a prompt and a
// few operations through the interpreter, and a second thread calling in as the analysis
// library's calculation thread does.
#include <QCoreApplication>
#include <QThread>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Arquivos.h"
#include "C_Carga.h"
#include "C_Layer.h"
#include "ContextoGlobal.h"
#include "OperacoesHost.h"
#include "Sistema.h"
#include "FormatarValor.h"
#include "S_PlugInModule.h"
#include "Thread.h"
#include "view/HarnessComandos.h"

namespace fs = std::filesystem;

namespace {

class PluginTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        const std::string programa = raiz + "/programa/";
        fs::create_directories(programa);
        const fs::path exemplo = fs::path(QM_BIN_DIR) / "exemplo.so";
        ASSERT_TRUE(fs::exists(exemplo)) << exemplo;
        fs::copy_file(exemplo, programa + "exemplo.so");
        fs::copy_file(fs::path(QM_BIN_DIR) / "paralelo.so", programa + "paralelo.so");
        fs::copy_file(fs::path(QM_BIN_DIR) / "roteiro.so", programa + "roteiro.so");
        plat::DefinirPastaPrograma(programa);
    }
    void TearDown() override {
        HarnessComandos::TearDown();
        plat::DefinirPastaPrograma("");
    }

    using Rotina = void (*)(S_PlugInModule*, void*);
    // The test plug-in typed as "PLUGIN$roteiro.dll", running the routine with its data.
    void RodarRoteiro(Rotina rotina, void* dados) {
        plat::Biblioteca biblioteca;
        ASSERT_TRUE(biblioteca.Carregar("roteiro.so", raiz + "/programa/")) << biblioteca.Erro();
        const auto definir = reinterpret_cast<void (*)(Rotina, void*, bool)>(biblioteca.Simbolo("DefinirRoteiro"));
        ASSERT_NE(definir, nullptr);
        definir(rotina, dados, false);
        Executar({"PLUGIN$roteiro.dll"});
        definir(nullptr, nullptr, false);
    }
};

// The support goes at the foot of a column, a node a bar uses.
TEST_F(PluginTeste, ExemploPedePontoEPoeApoio) {
    Geo().Barras.AdicionarBarraCoordenadas(100, 200, 300, 100, 200, 0);
    Executar({"PLUGIN$exemplo.dll$2", "100,200,0"});
    ASSERT_EQ(Geo().Nos.Count(), 2);
    const CPonto& no = *Geo().Nos.No(1);
    EXPECT_EQ(no.X, 100.0f);
    EXPECT_EQ(no.Y, 200.0f);
    EXPECT_EQ(no.Z, 0.0f);
    EXPECT_EQ(std::vector<int>(no.Restricoes, no.Restricoes + 6), std::vector<int>(6, 1));
    ASSERT_EQ(Geo().Layers.Count(), 2);
    EXPECT_EQ(Geo().Layers.Layer(1)->Nome, "Apoios");
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: apoio no nó 1 (achado 1) de 2, layer 1"));
    EXPECT_TRUE(v->Ocioso());
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());

    // Interrupted at the point: nothing added.
    Executar({"PLUGIN$exemplo.dll$2", Esc()});
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: cancelado"));
    EXPECT_EQ(Geo().Nos.Count(), 2);
    EXPECT_TRUE(v->Ocioso());
}

// A plug-in asks the host to run another one (as the analysis library may).
TEST_F(PluginTeste, OperacaoExecutaOutroPlugin) {
    char nome[] = "exemplo.dll$3$7";
    EXPECT_EQ(v->ExecutarOperacao(0, OP_EXECUTAR_PLUGIN, nome), 1);
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: Estado 3, Passo 7"));
    // Its node, which no bar uses, went as its run ended.
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: nó 0"));
    EXPECT_EQ(Geo().Nos.Count(), 0);
    EXPECT_TRUE(v->Ocioso());
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
}

TEST_F(PluginTeste, OperacaoDeOutraThreadRodaNaThreadDaInterface) {
    S_PlugInModule modulo;
    v->PreencherServicos(&modulo);
    QThread* const interface = QCoreApplication::instance()->thread();
    std::vector<bool> naInterface;
    v->OnEscreverMensagem = [&](const std::string& texto) {
        naInterface.push_back(QThread::currentThread() == interface);
        Mensagens.Escrever(texto);
    };

    std::int32_t no = -2, nos = -2, ponto = -2;
    float resposta[3] = {7, 8, 9};
    std::string formatado;
    plat::ThreadTrabalho calculo([&] {
        no =
            modulo.HostAdicionarNo.Funcao(modulo.HostAdicionarNo.Contexto, -1, 1, 2, 3, modulo.ToleranciaNos);
        const auto op = modulo.HostOperacao;
        op.Funcao(op.Contexto, 0, OP_LEITURA | OP_NUM_NOS, &nos);
        op.Funcao(op.Contexto, 0, OP_MENSAGEM, const_cast<char*>("do cálculo"));
        modulo.HostMensagem.Funcao(modulo.HostMensagem.Contexto, "também");
        // A prompt waits in the interface's own loop: refused as interrupted, buffer untouched.
        ponto = modulo.HostPedirPonto.Funcao(modulo.HostPedirPonto.Contexto, "Ponto", resposta);
        modulo.HostFormatarValor.Funcao(&formatado, modulo.HostFormatarValor.Contexto, 0.5);
    });
    calculo.Iniciar();
    calculo.Esperar();
    EXPECT_EQ(calculo.Erro(), nullptr);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(nos, 1);
    EXPECT_EQ(ponto, 1);
    EXPECT_EQ(resposta[0], 7.0f);
    EXPECT_EQ(formatado, FormatarValor(0.5));
    EXPECT_EQ(naInterface, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Mensagens.Contem("do cálculo"));
    EXPECT_TRUE(Mensagens.Contem("também"));
    EXPECT_TRUE(v->Ocioso());
}

// The plug-in's entry waits for a thread of its own that calls the host: the calls are served
// (the windows' part once the entry has returned), never a freeze; its work is one undo step.
TEST_F(PluginTeste, ThreadDoPluginUsaOHostEnquantoAEntradaEspera) {
    v->IniciarDesfazer();
    Executar({"PLUGIN$paralelo.dll"});
    ASSERT_EQ(Geo().Nos.Count(), 2);
    ASSERT_EQ(Geo().Barras.Count(), 1);
    EXPECT_EQ(Geo().Nos.No(1)->X, 500.0f);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Mensagens.Contem("Paralelo: 2 nós, zoom 0"));
    EXPECT_TRUE(Mensagens.Contem(
        "**Operação 70001 recusada: uma thread do plugin não pode usar as janelas do programa"));
    EXPECT_TRUE(v->Ocioso());
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    ASSERT_TRUE(v->Desfazer());
    EXPECT_EQ(Geo().Nos.Count(), 0);
    EXPECT_EQ(Geo().Barras.Count(), 0);
}

TEST_F(PluginTeste, RegistroPreenchidoComTodosOsServicosDoHost) {
    S_PlugInModule modulo;
    v->PreencherServicos(&modulo);
    EXPECT_NE(modulo.HostOperacao.Funcao, nullptr);
    EXPECT_NE(modulo.HostFormatarValor.Funcao, nullptr);
    EXPECT_EQ(modulo.HostConsultarDados.Funcao, nullptr); // only the "PLUGIN$" loader writes it
    std::string texto;
    modulo.HostFormatarValor.Funcao(&texto, modulo.HostFormatarValor.Contexto, 0.0);
    EXPECT_EQ(texto, "0");

    // The program's own record carries the same services for the model code.
    const S_PlugInModule& global = ContextoGlobal();
    EXPECT_EQ(global.HostOperacao.Contexto, v.get());
    EXPECT_EQ(global.ComandoHost, &v->Comando);
    EXPECT_NE(global.HostFormatarValor.Funcao, nullptr);
    EXPECT_NE(global.HostPedirPonto.Funcao, nullptr);
    std::int32_t nos = -1;
    EXPECT_EQ(ContextoGlobal().HostOperacao.Executar(0, OP_LEITURA | OP_NUM_NOS, &nos), 1);
    EXPECT_EQ(nos, 0);
}

// A library run by "PLUGIN$" gets the data query but not the host's own value formatter.
TEST_F(PluginTeste, BibliotecaDoComandoTemConsultaSemFormatador) {
    bool visto = false, consulta = false, formatador = true;
    Executar({"PLUGIN$exemplo.dll$1", Tarefa([&] {
                  visto = v->ModuloPlugin != nullptr;
                  if (!visto) return;
                  consulta = v->ModuloPlugin->HostConsultarDados.Funcao != nullptr;
                  formatador = v->ModuloPlugin->HostFormatarValor.Funcao != nullptr;
              }),
              Esc()});
    EXPECT_TRUE(visto);
    EXPECT_TRUE(consulta);
    EXPECT_FALSE(formatador);
    EXPECT_TRUE(Mensagens.Contem("Plugin exemplo: cancelado"));
}

// ---------------------------------------------------------------- Geometry added by a plug-in

// A routine of host calls, as a plug-in makes them; every answer is kept (an address only
// as null or not).
struct Chamadas {
    S_PlugInModule* m = nullptr;
    std::vector<std::int64_t> respostas;

    std::int32_t Guardar(std::int32_t r) {
        respostas.push_back(r);
        return r;
    }
    std::int32_t No(float x, float y, float z) { return Mover(-1, x, y, z); }
    std::int32_t Mover(std::int32_t i, float x, float y, float z) {
        return Guardar(m->HostAdicionarNo.Funcao(m->HostAdicionarNo.Contexto, i, x, y, z, m->ToleranciaNos));
    }
    std::int32_t Barra(std::int32_t a, std::int32_t b) { return Religar(-1, a, b); }
    std::int32_t Religar(std::int32_t k, std::int32_t a, std::int32_t b) {
        return Guardar(m->HostAdicionarBarra.Funcao(m->HostAdicionarBarra.Contexto, k, a, b));
    }
    std::int32_t Op(std::int32_t indice, std::int32_t codigo, void* buffer = nullptr) {
        return Guardar(m->HostOperacao.Funcao(m->HostOperacao.Contexto, indice, codigo, buffer));
    }
    template <class T> std::int32_t Escrever(std::int32_t indice, std::int32_t codigo, T valor) {
        return Op(indice, codigo, &valor);
    }
    void* Endereco(std::int32_t indice, std::int32_t codigo) {
        void* endereco = nullptr;
        Op(indice, codigo | OP_LEITURA, &endereco);
        respostas.push_back(endereco != nullptr);
        return endereco;
    }
};

// Nodes on a grid, each also asked 0.009 away (the same node) and 0.011 away (a new one), the
// bars between them asked twice and reversed; a bar moved to other nodes and a node moved by
// position, each then found where it went.
void Grade(Chamadas& c) {
    std::vector<std::int32_t> nos;
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 6; ++j) {
            const float x = 100.0f * i, y = 100.0f * j;
            nos.push_back(c.No(x, y, 0));
            c.No(x + 0.009f, y, 0);
            c.No(x, y, -0.011f);
        }
    }
    for (std::size_t k = 0; k + 1 < nos.size(); ++k) {
        c.Barra(nos[k], nos[k + 1]);
        if (k % 5 == 0) c.Barra(nos[k + 1], nos[k]);
        if (k % 7 == 0) c.Barra(nos[k], nos[(k + 6) % nos.size()]);
    }
    const std::int32_t ultima = c.Barra(nos[3], nos[40]);
    c.Religar(ultima, nos[2], nos[3]); // onto a pair that has a bar already
    c.Barra(nos[3], nos[2]);
    c.Barra(nos[3], nos[40]);
    c.Mover(nos[10], 5000, 5000, 0);
    c.No(5000, 5000, 0.005f);
    c.No(100.0f * 1, 100.0f * 4, 0); // where the moved node was
    c.Barra(nos[10], nos[11]);
}

// Additions between operations: a node moved by an operation, a bar and its loose node
// deleted, renumbering, layers, loads, and a node moved through its address.
void ComOperacoes(Chamadas& c) {
    const std::int32_t a = c.No(0, 0, 0), b = c.No(100, 0, 0), d = c.No(200, 0, 0);
    const std::int32_t ab = c.Barra(a, b);
    c.Barra(b, d);
    const float longe[3] = {300, 0, 0};
    c.Op(d, OP_NO_COORDENADAS, const_cast<float*>(longe));
    c.No(300, 0, 0.004f);
    c.No(200, 0, 0);
    c.Escrever<std::int32_t>(ab, OP_BARRA_SELECIONADA, 1);
    c.Op(0, OP_EXCLUIR_SELECIONADOS);
    const std::int32_t a2 = c.No(0, 0, 0);
    c.Barra(a2, c.No(100, 0, 0));
    c.Barra(c.No(100, 0, 0), c.No(100, 100, 0));
    c.Op(0, OP_NO_RENUMERAR);
    c.Op(0, OP_BARRA_RENUMERAR);
    char layer[TamanhoNomeHost] = "Roteiro";
    const std::int32_t posicaoLayer = c.Op(0, OP_LAYER_OBTER, layer);
    const std::int32_t nova = c.Barra(c.No(100, 100, 0), c.No(0, 100, 0));
    c.Escrever<std::int32_t>(nova, OP_BARRA_LAYER, posicaoLayer);
    const float carga[6] = {0, 0, -10, 0, 0, 0};
    c.Escrever<std::int32_t>(c.Op(0, OP_CARGA_ADICIONAR, const_cast<float*>(carga)), OP_CARGA_NO,
                             c.No(100, 100, 0));
    const float distribuida[6] = {float(nova), 3, -2, -4, 0, 0};
    c.Op(0, OP_DISTRIBUIDA_ADICIONAR, const_cast<float*>(distribuida));
    const float apoio[6] = {1, 1, 1, 0, 0, 0};
    c.Op(c.No(0, 100, 0), OP_NO_VINCULOS, const_cast<float*>(apoio));
    c.Barra(c.No(0, 100, 0), c.No(0, 200, 0));
    // The node's address lets the plug-in move it behind the services.
    c.Escrever<std::int32_t>(c.No(0, 200, 0), OP_NO_ENDERECO, 777);
    if (auto* no = static_cast<CPonto*>(c.Endereco(777, OP_NO_ENDERECO))) no->X = 900;
    c.No(900, 200, 0.003f);
    c.Barra(c.No(0, 200, 0), c.No(900, 200, 0));
    for (int i = 0; i < 20; ++i)
        c.Barra(c.No(50.0f * i, 300, 0), c.No(50.0f * (i + 1), 300, 0));
}

// A model already there: a pair joined by two bars, a loose node, an unnumbered tail.
void Semente(CGeometria& g) {
    g.Barras.AdicionarBarraCoordenadas(0, 0, 0, 100, 0, 0);
    g.Barras.AdicionarBarraCoordenadas(100, 0, 0, 0, 0, 0);
    g.Barras.AdicionarBarraCoordenadas(100, 0, 0, 100, 100, 0);
    g.Nos.DefinirOuAdicionarNo(-1, 700, 700, 0, 0.01f);
    g.Barras.AdicionarBarraCoordenadas(0, 100, 0, 0, 200, 0);
}

// Nodes as number and position, bars as number, node numbers and layer, loads by element.
std::vector<std::string> Retrato(const CModelo& m) {
    std::vector<std::string> r;
    for (CEntidade* e : m.Geometria.Nos) {
        const auto* no = static_cast<CPonto*>(e);
        r.push_back(plat::FormatarC("no %d %g %g %g %d", no->Numero, no->X, no->Y, no->Z, no->Restricoes[0]));
    }
    for (CEntidade* e : m.Geometria.Barras) {
        const auto* b = static_cast<CLinha*>(e);
        r.push_back(plat::FormatarC("barra %d %d %d %s", b->Numero, b->NoInicial->Numero, b->NoFinal->Numero,
                                    b->Layer ? b->Layer->Nome.c_str() : "-"));
    }
    for (CEntidade* e : m.Carregamentos.Concentradas)
        {
        const CPonto* no = static_cast<CCConcentrada*>(e)->No;
        r.push_back(plat::FormatarC("carga %d", no ? no->Numero : -1));
    }
    for (CEntidade* e : m.Carregamentos.Distribuidas)
        {
        const CLinha* barra = static_cast<CCDistribuida*>(e)->Barra;
        r.push_back(plat::FormatarC("distribuida %d", barra ? barra->Numero : -1));
    }
    return r;
}

struct CasoRoteiro {
    const char* nome;
    void (*rotina)(Chamadas&);
    bool emThread;
};

// A bar whose two ends are one node: a line from a point to itself, and one 0.005 long, which
// the node tolerance joins. By every route that adds bars through the host's add-bar rule (the
// DXF importer, a plug-in's service, an import module) neither makes a bar, as a line drawn
// there does not; a 300 line makes one.
TEST_F(PluginTeste, BarraDeUmNoASiMesmoNaoEAdicionadaPorNenhumaVia) {
    // (x1, y1, z1, x2, y2, z2): the zero line, the 0.005 line, the 300 line.
    const float linhas[3][6] = {
        {1000, 0, 0, 1000, 0, 0}, {2000, 0, 0, 2000.005f, 0, 0}, {0, 0, 0, 300, 0, 0}};
    const auto texto = [](float v) { return plat::FormatarC("%.3f", double(v)); };
    const auto abrir = [this](const std::string& nome, const std::string& conteudo) {
        const std::string caminho = raiz + "/" + nome;
        ASSERT_TRUE(plat::GravarArquivoInteiro(caminho, conteudo));
        std::string c = caminho;
        EXPECT_EQ(v->AbrirArquivo(c, 1), 0);
    };
    fs::copy_file(fs::path(QM_BIN_DIR) / "imp_txt.so", raiz + "/programa/imp_txt.so");

    plat::Biblioteca biblioteca;
    ASSERT_TRUE(biblioteca.Carregar("roteiro.so", raiz + "/programa/")) << biblioteca.Erro();
    using Rotina = void (*)(S_PlugInModule*, void*);
    const auto definir =
        reinterpret_cast<void (*)(Rotina, void*, bool)>(biblioteca.Simbolo("DefinirRoteiro"));
    ASSERT_NE(definir, nullptr);

    struct Via {
        const char* nome;
        std::function<void()> importar;
    };
    // The plug-in's answers to its add-bar calls, and to a bar reconnected onto one node.
    std::vector<std::int32_t> respostas;
    const Via vias[] = {
        {"DXF",
         [&] {
             std::string dxf = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
             for (const auto& l : linhas) {
                 dxf += "0\r\nLINE\r\n";
                 const char* codigos[6] = {"10", "20", "30", "11", "21", "31"};
                 for (int k = 0; k < 6; ++k)
                     dxf += std::string(codigos[k]) + "\r\n" + texto(l[k]) + "\r\n";
             }
             abrir("desenho.dxf", dxf + "0\r\nENDSEC\r\n0\r\nEOF\r\n");
         }},
        {"serviço do plugin",
         [&] {
             v->NovoModelo();
             definir(
                 [](S_PlugInModule* m, void* d) {
                     auto& r = *static_cast<std::vector<std::int32_t>*>(d);
                     const auto no = [m](float x, float y, float z) {
                         return m->HostAdicionarNo.Funcao(m->HostAdicionarNo.Contexto, -1, x, y, z, m->ToleranciaNos);
                     };
                     const auto barra = [m](std::int32_t k, std::int32_t a, std::int32_t b) {
                         return m->HostAdicionarBarra.Funcao(m->HostAdicionarBarra.Contexto, k, a, b);
                     };
                     r.push_back(barra(-1, no(1000, 0, 0), no(1000, 0, 0)));
                     r.push_back(barra(-1, no(2000, 0, 0), no(2000.005f, 0, 0)));
                     const std::int32_t a = no(0, 0, 0);
                     const std::int32_t b = barra(-1, a, no(300, 0, 0));
                     r.push_back(b);
                     r.push_back(barra(b, a, a)); // the bar stays where it was
                 },
                 &respostas, false);
             Executar({"PLUGIN$roteiro.dll"});
             definir(nullptr, nullptr, false);
         }},
        {"módulo de importação",
         [&] {
             std::string txt;
             for (const auto& l : linhas) {
                 for (int k = 0; k < 6; ++k)
                     txt += texto(l[k]) + (k < 5 ? " " : "\n");
             }
             abrir("linhas.txt", txt);
             EXPECT_TRUE(Mensagens.Contem("imp_txt: 1 barras, 0 linhas ignoradas, unidade 1"));
         }},
    };
    for (const Via& via : vias) {
        SCOPED_TRACE(via.nome);
        Mensagens.Limpar();
        via.importar();
        ASSERT_EQ(Geo().Barras.Count(), 1);
        const CLinha& barra = *Geo().Barras.Barra(0);
        ASSERT_NE(barra.NoInicial, barra.NoFinal);
        EXPECT_FLOAT_EQ(barra.Comprimento(), 300.0f);
        EXPECT_EQ(barra.NoInicial->X, 0.0f);
        EXPECT_TRUE(v->Ocioso());
    }
    EXPECT_EQ(respostas, (std::vector<std::int32_t>{-1, -1, 0, -1}));
}

// What a plug-in adds comes out as the same calls made one by one outside any plug-in run, the
// nodes no bar uses kept until the end as in a run: the same answers, nodes, bars, numbers and
// loads, on its own thread or a thread of its own.
TEST_F(PluginTeste, GeometriaDoPluginIgualAChamadasAvulsas) {
    plat::Biblioteca biblioteca;
    ASSERT_TRUE(biblioteca.Carregar("roteiro.so", raiz + "/programa/")) << biblioteca.Erro();
    using Rotina = void (*)(S_PlugInModule*, void*);
    const auto definir = reinterpret_cast<void (*)(Rotina, void*, bool)>(biblioteca.Simbolo("DefinirRoteiro"));
    ASSERT_NE(definir, nullptr);

    const CasoRoteiro casos[] = {
        {"grade", &Grade, false},
        {"grade numa thread", &Grade, true},
        {"com operações", &ComOperacoes, false},
        {"com operações numa thread", &ComOperacoes, true},
    };
    for (const CasoRoteiro& caso : casos) {
        SCOPED_TRACE(caso.nome);
        v->NovoModelo();
        Semente(Geo());
        Chamadas avulsas;
        S_PlugInModule registro;
        v->PreencherServicos(&registro);
        avulsas.m = &registro;
        // Under a run's rule for the nodes no bar uses: kept meanwhile, freed at its end.
        Geo().Barras.ManterNosSoltos = true;
        caso.rotina(avulsas);
        Geo().Barras.ManterNosSoltos = false;
        v->RemoverNosSoltosDoPlugin();
        const std::vector<std::string> esperado = Retrato(*v->Modelo);

        v->NovoModelo();
        Semente(Geo());
        struct Dados {
            void (*rotina)(Chamadas&);
            Chamadas chamadas;
        } dados{caso.rotina, {}};
        definir(
            [](S_PlugInModule* m, void* d) {
                auto* dd = static_cast<Dados*>(d);
                dd->chamadas.m = m;
                dd->rotina(dd->chamadas);
            },
            &dados, caso.emThread);
        Executar({"PLUGIN$roteiro.dll"});
        EXPECT_EQ(dados.chamadas.respostas, avulsas.respostas);
        EXPECT_EQ(Retrato(*v->Modelo), esperado);
        EXPECT_TRUE(v->Ocioso());
    }
    definir(nullptr, nullptr, false);
}

// ---------------------------------------------------------------- Refused requests

// A request whose answer is a position or a count answers -1 when the host refuses it or its
// index names nothing: 0 is a position, and a plug-in uses the answer as one. A real plug-in
// library run by "PLUGIN$" makes each refused request and then uses the answers as a plug-in
// would: none reaches the user's load, state or layer, and the run changes nothing.
TEST_F(PluginTeste, PedidoRecusadoRespondeMenosUmQueNaoEPosicao) {

    // Two bars on three nodes on the layer "Vigas", the user's load 0 on node 1 in the first
    // state, and the self-weight state "PP", generated and locked.
    v->IniciarDesfazer();
    Geo().Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    Geo().Barras.AdicionarBarraCoordenadas(0, 0, 300, 500, 0, 300);
    CLayer* vigas = Geo().Layers.Adicionar("Vigas");
    for (CEntidade* e : Geo().Barras)
        static_cast<CLinha*>(e)->Layer = vigas;
    auto* carga = new CCConcentrada(Geo().Nos.No(1));
    carga->F[2] = -10;
    v->Modelo->Carregamentos.Concentradas.Add(carga);
    ASSERT_TRUE(v->Modelo->DefinirEstadoPesoProprio("PP", true));
    const std::int32_t pp = v->Modelo->Carregamentos.BuscarEstado("PP");
    ASSERT_EQ(pp, 1);
    // What the project would hold, and what an undo step would (the picture's marks aside).
    const std::string antes = ProjetoGravado("antes");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Pedido {
        const char* nome;
        std::int32_t indice, codigo;
        std::vector<float> reais; // the buffer as float32 ...
        std::string texto;        // ... or a text
        bool semBuffer = false;
        std::int32_t resposta = 0;
    };
    const std::string comprido(MaximoCaracteresNome + 1, 'n');
    std::vector<Pedido> pedidos = {
        {"carga no estado do peso próprio", pp, OP_CARGA_ADICIONAR, {0, 0, -5, 0, 0, 0}, ""},
        {"carga num estado que não há", 7, OP_CARGA_ADICIONAR, {0, 0, -5, 0, 0, 0}, ""},
        {"carga no estado -1", -1, OP_CARGA_ADICIONAR, {0, 0, -5, 0, 0, 0}, ""},
        {"estado sem nome", -1, OP_ESTADO_OBTER, {}, ""},
        {"estado de brancos", -1, OP_ESTADO_OBTER, {}, "   "},
        {"estado com caractere de controle", -1, OP_ESTADO_OBTER, {}, "Vento\x01"},
        {"estado com nome longo demais", -1, OP_ESTADO_OBTER, {}, comprido},
        {"estado com o nome do peso próprio", -1, OP_ESTADO_OBTER, {}, "pp", false, pp},
        {"estado renomeado como o peso próprio", 0, OP_ESTADO_OBTER, {}, "pp"},
        {"estado renomeado sem nome", 0, OP_ESTADO_OBTER, {}, ""},
        {"layer sem nome", 0, OP_LAYER_OBTER, {}, ""},
        {"layer com tabulação", 0, OP_LAYER_OBTER, {}, "Co\tlunas"},
        {"layer com nome longo demais", 0, OP_LAYER_OBTER, {}, comprido},
        {"layer que já há", 0, OP_LAYER_OBTER, {}, "VIGAS", false, 1},
        {"nó buscado onde não há número", 0, OP_LEITURA | OP_NO_BUSCAR, {nan, 0, 0}, ""},
        {"estados sem buffer", 0, OP_LEITURA | OP_NUM_ESTADOS, {}, "", true},
        {"apoios sem buffer", 0, OP_LEITURA | OP_NUM_APOIOS, {}, "", true},
        {"concentradas sem buffer", 0, OP_LEITURA | OP_NUM_CONCENTRADAS, {}, "", true},
        {"distribuídas sem buffer", 0, OP_LEITURA | OP_NUM_DISTRIBUIDAS, {}, "", true},
        {"concentradas de um estado que não há", 9, OP_LEITURA | OP_NUM_CONCENTRADAS_ESTADO, {0}, ""},
        {"distribuídas do estado -1", -1, OP_LEITURA | OP_NUM_DISTRIBUIDAS_ESTADO, {0}, ""},
    };
    for (Pedido& p : pedidos)
        if (p.resposta == 0) p.resposta = -1;
    struct Dados {
        std::vector<Pedido>* pedidos;
        std::int32_t pp;
        std::vector<std::int32_t> respostas;
        std::int32_t noDaCarga = 0, cargaNoPrimeiro = 0, layerDaBarra = 0;
    } dados{&pedidos, pp, {}};
    RodarRoteiro(
        [](S_PlugInModule* m, void* d) {
            auto& dd = *static_cast<Dados*>(d);
            const auto op = [m](std::int32_t i, std::int32_t c, void* b) {
                return m->HostOperacao.Funcao(m->HostOperacao.Contexto, i, c, b);
            };
            for (Pedido& p : *dd.pedidos) {
                std::vector<char> buffer(std::max<std::size_t>(64, p.texto.size() + 1), 0);
                if (!p.reais.empty()) std::memcpy(buffer.data(), p.reais.data(), p.reais.size() * sizeof(float));
                if (!p.texto.empty()) std::memcpy(buffer.data(), p.texto.c_str(), p.texto.size() + 1);
                dd.respostas.push_back(op(p.indice, p.codigo, p.semBuffer ? nullptr : buffer.data()));
            }
            // The answers used as positions, as a plug-in uses them.
            float forcas[6] = {0, 0, -5, 0, 0, 0};
            std::int32_t no2 = 2;
            dd.noDaCarga = op(op(dd.pp, OP_CARGA_ADICIONAR, forcas), OP_CARGA_NO, &no2);
            char vazio[8] = "";
            dd.cargaNoPrimeiro = op(op(-1, OP_ESTADO_OBTER, vazio), OP_CARGA_ADICIONAR, forcas);
            std::int32_t layer = op(0, OP_LAYER_OBTER, vazio);
            dd.layerDaBarra = op(1, OP_BARRA_LAYER, &layer);
        },
        &dados);

    ASSERT_EQ(dados.respostas.size(), pedidos.size());
    for (std::size_t i = 0; i < pedidos.size(); ++i)
        EXPECT_EQ(dados.respostas[i], pedidos[i].resposta) << pedidos[i].nome;
    EXPECT_EQ(dados.noDaCarga, 0);
    EXPECT_EQ(dados.cargaNoPrimeiro, -1);
    EXPECT_EQ(dados.layerDaBarra, 0);
    // Nothing changed: no undo step, not modified, the user's load on node 1, the bar on "Vigas".
    EXPECT_FALSE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_TRUE(ProjetoGravado("depois") == antes);
    ASSERT_EQ(v->Modelo->Carregamentos.Concentradas.Count(), 1);
    EXPECT_EQ(static_cast<CCConcentrada*>(v->Modelo->Carregamentos.Concentradas.Item(0))->No, Geo().Nos.No(1));
    EXPECT_EQ(Geo().Barras.Barra(1)->Layer, vigas);
    // Each refusal said why, in the editor's words.
    EXPECT_TRUE(Mensagens.Contem("**Operação 40004 recusada: O estado \"PP\" está travado: suas cargas são geradas "
                                 "pelo programa."));
    EXPECT_TRUE(Mensagens.Contem("**Operação 4003c recusada: O estado de ações precisa de um nome."));
    EXPECT_TRUE(Mensagens.Contem("**Operação 4003c recusada: O nome não pode ter mais de 254 caracteres."));
    EXPECT_TRUE(Mensagens.Contem("**Operação 60004 recusada: O nome não pode ter mais de 254 caracteres."));
    EXPECT_TRUE(Mensagens.Contem("**Operação 60004 recusada: O layer precisa de um nome."));
    EXPECT_TRUE(v->Ocioso());
}

// Names as long as the project file keeps (254 characters) go whole through the plug-in's
// requests, the run's undo step, UNDO and REDO, and a save read back: two states alike in their
// first 199 characters stay two, and a state named like the self-weight state up to there keeps
// its own loads. A name one character longer is refused, not cut.
TEST_F(PluginTeste, NomesLongosInteirosNoDesfazerENoArquivo) {
    v->IniciarDesfazer();
    Geo().Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);

    const std::string base(199, 'a');
    struct Dados {
        std::string pesoProprio, estado, maximo, demais, layer1, layer2;
        std::vector<std::int32_t> respostas;
    } d{base + "PP", base + "Q", std::string(MaximoCaracteresNome, 'm'), std::string(MaximoCaracteresNome + 1, 'm'),
        std::string(199, 'c') + "1", std::string(MaximoCaracteresNome - 1, 'c') + "2", {}};
    RodarRoteiro(
        [](S_PlugInModule* m, void* p) {
            auto& dd = *static_cast<Dados*>(p);
            const auto op = [m, &dd](std::int32_t i, std::int32_t c, void* b) {
                const std::int32_t r = m->HostOperacao.Funcao(m->HostOperacao.Contexto, i, c, b);
                dd.respostas.push_back(r);
                return r;
            };
            std::int32_t sim = 1;
            op(0, OP_NOME_ESTADO_PESO_PROPRIO, dd.pesoProprio.data());
            op(0, OP_ATUALIZAR_PESO_PROPRIO, &sim);
            const std::int32_t estado = op(-1, OP_ESTADO_OBTER, dd.estado.data());
            float forcas[6] = {0, 0, -7, 0, 0, 0};
            std::int32_t no = 1;
            op(op(estado, OP_CARGA_ADICIONAR, forcas), OP_CARGA_NO, &no);
            float distribuida[6] = {0, float(EIXO_GLOBAL_Z), -3, -3, 1, float(estado)};
            op(0, OP_DISTRIBUIDA_ADICIONAR, distribuida);
            op(-1, OP_ESTADO_OBTER, dd.maximo.data());
            op(-1, OP_ESTADO_OBTER, dd.demais.data());
            op(0, OP_LAYER_OBTER, dd.layer1.data());
            op(0, OP_LAYER_OBTER, dd.layer2.data());
            op(0, OP_LAYER_OBTER, dd.demais.data());
        },
        &d);
    EXPECT_EQ(d.respostas, (std::vector<std::int32_t>{1, 1, 2, 0, 1, 1, 3, -1, 1, 2, -1}));

    // The states and layers by name, and the loads of the long state (2), which the self-weight
    // would rewrite were it taken for the self-weight state.
    const auto retrato = [](const CModelo& m) {
        std::vector<std::string> r{m.NomeEstadoPesoProprio};
        for (int i = 0; i < m.Carregamentos.NumeroEstados(); ++i)
            r.push_back(m.Carregamentos.NomeEstado(i));
        for (CEntidade* e : m.Geometria.Layers)
            r.push_back(static_cast<CLayer*>(e)->Nome);
        for (CEntidade* e : m.Carregamentos.Concentradas)
            if (const auto* c = static_cast<CCConcentrada*>(e); c->Estado == 2)
                r.push_back(plat::FormatarC("carga %g", double(c->F[2])));
        for (CEntidade* e : m.Carregamentos.Distribuidas)
            if (const auto* c = static_cast<CCDistribuida*>(e); c->Estado == 2)
                r.push_back(plat::FormatarC("distribuída %d %g", c->Eixo, c->Qi));
        return r;
    };
    const std::vector<std::string> esperado = {d.pesoProprio, "Estado1", d.pesoProprio, d.estado, d.maximo,
                                               "0", d.layer1, d.layer2, "carga -7", "distribuída 7 -3"};
    EXPECT_EQ(retrato(*v->Modelo), esperado);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    Executar({"UNDO"});
    EXPECT_EQ(v->Modelo->Carregamentos.NumeroEstados(), 1);
    Executar({"REDO"});
    EXPECT_EQ(retrato(*v->Modelo), esperado);
    // The update after the redo regenerates the self-weight: the long state is not it.
    v->Modelo->Atualizar(true);
    EXPECT_EQ(retrato(*v->Modelo), esperado);

    const std::string arquivo = raiz + "/longos.bw3";
    ASSERT_TRUE(v->SalvarNativo(arquivo));
    CGfx3D lido(0, 0, -256, nullptr);
    ASSERT_TRUE(lido.LerNativo(arquivo, true));
    EXPECT_EQ(retrato(*lido.Modelo), esperado);
    EXPECT_TRUE(Mensagens.Contem("**Operação 4003c recusada: O nome não pode ter mais de 254 caracteres."));
}

// A drawing imported brings its layers by name through the host's request: a name the model
// refuses (a control character, more than it keeps) answers -1, says why, and the line stays a
// bar on layer "0", by the DXF importer and by an import module alike; no other layer is taken
// or recoloured for it.
TEST_F(PluginTeste, LayerRecusadoNaImportacaoDeixaABarraNoLayerZero) {
    fs::copy_file(fs::path(QM_BIN_DIR) / "imp_txt.so", raiz + "/programa/imp_txt.so");
    const auto abrir = [this](const std::string& nome, const std::string& conteudo) {
        const std::string caminho = raiz + "/" + nome;
        ASSERT_TRUE(plat::GravarArquivoInteiro(caminho, conteudo));
        std::string c = caminho;
        EXPECT_EQ(v->AbrirArquivo(c, 1), 0);
    };
    const std::string comprido(MaximoCaracteresNome + 1, 'l');
    const struct {
        const char* nome;
        std::function<void()> importar;
        const char* motivo;
    } vias[] = {
        {"DXF com tabulação",
         [&] {
             abrir("desenho.dxf", "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nTABLE\r\n2\r\nLAYER\r\n0\r\nLAYER\r\n2\r\n"
                                  "Co\tlunas\r\n62\r\n3\r\n70\r\n0\r\n0\r\nENDTAB\r\n0\r\nENDSEC\r\n"
                                  "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\nCo\tlunas\r\n10\r\n0\r\n20\r\n0\r\n"
                                  "30\r\n0\r\n11\r\n300\r\n21\r\n0\r\n31\r\n0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n");
         },
         "O nome não pode ter quebra de linha, tabulação nem outro caractere de controle."},
        {"módulo de importação com nome longo demais",
         [&] { abrir("linhas.txt", "0 0 0 300 0 0 " + comprido + "\n"); },
         "O nome não pode ter mais de 254 caracteres."},
    };
    for (const auto& via : vias) {
        SCOPED_TRACE(via.nome);
        Mensagens.Limpar();
        via.importar();
        ASSERT_EQ(Geo().Barras.Count(), 1);
        ASSERT_EQ(Geo().Layers.Count(), 1);
        const CLayer& zero = *Geo().Layers.Layer(0);
        EXPECT_EQ(Geo().Barras.Barra(0)->Layer, &zero);
        EXPECT_EQ(zero.Nome, "0");
        EXPECT_NE(zero.Cor, 0x00FF00); // the refused layer's colour 3
        EXPECT_TRUE(Mensagens.Contem(std::string("**Operação 60004 recusada: ") + via.motivo));
        for (const std::string& linha : Mensagens.Linhas)
            EXPECT_EQ(linha.find("**Operação 1"), std::string::npos) << linha;
    }
}

} // namespace
