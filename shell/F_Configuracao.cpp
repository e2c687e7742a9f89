/*
 * Loads, checks and saves the preferences of two pages, the general one and the one for diagrams.
 * CConfiguracao holds the rules and works on plain page structures; TFrm_Config moves those
 * structures to and from its widgets. Opening a page runs from stored values to structure to
 * widgets, and OK runs back, validating the structure before any of it is saved. The values live
 * in the model's options, the view's colour fields, keyed options reached through two callbacks,
 * and the global unit codes. The callbacks must be set before a page is loaded; the model and the
 * view may be null.
 */
#include "F_Configuracao.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "Arquivos.h"
#include "C_FaixasConfiguracao.h"
#include "C_Gfx3D.h"
#include "NumeroDigitado.h"
#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"
#include "U_unidadesControles.h"
#include "Ui.h"
#include "FormularioQt.h"

TFrm_Config* Frm_Config = nullptr;

namespace {

constexpr const char* AcessoNegado = "Acesso Negado";
// Size of the buffer the option getter fills, terminator included, so Ler returns at most 255
// characters.
constexpr std::size_t TamanhoBuffer = 256;

// The design-ratio colours of the view, in the order of the page's swatches.
constexpr std::int32_t CGfx3D::*CamposCoresDim[6] = {&CGfx3D::clDim20, &CGfx3D::clDim40,  &CGfx3D::clDim60,
                                                      &CGfx3D::clDim80, &CGfx3D::clDim100, &CGfx3D::clDim101};

std::string Formatar(double valor, const char* picture) {
    return plat::FormatarFloat(valor, picture);
}

// The shortest text that reads back as the same single-precision value.
std::string TextoCurto(float valor) {
    char buf[64];
    // to_chars writes no terminator, so the string is cut at r.ptr. The float 0.1 gives "0.1", not
    // the longer digits of its double value.
    const auto r = std::to_chars(buf, buf + sizeof buf, valor);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

// A whole number at the start of the text, as the getter's texts are read; 0 when none.
int Inteiro(const std::string& texto) {
    return std::atoi(texto.c_str());
}

// A number of the page; the checks took only numbers, so any other text is empty (0).
double Numero(const std::string& texto) {
    return plat::LerRealOu(texto, 0.0);
}

// The refusal of a number typed in a field named `item`, or nothing.
std::optional<std::string> RecusaNumero(const char* item, const std::string& texto) {
    // RecusaNumeroDigitado answers with an empty text when the number is accepted; here that
    // becomes an empty optional, so callers can return the refusal directly.
    std::string recusa = RecusaNumeroDigitado(item, texto);
    if (recusa.empty()) return std::nullopt;
    return recusa;
}

// The strict whole-number reading of an edit; nothing for any other text.
std::optional<long long> InteiroDigitado(const std::string& texto) {
    return plat::LerInteiroEstrito(texto);
}

// A numeric field of a page: its caption, its text (null while the page disables it) and the
// settings file's key of its value (null when the file does not keep it).
struct Campo {
    // The pointers are borrowed from the page being checked, so a Campo must not outlive that
    // page.
    const char* Item;
    const std::string* Texto;
    const char* Secao;
    const char* Chave;
};

// The first field whose text is no number, or a number its key does not take.
template <std::size_t N> std::optional<std::string> RecusaCampos(const Campo (&campos)[N]) {
    // Fields are judged in table order and the first refusal ends the walk, so the user gets one
    // message at a time.
    for (const Campo& c : campos) {
        if (!c.Texto) continue;
        // This test has to precede the range check: Numero turns unreadable text into 0, and the
        // range check would then judge a 0 that was never typed.
        if (std::optional<std::string> recusa = RecusaNumero(c.Item, *c.Texto)) return recusa;
        // Without a settings key there is no range to look up, so being a number is enough.
        if (!c.Secao) continue;
        if (std::string recusa = RecusaValorConfiguracao(c.Item, c.Secao, c.Chave, Numero(*c.Texto)); !recusa.empty())
            return recusa;
    }
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Rules

void LigarOpcoesVista(CGfx3D& vista, FuncaoDefinirOpcao& definir, FuncaoLerOpcao& ler) {
    // Both callbacks hold the view by reference, so they must not be called once the view is gone.
    definir = [&vista](std::string_view chave, std::string_view valor) { return vista.DefinirOpcao(chave, valor); };
    ler = [&vista](std::string_view chave, char* buffer, std::size_t tamanho) {
        return vista.ObterOpcao(chave, buffer, tamanho);
    };
}

// Reads one keyed option as text. The caller must have tested OnLerOpcao first, as the two loading
// methods do.
std::string CConfiguracao::Ler(const char* chave) const {
    // The buffer starts zeroed and the getter's result is not examined, so a getter that writes
    // nothing yields an empty text, which Inteiro then reads as 0.
    char buffer[TamanhoBuffer] = {};
    OnLerOpcao(chave, buffer, sizeof buffer);
    // Guarantees a terminator even if the getter filled the whole buffer.
    buffer[TamanhoBuffer - 1] = 0;
    return buffer;
}

void CConfiguracao::Definir(const char* chave, std::string_view valor) const {
    OnDefinirOpcao(chave, valor);
}

float CConfiguracao::FlechaMaximaValida(double valor) {
    // The limit divides the span: a zero would make every bar fail, or divide by zero.
    const double v = std::fabs(valor);
    // The sign is dropped and anything unusable falls back to 250: -300 gives 300, while 0, NaN
    // and infinity give 250. The comparison is false for NaN, so it needs no test of its own.
    return v > 0 && std::isfinite(v) ? static_cast<float>(v) : 250.0f;
}

// Fills the page from all the places its values live in. It returns false, with a message and the
// page untouched, only when there is no option getter. Without a model or a view, the fields that
// come from them keep the defaults of the page structure.
bool CConfiguracao::CarregarGeral(SPaginaGeral& p, std::vector<std::string> fontes) {
    if (!OnLerOpcao) {
        plat::Ui().MostrarMensagem(AcessoNegado);
        return false;
    }
    p.Lnos = Ler("DistanciaMinimaEntre2Nos");
    // An unreadable text counts as 0 and a stored 7 becomes 4, which keeps the value inside the
    // range of the spin box.
    p.CasasDecimais = std::clamp(Inteiro(Ler("Relatorio.casasdecimais")), 0, 4);

    if (Modelo) {
        const S_OpcoesModelo& o = Modelo->Opcoes;
        p.ADimMax = Formatar(o.RazaoMaximaAutoDim, "0.###");
        p.Flecha = Formatar(o.FlechaMaxima, "0.####");
        p.ConsiderarTemperatura = o.EfeitoTemperatura;
        p.DeltaT = Formatar(o.DeltaTTemperatura, "0.###");
        // An exponent picture is used because an expansion coefficient around 0.000012 would show
        // as 0 with three decimals.
        p.Beta = Formatar(o.BetaTemperatura, "#.###e-0");
    }
    // The index alone ties a key to its colour: the same position is used here, in SalvarGeral and
    // in the form's CoresInterface swatches.
    for (std::size_t i = 0; i < ChavesCoresInterface.size(); ++i)
        p.Cores[i] = Inteiro(Ler(ChavesCoresInterface[i]));
    // These six colours bypass the option getter and are read from the view's own fields, in the
    // order of CamposCoresDim.
    if (Cores)
        for (std::size_t i = 0; i < 6; ++i)
            p.CoresDim[i] = Cores->*CamposCoresDim[i];
    if (Modelo) {
        const S_OpcoesModelo& o = Modelo->Opcoes;
        p.AnguloTravamento = Formatar(o.AnguloTravamento, "0.###");
        p.MinDesB1B2 = Formatar(o.B1B2MinDesl, "0.###");
        p.AnguloCombinada = Formatar(o.AnguloFolgaCombinadas, "0.##");
        p.AtualizarPesoProprio = o.AtualizarPesoProprio;
        p.NomePesoProprio = Modelo->NomeEstadoPesoProprio;
        p.TravamentoAutomatico = o.TravamentoAutomatico;
        p.TravamentoDeTercas = o.TravamentoDeTercas;
    }

    // The page offers only metres and centimetres, so with another current unit the global code
    // itself is set to centimetres, not just the page's item.
    if (UnidadeComprimentoAtual != UNID_M && UnidadeComprimentoAtual != UNID_CM) UnidadeComprimentoAtual = UNID_CM;
    // The unit code doubles as the combo index, so the items of cbUC must keep the order of the
    // codes.
    p.ItemComprimento = UnidadeComprimentoAtual;
    // Force codes start at UNID_KGF, so kgf, kN and tf become items 0, 1 and 2. Another code gives
    // -1, which selects nothing and which SalvarGeral leaves unsaved.
    p.ItemForca = UnidadeForcaAtual >= UNID_KGF && UnidadeForcaAtual <= UNID_TF ? UnidadeForcaAtual - UNID_KGF : -1;

    p.Fontes = std::move(fontes);
    // The first family is the fallback when the stored name is not in the list, and -1 marks an
    // empty list. The list must already have been moved into the page, because its size is tested
    // here.
    p.Fonte = p.Fontes.empty() ? -1 : 0;
    const std::string fonte = Ler("Font.Name");
    for (std::size_t i = 0; i < p.Fontes.size(); ++i)
        if (plat::IguaisSemCaixa(p.Fontes[i], fonte)) {
            p.Fonte = static_cast<int>(i);
            break;
        }
    p.TamanhoFonte = std::clamp(Inteiro(Ler("Font.Size")), 6, 32);

    if (Modelo) {
        const S_OpcoesModelo& o = Modelo->Opcoes;
        p.EixosParalelosX = o.EixosNumeradosParalelosX;
        p.CirculosSecundarios = o.DesenharCirculosSecundarios;
        // The shortest form shows a stored 10.0 as "10", which the whole-number reading in Validar
        // accepts.
        p.Prolongamento = TextoCurto(o.PercentualProlongamento);
        p.AutoSave = o.AutoSave;
        p.AutoSaveTempo = std::to_string(o.AutoSaveTempo);
    }
    return true;
}

// Returns the first refusal found, or nothing when the page may be saved. It changes nothing, so a
// refused page leaves every setting as it was. SalvarGeral does not repeat these checks, so it
// should run only after this has passed.
std::optional<std::string> CConfiguracao::Validar(const SPaginaGeral& p) const {
    // The state name matters only while the self-weight is kept up to date; the model itself
    // judges whether the name can be used.
    if (p.AtualizarPesoProprio && Modelo) {
        std::string recusa = Modelo->RecusaNomePesoProprio(p.NomePesoProprio);
        if (!recusa.empty()) return recusa;
    }
    const std::optional<long long> prolongamento = InteiroDigitado(p.Prolongamento);
    // Only a positive whole number passes: "15" is taken, while "0", "-5", "7.5" and an empty
    // field are refused.
    if (!prolongamento || *prolongamento <= 0)
        return std::string("Valor inválido para prolongamento do eixo!");
    const std::optional<long long> minutos = InteiroDigitado(p.AutoSaveTempo);
    if (p.AutoSave && !minutos) return std::string("Valor inválido para o intervalo de gravação automática!");
    // The previous test has already returned for missing minutes, so reading the optional here is
    // valid. With auto-save off, the minutes are not judged at all.
    if (p.AutoSave)
        if (std::string recusa = RecusaValorConfiguracao("Salvar estrutura a cada", "Modelo", "AutoSaveTempo",
                                                         static_cast<double>(*minutos));
            !recusa.empty())
            return recusa;
    // Every number the page stores, read whole: a text read as 0 would be stored as a bound
    // nobody typed. A field the page disables keeps what it holds. A value the settings file
    // keeps is refused as its reader refuses it (the settings' key, null for the model's own).
    const Campo numeros[] = {
        {"Distância mínima entre dois nós", &p.Lnos, "Config", "DistanciaMinimaEntre2Nos"},
        {"Coeficiente de dilatação térmica", &p.Beta, "Temperatura", "beta"},
        {"Variação da temperatura", p.ConsiderarTemperatura ? &p.DeltaT : nullptr, "Temperatura", "deltat"},
        {"Valor máximo para Sd/Rd no Auto-Dimens", &p.ADimMax, "Dim", "ADimMax"},
        {"Flecha máxima", &p.Flecha, "Dim", "FlechaMaxima"},
        {"Ângulo Combinada", &p.AnguloCombinada, nullptr, nullptr},
        {"Ângulo para travamento automático", p.TravamentoAutomatico ? &p.AnguloTravamento : nullptr, "Modelo",
         "Angulo_Folga_Travamento"},
        {"Valor mínimo de deslocamento a considerar", &p.MinDesB1B2, nullptr, nullptr},
    };
    // The limit divides the span: a zero is no limit at all.
    if (!RecusaNumero("Flecha máxima", p.Flecha) && Numero(p.Flecha) == 0)
        return std::string("No item 'Flecha máxima' o valor deve ser diferente de zero.");
    // The zero test above first makes sure the text is a number, because Numero also gives 0 for
    // unreadable text. Something like "abc" therefore passes it and gets the not-a-number message
    // from this walk.
    return RecusaCampos(numeros);
}

// Fields that depend on a choice are handed over as null while the choice is off: the spacing
// counts only for style 1, parallel lines, and the small-value factor only when small values are
// hidden.
std::optional<std::string> CConfiguracao::ValidarDiagramas(const SPaginaDiagramas& p) const {
    const Campo numeros[] = {
        {"Distância entre linhas", p.Estilo == 1 ? &p.DistanciaLinhas : nullptr, "Dim",
         "DistanciaEntreLinhasDiagrama"},
        {"Desenhar valor máximo dos diagramas com", &p.Tamanho, "Exibir", "TamanhoDiagrama"},
        {"Não exibir valores menores que", p.OcultarPequenos ? &p.FatorPequenos : nullptr, "Exibir",
         "FatorParaExibirValorDiagramaPequeno"},
    };
    return RecusaCampos(numeros);
}

// Writes a page that has passed Validar. The only failure is a missing option setter, and it is
// reported before anything is written. Several values are still bounded on the way, so some stored
// values may differ from the typed ones.
bool CConfiguracao::SalvarGeral(const SPaginaGeral& p) {
    if (!OnDefinirOpcao) {
        plat::Ui().MostrarMensagem(AcessoNegado);
        return false;
    }
    // A null pointer here means there is no model; its settings are skipped below, while the keyed
    // options, colours and units are still saved.
    S_OpcoesModelo* o = Modelo ? &Modelo->Opcoes : nullptr;
    // 1, 2
    if (o) {
        const double razao = std::fabs(Numero(p.ADimMax));
        // The sign is dropped and a ratio of 0.0001 or less is replaced: "-0.9" stores 0.9 and "0"
        // stores 0.8.
        o->RazaoMaximaAutoDim = razao > 0.0001 ? static_cast<float>(razao) : 0.8f;
        o->FlechaMaxima = FlechaMaximaValida(Numero(p.Flecha));
    }
    // 3
    Definir("DistanciaMinimaEntre2Nos", Formatar(std::min(std::fabs(Numero(p.Lnos)), 500.0), "0.###"));
    // 4, 5
    for (std::size_t i = 0; i < ChavesCoresInterface.size(); ++i)
        Definir(ChavesCoresInterface[i], std::to_string(p.Cores[i]));
    if (Cores) {
        for (std::size_t i = 0; i < 6; ++i)
            Cores->*CamposCoresDim[i] = p.CoresDim[i];
        // clDim0 has no swatch on the page, so it follows the colour chosen for the first band.
        Cores->clDim0 = Cores->clDim20;
    }
    // 6, 7
    if (o) {
        o->EfeitoTemperatura = p.ConsiderarTemperatura;
        // The switch chosen here is also what the next new project starts with.
        if (Cores) Cores->EfeitoTemperaturaPadrao = p.ConsiderarTemperatura;
        o->DeltaTTemperatura = static_cast<float>(Numero(p.DeltaT));
        o->BetaTemperatura = static_cast<float>(Numero(p.Beta));
        o->AnguloTravamento = Numero(p.AnguloTravamento);
        double angulo = Numero(p.AnguloCombinada);
        // An angle above the limit is reduced after a notice instead of being refused, because
        // Validar only checks that this field is a number.
        if (angulo > AnguloFolgaMaximo) {
            plat::Ui().MostrarMensagem(std::string(MensagemAnguloFolgaMaximo) +
                                       ", qualquer valor maior será reduzido para este limite.");
            angulo = AnguloFolgaMaximo;
        }
        o->AnguloFolgaCombinadas = static_cast<float>(angulo);
        o->B1B2MinDesl = static_cast<float>(Numero(p.MinDesB1B2));
        o->TravamentoAutomatico = p.TravamentoAutomatico;
        // Repeats the link that AtualizarControles keeps on screen, so the purlin option is never
        // stored as on while automatic bracing is off, however the page was filled.
        o->TravamentoDeTercas = p.TravamentoAutomatico && p.TravamentoDeTercas;
    }
    // 8
    Definir("Relatorio.casasdecimais", std::to_string(std::clamp(p.CasasDecimais, 0, 4)));
    // With no font selected, index -1, the stored name stays as it is.
    if (p.Fonte >= 0 && p.Fonte < static_cast<int>(p.Fontes.size()))
        Definir("Font.Name", p.Fontes[static_cast<std::size_t>(p.Fonte)]);
    Definir("Font.Size", std::to_string(std::clamp(p.TamanhoFonte, 6, 32)));
    // 9, 10
    if (o) {
        o->EixosNumeradosParalelosX = p.EixosParalelosX;
        o->DesenharCirculosSecundarios = p.CirculosSecundarios;
        // The model keeps its former value if the text is not a whole number.
        if (const std::optional<long long> prolongamento = InteiroDigitado(p.Prolongamento); prolongamento)
            o->PercentualProlongamento = static_cast<float>(*prolongamento);
        o->AutoSave = p.AutoSave;
        // With auto-save off, the typed minutes are ignored and the model keeps its own. The clamp
        // comes before the cast so that a very large number cannot wrap around in 32 bits.
        if (p.AutoSave)
            if (const std::optional<long long> minutos = InteiroDigitado(p.AutoSaveTempo); minutos)
                o->AutoSaveTempo = static_cast<std::int32_t>(std::clamp<long long>(*minutos, -1, 1000));
        // These two lines run even when auto-save is off, so the stored interval ends up between 1
        // and 30 in every case. A typed 0 becomes 5 and 45 becomes 30.
        if (o->AutoSaveTempo < 1) o->AutoSaveTempo = 5;
        if (o->AutoSaveTempo > 30) o->AutoSaveTempo = 30;
    }
    // 11: only the codes change; the caller decides about the model's values.
    if (p.ItemComprimento == 0 || p.ItemComprimento == 1) UnidadeComprimentoAtual = static_cast<std::int16_t>(p.ItemComprimento);
    // An item outside the list, such as -1 for no selection, leaves the current unit alone.
    if (p.ItemForca >= 0 && p.ItemForca <= 2) UnidadeForcaAtual = static_cast<std::int16_t>(UNID_KGF + p.ItemForca);
    return true;
}

// Counterpart of SalvarDiagramas. The numeric fields are taken as the texts the getter returns, so
// they appear as they were stored.
bool CConfiguracao::CarregarDiagramas(SPaginaDiagramas& p) {
    if (!OnLerOpcao) {
        plat::Ui().MostrarMensagem(AcessoNegado);
        return false;
    }
    const int estilo = Inteiro(Ler("EstiloDiagrama"));
    // Style 1 is parallel lines and 2 is borders only; any other stored value is treated as 0,
    // solid.
    p.Estilo = estilo == 1 || estilo == 2 ? estilo : 0;
    p.DistanciaLinhas = Ler("DistanciaEntreLinhasDiagrama");
    p.Tamanho = Ler("TamanhoDiagrama");
    p.OcultarPequenos = Inteiro(Ler("ExibirValoresDosDiagramasPequenos")) != 0;
    p.FatorPequenos = Ler("FatorParaExibirValorDiagramaPequeno");
    // This flag is told by whether its text is empty, not by a number. SalvarDiagramas writes a
    // single byte of value 1 for on, and Inteiro would read that byte as 0.
    p.PlanoTela = !Ler("DesenharDiagramaPlanoTela").empty();
    p.CorPositivo = Inteiro(Ler("Cor.DiagP"));
    p.CorNegativo = Inteiro(Ler("Cor.DiagN"));
    p.IgnorarLayersInvisiveis = Inteiro(Ler("DesenharDeformadaIgnorandoLayersInvisiveis")) != 0;
    p.CorDeformada = Inteiro(Ler("Cor.Deform"));
    return true;
}

// Expects a page that has passed ValidarDiagramas. As in SalvarGeral, the missing setter is tested
// first, so a failure leaves nothing half written.
bool CConfiguracao::SalvarDiagramas(const SPaginaDiagramas& p) {
    if (!OnDefinirOpcao) {
        plat::Ui().MostrarMensagem(AcessoNegado);
        return false;
    }
    // A page with no style chosen carries -1 and is stored as "0", solid.
    Definir("EstiloDiagrama", p.Estilo == 1 ? "1" : p.Estilo == 2 ? "2" : "0");
    double distancia = Numero(p.DistanciaLinhas);
    // Written as a negated comparison so that NaN also falls back to 10. A spacing of 0 or 2500
    // becomes 10, while 12.5 is kept.
    if (!(distancia > 0) || distancia > 1000) distancia = 10;
    Definir("DistanciaEntreLinhasDiagrama", Formatar(distancia, "0.##"));
    Definir("Cor.DiagP", std::to_string(p.CorPositivo));
    Definir("Cor.DiagN", std::to_string(p.CorNegativo));
    Definir("Cor.Deform", std::to_string(p.CorDeformada));
    double tamanho = Numero(p.Tamanho);
    // The largest value of a diagram is drawn at least 1 cm tall, so 0.3 and negative sizes are
    // stored as 1.
    if (tamanho < 1) tamanho = 1;
    Definir("TamanhoDiagrama", Formatar(tamanho, "0.##"));
    Definir("FatorParaExibirValorDiagramaPequeno", Formatar(Numero(p.FatorPequenos), "0.##"));
    // The length is given explicitly so that the view holds exactly one byte. "0" must not be used
    // for off, because CarregarDiagramas treats any non-empty text as on.
    Definir("DesenharDiagramaPlanoTela", p.PlanoTela ? std::string_view("\x01", 1) : std::string_view());
    Definir("ExibirValoresDosDiagramasPequenos", p.OcultarPequenos ? "1" : "0");
    Definir("DesenharDeformadaIgnorandoLayersInvisiveis", p.IgnorarLayersInvisiveis ? "1" : "0");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Colour swatch

TAmostraCor::TAmostraCor(QWidget* pai, const char* nome) : QFrame(pai) {
    setObjectName(nome);
    setFrameShape(QFrame::Box);
    setFixedSize(32, 18);
    // Without this the frame would not paint its palette's Window colour, which is the one
    // DefinirCor sets.
    setAutoFillBackground(true);
    // Going through DefinirCor makes the stored number and the painted colour agree from the
    // start.
    DefinirCor(0);
}

void TAmostraCor::DefinirCor(std::int32_t cor) {
    cor_ = cor;
    QPalette p = palette();
    // Red sits in the lowest byte, then green, then blue: 255 is pure red and 16711680, hex
    // FF0000, is pure blue. Swapping the shifts would exchange red and blue on screen.
    p.setColor(QPalette::Window, QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF));
    setPalette(p);
}

// A cancelled dialog returns nothing and the swatch keeps its colour. A new colour stays in the
// swatch until the page is saved.
void TAmostraCor::Escolher() {
    if (const std::optional<std::uint32_t> cor = plat::Ui().DialogoCor(static_cast<std::uint32_t>(cor_)))
        DefinirCor(static_cast<std::int32_t>(*cor));
}

void TAmostraCor::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Escolher();
}

// ---------------------------------------------------------------------------------------------
// The form

namespace {

// The parent owns the new widget and deletes it, so the pointers kept in the form need no cleanup.
template <class W> W* Novo(QWidget* pai, const char* nome) {
    auto* w = new W(pai);
    w->setObjectName(nome);
    return w;
}

QLineEdit* Edicao(QWidget* pai, const char* nome, bool numerica = true) {
    auto* e = Novo<QLineEdit>(pai, nome);
    // This filters typing only; the finished text is still judged by the validation rules when the
    // page is confirmed.
    if (numerica) FiltrarTeclasNumericas(e);
    return e;
}

QCheckBox* Caixa(QWidget* pai, const char* nome, const char* texto) {
    auto* c = Novo<QCheckBox>(pai, nome);
    c->setText(plat::AnsiParaQString(texto));
    return c;
}

QLabel* Rotulo(QWidget* pai, const char* texto) {
    return new QLabel(plat::AnsiParaQString(texto), pai);
}

// Linha casts the group's layout to QFormLayout without checking, so a group passed to it has to
// come from here.
QGroupBox* Grupo(QWidget* pai, const char* titulo) {
    auto* g = new QGroupBox(plat::AnsiParaQString(titulo), pai);
    new QFormLayout(g);
    return g;
}

// Adds one row in one of three shapes: a caption alone when there is no field, caption and field
// when there is no unit, or a strip holding the field and its unit text. A null caption leaves the
// label column empty.
void Linha(QGroupBox* g, const char* rotulo, QWidget* campo, const char* unidade = nullptr) {
    auto* f = static_cast<QFormLayout*>(g->layout());
    if (!campo) {
        f->addRow(Rotulo(g, rotulo));
        return;
    }
    if (!unidade) {
        f->addRow(rotulo ? Rotulo(g, rotulo) : nullptr, campo);
        return;
    }
    auto* linha = new QWidget(g);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    // Adding the field to this layout makes the strip its parent in place of the group, so hiding
    // or deleting the strip takes the field along.
    h->addWidget(campo);
    h->addWidget(Rotulo(linha, unidade));
    f->addRow(rotulo ? Rotulo(g, rotulo) : nullptr, linha);
}

void Texto(QLineEdit* e, const std::string& t) {
    e->setText(plat::AnsiParaQString(t));
}

std::string Texto(const QLineEdit* e) {
    return plat::QStringParaAnsi(e->text());
}

// "&OK" and "Cancelar" at the right of a strip below the page.
std::pair<QPushButton*, QPushButton*> BotoesOkCancelar(QWidget* pai, QBoxLayout* coluna, const char* ok,
                                                        const char* cancelar) {
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* b1 = Novo<QPushButton>(pai, ok);
    b1->setText(plat::AnsiParaQString("&OK"));
    auto* b2 = Novo<QPushButton>(pai, cancelar);
    b2->setText(plat::AnsiParaQString("Cancelar"));
    botoes->addWidget(b1);
    botoes->addWidget(b2);
    coluna->addLayout(botoes);
    return {b1, b2};
}

// An image that cannot be loaded gives a null pixmap, so the label simply stays blank and the form
// still opens.
QPixmap Imagem(const char* nome) {
    return QPixmap(plat::AnsiParaQString(plat::PastaPrograma() + "Imagens/" + nome));
}

} // namespace

// Builds both pages once, as two panels of the same window. CarregarValores and ExecutarDiagramas
// choose which of them is visible.
TFrm_Config::TFrm_Config(QWidget* dono) : QDialog(dono) {
    setObjectName("Frm_Config");
    setWindowTitle(plat::AnsiParaQString("Preferências"));
    setModal(true);
    const std::string icone = plat::PastaPrograma() + "Imagens/icone.ico";
    if (plat::ArquivoExiste(icone)) setWindowIcon(QIcon(plat::AnsiParaQString(icone)));
    auto* coluna = new QVBoxLayout(this);
    // Ties the window to the size its content asks for, so it shrinks or grows when one panel
    // replaces the other.
    coluna->setSizeConstraint(QLayout::SetFixedSize);
    CriarPaginaGeral();
    CriarPaginaDiagramas();
    coluna->addWidget(pnl_geral);
    coluna->addWidget(pnl_diag);
    pnl_diag->hide();
    // Both callbacks start empty and the owner of the form has to assign them; until then, loading
    // a page shows the access message and stops.
    OnDefinirOpcao = nullptr;
    OnLerOpcao = nullptr;
    PageControl1->setCurrentIndex(0);
}

void TFrm_Config::CriarPaginaGeral() {
    pnl_geral = Novo<QWidget>(this, "pnl_geral");
    auto* coluna = new QVBoxLayout(pnl_geral);
    PageControl1 = Novo<QTabWidget>(pnl_geral, "PageControl1");
    coluna->addWidget(PageControl1);

    // "Geral"
    auto* geral = Novo<QWidget>(PageControl1, "ts_Geral");
    auto* cg = new QVBoxLayout(geral);
    QGroupBox* unidades = Grupo(geral, " Unidades ");
    cbUF = Novo<QComboBox>(unidades, "cbUF");
    // The item order is part of the stored value: index 0 to 2 is added to UNID_KGF on saving.
    cbUF->addItems({QStringLiteral("kgf"), QStringLiteral("kN"), QStringLiteral("tf")});
    cbUC = Novo<QComboBox>(unidades, "cbUC");
    cbUC->addItems({QStringLiteral("m"), QStringLiteral("cm")});
    Linha(unidades, "Força:", cbUF);
    Linha(unidades, "Comprimento:", cbUC);
    QGroupBox* consistencia = Grupo(geral, "Consistência");
    ed_Lnos = Edicao(consistencia, "ed_Lnos");
    Linha(consistencia, "Distância mínima entre dois nós", ed_Lnos, "mm");
    QGroupBox* temperatura = Grupo(geral, "Efeito da Temperatura");
    cbx_considerar =
        Caixa(temperatura, "cbx_considerar", "Considerar Efeito da Temperatura em todas as barras");
    ed_beta = Edicao(temperatura, "ed_beta", false);
    ed_deltat = Edicao(temperatura, "ed_deltat", false);
    Linha(temperatura, nullptr, cbx_considerar);
    Linha(temperatura, nullptr, ed_beta, "/°c  Coeficiente de dilatação térmica");
    Linha(temperatura, nullptr, ed_deltat, "°c  Variação da temperatura");
    QGroupBox* autoSalvar = Grupo(geral, "Auto Salvar");
    cb_autosave = Caixa(autoSalvar, "cb_autosave", "Salvar estrutura a cada");
    ed_autosavetempo = Novo<QLineEdit>(autoSalvar, "ed_autosavetempo");
    // Only digits can be typed, so no sign or decimal mark gets in. An empty field is still
    // possible, and Validar refuses it while auto-save is on.
    ed_autosavetempo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ed_autosavetempo));
    Linha(autoSalvar, nullptr, cb_autosave);
    Linha(autoSalvar, nullptr, ed_autosavetempo, "minutos");
    for (QWidget* g : {static_cast<QWidget*>(unidades), static_cast<QWidget*>(consistencia),
                       static_cast<QWidget*>(temperatura), static_cast<QWidget*>(autoSalvar)})
        cg->addWidget(g);
    PageControl1->addTab(geral, plat::AnsiParaQString("Geral"));

