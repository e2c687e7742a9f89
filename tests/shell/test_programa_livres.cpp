// Free motions as the batch program judges them, in tables of generated models (m, kN): each run's
// exit code and what it names, and its displacements against an independent dense solution of
// the model on the analysis's coordinates (read to the millimetre), with each free motion that
// no load moves held as the program says it holds it.
#include "ProgramaTeste.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FachadasContraventadas.h"
#include "GrelhaDupla.h"
#include "ModeloLote.h"
#include "TercasLivres.h"

namespace {

// One millimetre in metres: the analysis reads every coordinate to it.
constexpr double Milimetro = 0.001;
const double Pi = std::acos(-1.0);

// The runs' results (see ProgramaLivres::Analisar).
struct Rodada {
    Resultado r;
    std::vector<double> u;
    std::vector<std::vector<double>> esforcos;
};

// The largest translation and rotation of a displacement table (6 a node).
struct Maiores {
    double t = 0, r = 0;
};
Maiores MaioresDe(const std::vector<double>& u, std::size_t nos) {
    Maiores m;
    for (std::size_t i = 0; i < u.size() && i < 6 * nos; ++i)
        (i % 6 < 3 ? m.t : m.r) = std::max(i % 6 < 3 ? m.t : m.r, std::fabs(u[i]));
    return m;
}

// Every component of the first `nos` nodes of `u` within `parte` of the largest translation or
// rotation of `esperado`.
void ConferirDeslocamentos(const std::vector<double>& u, const std::vector<double>& esperado, std::size_t nos,
                           double parte, const std::string& oQue) {
    ASSERT_GE(u.size(), 6 * nos) << oQue;
    ASSERT_GE(esperado.size(), 6 * nos) << oQue;
    const Maiores m = MaioresDe(esperado, nos);
    ASSERT_GT(m.t, 0.0) << oQue;
    int fora = 0;
    for (std::size_t i = 0; i < 6 * nos && fora < 3; ++i) {
        const double tolerancia = parte * (i % 6 < 3 ? m.t : m.r);
        if (std::fabs(u[i] - esperado[i]) <= tolerancia) continue;
        ++fora;
        ADD_FAILURE() << oQue << ": nó " << i / 6 + 1 << ", direção " << i % 6 << ": " << u[i] << " e não "
                      << esperado[i] << " (tolerância " << tolerancia << ")";
    }
}

// The turn about the unit axis a of node `no` (1-based).
double GiroEmTorno(const std::vector<double>& u, int no, const double* a) {
    const std::size_t i = 6 * static_cast<std::size_t>(no - 1) + 3;
    return u.size() > i + 2 ? u[i] * a[0] + u[i + 1] * a[1] + u[i + 2] * a[2] : 0.0;
}

// The model saved as the project of the runs below.
std::string gravar(ModeloLote& t, const std::string& arquivo) {
    t.Salvar(arquivo);
    return arquivo;
}

} // namespace

class ProgramaLivres : public ProgramaTeste {
protected:
    // A batch "ANAL" run of the project, its output and the displacements of combination 1 (6 a
    // node, node list order) as it wrote them, with the end forces of the combinations `esforcos`
    // (12 a bar); empty where the run wrote none.
    Rodada Analisar(const std::string& arquivo, std::vector<int> esforcos = {}) {
        fs::create_directory(execucao + "/quelmar3d");
        fs::permissions(execucao + "/quelmar3d", fs::perms::owner_all, fs::perm_options::replace);
        std::vector<std::string> finais = {".rDeslHip1"};
        for (int c : esforcos)
            finais.push_back(".vsol" + std::to_string(c));
        GuardaArquivos guarda(execucao + "/quelmar3d/WorkSpace", raiz + "/guardados", finais);
        Rodada x;
        x.r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        guarda.Parar();
        // Three values a node in a model of truss bars alone: the translations.
        std::string cabecalho;
        std::int32_t ndf = 6;
        if (plat::LerArquivoInteiro(guarda.Caminho("Analise.rDeslHip1"), cabecalho) && cabecalho.size() >= 8)
            std::memcpy(&ndf, cabecalho.data() + 4, 4);
        for (const double v : ValoresGuardados(guarda, "Analise.rDeslHip1", 8)) {
            x.u.push_back(v);
            if (ndf == 3 && x.u.size() % 6 == 3) x.u.insert(x.u.end(), 3, 0.0);
        }
        for (int c : esforcos)
            x.esforcos.push_back(ValoresGuardados(guarda, "Analise.vsol" + std::to_string(c), 4));
        fs::remove_all(raiz + "/guardados");
        return x;
    }
    // A run that goes on (exit code 0) naming nothing unstable; its displacements are empty when
    // it did not.
    Rodada AnalisarSemMecanismo(const std::string& arquivo) {
        Rodada x = Analisar(arquivo);
        const std::string saida = x.r.Saida + x.r.Erros;
        EXPECT_EQ(x.r.Codigo, 0) << saida;
        EXPECT_FALSE(Contem(saida, "instável")) << saida;
        if (x.r.Codigo != 0) x.u.clear();
        return x;
    }
    // The independent solution of the project as the run left it (it saves the model after the
    // analysis, with the coordinates its consistency test keeps), every move a node makes out of
    // the line or plane of its truss bars held when `deslizes` says so.
    static std::vector<double> Independente(ModeloLote& t, const std::string& arquivo, bool deslizes) {
        const auto relido = t.Relido(arquivo);
        const CModelo& lido = *relido->Modelo;
        return DeslocamentosPorticoIndependentes(lido, {}, Milimetro,
                                                 deslizes ? DeslizesDosNos(lido, Milimetro) : std::vector<DeslizePreso>{});
    }
};

