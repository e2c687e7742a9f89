// The commands of the design page through the interpreter, after a real analysis, with the
// real profiles library of the program folder and the composite-beam program's stand-in.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "C_GradePlanilha.h"
#include "CadeiaAnalise.h"
#include "F_Ferramentas.h"
#include "FormatarValor.h"
#include "U_unidades.h"
#include "FormularioQt.h"

namespace {

class PaginaDimensionamento : public CadeiaAnalise {
protected:
    void SetUp() override {
        CadeiaAnalise::SetUp();
        v->IniciarDesfazer();
        CModelo& m = *v->Modelo;
        m.ModuloPerfis.Liberar();
        ASSERT_TRUE(m.ModuloPerfis.Carregar("Perfis\\bwPerfis.dll", QM_BIN_DIR)) << m.ModuloPerfis.Erro();
        // Bound as the program binds it: the orientation entry lives in the bar list.
        Geo().Barras.OrientacaoPerfil =
            reinterpret_cast<FuncaoBwOrientacao>(m.ModuloPerfis.Simbolo(NomeBwOrientacao));
        // The main window's lists: the positions the commands ask for, and every request seen.
        v->OnMensagemGfx = [this](const std::string& nome, const void* argumento) -> int {
            Pedidos.push_back(argumento ? nome + "|" + ArgumentoDoPedido(nome, argumento) : nome);
            if (nome == "CMD_CONSOLE" && argumento) Prompt = static_cast<const char*>(argumento);
            const auto r = Respostas.find(nome);
            return r == Respostas.end() ? 0 : r->second;
        };
    }
    void TearDown() override {
        Frm_Ferramentas = nullptr;
        plat::DefinirArquivoRegistro("");
        CadeiaAnalise::TearDown();
    }

    // A continuous beam of three bars along X (cm), supported at both ends and between the
    // bars, under a distributed load, with a rolled section the profiles library knows.
    void VigaDeTresBarras() {
        for (int i = 0; i < 3; ++i) {
            barras[i] = Barra(300.0f * i, 0, 0, 300.0f * (i + 1), 0, 0);
            Distribuida(barras[i], -0.2f);
            std::snprintf(barras[i]->Dimensionamento->Perfil, sizeof barras[i]->Dimensionamento->Perfil, "%s",
                          "W 150 13.0");
        }
        Vincular(barras[0]->NoInicial, {1, 1, 1, 1, 0, 0});
        for (CLinha* b : barras)
            Vincular(b->NoFinal, {0, 1, 1, 0, 0, 0});
        Combinacao("C1", {{0, 1.4f, 1.0f}});
        Analisar();
        ui.LimparMostrados();
        v->Pagina = 4;
        Enquadrar();
    }
    // The structure fitted into the drawing, which marks its nodes on screen for the pickers.
    void Enquadrar() {
        Desenhar();
        v->ZoomExtensao();
        Desenhar();
    }
    // Picks what lies inside a model rectangle (a window drawn left to right), then answers.
    ItemRoteiro Janela(float x1, float y1, float x2, float y2) {
        const auto [a, b] = Pixel(x1, y1, 0);
        const auto [c, d] = Pixel(x2, y2, 0);
        return Arrastar(std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)) + ItemRoteiro("ENTER");
    }
    ItemRoteiro Todas() { return Janela(-100, -100, 1000, 100); }
    // Picks one bar by a crossing box (drawn right to left) inside its span, then answers.
    ItemRoteiro Uma(const CLinha* b) {
        const float x1 = b->NoInicial->X, x2 = b->NoFinal->X, d = (x2 - x1) / 4, y = b->NoInicial->Y;
        const auto [a, y1] = Pixel(x2 - d, y + 20, 0);
        const auto [c, y2] = Pixel(x1 + d, y - 20, 0);
        return Arrastar(std::max(a, c), std::min(y1, y2), std::min(a, c), std::max(y1, y2)) + ItemRoteiro("ENTER");
    }
    bool Dimensionada(const CLinha* b) const { return v->Modelo->BarraDimensionada(*b); }
    std::vector<std::string> Caixas() {
        std::vector<std::string> t;
        for (const auto& m : ui.Mostrados())
            t.push_back(m.texto);
        return t;
    }
    bool Pediu(const std::string& pedido) const {
        return std::find(Pedidos.begin(), Pedidos.end(), pedido) != Pedidos.end();
    }
    int Resultado(const std::string& texto) const {
        for (auto i = Resultados.rbegin(); i != Resultados.rend(); ++i)
            if (i->first == texto) return i->second;
        return -1;
    }

    CLinha* barras[3] = {};
    std::map<std::string, int> Respostas;
};

const char* const CaixaGrupos = "Seleção incorreta. Não é permitido dimensionar grupos com este comando, as barras que "
                                "pertencem a grupos serão desselecionadas.";

// "DB" in any case: bars of a group leave the selection with one box and the prompt asks again;
// Enter then designs the free bar alone, as one undo step, and the interpreter is idle.
TEST_F(PaginaDimensionamento, DimensionarBarrasSemAsDeGrupos) {
    VigaDeTresBarras();
    CGrupo* g = v->Modelo->Grupos.Adicionar("G");
    barras[1]->IdGrupo = barras[2]->IdGrupo = g->Id;
    v->LimparDesfazer();
    Executar({"db", Todas(), "ENTER"});
    EXPECT_EQ(Caixas(), std::vector<std::string>{CaixaGrupos});
    EXPECT_TRUE(Dimensionada(barras[0]));
    EXPECT_FALSE(Dimensionada(barras[1]));
    EXPECT_FALSE(Dimensionada(barras[2]));
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_EQ(v->UltimoComando, "db");
    EXPECT_EQ(Geo().Barras.ContarSelecionadas(), 0);
    EXPECT_TRUE(v->Ocioso());
    // The text must be the whole command.
    EXPECT_EQ(v->ComandoDimensionamento("DB "), 0);
    EXPECT_EQ(v->ComandoDimensionamento("DBX"), 0);

    // The group is designed whole from the list's selection.
    Respostas["PEGAR_GRUPODIM_INDEX"] = 0;
    Executar({"GrupoDim"});
    EXPECT_TRUE(Dimensionada(barras[1]));
    EXPECT_TRUE(Dimensionada(barras[2]));
    EXPECT_EQ(Resultado("GrupoDim"), 1);
    EXPECT_TRUE(v->Ocioso());
}

