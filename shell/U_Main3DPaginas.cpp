// The seven pages of the main window: their tool panels and the one routine that switches
// pages, checking the model and offering the analysis on the way.
#include "U_Main3D.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "Texto.h"
#include "TextoQt.h"
#include "Ui.h"

namespace {

constexpr const char* NomesPaineis[] = {"Pan_HomeTools", "Pan_GeoTools", "Pan_AcoesTools", "Pan_AnaliseTools",
                                        "Pan_DimTools",  "Pan_LigTools", "Pan_ResTools"};
constexpr const char* NaoAnalisada = "A estrutura não foi analisada!\nDeseja analisar agora?";

QWidget* PainelColuna(QWidget* pai, const char* nome) {
    auto* w = new QWidget(pai);
    w->setObjectName(nome);
    auto* coluna = new QVBoxLayout(w);
    coluna->setContentsMargins(2, 2, 2, 2);
    return w;
}

template <class W> W* Componente(QWidget* pai, const char* nome) {
    auto* w = new W(pai);
    w->setObjectName(nome);
    if (pai->layout()) pai->layout()->addWidget(w);
    return w;
}

} // namespace

void TFrm_Main::CriarPaineisPagina(QWidget* pai) {
    PaineisPagina = new QWidget(pai);
    PaineisPagina->setObjectName("PaineisPagina");
    PaineisPagina->setFixedWidth(180);
    auto* coluna = new QVBoxLayout(PaineisPagina);
    coluna->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 7; ++i) {
        PaineisFerramentas[i] = PainelColuna(PaineisPagina, NomesPaineis[i]);
        coluna->addWidget(PaineisFerramentas[i], 1);
    }

    // Geometry: bars, nodes, and the rigid diaphragms.
    pc_gEsq = Componente<QTabWidget>(PaineisFerramentas[CGfx3D::PaginaGeometria], "pc_gEsq");
    CriarPainelGeometria();
    auto* ts_gDR = PainelColuna(pc_gEsq, "ts_gDR");
    cb_HabilitarDR = Componente<QCheckBox>(ts_gDR, "cb_HabilitarDR");
    cb_HabilitarDR->setText(plat::AnsiParaQString("Habilitar diafragma rígido"));
    cb_ExibirBarrasInv = Componente<QCheckBox>(ts_gDR, "cb_ExibirBarrasInv");
    cb_ExibirBarrasInv->setText(plat::AnsiParaQString("Exibir barras invisíveis"));
    lbx_DR = Componente<QListWidget>(ts_gDR, "lbx_DR");
    CriarBotoesDiafragma(ts_gDR);
    pc_gEsq->addTab(ts_gDR, plat::AnsiParaQString("Diafragma Rígido"));
    // Entering and leaving the diaphragm tab bring the buttons in line with its list.
    connect(pc_gEsq, &QTabWidget::currentChanged, this, [this, ts_gDR, anterior = pc_gEsq->currentWidget()](int) mutable {
        QWidget* atual = pc_gEsq->currentWidget();
        if (anterior == ts_gDR && atual != ts_gDR) ts_gDRExit();
        if (atual == ts_gDR && anterior != ts_gDR) ts_gDREnter();
        anterior = atual;
    });

    // Loads.
    Pan_AcoesTools = PaineisFerramentas[CGfx3D::PaginaAcoes];
    CriarPainelAcoes();

    // Design: bars, combined members, composite beams and groups; connections.
    CriarPainelDimensionamento();
    CriarPainelLigacoes();

    // Results: diagram choice and scale; the columns' Delta2/Delta1.
    Pan_ResTools = PaineisFerramentas[CGfx3D::PaginaResultados];
    pc_Result_esq = Componente<QTabWidget>(Pan_ResTools, "pc_Result_esq");
    QWidget* ts_result = PainelColuna(pc_Result_esq, "ts_result");
    CriarPainelResultados(ts_result);
    pc_Result_esq->addTab(ts_result, plat::AnsiParaQString("Resultados"));
    QWidget* ts_dB1B2 = PainelColuna(pc_Result_esq, "ts_dB1B2");
    CriarAbaPilares(ts_dB1B2);
    pc_Result_esq->addTab(ts_dB1B2, plat::AnsiParaQString("Delta2/Delta1"));
    connect(pc_Result_esq, &QTabWidget::currentChanged, this, [this](int) { pc_Result_esqChange(); });
    p_aux2Ord = new QWidget(Pan_ResTools);
    p_aux2Ord->setObjectName("p_aux2Ord");
    new QHBoxLayout(p_aux2Ord);
    Label13 = Componente<QLabel>(p_aux2Ord, "Label13");
    ud_inc = Componente<QSpinBox>(p_aux2Ord, "ud_inc");

    // The panels start as wide as their widest content needs, so no button caption is cut.
    int largura = PaineisPagina->width();
    for (QWidget* p : PaineisFerramentas)
        largura = std::max(largura, p->minimumSizeHint().width());
    PaineisPagina->setFixedWidth(largura);
    for (QWidget* p : PaineisFerramentas)
        p->hide();
    pai->layout()->addWidget(PaineisPagina);
    spt_pnlLeft = new QWidget(pai);
    spt_pnlLeft->setObjectName("spt_pnlLeft");
    spt_pnlLeft->setFixedWidth(5);
    spt_pnlLeft->setCursor(Qt::SizeHorCursor);
    pai->layout()->addWidget(spt_pnlLeft);
}

