// Member-design data through the real view and model: automatic bracing and unbraced lengths,
// combined members, composite beams with their host operations, the design-force readers and
// the exchange with the composite-beam program (its stand-in library runs for real).
#include <array>
#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "ArquivosVigaMista.h"
#include "C_OperacoesHost.h"
#include "El_eixoslocais.h"
#include "Ini.h"
#include "S_PlugInModule.h"
#include "Sistema.h"
#include "U_unidades.h"
#include "view/HarnessComandos.h"

namespace {

class TravamentosTeste : public HarnessComandos {
protected:
    void SetUp() override {
        HarnessComandos::SetUp();
        UnidadeComprimentoAtual = UNID_M;
        std::filesystem::create_directories(WorkSpace());
    }
    void TearDown() override {
        UnidadeComprimentoAtual = UNID_CM;
        HarnessComandos::TearDown();
    }
    CModelo& M() { return *v->Modelo; }
    CTravamentos& T() { return M().Travamentos; }
    CLinha& B(int i) { return *Geo().Barras.Barra(i); }
    // A bar hinged about local y at the ends asked for.
    int Viga(float x1, float y1, float z1, float x2, float y2, float z2, bool rotulaInicio, bool rotulaFim,
             int tipo = 4) {
        const int i = Barra(x1, y1, z1, x2, y2, z2, tipo);
        B(i).Liberacoes[4] = rotulaInicio;
        B(i).Liberacoes[10] = rotulaFim;
        return i;
    }
    void Selecionar(std::initializer_list<int> barras) {
        Geo().Barras.DefinirSelecao(false);
        for (int i : barras)
            B(i).Selecionado = true;
    }
    std::vector<std::string> Caixas() {
        std::vector<std::string> t;
        for (const auto& m : ui.Mostrados())
            t.push_back(m.texto);
        return t;
    }
    std::string UltimaCaixa() {
        const auto t = Caixas();
        return t.empty() ? std::string() : t.back();
    }
    // A result file: the count, then each bar's values.
    void GravarResultado(const std::string& sufixo, int combinacao, int v, const std::vector<std::vector<float>>& barras) {
        std::ofstream f(WorkSpace() + "Analise" + sufixo + std::to_string(combinacao + 1), std::ios::binary);
        const float n = static_cast<float>(v);
        f.write(reinterpret_cast<const char*>(&n), 4);
        for (const auto& b : barras)
            f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size() * 4));
    }
    void CombinacoesVigaMista() {
        for (int k = 1; k <= 3; ++k)
            M().AdicionarCombinacao(NomesCombinacoesVigaMista[k]);
    }
};

// ---- Automatic bracing -------------------------------------------------------------------------

// A second bar at the start of a beam, at an angle from the beam's local y axis (in the plane of
// its local y and z): it braces the beam along y within the slack angle either way along y.
TEST_F(TravamentosTeste, AnguloDeFolgaDecideOTravamentoDaPonta) {
    const struct {
        double angulo; // from local y, towards local z
        int tipo;
        bool tercas;
        int y, z; // -1: not looked at (80 from z is the slack angle itself)
    } casos[] = {
        {85, 4, true, 0, 1},  // 85 from y, 5 from z
        {95, 4, true, 0, 1},  // folds to 85
        {10, 4, true, 1, -1},
        {170, 4, true, 1, -1}, // folds to 10
        {0, 5, false, 0, 0},   // a purlin braces only with its switch on
        {0, 5, true, 1, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.angulo);
        Geo().Limpar();
        M().Opcoes.TravamentoDeTercas = c.tercas;
        const int viga = Barra(0, 0, 0, 6, 0, 0, 4);
        double m[3][3];
        MatrizEixosLocais(0, 6, 0, 0, 0.005, m);
        const double a = c.angulo * std::numbers::pi / 180.0;
        double d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = 3 * (std::cos(a) * m[1][k] + std::sin(a) * m[2][k]);
        Barra(0, 0, 0, float(d[0]), float(d[1]), float(d[2]), c.tipo);
        T().ReconstruirAdjacencia();
        T().CalcularTravamentos();
        EXPECT_EQ(B(viga).TravadoInicioY, c.y);
        if (c.z >= 0) {
            EXPECT_EQ(B(viga).TravadoInicioZ, c.z);
        }
        EXPECT_EQ(B(viga).TravadoFimY + B(viga).TravadoFimZ, 0);
    }
    M().Opcoes.TravamentoAutomatico = false;
    T().CalcularTravamentos();
    EXPECT_EQ(B(0).TravadoInicioY, 0);
}

// The axes' tolerance (5 mm) follows the length unit in force: a bar 30 cm off the vertical axis
// over 3 m is no bar along it in metres, though the same numbers in millimetres are. Its axes,
// and so which way a bar square to it braces it, come out as in a session that began in metres.
TEST_F(TravamentosTeste, ToleranciaDosEixosSegueAUnidade) {
    const int pilar = Barra(0, 0, 0, 0, 3, 0.3f, 4);
    double m[3][3];
    MatrizEixosLocais(0, 0, 3, 0.3, 0.005, m);
    Barra(0, 0, 0, float(2 * m[2][0]), float(2 * m[2][1]), float(2 * m[2][2]), 4);
    for (const std::int16_t unidade : {UNID_MM, UNID_M}) {
        SCOPED_TRACE(unidade);
        UnidadeComprimentoAtual = unidade;
        T().ReconstruirAdjacencia();
        T().CalcularTravamentos();
    }
    EXPECT_EQ(B(pilar).TravadoInicioZ, 1);
    EXPECT_EQ(B(pilar).TravadoInicioY, 0);
}

// ---- Chains and unbraced lengths ----------------------------------------------------------------

