// The model spreadsheet: the sheets of GradePlanilha filled from the model, checked and
// written back cell by cell as one undoable change.
//
// A cell is written back only when its text differs from the text the model's value shows
// now, so values the user did not touch keep their full precision (the sheet shows them
// rounded). Rows find their entity by its identity, kept beside the sheet, so a sheet that
// went stale never writes into another entity.
#include <QTableWidget>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>

#include "C_Gfx3D.h"
#include "FormatarValor.h"
#include "Numeros.h"
#include "Texto.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

constexpr const char* DicaPlanilha = "<F4> Localizar  <F5> Salientar";
constexpr const char* DicaDimensionamento =
    "<F3> Copiar dim. acima <F4> Localizar  <F5> Salientar  <F6> Dimensionar <F7> Selecionar";
constexpr const char* SemBarras = "Não há barras cujos dados possam ser exibidos";
// Holds "--", which both the check and AplicarCelula look for, so a cell with this text passes the
// check and is never written into the model.
constexpr const char* NaoSeAplica = "---";

bool Contem(const std::string& texto, std::string_view parte) {
    return texto.find(parte) != std::string::npos;
}

std::string Numero(double v) {
    return FormatarValor(v);
}
// The formatter of the elasticity modulus. AplicarPlanilha passes the same function to
// AplicarCelula, so a cell that was not edited compares equal.
std::string NumeroE(double v) {
    return FormatarNumero(static_cast<float>(v), "0.#####");
}
std::string NumeroCoordenada(double v) {
    return FormatarNumero(static_cast<float>(v), "0.####");
}

// Type groups of the bar-properties sheet: which section values apply.
enum class GrupoTipo { Articulada, Grelha, Portico, Outro };
// Decides both what a row shows and what is written back from it, so CelulasDoGrupo and
// AplicarPlanilha stay in step as long as both ask here. A type added to a group must suit both.
GrupoTipo GrupoDoTipo(int tipo) {
    switch (tipo) {
    case TIPO_TRELICA_ESPACIAL:
    case TIPO_CABO:
        return GrupoTipo::Articulada;
    case TIPO_GRELHA:
        return GrupoTipo::Grelha;
    case TIPO_PORTICO_ESPACIAL:
    case TIPO_TERCA:
    case TIPO_ELEMENTO_CONCRETO:
    case TIPO_PAVIMENTO:
        return GrupoTipo::Portico;
    default:
        return GrupoTipo::Outro;
    }
}

// Columns 4, 5, 6, 8 and 9 of a properties row by the type's group.
void CelulasDoGrupo(CGradePlanilha& g, int r, const CLinha& b, int tipo) {
    const S_DadosDimensionamento& d = *b.Dimensionamento;
    const GrupoTipo grupo = GrupoDoTipo(tipo);
    if (grupo == GrupoTipo::Outro) {
        // These cells are left blank rather than "---". The check treats the two differently: from
        // column 2 on, an empty cell is refused and a "---" is accepted.
        for (int c : {4, 5, 6, 8, 9})
            g.DefinirCelula(c, r, "");
        return;
    }
    const bool articulada = grupo == GrupoTipo::Articulada;
    g.DefinirCelula(4, r, articulada ? NaoSeAplica : Numero(d.Ix));
    g.DefinirCelula(5, r, articulada ? NaoSeAplica : Numero(d.Iy));
    // Iz applies to the frame group alone. A grid row therefore shows Ix and Iy as numbers and Iz
    // as "---", while an articulated bar shows "---" in all three.
    g.DefinirCelula(6, r, grupo == GrupoTipo::Portico ? Numero(d.Iz) : NaoSeAplica);
    g.DefinirCelula(8, r, articulada ? NaoSeAplica : Numero(b.Poisson));
    g.DefinirCelula(9, r, articulada ? NaoSeAplica : Numero(b.ModuloCisalhamento));
}

// Types "PLAN_APLICAR" takes, compared whole without regard to case.
int TipoAplicavel(const std::string& texto) {
    // The result 0 stands for "no such name". VerificarPlanilha refuses the sheet on it, so
    // AplicarPlanilha can store the result without testing it again.
    static const std::pair<const char*, int> tipos[] = {
        {"Treliça Espacial", TIPO_TRELICA_ESPACIAL},      {"Grelha", TIPO_GRELHA},
        {"Pórtico Espacial", TIPO_PORTICO_ESPACIAL},      {"Terça", TIPO_TERCA},
        {"Elemento de Concreto", TIPO_ELEMENTO_CONCRETO}, {"Cabo", TIPO_CABO},
    };
    const std::string t = plat::Aparar(texto);
    for (const auto& [nome, tipo] : tipos)
        if (plat::IguaisSemCaixa(t, nome)) return tipo;
    return 0;
}

