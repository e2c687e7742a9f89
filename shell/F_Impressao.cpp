// The print set-up form: settings panel and preview, the page layout (margins, title-block
// rows, drawing area), the fitted scale, the title block and the printing of the page.
#include "F_Impressao.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Arquivos.h"
#include "CanvasImpressora.h"
#include "Impressora.h"
#include "Ini.h"
#include "NumeroDigitado.h"
#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"
#include "FormularioQt.h"

namespace {

// Section of the settings file shared by LerConfiguracao and SalvarConfiguracao; changing it would
// make the saved settings read back as their defaults.
constexpr const char* Secao = "Impressão";
// Below this the second scale value counts as none: nothing is drawn.
constexpr double EscalaMinima = 0.000001;
constexpr int LarguraJanela = 579;
// Height of the settings view without the button bar; AjustarJanela adds the bar's size hint to
// it.
constexpr int AlturaConfiguracoes = 435;

// Q and A are the border between the widgets, which hold QString, and the canvas, settings file
// and message boxes, which take ANSI std::string. Text crossing either way goes through them.
QString Q(std::string_view s) {
    return plat::AnsiParaQString(s);
}
std::string A(const QString& s) {
    return plat::QStringParaAnsi(s);
}

// A typed number as the form reads it, sign dropped; printing and the preview take only numbers
// (RecusaNumerica), so any other text, as the layout of a page being typed reads it, is 0.
double Valor(const QLineEdit* e) {
    return std::fabs(plat::LerRealOu(A(e->text()), 0.0));
}

// Returns the same pointer it names, so a widget can be created, named and stored in one
// expression.
template <class W> W* Nomeado(W* w, const char* nome) {
    w->setObjectName(nome);
    return w;
}

// The validator limits which characters can be typed, not their arrangement: "1-2" passes it. It
// also does not act on setText, so text loaded from the settings file can hold anything. That is
// why RecusaNumerica still has to check the text before it is used.
QLineEdit* EditNumerico(QWidget* pai, const char* nome, const char* texto) {
    auto* e = Nomeado(new QLineEdit(Q(texto), pai), nome);
    // Digits, '.', '-' only, as typed keys and as pasted text.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), e));
    e->setMaximumWidth(60);
    return e;
}

// The orientation picture beside the radios: the program's picture when it is there, else
// a drawn sheet.
QPixmap FiguraOrientacao(const char* arquivo, bool paisagem) {
    const std::string caminho = plat::PastaPrograma() + "Imagens/" + arquivo;
    if (plat::ArquivoExiste(caminho)) {
        QPixmap p(Q(caminho));
        if (!p.isNull()) return p;
    }
    // Portrait is 40 x 52 and landscape swaps the sides. The lines start at y = 8 and step by 6
    // while y < h - 6, which gives seven on the portrait sheet (8 to 44) and five on the landscape
    // one (8 to 32).
    const int w = paisagem ? 52 : 40, h = paisagem ? 40 : 52;
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setPen(Qt::black);
    pintor.setBrush(Qt::white);
    pintor.drawRect(0, 0, w - 1, h - 1);
    for (int y = 8; y < h - 6; y += 6)
        pintor.drawLine(6, y, w - 7, y);
    return p;
}

// The pen is white as well as the brush, so the rectangle gets no visible outline. Pen and brush
// stay white afterwards, so whoever draws next on the canvas must set its own.
void PintarBranco(plat::Canvas& c, int x1, int y1, int x2, int y2) {
    c.Pen = {};
    c.Pen.Color = plat::clWhite;
    c.Brush.Style(plat::EstiloPincel::Solid);
    c.Brush.Color(plat::clWhite);
    c.Rectangle(x1, y1, x2, y2);
}

} // namespace

TFimp::TFimp(QWidget* dono) : TFimp(dono, plat::Impressora()) {}

// Widgets must exist before anything else runs, and pnl_prev must be hidden before the last two
// calls: both ask EmPreview, one for the button's caption and the other for the window's size. The
// preview canvas starts at 1 x 1 and gets its real size in CalcularPagina.
TFimp::TFimp(QWidget* dono, plat::ServicoImpressora& impressora)
    : QDialog(dono), impressora_(impressora), preview_(1, 1) {
    setObjectName("Fimp");
    setWindowTitle(Q("Impressão"));
    const std::string icone = plat::PastaPrograma() + "Imagens/icone.ico";
    if (plat::ArquivoExiste(icone)) setWindowIcon(QIcon(Q(icone)));
    CriarComponentes();
    pnl_cfg->show();
    pnl_prev->hide();
    AtualizarImpressora();
    AjustarJanela();
}

TFimp::~TFimp() = default;

