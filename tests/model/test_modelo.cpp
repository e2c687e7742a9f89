// The model container: creation and clearing, the update after edits, rigid diaphragms,
// the report number format, the default profile, the geometry's chain helpers and copying a
// connection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "C_Ligacao.h"
#include "C_ListaLigacoes.h"
#include "C_Modelo.h"
#include "C_NativeIO.h"
#include "FormatarValor.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

// The current units for one test, restored afterwards.
class UnidadesTeste {
public:
    // The initializer list reads the process-wide units before the body overwrites them, so the
    // saved pair is the one in force when the object was made. Moving the assignments ahead of the
    // reads would save the test's own units.
    UnidadesTeste(std::int16_t comprimento, std::int16_t forca)
        : comprimento_(UnidadeComprimentoAtual), forca_(UnidadeForcaAtual) {
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so one
    // test's units do not reach the next test.
    ~UnidadesTeste() {
        UnidadeComprimentoAtual = comprimento_;
        UnidadeForcaAtual = forca_;
    }

private:
    std::int16_t comprimento_, forca_;
};

// GoogleTest builds a new fixture for each test, so each starts with its own newly constructed
// model. The helpers write straight into that model's lists and leave numbering and cleaning up to
// Atualizar, which the tests call themselves.
class ModeloTeste : public ::testing::Test {
protected:
    CListaLinhas& Barras() { return m.Geometria.Barras; }
    CListaPontos& Nos() { return m.Geometria.Nos; }

    // The position returned by the add is used at once to fetch the bar. Ends given at the same
    // coordinates share one node: bars 0..100 and 100..200 along x make three nodes, not four, and
    // the chain, deletion and release tests rely on that.
    CLinha* Barra(float x1, float y1, float z1, float x2, float y2, float z2) {
        return Barras().Barra(Barras().AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
    }
    // The state is stored unchecked, so a test can plant a load in a state that does not exist and
    // see what Atualizar does with it. The load goes to the model's list, and the tests do not
    // delete it themselves.
    CCDistribuida* Distribuida(CLinha* barra, int estado) {
        auto* carga = new CCDistribuida();
        carga->Barra = barra;
        carga->Estado = estado;
        carga->DeForca = true;
        carga->Forma = 1;
        carga->Eixo = EIXO_GLOBAL_Z;
        carga->Qi = -1.0;
        m.Carregamentos.Distribuidas.Add(carga);
        return carga;
    }
    CCConcentrada* Concentrada(CPonto* no) {
        auto* carga = new CCConcentrada(no);
        carga->F[2] = -100.0f;
        m.Carregamentos.Concentradas.Add(carga);
        return carga;
    }
    // Zeroing the whole field first and copying at most its size less one keeps the name
    // terminated. A longer name is cut, and no bytes of an earlier, longer name stay behind.
    static void DefinirPerfil(CLinha& barra, const char* nome) {
        std::memset(barra.Dimensionamento->Perfil, 0, sizeof barra.Dimensionamento->Perfil);
        std::strncpy(barra.Dimensionamento->Perfil, nome, sizeof barra.Dimensionamento->Perfil - 1);
    }

    CModelo m;
};

} // namespace

TEST_F(ModeloTeste, NovoModeloTemUmEstadoLayerZeroEListasLigadas) {
    // The analysis library reads the options at the model's own address.
    EXPECT_EQ(static_cast<void*>(&m), static_cast<void*>(&m.Opcoes));
    ASSERT_EQ(m.Carregamentos.NumeroEstados(), 1);
    EXPECT_EQ(m.Carregamentos.NomeEstado(0), "Estado1");
    ASSERT_EQ(m.Geometria.Layers.Count(), 1);
    EXPECT_EQ(m.Geometria.Layers.Layer(0)->Nome, "0");
    // From here to the travamentos, the checks compare addresses: each list must point at its
    // siblings inside this same model. A pointer to another model's nodes would let a bar be
    // joined to nodes that this model does not hold.
    EXPECT_EQ(Barras().Pontos, &Nos());
    EXPECT_EQ(Barras().Layers, &m.Geometria.Layers);
    EXPECT_EQ(m.Geometria.Eixos.Nos, &Nos());
    EXPECT_EQ(m.Geometria.Eixos.Layers, &m.Geometria.Layers);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Barras, &Barras());
    EXPECT_EQ(m.Travamentos.Geometria, &m.Geometria);
    EXPECT_EQ(m.Travamentos.Modelo, &m);
    EXPECT_EQ(m.ProximoNumeroBarra, -1);
    EXPECT_EQ(m.ProximoNumeroNo, -1);
    EXPECT_EQ(m.Opcoes.Reservado2, 0);
    EXPECT_FLOAT_EQ(m.Opcoes.FatorRigidez, 0.8f);
    EXPECT_FLOAT_EQ(m.Opcoes.AnguloFolgaCombinadas, 10.0f);
    EXPECT_DOUBLE_EQ(m.PressaoDinamica, 1.0);
    EXPECT_EQ(m.Opcoes.NomeEstadoPesoProprioSlot, 0u);
}

