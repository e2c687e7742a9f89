// The analysis library's exports. No exception leaves the library.
#include "S_PlugInModule.h"
#include "u_main.h"

#include <cstdint>
#include <cstdio>

#define SEGORA_EXPORTA extern "C" __attribute__((visibility("default")))

namespace {

std::int32_t VersaoHost = 0;

std::int32_t PlugIn_Executar();
std::int32_t PlugIn_ProcessarEntrada(std::int32_t, float*, const char*) {
    return 0; // no typed input
}

S_PlugInModule& Registro() {
    static S_PlugInModule registro = [] {
        S_PlugInModule r;
        r.VersaoModulo = 501;
        r.NomeModulo = "Analise";
        r.Executar = &PlugIn_Executar;
        r.ProcessarEntrada = &PlugIn_ProcessarEntrada;
        return r;
    }();
    return registro;
}

std::int32_t PlugIn_Executar() {
    const S_PlugInModule& r = Registro();
    if (r.HostMensagem.Funcao) r.HostMensagem.Funcao(r.HostMensagem.Contexto, "**Analise**");
    return 1;
}

// Runs once when the library is loaded, before any export: the host's service pairs start
// unbound.
[[maybe_unused]] const bool iniciado = [] {
    S_PlugInModule& r = Registro();
    r.HostDefinirEstado = {};
    r.HostAdicionarNo = {};
    r.HostAdicionarBarra = {};
    r.HostOperacao = {};
    r.HostMensagem = {};
    r.HostPedirInteiro = {};
    r.HostPedirReal = {};
    r.HostPedirTexto = {};
    return true;
}();

} // namespace

SEGORA_EXPORTA S_PlugInModule* GetPlugInModule() {
    return &Registro();
}

SEGORA_EXPORTA std::int32_t Versao() {
    return 0x20030002;
}

SEGORA_EXPORTA std::int32_t QuelmarVersao(std::int32_t versao) {
    VersaoHost = versao;
    return versao;
}

// The argument (the host's main window) is not used.
SEGORA_EXPORTA void Go(void*) {
    try {
        segora::ExecutarGo(&Registro());
    } catch (...) {
        std::fputs("Segora: erro não tratado\n", stderr);
    }
}
