/*
 * Paints, reads and filters the text-bearing widgets of dialogs. Each function stands alone, takes
 * a plain QWidget and tolerates null. The reader finds the text by trying the widget classes in
 * turn; the key filter is an object installed on the widget, which judges each key press before
 * the widget sees it.
 */
#include "U_unidadesControles.h"

#include "Texto.h"
#include "TextoQt.h"
#include "NumeroDigitado.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

void AtivarControle(QWidget* controle, bool ativo) {
    if (!controle) return;
    controle->setEnabled(ativo);
    const QColor cor = ativo ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x80, 0x80, 0x80); // clWhite, clGray
    QPalette paleta = controle->palette();
    // A disabled widget paints from the Disabled group, so setting one group alone would leave the
    // grey unseen. Edits fill with Base, labels with Window.
    for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paleta.setColor(grupo, QPalette::Base, cor);
        paleta.setColor(grupo, QPalette::Window, cor);
    }
    controle->setPalette(paleta);
}

float LerNumeroControle(const QWidget* controle) {
    QString texto;
    if (const auto* edit = qobject_cast<const QLineEdit*>(controle))
        texto = edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(controle))
        texto = combo->currentText();
    else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(controle))
        texto = spin->text();
    else if (const auto* rotulo = qobject_cast<const QLabel*>(controle))
        texto = rotulo->text();
    else
        return 0;
    return TextoParaFloat(plat::QStringParaAnsi(texto));
}

namespace {

class CFiltroNumerico : public QObject {
public:
    explicit CFiltroNumerico(QObject* pai) : QObject(pai) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tecla = static_cast<QKeyEvent*>(evento);
            const std::string texto = plat::QStringParaAnsi(tecla->text());
            for (const char c : texto) {
                const auto u = static_cast<unsigned char>(c);
                // Enter arrives as 0x0D and passes, and a key without text never enters the loop.
                // One refused character drops the whole key press.
                if (u >= 0x20 && u != 0x7F && FiltrarTeclaNumerica(c) == 0) return true;
            }
        }
        return QObject::eventFilter(alvo, evento);
    }
};

} // namespace

void FiltrarTeclasNumericas(QWidget* controle) {
    if (!controle) return;
    // The control is the filter's parent, so the filter is deleted with it.
    controle->installEventFilter(new CFiltroNumerico(controle));
}
