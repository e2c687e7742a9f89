// The results page's panel: which combination and result the drawing shows, the diagram
// scale, the deformed-shape animation, the extreme-value buttons, the report view and the
// node hint; and the preferences dialog, whose diagram page the panel opens.
#include "U_Main3D.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "ArquivosAnalise.h"
#include "Arquivos.h"
#include "C_ModeloResultados.h"
#include "ContextoGlobal.h"
#include "F_Configuracao.h"
#include "F_Ferramentas.h"
#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "PaginacaoTexto.h"
#include "TextoRicoQt.h"
#include "U_unidades.h"
#include "f_rtf.h"
#include "Ui.h"
#include "FormularioQt.h"

namespace {

constexpr int Deformada = 0;
constexpr int Flechas = 7;
// The model's report switches: 50 of the analysis report, then 50 of the design report.
constexpr std::size_t ItensRelatorioAnalise = 50;
constexpr std::size_t ItensRelatorioDimensionamento = 50;

// Now, as the design report's heading shows it: date and time in the system's short formats.
std::pair<std::string, std::string> DataHoraCurtas() {
    const QDateTime agora = QDateTime::fromMSecsSinceEpoch(plat::RelogioAtual().MilissegundosEpoca());
    const QLocale local = QLocale::system();
    return {plat::QStringParaAnsi(local.toString(agora.date(), QLocale::ShortFormat)),
            plat::QStringParaAnsi(local.toString(agora.time(), QLocale::ShortFormat))};
}

template <class W> W* Componente(QWidget* pai, const char* nome) {
    auto* w = new W(pai);
    w->setObjectName(nome);
    if (pai->layout()) pai->layout()->addWidget(w);
    return w;
}

QLabel* Rotulo(QWidget* pai, const char* nome, const char* texto) {
    auto* l = new QLabel(plat::AnsiParaQString(texto), pai);
    l->setObjectName(nome);
    return l;
}

QWidget* Linha(QWidget* pai) {
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    if (pai->layout()) pai->layout()->addWidget(w);
    return w;
}

QSlider* Deslizante(QWidget* pai, const char* nome, int minimo, int maximo, int posicao) {
    auto* s = Componente<QSlider>(pai, nome);
    s->setOrientation(Qt::Horizontal);
    s->setRange(minimo, maximo);
    s->setValue(posicao);
    return s;
}

QWidget* Quadrado(QWidget* pai, const char* nome, QColor cor) {
    auto* q = new QFrame(pai);
    q->setObjectName(nome);
    q->setFixedSize(12, 12);
    q->setAutoFillBackground(true);
    QPalette p = q->palette();
    p.setColor(QPalette::Window, cor);
    q->setPalette(p);
    return q;
}

void Texto(QLabel* l, const std::string& t) {
    l->setText(plat::AnsiParaQString(t));
}

} // namespace

