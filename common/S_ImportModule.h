#pragma once
// The import plug-in record: a library named "imp_" + a file extension, beside the program,
// takes over the reading of every file of that extension. It hands out its record through
// the export GetImportModule; the host fills the file, the work folder, the units and its
// three services, then calls ExecutarImportacao once with the record.
//
// On 32-bit builds the record held 32-bit slots. Here every slot keeps its order; address
// slots are pointer-sized and plain numbers and the two path fields keep their sizes, so the
// offsets below are those of a natural 64-bit layout and both sides compile this header.
// The service pairs are the same as those of S_PlugInModule (function first, context second).
#include <cstddef>
#include <cstdint>

#include "S_PlugInModule.h"

struct S_ImportModule;

extern "C" {
// The plug-in's entry; its result is not used.
using FuncaoExecutarImportacao = std::int32_t (*)(S_ImportModule* registro);
}

// Room of the two path fields, terminator included.
constexpr std::size_t TamanhoCaminhoImportacao = 1024;

struct S_ImportModule {
    std::int32_t VersaoModulo = 0;                        // plug-in; 1 or more for the host to use it
    void* JanelaHost = nullptr;                           // host: the main window (top-level widget)
    void* FormHost = nullptr;                             // host: the main window object
    void* ReservadoModulo[2] = {};                        // nobody writes or reads it
    char ArquivoImportado[TamanhoCaminhoImportacao] = {}; // host: the file, full path
    char PastaTrabalho[TamanhoCaminhoImportacao] = {};    // host: the work folder, ending with '/'
    FuncaoExecutarImportacao ExecutarImportacao = nullptr;
    ParServicoHost<FuncaoHostAdicionarNo> HostAdicionarNo;
    ParServicoHost<FuncaoHostAdicionarBarra> HostAdicionarBarra;
    void* ReservadoHost[2] = {}; // nobody writes or reads it
    ParServicoHost<FuncaoHostOperacao> HostOperacao;
    float ToleranciaNos = 0.0f;          // host: 0.01 model length units
    std::int32_t UnidadeComprimento = 0; // host: 0 m, 1 cm, 2 mm
    std::int32_t UnidadeForca = 0;       // host: 256 kgf, 257 kN, 258 tf
};

// The export every import plug-in offers.
extern "C" {
using FuncaoGetImportModule = S_ImportModule* (*)();
}
constexpr const char* NomeExportacaoImportacao = "GetImportModule";

static_assert(sizeof(void*) == 8, "the import record layout is fixed for 64-bit builds");
static_assert(offsetof(S_ImportModule, VersaoModulo) == 0);
static_assert(offsetof(S_ImportModule, JanelaHost) == 8);
static_assert(offsetof(S_ImportModule, FormHost) == 16);
static_assert(offsetof(S_ImportModule, ReservadoModulo) == 24);
static_assert(offsetof(S_ImportModule, ArquivoImportado) == 40);
static_assert(offsetof(S_ImportModule, PastaTrabalho) == 1064);
static_assert(offsetof(S_ImportModule, ExecutarImportacao) == 2088);
static_assert(offsetof(S_ImportModule, HostAdicionarNo) == 2096);
static_assert(offsetof(S_ImportModule, HostAdicionarBarra) == 2112);
static_assert(offsetof(S_ImportModule, ReservadoHost) == 2128);
static_assert(offsetof(S_ImportModule, HostOperacao) == 2144);
static_assert(offsetof(S_ImportModule, ToleranciaNos) == 2160);
static_assert(offsetof(S_ImportModule, UnidadeComprimento) == 2164);
static_assert(offsetof(S_ImportModule, UnidadeForca) == 2168);
static_assert(sizeof(S_ImportModule) == 2176);
