// Sample plug-in whose entry hands its work to a thread of its own and waits for it without
// handling any event, as a library built around a worker does: the thread adds a beam
// through the host services, counts the nodes, writes a line and asks for a zoom.
#include <cstdint>
#include <cstdio>
#include <thread>

#include "OperacoesHost.h"
#include "S_PlugInModule.h"

namespace {

S_PlugInModule Modulo;

std::int32_t Operacao(std::int32_t indice, std::int32_t codigo, void* buffer) {
    return Modulo.HostOperacao.Funcao(Modulo.HostOperacao.Contexto, indice, codigo, buffer);
}

void Trabalho() {
    const std::int32_t a =
        Modulo.HostAdicionarNo.Funcao(Modulo.HostAdicionarNo.Contexto, -1, 0, 0, 0, Modulo.ToleranciaNos);
    const std::int32_t b =
        Modulo.HostAdicionarNo.Funcao(Modulo.HostAdicionarNo.Contexto, -1, 500, 0, 0, Modulo.ToleranciaNos);
    Modulo.HostAdicionarBarra.Funcao(Modulo.HostAdicionarBarra.Contexto, -1, a, b);
    std::int32_t nos = 0;
    Operacao(0, OP_LEITURA | OP_NUM_NOS, &nos);
    const std::int32_t zoom = Operacao(0, OP_ZOOM_EXTENSAO, nullptr);
    char linha[120];
    std::snprintf(linha, sizeof linha, "Paralelo: %d nós, zoom %d", nos, zoom);
    Modulo.HostMensagem.Funcao(Modulo.HostMensagem.Contexto, linha);
}

std::int32_t Executar() {
    std::thread t(&Trabalho);
    t.join();
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_PlugInModule* GetPlugInModule() {
    Modulo.VersaoModulo = 1;
    Modulo.NomeModulo = "Paralelo";
    Modulo.Executar = &Executar;
    return &Modulo;
}