void TFrm_Main::CriarPainelResultados(QWidget* ts_result) {
    const auto botao = [this](QWidget* pai, const char* nome, const char* texto, const char* dica,
                              std::function<void()> acao) {
        QToolButton* b = Botao(pai, nome, texto, std::move(acao));
        b->setToolTip(plat::AnsiParaQString(dica));
        return b;
    };
    QWidget* relatorio = Linha(ts_result);
    sb_rel = botao(relatorio, "sb_rel", "Resultados", "Exibir relatório de análise", nullptr);
    sb_rel->setProperty("Tag", 1);
    connect(sb_rel, &QToolButton::released, this, [this] { EmSuaVez([this] { sb_relMouseUp(); }); });
    SB_SaveRel = botao(relatorio, "SB_SaveRel", "Salvar Rel.", "Salvar Rel.", [this] { SB_SaveRelClick(); });
    SB_SaveRel->setEnabled(false);

    cmb_diag_comb = Componente<QComboBox>(ts_result, componentes_janela::cmb_diag_comb);
    cmb_diag = Componente<QComboBox>(ts_result, componentes_janela::cmb_diag);
    for (const char* tipo : {"Deformada", "Normal", "Cortante Y", "Cortante Z", "Momento Torsor", "Momento Y",
                             "Momento Z", "Flechas"})
        cmb_diag->addItem(plat::AnsiParaQString(tipo));
    cmb_diag->setProperty("Tag", 0);
    for (QComboBox* c : {cmb_diag_comb, cmb_diag}) {
        c->setEnabled(false);
        connect(c, &QComboBox::activated, this, [this](int) { EmSuaVez([this] { cmb_diag_combChange(); }); });
    }

    QWidget* valores = Linha(ts_result);
    SpeedButton15 = botao(valores, "SpeedButton15", "Exibir Valores", "Exibir Valores", [this] { SpeedButton15Click(); });
    SpeedButton15->setCheckable(true);
    SpeedButton3 = botao(valores, "SpeedButton3", "Configurar", "Configurar", [this] { SpeedButton3Click(); });
    SpeedButton3->setProperty("Tag", 2);
    QWidget* maximos = Linha(ts_result);
    SB_DMaximo = botao(maximos, "SB_DMaximo", "Máx. Desl.", "Exibir deslocamentos máximos da combinação selecionada",
                       [this] { SB_DMaximoClick(); });
    SB_SMaximas = botao(maximos, "SB_SMaximas", "Máx. Sol.", "Exibir solicitações máximas da combinação selecionada",
                        [this] { SB_SMaximasClick(); });

    QWidget* escala = Linha(ts_result);
    lb_escala = Rotulo(escala, "lb_escala", "Fator:");
    lb_fat = Rotulo(escala, "lb_fat", "x1");
    escala->layout()->addWidget(lb_escala);
    escala->layout()->addWidget(lb_fat);
    tb_fat = Deslizante(ts_result, "tb_fat", 1, 19, 10);
    tb_fat->setPageStep(4);
    connect(tb_fat, &QSlider::valueChanged, this, [this](int) { tb_fatChange(); });
    // Scale legend under the track bar's ends and middle: at the left the fraction 1/10, its
    // underlined numerator over its denominator; then 1 and 10.
    auto* legenda = new QWidget(ts_result);
    legenda->setObjectName("LegendaEscala");
    auto* grade = new QGridLayout(legenda);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(0);
    ts_result->layout()->addWidget(legenda);
    Label2 = Rotulo(legenda, "Label2", " 1 ");
    Label5 = Rotulo(legenda, "Label5", "10");
    Label4 = Rotulo(legenda, "Label4", "1");
    Label3 = Rotulo(legenda, "Label3", "10");
    QFont sublinhada = Label2->font();
    sublinhada.setUnderline(true);
    Label2->setFont(sublinhada);
    grade->addWidget(Label2, 0, 0, Qt::AlignHCenter | Qt::AlignTop);
    grade->addWidget(Label5, 1, 0, Qt::AlignHCenter | Qt::AlignTop);
    grade->addWidget(Label4, 0, 1, Qt::AlignHCenter | Qt::AlignTop);
    grade->addWidget(Label3, 0, 2, Qt::AlignRight | Qt::AlignTop);
    grade->setColumnStretch(1, 1);

    CheckBox1 = Componente<QCheckBox>(ts_result, "CheckBox1");
    CheckBox1->setText(plat::AnsiParaQString("Animar Defor."));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { EmSuaVez([this] { CheckBox1Click(); }); });
    QWidget* velocidade = Linha(ts_result);
    for (auto [nome, texto] : {std::pair{"Label6", "Velocidade"}, std::pair{"Label8", "+"}, std::pair{"Label7", "-"}})
        velocidade->layout()->addWidget(Rotulo(velocidade, nome, texto));
    TrackBar1 = Deslizante(ts_result, "TrackBar1", 25, 100, 25);
    TrackBar1->setTickInterval(5);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int) { TrackBar1Change(); });

    QWidget* flecha = Linha(ts_result);
    LegendaFlecha = {Quadrado(flecha, "FlechaAzul", Qt::blue), Rotulo(flecha, "FlechaOK", "OK"),
                     Quadrado(flecha, "FlechaVermelha", Qt::red), Rotulo(flecha, "FlechaExcede", "Excede flecha"),
                     Rotulo(ts_result, "FlechaExcede1", "máxima")};
    for (int i = 0; i < 4; ++i)
        flecha->layout()->addWidget(LegendaFlecha[i]);
    ts_result->layout()->addWidget(LegendaFlecha[4]);
    for (QWidget* w : LegendaFlecha)
        w->hide();
    ts_result->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    pop_rel = new QMenu(this);
    pop_rel->setObjectName("pop_rel");
    auto* grupo = new QActionGroup(pop_rel);
    const auto item = [this, grupo](const char* nome, const char* texto, int tag) {
        QAction* a = pop_rel->addAction(plat::AnsiParaQString(texto));
        a->setObjectName(nome);
        a->setCheckable(true);
        a->setProperty("Tag", tag);
        grupo->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { EmSuaVez([this, tag] { Anlise1Click(tag); }); });
        return a;
    };
    ExibirEstrutura1 = item("ExibirEstrutura1", "Diagramas", 2);
    ExibirEstrutura1->setChecked(true);
    Anlise1 = item("Anlise1", "Relatório Análise Linear", 1);
    Dimensionamento1 = item("Dimensionamento1", "Relatório Dimensionamento", 5);
    Anlise2Ord1 = item("Anlise2Ord1", "Relatório Análise Não Linear", 6);

    // The node hint floats over the drawing.
    pnl_hint = new QFrame(this);
    pnl_hint->setObjectName("pnl_hint");
    pnl_hint->setFrameShape(QFrame::Box);
    pnl_hint->setAutoFillBackground(true);
    pnl_hint->setBackgroundRole(QPalette::ToolTipBase);
    auto* dica = new QVBoxLayout(pnl_hint);
    dica->setContentsMargins(3, 3, 3, 3);
    dica->setSpacing(1);
    lbl_no_des = Rotulo(pnl_hint, "lbl_no_des", "Nó ");
    dica->addWidget(lbl_no_des);
    const char* nomes[6] = {"lbl_dx", "lbl_dy", "lbl_dz", "lbl_rmx", "lbl_rmy", "lbl_rmz"};
    for (int i = 0; i < 6; ++i) {
        lbl_reacoes[i] = Rotulo(pnl_hint, nomes[i], "");
        dica->addWidget(lbl_reacoes[i]);
    }
    pnl_hint->hide();

    // The design report's options on the tool form: the model's 50 design items go in, the
    // chosen ones come back on OK.
    Ganchos.OpcoesRelatorioDimensionamento = [this] {
        if (!Frm_Ferramentas || !Gfx3D) return true;
        TFrm_Ferramentas& f = *Frm_Ferramentas;
        char* itens = Gfx3D->Modelo->TextoRelatorio + ItensRelatorioAnalise;
        char troca[ItensRelatorioDimensionamento];
        std::memcpy(troca, itens, sizeof troca);
        f.DefinirModo(11);
        f.TrocarDados("SET_DIM", troca);
        f.ValidarOpcoesRelatorio(0);
        if (!f.Executar()) return false;
        f.TrocarDados("GET_DIM", troca);
        std::memcpy(itens, troca, sizeof troca);
        return true;
    };
    Ganchos.RelatorioDimensionamento = [this](plat::DocumentoRico& d) {
        if (!Gfx3D) return;
        const auto [data, hora] = DataHoraCurtas();
        Gfx3D->Modelo->RelatorioDimensionamento(d, data, hora);
    };
    // The page switch and the requests reach the panel through the hooks.
    Ganchos.ExibirResultados = [this](int codigo) { ExibirResultados(static_cast<unsigned>(codigo)); };
    Ganchos.cmb_diag_combChange = [this] { cmb_diag_combChange(); };
    // The diagram set of the results page, read back from the analysis files of the view.
    Ganchos.LerDiagrama = [this](int combinacao, int tipo) {
        if (!Gfx3D) return;
        CModeloResultados(*Gfx3D->Modelo, Gfx3D->PastaWorkSpaceVista() + ArquivosAnalise::NomeBase)
            .LerDiagrama(combinacao, tipo);
    };
    Ganchos.VerificarFlechaCombinacao = [this](int combinacao) {
        if (Gfx3D) Gfx3D->VerificarFlechaCombinacao(combinacao);
    };
    Ganchos.AvisarFlecha = [this] { return Gfx3D ? Gfx3D->AvisarFlecha() : 0; };
}