// Builds the widget tree first and connects the signals last, so the initial values set here, such
// as the spin box range, run no handler.
void TFimp::CriarComponentes() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);

    pnl_cfg = Nomeado(new QWidget(this), "pnl_cfg");
    auto* grade = new QGridLayout(pnl_cfg);

    auto* opcoes = new QGroupBox(Q("Opções:"), pnl_cfg);
    auto* lo = new QGridLayout(opcoes);
    cbx_usartudo = Nomeado(new QCheckBox(Q("Usar todo espaço disponível"), opcoes), "cbx_usartudo");
    cbx_fit = Nomeado(new QCheckBox(Q("Ajustar escala"), opcoes), "cbx_fit");
    ed_esc1 = EditNumerico(opcoes, "ed_esc1", "1");
    ed_esc1->setToolTip(Q("Unidades na impressão"));
    ed_esc2 = EditNumerico(opcoes, "ed_esc2", "1");
    ed_esc2->setToolTip(Q("Unidades no desenho"));
    // The copy count is shown in this read-only edit, while the spin box beside it is kept so
    // narrow that it serves as a pair of arrows. The spin box holds the real value; the edit just
    // mirrors it.
    ed_copias = Nomeado(new QLineEdit(QStringLiteral("1"), opcoes), "ed_copias");
    ed_copias->setReadOnly(true);
    ed_copias->setMaximumWidth(60);
    ud_copias = Nomeado(new QSpinBox(opcoes), "ud_copias");
    ud_copias->setRange(1, 999);
    ud_copias->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    ud_copias->setMaximumWidth(22);
    lo->addWidget(cbx_usartudo, 0, 0, 1, 5);
    lo->addWidget(cbx_fit, 1, 0, 1, 5);
    lo->addWidget(new QLabel(Q("Escala"), opcoes), 2, 0);
    lo->addWidget(ed_esc1, 2, 1);
    lo->addWidget(new QLabel(Q("mm ="), opcoes), 2, 2);
    lo->addWidget(ed_esc2, 2, 3);
    lo->addWidget(new QLabel(Q("mm"), opcoes), 2, 4);
    lo->addWidget(new QLabel(Q("Número cópias"), opcoes), 3, 0);
    lo->addWidget(ed_copias, 3, 1);
    lo->addWidget(ud_copias, 3, 2);

    auto* margens = new QGroupBox(Q("Margens no papel:"), pnl_cfg);
    auto* lm = new QGridLayout(margens);
    const char* rotulos[4] = {"Esquerda", "Direita", "Superior", "Inferior"};
    // Left, right, top, bottom: the same order as Margens[0..3] in CalcularMargens, so the two
    // lists must change together.
    QLineEdit** edits[4] = {&Edit1, &Edit2, &Edit3, &Edit4};
    const char* nomes[4] = {"Edit1", "Edit2", "Edit3", "Edit4"};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = EditNumerico(margens, nomes[i], "1");
        lm->addWidget(new QLabel(Q(rotulos[i]), margens), i, 0);
        lm->addWidget(*edits[i], i, 1);
        lm->addWidget(new QLabel(Q("cm"), margens), i, 2);
    }

    auto* orientacao = new QGroupBox(Q("Orientação do papel:"), pnl_cfg);
    auto* lr = new QGridLayout(orientacao);
    rb_retrato = Nomeado(new QRadioButton(Q("Retrato"), orientacao), "rb_retrato");
    rb_paisagem = Nomeado(new QRadioButton(Q("Paisagem"), orientacao), "rb_paisagem");
    rb_retrato->setChecked(true);
    im_re = Nomeado(new QLabel(orientacao), "im_re");
    im_pa = Nomeado(new QLabel(orientacao), "im_pa");
    im_re->setPixmap(FiguraOrientacao("imp_re.bmp", false));
    im_pa->setPixmap(FiguraOrientacao("imp_pa.bmp", true));
    lr->addWidget(rb_retrato, 0, 0);
    lr->addWidget(rb_paisagem, 1, 0);
    // Both pictures share one cell; AtualizarImpressora shows the one that matches the chosen
    // orientation.
    lr->addWidget(im_re, 0, 1, 2, 1);
    lr->addWidget(im_pa, 0, 1, 2, 1);

    auto* impressora = new QGroupBox(Q("Impressora padrão:"), pnl_cfg);
    auto* li = new QHBoxLayout(impressora);
    cbx_imp = Nomeado(new QComboBox(impressora), "cbx_imp");
    bit_set = Nomeado(new QPushButton(Q("Configurar"), impressora), "bit_set");
    bit_set->setAutoDefault(false);
    li->addWidget(cbx_imp, 1);
    li->addWidget(bit_set);

    auto* identificacao = new QGroupBox(Q("Identificação:"), pnl_cfg);
    auto* ld = new QGridLayout(identificacao);
    const char* campos[4] = {"Cliente", "Obra", "Trabalho", "Responsável"};
    QLineEdit** ids[4] = {&ed_cli, &ed_obr, &ed_tra, &ed_res};
    const char* nomesIds[4] = {"ed_cli", "ed_obr", "ed_tra", "ed_res"};
    for (int i = 0; i < 4; ++i) {
        *ids[i] = Nomeado(new QLineEdit(identificacao), nomesIds[i]);
        (*ids[i])->setMaxLength(99); // the model keeps 99 characters
        ld->addWidget(new QLabel(Q(campos[i]), identificacao), i, 0);
        ld->addWidget(*ids[i], i, 1);
    }

    grade->addWidget(opcoes, 0, 0);
    grade->addWidget(margens, 0, 1);
    grade->addWidget(orientacao, 1, 0);
    grade->addWidget(impressora, 1, 1);
    grade->addWidget(identificacao, 2, 0, 1, 2);

    pnl_prev = Nomeado(new QWidget(this), "pnl_prev");
    // A plain child widget does not paint its palette's Window colour unless it fills its own
    // background, so without this the grey around the page would not show.
    pnl_prev->setAutoFillBackground(true);
    QPalette paleta = pnl_prev->palette();
    paleta.setColor(QPalette::Window, Qt::gray);
    pnl_prev->setPalette(paleta);
    // This label is in no layout on purpose: CalcularPagina places it by hand, centred and sized
    // to the page.
    im_preview = Nomeado(new QLabel(pnl_prev), "im_preview");

    pnl_botoes = Nomeado(new QWidget(this), "pnl_botoes");
    auto* lb = new QHBoxLayout(pnl_botoes);
    BitBtn1 = Nomeado(new QPushButton(Q("Imprimir"), pnl_botoes), "BitBtn1");
    BitBtn3 = Nomeado(new QPushButton(Q("Preview"), pnl_botoes), "BitBtn3");
    BitBtn2 = Nomeado(new QPushButton(Q("Cancelar"), pnl_botoes), "BitBtn2");
    // Enter should print. The other buttons turn autoDefault off, otherwise they would take over
    // as the default button when focused.
    BitBtn1->setDefault(true);
    BitBtn3->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    lb->addStretch(1);
    lb->addWidget(BitBtn1);
    lb->addWidget(BitBtn3);
    lb->addWidget(BitBtn2);

    // Both panels have stretch 1, and a hidden widget takes no room in the layout, so the visible
    // one gets all the height above the buttons.
    raiz->addWidget(pnl_cfg, 1);
    raiz->addWidget(pnl_prev, 1);
    raiz->addWidget(pnl_botoes);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
    connect(bit_set, &QPushButton::clicked, this, [this] { bit_setClick(); });
    // activated and clicked fire on the user's action and not when code changes the widget, so
    // AtualizarImpressora can set the list, radios and ticks without calling these handlers again.
    connect(cbx_imp, &QComboBox::activated, this, [this](int) { cbx_impChange(); });
    connect(rb_retrato, &QRadioButton::clicked, this, [this] { rb_Click(); });
    connect(rb_paisagem, &QRadioButton::clicked, this, [this] { rb_Click(); });
    connect(cbx_usartudo, &QCheckBox::clicked, this, [this] { AtualizarImpressora(); });
    connect(cbx_fit, &QCheckBox::clicked, this, [this] { AtualizarImpressora(); });
    // Unlike clicked, valueChanged also fires when code sets the value, which is why
    // AtualizarImpressora blocks the spin box while it loads the printer's copy count.
    connect(ud_copias, &QSpinBox::valueChanged, this, [this](int n) {
        ed_copias->setText(QString::number(n));
        impressora_.DefinirCopias(n);
    });
}

