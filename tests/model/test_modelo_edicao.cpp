// Model-level editing: the clipboard records of bars, the merge of coincident nodes, the copy
// of the selection by a vector and the lines of the detailing module.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "../platform/AplicacaoTeste.h"
#include "AreaTransferencia.h"
#include "C_Modelo.h"
#include "C_ModeloEdicao.h"
#include "Numeros.h"
#include "ServicosShell.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

namespace {

class UnidadesEdicao {
public:
    UnidadesEdicao(std::int16_t comprimento, std::int16_t forca)
        : comprimento_(UnidadeComprimentoAtual), forca_(UnidadeForcaAtual) {
        UnidadeComprimentoAtual = comprimento;
        UnidadeForcaAtual = forca;
    }
    ~UnidadesEdicao() {
        UnidadeComprimentoAtual = comprimento_;
        UnidadeForcaAtual = forca_;
    }

private:
    std::int16_t comprimento_, forca_;
};

class EdicaoTeste : public ::testing::Test {
protected:
    void SetUp() override { m.Mensagem = mensagens.Escritor(); }

    CListaLinhas& Barras() { return m.Geometria.Barras; }
    CListaPontos& Nos() { return m.Geometria.Nos; }
    CLinha* Barra(float x1, float y1, float z1, float x2, float y2, float z2,
                  int tipo = TIPO_PORTICO_ESPACIAL) {
        CLinha* b = Barras().Barra(Barras().AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
        b->Tipo = tipo;
        return b;
    }
    CPonto* No(float x, float y, float z) { return Nos().BuscarNo(x, y, z, 0.001f); }
    CCConcentrada* Concentrada(CPonto* no, int estado, float fz, float mx = 0) {
        auto* c = new CCConcentrada(no);
        c->Estado = estado;
        c->F[2] = fz;
        c->M[0] = mx;
        c->Numero = m.Carregamentos.Concentradas.Add(c);
        return c;
    }
    std::vector<CCConcentrada*> CargasDoNo(const CPonto* no) {
        std::vector<CCConcentrada*> r;
        for (CEntidade* e : m.Carregamentos.Concentradas)
            if (static_cast<CCConcentrada*>(e)->No == no) r.push_back(static_cast<CCConcentrada*>(e));
        return r;
    }
    std::vector<CCDistribuida*> CargasDaBarra(const CLinha* barra) {
        std::vector<CCDistribuida*> r;
        for (CEntidade* e : m.Carregamentos.Distribuidas)
            if (static_cast<CCDistribuida*>(e)->Barra == barra) r.push_back(static_cast<CCDistribuida*>(e));
        return r;
    }

    UnidadesEdicao unidades{UNID_CM, UNID_KGF};
    CGravadorMensagens mensagens;
    CModelo m;
};

} // namespace

// ---- Clipboard --------------------------------------------------------------------------------

TEST_F(EdicaoTeste, CopiaVaiParaAreaTransferenciaEmMilimetrosEColarCompartilhaNos) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    CLinha* a = Barra(0, 0, 0, 250, 0, 0);
    a->ModuloElasticidade = 123.0f;
    Barra(250, 0, 0, 250, 1.25f, -40);
    CLinha* c = Barra(0, 0, 0, 0, 0, 300);
    a->Selecionado = true;
    c->Selecionado = true;

    m.CopiarBarrasParaAreaTransferencia();
    const std::string esperado = "LINE\t0\t0\t0\t0\t2500\t0\t0\r\n"
                                 "LINE\t2\t0\t0\t0\t0\t0\t3000\r\n";
    EXPECT_EQ(plat::QStringParaAnsi(QGuiApplication::clipboard()->text()), esperado);
    EXPECT_EQ(m.TextoBarrasSelecionadas(), esperado);

    // Back in the same model: bars between the same nodes, with default properties.
    m.ColarBarrasDaAreaTransferencia();
    ASSERT_EQ(Barras().Count(), 5);
    EXPECT_EQ(Nos().Count(), 4);
    CLinha* colada = Barras().Barra(3);
    EXPECT_EQ(colada->NoInicial, a->NoInicial);
    EXPECT_EQ(colada->NoFinal, a->NoFinal);
    EXPECT_NE(colada->ModuloElasticidade, 123.0f);
    EXPECT_FALSE(colada->Selecionado);
    EXPECT_EQ(Barras().Barra(4)->NoFinal, c->NoFinal);

    // The other bar's fractional coordinates survive the text.
    Barras().DefinirSelecao(false);
    Barras().Barra(1)->Selecionado = true;
    EXPECT_EQ(m.TextoBarrasSelecionadas(), "LINE\t1\t2500\t0\t0\t2500\t12.5\t-400\r\n");

    // Nothing selected: the clipboard ends empty.
    Barras().DefinirSelecao(false);
    m.CopiarBarrasParaAreaTransferencia();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    m.ColarBarrasDaAreaTransferencia();
    EXPECT_EQ(Barras().Count(), 5);
}

// The model reaches the clipboard only through the platform's service: no application needed.
TEST_F(EdicaoTeste, CopiarEColarPeloServicoDaAreaTransferencia) {
    plat::AreaTransferenciaRoteiro area("LINE\t0\t0\t0\t0\t0\t0\t1000\r\n");
    plat::DefinirAreaTransferencia(&area);
    m.ColarBarrasDaAreaTransferencia();
    ASSERT_EQ(Barras().Count(), 1);
    EXPECT_EQ(Barras().Barra(0)->NoFinal->Z, 100.0f);
    Barras().Barra(0)->Selecionado = true;
    m.CopiarBarrasParaAreaTransferencia();
    EXPECT_EQ(area.Definidos(), (std::vector<std::string>{"LINE\t0\t0\t0\t0\t0\t0\t1000\r\n"}));
    plat::DefinirAreaTransferencia(nullptr);
}

