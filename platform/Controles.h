#pragma once
// Helpers on the controls of forms.
class QWidget;

// Shows a control as enabled or disabled: its enabled state, the window colour as its
// background when enabled and the button-face colour when disabled, the window-text colour
// for its text.
void HabilitarControle(QWidget* controle, bool habilitado);
