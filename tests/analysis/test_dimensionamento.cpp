// The member design run: what it hands the profiles library (a recording double here) after a
// real analysis, its answers, and the design record's ratio readers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

// Moment coefficients from the moment diagrams of the combinations (15 stations per bar, as
// the analysis writes them): the steel code's cases, each member apart in one model.
TEST_F(Dimensionamento, CoeficientesDosMomentos) {
    // Strong axis about local y (the bending of a level bar under a vertical load) or z.
    const auto forte = [](CLinha* b, bool emY) {
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Iy = emY ? 20000 : 5000;
        d.Iz = emY ? 5000 : 20000;
        return b;
    };
    const float q = 0.5f, P = 100, M = 5000;
    const auto biapoiada = [this](CLinha* b) {
        Vincular(b->NoInicial, {1, 1, 1, 1, 0, 0});
        Vincular(b->NoFinal, {0, 1, 1, 0, 0, 0});
    };
    struct Caso {
        const char* nome;
        std::vector<CLinha*> barras;                // one member, in order along it
        std::function<float(float x)> momento; // about local y at x along the member
        float cb, cmy, comprimento;
    };
    std::vector<Caso> casos;
    float y = 0;
    const auto viga = [&](int barras, bool emY) {
        y += 1000;
        std::vector<CLinha*> v;
        for (int i = 0; i < barras; ++i)
            v.push_back(forte(Barra(600.0f * i / barras, y, 0, 600.0f * (i + 1) / barras, y, 0), emY));
        return v;
    };
    {
        // Two bars of one member under a uniform load: 12.5 / (2.5 + 3 x 0.75 + 4 + 3 x 0.75);
        // the load between the ends makes Cm 1.0 (0.6 from the end moments alone).
        auto v = viga(2, true);
        Vincular(v[0]->NoInicial, {1, 1, 1, 1, 0, 0});
        Vincular(v[1]->NoFinal, {0, 1, 1, 0, 0, 0});
        for (CLinha* b : v)
            Distribuida(b, -q);
        casos.push_back({"uniform load", v, [=](float x) { return q * x * (600 - x) / 2; }, 12.5f / 11.0f, 1.0f, 600});
    }
    {
        // A free end: 1.0, not the 1.67 of the moment distribution.
        auto v = viga(1, true);
        Vincular(v[0]->NoInicial, {1, 1, 1, 1, 1, 1});
        Concentrada(v[0]->NoFinal, 2, -P, 0);
        casos.push_back({"cantilever", v, [=](float x) { return -P * (600 - x); }, 1.0f, 0.6f, 600});
    }
    for (bool emY : {true, false}) {
        // Equal end moments bending the member in double curvature: Cb 12.5 / (2.5 + 1.5 +
        // 0 + 1.5) about the strong axis, nothing when they are about the weak one; Cm 0.2.
        auto v = viga(1, emY);
        biapoiada(v[0]);
        Momento(v[0]->NoInicial, 1, M);
        Momento(v[0]->NoFinal, 1, M);
        casos.push_back({emY ? "double curvature about the strong axis" : "double curvature about the weak axis", v,
                         [=](float x) { return -M + 2 * M * x / 600; }, emY ? 12.5f / 5.5f : 1.0f, 0.2f, 600});
    }
    {
        // Single curvature under equal end moments: Cb 1.0 and Cm 1.0.
        auto v = viga(1, true);
        biapoiada(v[0]);
        Momento(v[0]->NoInicial, 1, M);
        Momento(v[0]->NoFinal, 1, -M);
        casos.push_back({"single curvature", v, [=](float) { return M; }, 1.0f, 1.0f, 600});
    }

    // The diagrams of the one combination: moments about y from each case, none about x or z.
    CListaLinhas& barras = Geo().Barras;
    constexpr int estacoes = 15;
    std::vector<float> momY{estacoes}, nada{estacoes};
    for (int i = 0; i < barras.Count(); ++i) {
        const CLinha* b = barras.Barra(i);
        for (const Caso& c : casos) {
            float inicio = 0;
            for (const CLinha* o : c.barras) {
                if (o == b)
                    for (int k = 0; k < estacoes; ++k)
                        momY.push_back(c.momento(inicio + b->Comprimento() * k / (estacoes - 1)));
                inicio += o->Comprimento();
            }
        }
        nada.insert(nada.end(), estacoes, 0.0f);
    }
    ASSERT_EQ(momY.size(), nada.size());
    for (int t : {S_Diagrama::Torcao, S_Diagrama::MomentoY, S_Diagrama::MomentoZ}) {
        const std::vector<float>& valores = t == S_Diagrama::MomentoY ? momY : nada;
        ASSERT_TRUE(plat::GravarArquivoInteiro(
            ArquivosAnalise::ArquivoDiagrama(WorkSpace() + ArquivosAnalise::NomeBase, 0, t),
            std::string_view(reinterpret_cast<const char*>(valores.data()), valores.size() * 4)));
    }
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    SelecionarTudo();
    ASSERT_EQ(v->Modelo->Dimensionar(2), 1);
    for (const Caso& c : casos)
        for (CLinha* b : c.barras) {
            const RegistroVisto* r = Visto(b);
            ASSERT_NE(r, nullptr) << c.nome;
            EXPECT_NEAR(r->Dados.Cb, c.cb, 1e-3) << c.nome;
            EXPECT_NEAR(r->Dados.Cmy, c.cmy, 1e-3) << c.nome;
            EXPECT_NEAR(r->Dados.ComprimentoMembro, c.comprimento, 1e-3) << c.nome;
            EXPECT_NEAR(b->Dimensionamento->Cb, c.cb, 1e-3) << c.nome;
        }
}

