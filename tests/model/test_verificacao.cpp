// The bar list's checks: the structure check, the minimum length, the matching of chains of
// bars between parallel planes and the design-length update with its two questions.
#include <array>
#include <cstring>

#include "Aplicacao.h"
#include "C_ListaCDistribuidas.h"
#include "C_Modelo.h"
#include "FormatarValor.h"
#include "ListasTeste.h"
#include "ServicosShell.h"
#include "UiRoteiro.h"

namespace {

// Fixture shared by these tests. Questions the code asks through plat are caught by the scripted
// ui, and messages the structure check writes are collected in console, so a test can compare
// exact texts and their order.
class VerificacaoTeste : public ListasTeste {
protected:
    void SetUp() override {
        // The base fixture is prepared first and the scripted interface installed after it;
        // TearDown undoes both in reverse order.
        ListasTeste::SetUp();
        plat::DefinirUi(&ui);
    }
    void TearDown() override {
        // The interface is registered by address and ui is a member of this fixture, so the
        // pointer has to be withdrawn before the fixture is destroyed.
        plat::DefinirUi(nullptr);
        ListasTeste::TearDown();
    }

    // A bar between two existing nodes, appended as it stands (no search for a bar
    // already joining them).
    CLinha* Ligar(CPonto* a, CPonto* b, int tipo = 3) {
        auto* l = new CLinha(a, b);
        l->Tipo = tipo;
        barras.Add(l);
        // Renumbering after each addition keeps Numero equal to the position in the list. The
        // messages show that number plus one: the bar at index 1 is called "barra 2".
        barras.Renumerar();
        return l;
    }
    // Copies the texts of the message boxes shown so far, in the order they appeared. Comparing
    // the whole vector also proves that no further question was asked.
    std::vector<std::string> Perguntas() const {
        std::vector<std::string> t;
        for (const auto& m : ui.Mostrados())
            t.push_back(m.texto);
        return t;
    }

