// Recording double of the profiles library for the design-run tests: it keeps what each call
// received (the variables set, the mode, every record of the chain with its entries) and
// answers each record as the test asks: a ratio, a section scaled by a factor. Built also
// without one of its entries, to see the run refuse.
#include <cmath>
#include <cstring>
#include <vector>

#include "BibliotecaPerfis.h"
#include "perfis_teste.h"

namespace {
EstadoPerfisTeste g_estado;
}

#define EXPORTAR extern "C" __attribute__((visibility("default")))

EXPORTAR EstadoPerfisTeste* TesteEstado() {
    return &g_estado;
}

#ifndef SEM_SETVAR
EXPORTAR int BwSetVar(int variavel, int valorInteiro, double valorReal, int) {
    g_estado.Variaveis.push_back({variavel, valorInteiro, valorReal});
    return 1;
}
#endif

#ifndef SEM_GETVAR
EXPORTAR int BwGetVar(int variavel, int* valor, int, int) {
    g_estado.Lidas.push_back(variavel);
    if (valor) *valor = 0;
    return 1;
}
#endif

#ifndef SEM_DIMENSIONAR
EXPORTAR int BwDimensionar(int modo, void*, S_DadosDimensionamento* dados, int unidadeComprimento, int unidadeForca,
                           float, float, unsigned char*, unsigned char*, unsigned char*, unsigned char*) {
    g_estado.Modo = modo;
    g_estado.Chamadas++;
    g_estado.Unidades[0] = unidadeComprimento;
    g_estado.Unidades[1] = unidadeForca;
    g_estado.Registros.clear();
    for (S_DadosDimensionamento* d = dados; d; ) {
        S_ElementoCadeiaDimensionamento* e = ElementoDaCadeia(d);
        RegistroVisto r;
        r.Dados = *d;
        r.Esforcos.assign(e->Esforcos, e->Esforcos + e->NumeroEsforcos);
        g_estado.Registros.push_back(r);
        d->MascaraRazoes = 1;
        d->Razoes[0] = g_estado.Razao;
        d->Area *= g_estado.FatorArea;
        if (g_estado.SomarUlpIy) d->Iy = std::nextafter(d->Iy, 2 * d->Iy);
        d = e->Proximo ? &e->Proximo->Dados : nullptr;
    }
    return 1;
}
#endif
