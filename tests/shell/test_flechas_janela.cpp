// The deflection check as a user reaches it: a project in the main window, analysed by the
// analysis library beside the program when the results page asks, and "Flechas" chosen in the
// results list. Each beam is drawn blue within the allowed deflection (span / 250) and red
// beyond it; what is not checked stays grey.
#include "JanelaTeste.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QTabBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ArquivosAnalise.h"
#include "analysis/FlechasGeradas.h"
#include "analysis/TrelicasGeradas.h"
#include "GrelhaDupla.h"
#include "WinMain.h"

namespace {

constexpr float E = 2.05e6f, G = 7.9e5f;                // kgf/cm²
constexpr float A = 50, Iy = 5000, Iz = 20000, Ix = 100; // cm², cm⁴
constexpr int Resultados = 6, Flechas = 7, MomentoY = 5;
const QRgb Azul = qRgb(0, 0, 255), Vermelho = qRgb(255, 0, 0), Cinza = qRgb(192, 192, 192);

class FlechasJanelaTeste : public JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        // The analysis library in the program folder, loaded before the window as at start-up.
        janela.reset();
        std::filesystem::copy_file(QM_SEGORA, programa + "segora.so");
        ASSERT_TRUE(BibliotecaAnalise().Carregar(ArquivosAnalise::NomeBibliotecaAnalise));
        janela = std::make_unique<TFrm_Main>(false);
        AbrirNovoProjeto();
        // On the screen, at a size that shows the drawing.
        janela->resize(1200, 800);
        janela->show();
        QCoreApplication::processEvents();
    }

    // A frame bar (cm) with the section above, in the plane XZ or anywhere.
    CLinha* Barra(float x1, float z1, float x2, float z2) { return Barra(x1, 0, z1, x2, 0, z2); }
    CLinha* Barra(float x1, float y1, float z1, float x2, float y2, float z2) {
        CListaLinhas& barras = M().Geometria.Barras;
        CLinha* b = barras.Barra(barras.AdicionarBarraCoordenadas(x1, y1, z1, x2, y2, z2));
        b->Tipo = 4; // space frame
        b->ModuloElasticidade = E;
        b->ModuloCisalhamento = G;
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = A, d.Iy = Iy, d.Iz = Iz, d.Ix = Ix;
        return b;
    }
    // A 6 m beam at 3 m on two columns clamped at their feet, hinged to them in its own plane:
    // a simply supported span of L under q (kgf/cm, down) in state 0; combinations C1 (×1)
    // and C2 (×4).
    CLinha* Portico(float L, float q) {
        CLinha* pilar1 = Barra(0, 0, 0, 300);
        CLinha* viga = Barra(0, 300, L, 300);
        CLinha* pilar2 = Barra(L, 300, L, 0);
        for (CPonto* pe : {pilar1->NoInicial, pilar2->NoFinal})
            std::fill_n(pe->Restricoes, 6, 1);
        viga->Liberacoes[4] = viga->Liberacoes[10] = true;
        EXPECT_TRUE(M().Carregamentos.Distribuidas.AdicionarForca(-q, -q, 7, 1, 0, viga));
        CombinacoesC1EC2(4.0f);
        return viga;
    }
    // Combinations C1 (state 0 times 1) and C2 (state 0 times `fator`).
    void CombinacoesC1EC2(float fator) {
        for (const auto& [nome, f] : {std::pair{"C1", 1.0f}, std::pair{"C2", fator}}) {
            S_Combinacao* c = M().AdicionarCombinacao(nome);
            c->Ativo[0] = true;
            c->Gama[0] = f;
            c->Psi0[0] = c->Psi12[0] = f;
        }
    }
    // The results page chosen on its tab; the offer to analyse is accepted.
    void AnalisarNaPaginaDeResultados() {
        V().ExecutarComando("ZEN", plat::OrigemTeclado);
        ui.Responder(plat::IDYES);
        janela->TC_Paginas->setCurrentIndex(Resultados);
        ASSERT_TRUE(M().Analisado) << [this] {
            std::string linhas;
            for (const std::string& l : Linhas())
                linhas += plat::AnsiParaUtf8(l) + "\n";
            return linhas;
        }();
        ASSERT_EQ(V().Pagina, Resultados);
    }
    // A choice in one of the two lists above the drawing, as the user makes it.
    static void Escolher(QComboBox* lista, int indice) {
        lista->setCurrentIndex(indice);
        emit lista->activated(indice);
    }
    // "Flechas" chosen for the combination of that index, as the user chooses them.
    void FlechasNaCombinacao(int combinacao) {
        Escolher(janela->cmb_diag_comb, combinacao);
        Escolher(janela->cmb_diag, Flechas);
    }
    // The colours drawn along the middle half of a bar, a few pixels to each side.
    std::map<QRgb, int> CoresAoLongo(const CLinha& b) {
        const QImage& tela = janela->pb_Janela->Imagem();
        std::map<QRgb, int> cores;
        for (int i = 25; i <= 75; ++i) {
            const double t = i / 100.0;
            float x = static_cast<float>(b.NoInicial->X + t * (b.NoFinal->X - b.NoInicial->X));
            float y = static_cast<float>(b.NoInicial->Y + t * (b.NoFinal->Y - b.NoInicial->Y));
            float z = static_cast<float>(b.NoInicial->Z + t * (b.NoFinal->Z - b.NoInicial->Z));
            V().Projetar(x, y, z);
            const int px = V().JanelaEsquerda + static_cast<int>(x), py = V().JanelaTopo + static_cast<int>(y);
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (tela.valid(px + dx, py + dy)) ++cores[tela.pixel(px + dx, py + dy)];
        }
        return cores;
    }
    int Vezes(const std::string& texto) const {
        int n = 0;
        for (const std::string& t : Mostrados(plat::TipoTexto::Mensagem))
            n += t == texto;
        return n;
    }
    static constexpr float kN = 101.9716f; // kgf
    // A bar of steel (E = 20500 kN/cm²) with area and inertias upright and across.
    static CLinha* Secao(CLinha* b, float area, float iy, float iz) {
        b->ModuloElasticidade = 20500 * kN;
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = area, d.Iy = iy, d.Iz = iz;
        return b;
    }
    // A member: its bars, whose largest sag from the chord between the displaced nodes a and b is
    // its own (or that of `medidas`' bars, when given), over its span (cm). A short tie bent into
    // an S by its ends has its peak between the fifteen points along a bar the analysis gives, up
    // to about 1.5 % above the highest of them: it is checked to 2 %.
    struct Membro {
        std::string nome;
        std::vector<CLinha*> barras;
        const CPonto *a, *b;
        double vao = 1200;
        double tolerancia = 0.01;
        std::vector<CLinha*> medidas = {};
    };
    // The model's state 0 in combinations C1 (x 1) and C2 (x `fator`), analysed on the results
    // page: with "Flechas" chosen in each, every bar of each member shows the member's ratio of
    // the independent frame solution, drawn blue below 1 and red above it.
    void VerificarMembros(const std::vector<Membro>& membros, float fator, const char* tela = nullptr) {
        const std::vector<double> u = DeslocamentosPorticoIndependentes(M());
        std::vector<double> razao;
        for (const Membro& m : membros)
            razao.push_back(FlechaEntre(M(), u, m.medidas.empty() ? m.barras : m.medidas, m.a, m.b) /
                            (m.vao / M().Opcoes.FlechaMaxima));
        FlechasEmC1EC2(fator, tela, [&](double f) {
            for (std::size_t k = 0; k < membros.size(); ++k) {
                const double r = f * razao[k];
                const QRgb cor = r < 1 ? Azul : Vermelho, outra = r < 1 ? Vermelho : Azul;
                for (const CLinha* b : membros[k].barras) {
                    const int i = M().Geometria.Barras.IndexOf(b);
                    EXPECT_NEAR(V().RazaoFlecha(*b), r, membros[k].tolerancia * r) << membros[k].nome << ", bar " << i;
                    const auto cores = CoresAoLongo(*b);
                    EXPECT_GT(cores.count(cor) ? cores.at(cor) : 0, 20) << membros[k].nome << ", bar " << i;
                    EXPECT_EQ(cores.count(outra), 0u) << membros[k].nome << ", bar " << i;
                }
            }
        });
    }
    // State 0 in combinations C1 (x 1) and C2 (x `fator`), analysed on the results page;
    // "Flechas" chosen in each in turn and the view zoomed to all, then `verificar` called with
    // the combination's factor. C2's picture is kept as `tela`.
    void FlechasEmC1EC2(double fator, const char* tela, const std::function<void(double)>& verificar) {
        CombinacoesC1EC2(static_cast<float>(fator));
        AnalisarNaPaginaDeResultados();
        if (HasFatalFailure()) return;
        for (int combinacao : {0, 1}) {
            SCOPED_TRACE(combinacao == 0 ? "C1" : "C2");
            FlechasNaCombinacao(combinacao);
            V().ExecutarComando("ZEN", plat::OrigemTeclado);
            QCoreApplication::processEvents();
            if (combinacao == 1 && tela) GuardarTela(tela);
            verificar(combinacao == 0 ? 1.0 : fator);
        }
    }
    // A factor for C2 that takes the largest of `razoes` past 1 and leaves none within 5 % of 1;
    // 0 when none does.
    static double FatorLongeDeUm(const std::vector<double>& razoes) {
        const double maior = *std::max_element(razoes.begin(), razoes.end());
        for (double k = 1.25; k < 4; k += 0.05) {
            const double fator = k / maior;
            if (std::none_of(razoes.begin(), razoes.end(), [&](double r) { return std::fabs(fator * r - 1) < 0.05; }))
                return fator;
        }
        return 0;
    }
    // QM_PASTA_IMAGENS keeps the pictures for a look.
    void GuardarTela(const char* nome) const {
        if (const char* pasta = std::getenv("QM_PASTA_IMAGENS"))
            janela->pb_Janela->Imagem().save(QString::fromStdString(std::string(pasta) + "/" + nome));
    }

    // What the generated tables build with, on the window's model: a W 200 bar of steel (A = 34.2
    // cm², I = 2611 cm⁴ both ways) of the type asked, a node's restraints, a force at a node and a
    // uniform force along a bar in global z, in state 0.
    TrelicasGeradas::Construtor ConstrutorGerado() {
        using TrelicasGeradas::Ponto;
        return {[this](const Ponto& p, const Ponto& q, int tipo) {
                    CLinha* b = Secao(Barra(p[0], p[1], p[2], q[0], q[1], q[2]), 34.2f, 2611, 2611);
                    b->Tipo = tipo;
                    return b;
                },
                [](CPonto* no, std::array<int, 6> c) { std::copy(c.begin(), c.end(), no->Restricoes); },
                [this](CPonto* no, int componente, float valor) {
                    auto* c = new CCConcentrada(no);
                    c->F[componente] = valor;
                    M().Carregamentos.Concentradas.Add(c);
                },
                [this](CLinha* b, float q) {
                    EXPECT_TRUE(M().Carregamentos.Distribuidas.AdicionarForca(q, q, 7, 1, 0, b));
                }};
    }

    // A row of the generated table of trusses drawn in the window, with C1 its loads and C2
    // those times a factor that takes its largest ratio past 1: on the results page each checked
    // bar shows its member's ratio (the independent frame solution's: a truss's largest sag over
    // its span, a purlin's over its own) and is drawn red past 1, blue within it.
    void VerificarLayoutNaJanela(const TrelicasGeradas::Layout& l, const char* tela) {
        TrelicasGeradas::Gerador gerador(ConstrutorGerado());
        const std::vector<TrelicasGeradas::Grupo> grupos = gerador.Montar(l);
        const std::vector<double> u = DeslocamentosPorticoIndependentes(M());
        const double limite = M().Opcoes.FlechaMaxima;
        std::vector<double> razoes;
        for (const TrelicasGeradas::Grupo& g : grupos) {
            double razao = 0;
            for (const TrelicasGeradas::Trecho& t : g.trechos) {
                const double vao = t.vao > 0 ? t.vao : std::hypot(t.b->X - t.a->X, t.b->Y - t.a->Y);
                razao = std::max(razao, FlechaEntre(M(), u, t.membro, t.a, t.b) / (vao / limite));
            }
            razoes.push_back(razao);
        }
        const double fator = FatorLongeDeUm(razoes);
        ASSERT_GT(fator, 0.0);
        FlechasEmC1EC2(fator, tela, [&](double f) {
            for (std::size_t k = 0; k < grupos.size(); ++k) {
                const double r = f * razoes[k];
                for (const CLinha* b : grupos[k].barras) {
                    const int i = M().Geometria.Barras.IndexOf(b);
                    EXPECT_NEAR(V().RazaoFlecha(*b), r, 0.01 * r) << grupos[k].nome << ", bar " << i + 1;
                    const auto cores = CoresAoLongo(*b);
                    const QRgb cor = r < 1 ? Azul : Vermelho;
                    EXPECT_GT(cores.count(cor) ? cores.at(cor) : 0, 20)
                        << grupos[k].nome << ", bar " << i + 1;
                }
            }
        });
    }
};

