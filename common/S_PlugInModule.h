#pragma once
// The plug-in module record: the one plain record through which a plug-in library and the
// host meet. The library owns it (a static record) and hands it out through its export
// GetPlugInModule; the plug-in writes its identification and its two entries, the host
// writes its window, the current units, the running command state and the service pairs
// before every use and never frees it.
//
// On 32-bit builds the record was 294 slots of 32 bits. Here every slot keeps its order;
// the slots that hold an address are pointer-sized and the plain numbers keep 32 bits, so
// the offsets below are those of a natural 64-bit layout and both sides compile this header.
// Every function uses the C calling convention; a service takes the context of its pair as
// its first argument. A service called from a thread other than the host's user-interface
// thread runs on that thread while the caller waits; the prompts refuse such calls as
// interrupted (1), leaving the answer untouched.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "OperacoesHost.h"

struct sComando;

extern "C" {

// Plug-in entries.
using FuncaoPluginExecutar = std::int32_t (*)();
// Integer answer, the point answer (three floats) and the typed text; non-zero when taken.
using FuncaoPluginProcessarEntrada = std::int32_t (*)(std::int32_t inteiro, float* ponto, const char* texto);

// Host services (context first).
using FuncaoHostDefinirEstado = void (*)(void* contexto, std::int32_t estado, std::int32_t passo,
                                         std::int32_t mascara, std::int32_t tipo);
// Node position or -1, point and tolerance -> the node's number.
using FuncaoHostAdicionarNo = std::int32_t (*)(void* contexto, std::int32_t posicao, float x, float y,
                                               float z, float tolerancia);
// Bar number or -1, node positions -> the bar's number, -1 when a position is outside.
using FuncaoHostAdicionarBarra = std::int32_t (*)(void* contexto, std::int32_t barra, std::int32_t no1,
                                                  std::int32_t no2);
using FuncaoHostOperacao = std::int32_t (*)(void* contexto, std::int32_t indice, std::int32_t codigo,
                                            void* buffer);
using FuncaoHostMensagem = void (*)(void* contexto, const char* texto);
// The prompts answer 0 when answered and 1 when interrupted.
using FuncaoHostPedirInteiro = std::int32_t (*)(void* contexto, const char* pergunta, std::int32_t* resposta);
using FuncaoHostPedirReal = std::int32_t (*)(void* contexto, const char* pergunta, float* resposta);
// `resposta` has room for TamanhoRespostaTextoHost bytes; the answer is copied with its zero.
using FuncaoHostPedirTexto = std::int32_t (*)(void* contexto, const char* pergunta, char* resposta);
using FuncaoHostPedirPonto = std::int32_t (*)(void* contexto, const char* pergunta, float* resposta);
using FuncaoHostSelecionar = std::int32_t (*)(void* contexto, const char* pergunta, std::int32_t tipos,
                                              std::int32_t tiposBarra);
// `lista`: keywords separated by blanks, the default marked with "*"; `escolha` null or with
// room for TamanhoRespostaTextoHost bytes.
using FuncaoHostPedirOpcao = std::int32_t (*)(void* contexto, const char* pergunta, const char* lista,
                                              char* escolha);
// An address travels in the result, so it is pointer-sized here.
using FuncaoHostConsultarDados = std::intptr_t (*)(void* contexto, std::int32_t codigo);
// The formatted value goes into the text slot the caller passes first, a std::string the
// caller owns; only the host's own code calls it, so only the host's own record carries it.
using FuncaoHostFormatarValor = void (*)(void* textoSaida, void* contexto, double valor);

} // extern "C"

// Room of the answer buffers of the text and keyword prompts (255 characters and the zero).
constexpr std::size_t TamanhoRespostaTextoHost = 256;

// A service pair: the function and the context it is called with. The host's own code calls
// through Executar, which leaves an unbound pair silent (a default result).
template <class F> struct ParServicoHost {
    F Funcao = nullptr;
    void* Contexto = nullptr;

    bool Ligada() const { return Funcao != nullptr; }
    bool Ligado() const { return Funcao != nullptr; }
    template <class... A> auto Executar(A... argumentos) const {
        static_assert(!std::is_same_v<F, FuncaoHostFormatarValor>, "the formatter takes its text slot first");
        using R = decltype(Funcao(Contexto, argumentos...));
        if (!Funcao) return R();
        return Funcao(Contexto, argumentos...);
    }
    // The operation pair as the model's lists hold it.
    operator OperacaoHost() const requires std::is_same_v<F, FuncaoHostOperacao> {
        return {Funcao, Contexto};
    }
};

