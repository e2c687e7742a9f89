#pragma once
// One composite beam: its exchange record, the state words the design page shows and the
// composite-beam program's own data file for it, kept in memory and saved with the project.
#include <cstdint>
#include <memory>
#include <vector>

#include "S_DadosVigaMista.h"

class CVM {
public:
    explicit CVM(std::int32_t id) : Dados(std::make_unique<S_DadosVigaMista>(DadosVigaMistaNovos(id))) {}
    // A copy with its own record.
    CVM(const CVM& outra)
        : Dados(std::make_unique<S_DadosVigaMista>(*outra.Dados)), Visivel(outra.Visivel),
          Bloqueada(outra.Bloqueada), Inconsistente(outra.Inconsistente), Arquivo(outra.Arquivo) {}
    CVM& operator=(const CVM&) = delete;

    std::unique_ptr<S_DadosVigaMista> Dados; // never null
    std::uint8_t Visivel = 0;
    std::int32_t Bloqueada = 0; // 1: the user's delete leaves it alone
    std::uint8_t Inconsistente = 0;
    std::vector<std::uint8_t> Arquivo; // the program's data file (INI text); empty until it ran
};
