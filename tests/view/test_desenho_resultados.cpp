// Results in the drawing: diagram outlines between zero crossings, the small-value rules of
// the two diagram styles, the deformed shape and the values of a column's nodes.
#include <cmath>
#include <vector>

#include "CanvasGravador.h"
#include "Gfx3DTeste.h"

namespace {

using plat::TipoPrimitiva;

constexpr std::int32_t Positivo = 0x0000FF, Negativo = 0xFF0000, Deformada = 0x00FF00;

// A view of 200 x 150 pixels on the results page, plan view with one pixel per model unit and
// the origin at the centre (100, 75); diagrams 20 units for the largest value, filled.
class DesenhoResultados : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        AplicacaoDeTeste();
        v = std::make_unique<CGfx3D>(0, 0, -100, nullptr);
        v->DesenhoAtivo = 1;
        v->Redimensionar(0, 200, 0, 150);
        v->CentralizarOrigem();
        v->MatrizVista.DefinirVista(CGfx3D::EscalaDaMatriz(-100.0f), 0, 0, 0);
        v->Pagina = 6;
        v->clDiagP = Positivo;
        v->clDiagN = Negativo;
        v->clDeform = Deformada;
        CExibir& e = *v->Exibir;
        e.ExibirDiagramas = 1;
        e.TamanhoDiagrama = 20;
        e.FatorDiagrama = 1;
        e.EstiloDiagrama = 0;
        e.DistanciaEntreLinhasDiagrama = 10;
        v->CanvasBuffer = &cena;
    }
    void TearDown() override {
        v.reset();
        Gfx3DTeste::TearDown();
    }
    CGeometria& Geo() { return v->Modelo->Geometria; }
    // A frame bar (a truss bar's deformed shape is one straight line).
    void Barra(float x1, float y1, float x2, float y2) {
        Geo().Barras.Barra(Geo().Barras.AdicionarBarraCoordenadas(x1, y1, 0, x2, y2, 0))->Tipo = 4;
    }
    void Diagrama(int tipo, std::vector<std::vector<float>> valores) {
        S_Diagrama& d = v->Modelo->DiagramaAtual;
        d.Tipo = tipo;
        d.Valores = std::move(valores);
        d.MaiorValor = 0;
        for (const auto& b : d.Valores)
            for (float x : b)
                d.MaiorValor = std::max(d.MaiorValor, std::fabs(x));
        d.ValoresPorBarra = d.Valores.empty() ? 0.0f : float(d.Valores[0].size());
    }
    void Desenhar() {
        cena.Limpar();
        v->ProjetarModelo();
        v->DesenharDiagramas();
    }
    std::vector<plat::Primitiva> Contornos() const {
        return cena.DoTipo(v->Exibir->EstiloDiagrama == 0 ? TipoPrimitiva::Poligono : TipoPrimitiva::Polilinha);
    }

    std::unique_ptr<CGfx3D> v;
    plat::CanvasGravador cena{215, 165};
};

} // namespace

