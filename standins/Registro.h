#pragma once
// What a stand-in received, for whoever watches it: written to standard output in UTF-8 (the
// texts are Windows-1252 in memory) and, when the environment names a file in
// QM_REGISTRO_STANDINS, appended there as it is held (tests read it).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Texto.h"

inline void RegistrarStandin(const std::string& texto) {
    const std::string utf8 = plat::AnsiParaUtf8(texto);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
    const char* arquivo = std::getenv("QM_REGISTRO_STANDINS");
    if (!arquivo || !*arquivo) return;
    if (std::FILE* f = std::fopen(arquivo, "ab")) {
        std::fwrite(texto.data(), 1, texto.size(), f);
        std::fclose(f);
    }
}
