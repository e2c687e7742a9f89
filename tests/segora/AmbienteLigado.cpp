// The test program binds the plug-in host's operations into its views as the program does at
// start-up, before any test makes a view.
#include <gtest/gtest.h>

#include "C_Analise.h"

namespace {

class AmbienteLigado : public ::testing::Environment {
    void SetUp() override { analise::Ligar(); }
};

[[maybe_unused]] ::testing::Environment* const Ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteLigado);

} // namespace
