/*
 * Holds a tool form with twelve modes as named control records (text, mark, position, parent)
 * instead of widgets. The constructor fills the records and their name index, DefinirModo shows
 * the panel of one mode and sets it up, and Executar runs the form modally and reports whether OK
 * passed its checks. Clicks pass through Clicar or Marcar to AoClicar, which picks a handler by
 * control name, and the handlers enable or fill other records. Those names are the links between
 * tables, creation code and handlers, so a renamed control must change in each of them.
 */
#include "F_Ferramentas.h"
#include "F_FerramentasNomes.h"

#include "C_Modelo.h"
#include "FormatarValor.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "Ui.h"
#include "FormularioQt.h"
#include "NumeroDigitado.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <stdexcept>

// While this is null, CFormFerramentasUsado builds a private form for its own lifetime.
TFrm_Ferramentas* Frm_Ferramentas = nullptr;

// Prefers the global form; proprio_ is filled only when there is none, so the destructor frees
// only a form created here.
CFormFerramentasUsado::CFormFerramentasUsado() {
    if (!Frm_Ferramentas) proprio_ = std::make_unique<TFrm_Ferramentas>();
    form_ = Frm_Ferramentas ? Frm_Ferramentas : proprio_.get();
}

// Defaulted here, where TFrm_Ferramentas is a complete type, as unique_ptr needs in order to
// delete it.
CFormFerramentasUsado::~CFormFerramentasUsado() = default;

// The buffer goes in holding the initial text, and whatever the exchange leaves in it is the
// result, so an exchange that writes nothing returns inicial, cut to 255 characters.
std::string ObterTextoFerramentas(TFrm_Ferramentas& f, std::string_view chave, std::string_view inicial,
                                  bool vinculos) {
    // Zeroed, with the copy below stopping at 255 characters, so a terminator is always in place
    // before the exchange: an initial text of 300 characters arrives as its first 255.
    char buf[256] = {};
    // An empty view may hold no storage at all: nothing to copy then.
    if (!inicial.empty()) std::memcpy(buf, inicial.data(), std::min(inicial.size(), sizeof buf - 1));
    if (vinculos)
        f.TrocarDadosVinculos(chave, buf);
    else
        f.TrocarDados(chave, buf);
    // The bounded length keeps the read inside the buffer even if the exchange filled all 256
    // bytes without a terminator.
    return std::string(buf, strnlen(buf, sizeof buf));
}

// A view may lack a terminator and cannot be written to, hence the copy. The size passed counts
// the terminator, so the text is not held to the 256 bytes of ObterTextoFerramentas; anything the
// exchange writes into the copy is dropped.
void DefinirTextoFerramentas(TFrm_Ferramentas& f, std::string_view chave, std::string_view texto, bool vinculos) {
    std::string b(texto);
    if (vinculos)
        f.TrocarDadosVinculos(chave, b.data(), b.size() + 1);
    else
        f.TrocarDados(chave, b.data(), b.size() + 1);
}

namespace {

// Red sits in the low byte and blue in the high one, as kVermelho 0x0000FF and kAzul 0xFF0000
// show; a value written as RRGGBB would swap the two.
constexpr std::uint32_t kBranco = 0xFFFFFF;
constexpr std::uint32_t kCinza = 0x808080;
constexpr std::uint32_t kVermelho = 0x0000FF;
constexpr std::uint32_t kAzul = 0xFF0000;
constexpr std::uint32_t kVerde = 0x008000;

// Bar-type list entries and their type codes.
constexpr std::int32_t kTiposLista[] = {TIPO_TRELICA_ESPACIAL, TIPO_PORTICO_ESPACIAL,   TIPO_GRELHA,
                                        TIPO_ELEMENTO_CONCRETO, TIPO_TERCA, TIPO_CABO};

// The heights include the button strip, which CriarControles subtracts to size the panel. An empty
// panel name marks a mode that has a caption and a size but no panel.
struct SModo {
    const char* painel;
    const char* caption;
    int altura; // client height; -1: Panel6 + 332
    int largura;
};
// The row position is the mode number, and DefinirModo, Btn_OKClick and the others test modes by
// number (0, 2, 4, 11). A row inserted in the middle would shift every later mode; a new panel
// also has to be listed in Paineis.
constexpr SModo kModos[12] = {
    {"Pnl_Prop", "Propriedades", 364, 200},
    {"Pnl_Nos", "Coordenadas", 167, 166},
    {"Pnl_AcoesD", "Ações Distribuídas", 309, 345},
    {"Pnl_AcoesC", "Ações Concentradas", 233, 190},
    {"Pnl_Vinculos", "Vinculação", -1, 347},
    {"Pnl_Renum", "Renumerar", 216, 160},
    {"Pnl_Descont", "Descontinuidade", 235, 156},
    {"", "Nomear Barras", 120, 160},
    {"pnl_nsr", "Nós semi-rígidos", 262, 224},
    {"pnl_trav", "Travamento de nós", 149, 228},
    {"pnl_del_acoes", "Apagar Ações", 278, 189},
    {"Pnl_RelDim", "Relatório Dimensionamento", 505, 286},
};

// Fills one record. A tag left at 0 on a label means no unit, and AtualizarRotulosUnidades then
// leaves its text alone.
SControle Ctl(TipoControle tipo, std::string nome, std::string pai, std::string texto, int x, int y, int w,
              int h, int tag = 0) {
    SControle c;
    c.Tipo = tipo;
    c.Nome = std::move(nome);
    c.Pai = std::move(pai);
    c.Texto = std::move(texto);
    c.Left = x;
    c.Top = y;
    c.Width = w;
    c.Height = h;
    c.Tag = tag;
    // Edits get the key filter by default; the creation code switches it off for the coordinates
    // and for ed_deltat.
    c.Filtro = tipo == TipoControle::Edit;
    return c;
}

} // namespace

// ---- Creation

TFrm_Ferramentas::TFrm_Ferramentas() { CriarControles(); }

// The callers finish with the returned reference before adding the next control, so they do not
// depend on the records staying in place while the list grows. Keep to that order.
SControle& TFrm_Ferramentas::Adicionar(SControle c) {
    // Done before the push: the size is then the new record's position, and the name has not been
    // moved away yet. A repeated name would point the index at the newer record and leave the
    // older one unreachable by name.
    indice_[c.Nome] = controles_.size();
    controles_.push_back(std::move(c));
    return controles_.back();
}

// An unknown name throws instead of yielding a blank record, so a mistyped name shows at its first
// use. ExisteControle answers the same question without throwing.
SControle& TFrm_Ferramentas::Controle(std::string_view nome) {
    const auto it = indice_.find(nome);
    if (it == indice_.end()) throw std::out_of_range("controle desconhecido: " + std::string(nome));
    return controles_[it->second];
}

const SControle& TFrm_Ferramentas::Controle(std::string_view nome) const {
    // Casting const away is sound because the other overload only looks the record up; the result
    // is handed back as const.
    return const_cast<TFrm_Ferramentas*>(this)->Controle(nome);
}

bool TFrm_Ferramentas::ExisteControle(std::string_view nome) const { return indice_.count(nome) != 0; }

