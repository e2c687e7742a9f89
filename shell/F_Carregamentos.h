#pragma once
// The load-states form ("Quelmar / Estados de Ações"): adds, renames, deletes and reorders the
// model's load states. It works on its own copy of the state list, each entry remembering the
// model state it stands for; only "&Ok" writes the result into the model, in one undo step,
// with the loads and the combinations' factors following their states. "&Cancela" leaves the
// model as it was. Locked states (generated ones such as the self-weight state) can be neither
// renamed nor deleted.
//
// The rules live in CEdicaoEstados, tested without a window; TFrm_Carregamentos moves its
// list and panel into the widgets.
#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

#include "ListaTextos.h"

class CCarregamentos;
class CGfx3D;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// One entry of the form's list: the name shown and the model state it stands for (-1: a state
// added in the form).
struct SEstadoEditado {
    std::string Nome;
    int Origem = -1;
};

class CEdicaoEstados {
public:
    // The name edit holds at most this many characters.
    static constexpr int TamanhoMaximoNome = 19;

    // The list from the model's states, focused on its current state; list mode.
    void Carregar(const CCarregamentos& carregamentos);
    // Not among the locked names, compared without regard to case.
    bool NomeLivre(std::string_view nome) const;

    // "&Adicionar": presets the name with "Estado" and the next number and opens the panel;
    // with 250 entries it shows the limit instead (false).
    bool Adicionar();
    // "&Renomear" or a double click: opens the panel on the focused entry when it is free.
    bool Renomear();
    // "Confirma": the panel's name (cut to TamanhoMaximoNome) is appended, or replaces the
    // focused entry's name; refused, the panel staying open, when a name involved is locked.
    bool Confirmar();
    // "Desiste": the panel closes and its name is emptied.
    void Desistir();
    // "&Excluir": the focused entry goes after the user's Yes, the focus moving to the first
    // entry. Nothing for a locked entry; refused with a message for the only entry.
    bool Excluir();
    // "/\" and "\/": the focused entry changes places with its neighbour, the focus with it.
    bool Subir();
    bool Descer();
    // "&Ok": an undo snapshot, then the model's states become the list (names, order, loads,
    // combination factors), its current state the focused entry; the view is refreshed.
    bool Aplicar(CGfx3D& vista);

    plat::ListaTextos EstadosTravados; // filled by the caller
    std::vector<SEstadoEditado> Lista;
    int Foco = 0;             // the focused entry, -1 none
    bool ModoEdicao = false;  // the name panel is open
    bool Renomeando = false;  // the panel renames the focused entry (else it adds one)
    std::string Nome;         // the panel's name

private:
    void AbrirPainel(std::string nome, bool renomeando);
    bool Trocar(int vizinho);
};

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
