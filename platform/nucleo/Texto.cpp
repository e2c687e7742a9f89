#include "Texto.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

namespace plat {

namespace {

// Code points of the bytes 0x80..0x9F; the five bytes the code page leaves undefined map to
// the C1 control of the same value so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

char16_t ParaUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) return kAlto[b - 0x80];
    return b;
}

// Code point -> byte of the code page, or -1 when the code page lacks it.
int ParaAnsi(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == cp) return 0x80 + i;
    return -1;
}

void AcrescentarUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at s[i]; answers its length, 0 when malformed
// (overlong forms, surrogates and values above U+10FFFF are malformed).
std::size_t DecodificarUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t minimo;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, cp = b0 & 0x1F, minimo = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, cp = b0 & 0x0F, minimo = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, cp = b0 & 0x07, minimo = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// The byte that opens a character of a name the code page lacks (Utf8ParaAnsiNativo).
constexpr unsigned char kNativo = kByteNativo;

// Length of such a character at ansi[i], its opening byte included; 0 for a plain byte. Only
// what Utf8ParaAnsiNativo writes is taken: a character the code page holds stays bytes.
std::size_t CaractereNativo(std::string_view ansi, std::size_t i, char32_t& cp) {
    if (static_cast<unsigned char>(ansi[i]) != kNativo || i + 1 >= ansi.size()) return 0;
    const std::size_t n = DecodificarUtf8(ansi, i + 1, cp);
    if (n == 0 || (ParaAnsi(cp) >= 0 && cp != kNativo)) return 0;
    return n + 1;
}

} // namespace

std::string AnsiParaUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        char32_t cp = 0;
        if (const std::size_t n = CaractereNativo(ansi, i, cp)) {
            out.append(ansi.substr(i + 1, n - 1));
            i += n - 1;
            continue;
        }
        AcrescentarUtf8(out, ParaUnicode(static_cast<unsigned char>(ansi[i])));
    }
    return out;
}

std::string Utf8ParaAnsiNativo(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const std::size_t n = static_cast<unsigned char>(utf8[i]) < 0x80 ? 0 : DecodificarUtf8(utf8, i, cp);
        if (n == 0) {
            // ASCII, or not UTF-8: the byte is taken as a Windows-1252 byte already.
            out += utf8[i++];
            continue;
        }
        const int a = ParaAnsi(cp);
        if (a < 0 || cp == kNativo) {
            out += static_cast<char>(kNativo);
            out.append(utf8.substr(i, n));
        } else {
            out += static_cast<char>(a);
        }
        i += n;
    }
    return out;
}

std::string Utf8ParaAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t n = DecodificarUtf8(utf8, i, cp);
        if (n == 0) {
            // Not UTF-8: the byte is taken as a Windows-1252 byte already.
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const int a = ParaAnsi(cp);
        out += a < 0 ? '?' : static_cast<char>(a);
        i += n;
    }
    return out;
}

char16_t CaractereUnicode(unsigned char ansi) {
    return ParaUnicode(ansi);
}

int CaractereAnsi(char32_t unicode) {
    return ParaAnsi(unicode);
}

bool Utf8CabeEmAnsi(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t n = DecodificarUtf8(utf8, i, cp);
        if (n == 0) {
            ++i;
            continue;
        }
        if (ParaAnsi(cp) < 0) return false;
        i += n;
    }
    return true;
}

std::string_view SemMarcaUtf8(std::string_view conteudo) {
    if (conteudo.starts_with(MarcaUtf8)) conteudo.remove_prefix(MarcaUtf8.size());
    return conteudo;
}

