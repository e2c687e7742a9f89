// The whole analysis chain: a model in the editor, "ANAL" writing the input set through the
// view's operations, the real analysis library running on it, and the editor's result readers
// bringing the results back, checked against closed forms and equilibrium.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "C_ModeloResultados.h"
#include "F_SMaximas.h"
#include "FormatarValor.h"
#include "Texto.h"
#include "U_unidades.h"

#include <QLabel>
#include <QTableWidget>
#include "Sistema.h"
#include "HarnessAnalise.h"

namespace fs = std::filesystem;

namespace {

constexpr float E = 2.05e6f, G = 7.9e5f; // kgf/cm²
constexpr float A = 50, Iy = 5000, Iz = 20000, Ix = 100;

class CadeiaAnalise : public HarnessAnalise {
protected:
    void SetUp() override {
        HarnessAnalise::SetUp();
        InstalarBiblioteca(QM_SEGORA);
        ASSERT_TRUE(biblioteca.Carregar(ArquivosAnalise::NomeBibliotecaAnalise));
    }

    // A frame bar (cm, kgf) with the section above.
    CLinha* Barra(float x1, float y1, float z1, float x2, float y2, float z2) {
        CLinha* b = Geo().Barras.Barra(HarnessComandos::Barra(x1, y1, z1, x2, y2, z2, 4));
        b->ModuloElasticidade = E;
        b->ModuloCisalhamento = G;
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = A, d.Iy = Iy, d.Iz = Iz, d.Ix = Ix;
        return b;
    }
    static void Vincular(CPonto* no, std::array<int, 6> codigos) {
        std::copy(codigos.begin(), codigos.end(), no->Restricoes);
    }
    void Distribuida(CLinha* b, float q, int estado = 0) {
        ASSERT_TRUE(v->Modelo->Carregamentos.Distribuidas.AdicionarForca(q, q, 7, 1, estado, b));
    }
    void Concentrada(CPonto* no, int componente, float valor, int estado) {
        auto* c = new CCConcentrada(no);
        c->F[componente] = valor;
        c->Estado = estado;
        v->Modelo->Carregamentos.Concentradas.Add(c);
    }
    S_Combinacao* Combinacao(const char* nome, std::initializer_list<std::tuple<int, float, float>> estados) {
        S_Combinacao* c = v->Modelo->AdicionarCombinacao(nome);
        for (auto [e, gama, psi0] : estados) {
            c->Ativo[e] = true;
            c->Gama[e] = gama;
            c->Psi0[e] = psi0;
            c->Psi12[e] = 1.0f;
        }
        return c;
    }
    void Analisar() {
        Executar({"ANAL"});
        ASSERT_TRUE(v->Modelo->Analisado) << (Mensagens.Linhas.empty() ? "" : Mensagens.Linhas.back());
        resultados = std::make_unique<CModeloResultados>(*v->Modelo, WorkSpace() + ArquivosAnalise::NomeBase);
    }
    // A node's displacement component from the combination's summary file (node list order).
    float Deslocamento(int combinacao, const CPonto* no, int componente) {
        std::string s;
        EXPECT_TRUE(
            plat::LerArquivoInteiro(WorkSpace() + "Analise.rDeslHip" + std::to_string(combinacao + 1), s));
        std::int32_t nn, ndf;
        std::memcpy(&nn, s.data(), 4);
        std::memcpy(&ndf, s.data() + 4, 4);
        const int i = Geo().Nos.IndexOf(no);
        float v = 0;
        if (i >= 0 && i < nn && s.size() >= 8 + 4u * nn * ndf)
            std::memcpy(&v, s.data() + 8 + 4 * (i * ndf + componente), 4);
        return v;
    }

    std::unique_ptr<CModeloResultados> resultados;
};

} // namespace

