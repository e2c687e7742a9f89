// The clipboard service: the desktop's clipboard in Windows-1252, and the scripted one.
#include "AreaTransferenciaQt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "AplicacaoTeste.h"

// Checks the clipboard service at two levels. Text set through the Qt implementation is compared
// with what QGuiApplication's own clipboard then holds, and a scripted clipboard is swapped in
// behind the global accessor and taken out again.
TEST(AreaTransferencia, DesktopGuardaTextoWindows1252EVazioEsvazia) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    plat::AreaTransferenciaQt area;
    area.DefinirTexto("Galp\xE3o\tx\r\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"Galp\u00e3o\tx\r\n"));
    EXPECT_EQ(area.Texto(), "Galp\xE3o\tx\r\n");
    area.DefinirTexto("");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(area.Texto(), "");
}

TEST(AreaTransferencia, ServicoInstaladoEDevolvido) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr); // the application installs the desktop's clipboard
    plat::AreaTransferenciaRoteiro roteiro("LINE\t0");
    plat::DefinirAreaTransferencia(&roteiro);
    EXPECT_EQ(plat::AreaTransferencia().Texto(), "LINE\t0");
    plat::AreaTransferencia().DefinirTexto("a");
    plat::AreaTransferencia().DefinirTexto("");
    EXPECT_EQ(roteiro.Definidos(), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(roteiro.Texto(), "");
    // Null brings the desktop's clipboard back, as the cast below confirms. It has to happen
    // before roteiro goes out of scope, since the service was given the address of this local.
    plat::DefinirAreaTransferencia(nullptr);
    EXPECT_NE(dynamic_cast<plat::AreaTransferenciaQt*>(&plat::AreaTransferencia()), nullptr);
}
