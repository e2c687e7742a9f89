#pragma once
// The bar's section and design record and its per-combination design-force entries.
// Both are exchanged whole with the profiles library and stored as raw bytes in the
// project file and the undo snapshots, so their byte layout is fixed field by field:
// 32-bit little-endian values, IEEE single floats, zero-terminated Windows-1252 texts.
// The file's 32-bit pointer slots stay 32 bits wide and always hold zero here; the
// chain of entries of a bar lives beside its record (CLinha::EsforcosCombinacoes).
#include <cstddef>
#include <cstdint>
#include <cstring>

struct S_DadosDimensionamento {
    std::int32_t NumeroBarra; // 1-based position of the bar, written before each design run
    float DestravadoLateral;  // lateral unbraced length; -1 = not set
    float DestravadoZ;        // Z unbraced length (Y when the section is turned)
    float DestravadoY;        // Y unbraced length (Z when the section is turned)
    float ComprimentoMembro;  // design length of the member; -1 = not set
    float SolNMax;            // design forces
    float SolNMin;
    float SolVy;
    float SolVz;
    float SolMy;
    float SolMz;
    float ValorAco1; // steel values (fy, fu); 250 and 400 when reset
    float ValorAco2;
    char Aco[16]; // steel name
    float Cb;     // moment coefficients; -1 = not set
    float Cmy;
    float Cmz;
    char Perfil[48];         // profile name; "Não definido" = no profile
    std::int32_t GiroPerfil; // section rotation about the bar axis, quarter turns
    float ResNMax;           // resistances that go with the design forces
    float ResNMin;
    float ResVy;
    float ResVz;
    float ResMy;
    float ResMz;
    float Razoes[4];            // packed ratios: k-th value = k-th set bit of MascaraRazoes
    std::int32_t MascaraRazoes; // ratio kinds computed; designed when above 0
    float Area;
    float Iy;
    float Iz;
    float Ix;                    // torsion constant
    std::uint8_t Biblioteca1[4]; // owned by the profiles library
    float MedidaExtra1;          // section lengths in mm for the viewer file
    float MedidaExtra2;
    std::uint8_t Biblioteca2[16];  // owned by the profiles library
    float PesoLinear;              // weight per length, kgf/m
    std::uint32_t ProximoRegistro; // 32-bit pointer slot; always 0 here
    std::uint32_t Esforcos;        // 32-bit pointer slot; always 0 here
    std::int32_t DadoPerfil;       // kept and copied with the profile
    std::uint8_t Biblioteca3[52];  // owned by the profiles library
};

struct S_EsforcosCombinacao {
    float NMax; // axial force when positive, else 0
    float NMin; // axial force when 0 or negative, else 0
    float Vy;
    float Vz;
    float My;
    float Mz;
    std::uint8_t Biblioteca[44];  // owned by the profiles library
    std::uint32_t ProximaEntrada; // 32-bit pointer slot; always 0 here
};

