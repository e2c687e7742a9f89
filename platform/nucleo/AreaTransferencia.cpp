/*
 * Chooses the clipboard service in force. AreaTransferencia tries the installed service, then the
 * default, and ends at one that reads empty and drops writes, so callers get a usable reference
 * even when nothing was set. Both pointers are atomic but own nothing.
 */
#include "AreaTransferencia.h"

#include <atomic>

namespace plat {

namespace {

std::atomic<ServicoAreaTransferencia*> g_atual{nullptr};
std::atomic<ServicoAreaTransferencia*> g_padrao{nullptr};

class SemAreaTransferencia : public ServicoAreaTransferencia {
public:
    std::string Texto() override { return {}; }
    void DefinirTexto(std::string_view) override {}
};

} // namespace

std::string AreaTransferenciaRoteiro::Texto() {
    std::lock_guard<std::mutex> trava(mutex_);
    return texto_;
}

void AreaTransferenciaRoteiro::DefinirTexto(std::string_view texto) {
    std::lock_guard<std::mutex> trava(mutex_);
    // An empty text is recorded as well, so the list has one entry per call.
    texto_ = std::string(texto);
    definidos_.push_back(texto_);
}

std::vector<std::string> AreaTransferenciaRoteiro::Definidos() const {
    // The copy is made under the lock, so the caller can read it while other threads write.
    std::lock_guard<std::mutex> trava(mutex_);
    return definidos_;
}

ServicoAreaTransferencia& AreaTransferencia() {
    if (ServicoAreaTransferencia* s = g_atual.load()) return *s;
    if (ServicoAreaTransferencia* s = g_padrao.load()) return *s;
    static SemAreaTransferencia nenhuma;
    return nenhuma;
}

void DefinirAreaTransferencia(ServicoAreaTransferencia* servico) {
    g_atual.store(servico);
}

void DefinirAreaTransferenciaPadrao(ServicoAreaTransferencia* servico) {
    g_padrao.store(servico);
}

} // namespace plat