namespace {

// The first byte from i on above ASCII (or the end), eight bytes at a time where none is: a
// settings or exchange file is ASCII nearly throughout.
std::size_t ProximoAlto(std::string_view texto, std::size_t i) {
    for (; i + 8 <= texto.size(); i += 8) {
        std::uint64_t palavra;
        std::memcpy(&palavra, texto.data() + i, 8);
        if (palavra & 0x8080808080808080ull) break;
    }
    while (i < texto.size() && static_cast<unsigned char>(texto[i]) < 0x80) ++i;
    return i;
}

// Each line of a text, without its CR LF or LF, in order.
template <class Tomar> void CadaLinha(std::string_view conteudo, Tomar&& tomar) {
    for (std::size_t inicio = 0; inicio < conteudo.size();) {
        std::size_t fim = conteudo.find('\n', inicio);
        if (fim == std::string_view::npos) fim = conteudo.size();
        std::string_view linha = conteudo.substr(inicio, fim - inicio);
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        tomar(linha);
        inicio = fim + 1;
    }
}

std::vector<std::string_view> Linhas(std::string_view conteudo) {
    std::vector<std::string_view> linhas;
    CadaLinha(conteudo, [&](std::string_view linha) { linhas.push_back(linha); });
    return linhas;
}

} // namespace

void TextoDoArquivo(std::string& conteudo) {
    if (!std::string_view(conteudo).starts_with(MarcaUtf8)) return;
    conteudo = Utf8ParaAnsiNativo(std::string_view(conteudo).substr(MarcaUtf8.size()));
}

std::vector<std::string_view> LinhasDoArquivo(std::string& conteudo) {
    TextoDoArquivo(conteudo);
    return Linhas(conteudo);
}

namespace {

// A CR that ends no line: LF and CR LF end lines, and a CR at the very end is taken as the
// first half of a CR LF cut short.
bool TemCrSolto(std::string_view conteudo) {
    for (std::size_t i = conteudo.find('\r'); i != std::string_view::npos; i = conteudo.find('\r', i + 1))
        if (i + 1 < conteudo.size() && conteudo[i + 1] != '\n') return true;
    return false;
}

// A control character within what a command line runs (its ends are trimmed): no command,
// answer or file name holds one, and in a name it would make another file ("novo\x01.bw3").
bool TemControle(std::string_view linha) {
    const std::string texto = Aparar(linha);
    return std::any_of(texto.begin(), texto.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F;
    });
}

// Each line of a text, as it is taken: `tomar(texto, recusada)` in order. A refused line comes
// empty. `comandos`: lines a person wrote to be run (a macro), which hold no control character.
template <class Tomar> void PercorrerLinhas(std::string_view conteudo, bool comandos, Tomar&& tomar) {
    // The mark says UTF-8 but is no character of the text: the rest decides, as without it.
    const bool marcado = conteudo.starts_with(MarcaUtf8);
    conteudo = SemMarcaUtf8(conteudo);
    // The marks of UTF-16 right after it: files joined, or one damaged. Its first line is no
    // text the program can take (and a file written back without the first mark would read
    // as UTF-16).
    const bool marcaUtf16 = marcado && (conteudo.starts_with("\xFF\xFE") || conteudo.starts_with("\xFE\xFF"));
    // Lines end at LF or CR LF, as every reader of the program's files takes them: a lone CR is
    // no line end (a file with only CRs is one line) and no text either, so its line is refused,
    // never read as one command or key holding the next.
    const bool crSolto = TemCrSolto(conteudo);
    bool primeira = true;
    bool utf8 = true, alem = false;
    for (std::size_t i = ProximoAlto(conteudo, 0); utf8 && i < conteudo.size(); i = ProximoAlto(conteudo, i)) {
        char32_t cp = 0;
        const std::size_t n = DecodificarUtf8(conteudo, i, cp);
        utf8 = n > 0;
        alem = true;
        i += n;
    }
    // Most files hold neither (the mark has bytes above ASCII): their lines are not searched one
    // by one.
    const bool suspeito = conteudo.find('\0') != std::string_view::npos ||
                          (alem && conteudo.find(MarcaUtf8) != std::string_view::npos);
    CadaLinha(conteudo, [&](std::string_view linha) {
        const bool inicio = std::exchange(primeira, false);
        // No command or name holds a NUL: the line is damaged, or the file is UTF-16. Nor the
        // mark of a UTF-8 file: past the file's start it tells of files joined or damaged, in a
        // Windows-1252 file as much as in a UTF-8 one.
        if ((suspeito &&
             (linha.find('\0') != std::string_view::npos || linha.find(MarcaUtf8) != std::string_view::npos)) ||
            (inicio && marcaUtf16) || (crSolto && linha.find('\r') != std::string_view::npos) ||
            (comandos && TemControle(linha)))
            tomar(std::string(), true);
        else if (!(utf8 && alem))
            tomar(std::string(linha), false);
        else if (Utf8CabeEmAnsi(linha))
            tomar(Utf8ParaAnsi(linha), false);
        else
            tomar(std::string(), true);
    });
}

} // namespace

