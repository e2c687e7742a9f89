#include "C_Import.h"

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
    ++numero_;
    return true;
}
