// The same label through the platform's conversion: it compiles.
#include <QLabel>

#include "TextoQt.h"

void Rotulo() { QLabel l(plat::AnsiParaQString("Versão")); }
