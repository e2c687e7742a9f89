#pragma once
// S2K import: the joints, restraints and frame members of a structural text file (".s2k")
// become nodes, node restraints and bars. Coordinates are converted from the file's length
// unit to the model's. The whole file is read and checked before the model is touched, so a
// damaged file imports nothing.
#include <string>

#include "C_Import.h"

class CS2KImport : public CImport {
public:
    int Importar(const std::string& arquivo) override;

    // Centimetres per unit of the text after "LENGTH=" ("mm", "cm", "m", "in", "ft", in any case;
    // 1 for a line without it), 0 for a unit the reader does not know.
    static double FatorComprimento(const std::string& linha);
};
