// The model spreadsheet: which entities each sheet lists, cell edits checked and written back
// (only the cells the user changed), one undo step per apply, sheets refilled after undo, and
// the CSV text of a sheet.
#include <cstring>
#include <functional>
#include <sstream>

#include "C_Carga.h"
#include "C_ConversaoUnidades.h"
#include "Gfx3DTeste.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

class PlanilhaTeste : public Gfx3DTeste {
public:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        comprimento_ = UnidadeComprimentoAtual;
        forca_ = UnidadeForcaAtual;
        v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
        v->OnMensagemGfx = [this](const std::string& nome, const void* arg) -> int {
            pedidos.push_back(nome);
            if (nome == "Plan_Caption") caption = static_cast<const char*>(arg);
            if (nome == "PLANILHA_VISIVEL") return 1;
            return 0;
        };
        v->OnEscreverMensagem = [this](const std::string& t) { mensagens.push_back(t); };
        v->IniciarDesfazer();
        Montar();
    }
    void TearDown() override {
        v.reset();
        UnidadeComprimentoAtual = comprimento_;
        UnidadeForcaAtual = forca_;
        Gfx3DTeste::TearDown();
    }

    CGeometria& G() { return v->Modelo->Geometria; }
    CLinha& B(int i) { return *G().Barras.Barra(i); }
    CPonto& N(int i) { return *G().Nos.No(i); }
    CCDistribuida& Q(int i) { return *v->Modelo->Carregamentos.Distribuidas.Carga(i); }
    CGradePlanilha& P() { return v->GradePlanilha; }
    int Cmd(const std::string& t) { return v->ComandoPlanilha(t); }

    // Nodes 1..4 on a square; bar 1 a frame, bar 2 a truss, bar 3 a floor, bar 4 on a
    // hidden layer. Loads: gravity and torsion on bar 1, a varying load on bar 2, one on the
    // hidden bar.
    void Montar() {
        CListaLinhas& barras = G().Barras;
        barras.AdicionarBarraCoordenadas(0, 0, 0, 300, 0, 0);
        barras.AdicionarBarraCoordenadas(300, 0, 0, 300, 0, 400);
        barras.AdicionarBarraCoordenadas(300, 0, 400, 0, 0, 400);
        barras.AdicionarBarraCoordenadas(0, 0, 400, 0, 0, 0);
        B(0).Tipo = TIPO_PORTICO_ESPACIAL;
        B(0).ModuloElasticidade = 2.05e6f;
        B(0).ModuloCisalhamento = 788461.5f;
        B(0).Poisson = 0.3f;
        S_DadosDimensionamento& d = *B(0).Dimensionamento;
        d.Area = 12.345f;
        d.Ix = 1.5f;
        d.Iy = 200;
        d.Iz = 300;
        B(1).Tipo = TIPO_TRELICA_ESPACIAL;
        B(1).TemperaturaIsolada = 1;
        B(1).DeltaT = 20;
        B(1).Dimensionamento->Area = 5;
        B(1).ModuloElasticidade = 2.05e6f;
        B(2).Tipo = TIPO_PAVIMENTO;
        B(2).Aux = 77;
        CLayer* oculta = G().Layers.Adicionar("Oculta");
        oculta->Visivel = false;
        B(3).Layer = oculta;

        CListaCDistribuidas& q = v->Modelo->Carregamentos.Distribuidas;
        ASSERT_TRUE(q.AdicionarForca(-1.5, -1.5, EIXO_GRAVIDADE, 1, 0, &B(0)));
        q.AdicionarMomento(2, &B(0), true);
        ASSERT_TRUE(q.AdicionarForca(1, 3, EIXO_LOCAL_Y, 4, 0, &B(1)));
        ASSERT_TRUE(q.AdicionarForca(-7, -7, EIXO_GRAVIDADE, 1, 0, &B(3)));
    }

    // The row whose column 0 reads `numero`, -1 when none.
    int Linha(int numero) {
        for (int r = 1; r < P().RowCount(); ++r)
            if (P().Celula(0, r) == std::to_string(numero)) return r;
        return -1;
    }
    std::vector<std::string> ColunaZero() {
        std::vector<std::string> r;
        for (int l = 1; l < P().RowCount(); ++l)
            r.push_back(P().Celula(0, l));
        return r;
    }
    std::vector<std::string> LinhaTextos(int r) {
        std::vector<std::string> t;
        for (int c = 0; c < P().ColCount(); ++c)
            t.push_back(P().Celula(c, r));
        return t;
    }

    std::unique_ptr<CGfx3D> v;
    std::vector<std::string> pedidos, mensagens;
    std::string caption;
    std::int16_t comprimento_ = 1, forca_ = 256;
};