// DefinirModo hides and shows through this list, so a panel absent from it would keep its old
// visibility. Mode 7 has no panel and therefore no entry.
const std::vector<std::string_view>& TFrm_Ferramentas::Paineis() {
    static const std::vector<std::string_view> p{"Pnl_Prop",   "Pnl_Nos",     "Pnl_AcoesD", "Pnl_AcoesC",
                                                 "Pnl_Vinculos", "Pnl_Renum", "Pnl_Descont", "pnl_nsr",
                                                 "pnl_trav",   "pnl_del_acoes", "Pnl_RelDim"};
    return p;
}

// Gives an empty view both for a mode outside 0 to 11 and for mode 7, and callers treat the two
// alike: there is no panel to show or check.
std::string_view TFrm_Ferramentas::PainelDoModo(std::int32_t modo) {
    if (modo < 0 || modo > 11) return {};
    return kModos[modo].painel;
}

void TFrm_Ferramentas::CriarControles() {
    using T = TipoControle;
    // Panels at their design size (the client area less the button strip).
    for (int m = 0; m < 12; ++m) {
        if (!*kModos[m].painel) continue;
        // The strip is taken off again: for mode 4, stored as -1, the sum is AlturaPanel6 + 332 -
        // AlturaPanel6, so the panel is 332 high whatever the strip measures.
        const int altura = (kModos[m].altura < 0 ? AlturaPanel6 + 332 : kModos[m].altura) - AlturaPanel6;
        Adicionar(Ctl(T::Painel, kModos[m].painel, "", "", 0, 0, kModos[m].largura, altura));
    }
    CriarPropriedades();
    CriarAcoesDistribuidas();
    CriarVinculos();
    CriarOutrosPaineis();
    CriarRelatorio();
}

void TFrm_Ferramentas::CriarPropriedades() {
    using T = TipoControle;
    // The items follow the order of kTiposLista, which lets TipoBarraSelecionado turn the list
    // index straight back into a type code.
    SControle& lista = Adicionar(Ctl(T::Lista, "CmbBx_TipoViga", "Pnl_Prop", "", 8, 8, 184, 21));
    for (const std::int32_t tipo : kTiposLista)
        lista.Itens.push_back(NomeTipoBarra(static_cast<unsigned>(tipo)) + " -" +
                              SiglaTipoBarra(static_cast<unsigned>(tipo)));
    lista.Indice = 0;
    struct Linha {
        const char* edit;
        const char* rotulo;
        int tag; // unit tag; 0 none
        FonteControle fonte;
        const char* dica = "";
    };
    // The captions are the analysis's names; the hints say which local axis each value bends
    // about, since a section's "strong" value goes in Iy or Iz by the bar's axes, not by name.
    const Linha linhas[] = {
        {"Edt_ModuloElasticidade", "E", 6, FonteControle::Normal},
        {"Edt_Area", "A", 3, FonteControle::Normal},
        {"Edt_MomentoDeInercia", "Ix", 4, FonteControle::Normal,
         "Ix: constante de torção, em torno do eixo local x (o eixo da barra)"},
        {"Edt_Iy", "Iy", 4, FonteControle::Normal,
         "Iy: momento de inércia em torno do eixo local y: flexão no plano local x-z (flecha ao longo de z "
         "local, vertical numa barra horizontal sem giro)"},
        {"Edt_Iz", "Iz", 4, FonteControle::Normal,
         "Iz: momento de inércia em torno do eixo local z: flexão no plano local x-y (flecha ao longo de y "
         "local, horizontal numa barra horizontal sem giro)"},
        {"ed_ni", "n", 0, FonteControle::Simbolo},
        {"Edt_G", "G", 6, FonteControle::Normal},
    };
    // Seven rows 26 apart: the first edit is at 38 and the last, Edt_G, at 38 + 6 * 26 = 194,
    // ending at 215, just above the button at 224.
    int y = 38;
    for (const Linha& l : linhas) {
        // The part after the first underscore ties the labels to their edit: "Edt_Area" gives
        // "Lbl_Area" and "Lbl_unArea". NomeDoCampo rebuilds the first of these names to say which
        // field it refuses.
        const std::string sufixo = std::string(l.edit).substr(std::string(l.edit).find('_') + 1);
        Adicionar(Ctl(T::Rotulo, "Lbl_" + sufixo, "Pnl_Prop", l.rotulo, 12, y + 3, 24, 13)).Fonte = l.fonte;
        Adicionar(Ctl(T::Edit, l.edit, "Pnl_Prop", "0", 40, y, 90, 21)).Dica = l.dica;
        // Only ed_ni has tag 0; it has no unit, so no unit label is created for it.
        if (l.tag) Adicionar(Ctl(T::Rotulo, "Lbl_un" + sufixo, "Pnl_Prop", "", 136, y + 3, 60, 13, l.tag));
        y += 26;
    }
    Adicionar(Ctl(T::Botao, "Btn_PreDim", "Pnl_Prop", "Pré-dimensionar", 40, 224, 120, 25));
    Adicionar(Ctl(T::Caixa, "cbx_considerar", "Pnl_Prop", "Efeito da Temperatura isolada", 8, 258, 188, 17));
    Adicionar(Ctl(T::Rotulo, "Lbl_DeltaD", "Pnl_Prop", "D", 12, 287, 10, 13)).Fonte = FonteControle::Simbolo;
    Adicionar(Ctl(T::Rotulo, "Lbl_DeltaT", "Pnl_Prop", "T", 22, 287, 10, 13));
    Adicionar(Ctl(T::Edit, "ed_deltat", "Pnl_Prop", "0", 40, 284, 90, 21)).Filtro = false;
    Adicionar(Ctl(T::Rotulo, "Lbl_GrausC", "Pnl_Prop", "°c", 136, 287, 20, 13));
}

