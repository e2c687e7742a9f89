#pragma once
// State of a command: what the running command waits for and the answers it got. Plug-in
// libraries read and write it in place through the address in their module record, so its
// 112-byte layout is fixed. The name of the running command does not fit a 32-bit slot on
// this platform: the slot at +104 stays zero (in memory, files and snapshots) and the name
// lives beside the record.
#include <cstddef>
#include <cstdint>

// Values of sComando::Estado.
enum EstadoComando : std::int32_t {
    ecOcioso = 0,
    ecCriarBarra = 1,
    ecPan = 3,
    ecUcs = 9,
    ecZoomJanela = 15,
    ecPedirInteiro = 19,
    ecPedirReal = 20,
    ecPedirTexto = 21,
    ecPedirPonto = 22,
    ecSelecionar = 23,
    ecPedirOpcao = 24,
    ecAreaImpressao = 25,
    ecOrbitar = 26,
    ecPlugin = -1,
};

// Bits of sComando::MascaraEntrada.
namespace EntradaComando {
enum : std::uint32_t {
    Mouse = 0x01,
    Teclado = 0x02,
    Nos = 0x04,
    Barras = 0x08,
    CargasConcentradas = 0x10,
    CargasDistribuidas = 0x20,
    UmNo = 0x40,
    UmaBarra = 0x80,
    Eixos = 0x100,
    UmEixo = 0x200,
};
}

struct sComando {
    std::int32_t Estado;          // EstadoComando
    std::int32_t Passo;           // 10: the answer is ready
    std::uint32_t MascaraEntrada; // EntradaComando bits
    std::int32_t TipoResposta;    // 1 integer, 2 real, 3 text, 4 point, 5 selection; 0 none
    std::int32_t RespostaInteira;
    std::int32_t Parametros[4];
    std::int32_t ContadorPrompts; // prompt nesting counter
    std::uint8_t BarrasSelecionaveis;
    std::uint8_t Preenchimento1[3];
    std::uint32_t MascaraTiposBarra; // bit (1 << type) plus filter bits 20 to 23
    std::uint8_t Reservado1[4];
    std::uint8_t NosSelecionaveis;
    std::uint8_t Preenchimento2[3];
    float RespostaX;
    float RespostaY;
    float RespostaZ;
    float Reais[7];
    std::int32_t BotaoMouse;       // 16 right, 32 left
    std::int32_t Reservado2;       // 2 when a pan starts; nothing reads it
    std::uint32_t NomeComandoSlot; // always 0: see CGfx3D::NomeComando
    std::uint8_t Suspenso;
    std::uint8_t Preenchimento3[3];
};

static_assert(sizeof(sComando) == 112);
static_assert(offsetof(sComando, Parametros) == 20);
static_assert(offsetof(sComando, ContadorPrompts) == 36);
static_assert(offsetof(sComando, BarrasSelecionaveis) == 40);
static_assert(offsetof(sComando, MascaraTiposBarra) == 44);
static_assert(offsetof(sComando, NosSelecionaveis) == 52);
static_assert(offsetof(sComando, RespostaX) == 56);
static_assert(offsetof(sComando, Reais) == 68);
static_assert(offsetof(sComando, BotaoMouse) == 96);
static_assert(offsetof(sComando, NomeComandoSlot) == 104);
static_assert(offsetof(sComando, Suspenso) == 108);
