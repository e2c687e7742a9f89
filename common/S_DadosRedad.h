#pragma once
// The wind exchange record between the wind-load library and its caller. The caller owns it;
// the library reads and writes it only during one call. Both sides compile this declaration,
// so the byte layout is fixed: little-endian, natural alignment (doubles on 8-byte
// boundaries), zero-terminated Windows-1252 texts, explicit padding. Lengths in metres,
// angles in degrees.
#include <cstddef>
#include <cstdint>

struct S_DadosRedad {
    double DimA;                     // +0    greater horizontal dimension a
    double DimB;                     // +8    smaller horizontal dimension b
    double DimH;                     // +16   height h
    double DimTetaH1;                // +24   roof angle; for the arched shed the roof rise h1
    double DimP;                     // +32   frame spacing p
    char TextoUnidadeForca[4];       // +40   "kgf", "tf", "kN", "N"
    char TextoUnidadeComprimento[4]; // +44
    char ArquivoRelatorio[256];      // +48   report file; empty: none
    std::int32_t TipoEdificacao;     // +304  0 two-slope, 1 one-slope, 2 arched, 3 multi-storey; <0 free
    char Contratante[256];           // +308
    char Cliente[256];               // +564
    char Obra[256];                  // +820
    char Trabalho[256];              // +1076
    char Responsavel[256];           // +1332
    std::uint8_t Reservado1[4];      // +1588 alignment, never read or written
    double PressaoDinamica;          // +1592 q in kN/m2 (q in kgf/m2 x 0.01)
    double CeTelhado0;               // +1600
    double CeTelhado90;              // +1608
    double Cpi0;                     // +1616
    double Cpi90;                    // +1624
    double CeParedeA0;               // +1632
    double CeParedeB0;               // +1640
    double CeTelhado0Lado1;          // +1648
    double CeTelhado0Lado2;          // +1656
    double CeParedeC0;               // +1664
    double CeParedeD0;               // +1672
    double CeParedeA90;              // +1680
    double CeParedeB90;              // +1688
    double CeTelhado90Lado1;         // +1696
    double CeTelhado90Lado2;         // +1704
    double CeParedeC90;              // +1712
    double CeParedeD90;              // +1720
    double DimA1;                    // +1728
    double DimA2;                    // +1736
    double DimB1;                    // +1744
    double AreaAberturas[16];        // +1752 A1 A2 A3 B1 B2 B3 C1 C2 D1 D2 E F G H I J (m2)
    std::int32_t MapaCliqueX;        // +1880 point picked on the speed map (pixels)
    std::int32_t MapaCliqueY;        // +1884
    std::int32_t OpcaoS1;            // +1888 1 to 3
    std::uint8_t Reservado2[4];      // +1892 alignment
    double S1Z;                      // +1896
    double S1D;                      // +1904
    double S1Teta;                   // +1912
    std::int32_t OpcaoRugosidade;    // +1920 4 to 8 (categories I to V)
    std::int32_t OpcaoClasse;        // +1924 9 to 11 (classes A to C)
    double S2Z;                      // +1928
    std::int32_t OpcaoS3;            // +1936 12 to 16 (groups 1 to 5)
    std::int32_t OpcaoCpi;           // +1940 17 to 25
    double Cpi1Usuario;              // +1944
    double Cpi2Usuario;              // +1952
    double Ca0;                      // +1960
    double Ca90;                     // +1968
    double VelocidadeV0;             // +1976 m/s
    double FatorS1;                  // +1984
    double FatorS2;                  // +1992
    double FatorS3;                  // +2000
};

