// The tool form's distributed-load panel (load shapes by direction and kind) and its
// design-report panel (19 options kept consistent while ticked, validated on OK).
#include "F_Ferramentas.h"

#include "Ui.h"

// A box's position here is its byte index in the SET_DIM and GET_DIM arrays, so reordering or
// inserting an entry changes the meaning of every flag after it.
const std::vector<std::string_view>& CaixasRelatorio() {
    static const std::vector<std::string_view> caixas{
        "cb_comp", "cb_sol", "cb_res", "cb_sd_rd", "cb_nor", "cb_cory", "cb_corz", "cb_momx", "cb_momy", "cb_momz",
        "cb_L",    "cb_per", "cb_ei",  "cb_resul", "cb_qua", "cb_qper", "cb_aco",  "cb_qL",   "cb_peso"};
    return caixas;
}

// Same order as the code table in the keyed exchange (2, 3, 5, 6, 7, 8), which is a separate list,
// so a new direction has to be added to both.
const std::vector<std::string_view>& RadiosDirecao() {
    static const std::vector<std::string_view> radios{"rb_ly", "rb_lz", "rb_gx", "rb_gy", "rb_gz", "rb_gg"};
    return radios;
}

// ---- Distributed loads

void TFrm_Ferramentas::rb_lxClick(const std::string& sender) {
    // Row is the direction radio's Tag, column the zero-based shape. Row 0 is never used, because
    // tags outside 1 to 3 return first.
    static const bool permitidas[4][6] = {
        {false, false, false, false, false, false},
        {false, false, true, false, false, true}, // local: 3, 6
        {true, true, false, true, true, false},   // global Z, gravity: 1, 2, 4, 5
        {true, true, false, false, false, false}, // global X, Y: 1, 2
    };
    const int tag = Controle(sender).Tag;
    if (tag < 1 || tag > 3) return;
    // The permission is kept in each picture's Tag, where the shape search reads it back.
    for (int i = 0; i < 6; ++i) Controle("Img_Tipo" + std::to_string(i + 1)).Tag = permitidas[tag][i] ? 1 : 0;
    // Asking for 0 searches downwards and wraps: Tag 2 or 3 lands on shape 1, while Tag 1 finds 0
    // barred, restarts at 5 and shows shape 6.
    SelecionarFormaCarga(0);
}

// The sender's Tag sets what is enabled, but the refresh at the end reads the mark of rb_mom, so
// the radios' marks must be up to date before this runs. Passing the current shape keeps it if it
// is still permitted.
void TFrm_Ferramentas::rb_forClick(const std::string& sender) {
    const bool forca = Controle(sender).Tag != 0;
    for (const std::string_view r : RadiosDirecao()) Controle(r).Habilitado = forca;
    Controle("CSpinButton1").Habilitado = forca;
    SelecionarFormaCarga(formaMostrada_);
}

void TFrm_Ferramentas::CSpinButton1Click(bool abaixo) { SelecionarFormaCarga(formaMostrada_ + (abaixo ? 1 : -1)); }

// Takes a zero-based shape, one less than the number in the picture's name. It also refreshes the
// whole value area, so it is called even when the shape stays the same.
void TFrm_Ferramentas::SelecionarFormaCarga(std::int32_t n) {
    SControle& q0 = Controle("Lbl_Q0");
    SControle& q1 = Controle("Lbl_Q1");
    SControle& f1 = Controle("Edt_F1");
    SControle& unQ1 = Controle("Lbl_unQ1");
    q0.Top = 245;

    const bool momento = Controle("rb_mom").Marcado;
    f1.Habilitado = f1.Visivel = !momento;
    q1.Visivel = unQ1.Visivel = q0.Visivel = !momento;
    for (const char* n : {"Label41", "Label61", "Label42"}) Controle(n).Visivel = momento;
    // The Tag picks the unit text, so it must change before the labels are refilled on the next
    // line.
    Controle("Lbl_unQ0").Tag = momento ? 7 : 5;
    AtualizarRotulosUnidades(*this);
    Controle("Lbl_Q1L").Visivel = q1.Visivel;
    Controle("Lbl_Q0L").Visivel = q0.Visivel;
    if (momento) return; // a distributed moment has one value and no shape

    auto permitida = [this](int i) { return Controle("Img_Tipo" + std::to_string(i + 1)).Tag != 0; };
    int achada = -1;
    // The request's side of the current shape gives the search direction, so barred shapes are
    // skipped the way the user is stepping. With only 3 and 6 permitted and 6 shown (index 5), a
    // step down asks for 6, wraps to 0 and finds index 2, shape 3.
    if (n <= formaMostrada_) {
        if (n < 0) n = 5;
        for (int i = n; i >= 0 && achada < 0; --i)
            if (permitida(i)) achada = i;
        // Second pass over the whole range, for when nothing between the request and the end is
        // permitted.
        for (int i = 5; i >= 0 && achada < 0; --i)
            if (permitida(i)) achada = i;
    } else {
        if (n > 5) n = 0;
        for (int i = n; i <= 5 && achada < 0; ++i)
            if (permitida(i)) achada = i;
        for (int i = 0; i <= 5 && achada < 0; ++i)
            if (permitida(i)) achada = i;
    }
    // With no permitted shape, the pictures and the current shape stay as they were.
    if (achada >= 0) {
        for (int i = 0; i < 6; ++i) Controle("Img_Tipo" + std::to_string(i + 1)).Visivel = i == achada;
        formaMostrada_ = achada;
    }

    q0.Top = q1.Top = 245;
    // Indexes 0 to 2 take a single value; 3 to 5 take an initial and a final one.
    if (formaMostrada_ < 3) {
        q0.Texto = "q   ";
        f1.Visivel = q1.Visivel = unQ1.Visivel = false;
    } else {
        q0.Texto = "q   inicial";
        q0.Left = 3;
        q1.Texto = "q   final";
        q1.Left = 168;
        f1.Visivel = q1.Visivel = unQ1.Visivel = true;
    }
    // The small labels follow their parent's final position and visibility, so this runs after
    // both are settled.
    for (auto [rotulo, sub] : {std::pair{&q0, "Lbl_Q0L"}, std::pair{&q1, "Lbl_Q1L"}}) {
        SControle& l = Controle(sub);
        l.Left = rotulo->Left + 8;
        l.Top = rotulo->Top + 8;
        l.Visivel = rotulo->Visivel;
    }
}

