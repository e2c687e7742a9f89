// Windows-1252 codec, case fold and trimming.
#include "Texto.h"
#include "TextoQt.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QString>

using namespace plat;

namespace {

std::string TodosOsBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

// The lines a macro reads from the file's bytes, a refused one as "<recusada>".
std::vector<std::string> LinhasDaMacro(std::string_view conteudo) {
    std::vector<std::string> r;
    for (const LinhaTexto& l : LinhasDeTexto(conteudo))
        r.push_back(l.Recusada ? "<recusada>" : l.Texto);
    return r;
}

} // namespace

TEST(Texto, TodosOsBytesVoltamIguaisPorUtf8EQString) {
    const std::string todos = TodosOsBytes();
    EXPECT_EQ(Utf8ParaAnsi(AnsiParaUtf8(todos)), todos);
    EXPECT_EQ(QStringParaAnsi(AnsiParaQString(todos)), todos);
    // Both edges agree on every character.
    EXPECT_EQ(AnsiParaQString(todos), QString::fromUtf8(AnsiParaUtf8(todos)));
}

TEST(Texto, BytesDoCodigoViramOsCaracteresCertos) {
    struct Caso {
        unsigned char byte;
        char16_t unicode;
    } casos[] = {{0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160},
                 {0x8C, 0x0152}, {0x8E, 0x017D}, {0x96, 0x2013}, {0x9F, 0x0178},
                 {0xA0, 0x00A0}, {0xE7, 0x00E7}, {0xFF, 0x00FF}};
    for (const auto& c : casos) {
        const std::string b(1, static_cast<char>(c.byte));
        const QString q = AnsiParaQString(b);
        ASSERT_EQ(q.size(), 1);
        EXPECT_EQ(q.at(0).unicode(), c.unicode) << std::hex << int(c.byte);
        EXPECT_EQ(AnsiParaUtf8(b), QString(QChar(c.unicode)).toUtf8().toStdString())
            << std::hex << int(c.byte);
    }
    // Literals of the sources are already Windows-1252.
    EXPECT_EQ(AnsiParaUtf8("Galpão €"), "Galp\xC3\xA3o \xE2\x82\xAC");
}

// Labels in the Symbol font show their Greek letters (Poisson's ν, the Δ of ΔT).
TEST(Texto, FonteSimboloDaAsLetrasGregas) {
    EXPECT_EQ(SimboloParaQString("nD"), QString(QChar(0x03BD)) + QChar(0x0394));
    EXPECT_EQ(SimboloParaQString("abw"), QString(QChar(0x03B1)) + QChar(0x03B2) + QChar(0x03C9));
    EXPECT_EQ(SimboloParaQString("1 =°"), AnsiParaQString("1 =°"));
}

TEST(Texto, Utf8ForaDoCodigoOuInvalido) {
    // A character the code page lacks becomes one '?', whatever its length.
    EXPECT_EQ(Utf8ParaAnsi("a\xE4\xB8\xAD"
                           "b\xF0\x9F\x98\x80"
                           "c"),
              "a?b?c");
    // Bytes that are not UTF-8 are Windows-1252 already (a file that was never converted).
    EXPECT_EQ(Utf8ParaAnsi("Galp\xE3o"), "Galp\xE3o");
    EXPECT_EQ(Utf8ParaAnsi("\xC0\xAF"), "\xC0\xAF");         // overlong '/'
    EXPECT_EQ(Utf8ParaAnsi("\xED\xA0\x80"), "\xED\xA0\x80"); // encoded surrogate
    EXPECT_EQ(Utf8ParaAnsi("x\xC3"), "x\xC3");               // cut sequence
    EXPECT_EQ(Utf8ParaAnsi("\xC2\x80"), "?");                // U+0080 is not byte 0x80 (that is €)

    EXPECT_EQ(QStringParaAnsi(QString::fromUtf16(u"a\U0001F600b\u4E2D")), "a?b?");
    const char16_t sozinho[] = {u'x', 0xD800, u'y', 0xDC00, 0};
    EXPECT_EQ(QStringParaAnsi(QString::fromUtf16(sozinho)), "x?y?");
}

