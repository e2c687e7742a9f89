// Each test writes only under its own folder (ConfiguracaoPropria.cpp): the temporary folder,
// a file std::tmpfile() gives and the file behind gtest's captured streams all lie in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Destino(int fd) {
    char alvo[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), alvo, sizeof alvo);
    return n > 0 ? std::string(alvo, static_cast<std::size_t>(n)) : std::string();
}

TEST(PastaDoTeste, TemporariosECapturasFicamNaPastaDoTeste) {
    const char* pasta = std::getenv("QM_PASTA_DO_TESTE");
    ASSERT_NE(pasta, nullptr);
    const std::string dentro = std::string(pasta) + "/";
    EXPECT_EQ(std::filesystem::temp_directory_path(), std::filesystem::path(pasta));
    EXPECT_EQ(::testing::TempDir(), dentro);

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Destino(::fileno(f)).rfind(dentro, 0), 0u) << Destino(::fileno(f));
    EXPECT_GE(std::fputs("temporario", f), 0);
    std::fclose(f);

    ::testing::internal::CaptureStdout();
    std::printf("capturado");
    std::fflush(stdout);
    EXPECT_EQ(Destino(STDOUT_FILENO).rfind(dentro, 0), 0u) << Destino(STDOUT_FILENO);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "capturado");
}

} // namespace
