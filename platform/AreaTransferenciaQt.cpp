/*
 * Reads and writes the desktop clipboard, converting between the program's Windows-1252 texts and
 * Qt's Unicode strings.
 */
#include "AreaTransferenciaQt.h"

#include "TextoQt.h"

#include <QClipboard>
#include <QGuiApplication>

namespace plat {

namespace {

QClipboard* AreaDoDesktop() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

std::string AreaTransferenciaQt::Texto() {
    QClipboard* area = AreaDoDesktop();
    return area ? QStringParaAnsi(area->text()) : std::string();
}

void AreaTransferenciaQt::DefinirTexto(std::string_view texto) {
    QClipboard* area = AreaDoDesktop();
    if (!area) return;
    // Clearing comes first so that an empty text still empties the clipboard instead of leaving
    // the old content.
    area->clear();
    if (!texto.empty()) area->setText(AnsiParaQString(texto));
}

} // namespace plat
