#include "FormularioQt.h"

#include "TextoQt.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <stdexcept>

namespace plat {

namespace {

// The button Enter would press: an enabled default push button, else the accepting button
// of a button box (Qt makes it the default only once the form is shown). Only the form's own:
// a dialog it owns is a window of its own, whose buttons answer that dialog.
QPushButton* BotaoPadraoDoFormulario(QDialog& f) {
    const auto botoes = f.findChildren<QPushButton*>();
    for (QPushButton* b : botoes)
        if (b->window() == &f && b->isDefault() && b->isEnabled()) return b;
    for (QDialogButtonBox* caixa : f.findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : caixa->window() == &f ? caixa->buttons() : QList<QAbstractButton*>()) {
            const auto papel = caixa->buttonRole(b);
            auto* pb = qobject_cast<QPushButton*>(b);
            if (pb && pb->isEnabled() &&
                (papel == QDialogButtonBox::AcceptRole || papel == QDialogButtonBox::YesRole))
                return pb;
        }
    return nullptr;
}

int ResultadoModal(int r) {
    return r == QDialog::Rejected ? static_cast<int>(IDCANCEL) : r;
}

} // namespace

std::string FormularioQt::Titulo() const {
    return QStringParaAnsi(dialogo_.windowTitle());
}

std::string FormularioQt::Nome() const {
    return QStringParaAnsi(dialogo_.objectName());
}

int FormularioQt::Executar() {
    return ResultadoModal(dialogo_.exec());
}

int FormularioQt::ResponderPadrao() {
    constexpr int kAberto = -0x51A7; // no done() yet
    QPushButton* padrao = BotaoPadraoDoFormulario(dialogo_);
    if (!padrao) {
        dialogo_.accept();
        return IDOK;
    }
    dialogo_.setResult(kAberto);
    padrao->click();
    if (dialogo_.result() == kAberto) {
        dialogo_.reject(); // the form refused its default answer (a check failed)
        return IDCANCEL;
    }
    return ResultadoModal(dialogo_.result());
}

int ExecutarModal(QDialog& dialogo) {
    FormularioQt formulario(dialogo);
    return Ui().ExecutarModal(formulario);
}

UiRoteiro::FuncaoModal PassoDialogo(std::function<int(QDialog&)> passo) {
    return [passo = std::move(passo)](FormularioModal& formulario) {
        auto* qt = dynamic_cast<FormularioQt*>(&formulario);
        if (!qt) throw ErroRoteiro("roteiro: passo de diálogo para um formulário que não é um diálogo");
        return passo(qt->Dialogo());
    };
}

} // namespace plat