// A row of the generated table of layouts and loads (FlechasGeradas.h) drawn in the window, with
// C1 its loads and C2 those times a factor that takes its largest ratio past 1: on the results
// page each checked bar shows its member's reading (or one within its range), by the
// independent solve from the points that carry it, and is drawn red past 1 and blue within it.
class FlechasGeradasJanelaTeste : public FlechasJanelaTeste {
protected:
    void VerificarLinhaNaJanela(const FlechasGeradas::Linha& l, const char* tela) {
        using namespace FlechasGeradas;
        SCOPED_TRACE(l.descricao);
        Gerador g(ConstrutorGerado());
        const std::vector<Faixa> faixas = l.montar(g);
        const std::vector<double> u = DeslocamentosPorticoIndependentes(M());
        const std::vector<Esperado> esperados = Esperados(M(), u, faixas);
        ASSERT_FALSE(esperados.empty());
        // No bar's reading, nor either end of its range, near 1.
        std::vector<double> razoes;
        for (const Esperado& e : esperados)
            razoes.push_back(e.minima.razao), razoes.push_back(e.maxima.razao);
        const double fator = FatorLongeDeUm(razoes);
        ASSERT_GT(fator, 0.0);
        FlechasEmC1EC2(fator, tela, [&](double f) {
            std::vector<Esperado> vezes = esperados;
            for (Esperado& e : vezes)
                for (Razao* r : {&e.minima, &e.maxima})
                    r->razao *= f, r->flecha *= f;
            const Resultado r = Comparar(M(), vezes, [&](const CLinha& b) { return V().RazaoFlecha(b); });
            EXPECT_TRUE(r.fora.empty()) << r.fora;
            // Each bar drawn in the colour of its reading, where its range lies on one side of 1.
            for (const Esperado& e : vezes) {
                if ((e.minima.razao < 1) != (e.maxima.razao < 1)) continue;
                const QRgb cor = e.maxima.razao < 1 ? Azul : Vermelho;
                const auto cores = CoresAoLongo(*e.barra);
                EXPECT_GT(cores.count(cor) ? cores.at(cor) : 0, 20)
                    << e.membro << ", bar " << M().Geometria.Barras.IndexOf(e.barra) + 1;
            }
        });
    }
};

