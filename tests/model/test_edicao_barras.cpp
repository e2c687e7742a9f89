// Geometric editing of the selected bars: arrays, division, joining, moves, mirrors,
// rotation and scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <numbers>
#include <vector>

#include "ListasTeste.h"
#include "Ui.h"
#include "UiRoteiro.h"

namespace {

// A host that keeps a table of concentrated loads (each just its node) and answers the load
// operations the bar moves use.
struct HostCargas {
    HostTeste Base;
    CListaPontos* Nos = nullptr;
    // The position in the vector is the load's number. The pointers are not owned and go stale if
    // their node is deleted, so the tests refill the table after building their bars.
    std::vector<const CPonto*> NoDaCarga;

    // Answers four load codes itself and passes the others on. The meaning of indice changes with
    // the code: a node number when asking for a node's first load, a load number when reading or
    // writing a load's node.
    static int Executar(void* contexto, int indice, int codigo, void* buffer) {
        auto* h = static_cast<HostCargas*>(contexto);
        auto* v = static_cast<std::int32_t*>(buffer);
        if (codigo == (OP_LEITURA | OP_CARGA_PRIMEIRA_DO_NO)) {
            // A node that does not exist and a node without loads both give -1. With loads on
            // nodes 4, 7 and 7, node 7 gives 1, the first match.
            const CPonto* no = h->Nos->No(indice);
            const auto it = std::find(h->NoDaCarga.begin(), h->NoDaCarga.end(), no);
            *v = !no || it == h->NoDaCarga.end() ? -1 : static_cast<std::int32_t>(it - h->NoDaCarga.begin());
            return 1;
        }
        // Without OP_LEITURA this is a write: the buffer brings the number of the node that load
        // indice moves to. A load number out of range makes at() throw instead of corrupting the
        // table.
        if (codigo == OP_CARGA_NO) {
            h->NoDaCarga.at(indice) = h->Nos->No(*v);
            return 1;
        }
        if (codigo == (OP_LEITURA | OP_CARGA_NO)) {
            const CPonto* no = h->NoDaCarga.at(indice);
            *v = no ? no->Numero : -1;
            return 1;
        }
        // The count goes out both in the buffer and as the return value, so an empty table returns
        // 0, where the other load codes return 1.
        if (codigo == (OP_LEITURA | OP_NUM_CONCENTRADAS)) {
            *v = static_cast<std::int32_t>(h->NoDaCarga.size());
            return *v;
        }
        // The base handler casts its context to its own type, so it must receive Base and not this
        // struct.
        return HostTeste::Executar(&h->Base, indice, codigo, buffer);
    }
};

// Fixture that puts the load table behind the bar list's host operations and a scripted interface
// in place of real dialogs, so a test can check geometry, loads and messages together.
class EdicaoBarras : public ListasTeste {
protected:
    void SetUp() override {
        ListasTeste::SetUp();
        cargas.Nos = &nos;
        // Set after the base SetUp so that this host is the one the bar list ends up with. The
        // pair holds the address of cargas, which must outlive every command run on barras.
        barras.Operacao = OperacaoHost{&HostCargas::Executar, &cargas};
        plat::DefinirUi(&ui);
    }
    void TearDown() override {
        // The interface pointer is global and ui is a member of this fixture, so it is cleared
        // before ui is destroyed.
        plat::DefinirUi(nullptr);
        ListasTeste::TearDown();
    }

