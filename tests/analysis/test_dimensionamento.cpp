// The member design run: what it hands the profiles library (a recording double here) after a
// real analysis, its answers, and the design record's ratio readers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "CadeiaAnalise.h"
#include "U_unidades.h"
#include "perfis_teste.h"

namespace {

class Dimensionamento : public CadeiaAnalise {
protected:
    void SetUp() override {
        CadeiaAnalise::SetUp();
        Carregar("completa");
        ASSERT_NE(estado, nullptr);
        *estado = EstadoPerfisTeste{};
    }
    void TearDown() override {
        UnidadeComprimentoAtual = UNID_CM;
        CadeiaAnalise::TearDown();
    }
    void Carregar(const char* variante) {
        CModelo& m = *v->Modelo;
        m.ModuloPerfis.Liberar();
        estado = nullptr;
        if (!variante) return;
        ASSERT_TRUE(m.ModuloPerfis.Carregar("bwPerfis.dll", std::string(QM_PERFIS_TESTE) + "/" + variante))
            << m.ModuloPerfis.Erro();
        if (auto f = reinterpret_cast<EstadoPerfisTeste* (*)()>(m.ModuloPerfis.Simbolo("TesteEstado"))) estado = f();
    }
    void SelecionarTudo() {
        for (int i = 0; i < Geo().Barras.Count(); ++i)
            Geo().Barras.Barra(i)->Selecionado = true;
    }
    // What the library received for a bar, by its position.
    const RegistroVisto* Visto(const CLinha* b) const {
        for (const RegistroVisto& r : estado->Registros)
            if (r.Dados.NumeroBarra == Geo().Barras.IndexOf(b) + 1) return &r;
        return nullptr;
    }
    CGeometria& Geo() const { return v->Modelo->Geometria; }
    void Momento(CPonto* no, int componente, float valor) {
        auto* c = new CCConcentrada(no);
        c->M[componente] = valor;
        v->Modelo->Carregamentos.Concentradas.Add(c);
    }

    bool Mostrou(std::string_view texto) const {
        for (const auto& m : ui.Mostrados())
            if (m.texto.find(texto) != std::string::npos) return true;
        return false;
    }

