// The deflection check of the results page on generated frames, one line per frame:
//     deflections <frame>: bars B, checked C, trusses T, check S s (first S s), supports S s,
//     redraw S s, save S s, check / save R
//
//     build/bench/bench_flechas [12x12x10 20x20x12 12x12x10t 12x12x10c 12x12x10p ...] [--vezes N] [--limite S]
//
// A frame is the regular space frame of PorticoGerado.h; with a "t" after its size the beams of
// its top level along x are Pratt trusses instead (four panels of 1.25 m, 1.25 m deep, a bottom
// chord carrying the beam's load, verticals and diagonals of the same bars), so that the truss
// grouping of the supports finds triangles, some waiting on a column that goes on past a chord.
// With a "c" they are four-chord box trusses: each Pratt truss gets a second face 0.6 m beside
// it, its bottom chord loaded as the first's, the two tied at the top and at the bottom by a
// strut at every panel node and a diagonal in every panel, and across at every panel node, so
// that the faces of each box are held as one. With a "p" they are pitched Howes (the same
// panels, 1.25 m at the apex, the chords meeting on the columns), whose sloped chords run on
// through nodes no diagonal reaches.
//
// Each frame runs in a child process of its own: the frame built in a view and saved (the
// reference the ratio is taken to), drawn and analysed by "ANAL"'s own path with the real
// analysis library from the program folder, then "Flechas" picked for the first combination as
// the results page does it: the diagram read (which clears it), the view's check of the
// combination and, the first time, its warning. "check" is the least of N such picks (default 5),
// "first" the first one; "supports" is the least time of building the supports of the check
// (CApoiosFlecha, the truss grouping included) alone from the same end forces, and "redraw" one
// redraw of the results page showing the check. A child that runs past the limit (default 1800 s)
// is stopped and its figures print "-".
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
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
};
std::string NomeFrame(const Frame& f) {
    return NomeQuadro(f.q) + (f.caixas ? "c" : f.duasAguas ? "p" : f.trelicas ? "t" : "");
}
std::optional<Frame> LerFrame(std::string s) {
    Frame f;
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
    UnidadesDosExemplos();
    CModelo& m = *v.Modelo;
    CGeometria& g = m.Geometria;
    CCarregamentos& c = m.Carregamentos;
    c.RenomearEstado(0, "Permanente");
    c.AdicionarEstado("Vento X");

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
    if (f.trelicas)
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

    // The supports alone, from the end forces the check read.
    double apoios = -1;
    std::set<int> trelicas;
    for (int n = 0; n < vezes; ++n) {
        const Instante t0;
        const CApoiosFlecha a(m.Travamentos, v->ForcasFlecha, v->MomentosFlecha);
        const double t = Instante{}.wall - t0.wall;
        if (apoios < 0 || t < apoios) apoios = t;
        if (n == 0)
            for (int i = 0; i < m.Geometria.Barras.Count(); ++i)
                if (const int k = a.Trelica(*m.Geometria.Barras.Barra(i)); k >= 0) trelicas.insert(k);
    }
    Info("supports", apoios);
    Info("trusses", static_cast<double>(trelicas.size()));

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
        if (a == "--limite" && i + 1 < argc) {
            limite = std::atof(argv[++i]);
        } else if (a == "--vezes" && i + 1 < argc) {
            vezes = std::max(1, std::atoi(argv[++i]));
        } else if (const auto f = LerFrame(a)) {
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
        const Medida salvar = Passo(r, "save"), verificar{Info(r, "check"), -1};
        std::printf("deflections %s: bars %s, checked %s, trusses %s, check %s s (first %s s), supports %s s, "
                    "redraw %s s, save %s s, check / save %s%s\n",
                    nome.c_str(), Valor(Info(r, "bars"), "%.0f").c_str(), Valor(Info(r, "checked"), "%.0f").c_str(),
                    Valor(Info(r, "trusses"), "%.0f").c_str(), Valor(verificar.wall, "%.4f").c_str(),
                    Valor(Passo(r, "check_first").wall, "%.4f").c_str(), Valor(Info(r, "supports"), "%.4f").c_str(),
                    Valor(Info(r, "redraw"), "%.3f").c_str(), Valor(salvar.wall, "%.3f").c_str(),
                    Valor(Razao(verificar, salvar).wall).c_str(),
                    r.ok ? "" : (" (stopped in " + (r.parado.empty() ? std::string("the child") : r.parado) + ")").c_str());
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);
    return 0;
}
