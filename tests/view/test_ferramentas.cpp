// The tool form without a window: modes and panels, value rules, the keyed exchange, the load
// shapes and the design-report options, and the modal run through the scripted UI.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../platform/AplicacaoTeste.h"
#include "C_Modelo.h"
#include "F_Ferramentas.h"
#include "FormatarValor.h"
#include "U_unidades.h"
#include "UiRoteiro.h"
#include "FormularioQt.h"

namespace {

// The form is driven without being shown, through its control records and its keyed exchange. The
// scripted UI receives messages and modal runs, so no test waits for a person.
class FerramentasTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoDeTeste();
        plat::DefinirUi(&ui);
        // The units are globals, and the unit label test leaves them at metre and kilonewton.
        // Setting them here keeps the other tests independent of the order in which they run.
        UnidadeComprimentoAtual = UNID_CM;
        UnidadeForcaAtual = UNID_KGF;
    }
    // The service points to a member of this fixture, which is destroyed after this call, so the
    // pointer must not stay registered.
    void TearDown() override { plat::DefinirUi(nullptr); }

    // The preset tells a key that answers with an empty text from one that does not answer: the
    // first overwrites the preset, the second leaves it. It must fit into 64 bytes with its
    // terminator.
    std::string Obter(std::string_view chave, const char* preset = "") {
        char buf[64];
        std::strcpy(buf, preset);
        f.TrocarDados(chave, buf);
        return buf;
    }
    // The exchange takes a writable buffer, so the text is copied first. The size includes the
    // terminator that std::string keeps after its last character.
    void Definir(std::string_view chave, const char* valor) {
        std::string b(valor);
        f.TrocarDados(chave, b.data(), b.size() + 1);
    }
    bool Marcada(std::string_view n) const { return f.Controle(n).Marcado; }
    bool Ligado(std::string_view n) const { return f.Controle(n).Habilitado; }
    bool Visivel(std::string_view n) const { return f.Controle(n).Visivel; }
    std::string Texto(std::string_view n) const { return f.Controle(n).Texto; }
    // The UI record also holds other kinds of entry, such as the dialogs that were run, so only
    // message texts are kept, in the order they were shown.
    std::vector<std::string> Mensagens() const {
        std::vector<std::string> r;
        for (const auto& t : ui.Mostrados())
            if (t.tipo == plat::TipoTexto::Mensagem) r.push_back(t.texto);
        return r;
    }

    plat::UiRoteiro ui;
    TFrm_Ferramentas f;
};

// Every edit key: a SET key puts the text unchanged into its edit (no filter, no parsing) and
// the GET key gives it back whole.
TEST_F(FerramentasTeste, ChavesDeEditTrocamOTextoSemMudanca) {
    struct Linha {
        const char* definir;
        const char* obter;
        const char* edit;
    };
    // Each row ties a SET key, its GET key and the edit behind both. The edit is checked by name,
    // since two keys crossed in the same way would still agree with each other.
    const Linha linhas[] = {
        {"PRO_A", "GET_PRO_A", "Edt_Area"},           {"PRO_E", "GET_PRO_E", "Edt_ModuloElasticidade"},
        {"PRO_I", "GET_PRO_I", "Edt_MomentoDeInercia"}, {"PRO_IY", "GET_PRO_IY", "Edt_Iy"},
        {"PRO_IZ", "GET_PRO_IZ", "Edt_Iz"},           {"PRO_G", "GET_PRO_G", "Edt_G"},
        {"PRO_NI", "GET_PRO_NI", "ed_ni"},            {"PRO_DELTAT", "GET_PRO_DELTAT", "ed_deltat"},
        {"NSR_RI", "GET_NSR_RI", "Edit1"},            {"NSR_RJ", "GET_NSR_RJ", "Edit2"},
        {"CRD_X", "GET_CRD_X", "Edt_X"},              {"CRD_Y", "GET_CRD_Y", "Edt_Y"},
        {"CRD_Z", "GET_CRD_Z", "Edt_Z"},              {"CC_FX", "GET_CC_FX", "Edt_FX"},
        {"CC_FY", "GET_CC_FY", "Edt_FY"},             {"CC_FZ", "GET_CC_FZ", "Edt_FZ"},
        {"CC_MX", "GET_CC_MX", "Edt_MX"},             {"CC_MY", "GET_CC_MY", "Edt_MY"},
        {"CC_MZ", "GET_CC_MZ", "Edt_MZ"},             {"SET_CD_QI", "GET_CD_QI", "Edt_F0"},
        {"SET_CD_QF", "GET_CD_QF", "Edt_F1"},
    };
    int n = 0;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.definir);
        // Comma, exponent and a non-ASCII letter would not survive parsing or filtering. The
        // counter makes each row's text unique, so an answer taken from another row's edit is
        // noticed.
        const std::string valor = "1,5e-3 Ç" + std::to_string(n++);
        Definir(l.definir, valor.c_str());
        EXPECT_EQ(Texto(l.edit), valor);
        EXPECT_EQ(Obter(l.obter, "lixo"), valor);
        // An empty text is a real value: it must clear the edit, and the GET key must overwrite
        // the preset with it.
        Definir(l.definir, "");
        EXPECT_EQ(Obter(l.obter, "lixo"), "");
    }
    // Keys compare with regard to case; unknown and answerless keys leave the buffer alone.
    Definir("PRO_A", "7");
    // GET_CD_EIXO is in this list because no direction is ticked on a form that has not yet
    // entered a mode.
    for (const char* chave : {"get_pro_a", "GET_PRO_BETA", "GET_XYZ", "GET_CD_EIXO"})
        EXPECT_EQ(Obter(chave, "antes"), "antes") << chave;
    Definir("pro_a", "9");
    Definir("PRO_BETA", "9");
    Definir("PRO_LBAR", "9");
    EXPECT_EQ(Texto("Edt_Area"), "7");
}

