/*
 * Drives real Qt widgets without a visible window to check enabling, number reading and key
 * filtering. Each test first makes sure the application object exists, then acts on local widgets
 * and inspects their state. Key presses are delivered synchronously, so no event loop runs.
 */
#include "U_unidadesControles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// One application object per test program; widgets need it.
void GarantirAplicacao() {
    // Qt allows a single application object per process, so later calls must do nothing.
    if (QCoreApplication::instance()) return;
    // Must precede the constructor, which reads the variable; a platform chosen by the user is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they must outlive it.
    static int argc = 1;
    static char nome[] = "test_common";
    static char* argv[] = {nome, nullptr};
    new QApplication(argc, argv); // lives until the process ends
}

// Line edits insert the event's text, not its key code, so both must be given.
void Teclar(QWidget* w, int tecla, const QString& texto) {
    QKeyEvent ev(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &ev);
}

TEST(UnidadesControles, AtivarControlePintaBrancoOuCinza) {
    GarantirAplicacao();
    QLineEdit edit;
    AtivarControle(&edit, false);
    EXPECT_FALSE(edit.isEnabled());
    EXPECT_EQ(edit.palette().color(QPalette::Disabled, QPalette::Base), QColor(0x80, 0x80, 0x80));
    AtivarControle(&edit, true);
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    AtivarControle(nullptr, true);
}

TEST(UnidadesControles, LerNumeroControle) {
    GarantirAplicacao();
    QLineEdit edit("12.5");
    EXPECT_EQ(LerNumeroControle(&edit), 12.5f);
    edit.setText("1,5");
    EXPECT_EQ(LerNumeroControle(&edit), 0.0f);
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText("-3e2");
    EXPECT_EQ(LerNumeroControle(&combo), -300.0f);
    QLabel rotulo("0.25");
    EXPECT_EQ(LerNumeroControle(&rotulo), 0.25f);
    // A plain widget has no text to read and gives 0, as does null.
    QWidget vazio;
    EXPECT_EQ(LerNumeroControle(&vazio), 0.0f);
    EXPECT_EQ(LerNumeroControle(nullptr), 0.0f);
}

TEST(UnidadesControles, EditNumericoDescartaTeclasRecusadas) {
    GarantirAplicacao();
    QLineEdit edit;
    FiltrarTeclasNumericas(&edit);
    Teclar(&edit, Qt::Key_Minus, "-");
    Teclar(&edit, Qt::Key_1, "1");
    Teclar(&edit, Qt::Key_A, "a");
    Teclar(&edit, Qt::Key_Comma, ",");
    Teclar(&edit, Qt::Key_Period, ".");
    Teclar(&edit, Qt::Key_5, "5");
    Teclar(&edit, Qt::Key_Space, " ");
    EXPECT_EQ(edit.text(), "-1.5");
    // Backspace arrives as a character too, so the filter must let it through for editing to work.
    Teclar(&edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit.text(), "-1.");
}

} // namespace