    plat::UiRoteiro ui;
    CGravadorMensagens console;
};

// ---------------------------------------------------------------------------------------
// Structure check

TEST_F(VerificacaoTeste, EmptyListFails) {
    EXPECT_FALSE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_EQ(console.Textos, std::vector<std::string>{"A estrutura não possui barras"});
}

// Type 2 is refused together with 9 in either order and together with 3, with the same wording.
// The other bars carry defects that would produce messages or deletions of their own, so a single
// message proves that the type test comes first and ends the check.
TEST_F(VerificacaoTeste, TypeMixStopsTheCheckAtOnce) {
    const std::string mistura =
        "Não é possível usar barras do tipo Treliça Espacial e Grelha simultaneamente na estrutura.";
    for (auto [primeiro, segundo] : {std::pair{2, 9}, {9, 2}, {2, 3}}) {
        SCOPED_TRACE(std::to_string(primeiro) + "/" + std::to_string(segundo));
        barras.Limpar();
        console.Textos.clear();
        CPonto* a = No(0, 0);
        CPonto* b = No(1, 0);
        Ligar(a, b, primeiro);
        Ligar(b, b, segundo);         // zero length: not reached
        Ligar(b, a, 4);               // overlaps the first: not reached
        Ligar(No(5, 5), No(6, 5), 4); // separate: not reached
        EXPECT_FALSE(barras.VerificarConsistencia(console.Escritor()));
        EXPECT_EQ(console.Textos, std::vector<std::string>{mistura});
        // Four bars remain because the check returned before the step that deletes zero-length
        // bars; otherwise the bar from b to b would be gone.
        EXPECT_EQ(barras.Quantidade(), 4);
        // Silent without a writer, with the same answer.
        EXPECT_FALSE(barras.VerificarConsistencia({}));
    }
}

// Bars 1, 3 and 4 all join a and b, which gives the three pairs 1-3, 1-4 and 3-4. Bar 2 shares
// just the node b with them and is not reported. Each pair is named once, lower number first.
TEST_F(VerificacaoTeste, OverlapsAreReportedPairByPairInEitherDirection) {
    CPonto* a = No(0, 0);
    CPonto* b = No(1, 0);
    CPonto* c = No(2, 0);
    Ligar(a, b);
    Ligar(b, c);
    Ligar(b, a); // opposite direction
    Ligar(a, b); // same direction
    EXPECT_FALSE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_EQ(console.Textos, (std::vector<std::string>{"As barras 1 e 3 estão sobrepostas",
                                                        "As barras 1 e 4 estão sobrepostas",
                                                        "As barras 3 e 4 estão sobrepostas"}));
    EXPECT_EQ(barras.Quantidade(), 4); // reported, not removed
}

TEST_F(VerificacaoTeste, ZeroLengthBarIsDeletedWithoutFailing) {
    CPonto* a = No(0, 0);
    CPonto* b = No(1, 0);
    CPonto* c = No(2, 0);
    Ligar(a, b);
    CLinha* nula = Ligar(b, b);
    Ligar(b, c);
    // Deleting a zero-length bar is announced but does not count as a failure, so the result is
    // still true when the remaining bars are sound.
    EXPECT_TRUE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_EQ(console.Textos,
              std::vector<std::string>{"A barra 2 possui o nó inicial igual ao nó final e será apagada."});
    ASSERT_EQ(barras.Quantidade(), 2);
    // The check has deleted this bar, so nula may be compared as an address from here on but not
    // dereferenced.
    EXPECT_EQ(barras.IndexOf(nula), -1);
    // The bar b-c had index 2 before the deletion and now has index 1; its number must follow.
    EXPECT_EQ(barras.Barra(1)->Numero, 1);
    EXPECT_EQ(nos.Quantidade(), 3); // nodes are left to the later steps of the analysis

    // Later findings name the bars as numbered before the deletion.
    console.Textos.clear();
    // The list now holds a-b, b-c, b-b and c-b. The third is deleted, yet the overlap is reported
    // as 2 and 4, the numbers the user saw before the check. Afterwards c-b sits at index 2 and
    // carries the number 2.
    Ligar(b, b);
    Ligar(c, b);
    EXPECT_FALSE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_EQ(console.Textos,
              (std::vector<std::string>{"A barra 3 possui o nó inicial igual ao nó final e será apagada.",
                                        "As barras 2 e 4 estão sobrepostas"}));
    EXPECT_EQ(barras.Barra(2)->Numero, 2);

    // The distributed loads of a deleted bar go with it; the others stay on their bars.
    barras.Limpar();
    console.Textos.clear();
    // The load list is built on the bar list, which is how deleting a bar can reach the loads
    // placed on it.
    CListaCDistribuidas cargas(&barras);
    CLinha* ab = Ligar(a, b);
    CLinha* nula2 = Ligar(b, b);
    CLinha* bc = Ligar(b, c);
    for (CLinha* barra : {ab, nula2, nula2, bc})
        cargas.AdicionarMomento(1.0, barra, false);
    cargas.EstadoAtual = 1;
    cargas.AdicionarMomento(2.0, nula2, false);
    // Five calls leave four entries, so loading the same bar repeatedly does not add an entry each
    // time. The count also covers loads added before EstadoAtual was changed.
    ASSERT_EQ(cargas.Count(), 4);
    EXPECT_TRUE(barras.VerificarConsistencia(console.Escritor()));
    // The loads on nula2 disappear, including the one added after the change of state. What
    // remains is the load on ab and the one on bc, closed up and renumbered from zero.
    ASSERT_EQ(cargas.Count(), 2);
    EXPECT_EQ(cargas.Carga(0)->Barra, ab);
    EXPECT_EQ(cargas.Carga(1)->Barra, bc);
    EXPECT_EQ(cargas.Carga(1)->Numero, 1);

    // A structure made only of such bars is left with none.
    barras.Limpar();
    console.Textos.clear();
    Ligar(a, a);
    // The emptiness test must also hold after the deletions: the single bar goes first, and the
    // message about having no bars comes last.
    EXPECT_FALSE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_EQ(console.Textos.back(), "A estrutura não possui barras");
    EXPECT_TRUE(barras.Vazia());
}

TEST_F(VerificacaoTeste, ConnectivityOneMessageForAnyNumberOfSeparateGroups) {
    // Two frames of five bars each; the first frame's bars are listed out of chain order, so
    // reaching them takes more than one pass over the list.
    auto quadro = [&](float x0) {
        CPonto* p[6];
        // The nodes zigzag between y = 0 and y = 1, so the bars of a frame meet at their ends
        // without overlapping.
        for (int i = 0; i < 6; ++i)
            p[i] = No(x0 + float(i), float(i % 2));
        // A search growing from the first listed bar, p4-p5, picks up p3-p4 and p2-p3 in one pass,
        // p1-p2 in the next and p0-p1 in a third. Stopping after one pass would wrongly report a
        // connected frame as separate.
        for (int i : {4, 0, 3, 1, 2})
            Ligar(p[i], p[i + 1], 4);
    };
    quadro(0);
    EXPECT_TRUE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_TRUE(console.Textos.empty());

    quadro(100);
    Ligar(No(200, 0), No(201, 0), 4); // a third, loose bar
    // A bar and a node are selected beforehand to show that the check leaves no selection behind,
    // even when it fails.
    barras.Barra(3)->Selecionado = true;
    nos.No(2)->Selecionado = true;
    EXPECT_FALSE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_EQ(console.Textos,
              std::vector<std::string>{"O projeto apresenta mais de uma estrutura, ou existem "
                                       "agrupamentos de barras não conectados à estrutura "
                                       "principal."});
    EXPECT_EQ(barras.ContarSelecionadas(), 0);
    EXPECT_EQ(nos.ContarSelecionados(), 0);
}

// For the type 3 bar, a zero area and a negative elasticity modulus both become 1. The type 9 bar
// keeps its zero area. Such repairs do not make the check fail.
TEST_F(VerificacaoTeste, SectionValuesAreRepairedByType) {
    CPonto* a = No(0, 0);
    CPonto* b = No(1, 0);
    CLinha* trelica = Ligar(a, b, 3);
    CLinha* cabo = Ligar(b, No(2, 0), 9);
    trelica->Dimensionamento->Area = 0;
    trelica->ModuloElasticidade = -5;
    cabo->Dimensionamento->Area = 0;
    EXPECT_TRUE(barras.VerificarConsistencia(console.Escritor()));
    EXPECT_EQ(trelica->Dimensionamento->Area, 1.0f);
    EXPECT_EQ(trelica->ModuloElasticidade, 1.0f);
    EXPECT_EQ(cabo->Dimensionamento->Area, 0.0f);
}

// ---------------------------------------------------------------------------------------
// Minimum length

TEST_F(VerificacaoTeste, MinimumLengthMustBeExceeded) {
    Barra(0, 0, 3, 0);         // 3
    Barra(3, 0, 3, 4);         // 4
    Barra(3, 4, 0, 0);         // 5
    Barra(10, 10, 10.25f, 10); // 0.25
    barras.Barra(1)->Selecionado = true;

    // The lengths are written as the model's report number format gives them ("0.##").
    CModelo modelo;
    modelo.SetCasasDecimais(2);
    // The second argument turns on the messages and the third the selection. The limit itself is
    // too short: with 3.0, the bar of length exactly 3 is reported. Without the third argument the
    // existing selection stays as it was.
    EXPECT_FALSE(barras.VerificarComprimentoMinimo(3.0, true, false));
    EXPECT_EQ(host.Mensagens, (std::vector<std::string>{"A barra 1 é muito pequena: L = +3 cm",
                                                        "A barra 4 é muito pequena: L = +0.25 cm"}));
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{false, true, false, false}));

    host.Mensagens.clear();
    host.Comprimento = 0; // the unit named is the host's
    // With a limit of 4, the bars of length 3, 4 and 0.25 are selected and the one of length 5 is
    // not; nothing is written.
    EXPECT_FALSE(barras.VerificarComprimentoMinimo(4.0, false, true));
    EXPECT_TRUE(host.Mensagens.empty());
    EXPECT_EQ(Selecao(barras), (std::vector<bool>{true, true, false, true}));
    // 0.25 is exact in binary, so this comparison at the limit does not depend on rounding. The
    // number is printed unconverted; only the unit name changes from cm to m.
    EXPECT_FALSE(barras.VerificarComprimentoMinimo(0.25, true, false));
    EXPECT_EQ(host.Mensagens, std::vector<std::string>{"A barra 4 é muito pequena: L = +0.25 m"});

    // The shortest bar, 0.25, exceeds 0.2, so the answer is true even with both outputs enabled.
    EXPECT_TRUE(barras.VerificarComprimentoMinimo(0.2, true, true));
    // The model's number of decimals affected messages written by the bar list, so the format
    // outlives the local model and is set again here for the tests that follow.
    DefinirFormatoValores("", 2);
}

