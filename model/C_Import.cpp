#include "C_Import.h"

#include <cstring>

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

namespace {

bool Controle(unsigned char b) {
    return (b < 0x20 && b != '\t') || b == 0x7F;
}

// Sixteen bytes at a time; each comparison gives all ones in the lanes where it holds.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 Ler16(const char* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

bool CLeitorLinhas::BlocoLimpo(const char* p, std::size_t n) {
    // No control character but tabs and line ends, and every CR followed by an LF: then no
    // line of the block needs a look of its own. A CR at the block's end (its LF in the next
    // block) leaves the block to be looked at line by line.
    Bytes16 ruim{};
    std::size_t i = 0;
    for (; i + 17 <= n; i += 16) {
        const Bytes16 x = Ler16(p + i), seguinte = Ler16(p + i + 1);
        const auto controle = (x < 0x20) & (x != '\t') & (x != '\r') & (x != '\n');
        const auto crSozinho = (x == '\r') & (seguinte != '\n');
        ruim |= Bytes16(controle | crSozinho | (x == 0x7F));
    }
    for (std::size_t k = 0; k < sizeof ruim; ++k)
        if (ruim[k]) return false;
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (b == '\r' ? i + 1 == n || p[i + 1] != '\n' : b != '\n' && Controle(b)) return false;
    }
    return true;
}

bool CLeitorLinhas::Ler(std::string& linha) {
    linha.clear();
    if (!arquivo_) return false;
    // A block at a time, the line's end found by memchr: a byte at a time through getc and
    // push_back cost more than all the checks of each record together.
    bool leu = false;
    limpa_ = true;
    for (;;) {
        if (inicio_ == fim_) {
            inicio_ = 0;
            fim_ = std::fread(bloco_.data(), 1, bloco_.size(), arquivo_.get());
            if (fim_ == 0) break;
            blocoLimpo_ = BlocoLimpo(bloco_.data(), fim_);
        }
        leu = true;
        limpa_ = limpa_ && blocoLimpo_;
        const char* base = bloco_.data() + inicio_;
        const std::size_t resta = fim_ - inicio_;
        const void* fimLinha = std::memchr(base, '\n', resta);
        if (fimLinha) {
            const auto n = static_cast<std::size_t>(static_cast<const char*>(fimLinha) - base);
            linha.append(base, n);
            inicio_ += n + 1;
            break;
        }
        linha.append(base, resta);
        inicio_ = fim_;
    }
    if (!leu) return false;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    ++numero_;
    return true;
}

bool CLeitorLinhas::SemControle(std::string_view linha) const {
    if (limpa_) return true;
    for (const char c : linha)
        if (Controle(static_cast<unsigned char>(c))) return false;
    return true;
}
