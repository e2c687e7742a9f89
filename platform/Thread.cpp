#include "Thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

namespace plat {

bool NaThreadInterface() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void ExecutarNaThreadInterfaceBase(const std::function<void()>& trabalho) {
    if (NaThreadInterface()) {
        trabalho();
        return;
    }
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