// Types the refresh of a row recognises: the first name the cell contains, case counting.
int TipoDoPicker(const std::string& texto) {
    static const std::pair<const char*, int> tipos[] = {
        {"Treliça Espacial", TIPO_TRELICA_ESPACIAL},      {"Pavimento", TIPO_PAVIMENTO},
        {"Pórtico Espacial", TIPO_PORTICO_ESPACIAL},      {"Grelha", TIPO_GRELHA},
        {"Elemento de Concreto", TIPO_ELEMENTO_CONCRETO}, {"Cabo", TIPO_CABO},
    };
    // The order of the table matters when a cell contains more than one name, since the first
    // match ends the search.
    for (const auto& [nome, tipo] : tipos)
        if (Contem(texto, nome)) return tipo;
    return 0;
}

// Writes a cell back into a value when the user changed it: the cell differs from what the
// value shows now. Placeholders ("--") never write. The check has already refused texts
// that are no numbers.
template <class T, class F> void AplicarCelula(const std::string& texto, T& valor, F formatar) {
    // The formatter must be the one that filled the column. With another one, untouched cells
    // would look edited and the rounded text would replace the full value.
    if (Contem(texto, "--")) return;
    // With the coordinate format, a value of 1.23456789 is shown with four decimals as 1.2346. If
    // the cell still has that text, the value keeps all its digits; only a different text is
    // parsed and stored.
    if (texto == formatar(static_cast<double>(valor))) return;
    // A text that cannot be read as a number leaves the value as it was. The cast brings the
    // number to the type of the field, which may be narrower than double.
    if (const auto v = NumeroDaCelula(texto)) valor = static_cast<T>(*v);
}

// Built once per use so that each row finds its entity without a walk through the list. The map
// borrows the pointers and owns nothing, so it holds only while the list keeps its entities. If an
// Id came twice, emplace would keep the first.
template <class Lista> std::unordered_map<std::int32_t, CEntidade*> PorId(const Lista& lista) {
    std::unordered_map<std::int32_t, CEntidade*> mapa;
    mapa.reserve(static_cast<std::size_t>(lista.Count()));
    for (CEntidade* e : lista)
        mapa.emplace(e->Id, e);
    return mapa;
}

} // namespace

int CGfx3D::TipoPlanilha() const {
    // The bound grid's own tag has priority over the one in GradePlanilha. A grid without the
    // property gives 0, which RecarregarPlanilhaExibida treats as no sheet.
    if (Grid) return Grid->property("Tag").toInt();
    return GradePlanilha.Tag;
}

void CGfx3D::RecarregarPlanilhaExibida() {
    // Without a handler, or when it answers 0, nothing is rebuilt, so a hidden sheet costs no
    // work.
    if (!OnMensagemGfx || OnMensagemGfx("PLANILHA_VISIVEL", nullptr) == 0) return;
    // Indexed by the sheet's tag: tag 1 gives "PLAN_PROP" and tag 5 gives "PLAN_DIM". Slot 0 only
    // fills the place, so the tags and this table must change together.
    static const char* const textos[] = {nullptr,      "PLAN_PROP", "PLAN_NOMES", "PLAN_CONET",
                                         "PLAN_COORD", "PLAN_DIM",  "PLAN_CD",    "PLAN_DELTA"};
    const int tipo = TipoPlanilha();
    // Keeps the index inside the table and off the null slot 0, from which no std::string may be
    // built.
    if (tipo < 1 || tipo > 7) return;
    ExecutarPlanilha(textos[tipo]);
}

int CGfx3D::ExecutarPlanilha(const std::string& texto) {
    // Through the main window's panel when one is bound, so that its grid follows.
    if (OnComandoPlanilha) return OnComandoPlanilha(texto, Grid);
    return ComandoPlanilha(texto, 0);
}

namespace {

// Sets the parts every sheet shares and empties the table.
void IniciarGrade(CGradePlanilha& g, int tag, int colunas, bool larguraPadrao, const char* dica) {
    g.Tag = tag;
    g.DefinirColCount(colunas);
    g.FixedRows = 1;
    g.LimparCelulas();
    if (larguraPadrao) {
        // A width of 404 with 4 columns gives (404 - 4) / 4 = 100 for each. The lower limit of 1
        // covers a panel so narrow that the division gives zero or less.
        g.DefaultColWidth = std::max(1, (g.Width - 4) / colunas);
        g.LarguraPadraoColunas();
    }
    g.Hint = dica;
    // The identities of the previous sheet must go, or a row of the new one could be matched to an
    // entity it does not show.
    g.IdsLinhas.clear();
}

// Texts and widths go by position, starting at column 0, with the texts in header row 0. An empty
// width list leaves the widths alone, which the properties sheet uses because it sets its own
// beforehand.
void Cabecalho(CGradePlanilha& g, std::initializer_list<const char*> textos,
               std::initializer_list<int> larguras) {
    int c = 0;
    for (const char* t : textos)
        g.DefinirCelula(c++, 0, t);
    c = 0;
    for (int l : larguras)
        g.DefinirLarguraColuna(c++, l);
}

// Rows written, plus the header row and `extra`.
void FecharGrade(CGradePlanilha& g, int linhas, int extra = 0) {
    // Callers first make room for every entity and then skip some. With 10 bars of which 3 are
    // skipped, the table goes from 11 rows to 8, so no blank rows remain for the check to refuse.
    g.DefinirRowCount(linhas + 1 + extra);
    // Brings the current row back into the data rows after the table shrinks. With only the header
    // left, the inner limit is 1, so Row becomes 1 and does not land on the header.
    g.Row = std::min(std::max(g.Row, 1), std::max(1, g.RowCount() - 1));
}

} // namespace

