// A shell source that lets Qt read Windows-1252 bytes as a QString: it must not compile.
#include <QLabel>

void Rotulo() { QLabel l("Versão"); }