TEST_F(FerramentasTeste, TextoLongoCortadoNoBufferDoChamador) {
    Definir("CRD_X", "123456789");
    // Five bytes leave room for four characters and the terminator, so the text of nine is cut to
    // "1234".
    char buf[5];
    std::memset(buf, 'x', sizeof buf);
    char guarda[4] = {'g', 'g', 'g', 'g'};
    f.TrocarDados("GET_CRD_X", buf, sizeof buf);
    EXPECT_STREQ(buf, "1234");
    EXPECT_EQ(std::string(guarda, 4), "gggg");
    // A value without its NUL inside the buffer is read only up to the buffer's end.
    char semNul[3] = {'4', '5', '6'};
    f.TrocarDados("CRD_Y", semNul, sizeof semNul);
    EXPECT_EQ(Texto("Edt_Y"), "456");
}

// The bar type by code, and the property rule that follows it.
TEST_F(FerramentasTeste, TipoDeBarraEHabilitacaoDasPropriedades) {
    struct Linha {
        const char* valor;
        const char* tipo;
        bool a, ix, iy, iz, g;
    };
    // The code is the number at the start of the text, so " +4x" means 4. Codes the list lacks,
    // such as 8 or -4, and text without a number select type 3. Type 2 is the one row that turns
    // the area off while keeping Ix, Iy and G.
    const Linha linhas[] = {
        {"3", "3", true, false, false, false, false}, {" +4x", "4", true, true, true, true, true},
        {"2", "2", false, true, true, false, true},   {"7", "7", true, true, true, true, true},
        {"5", "5", true, true, true, true, true},     {"9", "9", true, false, false, false, false},
        {"8", "3", true, false, false, false, false}, {"abc", "3", true, false, false, false, false},
        {"-4", "3", true, false, false, false, false},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.valor);
        // Type 4 enables all the edits, so each one found disabled afterwards was disabled by the
        // second call and not by an earlier row.
        Definir("PRO_TIPO", "4"); // everything on first
        Definir("PRO_TIPO", l.valor);
        EXPECT_EQ(Obter("GET_PRO_TIPO"), l.tipo);
        EXPECT_TRUE(Ligado("Edt_ModuloElasticidade"));
        EXPECT_EQ(Ligado("Edt_Area"), l.a);
        EXPECT_EQ(Ligado("Edt_MomentoDeInercia"), l.ix);
        EXPECT_EQ(Ligado("Edt_Iy"), l.iy);
        EXPECT_EQ(Ligado("Edt_Iz"), l.iz);
        EXPECT_EQ(Ligado("Edt_G"), l.g);
        // The ν edit has no column of its own because it follows G, which is computed from it.
        EXPECT_EQ(Ligado("ed_ni"), l.g);
        // The background colour goes with the enabled state, white for on and grey for off, so
        // both must change together.
        EXPECT_EQ(f.Controle("Edt_Iz").CorFundo, l.iz ? 0xFFFFFFu : 0x808080u);
    }
    // An invalid selection falls back to the first entry.
    f.Controle("CmbBx_TipoViga").Indice = 17;
    EXPECT_EQ(f.TipoBarraSelecionado(), 3);
    EXPECT_EQ(f.Controle("CmbBx_TipoViga").Indice, 0);
    EXPECT_EQ(f.Controle("CmbBx_TipoViga").Itens[1], "Pórtico Espacial -PE");
}

TEST_F(FerramentasTeste, ModuloDeCisalhamentoAoDigitar) {
    // Type 4 is needed first, since G is recomputed only while ν is enabled.
    f.SelecionarTipoBarra(4);
    // A comma typed as the decimal separator is taken as a point.
    std::string ni;
    for (const char c : std::string("0,3"))
        if (const char aceito = TFrm_Ferramentas::OnEdts_KeyPress(c)) ni += aceito;
    EXPECT_EQ(ni, "0.3");
    f.Digitar("ed_ni", ni);
    f.Digitar("Edt_ModuloElasticidade", "2.1E6");
    // G = E / (2 * (1 + ν)), here 2100000 / (2 * 1.3) = 807692.3 after rounding to one decimal.
    EXPECT_EQ(Texto("Edt_G"), "807692.3"); // E / 2.6
    // ν = -1 leaves no divisor: G keeps its text; values set by key do not recompute.
    f.Digitar("ed_ni", "-1");
    EXPECT_EQ(Texto("Edt_G"), "807692.3");
    // If a key recomputed, G would become 2100000 / 2 = 1050000. A command can thus send E, ν and
    // G in any order without one overwriting another.
    Definir("PRO_NI", "0");
    EXPECT_EQ(Texto("Edt_G"), "807692.3");
    // With ν disabled (truss) G is not recomputed.
    f.SelecionarTipoBarra(3);
    // With ν at 0, a recomputation would give 1000 / 2 = 500, so the unchanged text shows that the
    // truss type blocks it.
    f.Digitar("Edt_ModuloElasticidade", "1000");
    f.Digitar("ed_ni", "0");
    EXPECT_EQ(Texto("Edt_G"), "807692.3");

    // Backspace has to pass the filter like the digits, or typed text could not be corrected.
    for (const char c : std::string("-0123456789.Ee\b")) EXPECT_EQ(TFrm_Ferramentas::OnEdts_KeyPress(c), c);
    for (const char c : std::string("a+ /xZ\xE7")) EXPECT_EQ(TFrm_Ferramentas::OnEdts_KeyPress(c), 0) << c;
}

