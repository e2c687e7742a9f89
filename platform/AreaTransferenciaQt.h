#pragma once
// The desktop's clipboard, in Windows-1252 like every text in memory.
#include "AreaTransferencia.h"

namespace plat {

// Without a windowing application there is no clipboard: it reads empty and keeps nothing.
class AreaTransferenciaQt : public ServicoAreaTransferencia {
public:
    std::string Texto() override;
    void DefinirTexto(std::string_view texto) override;
};

} // namespace plat
