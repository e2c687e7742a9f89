// Stand-in for the outside updater: downloads nothing; it reports the values it was started
// with and that no update is available, on the terminal and, when asked from the menu, in a
// message box. The check the program runs at every start-up (mode flag 1, the eighth value)
// stays silent when there is nothing to install, as an updater does.
#include <string>

#include "Aviso.h"

int main(int argc, char** argv) {
    std::string r = "Atualizador:";
    for (int i = 1; i < argc; ++i)
        r += " [" + plat::Utf8ParaAnsi(argv[i]) + "]";
    const std::string aviso = "Nenhuma atualização disponível.";
    const bool inicio = argc > 8 && std::string(argv[8]) == "1";
    if (inicio)
        RegistrarStandin(r + "\n" + aviso + "\n");
    else
        AvisarStandin(argc, argv, "Atualizador", aviso, r + "\n" + aviso + "\n");
    return 0;
}
