#pragma once
// The extreme-results forms. TFrm_DMaximo ("Deslocamento Máximo") shows the largest
// displacement along each global axis over the bars the user chose, TFrm_SMaximas
// ("Solicitações Máximas") the largest internal forces: per row the value, the bar and the
// position along it. The rows are kept in a plain table (CTabelaExtremos), which the forms
// show in their grid; the results commands fill them through Preencher.
#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CModeloResultados;
class QLabel;
class QPushButton;
class QTableWidget;

// Rows of value, bar and position. A row takes a candidate only when it beats the row's best
// so far and the threshold; a later, larger one overwrites it.
class CTabelaExtremos {
public:
    CTabelaExtremos(int linhas, const std::string& inicial);

    int Linhas() const { return static_cast<int>(celulas_.size()); }
    // "" outside the table.
    std::string Celula(int linha, int coluna) const;
    void DefinirCelula(int linha, int coluna, std::string texto);
    // `comparado` is what the row ranks by, `valor` what it shows; the bar is a list
    // position (shown + 1). True when the row took the candidate.
    bool Oferecer(int linha, double comparado, double limiar, double valor, int barra, double posicao);

    // The value formatter (the program's result formatter unless set).
    std::function<std::string(double)> Formatar;

private:
    std::vector<std::array<std::string, 3>> celulas_;
    std::vector<double> melhor_;
};

class TFrm_DMaximo : public QDialog {
public:
    // Headers from the current units; every cell "--".
    explicit TFrm_DMaximo(QWidget* dono = nullptr);

    // Rows 0..2 (X, Y, Z) from the selected bars (list positions, in list order) in the
    // combination of the model's current diagram: the largest |displacement| in mm. The
    // current diagram is read back afterwards.
    void Preencher(CModeloResultados& resultados, const std::vector<int>& barras);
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
