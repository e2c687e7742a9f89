/*
 * Formats numbers by a picture or a printf format and reads typed numbers strictly, with '.' as
 * the decimal separator. FormatarFloat splits the picture into sections for positive, negative and
 * zero values and picks one by sign; FormatarSecao then measures the section, rounds the value as
 * decimal digits and walks the section again to write them. When rounding leaves nothing but zero,
 * FormatarSecao reports it and FormatarFloat starts over with the zero section. The readers trim
 * blanks and check the form of the whole text, and the two Ou functions replace a refusal with the
 * caller's default.
 */
#include "Numeros.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace plat {

namespace {

// Created on the first call and kept for the life of the process, so threads can go on using it
// without any release.
locale_t LocaleC() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches the calling thread to the C locale for the lifetime of the object.
class LocaleCNaThread {
public:
    // uselocale answers the thread's previous locale, which the destructor puts back. A null
    // anterior_ means no switch took place and there is nothing to restore.
    LocaleCNaThread() : anterior_(LocaleC() ? uselocale(LocaleC()) : static_cast<locale_t>(nullptr)) {}
    ~LocaleCNaThread() {
        if (anterior_) uselocale(anterior_);
    }
    // A copy would restore the locale a second time, possibly in the middle of another switch.
    LocaleCNaThread(const LocaleCNaThread&) = delete;
    LocaleCNaThread& operator=(const LocaleCNaThread&) = delete;

private:
    locale_t anterior_;
};

// A space, a tab or a line end; a NUL or another control character is no blank. One compare
// for every character above the blank: the readers call this on each character they skip.
bool Branco(char c) {
    constexpr std::uint64_t brancos = (std::uint64_t{1} << ' ') | (std::uint64_t{1} << '\t') |
                                      (std::uint64_t{1} << '\n') | (std::uint64_t{1} << '\v') |
                                      (std::uint64_t{1} << '\f') | (std::uint64_t{1} << '\r');
    const auto b = static_cast<unsigned char>(c);
    // The comparison has to come first: it keeps the shift at 32 or less, while shifting a 64-bit
    // value by 64 or more is undefined.
    return b <= ' ' && ((std::uint64_t{1} << b) & brancos) != 0;
}
bool Digito(char c) {
    return c >= '0' && c <= '9';
}

// The result is a view into the caller's text, empty when there are only blanks.
std::string_view SemBrancos(std::string_view s) {
    while (!s.empty() && Branco(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Branco(s.back()))
        s.remove_suffix(1);
    return s;
}

// A non-negative decimal value 0.d1d2d3... x 10^exp; no leading zero digit, no trailing zero
// digit; no digits at all means zero.
struct Decimal {
    std::string digitos;
    // Position of the decimal point relative to the first digit: 123.45 is "12345" with exp 3, and
    // 0.05 is "5" with exp -1.
    int exp = 0;
    bool Zero() const { return digitos.empty(); }
    // Positions outside the stored digits read as '0', so callers need no padding of their own.
    // For 0.05 with two decimals, FormatarSecao asks for positions -1 and 0 and gets "05".
    char Digito(long long i) const {
        return i >= 0 && i < static_cast<long long>(digitos.size()) ? digitos[static_cast<std::size_t>(i)]
                                                                    : '0';
    }
};

void TirarZerosFinais(Decimal& d) {
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    if (d.digitos.empty()) d.exp = 0;
}

// Rounding works on the nearest 15-significant-digit decimal of the double, so 1.005 -> "1.01"
// and 2.675 -> "2.68" as the decimal text reads, not as the binary value lies.
Decimal DecimalDe(double v) {
    Decimal d;
    v = std::fabs(v);
    if (v == 0) return d;
    char buf[64];
    // Scientific form with 14 decimals gives 15 significant digits. The longest result is far
    // shorter than buf, so the call cannot run out of room.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (Digito(s[i])) d.digitos += s[i];
    int exp10 = 0;
    std::string_view ex = s.substr(e + 1);
    // from_chars accepts a leading '-' but not a '+'.
    if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exp10);
    // to_chars puts one digit before the point while Decimal puts none, hence the extra 1: 2.675
    // comes as 2.675 x 10^0 and is kept as "2675" with exp 1.
    d.exp = exp10 + 1;
    TirarZerosFinais(d);
    return d;
}

// Keeps `n` significant digits, halves away from zero.
void Arredondar(Decimal& d, long long n) {
    if (d.Zero() || n >= static_cast<long long>(d.digitos.size())) return;
    // The value lies at least one whole place below the last one kept, so it cannot round up. With
    // n equal to 0 it still can: 0.006 at two decimals has n = 0, and its '6' carries into a new
    // '1', giving 0.01.
    if (n < 0) {
        d.digitos.clear();
        d.exp = 0;
        return;
    }
    const bool sobe = d.digitos[static_cast<std::size_t>(n)] >= '5';
    d.digitos.resize(static_cast<std::size_t>(n));
    if (sobe) {
        std::size_t i = d.digitos.size();
        // Nines turn to zeros as the carry moves left. If it passes the first digit, a new '1'
        // goes in front and the point moves: 9.996 at two decimals goes from "999" to "1000" with
        // exp 2, which is 10.
        while (i > 0 && d.digitos[i - 1] == '9')
            d.digitos[--i] = '0';
        if (i == 0) {
            d.digitos.insert(d.digitos.begin(), '1');
            ++d.exp;
        } else {
            ++d.digitos[i - 1];
        }
    }
    TirarZerosFinais(d);
}

// General form with 15 significant digits (empty picture, numbers too large for a picture):
// plain digits unless the value is below 0.00001 or has more than 15 integer digits.
std::string FormatoGeral(double valor) {
    Decimal d = DecimalDe(valor);
    if (d.Zero()) return "0";
    std::string s = valor < 0 ? "-" : "";
    const long long n = static_cast<long long>(d.digitos.size());
    // One digit stands before the point here, so the printed exponent is exp - 1: 1.5e20 has exp
    // 21 and prints as "1.5E20".
    if (d.exp > 15 || d.exp < -4) {
        s += d.digitos[0];
        if (n > 1) s += '.' + d.digitos.substr(1);
        s += 'E';
        s += std::to_string(d.exp - 1);
        return s;
    }
    if (d.exp <= 0) {
        s += "0.";
        // -exp zeros separate the point from the first digit: 0.00012 is "12" with exp -3 and
        // prints as "0.00012".
        s.append(static_cast<std::size_t>(-d.exp), '0');
        s += d.digitos;
        return s;
    }
    for (long long i = 0; i < d.exp; ++i)
        s += d.Digito(i);
    if (n > d.exp) s += '.' + d.digitos.substr(static_cast<std::size_t>(d.exp));
    return s;
}

// Splits the picture on ';' outside quotes.
std::vector<std::string_view> Secoes(std::string_view p) {
    std::vector<std::string_view> r;
    std::size_t inicio = 0;
    // Holds the quote character that opened the run, so the other kind inside it does not close
    // it. An unclosed quote leaves the rest of the picture in one section.
    char aspas = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (aspas) {
            if (c == aspas) aspas = 0;
        } else if (c == '"' || c == '\'') {
            aspas = c;
        } else if (c == ';') {
            r.push_back(p.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    // The last section has no ';' behind it. Even an empty picture therefore yields one section,
    // and the views stay valid only as long as the picture does.
    r.push_back(p.substr(inicio));
    return r;
}

// What a section asks for.
struct Secao {
    int digitosInteiros = 0;      // '0'/'#' before the decimal point
    int inteirosObrigatorios = 0; // from the first '0' before the point to the point
    int digitosDecimais = 0;      // '0'/'#' after the point
    int decimaisObrigatorios = 0; // up to the last '0' after the point
    bool milhar = false;
    bool cientifico = false;
    // Only meaningful when cientifico is set.
    std::size_t posExpoente = 0; // index of the 'E' in the section
    int zerosExpoente = 0;
};

// Zeros of an exponent marker "E+0"/"E-0" (either case) at s[i]; 0 when there is none.
int ZerosDeExpoente(std::string_view s, std::size_t i) {
    if (s[i] != 'E' && s[i] != 'e') return 0;
    // A result above 0 guarantees a sign at s[i + 1], which FormatarSecao reads without another
    // bounds check.
    if (i + 1 >= s.size() || (s[i + 1] != '+' && s[i + 1] != '-')) return 0;
    int n = 0;
    for (std::size_t k = i + 2; k < s.size() && s[k] == '0'; ++k)
        ++n;
    return n;
}

// Measures the section before anything is written, because rounding and digit alignment need the
// totals. "#,##0.0#" gives 4 integer positions with 1 mandatory, 2 decimal positions with 1
// mandatory, and grouping.
Secao Examinar(std::string_view s) {
    Secao sec;
    bool ponto = false;
    int primeiroZero = -1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const std::size_t f = s.find(c, i + 1);
            // After an unclosed quote the rest is literal text, and FormatarSecao writes it as
            // such.
            if (f == std::string_view::npos) break;
            i = f;
        } else if (c == '0' || c == '#') {
            if (!ponto) {
                if (c == '0' && primeiroZero < 0) primeiroZero = sec.digitosInteiros;
                ++sec.digitosInteiros;
            } else {
                ++sec.digitosDecimais;
                if (c == '0') sec.decimaisObrigatorios = sec.digitosDecimais;
            }
        } else if (c == '.') {
            ponto = true;
        } else if (c == ',') {
            sec.milhar = true;
        } else if (const int z = ZerosDeExpoente(s, i); z > 0) {
            sec.cientifico = true;
            sec.posExpoente = i;
            sec.zerosExpoente = z;
            break; // what follows the exponent is literal text
        }
    }
    // Counts from the first '0' to the point, so a '#' after that '0' is mandatory too: "0#" asks
    // for two digits.
    if (primeiroZero >= 0) sec.inteirosObrigatorios = sec.digitosInteiros - primeiroZero;
    return sec;
}

bool TemDigitos(const Secao& s) {
    return s.digitosInteiros + s.digitosDecimais > 0;
}

// Writes a non-negative value with one section; false when it rounds to zero.
bool FormatarSecao(double valor, std::string_view s, bool comSinal, std::string& out) {
    const Secao sec = Examinar(s);
    Decimal d = DecimalDe(valor);
    std::string inteiros, decimais;
    int expoente = 0;

    if (sec.cientifico) {
        Arredondar(d, sec.digitosInteiros + sec.digitosDecimais);
        // Taken after rounding, which may have moved the point. With "0.00E+00", 9.996 rounds to
        // "1" with exp 2, so the exponent is 2 - 1 = 1 and the result "1.00E+01".
        if (!d.Zero()) expoente = d.exp - sec.digitosInteiros;
        for (int i = 0; i < sec.digitosInteiros && !d.Zero(); ++i)
            inteiros += d.Digito(i);
        for (int i = 0; i < sec.digitosDecimais; ++i)
            decimais += d.Digito(sec.digitosInteiros + i);
        // A zero mantissa still shows one digit in the integer part.
        if (d.Zero() && sec.digitosInteiros > 0 && sec.inteirosObrigatorios == 0) inteiros = "0";
    } else {
        // exp integer digits plus the decimal positions are the significant digits to keep: 12.345
        // with two decimals keeps 2 + 2 and becomes 12.35.
        Arredondar(d, static_cast<long long>(d.exp) + sec.digitosDecimais);
        // From 1e18 on, the picture is left aside and the general form used. valor has no sign
        // here, so the minus comes from comSinal.
        if (d.exp > 18) {
            out = (comSinal ? "-" : "") + FormatoGeral(valor);
            return true;
        }
        for (long long i = 0; i < d.exp; ++i)
            inteiros += d.Digito(i);
        for (int i = 0; i < sec.digitosDecimais; ++i)
            decimais += d.Digito(static_cast<long long>(d.exp) + i);
    }
    // Leaves before out is touched, so the caller can format again with the zero section. A
    // section of literal text alone is written as it stands, and a valor of 0 never fails here.
    if (d.Zero() && valor != 0 && TemDigitos(sec)) return false;

    // Optional zeros at the end are dropped down to the mandatory count: 1.5 with "0.0##" has
    // decimals "500" and keeps "5".
    while (static_cast<int>(decimais.size()) > sec.decimaisObrigatorios && decimais.back() == '0')
        decimais.pop_back();
    if (static_cast<int>(inteiros.size()) < sec.inteirosObrigatorios)
        inteiros.insert(0, static_cast<std::size_t>(sec.inteirosObrigatorios) - inteiros.size(), '0');

    out.clear();
    if (comSinal) out += '-';
    const int n = static_cast<int>(inteiros.size());
    const int c = sec.digitosInteiros;
    int indiceInteiro = 0, indiceDecimal = 0;
    bool ponto = false, expoenteFeito = false;

    // Writes one integer digit, then a comma when a multiple of three digits remains: in 1234567
    // commas follow the 1 and the 4.
    auto escreverInteiro = [&](int q) {
        out += inteiros[static_cast<std::size_t>(q)];
        const int restantes = n - 1 - q;
        if (sec.milhar && restantes > 0 && restantes % 3 == 0) out += ',';
    };

    for (std::size_t i = 0; i < s.size(); ++i) {
        const char ch = s[i];
        if (ch == '"' || ch == '\'') {
            std::size_t f = s.find(ch, i + 1);
            if (f == std::string_view::npos) f = s.size();
            out.append(s.substr(i + 1, f - i - 1));
            i = f;
        } else if (expoenteFeito) {
            out += ch;
        } else if (ch == '0' || ch == '#') {
            if (!ponto) {
                const int j = indiceInteiro++;
                // Index of the digit that falls on this position, negative while the number is
                // shorter than the picture. The first position also takes the digits that have no
                // place of their own: 12345 with "#0" writes "1234" at '#' and "5" at '0'.
                const int t = j - (c - n);
                if (j == 0) {
                    for (int q = 0; q <= t; ++q)
                        escreverInteiro(q);
                } else if (t >= 0) {
                    escreverInteiro(t);
                }
            } else {
                const int k = indiceDecimal++;
                if (k < static_cast<int>(decimais.size())) out += decimais[static_cast<std::size_t>(k)];
            }
        } else if (ch == '.') {
            if (!ponto) {
                ponto = true;
                // A picture without integer positions still shows the integer digits.
                if (c == 0)
                    for (int q = 0; q < n; ++q)
                        escreverInteiro(q);
                // No point is left hanging when every decimal was dropped: 5 with "0.##" prints as
                // "5".
                if (!decimais.empty()) out += '.';
            }
        } else if (ch == ',') {
            // Only asks for grouping.
        } else if (sec.cientifico && i == sec.posExpoente) {
            out += ch;
            const bool sempre = s[i + 1] == '+';
            if (expoente < 0)
                out += '-';
            else if (sempre)
                out += '+';
            std::string e = std::to_string(expoente < 0 ? -expoente : expoente);
            if (static_cast<int>(e.size()) < sec.zerosExpoente)
                e.insert(0, static_cast<std::size_t>(sec.zerosExpoente) - e.size(), '0');
            out += e;
            // Skips the sign and the zeros just replaced; the loop's own step then leaves the last
            // of them.
            i += 1 + static_cast<std::size_t>(sec.zerosExpoente);
            expoenteFeito = true;
        } else {
            out += ch;
        }
    }
    return true;
}

} // namespace