// The beam's ratio is its deflection 5qL⁴/384EI over L/250; a column is not checked. C1 is
// within the allowance, C2 (four times the load) beyond it.
TEST_F(FlechasJanelaTeste, FlechasColoremAVigaPelaRazaoEntreAFlechaEAPermitida) {
    const float L = 600, q = 5;
    CLinha* viga = Portico(L, q);
    AnalisarNaPaginaDeResultados();
    ASSERT_EQ(janela->cmb_diag_comb->count(), 2);
    ui.LimparMostrados();

    const double flecha = 5.0 * q * std::pow(L, 4) / (384.0 * E * Iy); // cm
    const double razao = flecha / (L / M().Opcoes.FlechaMaxima);
    ASSERT_FLOAT_EQ(M().Opcoes.FlechaMaxima, 250.0f);
    const struct {
        int combinacao;
        double razao;
        QRgb cor, outra;
        const char* tela;
    } casos[] = {
        {0, razao, Azul, Vermelho, "flechas-c1.png"},
        {1, 4 * razao, Vermelho, Azul, "flechas-c2.png"},
    };
    ASSERT_LT(casos[0].razao, 1.0);
    ASSERT_GT(casos[1].razao, 1.0);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tela);
        FlechasNaCombinacao(c.combinacao);
        EXPECT_NEAR(V().RazaoFlecha(*viga), c.razao, 0.01 * c.razao);
        GuardarTela(c.tela);
        const auto cores = CoresAoLongo(*viga);
        EXPECT_GT(cores.count(c.cor) ? cores.at(c.cor) : 0, 20);
        EXPECT_EQ(cores.count(c.outra), 0u);
        for (int i : {0, 2}) {
            const CLinha& pilar = *M().Geometria.Barras.Barra(i);
            EXPECT_EQ(V().RazaoFlecha(pilar), -1.0f);
            const auto cinza = CoresAoLongo(pilar);
            EXPECT_GT(cinza.count(Cinza) ? cinza.at(Cinza) : 0, 20) << i;
            EXPECT_EQ(cinza.count(Azul) + cinza.count(Vermelho), 0u) << i;
        }
    }
    // Columns are not inclined bars: nothing to warn about.
    EXPECT_TRUE(Mostrados(plat::TipoTexto::Mensagem).empty());

    // "UPDATE_DIAG" reads the chosen diagram again from the analysis.
    Escolher(janela->cmb_diag, MomentoY);
    M().DiagramaAtual.Limpar();
    ASSERT_TRUE(M().DiagramaAtual.Vazio());
    janela->MensagemGfx("UPDATE_DIAG", nullptr);
    EXPECT_FALSE(M().DiagramaAtual.Vazio());
    EXPECT_EQ(M().DiagramaAtual.Combinacao, 1);
    EXPECT_EQ(M().DiagramaAtual.Tipo, MomentoY);
}

