#pragma once
// "Solicitações Máximas": the largest internal forces over the chosen bars (see F_DMaximo.h).
#include "F_DMaximo.h"

class QToolButton;

class TFrm_SMaximas : public QDialog {
public:
    // Headers from the current units; every cell "0".
    explicit TFrm_SMaximas(QWidget* dono = nullptr);

    // Rows 0..6: compression, tension, shear y, shear z, torsion, moment y, moment z.
    void AtualizarGrade();
    void SB_SairClick();

    CTabelaExtremos Tabela;
    QTableWidget* Grid_SMaximas = nullptr;
    std::vector<QLabel*> Rotulos; // Label1 .. Label10
    QToolButton* SB_Sair = nullptr;
};

// The form a results command has open; null otherwise.
extern TFrm_SMaximas* Frm_SMaximas;
