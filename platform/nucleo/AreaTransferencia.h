#pragma once
// The clipboard's text, in Windows-1252 like every text in memory. Code reaches the current
// service through plat::AreaTransferencia(), so a test can install a scripted clipboard.
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class ServicoAreaTransferencia {
public:
    virtual ~ServicoAreaTransferencia() = default;
    // The text on the clipboard; empty when there is none or no clipboard to open.
    virtual std::string Texto() = 0;
    // Empties the clipboard, then puts the text on it unless the text is empty.
    virtual void DefinirTexto(std::string_view texto) = 0;
};

// A clipboard of its own that records every text put on it (tests).
class AreaTransferenciaRoteiro : public ServicoAreaTransferencia {
public:
    explicit AreaTransferenciaRoteiro(std::string texto = {}) : texto_(std::move(texto)) {}
    std::string Texto() override;
    void DefinirTexto(std::string_view texto) override;
    std::vector<std::string> Definidos() const;

private:
    mutable std::mutex mutex_;
    std::string texto_;
    std::vector<std::string> definidos_;
};

// The current service: the desktop's clipboard unless another was installed. Without a desktop
// (DefinirAreaTransferenciaPadrao) there is none: it reads empty and keeps nothing.
ServicoAreaTransferencia& AreaTransferencia();
// Installs a service owned by the caller (it must outlive its use); nullptr restores the default.
void DefinirAreaTransferencia(ServicoAreaTransferencia* servico);
// The default, the desktop's clipboard: the application object installs it as it starts.
void DefinirAreaTransferenciaPadrao(ServicoAreaTransferencia* servico);

} // namespace plat