TEST_F(CadeiaAnalise, VigaBiapoiadaMomentoReacoesEFlecha) {
    // Two bars of a simply supported beam under q downwards: qL²/8 at midspan, qL/2 at each
    // support, 5qL⁴/384EI of deflection. Along X the vertical is local z (bending about y).
    const float L = 600, q = -0.5f;
    CLinha* b1 = Barra(0, 0, 0, L / 2, 0, 0);
    CLinha* b2 = Barra(L / 2, 0, 0, L, 0, 0);
    ASSERT_EQ(b1->NoFinal, b2->NoInicial);
    Vincular(b1->NoInicial, {1, 1, 1, 1, 0, 0});
    Vincular(b2->NoFinal, {0, 1, 1, 0, 0, 0});
    Distribuida(b1, q);
    Distribuida(b2, q);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();

    resultados->LerEsforcosBarras(0);
    const double m = std::fabs(q) * L * L / 8;
    EXPECT_NEAR(std::fabs(b1->Resultados[10]), m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b2->Resultados[4]), m, 1e-3 * m);
    EXPECT_NEAR(b1->Resultados[4], 0.0, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b1->Resultados[2]), std::fabs(q) * L / 2, 1e-3);
    resultados->LerReacoes(0);
    EXPECT_NEAR(b1->NoInicial->Deslocamentos[2], -q * L / 2, 1e-2);
    EXPECT_NEAR(b2->NoFinal->Deslocamentos[2], -q * L / 2, 1e-2);
    const double flecha = 5.0 * q * std::pow(L, 4) / (384.0 * E * Iy);
    EXPECT_NEAR(Deslocamento(0, b1->NoFinal, 2), flecha, 1e-3 * std::fabs(flecha));
}

TEST_F(CadeiaAnalise, VigaBiengastadaMomentosDeEngastamento) {
    const float L = 500, q = -1.2f;
    CLinha* b = Barra(0, 0, 0, L, 0, 0);
    Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
    Vincular(b->NoFinal, {1, 1, 1, 1, 1, 1});
    Distribuida(b, q);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    resultados->LerEsforcosBarras(0);
    const double m = std::fabs(q) * L * L / 12;
    EXPECT_NEAR(std::fabs(b->Resultados[4]), m, 1e-3 * m);
    EXPECT_NEAR(std::fabs(b->Resultados[10]), m, 1e-3 * m);
    EXPECT_LT(b->Resultados[4] * b->Resultados[10], 0.0f);
    resultados->LerReacoes(0);
    EXPECT_NEAR(std::fabs(b->NoInicial->Deslocamentos[4]), m, 1e-3 * m);
}

TEST_F(CadeiaAnalise, PorticoEmEquilibrioNaCombinacao) {
    // Fixed portal, a lateral load H in state 0 and a beam load q in state 1, combined with
    // ψ0 0.8 and 1: the reactions balance the ψ0-weighted loads in force and in moment.
    const float h = 400, L = 600, H = 1000, q = -2;
    CLinha* c1 = Barra(0, 0, 0, 0, 0, h);
    CLinha* viga = Barra(0, 0, h, L, 0, h);
    CLinha* c2 = Barra(L, 0, 0, L, 0, h);
    Vincular(c1->NoInicial, {1, 1, 1, 1, 1, 1});
    Vincular(c2->NoInicial, {1, 1, 1, 1, 1, 1});
    ASSERT_EQ(v->Modelo->Carregamentos.AdicionarEstado("Carga"), 1);
    Concentrada(c1->NoFinal, 0, H, 0);
    Distribuida(viga, q, 1);
    Combinacao("C1", {{0, 1.4f, 0.8f}, {1, 1.5f, 1.0f}});
    Combinacao("C2", {{1, 1.0f, 1.0f}});
    Analisar();

    const double hx = 0.8 * H, peso = q * L;
    for (int c = 0; c < 2; ++c) {
        resultados->LerReacoes(c);
        double fx = 0, fz = 0, my = 0;
        for (CPonto* no : {c1->NoInicial, c2->NoInicial}) {
            const float* r = no->Deslocamentos;
            fx += r[0];
            fz += r[2];
            my += r[4] - no->X * r[2] + no->Z * r[0];
        }
        const double cx = c == 0 ? hx : 0;
        EXPECT_NEAR(fx + cx, 0.0, 1e-2) << c;
        EXPECT_NEAR(fz + peso, 0.0, 1e-2) << c;
        EXPECT_NEAR(my + h * cx - (L / 2) * peso, 0.0, 1.0) << c;
    }
    // End forces: the beam's shear at its ends carries its load (γ·ψ0 = 1.5 in C1).
    resultados->LerEsforcosBarras(0);
    EXPECT_NEAR(std::fabs(viga->Resultados[2] + viga->Resultados[8]), 1.5 * std::fabs(peso), 1e-1);
}