TEST_F(EdicaoTeste, ColarTextoLeRegistrosComoORegistroDiz) {
    struct Caso {
        const char* nome;
        std::string texto;
        std::int16_t unidade;
        int barras;                          // bars added
        std::vector<float> coordenadas = {}; // of the first bar added
    };
    const std::vector<Caso> casos = {
        {"virgula decimal",
         "LINE\t7\t0\t0\t0\t1250,5\t0\t-10,25\r\n",
         UNID_CM,
         1,
         {0, 0, 0, 125.05f, 0, -1.025f}},
        {"metros", "LINE\t0\t0\t0\t0\t2500\t0\t0", UNID_M, 1, {0, 0, 0, 2.5f, 0, 0}},
        {"dois registros",
         "LINE\t0\t0\t0\t0\t10\t0\t0\r\nLINE\t1\t10\t0\t0\t10\t20\t0\r\n",
         UNID_MM,
         2,
         {0, 0, 0, 10, 0, 0}},
        {"sem LINE", "linha\t0\t0\t0\t0\t10\t0\t0\r\n", UNID_CM, 0},
        // Only the word, or a word inside other text: both ends on one node, nothing added.
        {"so a palavra", "OUTLINE of the text", UNID_CM, 0},
        {"espacos e expoente",
         "LINE\t3\t 1e3 \t+0\t-0\t2E+3\t0.5\t.5\r\n",
         UNID_CM,
         1,
         {100, 0, 0, 200, 0.05f, 0.05f}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CModelo modelo;
        UnidadesEdicao u(c.unidade, UNID_KGF);
        EXPECT_EQ(modelo.ColarBarrasTexto(c.texto), c.barras);
        EXPECT_EQ(modelo.Geometria.Barras.Count(), c.barras);
        if (c.barras == 0) {
            EXPECT_EQ(modelo.Geometria.Nos.Count(), 0);
            continue;
        }
        const CLinha* b = modelo.Geometria.Barras.Barra(0);
        const float lido[6] = {b->NoInicial->X, b->NoInicial->Y, b->NoInicial->Z,
                               b->NoFinal->X,   b->NoFinal->Y,   b->NoFinal->Z};
        for (int k = 0; k < 6; ++k)
            EXPECT_FLOAT_EQ(lido[k], c.coordenadas[k]) << k;
    }
}

// A record that cannot be read whole is refused naming its line, and nothing of the text is
// pasted: a coordinate read as 0 would put a node where nobody drew it.
TEST_F(EdicaoTeste, ColarRecusaRegistroIlegivelNomeandoSuaLinha) {
    const std::string bom = "LINE\t0\t0\t0\t0\t1000\t0\t0\r\n";
    struct Caso {
        std::string registro; // the second line of the text
        std::string porque;
    };
    const std::vector<Caso> casos = {
        {"LINE\t1\t100\tx\t0\t0\t0\t0", "tem a coordenada \"x\", que não é um número"},
        {"LINE\t1\t100\t+-5\t0\t0\t0\t0", "tem a coordenada \"+-5\", que não é um número"},
        {"LINE\t1\t100\t1e\t0\t0\t0\t0", "tem a coordenada \"1e\", que não é um número"},
        {"LINE\t1\t100\t0x10\t0\t0\t0\t0", "tem a coordenada \"0x10\", que não é um número"},
        {"LINE\t1\t100\t-infinity\t0\t0\t0\t0", "tem a coordenada \"-infinity\", que não é um número"},
        {"LINE\t1\t1,5\t2..5\t0\t0\t0\t0", "tem a coordenada \"2..5\", que não é um número"},
        {"LINE\t1\t1,5e2\t3kN\t0\t0\t0\t0", "tem a coordenada \"3kN\", que não é um número"},
        {"LINE\t1\tnan\t0\t0\t0\t0\t10", "tem a coordenada \"nan\", que não é um número"},
        {"LINE\t1\t0\tinf\t0\t0\t0\t10", "tem a coordenada \"inf\", que não é um número"},
        {"LINE\t1\t1e400\t0\t0\t0\t0\t10", "tem a coordenada \"1e400\", que não é um número"},
        {"LINE\t1\t1e39\t0\t0\t0\t0\t10", "tem a coordenada \"1e39\", fora dos limites do modelo"},
        {"LINE\t1\t1e-50\t0\t0\t0\t0\t10", "tem a coordenada \"1e-50\", fora dos limites do modelo"},
        {"LINE\t1\t100\t0", "tem 2 coordenadas em vez de 6"},
        {"LINE\t1\t0\t0\t0\t0\t0\t10\t7", "tem 7 coordenadas em vez de 6"},
        {"LINE\t1", "não tem as coordenadas da barra"},
        {std::string("LINE\t1\t0\t0\t0\t0\t0\t1") + '\0' + "0", "tem um caractere de controle"},
        {"LINE\t1\t0\t0\x01\t0\t0\t0\t10", "tem um caractere de controle"},
        {"LINE\t1\t0\t0\t0\t0\t0\t10\r\r", "tem um caractere de controle"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro);
        CModelo modelo;
        UnidadesEdicao u(UNID_CM, UNID_KGF);
        const std::string texto = bom + c.registro + "\r\n" + bom;
        bool antes = false;
        EXPECT_EQ(ColarBarrasVerificadas(modelo, texto, [&antes] { antes = true; }),
                  "Nada foi colado: a linha 2 da área de transferência " + c.porque + ".");
        EXPECT_FALSE(antes);
        EXPECT_EQ(modelo.ColarBarrasTexto(texto), 0);
        EXPECT_EQ(modelo.Geometria.Barras.Count(), 0);
        EXPECT_EQ(modelo.Geometria.Nos.Count(), 0);
    }
}

// A paste finds its nodes through an index of cells; the reference adds the same records one
// by one, each scanning the list as a single lookup does. Points crowded around the tolerance (0.01 in the model's unit) and the cell borders
// must give both the same nodes, in either lookup mode, also with nodes there beforehand.
TEST_F(EdicaoTeste, ColarPeloIndiceDaOsMesmosNosQueABuscaNaLista) {
    UnidadesEdicao u(UNID_MM, UNID_KGF);
    std::uint32_t semente = 12345;
    const auto sorteio = [&semente](int n) {
        semente = semente * 1664525u + 1013904223u;
        return static_cast<int>((semente >> 8) % static_cast<std::uint32_t>(n));
    };
    // Steps of 0.004 to 0.011 around a few points, and far out where floats are coarse.
    const auto coordenada = [&] {
        const float bases[] = {0.0f, 0.02f, -0.02f, 1000.0f, 1.0e7f};
        return bases[sorteio(5)] + static_cast<float>(sorteio(6) - 3) * (0.004f + 0.001f * sorteio(8));
    };
    std::string texto;
    std::vector<std::array<float, 6>> registros;
    for (int i = 0; i < 3000; ++i) {
        texto += "LINE\t" + std::to_string(i);
        std::array<float, 6>& v = registros.emplace_back();
        for (int k = 0; k < 6; ++k) {
            const std::string numero = plat::FormatarC("%.6f", coordenada());
            v[k] = std::strtof(numero.c_str(), nullptr);
            texto += '\t' + numero;
        }
        texto += "\r\n";
    }
    for (const bool primeira : {false, true}) {
        SCOPED_TRACE(primeira ? "first occurrence" : "nearest");
        CModelo colado, registro;
        for (CModelo* modelo : {&colado, &registro}) {
            modelo->Geometria.Nos.PrimeiraOcorrencia = primeira;
            modelo->Geometria.Barras.AdicionarBarraCoordenadas(0.005f, 0, 0, 0.02f, 0.015f, 0);
        }
        const int n = colado.ColarBarrasTexto(texto);
        int m = 0;
        for (const std::array<float, 6>& v : registros) {
            CIndiceNos busca(registro.Geometria.Nos, ToleranciaNos, false);
            bool novo = false;
            CPonto* inicio = busca.BuscarOuAdicionar(v[0], v[1], v[2], &novo);
            if (busca.Buscar(v[3], v[4], v[5]) == inicio) {
                if (novo) busca.LiberarUltimo();
                continue;
            }
            m += registro.Geometria.Barras.AdicionarBarraNos(inicio, busca.BuscarOuAdicionar(v[3], v[4], v[5])) >= 0;
        }
        EXPECT_EQ(n, m);
        ASSERT_EQ(colado.Geometria.Nos.Count(), registro.Geometria.Nos.Count());
        ASSERT_EQ(colado.Geometria.Barras.Count(), registro.Geometria.Barras.Count());
        colado.Geometria.Nos.Renumerar();
        registro.Geometria.Nos.Renumerar();
        for (int i = 0; i < colado.Geometria.Barras.Count(); ++i) {
            const CLinha* a = colado.Geometria.Barras.Barra(i);
            const CLinha* b = registro.Geometria.Barras.Barra(i);
            ASSERT_EQ(a->NoInicial->Numero, b->NoInicial->Numero) << i;
            ASSERT_EQ(a->NoFinal->Numero, b->NoFinal->Numero) << i;
        }
        EXPECT_GT(colado.Geometria.Nos.Count(), 50); // the points did not all fall together
    }
}

// ---- Coincident nodes --------------------------------------------------------------------------

TEST_F(EdicaoTeste, NosCoincidentesViramUmComBarrasCargasEVinculos) {
    // 0.5 mm apart with the default merge distance of 1 mm.
    CLinha* a = Barra(0, 0, 0, 100, 0, 0);
    CLinha* b = Barra(100.05f, 0, 0, 200, 0, 0);
    CPonto* mantido = a->NoFinal;
    CPonto* removido = b->NoInicial;
    mantido->Restricoes[0] = 1;
    removido->Restricoes[0] = 2; // both set: the kept node's stays
    removido->Restricoes[4] = 1; // only on the removed node: it comes over
    removido->Molas[2] = 50.0f;
    removido->TravadoZ = true;
    Concentrada(mantido, 0, -10.0f);
    Concentrada(removido, 0, -5.0f, 3.0f);
    Concentrada(removido, 1, -7.0f);

    m.UnirNosCoincidentes();

    ASSERT_EQ(Nos().Count(), 3);
    EXPECT_EQ(b->NoInicial, mantido);
    EXPECT_EQ(mensagens.Textos, std::vector<std::string>{"O nó 3 foi substituido pelo nó 2"});
    EXPECT_EQ(mantido->Restricoes[0], 1);
    EXPECT_EQ(mantido->Restricoes[4], 1);
    EXPECT_FLOAT_EQ(mantido->Molas[2], 50.0f);
    EXPECT_TRUE(mantido->TravadoZ);
    // The loads follow and those of one state are summed.
    const auto cargas = CargasDoNo(mantido);
    ASSERT_EQ(cargas.size(), 2u);
    EXPECT_FLOAT_EQ(cargas[0]->F[2], -15.0f);
    EXPECT_FLOAT_EQ(cargas[0]->M[0], 3.0f);
    EXPECT_EQ(cargas[1]->Estado, 1);
    // Nodes in use end deselected.
    for (CEntidade* e : Nos())
        EXPECT_FALSE(e->Selecionado);
}

TEST_F(EdicaoTeste, NoSoDeTrelicaCedeLugarETrechoSemComprimentoSome) {
    // Node 1 carries only a truss bar; node 3, 0.5 mm away, a frame bar: node 3 stays.
    CLinha* trelica = Barra(0, 0, 0, 0, 100, 0, TIPO_TRELICA_ESPACIAL);
    CLinha* portico = Barra(0.05f, 0, 0, 100, 0, 0, TIPO_PORTICO_ESPACIAL);
    CPonto* noPortico = portico->NoInicial;
    m.UnirNosCoincidentes();
    EXPECT_EQ(mensagens.Textos, std::vector<std::string>{"O nó 1 foi substituido pelo nó 3"});
    EXPECT_EQ(trelica->NoInicial, noPortico);

    // Three nodes within the distance of each other become one; a bar between two of them
    // has no length left and goes with its load.
    CModelo m2;
    CListaLinhas& barras = m2.Geometria.Barras;
    barras.AdicionarBarraCoordenadas(0, 0, 0, 0.04f, 0, 0);
    barras.AdicionarBarraCoordenadas(0.08f, 0, 0, 50, 0, 0);
    barras.AdicionarBarraCoordenadas(0.02f, 0.02f, 0, 0, 50, 0);
    m2.Carregamentos.Distribuidas.AdicionarForca(-1, 0, EIXO_GLOBAL_Z, 1, 0, barras.Barra(0));
    ASSERT_EQ(m2.Geometria.Nos.Count(), 6);
    m2.UnirNosCoincidentes();
    EXPECT_EQ(m2.Geometria.Nos.Count(), 3);
    ASSERT_EQ(barras.Count(), 2);
    EXPECT_EQ(barras.Barra(0)->NoInicial, barras.Barra(1)->NoInicial);
    EXPECT_EQ(m2.Carregamentos.Distribuidas.Count(), 0);
}

// The merge distance is 1 mm = 0.1 cm here. Each case's nodes are put in the list in the
// given order, each holding a frame bar to a far node of its own, so none gives way for
// being loose; the messages tell which pairs merged and in what order.
TEST(UniaoNosCoincidentes, PrimeiroParNaOrdemDaListaMesmoAtravesDeCelulas) {
    const float infinito = std::numeric_limits<float>::infinity();
    struct Caso {
        const char* nome;
        std::vector<std::array<float, 3>> nos;
        std::vector<std::string> mensagens;
    };
    const std::vector<Caso> casos = {
        // Across x = 0.2 cm, an edge of cells twice the distance wide.
        {"0,01 através da borda", {{0.195f, 0, 0}, {0.205f, 0, 0}}, {"O nó 2 foi substituido pelo nó 1"}},
        {"0,099 através da borda", {{0.15f, 0, 0}, {0.249f, 0, 0}}, {"O nó 2 foi substituido pelo nó 1"}},
        {"0,111 através da borda", {{0.14f, 0, 0}, {0.251f, 0, 0}}, {}},
        {"através de x = 0 e na diagonal", {{-0.03f, -0.03f, -0.03f}, {0.02f, 0.02f, 0.02f}},
         {"O nó 2 foi substituido pelo nó 1"}},
        {"juntos sem ser vizinhos de célula", {{0, 0, 0}, {0.3f, 0, 0}}, {}},
        // Node 1 takes the earliest later node within the distance, not the nearest: node 2
        // (0.08 away) goes first, then the node 0.03 away, which has become node 2.
        {"o primeiro, não o mais próximo", {{0, 0, 0}, {0.08f, 0, 0}, {0.03f, 0, 0}},
         {"O nó 2 foi substituido pelo nó 1", "O nó 2 foi substituido pelo nó 1"}},
        // A merge does not move the kept node: 1 and 3 stay 0.18 apart.
        {"cadeia não se propaga", {{0, 0, 0}, {0.09f, 0, 0}, {0.18f, 0, 0}}, {"O nó 2 foi substituido pelo nó 1"}},
        {"cadeia noutra ordem", {{0.18f, 0, 0}, {0, 0, 0}, {0.09f, 0, 0}}, {"O nó 3 foi substituido pelo nó 1"}},
        // A coordinate that is no number leaves the cells out; the pair scan still merges.
        {"coordenada infinita", {{infinito, 0, 0}, {5, 0, 0}, {5.05f, 0, 0}}, {"O nó 3 foi substituido pelo nó 2"}},
    };
    UnidadesEdicao unidades{UNID_CM, UNID_KGF};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CModelo modelo;
        CGravadorMensagens mensagens;
        modelo.Mensagem = mensagens.Escritor();
        CListaPontos& nos = modelo.Geometria.Nos;
        std::vector<CPonto*> perto;
        for (const auto& p : caso.nos) {
            perto.push_back(new CPonto(p[0], p[1], p[2]));
            nos.Adicionar(perto.back());
        }
        for (std::size_t k = 0; k < perto.size(); ++k) {
            auto* longe = new CPonto(1000.0f * float(k + 1), 500, 0);
            nos.Adicionar(longe);
            CListaLinhas& barras = modelo.Geometria.Barras;
            barras.Barra(barras.AdicionarBarraNos(perto[k], longe))->Tipo = TIPO_PORTICO_ESPACIAL;
        }
        modelo.UnirNosCoincidentes();
        EXPECT_EQ(mensagens.Textos, caso.mensagens);
        EXPECT_EQ(nos.Count(), int(2 * caso.nos.size() - caso.mensagens.size()));
    }
}

