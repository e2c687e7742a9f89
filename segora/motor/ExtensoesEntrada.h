#pragma once
// Extensions of the analysis input set as the engine opens them (spelled by the shared
// contract), and of the copies it makes of them.
#include "ArquivosAnalise.h"

namespace segora::ext {

constexpr const char* Pri = ArquivosAnalise::ExtCabecalho;
constexpr const char* Nos = ArquivosAnalise::ExtNos;
constexpr const char* Conectividades = ArquivosAnalise::ExtConectividade;
constexpr const char* Elementos = ArquivosAnalise::ExtElementos;
constexpr const char* Propriedades = ArquivosAnalise::ExtPropriedades;
constexpr const char* Apoios = ArquivosAnalise::ExtApoios;
constexpr const char* Cedimentos = ArquivosAnalise::ExtRecalques;
constexpr const char* ApoiosElasticos = ArquivosAnalise::ExtMolas;
constexpr const char* Temperatura = ArquivosAnalise::ExtTemperatura;
constexpr const char* Rigidez = ArquivosAnalise::ExtRigidez;
constexpr const char* Descontinuidades = ArquivosAnalise::ExtDescontinuidades;
constexpr const char* CargasConcentradas = ArquivosAnalise::ExtCargasConcentradas; // + state in base 36
constexpr const char* CargasDistribuidas = ArquivosAnalise::ExtCargasDistribuidas; // + state in base 36

// Copies under "r" extensions (read by nothing; kept for inspection). Only this library
// writes them, so they are not part of the shared contract.
constexpr const char* CopiaNos = ".rnos";
constexpr const char* CopiaPropriedades = ".rpro";
constexpr const char* CopiaApoios = ".rapo";
constexpr const char* CopiaCedimentos = ".rced";
constexpr const char* CopiaApoiosElasticos = ".rela";
constexpr const char* CopiaTemperatura = ".rtem";
constexpr const char* CopiaRigidez = ".rrb";
constexpr const char* CopiaDescontinuidades = ".rdsc";
constexpr const char* CopiaCargasConcentradas = ".rcc"; // + state in decimal
constexpr const char* CopiaCargasDistribuidas = ".rcd"; // + state in decimal

} // namespace segora::ext
