#pragma once
// The real program run by a test, with its own work and settings folders: the fixture the
// batch-run test files share.
#include "PastaTemporaria.h"
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../platform/AplicacaoTeste.h"
#include "Arquivos.h"
#include "Texto.h"
#include "U_unidades.h"

namespace fs = std::filesystem;

inline const std::string Programa = std::string(QM_BIN_DIR) + "/quelmar3d";
inline const std::string Exemplos = QM_EXAMPLES_DIR;

// The program writes UTF-8 to a terminal; the texts here are Windows-1252.
inline bool Contem(const std::string& saida, const std::string& texto) {
    return saida.find(plat::AnsiParaUtf8(texto)) != std::string::npos;
}

// How many times the text appears in the program's output.
inline int Vezes(const std::string& saida, const std::string& texto) {
    const std::string procurado = plat::AnsiParaUtf8(texto);
    int n = 0;
    for (std::size_t p = saida.find(procurado); p != std::string::npos; p = saida.find(procurado, p + 1))
        ++n;
    return n;
}

// Keeps a hard link, in a folder of its own, of each file whose name ends with one of the given
// texts as a run puts it into the watched folder: a batch run empties its work folder at its
// end. A file the run wrote again is linked again; one already gone keeps its last link.
class GuardaArquivos {
public:
    GuardaArquivos(const std::string& pasta, std::string destino, std::vector<std::string> finais)
        : pasta_(pasta), destino_(std::move(destino)), finais_(std::move(finais)) {
        fs::create_directories(pasta_);
        fs::create_directories(destino_);
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, pasta_.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (pipe(parar_) == 0) vigia_ = std::thread([this] { Vigiar(); });
    }
    ~GuardaArquivos() { Parar(); }
    // Stops watching once what the run left queued has been taken.
    void Parar() {
        if (vigia_.joinable()) {
            (void)!write(parar_[1], "x", 1);
            vigia_.join();
        }
        for (int* f : {&fd_, &parar_[0], &parar_[1]})
            if (*f >= 0) close(std::exchange(*f, -1));
    }
    std::string Caminho(const std::string& nome) const { return destino_ + "/" + nome; }

private:
    void Vigiar() {
        for (bool fim = false; !fim;) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {parar_[0], POLLIN, 0}};
            if (poll(p, 2, -1) < 0) return;
            fim = p[1].revents != 0;
            alignas(inotify_event) char buf[8192];
            for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;)
                for (ssize_t i = 0; i < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                    const std::string nome = e->len ? e->name : "";
                    for (const std::string& f : finais_)
                        if (nome.size() >= f.size() &&
                            nome.compare(nome.size() - f.size(), f.size(), f) == 0) {
                            const std::string novo = Caminho(nome) + ".novo";
                            if (link((pasta_ + "/" + nome).c_str(), novo.c_str()) == 0)
                                std::rename(novo.c_str(), Caminho(nome).c_str());
                        }
                    i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
        }
    }
    std::string pasta_, destino_;
    std::vector<std::string> finais_;
    int fd_ = -1, parar_[2] = {-1, -1};
    std::thread vigia_;
};

// Reading a project takes its units, which are the process's: a test that reads one gives them
// back when it ends.
struct GuardaUnidades {
    std::int16_t c = UnidadeComprimentoAtual, f = UnidadeForcaAtual;
    ~GuardaUnidades() { UnidadeComprimentoAtual = c, UnidadeForcaAtual = f; }
};

// From here on the permission bits hold for this process and every program it starts, root's
// too: a read-only folder is then read-only for it. Called in a child before it starts the
// program: root loses the capability to write past the bits, for good (a user has none).
inline void RespeitarPermissoes() {
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct dados[2]{};
    if (::syscall(SYS_capget, &cabecalho, dados) != 0) return;
    const std::uint32_t sem = ~(1u << CAP_DAC_OVERRIDE);
    dados[0].effective &= sem;
    dados[0].permitted &= sem;
    dados[0].inheritable &= sem;
    ::syscall(SYS_capset, &cabecalho, dados);
}

