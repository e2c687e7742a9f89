// Sample import plug-in for files ".txt": each line "x1 y1 z1 x2 y2 z2 [layer]" becomes a bar
// between two nodes (in model units), on the named layer when one is given; lines starting
// with '#' and empty lines are skipped. It works only through the services of its record and
// reports what it did through the host's message operation.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "Arquivos.h"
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

std::int32_t Importar(S_ImportModule* m) {
    if (!m->HostAdicionarNo.Funcao || !m->HostAdicionarBarra.Funcao) return 0;
    plat::ArquivoPtr f(plat::AbrirArquivo(m->ArquivoImportado, "rb"));
    if (!f) {
        Mensagem("imp_txt: arquivo não encontrado");
        return 0;
    }
    // A text editor's UTF-8 mark before the first line is no part of it.
    char marca[3];
    if (std::string_view(marca, std::fread(marca, 1, sizeof marca, f.get())) != plat::MarcaUtf8)
        std::rewind(f.get());
    char linha[512];
    int barras = 0, ignoradas = 0;
    while (std::fgets(linha, sizeof linha, f.get())) {
        if (linha[0] == '#' || linha[0] == '\n' || linha[0] == '\r') continue;
        float p[6];
        char layer[128] = {};
        const int lidos =
            std::sscanf(linha, "%f %f %f %f %f %f %127s", &p[0], &p[1], &p[2], &p[3], &p[4], &p[5], layer);
        if (lidos < 6) {
            ++ignoradas;
            continue;
        }
        const auto& no = m->HostAdicionarNo;
        const int n1 = no.Funcao(no.Contexto, -1, p[0], p[1], p[2], m->ToleranciaNos);
        const int n2 = no.Funcao(no.Contexto, -1, p[3], p[4], p[5], m->ToleranciaNos);
        const int barra = m->HostAdicionarBarra.Funcao(m->HostAdicionarBarra.Contexto, -1, n1, n2);
        if (barra < 0) continue;
        ++barras;
        if (lidos == 7 && m->HostOperacao.Funcao) {
            std::int32_t posicao = m->HostOperacao.Funcao(m->HostOperacao.Contexto, 0, OP_LAYER_OBTER, layer);
            m->HostOperacao.Funcao(m->HostOperacao.Contexto, barra, OP_BARRA_LAYER, &posicao);
        }
    }
    Mensagem("imp_txt: " + std::to_string(barras) + " barras, " + std::to_string(ignoradas) +
             " linhas ignoradas, unidade " + std::to_string(m->UnidadeComprimento));
    return 1;
}

} // namespace

extern "C" __attribute__((visibility("default"))) S_ImportModule* GetImportModule() {
    Modulo.VersaoModulo = 1;
    Modulo.ExecutarImportacao = &Importar;
    return &Modulo;
}
