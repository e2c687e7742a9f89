#pragma once
// The wind wizard: one dialog whose pages are the steps of the wind computation. The form
// also holds the whole wind job; every number it takes from an edit goes through
// LeValorNumerico. Components carry their specified names (objectName), so the replay of
// stored answers and the tests find them by name.
#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QGroupBox;
class QFrame;
class QMenuBar;
class QWidget;
class QTimer;

namespace zefira {

class TfraOpenGL;
class TfraEditorRTF;
class CThreadAnimator;

// The reader's conversion error; its text is the one the user sees.
class ErroConversao : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the camera of the building figure is heading and what it highlights. The 3D figure
// itself comes later; until then the wizard keeps its state here so the flow is the same.
struct FiguraEdificacao {
    int TipoEdificacao = 0;
    int Destaque = 0;
    double Elevacao = 30, Azimute = 45, Distancia = -15, Opacidade = 1, Deslocamento = 0;
};

// The speed map and the drag charts are traced approximations of the standard's figures:
// every value read from them is shown with this warning, on its page and in the report.
inline constexpr const char* kAvisoMapaV0 =
    "O valor lido no mapa vem de um traçado aproximado das isopletas da NBR 6123 (Figura 1) e "
    "precisa ser conferido na norma.";
inline constexpr const char* kAvisoGraficosCa =
    "Os valores de Ca vêm de um traçado aproximado dos gráficos da NBR 6123 (Figuras 4 e 5) e "
    "precisam ser conferidos na norma.";

class TFrm_PDin : public QDialog {
public:
    // Pages in their order in the page control.
    enum Pagina {
        pgDimensoes,
        pgV0,
        pgS1,
        pgS2,
        pgS3,
        pgPDin,
        pgCpeParedes,
        pgCpeTelhado,
        pgCpi,
        pgCa,
        pgResultados,
        NumPaginas
    };

    explicit TFrm_PDin(QWidget* dono = nullptr);
    ~TFrm_PDin() override;

    // --- job state (see the field table of the wizard) ---
    double V0 = 1.0, S1 = 1.0, S2 = 1.0, S3 = 1.0;
    int V0Mapa = 50;
    double Vk = 0.0;
    double PdinKgf = 1.0, PdinKN = 1.0, PdinTf = 1.0;
    int MapaX = 0, MapaY = 0, MapaCliqueX = 0, MapaCliqueY = 0;
    std::array<double, 10> CeParede{};
    double CeTelhado0 = 0.0, CeTelhado90 = 0.0;
    std::array<double, 26> CeTelhado{};
    std::array<double, 2> Cpi{};
    std::array<double, 2> CpiAberturas{};
    bool CpiAberturasCalculado = false; // false: "NÃO CALCULADO" (no openings, or not asked yet)
    std::string ErroCpiAberturas;
    std::array<std::array<double, 2>, 9> CpiOpcoes{};
    std::array<double, 2> Ca{};
    std::string UnidadeComprimento = "m", UnidadeForca = "kgf";
    std::string Contratante, Cliente, Obra, Trabalho, Responsavel;
    std::string ArquivoObra, ArquivoRelatorio;
    bool Modificado = false;       // nothing sets it yet; New asks to save only when it is set
    bool RelatorioGravado = false; // the last report reached the record's report file (or none was asked)
    int PassosAnimacao = 25, IntervaloAnimacao = 20;
    FiguraEdificacao Figura;

