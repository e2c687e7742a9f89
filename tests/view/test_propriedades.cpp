// Bar and node properties, supports, semi-rigid ends and releases through the tool form, copying
// properties between bars and planes, and renumbering bars and nodes through the renumbering
// dialog, as the user runs them on small models.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "C_Carga.h"
#include "D_Renum.h"
#include "F_Ferramentas.h"
#include "FormatarValor.h"
#include "HarnessComandos.h"
#include "U_TiposBarra.h"
#include "TextoQt.h"
#include "FormularioQt.h"

namespace {

class PropriedadesTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        v->Pagina = 1;
        v->IniciarDesfazer();
        Frm_Ferramentas = &form;
    }
    void TearDown() override {
        Frm_Ferramentas = nullptr;
        HarnessComandos::TearDown();
    }

    // A window dragged around the plan rectangle, then ENTER to end the selection.
    ItemRoteiro Selecionar(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(a, b, c, d) + ItemRoteiro("ENTER");
    }
    // The tool form's next run: what the user does in it, then OK.
    void NoFormulario(std::function<void(TFrm_Ferramentas&)> acao) {
        ui.ResponderModal(plat::PassoDialogo([this, acao](QDialog&) {
            acao(form);
            return int(plat::IDOK);
        }));
    }
    CLinha* B(int i) { return Geo().Barras.Barra(i); }
    CPonto* N(float x, float y, float z) { return Geo().Nos.BuscarNo(x, y, z, 0.01f); }
    void EsperarFim(const std::string& comando) {
        EXPECT_EQ(Prompt, "Comando:");
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(v->UltimoComando, comando);
    }

    TFrm_Ferramentas form;
};

// Two bars that differ in E, Iz and the temperature flag: the form shows only what they share,
// and OK after changing G alone writes G and nothing else; a value shown rounded is not
// written back rounded. A second run changes the type of both; Cancel changes nothing.
TEST_F(PropriedadesTeste, ProEscreveSoOsCamposAlterados) {
    for (int i = 0; i < 2; ++i) {
        Barra(0, 100.f * i, 0, 300, 100.f * i, 0, TIPO_PORTICO_ESPACIAL);
        B(i)->ModuloCisalhamento = 8000;
        B(i)->Dimensionamento->Area = 12.3456f;
    }
    B(0)->ModuloElasticidade = 20000;
    B(1)->ModuloElasticidade = 21000;
    B(0)->Dimensionamento->Iz = 100;
    B(1)->Dimensionamento->Iz = 250;
    B(0)->TemperaturaIsolada = 1;
    Desenhar();

    std::string e, g, a;
    bool considerar = true;
    NoFormulario([&](TFrm_Ferramentas& f) {
        e = f.Controle("Edt_ModuloElasticidade").Texto;
        g = f.Controle("Edt_G").Texto;
        a = f.Controle("Edt_Area").Texto;
        considerar = f.Controle("cbx_considerar").Marcado;
        f.Digitar("Edt_G", "7900");
    });
    Executar({"PRO", Selecionar(-10, -10, 310, 110)});
    EXPECT_EQ(e, "");
    EXPECT_EQ(g, FormatarValor(8000));
    EXPECT_EQ(a, FormatarValor(12.3456f));
    EXPECT_FALSE(considerar);
    EXPECT_EQ(form.Caption, "Propriedades");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(B(i)->ModuloCisalhamento, 7900);
        EXPECT_FLOAT_EQ(B(i)->Dimensionamento->Area, 12.3456f);
        EXPECT_EQ(B(i)->Tipo, TIPO_PORTICO_ESPACIAL);
    }
    EXPECT_FLOAT_EQ(B(0)->ModuloElasticidade, 20000);
    EXPECT_FLOAT_EQ(B(1)->ModuloElasticidade, 21000);
    EXPECT_FLOAT_EQ(B(0)->Dimensionamento->Iz, 100);
    EXPECT_FLOAT_EQ(B(1)->Dimensionamento->Iz, 250);
    EXPECT_EQ(B(0)->TemperaturaIsolada, 1);
    EXPECT_EQ(B(1)->TemperaturaIsolada, 0);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EsperarFim("PRO");

    NoFormulario([](TFrm_Ferramentas& f) { f.Escolher("CmbBx_TipoViga", 2); });
    Executar({"PRO", Selecionar(-10, -10, 310, 110)});
    EXPECT_EQ(B(0)->Tipo, TIPO_GRELHA);
    EXPECT_EQ(B(1)->Tipo, TIPO_GRELHA);
    EXPECT_FLOAT_EQ(B(1)->ModuloElasticidade, 21000);

    ui.Responder(plat::IDCANCEL);
    Executar({"PRO", Selecionar(-10, -10, 310, 110)});
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);
    EsperarFim("PRO");

    Executar({"PRO", "ENTER"});
    EXPECT_TRUE(Mensagens.Contem("Nenhuma barra foi selecionada."));
    EXPECT_EQ(v->ListaDesfazer.Count(), 2);
}

