// A plug-in typed in the main window's command line whose threads call the host while the
// interface thread waits for them: in the plug-in's entry, or in a handler of the plug-in's own
// form or timer. The host's own handlers never see such a thread's call return under them.
#include "JanelaTeste.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Arquivos.h"
#include "C_Carga.h"
#include "F_Configuracao.h"
#include "FormularioQt.h"
#include "Numeros.h"
#include "OperacoesHost.h"
#include "S_PlugInModule.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "WinMain.h"
#include "sComando.h"

namespace fs = std::filesystem;

namespace {

// Ends the test program when what it watches has not come back within the deadline: a call
// that waits for good fails the test in seconds, not at the runner's timeout. On a sound run
// it only waits to be dismissed.
class Vigia {
public:
    Vigia(std::string oQue, std::chrono::seconds prazo)
        : oQue_(std::move(oQue)), thread_([this, prazo] {
              std::unique_lock<std::mutex> l(m_);
              if (cv_.wait_for(l, prazo, [this] { return fim_; })) return;
              std::fprintf(stderr, "Travou: %s\n", plat::AnsiParaUtf8(oQue_).c_str());
              std::fflush(stderr);
              std::abort();
          }) {}
    ~Vigia() {
        {
            const std::lock_guard<std::mutex> l(m_);
            fim_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::string oQue_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fim_ = false;
    std::thread thread_;
};

using Rotina = void (*)(S_PlugInModule*, void*);

// The node the plug-in adds at the point (or the one already there, within its tolerance).
std::int32_t AdicionarNo(S_PlugInModule* m, float x, float y, float z) {
    return m->HostAdicionarNo.Funcao(m->HostAdicionarNo.Contexto, -1, x, y, z, m->ToleranciaNos);
}

std::int32_t AdicionarBarra(S_PlugInModule* m, std::int32_t noInicial, std::int32_t noFinal) {
    return m->HostAdicionarBarra.Funcao(m->HostAdicionarBarra.Contexto, -1, noInicial, noFinal);
}

// A bar from (0, 700, 0) to (300, 700, 0) on two nodes of its own.
void AdicionarBarraNova(S_PlugInModule* m) {
    const std::int32_t a = AdicionarNo(m, 0, 700, 0), b = AdicionarNo(m, 300, 700, 0);
    AdicionarBarra(m, a, b);
}

class PluginJanelaTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        fs::copy_file(fs::path(QM_BIN_DIR) / "roteiro.so", programa + "roteiro.so");
        fs::copy_file(fs::path(QM_BIN_DIR) / "banzo.so", programa + "banzo.so");
        ASSERT_TRUE(biblioteca.Carregar("roteiro.so", programa)) << biblioteca.Erro();
        definir = reinterpret_cast<void (*)(Rotina, void*, bool)>(biblioteca.Simbolo("DefinirRoteiro"));
        ASSERT_NE(definir, nullptr);
    }
    void TearDown() override {
        if (definir) definir(nullptr, nullptr, false);
        if (definirPrograma) definirPrograma(nullptr, nullptr, false);
        plat::DefinirArquivoRegistro("");
        UnidadeComprimentoAtual = UNID_CM;
        UnidadeForcaAtual = UNID_KGF;
        JanelaTeste::TearDown();
    }
    // The plug-in's routine runs on the entry's own thread when the user types its command;
    // `aoFim` runs as the entry returns, before the run ends and frees the nodes the plug-in
    // left without a bar.
    void Rodar(Rotina rotina, void* dados, std::function<void()> aoFim = {}) {
        struct Entrada {
            Rotina rotina;
            void* dados;
            std::function<void()> aoFim;
        } entrada{rotina, dados, std::move(aoFim)};
        definir(
            [](S_PlugInModule* m, void* d) {
                auto& e = *static_cast<Entrada*>(d);
                e.rotina(m, e.dados);
                if (e.aoFim) e.aoFim();
            },
            &entrada, false);
        Digitar("PLUGIN$roteiro.dll");
        definir(nullptr, nullptr, false);
    }

    // The plug-in typed as `comando`: while it asks for a text the user does `rota`, and answers
    // "B" when it asks again (after `antesDaResposta`, once what the user did has run); the
    // prompts the user's command opens meanwhile take `respostas` in turn, and any other prompt
    // is left with Esc. Whether the user acted, and whether the answer was typed.
    struct Pergunta {
        bool agiu = false, respondeu = false;
    };
    Pergunta RodarPerguntando(const std::string& comando, const std::function<void()>& rota, const char* nome,
                              const std::function<void()>& antesDaResposta = {},
                              const std::vector<std::string>& respostas = {}) {
        Pergunta p;
        std::size_t respondidas = 0;
        plat::Entradas().DefinirFuncaoSeca([&](plat::FilaEntrada& fila) {
            const bool esperando = V().Flags.PluginAtivo && V().Comando.Estado == ecPedirTexto;
            if (esperando && !p.agiu) {
                p.agiu = true;
                rota();
                return;
            }
            if (esperando && !p.respondeu) {
                p.respondeu = true;
                if (antesDaResposta) antesDaResposta();
                Digitar("B");
                return;
            }
            if (!esperando && p.agiu && !p.respondeu && respondidas < respostas.size()) {
                Digitar(respostas[respondidas++]);
                return;
            }
            plat::Entrada esc;
            esc.Tipo = plat::TipoEntrada::Esc;
            fila.Adicionar(esc);
        });
        {
            const Vigia vigia(nome, std::chrono::seconds(60));
            Digitar(comando);
        }
        plat::Entradas().DefinirFuncaoSeca(nullptr);
        return p;
    }
    // The chord plug-in typed with its y (3 m), its bars' name asked as above.
    Pergunta RodarBanzo(const std::function<void()>& rota, const char* nome) {
        return RodarPerguntando("PLUGIN$banzo.dll$3", rota, nome);
    }
    // What the test plug-in does before it asks for a text, and after the answer.
    struct Etapas {
        std::function<void(S_PlugInModule*)> antes, depois;
    };
    // The test plug-in running the steps around its question, asked as above.
    Pergunta RodarEtapas(const Etapas& etapas, const std::function<void()>& rota, const char* nome,
                         const std::function<void()>& antesDaResposta = {},
                         const std::vector<std::string>& respostas = {}) {
        definir(
            [](S_PlugInModule* m, void* d) {
                const auto& e = *static_cast<const Etapas*>(d);
                if (e.antes) e.antes(m);
                char texto[TamanhoRespostaTextoHost] = {};
                m->HostPedirTexto.Funcao(m->HostPedirTexto.Contexto, "Nome", texto);
                if (e.depois) e.depois(m);
            },
            const_cast<Etapas*>(&etapas), false);
        const Pergunta p = RodarPerguntando("PLUGIN$roteiro.dll", rota, nome, antesDaResposta, respostas);
        definir(nullptr, nullptr, false);
        return p;
    }

    // As RodarEtapas, where the prompts the user's command opens take `respostas` in turn
    // (then Esc).
    Pergunta RodarEtapasRespondendo(const Etapas& etapas, const std::function<void()>& rota,
                                    const std::vector<std::string>& respostas, const char* nome) {
        return RodarEtapas(etapas, rota, nome, {}, respostas);
    }

    // Two bars joined as a composite beam in a new project, saved; the test plug-in installed as
    // the composite-beam program's library (its folder from the registry), its routine set by
    // definirPrograma.
    void PrepararProgramaVigaMista() {
        AbrirNovoProjeto();
        CListaLinhas& barras = M().Geometria.Barras;
        CLinha* b1 = barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0));
        CLinha* b2 = barras.Barra(barras.AdicionarBarraCoordenadas(300, 0, 0, 600, 0, 0));
        for (CLinha* b : {b1, b2})
            b->Tipo = 4;
        b1->Liberacoes[4] = b2->Liberacoes[10] = true;
        b1->Selecionado = b2->Selecionado = true;
        ASSERT_TRUE(M().Travamentos.CriarVigaMista());
        barras.DefinirSelecao(false);
        M().Atualizar(true);
        ASSERT_EQ(janela->ExecutarComando("SAVE"), 1);
        const std::string pasta = raiz + "/qac/";
        fs::create_directories(pasta);
        fs::copy_file(fs::path(QM_BIN_DIR) / "roteiro.so", pasta + "quelmarACd.so");
        plat::GravarArquivoInteiro(raiz + "/registro.ini",
                                   "[Software\\Brenhal\\QuelmarAC]\r\nDiretorio=" + pasta + "\r\n");
        plat::DefinirArquivoRegistro(raiz + "/registro.ini");
        ASSERT_TRUE(programaVigaMista.Carregar("quelmarACd.so", pasta)) << programaVigaMista.Erro();
        definirPrograma =
            reinterpret_cast<void (*)(Rotina, void*, bool)>(programaVigaMista.Simbolo("DefinirRoteiro"));
        ASSERT_NE(definirPrograma, nullptr);
        V().VigaMistaInstalada = 1;
    }
    // The design page, opened on a model taken as analysed, without designing it.
    void AbrirPaginaDimensionamento() {
        M().Analisado = true;
        ui.Responder(plat::IDNO); // "Atualizar dados do dimensionamento?"
        janela->MudarPagina(CGfx3D::PaginaDimensionamento);
        ASSERT_EQ(V().Pagina, CGfx3D::PaginaDimensionamento);
    }

    plat::Biblioteca biblioteca;
    void (*definir)(Rotina, void*, bool) = nullptr;
    plat::Biblioteca programaVigaMista;
    void (*definirPrograma)(Rotina, void*, bool) = nullptr;
};

// What the plug-in's thread does: 100 nodes in a row, each call's return counted.
struct Adicao {
    std::atomic<int> retornos{0};
    QWidget* janela = nullptr; // the main window, for a form that opens over it

    void Adicionar(S_PlugInModule* m) {
        const auto no = m->HostAdicionarNo;
        for (int i = 0; i < 100; ++i) {
            no.Funcao(no.Contexto, -1, 10.0f * i, 0, 0, m->ToleranciaNos);
            ++retornos;
        }
    }
    // A thread of the plug-in's that adds, waited for without handling any event.
    void AdicionarNumaThreadEEsperar(S_PlugInModule* m) {
        std::thread t([this, m] { Adicionar(m); });
        t.join();
    }
};

// The plug-in's own form: its button's handler starts the thread and waits for it, then
// closes the form. A timer of the plug-in's presses the button once the form runs.
void FormularioEspera(S_PlugInModule* m, Adicao& a, QWidget* dono) {
    QDialog formulario(dono);
    auto* botao = new QPushButton(QStringLiteral("Gerar"), &formulario);
    QObject::connect(botao, &QPushButton::clicked, &formulario, [&] {
        a.AdicionarNumaThreadEEsperar(m);
        formulario.accept();
    });
    QTimer::singleShot(0, botao, &QPushButton::click);
    formulario.exec();
}

