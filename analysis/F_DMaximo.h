#pragma once
// The extreme-results forms. TFrm_DMaximo ("Deslocamento Máximo") shows the largest
// displacement along each global axis over the bars the user chose, TFrm_SMaximas
// ("Solicitações Máximas") the largest internal forces: per row the value, the bar and the
// position along it. The forms compute nothing: the results commands find the rows and write
// the cells; the forms lay out the grid and its headers.
#include <QDialog>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

// The cells of a form's grid, as texts: value, bar and position per row.
class CTabelaExtremos {
public:
    CTabelaExtremos(int linhas, const std::string& inicial);

    int Linhas() const { return static_cast<int>(celulas_.size()); }
    // "" outside the table.
    std::string Celula(int linha, int coluna) const;
    void DefinirCelula(int linha, int coluna, std::string texto);

private:
    std::vector<std::array<std::string, 3>> celulas_;
};

class TFrm_DMaximo : public QDialog {
public:
    // Headers from the current units; every cell "--".
    explicit TFrm_DMaximo(QWidget* dono = nullptr);

    // The table into the grid.
    void AtualizarGrade();
    void Button1Click();

    CTabelaExtremos Tabela;
    QTableWidget* Grid_DMaximo = nullptr;
    QLabel* Label1 = nullptr; // "Valor(mm)"
    QLabel* Label2 = nullptr; // "Barra"
    QLabel* Label3 = nullptr; // "Posição(" + length unit + ")"
    QLabel* Label4 = nullptr; // rows
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Button1 = nullptr; // "Sair"
};

// The layout both forms share.
namespace extremos {
QLabel* Cabecalho(QWidget* pai, const char* nome, const std::string& texto); // bold "Segoe UI" 8
QTableWidget* Grade(QWidget* pai, const char* nome, int linhas);
void Copiar(const CTabelaExtremos& t, QTableWidget& g);
std::string Posicao(); // "Posição(" + current length unit + ")"
} // namespace extremos

// The form a results command has open; null otherwise.
extern TFrm_DMaximo* Frm_DMaximo;