void TFrm_Ferramentas::CriarAcoesDistribuidas() {
    using T = TipoControle;
    const char* p = "Pnl_AcoesD";
    Adicionar(Ctl(T::Grupo, "gb_TipoCarregamento", p, "Tipo do Carregamento:", 8, 4, 160, 48));
    // Marked in the record itself, not through Marcar, so no click handler runs while the controls
    // are still being created.
    SControle& forca = Adicionar(Ctl(T::Radio, "rb_for", "gb_TipoCarregamento", "Força", 10, 22, 64, 17, 1));
    forca.Marcado = true;
    Adicionar(Ctl(T::Radio, "rb_mom", "gb_TipoCarregamento", "Momento", 80, 22, 74, 17, 0));

    Adicionar(Ctl(T::Grupo, "gb_Eixo", p, "Eixo de orientação:", 8, 56, 160, 164));
    struct Direcao {
        const char* nome;
        const char* texto;
        // Not a unit code here: AtualizarRotulosUnidades skips everything but labels, so a radio's
        // tag is free for other uses.
        int tag;
        std::uint32_t cor;
    };
    const Direcao direcoes[] = {
        {"rb_ly", "Local Y", 1, kAzul},   {"rb_lz", "Local Z", 1, kVerde},  {"rb_gx", "Global X", 3, kVermelho},
        {"rb_gy", "Global Y", 3, kAzul}, {"rb_gz", "Global Z", 2, kVerde}, {"rb_gg", "Gravidade", 2, kVerde},
    };
    int y = 22;
    for (const Direcao& d : direcoes) {
        Adicionar(Ctl(T::Radio, d.nome, "gb_Eixo", d.texto, 12, y, 140, 17, d.tag)).CorTexto = d.cor;
        y += 23;
    }

    Adicionar(Ctl(T::Grupo, "gb_Forma", p, "Forma do Carregamento:", 176, 4, 161, 216));
    // All six pictures take the same rectangle and are told apart by name and by their tag, 1 to
    // 6.
    for (int i = 1; i <= 6; ++i)
        Adicionar(Ctl(T::Imagem, "Img_Tipo" + std::to_string(i), "gb_Forma", "", 22, 60, 103, 72, i));
    Adicionar(Ctl(T::Giro, "CSpinButton1", "gb_Forma", "", 132, 74, 18, 44));

    Adicionar(Ctl(T::Grupo, "gb_Carregamento", p, "Carregamento:", 8, 226, 329, 48));
    // The blanks are more than room for the small "L" placed over them: NomeDoCampo looks for two
    // blanks in a row to find where the subscript belongs. With the caption trimmed, a refusal
    // would name the field "q" alone.
    Adicionar(Ctl(T::Rotulo, "Lbl_Q0", p, "q   ", 16, 245, 44, 13));
    Adicionar(Ctl(T::Rotulo, "Lbl_Q0L", p, "L", 24, 253, 8, 13)).Fonte = FonteControle::Arial;
    // Hidden at first; together the three labels read "mTL". NomeDoCampo uses them in place of
    // Lbl_Q0 when that one is hidden and Label41 is visible.
    Adicionar(Ctl(T::Rotulo, "Label41", p, "m", 16, 245, 10, 13)).Visivel = false;
    Adicionar(Ctl(T::Rotulo, "Label61", p, "T", 26, 250, 8, 13)).Visivel = false;
    Adicionar(Ctl(T::Rotulo, "Label42", p, "L", 34, 253, 8, 13)).Visivel = false;
    Adicionar(Ctl(T::Edit, "Edt_F0", p, "0", 60, 242, 56, 21));
    Adicionar(Ctl(T::Rotulo, "Lbl_unQ0", p, "", 120, 245, 46, 13, 5));
    Adicionar(Ctl(T::Rotulo, "Lbl_Q1", p, "q   final", 168, 245, 46, 13));
    Adicionar(Ctl(T::Rotulo, "Lbl_Q1L", p, "L", 176, 253, 8, 13)).Fonte = FonteControle::Arial;
    Adicionar(Ctl(T::Edit, "Edt_F1", p, "0", 218, 242, 56, 21));
    Adicionar(Ctl(T::Rotulo, "Lbl_unQ1", p, "", 278, 245, 54, 13, 5));
}

void TFrm_Ferramentas::CriarVinculos() {
    using T = TipoControle;
    const char* p = "Pnl_Vinculos";
    // ChckBx_RXClick reads this array, kMolas and kCedimentos with one index, so position d has to
    // mean the same direction in all three: X, Y, Z, then the turns about them.
    const char* const* caixas = kCaixasVinculo;
    static const char* const textosCaixas[6] = {"Desl. X", "Dels. Y", "Dels. Z", "Giro X", "Giro Y", "Giro Z"};
    Adicionar(Ctl(T::Grupo, "gb_Restricoes", p, "Restrições", 8, 4, 331, 108));
    // Displacements fill the left column and turns the right one: d = 4 (Giro Y) lands at x 96, y
    // 18 + 1 * 20 = 38.
    for (int d = 0; d < 6; ++d)
        Adicionar(Ctl(T::Caixa, caixas[d], "gb_Restricoes", textosCaixas[d], d < 3 ? 10 : 96, 18 + (d % 3) * 20, 80, 17));
    Adicionar(Ctl(T::Botao, "SpeedButton1", "gb_Restricoes", "Desmarcar Todos", 10, 80, 106, 22));
    Adicionar(Ctl(T::Rotulo, "Lbl_TipoApoio", "gb_Restricoes", "Tipo apoio", 214, 84, 60, 13));
    // These become SpeedButton2 to SpeedButton4. SpeedButtonClick picks its preset from the last
    // digit of the name, so the numbering has to stay in step with its table.
    for (int i = 0; i < 3; ++i)
        Adicionar(Ctl(T::Simbolo, "SpeedButton" + std::to_string(i + 2), "gb_Restricoes", "", 190 + i * 44, 22, 38,
                      38, i));

    struct Grupo {
        const char* nome;
        const char* texto;
        int top;
        const char* const* edits;
        const char* rotulos[6];
        // Unit codes of AtualizarRotulosUnidades: springs take force per length (5) and moment per
        // radian (8), settlements take length (1) and radians (9).
        int tags[6];
    };
    const Grupo grupos[] = {
        {"gb_Mola", "Vínculo Elástico", 116, kMolas,
         {"Kx", "Ky", "Kz", "Kgx", "Kgy", "Kgz"},
         {5, 5, 5, 8, 8, 8}},
        {"gb_Cedimentos", "Cedimentos", 222, kCedimentos,
         {"Cx", "Cy", "Cz", "Cgx", "Cgy", "Cgz"},
         {1, 1, 1, 9, 9, 9}},
    };
    for (const Grupo& g : grupos) {
        Adicionar(Ctl(T::Grupo, g.nome, p, g.texto, 8, g.top, 331, 100));
        for (int d = 0; d < 6; ++d) {
            const int x = d < 3 ? 8 : 168;
            const int y = 18 + (d % 3) * 26;
            // Cuts a prefix of four characters, while NomeDoCampo cuts after the first underscore.
            // The two find the same label only if the underscore is the fourth character, as in
            // "Edt_F0".
            const std::string sufixo = std::string(g.edits[d]).substr(4);
            Adicionar(Ctl(T::Rotulo, "Lbl_" + sufixo, g.nome, g.rotulos[d], x, y + 3, 28, 13));
            Adicionar(Ctl(T::Edit, g.edits[d], g.nome, "0", x + 30, y, 58, 21));
            Adicionar(Ctl(T::Rotulo, "Lbl_un" + sufixo, g.nome, "", x + 92, y + 3, 66, 13, g.tags[d]));
        }
    }
}