TEST_F(FerramentasTeste, ModosMostramUmPainelCentrado) {
    struct Linha {
        int modo;
        const char* painel;
        const char* caption;
        int largura, altura;
    };
    // The size belongs to the mode and not to the panel: mode 7 has no panel, yet it sets a
    // caption and a client size.
    const Linha linhas[] = {
        {0, "Pnl_Prop", "Propriedades", 200, 364},         {1, "Pnl_Nos", "Coordenadas", 166, 167},
        {2, "Pnl_AcoesD", "Ações Distribuídas", 345, 309}, {3, "Pnl_AcoesC", "Ações Concentradas", 190, 233},
        {4, "Pnl_Vinculos", "Vinculação", 347, 363},       {5, "Pnl_Renum", "Renumerar", 160, 216},
        {6, "Pnl_Descont", "Descontinuidade", 156, 235},   {7, "", "Nomear Barras", 160, 120},
        {8, "pnl_nsr", "Nós semi-rígidos", 224, 262},      {9, "pnl_trav", "Travamento de nós", 228, 149},
        {10, "pnl_del_acoes", "Apagar Ações", 189, 278},   {11, "Pnl_RelDim", "Relatório Dimensionamento", 286, 505},
    };
    // An odd width shows the rounding of the centring: mode 0 is 200 wide and lands at (1001 -
    // 200) / 2 = 400.
    f.AreaTrabalhoLargura = 1001;
    f.AreaTrabalhoAltura = 700;
    // Disabled in advance so that mode 9 can be seen to show this panel without enabling it, which
    // is why the loop leaves it out of the enabled check.
    f.Controle("pnl_trav").Habilitado = false;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.modo);
        f.Controle("Pnl_RelDim").Left = 40; // kept size, moved to the corner by its mode
        f.DefinirModo(l.modo);
        EXPECT_EQ(f.Modo, l.modo);
        EXPECT_EQ(f.Caption, l.caption);
        EXPECT_EQ(f.ClientWidth, l.largura);
        EXPECT_EQ(f.ClientHeight, l.altura);
        EXPECT_EQ(f.Left, (1001 - l.largura) / 2);
        EXPECT_EQ(f.Top, (700 - l.altura) / 2);
        for (const std::string_view p : TFrm_Ferramentas::Paineis()) {
            // The whole list is checked in each mode, because the panels share the same corner and
            // one left visible would cover the chosen one.
            EXPECT_EQ(Visivel(p), p == l.painel) << p;
            if (p != "pnl_trav") {
                EXPECT_EQ(Ligado(p), p == l.painel) << p;
            }
        }
        if (*l.painel) {
            EXPECT_EQ(f.Controle(l.painel).Left, 0);
        }
    }
    EXPECT_FALSE(Ligado("pnl_trav")); // its enabled state is never touched
    // A mode outside the table hides all the panels and takes the width of 160, but leaves the
    // caption of the previous mode, here 11.
    f.DefinirModo(12);
    for (const std::string_view p : TFrm_Ferramentas::Paineis()) EXPECT_FALSE(Visivel(p)) << p;
    EXPECT_EQ(f.ClientWidth, 160);
    EXPECT_EQ(f.Caption, "Relatório Dimensionamento");
}

TEST_F(FerramentasTeste, RotulosDeUnidadesPorTag) {
    struct Linha {
        const char* rotulo;
        const char* cmKgf;
        const char* mKn;
    };
    // The byte B2 is the superscript two and B7 the middle dot in Latin-1. The literals are split
    // before "cm" because a hex escape takes every hex digit that follows, so the c would become
    // part of it. "kN\xB7m" needs no split, as m is not a hex digit.
    const Linha linhas[] = {
        {"Lbl_unX", "cm", "m"},
        {"Lbl_unFX", "kgf", "kN"},
        {"Lbl_unArea", "cm\xB2", "m\xB2"},
        {"Lbl_unIy", "cm4", "m4"},
        {"Lbl_unKXmola", "kgf/cm", "kN/m"},
        {"Lbl_unModuloElasticidade", "kgf/cm\xB2", "kN/m\xB2"},
        {"Lbl_unMX", "kgf\xB7" "cm", "kN\xB7m"},
        {"Lbl_unKGZmola", "kgf\xB7" "cm/rad", "kN\xB7m/rad"},
        {"Lbl_unSdRY", "rad", "rad"},
        {"Lbl_unRi", "0->1", "0->1"},
        {"Lbl_ModuloElasticidade", "E", "E"}, // tag 0: left alone
    };
    AtualizarRotulosUnidades(f);
    for (const Linha& l : linhas) EXPECT_EQ(Texto(l.rotulo), l.cmKgf) << l.rotulo;
    UnidadeComprimentoAtual = UNID_M;
    UnidadeForcaAtual = UNID_KN;
    // The second call works on labels that already carry units, so it must replace the old text
    // and not add to it.
    AtualizarRotulosUnidades(f);
    for (const Linha& l : linhas) EXPECT_EQ(Texto(l.rotulo), l.mKn) << l.rotulo;
}

