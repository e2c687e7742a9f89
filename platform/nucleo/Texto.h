#pragma once
// Windows-1252 text: the one encoding of text in memory and in files.
// Conversion to UTF-8 happens only at the edges (file names, the terminal); the conversions to
// and from the toolkit's strings are in TextoQt.h.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Windows-1252 bytes -> UTF-8. Undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control code points of the same value, so every byte round-trips.
std::string AnsiParaUtf8(std::string_view ansi);
// UTF-8 -> Windows-1252; characters the code page lacks become '?'; invalid UTF-8 bytes
// are taken as Windows-1252 bytes themselves.
std::string Utf8ParaAnsi(std::string_view utf8);
// A name taken from the system (a path, an environment folder, an argument) may hold a
// character the code page lacks. Such a character is held as the byte 0x81 (undefined in the
// code page) followed by its UTF-8 bytes, U+0081 itself too: the name then reaches the system,
// the terminal and the screen as it was given, never as another name spelt with '?'.
// AnsiParaUtf8 and AnsiParaQString give such characters back.
std::string Utf8ParaAnsiNativo(std::string_view utf8);
// The byte that opens such a character (Utf8ParaAnsiNativo).
constexpr unsigned char kByteNativo = 0x81;
// One byte of the code page as a UTF-16 unit, and back: -1 for a character the code page lacks.
char16_t CaractereUnicode(unsigned char ansi);
int CaractereAnsi(char32_t unicode);
// True when the conversion to Windows-1252 keeps every character (a name that would lose one
// would name another file); invalid UTF-8 counts as Windows-1252 bytes, which it keeps.
bool Utf8CabeEmAnsi(std::string_view utf8);

// A text editor may begin a UTF-8 file with the byte-order mark EF BB BF. It is no text of
// the file: every reader of a text file drops it at the very start, and only there. (Read as
// Windows-1252 it is "ï»¿", which no file of ours starts with: those bytes are always the mark.)
inline constexpr std::string_view MarcaUtf8{"\xEF\xBB\xBF", 3};
std::string_view SemMarcaUtf8(std::string_view conteudo);
// A text file's content made the program's text, in place: after a leading mark the file is
// UTF-8, and its characters become Windows-1252 (one the code page lacks kept as
// Utf8ParaAnsiNativo keeps it, never turned into another); the mark goes. Content without
// the mark is Windows-1252 already and stays as it is.
void TextoDoArquivo(std::string& conteudo);
// The lines of a text file's content, without their ends (LF or CR LF); no line after a final
// line end. The content is first made the program's text (TextoDoArquivo); the views point
// into it.
std::vector<std::string_view> LinhasDoArquivo(std::string& conteudo);

// The lines of a text file a person wrote (a macro), in Windows-1252: the file is read as
// UTF-8 when it is valid UTF-8 with a character beyond ASCII, else as Windows-1252 bytes. A
// line holding a character the code page lacks, a NUL byte (damage, or a UTF-16 file), the
// UTF-8 mark past the file's start, a CR that ends no line (lines end at LF or CR LF only), a
// control character between its first and last visible ones, or the first line when a UTF-16
// mark follows the UTF-8 one, is flagged "Recusada" and left empty: it is never turned into
// another text. Lines as LinhasDoArquivo gives them.
struct LinhaTexto {
    std::string Texto;
    bool Recusada = false;
};
std::vector<LinhaTexto> LinhasDeTexto(std::string_view conteudo);
// The lines of a file the program reads and may write back (settings, lists, exchange files),
// as LinhasDeTexto gives them (control characters aside, which a value may hold), and besides:
// UTF-16 that begins with its mark (either byte order) is text too, and a line holding a mark
// past the file's start, half a UTF-16 character or an unpaired surrogate is refused. A refused line is damage the reader cannot take: whoever
// writes such a file back would lose it.
std::vector<LinhaTexto> LinhasDeArquivo(std::string_view conteudo);
// The same into `linhas` (appended, a refused line left empty); the number of the first refused
// line, or 0.
int LinhasDeArquivo(std::string_view conteudo, std::vector<std::string>& linhas);

// Case fold of the code page (ç/Ç, ã/Ã, ...), byte by byte.
char MaiusculaAnsi(char c);
char MinusculaAnsi(char c);
std::string MaiusculasAnsi(std::string_view s);
std::string MinusculasAnsi(std::string_view s);
// <0, 0, >0 as the folded texts compare (upper-case fold, then byte order).
int CompararSemCaixa(std::string_view a, std::string_view b);
bool IguaisSemCaixa(std::string_view a, std::string_view b);
// Trims blanks and control characters (bytes <= ' ') at both ends.
std::string Aparar(std::string_view s);

} // namespace plat
