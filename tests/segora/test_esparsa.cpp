// The sparse factor against the band: every structure is solved both ways and must give the
// same displacements, end forces and reactions; where the factor cannot give the band's answer
// (mechanisms, buckling) the band answers, with its own messages.
#include "ConjuntoEntrada.h"
#include "EstruturaTeste.h"
#include "tr_Cargas.h"
#include "tr_Combinacoes.h"
#include "tr_Esparsa.h"
#include "tr_NaoLinear.h"

#include <SuiteSparse_config.h>
#include <cholmod.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <strings.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

using namespace segora;
using segora_teste::EstruturaTeste;
using segora_teste::Secao;

namespace {

constexpr double L = 300;

// A portal of truss bars without a diagonal, fixed at a and d and pushed sideways at b: a
// mechanism loaded in its free sway.
void TrelicaSemDiagonal(EstruturaTeste& e, int a, int b, int c, int d) {
    e.Barra(a, b, {}, 3);
    e.Barra(b, c, {}, 3);
    e.Barra(c, d, {}, 3);
    e.Engaste(a);
    e.Engaste(d);
    e.Preparar();
    e.Carga(b, 0) = 10;
}

// Largest difference between two tables relative to the largest value in them. The engine keeps
// end forces and reactions as floats: a value whose double lies on a rounding boundary may come
// out one float step apart, which is all that is forgiven there.
template <class T> void Concordam(const std::vector<T>& a, const std::vector<T>& b, const std::string& oQue) {
    ASSERT_EQ(a.size(), b.size()) << oQue;
    double maior = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        maior = std::max({maior, std::fabs(double(a[i])), std::fabs(double(b[i]))});
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = std::fabs(double(a[i]) - double(b[i]));
        const double passo = std::is_same_v<T, float> ? std::fabs(double(a[i])) * FLT_EPSILON : 0.0;
        ASSERT_LE(d, 1e-9 * maior + passo) << oQue << " [" << i << "]: " << a[i] << " x " << b[i];
    }
}
template <class T> std::vector<T> Achatar(const Matriz<T>& m) {
    std::vector<T> v;
    for (const auto& l : m)
        v.insert(v.end(), l.begin(), l.end());
    return v;
}
void MesmosResultados(const TCalculosDados& a, const TCalculosDados& b) {
    Concordam(Achatar(a.Cargas), Achatar(b.Cargas), "deslocamentos");
    Concordam(Achatar(a.EsforcosBarras), Achatar(b.EsforcosBarras), "esforços");
    Concordam(Achatar(a.Reacoes), Achatar(b.Reacoes), "reações");
    Concordam(a.DeslocamentosCedimento, b.DeslocamentosCedimento, "deslocamentos dos recalques");
    Concordam(a.EsforcosCedimento, b.EsforcosCedimento, "esforços dos recalques");
    Concordam(a.ReacoesCedimento, b.ReacoesCedimento, "reações dos recalques");
}

// The messages without the progress bar's, which moves by stage on the sparse path.
using Mensagens = std::vector<std::pair<std::string, std::int32_t>>;
Mensagens Textos(const Mensagens& m) {
    Mensagens r;
    for (const auto& x : m)
        if (x.second < MSG_MOSTRAR_BARRA) r.push_back(x);
    return r;
}

// A structure built into the engine tables, loads included.
using Montagem = std::function<void(EstruturaTeste&)>;
std::unique_ptr<EstruturaTeste> Montar(int ndf, int nec, const Montagem& m) {
    auto e = std::make_unique<EstruturaTeste>(ndf, nec);
    m(*e);
    return e;
}
struct Solucao {
    bool ok = false;
    bool pelaBanda = true;
    int fatoracoes = 0; // of the sparse factor
};
Solucao Resolver(EstruturaTeste& e, MetodoSolucao metodo) {
    TSolucaoLinear s(
        e.dados,
        [&e](const std::string& t, std::int32_t c) {
            e.mensagens.push_back({t, c});
        },
        nullptr);
    s.Metodo = metodo;
    Solucao r;
    r.ok = s.Executar();
    r.pelaBanda = s.ResolvidoPelaBanda();
    r.fatoracoes = s.FatoracoesEsparsas();
    return r;
}

// nx x ny x nz nodes, bars along the three directions, the lowest level fixed, numbered so that
// the renumbering has work to do; loads in every state.
void Grade(EstruturaTeste& e, int nx, int ny, int nz, int tipoDiagonais = 0) {
    const auto id = [&](int i, int j, int k) { return (j * nz + k) * nx + i; };
    for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i)
                e.No(L * i, L * j, 250.0 * k);
    Secao viga;
    viga.Giro = 30;
    for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nz; ++k)
            for (int i = 0; i < nx; ++i) {
                if (i + 1 < nx) e.Barra(id(i, j, k), id(i + 1, j, k), viga);
                if (j + 1 < ny) e.Barra(id(i, j, k), id(i, j + 1, k));
                if (k + 1 < nz) e.Barra(id(i, j, k), id(i, j, k + 1));
                if (tipoDiagonais && i + 1 < nx && k + 1 < nz)
                    e.Barra(id(i, j, k), id(i + 1, j, k + 1), {}, tipoDiagonais);
            }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            e.Engaste(id(i, j, 0));
    e.Preparar();
    for (int n = 0; n < e.dados.nn; ++n)
        for (int s = 0; s < e.dados.nec; ++s) {
            e.Carga(n, s % 3, s) = s == 1 ? -10.0 : 1.0 + 0.01 * n;
            if (e.dados.ndf == 6) e.Carga(n, 3 + s % 3, s) = 5.0 * (s + 1);
        }
}

struct Caso {
    const char* nome;
    int ndf, nec;
    Montagem montar;
};

// Each row would catch a difference in how the sparse path assembles, constrains or solves.
const Caso Casos[] = {
    {"grade com eixos girados e vários estados", 6, 3, [](EstruturaTeste& e) { Grade(e, 4, 3, 4); }},
    {"liberações e extremidades semirrígidas", 6, 2,
     [](EstruturaTeste& e) {
         const int a = e.No(0, 0, 0), b = e.No(0, 0, 400), c = e.No(500, 0, 400), d = e.No(500, 0, 0),
                   f = e.No(500, 300, 400);
         e.Barra(a, b);
         e.Barra(b, c, {}, 4, (1 << 4) | (1 << 11)); // end moment released
         e.Barra(d, c, {}, 4, 0, 0.5f, 0.8f);
         e.Barra(c, f, {}, 4, 1 << 9); // torsion released at the end
         e.Engaste(a);
         e.Engaste(d);
         e.Apoio(f, {1, 1, 1});
         e.Preparar();
         e.Carga(b, 0, 0) = 20;
         e.Carga(c, 2, 1) = -15;
         e.Carga(c, 4, 1) = 300;
         // The torsion released at f leaves its rotation a row of round-off, unloaded: what
         // round-off brings it is no load, on either path, and neither says anything.
     }},
    {"molas e código de apoio que não prende", 6, 1,
     [](EstruturaTeste& e) {
         const int a = e.No(0, 0, 0), b = e.No(L, 0, 0), c = e.No(2 * L, 0, 0);
         e.Barra(a, b);
         e.Barra(b, c);
         e.Apoio(a, {1, 1, 1, 1, 0.999f, 1});
         e.Mola(0, {1, 1, 1, 1, 800, 1});
         e.Mola(2, {1, 50, 1.00005f, 1, 1, 1});
         e.Apoio(c, {0, 0, 1, 1});
         e.Preparar();
         e.Carga(b, 1) = -10;
         e.Carga(c, 1) = 4;
     }},
    {"recalques fora dos estados", 6, 2,
     [](EstruturaTeste& e) {
         Grade(e, 3, 2, 3);
         // Settlements of two supports at the top, one given twice (records apply in order, as
         // in the band).
         e.Apoio(6, std::vector<float>(6, 1.0f), {0, 0, -0.5f, 0, 0.001f, 0});
         e.Apoio(8, {1, 0, 1}, {0.2f, 0, 0.1f});
         e.Apoio(8, {1}, {0.3f});
     }},
    {"barras de treliça num pórtico: rotações sem rigidez puladas", 6, 2,
     [](EstruturaTeste& e) { Grade(e, 3, 2, 3, 3); }},
    // The factor's values take one block above 2 MB: the memory advised for huge pages.
    {"grade cujo fator passa de 2 MB", 6, 2, [](EstruturaTeste& e) { Grade(e, 8, 8, 8); }},
    {"treliça espacial de três graus", 3, 2,
     [](EstruturaTeste& e) {
         // Cubes with a diagonal on every face, the lowest level fixed.
         constexpr int n = 3;
         const auto id = [](int i, int j, int k) { return (k * n + j) * n + i; };
         for (int k = 0; k < n; ++k)
             for (int j = 0; j < n; ++j)
                 for (int i = 0; i < n; ++i)
                     e.No(L * i, L * j, 250.0 * k);
         for (int k = 0; k < n; ++k)
             for (int j = 0; j < n; ++j)
                 for (int i = 0; i < n; ++i) {
                     const bool x = i + 1 < n, y = j + 1 < n, z = k + 1 < n;
                     if (x) e.Barra(id(i, j, k), id(i + 1, j, k), {}, 3);
                     if (y) e.Barra(id(i, j, k), id(i, j + 1, k), {}, 3);
                     if (z) e.Barra(id(i, j, k), id(i, j, k + 1), {}, 3);
                     if (x && y) e.Barra(id(i, j, k), id(i + 1, j + 1, k), {}, 3);
                     if (x && z) e.Barra(id(i, j, k), id(i + 1, j, k + 1), {}, 3);
                     if (y && z) e.Barra(id(i, j, k), id(i, j + 1, k + 1), {}, 3);
                     if (k == 0) e.Engaste(id(i, j, k));
                 }
         e.Preparar();
         for (int no = 0; no < e.dados.nn; ++no)
             for (int s = 0; s < 2; ++s)
                 e.Carga(no, s == 0 ? 0 : 2, s) = s == 0 ? 1.0 + no : -5.0;
     }},
};

} // namespace