TEST_F(EdicaoTeste, DistanciaDeUniaoForaDaFaixaVale1mm) {
    for (const float distancia : {-3.0f, 600.0f, 100.0f}) {
        SCOPED_TRACE(distancia);
        CModelo modelo;
        modelo.Geometria.DistanciaMinimaEntre2Nos = distancia;
        modelo.Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 100, 0, 0);
        modelo.Geometria.Barras.AdicionarBarraCoordenadas(100.5f, 0, 0, 200, 0, 0); // 5 mm apart
        modelo.UnirNosCoincidentes();
        const bool uniu = distancia == 100.0f;
        EXPECT_EQ(modelo.Geometria.Nos.Count(), uniu ? 3 : 4);
        EXPECT_FLOAT_EQ(modelo.Geometria.DistanciaMinimaEntre2Nos, uniu ? 100.0f : 1.0f);
    }
}

// ---- Copy by a vector -----------------------------------------------------------------------------

TEST_F(EdicaoTeste, CopiaPorVetorLevaBarrasVinculosECargasDeTodosOsEstados) {
    ASSERT_GE(m.Carregamentos.AdicionarEstado("Vento"), 1);
    CLinha* b = Barra(0, 0, 0, 300, 0, 0);
    b->ModuloElasticidade = 777.0f;
    b->IdVigaMista = 12;
    std::strcpy(b->Dimensionamento->Perfil, "W 150 x 13");
    b->NoInicial->Restricoes[0] = b->NoInicial->Restricoes[1] = 1;
    Concentrada(b->NoInicial, 0, -10.0f);
    Concentrada(b->NoFinal, 1, -4.0f);
    CListaCDistribuidas& d = m.Carregamentos.Distribuidas;
    ASSERT_TRUE(d.AdicionarForca(-2, 0, EIXO_GRAVIDADE, 1, 1, b));
    auto* torsor = new CCDistribuida();
    torsor->Barra = b;
    torsor->Qi = 5.0;
    torsor->Estado = 0;
    d.Add(torsor);
    b->Selecionado = true;

    m.CopiarSelecao(0, 0.9, 0); // below 1 cm: nothing
    EXPECT_EQ(Barras().Count(), 1);

    m.CopiarSelecao(0, 200, 0);
    ASSERT_EQ(Barras().Count(), 2);
    CLinha* copia = Barras().Barra(1);
    EXPECT_FLOAT_EQ(copia->NoInicial->Y, 200.0f);
    EXPECT_FLOAT_EQ(copia->ModuloElasticidade, 777.0f);
    EXPECT_STREQ(copia->Dimensionamento->Perfil, "W 150 x 13");
    EXPECT_EQ(copia->IdVigaMista, -1);
    EXPECT_TRUE(b->Selecionado);
    EXPECT_FALSE(copia->Selecionado);
    EXPECT_EQ(copia->NoInicial->Restricoes[1], 1);
    EXPECT_EQ(copia->NoFinal->Restricoes[1], 0);
    ASSERT_EQ(CargasDoNo(copia->NoInicial).size(), 1u);
    EXPECT_FLOAT_EQ(CargasDoNo(copia->NoInicial)[0]->F[2], -10.0f);
    ASSERT_EQ(CargasDoNo(copia->NoFinal).size(), 1u);
    EXPECT_EQ(CargasDoNo(copia->NoFinal)[0]->Estado, 1);
    const auto distribuidas = CargasDaBarra(copia);
    ASSERT_EQ(distribuidas.size(), 2u);
    EXPECT_TRUE(distribuidas[0]->DeForca);
    EXPECT_EQ(distribuidas[0]->Eixo, EIXO_GRAVIDADE);
    EXPECT_EQ(distribuidas[0]->Estado, 1);
    // A torsion moment stays one.
    EXPECT_FALSE(distribuidas[1]->DeForca);
    EXPECT_EQ(distribuidas[1]->Eixo, EIXO_MOMENTO_TORSOR);
    EXPECT_DOUBLE_EQ(distribuidas[1]->Qi, 5.0);
}

