// Stand-in for the connection-design program: the editor only checks its version (in
// "quelmarlig.versao" beside it); run, it says what it is.
#include <cstdio>

int main() {
    std::puts("QuelmarLIG (substituto): o cálculo das ligações é feito pela biblioteca BW_QuelmarLIG3D.");
    return 0;
}
