#pragma once
// The pieces the benches of the whole program share: a frame's size on the command line, the
// clock and processor time, the lines a child process reports ("inicio", "passo", "info") and
// the parent that runs the child and stops a step past the limit, the process's start as the
// program's, and the typed input: the main window's routing of the input queue to the view's
// interpreter and the window pick around the model's last bar.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Aplicacao.h"
#include "Arquivos.h"
#include "ArquivosAnalise.h"
#include "C_Analise.h"
#include "C_Gfx3D.h"
#include "C_ModeloResultados.h"
#include "FilaEntrada.h"
#include "Sistema.h"
#include "Ui.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

using Quadro = std::array<int, 3>;
inline std::string NomeQuadro(const Quadro& q) {
    return std::to_string(q[0]) + "x" + std::to_string(q[1]) + "x" + std::to_string(q[2]);
}
inline std::optional<Quadro> LerQuadro(const std::string& s) {
    Quadro q{};
    char x1 = 0, x2 = 0;
    int fim = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c%d%n", &q[0], &x1, &q[1], &x2, &q[2], &fim) != 5 || x1 != 'x' ||
        x2 != 'x' || fim != static_cast<int>(s.size()) || q[0] < 1 || q[1] < 1 || q[2] < 2)
        return std::nullopt;
    return q;
}

// The options the analysis benches share, "--limite SEGUNDOS" and "--vezes N": true when
// argv[i] is one of them, `i` then on its value.
inline bool LerOpcao(int argc, char** argv, int& i, double& limite, int& vezes) {
    const std::string a = argv[i];
    if (i + 1 >= argc || (a != "--limite" && a != "--vezes")) return false;
    if (a == "--limite")
        limite = std::atof(argv[++i]);
    else
        vezes = std::max(1, std::atoi(argv[++i]));
    return true;
}

inline double Processador() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           1e-6 * double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}
inline double Relogio() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
struct Instante {
    double wall = Relogio(), cpu = Processador();
};

// The child's report lines, read by Rodar.
inline void Passo(const char* nome, const Instante& t0) {
    const Instante t;
    std::printf("passo %s %.6f %.6f\n", nome, t.wall - t0.wall, t.cpu - t0.cpu);
    std::fflush(stdout);
}
inline void Inicio(const char* nome) {
    std::printf("inicio %s\n", nome);
    std::fflush(stdout);
}
inline void Info(const char* nome, double valor) {
    std::printf("info %s %.6f\n", nome, valor);
    std::fflush(stdout);
}

