#pragma once
// A worker thread whose calls into the host and the widgets run on the user-interface thread.
//
// - Sincronizar, from the worker: runs the function on the user-interface thread and waits for
//   it (a blocking queued call); on the user-interface thread itself, or without an
//   application object, it simply calls it.
// - The termination request is a flag the body polls (TerminoPedido); nothing is killed.
// - The end event runs on the user-interface thread once the body has returned, however it
//   returned; it is dropped when the object is destroyed first.
// - Esperar keeps the user-interface thread's events flowing, so a worker that is waiting
//   inside Sincronizar is served and can reach its end.
// - The body must not let exceptions out; one that does is swallowed and the thread ends.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

namespace plat {

class Tarefa {
public:
    using Corpo = std::function<void(Tarefa&)>;
    explicit Tarefa(Corpo corpo);
    ~Tarefa(); // asks nothing: waits for a running body to end (events flowing)
    Tarefa(const Tarefa&) = delete;
    Tarefa& operator=(const Tarefa&) = delete;

    void AoTerminar(std::function<void()> evento); // before Iniciar
    void Iniciar();                                // once
    void PedirTermino() { termino_.store(true); }
    bool TerminoPedido() const { return termino_.load(); }
    bool Iniciada() const { return iniciada_; }
    bool Terminou() const { return terminou_.load(); }
    void Esperar();

    void Sincronizar(const std::function<void()>& f);

private:
    Corpo corpo_;
    std::function<void()> evento_;
    std::unique_ptr<QObject> receptor_;
    std::thread thread_;
    std::atomic<bool> termino_{false};
    std::atomic<bool> terminou_{false};
    bool iniciada_ = false;
};

// The same blocking call without a worker object: runs f on the user-interface thread.
void NaThreadPrincipal(const std::function<void()>& f);

} // namespace plat