// Three nodes on one line along x: y and z show, x is empty; setting z moves all three and
// keeps their x and their supports.
TEST_F(PropriedadesTeste, NosMudaSoACoordenadaDada) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 200, 0, 0);
    N(0, 0, 0)->Restricoes[2] = 1;
    Desenhar();
    std::string x, y;
    NoFormulario([&](TFrm_Ferramentas& f) {
        x = f.Controle("Edt_X").Texto;
        y = f.Controle("Edt_Y").Texto;
        f.Digitar("Edt_Z", "3");
    });
    Executar({"NOS", Selecionar(-10, -10, 210, 10)});
    EXPECT_EQ(x, "");
    EXPECT_EQ(y, "0");
    for (float px : {0.f, 100.f, 200.f})
        EXPECT_NE(N(px, 0, 3), nullptr) << px;
    EXPECT_EQ(N(0, 0, 3)->Restricoes[2], 1);
    EXPECT_EQ(N(100, 0, 3)->Restricoes[2], 0);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFim("NOS");
}

// Two nodes with different springs and settlements and a restraint only the first has: the
// differing fields show empty, and ticking one more restraint writes that restraint alone.
TEST_F(PropriedadesTeste, VincMarcaSoARestricaoMudada) {
    Barra(0, 0, 0, 100, 0, 0);
    CPonto* a = N(0, 0, 0);
    CPonto* b = N(100, 0, 0);
    a->Restricoes[0] = 1;
    a->Molas[1] = 50;
    b->Molas[1] = 70;
    a->Cedimentos[0] = 0.5f;
    b->Cedimentos[0] = 0.25f;
    Desenhar();
    std::string mola, cedimento;
    NoFormulario([&](TFrm_Ferramentas& f) {
        mola = f.Controle("Edt_KYmola").Texto;
        cedimento = f.Controle("Edt_SdX").Texto;
        f.Clicar("ChckBx_RZ");
    });
    Executar({"VINC", Selecionar(-10, -10, 110, 10)});
    EXPECT_EQ(mola, "");
    EXPECT_EQ(cedimento, "");
    EXPECT_EQ(form.Caption, "Vinculação");
    EXPECT_EQ(a->Restricoes[2], 1);
    EXPECT_EQ(b->Restricoes[2], 1);
    EXPECT_EQ(a->Restricoes[0], 1);
    EXPECT_EQ(b->Restricoes[0], 0);
    EXPECT_FLOAT_EQ(a->Molas[1], 50);
    EXPECT_FLOAT_EQ(b->Molas[1], 70);
    EXPECT_FLOAT_EQ(a->Cedimentos[0], 0.5f);
    EXPECT_FLOAT_EQ(b->Cedimentos[0], 0.25f);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFim("VINC");

    // A value typed into a spring goes to both.
    NoFormulario([](TFrm_Ferramentas& f) { f.Digitar("Edt_KYmola", "90"); });
    Executar({"VINC", Selecionar(-10, -10, 110, 10)});
    EXPECT_FLOAT_EQ(a->Molas[1], 90);
    EXPECT_FLOAT_EQ(b->Molas[1], 90);
}