// "SET_CD_EIXO" adds the two first codes; "GET_CD_EIXO" answers the ticked direction.
TEST_F(FerramentasTeste, DirecaoDaCargaDistribuidaPelaSomaDasLetras) {
    struct Linha {
        const char* valor;
        const char* codigo; // after the set, from "lz" ("3")
    };
    // The sum ignores the order of the letters: l + y is 108 + 121 = 229 either way. A sum that
    // matches no direction changes nothing, so "lx" (228) leaves the 3 set beforehand. For "l"
    // alone the terminator counts as 0 and the sum is 108.
    const Linha linhas[] = {
        {"ly", "2"}, {"yl", "2"}, {"lz", "3"}, {"gx", "5"}, {"gy", "6"},   {"gz", "7"},
        {"zg", "7"}, {"gg", "8"}, {"lx", "3"}, {"l", "3"},  {"", "3"},     {"\xB3y", "3"}, // signed: -77 + 121
    };
    f.DefinirModo(2);
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.valor);
        // Each row starts from "lz", so a 3 for an unrecognised text means that the tick was left
        // where it was.
        Definir("SET_CD_EIXO", "lz");
        Definir("SET_CD_EIXO", l.valor);
        EXPECT_EQ(Obter("GET_CD_EIXO", "0"), l.codigo);
    }
    // A single character with no room for a second reads nothing past the buffer.
    char um[1] = {'g'};
    f.TrocarDados("SET_CD_EIXO", um, 1);
    EXPECT_EQ(Obter("GET_CD_EIXO"), "3");
    // With no direction ticked the buffer keeps what the caller put there.
    for (const std::string_view r : RadiosDirecao()) f.Controle(r).Marcado = false;
    EXPECT_EQ(Obter("GET_CD_EIXO", "0"), "0");
}

// The shape search by direction, the spin arrows and the value labels.
TEST_F(FerramentasTeste, FormasDeCargaPorDirecao) {
    // The unit labels are filled before the mode is entered, since the form shows the unit of the
    // first value and the test reads it below.
    AtualizarRotulosUnidades(f);
    // First use after start-up: "Local Y" gets ticked and shape 6 shows with two values.
    f.DefinirModo(2);
    EXPECT_EQ(Obter("GET_CD_TIPO"), "6");
    EXPECT_EQ(Obter("GET_CD_EIXO"), "2");
    EXPECT_EQ(Texto("Lbl_Q0"), "q   inicial");
    EXPECT_EQ(Texto("Lbl_Q1"), "q   final");
    EXPECT_TRUE(Visivel("Edt_F1"));
    EXPECT_EQ(f.Controle("Lbl_Q1L").Left, 176);
    EXPECT_EQ(f.Controle("Lbl_Q1L").Top, 253);
    EXPECT_EQ(Texto("Lbl_unQ0"), "kgf/cm");

    // One table drives three ways of changing the shape, because the result depends on the shape
    // and direction left by the step before. The rows must therefore stay in order.
    struct Passo {
        const char* acao; // direction radio, "+"/"-" spin arrow, or a shape number for SET_CD_TIPO
        const char* forma;
        bool doisValores;
    };
    // Each direction offers its own shapes and the arrows wrap round them: 6 and 3 for Local Y, 1
    // and 2 for rb_gx, and 1, 2, 4 and 5 for rb_gg, where stepping back from 1 gives 5. A number
    // the direction does not offer lands on one it does, so "1" gives 6 under Local Y. Shapes 4, 5
    // and 6 take two values.
    const Passo passos[] = {
        {"1", "6", true},     {"0", "6", true},  {"+", "3", false}, {"+", "6", true},  {"-", "3", false},
        {"-", "6", true},     {"rb_gx", "1", false}, {"+", "2", false}, {"+", "1", false}, {"-", "2", false},
        {"rb_gg", "1", false}, {"+", "2", false}, {"+", "4", true},  {"+", "5", true},  {"+", "1", false},
        {"-", "5", true},     {"rb_lz", "6", true}, {"7", "3", false}, {"rb_gz", "1", false},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.acao);
        const std::string a = p.acao;
        // The arrows and radios go through the form's own handlers. Any other text in the table is
        // a shape number sent by key.
        if (a == "+" || a == "-")
            f.CSpinButton1Click(a == "+");
        else if (a.rfind("rb_", 0) == 0)
            f.Clicar(a);
        else
            Definir("SET_CD_TIPO", p.acao);
        EXPECT_EQ(Obter("GET_CD_TIPO"), p.forma);
        // Counting the visible images catches a former shape left on screen beside the new one,
        // which the answer of the GET key would not reveal.
        int visiveis = 0;
        for (int i = 1; i <= 6; ++i) visiveis += Visivel("Img_Tipo" + std::to_string(i));
        EXPECT_EQ(visiveis, 1);
        EXPECT_EQ(Visivel("Edt_F1"), p.doisValores);
        EXPECT_EQ(Visivel("Lbl_Q1"), p.doisValores);
        EXPECT_EQ(Visivel("Lbl_Q1L"), p.doisValores);
        EXPECT_EQ(Texto("Lbl_Q0"), p.doisValores ? "q   inicial" : "q   ");
    }
}

TEST_F(FerramentasTeste, MomentoDistribuidoTemUmValorSemForma) {
    AtualizarRotulosUnidades(f);
    f.DefinirModo(2);
    Definir("SET_CD_EIXO", "gz");
    // The comparison is with regard to case, so this text selects the distributed moment, and the
    // GET key answers "0" for it and "1" for a force.
    Definir("SET_TIPO_CARREGAMENTO", "Forca"); // only "forca" exactly is a force
    EXPECT_EQ(Obter("GET_TIPO_CARREGAMENTO"), "0");
    EXPECT_FALSE(Visivel("Edt_F1"));
    EXPECT_FALSE(Ligado("Edt_F1"));
    for (const char* n : {"Lbl_Q0", "Lbl_Q1", "Lbl_unQ1", "Lbl_Q0L", "Lbl_Q1L"}) EXPECT_FALSE(Visivel(n)) << n;
    for (const char* n : {"Label41", "Label61", "Label42"}) EXPECT_TRUE(Visivel(n)) << n;
    // A moment has neither shape nor direction to choose here, so the radios and the spin button
    // are locked. The direction ticked before stays and is used again when the force returns.
    for (const std::string_view r : RadiosDirecao()) EXPECT_FALSE(Ligado(r)) << r;
    EXPECT_FALSE(Ligado("CSpinButton1"));
    EXPECT_EQ(Texto("Lbl_unQ0"), "kgf\xB7" "cm");

    Definir("SET_TIPO_CARREGAMENTO", "forca");
    EXPECT_EQ(Obter("GET_TIPO_CARREGAMENTO"), "1");
    // Back to a force, the form searches for a shape again under the direction "gz" set above, and
    // 1 is valid there.
    EXPECT_EQ(Obter("GET_CD_TIPO"), "1");
    EXPECT_TRUE(Visivel("Lbl_Q0"));
    EXPECT_FALSE(Visivel("Label41"));
    EXPECT_TRUE(Ligado("rb_gx"));
    EXPECT_EQ(Texto("Lbl_unQ0"), "kgf/cm");
}

