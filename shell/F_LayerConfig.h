#pragma once
// The layer editor: edits the model's layers in place (name, enabled and visible switches,
// colour, line type, fill), adds layers and removes those that hold nothing, unless the caller
// refuses it (a plug-in runs). Layer "0" keeps its name and stays. OK is refused while two layers share a name (case aside); Cancel reverts
// nothing, the caller's undo snapshot is the way back.
#include <QCheckBox>
#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "F_Configuracao.h"

class CLayer;
class CListaLayer;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The colour swatch of a layer: its colour painted with the fill's brush.
class TAmostraLayer : public QWidget {
public:
    TAmostraLayer(QWidget* pai, const char* nome);
    std::int32_t Cor = 0;           // 0x00BBGGRR
    std::uint8_t Preenchimento = 0; // brush-style code
    bool Misto = false;             // the layers shown differ: button face, solid
    std::function<void()> AoClicar;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

class TFrm_LayerConfig : public QDialog {
public:
    explicit TFrm_LayerConfig(QWidget* dono = nullptr);

    // Filled by the caller; required.
    CListaLayer* Layers = nullptr;
    FuncaoLerOpcao OnLerOpcao;
    FuncaoDefinirOpcao OnDefinirOpcao;
    // Asked before a layer goes: true when its removal is refused (the layers after it would
    // move up under a plug-in that names them by their places), the reason told by the caller.
    std::function<bool()> RecusarRemocao;

    // false, showing nothing, when a field is missing; else runs the form modally and
    // answers true however it was closed.
    bool Executar();
    void PreencherLista();
    // The properties of the selected entries into the controls.
    void LB_LayerNameClick();
    void HabilitarControles();
    void But_AddClick();
    void But_RemoveClick();
    // Closes unless two layers share a name.
    void But_OKClick();
    void Sha_LayerColorClick();

    // The entry of a stored fill code (the fill list's entries are CLayer::CodigosPreenchimento);
    // -1 for a code without an entry.
    static int EntradaPreenchimento(std::uint8_t codigo);

    QListWidget* LB_LayerName = nullptr;
    QLineEdit* Edt_LayerName = nullptr;
    QCheckBox* CB_LayerEnabled = nullptr;
    QCheckBox* CB_LayerVisible = nullptr;
    TAmostraLayer* Sha_LayerColor = nullptr;
    QComboBox* CB_LayerLineType = nullptr;
    QLabel* Label_Fill = nullptr;
    QComboBox* CB_LayerFill = nullptr;
    QPushButton* But_Add = nullptr;
    QPushButton* But_Remove = nullptr;
    QPushButton* But_OK = nullptr;
    QPushButton* But_Cancel = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // Every selected layer plus the focused one.
    std::vector<CLayer*> Editados() const;
    CLayer* Focado() const;
    void AplicarSwitch(QCheckBox* caixa, bool habilitado);
    bool mostrando_ = false; // the controls are being filled: their changes are not edits
};

// The editor while one is open; null otherwise.
extern TFrm_LayerConfig* Frm_LayerConfig;
