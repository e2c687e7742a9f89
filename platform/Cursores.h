#pragma once
// The program's cursor set: the main window registers its cursors under screen cursor numbers
// at start-up, and the view selects among them by number. A number nobody registered shows
// the arrow.
#include <QCursor>

namespace plat {

void RegistrarCursor(int numero, const QCursor& cursor);
QCursor CursorRegistrado(int numero);
// Forgets every registered cursor (tests).
void LimparCursores();

} // namespace plat
