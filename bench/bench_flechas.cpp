// The deflection check of the results page on generated frames, one line per frame:
//     deflections <frame>: bars B, checked C, trusses T, check S s (first S s), lines S s,
//     analysis S s, redraw S s, save S s, check / analysis R, check / save R
//
//     build/bench/bench_flechas [12x12x10 20x20x12 12x12x10t 12x12x10c 12x12x10p 60d 200r ...] [--vezes N] [--limite S]
//
// A frame is the regular space frame of PorticoGerado.h; with a "t" after its size the beams of
// its top level along x are Pratt trusses instead (four panels of 1.25 m, 1.25 m deep, a bottom
// chord carrying the beam's load, verticals and diagonals of the same bars). With a "c" they are
// four-chord box trusses: each Pratt truss gets a second face 0.6 m beside it, its bottom chord
// loaded as the first's, the two tied at the top and at the bottom by a strut at every panel
// node and a diagonal in every panel, and across at every panel node. With a "p" they are pitched
// Howes (the same panels, 1.25 m at the apex, the chords meeting on the columns), whose sloped
// chords run on through nodes no diagonal reaches. "Nd" is a double-layer grid of N x N bays of
// 2 m, 1.5 m deep, square on square (8 N^2 bars: 60d has 28,800), held at its top edge nodes,
// 10 kN at every other top node; "Nr" a roof of N Pratt trusses 12 m long (twelve panels of 1 m,
// 1 m deep) 6 m apart on 4 m columns, a purlin at every top node along the roof, in two bars a
// bay, under 1 kN/m (200r has 15,374 bars: each purlin crosses 200 trusses).
//
// Each frame runs in a child process of its own: the frame built in a view and saved (the
// reference the ratio is taken to), drawn and analysed by "ANAL"'s own path with the real
// analysis library from the program folder, then "Flechas" picked for the first combination as
// the results page does it: the diagram read (which clears it), the view's check of the
// combination and, the first time, its warning. "check" is the least of N such picks (default 5),
// "first" the first one; "lines" is the least time of reading every line of the check
// (CApoiosFlecha: lines, trusses, spans) alone from the same shape, and "redraw" one redraw of
// the results page showing the check. A child that runs past the limit (default 1800 s) is
// stopped and its figures print "-".
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Aplicacao.h"
#include "ArquivosAnalise.h"
#include "BenchComum.h"
#include "C_Analise.h"
#include "C_ApoiosFlecha.h"
#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "CanvasImagem.h"
#include "PorticoGerado.h"
#include "Sistema.h"
#include "Texto.h"
#include "UiRoteiro.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

struct Frame {
    Quadro q;
    bool trelicas = false, caixas = false;
    bool duasAguas = false; // pitched Howes instead of flat Pratts
    int grelha = 0;         // a double-layer grid of so many bays a side
    int cobertura = 0;      // a roof of so many trusses
};
std::string NomeFrame(const Frame& f) {
    if (f.grelha) return std::to_string(f.grelha) + "d";
    if (f.cobertura) return std::to_string(f.cobertura) + "r";
    return NomeQuadro(f.q) + (f.caixas ? "c" : f.duasAguas ? "p" : f.trelicas ? "t" : "");
}
std::optional<Frame> LerFrame(std::string s) {
    Frame f;
    int n = 0, fim = 0;
    char tipo = 0;
    if (std::sscanf(s.c_str(), "%d%c%n", &n, &tipo, &fim) == 2 && fim == static_cast<int>(s.size()) && n > 1 &&
        (tipo == 'd' || tipo == 'r')) {
        (tipo == 'd' ? f.grelha : f.cobertura) = n;
        return f;
    }
    if (!s.empty() && (s.back() == 't' || s.back() == 'c' || s.back() == 'p')) {
        f.trelicas = true;
        f.caixas = s.back() == 'c';
        f.duasAguas = s.back() == 'p';
        s.pop_back();
    }
    const auto q = LerQuadro(s);
    if (!q) return std::nullopt;
    f.q = *q;
    return f;
}

const Frame FramesPadrao[] = {{{12, 12, 10}, false}, {{20, 20, 12}, false}, {{12, 12, 10}, true}, {{20, 20, 12}, true}};

// ------------------------------------------------------------------------------------- child

