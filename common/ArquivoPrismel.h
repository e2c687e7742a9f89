#pragma once
// The viewer exchange file: written by the editor's "V3D" into the private work folder and
// read by the outside viewer, which is started with its path. Binary, little-endian, with no
// padding: int32 and float32 values, texts in zero-filled fixed fields (Windows-1252). Both
// sides spell the name and the sizes from here.
#include <cstddef>
#include <cstdint>

namespace ArquivoPrismel {

inline constexpr const char* Nome = "prismel.dat";
// The viewer program beside the editor.
inline constexpr const char* Programa = "render.exe";

inline constexpr std::int32_t Marca = -1;  // first int32
inline constexpr std::int32_t Versao = 1;  // second int32
inline constexpr std::size_t TamanhoBanner = 80;
// Three lines, each after a line feed, the last followed by one too.
inline constexpr const char* Banner = "\nQuelmar3D\nEstruturas metálicas espaciais\nPrismel\n";

// Bar record: type, byte 128 of the design record, layer position, start x y z, end x y z,
// five section dimensions, profile name, two extra sizes, design ratio (-1 none), colour.
inline constexpr std::size_t TamanhoBarra = 120;
inline constexpr std::size_t TamanhoPerfil = 48;
inline constexpr std::size_t DimensoesSecao = 5;
// Layer record: name, colour, visible byte.
inline constexpr std::size_t TamanhoLayer = 53;
inline constexpr std::size_t TamanhoNomeLayer = 48;
// Report header fields (client, job, work, person in charge) and the model's file name.
inline constexpr std::size_t TamanhoCabecalho = 100;
inline constexpr std::size_t CamposCabecalho = 4;
inline constexpr std::size_t TamanhoNomeArquivo = 100;
// Usage colours clDim0, 20, 40, 60, 80, 100, 101, then clDiagN and clDiagP.
inline constexpr std::size_t CoresUtilizacao = 7;

// The size of a file with these counts.
constexpr std::size_t TamanhoArquivo(std::size_t barras, std::size_t layers) {
    return 4 + 4 + TamanhoBanner + 4 + 4 + 4 + barras * TamanhoBarra + 4 + layers * TamanhoLayer +
           CamposCabecalho * TamanhoCabecalho + TamanhoNomeArquivo + CoresUtilizacao * 4 + 4 + 4;
}
static_assert(TamanhoArquivo(0, 1) == 693);

} // namespace ArquivoPrismel