TEST_F(FerramentasTeste, OpcoesDoRelatorioPorBytes) {
    // Byte 0 alone: "Relatório completo" ticks the masters, which tick their boxes.
    char flags[25];
    // Only the first byte is set, so all the other ones read back later must come from the boxes
    // that the masters ticked.
    std::memset(flags, 0, sizeof flags);
    flags[0] = 1;
    flags[19] = 7; // beyond the 19 options: never touched
    f.TrocarDados("SET_DIM", flags);
    // Filled with 9 so that each 1 found afterwards was written by the GET key. The count stops at
    // 19 to keep the marker that follows.
    std::memset(flags, 9, 19);
    f.TrocarDados("GET_DIM", flags);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(flags[i], 1) << i;
    EXPECT_EQ(flags[19], 7);
    EXPECT_FALSE(Ligado("cb_resul"));
    EXPECT_FALSE(Ligado("cb_sol"));

    // Without masters, each byte ticks its own box by Tag.
    TFrm_Ferramentas g;
    char opcoes[19] = {};
    // The value 0x80 has its lowest bit clear, yet it ticks the box: in this key any byte but zero
    // counts, and it reads back as 1.
    for (const int tag : {1, 4, 12, 16}) opcoes[tag] = static_cast<char>(0x80);
    g.TrocarDados("SET_DIM", opcoes);
    char volta[19];
    g.TrocarDados("GET_DIM", volta);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(volta[i], opcoes[i] ? 1 : 0) << i;
    EXPECT_TRUE(g.Controle("cb_ei").Marcado);
    EXPECT_EQ(g.Controle("cb_ei").Tag, 12);

    // Masters ticked by the previous run do not bring back boxes that the new flags leave off.
    char nenhuma[19] = {};
    // The first form still has all its boxes ticked and locked. The SET key has to release the
    // masters and clear the boxes before it applies the new bytes, or more than 1, 4 and 15 would
    // come back.
    nenhuma[1] = nenhuma[4] = nenhuma[15] = 1;
    f.TrocarDados("SET_DIM", nenhuma);
    f.TrocarDados("GET_DIM", volta);
    EXPECT_EQ(std::memcmp(volta, nenhuma, 19), 0);
    EXPECT_TRUE(Ligado("cb_sol"));
    EXPECT_TRUE(Ligado("cb_resul"));
}

TEST_F(FerramentasTeste, MestresDoRelatorioMarcamETravam) {
    // Ticking the master ticks and locks the rest, including the lower masters, which hold locks
    // of their own.
    f.Clicar("cb_comp");
    for (const std::string_view c : CaixasRelatorio()) EXPECT_TRUE(Marcada(c)) << c;
    for (const std::string_view c : CaixasRelatorio())
        if (c != "cb_comp") {
            EXPECT_FALSE(Ligado(c)) << c;
        }
    // Unticking releases only the boxes this master locked and takes no ticks away, so the user
    // can start from a full selection and remove single items.
    f.Clicar("cb_comp");
    EXPECT_FALSE(Marcada("cb_comp"));
    for (const std::string_view c : CaixasRelatorio())
        if (c != "cb_comp") {
            EXPECT_TRUE(Marcada(c)) << c;
        }
    EXPECT_TRUE(Ligado("cb_resul"));
    EXPECT_TRUE(Ligado("cb_qua"));
    EXPECT_FALSE(Ligado("cb_sol")); // still locked by the ticked results master
    // The click unticks this master too, and that frees cb_sol without clearing it. The next click
    // can then untick it.
    f.Clicar("cb_resul");
    EXPECT_TRUE(Ligado("cb_sol"));
    EXPECT_TRUE(Marcada("cb_sol"));
    f.Clicar("cb_sol");
    EXPECT_FALSE(Marcada("cb_sol"));
}

TEST_F(FerramentasTeste, ValidacaoDoRelatorioListaOGrupoSemEscolha) {
    const std::string inicio = "Ao menos um dos itens abaixo deve ser selecionado!\n\n";
    struct Linha {
        std::vector<const char*> marcadas;
        const char* lista; // empty: valid
    };
    // The message lists the choices of each group left without a tick. With cb_sol and cb_qper
    // only the force group is missing, so its six items are named. With cb_aco alone the force
    // list comes together with three more items. The row with cb_ei needs no force at all.
    const Linha linhas[] = {
        {{"cb_sol", "cb_qper"}, "Normal\nCortante Y\nCortante Z\nMomento X\nMomento Y\nMomento Z"},
        {{"cb_momz", "cb_peso"}, "Solicitações\nResistências\nSd/Rd"},
        {{"cb_aco"},
         "Normal\nCortante Y\nCortante Z\nMomento X\nMomento Y\nMomento Z\nComprimento da Barra\nPerfil\n"
         "Equações de Interação"},
        {{"cb_res", "cb_cory"}, "Perfil\nAço\nComprimento da Barra\nPeso"},
        {{"cb_res", "cb_cory", "cb_qL"}, ""},
        {{"cb_ei", "cb_qper"}, ""},
    };
    for (const Linha& l : linhas) {
        // Clicks toggle, so a form reused across rows would lose ticks set by an earlier row.
        TFrm_Ferramentas g;
        for (const char* c : l.marcadas) g.Clicar(c);
        ui.LimparMostrados();
        g.DefinirModo(11);
        const bool ok = g.ValidarOpcoesRelatorio(1);
        // An empty list in the table means valid, so the result must be true exactly when nothing
        // is listed.
        EXPECT_EQ(ok, !*l.lista) << l.lista;
        const auto m = Mensagens();
        if (*l.lista) {
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0], inicio + l.lista);
        } else {
            EXPECT_TRUE(m.empty());
        }
        // With 7 the same form passes even in the rows refused with 1, so the argument decides
        // whether the ticks are judged.
        EXPECT_TRUE(g.ValidarOpcoesRelatorio(7));
    }
}

