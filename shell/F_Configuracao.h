#pragma once
// The preferences form: one form, two dialogs. The general page (units, consistency,
// temperature, autosave, design colours and options, interface colours and font, axes) and
// the diagram page (fill style, sizes, small values, colours of the diagrams and the deformed
// shape). Display settings go through the view's keyed getter and setter; the model options
// are edited in place.
//
// The rules live in CConfiguracao, which works on plain records of the controls' contents
// (SPaginaGeral, SPaginaDiagramas), so they are tested without a window; TFrm_Config only
// moves those records into and out of its widgets.
#include <QDialog>
#include <QFrame>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CGfx3D;
class CModelo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The view's setter (key, value) and getter (key, buffer of at least 256 bytes, its size).
using FuncaoDefinirOpcao = std::function<int(std::string_view chave, std::string_view valor)>;
using FuncaoLerOpcao = std::function<int(std::string_view chave, char* buffer, std::size_t tamanho)>;

// Binds the setter and getter to the view's keyed options.
void LigarOpcoesVista(CGfx3D& vista, FuncaoDefinirOpcao& definir, FuncaoLerOpcao& ler);

// The interface colours of the general page, in the order the page stores them.
inline constexpr std::array<const char*, 11> ChavesCoresInterface = {
    "Cor.Fundo",       "Cor.EixoX",       "Cor.EixoY", "Cor.EixoZ", "Cor.Select", "Cor.BarraTxt",
    "Cor.PontoTxt",    "Cor.Concentrada", "Cor.Distribuida", "Cor.Lig", "Cor.Nos"};

// What the general page's controls hold.
struct SPaginaGeral {
    int ItemForca = 0;       // cbUF: 0 kgf, 1 kN, 2 tf
    int ItemComprimento = 1; // cbUC: 0 m, 1 cm
    std::string Lnos;        // ed_Lnos, mm
    bool ConsiderarTemperatura = false;
    std::string Beta, DeltaT;
    bool AutoSave = false;
    std::string AutoSaveTempo;
    std::array<std::int32_t, 6> CoresDim{}; // clDim20 .. clDim101
    std::string ADimMax;                    // Edit6
    bool AtualizarPesoProprio = false;      // CB_AtPP
    std::string NomePesoProprio;            // ED_NomePP
    std::string Flecha;                     // LFlecha
    std::string AnguloCombinada;            // Edit1
    bool TravamentoAutomatico = false, TravamentoDeTercas = false;
    std::string AnguloTravamento; // ed_ang_tr
    std::string MinDesB1B2;       // ed_MinDesB1B2
    int CasasDecimais = 0;        // ud_formato, 0..4
    std::array<std::int32_t, 11> Cores{}; // in the order of ChavesCoresInterface
    std::vector<std::string> Fontes;      // cbx_font's entries
    int Fonte = -1;                       // the selected entry
    int TamanhoFonte = 8;                 // UpDown1, 6..32
    bool EixosParalelosX = true;          // CB_EixosNL ("paralelos a X"), else CB_EixosLN
    bool CirculosSecundarios = false;
    std::string Prolongamento; // ED_PercentProlong
};

// What the diagram page's controls hold.
struct SPaginaDiagramas {
    int Estilo = 0; // 0 Sólido, 1 Linhas paralelas, 2 Apenas bordas, -1 no radio selected
    std::string DistanciaLinhas; // Edit5, cm
    std::string Tamanho;         // Edit7, cm
    bool OcultarPequenos = false; // CheckBox5
    std::string FatorPequenos;    // Edit8, % of the largest value
    bool PlanoTela = false;       // cbx_plano
    std::int32_t CorPositivo = 0, CorNegativo = 0, CorDeformada = 0;
    bool IgnorarLayersInvisiveis = false; // CheckBox6
};

class CConfiguracao {
public:
    FuncaoDefinirOpcao OnDefinirOpcao;
    FuncaoLerOpcao OnLerOpcao;
    CGfx3D* Cores = nullptr;  // the view whose design-ratio colours the general page edits
    CModelo* Modelo = nullptr; // the model whose options the general page edits

    // The general page as the settings and the model hold it; `fontes` are the screen's font
    // names. False (after "Acesso Negado") without a getter.
    bool CarregarGeral(SPaginaGeral& p, std::vector<std::string> fontes);
    // The general page's checks before storing: the refusal message, or nothing. The
    // self-weight state's name is checked against the model's states as every route that
    // names it checks it.
    std::optional<std::string> Validar(const SPaginaGeral& p) const;
    // Stores the general page (the self-weight state is the caller's) and sets the current
    // units. False (after "Acesso Negado") without a setter.
    bool SalvarGeral(const SPaginaGeral& p);