struct S_PlugInModule {
    std::int32_t VersaoModulo = 0;           // plug-in; above 0 for the host to run it
    void* JanelaHost = nullptr;              // host: the main window (top-level widget)
    void* FormHost = nullptr;                // host: the main window object
    const char* NomeModulo = nullptr;        // plug-in; the host never reads it
    std::uint8_t ReservadoModulo[1024] = {}; // the plug-in's own area
    float ToleranciaNos = 0.0f;              // host: 0.01 model length units
    std::int32_t UnidadeComprimento = 0;     // host: 0 m, 1 cm, 2 mm
    std::int32_t UnidadeForca = 0;           // host: 256 kgf, 257 kN, 258 tf
    sComando* ComandoHost = nullptr;         // host: the running command (Estado, Passo first)
    FuncaoPluginExecutar Executar = nullptr;
    FuncaoPluginProcessarEntrada ProcessarEntrada = nullptr;
    ParServicoHost<FuncaoHostDefinirEstado> HostDefinirEstado;
    ParServicoHost<FuncaoHostAdicionarNo> HostAdicionarNo;
    ParServicoHost<FuncaoHostAdicionarBarra> HostAdicionarBarra;
    void* ReservadoHost[2] = {}; // nobody writes or reads it
    ParServicoHost<FuncaoHostOperacao> HostOperacao;
    ParServicoHost<FuncaoHostMensagem> HostMensagem;
    ParServicoHost<FuncaoHostPedirInteiro> HostPedirInteiro;
    ParServicoHost<FuncaoHostPedirReal> HostPedirReal;
    ParServicoHost<FuncaoHostPedirTexto> HostPedirTexto;
    ParServicoHost<FuncaoHostPedirPonto> HostPedirPonto;
    ParServicoHost<FuncaoHostSelecionar> HostSelecionar;
    ParServicoHost<FuncaoHostPedirOpcao> HostPedirOpcao;
    ParServicoHost<FuncaoHostConsultarDados> HostConsultarDados;
    ParServicoHost<FuncaoHostFormatarValor> HostFormatarValor;
};

// The export every plug-in library offers.
extern "C" {
using FuncaoGetPlugInModule = S_PlugInModule* (*)();
}
constexpr const char* NomeExportacaoPlugin = "GetPlugInModule";

static_assert(sizeof(void*) == 8, "the plug-in record layout is fixed for 64-bit builds");
static_assert(offsetof(S_PlugInModule, VersaoModulo) == 0);
static_assert(offsetof(S_PlugInModule, JanelaHost) == 8);
static_assert(offsetof(S_PlugInModule, FormHost) == 16);
static_assert(offsetof(S_PlugInModule, NomeModulo) == 24);
static_assert(offsetof(S_PlugInModule, ReservadoModulo) == 32);
static_assert(offsetof(S_PlugInModule, ToleranciaNos) == 1056);
static_assert(offsetof(S_PlugInModule, UnidadeComprimento) == 1060);
static_assert(offsetof(S_PlugInModule, UnidadeForca) == 1064);
static_assert(offsetof(S_PlugInModule, ComandoHost) == 1072);
static_assert(offsetof(S_PlugInModule, Executar) == 1080);
static_assert(offsetof(S_PlugInModule, ProcessarEntrada) == 1088);
static_assert(offsetof(S_PlugInModule, HostDefinirEstado) == 1096);
static_assert(offsetof(S_PlugInModule, HostAdicionarNo) == 1112);
static_assert(offsetof(S_PlugInModule, HostAdicionarBarra) == 1128);
static_assert(offsetof(S_PlugInModule, ReservadoHost) == 1144);
static_assert(offsetof(S_PlugInModule, HostOperacao) == 1160);
static_assert(offsetof(S_PlugInModule, HostMensagem) == 1176);
static_assert(offsetof(S_PlugInModule, HostPedirInteiro) == 1192);
static_assert(offsetof(S_PlugInModule, HostPedirReal) == 1208);
static_assert(offsetof(S_PlugInModule, HostPedirTexto) == 1224);
static_assert(offsetof(S_PlugInModule, HostPedirPonto) == 1240);
static_assert(offsetof(S_PlugInModule, HostSelecionar) == 1256);
static_assert(offsetof(S_PlugInModule, HostPedirOpcao) == 1272);
static_assert(offsetof(S_PlugInModule, HostConsultarDados) == 1288);
static_assert(offsetof(S_PlugInModule, HostFormatarValor) == 1304);
static_assert(sizeof(S_PlugInModule) == 1320);
