#pragma once
// What a stand-in received, for whoever watches it: written to standard output and, when the
// environment names a file in QM_REGISTRO_STANDINS, appended there as well (tests read it).
#include <cstdio>
#include <cstdlib>
#include <string>

inline void RegistrarStandin(const std::string& texto) {
    std::fwrite(texto.data(), 1, texto.size(), stdout);
    std::fflush(stdout);
    const char* arquivo = std::getenv("QM_REGISTRO_STANDINS");
    if (!arquivo || !*arquivo) return;
    if (std::FILE* f = std::fopen(arquivo, "ab")) {
        std::fwrite(texto.data(), 1, texto.size(), f);
        std::fclose(f);
    }
}
