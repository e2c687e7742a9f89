#include "C_Import.h"

#include "Texto.h"

int CImport::Importar(const std::string&) {
    return 0;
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
    // A text editor's UTF-8 mark before the first line is no part of it.
    if (numero_ == 0 && linha.starts_with(plat::MarcaUtf8)) linha.erase(0, plat::MarcaUtf8.size());
    ++numero_;
    return true;
}
