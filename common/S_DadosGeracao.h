#pragma once
// The structure-generation record of the geometry. The structure-generation plug-in reads
// it in place through the address the host query hands out, and the project file keeps it
// (block "DadosGeracao"), so its 128-byte layout is fixed: IEEE doubles at their natural
// places, 32-bit values, and the file's two 32-bit list-pointer slots, which always
// hold zero here; the two integer lists they named live beside the record
// (CGeometria::ListaGeracao1 and ListaGeracao2), their counts inside it.
#include <cstddef>
#include <cstdint>
#include <type_traits>

struct S_DadosGeracao {
    double Valores[9] = {};          // +0   the generator's dimensions
    std::int32_t Inteiro1 = 0;       // +72
    std::int32_t Preenchimento1 = 0; // +76
    double Valor10 = 0.0;            // +80
    std::uint8_t Marca1 = 0;         // +88  flag 0/1
    std::uint8_t Preenchimento2[3] = {};
    std::int32_t Inteiro2 = 0;     // +92
    std::int32_t NumeroLista1 = 0; // +96  entries of the first list
    std::uint32_t Lista1Slot = 0;  // +100 always 0: the list lives beside the record
    std::int32_t NumeroLista2 = 0; // +104 entries of the second list
    std::uint32_t Lista2Slot = 0;  // +108 always 0
    std::uint8_t Marca2 = 0;       // +112 flag 0/1
    std::uint8_t Preenchimento3[3] = {};
    std::int32_t Inteiro3 = 0;      // +116
    std::int32_t Inteiro4 = 0;      // +120
    std::uint8_t Reservado[4] = {}; // +124
};

static_assert(std::is_standard_layout_v<S_DadosGeracao>);
static_assert(sizeof(S_DadosGeracao) == 128);
static_assert(offsetof(S_DadosGeracao, Inteiro1) == 72);
static_assert(offsetof(S_DadosGeracao, Valor10) == 80);
static_assert(offsetof(S_DadosGeracao, Marca1) == 88);
static_assert(offsetof(S_DadosGeracao, Inteiro2) == 92);
static_assert(offsetof(S_DadosGeracao, NumeroLista1) == 96);
static_assert(offsetof(S_DadosGeracao, Lista1Slot) == 100);
static_assert(offsetof(S_DadosGeracao, NumeroLista2) == 104);
static_assert(offsetof(S_DadosGeracao, Lista2Slot) == 108);
static_assert(offsetof(S_DadosGeracao, Marca2) == 112);
static_assert(offsetof(S_DadosGeracao, Inteiro3) == 116);
static_assert(offsetof(S_DadosGeracao, Inteiro4) == 120);
