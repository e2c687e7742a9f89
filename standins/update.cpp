// Stand-in for the outside updater: downloads nothing; it reports the values it was started
// with and that no update is available, on the terminal and in a message box.
#include <string>

#include "Aviso.h"

int main(int argc, char** argv) {
    std::string r = "Atualizador:";
    for (int i = 1; i < argc; ++i)
        r += " [" + plat::Utf8ParaAnsi(argv[i]) + "]";
    const std::string aviso = "Nenhuma atualização disponível.";
    AvisarStandin(argc, argv, "Atualizador", aviso, r + "\n" + aviso + "\n");
    return 0;
}