// The entry waits for its thread, or a handler of the entry's own loop does (a form's button,
// alone or over the main window, a timer of its own): every call returns and every node is
// there, never a freeze.
TEST_F(PluginJanelaTeste, ThreadDoPluginEsperadaPelaEntradaOuPorUmHandlerDoPlugin) {
    const struct {
        const char* nome;
        Rotina rotina;
    } casos[] = {
        {"a entrada espera a thread",
         [](S_PlugInModule* m, void* d) { static_cast<Adicao*>(d)->AdicionarNumaThreadEEsperar(m); }},
        {"o botão de um formulário do plugin espera a thread",
         [](S_PlugInModule* m, void* d) { FormularioEspera(m, *static_cast<Adicao*>(d), nullptr); }},
        {"o botão de um formulário sobre a janela principal espera a thread",
         [](S_PlugInModule* m, void* d) {
             auto& a = *static_cast<Adicao*>(d);
             FormularioEspera(m, a, a.janela);
         }},
        {"um timer do plugin espera a thread",
         [](S_PlugInModule* m, void* d) {
             auto& a = *static_cast<Adicao*>(d);
             QEventLoop laco;
             QTimer relogio;
             relogio.setSingleShot(true);
             QObject::connect(&relogio, &QTimer::timeout, &laco, [&] {
                 a.AdicionarNumaThreadEEsperar(m);
                 laco.quit();
             });
             relogio.start(0);
             laco.exec();
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Adicao adicao;
        adicao.janela = janela.get();
        int nosAoFim = -1;
        {
            const Vigia vigia(caso.nome, std::chrono::seconds(30));
            Rodar(caso.rotina, &adicao, [&] { nosAoFim = M().Geometria.Nos.Count(); });
        }
        EXPECT_EQ(adicao.retornos, 100);
        EXPECT_EQ(nosAoFim, 100);
        // No bar uses them: they went as the run ended.
        EXPECT_EQ(M().Geometria.Nos.Count(), 0);
        EXPECT_TRUE(V().Ocioso());
    }
}

// A plug-in that asks its user while a thread of its own adds nodes. Each answer is typed in
// the main window's command line, as the user would, once the thread has come back from a call
// since the prompt began (or has ended): the prompt's loop and the thread's calls overlap.
struct Perguntas {
    QWidget* janela = nullptr;
    std::function<void(const std::string&)> digitar; // a line typed in the command line
    int nos = 0;                                     // the thread adds them
    int perguntas = 0;                               // the entry asks them in a row
    std::atomic<int> retornos{0};
    std::vector<std::int32_t> indices; // each node's index as the host gave it to the thread
    std::function<void()> antes;       // what the user does before each answer
    int respondidas = 0;
    // The thread's own prompts: each result, and whether its buffer stayed as it was.
    std::vector<int> recusas;
    bool intocados = true;
    std::intptr_t dadosGeracao = 0; // the data query the thread made

    void Adicionar(S_PlugInModule* m) {
        const auto no = m->HostAdicionarNo;
        for (int i = 0; i < nos; ++i) {
            indices.push_back(no.Funcao(no.Contexto, -1, 10.0f * i, 0, 0, m->ToleranciaNos));
            ++retornos;
        }
    }
    void Responder(std::vector<std::string> linhas, int desde) {
        QMetaObject::invokeMethod(
            janela,
            [this, linhas, desde] {
                if (retornos == desde && retornos < nos) return Responder(linhas, desde);
                if (antes) antes();
                for (const std::string& l : linhas)
                    digitar(l);
            },
            Qt::QueuedConnection);
    }
    // Prompt k, of the six kinds in turn, with its answer checked.
    void Perguntar(S_PlugInModule* m, int k) {
        const std::string n = std::to_string(k);
        int r = -1;
        switch (k % 6) {
        case 0: {
            Responder({n}, retornos);
            std::int32_t valor = -1;
            r = m->HostPedirInteiro.Funcao(m->HostPedirInteiro.Contexto, "Inteiro", &valor);
            EXPECT_EQ(valor, k);
            break;
        }
        case 1: {
            Responder({n + ".5"}, retornos);
            float valor = -1;
            r = m->HostPedirReal.Funcao(m->HostPedirReal.Contexto, "Real", &valor);
            EXPECT_EQ(valor, k + 0.5f);
            break;
        }
        case 2: {
            Responder({"T" + n}, retornos);
            char texto[TamanhoRespostaTextoHost] = {};
            r = m->HostPedirTexto.Funcao(m->HostPedirTexto.Contexto, "Texto", texto);
            EXPECT_STREQ(texto, ("T" + n).c_str());
            break;
        }
        case 3: {
            Responder({n + ",1,2"}, retornos);
            float p[3] = {-1, -1, -1};
            r = m->HostPedirPonto.Funcao(m->HostPedirPonto.Contexto, "Ponto", p);
            EXPECT_EQ(p[0], static_cast<float>(k));
            EXPECT_EQ(p[1], 1.0f);
            EXPECT_EQ(p[2], 2.0f);
            break;
        }
        case 4: {
            Responder({"b"}, retornos);
            char escolha[TamanhoRespostaTextoHost] = {};
            r = m->HostPedirOpcao.Funcao(m->HostPedirOpcao.Contexto, "Opção", "*A B C", escolha);
            EXPECT_STREQ(escolha, "B");
            EXPECT_EQ(m->ComandoHost->RespostaInteira, 1);
            break;
        }
        default:
            Responder({"tudo", "ENTER"}, retornos);
            r = m->HostSelecionar.Funcao(m->HostSelecionar.Contexto, "Nós", EntradaComando::Nos, 0);
        }
        EXPECT_EQ(r, 0) << "pergunta " << k;
        if (r == 0) ++respondidas;
    }
    void PerguntarEnquantoAdiciona(S_PlugInModule* m) {
        std::thread t([this, m] { Adicionar(m); });
        for (int k = 0; k < perguntas; ++k)
            Perguntar(m, k);
        t.join();
    }
    // The thread asks the six prompts itself before it adds: each one is refused, its buffer as
    // it was.
    void ThreadPergunta(S_PlugInModule* m) {
        std::thread t([this, m] {
            std::int32_t inteiro = 7;
            float real = 7, ponto[3] = {7, 7, 7};
            char texto[TamanhoRespostaTextoHost] = "antes", escolha[TamanhoRespostaTextoHost] = "antes";
            recusas = {m->HostPedirInteiro.Funcao(m->HostPedirInteiro.Contexto, "Inteiro", &inteiro),
                       m->HostPedirReal.Funcao(m->HostPedirReal.Contexto, "Real", &real),
                       m->HostPedirTexto.Funcao(m->HostPedirTexto.Contexto, "Texto", texto),
                       m->HostPedirPonto.Funcao(m->HostPedirPonto.Contexto, "Ponto", ponto),
                       m->HostSelecionar.Funcao(m->HostSelecionar.Contexto, "Nós", EntradaComando::Nos, 0),
                       m->HostPedirOpcao.Funcao(m->HostPedirOpcao.Contexto, "Opção", "*A B", escolha)};
            intocados = inteiro == 7 && real == 7 && ponto[0] == 7 && ponto[1] == 7 && ponto[2] == 7 &&
                        std::strcmp(texto, "antes") == 0 && std::strcmp(escolha, "antes") == 0;
            dadosGeracao = m->HostConsultarDados.Funcao(m->HostConsultarDados.Contexto, 0x50022);
            Adicionar(m);
        });
        t.join();
    }
};

// The plug-in asks while its thread adds: in its entry, in its own form's button handler, or
// 40 prompts of every kind in a row while 3,000 nodes go in. Every prompt takes its typed answer,
// every call of the thread returns and its node is there, and the interpreter ends idle. The
// thread's own prompts are refused and leave its buffers alone; its data query is answered.
TEST_F(PluginJanelaTeste, PluginPerguntaEnquantoSuaThreadAdiciona) {
    const struct {
        const char* nome;
        Rotina rotina;
        int nos, perguntas;
    } casos[] = {
        {"a entrada pergunta enquanto a thread adiciona",
         [](S_PlugInModule* m, void* d) { static_cast<Perguntas*>(d)->PerguntarEnquantoAdiciona(m); }, 1000, 1},
        {"o botão de um formulário do plugin pergunta enquanto a thread adiciona",
         [](S_PlugInModule* m, void* d) {
             auto& p = *static_cast<Perguntas*>(d);
             QDialog formulario;
             auto* botao = new QPushButton(QStringLiteral("Gerar"), &formulario);
             QObject::connect(botao, &QPushButton::clicked, &formulario, [&] {
                 p.PerguntarEnquantoAdiciona(m);
                 formulario.accept();
             });
             QTimer::singleShot(0, botao, &QPushButton::click);
             formulario.exec();
         },
         1000, 6},
        {"a própria thread pergunta",
         [](S_PlugInModule* m, void* d) { static_cast<Perguntas*>(d)->ThreadPergunta(m); }, 100, 0},
        {"40 perguntas seguidas enquanto a thread adiciona 3000 nós",
         [](S_PlugInModule* m, void* d) { static_cast<Perguntas*>(d)->PerguntarEnquantoAdiciona(m); }, 3000, 40},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Perguntas p;
        p.janela = janela.get();
        p.digitar = [this](const std::string& linha) { Digitar(linha); };
        p.nos = caso.nos;
        p.perguntas = caso.perguntas;
        int nosAoFim = -1;
        {
            const Vigia vigia(caso.nome, std::chrono::seconds(60));
            Rodar(caso.rotina, &p, [&] { nosAoFim = M().Geometria.Nos.Count(); });
        }
        EXPECT_EQ(p.respondidas, caso.perguntas);
        EXPECT_EQ(p.retornos, caso.nos);
        EXPECT_EQ(nosAoFim, caso.nos);
        EXPECT_EQ(M().Geometria.Nos.Count(), 0);
        EXPECT_TRUE(V().Ocioso());
        if (caso.perguntas == 0) {
            EXPECT_EQ(p.recusas, std::vector<int>(6, 1));
            EXPECT_TRUE(p.intocados);
            EXPECT_EQ(p.dadosGeracao, reinterpret_cast<std::intptr_t>(&M().Geometria.DadosGeracao));
        }
    }
}

// While the entry asks and its thread adds, the commands that would replace the model or roll
// it back under the plug-in (its later indices would name other nodes) are given before each
// answer: typed, from a menu or from a toolbar button. Each is refused with the message, shows
// and asks nothing; the prompt waits on and takes its answer, and every node is at the index
// the plug-in got for it.
TEST_F(PluginJanelaTeste, TrocaDoModeloRecusadaEnquantoOPluginPergunta) {
    const std::string mensagem = CGfx3D::MensagemTrocaDuranteOPlugin;
    const auto digitar = [this](std::vector<std::string> linhas) {
        return std::function<void()>([this, linhas] {
            for (const std::string& l : linhas)
                Digitar(l);
        });
    };
    const auto menu = [this](const char* nome) {
        return std::function<void()>([this, nome] {
            QAction* a = janela->findChild<QAction*>(nome);
            ASSERT_NE(a, nullptr) << nome;
            a->trigger();
        });
    };
    const struct {
        const char* nome;
        std::function<void()> rota;
        int recusas; // refusals before each answer
        int nos, perguntas;
    } casos[] = {
        {"UNDO e NEW digitados", digitar({"UNDO", "NEW"}), 2, 1500, 6},
        {"REDO digitado", digitar({"REDO"}), 1, 200, 1},
        {"Novo pelo botão da barra", [this] { janela->SB_Novo->click(); }, 1, 200, 1},
        {"Abrir pelo menu", menu("mnu_Abrir"), 1, 200, 1},
        {"open_new digitado", digitar({"open_new"}), 1, 200, 1},
        {"arquivo recente pelo menu", menu("mnu_MRU1"), 1, 200, 1},
        {"DXF pelo menu", menu("mnu_Kadrino"), 1, 200, 1},
        {"S2K pelo menu", menu("mnu_ImportarS2k"), 1, 200, 1},
        {"bw3in digitado", digitar({"bw3in"}), 1, 200, 1},
        {"sub-estrutura pelo menu", menu("mnu_ImpSub"), 1, 200, 1},
    };
    janela->AdicionarMRU(raiz + "/recente.bw3");
    std::vector<std::string> recusadas; // what the window was told was refused
    janela->AoRecusarComando = [&](const std::string& m) { recusadas.push_back(m); };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        janela->Mem_Text->clear();
        ui.LimparMostrados();
        recusadas.clear();
        Perguntas p;
        p.janela = janela.get();
        p.digitar = [this](const std::string& linha) { Digitar(linha); };
        p.antes = caso.rota;
        p.nos = caso.nos;
        p.perguntas = caso.perguntas;
        // As the entry returns, every node is at the index the plug-in got for it.
        int nosAoFim = -1, noLugar = 0;
        {
            const Vigia vigia(caso.nome, std::chrono::seconds(60));
            Rodar(
                [](S_PlugInModule* m, void* d) { static_cast<Perguntas*>(d)->PerguntarEnquantoAdiciona(m); },
                &p,
                [&] {
                    nosAoFim = M().Geometria.Nos.Count();
                    for (std::size_t i = 0; i < p.indices.size(); ++i) {
                        const CPonto* no = M().Geometria.Nos.No(p.indices[i]);
                        if (no && no->X == 10.0f * float(i)) ++noLugar;
                    }
                });
        }
        EXPECT_EQ(p.respondidas, caso.perguntas);
        EXPECT_EQ(p.retornos, caso.nos);
        EXPECT_EQ(nosAoFim, caso.nos);
        EXPECT_EQ(static_cast<int>(p.indices.size()), caso.nos);
        EXPECT_EQ(noLugar, caso.nos);
        EXPECT_EQ(M().Geometria.Nos.Count(), 0);
        // A line each (an option's answer, echoed on the last line, may follow one).
        const std::vector<std::string> linhas = Linhas();
        EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(),
                                [&](const std::string& l) { return l.rfind(mensagem, 0) == 0; }),
                  caso.recusas * caso.perguntas);
        EXPECT_EQ(recusadas, std::vector<std::string>(static_cast<std::size_t>(caso.recusas * caso.perguntas), mensagem));
        const auto mostrados = ui.Mostrados();
        EXPECT_TRUE(mostrados.empty()) << mostrados.front().titulo << ": " << mostrados.front().texto;
        EXPECT_TRUE(V().Ocioso());
    }
    janela->AoRecusarComando = nullptr;
}