void TFrm_Ferramentas::CriarOutrosPaineis() {
    using T = TipoControle;
    // Coordinates: no key filter.
    const char* eixos[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        const int y = 16 + i * 34;
        Adicionar(Ctl(T::Rotulo, std::string("Lbl_") + eixos[i], "Pnl_Nos", std::string(eixos[i]) + ":", 14, y + 3, 20, 13));
        Adicionar(Ctl(T::Edit, std::string("Edt_") + eixos[i], "Pnl_Nos", "0", 38, y, 80, 21)).Filtro = false;
        Adicionar(Ctl(T::Rotulo, std::string("Lbl_un") + eixos[i], "Pnl_Nos", "", 122, y + 3, 40, 13, 1));
    }

    const char* forcas[6] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    const char* rotulosForcas[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
    for (int i = 0; i < 6; ++i) {
        const int y = 12 + i * 30;
        Adicionar(Ctl(T::Rotulo, std::string("Lbl_") + forcas[i], "Pnl_AcoesC", rotulosForcas[i], 14, y + 3, 22, 13));
        Adicionar(Ctl(T::Edit, std::string("Edt_") + forcas[i], "Pnl_AcoesC", "0", 40, y, 80, 21));
        // The first three rows are forces (tag 2), the rest moments (tag 7, force times length).
        Adicionar(Ctl(T::Rotulo, std::string("Lbl_un") + forcas[i], "Pnl_AcoesC", "", 126, y + 3, 60, 13, i < 3 ? 2 : 7));
    }

    // Discontinuities.
    const char* d = "Pnl_Descont";
    Adicionar(Ctl(T::Rotulo, "Lbl_Direcoes", d, "Direções orientadas", 10, 4, 140, 13));
    Adicionar(Ctl(T::Rotulo, "Lbl_EixosLocais", d, "pelos eixos locais", 10, 18, 140, 13));
    Adicionar(Ctl(T::Rotulo, "Lbl_NoI", d, "Nó i", 68, 36, 30, 13));
    Adicionar(Ctl(T::Rotulo, "Lbl_NoJ", d, "Nó j", 108, 36, 30, 13));
    const char* linhas[6] = {"x", "y", "z", "Giro x", "Giro y", "Giro z"};
    const char* sufixos[6] = {"x", "y", "z", "gx", "gy", "gz"};
    for (int i = 0; i < 6; ++i) {
        const int y = 54 + i * 20;
        const std::string s = sufixos[i];
        // The g of a turn moves in front of the end letter: "x" gives CB_ix, while "gx" gives
        // CB_gix. But_DesmarcarTodosClick spells these names out, so both places have to change
        // together.
        const std::string ci = s.size() == 1 ? "CB_i" + s : "CB_gi" + s.substr(1);
        const std::string cj = s.size() == 1 ? "CB_j" + s : "CB_gj" + s.substr(1);
        Adicionar(Ctl(T::Rotulo, "Label" + std::to_string(4 + i), d, linhas[i], 10, y + 2, 50, 13));
        Adicionar(Ctl(T::Caixa, ci, d, "", 74, y, 17, 17));
        Adicionar(Ctl(T::Caixa, cj, d, "", 114, y, 17, 17));
    }
    Adicionar(Ctl(T::Botao, "But_DesmarcarTodos", d, "Desmarcar Todos", 20, 176, 116, 24));

    // Semi-rigid nodes.
    Adicionar(Ctl(T::Grupo, "gb_Ri", "pnl_nsr", "Rigidez do nó inicial", 8, 4, 208, 52));
    Adicionar(Ctl(T::Radio, "rb_ri", "gb_Ri", "Ri", 10, 22, 40, 17)).Marcado = true;
    Adicionar(Ctl(T::Edit, "Edit1", "gb_Ri", "0", 56, 20, 80, 21));
    Adicionar(Ctl(T::Rotulo, "Lbl_unRi", "gb_Ri", "", 142, 23, 40, 13, 10));
    Adicionar(Ctl(T::Grupo, "gb_Rj", "pnl_nsr", "Rigidez do nó final", 8, 62, 208, 52));
    Adicionar(Ctl(T::Radio, "rb_rj", "gb_Rj", "Rj", 10, 22, 40, 17));
    Adicionar(Ctl(T::Edit, "Edit2", "gb_Rj", "0", 56, 20, 80, 21));
    Adicionar(Ctl(T::Rotulo, "Lbl_unRj", "gb_Rj", "", 142, 23, 40, 13, 10));
    Adicionar(Ctl(T::Rotulo, "Lbl_Legenda1", "pnl_nsr", "R=1 Ligação rígida", 12, 130, 200, 13));
    Adicionar(Ctl(T::Rotulo, "Lbl_Legenda2", "pnl_nsr", "0<R<1 Ligação semirrígida", 12, 150, 200, 13));
    Adicionar(Ctl(T::Rotulo, "Lbl_Legenda3", "pnl_nsr", "R=0 Não utiliza nós semirrígidos", 12, 170, 200, 13));
    // rb_ri and rb_rj sit in two groups, so they do not exclude each other by parent: the
    // semi-rigid rule keeps one end only.

    // Node bracing.
    Adicionar(Ctl(T::Grupo, "gb_Travar", "pnl_trav", "Travar nós", 8, 8, 212, 90));
    Adicionar(Ctl(T::Caixa, "cb_travY", "gb_Travar", "Travamento em Y Local", 12, 26, 190, 17));
    Adicionar(Ctl(T::Caixa, "cb_travZ", "gb_Travar", "Travamento em Z Local", 12, 54, 190, 17));

    // Load deletion.
    Adicionar(Ctl(T::Grupo, "gb_Apagar", "pnl_del_acoes", "Apagar ações nas direções:", 8, 4, 173, 196));
    // Despite the rb_ prefix these are created as check boxes, so several can be marked at once
    // and Clicar toggles them.
    const char* apagar[10][2] = {{"rb_del_ly", "Local Y"},   {"rb_del_lz", "Local Z"},          {"rb_del_gx", "Global X"},
                                 {"rb_del_gy", "Global Y"},  {"rb_del_gz", "Global Z"},         {"rb_del_gg", "Gravidade"},
                                 {"rb_del_mom", "Momento Torssor"}, {"cb_mx", "Momento X"}, {"cb_my", "Momento Y"},
                                 {"cb_mz", "Momento Z"}};
    for (int i = 0; i < 10; ++i)
        Adicionar(Ctl(T::Caixa, apagar[i][0], "gb_Apagar", apagar[i][1], 12, 18 + i * 17, 150, 17));
    Adicionar(Ctl(T::Botao, "btn_todas", "pnl_del_acoes", "Todas", 12, 210, 76, 25));
    Adicionar(Ctl(T::Botao, "bit_nenhuma", "pnl_del_acoes", "Nenhuma", 100, 210, 76, 25));

    // Renumbering: nothing reads it.
    Adicionar(Ctl(T::Grupo, "gb_Renumerar", "Pnl_Renum", "Renumerar", 8, 4, 144, 76));
    Adicionar(Ctl(T::Rotulo, "Lbl_Inicio", "gb_Renumerar", "Início", 10, 23, 40, 13));
    Adicionar(Ctl(T::Edit, "E_inicio", "gb_Renumerar", "1", 56, 20, 76, 21));
    Adicionar(Ctl(T::Rotulo, "Lbl_Passo", "gb_Renumerar", "Passo", 10, 49, 40, 13));
    Adicionar(Ctl(T::Edit, "E_passo", "gb_Renumerar", "1", 56, 46, 76, 21));
    SControle& ordem = Adicionar(Ctl(T::GrupoRadio, "RG_Ordem", "Pnl_Renum", "Ordem da Renumeração", 8, 84, 144, 96));
    ordem.Itens = {"À Direita", "À Esquerda", "Acima", "Abaixo"};
    ordem.Indice = 0;
}

void TFrm_Ferramentas::CriarRelatorio() {
    using T = TipoControle;
    // The tag of a check box on this panel is its position in CaixasRelatorio(). AoClicar compares
    // the name stored there with the one clicked, and a box whose tag and position differ would no
    // longer start the report check. The tags used run from 0 to 18 without a repeat.
    const char* p = "Pnl_RelDim";
    Adicionar(Ctl(T::Rotulo, "Lbl_RelDim", p, "Relatório de Dimensionamento", 8, 4, 270, 15)).Fonte = FonteControle::Negrito;
    Adicionar(Ctl(T::Caixa, "cb_comp", p, "Relatório completo", 8, 24, 200, 17, 0)).Fonte = FonteControle::Negrito;
    Adicionar(Ctl(T::Caixa, "cb_resul", p, "Resultados Completos", 8, 48, 200, 17, 13)).Fonte = FonteControle::Negrito;
    Adicionar(Ctl(T::Grupo, "gb_Linhas", p, "Linhas da tabela para exibir", 8, 70, 270, 80));
    Adicionar(Ctl(T::Caixa, "cb_sol", "gb_Linhas", "Solicitações", 10, 18, 200, 17, 1));
    Adicionar(Ctl(T::Caixa, "cb_res", "gb_Linhas", "Resistências", 10, 38, 200, 17, 2));
    Adicionar(Ctl(T::Caixa, "cb_sd_rd", "gb_Linhas", "Sd/Rd", 10, 58, 200, 17, 3));
    Adicionar(Ctl(T::Grupo, "gb_Colunas", p, "Colunas  da tabela para exibir", 8, 154, 270, 84));
    const char* colunas[6][2] = {{"cb_nor", "Normal"},       {"cb_cory", "Cortante Y"}, {"cb_corz", "Cortante Z"},
                                 {"cb_momx", "Momento X"},   {"cb_momy", "Momento Y"},  {"cb_momz", "Momento Z"}};
    // Tags 4 to 9 in table order: cb_momx (i = 3) opens the right column at x 140, y 18, with tag
    // 7.
    for (int i = 0; i < 6; ++i)
        Adicionar(Ctl(T::Caixa, colunas[i][0], "gb_Colunas", colunas[i][1], i < 3 ? 10 : 140, 18 + (i % 3) * 20, 120,
                      17, 4 + i));
    Adicionar(Ctl(T::Caixa, "cb_ei", p, "Equações de Interação", 18, 244, 200, 17, 12));
    Adicionar(Ctl(T::Caixa, "cb_L", p, "Comprimento da Barra", 18, 264, 200, 17, 10));
    Adicionar(Ctl(T::Caixa, "cb_per", p, "Perfil", 18, 284, 200, 17, 11));
    Adicionar(Ctl(T::Caixa, "cb_qua", p, "Quantitativos Completos", 8, 312, 200, 17, 14));
    Adicionar(Ctl(T::Grupo, "gb_Quantitativos", p, "", 8, 334, 270, 102));
    Adicionar(Ctl(T::Caixa, "cb_qper", "gb_Quantitativos", "Perfil", 10, 12, 200, 17, 15));
    Adicionar(Ctl(T::Caixa, "cb_aco", "gb_Quantitativos", "Aço", 10, 32, 200, 17, 16));
    Adicionar(Ctl(T::Caixa, "cb_qL", "gb_Quantitativos", "Comprimento da Barra", 10, 52, 200, 17, 17));
    Adicionar(Ctl(T::Caixa, "cb_peso", "gb_Quantitativos", "Peso", 10, 72, 200, 17, 18));
}

// ---- Modes

void TFrm_Ferramentas::DefinirModo(std::int32_t modo) {
    // Empty for mode 7 and for unknown modes; no panel matches it then, so the loop hides them
    // all.
    const std::string_view painelModo = PainelDoModo(modo);
    for (const std::string_view p : Paineis()) {
        SControle& c = Controle(p);
        c.Visivel = p == painelModo;
        // For the other panels the enabled state follows visibility; pnl_trav keeps the state it
        // already had, whichever mode is chosen.
        if (p != "pnl_trav") c.Habilitado = c.Visivel;
    }
    // Stands only for a mode outside 0 to 11, which also keeps the previous caption and height; a
    // known mode replaces it with its own width.
    ClientWidth = 160;
    if (modo >= 0 && modo <= 11) {
        const SModo& m = kModos[modo];
        if (!painelModo.empty()) {
            Controle(painelModo).Left = 0;
            Controle(painelModo).Top = 0;
        }
        Caption = m.caption;
        ClientHeight = m.altura < 0 ? AlturaPanel6 + 332 : m.altura;
        ClientWidth = m.largura;
        // Three modes need set-up beyond showing the panel: the property edits have to match the
        // bar type, the distributed load starts from its first shape and the local Y axis, and the
        // support edits have to match their boxes.
        if (modo == 0) {
            HabilitarPropriedades();
        } else if (modo == 2) {
            SelecionarFormaCarga(0);
            // Marcar returns early if rb_ly is already marked, so its handler runs here only when
            // the mark really changes.
            Marcar("rb_ly", true);
        } else if (modo == 4) {
            // Null stands for all six directions. Outside Executar ativa_ is false, so the spring
            // texts of free directions survive this call.
            ChckBx_RXClick(nullptr);
        }
    }
    // Assigned after the set-up, so the calls above run while Modo still holds the previous mode.
    Modo = modo;
    // Centres the form in the work area: with 1000 of height and a form of 364, Top is 318. A form
    // larger than the area gets a negative position.
    Top = static_cast<int>((AreaTrabalhoAltura - ClientHeight) * 0.5);
    Left = static_cast<int>((AreaTrabalhoLargura - ClientWidth) * 0.5);
}

int TFrm_Ferramentas::ExecutarSemJanela() {
    // No window of the shell: a bare form with the two buttons, so that the platform's UI
    // service (a script in a batch run) answers for it as it would for the real one.
    QDialog formulario;
    formulario.setObjectName("Frm_Ferramentas");
    formulario.setWindowTitle(plat::AnsiParaQString(Caption));
    auto* ok = new QPushButton(plat::AnsiParaQString("&OK"), &formulario);
    ok->setObjectName("Btn_OK");
    ok->setDefault(true);
    auto* cancelar = new QPushButton(plat::AnsiParaQString("&Cancelar"), &formulario);
    cancelar->setObjectName("Btn_Cancel");
    auto* botoes = new QHBoxLayout(&formulario);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    // Accepts only when the checks pass, so a refused OK leaves the dialog open. Capturing the
    // local dialog by reference works because the modal run ends before this method returns.
    QObject::connect(ok, &QPushButton::clicked, &formulario, [this, &formulario] {
        if (Btn_OKClick()) formulario.accept();
    });
    QObject::connect(cancelar, &QPushButton::clicked, &formulario, &QDialog::reject);
    return plat::ExecutarModal(formulario);
}

// Returns Confirmado, not the modal result: a window can come back with OK although the checks
// refused, and only Btn_OKClick sets the flag.
bool TFrm_Ferramentas::Executar() {
    Confirmado = false;
    okPressionado_ = false;
    // True only during the run. ChckBx_RXClick reads it to tell a user's unticking from the set-up
    // done by DefinirModo.
    ativa_ = true;
    int resultado = plat::IDCANCEL;
    try {
        resultado = janela_ ? janela_->ExecutarModal() : ExecutarSemJanela();
    } catch (...) {
        // Without this reset an exception would leave the form marked as running, and the next
        // set-up would clear the springs written by a command.
        ativa_ = false;
        throw;
    }
    // A scripted OK that did not press the button presses it now, with its checks.
    if (resultado == plat::IDOK && !okPressionado_) Btn_OKClick();
    // Lowered only after the late OK press above, so the checks run with the form still counted as
    // active.
    ativa_ = false;
    return Confirmado;
}

bool TFrm_Ferramentas::Btn_OKClick() {
    // Set before the checks, so that Executar does not repeat a press that was already made and
    // refused, with its message shown twice.
    okPressionado_ = true;
    // A text read as the number it starts with ("1,5" as 1) would store what nobody typed.
    if (const std::string recusa = RecusaNumerica(); !recusa.empty()) {
        plat::Ui().MostrarMensagem(recusa);
        return false;
    }
    if (Modo == 11 && !ValidarOpcoesRelatorio(1)) return false;
    // An empty callback is skipped. It runs last, so it sees edits that have passed the numeric
    // check, and its refusal keeps Confirmado false.
    if (ValidarOK && !ValidarOK()) return false;
    Confirmado = true;
    return true;
}

// ---- Numbers typed

namespace {

// The keyed exchange hands a command at most this many characters of an edit.
constexpr std::size_t MaximoTextoTroca = 255;

} // namespace

std::string TFrm_Ferramentas::NomeDoCampo(std::string_view edit) const {
    // The value of a distributed load is named as its caption shows it: the caption leaves
    // blanks where its small subscript label sits ("q   inicial" under "L"), so the name joins
    // the subscript to the symbol; a moment shows its own symbol "m" with "T" and "L" instead.
    if (edit == "Edt_F0" || edit == "Edt_F1") {
        const std::string rotulo = edit == "Edt_F0" ? "Lbl_Q0" : "Lbl_Q1";
        // Applies to the first value only, and joins the three labels into "mTL".
        if (rotulo == "Lbl_Q0" && !Controle("Lbl_Q0").Visivel && Controle("Label41").Visivel)
            return Controle("Label41").Texto + Controle("Label61").Texto + Controle("Label42").Texto;
        const std::string legenda = Controle(rotulo).Texto;
        // For "q   final" the gap is found at 1: the symbol "q" takes the subscript "L", the
        // trimmed rest is "final", and the name becomes "qL final". A caption without two blanks
        // in a row is returned whole.
        const std::size_t lacuna = legenda.find("  ");
        if (lacuna == std::string::npos) return legenda;
        const std::string resto = plat::Aparar(legenda.substr(lacuna));
        const std::string nome = legenda.substr(0, lacuna) + Controle(rotulo + "L").Texto;
        return resto.empty() ? nome : nome + " " + resto;
    }
    // Captions in the symbol font (ν, ΔT) have no letters of the code page; the semi-rigid
    // factors are named by their radios.
    if (edit == "ed_ni") return "ni";
    if (edit == "ed_deltat") return "Delta T";
    if (edit == "Edit1") return Controle("rb_ri").Texto;
    if (edit == "Edit2") return Controle("rb_rj").Texto;
    if (edit == "E_inicio") return Controle("Lbl_Inicio").Texto;
    if (edit == "E_passo") return Controle("Lbl_Passo").Texto;
    // Elsewhere the label "Lbl_" + the edit's name after its prefix ("Edt_FX": "Fx", "X:").
    const std::size_t traco = edit.find('_');
    const std::string rotulo = "Lbl_" + std::string(edit.substr(traco == std::string_view::npos ? 0 : traco + 1));
    // An edit with no such label is named by its own control name; asking Controle for the label
    // would throw.
    if (!ExisteControle(rotulo)) return std::string(edit);
    std::string nome = plat::Aparar(Controle(rotulo).Texto);
    while (!nome.empty() && nome.back() == ':') nome.pop_back();
    return nome;
}

// Goes through the edits in creation order and returns the first refusal, or "" when all pass. A
// mode without a panel has nothing to check.
std::string TFrm_Ferramentas::RecusaNumerica() const {
    const std::string_view painel = PainelDoModo(Modo);
    if (painel.empty()) return {};
    // On the panel shown, and shown itself: its control and every group it sits in.
    const auto mostrado = [&](const SControle& c) {
        // Climbs from the control to its root: Edit1 leads to gb_Ri, then to pnl_nsr, whose empty
        // parent ends the walk. One hidden ancestor is enough to leave the edit out, as is a root
        // that is not the panel of the mode.
        for (const SControle* p = &c;; p = &Controle(p->Pai)) {
            if (!p->Visivel) return false;
            if (p->Pai.empty()) return p->Nome == painel;
            // Tested before the loop steps up, because Controle throws on an unknown parent.
            if (!ExisteControle(p->Pai)) return false;
        }
    };
    for (const SControle& c : controles_) {
        // A disabled edit is not the user's to mend: a text there that is no number leaves its
        // value as it was (TextoParaReal).
        if (c.Tipo != TipoControle::Edit || !c.Habilitado || !mostrado(c)) continue;
        // A blank edit is not refused.
        if (plat::Aparar(c.Texto).empty()) continue;
        // The renumbering start and step are checked as whole numbers, the other edits as reals.
        const bool inteiro = c.Nome == "E_inicio" || c.Nome == "E_passo";
        // A longer text would reach the command cut short: refused, shown by its start.
        const std::string texto = c.Texto.size() <= MaximoTextoTroca ? c.Texto : c.Texto.substr(0, 40) + "...";
        if (std::string recusa = RecusaNumeroDigitado(NomeDoCampo(c.Nome), texto, inteiro); !recusa.empty())
            return recusa;
    }
    return {};
}

// ---- Controls as code and the user change them

void TFrm_Ferramentas::Marcar(std::string_view nome, bool marcado) {
    SControle& c = Controle(nome);
    // A mark that does not change runs no handler. SpeedButtonClick relies on this: only the boxes
    // its preset really alters touch their edits.
    if (c.Marcado == marcado) return;
    if (c.Tipo == TipoControle::Radio) {
        c.Marcado = marcado;
        // Clearing a radio from code leaves its group with none marked and runs no handler.
        if (!marcado) return;
        // Radios exclude each other by parent. The ones cleared here get no click of their own, so
        // the handler of the newly marked radio has to deal with the whole group.
        for (SControle& outro : controles_)
            if (outro.Tipo == TipoControle::Radio && outro.Pai == c.Pai && outro.Nome != c.Nome) outro.Marcado = false;
    } else {
        c.Marcado = marcado;
    }
    // Comes after the marks have changed, because the handlers read the new state from the
    // records.
    AoClicar(std::string(nome));
}

// Acts as the user would: a disabled or hidden control ignores the click, whereas Marcar works on
// it all the same. A check box toggles, a radio can only be switched on, and other kinds go
// straight to their handler.
void TFrm_Ferramentas::Clicar(std::string_view nome) {
    SControle& c = Controle(nome);
    if (!c.Habilitado || !c.Visivel) return;
    if (c.Tipo == TipoControle::Caixa)
        Marcar(nome, !c.Marcado);
    else if (c.Tipo == TipoControle::Radio)
        Marcar(nome, true);
    else
        AoClicar(std::string(nome));
}

// Stores the text as given, without passing it through OnEdts_KeyPress. Only the two inputs of the
// G formula set off a recalculation.
void TFrm_Ferramentas::Digitar(std::string_view nome, std::string_view texto) {
    SControle& c = Controle(nome);
    c.Texto = texto;
    if (nome == "Edt_ModuloElasticidade" || nome == "ed_ni") Edt_ModuloElasticidadeKeyUp();
}

void TFrm_Ferramentas::Escolher(std::string_view nome, int indice) {
    SControle& c = Controle(nome);
    // Stored unchecked; for the bar-type list, TipoBarraSelecionado puts an index out of range
    // back to 0.
    c.Indice = indice;
    if (nome == "CmbBx_TipoViga") HabilitarPropriedades();
}

// The first branch that matches wins, and a name that matches none does nothing. A new control
// with behaviour needs a branch here, since creating its record alone does not connect it to a
// handler.
void TFrm_Ferramentas::AoClicar(const std::string& nome) {
    const SControle& c = Controle(nome);
    if (nome == "cbx_considerar") {
        cbx_considerarClick();
    } else if (nome.rfind("ChckBx_R", 0) == 0) {
        // Passing the name limits the update to the direction clicked; a null pointer would
        // refresh all six.
        ChckBx_RXClick(&nome);
    } else if (nome == "rb_ri" || nome == "rb_rj") {
        rb_riClick();
    } else if (c.Pai == "gb_Eixo") {
        rb_lxClick(nome);
    } else if (nome == "rb_for" || nome == "rb_mom") {
        rb_forClick(nome);
    } else if (c.Tipo == TipoControle::Caixa && c.Tag >= 0 && c.Tag < NumeroOpcoesRelatorio &&
               CaixasRelatorio()[static_cast<std::size_t>(c.Tag)] == nome) {
        // The tag is checked against the range before it serves as an index. The name comparison
        // matters too: cb_travY is also a check box with tag 0, the tag of cb_comp.
        ValidarOpcoesRelatorio(0);
    } else if (nome.rfind("SpeedButton", 0) == 0) {
        SpeedButtonClick(nome);
    } else if (nome == "But_DesmarcarTodos") {
        But_DesmarcarTodosClick();
    } else if (nome == "btn_todas") {
        btn_todasClick();
    } else if (nome == "bit_nenhuma") {
        bit_nenhumaClick();
    } else if (nome == "Btn_PreDim") {
        Btn_PreDimClick();
    }
}

// ---- Value rules

void TFrm_Ferramentas::HabilitarEdicao(std::string_view controle, bool ligado) {
    // Changes the enabled flag and the background together, so that a grey edit is one the user
    // cannot type in. Setting Habilitado alone would let the two drift apart.
    SControle& c = Controle(controle);
    c.Habilitado = ligado;
    c.CorFundo = ligado ? kBranco : kCinza;
}

void TFrm_Ferramentas::SelecionarTipoBarra(std::int32_t tipo) {
    // A type that is not in the list falls back to the first entry, the space truss.
    int indice = 0;
    for (int i = 0; i < 6; ++i)
        if (kTiposLista[i] == tipo) indice = i;
    Controle("CmbBx_TipoViga").Indice = indice;
    HabilitarPropriedades();
}

std::int32_t TFrm_Ferramentas::TipoBarraSelecionado() {
    SControle& lista = Controle("CmbBx_TipoViga");
    // Repairs the stored index as well as the result: with nothing chosen (-1) the list is left on
    // entry 0.
    if (lista.Indice < 0 || lista.Indice >= static_cast<int>(lista.Itens.size())) lista.Indice = 0;
    return kTiposLista[lista.Indice];
}

void TFrm_Ferramentas::HabilitarPropriedades() {
    HabilitarEdicao("Edt_Area", true);
    HabilitarEdicao("Edt_ModuloElasticidade", true);
    // Everything is on unless the type switches it off: a grid loses A and Iz, while a truss or a
    // cable keeps only E and A. E has no flag because each type uses it.
    bool a = true, ix = true, iy = true, iz = true, g = true;
    switch (TipoBarraSelecionado()) {
    case TIPO_GRELHA:
        a = iz = false;
        break;
    case TIPO_TRELICA_ESPACIAL:
    case TIPO_CABO:
        ix = iy = iz = g = false;
        break;
    default:
        break;
    }
    HabilitarEdicao("Edt_Area", a);
    HabilitarEdicao("Edt_MomentoDeInercia", ix);
    HabilitarEdicao("Edt_Iy", iy);
    HabilitarEdicao("Edt_Iz", iz);
    HabilitarEdicao("Edt_G", g);
    // Follows G, which is calculated from it, so the recalculation in Edt_ModuloElasticidadeKeyUp
    // stops for types that have no G.
    HabilitarEdicao("ed_ni", Controle("Edt_G").Habilitado);
}

void TFrm_Ferramentas::Edt_ModuloElasticidadeKeyUp() {
    // For a truss or a cable G is disabled, and its text must not change behind the user's back.
    if (!Controle("ed_ni").Habilitado) return;
    const float e = TextoParaFloat(Controle("Edt_ModuloElasticidade").Texto);
    const float ni = TextoParaFloat(Controle("ed_ni").Texto);
    // The isotropic relation G = E / (2 (1 + ν)): with E = 20500 and ν = 0.3 the divisor is 2.6
    // and G comes to about 7884.6.
    const float divisor = (1.0f + ni) * 2.0f;
    if (divisor == 0.0f) return; // ν = -1: G keeps its text
    const float g = e / divisor;
    Controle("Edt_G").Texto = FormatarNumero(g, "#.#");
}

void TFrm_Ferramentas::cbx_considerarClick() { HabilitarEdicao("ed_deltat", Controle("cbx_considerar").Marcado); }

void TFrm_Ferramentas::ChckBx_RXClick(const std::string* sender) {
    for (int d = 0; d < 6; ++d) {
        // A given sender restricts the loop to its own direction; null lets all six through.
        if (sender && *sender != kCaixasVinculo[d]) continue;
        const bool preso = Controle(kCaixasVinculo[d]).Marcado;
        // A direction is either held or elastic: a held one accepts a settlement and locks its
        // spring, a free one accepts a spring and locks its settlement.
        HabilitarEdicao(kMolas[d], !preso);
        HabilitarEdicao(kCedimentos[d], preso);
        // Only the user's unticking clears the spring: what a command wrote before the run
        // survives the set-up.
        if (preso)
            Controle(kMolas[d]).Texto = "1";
        else if (ativa_)
            Controle(kMolas[d]).Texto = "0";
    }
}

void TFrm_Ferramentas::SpeedButtonClick(const std::string& sender) {
    // One row per button, with columns in the order of kCaixasVinculo. SpeedButton1 frees
    // everything, 2 holds everything, 3 holds only the displacements, and 4 holds displacements Y
    // and Z.
    static const bool estados[4][6] = {
        {false, false, false, false, false, false},
        {true, true, true, true, true, true},
        {true, true, true, false, false, false},
        {false, true, true, false, false, false},
    };
    // The last character selects the row: "SpeedButton3" gives '3' - '1' = 2. Any other ending
    // falls outside 0 to 3 and is ignored.
    const int botao = sender.back() - '1';
    if (botao < 0 || botao > 3) return;
    // Goes through Marcar so that each box that changes also updates its spring and settlement
    // edits.
    for (int d = 0; d < 6; ++d) Marcar(kCaixasVinculo[d], estados[botao][d]);
}

void TFrm_Ferramentas::rb_riClick() {
    const bool ri = Controle("rb_ri").Marcado;
    const bool rj = Controle("rb_rj").Marcado;
    HabilitarEdicao("Edit1", ri);
    HabilitarEdicao("Edit2", rj);
    // An end that is not selected goes back to 0, which the legend on the panel gives as the value
    // for not using semi-rigid nodes.
    if (!ri) Controle("Edit1").Texto = "0";
    if (!rj) Controle("Edit2").Texto = "0";
}

void TFrm_Ferramentas::But_DesmarcarTodosClick() {
    for (const char* n : {"CB_ix", "CB_iy", "CB_iz", "CB_gix", "CB_giy", "CB_giz", "CB_jx", "CB_jy", "CB_jz", "CB_gjx",
                          "CB_gjy", "CB_gjz"})
        Controle(n).Marcado = false;
}

namespace {
// The boxes that btn_todas and bit_nenhuma act on; rb_del_mom is not among them and keeps its mark
// under both buttons.
const char* const kCaixasApagar[9] = {"rb_del_ly", "rb_del_lz", "rb_del_gx", "rb_del_gy", "rb_del_gz",
                                      "rb_del_gg", "cb_mx",     "cb_my",     "cb_mz"};
} // namespace

void TFrm_Ferramentas::btn_todasClick() {
    // Copies the enabled state into the mark, so a disabled box ends up unmarked even if it was
    // marked before.
    for (const char* n : kCaixasApagar) Controle(n).Marcado = Controle(n).Habilitado;
}

void TFrm_Ferramentas::bit_nenhumaClick() {
    for (const char* n : kCaixasApagar) Controle(n).Marcado = false;
}

void TFrm_Ferramentas::Btn_PreDimClick() {
    // With no model or no design routine connected the button does nothing and shows no message.
    if (!Modelo || !Dimensionar) return;
    CListaLinhas& barras = Modelo->Geometria.Barras;
    const CLinha* primeira = nullptr;
    // The first selected bar with a design record supplies the section shown in the edits, even
    // when several bars are selected.
    for (int i = 0; i < barras.Quantidade() && !primeira; ++i)
        if (const CLinha* b = barras.Barra(i); b && b->Selecionado && b->Dimensionamento) primeira = b;
    constexpr const char* NaoPode = "Não foi possível pré-dimensionar: ";
    if (!primeira) {
        plat::Ui().MostrarMensagem(std::string(NaoPode) + "nenhuma barra selecionada.");
        return;
    }
    // The run fills the records; they get their values back once the edits hold the section,
    // so that only OK writes it, as one undo step, and Cancel leaves the model as it was.
    std::vector<std::pair<CLinha*, S_DadosDimensionamento>> antes;
    for (int i = 0; i < barras.Quantidade(); ++i)
        if (CLinha* b = barras.Barra(i); b && b->Selecionado && b->Dimensionamento)
            antes.emplace_back(b, *b->Dimensionamento);
    // Only a run that designed (1: no section changed, 2: some changed) has values to copy;
    // 0 designed nothing (the run said why) and a negative answer is a missing library.
    const int r = Dimensionar(*Modelo, 4);
    if (r == -3) plat::Ui().MostrarMensagem(std::string(NaoPode) + "a biblioteca de perfis não foi carregada.");
    if (r < -3) plat::Ui().MostrarMensagem(std::string(NaoPode) + "a biblioteca de perfis está incompleta.");
    // The edits have to be filled before the loop at the end, which puts the old records back and
    // wipes the designed values.
    if (r > 0) {
        const S_DadosDimensionamento* d = primeira->Dimensionamento.get();
        // The edits show the values rounded; OK writes the profile's own unless the user
        // typed over them.
        for (const auto& [edit, valor] : {std::pair{"Edt_Area", d->Area}, std::pair{"Edt_MomentoDeInercia", d->Ix},
                                          std::pair{"Edt_Iy", d->Iy}, std::pair{"Edt_Iz", d->Iz}}) {
            const std::string texto = FormatarValor(valor);
            Controle(edit).Texto = texto;
            // Keeping the shown text beside the full value makes it possible to tell later whether
            // the edit still holds what was put there.
            exatos_[edit] = {texto, valor};
        }
        // The section is the bar's profile's: a new bar's is one the engineer never chose.
        const std::string perfil(d->Perfil, strnlen(d->Perfil, sizeof d->Perfil));
        if (perfil == PerfilPadrao)
            plat::Ui().MostrarMensagem("Seção do perfil " + perfil + ", o perfil padrão das barras novas.");
    }
    // Runs whatever the result was, so a run that failed halfway leaves no altered record behind
    // either. The pointer is tested again in case the run dropped a record.
    for (auto& [b, d] : antes)
        if (b->Dimensionamento) *b->Dimensionamento = d;
}

// Returns the character to insert, or 0 to swallow the key; a comma becomes a decimal point. It
// judges single characters, not the number: "1-2" gets through, and it is RecusaNumerica that
// looks at the whole text on OK.
char TFrm_Ferramentas::OnEdts_KeyPress(char tecla) {
    if (tecla == ',') return '.';
    if (tecla == '\b') return tecla;
    for (const char c : std::string_view("-0123456789.Ee"))
        if (c == tecla) return tecla;
    return 0;
}

// ---- Unit labels

void AtualizarRotulosUnidades(TFrm_Ferramentas& form, std::string_view comprimento, std::string_view forca) {
    // Each label's tag chooses how the two unit names combine: with "cm" and "kN", tag 3 gives
    // cm², tag 5 kN/cm and tag 8 kN·cm/rad. The texts are single-byte, with \xB2 as the
    // superscript two and \xB7 as the middle dot.
    const std::string l(comprimento), f(forca);
    for (const SControle& c : form.Controles()) {
        if (c.Tipo != TipoControle::Rotulo) continue;
        std::string texto;
        switch (c.Tag) {
        case 1: texto = l; break;
        case 2: texto = f; break;
        case 3: texto = l + "\xB2"; break;
        case 4: texto = l + "4"; break;
        case 5: texto = f + "/" + l; break;
        case 6: texto = f + "/" + l + "\xB2"; break;
        case 7: texto = f + "\xB7" + l; break;
        case 8: texto = f + "\xB7" + l + "/rad"; break;
        case 9: texto = "rad"; break;
        case 10: texto = "0->1"; break;
        // This continue belongs to the for loop, so a label without a unit code skips the
        // assignment and keeps its caption.
        default: continue;
        }
        // Written through the name lookup because the loop sees the records as const. No record is
        // added, so the iteration stays valid.
        form.Controle(c.Nome).Texto = texto;
    }
}

// Labels are not refreshed by themselves: after a change of the current units this has to be
// called again.
void AtualizarRotulosUnidades(TFrm_Ferramentas& form) {
    AtualizarRotulosUnidades(form, UnidadeParaTexto(UnidadeComprimentoAtual), UnidadeParaTexto(UnidadeForcaAtual));
}

// Reads the number a text starts with: leading white space, one optional sign, then digits up to
// the first other character. "12abc" gives 12, and a text without leading digits, or an empty one,
// gives 0.
std::int32_t LerInteiroInicial(std::string_view texto) {
    std::size_t i = 0;
    while (i < texto.size() && (texto[i] == ' ' || (texto[i] >= '\t' && texto[i] <= '\r'))) ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
    std::int64_t v = 0;
    // The 64-bit total stops growing once it has passed INT32_MAX, so even a very long run of
    // digits cannot overflow it, while the remaining digits are still consumed.
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i)
        if (v <= INT32_MAX) v = v * 10 + (texto[i] - '0'); // past the range it stays out of range
    // Limits the magnitude before the sign is applied: "9999999999" gives 2147483647, and with a
    // minus sign -2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
    return static_cast<std::int32_t>(negativo ? -v : v);
}