void TFrm_Main::LerDiagrama(int combinacao, int tipo) {
    Acionar(Ganchos.LerDiagrama, "LerDiagrama", combinacao, tipo);
}

void TFrm_Main::MostrarRelatorio(const plat::DocumentoRico& doc) {
    RelatorioExibido = doc;
    plat::PreencherQTextDocument(doc, *memRelat->document());
}

void TFrm_Main::CarregarRelatorioAnalise(unsigned codigo) {
    const std::string arquivo = Gfx3D->PastaWorkSpaceVista() + ArquivosAnalise::NomeBase +
                                (codigo == 1 ? ".rvf" : "2Ord.rvf");
    std::optional<plat::DocumentoRico> doc;
    if (plat::ArquivoExiste(arquivo)) doc = plat::CarregarDocumento(arquivo);
    if (!doc) {
        // A missing or unreadable report is named inside the report view.
        doc.emplace();
        doc->AdicionarParagrafo("O relatório de análise não foi encontrado.");
        doc->AdicionarParagrafo("Reanalise a estrutura para gerar um novo relatório.");
    }
    MostrarRelatorio(*doc);
}

void TFrm_Main::ExibirResultados(unsigned codigo) {
    if (!Gfx3D) return;
    // What the hint described (a node of the diagram shown) changes or goes.
    pnl_hint->hide();
    CGfx3D& v = *Gfx3D;
    CExibir& e = *v.Exibir;
    CModelo& m = *v.Modelo;
    for (QWidget* w : LegendaFlecha)
        w->hide();
    const auto relatorio = [&] {
        e.ExibirRelatorio = 1;
        e.ExibirDiagramas = 0;
        e.VerificarFlecha = 0;
        LerDiagrama(-1, -1);
        memRelat->clear();
        RelatorioExibido = {};
    };

    switch (codigo) {
    case 0:
    case 2:
        ExibirEstrutura1->setChecked(true);
        e.VerificarFlecha = 0;
        e.ExibirDiagramas = 1;
        e.ExibirRelatorio = 0;
        memRelat->clear();
        for (QComboBox* c : {cmb_diag_comb, cmb_diag})
            if (c->currentIndex() < 0 && c->count() > 0) c->setCurrentIndex(0);
        cmb_diag_combChange();
        break;
    case 1:
    case 6:
        (codigo == 1 ? Anlise1 : Anlise2Ord1)->setChecked(true);
        relatorio();
        CarregarRelatorioAnalise(codigo);
        break;
    case 4: {
        const int anterior = cmb_diag_comb->currentIndex();
        const QSignalBlocker bloqueio(cmb_diag_comb);
        cmb_diag_comb->clear();
        for (int i = 0; i < m.Combinacoes.Count(); ++i) {
            const S_Combinacao* c = m.Combinacao(i);
            if (!c || (c->GeradaSegundaOrdem && !m.Analisado2Ordem)) continue;
            cmb_diag_comb->addItem(plat::AnsiParaQString(std::string(c->Nome, strnlen(c->Nome, sizeof c->Nome))));
        }
        cmb_diag_comb->setCurrentIndex(anterior < cmb_diag_comb->count() ? anterior : -1);
        break;
    }
    case 5: {
        Dimensionamento1->setChecked(true);
        relatorio();
        if (!Acionar(Ganchos.OpcoesRelatorioDimensionamento, "OpcoesRelatorioDimensionamento")) {
            ExibirResultados(0);
            return;
        }
        plat::DocumentoRico doc = DocumentoRelatorioVisualizador();
        Acionar(Ganchos.RelatorioDimensionamento, "RelatorioDimensionamento", doc);
        MostrarRelatorio(doc);
        break;
    }
    default:
        break;
    }

    const bool diagramas = e.ExibirDiagramas != 0;
    const bool comRelatorio = e.ExibirRelatorio != 0;
    SB_SaveRel->setEnabled(comRelatorio);
    for (QComboBox* c : {cmb_diag_comb, cmb_diag})
        c->setEnabled(diagramas || e.ValoresDiagramas);
    SpeedButton15->setEnabled(diagramas && cmb_diag->currentIndex() != Deformada);
    for (QWidget* w : {static_cast<QWidget*>(SB_DMaximo), static_cast<QWidget*>(SB_SMaximas),
                       static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(tb_fat)})
        w->setEnabled(diagramas);
    if (!comRelatorio) {
        memRelat->clear();
        RelatorioExibido = {};
    }
    memRelat->setVisible(comRelatorio);
    pb_Janela->setVisible(!comRelatorio);
    Anlise2Ord1->setEnabled(m.Analisado2Ordem);
    if (v.Pagina == CGfx3D::PaginaResultados) update();
}

