#pragma once
// Threads: the user-interface thread owns the widgets and the model; a worker thread (the
// analysis library's calculation thread, for one) reaches them only through calls marshalled
// onto that thread, each waited for (a blocking queued call). Whoever waits for a worker on
// the user-interface thread keeps events flowing meanwhile, or the marshalled calls would
// never run.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace plat {

// True on the user-interface thread, and everywhere while no application object exists
// (there is no event loop to marshal onto then).
bool NaThreadInterface();

// Runs the work on the user-interface thread and waits for it; on that thread it runs at
// once. An exception of the work reaches the caller on its own thread.
void ExecutarNaThreadInterfaceBase(const std::function<void()>& trabalho);

// The user-interface thread inside a host service while it runs a plug-in's code: a worker's
// call waits until the service returns (see ChamadaExterna). The delivery of an event to one
// of the host's own objects counts as one (the application's notify, ObjetoDoHost in
// Aplicacao.h): the host's handlers read the model. A plug-in's own dialog or timer does not:
// its handler may wait for the plug-in's threads, whose calls must then go on.
class ServicoHost {
public:
    ServicoHost();
    ~ServicoHost();
    ServicoHost(const ServicoHost&) = delete;
    ServicoHost& operator=(const ServicoHost&) = delete;

private:
    bool ativo_ = false;
};

template <class F> auto ExecutarNaThreadInterface(F&& f) -> decltype(f()) {
    using R = decltype(f());
    if (NaThreadInterface()) {
        const ServicoHost servico;
        return f();
    }
    if constexpr (std::is_void_v<R>) {
        ExecutarNaThreadInterfaceBase([&] { f(); });
    } else {
        std::optional<R> r;
        ExecutarNaThreadInterfaceBase([&] { r.emplace(f()); });
        return std::move(*r);
    }
}

// The user-interface thread runs a plug-in's code, which may start threads of its own and
// wait for them without handling events: a call from such a thread would then wait for the
// interface thread for good. While a ChamadaExterna lasts, a worker's call is served on the
// worker itself whenever the interface thread is in the plug-in's code (it touches nothing of
// ours then), and as usual by the interface thread's loop while that thread is inside a host
// service (a prompt's loop, for one) or delivers an event to one of the host's own objects (a
// loop of the plug-in's own may run our handlers). Work that must not run off the interface
// thread asks ServidoForaDaInterface and queues itself with PostarNaThreadInterface.
class ChamadaExterna {
public:
    ChamadaExterna();
    ~ChamadaExterna();
    ChamadaExterna(const ChamadaExterna&) = delete;
    ChamadaExterna& operator=(const ChamadaExterna&) = delete;

private:
    bool ativo_ = false;
    int servicosFora_ = 0;
};

// True on a worker thread while it runs a call meant for the interface thread itself.
bool ServidoForaDaInterface();

// True while the interface thread runs a plug-in's code (a ChamadaExterna lasts).
bool EmChamadaExterna();

// Queues the work for the interface thread and returns at once (runs at once on that thread).
void PostarNaThreadInterface(std::function<void()> trabalho);

// A worker thread running one function. Esperar, called on the user-interface thread, keeps
// handling events until the worker ends, so the worker's marshalled calls get through.
class ThreadTrabalho {
public:
    explicit ThreadTrabalho(std::function<void()> trabalho);
    // Waits for the worker (as Esperar) when it still runs.
    ~ThreadTrabalho();
    ThreadTrabalho(const ThreadTrabalho&) = delete;
    ThreadTrabalho& operator=(const ThreadTrabalho&) = delete;

    void Iniciar();
    void Esperar();
    bool Terminado() const { return terminado_->load(); }
    // The worker polls it in its loops and ends early when set.
    void SolicitarTermino() { termino_ = true; }
    bool TerminoSolicitado() const { return termino_; }
    // What the worker let out, null when it ended normally.
    std::exception_ptr Erro() const { return erro_; }

private:
    std::function<void()> trabalho_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> terminado_ = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> termino_{false};
    std::exception_ptr erro_;
};

} // namespace plat
