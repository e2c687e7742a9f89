#pragma once
// One set of bar diagram results, as the results page shows it and the model keeps it per
// combination: one array of values per bar, in bar-list order.
#include <cstdint>
#include <vector>

struct S_Diagrama {
    // Result types.
    enum : std::int32_t {
        Deformada = 0, // three displacements x, y, z per station
        Normal = 1,
        CortanteY = 2,
        CortanteZ = 3,
        Torcao = 4,
        MomentoY = 5,
        MomentoZ = 6,
    };

    std::vector<std::vector<float>> Valores; // per bar, in bar-list order
    std::int32_t Combinacao = 0; // position in the model's combination list
    std::int32_t Tipo = 0;
    float ValoresPorBarra = 0.0f; // three times the stations for the deformed shape
    float MaiorValor = 0.0f;      // largest absolute value over all bars

    int Quantidade() const { return static_cast<int>(Valores.size()); }
    bool Vazio() const { return Valores.empty(); }
    // Frees the arrays and empties the set.
    void Limpar() {
        Valores.clear();
        Valores.shrink_to_fit();
    }
};