// A 6 m column split at a node nothing braces is one member of 6 m in both directions: checked
// bar by bar it would be taken for 3 m and its compression resistance for nearly four times
// what it is.
TEST_F(TravamentosTeste, ComprimentoDeFlambagemSegueACadeiaAteOsPontosTravados) {
    const int inferior = Barra(0, 0, 0, 0, 0, 3, 4);
    const int superior = Barra(0, 0, 3, 0, 0, 6, 4);
    T().Reconstruir();
    T().CalcularComprimentosDestravados(false);
    for (int b : {inferior, superior}) {
        EXPECT_DOUBLE_EQ(B(b).CompDestravado2, 6.0);
        EXPECT_DOUBLE_EQ(B(b).CompDestravado3, 6.0);
    }

    // A beam framing in at mid-height braces the column in one direction only.
    Barra(0, 0, 3, 5, 0, 3, 4);
    T().Reconstruir();
    T().CalcularComprimentosDestravados(false);
    EXPECT_DOUBLE_EQ(std::min(B(inferior).CompDestravado2, B(inferior).CompDestravado3), 3.0);
    EXPECT_DOUBLE_EQ(std::max(B(inferior).CompDestravado2, B(inferior).CompDestravado3), 6.0);

    // Without automatic bracing only the user's node bracing ends a chain.
    M().Opcoes.TravamentoAutomatico = false;
    T().Reconstruir();
    T().CalcularComprimentosDestravados(false);
    EXPECT_DOUBLE_EQ(B(superior).CompDestravado2, 6.0);
    Geo().Nos.No(1)->TravadoZ = true; // the mid-height node
    T().Reconstruir();
    T().CalcularComprimentosDestravados(false);
    EXPECT_DOUBLE_EQ(B(superior).CompDestravado2, 3.0);
    EXPECT_DOUBLE_EQ(B(superior).CompDestravado3, 6.0);
}

