// The wizard's page flow: entering pages, Next, Previous, OK and Cancel with their checks,
// the building type and dimensions with their derived values, and the numeric reader.
#include "F_PressaoDin.h"

#include "Arquivos.h"
#include "FRA_EditorRTF.h"

#include "MotorVento.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_Redad.h"
#include "Ui.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <cctype>
#include <cmath>

namespace zefira {

namespace {

constexpr double kGrau = 3.14159265358979323846 / 180.0;

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

void Focar(QWidget* w) {
    if (ControleAtivo(w)) w->setFocus();
}

void Mensagem(std::string_view texto) {
    plat::Ui().MostrarMensagem(texto);
}

void Colorir(QLineEdit* e, bool entrada) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, entrada ? e->style()->standardPalette().color(QPalette::Base)
                                       : e->style()->standardPalette().color(QPalette::Button));
    e->setPalette(p);
}

// Longest leading decimal number with '.' as separator; the count of bytes it took.
std::size_t LerNumeroInicial(const std::string& s, double& valor) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digitos = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++digitos;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++digitos;
        }
    }
    if (digitos == 0) return 0;
    std::size_t fim = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t k = j;
        while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k])))
            ++k;
        if (k > j) fim = k;
    }
    valor = std::strtod(s.substr(0, fim).c_str(), nullptr); // LC_NUMERIC is "C"
    return fim;
}

} // namespace

void Desmarcar(QRadioButton* r) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

double TFrm_PDin::LeValorNumerico(QLineEdit* controle, bool usarPadrao, double padrao,
                                  bool permitirNegativo) {
    const std::string original = plat::QStringParaAnsi(controle->text());
    std::string texto = plat::Aparar(original);
    std::string nome = plat::QStringParaAnsi(controle->objectName());
    nome = plat::MaiusculasAnsi(nome.size() > 3 ? nome.substr(3) : std::string());
    if (texto.size() > 99) texto.resize(99); // the working copy holds 99 characters
    if (texto.empty()) {
        if (usarPadrao || !controle->isEnabled()) return padrao;
        Focar(controle);
        throw ErroConversao(nome + " deve ter um valor definido.");
    }
    // The first comma is the decimal point; a second one is no part of a number ("1,2,3" is
    // refused, never read as 1.2).
    const auto virgula = texto.find(',');
    if (virgula != std::string::npos) texto[virgula] = '.';
    double valor = 0.0;
    // "NAN" and the like are no number: taking them as 0 would silently replace what was given.
    const std::size_t lidos = LerNumeroInicial(texto, valor);
    if (!permitirNegativo && valor < 0) valor = -valor;
    if (lidos > 0 && lidos == texto.size() && std::isfinite(valor)) return valor;
    if (usarPadrao) return padrao;
    Focar(controle);
    throw ErroConversao("O valor \"" + original + "\" não pode ser atribuido a " + nome +
                        " pois não é um valor numérico válido.");
}

int TFrm_PDin::PaginaAtiva() const {
    return PageControl1->currentIndex();
}

void TFrm_PDin::AtivarPagina(int pagina) {
    const QSignalBlocker bloqueio(PageControl1);
    PageControl1->setCurrentIndex(pagina);
    paginaAtual_ = PageControl1->currentIndex();
}

void TFrm_PDin::AoMudarAba(int nova) {
    if (trocandoPagina_) return;
    bool permitir = true;
    PageControl1Changing(permitir);
    if (!permitir) {
        AtivarPagina(paginaAtual_);
        return;
    }
    paginaAtual_ = nova;
    // A click on a tab is an event: what its entry cannot read is shown, not thrown.
    try {
        PageControl1Change();
    } catch (const std::exception& e) {
        CaixaErro(e);
    }
}

