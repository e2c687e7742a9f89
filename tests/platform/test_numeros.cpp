// Picture formatter, C-locale printf and the number readers.
#include "Numeros.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

using namespace plat;

namespace {

// Checks the number formatter and the strict readers, mainly with tables of input and expected
// result. FormatarFloat gets pictures whose digits, thousands, exponents and sections decide the
// text, FormatarC gets printf formats, and the Ler functions get text that must be wholly a
// number. The last test repeats a few of these calls under a comma-decimal locale to show that the
// results do not depend on it. That locale belongs to the whole process, so the test saves it
// first and puts it back afterwards.
struct CasoFormato {
    double valor;
    const char* picture;
    const char* esperado;
};

// The rows are independent, so their order carries no meaning. The sign of a value is judged after
// rounding: -0.001 with two decimals becomes zero, so it takes the third section and gives "zero",
// not "(0.00)". In scientific pictures the integer digits set the mantissa's width: 12345 with
// "00.0E+0" gives 12.3 and exponent 3.
const CasoFormato kFormatos[] = {
    // Optional and required digits, the decimal point only before a shown digit.
    {12.6, "0.", "13"},
    {0.5, "#.#", ".5"},
    {0, "#.#", ""},
    {2, "0.0#", "2.0"},
    {2.5, "0.0#", "2.5"},
    {2.345, "0.0#", "2.35"},
    {-1.5, "0.##", "-1.5"},
    {3, "0.##", "3"},
    {123.456, "0.##", "123.46"},
    {0.001, "0.###", "0.001"},
    {1e-7, "0.###", "0"},
    {5, "##0", "5"},
    {1234, "0", "1234"},
    {5, "000", "005"},
    {12.5, ".##", "12.5"},
    {5, "0 m", "5 m"},
    // Halves away from zero on the decimal text.
    {1.005, "0.##", "1.01"},
    {2.675, "0.##", "2.68"},
    {0.5, "0", "1"},
    {-0.5, "0", "-1"},
    {2.5, "0", "3"},
    {5.25, "00.0", "05.3"},
    {9.999, "0.##", "10"},
    {0.95, "#.#", "1"},
    {99.96, "0.#", "100"},
    // What rounds to zero is zero, without a sign.
    {-0.001, "0.##", "0"},
    {-0.4, "0", "0"},
    // Thousands.
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {999, "#,##0", "999"},
    {1000, "#,##0", "1,000"},
    {-1234567, "#,##0", "-1,234,567"},
    {0.5, "#,##0.00", "0.50"},
    {1234.5, "\"R$ \"#,##0.00", "R$ 1,234.50"},
    {-1234.5, "'R$ '#,##0.00", "-R$ 1,234.50"},
    // Scientific notation.
    {123456, "#.##E+0", "1.23E+5"},
    {123456, "#.##E-0", "1.23E5"},
    {0.0000025, "#.##E-0", "2.5E-6"},
    {0.0009, "#.##E-0", "9E-4"},
    {0.004, "#.##E-0", "4E-3"},
    {-123456789, "#.##E+0", "-1.23E+8"},
    {250000000, "0.##E+0", "2.5E+8"},
    {0.00123, "0.##E-0", "1.23E-3"},
    {999.6, "#.##E+0", "1E+3"},
    {12345, "0.00E+00", "1.23E+04"},
    {1.5e-10, "0.0e-000", "1.5e-010"},
    {12345, "00.0E+0", "12.3E+3"},
    {0, "#.##E+0", "0E+0"},
    // Sections: positive;negative;zero.
    {5, "0.00;(0.00);zero", "5.00"},
    {-5, "0.00;(0.00);zero", "(5.00)"},
    {0, "0.00;(0.00);zero", "zero"},
    {-0.001, "0.00;(0.00);zero", "zero"},
    {-5, "0.00;;zero", "-5.00"},
    {0, "0.0;-0.0;", "0.0"},
    {-2, "0;\"a;b\"0", "a;b2"},
    // No picture: general form with 15 digits.
    {1.5, "", "1.5"},
    {-2.5, "", "-2.5"},
    {0.1 + 0.2, "", "0.3"},
    {0.00001, "", "0.00001"},
    {0.000001, "", "1E-6"},
    {1e20, "", "1E20"},
    {0, "", "0"},
    // Beyond 18 integer digits a picture gives way to the general form.
    {1e20, "0", "1E20"},
    {123456789012345678.0, "0", "123456789012346000"},
};

} // namespace

TEST(Numeros, TabelaDeFormatos) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and 17 significant
    // digits in the message tell neighbouring doubles apart.
    for (const auto& c : kFormatos)
        EXPECT_EQ(FormatarFloat(c.valor, c.picture), c.esperado)
            << "valor " << FormatarC("%.17g", c.valor) << " picture \"" << c.picture << "\"";
}