void CGfx3D::LegendaPlanilha(const std::string& caption) {
    GradePlanilha.Caption = caption;
    ++GradePlanilha.Versao;
    EnviarMensagemGfx("Plan_Caption", caption.c_str());
}

// Single entry for the sheet commands. The meaning of the result depends on the command: a width,
// a yes or no, or whether a sheet was handled. Without a model, or for a text it does not know,
// the answer is 0.
int CGfx3D::ComandoPlanilha(const std::string& texto, std::intptr_t argumento) {
    if (!Modelo) return 0;
    CGradePlanilha& g = GradePlanilha;
    // Set before every command, so that filling, refreshing and the comparison made when applying
    // start from the model's current number format.
    DefinirFormatoValores(Modelo->FormatoNumero, Modelo->GetCasasDecimais());
    if (texto == "ATUALIZAR_LARGURA") return g.SomaLarguras();
    if (texto == "ATUAL_PROP_BARRA") return AtualizarLinhaPropriedades();
    if (texto == "PLAN_PROP") return PlanilhaPropriedades();
    if (texto == "PLAN_CONET") return PlanilhaConectividade();
    if (texto == "PLAN_COORD") return PlanilhaCoordenadas();
    if (texto == "PLAN_DIM") return PlanilhaDimensionamento();
    if (texto == "PLAN_CD") return PlanilhaCargas();
    if (texto == "PLAN_DELTA") return PlanilhaPilar();
    if (texto == "PLAN_NOMES") return 0;
    if (texto == "PLAN_VINC") return 1;
    if (texto == "PLAN_OK?") return VerificarPlanilha() ? 1 : 0;
    if (texto == "PLAN_APLICAR") {
        AplicarPlanilha();
        return 0;
    }
    // Cancelling fills the sheet again from the model, which drops the edits because none of them
    // has reached the model yet.
    if (texto == "PLAN_CANCELAR") {
        if (!OnMensagemGfx || OnMensagemGfx("PLANILHA_VISIVEL", nullptr) == 0) return 0;
        switch (g.Tag) {
        case CGradePlanilha::Propriedades:
            // The comma drops the result of the refill, so cancelling answers 0 whatever the sheet
            // returns.
            return PlanilhaPropriedades(), 0;
        case CGradePlanilha::Conectividade:
            return PlanilhaConectividade(), 0;
        case CGradePlanilha::Coordenadas:
            return PlanilhaCoordenadas(), 0;
        case CGradePlanilha::CargasDistribuidas:
            return PlanilhaCargas(), 0;
        default:
            return 0; // the design and column sheets stand as they are
        }
    }
    const bool barra = texto == "LSELECT" || texto == "_LSELECT";
    if (barra || texto == "PSELECT" || texto == "_PSELECT") {
        const bool direto = texto[0] == '_';
        // The form with the underscore takes the index from the argument, while the plain form
        // takes it from the entity of the current grid row. A row without an index gives no
        // entity.
        std::optional<int> indice =
            direto ? std::optional<int>(static_cast<int>(argumento)) : g.IndiceDaLinha(g.Row);
        CGeometria& geo = Modelo->Geometria;
        CEntidade* e = !indice ? nullptr
                       : barra ? static_cast<CEntidade*>(geo.Barras.Barra(*indice))
                               : static_cast<CEntidade*>(geo.Nos.No(*indice));
        // Runs even when no entity was found, so the command then ends with nothing selected.
        SelecionarTudo(false);
        if (e) e->Selecionado = true;
        // The underscore form only changes the selection; zooming and redrawing are left to its
        // caller.
        if (!direto) {
            ZoomSelecao();
            Redesenhar();
        }
        return 0;
    }
    return 0;
}