// A storey copied up: the copies' feet land on the tops of the columns below, which stay
// unsupported, while a copy landing on a supported node leaves its support there.
TEST_F(EdicaoTeste, CopiaPorVetorNaoMudaOApoioDeNoQueJaExistia) {
    CLinha* esquerda = Barra(0, 0, 0, 0, 0, 300);
    CLinha* direita = Barra(500, 0, 0, 500, 0, 300);
    for (CLinha* pilar : {esquerda, direita}) {
        std::fill_n(pilar->NoInicial->Restricoes, 6, 1);
        pilar->Selecionado = true;
    }
    CLinha* apoiada = Barra(0, 200, 300, 0, 200, 600); // its foot is supported
    apoiada->NoInicial->Restricoes[2] = 1;

    m.CopiarSelecao(0, 0, 300);
    for (CLinha* pilar : {esquerda, direita})
        EXPECT_EQ(std::count(pilar->NoFinal->Restricoes, pilar->NoFinal->Restricoes + 6, 1), 0);
    ASSERT_EQ(Barras().Count(), 5);

    // A beam without supports copied onto the supported foot.
    m.Geometria.Barras.DefinirSelecao(false);
    CLinha* viga = Barra(0, 100, 300, 0, 100, 600);
    viga->Selecionado = true;
    m.CopiarSelecao(0, 100, 0);
    EXPECT_EQ(apoiada->NoInicial->Restricoes[2], 1);
}

