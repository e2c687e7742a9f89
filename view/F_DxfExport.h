#pragma once
// Options of the DXF export: which labels and whether the layer table go into the file, and
// the text height. The answers are kept in the options file "quelmar3d_dxf.cfg" (section
// "DxfExport") beside the settings, and offered again the next time. The form hands its
// answers to the exporter as plain options.
#include <QDialog>

#include <functional>
#include <string>
#include <string_view>

#include "C_DxfExport.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_DxfExport : public QDialog {
public:
    explicit TFrm_DxfExport(QWidget* pai = nullptr);

    // The options file in plat::PastaConfiguracao(), unless a path was set.
    static std::string CaminhoOpcoes();
    // Points the options file elsewhere (tests); "" restores the default place.
    static void DefinirCaminhoOpcoes(std::string_view caminho);

    // Icon; the options file into the controls (missing keys give their defaults; a damaged
    // file gives them where it could not be read, and AvisoOpcoes says so).
    void FormCreate();
    // The controls into the options file, then closes with OK. A text height that is not a
    // number is refused with the conversion error and the dialog stays open.
    void btOKClick();
    void btCancelarClick();
    // The text height as typed; false when it is not a number.
    bool AlturaTexto(float& altura) const;
    // The controls as export options; false when the text height is not a number.
    bool Opcoes(S_OpcoesDxf& opcoes) const;

    QGroupBox* GroupBox1 = nullptr; // "Exportar"
    QCheckBox* cbLayer = nullptr;
    QCheckBox* cbNos = nullptr;
    QCheckBox* cbBarras = nullptr;
    QCheckBox* cbPerfis = nullptr;
    QCheckBox* cbPerc = nullptr;
    QLabel* Label1 = nullptr; // "Altura do texto:"
    QLineEdit* edTextSize = nullptr;
    QPushButton* btOK = nullptr;
    QPushButton* btCancelar = nullptr;

    // Why the options file could not be read whole, "" when it could (FormCreate).
    std::string AvisoOpcoes;
};

// Shows the options dialog; true with the options when the user confirmed them. An options
// file that could not be read whole is said through `avisar` before the dialog shows.
bool PedirOpcoesDxf(S_OpcoesDxf& opcoes, const std::function<void(const std::string&)>& avisar);