int CGfx3D::PlanilhaPropriedades() {
    CGradePlanilha& g = GradePlanilha;
    CListaLinhas& barras = Modelo->Geometria.Barras;
    // Tested before IniciarGrade, so a model without bars leaves the previous sheet and its tag
    // untouched. The result is still 1, because the message has already told the user.
    if (barras.Count() == 0) {
        plat::Ui().MostrarMensagem(SemBarras);
        return 1;
    }
    LegendaPlanilha("Propriedades das Barras");
    IniciarGrade(g, CGradePlanilha::Propriedades, 11, true, DicaPlanilha);
    g.DefinirLarguraColuna(0, 50);
    g.DefinirLarguraColuna(1, 100);
    for (int c = 2; c <= 10; ++c)
        g.DefinirLarguraColuna(c, 50);
    Cabecalho(g, {"Barra", "Tipo", "E", "Área", "Ix", "Iy", "Iz", "Ef. Temp.", "V", "G", "DeltaT"}, {});
    g.DefinirRowCount(barras.Count() + 1);
    // The numbers must be fresh before the rows are written: column 0 prints Numero + 1, so the
    // bar with Numero 0 appears as "1".
    barras.Renumerar();
    int r = 0;
    for (CEntidade* e : barras) {
        CLinha& b = *static_cast<CLinha*>(e);
        if (!CListaLinhas::BarraVisivel(b)) {
            b.Aux = -1;
            continue;
        }
        if (b.Tipo == TIPO_PAVIMENTO || b.Tipo == TIPO_DIAFRAGMA_RIGIDO) continue;
        // Aux keeps the bar's grid row, counted from 1 because row 0 is the header. Hidden bars
        // have -1.
        b.Aux = ++r;
        g.DefinirCelula(0, r, std::to_string(b.Numero + 1));
        g.DefinirCelula(1, r, NomeTipoBarra(static_cast<unsigned>(b.Tipo)));
        g.DefinirCelula(2, r, NumeroE(b.ModuloElasticidade));
        g.DefinirCelula(3, r, Numero(b.Dimensionamento->Area));
        const bool temperatura = b.TemperaturaIsolada != 0;
        g.DefinirCelula(7, r, temperatura ? "Sim" : "Não");
        g.DefinirCelula(10, r, temperatura ? Numero(b.DeltaT) : NaoSeAplica);
        CelulasDoGrupo(g, r, b, b.Tipo);
        // This identity, and not the bar number in column 0, is what AplicarPlanilha uses to find
        // the bar again.
        g.DefinirIdLinha(r, b.Id);
    }
    FecharGrade(g, r);
    return 1;
}

// Refreshes the current row after the user picks another type or temperature setting. It reads
// those two choices from the cells and the numbers from the bar, and leaves the bar itself
// unchanged until the sheet is applied.
int CGfx3D::AtualizarLinhaPropriedades() {
    CGradePlanilha& g = GradePlanilha;
    const int r = g.Row;
    const std::optional<int> indice = g.IndiceDaLinha(r);
    CListaLinhas& barras = Modelo->Geometria.Barras;
    if (!indice || *indice < 0 || *indice >= barras.Count()) return 0;
    const int tipo = TipoDoPicker(g.Celula(1, r));
    // Leaves before the grid is touched, so an unrecognised type keeps the row as typed.
    if (tipo == 0) return 0;
    LegendaPlanilha("Propriedades das Barras");
    g.Tag = CGradePlanilha::Propriedades;
    g.Hint = DicaPlanilha;
    const CLinha& b = *barras.Barra(*indice);
    g.DefinirCelula(0, r, std::to_string(*indice + 1));
    // The numbers come from the model again, so an edit in this row that was not applied is
    // replaced.
    g.DefinirCelula(2, r, NumeroE(b.ModuloElasticidade));
    g.DefinirCelula(3, r, Numero(b.Dimensionamento->Area));
    // The cell decides here, not the bar's stored setting, so choosing "sim" brings up DeltaT at
    // once and "não" replaces it with "---". Any other text leaves columns 7 and 10 alone.
    const std::string temperatura = plat::Aparar(g.Celula(7, r));
    if (plat::IguaisSemCaixa(temperatura, "sim")) {
        g.DefinirCelula(7, r, "Sim");
        g.DefinirCelula(10, r, Numero(b.DeltaT));
    } else if (plat::IguaisSemCaixa(temperatura, "não")) {
        g.DefinirCelula(7, r, "Não");
        g.DefinirCelula(10, r, NaoSeAplica);
    }
    CelulasDoGrupo(g, r, b, tipo);
    return 1;
}

int CGfx3D::PlanilhaConectividade() {
    CGradePlanilha& g = GradePlanilha;
    CGeometria& geo = Modelo->Geometria;
    if (geo.Barras.Count() == 0) {
        plat::Ui().MostrarMensagem(SemBarras);
        return 1;
    }
    IniciarGrade(g, CGradePlanilha::Conectividade, 3, false, DicaPlanilha);
    Cabecalho(g, {"Barra", "Pi", "Pf"}, {50, 80, 80});
    g.DefinirRowCount(geo.Barras.Count() + 1);
    geo.Barras.Renumerar();
    // Nodes are renumbered as well, since columns 1 and 2 show node numbers and AplicarPlanilha
    // later reads them as positions in the node list.
    geo.Nos.Renumerar();
    int r = 0;
    for (CEntidade* e : geo.Barras) {
        const CLinha& b = *static_cast<CLinha*>(e);
        if (!CListaLinhas::BarraVisivel(b) || b.Tipo == TIPO_PAVIMENTO || b.Tipo == TIPO_DIAFRAGMA_RIGIDO)
            continue;
        ++r;
        g.DefinirCelula(0, r, std::to_string(b.Numero + 1));
        // A missing end is shown as "0". Node numbers start at 1, so the check refuses the sheet
        // until a real node is typed there.
        g.DefinirCelula(1, r, b.NoInicial ? std::to_string(b.NoInicial->Numero + 1) : "0");
        g.DefinirCelula(2, r, b.NoFinal ? std::to_string(b.NoFinal->Numero + 1) : "0");
        g.DefinirIdLinha(r, b.Id);
    }
    FecharGrade(g, r);
    LegendaPlanilha("Conectividades");
    EnviarMensagemGfx("EXIBIR_PLANILHA", "");
    return 1;
}