// Ri = 0 and Rj = 5 choose the end; a new Rj is written, and undone in one step.
TEST_F(PropriedadesTeste, NsrEscolheAPontaERegrava) {
    Barra(0, 0, 0, 100, 0, 0, TIPO_PORTICO_ESPACIAL);
    B(0)->SemiRigidezFinal = 0.5f;
    Desenhar();
    bool ri = true, rj = false;
    NoFormulario([&](TFrm_Ferramentas& f) {
        ri = f.Controle("rb_ri").Marcado;
        rj = f.Controle("rb_rj").Marcado;
        f.Digitar("Edit2", "0.7");
    });
    Executar({"NSR", Selecionar(-10, -10, 110, 10)});
    EXPECT_FALSE(ri);
    EXPECT_TRUE(rj);
    EXPECT_FLOAT_EQ(B(0)->SemiRigidezInicial, 0);
    EXPECT_FLOAT_EQ(B(0)->SemiRigidezFinal, 0.7f);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFim("NSR");

    Executar({"UNDO"});
    EXPECT_FLOAT_EQ(B(0)->SemiRigidezFinal, 0.5f);
}

// A value the structure cannot have is refused in the form with a message: nothing is
// written, no undo step is taken and the command ends.
TEST_F(PropriedadesTeste, ValoresForaDoIntervaloSaoRecusadosNoFormulario) {
    const struct {
        const char* comando;
        const char* edicao;
        const char* texto;
        const char* mensagem;
    } casos[] = {
        {"PRO", "Edt_ModuloElasticidade", "-5", "Propriedades (E deve ser maior que zero)"},
        {"PRO", "Edt_Area", "0", "Propriedades (A deve ser maior que zero)"},
        {"PRO", "Edt_Iz", "-1", "Propriedades (Iz deve ser maior que zero)"},
        {"PRO", "Edt_G", "1e60", "No item 'G' o valor \"1e60\" está fora dos limites."},
        {"PRO", "Edt_Area", "1,5", "No item 'A' o valor \"1,5\" não é um número."},
        {"PRO", "ed_ni", "0.3.1", "No item 'ni' o valor \"0.3.1\" não é um número."},
        {"NSR", "Edit1", "0.5-", "No item 'Ri' o valor \"0.5-\" não é um número."},
        {"VINC", "Edt_KZmola", "2..5", "No item 'Kz' o valor \"2..5\" não é um número."},
        {"NSR", "Edit1", "5", "O fator de semirrigidez deve estar entre 0 (articulado) e 1 (rígido)."},
        {"NSR", "Edit1", "-0.5", "O fator de semirrigidez deve estar entre 0 (articulado) e 1 (rígido)."},
        {"VINC", "Edt_KZmola", "-1000", "A rigidez da mola não pode ser negativa."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.comando) + " " + c.texto);
        v->NovoModelo();
        v->IniciarDesfazer();
        Barra(0, 0, 0, 100, 0, 0, TIPO_TERCA);
        Desenhar();
        B(0)->Dimensionamento->Area = 10;
        const float e = B(0)->ModuloElasticidade, g = B(0)->ModuloCisalhamento,
                    iz = B(0)->Dimensionamento->Iz;
        const float mola = N(100, 0, 0)->Molas[2];
        const std::size_t mostrados = ui.Mostrados().size();
        NoFormulario([&](TFrm_Ferramentas& f) { f.Digitar(c.edicao, c.texto); });
        Executar({c.comando, Selecionar(-10, -10, 110, 10)});
        std::vector<std::string> textos;
        for (std::size_t i = mostrados; i < ui.Mostrados().size(); ++i)
            textos.push_back(ui.Mostrados()[i].texto);
        EXPECT_NE(std::find(textos.begin(), textos.end(), c.mensagem), textos.end());
        EXPECT_EQ(B(0)->ModuloElasticidade, e);
        EXPECT_EQ(B(0)->ModuloCisalhamento, g);
        EXPECT_EQ(B(0)->Dimensionamento->Area, 10);
        EXPECT_EQ(B(0)->Dimensionamento->Iz, iz);
        EXPECT_EQ(B(0)->SemiRigidezInicial, 0);
        EXPECT_EQ(N(100, 0, 0)->Molas[2], mola);
        EXPECT_EQ(v->ListaDesfazer.Count(), 0);
        EsperarFim(c.comando);
    }
}