// Everything that Limpar must reset is first given a value unlike its cleared one, so a field left
// untouched shows up. The stiffness factor is the counter-example: it goes in as 0.6 and must come
// out as 0.6.
TEST_F(ModeloTeste, LimparEsvaziaResultadosEModeloEPoeOpcoesDeSegundaOrdem) {
    Barra(0, 0, 0, 100, 0, 0);
    m.DiagramasTipo4.push_back(std::make_unique<S_Diagrama>());
    m.DiagramasTipo5.push_back(std::make_unique<S_Diagrama>());
    m.DiagramasTipo6.push_back(std::make_unique<S_Diagrama>());
    m.DiagramaAtual.Valores.push_back({1.0f, 2.0f});
    m.AdicionarCombinacao("C1");
    m.Grupos.Adicionar("G");
    m.Pilares.Adicionar("P");
    m.Geometria.Layers.Adicionar("Outro");
    m.Carregamentos.AdicionarEstado("Vento");
    ASSERT_TRUE(m.DefinirEstadoPesoProprio("PP", true));
    m.NomeArquivo = "x.bw3";
    m.Analisado = m.Analisado2Ordem = true;
    m.ProximoNumeroBarra = m.ProximoNumeroNo = 7;
    m.Opcoes.MaxCiclos = 3;
    m.Opcoes.ToleranciaConvergencia = 0.5f;
    m.Opcoes.FatorRigidez = 0.6f;

    m.Limpar();

    EXPECT_TRUE(m.DiagramasTipo4.empty());
    EXPECT_TRUE(m.DiagramasTipo5.empty());
    EXPECT_TRUE(m.DiagramasTipo6.empty());
    EXPECT_TRUE(m.DiagramaAtual.Vazio());
    EXPECT_EQ(m.Combinacoes.Count(), 0);
    EXPECT_EQ(Barras().Count(), 0);
    EXPECT_EQ(Nos().Count(), 0);
    EXPECT_EQ(m.Grupos.Count(), 0);
    EXPECT_EQ(m.Pilares.Count(), 0);
    // ASSERT rather than EXPECT, because the next line reads layer 0 and must not run on an empty
    // list.
    ASSERT_EQ(m.Geometria.Layers.Count(), 1);
    EXPECT_EQ(m.Geometria.Layers.Layer(0)->Nome, "0");
    ASSERT_EQ(m.Carregamentos.NumeroEstados(), 1);
    EXPECT_EQ(m.Carregamentos.EstadosTravados.Count(), 0);
    EXPECT_TRUE(m.NomeArquivo.empty());
    EXPECT_TRUE(m.NomeEstadoPesoProprio.empty());
    EXPECT_FALSE(m.Opcoes.AtualizarPesoProprio);
    EXPECT_FALSE(m.Analisado);
    EXPECT_FALSE(m.Analisado2Ordem);
    EXPECT_EQ(m.ProximoNumeroBarra, -1);
    EXPECT_EQ(m.ProximoNumeroNo, -1);
    EXPECT_EQ(m.Opcoes.MaxCiclos, 10);
    EXPECT_FLOAT_EQ(m.Opcoes.ToleranciaConvergencia, 0.01f);
    EXPECT_EQ(m.Opcoes.Reservado1, 10);
    // A cleared model is not identical to a new one: this field is 0 after construction, as the
    // first test checks, and 1 after Limpar.
    EXPECT_EQ(m.Opcoes.Reservado2, 1);
    EXPECT_FLOAT_EQ(m.Opcoes.FatorRigidez, 0.6f); // other options keep their values
}

// The argument says whether the structure changed. With false, results already computed stay
// valid; with true, both flags must fall together.
TEST_F(ModeloTeste, AtualizarLimpaFlagsDeAnaliseSoComEstruturaAlterada) {
    Barra(0, 0, 0, 100, 0, 0);
    m.Analisado = m.Analisado2Ordem = true;
    m.Atualizar(false);
    EXPECT_TRUE(m.Analisado);
    EXPECT_TRUE(m.Analisado2Ordem);
    m.Atualizar(true);
    EXPECT_FALSE(m.Analisado);
    EXPECT_FALSE(m.Analisado2Ordem);
}

