// The test program binds the plug-in host's operations and the connection page into its views
// as the program does at start-up, before any test makes a view.
#include <gtest/gtest.h>

#include "C_Analise.h"
#include "C_Gfx3DLigacoes.h"

namespace {

class AmbienteLigado : public ::testing::Environment {
    void SetUp() override {
        analise::Ligar();
        ligacoes::Ligar();
    }
};

[[maybe_unused]] ::testing::Environment* const Ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteLigado);

} // namespace
