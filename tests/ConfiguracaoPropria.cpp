// Linked into every test program (qm_pasta_propria): each test runs with folders of its own, so
// that no test reads or changes the settings and recent files of the developer who runs them,
// nor those another test left behind, and writes nothing outside its own temporary folder: the
// config folder ($XDG_CONFIG_HOME), the runtime folder that holds the program's default work
// folder and the toolkit's runtime files ($XDG_RUNTIME_DIR), the cache of the libraries below the
// toolkit ($XDG_CACHE_HOME) and the temporary folder ($TMPDIR, $TEST_TMPDIR; std::tmpfile() and
// gtest's captured streams too, below) all lie in one folder made for the test and removed
// after it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PastaTemporaria.h"

namespace {

// Set while a test runs: a test program that a test starts again as a child (a death test, a
// run under a memory limit) works in its parent's folders, which the parent removes.
constexpr const char* kPastaDoTeste = "QM_PASTA_DO_TESTE";

// The descriptors that keep the test's captured streams reachable by name (__wrap_mkstemp).
std::vector<int> g_capturas;

class ConfiguracaoPropria : public ::testing::EmptyTestEventListener {
    // Each variable and its folder inside the test's own (the last is that folder itself).
    static constexpr std::array<std::pair<const char*, const char*>, 6> kVariaveis{{
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_RUNTIME_DIR", "execucao"},
        {"XDG_CACHE_HOME", "cache"},
        {"TMPDIR", ""},
        {"TEST_TMPDIR", ""},
        {kPastaDoTeste, ""},
    }};

    void OnTestStart(const ::testing::TestInfo&) override {
        if (std::getenv(kPastaDoTeste)) return;
        pasta_ = CriarPastaTemporaria("qm-teste");
        for (std::size_t i = 0; i < kVariaveis.size(); ++i) {
            const auto [nome, sub] = kVariaveis[i];
            const std::filesystem::path pasta = *sub ? pasta_ / sub : pasta_;
            ::mkdir(pasta.c_str(), 0700);
            const char* antes = std::getenv(nome);
            antigos_[i] = antes ? std::optional<std::string>(antes) : std::nullopt;
            setenv(nome, pasta.c_str(), 1);
        }
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (pasta_.empty()) return;
        for (const int fd : g_capturas)
            ::close(fd);
        g_capturas.clear();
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

// The test programs are linked with --wrap for these two (qm_pasta_propria): both would write
// under /tmp whatever the environment says while a test runs.
extern "C" {
int __real_mkstemp(char* modelo);
std::FILE* __real_tmpfile();

// gtest makes the file behind a captured stream (CaptureStdout, CaptureStderr, every death test)
// from a template ending in "gtest_captured_stream.XXXXXX" under the system's temporary folder,
// whatever the environment says. In a test it is made in the
// test's folder instead; gtest then reads it back and removes it by the name it finds in the
// template's bytes, which are too few for a path in any folder but hold the file's name under
// /proc/self/fd. The descriptor behind that name lives until the test ends, the file until its
// folder goes.
int __wrap_mkstemp(char* modelo) {
    constexpr std::string_view kCapturaGtest = "gtest_captured_stream.XXXXXX";
    const char* pasta = std::getenv(kPastaDoTeste);
    const std::string_view m = modelo;
    if (!pasta || !m.ends_with(kCapturaGtest)) return __real_mkstemp(modelo);
    std::string proprio = std::string(pasta) + "/captura_XXXXXX";
    const int fd = __real_mkstemp(proprio.data());
    if (fd < 0) return fd;
    const int nome = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (nome < 0) {
        ::close(fd);
        return -1;
    }
    g_capturas.push_back(nome);
    std::snprintf(modelo, m.size() + 1, "/proc/self/fd/%d", nome);
    return fd;
}

// A file that goes when it is closed, in the test's folder.
std::FILE* __wrap_tmpfile() {
    const char* pasta = std::getenv(kPastaDoTeste);
    if (!pasta) return __real_tmpfile();
    int fd = ::open(pasta, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without nameless files: a named one, its name dropped at once.
        std::string nome = std::string(pasta) + "/arquivo_XXXXXX";
        fd = __real_mkstemp(nome.data());
        if (fd < 0) return nullptr;
        ::unlink(nome.c_str());
    }
    std::FILE* f = ::fdopen(fd, "w+");
    if (!f) ::close(fd);
    return f;
}
}
