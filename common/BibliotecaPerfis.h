#pragma once
// Entries of the outside profiles library that model code calls through pointers kept by
// the model and the bar list. A library that is missing leaves the pointers null.
#include "S_DadosDimensionamento.h"

// BwOrientacao: 1 when the section is turned so that its principal axes are exchanged
// against the bar's, another value otherwise.
using FuncaoBwOrientacao = int (*)(S_DadosDimensionamento* dados);

// The orientation answer with an absent entry counting as "not turned".
inline bool PerfilGirado(FuncaoBwOrientacao orientacao, S_DadosDimensionamento* dados) {
    return orientacao != nullptr && dados != nullptr && orientacao(dados) == 1;
}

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
