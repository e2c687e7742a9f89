// Sample plug-in: what a sibling library run by "PLUGIN$exemplo.dll$<estado>$<passo>" can do
// with the host services. It reports the two numbers the command gave it, adds a node at
// (estado, passo, 0) in model units and tells its number; with estado 1 it first asks the
// user for a name through the host's text prompt and echoes it; with estado 2 it asks for a
// point instead, puts a fixed support there through the host operations, makes sure the layer
// "Apoios" exists and reports what the host answers. Typed input while it owns the input
// (state -1) is echoed and taken.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "OperacoesHost.h"
#include "S_PlugInModule.h"

namespace {

S_PlugInModule Modulo;

void Mensagem(const char* texto) {
    if (Modulo.HostMensagem.Funcao) Modulo.HostMensagem.Funcao(Modulo.HostMensagem.Contexto, texto);
}

std::int32_t Operacao(std::int32_t indice, std::int32_t codigo, void* buffer) {
    return Modulo.HostOperacao.Funcao
               ? Modulo.HostOperacao.Funcao(Modulo.HostOperacao.Contexto, indice, codigo, buffer)
               : 0;
}

// A fixed support at a point the user gives.
std::int32_t Apoio() {
    float p[3] = {};
    if (!Modulo.HostPedirPonto.Funcao ||
        Modulo.HostPedirPonto.Funcao(Modulo.HostPedirPonto.Contexto, "Ponto do apoio", p) != 0) {
        Mensagem("Plugin exemplo: cancelado");
        return 0;
    }
    const std::int32_t no = Modulo.HostAdicionarNo.Funcao(Modulo.HostAdicionarNo.Contexto, -1, p[0], p[1],
                                                          p[2], Modulo.ToleranciaNos);
    // -1: no node was added; no position to use.
    if (no < 0) {
        Mensagem("Plugin exemplo: o nó do apoio não foi adicionado");
        return 0;
    }
    float vinculos[6] = {1, 1, 1, 1, 1, 1};
    Operacao(no, OP_NO_VINCULOS, vinculos);
    char nome[] = "Apoios";
    const std::int32_t layer = Operacao(0, OP_LAYER_OBTER, nome);
    std::int32_t nos = 0;
    Operacao(0, OP_LEITURA | OP_NUM_NOS, &nos);
    float busca[3] = {p[0], p[1], p[2]};
    const std::int32_t achado = Operacao(0, OP_LEITURA | OP_NO_BUSCAR, busca);
    char linha[200];
    std::snprintf(linha, sizeof linha, "Plugin exemplo: apoio no nó %d (achado %d) de %d, layer %d", no,
                  achado, nos, layer);
    Operacao(0, OP_MENSAGEM, linha);
    return 1;
}

std::int32_t Executar() {
    // The first two 32-bit fields of the host's command record are the state and the step.
    std::int32_t estado = 0, passo = 0;
    if (Modulo.ComandoHost) {
        std::memcpy(&estado, Modulo.ComandoHost, sizeof estado);
        std::memcpy(&passo, reinterpret_cast<const char*>(Modulo.ComandoHost) + sizeof estado, sizeof passo);
    }
    char linha[400];
    std::snprintf(linha, sizeof linha, "Plugin exemplo: Estado %d, Passo %d", estado, passo);
    Mensagem(linha);

    if (estado == 2) return Apoio();

    if (estado == 1 && Modulo.HostPedirTexto.Funcao) {
        char nome[TamanhoRespostaTextoHost] = {};
        if (Modulo.HostPedirTexto.Funcao(Modulo.HostPedirTexto.Contexto, "Nome", nome) != 0) {
            Mensagem("Plugin exemplo: cancelado");
            return 0;
        }
        std::snprintf(linha, sizeof linha, "Plugin exemplo: nome %s", nome);
        Mensagem(linha);
    }

    if (Modulo.HostAdicionarNo.Funcao) {
        const std::int32_t no =
            Modulo.HostAdicionarNo.Funcao(Modulo.HostAdicionarNo.Contexto, -1, static_cast<float>(estado),
                                          static_cast<float>(passo), 0.0f, Modulo.ToleranciaNos);
        std::snprintf(linha, sizeof linha, "Plugin exemplo: nó %d", no);
        Mensagem(linha);
    }
    return 1;
}

std::int32_t ProcessarEntrada(std::int32_t inteiro, float* ponto, const char* texto) {
    char linha[400];
    std::snprintf(linha, sizeof linha, "Plugin exemplo: entrada %d (%g, %g, %g) %s", inteiro,
                  ponto ? double(ponto[0]) : 0.0, ponto ? double(ponto[1]) : 0.0,
                  ponto ? double(ponto[2]) : 0.0, texto ? texto : "");
    Mensagem(linha);
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_PlugInModule* GetPlugInModule() {
    Modulo.VersaoModulo = 1;
    Modulo.NomeModulo = "Exemplo";
    Modulo.Executar = &Executar;
    Modulo.ProcessarEntrada = &ProcessarEntrada;
    return &Modulo;
}
