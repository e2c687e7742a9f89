// Sample plug-in of an interface version the host does not run (0): its run entry must never
// be called.
#include <cstdlib>

#include "S_PlugInModule.h"

namespace {

S_PlugInModule Modulo;

std::int32_t Executar() {
    std::abort();
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_PlugInModule* GetPlugInModule() {
    Modulo.VersaoModulo = 0;
    Modulo.NomeModulo = "VersaoZero";
    Modulo.Executar = &Executar;
    return &Modulo;
}