// A frame of 6 x 6 columns, 4 levels, X bracing of truss bars in the bays of its two facades along
// its X (FachadasContraventadas.h), turned 0, 1, 31, 45 and 89 degrees in plan: with the diagonals
// of each bay meeting at a node of their own (30 crossing nodes, each free across its facade and
// unloaded), and corner to corner (no crossing node). The crossed run goes on, warning of each
// crossing node by its bars, and agrees with the independent solution with every crossing node held
// across the plane of its bars; its frame nodes agree with the corner-to-corner frame's, up to what
// the rounding of a crossing node off its diagonals (half a millimetre in 3 m) makes of the bracing;
// no crossing node moves more than the frame's largest translation. With 1 kN across a facade at a
// crossing node the run ends, naming that node and its bars.
TEST_F(ProgramaLivres, FachadasContraventadasGiradasComoDiagonaisInteiras) {
    constexpr int Nx = 6, Ny = 6, Nz = 4;
    constexpr std::size_t Quadro = Nx * Ny * Nz;
    for (const double graus : {0.0, 1.0, 31.0, 45.0, 89.0}) {
        SCOPED_TRACE(testing::Message() << graus << " graus");
        std::vector<double> cruzadas, inteiras, esperado;
        std::vector<int> numeros;
        for (const Diagonais tipo : {Diagonais::Cruzadas, Diagonais::Inteiras}) {
            const std::string arquivo = raiz + "/fachadas.bw3";
            Rodada x;
            {
                ModeloLote t;
                for (CPonto* no : MontarFachadasContraventadas(t.m, Nx, Ny, Nz, graus, tipo))
                    numeros.push_back(t.Numero(no));
                t.Salvar(arquivo);
                x = Analisar(arquivo);
                if (tipo == Diagonais::Cruzadas) esperado = Independente(t, arquivo, true);
            }
            ASSERT_EQ(x.r.Codigo, 0) << x.r.Saida << x.r.Erros;
            const std::string saida = x.r.Saida + x.r.Erros;
            if (x.u.empty()) GTEST_SKIP() << "the run emptied its work folder first";
            if (tipo == Diagonais::Inteiras) {
                EXPECT_FALSE(Contem(saida, "instável")) << saida;
                inteiras = x.u;
                continue;
            }
            // Each crossing node named once, by its four bars.
            EXPECT_EQ(Vezes(saida, "Aviso: estrutura instável (mecanismo): o nó "), 30) << saida;
            for (int n : numeros)
                EXPECT_TRUE(Contem(saida, "o nó " + std::to_string(n) + " se desloca para fora do plano das barras "))
                    << n << "\n" << saida;
            EXPECT_EQ(Vezes(saida, "; nenhuma carga o desloca, e os resultados são válidos."), 30);
            cruzadas = x.u;
            ConferirDeslocamentos(cruzadas, esperado, cruzadas.size() / 6, 1e-4, "independente");
        }
        ASSERT_EQ(inteiras.size(), 6 * Quadro);
        ConferirDeslocamentos(cruzadas, inteiras, Quadro, 1e-3, "diagonais inteiras");
        const Maiores quadro = MaioresDe(inteiras, Quadro);
        for (std::size_t i = Quadro; i < cruzadas.size() / 6; ++i)
            EXPECT_LE(std::hypot(cruzadas[6 * i], cruzadas[6 * i + 1], cruzadas[6 * i + 2]), quadro.t) << "nó " << i + 1;
    }
    // Loaded across: refused, the loaded crossing node named.
    const std::string arquivo = raiz + "/fachadas.bw3";
    std::string carregado;
    {
        ModeloLote t;
        const std::vector<CPonto*> cruzamentos =
            MontarFachadasContraventadas(t.m, Nx, Ny, Nz, 31, Diagonais::Cruzadas, true);
        const CListaCConcentradas& cargas = t.m.Carregamentos.Concentradas;
        for (int i = 0; i < cargas.Count(); ++i)
            if (std::find(cruzamentos.begin(), cruzamentos.end(), cargas.Carga(i)->No) != cruzamentos.end())
                carregado = "Estrutura instável (mecanismo): o nó " + std::to_string(t.Numero(cargas.Carga(i)->No)) +
                            " se desloca para fora do plano das barras ";
        t.Salvar(arquivo);
    }
    ASSERT_FALSE(carregado.empty());
    AnalisarEmLote(arquivo, 1, {carregado.c_str(), "e há carga que o desloca."});
}