// A truss sags as one member: a 12 m Pratt truss (1.5 m deep, a vertical at every node, the
// diagonals falling to midspan, pinned at its bottom chord's ends, 10 kN at each inner top
// node; its bars W 200 x 26.6) whose middle vertical goes on as a 2 m hanger to a 12 m beam
// along Y on pins of its own under 10 kN/m. Every bar of both chords shows the truss's ratio,
// the two top ones beside the middle vertical too (which that vertical, in compression, pushes
// up): all blue in C1, all red in C2 (20 times the loads).
TEST_F(FlechasJanelaTeste, BanzosDaTrelicaComPendural) {
    const float kN = 101.9716f; // kgf
    // A W 200 x 26.6: A = 34.2 cm², I = 2611 cm⁴, E = 20500 kN/cm².
    const auto w200 = [&](float x1, float z1, float x2, float z2) {
        CLinha* b = Barra(x1, z1, x2, z2);
        b->ModuloElasticidade = 20500 * kN;
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = 34.2f, d.Iy = d.Iz = 2611;
        return b;
    };
    std::vector<CLinha*> banzos;
    for (int i = 0; i < 6; ++i) {
        const float x = 200.0f * i;
        banzos.push_back(w200(x, 0, x + 200, 0));
        banzos.push_back(w200(x, 150, x + 200, 150));
        w200(x, 0, x, 150);
        if (i < 3)
            w200(x, 150, x + 200, 0);
        else
            w200(x + 200, 150, x, 0);
        if (i > 0) {
            auto* c = new CCConcentrada(banzos.back()->NoInicial);
            c->F[2] = -10 * kN;
            M().Carregamentos.Concentradas.Add(c);
        }
    }
    w200(1200, 0, 1200, 150);
    for (CPonto* apoio : {banzos.front()->NoInicial, banzos[10]->NoFinal})
        std::fill_n(apoio->Restricoes, 4, 1);
    w200(600, 0, 600, -200);
    CLinha* v1 = Barra(600, -600, -200, 600, 0, -200);
    CLinha* v2 = Barra(600, 0, -200, 600, 600, -200);
    for (CLinha* v : {v1, v2})
        ASSERT_TRUE(M().Carregamentos.Distribuidas.AdicionarForca(-10 * kN / 100, -10 * kN / 100, 7, 1, 0, v));
    for (CPonto* apoio : {v1->NoInicial, v2->NoFinal}) {
        std::fill_n(apoio->Restricoes, 3, 1);
        apoio->Restricoes[4] = 1;
    }
    CombinacoesC1EC2(20.0f);
    AnalisarNaPaginaDeResultados();
    for (int combinacao : {0, 1}) {
        SCOPED_TRACE(combinacao == 0 ? "C1" : "C2");
        FlechasNaCombinacao(combinacao);
        float maior = 0;
        for (const CLinha* b : banzos)
            maior = std::max(maior, V().RazaoFlecha(*b));
        if (combinacao == 0)
            ASSERT_LT(maior, 1.0f);
        else
            ASSERT_GT(maior, 1.0f);
        GuardarTela(combinacao == 0 ? "flechas-pratt-c1.png" : "flechas-pratt-c2.png");
        const QRgb cor = combinacao == 0 ? Azul : Vermelho, outra = combinacao == 0 ? Vermelho : Azul;
        for (const CLinha* b : banzos) {
            const int i = M().Geometria.Barras.IndexOf(b);
            EXPECT_NEAR(V().RazaoFlecha(*b), maior, 1e-5 * maior) << i;
            const auto cores = CoresAoLongo(*b);
            EXPECT_GT(cores.count(cor) ? cores.at(cor) : 0, 20) << i;
            EXPECT_EQ(cores.count(outra), 0u) << i;
        }
    }
}

