// Linked into every test program: each test runs with a config folder of its own
// ($XDG_CONFIG_HOME), so that no test reads or changes the settings and recent files of the
// developer who runs them, nor those another test left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PastaTemporaria.h"

namespace {

class ConfiguracaoPropria : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        const char* antes = std::getenv("XDG_CONFIG_HOME");
        tinha_ = antes != nullptr;
        antigo_ = antes ? antes : "";
        pasta_ = CriarPastaTemporaria("qm-config");
        setenv("XDG_CONFIG_HOME", pasta_.c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (tinha_)
            setenv("XDG_CONFIG_HOME", antigo_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
    }

    std::filesystem::path pasta_;
    std::string antigo_;
    bool tinha_ = false;
};

const bool Registrada = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ConfiguracaoPropria);
    return true;
}();

} // namespace
