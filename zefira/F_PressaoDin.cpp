// The wind wizard's form: components built in code with their specified names, the
// numbered options, and the start-up state. The page flow is in F_PressaoDinFluxo.cpp, the
// computations behind the pages in F_PressaoDinPaginas.cpp.
#include "F_PressaoDin.h"

#include "FRA_EditorRTF.h"
#include "FRA_FiguraOGL.h"

#include "MotorVento.h"
#include "Numeros.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_Redad.h"
#include "Ui.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QResizeEvent>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zefira {

namespace {

// Captions and names go through this conversion because Qt reads a plain char string as UTF-8,
// which would garble the accented letters of ANSI text.
QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

// A label that reports presses and pointer moves in its own coordinates (the map, the S1
// picture and the option labels are clicked).
class RotuloClicavel : public QLabel {
public:
    // Handlers are optional: an unset one is skipped and the event just goes on to QLabel. AoMover
    // runs without a button held only if the label has mouse tracking on, as the map does.
    std::function<void(int, int)> AoPressionar, AoSoltar, AoMover;
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // Any mouse button counts as a press here, while AoSoltar reacts to the left one alone.
        if (AoPressionar) AoPressionar(int(e->position().x()), int(e->position().y()));
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Releasing outside the label cancels the click, as on a push button: the user can press,
        // drag off and let go without picking anything.
        if (AoSoltar && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            AoSoltar(int(e->position().x()), int(e->position().y()));
        QLabel::mouseReleaseEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (AoMover) AoMover(int(e->position().x()), int(e->position().y()));
        QLabel::mouseMoveEvent(e);
    }
};

// Hands back the same pointer with its own type, so that creating, naming and storing a component
// fit in one expression. Ownership is untouched: the parent given to the constructor, or the
// layout or container that later adopts the widget, owns it.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(plat::AnsiParaQString(nome));
    return w;
}

QLineEdit* Edit(QWidget* pai, const char* nome) {
    return Nomeado(new QLineEdit(pai), nome);
}

// The caption is converted from ANSI by Q. Without a name the label gets no object name, which
// suits labels that are laid out and then left alone.
QLabel* Rotulo(QWidget* pai, std::string_view texto, const char* nome = nullptr) {
    auto* l = new QLabel(Q(texto), pai);
    if (nome) l->setObjectName(plat::AnsiParaQString(nome));
    return l;
}

// Captions written with "|" break there (multi-line labels).
QString Quebrado(std::string_view texto) {
    // The break is put in as CR LF and then reduced to the single LF that a label needs: "a|b"
    // becomes "a", CR LF, "b" and finally two lines with no stray CR.
    return Q(TrocaCaractere(texto, '|', "\r\n")).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A radio button whose caption wraps at blanks to the width its page gives it, so that a long
// option (with its factor at the end) is read whole on a form of fixed size. Every option of the
// wizard with a caption of its own is one.
class RadioQuebrado : public QRadioButton {
public:
    // original_ keeps the caption as given, because text() is replaced by the wrapped version.
    // Wrapping has to start from the original each time, or breaks made for a narrow width would
    // remain after widening. The size policy and hasHeightForWidth agree, so that the layout asks
    // heightForWidth for the height.
    RadioQuebrado(const QString& texto, QWidget* pai) : QRadioButton(texto, pai), original_(texto) {
        QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
        politica.setHeightForWidth(true);
        setSizePolicy(politica);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largura) const override {
        // One line more than there are breaks. For example, with an indicator 13 pixels high and a
        // line spacing of 15, a caption wrapped on three lines gets max(13, 45) + 2 = 47 pixels.
        const int linhas = static_cast<int>(Quebrar(largura).count(QLatin1Char('\n'))) + 1;
        return std::max(Indicador().height(), linhas * fontMetrics().lineSpacing()) + 2;
    }
    QSize sizeHint() const override {
        // The preferred width is that of the whole caption on a single line, measured on
        // original_, since text() may already contain breaks. The height is the one needed at the
        // present width.
        return {Indicador().width() + fontMetrics().horizontalAdvance(original_), heightForWidth(width())};
    }
    // Any width down to a few words: the caption wraps instead of being cut.
    QSize minimumSizeHint() const override {
        // The room of about twelve average characters is only a ceiling: a short caption such as
        // "h1:" asks for no more than its own sizeHint width.
        const int palavras = Indicador().width() + fontMetrics().averageCharWidth() * 12;
        return {std::min(palavras, sizeHint().width()), Indicador().height()};
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        // The wrapping is redone for the new width before the base class handles the event.
        // Setting the text only when it changed matters, because setText asks for a new layout,
        // which could otherwise bring on further resizes for nothing.
        const QString quebrado = Quebrar(e->size().width());
        if (quebrado != text()) setText(quebrado);
        QRadioButton::resizeEvent(e);
    }

private:
    // The round indicator and the gap before the caption.
    QSize Indicador() const {
        // The measures come from the current style, so the wrapping follows the look of the
        // platform. The 4 extra pixels are a reserve that makes a line break slightly early
        // instead of being cut at the edge.
        const int lado = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this);
        const int espaco = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
        const int altura = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
        return {lado + espaco + 4, altura};
    }
    QString Quebrar(int largura) const {
        // What remains for the text once the indicator is taken off; at least 1, so that a width
        // of zero or less, as before the first layout, still gives a valid measure.
        const int util = std::max(1, largura - Indicador().width());
        const QFontMetrics fm = fontMetrics();
        // A factor and its value stay on one line: "=" joins the words either side of it.
        QStringList palavras;
        // For "(S3 = 1.10)" the pieces are "(S3", "=" and "1.10)". The "=" is added to "(S3", and
        // as that now ends in " =", "1.10)" is added too, leaving one unbreakable word. Repeated
        // blanks vanish, since empty parts are skipped.
        for (const QString& p : original_.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!palavras.isEmpty() &&
                (p == QLatin1String("=") || palavras.last().endsWith(QLatin1String(" ="))))
                palavras.last() += QLatin1Char(' ') + p;
            else
                palavras.push_back(p);
        }
        QString resultado, linha;
        for (const QString& palavra : palavras) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            // Greedy filling: a word goes to the next line only when the current one already holds
            // something. A single word wider than the room therefore stays whole on a line of its
            // own, and no empty line is produced.
            if (!linha.isEmpty() && fm.horizontalAdvance(tentativa) > util) {
                resultado += linha + QLatin1Char('\n');
                linha = palavra;
            } else {
                linha = tentativa;
            }
        }
        // The last line has not been added inside the loop. With an empty caption both parts are
        // empty, and so is the result.
        return resultado + linha;
    }

    QString original_;
};

