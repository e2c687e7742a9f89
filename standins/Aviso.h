#pragma once
// The report of a stand-in program to the user: on the terminal (RegistrarStandin) and, when
// a screen is there to answer it, in a message box of its own, as the outside program would
// show it. Headless runs (tests, batch on a machine without a display) get the terminal only.
#include <QApplication>
#include <QMessageBox>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Registro.h"
#include "Texto.h"
#include "TextoQt.h"

inline bool HaTelaParaAviso() {
    const char* plataforma = std::getenv("QT_QPA_PLATFORM");
    if (plataforma && (std::strcmp(plataforma, "offscreen") == 0 || std::strcmp(plataforma, "minimal") == 0))
        return false;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// `resumo` is the box's text, `texto` the whole report (its details); both Windows-1252.
inline void AvisarStandin(int argc, char** argv, const std::string& titulo, const std::string& resumo,
                          const std::string& texto, bool erro = false) {
    RegistrarStandin(texto);
    if (!HaTelaParaAviso()) return;
    QApplication app(argc, argv);
    QMessageBox caixa(erro ? QMessageBox::Warning : QMessageBox::Information, plat::AnsiParaQString(titulo),
                      plat::AnsiParaQString(resumo), QMessageBox::Ok);
    if (texto != resumo) caixa.setDetailedText(plat::AnsiParaQString(texto));
    caixa.exec();
}