// The directions offered by the bar type, one bar at a time.
TEST_F(PropriedadesTeste, DesconOfereceAsDirecoesDoTipo) {
    const struct {
        int tipo;
        bool direcoes[6];
    } casos[] = {
        {TIPO_GRELHA, {false, false, true, true, true, false}},
        {TIPO_ELEMENTO_CONCRETO, {true, true, true, true, true, true}},
        {TIPO_PORTICO_ESPACIAL, {true, true, true, true, true, true}},
        {TIPO_TERCA, {true, true, true, true, true, true}},
    };
    const char* const caixas[6] = {"CB_ix", "CB_iy", "CB_iz", "CB_gix", "CB_giy", "CB_giz"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        v->Modelo->Limpar();
        Barra(0, 0, 0, 100, 0, 0, c.tipo);
        Desenhar();
        bool vistos[6] = {};
        NoFormulario([&](TFrm_Ferramentas& f) {
            for (int d = 0; d < 6; ++d)
                vistos[d] = f.Controle(caixas[d]).Habilitado;
        });
        Executar({"DESCON", Selecionar(-10, -10, 110, 10)});
        for (int d = 0; d < 6; ++d)
            EXPECT_EQ(vistos[d], c.direcoes[d]) << caixas[d];
        EXPECT_EQ(form.Caption, "Descontinuidade");
    }
}

// A grid bar and a frame bar: the form shows the first bar's flags; the end release in x the
// user ticks goes to the frame bar only (a grid bar cannot release x), and the flags left
// alone keep each bar's own.
TEST_F(PropriedadesTeste, DesconEscreveAsLiberacoesMudadasOndeOTipoPermite) {
    Barra(0, 0, 0, 100, 0, 0, TIPO_GRELHA);
    Barra(0, 100, 0, 100, 100, 0, TIPO_PORTICO_ESPACIAL);
    B(0)->Liberacoes[4] = true;
    B(1)->Liberacoes[11] = true;
    Desenhar();
    bool mostrado = false;
    NoFormulario([&](TFrm_Ferramentas& f) {
        mostrado = f.Controle("CB_giy").Marcado;
        f.Clicar("CB_jx");
    });
    Executar({"DESCON", Selecionar(-10, -10, 110, 110)});
    EXPECT_TRUE(mostrado);
    EXPECT_EQ(B(0)->PalavraLiberacoes(), 1 << 4);
    EXPECT_EQ(B(1)->PalavraLiberacoes(), (1 << 6) | (1 << 11));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EsperarFim("DESCON");

    // Cancel changes nothing.
    ui.Responder(plat::IDCANCEL);
    Executar({"DESCON", Selecionar(-10, -10, 110, 110)});
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_EQ(B(1)->PalavraLiberacoes(), (1 << 6) | (1 << 11));
    EsperarFim("DESCON");

    // No bar: the message, and the interpreter is idle. (Cancel kept the selection.)
    v->FinalizarComando();
    Executar({"DESCON", "ENTER"});
    EXPECT_TRUE(Mensagens.Contem("Nenhuma barra foi selecionada."));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());
}

// "CP": asked again until one bar is picked; the targets take the source's type, material,
// section and layer, keep their place in the list and belong to no composite beam.
TEST_F(PropriedadesTeste, CpCopiaPropriedadesParaOsAlvos) {
    Barra(0, 0, 0, 100, 0, 0, TIPO_GRELHA);
    Barra(0, 100, 0, 100, 100, 0, TIPO_PORTICO_ESPACIAL);
    Barra(0, 200, 0, 100, 200, 0, TIPO_PORTICO_ESPACIAL);
    CLayer* layer = Geo().Layers.Adicionar("Vigas");
    B(0)->Layer = layer;
    B(0)->ModuloElasticidade = 20500;
    B(0)->Dimensionamento->Iy = 777;
    std::strcpy(B(0)->Dimensionamento->Perfil, "W 200 x 15");
    B(2)->IdVigaMista = 4;
    Desenhar();
    Executar({"CP", Selecionar(-10, -10, 110, 110), Selecionar(-10, -10, 110, 10), Selecionar(-10, 90, 110, 210)});
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta."));
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(B(i)->Tipo, TIPO_GRELHA);
        EXPECT_FLOAT_EQ(B(i)->ModuloElasticidade, 20500);
        EXPECT_FLOAT_EQ(B(i)->Dimensionamento->Iy, 777);
        EXPECT_STREQ(B(i)->Dimensionamento->Perfil, "W 200 x 15");
        EXPECT_EQ(B(i)->Layer, layer);
        EXPECT_EQ(B(i)->IdVigaMista, -1);
        EXPECT_EQ(B(i)->Numero, i);
        EXPECT_FLOAT_EQ(B(i)->NoInicial->Y, 100.f * i);
    }
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EsperarFim("CP");
}