// ---------------------------------------------------------------------------------------
// Matching bars between parallel planes

TEST_F(VerificacaoTeste, ChainsMatchBarByBarAcrossParallelPlanes) {
    // Builds an open U of three bars in the plane of height z, shifted by dx along x. Its corner
    // makes the chain span a plane, which matching needs. The bars are returned in chain order,
    // whatever their numbers.
    auto cadeia = [&](float dx, float z) {
        const float p[4][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        std::vector<CLinha*> c;
        for (int i = 0; i < 3; ++i)
            c.push_back(barras.Barra(barras.AdicionarBarraCoordenadas(p[i][0] + dx, p[i][1], z,
                                                                      p[i + 1][0] + dx, p[i + 1][1], z)));
        return c;
    };
    const auto referencia = cadeia(0, 0);
    const auto paralela = cadeia(0, 300);
    const auto deslocada = cadeia(10, 300);
    CLinha* outra = barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 900, 50, 0, 900));
    // A value that is neither -1 nor an expected match shows that the call writes Aux on the bars
    // checked below, including those in neither argument.
    for (CEntidade* e : barras)
        e->Aux = 7;

    // Listed in reverse, the parallel chain still matches bar by bar.
    const std::vector<CLinha*> invertida(paralela.rbegin(), paralela.rend());
    // One matching chain is enough for true, although deslocada in the same call does not match.
    EXPECT_TRUE(barras.AssociarBarrasCoincidentes(referencia, {invertida, deslocada}));
    for (int i = 0; i < 3; ++i) {
        // A matched bar receives the number of its counterpart in the reference. As the chain was
        // passed last bar first, pairing by position in the argument would give paralela[0] the
        // number of referencia[2].
        EXPECT_EQ(paralela[i]->Aux, referencia[i]->Numero) << i;
        EXPECT_EQ(deslocada[i]->Aux, -1) << i; // 10 along the chain: about 0.17 too far
        EXPECT_EQ(referencia[i]->Aux, -1) << i;
    }
    EXPECT_EQ(outra->Aux, -1);

    EXPECT_FALSE(barras.AssociarBarrasCoincidentes(referencia, {deslocada}));
    // A reference chain that spans no plane matches nothing.
    const std::vector<CLinha*> reta{barras.Barra(barras.AdicionarBarraCoordenadas(0, 0, 1000, 10, 0, 1000)),
                                    barras.Barra(barras.AdicionarBarraCoordenadas(10, 0, 1000, 20, 0, 1000))};
    EXPECT_FALSE(barras.AssociarBarrasCoincidentes(reta, {paralela}));
    // This bar held the number of referencia[0] after the first call. Results of an earlier call
    // must not survive a later one that matches nothing.
    EXPECT_EQ(paralela[0]->Aux, -1);
    // A single bar spans no plane either, and it cannot pair off with a chain of three.
    EXPECT_FALSE(barras.AssociarBarrasCoincidentes({referencia[0]}, {paralela}));
}