// A shear that changes sign twice along a bar: three outlines, positive, negative, positive,
// each closed on the bar axis at the interpolated zero crossings; filled, or outlined with
// ordinate lines every 10 units in the colour of their value's sign.
TEST_F(DesenhoResultados, ContornosEntreOsZerosDoDiagrama) {
    Barra(-50, 0, 50, 0);
    Diagrama(S_Diagrama::CortanteY, {{0, 2, 1, -1, -2, 1}}); // 0 at the start sets no reference
    // Stations every 20 units from x = -50: zeros at -50 + 20 * 2.5 and -50 + 20 * (4 + 2/3).
    const float zeros[2] = {100 - 50 + 20 * 2.5f, 100 - 50 + 20 * (4 + 2.0f / 3)};
    for (int estilo : {0, 1}) {
        SCOPED_TRACE(estilo);
        v->Exibir->EstiloDiagrama = estilo;
        Desenhar();
        const auto c = Contornos();
        ASSERT_EQ(c.size(), 3u);
        const plat::Cor cores[3] = {Positivo, Negativo, Positivo};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(c[k].Pen.Color, cores[k]) << k;
            EXPECT_EQ(c[k].Brush.Style(), estilo == 0 ? plat::EstiloPincel::Solid : plat::EstiloPincel::Clear);
        }
        EXPECT_EQ(c[0].Pontos.front(), (plat::Ponto{50, 75})); // the start node
        EXPECT_EQ(c[0].Pontos.size(), 5u);                     // start, three stations, zero
        EXPECT_EQ(c[2].Pontos.back(), (plat::Ponto{150, 75})); // the end node
        for (int k = 0; k < 2; ++k) {
            const plat::Ponto zero = c[k].Pontos.back();
            EXPECT_EQ(c[k + 1].Pontos.front(), zero);
            EXPECT_EQ(zero.Y, 75);
            EXPECT_NEAR(zero.X, zeros[k], 1.0) << k;
        }
        // The largest value (2) is drawn 20 pixels off the axis.
        EXPECT_EQ(std::abs(c[0].Pontos[2].Y - 75), 20);
        EXPECT_EQ(std::abs(c[1].Pontos[2].Y - 75), 20);
        EXPECT_EQ(c[0].Pontos[2].Y - 75, -(c[1].Pontos[2].Y - 75));

        const auto linhas = cena.DoTipo(TipoPrimitiva::Linha);
        if (estilo == 0) {
            EXPECT_TRUE(linhas.empty());
            continue;
        }
        ASSERT_EQ(linhas.size(), 10u); // 0, 10, .. 90: the one at 100 would pass the last station
        for (const auto& l : linhas) {
            EXPECT_EQ(l.Pontos[0].Y, 75);
            const bool positivo = l.Pontos[0].X <= zeros[0] || l.Pontos[0].X > zeros[1];
            EXPECT_EQ(l.Pen.Color, plat::Cor(positivo ? Positivo : Negativo)) << l.Pontos[0].X;
        }
    }
}

// Which bars show a diagram and values: a bar whose values are all tiny, and a bar at 5 % of
// the largest value with the small-value rule on at 10 %.
TEST_F(DesenhoResultados, ValoresPequenosNosDoisEstilos) {
    Barra(-50, 0, 0, 0);
    Barra(0, 30, 50, 30);
    v->Exibir->ValoresDiagramas = 1;
    v->Exibir->FatorParaExibirValorDiagramaPequeno = 10;
    const struct Caso {
        bool planoTela;
        bool pequenos;
        float segunda; // the second bar's value; the first bar's is 10
        std::size_t contornos, textos;
    } casos[] = {
        {false, false, 0.0005f, 1, 2}, {true, false, 0.0005f, 2, 2}, {false, true, 0.5f, 1, 2},
        {true, true, 0.5f, 2, 2},      {false, false, 0.5f, 2, 4},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.planoTela << k.pequenos << k.segunda);
        v->Exibir->DesenharDiagramaPlanoTela = k.planoTela;
        v->Exibir->ExibirValoresDosDiagramasPequenos = k.pequenos;
        Diagrama(S_Diagrama::Normal, {{10, 10}, {k.segunda, k.segunda}});
        Desenhar();
        EXPECT_EQ(Contornos().size(), k.contornos);
        EXPECT_EQ(cena.DoTipo(TipoPrimitiva::Texto).size(), k.textos);
    }
}