// A truss is the triangles of one plane: a roof of three 12 m Pratt trusses of W 200 frame bars
// (six panels, 1.5 m deep, 6 m apart) carrying W 200 purlins at every top node under 3 kN/m,
// with an X brace and a strut of truss bars between the first two trusses in the plane of their
// end verticals. Each truss's chords show the truss's own sag over its 12 m (the independent
// frame solution's), each purlin its own over 6 m; in C2 (15 times the load) the middle truss and
// the purlins are red beyond their allowance, the braced edge truss stays blue.
TEST_F(FlechasJanelaTeste, TrelicasContraventadasTemCadaUmaASuaFlecha) {
    const float kN = 101.9716f, q = 3 * kN / 100, fator = 15;
    const auto w200 = [&](float x1, float y1, float z1, float x2, float y2, float z2, int tipo = 4) {
        CLinha* b = Barra(x1, y1, z1, x2, y2, z2);
        b->Tipo = tipo;
        b->ModuloElasticidade = 20500 * kN;
        S_DadosDimensionamento& d = *b->Dimensionamento;
        d.Area = 34.2f, d.Iy = d.Iz = 2611;
        return b;
    };
    std::vector<CLinha*> banzos[3];
    std::vector<CPonto*> apoios[3];
    for (int k = 0; k < 3; ++k) {
        const float y = 600.0f * static_cast<float>(k);
        for (int i = 0; i < 6; ++i) {
            const float x = 200.0f * static_cast<float>(i);
            banzos[k].push_back(w200(x, y, 0, x + 200, y, 0));
            banzos[k].push_back(w200(x, y, 150, x + 200, y, 150));
            w200(x, y, 0, x, y, 150);
            if (i < 3)
                w200(x, y, 150, x + 200, y, 0);
            else
                w200(x + 200, y, 150, x, y, 0);
        }
        w200(1200, y, 0, 1200, y, 150);
        apoios[k] = {banzos[k].front()->NoInicial, banzos[k][10]->NoFinal};
        for (CPonto* apoio : apoios[k])
            std::fill_n(apoio->Restricoes, 4, 1);
    }
    std::vector<CLinha*> tercas;
    for (int i = 0; i <= 6; ++i)
        for (float y : {0.0f, 600.0f}) {
            tercas.push_back(w200(200.0f * static_cast<float>(i), y, 150, 200.0f * static_cast<float>(i), y + 600, 150));
            ASSERT_TRUE(M().Carregamentos.Distribuidas.AdicionarForca(-q, -q, 7, 1, 0, tercas.back()));
        }
    w200(0, 0, 0, 0, 600, 150, 3);
    w200(0, 0, 150, 0, 600, 0, 3);
    w200(0, 0, 0, 0, 600, 0, 3);
    CombinacoesC1EC2(fator);
    // The ratios of C1 by the independent solution: the trusses' over 1200 cm, the purlins'
    // over 600 cm from the chord between their ends.
    const std::vector<double> u = DeslocamentosPorticoIndependentes(M());
    const double limite = M().Opcoes.FlechaMaxima;
    double razaoTrelica[3], razaoTerca[14];
    for (int k = 0; k < 3; ++k)
        razaoTrelica[k] = FlechaEntre(M(), u, banzos[k], apoios[k][0], apoios[k][1]) / (1200 / limite);
    for (std::size_t i = 0; i < tercas.size(); ++i)
        razaoTerca[i] = FlechaEntre(M(), u, {tercas[i]}, tercas[i]->NoInicial, tercas[i]->NoFinal) / (600 / limite);
    ASSERT_LT(fator * razaoTrelica[0], 1.0);
    ASSERT_GT(fator * razaoTrelica[1], 1.0);
    ASSERT_LT(fator * razaoTrelica[2], 1.0);
    AnalisarNaPaginaDeResultados();
    for (int combinacao : {0, 1}) {
        SCOPED_TRACE(combinacao == 0 ? "C1" : "C2");
        const double f = combinacao == 0 ? 1.0 : fator;
        FlechasNaCombinacao(combinacao);
        // The whole roof in sight, as the user brings it.
        V().ExecutarComando("ZEN", plat::OrigemTeclado);
        QCoreApplication::processEvents();
        GuardarTela(combinacao == 0 ? "flechas-cobertura-c1.png" : "flechas-cobertura-c2.png");
        for (int k = 0; k < 3; ++k) {
            const double r = f * razaoTrelica[k];
            const QRgb cor = r < 1 ? Azul : Vermelho;
            for (const CLinha* b : banzos[k]) {
                const int i = M().Geometria.Barras.IndexOf(b);
                EXPECT_NEAR(V().RazaoFlecha(*b), r, 0.01 * r) << "truss " << k + 1 << ", bar " << i;
                const auto cores = CoresAoLongo(*b);
                EXPECT_GT(cores.count(cor) ? cores.at(cor) : 0, 20) << "truss " << k + 1 << ", bar " << i;
            }
        }
        for (std::size_t i = 0; i < tercas.size(); ++i) {
            const double r = f * razaoTerca[i];
            EXPECT_NEAR(V().RazaoFlecha(*tercas[i]), r, 0.01 * r) << "purlin bar " << i;
        }
    }
}