// "DB" designs each bar's profile, which the analysis need not have used: it names the bars
// left on the new-bar profile, those analysed with another section than their profile's, and
// those the library could not check, with the reason; a bar in order is not named. Four
// members along X, 600 cm, pinned at the start and on a roller at the end, under 0.2 kgf/cm
// along Z, in cm and kgf with fy 250 MPa (spokes from a hub tie their starts into one
// structure and stay out of the selection):
// - the new-bar profile ILAM 76.2 x 8.45 with its own section (A 10.71, It 1.894, Iy 18.94,
//   Iz 104.9 cm4);
// - W 150 x 13.0 analysed as a W 310 x 52.0 (A 67, It 31.81, Iy 1026, Iz 11909);
// - W 150 x 13.0 with its own section (A 16.6, It 1.72, Iy 82, Iz 635) under 40000 kgf
//   (400 kN) of compression as well: past both Euler forces, pi2 E I / L2 = pi2 20000 635 / 600^2
//   = 348 kN and pi2 20000 82 / 600^2 = 45 kN, so B1 has no value and the ratio is at the cap;
// - the same W without the compression: in order.
TEST_F(PaginaDimensionamento, DimensionarNomeiaPerfilPadraoSecaoDiferenteEInstavel) {
    const struct {
        const char* perfil;
        float A, It, Iy, Iz, compressao;
        const char* mensagem; // nullptr: none
        const char* razao;    // the spreadsheet's ratio column
    } casos[] = {
        {PerfilPadrao, 10.71f, 1.894f, 18.94f, 104.9f, 0,
         "Barra 1: perfil ILAM 76.2 8.45, o perfil padrão das barras novas", nullptr},
        {"W 150 13.0", 67, 31.81f, 1026, 11909, 0, "Barra 2: perfil W 150 13.0, seção diferente da analisada",
         nullptr},
        {"W 150 13.0", 16.6f, 1.72f, 82, 635, 40000,
         "Barra 3: perfil W 150 13.0 instável, a compressão alcança a carga crítica de flambagem elástica "
         "num plano de flexão",
         "instável"},
        {"W 150 13.0", 16.6f, 1.72f, 82, 635, 0, nullptr, nullptr},
    };
    std::vector<CLinha*> membros;
    for (const auto& c : casos) {
        const float y = 200.0f * static_cast<float>(membros.size());
        CLinha* b = Barra(0, y, 0, 600, y, 0);
        S_DadosDimensionamento& d = *b->Dimensionamento;
        std::snprintf(d.Perfil, sizeof d.Perfil, "%s", c.perfil);
        d.Area = c.A, d.Ix = c.It, d.Iy = c.Iy, d.Iz = c.Iz;
        d.ValorAco1 = 250, d.ValorAco2 = 400;
        Vincular(b->NoInicial, {1, 1, 1, 1, 0, 0});
        Vincular(b->NoFinal, {0, 1, 1, 0, 0, 0});
        Distribuida(b, -0.2f);
        if (c.compressao > 0) Concentrada(b->NoFinal, 0, -c.compressao, 0);
        membros.push_back(b);
    }
    for (CLinha* m : membros)
        Barra(-300, 300, 0, 0, m->NoInicial->Y, 0);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    ASSERT_TRUE(v->Modelo->Analisado);
    v->Pagina = 4;
    Enquadrar();
    v->LimparDesfazer();
    Mensagens.Limpar();
    Executar({"DB", Janela(-10, -10, 610, 610)});
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const auto& c = casos[i];
        SCOPED_TRACE(i + 1);
        ASSERT_TRUE(Dimensionada(membros[i]));
        const std::string barra = "Barra " + std::to_string(i + 1) + ":";
        std::vector<std::string> suas;
        for (const std::string& l : Mensagens.Linhas)
            if (l.rfind(barra, 0) == 0) suas.push_back(l);
        EXPECT_EQ(suas, c.mensagem ? std::vector<std::string>{c.mensagem} : std::vector<std::string>{});
        const float r = MaiorRazaoDimensionamento(*membros[i]->Dimensionamento);
        EXPECT_EQ(RazoesNoLimitePerfis(*membros[i]->Dimensionamento) != 0, c.razao != nullptr) << r;
    }
    // The spreadsheet shows the failure by its name, the others by their ratio.
    ASSERT_EQ(v->ComandoPlanilha("PLAN_DIM"), 1);
    for (int linha = 1; linha <= 4; ++linha) {
        const auto& c = casos[linha - 1];
        const std::string celula = v->GradePlanilha.Celula(3, linha);
        if (c.razao)
            EXPECT_EQ(celula, c.razao);
        else
            EXPECT_TRUE(NumeroDaCelula(celula).has_value()) << celula;
    }
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Alterado());
    EXPECT_TRUE(v->Ocioso());
}

// "Pré-dimensionar" in the properties of three new bars, with the real profiles library: the
// edits take the section of the new-bar profile, ILAM 76.2 x 8.45 (A 10.71 cm2, It 1.894, the
// strong 104.9 cm4 in Iy of these horizontal bars and the weak 18.94 in Iz), with a box that
// names that profile; OK writes it into the three bars as one undo step, Cancel leaves them as
// they were.
TEST_F(PaginaDimensionamento, PreDimensionarNasPropriedadesDeBarrasNovas) {
    TFrm_Ferramentas form;
    Frm_Ferramentas = &form;
    form.Dimensionar = [](CModelo& m, int modo) { return m.Dimensionar(modo); };
    for (int i = 0; i < 3; ++i)
        HarnessComandos::Barra(0, 100.0f * i, 0, 300, 100.0f * i, 0, 4);
    v->Pagina = 1;
    Enquadrar();
    for (const plat::Botao botao : {plat::IDCANCEL, plat::IDOK}) {
        SCOPED_TRACE(botao == plat::IDOK ? "OK" : "Cancelar");
        v->LimparDesfazer();
        ui.LimparMostrados();
        std::string area;
        ui.ResponderModal(plat::PassoDialogo([&](QDialog&) {
            form.Clicar("Btn_PreDim");
            area = form.Controle("Edt_Area").Texto;
            return static_cast<int>(botao);
        }));
        Executar({"PRO", Janela(-10, -10, 310, 210)});
        EXPECT_EQ(area, FormatarValor(10.71f));
        ASSERT_FALSE(Caixas().empty());
        EXPECT_EQ(Caixas().front(), "Seção do perfil ILAM 76.2 8.45, o perfil padrão das barras novas.");
        for (int i = 0; i < 3; ++i) {
            const S_DadosDimensionamento& d = *Geo().Barras.Barra(i)->Dimensionamento;
            const bool ok = botao == plat::IDOK;
            EXPECT_NEAR(d.Area, ok ? 10.71f : 1.0f, 0.01f);
            EXPECT_NEAR(d.Ix, ok ? 1.894f : 1.0f, 0.01f);
            EXPECT_NEAR(d.Iy, ok ? 104.9f : 1.0f, 0.01f);
            EXPECT_NEAR(d.Iz, ok ? 18.94f : 1.0f, 0.01f);
        }
        EXPECT_EQ(v->ListaDesfazer.Count(), botao == plat::IDOK ? 1 : 0);
        EXPECT_TRUE(v->Ocioso());
    }
}

