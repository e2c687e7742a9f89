/*
 * Runs a body on its own std::thread and carries calls back to the thread that owns the
 * QCoreApplication. The worker reaches it through a blocking queued call, while the end event is
 * queued on receptor_, so resetting that object cancels it. receptor_ belongs to the thread that
 * constructs the Tarefa, which therefore has to be the interface thread. Waiting there pumps
 * events, so that a worker blocked in a synchronous call can finish.
 */
#include "Tarefa.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <chrono>

namespace plat {

namespace {

bool NaThreadDaInterface() {
    // Without an application object there is no event loop to queue into, so whichever thread asks
    // counts as the interface thread and runs the call in place.
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

void NaThreadPrincipal(const std::function<void()>& f) {
    if (NaThreadDaInterface()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { f(); }, Qt::BlockingQueuedConnection);
}

Tarefa::Tarefa(Corpo corpo) : corpo_(std::move(corpo)), receptor_(std::make_unique<QObject>()) {}

Tarefa::~Tarefa() {
    Esperar();
    if (thread_.joinable()) thread_.join();
    receptor_.reset(); // drops an end event not yet delivered
}

void Tarefa::AoTerminar(std::function<void()> evento) {
    evento_ = std::move(evento);
}

void Tarefa::Iniciar() {
    if (iniciada_) return;
    iniciada_ = true;
    QObject* receptor = receptor_.get();
    thread_ = std::thread([this, receptor] {
        try {
            if (corpo_) corpo_(*this);
        } catch (...) {
        }
        terminou_.store(true);
        if (evento_ && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                receptor, [this] { evento_(); }, Qt::QueuedConnection);
    });
}

void Tarefa::Esperar() {
    if (!iniciada_) return;
    if (!NaThreadDaInterface()) {
        if (thread_.joinable()) thread_.join();
        return;
    }
    while (!terminou_.load()) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // terminou_ is set before the end event is posted; the join makes sure the post has happened.
    if (thread_.joinable()) thread_.join();
    // The end event was queued before the thread ended; deliver it now.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(receptor_.get());
}

void Tarefa::Sincronizar(const std::function<void()>& f) {
    if (NaThreadDaInterface()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(
        receptor_.get(), [&] { f(); }, Qt::BlockingQueuedConnection);
}

} // namespace plat
