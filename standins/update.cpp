// Stand-in for the outside updater: downloads nothing; it reports the values it was started
// with and that no update is available.
#include <string>

#include "Registro.h"

int main(int argc, char** argv) {
    std::string r = "Atualizador:";
    for (int i = 1; i < argc; ++i)
        r += std::string(" [") + argv[i] + "]";
    RegistrarStandin(r + "\nNenhuma atualização disponível.\n");
    return 0;
}
