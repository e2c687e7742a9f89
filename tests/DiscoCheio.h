#pragma once
// A full disk for one test: the body runs in a child process whose files cannot grow past the
// limit, with a scripted user interface of its own. The body answers its failures as bits;
// the result is that number, or -1 when the child did not end by itself.
#include "UiRoteiro.h"

#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

inline int ExecutarComDiscoCheio(rlim_t limiteBytes, const std::function<int(plat::UiRoteiro&)>& corpo) {
    const pid_t filho = fork();
    if (filho < 0) return -1;
    if (filho == 0) {
        // SIGXFSZ is left as the program sets it (ignored): its default would kill the child.
        const rlimit limite{limiteBytes, limiteBytes};
        setrlimit(RLIMIT_FSIZE, &limite);
        plat::UiRoteiro ui;
        plat::DefinirUi(&ui);
        const int codigo = corpo(ui);
        plat::DefinirUi(nullptr);
        std::_Exit(codigo);
    }
    int estado = 0;
    if (waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado)) return -1;
    return WEXITSTATUS(estado);
}