void TFrm_Main::RodarAnalise() {
    // The results the node hint shows are about to be replaced.
    pnl_hint->hide();
    const bool ativo = TimerDesenhoTexto->isActive();
    TimerDesenhoTexto->stop();
    ExecutarComando("ANAL");
    if (ativo) TimerDesenhoTexto->start();
}

bool TFrm_Main::PerguntarAnalise(const char* pergunta) {
    return plat::Ui().CaixaMensagem(pergunta, "Quelmar3D", plat::BotoesMsg::YesNo,
                                    plat::IconeMsg::Pergunta) == plat::IDYES;
}

// The one rule of when opening a page runs the analysis or asks to: AbrirPagina follows it, and
// the refusal while a plug-in runs asks it first.
bool TFrm_Main::PaginaPedeAnalise(int p) const {
    CGfx3D& v = *Gfx3D;
    const CModelo& m = *v.Modelo;
    // A running plug-in's changes clear the analysis only at its end: the results are not the
    // model's as soon as it has changed what the analysis reads.
    switch (p) {
    case CGfx3D::PaginaAnalise:
        return v.Pagina != CGfx3D::PaginaAnalise;
    case CGfx3D::PaginaDimensionamento:
        return !v.ModeloAnalisado();
    case CGfx3D::PaginaLigacoes:
        return m.ModuloLigacoes.Carregada() && !v.ModeloAnalisado();
    case CGfx3D::PaginaResultados:
        return v.Pagina == CGfx3D::PaginaDimensionamento || !v.ModeloAnalisado();
    default:
        return false;
    }
}