static_assert(sizeof(S_DadosDimensionamento) == 288);
static_assert(offsetof(S_DadosDimensionamento, NumeroBarra) == 0);
static_assert(offsetof(S_DadosDimensionamento, DestravadoLateral) == 4);
static_assert(offsetof(S_DadosDimensionamento, DestravadoZ) == 8);
static_assert(offsetof(S_DadosDimensionamento, DestravadoY) == 12);
static_assert(offsetof(S_DadosDimensionamento, ComprimentoMembro) == 16);
static_assert(offsetof(S_DadosDimensionamento, SolNMax) == 20);
static_assert(offsetof(S_DadosDimensionamento, SolNMin) == 24);
static_assert(offsetof(S_DadosDimensionamento, SolVy) == 28);
static_assert(offsetof(S_DadosDimensionamento, SolVz) == 32);
static_assert(offsetof(S_DadosDimensionamento, SolMy) == 36);
static_assert(offsetof(S_DadosDimensionamento, SolMz) == 40);
static_assert(offsetof(S_DadosDimensionamento, ValorAco1) == 44);
static_assert(offsetof(S_DadosDimensionamento, ValorAco2) == 48);
static_assert(offsetof(S_DadosDimensionamento, Aco) == 52);
static_assert(offsetof(S_DadosDimensionamento, Cb) == 68);
static_assert(offsetof(S_DadosDimensionamento, Cmy) == 72);
static_assert(offsetof(S_DadosDimensionamento, Cmz) == 76);
static_assert(offsetof(S_DadosDimensionamento, Perfil) == 80);
static_assert(offsetof(S_DadosDimensionamento, GiroPerfil) == 128);
static_assert(offsetof(S_DadosDimensionamento, ResNMax) == 132);
static_assert(offsetof(S_DadosDimensionamento, ResNMin) == 136);
static_assert(offsetof(S_DadosDimensionamento, ResVy) == 140);
static_assert(offsetof(S_DadosDimensionamento, ResVz) == 144);
static_assert(offsetof(S_DadosDimensionamento, ResMy) == 148);
static_assert(offsetof(S_DadosDimensionamento, ResMz) == 152);
static_assert(offsetof(S_DadosDimensionamento, Razoes) == 156);
static_assert(offsetof(S_DadosDimensionamento, MascaraRazoes) == 172);
static_assert(offsetof(S_DadosDimensionamento, Area) == 176);
static_assert(offsetof(S_DadosDimensionamento, Iy) == 180);
static_assert(offsetof(S_DadosDimensionamento, Iz) == 184);
static_assert(offsetof(S_DadosDimensionamento, Ix) == 188);
static_assert(offsetof(S_DadosDimensionamento, Biblioteca1) == 192);
static_assert(offsetof(S_DadosDimensionamento, MedidaExtra1) == 196);
static_assert(offsetof(S_DadosDimensionamento, MedidaExtra2) == 200);
static_assert(offsetof(S_DadosDimensionamento, Biblioteca2) == 204);
static_assert(offsetof(S_DadosDimensionamento, PesoLinear) == 220);
static_assert(offsetof(S_DadosDimensionamento, ProximoRegistro) == 224);
static_assert(offsetof(S_DadosDimensionamento, Esforcos) == 228);
static_assert(offsetof(S_DadosDimensionamento, DadoPerfil) == 232);
static_assert(offsetof(S_DadosDimensionamento, Biblioteca3) == 236);

static_assert(sizeof(S_EsforcosCombinacao) == 72);
static_assert(offsetof(S_EsforcosCombinacao, NMax) == 0);
static_assert(offsetof(S_EsforcosCombinacao, NMin) == 4);
static_assert(offsetof(S_EsforcosCombinacao, Vy) == 8);
static_assert(offsetof(S_EsforcosCombinacao, Vz) == 12);
static_assert(offsetof(S_EsforcosCombinacao, My) == 16);
static_assert(offsetof(S_EsforcosCombinacao, Mz) == 20);
static_assert(offsetof(S_EsforcosCombinacao, Biblioteca) == 24);
static_assert(offsetof(S_EsforcosCombinacao, ProximaEntrada) == 68);

// The profile of a new bar.
inline constexpr const char* PerfilPadraoBarra = "ILAM 76.2 8.45";

// A new bar's record: profile "ILAM 76.2 8.45", empty steel name, section values 1.0,
// lengths and moment coefficients -1 (not set), every other byte zero.
inline S_DadosDimensionamento DadosDimensionamentoPadrao() {
    S_DadosDimensionamento d;
    std::memset(&d, 0, sizeof d);
    std::strncpy(d.Perfil, PerfilPadraoBarra, sizeof d.Perfil - 1);
    d.Area = d.Iy = d.Iz = d.Ix = 1.0f;
    d.DestravadoLateral = d.DestravadoZ = d.DestravadoY = d.ComprimentoMembro = -1.0f;
    d.Cb = d.Cmy = d.Cmz = -1.0f;
    return d;
}