static_assert(sizeof(double) == 8 && sizeof(std::int32_t) == 4);
static_assert(sizeof(S_DadosRedad) == 2008);
static_assert(alignof(S_DadosRedad) == 8);
static_assert(offsetof(S_DadosRedad, DimA) == 0);
static_assert(offsetof(S_DadosRedad, DimB) == 8);
static_assert(offsetof(S_DadosRedad, DimH) == 16);
static_assert(offsetof(S_DadosRedad, DimTetaH1) == 24);
static_assert(offsetof(S_DadosRedad, DimP) == 32);
static_assert(offsetof(S_DadosRedad, TextoUnidadeForca) == 40);
static_assert(offsetof(S_DadosRedad, TextoUnidadeComprimento) == 44);
static_assert(offsetof(S_DadosRedad, ArquivoRelatorio) == 48);
static_assert(offsetof(S_DadosRedad, TipoEdificacao) == 304);
static_assert(offsetof(S_DadosRedad, Contratante) == 308);
static_assert(offsetof(S_DadosRedad, Cliente) == 564);
static_assert(offsetof(S_DadosRedad, Obra) == 820);
static_assert(offsetof(S_DadosRedad, Trabalho) == 1076);
static_assert(offsetof(S_DadosRedad, Responsavel) == 1332);
static_assert(offsetof(S_DadosRedad, Reservado1) == 1588);
static_assert(offsetof(S_DadosRedad, PressaoDinamica) == 1592);
static_assert(offsetof(S_DadosRedad, CeTelhado0) == 1600);
static_assert(offsetof(S_DadosRedad, CeTelhado90) == 1608);
static_assert(offsetof(S_DadosRedad, Cpi0) == 1616);
static_assert(offsetof(S_DadosRedad, Cpi90) == 1624);
static_assert(offsetof(S_DadosRedad, CeParedeA0) == 1632);
static_assert(offsetof(S_DadosRedad, CeParedeB0) == 1640);
static_assert(offsetof(S_DadosRedad, CeTelhado0Lado1) == 1648);
static_assert(offsetof(S_DadosRedad, CeTelhado0Lado2) == 1656);
static_assert(offsetof(S_DadosRedad, CeParedeC0) == 1664);
static_assert(offsetof(S_DadosRedad, CeParedeD0) == 1672);
static_assert(offsetof(S_DadosRedad, CeParedeA90) == 1680);
static_assert(offsetof(S_DadosRedad, CeParedeB90) == 1688);
static_assert(offsetof(S_DadosRedad, CeTelhado90Lado1) == 1696);
static_assert(offsetof(S_DadosRedad, CeTelhado90Lado2) == 1704);
static_assert(offsetof(S_DadosRedad, CeParedeC90) == 1712);
static_assert(offsetof(S_DadosRedad, CeParedeD90) == 1720);
static_assert(offsetof(S_DadosRedad, DimA1) == 1728);
static_assert(offsetof(S_DadosRedad, DimA2) == 1736);
static_assert(offsetof(S_DadosRedad, DimB1) == 1744);
static_assert(offsetof(S_DadosRedad, AreaAberturas) == 1752);
static_assert(offsetof(S_DadosRedad, MapaCliqueX) == 1880);
static_assert(offsetof(S_DadosRedad, MapaCliqueY) == 1884);
static_assert(offsetof(S_DadosRedad, OpcaoS1) == 1888);
static_assert(offsetof(S_DadosRedad, Reservado2) == 1892);
static_assert(offsetof(S_DadosRedad, S1Z) == 1896);
static_assert(offsetof(S_DadosRedad, S1D) == 1904);
static_assert(offsetof(S_DadosRedad, S1Teta) == 1912);
static_assert(offsetof(S_DadosRedad, OpcaoRugosidade) == 1920);
static_assert(offsetof(S_DadosRedad, OpcaoClasse) == 1924);
static_assert(offsetof(S_DadosRedad, S2Z) == 1928);
static_assert(offsetof(S_DadosRedad, OpcaoS3) == 1936);
static_assert(offsetof(S_DadosRedad, OpcaoCpi) == 1940);
static_assert(offsetof(S_DadosRedad, Cpi1Usuario) == 1944);
static_assert(offsetof(S_DadosRedad, Cpi2Usuario) == 1952);
static_assert(offsetof(S_DadosRedad, Ca0) == 1960);
static_assert(offsetof(S_DadosRedad, Ca90) == 1968);
static_assert(offsetof(S_DadosRedad, VelocidadeV0) == 1976);
static_assert(offsetof(S_DadosRedad, FatorS1) == 1984);
static_assert(offsetof(S_DadosRedad, FatorS2) == 1992);
static_assert(offsetof(S_DadosRedad, FatorS3) == 2000);
