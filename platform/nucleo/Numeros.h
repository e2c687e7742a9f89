#pragma once
// Numbers as text, independent of the locale (the decimal separator is always '.').
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Picture formatting with the specified platform's rules: "0" is a digit always shown,
// "#" a digit shown only when significant, "." the decimal point, "," thousands grouping,
// "E+0"/"E-0" scientific notation (sign always / only when negative, at least as many
// exponent digits as zeros given), ";" separates sections for positive;negative;zero, and
// quoted text is copied. Rounding is half away from zero on the decimal value.
// Examples: (2,"0.0#")->"2.0"; (1.005,"0.##")->"1.01"; (123456,"#.##E+0")->"1.23E+5".
std::string FormatarFloat(double valor, std::string_view picture);

// printf-style in the C locale ("%.18g", "%f", "%d", ...), whatever the process locale.
std::string FormatarC(const char* formato, ...) __attribute__((format(printf, 1, 2)));

// Strict reader: the whole text (blanks at both ends allowed) must be a decimal number with
// '.' as separator and an optional exponent; nothing else.
std::optional<double> LerRealEstrito(std::string_view texto);
std::optional<long long> LerInteiroEstrito(std::string_view texto);
// What may stand around a number: a space, a tab, or a line end (CR, LF, VT, FF). A NUL or any
// other control character is none: in a file it is damage, and a number before it was cut short.
bool BrancoNumero(char c);
// A number read from a file line ends where the line ends or a blank follows; anything else
// (a decimal comma, a NUL, a letter) means the number goes on in a form the reader does not take.
bool FimDeNumero(std::string_view resto);
// Nothing but blanks: what may follow the value on a line that holds one number.
bool SoBrancos(std::string_view texto);
// Tolerant readers: the strict reading, or the default when the text is not a number.
double LerRealOu(std::string_view texto, double padrao);
long long LerInteiroOu(std::string_view texto, long long padrao);

// Sets LC_NUMERIC to "C" for the process (again after QApplication is created).
void FixarLocaleNumerico();

} // namespace plat
