/*
 * Builds a modal dialog that edits the caller's layer list directly: each control handler writes
 * to the layers at once, so closing the form applies nothing further. Row i of the list box stands
 * for layer i of the model, and the code that adds or removes a layer therefore refills the list.
 * Selecting rows loads their shared properties into the controls, with a mixed look where they
 * differ, and an edit goes to the selected rows plus the focused one. The flag mostrando_ is
 * raised while code moves the selection or fills controls, so that those changes do not trigger
 * the handlers again.
 */
#include "F_LayerConfig.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <iterator>

#include "C_Layer.h"
#include "Controles.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"
#include "FormularioQt.h"

TFrm_LayerConfig* Frm_LayerConfig = nullptr;

namespace {

// The position of an entry is the value stored in CLayer::TipoLinha, so reordering these texts
// would change what existing layers show.
constexpr const char* TiposLinha[] = {
    "Contínua ----------------------------------",  "Tracejada - - - - - - - - - - - - - - - - -",
    "Pontlhada · · · · · · · · · · · · · · · · ·",  "Traço-Ponto - · - · - · - · - · - · - · -",
    "Traço-Ponto-Ponto - · · - · · - · · -",
};
// Entry i describes the code at CLayer::CodigosPreenchimento[i]; the two must keep the same order.
constexpr const char* Preenchimentos[] = {"Sólido ",   "Diagonal //", "Diagonal \\\\", "Cruz Reta",
                                          "Cruz Diagonal", "Horizontal", "Vertical"};
// These checks catch a list that grows or shrinks without its counterpart in the model. They
// compare lengths only, not order.
static_assert(std::size(TiposLinha) == CLayer::TiposLinha);
static_assert(std::size(Preenchimentos) == std::size(CLayer::CodigosPreenchimento));

// A null layer answers false, so the result of Focado() can be passed in unchecked.
bool LayerZero(const CLayer* layer) {
    return layer && layer->Nome == "0";
}

// The name edit takes letters, digits, blanks, '-' and '_' only.
bool CaractereDeNome(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' || u == '-' ||
           u == '_' || u == 8;
}

// Brush-style codes: 0 solid, 1 clear, 2 horizontal, 3 vertical, 4 forward diagonal, 5 backward
// diagonal, 6 cross, 7 diagonal cross.
Qt::BrushStyle EstiloPincel(std::uint8_t codigo) {
    // Indexed directly by the code; a code of 8 or more is painted solid rather than read past the
    // table.
    constexpr Qt::BrushStyle estilos[8] = {Qt::SolidPattern, Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,
                                           Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return codigo < 8 ? estilos[codigo] : Qt::SolidPattern;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Swatch

TAmostraLayer::TAmostraLayer(QWidget* pai, const char* nome) : QWidget(pai) {
    setObjectName(nome);
    setFixedSize(60, 20);
}

void TAmostraLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    const QColor cor = Misto ? palette().color(QPalette::Button)
                             : QColor(Cor & 0xFF, (Cor >> 8) & 0xFF, (Cor >> 16) & 0xFF);
    p.setPen(Qt::black);
    p.setBrush(QBrush(cor, Misto ? Qt::SolidPattern : EstiloPincel(Preenchimento)));
    // A one-pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // shrunk by one: the 60 by 20 swatch draws a 59 by 19 rectangle and its whole border stays
    // visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// AoClicar is tested first because calling an empty std::function throws.
void TAmostraLayer::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && AoClicar) AoClicar();
}

// ---------------------------------------------------------------------------------------------
// Form

int TFrm_LayerConfig::EntradaPreenchimento(std::uint8_t codigo) {
    // The -1 for an unlisted code can go straight to setCurrentIndex, which then shows no entry.
    for (int i = 0; i < 7; ++i)
        if (CLayer::CodigosPreenchimento[i] == codigo) return i;
    return -1;
}

TFrm_LayerConfig::TFrm_LayerConfig(QWidget* dono) : QDialog(dono) {
    setObjectName("Frm_LayerConfig");
    setWindowTitle(plat::AnsiParaQString("Configuração de Layer"));
    auto* coluna = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    coluna->addLayout(linha);

    LB_LayerName = new QListWidget(this);
    LB_LayerName->setObjectName("LB_LayerName");
    LB_LayerName->setSelectionMode(QAbstractItemView::ExtendedSelection);
    linha->addWidget(LB_LayerName, 1);

    auto* grupo = new QGroupBox(plat::AnsiParaQString(" Propriedades do Layer "), this);
    grupo->setObjectName("GroupBox1");
    auto* f = new QFormLayout(grupo);
    Edt_LayerName = new QLineEdit(grupo);
    Edt_LayerName->setObjectName("Edt_LayerName");
    // The validator covers pasted text, which does not arrive as single key presses; eventFilter
    // adds the beep for typed ones. The pattern also matches an empty text, so the field can be
    // cleared while retyping.
    Edt_LayerName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 _-]*")), Edt_LayerName));
    // No length cap here: the edit would cut a longer pasted name without a word. A name longer
    // than the model keeps is refused as it is typed (see the textEdited handler).
    Edt_LayerName->installEventFilter(this);
    f->addRow(plat::AnsiParaQString("Nome:"), Edt_LayerName);
    CB_LayerEnabled = new QCheckBox(plat::AnsiParaQString("Habilitado"), grupo);
    CB_LayerEnabled->setObjectName("CB_LayerEnabled");
    f->addRow(CB_LayerEnabled);
    CB_LayerVisible = new QCheckBox(plat::AnsiParaQString("Visível"), grupo);
    CB_LayerVisible->setObjectName("CB_LayerVisible");
    f->addRow(CB_LayerVisible);
    Sha_LayerColor = new TAmostraLayer(grupo, "Sha_LayerColor");
    Sha_LayerColor->AoClicar = [this] { Sha_LayerColorClick(); };
    f->addRow(plat::AnsiParaQString("Cor:"), Sha_LayerColor);
    CB_LayerLineType = new QComboBox(grupo);
    CB_LayerLineType->setObjectName("CB_LayerLineType");
    for (const char* t : TiposLinha)
        CB_LayerLineType->addItem(plat::AnsiParaQString(t));
    f->addRow(plat::AnsiParaQString("Tipo de Linha:"), CB_LayerLineType);
    Label_Fill = new QLabel(plat::AnsiParaQString("Preenchimento:"), grupo);
    CB_LayerFill = new QComboBox(grupo);
    CB_LayerFill->setObjectName("CB_LayerFill");
    for (const char* t : Preenchimentos)
        CB_LayerFill->addItem(plat::AnsiParaQString(t));
    f->addRow(Label_Fill, CB_LayerFill);
    // The fill is kept but not offered.
    Label_Fill->hide();
    CB_LayerFill->hide();
    linha->addWidget(grupo, 1);