    // --- components ---
    QMenuBar* MainMenu1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    std::array<QWidget*, NumPaginas> Paginas{};
    QPushButton *BB_Anter = nullptr, *butProximo = nullptr, *butOk = nullptr, *butCancelar = nullptr;
    // Dimensões
    QTabBar* tabTipoEdificacao = nullptr;
    int TagTipoEdificacao = -1; // the type fixed by the caller's record; negative: none
    TfraOpenGL* fraFiguraDim = nullptr;
    CThreadAnimator* Animador = nullptr; // the camera animation running, if any
    QTimer* Timer1 = nullptr;            // repaints the figure
    QWidget* pnlTipoFigura = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit *txtDimA = nullptr, *txtDimB = nullptr, *txtDimH = nullptr, *txtDimTeta = nullptr,
              *txtDimH1 = nullptr, *txtDimP = nullptr, *txtDimA1 = nullptr, *txtDimA2 = nullptr,
              *txtDimB1 = nullptr;
    QRadioButton *radDimTeta = nullptr, *radDimH1 = nullptr;
    QLabel *lblDimA1 = nullptr, *lblDimA2 = nullptr, *lblDimB1 = nullptr;
    QLabel *uniDimA1 = nullptr, *uniDimA2 = nullptr, *uniDimB1 = nullptr, *uniDimP = nullptr;
    QLabel* lblAberturas = nullptr;
    QTableWidget* grid = nullptr;
    QLineEdit* txtHelper = nullptr;
    // V0
    QLineEdit* txtV0 = nullptr;
    QLabel *imgMapa = nullptr, *imgMapaMask = nullptr, *L_Vel = nullptr;
    QImage MapaVisivel, MapaValores, Pino;
    // S1
    std::array<QRadioButton*, 26> RadioButton{}; // [1..25]
    QGroupBox* GBx_Taludes = nullptr;
    QLineEdit *txtS1Z = nullptr, *txtS1D = nullptr, *txtS1Theta = nullptr;
    QLabel* lblS1Resultado = nullptr;
    int TagS1Resultado = 0; // 1 while the S1 result text holds a computed S1
    QLabel* imgS1 = nullptr;
    // S2, S3
    QGroupBox *GB_Rugosidade = nullptr, *GB_Classe = nullptr, *GB_S3 = nullptr;
    int TagRugosidade = 1, TagClasse = 1, TagS3 = 4;
    QLineEdit* txtS2Z = nullptr;
    // pdin
    QPlainTextEdit* MemoCalc = nullptr;
    // Ce
    QLabel *imgCpePar0 = nullptr, *imgCpePar90 = nullptr;
    QGroupBox *gbTelha0 = nullptr, *gbTelha90 = nullptr, *gbTelhaCpeMed = nullptr;
    QLabel *imgCpeTelha0 = nullptr, *imgCpeTelha90 = nullptr, *imgCpeTelhaCpeMed = nullptr;
    // Cpi
    std::array<QLabel*, 67> LabelCpi{}; // [54..66]
    QLineEdit *txtCpi1 = nullptr, *txtCpi2 = nullptr;
    QPushButton* butCalcular = nullptr;
    // Ca
    std::array<QRadioButton*, 2> radCaRedad{};
    QLabel *imgCaVBT = nullptr, *imgCaVAT = nullptr;
    QFrame* bevCa = nullptr;
    // Resultados
    TfraEditorRTF* fraEditorRTF1 = nullptr;

    // --- flow (called by the buttons, the page control and in code) ---
    void FormShow();
    void PageControl1Change();
    void PageControl1Changing(bool& permitir);
    void butProximoClick();
    void BB_AnterClick();
    void butOkClick();
    void butCancelarClick();
    void tabTipoEdificacaoChange();
    void AtualizaCamposDimensoes();
    void AtualizaAbaTipo();
    void radDimTetaClick();
    void butCalculaCamposClick();
    void txtDimAChange(QLineEdit* editor);
    void Label2Click(int tag);
    // The click handler of option n's group.
    void ClickOpcao(int n);
    // Makes a page active without running its entry (the framework's ActivePage assignment).
    void AtivarPagina(int pagina);
    int PaginaAtiva() const;
    int TipoEdificacao() const { return Figura.TipoEdificacao; }

    // The one numeric reader (see LeValorNumerico in F_PressaoDinLeitor.cpp).
    double LeValorNumerico(QLineEdit* controle, bool usarPadrao, double padrao, bool permitirNegativo);

    // --- dynamic pressure ---
    void imgMapaMouseMove(int x, int y);
    // A click on the map: the speed under the pointer becomes V0 and the pin marks the point.
    void imgMapaClick();
    // The picked point's pin and speed, without touching V0 (a typed V0 stays).
    void MostraPontoMapa();
    int VelocidadeDoMapa(int x, int y) const;
    void RadioButton1Click();
    void CalculaS1();
    void txtS1ZChange();
    void imgS1MouseDown(int x, int y);
    void RadioButton4Click();
    void RadioButton9Click();
    void CalculaS2();
    void RadioButton12Click();
    void CalculaPressao();
    // V0, S1, S2, S3 from the inputs shown, then Vk and q. A missing input sends the user to its
    // page with its message (that page made active without its entry); false then.
    bool AtualizaPressao();
    // Everything the report and the record carry, from the inputs as they stand, whatever
    // pages were skipped or changed by a tab: the dimensions checked as Next checks them, the
    // pressure, the external coefficients, the Cpi options with the chosen pair, the drag. A
    // refusal shows Next's message and leaves the page to mend active; false then.
    bool AtualizaResultados();
    void MostraCalculoPDin();
    // --- external coefficients (false after the message when the dimensions give none) ---
    bool CalculaCpeParedes();
    bool CalculaCpeTelhado();
    // --- internal pressure and drag ---
    void EntraPaginaCpi();
    // The option table of page Cpi with its labels, from the areas and coefficients held, and
    // the chosen option's pair in Cpi.
    void AtualizaOpcoesCpi();
    // Next's rule on page Cpi: the chosen option's pair (option 25 read strictly, option 24
    // computed) becomes Cpi; false after the message when it has none.
    bool EscolheCpi();
    int CalculaCpiAberturaDominante(int tipo, double& cpi0, double& cpi90);
    void butCalcularClick();
    // Cpi from the opening areas into option 24's pair and its label, without selecting it.
    void CalculaCpiAberturas();
    void RadioButton17Click();
    void txtCpi1Change();
    // The drag of the dimensions shown, marked on its chart; false when a chart could not be read.
    bool radCaRedadClick();
    bool GetRedadCA(char turbulencia, double h, double a, double b, double& ca0, double& ca90,
                    QImage* grafico);
    void gridSelectCell(int linha);
    // Focus entering a dimension edit turns the figure to that dimension.
    void txtDimEnter(QLineEdit* editor);
    // --- figure ---
    void AnimaFigura(double elevacao, double azimute, double distancia, double opacidade, double deslocamento,
                     int item);
    void Timer1Timer();
    // Wheel turns over the wizard zoom the figure while page Dimensões is shown.
    void FormMouseWheel(int delta);
    void FormDestroy();
    // --- coefficient diagrams into the pictures of pages Ce Paredes and Ce Telhado ---
    void DesenhaDiagramasParedes();
    // larguraLocal: the size of the two-slope roof's local zones, in metres.
    void DesenhaDiagramasTelhado(double larguraLocal);