void TFrm_Main::cmb_diag_combChange() {
    if (!Gfx3D) return;
    // The hint's values were another combination's or another diagram's.
    pnl_hint->hide();
    CGfx3D& v = *Gfx3D;
    CExibir& e = *v.Exibir;
    const bool flechas = cmb_diag->currentIndex() == Flechas;
    e.VerificarFlecha = flechas ? 1 : 0;
    for (QWidget* w : LegendaFlecha)
        w->setVisible(flechas);
    const bool naPagina = v.Pagina == CGfx3D::PaginaResultados;
    if (naPagina && !e.ExibirDiagramas && !e.VerificarFlecha) {
        v.Redesenhar();
        return;
    }
    LerDiagrama(cmb_diag_comb->currentIndex(), cmb_diag->currentIndex());
    tb_fatChange();
    QWidget* botoes[] = {SpeedButton15, SB_DMaximo, SB_SMaximas, SpeedButton3, tb_fat, TrackBar1};
    if (naPagina && e.VerificarFlecha) {
        // The combination chosen in the list: reading "Flechas" as a diagram leaves the current
        // diagram's combination as the last real diagram had it.
        const int combinacao = cmb_diag_comb->currentIndex();
        Acionar(Ganchos.VerificarFlechaCombinacao, "VerificarFlechaCombinacao",
                combinacao >= 0 ? combinacao : v.Modelo->DiagramaAtual.Combinacao);
        // The warning is given once, until a new analysis from the page switch clears the tag.
        if (cmb_diag->property("Tag").toInt() == 0)
            cmb_diag->setProperty("Tag", Acionar(Ganchos.AvisarFlecha, "AvisarFlecha"));
        v.Redesenhar();
        for (QWidget* w : botoes)
            w->setEnabled(false);
    } else {
        const bool diagramas = e.ExibirDiagramas != 0;
        SpeedButton15->setEnabled(diagramas && cmb_diag->currentIndex() != Deformada);
        for (QWidget* w : {botoes[1], botoes[2], botoes[3], botoes[4], botoes[5]})
            w->setEnabled(diagramas);
    }
    if (isVisible()) Edi_Console->setFocus();
}