// A plug-in whose entry handles events (a progress form, processEvents) while a thread of its
// own adds geometry: a handler of the host's (an object of the main window, as its idle timer
// is) that runs meanwhile never sees one of that thread's calls return under it. The thread
// asks for the handler every ten turns and goes on only once it runs, so it does run during
// the additions; the handler waits until the thread is inside its next call and watches 2 ms
// more, the time a served call takes many times over, for any call to have returned or the
// model to have changed since it began. Without the entry's loop
// the handler cannot run until the entry returns (the control row), and the thread does not
// wait for it.
TEST_F(PluginJanelaTeste, HandlerDaInterfaceNaoVeAThreadDoPluginEscrever) {
    struct Dados {
        bool comLaco = false;
        QObject* sonda = nullptr;         // the host's: a child of the main window
        CModelo* modelo = nullptr;
        std::atomic<bool> rodando{false}; // the plug-in's thread is adding
        std::atomic<int> chamadas{0};     // its calls begun
        std::atomic<int> retornos{0};     // its calls that have returned
        int durante = 0, vistas = 0;      // handler runs while the thread adds; changes seen
        std::mutex m;
        std::condition_variable cv;
        int pedidas = 0, atendidas = 0; // handler runs asked for by the thread, and begun

        void Handler() {
            // The thread waits for this run to begin: its counts and the model stand still
            // till then.
            const int comecadas = chamadas, antes = retornos;
            const int nos = modelo->Geometria.Nos.Count(), barras = modelo->Geometria.Barras.Count();
            {
                const std::lock_guard<std::mutex> l(m);
                ++atendidas;
            }
            cv.notify_all();
            if (!rodando) return;
            ++durante;
            while (rodando && chamadas == comecadas)
                std::this_thread::yield();
            const auto ate = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
            bool mudou = false;
            do
                mudou = retornos != antes || modelo->Geometria.Nos.Count() != nos ||
                        modelo->Geometria.Barras.Count() != barras;
            while (!mudou && std::chrono::steady_clock::now() < ate);
            if (mudou) ++vistas;
        }
        void PedirHandler() {
            int pedida = 0;
            {
                const std::lock_guard<std::mutex> l(m);
                pedida = ++pedidas;
            }
            QMetaObject::invokeMethod(sonda, [this] { Handler(); }, Qt::QueuedConnection);
            if (!comLaco) return;
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [&] { return atendidas >= pedida; });
        }
    };
    const struct {
        const char* nome;
        bool comLaco;
    } casos[] = {{"com laço de eventos", true}, {"sem laço de eventos", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        auto* sonda = new QObject(janela.get());
        Dados dados;
        dados.comLaco = caso.comLaco;
        dados.sonda = sonda;
        dados.modelo = &M();
        {
            const Vigia vigia(caso.nome, std::chrono::seconds(60));
            Rodar(
                [](S_PlugInModule* m, void* d) {
                    auto& dd = *static_cast<Dados*>(d);
                    std::atomic<bool> fim{false};
                    std::thread adicionar([&] {
                        dd.rodando = true;
                        const auto no = m->HostAdicionarNo;
                        const auto barra = m->HostAdicionarBarra;
                        for (int i = 0; i < 300; ++i) {
                            if (i % 10 == 0) dd.PedirHandler();
                            ++dd.chamadas;
                            const std::int32_t a = no.Funcao(no.Contexto, -1, 10.0f * i, 0, 0, m->ToleranciaNos);
                            ++dd.retornos;
                            ++dd.chamadas;
                            const std::int32_t b = no.Funcao(no.Contexto, -1, 10.0f * i, 0, 300, m->ToleranciaNos);
                            ++dd.retornos;
                            ++dd.chamadas;
                            barra.Funcao(barra.Contexto, -1, a, b);
                            ++dd.retornos;
                        }
                        dd.rodando = false;
                        fim = true;
                    });
                    if (dd.comLaco)
                        while (!fim)
                            QCoreApplication::processEvents();
                    adicionar.join();
                },
                &dados);
        }
        // The requests of the control row run now, after the entry, and see nothing running.
        QCoreApplication::processEvents();
        delete sonda;
        EXPECT_EQ(dados.vistas, 0) << "de " << dados.durante;
        EXPECT_EQ(dados.durante, caso.comLaco ? 30 : 0);
        EXPECT_EQ(dados.retornos, 900);
        EXPECT_EQ(M().Geometria.Nos.Count(), 600);
        EXPECT_EQ(M().Geometria.Barras.Count(), 300);
        EXPECT_TRUE(V().Ocioso());
    }
}

// ---------------------------------------------------------------- The chord plug-in

// A portal the user drew (cm): columns at x 0 and 500, 300 high, and the beam between them,
// fixed at the bases and loaded at the top of the left column: the analysis has what it needs.
void Portico(CModelo& m) {
    CListaLinhas& b = m.Geometria.Barras;
    b.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300);
    b.AdicionarBarraCoordenadas(0, 0, 300, 500, 0, 300);
    b.AdicionarBarraCoordenadas(500, 0, 300, 500, 0, 0);
    for (CEntidade* e : m.Geometria.Nos) {
        auto* no = static_cast<CPonto*>(e);
        if (no->Z == 0) std::fill(std::begin(no->Restricoes), std::end(no->Restricoes), 1);
    }
    auto* c = new CCConcentrada(m.Geometria.Nos.No(1));
    c->F[0] = 1000.0f;
    m.Carregamentos.Concentradas.Add(c);
    m.Atualizar(true);
}

// The portal with a second state "E2" holding a distributed load of -5 on its beam, and each bar
// weighing 52 a length: what the self-weight generation would rewrite if it took E2 for its own.
void PorticoComCargaEmE2(CModelo& m) {
    Portico(m);
    m.Carregamentos.AdicionarEstado("E2");
    m.Carregamentos.Distribuidas.AdicionarForca(-5, -5, EIXO_GLOBAL_Z, 1, 1, m.Geometria.Barras.Barra(1));
    for (CEntidade* e : m.Geometria.Barras)
        static_cast<CLinha*>(e)->Dimensionamento->PesoLinear = 52.0f;
}

// For each bar the chord plug-in means, from the node at x = 100 i to the one at 100 (i + 1)
// (cm, y 300, z 0), the name of the bar that joins those two nodes, "-" when none does.
std::vector<std::string> BarrasDoBanzo(const CModelo& m) {
    const auto em = [](const CPonto* no, int k) {
        return no && no->X == 100.0f * float(k) && no->Y == 300.0f && no->Z == 0.0f;
    };
    std::vector<std::string> nomes;
    for (int i = 0; i < 10; ++i) {
        std::string nome = "-";
        for (CEntidade* e : m.Geometria.Barras) {
            const auto* b = static_cast<const CLinha*>(e);
            if ((em(b->NoInicial, i) && em(b->NoFinal, i + 1)) ||
                (em(b->NoInicial, i + 1) && em(b->NoFinal, i)))
                nome = std::string(b->Nome, strnlen(b->Nome, sizeof b->Nome));
        }
        nomes.push_back(nome);
    }
    return nomes;
}

// How many nodes no bar uses.
int NosSemBarra(const CModelo& m) {
    std::set<const CPonto*> usados;
    for (CEntidade* e : m.Geometria.Barras) {
        usados.insert(static_cast<const CLinha*>(e)->NoInicial);
        usados.insert(static_cast<const CLinha*>(e)->NoFinal);
    }
    return static_cast<int>(std::count_if(m.Geometria.Nos.begin(), m.Geometria.Nos.end(), [&](CEntidade* e) {
        return !usados.count(static_cast<CPonto*>(e));
    }));
}

std::vector<std::string> NomesB() {
    std::vector<std::string> nomes;
    for (int i = 1; i <= 10; ++i)
        nomes.push_back("B" + std::to_string(i));
    return nomes;
}

// The chord plug-in adds its eleven nodes, asks for its bars' name and then joins the nodes by
// the numbers the host gave it. While it asks, the user acts on the portal drawn before. An edit
// runs and the chord's nodes, without a bar yet, stay where the plug-in left them; what would
// analyse the model (typed, or a page that runs the analysis), change its units (converted or
// not) or move nodes in the list (merging them, renumbering them) is refused with the message
// before it asks or ends anything, and the prompt then takes its answer. Either way the ten bars
// join the nodes meant, and once the plug-in ends no node is left without a bar.
TEST_F(PluginJanelaTeste, BanzoLigaOsNosQuePediuEnquantoOUsuarioAgeNaPergunta) {
    const std::string mensagem = CGfx3D::MensagemTrocaDuranteOPlugin;
    const auto digitar = [this](std::vector<std::string> linhas) {
        return std::function<void()>([this, linhas] {
            for (const std::string& l : linhas)
                Digitar(l);
        });
    };
    const auto aba = [this](int pagina) {
        return std::function<void()>([this, pagina] { janela->TC_Paginas->setCurrentIndex(pagina); });
    };
    // "Preferências" with the length unit chosen and OK, then the answer to the units question.
    const auto preferencias = [this](int comprimento, plat::Botao resposta) {
        return std::function<void()>([this, comprimento, resposta] {
            ui.ResponderModal(plat::PassoDialogo([comprimento](QDialog& d) {
                auto& c = static_cast<TFrm_Config&>(d);
                c.cbUC->setCurrentIndex(comprimento);
                c.But_OK->click();
                return c.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
            }));
            ui.Responder(resposta);
            janela->mnu_PreferenciasClick();
        });
    };
    const struct {
        const char* nome;
        std::function<void()> rota;
        bool recusada;
        int nosAMais, barrasAMais; // the user's own
    } casos[] = {
        {"a aba Análise", aba(CGfx3D::PaginaAnalise), true, 0, 0},
        {"a aba Resultados sem análise", aba(CGfx3D::PaginaResultados), true, 0, 0},
        {"ANAL digitado", digitar({"ANAL"}), true, 0, 0},
        {"CONSISTENCIA digitado", digitar({"CONSISTENCIA"}), true, 0, 0},
        {"RENUMN digitado", digitar({"RENUMN"}), true, 0, 0},
        {"TRIM digitado", digitar({"TRIM"}), true, 0, 0},
        {"LimparModelo digitado", digitar({"LimparModelo"}), true, 0, 0},
        {"uma LINE em outro lugar", digitar({"LINE", "0,500,0", "1000,500,0"}), false, 2, 1},
        {"Preferências, OK", preferencias(1, plat::IDYES), false, 0, 0},
        {"Preferências, de cm para m, Sim", preferencias(0, plat::IDYES), true, 0, 0},
        {"Preferências, de cm para m, Não", preferencias(0, plat::IDNO), true, 0, 0},
    };
    AbrirNovoProjeto();
    std::vector<std::string> recusadas;
    janela->AoRecusarComando = [&](const std::string& m) { recusadas.push_back(m); };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Portico(M());
        janela->MudarPagina(CGfx3D::PaginaGeometria);
        janela->Mem_Text->clear();
        ui.LimparMostrados();
        ui.LimparRespostas();
        recusadas.clear();
        const Pergunta pergunta = RodarBanzo(caso.rota, caso.nome);
        EXPECT_TRUE(pergunta.agiu);
        const std::vector<std::string> banzo = BarrasDoBanzo(M());
        EXPECT_EQ(std::count(banzo.begin(), banzo.end(), "-"), 0) << ::testing::PrintToString(banzo);
        EXPECT_TRUE(Escreveu("Banzo: 10 barras de 10"));
        EXPECT_EQ(M().Geometria.Nos.Count(), 4 + 11 + caso.nosAMais);
        EXPECT_EQ(M().Geometria.Barras.Count(), 3 + 10 + caso.barrasAMais);
        EXPECT_EQ(NosSemBarra(M()), 0);
        const std::vector<std::string> linhas = Linhas();
        const auto vezes =
            std::count_if(linhas.begin(), linhas.end(), [&](const std::string& l) { return l == mensagem; });
        if (caso.recusada) {
            EXPECT_EQ(vezes, 1);
            EXPECT_EQ(recusadas, std::vector<std::string>{mensagem});
            // The prompt went on waiting and took its answer.
            EXPECT_TRUE(pergunta.respondeu);
            EXPECT_EQ(banzo, NomesB());
        } else {
            EXPECT_EQ(vezes, 0);
            EXPECT_TRUE(recusadas.empty());
        }
        // Nothing was asked on the way: no analysis, no units question.
        EXPECT_TRUE(Mostrados(plat::TipoTexto::Mensagem).empty())
            << ::testing::PrintToString(Mostrados(plat::TipoTexto::Mensagem));
        ui.LimparRespostas();
        EXPECT_EQ(UnidadeComprimentoAtual, UNID_CM);
        EXPECT_EQ(janela->TC_Paginas->currentIndex(), CGfx3D::PaginaGeometria);
        EXPECT_EQ(V().Pagina, CGfx3D::PaginaGeometria);
        EXPECT_TRUE(V().Ocioso());
        if (caso.nosAMais) {
            // The user's line, between the points the user gave.
            const auto linhas =
                std::count_if(M().Geometria.Barras.begin(), M().Geometria.Barras.end(), [](CEntidade* e) {
                    const auto* b = static_cast<const CLinha*>(e);
                    return b->NoInicial->Y == 500.0f && b->NoFinal->Y == 500.0f &&
                           std::fabs(b->NoFinal->X - b->NoInicial->X) == 1000.0f;
                });
            EXPECT_EQ(linhas, 1);
        }
    }
    janela->AoRecusarComando = nullptr;
}