// ---------------------------------------------------------------------------------------------
// Page layout

double TFimp::FatorCentimetro(bool impressora) const {
    // Pixels per centimetre of the target. For the printer it comes from the page itself: 4960
    // pixels over 210 mm give 4960 / 21 = 236.2. If the page width in millimetres is not positive,
    // the resolution is used instead: 600 per inch x 0.3937 inch per centimetre = 236.2.
    if (impressora) {
        const double cm = impressora_.LarguraMm() * 0.1;
        return cm > 0 ? impressora_.LarguraPagina() / cm : impressora_.Resolucao() * 0.3937;
    }
    return preview_.PixelsPerInch() * 0.3937;
}

// One centimetre expressed in the drawing's length unit, for example 0.01 when that unit is the
// metre. Dividing pixels per centimetre by it gives pixels per drawing unit at 1:1. The result is
// used as a divisor, so a conversion that is not positive falls back to 1.
double TFimp::Centimetro() const {
    const double c = static_cast<double>(
        ConverterUnidadesSemN("", "cm", "", UnidadeParaTexto(UnidadeComprimento), 1.0L));
    return c > 0 ? c : 1.0;
}

double TFimp::LarguraAlvo(bool impressora) const {
    return impressora ? impressora_.LarguraPagina() : preview_.Largura();
}
double TFimp::AlturaAlvo(bool impressora) const {
    return impressora ? impressora_.AlturaPagina() : preview_.Altura();
}

// Turns the typed centimetres into pixels of the target and sets the row height to twice the
// font's height: a 10 point font at 236.22 pixels per centimetre gives 10 x 236.22 x 2.54 / 72 x
// 2, about 167 pixels.
void TFimp::CalcularMargens(bool impressora) {
    const double f = FatorCentimetro(impressora);
    const QLineEdit* edits[4] = {Edit1, Edit2, Edit3, Edit4};
    for (int i = 0; i < 4; ++i)
        Margens[i] = Valor(edits[i]) * f;
    const int tamanho = impressora ? FonteImpressora.Size : FontePreview.Size;
    AlturaLinha = tamanho * f * 2.54000508001 / 72 * 2;
}