// Models of truss bars alone (three degrees of freedom a node) judged by the frames' rules.
// - Lines of 2 to 5 truss bars of 3 m (5 cm²) pinned at both ends, a truss post 3 m under node 2
//   to a pinned foot, at 23, 67 and 157 degrees in plan, level and rising 30 degrees, with the
//   coordinates the trigonometry gives them and typed to the millimetre: 10 kN along the line at
//   node 2 goes on, warning of each inner node by its bars (node 2 out of the plane of its bars
//   and the post, the others across the line), as the independent solution with each inner node
//   held so has it; level, node 2 moves F L (n - 1) / (n E A) along the line and nothing across.
//   0.5 kN across the line (level, square to it) at node 2 besides: refused, naming node 2 and
//   its bars.
// - Level along X, 1,000 kN along the line and 0.05 kN across at node 2: refused (a line typed
//   along X lies along it); at 23 degrees, where the rounding of the coordinates may tilt its bars
//   by a part in 1e4 (a trace of 0.1 kN of the 1,000 across), 0.5 kN across: refused.
// - A plane Warren truss (6 panels of 2 m, 1.5 m deep) pinned at both ends of its bottom chord, 20
//   kN down at each top node, unbraced out of its plane, in a vertical plane at 10, 23, 37, 61, 77
//   and 133 degrees in plan, level and rising 10 degrees: it goes on, warning of every node it
//   does not pin, as the independent solution with each node held across the plane of its bars has it;
//   with a frame column (fixed at its foot) under its last bottom node instead of that pin (which
//   its bending then holds), the same (the sparse factor's path).
TEST_F(ProgramaLivres, TrelicasJulgadasComoPorticos) {
    const double E = 2.05e8, A = 5e-4, L = 3.0;
    const std::string arquivoTrelica = raiz + "/trelica.bw3";
    // Lines.
    for (const int barras : {2, 3, 4, 5})
        for (const double subida : {0.0, 30.0})
            for (const double graus : {23.0, 67.0, 157.0})
                for (const bool digitada : {false, true})
                    for (const bool atravessada : {false, true}) {
                        if (atravessada && (subida != 0.0 || digitada)) continue;
                        SCOPED_TRACE(testing::Message() << barras << " barras a " << graus << " graus, subindo " << subida
                                                        << (digitada ? ", digitada" : "")
                                                        << (atravessada ? ", atravessada" : ""));
                        const double g = graus * Pi / 180, f = subida * Pi / 180;
                        const double d[3] = {std::cos(g) * std::cos(f), std::sin(g) * std::cos(f), std::sin(f)},
                                     t90[3] = {-std::sin(g), std::cos(g), 0.0};
                        const auto c = [&](double v) { return digitada ? std::round(v * 1000) / 1000 : v; };
                        ModeloLote t;
                        std::vector<CLinha*> linha;
                        for (int k = 0; k < barras; ++k) {
                            CLinha* b = t.Barra(c(L * k * d[0]), c(L * k * d[1]), c(L * k * d[2] + 3), c(L * (k + 1) * d[0]),
                                                c(L * (k + 1) * d[1]), c(L * (k + 1) * d[2] + 3));
                            b->Dimensionamento->Area = static_cast<float>(A);
                            linha.push_back(b);
                        }
                        CPonto* no2 = linha.front()->NoFinal;
                        CLinha* poste = t.Barra(no2->X, no2->Y, no2->Z, no2->X, no2->Y, no2->Z - 3);
                        poste->Dimensionamento->Area = static_cast<float>(A);
                        for (CPonto* p : {linha.front()->NoInicial, linha.back()->NoFinal, poste->NoFinal})
                            std::fill_n(p->Restricoes, 3, 1);
                        t.Carga(no2, 10 * d[0], 10 * d[1], 10 * d[2]);
                        if (atravessada) t.Carga(no2, 0.5 * t90[0], 0.5 * t90[1], 0.0);
                        const int n2 = t.Numero(no2), p = t.m.Geometria.Barras.IndexOf(poste) + 1;
                        const std::string arquivo = gravar(t, arquivoTrelica);
                        const Rodada x = Analisar(arquivo);
                        const std::string saida = x.r.Saida + x.r.Erros;
                        const std::string nomeNo2 = "o nó " + std::to_string(n2) + " se desloca para fora do plano das barras 1, 2 e " +
                                                    std::to_string(p) + ", que não têm rigidez nessa direção (sem flexão)";
                        if (atravessada) {
                            EXPECT_EQ(x.r.Codigo, 1) << saida;
                            EXPECT_TRUE(Contem(saida, "Estrutura instável (mecanismo): " + nomeNo2 + ", e há carga que o desloca."))
                                << saida;
                            continue;
                        }
                        ASSERT_EQ(x.r.Codigo, 0) << saida;
                        EXPECT_TRUE(Contem(saida, "Aviso: estrutura instável (mecanismo): " + nomeNo2 + "; nenhuma carga"))
                            << saida;
                        for (int k = 2; k < barras; ++k)
                            EXPECT_TRUE(Contem(saida, "o nó " + std::to_string(t.Numero(linha[k - 1]->NoFinal)) +
                                                          " se desloca transversalmente às barras " + std::to_string(k) +
                                                          " e " + std::to_string(k + 1)))
                                << saida;
                        if (x.u.empty()) GTEST_SKIP() << "the run emptied its work folder first";
                        ConferirDeslocamentos(x.u, Independente(t, arquivo, true), x.u.size() / 6, 1e-4, "independente");
                        if (subida == 0.0) {
                            const std::size_t i = 6 * static_cast<std::size_t>(n2 - 1);
                            double ao = 0, atraves = 0;
                            for (int k = 0; k < 3; ++k)
                                ao += x.u[i + k] * d[k];
                            for (int k = 0; k < 3; ++k)
                                atraves = std::max(atraves, std::fabs(x.u[i + k] - ao * d[k]));
                            const double fechada = 10 * L * (barras - 1) / (barras * E * A);
                            EXPECT_NEAR(ao, fechada, 1e-3 * fechada);
                            EXPECT_LE(atraves, 1e-3 * fechada);
                        }
                    }
    // 1,000 kN along a line, and across it more than the rounding's trace.
    for (const auto& [graus, atraves] : {std::pair{0.0, 0.05}, {23.0, 0.5}}) {
        SCOPED_TRACE(testing::Message() << "1000 kN ao longo e " << atraves << " kN de través a " << graus << " graus");
        const double g = graus * Pi / 180, d[3] = {std::cos(g), std::sin(g), 0.0}, t90[3] = {-d[1], d[0], 0.0};
        ModeloLote t;
        CLinha* a = t.Barra(0, 0, 3, L * d[0], L * d[1], 3);
        CLinha* b = t.Barra(L * d[0], L * d[1], 3, 2 * L * d[0], 2 * L * d[1], 3);
        CLinha* poste = t.Barra(L * d[0], L * d[1], 3, L * d[0], L * d[1], 0);
        for (CPonto* p : {a->NoInicial, b->NoFinal, poste->NoFinal})
            std::fill_n(p->Restricoes, 3, 1);
        t.Carga(a->NoFinal, 1000 * d[0] + atraves * t90[0], 1000 * d[1] + atraves * t90[1], 0);
        AnalisarEmLote(gravar(t, arquivoTrelica), 1,
                       {"Estrutura instável (mecanismo): o nó 2 se desloca para fora do plano das barras 1, 2 e 3"});
    }
    // Plane Warren trusses, of truss bars alone and on a frame column.
    for (const bool pilar : {false, true})
        for (const double subida : {0.0, 10.0})
            for (const double graus : {10.0, 23.0, 37.0, 61.0, 77.0, 133.0}) {
                SCOPED_TRACE(testing::Message() << "Warren a " << graus << " graus, subindo " << subida
                                                << (pilar ? ", sobre um pilar" : ""));
                const double g = graus * Pi / 180, f = subida * Pi / 180;
                ModeloLote t;
                const auto [baixo, cima] = t.Warren([&](double s, double h) {
                    return std::array<double, 3>{s * std::cos(f) * std::cos(g), s * std::cos(f) * std::sin(g),
                                                 s * std::sin(f) + h};
                });
                std::fill_n(baixo.front()->Restricoes, 3, 1);
                if (pilar) {
                    CPonto* topo = baixo.back();
                    CLinha* c = t.W200(topo->X, topo->Y, topo->Z - 4, topo->X, topo->Y, topo->Z);
                    c->Dimensionamento->Iz = c->Dimensionamento->Iy; // alike about both axes
                    std::fill_n(c->NoInicial->Restricoes, 6, 1);
                } else {
                    std::fill_n(baixo.back()->Restricoes, 3, 1);
                }
                for (CPonto* no : cima)
                    t.Carga(no, 0, 0, -20);
                const std::string arquivo = gravar(t, arquivoTrelica);
                const Rodada x = Analisar(arquivo);
                const std::string saida = x.r.Saida + x.r.Erros;
                ASSERT_EQ(x.r.Codigo, 0) << saida;
                EXPECT_EQ(Vezes(saida, "se desloca para fora do plano das barras"), 11) << saida;
                EXPECT_EQ(Vezes(saida, "; nenhuma carga o desloca, e os resultados são válidos."), 11);
                if (x.u.empty()) GTEST_SKIP() << "the run emptied its work folder first";
                ConferirDeslocamentos(x.u, Independente(t, arquivo, true), x.u.size() / 6, 1e-4, "independente");
            }
}