TEST_F(ModeloTeste, AtualizarDepoisDeExcluirNoReferenciadoPorCargasGruposEPilares) {
    CLinha* a = Barra(0, 0, 0, 100, 0, 0);
    CLinha* b = Barra(100, 0, 0, 200, 0, 0);
    // Both pointers are taken before the deletion. n1 is also the end of bar a and survives; n2
    // belongs to bar b alone and goes with it, so afterwards n2 may not be followed.
    CPonto* n1 = b->NoInicial;
    CPonto* n2 = b->NoFinal;
    CGrupo* grupo = m.Grupos.Adicionar("G");
    a->IdGrupo = b->IdGrupo = grupo->Id;
    CPilar1* pilar = m.Pilares.Adicionar("P1");
    pilar->AdicionarNo(n1->Id);
    pilar->AdicionarNo(n2->Id);
    CPilar1* soN2 = m.Pilares.Adicionar("P2");
    soN2->AdicionarNo(n2->Id);
    // The id is kept as a plain value, so the later check need not go through a column pointer
    // after the update has removed columns.
    const std::int32_t idPilar = pilar->Id;
    // In both lists the doomed load is added first and the surviving one second. After the update
    // the survivor must therefore have moved to position 0, which shows that the right one was
    // removed.
    Concentrada(n2);
    Concentrada(n1);
    Distribuida(b, 0);
    Distribuida(a, 0);

    // Deleting bar b frees node n2 with it: the loads on them now point at freed entities.
    b->Selecionado = true;
    Barras().ExcluirSelecionados();
    ASSERT_EQ(Nos().Count(), 2);
    // Must come after the deletion and before anything follows the loads' pointers: this call
    // drops the loads whose node or bar has gone, and takes the missing node out of the columns.
    m.Atualizar(true);

    ASSERT_EQ(m.Carregamentos.Concentradas.Count(), 1);
    EXPECT_EQ(m.Carregamentos.Concentradas.Carga(0)->No, n1);
    ASSERT_EQ(m.Carregamentos.Distribuidas.Count(), 1);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Carga(0)->Barra, a);
    ASSERT_EQ(m.Pilares.Count(), 1); // the column left without nodes is gone
    EXPECT_EQ(m.Pilares.Pilar(0)->Id, idPilar);
    ASSERT_EQ(m.Pilares.Pilar(0)->Quantidade(), 1);
    EXPECT_EQ(m.Pilares.Pilar(0)->IdNo(0), n1->Id);
    EXPECT_EQ(a->Grupo, grupo);
    EXPECT_EQ(a->IdGrupo, grupo->Id);

    // A group that no longer exists is forgotten by its bars.
    m.Grupos.Excluir(0);
    // Passing false is enough here: the link between bar and group is refreshed even when the
    // structure is not reported as changed.
    m.Atualizar(false);
    EXPECT_EQ(a->IdGrupo, -1);
    EXPECT_EQ(a->Grupo, nullptr);
}

TEST_F(ModeloTeste, AtualizarExcluiDistribuidasDeEstadoInvalido) {
    CLinha* a = Barra(0, 0, 0, 100, 0, 0);
    // The new model already has one state, so this makes two, and the valid positions are 0 and 1.
    // Of the loads below, 2 is just past the end and -1 just before the start.
    m.Carregamentos.AdicionarEstado("E2");
    Distribuida(a, 0);
    Distribuida(a, 1);
    Distribuida(a, 2); // equals the number of states
    Distribuida(a, -1);
    m.Atualizar(false);
    ASSERT_EQ(m.Carregamentos.Distribuidas.Count(), 2);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Carga(0)->Estado, 0);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Carga(1)->Estado, 1);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Carga(1)->Numero, 1);
}

TEST_F(ModeloTeste, AtualizarGeraPesoProprioQuandoLigado) {
    CLinha* a = Barra(0, 0, 0, 100, 0, 0);
    a->Dimensionamento->PesoLinear = 8.45f;
    m.Atualizar(false);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Count(), 0);
    ASSERT_TRUE(m.DefinirEstadoPesoProprio("Peso-Próprio", true));
    // Updating twice with the option on must still leave one load on the bar: the second pass
    // replaces the self-weight load of the first instead of adding another.
    m.Atualizar(false);
    m.Atualizar(false);
    ASSERT_EQ(m.Carregamentos.Distribuidas.Count(), 1);
    EXPECT_EQ(m.Carregamentos.Distribuidas.Carga(0)->Estado, m.Carregamentos.BuscarEstado("Peso-Próprio"));
}

// The temperature state is a position: it follows its state, and a deleted one leaves none
// (the count of states); the -1 of older files stays.
TEST_F(ModeloTeste, ReorganizarEstadosLevaOEstadoDeTemperatura) {
    // Each pair is the position before and after. The states start as Estado1, Q, T at 0, 1, 2,
    // and the new order {2, 0, -1} gives the old position for each new place, with -1 for a new
    // state. So 0 moves to 1, 2 moves to 0, and the deleted 1 becomes 3, the new count.
    struct Caso {
        std::int32_t antes, depois;
    } casos[] = {{0, 1}, {1, 3}, {2, 0}, {3, 3}, {-1, -1}};
    for (const Caso& caso : casos) {
        m.Carregamentos.Limpar();
        m.Carregamentos.AdicionarEstado("Q");
        m.Carregamentos.AdicionarEstado("T");
        m.Opcoes.EstadoTemperatura = caso.antes;
        // "T" first, "Estado1" second, "Q" deleted, a new state last.
        ASSERT_TRUE(m.ReorganizarEstados({2, 0, -1}, {"T", "Estado1", "N"}));
        EXPECT_EQ(m.Opcoes.EstadoTemperatura, caso.depois) << caso.antes;
    }
    // Old position 0 is named twice. One state cannot fill two places, so the call must refuse the
    // order.
    EXPECT_FALSE(m.ReorganizarEstados({0, 0}, {"a", "b"}));
}

