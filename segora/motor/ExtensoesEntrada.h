#pragma once
// Extensions of the analysis input set as the engine opens them, and of the copies it makes.
// The stem (work folder + "Analise") comes from the host; files are found without regard to
// letter case, so the spelling here only has to agree with the writer up to case.
namespace segora::ext {

constexpr const char* Pri = ".pri";
constexpr const char* Nos = ".nos";
constexpr const char* Conectividades = ".con";
constexpr const char* Elementos = ".ele";
constexpr const char* Propriedades = ".pro";
constexpr const char* Apoios = ".APO";
constexpr const char* Cedimentos = ".ced";
constexpr const char* ApoiosElasticos = ".ela";
constexpr const char* Temperatura = ".tem";
constexpr const char* Rigidez = ".rig";
constexpr const char* Descontinuidades = ".dsc";
constexpr const char* CargasConcentradas = ".CC"; // + state in base 36
constexpr const char* CargasDistribuidas = ".CD"; // + state in base 36

// Copies under "r" extensions (read by nothing; kept for inspection).
constexpr const char* CopiaNos = ".rnos";
constexpr const char* CopiaPropriedades = ".rpro";
constexpr const char* CopiaApoios = ".rapo";
constexpr const char* CopiaCedimentos = ".rced";
constexpr const char* CopiaApoiosElasticos = ".rela";
constexpr const char* CopiaTemperatura = ".rtem";
constexpr const char* CopiaRigidez = ".rrb";
constexpr const char* CopiaDescontinuidades = ".rdsc";
constexpr const char* CopiaCargasConcentradas = ".rcc"; // + state in decimal

} // namespace segora::ext