// What the conversion would lose is told, so that no name becomes another one.
TEST(Texto, NomesQueOCodigoNaoGuardaSaoReconhecidos) {
    EXPECT_TRUE(Utf8CabeEmAnsi("Galp\xC3\xA3o \xE2\x82\xAC.bw3")); // ã and €
    EXPECT_TRUE(Utf8CabeEmAnsi("Galp\xE3o"));                      // not UTF-8: kept as it is
    EXPECT_FALSE(Utf8CabeEmAnsi("\xCE\xB1\xCE\xB2.bw3"));          // αβ
    EXPECT_FALSE(Utf8CabeEmAnsi("a\xF0\x9F\x98\x80"));
    EXPECT_FALSE(Utf8CabeEmAnsi("\xC2\x80"));
    EXPECT_TRUE(CabeEmAnsi(QString::fromUtf8("Galp\xC3\xA3o")));
    EXPECT_FALSE(CabeEmAnsi(QString::fromUtf8("\xCE\xB1\xCE\xB2.bw3")));
    EXPECT_FALSE(CabeEmAnsi(QString::fromUtf16(u"a\U0001F600")));
}

// A name from the system keeps the characters the code page lacks, out to the system, the
// terminal and the screen; what the code page holds stays one byte, and a byte 0x81 that
// opens nothing (or a character the code page holds) stays the C1 control it always was.
TEST(Texto, NomesDoSistemaGuardamOsCaracteresQueOCodigoNaoTem) {
    const struct {
        const char* utf8;
        const char* ansi;
    } casos[] = {
        {"/cfg/\xCE\xB1\xCE\xB2/quelmar3d", "/cfg/\x81\xCE\xB1\x81\xCE\xB2/quelmar3d"}, // αβ
        {"Galp\xC3\xA3o \xE2\x82\xAC", "Galp\xE3o \x80"}, // ã €: one byte each
        {"a\xF0\x9F\x98\x80", "a\x81\xF0\x9F\x98\x80"},   // beyond the basic plane
        {"\xC2\x81", "\x81\xC2\x81"},                     // U+0081 itself
        {"Galp\xE3o", "Galp\xE3o"},                       // not UTF-8: as it is
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ParaAnsiNativo(c.utf8), c.ansi);
        if (std::string_view(c.utf8) != "Galp\xE3o") {
            EXPECT_EQ(AnsiParaUtf8(c.ansi), c.utf8);
            EXPECT_EQ(AnsiParaQString(c.ansi), QString::fromUtf8(c.utf8));
        }
    }
    // Plain 0x81 bytes: alone, at the end, before ASCII or before a character the code page holds.
    EXPECT_EQ(AnsiParaUtf8("\x81"), "\xC2\x81");
    EXPECT_EQ(AnsiParaUtf8("a\x81!"), "a\xC2\x81!");
    EXPECT_EQ(AnsiParaUtf8("\x81\xC3\xA3"), "\xC2\x81\xC3\x83\xC2\xA3");
    EXPECT_EQ(AnsiParaQString("\x81\xC3\xA3"), QString::fromUtf8("\xC2\x81\xC3\x83\xC2\xA3"));
}

// Macro lines: UTF-8 when the whole file is UTF-8 with a character beyond ASCII, else the
// bytes as they are; a line the code page cannot hold is refused, never altered.
TEST(Texto, LinhasDeTextoEmUtf8OuWindows1252) {
    using V = std::vector<std::string>;
    EXPECT_EQ(LinhasDaMacro("saveas c\xC3\xB3pia.bw3\r\nZEN\n"), (V{"saveas c\xF3pia.bw3", "ZEN"}));
    EXPECT_EQ(LinhasDaMacro("saveas c\xF3pia.bw3\r\nZEN"), (V{"saveas c\xF3pia.bw3", "ZEN"}));
    EXPECT_EQ(LinhasDaMacro("c\xC3\xB3pia\n\xCE\xB1\xCE\xB2\n\nfim"),
              (V{"c\xF3pia", "<recusada>", "", "fim"}));
    // One byte that is not UTF-8 makes the whole file Windows-1252.
    EXPECT_EQ(LinhasDaMacro("c\xC3\xB3pia\n\xE3"), (V{"c\xC3\xB3pia", "\xE3"}));
    EXPECT_EQ(LinhasDaMacro(""), V{});
}

