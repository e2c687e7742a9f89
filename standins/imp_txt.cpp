// Sample import plug-in for files ".txt": each line "x1 y1 z1 x2 y2 z2 [layer]" becomes a bar
// between two nodes (in model units), on the named layer when one is given; lines starting
// with '#', empty lines and lines that hold no coordinates are skipped. A file with a damaged
// line (a NUL, a number cut short such as "1,5", fewer than six numbers) is refused whole: it
// adds nothing and answers 0. It works only through the services of its record and reports what
// it did through the host's message operation.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Arquivos.h"
#include "Numeros.h"
#include "OperacoesHost.h"
#include "S_ImportModule.h"
#include "Texto.h"

namespace {

S_ImportModule Modulo;

void Mensagem(const std::string& texto) {
    if (!Modulo.HostOperacao.Funcao) return;
    std::string copia = texto;
    Modulo.HostOperacao.Funcao(Modulo.HostOperacao.Contexto, 0, OP_MENSAGEM, copia.data());
}

struct SBarraTexto {
    float p[6];
    std::string layer;
};

enum class Linha { Barra, Ignorada, Danificada };

// One line of the file: six numbers, each ending at a blank or at the line's end, and an
// optional layer name after them.
Linha LerLinha(std::string_view linha, SBarraTexto& barra) {
    if (linha.find('\0') != std::string_view::npos) return Linha::Danificada;
    std::size_t i = 0;
    for (int k = 0; k < 6; ++k) {
        while (i < linha.size() && plat::BrancoNumero(linha[i]))
            ++i;
        std::size_t fim = i;
        while (fim < linha.size() && !plat::BrancoNumero(linha[fim]))
            ++fim;
        const auto v = plat::LerRealEstrito(linha.substr(i, fim - i));
        if (!v) {
            // Words where no coordinate begins are no bar; a coordinate cut short is damage.
            const char c = i < linha.size() ? linha[i] : ' ';
            const bool numero = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
            return k == 0 && !numero ? Linha::Ignorada : Linha::Danificada;
        }
        barra.p[k] = static_cast<float>(*v);
        i = fim;
    }
    std::string resto = plat::Aparar(linha.substr(i));
    barra.layer = resto.substr(0, resto.find_first_of(" \t"));
    return Linha::Barra;
}

std::int32_t Importar(S_ImportModule* m) {
    if (!m->HostAdicionarNo.Funcao || !m->HostAdicionarBarra.Funcao) return 0;
    std::string conteudo;
    if (!plat::LerArquivoInteiro(m->ArquivoImportado, conteudo)) {
        Mensagem("imp_txt: arquivo não encontrado");
        return 0;
    }
    // The whole file is read before anything is added (a text editor's UTF-8 mark before the
    // first line is no part of it).
    std::vector<SBarraTexto> barras;
    int ignoradas = 0, numero = 0;
    for (const std::string_view linha : plat::LinhasDoArquivo(conteudo)) {
        ++numero;
        if (linha.empty() || linha[0] == '#') continue;
        SBarraTexto b;
        switch (LerLinha(linha, b)) {
        case Linha::Barra:
            barras.push_back(std::move(b));
            break;
        case Linha::Ignorada:
            ++ignoradas;
            break;
        case Linha::Danificada:
            Mensagem("imp_txt: linha " + std::to_string(numero) + " danificada: nada foi importado");
            return 0;
        }
    }
    int feitas = 0;
    for (SBarraTexto& b : barras) {
        const auto& no = m->HostAdicionarNo;
        const int n1 = no.Funcao(no.Contexto, -1, b.p[0], b.p[1], b.p[2], m->ToleranciaNos);
        const int n2 = no.Funcao(no.Contexto, -1, b.p[3], b.p[4], b.p[5], m->ToleranciaNos);
        const int barra = m->HostAdicionarBarra.Funcao(m->HostAdicionarBarra.Contexto, -1, n1, n2);
        if (barra < 0) continue;
        ++feitas;
        if (!b.layer.empty() && m->HostOperacao.Funcao) {
            std::int32_t posicao =
                m->HostOperacao.Funcao(m->HostOperacao.Contexto, 0, OP_LAYER_OBTER, b.layer.data());
            // -1: the host refused the name; the bar stays on its first layer.
            if (posicao >= 0) m->HostOperacao.Funcao(m->HostOperacao.Contexto, barra, OP_BARRA_LAYER, &posicao);
        }
    }
    Mensagem("imp_txt: " + std::to_string(feitas) + " barras, " + std::to_string(ignoradas) +
             " linhas ignoradas, unidade " + std::to_string(m->UnidadeComprimento));
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_ImportModule* GetImportModule() {
    Modulo.VersaoModulo = 1;
    Modulo.ExecutarImportacao = &Importar;
    return &Modulo;
}
