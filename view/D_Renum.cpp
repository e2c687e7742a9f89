// The renumbering dialog: its rules on plain data and the window that shows them.
#include "D_Renum.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <utility>

#include "Arquivos.h"
#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"

TDlg_Renum* Dlg_Renum = nullptr;

// ---- Rules

std::string CDadosRenumeracao::TextoChave(std::int32_t chave) {
    std::string texto;
    // The key 0x21 has 2 in its axis bits and 1 in its direction bits, so it reads "Z
    // Decrescente". Axis codes above 1 all read as Z.
    switch ((chave >> 4) & 0x0F) {
    case 0:
        texto = "X ";
        break;
    case 1:
        texto = "Y ";
        break;
    default:
        texto = "Z ";
        break;
    }
    return texto + ((chave & 0x0F) != 0 ? "Decrescente" : "Crescente");
}

std::vector<std::string> CDadosRenumeracao::LinhasChaves() const {
    std::vector<std::string> linhas;
    // Line i describes Chaves[i], which lets LinhaSelecionada index both the list and the array.
    for (std::int32_t chave : Chaves)
        linhas.push_back(TextoChave(chave));
    return linhas;
}

void CDadosRenumeracao::MoverAcima() {
    const int i = LinhaSelecionada;
    if (i < 1 || i >= 3) return;
    std::swap(Chaves[i], Chaves[i - 1]);
    LinhaSelecionada = i - 1;
}

void CDadosRenumeracao::MoverAbaixo() {
    const int i = LinhaSelecionada;
    // The last line that can move down is 1, since the swap reaches Chaves[i + 1].
    if (i < 0 || i >= 2) return;
    std::swap(Chaves[i], Chaves[i + 1]);
    LinhaSelecionada = i + 1;
}

void CDadosRenumeracao::Crescente() {
    // Clears the direction bits and keeps the axis: 0x11 becomes 0x10.
    if (LinhaSelecionada >= 0 && LinhaSelecionada < 3) Chaves[LinhaSelecionada] &= ~0x0F;
}

void CDadosRenumeracao::Decrescente() {
    // Sets the direction and keeps the axis: 0x20 becomes 0x21, and a second press changes
    // nothing.
    if (LinhaSelecionada >= 0 && LinhaSelecionada < 3) Chaves[LinhaSelecionada] |= 1;
}

bool CDadosRenumeracao::LerInteiro(std::string_view texto, std::int32_t& valor) {
    const auto lido = plat::LerInteiroEstrito(texto);
    // The text is read into a wider type and then checked against 32 bits, so a large number is
    // refused instead of wrapping. On failure valor keeps its old value, which is why the callers
    // set their own fallback.
    if (!lido || *lido < std::numeric_limits<std::int32_t>::min() || *lido > std::numeric_limits<std::int32_t>::max())
        return false;
    valor = static_cast<std::int32_t>(*lido);
    return true;
}

void CDadosRenumeracao::DefinirTextoInicio(std::string_view texto) {
    textoInicio_ = texto;
    // The fallback touches the number alone; the text stays as typed, so Verificar can still
    // refuse it.
    if (!LerInteiro(texto, Inicio)) Inicio = 1;
}

void CDadosRenumeracao::DefinirTextoPasso(std::string_view texto) {
    textoPasso_ = texto;
    if (!LerInteiro(texto, Passo)) Passo = 1;
}

void CDadosRenumeracao::AtualizarTextos() {
    textoInicio_ = std::to_string(Inicio);
    textoPasso_ = std::to_string(Passo);
}

