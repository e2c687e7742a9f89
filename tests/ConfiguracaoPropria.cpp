// Linked into every test program: each test runs with folders of its own, so that no test reads
// or changes the settings and recent files of the developer who runs them, nor those another
// test left behind, and writes nothing outside its own temporary folder: the config folder
// ($XDG_CONFIG_HOME), the runtime folder that holds the program's default work folder and the
// toolkit's runtime files ($XDG_RUNTIME_DIR), and the cache of the libraries below the toolkit
// ($XDG_CACHE_HOME) all lie in one folder made for the test and removed after it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "PastaTemporaria.h"

namespace {

// Set while a test runs: a test program that a test starts again as a child (a death test, a
// run under a memory limit) works in its parent's folders, which the parent removes.
constexpr const char* kPastaDoTeste = "QM_PASTA_DO_TESTE";

class ConfiguracaoPropria : public ::testing::EmptyTestEventListener {
    // Each variable and its folder inside the test's own (the last is that folder itself).
    static constexpr std::array<std::pair<const char*, const char*>, 4> kVariaveis{{
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_RUNTIME_DIR", "execucao"},
        {"XDG_CACHE_HOME", "cache"},
        {kPastaDoTeste, ""},
    }};

    void OnTestStart(const ::testing::TestInfo&) override {
        if (std::getenv(kPastaDoTeste)) return;
        pasta_ = CriarPastaTemporaria("qm-teste");
        for (std::size_t i = 0; i < kVariaveis.size(); ++i) {
            const auto [nome, sub] = kVariaveis[i];
            const std::filesystem::path pasta = pasta_ / sub;
            ::mkdir(pasta.c_str(), 0700);
            const char* antes = std::getenv(nome);
            antigos_[i] = antes ? std::optional<std::string>(antes) : std::nullopt;
            setenv(nome, pasta.c_str(), 1);
        }
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (pasta_.empty()) return;
        for (std::size_t i = 0; i < kVariaveis.size(); ++i) {
            if (antigos_[i])
                setenv(kVariaveis[i].first, antigos_[i]->c_str(), 1);
            else
                unsetenv(kVariaveis[i].first);
        }
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
        pasta_.clear();
    }

    std::filesystem::path pasta_;
    std::array<std::optional<std::string>, kVariaveis.size()> antigos_;
};

const bool Registrada = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ConfiguracaoPropria);
    return true;
}();

} // namespace