// Writes Margens, AlturaLinha and AreaDesenho, which the preview and the printer share, so they
// hold the pixels of whichever target was laid out last. Inside the margins the drawing keeps one
// row free at the left, right and bottom, and five at the top: four for the title block and one as
// a gap. Large margins can make the area empty or negative; callers that divide by its size check
// for that.
void TFimp::LayoutAlvo(bool impressora) {
    CalcularMargens(impressora);
    const double r = AlturaLinha;
    AreaDesenho.Left = Margens[0] + r;
    AreaDesenho.Right = LarguraAlvo(impressora) - Margens[1] - r;
    AreaDesenho.Top = Margens[2] + 5 * r;
    AreaDesenho.Bottom = AlturaAlvo(impressora) - Margens[3] - r;
}

// Leaves the shared layout in printer pixels; code about to draw the preview must call
// LayoutAlvo(false) again afterwards.
void TFimp::CalcularAreaUtil() {
    LayoutAlvo(true);
}

void TFimp::DefinirCaixaEixos() {
    const double r = AlturaLinha;
    CaixaEixos.Left = AreaDesenho.Right - 3 * r;
    CaixaEixos.Right = AreaDesenho.Right + r;
    CaixaEixos.Top = Margens[2];
    CaixaEixos.Bottom = Margens[2] + 4 * r;
}

// Call after LayoutAlvo and DefinirCaixaEixos, because the areas are copied as they stand. The
// margin callback captures this form and reads its live layout, so it must be used while the form
// exists and before the layout changes target.
CGfx3D::SPaginaImpressao TFimp::Pagina() {
    CGfx3D::SPaginaImpressao p;
    p.Area.XMin = XMin;
    p.Area.XMax = XMax;
    p.Area.YMax = YMax;
    p.Area.YMin = YMin;
    p.Area.Largura = LarguraArea;
    p.Area.Altura = AlturaArea;
    p.AreaDesenho = AreaDesenho;
    p.CaixaEixos = CaixaEixos;
    p.DesenharMargens = [this](plat::Canvas& alvo, bool impressora) { DesenharMargens(alvo, impressora); };
    return p;
}

// Works out the second scale value that fits the selected area on the printer's page, with the
// first fixed at 1. k is pixels per drawing unit at 1:1, so w2 and h2 are the size of the drawing
// area in drawing units.
void TFimp::CalcularEscala() {
    CalcularAreaUtil();
    const double w = AreaDesenho.Right - AreaDesenho.Left;
    const double h = AreaDesenho.Bottom - AreaDesenho.Top;
    const double k = FatorCentimetro(true) / Centimetro();
    const double w2 = w / k, h2 = h / k;
    // Margins that leave no drawing area give no scale: the edits keep theirs.
    if (!(w2 > 0) || !(h2 > 0)) return;
    // The larger ratio wins, so the tighter direction decides. An area of 10 x 5 m on 0.18 x 0.24
    // m of paper gives 55.556 and 20.833, and the edit shows 55.55456.
    const double e2 = std::max(AlturaArea / h2 - 0.001, LarguraArea / w2 - 0.001);
    ed_esc1->setText(QStringLiteral("1"));
    ed_esc2->setText(Q(plat::FormatarFloat(e2, "0.#####")));
}

// Whitens the four strips around the drawing area, covering what the drawing left outside it. The
// page sizes come from the parameter but the area from the shared layout, so both must be for the
// same target. The title block lies in these strips and is therefore drawn after Renderizar
// returns.
void TFimp::DesenharMargens(plat::Canvas& alvo, bool impressora) {
    const int w = static_cast<int>(LarguraAlvo(impressora)), h = static_cast<int>(AlturaAlvo(impressora));
    const Retangulo& a = AreaDesenho;
    PintarBranco(alvo, 0, 0, static_cast<int>(a.Left), h);
    PintarBranco(alvo, 0, 0, w, static_cast<int>(a.Top));
    PintarBranco(alvo, static_cast<int>(a.Right), 0, w, h);
    PintarBranco(alvo, 0, static_cast<int>(a.Bottom), w, h);
}