// What a plug-in leaves without a bar goes once it ends, inside its one undo step. Nodes alone
// leave the model as it was: no undo step, not modified. Nodes kept through the plug-in's own
// request for a model update, with a bar then between two of them, leave those two: one undo
// step that takes the plug-in's work back, and the model modified.
TEST_F(PluginJanelaTeste, NosSemBarraDoPluginSaemAoFimNoSeuPassoDeDesfazer) {
    struct Dados {
        bool barra = false;
        int nosDepoisDaAtualizacao = -1;
    };
    const struct {
        const char* nome;
        bool barra;
        int nos, passos;
    } casos[] = {{"só nós", false, 4, 0}, {"nós e uma barra", true, 6, 1}};
    AbrirNovoProjeto();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Portico(M());
        V().Redesenhar(); // the portal as the user sees it, on the screen too
        V().DefinirAlterado(false);
        const int passos = V().ListaDesfazer.Count();
        Dados dados;
        dados.barra = caso.barra;
        Rodar(
            [](S_PlugInModule* m, void* d) {
                auto& dd = *static_cast<Dados*>(d);
                std::int32_t nos[5];
                for (int i = 0; i < 5; ++i)
                    nos[i] = AdicionarNo(m, 1000.0f + 100.0f * float(i), 0, 0);
                if (!dd.barra) return;
                // Its own request for a model update keeps them as well.
                m->HostOperacao.Funcao(m->HostOperacao.Contexto, 0, OP_ATUALIZAR_MODELO, nullptr);
                std::int32_t n = -1;
                m->HostOperacao.Funcao(m->HostOperacao.Contexto, 0, OP_LEITURA | OP_NUM_NOS, &n);
                dd.nosDepoisDaAtualizacao = n;
                AdicionarBarra(m, nos[0], nos[1]);
            },
            &dados);
        if (caso.barra) {
            EXPECT_EQ(dados.nosDepoisDaAtualizacao, 4 + 5);
        }
        EXPECT_EQ(M().Geometria.Nos.Count(), caso.nos);
        EXPECT_EQ(NosSemBarra(M()), 0);
        EXPECT_EQ(V().ListaDesfazer.Count(), passos + caso.passos);
        EXPECT_EQ(V().Alterado(), caso.passos > 0);
        if (caso.passos) {
            ASSERT_TRUE(V().Desfazer());
            EXPECT_EQ(M().Geometria.Nos.Count(), 4);
            EXPECT_EQ(M().Geometria.Barras.Count(), 3);
        }
        EXPECT_TRUE(V().Ocioso());
    }
}

// Closing the window while the chord plug-in asks, on a project saved and unchanged before it
// ran: its nodes are a change, so the save question comes; Cancel keeps the window and the
// prompt, which takes its answer after. The close is tried first in a child process: a close
// that let the window go would end the process at once (a plug-in's code is on the stack),
// which must not pass for a success.
TEST_F(PluginJanelaTeste, FecharEnquantoOPluginPerguntaPedeParaSalvarOQueEleAcrescentou) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    AbrirNovoProjeto();
    Portico(M());
    ASSERT_EQ(janela->ExecutarComando("SAVE"), 1);
    ASSERT_FALSE(V().Alterado());
    const int passos = V().ListaDesfazer.Count();
    const std::vector<std::string> questao = {"A estrutura foi alterada.\n\nDeseja salvar as alterações?"};
    // Cancel to the question: the window stays, after that one question.
    const auto fecharECancelar = [&] {
        ui.LimparMostrados();
        ui.Responder(plat::IDCANCEL);
        const bool fechou = janela->close();
        return !fechou && Mostrados(plat::TipoTexto::Mensagem) == questao && ui.RespostasPendentes() == 0;
    };
    bool manteve = false;
    const Pergunta pergunta = RodarBanzo(
        [&] {
            EXPECT_EXIT(
                {
                    const bool ok = fecharECancelar();
                    std::error_code ec;
                    fs::remove_all(raiz, ec);
                    std::_Exit(ok ? 3 : 4);
                },
                ::testing::ExitedWithCode(3), "");
            if (!::testing::Test::HasFailure()) manteve = fecharECancelar();
        },
        "fechar durante o plugin");
    EXPECT_TRUE(manteve);
    EXPECT_TRUE(pergunta.respondeu);
    EXPECT_EQ(BarrasDoBanzo(M()), NomesB());
    EXPECT_TRUE(V().Alterado());
    EXPECT_EQ(V().ListaDesfazer.Count(), passos + 1);
    EXPECT_TRUE(V().Ocioso());
}

// The composite-beam design typed on the design page while the chord plug-in asks: its program
// runs as a plug-in, in the library slot of the one that runs (freed under its code). It is
// refused with the message of a plug-in already running, before it selects anything; the
// question ends as the page ends a waiting one after each of its commands, and the chord is
// made.
TEST_F(PluginJanelaTeste, VigaMistaRecusadaEnquantoOPluginPergunta) {
    AbrirNovoProjeto();
    Portico(M());
    M().Analisado = true; // the design page opens without an analysis
    V().VigaMistaInstalada = 1;
    ui.Responder(plat::IDNO); // "Atualizar dados do dimensionamento?"
    janela->MudarPagina(CGfx3D::PaginaDimensionamento);
    ASSERT_EQ(V().Pagina, CGfx3D::PaginaDimensionamento);
    ui.LimparMostrados();
    std::vector<std::string> recusadas;
    janela->AoRecusarComando = [&](const std::string& m) { recusadas.push_back(m); };
    const Pergunta pergunta = RodarBanzo([this] { Digitar("DIM_VM"); }, "DIM_VM");
    janela->AoRecusarComando = nullptr;
    EXPECT_EQ(recusadas, std::vector<std::string>{CGfx3D::MensagemPluginEmExecucao});
    EXPECT_TRUE(pergunta.agiu);
    const std::vector<std::string> banzo = BarrasDoBanzo(M());
    EXPECT_EQ(std::count(banzo.begin(), banzo.end(), "-"), 0) << ::testing::PrintToString(banzo);
    EXPECT_TRUE(Escreveu("Banzo: 10 barras de 10"));
    EXPECT_TRUE(Mostrados(plat::TipoTexto::Mensagem).empty());
    EXPECT_TRUE(V().Ocioso());
}

// ---------------------------------------------------------------- What a run changes

std::int32_t Operacao(S_PlugInModule* m, std::int32_t indice, std::int32_t codigo, void* buffer) {
    return m->HostOperacao.Funcao(m->HostOperacao.Contexto, indice, codigo, buffer);
}

// The test plug-in asks for a text; while it asks, the user looks at the portal in another way,
// or the plug-in changes only what belongs to the session (the selection), then the run ends.
// The model is as it was: no change while it asks (the close would not ask to save), none
// after, no undo step. What the project keeps counts: a line drawn while it asks, a bar or a
// layer's visibility the plug-in changes.
TEST_F(PluginJanelaTeste, VistaOuSelecaoDuranteOPluginNaoAlteramOModelo) {
    const auto digitar = [this](std::vector<std::string> linhas) {
        return std::function<void()>([this, linhas] {
            for (const std::string& l : linhas)
                Digitar(l);
        });
    };
    const auto nada = std::function<void()>([] {});
    const struct {
        const char* nome;
        std::function<void()> rota; // the user's, while the plug-in asks
        std::function<void(S_PlugInModule*)> depois; // the plug-in's, after the answer
        bool alterou;
    } casos[] = {
        {"ZIN", digitar({"ZIN"}), {}, false},
        {"ZOUT", digitar({"ZOUT"}), {}, false},
        {"ZEN", digitar({"ZEN"}), {}, false},
        {"PROJ_XY", digitar({"PROJ_XY"}), {}, false},
        {"PROJ_XZ e ISO_SW", digitar({"PROJ_XZ", "ISO_SW"}), {}, false},
        {"VISTA_3D", digitar({"VISTA_3D"}), {}, false},
        {"roda do mouse", [this] { janela->FormMouseWheel(true, QPoint(200, 150)); }, {}, false},
        {"botões de zoom", [this] { janela->SB_ZoomInClick(); janela->SB_ZoomOutClick(); }, {}, false},
        {"pan com o botão do meio",
         [this] {
             janela->FormMouseDown(plat::BotaoMouse::Meio, 0, 100, 100);
             janela->FormMouseMove(0, 160, 130);
             janela->FormMouseUp(plat::BotaoMouse::Meio, 0, 160, 130);
         },
         {}, false},
        {"vista armazenada Toda Estrutura",
         [this] {
             janela->CB_Vista->setCurrentIndex(0);
             janela->CB_VistaClick();
         },
         {}, false},
        {"marcas dos nós e eixos", [this] { janela->mnu_MarcaPontosClick(); janela->mnu_EixosClick(); }, {}, false},
        {"o plugin seleciona uma barra e um nó", nada,
         [](S_PlugInModule* m) {
             std::int32_t sim = 1;
             Operacao(m, 0, OP_BARRA_SELECIONADA, &sim);
             Operacao(m, 1, OP_NO_SELECIONADO, &sim);
         },
         false},
        {"o plugin pede ZEN e VISTA_3D", nada,
         [](S_PlugInModule* m) {
             Operacao(m, 0, OP_ZOOM_EXTENSAO, nullptr);
             Operacao(m, 0, OP_VISTA_3D, nullptr);
         },
         false},
        {"uma LINE enquanto pergunta", digitar({"LINE", "0,500,0", "1000,500,0"}), {}, true},
        {"o plugin oculta um layer", nada,
         [](S_PlugInModule* m) {
             std::int32_t nao = 0;
             Operacao(m, 0, OP_LAYER_VISIVEL, &nao);
         },
         true},
    };
    AbrirNovoProjeto();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Portico(M());
        V().ExecutarComando("ADICIONAPRIMEIRAVISTA", plat::OrigemTeclado);
        janela->MudarPagina(CGfx3D::PaginaGeometria);
        V().AtualizarTela();
        V().DefinirAlterado(false);
        const int passos = V().ListaDesfazer.Count();
        // What the close would find while the plug-in still runs, once it has asked.
        bool durante = false;
        Etapas etapas;
        etapas.depois = [&](S_PlugInModule* m) {
            durante = V().AlteradoPeloPlugin();
            if (caso.depois) caso.depois(m);
        };
        EXPECT_TRUE(RodarEtapas(etapas, caso.rota, caso.nome).agiu);
        EXPECT_EQ(durante, caso.alterou && !caso.depois);
        EXPECT_EQ(V().Alterado(), caso.alterou);
        EXPECT_EQ(V().ListaDesfazer.Count(), passos + (caso.alterou ? 1 : 0));
        EXPECT_TRUE(V().Ocioso());
    }
}

// What the project keeps beside the model's entities is the plug-in's to change too: a run that
// only writes the floor plug-ins' stream, a report heading, the temperature option and the unit
// codes (the values then read in them) is a change to save, with one undo step; undo typed
// afterwards puts the four back as they were, the values as they stood, redo brings the
// plug-in's again.
TEST_F(PluginJanelaTeste, DadosDoProjetoForaDasEntidadesContamEVoltamComODesfazer) {
    AbrirNovoProjeto();
    Portico(M());
    V().DefinirAlterado(false);
    const int passos = V().ListaDesfazer.Count();
    const std::int16_t comprimento = UnidadeComprimentoAtual;
    const std::int16_t outra = comprimento == UNID_M ? UNID_CM : UNID_M;
    Rodar(
        [](S_PlugInModule* m, void* d) {
            std::uint8_t bytes[] = {'P', 'A', 'V', 1};
            S_FluxoMemoria fluxo;
            fluxo.Dados = bytes;
            fluxo.Tamanho = sizeof bytes;
            Operacao(m, 0, OP_GRAVAR_PAVIMENTO, &fluxo);
            Operacao(m, 0, OP_CABECALHO_CLIENTE, const_cast<char*>("Cliente do plugin"));
            std::int32_t sim = 1;
            Operacao(m, 0, OP_EFEITO_TEMPERATURA, &sim);
            std::int32_t unidades[2] = {};
            Operacao(m, 0, OP_LEITURA | OP_UNIDADES, unidades);
            unidades[0] = *static_cast<const std::int16_t*>(d);
            Operacao(m, 0, OP_UNIDADES, unidades);
        },
        const_cast<std::int16_t*>(&outra));
    // The portal's beam still ends at x 500, in whichever unit.
    const auto viga = [this] { return M().Geometria.Nos.BuscarNo(500, 0, 300, 0.01f) != nullptr; };
    const auto doPlugin = [&] {
        return M().DadosPavimento == std::vector<std::uint8_t>{'P', 'A', 'V', 1} &&
               std::string(M().Cliente) == "Cliente do plugin" && M().Opcoes.EfeitoTemperatura &&
               UnidadeComprimentoAtual == outra && viga();
    };
    const auto antes = [&] {
        return M().DadosPavimento.empty() && std::string(M().Cliente).empty() && !M().Opcoes.EfeitoTemperatura &&
               UnidadeComprimentoAtual == comprimento && viga();
    };
    ASSERT_TRUE(doPlugin());
    EXPECT_TRUE(V().Alterado());
    EXPECT_EQ(V().ListaDesfazer.Count(), passos + 1);
    Digitar("UNDO");
    EXPECT_TRUE(antes());
    Digitar("REDO");
    EXPECT_TRUE(doPlugin());
    EXPECT_EQ(M().Geometria.Barras.Count(), 3);
    EXPECT_TRUE(V().Ocioso());
}