TEST_F(EdicaoTeste, CopiaSobreBarraExistenteSomaSoCargasDiferentes) {
    CLinha* b = Barra(0, 0, 0, 300, 0, 0);
    // The bar already at the target runs the other way.
    CLinha* existente = Barra(300, 100, 0, 0, 100, 0);
    b->NoInicial->Restricoes[2] = 1;
    Concentrada(b->NoInicial, 0, -10.0f);
    Concentrada(b->NoFinal, 0, -10.0f);
    Concentrada(existente->NoFinal, 0, -10.0f);  // equal to the start's: unchanged
    Concentrada(existente->NoInicial, 0, -3.0f); // differs from the end's: summed
    b->Selecionado = true;

    m.CopiarSelecao(0, 100, 0);

    EXPECT_EQ(Barras().Count(), 2);
    // Nodes that were there keep their own supports: the copy neither adds one nor takes one.
    EXPECT_EQ(existente->NoFinal->Restricoes[2], 0); // the node at the start moved by the vector
    EXPECT_EQ(existente->NoInicial->Restricoes[2], 0);
    EXPECT_FLOAT_EQ(CargasDoNo(existente->NoFinal)[0]->F[2], -10.0f);
    EXPECT_FLOAT_EQ(CargasDoNo(existente->NoInicial)[0]->F[2], -13.0f);
}