// What holds a member where others meet it, in the window: two equal 12 m W 310 x 38.7 beams
// crossing at midspan on pins, 100 kN where they cross, each carrying half of it over its 12 m
// (a ratio of 2.1, red), where a load the two share would have them hold each other at the
// crossing (0.8, blue); in C2, three tenths of the load, 0.64 and blue.
TEST_F(FlechasJanelaTeste, VigasCruzadasCarregadasNoCruzamentoTemOVaoInteiro) {
    std::vector<CLinha*> vigas[2];
    for (int k = 0; k < 2; ++k) {
        for (float s : {0.0f, 600.0f}) {
            CLinha* b = k == 0 ? Barra(s, 600, 0, s + 600, 600, 0) : Barra(600, s, 0, 600, s + 600, 0);
            vigas[k].push_back(Secao(b, 49.7f, 8581, 727));
        }
        for (CPonto* n : {vigas[k].front()->NoInicial, vigas[k].back()->NoFinal}) {
            std::fill_n(n->Restricoes, 3, 1);
            n->Restricoes[3 + k] = 1; // its twist
        }
    }
    auto* carga = new CCConcentrada(vigas[0].front()->NoFinal);
    carga->F[2] = -100 * kN;
    M().Carregamentos.Concentradas.Add(carga);
    VerificarMembros({{"beam along X", vigas[0], vigas[0].front()->NoInicial, vigas[0].back()->NoFinal},
                      {"beam along Y", vigas[1], vigas[1].front()->NoInicial, vigas[1].back()->NoFinal}},
                     0.3f, "flechas-vigas-cruzadas.png");
}

// A box truss's faces hold nothing of each other: a four-chord box of light bars (12 m in eight
// panels, faces 1 m apart and 1.5 m deep, Pratt faces, the top and bottom chords tied by a strut
// at every node and a zigzag diagonal) pinned at its bottom chords' ends, 10 kN down and 10 kN
// across at each top node of one face. The box is one girder: every chord of both faces shows
// the largest sag of all its chords over the box's 12 m, blue in C1 and red in C2 (ten times the
// loads), where the loaded face, held by the other at every panel node, showed its sag between two panel nodes over
// 1.5 m, three times its ratio. The faces hold each strut and diagonal that ties them, at both
// ends: each shows its own sag over its length between the faces, where the twist of the box
// made them cantilevers from one face (a strut read ten times its ratio).
TEST_F(FlechasJanelaTeste, FacesDaCaixaTemOVaoDaCaixa) {
    // Chords {y, z}: the first face's top and bottom, then the other face's.
    const std::array<std::array<float, 2>, 4> cordas{{{0, 150}, {0, 0}, {100, 150}, {100, 0}}};
    const auto leve = [&](float x1, float y1, float z1, float x2, float y2, float z2) {
        return Secao(Barra(x1, y1, z1, x2, y2, z2), 5, 20, 20);
    };
    std::vector<CLinha*> faces[2];
    std::vector<Membro> membros;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 8; ++i)
            faces[c / 2].push_back(
                leve(150.0f * i, cordas[c][0], cordas[c][1], 150.0f * (i + 1), cordas[c][0], cordas[c][1]));
    for (int i = 0; i <= 8; ++i) {
        const float x = 150.0f * i, xs = 150.0f * (i + 1);
        for (float y : {0.0f, 100.0f}) {
            leve(x, y, 0, x, y, 150);
            if (i == 8) continue;
            if (i < 4)
                leve(x, y, 150, xs, y, 0);
            else
                leve(x, y, 0, xs, y, 150);
        }
        for (float z : {0.0f, 150.0f}) {
            CLinha* escora = leve(x, 0, z, x, 100, z);
            membros.push_back({"strut at x " + std::to_string(static_cast<int>(x)) + ", z " +
                                   std::to_string(static_cast<int>(z)),
                               {escora}, escora->NoInicial, escora->NoFinal, 100, 0.02});
            if (i == 8) continue;
            CLinha* diagonal = leve(x, i % 2 ? 100.0f : 0.0f, z, xs, i % 2 ? 0.0f : 100.0f, z);
            membros.push_back({"diagonal from x " + std::to_string(static_cast<int>(x)) + ", z " +
                                   std::to_string(static_cast<int>(z)),
                               {diagonal}, diagonal->NoInicial, diagonal->NoFinal, diagonal->Comprimento(), 0.02});
        }
        auto* c = new CCConcentrada(i == 0 ? faces[0][0]->NoInicial : faces[0][i - 1]->NoFinal);
        c->F[1] = 10 * kN;
        c->F[2] = -10 * kN;
        M().Carregamentos.Concentradas.Add(c);
    }
    CPonto* const apoios[4] = {faces[0][8]->NoInicial, faces[0][15]->NoFinal, faces[1][8]->NoInicial,
                               faces[1][15]->NoFinal};
    for (CPonto* n : apoios)
        std::fill_n(n->Restricoes, 3, 1);
    std::vector<CLinha*> todas = faces[0];
    todas.insert(todas.end(), faces[1].begin(), faces[1].end());
    membros.push_back({"loaded face", faces[0], apoios[0], apoios[1], 1200, 0.01, todas});
    membros.push_back({"other face", faces[1], apoios[2], apoios[3], 1200, 0.01, todas});
    VerificarMembros(membros, 10, "flechas-caixa.png");
}

