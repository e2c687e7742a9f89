/*
 * Lays out the dialog of largest internal forces: three columns by seven rows, built with the
 * helpers of the displacements dialog. The constructor makes the ten headers from the current
 * units, fills the table with zeros and shows it. Later changes to Tabela appear only after
 * AtualizarGrade.
 */
#include "F_SMaximas.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"

TFrm_SMaximas* Frm_SMaximas = nullptr;

TFrm_SMaximas::TFrm_SMaximas(QWidget* dono) : QDialog(dono), Tabela(7, "--") {
    setObjectName("Frm_SMaximas");
    setWindowTitle(plat::AnsiParaQString("Solicitações Máximas"));
    setModal(true);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(20, 20, 20, 20);
    g->setSizeConstraint(QLayout::SetFixedSize);
    const std::string forca = UnidadeParaTexto(UnidadeForcaAtual);
    // With kN and m this gives "(kN.m)".
    const std::string momento = "(" + forca + "." + UnidadeParaTexto(UnidadeComprimentoAtual) + ")";
    // The first three texts head the columns and the other seven the rows. Their order must follow
    // the table's rows 0 to 6, since nothing else links a label to its row.
    const std::string textos[10] = {"Valor",
                                    "Barra",
                                    extremos::Posicao(),
                                    "Normal Compressão(" + forca + ")",
                                    "Normal Tração(" + forca + ")",
                                    "Cortante em Y(" + forca + ")",
                                    "Cortante em Z(" + forca + ")",
                                    "Momento Torsor",
                                    "Momento em Y" + momento,
                                    "Momento em Z" + momento};
    for (int i = 0; i < 10; ++i) {
        // Names count from 1 while the vector counts from 0, so Rotulos[3] is Label4.
        const std::string nome = "Label" + std::to_string(i + 1);
        Rotulos.push_back(extremos::Cabecalho(this, nome.c_str(), textos[i]));
    }
    auto* colunas = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        colunas->addWidget(Rotulos[static_cast<std::size_t>(i)]);
    g->addLayout(colunas, 0, 1);
    auto* linhas = new QVBoxLayout;
    // Label i heads table row i - 3: index 3 is row 0 and index 9 is row 6.
    for (int i = 3; i < 10; ++i)
        linhas->addWidget(Rotulos[static_cast<std::size_t>(i)]);
    g->addLayout(linhas, 1, 0);
    // The 7 must equal the row count given to Tabela, because the copy runs over the table's rows.
    Grid_SMaximas = extremos::Grade(this, "Grid_SMaximas", 7);
    Grid_SMaximas->setTabKeyNavigation(true);
    Grid_SMaximas->setCursor(Qt::ArrowCursor);
    g->addWidget(Grid_SMaximas, 1, 1);
    SB_Sair = new QToolButton(this);
    SB_Sair->setObjectName("SB_Sair");
    SB_Sair->setText(plat::AnsiParaQString("Sair"));
    g->addWidget(SB_Sair, 2, 1, Qt::AlignRight);
    connect(SB_Sair, &QToolButton::clicked, this, [this] { SB_SairClick(); });
    // A row no bar reaches shows "0" in its three cells.
    for (int l = 0; l < Tabela.Linhas(); ++l)
        for (int c = 0; c < 3; ++c)
            Tabela.DefinirCelula(l, c, "0");
    // Comes after the fill above, otherwise the grid would open with "--".
    AtualizarGrade();
}

void TFrm_SMaximas::AtualizarGrade() {
    extremos::Copiar(Tabela, *Grid_SMaximas);
}

void TFrm_SMaximas::SB_SairClick() {
    reject();
}
