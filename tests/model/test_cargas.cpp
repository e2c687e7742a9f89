// Load states, loads and combinations: state bookkeeping (limits, deletion and reordering
// with loads and combinations, locked states), the load lists' operations, self-weight
// generation in two unit systems, and the load, state and combination blocks.
#include "PastaTemporaria.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "C_Carregamentos.h"
#include "C_Combinacoes.h"
#include "C_NativeIO.h"
#include "ListaTextos.h"
#include "S_Combinacao.h"
#include "ServicosShell.h"
#include "U_unidades.h"

namespace {

// Host that answers the current unit codes.
struct HostUnidades {
    // The codes are read from these fields at each request, so a test can change the units halfway
    // and the next operation works in the new ones.
    int Comprimento = UNID_CM;
    int Forca = UNID_KGF;
    // Static because the host interface takes a plain function; the object comes back through
    // `contexto`. The answer is 1 for a request that was served and 0 for one that was not.
    static int Executar(void* contexto, int, int codigo, void* buffer) {
        if (codigo != (OP_LEITURA | OP_UNIDADES)) return 0;
        auto* h = static_cast<HostUnidades*>(contexto);
        // The caller's buffer is filled as two 32-bit integers, length code first and force code
        // second.
        auto* v = static_cast<std::int32_t*>(buffer);
        v[0] = h->Comprimento;
        v[1] = h->Forca;
        return 1;
    }
    // The pair carries this object's address, so the object must stay in place for as long as a
    // list may call it.
    OperacaoHost Par() { return OperacaoHost{&HostUnidades::Executar, this}; }
};

// Fixture with a small model: nodes, bars that refer to them, and the load container that refers
// to both. Tests add loads either through the container's operations or directly with the helpers,
// when they need a starting point those operations would not produce.
class Cargas : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = CriarPastaTemporaria("qm_cargas");
        // The bar list needs the node list before the first bar is added, since adding a bar by
        // coordinates finds or creates its end nodes there.
        barras.Pontos = &nos;
        barras.Operacao = host.Par();
        // The load container gets the same host as the bars, so both see one set of units.
        cargas.DefinirOperacao(host.Par());
    }
    void TearDown() override {
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(pasta_, ec);
    }

    std::string Caminho(const std::string& nome) const { return (pasta_ / nome).string(); }

    // Writes a complete stream file from the blocks `escrever` produces and answers its path. The
    // version is set before any block is written, so that a test can produce a file of an older
    // format.
    std::string Gravar(const std::string& nome, const std::function<void(CNativeOut&)>& escrever,
                       std::int32_t versao = 44) {
        const std::string caminho = Caminho(nome);
        CNativeOut saida(caminho);
        saida.VersaoArquivo = versao;
        escrever(saida);
        saida.FinalizarArquivo();
        // A fatal assertion cannot be used in a function that returns a value, so a failed close
        // is recorded and the test goes on.
        EXPECT_TRUE(saida.Fechar());
        return caminho;
    }

    // Asking twice for the same position answers the same node, which is how a test gets hold of
    // the end node of a bar.
    CPonto* No(float x, float y, float z = 0) { return nos.BuscarOuAdicionarNo(x, y, z, ToleranciaNos); }
    CLinha* Barra(float x1, float y1, float z1, float x2, float y2, float z2) {
        return barras.Barra(barras.AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
    }
    // Puts the load in the list as it is, without merging, so a test can hold several loads on one
    // node and state. The number is the position that Add returns.
    CCConcentrada* Concentrada(CPonto* no, int estado, float fx, float fy = 0, float fz = 0) {
        auto* c = new CCConcentrada(no);
        c->Estado = estado;
        c->F[0] = fx;
        c->F[1] = fy;
        c->F[2] = fz;
        c->Numero = cargas.Concentradas.Add(c);
        return c;
    }
    // The state of each load in list order, so one comparison covers both the count and the
    // renumbering of states.
    std::vector<int> EstadosConcentradas() const {
        std::vector<int> v;
        for (CEntidade* e : cargas.Concentradas)
            v.push_back(static_cast<CCarga*>(e)->Estado);
        return v;
    }
    // Replaces the names directly, which also removes the "Estado1" a new model starts with.
    // Loads, locks and the current state are not touched.
    void Estados(std::initializer_list<const char*> nomes) {
        cargas.NomesEstados.Clear();
        for (const char* n : nomes)
            cargas.NomesEstados.Add(n);
    }

    // The order of these members matters. They are destroyed from the bottom up, so `cargas` goes
    // before the lists whose addresses it holds, and `host` outlives the objects that call it.
    HostUnidades host;
    CListaPontos nos;
    CListaLinhas barras;
    CCarregamentos cargas{&nos, &barras};

private:
    std::filesystem::path pasta_;
};