// The extreme-results forms over the analysed simply supported beam of two bars: the rows
// hold the closed-form extremes, the bar offered first keeps a tie, and a row that no bar
// reaches keeps the form's initial texts.
TEST_F(CadeiaAnalise, FormulariosDeExtremosDaVigaBiapoiada) {
    const float L = 600, q = -0.5f;
    CLinha* b1 = Barra(0, 0, 0, L / 2, 0, 0);
    CLinha* b2 = Barra(L / 2, 0, 0, L, 0, 0);
    Vincular(b1->NoInicial, {1, 1, 1, 1, 0, 0});
    Vincular(b2->NoFinal, {0, 1, 1, 0, 0, 0});
    Distribuida(b1, q);
    Distribuida(b2, q);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    const auto texto = [](double v) { return FormatarValor(v); };

    // The headers follow the units of creation; a later change does not touch them.
    TFrm_DMaximo d;
    TFrm_SMaximas s;
    UnidadeComprimentoAtual = UNID_M;
    EXPECT_EQ(plat::QStringParaAnsi(d.Label3->text()), "Posição(cm)");
    EXPECT_EQ(plat::QStringParaAnsi(s.Rotulos[3]->text()), "Normal Compressão(kgf)");
    EXPECT_EQ(plat::QStringParaAnsi(s.Rotulos[8]->text()), "Momento em Y(kgf.cm)");
    UnidadeComprimentoAtual = UNID_CM;
    for (int l = 0; l < 7; ++l)
        for (int c = 0; c < 3; ++c) {
            if (l < 3) EXPECT_EQ(plat::QStringParaAnsi(d.Grid_DMaximo->item(l, c)->text()), "--");
            EXPECT_EQ(plat::QStringParaAnsi(s.Grid_SMaximas->item(l, c)->text()), "0");
        }

    if (!plat::ArquivoExiste(ArquivosAnalise::ArquivoDiagrama(WorkSpace() + ArquivosAnalise::NomeBase, 0, 0)))
        GTEST_SKIP() << "the analysis library writes no diagram files";

    // Largest displacements: the midspan deflection 5qL⁴/384EI, in mm, first reached at the
    // end of bar 1; nothing along X and Y. The diagram shown before is read back.
    resultados->LerDiagrama(0, S_Diagrama::MomentoY);
    d.Preencher(*resultados, {0, 1});
    const double flecha = 5.0 * std::fabs(q) * std::pow(L, 4) / (384.0 * E * Iy);
    EXPECT_EQ(d.Tabela.Celula(2, 0), texto(10 * flecha));
    EXPECT_EQ(d.Tabela.Celula(2, 1), "1");
    EXPECT_EQ(d.Tabela.Celula(2, 2), texto(L / 2));
    EXPECT_EQ(plat::QStringParaAnsi(d.Grid_DMaximo->item(2, 0)->text()), texto(10 * flecha));
    for (int l : {0, 1})
        EXPECT_EQ(d.Tabela.Celula(l, 1), "--") << l;
    EXPECT_EQ(v->Modelo->DiagramaAtual.Tipo, S_Diagrama::MomentoY);

    // Largest forces: qL²/8 at midspan and qL/2 at the supports; offered the other way
    // round, the other bar reaches them first.
    s.Preencher(*resultados, {0, 1}, 0);
    EXPECT_EQ(s.Tabela.Celula(5, 0), texto(std::fabs(q) * L * L / 8));
    EXPECT_EQ(s.Tabela.Celula(5, 1), "1");
    EXPECT_EQ(s.Tabela.Celula(5, 2), texto(L / 2));
    EXPECT_EQ(s.Tabela.Celula(3, 0), texto(std::fabs(q) * L / 2));
    EXPECT_EQ(s.Tabela.Celula(3, 1), "1");
    EXPECT_EQ(s.Tabela.Celula(3, 2), texto(0));
    for (int l : {0, 1, 2, 6})
        EXPECT_EQ(s.Tabela.Celula(l, 1), "0") << l;
    TFrm_SMaximas invertida;
    invertida.Preencher(*resultados, {1, 0}, 0);
    EXPECT_EQ(invertida.Tabela.Celula(5, 1), "2");
    EXPECT_EQ(invertida.Tabela.Celula(5, 2), texto(0));
    EXPECT_EQ(invertida.Tabela.Celula(3, 1), "2");
    EXPECT_EQ(invertida.Tabela.Celula(3, 2), texto(L / 2));
}
