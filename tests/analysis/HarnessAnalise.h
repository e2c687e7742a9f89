#pragma once
// The command harness with a program folder of the test's own, where an analysis library is
// installed and loaded as the program loads it, and the view's analysis services bound.
#include <filesystem>
#include <string>

#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "Sistema.h"
#include "view/HarnessComandos.h"

class HarnessAnalise : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        programa = raiz + "/programa";
        std::filesystem::create_directories(programa);
        plat::DefinirPastaPrograma(programa);
        v->Modelo->Mensagem = [this](const std::string& t) { Mensagens.Escrever(t); };
        analise::LigarServicosAnalise(*v, biblioteca, nullptr);
    }
    void TearDown() override {
        biblioteca.Liberar();
        plat::DefinirPastaPrograma("");
        HarnessComandos::TearDown();
    }
    // The library file put into the program folder under the name the program looks for.
    void InstalarBiblioteca(const char* arquivo) {
        std::filesystem::copy_file(arquivo, programa + "/segora.so");
    }

    std::string programa;
    plat::Biblioteca biblioteca;
};
