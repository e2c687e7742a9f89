#pragma once
// A Qt dialog as the modal form the UI services run (Ui.h): its caption and name, its modal
// run and the answer Enter gives.
#include "Ui.h"
#include "UiRoteiro.h"

#include <QDialog>

#include <functional>

namespace plat {

class FormularioQt : public FormularioModal {
public:
    explicit FormularioQt(QDialog& dialogo) : dialogo_(dialogo) {}
    QDialog& Dialogo() const { return dialogo_; }

    std::string Titulo() const override;
    std::string Nome() const override;
    int Executar() override;
    int ResponderPadrao() override;

private:
    QDialog& dialogo_;
};

// Runs the dialog through the current UI service and answers its modal result.
int ExecutarModal(QDialog& dialogo);

// A script step for a dialog (UiRoteiro::ResponderModal): `passo` gets the dialog itself.
UiRoteiro::FuncaoModal PassoDialogo(std::function<int(QDialog&)> passo);

} // namespace plat