// The catalogue's ILAM 76.2 x 8.45: A 10.71 cm2, It 1.894 cm4, strong axis 104.9 cm4, weak 18.94.
constexpr float IlamA = 10.71f, IlamForte = 104.9f, IlamFraco = 18.94f;

// The edits of "Pré-dimensionar" show the section rounded ("1.89" for It 1.894); OK writes the
// profile's values, except where the user typed over an edit, whose text is then taken as
// typed. A later run of the form that is not pre-designed writes nothing it did not change.
TEST_F(PaginaDimensionamento, PreDimensionarGravaOsValoresDoPerfilSalvoOQueOUsuarioDigitou) {
    TFrm_Ferramentas form;
    Frm_Ferramentas = &form;
    form.Dimensionar = [](CModelo& m, int modo) { return m.Dimensionar(modo); };
    CLinha* b = Geo().Barras.Barra(HarnessComandos::Barra(0, 0, 0, 300, 0, 0, 4));
    const S_DadosDimensionamento& d = *b->Dimensionamento;
    v->Pagina = 1;
    Enquadrar();
    std::string it;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog&) {
        form.Clicar("Btn_PreDim");
        it = form.Controle("Edt_MomentoDeInercia").Texto;
        form.Digitar("Edt_Iz", "20");
        return static_cast<int>(plat::IDOK);
    }));
    Executar({"PRO", "tudo", "ENTER"});
    EXPECT_EQ(it, "1.89");
    EXPECT_FLOAT_EQ(d.Area, IlamA);
    EXPECT_FLOAT_EQ(d.Ix, 1.894f);
    EXPECT_FLOAT_EQ(d.Iy, IlamForte);
    EXPECT_FLOAT_EQ(d.Iz, 20.0f);

    // It set elsewhere to a value with the same rounded text, then the form opened again and
    // closed with OK untouched: the earlier pre-design's value does not come back.
    b->Dimensionamento->Ix = 1.8903f;
    ui.ResponderModal(plat::PassoDialogo([&](QDialog&) { return static_cast<int>(plat::IDOK); }));
    Executar({"PRO", "tudo", "ENTER"});
    EXPECT_FLOAT_EQ(d.Ix, 1.8903f);
    EXPECT_FLOAT_EQ(d.Iz, 20.0f);
}

// A new bar's section, by "Pré-dimensionar" and by "DB", puts the catalogue's strong value where
// the bar's local axes bend it in its usual use: a horizontal bar has local z vertical, so
// gravity bends it about y (Iy); a column along Z has y = global Y, so a frame in the X-Z plane
// bends it about y as well. An orientation the bar already has is kept: typed values with the
// larger one in Iz, or a quarter turn of the section (web along local y).
TEST_F(PaginaDimensionamento, BarraNovaTomaOValorForteNoEixoEmQueFlete) {
    TFrm_Ferramentas form;
    Frm_Ferramentas = &form;
    form.Dimensionar = [](CModelo& m, int modo) { return m.Dimensionar(modo); };
    const struct {
        const char* caso;
        float x1, y1, z1, x2, y2, z2;
        float Iy, Iz;    // typed; equal for a new bar
        int giro;        // quarter turns
        float forte;     // expected where: 1 in Iy, 0 in Iz
    } casos[] = {
        {"viga nova ao longo de X", 0, 0, 300, 400, 0, 300, 1, 1, 0, 1},
        {"viga nova ao longo de Y", 0, 0, 300, 0, 400, 300, 1, 1, 0, 1},
        {"pilar novo ao longo de Z", 0, 0, 0, 0, 0, 300, 1, 1, 0, 1},
        {"viga com Iz maior digitado", 0, 0, 300, -400, 0, 300, 5, 50, 0, 0},
        {"viga com um quarto de giro", 0, 0, 300, 0, -400, 300, 1, 1, 1, 0},
    };
    // Each bar on its own supports, 1000 cm apart, so that each can be picked alone (the form
    // writes one section into every bar it edits).
    std::vector<CLinha*> bs;
    for (const auto& c : casos) {
        const float x = 1000.0f * static_cast<float>(bs.size());
        bs.push_back(Geo().Barras.Barra(HarnessComandos::Barra(x + c.x1, c.y1, c.z1, x + c.x2, c.y2, c.z2, 4)));
        CLinha* b = bs.back();
        const bool pilar = c.z1 != c.z2;
        Vincular(b->NoInicial, pilar ? std::array<int, 6>{1, 1, 1, 1, 1, 1} : std::array<int, 6>{1, 1, 1, 1, 0, 0});
        if (pilar)
            Concentrada(b->NoFinal, 2, -100, 0);
        else {
            Vincular(b->NoFinal, {0, 1, 1, 0, 0, 0});
            Distribuida(b, -0.2f);
        }
    }
    // Spokes from a hub tie their starts into one structure; no window holds them whole.
    for (CLinha* b : bs)
        Barra(-300, 300, 0, b->NoInicial->X, b->NoInicial->Y, b->NoInicial->Z);
    const auto novos = [&] {
        for (std::size_t i = 0; i < std::size(casos); ++i) {
            S_DadosDimensionamento& d = *bs[i]->Dimensionamento;
            d.Area = d.Ix = 1;
            d.Iy = casos[i].Iy, d.Iz = casos[i].Iz;
            d.GiroPerfil = casos[i].giro;
        }
    };
    const auto conferir = [&](const char* rota) {
        for (std::size_t i = 0; i < std::size(casos); ++i) {
            SCOPED_TRACE(std::string(rota) + ": " + casos[i].caso);
            const S_DadosDimensionamento& d = *bs[i]->Dimensionamento;
            EXPECT_NEAR(d.Area, IlamA, 0.01f);
            EXPECT_NEAR(d.Iy, casos[i].forte ? IlamForte : IlamFraco, 0.01f);
            EXPECT_NEAR(d.Iz, casos[i].forte ? IlamFraco : IlamForte, 0.01f);
        }
    };

    novos();
    v->Pagina = 1;
    Enquadrar();
    for (std::size_t i = 0; i < bs.size(); ++i) {
        ui.ResponderModal(plat::PassoDialogo([&](QDialog&) {
            form.Clicar("Btn_PreDim");
            return static_cast<int>(plat::IDOK);
        }));
        const float x = 1000.0f * static_cast<float>(i);
        Executar({"PRO", Janela(x - 450, -450, x + 450, 450)});
    }
    conferir("Pré-dimensionar");

    novos();
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    v->Pagina = 4;
    Executar({"DB", "tudo", "ENTER"});
    for (CLinha* b : bs)
        ASSERT_TRUE(Dimensionada(b));
    conferir("DB");
}