// The frame of PorticoGerado.h with the top level's beams along x as Pratt trusses between the
// columns' tops: the bottom chord in panels at the beam's level, the top chord above it, a
// vertical at every panel point (the end posts over the columns, shared by the spans) and the diagonals sloping
// down towards the middle. The beam's load goes on the bottom chord.
void GerarPorticoTrelicas(CGfx3D& v, int nx, int ny, int nz, bool caixas, bool duasAguas) {
    CCarregamentos& c = EstadosDosExemplos(v, "Vento X");
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;

    constexpr float Vao = 5.0f, Pe = 3.0f, Altura = 1.25f, Largura = 0.6f;
    constexpr int Paineis = 4;
    constexpr float Painel = Vao / Paineis;
    std::optional<CLoteGeometria> lote(std::in_place, g.Nos, g.Barras);
    const std::vector<CCDistribuida*> semCargas;
    const auto carga = [&](CLinha* b) {
        c.Distribuidas.AdicionarForca(-10.0, -10.0, EIXO_GRAVIDADE, 1, 0, b, semCargas);
    };
    for (int k = 1; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const float x = Vao * i, y = Vao * j, z = Pe * k;
                CLinha* pilar = BarraW310(g, x, y, z - Pe, x, y, z);
                if (k == 1)
                    for (int r = 0; r < 6; ++r)
                        pilar->NoInicial->Restricoes[r] = 1;
                if (i == 0) {
                    auto* vento = new CCConcentrada(pilar->NoFinal);
                    vento->Estado = 1;
                    vento->F[0] = 5.0f;
                    c.Concentradas.Add(vento);
                }
                if (i + 1 < nx && k + 1 < nz) carga(BarraW310(g, x, y, z, x + Vao, y, z));
                if (i + 1 < nx && k + 1 == nz && duasAguas) {
                    // A pitched Howe whose chords meet on the columns: the top chord runs on
                    // through the nodes beside the apex, which no diagonal reaches.
                    const auto zt = [&](int p) { return z + Altura * (1.0f - std::abs(2.0f * p / Paineis - 1.0f)); };
                    for (int p = 0; p < Paineis; ++p) {
                        const float a = x + Painel * p, b = a + Painel;
                        carga(BarraW310(g, a, y, z, b, y, z));
                        BarraW310(g, a, y, zt(p), b, y, zt(p + 1));
                        if (p > 0) BarraW310(g, a, y, z, a, y, zt(p));
                        if (p == 1) BarraW310(g, a, y, z, b, y, zt(p + 1));
                        if (p == Paineis - 2) BarraW310(g, a, y, zt(p), b, y, z);
                    }
                } else if (i + 1 < nx && k + 1 == nz) {
                    const float zt = z + Altura;
                    for (const float yf : {y, y + Largura}) {
                        if (yf != y && !caixas) break;
                        for (int p = 0; p < Paineis; ++p) {
                            const float a = x + Painel * p, b = a + Painel;
                            carga(BarraW310(g, a, yf, z, b, yf, z));
                            BarraW310(g, a, yf, zt, b, yf, zt);
                            BarraW310(g, a, yf, z, a, yf, zt);
                            // Pratt: each diagonal runs from the top chord down towards the middle.
                            if (2 * p < Paineis)
                                BarraW310(g, a, yf, zt, b, yf, z);
                            else
                                BarraW310(g, a, yf, z, b, yf, zt);
                        }
                        if (i + 2 == nx) BarraW310(g, x + Vao, yf, z, x + Vao, yf, zt); // the far end post
                    }
                    // The box's ties: struts and diagonals at both levels, a diagonal across at each node.
                    for (int p = 0; caixas && p <= Paineis; ++p) {
                        const float a = x + Painel * p, b = a + Painel;
                        if (p == Paineis && i + 2 != nx) break; // the next span's first
                        BarraW310(g, a, y, zt, a, y + Largura, z);
                        for (const float zn : {z, zt}) {
                            BarraW310(g, a, y, zn, a, y + Largura, zn);
                            if (p < Paineis)
                                BarraW310(g, a, p % 2 ? y + Largura : y, zn, b, p % 2 ? y : y + Largura, zn);
                        }
                    }
                }
                if (j + 1 < ny) carga(BarraW310(g, x, y, z, x, y + Vao, z));
            }
    lote.reset();

    CombinacoesDosExemplos(m, "ELU 2");
    std::snprintf(m.Obra, sizeof m.Obra, "Pórtico %dx%dx%d com treliças", nx, ny, nz);
    m.Atualizar(false);
}

