#pragma once
// The load-states form ("Quelmar / Estados de Ações"): adds, renames, deletes and reorders the
// model's load states. It works on its own copy of the state list, each entry remembering the
// model state it stands for; only "&Ok" writes the result into the model, in one undo step,
// with the loads and the combinations' factors following their states. "&Cancela" leaves the
// model as it was. Locked states (generated ones such as the self-weight state) can be neither
// renamed nor deleted.
//
// The rules live in CEdicaoEstados (the view's), tested without a window; TFrm_Carregamentos
// moves its list and panel into the widgets.
#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

#include "C_EdicaoEstados.h"

class CGfx3D;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class TFrm_Carregamentos : public QDialog {
public:
    explicit TFrm_Carregamentos(QWidget* dono = nullptr);

    // Fills the list from the view's model, focuses its current state and runs the form
    // modally; the modal result.
    int Executar(CGfx3D& vista);
    // The widgets from the rules' state, and back.
    void Atualizar();

    void Btn_AdicionarClick();
    void Btn_ExcluitClick();
    void Btn_RenomearClick();
    void Btn_upClick();
    void Btn_downClick();
    void Btn_OkClick();
    void Btn_CancelaClick();
    void Btn_OkAdClick();
    void Btn_DesisteAdClick();

    // Esc gives up the name panel while it is open.
    void reject() override;

    CEdicaoEstados Edicao;
    CGfx3D* Gfx3D = nullptr;
    QListWidget* LstBx_Cargas = nullptr;
    QPushButton* Btn_Adicionar = nullptr;
    QPushButton* Btn_Excluit = nullptr;
    QPushButton* Btn_Renomear = nullptr;
    QPushButton* Btn_up = nullptr;
    QPushButton* Btn_down = nullptr;
    QPushButton* Btn_Ok = nullptr;
    QPushButton* Btn_Cancela = nullptr;
    QWidget* Pnl_AdicCar = nullptr;
    QLineEdit* Edt_NomeCar = nullptr;
    QPushButton* Btn_OkAd = nullptr;
    QPushButton* Btn_DesisteAd = nullptr;

private:
    // The focus and the edit into the rules, the rule, the rules' state back into the widgets.
    void Acao(bool (CEdicaoEstados::*regra)());
    void LerFoco();
};

// Runs the form on the view with the locked state names (the main window's hook).
void ExecutarCarregamentos(CGfx3D& vista, const std::vector<std::string>& estadosTravados);
