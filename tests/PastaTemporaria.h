#pragma once
// A fresh private folder (mkdtemp under the temporary folder, which is the test's own folder
// while a test runs: ConfiguracaoPropria.cpp). Its name is ASCII, so the same text is the
// native and the Windows-1252 path.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

inline std::filesystem::path CriarPastaTemporaria(const std::string& prefixo) {
    std::string modelo = (std::filesystem::temp_directory_path() / (prefixo + "_XXXXXX")).string();
    if (::mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("mkdtemp: " + modelo);
    return modelo;
}
