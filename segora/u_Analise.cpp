/*
 * Builds a dialog for load combinations and second-order options and keeps its controls equal to
 * the state held in Regras. A click or finished edit goes through Executar, which collects typed
 * input, runs the rule and has Mostrar rewrite the controls from the result. The flag mostrando_
 * cuts the loop that would arise when this rewriting makes controls emit signals again. The caller
 * sets the base name and the host, then calls CarregarCombinacoes, which also creates the factor
 * rows, and shows the window last.
 */
#include "u_Analise.h"

#include "U_unidadesControles.h"

#include "Arquivos.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>

#include <functional>

namespace segora {

namespace {

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

// The control belongs to pai through Qt's parent link, so the pointer returned needs no delete. No
// layout is used: x, y, l and a are pixels inside pai, and resizeEvent has to move whatever
// depends on the window's height.
template <class W> W* Criar(QWidget* pai, const char* nome, int x, int y, int l, int a) {
    auto* w = new W(pai);
    w->setObjectName(nome);
    w->setGeometry(x, y, l, a);
    return w;
}

QLabel* Rotulo(QWidget* pai, const char* nome, std::string_view texto, int x, int y, bool negrito = false) {
    auto* r = new QLabel(Q(texto), pai);
    r->setObjectName(nome);
    r->move(x, y);
    if (negrito) {
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
    }
    // Without a layout the label is not resized later, so it is fitted once the font is final;
    // fitted earlier, a bold text could be cut off.
    r->adjustSize();
    return r;
}

QPushButton* Botao(QWidget* pai, const char* nome, std::string_view texto, int x, int y, int l, int a) {
    auto* b = new QPushButton(Q(texto), pai);
    b->setObjectName(nome);
    b->setGeometry(x, y, l, a);
    // A QPushButton inside a QDialog starts as auto-default and would take Enter when focused;
    // with that off, Enter goes to But_OK, the one button made default.
    b->setAutoDefault(false);
    return b;
}

// The symbols of the three factors.
const QString Gama = QString(QChar(0x03B3));
const QString Psi0 = QString(QChar(0x03C8)) + QStringLiteral("0");
const QString Psi12 = QString(QChar(0x03C8)) + QStringLiteral("1,2");

} // namespace

TFrm_Analise::TFrm_Analise(QWidget* dono) : QDialog(dono) {
    setObjectName("Frm_Analise");
    setWindowTitle(Q("Quelmar3D / Análise"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Set before the first child exists, so that children inherit it and adjustSize in Rotulo
    // measures with it.
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPixelSize(11);
    setFont(fonte);
    const std::string icone = plat::PastaPrograma() + "Imagens/icone.ico";
    if (plat::ArquivoExiste(icone))
        setWindowIcon(QIcon(plat::CaminhoParaQString(icone)));

    GroupBox1 = new QGroupBox(Q("Combinações de Ações"), this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(5, 0, 255, 377);
    CKL_Comb = Criar<QListWidget>(GroupBox1, "CKL_Comb", 8, 16, 241, 182);
    CKL_Comb->setToolTip(Q("Marque para ativar análise de 2º Ordem, duplo clique para renomear"));
    lb_comb = Criar<QListWidget>(GroupBox1, "lb_comb", 8, 16, 241, 182);
    lb_comb->setToolTip(Q("Duplo clique para renomear"));
    Panel2 = Criar<QWidget>(GroupBox1, "Panel2", 2, 200, 251, 33);
    But_Add = Botao(Panel2, "But_Add", "&Adicionar", 2, 4, 60, 25);
    But_Del = Botao(Panel2, "But_Del", "&Excluir", 64, 4, 60, 25);
    But_Update = Botao(Panel2, "But_Update", "A&tualizar", 126, 4, 60, 25);
    Button1 = Botao(Panel2, "Button1", "Favoritos", 188, 4, 60, 25);

    GroupBox5 = new QGroupBox(this);
    GroupBox5->setObjectName("GroupBox5");
    GroupBox5->setGeometry(265, 0, 446, 377);
    Rotulo(GroupBox5, "Label14", "Estados de Ações", 12, 8, true);
    Rotulo(GroupBox5, "Label10", "E.L.U.", 141, 8, true);
    Rotulo(GroupBox5, "Label11", "Fator de", 236, 2, true);
    Rotulo(GroupBox5, "Label13", "Combinação", 236, 16, true);
    Rotulo(GroupBox5, "Label12", "E.L.S.", 340, 8, true);
    gb_items = Criar<QScrollArea>(GroupBox5, "gb_items", 12, 40, 421, 326);
    conteudoLinhas_ = new QWidget;
    // setWidget passes ownership of the parentless conteudoLinhas_ to the scroll area. CriarLinhas
    // sets its size, from which the area derives its scroll range.
    gb_items->setWidget(conteudoLinhas_);

    Panel1 = Criar<QWidget>(this, "Panel1", 0, 390, 716, 230);
    GroupBox3 = new QGroupBox(Q("Opções para análise de 2º ordem"), Panel1);
    GroupBox3->setObjectName("GroupBox3");
    GroupBox3->setGeometry(5, 1, 706, 116);
    cbx_a2o = new QCheckBox(Q("Habilitar execução da análise de 2° ordem"), GroupBox3);
    cbx_a2o->setObjectName("cbx_a2o");
    cbx_a2o->setGeometry(12, 18, 330, 17);
    cbx_a2o->setToolTip(
        Q("Permite habilitar ou desabilitar a análise de 2° ordem das combinações de ações marcadas."));
    cbx_cabo = new QCheckBox(Q("Avaliar apenas efeitos dos elementos de tipo Cabo"), GroupBox3);
    cbx_cabo->setObjectName("cbx_cabo");
    cbx_cabo->setGeometry(360, 18, 330, 17);
    Rotulo(GroupBox3, "Label2", "Número máximo de ciclos para convergência", 12, 46);
    ed_soIncConv = Criar<QSpinBox>(GroupBox3, "ed_soIncConv", 285, 42, 70, 21);
    ed_soIncConv->setRange(1, 1000);
    ed_soIncConv->setValue(10);
    Rotulo(GroupBox3, "Label9", "Critério de convergência", 12, 74);
    ed_conv = Criar<QLineEdit>(GroupBox3, "ed_conv", 285, 70, 70, 21);
    ed_conv->setText(QStringLiteral("0.01"));
    cbx_fatorEI = new QCheckBox(Q("Aplicar:"), GroupBox3);
    cbx_fatorEI->setObjectName("cbx_fatorEI");
    cbx_fatorEI->setGeometry(360, 72, 70, 17);
    cbx_fatorEI->setToolTip(Q("Considerar efeitos das imperfeições iniciais de material."));
    Label8 = Rotulo(GroupBox3, "Label8", "E=                *E", 432, 74);
    ed_fatorEI = Criar<QLineEdit>(GroupBox3, "ed_fatorEI", 450, 70, 50, 21);
    ed_fatorEI->setText(QStringLiteral("0.8"));
    ed_fatorEI->setToolTip(cbx_fatorEI->toolTip());
    Label8->setToolTip(cbx_fatorEI->toolTip());
    // Tolerance and factor take digits and the point only.
    for (QLineEdit* e : {ed_conv, ed_fatorEI})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));

    GroupBox4 = new QGroupBox(Q("Efeito da temperatura"), Panel1);
    GroupBox4->setObjectName("GroupBox4");
    GroupBox4->setGeometry(5, 119, 706, 60);
    Rotulo(GroupBox4, "Label1", "Víncular Efeito da Temperatura ao estado", 12, 26);
    cmb_temp = Criar<QComboBox>(GroupBox4, "cmb_temp", 260, 22, 200, 21);

    GroupBox2 = new QGroupBox(Q("Outras opções"), Panel1);
    GroupBox2->setObjectName("GroupBox2");
    cb_sr = new QCheckBox(Q("Salvar Reordenamento da estrutura"), GroupBox2);
    cb_sr->setObjectName("cb_sr");
    GroupBox2->hide();

    But_OK = Botao(Panel1, "But_OK", "&Envoltória", 270, 188, 85, 25);
    But_OK->setDefault(true);
    But_Cancel = Botao(Panel1, "But_Cancel", "Cancelar", 362, 188, 83, 25);

    // QRect::right() is the last pixel inside the rectangle, hence the +1: 5 + 706 - 1 = 710, plus
    // 1 and a margin of 5 gives 716, the width of Panel1.
    resize(GroupBox3->geometry().right() + 1 + 5, 620);

    connect(CKL_Comb, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (!mostrando_) Executar([&] { Regras.Selecionar(linha); });
    });
    connect(lb_comb, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (!mostrando_) Executar([&] { Regras.Selecionar(linha); });
    });
    connect(CKL_Comb, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (mostrando_) return;
        // Row and mark are taken from the item before Executar runs, because the refresh at its
        // end clears the list and deletes the item.
        const int linha = CKL_Comb->row(item);
        const bool marcado = item->checkState() == Qt::Checked;
        Executar([&] { Regras.MarcarSegundaOrdem(linha, marcado); });
    });
    for (QListWidget* lista : {CKL_Comb, lb_comb}) {
        connect(lista, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem*) { Executar([&] { Regras.Renomear(); }); });
        lista->installEventFilter(this);
    }
    connect(But_Add, &QPushButton::clicked, this, [this] { Executar([&] { Regras.Adicionar(); }); });
    connect(But_Del, &QPushButton::clicked, this, [this] { Executar([&] { Regras.Excluir(); }); });
    connect(But_Update, &QPushButton::clicked, this,
            [this] { Executar([&] { Regras.AtualizarCombinacao(); }); });
    // The number of states may differ after loading again. The Mostrar inside Executar stops at
    // the shorter of the two row lists, so the rows are rebuilt here and a second Mostrar fills
    // the new controls.
    connect(Button1, &QPushButton::clicked, this, [this] {
        Executar([&] { Regras.Favoritos(); });
        CriarLinhas();
        Mostrar();
    });
    // clicked is emitted for the user's action and not for setChecked, so a refresh does not come
    // back here. If the rules keep a value other than the one clicked, Mostrar sets the box back
    // to it.
    connect(cbx_a2o, &QCheckBox::clicked, this,
            [this](bool b) { Executar([&] { Regras.DefinirSegundaOrdem(b); }); });
    connect(cbx_cabo, &QCheckBox::clicked, this,
            [this](bool b) { Executar([&] { Regras.DefinirApenasCabos(b); }); });
    connect(cbx_fatorEI, &QCheckBox::clicked, this,
            [this](bool b) { Executar([&] { Regras.DefinirAplicarFator(b); }); });
    connect(But_OK, &QPushButton::clicked, this, [this] { But_OKClick(); });
    connect(But_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Has to run before CarregarCombinacoes, which needs the host. Without a plug-in the rules get an
// empty OperacaoHost.
void TFrm_Analise::DefinirPlugIn(const S_PlugInModule* plugIn) {
    Regras.DefinirHost(plugIn ? OperacaoHost(plugIn->HostOperacao) : OperacaoHost{});
}

void TFrm_Analise::CarregarCombinacoes() {
    Regras.CarregarCombinacoes();
    CriarLinhas();
    Mostrar();
}

// Makes one group of controls for each entry of Regras.Linhas. An equal count leaves the present
// controls alone, since Mostrar refreshes names, checks and texts anyway.
void TFrm_Analise::CriarLinhas() {
    if (Linhas.size() == Regras.Linhas.size()) return;
    for (const Linha& l : Linhas)
        for (QWidget* w : std::initializer_list<QWidget*>{l.estado, l.gama, l.psi0, l.psi12})
            delete w;
    // Linha keeps no pointer to the symbol labels, so they are found as direct children of the
    // content widget; left behind, they would pile up under the new ones.
    qDeleteAll(conteudoLinhas_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
    Linhas.clear();
    const int n = static_cast<int>(Regras.Linhas.size());
    for (int i = 0; i < n; ++i) {
        const std::string s = std::to_string(i);
        // Rows are 25 pixels apart: row 2 starts at y = 50, with its check box and symbols at 62
        // and its edits at 60.
        const int y = 25 * i;
        Linha l;
        l.estado = new QCheckBox(conteudoLinhas_);
        l.estado->setObjectName(plat::AnsiParaQString("cbx_estados_" + s));
        l.estado->setGeometry(12, y + 12, 110, 17);
        const auto simbolo = [&](const char* nome, const QString& texto, int x, int dy) {
            auto* r = new QLabel(texto, conteudoLinhas_);
            r->setObjectName(plat::AnsiParaQString(nome + s));
            r->move(x, y + dy);
        };
        const auto edit = [&](const char* nome, int x) {
            auto* e = new QLineEdit(conteudoLinhas_);
            e->setObjectName(plat::AnsiParaQString(nome + s));
            e->setGeometry(x, y + 10, 57, 21);
            FiltrarTeclasNumericas(e);
            return e;
        };
        simbolo("im_gama_", Gama, 124, 12);
        l.gama = edit("ed_gama_", 144);
        simbolo("im_psi0_", Psi0, 219, 12);
        l.psi0 = edit("ed_psi0_", 240);
        simbolo("im_psi12_", Psi12, 314, 12);
        l.psi12 = edit("ed_psi12_", 342);
        // The captured row number stays right because rows are not added or removed singly: a
        // changed count replaces them all, and the connections go with the deleted controls.
        connect(l.estado, &QCheckBox::clicked, this,
                [this, i](bool b) { Executar([&] { Regras.MarcarEstado(i, b); }); });
        const std::pair<QLineEdit*, CRegrasAnalise::Coluna> colunas[] = {
            {l.gama, CRegrasAnalise::ColunaGama},
            {l.psi0, CRegrasAnalise::ColunaPsi0},
            {l.psi12, CRegrasAnalise::ColunaPsi12}};
        for (const auto& [e, coluna] : colunas)
            connect(e, &QLineEdit::editingFinished, this, [this, i, e = e, coluna = coluna] {
                // An edit that loses the focus because Mostrar disables it also ends here, and its
                // old text must not reach the rules.
                if (mostrando_) return;
                const std::string texto = plat::QStringParaAnsi(e->text());
                Executar([&] { Regras.DefinirFator(i, coluna, texto); });
            });
        Linhas.push_back(l);
    }
    // The height is set by hand: three rows give 95 pixels, while the last edit ends at 50 + 10 +
    // 21 = 81.
    conteudoLinhas_->resize(410, 25 * n + 20);
}

void TFrm_Analise::LerOpcoes() {
    Regras.Ciclos = ed_soIncConv->value();
    Regras.TextoTolerancia = plat::QStringParaAnsi(ed_conv->text());
    Regras.TextoFator = plat::QStringParaAnsi(ed_fatorEI->text());
    // Mostrar gives a disabled list the index -1, so reading it then would replace the rules'
    // stored choice with none.
    if (Regras.TemperaturaHabilitada) Regras.ItemTemperatura = cmb_temp->currentIndex();
}

// Writes the rows directly instead of through MarcarEstado and DefinirFator. The texts then equal
// those in the rules, so the comparison in the next Executar finds no difference and Confirmar
// starts from what is on screen.
void TFrm_Analise::LerControles() {
    LerOpcoes();
    for (std::size_t i = 0; i < Linhas.size() && i < Regras.Linhas.size(); ++i) {
        LinhaEstado& r = Regras.Linhas[i];
        r.Marcado = Linhas[i].estado->isChecked();
        r.Gama = plat::QStringParaAnsi(Linhas[i].gama->text());
        r.Psi0 = plat::QStringParaAnsi(Linhas[i].psi0->text());
        r.Psi12 = plat::QStringParaAnsi(Linhas[i].psi12->text());
    }
}

// The gate between controls and rules. Mostrar overwrites the controls from Regras, so whatever
// was typed has to be in Regras before acao runs. A call made during a refresh is dropped.
void TFrm_Analise::Executar(const std::function<void()>& acao) {
    if (mostrando_) return;
    // Options typed but not yet handed over stay as typed across a refresh.
    LerOpcoes();
    // A factor typed and not yet left is taken as if its edit had been left.
    for (std::size_t i = 0; i < Linhas.size() && i < Regras.Linhas.size(); ++i) {
        const std::pair<QLineEdit*, CRegrasAnalise::Coluna> colunas[] = {
            {Linhas[i].gama, CRegrasAnalise::ColunaGama},
            {Linhas[i].psi0, CRegrasAnalise::ColunaPsi0},
            {Linhas[i].psi12, CRegrasAnalise::ColunaPsi12}};
        for (const auto& [e, coluna] : colunas) {
            const LinhaEstado& l = Regras.Linhas[i];
            const std::string& mostrado = coluna == CRegrasAnalise::ColunaGama   ? l.Gama
                                          : coluna == CRegrasAnalise::ColunaPsi0 ? l.Psi0
                                                                                 : l.Psi12;
            const std::string texto = plat::QStringParaAnsi(e->text());
            // With "1.4" in the rules and "1.35" in the edit, DefinirFator gets "1.35"; an
            // unchanged text causes no call. An edit that has just been left is covered here
            // first, and its own slot then hands over the same text again.
            if (texto != mostrado) Regras.DefinirFator(static_cast<int>(i), coluna, texto);
        }
    }
    acao();
    Mostrar();
}

// Copies the whole state to the controls and not just what changed, so a rule need not report what
// it touched. Afterwards it carries out the focus requests the rules left behind.
void TFrm_Analise::Mostrar() {
    // Setting texts, values and enabled states can emit signals; while this flag is up, Executar
    // returns at once, so the refresh cannot alter the state it displays.
    mostrando_ = true;
    const CRegrasAnalise& r = Regras;
    const auto encher = [&](QListWidget* lista, bool marcas) {
        // Silences the row changes reported by clear() and setCurrentRow(), the first of which
        // would be -1, no selection.
        const QSignalBlocker b(lista);
        lista->clear();
        for (std::size_t i = 0; i < r.Itens.size(); ++i) {
            auto* item = new QListWidgetItem(Q(r.Itens[i]), lista);
            if (marcas) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Marcas may be shorter than Itens; an item beyond its end is shown unmarked.
                item->setCheckState(i < r.Marcas.size() && r.Marcas[i] ? Qt::Checked : Qt::Unchecked);
            }
        }
        lista->setCurrentRow(r.ItemSelecionado);
    };
    encher(CKL_Comb, true);
    encher(lb_comb, false);
    lb_comb->setGeometry(CKL_Comb->geometry());
    CKL_Comb->setVisible(r.ListaComMarcas);
    lb_comb->setVisible(!r.ListaComMarcas);

    for (std::size_t i = 0; i < Linhas.size() && i < r.Linhas.size(); ++i) {
        const LinhaEstado& l = r.Linhas[i];
        const Linha& w = Linhas[i];
        w.estado->setText(Q(l.Nome));
        w.estado->setChecked(l.Marcado);
        for (QLineEdit* e : {w.gama, w.psi0, w.psi12})
            e->setEnabled(l.EditsAtivos);
        w.gama->setText(Q(l.Gama));
        w.psi0->setText(Q(l.Psi0));
        w.psi12->setText(Q(l.Psi12));
    }

    cbx_a2o->setChecked(r.SegundaOrdem);
    cbx_cabo->setChecked(r.ApenasCabos);
    cbx_cabo->setEnabled(r.ApenasCabosHabilitado);
    ed_soIncConv->setValue(r.Ciclos);
    ed_conv->setText(Q(r.TextoTolerancia));
    ed_fatorEI->setText(Q(r.TextoFator));
    cbx_fatorEI->setChecked(r.AplicarFator);
    for (QWidget* w : std::initializer_list<QWidget*>{ed_soIncConv, ed_conv, ed_fatorEI})
        AtivarControle(w, r.OpcoesCiclosHabilitadas);
    cbx_fatorEI->setEnabled(r.OpcoesCiclosHabilitadas);
    {
        const QSignalBlocker b(cmb_temp);
        cmb_temp->clear();
        for (const std::string& s : r.ItensTemperatura)
            cmb_temp->addItem(Q(s));
        cmb_temp->setEnabled(r.TemperaturaHabilitada);
        cmb_temp->setCurrentIndex(r.TemperaturaHabilitada ? r.ItemTemperatura : -1);
    }
    mostrando_ = false;

    if (Regras.FocoGama >= 0 && Regras.FocoGama < static_cast<int>(Linhas.size()) && isVisible() &&
        isEnabled())
        Linhas[static_cast<std::size_t>(Regras.FocoGama)].gama->setFocus();
    // A request counts once: it is dropped even if the window is hidden and no focus was set, so a
    // later refresh does not pull the focus back.
    Regras.FocoGama = -1;
    if (Regras.FocoFator && isVisible()) ed_fatorEI->setFocus();
    Regras.FocoFator = false;
}

// confirmado stays false when Confirmar refuses, and also when Executar drops the call; in both
// cases the dialog stays open with the user's input.
void TFrm_Analise::But_OKClick() {
    LerControles();
    bool confirmado = false;
    Executar([&] { confirmado = Regras.Confirmar(); });
    if (confirmado) accept();
}

void TFrm_Analise::showEvent(QShowEvent* e) {
    // Each showing discards an earlier result. A dialog cancelled after being shown leaves 2 and
    // one neither shown nor confirmed leaves 0, so the caller tests for 1.
    Regras.Tag = 2;
    QDialog::showEvent(e);
}

// Panel1 sticks to the bottom and the rest shares what is left, each step using sizes set before
// it. At a height of 620, Panel1 starts at 390, both upper groups become 390 high, gb_items gets
// 390 - 40 - 12 = 338, Panel2 moves to 390 - 33 - 4 = 353 and the lists get 353 - 16 = 337.
void TFrm_Analise::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Panel1->setGeometry(0, height() - 230, width(), 230);
    GroupBox1->resize(GroupBox1->width(), Panel1->y());
    GroupBox5->resize(GroupBox5->width(), GroupBox1->height());
    gb_items->resize(gb_items->width(), GroupBox5->height() - gb_items->y() - gb_items->x());
    Panel2->move(Panel2->x(), GroupBox1->height() - Panel2->height() - 4);
    CKL_Comb->resize(CKL_Comb->width(), Panel2->y() - CKL_Comb->y());
    lb_comb->resize(lb_comb->width(), CKL_Comb->height());
}

// The filter is installed on both lists, which receive the keys themselves while focused.
// Returning true ends the F2 event here; other events take the normal path.
bool TFrm_Analise::eventFilter(QObject* alvo, QEvent* e) {
    if ((alvo == CKL_Comb || alvo == lb_comb) && e->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        Executar([&] { Regras.Renomear(); });
        return true;
    }
    return QDialog::eventFilter(alvo, e);
}

} // namespace segora