std::string FormatarFloat(double valor, std::string_view picture) {
    // These have no decimal digits for DecimalDe to take apart, so they must be answered first.
    if (std::isnan(valor)) return "NAN";
    if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";

    const std::vector<std::string_view> secoes = Secoes(picture);
    auto secao = [&](std::size_t i) { return i < secoes.size() ? secoes[i] : std::string_view{}; };
    // An empty first section selects the general form even when other sections are filled.
    if (secao(0).empty()) return FormatoGeral(valor);

    std::string out;
    // Zero, and anything that rounds to zero, takes the zero section and loses its sign.
    auto formatarZero = [&] {
        FormatarSecao(0.0, secao(2).empty() ? secao(0) : secao(2), false, out);
        return out;
    };
    // Negative zero also compares equal to 0 and is printed without a sign.
    if (valor == 0) return formatarZero();
    if (valor < 0) {
        // A negative section of its own replaces the minus sign: -5 gives "(5)" with "0;(0)" but
        // "-5" with "0".
        const bool secaoPropria = !secao(1).empty();
        if (!FormatarSecao(-valor, secaoPropria ? secao(1) : secao(0), !secaoPropria, out))
            return formatarZero();
        return out;
    }
    if (!FormatarSecao(valor, secao(0), false, out)) return formatarZero();
    return out;
}