    // "Dimensionamento"
    auto* dim = Novo<QWidget>(PageControl1, "ts_Dimensionamento");
    auto* cd = new QVBoxLayout(dim);
    QGroupBox* cores = Grupo(dim, "Cores");
    // Names, captions and swatches share the order of CamposCoresDim: index 0 is the band up to
    // 20% and index 5 is everything above 100%. Reordering one list alone would attach colours to
    // the wrong bands.
    const char* nomesDim[6] = {"clDim20", "clDim40", "clDim60", "clDim80", "clDim100", "clDim101"};
    const char* faixas[6] = {"0 - 20%", "21 - 40%", "41 - 60%", "61 - 80%", "81 - 100%", "> 100%"};
    for (int i = 0; i < 6; ++i) {
        CoresDim[i] = new TAmostraCor(cores, nomesDim[i]);
        Linha(cores, faixas[i], CoresDim[i]);
    }
    QGroupBox* autoDim = Grupo(dim, "Auto Dimensionar");
    Edit6 = Edicao(autoDim, "Edit6");
    Linha(autoDim, "Valor máximo para Sd/Rd no Auto-Dimens (0 - 1)", Edit6);
    QGroupBox* pesoProprio = Grupo(dim, "Peso Próprio");
    CB_AtPP = Caixa(pesoProprio, "CB_AtPP", "Atualizar Peso Próprio");
    ED_NomePP = Edicao(pesoProprio, "ED_NomePP", false);
    Linha(pesoProprio, nullptr, CB_AtPP);
    Linha(pesoProprio, "Nome do estado:", ED_NomePP);
    QGroupBox* flecha = Grupo(dim, "Flecha máxima");
    LFlecha = Edicao(flecha, "LFlecha", false);
    Linha(flecha, "L /", LFlecha);
    QGroupBox* combinada = Grupo(dim, "Ângulo Combinada");
    Edit1 = Edicao(combinada, "Edit1", false);
    auto* figuraCombinada = new QLabel(combinada);
    figuraCombinada->setPixmap(Imagem("BM_AngCombinada.bmp"));
    Linha(combinada, nullptr, figuraCombinada);
    Linha(combinada, "Valor máximo do ângulo para formar combinada", Edit1, "°");
    QGroupBox* travamentos = Grupo(dim, "Travamentos");
    cbx_tr_aut = Caixa(travamentos, "cbx_tr_aut", "Habilitar travamento automático");
    cbx_tr_ter = Caixa(travamentos, "cbx_tr_ter", "Travar pontos onde chegam terças");
    ed_ang_tr = Edicao(travamentos, "ed_ang_tr");
    Linha(travamentos, nullptr, cbx_tr_aut);
    Linha(travamentos, nullptr, cbx_tr_ter);
    Linha(travamentos, "Ângulo para travamento automático", ed_ang_tr, "°");
    QGroupBox* b1b2 = Grupo(dim, "Delta2/Delta1");
    ed_MinDesB1B2 = Edicao(b1b2, "ed_MinDesB1B2", false);
    Linha(b1b2, "Valor mínimo de deslocamento a considerar", ed_MinDesB1B2, "mm");
    for (QWidget* g : {static_cast<QWidget*>(cores), static_cast<QWidget*>(autoDim),
                       static_cast<QWidget*>(pesoProprio), static_cast<QWidget*>(flecha),
                       static_cast<QWidget*>(combinada), static_cast<QWidget*>(travamentos),
                       static_cast<QWidget*>(b1b2)})
        cd->addWidget(g);
    PageControl1->addTab(dim, plat::AnsiParaQString("Dimensionamento"));

