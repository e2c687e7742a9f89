#pragma once
// The model spreadsheet's table as plain data: what the interpreter fills and reads back, and
// what the main window's grid shows and edits. Cells are addressed (column, row) as the
// string grid addresses them; row 0 is the fixed header row, column 0 the entity number.
// Texts are Windows-1252.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CGradePlanilha {
public:
    // Kinds of sheet kept in Tag.
    static constexpr int Fechada = -1, NuncaAberta = 0, Propriedades = 1, Nomes = 2, Conectividade = 3,
                         Coordenadas = 4, Dimensionamento = 5, CargasDistribuidas = 6, Pilar = 7;

    int Tag = NuncaAberta;
    int FixedRows = 1;
    int DefaultColWidth = 60;
    int Width = 253;       // the grid's width in pixels
    int LarguraPainel = 0; // the panel's width the sheet asks for; 0 leaves it as it is
    int Row = 1, Col = 1;  // the current cell
    std::string Hint;
    std::string Caption; // the sheet's caption, as last sent to the main window
    // Identity of the entity of each row (0: none), kept by the sheet that built it, so
    // that writing back never lands on another entity when the lists changed since.
    std::vector<std::int32_t> IdsLinhas;
    void DefinirIdLinha(int linha, std::int32_t id);
    std::int32_t IdLinha(int linha) const;
    // Bumped by every change of shape or text, so a view of the table knows to refresh.
    std::uint64_t Versao = 0;

    int ColCount() const { return colunas_; }
    int RowCount() const { return static_cast<int>(celulas_.size()); }
    // Keep the texts that stay inside; new cells are empty. Both at least 1.
    void DefinirColCount(int n);
    void DefinirRowCount(int n);
    // Every cell's text emptied (shape kept).
    void LimparCelulas();

    // "" outside the table.
    const std::string& Celula(int coluna, int linha) const;
    // Ignored outside the table.
    void DefinirCelula(int coluna, int linha, std::string texto);

    int LarguraColuna(int coluna) const;
    void DefinirLarguraColuna(int coluna, int largura);
    // Every column back to DefaultColWidth.
    void LarguraPadraoColunas();
    int SomaLarguras() const;

    // The entity number in column 0 of a row minus one (its list position); nullopt when the
    // cell holds no whole number.
    std::optional<int> IndiceDaLinha(int linha) const;

    // The table as a CSV text: the caption on the first line, then every row from the header
    // on, cells separated by ";" and lines ended by CR LF. A cell that is a number is written
    // with ',' as decimal separator; a cell holding ';', '"' or a line break is quoted.
    std::string TextoCsv(std::string_view caption) const;

private:
    int colunas_ = 1;
    std::vector<std::vector<std::string>> celulas_ = {{std::string()}}; // [row][column]
    std::vector<int> larguras_ = {60};
};

// A cell's text read as a number in the strict sense (blanks around allowed, '.' as decimal
// separator); nullopt for anything else, so a mistyped cell is never taken as 0.
std::optional<double> NumeroDaCelula(std::string_view texto);
// The leading integer of a cell: leading blanks, an optional sign and digits; 0 when none.
int InteiroInicialDaCelula(std::string_view texto);