// The deformed shape: drawn station by station only when the set has one array per bar, and
// each bar's end displacements are left on its end nodes.
TEST_F(DesenhoResultados, DeformadaSoComUmConjuntoPorBarra) {
    Barra(-50, 0, 0, 0);
    Barra(0, 0, 50, 0);
    CPonto* meio = Geo().Barras.Barra(0)->NoFinal;
    const std::vector<float> curva = {0, 0, 0, 0, 1, 0, 0, 2, 0}; // three stations
    Diagrama(S_Diagrama::Deformada, {curva});
    Desenhar();
    EXPECT_TRUE(cena.DoTipo(TipoPrimitiva::Linha).empty());
    EXPECT_EQ(meio->Deslocamentos[1], 0.0f);

    Diagrama(S_Diagrama::Deformada, {curva, {0, 2, 0, 0, 1, 0, 0, 0, 0}});
    Desenhar();
    const auto linhas = cena.DoTipo(TipoPrimitiva::Linha);
    ASSERT_EQ(linhas.size(), 4u);
    for (const auto& l : linhas)
        EXPECT_EQ(l.Pen.Color, plat::Cor(Deformada));
    // Scale 10 x FatorDiagrama: the first bar's end moves 20 units along Y.
    EXPECT_EQ(std::abs(linhas[1].Pontos[1].Y - 75), 20);
    EXPECT_EQ(linhas[1].Pontos[1].X, 100);
    EXPECT_EQ(meio->Deslocamentos[1], 2.0f);
    EXPECT_EQ(Geo().Barras.Barra(1)->NoFinal->Deslocamentos[1], 0.0f);
}

// The columns tab: each visible node of the selected column circled, its ratio written in the
// colour of its band ("?" for none); the scene draws it instead of the diagrams.
TEST_F(DesenhoResultados, ValoresDoPilarNaCena) {
    for (int i = 0; i < 4; ++i)
        Barra(-60 + 30 * i, 0, -30 + 30 * i, 0);
    CPilar1* pilar = v->Modelo->Pilares.Adicionar("Pilar 1");
    const float razoes[] = {1.1f, 1.4f, 1.5f, -1.0f};
    for (int i = 0; i < 4; ++i)
        pilar->AdicionarNo(Geo().Nos.No(i)->Id)->Razao = razoes[i];
    Diagrama(S_Diagrama::Normal, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    v->OnMensagemGfx = [](const std::string& nome, const void*) {
        return nome == "PEGAR_pc_Result_esq_INDEX" ? 1 : 0;
    };
    cena.Limpar();
    v->ProjetarModelo();
    v->DesenharCena();
    EXPECT_TRUE(cena.DoTipo(TipoPrimitiva::Poligono).empty());
    int circulos = 0;
    for (const auto& e : cena.DoTipo(TipoPrimitiva::Elipse))
        circulos += e.Pen.Color == plat::clBlue && e.Pen.Width == 2;
    EXPECT_EQ(circulos, 4);
    std::vector<std::pair<std::string, plat::Cor>> textos;
    for (const auto& t : cena.DoTipo(TipoPrimitiva::Texto))
        if (t.Pontos[0].Y == 75 - 5) textos.push_back({t.Texto, t.Font.Color});
    const std::vector<std::pair<std::string, plat::Cor>> esperados = {
        {"1.1", plat::clGreen}, {"1.4", plat::clBlue}, {"1.5", plat::clRed}, {"?", plat::clRed}};
    EXPECT_EQ(textos, esperados);
}

// A set with fewer arrays than bars, or a single station on a bar, draws what it holds and
// nothing past it.
TEST_F(DesenhoResultados, ConjuntoCurtoOuDeUmaEstacao) {
    Barra(-50, 0, 0, 0);
    Barra(0, 0, 50, 0);
    for (bool planoTela : {false, true}) {
        v->Exibir->DesenharDiagramaPlanoTela = planoTela;
        Diagrama(S_Diagrama::Normal, {{5}});
        Desenhar();
        const auto c = Contornos();
        ASSERT_EQ(c.size(), 1u) << planoTela;
        EXPECT_EQ(c[0].Pontos.size(), 3u); // start, the one station, end
        Diagrama(S_Diagrama::Deformada, {{0, 1, 0}, {}});
        Desenhar();
        EXPECT_TRUE(cena.DoTipo(TipoPrimitiva::Linha).empty());
    }
}