// Whether a process of this machine can be kept from writing in the folder (root without the
// right to drop its capabilities cannot): tests that need it skip their rows otherwise.
inline bool PastaRecusaEscrita(const std::string& pasta) {
    const pid_t filho = fork();
    if (filho == 0) {
        RespeitarPermissoes();
        const std::string teste = pasta + "/teste";
        std::_Exit(::open(teste.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600) < 0 ? 0 : 1);
    }
    int estado = 0;
    return filho > 0 && waitpid(filho, &estado, 0) == filho && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

struct Resultado {
    int Codigo = -1;
    std::string Saida;
    std::string Erros;
};

class ProgramaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        AplicacaoDeTeste();
        raiz = CriarPastaTemporaria("qm-programa").string();
        execucao = raiz + "/run";
        fs::create_directory(execucao);
        fs::permissions(execucao, fs::perms::owner_all, fs::perm_options::replace);
        projeto = raiz + "/portico.bw3";
        ASSERT_TRUE(plat::CopiarArquivo(Exemplos + "/portico.bw3", projeto));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(raiz, ec);
    }

    QProcessEnvironment Ambiente() const {
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert("XDG_RUNTIME_DIR", QString::fromStdString(execucao));
        amb.insert("XDG_CONFIG_HOME", QString::fromStdString(raiz + "/config"));
        amb.remove("QT_QPA_PLATFORM");
        for (const auto& [nome, valor] : ambienteExtra)
            amb.insert(QString::fromStdString(nome), QString::fromStdString(valor));
        return amb;
    }

    Resultado Rodar(const std::vector<std::string>& argumentos, const std::string& pasta = {}) {
        QProcess p;
        p.setProcessEnvironment(Ambiente());
        p.setWorkingDirectory(QString::fromStdString(pasta.empty() ? raiz : pasta));
        if (limiteArquivos > 0 || permissoesValem)
            p.setChildProcessModifier([limite = limiteArquivos, permissoes = permissoesValem] {
                if (limite > 0) {
                    const rlimit l{limite, limite};
                    setrlimit(RLIMIT_FSIZE, &l);
                }
                if (permissoes) RespeitarPermissoes();
            });
        QStringList args;
        for (const std::string& a : argumentos)
            args << QString::fromStdString(a);
        p.start(QString::fromStdString(programa), args);
        Resultado r;
        if (!p.waitForFinished(prazoMs)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return r;
        }
        r.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.Saida = p.readAllStandardOutput().toStdString();
        r.Erros = p.readAllStandardError().toStdString();
        return r;
    }

    std::string Macro(const std::string& nome, const std::string& texto) {
        const std::string caminho = raiz + "/" + nome;
        EXPECT_TRUE(plat::GravarArquivoInteiro(caminho, texto));
        return caminho;
    }

    // "ANAL" run in batch on the project: the exit code, each text on standard error or in the
    // summary, and no "Análise: concluída" when the run fails.
    void AnalisarEmLote(const std::string& arquivo, int codigo, const std::vector<const char*>& mensagens) {
        const Resultado r = Rodar({"--lote", arquivo, "--macro", Macro("anal.mcr", "ANAL\r\n")});
        EXPECT_EQ(r.Codigo, codigo) << r.Saida << r.Erros;
        for (const char* t : mensagens)
            EXPECT_TRUE(Contem(r.Saida + r.Erros, t)) << t << "\n" << r.Saida << r.Erros;
        if (codigo) {
            EXPECT_FALSE(Contem(r.Saida, "Análise: concluída")) << r.Saida;
        }
    }

    std::string raiz, execucao, projeto;
    std::string programa = Programa;
    std::map<std::string, std::string> ambienteExtra;
    rlim_t limiteArquivos = 0; // a full disk: no file of the run grows past this
    bool permissoesValem = false; // the run cannot write past permission bits, even as root
    int prazoMs = 120000;      // a run still going then never ends
};