// The process's start as the program's: its own settings and runtime folders, the
// application, the analysis services, the program folder (build/bin beside build/bench), the
// work folder and the interface given.
inline std::unique_ptr<plat::Aplicacao> IniciarProcesso(const std::string& pasta, plat::ServicoUi& ui) {
    fs::create_directories(pasta + "/config");
    fs::create_directories(pasta + "/runtime");
    fs::permissions(pasta + "/runtime", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (pasta + "/config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (pasta + "/runtime").c_str(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "bench";
    static char* argv[] = {nome, nullptr};
    auto app = std::make_unique<plat::Aplicacao>(argc, argv);
    analise::Ligar(); // as the program does at its start
    char eu[4096] = {};
    if (readlink("/proc/self/exe", eu, sizeof eu - 1) > 0)
        plat::DefinirPastaPrograma((fs::path(eu).parent_path().parent_path() / "bin").string());
    plat::DefinirPastaTrabalho(pasta + "/trabalho");
    plat::DefinirUi(&ui);
    return app;
}

// The view as the program makes it, without backups, its messages (command line and model)
// kept in `mensagens`.
inline std::unique_ptr<CGfx3D> VistaComMensagens(std::vector<std::string>& mensagens) {
    auto v = std::make_unique<CGfx3D>(0, 0, -256, nullptr);
    v->LerConfiguracao();
    v->Exibir->Backup = 0;
    v->OnEscreverMensagem = [&mensagens](const std::string& t) { mensagens.push_back(t); };
    v->Modelo->Mensagem = [&mensagens](const std::string& t) { mensagens.push_back(t); };
    return v;
}

// The analysis by the "ANAL" command with the real analysis library from the program folder,
// and every combination's results read back (the bars' extremes too when asked).
[[gnu::noinline]] inline bool AnalisarQuadro(CGfx3D& v, bool extremos) {
    plat::Biblioteca biblioteca;
    if (!biblioteca.Carregar(ArquivosAnalise::NomeBibliotecaAnalise)) {
        std::fprintf(stderr, "segora: %s\n", biblioteca.Erro().c_str());
        return false;
    }
    analise::LigarServicosAnalise(v, biblioteca, nullptr);
    v.ExecutarComando("ANAL", plat::OrigemTeclado);
    if (!v.Modelo->Analisado) return false;
    CModeloResultados resultados(*v.Modelo, v.PastaWorkSpaceVista() + ArquivosAnalise::NomeBase);
    for (int c = 0; c < v.Modelo->Combinacoes.Count(); ++c) {
        resultados.LerEsforcosBarras(c);
        resultados.LerReacoes(c);
    }
    if (extremos) resultados.LerExtremosBarras();
    biblioteca.Liberar();
    return true;
}

// This process's peak memory so far, as an "info peak" line.
inline void InfoPico() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    Info("peak", double(r.ru_maxrss) / 1024.0);
}

// The main window's routing of its inputs to the interpreter (text lines, Esc, the left
// button on the drawing box, the pointer's moves). A prompt that finds the queue empty is
// cancelled and the script counts as failed: nobody is there to answer it.
class Teclado {
public:
    explicit Teclado(CGfx3D& v) : v_(v) {
        plat::FilaEntrada& fila = plat::Entradas();
        fila.Limpar();
        fila.DefinirProcessador([this](const plat::Entrada& e) { Processar(e); });
        fila.DefinirFuncaoSeca([this](plat::FilaEntrada& f) {
            seca_ = true;
            if (++secas_ > 20) throw std::runtime_error("the prompt would not let go");
            plat::Entrada esc;
            esc.Tipo = plat::TipoEntrada::Esc;
            f.Adicionar(esc);
        });
    }
    ~Teclado() {
        plat::FilaEntrada& fila = plat::Entradas();
        fila.DefinirProcessador(nullptr);
        fila.DefinirFuncaoSeca(nullptr);
        fila.Limpar();
    }
    static plat::Entrada Linha(std::string texto) { return plat::Entrada::ComandoTexto(std::move(texto)); }
    // A window dragged from the first pixel to the second (left to right: the bars inside it).
    static std::vector<plat::Entrada> Janela(int x1, int y1, int x2, int y2) {
        using plat::BotaoEntrada;
        using plat::TipoEntrada;
        return {plat::Entrada::Mouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x1, y1),
                plat::Entrada::Mouse(TipoEntrada::Pressionar, BotaoEntrada::Esquerdo, x1, y1),
                plat::Entrada::Mouse(TipoEntrada::Mover, BotaoEntrada::Nenhum, x2, y2),
                plat::Entrada::Mouse(TipoEntrada::Soltar, BotaoEntrada::Esquerdo, x2, y2)};
    }
    // Feeds the script and runs it to its end; false when a prompt ran dry.
    bool Executar(const std::vector<plat::Entrada>& roteiro) {
        seca_ = false;
        secas_ = 0;
        for (const plat::Entrada& e : roteiro)
            plat::Entradas().Adicionar(e);
        try {
            plat::Entradas().Esvaziar();
        } catch (const std::exception&) {
            return false;
        }
        return !seca_;
    }

private:
    void Processar(const plat::Entrada& e) {
        using plat::BotaoEntrada;
        using plat::TipoEntrada;
        switch (e.Tipo) {
        case TipoEntrada::Texto:
            v_.ExecutarComando(e.Texto.empty() ? "ENTER" : e.Texto, plat::OrigemTeclado);
            break;
        case TipoEntrada::Esc:
            v_.ExecutarComando("CANCELAR", plat::OrigemTeclado);
            break;
        case TipoEntrada::Pressionar:
            if (e.Botao != BotaoEntrada::Esquerdo) break;
            v_.Comando.BotaoMouse = 32;
            v_.ExecutarComando(std::to_string(e.X) + "," + std::to_string(e.Y), plat::OrigemMouse);
            v_.Comando.BotaoMouse = 0;
            v_.RedesenharAposPressionar();
            break;
        case TipoEntrada::Soltar:
            if (e.Botao == BotaoEntrada::Esquerdo)
                v_.ExecutarComando("__MUP," + std::to_string(e.X) + "," + std::to_string(e.Y),
                                   plat::OrigemMouse);
            break;
        case TipoEntrada::Mover:
            v_.UltimoMouse = {e.X, e.Y};
            v_.ExibirBuffer();
            break;
        default:
            break;
        }
    }

    CGfx3D& v_;
    bool seca_ = false;
    int secas_ = 0;
};

// The drawing-box pixel of a node.
inline std::pair<int, int> Pixel(CGfx3D& v, const CPonto& no) {
    float x = no.X, y = no.Y, z = no.Z;
    v.Projetar(x, y, z);
    return {v.JanelaEsquerda + static_cast<int>(std::lround(x)),
            v.JanelaTopo + static_cast<int>(std::lround(y))};
}