    EstadoPerfisTeste* estado = nullptr;
};

// Missing library or entries are refused in order, before anything is done; no bar or no
// combination designs nothing; a concrete element among the selected bars stops the run.
TEST_F(Dimensionamento, RecusasEResultadosSemChamada) {
    CLinha* b = Barra(0, 0, 0, 300, 0, 0);
    b->Selecionado = true;
    const struct {
        const char* variante;
        int resultado;
    } recusas[] = {{nullptr, -3}, {"sem_setvar", -4}, {"sem_dimensionar", -5}, {"sem_getvar", -6}};
    for (const auto& c : recusas) {
        Carregar(c.variante);
        EXPECT_EQ(v->Modelo->Dimensionar(2), c.resultado) << (c.variante ? c.variante : "none");
    }
    Carregar("completa");
    *estado = EstadoPerfisTeste{};
    EXPECT_EQ(v->Modelo->Dimensionar(2), 0); // no combination in the model
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    b->Selecionado = false;
    EXPECT_EQ(v->Modelo->Dimensionar(2), 0);
    EXPECT_EQ(estado->Chamadas, 0);

    CLinha* concreto = Barra(0, 100, 0, 300, 100, 0);
    concreto->Tipo = 7;
    b->Selecionado = concreto->Selecionado = true;
    EXPECT_EQ(v->Modelo->Dimensionar(2), 0);
    EXPECT_TRUE(Mostrou("Esta ação não é válida para elementos do tipo Elemento de Concreto"));
    EXPECT_EQ(estado->Chamadas, 0);
    // Refreshing the whole model leaves concrete elements and composite beams out quietly.
    ui.LimparMostrados();
    concreto->Selecionado = true;
    EXPECT_EQ(v->Modelo->Dimensionar(5), 1);
    EXPECT_FALSE(Mostrou("Esta ação não é válida"));
    ASSERT_EQ(estado->Registros.size(), 1u);
    EXPECT_EQ(estado->Registros[0].Dados.NumeroBarra, 1);
    EXPECT_FALSE(concreto->Selecionado);
}

// A real analysis of small members, then a design run: the moment coefficients follow the
// steel code's cases, the axial forces reach the library with tension positive, and every
// combination's entry is there.
TEST_F(Dimensionamento, CoeficientesEEsforcosAposAnalise) {
    const auto forte = [](CLinha* b, bool emY) {
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Iy = emY ? 20000 : 5000;
        d.Iz = emY ? 5000 : 20000;
    };
    // Simply supported beam of two bars under a uniform load: one member of 600.
    CLinha* v1 = Barra(0, 0, 0, 300, 0, 0);
    CLinha* v2 = Barra(300, 0, 0, 600, 0, 0);
    Vincular(v1->NoInicial, {1, 1, 1, 1, 0, 0});
    Vincular(v2->NoFinal, {0, 1, 1, 0, 0, 0});
    Distribuida(v1, -0.5f);
    Distribuida(v2, -0.5f);
    // Cantilever with a tip load.
    CLinha* balanco = Barra(1000, 0, 0, 1300, 0, 0);
    Vincular(balanco->NoInicial, {1, 1, 1, 1, 1, 1});
    Concentrada(balanco->NoFinal, 2, -100, 0);
    // Simply supported beams bent in double curvature by equal end moments (about global Y,
    // the bars' local y): one strong about y, one strong about z.
    CLinha* curvaY = Barra(2000, 0, 0, 2600, 0, 0);
    CLinha* curvaZ = Barra(3000, 0, 0, 3600, 0, 0);
    for (CLinha* b : {curvaY, curvaZ}) {
        Vincular(b->NoInicial, {1, 1, 1, 1, 0, 0});
        Vincular(b->NoFinal, {0, 1, 1, 0, 0, 0});
        Momento(b->NoInicial, 1, 5000);
        Momento(b->NoFinal, 1, 5000);
    }
    // A column under its top load and a hanger under its bottom load.
    CLinha* pilar = Barra(5000, 0, 0, 5000, 0, 300);
    Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
    Concentrada(pilar->NoFinal, 2, -1000, 0);
    CLinha* tirante = Barra(6000, 0, 300, 6000, 0, 0);
    Vincular(tirante->NoInicial, {1, 1, 1, 1, 1, 1});
    Concentrada(tirante->NoFinal, 2, -500, 0);
    for (CLinha* b : {v1, v2, balanco, curvaY})
        forte(b, true);
    forte(curvaZ, false);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Combinacao("C2", {{0, 2.0f, 1.0f}});
    Analisar();

    SelecionarTudo();
    ASSERT_EQ(v->Modelo->Dimensionar(2), 1);
    EXPECT_EQ(estado->Modo, 2);
    ASSERT_EQ(estado->Registros.size(), 7u);
    const std::vector<std::tuple<int, int, double>> variaveis{{0, 1, 0.0}, {1, 0, 0.8}, {13, 0, 0.0}, {10, 0, 0.0}};
    ASSERT_EQ(estado->Variaveis.size(), variaveis.size());
    for (std::size_t i = 0; i < variaveis.size(); ++i) {
        EXPECT_EQ(estado->Variaveis[i].Variavel, std::get<0>(variaveis[i]));
        EXPECT_NEAR(estado->Variaveis[i].Real, std::get<2>(variaveis[i]), 1e-6);
    }
    EXPECT_EQ(estado->Lidas, std::vector<int>{12});

    const struct {
        const char* nome;
        CLinha* barra;
        float cb, cmy, comprimento;
    } casos[] = {
        // 12.5 / (2.5 + 3 x 0.75 + 4 + 3 x 0.75); the load between the ends makes Cm 1.0.
        {"uniform load", v1, 12.5f / 11.0f, 1.0f, 600},
        {"uniform load, second bar", v2, 12.5f / 11.0f, 1.0f, 600},
        // A free end: 1.0, not the 1.67 of the moment distribution.
        {"cantilever", balanco, 1.0f, 0.6f, 300},
        // Double curvature: Cb 12.5 / (2.5 + 1.5 + 0 + 1.5), Cm 0.6 - 0.4 x 1 = 0.2.
        {"double curvature about the strong axis", curvaY, 12.5f / 5.5f, 0.2f, 600},
        // The moments are about the weak axis: nothing for lateral-torsional buckling.
        {"double curvature about the weak axis", curvaZ, 1.0f, 0.2f, 600},
    };
    for (const auto& c : casos) {
        const RegistroVisto* r = Visto(c.barra);
        ASSERT_NE(r, nullptr) << c.nome;
        EXPECT_NEAR(r->Dados.Cb, c.cb, 1e-3) << c.nome;
        EXPECT_NEAR(r->Dados.Cmy, c.cmy, 1e-3) << c.nome;
        EXPECT_NEAR(r->Dados.ComprimentoMembro, c.comprimento, 1e-3) << c.nome;
        EXPECT_NEAR(c.barra->Dimensionamento->Cb, c.cb, 1e-3) << c.nome;
        ASSERT_EQ(r->Esforcos.size(), 2u) << c.nome;
    }

    // Tension positive in every combination: the column is compressed, the hanger pulled.
    const RegistroVisto* p = Visto(pilar);
    const RegistroVisto* t = Visto(tirante);
    ASSERT_TRUE(p && t);
    for (int k = 0; k < 2; ++k) {
        const float gama = k == 0 ? 1.0f : 2.0f;
        EXPECT_NEAR(p->Esforcos[k].NMin, -1000 * gama, 1e-2);
        EXPECT_EQ(p->Esforcos[k].NMax, 0.0f);
        EXPECT_NEAR(t->Esforcos[k].NMax, 500 * gama, 1e-2);
        EXPECT_EQ(t->Esforcos[k].NMin, 0.0f);
    }
    // The bars took the library's answers.
    EXPECT_TRUE(v->Modelo->BarraDimensionada(*pilar));
    EXPECT_FLOAT_EQ(MaiorRazaoDimensionamento(*pilar->Dimensionamento), 0.5f);
}

// Section values travel in cm² and cm⁴ and come back in the model's units; a change counts
// relative to the value, so a section handed back as it went (or with a float's last bit
// changed) is no change, and a real one is.
TEST_F(Dimensionamento, SecaoEmCmEMudancaRelativa) {
    UnidadeComprimentoAtual = UNID_M;
    CLinha* b = Barra(0, 0, 0, 3, 0, 0);
    S_DadosDimensionamento& d = *b->Dimensionamento;
    d.Area = 0.01f;
    d.Iy = 1.2345678e-3f; // 123456.78 cm4: a float step there is about 0.008 cm4
    b->Selecionado = true;
    const struct {
        float fator;
        bool ulp;
        int resultado;
    } casos[] = {{1.0f, false, 1}, {1.0f, true, 1}, {1.000005f, false, 1}, {1.00002f, false, 2}, {1.5f, false, 2}};
    for (const auto& c : casos) {
        d.Area = 0.01f;
        estado->FatorArea = c.fator;
        estado->SomarUlpIy = c.ulp;
        EXPECT_EQ(v->Modelo->Dimensionar(4), c.resultado) << c.fator << " " << c.ulp;
        ASSERT_FALSE(estado->Registros.empty());
        EXPECT_NEAR(estado->Registros.back().Dados.Area, 100.0f, 1e-3);
        EXPECT_NEAR(d.Area, 0.01f * c.fator, 1e-8);
    }
    EXPECT_EQ(estado->Modo, 4);
    EXPECT_EQ(estado->Unidades[0], UNID_M);
}

} // namespace
