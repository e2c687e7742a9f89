#pragma once
// One analysis run of the open model: the consistency test, the composite-beam construction
// combinations, the input set in the view's work folder, the analysis library's QuelmarVersao
// and Go, its response file, and the columns' drift ratios from the results.
#include <string>
#include <string_view>

#include "S_PlugInModule.h"

class CGfx3D;
class CModelo;
namespace plat {
class Biblioteca;
}

namespace analise {

// The module record of the loaded library; null when it is not loaded or has no
// GetPlugInModule.
S_PlugInModule* ObterModuloAnalise(const plat::Biblioteca& biblioteca);
// Calls the library and reads (then deletes) the response file it wrote in `pastaResposta`
// (the folder of the input set) into the model's two success flags; a library without "Go",
// or one that never started its run, leaves the model not analysed. Second-order copies whose
// results were discarded are named in a warning (a failure of a batch run) and kept in the
// model's CombinacoesDescartadas.
void ChamarModuloAnalise(CModelo& modelo, const plat::Biblioteca& biblioteca, void* janela,
                         const std::string& pastaResposta);
// The warning for the discarded copies, from the response's list of positions + 1; answers
// their names joined by ", " (empty when none).
std::string AvisarCopiasDescartadas(const CModelo& modelo, std::string_view descartadas);
// The consistency test with its messages through the model's writer; true when no problem.
bool TestarConsistencia(CModelo& modelo);
// Adds the composite-beam combinations the model lacks; gives back the names (quoted, comma
// separated) of those left out because none of their states exists.
std::string CriarCombinacoesVigaMista(CModelo& modelo);
// Drift ratios of the columns from the deformed shapes of every second-order copy and its
// source combination (result files of the given stem).
void ResultadosPilares(CModelo& modelo, const std::string& base);
// The run: 1 when the consistency test failed or the input set could not be written
// (nothing else done), 0 after a run.
int Analisar(CGfx3D& vista, const plat::Biblioteca& biblioteca, void* janela);
// Binds the view's analysis services (the "ANAL" and "CONSISTENCIA" commands) and the
// design and results pages' commands to this module.
void LigarServicosAnalise(CGfx3D& vista, const plat::Biblioteca& biblioteca, void* janela);
// Binds the plug-in host's operation tables into every view of the process. The program
// calls it once at start-up, before it makes its view; calling it again is harmless.
void Ligar();

} // namespace analise