    CLinha* Barra3(float x1, float y1, float z1, float x2, float y2, float z2) {
        return barras.Barra(barras.AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
    }
    void SelecionarTodas() {
        for (CEntidade* e : barras)
            e->Selecionado = true;
    }
    // True when some bar joins the two points (either way round), within 1e-3.
    bool Existe(float x1, float y1, float z1, float x2, float y2, float z2) const {
        // The limit applies to each axis separately and is ten times tighter than the 0.01 within
        // which the commands join nodes, so a point merely close enough to join does not pass as
        // the expected one.
        auto perto = [](const CPonto* n, float x, float y, float z) {
            return std::fabs(n->X - x) < 1e-3 && std::fabs(n->Y - y) < 1e-3 && std::fabs(n->Z - z) < 1e-3;
        };
        for (CEntidade* e : barras) {
            auto* b = static_cast<CLinha*>(e);
            if ((perto(b->NoInicial, x1, y1, z1) && perto(b->NoFinal, x2, y2, z2)) ||
                (perto(b->NoInicial, x2, y2, z2) && perto(b->NoFinal, x1, y1, z1)))
                return true;
        }
        return false;
    }
    // Keeps only the texts shown as messages, in the order shown, so other kinds of text do not
    // disturb the comparisons.
    std::vector<std::string> Caixas() const {
        std::vector<std::string> textos;
        for (const auto& m : ui.Mostrados())
            if (m.tipo == plat::TipoTexto::Mensagem) textos.push_back(m.texto);
        return textos;
    }

    HostCargas cargas;
    plat::UiRoteiro ui;
};

TEST_F(EdicaoBarras, ArrayRetangularEmXzFazCincoCopias) {
    // In the xz plane columns advance along x and rows along z: row 1, column 2 puts the bar from
    // (10, 0, 10) to (11, 0, 10). The 2 x 3 grid counts the original as its first cell, hence six
    // bars and five copies.
    CLinha* b = Barra(0, 0, 1, 0);
    b->Tipo = 5;
    b->Selecionado = true;
    S_ParametrosArray p;
    p.Tipo = 1;
    p.Linhas = 2;
    p.Colunas = 3;
    p.Plano = 0;
    p.DistanciaLinhas = 10;
    p.DistanciaColunas = 5;
    barras.Array(p);
    ASSERT_EQ(barras.Quantidade(), 6);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(Existe(5.f * c, 0, 10.f * r, 5.f * c + 1, 0, 10.f * r)) << r << "," << c;
    // Starts at 1 because bar 0 is the selected original. Copies inherit its Tipo but not its
    // selection.
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(barras.Barra(i)->Tipo, 5);
        EXPECT_FALSE(barras.Barra(i)->Selecionado);
    }
}

// An L of two bars, nodes 0 (0,0,0), 1 (1,0,0), 2 (1,1,0), copied by the commands: the new
// nodes and bars follow at the end of their lists in the order of the copies, a copy whose
// ends fall within 0.01 of nodes already joined (either way round) adds nothing, and a
// later copy finds the nodes an earlier one added.
TEST_F(EdicaoBarras, CopiasReaproveitamNosEBarrasENumeramPelaPosicao) {
    struct Caso {
        const char* nome;
        std::function<void()> comando;
        std::vector<std::array<float, 3>> nosNovos;     // after the three of the L
        std::vector<std::array<int, 2>> barrasNovas; // after the two of the L
    };
    // A rectangular array of unit spacing in the plane given (0 xz, 1 xy).
    const auto array = [&](int linhas, int colunas, int plano) {
        S_ParametrosArray p;
        p.Tipo = 1;
        p.Linhas = linhas;
        p.Colunas = colunas;
        p.Plano = plano;
        p.DistanciaLinhas = 1;
        p.DistanciaColunas = 1;
        barras.Array(p);
    };
    // For the vector (1, 0, 0), node 0 lands on node 1, node 1 becomes new node 3 at (2, 0, 0) and
    // node 2 becomes new node 4 at (2, 1, 0), giving bars 1-3 and 3-4. For the mirror about x =
    // 0.5, the first bar falls on itself reversed and adds nothing, while the second becomes 0-3.
    const Caso casos[] = {
        {"vetor 1,0,0", [&] { barras.MoverSelecionadas(true, 1, 0, 0); },
         {{2, 0, 0}, {2, 1, 0}}, {{1, 3}, {3, 4}}},
        {"vetor dentro da tolerancia", [&] { barras.MoverSelecionadas(true, 0.009f, 0, 0); }, {}, {}},
        {"vetor fora da tolerancia", [&] { barras.MoverSelecionadas(true, 0.011f, 0, 0); },
         {{0.011f, 0, 0}, {1.011f, 0, 0}, {1.011f, 1, 0}}, {{3, 4}, {4, 5}}},
        {"vetor 1,005 junta ao no 1", [&] { barras.MoverSelecionadas(true, 1.005f, 0, 0); },
         {{2.005f, 0, 0}, {2.005f, 1, 0}}, {{1, 3}, {3, 4}}},
        {"espelho invertido e duplicado", [&] { barras.Espelhar2D(0.5f, 0, 0.5f, 1, false); },
         {{0, 1, 0}}, {{0, 3}}},
        {"array retangular 1 x 3", [&] { array(1, 3, 0); },
         {{2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {3, 1, 0}}, {{1, 3}, {3, 4}, {3, 5}, {5, 6}}},
        // A node without bars goes after the first item, before the second could use it.
        {"array retangular 1 x 3 com no solto",
         [&] {
             // This node lies exactly where the second copy needs one, yet the expected numbers
             // equal those of the plain 1 x 3 case. Had it stayed, it would hold number 3 and
             // shift the nodes that follow.
             nos.Adicionar(new CPonto(3, 0, 0));
             array(1, 3, 0);
         },
         {{2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {3, 1, 0}}, {{1, 3}, {3, 4}, {3, 5}, {5, 6}}},
        {"array retangular 2 x 2 em xy", [&] { array(2, 2, 1); },
         {{2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {1, 2, 0}, {2, 2, 0}},
         {{1, 3}, {3, 4}, {5, 2}, {2, 6}, {2, 4}, {4, 7}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Bars are cleared before nodes because each bar points to its two end nodes.
        barras.Limpar();
        nos.Limpar();
        // The second bar starts where the first ends and shares that node, so the L has three
        // nodes, numbered 0 to 2 in order of creation.
        Barra(0, 0, 1, 0);
        Barra(1, 0, 1, 1);
        SelecionarTodas();
        c.comando();
        // These two checks are fatal because the loops below index both lists by the expected
        // sizes.
        ASSERT_EQ(nos.Quantidade(), 3 + int(c.nosNovos.size()));
        ASSERT_EQ(barras.Quantidade(), 2 + int(c.barrasNovas.size()));
        for (int i = 0; i < nos.Quantidade(); ++i)
            EXPECT_EQ(nos.No(i)->Numero, i);
        for (std::size_t i = 0; i < c.nosNovos.size(); ++i) {
            const CPonto* n = nos.No(3 + int(i));
            EXPECT_NEAR(n->X, c.nosNovos[i][0], 1e-5) << i;
            EXPECT_NEAR(n->Y, c.nosNovos[i][1], 1e-5) << i;
            EXPECT_NEAR(n->Z, c.nosNovos[i][2], 1e-5) << i;
        }
        for (int i = 0; i < barras.Quantidade(); ++i)
            EXPECT_EQ(barras.Barra(i)->Numero, i);
        for (std::size_t i = 0; i < c.barrasNovas.size(); ++i) {
            const CLinha* b = barras.Barra(2 + int(i));
            // Start and end are compared separately, so a copy that joined the right nodes in the
            // opposite direction would fail.
            EXPECT_EQ(b->NoInicial->Numero, c.barrasNovas[i][0]) << i;
            EXPECT_EQ(b->NoFinal->Numero, c.barrasNovas[i][1]) << i;
        }
    }
}

TEST_F(EdicaoBarras, ArrayPolarPosicionaAsCopias) {
    struct Caso {
        int itens;
        float preencher, entre;
        std::vector<double> angulos; // degrees of the copies
    };
    // A full circle divides by the items, 360 / 4 = 90, because a last copy at 360 would cover the
    // original. A partial fill divides by the gaps, 180 / (4 - 1) = 60, so the last copy lands on
    // 180. With no item count, 360 / 90 gives 4 items, the original included.
    const Caso casos[] = {
        {4, 360, 0, {90, 180, 270}},
        {4, 180, 0, {60, 120, 180}},
        {0, 360, 90, {90, 180, 270}}, // items from the angle between them
        {0, 360, 0, {}},              // no angle between items: no copies
        {4, 720, 0, {}},              // a fill that reduces to nothing: no copies
        {1, 360, 0, {}},
    };
    for (const Caso& c : casos) {
        barras.Limpar();
        nos.Limpar();
        CLinha* b = Barra3(1, 0, 0, 2, 0, 0);
        // Marks the start node so that the last loop can check that copied nodes take over this
        // field as well as the position.
        b->NoInicial->MarcaAnalise = 1;
        b->Selecionado = true;
        S_ParametrosArray p;
        p.Tipo = 2;
        // In a polar array Colunas carries the number of items, original included; Linhas is left
        // at its default.
        p.Colunas = c.itens;
        p.Plano = 1;
        p.AnguloPreencher = c.preencher;
        p.AnguloEntreItens = c.entre;
        barras.Array(p);
        SCOPED_TRACE(testing::Message() << c.itens << " items, " << c.preencher << "/" << c.entre);
        ASSERT_EQ(barras.Quantidade(), 1 + static_cast<int>(c.angulos.size()));
        for (double graus : c.angulos) {
            const double a = graus * std::numbers::pi / 180;
            // The bar lies on the x axis from radius 1 to 2, so its image at any angle runs from
            // (cos, sin) to twice that point.
            const float cx = float(std::cos(a)), cy = float(std::sin(a));
            EXPECT_TRUE(Existe(cx, cy, 0, 2 * cx, 2 * cy, 0)) << graus;
        }
        for (int i = 1; i < barras.Quantidade(); ++i)
            EXPECT_EQ(barras.Barra(i)->NoInicial->MarcaAnalise, 1);
    }
}

TEST_F(EdicaoBarras, DividirLevaAsLiberacoesAsPontasDeFora) {
    No(100, 0); // an existing node where the second division point falls (within tolerance)
    CLinha* b = Barra(0, 0, 150, 0);
    b->Tipo = 4;
    // Twelve flags: the first six belong to the start of the bar and the last six to its end, as
    // the lambdas below split them.
    std::fill(std::begin(b->Liberacoes), std::end(b->Liberacoes), true);
    b->Selecionado = true;
    barras.DividirSelecionadas(3);
    ASSERT_EQ(barras.Quantidade(), 3);
    // The nodes are at 0, 50, 100 and 150: the one at 100 already existed and is reused, so only
    // the one at 50 is created by the division.
    EXPECT_EQ(nos.Quantidade(), 4);
    EXPECT_TRUE(Existe(0, 0, 0, 50, 0, 0));
    EXPECT_TRUE(Existe(50, 0, 0, 100, 0, 0));
    EXPECT_TRUE(Existe(100, 0, 0, 150, 0, 0));
    auto inicio = [](const CLinha* l) {
        return std::all_of(l->Liberacoes, l->Liberacoes + 6, [](bool v) { return v; });
    };
    auto fim = [](const CLinha* l) {
        return std::all_of(l->Liberacoes + 6, l->Liberacoes + 12, [](bool v) { return v; });
    };
    auto nenhuma = [](const CLinha* l, int de) {
        return std::none_of(l->Liberacoes + de, l->Liberacoes + de + 6, [](bool v) { return v; });
    };
    const CLinha* primeira = barras.Barra(0);
    const CLinha* meio = barras.Barra(1);
    const CLinha* ultima = barras.Barra(2);
    // Only the ends of the original bar keep their releases. Copying all twelve flags to each
    // piece would release the new inner joints too and break the continuity of the bar.
    EXPECT_TRUE(inicio(primeira) && nenhuma(primeira, 6));
    EXPECT_TRUE(nenhuma(meio, 0) && nenhuma(meio, 6));
    EXPECT_TRUE(nenhuma(ultima, 0) && fim(ultima));
    EXPECT_EQ(meio->Tipo, 4);
    EXPECT_EQ(ultima->Tipo, 4);

    barras.DefinirSelecao(false);
    barras.Barra(0)->Selecionado = true;
    // Dividing into one part must leave the list as it was.
    barras.DividirSelecionadas(1);
    EXPECT_EQ(barras.Quantidade(), 3);
}

TEST_F(EdicaoBarras, UnirColinearesAceitaAteCincoGraus) {
    struct Caso {
        double graus;
        bool invertida;
        int resultado;
    };
    // The cases sit on either side of the limit: 4 degrees is accepted, with the second bar drawn
    // in either direction, and 6 is refused.
    const Caso casos[] = {{4, false, 1}, {4, true, 1}, {6, false, 0}};
    for (const Caso& c : casos) {
        barras.Limpar();
        nos.Limpar();
        ui.LimparMostrados();
        const double a = c.graus * std::numbers::pi / 180;
        // The second bar is 100 long and leaves (100, 0) at the given angle; at 4 degrees it ends
        // near (199.76, 6.98).
        const float x = float(100 + 100 * std::cos(a)), y = float(100 * std::sin(a));
        CLinha* primeira = Barra(0, 0, 100, 0);
        primeira->Tipo = 7;
        if (c.invertida)
            Barra(x, y, 100, 0);
        else
            Barra(100, 0, x, y);
        SelecionarTodas();
        SCOPED_TRACE(testing::Message() << c.graus << (c.invertida ? " reversed" : ""));
        // With true the call only tests whether the bars can be joined: it returns the verdict and
        // both bars remain. On success the selection also stays, which the real call further down
        // relies on.
        ASSERT_EQ(barras.UnirColineares(true), c.resultado);
        EXPECT_EQ(barras.Quantidade(), 2);
        if (c.resultado == 0) {
            EXPECT_EQ(Caixas(), std::vector<std::string>{"As barras selecionadas devem formar uma reta!"});
            // A refusal also clears the selection, not just shows the message.
            EXPECT_EQ(barras.ContarSelecionadas(), 0);
            continue;
        }
        EXPECT_EQ(barras.ContarSelecionadas(), 2);
        EXPECT_EQ(barras.UnirColineares(false), 1);
        ASSERT_EQ(barras.Quantidade(), 1);
        EXPECT_EQ(nos.Quantidade(), 2);
        // The joined bar runs straight between the two outer ends, so the slight bend at (100, 0)
        // disappears along with its node.
        EXPECT_TRUE(Existe(0, 0, 0, x, y, 0));
        EXPECT_EQ(barras.Barra(0)->Tipo, 7);
        EXPECT_TRUE(Caixas().empty());
    }
}

// Two ways of failing with different messages: parallel bars that share no node, then a closed
// triangle in which every node joins two bars and no free end exists.
TEST_F(EdicaoBarras, UnirColinearesRecusaDispersasEAnel) {
    Barra(0, 0, 100, 0);
    Barra(0, 50, 100, 50);
    SelecionarTodas();
    EXPECT_EQ(barras.UnirColineares(false), 0);
    barras.Limpar();
    nos.Limpar();
    Barra(0, 0, 100, 0);
    Barra(100, 0, 0, 100);
    Barra(0, 100, 0, 0);
    SelecionarTodas();
    EXPECT_EQ(barras.UnirColineares(false), 0);
    EXPECT_EQ(barras.Quantidade(), 3);
    // The messages are not cleared between the two calls, so both are expected, in call order.
    EXPECT_EQ(Caixas(),
              (std::vector<std::string>{"As barras estão dispersas", "Não existem barras selecionadas"}));
}

// The middle bar is drawn backwards, from 2 to 1, so joining has to follow shared nodes rather
// than rely on each end meeting the next start.
TEST_F(EdicaoBarras, UnirTresBarrasRemoveOsNosInternos) {
    Barra(0, 0, 1, 0);
    Barra(2, 0, 1, 0);
    Barra(2, 0, 3, 0);
    SelecionarTodas();
    EXPECT_EQ(barras.UnirColineares(false), 1);
    ASSERT_EQ(barras.Quantidade(), 1);
    EXPECT_EQ(nos.Quantidade(), 2);
    EXPECT_TRUE(Existe(0, 0, 0, 3, 0, 0));
}

TEST_F(EdicaoBarras, Espelhar2DCopiaOuMove) {
    // Mirror line x = y through the origin: (2, 0) -> (0, 2).
    CLinha* b = Barra(1, 0, 2, 0);
    b->NoFinal->MarcaAnalise = 1;
    b->Selecionado = true;
    // The first four values are two points of the mirror line and the last chooses between
    // copying, with false, and moving, with true.
    barras.Espelhar2D(0, 0, 5, 5, false);
    ASSERT_EQ(barras.Quantidade(), 2);
    EXPECT_TRUE(Existe(0, 1, 0, 0, 2, 0));
    EXPECT_EQ(barras.Barra(1)->NoFinal->MarcaAnalise, 1);
    EXPECT_EQ(barras.ContarSelecionadas(), 0);

    // Two coincident points mirror about the vertical line through them: x -> 2·x1 − x.
    barras.Barra(0)->Selecionado = true;
    // With the line at x = 3, the ends 1 and 2 go to 5 and 4. The bar is moved, so the count stays
    // at 2 and nothing remains at the old place.
    barras.Espelhar2D(3, 0, 3, 0, true);
    EXPECT_EQ(barras.Quantidade(), 2);
    EXPECT_TRUE(Existe(5, 0, 0, 4, 0, 0));
    EXPECT_FALSE(Existe(1, 0, 0, 2, 0, 0));
}

TEST_F(EdicaoBarras, Espelhar3DPorCodigoDePlano) {
    const CListaLinhas::Ponto3 zero{0, 0, 0};
    struct Caso {
        int plano;
        CListaLinhas::Ponto3 p1, p2, p3;
        float esperado[6];
    };
    // Codes 2, 3 and 4 flip z, x and y about the origin and need no points. For the plane x = 10,
    // x = 1 goes to 2 * 10 - 1 = 19 and 4 goes to 16. The unlisted code 9 leaves the bar where it
    // was.
    const Caso casos[] = {
        {2, zero, zero, zero, {1, 2, -3, 4, 5, -6}},
        {3, zero, zero, zero, {-1, 2, 3, -4, 5, 6}},
        {4, zero, zero, zero, {1, -2, 3, 4, -5, 6}},
        // The plane x = 10 given by a point and its normal.
        {1, {10, 0, 0}, {11, 0, 0}, zero, {19, 2, 3, 16, 5, 6}},
        // The plane y = 10 through three points.
        {5, {0, 10, 0}, {1, 10, 0}, {0, 10, 1}, {1, 18, 3, 4, 15, 6}},
        {9, zero, zero, zero, {1, 2, 3, 4, 5, 6}},
    };
    for (const Caso& c : casos) {
        barras.Limpar();
        nos.Limpar();
        Barra3(1, 2, 3, 4, 5, 6)->Selecionado = true;
        barras.Espelhar3D(c.plano, c.p1, c.p2, c.p3, true);
        SCOPED_TRACE(c.plano);
        ASSERT_EQ(barras.Quantidade(), 1);
        const float* e = c.esperado;
        EXPECT_TRUE(Existe(e[0], e[1], e[2], e[3], e[4], e[5]));
        // The nodes at the old position must not remain in the list as loose nodes.
        EXPECT_EQ(nos.Quantidade(), 2);
    }
}

TEST_F(EdicaoBarras, RotacionarEmTornoDeEixoPorUmPonto) {
    // Angles are in radians, and this value is a quarter turn: (2, 0) about (1, 0) goes to (1, 1).
    const double meiaVolta = std::numbers::pi / 2;
    struct Caso {
        double eixo;
        CListaLinhas::Ponto3 base, direcao;
        float esperado[3]; // image of (2, 0, 0)
    };
    // For code 2, about y through (0, 0, 1), the offset (2, 0, -1) turns into (-1, 0, -2), which
    // gives (-1, 0, -1) once the base is added back. The direction counts only with code 4; the
    // others leave it zero.
    const Caso casos[] = {
        {3, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}},
        {3.7, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}}, // the whole part of the code
        {4, {1, 0, 0}, {0, 0, 1}, {1, 1, 0}},   // the direction along z
        {1, {0, 0, 0}, {0, 0, 0}, {2, 0, 0}},   // on the x axis
        {2, {0, 0, 1}, {0, 0, 0}, {-1, 0, -1}},
    };
    for (const Caso& c : casos) {
        barras.Limpar();
        nos.Limpar();
        Barra3(2, 0, 0, 2, 0, 5)->Selecionado = true;
        barras.Rotacionar(false, c.base, c.direcao, meiaVolta, c.eixo);
        SCOPED_TRACE(c.eixo);
        ASSERT_EQ(barras.Quantidade(), 1);
        const CPonto* n = barras.Barra(0)->NoInicial;
        EXPECT_NEAR(n->X, c.esperado[0], 1e-5);
        EXPECT_NEAR(n->Y, c.esperado[1], 1e-5);
        EXPECT_NEAR(n->Z, c.esperado[2], 1e-5);
    }
    // About an oblique axis through the origin along (1, 1, 0): a half turn swaps x and y.
    barras.Limpar();
    nos.Limpar();
    Barra3(1, 0, 0, 1, 0, 1)->Selecionado = true;
    // The direction has length √2, not 1, yet the image must keep the bar's size, so only its
    // orientation may count. The far end (1, 0, 1) goes to (0, 1, -1).
    barras.Rotacionar(true, {0, 0, 0}, {1, 1, 0}, std::numbers::pi, 4);
    EXPECT_EQ(barras.Quantidade(), 2);
    EXPECT_TRUE(Existe(0, 1, 0, 0, 1, -1));
    EXPECT_EQ(barras.ContarSelecionadas(), 0);
}

TEST_F(EdicaoBarras, EscalarComCopiaMantemOriginais) {
    Barra3(1, 0, 0, 2, 0, 0)->Selecionado = true;
    // Each coordinate doubles its distance from the base point, so the copy starts at 2, where the
    // original ends.
    barras.Escalar(true, {0, 0, 0}, 2);
    EXPECT_EQ(barras.Quantidade(), 2);
    EXPECT_TRUE(Existe(1, 0, 0, 2, 0, 0));
    EXPECT_TRUE(Existe(2, 0, 0, 4, 0, 0));
}

TEST_F(EdicaoBarras, MoverBarraSobreNoExistenteLevaVinculosECargas) {
    CLinha* b = Barra(0, 0, 1, 0);
    Barra(5, 0, 6, 0);
    b->NoInicial->Restricoes[2] = 1;
    cargas.NoDaCarga = {b->NoInicial, b->NoFinal};
    // The new start falls on the node of the second bar, while the new end at (5, 3, 0) has no
    // node yet.
    barras.MoverBarra(0, 5, 0, 0, 5, 3, 0);
    const CPonto* n1 = barras.Barra(0)->NoInicial;
    const CPonto* n2 = barras.Barra(0)->NoFinal;
    // Pointer equality shows that the bars share one node; two nodes at the same place would look
    // right but leave them unconnected.
    EXPECT_EQ(n1, barras.Barra(1)->NoInicial);
    EXPECT_EQ(n1->Restricoes[2], 1);
    EXPECT_EQ(cargas.NoDaCarga, (std::vector<const CPonto*>{n1, n2}));
}

TEST_F(EdicaoBarras, MoverCadeiaNaoAcumulaVinculosNemCargas) {
    // A chain moved along itself: each node's support and load go one place along, none piles up.
    Barra(0, 0, 1, 0);
    Barra(1, 0, 2, 0);
    nos.No(0)->Restricoes[0] = 1;                         // node at 0
    cargas.NoDaCarga = {nos.No(0), nos.No(1), nos.No(2)}; // one load on each node
    SelecionarTodas();
    // Each node lands where the next one stood. Moving supports one by one on the live nodes could
    // carry the support from 0 to 1 and then on to 2, so the checks below want it at 1 only.
    barras.MoverSelecionadas(false, 1, 0, 0);
    ASSERT_EQ(barras.Quantidade(), 2);
    EXPECT_TRUE(Existe(1, 0, 0, 2, 0, 0));
    EXPECT_TRUE(Existe(2, 0, 0, 3, 0, 0));
    ASSERT_EQ(nos.Quantidade(), 3);
    // Nodes are looked up by position, since the move may change which node object stands at each
    // place.
    auto no = [&](float x) -> const CPonto* { return nos.BuscarNo(x, 0, 0, ToleranciaNos); };
    EXPECT_EQ(no(1)->Restricoes[0], 1);
    EXPECT_EQ(no(2)->Restricoes[0], 0);
    EXPECT_EQ(cargas.NoDaCarga, (std::vector<const CPonto*>{no(1), no(2), no(3)}));

    // Copies leave the originals and their loads alone.
    SelecionarTodas();
    barras.MoverSelecionadas(true, 0, 10, 0);
    EXPECT_EQ(barras.Quantidade(), 4);
    // Unlike the mirrored and rotated copies above, which leave nothing selected, this command
    // ends with two bars selected.
    EXPECT_EQ(barras.ContarSelecionadas(), 2);
    EXPECT_TRUE(Existe(2, 10, 0, 3, 10, 0));
    // The copied node comes from the supported node at x = 1 but must not take over its support.
    EXPECT_EQ(nos.BuscarNo(1, 10, 0, ToleranciaNos)->Restricoes[0], 0);
}

} // namespace