// The project saved while the plug-in runs (its own request, or the user's while it asks): the
// run's end marks the model modified only where it is not what the file holds, and its one undo
// step goes back to the model before the run. A close meanwhile asks to save only what the
// save did not write.
TEST_F(PluginJanelaTeste, SalvarDuranteOPluginMarcaSoOQueOArquivoNaoTem) {
    const auto barra = AdicionarBarraNova;
    const auto salvar = [](S_PlugInModule* m) { EXPECT_EQ(Operacao(m, 0, OP_SALVAR, nullptr), 1); };
    const auto apagarUltima = [](S_PlugInModule* m) {
        std::int32_t n = 0, sim = 1;
        Operacao(m, 0, OP_LEITURA | OP_NUM_BARRAS, &n);
        Operacao(m, n - 1, OP_BARRA_SELECIONADA, &sim);
        Operacao(m, 0, OP_EXCLUIR_SELECIONADOS, nullptr);
    };
    using Passo = std::function<void(S_PlugInModule*)>;
    const std::function<void()> nada = [] {};
    const struct {
        const char* nome;
        std::vector<Passo> antes, depois; // the plug-in's, around its question
        std::function<void()> rota;       // the user's, while it asks
        bool alterado;                    // after the run
        int passos;
        int barras;
    } casos[] = {
        {"uma barra, e o plugin salva", {barra}, {salvar}, nada, false, 1, 4},
        {"o plugin salva, e uma barra", {salvar}, {barra}, nada, true, 1, 4},
        {"uma barra, o plugin salva e a apaga", {barra, salvar}, {apagarUltima}, nada, true, 0, 3},
        {"uma barra, e o usuário salva enquanto pergunta", {barra}, {}, [this] { Digitar("SAVE"); }, false, 1, 4},
    };
    AbrirNovoProjeto();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Portico(M());
        M().NomeArquivo = projetoQualquer();
        ASSERT_EQ(janela->ExecutarComando("SAVE"), 1);
        const int passos = V().ListaDesfazer.Count();
        bool fechar = true; // what a close would find once the plug-in has done all
        Etapas etapas;
        etapas.antes = [&](S_PlugInModule* m) {
            for (const Passo& p : caso.antes)
                p(m);
        };
        etapas.depois = [&](S_PlugInModule* m) {
            for (const Passo& p : caso.depois)
                p(m);
            fechar = V().Alterado() || V().AlteradoPeloPlugin();
        };
        EXPECT_TRUE(RodarEtapas(etapas, caso.rota, caso.nome).agiu);
        EXPECT_EQ(fechar, caso.alterado);
        EXPECT_EQ(V().Alterado(), caso.alterado);
        EXPECT_EQ(V().ListaDesfazer.Count(), passos + caso.passos);
        EXPECT_EQ(M().Geometria.Barras.Count(), caso.barras);
        if (caso.passos) {
            ASSERT_TRUE(V().Desfazer());
            EXPECT_EQ(M().Geometria.Barras.Count(), 3);
        }
        EXPECT_TRUE(V().Ocioso());
    }
}

// The test plug-in takes a layer and a load state of its own (a layer still without a bar,
// one more state), a combination by its address, and adds a bar, then asks for a text; while it
// asks, the user deletes or reorders layers, states or bars (typed, by the layer editor, by the
// states editor) or opens a combinations file over the combinations (typed, by the menu). Each
// is refused with the message (over the form too, which stays open) and changes nothing, so the
// plug-in then puts its bar on its layer, sets the bar's type, adds a load in its state and
// writes a factor of its combination by the positions and the address it holds. Renaming a
// state moves none and is done.
TEST_F(PluginJanelaTeste, LayersEstadosEBarrasDoPluginFicamNoLugarEnquantoElePergunta) {
    const std::string mensagem = CGfx3D::MensagemTrocaDuranteOPlugin;
    struct Dados {
        std::int32_t layer = -1, estado = -1, barra = -1, no = -1;
        std::int32_t respostaLayer = -1, respostaTipo = -1, carga = -1, respostaNo = -1;
        S_Combinacao* combinacao = nullptr;
    } dados;
    // A combinations file of two combinations, which would replace the plug-in's.
    const std::string cmb = raiz + "/duas.cmb";
    {
        CListaCombinacoes duas;
        duas.Adicionar("ELU 1")->Gama[0] = 1.4f;
        duas.Adicionar("ELU 2")->Gama[0] = 1.0f;
        ASSERT_TRUE(duas.GravarArquivo(cmb, 1, 1));
    }
    const auto botao = [](QDialog& f, const char* nome) { f.findChild<QPushButton*>(nome)->click(); };
    const auto focar = [](QDialog& f, const char* lista, int linha) {
        f.findChild<QListWidget*>(lista)->setCurrentRow(linha, QItemSelectionModel::ClearAndSelect);
    };
    // The states editor opened by the loads list's double click, the steps run on it, then its
    // Ok, and its Cancel when the Ok left it open.
    const auto estados = [&, this](std::function<void(QDialog&)> passos) {
        return std::function<void()>([&, this, passos] {
            ui.ResponderModal(plat::PassoDialogo([&, passos](QDialog& f) {
                passos(f);
                botao(f, "Btn_Ok");
                if (f.result() != QDialog::Accepted) botao(f, "Btn_Cancela");
                return f.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
            }));
            janela->LB_AcoesDblClick();
        });
    };
    const struct {
        const char* nome;
        std::function<void()> rota;
        bool recusada, caixa; // refused; said over a form too
        const char* estado0;  // the first state's name afterwards
        int pagina = CGfx3D::PaginaGeometria; // where the plug-in is typed
    } casos[] = {
        {"purge digitado", [this] { Digitar("purge"); }, true, false, "Estado1"},
        {"o layer do plugin removido no editor de layers",
         [&, this] {
             ui.ResponderModal(plat::PassoDialogo([&](QDialog& f) {
                 focar(f, "LB_LayerName", dados.layer);
                 botao(f, "But_Remove");
                 botao(f, "But_OK");
                 return f.result() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
             }));
             Digitar("Janela_LAYER");
         },
         true, true, "Estado1"},
        {"DEL_ESTADO=0 digitado na página de ações", [this] { Digitar("DEL_ESTADO=0"); }, true, false, "Estado1",
         CGfx3D::PaginaAcoes},
        {"o primeiro estado excluído no editor de estados",
         estados([&](QDialog& f) {
             focar(f, "LstBx_Cargas", 0);
             ui.Responder(plat::IDYES);
             botao(f, "Btn_Excluit");
         }),
         true, true, "Estado1"},
        {"o estado do plugin movido para cima no editor de estados",
         estados([&](QDialog& f) {
             focar(f, "LstBx_Cargas", dados.estado);
             botao(f, "Btn_up");
         }),
         true, true, "Estado1"},
        {"o primeiro estado renomeado no editor de estados",
         estados([&](QDialog& f) {
             focar(f, "LstBx_Cargas", 0);
             botao(f, "Btn_Renomear");
             f.findChild<QLineEdit*>("Edt_NomeCar")->setText(QStringLiteral("Permanente"));
             botao(f, "Btn_OkAd");
         }),
         false, false, "Permanente"},
        {"RENUM digitado", [this] { Digitar("RENUM"); }, true, false, "Estado1"},
        {"DRFIM digitado", [this] { Digitar("DRFIM"); }, true, false, "Estado1"},
        {"ABRIR_CMB digitado",
         [&, this] {
             ui.ResponderArquivo(cmb);
             Digitar("ABRIR_CMB");
         },
         true, false, "Estado1"},
        {"Abrir combinações pelo menu",
         [&, this] {
             ui.ResponderArquivo(cmb);
             janela->findChild<QAction*>("mnu_AbrirCmb")->trigger();
         },
         true, false, "Estado1"},
    };
    Etapas etapas;
    etapas.antes = [&](S_PlugInModule* m) {
        dados.layer = Operacao(m, 0, OP_LAYER_OBTER, const_cast<char*>("DoPlugin"));
        dados.estado = Operacao(m, -1, OP_ESTADO_OBTER, const_cast<char*>("DoPlugin"));
        Operacao(m, -1, OP_LEITURA | OP_COMBINACAO, &dados.combinacao);
        dados.no = AdicionarNo(m, 1000, 0, 0);
        const std::int32_t outro = AdicionarNo(m, 1000, 0, 300);
        dados.barra = AdicionarBarra(m, dados.no, outro);
    };
    etapas.depois = [&](S_PlugInModule* m) {
        dados.respostaLayer = Operacao(m, dados.barra, OP_BARRA_LAYER, &dados.layer);
        float tipo = TIPO_TRELICA_ESPACIAL;
        dados.respostaTipo = Operacao(m, dados.barra, OP_BARRA_TIPO, &tipo);
        float forcas[6] = {0, 0, -5, 0, 0, 0};
        dados.carga = Operacao(m, dados.estado, OP_CARGA_ADICIONAR, forcas);
        dados.respostaNo = Operacao(m, dados.carga, OP_CARGA_NO, &dados.no);
        if (dados.combinacao) dados.combinacao->Gama[dados.estado] = 1.25f;
    };
    AbrirNovoProjeto();
    std::vector<std::string> recusadas;
    janela->AoRecusarComando = [&](const std::string& m) { recusadas.push_back(m); };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Portico(M());
        // A rigid-diaphragm bar before the plug-in's, which "DRFIM" would move to the end.
        M().Geometria.Barras.Barra(0)->Tipo = TIPO_DIAFRAGMA_RIGIDO;
        janela->MudarPagina(caso.pagina);
        janela->MensagemGfx("UPDATE_IHM", nullptr);
        janela->Mem_Text->clear();
        ui.LimparMostrados();
        ui.LimparRespostas();
        recusadas.clear();
        dados = Dados{};
        EXPECT_TRUE(RodarEtapas(etapas, caso.rota, caso.nome).agiu);
        EXPECT_EQ(recusadas, caso.recusada ? std::vector<std::string>{mensagem} : std::vector<std::string>{});
        const auto mostrados = Mostrados(plat::TipoTexto::Mensagem);
        EXPECT_EQ(std::count(mostrados.begin(), mostrados.end(), mensagem), caso.caixa ? 1 : 0)
            << ::testing::PrintToString(mostrados);
        // What the plug-in did by the positions it holds reached its own layer, bar and state.
        EXPECT_EQ(dados.respostaLayer, 1);
        EXPECT_EQ(dados.respostaTipo, 1);
        EXPECT_EQ(dados.respostaNo, 1);
        const CGeometria& g = M().Geometria;
        const CLinha* barra = nullptr;
        for (CEntidade* e : g.Barras)
            if (static_cast<CLinha*>(e)->NoInicial->X == 1000.0f) barra = static_cast<CLinha*>(e);
        ASSERT_NE(barra, nullptr);
        EXPECT_EQ(barra->Layer ? barra->Layer->Nome : "-", "DoPlugin");
        EXPECT_EQ(barra->Tipo, TIPO_TRELICA_ESPACIAL);
        EXPECT_EQ(M().Geometria.Barras.Barra(0)->Tipo, TIPO_DIAFRAGMA_RIGIDO);
        const CCarregamentos& c = M().Carregamentos;
        int cargas = 0;
        for (CEntidade* e : c.Concentradas) {
            const auto* carga = static_cast<CCConcentrada*>(e);
            if (carga->No && carga->No->X == 1000.0f && carga->F[2] == -5.0f) {
                ++cargas;
                EXPECT_EQ(c.NomeEstado(carga->Estado), "DoPlugin");
            }
        }
        EXPECT_EQ(cargas, 1);
        EXPECT_EQ(c.NomesEstados.Linhas(), (std::vector<std::string>{caso.estado0, "DoPlugin"}));
        ASSERT_EQ(M().Combinacoes.Count(), 1);
        EXPECT_EQ(M().Combinacao(0), dados.combinacao);
        EXPECT_EQ(NomeCombinacao(*M().Combinacao(0)), "Combinação 1");
        EXPECT_EQ(M().Combinacao(0)->Gama[1], 1.25f);
        EXPECT_TRUE(V().Ocioso());
    }
    janela->AoRecusarComando = nullptr;
}