// Entry i names page i, and the same index picks its title in kTitulosPaginas. Both tables must
// keep the order of the pg constants, because CriarComponentes creates the pages by number and
// then fills them through Paginas[pgV0] and the like. A page moved in one place only would get
// another page's name or title.
const char* const kNomesPaginas[TFrm_PDin::NumPaginas] = {
    "tsDimensoes",  "tsV0",         "tsS1",  "tsS2",          "tsS3",        "tsPDin",
    "tsCpeParedes", "tsCpeTelhado", "tsCpi", "tsCoefArrasto", "tsResultados"};
const char* const kTitulosPaginas[TFrm_PDin::NumPaginas] = {
    "Dimensões", "V0", "S1", "S2", "S3", "pdin", "Ce Paredes", "Ce Telhado", "Cpi", "Ca", "Resultados"};

// A button's handler is an event: what a page entry cannot read (an empty V0 on the way
// to S1) is shown in the error box instead of crossing the toolkit.
void Protegido(const std::function<void()>& f) {
    // Only exceptions derived from std::exception are caught and shown; any other type still
    // leaves the handler.
    try {
        f();
    } catch (const std::exception& e) {
        CaixaErro(e);
    }
}

} // namespace

void CaixaErro(const std::exception& e) {
    plat::Ui().CaixaMensagem(e.what(), {}, plat::BotoesMsg::OK, plat::IconeMsg::Erro);
}

// Tells whether the user could work with a control as the form is set up: the control and each of
// its ancestors must be enabled, and none may be hidden, except that a window may be. A control on
// a tab page that is not the current one counts as inactive, since the tab widget hides that page.
// A null pointer gives false.
bool ControleAtivo(const QWidget* controle) {
    for (const QWidget* w = controle; w; w = w->parentWidget()) {
        if (!w->isEnabled()) return false;
        // Visibility as set by the program, whether or not the window is on screen yet.
        if (w->isHidden() && !w->isWindow()) return false;
    }
    return controle != nullptr;
}

// Replaces each occurrence of one character by a string of any length; an empty replacement
// removes the character. The inserted text is not scanned again, so it may itself contain c.
std::string TrocaCaractere(std::string_view texto, char c, std::string_view por) {
    std::string r;
    r.reserve(texto.size());
    for (char ch : texto) {
        if (ch == c)
            r.append(por);
        else
            r.push_back(ch);
    }
    return r;
}

std::string FormataNumero(double valor, const char* picture) {
    return plat::FormatarFloat(valor, picture);
}

// The format must hold exactly one conversion, and one for a double, because valor is the only
// argument passed. The result is limited to 127 characters by the buffer; anything longer is cut.
std::string FormataC(const char* formato, double valor) {
    char buf[128];
    std::snprintf(buf, sizeof buf, formato, valor); // LC_NUMERIC is "C" in every process
    return buf;
}