// Two frames in the vertical planes y = 0 and y = 100: the bars of the second take the
// properties of the matching bars of the first, but not their composite beam.
TEST_F(PropriedadesTeste, CopyPlanoCopiaParaOPlanoParalelo) {
    for (float y : {0.f, 100.f}) {
        Barra(0, y, 0, 0, y, 300, TIPO_PORTICO_ESPACIAL);  // column
        Barra(0, y, 300, 500, y, 300, TIPO_PORTICO_ESPACIAL); // beam
    }
    B(0)->Dimensionamento->Area = 40;
    B(1)->Dimensionamento->Area = 25;
    v->Modelo->Travamentos.AdicionarVigaMista(3, false);
    B(1)->IdVigaMista = 3;
    Desenhar();
    Executar({"COPY_PLANO", Selecionar(-10, -10, 510, 10), Selecionar(-10, 90, 510, 110), "ENTER"});
    EXPECT_FLOAT_EQ(B(2)->Dimensionamento->Area, 40);
    EXPECT_FLOAT_EQ(B(3)->Dimensionamento->Area, 25);
    // A bar of another plane joins no composite beam by the copy.
    EXPECT_EQ(B(3)->IdVigaMista, -1);
    EXPECT_EQ(B(1)->IdVigaMista, 3);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EsperarFim("COPY_PLANO");
}

// Two skew bars make no plane: the message and 0; ENTER without a bar gives 1 and an empty list.
TEST_F(PropriedadesTeste, SelecionarPlanoRecusaBarrasReversas) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(0, 100, 50, 0, 200, 50);
    Desenhar();
    std::vector<CLinha*> barras{B(0)};
    int resultado = -1;
    FalharAoSecar = false;
    const auto [a, b] = Pixel(-10, -10, 0);
    const auto [c, d] = Pixel(110, 210, 0);
    for (const plat::Entrada& e : (Arrastar(a, b, c, d) + ItemRoteiro("ENTER")).Entradas)
        plat::Entradas().Adicionar(e);
    resultado = v->SelecionarPlano("Plano", barras);
    EXPECT_EQ(resultado, 0);
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta, as barras devem ser coplanares."));

    plat::Entradas().Adicionar(plat::Entrada::ComandoTexto("ENTER"));
    resultado = v->SelecionarPlano("Plano", barras);
    EXPECT_EQ(resultado, 1);
    EXPECT_TRUE(barras.empty());
    v->FinalizarComando();
}

// ---- Renumbering

// The dialog's rules on plain data: moving and turning keys, and the check of OK.
TEST(DadosRenumeracao, ChavesMovemEViram) {
    CDadosRenumeracao d;
    EXPECT_EQ(d.LinhasChaves(), (std::vector<std::string>{"X Crescente", "Y Crescente", "Z Crescente"}));
    d.LinhaSelecionada = 0;
    d.MoverAcima(); // the first line cannot go up
    EXPECT_EQ(d.LinhasChaves()[0], "X Crescente");
    d.MoverAbaixo();
    EXPECT_EQ(d.LinhaSelecionada, 1);
    EXPECT_EQ(d.LinhasChaves(), (std::vector<std::string>{"Y Crescente", "X Crescente", "Z Crescente"}));
    d.Decrescente();
    EXPECT_EQ(d.LinhasChaves(), (std::vector<std::string>{"Y Crescente", "X Decrescente", "Z Crescente"}));
    EXPECT_EQ(d.Chaves[1], 0x01);
    d.LinhaSelecionada = 2;
    d.MoverAbaixo(); // the last line cannot go down
    EXPECT_EQ(d.LinhaSelecionada, 2);
    d.MoverAcima();
    EXPECT_EQ(d.LinhasChaves(), (std::vector<std::string>{"Y Crescente", "Z Crescente", "X Decrescente"}));
    d.Crescente();
    EXPECT_EQ(d.Chaves[1], 0x20);
    d.LinhaSelecionada = 2;
    d.Crescente();
    EXPECT_EQ(d.Chaves[2], 0x00);
}

