#include "ContextoGlobal.h"

S_ContextoHost& ContextoGlobal() {
    static S_ContextoHost contexto;
    return contexto;
}