// The order is fixed: FormCreate connects, fills and selects controls that CriarComponentes has to
// have created first.
TFrm_PDin::TFrm_PDin(QWidget* dono) : QDialog(dono) {
    setObjectName(QStringLiteral("Frm_PDin"));
    setWindowTitle(QStringLiteral("Zefira"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    CriarComponentes();
    FormCreate();
}

// FormDestroy runs while the child widgets still exist; Qt deletes them only after this body, in
// the base class destructor.
TFrm_PDin::~TFrm_PDin() {
    FormDestroy();
}

// Builds the frame of the form from top to bottom: menu, tab pages, button bar. The pages are
// filled by one method each, and no data is loaded here; that is left to FormCreate. Signals that
// must not fire during construction are connected after the controls they depend on.
void TFrm_PDin::CriarComponentes() {
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 0, 4, 4);

    MainMenu1 = Nomeado(new QMenuBar(this), "MainMenu1");
    raiz->setMenuBar(MainMenu1);
    {
        QMenu* arquivo = MainMenu1->addMenu(Q("&Arquivo"));
        arquivo->setObjectName(QStringLiteral("mnuFile"));
        struct Item {
            const char* texto;
            const char* nome;
            QKeySequence atalho;
            std::function<void()> acao;
        };
        const Item itens[] = {
            {"&Novo", "mnuFileNew", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { mnuFileNewClick(); }},
            {"&Abrir", "mnuFileOpen", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { LeArquivoObra(); }},
            {"&Salvar", "mnuFileSave", QKeySequence(Qt::CTRL | Qt::Key_S),
             [this] { GravaArquivoObra(false); }},
            {"Sal&var Como...", "SalvarComo1", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
             [this] { GravaArquivoObra(true); }}};
        for (const Item& it : itens) {
            QAction* a = arquivo->addAction(Q(it.texto));
            a->setObjectName(plat::AnsiParaQString(it.nome));
            a->setShortcut(it.atalho);
            // The handler is copied into the lambda. The table and its entries are gone when this
            // block ends, so a reference to the entry would be left dangling by the time the user
            // picks the menu item.
            const auto acao = it.acao;
            connect(a, &QAction::triggered, this, [acao] { Protegido(acao); });
        }
        arquivo->addSeparator();
        QAction* sair = arquivo->addAction(Q("Sai&r"));
        sair->setObjectName(QStringLiteral("mnuFileExit"));
        connect(sair, &QAction::triggered, this, [this] { reject(); });
        QMenu* editar = MainMenu1->addMenu(Q("Editar"));
        QAction* config = editar->addAction(Q("Configurações"));
        config->setObjectName(QStringLiteral("mnuEditConfig"));
        connect(config, &QAction::triggered, this, [this] { mnuEditConfigClick(); });
        QMenu* ajuda = MainMenu1->addMenu(Q("A&juda"));
        QAction* sobre = ajuda->addAction(Q("Sobre..."));
        sobre->setObjectName(QStringLiteral("mnuHelpAbout"));
        sobre->setShortcut(QKeySequence(Qt::Key_F1));
        connect(sobre, &QAction::triggered, this, [this] { mnuHelpAboutClick(); });
    }

    PageControl1 = Nomeado(new QTabWidget(this), "PageControl1");
    raiz->addWidget(PageControl1, 1);
    for (int i = 0; i < NumPaginas; ++i) {
        // Pages are created without a parent because addTab adopts them. All of them exist before
        // the first is filled, in the order of the two page tables.
        Paginas[i] = Nomeado(new QWidget, kNomesPaginas[i]);
        PageControl1->addTab(Paginas[i], Q(kTitulosPaginas[i]));
    }
    CriarPaginaDimensoes(Paginas[pgDimensoes]);
    CriarPaginaV0(Paginas[pgV0]);
    CriarPaginaS1(Paginas[pgS1]);
    CriarPaginaS2(Paginas[pgS2]);
    CriarPaginaS3(Paginas[pgS3]);
    CriarPaginaPDin(Paginas[pgPDin]);
    CriarPaginaCpe(Paginas[pgCpeParedes], Paginas[pgCpeTelhado]);
    CriarPaginaCpi(Paginas[pgCpi]);
    CriarPaginaCa(Paginas[pgCa]);
    {
        auto* l = new QVBoxLayout(Paginas[pgResultados]);
        // The report editor frame fills this page; it is shown once the report is built.
        fraEditorRTF1 = Nomeado(new TfraEditorRTF(Paginas[pgResultados]), "fraEditorRTF1");
        l->addWidget(fraEditorRTF1);
        // Here the user saves, prints and previews the report.
        TfraEditorRTF& ed = *fraEditorRTF1;
        // Hides the commands that would change or replace the report. Together with the read-only
        // editor below, this leaves the page for looking at the report and for what the first
        // toolbar still offers.
        for (QAction* a : {ed.tbNew, ed.tbOpen, ed.btnCut, ed.btnCopy, ed.btnPaste, ed.tbUndo, ed.tbRedo, ed.tbIdentDec,
                           ed.tbIdentInc, ed.tbParaBackColor})
            a->setVisible(false);
        ed.ToolBar2->hide();
        ed.rve->setReadOnly(true);
        fraEditorRTF1->Init();
    }
    // Connected only now, because adding the first tab already changes the current page and
    // AoMudarAba would run while the controls of the form were still incomplete.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { AoMudarAba(i); });

    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    barra->addStretch(1);
    BB_Anter = Nomeado(new QPushButton(Q("Anterior"), this), "BB_Anter");
    butProximo = Nomeado(new QPushButton(Q("&Próximo"), this), "butProximo");
    butOk = Nomeado(new QPushButton(Q("OK"), this), "butOk");
    butCancelar = Nomeado(new QPushButton(Q("Cancelar"), this), "butCancelar");
    for (QPushButton* b : {BB_Anter, butProximo, butOk, butCancelar}) {
        // In a dialog push buttons are auto-default, so Enter would press whichever of them had
        // the focus. With this off, Enter goes to butProximo, the default set below.
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    butProximo->setDefault(true);
    // The wizard opens on its first page, where only going on makes sense, so OK starts out
    // hidden.
    butOk->setVisible(false);
    connect(BB_Anter, &QPushButton::clicked, this, [this] { Protegido([this] { BB_AnterClick(); }); });
    connect(butProximo, &QPushButton::clicked, this, [this] { Protegido([this] { butProximoClick(); }); });
    connect(butOk, &QPushButton::clicked, this, [this] { Protegido([this] { butOkClick(); }); });
    connect(butCancelar, &QPushButton::clicked, this, [this] { butCancelarClick(); });
    setFixedSize(688, 553);
}

// Lays out the figure and its building type tabs on the left, and on the right the dimension
// fields above the grid of opening areas. The grid alone takes the spare height on the right. The
// dimension fields and the grid pass their events through this form's eventFilter.
void TFrm_PDin::CriarPaginaDimensoes(QWidget* p) {
    auto* l = new QHBoxLayout(p);
    pnlTipoFigura = Nomeado(new QWidget(p), "pnlTipoFigura");
    auto* lf = new QVBoxLayout(pnlTipoFigura);
    lf->setContentsMargins(0, 0, 0, 0);
    tabTipoEdificacao = Nomeado(new QTabBar(pnlTipoFigura), "tabTipoEdificacao");
    for (const char* t :
         {"Galpão 2 Águas", "Galpão 1 Água", "Galpão Arco", "Prédio com Múltiplos Pavimentos"})
        tabTipoEdificacao->addTab(Q(t));
    // Connected after the tabs are in, since adding the first one makes it current and would call
    // the handler before the figure below exists. The position of a tab is the building type
    // number that FormCreate selects with TagTipoEdificacao: 0 for two slopes up to 3 for the
    // multi-storey building.
    connect(tabTipoEdificacao, &QTabBar::currentChanged, this, [this](int) { tabTipoEdificacaoChange(); });
    lf->addWidget(tabTipoEdificacao);
    // The 3D building figure is drawn into this frame.
    fraFiguraDim = Nomeado(new TfraOpenGL(pnlTipoFigura), "fraFiguraDim");
    fraFiguraDim->setFrameShape(QFrame::StyledPanel);
    lf->addWidget(fraFiguraDim, 1);
    l->addWidget(pnlTipoFigura, 1);

    auto* direita = new QVBoxLayout;
    l->addLayout(direita);
    GroupBox3 = Nomeado(new QGroupBox(Q("Dimensões"), p), "GroupBox3");
    auto* g = new QGridLayout(GroupBox3);
    int linha = 0;
    // Adds one row of label, field and unit and moves on to the next. The field is stored straight
    // into the member passed by reference; rot and unidade are filled only where the caller passes
    // an address, that is, where the form keeps the label or unit for later.
    auto campo = [&](const char* rotulo, QLineEdit*& edit, const char* nome, const char* dica, QLabel** rot,
                     QLabel** unidade, const char* textoUnidade = "m") {
        QLabel* r = Rotulo(GroupBox3, rotulo);
        edit = Edit(GroupBox3, nome);
        if (dica) edit->setToolTip(Q(dica));
        QLabel* u = Rotulo(GroupBox3, textoUnidade);
        g->addWidget(r, linha, 0);
        g->addWidget(edit, linha, 1);
        g->addWidget(u, linha, 2);
        if (rot) *rot = r;
        if (unidade) *unidade = u;
        ++linha;
    };
    campo("a:", txtDimA, "txtDimA", "Maior dimensão horizontal da edificação", nullptr, nullptr);
    campo("b:", txtDimB, "txtDimB", "Menor dimensão horizontal da edificação", nullptr, nullptr);
    campo("h:", txtDimH, "txtDimH", "Altura da edificação", nullptr, nullptr);
    // This row and the next are written out by hand because their first cell is a radio button
    // instead of a label. The two buttons share GroupBox3 as parent, so checking one clears the
    // other. The roof is given either by its angle or by its rise.
    radDimTeta = Nomeado(new RadioQuebrado(Q("teta:"), GroupBox3), "radDimTeta");
    txtDimTeta = Edit(GroupBox3, "txtDimTeta");
    txtDimTeta->setToolTip(Q("Ângulo de inclinação do telhado"));
    g->addWidget(radDimTeta, linha, 0);
    g->addWidget(txtDimTeta, linha, 1);
    // linha is raised only in the last cell of the row, so all three share one row. The numbers
    // run on between campo and these rows: a, b, h are 0 to 2, teta is 3, h1 is 4, p is 5 and a1
    // to b1 are 6 to 8.
    g->addWidget(Rotulo(GroupBox3, "°"), linha++, 2);
    radDimH1 = Nomeado(new RadioQuebrado(Q("h1:"), GroupBox3), "radDimH1");
    txtDimH1 = Edit(GroupBox3, "txtDimH1");
    txtDimH1->setToolTip(Q("Flecha do telhado"));
    g->addWidget(radDimH1, linha, 0);
    g->addWidget(txtDimH1, linha, 1);
    g->addWidget(Rotulo(GroupBox3, "m"), linha++, 2);
    radDimTeta->setChecked(true);
    // The clicked signal comes from the user alone; a setChecked from the program does not call
    // the handler. Both buttons share it, so it has to look at which one is checked.
    connect(radDimTeta, &QRadioButton::clicked, this, [this] { radDimTetaClick(); });
    connect(radDimH1, &QRadioButton::clicked, this, [this] { radDimTetaClick(); });
    campo("p:", txtDimP, "txtDimP", "Distância entre pórticos", nullptr, &uniDimP);
    campo("a1:", txtDimA1, "txtDimA1", "Parâmetro para cálculo do coeficiente externo para vento a 0°",
          &lblDimA1, &uniDimA1);
    campo("a2:", txtDimA2, "txtDimA2", "Parâmetro para cálculo do coeficiente externo para vento a 0°",
          &lblDimA2, &uniDimA2);
    campo("b1:", txtDimB1, "txtDimB1", "Parâmetro para cálculo do coeficiente externo para vento a 90°",
          &lblDimB1, &uniDimB1);
    // These three can be read but not typed into, and for the same reason they are left out of the
    // change handler and the event filter below.
    for (QLineEdit* e : {txtDimA1, txtDimA2, txtDimB1})
        e->setReadOnly(true);
    for (QLineEdit* e : {txtDimA, txtDimB, txtDimH, txtDimTeta, txtDimH1, txtDimP}) {
        // textChanged also fires when the program sets the text, so txtDimAChange runs for values
        // filled in by code as well. The field is passed along because one handler serves all six.
        connect(e, &QLineEdit::textChanged, this, [this, e] { txtDimAChange(e); });
        e->installEventFilter(this);
    }
    GroupBox3->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    direita->addWidget(GroupBox3, 0, Qt::AlignTop);

    lblAberturas = Rotulo(p, "Área das Aberturas", "lblAberturas");
    direita->addWidget(lblAberturas);
    // One heading row and sixteen faces. Row i holds the face kFaces[i - 1] in column 0 and its
    // area in column 1, so row 1 is A1, row 4 is B1 and row 16 is J. The cell methods further down
    // use these row numbers.
    grid = Nomeado(new QTableWidget(17, 2, p), "grid");
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 100);
    grid->setToolTip(Q("Somatório das áreas das aberturas (m²)"));
    static const char* const kFaces[16] = {"A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2",
                                           "D1", "D2", "E",  "F",  "G",  "H",  "I",  "J"};
    auto fixa = [](const QString& t) {
        auto* it = new QTableWidgetItem(t);
        // Enabled but neither selectable nor editable, so the user can change only the areas and
        // not the headings or face names.
        it->setFlags(Qt::ItemIsEnabled);
        return it;
    };
    grid->setItem(0, 0, fixa(QString()));
    grid->setItem(0, 1, fixa(Q("Áreas (m²)")));
    for (int i = 1; i <= 16; ++i) {
        grid->setItem(i, 0, fixa(Q(kFaces[i - 1])));
        grid->setItem(i, 1, new QTableWidgetItem(QStringLiteral("0")));
    }
    grid->installEventFilter(this);
    // Connected once the cells are filled; of the four numbers the signal brings, only the new row
    // matters to the handler.
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this](int linha, int, int, int) { gridSelectCell(linha); });
    direita->addWidget(grid, 1);
    // A field the user does not see. The number reader works on a line edit, so LeCelula and
    // RecusaAreas copy a cell's text here to have it read by the same rules as the ordinary
    // fields. Its content is only valid right after such a copy.
    txtHelper = Edit(p, "txtHelper");
    txtHelper->hide();
}