// Lines end at LF or CR LF, and a CR at the very end is the half of a CR LF cut short: a lone
// CR elsewhere ends no line and its line is refused, in a macro and in every file read back;
// a macro line holds no control character between its ends (blanks and tabs around it are
// trimmed when it runs).
TEST(Texto, CrSozinhoEControlesRecusamALinha) {
    using V = std::vector<std::string>;
    const struct {
        std::string Conteudo;
        V Macro;             // LinhasDeTexto
        V Arquivo;           // LinhasDeArquivo
    } casos[] = {
        {"saveas\rnovo.bw3\r", {"<recusada>"}, {"<recusada>"}},
        {"ZEN\r\nnovo\r.bw3\r\nZEN\r", {"ZEN", "<recusada>", "ZEN"}, {"ZEN", "<recusada>", "ZEN"}},
        {"ZEN\r\r\nZEN\n", {"<recusada>", "ZEN"}, {"<recusada>", "ZEN"}},
        {"\tZEN \r\nsave\tas\r\nno\x01vo\r\nno\x7Fvo\r\nNome=a\x1B\r\n",
         {"\tZEN ", "<recusada>", "<recusada>", "<recusada>", "Nome=a\x1B"},
         {"\tZEN ", "save\tas", "no\x01vo", "no\x7Fvo", "Nome=a\x1B"}},
        // A UTF-8 mark, then UTF-16's: the first line is no text of either.
        {"\xEF\xBB\xBF\xFF\xFEZEN\r\nZEN\r\n", {"<recusada>", "ZEN"}, {"<recusada>", "ZEN"}},
        {"\xEF\xBB\xBF\xFE\xFFZEN\r\nZEN", {"<recusada>", "ZEN"}, {"<recusada>", "ZEN"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Conteudo);
        EXPECT_EQ(LinhasDaMacro(c.Conteudo), c.Macro);
        V arquivo;
        for (const LinhaTexto& l : LinhasDeArquivo(c.Conteudo))
            arquivo.push_back(l.Recusada ? "<recusada>" : l.Texto);
        EXPECT_EQ(arquivo, c.Arquivo);
    }
}

// An editor's UTF-8 mark is dropped at the very start of the file, whatever the rest is (the
// bytes would read "ï»¿" in Windows-1252, which no file starts with); anywhere else it is a
// character the code page lacks. After the mark every reader takes the file as UTF-8; without
// it only the macro guesses. A UTF-16 file (its NULs) is refused line by line.
TEST(Texto, MarcaUtf8SoNoInicioDoArquivo) {
    const std::string marca = "\xEF\xBB\xBF";
    using V = std::vector<std::string>;
    const struct {
        std::string Conteudo;
        V Macro;   // LinhasDeTexto
        V Arquivo; // LinhasDoArquivo, the lines every other reader splits
    } casos[] = {
        {marca + "PAGINA 1\r\nZEN", {"PAGINA 1", "ZEN"}, {"PAGINA 1", "ZEN"}},
        {marca + "PAGINA 1\nZEN\n", {"PAGINA 1", "ZEN"}, {"PAGINA 1", "ZEN"}},
        {marca + "c\xC3\xB3pia\r\n", {"c\xF3pia"}, {"c\xF3pia"}},
        {marca + "c\xC3\xB3pia\nVento 0\xC2\xBA", {"c\xF3pia", "Vento 0\xBA"}, {"c\xF3pia", "Vento 0\xBA"}},
        // A character the code page lacks: no command, but kept in a name or a text.
        {marca + "\xCE\xA9 1\r\nZEN", {"<recusada>", "ZEN"}, {"\x81\xCE\xA9 1", "ZEN"}},
        {marca + "c\xF3pia", {"c\xF3pia"}, {"c\xF3pia"}},
        {"Galp\xC3\xA3o\r\n", {"Galp\xE3o"}, {"Galp\xC3\xA3o"}},
        {marca, {}, {}},
        {marca + "\r\n", {""}, {""}},
        {"ZEN\r\n" + marca + "ZEN", {"ZEN", "<recusada>"}, {"ZEN", marca + "ZEN"}},
        {" " + marca + "ZEN", {"<recusada>"}, {" " + marca + "ZEN"}},
        // In a Windows-1252 file too (its "\xE3" is no UTF-8): no command holds those bytes.
        {"c\xE3o\r\n" + marca + "ZEN", {"c\xE3o", "<recusada>"}, {"c\xE3o", marca + "ZEN"}},
        {marca + marca + "ZEN", {"<recusada>"}, {"\x81" + marca + "ZEN"}},
        {std::string("\xFF\xFEZ\0E\0N\0\r\0\n\0", 12),
         {"<recusada>", "<recusada>"},
         {std::string("\xFF\xFEZ\0E\0N\0\r\0", 10), std::string(1, '\0')}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Conteudo);
        EXPECT_EQ(LinhasDaMacro(c.Conteudo), c.Macro);
        V linhas;
        std::string conteudo = c.Conteudo;
        for (std::string_view l : LinhasDoArquivo(conteudo))
            linhas.emplace_back(l);
        EXPECT_EQ(linhas, c.Arquivo);
    }
}

TEST(Texto, CaixaDoCodigo) {
    const struct {
        char minuscula, maiuscula;
    } pares[] = {{'a', 'A'}, {'z', 'Z'}, {'ç', 'Ç'}, {'ã', 'Ã'}, {'é', 'É'},
                 {'þ', 'Þ'}, {'ÿ', 'Ÿ'}, {'š', 'Š'}, {'œ', 'Œ'}, {'ž', 'Ž'}};
    for (const auto& p : pares) {
        EXPECT_EQ(MaiusculaAnsi(p.minuscula), p.maiuscula) << int(p.minuscula);
        EXPECT_EQ(MinusculaAnsi(p.maiuscula), p.minuscula) << int(p.maiuscula);
    }
    for (char semCaixa : {'1', '_', 'ß', '×', '÷', 'µ', 'ƒ', '€'}) {
        EXPECT_EQ(MaiusculaAnsi(semCaixa), semCaixa) << int(semCaixa);
        EXPECT_EQ(MinusculaAnsi(semCaixa), semCaixa) << int(semCaixa);
    }
    EXPECT_EQ(MaiusculasAnsi("Ações e Combinações"), "AÇÕES E COMBINAÇÕES");
    EXPECT_EQ(MinusculasAnsi("ÂNGULO Œ"), "ângulo œ");
}

TEST(Texto, CaixaConcordaComUnicodeEmTodoByte) {
    // Wherever Unicode's simple case mapping stays inside the code page, the fold must agree.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const QChar q = AnsiParaQString(std::string(1, c)).at(0);
        for (const auto& [esperado, obtido] : {std::pair{QString(q.toUpper()), MaiusculaAnsi(c)},
                                               std::pair{QString(q.toLower()), MinusculaAnsi(c)}}) {
            const std::string volta = QStringParaAnsi(esperado);
            if (volta == "?") continue; // no single-byte counterpart (µ, ƒ)
            EXPECT_EQ(volta, std::string(1, obtido)) << "byte " << b;
        }
    }
}

