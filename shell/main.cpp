// quelmar3d: the model editor.
#include <csignal>

#include "WinMain.h"

int main(int argc, char** argv) {
    // A write past a file-size limit must fail like a full disk, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return ExecutarPrograma(argc, argv);
}
