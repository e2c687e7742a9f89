#pragma once
// What the profiles library double records, and how it answers (shared with the tests).
#include <vector>

#include "S_DadosDimensionamento.h"

struct VariavelDefinida {
    int Variavel;
    int Inteiro;
    double Real;
};

struct RegistroVisto {
    S_DadosDimensionamento Dados;
    std::vector<S_EsforcosCombinacao> Esforcos;
};

struct EstadoPerfisTeste {
    // Answers.
    float Razao = 0.5f;
    float FatorArea = 1.0f;
    bool SomarUlpIy = false;
    // Records.
    int Chamadas = 0;
    int Modo = -1;
    int Unidades[2] = {};
    std::vector<VariavelDefinida> Variaveis;
    std::vector<int> Lidas;
    std::vector<RegistroVisto> Registros;
};