TEST_F(ModeloTeste, LayerDeEixoContaComoEmUso) {
    Barra(0, 0, 0, 100, 0, 0);
    CLayer* doEixo = m.Geometria.Layers.Adicionar("Eixos");
    CLayer* livre = m.Geometria.Layers.Adicionar("Livre");
    const int eixo = m.Geometria.Eixos.AdicionarEixo(EixoParaleloX, 0, 50, 0);
    m.Geometria.Eixos.Eixo(eixo)->SetLayer(doEixo);
    // A stale mark set by hand: no bar or axis uses this layer, so the update has to clear it. A
    // pass that only added marks would leave it true.
    livre->Protegido = true;
    m.Atualizar(false);
    EXPECT_TRUE(m.Geometria.Layers.Layer(0)->Protegido); // holds the bar
    EXPECT_TRUE(doEixo->Protegido);
    EXPECT_FALSE(livre->Protegido);

    // The passes of the bar list over layers keep the axes' layer in use as well.
    Barras().Barra(0)->Selecionado = true;
    Barras().DefinirLayerSelecionadas(livre->Numero);
    EXPECT_TRUE(livre->Protegido);
    EXPECT_FALSE(m.Geometria.Layers.Layer(0)->Protegido);
    EXPECT_TRUE(doEixo->Protegido);
    Barras().Barra(0)->Selecionado = true;
    Barras().ExcluirSelecionados();
    EXPECT_FALSE(livre->Protegido);
    EXPECT_TRUE(doEixo->Protegido);
}

// The exponent form starts below one unit of the last decimal place, not where rounding would give
// 0. With three places, 0.0009 gives 9E-4 although it would round to 0.001, while 0.001 itself
// prints plainly. With no places, 2.5 rounds up to 3, and 0.5 is below 1, so it gives 5E-1.
TEST_F(ModeloTeste, FormatoNumeroDasCasasDecimais) {
    const struct {
        int casas;
        const char* formato;
        double valor;
        const char* formatado; // by the program-wide formatter of values
    } casos[] = {{3, "0.###", 0.0009, "9E-4"}, {3, "0.###", 0.001, "0.001"}, {0, "0.", 2.5, "3"},
                 {0, "0.", 0.5, "5E-1"},       {2, "0.##", 3.0, "3"},         {2, "0.##", 0.004, "4E-3"},
                 {-1, "0.", 0.5, "5E-1"}};
    for (const auto& c : casos) {
        m.SetCasasDecimais(c.casas);
        EXPECT_EQ(m.FormatoNumero, c.formato) << c.casas;
        // A negative count formats like 0 places but is given back unchanged, so the getter
        // returns -1 and not the 0 that was applied.
        EXPECT_EQ(m.GetCasasDecimais(), c.casas);
        EXPECT_EQ(FormatarValor(c.valor), c.formatado) << c.casas << " " << c.valor;
    }
    // SetCasasDecimais also changes the program-wide formatter, which outlives this model. Without
    // this call the format of the last case would stay in force for later tests.
    DefinirFormatoValores("", 2);
}

// The options record as the analysis library reads and writes it through the model address.
TEST_F(ModeloTeste, OpcoesNosDeslocamentosFixos) {
    S_OpcoesModelo o;
    o.EfeitoTemperatura = true;
    o.EstadoTemperatura = 3;
    o.TemperaturaAuxiliar = 4.5f;
    o.BetaTemperatura = 5.5f;
    o.DeltaTTemperatura = 6.5f;
    o.TravamentoAutomatico = false;
    o.TravamentoDeTercas = true;
    o.AutoSave = false;
    o.AutoSaveTempo = 7;
    o.RazaoMaximaAutoDim = 8.5f;
    o.AtualizarPesoProprio = true;
    o.Reservado1 = 9;
    o.MaxCiclos = 10;
    o.ToleranciaConvergencia = 11.5f;
    o.FatorRigidez = 12.5f;
    o.AplicarFatorRigidez = 1;
    o.B1B2MinDesl = 13.5f;
    o.AnaliseSegundaOrdem = 1;
    o.ApenasCabos = 1;
    // The record is looked at as raw bytes, since the offsets are what is under test. The two
    // readers below use memcpy, which avoids reading an int or a float through a pointer of the
    // wrong type.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&o);
    auto inteiro = [&](std::size_t deslocamento) {
        std::int32_t v;
        std::memcpy(&v, bytes + deslocamento, 4);
        return v;
    };
    auto real = [&](std::size_t deslocamento) {
        float v;
        std::memcpy(&v, bytes + deslocamento, 4);
        return v;
    };
    EXPECT_EQ(bytes[24], 1);
    // A one-byte flag sits at 24 and the next four-byte field starts at 28. Likewise the flags at
    // 44 to 46 are followed by a field at 48. Adding, removing or reordering a member shifts what
    // comes after it and breaks these checks.
    EXPECT_EQ(inteiro(28), 3);
    EXPECT_EQ(real(32), 4.5f); // the auxiliary temperature, right after the temperature state
    EXPECT_EQ(real(36), 5.5f);
    EXPECT_EQ(real(40), 6.5f);
    EXPECT_EQ(bytes[44], 0);
    EXPECT_EQ(bytes[45], 1);
    EXPECT_EQ(bytes[46], 0);
    EXPECT_EQ(inteiro(48), 7);
    EXPECT_EQ(real(52), 8.5f);
    EXPECT_EQ(inteiro(56), 0); // the self-weight name's slot
    EXPECT_EQ(bytes[60], 1);
    EXPECT_EQ(inteiro(64), 9); // the value just before the cycles
    EXPECT_EQ(inteiro(68), 10);
    EXPECT_EQ(real(72), 11.5f);
    EXPECT_EQ(real(80), 12.5f);
    EXPECT_EQ(inteiro(84), 1);
    EXPECT_EQ(real(100), 13.5f);
    EXPECT_EQ(inteiro(104), 1);
    EXPECT_EQ(inteiro(108), 1);
    EXPECT_EQ(S_OpcoesModelo{}.TemperaturaAuxiliar, 0.0f);
}