// The test plug-in adds a bar on a layer of its own that it turns off (so "tudo" picks only the
// user's bars) and a load on the bar's node, still empty, then asks for a text; while it asks the
// user deletes or joins bars or loads (typed, by the toolbar or the menu, picking "tudo"), or
// works on the model in ways that only add or change. What deletes or joins is refused with the
// message and changes nothing, so the plug-in then sets its bar's type and fills its load by the
// positions it holds; what only adds runs, and a consolidation of the loads (which would drop the
// empty one) waits for the run's end.
TEST_F(PluginJanelaTeste, BarrasECargasDoPluginFicamNoLugarQuandoOUsuarioApagaOuUne) {
    const std::string mensagem = CGfx3D::MensagemTrocaDuranteOPlugin;
    struct Dados {
        std::int32_t layer = -1, barra = -1, carga = -1;
        std::int32_t respostaTipo = -1, respostaForcas = -1;
    } dados;
    const struct {
        const char* nome;
        int pagina;
        std::function<void()> rota;
        std::vector<std::string> respostas; // typed at the prompts the user's command opens
        bool recusada;
    } casos[] = {
        {"ERASE digitado", CGfx3D::PaginaGeometria, [this] { Digitar("ERASE"); }, {"tudo", "ENTER"}, true},
        {"ERASE pelo botão da barra de ferramentas", CGfx3D::PaginaGeometria,
         [this] { janela->findChild<QAbstractButton*>("SB_DEL")->click(); }, {"tudo", "ENTER"}, true},
        {"SUPERERASE digitado", CGfx3D::PaginaGeometria, [this] { Digitar("SUPERERASE"); }, {"tudo", "ENTER"},
         true},
        {"UNIR digitado", CGfx3D::PaginaGeometria, [this] { Digitar("UNIR"); }, {"tudo", "ENTER"}, true},
        {"UNIR pelo botão da barra de ferramentas", CGfx3D::PaginaGeometria,
         [this] { janela->findChild<QAbstractButton*>("SB_GeoUnir")->click(); }, {"tudo", "ENTER"}, true},
        {"barras sobrepostas removidas pelo menu", CGfx3D::PaginaGeometria,
         [this] { qobject_cast<QAction*>(janela->ProcurarComponente("mnu_UnirBarrasSP"))->trigger(); }, {}, true},
        {"ERASE de cargas digitado na página de ações", CGfx3D::PaginaAcoes,
         [this] {
             ui.ResponderModal(plat::PassoDialogo([](QDialog&) { return plat::IDOK; }));
             Digitar("ERASE");
         },
         {"tudo", "ENTER"}, true},
        {"Concentrar digitado na página de ações", CGfx3D::PaginaAcoes, [this] { Digitar("Concentrar"); }, {},
         false},
        {"DIV digitado", CGfx3D::PaginaGeometria, [this] { Digitar("DIV"); }, {"tudo", "ENTER", "2"}, false},
    };
    Etapas etapas;
    etapas.antes = [&](S_PlugInModule* m) {
        dados.layer = Operacao(m, 0, OP_LAYER_OBTER, const_cast<char*>("DoPlugin"));
        std::int32_t desligado = 0;
        Operacao(m, dados.layer, OP_LAYER_HABILITADO, &desligado);
        std::int32_t a = AdicionarNo(m, 1000, 0, 0);
        const std::int32_t b = AdicionarNo(m, 1000, 0, 300);
        dados.barra = AdicionarBarra(m, a, b);
        Operacao(m, dados.barra, OP_BARRA_LAYER, &dados.layer);
        // Its forces come once the user has answered.
        float nada[6] = {};
        dados.carga = Operacao(m, 0, OP_CARGA_ADICIONAR, nada);
        Operacao(m, dados.carga, OP_CARGA_NO, &a);
    };
    etapas.depois = [&](S_PlugInModule* m) {
        float tipo = TIPO_TRELICA_ESPACIAL;
        dados.respostaTipo = Operacao(m, dados.barra, OP_BARRA_TIPO, &tipo);
        float forcas[3] = {0, 0, -7};
        dados.respostaForcas = Operacao(m, dados.carga, OP_CARGA_FORCAS, forcas);
    };
    AbrirNovoProjeto();
    std::vector<std::string> recusadas;
    janela->AoRecusarComando = [&](const std::string& m) { recusadas.push_back(m); };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        Portico(M());
        // Two bars in line, which "UNIR" makes one; the portal's bars are hidden, so "tudo" picks
        // only these two.
        for (int i = 0; i < 3; ++i)
            M().Geometria.Barras.Barra(i)->Visivel = false;
        // A hidden bar over the first one, which removing overlapping bars takes out.
        M().Geometria.Barras.Barra(M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300))->Visivel =
            false;
        M().Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 600, 250, 0, 600);
        M().Geometria.Barras.AdicionarBarraCoordenadas(250, 0, 600, 500, 0, 600);
        janela->MudarPagina(caso.pagina);
        janela->MensagemGfx("UPDATE_IHM", nullptr);
        ui.LimparMostrados();
        ui.LimparRespostas();
        recusadas.clear();
        dados = Dados{};
        int barrasAntes = -1, barrasDepois = -1, cargasAntes = -1, cargasDepois = -1;
        const auto rota = [&] {
            barrasAntes = M().Geometria.Barras.Count();
            cargasAntes = M().Carregamentos.Concentradas.Count();
            caso.rota();
            barrasDepois = M().Geometria.Barras.Count();
            cargasDepois = M().Carregamentos.Concentradas.Count();
        };
        const Pergunta pergunta = RodarEtapasRespondendo(etapas, rota, caso.respostas, caso.nome);
        EXPECT_TRUE(pergunta.agiu);
        EXPECT_EQ(recusadas, caso.recusada ? std::vector<std::string>{mensagem} : std::vector<std::string>{});
        if (caso.recusada) {
            EXPECT_EQ(barrasDepois, barrasAntes);
            EXPECT_EQ(cargasDepois, cargasAntes);
        }
        EXPECT_EQ(dados.respostaTipo, 1);
        EXPECT_EQ(dados.respostaForcas, 1);
        int barras = 0, cargas = 0;
        for (CEntidade* e : M().Geometria.Barras) {
            const auto* b = static_cast<const CLinha*>(e);
            if (b->NoInicial && b->NoInicial->X == 1000.0f) {
                ++barras;
                EXPECT_EQ(b->Tipo, TIPO_TRELICA_ESPACIAL);
            }
        }
        for (CEntidade* e : M().Carregamentos.Concentradas) {
            const auto* c = static_cast<const CCConcentrada*>(e);
            if (c->No && c->No->X == 1000.0f) {
                ++cargas;
                EXPECT_EQ(c->F[2], -7.0f);
            }
        }
        EXPECT_EQ(barras, 1);
        EXPECT_EQ(cargas, 1);
        EXPECT_TRUE(V().Ocioso());
    }
    janela->AoRecusarComando = nullptr;
}

// A plug-in's request that the host refuses while it runs, or that fails, answers 0 (-1 where
// the answer is a position) and the message window says why; what runs answers 1. Each request is its own run, on the portal drawn
// in a saved project, from the geometry page, with the user's load of -5 in a second state "E2"
// and the self-weight generated in its own state "PP" from the profiles' 52 kgf/m: no request
// turns the user's load into self-weight or generates the self-weight twice.
TEST_F(PluginJanelaTeste, PedidoDoPluginQueNaoRodaRespondeZeroComOMotivo) {
    const std::string troca = CGfx3D::MensagemTrocaDuranteOPlugin;
    const std::string plugin = CGfx3D::MensagemPluginEmExecucao;
    struct Pedido {
        std::int32_t codigo;
        std::string texto;         // the buffer's text, when it has one
        std::int32_t numero;       // else its number
        std::int32_t indice;
        std::vector<float> reais;  // or float32 values
        std::int32_t resposta = -1;
    };
    const auto recusada = [](std::int32_t codigo, const std::string& motivo) {
        return plat::FormatarC("**Operação %x recusada: ", static_cast<unsigned>(codigo)) + motivo;
    };
    const std::string ComControle = "O nome não pode ter quebra de linha, tabulação nem outro caractere de controle.";
    const struct {
        const char* nome;
        std::int32_t codigo;
        const char* texto;
        std::int32_t numero;
        int resposta;
        std::string linha; // the line that says why, "" for none
        int pagina;        // the page afterwards
        std::int32_t indice = 0;
        std::vector<float> reais = {};
    } casos[] = {
        {"ANAL", OP_EXECUTAR_COMANDO, "ANAL", 0, 0, troca, CGfx3D::PaginaGeometria},
        {"CONSISTENCIA", OP_EXECUTAR_COMANDO, "CONSISTENCIA", 0, 0, troca, CGfx3D::PaginaGeometria},
        {"UNDO", OP_EXECUTAR_COMANDO, "UNDO", 0, 0, troca, CGfx3D::PaginaGeometria},
        {"RENUMN", OP_EXECUTAR_COMANDO, "RENUMN", 0, 0, troca, CGfx3D::PaginaGeometria},
        // A plug-in's command goes to the drawing's interpreter, where opening a combinations file
        // is no command: out of context, and the records it holds stay.
        {"ABRIR_CMB pelo comando", OP_EXECUTAR_COMANDO, "ABRIR_CMB", 0, 0, "Comando fora de contexto: ABRIR_CMB",
         CGfx3D::PaginaGeometria},
        {"PLUGIN$ pelo comando", OP_EXECUTAR_COMANDO, "PLUGIN$banzo.dll", 0, 0, plugin, CGfx3D::PaginaGeometria},
        {"PLUGIN$ pela operação", OP_EXECUTAR_PLUGIN, "banzo.dll", 0, 0, plugin, CGfx3D::PaginaGeometria},
        {"página Análise", OP_PAGINA, nullptr, CGfx3D::PaginaAnalise, 0, troca, CGfx3D::PaginaGeometria},
        {"página Resultados sem análise", OP_PAGINA, nullptr, CGfx3D::PaginaResultados, 0, troca,
         CGfx3D::PaginaGeometria},
        {"página Dimensionamento sem análise", OP_PAGINA, nullptr, CGfx3D::PaginaDimensionamento, 0, troca,
         CGfx3D::PaginaGeometria},
        {"comando desconhecido", OP_EXECUTAR_COMANDO, "NAOEXISTE", 0, 0, "Comando fora de contexto: NAOEXISTE",
         CGfx3D::PaginaGeometria},
        {"ZEN pelo comando", OP_EXECUTAR_COMANDO, "ZEN", 0, 1, "", CGfx3D::PaginaGeometria},
        {"página Ações", OP_PAGINA, nullptr, CGfx3D::PaginaAcoes, 1, "", CGfx3D::PaginaAcoes},
        {"SAVE", OP_SALVAR, nullptr, 0, 1, "", CGfx3D::PaginaGeometria},
        {"purge", OP_PURGE, nullptr, 0, 0, troca, CGfx3D::PaginaGeometria},
        {"página 9", OP_PAGINA, nullptr, 9, 0, recusada(OP_PAGINA, "a página 9 não existe (0 a 6)"),
         CGfx3D::PaginaGeometria},
        {"página -1", OP_PAGINA, nullptr, -1, 0, recusada(OP_PAGINA, "a página -1 não existe (0 a 6)"),
         CGfx3D::PaginaGeometria},
        {"comando vazio", OP_EXECUTAR_COMANDO, "", 0, 0, recusada(OP_EXECUTAR_COMANDO, "nenhum comando foi dado"),
         CGfx3D::PaginaGeometria},
        {"E2 renomeado PP", OP_NOME_ESTADO, "PP", 0, 0,
         recusada(OP_NOME_ESTADO, "Já existe o estado de ações \"PP\"."), CGfx3D::PaginaGeometria, 1},
        {"E2 renomeado pp pela posição", OP_ESTADO_OBTER, "pp", 0, -1,
         recusada(OP_ESTADO_OBTER, "Já existe o estado de ações \"PP\"."), CGfx3D::PaginaGeometria, 1},
        {"E2 sem nome", OP_NOME_ESTADO, "", 0, 0, recusada(OP_NOME_ESTADO, "O estado de ações precisa de um nome."),
         CGfx3D::PaginaGeometria, 1},
        {"E2 com quebra de linha", OP_NOME_ESTADO, "E2\r\nVento", 0, 0,
         recusada(OP_NOME_ESTADO, ComControle), CGfx3D::PaginaGeometria, 1},
        {"PP renomeado", OP_NOME_ESTADO, "Permanente", 0, 0,
         recusada(OP_NOME_ESTADO, "O estado \"PP\" é gerado pelo programa e não pode ser renomeado."),
         CGfx3D::PaginaGeometria, 2},
        {"peso próprio com o nome de E2", OP_NOME_ESTADO_PESO_PROPRIO, "E2", 0, 0,
         recusada(OP_NOME_ESTADO_PESO_PROPRIO, "Já existe o estado de ações \"E2\"."), CGfx3D::PaginaGeometria},
        {"peso próprio com o nome de Estado1", OP_NOME_ESTADO_PESO_PROPRIO, "Estado1", 0, 0,
         recusada(OP_NOME_ESTADO_PESO_PROPRIO, "Já existe o estado de ações \"Estado1\"."),
         CGfx3D::PaginaGeometria},
        {"layer novo sem nome", OP_LAYER_OBTER, "", 0, -1, recusada(OP_LAYER_OBTER, "O layer precisa de um nome."),
         CGfx3D::PaginaGeometria},
        {"tipo de linha 99", OP_LAYER_TIPO_LINHA, nullptr, 99, 0,
         recusada(OP_LAYER_TIPO_LINHA, "o tipo de linha 99 não existe (0 a 4)"), CGfx3D::PaginaGeometria},
        {"viga mista de id 0", OP_VIGA_MISTA_BARRA, nullptr, 0, 0,
         recusada(OP_VIGA_MISTA_BARRA, "as vigas mistas são numeradas a partir de 1 (-1: nenhuma)"),
         CGfx3D::PaginaGeometria},
        {"semirrigidez 5", OP_BARRA_SEMIRRIGIDEZ, nullptr, 0, 0,
         recusada(OP_BARRA_SEMIRRIGIDEZ, "O fator de semirrigidez deve estar entre 0 (articulado) e 1 (rígido)."),
         CGfx3D::PaginaGeometria, 1, {0.5f, 5.0f}},
        {"área -1", OP_BARRA_AREA, nullptr, 0, 0, recusada(OP_BARRA_AREA, "Propriedades (A deve ser maior que zero)"),
         CGfx3D::PaginaGeometria, 1, {-1.0f}},
        {"chave de temperatura 7", OP_BARRA_PROPRIEDADES, nullptr, 0, 0,
         recusada(OP_BARRA_PROPRIEDADES, "a chave de temperatura da barra é 0 (desligada) ou 1 (ligada), não 7"),
         CGfx3D::PaginaGeometria, 1, {12, 2.1e6f, 3, 4, 5, 0.3f, 8e5f, 7, 0}},
        {"vínculo 5", OP_NO_VINCULOS, nullptr, 0, 0,
         recusada(OP_NO_VINCULOS, "o código de vínculo é 0 (livre) ou 1 (preso), não 5"), CGfx3D::PaginaGeometria,
         1, {5, 0, 0, 0, 0, 0}},
        {"mola negativa", OP_NO_MOLAS, nullptr, 0, 0,
         recusada(OP_NO_MOLAS, "A rigidez da mola não pode ser negativa."), CGfx3D::PaginaGeometria, 1,
         {0, 0, -100, 0, 0, 0}},
        {"marca de diafragma 7", OP_NO_DIAFRAGMA, nullptr, 0, 0,
         recusada(OP_NO_DIAFRAGMA, "a marca de diafragma rígido é 0 ou 1 (nó central), não 7"),
         CGfx3D::PaginaGeometria, 1, {7}},
        {"pressão dinâmica negativa", OP_PRESSAO_DINAMICA, nullptr, 0, 0,
         recusada(OP_PRESSAO_DINAMICA, "a pressão dinâmica do vento não pode ser negativa"), CGfx3D::PaginaGeometria,
         0, {-0.5f}},
    };
    // The distributed loads by state name and value.
    const auto distribuidas = [this] {
        std::vector<std::pair<std::string, double>> r;
        const CCarregamentos& c = M().Carregamentos;
        for (CEntidade* e : c.Distribuidas) {
            const auto* q = static_cast<CCDistribuida*>(e);
            r.emplace_back(c.NomeEstado(q->Estado), std::round(q->Qi * 100) / 100);
        }
        std::sort(r.begin(), r.end());
        return r;
    };
    const std::vector<std::pair<std::string, double>> cargas = {{"E2", -5}, {"PP", -0.52}, {"PP", -0.52}, {"PP", -0.52}};
    AbrirNovoProjeto();
    std::vector<std::string> recusadas;
    janela->AoRecusarComando = [&](const std::string& m) { recusadas.push_back(m); };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        V().NovoModelo();
        PorticoComCargaEmE2(M());
        ASSERT_TRUE(M().DefinirEstadoPesoProprio("PP", true));
        M().Atualizar(true);
        ASSERT_EQ(distribuidas(), cargas);
        M().NomeArquivo = projetoQualquer();
        janela->MudarPagina(CGfx3D::PaginaGeometria);
        janela->Mem_Text->clear();
        ui.LimparMostrados();
        recusadas.clear();
        const std::string antes = V().DadosInstantaneo();
        // An empty text goes as four zero bytes.
        Pedido pedido{caso.codigo, caso.texto ? caso.texto : "", caso.numero, caso.indice, caso.reais};
        Rodar(
            [](S_PlugInModule* m, void* d) {
                auto& p = *static_cast<Pedido*>(d);
                void* buffer = !p.texto.empty()  ? static_cast<void*>(p.texto.data())
                               : !p.reais.empty() ? static_cast<void*>(p.reais.data())
                                                  : static_cast<void*>(&p.numero);
                p.resposta = Operacao(m, p.indice, p.codigo, buffer);
            },
            &pedido);
        EXPECT_EQ(pedido.resposta, caso.resposta);
        if (caso.linha.empty()) {
            EXPECT_TRUE(recusadas.empty()) << ::testing::PrintToString(recusadas);
        } else {
            EXPECT_TRUE(Escreveu(caso.linha)) << ::testing::PrintToString(Linhas());
        }
        // Nothing asked on the way.
        EXPECT_TRUE(Mostrados(plat::TipoTexto::Mensagem).empty())
            << ::testing::PrintToString(Mostrados(plat::TipoTexto::Mensagem));
        EXPECT_EQ(V().Pagina, caso.pagina);
        EXPECT_EQ(M().Geometria.Barras.Count(), 3);
        EXPECT_EQ(M().Carregamentos.NomesEstados.Linhas(), (std::vector<std::string>{"Estado1", "E2", "PP"}));
        EXPECT_EQ(M().NomeEstadoPesoProprio, "PP");
        EXPECT_EQ(distribuidas(), cargas);
        if (caso.resposta <= 0) {
            EXPECT_TRUE(V().DadosInstantaneo() == antes) << "a refused request changed the model";
        }
        EXPECT_TRUE(V().Ocioso());
    }
    janela->AoRecusarComando = nullptr;
}

