// The whole chain of the program on generated frames (PorticoGerado.h), one line per frame:
//     chain <nx>x<ny>x<nz>: bars B, dxf import S s, save S s, open S s, analysis S s (cpu S s),
//     report S s, edit S s, peak MB M
// then the performance targets as ratios of that run (informational, never a failing exit).
//
//     build/bench/bench_cadeia [12x12x10 20x20x12 ...] [--limite S] [--sem-thread-unica]
//
// Each frame runs in a child process of its own (its own work and settings folders, so that
// its peak memory is its own): the frame built in a view, saved and opened by the native
// writer and reader, exported as a drawing, analysed by "ANAL"'s own path (consistency test,
// input set, the real analysis library from the program folder, every combination's results
// read back), one node moved through the view's operation service with its undo snapshot, and
// last the drawing imported into an empty model. A step that runs past the limit (default
// 1800 s) is stopped and it and the steps after it print "-".
//
// The analysis library tells its steps only to its message window: the child listens to that
// window's text, so "report" (the input chapter, the formatting and the saving of the report)
// and the factor time ("Solução do Sistema" to "Desfazendo reordenamento") come from the
// times those lines appeared. Processor time counts every thread of the child.
//
// Frames up to 20x20x12 are also analysed in a second child on one BLAS/OpenMP thread, for
// the comparison with the program's own choice of threads.
#include <QApplication>
#include <QDialog>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Aplicacao.h"
#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Analise.h"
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

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Quadro = std::array<int, 3>;
const Quadro QuadrosPadrao[] = {{12, 12, 10}, {20, 20, 12}, {30, 30, 20}, {40, 40, 22}};

std::string NomeQuadro(const Quadro& q) {
    return std::to_string(q[0]) + "x" + std::to_string(q[1]) + "x" + std::to_string(q[2]);
}
std::optional<Quadro> LerQuadro(const std::string& s) {
    Quadro q{};
    char x1 = 0, x2 = 0;
    int fim = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c%d%n", &q[0], &x1, &q[1], &x2, &q[2], &fim) != 5 || x1 != 'x' ||
        x2 != 'x' || fim != static_cast<int>(s.size()) || q[0] < 1 || q[1] < 1 || q[2] < 2)
        return std::nullopt;
    return q;
}

double Processador() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + 1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}
double Relogio() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
struct Instante {
    double wall = Relogio(), cpu = Processador();
};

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

void Passo(const char* nome, const Instante& t0) {
    const Instante t;
    std::printf("passo %s %.6f %.6f\n", nome, t.wall - t0.wall, t.cpu - t0.cpu);
    std::fflush(stdout);
}
void Inicio(const char* nome) {
    std::printf("inicio %s\n", nome);
    std::fflush(stdout);
}
void Info(const char* nome, double valor) {
    std::printf("info %s %.6f\n", nome, valor);
    std::fflush(stdout);
}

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

