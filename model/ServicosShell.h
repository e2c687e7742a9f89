#pragma once
// What the model, the native stream and the importers use of the application shell: the
// one progress window and the message-window line writer. The shell binds its windows at
// start-up; until then (and in tests that bind nothing) progress goes nowhere and messages
// are not written. Questions and message boxes go through plat::Ui() (platform/Ui.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The progress window as its callers see it.
class IProgresso {
public:
    virtual ~IProgresso() = default;
    // Sets the caption, puts the gauge (0 to 100) at `percentual` and shows the window
    // without blocking.
    virtual void Iniciar(const std::string& titulo, int percentual) = 0;
    // Moves the gauge only when the value differs from the one it shows by more than 3, so a
    // loop may call it on every step without flooding the window.
    virtual void DefinirProgresso(int percentual) = 0;
    // Moves the gauge to every value given (callers that want each change shown).
    virtual void DefinirGauge(int percentual) = 0;
    // Hides the window; harmless when it is not shown.
    virtual void Fechar() = 0;
};

// The progress semantics shared by the real window and the test recorder: subclasses only
// show, move and hide.
class CProgressoBase : public IProgresso {
public:
    void Iniciar(const std::string& titulo, int percentual) override;
    void DefinirProgresso(int percentual) override;
    void DefinirGauge(int percentual) override;
    void Fechar() override;

    bool Visivel() const { return visivel_; }
    int Gauge() const { return gauge_; }
    const std::string& Titulo() const { return titulo_; }

protected:
    virtual void Mostrar(const std::string& titulo) = 0;
    virtual void MoverGauge(int percentual) = 0;
    virtual void Esconder() = 0;

private:
    bool visivel_ = false;
    int gauge_ = 0;
    std::string titulo_;
};

// Recording progress window for tests: every visible event as a line,
// "Iniciar <caption>", "Gauge <value>" and "Fechar".
class CProgressoGravador : public CProgressoBase {
public:
    std::vector<std::string> Eventos;

protected:
    void Mostrar(const std::string& titulo) override;
    void MoverGauge(int percentual) override;
    void Esconder() override;
};

// The one progress window of the process. Never null: without a window bound the calls go
// to a silent one.
IProgresso& ProgressoAtual();
// Binds the window (not owned; it must outlive its use); nullptr unbinds it.
void DefinirProgressoAtual(IProgresso* progresso);

// One line to the message window. Callers keep their own copy; an unbound writer means
// the caller stays silent.
using EscritorMensagem = std::function<void(const std::string&)>;

inline void EscreverMensagem(const EscritorMensagem& escritor, const std::string& texto) {
    if (escritor) escritor(texto);
}

// Recording message window for tests. Keeps every text given (Textos) and the lines as the
// window shows them (Linhas): a text that begins with a backspace is appended to the last
// line from its second character on.
class CGravadorMensagens {
public:
    std::vector<std::string> Textos;
    std::vector<std::string> Linhas;

    void Escrever(const std::string& texto);
    // A writer bound to this recorder (which must outlive it).
    EscritorMensagem Escritor();
};
