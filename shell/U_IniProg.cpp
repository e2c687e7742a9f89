#include "U_IniProg.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include "Texto.h"
#include "TextoQt.h"

TDlgProgresso* DlgProgresso = nullptr;

TDlgProgresso::TDlgProgresso(QWidget* dono) : QDialog(dono) {
    setObjectName("DlgProgresso");
    setWindowTitle(plat::AnsiParaQString("Indicador de Progresso"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    CGauge1 = new QProgressBar(this);
    CGauge1->setObjectName("CGauge1");
    CGauge1->setRange(0, 100);
    CGauge1->setValue(0);
    CGauge1->setFixedSize(345, 16);
    CGauge1->setTextVisible(false);
    layout->addWidget(CGauge1);
    setFixedSize(sizeHint());
}

void TDlgProgresso::Mostrar(const std::string& titulo) {
    setWindowTitle(plat::AnsiParaQString(titulo));
    show();
}

void TDlgProgresso::MoverGauge(int percentual) {
    CGauge1->setValue(percentual);
}

void TDlgProgresso::Esconder() {
    hide();
    // Closed, not only hidden: no window of it is left behind the main window once the work
    // ends; the next start makes it again.
    destroy();
}
