#include "C_Import.h"

#include "Texto.h"

int CImport::Importar(const std::string&) {
    return 0;
}

CLeitorLinhas::CLeitorLinhas(std::string_view arquivo) : arquivo_(plat::AbrirArquivo(arquivo, "rb")) {
    if (!arquivo_) return;
    // A text editor's UTF-8 mark before the first line is no part of it: passed over here,
    // once, so that the reading of each line stays as it was.
    char inicio[3];
    const std::size_t lidos = std::fread(inicio, 1, sizeof inicio, arquivo_.get());
    utf8_ = std::string_view(inicio, lidos) == plat::MarcaUtf8;
    if (!utf8_) std::rewind(arquivo_.get());
}

bool CLeitorLinhas::Ler(std::string& linha) {
    linha.clear();
    if (!arquivo_) return false;
    std::FILE* f = arquivo_.get();
    int c;
    bool leu = false;
    while ((c = getc_unlocked(f)) != EOF) {
        leu = true;
        if (c == '\n') break;
        linha.push_back(static_cast<char>(c));
    }
    if (!leu) return false;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    ++numero_;
    return true;
}

bool CLeitorLinhas::SemControle(std::string_view linha) {
    for (const char c : linha) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) return false;
    }
    return true;
}