TEST_F(FerramentasTeste, FinsDeBarraHabilitadosEEstados) {
    // One byte serves a whole row, that is both ends of the bar: byte d governs states d and d +
    // 6.
    const char habilitados[6] = {1, 0, 0, 0, 0, 0};
    char estados[12];
    std::memset(estados, 1, sizeof estados);
    // The rows must be enabled before the states are sent, because a state for a disabled row is
    // dropped. With only row 0 enabled, twelve ones come back as ones at 0 and 6 alone.
    f.TrocarDados("SET_DESCON_HABILITADOS", const_cast<char*>(habilitados), 6);
    f.TrocarDados("SET_DESCON_ESTADOS", estados);
    char volta[12];
    f.TrocarDados("GET_DESCON_ESTADOS", volta);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(volta[i], i % 6 == 0 ? 1 : 0) << i;
    EXPECT_TRUE(Ligado("Label4"));
    EXPECT_FALSE(Ligado("Label5"));

    // Only the lowest bit counts; both ends of each row follow its byte.
    const char todos[6] = {1, 2, 1, 1, 1, 1};
    // The 2 in the second byte enables its row as well, which the ticked state at index 1 further
    // down confirms.
    f.TrocarDados("SET_DESCON_HABILITADOS", const_cast<char*>(todos), 6);
    EXPECT_TRUE(Ligado("CB_jy"));
    const char alguns[12] = {0, 3, 2, 0, 0, 1, 1, 0, 0, 0, 5, 0};
    // In the states the lowest bit decides: 3 and 5 come back as 1, while 2 comes back as 0.
    f.TrocarDados("SET_DESCON_ESTADOS", const_cast<char*>(alguns), 12);
    f.TrocarDados("GET_DESCON_ESTADOS", volta);
    const char esperado[12] = {0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(volta, esperado, 12), 0);
    f.Clicar("But_DesmarcarTodos");
    f.TrocarDados("GET_DESCON_ESTADOS", volta);
    for (const char b : volta) EXPECT_EQ(b, 0);
}

TEST_F(FerramentasTeste, ChavesDosVinculos) {
    struct Linha {
        const char* chave;
        bool marcarZ;
        const char* controle; // the edit written; empty: none
        const char* esperado;
    };
    // The digits select the direction from 0 to 5 in the order X, Y, Z, RX, RY, RZ, and anything
    // outside writes nothing. The number may follow a blank, as in "SD 0", but the key must begin
    // with SET. When Z is restrained, its spring takes "1.0" in place of the value sent, so "55"
    // is lost in the first row.
    const Linha linhas[] = {
        {"SET_VINC_R2", true, "Edt_KZmola", "1.0"},   {"SET_VINC_R2", false, "Edt_KZmola", "55"},
        {"SET_VINC_R5", true, "Edt_KGZmola", "55"},   {"SET_VINC_R6", false, "", ""},
        {"SET_VINC_R", false, "", ""},                {"SET_VINC_SD3", false, "Edt_SdRX", "55"},
        {"SET_VINC_SD 0", false, "Edt_SdX", "55"},    {"SET_VINC_SD9", false, "", ""},
        {"SET_VINC_SD-1", false, "", ""},             {"xSET_VINC_R1", false, "", ""},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.chave);
        TFrm_Ferramentas g;
        g.Controle("ChckBx_RZ").Marcado = l.marcarZ;
        // The texts of all the controls are kept, so that a value written into the wrong edit is
        // noticed and not just its absence from the right one.
        std::vector<std::string> antes;
        for (const SControle& c : g.Controles()) antes.push_back(c.Texto);
        char valor[] = "55";
        g.TrocarDadosVinculos(l.chave, valor);
        for (std::size_t i = 0; i < antes.size(); ++i) {
            const SControle& c = g.Controles()[i];
            EXPECT_EQ(c.Texto, c.Nome == l.controle ? l.esperado : antes[i]) << c.Nome;
        }
    }

    f.Controle("Edt_KGXmola").Texto = "12.5";
    f.Controle("Edt_SdY").Texto = "0.2";
    char buf[16] = "antes";
    f.TrocarDadosVinculos("GET_VINC_R3", buf);
    EXPECT_STREQ(buf, "12.5");
    f.TrocarDadosVinculos("GET_VINC_SD1", buf);
    EXPECT_STREQ(buf, "0.2");
    // The buffer is set back to a known text, because the three keys that follow must leave it
    // alone.
    std::strcpy(buf, "antes");
    f.TrocarDadosVinculos("GET_VINC_R7", buf);
    f.TrocarDadosVinculos("GET_VINC_SD6", buf);
    f.TrocarDadosVinculos("GET_OUTRA", buf);
    EXPECT_STREQ(buf, "antes");
    // The list is exact and was not cleared, so it also shows that the out-of-range SET keys above
    // and the unknown GET key gave no message.
    EXPECT_EQ(Mensagens(), (std::vector<std::string>{"Erro: Get Vínculo RX não disponível",
                                                     "Erro: Get Vínculo SD não disponível"}));
}