// Draws the frame, the four title rows and the signature with the canvas's current font, which the
// caller must set first because the date column is measured with it. Margens and AlturaLinha must
// already be in this canvas's pixels.
void TFimp::DesenharCarimbo(plat::Canvas& c, double largura, double altura, double e1, double e2) {
    const double mL = Margens[0], mR = Margens[1], mT = Margens[2], mB = Margens[3];
    const double r = AlturaLinha;
    const double w = largura, h = altura;
    const auto t = [](double v) { return static_cast<int>(v); };
    const auto linha = [&](double x1, double y1, double x2, double y2) {
        c.MoveTo(t(x1), t(y1));
        c.LineTo(t(x2), t(y2));
    };

    // PintarBranco leaves a white pen and brush, so both are set again before the lines are drawn.
    c.Pen = {};
    c.Pen.Color = plat::clBlack;
    c.Brush.Style(plat::EstiloPincel::Clear);
    c.Font.Color = plat::clBlack;
    const unsigned alinhamento = c.SetTextAlign(plat::AlinhaTexto::Left | plat::AlinhaTexto::Top);

    // f is where the rows end and the axes box begins. d is the width of the date column, measured
    // on a fixed sample plus one row so that it does not vary with the day's date. g drops the
    // text a quarter of a row below its line.
    const double f = w - mR - 4 * r;
    const double d = c.TextWidth("Data: 00/00/0000") + r;
    const double g = r * 0.25;
    const std::string data = A(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    linha(mL, mT, mL, h - mB);
    linha(w - mR, mT, w - mR, h - mB);
    linha(mL, mT, w - mR, mT);
    linha(mL, h - mB, w - mR, h - mB);

    // The first three row lines stop at f to leave the axes box open; the fourth runs to the right
    // margin and closes the box from below.
    linha(mL, mT + r, f, mT + r);
    c.TextOut(t(mL + 0.5 * r), t(mT + g), "Cliente: " + A(ed_cli->text()));
    c.TextOut(t(f - d + 0.5 * r), t(mT + g), "Data: " + data);

    linha(mL, mT + 2 * r, f, mT + 2 * r);
    c.TextOut(t(mL + 0.5 * r), t(mT + g + r), "Obra: " + A(ed_obr->text()));
    c.TextOut(t(f - d + 0.5 * r), t(mT + g + r),
              "Escala: " + plat::FormatarFloat(e1, "0.###") + ":" + plat::FormatarFloat(e2, "0.###"));

    linha(mL, mT + 3 * r, f, mT + 3 * r);
    c.TextOut(t(mL + 0.5 * r), t(mT + g + 2 * r), "Trabalho: " + A(ed_tra->text()));

    linha(mL, mT + 4 * r, w - mR, mT + 4 * r);
    c.TextOut(t(mL + 0.5 * r), t(mT + g + 3 * r), "Responsável: " + A(ed_res->text()));

    linha(f, mT, f, mT + 4 * r);

    // With right alignment the x given is the end of the text, so the signature stays against the
    // right margin whatever its width. abs gives a positive offset whichever sign the font height
    // has.
    c.SetTextAlign(plat::AlinhaTexto::Right | plat::AlinhaTexto::Top);
    c.TextOut(t(w - mR - 0.2 * r), t(h - mB - std::abs(c.Font.Height(c.PixelsPerInch())) - 0.2 * r),
              "Gerado por Quelmar3D");
    c.SetTextAlign(alinhamento);

    // The column separator covers the top two rows, the ones holding the date and the scale; the
    // other two use the full width up to f.
    linha(f - d, mT, f - d, mT + 2 * r);
}

// ---------------------------------------------------------------------------------------------
// Printer data and window

void TFimp::AtualizarImpressora() {
    // Loads the widgets from the printer, not the reverse. A handler must pass the user's choice
    // to the printer before calling this, or the choice is overwritten by the printer's old state.
    FonteImpressora.Name = FontePreview.Name;
    FonteImpressora.Size = FontePreview.Size;

    {
        // List positions follow Nomes, and cbx_impChange hands the chosen position back to
        // Selecionar, so the names must not be sorted or filtered here.
        const QSignalBlocker bloqueio(cbx_imp);
        cbx_imp->clear();
        for (const std::string& n : impressora_.Nomes())
            cbx_imp->addItem(Q(n));
        cbx_imp->setCurrentIndex(impressora_.Atual());
    }
    BitBtn3->setText(Q(EmPreview() ? "Configurações" : "Preview"));

    {
        // Blocked so that loading the count does not send it straight back to the printer. The
        // blocked signal would also have updated ed_copias, hence the explicit setText; it takes
        // value(), which the spin box has limited to 1..999.
        const QSignalBlocker b1(ud_copias), b2(rb_retrato), b3(rb_paisagem);
        ud_copias->setValue(impressora_.Copias());
        ed_copias->setText(QString::number(ud_copias->value()));
        (impressora_.Paisagem() ? rb_paisagem : rb_retrato)->setChecked(true);
    }
    im_re->setVisible(rb_retrato->isChecked());
    im_pa->setVisible(rb_paisagem->isChecked());

    const bool ajustar = cbx_fit->isChecked();
    for (QLineEdit* e : {ed_esc1, ed_esc2}) {
        e->setEnabled(!ajustar);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, ajustar ? QColor(Qt::lightGray) : QColor(Qt::white));
        e->setPalette(p);
    }
    // Comes last because the fit depends on the page size, which may have changed with the printer
    // or its orientation.
    if (ajustar) CalcularEscala();
}

// isHidden reflects the explicit show and hide calls. isVisible would be false for both panels
// until the window itself is on screen, and this is already asked in the constructor.
bool TFimp::EmPreview() const {
    return !pnl_prev->isHidden();
}