// Puts the wind map in a scroll area and the speed field beside it. Moving over the map and
// clicking it both report label pixels, which is why the label keeps the picture's size and draws
// it from the top left corner.
void TFrm_PDin::CriarPaginaV0(QWidget* p) {
    auto* l = new QHBoxLayout(p);
    auto* mapa = new RotuloClicavel;
    imgMapa = Nomeado(mapa, "imgMapa");
    imgMapa->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without tracking, moves would arrive only while a button is held, and the reading under the
    // pointer could not follow it.
    imgMapa->setMouseTracking(true);
    // The map is shown at its own size so that pointer coordinates address the value map.
    mapa->AoMover = [this](int x, int y) { imgMapaMouseMove(x, y); };
    // The position is updated first, so that the click works with the point of release even if no
    // move event came just before it.
    mapa->AoSoltar = [this](int x, int y) {
        imgMapaMouseMove(x, y);
        imgMapaClick();
    };
    auto* rolagem = new QScrollArea(p);
    // The scroll area adopts the label, which was created without a parent, and leaves its size
    // alone. That is why CarregarMapaVisivel has to adjust the size after changing the picture.
    rolagem->setWidget(imgMapa);
    rolagem->setFrameShape(QFrame::NoFrame);
    l->addWidget(rolagem, 1);
    auto* direita = new QVBoxLayout;
    l->addLayout(direita);
    direita->addWidget(Rotulo(p, "Velocidade básica do vento"));
    auto* linha = new QHBoxLayout;
    linha->addWidget(Rotulo(p, "Vo ="));
    txtV0 = Edit(p, "txtV0");
    txtV0->setMaximumWidth(80);
    linha->addWidget(txtV0);
    linha->addWidget(Rotulo(p, "m/s"));
    direita->addLayout(linha);
    L_Vel = Rotulo(p, "Clique no mapa para marcar a localidade", "L_Vel");
    L_Vel->setWordWrap(true);
    direita->addWidget(L_Vel);
    auto* aviso = Rotulo(p, kAvisoMapaV0, "lblAvisoV0");
    aviso->setWordWrap(true);
    aviso->setMaximumWidth(180);
    direita->addWidget(aviso);
    direita->addStretch(1);
    imgMapaMask = Nomeado(new QLabel(p), "imgMapaMask");
    imgMapaMask->hide();
}

