#pragma once
// The ranges of the numbers of the settings file. Its reader refuses a value outside its key's
// range (the key takes its default, said in the message window); the preferences refuse it
// naming their field, so a value they store is one the reader takes back. One table for both.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "C_Gfx3D.h"
#include "Numeros.h"
#include "Texto.h"

struct SFaixaConfiguracao {
    const char* Secao;
    const char* Chave;
    double Minimo;
    double Maximo;
    bool MinimoExcluido; // the value must be above Minimo, not equal to it
};

namespace faixas_configuracao {

constexpr double Sem = std::numeric_limits<double>::max();

// The deflection limit and the design ratio divide; a diagram's size of 0 or below would flatten
// or turn it over; the merge distances are those the model allows; the bracing slack is an
// angle between a bar and a plane; a thermal coefficient below 0 turns a heating into a cooling;
// the diagram's line spacing steps its ordinates (0 would never end). Keys not named here take
// any finite number their field holds.
inline constexpr SFaixaConfiguracao Tabela[] = {
    {"Exibir", "FatorDiagrama", 0, Sem, true},
    {"Exibir", "TamanhoDiagrama", 0, Sem, true},
    {"Config", "DistanciaMinimaEntreNos", 0, CGeometria::DistanciaMinimaMaximaMm, false},
    {"Config", "DistanciaMinimaEntre2Nos", 0, CGeometria::DistanciaMinimaMaximaMm, false},
    {"Dim", "ADimMax", 0, Sem, true},
    {"Dim", "FlechaMaxima", 0, Sem, true},
    {"Dim", "DistanciaEntreLinhasDiagrama", 1, 1000, false},
    {"Temperatura", "beta", 0, Sem, false},
    {"Modelo", "Angulo_Folga_Travamento", 0, 90, false},
    {"Modelo", "AutoSaveTempo", CGfx3D::AutoSaveMinimo, CGfx3D::AutoSaveMaximo, false},
};

} // namespace faixas_configuracao

// The range of the key, null when it has none.
inline const SFaixaConfiguracao* FaixaConfiguracao(std::string_view secao, std::string_view chave) {
    for (const SFaixaConfiguracao& f : faixas_configuracao::Tabela)
        if (plat::IguaisSemCaixa(f.Secao, secao) && plat::IguaisSemCaixa(f.Chave, chave)) return &f;
    return nullptr;
}

// Whether the key takes the value: finite and inside the key's range.
inline bool ValorConfiguracaoAceito(std::string_view secao, std::string_view chave, double valor) {
    if (!std::isfinite(valor)) return false;
    const SFaixaConfiguracao* f = FaixaConfiguracao(secao, chave);
    if (!f) return true;
    return (f->MinimoExcluido ? valor > f->Minimo : valor >= f->Minimo) && valor <= f->Maximo;
}

// Why the field `campo` of a form cannot store `valor` under the key, naming the field and the
// range; empty when it can.
inline std::string RecusaValorConfiguracao(std::string_view campo, std::string_view secao, std::string_view chave,
                                           double valor) {
    if (ValorConfiguracaoAceito(secao, chave, valor)) return {};
    const SFaixaConfiguracao* f = FaixaConfiguracao(secao, chave);
    std::string faixa = "um número finito";
    if (f) {
        const std::string minimo = plat::FormatarFloat(f->Minimo, "0.###");
        if (f->Maximo == faixas_configuracao::Sem)
            faixa = (f->MinimoExcluido ? "maior que " : "maior ou igual a ") + minimo;
        else
            faixa = (f->MinimoExcluido ? "maior que " + minimo + " e até " : "de " + minimo + " a ") +
                    plat::FormatarFloat(f->Maximo, "0.###");
    }
    return "No item '" + std::string(campo) + "' o valor deve ser " + faixa + ".";
}