// Trusses whose sloped top chord runs on through nodes no diagonal reaches are one member each:
// a roof of three 12 m pitched Howes of eight panels without a heel (apex 2.5 m, W 200), purlins
// at every top node under 3 kN/m, the roof's plane X-braced in two adjacent bays. Every bottom
// chord bar shows its truss's ratio over 12 m, the apex's sag included; each purlin its own over
// 6 m, the braced ones too.
TEST_F(FlechasJanelaTeste, TelhadoDeHowesSemTalaoContraventadoNoPlano) {
    using namespace TrelicasGeradas;
    VerificarLayoutNaJanela({.familia = "window",
                             .forma = Forma::DuasAguas,
                             .alma = Alma::Howe,
                             .paineis = 8,
                             .altura = 250,
                             .talao = 0,
                             .montagem = Montagem::Cobertura,
                             .trelicas = 3,
                             .contraventamento = true},
                            "flechas-howes-contraventadas.png");
}

// A Fink of 12 m (bottom panels of 4 m, apex 3 m) under 2 kN/m along its bottom chord, 30
// degrees in plan: its bottom chord shows the truss's sag over 12 m, not each panel's over 4 m.
TEST_F(FlechasJanelaTeste, FinkComCargaNoBanzoInferior) {
    using namespace TrelicasGeradas;
    VerificarLayoutNaJanela({.familia = "window",
                             .forma = Forma::Fink,
                             .altura = 300,
                             .talao = 0,
                             .graus = 30,
                             .carga = Carga::BanzoInferior},
                            "flechas-fink.png");
}

// A beam of two 6 m bays on 4 m columns with knee braces, under 10 kN/m, 60 degrees in plan:
// each bay shows its ratio between its braces' ends over 4 m (the braces hold it, stiffer there
// than it), the beam's ends their own from the end columns' heads to their braces over 1 m.
TEST_F(FlechasJanelaTeste, VigaComMaosFrancesas) {
    using namespace TrelicasGeradas;
    VerificarLayoutNaJanela({.familia = "window", .graus = 60, .montagem = Montagem::Joelhos, .trelicas = 2},
                            "flechas-maos-francesas.png");
}

// A flat Pratt of 12 m on 3 m columns with knee braces to its first panel nodes: the braces,
// softer than the truss where they meet it, go down with it, and every chord bar shows the
// truss's ratio over the 12 m between its columns.
TEST_F(FlechasJanelaTeste, TrelicaSobrePilaresComMaosFrancesas) {
    using namespace TrelicasGeradas;
    VerificarLayoutNaJanela(
        {.familia = "window", .altura = 150, .montagem = Montagem::SobrePilares, .contraventamento = true},
        "flechas-trelica-maos-francesas.png");
}

// A sloped bar is not checked, and the user is told so once, not at every choice.
TEST_F(FlechasJanelaTeste, BarraInclinadaEAvisadaUmaVez) {
    Portico(600, 5);
    // A rafter from the top of the second column, sloped 10° up to a support of its own.
    CLinha* inclinada = Barra(600, 300, 600 + 600 * std::cos(0.1745f), 300 + 600 * std::sin(0.1745f));
    std::fill_n(inclinada->NoFinal->Restricoes, 3, 1);
    AnalisarNaPaginaDeResultados();
    ui.LimparMostrados();
    for (int combinacao : {0, 1, 0}) {
        FlechasNaCombinacao(combinacao);
        Escolher(janela->cmb_diag, MomentoY);
    }
    EXPECT_EQ(Vezes("Sem verificação de flecha para barras inclinadas."), 1);
    EXPECT_EQ(Mostrados(plat::TipoTexto::Mensagem).size(), 1u);
    Escolher(janela->cmb_diag, Flechas);
    EXPECT_EQ(V().RazaoFlecha(*inclinada), -1.0f);
    EXPECT_GT(V().RazaoFlecha(*M().Geometria.Barras.Barra(1)), 0.0f);
}

// The named rows of the generated table, through the window.
// A K truss is one member: a flat 12 m K of eight panels (1.5 m deep, its verticals split where
// its diagonals meet them), 30 degrees in plan, 10 kN at each top node: its chords read its sag
// over 12 m, not a panel's.
TEST_F(FlechasGeradasJanelaTeste, TrelicaK) {
    using namespace FlechasGeradas;
    Layout l;
    l.alma = Alma::K, l.paineis = 8, l.altura = 150, l.talao = 100, l.graus = 30;
    VerificarLinhaNaJanela({"window", "K truss", [l](Gerador& g) { return Trelica(g, l, Apoio::Simples); }},
                           "flechas-geradas-k.png");
}