// A torsion moment copied onto a bar that has one in the same state adds to it, also behind a
// force of that state; in a state where the bar has none it comes as a new one.
TEST_F(EdicaoTeste, CopiaSobreBarraExistenteSomaOMomentoTorsorDoMesmoEstado) {
    ASSERT_GE(m.Carregamentos.AdicionarEstado("Vento"), 1);
    CListaCDistribuidas& d = m.Carregamentos.Distribuidas;
    CLinha* b = Barra(0, 0, 0, 300, 0, 0);
    CLinha* existente = Barra(0, 100, 0, 300, 100, 0);
    ASSERT_TRUE(d.AdicionarForca(-2, 0, EIXO_GRAVIDADE, 1, 0, existente));
    d.AdicionarMomento(2, existente, false, 0);
    d.AdicionarMomento(5, b, false, 0);
    d.AdicionarMomento(4, b, false, 1);
    b->Selecionado = true;

    m.CopiarSelecao(0, 100, 0);

    ASSERT_EQ(Barras().Count(), 2);
    std::vector<std::string> cargas;
    for (const CCDistribuida* c : CargasDaBarra(existente))
        cargas.push_back(plat::FormatarC("e%d %s %g %g", c->Estado, c->DeForca ? "força" : "torção", c->Qi, c->Qf));
    EXPECT_EQ(cargas, (std::vector<std::string>{"e0 força -2 0", "e0 torção 7 0", "e1 torção 4 0"}));
}

// Copies by a vector in a row, each on the selection it names (cm): a copy whose ends both fall
// within 0.5 cm of nodes joined by a bar (either way round) lands on that bar; otherwise its
// ends are found or added within 0.01, so a node 0.3 cm away is a new one. New nodes and bars
// follow at the end of their lists, numbered by place, as the user sees them.
TEST_F(EdicaoTeste, CopiasPorVetorEmSequenciaNumeramComoAntes) {
    struct Passo {
        std::vector<int> selecao;
        float dx, dy, dz;
        int nos;                                  // node count afterwards
        std::vector<std::array<int, 2>> barras; // every bar's nodes afterwards
    };
    const Passo passos[] = {
        // Nodes 0 (0,0,0), 1 (100,0,0), 2 (100,100,0); bar 1 runs from node 2 to node 1.
        {{0, 1}, 0, 0, 300, 6, {{0, 1}, {2, 1}, {3, 4}, {5, 4}}},
        {{2}, 0, 0, -300, 6, {{0, 1}, {2, 1}, {3, 4}, {5, 4}}},           // onto bar 0
        {{1}, -100.3f, 0, 0, 8, {{0, 1}, {2, 1}, {3, 4}, {5, 4}, {6, 7}}}, // 0.3 from node 0
        {{4}, 100.3f, 0, 0, 8, {{0, 1}, {2, 1}, {3, 4}, {5, 4}, {6, 7}}},  // onto bar 1
        {{0, 4}, 0, 0, 300, 10, {{0, 1}, {2, 1}, {3, 4}, {5, 4}, {6, 7}, {8, 9}}},
        // Both ends near nodes (8 at 0.3 cm, 5) that no bar joins: a new node beside node 8.
        {{2, 3}, 0, 100, 0, 12, {{0, 1}, {2, 1}, {3, 4}, {5, 4}, {6, 7}, {8, 9}, {10, 5}, {11, 5}}},
        {{6, 7}, 0, -100, 0, 12, {{0, 1}, {2, 1}, {3, 4}, {5, 4}, {6, 7}, {8, 9}, {10, 5}, {11, 5}}},
        // The second copy of one command finds the node the first one added.
        {{6, 7}, 0, 0, 300, 15,
         {{0, 1}, {2, 1}, {3, 4}, {5, 4}, {6, 7}, {8, 9}, {10, 5}, {11, 5}, {12, 13}, {14, 13}}},
    };
    Barra(0, 0, 0, 100, 0, 0);
    Barra(100, 100, 0, 100, 0, 0);
    for (std::size_t k = 0; k < std::size(passos); ++k) {
        const Passo& p = passos[k];
        SCOPED_TRACE("passo " + std::to_string(k));
        Barras().DefinirSelecao(false);
        for (const int b : p.selecao)
            Barras().Barra(b)->Selecionado = true;
        m.CopiarSelecao(p.dx, p.dy, p.dz);
        ASSERT_EQ(Nos().Count(), p.nos);
        ASSERT_EQ(Barras().Count(), int(p.barras.size()));
        for (int i = 0; i < Nos().Count(); ++i)
            EXPECT_EQ(Nos().No(i)->Numero, i);
        for (int i = 0; i < Barras().Count(); ++i) {
            const CLinha* b = Barras().Barra(i);
            EXPECT_EQ(b->Numero, i);
            EXPECT_EQ(b->NoInicial->Numero, p.barras[i][0]) << "barra " << i;
            EXPECT_EQ(b->NoFinal->Numero, p.barras[i][1]) << "barra " << i;
            EXPECT_EQ(b->Selecionado, std::count(p.selecao.begin(), p.selecao.end(), i) == 1) << "barra " << i;
        }
    }
}