    // "Interface"
    auto* interface = Novo<QWidget>(PageControl1, "ts_Interface");
    auto* ci = new QVBoxLayout(interface);
    QGroupBox* gi = Grupo(interface, "Interface");
    ud_formato = Novo<QSpinBox>(gi, "ud_formato");
    // Same limits as the clamps in CarregarGeral and SalvarGeral; a change has to be made in all
    // three places.
    ud_formato->setRange(0, 4);
    Linha(gi, "Casas após vírgula:", ud_formato);
    // The position of a name must match that of its key in ChavesCoresInterface, since loading and
    // saving pair them by index alone.
    const char* nomesCores[11] = {"Sha_Fundo",   "Sha_EixoX",    "Sha_EixoY", "Sha_EixoZ", "Sha_Select", "Sha_BarraTxt",
                                  "Sha_PontoTxt", "Sha_Conc", "Sha_Distr", "Sha_Lig",   "sha_nos"};
    const char* rotulosCores[11] = {"Fundo", "Eixo X", "Eixo Y", "Eixo Z", "Seleção", "Texto das Barras",
                                    "Texto dos Nós", "Carga Concentrada", "Carga Distribuída", "Ligações", "Nós"};
    for (int i = 0; i < 11; ++i) {
        CoresInterface[i] = new TAmostraCor(gi, nomesCores[i]);
        // The swatch object is still created because MostrarPaginaGeral and PaginaGeral walk the
        // whole array; its colour is loaded and written back unchanged.
        if (i == 8) {
            CoresInterface[i]->hide(); // the distributed-load colour is kept but not offered
            continue;
        }
        Linha(gi, rotulosCores[i], CoresInterface[i]);
    }
    cbx_font = Novo<QComboBox>(gi, "cbx_font");
    Linha(gi, "Nome da Fonte", cbx_font);
    UpDown1 = Novo<QSpinBox>(gi, "UpDown1");
    UpDown1->setRange(6, 32);
    UpDown1->setObjectName("UpDown1");
    Linha(gi, "Tamanho", UpDown1);
    // This text is the font sample: AtualizarControles redraws it with the chosen family and size.
    Label17 = Rotulo(gi, "Quelmar3D");
    Label17->setObjectName("Label17");
    Linha(gi, nullptr, Label17);
    QGroupBox* eixos = Grupo(interface, "Eixos");
    auto* figuraEixos = new QLabel(eixos);
    figuraEixos->setPixmap(Imagem("BM_OpcoesEixos.bmp"));
    Linha(eixos, nullptr, figuraEixos);
    // Radio buttons under the same parent exclude each other, so PaginaGeral needs to read only
    // this one of the pair.
    CB_EixosNL = Novo<QRadioButton>(eixos, "CB_EixosNL");
    CB_EixosNL->setText(plat::AnsiParaQString("paralelos a X"));
    CB_EixosLN = Novo<QRadioButton>(eixos, "CB_EixosLN");
    CB_EixosLN->setText(plat::AnsiParaQString("paralelos a Y"));
    Linha(eixos, "Eixos numerados:", CB_EixosNL);
    Linha(eixos, nullptr, CB_EixosLN);
    CB_DesenharCircSec = Caixa(eixos, "CB_DesenharCircSec", "Desenhar círculos secundários");
    Linha(eixos, nullptr, CB_DesenharCircSec);
    ED_PercentProlong = Edicao(eixos, "ED_PercentProlong");
    Linha(eixos, "Prolongamento", ED_PercentProlong, "% da maior dimensão");
    ci->addWidget(gi);
    ci->addWidget(eixos);
    PageControl1->addTab(interface, plat::AnsiParaQString("Interface"));

