// The whole chain of the program on generated frames (PorticoGerado.h), one line per frame:
//     chain <nx>x<ny>x<nz>: bars B, dxf import S s, save S s, open S s, first open S s,
//     analysis S s (cpu S s), report S s, edit S s, move one S s, move all S s, renum all S s,
//     move all loaded S s, peak MB M
// then the performance targets as ratios of that run (informational, never a failing exit).
//
//     build/bench/bench_cadeia [12x12x10 20x20x12 ...] [--limite S] [--sem-thread-unica]
//
// Each frame runs in a child process of its own (its own work and settings folders, so that
// its peak memory is its own): the frame built in a view, saved and opened by the native
// writer and reader, exported as a drawing, analysed by "ANAL"'s own path (consistency test,
// input set, the real analysis library from the program folder, every combination's results
// read back), one node moved through the view's operation service with its undo snapshot, the
// typed commands, and last the drawing imported into an empty model. "first open" is the saved
// project opened by a fresh process that does nothing before it, as the user's open at the
// program's start. "move one" and "move all" are typed as a user types them, through the input
// queue and the view's command interpreter with the model drawn: "MOVE", a window around the
// last bar (or "tudo" for every bar), ENTER, the base point and the final point; "renum all" is
// "RENUM", "tudo", ENTER and OK in the renumbering dialog as it opens; "move all loaded" is the
// every-bar move again after a nodal load has been put on every node. Each ends when the
// command answers, its undo snapshot included (the snapshot's file follows on its own thread,
// awaited before the next command). A step that runs past the limit (default 1800 s)
// is stopped and it and the steps after it print "-".
//
// The analysis library tells its steps only to its message window: the child listens to that
// window's text, so "report" (the input chapter, the formatting and the saving of the report)
// and the factor time ("Solução do Sistema" to "Desfazendo reordenamento") come from the
// times those lines appeared. Processor time counts every thread of the child.
//
// Frames up to 30x30x20 are also analysed in a second child on one BLAS/OpenMP thread, for
// the comparison with the program's own choice of threads and for the factor against the
// machine's floor: that child also counts the factor's floating-point operations as CHOLMOD
// does for the program's matrix (the input set the run wrote, its pattern ordered again by the
// engine's own sparse matrix), and a third child times the installed BLAS's dgemm on one thread
// on large square matrices (the floor, in GFLOP/s of processor time).
#include <QApplication>
#include <QDialog>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Aplicacao.h"
#include "BenchComum.h"
#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "C_Carga.h"
#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "C_OperacoesHost.h"
#include "CanvasImagem.h"
#include "FilaEntrada.h"
#include "OperacoesHost.h"
#include "PorticoGerado.h"
#include "Sistema.h"
#include "Texto.h"
#include "UiRoteiro.h"
#include "tr_CalculosDados.h"
#include "tr_Esparsa.h"

namespace fs = std::filesystem;

