#pragma once
// A test program binds into its views what the program binds at start-up (the plug-in host's
// operations, the connection page), before any test makes a view. One source of each test
// program names the binding calls:  LIGAR_COMO_O_PROGRAMA(analise::Ligar(); ligacoes::Ligar();)
#include <gtest/gtest.h>

#define LIGAR_COMO_O_PROGRAMA(...)                                                                       \
    namespace {                                                                                          \
    class AmbienteLigado : public ::testing::Environment {                                               \
        void SetUp() override { __VA_ARGS__ }                                                            \
    };                                                                                                   \
    [[maybe_unused]] ::testing::Environment* const Ambiente =                                            \
        ::testing::AddGlobalTestEnvironment(new AmbienteLigado);                                         \
    }
