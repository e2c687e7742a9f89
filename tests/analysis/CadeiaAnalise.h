#pragma once
// The whole-chain fixture: a model in the editor, "ANAL" writing the input set through the
// view's operations and the real analysis library running on it from a program folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "C_ModeloResultados.h"
#include "HarnessAnalise.h"
#include "Sistema.h"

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
    // A frame bar with a W 200's section (cm; `iz` its weak axis, or as strong as its other).
    CLinha* BarraW200(float x1, float y1, float z1, float x2, float y2, float z2, float iz = 330) {
        CLinha* b = Barra(x1, y1, z1, x2, y2, z2);
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = 34.2f, d.Iy = 2611, d.Iz = iz, d.Ix = 7.65f;
        return b;
    }
    // A truss bar (cm, kgf) of the given area.
    CLinha* BarraDeTrelica(float x1, float y1, float z1, float x2, float y2, float z2, double area) {
        CLinha* b = Geo().Barras.Barra(HarnessComandos::Barra(x1, y1, z1, x2, y2, z2, 3));
        b->ModuloElasticidade = E;
        b->Dimensionamento->Area = static_cast<float>(area);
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
        std::string linhas;
        for (const std::string& l : Mensagens.Linhas)
            linhas += plat::AnsiParaUtf8(l) + "\n";
        ASSERT_TRUE(v->Modelo->Analisado) << linhas;
        resultados = std::make_unique<CModeloResultados>(*v->Modelo, WorkSpace() + ArquivosAnalise::NomeBase);
    }
    // One bar along X under q in state 0 with the given supports, analysed in one combination.
    CLinha* VigaAnalisada(float L, float q, std::array<int, 6> inicio, std::array<int, 6> fim) {
        CLinha* b = Barra(0, 0, 0, L, 0, 0);
        Vincular(b->NoInicial, inicio);
        Vincular(b->NoFinal, fim);
        Distribuida(b, q);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Analisar();
        return b;
    }
    // A simply supported beam of two bars along X under q in state 0.
    std::pair<CLinha*, CLinha*> BiapoiadaDeDuasBarras(float L, float q) {
        CLinha* b1 = Barra(0, 0, 0, L / 2, 0, 0);
        CLinha* b2 = Barra(L / 2, 0, 0, L, 0, 0);
        Vincular(b1->NoInicial, {1, 1, 1, 1, 0, 0});
        Vincular(b2->NoFinal, {0, 1, 1, 0, 0, 0});
        Distribuida(b1, q);
        Distribuida(b2, q);
        return {b1, b2};
    }
    // The same, analysed in one combination.
    std::pair<CLinha*, CLinha*> VigaBiapoiadaDeDuasBarras(float L, float q) {
        const auto barras = BiapoiadaDeDuasBarras(L, q);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Analisar();
        return barras;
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

    // One combination "C1" of state 0, copied to second order in at most `ciclos` cycles to 0.1 %,
    // the copies' displacement files written.
    void CombinacaoEmSegundaOrdem(int ciclos) {
        Combinacao("C1", {{0, 1.0f, 1.0f}})->SegundaOrdem = true;
        v->Modelo->Opcoes.AnaliseSegundaOrdem = 1;
        v->Modelo->Opcoes.MaxCiclos = ciclos;
        v->Modelo->Opcoes.ToleranciaConvergencia = 0.001f;
        std::memset(v->Modelo->TextoRelatorio, '1', 50);
    }
    // A copy of the sample project opened, with the second-order options of these tests; the
    // caller marks the combinations to copy.
    void AbrirExemploEmSegundaOrdem() {
        std::string projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(std::string(QM_EXAMPLES_DIR) + "/portico.bw3", projeto));
        ASSERT_EQ(v->AbrirArquivo(projeto, 1), 0);
        ASSERT_EQ(v->Modelo->Combinacoes.Count(), 2);
        v->Modelo->Opcoes.AnaliseSegundaOrdem = 1;
        v->Modelo->Opcoes.MaxCiclos = 10;
        v->Modelo->Opcoes.ToleranciaConvergencia = 0.01f;
    }
    // The sample's column base moments in a converged copy: the linear ones amplified a little.
    void MomentosDaBaseAmplificados(int linear, int copia, double maximo) {
        const auto l = Valores(".vsol" + std::to_string(linear)), s = Valores(".vsol" + std::to_string(copia));
        ASSERT_EQ(s.size(), l.size());
        for (int b : {0, 3}) {
            const int base = b == 0 ? 0 : 6; // the left column starts at its base, the right one ends there
            const double ml = std::hypot(l[b * 12 + base + 4], l[b * 12 + base + 5]);
            const double mn = std::hypot(s[b * 12 + base + 4], s[b * 12 + base + 5]);
            EXPECT_GT(ml, 1.0) << linear << " " << b;
            EXPECT_GT(mn, ml * 0.999) << linear << " " << b;
            EXPECT_LT(mn, ml * maximo) << linear << " " << b;
        }
    }

    std::unique_ptr<CModeloResultados> resultados;

    // The values of a result file after its count.
    std::vector<float> Valores(const std::string& ext) {
        std::string s;
        EXPECT_TRUE(plat::LerArquivoInteiro(WorkSpace() + ArquivosAnalise::NomeBase + ext, s)) << ext;
        std::vector<float> v(s.size() / 4);
        std::memcpy(v.data(), s.data(), v.size() * 4);
        return v.empty() ? v : std::vector<float>(v.begin() + 1, v.end());
    }
};