void TFimp::AjustarJanela() {
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    if (!EmPreview()) {
        // The maximized state goes first, so that the fixed size and centred position apply to a
        // normal window.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        const int altura = pnl_botoes->sizeHint().height() + AlturaConfiguracoes;
        resize(LarguraJanela, altura);
        move(area.left() + static_cast<int>((area.width() - LarguraJanela) / 2.0),
             area.top() + static_cast<int>((area.height() - altura) / 2.0));
    } else {
        resize(area.size());
        move(area.topLeft());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // Lays out the children now instead of at the next event, because BitBtn3Click calls
    // CalcularPagina right after this and that reads the panel's size.
    if (layout()) layout()->activate();
}

void TFimp::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Redrawing waits for the event loop, when the panel has its new size. The view may have been
    // switched back in the meantime, so it is checked again; with this as context, the call is
    // dropped if the form is destroyed.
    if (EmPreview()) QTimer::singleShot(0, this, [this] {
            if (EmPreview()) CalcularPagina();
        });
}

void TFimp::cbx_impChange() {
    impressora_.Selecionar(cbx_imp->currentIndex());
    AtualizarImpressora();
}

// The printer's own dialog can change orientation, copies or paper, so the widgets are reloaded
// whatever the user did there.
void TFimp::bit_setClick() {
    impressora_.Configurar(this);
    AtualizarImpressora();
}

// Serves both radios: they exclude each other, so the state of rb_retrato tells the whole choice.
void TFimp::rb_Click() {
    impressora_.DefinirPaisagem(!rb_retrato->isChecked());
    AtualizarImpressora();
}

// ---------------------------------------------------------------------------------------------
// Preview and printing

std::string TFimp::RecusaNumerica() const {
    // Read as 0, a margin or a scale typed "1,5" would lay out a page nobody asked for.
    const std::pair<const char*, const QLineEdit*> campos[] = {
        {"Escala (mm na impressão)", ed_esc1}, {"Escala (mm no desenho)", ed_esc2},
        {"Margem esquerda", Edit1},           {"Margem direita", Edit2},
        {"Margem superior", Edit3},           {"Margem inferior", Edit4}};
    // Returns the message for the first refused field, in the order listed; an empty string means
    // that all six can be used.
    for (const auto& [campo, e] : campos)
        if (std::string recusa = RecusaNumeroDigitado(campo, A(e->text())); !recusa.empty()) return recusa;
    return {};
}

// Toggles between the two views. Numbers are checked on the way into the preview but not on the
// way back, so the user can always return to correct them. The panels switch before the refresh
// and the resize, since both depend on EmPreview, and the page is computed last, once the panel
// has its final size.
void TFimp::BitBtn3Click() {
    const bool preview = !EmPreview();
    if (preview)
        if (const std::string recusa = RecusaNumerica(); !recusa.empty()) {
            plat::Ui().MostrarMensagem(recusa);
            return;
        }
    pnl_cfg->setVisible(!preview);
    pnl_prev->setVisible(preview);
    impressora_.DefinirPaisagem(!rb_retrato->isChecked());
    AtualizarImpressora();
    AjustarJanela();
    if (preview) CalcularPagina();
}

void TFimp::CalcularPagina() {
    const double pw = impressora_.LarguraPagina(), ph = impressora_.AlturaPagina();
    if (!(pw > 0) || !(ph > 0)) return;
    const QSize painel = pnl_prev->size();
    // The smaller ratio keeps the whole page inside the panel. A 4960 x 7016 page in a 1200 x 800
    // panel gives 0.114 from the height, against 0.242 from the width, so the preview is about 565
    // x 800. The lower limit of 1 avoids an empty image when the panel is tiny.
    const double razao = std::min(painel.height() / ph, painel.width() / pw);
    const int w = std::max(1, static_cast<int>(pw * razao)), h = std::max(1, static_cast<int>(ph * razao));
    preview_.Redimensionar(w, h, plat::clWhite);
    preview_.Imagem().fill(Qt::white);
    im_preview->setGeometry(static_cast<int>((painel.width() - w) / 2.0),
                            static_cast<int>((painel.height() - h) / 2.0), w, h);

    const double e1 = Valor(ed_esc1), e2 = Valor(ed_esc2);
    if (e2 >= EscalaMinima) {
        // The layout is computed for the preview and then for the printer to compare the two
        // heights, so the shared members end up in printer pixels.
        LayoutAlvo(false);
        const double alturaPreview = AreaDesenho.Bottom - AreaDesenho.Top;
        CalcularAreaUtil();
        const double alturaImpressora = AreaDesenho.Bottom - AreaDesenho.Top;
        const double q = alturaImpressora != 0 ? alturaPreview / alturaImpressora : 0;
        // Printer pixels per drawing unit, reduced by the ratio of the drawing areas' heights.
        // With 23622 pixels per metre, a scale of 1:50 and areas of 6000 and 600 pixels, this is
        // 0.1 x 23622 / 50 = 47.24 preview pixels per metre.
        const double escala = q * (FatorCentimetro(true) / Centimetro()) * e1 / e2;

        // Puts the shared layout back into preview pixels; without it the axes box, the margins
        // and the title block would be placed for the printer's page.
        LayoutAlvo(false);
        preview_.Font = FontePreview;
        PintarBranco(preview_, 0, 0, w + 5, h + 5);
        DefinirCaixaEixos();
        if (Renderizar) Renderizar(preview_, Pagina(), cbx_usartudo->isChecked(), escala, true);
        // Set again because the renderer draws on this same canvas and may leave another font in
        // it.
        preview_.Font = FontePreview;
        DesenharCarimbo(preview_, w, h, e1, e2);
    }
    im_preview->setPixmap(QPixmap::fromImage(preview_.Imagem()));
}