// A double-layer grid of n x n bays of 2 m: a top layer at 1.5 m over a bottom layer offset by
// half a bay, each bottom node joined to the four top nodes around it, W 310 bars; held at the
// top edge nodes (in plan at two corners), 10 kN down at every other top node (the permanent
// state) and 1 kN along x at each (the wind).
void GerarGrelhaDupla(CGfx3D& v, int n) {
    CCarregamentos& c = EstadosDosExemplos(v, "Vento X");
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    std::optional<CLoteGeometria> lote(std::in_place, g.Nos, g.Barras);
    constexpr float Passo = 2.0f, Altura = 1.5f;
    std::vector<CPonto*> topo(static_cast<std::size_t>((n + 1) * (n + 1)));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = Passo * i, y = Passo * j;
            if (i < n) {
                CLinha* b = BarraW310(g, x, y, Altura, x + Passo, y, Altura);
                topo[static_cast<std::size_t>(i * (n + 1) + j)] = b->NoInicial;
                topo[static_cast<std::size_t>((i + 1) * (n + 1) + j)] = b->NoFinal;
            }
            if (j < n) BarraW310(g, x, y, Altura, x, y + Passo, Altura);
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x = Passo * (i + 0.5f), y = Passo * (j + 0.5f);
            if (i + 1 < n) BarraW310(g, x, y, 0, x + Passo, y, 0);
            if (j + 1 < n) BarraW310(g, x, y, 0, x, y + Passo, 0);
            for (int p = 0; p < 2; ++p)
                for (int q = 0; q < 2; ++q)
                    BarraW310(g, x, y, 0, Passo * (i + p), Passo * (j + q), Altura);
        }
    lote.reset();
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            CPonto* no = topo[static_cast<std::size_t>(i * (n + 1) + j)];
            if (i == 0 || j == 0 || i == n || j == n) {
                no->Restricoes[2] = 1;
                if (i == 0 && (j == 0 || j == n)) no->Restricoes[0] = 1;
                if (i == 0 && j == 0) no->Restricoes[1] = 1;
                if (i == n && j == 0) no->Restricoes[1] = 1;
                continue;
            }
            auto* peso = new CCConcentrada(no);
            peso->F[2] = (i + j) % 2 ? -10.0f : -5.0f;
            c.Concentradas.Add(peso);
            auto* vento = new CCConcentrada(no);
            vento->Estado = 1;
            vento->F[0] = 1.0f;
            c.Concentradas.Add(vento);
        }
    CombinacoesDosExemplos(m, "ELU 2");
    std::snprintf(m.Obra, sizeof m.Obra, "Grelha dupla %dx%d", n, n);
    m.Atualizar(false);
}

// A roof of n Pratt trusses along x, 12 m long in twelve panels of 1 m, 1 m deep, 6 m apart, on
// 4 m columns clamped at their feet under their bottom chords' ends, a purlin along y at every
// top node over the whole roof, in two bars a bay, 1 kN/m down on the purlins (the permanent
// state) and 2 kN along y at the first truss's column heads (the wind).
void GerarCoberturaTrelicas(CGfx3D& v, int n) {
    CCarregamentos& c = EstadosDosExemplos(v, "Vento Y");
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    std::optional<CLoteGeometria> lote(std::in_place, g.Nos, g.Barras);
    constexpr int Paineis = 12;
    constexpr float Painel = 1.0f, Altura = 1.0f, Vao = Paineis * Painel, Entre = 6.0f, Pe = 4.0f;
    const std::vector<CCDistribuida*> semCargas;
    std::vector<CPonto*> cabecas;
    for (int k = 0; k < n; ++k) {
        const float y = Entre * k;
        for (int p = 0; p < Paineis; ++p) {
            const float a = Painel * p, b = a + Painel;
            BarraW310(g, a, y, Pe, b, y, Pe);
            BarraW310(g, a, y, Pe + Altura, b, y, Pe + Altura);
            BarraW310(g, a, y, Pe, a, y, Pe + Altura);
            if (2 * p < Paineis)
                BarraW310(g, a, y, Pe + Altura, b, y, Pe);
            else
                BarraW310(g, a, y, Pe, b, y, Pe + Altura);
        }
        BarraW310(g, Vao, y, Pe, Vao, y, Pe + Altura);
        for (float x : {0.0f, Vao}) {
            CLinha* pilar = BarraW310(g, x, y, 0, x, y, Pe);
            for (int r = 0; r < 6; ++r)
                pilar->NoInicial->Restricoes[r] = 1;
            if (k == 0) cabecas.push_back(pilar->NoFinal);
        }
    }
    for (int p = 0; p <= Paineis; ++p)
        for (int k = 0; k + 1 < n; ++k)
            for (int meio = 0; meio < 2; ++meio) {
                const float y = Entre * (k + 0.5f * meio);
                c.Distribuidas.AdicionarForca(-1.0, -1.0, EIXO_GRAVIDADE, 1, 0,
                                              BarraW310(g, Painel * p, y, Pe + Altura, Painel * p, y + 0.5f * Entre, Pe + Altura),
                                              semCargas);
            }
    lote.reset();
    for (CPonto* no : cabecas) {
        auto* vento = new CCConcentrada(no);
        vento->Estado = 1;
        vento->F[1] = 2.0f;
        c.Concentradas.Add(vento);
    }
    CombinacoesDosExemplos(m, "ELU 2");
    std::snprintf(m.Obra, sizeof m.Obra, "Cobertura de %d treliças", n);
    m.Atualizar(false);
}