TEST(DadosRenumeracao, OkVerificaInicioEPasso) {
    const struct {
        int total, selecionados;
        const char* inicio;
        const char* passo;
        const char* erro;
    } casos[] = {
        {10, 10, "1", "1", ""},
        {10, 10, "2", "1", "Erro: A renumeração excederia o número de barras"},
        {10, 10, "5", "-1", "Erro: A renumeração geraria números negativos"},
        {10, 10, "10", "-1", ""},
        {10, 3, "0", "1", "Erro: A renumeração geraria números negativos"},  // first number 0
        {10, 3, "11", "-1", "Erro: A renumeração excederia o número de barras"}, // first past the end
        {10, 3, "4", "0", "Erro: O passo não pode ser zero"},
        {10, 1, "4", "0", ""},
        {10, 3, "", "1", "Erro: Início e Passo devem ser números inteiros"},
        {10, 3, "2", "1,5", "Erro: Início e Passo devem ser números inteiros"},
        {10, 3, "99999999999", "1", "Erro: Início e Passo devem ser números inteiros"},
        {10, 3, " 2 ", "+3", ""},
        {10, 2, "1", "2147483647", "Erro: A renumeração excederia o número de barras"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + " / " + c.passo);
        CDadosRenumeracao d;
        d.Total = c.total;
        d.Selecionados = c.selecionados;
        d.DefinirTextoInicio(c.inicio);
        d.DefinirTextoPasso(c.passo);
        EXPECT_EQ(d.Verificar(), c.erro);
    }
}

class RenumeracaoTeste : public PropriedadesTeste {
protected:
    // The dialog's next run: what the user does in it, then OK by its button.
    void NoDialogo(std::function<void(TDlg_Renum&)> acao) {
        ui.ResponderModal(plat::PassoDialogo([acao](QDialog& q) {
            auto& d = static_cast<TDlg_Renum&>(q);
            acao(d);
            d.Button1->click();
            return d.result() == 1 ? int(plat::IDOK) : int(plat::IDCANCEL);
        }));
    }
    // The bars' names in list order.
    std::vector<std::string> Nomes() {
        std::vector<std::string> r;
        for (CEntidade* e : Geo().Barras)
            r.emplace_back(static_cast<CLinha*>(e)->Nome);
        return r;
    }
    CLinha* Barra(const std::string& nome) {
        for (CEntidade* e : Geo().Barras)
            if (nome == static_cast<CLinha*>(e)->Nome) return static_cast<CLinha*>(e);
        return nullptr;
    }
    using PropriedadesTeste::Barra;
    // x of the nodes in list order.
    std::vector<float> XNos() {
        std::vector<float> r;
        for (CEntidade* e : Geo().Nos)
            r.push_back(static_cast<CPonto*>(e)->X);
        return r;
    }
    // y of the bars' start nodes in list order.
    std::vector<float> YBarras() {
        std::vector<float> r;
        for (CEntidade* e : Geo().Barras)
            r.push_back(static_cast<CLinha*>(e)->NoInicial->Y);
        return r;
    }
};

