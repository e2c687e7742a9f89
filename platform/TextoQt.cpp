/*
 * Converts between the program's single-byte text and QString. Going in, a byte normally becomes
 * one QChar, with a detour through UTF-8 for names that contain kByteNativo. Coming back, what the
 * code page lacks is replaced, so callers that cannot afford a loss check first with CabeEmAnsi.
 */
#include "TextoQt.h"

#include "Arquivos.h"
#include "Texto.h"

namespace plat {

QString AnsiParaQString(std::string_view ansi) {
    if (ansi.find(static_cast<char>(kByteNativo)) != std::string_view::npos)
        return QString::fromUtf8(AnsiParaUtf8(ansi));
    // One byte gives one QChar here, so the length is known beforehand and the loop overwrites
    // every uninitialised position.
    QString s(static_cast<qsizetype>(ansi.size()), Qt::Uninitialized);
    QChar* d = s.data();
    for (std::size_t i = 0; i < ansi.size(); ++i)
        d[i] = QChar(CaractereUnicode(static_cast<unsigned char>(ansi[i])));
    return s;
}

QString SimboloParaQString(std::string_view simbolo) {
    // The Symbol font's Greek letters by Latin key: A..Z then a..z.
    static const char16_t maiusculas[26] = {u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393',
                                            u'\u0397', u'\u0399', u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D',
                                            u'\u039F', u'\u03A0', u'\u0398', u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5',
                                            u'\u03C2', u'\u03A9', u'\u039E', u'\u03A8', u'\u0396'};
    static const char16_t minusculas[26] = {u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3',
                                            u'\u03B7', u'\u03B9', u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD',
                                            u'\u03BF', u'\u03C0', u'\u03B8', u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5',
                                            u'\u03D6', u'\u03C9', u'\u03BE', u'\u03C8', u'\u03B6'};
    // Letters are swapped after the conversion, by distance from 'A' or 'a': 'J' is 9 places on
    // and gives U+03D1. Digits, signs and accented letters fall outside both ranges and stay as
    // converted.
    QString s = AnsiParaQString(simbolo);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'A' && c <= u'Z') s[i] = QChar(maiusculas[c - u'A']);
        else if (c >= u'a' && c <= u'z') s[i] = QChar(minusculas[c - u'a']);
    }
    return s;
}

std::string QStringParaAnsi(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Works on UTF-16 units: 'a', a surrogate pair and 'b' are four units and come out as the
        // three bytes "a?b". A lone half of a pair also becomes one '?'.
        const char16_t u = s.at(i).unicode();
        if (QChar::isHighSurrogate(u)) {
            // A character outside the basic plane is never in the code page: one '?'.
            if (i + 1 < n && QChar::isLowSurrogate(s.at(i + 1).unicode())) ++i;
            out += '?';
            continue;
        }
        const int a = QChar::isLowSurrogate(u) ? -1 : CaractereAnsi(u);
        out += a < 0 ? '?' : static_cast<char>(a);
    }
    return out;
}

bool CabeEmAnsi(const QString& s) {
    for (const QChar c : s) {
        // Either half of a surrogate pair is enough to refuse, matching the '?' that
        // QStringParaAnsi would write for it.
        const char16_t u = c.unicode();
        if (QChar::isSurrogate(u) || CaractereAnsi(u) < 0) return false;
    }
    return true;
}

QString CaminhoParaQString(std::string_view caminhoAnsi) {
    // The toolkit spells file names in UTF-8 here, as the native path is.
    return QString::fromStdString(CaminhoNativo(caminhoAnsi).string());
}

} // namespace plat
