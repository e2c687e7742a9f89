#pragma once
// Fixture of the view tests: a work folder and a scripted user interface of the test's own,
// both restored afterwards.
#include "PastaTemporaria.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../platform/AplicacaoTeste.h"
#include "C_Gfx3D.h"
#include "Sistema.h"
#include "UiRoteiro.h"

// A request's argument as the main window reads it: the address of one byte for the undo and
// show-lines switches and the save button, text for every other request; "" when none.
inline std::string ArgumentoDoPedido(const std::string& nome, const void* argumento) {
    if (!argumento) return "";
    if (nome == "BOTAO_SALVAR" || nome == "UNDO_HABILITAR" || nome == "SHOWLINES_HABILITAR")
        return std::to_string(*static_cast<const unsigned char*>(argumento));
    return static_cast<const char*>(argumento);
}

class Gfx3DTeste : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = CriarPastaTemporaria("qm-gfx3d").string();
        trabalho = raiz + "/trabalho"; // made by the platform, private
        plat::DefinirPastaTrabalho(trabalho);
        plat::DefinirUi(&ui);
    }
    void TearDown() override {
        plat::DefinirUi(nullptr);
        plat::DefinirPastaTrabalho("");
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    std::string WorkSpace() const { return trabalho + "/WorkSpace/"; }

    std::string raiz;
    std::string trabalho;
    plat::UiRoteiro ui;
};
