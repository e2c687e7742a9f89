#pragma once
// The job settings dialog of the wind wizard: the job texts and the force unit.
#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;

namespace zefira {

class TdlgConfig : public QDialog {
public:
    explicit TdlgConfig(QWidget* dono);
    QLineEdit *txtTrabalho = nullptr, *txtCliente = nullptr, *txtObra = nullptr, *txtResponsavel = nullptr;
    QComboBox* cmbUniForca = nullptr;

    // The unit is picked without regard to case; a unit that is none of the items selects none.
    void Preencher(const std::string& trabalho, const std::string& cliente, const std::string& obra,
                   const std::string& responsavel, const std::string& unidadeForca);
    // After OK: the texts, and the selected unit ("kgf" when none is selected).
    void Devolver(std::string& trabalho, std::string& cliente, std::string& obra, std::string& responsavel,
                  std::string& unidadeForca) const;
};

} // namespace zefira