// The self-weight's name stays its own while the self-weight is not generated: a plug-in run
// makes no new state under it ("pp", letter case aside), which the generation switched on later
// would take for the self-weight state and rewrite, and renames no state to it. Switched on by
// the same run, the generation makes its own locked state beside the user's load, and the
// name then finds that state rather than a new one.
TEST_F(PluginJanelaTeste, EstadoNovoComONomeDoPesoProprioNaoGeradoRecusado) {
    AbrirNovoProjeto();
    V().NovoModelo();
    PorticoComCargaEmE2(M());
    ASSERT_TRUE(M().DefinirEstadoPesoProprio("PP", false));
    M().NomeEstadoPesoProprio = "PP";
    M().Atualizar(true);
    M().NomeArquivo = projetoQualquer();
    struct Respostas {
        int novo = -1, renomeado = -1, ligado = -1, depois = -1;
    } r;
    Rodar(
        [](S_PlugInModule* m, void* d) {
            auto& r = *static_cast<Respostas*>(d);
            char pp[TamanhoNomeHost] = "pp";
            r.novo = Operacao(m, -1, OP_ESTADO_OBTER, pp);
            char nome[TamanhoNomeHost] = "PP";
            r.renomeado = Operacao(m, 1, OP_NOME_ESTADO, nome);
            std::int32_t ligar = 1;
            r.ligado = Operacao(m, 0, OP_ATUALIZAR_PESO_PROPRIO, &ligar);
            r.depois = Operacao(m, -1, OP_ESTADO_OBTER, pp);
        },
        &r);
    EXPECT_EQ(r.novo, -1);
    EXPECT_TRUE(Escreveu(plat::FormatarC("**Operação %x recusada: ", static_cast<unsigned>(OP_ESTADO_OBTER)) +
                         "O nome \"pp\" é reservado a um estado que o programa gera."))
        << ::testing::PrintToString(Linhas());
    EXPECT_EQ(r.renomeado, 0);
    EXPECT_EQ(r.ligado, 1);
    EXPECT_EQ(r.depois, 2);
    const CCarregamentos& c = M().Carregamentos;
    EXPECT_EQ(c.NomesEstados.Linhas(), (std::vector<std::string>{"Estado1", "E2", "PP"}));
    EXPECT_TRUE(c.EstadoTravado(2));
    EXPECT_TRUE(M().Opcoes.AtualizarPesoProprio);
    // The user's load stays in its state, the self-weight (52 kgf/m) in its own.
    std::vector<std::pair<std::string, double>> cargas;
    for (CEntidade* e : c.Distribuidas) {
        const auto* q = static_cast<CCDistribuida*>(e);
        cargas.emplace_back(c.NomeEstado(q->Estado), std::round(q->Qi * 100) / 100);
    }
    std::sort(cargas.begin(), cargas.end());
    EXPECT_EQ(cargas, (std::vector<std::pair<std::string, double>>{{"E2", -5}, {"PP", -0.52}, {"PP", -0.52},
                                                                   {"PP", -0.52}}));
    EXPECT_TRUE(V().Ocioso());
}

// The composite-beam design typed on the design page runs the program's library as a plug-in
// too (here the test plug-in installed as that library): its own request for the analysis is
// refused for the whole run like any plug-in's, answers 0 and says why, and the design goes on
// to its end.
TEST_F(PluginJanelaTeste, ProgramaDeVigaMistaPedeAAnaliseERecebeZero) {
    PrepararProgramaVigaMista();
    std::int32_t resposta = -1;
    definirPrograma(
        [](S_PlugInModule* m, void* d) {
            *static_cast<std::int32_t*>(d) = Operacao(m, 0, OP_EXECUTAR_COMANDO, const_cast<char*>("ANAL"));
        },
        &resposta, false);
    AbrirPaginaDimensionamento();
    janela->Mem_Text->clear();
    ui.LimparMostrados();
    ui.Responder(plat::IDNO); // the analysis its construction combinations would need
    for (const char* l : {"DIM_VM", "tudo", "ENTER"})
        plat::Entradas().Adicionar(plat::Entrada::ComandoTexto(l));
    plat::Entradas().Esvaziar();
    definirPrograma(nullptr, nullptr, false);

    EXPECT_EQ(resposta, 0);
    EXPECT_TRUE(Escreveu(CGfx3D::MensagemTrocaDuranteOPlugin)) << ::testing::PrintToString(Linhas());
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem),
              std::vector<std::string>{"A estrutura não foi analisada!\nDeseja analisar agora?"});
    EXPECT_EQ(V().Flags.PluginAtivo, 0);
    EXPECT_FALSE(V().BibliotecaPlugin.Carregada());
    EXPECT_EQ(V().Pagina, CGfx3D::PaginaDimensionamento);
    EXPECT_TRUE(V().Ocioso());
}

// The composite-beam design runs its program as a plug-in, which may ask and wait: a save at
// its prompt writes the project as it stood, and what the program changes after it (here a
// bar's name) leaves the model modified, in one undo step, so that closing asks and the next
// save writes it.
TEST_F(PluginJanelaTeste, SalvarNaPerguntaDoProgramaDeVigaMistaDeixaOQueMudouDepois) {
    PrepararProgramaVigaMista();
    const CLinha* b1 = M().Geometria.Barras.Barra(0);
    // The program asks, then names the first bar.
    definirPrograma(
        [](S_PlugInModule* m, void*) {
            char texto[TamanhoRespostaTextoHost] = {};
            m->HostPedirTexto.Funcao(m->HostPedirTexto.Contexto, "Nome", texto);
            char nome[TamanhoNomeBarraHost] = "VM1";
            Operacao(m, 0, OP_BARRA_NOME, nome);
        },
        nullptr, false);
    AbrirPaginaDimensionamento();
    ASSERT_EQ(janela->ExecutarComando("SAVE"), 1);
    const auto nomeNoArquivo = [this] {
        CGfx3D lido(0, 0, -256, nullptr);
        EXPECT_TRUE(lido.LerNativo(M().NomeArquivo, true));
        return std::string(lido.Modelo->Geometria.Barras.Barra(0)->Nome);
    };
    ui.Responder(plat::IDNO); // the analysis its construction combinations would need
    int passo = 0;
    plat::Entradas().DefinirFuncaoSeca([&](plat::FilaEntrada& fila) {
        const bool pergunta = V().Flags.PluginAtivo && V().Comando.Estado == ecPedirTexto;
        if (passo == 0 && V().Comando.Estado == ecSelecionar) {
            ++passo;
            Digitar("tudo");
            Digitar("");
            return;
        }
        if (passo == 1 && pergunta) {
            ++passo;
            Digitar("SAVE");
            return;
        }
        if (passo == 2 && pergunta) {
            ++passo;
            EXPECT_EQ(nomeNoArquivo(), "");
            Digitar("B");
            return;
        }
        plat::Entrada esc;
        esc.Tipo = plat::TipoEntrada::Esc;
        fila.Adicionar(esc);
    });
    Digitar("DIM_VM");
    plat::Entradas().DefinirFuncaoSeca(nullptr);
    definirPrograma(nullptr, nullptr, false);

    EXPECT_EQ(passo, 3);
    EXPECT_STREQ(b1->Nome, "VM1");
    EXPECT_TRUE(V().Alterado());
    EXPECT_EQ(V().ListaDesfazer.Count(), 1);
    EXPECT_TRUE(V().Ocioso());
    ASSERT_EQ(janela->ExecutarComando("SAVE"), 1);
    EXPECT_EQ(nomeNoArquivo(), "VM1");
    EXPECT_FALSE(V().Alterado());
}

