/*
 * Filters progress calls down to the events worth showing and collects message lines for tests.
 * The base class keeps caption, gauge and visibility, and updates them before it calls the
 * subclass hooks, so a hook that reads the getters sees the new values. ProgressoAtual answers the
 * bound window or, with none bound, a silent object, so callers need no null check.
 */
#include "ServicosShell.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Limitar(int percentual) {
    return std::clamp(percentual, 0, 100);
}

class CProgressoMudo : public IProgresso {
public:
    void Iniciar(const std::string&, int) override {}
    void DefinirProgresso(int) override {}
    void DefinirGauge(int) override {}
    void Fechar() override {}
};

CProgressoMudo progressoMudo;
IProgresso* progressoAtual = nullptr;

} // namespace

void CProgressoBase::Iniciar(const std::string& titulo, int percentual) {
    titulo_ = titulo;
    gauge_ = Limitar(percentual);
    visivel_ = true;
    Mostrar(titulo_);
    MoverGauge(gauge_);
}

void CProgressoBase::DefinirProgresso(int percentual) {
    // Compared with what the gauge shows, so small steps add up until they are worth a move.
    const int valor = Limitar(percentual);
    // With the gauge at 10, a value of 13 is dropped and 14 moves it.
    if (std::abs(valor - gauge_) <= 3) return;
    gauge_ = valor;
    MoverGauge(gauge_);
}

void CProgressoBase::DefinirGauge(int percentual) {
    const int valor = Limitar(percentual);
    if (valor == gauge_) return;
    gauge_ = valor;
    MoverGauge(gauge_);
}

void CProgressoBase::Fechar() {
    if (!visivel_) return;
    visivel_ = false;
    Esconder();
}

void CProgressoGravador::Mostrar(const std::string& titulo) {
    Eventos.push_back("Iniciar " + titulo);
}

void CProgressoGravador::MoverGauge(int percentual) {
    Eventos.push_back("Gauge " + std::to_string(percentual));
}

void CProgressoGravador::Esconder() {
    Eventos.push_back("Fechar");
}

IProgresso& ProgressoAtual() {
    return progressoAtual ? *progressoAtual : progressoMudo;
}

void DefinirProgressoAtual(IProgresso* progresso) {
    progressoAtual = progresso;
}

void CGravadorMensagens::Escrever(const std::string& texto) {
    Textos.push_back(texto);
    // A leading backspace continues the last line: "ab" and then "\bcd" leave the one line "abcd".
    // With no line yet, the rest of the text starts one.
    if (!texto.empty() && texto[0] == '\b' && !Linhas.empty())
        Linhas.back() += texto.substr(1);
    else if (!texto.empty() && texto[0] == '\b')
        Linhas.push_back(texto.substr(1));
    else
        Linhas.push_back(texto);
}

EscritorMensagem CGravadorMensagens::Escritor() {
    return [this](const std::string& texto) { Escrever(texto); };
}