// A small plane-frame stiffness solution (Euler-Bernoulli bars with axial stiffness), written
// here apart from the analysis library: nodes (x, z), bars (i, j, E, A, I), fixed degrees of
// freedom and nodal forces (Fx, Fz, M); the displacements (u, w, rotation) of every node.
std::vector<double> PorticoPlano(const std::vector<std::array<double, 2>>& nos,
                                 const std::vector<std::tuple<int, int, double, double, double>>& barras,
                                 const std::vector<bool>& fixos, std::vector<double> forcas) {
    const std::size_t n = 3 * nos.size();
    std::vector<double> K(n * n, 0.0);
    for (const auto& [i, j, E, A, I] : barras) {
        const double dx = nos[j][0] - nos[i][0], dz = nos[j][1] - nos[i][1];
        const double L = std::hypot(dx, dz), c = dx / L, s = dz / L;
        const double a = E * A / L, b = 12 * E * I / (L * L * L), e = 6 * E * I / (L * L), f = 4 * E * I / L,
                     g = 2 * E * I / L;
        const double k[6][6] = {{a, 0, 0, -a, 0, 0},   {0, b, e, 0, -b, e},  {0, e, f, 0, -e, g},
                                {-a, 0, 0, a, 0, 0},   {0, -b, -e, 0, b, -e}, {0, e, g, 0, -e, f}};
        // Local (axial, transverse, rotation) from global (u, w, rotation).
        const double T3[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
        double T[6][6] = {};
        for (int r = 0; r < 3; ++r)
            for (int q = 0; q < 3; ++q)
                T[r][q] = T[r + 3][q + 3] = T3[r][q];
        const std::size_t gdl[6] = {3u * i, 3u * i + 1, 3u * i + 2, 3u * j, 3u * j + 1, 3u * j + 2};
        for (int r = 0; r < 6; ++r)
            for (int q = 0; q < 6; ++q) {
                double v = 0;
                for (int m = 0; m < 6; ++m)
                    for (int p = 0; p < 6; ++p)
                        v += T[m][r] * k[m][p] * T[p][q];
                K[gdl[r] * n + gdl[q]] += v;
            }
    }
    for (std::size_t d = 0; d < n; ++d)
        if (fixos[d]) {
            for (std::size_t q = 0; q < n; ++q)
                K[d * n + q] = K[q * n + d] = 0;
            K[d * n + d] = 1;
            forcas[d] = 0;
        }
    // Gauss elimination with partial pivoting.
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t piv = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::fabs(K[r * n + col]) > std::fabs(K[piv * n + col])) piv = r;
        for (std::size_t q = 0; q < n; ++q)
            std::swap(K[col * n + q], K[piv * n + q]);
        std::swap(forcas[col], forcas[piv]);
        for (std::size_t r = col + 1; r < n; ++r) {
            const double m = K[r * n + col] / K[col * n + col];
            for (std::size_t q = col; q < n; ++q)
                K[r * n + q] -= m * K[col * n + q];
            forcas[r] -= m * forcas[col];
        }
    }
    std::vector<double> x(n);
    for (std::size_t r = n; r-- > 0;) {
        double v = forcas[r];
        for (std::size_t q = r + 1; q < n; ++q)
            v -= K[r * n + q] * x[q];
        x[r] = v / K[r * n + r];
    }
    return x;
}

// A two-bay portal of new bars in the X-Z plane (columns 300 cm, bays 500 cm, bases fixed),
// pre-designed as the new-bar profile ILAM 76.2 x 8.45 and analysed under 100 kgf along X at
// the left eave: it sways as the plane frame of the strong inertia 104.9 cm4 does, by the
// independent solution above, and not as that of the weak 18.94 cm4 (5.5 times more).
TEST_F(PaginaDimensionamento, PorticoDeBarrasNovasPreDimensionadasOscilaComOEixoForte) {
    TFrm_Ferramentas form;
    Frm_Ferramentas = &form;
    form.Dimensionar = [](CModelo& m, int modo) { return m.Dimensionar(modo); };
    const float H = 300, vao = 500, P = 100;
    std::vector<CLinha*> pilares, vigas;
    for (int k = 0; k < 3; ++k)
        pilares.push_back(Geo().Barras.Barra(HarnessComandos::Barra(k * vao, 0, 0, k * vao, 0, H, 4)));
    for (int k = 0; k < 2; ++k)
        vigas.push_back(Geo().Barras.Barra(HarnessComandos::Barra(k * vao, 0, H, (k + 1) * vao, 0, H, 4)));
    for (CLinha* p : pilares)
        Vincular(p->NoInicial, {1, 1, 1, 1, 1, 1});
    v->Pagina = 1;
    Enquadrar();
    ui.ResponderModal(plat::PassoDialogo([&](QDialog&) {
        form.Clicar("Btn_PreDim");
        return static_cast<int>(plat::IDOK);
    }));
    Executar({"PRO", "tudo", "ENTER"});
    CPonto* beiral = pilares[0]->NoFinal;
    ASSERT_EQ(beiral, vigas[0]->NoInicial);
    Concentrada(beiral, 0, P, 0);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    const double u = Deslocamento(0, beiral, 0);

    // The same frame by hand: nodes 0-2 the bases, 3-5 the eaves, left to right.
    const double Eb = pilares[0]->ModuloElasticidade;
    const auto solucao = [&](double I) {
        const std::vector<std::array<double, 2>> nos = {{0, 0}, {vao, 0}, {2 * vao, 0}, {0, H}, {vao, H}, {2 * vao, H}};
        const std::vector<std::tuple<int, int, double, double, double>> barras = {
            {0, 3, Eb, IlamA, I}, {1, 4, Eb, IlamA, I}, {2, 5, Eb, IlamA, I}, {3, 4, Eb, IlamA, I}, {4, 5, Eb, IlamA, I}};
        std::vector<bool> fixos(18, false);
        std::fill_n(fixos.begin(), 9, true);
        std::vector<double> f(18, 0.0);
        f[9] = P;
        return PorticoPlano(nos, barras, fixos, f)[9];
    };
    const double forte = solucao(IlamForte), fraco = solucao(IlamFraco);
    EXPECT_GT(fraco / forte, 5.0);
    EXPECT_NEAR(u, forte, 1e-3 * forte) << "weak-axis sway " << fraco;
}

