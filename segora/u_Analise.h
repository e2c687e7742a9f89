#pragma once
// The analysis options and combinations dialog shown before every run. Its rules live in
// CRegrasAnalise; the window builds the named controls, shows the rules' state and hands them
// every click and edit.
#include "S_PlugInModule.h"
#include "u_AnaliseRegras.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QWidget;

namespace segora {

class TFrm_Analise : public QDialog {
public:
    explicit TFrm_Analise(QWidget* dono = nullptr);

    CRegrasAnalise Regras;

    void DefinirNomeBase(std::string nome) { Regras.DefinirNomeBase(std::move(nome)); }
    void DefinirPlugIn(const S_PlugInModule* plugIn);
    void CarregarCombinacoes();
    // 1 only after "&Envoltória" wrote everything into the host.
    int Tag() const { return Regras.Tag; }
    const std::vector<Hipotese>& Combinacoes() const { return Regras.Combinacoes; }
    bool CopiasGeradas() const { return Regras.CopiasGeradas; }

    QListWidget* CKL_Comb = nullptr;
    QListWidget* lb_comb = nullptr;
    QPushButton *But_Add = nullptr, *But_Del = nullptr, *But_Update = nullptr, *Button1 = nullptr;
    QPushButton *But_OK = nullptr, *But_Cancel = nullptr;
    QCheckBox *cbx_a2o = nullptr, *cbx_cabo = nullptr, *cbx_fatorEI = nullptr, *cb_sr = nullptr;
    QSpinBox* ed_soIncConv = nullptr;
    QLineEdit *ed_conv = nullptr, *ed_fatorEI = nullptr;
    QComboBox* cmb_temp = nullptr;
    QScrollArea* gb_items = nullptr;

    // The row controls of state n.
    struct Linha {
        QCheckBox* estado = nullptr;
        QLineEdit* gama = nullptr;
        QLineEdit* psi0 = nullptr;
        QLineEdit* psi12 = nullptr;
    };
    std::vector<Linha> Linhas;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void Mostrar();
    void CriarLinhas();
    // The option controls as the user left them go into the rules.
    void LerOpcoes();
    // The same and the rows' texts and checks, before "&Envoltória" acts.
    void LerControles();
    void Executar(const std::function<void()>& acao);
    void But_OKClick();

    QGroupBox *GroupBox1 = nullptr, *GroupBox5 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr,
              *GroupBox2 = nullptr;
    QWidget *Panel1 = nullptr, *Panel2 = nullptr, *conteudoLinhas_ = nullptr;
    QLabel* Label8 = nullptr;
    bool mostrando_ = false;
};

} // namespace segora