// Gives each factor of each state its own value: state 2 gets 3, 12 and 22. After a removal or a
// swap, the value found in a place tells which state it came from.
S_Combinacao* CombinacaoComEstados(CListaCombinacoes& lista, const char* nome, int n) {
    S_Combinacao* c = lista.Adicionar(nome);
    for (int i = 0; i < n; ++i) {
        c->Ativo[i] = true;
        c->Gama[i] = 1.0f + i;
        c->Psi0[i] = 10.0f + i;
        c->Psi12[i] = 20.0f + i;
    }
    return c;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The combination record

TEST(Combinacao, NewRecordAndName) {
    S_Combinacao c;
    // Fills the record with garbage first, so a field that the initialisation forgets would not
    // pass for zero by luck.
    std::memset(&c, 0x5A, sizeof c);
    InicializarCombinacao(c);
    EXPECT_STREQ(c.Nome, "");
    for (int i = 0; i < MaximoEstadosCombinacao; ++i) {
        EXPECT_FALSE(c.Ativo[i]);
        EXPECT_EQ(c.Gama[i], 0.0f);
        EXPECT_EQ(c.Psi12[i], 0.0f);
    }
    EXPECT_FALSE(c.SegundaOrdem);
    EXPECT_FALSE(c.GeradaSegundaOrdem);
    EXPECT_TRUE(c.OpcaoAdicional);
    EXPECT_EQ(c.Travada, 0);
    EXPECT_EQ(c.Origem, -1); // no source until the analysis names one

    // The lock word is the same word under the analysis library's name.
    c.Travamento = 1;
    EXPECT_EQ(c.Travada, 1);

    // The name is longer than the record can hold: it is cut to the 19 characters of "Combinação
    // de ações", and the length check shows that the terminator is still in place.
    DefinirNomeCombinacao(c, "Combinação de ações com nome longo");
    EXPECT_EQ(std::strlen(c.Nome), MaximoNomeCombinacao);
    EXPECT_EQ(NomeCombinacao(c), "Combinação de ações");
}

// Combinations marked as generated second-order copies are counted or accepted only when the
// caller asks for them with true.
TEST(Combinacao, ListCountsAndGeneratedCopies) {
    CListaCombinacoes lista;
    lista.Adicionar("C1");
    lista.Adicionar("C2")->GeradaSegundaOrdem = true;
    lista.Adicionar("C3");
    EXPECT_EQ(lista.NumeroCombinacoes(false), 2);
    EXPECT_EQ(lista.NumeroCombinacoes(true), 3);
    // Index 1 is the generated copy, so the flag decides the answer. Index 5 is past the end and
    // gives false, just as the missing entry 3 gives a null pointer.
    EXPECT_FALSE(lista.CombinacaoGerada(1, false));
    EXPECT_TRUE(lista.CombinacaoGerada(1, true));
    EXPECT_FALSE(lista.CombinacaoGerada(5, true));
    EXPECT_EQ(lista.Combinacao(3), nullptr);

    // Addresses handed to the analysis library stay valid while the list grows.
    S_Combinacao* primeira = lista.Combinacao(0);
    // A hundred more entries are enough to make a contiguous array move its elements, which would
    // change the address taken above.
    for (int i = 0; i < 100; ++i)
        lista.Adicionar("X");
    EXPECT_EQ(lista.Combinacao(0), primeira);

    lista.Combinacao(0)->Travada = 1;
    lista.Combinacao(2)->Travada = 1;
    lista.Destravar();
    for (int i = 0; i < lista.Count(); ++i)
        EXPECT_EQ(lista.Combinacao(i)->Travada, 0);
}

TEST(Combinacao, RemoveAndSwapStateEntries) {
    CListaCombinacoes lista;
    S_Combinacao* c = CombinacaoComEstados(lista, "C", 4);
    // The last place is filled as well, to show that a removal shifts the whole table and not just
    // the states in use.
    c->Ativo[MaximoEstadosCombinacao - 1] = true;
    c->Gama[MaximoEstadosCombinacao - 1] = 7.0f;

    // Removing state 1 moves the later entries down one place: the first factors go from 1, 2, 3,
    // 4 to 1, 3, 4, the 7 of the last place moves to the one before it, and the last place is left
    // empty and inactive.
    lista.RemoverEstado(1);
    EXPECT_EQ(c->Gama[0], 1.0f);
    EXPECT_EQ(c->Gama[1], 3.0f);
    EXPECT_EQ(c->Psi0[1], 12.0f);
    EXPECT_EQ(c->Psi12[2], 23.0f);
    EXPECT_FALSE(c->Ativo[3]);
    EXPECT_EQ(c->Gama[MaximoEstadosCombinacao - 2], 7.0f);
    EXPECT_FALSE(c->Ativo[MaximoEstadosCombinacao - 1]);
    EXPECT_EQ(c->Gama[MaximoEstadosCombinacao - 1], 0.0f);

    // Exchanges places 0 and 2 and leaves the middle alone: 1, 3, 4 becomes 4, 3, 1. The other
    // factors move along, so the 10 of the first state is now in place 2.
    lista.TrocarEstados(0, 2);
    EXPECT_EQ(c->Gama[0], 4.0f);
    EXPECT_EQ(c->Gama[1], 3.0f);
    EXPECT_EQ(c->Gama[2], 1.0f);
    EXPECT_EQ(c->Psi0[2], 10.0f);

    lista.TrocarEstados(0, MaximoEstadosCombinacao); // outside: nothing
    EXPECT_EQ(c->Gama[0], 4.0f);
}

// ---------------------------------------------------------------------------------------
// Load states

TEST_F(Cargas, NewModelHasOneStateAndCleared) {
    EXPECT_EQ(cargas.NumeroEstados(), 1);
    EXPECT_EQ(cargas.NomeEstado(0), "Estado1");
    EXPECT_EQ(cargas.GetEstadoAtual(), 0);
    EXPECT_EQ(cargas.EstadosTravados.Count(), 0);

    CPonto* a = No(0, 0);
    // Name, lock, current state and a load are all changed, so that each check after Limpar has
    // something to reset.
    cargas.AdicionarEstado("Vento");
    cargas.TravarEstado("Vento");
    cargas.SetEstadoAtual(1);
    Concentrada(a, 1, 5);
    cargas.Limpar();
    EXPECT_EQ(cargas.NumeroEstados(), 1);
    EXPECT_EQ(cargas.NomeEstado(0), "Estado1");
    EXPECT_EQ(cargas.GetEstadoAtual(), 0);
    // Each load list holds its own copy of the current state, so clearing has to reset the two
    // copies along with the container's value.
    EXPECT_EQ(cargas.Concentradas.EstadoAtual, 0);
    EXPECT_EQ(cargas.Distribuidas.EstadoAtual, 0);
    EXPECT_EQ(cargas.Concentradas.Count(), 0);
    EXPECT_EQ(cargas.EstadosTravados.Count(), 0);
}

TEST_F(Cargas, StateLimits) {
    // The count starts at 2 because a new model already has a state. Each addition answers the
    // index of the new state, one less than its ordinal.
    for (int i = 2; i <= MaximoEstados; ++i)
        ASSERT_EQ(cargas.AdicionarEstado("E" + std::to_string(i)), i - 1);
    EXPECT_EQ(cargas.NumeroEstados(), 250);
    // At 250 states a new name is refused with -1 by both ways of asking, and the count stays the
    // same.
    EXPECT_EQ(cargas.AdicionarEstado("Demais"), -1);
    EXPECT_EQ(cargas.ObterEstado("Demais"), -1);
    EXPECT_EQ(cargas.ObterEstado("e7"), 6); // found without regard to case
    EXPECT_EQ(cargas.NumeroEstados(), 250);

    // Deleting states never leaves the model without one.
    while (cargas.NumeroEstados() > 1)
        ASSERT_TRUE(cargas.ExcluirEstado(cargas.NumeroEstados() - 1));
    // The last remaining state cannot be deleted, and an index outside the list is refused in the
    // same way.
    EXPECT_FALSE(cargas.ExcluirEstado(0));
    EXPECT_FALSE(cargas.ExcluirEstado(3));
    EXPECT_EQ(cargas.NumeroEstados(), 1);
}

// The force of each concentrated load and the shape of each distributed one are 1 plus the state,
// so a load can still be recognised after its state number has changed.
TEST_F(Cargas, RemoveAndSwapStatesOnBothLoadLists) {
    CPonto* a = No(0, 0);
    CLinha* b = Barra(0, 0, 0, 0, 0, 100);
    for (int estado : {0, 1, 2, 1, 0}) {
        Concentrada(a, estado, 1.0f + estado);
        // Five additions leave three distributed loads, because states 0 and 1 come twice on the
        // same bar and direction. The concentrated list keeps its five loads.
        ASSERT_TRUE(cargas.Distribuidas.AdicionarForca(-1, 0, EIXO_GRAVIDADE, 1 + estado, estado, b));
    }
    // One distributed load per state (the same direction accumulates).
    ASSERT_EQ(cargas.Distribuidas.Count(), 3);
    EXPECT_EQ(cargas.Concentradas.ContarNoEstado(1), 2);

    // A swap changes the state stored in each load and leaves the order of the list alone;
    // swapping again restores the start for the steps below.
    cargas.Concentradas.TrocarEstados(0, 2);
    EXPECT_EQ(EstadosConcentradas(), (std::vector<int>{2, 1, 0, 1, 2}));
    cargas.Concentradas.TrocarEstados(0, 2);

    // Both loads of state 1 go and state 2 becomes state 1, so 0, 1, 2, 1, 0 becomes 0, 1, 0. The
    // load now in state 1 still has its force of 3.
    cargas.Concentradas.RemoverEstado(1);
    cargas.Distribuidas.RemoverEstado(1);
    EXPECT_EQ(EstadosConcentradas(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(cargas.Concentradas.Carga(1)->F[0], 3.0f);
    ASSERT_EQ(cargas.Distribuidas.Count(), 2);
    EXPECT_EQ(cargas.Distribuidas.Carga(1)->Estado, 1);
    EXPECT_EQ(cargas.Distribuidas.Carga(1)->Forma, 3); // the old state 2's load
    // The number of a load is its position, so the list has to be numbered again after a removal.
    for (int i = 0; i < cargas.Concentradas.Count(); ++i)
        EXPECT_EQ(cargas.Concentradas.Carga(i)->Numero, i);

    // The second argument is the number of valid states and the first says whether to delete. With
    // two states nothing is invalid; with one, the load in state 1 is first just reported and then
    // removed.
    EXPECT_FALSE(cargas.Concentradas.RemoverEstadosInvalidos(true, 2));
    EXPECT_TRUE(cargas.Concentradas.RemoverEstadosInvalidos(false, 1));
    EXPECT_EQ(cargas.Concentradas.Count(), 3);
    EXPECT_TRUE(cargas.Concentradas.RemoverEstadosInvalidos(true, 1));
    EXPECT_EQ(EstadosConcentradas(), (std::vector<int>{0, 0}));
}

// Names, loads, combination factors and the current state are four separate stores indexed by the
// state number. Each step checks that they still agree after states have moved.
TEST_F(Cargas, DeletingAndMovingStatesCarriesLoadsAndCombinations) {
    Estados({"G", "Q", "V", "T"});
    CPonto* a = No(0, 0);
    for (int estado = 0; estado < 4; ++estado)
        Concentrada(a, estado, 1.0f + estado);
    CListaCombinacoes combinacoes;
    S_Combinacao* c = CombinacaoComEstados(combinacoes, "ELU", 4);
    cargas.SetEstadoAtual(2); // "V"

    // Deleting "Q" shifts "V" from 2 to 1. Its load of 3, its factor of 3 and the current state
    // have to follow it there.
    ASSERT_TRUE(cargas.ExcluirEstado(1, &combinacoes));
    EXPECT_EQ(cargas.NomesEstados.Linhas(), (std::vector<std::string>{"G", "V", "T"}));
    EXPECT_EQ(EstadosConcentradas(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(cargas.Concentradas.Carga(1)->F[0], 3.0f);
    EXPECT_EQ(c->Gama[1], 3.0f); // "V" keeps its factors
    EXPECT_EQ(cargas.GetEstadoAtual(), 1);
    EXPECT_EQ(cargas.Concentradas.EstadoAtual, 1);

    // "T" to the front: names, loads and factors move together.
    ASSERT_TRUE(cargas.MoverEstado(2, 0, &combinacoes));
    EXPECT_EQ(cargas.NomesEstados.Linhas(), (std::vector<std::string>{"T", "G", "V"}));
    EXPECT_EQ(cargas.Concentradas.BuscarPorNoEstado(a->Numero, 0)->F[0], 4.0f);
    EXPECT_EQ(c->Gama[0], 4.0f);
    EXPECT_EQ(c->Gama[1], 1.0f);
    EXPECT_EQ(c->Gama[2], 3.0f);

    // Exchanging only the loads leaves names and combinations in place.
    cargas.TrocarCargasEstados(0, 2);
    EXPECT_EQ(cargas.NomesEstados.Linhas(), (std::vector<std::string>{"T", "G", "V"}));
    EXPECT_EQ(cargas.Concentradas.BuscarPorNoEstado(a->Numero, 0)->F[0], 3.0f);
    EXPECT_EQ(c->Gama[0], 4.0f);

    // Deleting the current last state keeps the current state valid.
    cargas.SetEstadoAtual(2);
    ASSERT_TRUE(cargas.ExcluirEstado(2, &combinacoes));
    EXPECT_EQ(cargas.GetEstadoAtual(), 1);

    // State 5 does not exist, so the exchange is refused.
    EXPECT_FALSE(cargas.TrocarEstados(0, 5, &combinacoes));
}

// The load-states form's result in one step: kept states take their loads and combination
// factors to their new places, an added state starts empty and inactive, a dropped one loses
// its loads.
TEST_F(Cargas, ReorganizingStatesCarriesLoadsAndFactorsAndDropsTheLeftOut) {
    Estados({"G", "Q", "V", "T"});
    CPonto* a = No(0, 0);
    CLinha* b = Barra(0, 0, 0, 100, 0, 0);
    for (int estado = 0; estado < 4; ++estado) {
        Concentrada(a, estado, 1.0f + estado);
        cargas.Distribuidas.AdicionarForca(-(1.0 + estado), 0, EIXO_GRAVIDADE, 1, estado, b);
    }
    // The locked state is the one left out below, so its lock has to disappear with it.
    cargas.EstadosTravados.Add("Q");
    CListaCombinacoes combinacoes;
    S_Combinacao* c = CombinacaoComEstados(combinacoes, "ELU", 4);
    cargas.SetEstadoAtual(2); // "V"

    // The first list names the old state for each new place, with -1 for a new state. The answer
    // is the inverse: old state 0 is now 1, old 1 is gone (-1), old 2 is 3 and old 3 is 0.
    const std::vector<int> destino =
        cargas.Reorganizar({3, 0, -1, 2}, {"T", "G2", "Novo", "V"}, &combinacoes);
    EXPECT_EQ(destino, (std::vector<int>{1, -1, 3, 0}));
    EXPECT_EQ(cargas.NomesEstados.Linhas(), (std::vector<std::string>{"T", "G2", "Novo", "V"}));
    // Each load by its value: 1 G, 2 Q (gone), 3 V, 4 T.
    std::vector<std::pair<int, float>> concentradas, distribuidas;
    for (int i = 0; i < cargas.Concentradas.Count(); ++i)
        concentradas.emplace_back(cargas.Concentradas.Carga(i)->Estado, cargas.Concentradas.Carga(i)->F[0]);
    for (int i = 0; i < cargas.Distribuidas.Count(); ++i)
        distribuidas.emplace_back(cargas.Distribuidas.Carga(i)->Estado, float(-cargas.Distribuidas.Carga(i)->Qi));
    // The loads keep their old order in the list; just the state numbers are new and the load of
    // "Q" is missing.
    const std::vector<std::pair<int, float>> esperado{{1, 1.0f}, {3, 3.0f}, {0, 4.0f}};
    EXPECT_EQ(concentradas, esperado);
    EXPECT_EQ(distribuidas, esperado);
    // The factors follow the same map: place 0 has the 4 of "T", place 1 the 10 of "G" and place 3
    // the 22 of "V". The new state in place 2 is inactive with a zero factor.
    EXPECT_EQ(c->Gama[0], 4.0f);
    EXPECT_EQ(c->Psi0[1], 10.0f);
    EXPECT_FALSE(c->Ativo[2]);
    EXPECT_EQ(c->Gama[2], 0.0f);
    EXPECT_EQ(c->Psi12[3], 22.0f);
    EXPECT_FALSE(c->Ativo[4]);
    // "V" was current at place 2 and is now at place 3, in the container and in the load list
    // alike.
    EXPECT_EQ(cargas.GetEstadoAtual(), 3);
    EXPECT_EQ(cargas.Distribuidas.EstadoAtual, 3);
    EXPECT_EQ(cargas.EstadosTravados.Count(), 0); // "Q" is gone

    // Refused, with nothing changed.
    struct Caso {
        const char* porque;
        std::vector<int> origens;
        std::vector<std::string> nomes;
    };
    // Repeating -1 is no fault in itself, since several states may be new; the last row is refused
    // because 251 passes the limit of 250.
    const Caso recusas[] = {
        {"no states", {}, {}},
        {"sizes differ", {0, 1}, {"a"}},
        {"a state twice", {0, 0}, {"a", "b"}},
        {"a state outside", {0, 4}, {"a", "b"}},
        {"below -1", {0, -2}, {"a", "b"}},
        {"251 states", std::vector<int>(251, -1), std::vector<std::string>(251, "x")},
    };
    for (const Caso& caso : recusas) {
        // An empty answer means refusal. The state count, the loads and a factor are checked after
        // each row, so the arguments must be verified before anything is moved.
        EXPECT_TRUE(cargas.Reorganizar(caso.origens, caso.nomes, &combinacoes).empty()) << caso.porque;
        EXPECT_EQ(cargas.NumeroEstados(), 4) << caso.porque;
        EXPECT_EQ(cargas.Concentradas.Count(), 3) << caso.porque;
        EXPECT_EQ(c->Gama[0], 4.0f) << caso.porque;
    }
}

// ---------------------------------------------------------------------------------------
// Locked states and the self-weight switch

TEST_F(Cargas, SelfWeightSwitchAddsRenamesAndLocks) {
    // The name and the switch are passed by reference. They hold the present setting on entry and
    // the new one after a successful call.
    std::string nome = "Peso-Próprio";
    bool atualizar = false;

    // The old name names no state: the new one is added last and locked.
    ASSERT_TRUE(cargas.DefinirEstadoPesoProprio(nome, atualizar, "PP", true));
    EXPECT_TRUE(atualizar);
    EXPECT_EQ(nome, "PP");
    EXPECT_EQ(cargas.NomesEstados.Linhas(), (std::vector<std::string>{"Estado1", "PP"}));
    EXPECT_TRUE(cargas.EstadoTravado(1));
    EXPECT_FALSE(cargas.EstadoTravado(0));

    // The old name names a state: it takes the new name and keeps its loads.
    CPonto* a = No(0, 0);
    // Gives the self-weight state a load, so the renaming can be told apart from deleting the
    // state and adding another.
    Concentrada(a, 1, 5);
    ASSERT_TRUE(cargas.DefinirEstadoPesoProprio(nome, atualizar, "Peso", true));
    EXPECT_EQ(cargas.NomesEstados.Linhas(), (std::vector<std::string>{"Estado1", "Peso"}));
    EXPECT_EQ(cargas.Concentradas.Carga(0)->Estado, 1);
    EXPECT_TRUE(cargas.EstadoTravado(1));
    EXPECT_EQ(cargas.EstadosTravados.Linhas(), (std::vector<std::string>{"Peso"})); // "PP" names no state

    // A name that belongs to another state is refused: its loads would be overwritten.
    EXPECT_FALSE(cargas.DefinirEstadoPesoProprio(nome, atualizar, "estado1", true));
    EXPECT_EQ(nome, "Peso");
    EXPECT_EQ(cargas.NumeroEstados(), 2);

    // Off: unlocked, kept with its loads.
    cargas.SetEstadoAtual(1);
    EXPECT_TRUE(cargas.EstadoAtualTravado());
    // Switching off takes an empty name and does not need the state's name from the caller. The
    // lock goes while the state and its load stay.
    ASSERT_TRUE(cargas.DefinirEstadoPesoProprio(nome, atualizar, "", false));
    EXPECT_FALSE(atualizar);
    EXPECT_FALSE(cargas.EstadoAtualTravado());
    EXPECT_EQ(cargas.NumeroEstados(), 2);
    EXPECT_EQ(cargas.Concentradas.Count(), 1);
}

TEST_F(Cargas, StaleLockedNamesGoEvenSideBySide) {
    // "Y" and "Z" are stale and adjacent: a loop that removes an entry and then steps forward
    // would skip "Z". "a" stays because it matches the state "A" without regard to case, and it
    // keeps its own spelling.
    Estados({"A", "B"});
    for (const char* n : {"X", "B", "Y", "Z", "a"})
        cargas.EstadosTravados.Add(n);
    cargas.RemoverTravadosInexistentes();
    EXPECT_EQ(cargas.EstadosTravados.Linhas(), (std::vector<std::string>{"B", "a"}));
    EXPECT_TRUE(cargas.EstadoTravado(0));
}

TEST_F(Cargas, SelfWeightSwitchRespectsTheStateLimit) {
    // Fills the model up to the limit, so the state for the self-weight cannot be added.
    for (int i = 2; i <= MaximoEstados; ++i)
        cargas.AdicionarEstado("E" + std::to_string(i));
    std::string nome;
    bool atualizar = false;
    // A refused switch must leave both referenced values, the states and the locks as they were,
    // otherwise the setting would name a state that does not exist.
    EXPECT_FALSE(cargas.DefinirEstadoPesoProprio(nome, atualizar, "PP", true));
    EXPECT_FALSE(atualizar);
    EXPECT_EQ(nome, "");
    EXPECT_EQ(cargas.NumeroEstados(), MaximoEstados);
    EXPECT_EQ(cargas.EstadosTravados.Count(), 0);
}

// ---------------------------------------------------------------------------------------
// Self-weight generation

namespace {

// Writes the profile name and its weight per metre straight into the bar's design record. Clearing
// the field and copying one character less than its size keeps the name terminated, whatever its
// length.
void DefinirPerfil(CLinha* barra, const char* perfil, float peso) {
    std::memset(barra->Dimensionamento->Perfil, 0, sizeof barra->Dimensionamento->Perfil);
    std::strncpy(barra->Dimensionamento->Perfil, perfil, sizeof barra->Dimensionamento->Perfil - 1);
    barra->Dimensionamento->PesoLinear = peso;
}

} // namespace

struct CasoUnidades {
    const char* Nome;
    int Comprimento, Forca;
    double Esperado; // 8.45 kgf/m in these units
};

// Runs the same generation once for each set of units in the table below, on a fresh fixture each
// time.
class PesoProprio : public Cargas, public ::testing::WithParamInterface<CasoUnidades> {};

TEST_P(PesoProprio, OneGravityLoadPerBarInTheCurrentUnits) {
    // The units are set before any load is made, because the generated value is expressed in
    // whatever the host answers at that moment.
    host.Comprimento = GetParam().Comprimento;
    host.Forca = GetParam().Forca;
    std::string nome;
    bool atualizar = false;
    ASSERT_TRUE(cargas.DefinirEstadoPesoProprio(nome, atualizar, "Peso-Próprio", true));
    const int estado = cargas.BuscarEstado("Peso-Próprio");
    // The new model's own state is 0, so the self-weight state comes next to it.
    ASSERT_EQ(estado, 1);

    // Of the four bars, just this one should receive a load. The others differ from it in one
    // respect each: a cable, a weight too small and a profile name that is a stub.
    CLinha* viga = Barra(0, 0, 0, 100, 0, 0);
    DefinirPerfil(viga, "ILAM 76.2 8.45", 8.45f);
    CLinha* cabo = Barra(100, 0, 0, 200, 0, 0);
    DefinirPerfil(cabo, "ILAM 76.2 8.45", 8.45f);
    // Type 9 is the cable here. It has the same profile and weight as the beam, so the type alone
    // excludes it.
    cabo->Tipo = 9;
    CLinha* leve = Barra(200, 0, 0, 300, 0, 0);
    DefinirPerfil(leve, "ILAM 76.2 8.45", 0.05f); // below 0.1 kgf/m: no load
    CLinha* semPerfil = Barra(300, 0, 0, 400, 0, 0);
    // The weight is valid, but "L 2" does not count as a selected profile, so the bar is skipped.
    DefinirPerfil(semPerfil, "L 2", 8.45f);
    // A user load in another state stays untouched.
    ASSERT_TRUE(cargas.Distribuidas.AdicionarForca(-3, 0, EIXO_GRAVIDADE, 1, 0, viga));

    // The second pass works on a state that already has the load. It must replace that load:
    // adding to it would double the value, as AdicionarForca does for equal shapes.
    for (int passada = 0; passada < 2; ++passada) {
        cargas.GerarPesoProprio(nome);
        ASSERT_EQ(cargas.Distribuidas.Count(), 2) << passada;
        // The user's load was added first and keeps position 0, so the generated one is at 1 in
        // both passes.
        const CCDistribuida* pp = cargas.Distribuidas.Carga(1);
        EXPECT_EQ(pp->Barra, viga);
        EXPECT_EQ(pp->Estado, estado);
        EXPECT_TRUE(pp->DeForca);
        EXPECT_EQ(pp->Forma, 1);
        EXPECT_EQ(pp->Eixo, EIXO_GRAVIDADE);
        // The load acts downwards, hence the minus sign. The tolerance is relative because the
        // expected values range from 0.000845 to 8.45.
        EXPECT_NEAR(pp->Qi, -GetParam().Esperado, 1e-6 * GetParam().Esperado) << passada; // not accumulated
        EXPECT_EQ(pp->Qf, 0.0);
        EXPECT_EQ(cargas.Distribuidas.Carga(0)->Qi, -3.0);
    }
}

// All rows describe 8.45 kgf/m. Per centimetre that is 0.0845 kgf; with 100 kgf to the kN it is
// 0.0845 kN per metre, and with both changes 0.000845. Two rows share a figure, so the other two
// are needed to tell a wrong length factor from a wrong force factor.
INSTANTIATE_TEST_SUITE_P(Unidades, PesoProprio,
                         ::testing::Values(CasoUnidades{"kgf_cm", UNID_CM, UNID_KGF, 0.0845},
                                           CasoUnidades{"kN_m", UNID_M, UNID_KN, 0.0845},
                                           CasoUnidades{"kgf_m", UNID_M, UNID_KGF, 8.45},
                                           CasoUnidades{"kN_cm", UNID_CM, UNID_KN, 0.000845}),
                         [](const auto& info) { return std::string(info.param.Nome); });

// Generation owns its state: what it finds there is removed, whether force or moment and even on
// bars that no longer qualify, and then the loads are made anew.
TEST_F(Cargas, SelfWeightStateHoldsOnlyWhatGenerationGives) {
    Estados({"G", "PP"});
    CLinha* viga = Barra(0, 0, 0, 100, 0, 0);
    DefinirPerfil(viga, "ILAM 76.2 8.45", 8.45f);
    CLinha* outra = Barra(100, 0, 0, 200, 0, 0);
    DefinirPerfil(outra, "ILAM 76.2 8.45", 8.45f);
    // Left over from before: two loads on one bar, one of them a moment, and one on a bar
    // that has since become a cable.
    auto antiga = [&](CLinha* b, bool forca, double q) {
        // Built by hand because AdicionarForca would check and merge the load, and the test needs
        // leftovers that do not match what generation gives.
        auto* c = new CCDistribuida();
        c->Barra = b;
        c->Estado = 1;
        c->DeForca = forca;
        c->Forma = forca ? 4 : 0;
        c->Eixo = forca ? EIXO_LOCAL_Y : 0;
        c->Qi = q;
        c->Qf = q;
        cargas.Distribuidas.Add(c);
    };
    antiga(viga, true, 5);
    antiga(viga, false, 7);
    antiga(outra, true, 9);
    // The bar becomes a cable after its load was made, so its old load has to go and no new one
    // may take its place.
    outra->Tipo = 9;

    cargas.GerarPesoProprio("pp"); // the name is compared without regard to case
    ASSERT_EQ(cargas.Distribuidas.Count(), 1);
    const CCDistribuida* pp = cargas.Distribuidas.Carga(0);
    EXPECT_EQ(pp->Barra, viga);
    EXPECT_EQ(pp->Eixo, EIXO_GRAVIDADE);
    EXPECT_EQ(pp->Forma, 1);
    // The fixture's units are centimetres and kgf, so 8.45 kgf/m becomes 0.0845, with none of the
    // old 5 left in it.
    EXPECT_NEAR(pp->Qi, -0.0845, 1e-7);
    EXPECT_EQ(pp->Qf, 0.0);
    EXPECT_EQ(pp->Numero, 0);
}

// ---------------------------------------------------------------------------------------
// Concentrated loads

TEST_F(Cargas, ConsolidationMergesAndDropsNegligibleLoads) {
    CPonto* a = No(0, 0);
    CPonto* b = No(100, 0);
    Concentrada(a, 0, 1, 2);
    Concentrada(b, 0, 0.0004f);           // 0.0004 kgf: noise
    Concentrada(a, 1, 3);                 // other state
    Concentrada(a, 0, 4, 0, 5)->M[2] = 6; // merged into the first
    Concentrada(b, 1, 0.0006f, 0.0005f);  // 0.0011 kgf in all: kept
    Concentrada(a, 1, -3);                // cancels the state-1 load: dropped

    // Loads of the same node and state are added together first and the small ones dropped
    // afterwards. The order matters: 3 and -3 are both real loads, and their sum is what has to
    // disappear.
    cargas.Concentradas.Consolidar();
    ASSERT_EQ(cargas.Concentradas.Count(), 2);
    const CCConcentrada* c = cargas.Concentradas.Carga(0);
    EXPECT_EQ(c->No, a);
    // 1 and 4 in x give 5, while the y force of the first load and the z force and moment of the
    // other are carried into the same entry.
    EXPECT_EQ(c->F[0], 5.0f);
    EXPECT_EQ(c->F[1], 2.0f);
    EXPECT_EQ(c->F[2], 5.0f);
    EXPECT_EQ(c->M[2], 6.0f);
    // The load of 0.0006 and 0.0005 survives although each part is below 0.001 kgf, so the parts
    // are judged together. It moves up to position 1 and is numbered again.
    EXPECT_EQ(cargas.Concentradas.Carga(1)->No, b);
    EXPECT_EQ(cargas.Concentradas.Carga(1)->Numero, 1);

    // In kN the threshold is 0.00001 kN: 0.0004 kN (0.04 kgf) is a real load.
    host.Forca = UNID_KN;
    // The figure 0.0004 was dropped above as kgf and must be kept here as kN, so the limit has to
    // be converted to the current units before comparing. The next load, 0.000009 kN, is just
    // below it.
    Concentrada(b, 2, 0.0004f);
    Concentrada(b, 3, 0.000009f);
    cargas.Concentradas.Consolidar();
    EXPECT_EQ(cargas.Concentradas.Count(), 3);
    EXPECT_EQ(cargas.Concentradas.Carga(2)->Estado, 2);
}

TEST_F(Cargas, EditTemplateMergesAppliesAndDeletes) {
    CPonto* a = No(0, 0);
    CPonto* b = No(100, 0);
    CPonto* c = No(200, 0);
    // The two loads agree in x and z and differ in y, which gives the template both defined and
    // undefined components.
    CCConcentrada* ca = Concentrada(a, 0, 1, 2, 3);
    CCConcentrada* cb = Concentrada(b, 1, 1, 5, 3);
    ca->Selecionado = cb->Selecionado = true;

    // Answers the number of selected loads and builds the template from them: a component shared
    // by all is copied, and one that differs, as 2 and 5 in y, becomes ValorIndefinido.
    EXPECT_EQ(cargas.Concentradas.PrepararEdicao(), 2);
    const CCConcentrada& modelo = *cargas.Concentradas.Modelo;
    EXPECT_EQ(modelo.Estado, 0);
    EXPECT_EQ(modelo.F[0], 1.0f);
    EXPECT_EQ(modelo.F[1], ValorIndefinido);
    EXPECT_EQ(modelo.F[2], 3.0f);
    EXPECT_EQ(modelo.M[0], 0.0f);
    EXPECT_FALSE(modelo.TudoIndefinido());

    // The panel sets Fx; a selected node without a load gets a new one in the current state.
    cargas.Concentradas.Modelo->F[0] = 9;
    c->Selecionado = true;
    // Current state 2 is neither of the states the loads are in, so the checks can tell whether
    // applying the template moves them.
    cargas.SetEstadoAtual(2);
    cargas.Concentradas.AplicarEdicao();
    ASSERT_EQ(cargas.Concentradas.Count(), 3);
    EXPECT_EQ(ca->F[0], 9.0f);
    // The undefined y component is left alone in existing loads, so 2 and 5 survive while x
    // becomes 9 in both.
    EXPECT_EQ(ca->F[1], 2.0f);
    EXPECT_EQ(cb->F[1], 5.0f);
    EXPECT_EQ(ca->Estado, 2);
    EXPECT_EQ(cb->Estado, 2);
    const CCConcentrada* nova = cargas.Concentradas.Carga(2);
    EXPECT_EQ(nova->No, c);
    EXPECT_EQ(nova->Estado, 2);
    EXPECT_EQ(nova->F[0], 9.0f);
    EXPECT_EQ(nova->F[1], 0.0f); // undefined in the template: not written
    EXPECT_FALSE(nova->Selecionado);

    // An all-undefined template deletes the selected loads, whatever their state.
    ca->Estado = 0;
    cargas.Concentradas.Modelo->Indefinir();
    EXPECT_TRUE(cargas.Concentradas.Modelo->TudoIndefinido());
    cargas.Concentradas.AplicarEdicao();
    ASSERT_EQ(cargas.Concentradas.Count(), 1);
    // The new load remains because it was not selected. The two deleted loads belonged to the
    // list, so `ca` and `cb` must not be used from here on.
    EXPECT_EQ(cargas.Concentradas.Carga(0), nova);
}

TEST_F(Cargas, SelectionByNodesOrphansAndLookups) {
    CPonto* a = No(0, 0);
    CPonto* b = No(100, 0);
    CCConcentrada* ca0 = Concentrada(a, 0, 1);
    CCConcentrada* ca1 = Concentrada(a, 1, 1);
    CCConcentrada* cb0 = Concentrada(b, 0, 1);
    a->Selecionado = true;
    // Passes the selection from the nodes to their loads: the loads of the current state are
    // selected and the node is deselected.
    cargas.Concentradas.SelecionarPelosNos();
    EXPECT_TRUE(ca0->Selecionado);
    EXPECT_FALSE(ca1->Selecionado); // not the current state
    EXPECT_FALSE(cb0->Selecionado);
    EXPECT_FALSE(a->Selecionado);

    EXPECT_EQ(cargas.Concentradas.BuscarPorNo(a->Numero), ca0);
    EXPECT_EQ(cargas.Concentradas.BuscarPorNoEstado(a->Numero, 1), ca1);
    EXPECT_EQ(cargas.Concentradas.BuscarPorNoEstado(b->Numero, 1), nullptr);

    plat::ListaTextos linhas;
    // The text shows numbers counted from 1: load 1, state 1 and node 0 appear as 2, 2 and 1.
    ca1->Descrever(&linhas);
    EXPECT_EQ(
        linhas.Linhas(),
        (std::vector<std::string>{"Numero:      2", "Selecionado: Não", "Estado:      2", "Fx:          1.00",
                                  "Fy:          0.00", "Fz:          0.00", "Mx:          0.00",
                                  "My:          0.00", "Mz:          0.00", "Ponto:       1"}));

    // Node b goes away: its load follows.
    std::unique_ptr<CEntidade> fora(nos.Extrair(b->Numero));
    // `fora` keeps the extracted node alive to the end of the test, so the load's pointer to it
    // remains valid while the list looks for loads whose node is gone.
    cargas.Concentradas.RemoverOrfas();
    EXPECT_EQ(cargas.Concentradas.Count(), 2);
    EXPECT_EQ(cargas.Concentradas.IndexOf(cb0), -1);
}

// ---------------------------------------------------------------------------------------
// Distributed loads

TEST_F(Cargas, AddingForcesAndMoments) {
    // One bar along each global axis, so that every global direction can be tried both along a bar
    // and across one.
    CLinha* emX = Barra(0, 0, 0, 100, 0, 0);
    CLinha* emY = Barra(0, 0, 0, 0, 100, 0);
    CLinha* vertical = Barra(0, 0, 0, 0, 0, 100);
    auto& d = cargas.Distribuidas;

    struct Caso {
        const char* nome;
        CLinha* barra;
        int eixo, forma;
        double qi, qf;
        bool aceita;
    };
    // A global X or Y load along the bar's own axis is refused, but global Z and gravity are
    // accepted on a vertical bar. A final value of 0 is refused for the tapered shape 4 and
    // accepted for the uniform shape 1.
    const Caso casos[] = {
        {"global X along X", emX, EIXO_GLOBAL_X, 1, -1, 0, false},
        {"global Y along Y", emY, EIXO_GLOBAL_Y, 1, -1, 0, false},
        {"global Y along X", emX, EIXO_GLOBAL_Y, 1, -1, 0, true},
        {"global Z along Z", vertical, EIXO_GLOBAL_Z, 1, -1, 0, true},
        {"gravity on a vertical bar", vertical, EIXO_GRAVIDADE, 1, -2, 0, true},
        {"tapered with qf 0", emY, EIXO_LOCAL_Y, 4, -2, 0, false},
        {"uniform with qf 0", emY, EIXO_LOCAL_Z, 1, -2, 0, true},
        {"negligible value", emY, EIXO_GRAVIDADE, 1, 1e-9, 0, false},
        {"no bar", nullptr, EIXO_GRAVIDADE, 1, -1, 0, false},
    };
    int esperadas = 0;
    for (const Caso& c : casos) {
        EXPECT_EQ(d.AdicionarForca(c.qi, c.qf, c.eixo, c.forma, 0, c.barra), c.aceita) << c.nome;
        // The flag counts as 0 or 1, so the total follows the accepted rows, and the check below
        // shows that a refused load leaves nothing in the list.
        esperadas += c.aceita;
        EXPECT_EQ(d.Count(), esperadas) << c.nome;
    }

    // Same state, bar and direction: the same shape adds, another shape replaces.
    CCDistribuida* g = nullptr;
    // The vertical bar also has a global Z load, so both bar and direction are needed to pick the
    // gravity one.
    for (int i = 0; i < d.Count(); ++i)
        if (d.Carga(i)->Barra == vertical && d.Carga(i)->Eixo == EIXO_GRAVIDADE) g = d.Carga(i);
    ASSERT_NE(g, nullptr);
    // Same shape 1, so -2 is added to the existing -2. The next call has shape 5 and replaces both
    // values and the shape instead of adding.
    ASSERT_TRUE(d.AdicionarForca(-2, 0, EIXO_GRAVIDADE, 1, 0, vertical));
    EXPECT_EQ(d.Count(), esperadas);
    EXPECT_EQ(g->Qi, -4.0);
    ASSERT_TRUE(d.AdicionarForca(-1, -3, EIXO_GRAVIDADE, 5, 0, vertical));
    EXPECT_EQ(g->Qi, -1.0);
    EXPECT_EQ(g->Qf, -3.0);
    EXPECT_EQ(g->Forma, 5);
    // Another state is another load.
    ASSERT_TRUE(d.AdicionarForca(-1, 0, EIXO_GRAVIDADE, 1, 1, vertical));
    EXPECT_EQ(d.Count(), ++esperadas);

    // Torsion moments in the current state: replace or add.
    d.AdicionarMomento(2, emX, false);
    d.AdicionarMomento(3, emX, false);
    ASSERT_EQ(d.Count(), ++esperadas);
    CCDistribuida* m = d.Carga(d.Count() - 1);
    EXPECT_FALSE(m->DeForca);
    EXPECT_EQ(m->Eixo, 0);
    EXPECT_EQ(m->Forma, 0);
    EXPECT_EQ(m->Qi, 5.0);
    d.AdicionarMomento(1.5, emX, true);
    EXPECT_EQ(m->Qi, 1.5);
    EXPECT_EQ(m->Qf, 0.0);
    EXPECT_EQ(d.Count(), esperadas);
    for (int i = 0; i < d.Count(); ++i)
        EXPECT_EQ(d.Carga(i)->Numero, i);
}

TEST_F(Cargas, GridBarsTakeOnlyGlobalZAndGravity) {
    CLinha* grelha = Barra(0, 0, 0, 100, 0, 0);
    // Type 2 is the grid bar and type 4 the frame bar. The frame bar gets a local load below, to
    // show that the rule does not reach other types.
    grelha->Tipo = 2;
    CLinha* portico = Barra(100, 0, 0, 200, 0, 0);
    portico->Tipo = 4;
    auto& d = cargas.Distribuidas;
    ASSERT_TRUE(d.AdicionarForca(-1, 0, EIXO_GRAVIDADE, 1, 0, grelha));
    ASSERT_TRUE(d.AdicionarForca(-1, 0, EIXO_LOCAL_Y, 1, 0, portico));
    CGravadorMensagens gravador;
    EXPECT_TRUE(d.VerificarCargasGrelha(gravador.Escritor()));
    EXPECT_TRUE(gravador.Textos.empty());

    // The same bar now has a local Y load beside its gravity load, and one such load is enough for
    // the check to fail. The message counts bars from 1.
    ASSERT_TRUE(d.AdicionarForca(-1, 0, EIXO_LOCAL_Y, 1, 0, grelha));
    EXPECT_FALSE(d.VerificarCargasGrelha(gravador.Escritor()));
    EXPECT_EQ(gravador.Textos,
              (std::vector<std::string>{
                  "A barra 1 do tipo Grelha não pode receber cargas distribuidas fora do eixo Z "
                  "no sistema Global."}));
    EXPECT_FALSE(d.VerificarCargasGrelha(nullptr)); // unbound writer: silent, same answer
}

TEST_F(Cargas, SelectionByBarsAndOrphans) {
    CLinha* b1 = Barra(0, 0, 0, 100, 0, 0);
    CLinha* b2 = Barra(100, 0, 0, 200, 0, 0);
    auto& d = cargas.Distribuidas;
    ASSERT_TRUE(d.AdicionarForca(-1, 0, EIXO_GRAVIDADE, 1, 0, b1));
    ASSERT_TRUE(d.AdicionarForca(-1, 0, EIXO_GRAVIDADE, 1, 0, b2));
    b1->Selecionado = true;
    // As with nodes and concentrated loads, the selection moves from the bar to its load, and the
    // bar is left deselected.
    d.SelecionarPelasBarras();
    EXPECT_TRUE(d.Carga(0)->Selecionado);
    EXPECT_FALSE(d.Carga(1)->Selecionado);
    EXPECT_FALSE(b1->Selecionado);

    b2->Selecionado = true;
    barras.ExcluirSelecionados();
    // Loads hold pointers to their bars, so this call has to follow every deletion of bars, before
    // a load's bar is used again.
    d.RemoverOrfas();
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Carga(0)->Barra, b1);
}

// ---------------------------------------------------------------------------------------
// Blocks

TEST_F(Cargas, LoadBlocksRoundTrip) {
    CPonto* a = No(0, 0);
    CPonto* b = No(100, 0, 50);
    CLinha* viga = Barra(0, 0, 0, 100, 0, 50);
    CCConcentrada* c1 = Concentrada(b, 1, 1.5f, -2.25f, 3);
    c1->M[0] = 4;
    c1->M[2] = -0.125f;
    // An auxiliary value other than zero, to show that it is stored for concentrated loads.
    c1->Aux = 17;
    Concentrada(a, 0, -7);
    ASSERT_TRUE(cargas.Distribuidas.AdicionarForca(-1.25, -2.5, EIXO_LOCAL_Z, 5, 1, viga));
    // AdicionarMomento takes no state and uses the current one, so the state is chosen before the
    // call.
    cargas.SetEstadoAtual(1);
    cargas.Distribuidas.AdicionarMomento(0.75, viga, true);
    cargas.Distribuidas.Carga(1)->Selecionado = true;
    // The blocks refer to nodes and bars by number, and the reader looks them up by that number,
    // so numbers and positions have to agree before saving.
    nos.Renumerar();
    barras.Renumerar();

    const std::string arquivo = Gravar("cargas.bw3", [&](CNativeOut& s) {
        EXPECT_EQ(cargas.Concentradas.Salvar(s), 1);
        EXPECT_EQ(cargas.Distribuidas.Salvar(s), 1);
        cargas.SalvarEstados(s);
        cargas.SalvarEstadosTravados(s);
    });

    // The second container uses the same nodes and bars, so the loads read can be compared by
    // pointer with the originals.
    CCarregamentos lidas(&nos, &barras);
    // The states are changed after saving, so the read further down must bring back the saved
    // names and locks rather than add to the present ones.
    cargas.NomesEstados.Add("Vento");
    cargas.TravarEstado("Vento");
    {
        CNativeIn e(arquivo);
        e.VersaoArquivo = 44;
        ASSERT_TRUE(lidas.Concentradas.Carregar(e));
        ASSERT_TRUE(lidas.Distribuidas.Carregar(e));
    }
    ASSERT_EQ(lidas.Concentradas.Count(), 2);
    const CCConcentrada* l1 = lidas.Concentradas.Carga(0);
    EXPECT_EQ(l1->No, b);
    EXPECT_EQ(l1->Estado, 1);
    // The identity is stored with the load, so it survives a save and a read.
    EXPECT_EQ(l1->Id, c1->Id);
    EXPECT_EQ(l1->Aux, 17);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l1->F[i], c1->F[i]);
        EXPECT_EQ(l1->M[i], c1->M[i]);
    }
    EXPECT_EQ(lidas.Concentradas.Carga(1)->No, a);

    ASSERT_EQ(lidas.Distribuidas.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const CCDistribuida* o = cargas.Distribuidas.Carga(i);
        const CCDistribuida* l = lidas.Distribuidas.Carga(i);
        EXPECT_EQ(l->Barra, viga);
        EXPECT_EQ(l->Aux, viga->Numero); // the bar number, as read
        EXPECT_EQ(l->Id, o->Id);
        EXPECT_EQ(l->Estado, o->Estado);
        EXPECT_EQ(l->Forma, o->Forma);
        EXPECT_EQ(l->DeForca, o->DeForca);
        EXPECT_EQ(l->Qi, o->Qi);
        EXPECT_EQ(l->Qf, o->Qf);
        EXPECT_EQ(l->Eixo, o->Eixo);
        EXPECT_FALSE(l->Selecionado); // a selection is not saved
    }

    // States: the names and the locked names as they were written.
    {
        // A fresh stream starts at the beginning of the file, so the reader has to get past the
        // two load blocks to find the states.
        CNativeIn e(arquivo);
        ASSERT_TRUE(cargas.CarregarEstados(e));
        ASSERT_TRUE(cargas.CarregarEstadosTravados(e));
    }
    EXPECT_EQ(cargas.NomesEstados.Linhas(), (std::vector<std::string>{"Estado1"}));
    EXPECT_EQ(cargas.EstadosTravados.Count(), 0);
}

TEST_F(Cargas, StateBlocksKeepNamesAndAnEmptyListGivesOneState) {
    Estados({"Permanente", "Sobrecarga", "Peso-Próprio"});
    cargas.TravarEstado("Peso-Próprio");
    const std::string cheio = Gravar("estados.bw3", [&](CNativeOut& s) {
        cargas.SalvarEstados(s);
        cargas.SalvarEstadosTravados(s);
    });
    // A handwritten block whose list of names is empty.
    const std::string vazio = Gravar("vazio.bw3", [&](CNativeOut& s) {
        s.IniciarBloco("Estados");
        s.EscreverInt(9);
        s.EscreverInt(0);
        s.FinalizarBloco();
    });

    CCarregamentos lido;
    {
        CNativeIn e(cheio);
        ASSERT_TRUE(lido.CarregarEstados(e));
        ASSERT_TRUE(lido.CarregarEstadosTravados(e));
    }
    EXPECT_EQ(lido.NomesEstados.Linhas(), cargas.NomesEstados.Linhas());
    EXPECT_TRUE(lido.EstadoTravado(2));
    EXPECT_FALSE(lido.EstadoTravado(0));

    // Index 2 would be outside the list that the next read leaves, so that read has to reset the
    // current state as well.
    lido.SetEstadoAtual(2);
    CNativeIn e(vazio);
    ASSERT_TRUE(lido.CarregarEstados(e));
    EXPECT_EQ(lido.NomesEstados.Linhas(), (std::vector<std::string>{"Estado1"}));
    EXPECT_EQ(lido.GetEstadoAtual(), 0);
}

TEST_F(Cargas, LoadReadersDropUnknownNodesAndBarsAndHandleOlderFiles) {
    // The order of creation gives these nodes the numbers 0 and 1, which the handwritten blocks
    // below refer to.
    No(0, 0);
    No(100, 0);
    Barra(0, 0, 0, 100, 0, 0);
    // Handwritten blocks: node numbers 1, 5, -1 and 0; a group of four forces (the fourth is
    // dropped) and a group of two moments; bars 0 and 3.
    auto concentrada = [](CNativeOut& s, int no, int forcas, int momentos, bool entidadeSemId = false) {
        if (entidadeSemId) {
            // The entity block of old files: version 1, without the identity.
            s.IniciarEntidade("Entidade");
            s.EscreverInt(1);
            s.EscreverInt(0);
            s.EscreverInt(0);
            for (int i = 0; i < 3; ++i)
                s.EscreverByte(1);
            s.FinalizarEntidade();
        } else {
            CCConcentrada base(false);
            // The identity is derived from the node number, so the surviving load can be
            // recognised: the one on node 0 has 1000.
            base.Id = 1000 + no;
            base.SalvarEntidade(s);
        }
        s.IniciarEntidade("CConcentrada");
        s.EscreverInt(4);
        s.EscreverInt(no);
        s.EscreverInt(0);
        // Forces and moments are each preceded by their count, so a reader must go by the count
        // and not assume three values.
        s.EscreverInt(forcas);
        for (int i = 0; i < forcas; ++i)
            s.EscreverDouble(i + 1);
        s.EscreverInt(momentos);
        for (int i = 0; i < momentos; ++i)
            s.EscreverDouble(-(i + 1));
        s.FinalizarEntidade();
    };
    // Writes one distributed load on the given bar. The version can be chosen so that a block
    // newer than the reader accepts can be produced.
    auto distribuida = [](CNativeOut& s, int barra, int versao = 5) {
        CCDistribuida base(false);
        base.SalvarEntidade(s);
        s.IniciarEntidade("CDistribuida");
        s.EscreverInt(versao);
        s.EscreverInt(barra);
        s.EscreverInt(0);
        s.EscreverInt(1);
        s.EscreverInt(7); // any value other than 0 is a force
        s.EscreverDouble(-2);
        s.EscreverDouble(0);
        s.EscreverInt(EIXO_GRAVIDADE);
        s.FinalizarEntidade();
    };
    const std::string arquivo = Gravar("antigo.bw3", [&](CNativeOut& s) {
        s.IniciarBloco("Concentradas");
        s.EscreverInt(4);
        s.EscreverInt(4);
        // The values are 1 to 4 and -1, -2. The load must keep 1, 2 and 3 as forces, skip the
        // fourth without losing its place in the stream, and leave the missing third moment at 0.
        concentrada(s, 1, 4, 2, true);
        // Nodes 5 and -1 do not exist, so their loads are read and dropped. The load on node 0
        // comes after them, which shows that reading goes on correctly.
        concentrada(s, 5, 3, 3);
        concentrada(s, -1, 3, 3);
        concentrada(s, 0, 3, 3);
        s.FinalizarBloco();
        s.IniciarBloco("Distribuida");
        s.EscreverInt(5);
        s.EscreverInt(2);
        distribuida(s, 0);
        distribuida(s, 3);
        s.FinalizarBloco();
    });

    // The same bytes are read as a format 44 file and as a format 39 file; the stored identities
    // are the one thing expected to differ.
    for (int versao : {44, 39}) {
        CCarregamentos lidas(&nos, &barras);
        CNativeIn e(arquivo);
        e.VersaoArquivo = versao;
        ASSERT_TRUE(lidas.Concentradas.Carregar(e)) << versao;
        ASSERT_TRUE(lidas.Distribuidas.Carregar(e)) << versao;
        ASSERT_EQ(lidas.Concentradas.Count(), 2) << versao;
        const CCConcentrada* c = lidas.Concentradas.Carga(0);
        EXPECT_EQ(c->No, nos.No(1));
        EXPECT_EQ(c->F[0], 1.0f);
        EXPECT_EQ(c->F[2], 3.0f);
        EXPECT_EQ(c->M[0], -1.0f);
        EXPECT_EQ(c->M[1], -2.0f);
        EXPECT_EQ(c->M[2], 0.0f);
        EXPECT_EQ(lidas.Concentradas.Carga(1)->No, nos.No(0));
        EXPECT_EQ(lidas.Concentradas.Carga(1)->Id, 1000);
        // A load without a stored identity gets a new one only from files before format 40.
        if (versao >= 40)
            EXPECT_EQ(c->Id, 0);
        else
            EXPECT_NE(c->Id, 0);
        // Bar 3 does not exist, so one of the two loads is left.
        ASSERT_EQ(lidas.Distribuidas.Count(), 1) << versao;
        EXPECT_TRUE(lidas.Distribuidas.Carga(0)->DeForca);
        EXPECT_EQ(lidas.Distribuidas.Carga(0)->Barra, barras.Barra(0));
    }

    // A load block of a newer version than 44 fails the list read.
    const std::string novo = Gravar("novo.bw3", [&](CNativeOut& s) {
        s.IniciarBloco("Distribuida");
        s.EscreverInt(5);
        s.EscreverInt(2);
        distribuida(s, 0);
        distribuida(s, 0, 45);
        s.FinalizarBloco();
    });
    CCarregamentos lidas(&nos, &barras);
    CNativeIn e(novo);
    e.VersaoArquivo = 44;
    // Reading stops at the second load with a failure, and the first one, already read, stays in
    // the list. The caller has to go by the result and not by the count.
    EXPECT_FALSE(lidas.Distribuidas.Carregar(e));
    EXPECT_EQ(lidas.Distribuidas.Count(), 1);

    // The file has no block of concentrated loads, and a missing block makes the read fail as
    // well.
    CNativeIn semBloco(novo);
    EXPECT_FALSE(lidas.Concentradas.Carregar(semBloco));
}

TEST_F(Cargas, CombinationsBlockRoundTripAndOlderVersions) {
    CListaCombinacoes lista;
    // The flags set below are the opposite of a new record's defaults, so a value that was not
    // saved would show up after reading.
    S_Combinacao* c = CombinacaoComEstados(lista, "ELU 1", 3);
    c->SegundaOrdem = true;
    c->OpcaoAdicional = false;
    c->Travada = 1;
    c->ValorAdicional = 42;
    c->Origem = 9;
    lista.Adicionar("ELU 1_NL")->GeradaSegundaOrdem = true;

    // The 2 is the temperature state, read back below into `temperatura`; the 3 is the number of
    // state entries written for each combination.
    const std::string arquivo = Gravar("comb.bw3", [&](CNativeOut& s) { lista.Salvar(s, 2, 3); });
    CListaCombinacoes lida;
    std::int32_t temperatura = 0;
    {
        CNativeIn e(arquivo);
        e.VersaoArquivo = 44;
        ASSERT_TRUE(lida.Carregar(e, temperatura));
    }
    EXPECT_EQ(temperatura, 2);
    ASSERT_EQ(lida.Count(), 2);
    const S_Combinacao* l = lida.Combinacao(0);
    EXPECT_STREQ(l->Nome, "ELU 1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(l->Ativo[i]);
        EXPECT_EQ(l->Gama[i], c->Gama[i]);
        EXPECT_EQ(l->Psi0[i], c->Psi0[i]);
        EXPECT_EQ(l->Psi12[i], c->Psi12[i]);
    }
    // State 3 was not written, so it must come back inactive as in a new record.
    EXPECT_FALSE(l->Ativo[3]);
    EXPECT_TRUE(l->SegundaOrdem);
    EXPECT_FALSE(l->GeradaSegundaOrdem);
    EXPECT_FALSE(l->OpcaoAdicional);
    EXPECT_EQ(l->Travada, 1);
    EXPECT_EQ(l->ValorAdicional, 42);
    EXPECT_EQ(l->Origem, -1); // not saved: no source
    EXPECT_TRUE(lida.Combinacao(1)->GeradaSegundaOrdem);

    // Block version 5 of a format-32 file: no temperature state, no flags, 35 entries with
    // no count; a long name is cut to 19 characters.
    const std::string antigo = Gravar(
        "comb_antigo.bw3",
        [&](CNativeOut& s) {
            s.IniciarBloco("Combinacoes");
            s.EscreverInt(5);
            s.EscreverInt(1);
            s.EscreverTexto("Combinação muito comprida");
            for (int i = 0; i < 35; ++i) {
                // Just the last of the 35 entries is active, so a reader that assumed another
                // number of entries would miss it or lose its place.
                s.EscreverByte(i == 34);
                s.EscreverDouble(1.4);
                s.EscreverDouble(0.7);
                s.EscreverDouble(0.5);
            }
            s.FinalizarBloco();
        },
        32);
    CListaCombinacoes velha;
    {
        CNativeIn e(antigo);
        e.VersaoArquivo = 32;
        ASSERT_TRUE(velha.Carregar(e, temperatura));
    }
    // The old block has no temperature state, so the 2 left in the variable by the previous read
    // must be replaced by -1.
    EXPECT_EQ(temperatura, -1);
    ASSERT_EQ(velha.Count(), 1);
    const S_Combinacao* v = velha.Combinacao(0);
    EXPECT_EQ(NomeCombinacao(*v), "Combinação muito co");
    EXPECT_TRUE(v->Ativo[34]);
    EXPECT_FALSE(v->Ativo[33]);
    EXPECT_EQ(v->Gama[34], 1.4f);
    EXPECT_FALSE(v->SegundaOrdem);
    // Flags missing from the old block keep the values of a new record, among them this one, which
    // starts as true.
    EXPECT_TRUE(v->OpcaoAdicional);
    EXPECT_EQ(v->Travada, 0);

    // More state entries than places: the surplus is read and dropped.
    const std::string largo = Gravar("comb_largo.bw3", [&](CNativeOut& s) {
        s.IniciarBloco("Combinacoes");
        s.EscreverInt(8);
        s.EscreverInt(1);
        s.EscreverInt(0);
        // Two more entries than the 250 a record holds. Storing them would write past the tables;
        // not reading them would leave the stream in the wrong place.
        s.EscreverInt(252);
        s.EscreverTexto("L");
        for (int i = 0; i < 252; ++i) {
            s.EscreverByte(1);
            s.EscreverDouble(i);
            s.EscreverDouble(0);
            s.EscreverDouble(0);
        }
        for (int i = 0; i < 5; ++i)
            s.EscreverInt(i == 4 ? 3 : 0);
        s.FinalizarBloco();
    });
    CListaCombinacoes larga;
    CNativeIn e(largo);
    e.VersaoArquivo = 44;
    ASSERT_TRUE(larga.Carregar(e, temperatura));
    EXPECT_EQ(larga.Combinacao(0)->Gama[249], 249.0f);
    // This is the last word after the entries. Finding the 3 there proves that the two surplus
    // entries were consumed.
    EXPECT_EQ(larga.Combinacao(0)->ValorAdicional, 3);
}

TEST_F(Cargas, CombinationsFile) {
    CListaCombinacoes lista;
    S_Combinacao* c = CombinacaoComEstados(lista, "ELS", 2);
    c->Travada = 1;
    c->GeradaSegundaOrdem = true;
    lista.Adicionar("Vazia");
    const std::string arquivo = Caminho("modelo.cmb");
    ASSERT_TRUE(lista.GravarArquivo(arquivo, 1, 2));

    CListaCombinacoes lida;
    // An entry that must disappear: a successful read replaces the list instead of adding to it.
    lida.Adicionar("Antiga");
    ASSERT_EQ(lida.LerArquivo(arquivo), CListaCombinacoes::LeituraArquivo::Lida);
    ASSERT_EQ(lida.Count(), 2);
    const S_Combinacao* l = lida.Combinacao(0);
    EXPECT_STREQ(l->Nome, "ELS");
    EXPECT_EQ(l->Gama[1], 2.0f);
    EXPECT_EQ(l->Psi12[1], 21.0f);
    EXPECT_FALSE(l->Ativo[2]);
    EXPECT_EQ(l->Travada, 1);
    EXPECT_TRUE(l->GeradaSegundaOrdem);
    EXPECT_TRUE(lida.Combinacao(1)->OpcaoAdicional);

    // No block, or a file that breaks off: the combinations stay as they were.
    const std::string outro = Gravar("outro.cmb", [](CNativeOut& s) {
        s.IniciarBloco("Estados");
        s.FinalizarBloco();
    });
    EXPECT_EQ(lida.LerArquivo(outro), CListaCombinacoes::LeituraArquivo::SemBloco);
    const std::string quebrado = Gravar("quebrado.cmb", [](CNativeOut& s) {
        // Three combinations are announced and the block ends after the first name. That counts as
        // damaged, unlike a file without the block or a missing file, which both answer SemBloco.
        s.IniciarBloco("COMBINACOES");
        s.EscreverInt(1);
        s.EscreverInt(3);
        s.EscreverInt(0);
        s.EscreverInt(1);
        s.EscreverTexto("Só uma");
    });
    EXPECT_EQ(lida.LerArquivo(quebrado), CListaCombinacoes::LeituraArquivo::Danificada);
    EXPECT_EQ(lida.LerArquivo(Caminho("nao_existe.cmb")), CListaCombinacoes::LeituraArquivo::SemBloco);
    // After three failed reads the two combinations are still there, so a reader may not clear the
    // list before the new content has been read in full.
    ASSERT_EQ(lida.Count(), 2);
    EXPECT_STREQ(lida.Combinacao(0)->Nome, "ELS");
}

// Each combination costs a whole record in memory however few bytes it takes in the file:
// both readers refuse a count past the limit, or past what the rest of the file can hold,
// before making any record.
TEST_F(Cargas, CombinationCountsAreBoundedBeforeReading) {
    // The count written in the header and the number of records that really follow are separate,
    // so a row can lie about its content.
    struct Caso {
        std::int32_t anunciadas, presentes;
        bool aceita;
    };
    const Caso casos[] = {
        {10000, 10000, true},
        {10001, 10001, false},        // each one present, the limit passed
        {2000000000, 3, false},       // far more than the file holds
        {INT32_MAX, 0, false},
    };
    // The project file and the separate combinations file have their own readers, and each must
    // apply the limits itself.
    for (const bool projeto : {true, false}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(::testing::Message() << (projeto ? "project " : "cmb ") << caso.anunciadas);
            const std::string arquivo = Gravar("contagem.bw3", [&](CNativeOut& s) {
                // The two formats differ in block name and version, while the rest of this minimal
                // content is laid out alike, so one writer serves for both.
                s.IniciarBloco(projeto ? "Combinacoes" : "COMBINACOES");
                s.EscreverInt(projeto ? 8 : 1);
                s.EscreverInt(caso.anunciadas);
                s.EscreverInt(-1);
                s.EscreverInt(0); // no state entries: the smallest record a file can give
                for (std::int32_t i = 0; i < caso.presentes; ++i) {
                    // An empty name and five integers make up a whole record. A limit based on a
                    // larger minimum would wrongly refuse the row of 10000.
                    s.EscreverTexto("");
                    for (int k = 0; k < 5; ++k)
                        s.EscreverInt(0);
                }
                s.FinalizarBloco();
            });
            CListaCombinacoes lidas;
            bool aceita = false;
            if (projeto) {
                CNativeIn e(arquivo);
                e.VersaoArquivo = 44;
                std::int32_t temperatura = 0;
                aceita = lidas.Carregar(e, temperatura);
            } else {
                aceita = lidas.LerArquivo(arquivo) == CListaCombinacoes::LeituraArquivo::Lida;
            }
            EXPECT_EQ(aceita, caso.aceita);
            // A refused file leaves the list empty: not even the three records that are present in
            // the third row may be kept.
            EXPECT_EQ(lidas.Count(), caso.aceita ? caso.presentes : 0);
        }
    }
}