// After a real analysis the design forces reach the library with tension positive, one entry
// per combination; the library's answers come back to the bars.
TEST_F(Dimensionamento, EsforcosAxiaisAposAnalise) {
    // A column with an arm at its top, and a hanger under the arm's tip carrying a load.
    CLinha* pilar = Barra(0, 0, 0, 0, 0, 300);
    Barra(0, 0, 300, 200, 0, 300);
    CLinha* tirante = Barra(200, 0, 300, 200, 0, 100);
    Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
    Concentrada(tirante->NoFinal, 2, -500, 0);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Combinacao("C2", {{0, 2.0f, 1.0f}});
    Analisar();
    SelecionarTudo();
    ASSERT_EQ(v->Modelo->Dimensionar(2), 1);
    EXPECT_EQ(estado->Modo, 2);
    EXPECT_EQ(estado->Registros.size(), 3u);
    const std::vector<std::pair<int, double>> variaveis{{0, 0.0}, {1, 0.8}, {13, 0.0}, {10, 0.0}};
    ASSERT_EQ(estado->Variaveis.size(), variaveis.size());
    for (std::size_t i = 0; i < variaveis.size(); ++i) {
        EXPECT_EQ(estado->Variaveis[i].Variavel, variaveis[i].first);
        EXPECT_NEAR(estado->Variaveis[i].Real, variaveis[i].second, 1e-6);
    }
    EXPECT_EQ(estado->Lidas, std::vector<int>{12});

    const RegistroVisto* p = Visto(pilar);
    const RegistroVisto* t = Visto(tirante);
    ASSERT_TRUE(p && t);
    ASSERT_EQ(p->Esforcos.size(), 2u);
    ASSERT_EQ(t->Esforcos.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(p->Esforcos[k].NMin, -500.0f * (k + 1), 1e-2);
        EXPECT_EQ(p->Esforcos[k].NMax, 0.0f);
        EXPECT_NEAR(t->Esforcos[k].NMax, 500.0f * (k + 1), 1e-2);
        EXPECT_EQ(t->Esforcos[k].NMin, 0.0f);
    }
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

namespace {

// The real profiles library of the program folder, after a real analysis: the chain reaches
// it whole and its answers come back; a profile it does not know leaves the bar not designed.
TEST_F(Dimensionamento, BibliotecaReal) {
    CModelo& m = *v->Modelo;
    m.ModuloPerfis.Liberar();
    ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
    CLinha* pilar = Barra(0, 0, 0, 0, 0, 300);
    CLinha* braco = Barra(0, 0, 300, 200, 0, 300);
    CLinha* tirante = Barra(200, 0, 300, 200, 0, 100);
    Vincular(pilar->NoInicial, {1, 1, 1, 1, 1, 1});
    Concentrada(tirante->NoFinal, 2, -500, 0);
    for (CLinha* b : {pilar, braco})
        std::snprintf(b->Dimensionamento->Perfil, sizeof b->Dimensionamento->Perfil, "%s", "W 150 13.0");
    std::snprintf(tirante->Dimensionamento->Perfil, sizeof tirante->Dimensionamento->Perfil, "%s", "XYZ 999");
    Combinacao("C1", {{0, 1.4f, 1.0f}});
    Analisar();
    SelecionarTudo();
    EXPECT_GE(m.Dimensionar(2), 1);
    EXPECT_TRUE(m.BarraDimensionada(*braco));
    EXPECT_TRUE(m.BarraDimensionada(*pilar));
    // The column's compression of 700 reaches the check.
    const float r = MaiorRazaoDimensionamento(*pilar->Dimensionamento);
    EXPECT_GT(r, 0.0f);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_FALSE(m.BarraDimensionada(*tirante));
    EXPECT_EQ(v->RazaoDimensionamento(*tirante), -1.0f);
}

} // namespace

namespace {

// A 10 cm cantilever of W 150 x 13.0 (fy 250) under a tip load, through the real analysis and
// the real profiles library, units cm and kgf. NBR 8800 5.4.3.1: along the web Aw = d·tw =
// 14.8·0.43 cm², h/tw = 27.5 < 1.10·√(5E/fy) = 69.6, VRd = 0.6·6.364·25/1.10 = 86.78 kN; the
// load 1.2·VRd gives VSd/VRd = 1.20 while the root moment is 0.475 of MRd = 96.4·25/1.10 kN·cm.
// The web lies in the plane of the load in both cases: a horizontal load with the strong axis
// about local z, and a vertical one with the section turned (strong axis about local y, as the
// model has it): the design keeps that orientation and changes no section value.
TEST_F(Dimensionamento, CortanteDoBalancoComAOrientacaoDoModelo) {
    CModelo& m = *v->Modelo;
    m.ModuloPerfis.Liberar();
    ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
    Geo().Barras.OrientacaoPerfil =
        reinterpret_cast<FuncaoBwOrientacao>(m.ModuloPerfis.Simbolo(NomeBwOrientacao));
    const double kgfPorKN = 100; // the program's units: 1 kN = 100 kgf
    const double VRd = 0.6 * 14.8 * 0.43 * 25 / 1.10, MRd = 96.4 * 25 / 1.10; // kN, kN·cm
    const float P = static_cast<float>(1.2 * VRd * kgfPorKN), L = 10;
    const struct {
        const char* nome;
        int componente; // of the tip load
        float Iy, Iz;
        bool emY; // the load bends the bar about its local y (shear along local z)
    } casos[] = {{"horizontal", 1, 82, 635, false}, {"vertical", 2, 635, 82, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        m.Carregamentos.Concentradas.ExcluirCargasEstado(0);
        m.Combinacoes.Limpar();
        Geo().Limpar();
        CLinha* b = Barra(0, 0, 0, L, 0, 0);
        S_DadosDimensionamento& d = *b->Dimensionamento;
        std::snprintf(d.Perfil, sizeof d.Perfil, "%s", "W 150 13.0");
        d.Area = 16.6f, d.Ix = 1.72f, d.Iy = c.Iy, d.Iz = c.Iz;
        d.ValorAco1 = 250, d.ValorAco2 = 400;
        Vincular(b->NoInicial, {1, 1, 1, 1, 1, 1});
        Concentrada(b->NoFinal, c.componente, -P, 0);
        Combinacao("C1", {{0, 1.0f, 1.0f}});
        Analisar();
        b->Selecionado = true;
        EXPECT_EQ(m.Dimensionar(2), 1); // no section value changed
        ASSERT_TRUE(m.BarraDimensionada(*b));
        EXPECT_FLOAT_EQ(d.Iy, c.Iy);
        EXPECT_FLOAT_EQ(d.Iz, c.Iz);
        EXPECT_NEAR(MaiorRazaoDimensionamento(d), 1.20, 0.003);
        // The governing design forces and their resistances stay in the record in the bar's
        // axes, where the analysis has them: the web's shear and the strong-axis moment go
        // with the plane of the load.
        const float vWeb = c.emY ? d.SolVz : d.SolVy, vOutra = c.emY ? d.SolVy : d.SolVz;
        const float mForte = c.emY ? d.SolMy : d.SolMz, mOutro = c.emY ? d.SolMz : d.SolMy;
        EXPECT_NEAR(std::fabs(vWeb), P, 1e-3 * P);
        EXPECT_NEAR(std::fabs(vOutra), 0.0f, 1e-3 * P);
        EXPECT_NEAR(std::fabs(mForte), P * L, 1e-3 * P * L);
        EXPECT_NEAR(std::fabs(mOutro), 0.0f, 1e-3 * P * L);
        EXPECT_NEAR((c.emY ? d.ResVz : d.ResVy) / kgfPorKN, VRd, 1e-3 * VRd);
        EXPECT_NEAR((c.emY ? d.ResMy : d.ResMz) / kgfPorKN, MRd, 1e-3 * MRd);
    }
}

} // namespace

namespace {

// Columns of W 200 x 26.6 (MR250) under axial force and end moments in single curvature
// (Cm = 1.0), through the real analysis and the real profiles library, bending in the strong
// plane with the section as the model has it, turned (strong axis about the bar's y) or not.
// Worked by hand from NBR 8800 with the catalogue's A 34.2, Ix 2611, Iy 330, rx 8.73, ry 3.10,
// It 7.65, Cw 32477, Wx 252.3, Zx 282.3:
// - 6 m braced at midheight out of its plane, P 300 kN, M 10 kN·m: Ne = 723.8 kN about the
//   weak axis over 3 m, χ = 0.6099, NcRd = 474.0 kN; Lb 3 m between λp 49.8 and λr 169.3,
//   MRd = 5471.6 kN·cm; B1 = 1 / (1 − 300 / 1431.6) = 1.265; 0.6328 + 8/9 · 0.2312 = 0.8383.
// - 4 m, P 150 kN, M 15 kN·m: Ne = 407.1 kN, χ = 0.4152, NcRd = 322.7 kN; MRd = 4823.3 kN·cm;
//   B1 = 1 / (1 − 150 / 3221.2) = 1.0488; 0.4648 + 8/9 · 0.3262 = 0.7547.
TEST_F(Dimensionamento, InteracaoDoPilarNasDuasOrientacoes) {
    CModelo& m = *v->Modelo;
    m.ModuloPerfis.Liberar();
    ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
    Geo().Barras.OrientacaoPerfil = reinterpret_cast<FuncaoBwOrientacao>(m.ModuloPerfis.Simbolo(NomeBwOrientacao));
    const float kgfPorKN = 100; // the program's units: 1 kN = 100 kgf
    const struct {
        const char* nome;
        float L, P, M; // cm, kN, kN·cm
        bool travadoNoMeio;
        double razao;
    } casos[] = {{"6 m braced at midheight", 600, 300, 1000, true, 0.8383},
                 {"4 m", 400, 150, 1500, false, 0.7547}};
    for (const auto& c : casos)
        for (const bool girado : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (girado ? ", turned" : ", not turned"));
            m.Carregamentos.Limpar();
            m.Combinacoes.Limpar();
            Geo().Limpar();
            // A vertical bar's local y is the global Y and its local z the global -X: the
            // strong plane holds the axis the section's major inertia is not about.
            const int eixoMomento = girado ? 1 : 0, foraDoPlano = girado ? 1 : 0;
            std::vector<CLinha*> barras;
            const int n = c.travadoNoMeio ? 2 : 1;
            for (int i = 0; i < n; ++i)
                barras.push_back(Barra(0, 0, c.L * i / n, 0, 0, c.L * (i + 1) / n));
            for (CLinha* b : barras) {
                S_DadosDimensionamento& d = *b->Dimensionamento;
                std::snprintf(d.Perfil, sizeof d.Perfil, "%s", "W 200 26.6");
                d.Area = 34.2f, d.Ix = 7.65f;
                d.Iy = girado ? 2611 : 330;
                d.Iz = girado ? 330 : 2611;
                d.ValorAco1 = 250, d.ValorAco2 = 400;
            }
            CPonto* base = barras.front()->NoInicial;
            CPonto* topo = barras.back()->NoFinal;
            Vincular(base, {1, 1, 1, 0, 0, 1});
            Vincular(topo, {1, 1, 0, 0, 0, 0});
            if (c.travadoNoMeio) barras.front()->NoFinal->Restricoes[foraDoPlano] = 1;
            Concentrada(topo, 2, -c.P * kgfPorKN, 0);
            Momento(topo, eixoMomento, c.M * kgfPorKN);
            Momento(base, eixoMomento, -c.M * kgfPorKN);
            Combinacao("C1", {{0, 1.0f, 1.0f}});
            Analisar();
            SelecionarTudo();
            EXPECT_GE(m.Dimensionar(2), 1);
            for (CLinha* b : barras) {
                ASSERT_TRUE(m.BarraDimensionada(*b));
                EXPECT_NEAR(MaiorRazaoDimensionamento(*b->Dimensionamento), c.razao, 0.005 * c.razao);
            }
        }
}

} // namespace
