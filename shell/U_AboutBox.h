#pragma once
// The about box, which also serves as the timed splash at start-up.
#include <QDialog>

class QLabel;
class QTimer;

class TFrm_AboutBox : public QDialog {
public:
    explicit TFrm_AboutBox(QWidget* dono);
    // The splash: no border, and clicks on the picture do nothing.
    void ModoSplash();
    void IniciarTemporizador();
    void Image1Click();
    void Timer1Timer();

    // The splash cannot be closed by the user, Esc included.
    void reject() override {
        if (FecharAoClicar) QDialog::reject();
    }

    QLabel* Image1 = nullptr;
    QLabel* lbl_versao = nullptr;
    QLabel* ltestes = nullptr;
    QTimer* Timer1 = nullptr;
    bool FecharAoClicar = true;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
};