TEST(SolucaoEsparsa, MesmosResultadosQueABandaEmCadaCaso) {
    for (const Caso& c : Casos) {
        SCOPED_TRACE(c.nome);
        auto banda = Montar(c.ndf, c.nec, c.montar), esparsa = Montar(c.ndf, c.nec, c.montar);
        ASSERT_TRUE(Resolver(*banda, MetodoSolucao::Banda).ok);
        const Solucao s = Resolver(*esparsa, MetodoSolucao::Esparsa);
        ASSERT_TRUE(s.ok);
        EXPECT_FALSE(s.pelaBanda);
        MesmosResultados(banda->dados, esparsa->dados);
        EXPECT_EQ(Textos(banda->mensagens), Textos(esparsa->mensagens));
    }
}

// Once the sparse solution has started CHOLMOD, its blocks of 2 MB and more lie on 2 MB
// boundaries (advised for huge pages); a zeroed block is zero, and a resized one keeps its
// contents. Smaller blocks are the heap's own.
TEST(SolucaoEsparsa, BlocosGrandesDoCholmodEmPaginasDe2MB) {
    MatrizEsparsa m;
    ASSERT_TRUE(m.Estruturar(2, 6, {{0, 1}}));
    cholmod_common c{};
    ASSERT_TRUE(cholmod_l_start(&c));
    constexpr std::size_t MB = std::size_t{1} << 20;
    const auto alinhado = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) % (2 * MB) == 0; };

    auto* a = static_cast<unsigned char*>(cholmod_l_malloc(4 * MB, 1, &c));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(alinhado(a));
    std::memset(a, 0x5a, 4 * MB);
    std::size_t tamanho = 4 * MB;
    a = static_cast<unsigned char*>(cholmod_l_realloc(9 * MB, 1, a, &tamanho, &c));
    ASSERT_EQ(tamanho, 9 * MB);
    EXPECT_EQ(std::count(a, a + 4 * MB, 0x5a), static_cast<std::ptrdiff_t>(4 * MB));
    cholmod_l_free(9 * MB, 1, a, &c);

    auto* z = static_cast<double*>(cholmod_l_calloc(MB / 2, sizeof(double), &c));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(alinhado(z));
    EXPECT_TRUE(std::all_of(z, z + MB / 2, [](double v) { return v == 0.0; }));
    cholmod_l_free(MB / 2, sizeof(double), z, &c);

    void* b = SuiteSparse_malloc(2 * MB, 1);
    EXPECT_TRUE(alinhado(b));
    SuiteSparse_free(b);
    EXPECT_TRUE(cholmod_l_finish(&c));
    EXPECT_EQ(c.malloc_count, 0);
}

