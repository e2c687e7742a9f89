/*
 * Builds the display options from the header's default member initializers alone.
 */
#include "C_Exibir.h"

CExibir::CExibir() = default;
