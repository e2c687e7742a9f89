#pragma once
// The tool form's window: shows the records of TFrm_Ferramentas as widgets (each named after
// its control) and hands the user's clicks, keys and choices back to the form's handlers,
// then shows the records again. It owns the program's one form, Frm_Ferramentas.
#include <QDialog>
#include <QImage>

#include <map>
#include <string>

#include "F_Ferramentas.h"

class QPushButton;
class QWidget;

class TJanelaFerramentas : public QDialog, public JanelaFerramentas {
public:
    explicit TJanelaFerramentas(QWidget* dono);
    ~TJanelaFerramentas() override;

    TFrm_Ferramentas& Form() { return form_; }
    // Shows the records: texts, ticks, enabled and visible states, places and the size.
    void Sincronizar();
    int ExecutarModal() override;
    QWidget* Widget(const std::string& nome) const;

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CriarWidget(const SControle& c);
    void PosicionarBotoes();

    TFrm_Ferramentas form_;
    std::map<std::string, QWidget*> widgets_;
    QWidget* Panel6 = nullptr;
    bool sincronizando_ = false;
};

// The load-shape pictures (1..6) of the distributed-load panel, 103 x 72 on a transparent
// background, and the support symbols of the support panel (0 fixed, 1 pinned, 2 roller).
QImage DesenharFormaCarga(int forma);
QImage DesenharSimboloApoio(int tipo);
