#pragma once
// The program's one progress window: a caption and a gauge from 0 to 100, shown without
// blocking while long operations work on the user-interface thread.
#include <QDialog>

#include "ServicosShell.h"

class QProgressBar;

class TDlgProgresso : public QDialog, public CProgressoBase {
public:
    explicit TDlgProgresso(QWidget* dono = nullptr);
    QProgressBar* CGauge1 = nullptr;

protected:
    void Mostrar(const std::string& titulo) override;
    void MoverGauge(int percentual) override;
    void Esconder() override;
};

// The instance created at start-up; null before and after.
extern TDlgProgresso* DlgProgresso;