void TFrm_PDin::CriarPaginaS1(QWidget* p) {
    auto* l = new QHBoxLayout(p);
    auto* esq = new QVBoxLayout;
    l->addLayout(esq);
    const char* const textos[3] = {"Terreno plano ou fracamente acidentado", "Taludes e morros",
                                   "Vale profundo protegido de ventos de qualquer direção"};
    for (int i = 1; i <= 3; ++i) {
        // The option's text is the label beside its button (clicking it selects the option).
        auto* linha = new QHBoxLayout;
        // The button has no caption of its own; the label beside it can wrap. The three share the
        // page as parent, which makes them exclude each other. Their numbers 1 to 3 are the option
        // numbers used by Label2Click and Opcao.
        RadioButton[i] = new QRadioButton(p);
        linha->addWidget(RadioButton[i], 0, Qt::AlignTop);
        auto* r = new RotuloClicavel(Q(textos[i - 1]), p);
        r->setWordWrap(true);
        r->AoPressionar = [this, i](int, int) { Label2Click(i); };
        linha->addWidget(r, 1);
        esq->addLayout(linha);
    }
    GBx_Taludes = Nomeado(new QGroupBox(Q("Taludes e morros"), p), "GBx_Taludes");
    auto* g = new QGridLayout(GBx_Taludes);
    struct C {
        const char* rotulo;
        QLineEdit** edit;
        const char* nome;
        const char* unidade;
    };
    // The table holds the addresses of the member pointers, so the loop both creates each field
    // and stores it in its member. Any change in one of the three calls the same handler.
    const C campos[] = {{"z:", &txtS1Z, "txtS1Z", "m"},
                        {"d:", &txtS1D, "txtS1D", "m"},
                        {"teta:", &txtS1Theta, "txtS1Theta", "°"}};
    int linha = 0;
    for (const C& c : campos) {
        *c.edit = Edit(GBx_Taludes, c.nome);
        g->addWidget(Rotulo(GBx_Taludes, c.rotulo), linha, 0);
        g->addWidget(*c.edit, linha, 1);
        g->addWidget(Rotulo(GBx_Taludes, c.unidade), linha++, 2);
        connect(*c.edit, &QLineEdit::textChanged, this, [this] { txtS1ZChange(); });
    }
    g->addWidget(Rotulo(GBx_Taludes, "S1 ="), linha, 0);
    lblS1Resultado = Rotulo(GBx_Taludes, "", "lblS1Resultado");
    g->addWidget(lblS1Resultado, linha, 1, 1, 2);
    esq->addWidget(GBx_Taludes);
    esq->addStretch(1);
    auto* s1 = new RotuloClicavel(p);
    imgS1 = Nomeado(s1, "imgS1");
    imgS1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture is drawn from the top left corner, and FormCreate fixes the label to its size,
    // so the coordinates passed on are pixels of the picture.
    s1->AoPressionar = [this](int x, int y) { imgS1MouseDown(x, y); };
    l->addWidget(imgS1, 1);
}