// ---------------------------------------------------------------------------------------
// Design-length update

class FlambagemTeste : public VerificacaoTeste {
protected:
    // The two questions, compared word for word. When both are needed, the one about lengths comes
    // before the one about coefficients, so scripted answers must be queued in that order.
    const std::string Q1 = "Atualizar comprimentos de flambagem e travamentos?";
    const std::string Q2 = "Atualizar coeficientes Cb, Cmy e Cmz?";

    // A bar whose computed values are (L1, L2, L3, Lb) = (100, 200, 300, 400) and
    // coefficients (1.1, 1.2, 1.3), and whose record holds the same.
    CLinha* BarraCalculada(int tipo = 4) {
        // Each bar stands at its own x, taken from the current count, so the bars of one test do
        // not coincide.
        const float x = float(barras.Quantidade());
        CLinha* b = Barra(x, 0, x, 1);
        b->Tipo = tipo;
        b->CompDestravado1 = 100;
        b->CompDestravado2 = 200;
        b->CompDestravado3 = 300;
        b->CompDestravadoLb = 400;
        b->CbCalculado = 1.1;
        b->CmyCalculado = 1.2;
        b->CmzCalculado = 1.3;
        // The record starts equal to the computed values. Whatever a test then overwrites is the
        // sole reason for a question or a change.
        Gravar(b, {100, 200, 300, 400}, {1.1f, 1.2f, 1.3f});
        return b;
    }
    // Writes the record in the order L1, L2, L3, Lb. Note that L2 belongs to DestravadoZ and L3 to
    // DestravadoY, so Z comes before Y. Comprimentos and Coeficientes read back in this same order
    // and must change along with it.
    static void Gravar(CLinha* b, std::array<float, 4> l, std::array<float, 3> c) {
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.DestravadoLateral = l[0];
        d.DestravadoZ = l[1];
        d.DestravadoY = l[2];
        d.ComprimentoMembro = l[3];
        d.Cb = c[0];
        d.Cmy = c[1];
        d.Cmz = c[2];
    }
    static std::array<float, 4> Comprimentos(const CLinha* b) {
        const S_DadosDimensionamento& d = *b->Dimensionamento;
        return {d.DestravadoLateral, d.DestravadoZ, d.DestravadoY, d.ComprimentoMembro};
    }
    static std::array<float, 3> Coeficientes(const CLinha* b) {
        const S_DadosDimensionamento& d = *b->Dimensionamento;
        return {d.Cb, d.Cmy, d.Cmz};
    }
    static void SemPerfil(CLinha* b) {
        // Both the name and MascaraRazoes must be cleared, since a record with a nonzero count is
        // still treated as having a profile.
        std::memset(b->Dimensionamento->Perfil, 0, sizeof b->Dimensionamento->Perfil);
        b->Dimensionamento->MascaraRazoes = 0;
    }
    using L = std::array<float, 4>;
    using C = std::array<float, 3>;
};

