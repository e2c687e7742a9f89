// A plug-in typed in the main window's command line whose threads call the host while the
// interface thread waits for them: in the plug-in's entry, or in a handler of the plug-in's own
// form or timer. The host's own handlers never see such a thread's call return under them.
#include "JanelaTeste.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "S_PlugInModule.h"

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

class PluginJanelaTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        fs::copy_file(fs::path(QM_BIN_DIR) / "roteiro.so", programa + "roteiro.so");
        ASSERT_TRUE(biblioteca.Carregar("roteiro.so", programa)) << biblioteca.Erro();
        definir = reinterpret_cast<void (*)(Rotina, void*, bool)>(biblioteca.Simbolo("DefinirRoteiro"));
        ASSERT_NE(definir, nullptr);
    }
    void TearDown() override {
        if (definir) definir(nullptr, nullptr, false);
        JanelaTeste::TearDown();
    }
    // The plug-in's routine runs on the entry's own thread when the user types its command.
    void Rodar(Rotina rotina, void* dados) {
        definir(rotina, dados, false);
        Digitar("PLUGIN$roteiro.dll");
        definir(nullptr, nullptr, false);
    }

    plat::Biblioteca biblioteca;
    void (*definir)(Rotina, void*, bool) = nullptr;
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
        {
            const Vigia vigia(caso.nome, std::chrono::seconds(30));
            Rodar(caso.rotina, &adicao);
        }
        EXPECT_EQ(adicao.retornos, 100);
        EXPECT_EQ(M().Geometria.Nos.Count(), 100);
        EXPECT_TRUE(V().Ocioso());
    }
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

} // namespace
