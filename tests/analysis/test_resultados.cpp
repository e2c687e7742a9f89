// Result readers on small result files as the analysis library writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "ArquivosAnalise.h"
#include "C_Modelo.h"
#include "C_Analise.h"
#include "C_ModeloResultados.h"
#include "F_SMaximas.h"
#include "FormatarValor.h"
#include "HarnessAnalise.h"
#include "Texto.h"
#include "TextoQt.h"
#include "U_unidades.h"
#include "../platform/AplicacaoTeste.h"

#include <QLabel>
#include <QTableWidget>
#include <array>
#include "PastaTemporaria.h"

namespace fs = std::filesystem;
using namespace ArquivosAnalise;

namespace {

void GravarReais(const std::string& nome, const std::vector<float>& v) {
    std::ofstream f(nome, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * 4));
}

class ResultadosTeste : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(pasta); }
    // Bars along X, each of the given length, one after the other.
    void Barras(std::initializer_list<float> comprimentos) {
        float x = 0;
        for (float l : comprimentos) {
            m.Geometria.Barras.AdicionarBarraCoordenadas(x, 0, 0, x + l, 0, 0);
            x += l + 1000; // apart, so no node is shared
        }
    }
    CLinha* B(int i) { return m.Geometria.Barras.Barra(i); }
    const std::string& base_() const { return base; }
    void Combinacoes(int n) {
        for (int i = 0; i < n; ++i)
            m.AdicionarCombinacao("C" + std::to_string(i + 1));
        for (int i = 0; i < m.Geometria.Barras.Count(); ++i)
            B(i)->EsforcosCombinacoes.resize(n);
    }

    fs::path pasta = CriarPastaTemporaria("res");
    std::string base = (pasta / "Analise").string();
    CModelo m;
    CModeloResultados r{m, base};
};

} // namespace

TEST_F(ResultadosTeste, DeformadaMoveOsNosELeituraNegativaSoEsvazia) {
    Barras({100, 100});
    GravarReais(ArquivoDiagrama(base, 1, 0), {9, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 0, 0, 0, 0, 0, 0, 0, -20});
    r.LerDiagrama(1, 0);
    const S_Diagrama& d = m.DiagramaAtual;
    ASSERT_EQ(d.Quantidade(), 2);
    EXPECT_EQ(d.ValoresPorBarra, 9.0f);
    EXPECT_EQ(d.MaiorValor, 20.0f);
    EXPECT_EQ(d.Combinacao, 1);
    const float* fim = B(0)->NoFinal->Deslocamentos;
    EXPECT_EQ(fim[0], 7.0f);
    EXPECT_EQ(fim[2], 9.0f);
    EXPECT_EQ(B(1)->NoInicial->Deslocamentos[0], -1.0f);

    r.LerDiagrama(-1, -1);
    EXPECT_TRUE(d.Vazio());
    EXPECT_EQ(d.Combinacao, 1);
    EXPECT_EQ(d.Tipo, 0);
    float x = 0, px = 0, y = 0, py = 0, z = 5, pz = -1;
    r.DeslocamentoMaximoBarra(1, x, px, y, py, z, pz);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(px, 0.0f);
    EXPECT_EQ(z, 20.0f);
    EXPECT_EQ(pz, 100.0f);
    EXPECT_EQ(d.Quantidade(), 2);
}

