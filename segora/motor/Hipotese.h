#pragma once
// One load combination as the options dialog edits it and the calculation thread reads it:
// per load state whether it takes part and its three factors, a name and three marks. No Qt,
// so the engine's code can read the list as it is.
#include "S_Combinacao.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace segora {

class Hipotese {
public:
    static constexpr int MaximoEstados = MaximoEstadosCombinacao;

    Hipotese() { Zerar(); }

    std::array<float, MaximoEstados> Gama{}, Psi0{}, Psi12{};
    std::array<bool, MaximoEstados> Ativo{};
    std::string Nome;
    bool SegundaOrdem = false;
    bool Travamento = false;
    bool GeradaSegundaOrdem = false;

    // Takes everything of another combination, its name included.
    void Copiar(const Hipotese& outra) { *this = outra; }
    // Marks off, no state active, every factor 1; the name stays.
    void Zerar() {
        SegundaOrdem = Travamento = GeradaSegundaOrdem = false;
        Ativo.fill(false);
        Gama.fill(1.0f);
        Psi0.fill(1.0f);
        Psi12.fill(1.0f);
    }
    bool TemEstadoAtivo() const { return std::find(Ativo.begin(), Ativo.end(), true) != Ativo.end(); }

    void LerRegistroHost(const S_Combinacao& c) {
        Nome = std::string(NomeCombinacao(c));
        for (int i = 0; i < MaximoEstados; ++i) {
            Ativo[i] = ByteLigado(&c.Ativo[i]);
            Gama[i] = c.Gama[i];
            Psi0[i] = c.Psi0[i];
            Psi12[i] = c.Psi12[i];
        }
        SegundaOrdem = ByteLigado(&c.SegundaOrdem);
        GeradaSegundaOrdem = ByteLigado(&c.GeradaSegundaOrdem);
        Travamento = c.Travamento != 0;
    }
    // The record keeps at most 19 characters of the name.
    void GravarRegistroHost(S_Combinacao& c) const {
        for (int i = 0; i < MaximoEstados; ++i) {
            c.Ativo[i] = Ativo[i];
            c.Gama[i] = Gama[i];
            c.Psi0[i] = Psi0[i];
            c.Psi12[i] = Psi12[i];
        }
        DefinirNomeCombinacao(c, Nome);
        c.SegundaOrdem = SegundaOrdem;
        c.GeradaSegundaOrdem = GeradaSegundaOrdem;
        c.Travamento = Travamento ? 1 : 0;
    }

private:
    // A bool of a record another program wrote may hold any byte.
    static bool ByteLigado(const bool* b) {
        unsigned char v;
        std::memcpy(&v, b, 1);
        return v != 0;
    }
};

} // namespace segora
