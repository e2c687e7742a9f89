/*
 * Lays out the dialog of largest displacements and holds the table class and layout helpers that
 * the internal forces dialog uses too. Values live as text in a CTabelaExtremos, apart from the
 * grid widget. Whoever fills the table must then call AtualizarGrade, which copies it into the
 * grid through extremos::Copiar. Units are read once, while the dialog is built.
 */
#include "F_DMaximo.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"

TFrm_DMaximo* Frm_DMaximo = nullptr;

// ---------------------------------------------------------------------------------------------
// Table

CTabelaExtremos::CTabelaExtremos(int linhas, const std::string& inicial)
    : celulas_(static_cast<std::size_t>(std::max(linhas, 0)), {inicial, inicial, inicial}) {}

std::string CTabelaExtremos::Celula(int linha, int coluna) const {
    // The column limit of 2 matches the three texts of a row.
    if (linha < 0 || linha >= Linhas() || coluna < 0 || coluna > 2) return {};
    return celulas_[static_cast<std::size_t>(linha)][static_cast<std::size_t>(coluna)];
}

void CTabelaExtremos::DefinirCelula(int linha, int coluna, std::string texto) {
    // A write outside the table is dropped silently, so a wrong row number shows up only as an
    // unchanged cell.
    if (linha < 0 || linha >= Linhas() || coluna < 0 || coluna > 2) return;
    celulas_[static_cast<std::size_t>(linha)][static_cast<std::size_t>(coluna)] = std::move(texto);
}

// ---------------------------------------------------------------------------------------------
// Shared layout of both forms

namespace extremos {

// The parent widget owns the label and deletes it; the caller only keeps a pointer.
QLabel* Cabecalho(QWidget* pai, const char* nome, const std::string& texto) {
    auto* l = new QLabel(plat::AnsiParaQString(texto), pai);
    l->setObjectName(nome);
    QFont f(QStringLiteral("Segoe UI"), 8);
    f.setBold(true);
    l->setFont(f);
    return l;
}

QTableWidget* Grade(QWidget* pai, const char* nome, int linhas) {
    auto* g = new QTableWidget(linhas, 3, pai);
    g->setObjectName(nome);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->horizontalHeader()->setDefaultSectionSize(75);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setShowGrid(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The size must hold every cell because both scroll bars are off: 3 rows give 229 by 64
    // pixels, 7 rows give 229 by 144. The section sizes set above must change together with it.
    g->setFixedSize(3 * 75 + 4, linhas * 20 + 4);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// Each call makes new items; setItem takes ownership and deletes the item it replaces, so repeated
// refreshes do not pile up. The grid must have as many rows as the table.
void Copiar(const CTabelaExtremos& t, QTableWidget& g) {
    for (int l = 0; l < t.Linhas(); ++l)
        for (int c = 0; c < 3; ++c)
            g.setItem(l, c, new QTableWidgetItem(plat::AnsiParaQString(t.Celula(l, c))));
}

// Uses the unit current at the call, so a header already built does not follow a later change.
std::string Posicao() {
    return "Posição(" + UnidadeParaTexto(UnidadeComprimentoAtual) + ")";
}

} // namespace extremos

// ---------------------------------------------------------------------------------------------
// Largest displacements

TFrm_DMaximo::TFrm_DMaximo(QWidget* dono) : QDialog(dono), Tabela(3, "--") {
    setObjectName("Frm_DMaximo");
    setWindowTitle(plat::AnsiParaQString("Deslocamento Máximo"));
    setModal(true);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(20, 20, 20, 20);
    // Ties the dialog to the layout's size hint, so the user cannot resize it.
    g->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = extremos::Cabecalho(this, "Label1", "Valor(mm)");
    Label2 = extremos::Cabecalho(this, "Label2", "Barra");
    Label3 = extremos::Cabecalho(this, "Label3", extremos::Posicao());
    Label4 = extremos::Cabecalho(this, "Label4", "Eixo X");
    Label5 = extremos::Cabecalho(this, "Label5", "Eixo Y");
    Label6 = extremos::Cabecalho(this, "Label6", "Eixo Z");
    auto* colunas = new QHBoxLayout;
    for (QLabel* l : {Label1, Label2, Label3})
        colunas->addWidget(l);
    // Column headers sit above the grid and row headers to its left, leaving the top left cell of
    // the layout empty.
    g->addLayout(colunas, 0, 1);
    auto* linhas = new QVBoxLayout;
    for (QLabel* l : {Label4, Label5, Label6})
        linhas->addWidget(l);
    g->addLayout(linhas, 1, 0);
    Grid_DMaximo = extremos::Grade(this, "Grid_DMaximo", 3);
    g->addWidget(Grid_DMaximo, 1, 1);
    Button1 = new QPushButton(plat::AnsiParaQString("Sair"), this);
    Button1->setObjectName("Button1");
    g->addWidget(Button1, 2, 1, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Must come after the grid is created, since it writes through Grid_DMaximo.
    AtualizarGrade();
}

void TFrm_DMaximo::AtualizarGrade() {
    extremos::Copiar(Tabela, *Grid_DMaximo);
}

// Closes the dialog with the rejected result, the same as pressing Esc.
void TFrm_DMaximo::Button1Click() {
    reject();
}