// A two-bay portal in the X-Z plane (columns 150 cm, bays 90 cm, bases fixed) of W 150 x 29.8
// with the strong axis about the bars' local y, as the frame bends, under 1000 kgf along X at the
// left eave, designed by "DB": each bar's record holds its moment about local y as the analysis
// gives it at the bar's more loaded end, nothing about local z, and beside it the strong-axis
// resistance. The section is compact (bf/2tf = 153/18.6 = 8.2 < 0.38·√(E/fy) = 10.7, h/tw =
// 118.4/6.6 = 17.9 < 3.76·√(E/fy) = 106) and no member is longer than Lp = 1.76·ry·√(E/fy) =
// 1.76·3.8·28.28 = 189 cm, so MRd = Zx·fy/1.10 = 247.5·25/1.10 = 5625 kN·cm (1 kN = 100 kgf
// here). About the weak axis the plastic moment is capped at 1.5·Wy·fy: min(110.8, 1.5·72.6)·
// 25/1.10 = 2475 kN·cm.
TEST_F(PaginaDimensionamento, PorticoDimensionadoGuardaOsEsforcosNosEixosDaBarra) {
    const float H = 150, vao = 90, P = 1000;
    std::vector<CLinha*> bs;
    for (int k = 0; k < 3; ++k)
        bs.push_back(Barra(k * vao, 0, 0, k * vao, 0, H));
    for (int k = 0; k < 2; ++k)
        bs.push_back(Barra(k * vao, 0, H, (k + 1) * vao, 0, H));
    for (CLinha* b : bs) {
        S_DadosDimensionamento& d = *b->Dimensionamento;
        std::snprintf(d.Perfil, sizeof d.Perfil, "%s", "W 150 29.8");
        d.Area = 38.5f, d.Ix = 10.95f, d.Iy = 1739, d.Iz = 556;
        d.ValorAco1 = 250, d.ValorAco2 = 400;
    }
    for (int k = 0; k < 3; ++k)
        Vincular(bs[k]->NoInicial, {1, 1, 1, 1, 1, 1});
    Concentrada(bs[0]->NoFinal, 0, P, 0);
    Combinacao("C1", {{0, 1.0f, 1.0f}});
    Analisar();
    resultados->LerEsforcosBarras(0);
    // The end forces of each bar: start N, Vy, Vz, Mx, My, Mz, then the end's.
    std::vector<std::array<float, 12>> extremos(bs.size());
    for (std::size_t i = 0; i < bs.size(); ++i)
        std::copy_n(bs[i]->Resultados, 12, extremos[i].begin());
    v->Pagina = 4;
    Enquadrar();
    Executar({"DB", "tudo", "ENTER"});
    const double kgfPorKN = 100, MRdForte = 247.5 * 25 / 1.10, MRdFraco = 1.5 * 72.6 * 25 / 1.10;
    for (std::size_t i = 0; i < bs.size(); ++i) {
        SCOPED_TRACE("barra " + std::to_string(i + 1));
        ASSERT_TRUE(Dimensionada(bs[i]));
        const S_DadosDimensionamento& d = *bs[i]->Dimensionamento;
        const std::array<float, 12>& e = extremos[i];
        const float my = std::max(std::fabs(e[4]), std::fabs(e[10]));
        ASSERT_GT(my, 0.05f * P * H) << "the portal bends every bar";
        EXPECT_NEAR(std::fabs(d.SolMy), my, 1e-3f * my);
        EXPECT_NEAR(d.SolMz, 0.0f, 1e-3f * my);
        EXPECT_NEAR(std::fabs(d.ResMy) / kgfPorKN, MRdForte, 1e-3 * MRdForte);
        EXPECT_NEAR(std::fabs(d.ResMz) / kgfPorKN, MRdFraco, 1e-3 * MRdFraco);
        // The shear that goes with that moment lies along local z.
        const float vz = std::max(std::fabs(e[2]), std::fabs(e[8]));
        EXPECT_NEAR(std::fabs(d.SolVz), vz, 1e-3f * vz);
        EXPECT_NEAR(d.SolVy, 0.0f, 1e-3f * vz);
    }
}

