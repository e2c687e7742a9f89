#pragma once
// Pictures of the main window's tool buttons, drawn by code so they stay crisp at any
// screen scale. A picture is chosen by the button's component name.
#include <QIcon>

class QWidget;

// Side of a tool button's picture and of the button itself, in logical pixels.
constexpr int LadoIconeBarra = 20;
constexpr int LadoBotaoBarra = 24;

// The picture of the button of that name; a null icon for a name without one.
QIcon IconeBarra(const char* nome);

// Every tool button under the row that has a picture shows it alone, at the common size;
// its text, hints, check and enabled state stay as they are.
void AplicarIconesBarra(QWidget* barra);