TEST_F(FlambagemTeste, MissingLbIsFilledWithoutAQuestion) {
    CLinha* b = BarraCalculada();
    Gravar(b, {100, 200, 300, 0}, {1.1f, 1.2f, 1.3f});
    CLinha* c = BarraCalculada();
    Gravar(c, {101, 0, 302, 398}, {1.1f, 1.2f, 1.3f}); // within 3 cm, one length missing
    barras.AtualizarFlambagem(false, true);
    EXPECT_TRUE(ui.Mostrados().empty());
    EXPECT_EQ(Comprimentos(b), (L{100, 200, 300, 400}));
    // One missing value among the first three lengths refreshes all three: 101, 0, 302 becomes
    // 100, 200, 300. Lb is handled on its own, so the existing 398 stays.
    EXPECT_EQ(Comprimentos(c), (L{100, 200, 300, 398}));
    // NumeroBarra in the record counts from one, unlike the bar's own Numero.
    EXPECT_EQ(b->Dimensionamento->NumeroBarra, 1);
    EXPECT_EQ(c->Dimensionamento->NumeroBarra, 2);
}

TEST_F(FlambagemTeste, AnswersToTheLengthQuestion) {
    for (plat::Botao resposta : {plat::IDNO, plat::IDYES}) {
        SCOPED_TRACE(plat::NomeBotao(resposta));
        barras.Limpar();
        ui.LimparMostrados();
        CLinha* perto = BarraCalculada();
        // Differs from the computed 100 by 2, which is too little to raise the question. The
        // question comes from the next bar, with 150 against 100.
        Gravar(perto, {102, 200, 300, 400}, {1.1f, 1.2f, 1.3f}); // within the tolerance
        CLinha* primeira = BarraCalculada();
        Gravar(primeira, {150, 200, 300, 400}, {1.1f, 1.2f, 1.3f});
        CLinha* segunda = BarraCalculada();
        Gravar(segunda, {100, 200, 300, 450}, {1.1f, 1.2f, 1.3f});
        CLinha* faltando = BarraCalculada();
        Gravar(faltando, {100, -1, 300, 450}, {1.1f, 1.2f, 1.3f});
        // The answer has to be queued before the update runs, because the question is asked inside
        // it.
        ui.Responder(resposta);

        barras.AtualizarFlambagem(false, true);
        // Several bars differ but the question appears once; its answer is applied to the later
        // bars too.
        EXPECT_EQ(Perguntas(), std::vector<std::string>{Q1});
        EXPECT_EQ(ui.Mostrados()[0].titulo, plat::TituloAplicacao());
        EXPECT_EQ(ui.Mostrados()[0].botoes, plat::BotoesMsg::YesNo);
        EXPECT_EQ(Comprimentos(perto), (L{102, 200, 300, 400})); // before the question: kept
        if (resposta == plat::IDNO) {
            EXPECT_EQ(Comprimentos(primeira), (L{150, 200, 300, 400}));
            EXPECT_EQ(Comprimentos(segunda), (L{100, 200, 300, 450}));
            // With No, the missing L2 is filled while the differing Lb of 450 is kept.
            EXPECT_EQ(Comprimentos(faltando), (L{100, 200, 300, 450})); // missing: filled anyway
        } else {
            for (CLinha* b : {primeira, segunda, faltando})
                EXPECT_EQ(Comprimentos(b), (L{100, 200, 300, 400}));
        }
    }
}