// Four parallel bars at y = 0, 100, 200, 300 listed out of order: the user puts Y first and
// descending; the selected three take the numbers 2, 3, 4 in that order. A second run offers
// start 5 and the keys X, Y, Z ascending again.
TEST_F(RenumeracaoTeste, RenumPelasChavesEOrdemDoDialogo) {
    for (float y : {100.f, 300.f, 0.f, 200.f})
        Barra(0, y, 0, 100, y, 0);
    Desenhar();
    std::string inicio;
    NoDialogo([&](TDlg_Renum& d) {
        inicio = plat::QStringParaAnsi(d.Edit1->text());
        d.ListBox1->setCurrentRow(1);
        d.SpeedButton1->click(); // Y up
        d.SpeedButton4->click(); // descending
        d.Edit1->setText("2");
    });
    Executar({"RENUM", Selecionar(-10, 50, 110, 350)}); // y = 100, 300, 200
    EXPECT_EQ(inicio, "1");
    EXPECT_EQ(YBarras(), (std::vector<float>{0, 300, 200, 100}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(B(i)->Numero, i);
    EXPECT_EQ(v->Modelo->ProximoNumeroBarra, 5);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EsperarFim("RENUM");

    std::vector<std::string> linhas;
    NoDialogo([&](TDlg_Renum& d) {
        inicio = plat::QStringParaAnsi(d.Edit1->text());
        for (int i = 0; i < d.ListBox1->count(); ++i)
            linhas.push_back(plat::QStringParaAnsi(d.ListBox1->item(i)->text()));
        d.Edit1->setText("1");
    });
    Executar({"RENUM", Selecionar(-10, -10, 110, 350)});
    EXPECT_EQ(inicio, "5");
    EXPECT_EQ(linhas, (std::vector<std::string>{"X Crescente", "Y Crescente", "Z Crescente"}));
    EXPECT_EQ(YBarras(), (std::vector<float>{0, 100, 200, 300}));
    EXPECT_EQ(v->Modelo->ProximoNumeroBarra, 5);
}

// An invalid start keeps the dialog open with its message; nothing is renumbered and no
// snapshot taken. The scripted default presses OK, which the check refuses.
TEST_F(RenumeracaoTeste, InicioInvalidoMantemODialogo) {
    for (float y : {100.f, 0.f})
        Barra(0, y, 0, 100, y, 0);
    Desenhar();
    v->Modelo->ProximoNumeroBarra = 2;
    Executar({"RENUM", Selecionar(-10, -10, 110, 150)});
    bool mensagem = false;
    for (const auto& t : ui.Mostrados())
        mensagem |= t.texto == "Erro: A renumeração excederia o número de barras";
    EXPECT_TRUE(mensagem);
    EXPECT_EQ(YBarras(), (std::vector<float>{100, 0}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 0);
    EXPECT_FALSE(v->Alterado());
    EXPECT_EQ(v->Modelo->ProximoNumeroBarra, 2);
    EsperarFim("RENUM");
}

// Bars built in the given order, each named after its place in plan: "a" at y = 0, "b1" to
// "b3" crossing at one midpoint at y = 100 (equal under every key), "c" at y = 200, all inside
// the window y -10..250; the "f" bars lie above it and are never selected. The keys sort by
// the sum of the ends: x ties everywhere, y decides. The expected orders are worked by hand,
// exchange by exchange: the chosen bar goes to the target and the bar there goes where the
// chosen one was, and among equals the earliest in the list as it stands at that step wins.
TEST_F(RenumeracaoTeste, RenumTrocaComoOsPassosDaOrdem) {
    const std::map<std::string, std::array<float, 4>> planta = {
        {"a", {0, 0, 100, 0}},       {"b1", {0, 100, 100, 100}}, {"b2", {50, 50, 50, 150}},
        {"b3", {0, 50, 100, 150}},   {"c", {0, 200, 100, 200}},  {"f1", {0, 400, 100, 400}},
        {"f2", {0, 450, 100, 450}},  {"f3", {0, 500, 100, 500}}, {"f4", {0, 550, 100, 550}},
        {"f5", {0, 600, 100, 600}},
    };
    struct Caso {
        const char* Nome;
        std::vector<std::string> Antes;
        const char* Inicio;
        const char* Passo;
        bool YDecrescente;
        std::vector<std::string> Depois;
    };
    const std::vector<Caso> casos = {
        // Targets 1, 3, 5, 7, 9: b1 and then c are pushed out of targets and picked later
        // from where they landed; f5 ends where c was.
        {"passo 2 entre barras não selecionadas",
         {"f1", "b1", "f2", "b2", "a", "b3", "f3", "c", "f4", "f5"}, "2", "2", false,
         {"f1", "a", "f2", "b2", "f5", "b1", "f3", "b3", "f4", "c"}},
        // a takes target 0 and sends b1 to the end: b2 is then the earliest of the equals.
        {"o deslocado fica atrás de um igual", {"b1", "b2", "a"}, "1", "1", false, {"a", "b2", "b1"}},
        // From the end backwards: a goes last and sends b2 to the front, where it comes first.
        {"passo negativo", {"a", "b1", "b2"}, "3", "-1", false, {"b1", "b2", "a"}},
        // The last target is the last bar: c takes it and f3 goes where c was.
        {"início perto do fim", {"f1", "f2", "c", "a", "b1", "f3"}, "4", "1", false,
         {"f1", "f2", "f3", "a", "b1", "c"}},
        {"y decrescente", {"a", "b1", "c", "b2", "f1"}, "1", "1", true, {"c", "b1", "b2", "a", "f1"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        v->Modelo->Limpar();
        const int desfazer = v->ListaDesfazer.Count();
        for (const std::string& nome : caso.Antes) {
            const auto& p = planta.at(nome);
            B(Barra(p[0], p[1], 0, p[2], p[3], 0))->DefinirNome(nome);
        }
        // A distributed load on b1: it stays on its bar, which tells its new number.
        auto* carga = new CCDistribuida();
        carga->Barra = Barra("b1");
        carga->Qi = carga->Qf = -7;
        v->Modelo->Carregamentos.Distribuidas.Add(carga);
        Desenhar();
        NoDialogo([&](TDlg_Renum& d) {
            if (caso.YDecrescente) {
                d.ListBox1->setCurrentRow(1);
                d.SpeedButton4->click();
            }
            d.Edit1->setText(caso.Inicio);
            d.Edit2->setText(caso.Passo);
        });
        Executar({"RENUM", Selecionar(-10, -10, 110, 250)});
        EXPECT_EQ(Nomes(), caso.Depois);
        for (int i = 0; i < Geo().Barras.Count(); ++i)
            EXPECT_EQ(B(i)->Numero, i);
        EXPECT_EQ(carga->Barra, Barra("b1"));
        EXPECT_EQ(carga->Barra->Numero, Geo().Barras.IndexOf(Barra("b1")));
        EXPECT_EQ(Geo().Barras.ContarSelecionados(), 0);
        EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 1);
        EXPECT_TRUE(v->Alterado());
        EsperarFim("RENUM");
        Executar({"UNDO"});
        EXPECT_EQ(Nomes(), caso.Antes);
    }
}

// Nodes created out of order, four of five in the window (not one run of the list): x
// ascending from number 2 gives 0, 100, ..., 400 as worked by hand; the node loads and the
// bars stay on their nodes.
TEST_F(RenumeracaoTeste, RenumnLevaAsCargasEAsBarras) {
    for (const auto& [x1, x2] : {std::pair{300.f, 400.f}, {0.f, 100.f}, {200.f, 300.f}, {100.f, 200.f}})
        Barra(x1, 0, 0, x2, 0, 0);
    ASSERT_EQ(XNos(), (std::vector<float>{300, 400, 0, 100, 200}));
    for (const float x : {0.f, 300.f}) {
        auto* c = new CCConcentrada(N(x, 0, 0));
        c->F[2] = -x - 1;
        v->Modelo->Carregamentos.Concentradas.Add(c);
    }
    Desenhar();
    NoDialogo([](TDlg_Renum& d) { d.Edit1->setText("2"); });
    Executar({"RENUMN", Selecionar(50, -10, 450, 10)});
    EXPECT_EQ(XNos(), (std::vector<float>{0, 100, 200, 300, 400}));
    for (int i = 0; i < Geo().Nos.Count(); ++i)
        EXPECT_EQ(Geo().Nos.No(i)->Numero, i);
    std::vector<std::string> cargas;
    for (CEntidade* e : v->Modelo->Carregamentos.Concentradas) {
        const auto* c = static_cast<CCConcentrada*>(e);
        cargas.push_back(plat::FormatarC("%d %g: %g", c->No->Numero, double(c->No->X), double(c->F[2])));
    }
    EXPECT_EQ(cargas, (std::vector<std::string>{"0 0: -1", "3 300: -301"}));
    EXPECT_EQ(CoordenadasBarras(), (std::vector<std::string>{"300 0 0 - 400 0 0", "0 0 0 - 100 0 0",
                                                             "200 0 0 - 300 0 0", "100 0 0 - 200 0 0"}));
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EsperarFim("RENUMN");
}

// Nodes by x descending.
TEST_F(RenumeracaoTeste, RenumnPorXDecrescente) {
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 0, 0, 200, 0, 0);
    Desenhar();
    NoDialogo([](TDlg_Renum& d) {
        d.ListBox1->setCurrentRow(0);
        d.SpeedButton4->click();
    });
    Executar({"RENUMN", Selecionar(-10, -10, 210, 10)});
    std::vector<float> x;
    for (CEntidade* e : Geo().Nos)
        x.push_back(static_cast<CPonto*>(e)->X);
    EXPECT_EQ(x, (std::vector<float>{200, 100, 0}));
    // The bars keep their ends.
    EXPECT_FLOAT_EQ(B(0)->NoInicial->X, 0);
    EXPECT_FLOAT_EQ(B(1)->NoFinal->X, 200);
    EXPECT_EQ(v->Modelo->ProximoNumeroNo, 4);
    EsperarFim("RENUMN");
}

} // namespace