void TFrm_PDin::FormShow() {
    AtivarPagina(pgDimensoes);
    PageControl1Change();
    tabTipoEdificacaoChange();
    const bool aberturas = OpcoesModulo().AberturasHabilitadas;
    // Without the grid the figure takes the room it leaves; the dimension group keeps its own.
    if (aberturas) {
        pnlTipoFigura->setFixedWidth(481);
    } else {
        pnlTipoFigura->setMinimumWidth(0);
        pnlTipoFigura->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    grid->setEnabled(aberturas);
    grid->setVisible(aberturas);
    lblAberturas->setVisible(aberturas);
    RadioButton[24]->setEnabled(aberturas);
    for (int n : {65, 66})
        if (LabelCpi[n]) LabelCpi[n]->setEnabled(aberturas);
    butCalcular->setEnabled(aberturas);
}

// True while the slopes-and-hills option waits for a computed S1. The result text's tag is
// what tells it: a message such as a negative theta leaves the tag at 0 as well, so no
// factor from refused inputs reaches the pressure.
static bool S1Pendente(const TFrm_PDin& f) {
    return f.Opcao(2) && f.TagS1Resultado == 0;
}

void TFrm_PDin::EstadoBotoes() {
    const int p = PaginaAtiva();
    BB_Anter->setEnabled(p != pgDimensoes);
    butProximo->setText(Q(p == pgResultados ? "C&oncluir" : "&Próximo"));
    butOk->setEnabled(p == pgResultados);
}

void TFrm_PDin::PageControl1Change() {
    const int p = PaginaAtiva();
    EstadoBotoes();
    fraEditorRTF1->setVisible(false);
    switch (p) {
    case pgDimensoes:
        tabTipoEdificacaoChange();
        break;
    case pgV0:
        // Only a click on the map picks a speed: entering the page keeps the V0 shown.
        MostraPontoMapa();
        break;
    case pgS1:
        // A negative speed is kept as typed, so that the checks refuse it instead of flipping it.
        V0 = LeValorNumerico(txtV0, false, 0.0, true);
        break;
    case pgS2:
        if (S1Pendente(*this)) {
            Mensagem("Faltam dados para calcular o fator estatístico S1");
            AtivarPagina(pgS1);
            Focar(txtS1Z);
            return;
        }
        // Entering with changed inputs shows the factor they give.
        CalculaS2();
        break;
    case pgS3:
        RadioButton12Click();
        break;
    case pgPDin:
        if (!AtualizaPressao()) return;
        MostraCalculoPDin();
        break;
    case pgCpeParedes:
        CalculaCpeParedes();
        break;
    case pgCpeTelhado:
        CalculaCpeTelhado();
        break;
    case pgCpi:
        EntraPaginaCpi();
        break;
    case pgCa:
        radCaRedadClick();
        break;
    case pgResultados:
        // An input changed through a tab, or a page skipped by one, reaches the report and the
        // record together with the pressure and the coefficients it gives.
        if (!AtualizaResultados()) {
            EstadoBotoes();
            return;
        }
        GeraRelatorio();
        fraEditorRTF1->setVisible(true);
        butOk->setEnabled(true);
        break;
    default:
        break;
    }
}

void TFrm_PDin::PageControl1Changing(bool& permitir) {
    permitir = true;
    try {
        switch (paginaAtual_) {
        case pgDimensoes:
            LeValorNumerico(txtDimA, false, 0.0, true);
            LeValorNumerico(txtDimB, false, 0.0, true);
            LeValorNumerico(txtDimH, false, 0.0, true);
            if (tabTipoEdificacao->currentIndex() >= 0 && tabTipoEdificacao->currentIndex() <= 2) {
                if (radDimH1->isChecked()) LeValorNumerico(txtDimH1, false, 0.0, true);
                if (radDimTeta->isChecked()) LeValorNumerico(txtDimTeta, false, 0.0, true);
            }
            butCalculaCamposClick();
            break;
        case pgS1:
            if (S1Pendente(*this)) permitir = false;
            break;
        case pgS2:
            LeValorNumerico(txtS2Z, false, 0.0, false);
            CalculaS2();
            break;
        default:
            break;
        }
    } catch (...) {
        permitir = false;
    }
}

bool TFrm_PDin::ValidaPaginaAoAvancar(int pagina) {
    try {
        switch (pagina) {
        case pgDimensoes: {
            try {
                const double a = LeValorNumerico(txtDimA, false, 0.0, true);
                const double b = LeValorNumerico(txtDimB, false, 0.0, true);
                const double h = LeValorNumerico(txtDimH, false, 0.0, true);
                LeValorNumerico(txtDimP, false, 0.0, true);
                // The roof input of every shed: an unreadable one would read as a flat roof.
                if (TipoEdificacao() >= 0 && TipoEdificacao() <= 2) {
                    if (radDimH1->isChecked()) LeValorNumerico(txtDimH1, false, 0.0, true);
                    if (radDimTeta->isChecked()) LeValorNumerico(txtDimTeta, false, 0.0, true);
                }
                butCalculaCamposClick();
                if (!ValidaFaixasDimensoes(a, b, h)) return false;
            } catch (const ErroConversao& e) {
                CaixaErro(e);
                return false;
            }
            return true;
        }
        case pgV0: {
            // A speed of zero or below would carry a wrong pressure to the caller.
            const ResultadoVento v0 = V0Digitada(LeValorNumerico(txtV0, false, 0.0, true));
            if (!v0.Ok()) {
                Mensagem(v0.Erro);
                Focar(txtV0);
                return false;
            }
            // A speed the map never gives may be right (a study of the site) but is asked about
            // once per value.
            const std::string aviso = AvisoV0ForaDoMapa(v0.Valor);
            if (!aviso.empty() && aviso != v0Avisado_)
                plat::Ui().CaixaMensagem(aviso, {}, plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
            v0Avisado_ = aviso;
            return true;
        }
        case pgS1:
            RadioButton1Click();
            if (Opcao(2) && TagS1Resultado == 0) {
                try {
                    LeValorNumerico(txtS1Z, false, 0.0, true);
                    LeValorNumerico(txtS1D, false, 0.0, true);
                    LeValorNumerico(txtS1Theta, false, 0.0, true);
                } catch (const ErroConversao& e) {
                    CaixaErro(e);
                    return false;
                }
            }
            return true;
        case pgS2: {
            RadioButton4Click();
            RadioButton9Click();
            const double z = LeValorNumerico(txtS2Z, true, -1.0, true);
            if (z < 0) {
                Mensagem("A altura sobre o terreno precisa ser declarada");
                Focar(txtS2Z);
                return false;
            }
            return true;
        }
        case pgS3:
            RadioButton12Click();
            return true;
        case pgCpi:
            return EscolheCpi();
        default:
            return true;
        }
    } catch (const ErroConversao& e) {
        CaixaErro(e);
        return false;
    } catch (...) {
        if (pagina != pgDimensoes) throw;
        Mensagem("As dimensões da edificação precisam ser declaradas");
        Focar(txtDimA);
        return false;
    }
}

bool TFrm_PDin::AtualizaPressao() {
    RadioButton1Click();
    if (S1Pendente(*this)) {
        Mensagem("Faltam dados para calcular o fator estatístico S1");
        AtivarPagina(pgS1);
        Focar(txtS1Z);
        return false;
    }
    const double z = LeValorNumerico(txtS2Z, true, -1.0, true);
    if (z < 0) {
        Mensagem("A altura sobre o terreno precisa ser declarada");
        AtivarPagina(pgS2);
        Focar(txtS2Z);
        return false;
    }
    double v0 = 0.0;
    try {
        v0 = LeValorNumerico(txtV0, false, 0.0, true);
    } catch (const ErroConversao& e) {
        AtivarPagina(pgV0);
        CaixaErro(e);
        Focar(txtV0);
        return false;
    }
    if (const ResultadoVento r = V0Digitada(v0); !r.Ok()) {
        Mensagem(r.Erro);
        AtivarPagina(pgV0);
        Focar(txtV0);
        return false;
    }
    // Every factor from the inputs shown, also when its page was skipped by a tab.
    V0 = v0;
    RadioButton4Click();
    RadioButton9Click();
    CalculaS2();
    RadioButton12Click();
    CalculaPressao();
    return true;
}

bool TFrm_PDin::AtualizaResultados() {
    // The dimensions pass Next's checks, with the focus where the user mends them.
    const int pagina = PaginaAtiva();
    AtivarPagina(pgDimensoes);
    if (!ValidaPaginaAoAvancar(pgDimensoes)) return false;
    AtivarPagina(pagina);
    if (!AtualizaPressao()) return false;
    if (TipoEdificacao() == TipoMultiplosPavimentos) {
        // Its own drag, and none of the shed coefficients an earlier type left behind: the
        // record is what a run of this building alone gives.
        CeParede = {};
        CeTelhado0 = CeTelhado90 = 0.0;
        CeTelhado = {};
        AtualizaOpcoesCpi();
        if (!radCaRedadClick()) {
            // A chart that cannot be read gives no drag, or no picture of it: neither zero nor an
            // earlier look-up's Ca and marks pass on as this building's.
            const char letra = radCaRedad[1]->isChecked() ? 'a' : 'b';
            std::string grafico = ArquivoValoresCa(letra);
            if (!CarregarImagemModulo(grafico).isNull()) grafico = ArquivoGraficoCa(letra);
            Mensagem("Não foi possível ler o gráfico dos coeficientes de arrasto " +
                     plat::JuntarCaminho(PastaDoModulo(), TrocaCaractere(grafico, '\\', "/")));
            AtivarPagina(pgCa);
            return false;
        }
        return true;
    }
    Ca = {0.0, 0.0}; // a shed has no drag look-up: none of a multi-storey building passes on
    // The coefficients of the dimensions, roof and type shown, whatever page was last entered;
    // the checks above leave no dimension without them.
    if (!CalculaCpeParedes() || !CalculaCpeTelhado()) {
        AtivarPagina(pgDimensoes);
        return false;
    }
    AtualizaOpcoesCpi();
    AtivarPagina(pgCpi);
    if (!EscolheCpi()) return false;
    AtivarPagina(pagina);
    return true;
}

bool TFrm_PDin::ValidaFaixasDimensoes(double a, double b, double h) {
    // The coefficient tables start at real buildings: a zero or negative size has no
    // coefficient, so it is refused here instead of dividing by it later.
    if (!(a > 0) || !(b > 0) || !(h > 0)) {
        Mensagem("As dimensões da edificação precisam ser declaradas");
        Focar(!(a > 0) ? txtDimA : !(b > 0) ? txtDimB : txtDimH);
        return false;
    }
    const int tipo = TipoEdificacao();
    if (tipo >= 0 && tipo <= 2 && h / b > 6.0) {
        Mensagem("A relação h/b = " + FormataNumero(h / b, "0.00") +
                 " está fora das tabelas de coeficientes de forma (0 < h/b <= 6)");
        Focar(txtDimH);
        return false;
    }
    if (tipo == 0 || tipo == 1) {
        const double teta = LeValorNumerico(txtDimTeta, true, 0.0, true);
        if (teta < 0.0 || teta > 90.0) {
            Mensagem("O ângulo de inclinação do telhado precisa estar entre 0 e 90 graus");
            Focar(radDimTeta->isChecked() ? txtDimTeta : txtDimH1);
            return false;
        }
    }
    if (tipo >= 0 && tipo <= 2) {
        // What the coefficient tables refuse (a shorter than b, a negative rise) is refused
        // here, where it is typed, rather than leaving the coefficients of earlier dimensions.
        CoeficientesExternos ce;
        QLineEdit* foco = txtDimA;
        std::string erro = CalculaCeParedes(a, b, h, ce);
        if (erro.empty()) {
            erro = CalculaCeTelhado(tipo, a, b, h, LeValorNumerico(txtDimTeta, true, 0.0, true),
                                    LeValorNumerico(txtDimH1, true, 0.0, true), ce);
            foco = radDimTeta->isChecked() ? txtDimTeta : txtDimH1;
        }
        if (!erro.empty()) {
            Mensagem(erro);
            Focar(foco);
            return false;
        }
    }
    return true;
}

void TFrm_PDin::butProximoClick() {
    const int pagina = PaginaAtiva();
    const bool podeSair = ValidaPaginaAoAvancar(pagina);
    if (pagina == pgResultados) {
        butOkClick();
        return;
    }
    if (!podeSair) return;
    bool permitir = true;
    PageControl1Changing(permitir);
    if (!permitir) return;
    for (int i = pagina + 1; i < NumPaginas; ++i) {
        if (!PageControl1->isTabVisible(i)) continue;
        AtivarPagina(i);
        PageControl1Change();
        return;
    }
}

void TFrm_PDin::BB_AnterClick() {
    int i = PaginaAtiva();
    while (i > 0) {
        --i;
        if (PageControl1->isTabVisible(i)) {
            AtivarPagina(i);
            PageControl1Change();
            return;
        }
    }
}

void TFrm_PDin::butOkClick() {
    const int pagina = PaginaAtiva();
    // The type-dependent fields are brought up to date; the heights and the class the user
    // chose stay, as the derived dimensions keep them while a, b, h and the roof are unchanged.
    AtivarPagina(pgDimensoes);
    PageControl1Change();
    AtivarPagina(pagina);
    // The record gets the pressure and the coefficients of the inputs it gets.
    if (!AtualizaResultados()) {
        EstadoBotoes();
        fraEditorRTF1->setVisible(false);
        return;
    }
    // The report, and the report file the caller asked for, were built on entering Resultados:
    // OK given elsewhere builds them again from what the record gets.
    if (pagina != pgResultados) GeraRelatorio();
    done(plat::IDOK);
}

void TFrm_PDin::butCancelarClick() {
    reject();
}

void TFrm_PDin::tabTipoEdificacaoChange() {
    butCancelar->setVisible(false);
    const int fixo = OpcoesModulo().TipoEdificacaoFixo;
    if (fixo < 0) {
        tabTipoEdificacao->setEnabled(true);
    } else {
        tabTipoEdificacao->setEnabled(false);
        const QSignalBlocker bloqueio(tabTipoEdificacao);
        tabTipoEdificacao->setCurrentIndex(fixo);
        AtualizaAbaTipo();
    }
    Figura.TipoEdificacao = tabTipoEdificacao->currentIndex();
    if (Figura.TipoEdificacao == 3)
        AnimaFigura(30, 40, -23, 1, -2.4, 22);
    else
        AnimaFigura(30, 45, -15, 1, 0, 22);
    AtualizaCamposDimensoes();
    butCalculaCamposClick();
}

void TFrm_PDin::AtualizaAbaTipo() {
    tabTipoEdificacao->setVisible(TagTipoEdificacao < 0);
}

void TFrm_PDin::AtualizaCamposDimensoes() {
    const bool m = TipoEdificacao() == 3;
    grid->setEnabled(!m);
    {
        QPalette p = grid->palette();
        p.setColor(QPalette::Text,
                   m ? grid->style()->standardPalette().color(QPalette::Disabled, QPalette::Text)
                     : grid->style()->standardPalette().color(QPalette::WindowText));
        grid->setPalette(p);
    }
    const std::pair<QLineEdit*, std::pair<QLabel*, QLabel*>> derivados[] = {
        {txtDimA1, {lblDimA1, uniDimA1}}, {txtDimA2, {lblDimA2, uniDimA2}}, {txtDimB1, {lblDimB1, uniDimB1}}};
    for (const auto& [edit, rotulos] : derivados) {
        edit->setEnabled(!m);
        rotulos.first->setEnabled(edit->isEnabled());
        rotulos.second->setEnabled(edit->isEnabled());
    }
    radDimTeta->setEnabled(true);
    radDimH1->setEnabled(true);
    const int tipo = TipoEdificacao();
    if (tipo == 2) {
        radDimH1->setChecked(true);
        radDimTetaClick();
    } else if (m) {
        Desmarcar(radDimTeta);
        Desmarcar(radDimH1);
        radDimTeta->setEnabled(false);
        radDimH1->setEnabled(false);
    } else {
        // A shed keeps the roof input the user chose (h1 instead of the angle) while its type
        // stays: taking the angle's rounded text back as the input would move h1 a little and
        // derive z and class A again over the heights chosen on page S2, on OK too.
        if (tipo != tipoDosCampos_ || !radDimH1->isChecked()) radDimTeta->setChecked(true);
        radDimTetaClick();
    }
    tipoDosCampos_ = tipo;
    txtDimTeta->setEnabled(radDimTeta->isChecked());
    txtDimH1->setEnabled(radDimH1->isChecked());
    Colorir(txtDimTeta, txtDimTeta->isEnabled());
    Colorir(txtDimH1, txtDimH1->isEnabled());
    txtDimP->setEnabled(!m);
    Colorir(txtDimP, txtDimP->isEnabled());
    uniDimP->setEnabled(txtDimP->isEnabled());
    {
        // Hiding a tab may move the current page; the page stays what the flow says.
        const QSignalBlocker bloqueio(PageControl1);
        PageControl1->setTabVisible(pgCpi, !m);
        PageControl1->setTabVisible(pgCpeTelhado, !m);
        PageControl1->setTabVisible(pgCpeParedes, !m);
        PageControl1->setTabVisible(pgCa, m);
        if (PageControl1->currentIndex() != paginaAtual_ && PageControl1->isTabVisible(paginaAtual_))
            PageControl1->setCurrentIndex(paginaAtual_);
        paginaAtual_ = PageControl1->currentIndex();
    }
}

void TFrm_PDin::radDimTetaClick() {
    const int tipo = TipoEdificacao();
    if (tipo == 2 || tipo == 3) {
        Colorir(txtDimTeta, false);
        if (tipo == 2) radDimH1->setChecked(true);
        txtDimH1->setFocusPolicy(Qt::StrongFocus);
        Colorir(txtDimH1, true);
        if (tipo == 2) {
            txtDimTeta->setEnabled(false);
            txtDimH1->setEnabled(true);
        }
        return;
    }
    for (auto [radio, edit] : {std::pair{radDimTeta, txtDimTeta}, std::pair{radDimH1, txtDimH1}}) {
        const bool sel = radio->isChecked();
        edit->setFocusPolicy(sel ? Qt::StrongFocus : Qt::NoFocus);
        edit->setEnabled(sel);
        Colorir(edit, sel);
    }
}

void TFrm_PDin::butCalculaCamposClick() {
    if (atualizandoDerivados_) return;
    atualizandoDerivados_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{atualizandoDerivados_};
    try {
        const int tipo = TipoEdificacao();
        const double a = LeValorNumerico(txtDimA, true, 0.0, true);
        const double b = LeValorNumerico(txtDimB, true, 0.0, true);
        const double h = LeValorNumerico(txtDimH, true, 0.0, true);
        double h1 = LeValorNumerico(txtDimH1, true, 0.0, true);
        double teta = tipo != 2 ? LeValorNumerico(txtDimTeta, true, 0.0, true) : 0.0;
        if (tipo == 0 || tipo == 1) {
            const double fator = tipo == 0 ? 0.5 : 1.0;
            if (radDimTeta->isChecked()) {
                h1 = std::tan(teta * kGrau) * b * fator;
                txtDimH1->setText(Q(FormataC("%.2f", h1)));
            } else if (radDimH1->isChecked()) {
                teta = std::fabs(b) >= 0.001 ? std::atan(h1 / (b * fator)) / kGrau : 0.0;
                txtDimTeta->setText(Q(FormataC("%.2f", teta)));
            }
        }
        if (tipo >= 0 && tipo <= 2) {
            const double b1 = std::min(2 * h, b / 2);
            const double a1 = std::min(std::max(b / 3, a / 4), 2 * h);
            const double a2 = a / 2 - a1;
            txtDimB1->setText(Q(FormataC("%.2f", b1)));
            txtDimA1->setText(Q(FormataC("%.2f", a1)));
            txtDimA2->setText(Q(FormataC("%.2f", a2)));
        } else {
            txtDimB1->clear();
            txtDimA1->clear();
            txtDimA2->clear();
        }
        // The heights and the class are the user's once chosen: entering this page, a job
        // file read or OK must not put h + h1 and class A back over them, only a change of
        // what they come from does.
        const std::array<double, 6> origem = {double(tipo), a, b, h, h1, teta};
        if (!origemAltura_ || *origemAltura_ != origem) {
            origemAltura_ = origem;
            txtS2Z->setText(Q(FormataC("%.2f", tipo == 3 ? h : h + h1)));
            txtS1Z->setText(txtS2Z->text());
            if (tipo >= 0 && tipo <= 2) SelecionarOpcao(9);
        }
    } catch (...) {
        // A derived field that cannot be computed now is computed on the next change.
    }
}

void TFrm_PDin::txtDimAChange(QLineEdit* editor) {
    if (editor->isEnabled() && !editor->isReadOnly()) butCalculaCamposClick();
}

void TFrm_PDin::Label2Click(int tag) {
    if (tag < 1 || tag > 25) return;
    SelecionarOpcao(tag);
    if (tag <= 16) ClickOpcao(tag); // the Cpi options only select
}

void TFrm_PDin::ClickOpcao(int n) {
    if (n <= 3)
        RadioButton1Click();
    else if (n <= 8)
        RadioButton4Click();
    else if (n <= 11)
        RadioButton9Click();
    else if (n <= 16)
        RadioButton12Click();
    else
        RadioButton17Click();
}

} // namespace zefira
