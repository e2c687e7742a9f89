// Test plug-in: its entry runs the routine a test hands it through DefinirRoteiro, with the
// module record the host filled, on the entry's own thread or on a thread of its own that the
// entry waits for.
#include <cstdint>
#include <thread>

#include "S_PlugInModule.h"

namespace {

using Rotina = void (*)(S_PlugInModule* modulo, void* dados);

S_PlugInModule Modulo;
Rotina RotinaAtual = nullptr;
void* DadosAtuais = nullptr;
bool EmThread = false;

std::int32_t Executar() {
    if (!RotinaAtual) return 0;
    if (EmThread) {
        std::thread t([] { RotinaAtual(&Modulo, DadosAtuais); });
        t.join();
    } else {
        RotinaAtual(&Modulo, DadosAtuais);
    }
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_PlugInModule* GetPlugInModule() {
    Modulo.VersaoModulo = 1;
    Modulo.NomeModulo = "Roteiro";
    Modulo.Executar = &Executar;
    return &Modulo;
}

extern "C" __attribute__((visibility("default"))) void DefinirRoteiro(Rotina rotina, void* dados, bool emThread) {
    RotinaAtual = rotina;
    DadosAtuais = dados;
    EmThread = emThread;
}