TEST_F(EdicaoTeste, CopiaDeMuitasBarrasMostraProgresso) {
    CProgressoGravador progresso;
    DefinirProgressoAtual(&progresso);
    for (int i = 0; i < 201; ++i)
        Barra(static_cast<float>(i) * 10, 0, 0, static_cast<float>(i) * 10 + 10, 0, 0)->Selecionado = true;
    m.CopiarSelecao(0, 0, 100);
    DefinirProgressoAtual(nullptr);
    EXPECT_EQ(Barras().Count(), 402);
    ASSERT_FALSE(progresso.Eventos.empty());
    EXPECT_EQ(progresso.Eventos.front(), "Iniciar Aguarde...");
    EXPECT_EQ(progresso.Eventos.back(), "Fechar");
}

// ---- Dividing bars ---------------------------------------------------------------------------------

// Several bars divided in one command: a loose node at the first division point is taken and
// then freed with the other loose nodes (a later division point on a freed node gets a new
// node), a part on the old ends of an already divided bar is a new bar, a part that falls on
// an existing bar takes it over (with the divided bar's properties, selection and loads, so a
// later one is divided too), and a bar too short to divide stays whole.
TEST_F(EdicaoTeste, DividirVariasBarrasNumeraComoBarraABarra) {
    // Scanning the lists and the batch's indexes give the same result.
    const long long limite = CListaLinhas::PartesSemLote;
    for (const long long partesSemLote : {limite, 0LL}) {
        SCOPED_TRACE(partesSemLote);
        CListaLinhas::PartesSemLote = partesSemLote;
        m.Limpar();
        Nos().BuscarOuAdicionarNo(500, 500, 0, ToleranciaNos); // loose, elsewhere
        CLinha* a = Barra(0, 0, 0, 100, 0, 0);
        CLinha* g = Barra(-100, 0, 0, 100, 0, 0);
        Nos().BuscarOuAdicionarNo(50, 0, 0, ToleranciaNos);  // loose, A's midpoint
        Nos().BuscarOuAdicionarNo(0, 150, 0, ToleranciaNos); // loose, B's midpoint
        CLinha* b = Barra(0, 100, 0, 0, 200, 0);
        CLinha* h = Barra(200, 0, 0, 400, 0, 0);
        CLinha* tomada = Barra(300, 0, 0, 400, 0, 0); // unselected, later than H: H's second half
        CLinha* curta = Barra(600, 0, 0, 600.015f, 0, 0);
        Barra(0, 0, 0, 0, 100, 0); // unselected, untouched
        for (CLinha* l : {a, g, b, h, curta})
            l->Selecionado = true;
        std::fill(std::begin(a->Liberacoes), std::end(a->Liberacoes), true);
        a->SemiRigidezFinal = 0.25f;
        h->Liberacoes[3] = h->Liberacoes[9] = true;
        h->Tipo = TIPO_TRELICA_ESPACIAL;
        auto distribuida = [this](CLinha* barra, double qi, double qf) {
            auto* c = new CCDistribuida();
            c->Barra = barra;
            c->DeForca = true;
            c->Forma = 4;
            c->Eixo = EIXO_GLOBAL_Z;
            c->Qi = qi;
            c->Qf = qf;
            c->Numero = m.Carregamentos.Distribuidas.Add(c);
        };
        distribuida(a, 0, -4);
        distribuida(h, -2, -2);
        distribuida(b, -8, 0);
        distribuida(tomada, -6, -3); // divided with H's load it took

        EXPECT_FALSE(m.DividirBarrasSelecionadas(2)); // the short bar stays whole

        const auto G = [](double v) { return plat::FormatarC("%g", v); };
        std::vector<std::string> nos, linhas, cargas;
        for (int i = 0; i < Nos().Quantidade(); ++i) {
            const CPonto* p = Nos().No(i);
            nos.push_back(std::to_string(p->Numero) + " " + G(p->X) + "," + G(p->Y));
        }
        for (int i = 0; i < Barras().Quantidade(); ++i) {
            const CLinha* l = Barras().Barra(i);
            std::string liberacoes;
            for (bool v : l->Liberacoes)
                liberacoes += v ? '1' : '0';
            linhas.push_back(std::to_string(l->Numero) + " " + std::to_string(l->NoInicial->Numero) + "-" +
                             std::to_string(l->NoFinal->Numero) + " t" + std::to_string(l->Tipo) + " " +
                             liberacoes + " " + G(l->SemiRigidezInicial) + "/" + G(l->SemiRigidezFinal) +
                             (l->Selecionado ? " s" : ""));
        }
        for (CEntidade* e : m.Carregamentos.Distribuidas) {
            const auto* c = static_cast<const CCDistribuida*>(e);
            cargas.push_back(std::to_string(c->Barra->Numero) + ": " + G(c->Qi) + " " + G(c->Qf));
        }
        // Position, node numbers, type, releases, semi-rigid factors and selection of each bar.
        const std::vector<std::string> nosEsperados = {
            "0 0,0",   "1 100,0", "2 -100,0", "3 50,0",       "4 0,100",  "5 0,200", "6 200,0",
            "7 400,0", "8 300,0", "9 600,0",  "10 600.015,0", "11 0,150", "12 350,0"};
        const std::vector<std::string> linhasEsperadas = {
            "0 0-3 t4 111111000000 0/0 s",    // A's first half keeps its start releases
            "1 2-0 t4 000000000000 0/0 s",    // G's first half
            "2 4-11 t4 000000000000 0/0 s",   // B: a new node where the loose one was freed
            "3 6-8 t3 000100000000 0/0 s",    // H's first half
            "4 8-12 t3 000000000000 0/0 s",   // the bar H's second half fell on, then divided
            "5 9-10 t4 000000000000 0/0 s",   // too short
            "6 0-4 t4 000000000000 0/0",      // untouched
            "7 3-1 t4 000000111111 0/0.25 s", // A's second half, on the loose node
            "8 0-1 t4 000000000000 0/0 s",    // G's second half, on A's old ends
            "9 11-5 t4 000000000000 0/0 s",   // B's second half
            "10 12-7 t3 000000000100 0/0 s"}; // the taken bar's second half
        // The taken bar divides its own load (-6 to -3 over its halves) and then H's.
        const std::vector<std::string> cargasEsperadas = {"0: 0 -2", "3: -2 -2",  "2: -8 -4",  "4: -6 -4.5", "7: -2 -4",
                                                          "9: -4 0", "4: -2 -2", "10: -4.5 -3", "10: -2 -2"};
        EXPECT_EQ(nos, nosEsperados);
        EXPECT_EQ(linhas, linhasEsperadas);
        EXPECT_EQ(cargas, cargasEsperadas);
    }
    CListaLinhas::PartesSemLote = limite;
}