// A cantilever of two W 200 frame bars, 6 m, fixed at its foot, skew in plan (37 degrees level;
// 113 degrees rising 21), its coordinates as the trigonometry gives them, E 1, 3,000 and 1e6 times
// the steel's with G kept: its twist is held by the bars' torsion, however much stiffer the
// bending, so 0.01 kN·m about its axis at the tip turns the tip T L / (G J) = 0.0099 rad and
// nothing is said; the same with 1 kN across at the tip instead moves no twist and says nothing.
TEST_F(ProgramaLivres, BalancoTortoComETorcidoPelaTorcao) {
    constexpr double T = 0.01, Comprimento = 6.0, G = 7.9e7, J = 7.65e-8;
    for (const auto& [graus, subida] : {std::pair{37.0, 0.0}, {113.0, 21.0}})
        for (const double fator : {1.0, 3000.0, 1e6})
            for (const bool torcor : {true, false}) {
                SCOPED_TRACE(testing::Message() << graus << " graus, subindo " << subida << ", E x " << fator
                                                << (torcor ? ", torçor" : ", força"));
                const double g = graus * Pi / 180, f = subida * Pi / 180;
                const double d[3] = {std::cos(g) * std::cos(f), std::sin(g) * std::cos(f), std::sin(f)};
                ModeloLote t;
                CLinha* b1 = t.W200(0, 0, 0, 3 * d[0], 3 * d[1], 3 * d[2]);
                CLinha* b2 = t.W200(3 * d[0], 3 * d[1], 3 * d[2], 6 * d[0], 6 * d[1], 6 * d[2]);
                for (CLinha* b : {b1, b2})
                    b->ModuloElasticidade = static_cast<float>(2.05e8 * fator);
                std::fill_n(b1->NoInicial->Restricoes, 6, 1);
                CPonto* ponta = b2->NoFinal;
                if (torcor)
                    t.Momento(ponta, T * d[0], T * d[1], T * d[2]);
                else
                    t.Carga(ponta, -d[1], d[0], 0);
                const int n = t.Numero(ponta);
                const std::string arquivo = raiz + "/balanco.bw3";
                t.Salvar(arquivo);
                const Rodada x = AnalisarSemMecanismo(arquivo);
                if (x.u.empty()) GTEST_SKIP() << "the run emptied its work folder first";
                if (subida == 0.0)
                    ConferirDeslocamentos(x.u, Independente(t, arquivo, false), x.u.size() / 6, 1e-4, "independente");
                if (torcor) {
                    const double fechada = T * Comprimento / (G * double(static_cast<float>(J)));
                    EXPECT_NEAR(GiroEmTorno(x.u, n, d), fechada, 1e-3 * fechada);
                }
            }
}

