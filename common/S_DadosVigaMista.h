#pragma once
// The composite-beam exchange record: plug-ins (the composite-beam program's library among
// them) get its address through the host and read and write it in place, so its layout is
// fixed byte by byte: little-endian, IEEE single floats, zero-terminated Windows-1252 texts.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct S_DadosVigaMista {
    float MySd;          // largest |My| along the beam in "Combinação 2 - VM"
    float VzSd;          // largest |Vz| in "Combinação 2 - VM"
    float MySd1;         // the same in "Combinação 1 - VM"
    float VzSd1;
    float Vao;           // span in m
    float ValorEdit18;   // program values kept for the design record
    float ValorEdit22;
    float RazaoMomentos; // MySd1 / MySd, 1 when MySd is not above 0
    float Flecha1;       // deflection in "Combinação 1 - VM", mm (0 when propped)
    float Flecha3;       // deflection in "Combinação 3 - VM", mm
    std::int32_t Id;     // 1 or greater
    std::int32_t Reservado;
    float mrd; // results of the composite-beam program
    float vrd;
    float itra;
    float itrd;
    float pesoT;
    float pesoC;
    float iconec;
    float nconec;
    char perfil[50];
    char conector[50];
    float Ix;
    float Iy;
    float AreaPerfil;
    char Aco[52];
    std::int32_t Analisado; // 1 when the program's last run returned results
};

static_assert(sizeof(S_DadosVigaMista) == 248);
static_assert(offsetof(S_DadosVigaMista, MySd) == 0);
static_assert(offsetof(S_DadosVigaMista, VzSd) == 4);
static_assert(offsetof(S_DadosVigaMista, MySd1) == 8);
static_assert(offsetof(S_DadosVigaMista, VzSd1) == 12);
static_assert(offsetof(S_DadosVigaMista, Vao) == 16);
static_assert(offsetof(S_DadosVigaMista, ValorEdit18) == 20);
static_assert(offsetof(S_DadosVigaMista, ValorEdit22) == 24);
static_assert(offsetof(S_DadosVigaMista, RazaoMomentos) == 28);
static_assert(offsetof(S_DadosVigaMista, Flecha1) == 32);
static_assert(offsetof(S_DadosVigaMista, Flecha3) == 36);
static_assert(offsetof(S_DadosVigaMista, Id) == 40);
static_assert(offsetof(S_DadosVigaMista, Reservado) == 44);
static_assert(offsetof(S_DadosVigaMista, mrd) == 48);
static_assert(offsetof(S_DadosVigaMista, vrd) == 52);
static_assert(offsetof(S_DadosVigaMista, itra) == 56);
static_assert(offsetof(S_DadosVigaMista, itrd) == 60);
static_assert(offsetof(S_DadosVigaMista, pesoT) == 64);
static_assert(offsetof(S_DadosVigaMista, pesoC) == 68);
static_assert(offsetof(S_DadosVigaMista, iconec) == 72);
static_assert(offsetof(S_DadosVigaMista, nconec) == 76);
static_assert(offsetof(S_DadosVigaMista, perfil) == 80);
static_assert(offsetof(S_DadosVigaMista, conector) == 130);
static_assert(offsetof(S_DadosVigaMista, Ix) == 180);
static_assert(offsetof(S_DadosVigaMista, Iy) == 184);
static_assert(offsetof(S_DadosVigaMista, AreaPerfil) == 188);
static_assert(offsetof(S_DadosVigaMista, Aco) == 192);
static_assert(offsetof(S_DadosVigaMista, Analisado) == 244);

inline constexpr const char* TextoNaoDefinido = "Não definido";

// Copies a text into a fixed field, cut to fit with its terminating zero.
template <std::size_t N> void CopiarCampoTexto(char (&campo)[N], const char* texto) {
    std::memset(campo, 0, N);
    if (texto) std::memcpy(campo, texto, strnlen(texto, N - 1));
}

// A new beam's record: numbers 0, Reservado -1, the three texts "Não definido".
inline S_DadosVigaMista DadosVigaMistaNovos(std::int32_t id) {
    S_DadosVigaMista d;
    std::memset(&d, 0, sizeof d);
    d.Id = id;
    d.Reservado = -1;
    CopiarCampoTexto(d.perfil, TextoNaoDefinido);
    CopiarCampoTexto(d.conector, TextoNaoDefinido);
    CopiarCampoTexto(d.Aco, TextoNaoDefinido);
    return d;
}