// The sparse path takes the equations in the input order; the band's numbering is made only when
// the band has to answer (a bar of negative modulus: the matrix is not positive definite), and
// the band then answers exactly as it does alone. A mechanism under load is refused by the
// factor itself, in the input order. Directions without stiffness are named in the band's
// order on both paths.
TEST(SolucaoEsparsa, NumeracaoDaBandaSoQuandoElaResponde) {
    const struct {
        const char* nome;
        bool pelaBanda, ok;
        Montagem montar;
    } casos[] = {
        {"pórtico resolvido pelo fator: ordem de entrada", false, true,
         [](EstruturaTeste& e) { Grade(e, 3, 2, 3); }},
        {"treliça em linha numerada fora de ordem: direções transversais avisadas", false, true,
         [](EstruturaTeste& e) {
             const int d = e.No(3 * L, 0, 0), b = e.No(L, 0, 0), a = e.No(0, 0, 0), c = e.No(2 * L, 0, 0);
             e.Barra(a, b, {}, 3);
             e.Barra(b, c, {}, 3);
             e.Barra(c, d, {}, 3);
             e.Engaste(a);
             e.Preparar();
             e.Carga(d, 0) = 10;
         }},
        {"quadro de treliça sem diagonal numerado fora de ordem: recusado pelo fator", false, false,
         [](EstruturaTeste& e) {
             const int b = e.No(0, 0, L), d = e.No(L, 0, 0), a = e.No(0, 0, 0), c = e.No(L, 0, L);
             TrelicaSemDiagonal(e, a, b, c, d);
         }},
        {"barra de módulo negativo numerada fora de ordem: renumerada pela banda", true, false,
         [](EstruturaTeste& e) {
             const int c = e.No(2 * L, 0, 0), a = e.No(0, 0, 0), b = e.No(L, 0, 0);
             Secao negativa;
             negativa.E = -20000;
             e.Barra(a, b);
             e.Barra(b, c, negativa);
             e.Engaste(a);
             e.Engaste(c);
             e.Preparar();
             e.Carga(b, 2) = -10;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto banda = Montar(6, 1, c.montar), esparsa = Montar(6, 1, c.montar);
        EXPECT_EQ(Resolver(*banda, MetodoSolucao::Banda).ok, c.ok);
        EstruturaTeste& e = *esparsa;
        TSolucaoLinear s(e.dados, [&e](const std::string& t, std::int32_t k) { e.mensagens.push_back({t, k}); },
                         nullptr);
        s.Metodo = MetodoSolucao::Esparsa;
        EXPECT_EQ(s.Executar(), c.ok);
        EXPECT_EQ(s.ResolvidoPelaBanda(), c.pelaBanda);
        std::vector<std::pair<int, int>> barras;
        for (int b = 0; b < e.dados.ne; ++b)
            barras.push_back({e.dados.NoBarra(b, 0), e.dados.NoBarra(b, 1)});
        std::vector<int> entrada(e.dados.nn);
        for (int i = 0; i < e.dados.nn; ++i)
            entrada[i] = i;
        const std::vector<int> daBanda = ReordenarNos(e.dados.nn, barras).NovaPosicao;
        ASSERT_NE(daBanda, entrada);
        EXPECT_EQ(s.Numeracao().NovaPosicao, c.pelaBanda ? daBanda : entrada);
        EXPECT_EQ(Textos(banda->mensagens), Textos(e.mensagens));
        if (c.pelaBanda)
            EXPECT_EQ(Achatar(banda->dados.Cargas), Achatar(e.dados.Cargas));
        else if (c.ok)
            MesmosResultados(banda->dados, e.dados);
    }
}

// The input set as the editor writes it (releases, a semi-rigid end, a spring, a settlement, a
// temperature change, a bar load), read and loaded by the engine's own readers.
TEST(SolucaoEsparsa, ConjuntoDeEntradaDoEditorIgualPelosDoisCaminhos) {
    struct Lido {
        segora_teste::FonteMemoria fonte;
        TCalculosDados dados{fonte, nullptr, nullptr};
    };
    Lido l[2];
    for (int k = 0; k < 2; ++k) {
        TCalculosDados& d = l[k].dados;
        l[k].fonte.Arquivos = segora_teste::Portico();
        ASSERT_TRUE(d.LerPri() && d.AlocarEstruturas() && d.LerEntrada());
        MontarCargasNodais(d);
        for (int s = 1; s <= d.nec; ++s)
            ASSERT_TRUE(d.LerCargasDistribuidas(s) && MontarEngastamentoEstado(d, s - 1, true, 1, nullptr));
        SomarEngastamento(d);
        TSolucaoLinear s(d, nullptr, nullptr);
        s.Metodo = k == 0 ? MetodoSolucao::Banda : MetodoSolucao::Esparsa;
        ASSERT_TRUE(s.Executar());
        EXPECT_EQ(s.ResolvidoPelaBanda(), k == 0);
    }
    EXPECT_TRUE(l[1].dados.TemCedimentos);
    MesmosResultados(l[0].dados, l[1].dados);
}

// Where the factor cannot answer as the band does, the band answers: the same warnings, the
// same numbers, whatever they are. A loaded direction without stiffness ends the run on both,
// with the same words: the factor says it itself, without the band.
TEST(SolucaoEsparsa, MecanismosRespondidosPelaBanda) {
    const struct {
        const char* nome;
        bool pelaBanda, ok;
        Montagem montar;
        const char* mensagem = nullptr;
    } casos[] = {
        {"nó sem rigidez transversal, sem carga: fora da fatoração, avisado", false, true,
         [](EstruturaTeste& e) {
             const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
             e.Barra(a, b, {}, 3);
             e.Engaste(a);
             e.Preparar();
             e.Carga(b, 0) = 10;
         }},
        {"momento num nó que não o resiste", false, false,
         [](EstruturaTeste& e) {
             const int a = e.No(0, 0, 0), b = e.No(L, 0, 0);
             e.Barra(a, b, {}, 3);
             e.Engaste(a);
             e.Apoio(b, {0, 1, 1});
             e.Preparar();
             e.Carga(b, 5) = 3;
         },
         "o nó 2 não tem rigidez na direção Rz, que está carregada"},
        {"balanço cuja barra da ponta tem E e G 1e-12 vezes os da raiz", false, false,
         [](EstruturaTeste& e) {
             const int a = e.No(0, 0, 0), b = e.No(200, 0, 0), c = e.No(400, 0, 0);
             Secao mole;
             mole.E *= 1e-12f;
             mole.G *= 1e-12f;
             e.Barra(a, b);
             e.Barra(b, c, mole);
             e.Engaste(a);
             e.Preparar();
             e.Carga(c, 2) = -10;
         },
         "o nó 3 não tem rigidez na direção Dz, que está carregada"},
        {"quadro de treliça sem diagonal: pivô nulo no meio da eliminação", false, false,
         [](EstruturaTeste& e) {
             const int a = e.No(0, 0, 0), b = e.No(0, 0, L), c = e.No(L, 0, L), d = e.No(L, 0, 0);
             TrelicaSemDiagonal(e, a, b, c, d);
         },
         "não tem rigidez na direção Dx, que está carregada"},
        {"coordenada que não é número", true, false,
         [](EstruturaTeste& e) {
             const int a = e.No(0, 0, 0), b = e.No(L, 0, std::nan(""));
             e.Barra(a, b);
             e.Engaste(a);
             e.Preparar();
             e.Carga(b, 0) = 1;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto banda = Montar(6, 1, c.montar), esparsa = Montar(6, 1, c.montar);
        const Solucao b = Resolver(*banda, MetodoSolucao::Banda);
        const Solucao s = Resolver(*esparsa, MetodoSolucao::Esparsa);
        EXPECT_EQ(b.ok, c.ok);
        EXPECT_EQ(s.ok, c.ok);
        EXPECT_EQ(s.pelaBanda, c.pelaBanda);
        if (c.mensagem) {
            EXPECT_TRUE(esparsa->TemMensagem(c.mensagem, MSG_ERRO));
        }
        EXPECT_EQ(Textos(banda->mensagens), Textos(esparsa->mensagens));
        EXPECT_GT(banda->ContarMensagens(MSG_ERRO), 0);
        const auto achatar = [](const EstruturaTeste& e) { return Achatar(e.dados.Cargas); };
        if (c.pelaBanda) {
            // The band's own numbers, NaN included.
            const auto x = achatar(*banda), y = achatar(*esparsa);
            ASSERT_EQ(x.size(), y.size());
            for (std::size_t i = 0; i < x.size(); ++i)
                EXPECT_TRUE(x[i] == y[i] || (std::isnan(x[i]) && std::isnan(y[i]))) << i;
        } else {
            MesmosResultados(banda->dados, esparsa->dados);
        }
    }
}

// Truss models are judged by the frames' rules: a node whose bars lie in a plane (or a line)
// moves out of it freely, so a load across it ends the run, named by the node and its bars, on
// both paths; the same trusses loaded in their plane go on, warning of each such node. The
// plane at 30 degrees has a post under the apex: a load along the post does no work across the
// plane through any tilt of its bars, so a hundredth of it across is a load.
TEST(SolucaoEsparsa, TrelicaJulgadaComoOPortico) {
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    const auto triangulo = [](EstruturaTeste& e, int componente) {
        const int a = e.No(0, 0, 0), b = e.No(L, 0, 0), c = e.No(L / 2, 0, L / 2);
        for (auto [i, j] : {std::pair{a, b}, {a, c}, {b, c}})
            e.Barra(i, j, {}, 3);
        e.Apoio(a, {1, 1, 1});
        e.Apoio(b, {0, 1, 1});
        e.Preparar();
        e.Carga(c, componente) = componente == 2 ? -10 : 10;
    };
    const auto inclinado = [=](EstruturaTeste& e, int componente) {
        const int a = e.No(0, 0, 0), d = e.No(L / 2 * c30, L / 2 * s30, 0), b = e.No(L * c30, L * s30, 0),
                  c = e.No(L / 2 * c30, L / 2 * s30, L / 2);
        for (auto [i, j] : {std::pair{a, d}, {d, b}, {a, c}, {c, b}, {d, c}})
            e.Barra(i, j, {}, 3);
        e.Apoio(a, {1, 1, 1});
        e.Apoio(b, {1, 1, 1});
        e.Preparar();
        e.Carga(c, componente) = componente == 2 ? -10 : 10;
    };
    const std::string apice = "o nó 3 se desloca para fora do plano das barras 2 e 3, que não têm rigidez nessa direção "
                              "(sem flexão)",
                      apice30 = "o nó 4 se desloca para fora do plano das barras 3, 4 e 5, que não têm rigidez nessa "
                                "direção (sem flexão)",
                      meio30 = "o nó 2 se desloca para fora do plano das barras 1, 2 e 5, que não têm rigidez nessa "
                               "direção (sem flexão)",
                      carregado = ", e há carga que o desloca.",
                      livre = "; nenhuma carga o desloca, e os resultados são válidos.";
    const struct {
        const char* nome;
        Montagem montar;
        bool ok;
        std::vector<std::string> mensagens; // each from the start of its line
    } casos[] = {
        {"plano XZ, carga em Y no topo", [=](EstruturaTeste& e) { triangulo(e, 1); }, false,
         {"Estrutura instável (mecanismo): " + apice + carregado}},
        {"plano XZ, carga no plano", [=](EstruturaTeste& e) { triangulo(e, 2); }, true,
         {"Aviso: estrutura instável (mecanismo): " + apice + livre}},
        {"plano a 30 graus com montante, carga em Y", [=](EstruturaTeste& e) { inclinado(e, 1); }, false,
         {"Estrutura instável (mecanismo): " + apice30 + carregado,
          "Aviso: estrutura instável (mecanismo): " + meio30 + livre}},
        {"plano a 30 graus com montante, carga no plano", [=](EstruturaTeste& e) { inclinado(e, 2); }, true,
         {"Aviso: estrutura instável (mecanismo): " + meio30 + livre,
          "Aviso: estrutura instável (mecanismo): " + apice30 + livre}},
        {"plano a 30 graus com montante, 1000 no plano e 1 de través",
         [=](EstruturaTeste& e) {
             inclinado(e, 2);
             e.Carga(3, 2) = -1000;
             e.Carga(3, 0) = s30;
             e.Carga(3, 1) = -c30;
         },
         false,
         {"Estrutura instável (mecanismo): " + apice30 + carregado,
          "Aviso: estrutura instável (mecanismo): " + meio30 + livre}},
        {"quatro barras colineares carregadas de través",
         [](EstruturaTeste& e) {
             for (int i = 0; i <= 4; ++i)
                 e.No(i * L, 0, 0);
             for (int i = 0; i < 4; ++i)
                 e.Barra(i, i + 1, {}, 3);
             e.Apoio(0, {1, 1, 1});
             e.Apoio(4, {1, 1, 1});
             e.Preparar();
             e.Carga(2, 2) = -10;
         },
         false,
         {"Estrutura instável (mecanismo): o nó 3 se desloca transversalmente às barras 2 e 3, que não têm rigidez "
          "nessa direção (sem flexão), e há carga que o desloca.",
          "Aviso: estrutura instável (mecanismo): o nó 2 se desloca transversalmente às barras 1 e 2",
          "Aviso: estrutura instável (mecanismo): o nó 4 se desloca transversalmente às barras 3 e 4"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (MetodoSolucao metodo : {MetodoSolucao::Banda, MetodoSolucao::Esparsa}) {
            auto e = Montar(3, 1, c.montar);
            EXPECT_EQ(Resolver(*e, metodo).ok, c.ok);
            std::vector<std::string> textos;
            for (const auto& [t, codigo] : Textos(e->mensagens))
                if (codigo == MSG_ERRO) textos.push_back(t);
            if (!c.ok) {
                ASSERT_FALSE(textos.empty());
                EXPECT_NE(textos.back().find("a estrutura é um mecanismo"), std::string::npos) << textos.back();
                textos.pop_back();
            }
            ASSERT_EQ(textos.size(), c.mensagens.size()) << (textos.empty() ? "" : textos.front());
            for (std::size_t k = 0; k < textos.size(); ++k)
                EXPECT_EQ(textos[k].rfind(c.mensagens[k], 0), 0u) << textos[k];
        }
    }
}

TEST(SolucaoEsparsa, BarraDeProgressoPorEtapaETerminoEntreEtapas) {
    auto e = Montar(6, 3, [](EstruturaTeste& e) { Grade(e, 3, 3, 3); });
    std::vector<std::pair<std::string, std::int32_t>> codigos;
    int consultas = 0, pararNa = -1;
    TSolucaoLinear s(
        e->dados,
        [&](const std::string& t, std::int32_t c) {
            if (c >= MSG_MOSTRAR_BARRA) codigos.push_back({t, c});
        },
        [&] { return ++consultas == pararNa; });
    s.Metodo = MetodoSolucao::Esparsa;
    ASSERT_TRUE(s.Executar());
    // Shown, at 0, then moving forward stage by stage up to 100, hidden.
    ASSERT_GE(codigos.size(), 7u);
    EXPECT_EQ(codigos[0].second, MSG_BARRA_MAXIMO_100);
    EXPECT_EQ(codigos[1], std::make_pair(std::string("0"), std::int32_t(MSG_BARRA_POSICAO)));
    EXPECT_EQ(codigos[2].second, MSG_MOSTRAR_BARRA);
    std::vector<int> posicoes;
    for (std::size_t i = 3; i + 1 < codigos.size(); ++i) {
        EXPECT_EQ(codigos[i].second, MSG_BARRA_POSICAO);
        posicoes.push_back(std::stoi(codigos[i].first));
    }
    // Ordering, factorization and one per load state.
    EXPECT_EQ(posicoes.size(), 5u);
    EXPECT_TRUE(std::is_sorted(posicoes.begin(), posicoes.end()));
    EXPECT_EQ(posicoes.back(), 100);
    EXPECT_EQ(codigos.back().second, MSG_ESCONDER_BARRA);

    // A termination asked for during the solution stops it at the next stage, quietly.
    const int total = consultas;
    for (int k = total - 4; k <= total; ++k) {
        auto f = Montar(6, 3, [](EstruturaTeste& e) { Grade(e, 3, 3, 3); });
        consultas = 0;
        pararNa = k;
        TSolucaoLinear t(f->dados, nullptr, [&] { return ++consultas >= pararNa; });
        t.Metodo = MetodoSolucao::Esparsa;
        EXPECT_FALSE(t.Executar()) << k;
        EXPECT_FALSE(f->dados.Erro);
    }
}

// The factor's threads: one for a small factor or a machine without an idle core, the idle
// cores otherwise, never more than the machine has.
TEST(SolucaoEsparsa, ThreadsPelaCargaEPeloTamanhoDoFator) {
    struct Caso {
        const char* nome;
        double operacoes;
        int nucleos;
        double carga;
        int threads;
    } casos[] = {
        {"fator pequeno em máquina ociosa", 9.9e8, 8, 0.0, 1},
        {"fator grande em máquina ociosa", 1e9, 8, 0.0, 8},
        {"carga quase nula", 5e10, 8, 0.4, 8},
        {"metade ocupada", 5e10, 8, 4.2, 4},
        {"um núcleo ocioso", 5e10, 8, 6.9, 1},
        {"meio núcleo ocioso", 5e10, 8, 7.5, 1},
        {"máquina sobrecarregada", 5e10, 8, 55.0, 1},
        {"carga desconhecida", 5e10, 8, -1.0, 1},
        {"um só núcleo", 5e10, 1, 0.0, 1},
        {"operações não numéricas", std::nan(""), 8, 0.0, 1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ThreadsFatoracao(c.operacoes, c.nucleos, c.carga), c.threads) << c.nome;
}

// The choice reaches the BLAS through its own call: a small factor runs on one thread whatever
// the BLAS was set to before.
TEST(SolucaoEsparsa, FatorPequenoRodaEmUmThreadDaBlas) {
    using Definir = void (*)(int);
    using Obter = int (*)();
    const auto definir = reinterpret_cast<Definir>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
    const auto obter = reinterpret_cast<Obter>(dlsym(RTLD_DEFAULT, "openblas_get_num_threads"));
    if (!definir || !obter) GTEST_SKIP() << "the BLAS has no thread control";
    if (const char* v = std::getenv("OPENBLAS_NUM_THREADS"); v && *v) GTEST_SKIP() << "the user's count stays";
    auto e = Montar(6, 3, [](EstruturaTeste& e) { Grade(e, 3, 3, 3); });
    const int antes = obter();
    definir(3);
    TSolucaoLinear s(e->dados, nullptr, nullptr);
    s.Metodo = MetodoSolucao::Esparsa;
    ASSERT_TRUE(s.Executar());
    EXPECT_EQ(obter(), 1);
    definir(antes);
}

// The factor's BLAS is OpenBLAS, and the kernel that OPENBLAS_CORETYPE names is the one it runs: the
// free-motion tables run under two kernels (tests/NucleoBlas.cmake), and a verdict that hung on the
// last bits of one would not pass under the other.
TEST(SolucaoEsparsa, NucleoDaBlasEhODoAmbiente) {
    using Nome = char* (*)();
    const auto nome = reinterpret_cast<Nome>(dlsym(RTLD_DEFAULT, "openblas_get_corename"));
    ASSERT_NE(nome, nullptr) << "the factor's BLAS is not OpenBLAS";
    const char* pedido = std::getenv("OPENBLAS_CORETYPE");
    if (!pedido || !*pedido) GTEST_SKIP() << "no kernel asked for";
    EXPECT_EQ(strcasecmp(nome(), pedido), 0) << nome() << " against " << pedido;
}

// A factor that does not fit ends the run with a message, never a crash: the test runs again in
// a fresh process (whose heap holds nothing from other tests) with its address space ending a
// little above what it holds when the solution starts.
TEST(SolucaoEsparsa, FatorSemMemoriaEhUmaMensagem) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own allocator reserves far more than the limit leaves: it fails first.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    if (std::getenv("QM_TESTE_SEM_MEMORIA")) {
        auto e = Montar(6, 1, [](EstruturaTeste& e) { Grade(e, 14, 14, 14); });
        TSolucaoLinear s(
            e->dados,
            [&e](const std::string& t, std::int32_t c) {
                e->mensagens.push_back({t, c});
            },
            nullptr);
        s.Metodo = MetodoSolucao::Esparsa;
        if (!(s.ReordenarNos() && s.ReordenarCargas() && s.AlocarMatrizBanda() && s.MontarMatrizRigidez() &&
              s.AplicarContorno()))
            std::_Exit(1);
        // A threaded BLAS would start threads whose stacks do not fit under the limit either: one
        // thread, when the BLAS lets itself be told.
        using NumeroThreads = void (*)(int);
        if (auto f = reinterpret_cast<NumeroThreads>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads"))) f(1);
        long paginas = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &paginas) != 1) paginas = 0;
            std::fclose(f);
        }
        const rlim_t limite = static_cast<rlim_t>(paginas) * sysconf(_SC_PAGESIZE) + (8u << 20);
        const rlimit l{limite, limite};
        if (paginas == 0 || setrlimit(RLIMIT_AS, &l) != 0) std::_Exit(1);
        const bool resolveu = s.ResolverSistema();
        std::_Exit((resolveu ? 2 : 0) | (e->dados.Erro ? 0 : 4) |
                   (e->TemMensagem("Memória insuficiente", MSG_ERRO) ? 0 : 8));
    }
    char eu[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", eu, sizeof eu - 1), 0);
    std::string filtro = "--gtest_filter=SolucaoEsparsa.FatorSemMemoriaEhUmaMensagem";
    char* argv[] = {eu, filtro.data(), nullptr};
    std::vector<std::string> amb;
    for (char** v = environ; *v; ++v)
        amb.emplace_back(*v);
    amb.emplace_back("QM_TESTE_SEM_MEMORIA=1");
    std::vector<char*> envp;
    for (auto& a : amb)
        envp.push_back(a.data());
    envp.push_back(nullptr);
    pid_t filho = 0;
    ASSERT_EQ(posix_spawn(&filho, eu, nullptr, nullptr, argv, envp.data()), 0);
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado)) << "the child crashed";
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

// ---------------------------------------------------------------- second order

namespace {

// A frame and one combination's "_NL" copy, the passes run with the given method.
struct Passos {
    std::vector<FimPasso> fins;
    std::vector<std::vector<float>> resultados; // displacements, end forces, reactions per pass
    std::vector<std::pair<std::string, std::int32_t>> mensagens;
    int ciclos = 0;
    bool pelaBanda = false;
};

class SemArquivos : public DestinoResultados {
public:
    bool Gravar(const std::string&, const std::string&) override { return true; }
};

Passos SegundaOrdem(MetodoSolucao metodo, float gamaVertical, int nx, int nz) {
    EstruturaTeste e(6, 2);
    Grade(e, nx, 2, nz);
    TCalculosDados& d = e.dados;
    // State 1 pushes every node down.
    for (int n = 0; n < d.nn; ++n)
        e.Carga(n, 2, 1) = -0.5;
    e.RegistrarCargasNodais();
    MontarCargasNodais(d);
    SomarEngastamento(d);
    Passos r;
    const auto mensageiro = [&r](const std::string& t, std::int32_t c) { r.mensagens.push_back({t, c}); };
    TSolucaoLinear s(d, mensageiro, nullptr);
    s.Metodo = metodo;
    EXPECT_TRUE(s.Executar());
    std::vector<Hipotese> h(2);
    for (int k = 0; k < 2; ++k) {
        h[k].Nome = "C1";
        for (int st = 0; st < 2; ++st) {
            h[k].Ativo[st] = true;
            h[k].Gama[st] = st == 0 ? 1.0f : gamaVertical;
        }
    }
    h[1].GeradaSegundaOrdem = true;
    SemArquivos destino;
    TCombinacoes c(d, h, destino, nullptr, nullptr);
    EXPECT_TRUE(c.Preparar());
    TAnaliseNaoLinear nl(d, s, c, h, {}, mensageiro, nullptr);
    nl.AoTerminarPasso = [&](int, bool, FimPasso fim) {
        r.fins.push_back(fim);
        r.ciclos += nl.CiclosUltimoPasso;
        r.resultados.push_back(d.DeslocamentosCombinacao);
        r.resultados.push_back(d.EsforcosCombinacao);
        r.resultados.push_back(d.ReacoesCombinacao);
        r.pelaBanda = r.pelaBanda || s.ResolvidoPelaBanda();
    };
    EXPECT_TRUE(nl.Executar());
    return r;
}

} // namespace

TEST(SolucaoEsparsa, SegundaOrdemConvergidaEFlambadaComoNaBanda) {
    // A light vertical load converges in both passes; a heavy one buckles the columns, which
    // the sparse factor tells as the band's negative pivots do, without the band.
    for (const float gama : {1.0f, 100.0f}) {
        SCOPED_TRACE(gama);
        const Passos banda = SegundaOrdem(MetodoSolucao::Banda, gama, 3, 5);
        const Passos esparsa = SegundaOrdem(MetodoSolucao::Esparsa, gama, 3, 5);
        ASSERT_EQ(banda.fins.size(), 2u);
        EXPECT_EQ(banda.fins, esparsa.fins);
        EXPECT_EQ(banda.ciclos, esparsa.ciclos);
        EXPECT_EQ(Textos(banda.mensagens), Textos(esparsa.mensagens));
        for (std::size_t i = 0; i < banda.resultados.size(); ++i)
            Concordam(banda.resultados[i], esparsa.resultados[i], "passo " + std::to_string(i));
        EXPECT_EQ(banda.fins[0], gama == 1.0f ? FimPasso::Convergiu : FimPasso::Instavel);
        EXPECT_FALSE(esparsa.pelaBanda);
    }
}

// A portal whose every bar is hinged in bending at both ends, on pinned bases, under vertical
// loads alone: its sway, and its tops across its plane, are mechanisms the loads do not move.
// Both paths name them (each top by the bars it moves across) and go on; the columns shorten by
// P L / E A.
TEST(SolucaoEsparsa, PorticoRotuladoAvisaODeslocamentoLateralPelosDoisCaminhos) {
    const Montagem portico = [](EstruturaTeste& e) {
        const int a = e.No(0, 0, 0), b = e.No(0, 0, 400), c = e.No(600, 0, 400), d = e.No(600, 0, 0);
        const int rotulas = (1 << 4) | (1 << 5) | (1 << 10) | (1 << 11);
        e.Barra(a, b, {}, 4, rotulas);
        e.Barra(b, c, {}, 4, rotulas);
        e.Barra(d, c, {}, 4, rotulas);
        e.Apoio(a, {1, 1, 1});
        e.Apoio(d, {1, 1, 1});
        e.Preparar();
        e.Carga(b, 2) = -30;
        e.Carga(c, 2) = -20;
    };
    auto banda = Montar(6, 1, portico), esparsa = Montar(6, 1, portico);
    ASSERT_TRUE(Resolver(*banda, MetodoSolucao::Banda).ok);
    ASSERT_TRUE(Resolver(*esparsa, MetodoSolucao::Esparsa).ok);
    for (const EstruturaTeste* e : {banda.get(), esparsa.get()}) {
        EXPECT_TRUE(e->TemMensagem("Aviso: estrutura instável (mecanismo): o nó 3 não tem rigidez na direção Dx.",
                                   MSG_ERRO));
        // Each top across the portal's plane, named by the bars it moves across.
        EXPECT_TRUE(e->TemMensagem("o nó 2 se desloca para fora do plano das barras 1 e 2, que não têm rigidez "
                                   "nessa direção (sem flexão); nenhuma carga o desloca",
                                   MSG_ERRO));
        EXPECT_TRUE(e->TemMensagem("o nó 3 se desloca para fora do plano das barras 2 e 3, que não têm rigidez "
                                   "nessa direção (sem flexão); nenhuma carga o desloca",
                                   MSG_ERRO));
        const double ea = double(Secao{}.E) * double(Secao{}.A);
        EXPECT_NEAR(e->Deslocamento(1, 2), -30 * 400 / ea, 1e-12);
        EXPECT_NEAR(e->Deslocamento(2, 2), -20 * 400 / ea, 1e-12);
        EXPECT_NEAR(e->Deslocamento(1, 0), 0, 1e-12);
    }
    EXPECT_EQ(Textos(banda->mensagens), Textos(esparsa->mensagens));
}

// A purlin of two 600 cm frame bars on pinned nodes (translations held, rotations free):
// nothing holds its twist. Along X, along Y and at 30 and 45 degrees in plan, a uniform load
// down and end moments about its bending axis do no work along that twist: each runs on both
// paths (the sparse factor answering alone, in one factorization: the twist is held from the
// start, not found where a pivot of round-off stops the factor), names the twist once by the
// purlin's bars and their own axis, leaves no twist in the answer, and turns the ends about the
// bending axis as a two-span beam does (w L³ / 48 EI, and M L / 4 EI under the moments, the
// middle node still). A torque at the middle node moves the twist: the run ends naming a
// rotation of a purlin node, on both paths.
TEST(SolucaoEsparsa, TercaComTorcaoLivreEmQualquerDirecaoDaPlanta) {
    constexpr double vao = 600, q = 0.03, momento = 500, torque = 100;
    const Secao secao{};
    enum Carga { Distribuida, MomentosNasPontas, Torcor };
    const struct {
        const char* nome;
        Carga carga;
    } cargas[] = {{"carga distribuída", Distribuida},
                  {"momentos nas pontas em torno do eixo de flexão", MomentosNasPontas},
                  {"torçor no nó do meio", Torcor}};
    for (const double graus : {0.0, 90.0, 30.0, 45.0}) {
        const double t = graus * M_PI / 180;
        // Along the purlin, and its horizontal bending axis.
        const double eixo[3] = {std::cos(t), std::sin(t), 0}, flexao[3] = {-std::sin(t), std::cos(t), 0};
        for (const auto& c : cargas) {
            SCOPED_TRACE(testing::Message() << graus << " graus, " << c.nome);
            const Montagem terca = [&](EstruturaTeste& e) {
                for (int k = 0; k < 3; ++k)
                    e.Apoio(e.No(k * vao * eixo[0], k * vao * eixo[1], 0), {1, 1, 1});
                e.Barra(0, 1, secao);
                e.Barra(1, 2, secao);
                e.Preparar();
                if (c.carga == Distribuida)
                    for (int b = 0; b < 2; ++b)
                        e.CargaDistribuida(b, 1, 7, float(-q));
                for (int m = 0; m < 3; ++m) {
                    if (c.carga == MomentosNasPontas) {
                        e.Carga(0, 3 + m) = momento * flexao[m];
                        e.Carga(2, 3 + m) = -momento * flexao[m];
                    }
                    if (c.carga == Torcor) e.Carga(1, 3 + m) = torque * eixo[m];
                }
                ASSERT_TRUE(MontarEngastamentoEstado(e.dados, 0, false, 0, nullptr));
                SomarEngastamento(e.dados);
            };
            auto banda = Montar(6, 1, terca), esparsa = Montar(6, 1, terca);
            const Solucao b = Resolver(*banda, MetodoSolucao::Banda);
            const Solucao s = Resolver(*esparsa, MetodoSolucao::Esparsa);
            EXPECT_EQ(Textos(banda->mensagens), Textos(esparsa->mensagens));
            if (c.carga == Torcor) {
                // Refused by the factor itself, naming the purlin's bars and their own axis.
                EXPECT_FALSE(b.ok);
                EXPECT_FALSE(s.ok);
                EXPECT_FALSE(s.pelaBanda);
                EXPECT_TRUE(banda->TemMensagem("Estrutura instável (mecanismo): as barras 1 e 2 não têm rigidez à "
                                               "torção (giro em torno do eixo x local de cada uma), e há carga que "
                                               "as faz girar.",
                                               MSG_ERRO));
                EXPECT_TRUE(banda->TemMensagem("a estrutura é um mecanismo sob essas cargas", MSG_ERRO));
                continue;
            }
            ASSERT_TRUE(b.ok);
            ASSERT_TRUE(s.ok);
            EXPECT_FALSE(s.pelaBanda);
            EXPECT_EQ(s.fatoracoes, 1);
            MesmosResultados(banda->dados, esparsa->dados);
            // One unloaded mechanism, the twist, named; nothing else said.
            EXPECT_EQ(banda->ContarMensagens(MSG_ERRO), 1) << Textos(banda->mensagens).size();
            EXPECT_TRUE(
                banda->TemMensagem("Aviso: estrutura instável (mecanismo): as barras 1 e 2 não têm rigidez à "
                                   "torção (giro em torno do eixo x local de cada uma); nenhuma carga as faz "
                                   "girar, e os resultados são válidos.",
                                   MSG_ERRO));
            const double ei = double(secao.E) * double(secao.Iy);
            const double ponta = c.carga == Distribuida ? q * vao * vao * vao / (48 * ei) : momento * vao / (4 * ei);
            for (int k = 0; k < 3; ++k) {
                double torcao = 0, giro = 0, emPlanta = banda->Deslocamento(k, 5); // about Z
                for (int m = 0; m < 3; ++m) {
                    torcao += banda->Deslocamento(k, 3 + m) * eixo[m];
                    giro += banda->Deslocamento(k, 3 + m) * flexao[m];
                    EXPECT_EQ(banda->Deslocamento(k, m), 0.0);
                }
                EXPECT_NEAR(torcao, 0, 1e-9 * ponta) << k;
                EXPECT_NEAR(emPlanta, 0, 1e-9 * ponta) << k;
                EXPECT_NEAR(std::fabs(giro), k == 1 ? 0.0 : ponta, 1e-6 * ponta) << k;
            }
        }
    }
}

// A purlin on pins whose twist only a weak spring about its axis holds, at its far end: so weak
// against the bending at its nodes that it looks like a free twist before the factor, yet a
// torque T at the middle node turns the far end T / k and the near half of the purlin T L / GJ
// more, its first bar carrying no torsion, on both paths and on one factorization of the sparse
// one (what the twist drags along is solved for, not taken from a free turn).
TEST(SolucaoEsparsa, TorcaoSoPorMolaFracaTemARespostaDaMola) {
    constexpr double vao = 600, mola = 0.05, torque = 10;
    Secao secao;
    secao.Iy = secao.Iz = 3e6f;
    const Montagem terca = [&](EstruturaTeste& e) {
        for (int k = 0; k < 3; ++k)
            e.Apoio(e.No(k * vao, 0, 0), {1, 1, 1});
        e.Barra(0, 1, secao);
        e.Barra(1, 2, secao);
        e.Mola(2, {1, 1, 1, float(mola), 1, 1});
        e.Preparar();
        e.Carga(1, 3) = torque;
    };
    auto banda = Montar(6, 1, terca), esparsa = Montar(6, 1, terca);
    const Solucao b = Resolver(*banda, MetodoSolucao::Banda);
    const Solucao s = Resolver(*esparsa, MetodoSolucao::Esparsa);
    ASSERT_TRUE(b.ok);
    ASSERT_TRUE(s.ok);
    EXPECT_FALSE(s.pelaBanda);
    EXPECT_EQ(s.fatoracoes, 1);
    EXPECT_EQ(esparsa->ContarMensagens(MSG_ERRO), 0);
    // The spring as the model stores it (a float).
    const double gj = double(secao.G) * double(secao.Ix), longe = torque / double(float(mola)),
                 perto = longe + torque * vao / gj;
    for (const EstruturaTeste* e : {banda.get(), esparsa.get()}) {
        SCOPED_TRACE(e == banda.get() ? "banda" : "fator esparso");
        EXPECT_NEAR(e->Deslocamento(2, 3), longe, 1e-9 * longe);
        for (int no : {0, 1})
            EXPECT_NEAR(e->Deslocamento(no, 3), perto, 1e-9 * longe) << no;
        // Torsion: none in the first bar, the torque in the second.
        EXPECT_NEAR(e->dados.EsforcosBarras[3][0], 0.0, 1e-6 * torque);
        EXPECT_NEAR(std::fabs(e->dados.EsforcosBarras[12 + 3][0]), torque, 1e-6 * torque);
    }
}

// The same purlin on pins with its end moments in second order: nothing holds its twist and no
// load moves it, so the cycles hold it as the linear run did (as a support at a node would):
// both passes converge, along X, along Y and at 30 degrees alike, on the band as on the sparse
// factor, and without an axial force the copy's displacements are the linear ones. With its
// first bar released in torsion at the middle node, the first node's turn about the axis has no
// stiffness in the linear run and only the geometry's in the cycles: held as well, the sparse
// factor answers every cycle itself. Along Y the purlin is laid both with whole zeros and as
// cos 90° gives it (6e-17): that turn's row then takes a moment of round-off, which is no load,
// on either path.
TEST(SolucaoEsparsa, TercaComTorcaoLivreNaSegundaOrdemComoPresa) {
    const struct {
        double graus;
        bool zerosExatos;
    } direcoes[] = {{0.0, true}, {90.0, true}, {90.0, false}, {30.0, false}};
    for (const bool liberada : {false, true})
        for (const auto [graus, zerosExatos] : direcoes)
            for (const MetodoSolucao metodo : {MetodoSolucao::Esparsa, MetodoSolucao::Banda}) {
                SCOPED_TRACE(std::to_string(graus) +
                             (zerosExatos ? " graus" : " graus, cos e sen calculados") +
                             (liberada ? ", liberada à torção no meio" : "") +
                             (metodo == MetodoSolucao::Banda ? ", banda" : ", fator esparso"));
                const double t = graus * M_PI / 180, co = zerosExatos && graus == 90 ? 0 : std::cos(t),
                             sn = std::sin(t);
                const double eixo[3] = {co, sn, 0}, flexao[3] = {-sn, co, 0};
                EstruturaTeste e(6, 1);
                for (int k = 0; k < 3; ++k)
                    e.Apoio(e.No(k * 600 * eixo[0], k * 600 * eixo[1], 0), {1, 1, 1});
                e.Barra(0, 1, {}, 4, liberada ? 1 << 9 : 0);
                e.Barra(1, 2);
                e.Preparar();
                for (int m = 0; m < 3; ++m) {
                    e.Carga(0, 3 + m) = 500 * flexao[m];
                    e.Carga(2, 3 + m) = -500 * flexao[m];
                }
                TCalculosDados& d = e.dados;
                e.RegistrarCargasNodais();
                Passos r;
                const auto mensageiro = [&r](const std::string& t, std::int32_t c) {
                    r.mensagens.push_back({t, c});
                };
                TSolucaoLinear s(d, mensageiro, nullptr);
                s.Metodo = metodo;
                ASSERT_TRUE(s.Executar());
                std::vector<Hipotese> h(2);
                for (int k = 0; k < 2; ++k) {
                    h[k].Nome = "C1";
                    h[k].Ativo[0] = true;
                    h[k].Gama[0] = 1.0f;
                }
                h[1].GeradaSegundaOrdem = true;
                SemArquivos destino;
                TCombinacoes c(d, h, destino, nullptr, nullptr);
                ASSERT_TRUE(c.Preparar());
                std::vector<double> linear;
                for (int eq = 0; eq < d.NumEquacoes; ++eq)
                    linear.push_back(d.Cargas[eq][0]);
                TAnaliseNaoLinear nl(d, s, c, h, {}, mensageiro, nullptr);
                nl.AoTerminarPasso = [&](int, bool, FimPasso fim) {
                    r.fins.push_back(fim);
                    r.resultados.push_back(d.DeslocamentosCombinacao);
                };
                EXPECT_TRUE(nl.Executar());
                EXPECT_EQ(r.fins, (std::vector<FimPasso>{FimPasso::Convergiu, FimPasso::Convergiu}));
                ASSERT_EQ(r.resultados.size(), 2u);
                // Held where the linear run took it out: the same but for the twist itself.
                std::vector<double> copia(r.resultados[1].begin(), r.resultados[1].end());
                for (std::vector<double>* u : {&copia, &linear}) {
                    double giro = 0;
                    for (int k = 0; k < 3; ++k)
                        for (int m = 0; m < 3; ++m)
                            giro += (*u)[6 * k + 3 + m] * eixo[m] / 3;
                    for (int k = 0; k < 3; ++k)
                        for (int m = 0; m < 3; ++m)
                            (*u)[6 * k + 3 + m] -= giro * eixo[m];
                }
                double maior = 0;
                for (double x : linear)
                    maior = std::max(maior, std::fabs(x));
                for (std::size_t i = 0; i < linear.size(); ++i)
                    EXPECT_NEAR(copia[i], linear[i], 1e-6 * maior) << i;
                if (metodo == MetodoSolucao::Esparsa) {
                    EXPECT_FALSE(s.ResolvidoPelaBanda());
                }
            }
}

// ---------------------------------------------------------------- free motions that share nodes

namespace {

// Spans whose twist nothing holds, each of two bars with a node at its middle between pinned
// nodes, hinged in bending at an end where the case says, and what a closed form gives them:
// under a force P at the middle, square to the span, the middle moves P L³ / 48 EI along it and
// each end not hinged turns P L² / 16 EI about the span's axis crossed with the force (downhill
// from the end); a force along the span is shared by its halves, the middle moving P L / 4 EA.
// Hinged ends and the nodes' own free turns stay still, as does every twist: the loads do no
// work along them. A pinned node with a prescribed settlement d across the span turns the span
// rigidly by d / L; a uniform temperature change on a span free to slide along its axis at one
// end moves that end α ΔT L.
class VaosLivres {
public:
    static constexpr double EI = 20000.0 * 500, EA = 20000.0 * 20, Alfa = 1.2e-5;
    explicit VaosLivres(EstruturaTeste& e) : e_(e) { secao_.Iy = secao_.Iz = 500; }
    // A node pinned in the directions given (all three unless said).
    int No(double x, double y, double z, std::vector<float> apoio = {1, 1, 1}) {
        const int n = e_.No(x, y, z);
        if (!apoio.empty()) e_.Apoio(n, apoio);
        esperado.resize(6 * e_.dados.nn, 0.0);
        return n;
    }
    struct Vao {
        int a, b, meio;
        double eixo[3], L;
    };
    // The span from a to b under the force p at its middle; hinged in bending at a or b.
    Vao NovoVao(int a, int b, std::array<double, 3> p, bool rotulaA, bool rotulaB) {
        const auto& c = e_.dados.Coordenadas;
        Vao v{a, b, -1, {c[0][b] - c[0][a], c[1][b] - c[1][a], c[2][b] - c[2][a]}, 0};
        v.L = std::sqrt(v.eixo[0] * v.eixo[0] + v.eixo[1] * v.eixo[1] + v.eixo[2] * v.eixo[2]);
        for (double& x : v.eixo)
            x /= v.L;
        v.meio = No((c[0][a] + c[0][b]) / 2, (c[1][a] + c[1][b]) / 2, (c[2][a] + c[2][b]) / 2, {});
        e_.Barra(a, v.meio, secao_, 4, rotulaA ? (1 << 4) | (1 << 5) : 0);
        e_.Barra(v.meio, b, secao_, 4, rotulaB ? (1 << 10) | (1 << 11) : 0);
        cargas_.push_back({v.meio, p});
        double axial = 0;
        for (int k = 0; k < 3; ++k)
            axial += p[k] * v.eixo[k];
        double q[3], modulo = 0;
        for (int k = 0; k < 3; ++k) {
            q[k] = p[k] - axial * v.eixo[k];
            modulo += q[k] * q[k];
        }
        modulo = std::sqrt(modulo);
        const double flecha = v.L * v.L * v.L / (48 * EI), giro = v.L * v.L / (16 * EI);
        for (int k = 0; k < 3; ++k)
            esperado[6 * v.meio + k] += q[k] * flecha + axial * v.eixo[k] * v.L / (4 * EA);
        if (modulo > 0) {
            // The axis crossed with the force, scaled by the force: P L² / 16 EI about it.
            const double w[3] = {v.eixo[1] * q[2] - v.eixo[2] * q[1], v.eixo[2] * q[0] - v.eixo[0] * q[2],
                                 v.eixo[0] * q[1] - v.eixo[1] * q[0]};
            for (int k = 0; k < 3; ++k) {
                if (!rotulaA) esperado[6 * a + 3 + k] += w[k] * giro;
                if (!rotulaB) esperado[6 * b + 3 + k] -= w[k] * giro;
            }
        }
        vaos.push_back(v);
        return v;
    }
    // The nodal loads, once the tables are sized.
    void Carregar() {
        e_.Preparar();
        for (const auto& [no, p] : cargas_)
            for (int k = 0; k < 3; ++k)
                e_.Carga(no, k) = p[k];
    }
    std::vector<double> esperado; // 6 per node
    std::vector<Vao> vaos;

private:
    EstruturaTeste& e_;
    Secao secao_;
    std::vector<std::pair<int, std::array<double, 3>>> cargas_;
};

// Displacements of the structure's nodes, 6 per node in node order, as `d` holds them.
std::vector<double> DeslocamentosNos(const TCalculosDados& d, int estado) {
    std::vector<double> u;
    for (int e = 0; e < d.NumEquacoes; ++e)
        u.push_back(d.Cargas[e][estado]);
    return u;
}

void IguaisAte(const std::vector<double>& a, const std::vector<double>& b, double relativo,
               const std::string& oQue) {
    ASSERT_EQ(a.size(), b.size()) << oQue;
    double maior = 0;
    for (double x : b)
        maior = std::max(maior, std::fabs(x));
    ASSERT_GT(maior, 0) << oQue;
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], relativo * maior) << oQue << ": nó " << i / 6 + 1 << ", componente " << i % 6;
}

} // namespace

// Twists that nothing holds, meeting at nodes they share (bars released in bending there, so the
// node's turn goes with every twist), in every slope and skew, each against the closed forms of
// VaosLivres in every component of every node, on the band and on the sparse factor, which
// answers alone in one factorization; a re-solve with the same factor or band gives the same
// answer. Their warning names the bars and their own axis. Next to a loaded mechanism the run ends, naming
// that mechanism's node and direction. In second order the free twists, which no load moves, are held
// as the linear solution held them: the spans converge, on both paths alike, as does a column that only
// shortens.
TEST(SolucaoEsparsa, TorcoesLivresQueDividemNosTiradasJuntas) {
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6), c10 = std::cos(M_PI / 18),
                 s10 = std::sin(M_PI / 18);
    enum Extra { Nada, Recalque, Temperatura, MecanismoCarregado };
    const struct {
        const char* nome;
        std::function<void(VaosLivres&)> montar;
        const char* aviso;
        Extra extra = Nada;
        FimPasso segundaOrdem = FimPasso::Convergiu;
    } casos[] = {
        {"duas barras a 0 e 30 graus num nó rotulado, cada uma liberada ali",
         [&](VaosLivres& v) {
             const int a = v.No(0, 0, 0), n = v.No(600, 0, 0), b = v.No(600 + 600 * c30, 600 * s30, 0);
             v.NovoVao(a, n, {0, 0, -10}, false, true);
             v.NovoVao(n, b, {0, 0, -7}, true, false);
         },
         "as barras 1, 2, 3 e 4 não têm rigidez à torção (giro em torno do eixo x local de cada uma)"},
        {"três vigas e um pilar num nó rotulado, cada um liberado ali",
         [&](VaosLivres& v) {
             const int n = v.No(0, 0, 300), base = v.No(0, 0, 0);
             v.NovoVao(n, v.No(600, 0, 300), {0, 0, -10}, true, false);
             v.NovoVao(n, v.No(600 * c30, 600 * s30, 300), {0, 0, -8}, true, false);
             const int baixo = v.No(-450 * s10, -450 * c10, 0);
             v.NovoVao(baixo, n, {0, 0, -6}, false, true); // sloped: its twist turns n about Z too
             v.NovoVao(base, n, {0, 0, -20}, false, true);
         },
         "as barras 1, 2, 3, 4, 5, 6, 7 e 8 não têm rigidez à torção"},
        {"caibro a 10 graus ao longo de X",
         [&](VaosLivres& v) {
             v.NovoVao(v.No(0, 0, 0), v.No(600 * c10, 0, 600 * s10), {10 * s10, 0, -10 * c10}, false, false);
         },
         "as barras 1 e 2 não têm rigidez à torção"},
        {"diagonal espacial",
         [&](VaosLivres& v) {
             v.NovoVao(v.No(0, 0, 0), v.No(300, 400, 500), {4, -3, 0}, false, false);
         },
         "as barras 1 e 2 não têm rigidez à torção"},
        {"pilar que gira, carregado de lado e ao longo",
         [&](VaosLivres& v) {
             v.NovoVao(v.No(0, 0, 0), v.No(0, 0, 600), {10, 5, -20}, false, false);
         },
         "as barras 1 e 2 não têm rigidez à torção"},
        {"pilar que gira, só ao longo",
         [&](VaosLivres& v) {
             v.NovoVao(v.No(0, 0, 0), v.No(0, 0, 600), {0, 0, -20}, false, false);
         },
         "as barras 1 e 2 não têm rigidez à torção", Nada, FimPasso::Convergiu},
        {"duas barras num nó rotulado com recalque do apoio da ponta",
         [&](VaosLivres& v) {
             const int a = v.No(0, 0, 0), n = v.No(600, 0, 0);
             v.NovoVao(a, n, {0, 0, -10}, false, true);
             v.NovoVao(n, v.No(600 + 600 * c30, 600 * s30, 0), {0, 0, -7}, true, false);
         },
         "as barras 1, 2, 3 e 4 não têm rigidez à torção", Recalque},
        {"terça ao longo de X com variação de temperatura, livre para dilatar",
         [&](VaosLivres& v) {
             v.NovoVao(v.No(0, 0, 0), v.No(600, 0, 0, {0, 1, 1}), {0, 0, -10}, false, false);
         },
         "as barras 1 e 2 não têm rigidez à torção", Temperatura},
        {"duas barras num nó rotulado ao lado de três rótulas em linha carregadas",
         [&](VaosLivres& v) {
             const int a = v.No(0, 0, 0), n = v.No(600, 0, 0);
             v.NovoVao(a, n, {0, 0, -10}, false, true);
             v.NovoVao(n, v.No(600 + 600 * c30, 600 * s30, 0), {0, 0, -7}, true, false);
             // Beside them, a span hinged at its middle too: its middle falls under its load.
             const int c = v.No(0, 1000, 0), d = v.No(600, 1000, 0);
             v.NovoVao(c, d, {0, 0, -5}, false, false);
         },
         "as barras 1, 2, 3 e 4 não têm rigidez à torção", MecanismoCarregado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<double> esperado, esperadoRecalque;
        const Montagem montar = [&](EstruturaTeste& e) {
            VaosLivres v(e);
            c.montar(v);
            if (c.extra == MecanismoCarregado) {
                // The last span hinged at its middle as well.
                const int b = static_cast<int>(e.dados.ne) - 2;
                e.dados.Descontinuidades[b] |= (1 << 10) | (1 << 11);
                e.dados.Descontinuidades[b + 1] |= (1 << 4) | (1 << 5);
            }
            if (c.extra == Recalque) {
                // The span's far support settles 0.5 down.
                const VaosLivres::Vao& vao = v.vaos.back();
                e.dados.Cedimentos[e.dados.nbn - 1] = {0, 0, -0.5f, 0, 0, 0};
                esperadoRecalque.assign(v.esperado.size(), 0.0);
                const double d = 0.5 / vao.L, w[3] = {vao.eixo[1] * -1.0, -vao.eixo[0] * -1.0, 0};
                esperadoRecalque[6 * vao.b + 2] = -0.5;
                esperadoRecalque[6 * vao.meio + 2] = -0.25;
                for (int k = 0; k < 3; ++k)
                    esperadoRecalque[6 * vao.meio + 3 + k] = esperadoRecalque[6 * vao.b + 3 + k] = w[k] * d;
            }
            v.Carregar();
            if (c.extra == Temperatura) {
                e.dados.CoeficienteDilatacao = static_cast<float>(VaosLivres::Alfa);
                for (auto& t : e.dados.Temperatura)
                    t = {1.0f, 30.0f};
                ASSERT_TRUE(MontarEngastamentoEstado(e.dados, 0, true, 0, nullptr));
                SomarEngastamento(e.dados);
                const VaosLivres::Vao& vao = v.vaos.back();
                v.esperado[6 * vao.meio] += VaosLivres::Alfa * 30 * vao.L / 2;
                v.esperado[6 * vao.b] += VaosLivres::Alfa * 30 * vao.L;
            }
            esperado = v.esperado;
        };
        auto banda = Montar(6, 1, montar), esparsa = Montar(6, 1, montar);
        const auto cargas = banda->dados.Cargas;
        std::vector<std::vector<double>> deNovo;
        for (EstruturaTeste* e : {banda.get(), esparsa.get()}) {
            TSolucaoLinear s(
                e->dados,
                [e](const std::string& t, std::int32_t k) {
                    e->mensagens.push_back({t, k});
                },
                nullptr);
            s.Metodo = e == banda.get() ? MetodoSolucao::Banda : MetodoSolucao::Esparsa;
            const bool ok = s.Executar();
            EXPECT_EQ(ok, c.extra != MecanismoCarregado);
            // A loaded mechanism is refused by the factor itself, without the band.
            EXPECT_EQ(s.ResolvidoPelaBanda(), e == banda.get());
            // The twists are held from the start: no pivot of round-off stops the factor.
            if (e == esparsa.get() && ok) {
                EXPECT_EQ(s.FatoracoesEsparsas(), 1);
            }
            if (!ok || c.extra == Recalque) continue;
            // The loads again, as the solution took them (restrained directions at 0).
            const TCalculosDados& d = e->dados;
            std::vector<double> f(static_cast<std::size_t>(d.NumEquacoes) * s.Colunas(), 0.0);
            std::vector<bool> preso(d.NumEquacoes, false);
            for (const auto& a : d.Apoios)
                for (int k = 0; k < 6; ++k)
                    if (a[1 + k] == 1.0f) preso[(static_cast<int>(a[0]) - 1) * 6 + k] = true;
            for (int no = 0; no < d.nn; ++no)
                for (int k = 0; k < 6; ++k)
                    if (!preso[no * 6 + k]) f[s.Numeracao().NovaPosicao[no] * 6 + k] = cargas[no * 6 + k][0];
            ASSERT_TRUE(s.ResolverDeNovo(f));
            std::vector<double> u(static_cast<std::size_t>(d.NumEquacoes));
            for (int no = 0; no < d.nn; ++no)
                for (int k = 0; k < 6; ++k)
                    u[no * 6 + k] = f[s.Numeracao().NovaPosicao[no] * 6 + k];
            deNovo.push_back(u);
        }
        EXPECT_EQ(Textos(banda->mensagens), Textos(esparsa->mensagens));
        EXPECT_TRUE(
            esparsa->TemMensagem(std::string("Aviso: estrutura instável (mecanismo): ") + c.aviso, MSG_ERRO))
            << Textos(esparsa->mensagens).size();
        EXPECT_TRUE(esparsa->TemMensagem("em torno do eixo x local", MSG_ERRO));
        EXPECT_TRUE(esparsa->TemMensagem("os resultados são válidos", MSG_ERRO));
        if (c.extra == MecanismoCarregado) {
            // Named where the band meets it, a node's direction, as every loaded mechanism is.
            EXPECT_TRUE(esparsa->TemMensagem("Estrutura instável (mecanismo): o nó ", MSG_ERRO));
            EXPECT_TRUE(esparsa->TemMensagem(", que está carregada.", MSG_ERRO));
            EXPECT_TRUE(esparsa->TemMensagem("a estrutura é um mecanismo sob essas cargas", MSG_ERRO));
            continue;
        }
        for (const EstruturaTeste* e : {banda.get(), esparsa.get()}) {
            SCOPED_TRACE(e == banda.get() ? "banda" : "fator esparso");
            IguaisAte(DeslocamentosNos(e->dados, 0), esperado, 1e-6, "deslocamentos");
            if (c.extra == Recalque)
                IguaisAte(e->dados.DeslocamentosCedimento, esperadoRecalque, 1e-6, "recalque");
        }
        for (const auto& u : deNovo)
            IguaisAte(u, esperado, 1e-6, "resolvido de novo");

        // Second order of the same loads, on both paths alike.
        Passos passos[2];
        for (int k = 0; k < 2; ++k) {
            auto e = Montar(6, 1, montar);
            TCalculosDados& d = e->dados;
            if (c.extra == Temperatura) continue; // the state's temperature is not in its records
            e->RegistrarCargasNodais();
            Passos& r = passos[k];
            const auto mensageiro = [&r](const std::string& t, std::int32_t m) {
                r.mensagens.push_back({t, m});
            };
            TSolucaoLinear s(d, mensageiro, nullptr);
            s.Metodo = k == 0 ? MetodoSolucao::Banda : MetodoSolucao::Esparsa;
            ASSERT_TRUE(s.Executar());
            std::vector<Hipotese> h(2);
            for (Hipotese& x : h) {
                x.Nome = "C1";
                x.Ativo[0] = true;
                x.Gama[0] = 1.0f;
            }
            h[1].GeradaSegundaOrdem = true;
            SemArquivos destino;
            TCombinacoes comb(d, h, destino, nullptr, nullptr);
            ASSERT_TRUE(comb.Preparar());
            TAnaliseNaoLinear nl(d, s, comb, h, {}, mensageiro, nullptr);
            nl.AoTerminarPasso = [&](int, bool, FimPasso fim) {
                r.fins.push_back(fim);
                r.resultados.push_back(d.DeslocamentosCombinacao);
            };
            EXPECT_TRUE(nl.Executar());
        }
        if (c.extra == Temperatura) continue;
        EXPECT_EQ(passos[0].fins, std::vector<FimPasso>(2, c.segundaOrdem));
        EXPECT_EQ(passos[1].fins, passos[0].fins);
        EXPECT_EQ(Textos(passos[0].mensagens), Textos(passos[1].mensagens));
        // Both paths hold each twist about its own turn, as a support of great stiffness would:
        // the translations agree to what that stiffness leaves.
        const auto translacoes = [](const std::vector<float>& u) {
            std::vector<double> t;
            for (std::size_t i = 0; i < u.size(); ++i)
                if (i % 6 < 3) t.push_back(u[i]);
            return t;
        };
        for (std::size_t i = 0; i < passos[0].resultados.size() && i < passos[1].resultados.size(); ++i)
            IguaisAte(translacoes(passos[1].resultados[i]), translacoes(passos[0].resultados[i]), 1e-7,
                      "segunda ordem, passo " + std::to_string(i));
    }
}