// A part of a later bar lands on the first bar in list order that joins its two nodes, once
// an earlier division moved bars off or onto that pair.
TEST_F(EdicaoTeste, DividirPoeAParteNaPrimeiraBarraDoParComoBarraABarra) {
    struct BarraCaso {
        float x1, x2;
        bool selecionada;
    };
    struct Caso {
        const char* nome;
        std::vector<BarraCaso> barras;
        std::vector<std::string> depois; // "x1 x2 type selected" in list order
    };
    // Each case's first bar is divided first, so that the pairs are known before the others.
    const Caso casos[] = {
        {"the divided bar's twin keeps the pair",
         {{1000, 1100, true}, {0, 100, true}, {0, 100, false}, {-100, 100, true}},
         {"1000 1050 t0 s", "0 50 t1 s", "0 100 t3 s", "-100 0 t3 s", "1050 1100 t0 s", "50 100 t1 s"}},
        {"the divided bar comes before the bar already on its new pair",
         {{1000, 1100, true}, {0, 100, true}, {0, 50, false}, {-50, 50, true}},
         {"1000 1050 t0 s", "0 50 t3 s", "0 50 t2", "-50 0 t3 s", "1050 1100 t0 s", "50 100 t1 s"}},
    };
    const long long limite = CListaLinhas::PartesSemLote;
    for (const long long partesSemLote : {limite, 0LL})
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome + std::string(partesSemLote ? " (scanning)" : " (batch)"));
        CListaLinhas::PartesSemLote = partesSemLote;
        m.Geometria.Limpar();
        int tipo = 0;
        for (const BarraCaso& b : c.barras) {
            CLinha* l = Barra(b.x1, 0, 0, b.x2, 0, 0, tipo++);
            l->Selecionado = b.selecionada;
        }
        EXPECT_TRUE(m.DividirBarrasSelecionadas(2));
        std::vector<std::string> depois;
        for (int i = 0; i < Barras().Quantidade(); ++i) {
            const CLinha* l = Barras().Barra(i);
            EXPECT_EQ(l->Numero, i);
            depois.push_back(plat::FormatarC("%g %g t%d%s", l->NoInicial->X, l->NoFinal->X, int(l->Tipo),
                                             l->Selecionado ? " s" : ""));
        }
        EXPECT_EQ(depois, c.depois);
    }
    CListaLinhas::PartesSemLote = limite;
}

// ---- Detailing module ------------------------------------------------------------------------

TEST_F(EdicaoTeste, LinhasDoDetalhamentoTemAsPosicoesDeTela) {
    CLinha* b = Barra(0, 0, 0, 10, 0, 0);
    b->NoInicial->TelaX = 12.5f;
    b->NoInicial->TelaY = 40;
    b->NoFinal->TelaX = 80;
    b->NoFinal->TelaY = -3;
    plat::ListaTextos linhas;
    m.BarrasParaDetalhamento(linhas);
    EXPECT_EQ(linhas.Text(),
              "Linha0_x0=12.5\r\nLinha0_y0=40\r\nLinha0_x1=80\r\nLinha0_y1=-3\r\nnLinhas=1\r\n");
    // A list that has the entries gets them replaced.
    b->NoFinal->TelaX = 81;
    m.ExportarLinhas2D(linhas);
    EXPECT_EQ(linhas.Value("Linha0_x1"), "81");
    EXPECT_EQ(linhas.Count(), 5);
}