int Falhou(const char* passo, const plat::UiRoteiro& ui, const std::vector<std::string>& mensagens) {
    std::fprintf(stderr, "bench_flechas: %s failed\n", passo);
    for (const std::string& m : mensagens)
        std::fprintf(stderr, "  %s\n", plat::AnsiParaUtf8(m).c_str());
    for (const auto& t : ui.Mostrados())
        std::fprintf(stderr, "  [%s] %s -> %s\n", plat::AnsiParaUtf8(t.titulo).c_str(),
                     plat::AnsiParaUtf8(t.texto).c_str(), plat::AnsiParaUtf8(t.resposta).c_str());
    return 1;
}

int Filho(const Frame& f, int vezes, const std::string& pasta) {
    plat::UiRoteiro ui;
    const auto app = IniciarProcesso(pasta, ui);
    std::vector<std::string> mensagens;
    plat::CanvasImagem tela{820, 620};
    auto v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
    v->LerConfiguracao();
    v->Exibir->Backup = 0;
    v->OnEscreverMensagem = [&mensagens](const std::string& t) { mensagens.push_back(t); };
    v->Modelo->Mensagem = [&mensagens](const std::string& t) { mensagens.push_back(t); };
    if (f.grelha)
        GerarGrelhaDupla(*v, f.grelha);
    else if (f.cobertura)
        GerarCoberturaTrelicas(*v, f.cobertura);
    else if (f.trelicas)
        GerarPorticoTrelicas(*v, f.q[0], f.q[1], f.q[2], f.caixas, f.duasAguas);
    else
        GerarPortico(*v, f.q[0], f.q[1], f.q[2]);
    CModelo& m = *v->Modelo;
    Info("bars", m.Geometria.Barras.Count());

    Inicio("save");
    {
        const Instante t0;
        if (!v->SalvarNativo(pasta + "/portico.bw3")) return Falhou("save", ui, mensagens);
        Passo("save", t0);
    }

    // Drawn as in the program's window, and analysed by "ANAL".
    v->CanvasTela = &tela;
    v->DesenhoAtivo = 1;
    v->Redimensionar(0, 800, 0, 600);
    v->CentralizarOrigem();
    v->ExecutarComando("ZEN", plat::OrigemTeclado);
    plat::Biblioteca biblioteca;
    if (!biblioteca.Carregar(ArquivosAnalise::NomeBibliotecaAnalise)) {
        std::fprintf(stderr, "segora: %s\n", biblioteca.Erro().c_str());
        return 1;
    }
    analise::LigarServicosAnalise(*v, biblioteca, nullptr);
    Inicio("analysis");
    {
        const Instante t0;
        v->ExecutarComando("ANAL", plat::OrigemTeclado);
        if (!m.Analisado) return Falhou("analysis", ui, mensagens);
        Passo("analysis", t0);
    }

    // "Flechas" picked for the first combination on the results page (cmb_diag_combChange).
    constexpr int Combinacao = 0, DiagramaFlechas = 7;
    v->Pagina = static_cast<std::uint8_t>(CGfx3D::PaginaResultados);
    v->Exibir->VerificarFlecha = 1;
    const std::string base = v->PastaWorkSpaceVista() + ArquivosAnalise::NomeBase;
    double melhor = -1;
    Inicio("check");
    for (int n = 0; n < vezes; ++n) {
        const Instante t0;
        CModeloResultados(m, base).LerDiagrama(Combinacao, DiagramaFlechas);
        v->VerificarFlechaCombinacao(Combinacao);
        if (n == 0) {
            v->AvisarFlecha();
            Passo("check_first", t0);
        }
        const double t = Instante{}.wall - t0.wall;
        if (melhor < 0 || t < melhor) melhor = t;
    }
    Info("check", melhor);
    int verificadas = 0;
    for (int i = 0; i < m.Geometria.Barras.Count(); ++i)
        verificadas += m.Geometria.Barras.Barra(i)->Flecha > 0.0f;
    Info("checked", verificadas);

    // The lines alone, from the shape the check read.
    double linhas = -1;
    int trelicas = 0;
    const auto mista = [&](const CLinha& b) { return v->BarraDeVigaMista(b); };
    for (int n = 0; n < vezes; ++n) {
        const Instante t0;
        const CApoiosFlecha a(m, Combinacao, v->FlechasMembros, mista, v->EsforcosFlecha);
        const auto leituras = a.LerLinhas();
        const double t = Instante{}.wall - t0.wall;
        if (linhas < 0 || t < linhas) linhas = t;
        trelicas = a.Trelicas();
        if (leituras.size() != static_cast<std::size_t>(m.Geometria.Barras.Count())) return Falhou("lines", ui, mensagens);
    }
    Info("lines", linhas);
    Info("trusses", trelicas);

    const Instante t0;
    v->Redesenhar();
    Info("redraw", Instante{}.wall - t0.wall);
    biblioteca.Liberar();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && !std::strcmp(argv[1], "--filho")) {
        const auto f = LerFrame(argv[2]);
        return f ? Filho(*f, std::max(1, std::atoi(argv[3])), argv[4]) : 2;
    }

    std::vector<Frame> frames;
    double limite = 1800;
    int vezes = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (LerOpcao(argc, argv, i, limite, vezes)) continue;
        if (const auto f = LerFrame(a)) {
            frames.push_back(*f);
        } else {
            std::fprintf(stderr, "uso: bench_flechas [NXxNYxNZ[t|c|p] ...] [--vezes N] [--limite SEGUNDOS]\n");
            return 2;
        }
    }
    if (frames.empty()) frames.assign(std::begin(FramesPadrao), std::end(FramesPadrao));
    if (limite <= 0) limite = 1800;

    const std::string pasta = (fs::temp_directory_path() / ("bench_flechas-" + std::to_string(getpid()))).string();
    for (const Frame& f : frames) {
        const std::string nome = NomeFrame(f);
        const Resultado r =
            bench::Rodar({"--filho", nome, std::to_string(vezes), pasta + "/" + nome}, pasta + "/" + nome, false, limite);
        const Medida salvar = Passo(r, "save"), analise = Passo(r, "analysis"), verificar{Info(r, "check"), -1};
        std::printf("deflections %s: bars %s, checked %s, trusses %s, check %s s (first %s s), lines %s s, "
                    "analysis %s s, redraw %s s, save %s s, check / analysis %s, check / save %s%s\n",
                    nome.c_str(), Valor(Info(r, "bars"), "%.0f").c_str(), Valor(Info(r, "checked"), "%.0f").c_str(),
                    Valor(Info(r, "trusses"), "%.0f").c_str(), Valor(verificar.wall, "%.4f").c_str(),
                    Valor(Passo(r, "check_first").wall, "%.4f").c_str(), Valor(Info(r, "lines"), "%.4f").c_str(),
                    Valor(analise.wall, "%.3f").c_str(), Valor(Info(r, "redraw"), "%.3f").c_str(),
                    Valor(salvar.wall, "%.3f").c_str(), Valor(Razao(verificar, analise).wall, "%.3f").c_str(),
                    Valor(Razao(verificar, salvar).wall).c_str(),
                    r.ok ? "" : (" (stopped in " + (r.parado.empty() ? std::string("the child") : r.parado) + ")").c_str());
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
    return 0;
}
