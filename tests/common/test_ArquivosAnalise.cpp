/*
 * Checks the names given to analysis result files and the round trip of header number fields. The
 * name cases fix how a zero-based state becomes a suffix counted from one. The field cases
 * scramble a decimal text in place, then read it back with a stated width.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ArquivosAnalise.h"

using namespace ArquivosAnalise;

TEST(ArquivosAnalise, NumeroDosArquivosDeEstadoEmBase36) {
    // The suffix is the state plus one in base 36, digits before lower-case letters: state 249
    // gives 250 = 6 × 36 + 34, written 6y.
    const struct {
        int estado;
        const char* nome;
    } casos[] = {
        {0, "/w/Analise.cc1"},  {8, "/w/Analise.cc9"},   {9, "/w/Analise.cca"},    {11, "/w/Analise.ccc"},
        {34, "/w/Analise.ccz"}, {35, "/w/Analise.cc10"}, {249, "/w/Analise.cc6y"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ArquivoCargasConcentradas("/w/Analise", c.estado), c.nome) << c.estado;
    EXPECT_EQ(ArquivoCargasDistribuidas("/w/Analise", 11), "/w/Analise.cdc");
    EXPECT_EQ(ArquivoDiagrama("/w/Analise", 2, 2), "/w/Analise.dcory3");
    EXPECT_EQ(ArquivoReacoes("/w/Analise", 0), "/w/Analise.vReac1");
    // This suffix stays decimal: state 9 gives 10, not a.
    EXPECT_EQ(ArquivoEsforcos("/w/Analise", 9), "/w/Analise.vsol10");
}

// Every count a field can hold comes back from its scrambled form; the scrambled text keeps
// its length and shows no digit.
TEST(ArquivosAnalise, CampoEmbaralhadoVoltaAoValor) {
    for (int v : {0, 7, 3, 1024, 9999}) {
        char campo[10] = {};
        std::snprintf(campo, sizeof campo, "%d", v);
        const auto n = std::strlen(campo);
        EmbaralharCampo(campo);
        EXPECT_EQ(std::strlen(campo), n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_FALSE(campo[i] >= '0' && campo[i] <= '9');
        EXPECT_EQ(LerCampoCabecalho(campo, LarguraCampo), v);
    }
    char grande[10] = "001500";
    EmbaralharCampo(grande);
    EXPECT_EQ(LerCampoCabecalho(grande, LarguraContagemGrande), 1500);
    const char vazio[4] = {};
    // An empty field reads as -1, which keeps it distinct from a stored 0.
    EXPECT_EQ(LerCampoCabecalho(vazio, LarguraCampo), -1);
    EXPECT_EQ(TamanhoCabecalho(12), 4u + 14u + 20u + 96u);
}
