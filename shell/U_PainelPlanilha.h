#pragma once
// The main window's spreadsheet panel (Pan_Ext): its caption, close label, grid, the apply,
// cancel and export buttons, the value pickers and the grid's keys. The view owns what the
// sheet holds (CGfx3D::GradePlanilha, filled and read by CGfx3D::ComandoPlanilha); the grid
// here shows that table and feeds the user's edits back into it.
//
// Entries for the rest of the window: the openers (Abrir and the named handlers), the view's
// requests (Requisicao: "Plan_Caption", "EXIBIR_PLANILHA", "ESCONDER_PLANILHA",
// "PLANILHA_VISIVEL", "PLAN_CANCELAR"), Comando for any sub-command, Fechar, Visivel and Tipo.
#include <QObject>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QPushButton;
class QTableWidget;
class QWidget;
class TFrm_Main;
class CGfx3D;

class TPainelPlanilha : public QObject {
public:
    // Builds the panel's components as children of `pai`, hidden.
    TPainelPlanilha(TFrm_Main& janela, QWidget* pai);

    // ---------------------------------------------------------------- Entries
    // An opener: the buttons row shown or hidden, the running command cancelled, the sheet
    // filled by `texto` ("PLAN_PROP", ...), the grid sized to its columns.
    void Abrir(const std::string& texto, bool botoes);
    void ppm_BarrasClick() { Abrir("PLAN_CONET", true); }
    void ppm_PropriedadesClick() { Abrir("PLAN_PROP", true); }
    void SpeedButton6Click() { Abrir("PLAN_COORD", true); }
    void SpeedButton13Click() { Abrir("PLAN_DIM", false); }
    // Refused with a message-window line while the current load state is locked.
    void SpeedButton26Click();
    // One sub-command of the view's spreadsheet, then the grid follows the table.
    int Comando(const std::string& texto);
    // A request of the view that belongs to the panel: true when taken, with its result.
    bool Requisicao(const std::string& nome, const void* argumento, int& resultado);
    // Shown (with its splitter) or hidden; hiding does not change the kind.
    void Mostrar();
    void Esconder();
    // The close label: hidden, editing over, kind -1, the running command cancelled.
    void Fechar();
    bool Visivel() const;
    int Tipo() const;
    void DefinirTipo(int tipo);
    // The grid takes the table's shape, texts and current cell.
    void Atualizar();

    void But_AplicarClick() { Comando("PLAN_APLICAR"); }
    void But_CancelarClick() { Comando("PLAN_CANCELAR"); }
    // Asks for a file and writes the sheet there as CSV.
    void bt_savegridClick();
    // Writes the sheet with its caption as CSV to the file, through a temporary file; false,
    // with the previous file untouched, when it could not be written.
    bool ExportarCsv(const std::string& caminho);
    // The name the export proposes: the project path without its extension, "-", the
    // caption and ".csv".
    std::string NomeExportacao() const;

    // Grid events, as the grid's handlers call them.
    // The grid's current cell selected again: one on the header row or column moves into the
    // table, since header cells never become current.
    void GridSelectCell();
    void GridMouseDown(int coluna, int linha);
    // A key the grid is about to handle (Qt key code); true when it was taken here.
    bool GridKeyDown(int tecla);
    // A typed character: the character to keep, 0 to discard it.
    char GridKeyPress(char tecla, const std::string& textoCelula) const;
    // The picker items offered at a cell (kind and column), in order.
    static std::vector<std::string> ItensPicker(int tipo, int coluna);
    void GridContextPopup(int coluna, int linha, const QPoint& global);
    void Pop1Click(const std::string& texto);
    // Kind 5 acts as F6.
    void GridDblClick();
    // F3 on the design sheet: the bar of the row above lends its design data to the current
    // row's bar, which is designed (refresh mode) and the cursor moves down a row.
    void CopiarDimensionamentoAcima();
    // F6 on the design sheet: only the current row's bar designed, then the sheet refilled.
    void RedimensionarLinha();
    // The font colour (0x00BBGGRR) of a design-ratio or drift-ratio cell while the design
    // page's colour button "SpeedButton19" is down; nullopt: the cell keeps the grid's.
    std::optional<std::uint32_t> CorCelula(int coluna, int linha) const;

    // ---------------------------------------------------------------- Components
    QWidget* Pan_Ext = nullptr;
    QWidget* sp_plan = nullptr;
    QWidget* Pan_ExtCaption = nullptr;
    QLabel* Lbl_PlanCaption = nullptr;
    QLabel* LbL_FecharPlanilha = nullptr;
    QWidget* Pan_Grid = nullptr;
    QTableWidget* Grid = nullptr;
    QWidget* Pan_GridBut = nullptr;
    QPushButton* But_Aplicar = nullptr;
    QPushButton* But_Cancelar = nullptr;
    QPushButton* bt_savegrid = nullptr;
    QMenu* POP_Planilha = nullptr;
    std::array<QAction*, 10> Pop{};

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    CGfx3D* Vista() const;
    // The main window's design run on the selected bars.
    int Dimensionar(int modo);
    // The grid's current cell and its edits into the table.
    void GuardarEdicao(int linha, int coluna);
    void DefinirCaption(const std::string& caption);

    TFrm_Main& janela_;
    bool sincronizando_ = false;
    unsigned long long versao_ = ~0ULL;
};