void TFrm_PDin::CriarPaginaS2(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    GB_Rugosidade = Nomeado(new QGroupBox(Q("Rugosidade do terreno"), p), "GB_Rugosidade");
    auto* lr = new QVBoxLayout(GB_Rugosidade);
    const char* const categorias[5] = {
        "Categoria I: superfícies lisas de grandes dimensões, com mais de 5 km de extensão",
        "Categoria II: terrenos abertos em nível ou aproximadamente em nível, com poucos obstáculos isolados",
        "Categoria III: terrenos planos ou ondulados com obstáculos, como sebes e muros, poucos "
        "quebra-ventos de árvores, "
        "edificações baixas e esparsas",
        "Categoria IV: terrenos cobertos por obstáculos numerosos e pouco espaçados, em zona florestal, "
        "industrial ou "
        "urbanizada",
        "Categoria V: terrenos cobertos por obstáculos numerosos, grandes, altos e pouco espaçados"};
    for (int i = 0; i < 5; ++i) {
        RadioButton[4 + i] = new RadioQuebrado(Q(categorias[i]), GB_Rugosidade);
        lr->addWidget(RadioButton[4 + i]);
    }
    l->addWidget(GB_Rugosidade);
    GB_Classe = Nomeado(new QGroupBox(Q("Dimensões da edificação"), p), "GB_Classe");
    auto* lc = new QVBoxLayout(GB_Classe);
    const char* const classes[3] = {"Classe A: maior dimensão horizontal ou vertical menor que 20 m",
                                    "Classe B: maior dimensão horizontal ou vertical entre 20 m e 50 m",
                                    "Classe C: maior dimensão horizontal ou vertical maior que 50 m"};
    for (int i = 0; i < 3; ++i) {
        // Classes A to C are options 9 to 11, exclusive within their own group box.
        RadioButton[9 + i] = new RadioQuebrado(Q(classes[i]), GB_Classe);
        lc->addWidget(RadioButton[9 + i]);
    }
    l->addWidget(GB_Classe);
    auto* lz = new QHBoxLayout;
    lz->addWidget(Rotulo(p, "Altura sobre o terreno z ="));
    txtS2Z = Edit(p, "txtS2Z");
    lz->addWidget(txtS2Z);
    lz->addWidget(Rotulo(p, "m"));
    lz->addStretch(1);
    l->addLayout(lz);
    l->addStretch(1);
}

void TFrm_PDin::CriarPaginaS3(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    GB_S3 = Nomeado(new QGroupBox(Q("Fator estatístico S3"), p), "GB_S3");
    auto* lg = new QVBoxLayout(GB_S3);
    const char* const grupos[5] = {
        "Grupo 1: edificações cuja ruína total ou parcial pode afetar a segurança ou possibilidade de "
        "socorro a "
        "pessoas após uma tempestade destrutiva (S3 = 1.10)",
        "Grupo 2: edificações para hotéis e residências, comércio e indústria com alto fator de ocupação (S3 "
        "= 1.00)",
        "Grupo 3: edificações e instalações industriais com baixo fator de ocupação (S3 = 0.95)",
        "Grupo 4: vedações (telhas, vidros, painéis de vedação, etc.) (S3 = 0.88)",
        "Grupo 5: edificações temporárias, estruturas dos grupos 1 a 3 durante a construção (S3 = 0.83)"};
    for (int i = 0; i < 5; ++i) {
        // Groups 1 to 5 are options 12 to 16. The start option 14 is therefore 12 + 2, group 3,
        // with S3 = 0.95.
        RadioButton[12 + i] = new RadioQuebrado(Q(grupos[i]), GB_S3);
        lg->addWidget(RadioButton[12 + i]);
    }
    l->addWidget(GB_S3);
    l->addStretch(1);
}

void TFrm_PDin::CriarPaginaPDin(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    MemoCalc = Nomeado(new QPlainTextEdit(p), "MemoCalc");
    MemoCalc->setReadOnly(true);
    // A font of fixed width keeps columns aligned with blanks lined up in the calculation text.
    MemoCalc->setFont(QFont(QStringLiteral("Courier New")));
    l->addWidget(MemoCalc);
}

void TFrm_PDin::CriarPaginaCpe(QWidget* paredes, QWidget* telhado) {
    auto* lp = new QHBoxLayout(paredes);
    imgCpePar0 = Nomeado(new QLabel(paredes), "imgCpePar0");
    imgCpePar90 = Nomeado(new QLabel(paredes), "imgCpePar90");
    lp->addWidget(imgCpePar0);
    lp->addWidget(imgCpePar90);
    auto* lt = new QHBoxLayout(telhado);
    // Each call makes a titled box with a picture label inside and stores both in the members
    // passed by reference. The boxes appear from left to right in the order of the calls.
    auto caixa = [&](const char* titulo, const char* nomeCaixa, const char* nomeImg, QGroupBox*& gb,
                     QLabel*& img) {
        gb = Nomeado(new QGroupBox(Q(titulo), telhado), nomeCaixa);
        auto* l = new QVBoxLayout(gb);
        img = Nomeado(new QLabel(gb), nomeImg);
        l->addWidget(img);
        lt->addWidget(gb);
    };
    caixa("Vento a 0°", "GroupBox5", "imgCpeTelha0", gbTelha0, imgCpeTelha0);
    caixa("Vento a 90°", "GroupBox6", "imgCpeTelha90", gbTelha90, imgCpeTelha90);
    caixa("Cpe Médio", "GroupBox7", "imgCpeTelhaCpeMed", gbTelhaCpeMed, imgCpeTelhaCpeMed);
}

