// The control-enabling routine of the layer dialog.
#include "Controles.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "AplicacaoTeste.h"

TEST(Layers, HabilitarControle) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    QLineEdit edicao;
    // Read before either call. QApplication::palette gives the application's palette for this
    // widget class, not the widget's own, so both rounds compare against colours the calls should
    // not have altered.
    const QPalette sistema = QApplication::palette(&edicao);
    HabilitarControle(&edicao, false);
    EXPECT_FALSE(edicao.isEnabled());
    EXPECT_EQ(edicao.palette().color(QPalette::Base), sistema.color(QPalette::Active, QPalette::Button));
    HabilitarControle(&edicao, true);
    EXPECT_TRUE(edicao.isEnabled());
    EXPECT_EQ(edicao.palette().color(QPalette::Base), sistema.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(edicao.palette().color(QPalette::Text), sistema.color(QPalette::Active, QPalette::WindowText));
    // A null widget must be tolerated: the test passes if this call simply returns.
    HabilitarControle(nullptr, true);
}