namespace {

using namespace bench;

const Quadro QuadrosPadrao[] = {{12, 12, 10}, {20, 20, 12}, {30, 30, 20}, {40, 40, 22}};

// ------------------------------------------------------------------------------------- child

// Lines of the analysis window whose first appearance is kept, by their start (ASCII only:
// the sources are compiled to Windows-1252 and the window holds Unicode).
const char* const Marcas[] = {"Adicionando propriedades da estrutura", "Montando vetor de for",
                              "Solu",                                  "Desfazendo reordenamento",
                              "Formatando relat",                      "An"};

// The scripted interface of batch runs (every form takes its default answer); before each
// form it listens to any analysis window that has appeared.
class UiCadeia : public plat::UiRoteiro {
public:
    int ExecutarModal(plat::FormularioModal& formulario) override {
        for (QWidget* w : QApplication::allWidgets()) {
            auto* texto = qobject_cast<QTextEdit*>(w);
            if (!texto || texto->objectName() != "re_msg" || ouvidos_.count(texto->document())) continue;
            QTextDocument* doc = texto->document();
            ouvidos_.insert(doc);
            QObject::connect(doc, &QObject::destroyed, [this, doc] { ouvidos_.erase(doc); });
            QObject::connect(doc, &QTextDocument::contentsChanged, doc, [this, doc] {
                const QString linha = doc->lastBlock().text();
                for (const char* m : Marcas)
                    if (!Vistas.count(m) && linha.startsWith(QLatin1String(m)) &&
                        (std::strcmp(m, "An") != 0 || linha.contains(QLatin1String("finalizada com sucesso"))))
                        Vistas[m] = Instante{};
            });
        }
        return plat::UiRoteiro::ExecutarModal(formulario);
    }
    std::map<std::string, Instante> Vistas;

private:
    std::set<QTextDocument*> ouvidos_;
};

std::unique_ptr<CGfx3D> NovaVista(std::vector<std::string>& mensagens) {
    auto v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
    v->LerConfiguracao(); // the program's start: no settings file, every default (the report's chapters on)
    v->Exibir->Backup = 0;
    v->OnEscreverMensagem = [&mensagens](const std::string& t) { mensagens.push_back(t); };
    v->Modelo->Mensagem = [&mensagens](const std::string& t) { mensagens.push_back(t); };
    return v;
}

// Why a step failed: the program's messages and what its boxes and forms showed.
int Falhou(const char* passo, const UiCadeia& ui, const std::vector<std::string>& mensagens) {
    std::fprintf(stderr, "bench_cadeia: %s failed\n", passo);
    for (const std::string& m : mensagens)
        std::fprintf(stderr, "  %s\n", plat::AnsiParaUtf8(m).c_str());
    for (const auto& t : ui.Mostrados())
        std::fprintf(stderr, "  [%s] %s -> %s\n", plat::AnsiParaUtf8(t.titulo).c_str(),
                     plat::AnsiParaUtf8(t.texto).c_str(), plat::AnsiParaUtf8(t.resposta).c_str());
    return 1;
}

// The analysis by the "ANAL" command, and every combination's results read back.
bool Analisar(CGfx3D& v, UiCadeia& ui, const std::vector<std::string>& mensagens) {
    plat::Biblioteca biblioteca;
    if (!biblioteca.Carregar(ArquivosAnalise::NomeBibliotecaAnalise)) {
        std::fprintf(stderr, "segora: %s\n", biblioteca.Erro().c_str());
        return false;
    }
    analise::LigarServicosAnalise(v, biblioteca, nullptr);
    ui.Vistas.clear();
    Inicio("analysis");
    const Instante t0;
    v.ExecutarComando("ANAL", plat::OrigemTeclado);
    if (!v.Modelo->Analisado) return !Falhou("analysis", ui, mensagens);
    CModeloResultados resultados(*v.Modelo, v.PastaWorkSpaceVista() + ArquivosAnalise::NomeBase);
    for (int c = 0; c < v.Modelo->Combinacoes.Count(); ++c) {
        resultados.LerEsforcosBarras(c);
        resultados.LerReacoes(c);
    }
    resultados.LerExtremosBarras();
    Passo("analysis", t0);

    const auto intervalo = [&](const char* a, const char* b, double Instante::*campo) {
        const auto i = ui.Vistas.find(a), j = ui.Vistas.find(b);
        return i == ui.Vistas.end() || j == ui.Vistas.end() ? -1.0 : j->second.*campo - i->second.*campo;
    };
    Info("factor", intervalo("Solu", "Desfazendo reordenamento", &Instante::wall));
    Info("factor_cpu", intervalo("Solu", "Desfazendo reordenamento", &Instante::cpu));
    for (const auto& [nome, campo] : {std::pair{"report", &Instante::wall}, std::pair{"report_cpu", &Instante::cpu}}) {
        const double entrada = intervalo("Adicionando propriedades da estrutura", "Montando vetor de for", campo),
                     gravacao = intervalo("Formatando relat", "An", campo);
        Info(nome, entrada < 0 || gravacao < 0 ? -1.0 : entrada + gravacao);
    }
    std::error_code ec;
    Info("report_mb", double(fs::file_size(v.PastaWorkSpaceVista() + ArquivosAnalise::NomeBase + ".rvf", ec)) /
                          (1024.0 * 1024.0));
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    Info("peak_analysis", double(r.ru_maxrss) / 1024.0);
    biblioteca.Liberar();
    return true;
}

// The process's start as the program's: its own settings and runtime folders, the
// application, the analysis services, the program and work folders and the scripted interface.
struct Processo {
    explicit Processo(const std::string& pasta) : app(bench::IniciarProcesso(pasta, ui)) {}
    // The analysed model is drawn, as in the program's window: the commands redraw it.
    void Desenhar(CGfx3D& v) {
        v.CanvasTela = &tela;
        v.DesenhoAtivo = 1;
        v.Redimensionar(0, 800, 0, 600);
        v.CentralizarOrigem();
    }

