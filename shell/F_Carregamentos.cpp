/*
 * Connects the widgets of the load-states window to Edicao, which holds the list, the focused row,
 * the typed name and the name mode. Most clicks follow one loop: LerFoco copies the selection and
 * the name text into Edicao, one of its rules runs, and Atualizar redraws every widget from the
 * result. The widgets therefore hold no state of their own beyond the latest selection and typing.
 * ExecutarCarregamentos is the way in: it registers the locked names, then Executar loads the
 * model's list and shows the window.
 */
#include "F_Carregamentos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <initializer_list>

#include "C_Carregamentos.h"
#include "C_Gfx3D.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

// ---------------------------------------------------------------------------------------------
// Window

namespace {

// Auto-default is switched off because a QDialog otherwise lets the focused button take over
// Enter; here only the setDefault calls in Atualizar decide that.
QPushButton* Botao(QWidget* pai, const char* nome, const char* texto) {
    auto* b = new QPushButton(plat::AnsiParaQString(texto), pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrm_Carregamentos::TFrm_Carregamentos(QWidget* dono) : QDialog(dono) {
    setObjectName("Frm_Carregamentos");
    setWindowTitle(plat::AnsiParaQString("Quelmar / Estados de Ações"));
    setModal(true);

    LstBx_Cargas = new QListWidget(this);
    LstBx_Cargas->setObjectName("LstBx_Cargas");
    Btn_Adicionar = Botao(this, "Btn_Adicionar", "&Adicionar");
    Btn_Adicionar->setToolTip(plat::AnsiParaQString("Inclui um estado de carga"));
    Btn_Excluit = Botao(this, "Btn_Excluit", "&Excluir");
    Btn_Excluit->setToolTip(plat::AnsiParaQString("Exclui o estado de carga selecionado"));
    Btn_Renomear = Botao(this, "Btn_Renomear", "&Renomear");
    Btn_up = Botao(this, "Btn_up", "/\\");
    Btn_down = Botao(this, "Btn_down", "\\/");
    Btn_Ok = Botao(this, "Btn_Ok", "&Ok");
    Btn_Cancela = Botao(this, "Btn_Cancela", "&Cancela");

    Pnl_AdicCar = new QWidget(this);
    Pnl_AdicCar->setObjectName("Pnl_AdicCar");
    auto* rotulo = new QLabel(plat::AnsiParaQString("Nome:"), Pnl_AdicCar);
    Edt_NomeCar = new QLineEdit(Pnl_AdicCar);
    Edt_NomeCar->setObjectName("Edt_NomeCar");
    Edt_NomeCar->setMaxLength(CEdicaoEstados::TamanhoMaximoNome);
    Btn_OkAd = Botao(Pnl_AdicCar, "Btn_OkAd", "Confirma");
    Btn_DesisteAd = Botao(Pnl_AdicCar, "Btn_DesisteAd", "Desiste");
    auto* painel = new QHBoxLayout(Pnl_AdicCar);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addWidget(rotulo);
    painel->addWidget(Edt_NomeCar, 1);
    painel->addWidget(Btn_OkAd);
    painel->addWidget(Btn_DesisteAd);

    auto* botoes = new QVBoxLayout;
    for (QPushButton* b : {Btn_Adicionar, Btn_Excluit, Btn_Renomear, Btn_up, Btn_down})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(Btn_Ok);
    botoes->addWidget(Btn_Cancela);
    auto* g = new QGridLayout(this);
    g->addWidget(LstBx_Cargas, 0, 0);
    g->addLayout(botoes, 0, 1);
    g->addWidget(Pnl_AdicCar, 1, 0, 1, 2);

    connect(Btn_Adicionar, &QPushButton::clicked, this, [this] { Btn_AdicionarClick(); });
    connect(Btn_Excluit, &QPushButton::clicked, this, [this] { Btn_ExcluitClick(); });
    connect(Btn_Renomear, &QPushButton::clicked, this, [this] { Btn_RenomearClick(); });
    connect(Btn_up, &QPushButton::clicked, this, [this] { Btn_upClick(); });
    connect(Btn_down, &QPushButton::clicked, this, [this] { Btn_downClick(); });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { Btn_OkClick(); });
    connect(Btn_Cancela, &QPushButton::clicked, this, [this] { Btn_CancelaClick(); });
    connect(Btn_OkAd, &QPushButton::clicked, this, [this] { Btn_OkAdClick(); });
    connect(Btn_DesisteAd, &QPushButton::clicked, this, [this] { Btn_DesisteAdClick(); });
    connect(LstBx_Cargas, &QListWidget::itemDoubleClicked, this, [this] { Btn_RenomearClick(); });
    // Comes last because Atualizar touches nearly every widget created above.
    Atualizar();
}

void TFrm_Carregamentos::Atualizar() {
    const CEdicaoEstados& e = Edicao;
    {
        // Clearing and refilling the list moves its current row, so its signals stay silent until
        // the block ends.
        const QSignalBlocker bloqueio(LstBx_Cargas);
        LstBx_Cargas->clear();
        for (const SEstadoEditado& estado : e.Lista)
            LstBx_Cargas->addItem(plat::AnsiParaQString(estado.Nome));
        // A focus of -1 leaves no row selected.
        LstBx_Cargas->setCurrentRow(e.Foco);
    }
    // Name mode: the panel and its two buttons take over Enter and Esc.
    Pnl_AdicCar->setVisible(e.ModoEdicao);
    // Everything outside the name panel is locked while a name is typed. LerFoco relies on the
    // list's enabled state to tell the two modes apart.
    for (QWidget* w : std::initializer_list<QWidget*>{LstBx_Cargas, Btn_Adicionar, Btn_Excluit, Btn_Renomear,
                                                      Btn_up, Btn_down, Btn_Ok, Btn_Cancela})
        w->setEnabled(!e.ModoEdicao);
    Btn_Ok->setDefault(!e.ModoEdicao);
    Btn_OkAd->setDefault(e.ModoEdicao);
    // LerFoco has stored the typed text in Edicao.Nome before a rule runs, so it comes back here
    // unless the rule changed it.
    Edt_NomeCar->setText(plat::AnsiParaQString(e.Nome));
    if (e.ModoEdicao) Edt_NomeCar->setFocus();
}

// The rule's result is not used: the redraw happens whether it accepted or refused, since Edicao
// holds the truth in both cases.
void TFrm_Carregamentos::Acao(bool (CEdicaoEstados::*regra)()) {
    LerFoco();
    (Edicao.*regra)();
    Atualizar();
}

void TFrm_Carregamentos::LerFoco() {
    // In name mode the list is disabled and Foco belongs to the rules, so the row shown must not
    // overwrite it.
    if (LstBx_Cargas->isEnabled()) Edicao.Foco = LstBx_Cargas->currentRow();
    Edicao.Nome = plat::QStringParaAnsi(Edt_NomeCar->text());
}

// Needs a view with a model, which ExecutarCarregamentos checks. The view is kept by pointer for
// Btn_OkClick and has to outlive the form.
int TFrm_Carregamentos::Executar(CGfx3D& vista) {
    Gfx3D = &vista;
    Edicao.Carregar(vista.Modelo->Carregamentos);
    Atualizar();
    return plat::ExecutarModal(*this);
}

void TFrm_Carregamentos::Btn_AdicionarClick() {
    Acao(&CEdicaoEstados::Adicionar);
}

void TFrm_Carregamentos::Btn_ExcluitClick() {
    Acao(&CEdicaoEstados::Excluir);
}

void TFrm_Carregamentos::Btn_RenomearClick() {
    Acao(&CEdicaoEstados::Renomear);
}

void TFrm_Carregamentos::Btn_upClick() {
    Acao(&CEdicaoEstados::Subir);
}

void TFrm_Carregamentos::Btn_downClick() {
    Acao(&CEdicaoEstados::Descer);
}

void TFrm_Carregamentos::Btn_OkClick() {
    LerFoco();
    // When Aplicar refuses, the window stays open with the edited list intact.
    if (Gfx3D && Edicao.Aplicar(*Gfx3D)) accept();
}

void TFrm_Carregamentos::Btn_CancelaClick() {
    // Calls the base class directly; this button is disabled in name mode, so there is no open
    // panel to give up first.
    QDialog::reject();
}

void TFrm_Carregamentos::Btn_OkAdClick() {
    Acao(&CEdicaoEstados::Confirmar);
}

// Does not go through Acao: the typed name is being dropped, so there is no point in reading it
// into Edicao.
void TFrm_Carregamentos::Btn_DesisteAdClick() {
    Edicao.Desistir();
    Atualizar();
}

// QDialog sends both Esc and the window's close button here, so with the panel open the first one
// closes only the panel and the second closes the window.
void TFrm_Carregamentos::reject() {
    if (Edicao.ModoEdicao)
        Btn_DesisteAdClick();
    else
        QDialog::reject();
}

void ExecutarCarregamentos(CGfx3D& vista, const std::vector<std::string>& estadosTravados) {
    if (!vista.Modelo) return;
    TFrm_Carregamentos form;
    // The locked names go in before the list is loaded and the window opens, so they are in place
    // for the first click.
    for (const std::string& nome : estadosTravados)
        form.Edicao.EstadosTravados.Add(nome);
    form.Executar(vista);
}