TEST(Texto, ComparacaoSemCaixa) {
    EXPECT_TRUE(IguaisSemCaixa("GALPÃO", "galpão"));
    EXPECT_TRUE(IguaisSemCaixa("Ÿ", "ÿ"));
    EXPECT_FALSE(IguaisSemCaixa("galpao", "galpão"));
    EXPECT_FALSE(IguaisSemCaixa("abc", "abcd"));
    EXPECT_EQ(CompararSemCaixa("abc", "ABC"), 0);
    EXPECT_LT(CompararSemCaixa("abc", "ABD"), 0);
    EXPECT_LT(CompararSemCaixa("ab", "ABC"), 0);
    EXPECT_GT(CompararSemCaixa("b", "A"), 0);
    // Byte order after the fold: accented letters after 'Z'.
    EXPECT_LT(CompararSemCaixa("z", "é"), 0);
}

TEST(Texto, Aparar) {
    EXPECT_EQ(Aparar(" \t x y \r\n"), "x y");
    EXPECT_EQ(Aparar(std::string_view("\0a\x1f", 3)), "a");
    EXPECT_EQ(Aparar("   "), "");
    EXPECT_EQ(Aparar(""), "");
    EXPECT_EQ(Aparar("\xA0x\xA0"), "\xA0x\xA0"); // no-break space is not a blank byte
}