// The refusals that leave the model alone, with their messages and results.
TEST_F(PaginaDimensionamento, RecusasDoDimensionamentoDeGrupo) {
    VigaDeTresBarras();
    const struct {
        const char* caso;
        int grupos;
        int posicao;
        const char* mensagem;
    } casos[] = {
        {"sem grupos", 0, 0, "Erro: Grupo não encontrado."},
        {"nenhum selecionado", 1, -1, "Erro: Grupo não encontrado."},
        {"grupo vazio", 1, 0, "Erro: Nenhuma barra selecionada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        v->Modelo->Grupos.Limpar();
        for (int i = 0; i < c.grupos; ++i)
            v->Modelo->Grupos.Adicionar("G");
        Respostas["PEGAR_GRUPODIM_INDEX"] = c.posicao;
        v->LimparDesfazer();
        Mensagens.Limpar();
        EXPECT_EQ(v->ExecutarComando("GrupoDim", plat::OrigemTeclado), 0);
        EXPECT_TRUE(Mensagens.Contem(c.mensagem));
        EXPECT_FALSE(v->Alterado());
        for (CLinha* b : barras)
            EXPECT_FALSE(Dimensionada(b));
    }
    // With the busy cursor the command only ends what runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EXPECT_EQ(v->ComandoDimensionamento("ERASE"), 0);
    QApplication::restoreOverrideCursor();
}

// "ERASE" leaves a designed bar without design data and without a profile name; the next design
// run gives it the default profile. "CP" copies a design onto other bars and designs them; an
// undesigned source is refused.
TEST_F(PaginaDimensionamento, ApagarECopiarDimensionamento) {
    VigaDeTresBarras();
    Executar({"DB", Uma(barras[0])});
    ASSERT_TRUE(Dimensionada(barras[0]));
    Executar({"ERASE", Uma(barras[0])});
    const S_DadosDimensionamento& d = *barras[0]->Dimensionamento;
    EXPECT_FALSE(Dimensionada(barras[0]));
    EXPECT_STREQ(d.Perfil, "");
    EXPECT_EQ(d.MascaraRazoes, 0);
    EXPECT_FLOAT_EQ(d.Area, 1.0f);
    EXPECT_FLOAT_EQ(d.Cb, -1.0f);
    EXPECT_TRUE(barras[0]->EsforcosCombinacoes.empty());
    Executar({"DB", Uma(barras[0])});
    EXPECT_STREQ(d.Perfil, PerfilPadrao);

    // Copy: the source undesigned is refused; designed, its profile reaches the others.
    Mensagens.Limpar();
    Executar({"CP", Uma(barras[1])});
    EXPECT_TRUE(Mensagens.Contem("A barra selecionada para copiar dimensionamento não esta dimensionada!"));
    std::snprintf(barras[1]->Dimensionamento->Perfil, sizeof d.Perfil, "%s", "W 200 15.0");
    Executar({"DB", Uma(barras[1])});
    ASSERT_TRUE(Dimensionada(barras[1]));
    Executar({"CP", Uma(barras[1]), Todas()});
    EXPECT_STREQ(barras[0]->Dimensionamento->Perfil, "W 200 15.0");
    EXPECT_STREQ(barras[2]->Dimensionamento->Perfil, "W 200 15.0");
    EXPECT_TRUE(Dimensionada(barras[0]));
    EXPECT_TRUE(Dimensionada(barras[2]));
    EXPECT_TRUE(v->Ocioso());
}

// "AUTO_DIM" picks new sections, so the analysis made with the old ones is out of date, as
// after "DB"; the change is one undo step and marks the model modified. A run that changes no
// section leaves the results current.
TEST_F(PaginaDimensionamento, AutoDimensionarMarcaAAnaliseDesatualizada) {
    VigaDeTresBarras();
    v->LimparDesfazer();
    ASSERT_TRUE(v->Modelo->Analisado);
    Executar({"AUTO_DIM", Todas()});
    ASSERT_TRUE(Dimensionada(barras[0]));
    const S_DadosDimensionamento& d = *barras[0]->Dimensionamento;
    EXPECT_FLOAT_EQ(d.Iy, 82.0f); // the W's own values, no longer the 5000 the analysis used
    EXPECT_FALSE(v->Modelo->Analisado);
    EXPECT_TRUE(v->Alterado());
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_TRUE(v->Ocioso());

    Analisar();
    Executar({"AUTO_DIM", Todas()});
    EXPECT_TRUE(v->Modelo->Analisado);
}

// Groups: a new one takes the free name and the picked bars; bars are added to the group the
// list selects and removed from every group.
TEST_F(PaginaDimensionamento, Grupos) {
    VigaDeTresBarras();
    CListaGrupos& grupos = v->Modelo->Grupos;
    grupos.Adicionar("Grupo 1");
    ui.ResponderConfirmacao(true); // the proposed name
    Executar({"GrupoNovo", Uma(barras[0])});
    ASSERT_EQ(grupos.Count(), 2);
    const CGrupo& novo = *grupos.Grupo(1);
    EXPECT_EQ(novo.Nome, "Grupo 2");
    EXPECT_EQ(novo.Marcador, 1);
    EXPECT_EQ(barras[0]->IdGrupo, novo.Id);

    Respostas["PEGAR_GRUPODIM_INDEX"] = 1;
    Executar({"GrupoAddBarras", Uma(barras[2])});
    EXPECT_EQ(barras[2]->IdGrupo, novo.Id);
    EXPECT_EQ(Prompt, "Comando:");
    Executar({"GrupoRemBarras", Uma(barras[0])});
    EXPECT_EQ(barras[0]->IdGrupo, -1);
    EXPECT_EQ(barras[2]->IdGrupo, novo.Id);

    // Cancelling the name adds no group; the text was taken all the same.
    ui.ResponderConfirmacao(false);
    EXPECT_EQ(v->ExecutarComando("GrupoNovo", plat::OrigemTeclado), 1);
    EXPECT_EQ(grupos.Count(), 2);
    EXPECT_TRUE(v->Ocioso());

    // Esc at the bars prompt makes the group named, empty, as one undo step; a command that
    // takes the prompt over (undo, another command's own prompt) leaves no group made.
    v->LimparDesfazer();
    ui.ResponderConfirmacao(true);
    Executar({"GrupoNovo", Esc()});
    ASSERT_EQ(grupos.Count(), 3);
    EXPECT_EQ(grupos.Grupo(2)->Nome, "Grupo 3");
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    for (CLinha* b : barras)
        EXPECT_NE(b->IdGrupo, grupos.Grupo(2)->Id);
    ui.ResponderConfirmacao(true);
    Executar({"GrupoNovo", "UNDO"});
    EXPECT_EQ(grupos.Count(), 2);
    ui.ResponderConfirmacao(true);
    Executar({"GrupoNovo", "TL", Esc()});
    EXPECT_EQ(grupos.Count(), 2);
    EXPECT_TRUE(v->Ocioso());
}

// Node bracing through the tool form's two boxes, and the TL mark inverted.
TEST_F(PaginaDimensionamento, TravamentoDeNos) {
    VigaDeTresBarras();
    TFrm_Ferramentas ferramentas;
    Frm_Ferramentas = &ferramentas;
    CPonto* no = barras[0]->NoFinal;
    no->TravadoY = true;
    const ItemRoteiro oNo = Janela(no->X - 50, -50, no->X + 50, 50);
    ui.ResponderModal(plat::PassoDialogo([&](QDialog&) {
        // The form shows the node's flags; the user swaps them.
        EXPECT_TRUE(ferramentas.Controle("cb_travY").Marcado);
        EXPECT_FALSE(ferramentas.Controle("cb_travZ").Marcado);
        ferramentas.Controle("cb_travY").Marcado = false;
        ferramentas.Controle("cb_travZ").Marcado = true;
        return plat::IDOK;
    }));
    v->LimparDesfazer();
    Executar({"TRAVAMENTO", oNo});
    EXPECT_EQ(ferramentas.Modo, 9);
    EXPECT_FALSE(no->TravadoY);
    EXPECT_TRUE(no->TravadoZ);
    EXPECT_EQ(v->ListaDesfazer.Count(), 1);
    EXPECT_FALSE(barras[1]->NoFinal->TravadoZ);

    Executar({"TL", oNo});
    EXPECT_TRUE(no->TravamentoLateral);
    Executar({"tl", oNo});
    EXPECT_FALSE(no->TravamentoLateral);
}

// Each command of the page that changes what the project saves, typed on the analysed beam,
// is one undo step that marks the model modified; the project then saves something else, and
// one undo gives back the project as it was saved before, analysed as it was. The analysis
// stands through a change of design data alone (bracing marks, groups, combined members);
// sections, erased designs and composite beams need it again.
TEST_F(PaginaDimensionamento, CadaComandoQueMudaOProjetoEUmPassoDeDesfazer) {
    const auto noMeio = [this] {
        const CPonto* no = barras[0]->NoFinal;
        return Janela(no->X - 50, -50, no->X + 50, 50);
    };
    const auto duas = [this] { return Janela(-10, -10, 610, 10); };
    const struct {
        const char* nome;
        std::function<void()> preparar;
        std::function<std::vector<ItemRoteiro>()> roteiro;
        bool analisado; // afterwards
    } casos[] = {
        {"TL", [] {}, [&] { return std::vector<ItemRoteiro>{"TL", noMeio()}; }, true},
        {"tl outra vez", [&] { barras[0]->NoFinal->TravamentoLateral = true; },
         [&] { return std::vector<ItemRoteiro>{"tl", noMeio()}; }, true},
        {"GrupoNovo", [] {},
         [&] {
             ui.ResponderConfirmacao(true); // the proposed name
             return std::vector<ItemRoteiro>{"GrupoNovo", Uma(barras[0])};
         },
         true},
        {"GrupoAddBarras",
         [this] {
             v->Modelo->Grupos.Adicionar("G");
             Respostas["PEGAR_GRUPODIM_INDEX"] = 0;
         },
         [&] { return std::vector<ItemRoteiro>{"GrupoAddBarras", Uma(barras[2])}; }, true},
        {"COMB", [] {}, [&] { return std::vector<ItemRoteiro>{"COMB", duas()}; }, true},
        {"ERASE de um dimensionamento", [this] { Executar({"DB", Uma(barras[0])}); },
         [&] { return std::vector<ItemRoteiro>{"ERASE", Uma(barras[0])}; }, false},
        {"AUTO_DIM", [] {}, [&] { return std::vector<ItemRoteiro>{"AUTO_DIM", Todas()}; }, false},
        {"VIGAMISTA",
         [this] {
             barras[0]->Liberacoes[4] = true;
             barras[1]->Liberacoes[10] = true;
         },
         [&] { return std::vector<ItemRoteiro>{"VIGAMISTA", duas()}; }, true},
        {"REDEFINIR_VM",
         [this] {
             barras[0]->Liberacoes[4] = true;
             barras[1]->Liberacoes[10] = true;
             v->Modelo->Travamentos.AdicionarVigaMista(1, false);
             barras[0]->IdVigaMista = 1;
             Respostas["PEGAR_VM_INDEX"] = 1;
         },
         [&] { return std::vector<ItemRoteiro>{"REDEFINIR_VM", duas()}; }, false},
    };
    const auto projeto = [this](const char* nome) { return ProjetoGravado(nome); };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        v->NovoModelo();
        Respostas.clear();
        VigaDeTresBarras();
        caso.preparar();
        Analisar(); // on the model as prepared
        ASSERT_TRUE(v->Modelo->Analisado);
        const std::string antes = projeto("antes");
        v->LimparDesfazer();
        Executar(caso.roteiro());
        EXPECT_TRUE(v->Ocioso());
        EXPECT_EQ(v->ListaDesfazer.Count(), 1);
        EXPECT_TRUE(v->Alterado());
        EXPECT_EQ(v->Modelo->Analisado, caso.analisado);
        EXPECT_TRUE(projeto("depois") != antes);
        const bool desfeito = v->Desfazer();
        EXPECT_TRUE(desfeito);
        if (!desfeito) continue;
        EXPECT_TRUE(projeto("desfeito") == antes);
        EXPECT_TRUE(v->Modelo->Analisado);
    }
}