// Counts out of their bounds, or files shorter than a count says, read as missing files or
// as the records they do hold: no allocation from a damaged count, nothing read past the end.
TEST_F(ResultadosTeste, ContagensDanificadasNaoSaoSeguidas) {
    Barras({100, 100});
    for (int i = 0; i < 4; ++i)
        m.Geometria.Nos.No(i)->Deslocamentos[0] = 42;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float contagem; } reacoes[] = {{0}, {-1}, {7}, {nan}, {2.5f}, {1e9f}};
    for (const auto& c : reacoes) {
        GravarReais(ArquivoReacoes(base, 0), {c.contagem, 1, 2, 3});
        r.LerReacoes(0);
        EXPECT_EQ(m.Geometria.Nos.No(0)->Deslocamentos[0], 42.0f) << c.contagem;
    }
    // Two whole records of three: the first two nodes take them, the rest keep theirs.
    GravarReais(ArquivoReacoes(base, 0), {3, 1, 2, 3, 4, 5, 6, 7});
    r.LerReacoes(0);
    EXPECT_EQ(m.Geometria.Nos.No(1)->Deslocamentos[0], 4.0f);
    EXPECT_EQ(m.Geometria.Nos.No(2)->Deslocamentos[0], 42.0f);

    for (float f : {13.0f, 0.0f, 1e30f, nan}) {
        GravarReais(ArquivoEsforcos(base, 0), {f, 1, 2});
        B(0)->Resultados[0] = 9;
        r.LerEsforcosBarras(0);
        EXPECT_EQ(B(0)->Resultados[0], 0.0f) << f; // as a missing file
    }
    GravarReais(ArquivoDiagrama(base, 0, 1), {1e9f, 1, 2});
    r.LerDiagrama(0, 1);
    EXPECT_TRUE(m.DiagramaAtual.Vazio());
    // A diagram shorter than its count says for every bar is read as missing, before any
    // array is sized by the count (a 4-byte file announcing a million values per bar).
    for (const std::vector<float>& curto :
         {std::vector<float>{2, 5, -6}, std::vector<float>{1 << 20}, std::vector<float>{3, 1, 2, 3, 4, 5}}) {
        GravarReais(ArquivoDiagrama(base, 0, 1), curto);
        r.LerDiagrama(0, 1);
        EXPECT_TRUE(m.DiagramaAtual.Vazio()) << curto.size();
    }
    GravarReais(ArquivoDiagrama(base, 0, 1), {2, 5, -6, 1, 0});
    r.LerDiagrama(0, 1);
    ASSERT_EQ(m.DiagramaAtual.Quantidade(), 2);
    EXPECT_EQ(m.DiagramaAtual.Valores[1], (std::vector<float>{1, 0}));
    EXPECT_EQ(m.DiagramaAtual.MaiorValor, 6.0f);
}

TEST_F(ResultadosTeste, EsforcosDeExtremidade) {
    Barras({100, 100});
    std::vector<float> v{12};
    for (int i = 0; i < 24; ++i)
        v.push_back(float(i + 1));
    GravarReais(ArquivoEsforcos(base, 2), v);
    r.LerEsforcosBarras(2);
    EXPECT_EQ(B(1)->Resultados[0], 13.0f);
    EXPECT_EQ(B(1)->Resultados[11], 24.0f);
    r.LerEsforcosBarras(3); // no file
    EXPECT_EQ(B(1)->Resultados[11], 0.0f);
}

TEST_F(ResultadosTeste, ExtremosAoLongoDaBarra) {
    Barras({2, 4});
    Combinacoes(1);
    GravarReais(ArquivoDiagrama(base, 0, 1), {3, 0, -5, 3, 1, 2, 0});
    r.LerExtremosBarras();
    EXPECT_EQ(B(0)->Resultados[0], 0.0f);
    EXPECT_EQ(B(0)->Resultados[6], 3.0f);
    EXPECT_EQ(B(0)->Resultados[12], -5.0f);
    EXPECT_FLOAT_EQ(B(0)->Resultados[18], 1.0f);
    EXPECT_EQ(B(1)->Resultados[12], 2.0f); // its own largest, though smaller than the first bar's
    EXPECT_FLOAT_EQ(B(1)->Resultados[18], 2.0f);

    GravarReais(ArquivoDiagrama(base, 0, 1), {3, 3, -2, 5, 0, 0, 0});
    r.LerDiagrama(0, 1);
    float mx, pmx, mn, pmn;
    r.ExtremosBarra(1, mx, pmx, mn, pmn);
    EXPECT_EQ(mx, 0.0f);
    r.ExtremosBarra(0, mx, pmx, mn, pmn);
    EXPECT_EQ(mx, 5.0f);
    EXPECT_FLOAT_EQ(pmx, 2.0f);
    EXPECT_EQ(mn, -2.0f);
    EXPECT_FLOAT_EQ(pmn, 1.0f);
}