std::string FormatarC(const char* formato, ...) {
    LocaleCNaThread c;
    char buf[256];
    va_list ap;
    va_start(ap, formato);
    va_list copia;
    // The first vsnprintf uses up ap, so a second pass needs its own copy.
    va_copy(copia, ap);
    const int n = std::vsnprintf(buf, sizeof buf, formato, ap);
    va_end(ap);
    std::string r;
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) {
        r.assign(buf, static_cast<std::size_t>(n));
    } else if (n >= 0) {
        // vsnprintf also writes a terminating NUL, which gets one extra byte here and is cut off
        // afterwards. A negative n, meaning a format error, leaves the result empty.
        r.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(r.data(), r.size(), formato, copia);
        r.resize(static_cast<std::size_t>(n));
    }
    va_end(copia);
    return r;
}

std::optional<double> LerRealEstrito(std::string_view texto) {
    const std::string_view s = SemBrancos(texto);
    // [sign] (digits [. digits] | . digits) [(e|E) [sign] digits]; checked here because strtod
    // also takes "inf", "nan" and hexadecimal forms.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." is
    // refused.
    std::size_t mantissa = 0;
    while (i < s.size() && Digito(s[i]))
        ++i, ++mantissa;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && Digito(s[i]))
            ++i, ++mantissa;
    }
    if (mantissa == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expoente = 0;
        while (i < s.size() && Digito(s[i]))
            ++i, ++expoente;
        if (expoente == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    // strtod_l needs a terminating NUL, which a view does not promise.
    const std::string copia(s);
    char* fim = nullptr;
    const double v = strtod_l(copia.c_str(), &fim, LocaleC());
    // The finite test refuses overflow such as "1e999"; a number too small for a double is not
    // refused.
    if (fim != copia.c_str() + copia.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> LerInteiroEstrito(std::string_view texto) {
    std::string_view s = SemBrancos(texto);
    bool negativo = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negativo = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!Digito(c)) return std::nullopt;
    // Read as an unsigned magnitude, because that of the lowest long long, 9223372036854775808,
    // does not fit the signed type.
    unsigned long long m = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), m);
    if (r.ec != std::errc()) return std::nullopt;
    constexpr unsigned long long limite = 9223372036854775807ULL;
    if (negativo) {
        if (m > limite + 1) return std::nullopt;
        // Negating that magnitude as a long long would overflow, so the lowest value is built from
        // constants.
        return m == limite + 1 ? (-9223372036854775807LL - 1) : -static_cast<long long>(m);
    }
    if (m > limite) return std::nullopt;
    return static_cast<long long>(m);
}

bool BrancoNumero(char c) {
    return Branco(c);
}

// Tells whether a number ended cleanly where resto begins: in "12kN" the remaining "kN" is no end.
bool FimDeNumero(std::string_view resto) {
    return resto.empty() || Branco(resto.front());
}

// Empty text counts as blank.
bool SoBrancos(std::string_view texto) {
    for (char c : texto)
        if (!Branco(c)) return false;
    return true;
}

// Malformed and out-of-range text both give padrao, so a caller that must tell them from a typed
// value needs LerRealEstrito.
double LerRealOu(std::string_view texto, double padrao) {
    return LerRealEstrito(texto).value_or(padrao);
}

long long LerInteiroOu(std::string_view texto, long long padrao) {
    return LerInteiroEstrito(texto).value_or(padrao);
}

void FixarLocaleNumerico() {
    // Unlike LocaleCNaThread this changes the whole process, so it belongs before other threads
    // start; the remaining locale categories keep their settings.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace plat