std::vector<LinhaTexto> LinhasDeTexto(std::string_view conteudo) {
    std::vector<LinhaTexto> linhas;
    PercorrerLinhas(conteudo, true, [&](std::string&& texto, bool recusada) {
        linhas.push_back({std::move(texto), recusada});
    });
    return linhas;
}

namespace {

// UTF-16 after its mark, as UTF-8. What is no character (half of one at the end, an unpaired
// surrogate) and every character beyond the basic plane, none of which the code page holds,
// become U+FFFD, which it does not hold either: their lines are refused, never read as others.
std::string Utf16ParaUtf8(std::string_view bytes, bool grandeExtremidade) {
    const auto unidade = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(grandeExtremidade ? (a << 8 | b) : (b << 8 | a));
    };
    constexpr char32_t Substituto = 0xFFFD;
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unidade(i);
        if (u < 0xD800 || u > 0xDFFF) {
            AcrescentarUtf8(out, u);
        } else {
            // A pair takes both units; a lone half takes its own.
            if (u <= 0xDBFF && i + 3 < bytes.size() && unidade(i + 2) >= 0xDC00 && unidade(i + 2) <= 0xDFFF) i += 2;
            AcrescentarUtf8(out, Substituto);
        }
    }
    if (i < bytes.size()) AcrescentarUtf8(out, Substituto);
    return out;
}

template <class Tomar> void LinhasDeArquivo(std::string_view conteudo, Tomar&& tomar) {
    const bool pequena = conteudo.starts_with("\xFF\xFE"), grande = conteudo.starts_with("\xFE\xFF");
    if (pequena || grande)
        PercorrerLinhas(Utf16ParaUtf8(conteudo, grande), false, tomar);
    else
        PercorrerLinhas(conteudo, false, tomar);
}

} // namespace

std::vector<LinhaTexto> LinhasDeArquivo(std::string_view conteudo) {
    std::vector<LinhaTexto> linhas;
    LinhasDeArquivo(conteudo, [&](std::string&& texto, bool recusada) {
        linhas.push_back({std::move(texto), recusada});
    });
    return linhas;
}

int LinhasDeArquivo(std::string_view conteudo, std::vector<std::string>& linhas) {
    int recusada = 0;
    LinhasDeArquivo(conteudo, [&](std::string&& texto, bool r) {
        linhas.push_back(std::move(texto));
        if (r && recusada == 0) recusada = static_cast<int>(linhas.size());
    });
    return recusada;
}

char MaiusculaAnsi(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    switch (b) {
    case 0x9A:
        return static_cast<char>(0x8A); // š Š
    case 0x9C:
        return static_cast<char>(0x8C); // œ Œ
    case 0x9E:
        return static_cast<char>(0x8E); // ž Ž
    case 0xFF:
        return static_cast<char>(0x9F); // ÿ Ÿ
    default:
        return c;
    }
}

char MinusculaAnsi(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A:
        return static_cast<char>(0x9A);
    case 0x8C:
        return static_cast<char>(0x9C);
    case 0x8E:
        return static_cast<char>(0x9E);
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return c;
    }
}

std::string MaiusculasAnsi(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = MaiusculaAnsi(c);
    return out;
}

std::string MinusculasAnsi(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = MinusculaAnsi(c);
    return out;
}

int CompararSemCaixa(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(MaiusculaAnsi(a[i]));
        const auto y = static_cast<unsigned char>(MaiusculaAnsi(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompararSemCaixa(a, b) == 0;
}

std::string Aparar(std::string_view s) {
    std::size_t i = 0, j = s.size();
    while (i < j && static_cast<unsigned char>(s[i]) <= ' ')
        ++i;
    while (j > i && static_cast<unsigned char>(s[j - 1]) <= ' ')
        --j;
    return std::string(s.substr(i, j - i));
}

} // namespace plat
