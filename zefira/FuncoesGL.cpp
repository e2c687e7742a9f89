/*
 * Builds the renderer's function table on the first call to Gl(); a name that OSMesa cannot
 * resolve stays null and leaves Completas false for the whole table.
 */
#include "FuncoesGL.h"

#include <GL/osmesa.h>

namespace zefira::gl {

const Funcoes& Gl() {
    static const Funcoes f = [] {
        Funcoes r;
        bool todas = true;
#define ZEFIRA_BUSCA_GL(nome, funcao)                                                             \
    r.nome = reinterpret_cast<decltype(r.nome)>(OSMesaGetProcAddress(#funcao));                   \
    todas = todas && r.nome != nullptr;
        ZEFIRA_FUNCOES_GL(ZEFIRA_BUSCA_GL)
#undef ZEFIRA_BUSCA_GL
        r.Completas = todas;
        return r;
    }();
    return f;
}

} // namespace zefira::gl
