/*
 * Hands out a function-local static, built on the first call and then shared by reference.
 */
#include "ContextoGlobal.h"

S_PlugInModule& ContextoGlobal() {
    static S_PlugInModule contexto = [] {
        S_PlugInModule r;
        r.ToleranciaNos = 0.01f;
        r.UnidadeComprimento = 1;
        r.UnidadeForca = 256;
        return r;
    }();
    return contexto;
}