// The sample portal, analysed by the analysis library beside the program, then a plug-in run:
// a run that changes what the analysis reads leaves the model not analysed, as drawing does, so
// the results and design pages offer the analysis; one that changes nothing of it (its view, a
// layer's visibility, a refused request for the analysis) leaves the analysis standing and the
// pages open on it.
class PluginAnaliseJanelaTeste : public PluginJanelaTeste {
protected:
    void SetUp() override {
        PluginJanelaTeste::SetUp();
        fs::copy_file(fs::path(QM_BIN_DIR) / "segora.so", programa + "segora.so");
        ASSERT_TRUE(BibliotecaAnalise().Carregar("segora.dll"));
    }
    void TearDown() override {
        BibliotecaAnalise().Liberar();
        PluginJanelaTeste::TearDown();
    }
    // `preparar` changes the opened portal before it is analysed.
    void AbrirEAnalisar(const std::function<void()>& preparar = {}) {
        V().DefinirAlterado(false);
        const std::string projeto = raiz + "/portico.bw3";
        fs::remove(projeto);
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
        ui.ResponderArquivo(projeto);
        ASSERT_EQ(janela->ExecutarComando("open"), 1);
        if (preparar) preparar();
        janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaAnalise);
        ASSERT_TRUE(M().Analisado);
        janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaGeometria);
        ASSERT_EQ(V().Pagina, CGfx3D::PaginaGeometria);
        ui.LimparMostrados();
        ui.LimparRespostas();
    }
};

// A run that changes the model and changes it back, or only asks for a model update (which
// clears the analysis flags on its way), changed nothing: no undo step, not modified, the
// analysis stands. The profile weights the self-weight is generated from, and the unit codes,
// are read by the analysis too.
TEST_F(PluginAnaliseJanelaTeste, RodadaQueMudaOModeloDesfazAAnalise) {
    const auto nada = std::function<void()>([] {});
    // The self-weight generated from the profiles' weights, in a state of its own.
    const auto pesoProprio = [this] {
        for (int i = 0; i < M().Geometria.Barras.Count(); ++i)
            M().Geometria.Barras.Barra(i)->Dimensionamento->PesoLinear = 52.0f;
        ASSERT_TRUE(M().DefinirEstadoPesoProprio("PP", true));
        M().Atualizar(false);
    };
    const struct {
        const char* nome;
        std::function<void()> rota;
        std::function<void(S_PlugInModule*)> depois;
        bool desfaz;
        std::optional<bool> alterou = {}; // when given: the modified mark and one undo step
        std::function<void()> preparar = {};
    } casos[] = {
        {"o plugin acrescenta uma barra", nada, AdicionarBarraNova, true},
        {"o plugin move um nó", nada,
         [](S_PlugInModule* m) {
             float p[3] = {};
             Operacao(m, 1, OP_LEITURA | OP_NO_COORDENADAS, p);
             m->HostAdicionarNo.Funcao(m->HostAdicionarNo.Contexto, 1, p[0] + 10, p[1], p[2], m->ToleranciaNos);
         },
         true},
        {"o plugin muda a área de uma barra", nada,
         [](S_PlugInModule* m) {
             float a = 0;
             Operacao(m, 0, OP_LEITURA | OP_BARRA_AREA, &a);
             a *= 2;
             Operacao(m, 0, OP_BARRA_AREA, &a);
         },
         true},
        {"o plugin liga o efeito da temperatura", nada,
         [](S_PlugInModule* m) {
             std::int32_t sim = 1;
             Operacao(m, 0, OP_EFEITO_TEMPERATURA, &sim);
         },
         true},
        {"o plugin muda um fator de uma combinação pelo endereço", nada,
         [](S_PlugInModule* m) {
             S_Combinacao* c = nullptr;
             Operacao(m, 0, OP_LEITURA | OP_COMBINACAO, &c);
             if (c) c->Gama[0] *= 2;
         },
         true},
        {"uma LINE enquanto pergunta",
         [this] {
             for (const char* l : {"LINE", "0,900,0", "500,900,0"})
                 Digitar(l);
         },
         {}, true},
        {"o plugin oculta um layer", nada,
         [](S_PlugInModule* m) {
             std::int32_t nao = 0;
             Operacao(m, 0, OP_LAYER_VISIVEL, &nao);
         },
         false},
        {"o plugin só lê e pede ZEN", nada,
         [](S_PlugInModule* m) {
             std::int32_t n = 0;
             Operacao(m, 0, OP_LEITURA | OP_NUM_BARRAS, &n);
             Operacao(m, 0, OP_ZOOM_EXTENSAO, nullptr);
         },
         false},
        {"o plugin pede a análise", nada,
         [](S_PlugInModule* m) { Operacao(m, 0, OP_EXECUTAR_COMANDO, const_cast<char*>("ANAL")); }, false},
        {"ZIN e a roda do mouse enquanto pergunta",
         [this] {
             Digitar("ZIN");
             janela->FormMouseWheel(false, QPoint(200, 150));
         },
         {}, false, false},
        {"o plugin pede uma atualização do modelo", nada,
         [](S_PlugInModule* m) { Operacao(m, 0, OP_ATUALIZAR_MODELO, nullptr); }, false, false},
        {"o plugin acrescenta um estado e o exclui", nada,
         [](S_PlugInModule* m) {
             char nome[] = "Estado do plugin";
             Operacao(m, Operacao(m, -1, OP_ESTADO_OBTER, nome), OP_ESTADO_EXCLUIR, nullptr);
         },
         false, false},
        {"o plugin dobra a área de uma barra e a devolve", nada,
         [](S_PlugInModule* m) {
             float a = 0;
             Operacao(m, 0, OP_LEITURA | OP_BARRA_AREA, &a);
             float dobro = 2 * a;
             Operacao(m, 0, OP_BARRA_AREA, &dobro);
             Operacao(m, 0, OP_BARRA_AREA, &a);
         },
         false, false},
        {"o plugin muda as unidades", nada,
         [](S_PlugInModule* m) {
             std::int32_t u[2] = {};
             Operacao(m, 0, OP_LEITURA | OP_UNIDADES, u);
             u[0] = u[0] == UNID_M ? UNID_CM : UNID_M;
             Operacao(m, 0, OP_UNIDADES, u);
         },
         true, true},
        {"o plugin muda o peso do perfil de uma barra, com o peso próprio gerado", nada,
         [](S_PlugInModule* m) {
             S_DadosDimensionamento* d = nullptr;
             Operacao(m, 0, OP_BARRA_DIMENSIONAMENTO, &d);
             if (d) d->PesoLinear *= 2;
         },
         true, true, pesoProprio},
        {"o plugin muda o comprimento destravado de uma barra", nada,
         [](S_PlugInModule* m) {
             float lb = 150;
             Operacao(m, 0, OP_BARRA_DESTRAVADO_LATERAL, &lb);
         },
         false, true},
        {"o plugin muda o nome de uma barra, com o peso próprio gerado", nada,
         [](S_PlugInModule* m) { Operacao(m, 0, OP_BARRA_NOME, const_cast<char*>("Viga")); }, false, true,
         pesoProprio},
    };
    const std::string naoAnalisada = "A estrutura não foi analisada!\nDeseja analisar agora?";
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        AbrirEAnalisar(caso.preparar);
        const int passos = V().ListaDesfazer.Count();
        Etapas etapas;
        etapas.depois = caso.depois;
        RodarEtapas(etapas, caso.rota, caso.nome);
        EXPECT_EQ(M().Analisado, !caso.desfaz);
        if (caso.alterou) {
            EXPECT_EQ(V().Alterado(), *caso.alterou);
            EXPECT_EQ(V().ListaDesfazer.Count(), passos + (*caso.alterou ? 1 : 0));
        }
        // The results page: its question, or the results at once.
        ui.Responder(plat::IDNO);
        janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaResultados);
        if (caso.desfaz) {
            EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem), std::vector<std::string>{naoAnalisada});
            EXPECT_EQ(V().Pagina, CGfx3D::PaginaGeometria);
        } else {
            EXPECT_TRUE(Mostrados(plat::TipoTexto::Mensagem).empty());
            EXPECT_EQ(V().Pagina, CGfx3D::PaginaResultados);
            ui.LimparRespostas();
            janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaGeometria);
        }
        // The design page: its question, or its own update question.
        ui.LimparMostrados();
        ui.Responder(plat::IDNO);
        janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaDimensionamento);
        const std::vector<std::string> perguntas = Mostrados(plat::TipoTexto::Mensagem);
        ASSERT_FALSE(perguntas.empty());
        EXPECT_EQ(perguntas.front(), caso.desfaz ? naoAnalisada : "Atualizar dados do dimensionamento?");
        ui.LimparRespostas();
        janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaGeometria);
        EXPECT_TRUE(V().Ocioso());
    }
}

// On the analysed portal, a plug-in's run changes what the analysis reads, then it or the user
// opens a page that would show or design from the results: they are not the model's any more
// (the run's end would clear them), so the page needs the analysis, which a plug-in's run
// refuses, and the request answers 0 with the reason. A change the analysis does not read
// leaves the results page open to it.
TEST_F(PluginAnaliseJanelaTeste, PaginaDosResultadosRecusadaDepoisQueOPluginMudaOModelo) {
    const auto barra = AdicionarBarraNova;
    const auto fator = [](S_PlugInModule* m) {
        S_Combinacao* c = nullptr;
        Operacao(m, 0, OP_LEITURA | OP_COMBINACAO, &c);
        if (c) c->Gama[0] *= 2;
    };
    const auto layer = [](S_PlugInModule* m) {
        std::int32_t nao = 0;
        Operacao(m, 0, OP_LAYER_VISIVEL, &nao);
    };
    const std::function<void()> nada = [] {};
    const struct {
        const char* nome;
        std::function<void(S_PlugInModule*)> antes; // the plug-in's, before it asks
        std::function<void()> rota;                 // the user's, while it asks
        std::int32_t pagina;                        // the plug-in's request after the answer, -1 none
        int resposta;
        bool recusada;
        int paginaDepois;
    } casos[] = {
        {"uma barra, página Resultados", barra, nada, CGfx3D::PaginaResultados, 0, true, CGfx3D::PaginaGeometria},
        {"uma barra, página Dimensionamento", barra, nada, CGfx3D::PaginaDimensionamento, 0, true,
         CGfx3D::PaginaGeometria},
        {"um fator de combinação, página Resultados", fator, nada, CGfx3D::PaginaResultados, 0, true,
         CGfx3D::PaginaGeometria},
        {"uma barra, a aba Resultados enquanto pergunta", barra,
         [this] { janela->TC_Paginas->setCurrentIndex(CGfx3D::PaginaResultados); }, -1, 0, true,
         CGfx3D::PaginaGeometria},
        {"um layer oculto, página Resultados", layer, nada, CGfx3D::PaginaResultados, 1, false,
         CGfx3D::PaginaResultados},
    };
    std::vector<std::string> recusadas;
    janela->AoRecusarComando = [&](const std::string& m) { recusadas.push_back(m); };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        AbrirEAnalisar();
        recusadas.clear();
        int resposta = -1;
        Etapas etapas;
        etapas.antes = caso.antes;
        etapas.depois = [&](S_PlugInModule* m) {
            std::int32_t pagina = caso.pagina;
            if (pagina >= 0) resposta = Operacao(m, 0, OP_PAGINA, &pagina);
        };
        EXPECT_TRUE(RodarEtapas(etapas, caso.rota, caso.nome).agiu);
        if (caso.pagina >= 0) {
            EXPECT_EQ(resposta, caso.resposta);
        }
        EXPECT_EQ(recusadas, caso.recusada ? std::vector<std::string>{CGfx3D::MensagemTrocaDuranteOPlugin}
                                           : std::vector<std::string>{});
        EXPECT_TRUE(Mostrados(plat::TipoTexto::Mensagem).empty())
            << ::testing::PrintToString(Mostrados(plat::TipoTexto::Mensagem));
        EXPECT_EQ(V().Pagina, caso.paginaDepois);
        EXPECT_TRUE(V().Ocioso());
        ui.LimparRespostas();
        janela->MudarPagina(CGfx3D::PaginaGeometria);
    }
    janela->AoRecusarComando = nullptr;
}

} // namespace