int CGfx3D::PlanilhaCoordenadas() {
    CGradePlanilha& g = GradePlanilha;
    CGeometria& geo = Modelo->Geometria;
    if (geo.Nos.Count() == 0) {
        plat::Ui().MostrarMensagem(SemBarras);
        return 1;
    }
    IniciarGrade(g, CGradePlanilha::Coordenadas, 4, false, DicaPlanilha);
    Cabecalho(g, {"Nó", "X", "Y", "Z"}, {50, 80, 80, 80});
    geo.Nos.Renumerar();
    // The in-use mark is set here as the drawing sets it (ends of the bars shown): other
    // algorithms reuse Aux, and a stale mark would leave nodes out of the sheet.
    for (CEntidade* e : geo.Nos)
        e->Aux = 0;
    for (CEntidade* e : geo.Barras) {
        const CLinha& b = *static_cast<CLinha*>(e);
        if (!CListaLinhas::BarraVisivel(b)) continue;
        for (CPonto* no : {b.NoInicial, b.NoFinal})
            if (no) no->Aux = 1;
    }
    // Must follow the marking loop, so that the ends of pavement bars lose the mark even when
    // another visible bar shares them. The selection is cleared too, because a selected node would
    // otherwise still get a row.
    for (CEntidade* e : geo.Barras) {
        const CLinha& b = *static_cast<CLinha*>(e);
        if (b.Tipo != TIPO_PAVIMENTO) continue;
        for (CPonto* no : {b.NoInicial, b.NoFinal})
            if (no) {
                no->Aux = 0;
                no->Selecionado = false;
            }
    }
    g.DefinirRowCount(geo.Nos.Count() + 1);
    int r = 0;
    for (CEntidade* e : geo.Nos) {
        const CPonto& n = *static_cast<CPonto*>(e);
        // A node is listed when it is marked or selected, so a loose node can be shown by
        // selecting it. MarcaAnalise equal to 1 keeps it out in either case.
        if ((n.Aux == 0 && !n.Selecionado) || n.MarcaAnalise == 1) continue;
        ++r;
        g.DefinirCelula(0, r, std::to_string(n.Numero + 1));
        g.DefinirCelula(1, r, NumeroCoordenada(n.X));
        g.DefinirCelula(2, r, NumeroCoordenada(n.Y));
        g.DefinirCelula(3, r, NumeroCoordenada(n.Z));
        g.DefinirIdLinha(r, n.Id);
    }
    FecharGrade(g, r);
    LegendaPlanilha("Coordenadas dos Nós");
    return 1;
}

// This sheet is for reading: neither the check nor the write-back has a case for its tag, and
// cancelling leaves it as it is.
int CGfx3D::PlanilhaDimensionamento() {
    CGradePlanilha& g = GradePlanilha;
    CListaLinhas& barras = Modelo->Geometria.Barras;
    if (barras.Count() == 0) {
        plat::Ui().MostrarMensagem(SemBarras);
        return 1;
    }
    LegendaPlanilha("Dimensionamento");
    IniciarGrade(g, CGradePlanilha::Dimensionamento, 4, true, DicaDimensionamento);
    Cabecalho(g, {"Barra", "L", "Dimensionamento", "Max. Sd/Rd"}, {60, 60, 160, 60});
    g.LarguraPainel = 375;
    g.DefinirRowCount(barras.Count() + 1);
    barras.Renumerar();
    int r = 0;
    for (CEntidade* e : barras) {
        const CLinha& b = *static_cast<CLinha*>(e);
        if (!CListaLinhas::BarraVisivel(b) || b.IdVigaMista >= 1) continue;
        ++r;
        g.DefinirCelula(0, r, std::to_string(b.Numero + 1));
        g.DefinirCelula(1, r, Numero(b.Comprimento()));
        const float razao = RazaoDimensionamento(b);
        if (razao >= 0) {
            // The length is limited to the size of the field, so a name that fills the whole array
            // without a closing zero is not read past its end.
            std::string perfil(b.Dimensionamento->Perfil,
                               strnlen(b.Dimensionamento->Perfil, sizeof b.Dimensionamento->Perfil));
            // Cuts the name before " TR ", so "ABC TR 12" becomes "ABC". A name that starts with
            // "TR " has no such cut: find gives npos, the minimum picks the full size and the name
            // stays whole.
            if (Contem(perfil, "TR "))
                perfil = perfil.substr(0, std::min(perfil.find(" TR "), perfil.size()));
            g.DefinirCelula(2, r, perfil);
            // When the ratios stand at the limit, a label takes the place of the number.
            g.DefinirCelula(3, r,
                            RazoesNoLimitePerfis(*b.Dimensionamento) ? RotuloRazaoInstavel : Numero(razao));
        } else {
            g.DefinirCelula(2, r, "???");
            g.DefinirCelula(3, r, "???");
        }
        g.DefinirIdLinha(r, b.Id);
    }
    FecharGrade(g, r);
    return 1;
}