void TFrm_Main::tb_fatChange() {
    if (!Gfx3D || Gfx3D->Pagina != CGfx3D::PaginaResultados) return;
    const int p = tb_fat->value();
    const float fator = p > 9 ? static_cast<float>(p - 9) : static_cast<float>(p) * 0.1f;
    Gfx3D->Exibir->FatorDiagrama = fator;
    QFont f = Label2->font();
    if (cmb_diag->currentIndex() != Deformada) {
        Texto(lb_fat, plat::FormatarFloat(fator, "0.#"));
        f.setUnderline(true);
        Label2->setText(QStringLiteral(" 1 "));
        Label4->setText(QStringLiteral("1"));
        Label3->setText(QStringLiteral("10"));
        Label5->show();
    } else {
        // The deformed shape is drawn ten times larger than its factor.
        Texto(lb_fat, plat::FormatarFloat(10.0 * static_cast<double>(fator), "0.#"));
        f.setUnderline(false);
        Label2->setText(QStringLiteral("1"));
        Label4->setText(QStringLiteral("10"));
        Label3->setText(QStringLiteral("100"));
        Label5->hide();
    }
    Label2->setFont(f);
    Gfx3D->Redesenhar();
    if (isVisible()) Edi_Console->setFocus();
}

void TFrm_Main::sb_relMouseUp() {
    // At the button's top-right corner.
    pop_rel->popup(sb_rel->mapToGlobal(QPoint(sb_rel->width(), 0)));
}

void TFrm_Main::Anlise1Click(int tag) {
    ExibirResultados(static_cast<unsigned>(tag));
}

void TFrm_Main::SB_SaveRelClick() {
    if (!Gfx3D || memRelat->isHidden()) return;
    sd_principal.Filtro = "Rich Text Format|*.rtf";
    AjustarFiltroDialogo(sd_principal, false, "*.rtf");
    const std::string proposto = plat::TrocarExtensao(Gfx3D->Modelo->NomeArquivo, ".rtf");
    sd_principal.NomeArquivo = proposto;
    sd_principal.PastaInicial = plat::ExtrairPasta(proposto);
    sd_principal.ExtensaoPadrao = ".rtf";
    sd_principal.ConfirmarSobrescrever = false;
    const plat::ResultadoArquivo r = plat::Ui().DialogoSalvar(sd_principal);
    if (!r.ok) return;
    const std::string arquivo = plat::TrocarExtensao(r.caminho, ".rtf");
    // Laid out for paper as we print it: other word processors break its pages where we do, so
    // headings stay with the text under them and a table goes on under its header.
    if (!plat::SalvarRtfEmPaginas(arquivo, RelatorioExibido, TitulosRelatorioAnalise(RelatorioExibido)))
        plat::Ui().MostrarMensagem("Não foi possível gravar o arquivo:\n" + arquivo);
}

void TFrm_Main::SpeedButton15Click() {
    if (!Gfx3D) return;
    Gfx3D->Exibir->ValoresDiagramas = Gfx3D->Exibir->ValoresDiagramas ? 0 : 1;
    Gfx3D->Redesenhar();
    Gfx3D->EnviarMensagemGfx("UPDATE_IHM", nullptr);
}

void TFrm_Main::SpeedButton3Click() {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    {
        TFrm_Config formulario(this);
        Frm_Config = &formulario;
        LigarOpcoesVista(v, formulario.OnDefinirOpcao, formulario.OnLerOpcao);
        formulario.ExecutarDiagramas();
        Frm_Config = nullptr;
    }
    v.AtualizarTela();
}

void TFrm_Main::SB_DMaximoClick() {
    ExecutarComando("DMAXIMO");
}

void TFrm_Main::SB_SMaximasClick() {
    ExecutarComando("SMAXIMAS");
}

