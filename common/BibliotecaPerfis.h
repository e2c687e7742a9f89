#pragma once
// Entries of the outside profiles library that model code calls through pointers kept by
// the model and the bar list. A library that is missing leaves the pointers null.
#include <utility>

#include "S_DadosDimensionamento.h"

// BwOrientacao: 1 when the section is turned so that its principal axes are exchanged
// against the bar's, another value otherwise.
using FuncaoBwOrientacao = int (*)(S_DadosDimensionamento* dados);

// The orientation answer with an absent entry counting as "not turned".
inline bool PerfilGirado(FuncaoBwOrientacao orientacao, S_DadosDimensionamento* dados) {
    return orientacao != nullptr && dados != nullptr && orientacao(dados) == 1;
}

// The record holds what belongs to a bending axis (unbraced lengths, moment coefficients,
// per-combination forces) in the section's axes, as the library reads it: a pair given in the
// bar's axes (y, z) is exchanged when the section is turned. The one rule for every such field.
template <class T>
void ParaEixosDaSecao(bool girado, T& y, T& z) {
    if (girado) std::swap(y, z);
}

// The ratio the profiles library gives a member it cannot check against its forces: a
// compressed member at or past its elastic buckling force in a bending plane, or a section
// with no resistance to compare with. Computed ratios are never cut to it, so the host can
// tell such a member from an overstressed one.
constexpr float RazaoInstavelPerfis = 99.0f;
// The ratio kinds the library computes: bits of MascaraRazoes, Razoes packed in this order.
constexpr int RazaoPerfisInteracao = 1 << 0; // combined axial force and bending
constexpr int RazaoPerfisEsbeltez = 1 << 1;  // slenderness against its limit
constexpr int RazaoPerfisCortante = 1 << 2;  // shear

// BwDimensionar: (mode, application window, first record of the chain, length-unit code,
// force-unit code, two factors, four output bytes) designs or fills the chain.
using FuncaoBwDimensionar = int (*)(int modo, void* janela, S_DadosDimensionamento* dados, int unidadeComprimento,
                                    int unidadeForca, float fator1, float fator2, unsigned char* saida1,
                                    unsigned char* saida2, unsigned char* saida3, unsigned char* saida4);
constexpr const char* NomeBwDimensionar = "BwDimensionar";
// BwGetImagemMiniatura: (input text, output text of at most 3072 bytes with its zero).
using FuncaoBwGetImagemMiniatura = int (*)(const char* entrada, char* saida);
constexpr const char* NomeBwGetImagemMiniatura = "BwGetImagemMiniatura";
// BwExplodePerfil: (profile name, five floats out) the section dimensions in millimetres;
// the result is not used.
using FuncaoBwExplodePerfil = int (*)(const char* perfil, float* dimensoes);
constexpr const char* NomeBwExplodePerfil = "BwExplodePerfil";

// BwSetVar: (variable, integer value, real value, 0) sets a library variable; the result is
// not used.
using FuncaoBwSetVar = int (*)(int variavel, int valorInteiro, double valorReal, int reservado);
constexpr const char* NomeBwSetVar = "BwSetVar";
// BwGetVar: (variable, address of an int, 0, 0) reads a library variable into the int.
using FuncaoBwGetVar = int (*)(int variavel, int* valor, int reservado1, int reservado2);
constexpr const char* NomeBwGetVar = "BwGetVar";
constexpr const char* NomeBwOrientacao = "BwOrientacao";

// The record's 32-bit link slots cannot hold an address on this platform, so the chain
// handed to BwDimensionar is made of these elements: the library receives the address of
// the first element's record (its first member) and walks Proximo. Each element also points
// at its bar's per-combination entries, NumeroEsforcos of them in combination order.
struct S_ElementoCadeiaDimensionamento {
    S_DadosDimensionamento Dados;
    S_ElementoCadeiaDimensionamento* Proximo;
    S_EsforcosCombinacao* Esforcos;
    int NumeroEsforcos;
};
static_assert(offsetof(S_ElementoCadeiaDimensionamento, Dados) == 0);

// The chain element whose record the library was given.
inline S_ElementoCadeiaDimensionamento* ElementoDaCadeia(S_DadosDimensionamento* dados) {
    return reinterpret_cast<S_ElementoCadeiaDimensionamento*>(dados);
}