TEST(Numeros, InfinitoENaoNumero) {
    const double inf = std::numeric_limits<double>::infinity();
    // Non-finite values ignore the picture, whether it is plain or scientific; only the minus sign
    // of infinity survives.
    EXPECT_EQ(FormatarFloat(inf, "0.##"), "INF");
    EXPECT_EQ(FormatarFloat(-inf, "#.##E+0"), "-INF");
    EXPECT_EQ(FormatarFloat(std::numeric_limits<double>::quiet_NaN(), "0"), "NAN");
}

TEST(Numeros, FormatarCNoLocaleC) {
    // Eighteen significant digits go past what a double holds exactly, so the binary error of 0.1
    // must show instead of being rounded away.
    EXPECT_EQ(FormatarC("%.18g", 0.1), "0.100000000000000006");
    EXPECT_EQ(FormatarC("%f;%d;%s", 2.5, -3, "x"), "2.500000;-3;x");
    // The result is 1002 characters long with its brackets, so output cut at a smaller fixed
    // length would fail here.
    const std::string longo(1000, 'x');
    EXPECT_EQ(FormatarC("[%s]", longo.c_str()), "[" + longo + "]");
}

TEST(Numeros, LeituraEstritaDeReais) {
    const struct {
        const char* texto;
        double valor;
    } aceitos[] = {{"12.5", 12.5},
                   {"-3", -3},
                   {"1e3", 1000},
                   {"+2.", 2},
                   {".5", 0.5},
                   {" 12 ", 12},
                   {"\t-1.5E-2\r\n", -0.015},
                   {"0", 0},
                   {"1e-400", 0},
                   {"00.250", 0.25}};
    for (const auto& a : aceitos) {
        const auto v = LerRealEstrito(a.texto);
        // ASSERT is needed because the next line dereferences the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(v.has_value()) << a.texto;
        EXPECT_DOUBLE_EQ(*v, a.valor) << a.texto;
    }
    // Range errors are treated differently by direction: 1e999 overflows and is refused, while
    // 1e-400 in the table above underflows and is read as 0.
    for (const char* r : {"", " ", "1,5", "1.2.3", "abc", "1e", "-", ".", "+.", "inf", "nan", "0x10", "1 2",
                          "1e+", "+-1", "e5", "1e999", "12a", "1.5f"})
        EXPECT_FALSE(LerRealEstrito(r).has_value()) << '"' << r << '"';
    // A NUL or another control character beside the number is damage, not a blank.
    for (const std::string& r : {std::string("2\0", 2), std::string("\0" "2", 2), std::string("2\x1A")}) {
        // The strings are built with an explicit length so that the NUL stays part of the text; a
        // plain literal would end at it and "2" would be accepted.
        EXPECT_FALSE(LerRealEstrito(r).has_value()) << '"' << r << '"';
        EXPECT_FALSE(LerInteiroEstrito(r).has_value()) << '"' << r << '"';
    }
    EXPECT_EQ(LerRealOu("x", 7.5), 7.5);
    EXPECT_EQ(LerRealOu(" 2 ", 7.5), 2);
}

TEST(Numeros, LeituraEstritaDeInteiros) {
    const struct {
        const char* texto;
        long long valor;
    } aceitos[] = {{"42", 42},
                   {"-7", -7},
                   {"+7", 7},
                   {" 9 ", 9},
                   {"9223372036854775807", std::numeric_limits<long long>::max()},
                   {"-9223372036854775808", std::numeric_limits<long long>::min()}};
    // The optional is compared directly with the number, so an empty result counts as unequal and
    // fails without being dereferenced.
    for (const auto& a : aceitos)
        EXPECT_EQ(LerInteiroEstrito(a.texto), a.valor) << a.texto;
    // The last two entries lie one step beyond each end of long long and must be refused, not
    // clamped or wrapped.
    for (const char* r : {"", "-", "+", "1.0", "1e3", "12a", "0x1", "1 2", "--1", "9223372036854775808",
                          "-9223372036854775809"})
        EXPECT_FALSE(LerInteiroEstrito(r).has_value()) << '"' << r << '"';
    EXPECT_EQ(LerInteiroOu("abc", -1), -1);
    EXPECT_EQ(LerInteiroOu("15", -1), 15);
}

TEST(Numeros, IndependenteDoLocaleDoProcesso) {
    // A null second argument only queries the locale. The name is copied because a later setlocale
    // call may overwrite the returned buffer.
    const std::string anterior = std::setlocale(LC_NUMERIC, nullptr);
    // scripts/install-deps generates this locale, so the test always runs.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"), nullptr) << "locale pt_BR.UTF-8 is not installed";
    // Proves that the comma is really in force; without it the checks below could pass without
    // testing anything.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    EXPECT_EQ(FormatarC("%.2f", 1.5), "1.50");
    EXPECT_EQ(FormatarFloat(1234.5, "#,##0.00"), "1,234.50");
    EXPECT_EQ(LerRealEstrito("12.5"), 12.5);
    EXPECT_FALSE(LerRealEstrito("12,5").has_value());
    // Has to come after the checks above, since it sets the process back to "C" and would hide any
    // dependence on the locale.
    FixarLocaleNumerico();
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::setlocale(LC_NUMERIC, anterior.c_str());
}
