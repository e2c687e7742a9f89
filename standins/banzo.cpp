// Sample plug-in: a chord of ten 1 m bars, run by "PLUGIN$banzo.dll$<y>$<z>". It adds the
// chord's eleven nodes first, along x from (0, y, z) in metres (in the model's length unit as
// the host gives it), then asks the user for the bars' name through the host's text prompt,
// and only then joins the nodes by the numbers the host gave it, as a plug-in that builds a
// piece from its points does. A name answered goes on the bars; Esc leaves them unnamed and
// the chord is made all the same. It reports how many bars the host made.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "OperacoesHost.h"
#include "S_PlugInModule.h"

namespace {

S_PlugInModule Modulo;

constexpr int Nos = 11;

void Mensagem(const char* texto) {
    if (Modulo.HostMensagem.Funcao) Modulo.HostMensagem.Funcao(Modulo.HostMensagem.Contexto, texto);
}

std::int32_t Operacao(std::int32_t indice, std::int32_t codigo, void* buffer) {
    return Modulo.HostOperacao.Funcao
               ? Modulo.HostOperacao.Funcao(Modulo.HostOperacao.Contexto, indice, codigo, buffer)
               : 0;
}

// One metre in the length unit the host handed over (0 m, 1 cm, 2 mm).
float Metro() {
    switch (Modulo.UnidadeComprimento) {
    case 0:
        return 1.0f;
    case 2:
        return 1000.0f;
    default:
        return 100.0f;
    }
}

std::int32_t Executar() {
    if (!Modulo.HostAdicionarNo.Funcao || !Modulo.HostAdicionarBarra.Funcao) return 0;
    // The first two 32-bit fields of the host's command record are the state and the step.
    std::int32_t y = 0, z = 0;
    if (Modulo.ComandoHost) {
        std::memcpy(&y, Modulo.ComandoHost, sizeof y);
        std::memcpy(&z, reinterpret_cast<const char*>(Modulo.ComandoHost) + sizeof y, sizeof z);
    }
    const float m = Metro();
    std::int32_t nos[Nos];
    for (int i = 0; i < Nos; ++i)
        nos[i] = Modulo.HostAdicionarNo.Funcao(Modulo.HostAdicionarNo.Contexto, -1, float(i) * m,
                                               float(y) * m, float(z) * m, Modulo.ToleranciaNos);

    char nome[TamanhoRespostaTextoHost] = {};
    const bool nomeado =
        Modulo.HostPedirTexto.Funcao &&
        Modulo.HostPedirTexto.Funcao(Modulo.HostPedirTexto.Contexto, "Nome das barras do banzo", nome) == 0 &&
        nome[0] != '\0';

    int feitas = 0;
    for (int i = 0; i + 1 < Nos; ++i) {
        const std::int32_t barra =
            Modulo.HostAdicionarBarra.Funcao(Modulo.HostAdicionarBarra.Contexto, -1, nos[i], nos[i + 1]);
        if (barra < 0) continue;
        ++feitas;
        if (nomeado) {
            char texto[TamanhoNomeBarraHost] = {};
            std::snprintf(texto, sizeof texto, "%.15s%d", nome, i + 1);
            Operacao(barra, OP_BARRA_NOME, texto);
        }
    }
    char linha[100];
    std::snprintf(linha, sizeof linha, "Banzo: %d barras de %d", feitas, Nos - 1);
    Mensagem(linha);
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_PlugInModule* GetPlugInModule() {
    Modulo.VersaoModulo = 1;
    Modulo.NomeModulo = "Banzo";
    Modulo.Executar = &Executar;
    return &Modulo;
}
