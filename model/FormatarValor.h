#pragma once
// The program-wide formatter of result values: every value the drawing, the spreadsheet,
// the tool form and the messages show goes through it, and plug-ins receive it as their
// host formatter. The model sets its number format and decimal places when it reads its
// settings or a project; until then "0.0#" and 2 places apply.
#include <string>
#include <string_view>

// "0" for zero; "#.##E+0" above 1e8 and "#.##E-0" below 10^-decimals (both in magnitude);
// else the model's number format.
std::string FormatarValor(double valor);
// The same with a number format and decimal places of the caller's (a drawing that keeps
// them in a record of its own, so a cache keyed on that record knows them).
std::string FormatarValor(double valor, std::string_view formato, int decimais);

// The model's number format (empty means "0.0#") and decimal places (negative counts as 0).
void DefinirFormatoValores(std::string_view formato, int decimais);
std::string FormatoValores();
int DecimaisValores();