std::string CDadosRenumeracao::Verificar() {
    // A text that is not a whole number is refused rather than read as 1: the user would
    // not see which numbers the entities get.
    if (!LerInteiro(textoInicio_, Inicio) || !LerInteiro(textoPasso_, Passo)) {
        // The test above stops at the first bad text and may leave Passo unread. Setting both
        // again brings each number in line with its text: "5" and "abc" leave Inicio 5 and Passo
        // 1.
        DefinirTextoInicio(textoInicio_);
        DefinirTextoPasso(textoPasso_);
        return "Erro: Início e Passo devem ser números inteiros";
    }
    // Both ends of the new numbers lie in 1 .. Total: the first as well as the last, so that
    // no entity is sent outside the list.
    const long long primeiro = Inicio;
    // The product is formed in 64 bits because a large step times the count can exceed 32. Four
    // entities from 10 with step -3 end at 3 * -3 + 10 = 1. The numbers between lie between the
    // two ends, so checking the ends is enough.
    const long long ultimo = static_cast<long long>(Selecionados - 1) * Passo + Inicio;
    // Three entities from 8 with step 2 end at 12, which is refused when Total is 10.
    if (ultimo > Total || primeiro > Total) return "Erro: A renumeração excederia o número de barras";
    // A number of 0 is refused here too, since numbering starts at 1.
    if (ultimo < 1 || primeiro < 1) return "Erro: A renumeração geraria números negativos";
    // A step of 0 would give every entity the same number.
    if (Passo == 0 && Selecionados > 1) return "Erro: O passo não pode ser zero";
    // The empty text means accepted. A step of 0 gets this far when no more than one entity is
    // selected.
    return {};
}

// ---- Window

TDlg_Renum::TDlg_Renum(QWidget* dono) : QDialog(dono) {
    setObjectName("Dlg_Renum");
    setWindowTitle(plat::AnsiParaQString("Renumerar"));
    QFont fonte(QStringLiteral("Segoe UI"));
    fonte.setPointSize(8);
    setFont(fonte);

    Label1 = new QLabel(plat::AnsiParaQString("Ordem de prioridade:"), this);
    Label1->setObjectName("Label1");
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    // Room for three text lines, one per key, plus 8 pixels.
    ListBox1->setFixedHeight(ListBox1->fontMetrics().height() * 3 + 8);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setArrowType(Qt::UpArrow);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setArrowType(Qt::DownArrow);
    SpeedButton3 = new QPushButton(plat::AnsiParaQString("Crescente"), this);
    SpeedButton3->setObjectName("SpeedButton3");
    // Push buttons in a QDialog are auto-default and would take Enter while focused; turning that
    // off here and on the other buttons leaves Enter to OK.
    SpeedButton3->setAutoDefault(false);
    SpeedButton4 = new QPushButton(plat::AnsiParaQString("Decrescente"), this);
    SpeedButton4->setObjectName("SpeedButton4");
    SpeedButton4->setAutoDefault(false);
    Label2 = new QLabel(plat::AnsiParaQString("Início:"), this);
    Label2->setObjectName("Label2");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Label3 = new QLabel(plat::AnsiParaQString("Passo:"), this);
    Label3->setObjectName("Label3");
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    Button1 = new QPushButton(plat::AnsiParaQString("OK"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(plat::AnsiParaQString("Cancelar"), this);
    Button2->setObjectName("Button2");
    Button2->setAutoDefault(false);

    auto* setas = new QHBoxLayout;
    setas->addWidget(SpeedButton1);
    setas->addWidget(SpeedButton2);
    setas->addStretch();
    auto* ordem = new QVBoxLayout;
    ordem->addLayout(setas);
    ordem->addWidget(SpeedButton3);
    ordem->addWidget(SpeedButton4);
    ordem->addStretch();
    auto* grade = new QGridLayout;
    grade->addWidget(Label2, 0, 0);
    grade->addWidget(Edit1, 0, 1);
    grade->addWidget(Label3, 1, 0);
    grade->addWidget(Edit2, 1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    auto* cima = new QGridLayout;
    cima->addWidget(Label1, 0, 0);
    cima->addWidget(ListBox1, 1, 0);
    cima->addLayout(ordem, 1, 1);
    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(15, 15, 15, 15);
    tudo->addLayout(cima);
    tudo->addLayout(grade);
    tudo->addLayout(botoes);
    // The window stays at the size its layout asks for, and the user cannot resize it.
    tudo->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Cancel ends with 2 and OK with 1, while Esc goes through QDialog's reject and gives 0, so a
    // caller should take 1 alone as acceptance.
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    // Refilling the list also emits this signal. Without the guard, clearing it would overwrite
    // LinhaSelecionada before AtualizarListaChaves selects that line again.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int linha) {
        if (!preenchendo_) LinhaSelecionada = linha;
    });
    // Reacts to typing; texts set by AtualizarEdicoes are already stored and are skipped.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!preenchendo_) DefinirTextoInicio(plat::QStringParaAnsi(t));
    });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!preenchendo_) DefinirTextoPasso(plat::QStringParaAnsi(t));
    });
    // Comes last because it fills the list and edits created above.
    FormCreate();
}

