// An engine source that reaches the platform by declaring its function itself, past the include
// path: it compiles, and the library built with it must fail the symbol check.
#include <cstddef>

namespace plat {
void AconselharPaginasGrandes(void* inicio, std::size_t bytes);
}

void AconselharBloco(void* bloco, std::size_t bytes) { plat::AconselharPaginasGrandes(bloco, bytes); }