// The window that picks the model's last bar, dragged left to right around its two ends on the
// screen, as the user picks it, in the program's 3D view of the whole model (the frames' last
// bar is a corner column on top); none when another bar would fall inside it too.
inline std::optional<std::vector<plat::Entrada>> JanelaUltimaBarra(CGfx3D& v) {
    v.ExecutarComando("VISTA_3D", plat::OrigemTeclado);
    CGeometria& g = v.Modelo->Geometria;
    const CLinha* b = g.Barras.Barra(g.Barras.Count() - 1);
    constexpr int Folga = 3;
    const auto [x1, y1] = Pixel(v, *b->NoInicial);
    const auto [x2, y2] = Pixel(v, *b->NoFinal);
    const int ex1 = std::min(x1, x2) - Folga, ex2 = std::max(x1, x2) + Folga, ey1 = std::min(y1, y2) - Folga,
              ey2 = std::max(y1, y2) + Folga;
    int dentro = 0;
    for (int i = 0; i < g.Barras.Count() && dentro < 2; ++i) {
        const CLinha* o = g.Barras.Barra(i);
        const auto [a, c] = Pixel(v, *o->NoInicial);
        const auto [d, e] = Pixel(v, *o->NoFinal);
        if (a >= ex1 && a <= ex2 && d >= ex1 && d <= ex2 && c >= ey1 && c <= ey2 && e >= ey1 && e <= ey2)
            ++dentro;
    }
    if (dentro != 1) {
        std::fprintf(stderr, "bench: the window around the last bar holds %d bars\n", dentro);
        return std::nullopt;
    }
    return Teclado::Janela(ex1, ey2, ex2, ey1);
}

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

// Runs this program with the given arguments and reads what it reports, stopping a step past
// the limit; on one BLAS/OpenMP thread when asked, otherwise the program chooses its threads.
inline Resultado Rodar(std::vector<std::string> args, const std::string& pasta, bool umaThread,
                       double limite) {
    Resultado r;
    fs::create_directories(pasta);
    char eu[4096] = {};
    if (readlink("/proc/self/exe", eu, sizeof eu - 1) <= 0) return r;
    args.insert(args.begin(), eu);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> amb;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "OPENBLAS_NUM_THREADS=", 21) && std::strncmp(*e, "OMP_NUM_THREADS=", 16))
            amb.emplace_back(*e);
    if (umaThread) {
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
            const int campos =
                std::sscanf(pendente.substr(0, fim).c_str(), "%15s %63s %lf %lf", tipo, nome, &a, &b);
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

inline std::string Segundos(const Resultado& r, const char* passo, bool cpu = false) {
    const auto i = r.passos.find(passo);
    if (i == r.passos.end()) return "-";
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", cpu ? i->second.cpu : i->second.wall);
    return t;
}
inline std::string Valor(double v, const char* formato = "%.2f") {
    if (v < 0) return "-";
    char t[32];
    std::snprintf(t, sizeof t, formato, v);
    return t;
}
inline double Info(const Resultado& r, const char* nome) {
    const auto i = r.info.find(nome);
    return i == r.info.end() ? -1.0 : i->second;
}
inline Medida Passo(const Resultado& r, const char* nome) {
    const auto i = r.passos.find(nome);
    return i == r.passos.end() ? Medida{} : i->second;
}

// The middle value of the runs' (the upper of the two middle ones); -1 without runs.
inline double Mediana(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline Medida Razao(Medida a, Medida b) {
    const auto d = [](double x, double y) { return x >= 0 && y > 0 ? x / y : -1.0; };
    return {d(a.wall, b.wall), d(a.cpu, b.cpu)};
}

// One target line: the value (wall and processor time where both are measured) and whether
// the first one holds; `nota` follows in parentheses.
inline void Alvo(const std::string& texto, Medida valor, double limite, const char* unidade = "",
                 const std::string& nota = "") {
    const auto f = [&](double v) { return v < 0 ? std::string("-") : Valor(v) + unidade; };
    const bool medido = valor.wall >= 0;
    const bool cumpre = medido && valor.wall <= limite;
    std::printf("target %s: %s%s (at most %s%s) %s%s\n", texto.c_str(), f(valor.wall).c_str(),
                valor.cpu >= 0 ? (", cpu " + f(valor.cpu)).c_str() : "", Valor(limite).c_str(), unidade,
                !medido  ? "not measured"
                : cumpre ? "met"
                         : "NOT met",
                nota.empty() ? "" : (" (" + nota + ")").c_str());
}

} // namespace bench