// A beam of two W 200 frame bars (3 + 3 m) at 37 degrees in plan, its ends pinned in translation,
// its coordinates as the trigonometry gives them: nothing holds its twist but what each row says.
// - Springs of 2e-6, 2e-5, 2e-4 and 2e-3 kN·m/rad about X and Y at its far end, 0.01 kN·m about its
//   axis at its middle: a spring holds the twist however weak, so the run goes on, says nothing,
//   and agrees with the independent solution with those springs.
// - No spring, 1 kN down at its middle with 0.1 kN·m about its axis (the load off its axis by
//   0.1 m): refused, naming its bars and their own axis.
// - Beside a frame (4 x 4 columns, 3 levels; joined to it by a truss bar between two held nodes)
//   under 10 kN along X at every node of its top level:
//   0.01 kN·m about its axis at its middle is refused, naming its bars; without it the run goes on,
//   warning of the twist by its bars.
TEST_F(ProgramaLivres, TorcaoDeUmaLinhaPelaMolaOuPelaCarga) {
    const double g = 37 * Pi / 180, d[3] = {std::cos(g), std::sin(g), 0.0};
    const auto viga = [&](ModeloLote& t, double x0) {
        CLinha* a = t.W200(x0, 0, 3, x0 + 3 * d[0], 3 * d[1], 3);
        CLinha* b = t.W200(x0 + 3 * d[0], 3 * d[1], 3, x0 + 6 * d[0], 6 * d[1], 3);
        std::fill_n(a->NoInicial->Restricoes, 3, 1);
        std::fill_n(b->NoFinal->Restricoes, 3, 1);
        return std::pair{a, b};
    };
    const std::string arquivo = raiz + "/viga.bw3";
    for (const double k : {2e-6, 2e-5, 2e-4, 2e-3}) {
        SCOPED_TRACE(testing::Message() << "mola de " << k);
        ModeloLote t;
        const auto [a, b] = viga(t, 0);
        b->NoFinal->Molas[3] = b->NoFinal->Molas[4] = static_cast<float>(k);
        t.Momento(a->NoFinal, 0.01 * d[0], 0.01 * d[1], 0);
        t.Salvar(arquivo);
        const Rodada x = AnalisarSemMecanismo(arquivo);
        if (x.u.empty()) GTEST_SKIP() << "the run emptied its work folder first";
        ConferirDeslocamentos(x.u, Independente(t, arquivo, false), x.u.size() / 6, 1e-4, "independente");
    }
    {
        SCOPED_TRACE("carga excêntrica");
        ModeloLote t;
        const auto [a, b] = viga(t, 0);
        t.Carga(a->NoFinal, 0, 0, -1);
        t.Momento(a->NoFinal, 0.1 * d[0], 0.1 * d[1], 0);
        AnalisarEmLote(gravar(t, arquivo), 1,
                       {"Estrutura instável (mecanismo): as barras 1 e 2 não têm rigidez à torção (giro em torno do eixo "
                        "x local de cada uma), e há carga que as faz girar."});
    }
    for (const bool torcor : {true, false}) {
        SCOPED_TRACE(torcor ? "ao lado de um pórtico, com torçor" : "ao lado de um pórtico");
        ModeloLote t;
        MontarFachadasContraventadas(t.m, 4, 4, 3, 0, Diagonais::Inteiras);
        const int antes = t.m.Geometria.Barras.Count();
        const auto [a, b] = viga(t, 30);
        // Joined to the frame by a truss bar between two held nodes, which carries nothing.
        t.Barra(a->NoInicial->X, a->NoInicial->Y, a->NoInicial->Z, 0, 0, 0);
        for (int i = 0; i < t.m.Geometria.Nos.Count(); ++i)
            if (CPonto* no = t.m.Geometria.Nos.No(i); std::fabs(no->Z - 6.0f) < 1e-3f) t.Carga(no, 10, 0, 0);
        if (torcor) t.Momento(a->NoFinal, 0.01 * d[0], 0.01 * d[1], 0);
        const std::string barras = "as barras " + std::to_string(antes + 1) + " e " + std::to_string(antes + 2) +
                                   " não têm rigidez à torção (giro em torno do eixo x local de cada uma)";
        AnalisarEmLote(gravar(t, arquivo), torcor ? 1 : 0,
                       {((torcor ? "Estrutura instável (mecanismo): " : "Aviso: estrutura instável (mecanismo): ") +
                         barras + (torcor ? ", e há carga que as faz girar." : "; nenhuma carga as faz girar"))
                            .c_str()});
    }
}

