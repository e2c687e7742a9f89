// The structure generator's form, asked through the host's user-interface service, so a batch
// run takes its default answer like every other form of the program.
#include "gerador.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

namespace {

// The form is the parent of the field and deletes it, so callers keep the pointer only while the
// form lives.
QDoubleSpinBox* Medida(QDialog& form, const char* nome, double valor) {
    auto* campo = new QDoubleSpinBox(&form);
    campo->setObjectName(nome);
    // Range and decimals come before the value because setValue clamps and rounds to them: 0.2
    // would show as 0.50, and 4.567 as 4.57.
    campo->setRange(0.5, 100.0);
    campo->setDecimals(2);
    campo->setSuffix(QStringLiteral(" m"));
    campo->setValue(valor);
    return campo;
}

} // namespace

bool PerguntarCaixa(void* janelaHost, SDadosCaixa& dados) {
    // The void pointer must have been made from a QWidget*, since this cast neither checks nor
    // adjusts it.
    QDialog form(static_cast<QWidget*>(janelaHost));
    form.setObjectName("Frm_GeradorEstrutura");
    form.setWindowTitle(plat::AnsiParaQString("Gerador de estrutura 3D"));
    auto* layout = new QFormLayout(&form);
    QDoubleSpinBox* vaoX = Medida(form, "Ed_VaoX", dados.VaoX);
    QDoubleSpinBox* vaoY = Medida(form, "Ed_VaoY", dados.VaoY);
    QDoubleSpinBox* altura = Medida(form, "Ed_Altura", dados.Altura);
    layout->addRow(plat::AnsiParaQString("Vão na direção X:"), vaoX);
    layout->addRow(plat::AnsiParaQString("Vão na direção Y:"), vaoY);
    layout->addRow(plat::AnsiParaQString("Altura dos pilares:"), altura);
    auto* botoes = new QDialogButtonBox(&form);
    QPushButton* gerar = botoes->addButton(plat::AnsiParaQString("Gerar"), QDialogButtonBox::AcceptRole);
    gerar->setObjectName("Btn_Gerar");
    gerar->setDefault(true);
    botoes->addButton(plat::AnsiParaQString("Cancelar"), QDialogButtonBox::RejectRole)
        ->setObjectName("Btn_Cancelar");
    // The box only emits signals by button role; without these two connections neither button
    // would close the form.
    QObject::connect(botoes, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    layout->addRow(botoes);
    // Leaving here keeps the caller's values untouched; on acceptance all three are overwritten,
    // rounded to two decimals even if nobody edited them.
    if (plat::ExecutarModal(form) != plat::IDOK) return false;
    dados.VaoX = vaoX->value();
    dados.VaoY = vaoY->value();
    dados.Altura = altura->value();
    return true;
}