bool TFrm_Main::AbrirPagina(int p) {
    CGfx3D& v = *Gfx3D;
    CModelo& m = *v.Modelo;
    switch (p) {
    case CGfx3D::PaginaInicio:
    case CGfx3D::PaginaGeometria:
        return true;
    case CGfx3D::PaginaAcoes:
        m.Carregamentos.Concentradas.RemoverOrfas();
        m.Carregamentos.Distribuidas.RemoverOrfas();
        if (LB_Acoes->count() > 0) LB_Acoes->setCurrentRow(0);
        LB_AcoesClick();
        return true;
    case CGfx3D::PaginaAnalise: {
        if (!PaginaPedeAnalise(p)) {
            v.AtualizarTela();
            return true;
        }
        // Each test in turn; the first that fails is the one reported.
        bool temCargas = m.Carregamentos.Concentradas.Count() > 0 || m.Carregamentos.Distribuidas.Count() > 0;
        const char* erro = m.Geometria.Barras.Count() == 0       ? "Erro: A estrutura não possui barras"
                           : m.Geometria.Nos.ContarApoios() == 0 ? "Erro: A estrutura não possui apoios"
                           : !temCargas                          ? "Erro: A estrutura não possui ações"
                                                                 : nullptr;
        if (erro) {
            EscreverMensagem(erro);
            return false;
        }
        ExecutarComando("cls");
        RodarAnalise();
        if (Gfx3D->Modelo->Analisado) Gfx3D->Pagina = CGfx3D::PaginaAnalise;
        return true;
    }
    case CGfx3D::PaginaDimensionamento:
        Acionar(Ganchos.VerificarVigasMistas, "VerificarVigasMistas");
        if (PaginaPedeAnalise(p)) {
            if (!PerguntarAnalise(NaoAnalisada)) return false;
            RodarAnalise();
            if (!Gfx3D->Modelo->Analisado) return false;
            Gfx3D->Pagina = CGfx3D::PaginaDimensionamento;
            Gfx3D->Redesenhar();
        }
        if (plat::Ui().CaixaMensagem("Atualizar dados do dimensionamento?", "Quelmar3D",
                                     plat::BotoesMsg::YesNo, plat::IconeMsg::Pergunta) == plat::IDYES) {
            // The update gives bars their profiles' sections: one undo step, and a change
            // the close offers to save.
            Gfx3D->SalvarDesfazer();
            Gfx3D->SelecionarTudo(true);
            const int r = Acionar(Ganchos.Dimensionar, "Dimensionar", 5);
            Gfx3D->SelecionarTudo(false);
            Gfx3D->Modelo->Atualizar(r >= 2);
        }
        MensagemGfx("ATUALIZAR_LISTA_CMB", "-1");
        return true;
    case CGfx3D::PaginaLigacoes:
        if (!m.ModuloLigacoes.Carregada()) {
            plat::Ui().MostrarMensagem("Não foi possível carregar o módulo de integração 3D-QuelmarLIG");
            v.Pagina = CGfx3D::PaginaLigacoes;
            v.Redesenhar();
            return true;
        }
        if (!PaginaPedeAnalise(p)) return true;
        if (!PerguntarAnalise(NaoAnalisada)) return false;
        RodarAnalise();
        if (!Gfx3D->Modelo->Analisado) return false;
        Gfx3D->Pagina = CGfx3D::PaginaLigacoes;
        Gfx3D->Redesenhar();
        return true;
    case CGfx3D::PaginaResultados:
        if (PaginaPedeAnalise(p)) {
            const char* pergunta = v.Pagina == CGfx3D::PaginaDimensionamento
                                       ? "Após o dimensionamento é recomendável analisar a estrutura\n"
                                         "Deseja analisá-la agora?"
                                       : NaoAnalisada;
            if (!PerguntarAnalise(pergunta)) return false;
            cmb_diag->setProperty("Tag", 0);
            RodarAnalise();
            if (!Gfx3D->Modelo->Analisado) return false;
            Gfx3D->Pagina = CGfx3D::PaginaResultados;
        }
        if (Gfx3D->Modelo->Analisado) {
            const std::int32_t passos = Gfx3D->Modelo->Opcoes.Reservado1;
            Label13->setText(QString::number(passos));
            ud_inc->setMaximum(passos);
            Acionar(Ganchos.ExibirResultados, "ExibirResultados", 2);
        }
        return true;
    default:
        return true;
    }
}

void TFrm_Main::MudarPagina(int pagina) {
    if (TC_Paginas->currentIndex() != pagina) {
        const QSignalBlocker bloqueio(TC_Paginas);
        TC_Paginas->setCurrentIndex(pagina);
    }
    TC_PaginasChange();
}