    auto* botoes = new QHBoxLayout;
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. Turning that off leaves Enter to the OK button.
    const auto botao = [this, botoes](const char* nome, const char* texto) {
        auto* b = new QPushButton(plat::AnsiParaQString(texto), this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    But_Add = botao("But_Add", "Adicionar");
    But_Remove = botao("But_Remove", "Remover");
    botoes->addStretch(1);
    But_OK = botao("But_OK", "&OK");
    But_OK->setDefault(true);
    But_Cancel = botao("But_Cancel", "&Cancelar");
    coluna->addLayout(botoes);

    // Selection and current row can change independently, for instance by a Ctrl+click, so both
    // signals refill the controls. When both fire, the second run just reads the same layers
    // again.
    connect(LB_LayerName, &QListWidget::itemSelectionChanged, this, [this] {
        if (!mostrando_) LB_LayerNameClick();
    });
    connect(LB_LayerName, &QListWidget::currentRowChanged, this, [this] {
        if (!mostrando_) LB_LayerNameClick();
    });
    // The clicked signal, like activated on the combo boxes below, comes from the user and not
    // from setChecked or setCurrentIndex, so filling the controls does not write to layers.
    connect(CB_LayerEnabled, &QCheckBox::clicked, this, [this] { AplicarSwitch(CB_LayerEnabled, true); });
    connect(CB_LayerVisible, &QCheckBox::clicked, this, [this] { AplicarSwitch(CB_LayerVisible, false); });
    connect(CB_LayerLineType, &QComboBox::activated, this, [this](int i) {
        for (CLayer* l : Editados())
            l->TipoLinha = static_cast<std::uint8_t>(i);
    });
    connect(CB_LayerFill, &QComboBox::activated, this, [this](int i) {
        // Guards the index into CodigosPreenchimento; the 7 must follow the length of that table.
        if (i < 0 || i >= 7) return;
        for (CLayer* l : Editados())
            l->Preenchimento = CLayer::CodigosPreenchimento[i];
        Sha_LayerColor->Preenchimento = CLayer::CodigosPreenchimento[i];
        Sha_LayerColor->update();
    });
    // Runs at each user edit and writes the name to the focused layer and its list row at once. A
    // name that is too long is replaced in the field by the last one the layer accepted.
    connect(Edt_LayerName, &QLineEdit::textEdited, this, [this](const QString& texto) {
        CLayer* layer = Focado();
        if (!layer || LayerZero(layer) || !Edt_LayerName->isEnabled()) return;
        const std::string nome = plat::QStringParaAnsi(texto);
        if (std::string recusa = RecusaNomeLongo(nome); !recusa.empty()) {
            plat::Ui().MostrarMensagem("Nome de layer inválido!\n\n" + recusa);
            const QSignalBlocker bloqueio(Edt_LayerName);
            Edt_LayerName->setText(plat::AnsiParaQString(layer->Nome));
            return;
        }
        // A layer never takes no name, not even for a moment: Cancel keeps what the editor
        // changed. The cleared edit is refused by OK.
        if (plat::Aparar(nome).empty()) return;
        // Trimming serves only the emptiness test above; the name is stored with any outer blanks
        // it was typed with.
        layer->Nome = nome;
        if (QListWidgetItem* item = LB_LayerName->currentItem()) item->setText(texto);
    });
    connect(But_Add, &QPushButton::clicked, this, [this] { But_AddClick(); });
    connect(But_Remove, &QPushButton::clicked, this, [this] { But_RemoveClick(); });
    connect(But_OK, &QPushButton::clicked, this, [this] { But_OKClick(); });
    connect(But_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool TFrm_LayerConfig::Executar() {
    // The handlers rely on these fields; But_RemoveClick, for one, calls RecusarRemocao without
    // testing it.
    if (!Layers || !OnLerOpcao || !OnDefinirOpcao || !RecusarRemocao) return false;
    PreencherLista();
    if (LB_LayerName->count() > 0) {
        // PreencherLista leaves row 0 current but not selected, and LB_LayerNameClick does nothing
        // without a selection, so the row is selected here.
        LB_LayerName->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        LB_LayerNameClick();
    }
    // The global pointer is valid only while the modal loop runs.
    Frm_LayerConfig = this;
    plat::ExecutarModal(*this);
    Frm_LayerConfig = nullptr;
    return true;
}

// Rebuilds the rows in model order. The flag is needed because clear() and setCurrentRow() emit
// currentRowChanged while the list is only partly filled. Callers select a row and load the
// controls afterwards.
void TFrm_LayerConfig::PreencherLista() {
    mostrando_ = true;
    LB_LayerName->clear();
    for (CEntidade* e : *Layers)
        LB_LayerName->addItem(plat::AnsiParaQString(static_cast<CLayer*>(e)->Nome));
    // NoUpdate moves the current row without selecting it.
    if (LB_LayerName->count() > 0) LB_LayerName->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    LB_LayerName->setFocus();
    mostrando_ = false;
}

// Null when no row is current (row -1) or when the row has no layer in the model.
CLayer* TFrm_LayerConfig::Focado() const {
    const int i = LB_LayerName->currentRow();
    return Layers && i >= 0 && i < Layers->Count() ? Layers->Layer(i) : nullptr;
}

// Returns layers in list order, each once even when both selected and focused. With rows 1 and 3
// selected and the focus on row 4, the result is layers 1, 3 and 4.
std::vector<CLayer*> TFrm_LayerConfig::Editados() const {
    std::vector<CLayer*> r;
    if (!Layers) return r;
    const int focado = LB_LayerName->currentRow();
    for (int i = 0; i < LB_LayerName->count() && i < Layers->Count(); ++i)
        if (LB_LayerName->item(i)->isSelected() || i == focado) r.push_back(Layers->Layer(i));
    return r;
}

// Enables everything as a starting point; LB_LayerNameClick then disables what the selection does
// not allow.
void TFrm_LayerConfig::HabilitarControles() {
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_LayerName, CB_LayerEnabled, CB_LayerVisible, Sha_LayerColor,
                                                      CB_LayerLineType, CB_LayerFill, But_Remove})
        w->setEnabled(true);
}

// Loads the first selected layer into the controls, then compares the other selected ones with it.
// Without a current row or a selection the controls keep what they show.
void TFrm_LayerConfig::LB_LayerNameClick() {
    if (!Layers || !Focado() || LB_LayerName->selectedItems().isEmpty()) return;
    mostrando_ = true;
    HabilitarControles();
    std::vector<CLayer*> selecionados;
    for (int i = 0; i < LB_LayerName->count() && i < Layers->Count(); ++i)
        if (LB_LayerName->item(i)->isSelected()) selecionados.push_back(Layers->Layer(i));
    const CLayer& primeiro = *selecionados.front();
    const auto marcar = [](QCheckBox* caixa, bool valor) {
        // Setting PartiallyChecked turns tristate on in Qt, so it is switched off before a plain
        // value is shown.
        caixa->setTristate(false);
        caixa->setChecked(valor);
    };
    marcar(CB_LayerEnabled, primeiro.Habilitado);
    marcar(CB_LayerVisible, primeiro.Visivel);
    Sha_LayerColor->Misto = false;
    Sha_LayerColor->Cor = primeiro.Cor;
    Sha_LayerColor->Preenchimento = primeiro.Preenchimento;
    // Values from 5 up have no entry in TiposLinha and leave the combo box blank.
    CB_LayerLineType->setCurrentIndex(primeiro.TipoLinha < 5 ? primeiro.TipoLinha : -1);
    CB_LayerFill->setCurrentIndex(EntradaPreenchimento(primeiro.Preenchimento));
    if (selecionados.size() == 1) {
        const bool zero = LayerZero(&primeiro);
        Edt_LayerName->setText(plat::AnsiParaQString(primeiro.Nome));
        HabilitarControle(Edt_LayerName, !zero);
        // Layer "0" and a protected layer cannot be removed; the name is locked for layer "0"
        // only.
        But_Remove->setEnabled(!zero && !primeiro.Protegido);
    } else {
        // A name belongs to a single layer, so it is locked for a multiple selection. But_OKClick
        // also relies on this: it checks the field for emptiness only while it is enabled.
        HabilitarControle(Edt_LayerName, false);
        But_Remove->setEnabled(false);
        // One difference from the first layer is enough: with Habilitado true, true, false the box
        // ends up partially checked.
        for (std::size_t k = 1; k < selecionados.size(); ++k) {
            const CLayer& l = *selecionados[k];
            if (l.Habilitado != primeiro.Habilitado) CB_LayerEnabled->setCheckState(Qt::PartiallyChecked);
            if (l.Visivel != primeiro.Visivel) CB_LayerVisible->setCheckState(Qt::PartiallyChecked);
            if (l.Cor != primeiro.Cor) Sha_LayerColor->Misto = true;
            if (l.TipoLinha != primeiro.TipoLinha) CB_LayerLineType->setCurrentIndex(-1);
            if (l.Preenchimento != primeiro.Preenchimento) CB_LayerFill->setCurrentIndex(-1);
        }
    }
    Sha_LayerColor->update();
    mostrando_ = false;
}

// Writes one tick value to all edited layers, which also settles a mixed state. The parameter
// habilitado chooses the member: true for Habilitado, false for Visivel.
void TFrm_LayerConfig::AplicarSwitch(QCheckBox* caixa, bool habilitado) {
    if (mostrando_ || !caixa->isEnabled()) return;
    // A click leaves the mixed state for a plain tick.
    if (caixa->checkState() == Qt::PartiallyChecked) caixa->setCheckState(Qt::Checked);
    // Without this the next clicks would still pass through the partial state.
    caixa->setTristate(false);
    const bool valor = caixa->isChecked();
    for (CLayer* l : Editados())
        (habilitado ? l->Habilitado : l->Visivel) = valor;
}

// With a mixed selection the dialog opens on the first selected layer's colour. Cancelling it
// changes nothing; a choice goes to all edited layers, so the swatch is no longer mixed.
void TFrm_LayerConfig::Sha_LayerColorClick() {
    const auto cor = plat::Ui().DialogoCor(static_cast<std::uint32_t>(Sha_LayerColor->Cor));
    if (!cor) return;
    Sha_LayerColor->Cor = static_cast<std::int32_t>(*cor);
    Sha_LayerColor->Misto = false;
    Sha_LayerColor->update();
    for (CLayer* l : Editados())
        l->Cor = static_cast<std::int32_t>(*cor);
}

void TFrm_LayerConfig::But_AddClick() {
    if (!Layers) return;
    auto* layer = new CLayer();
    // The count is taken before the layer is added: with three layers present the new one is
    // "Layer3". Uniqueness is not tested until OK.
    layer->Nome = "Layer" + std::to_string(Layers->Count());
    Layers->Add(layer);
    Layers->Renumerar();
    PreencherLista();
    // The selection moves with the flag raised, so the controls are loaded once, by the explicit
    // call after it.
    mostrando_ = true;
    LB_LayerName->clearSelection();
    LB_LayerName->setCurrentRow(LB_LayerName->count() - 1, QItemSelectionModel::ClearAndSelect);
    mostrando_ = false;
    LB_LayerNameClick();
    Edt_LayerName->setFocus();
}

// The checks run from the layer's own state to the caller's RecusarRemocao, which is asked last,
// when nothing else prevents the removal.
void TFrm_LayerConfig::But_RemoveClick() {
    if (!Layers) return;
    const int posicao = LB_LayerName->currentRow();
    CLayer* layer = Focado();
    if (LayerZero(layer)) {
        plat::Ui().MostrarMensagem("Não é possível remover o layer 0");
        return;
    }
    if (!layer) {
        plat::Ui().MostrarMensagem("É necessário que um layer esteje selecionado para removê-lo");
        return;
    }
    if (layer->Protegido) {
        plat::Ui().MostrarMensagem("Não se pode remover um layer que contenha objetos");
        return;
    }
    if (RecusarRemocao()) return;
    // The current layer is kept by position: it follows the layers that move up, and a
    // removed current layer gives way to a usable one at or above it.
    const int atual = Layers->GetLayerAtual();
    // The current position had to be read before this call, because later layers move up by one.
    // Removing layer 2 turns a current layer 4 into 3, a current 2 into 1, and leaves a current 1
    // alone.
    Layers->Liberar(posicao);
    Layers->Renumerar();
    if (atual > posicao)
        Layers->SetLayerAtual(atual - 1);
    else if (atual == posicao)
        Layers->SetLayerAtual(posicao - 1);
    Layers->AjustarLayerAtual();
    PreencherLista();
    // The row above the removed one is selected next, or row 0 when the first was removed.
    const int acima = std::max(0, posicao - 1);
    mostrando_ = true;
    LB_LayerName->setCurrentRow(acima, QItemSelectionModel::ClearAndSelect);
    mostrando_ = false;
    LB_LayerNameClick();
}

void TFrm_LayerConfig::But_OKClick() {
    if (!Layers) {
        accept();
        return;
    }
    // A cleared name never reaches the layer, so the comparison of names below could not notice
    // it; only the field's text shows it.
    if (Edt_LayerName->isEnabled() && plat::Aparar(plat::QStringParaAnsi(Edt_LayerName->text())).empty()) {
        plat::Ui().MostrarMensagem("Nome de layer inválido!\n\n" + Layers->RecusaNome(Focado(), ""));
        Edt_LayerName->setFocus();
        return;
    }
    const int n = Layers->Count();
    // Compares each pair once, ignoring case, so "Wall" and "WALL" clash. At the first clash the
    // later layer of the pair is selected for renaming and the form stays open.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            if (!plat::IguaisSemCaixa(Layers->Layer(i)->Nome, Layers->Layer(j)->Nome)) continue;
            plat::Ui().MostrarMensagem("Nome de layer inválido!\n\nO nome de layer \"" + Layers->Layer(j)->Nome +
                                       "\"já foi utilizado nesta estrutura");
            mostrando_ = true;
            LB_LayerName->setCurrentRow(j, QItemSelectionModel::ClearAndSelect);
            mostrando_ = false;
            LB_LayerNameClick();
            LB_LayerName->setFocus();
            return;
        }
    accept();
}

// Sees each key before the name field does; returning true swallows it.
bool TFrm_LayerConfig::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == Edt_LayerName && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Only single printable characters are judged, so Backspace, Enter and control
        // combinations pass through. Typing "ç" beeps and leaves the name as it was.
        if (t.size() == 1 && t[0].isPrint() && !CaractereDeNome(t[0])) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}