TEST_F(FerramentasTeste, RestricoesHabilitamMolasECedimentos) {
    // A command's values in free directions survive the set-up; a ticked box writes "1".
    f.Controle("ChckBx_RX").Marcado = true;
    f.Controle("Edt_KYmola").Texto = "250";
    f.Controle("Edt_KXmola").Texto = "250";
    f.DefinirModo(4);
    // Spring and settlement exclude each other: a restrained direction gets spring "1", locked,
    // and an open settlement, while a free one keeps its 250 and has its settlement locked.
    EXPECT_EQ(Texto("Edt_KXmola"), "1");
    EXPECT_EQ(Texto("Edt_KYmola"), "250");
    EXPECT_FALSE(Ligado("Edt_KXmola"));
    EXPECT_TRUE(Ligado("Edt_SdX"));
    EXPECT_TRUE(Ligado("Edt_KYmola"));
    EXPECT_FALSE(Ligado("Edt_SdY"));

    // Unticking by code before the run leaves the spring; by the user during the run, "0".
    f.Marcar("ChckBx_RX", false);
    EXPECT_EQ(Texto("Edt_KXmola"), "1");
    EXPECT_TRUE(Ligado("Edt_KXmola"));
    // Ticked again first, because the scripted click toggles and has to be the one that frees the
    // direction.
    f.Marcar("ChckBx_RX", true);
    // The step runs while the form is in its modal run, where a click counts as the user's. It
    // then closes the run with OK.
    ui.ResponderModal(plat::PassoDialogo([this](QDialog&) {
        f.Clicar("ChckBx_RX");
        return int(plat::IDOK);
    }));
    EXPECT_TRUE(f.Executar());
    EXPECT_EQ(Texto("Edt_KXmola"), "0");

    struct Linha {
        const char* botao;
        bool estados[6];
    };
    // Each button sets all six boxes and does not just add ticks: the third unticks X, which the
    // second had ticked, and the last one clears them all.
    const Linha linhas[] = {
        {"SpeedButton2", {true, true, true, true, true, true}},
        {"SpeedButton3", {true, true, true, false, false, false}},
        {"SpeedButton4", {false, true, true, false, false, false}},
        {"SpeedButton1", {false, false, false, false, false, false}},
    };
    const char* caixas[6] = {"ChckBx_RX", "ChckBx_RY", "ChckBx_RZ", "ChckBx_RGX", "ChckBx_RGY", "ChckBx_RGZ"};
    const char* cedimentos[6] = {"Edt_SdX", "Edt_SdY", "Edt_SdZ", "Edt_SdRX", "Edt_SdRY", "Edt_SdRZ"};
    for (const Linha& l : linhas) {
        f.Clicar(l.botao);
        for (int d = 0; d < 6; ++d) {
            EXPECT_EQ(Marcada(caixas[d]), l.estados[d]) << l.botao << d;
            EXPECT_EQ(Ligado(cedimentos[d]), l.estados[d]) << l.botao << d;
        }
    }
}

TEST_F(FerramentasTeste, NoSemirrigidoUmaPontaSo) {
    Definir("NSR_RI", "0.5");
    Definir("NSR_RJ", "0.7");
    f.Controle("rb_ri").Marcado = false;
    f.Controle("rb_rj").Marcado = true;
    // Setting the radios directly runs no handler, so it is called by hand. It zeroes and locks
    // the end that was not chosen and keeps the 0.7 of the other.
    f.rb_riClick();
    EXPECT_EQ(Obter("GET_NSR_RI"), "0");
    EXPECT_EQ(Obter("GET_NSR_RJ"), "0.7");
    EXPECT_FALSE(Ligado("Edit1"));
    EXPECT_TRUE(Ligado("Edit2"));
}

TEST_F(FerramentasTeste, TodasENenhumaNoApagarAcoes) {
    const char* nove[9] = {"rb_del_ly", "rb_del_lz", "rb_del_gx", "rb_del_gy", "rb_del_gz",
                           "rb_del_gg", "cb_mx",     "cb_my",     "cb_mz"};
    // Alternate boxes are disabled, starting with the second, so that selecting all can be seen to
    // respect the enabled state.
    for (int i = 0; i < 9; ++i) f.Controle(nove[i]).Habilitado = i % 2 == 0;
    f.Controle("rb_del_mom").Marcado = true;
    // This one is disabled but already ticked. It must lose its tick, since after the button each
    // of the nine is ticked exactly when it is enabled.
    f.Controle("rb_del_lz").Marcado = true;
    f.btn_todasClick();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Marcada(nove[i]), i % 2 == 0) << nove[i];
    f.Clicar("bit_nenhuma");
    for (const char* n : nove) EXPECT_FALSE(Marcada(n)) << n;
    // The moment choice is not among the nine, so neither button may change it.
    EXPECT_TRUE(Marcada("rb_del_mom"));
}

TEST_F(FerramentasTeste, TemperaturaHabilitaDeltaT) {
    f.Controle("cbx_considerar").Marcado = true;
    // The first state is set directly and needs its handler called, whereas the click that follows
    // toggles the box and runs the handler itself.
    f.cbx_considerarClick();
    EXPECT_TRUE(Ligado("ed_deltat"));
    f.Clicar("cbx_considerar");
    EXPECT_FALSE(Ligado("ed_deltat"));
    EXPECT_EQ(f.Controle("ed_deltat").CorFundo, 0x808080u);
}