int CGfx3D::PlanilhaPilar() {
    CGradePlanilha& g = GradePlanilha;
    IniciarGrade(g, CGradePlanilha::Pilar, 2, false, DicaPlanilha);
    Cabecalho(g, {"Nó", "Delta2/Delta1"}, {80, 80});
    // A header and a "?" mean are put in place first, so the early return just below leaves a
    // complete placeholder and not an empty table.
    g.DefinirRowCount(2);
    g.DefinirCelula(0, 1, "Média");
    g.DefinirCelula(1, 1, "?");
    g.LarguraPainel = 265;
    LegendaPlanilha("--");

    if (!JanelaPrincipal || JanelaPrincipal->NumeroItens(componentes_janela::lb_B1B2) <= 0) return 0;
    // Without a handler the index is -1. When the index leads to no column, the sheet is hidden
    // instead of being filled.
    const int indice = OnMensagemGfx ? OnMensagemGfx("PEGAR_PILARDIM_INDEX", " ") : -1;
    CPilar1* pilar = Modelo->Pilares.Pilar(indice);
    if (!pilar) {
        EnviarMensagemGfx("ESCONDER_PLANILHA", "");
        return 0;
    }
    LegendaPlanilha(pilar->Nome + (pilar->DirecaoB1B2 ? "-Y" : "-X"));

    CListaPontos& nos = Modelo->Geometria.Nos;
    const auto porId = PorId(nos);
    // Room for one row per entry, plus the header and the mean. FecharGrade trims what the skipped
    // entries leave over.
    g.DefinirRowCount(pilar->Quantidade() + 2);
    int r = 0;
    double soma = 0;
    for (int i = pilar->Quantidade() - 1; i >= 0; --i) {
        S_NoPilar& entrada = *pilar->Entrada(i);
        const auto achado = porId.find(entrada.IdNo);
        // The entry points to a node that is no longer in the list. It is marked with -1 in the
        // column itself, so building this sheet can change the model's column data.
        if (achado == porId.end()) {
            entrada.IdNo = -1;
            entrada.Valor = -1;
            continue;
        }
        if (!achado->second->Visivel) continue;
        ++r;
        // A ratio that is zero or negative counts as 1, both in its own row and in the mean.
        const double razao = entrada.Razao > 0 ? entrada.Razao : 1.0;
        soma += razao;
        g.DefinirCelula(0, r, std::to_string(entrada.Valor + 1));
        g.DefinirCelula(1, r, Numero(razao));
        g.DefinirIdLinha(r, entrada.IdNo);
    }
    g.DefinirCelula(0, r + 1, "Média");
    // Only the rows written enter the mean. Ratios of 1.2, 0 and 1.4 count as 1.2, 1 and 1.4,
    // which gives 3.6 / 3 = 1.2. With no rows the cell shows "?" and the division by zero is
    // avoided.
    g.DefinirCelula(1, r + 1, r > 0 ? Numero(soma / r) : "?");
    // The extra row keeps the mean: 3 entries end with 5 rows, counting the header.
    FecharGrade(g, r, 1);
    EnviarMensagemGfx("EXIBIR_PLANILHA", "");
    return 1;
}

int CGfx3D::PlanilhaCargas() {
    CGradePlanilha& g = GradePlanilha;
    CCarregamentos& c = Modelo->Carregamentos;
    const int estado = c.GetEstadoAtual();
    // Only the loads of the current state are shown. With none, the sheet on display stays as it
    // was.
    if (c.Distribuidas.ContarNoEstado(estado) == 0) {
        EscreverMensagem("O Estado selecionado não possui cargas distribuidas.");
        return 1;
    }
    LegendaPlanilha("Cargas Distribuidas");
    IniciarGrade(g, CGradePlanilha::CargasDistribuidas, 5, true, DicaPlanilha);
    Cabecalho(g, {"Barra", "Eixo", "Forma", "Qi", "Qf"}, {50, 70, 70, 70, 70});
    g.Width = g.SomaLarguras() + 20;
    Modelo->Geometria.Barras.Renumerar();
    // Every load is reset first, including those of other states, so that after the fill a value
    // other than -1 is the grid row of a listed load.
    for (CEntidade* e : c.Distribuidas)
        e->Aux = -1;
    g.DefinirRowCount(c.Distribuidas.Count() + 1);
    int r = 0;
    for (CEntidade* e : c.Distribuidas) {
        CCDistribuida& q = *static_cast<CCDistribuida*>(e);
        if (q.Estado != estado || !q.Barra || !CListaLinhas::BarraVisivel(*q.Barra)) continue;
        const char* eixo = nullptr;
        // A load that is not a force is a torsion, so its axis is fixed to the bar's local X
        // whatever Eixo holds.
        if (!q.DeForca) {
            eixo = "X Local";
        } else {
            switch (q.Eixo) {
            case EIXO_LOCAL_Y:
                eixo = "Y Local";
                break;
            case EIXO_LOCAL_Z:
                eixo = "Z Local";
                break;
            case EIXO_GLOBAL_X:
                eixo = "X Global";
                break;
            case EIXO_GLOBAL_Y:
                eixo = "Y Global";
                break;
            case EIXO_GLOBAL_Z:
                eixo = "Z Global";
                break;
            case EIXO_GRAVIDADE:
                eixo = "Gravidade";
                break;
            default:
                break;
            }
        }
        // Skipped before the row is counted, so a load with an unknown axis leaves no gap in the
        // sheet.
        if (!eixo) continue;
        q.Aux = ++r;
        g.DefinirCelula(0, r, std::to_string(q.Barra->Numero + 1));
        g.DefinirCelula(1, r, eixo);
        g.DefinirCelula(3, r, Numero(q.Qi));
        if (!q.DeForca) {
            g.DefinirCelula(2, r, "Torsor");
            g.DefinirCelula(4, r, NaoSeAplica);
        } else if (q.Forma <= 3) {
            g.DefinirCelula(2, r, "Retangular");
            g.DefinirCelula(4, r, NaoSeAplica);
        } else {
            g.DefinirCelula(2, r, "Trapezoidal");
            g.DefinirCelula(4, r, Numero(q.Qf));
        }
        g.DefinirIdLinha(r, q.Id);
    }
    FecharGrade(g, r);
    return 1;
}