// ---- Design-report options

namespace {
const char* const kResultados[12] = {"cb_sol",  "cb_res",  "cb_sd_rd", "cb_ei",   "cb_nor", "cb_cory",
                                     "cb_corz", "cb_momx", "cb_momy",  "cb_momz", "cb_L",   "cb_per"};
const char* const kQuantidades[4] = {"cb_qper", "cb_aco", "cb_qL", "cb_peso"};
} // namespace

// Mode 0 spreads ticks from master boxes to their details and always answers true; mode 1 checks
// the selection and answers false after telling the user what is lacking; other modes pass.
bool TFrm_Ferramentas::ValidarOpcoesRelatorio(std::int32_t modo) {
    auto marcada = [this](const char* n) { return Controle(n).Marcado; };
    if (modo == 0) {
        // Ticking runs the box's click, which re-enters here; it ends because it only ticks.
        if (marcada("cb_resul") || marcada("cb_comp")) Marcar("cb_resul", true);
        if (marcada("cb_qua") || marcada("cb_comp")) Marcar("cb_qua", true);
        // Masters are settled before the details: cb_comp alone ticks and locks cb_resul and
        // cb_qua, which then tick and lock their 12 and 4 boxes. Nothing is unticked here, so
        // clearing cb_comp unlocks the two masters but leaves them ticked.
        Controle("cb_resul").Habilitado = !marcada("cb_comp");
        Controle("cb_qua").Habilitado = !marcada("cb_comp");
        for (const char* n : kResultados) Controle(n).Habilitado = !marcada("cb_resul");
        for (const char* n : kQuantidades) Controle(n).Habilitado = !marcada("cb_qua");
        for (const char* n : kResultados)
            if (marcada(n) || marcada("cb_resul")) Marcar(n, true);
        for (const char* n : kQuantidades)
            if (marcada(n) || marcada("cb_qua")) Marcar(n, true);
        return true;
    }
    if (modo != 1) return true;

    auto alguma = [&](std::initializer_list<const char*> caixas) {
        for (const char* n : caixas)
            if (marcada(n)) return true;
        return false;
    };
    const bool linhas = alguma({"cb_sol", "cb_res", "cb_sd_rd"});
    const bool colunas = alguma({"cb_nor", "cb_cory", "cb_corz", "cb_momx", "cb_momy", "cb_momz"});
    std::vector<const char*> listadas;
    // Only the first gap is reported. The two result groups need each other: cb_nor without any of
    // cb_sol, cb_res or cb_sd_rd lists those three, even if cb_L is ticked. With neither group,
    // one of cb_L, cb_per or cb_ei is enough. Quantities are checked only once the results pass.
    if (colunas && !linhas)
        listadas = {"cb_sol", "cb_res", "cb_sd_rd"};
    else if (linhas && !colunas)
        listadas = {"cb_nor", "cb_cory", "cb_corz", "cb_momx", "cb_momy", "cb_momz"};
    else if (!linhas && !colunas && !alguma({"cb_L", "cb_per", "cb_ei"}))
        listadas = {"cb_nor", "cb_cory", "cb_corz", "cb_momx", "cb_momy", "cb_momz", "cb_L", "cb_per", "cb_ei"};
    else if (!alguma({"cb_qper", "cb_aco", "cb_qL", "cb_peso"}))
        listadas = {"cb_qper", "cb_aco", "cb_qL", "cb_peso"};
    if (listadas.empty()) return true;
    std::string mensagem = "Ao menos um dos itens abaixo deve ser selecionado!\n";
    for (const char* n : listadas) mensagem += "\n" + Controle(n).Texto;
    plat::Ui().MostrarMensagem(mensagem);
    return false;
}