// Builds the nine options 17 to 25 from a table, one grid row each, with the button in column 0
// and its texts, plus any extra controls, stacked in column 1. All the buttons have the page as
// parent and so exclude one another.
void TFrm_PDin::CriarPaginaCpi(QWidget* p) {
    auto* g = new QGridLayout(p);
    // Each option: its button, then the labels beside it (tags = option number).
    struct O {
        // A number of 0 in rotulos means that the label is not kept under a number, and a null
        // text means that no label is made. The order within an entry is the order on screen,
        // which need not be that of the numbers: option 19 shows label 59 above label 58.
        int n;
        int rotulos[2];
        const char* textos[2];
    };
    const O opcoes[] = {
        {17,
         {54, 55},
         {"Duas faces opostas igualmente permeáveis; as outras faces impermeáveis:",
          "- vento perpendicular a uma face permeável: Cpi = +0.2|- vento perpendicular a uma face "
          "impermeável: Cpi = -0.3"}},
        {18, {56, 57}, {"Quatro faces igualmente permeáveis:", "Cpi = -0.3 ou 0"}},
        {19,
         {59, 58},
         {"Abertura dominante em uma face; as outras faces de igual permeabilidade:",
          "Abertura dominante na face de barlavento:"}},
        {20, {60, 0}, {"Abertura dominante na face de sotavento:", nullptr}},
        {21,
         {61, 62},
         {"Abertura dominante em uma face paralela ao vento:",
          "Abertura dominante não situada em zona de alta sucção externa:"}},
        {22, {63, 0}, {"Abertura dominante situada em zona de alta sucção externa:", nullptr}},
        {23,
         {64, 0},
         {"Edificações efetivamente estanques e com janelas fixas que tenham uma probabilidade desprezável "
          "de serem rompidas por acidente: Cpi = -0.2 ou 0",
          nullptr}},
        {24,
         {65, 66},
         {"Relação entre a área das aberturas e a área total da face:",
          "- vento a 0º: Cpi = NÃO CALCULADO|- vento a 90°: Cpi = NÃO CALCULADO"}},
        {25, {0, 0}, {"Valores definidos pelo usuário:", nullptr}},
    };
    int linha = 0;
    for (const O& o : opcoes) {
        RadioButton[o.n] = new QRadioButton(p);
        g->addWidget(RadioButton[o.n], linha, 0, Qt::AlignTop);
        auto* coluna = new QVBoxLayout;
        g->addLayout(coluna, linha, 1);
        for (int k = 0; k < 2; ++k) {
            if (!o.textos[k]) continue;
            auto* r = new RotuloClicavel(Quebrado(o.textos[k]), p);
            r->setWordWrap(true);
            // A copy by value for the handler, because the table entry no longer exists once the
            // method returns.
            const int tag = o.n;
            r->AoPressionar = [this, tag](int, int) { Label2Click(tag); };
            if (o.rotulos[k]) {
                r->setObjectName(QStringLiteral("Label%1").arg(o.rotulos[k]));
                // Kept by label number, so that the text of a given label can be reached later, as
                // with 65 and 66 of option 24.
                LabelCpi[o.rotulos[k]] = r;
            }
            coluna->addWidget(r);
        }
        if (o.n == 24) {
            butCalcular = Nomeado(new QPushButton(Q("Calcular Cpi de acordo com as áreas das aberturas"), p),
                                  "butCalcular");
            butCalcular->setAutoDefault(false);
            connect(butCalcular, &QPushButton::clicked, this,
                    [this] { Protegido([this] { butCalcularClick(); }); });
            coluna->addWidget(butCalcular);
        }
        if (o.n == 25) {
            auto* lu = new QHBoxLayout;
            lu->addWidget(Rotulo(p, "Cpi 0°"));
            txtCpi1 = Edit(p, "txtCpi1");
            lu->addWidget(txtCpi1);
            lu->addWidget(Rotulo(p, "Cpi 90°"));
            txtCpi2 = Edit(p, "txtCpi2");
            lu->addWidget(txtCpi2);
            lu->addStretch(1);
            coluna->addLayout(lu);
            // Either field calls the same handler, and it runs for changes made by the program
            // too.
            connect(txtCpi1, &QLineEdit::textChanged, this, [this] { txtCpi1Change(); });
            connect(txtCpi2, &QLineEdit::textChanged, this, [this] { txtCpi1Change(); });
        }
        ++linha;
    }
    // The row after the last option takes the spare height; otherwise the grid would spread the
    // options over the page.
    g->setRowStretch(linha, 1);
}

void TFrm_PDin::CriarPaginaCa(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    auto* gb = Nomeado(new QGroupBox(p), "radCaRedad");
    auto* lg = new QHBoxLayout(gb);
    radCaRedad[0] = Nomeado(new RadioQuebrado(Q("Redad de Baixa Turbulência"), gb), "radCaRedad0");
    radCaRedad[1] = Nomeado(new RadioQuebrado(Q("Redad de Alta Turbulência"), gb), "radCaRedad1");
    // Checked before the signal is connected, because radCaRedadClick would otherwise run before
    // the pictures and the marker frame exist.
    radCaRedad[0]->setChecked(true);
    for (QRadioButton* r : radCaRedad) {
        lg->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // A switch toggles both buttons, one off and one on; acting only on the one turned on
            // runs the handler once.
            if (marcado) radCaRedadClick();
        });
    }
    l->addWidget(gb);
    auto* area = new QWidget(p);
    imgCaVBT = Nomeado(new QLabel(area), "imgCaVBT");
    imgCaVAT = Nomeado(new QLabel(area), "imgCaVAT");
    // Both charts are placed by hand at the origin of a widget without a layout, so they overlap
    // there, and positions inside a chart are also positions inside area.
    imgCaVBT->setGeometry(0, 0, 434, 401);
    imgCaVAT->setGeometry(0, 0, 426, 314);
    bevCa = Nomeado(new QFrame(area), "bevCa");
    bevCa->setFrameShape(QFrame::Box);
    // The frame is created after the pictures and so lies above them; mouse events pass through it
    // to what is underneath.
    bevCa->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(area, 1);
    auto* aviso = Rotulo(p, kAvisoGraficosCa, "lblAvisoCa");
    aviso->setWordWrap(true);
    l->addWidget(aviso);
}