// Reads the cells and changes nothing in the model. It stops at the first problem, so the user is
// told of one row at a time.
bool CGfx3D::VerificarPlanilha() {
    const CGradePlanilha& g = GradePlanilha;
    EscreverMensagem("Verificando a consistência dos dados...");
    // Reports the grid row, which starts at 1 below the header and can differ from the number
    // shown in column 0. It returns false so that a check can report and leave in one statement.
    const auto falha = [this](int r, const std::string& texto) {
        EscreverMensagem("Linha " + std::to_string(r) + ": " + texto);
        return false;
    };
    switch (g.Tag) {
    case CGradePlanilha::Propriedades:
        for (int r = 1; r < g.RowCount(); ++r) {
            // Checked before anything is applied, so an unknown type leaves the model whole.
            if (TipoAplicavel(g.Celula(1, r)) == 0) {
                plat::Ui().MostrarMensagem("Não foi identificado o tipo da barra " + g.Celula(0, r));
                return false;
            }
            for (int c = 2; c < g.ColCount(); ++c) {
                const std::string& t = g.Celula(c, r);
                // Must come before the number test, so that a blank cell gets its own message.
                if (t.empty()) return falha(r, "Dados isuficientes");
                if (Contem(t, "--")) continue;
                // Column 7 holds the temperature choice and would fail as a number.
                if (c == 7) {
                    if (Contem(t, "Sim") || Contem(t, "Não")) continue;
                    return falha(r, "Propriedades ");
                }
                // A number is required: a mistyped cell is refused, not read as 0. Any
                // positive value passes: a section's inertia in metres is far below 0.001.
                const auto v = NumeroDaCelula(t);
                if (!v || *v <= 0) return falha(r, "Propriedades ");
            }
        }
        break;
    case CGradePlanilha::Conectividade: {
        const int nos = Modelo->Geometria.Nos.Count();
        for (int r = 1; r < g.RowCount(); ++r) {
            int n[2] = {};
            for (int c = 1; c <= 2; ++c) {
                // A node number is a whole number: "3x" or "2.5" would name node 3 or 2.
                if (!plat::LerInteiroEstrito(g.Celula(c, r))) return falha(r, "Valor inválido (" + g.Celula(c, r) + ")");
                // The strict test above must come first, because this reader takes the leading
                // digits and would accept "3x" as 3.
                n[c - 1] = InteiroInicialDaCelula(g.Celula(c, r));
                if (n[c - 1] < 1) return falha(r, "Valor menor do que 1 (" + std::to_string(n[c - 1]) + ")");
                // Numbers count from 1, so with 20 nodes "20" is accepted and "21" is refused.
                // AplicarPlanilha relies on this range when it turns the number into a list
                // position.
                if (n[c - 1] > nos)
                    return falha(r, "Valor maior do que o número de nós (" + std::to_string(n[c - 1]) + ")");
            }
            // A bar needs two different ends, or it would have no length.
            if (n[0] == n[1]) return falha(r, "Os números dos nós são iguais");
        }
        break;
    }
    case CGradePlanilha::Coordenadas:
    case CGradePlanilha::CargasDistribuidas: {
        // Skips the columns that are not numbers: the node number in the coordinates sheet; the
        // bar, axis and form in the loads sheet. Zero and negative values are accepted here,
        // unlike in the properties sheet.
        const int primeira = g.Tag == CGradePlanilha::Coordenadas ? 1 : 3;
        for (int r = 1; r < g.RowCount(); ++r)
            for (int c = primeira; c < g.ColCount(); ++c) {
                const std::string& t = g.Celula(c, r);
                if (Contem(t, "--")) continue;
                if (!NumeroDaCelula(t)) return falha(r, "Valor inválido (" + t + ")");
            }
        break;
    }
    default:
        break;
    }
    EscreverMensagem("Planilha OK");
    return true;
}