// The purlin over three tripods along X (TercasLivres.h: two 6 m W 200 bars, 3 kN/m down) in
// second order, its twist free, held at its first node by a support, or held there by a spring of
// 0.002 kN·m/rad about X: alone, and beside a frame (6 x 6 columns, 4 levels) in the same model.
// A motion keeps one status through every cycle, whatever else the model holds: each variant's
// copy ends the same beside the frame as alone, its lateral end moments (about the bars' local z)
// within a part in a thousand of the largest. The free twist is held as a support holds it, so
// the free and the held purlins agree; the spring, however weak, is the twist's stiffness, and
// near this load the purlin turns against it (the sideways bending of its legs coupled with its
// own moment), so its lateral end moments are its own.
TEST_F(ProgramaLivres, TercaNaMolaEmSegundaOrdemComoSozinha) {
    std::vector<double> laterais[2];
    for (const bool comPortico : {false, true})
        for (const char* variante : {"livre", "presa", "mola"}) {
            SCOPED_TRACE(testing::Message() << variante << (comPortico ? ", ao lado de um pórtico" : ""));
            ModeloLote t;
            if (comPortico) MontarFachadasContraventadas(t.m, 6, 6, 4, 0, Diagonais::Inteiras);
            std::vector<int> barras;
            const auto terca = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
                CLinha* b = t.W200(x1 - 40, y1, z1, x2 - 40, y2, z2);
                t.m.Carregamentos.Distribuidas.AdicionarForca(-3.0, -3.0, EIXO_GLOBAL_Z, 1, 0, b);
                barras.push_back(t.m.Geometria.Barras.IndexOf(b));
                return b;
            };
            const auto trelica = [&](float x1, float y1, float z1, float x2, float y2, float z2, double area) {
                CLinha* b = t.Barra(x1, y1, z1, x2, y2, z2);
                b->Dimensionamento->Area = static_cast<float>(area * 1e-4);
                return b;
            };
            const TercasLivres tercas = MontarTercaSobreTripes(1.0, 0, terca, trelica);
            // Joined to the frame by a truss bar between two held nodes, which carries nothing: one
            // structure, as the analysis takes only one.
            if (comPortico) {
                const CLinha* perna = t.m.Geometria.Barras.Barra(barras.back() + 1);
                t.Barra(perna->NoFinal->X, perna->NoFinal->Y, perna->NoFinal->Z, 0, 0, 0);
            }
            CPonto* primeiro = tercas.Nos.front();
            if (std::string(variante) == "presa") primeiro->Restricoes[3] = 1;
            if (std::string(variante) == "mola") primeiro->Molas[3] = 0.002f;
            const std::string arquivo = raiz + "/terca.bw3";
            t.Salvar(arquivo, true);
            const Rodada x = Analisar(arquivo, {2});
            const std::string saida = x.r.Saida + x.r.Erros;
            ASSERT_EQ(x.r.Codigo, 0) << saida;
            if (x.esforcos.front().empty()) GTEST_SKIP() << "the run emptied its work folder first";
            for (int b : barras)
                for (int ponta : {5, 11})
                    laterais[comPortico].push_back(x.esforcos.front()[12 * static_cast<std::size_t>(b) + ponta]);
        }
    ASSERT_EQ(laterais[0].size(), laterais[1].size());
    double maior = 0;
    for (double v : laterais[0])
        maior = std::max(maior, std::fabs(v));
    ASSERT_GT(maior, 1e-3);
    for (std::size_t i = 0; i < laterais[0].size(); ++i) {
        EXPECT_NEAR(laterais[1][i], laterais[0][i], 1e-3 * maior) << i;
        if (i >= 4 && i < 8) { // held as free
            EXPECT_NEAR(laterais[0][i], laterais[0][i - 4], 1e-3 * maior) << i;
        }
    }
}