TEST_F(ModeloTeste, DiafragmaRigidoPerdeCargasEGanhaPropriedadesFixasNasUnidades) {
    // One physical bar written in three unit systems. The area 20 cm² is 0.002 m² or 2000 mm²; the
    // inertia 1/12 m⁴ is 1e8/12 cm⁴ or 1e12/12 mm⁴. The modulus 2e6 kgf/cm² is 2e8 kN/m², or 20
    // tf/mm² after dividing by 1000 for the force and 100 for the area.
    const struct {
        std::int16_t comprimento, forca;
        double e, inercia, area;
    } casos[] = {
        {UNID_CM, UNID_KGF, 2.0e6, 1.0e8 / 12.0, 20.0},
        {UNID_M, UNID_KN, 2.0e8, 1.0 / 12.0, 0.002}, // 1 kN = 100 kgf exactly
        {UNID_MM, UNID_TF, 2.0e6 / 1000.0 / 100.0, 1.0e12 / 12.0, 2000.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comprimento);
        // Set before the bars are made, because a new bar takes its default modulus in the current
        // units. The object dies at the end of each pass, so the next case starts from the
        // original units.
        UnidadesTeste unidades(c.comprimento, c.forca);
        m.Limpar();
        CLinha* comum = Barra(0, 0, 0, 100, 0, 0);
        CLinha* diafragma = Barra(0, 0, 0, 0, 100, 0);
        diafragma->Tipo = TIPO_DIAFRAGMA_RIGIDO;
        DefinirPerfil(*diafragma, "W 150x13");
        Distribuida(diafragma, 0);
        Distribuida(comum, 0);
        const float eComum = comum->ModuloElasticidade;

        m.Atualizar(false);

        ASSERT_EQ(m.Carregamentos.Distribuidas.Count(), 1);
        EXPECT_EQ(m.Carregamentos.Distribuidas.Carga(0)->Barra, comum);
        const S_DadosDimensionamento& d = *diafragma->Dimensionamento;
        EXPECT_STREQ(d.Perfil, "");
        // The tolerance is relative because the expected modulus runs from 20 to 2e8 between the
        // cases, and the stored values are floats with about seven digits.
        EXPECT_NEAR(diafragma->ModuloElasticidade, c.e, c.e * 1e-6);
        // 2.6 is 2 × (1 + 0.3), from the isotropic relation G = E / (2(1 + ν)) with the Poisson
        // ratio checked below.
        EXPECT_NEAR(diafragma->ModuloCisalhamento, c.e / 2.6, c.e * 1e-6);
        EXPECT_NEAR(d.Iy, c.inercia, c.inercia * 1e-6);
        EXPECT_NEAR(d.Iz, c.inercia, c.inercia * 1e-6);
        EXPECT_NEAR(d.Ix, c.inercia, c.inercia * 1e-6);
        EXPECT_NEAR(d.Area, c.area, c.area * 1e-6);
        EXPECT_FLOAT_EQ(diafragma->CoeficienteDilatacao, 1.2e-5f);
        EXPECT_FLOAT_EQ(diafragma->Poisson, 0.3f);
        EXPECT_EQ(comum->ModuloElasticidade, eComum); // other bars keep theirs
    }
}