void CGfx3D::AplicarPlanilha() {
    CGradePlanilha& g = GradePlanilha;
    // Comes before SalvarDesfazer, so a refused sheet changes nothing and leaves no undo step
    // behind.
    if (!VerificarPlanilha()) return;
    CGeometria& geo = Modelo->Geometria;
    // Rows are matched by the identity kept when the sheet was built.
    const auto idDaLinha = [&g](int r) { return g.IdLinha(r); };
    // Saved once, before the first write, so a single undo takes back all the rows together.
    SalvarDesfazer();
    switch (g.Tag) {
    case CGradePlanilha::Propriedades: {
        const auto porId = PorId(geo.Barras);
        for (int r = 1; r < g.RowCount(); ++r) {
            const auto achado = porId.find(idDaLinha(r));
            // The entity was removed after the sheet was built; its row is passed over and the
            // others are still applied.
            if (achado == porId.end()) continue;
            CLinha& b = *static_cast<CLinha*>(achado->second);
            S_DadosDimensionamento& d = *b.Dimensionamento;
            const auto cel = [&](int c) -> const std::string& { return g.Celula(c, r); };
            // Stored before the section values, because the group that decides which of them are
            // written is taken from the new type further down.
            b.Tipo = TipoAplicavel(cel(1));
            AplicarCelula(cel(2), b.ModuloElasticidade, NumeroE);
            AplicarCelula(cel(3), d.Area, Numero);
            // G and V are shown and checked for every framed bar: an edit of either is kept
            // whatever the temperature setting.
            AplicarCelula(cel(8), b.Poisson, Numero);
            AplicarCelula(cel(9), b.ModuloCisalhamento, Numero);
            if (plat::IguaisSemCaixa(plat::Aparar(cel(7)), "sim")) {
                b.TemperaturaIsolada = 1;
                AplicarCelula(cel(10), b.DeltaT, Numero);
            } else {
                // DeltaT is not cleared, so its value is still there if the setting is turned on
                // again.
                b.TemperaturaIsolada = 0;
            }
            // Inertias that do not apply to the new type stay in the bar. One changed from grid to
            // truss keeps its old Ix and Iy, though the sheet then shows "---".
            const GrupoTipo grupo = GrupoDoTipo(b.Tipo);
            if (grupo == GrupoTipo::Grelha || grupo == GrupoTipo::Portico) {
                AplicarCelula(cel(4), d.Ix, Numero);
                AplicarCelula(cel(5), d.Iy, Numero);
            }
            if (grupo == GrupoTipo::Portico) AplicarCelula(cel(6), d.Iz, Numero);
        }
        break;
    }
    case CGradePlanilha::Conectividade: {
        const auto porId = PorId(geo.Barras);
        for (int r = 1; r < g.RowCount(); ++r) {
            const auto achado = porId.find(idDaLinha(r));
            if (achado == porId.end()) continue;
            CLinha& b = *static_cast<CLinha*>(achado->second);
            // The sheet counts nodes from 1 and the list from 0, so "5" takes No(4). The row's bar
            // is found by identity, but its ends are found by their present position in the node
            // list.
            CPonto* inicial = geo.Nos.No(InteiroInicialDaCelula(g.Celula(1, r)) - 1);
            CPonto* final = geo.Nos.No(InteiroInicialDaCelula(g.Celula(2, r)) - 1);
            // DefinirNos is called only when an end really changes, so unedited rows do not touch
            // their bars.
            if (inicial && final && (inicial != b.NoInicial || final != b.NoFinal))
                b.DefinirNos(inicial, final);
        }
        AtualizarTela();
        break;
    }
    case CGradePlanilha::Coordenadas: {
        const auto porId = PorId(geo.Nos);
        for (int r = 1; r < g.RowCount(); ++r) {
            const auto achado = porId.find(idDaLinha(r));
            if (achado == porId.end()) continue;
            CPonto& n = *static_cast<CPonto*>(achado->second);
            AplicarCelula(g.Celula(1, r), n.X, NumeroCoordenada);
            AplicarCelula(g.Celula(2, r), n.Y, NumeroCoordenada);
            AplicarCelula(g.Celula(3, r), n.Z, NumeroCoordenada);
        }
        AtualizarTela();
        break;
    }
    case CGradePlanilha::CargasDistribuidas: {
        const auto porId = PorId(Modelo->Carregamentos.Distribuidas);
        for (int r = 1; r < g.RowCount(); ++r) {
            const auto achado = porId.find(idDaLinha(r));
            if (achado == porId.end()) continue;
            CCDistribuida& q = *static_cast<CCDistribuida*>(achado->second);
            AplicarCelula(g.Celula(3, r), q.Qi, Numero);
            // Follows the rule used to fill the sheet: torsions and forms up to 3 show "---" for
            // Qf and have nothing to write back.
            if (q.DeForca && q.Forma >= 4) AplicarCelula(g.Celula(4, r), q.Qf, Numero);
            if (q.DeForca && q.Eixo == EIXO_GRAVIDADE) {
                // Gravity acts down whatever sign is typed, as the distributed-load command
                // stores it; a zero stays +0 (-0 would show as "-0").
                if (q.Qi != 0) q.Qi = -std::fabs(q.Qi);
                if (q.Qf != 0) q.Qf = -std::fabs(q.Qf);
            }
        }
        AtualizarTela();
        break;
    }
    default:
        break;
    }
    ModeloAlterado(1);
}
