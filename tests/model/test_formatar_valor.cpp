// The program-wide formatter of result values and the model's number format it follows.
#include <gtest/gtest.h>

#include "FormatarValor.h"

namespace {

class FormatarValorTeste : public ::testing::Test {
protected:
    void TearDown() override { DefinirFormatoValores("", 2); }
};

TEST_F(FormatarValorTeste, ZeroLargeSmallAndPlainValues) {
    struct Caso {
        const char* formato;
        int decimais;
        double valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {"", 2, 0.0, "0"},
        {"", 2, -0.0, "0"},
        {"", 2, 2.0, "2.0"},
        {"", 2, 1234.567, "1234.57"},
        {"", 2, 1e8, "100000000.0"}, // not above 1e8
        {"", 2, 123456789.0, "1.23E+8"},
        {"", 2, -123456789.0, "-1.23E+8"}, // by magnitude
        {"", 2, 0.01, "0.01"},             // not below 10^-2
        {"", 2, 0.005, "5E-3"},
        {"", 2, -0.005, "-5E-3"},
        {"", 4, 0.005, "0.01"}, // more decimals: plain, in the format
        {"0.0000", 4, 0.005, "0.0050"},
        {"0.###", 0, 0.5, "5E-1"}, // 0 decimals: magnitudes below 1 are small
        {"0.###", 0, 2.25, "2.25"},
        {"0.00", -3, 0.5, "5E-1"}, // negative decimals count as 0
        {"0.00", -3, 1.5, "1.50"},
    };
    for (const Caso& c : casos) {
        DefinirFormatoValores(c.formato, c.decimais);
        EXPECT_EQ(FormatarValor(c.valor), c.esperado) << c.formato << " " << c.decimais << " " << c.valor;
    }
}

TEST_F(FormatarValorTeste, SettingsAreKept) {
    EXPECT_EQ(FormatoValores(), "");
    EXPECT_EQ(DecimaisValores(), 2);
    DefinirFormatoValores("0.###", 3);
    EXPECT_EQ(FormatoValores(), "0.###");
    EXPECT_EQ(DecimaisValores(), 3);
}

} // namespace