    UiCadeia ui;
    std::unique_ptr<plat::Aplicacao> app;
    std::vector<std::string> mensagens;
    plat::CanvasImagem tela{820, 620};
};

// "MOVE" typed with the given selection, one unit up; the time from the command to its answer.
bool MoverDigitado(CGfx3D& v, const char* passo, const std::vector<plat::Entrada>& selecao) {
    const int barras = v.Modelo->Geometria.Barras.Count(), desfazer = v.ListaDesfazer.Count();
    std::vector<plat::Entrada> roteiro = {Teclado::Linha("MOVE")};
    roteiro.insert(roteiro.end(), selecao.begin(), selecao.end());
    for (const char* linha : {"ENTER", "0,0,0", "0,0,1"})
        roteiro.push_back(Teclado::Linha(linha));
    Teclado teclado(v);
    Inicio(passo);
    const Instante t0;
    const bool respondeu = teclado.Executar(roteiro);
    if (!respondeu || !v.Ocioso() || v.UltimoComando != "MOVE" || v.Modelo->Geometria.Barras.Count() != barras ||
        v.ListaDesfazer.Count() != desfazer + 1)
        return false;
    Passo(passo, t0);
    v.AguardarDesfazer(); // the snapshot's file, before the next command
    return true;
}

// The last bar moved, picked by a window around it.
bool MoverUma(CGfx3D& v) {
    const auto janela = bench::JanelaUltimaBarra(v);
    if (!janela) return false;
    CGeometria& g = v.Modelo->Geometria;
    CLinha* b = g.Barras.Barra(g.Barras.Count() - 1);
    const std::array<float, 2> z = {b->NoInicial->Z, b->NoFinal->Z};
    if (!MoverDigitado(v, "move_one", *janela)) return false;
    b = g.Barras.Barra(g.Barras.Count() - 1);
    return std::fabs(b->NoInicial->Z - z[0] - 1.0f) < 1e-3f && std::fabs(b->NoFinal->Z - z[1] - 1.0f) < 1e-3f;
}

bool MoverTodas(CGfx3D& v) {
    CListaLinhas& barras = v.Modelo->Geometria.Barras;
    std::vector<std::array<float, 2>> z;
    for (int i = 0; i < barras.Count(); ++i)
        z.push_back({barras.Barra(i)->NoInicial->Z, barras.Barra(i)->NoFinal->Z});
    if (!MoverDigitado(v, "move_all", {Teclado::Linha("tudo")})) return false;
    for (int i = 0; i < barras.Count(); ++i)
        if (std::fabs(barras.Barra(i)->NoInicial->Z - z[i][0] - 1.0f) > 1e-3f ||
            std::fabs(barras.Barra(i)->NoFinal->Z - z[i][1] - 1.0f) > 1e-3f)
            return false;
    return true;
}

// "RENUM" of every bar with the dialog's defaults (X, Y, Z ascending from 1): the command's
// time, then the bars checked in key order and numbered by their places.
bool RenumerarTodas(CGfx3D& v) {
    CListaLinhas& barras = v.Modelo->Geometria.Barras;
    const int quantas = barras.Count(), desfazer = v.ListaDesfazer.Count();
    Teclado teclado(v);
    Inicio("renum_all");
    const Instante t0;
    const bool respondeu =
        teclado.Executar({Teclado::Linha("RENUM"), Teclado::Linha("tudo"), Teclado::Linha("ENTER")});
    if (!respondeu || !v.Ocioso() || v.UltimoComando != "RENUM" || barras.Count() != quantas ||
        v.ListaDesfazer.Count() != desfazer + 1)
        return false;
    Passo("renum_all", t0);
    v.AguardarDesfazer();
    const std::int32_t chaves[3] = {0x00, 0x10, 0x20};
    for (int i = 0; i < quantas; ++i)
        if (barras.Barra(i)->Numero != i ||
            (i > 0 && CListaLinhas::CompararRenumeracao(*barras.Barra(i - 1), *barras.Barra(i), chaves) > 0))
            return false;
    return true;
}

// A nodal load on every node, then "MOVE" of every bar: each load one unit up with its node.
bool MoverTodasCarregadas(CGfx3D& v) {
    CListaPontos& nos = v.Modelo->Geometria.Nos;
    CListaCConcentradas& cargas = v.Modelo->Carregamentos.Concentradas;
    for (int i = 0; i < nos.Count(); ++i) {
        auto* c = new CCConcentrada(nos.No(i));
        c->F[2] = -1000;
        c->Numero = cargas.Add(c);
    }
    std::vector<float> z;
    for (CEntidade* e : cargas)
        z.push_back(static_cast<CCConcentrada*>(e)->No->Z);
    if (!MoverDigitado(v, "move_all_loaded", {Teclado::Linha("tudo")})) return false;
    for (int i = 0; i < cargas.Count(); ++i) {
        const auto* c = static_cast<const CCConcentrada*>(cargas.Item(i));
        if (!c->No || nos.IndexOf(c->No) < 0 || std::fabs(c->No->Z - z[std::size_t(i)] - 1.0f) > 1e-3f) return false;
    }
    return static_cast<std::size_t>(cargas.Count()) == z.size();
}

// ---- the factor's operations

// The input set the run wrote, read by the engine's own readers.
class FonteDoConjunto : public segora::FonteEntrada {
public:
    explicit FonteDoConjunto(std::string base) : base_(std::move(base)) {}
    std::optional<std::string> Ler(std::string_view extensao) override {
        std::string conteudo;
        if (!plat::LerArquivoInteiro(base_ + std::string(extensao), conteudo)) return std::nullopt;
        return conteudo;
    }
    void Copiar(std::string_view, std::string_view) override {}

private:
    std::string base_;
};

// CHOLMOD's count of the factor's operations for the matrix of the analysed input set: the
// pattern the engine's sparse solution builds (the bars' nodes in input order), ordered again.
double OperacoesFator(const std::string& base) {
    FonteDoConjunto fonte(base);
    segora::TCalculosDados d(fonte, nullptr, nullptr);
    if (!d.LerPri() || !d.AlocarEstruturas() || !d.LerEntrada()) return -1.0;
    std::vector<std::pair<int, int>> barras(d.ne);
    for (int b = 0; b < d.ne; ++b)
        barras[b] = {d.NoBarra(b, 0), d.NoBarra(b, 1)};
    segora::MatrizEsparsa m;
    return m.Estruturar(d.nn, d.ndf, barras) ? m.OperacoesFator() : -1.0;
}

// ---- the children

// The saved project opened by a process that has done nothing else (the user's open at start).
int PrimeiraAbertura(const std::string& projeto, const std::string& pasta) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // stopped with the frame's child
    Processo p(pasta);
    auto v = NovaVista(p.mensagens);
    p.Desenhar(*v);
    v->IniciarDesfazer();
    Inicio("first_open");
    std::string arquivo = projeto;
    const Instante t0;
    if (v->AbrirArquivo(arquivo, 1) != 0 || v->Modelo->Geometria.Barras.Count() == 0)
        return Falhou("first open", p.ui, p.mensagens);
    Passo("first_open", t0);
    return 0;
}

