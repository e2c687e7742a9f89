// Test double of the wind-load library's entry "Zefira": it records the exchange record it
// received (the four fields the caller fills, and whether every other byte was zero) in the
// file QM_REGISTRO_STANDINS names, and ends as the user would: with the pressure (kN/m2) in
// QM_ZEFIRA_PRESSAO as OK, without it as Cancel.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "S_DadosRedad.h"

extern "C" __attribute__((visibility("default"))) std::int32_t Zefira(S_DadosRedad* d) {
    S_DadosRedad copia;
    std::memcpy(&copia, d, sizeof copia);
    std::memset(copia.TextoUnidadeForca, 0, sizeof copia.TextoUnidadeForca);
    std::memset(copia.TextoUnidadeComprimento, 0, sizeof copia.TextoUnidadeComprimento);
    std::memset(copia.ArquivoRelatorio, 0, sizeof copia.ArquivoRelatorio);
    copia.TipoEdificacao = 0;
    bool zerado = true;
    for (std::size_t i = 0; i < sizeof copia; ++i)
        zerado = zerado && reinterpret_cast<const unsigned char*>(&copia)[i] == 0;
    if (const char* arquivo = std::getenv("QM_REGISTRO_STANDINS"))
        if (std::FILE* f = std::fopen(arquivo, "ab")) {
            std::fprintf(f, "Zefira: forca \"%.4s\", comprimento \"%.4s\", relatorio \"%.256s\", tipo %d, resto %s\n",
                         d->TextoUnidadeForca, d->TextoUnidadeComprimento, d->ArquivoRelatorio, d->TipoEdificacao,
                         zerado ? "zerado" : "sujo");
            std::fclose(f);
        }
    const char* pressao = std::getenv("QM_ZEFIRA_PRESSAO");
    if (!pressao) return 0;
    d->PressaoDinamica = std::atof(pressao);
    return 1;
}