void TDlg_Renum::FormCreate() {
    const std::string icone = plat::PastaPrograma() + "Imagens/icone.ico";
    if (plat::ArquivoExiste(icone)) setWindowIcon(QIcon(plat::AnsiParaQString(icone)));
    // Starts with X, Y, Z, all ascending. Total and Selecionados are not set here: the caller has
    // to supply them before OK, since with Total at 0 Verificar refuses any start.
    Chaves[0] = 0x00;
    Chaves[1] = 0x10;
    Chaves[2] = 0x20;
    Inicio = 1;
    Passo = 1;
    LinhaSelecionada = 0;
    AtualizarListaChaves();
    AtualizarEdicoes();
}

void TDlg_Renum::AtualizarListaChaves() {
    preenchendo_ = true;
    ListBox1->clear();
    for (const std::string& linha : LinhasChaves())
        ListBox1->addItem(plat::AnsiParaQString(linha));
    // Clearing lost the current row, so it is restored from LinhaSelecionada, which a move may
    // just have changed.
    ListBox1->setCurrentRow(LinhaSelecionada);
    preenchendo_ = false;
}

void TDlg_Renum::AtualizarEdicoes() {
    // Must be done explicitly, as the guard below keeps the edits' handlers from storing the new
    // texts.
    AtualizarTextos();
    preenchendo_ = true;
    Edit1->setText(plat::AnsiParaQString(TextoInicio()));
    Edit2->setText(plat::AnsiParaQString(TextoPasso()));
    preenchendo_ = false;
}

void TDlg_Renum::LerLinhaSelecionada() {
    // Gives -1 when no line is current, which the key operations ignore.
    LinhaSelecionada = ListBox1->currentRow();
}

void TDlg_Renum::SpeedButton1Click() {
    // The three steps of each of these handlers depend on their order: take the line from the
    // list, change the keys, then rebuild the list from them.
    LerLinhaSelecionada();
    MoverAcima();
    AtualizarListaChaves();
}

void TDlg_Renum::SpeedButton2Click() {
    LerLinhaSelecionada();
    MoverAbaixo();
    AtualizarListaChaves();
}

void TDlg_Renum::SpeedButton3Click() {
    LerLinhaSelecionada();
    Crescente();
    AtualizarListaChaves();
}

void TDlg_Renum::SpeedButton4Click() {
    LerLinhaSelecionada();
    Decrescente();
    AtualizarListaChaves();
}

void TDlg_Renum::Button1Click() {
    // Both numbers are taken from what the edits show now, before the check reads them.
    DefinirTextoInicio(plat::QStringParaAnsi(Edit1->text()));
    DefinirTextoPasso(plat::QStringParaAnsi(Edit2->text()));
    const std::string erro = Verificar();
    if (!erro.empty()) {
        plat::Ui().MostrarMensagem(erro);
        // The dialog stays open with the typed texts, so the user can correct them.
        return;
    }
    // Reached only after Verificar has accepted Inicio and Passo, so the caller can use them as
    // they stand.
    done(1);
}