    bool CarregarDiagramas(SPaginaDiagramas& p);
    // The diagram page's checks before storing: the refusal message naming the field, or nothing.
    std::optional<std::string> ValidarDiagramas(const SPaginaDiagramas& p) const;
    bool SalvarDiagramas(const SPaginaDiagramas& p);

    // A deflection limit the checks can divide by: |x|, 250 when that is not above 0.
    static float FlechaMaximaValida(double valor);

private:
    std::string Ler(const char* chave) const;
    void Definir(const char* chave, std::string_view valor) const;
};

// A colour swatch: a click opens the colour dialog preset with its colour.
class TAmostraCor : public QFrame {
public:
    TAmostraCor(QWidget* pai, const char* nome);
    std::int32_t Cor() const { return cor_; }
    void DefinirCor(std::int32_t cor);
    // The colour dialog; the swatch takes its answer on OK.
    void Escolher();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    std::int32_t cor_ = 0;
};

class TFrm_Config : public QDialog {
public:
    explicit TFrm_Config(QWidget* dono = nullptr);

    FuncaoDefinirOpcao OnDefinirOpcao;
    FuncaoLerOpcao OnLerOpcao;
    CGfx3D* Cores = nullptr;
    CModelo* Modelo = nullptr;

    // Shows the general page and loads it; "Acesso Negado" without a getter.
    void CarregarValores();
    // Validates and stores the general page: a refused value is shown and nothing is
    // stored; "Acesso Negado" without a setter. False when nothing was stored.
    bool SalvarValores();
    // The diagram page, loaded and run modally; its OK stores it.
    void ExecutarDiagramas();
    // The general page's OK: validation, then storing; a refusal keeps the form open.
    void But_OKClick();
    void Button1Click();
    // The controls that follow others: sample font, bracing and self-weight edits, the
    // panel's height by page.
    void AtualizarControles();

    // The records the controls hold, and back.
    SPaginaGeral PaginaGeral() const;
    void MostrarPaginaGeral(const SPaginaGeral& p);
    SPaginaDiagramas PaginaDiagramas() const;
    void MostrarPaginaDiagramas(const SPaginaDiagramas& p);

    // General page.
    QWidget* pnl_geral = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QComboBox* cbUF = nullptr;
    QComboBox* cbUC = nullptr;
    QLineEdit* ed_Lnos = nullptr;
    QCheckBox* cbx_considerar = nullptr;
    QLineEdit* ed_beta = nullptr;
    QLineEdit* ed_deltat = nullptr;
    QCheckBox* cb_autosave = nullptr;
    QLineEdit* ed_autosavetempo = nullptr;
    std::array<TAmostraCor*, 6> CoresDim{}; // clDim20 .. clDim101
    QLineEdit* Edit6 = nullptr;
    QCheckBox* CB_AtPP = nullptr;
    QLineEdit* ED_NomePP = nullptr;
    QLineEdit* LFlecha = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* cbx_tr_aut = nullptr;
    QCheckBox* cbx_tr_ter = nullptr;
    QLineEdit* ed_ang_tr = nullptr;
    QLineEdit* ed_MinDesB1B2 = nullptr;
    QSpinBox* ud_formato = nullptr;
    std::array<TAmostraCor*, 11> CoresInterface{}; // in the order of ChavesCoresInterface
    QComboBox* cbx_font = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QLabel* Label17 = nullptr;
    QRadioButton* CB_EixosNL = nullptr;
    QRadioButton* CB_EixosLN = nullptr;
    QCheckBox* CB_DesenharCircSec = nullptr;
    QLineEdit* ED_PercentProlong = nullptr;
    QPushButton* But_OK = nullptr;
    QPushButton* But_Cancelar = nullptr;

    // Diagram page.
    QWidget* pnl_diag = nullptr;
    QRadioButton* rb_solido = nullptr;
    QRadioButton* rb_linhas = nullptr;
    QRadioButton* rb_bordas = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QCheckBox* cbx_plano = nullptr;
    TAmostraCor* Sha_DiagP = nullptr;
    TAmostraCor* Sha_DiagN = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    TAmostraCor* Sha_Deform = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    CConfiguracao Regras() const;
    void CriarPaginaGeral();
    void CriarPaginaDiagramas();
};

// The form while one is open; null otherwise.
extern TFrm_Config* Frm_Config;
