// The wind exchange record crosses into the wind library as raw bytes: a caller built
// elsewhere must find each field at the same place.
#include "S_DadosRedad.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

template <class T> T Ler(const unsigned char* bytes, std::size_t deslocamento) {
    T v;
    std::memcpy(&v, bytes + deslocamento, sizeof v);
    return v;
}

} // namespace

TEST(DadosRedad, CamposNosDeslocamentosDoRegistro) {
    S_DadosRedad r{};
    r.DimA = 30.0;
    r.TipoEdificacao = -1;
    std::strcpy(r.TextoUnidadeComprimento, "m");
    std::strcpy(r.Responsavel, "Conceição");
    r.PressaoDinamica = 0.98;
    r.AreaAberturas[15] = 2.5;
    r.MapaCliqueY = 123;
    r.OpcaoS1 = 2;
    r.S1Z = 10.0;
    r.OpcaoCpi = 25;
    r.FatorS3 = 0.95;

    unsigned char b[sizeof r];
    std::memcpy(b, &r, sizeof r);
    EXPECT_EQ(Ler<double>(b, 0), 30.0);
    EXPECT_EQ(Ler<std::int32_t>(b, 304), -1);
    EXPECT_EQ(b[44], 'm');
    EXPECT_EQ(b[45], 0);
    EXPECT_EQ(b[1332 + 6], 0xE7); // "ç" is one Windows-1252 byte
    EXPECT_EQ(Ler<double>(b, 1592), 0.98);
    EXPECT_EQ(Ler<double>(b, 1752 + 15 * 8), 2.5);
    EXPECT_EQ(Ler<std::int32_t>(b, 1884), 123);
    EXPECT_EQ(Ler<std::int32_t>(b, 1888), 2);
    EXPECT_EQ(Ler<double>(b, 1896), 10.0);
    EXPECT_EQ(Ler<std::int32_t>(b, 1940), 25);
    EXPECT_EQ(Ler<double>(b, 2000), 0.95);
}
