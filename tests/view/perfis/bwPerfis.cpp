// Test double of the profiles library's explode entry: the section dimensions of a profile
// are the numbers its name holds, in order ("TESTE 100 50 8 5 2"), missing ones 0.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) int BwExplodePerfil(const char* perfil, float* dimensoes) {
    for (int i = 0; i < 5; ++i)
        dimensoes[i] = 0.0f;
    const char* p = perfil;
    for (int i = 0; i < 5 && *p;) {
        if ((*p >= '0' && *p <= '9') || *p == '.') {
            char* fim = nullptr;
            dimensoes[i++] = std::strtof(p, &fim);
            p = fim;
        } else {
            ++p;
        }
    }
    return 1;
}
