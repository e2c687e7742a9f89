// What the wizard's pages gather and show: the speed map, S1, S2, S3 and the pressure memo,
// the external coefficients, the internal-pressure options and the drag charts. The numbers
// themselves come from the wind numerics (MotorVento), which know no widgets.
#include "F_PressaoDin.h"

#include "DiagramasCoef.h"
#include "MotorVento.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_Redad.h"
#include "Ui.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygon>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zefira {

namespace {

QString Q(std::string_view ansi) {
    return plat::AnsiParaQString(ansi);
}

std::string Texto(const QLineEdit* e) {
    return plat::QStringParaAnsi(e->text());
}

// The format must hold exactly two double conversions, since nothing checks it against a and b.
// Text beyond 299 characters is cut by snprintf rather than overrunning the buffer.
std::string Formata2(const char* formato, double a, double b) {
    char buf[300];
    std::snprintf(buf, sizeof buf, formato, a, b); // LC_NUMERIC is "C"
    return buf;
}

// The text of option 24 while it has no pair. The line break is CRLF here, and DefinirRotulo turns
// it into the plain newline of the label.
const char* const kNaoCalculado = "- vento a 0º: Cpi = NÃO CALCULADO\r\n- vento a 90°: Cpi = NÃO CALCULADO";

// A null label is passed over, so callers may hand on a LabelCpi entry without testing it first.
void DefinirRotulo(QLabel* l, std::string_view texto) {
    if (l) l->setText(Q(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

} // namespace

// ---------------------------------------------------------------- V0

int TFrm_PDin::VelocidadeDoMapa(int x, int y) const {
    // A picture not loaded or a point outside it gives -1, which the callers take as "no speed
    // here", as they do with any negative result.
    if (MapaValores.isNull() || !MapaValores.valid(x, y)) return -1;
    const QRgb c = MapaValores.pixel(x, y);
    // The leading :: picks the free function, which turns a colour into a speed. Without it the
    // name would find this member, which takes two arguments, and the call would not compile.
    return ::VelocidadeDoMapa(qRed(c), qGreen(c), qBlue(c));
}

// The click handler gets no coordinates of its own, so the last position stored here is the point
// that imgMapaClick picks.
void TFrm_PDin::imgMapaMouseMove(int x, int y) {
    MapaX = x;
    MapaY = y;
    const int v = VelocidadeDoMapa(x, y);
    L_Vel->setText(v < 0 ? Q("Clique no mapa para marcar a localidade") : Q(std::to_string(v) + " m/s"));
}

void TFrm_PDin::imgMapaClick() {
    // A zero in either coordinate means no point, so the first row and the first column of the map
    // never pick a speed. A job without v0.x and v0.y reads as 0 and 0 and falls under the same
    // rule.
    const bool ponto = MapaX != 0 && MapaY != 0;
    const int v = ponto ? VelocidadeDoMapa(MapaX, MapaY) : -1;
    if (v < 0) {
        // A point without a speed picks nothing: the typed or picked V0 and the pin stay.
        L_Vel->setText(Q("Clique no mapa para marcar a localidade"));
        return;
    }
    // From here the point is known to have a speed. The clicked point is kept apart from MapaX and
    // MapaY, which go on following the mouse, and it is the one saved with the job.
    MapaCliqueX = MapaX;
    MapaCliqueY = MapaY;
    V0Mapa = v;
    txtV0->setText(Q(std::to_string(V0Mapa)));
    if (ControleAtivo(txtV0)) txtV0->setFocus();
    MostraPontoMapa();
}

void TFrm_PDin::MostraPontoMapa() {
    // The pin is painted into MapaVisivel itself at the end of this method, not laid over it. The
    // picture therefore has to be loaded before each drawing, or the pin of an earlier point would
    // remain in it.
    CarregarMapaVisivel();
    const bool ponto = MapaCliqueX != 0 && MapaCliqueY != 0;
    const int v = ponto ? VelocidadeDoMapa(MapaCliqueX, MapaCliqueY) : -1;
    L_Vel->setText(v < 0 ? Q("Clique no mapa para marcar a localidade") : Q(std::to_string(v) + " m/s"));
    if (v < 0 || MapaVisivel.isNull()) return;
    // QPainter cannot paint on a picture with a colour table, so both the map and the pin are
    // brought to 32-bit formats first.
    QImage marcado = MapaVisivel.convertToFormat(QImage::Format_RGB32);
    if (!Pino.isNull()) {
        // The pin's background (its bottom-left pixel) is not painted.
        QImage pino = Pino.convertToFormat(QImage::Format_ARGB32);
        // The background colour is taken before the loop because the loop clears that very pixel
        // too. The comparison leaves the alpha byte out, and a pixel set to 0 is fully
        // transparent.
        const QRgb fundo = pino.pixel(0, pino.height() - 1);
        for (int yy = 0; yy < pino.height(); ++yy)
            for (int xx = 0; xx < pino.width(); ++xx)
                if ((pino.pixel(xx, yy) & 0xFFFFFF) == (fundo & 0xFFFFFF)) pino.setPixel(xx, yy, 0);
        QPainter p(&marcado);
        // The pixel (10, 35) of the pin picture lands on the clicked point: a click at (200, 300)
        // draws the pin from (190, 265).
        p.drawImage(MapaCliqueX - 10, MapaCliqueY - 35, pino);
    }
    MapaVisivel = marcado;
    imgMapa->setPixmap(QPixmap::fromImage(MapaVisivel));
    imgMapa->adjustSize();
}

// ---------------------------------------------------------------- S1

void TFrm_PDin::RadioButton1Click() {
    // The slope inputs are shown for option 2 alone, the one whose factor depends on them.
    GBx_Taludes->setVisible(Opcao(2));
    if (Opcao(1)) {
        S1 = 1.0;
    } else if (Opcao(3)) {
        S1 = 0.9;
    } else if (Opcao(2)) {
        // Set before the calculation, because CalculaS1 returns without touching S1 when the data
        // are missing or refused. The factor then stays 1.0 instead of one left by earlier inputs.
        S1 = 1.0;
        CalculaS1();
    }
}

// TagS1Resultado is 1 only when the S1 of option 2 was really computed from the inputs. It is
// cleared first, so each early return leaves it at 0 with the reason in the label.
void TFrm_PDin::CalculaS1() {
    TagS1Resultado = 0;
    if (!Opcao(2)) return;
    if (txtS1Z->text().isEmpty() || txtS1D->text().isEmpty() || txtS1Theta->text().isEmpty()) {
        lblS1Resultado->setText(Q("Faltam dados para computar a resposta"));
        return;
    }
    // An unreadable input stays unreadable (no factor from it) rather than becoming 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double z = LeValorNumerico(txtS1Z, true, nan, true);
    const double d = LeValorNumerico(txtS1D, true, nan, true);
    const double teta = LeValorNumerico(txtS1Theta, true, nan, true);
    // A NaN compares false here, so an unreadable angle goes on to FatorS1Taludes with the other
    // two values and is not reported as negative.
    if (teta < 0) {
        lblS1Resultado->setText(Q("Theta não pode ser negativo"));
        return;
    }
    const ResultadoVento r = FatorS1Taludes(z, d, teta);
    if (!r.Ok()) {
        lblS1Resultado->setText(Q(r.Erro));
        return;
    }
    S1 = r.Valor;
    lblS1Resultado->setText(Q(FormataNumero(S1, "0.00")));
    TagS1Resultado = 1;
}

void TFrm_PDin::txtS1ZChange() {
    // S1 of the selected option: a change of the slope inputs leaves the valley's 0.9 alone.
    RadioButton1Click();
}

void TFrm_PDin::imgS1MouseDown(int x, int y) {
    // The picture is split into zones by fixed pixels: above 130 is option 1, below 300 is option
    // 3, and the band between is option 2 only for x from 53 to 306. A click at (100, 200) chooses
    // option 2, and one at (400, 200) chooses option 1. A picture of another size needs other
    // limits.
    if (y < 130)
        SelecionarOpcao(1);
    else if (y > 300)
        SelecionarOpcao(3);
    else
        SelecionarOpcao(x >= 53 && x <= 306 ? 2 : 1);
    // Called whatever option the zone gave, so a click on the option already chosen also refreshes
    // S1 and the slope inputs.
    RadioButton1Click();
}

// ---------------------------------------------------------------- S2, S3

void TFrm_PDin::RadioButton4Click() {
    // Options 4 to 8 become categories 1 to 5, so option 6 gives 3. With none chosen the category
    // is 1.
    const int n = OpcaoSelecionada(4, 8);
    TagRugosidade = n ? n - 3 : 1;
}

void TFrm_PDin::RadioButton9Click() {
    // Options 9 to 11 become classes 1 to 3, so option 10 gives 2. With none chosen the class is
    // 1.
    const int n = OpcaoSelecionada(9, 11);
    TagClasse = n ? n - 8 : 1;
}

void TFrm_PDin::CalculaS2() {
    // The height is read here, but category and class come from the tags, so the handlers of both
    // option groups must have run before. Tags outside 1 to 5 and 1 to 3 are replaced by 1 and 3.
    // If FatorS2 gives an error, S2 keeps its former value.
    const double z = LeValorNumerico(txtS2Z, true, 0.0, true);
    int categoria = TagRugosidade, classe = TagClasse;
    if (categoria < 1 || categoria > 5) categoria = 1;
    if (classe < 1 || classe > 3) classe = 3;
    const ResultadoVento r = FatorS2(categoria, classe, z);
    if (r.Ok()) S2 = r.Valor;
}

void TFrm_PDin::RadioButton12Click() {
    // Options 12 to 16 become groups 1 to 5, so option 14 gives 3. With none chosen group 2 is
    // taken, the same group a job file without these keys reads as.
    const int n = OpcaoSelecionada(12, 16);
    const int grupo = n ? n - 11 : 2;
    const ResultadoVento r = FatorS3(grupo);
    TagS3 = grupo;
    S3 = r.Ok() ? r.Valor : 1.0;
}

// ---------------------------------------------------------------- pdin

void TFrm_PDin::CalculaPressao() {
    // Works on the fields, not on the controls: V0, S1, S2 and S3 must already hold the values of
    // the current inputs when this is called.
    const ResultadoPressao r = CalculaPressaoDinamica(V0, S1, S2, S3);
    Vk = r.Vk;
    PdinKgf = r.PdinKgf;
    PdinTf = r.PdinTf;
    PdinKN = r.PdinKN;
}

void TFrm_PDin::MostraCalculoPDin() {
    // Prints what CalculaPressao left in Vk and the Pdin fields, so that has to run first. V0 and
    // Z are copied as typed from their edits, while the factors come from the fields.
    MemoCalc->clear();
    std::vector<std::string> linhas;
    linhas.emplace_back();
    linhas.emplace_back("\t Cálculo da pressão dinâmica ");
    // The title has 27 characters, and the row of the same length beneath serves as its underline.
    // A new title needs a new count.
    linhas.push_back("\t " + std::string(27, '\xAF') + " ");
    linhas.push_back("\t Vo = " + Texto(txtV0) + " m/s");
    const int caso = OpcaoSelecionada(1, 3);
    linhas.push_back("\t S1 = " + FormataC("%-10.2f", S1) + " Caso " + (caso ? std::to_string(caso) : "Nenhum"));
    static const char* const kRugosidade[5] = {" Rugosidade I, ", " Rugosidade II, ", " Rugosidade III, ",
                                               " Rugosidade IV, ", " Rugosidade V, "};
    // The options are read again instead of the tags, since the tags fall back to a default and
    // would hide that nothing was chosen. Option 6 gives index 2, " Rugosidade III, ", and option
    // 10 gives the letter B.
    const int cat = OpcaoSelecionada(4, 8);
    const int cls = OpcaoSelecionada(9, 11);
    linhas.push_back("\t S2 = " + FormataC("%-10.2f", S2) +
                     (cat ? kRugosidade[cat - 4] : " Rugosidade não selecionada, ") + "Classe " +
                     (cls ? std::string(1, char('A' + cls - 9)) : std::string("não selecionada")) +
                     ", Z = " + Texto(txtS2Z) + "m");
    const int grupo = OpcaoSelecionada(12, 16);
    linhas.push_back("\t S3 = " + FormataC("%-10.2f", S3) + " Grupo " +
                     (grupo ? std::to_string(grupo - 11) : std::string("não selecionado")));
    linhas.emplace_back();
    linhas.push_back("\t Vk = " + FormataC("%.2f m/s", Vk));
    // The unit name is compared without regard to case, and a name that matches none of the three
    // falls through to N/m². That value comes from the kN one: 0.5 kN/m² prints as 500.00.
    if (plat::IguaisSemCaixa(UnidadeForca, "kgf"))
        linhas.push_back("\t Pdin = " + FormataC("%.0f", PdinKgf) + " kgf/m²");
    else if (plat::IguaisSemCaixa(UnidadeForca, "tf"))
        linhas.push_back("\t Pdin = " + FormataC("%.3f", PdinTf) + " tf/m²");
    else if (plat::IguaisSemCaixa(UnidadeForca, "kN"))
        linhas.push_back("\t Pdin = " + FormataC("%.2f", PdinKN) + " kN/m²");
    else
        linhas.push_back("\t Pdin = " + FormataC("%.2f", PdinKN * 1000) + " N/m²");
    for (const std::string& l : linhas)
        MemoCalc->appendPlainText(Q(l));
}

// ---------------------------------------------------------------- external coefficients

namespace {

// Hands the form's coefficients to the numerics as one copy, and Guardar below brings them back. A
// coefficient added to one of the two must be added to the other, or it is lost on the way.
CoeficientesExternos Coeficientes(const TFrm_PDin& f) {
    CoeficientesExternos ce;
    ce.CeParede = f.CeParede;
    ce.CeTelhado0 = f.CeTelhado0;
    ce.CeTelhado90 = f.CeTelhado90;
    ce.CeTelhado = f.CeTelhado;
    return ce;
}

void Guardar(TFrm_PDin& f, const CoeficientesExternos& ce) {
    f.CeParede = ce.CeParede;
    f.CeTelhado0 = ce.CeTelhado0;
    f.CeTelhado90 = ce.CeTelhado90;
    f.CeTelhado = ce.CeTelhado;
}

} // namespace

bool TFrm_PDin::CalculaCpeParedes() {
    const double a = LeValorNumerico(txtDimA, true, 0.0, true);
    const double b = LeValorNumerico(txtDimB, true, 0.0, true);
    const double h = LeValorNumerico(txtDimH, true, 0.0, true);
    // The calculation works on a copy that is stored only on success, so refused dimensions leave
    // the former coefficients whole. The diagrams are drawn after the copy is stored, because
    // their method receives no coefficients.
    CoeficientesExternos ce = Coeficientes(*this);
    const std::string erro = CalculaCeParedes(a, b, h, ce);
    if (!erro.empty()) {
        plat::Ui().MostrarMensagem(erro);
        return false;
    }
    Guardar(*this, ce);
    DesenhaDiagramasParedes();
    return true;
}

bool TFrm_PDin::CalculaCpeTelhado() {
    // The multi-storey type has no roof coefficients here. It returns true because there is
    // nothing to refuse, and the stored roof values are left as they are.
    const int tipo = TipoEdificacao();
    if (tipo == TipoMultiplosPavimentos) return true;
    const double a = LeValorNumerico(txtDimA, true, 0.0, true);
    const double b = LeValorNumerico(txtDimB, true, 0.0, true);
    const double h = LeValorNumerico(txtDimH, true, 0.0, true);
    const double teta = LeValorNumerico(txtDimTeta, true, 0.0, true);
    const double h1 = LeValorNumerico(txtDimH1, true, 0.0, true);
    CoeficientesExternos ce = Coeficientes(*this);
    const std::string erro = CalculaCeTelhado(tipo, a, b, h, teta, h1, ce);
    // Set before the error is looked at, so the title and the visibility of the box follow the
    // building type even when the dimensions are refused.
    gbTelhaCpeMed->setTitle(Q(tipo == TipoUmaAgua ? "Redad -90º" : "Cpe Médio"));
    gbTelhaCpeMed->setVisible(tipo == TipoUmaAgua);
    if (!erro.empty()) {
        plat::Ui().MostrarMensagem(erro);
        return false;
    }
    Guardar(*this, ce);
    // The diagrams receive the smaller of 0.15 b and h. With h = 6, a b of 20 gives 3, and a b of
    // 60 gives 6 because 9 is larger than h.
    DesenhaDiagramasTelhado(std::min(0.15 * b, h));
    return true;
}

// ---------------------------------------------------------------- internal pressure

namespace {

AreasAberturas Areas(TFrm_PDin& f) {
    AreasAberturas areas{};
    // Grid rows count from 1 and faces from 0, so face 0 is read from row 1.
    for (int i = 0; i < NumeroFacesAberturas; ++i)
        areas[i] = f.LeCelula(i + 1);
    return areas;
}

} // namespace

int TFrm_PDin::CalculaCpiAberturaDominante(int tipo, double& cpi0, double& cpi90) {
    // tipo runs from 0 to 3 for options 19 to 22. The pair comes back through the references,
    // first the wind at 0° and then at 90°; the return value is a constant 0 and tells nothing.
    const ParCpi par = CpiAberturaDominante(tipo, Areas(*this), Coeficientes(*this), TipoEdificacao());
    cpi0 = par[0];
    cpi90 = par[1];
    return 0;
}

namespace {

// The rule that gave one value of a dominant-opening option, as the page and the report say it.
std::string RegraDoValor(const CpiDominante& c) {
    // The ratio is infinite when no other opening lies in suction, and words replace it so that
    // "inf" never reaches the label. A ratio of 1.5 adds ", proporção 1.50".
    const auto razao = [&](const std::string& lugar) {
        return std::isinf(c.Razao) ? lugar + ", sem outras aberturas em sucção"
                                   : lugar + FormataC(", proporção %0.2f", c.Razao);
    };
    switch (c.Regra) {
    case RegraCpi::Barlavento: return razao("barlavento " + c.Local);
    case RegraCpi::Sotavento: return "sotavento " + c.Local;
    case RegraCpi::Regiao: return "região " + c.Local;
    case RegraCpi::AltaSuccao: return razao("alta sucção " + c.Local);
    case RegraCpi::Balanco: break;
    }
    // Reached by the balance rule, which names no place: its value comes from all the opening
    // areas together.
    return "de acordo com as áreas das aberturas";
}

} // namespace

void TFrm_PDin::EntraPaginaCpi() {
    // The areas, the dimensions, the roof or the type may have changed through the Dimensões
    // tab since the coefficient pages were shown: the options take the coefficients of the
    // inputs shown. Dimensions the tables refuse are said once (Resultados and OK refuse them).
    if (CalculaCpeParedes()) CalculaCpeTelhado();
    // Runs even when the dimensions were refused. The options then use the coefficients last
    // stored, since the calculation stores nothing when it fails.
    AtualizaOpcoesCpi();
}

void TFrm_PDin::AtualizaOpcoesCpi() {
    // Slot i of CpiOpcoes belongs to option 17 + i, here and wherever the pairs are read. All nine
    // slots are filled again on each call, so none keeps values of earlier inputs.
    CpiOpcoes[0] = {0.2, -0.3};
    CpiOpcoes[1] = {-0.3, 0.0};
    // Each direction takes the rule of where the openings lie in it: the labels, and the report
    // that copies them, say which rule gave each value.
    static const char* const kCasos[4] = {"Abertura dominante na face de barlavento",
                                          "Abertura dominante na face de sotavento",
                                          "Abertura dominante não situada em zona de alta sucção externa",
                                          "Abertura dominante situada em zona de alta sucção externa"};
    // Label numbers of options 19 to 22, in the order of kCasos. They are not consecutive, so they
    // cannot be computed from k.
    static const int kRotulos[4] = {58, 60, 62, 63};
    // Areas and coefficients are read once before the loop, so the four options rest on the same
    // inputs.
    const AreasAberturas areas = Areas(*this);
    const CoeficientesExternos ce = Coeficientes(*this);
    for (int k = 0; k < 4; ++k) {
        const auto r = CpiAberturaDominanteDirecoes(k, areas, ce, TipoEdificacao());
        // The pair is stored as computed, and CpiMostrado is applied only to the numbers in the
        // label.
        CpiOpcoes[2 + k] = {r[0].Cpi, r[1].Cpi};
        DefinirRotulo(LabelCpi[kRotulos[k]],
                      std::string(kCasos[k]) + FormataC(": Cpi = %0.2f (", CpiMostrado(r[0].Cpi)) +
                          RegraDoValor(r[0]) + FormataC(") ou Cpi = %0.2f (", CpiMostrado(r[1].Cpi)) +
                          RegraDoValor(r[1]) + ")");
    }
    CpiOpcoes[6] = {-0.2, 0.0};
    // Option 24 goes back to "not computed", because its pair belonged to the inputs of before. If
    // it is the chosen option, the handler called at the end computes it anew.
    CpiOpcoes[7] = {0.0, 0.0};
    CpiAberturas = {0.0, 0.0};
    CpiAberturasCalculado = false;
    DefinirRotulo(LabelCpi[66], kNaoCalculado);
    // The user's values stay those typed: the page shows them, and Next reads them.
    CpiOpcoes[8] = {LeValorNumerico(txtCpi1, true, 0.0, true), LeValorNumerico(txtCpi2, true, 0.0, true)};
    // With no option chosen (a job that kept none) Next takes option 17: the page shows it as
    // chosen, so that the report's text and the record name the pair they carry.
    if (!OpcaoSelecionada(17, 25)) SelecionarOpcao(17);
    // The chosen option's pair as the page now shows it (option 24 computed at once).
    RadioButton17Click();
}

// Settles the pair the next steps use. Each false return comes after a message and before Cpi is
// assigned, so a refusal leaves the former Cpi in place.
bool TFrm_PDin::EscolheCpi() {
    int escolhida = OpcaoSelecionada(17, 25);
    if (escolhida == 0) escolhida = 17;
    // An opening area that is no number would be taken as no opening: the options of the areas
    // refuse it, naming its face.
    if ((escolhida >= 19 && escolhida <= 22) || escolhida == 24)
        if (const std::string recusa = RecusaAreas(); !recusa.empty()) {
            plat::Ui().MostrarMensagem(recusa);
            return false;
        }
    // Unlike the handlers of the page, which pass true and read bad text as 0, the false here
    // makes LeValorNumerico throw. Both values are read before the slot is assigned, so an error
    // in either one leaves the pair unchanged.
    if (escolhida == 25) {
        try {
            CpiOpcoes[8] = {LeValorNumerico(txtCpi1, false, 0.0, true),
                            LeValorNumerico(txtCpi2, false, 0.0, true)};
        } catch (const ErroConversao& e) {
            CaixaErro(e);
            return false;
        }
    }
    if (escolhida == 24) {
        // The pair of the areas shown, never zeros passed on for a pair not computed.
        CalculaCpiAberturas();
        // The flag decides, not the pair, because {0, 0} may also be a real result. The reason
        // kept by CalculaCpiAberturas is shown, or a general text when there is none.
        if (!CpiAberturasCalculado) {
            plat::Ui().MostrarMensagem(ErroCpiAberturas.empty() ? std::string("Cpi = NÃO CALCULADO")
                                                               : ErroCpiAberturas);
            return false;
        }
    }
    Cpi = CpiOpcoes[escolhida - 17];
    return true;
}

void TFrm_PDin::butCalcularClick() {
    // Selecting the option runs its handler, which computes; pressed again, it computes again.
    if (Opcao(24))
        RadioButton17Click();
    else
        SelecionarOpcao(24);
}

void TFrm_PDin::CalculaCpiAberturas() {
    // Keeps the pair, its slot 7, the flag, the error text and the label in step on both outcomes.
    // It does not touch Cpi: RadioButton17Click and EscolheCpi copy the slot there afterwards.
    const ResultadoCpi r = CpiPorAberturas(TipoEdificacao(), Areas(*this), Coeficientes(*this));
    if (!r.Ok()) {
        // Without openings there is nothing to balance: the coefficient stays not computed.
        CpiAberturasCalculado = false;
        CpiAberturas = {0.0, 0.0};
        CpiOpcoes[7] = CpiAberturas;
        DefinirRotulo(LabelCpi[66], kNaoCalculado);
        ErroCpiAberturas = r.Erro;
        return;
    }
    CpiAberturas = r.Cpi;
    CpiOpcoes[7] = r.Cpi;
    CpiAberturasCalculado = true;
    ErroCpiAberturas.clear();
    DefinirRotulo(LabelCpi[66], Formata2("- vento a 0º: Cpi = %0.2f\r\n- vento a 90°: Cpi = %0.2f",
                                         CpiMostrado(r.Cpi[0]), CpiMostrado(r.Cpi[1])));
}

void TFrm_PDin::RadioButton17Click() {
    // The chosen option's pair from the inputs as they stand, the one its label shows and Next
    // passes on: leaving the page by a tab carries the same.
    const int n = OpcaoSelecionada(17, 25);
    // For options 19 to 22 the rule is n - 19 and the slot n - 17, so option 20 computes rule 1
    // into slot 3.
    if (n == 17)
        CpiOpcoes[0] = {0.2, -0.3};
    else if (n == 18)
        CpiOpcoes[1] = {-0.3, 0.0};
    else if (n >= 19 && n <= 22)
        CalculaCpiAberturaDominante(n - 19, CpiOpcoes[n - 17][0], CpiOpcoes[n - 17][1]);
    else if (n == 23)
        CpiOpcoes[6] = {-0.2, 0.0};
    else if (n == 24)
        CalculaCpiAberturas();
    else if (n == 25)
        CpiOpcoes[8] = {LeValorNumerico(txtCpi1, true, 0.0, true), LeValorNumerico(txtCpi2, true, 0.0, true)};
    // Copied after the branches above have refreshed the slot. With no option chosen Cpi keeps its
    // value.
    if (n) Cpi = CpiOpcoes[std::size_t(n - 17)];
    txtCpi1->setEnabled(Opcao(25));
    txtCpi2->setEnabled(Opcao(25));
}

void TFrm_PDin::txtCpi1Change() {
    // The slot follows the typing even while another option is chosen, but Cpi changes only when
    // option 25 is the chosen one.
    CpiOpcoes[8] = {LeValorNumerico(txtCpi1, true, 0.0, true), LeValorNumerico(txtCpi2, true, 0.0, true)};
    if (Opcao(25)) Cpi = CpiOpcoes[8];
}

// ---------------------------------------------------------------- drag

namespace {

void MarcaGrafico(QImage& grafico, int x, int y, QColor cor, const QString& rotulo) {
    QPainter p(&grafico);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(cor);
    // An arrow whose tip lies exactly at (x, y), with a box 40 pixels wide and 18 high above it
    // for the label. Since y grows downwards, the box spans y - 25 to y - 7.
    const QPolygon seta({QPoint(x, y), QPoint(x, y - 7), QPoint(x - 20, y - 7), QPoint(x - 20, y - 25),
                         QPoint(x + 20, y - 25), QPoint(x + 20, y - 7), QPoint(x + 7, y - 7)});
    p.drawPolygon(seta);
    const int w = QFontMetrics(p.font()).horizontalAdvance(rotulo);
    // Centred by the measured width: a label 30 pixels wide at x = 100 starts at 85. The 2 extra
    // pixels keep the last letter from being clipped.
    p.drawText(QRect(x - w / 2, y - 23, w + 2, 16), Qt::AlignLeft | Qt::AlignTop, rotulo);
}

} // namespace

bool TFrm_PDin::radCaRedadClick() {
    // Anything but button 1 counts as the 'b' case, even with neither button checked, which agrees
    // with how the job file writes ca.redad.
    const bool baixa = !radCaRedad[1]->isChecked();
    const char letra = baixa ? 'b' : 'a';
    QLabel* mostrada = baixa ? imgCaVBT : imgCaVAT;
    imgCaVBT->setVisible(baixa);
    imgCaVAT->setVisible(!baixa);
    // The frame takes the geometry of whichever chart is shown, as the two labels need not have
    // the same one.
    bevCa->setGeometry(mostrada->geometry());
    const double a = LeValorNumerico(txtDimA, true, 0.0, true);
    const double b = LeValorNumerico(txtDimB, true, 0.0, true);
    const double h = LeValorNumerico(txtDimH, true, 0.0, true);
    QImage grafico;
    if (!GetRedadCA(letra, h, a, b, Ca[0], Ca[1], &grafico)) return false;
    mostrada->setPixmap(QPixmap::fromImage(grafico));
    return true;
}

bool TFrm_PDin::GetRedadCA(char turbulencia, double h, double a, double b, double& ca0, double& ca90,
                           QImage* grafico) {
    if (turbulencia != 'a' && turbulencia != 'b') {
        plat::Ui().CaixaMensagem("Uso incorreto da função GetRedadCA\nturbulência pode ser somente 'a' ou 'b'.", {},
                                 plat::BotoesMsg::OK, plat::IconeMsg::Aviso);
        return false;
    }
    // Two pictures serve each case: this one is data, whose red channel CalculaCa samples through
    // the callback, and the chart loaded further down is only for display. A point outside the
    // data picture reads as -1.
    const QImage valores = CarregarImagemModulo(ArquivoValoresCa(turbulencia));
    if (valores.isNull()) return false;
    const ResultadoCa r = CalculaCa(turbulencia, h, a, b, [&](int x, int y) {
        return valores.valid(x, y) ? qRed(valores.pixel(x, y)) : -1;
    });
    if (!r.Ok()) return false;
    // The outputs are written once both values are known. Failures up to here leave them
    // untouched, while a chart that cannot be loaded returns false with them already set.
    ca0 = r.Ca0;
    ca90 = r.Ca90;
    // A caller that needs only the numbers passes a null grafico and no chart is loaded.
    if (grafico) {
        const QImage mostrado = CarregarImagemModulo(ArquivoGraficoCa(turbulencia));
        if (mostrado.isNull()) return false;
        *grafico = mostrado.convertToFormat(QImage::Format_RGB32);
        MarcaGrafico(*grafico, r.Ponto0.x, r.Ponto0.y, QColor(166, 202, 240), Q("ca(0°)"));
        MarcaGrafico(*grafico, r.Ponto90.x, r.Ponto90.y, QColor(192, 220, 192), Q("ca(90°)"));
    }
    return true;
}

// ---------------------------------------------------------------- figure

void TFrm_PDin::gridSelectCell(int linha) {
    // The last argument selects the figure's item, and its numbers are not the grid rows: rows 1
    // to 3 keep theirs, rows 4 to 10 add 1 and rows 11 to 16 add 3. Row 8 gives 9 and row 15 gives
    // 18. The skipped 4, 12 and 13 are the dimensions b, h and h1 in txtDimEnter.
    if (linha >= 1 && linha <= 3)
        AnimaFigura(20, 0, -10, 1, 0, linha);
    else if (linha >= 4 && linha <= 6)
        AnimaFigura(20, 180, -10, 1, 0, linha + 1);
    else if (linha == 7 || linha == 8)
        AnimaFigura(20, 90, -10, 1, 0, linha + 1);
    else if (linha == 9 || linha == 10)
        AnimaFigura(20, -90, -10, 1, 0, linha + 1);
    else if (linha == 11 || linha == 12 || linha == 15) {
        if (TipoEdificacao() == TipoUmaAgua)
            AnimaFigura(73, 180, -10, 1, -0.9, linha + 3);
        else
            AnimaFigura(64, 0, -10, 1, 0, linha + 3);
    } else if (linha == 13 || linha == 14 || linha == 16)
        AnimaFigura(64, 180, -10, 1, 0, linha + 3);
}

void TFrm_PDin::txtDimEnter(QLineEdit* editor) {
    // Only a, b and h have a view of their own for the multi-storey type. An edit that is not
    // listed here moves nothing, which matters because eventFilter passes on every line edit that
    // gains focus.
    const bool m = TipoEdificacao() == TipoMultiplosPavimentos;
    if (editor == txtDimA)
        m ? AnimaFigura(70, 0, -23, 1, -0.2, 0) : AnimaFigura(90, 0, -20, 1, 0, 0);
    else if (editor == txtDimB)
        m ? AnimaFigura(60, 90, -23, 1, -1.9, 4) : AnimaFigura(90, 90, -20, 1, 0, 4);
    else if (editor == txtDimH)
        m ? AnimaFigura(30, 90, -20.3, 1, -2.8, 12) : AnimaFigura(30, 90, -15, 1, 0, 12);
    else if (editor == txtDimH1)
        AnimaFigura(40, 90, -10, 1, 0, 13);
    else if (editor == txtDimTeta)
        AnimaFigura(32, 90, -7.5, 1, 0, 21);
    else if (editor == txtDimP)
        AnimaFigura(40, 0, -10, 0, 0, 20); // see-through while the frame spacing is edited
}

bool TFrm_PDin::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        const bool entra = evento->type() == QEvent::FocusIn;
        if (objeto == grid)
            grid->setToolTip(Q(entra ? "Somatório das áreas das aberturas na face (m²)"
                                     : "Somatório das áreas das aberturas (m²)"));
        else if (entra)
            if (auto* e = qobject_cast<QLineEdit*>(objeto)) txtDimEnter(e);
    }
    // The filter only watches. The event goes on to the base class, because returning true here
    // would keep the control from ever handling its focus change.
    return QDialog::eventFilter(objeto, evento);
}

} // namespace zefira
