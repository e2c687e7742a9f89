#pragma once
// The one application object of a test program (Qt allows one per process). Tests that need
// Qt widgets or the application's exception guard call AplicacaoDeTeste() first. It answers
// nullptr when another kind of application was created before it.
#include "Aplicacao.h"

#include <QByteArray>

inline plat::Aplicacao* AplicacaoDeTeste() {
    static plat::Aplicacao* app = []() -> plat::Aplicacao* {
        if (QCoreApplication::instance()) return dynamic_cast<plat::Aplicacao*>(QCoreApplication::instance());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "teste";
        static char* argv[] = {nome, nullptr};
        // Never destroyed: it lives until the process ends, past every test.
        return new plat::Aplicacao(argc, argv);
    }();
    return app;
}
