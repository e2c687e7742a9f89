#pragma once
// Reading of typed numbers, shared by the unit helpers of common/ and the unit-field helpers
// of the dialogs, which live here so that common/ holds no widgets.
#include <string_view>

// Tolerant reading of a typed number: only "0123456789.-eE+" with at least one digit, '.' as
// the decimal separator; anything else reads as 0.
long double TextoParaNumero(std::string_view texto);
// TextoParaNumero rounded to single precision (0 when the value does not fit a float).
float TextoParaFloat(std::string_view texto);
// Key filter of numeric edits: digits, '.', '-' and backspace (8) pass; any other key gives 0.
char FiltrarTeclaNumerica(char tecla);