// "DIM_VM": refused without the program. With it, the command offers the analysis the
// construction combinations need, keeps the picked beam through it (the structure test
// deselects everything) and has the program's stand-in design the beam: a 6 m simply supported
// beam under 20 kgf/cm in "AP Depois Cura" has Msd = 1.4 q L² / 8 = 123.6 kN·m, which W 310 x 21.0
// (91.5) does not carry and W 360 x 32.9 (171.7) does. A library without the plug-in export is a
// failed load with its messages, never called; the command still reads back and ends.
TEST_F(PaginaDimensionamento, VigaMistaPeloPrograma) {
    CCarregamentos& c = v->Modelo->Carregamentos;
    for (const char* estado : {"AP Antes Cura", "AP Depois Cura", "SC Antes Cura", "SC Depois Cura"})
        c.AdicionarEstado(estado);
    const int apDepois = c.NomesEstados.IndexOf("AP Depois Cura");
    CLinha* b1 = Barra(0, 0, 0, 300, 0, 0);
    CLinha* b2 = Barra(300, 0, 0, 600, 0, 0);
    b1->Liberacoes[4] = b2->Liberacoes[10] = true;
    Vincular(b1->NoInicial, {1, 1, 1, 1, 0, 0});
    Vincular(b2->NoFinal, {0, 1, 1, 0, 0, 0});
    Distribuida(b1, -20.0f, apDepois);
    Distribuida(b2, -20.0f, apDepois);
    b1->Selecionado = b2->Selecionado = true;
    ASSERT_TRUE(v->Modelo->Travamentos.CriarVigaMista());
    Geo().Barras.DefinirSelecao(false);
    v->Modelo->NomeArquivo = raiz + "/obra.bw3";
    v->Pagina = 4;
    Enquadrar();
    const ItemRoteiro viga = Uma(b1);

    v->VigaMistaInstalada = 0;
    EXPECT_EQ(v->ExecutarComando("DIM_VM", plat::OrigemTeclado), 0);
    EXPECT_EQ(Caixas().back(), "Não foi encontrado o programa QuelmarAC!");

    // The program's folder from the registry, its library beside it.
    const auto Instalar = [&](const std::string& pasta, const std::string& biblioteca) {
        std::filesystem::create_directories(pasta);
        std::filesystem::copy_file(biblioteca, pasta + "quelmarACd.so",
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string registro = raiz + "/registro.ini";
        plat::GravarArquivoInteiro(registro, "[Software\\Brenhal\\QuelmarAC]\r\nDiretorio=" + pasta + "\r\n");
        plat::DefinirArquivoRegistro(registro);
    };
    Instalar(raiz + "/qac/", QM_QUELMARACD);
    v->VigaMistaInstalada = 1;
    ui.Responder(plat::IDYES); // analyse now
    Executar({"DIM_VM", viga});
    EXPECT_EQ(Resultado("DIM_VM"), 1);
    ASSERT_GE(v->Modelo->Travamentos.PosicaoCombinacaoVigaMista(2), 0); // the analysis ran
    const CVM& vm = *v->Modelo->Travamentos.VigaMista(b1->IdVigaMista);
    EXPECT_EQ(vm.Dados->Analisado, 1);
    EXPECT_STREQ(vm.Dados->perfil, "W 360 x 32.9");
    EXPECT_STREQ(b2->Dimensionamento->Perfil, "W 360 x 32.9");
    EXPECT_NEAR(vm.Dados->MySd, 1.4 * 20 * 600 * 600 / 8, 1e-3 * 1.4 * 20 * 600 * 600 / 8);
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
    EXPECT_EQ(v->Flags.PluginAtivo, 0);
    EXPECT_TRUE(v->Ocioso());

    // A library that is not the program's: no export to call.
    Instalar(raiz + "/outra/", std::string(QM_PERFIS_TESTE) + "/completa/bwPerfis.so");
    Mensagens.Limpar();
    Executar({"DIM_VM", viga});
    EXPECT_EQ(Resultado("DIM_VM"), 1);
    EXPECT_TRUE(Mensagens.Contem("Erro carregando plugin: " + raiz + "/outra/quelmarACd.dll"));
    EXPECT_TRUE(Mensagens.Contem("A versão do QuelmarAC deve ser igual ou superior a 2009."));
    EXPECT_FALSE(v->BibliotecaPlugin.Carregada());
    EXPECT_EQ(v->Flags.PluginAtivo, 0);
    EXPECT_TRUE(v->Ocioso());
}

// Composite beams and combined members from the page: a new beam or member asks the list to
// show it; "REDEFINIR_VM" whose new selection takes a bar of another beam gives the edited beam
// its old bars back and changes nothing else, and with free bars moves the beam onto them.
TEST_F(PaginaDimensionamento, VigasMistasECombinadasDaPagina) {
    CLinha* a = Barra(0, 0, 0, 300, 0, 0);
    CLinha* b = Barra(300, 0, 0, 600, 0, 0);
    a->Liberacoes[4] = b->Liberacoes[10] = true;
    CLinha* c = Barra(0, 200, 0, 600, 200, 0);
    c->Liberacoes[4] = c->Liberacoes[10] = true;
    CLinha* d = Barra(0, 400, 0, 300, 400, 0);
    CLinha* e = Barra(300, 400, 0, 600, 400, 0);
    CTravamentos& t = v->Modelo->Travamentos;
    t.AdicionarVigaMista(1, false);
    t.AdicionarVigaMista(2, false);
    a->IdVigaMista = 1;
    b->IdVigaMista = 2;
    v->Pagina = 4;
    Enquadrar();

    Executar({"VIGAMISTA", Uma(c)});
    EXPECT_EQ(c->IdVigaMista, 3);
    EXPECT_TRUE(Pediu("ATUALIZAR_LISTA_VM|2"));
    Executar({"COMB", Janela(-10, 390, 610, 410)});
    EXPECT_GE(d->IdCombinada, 0);
    EXPECT_EQ(d->IdCombinada, e->IdCombinada);
    EXPECT_TRUE(Pediu("ATUALIZAR_LISTA_CMB|0"));

    Respostas["PEGAR_VM_INDEX"] = 1;
    const ItemRoteiro ab = Janela(-10, -10, 610, 10);
    v->LimparDesfazer();
    Executar({"REDEFINIR_VM", ab});
    EXPECT_EQ(Caixas().back(), "Algumas barras selecionadas já pertencem a uma viga mista.");
    EXPECT_EQ(a->IdVigaMista, 1);
    EXPECT_EQ(b->IdVigaMista, 2);
    EXPECT_EQ(c->IdVigaMista, 3);
    b->IdVigaMista = -1;
    Executar({"REDEFINIR_VM", ab});
    EXPECT_EQ(a->IdVigaMista, 1);
    EXPECT_EQ(b->IdVigaMista, 1);
    EXPECT_TRUE(Pediu("SETAR_VM_INDEX|0"));
    EXPECT_TRUE(v->Ocioso());

    // "AutoCombinar" cancelled at its question answers 0 and takes no undo step.
    v->LimparDesfazer();
    ui.Responder(plat::IDCANCEL);
    EXPECT_EQ(v->ExecutarComando("AutoCombinar", plat::OrigemTeclado), 0);
    EXPECT_FALSE(v->Alterado());
}

// The material list asks for bars until one is picked, then for the list's name, and hands
// the name to the list's viewer while the picked bars are still selected; without a viewer
// the command says so. Cancelling the name shows nothing.
TEST_F(PaginaDimensionamento, ListaDeMaterial) {
    VigaDeTresBarras();
    std::vector<std::pair<std::string, int>> listas;
    v->OnListaMaterial = [&](const std::string& nome) { listas.emplace_back(nome, Geo().Barras.ContarSelecionadas()); };
    ui.ResponderTexto("Cobertura");
    Executar({"lm", "ENTER", Uma(barras[1])});
    EXPECT_TRUE(Mensagens.Contem("Seleção incorreta."));
    EXPECT_EQ(listas, (std::vector<std::pair<std::string, int>>{{"Cobertura", 1}}));
    ui.ResponderConfirmacao(false);
    Executar({"ListaMaterial", Uma(barras[1])});
    EXPECT_EQ(listas.size(), 1u);
    v->OnListaMaterial = nullptr;
    ui.ResponderTexto("Outra");
    Executar({"LM", Uma(barras[1])});
    EXPECT_TRUE(Mensagens.Contem("A lista de material não está disponível nesta versão."));
    EXPECT_TRUE(v->Ocioso());
}

// "COPY_PLANO": the design of the bars of a frame and the bracing of their nodes reach the
// coincident bars of a parallel frame; a frame none of whose bars coincides is refused.
TEST_F(PaginaDimensionamento, CopiarDimensionamentoDeUmPlano) {
    // Vertical frames at y = 0 (reference), 300 (the same) and 600 (shifted along x).
    std::array<CLinha*, 3> pilar{}, viga{};
    for (int k = 0; k < 3; ++k) {
        const float y = 300.0f * k, dx = k == 2 ? 50.0f : 0.0f;
        pilar[k] = Barra(dx, y, 0, dx, y, 300);
        viga[k] = Barra(dx, y, 300, dx + 400, y, 300);
    }
    std::snprintf(pilar[0]->Dimensionamento->Perfil, sizeof pilar[0]->Dimensionamento->Perfil, "%s", "W 150 13.0");
    std::snprintf(viga[0]->Dimensionamento->Perfil, sizeof viga[0]->Dimensionamento->Perfil, "%s", "W 200 15.0");
    viga[0]->NoFinal->TravadoY = true;
    v->Pagina = 4;
    Enquadrar();
    const auto Quadro = [&](int k) { return Janela(-10, 300.0f * k - 10, 460, 300.0f * k + 10); };

    v->LimparDesfazer();
    Executar({"COPY_PLANO", Quadro(0), Quadro(1), "ENTER"});
    EXPECT_EQ(Resultado("COPY_PLANO"), 1);
    EXPECT_STREQ(pilar[1]->Dimensionamento->Perfil, "W 150 13.0");
    EXPECT_STREQ(viga[1]->Dimensionamento->Perfil, "W 200 15.0");
    EXPECT_TRUE(viga[1]->NoFinal->TravadoY);
    EXPECT_STRNE(viga[2]->Dimensionamento->Perfil, "W 200 15.0");
    EXPECT_TRUE(v->Alterado());
    EXPECT_TRUE(v->Ocioso());

    Mensagens.Limpar();
    v->LimparDesfazer();
    Executar({"COPY_PLANO", Quadro(0), Quadro(2), "ENTER"});
    EXPECT_EQ(Resultado("COPY_PLANO"), 0);
    EXPECT_TRUE(Mensagens.Contem("Não foi possível ligar os planos."));
    EXPECT_STRNE(viga[2]->Dimensionamento->Perfil, "W 200 15.0");
    EXPECT_FALSE(v->Alterado());
}

} // namespace