void TFrm_Main::CheckBox1Click() {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    if (CheckBox1->isChecked()) {
        v.FatorAnimacao = 0;
        v.PassoAnimacao = 0.25f;
    } else {
        v.FatorAnimacao = 1;
        v.PassoAnimacao = 0;
        v.AtualizarTela();
    }
    if (CheckBox1->isChecked())
        Timer1->start();
    else
        Timer1->stop();
}

void TFrm_Main::TrackBar1Change() {
    Timer1->setInterval(TrackBar1->value());
}

void TFrm_Main::Timer1Timer() {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    const bool segue = v.Pagina == CGfx3D::PaginaResultados && pc_Result_esq->currentIndex() == 0 &&
                       cmb_diag->currentIndex() == Deformada && cmb_diag->isEnabled();
    if (!segue) {
        Timer1->stop();
        v.FatorAnimacao = 1;
        CheckBox1->setChecked(false);
        return;
    }
    v.FatorAnimacao += v.PassoAnimacao;
    if (std::fabs(v.FatorAnimacao) >= 1 || v.FatorAnimacao <= 0) v.PassoAnimacao = -v.PassoAnimacao;
    v.Redesenhar();
}

void TFrm_Main::AtualizarDica(int x, int y) {
    if (AtualizandoDica || !Gfx3D) return;
    AtualizandoDica = true;
    CGfx3D& v = *Gfx3D;
    CModelo& m = *v.Modelo;
    // The pointer's model position and the node under it (the view's snap node from now on).
    Status->Painel[0]->setText(plat::AnsiParaQString(v.InfoNoCursor(x + v.JanelaEsquerda, y + v.JanelaTopo)));
    CPonto* perto = v.NoCursor;
    if (v.Pagina != CGfx3D::PaginaResultados || v.Exibir->ExibirRelatorio || pb_Janela->isHidden()) {
        pnl_hint->hide();
        AtualizandoDica = false;
        return;
    }

    if (!v.Exibir->ExibirDiagramas || !perto) {
        pnl_hint->hide();
        AtualizandoDica = false;
        return;
    }
    const std::string comprimento = UnidadeParaTexto(UnidadeComprimentoAtual);
    const std::string forca = UnidadeParaTexto(UnidadeForcaAtual);
    QPalette preto = lbl_no_des->palette(), cinza = preto;
    preto.setColor(QPalette::WindowText, Qt::black);
    cinza.setColor(QPalette::WindowText, Qt::gray);
    int largura = 0;
    if (m.DiagramaAtual.Tipo == S_Diagrama::Deformada) {
        const double f = static_cast<double>(
            ConverterUnidadesCod(UNID_SEM_FORCA, UnidadeComprimentoAtual, UNID_SEM_FORCA, UNID_MM, 1.0L));
        const char* nomes[3] = {"dx= ", "dy= ", "dz= "};
        for (int i = 0; i < 6; ++i)
            lbl_reacoes[i]->setVisible(i < 3);
        for (int i = 0; i < 3; ++i) {
            const double mm = perto->Deslocamentos[i] * f;
            Texto(lbl_reacoes[i], std::string(nomes[i]) + (std::fabs(mm) >= 0.01 ? FormatarValor(mm) : "0") + "mm");
            lbl_reacoes[i]->setPalette(preto);
            largura = std::max(largura, lbl_reacoes[i]->sizeHint().width());
        }
        Texto(lbl_no_des, "Nó " + std::to_string(perto->Numero + 1));
    } else {
        // A direction counts when it is restrained or has a spring.
        bool algum = false;
        bool conta[6];
        for (int i = 0; i < 6; ++i) {
            conta[i] = perto->Restricoes[i] != 0 || std::fabs(perto->Molas[i]) > 1.1f;
            algum = algum || conta[i];
        }
        if (!algum) {
            pnl_hint->hide();
            AtualizandoDica = false;
            return;
        }
        const char* nomes[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
        for (int i = 0; i < 6; ++i) {
            const std::string unidade = i < 3 ? forca : forca + "." + comprimento;
            Texto(lbl_reacoes[i], std::string(nomes[i]) + "= " +
                                      (conta[i] ? FormatarValor(perto->Deslocamentos[i]) : std::string("0")) + " " +
                                      unidade);
            lbl_reacoes[i]->setPalette(conta[i] ? preto : cinza);
            lbl_reacoes[i]->show();
            largura = std::max(largura, lbl_reacoes[i]->sizeHint().width());
        }
        Texto(lbl_no_des, "Reações Nó " + std::to_string(perto->Numero + 1));
    }
    const QPoint canto = pb_Janela->mapTo(this, QPoint(v.UltimoMouse.X, v.UltimoMouse.Y));
    pnl_hint->move(canto.x() + 12, canto.y() + 12);
    pnl_hint->setFixedWidth(largura + 8);
    pnl_hint->adjustSize();
    pnl_hint->show();
    pnl_hint->raise();
    AtualizandoDica = false;
}

// ---------------------------------------------------------------------------------------------
// Preferences

namespace {

// The model's values, held in the units (comprimento, forca), brought to the current units by
// their dimensions: a snapshot written now holds the old values, and reading it back as one
// written in the old units converts each of them, the wind's dynamic pressure too. False, with
// the model as it was, when the snapshot cannot be written or read.
bool ConverterModelo(CGfx3D& v, std::int16_t comprimento, std::int16_t forca) {
    const std::string pasta = v.PastaDesfazer.empty() ? plat::PastaTrabalho() : v.PastaDesfazer;
    if (pasta.empty()) return false;
    std::string nome;
    for (int k = 0; nome.empty() || plat::ArquivoExiste(nome); ++k)
        nome = pasta + "_unidades_" + std::to_string(k) + ".cnv";
    bool ok = v.GravarInstantaneo(nome);
    if (ok) {
        v.UnidadesInstantaneos[nome] = {comprimento, forca};
        ok = v.LerInstantaneo(nome);
    }
    plat::ApagarArquivo(nome);
    v.UnidadesInstantaneos.erase(nome);
    if (!ok) return false;
    v.DefinirAlterado(true);
    return true;
}

// What the preferences form writes into the model itself, the unit codes with it; the rest it
// changes (the numbers in new units, the self-weight state, the axes' names) follows from these
// once it closes.
struct SPreferenciasDoModelo {
    std::int16_t Comprimento = 0, Forca = 0;
    S_OpcoesModelo Opcoes;
    float DistanciaMinima = 0;
    std::int32_t CasasDecimais = 0;
    char TextoRelatorio[sizeof CModelo::TextoRelatorio] = {};

    explicit SPreferenciasDoModelo(const CModelo& m)
        : Comprimento(UnidadeComprimentoAtual), Forca(UnidadeForcaAtual), Opcoes(m.Opcoes),
          DistanciaMinima(m.Geometria.DistanciaMinimaEntre2Nos), CasasDecimais(m.GetCasasDecimais()) {
        std::memcpy(TextoRelatorio, m.TextoRelatorio, sizeof TextoRelatorio);
    }
    void Aplicar(CModelo& m) const {
        UnidadeComprimentoAtual = Comprimento;
        UnidadeForcaAtual = Forca;
        m.Opcoes = Opcoes;
        m.Geometria.DistanciaMinimaEntre2Nos = DistanciaMinima;
        m.CasasDecimais = CasasDecimais;
        std::memcpy(m.TextoRelatorio, TextoRelatorio, sizeof TextoRelatorio);
    }
    // Byte for byte: the options record has no hidden padding.
    bool operator==(const SPreferenciasDoModelo& o) const {
        return Comprimento == o.Comprimento && Forca == o.Forca &&
               std::memcmp(&Opcoes, &o.Opcoes, sizeof Opcoes) == 0 &&
               std::memcmp(&DistanciaMinima, &o.DistanciaMinima, sizeof DistanciaMinima) == 0 &&
               CasasDecimais == o.CasasDecimais && std::memcmp(TextoRelatorio, o.TextoRelatorio, sizeof TextoRelatorio) == 0;
    }
};

} // namespace

void TFrm_Main::ConfirmarUnidades(std::int16_t comprimentoAntes, std::int16_t forcaAntes) {
    CGfx3D& v = *Gfx3D;
    if (comprimentoAntes == UnidadeComprimentoAtual && forcaAntes == UnidadeForcaAtual) return;
    // A plug-in that runs gave its values in the units it was handed: neither converted nor
    // read in new units, the model keeps them, and nothing is asked.
    if (v.RecusarTrocaDoModelo()) {
        UnidadeComprimentoAtual = comprimentoAntes;
        UnidadeForcaAtual = forcaAntes;
        return;
    }
    // The model holds its values in the units it had: read in the new ones as they stand,
    // a 5 m bar would become 5 cm. The user chooses, once something is drawn; before that
    // the model's values (the wind's dynamic pressure, an empty model's own) are converted.
    const CGeometria& g = v.Modelo->Geometria;
    const plat::Botao r =
        g.Nos.Count() == 0 && g.Eixos.Count() == 0
            ? plat::IDYES
            : plat::Ui().CaixaMensagem(
                  "As unidades foram alteradas.\n\nDeseja converter os valores da estrutura para as novas unidades?\n"
                  "(Não: os valores ficam como estão e passam a ser lidos nas novas unidades.)",
                  "Quelmar3D", plat::BotoesMsg::YesNoCancel, plat::IconeMsg::Pergunta);
    if (r == plat::IDNO) return;
    const std::int16_t comprimentoNovo = UnidadeComprimentoAtual, forcaNova = UnidadeForcaAtual;
    if (r == plat::IDYES && ConverterModelo(v, comprimentoAntes, forcaAntes)) {
        // The result files hold the old units.
        v.Modelo->Analisado = false;
        v.Modelo->Analisado2Ordem = false;
        EscreverMensagem("Estrutura convertida de " + UnidadeParaTexto(forcaAntes) + ", " +
                         UnidadeParaTexto(comprimentoAntes) + " para " + UnidadeParaTexto(forcaNova) + ", " +
                         UnidadeParaTexto(comprimentoNovo) + ".");
        return;
    }
    if (r == plat::IDYES)
        plat::Ui().MostrarMensagem("Não foi possível converter a estrutura para as novas unidades.\n"
                                   "As unidades anteriores foram mantidas.");
    UnidadeComprimentoAtual = comprimentoAntes;
    UnidadeForcaAtual = forcaAntes;
}

void TFrm_Main::mnu_PreferenciasClick() {
    if (!Gfx3D) return;
    CGfx3D& v = *Gfx3D;
    CModelo& m = *v.Modelo;
    // What the form changes in a model (its unit codes, with the numbers converted or read in
    // the new units as they stand, its options, the self-weight state) is one undo step that
    // puts the units back with the numbers; a plug-in's run takes its own step at its end. The
    // model before it is taken only when the form changed something, as it stood before the
    // form: a form closed with nothing changed costs no snapshot of a large model.
    const bool desfazivel = !v.Flags.PluginAtivo;
    const SPreferenciasDoModelo doFormulario(m);
    std::optional<CGfx3D::SAntesExterno> antes;
    {
        TFrm_Config formulario(this);
        Frm_Config = &formulario;
        LigarOpcoesVista(v, formulario.OnDefinirOpcao, formulario.OnLerOpcao);
        formulario.Cores = &v;
        formulario.Modelo = &m;
        formulario.CarregarValores();
        const bool eixosX = m.Opcoes.EixosNumeradosParalelosX;
        const std::int16_t comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
        if (plat::ExecutarModal(formulario) == plat::IDOK) {
            const std::string pesoProprio = plat::QStringParaAnsi(formulario.ED_NomePP->text());
            const bool gerarPesoProprio = formulario.CB_AtPP->isChecked();
            if (desfazivel) {
                const SPreferenciasDoModelo depois(m);
                // The self-weight state is renamed, added, or its generation switched.
                const bool mudaPesoProprio =
                    gerarPesoProprio != m.Opcoes.AtualizarPesoProprio ||
                    (gerarPesoProprio &&
                     (pesoProprio != m.NomeEstadoPesoProprio || m.Carregamentos.BuscarEstado(pesoProprio) < 0));
                if (!(depois == doFormulario) || mudaPesoProprio) {
                    doFormulario.Aplicar(m);
                    antes = v.GuardarAntesExterno();
                    depois.Aplicar(m);
                }
            }
            ConfirmarUnidades(comprimento, forca);
            S_PlugInModule& contexto = ContextoGlobal();
            contexto.UnidadeComprimento = UnidadeComprimentoAtual;
            contexto.UnidadeForca = UnidadeForcaAtual;
            Gfx3D->Modelo->DefinirEstadoPesoProprio(pesoProprio, gerarPesoProprio);
            CListaEixos& eixos = Gfx3D->Modelo->Geometria.Eixos;
            eixos.Renumerar();
            const bool agoraX = Gfx3D->Modelo->Opcoes.EixosNumeradosParalelosX;
            if (agoraX != eixosX) {
                eixos.DefinirSelecao(true);
                eixos.RenomearEixos(5, agoraX ? "1" : "A");
                eixos.RenomearEixos(6, agoraX ? "A" : "1");
                eixos.DefinirSelecao(false);
            }
        }
        Frm_Config = nullptr;
    }
    CGfx3D& vista = *Gfx3D;
    // Not analysed any more when what the analysis reads differs: the units above all. A model
    // that changed is then up to date and drawn again already.
    const bool atualizado = antes && vista.ConcluirAlteracaoExterna(*antes);
    if (!atualizado) vista.AtualizarTela();
    vista.GravarConfiguracao(CGfx3D::CaminhoConfiguracao());
    ConfigurarAutoSave();
    if (!atualizado) vista.Modelo->Atualizar(false);
    if (TC_Paginas->currentIndex() == CGfx3D::PaginaDimensionamento) vista.Modelo->Travamentos.Reconstruir();
    vista.EnviarMensagemGfx("UPDATE_IHM", nullptr);
    vista.AtualizarTela();
}