    // --- job file (".zfr", section "Zefira") and job settings ---
    void NovoArquivo();
    void LeArquivoObra();
    void GravaArquivoObra(bool perguntarNome);
    // The two halves behind the dialogs; false (after the message) when the file failed.
    bool LerObra(const std::string& caminho);
    bool GravarObra(const std::string& caminho);
    void mnuFileNewClick();
    void mnuEditConfigClick();
    void mnuHelpAboutClick();

    // --- report: the wind report is built on entering Resultados and saved to the record's file ---
    void GeraRelatorio();
    // RTF when the name ends ".rtf" in any case, else the report format; true for no name.
    bool SalvarRelatorio(const std::string& arquivo);

    // Whether an option button is selected (false for numbers outside 1..25).
    bool Opcao(int n) const;
    // Selects option n in code; its click handler runs when the selection changes.
    void SelecionarOpcao(int n);
    // Sets (selecting it) or clears option n; clearing leaves the rest of its group as it is.
    void DefinirOpcao(int n, bool marcar);
    // The first selected option of n0..n1, 0 when none.
    int OpcaoSelecionada(int n0, int n1) const;
    // Text of grid column 1 at a row (1..16) and its lenient reading.
    std::string TextoCelula(int linha) const;
    void DefinirCelula(int linha, const std::string& texto);
    double LeCelula(int linha);
    // The message that refuses the first opening area of the grid whose text is no number (an
    // empty cell is no opening), naming its face; empty when there is none.
    std::string RecusaAreas();

protected:
    // Focus changes of the grid and the dimension edits (their Enter and Exit handlers).
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarComponentes();
    void CriarPaginaDimensoes(QWidget* pagina);
    void CriarPaginaV0(QWidget* pagina);
    void CriarPaginaS1(QWidget* pagina);
    void CriarPaginaS2(QWidget* pagina);
    void CriarPaginaS3(QWidget* pagina);
    void CriarPaginaPDin(QWidget* pagina);
    void CriarPaginaCpe(QWidget* paredes, QWidget* telhado);
    void CriarPaginaCpi(QWidget* pagina);
    void CriarPaginaCa(QWidget* pagina);
    void FormCreate();
    void CriarFigura();
    void CarregarMapaVisivel();
    void AoMudarAba(int nova);
    // Anterior, Próximo/Concluir and OK as the active page wants them.
    void EstadoBotoes();
    // Validates the page and reports reader errors with the error box; false: stay.
    bool ValidaPaginaAoAvancar(int pagina);
    // Sizes the coefficient tables can take; a message naming the range otherwise.
    bool ValidaFaixasDimensoes(double a, double b, double h);

    std::string v0Avisado_; // the last out-of-map V0 warned about on page V0
    int paginaAtual_ = 0;
    bool trocandoPagina_ = false;
    bool atualizandoDerivados_ = false;
    // The type whose fields AtualizaCamposDimensoes last set (-1: none yet).
    int tipoDosCampos_ = -1;
    // Type, a, b, h, h1 and theta from which the heights and the class were last derived.
    std::optional<std::array<double, 6>> origemAltura_;
};

// Clears an option button without selecting another of its group.
void Desmarcar(QRadioButton* r);
// The reader's error box: the system's default caption, error icon.
void CaixaErro(const std::exception& e);
// True when the control and all its parents are visible and enabled (guards every focusing).
bool ControleAtivo(const QWidget* controle);
// The text with every occurrence of c replaced by the replacement text.
std::string TrocaCaractere(std::string_view texto, char c, std::string_view por);
// Number formatted with the user's decimal separator (the platform's picture formatter).
std::string FormataNumero(double valor, const char* picture);
// printf-style with the user's decimal separator ("%.2f" and the like).
std::string FormataC(const char* formato, double valor);

} // namespace zefira