TEST_F(ModeloTeste, PerfilPadraoParaNomeCurtoOuNaoDefinido) {
    // The undefined name matches in any mix of case, including the accented letter, but only as a
    // whole: with " 2" after it, it counts as a real profile. Names of up to three characters, the
    // empty one included, also give the default.
    const struct {
        const char* nome;
        const char* esperado;
    } casos[] = {
        {"NÃO DEFINIDO", PerfilPadrao},
        {"não Definido", PerfilPadrao},
        {"ab", PerfilPadrao},
        {"", PerfilPadrao},
        {"TR1", PerfilPadrao},
        {"W 150x13", "W 150x13"},
        {"Não definido 2", "Não definido 2"},
    };
    CLinha* barra = Barra(0, 0, 0, 100, 0, 0);
    for (const auto& c : casos) {
        DefinirPerfil(*barra, c.nome);
        CModelo::AplicarPerfilPadrao(*barra);
        EXPECT_STREQ(barra->Dimensionamento->Perfil, c.esperado) << c.nome;
    }
}

TEST_F(ModeloTeste, CombinacaoGeradaSoComResultadosDeSegundaOrdem) {
    m.AdicionarCombinacao("C1");
    m.AdicionarCombinacao("C1_NL")->GeradaSegundaOrdem = true;
    // C1_NL is in the list at position 1 but stays hidden while there are no second-order results,
    // so the count is 1. Setting the flag below reveals it without touching the list. Positions -1
    // and 2 lie outside the list and must answer false.
    EXPECT_FALSE(m.CombinacaoGerada(1));
    EXPECT_EQ(m.NumeroCombinacoes(), 1);
    m.Analisado2Ordem = true;
    EXPECT_TRUE(m.CombinacaoGerada(1));
    EXPECT_FALSE(m.CombinacaoGerada(0));
    EXPECT_FALSE(m.CombinacaoGerada(2));
    EXPECT_FALSE(m.CombinacaoGerada(-1));
    EXPECT_EQ(m.NumeroCombinacoes(), 2);
}

TEST_F(ModeloTeste, OrdenarCadeiaPelaDistanciaDaPrimeiraPonta) {
    CLinha* primeira = Barra(0, 0, 0, 100, 0, 0);
    CLinha* meio = Barra(100, 0, 0, 200, 0, 0);
    CLinha* ultima = Barra(200, 0, 0, 300, 0, 0);
    // Both ends of meio are shared, so the first bar in the given order with a free end is ultima,
    // free at x = 300. Sorting by distance from there gives ultima, meio, primeira. In the second
    // order primeira comes first, free at x = 0, and the chain runs the other way.
    std::vector<CLinha*> cadeia = {meio, ultima, primeira};
    CGeometria::OrdenarCadeia(cadeia);
    EXPECT_EQ(cadeia, (std::vector<CLinha*>{ultima, meio, primeira}));
    cadeia = {primeira, ultima, meio};
    CGeometria::OrdenarCadeia(cadeia);
    EXPECT_EQ(cadeia, (std::vector<CLinha*>{primeira, meio, ultima}));

    // A closed ring and bars without shared ends have no free end to start from.
    CLinha* volta = Barra(300, 0, 0, 0, 0, 0);
    std::vector<CLinha*> anel = {meio, volta, primeira, ultima};
    CGeometria::OrdenarCadeia(anel);
    EXPECT_EQ(anel, (std::vector<CLinha*>{meio, volta, primeira, ultima}));
    std::vector<CLinha*> soltas = {ultima, primeira};
    CGeometria::OrdenarCadeia(soltas);
    EXPECT_EQ(soltas, (std::vector<CLinha*>{ultima, primeira}));

    EXPECT_TRUE(CGeometria::ContemBarra(cadeia, meio));
    EXPECT_FALSE(CGeometria::ContemBarra(soltas, meio));
}

TEST_F(ModeloTeste, BarrasColinearesDentroDaToleranciaDoHost) {
    struct Host {
        double angulo;
        // Answers one request, the reading of the angle, and returns 0 for any other to say it was
        // not handled. The angle is read through the context on each call, so changing host.angulo
        // later takes effect without installing the host again.
        static int Executar(void* contexto, int, int codigo, void* buffer) {
            if (codigo != (OP_LEITURA | OP_ANGULO_FOLGA_COMBINADAS)) return 0;
            *static_cast<double*>(buffer) = static_cast<Host*>(contexto)->angulo;
            return 1;
        }
    } host{5.0};
    m.DefinirOperacao(OperacaoHost{&Host::Executar, &host});

    CLinha* antes = Barra(-100, 0, 0, 0, 0, 0);
    CLinha* perpendicular = Barra(0, 0, 0, 0, 100, 0);
    CLinha* barra = Barra(0, 0, 0, 100, 0, 0);
    CLinha* inclinada = Barra(100, 0, 0, 200, 10, 0); // about 5.7 degrees off the line
    m.Atualizar(false);
    // Built after all bars are in and the update has run. The result is a snapshot, so a bar added
    // later would not be in it.
    const AdjacenciaNos adjacencia = MontarAdjacencia(Barras(), Nos());

    // Started at 0, which is a valid bar number, so that a -1 below proves the search wrote it.
    int anterior = 0, proximo = 0;
    m.Geometria.BuscarBarrasColineares(adjacencia, barra, barra->NoInicial, anterior, proximo);
    EXPECT_EQ(anterior, antes->Numero);
    EXPECT_EQ(proximo, -1); // beyond 5 degrees
    host.angulo = 6.0;
    m.Geometria.BuscarBarrasColineares(adjacencia, barra, barra->NoFinal, anterior, proximo);
    EXPECT_EQ(anterior, inclinada->Numero); // the given node's side first
    EXPECT_EQ(proximo, antes->Numero);
    m.Geometria.BuscarBarrasColineares(adjacencia, perpendicular, perpendicular->NoInicial, anterior,
                                       proximo);
    EXPECT_EQ(anterior, -1);
    EXPECT_EQ(proximo, -1);
}

