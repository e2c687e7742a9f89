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