int Filho(const Quadro& q, bool soAnalise, const std::string& pasta) {
    fs::create_directories(pasta + "/config");
    fs::create_directories(pasta + "/runtime");
    fs::permissions(pasta + "/runtime", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (pasta + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (pasta + "/runtime").c_str(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "bench_cadeia";
    static char* argv[] = {nome, nullptr};
    plat::Aplicacao app(argc, argv);
    analise::Ligar(); // as the program does at its start
    // The program folder: build/bin beside build/bench.
    char eu[4096] = {};
    if (readlink("/proc/self/exe", eu, sizeof eu - 1) <= 0) return 1;
    plat::DefinirPastaPrograma((fs::path(eu).parent_path().parent_path() / "bin").string());
    plat::DefinirPastaTrabalho(pasta + "/trabalho");
    UiCadeia ui;
    plat::DefinirUi(&ui);
    std::vector<std::string> mensagens;

    // The analysed model is drawn, as in the program's window: the commands redraw it.
    auto tela = std::make_unique<plat::CanvasImagem>(820, 620);
    const auto desenhar = [&](CGfx3D& v) {
        v.CanvasTela = tela.get();
        v.DesenhoAtivo = 1;
        v.Redimensionar(0, 800, 0, 600);
        v.CentralizarOrigem();
    };

    auto v = NovaVista(mensagens);
    GerarPortico(*v, q[0], q[1], q[2]);
    Info("bars", v->Modelo->Geometria.Barras.Count());
    if (soAnalise) {
        desenhar(*v);
        v->ExecutarComando("ZEN", plat::OrigemTeclado);
        return Analisar(*v, ui, mensagens) ? 0 : 1;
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

    v = NovaVista(mensagens);
    desenhar(*v);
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
    v.reset();
    tela.reset();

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

// ------------------------------------------------------------------------------------ parent

struct Medida {
    double wall = -1, cpu = -1;
};
struct Resultado {
    std::map<std::string, Medida> passos;
    std::map<std::string, double> info;
    double picoMB = -1;
    std::string parado; // the step stopped at the limit
    bool ok = false;
};

// Runs this program for one frame and reads what it reports, stopping a step past the limit.
Resultado Rodar(const Quadro& q, bool soAnalise, double limite, const std::string& pastaBase) {
    Resultado r;
    const std::string pasta = pastaBase + "/" + NomeQuadro(q) + (soAnalise ? "-1" : "");
    fs::create_directories(pasta);
    char eu[4096] = {};
    if (readlink("/proc/self/exe", eu, sizeof eu - 1) <= 0) return r;
    std::vector<std::string> args = {eu, "--filho", NomeQuadro(q), pasta};
    if (soAnalise) args.push_back("--so-analise");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The program chooses its threads; only the comparison run is held to one.
    std::vector<std::string> amb;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "OPENBLAS_NUM_THREADS=", 21) && std::strncmp(*e, "OMP_NUM_THREADS=", 16))
            amb.emplace_back(*e);
    if (soAnalise) {
        amb.push_back("OPENBLAS_NUM_THREADS=1");
        amb.push_back("OMP_NUM_THREADS=1");
    }
    std::vector<char*> envp;
    for (auto& a : amb)
        envp.push_back(a.data());
    envp.push_back(nullptr);

    int tubo[2];
    if (pipe(tubo) != 0) return r;
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    pid_t pid;
    const int erro = posix_spawn(&pid, eu, &acoes, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    if (erro != 0) {
        close(tubo[0]);
        return r;
    }

    std::string pendente, atual;
    double inicioPasso = Relogio();
    for (;;) {
        pollfd p{tubo[0], POLLIN, 0};
        const int espera = static_cast<int>(std::max(0.0, (inicioPasso + limite - Relogio()) * 1000.0));
        const int n = poll(&p, 1, std::min(espera, 1000));
        if (n == 0 || (n < 0 && errno == EINTR)) {
            if (!atual.empty() && Relogio() - inicioPasso > limite) {
                r.parado = atual;
                kill(pid, SIGKILL);
                break;
            }
            continue;
        }
        char buf[4096];
        const ssize_t lidos = read(tubo[0], buf, sizeof buf);
        if (lidos <= 0) break;
        pendente.append(buf, static_cast<std::size_t>(lidos));
        for (std::size_t fim; (fim = pendente.find('\n')) != std::string::npos; pendente.erase(0, fim + 1)) {
            char tipo[16] = {}, nome[64] = {};
            double a = 0, b = 0;
            const int campos = std::sscanf(pendente.substr(0, fim).c_str(), "%15s %63s %lf %lf", tipo, nome, &a, &b);
            if (campos >= 2 && !std::strcmp(tipo, "inicio")) {
                atual = nome;
                inicioPasso = Relogio();
            } else if (campos == 4 && !std::strcmp(tipo, "passo")) {
                r.passos[nome] = {a, b};
                atual.clear();
            } else if (campos == 3 && !std::strcmp(tipo, "info")) {
                r.info[nome] = a;
            }
        }
    }
    close(tubo[0]);
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    r.picoMB = double(uso.ru_maxrss) / 1024.0;
    r.ok = r.parado.empty() && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    std::error_code ec;
    fs::remove_all(pasta, ec);
    return r;
}

std::string Segundos(const Resultado& r, const char* passo, bool cpu = false) {
    const auto i = r.passos.find(passo);
    if (i == r.passos.end()) return "-";
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", cpu ? i->second.cpu : i->second.wall);
    return t;
}
std::string Valor(double v, const char* formato = "%.2f") {
    if (v < 0) return "-";
    char t[32];
    std::snprintf(t, sizeof t, formato, v);
    return t;
}
double Info(const Resultado& r, const char* nome) {
    const auto i = r.info.find(nome);
    return i == r.info.end() ? -1.0 : i->second;
}
Medida Passo(const Resultado& r, const char* nome) {
    const auto i = r.passos.find(nome);
    return i == r.passos.end() ? Medida{} : i->second;
}

// One target line: the value (wall and processor time where both are measured) and whether
// the first one holds.
void Alvo(const std::string& texto, Medida valor, double limite, const char* unidade = "") {
    const auto f = [&](double v) { return v < 0 ? std::string("-") : Valor(v) + unidade; };
    const bool medido = valor.wall >= 0;
    const bool cumpre = medido && valor.wall <= limite;
    std::printf("target %s: %s%s (at most %s%s) %s\n", texto.c_str(), f(valor.wall).c_str(),
                valor.cpu >= 0 ? (", cpu " + f(valor.cpu)).c_str() : "", Valor(limite).c_str(), unidade,
                !medido ? "not measured" : cumpre ? "met" : "NOT met");
}
Medida Razao(Medida a, Medida b) {
    const auto d = [](double x, double y) { return x >= 0 && y > 0 ? x / y : -1.0; };
    return {d(a.wall, b.wall), d(a.cpu, b.cpu)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && !std::strcmp(argv[1], "--filho")) {
        const auto q = LerQuadro(argv[2]);
        return q ? Filho(*q, argc >= 5 && !std::strcmp(argv[4], "--so-analise"), argv[3]) : 2;
    }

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
        const Resultado r = Rodar(q, false, limite, pasta);
        resultados[nome] = r;
        std::printf("chain %s: bars %s, dxf import %s s, save %s s, open %s s, analysis %s s (cpu %s s), report %s s, "
                    "edit %s s, peak MB %s\n",
                    nome.c_str(), Valor(Info(r, "bars"), "%.0f").c_str(), Segundos(r, "dxf").c_str(),
                    Segundos(r, "save").c_str(), Segundos(r, "open").c_str(), Segundos(r, "analysis").c_str(),
                    Segundos(r, "analysis", true).c_str(), Valor(Info(r, "report")).c_str(),
                    Segundos(r, "edit").c_str(), Valor(r.picoMB, "%.0f").c_str());
        if (Info(r, "bars_dxf") >= 0 && Info(r, "bars_dxf") != Info(r, "bars"))
            std::printf("  (the drawing gave %.0f bars)\n", Info(r, "bars_dxf"));
        if (!r.parado.empty())
            std::printf("  (%s stopped after %.0f s)\n", r.parado.c_str(), limite);
        else if (!r.ok)
            std::printf("  (failed)\n");
        std::fflush(stdout);
        if (threadUnica && q[0] * q[1] * q[2] <= 20 * 20 * 12) umaThread[nome] = Rodar(q, true, limite, pasta);
    }
    std::error_code ec;
    fs::remove_all(pasta, ec);

    // The targets, as ratios within this run.
    for (const auto& [nome, r] : resultados) {
        Alvo("dxf import / save " + nome, Razao(Passo(r, "dxf"), Passo(r, "save")), 3);
        Alvo("open / save " + nome, Razao(Passo(r, "open"), Passo(r, "save")), 2);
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
    if (resultados.count("30x30x20")) {
        const Resultado& r = resultados["30x30x20"];
        Alvo("analysis cpu 30x30x20", {Passo(r, "analysis").cpu, -1}, 25, " s");
        Alvo("peak MB up to the end of the analysis 30x30x20", {Info(r, "peak_analysis"), -1}, 1200);
    }
    if (resultados.count("40x40x22")) Alvo("edit 40x40x22", {Passo(resultados["40x40x22"], "edit").wall, -1}, 0.3, " s");
    for (const auto& [nome, r] : resultados)
        std::printf("details %s: report file %s MB, report cpu %s s, factor %s s (cpu %s s), edit's undo snapshot %s s "
                    "(%s MB), peak MB by the end of the analysis %s\n",
                    nome.c_str(), Valor(Info(r, "report_mb"), "%.1f").c_str(), Valor(Info(r, "report_cpu")).c_str(),
                    Valor(Info(r, "factor")).c_str(), Valor(Info(r, "factor_cpu")).c_str(),
                    Valor(Info(r, "snapshot")).c_str(), Valor(Info(r, "snapshot_mb"), "%.1f").c_str(),
                    Valor(Info(r, "peak_analysis"), "%.0f").c_str());
    return 0;
}