TEST_F(ModeloTeste, LiberacoesNosZeraAuxEApontaGrauLiberadoPorTodas) {
    CLinha* a = Barra(0, 0, 0, 100, 0, 0);
    CLinha* b = Barra(100, 0, 0, 200, 0, 0);
    // The first six entries are the bar's start and the next six its end, so 6 + 5 and 5 are the
    // same direction at the node the two bars share. Ry is released there by b alone, a still
    // holds it, and so no message about Ry is expected.
    a->Liberacoes[6 + 5] = true; // rz at a's end
    b->Liberacoes[5] = true;     // rz at b's start
    b->Liberacoes[4] = true;     // ry only at b
    for (CEntidade* e : Nos())
        e->Aux = 7;
    m.Atualizar(false);
    CGravadorMensagens gravador;
    EXPECT_TRUE(m.Geometria.VerificarLiberacoesNos(MontarAdjacencia(Barras(), Nos()), gravador.Escritor()));
    for (CEntidade* e : Nos())
        EXPECT_EQ(e->Aux, 0);
    ASSERT_EQ(gravador.Linhas.size(), 1u);
    // Node numbers count from 0 and the message counts from 1: the shared node was the second one
    // made, so it has number 1 and is reported as 2.
    EXPECT_EQ(gravador.Linhas[0], "Nó 2: todas as barras estão liberadas em Rz.");
}

TEST(ListaLigacoes, BlocoVazioIdaEVoltaEBlocoComLigacoesRecusado) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto pasta = std::filesystem::temp_directory_path() / ("qm_ligacoes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(pasta);
    // The quantity picks the kind of file: negative writes a block with another name, 0 lets the
    // list save itself, and a positive one writes a header by hand that announces connections with
    // no data after it.
    auto gravar = [&](const std::string& nome, int quantidade) {
        const std::string caminho = (pasta / nome).string();
        CNativeOut saida(caminho);
        if (quantidade < 0) {
            saida.IniciarBloco("Outro");
            saida.FinalizarBloco();
        } else if (quantidade == 0) {
            CListaLigacoes().Salvar(saida);
        } else {
            saida.IniciarBloco("Ligacoes");
            saida.EscreverInt(2);
            saida.EscreverInt(quantidade);
            saida.FinalizarBloco();
        }
        saida.FinalizarArquivo();
        // The file has to be complete and closed before its path is handed to a reader. EXPECT is
        // used because ASSERT returns without a value, which a lambda returning a string does not
        // allow.
        EXPECT_TRUE(saida.Fechar());
        return caminho;
    };
    {
        CNativeIn entrada(gravar("vazio.bw3", 0));
        CListaLigacoes lista;
        EXPECT_TRUE(lista.Carregar(entrada));
        EXPECT_EQ(lista.Count(), 0);
    }
    {
        CNativeIn entrada(gravar("com.bw3", 1));
        CListaLigacoes lista;
        EXPECT_FALSE(lista.Carregar(entrada));
    }
    {
        CNativeIn entrada(gravar("sem.bw3", -1));
        CListaLigacoes lista;
        EXPECT_FALSE(lista.Carregar(entrada));
    }
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test. The readers lived in their own scopes and are gone by now.
    std::filesystem::remove_all(pasta, ec);
}

