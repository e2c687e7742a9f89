/*
 * Repaints a control through its palette so that its background follows the enabled flag while its
 * text keeps the normal colour.
 */
#include "Controles.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

void HabilitarControle(QWidget* controle, bool habilitado) {
    if (!controle) return;
    controle->setEnabled(habilitado);
    // The system colours, not the control's own palette, which a previous call changed.
    const QPalette sistema = QApplication::palette(controle);
    const QColor fundo = sistema.color(QPalette::Active, habilitado ? QPalette::Base : QPalette::Button);
    const QColor texto = sistema.color(QPalette::Active, QPalette::WindowText);
    QPalette p = controle->palette();
    // All three groups get the same colours, because Qt draws a disabled widget from the Disabled
    // group, whose text would otherwise look greyed.
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(grupo, QPalette::Base, fundo);
        p.setColor(grupo, QPalette::Window, fundo);
        p.setColor(grupo, QPalette::Text, texto);
        p.setColor(grupo, QPalette::WindowText, texto);
    }
    controle->setAutoFillBackground(true);
    controle->setPalette(p);
}
