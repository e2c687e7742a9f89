// Input pump of the command interpreter.
#include "FilaEntrada.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <stdexcept>

namespace plat {

namespace {

// Marks an input being handled (or a prompt's turn) for as long as it lasts.
class Turno {
public:
    // A counter and not a flag, since turns nest: a processor that waits in a prompt takes it from
    // 1 to 2, and the destructor steps it back even when an exception ends the turn.
    explicit Turno(int& profundidade) : profundidade_(profundidade) { ++profundidade_; }
    ~Turno() { --profundidade_; }
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;

private:
    int& profundidade_;
};

} // namespace

void FilaEntrada::Adicionar(Entrada entrada) {
    fila_.push_back(std::move(entrada));
}

void FilaEntrada::Enviar(Entrada entrada) {
    Adicionar(std::move(entrada));
    if (!Ocupada()) Esvaziar();
}

void FilaEntrada::Processar(const Entrada& entrada) {
    if (!processador_) return; // nobody listens: the input is dropped
    try {
        processador_(entrada);
    } catch (...) {
        fila_.clear();
        throw;
    }
}

void FilaEntrada::Esvaziar() {
    Turno turno(profundidade_);
    while (!fila_.empty()) {
        // Moved out and popped before handling, because the processor may add to the queue, clear
        // it or run a nested turn.
        Entrada entrada = std::move(fila_.front());
        fila_.pop_front();
        Processar(entrada);
    }
}

void FilaEntrada::ProcessarUma() {
    // The turn also covers the wait below: an input passed to Enviar by a window event during
    // processEvents is only queued, and a later turn handles it.
    Turno turno(profundidade_);
    if (!fila_.empty()) {
        Entrada entrada = std::move(fila_.front());
        fila_.pop_front();
        Processar(entrada);
        return;
    }
    if (seca_) {
        seca_(*this);
        return;
    }
    if (!QCoreApplication::instance())
        throw std::logic_error("a prompt waits for input with no event loop and no script to give it");
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

FilaEntrada& Entradas() {
    static FilaEntrada fila;
    return fila;
}

} // namespace plat
