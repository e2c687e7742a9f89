/*
 * Maps a bar's type code to its full name, its two-letter abbreviation and the end releases it may
 * have, by plain switches with no shared state. Code 6 is unassigned and gets "--" from both text
 * functions, so a new type needs a case in all four switches.
 */
#include "U_TiposBarra.h"

std::string NomeTipoBarra(unsigned tipo) {
    switch (tipo) {
    case TIPO_GRELHA:
        return "Grelha";
    case TIPO_TRELICA_ESPACIAL:
        return "Treliça Espacial";
    case TIPO_PORTICO_ESPACIAL:
        return "Pórtico Espacial";
    case TIPO_TERCA:
        return "Terça";
    case TIPO_ELEMENTO_CONCRETO:
        return "Elemento de Concreto";
    case TIPO_PAVIMENTO:
        return "Pavimento";
    case TIPO_CABO:
        return "Cabo";
    case TIPO_DIAFRAGMA_RIGIDO:
        return "Diafragma Rígido";
    default:
        return "--";
    }
}

std::string SiglaTipoBarra(unsigned tipo) {
    switch (tipo) {
    case TIPO_GRELHA:
        return "GR";
    case TIPO_TRELICA_ESPACIAL:
        return "TE";
    case TIPO_PORTICO_ESPACIAL:
        return "PE";
    case TIPO_TERCA:
        return "TR";
    case TIPO_ELEMENTO_CONCRETO:
        return "EC";
    case TIPO_PAVIMENTO:
        return "PV";
    case TIPO_CABO:
        return "CB";
    case TIPO_DIAFRAGMA_RIGIDO:
        return "DR";
    default:
        return "--";
    }
}

// The wide parameter lets a stored number be checked before it is narrowed: 4294967298 stays
// invalid instead of becoming 2.
bool TipoBarraValido(long long tipo) {
    switch (tipo) {
    case TIPO_GRELHA:
    case TIPO_TRELICA_ESPACIAL:
    case TIPO_PORTICO_ESPACIAL:
    case TIPO_TERCA:
    case TIPO_ELEMENTO_CONCRETO:
    case TIPO_PAVIMENTO:
    case TIPO_CABO:
    case TIPO_DIAFRAGMA_RIGIDO:
        return true;
    default:
        return false;
    }
}

std::optional<std::array<bool, 6>> DirecoesLiberaveis(long long tipo) {
    switch (tipo) {
    case TIPO_GRELHA:
        // A grillage bar keeps only vertical displacement z and rotations x and y.
        return std::array<bool, 6>{false, false, true, true, true, false};
    case TIPO_TRELICA_ESPACIAL:
    case TIPO_CABO:
        // Value-initialised, so all six are false: nothing may be released, unlike the empty
        // optional below.
        return std::array<bool, 6>{};
    case TIPO_PORTICO_ESPACIAL:
    case TIPO_TERCA:
    case TIPO_ELEMENTO_CONCRETO:
    case TIPO_PAVIMENTO:
        return std::array<bool, 6>{true, true, true, true, true, true};
    default:
        // Reached by the rigid diaphragm as well as by unknown codes, so an empty result does not
        // prove the code invalid.
        return std::nullopt;
    }
}
