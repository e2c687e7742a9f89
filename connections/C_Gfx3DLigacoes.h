#pragma once
// The connection code as the program binds it into the view.

namespace ligacoes {

// Binds the page "Ligações" for every view the process makes afterwards: each view's
// initialiser then sets its page handler and loads the design library for its model. The
// program calls it once at start-up, before it makes its view; calling it again is harmless.
void Ligar();

} // namespace ligacoes