// Over two combinations the start and end values are the last one's, the largest along the bar
// is the largest of both with its own distance (the first among equal magnitudes).
TEST_F(ResultadosTeste, ExtremosDeVariasCombinacoes) {
    Barras({2, 4});
    Combinacoes(2);
    GravarReais(ArquivoDiagrama(base, 0, 4), {3, 0, -9, 3, 1, 2, 1});
    GravarReais(ArquivoDiagrama(base, 1, 4), {3, 4, 1, 2, 0, -2, 0});
    r.LerExtremosBarras();
    EXPECT_EQ(B(0)->Resultados[3], 4.0f);
    EXPECT_EQ(B(0)->Resultados[9], 2.0f);
    EXPECT_EQ(B(0)->Resultados[15], -9.0f);
    EXPECT_FLOAT_EQ(B(0)->Resultados[21], 1.0f);
    EXPECT_EQ(B(1)->Resultados[15], 2.0f);
    EXPECT_FLOAT_EQ(B(1)->Resultados[21], 2.0f);
}

// Design forces with tension positive: the end forces act on the bar, so a start value of -10
// with an end value of 10 is a tension of 10 (NMax), and a truss start value of 5 a
// compression of 5 (NMin). A frame bar takes the larger end; truss bars keep their extremes
// over the combinations.
TEST_F(ResultadosTeste, EsforcosDeDimensionamento) {
    Barras({100, 100, 100, 100});
    B(0)->Tipo = 4;
    B(1)->Tipo = 3;
    B(2)->Tipo = 3;
    B(3)->Tipo = 3;
    Combinacoes(3);
    // Combination 1, six values: frame start -10 and end 10.0005; trusses 5, -5, 1.
    GravarReais(ArquivoEsforcos(base, 0),
                {6, -10, 1, 0, 0, 0, 10.0005f, 5, 0, 0, 0, 0, 0, -5, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    // Combination 2, twelve values: frame start 10 and end -12 (compression); trusses -3, -3, 1.
    std::vector<float> doze{12};
    for (float a : {10.0f, -3.0f, -3.0f, 1.0f}) {
        std::vector<float> b(12, 0.0f);
        b[0] = a;
        b[6] = a == 10.0f ? -12.0f : -a;
        doze.insert(doze.end(), b.begin(), b.end());
    }
    GravarReais(ArquivoEsforcos(base, 1), doze);
    GravarReais(ArquivoEsforcos(base, 2),
                {6, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, -4, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    r.LerEsforcosDimensionamento(false);
    EXPECT_EQ(B(0)->EsforcosCombinacoes[0].NMax, 10.0f);
    EXPECT_EQ(B(0)->EsforcosCombinacoes[0].NMin, 0.0f);
    EXPECT_EQ(B(0)->EsforcosCombinacoes[1].NMin, -12.0f);
    EXPECT_EQ(B(0)->EsforcosCombinacoes[1].NMax, 0.0f);
    // Trusses over the three combinations: (-5, 3, -2), (5, 3, 4), (-1, -1, -1).
    EXPECT_EQ(B(1)->Dimensionamento->SolNMax, 3.0f);
    EXPECT_EQ(B(1)->Dimensionamento->SolNMin, -5.0f);
    EXPECT_EQ(B(2)->Dimensionamento->SolNMax, 5.0f);
    EXPECT_EQ(B(2)->Dimensionamento->SolNMin, 0.0f);
    EXPECT_EQ(B(3)->Dimensionamento->SolNMax, 0.0f);
    EXPECT_EQ(B(3)->Dimensionamento->SolNMin, -1.0f);
}

// Drift ratios of columns: second-order over first-order displacement of each node, in the
// column's direction; the first-order Y counts at least the smallest displacement (1 mm) and
// an X below it counts as none. A copy whose source is unknown is skipped.
TEST_F(ResultadosTeste, RazoesDosPilares) {
    m.Geometria.Barras.AdicionarBarraCoordenadas(0, 0, 0, 0, 0, 300); // cm
    m.Opcoes.B1B2MinDesl = 1.0f;
    CPonto* pe = B(0)->NoInicial;
    CPonto* topo = B(0)->NoFinal;
    for (const char* nome : {"C1", "C1_NL", "C9_NL"})
        m.AdicionarCombinacao(nome);
    m.Combinacao(1)->GeradaSegundaOrdem = true;
    m.Combinacao(1)->Origem = 0;
    m.Combinacao(2)->GeradaSegundaOrdem = true; // Origem stays unknown
    CPilar1* x = m.Pilares.Adicionar("PX");
    CPilar1* y = m.Pilares.Adicionar("PY");
    y->DirecaoB1B2 = 1;
    for (CPilar1* p : {x, y}) {
        p->AdicionarNo(topo->Id); // out of height order: sorted by z
        p->AdicionarNo(pe->Id);
    }
    GravarReais(ArquivoDiagrama(base_(), 0, 0), {6, 0, 0, 0, 0.2f, 0.04f, 0});
    GravarReais(ArquivoDiagrama(base_(), 1, 0), {6, 0, 0, 0, 0.3f, 0.25f, 0});
    GravarReais(ArquivoDiagrama(base_(), 2, 0), {6, 0, 0, 0, 99, 99, 0});
    analise::ResultadosPilares(m, base_());
    ASSERT_EQ(x->Quantidade(), 2);
    EXPECT_EQ(x->Entrada(0)->IdNo, pe->Id);
    EXPECT_EQ(x->Entrada(0)->Razao, -1.0f);
    EXPECT_FLOAT_EQ(x->Entrada(1)->Razao, 1.5f);
    EXPECT_EQ(x->Entrada(1)->Combinacao, 0);
    EXPECT_FLOAT_EQ(y->Entrada(1)->DeslocamentoY1, 0.1f);
    EXPECT_FLOAT_EQ(y->Entrada(1)->Razao, 2.5f);

    // 0.4 mm in the first-order shape: below the smallest displacement, no X ratio.
    GravarReais(ArquivoDiagrama(base_(), 0, 0), {6, 0, 0, 0, 0.04f, 0.04f, 0});
    analise::ResultadosPilares(m, base_());
    EXPECT_EQ(x->Entrada(1)->Razao, -1.0f);
    EXPECT_EQ(x->Entrada(1)->Combinacao, -1);
}

// A cable in a combination of the second-order analysis takes no compression (a positive start
// value); a truss bar with the same values and the same cable in tension do keep theirs.
TEST_F(ResultadosTeste, CaboSemCompressaoNaSegundaOrdem) {
    Barras({100, 100, 100});
    B(0)->Tipo = 9;
    B(1)->Tipo = 3;
    B(2)->Tipo = 9;
    m.AdicionarCombinacao("C1");
    m.AdicionarCombinacao("C1_NL");
    m.Combinacao(1)->GeradaSegundaOrdem = true;
    m.Combinacao(1)->Origem = 0;
    m.Analisado2Ordem = true;
    for (int i = 0; i < 3; ++i)
        B(i)->EsforcosCombinacoes.resize(2);
    auto registro = [](float n) { return std::vector<float>{n, 0, 0, -n, 0, 0}; };
    auto arquivo = [&](int c, std::initializer_list<float> normais) {
        std::vector<float> v{6};
        for (float n : normais) {
            const auto r = registro(n);
            v.insert(v.end(), r.begin(), r.end());
        }
        GravarReais(ArquivoEsforcos(base, c), v);
    };
    arquivo(0, {-4, -4, -4}); // tension 4 in all
    arquivo(1, {6, 6, -2});   // compression 6, compression 6, tension 2
    r.LerEsforcosDimensionamento(false);
    EXPECT_EQ(B(0)->EsforcosCombinacoes[1].NMin, 0.0f);
    EXPECT_EQ(B(0)->Dimensionamento->SolNMax, 4.0f);
    EXPECT_EQ(B(0)->Dimensionamento->SolNMin, 0.0f);
    EXPECT_EQ(B(1)->Dimensionamento->SolNMin, -6.0f);
    EXPECT_EQ(B(2)->Dimensionamento->SolNMax, 4.0f);

    // Without second-order results the copy is no combination of its own.
    m.Analisado2Ordem = false;
    r.LerEsforcosDimensionamento(false);
    EXPECT_EQ(B(0)->Dimensionamento->SolNMax, 4.0f);
    EXPECT_EQ(B(1)->Dimensionamento->SolNMin, 0.0f);
}

// The moment diagrams of every combination are read into the model's lists; the design forces
// of a bar whose section is turned against it exchange the y and z shears and moments.
TEST_F(ResultadosTeste, DiagramasDasCombinacoesEPerfilGirado) {
    Barras({100, 100});
    B(0)->Tipo = 4;
    B(1)->Tipo = 4;
    Combinacoes(1);
    m.AdicionarCombinacao("C2");
    m.Geometria.Nos.No(0)->Deslocamentos[0] = 42;
    GravarReais(ArquivoDiagrama(base, 0, 5), {2, 1, -8, 1, -8});
    GravarReais(ArquivoDiagrama(base, 0, 6), {2, 2, 5, 2, 5});
    GravarReais(ArquivoDiagrama(base, 2, 5), {2, 99, 99, 99, 99}); // beyond n: not read
    r.LerDiagramasCombinacoes(m.DiagramasTipo5, 2, 5);
    r.LerDiagramasCombinacoes(m.DiagramasTipo6, 2, 6);
    ASSERT_EQ(m.DiagramasTipo5.size(), 2u);
    const S_Diagrama& d0 = *m.DiagramasTipo5[0];
    const S_Diagrama& d1 = *m.DiagramasTipo5[1];
    EXPECT_EQ(d0.Combinacao, 0);
    EXPECT_EQ(d0.Tipo, 5);
    EXPECT_EQ(d0.Valores, (std::vector<std::vector<float>>{{1, -8}, {1, -8}}));
    EXPECT_EQ(d0.MaiorValor, 8.0f);
    EXPECT_EQ(d1.Combinacao, 1); // no file: empty, but numbered
    EXPECT_EQ(d1.Tipo, 5);
    EXPECT_TRUE(d1.Vazio());
    EXPECT_EQ(m.Geometria.Nos.No(0)->Deslocamentos[0], 42.0f); // no node moves
    r.LerDiagramasCombinacoes(m.DiagramasTipo4, 1, 4);
    EXPECT_EQ(m.DiagramasTipo4.size(), 1u);

    // The turned section is told by the profiles library; here by the record's rotation.
    m.Geometria.Barras.OrientacaoPerfil = [](S_DadosDimensionamento* d) { return d->GiroPerfil; };
    B(0)->Dimensionamento->GiroPerfil = 1;
    std::vector<float> v{12};
    for (int i = 0; i < 2; ++i)
        v.insert(v.end(), {-1, 3, 7, 0, 0, 0, 1, -3, -7, 0, 0, 0});
    GravarReais(ArquivoEsforcos(base, 0), v);
    r.LerEsforcosDimensionamento(false);
    const S_EsforcosCombinacao& girado = B(0)->EsforcosCombinacoes[0];
    const S_EsforcosCombinacao& reto = B(1)->EsforcosCombinacoes[0];
    EXPECT_EQ(reto.Vy, 3.0f);
    EXPECT_EQ(reto.Vz, 7.0f);
    EXPECT_EQ(reto.My, -8.0f);
    EXPECT_EQ(reto.Mz, 5.0f);
    EXPECT_EQ(girado.Vy, 7.0f);
    EXPECT_EQ(girado.Vz, 3.0f);
    EXPECT_EQ(girado.My, 5.0f);
    EXPECT_EQ(girado.Mz, -8.0f);
    EXPECT_EQ(girado.NMax, 1.0f); // start -1, end 1: a tension
}

// The extreme-results forms: headers in the units current at creation (a later change leaves
// them), and the cells a form shows before anything is written.
TEST(FormulariosDeExtremos, CabecalhosDasUnidadesDaCriacaoECelulasIniciais) {
    AplicacaoDeTeste();
    struct Unidades {
        std::int16_t c = UnidadeComprimentoAtual, f = UnidadeForcaAtual;
        ~Unidades() { UnidadeComprimentoAtual = c, UnidadeForcaAtual = f; }
    } guardadas;
    UnidadeComprimentoAtual = UNID_CM;
    UnidadeForcaAtual = UNID_KGF;
    TFrm_DMaximo d;
    TFrm_SMaximas s;
    UnidadeComprimentoAtual = UNID_M;
    EXPECT_EQ(plat::QStringParaAnsi(d.Label3->text()), "Posição(cm)");
    EXPECT_EQ(plat::QStringParaAnsi(s.Rotulos[3]->text()), "Normal Compressão(kgf)");
    EXPECT_EQ(plat::QStringParaAnsi(s.Rotulos[8]->text()), "Momento em Y(kgf.cm)");
    for (int l = 0; l < 7; ++l)
        for (int c = 0; c < 3; ++c) {
            if (l < 3) {
                EXPECT_EQ(plat::QStringParaAnsi(d.Grid_DMaximo->item(l, c)->text()), "--");
            }
            EXPECT_EQ(plat::QStringParaAnsi(s.Grid_SMaximas->item(l, c)->text()), "0");
        }
}

namespace {

// The results page's extreme-result commands on result files written by hand, on two bars of
// 100 with three stations each, in the model's cm and kgf.
class ComandosDeExtremos : public HarnessAnalise {
protected:
    void SetUp() override {
        HarnessAnalise::SetUp();
        // Apart, so no node is shared; both within the harness's view.
        Barra(-200, 0, 0, -100, 0, 0);
        Barra(0, 0, 0, 100, 0, 0);
        v->Modelo->AdicionarCombinacao("C1");
        v->Pagina = 6;
        v->OnMostrarMaximos = [this](const CGfx3D::SMaximosResultados& g) { mostrados.push_back(g); };
    }
    void Diagrama(int tipo, std::vector<float> valores, int porBarra) {
        valores.insert(valores.begin(), static_cast<float>(porBarra));
        GravarReais(ArquivoDiagrama(WorkSpace() + NomeBase, 0, tipo), valores);
    }
    // Every bar selected by a window.
    CGfx3D::SMaximosResultados Rodar(const char* comando) {
        Desenhar();
        const auto [x1, y1] = Pixel(-210, -10, 0);
        const auto [x2, y2] = Pixel(110, 10, 0);
        const std::size_t antes = mostrados.size();
        Executar({comando, Arrastar(x1, y1, x2, y2) + ItemRoteiro("ENTER")});
        EXPECT_EQ(mostrados.size(), antes + 1) << comando;
        return mostrados.size() > antes ? mostrados.back() : CGfx3D::SMaximosResultados{};
    }
    std::vector<CGfx3D::SMaximosResultados> mostrados;
};

} // namespace

// A larger value later overwrites a row, a tie keeps the bar met first, a row nothing reaches
// keeps the form's own texts, values under the thresholds never show (0.01 mm of
// displacement; a moment's largest value under 0.000001 kgf·m, while its smallest passes
// against 0.000001 kgf), torsion's largest value shows whatever its size, and the diagram on
// show is back afterwards.
TEST_F(ComandosDeExtremos, LinhasDasFormasSobreArquivosDeResultados) {
    Diagrama(S_Diagrama::Normal, {5, 5, 5, 2, 8, 3}, 3);
    Diagrama(S_Diagrama::CortanteY, {-7, 0, 7, 0, 0, 0}, 3);
    Diagrama(S_Diagrama::Torcao, {1e-9f, 0, 0, 0, 0, 0}, 3);
    Diagrama(S_Diagrama::MomentoY, {-300, 100, 0, 0, 400, -500}, 3);
    // 5e-5 kgf·cm: under the 1e-4 kgf·cm of the moment threshold, over the force one.
    Diagrama(S_Diagrama::MomentoZ, {5e-5f, 0, 0, 0, 0, -5e-5f}, 3);
    // Deformed shape (cm): 0.004 mm along X, 2 mm along Y, 1 mm along Z on both bars.
    Diagrama(S_Diagrama::Deformada, {0, 0, 0, 0.0004f, 0, -0.1f, 0, 0, 0, 0, 0, 0, 0, 0.2f, -0.1f, 0, 0, 0}, 9);
    const auto t = [](double v) { return FormatarValor(v); };
    using Linha = std::array<std::string, 3>;
    CModeloResultados(*v->Modelo, WorkSpace() + NomeBase).LerDiagrama(0, S_Diagrama::Normal);

    const auto s = Rodar("SMAXIMAS").Celulas;
    ASSERT_EQ(s.size(), 7u);
    const Linha zeros{"0", "0", "0"};
    const Linha forcas[7] = {{t(8), "2", t(50)}, zeros, {t(7), "1", t(100)}, zeros,
                             {t(1e-9), "1", t(0)}, {t(500), "2", t(100)}, {t(5e-5), "2", t(100)}};
    for (int l = 0; l < 7; ++l)
        EXPECT_EQ(s[std::size_t(l)], forcas[l]) << l;
    EXPECT_EQ(v->Modelo->DiagramaAtual.Tipo, S_Diagrama::Normal);

    const auto d = Rodar("DMAXIMO").Celulas;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0], (Linha{"--", "--", "--"}));
    EXPECT_EQ(d[1], (Linha{t(2), "2", t(50)}));
    EXPECT_EQ(d[2], (Linha{t(1), "1", t(50)}));
    EXPECT_EQ(v->Modelo->DiagramaAtual.Tipo, S_Diagrama::Normal);
    EXPECT_TRUE(v->Ocioso());
}
