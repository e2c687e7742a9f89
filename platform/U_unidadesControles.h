#pragma once
// The unit helpers that touch widgets, shared by the editor's and the analysis library's
// dialogs; kept apart so that code without widgets (the model, the analysis engine) can use
// U_unidades.h alone. A "control" is any QWidget; the text-bearing ones are
// QLineEdit, QComboBox, QAbstractSpinBox and QLabel.
class QWidget;

// Enables or disables a control and paints its background white (enabled) or grey (disabled).
void AtivarControle(QWidget* controle, bool ativo);
// TextoParaFloat of the control's text; 0 for a null control or one without text.
float LerNumeroControle(const QWidget* controle);
// Makes a numeric edit drop the typed characters that FiltrarTeclaNumerica refuses. Control
// keys (Enter, Esc, Tab, editing and clipboard shortcuts) pass, so dialogs keep working.
void FiltrarTeclasNumericas(QWidget* controle);