// Copying a connection is the model's own work: this program links the model library alone.
TEST_F(ModeloTeste, CopiarLigacaoPelasDirecoesDasBarras) {
    // A beam along +x on a column below, at (0, 0, 300) and at (0, 1000, 300); the second node
    // lists its bars column first, so the copy finds the beam by its direction, not its order.
    CLinha* viga = Barra(0, 0, 300, 300, 0, 300);
    CLinha* pilar = Barra(0, 0, 0, 0, 0, 300);
    CLinha* pilarDestino = Barra(0, 1000, 0, 0, 1000, 300);
    CLinha* vigaDestino = Barra(0, 1000, 300, 300, 1000, 300);
    Barra(0, 2000, 300, 300, 2000, 300); // no column: no copy
    // Finds the node at the top of the column on the given line. All three nodes already exist
    // through the bars above, so the "add" half of the call is not used and the node list does not
    // grow.
    const auto no = [&](float y) { return Nos().BuscarOuAdicionarNo(0, y, 300, ToleranciaNos); };
    auto* fonte = new CLigacao();
    fonte->DefinirTipo(6);
    // The position in Barras is the bar's role: beam in 0, column in 1. The copy has to fill the
    // same positions with the bars of its own node, whatever order that node lists them in.
    fonte->Barras[0] = viga;
    fonte->Barras[1] = pilar;
    fonte->NoCentral = no(0);
    fonte->Registro.Dados.Add("obra=Galpão");
    CListaLigacoes& ligacoes = m.Geometria.Ligacoes;
    ligacoes.Adicionar(fonte);

    std::vector<CPonto*> falhas;
    // One failing node makes the whole call answer false but does not undo the others: the node at
    // y = 1000 still gets its copy, and the one at y = 2000 is reported in falhas.
    EXPECT_FALSE(m.CopiarLigacao(0, {no(1000), no(2000)}, falhas));
    EXPECT_EQ(falhas, std::vector<CPonto*>{no(2000)});
    ASSERT_EQ(ligacoes.Count(), 2);
    const CLigacao& copia = *ligacoes.Ligacao(1);
    EXPECT_EQ(copia.NoCentral, no(1000));
    EXPECT_EQ(copia.Barras[0], vigaDestino);
    EXPECT_EQ(copia.Barras[1], pilarDestino);
    EXPECT_EQ(copia.Registro.Dados.Linhas(), std::vector<std::string>{"obra=Galpão"});
}

TEST_F(ModeloTeste, EixosLeemAsOpcoesDoModeloQueOHostEntrega) {
    struct Host {
        // The context is the model itself, so the address written to the buffer is that of m. The
        // options lie at that same address, as the first test of this fixture checks, which lets
        // the axes read them from it.
        static int Executar(void* contexto, int, int codigo, void* buffer) {
            if (codigo != (OP_LEITURA | OP_ENDERECO_MODELO)) return 0;
            *static_cast<void**>(buffer) = contexto;
            return 1;
        }
    };
    m.DefinirOperacao(OperacaoHost{&Host::Executar, &m});
    m.Opcoes.EixosNumeradosParalelosX = false;
    m.Opcoes.PercentualProlongamento = 40.0f;
    const S_OpcoesEixos opcoes = m.Geometria.Eixos.OpcoesModelo();
    EXPECT_FALSE(opcoes.EixosNumeradosParalelosX);
    EXPECT_FLOAT_EQ(opcoes.PercentualProlongamento, 40.0f);
}

// The largest design ratio of a record: the packed ratios of its set bits and each force over
// its resistance; a ratio the library could not compute makes the bar not designed.
TEST(RazaoDimensionamento, MaiorRazaoEBarraDimensionada) {
    const float nan = std::nanf("");
    // Ratios are packed: the n-th set bit of the mask owns the n-th entry of Razoes. For 0b1010,
    // entry 0 belongs to bit 1 and entry 1 to bit 3, so the largest is 0.9. With an empty mask the
    // 0.7 is not read. For -50 over -100 the quotient 0.5 beats the packed 0.3.
    const struct {
        const char* nome;
        std::int32_t mascara;
        std::vector<float> razoes;
        float sol, res; // SolNMin over ResNMin
        float maior;
        bool dimensionada;
    } casos[] = {
        {"two ratios packed in bits 1 and 3", 0b1010, {0.4f, 0.9f}, 0, 0, 0.9f, true},
        {"negative ratio counts by its size", 0b1, {-1.2f}, 0, 0, 1.2f, true},
        {"force over resistance beats the ratios", 0b1, {0.3f}, -50, -100, 0.5f, true},
        {"resistance below 0.00001 is skipped", 0b1, {0.3f}, -50, 0.000001f, 0.3f, true},
        {"a tiny ratio is 0", 0b1, {0.000001f}, 0, 0, 0.0f, true},
        {"no ratio computed", 0, {0.7f}, 0, 0, 0.0f, false},
        {"ratio not a number", 0b11, {0.4f, nan}, 0, 0, nan, false},
    };
    const CModelo modelo;
    for (const auto& c : casos) {
        // A new bar for each case, so ratios and forces of the case before cannot leak in; only
        // the fields assigned below differ from a default record.
        CLinha b;
        S_DadosDimensionamento& d = *b.Dimensionamento;
        d.MascaraRazoes = c.mascara;
        std::copy(c.razoes.begin(), c.razoes.end(), d.Razoes);
        d.SolNMin = c.sol;
        d.ResNMin = c.res;
        const float r = MaiorRazaoDimensionamento(d);
        // NaN compares unequal to everything, itself included, so it needs its own check;
        // EXPECT_NEAR would fail on it even when the result is the expected one.
        if (std::isnan(c.maior))
            EXPECT_TRUE(std::isnan(r)) << c.nome;
        else
            EXPECT_NEAR(r, c.maior, 1e-6) << c.nome;
        EXPECT_EQ(modelo.BarraDimensionada(b), c.dimensionada) << c.nome;
    }
}