// A flat Pratt whose fourth panel has no diagonal is still one truss, whose open panel bends its
// chords: they read its sag over 12 m.
TEST_F(FlechasGeradasJanelaTeste, PrattComUmPainelSemDiagonal) {
    using namespace FlechasGeradas;
    Layout l;
    l.paineis = 8, l.altura = 150, l.talao = 100, l.paineisAbertos = {3};
    VerificarLinhaNaJanela({"window", "Pratt with an open panel", [l](Gerador& g) { return Trelica(g, l, Apoio::Simples); }},
                           "flechas-geradas-pratt-aberto.png");
}

// Double-layer grids: square on square held along its edges, and square on diagonal held at its
// corners; each line of chords reads within what the grid carries (its own line's sag, or the
// grid's over its side), the line that sags most the grid's.
TEST_F(FlechasGeradasJanelaTeste, GrelhaDuplaQuadradoSobreQuadrado) {
    using namespace FlechasGeradas;
    VerificarLinhaNaJanela({"window", "square on square, on its edges",
                            [](Gerador& g) { return GrelhaDupla(g, false, false, 0, false, true); }},
                           "flechas-geradas-grelha-quadrada.png");
}
TEST_F(FlechasGeradasJanelaTeste, GrelhaDuplaQuadradoSobreDiagonal) {
    using namespace FlechasGeradas;
    VerificarLinhaNaJanela({"window", "square on diagonal, on its corners",
                            [](Gerador& g) { return GrelhaDupla(g, true, true, 0, false, true); }},
                           "flechas-geradas-grelha-diagonal.png");
}

// X bracing in every panel of a roof's end bays makes no box of the trusses it braces: each
// truss reads its own sag, each purlin its own.
TEST_F(FlechasGeradasJanelaTeste, CoberturaContraventadaEmTodosOsPaineis) {
    using namespace FlechasGeradas;
    Layout l;
    l.paineis = 6, l.altura = 150, l.talao = 100;
    VerificarLinhaNaJanela({"window", "roof braced in every panel of its end bays",
                            [l](Gerador& g) { return Cobertura(g, l, 4, Contraventamento::TodosOsPaineis, 0); }},
                           "flechas-geradas-cobertura.png");
}

// A W 200 beam over three columns (spans of 9 m) under 12 kN/m of suction, 80 kN down at each
// head: each span reads between its columns' heads, the loads there notwithstanding.
TEST_F(FlechasGeradasJanelaTeste, VigaSobrePilaresComSuccaoECargasNasCabecas) {
    using namespace FlechasGeradas;
    VerificarLinhaNaJanela({"window", "beam over columns under suction",
                            [](Gerador& g) { return VigaSobrePilares(g, 2, 900, {12}, 80, false, 0); }},
                           "flechas-geradas-viga-succao.png");
}

// A purlin continuous over four spans, its edge span under net suction and the others under
// gravity, in one combination: each span reads its own, up or down.
TEST_F(FlechasGeradasJanelaTeste, TercaCarregadaNosDoisSentidos) {
    using namespace FlechasGeradas;
    VerificarLinhaNaJanela({"window", "purlin loaded both ways",
                            [](Gerador& g) { return TercaContinua(g, {1.5f, -3, -3, -3}, 0); }},
                           "flechas-geradas-terca.png");
}

// A shed of four frames of W 310 rafters hinged on their columns, W 530 purlins continuous over
// them and framed into them, under 3/6/6/3 kN/m on its rafters, and one under 4 kN/m with a 40 kN
// hoist on the second rafter: each rafter reads its sag between its columns, whatever the stiff
// purlins pass between them; each purlin over its whole length, the rafters being softer.
TEST_F(FlechasGeradasJanelaTeste, GalpaoDePorticosDesiguais) {
    using namespace FlechasGeradas;
    VerificarLinhaNaJanela({"window", "shed of unequal frames",
                            [](Gerador& g) { return Galpao(g, {3, 6, 6, 3}, 0, 1, true, 0, W310, W530); }},
                           "flechas-geradas-galpao.png");
}
TEST_F(FlechasGeradasJanelaTeste, GalpaoComTalha) {
    using namespace FlechasGeradas;
    VerificarLinhaNaJanela({"window", "shed with a hoist",
                            [](Gerador& g) { return Galpao(g, {4, 4, 4, 4}, 40, 1, true, 0, W310, W530); }},
                           "flechas-geradas-talha.png");
}

// Three canopy cantilevers of 3 m whose tips an edge beam joins, the middle one under 14 kN/m
// and the outer ones under 2: each reads its fall from its root over twice its length; the edge
// beam, pushed down by the middle tip, over its whole length.
TEST_F(FlechasGeradasJanelaTeste, MarquiseComCargasDesiguais) {
    using namespace FlechasGeradas;
    VerificarLinhaNaJanela({"window", "canopy under unequal loads",
                            [](Gerador& g) { return Marquise(g, {2, 14, 2}, W310, W200, 0); }},
                           "flechas-geradas-marquise.png");
}

} // namespace
