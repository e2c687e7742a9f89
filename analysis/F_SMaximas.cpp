#include "F_SMaximas.h"

#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

#include "C_Modelo.h"
#include "C_ModeloResultados.h"
#include "Texto.h"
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
    const std::string momento = "(" + forca + "." + UnidadeParaTexto(UnidadeComprimentoAtual) + ")";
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
        const std::string nome = "Label" + std::to_string(i + 1);
        Rotulos.push_back(extremos::Cabecalho(this, nome.c_str(), textos[i]));
    }
    auto* colunas = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        colunas->addWidget(Rotulos[static_cast<std::size_t>(i)]);
    g->addLayout(colunas, 0, 1);
    auto* linhas = new QVBoxLayout;
    for (int i = 3; i < 10; ++i)
        linhas->addWidget(Rotulos[static_cast<std::size_t>(i)]);
    g->addLayout(linhas, 1, 0);
    Grid_SMaximas = extremos::Grade(this, "Grid_SMaximas", 7);
    Grid_SMaximas->setTabKeyNavigation(true);
    Grid_SMaximas->setCursor(Qt::ArrowCursor);
    g->addWidget(Grid_SMaximas, 1, 1);
    SB_Sair = new QToolButton(this);
    SB_Sair->setObjectName("SB_Sair");
    SB_Sair->setText("Sair");
    g->addWidget(SB_Sair, 2, 1, Qt::AlignRight);
    connect(SB_Sair, &QToolButton::clicked, this, [this] { SB_SairClick(); });
    // A row no bar reaches shows "0" in its three cells.
    for (int l = 0; l < Tabela.Linhas(); ++l)
        for (int c = 0; c < 3; ++c)
            Tabela.DefinirCelula(l, c, "0");
    AtualizarGrade();
}

void TFrm_SMaximas::AtualizarGrade() {
    extremos::Copiar(Tabela, *Grid_SMaximas);
}

void TFrm_SMaximas::SB_SairClick() {
    reject();
}

void TFrm_SMaximas::Preencher(CModeloResultados& resultados, const std::vector<int>& barras, int combinacao) {
    CModelo& m = resultados.Modelo();
    const int combinacaoAtual = m.DiagramaAtual.Combinacao, tipoAtual = m.DiagramaAtual.Tipo;
    const std::string forca = UnidadeParaTexto(UnidadeForcaAtual);
    const std::string comprimento = UnidadeParaTexto(UnidadeComprimentoAtual);
    // 0.000001 kgf and 0.000001 kgf·m in the model's units.
    const double F = static_cast<double>(
        ConverterUnidadesCod(UNID_KGF, UNID_SEM_COMPRIMENTO, UnidadeForcaAtual, UNID_SEM_COMPRIMENTO, 1e-6L));
    const double M = static_cast<double>(ConverterUnidades("kgf", ".m", forca, "." + comprimento, 1e-6L));
    for (int t = S_Diagrama::Normal; t <= S_Diagrama::MomentoZ; ++t) {
        resultados.LerDiagrama(combinacao, t);
        for (int barra : barras) {
            float maximo = 0, posMaximo = 0, minimo = 0, posMinimo = 0;
            resultados.ExtremosBarra(barra, maximo, posMaximo, minimo, posMinimo);
            const double amax = std::fabs(maximo), amin = std::fabs(minimo);
            switch (t) {
            case S_Diagrama::Normal:
                Tabela.Oferecer(0, maximo, F, maximo, barra, posMaximo);
                Tabela.Oferecer(1, -minimo, F, minimo, barra, posMinimo);
                break;
            case S_Diagrama::CortanteY:
            case S_Diagrama::CortanteZ:
            case S_Diagrama::Torcao:
                // Torsion ranks its largest value without a threshold.
                Tabela.Oferecer(t, maximo, t == S_Diagrama::Torcao ? 0.0 : F, maximo, barra, posMaximo);
                Tabela.Oferecer(t, amin, F, amin, barra, posMinimo);
                break;
            default:
                Tabela.Oferecer(t, amax, M, amax, barra, posMaximo);
                Tabela.Oferecer(t, amin, F, amin, barra, posMinimo);
                break;
            }
        }
    }
    resultados.LerDiagrama(combinacaoAtual, tipoAtual);
    AtualizarGrade();
}