// "Pré-dimensionar" runs the tool form's pre-design and copies the section of the first
// selected bar into the edits; the records get their values back, so that only OK writes the
// section, and a section of the new-bar profile is named as such. A run that designed nothing
// writes nothing; a missing library or no selected bar says why.
TEST_F(FerramentasTeste, PreDimensionarCopiaASecaoDaPrimeiraSelecionada) {
    CModelo modelo;
    CListaLinhas& barras = modelo.Geometria.Barras;
    for (int i = 0; i < 3; ++i) barras.AdicionarBarraCoordenadas(0, i * 100.f, 0, 100, i * 100.f, 0);
    struct Linha {
        int resultado;
        std::vector<int> selecionadas;
        const char* perfil;
        bool copia;
        const char* mensagem; // nullptr: none
    };
    // The results 1 and 2 mean that a section was found, while 0 and the negative ones copy
    // nothing. Bar 0 is never selected, so a value taken from the first bar of the model and not
    // from the first selected one would differ.
    const Linha linhas[] = {
        {1, {1, 2}, "W 150 13.0", true, nullptr},
        {2, {1, 2}, PerfilPadrao, true, "Seção do perfil ILAM 76.2 8.45, o perfil padrão das barras novas."},
        {0, {1, 2}, PerfilPadrao, false, nullptr}, // the design run gave its own reason
        {-3,
         {1, 2},
         PerfilPadrao,
         false,
         "Não foi possível pré-dimensionar: a biblioteca de perfis não foi carregada."},
        {-5,
         {1, 2},
         PerfilPadrao,
         false,
         "Não foi possível pré-dimensionar: a biblioteca de perfis está incompleta."},
        {1, {}, PerfilPadrao, false, "Não foi possível pré-dimensionar: nenhuma barra selecionada."}};
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.resultado);
        ui.LimparMostrados();
        // The records are reset in each row, with an area of 1 that the callback does not produce,
        // so the restored value can be recognised at the end.
        for (int i = 0; i < 3; ++i) {
            barras.Barra(i)->Selecionado = false;
            barras.Barra(i)->Dimensionamento->Area = 1.0f;
            std::snprintf(barras.Barra(i)->Dimensionamento->Perfil, sizeof(S_DadosDimensionamento::Perfil),
                          "%s", l.perfil);
        }
        for (const int i : l.selecionadas) barras.Barra(i)->Selecionado = true;
        // A text that no formatted number gives, so that edits left alone can be told from edits
        // that were written.
        for (const char* n : {"Edt_Area", "Edt_MomentoDeInercia", "Edt_Iy", "Edt_Iz", "Edt_G"}) f.Controle(n).Texto = "x";
        int modo = -1;
        f.Modelo = &modelo;
        // In place of a real design run, this callback gives each bar its own section: the area is
        // 10.5 + i, so bar 1, the first one selected, must put 11.5 into the edit.
        f.Dimensionar = [&](CModelo& m, int m2) {
            modo = m2;
            for (int i = 0; i < 3; ++i) {
                S_DadosDimensionamento& d = *m.Geometria.Barras.Barra(i)->Dimensionamento;
                d.Area = 10.5f + i;
                d.Ix = 1.25f + i;
                d.Iy = 300.f + i;
                d.Iz = 40.f + i;
            }
            return l.resultado;
        };
        f.Clicar("Btn_PreDim");
        // The callback records its mode, so -1 shows that with no bar selected the form gives its
        // message without starting a run.
        EXPECT_EQ(modo, l.selecionadas.empty() ? -1 : 4);
        EXPECT_EQ(Texto("Edt_Area"), l.copia ? FormatarValor(11.5f) : "x");
        EXPECT_EQ(Texto("Edt_MomentoDeInercia"), l.copia ? FormatarValor(2.25f) : "x");
        EXPECT_EQ(Texto("Edt_Iy"), l.copia ? FormatarValor(301.f) : "x");
        EXPECT_EQ(Texto("Edt_Iz"), l.copia ? FormatarValor(41.f) : "x");
        // G is not part of the section and has to keep its text even when the other four edits are
        // filled.
        EXPECT_EQ(Texto("Edt_G"), "x");
        // The callback has overwritten these areas, so finding 1 again proves that the form saved
        // the records before the run and put them back.
        for (const int i : l.selecionadas)
            EXPECT_EQ(barras.Barra(i)->Dimensionamento->Area, 1.0f);
        EXPECT_EQ(Mensagens(),
                  l.mensagem ? std::vector<std::string>{l.mensagem} : std::vector<std::string>{});
    }
}

// The modal run: the scripted default presses OK, an explicit answer cancels or confirms, and
// in mode 11 a failed validation keeps the run from confirming.
TEST_F(FerramentasTeste, ExecutarPeloServicoDeInterface) {
    f.DefinirModo(1);
    EXPECT_TRUE(f.Executar());
    EXPECT_FALSE(f.Ativa());
    ui.Responder(plat::IDCANCEL);
    EXPECT_FALSE(f.Executar());
    ui.ResponderConfirmacao(true);
    EXPECT_TRUE(f.Executar());
    // Checked with ASSERT because taking the last entry of an empty list would be undefined.
    ASSERT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ui.Mostrados().back().titulo, "Coordenadas");

    f.DefinirModo(11);
    ui.LimparMostrados();
    // The scripted answer is OK, but the validation fails and turns the result into false, with
    // one message for the user.
    EXPECT_FALSE(f.Executar()); // nothing ticked
    EXPECT_EQ(Mensagens().size(), 1u);
    // Confirming explicitly passes through the same validation, so it does not get round it.
    ui.ResponderConfirmacao(true);
    EXPECT_FALSE(f.Executar());
    // The master ticks all the options, so each group has a choice and the next run can confirm.
    f.Clicar("cb_comp");
    EXPECT_TRUE(f.Executar());
}

} // namespace
