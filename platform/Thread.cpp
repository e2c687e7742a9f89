#include "Thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace plat {

bool NaThreadInterface() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

namespace {

// Where the interface thread stands while it runs a plug-in's code (ChamadaExterna).
struct EstadoExterno {
    std::mutex m;
    std::condition_variable cv;
    std::atomic<int> externas{0}; // nested ChamadaExterna on the interface thread
    int servicos = 0;             // host services entered since the innermost one began
    bool servindo = false;        // a worker runs a call itself right now

    // A worker may run its call itself: the interface thread is in the plug-in's code.
    bool PodeServirFora() const { return externas.load() > 0 && servicos == 0 && !servindo; }
};

EstadoExterno& Externo() {
    static EstadoExterno e;
    return e;
}

thread_local bool ServindoFora = false;

struct Pedido {
    enum { Pendente, Tomado, Feito } estado = Pendente;
    std::exception_ptr erro;
};

void ServirNoTrabalhador(const std::function<void()>& trabalho) {
    EstadoExterno& e = Externo();
    std::exception_ptr erro;
    ServindoFora = true;
    try {
        trabalho();
    } catch (...) {
        erro = std::current_exception();
    }
    ServindoFora = false;
    {
        const std::lock_guard<std::mutex> l(e.m);
        e.servindo = false;
    }
    e.cv.notify_all();
    if (erro) std::rethrow_exception(erro);
}

} // namespace

ServicoHost::ServicoHost() {
    EstadoExterno& e = Externo();
    if (e.externas.load() == 0 || !NaThreadInterface()) return;
    std::unique_lock<std::mutex> l(e.m);
    e.cv.wait(l, [&] { return !e.servindo; });
    ++e.servicos;
    ativo_ = true;
}

ServicoHost::~ServicoHost() {
    if (!ativo_) return;
    EstadoExterno& e = Externo();
    {
        const std::lock_guard<std::mutex> l(e.m);
        --e.servicos;
    }
    e.cv.notify_all();
}

ChamadaExterna::ChamadaExterna() {
    if (!QCoreApplication::instance() || !NaThreadInterface()) return;
    EstadoExterno& e = Externo();
    {
        std::unique_lock<std::mutex> l(e.m);
        e.cv.wait(l, [&] { return !e.servindo; });
        servicosFora_ = e.servicos;
        e.servicos = 0;
        ++e.externas;
        ativo_ = true;
    }
    // A worker already waiting for the interface thread may go on by itself now.
    e.cv.notify_all();
}

ChamadaExterna::~ChamadaExterna() {
    if (!ativo_) return;
    EstadoExterno& e = Externo();
    {
        std::unique_lock<std::mutex> l(e.m);
        e.cv.wait(l, [&] { return !e.servindo; });
        --e.externas;
        e.servicos = servicosFora_;
    }
    e.cv.notify_all();
}

bool ServidoForaDaInterface() {
    return ServindoFora;
}

bool EmChamadaExterna() {
    return Externo().externas.load() > 0;
}

void PostarNaThreadInterface(std::function<void()> trabalho) {
    if (NaThreadInterface()) {
        trabalho();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [t = std::move(trabalho)] {
            try {
                const ServicoHost servico;
                t();
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

void ExecutarNaThreadInterfaceBase(const std::function<void()>& trabalho) {
    if (NaThreadInterface()) {
        const ServicoHost servico;
        trabalho();
        return;
    }
    // Already serving a call for the interface thread: what it calls runs here too.
    if (ServindoFora) {
        trabalho();
        return;
    }
    EstadoExterno& e = Externo();
    if (e.externas.load() == 0) {
        std::exception_ptr erro;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                try {
                    trabalho();
                } catch (...) {
                    erro = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (erro) std::rethrow_exception(erro);
        return;
    }

    // The interface thread may be waiting for this very thread: offer the call to its loop,
    // and take it back whenever that thread is in the plug-in's code instead.
    auto pedido = std::make_shared<Pedido>();
    {
        const std::lock_guard<std::mutex> l(e.m);
        if (e.PodeServirFora()) {
            e.servindo = true;
            pedido->estado = Pedido::Tomado;
        }
    }
    if (pedido->estado == Pedido::Tomado) {
        ServirNoTrabalhador(trabalho);
        return;
    }
    // The queued call touches `trabalho` only while it is pending: this thread waits until
    // it is done, or takes it over, before `trabalho` goes out of scope.
    const std::function<void()>* t = &trabalho;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [pedido, t] {
            EstadoExterno& ext = Externo();
            {
                const std::lock_guard<std::mutex> l(ext.m);
                if (pedido->estado != Pedido::Pendente) return;
                pedido->estado = Pedido::Tomado;
            }
            std::exception_ptr erro;
            try {
                const ServicoHost servico;
                (*t)();
            } catch (...) {
                erro = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> l(ext.m);
                pedido->erro = erro;
                pedido->estado = Pedido::Feito;
            }
            ext.cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> l(e.m);
    e.cv.wait(l, [&] {
        return pedido->estado == Pedido::Feito || (pedido->estado == Pedido::Pendente && e.PodeServirFora());
    });
    if (pedido->estado == Pedido::Feito) {
        if (pedido->erro) std::rethrow_exception(pedido->erro);
        return;
    }
    pedido->estado = Pedido::Tomado;
    e.servindo = true;
    l.unlock();
    ServirNoTrabalhador(trabalho);
}

ThreadTrabalho::ThreadTrabalho(std::function<void()> trabalho) : trabalho_(std::move(trabalho)) {}

ThreadTrabalho::~ThreadTrabalho() {
    Esperar();
}

void ThreadTrabalho::Iniciar() {
    if (thread_.joinable()) return;
    terminado_->store(false);
    thread_ = std::thread([this, terminado = terminado_] {
        try {
            if (trabalho_) trabalho_();
        } catch (...) {
            erro_ = std::current_exception();
        }
        terminado->store(true);
        // Wake the waiting loop at once instead of at its next turn.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] {}, Qt::QueuedConnection);
    });
}

void ThreadTrabalho::Esperar() {
    if (!thread_.joinable()) return;
    if (QCoreApplication::instance() && NaThreadInterface()) {
        while (!terminado_->load())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    thread_.join();
}

} // namespace plat