// Prints one page and reports how it ended; erro has text when the result is Falhou because the
// job could not start or finish. It expects the edits to have passed RecusaNumerica already.
TFimp::ResultadoImpressao TFimp::ImprimirPagina(std::string& erro) {
    erro.clear();
    const double e1 = Valor(ed_esc1), e2 = Valor(ed_esc2);
    if (e2 < EscalaMinima) return ResultadoImpressao::NadaAImprimir;

    // The copy count is handed over before the job starts. A missing canvas then means one of two
    // things: with an error text the start failed, without one the user cancelled.
    impressora_.DefinirCopias(ud_copias->value());
    std::unique_ptr<plat::CanvasImpressora> c = impressora_.IniciarTrabalho("Quelmar3D", erro);
    if (!c) return erro.empty() ? ResultadoImpressao::Cancelado : ResultadoImpressao::Falhou;
    c->Font.Name = FonteImpressora.Name;
    c->Font.Size = FonteImpressora.Size;

    const double escala = (c->PixelsPerInch() * 0.3937 / Centimetro()) * e1 / e2;
    // A preview may have left the layout in its own pixels, so it is computed again for the
    // printer before anything is drawn.
    CalcularAreaUtil();
    const int w = c->LarguraPagina(), h = c->AlturaPagina();
    PintarBranco(*c, 0, 0, w + 5, h + 5);
    DefinirCaixaEixos();
    if (Renderizar) Renderizar(*c, Pagina(), cbx_usartudo->isChecked(), escala, false);
    c->Font.Name = FonteImpressora.Name;
    c->Font.Size = FonteImpressora.Size;
    DesenharCarimbo(*c, w, h, e1, e2);
    // The page counts as printed only once the job closes well, so a failure at this point is
    // reported even though the drawing is complete.
    if (!c->Finalizar()) {
        erro = "Não foi possível concluir a impressão.";
        return ResultadoImpressao::Falhou;
    }
    return ResultadoImpressao::Impresso;
}

// Measures the selected area on paper at the typed scale and asks the user when it exceeds the
// drawing area. An area 10 m wide at 1:50 takes 20 cm, so a sheet with 18 cm free brings up the
// question.
bool TFimp::ConfirmarAreaNaFolha() {
    const double e1 = Valor(ed_esc1), e2 = Valor(ed_esc2);
    // A fitted scale fits by construction; without a scale nothing is printed.
    if (cbx_fit->isChecked() || e2 < EscalaMinima) return true;
    CalcularAreaUtil();
    const double cm = FatorCentimetro(true); // printer pixels per centimetre of paper
    const double escala = cm / Centimetro() * e1 / e2;
    const double w = AreaDesenho.Right - AreaDesenho.Left, h = AreaDesenho.Bottom - AreaDesenho.Top;
    const double aw = escala * LarguraArea, ah = escala * AlturaArea;
    // A millimetre over is the width of the frame's line, not a cut drawing.
    const double folga = 0.1 * cm;
    if (aw <= w + folga && ah <= h + folga) return true;
    // Margins that overlap make the free size negative; the message then shows 0.
    const auto papel = [cm](double pixels) { return plat::FormatarFloat(std::max(pixels, 0.0) / cm, "0.#"); };
    const std::string texto =
        "A área selecionada não cabe na folha na escala " + plat::FormatarFloat(e1, "0.###") + ":" +
        plat::FormatarFloat(e2, "0.###") + ": no papel ela mede " + papel(aw) + " x " + papel(ah) +
        " cm, e a folha tem " + papel(w) + " x " + papel(h) +
        " cm para o desenho. Só o centro da área será impresso; \"Ajustar escala\" a faz "
        "caber.\nDeseja imprimir assim mesmo?";
    // Any answer other than Yes counts as a No.
    return plat::Ui().CaixaMensagem(texto, "Atenção", plat::BotoesMsg::YesNo, plat::IconeMsg::Aviso,
                                    plat::IDNO) == plat::IDYES;
}