void TFrm_Main::TC_PaginasChange() {
    if (!Gfx3D) return;
    int p = TC_Paginas->currentIndex();
    if (p < 0 || p > CGfx3D::PaginaResultados) p = CGfx3D::PaginaInicio;
    // Refused while a plug-in runs, before its waiting prompt is ended: the tabs go back.
    if (PaginaPedeAnalise(p) && Gfx3D->RecusarTrocaDoModelo()) {
        const QSignalBlocker bloqueio(TC_Paginas);
        TC_Paginas->setCurrentIndex(Gfx3D->Pagina);
        return;
    }
    Gfx3D->FinalizarComando();
    // The node hint described the page before.
    pnl_hint->hide();

    // No project open: the tabs go back to "HOME" and nothing else changes.
    if (SemProjeto && p != CGfx3D::PaginaInicio) {
        const QSignalBlocker bloqueio(TC_Paginas);
        TC_Paginas->setCurrentIndex(CGfx3D::PaginaInicio);
        return;
    }

    // The page's tool panel alone; no spreadsheet, no report.
    for (QWidget* painel : PaineisFerramentas)
        painel->hide();
    Pan_PlanoOrtho->hide();
    PaineisFerramentas[p]->show();
    MensagemGfx("ESCONDER_PLANILHA", nullptr);
    memRelat->hide();

    Gfx3D->Exibir->Deformada = 0;
    Gfx3D->Exibir->BarraSaliente = -1;
    Gfx3D->Exibir->NoSaliente = -1;
    ExecutarComando("CANCELAR");

    if (AbrirPagina(p)) {
        Gfx3D->Orto = 0;
        AtualizarOrto();
        Gfx3D->SelecionarTudo(false);
        Gfx3D->DefinirEstado(0, 0, 0, 0);
    } else {
        p = Gfx3D->Pagina;
    }
    FormResize();

    // A failed switch: the tabs go back and the page in effect is built again.
    if (p == Gfx3D->Pagina && TC_Paginas->currentIndex() != p) {
        {
            const QSignalBlocker bloqueio(TC_Paginas);
            TC_Paginas->setCurrentIndex(p);
        }
        TC_PaginasChange();
        return;
    }
    CGfx3D& v = *Gfx3D;
    v.Pagina = static_cast<std::uint8_t>(p);

    Acionar(Ganchos.ExibirResultados, "ExibirResultados", 4);
    if (v.Pagina != CGfx3D::PaginaResultados) Acionar(Ganchos.ExibirResultados, "ExibirResultados", 0);
    for (const QString& botao :
         {QStringLiteral("SB_ViewTrav"), QStringLiteral("SB_ExPercentagem"), QStringLiteral("SB_ExibirPerfil")})
        if (auto* w = findChild<QWidget*>(botao)) w->setEnabled(p == CGfx3D::PaginaDimensionamento);
    for (const QString& botao : {QStringLiteral("SB_AcExQConc"), QStringLiteral("SB_AcExQDist")})
        if (auto* w = findChild<QWidget*>(botao)) w->setEnabled(p == CGfx3D::PaginaAcoes);

    spt_pnlLeft->setVisible(p == CGfx3D::PaginaAcoes || p == CGfx3D::PaginaDimensionamento ||
                            p == CGfx3D::PaginaResultados);
    // A page whose panel has no control yet leaves the whole width to the drawing.
    PaineisPagina->setVisible(!PaineisFerramentas[p]->findChildren<QWidget*>().isEmpty());
    // The report view shares the drawing's panel: the drawing box gives way to it.
    pb_Janela->setVisible(!v.Exibir->ExibirRelatorio);
    memRelat->setVisible(v.Exibir->ExibirRelatorio != 0 && v.Pagina == CGfx3D::PaginaResultados);

    MensagemGfx("ESCONDER_PLANILHA", nullptr);
    EditandoPlanilha = 0;
    Grid->setProperty("Tag", -1);
    v.UltimoComando.clear();

    Acionar(Ganchos.cmb_diag_combChange, "cmb_diag_combChange");
    v.EnviarMensagemGfx("UPDATE_IHM", nullptr);
    // What was drawn on the way belonged to the page before.
    v.Redesenhar();
}
