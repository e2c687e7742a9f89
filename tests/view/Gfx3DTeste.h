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
