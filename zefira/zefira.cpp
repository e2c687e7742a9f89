// The wind-load library's exports. Each one hands the record and a mode to the worker; no
// exception leaves the library.
#include "S_DadosRedad.h"
#include "U_Redad.h"

#include <cstdint>
#include <cstdio>

#define ZEFIRA_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

std::int32_t Executa(S_DadosRedad* dados, std::int32_t modo) noexcept {
    try {
        return zefira::ExecutaRedad(dados, modo);
    } catch (...) {
        // The worker reports its own failures; this only keeps a failing report from crossing.
        std::fputs("Zefira: erro não tratado\n", stderr);
        return 0;
    }
}

} // namespace

ZEFIRA_EXPORTA std::int32_t Zefira1(S_DadosRedad* dados) {
    return Executa(dados, 0);
}

ZEFIRA_EXPORTA std::int32_t Zefira(S_DadosRedad* dados) {
    return Executa(dados, 0);
}

ZEFIRA_EXPORTA std::int32_t ZefiraEx1(S_DadosRedad* dados, std::int32_t modo) {
    return Executa(dados, modo);
}

ZEFIRA_EXPORTA std::int32_t ZefiraEx(S_DadosRedad* dados, std::int32_t modo) {
    return Executa(dados, modo);
}