// Brings the finished controls to their start state. The option handlers are connected before the
// start options 1, 4, 9, 14 and 17 are selected, one for each exclusive set, so selecting them
// also runs ClickOpcao. The lock on the building type and the current page number come last.
void TFrm_PDin::FormCreate() {
    CriarFigura();
    for (int n = 1; n <= 25; ++n) {
        if (!RadioButton[n]) continue;
        RadioButton[n]->setObjectName(QStringLiteral("RadioButton%1").arg(n));
        connect(RadioButton[n], &QRadioButton::toggled, this, [this, n](bool marcado) {
            // Of the two signals a change of option causes, only the one from the newly checked
            // button counts.
            if (marcado) ClickOpcao(n);
        });
    }
    // Pictures of the module folder.
    MapaValores = CarregarImagemModulo(ArquivoMapaValores);
    CarregarMapaVisivel();
    Pino = CarregarImagemModulo(ArquivoMapaPino);
    const QImage s1 = CarregarImagemModulo(ArquivoFiguraS1);
    // If the picture could not be loaded, the label stays empty and keeps its free size.
    if (!s1.isNull()) {
        imgS1->setPixmap(QPixmap::fromImage(s1));
        imgS1->setFixedSize(s1.size());
    }
    // Factors of 1 are neutral in a product, so the values are defined before any page has been
    // worked through.
    V0 = S1 = S2 = S3 = 1.0;
    PdinKgf = PdinKN = PdinTf = 1.0;
    // Until a pick or a typed value, V0 is the map's start speed, the highest of the map.
    txtV0->setText(QString::number(V0Mapa));

    // The statistical group New starts on (group 3): a wizard opened by a caller must not start
    // on the cladding group, whose S3 would lower q unseen.
    for (int n : {1, 4, 9, 14, 17})
        SelecionarOpcao(n);
    RadioButton1Click();
    CpiAberturas = {0.0, 0.0};

    // Locking the group box disables all the fields in it at once, and ControleAtivo then reports
    // them as inactive.
    GroupBox3->setEnabled(!OpcoesModulo().DimensoesBloqueadas);
    // A negative number leaves the choice to the user. Otherwise the tab is fixed to that type; a
    // disabled tab bar can still be changed by the program. Type 0 is already current and sends no
    // signal, whereas AtualizaAbaTipo below runs in either case.
    if (TagTipoEdificacao >= 0) {
        tabTipoEdificacao->setEnabled(false);
        tabTipoEdificacao->setCurrentIndex(TagTipoEdificacao);
    }
    AtualizaAbaTipo();
    paginaAtual_ = PageControl1->currentIndex();
}

void TFrm_PDin::CarregarMapaVisivel() {
    MapaVisivel = CarregarImagemModulo(ArquivoMapaVento);
    // A map that could not be loaded gives an empty pixmap, so a picture shown earlier does not
    // remain.
    imgMapa->setPixmap(MapaVisivel.isNull() ? QPixmap() : QPixmap::fromImage(MapaVisivel));
    imgMapa->adjustSize();
}

// A number outside 1 to 25, or one without a button, simply counts as not selected, so callers
// need not check first.
bool TFrm_PDin::Opcao(int n) const {
    return n >= 1 && n <= 25 && RadioButton[n] && RadioButton[n]->isChecked();
}

// Checking the button clears the others of its set and, once FormCreate has connected the signals,
// runs ClickOpcao. If the option is selected already, nothing changes and no handler runs. An
// invalid number is ignored.
void TFrm_PDin::SelecionarOpcao(int n) {
    if (n >= 1 && n <= 25 && RadioButton[n]) RadioButton[n]->setChecked(true);
}

// Meant for one exclusive set, given by its first and last number: OpcaoSelecionada(9, 11) returns
// 10 if class B is checked. The result 0 is no valid option and means that none is selected.
int TFrm_PDin::OpcaoSelecionada(int n0, int n1) const {
    for (int n = n0; n <= n1; ++n)
        if (Opcao(n)) return n;
    return 0;
}

std::string TFrm_PDin::TextoCelula(int linha) const {
    // A table cell may have no item; it then reads as empty text.
    const QTableWidgetItem* it = grid->item(linha, 1);
    return it ? plat::QStringParaAnsi(it->text()) : std::string();
}

void TFrm_PDin::DefinirCelula(int linha, const std::string& texto) {
    // Reuses the existing item, which keeps its flags, and creates one only for a cell that has
    // none.
    if (QTableWidgetItem* it = grid->item(linha, 1))
        it->setText(Q(texto));
    else
        grid->setItem(linha, 1, new QTableWidgetItem(Q(texto)));
}

double TFrm_PDin::LeCelula(int linha) {
    // The cell goes through txtHelper because the reader takes a line edit. The second argument is
    // true here, while RecusaAreas passes false to be told of bad text through ErroConversao.
    txtHelper->setText(Q(TextoCelula(linha)));
    return LeValorNumerico(txtHelper, true, 0.0, true);
}

// Checks the areas from the first face on and returns the message for the first one refused, or an
// empty string if none is. Blank cells are skipped and so are not errors. It only reports: the
// cells stay as they are, and only txtHelper is overwritten.
std::string TFrm_PDin::RecusaAreas() {
    for (int linha = 1; linha <= NumeroFacesAberturas; ++linha) {
        const std::string texto = TextoCelula(linha);
        if (plat::Aparar(texto).empty()) continue;
        txtHelper->setText(Q(texto));
        try {
            LeValorNumerico(txtHelper, false, 0.0, true);
        } catch (const ErroConversao&) {
            // The message names the face from column 0, so a refused text in row 4 is reported for
            // B1; without an item there, the row number is used instead.
            const QTableWidgetItem* face = grid->item(linha, 0);
            return "O valor \"" + texto + "\" não pode ser atribuido a " +
                   (face ? plat::QStringParaAnsi(face->text()) : std::to_string(linha)) +
                   " pois não é um valor numérico válido.";
        }
    }
    return {};
}

} // namespace zefira