void TFimp::BitBtn1Click() {
    if (const std::string recusa = RecusaNumerica(); !recusa.empty()) {
        plat::Ui().MostrarMensagem(recusa);
        return;
    }
    // The margin edits have no handler of their own, so this refresh is what makes a fitted scale
    // take in margins typed since the last one.
    impressora_.DefinirPaisagem(!rb_retrato->isChecked());
    AtualizarImpressora();
    // Asked before the file or the printer is: a No leaves the form open to change the scale.
    if (!ConfirmarAreaNaFolha()) return;
    std::string erro;
    switch (ImprimirPagina(erro)) {
    case ResultadoImpressao::Cancelado:
        return; // the file was not chosen: the form stays for another try
    case ResultadoImpressao::Falhou:
        plat::Ui().CaixaMensagem(erro, "Atenção", plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
        return;
    default:
        break;
    }
    // The page has already gone out, so failing to store the settings gives a warning and the form
    // still closes as accepted.
    if (const std::string falha = SalvarConfiguracao(); !falha.empty())
        plat::Ui().CaixaMensagem(falha, "Atenção", plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
    accept();
}

// ---------------------------------------------------------------------------------------------
// Settings

void TFimp::LerConfiguracao() {
    // Missing keys give the defaults: use all the space, no fitting, scale 1:1, margins of 1 cm,
    // portrait. Scales and margins are kept as text, exactly as typed, and are checked later by
    // RecusaNumerica. Setting the ticks here fires no clicked signal, so the caller must run
    // AtualizarImpressora afterwards.
    plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
    cbx_usartudo->setChecked(ini.LerInteiro(Secao, "UsarTodoEspaço", 1) != 0);
    cbx_fit->setChecked(ini.LerInteiro(Secao, "AjustarEscala", 0) != 0);
    ed_esc1->setText(Q(ini.LerTexto(Secao, "Escala1", "1")));
    ed_esc2->setText(Q(ini.LerTexto(Secao, "Escala2", "1")));
    Edit1->setText(Q(ini.LerTexto(Secao, "MargemLeft", "1")));
    Edit2->setText(Q(ini.LerTexto(Secao, "MargemRight", "1")));
    Edit3->setText(Q(ini.LerTexto(Secao, "MargemTop", "1")));
    Edit4->setText(Q(ini.LerTexto(Secao, "MargemBottom", "1")));
    const bool retrato = ini.LerInteiro(Secao, "OrientPapel", 1) != 0;
    (retrato ? rb_retrato : rb_paisagem)->setChecked(true);
    // The printer takes the orientation read, so a later refresh keeps it.
    impressora_.DefinirPaisagem(!retrato);
}

std::string TFimp::SalvarConfiguracao() {
    plat::ArquivoIni ini(CGfx3D::CaminhoConfiguracao());
    // When the settings file must not be touched, the reason is returned before any value is
    // written.
    if (std::string intocavel = CGfx3D::ConfiguracaoIntocavel(ini); !intocavel.empty()) return intocavel;
    // The values are written as one batch, so success is known from TerminarLote at the end. The
    // keys must match those in LerConfiguracao.
    ini.IniciarLote();
    ini.GravarInteiro(Secao, "UsarTodoEspaço", cbx_usartudo->isChecked() ? 1 : 0);
    ini.GravarInteiro(Secao, "AjustarEscala", cbx_fit->isChecked() ? 1 : 0);
    ini.GravarTexto(Secao, "Escala1", A(ed_esc1->text()));
    ini.GravarTexto(Secao, "Escala2", A(ed_esc2->text()));
    ini.GravarTexto(Secao, "MargemLeft", A(Edit1->text()));
    ini.GravarTexto(Secao, "MargemRight", A(Edit2->text()));
    ini.GravarTexto(Secao, "MargemTop", A(Edit3->text()));
    ini.GravarTexto(Secao, "MargemBottom", A(Edit4->text()));
    ini.GravarInteiro(Secao, "OrientPapel", rb_retrato->isChecked() ? 1 : 0);
    return ini.TerminarLote() ? std::string() : "Não foi possível gravar as configurações de impressão.";
}

// Call once the area, unit and fonts are filled in, because the refresh may already compute a
// fitted scale from them. Without an installed printer it warns and returns false, and the form
// must not be run.
bool TFimp::FormShow() {
    if (impressora_.Nomes().empty()) {
        plat::Ui().CaixaMensagem("Não existe impressoras instaladas!", "Atenção", plat::BotoesMsg::OK,
                                 plat::IconeMsg::Aviso);
        return false;
    }
    LerConfiguracao();
    AtualizarImpressora();
    return true;
}

// Fills the form from the request, runs it and returns true when it was accepted. The
// identification texts are copied back in that case alone, so cancelling leaves the request as it
// was.
bool ExecutarFormularioImpressao(QWidget* dono, CGfx3D::SPedidoImpressao& pedido) {
    TFimp f(dono);
    // Client, work, job and person in charge: the index is the position in pedido.Identificacao,
    // both when filling and when copying back.
    QLineEdit* ids[4] = {f.ed_cli, f.ed_obr, f.ed_tra, f.ed_res};
    for (int i = 0; i < 4; ++i)
        ids[i]->setText(plat::AnsiParaQString(pedido.Identificacao[i]));
    f.Renderizar = pedido.Renderizar;
    f.XMin = pedido.Area.XMin;
    f.XMax = pedido.Area.XMax;
    f.YMax = pedido.Area.YMax;
    f.YMin = pedido.Area.YMin;
    f.LarguraArea = pedido.Area.Largura;
    f.AlturaArea = pedido.Area.Altura;
    f.UnidadeComprimento = pedido.UnidadeComprimento;
    f.FontePreview = pedido.Fonte;
    f.FonteImpressora.Name = pedido.Fonte.Name;
    f.FonteImpressora.Size = pedido.Fonte.Size;
    if (!f.FormShow()) return false;
    if (plat::ExecutarModal(f) != plat::IDOK) return false;
    for (int i = 0; i < 4; ++i)
        pedido.Identificacao[i] = plat::QStringParaAnsi(ids[i]->text());
    return true;
}
