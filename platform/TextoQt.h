#pragma once
// Windows-1252 text to and from the toolkit's strings: the one place where a QString is made
// from bytes or turned back into them. Qt's QAnyStringView parameters (setObjectName and the
// like) read narrow text as UTF-8 past this place, so names handed to them stay ASCII.
#include <QString>

#include <string>
#include <string_view>

namespace plat {

// Names that hold a character the code page lacks (Texto.h, Utf8ParaAnsiNativo) come back whole.
QString AnsiParaQString(std::string_view ansi);
// Characters the code page lacks become '?'.
std::string QStringParaAnsi(const QString& s);
// True when the conversion to Windows-1252 keeps every character (a name that would lose one
// would name another file).
bool CabeEmAnsi(const QString& s);
// A text in the Symbol font: its Latin letters are the Greek letters on the same keys
// ("n" is nu, "D" is Delta); other bytes as Windows-1252.
QString SimboloParaQString(std::string_view simbolo);
// A path in Windows-1252 ('\\' or '/' separators) as the name the system knows the file by.
QString CaminhoParaQString(std::string_view caminhoAnsi);

} // namespace plat
