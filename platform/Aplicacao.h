#pragma once
// The application object: no exception leaves an event handler. Whatever a handler lets out
// is shown through the UI service and the program goes on: one failed command never ends a session.
#include "Ui.h"

#include <QApplication>

#include <exception>
#include <string>
#include <string_view>

namespace plat {

// The text an exception shows: what() of a std::exception, else a fixed text.
std::string TextoDaExcecao(std::exception_ptr e);
// Shows an exception in a message box (caption = application title, error icon). An exception
// raised while an earlier one is being shown goes to stderr instead, so a handler that fails
// on every repaint cannot stack boxes without end.
void ReportarExcecao(std::exception_ptr e);

// The host's own objects. An event delivered to a marked object, or to an object below it in
// the same window (a child widget, a timer it owns), runs the host's handlers, which read the
// model: while a plug-in's code runs, that delivery counts as a host service (Thread.h). The
// main window and the host's other windows mark themselves. A window of its own below them (a
// plug-in's form opened over the main window) and whatever a plug-in makes are not the host's.
void MarcarObjetoDoHost(QObject* objeto);
bool ObjetoDoHost(const QObject* objeto);

class Aplicacao : public QApplication {
public:
    // Creates the application, sets LC_NUMERIC back to "C" (Qt may have changed it) and
    // installs the screen's services (UiQt.h, InstalarServicosDaTela).
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

} // namespace plat
