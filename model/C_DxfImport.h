#pragma once
// DXF import: every LINE entity of the ENTITIES section becomes a bar between two nodes
// (nodes within 0.01 are shared) on the model layer named like the line's DXF layer; the
// layer table gives those layers their colour and their off and frozen states. Nothing else
// of the drawing is read. The whole file is read and checked before the model is touched, so
// a damaged file imports nothing.
#include <cstdint>
#include <string>

#include "C_Import.h"

class CDxfImport : public CImport {
public:
    int Importar(const std::string& arquivo) override;

    // The colour (0x00BBGGRR) of a colour number of the drawing's 256-colour table, taken
    // modulo 256.
    static std::int32_t CorDoIndice(int indice);

    // The current LINE.
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    std::uint8_t NaEntidades = 0;
    std::uint8_t NaTabelas = 0;
    // Layer of the current LINE (group 8) or name of the current layer entry (group 2);
    // neither is reset between entries, so a LINE without a group 8 stays on the layer of
    // the one before it.
    std::string NomeAtual;
    std::int32_t FlagsLayer = 0; // group 70 of the current layer entry
    std::int32_t CorLayer = 0;   // group 62 of the current layer entry

private:
    struct SAcao; // a bar or a layer, read and checked, not yet made
    void CriarLinha(double a[6], const std::string& layer);
    void CriarLayer(const std::string& nome, std::int32_t cor, std::int32_t flags);
};