// A beam continuous over two 6 m spans: a support ends the chain in the directions it holds
// (local z is vertical, local y horizontal across the beam), as a braced node does.
TEST_F(TravamentosTeste, ApoioIntermediarioTerminaACadeia) {
    const struct {
        const char* nome;
        std::array<int, 6> meio;
        double z, y; // unbraced lengths of each bar, m
    } casos[] = {
        {"sem apoio no meio", {0, 0, 0, 0, 0, 0}, 12, 12},
        {"apoio só vertical", {0, 0, 1, 0, 0, 0}, 6, 12},
        {"apoio fixo", {1, 1, 1, 0, 0, 0}, 6, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Geo().Limpar();
        const int a = Barra(0, 0, 0, 6, 0, 0, 4);
        const int b = Barra(6, 0, 0, 12, 0, 0, 4);
        const std::array<int, 6> fixo{1, 1, 1, 0, 0, 0};
        std::copy(fixo.begin(), fixo.end(), B(a).NoInicial->Restricoes);
        std::copy(fixo.begin(), fixo.end(), B(b).NoFinal->Restricoes);
        std::copy(c.meio.begin(), c.meio.end(), B(a).NoFinal->Restricoes);
        T().Reconstruir();
        T().CalcularComprimentosDestravados(false);
        for (int i : {a, b}) {
            EXPECT_DOUBLE_EQ(B(i).CompDestravado2, c.z);
            EXPECT_DOUBLE_EQ(B(i).CompDestravado3, c.y);
        }
        ListaBarras l;
        T().TrechoDestravado(&B(a), l, true, true, true, true);
        EXPECT_EQ(CTravamentos::SomaComprimentos(l), std::min(c.z, c.y));
    }
}

TEST_F(TravamentosTeste, RegrasDaCadeia) {
    M().Opcoes.TravamentoAutomatico = false;
    const int trelica = Barra(0, 0, 0, 2, 0, 0, 3);
    const int portico = Barra(2, 0, 0, 5, 0, 0, 4);
    const int seguinte = Barra(5, 0, 0, 9, 0, 0, 4);
    T().Reconstruir();
    ListaBarras l;
    // A frame bar continuing a truss bar is never in its chain.
    T().TrechoDestravado(&B(portico), l, true, true, true, true);
    EXPECT_EQ(l, (ListaBarras{&B(portico), &B(seguinte)}));
    T().TrechoDestravado(&B(trelica), l, true, true, true, true);
    EXPECT_EQ(l, ListaBarras{&B(trelica)});
    // Both along-z ends braced: the bar alone in Z, whatever its neighbours.
    B(portico).TravadoInicioZ = B(portico).TravadoFimZ = 1;
    T().TrechoDestravado(&B(portico), l, false, true, true, true);
    EXPECT_EQ(l, ListaBarras{&B(portico)});
    T().TrechoDestravado(&B(portico), l, true, false, true, true);
    EXPECT_EQ(l.size(), 2u);
    // Bars of different combined members are never in one chain.
    B(portico).IdCombinada = 0;
    T().TrechoDestravado(&B(portico), l, true, false, true, true);
    EXPECT_EQ(l, ListaBarras{&B(portico)});
}

TEST_F(TravamentosTeste, CaboEConcretoNoCalculoDosComprimentos) {
    const int cabo = Barra(0, 0, 0, 4, 0, 0, 9);
    const int concreto = Barra(0, 0, 1, 4, 0, 1, 7);
    T().Reconstruir();
    B(cabo).CompDestravado2 = 2.5;
    B(concreto).CompDestravado2 = 7.0;
    T().CalcularComprimentosDestravados(false);
    EXPECT_DOUBLE_EQ(B(cabo).CompDestravado2, 2.5);   // kept
    EXPECT_DOUBLE_EQ(B(concreto).CompDestravado2, 7.0); // untouched
    const S_DadosDimensionamento& d = *B(cabo).Dimensionamento;
    for (float f : {d.DestravadoLateral, d.DestravadoZ, d.DestravadoY, d.ComprimentoMembro})
        EXPECT_FLOAT_EQ(f, 0.01f); // 1 cm in m
}

// ---- Combined members ----------------------------------------------------------------------------

TEST_F(TravamentosTeste, CombinadasRecusasComAMensagemDaPrimeiraRegra) {
    const float s10 = float(4 * std::sin(10.0 * std::numbers::pi / 180)), c10 = float(4 * std::cos(10.0 * std::numbers::pi / 180));
    const float s11 = float(4 * std::sin(11.0 * std::numbers::pi / 180)), c11 = float(4 * std::cos(11.0 * std::numbers::pi / 180));
    const struct {
        const char* nome;
        std::vector<std::array<float, 7>> barras; // x1 y1 z1 x2 y2 z2 type
        int combinadaEm;                         // bar already in member 5, -1 none
        const char* mensagem;                    // nullptr: accepted
    } casos[] = {
        {"lacuna", {{0, 0, 0, 2, 0, 0, 4}, {3, 0, 0, 5, 0, 0, 4}}, -1,
         "As barras selecionadas devem formar uma reta sem interrupções!"},
        {"T", {{0, 0, 0, 2, 0, 0, 4}, {2, 0, 0, 4, 0, 0, 4}, {2, 0, 0, 2, 2, 0, 4}}, -1,
         "As barras selecionadas devem formar uma reta!"},
        {"10 graus", {{0, 0, 0, 4, 0, 0, 4}, {4, 0, 0, 4 + c10, s10, 0, 4}}, -1, nullptr},
        {"11 graus", {{0, 0, 0, 4, 0, 0, 4}, {4, 0, 0, 4 + c11, s11, 0, 4}}, -1,
         "As barras selecionadas devem formar uma reta!"},
        {"combinada antes da treliça", {{0, 0, 0, 2, 0, 0, 4}, {2, 0, 0, 4, 0, 0, 3}}, 0,
         "Algumas barras selecionadas já pertencem uma combinação!"},
        {"treliça", {{0, 0, 0, 2, 0, 0, 3}}, -1, "Não é permitido combinar barras de Treliça Espacial!"},
        {"cabo", {{0, 0, 0, 2, 0, 0, 9}}, -1, "Não é permitido combinar barras de Cabo!"},
        {"concreto", {{0, 0, 0, 2, 0, 0, 7}}, -1, "Não é permitido combinar barras de Elemento de Concreto!"},
        {"viga mista", {{0, 0, 0, 2, 0, 0, 4}}, 100, "Algumas barras selecionadas já pertencem uma Viga Mista!"},
        {"uma barra", {{0, 0, 0, 2, 0, 0, 4}}, -1, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Geo().Limpar();
        const std::size_t antes = ui.Mostrados().size();
        for (const auto& b : c.barras)
            B(Barra(b[0], b[1], b[2], b[3], b[4], b[5], int(b[6]))).Selecionado = true;
        if (c.combinadaEm == 0) B(0).IdCombinada = 5;
        if (c.combinadaEm == 100) B(0).IdVigaMista = 1;
        const bool criada = T().CriarCombinada();
        EXPECT_EQ(criada, c.mensagem == nullptr);
        if (c.mensagem) {
            EXPECT_EQ(UltimaCaixa(), c.mensagem);
            EXPECT_EQ(B(0).IdCombinada, c.combinadaEm == 0 ? 5 : -1); // unchanged
        } else {
            EXPECT_EQ(ui.Mostrados().size(), antes);
            EXPECT_EQ(B(0).IdCombinada, 0);
            EXPECT_EQ(Geo().Barras.Combinadas, std::vector<std::int32_t>{0});
        }
    }
    Geo().Barras.DefinirSelecao(false);
    EXPECT_FALSE(T().CriarCombinada()); // nothing selected: no message either
}

TEST_F(TravamentosTeste, IdsDasCombinadas) {
    for (int i = 0; i < 4; ++i)
        Barra(float(2 * i), 0, 0, float(2 * i + 2), 0, 0, 4);
    B(0).IdCombinada = 3;
    B(1).IdCombinada = 1;
    B(2).IdCombinada = 3;
    T().ReconstruirListaCombinadas();
    EXPECT_EQ(Geo().Barras.Combinadas, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(T().IndiceCombinada(B(2)), 1);
    EXPECT_EQ(T().IndiceCombinada(B(3)), -1);

    Geo().Barras.Combinadas = {0, 2};
    EXPECT_EQ(T().NovoIdCombinada(), 1);
    B(0).IdCombinada = 0;
    B(1).IdCombinada = -1;
    T().ExcluirCombinada(0);
    EXPECT_EQ(B(0).IdCombinada, -1);
    EXPECT_EQ(T().NovoIdCombinada(), 0);

    // A member whose bars no longer form a line is dropped with its ids.
    Geo().Barras.Combinadas = {7};
    B(0).IdCombinada = B(2).IdCombinada = 7; // a gap between them
    T().VerificarCombinadas(false);
    EXPECT_TRUE(Geo().Barras.Combinadas.empty());
    EXPECT_EQ(B(2).IdCombinada, -1);
}

// ---- Composite beams ---------------------------------------------------------------------------------

TEST_F(TravamentosTeste, VigaMistaRegrasEMensagens) {
    const struct {
        const char* nome;
        int pilar;  // 0 none, 1 rigid column at the inner node, 2 hinged there, 3 truss bar there
        bool meio;  // a release in the middle bar
        bool rotulaFim;
        const char* mensagem;
    } casos[] = {
        {"três barras rotuladas", 0, false, true, nullptr},
        {"rótula só no início", 0, false, false, "A viga mista deve ser montada entre duas descontinuidades."},
        {"descontinuidade no meio", 0, true, true,
         "A viga mista não deve conter qualquer descontinuidade entre as barras inicial e final."},
        {"pilar rígido", 1, false, true, "A viga mista não deve conter nós."},
        {"pilar rotulado", 2, false, true, nullptr},
        {"treliça no nó", 3, false, true, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Geo().Limpar();
        Geo().Barras.VigasMistas.clear();
        const int a = Viga(0, 0, 3, 2, 0, 3, true, false);
        const int b = Viga(2, 0, 3, 4, 0, 3, false, false);
        const int d = Viga(4, 0, 3, 6, 0, 3, false, c.rotulaFim);
        if (c.meio) B(b).Liberacoes[5] = true;
        if (c.pilar) {
            const int p = Viga(2, 0, 0, 2, 0, 3, false, c.pilar == 2, c.pilar == 3 ? 3 : 4);
            (void)p;
        }
        Selecionar({a, b, d});
        EXPECT_EQ(T().CriarVigaMista(), c.mensagem == nullptr);
        if (c.mensagem) {
            EXPECT_EQ(UltimaCaixa(), c.mensagem);
            EXPECT_TRUE(Geo().Barras.VigasMistas.empty());
            EXPECT_EQ(B(a).IdVigaMista, -1);
        } else {
            ASSERT_EQ(Geo().Barras.VigasMistas.size(), 1u);
            const CVM& vm = *Geo().Barras.VigasMistas[0];
            EXPECT_EQ(vm.Dados->Id, 1);
            EXPECT_EQ(vm.Bloqueada, 0);
            EXPECT_STREQ(vm.Dados->perfil, "Não definido");
            EXPECT_EQ(vm.Dados->Reservado, -1);
            EXPECT_EQ(B(d).IdVigaMista, 1);
        }
    }
    // One hinged bar is a beam of its own; hinged at one end only it is refused.
    Geo().Limpar();
    Geo().Barras.VigasMistas.clear();
    Selecionar({Viga(0, 0, 0, 5, 0, 0, true, true)});
    EXPECT_TRUE(T().CriarVigaMista());
    Selecionar({Viga(0, 2, 0, 5, 2, 0, false, true)});
    EXPECT_FALSE(T().CriarVigaMista());
    EXPECT_EQ(UltimaCaixa(), "A viga mista deve ser montada entre duas descontinuidades.");
}

TEST_F(TravamentosTeste, IdsBloqueioERazaoDaVigaMista) {
    for (int id : {1, 2, 4})
        T().AdicionarVigaMista(id, false);
    EXPECT_EQ(T().NovoIdVigaMista(), 3);

    // Through the host operation: a new id makes a locked beam; a second bar joins it.
    Viga(0, 0, 0, 3, 0, 0, true, false);
    Viga(3, 0, 0, 6, 0, 0, false, true);
    std::int32_t id = 9;
    EXPECT_EQ(v->ExecutarOperacao(0, OP_VIGA_MISTA_BARRA, &id), 1);
    EXPECT_EQ(v->ExecutarOperacao(1, OP_VIGA_MISTA_BARRA, &id), 1);
    std::int32_t n = 0;
    EXPECT_EQ(v->ExecutarOperacao(0, OP_LEITURA | OP_NUM_VIGAS_MISTAS, &n), 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(v->ExecutarOperacao(0, OP_LEITURA | OP_MODELO_NUM_VIGAS_MISTAS, &n), 1);
    EXPECT_EQ(n, 4);
    CVM* nova = T().VigaMista(9);
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(nova->Bloqueada, 1);
    EXPECT_EQ(B(1).IdVigaMista, 9);
    S_DadosVigaMista* endereco = nullptr;
    EXPECT_EQ(v->ExecutarOperacao(3, OP_LEITURA | OP_VIGA_MISTA, &endereco), 1);
    EXPECT_EQ(endereco, nova->Dados.get());

    const int posicao = 3;
    T().ExcluirVigaMista(posicao); // locked: nothing
    EXPECT_EQ(B(0).IdVigaMista, 9);
    nova->Bloqueada = 0; // what "unlockvm" does
    T().ExcluirVigaMista(posicao);
    EXPECT_EQ(B(0).IdVigaMista, -1);
    EXPECT_EQ(T().VigaMista(9), nullptr);
    T().MarcarVigasMistas(); // beams without bars
    EXPECT_EQ(T().VigaMista(4)->Visivel, 1);
    EXPECT_EQ(T().VigaMista(4)->Inconsistente, 1);
    EXPECT_EQ(v->ExecutarOperacao(0, OP_EXCLUIR_VIGAS_MISTAS_VAZIAS, nullptr), 1);
    EXPECT_TRUE(Geo().Barras.VigasMistas.empty());

    // Ratio: the larger of shear and moment; a missing resistance does not count.
    CVM& vm = T().AdicionarVigaMista(1, false);
    const struct {
        float vz, vrd, my, mrd, razao;
    } razoes[] = {{5, 0, 8, 10, 0.8f}, {6, 10, 8, 10, 0.8f}, {9, 10, 8, 10, 0.9f}, {0, 10, 0, 10, -1}, {1, 0, 1, 0, -1}};
    for (const auto& r : razoes) {
        vm.Dados->VzSd = r.vz, vm.Dados->vrd = r.vrd, vm.Dados->MySd = r.my, vm.Dados->mrd = r.mrd;
        EXPECT_FLOAT_EQ(T().RazaoVigaMista(1), r.razao);
    }
    EXPECT_FLOAT_EQ(T().RazaoVigaMista(2), -1.0f);
}

TEST_F(TravamentosTeste, PosicaoDasCombinacoesDeVigaMista) {
    M().AdicionarCombinacao("Outra");
    M().AdicionarCombinacao("COMBINAÇÃO 3 - vm");
    M().AdicionarCombinacao("Combinação 1 - VM");
    const int esperado[] = {-1, 2, -1, 1, -1};
    for (int k = 0; k <= 4; ++k) {
        std::int32_t r = 77;
        EXPECT_EQ(v->ExecutarOperacao(k, OP_LEITURA | OP_COMBINACAO_VIGA_MISTA, &r), 1);
        EXPECT_EQ(r, esperado[k]) << k;
    }
}

// ---- Design-force readers ------------------------------------------------------------------------------

TEST_F(TravamentosTeste, SolicitacoesDeTrelicaEPortico) {
    const int portico = Barra(0, 0, 0, 2, 0, 0, 4);
    const int trelica = Barra(2, 0, 0, 4, 0, 0, 3);
    S_DadosDimensionamento& d = *B(portico).Dimensionamento;
    d.SolNMax = 2e15f, d.SolNMin = 1e-16f, d.SolVy = 5.0f, d.SolVz = -3e15f;
    const float valores[12] = {0, 0, 0, 0, 0, 0, 12.5f, -40.0f, 1, 2, 3, 4};
    {
        std::ofstream f(WorkSpace() + "Analise.soldim", std::ios::binary);
        f.write(reinterpret_cast<const char*>(valores), sizeof valores);
    }
    T().Reconstruir();
    EXPECT_EQ(d.SolNMax, 0.0f);
    EXPECT_EQ(d.SolNMin, 0.0f);
    EXPECT_EQ(d.SolVy, 5.0f);
    EXPECT_EQ(d.SolVz, 0.0f);
    const S_DadosDimensionamento& t = *B(trelica).Dimensionamento;
    EXPECT_EQ(t.SolNMax, 12.5f); // tension
    EXPECT_EQ(t.SolNMin, -40.0f); // compression
    EXPECT_EQ(t.SolMz, 4.0f);

    // A file shorter than the bars it must hold is not read at all, and says so.
    {
        std::ofstream f(WorkSpace() + "Analise.soldim", std::ios::binary | std::ios::trunc);
        const float curto[6] = {99, -99, 0, 0, 0, 0};
        f.write(reinterpret_cast<const char*>(curto), sizeof curto);
    }
    Mensagens.Limpar();
    T().LerSolicitacoesDimensionamento();
    EXPECT_EQ(t.SolNMax, 12.5f);
    ASSERT_EQ(Mensagens.Linhas.size(), 1u);
    EXPECT_NE(Mensagens.Linhas[0].find("Analise.soldim"), std::string::npos);
}

TEST_F(TravamentosTeste, ValoresNosQuartosDeUmaCadeiaDeDuasBarras) {
    const int a = Barra(0, 0, 0, 2, 0, 0, 4);
    const int b = Barra(8, 0, 0, 2, 0, 0, 4); // runs back towards the first bar
    T().ReconstruirAdjacencia();
    // Values: the distance from the chain's first end, so each point's value tells where it was read.
    ListaDiagramas conjuntos;
    conjuntos.push_back(std::make_unique<S_Diagrama>());
    conjuntos[0]->Valores = {{0, 1, 2}, {8, 5, 2}};
    float q[4], e[2];
    CTravamentos::ValoresTrecho({&B(a), &B(b)}, conjuntos, q, e, 1);
    EXPECT_FLOAT_EQ(q[0], 2.0f);
    EXPECT_FLOAT_EQ(q[1], 4.0f);
    EXPECT_FLOAT_EQ(q[2], 6.0f);
    EXPECT_FLOAT_EQ(q[3], 8.0f);
    EXPECT_FLOAT_EQ(e[0], 8.0f);  // M2: the far end
    EXPECT_FLOAT_EQ(e[1], -0.0f); // M1: the other end, 0
}

// End moments for the moment-gradient factor: both from one combination, with the sign of the
// curvature.
TEST_F(TravamentosTeste, MomentosDeExtremidadeDeUmaCombinacao) {
    const int b = Barra(0, 0, 0, 4, 0, 0, 4);
    T().ReconstruirAdjacencia();
    const struct {
        const char* nome;
        std::vector<std::vector<float>> conjuntos; // start, middle, end value per combination
        float M2, M1, Cm;
    } casos[] = {
        {"curvatura simples", {{10, 10, 10}}, 10, -10, 1.0f},
        {"curvatura reversa", {{10, 0, -20}}, -20, -10, 0.4f},
        {"uma extremidade nula", {{0, 5, 8}}, 8, 0, 0.6f},
        // The larger end moment is in the second combination: M1 comes from it too.
        {"duas combinações", {{10, 10, 10}, {30, 12, -6}}, 30, 6, 0.52f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ListaDiagramas conjuntos;
        for (const auto& valores : c.conjuntos) {
            conjuntos.push_back(std::make_unique<S_Diagrama>());
            conjuntos.back()->Valores = {valores};
        }
        float M2 = 99, M1 = 99;
        CTravamentos::ValoresExtremos({&B(b)}, int(conjuntos.size()), M2, M1, conjuntos);
        EXPECT_FLOAT_EQ(M2, c.M2);
        EXPECT_FLOAT_EQ(M1, c.M1);
        EXPECT_NEAR(CTravamentos::CoeficienteMomento(M1, M2), c.Cm, 1e-6);
    }
}

TEST_F(TravamentosTeste, EsforcosEFlechasDaVigaMista) {
    CombinacoesVigaMista();
    const int a = Viga(0, 0, 0, 3, 0, 0, true, false);
    const int b = Viga(3, 0, 0, 6, 0, 0, false, true);
    Selecionar({a, b});
    ASSERT_TRUE(T().CriarVigaMista());
    S_DadosVigaMista& d = *T().VigaMista(1)->Dados;
    d.itrd = 2, d.Ix = 4;
    using ArquivosAnalise::ExtDiagramas;
    // Both supports settle 10 mm; the middle goes 25 mm down: 15 mm from the chord.
    const std::vector<std::vector<float>> deformada = {{0, 0, -0.010f, 0, 0, -0.020f, 0, 0, -0.025f},
                                                      {0, 0, -0.025f, 0, 0, -0.020f, 0, 0, -0.010f}};
    GravarResultado(ExtDiagramas[0], 0, 9, deformada);
    GravarResultado(ExtDiagramas[0], 2, 9, deformada);
    GravarResultado(ExtDiagramas[5], 0, 3, {{0, 4, 6}, {6, -7, 0}});
    GravarResultado(ExtDiagramas[3], 0, 3, {{2, 1, 0}, {0, -1, -2}});
    GravarResultado(ExtDiagramas[5], 1, 3, {{0, 0, 0}, {0, 0, 0}});
    std::int32_t idBeam = 1;
    ASSERT_EQ(v->ExecutarOperacao(idBeam, OP_CALCULAR_VIGA_MISTA, nullptr), 1);
    EXPECT_FLOAT_EQ(d.Flecha3, 15.0f);
    EXPECT_FLOAT_EQ(d.Flecha1, 7.5f); // scaled by itrd / Ix
    EXPECT_FLOAT_EQ(d.MySd1, 7.0f);
    EXPECT_FLOAT_EQ(d.VzSd1, 2.0f);
    EXPECT_FLOAT_EQ(d.MySd, 0.0f);
    EXPECT_FLOAT_EQ(d.RazaoMomentos, 1.0f);
    EXPECT_FLOAT_EQ(d.Vao, 6.0f);
    EXPECT_STREQ(B(a).Dimensionamento->Perfil, "Não definido");

    // A propped beam has no deflection in the first construction stage.
    const std::string escorada = "[rb]\r\nrb_esco=1\r\n";
    T().VigaMista(1)->Arquivo.assign(escorada.begin(), escorada.end());
    T().CalcularFlechasVigaMista(1, -1);
    EXPECT_FLOAT_EQ(d.Flecha1, 0.0f);
    EXPECT_FLOAT_EQ(d.Flecha3, 15.0f);

    // A result file that holds fewer values than it announces is not read, and says so.
    GravarResultado(ExtDiagramas[0], 2, 9, {deformada[0]});
    Mensagens.Limpar();
    T().CalcularFlechasVigaMista(1, -1);
    EXPECT_FLOAT_EQ(d.Flecha3, 0.0f);
    EXPECT_FALSE(Mensagens.Linhas.empty());
}

// ---- Exchange with the composite-beam program ------------------------------------------------------------

class VigaMistaProgramaTeste : public TravamentosTeste {
protected:
    std::string Projeto() { return raiz + "/obra.bw3"; }
    // A hinged 6 m beam along x at level 3 with its beam id 1; its bars selected.
    void VigaComVizinhas(std::initializer_list<std::array<float, 2>> vizinhas) {
        Selecionar({Viga(0, 0, 3, 3, 0, 3, true, false), Viga(3, 0, 3, 6, 0, 3, false, true)});
        ASSERT_TRUE(T().CriarVigaMista());
        for (const auto& [y, z] : vizinhas)
            Barra(0, y, z, 6, y, z, 4);
    }
    plat::ArquivoIni Dados() { return plat::ArquivoIni(raiz + "/obra_VM1.mix"); }
    // The program's library, run as a plug-in with this view's services.
    void ExecutarPrograma() {
        void* biblioteca = dlopen(QM_QUELMARACD, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(biblioteca, nullptr) << dlerror();
        auto obter = reinterpret_cast<FuncaoGetPlugInModule>(dlsym(biblioteca, NomeExportacaoPlugin));
        ASSERT_NE(obter, nullptr);
        S_PlugInModule* modulo = obter();
        v->PreencherServicos(modulo);
        EXPECT_EQ(modulo->Executar(), 1);
        dlclose(biblioteca);
    }
};

TEST_F(VigaMistaProgramaTeste, EspacamentoDasVizinhas) {
    const struct {
        const char* nome;
        std::vector<std::array<float, 2>> vizinhas; // y, z of parallel frame beams
        const char* espacamento;
        int interna;
    } casos[] = {
        {"dos dois lados", {{3, 3}, {-3, 3}, {-5, 3}}, "3", 1},
        {"de um lado", {{2.5f, 3}}, "2.5", 0},
        {"6 cm acima", {{2, 3.06f}}, "0", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Geo().Limpar();
        Selecionar({Viga(0, 0, 3, 3, 0, 3, true, false), Viga(3, 0, 3, 6, 0, 3, false, true)});
        ASSERT_TRUE(T().CriarVigaMista());
        for (const auto& [y, z] : c.vizinhas)
            Barra(0, y, z, 6, y, z, 4);
        Selecionar({0, 1});
        ASSERT_TRUE(T().GravarVigasMistas(Projeto()));
        plat::ArquivoIni d = Dados();
        EXPECT_EQ(d.LerTexto("Valores", "Edit2"), c.espacamento);
        EXPECT_EQ(d.LerInteiro("rb", "rb_inte", -1), c.interna);
        EXPECT_EQ(d.LerTexto("Valores", "Edit4"), "0");
    }
    // A spacing the program already has is kept.
    plat::ArquivoIni d = Dados();
    d.GravarTexto("Valores", "Edit2", "0.5");
    d.GravarTexto("Valores", "Edit4", "0.12");
    d.GravarInteiro("rb", "rb_inte", 7);
    std::string bytes;
    ASSERT_TRUE(plat::LerArquivoInteiro(raiz + "/obra_VM1.mix", bytes));
    T().VigaMista(1)->Arquivo.assign(bytes.begin(), bytes.end());
    ASSERT_TRUE(T().GravarVigasMistas(Projeto()));
    plat::ArquivoIni depois = Dados();
    EXPECT_EQ(depois.LerTexto("Valores", "Edit2"), "0.5");
    EXPECT_EQ(depois.LerTexto("Valores", "Edit4"), "0.12");
    EXPECT_EQ(depois.LerInteiro("rb", "rb_inte", -1), 7);
}

TEST_F(VigaMistaProgramaTeste, ViagemDeIdaEVoltaPeloPrograma) {
    CombinacoesVigaMista();
    VigaComVizinhas({{2.5f, 3}, {-2.5f, 3}});
    // A second beam none of whose bars is selected is neither listed nor written.
    Selecionar({Viga(0, 8, 3, 6, 8, 3, true, true)});
    ASSERT_TRUE(T().CriarVigaMista());
    Selecionar({0, 1});
    UnidadeForcaAtual = UNID_KN;
    using ArquivosAnalise::ExtDiagramas;
    // 120 kN·m and 80 kN in the final stage.
    GravarResultado(ExtDiagramas[5], 1, 3, {{0, 90, 120}, {120, 90, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    GravarResultado(ExtDiagramas[3], 1, 3, {{80, 40, 0}, {0, -40, -80}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    ASSERT_TRUE(T().GravarVigasMistas(Projeto()));

    plat::ArquivoIni lista(WorkSpace() + "arquivos.mix");
    EXPECT_EQ(lista.LerInteiro("ccLfiles", "Count", 0), 1);
    EXPECT_EQ(lista.LerInteiro("QM3D", "ModoOperacao", 0), 1);
    EXPECT_EQ(lista.LerTexto("Lista", "1"), raiz + "/obra_VM1.mix");
    EXPECT_EQ(lista.LerInteiro("Lista", "1_ID", -1), 0);
    EXPECT_FALSE(plat::ArquivoExiste(raiz + "/obra_VM2.mix"));
    {
        plat::ArquivoIni d = Dados();
        EXPECT_DOUBLE_EQ(d.LerReal("Valores", "Edit1", 0), 6.0);
        EXPECT_DOUBLE_EQ(d.LerReal("Valores", "Edit3", 0), 120.0);
        EXPECT_DOUBLE_EQ(d.LerReal("Valores", "Edit17", 0), 80.0);
        EXPECT_EQ(d.LerInteiro("var", "ufor", -1), 1);
        EXPECT_EQ(d.LerInteiro("var", "ucom", -1), 2);
        EXPECT_EQ(d.LerInteiro("IDENT", "tipo", -1), 86);
        EXPECT_EQ(d.LerInteiro("VM", "ID", -1), 1);
        EXPECT_EQ(d.LerTexto("Valores", "Edit2"), "2.5");
    }

    // The program's library, run as a plug-in with this view's services.
    ASSERT_NO_FATAL_FAILURE(ExecutarPrograma());

    T().LerVigasMistas();
    const CVM& vm = *T().VigaMista(1);
    const S_DadosVigaMista& d = *vm.Dados;
    EXPECT_EQ(d.Analisado, 1);
    // Zx fy / 1.10 must reach 120 kN·m: W 310 x 21.0 gives 91.5, W 360 x 32.9 gives 171.7.
    EXPECT_STREQ(d.perfil, "W 360 x 32.9");
    EXPECT_NEAR(d.mrd, 547.6 * 345 / 1.10 / 1000, 0.1);
    EXPECT_GE(d.vrd, 80.0f);
    EXPECT_LT(T().RazaoVigaMista(1), 1.0f);
    EXPECT_GT(T().RazaoVigaMista(1), 0.5f);
    EXPECT_FALSE(vm.Arquivo.empty());
    const S_DadosDimensionamento& r = *B(0).Dimensionamento;
    EXPECT_STREQ(r.Perfil, "W 360 x 32.9");
    EXPECT_FLOAT_EQ(r.Iy, 8358.0f); // itrd: the steel's own
    EXPECT_FLOAT_EQ(r.PesoLinear, 32.9f);
    EXPECT_FLOAT_EQ(r.ValorAco1, 345.0f);
    EXPECT_STREQ(r.Aco, "ASTM A572 Grau "); // cut to the record's field
    EXPECT_EQ(T().VigaMista(2)->Dados->Analisado, 0);
    UnidadeForcaAtual = UNID_KGF;
}

// Results for a beam whose span is 0: everything is taken but the weight per length, which
// would be a division by 0; the message window says why.
TEST_F(VigaMistaProgramaTeste, VaoNuloNaoDivide) {
    VigaComVizinhas({});
    B(0).Dimensionamento->PesoLinear = 3.0f;
    const std::string dados = raiz + "/obra_VM1.mix";
    plat::GravarArquivoInteiro(dados, "[Resultados]\r\nAnalisado=1\r\nperfil=W 200 x 15.0\r\npesoT=90\r\n");
    plat::GravarArquivoInteiro(WorkSpace() + "arquivos.mix",
                               "[Lista]\r\n1=" + dados + "\r\n1_ID=0\r\n2=" + raiz +
                                   "/falta.mix\r\n2_ID=0\r\n3=" + dados + "\r\n3_ID=5\r\n[ccLfiles]\r\nCount=3\r\n");
    Mensagens.Limpar();
    T().LerVigasMistas();
    const S_DadosVigaMista& d = *T().VigaMista(1)->Dados;
    EXPECT_EQ(d.Analisado, 1);
    EXPECT_STREQ(B(1).Dimensionamento->Perfil, "W 200 x 15.0");
    EXPECT_FLOAT_EQ(B(0).Dimensionamento->PesoLinear, 3.0f);
    ASSERT_EQ(Mensagens.Linhas.size(), 1u);
    EXPECT_NE(Mensagens.Linhas[0].find("vão nulo"), std::string::npos);
}

// The program's steel moment resistance of a braced W section at fy 345 MPa (NBR 8800 Annex G):
// W 150 x 13.0 has a non-compact flange, bf/2tf = 10.20 against λp = 0.38√(E/fy) = 9.149 and
// λr = 0.83√(E/0.7fy) = 23.89, so Mpl = 96.4·34.5 = 3325.8 kN·cm falls towards Mr = 0.7·34.5·85.8 =
// 2072.1: MRk = 3325.8 − 1253.7·1.055/14.74 = 3236.1, MRd = 29.42 kN·m (not Zx fy/1.10 = 30.23).
// W 200 x 15.0 (bf/2tf = 9.615): MRd = (5102.6 − 1951.5·0.466/14.74)/1.10 = 45.83 kN·m.
// W 360 x 32.9 is compact (7.47): Zx fy/1.10 = 171.75 kN·m.
TEST_F(VigaMistaProgramaTeste, MomentoResistenteComFlambagemLocalDaMesa) {
    const struct {
        double msd; // kN·m
        const char* perfil;
        double mrd;
    } casos[] = {
        {29.0, "W 150 x 13.0", 29.42}, {30.0, "W 200 x 15.0", 45.83}, {120.0, "W 360 x 32.9", 171.75}};
    const std::string dados = raiz + "/obra_VM1.mix";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.perfil);
        plat::GravarArquivoInteiro(dados, "[var]\r\nufor=1\r\nucom=2\r\n[Valores]\r\nEdit1=6\r\nEdit3=" +
                                              std::to_string(c.msd) + "\r\nEdit17=10\r\n[VM]\r\nID=1\r\n");
        plat::GravarArquivoInteiro(WorkSpace() + "arquivos.mix",
                                   "[Lista]\r\n1=" + dados +
                                       "\r\n1_ID=0\r\n[ccLfiles]\r\nCount=1\r\n[QM3D]\r\n"
                                       "ModoOperacao=1\r\n");
        ASSERT_NO_FATAL_FAILURE(ExecutarPrograma());
        plat::ArquivoIni d(dados);
        EXPECT_EQ(d.LerTexto("Resultados", "perfil"), c.perfil);
        EXPECT_NEAR(d.LerReal("Resultados", "mrd", 0), c.mrd, 0.01);
    }
}

TEST_F(VigaMistaProgramaTeste, CopiaDosDadosDeProjeto) {
    CVM& origem = T().AdicionarVigaMista(1, false);
    CVM& destino = T().AdicionarVigaMista(2, false);
    CopiarCampoTexto(origem.Dados->perfil, "VS 300 x 40");
    const std::string a = "[Valores]\r\nEdit1=8\r\nEdit2=2\r\nEdit9=x\r\n", b = "[Valores]\r\nEdit1=5\r\nEdit5=3\r\n";
    origem.Arquivo.assign(a.begin(), a.end());
    destino.Arquivo.assign(b.begin(), b.end());
    destino.Dados->Analisado = 1;
    T().CopiarDadosVigaMista(origem, destino);
    EXPECT_STREQ(destino.Dados->perfil, "VS 300 x 40");
    EXPECT_EQ(destino.Dados->Analisado, 0);
    const std::string nome = WorkSpace() + "copia.mix";
    plat::GravarArquivoInteiro(nome, std::string(destino.Arquivo.begin(), destino.Arquivo.end()));
    plat::ArquivoIni ini(nome);
    EXPECT_EQ(ini.LerTexto("Valores", "Edit1"), "5"); // its own span
    EXPECT_EQ(ini.LerTexto("Valores", "Edit2"), "1"); // its own (absent) spacing
    EXPECT_EQ(ini.LerTexto("Valores", "Edit5"), "3");
    EXPECT_EQ(ini.LerTexto("Valores", "Edit9"), "x"); // the source's design data
}

// A beam's data file with a line the reader cannot take (a NUL, UTF-16 without its mark) would
// give defaults for the values on it and lose that line if written back: its results are not
// read, it is not sent to the program and no design is copied onto or from it, each said with
// the file and the line; the beam keeps what it had.
TEST_F(VigaMistaProgramaTeste, ArquivoDaVigaDanificadoNaoELidoNemGravado) {
    VigaComVizinhas({});
    CVM& viga = *T().VigaMista(1);
    CopiarCampoTexto(viga.Dados->perfil, "VS 300 x 40");
    viga.Dados->Analisado = 1;
    const std::string dados = raiz + "/obra_VM1.mix";
    std::string resultados = "[Resultados]\r\nAnalisado=1\r\nperfil=W 200 x 15.0\r\nIx=5\r\n";
    resultados.insert(resultados.find("Ix"), 1, '\0');
    std::string utf16;
    for (const char c : std::string("[Valores]\r\nEdit1=6\r\n"))
        utf16 += std::string{c, '\0'};
    const std::string danificado = "O arquivo " + dados + " da viga mista 1 está danificado (linha ";

    ASSERT_TRUE(plat::GravarArquivoInteiro(dados, resultados));
    ASSERT_TRUE(plat::GravarArquivoInteiro(WorkSpace() + "arquivos.mix",
                                           "[Lista]\r\n1=" + dados + "\r\n1_ID=0\r\n[ccLfiles]\r\nCount=1\r\n"));
    const std::vector<std::uint8_t> antes = viga.Arquivo;
    Mensagens.Limpar();
    T().LerVigasMistas();
    EXPECT_STREQ(viga.Dados->perfil, "VS 300 x 40");
    EXPECT_EQ(viga.Arquivo, antes);
    ASSERT_EQ(Mensagens.Linhas.size(), 1u);
    EXPECT_EQ(Mensagens.Linhas[0], danificado + "4): os resultados dela não foram lidos.");

    viga.Arquivo.assign(utf16.begin(), utf16.end());
    Mensagens.Limpar();
    EXPECT_FALSE(T().GravarVigasMistas(Projeto()));
    ASSERT_EQ(Mensagens.Linhas.size(), 1u);
    EXPECT_EQ(Mensagens.Linhas[0], danificado + "1): a viga não foi enviada ao dimensionamento.");
    std::string escrito;
    ASSERT_TRUE(plat::LerArquivoInteiro(dados, escrito));
    EXPECT_EQ(escrito, utf16) << "no key is added to what cannot be read";

    CVM& outra = T().AdicionarVigaMista(2, false);
    const std::string proprios = "[Valores]\r\nEdit1=5\r\n";
    outra.Arquivo.assign(proprios.begin(), proprios.end());
    outra.Dados->Analisado = 1;
    for (const auto& [origem, destino] : {std::pair{&viga, &outra}, std::pair{&outra, &viga}}) {
        const std::vector<std::uint8_t> arquivo = destino->Arquivo;
        const std::string perfil = destino->Dados->perfil;
        Mensagens.Limpar();
        EXPECT_FALSE(T().CopiarDadosVigaMista(*origem, *destino));
        EXPECT_EQ(destino->Arquivo, arquivo);
        EXPECT_EQ(destino->Dados->perfil, perfil);
        EXPECT_EQ(destino->Dados->Analisado, 1);
        ASSERT_EQ(Mensagens.Linhas.size(), 1u);
        EXPECT_NE(Mensagens.Linhas[0].find("está danificado (linha 1)"), std::string::npos) << Mensagens.Linhas[0];
    }
}

TEST_F(VigaMistaProgramaTeste, ProgramaInstaladoPelaVersao) {
    const std::string pasta = raiz + "/qac/";
    std::filesystem::create_directories(pasta);
    plat::GravarArquivoInteiro(pasta + "quelmarAC", "");
    std::filesystem::permissions(pasta + "quelmarAC", std::filesystem::perms::owner_all);
    const std::string registro = raiz + "/registro.ini";
    plat::GravarArquivoInteiro(registro, "[Software\\Brenhal\\QuelmarAC]\r\nDiretorio=" + pasta + "\r\n");
    plat::DefinirArquivoRegistro(registro);
    const struct {
        const char* versao;
        int instalado;
    } casos[] = {{"4.9.0.0", 0},    {"5.0.0.0", 0},    {"2008.9.0.0", 0},
                 {"2009.0.0.0", 1}, {"2012.3.0.0", 1}, {nullptr, 0}};
    for (const auto& c : casos) {
        plat::ApagarArquivo(pasta + "quelmarAC.versao");
        if (c.versao) plat::GravarArquivoInteiro(pasta + "quelmarAC.versao", c.versao);
        EXPECT_EQ(T().ProgramaVigaMistaInstalado(), c.instalado) << (c.versao ? c.versao : "sem versão");
    }
    EXPECT_EQ(T().CaminhoBibliotecaVigaMista(), pasta + "quelmarACd.dll");
    plat::GravarArquivoInteiro(registro, "");
    EXPECT_EQ(T().ProgramaVigaMistaInstalado(), 0);
    EXPECT_EQ(T().CaminhoBibliotecaVigaMista(), "0");
    plat::DefinirArquivoRegistro("");
}

} // namespace