TEST_F(FlambagemTeste, FloorBarsAddAWarningToTheQuestion) {
    // The type 8 bar matches its computed values and raises no question itself. Its presence in
    // the list extends the text of the question raised by the second bar.
    BarraCalculada(8);
    Gravar(BarraCalculada(), {1, 2, 3, 4}, {1.1f, 1.2f, 1.3f});
    barras.AtualizarFlambagem(false, true);
    EXPECT_EQ(Perguntas(),
              std::vector<std::string>{Q1 + "\n\nAtenção: as vigas de aço perderão seus comprimentos Lb "
                                            "declarados no modelador de prédios."});
}

TEST_F(FlambagemTeste, CoefficientQuestion) {
    CLinha* igual = BarraCalculada();
    Gravar(igual, {100, 200, 300, 400}, {1.105f, 1.2f, 1.3f}); // within 0.01
    CLinha* diferente = BarraCalculada();
    Gravar(diferente, {100, 200, 300, 400}, {1.0f, 1.2f, 1.3f});
    CLinha* outra = BarraCalculada();
    Gravar(outra, {100, 200, 300, 400}, {1.0f, 1.0f, 1.0f});
    CLinha* faltando = BarraCalculada();
    // A zero coefficient counts as missing in this pass. All three are then taken from the
    // computed values even after No, so 1.0, 0.0, 1.0 becomes 1.1, 1.2, 1.3.
    Gravar(faltando, {100, 200, 300, 400}, {1.0f, 0.0f, 1.0f});
    ui.Responder(plat::IDNO);
    barras.AtualizarFlambagem(false, true);
    EXPECT_EQ(Perguntas(), std::vector<std::string>{Q2});
    EXPECT_EQ(Coeficientes(igual), (C{1.105f, 1.2f, 1.3f}));
    EXPECT_EQ(Coeficientes(diferente), (C{1.0f, 1.2f, 1.3f}));
    EXPECT_EQ(Coeficientes(outra), (C{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(Coeficientes(faltando), (C{1.1f, 1.2f, 1.3f}));

    ui.LimparMostrados();
    ui.Responder(plat::IDYES);
    // The earlier No is not remembered: diferente and outra still differ, so a new run asks again.
    barras.AtualizarFlambagem(false, true);
    EXPECT_EQ(Perguntas(), std::vector<std::string>{Q2});
    for (CLinha* b : {diferente, outra})
        EXPECT_EQ(Coeficientes(b), (C{1.1f, 1.2f, 1.3f}));
    EXPECT_EQ(Coeficientes(igual), (C{1.105f, 1.2f, 1.3f}));
}

TEST_F(FlambagemTeste, CablesAndRecordsWithoutProfile) {
    host.Comprimento = 0; // metres: 1 cm is 0.01
    CLinha* cabo = BarraCalculada(9);
    // Far from the computed values on purpose. For type 9 the lengths are set to 1 cm in the
    // host's unit and the coefficients to 1, without asking.
    Gravar(cabo, {5, 5, 5, 5}, {3, 3, 3});
    CLinha* semPerfil = BarraCalculada();
    SemPerfil(semPerfil);
    // Marker values that a reset replaces: ValorAco1 becomes 250 and ResMz becomes 0. The same
    // marker on contado must stay at 1, which shows that its record was not reset.
    semPerfil->Dimensionamento->ValorAco1 = 1;
    semPerfil->Dimensionamento->ResMz = 9;
    Gravar(semPerfil, {100, 200, 300, 400}, {2, 2, 2});
    CLinha* caboSemPerfil = BarraCalculada(9);
    SemPerfil(caboSemPerfil);
    Gravar(caboSemPerfil, {5, 5, 5, 5}, {3, 3, 3});
    // A record with a short name but a profile count still has a profile.
    CLinha* contado = BarraCalculada();
    SemPerfil(contado);
    contado->Dimensionamento->MascaraRazoes = 1;
    contado->Dimensionamento->ValorAco1 = 1;

    barras.AtualizarFlambagem(false, true);
    EXPECT_TRUE(ui.Mostrados().empty());
    EXPECT_EQ(Comprimentos(cabo), (L{0.01f, 0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(Coeficientes(cabo), (C{1, 1, 1}));
    EXPECT_EQ(Coeficientes(semPerfil), (C{1, 1, 1}));
    EXPECT_EQ(semPerfil->Dimensionamento->ValorAco1, 250.0f);
    EXPECT_EQ(semPerfil->Dimensionamento->ValorAco2, 400.0f);
    EXPECT_EQ(semPerfil->Dimensionamento->ResMz, 0.0f);
    EXPECT_EQ(Comprimentos(caboSemPerfil), (L{0.01f, 0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(Coeficientes(caboSemPerfil), (C{1, 1, 1}));
    EXPECT_EQ(contado->Dimensionamento->ValorAco1, 1.0f);

    // Without the length update only the final pass runs, which still resets such records.
    Gravar(caboSemPerfil, {5, 5, 5, 5}, {3, 3, 3});
    Gravar(cabo, {5, 5, 5, 5}, {3, 3, 3});
    // The cable without a profile is reset again, while the one with a profile keeps its 5s, since
    // the rule for cables belongs to the length update that is switched off here.
    barras.AtualizarFlambagem(false, false);
    EXPECT_EQ(Comprimentos(caboSemPerfil), (L{0.01f, 0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(Comprimentos(cabo), (L{5, 5, 5, 5}));
}

TEST_F(FlambagemTeste, FinalPassOnlyFillsWhatIsMissing) {
    CLinha* diferente = BarraCalculada();
    Gravar(diferente, {1, 2, 3, 4}, {0.5f, 0.5f, 0.5f});
    CLinha* novo = BarraCalculada(); // a new bar's record: everything -1
    Gravar(novo, {-1, -1, -1, -1}, {-1, -1, -1});
    CLinha* zero = BarraCalculada();
    Gravar(zero, {1, 0, 3, 4}, {0, 1, 1});
    barras.AtualizarFlambagem(false, false);
    EXPECT_TRUE(ui.Mostrados().empty());
    EXPECT_EQ(Comprimentos(diferente), (L{1, 2, 3, 4}));
    EXPECT_EQ(Coeficientes(diferente), (C{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Comprimentos(novo), (L{100, 200, 300, 400}));
    EXPECT_EQ(Coeficientes(novo), (C{1.1f, 1.2f, 1.3f}));
    // The zero L2 brings back L1, L2 and L3 together, replacing the valid 1 and 3 as well; Lb is
    // present and stays 4.
    EXPECT_EQ(Comprimentos(zero), (L{100, 200, 300, 4}));
    EXPECT_EQ(Coeficientes(zero), (C{0, 1, 1})); // only negative coefficients count as missing
}

// A turned record holds every value of an axis in the section's axes: the Z and Y lengths
// and Cmy and Cmz alike.
TEST_F(FlambagemTeste, TurnedProfilesExchangeTheAxesOfLengthsAndCoefficients) {
    CLinha* girada = BarraCalculada();
    Gravar(girada, {-1, -1, -1, -1}, {-1, -1, -1});
    CLinha* reta = BarraCalculada();
    Gravar(reta, {-1, -1, -1, -1}, {-1, -1, -1});
    std::strcpy(girada->Dimensionamento->Perfil, "GIRADO");
    std::strcpy(reta->Dimensionamento->Perfil, "RETO");
    // The list asks this callback how the profile of a record is oriented; 1 means turned and 0
    // straight. Here the answer depends on the name stored in the record.
    barras.OrientacaoPerfil = [](S_DadosDimensionamento* d) {
        return std::strcmp(d->Perfil, "GIRADO") == 0 ? 1 : 0;
    };
    barras.AtualizarFlambagem(false, true);
    // Filled in the record's axes, so nothing differs and no question is asked.
    EXPECT_TRUE(ui.Mostrados().empty());
    // The computed L2 of 200 goes to the Y field and L3 of 300 to the Z field. L1 and Lb keep
    // their places, as does Cb among the coefficients.
    EXPECT_EQ(Comprimentos(girada), (L{100, 300, 200, 400}));
    EXPECT_EQ(Coeficientes(girada), (C{1.1f, 1.3f, 1.2f}));
    EXPECT_EQ(Comprimentos(reta), (L{100, 200, 300, 400}));
    EXPECT_EQ(Coeficientes(reta), (C{1.1f, 1.2f, 1.3f}));
    // The comparison has to exchange the axes just as the filling does. Otherwise the stored 300
    // would be compared with 200 and a second run would ask about values it had written itself.
    barras.AtualizarFlambagem(false, true);
    EXPECT_TRUE(ui.Mostrados().empty());

    // A record holding the bar's axes differs, and Yes turns it.
    ui.Responder(plat::IDYES);
    ui.Responder(plat::IDYES);
    Gravar(girada, {100, 200, 300, 400}, {1.1f, 1.2f, 1.3f});
    barras.AtualizarFlambagem(false, true);
    EXPECT_EQ(Perguntas(), (std::vector<std::string>{Q1, Q2}));
    EXPECT_EQ(Comprimentos(girada), (L{100, 300, 200, 400}));
    EXPECT_EQ(Coeficientes(girada), (C{1.1f, 1.3f, 1.2f}));
}

TEST_F(FlambagemTeste, SelectedOnly) {
    CLinha* fora = BarraCalculada();
    Gravar(fora, {-1, -1, -1, -1}, {-1, -1, -1});
    CLinha* dentro = BarraCalculada();
    Gravar(dentro, {-1, -1, -1, -1}, {-1, -1, -1});
    // Zero cannot be a bar's number in the record, so finding it unchanged proves that the
    // unselected bar was skipped altogether.
    fora->Dimensionamento->NumeroBarra = 0;
    dentro->Selecionado = true;
    barras.AtualizarFlambagem(true, true);
    EXPECT_EQ(fora->Dimensionamento->NumeroBarra, 0);
    EXPECT_EQ(Comprimentos(fora), (L{-1, -1, -1, -1}));
    // The number is the position in the whole list, not among the selected bars.
    EXPECT_EQ(dentro->Dimensionamento->NumeroBarra, 2);
    EXPECT_EQ(Comprimentos(dentro), (L{100, 200, 300, 400}));
}

} // namespace