TEST_F(PlanilhaTeste, FolhasListamApenasOQueSeEdita) {
    // Properties: the floor bar and the hidden bar are left out; the hidden bar's mark is
    // -1, the floor bar keeps its own.
    ASSERT_EQ(Cmd("PLAN_PROP"), 1);
    EXPECT_EQ(P().Tag, 1);
    EXPECT_EQ(caption, "Propriedades das Barras");
    EXPECT_EQ(ColunaZero(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(LinhaTextos(1), (std::vector<std::string>{"1", "Pórtico Espacial", "2050000", "12.35", "1.5",
                                                        "200", "300", "Não", "0.3", "788461.5", "---"}));
    EXPECT_EQ(LinhaTextos(2), (std::vector<std::string>{"2", "Treliça Espacial", "2050000", "5", "---", "---",
                                                        "---", "Sim", "---", "---", "20"}));
    EXPECT_EQ(B(0).Aux, 1);
    EXPECT_EQ(B(3).Aux, -1);
    EXPECT_EQ(B(2).Aux, 77);

    ASSERT_EQ(Cmd("PLAN_CONET"), 1);
    EXPECT_EQ(P().Tag, 3);
    EXPECT_EQ(LinhaTextos(2), (std::vector<std::string>{"2", "2", "3"}));
    EXPECT_EQ(P().RowCount(), 3);

    // Coordinates: the floor bar's ends are out even though bar 2 ends on one of them; node
    // 1 is an end of the hidden bar and of bar 1.
    ASSERT_EQ(Cmd("PLAN_COORD"), 1);
    EXPECT_EQ(ColunaZero(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(LinhaTextos(2), (std::vector<std::string>{"2", "300", "0", "0"}));

    // Design: the floor bar is listed, the hidden one is not; no design gives "???".
    ASSERT_EQ(Cmd("PLAN_DIM"), 1);
    EXPECT_EQ(ColunaZero(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(LinhaTextos(3), (std::vector<std::string>{"3", "300", "???", "???"}));
    EXPECT_EQ(P().LarguraPainel, 375);

    // Loads of the current state on shown bars: a torsion moment and a varying load.
    ASSERT_EQ(Cmd("PLAN_CD"), 1);
    EXPECT_EQ(P().RowCount(), 4);
    EXPECT_EQ(LinhaTextos(1), (std::vector<std::string>{"1", "Gravidade", "Retangular", "-1.5", "---"}));
    EXPECT_EQ(LinhaTextos(2), (std::vector<std::string>{"1", "X Local", "Torsor", "2", "---"}));
    EXPECT_EQ(LinhaTextos(3), (std::vector<std::string>{"2", "Y Local", "Trapezoidal", "1", "3"}));
    EXPECT_EQ(Q(3).Aux, -1);
}

TEST_F(PlanilhaTeste, SemBarrasOuSemCargasAGradeFicaComoEstava) {
    ASSERT_EQ(Cmd("PLAN_CONET"), 1);
    const auto antes = LinhaTextos(1);
    v->Modelo->Carregamentos.SetEstadoAtual(v->Modelo->Carregamentos.AdicionarEstado("Vento"));
    EXPECT_EQ(Cmd("PLAN_CD"), 1);
    EXPECT_EQ(mensagens.back(), "O Estado selecionado não possui cargas distribuidas.");
    EXPECT_EQ(P().Tag, 3);

    v->Modelo->Carregamentos.Distribuidas.LiberarTodas();
    G().Barras.LiberarTodas();
    EXPECT_EQ(Cmd("PLAN_PROP"), 1);
    ASSERT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(ui.Mostrados().back().texto, "Não há barras cujos dados possam ser exibidos");
    EXPECT_EQ(LinhaTextos(1), antes);
    EXPECT_EQ(Cmd("PLAN_INEXISTENTE"), 0);
    EXPECT_EQ(Cmd("plan_prop"), 0); // case counts
}

// One row per edit: the sheet, the cells typed, whether the check passes, the message it
// writes when not, and the model value read afterwards with what it must be.
struct CasoEdicao {
    const char* nome;
    const char* folha;
    std::vector<std::tuple<int, int, const char*>> celulas; // column, row, text
    bool valida;
    const char* mensagem;
    std::function<double(PlanilhaTeste&)> valor;
    double esperado;
};

TEST_F(PlanilhaTeste, EdicoesPorFolha) {
    using T = PlanilhaTeste;
    const auto E0 = [](T& t) { return static_cast<double>(t.B(0).ModuloElasticidade); };
    const auto barra = [](int i, float CLinha::*campo) {
        return [i, campo](T& t) { return static_cast<double>(t.B(i).*campo); };
    };
    const auto secao = [](int i, float S_DadosDimensionamento::*campo) {
        return [i, campo](T& t) { return static_cast<double>((*t.B(i).Dimensionamento).*campo); };
    };
    const auto no = [](int i, float CPonto::*campo) {
        return [i, campo](T& t) { return static_cast<double>(t.N(i).*campo); };
    };
    const auto carga = [](int i, double CCDistribuida::*campo) {
        return [i, campo](T& t) { return t.Q(i).*campo; };
    };
    const auto noInicial = [](T& t) { return static_cast<double>(t.B(0).NoInicial->Numero); };
    const std::vector<CasoEdicao> casos = {
        {"E", "PLAN_PROP", {{2, 1, "2.1e6"}}, true, nullptr, E0, 2.1e6},
        {"E texto", "PLAN_PROP", {{2, 1, "2,1e6"}}, false, "Linha 1: Propriedades ", E0, 2.05e6},
        {"E Sim numa coluna numérica",
         "PLAN_PROP",
         {{2, 1, "Sim"}},
         false,
         "Linha 1: Propriedades ",
         E0,
         2.05e6},
        {"área zero",
         "PLAN_PROP",
         {{3, 1, "0"}},
         false,
         "Linha 1: Propriedades ",
         secao(0, &S_DadosDimensionamento::Area),
         12.345},
        // Positive as typed, none as the model keeps it: refused, not stored as 0.
        {"área abaixo da precisão simples",
         "PLAN_PROP",
         {{3, 1, "1e-50"}},
         false,
         "Linha 1: Propriedades ",
         secao(0, &S_DadosDimensionamento::Area),
         12.345},
        {"célula vazia",
         "PLAN_PROP",
         {{5, 1, ""}},
         false,
         "Linha 1: Dados isuficientes",
         secao(0, &S_DadosDimensionamento::Iy),
         200},
        {"Iz", "PLAN_PROP", {{6, 1, "350"}}, true, nullptr, secao(0, &S_DadosDimensionamento::Iz), 350},
        {"G sem temperatura",
         "PLAN_PROP",
         {{9, 1, "800000"}},
         true,
         nullptr,
         barra(0, &CLinha::ModuloCisalhamento),
         800000},
        {"DeltaT",
         "PLAN_PROP",
         {{10, 2, "-5e1"}},
         false,
         "Linha 2: Propriedades ",
         barra(1, &CLinha::DeltaT),
         20},
        {"DeltaT Sim", "PLAN_PROP", {{10, 2, "35"}}, true, nullptr, barra(1, &CLinha::DeltaT), 35},
        {"Sim com DeltaT zero",
         "PLAN_PROP",
         {{7, 1, "Sim"}, {10, 1, "0"}},
         false,
         "Linha 1: Propriedades ",
         barra(0, &CLinha::DeltaT),
         0},
        {"nó inicial", "PLAN_CONET", {{1, 1, "3"}}, true, nullptr, noInicial, 2},
        {"nó zero", "PLAN_CONET", {{1, 1, "0"}}, false, "Linha 1: Valor menor do que 1 (0)", noInicial, 0},
        {"nó além",
         "PLAN_CONET",
         {{2, 1, " 9"}},
         false,
         "Linha 1: Valor maior do que o número de nós (9)",
         noInicial,
         0},
        // A node number that is not a whole number names no node (not node 2, nor node 3).
        {"nó com letra", "PLAN_CONET", {{1, 1, "3x"}}, false, "Linha 1: Valor inválido (3x)", noInicial, 0},
        {"nó fracionário",
         "PLAN_CONET",
         {{1, 1, "2.5"}},
         false,
         "Linha 1: Valor inválido (2.5)",
         noInicial,
         0},
        {"nós iguais",
         "PLAN_CONET",
         {{1, 1, "2"}},
         false,
         "Linha 1: Os números dos nós são iguais",
         noInicial,
         0},
        {"X", "PLAN_COORD", {{1, 2, "-12.5"}}, true, nullptr, no(1, &CPonto::X), -12.5},
        {"Z texto",
         "PLAN_COORD",
         {{3, 2, "1,5"}},
         false,
         "Linha 2: Valor inválido (1,5)",
         no(1, &CPonto::Z),
         0},
        {"Z vazio", "PLAN_COORD", {{3, 2, ""}}, false, "Linha 2: Valor inválido ()", no(1, &CPonto::Z), 0},
        {"Qi", "PLAN_CD", {{3, 1, "-2.25"}}, true, nullptr, carga(0, &CCDistribuida::Qi), -2.25},
        // Gravity acts down whatever the sign typed, as the distributed-load command takes it.
        {"Gravidade positiva", "PLAN_CD", {{3, 1, "3"}}, true, nullptr, carga(0, &CCDistribuida::Qi), -3},
        {"Qf variável", "PLAN_CD", {{4, 3, "4"}}, true, nullptr, carga(2, &CCDistribuida::Qf), 4},
        {"Qi texto",
         "PLAN_CD",
         {{3, 2, "dois"}},
         false,
         "Linha 2: Valor inválido (dois)",
         carga(1, &CCDistribuida::Qi),
         2},
    };
    for (const CasoEdicao& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        ASSERT_EQ(Cmd(c.folha), 1);
        for (const auto& [col, lin, texto] : c.celulas)
            P().DefinirCelula(col, lin, texto);
        const std::size_t desfazer = v->ListaDesfazer.Count();
        EXPECT_EQ(Cmd("PLAN_OK?"), c.valida ? 1 : 0);
        mensagens.clear();
        EXPECT_EQ(Cmd("PLAN_APLICAR"), 0);
        if (c.valida) {
            EXPECT_EQ(mensagens.back(), "Planilha OK");
            EXPECT_EQ(v->ListaDesfazer.Count(), desfazer + 1);
        } else {
            EXPECT_EQ(mensagens.back(), c.mensagem);
            EXPECT_EQ(v->ListaDesfazer.Count(), desfazer); // no snapshot, no change
        }
        EXPECT_NEAR(c.valor(*this), c.esperado, std::fabs(c.esperado) * 1e-6 + 1e-9);
    }
}

TEST_F(PlanilhaTeste, CelulasNaoEditadasGuardamOValorExato) {
    // The sheet shows 12.35 and 0.3; an edit elsewhere in the row must not round them.
    B(0).Poisson = 0.2999f;
    ASSERT_EQ(Cmd("PLAN_PROP"), 1);
    ASSERT_EQ(P().Celula(8, 1), "0.3");
    P().DefinirCelula(2, 1, "2000000");
    Cmd("PLAN_APLICAR");
    EXPECT_FLOAT_EQ(B(0).ModuloElasticidade, 2.0e6f);
    EXPECT_FLOAT_EQ(B(0).Dimensionamento->Area, 12.345f);
    EXPECT_FLOAT_EQ(B(0).Poisson, 0.2999f);
    // The apply refilled the sheet from the model.
    EXPECT_EQ(P().Celula(2, 1), "2000000");

    // Coordinates are shown with four places: 1/3 stays 1/3.
    N(1).Y = 1.0f / 3.0f;
    ASSERT_EQ(Cmd("PLAN_COORD"), 1);
    P().DefinirCelula(1, 2, "301");
    Cmd("PLAN_APLICAR");
    EXPECT_FLOAT_EQ(N(1).X, 301.0f);
    EXPECT_FLOAT_EQ(N(1).Y, 1.0f / 3.0f);
}

TEST_F(PlanilhaTeste, TipoDaBarraTrocadoPeloPicker) {
    ASSERT_EQ(Cmd("PLAN_PROP"), 1);
    P().Row = 2;
    // "não" typed, then a frame type picked: the row shows the frame's values from the bar.
    P().DefinirCelula(7, 2, "não");
    P().DefinirCelula(1, 2, "Pórtico Espacial");
    EXPECT_EQ(Cmd("ATUAL_PROP_BARRA"), 1);
    EXPECT_EQ(LinhaTextos(2), (std::vector<std::string>{"2", "Pórtico Espacial", "2050000", "5", "1", "1",
                                                        "1", "Não", "0.3", "769230.75", "---"}));
    P().DefinirCelula(6, 2, "42");
    Cmd("PLAN_APLICAR");
    EXPECT_EQ(B(1).Tipo, TIPO_PORTICO_ESPACIAL);
    EXPECT_EQ(B(1).TemperaturaIsolada, 0);
    EXPECT_FLOAT_EQ(B(1).Dimensionamento->Iz, 42.0f);
    EXPECT_FLOAT_EQ(B(1).DeltaT, 20.0f);

    // "Terça" is not refreshed; an unknown type refuses the whole sheet before any change.
    P().Row = 1;
    P().DefinirCelula(1, 1, "Terça");
    EXPECT_EQ(Cmd("ATUAL_PROP_BARRA"), 0);
    P().DefinirCelula(2, 1, "3e6");
    P().DefinirCelula(1, 2, "Pavimento");
    ui.LimparMostrados();
    Cmd("PLAN_APLICAR");
    ASSERT_EQ(ui.Mostrados().size(), 1u);
    EXPECT_EQ(ui.Mostrados()[0].texto, "Não foi identificado o tipo da barra 2");
    EXPECT_FLOAT_EQ(B(0).ModuloElasticidade, 2.05e6f);
    EXPECT_EQ(B(0).Tipo, TIPO_PORTICO_ESPACIAL);
}

TEST_F(PlanilhaTeste, LinhaSegueSuaEntidadeMesmoComAFolhaVelha) {
    // The sheet was built; then a node comes in at the head of the list without a refill.
    // The edit of the row of node 2 must reach that node, not the one that now has its
    // number.
    ASSERT_EQ(Cmd("PLAN_COORD"), 1);
    const int linha = Linha(2);
    ASSERT_GT(linha, 0);
    CPonto* no2 = &N(1);
    CPonto* no1 = &N(0);
    P().DefinirCelula(3, linha, "55");
    G().Nos.Insert(0, new CPonto(5, 5, 5));
    G().Nos.Renumerar();
    Cmd("PLAN_APLICAR");
    EXPECT_FLOAT_EQ(no2->Z, 55.0f);
    EXPECT_FLOAT_EQ(no1->Z, 0.0f);
}

TEST_F(PlanilhaTeste, DesfazerUmaEdicaoRecarregaAFolha) {
    ASSERT_EQ(Cmd("PLAN_CD"), 1);
    P().DefinirCelula(3, 1, "-9");
    Cmd("PLAN_APLICAR");
    EXPECT_DOUBLE_EQ(Q(0).Qi, -9.0);
    // The loads sheet is refilled by undo, so its rows show the model again.
    P().DefinirCelula(3, 1, "lixo");
    ASSERT_TRUE(v->Desfazer());
    EXPECT_DOUBLE_EQ(Q(0).Qi, -1.5);
    EXPECT_EQ(P().Celula(3, 1), "-1.5");
    ASSERT_TRUE(v->Refazer());
    EXPECT_EQ(P().Celula(3, 1), "-9");
}

TEST_F(PlanilhaTeste, DesfazerEmOutrasUnidadesMostraOsValoresConvertidos) {
    // Cells are in the current units. An edit in cm/kgf, undone after the model went to
    // m/kN, shows the earlier E in kN/m²; the small section values of metres pass the check.
    ASSERT_EQ(Cmd("PLAN_PROP"), 1);
    P().DefinirCelula(2, 1, "3e6");
    Cmd("PLAN_APLICAR");
    const CConversaoUnidades para(UNID_CM, UNID_KGF, UNID_M, UNID_KN);
    for (CEntidade* e : G().Barras)
        para.Barra(*static_cast<CLinha*>(e));
    UnidadeComprimentoAtual = UNID_M;
    UnidadeForcaAtual = UNID_KN;
    ASSERT_TRUE(v->Desfazer());
    EXPECT_FLOAT_EQ(B(0).ModuloElasticidade, 2.05e8f); // 1 kgf = 0.01 kN
    EXPECT_EQ(P().Celula(2, 1), "205000000");
    EXPECT_EQ(P().Celula(3, 1), "1.23E-3"); // 12.345 cm²
    EXPECT_EQ(P().Celula(4, 1), "1.5E-8");  // 1.5 cm⁴: a positive value passes the check
    // Typed values are taken in the current units as they stand.
    P().DefinirCelula(2, 1, "2.1e8");
    Cmd("PLAN_APLICAR");
    EXPECT_FLOAT_EQ(B(0).ModuloElasticidade, 2.1e8f);
    EXPECT_NEAR(B(0).Dimensionamento->Area, 0.0012345, 1e-9);
}

TEST_F(PlanilhaTeste, CancelarESelecionar) {
    ASSERT_EQ(Cmd("PLAN_COORD"), 1);
    P().DefinirCelula(1, 1, "999");
    EXPECT_EQ(Cmd("PLAN_CANCELAR"), 0);
    EXPECT_EQ(P().Celula(1, 1), "0");

    ASSERT_EQ(Cmd("PLAN_DIM"), 1);
    P().DefinirCelula(3, 1, "x");
    Cmd("PLAN_CANCELAR");
    EXPECT_EQ(P().Celula(3, 1), "x"); // the design sheet stands as it is

    P().Row = 2;
    B(0).Selecionado = true;
    EXPECT_EQ(Cmd("LSELECT"), 0);
    EXPECT_FALSE(B(0).Selecionado);
    EXPECT_TRUE(B(1).Selecionado);
    EXPECT_EQ(v->ComandoPlanilha("_PSELECT", 2), 0);
    EXPECT_FALSE(B(1).Selecionado);
    EXPECT_TRUE(N(2).Selecionado);
    EXPECT_EQ(Cmd("ATUALIZAR_LARGURA"), P().SomaLarguras());
}

TEST(GradePlanilha, TextoCsvLidoDeVolta) {
    CGradePlanilha g;
    g.DefinirColCount(3);
    g.DefinirRowCount(3);
    const char* celulas[3][3] = {
        {"Nó", "X", "Perfil"}, {"1", "-12.5", "---"}, {"2", "1e-5", "W 200; 15 \"A\""}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.DefinirCelula(c, r, celulas[r][c]);
    EXPECT_EQ(g.TextoCsv("Coordenadas dos Nós"), "Coordenadas dos Nós\r\n"
                                                 "Nó;X;Perfil\r\n"
                                                 "1;-12,5;---\r\n"
                                                 "2;1e-5;\"W 200; 15 \"\"A\"\"\"\r\n");
}

TEST(GradePlanilha, LeituraDeCelulas) {
    const std::vector<std::pair<const char*, std::optional<double>>> numeros = {
        {"1.5", 1.5},
        {" -2e3 ", -2000.0},
        {"+4", 4.0},
        {"0", 0.0},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5x", std::nullopt},
        {"inf", std::nullopt},
        {"1e39", std::nullopt},
        {"1e-50", std::nullopt},
        {"-1e-46", std::nullopt},
        {"1e-40", 1e-40},
        {"nan", std::nullopt},
        {"--", std::nullopt},
    };
    for (const auto& [texto, esperado] : numeros) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(NumeroDaCelula(texto), esperado);
    }
    const std::vector<std::pair<const char*, int>> inteiros = {
        {"12", 12}, {"  7abc", 7}, {"-3", -3}, {"x", 0}, {"", 0}, {"99999999999", 2147483647},
    };
    for (const auto& [texto, esperado] : inteiros)
        EXPECT_EQ(InteiroInicialDaCelula(texto), esperado) << texto;
}

} // namespace