    std::tie(But_OK, But_Cancelar) = BotoesOkCancelar(pnl_geral, coluna, "But_OK", "But_Cancelar");
    But_OK->setDefault(true);

    // Signals are connected only after every widget exists. Setting the range of UpDown1 or adding
    // the first tab already changes a value, and an earlier connection would run
    // AtualizarControles on widgets not yet created.
    connect(But_OK, &QPushButton::clicked, this, [this] { But_OKClick(); });
    connect(But_Cancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(cbx_considerar, &QCheckBox::toggled, this, [this](bool b) { AtivarControle(ed_deltat, b); });
    connect(cb_autosave, &QCheckBox::toggled, this, [this](bool b) { AtivarControle(ed_autosavetempo, b); });
    // Both boxes control fields that AtualizarControles enables or disables, so one refresh serves
    // them.
    for (QCheckBox* c : {cbx_tr_aut, CB_AtPP})
        connect(c, &QCheckBox::toggled, this, [this] { AtualizarControles(); });
    connect(cbx_font, &QComboBox::currentIndexChanged, this, [this] { AtualizarControles(); });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { AtualizarControles(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { AtualizarControles(); });
}

void TFrm_Config::CriarPaginaDiagramas() {
    pnl_diag = Novo<QWidget>(this, "pnl_diag");
    auto* coluna = new QVBoxLayout(pnl_diag);
    QGroupBox* diagramas = Grupo(pnl_diag, "Diagramas");
    // The three fill styles sit in one group box and exclude each other through their common
    // parent.
    rb_solido = Novo<QRadioButton>(diagramas, "rb_solido");
    rb_solido->setText(plat::AnsiParaQString("Sólido"));
    rb_linhas = Novo<QRadioButton>(diagramas, "rb_linhas");
    rb_linhas->setText(plat::AnsiParaQString("Linhas paralelas"));
    rb_bordas = Novo<QRadioButton>(diagramas, "rb_bordas");
    rb_bordas->setText(plat::AnsiParaQString("Apenas bordas"));
    Linha(diagramas, "Preenchimento:", rb_solido);
    Linha(diagramas, nullptr, rb_linhas);
    Linha(diagramas, nullptr, rb_bordas);
    Edit5 = Edicao(diagramas, "Edit5");
    Linha(diagramas, "Distância entre linhas", Edit5, "cm");
    Edit7 = Edicao(diagramas, "Edit7");
    Linha(diagramas, "Desenhar valor máximo dos diagramas com", Edit7, "cm");
    CheckBox5 = Caixa(diagramas, "CheckBox5", "Não exibir valores menores que");
    Edit8 = Edicao(diagramas, "Edit8");
    Linha(diagramas, nullptr, CheckBox5);
    Linha(diagramas, nullptr, Edit8, "% do valor máximo");
    cbx_plano = Caixa(diagramas, "cbx_plano", "Desenhar Diagramas no plano da tela");
    Linha(diagramas, nullptr, cbx_plano);
    Sha_DiagP = new TAmostraCor(diagramas, "Sha_DiagP");
    Sha_DiagN = new TAmostraCor(diagramas, "Sha_DiagN");
    Linha(diagramas, "Cores do preenchimento:", nullptr);
    Linha(diagramas, "Diagrama Positivo", Sha_DiagP);
    Linha(diagramas, "Diagrama Negativo", Sha_DiagN);
    QGroupBox* deformada = Grupo(pnl_diag, "Deformada");
    CheckBox6 = Caixa(deformada, "CheckBox6", "Desenhar ignorando layers invisíveis");
    Sha_Deform = new TAmostraCor(deformada, "Sha_Deform");
    Linha(deformada, nullptr, CheckBox6);
    Linha(deformada, "Cor da deformada", Sha_Deform);
    coluna->addWidget(diagramas);
    coluna->addWidget(deformada);
    std::tie(Button1, Button2) = BotoesOkCancelar(pnl_diag, coluna, "Button1", "Button2");

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
    // Changing the style toggles two buttons, one off and one on. Both signals read the state of
    // rb_linhas instead of their own argument, so the spacing field ends up right whichever comes
    // first.
    for (QRadioButton* r : {rb_solido, rb_linhas, rb_bordas})
        connect(r, &QRadioButton::toggled, this, [this] { AtivarControle(Edit5, rb_linhas->isChecked()); });
    connect(CheckBox5, &QCheckBox::toggled, this, [this](bool b) { AtivarControle(Edit8, b); });
}

// Builds a fresh rules object for each call, copying the callbacks and the borrowed pointers, so
// whatever the owner assigned to the form last is what the next load or save uses.
CConfiguracao TFrm_Config::Regras() const {
    CConfiguracao r;
    r.OnDefinirOpcao = OnDefinirOpcao;
    r.OnLerOpcao = OnLerOpcao;
    r.Cores = Cores;
    r.Modelo = Modelo;
    return r;
}

// Mirror image of MostrarPaginaGeral. A new field has to be added to both, or a save would write
// the structure's default over the stored value.
SPaginaGeral TFrm_Config::PaginaGeral() const {
    SPaginaGeral p;
    p.ItemForca = cbUF->currentIndex();
    p.ItemComprimento = cbUC->currentIndex();
    p.Lnos = Texto(ed_Lnos);
    p.ConsiderarTemperatura = cbx_considerar->isChecked();
    p.Beta = Texto(ed_beta);
    p.DeltaT = Texto(ed_deltat);
    p.AutoSave = cb_autosave->isChecked();
    p.AutoSaveTempo = Texto(ed_autosavetempo);
    for (std::size_t i = 0; i < CoresDim.size(); ++i)
        p.CoresDim[i] = CoresDim[i]->Cor();
    p.ADimMax = Texto(Edit6);
    p.AtualizarPesoProprio = CB_AtPP->isChecked();
    p.NomePesoProprio = Texto(ED_NomePP);
    p.Flecha = Texto(LFlecha);
    p.AnguloCombinada = Texto(Edit1);
    p.TravamentoAutomatico = cbx_tr_aut->isChecked();
    p.TravamentoDeTercas = cbx_tr_ter->isChecked();
    p.AnguloTravamento = Texto(ed_ang_tr);
    p.MinDesB1B2 = Texto(ed_MinDesB1B2);
    p.CasasDecimais = ud_formato->value();
    for (std::size_t i = 0; i < CoresInterface.size(); ++i)
        p.Cores[i] = CoresInterface[i]->Cor();
    // SalvarGeral looks the font name up by index in this list, so it is rebuilt from the combo
    // box in the same order.
    for (int i = 0; i < cbx_font->count(); ++i)
        p.Fontes.push_back(plat::QStringParaAnsi(cbx_font->itemText(i)));
    p.Fonte = cbx_font->currentIndex();
    p.TamanhoFonte = UpDown1->value();
    p.EixosParalelosX = CB_EixosNL->isChecked();
    p.CirculosSecundarios = CB_DesenharCircSec->isChecked();
    p.Prolongamento = Texto(ED_PercentProlong);
    return p;
}

void TFrm_Config::MostrarPaginaGeral(const SPaginaGeral& p) {
    cbUF->setCurrentIndex(p.ItemForca);
    cbUC->setCurrentIndex(p.ItemComprimento);
    Texto(ed_Lnos, p.Lnos);
    cbx_considerar->setChecked(p.ConsiderarTemperatura);
    // Set explicitly because setChecked emits toggled only when the state changes; a box that was
    // already unticked would otherwise leave its field enabled.
    AtivarControle(ed_deltat, p.ConsiderarTemperatura);
    Texto(ed_beta, p.Beta);
    Texto(ed_deltat, p.DeltaT);
    cb_autosave->setChecked(p.AutoSave);
    AtivarControle(ed_autosavetempo, p.AutoSave);
    Texto(ed_autosavetempo, p.AutoSaveTempo);
    for (std::size_t i = 0; i < CoresDim.size(); ++i)
        CoresDim[i]->DefinirCor(p.CoresDim[i]);
    Texto(Edit6, p.ADimMax);
    CB_AtPP->setChecked(p.AtualizarPesoProprio);
    Texto(ED_NomePP, p.NomePesoProprio);
    Texto(LFlecha, p.Flecha);
    Texto(Edit1, p.AnguloCombinada);
    cbx_tr_aut->setChecked(p.TravamentoAutomatico);
    // Has to follow the automatic box, whose toggled signal may run AtualizarControles and untick
    // this one. The refresh at the end unticks it again if automatic bracing is off.
    cbx_tr_ter->setChecked(p.TravamentoDeTercas);
    Texto(ed_ang_tr, p.AnguloTravamento);
    Texto(ed_MinDesB1B2, p.MinDesB1B2);
    ud_formato->setValue(p.CasasDecimais);
    for (std::size_t i = 0; i < CoresInterface.size(); ++i)
        CoresInterface[i]->DefinirCor(p.Cores[i]);
    {
        // Clearing and filling the combo box changes its current index, and each change would
        // redraw the font sample. The signals are held back and the refresh at the end does it
        // once.
        const QSignalBlocker bloqueio(cbx_font);
        cbx_font->clear();
        for (const std::string& f : p.Fontes)
            cbx_font->addItem(plat::AnsiParaQString(f));
        cbx_font->setCurrentIndex(p.Fonte);
    }
    UpDown1->setValue(p.TamanhoFonte);
    CB_EixosNL->setChecked(p.EixosParalelosX);
    CB_EixosLN->setChecked(!p.EixosParalelosX);
    CB_DesenharCircSec->setChecked(p.CirculosSecundarios);
    Texto(ED_PercentProlong, p.Prolongamento);
    AtualizarControles();
}

SPaginaDiagramas TFrm_Config::PaginaDiagramas() const {
    SPaginaDiagramas p;
    // With no button checked the style is -1, which SalvarDiagramas stores as solid.
    p.Estilo = rb_solido->isChecked() ? 0 : rb_linhas->isChecked() ? 1 : rb_bordas->isChecked() ? 2 : -1;
    p.DistanciaLinhas = Texto(Edit5);
    p.Tamanho = Texto(Edit7);
    p.OcultarPequenos = CheckBox5->isChecked();
    p.FatorPequenos = Texto(Edit8);
    p.PlanoTela = cbx_plano->isChecked();
    p.CorPositivo = Sha_DiagP->Cor();
    p.CorNegativo = Sha_DiagN->Cor();
    p.CorDeformada = Sha_Deform->Cor();
    p.IgnorarLayersInvisiveis = CheckBox6->isChecked();
    return p;
}

// Any style other than 1 or 2 selects the solid button, so one of the three is always checked
// after this.
void TFrm_Config::MostrarPaginaDiagramas(const SPaginaDiagramas& p) {
    (p.Estilo == 1 ? rb_linhas : p.Estilo == 2 ? rb_bordas : rb_solido)->setChecked(true);
    AtivarControle(Edit5, p.Estilo == 1);
    Texto(Edit5, p.DistanciaLinhas);
    Texto(Edit7, p.Tamanho);
    CheckBox5->setChecked(p.OcultarPequenos);
    AtivarControle(Edit8, p.OcultarPequenos);
    Texto(Edit8, p.FatorPequenos);
    cbx_plano->setChecked(p.PlanoTela);
    Sha_DiagP->DefinirCor(p.CorPositivo);
    Sha_DiagN->DefinirCor(p.CorNegativo);
    Sha_Deform->DefinirCor(p.CorDeformada);
    CheckBox6->setChecked(p.IgnorarLayersInvisiveis);
}

// Fills the general page and brings its panel forward but does not run the dialog. If the rules
// refuse to load, panels and widgets stay as they were.
void TFrm_Config::CarregarValores() {
    SPaginaGeral p;
    std::vector<std::string> fontes;
    for (const QString& f : QFontDatabase::families())
        fontes.push_back(plat::QStringParaAnsi(f));
    if (!Regras().CarregarGeral(p, std::move(fontes))) return;
    pnl_geral->show();
    pnl_diag->hide();
    MostrarPaginaGeral(p);
}

// Reads the widgets once, so the values that were checked are exactly the ones saved. A refusal
// shows its message and returns false before anything is written.
bool TFrm_Config::SalvarValores() {
    const SPaginaGeral p = PaginaGeral();
    if (const std::optional<std::string> recusa = Regras().Validar(p)) {
        plat::Ui().MostrarMensagem(*recusa);
        return false;
    }
    return Regras().SalvarGeral(p);
}

void TFrm_Config::But_OKClick() {
    // The dialog closes only after a successful save; otherwise the user can correct the field and
    // try again.
    if (SalvarValores()) accept();
}

// Unlike CarregarValores, this also runs the dialog, and it returns when the user closes it.
// Nothing opens if the options cannot be read.
void TFrm_Config::ExecutarDiagramas() {
    SPaginaDiagramas p;
    if (!Regras().CarregarDiagramas(p)) return;
    pnl_diag->show();
    pnl_geral->hide();
    // The constructor made But_OK the default button. It is now on the hidden panel, so Enter has
    // to be moved to the OK button of this page.
    Button1->setDefault(true);
    But_OK->setDefault(false);
    MostrarPaginaDiagramas(p);
    plat::ExecutarModal(*this);
}

void TFrm_Config::Button1Click() {
    const SPaginaDiagramas p = PaginaDiagramas();
    if (const std::optional<std::string> recusa = Regras().ValidarDiagramas(p)) {
        plat::Ui().MostrarMensagem(*recusa);
        // Leaves the dialog open with the typed values still in place.
        return;
    }
    Regras().SalvarDiagramas(p);
    accept();
}

// Brings the dependent controls in line with the current choices. It can run any number of times,
// and unticking cbx_tr_ter cannot call it again because that box has no handler connected.
void TFrm_Config::AtualizarControles() {
    // Starts from the label's present font so that only family and size change.
    QFont fonte = Label17->font();
    fonte.setFamily(cbx_font->currentText());
    fonte.setPointSize(UpDown1->value());
    Label17->setFont(fonte);
    const bool automatico = cbx_tr_aut->isChecked();
    AtivarControle(ed_ang_tr, automatico);
    cbx_tr_ter->setEnabled(automatico);
    // The tick is removed, not just greyed out, so turning automatic bracing back on does not
    // bring the earlier choice back.
    if (!automatico) cbx_tr_ter->setChecked(false);
    AtivarControle(ED_NomePP, CB_AtPP->isChecked());
}