// Runs this program to open the project, its lines going to the same pipe; waits for it.
bool AbrirEmOutroProcesso(const std::string& projeto, const std::string& pasta) {
    char eu[4096] = {};
    if (readlink("/proc/self/exe", eu, sizeof eu - 1) <= 0) return false;
    std::vector<std::string> args = {eu, "--abrir", projeto, pasta};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    if (posix_spawn(&pid, eu, nullptr, nullptr, argv.data(), environ) != 0) return false;
    int estado = 0;
    return waitpid(pid, &estado, 0) == pid && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

int Filho(const Quadro& q, bool soAnalise, const std::string& pasta) {
    Processo p(pasta);
    UiCadeia& ui = p.ui;
    std::vector<std::string>& mensagens = p.mensagens;

    auto v = NovaVista(mensagens);
    GerarPortico(*v, q[0], q[1], q[2]);
    Info("bars", v->Modelo->Geometria.Barras.Count());
    if (soAnalise) {
        p.Desenhar(*v);
        v->ExecutarComando("ZEN", plat::OrigemTeclado);
        if (!Analisar(*v, ui, mensagens)) return 1;
        Info("factor_flop", OperacoesFator(v->PastaWorkSpaceVista() + ArquivosAnalise::NomeBase));
        return 0;
    }

    const std::string projeto = pasta + "/portico.bw3", desenho = pasta + "/portico.dxf";
    Inicio("save");
    {
        const Instante t0;
        if (!v->SalvarNativo(projeto)) return Falhou("save", ui, mensagens);
        Passo("save", t0);
    }
    bool gravado = false;
    v->SalvarComo(desenho, &gravado);
    if (!gravado) return Falhou("dxf export", ui, mensagens);
    v.reset();

    if (!AbrirEmOutroProcesso(projeto, pasta + "/primeira")) std::fprintf(stderr, "bench_cadeia: first open failed\n");

    v = NovaVista(mensagens);
    p.Desenhar(*v);
    v->IniciarDesfazer(); // as the program starts it, before any project is opened
    Inicio("open");
    {
        std::string arquivo = projeto;
        const Instante t0;
        if (v->AbrirArquivo(arquivo, 1) != 0 || v->Modelo->Geometria.Barras.Count() == 0)
            return Falhou("open", ui, mensagens);
        Passo("open", t0);
    }
    v->ExecutarComando("ZEN", plat::OrigemTeclado);
    if (!Analisar(*v, ui, mensagens)) return 1;

    // A plug-in's edit, the first command after opening: the undo snapshot first, then one node
    // moved by the operation service; the edit ends when the command answers (the snapshot's
    // file follows on its own thread).
    Inicio("edit");
    {
        const Instante t0;
        v->SalvarDesfazer();
        Info("snapshot", Instante{}.wall - t0.wall);
        float xyz[3] = {};
        const int no = v->Modelo->Geometria.Nos.Count() / 2;
        if (!v->ExecutarOperacao(no, OP_LEITURA | OP_NO_COORDENADAS, xyz)) return Falhou("edit", ui, mensagens);
        xyz[0] += 0.1f;
        if (!v->ExecutarOperacao(no, OP_NO_COORDENADAS, xyz)) return Falhou("edit", ui, mensagens);
        v->ModeloAlterado(1);
        Passo("edit", t0);
    }
    {
        v->AguardarDesfazer(); // the snapshot's file is written off the command's path
        std::error_code ec;
        Info("snapshot_mb", v->ListaDesfazer.Count() == 1
                                ? double(fs::file_size(plat::CaminhoNativo(v->ListaDesfazer[0]), ec)) / (1024.0 * 1024.0)
                                : -1.0);
    }

    // The typed commands, on the geometry page with the model on the screen.
    v->Pagina = CGfx3D::PaginaGeometria;
    if (!MoverUma(*v)) return Falhou("move one", ui, mensagens);
    if (!MoverTodas(*v)) return Falhou("move all", ui, mensagens);
    if (!RenumerarTodas(*v)) return Falhou("renum all", ui, mensagens);
    if (!MoverTodasCarregadas(*v)) return Falhou("move all loaded", ui, mensagens);
    v.reset();

    v = NovaVista(mensagens);
    Inicio("dxf");
    {
        std::string arquivo = desenho;
        const Instante t0;
        v->AbrirArquivo(arquivo, 1);
        Passo("dxf", t0);
    }
    Info("bars_dxf", v->Modelo->Geometria.Barras.Count());
    return 0;
}

// The floor of the factor: the installed BLAS's dgemm on one thread (the parent sets the
// environment), on large square matrices, in GFLOP per second of processor time; the best of
// three.
int Dgemm() {
    using Dgemm_ = void (*)(const char*, const char*, const int*, const int*, const int*, const double*,
                            const double*, const int*, const double*, const int*, const double*, double*, const int*);
    void* blas = dlopen("libblas.so.3", RTLD_NOW | RTLD_LOCAL);
    const auto dgemm = blas ? reinterpret_cast<Dgemm_>(dlsym(blas, "dgemm_")) : nullptr;
    if (!dgemm) {
        std::fprintf(stderr, "bench_cadeia: no dgemm in libblas.so.3\n");
        return 1;
    }
    const int n = 2500;
    std::vector<double> a(std::size_t(n) * n), b(a.size()), c(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        a[i] = double(i % 97) / 97.0;
        b[i] = double(i % 89) / 89.0;
    }
    const double um = 1.0, zero = 0.0;
    double melhor = 0.0;
    for (int vez = 0; vez < 4; ++vez) {
        const Instante t0;
        dgemm("N", "N", &n, &n, &n, &um, a.data(), &n, b.data(), &n, &zero, c.data(), &n);
        const double cpu = Instante{}.cpu - t0.cpu;
        if (vez > 0 && cpu > 0) melhor = std::max(melhor, 2.0 * n * n * double(n) / cpu / 1e9); // the first warms up
    }
    Info("dgemm_gflops", melhor);
    return 0;
}

// ------------------------------------------------------------------------------------ parent

Resultado RodarQuadro(const Quadro& q, bool soAnalise, double limite, const std::string& pastaBase) {
    const std::string pasta = pastaBase + "/" + NomeQuadro(q) + (soAnalise ? "-1" : "");
    std::vector<std::string> args = {"--filho", NomeQuadro(q), pasta};
    if (soAnalise) args.push_back("--so-analise");
    return Rodar(args, pasta, soAnalise, limite);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && !std::strcmp(argv[1], "--filho")) {
        const auto q = LerQuadro(argv[2]);
        return q ? Filho(*q, argc >= 5 && !std::strcmp(argv[4], "--so-analise"), argv[3]) : 2;
    }
    if (argc >= 4 && !std::strcmp(argv[1], "--abrir")) return PrimeiraAbertura(argv[2], argv[3]);
    if (argc >= 2 && !std::strcmp(argv[1], "--dgemm")) return Dgemm();

    std::vector<Quadro> quadros;
    double limite = 1800;
    bool threadUnica = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--limite" && i + 1 < argc) {
            limite = std::atof(argv[++i]);
        } else if (a == "--sem-thread-unica") {
            threadUnica = false;
        } else if (const auto q = LerQuadro(a)) {
            quadros.push_back(*q);
        } else {
            std::fprintf(stderr, "uso: bench_cadeia [NXxNYxNZ ...] [--limite SEGUNDOS] [--sem-thread-unica]\n");
            return 2;
        }
    }
    if (quadros.empty()) quadros.assign(std::begin(QuadrosPadrao), std::end(QuadrosPadrao));
    if (limite <= 0) limite = 1800;

    const std::string pasta = (fs::temp_directory_path() / ("bench_cadeia-" + std::to_string(getpid()))).string();
    std::map<std::string, Resultado> resultados, umaThread;
    for (const Quadro& q : quadros) {
        const std::string nome = NomeQuadro(q);
        const Resultado r = RodarQuadro(q, false, limite, pasta);
        resultados[nome] = r;
        std::printf("chain %s: bars %s, dxf import %s s, save %s s, open %s s, first open %s s, analysis %s s (cpu %s s), "
                    "report %s s, edit %s s, move one %s s, move all %s s, renum all %s s, move all loaded %s s, "
                    "peak MB %s\n",
                    nome.c_str(), Valor(Info(r, "bars"), "%.0f").c_str(), Segundos(r, "dxf").c_str(),
                    Segundos(r, "save").c_str(), Segundos(r, "open").c_str(), Segundos(r, "first_open").c_str(),
                    Segundos(r, "analysis").c_str(), Segundos(r, "analysis", true).c_str(),
                    Valor(Info(r, "report")).c_str(), Segundos(r, "edit").c_str(), Segundos(r, "move_one").c_str(),
                    Segundos(r, "move_all").c_str(), Segundos(r, "renum_all").c_str(),
                    Segundos(r, "move_all_loaded").c_str(), Valor(r.picoMB, "%.0f").c_str());
        if (Info(r, "bars_dxf") >= 0 && Info(r, "bars_dxf") != Info(r, "bars"))
            std::printf("  (the drawing gave %.0f bars)\n", Info(r, "bars_dxf"));
        if (!r.parado.empty())
            std::printf("  (%s stopped after %.0f s)\n", r.parado.c_str(), limite);
        else if (!r.ok)
            std::printf("  (failed)\n");
        std::fflush(stdout);
        if (threadUnica && q[0] * q[1] * q[2] <= 30 * 30 * 20) umaThread[nome] = RodarQuadro(q, true, limite, pasta);
    }
    // The floor, measured once the frames are done (the same load as their runs, near enough).
    const double gflops = threadUnica ? Info(Rodar({"--dgemm"}, pasta + "/dgemm", true, limite), "dgemm_gflops") : -1.0;
    std::error_code ec;
    fs::remove_all(pasta, ec);

    // The targets, as ratios within this run.
    for (const auto& [nome, r] : resultados) {
        Alvo("dxf import / save " + nome, Razao(Passo(r, "dxf"), Passo(r, "save")), 3);
        Alvo("open / save " + nome, Razao(Passo(r, "open"), Passo(r, "save")), 2);
        Alvo("first open / save " + nome, Razao(Passo(r, "first_open"), Passo(r, "save")), 2);
        Alvo("move one " + nome, Passo(r, "move_one"), 0.5, " s");
        // Against the save on the largest frame only: on a small one a save costs next to nothing.
        if (Info(r, "bars") >= 99120)
            Alvo("move one / save " + nome, Razao(Passo(r, "move_one"), Passo(r, "save")), 0.3);
        Alvo("move all / save " + nome, Razao(Passo(r, "move_all"), Passo(r, "save")), 4);
        Alvo("renum all / save " + nome, Razao(Passo(r, "renum_all"), Passo(r, "save")), 2);
        Alvo("move all loaded / save " + nome, Razao(Passo(r, "move_all_loaded"), Passo(r, "save")), 4);
    }
    if (resultados.count("20x20x12") && resultados.count("40x40x22")) {
        Alvo("dxf import growth 20x20x12 to 40x40x22",
             Razao(Passo(resultados["40x40x22"], "dxf"), Passo(resultados["20x20x12"], "dxf")), 10);
    }
    if (resultados.count("20x20x12")) {
        const Resultado& r = resultados["20x20x12"];
        Alvo("report / factor 20x20x12", Razao({Info(r, "report"), Info(r, "report_cpu")},
                                               {Info(r, "factor"), Info(r, "factor_cpu")}),
             1);
        Alvo("analysis cpu 20x20x12", {Passo(r, "analysis").cpu, -1}, 4, " s");
    }
    for (const auto& [nome, u] : umaThread)
        Alvo("analysis default threads / one thread " + nome, Razao(Passo(resultados[nome], "analysis"), Passo(u, "analysis")),
             1.1);
    for (const auto& [nome, limiteCpu] : {std::pair{"20x20x12", 2.0}, std::pair{"30x30x20", 11.0}})
        if (umaThread.count(nome)) Alvo(std::string("analysis cpu on one thread ") + nome, {Passo(umaThread[nome], "analysis").cpu, -1}, limiteCpu, " s");
    if (resultados.count("30x30x20")) {
        const Resultado& r = resultados["30x30x20"];
        Alvo("analysis cpu 30x30x20", {Passo(r, "analysis").cpu, -1}, 25, " s");
        Alvo("peak MB up to the end of the analysis 30x30x20", {Info(r, "peak_analysis"), -1}, 1200);
    }
    // The factor's processor time on one thread against the time dgemm would take for its operations.
    if (umaThread.count("30x30x20")) {
        const Resultado& u = umaThread["30x30x20"];
        const double flop = Info(u, "factor_flop"), fatorCpu = Info(u, "factor_cpu");
        const double piso = flop > 0 && gflops > 0 ? flop / (gflops * 1e9) : -1.0;
        char nota[96];
        std::snprintf(nota, sizeof nota, "%.3g flop, floor %s GFLOP/s", flop, Valor(gflops, "%.1f").c_str());
        Alvo("factor cpu on one thread / dgemm floor 30x30x20", {fatorCpu >= 0 && piso > 0 ? fatorCpu / piso : -1.0, -1}, 2.5,
             "", nota);
    }
    if (resultados.count("40x40x22")) Alvo("edit 40x40x22", {Passo(resultados["40x40x22"], "edit").wall, -1}, 0.3, " s");
    for (const auto& [nome, r] : resultados)
        std::printf("details %s: report file %s MB, report cpu %s s, factor %s s (cpu %s s), edit's undo snapshot %s s "
                    "(%s MB), peak MB by the end of the analysis %s\n",
                    nome.c_str(), Valor(Info(r, "report_mb"), "%.1f").c_str(), Valor(Info(r, "report_cpu")).c_str(),
                    Valor(Info(r, "factor")).c_str(), Valor(Info(r, "factor_cpu")).c_str(),
                    Valor(Info(r, "snapshot")).c_str(), Valor(Info(r, "snapshot_mb"), "%.1f").c_str(),
                    Valor(Info(r, "peak_analysis"), "%.0f").c_str());
    for (const auto& [nome, u] : umaThread)
        std::printf("one thread %s: analysis %s s (cpu %s s), factor %s s (cpu %s s), factor %.3g flop\n", nome.c_str(),
                    Segundos(u, "analysis").c_str(), Segundos(u, "analysis", true).c_str(), Valor(Info(u, "factor")).c_str(),
                    Valor(Info(u, "factor_cpu")).c_str(), Info(u, "factor_flop"));
    if (gflops >= 0) std::printf("dgemm on one thread: %.1f GFLOP/s\n", gflops);
    return 0;
}
