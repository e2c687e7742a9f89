#pragma once
// The renumbering dialog ("Renumerar"): the priority order of three sort keys, one per global
// axis, each ascending or descending, the first new number and the step. The dialog only
// collects and checks the values; the lists of the model renumber. Its rules live in
// CDadosRenumeracao, without widgets, so that they are testable alone; TDlg_Renum shows them.
#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class CDadosRenumeracao {
public:
    // Axis code in bits 4..7 (0x00 X, 0x10 Y, 0x20 Z), direction in bits 0..3 (0 ascending,
    // 1 descending); in priority order.
    std::int32_t Chaves[3] = {0x00, 0x10, 0x20};
    std::int32_t Inicio = 1; // the first new number as the user sees it (1-based)
    std::int32_t Passo = 1;
    std::int32_t Total = 0;        // entities in the list being renumbered
    std::int32_t Selecionados = 0; // entities that receive new numbers
    int LinhaSelecionada = 0;      // the line of the key list the buttons act on

    // "X Crescente", "Y Decrescente", ... one per key, in priority order.
    std::vector<std::string> LinhasChaves() const;
    static std::string TextoChave(std::int32_t chave);

    // The buttons; each does nothing without a valid line.
    void MoverAcima();
    void MoverAbaixo();
    void Crescente();
    void Decrescente();

    // The edits' texts: kept as typed; the number follows (1 when the text is not one).
    void DefinirTextoInicio(std::string_view texto);
    void DefinirTextoPasso(std::string_view texto);
    const std::string& TextoInicio() const { return textoInicio_; }
    const std::string& TextoPasso() const { return textoPasso_; }
    // Inicio and Passo into the edits' texts.
    void AtualizarTextos();

    // The check of OK: empty when the numbers may be used, else the message to show. Reads
    // Inicio and Passo again from the texts.
    std::string Verificar();

    // A whole number that fits 32 bits, or nothing.
    static bool LerInteiro(std::string_view texto, std::int32_t& valor);

private:
    std::string textoInicio_ = "1";
    std::string textoPasso_ = "1";
};

class TDlg_Renum : public QDialog, public CDadosRenumeracao {
public:
    explicit TDlg_Renum(QWidget* dono = nullptr);

    void FormCreate();
    // The key list from Chaves; the selected line stays.
    void AtualizarListaChaves();
    // Inicio and Passo into the two edits.
    void AtualizarEdicoes();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void Button1Click();

    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void LerLinhaSelecionada();
    bool preenchendo_ = false;
};

// The dialog of the running renumbering command; null otherwise.
extern TDlg_Renum* Dlg_Renum;
