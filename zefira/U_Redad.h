#pragma once
// The module's entry worker, its three process-wide options and the module-folder lookup.
#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>

class QObject;
struct S_DadosRedad;

namespace zefira {

class TFrm_PDin;

// Options that shape every wizard created while the library stays loaded (set by the
// mode of a call without a record).
struct OpcoesModuloZefira {
    bool AberturasHabilitadas = true;
    std::int32_t TipoEdificacaoFixo = -1;
    bool DimensoesBloqueadas = false;
};
OpcoesModuloZefira& OpcoesModulo();

// Modes with a null record only set the options; with a record, mode 1 replays the stored
// answers without a window and any other mode shows the wizard. 1 after OK or a finished
// replay, else 0 (always 0 without a record).
int ExecutaRedad(S_DadosRedad* dados, int modoRedad);

// Folder of this library's own file, ending with a separator; every picture and value map
// is read from here ("Imagens\\mapa.bmp").
std::string PastaDoModulo();
// Tests point the module folder elsewhere ("" restores the library's own folder).
void DefinirPastaDoModulo(std::string_view pasta);
// A picture of the module folder; a null image when it is missing or unreadable.
QImage CarregarImagemModulo(std::string_view relativo);

// Depth-first search of the ownership tree by exact name; null when nothing matches.
QObject* AchaComponente(QObject* raiz, std::string_view nome);

// What OK copies from the wizard into the record, in two halves: the computed results (after
// which the call counts as done), then the answers. Public for the tests of the copy-back rules.
void GravaResultadosCalculo(TFrm_PDin& f, S_DadosRedad& d);
void GravaRespostas(TFrm_PDin& f, S_DadosRedad& d);
// Loads the record into a freshly created wizard (every mode with a record).
void CarregaRegistro(TFrm_PDin& f, const S_DadosRedad& d);
// Replays the stored answers page by page; throws with the page it could not reach.
void ReproduzRespostas(TFrm_PDin& f, const S_DadosRedad& d);

} // namespace zefira
