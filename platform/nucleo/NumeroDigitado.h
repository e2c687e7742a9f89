#pragma once
// Reading of typed numbers, shared by the unit helpers of common/ and the unit-field helpers
// of the dialogs, which live here so that common/ holds no widgets.
#include <string>
#include <string_view>

// Tolerant reading of a typed number: only "0123456789.-eE+" with at least one digit, '.' as
// the decimal separator; anything else reads as 0.
long double TextoParaNumero(std::string_view texto);
// TextoParaNumero rounded to single precision (0 when the value does not fit a float).
float TextoParaFloat(std::string_view texto);
// Key filter of numeric edits: digits, '.', '-' and backspace (8) pass; any other key gives 0.
char FiltrarTeclaNumerica(char tecla);
// Why a number typed in a form's field cannot be taken, naming the field by its caption: a text
// that is not one whole number ("1,5", "2..5", "3kN", empty; with `inteiro`, one with a fraction
// or an exponent too), or one that single precision cannot hold. Empty when it can be taken.
std::string RecusaNumeroDigitado(std::string_view campo, std::string_view texto, bool inteiro = false);
