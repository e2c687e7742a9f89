// Validation of a connection's completeness, profiles and geometry, and copying a connection
// to other nodes by the directions of its bars.
#include "LigacoesTeste.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

// Builds small connections around one node and checks what validation reports about them and which
// bars a copy puts in each slot. The fixture makes bars by direction, so an angle rule can be
// tried a little inside and a little outside its limit. The first test runs a table of such
// connections, each on an emptied model, and compares the result and the exact messages. The copy
// tests extend the fixture with whole destination nodes and compare bar positions in the model's
// list, so the order in which bars are created matters.
class ValidacaoTeste : public LigacoesTeste {
protected:
    // A bar from the node C = (0, 0, 300) along the direction given by two angles (degrees):
    // `elevacao` from the horizontal plane, `azimute` from +x in that plane.
    CLinha* Raio(double azimute, double elevacao, int tipo = 4, double comprimento = 300) {
        // Raio(0, -30) gives e = -30°, so the bar runs from C to about (259.8, 0, 150): 30° below
        // the horizontal and 60° from a column hanging below C.
        const double a = azimute * std::numbers::pi / 180, e = elevacao * std::numbers::pi / 180;
        // The cosine of the elevation scales both x and y, which keeps the bar's length equal to
        // `comprimento` whatever the two angles are.
        return NovaBarra(0, 0, 300, static_cast<float>(comprimento * std::cos(e) * std::cos(a)),
                         static_cast<float>(comprimento * std::cos(e) * std::sin(a)),
                         static_cast<float>(300 + comprimento * std::sin(e)), tipo);
    }
    // A column bar 300 long that ends at C from below, tilted in the XZ plane. Pilar(4) starts
    // near (-20.9, 0, 0.7) instead of at the origin, so the length stays the same while the angle
    // to Z becomes 4°.
    CLinha* Pilar(double inclinacao = 0) {
        const double t = inclinacao * std::numbers::pi / 180;
        return NovaBarra(static_cast<float>(-300 * std::sin(t)), 0, static_cast<float>(300 - 300 * std::cos(t)), 0,
                         0, 300);
    }
    // Looks the node up by position, so at least one bar touching C has to exist before the call.
    CPonto* C() { return NoEm(0, 0, 300); }
};

// Neighbouring rows sit on both sides of a limit: a beam at 60° from the column passes and one at
// 50° fails, a column at 2° passes and one at 4° fails, beams at 88° pass and at 86° fail.
TEST_F(ValidacaoTeste, MensagensPorRegra) {
    struct Caso {
        const char* nome;
        // Kept as a function so that the bars are made when the row's turn comes, after the model
        // has been emptied. Bars made while the table is being filled would be lost to that
        // clearing.
        std::function<CLigacao*()> montar;
        // Handed to Validar. The row about missing profiles is the one that passes false; the
        // geometry rows pass true.
        bool semPerfis;
        bool valida;
        std::vector<std::string> mensagens;
    };
    // The bars are made before the node is looked up (argument order is not fixed).
    const auto lig = [this](int tipo, int variante, std::vector<CLinha*> barras, bool comNo = true) {
        // With `comNo` false the connection keeps its bars but has a null central node, which is
        // the case of the first row.
        CPonto* no = comNo ? C() : nullptr;
        auto* l = new CLigacao();
        l->DefinirTipo(tipo);
        l->Registro.Variante = variante;
        // The position in the list is the slot, and the slot gives the bar its role: for type 6
        // the beam comes first and the column second.
        for (std::size_t i = 0; i < barras.size(); ++i)
            l->Barras[i] = barras[i];
        l->NoCentral = no;
        Ligs().Adicionar(l);
        return l;
    };
    const std::string viga90 = "A viga deve fazer um ângulo de 90º com o pilar.";
    const std::string pilarZ = "O pilar deve ser paralelo ao eixo Z.";
    const std::vector<Caso> casos = {
        {"sem nó", [&] { return lig(6, 0, {Raio(0, 0), Pilar()}, false); }, true, false,
         {"Ligação 1 está sem nó central."}},
        {"sem barra", [&] { Raio(0, 0);
             // The bar made just before is left out of the connection. It exists so that the node
             // can be found, which leaves the missing main bar as the one thing to report.
             return lig(6, 0, {}); }, true, false,
         {"Ligação 1 está sem elemento principal."}},
        {"dois sem perfil", [&] {
             // Two ways of having no profile, an empty name and the stub "W 1", are both reported,
             // one message per bar and in slot order. The column in the third slot keeps the
             // profile it was made with and is not mentioned.
             CLinha* a = Raio(0, 0);
             CLinha* b = Raio(90, 0);
             a->Dimensionamento->Perfil[0] = 0;
             std::strcpy(b->Dimensionamento->Perfil, "W 1");
             return lig(13, 3, {a, b, Pilar()});
         },
         false, false,
         {"Barra 1 da ligação 1 está sem perfil selecionado.", "Barra 2 da ligação 1 está sem perfil selecionado."}},
        {"viga a 60º do pilar", [&] { return lig(6, 0, {Raio(0, -30), Pilar()}); }, true, true, {}},
        {"viga a 50º do pilar", [&] { return lig(6, 0, {Raio(0, -40), Pilar()}); }, true, false, {viga90}},
        {"pilar a 2º", [&] { return lig(6, 0, {Raio(90, 0), Pilar(2)}); }, true, true, {}},
        {"pilar a 4º", [&] { return lig(6, 0, {Raio(90, 0), Pilar(4)}); }, true, false, {pilarZ}},
        {"pilares fora da reta", [&] {
             // The upper bar drifts 1 in x over a rise of 300, about 0.2°. That is refused, so two
             // column bars are held to a much tighter limit than the tilt of a single column.
             return lig(7, 0, {Raio(90, 0), Pilar(), NovaBarra(0, 0, 300, 1, 0, 600)});
         },
         true, false, {"As duas barras de pilar devem fazer parte da mesma reta."}},
        {"pilares na reta", [&] { return lig(7, 0, {Raio(90, 0), Pilar(), Raio(0, 90)}); }, true, true, {}},
        {"vigas a 88º", [&] { return lig(51, 0, {Raio(0, 0), Raio(88, 0)}); }, true, true, {}},
        {"vigas a 86º", [&] { return lig(51, 0, {Raio(0, 0), Raio(86, 0)}); }, true, false,
         {"As vigas devem fazer um ângulo de 90º entre si."}},
        {"viga inclinada", [&] { return lig(51, 0, {Raio(0, 5), Raio(90, 0)}); }, true, false,
         {"As vigas devem estar contidas no plano XY."}},
        {"viga longa quase plana", [&] {
             // The ends differ by 0.0005 in z over a length of 100000. The row requires such a
             // slope to count as flat, so an exact comparison of the two heights would break it.
             return lig(51, 0, {NovaBarra(0, 0, 300, 100000, 0, 300.0005f), Raio(90, 0)});
         },
         true, true, {}},
        {"base com viga", [&] {
             // The beam is not given to the connection, but it meets the same node, and a column
             // base may have no second bar there. The restraint is set so that the missing support
             // is not what gets reported.
             CLinha* p = Pilar();
             Raio(0, 0);
             C()->Restricoes[0] = 1;
             return lig(21, 0, {p});
         },
         true, false, {"O nó central só pode ter uma ligação."}},
        {"base livre", [&] { return lig(21, 0, {Raio(0, -90)}); }, true, false,
         {"O nó deve estar vinculado à base."}},
        {"base apoiada", [&] {
             // The bar goes up from C, so C is its foot; it has to be made before C() can find the
             // node and restrain it.
             CLinha* p = Raio(0, 90);
             C()->Restricoes[2] = 1;
             return lig(23, 0, {p});
         },
         true, true, {}},
        {"diagonal 2 torta", [&] { return lig(2, 0, {Raio(180, 0), Raio(45, -45, 3), Raio(0, -80, 3)}); },
         true, false, {"A diagonal 2 deve fazer um ângulo de 90º com o banzo."}},
        {"diagonal 2 a prumo", [&] { return lig(2, 0, {Raio(180, 0), Raio(45, -45, 3), Raio(0, -90, 3)}); },
         true, true, {}},
        {"montante torto", [&] {
             // With variant 3 the second slot holds the post. At -80° it stands 10° off the
             // perpendicular to the chord, and the message names the post rather than a numbered
             // diagonal.
             return lig(2, 3, {Raio(180, 0), Raio(0, -80, 3), Raio(45, -45, 3), Raio(135, -45, 3)});
         },
         true, false, {"O montante deve fazer um ângulo de 90º com o banzo."}},
        {"nó de treliça com barras de menos", [&] { return lig(2, 0, {Raio(180, 0)}); }, true, false, {}},
        {"tipo 11 em qualquer ângulo", [&] { return lig(11, 6, {Raio(180, 0), Raio(10, 10, 3)}); }, true, true,
         {}},
        {"tipo 3 sem regra de geometria", [&] { return lig(3, 5, {Raio(0, 40), Raio(10, 0)}); }, true, true,
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptying the model also brings the numbering back to the start, which is why the
        // expected texts can speak of connection 1 in every row.
        v->Modelo->Limpar();
        CLigacao* l = c.montar();
        // The messages quote the connection's number, so numbers are assigned before validating.
        Ligs().Renumerar();
        // The message log keeps growing from row to row; the mark limits the comparison to what
        // this Validar call adds.
        const std::size_t marca = Mensagens.Linhas.size();
        EXPECT_EQ(l->Validar(c.semPerfis), c.valida);
        // The whole list is compared, so an extra message fails the row too. A refusal can also be
        // silent, as for the truss node with too few bars.
        EXPECT_EQ(Mensagens.Desde(marca), c.mensagens);
    }
}

// Adds a builder for whole nodes. Bars enter the model's list in the order of the directions, one
// node after another, and the tests rely on that to predict the index of each bar.
class CopiaTeste : public ValidacaoTeste {
protected:
    // Bars at a node (x, y, 300) along the given directions (azimuth, elevation), kind 4.
    CPonto* NoCom(float x, float y, std::vector<std::pair<double, double>> direcoes, int tipo = 4) {
        for (const auto& [az, el] : direcoes) {
            const double a = az * std::numbers::pi / 180, e = el * std::numbers::pi / 180;
            NovaBarra(x, y, 300, static_cast<float>(x + 300 * std::cos(e) * std::cos(a)),
                      static_cast<float>(y + 300 * std::cos(e) * std::sin(a)), static_cast<float>(300 + 300 * std::sin(e)),
                      tipo);
        }
        // Looked up last, because the bars above are what create the node.
        return NoEm(x, y, 300);
    }
};

TEST_F(CopiaTeste, DestinosPelasDirecoesDasBarras) {
    // Source: a beam along +x on a column below, at C.
    CPonto* c = NoCom(0, 0, {{0, 0}, {0, -90}});
    // Slot 0 holds bar 0, the beam, and slot 1 holds bar 1, the column; copies must fill the same
    // slots with bars of matching direction.
    CLigacao* fonte = NovaLigacao(6, 0, c, {Geo().Barras.Barra(0), Geo().Barras.Barra(1)});
    fonte->Registro.Dados.Add("obra=Galpão");
    // The beam runs the other way: it still takes the beam's slot.
    CPonto* oposta = NoCom(0, 1000, {{180, 0}, {0, -90}});
    // Two bars parallel to the beam: the first takes it, the second finds no other role.
    CPonto* duas = NoCom(0, 2000, {{0, -90}, {180, 0}, {0, 0}});
    // No column.
    CPonto* semPilar = NoCom(0, 3000, {{0, 0}, {90, 0}});
    // Only rigid-diaphragm bars.
    CPonto* diafragma = NoCom(0, 4000, {{0, 0}, {0, -90}}, 10);
    // More than ten bars: the first ten take part.
    CPonto* muitas = NoCom(0, 5000, {{0, -90}, {0, 0}, {20, 40}, {40, 40}, {60, 40}, {80, 40}, {100, 40}, {120, 40},
                                      {140, 40}, {160, 40}, {180, 40}, {200, 40}});
    const int antes = Ligs().Count();
    std::vector<CPonto*> falhas;
    // One failure makes the whole call answer false, yet the other destinations still get their
    // copies. `oposta` is listed twice: the first pass succeeds and the second fails, as the node
    // already has its connection.
    EXPECT_FALSE(v->Modelo->CopiarLigacao(0, {oposta, duas, semPilar, diafragma, muitas, oposta}, falhas));
    EXPECT_EQ(falhas, (std::vector<CPonto*>{semPilar, diafragma, oposta}));
    ASSERT_EQ(Ligs().Count(), antes + 3);

    // Turns the bar in a slot into its index in the model, or -1 for an empty slot, so a wrong
    // choice shows up as a readable number.
    const auto barraDe = [&](int ligacao, int slot) {
        CLinha* b = Ligs().Ligacao(ligacao)->Barras[slot];
        return b ? Geo().Barras.IndexOf(b) : -1;
    };
    // Bars of each destination were added in the order given: beam first, then column.
    EXPECT_EQ(barraDe(1, 0), 2);
    // The source took bars 0 and 1, so `oposta` has 2 (beam) and 3 (column). `duas` follows with 4
    // to 6, its column first, and `muitas` starts at 11 after the two failed nodes used 7 to 10.
    EXPECT_EQ(barraDe(1, 1), 3);
    EXPECT_EQ(barraDe(2, 0), 5);
    EXPECT_EQ(barraDe(2, 1), 4);
    EXPECT_EQ(barraDe(3, 0), 12);
    EXPECT_EQ(barraDe(3, 1), 11);
    const CLigacao& copia = *Ligs().Ligacao(1);
    EXPECT_EQ(copia.NoCentral, oposta);
    EXPECT_EQ(copia.Registro.Tipo, 6);
    // The copy takes over type, data and steels, but its state is expected to be -1.
    EXPECT_EQ(copia.Registro.Estado, -1);
    EXPECT_EQ(copia.Registro.Dados.Linhas(), std::vector<std::string>{"obra=Galpão"});
    EXPECT_EQ(copia.Registro.Acos.size(), 3u);
    EXPECT_EQ(copia.NumeroBarras(), 2);
}

// The second beam is 10° off the source's 90° at `dez` and 30° off at `trinta`, so the first is
// copied and the second is returned as a failure.
TEST_F(CopiaTeste, InclinacaoAte25GrausETipo3SemFamilia) {
    // A beam and its supporting beam at 90°; the copy has family -1 whatever the source had.
    CPonto* c = NoCom(0, 0, {{0, 0}, {90, 0}});
    CLigacao* fonte = NovaLigacao(3, 2, c, {Geo().Barras.Barra(0), Geo().Barras.Barra(1)});
    fonte->Familia = FamiliaVigaViga;
    CPonto* dez = NoCom(0, 1000, {{0, 0}, {100, 0}});
    CPonto* trinta = NoCom(0, 2000, {{0, 0}, {120, 0}});
    std::vector<CPonto*> falhas;
    EXPECT_FALSE(v->Modelo->CopiarLigacao(0, {dez, trinta}, falhas));
    EXPECT_EQ(falhas, std::vector<CPonto*>{trinta});
    ASSERT_EQ(Ligs().Count(), 2);
    EXPECT_EQ(Ligs().Ligacao(1)->Familia, FamiliaIndefinida);
    // With no destinations there is nothing to fail, so the answer is true.
    EXPECT_TRUE(v->Modelo->CopiarLigacao(0, {}, falhas));
}

} // namespace
