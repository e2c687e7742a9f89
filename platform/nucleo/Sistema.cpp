// Operating-system services on Linux: folders, single instance, libraries, programs,
// registry stand-in, file versions and the clock.
#include "Sistema.h"

#include "Arquivos.h"
#include "Ini.h"
#include "Texto.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

namespace {

// Guards the folder overrides, the registry path and the document opener. It is not recursive:
// most functions copy the value they need under it and release it before calling on. PastaTrabalho
// holds it during its last step, so GarantirPastaPrivada and CriarPastaUnica, which run there,
// must not lock it themselves.
std::mutex g_mutex;
std::string g_pastaPrograma; // overrides, guarded by g_mutex
// Empty selects the default work folder. PastaTrabalho reads that as permission to fall back to
// another folder, which it never does for a folder set here.
std::string g_pastaTrabalho;
// The fresh private folder made when the default one could not be had ("" while none).
std::string g_pastaAlternativa;
// Empty selects the default file in the user's configuration folder.
std::string g_arquivoRegistro;
// While empty, AbrirDocumento hands documents to the desktop's opener.
AbridorDocumentos g_abridor;
// Borrowed, not owned: nothing here deletes the clock, so it must outlive its last use through
// RelogioAtual. Null selects the system clock. Atomic, so reading the time takes no lock.
std::atomic<Relogio*> g_relogio{nullptr};

// ---- paths -------------------------------------------------------------------------------

std::string Nativo(std::string_view ansi) {
    return CaminhoNativo(ansi).string();
}
// Paths go native before a system call and back to ANSI before they leave the public functions.
// Helpers whose parameter is called `nativo` expect the conversion to be done already.
std::string Ansi(const std::string& nativo) {
    return CaminhoAnsi(fs::path(nativo));
}

// Both kinds count, so names written with '\' are split into the same parts as names written with
// '/'.
bool Separador(char c) {
    return c == '/' || c == '\\';
}

// An empty string stays empty: it stands for "no folder", and a '/' added to it would turn that
// into the root.
std::string ComBarra(std::string s) {
    if (!s.empty() && !Separador(s.back())) s += '/';
    return s;
}

// Native path without trailing separators (the root stays "/").
std::string SemBarraFinal(std::string s) {
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// Unset and empty variables both give "", so callers treat them alike.
std::string Ambiente(const char* nome) {
    const char* v = std::getenv(nome);
    return v ? std::string(v) : std::string();
}

// An environment folder is used only when it is an absolute path.
std::string PastaAmbiente(const char* nome) {
    std::string v = Ambiente(nome);
    return (!v.empty() && v[0] == '/') ? SemBarraFinal(v) : std::string();
}

std::string PastaPessoal() {
    std::string home = PastaAmbiente("HOME");
    if (!home.empty()) return home;
    struct passwd pw {};
    struct passwd* res = nullptr;
    // `pw_dir` points into this buffer, so the path is copied into the returned string before the
    // buffer goes away. An entry too large for it makes the call fail and counts as having no home
    // folder.
    char buf[4096];
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir)
        return SemBarraFinal(res->pw_dir);
    return {};
}

// $XDG_CONFIG_HOME, else ~/.config (native, no trailing '/').
std::string PastaConfigUsuario() {
    std::string cfg = PastaAmbiente("XDG_CONFIG_HOME");
    if (!cfg.empty()) return cfg;
    std::string home = PastaPessoal();
    return home.empty() ? std::string() : home + "/.config";
}

// Follows symbolic links, so a link to a folder counts as a folder.
bool EhPasta(const std::string& nativo) {
    struct stat st {};
    return stat(nativo.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The regular-file test matters because a folder carries execute permission too, as the right to
// enter it. An empty path fails in stat, so "" from a failed lookup can be passed straight in.
bool EhExecutavel(const std::string& nativo) {
    struct stat st {};
    return stat(nativo.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(nativo.c_str(), X_OK) == 0;
}

bool EhArquivo(const std::string& nativo) {
    struct stat st {};
    return stat(nativo.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The link is read once per run and kept in native form; the result ends in '/' or is "" when it
// cannot be read.
std::string PastaExecutavel() {
    static const std::string pasta = [] {
        std::string buf(512, '\0');
        for (;;) {
            ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
            if (n < 0) return std::string();
            // readlink cuts a long path without reporting it and adds no final NUL. A result that
            // fills the buffer may therefore be cut, and is read again with twice the room: 512,
            // 1024 and so on.
            if (static_cast<std::size_t>(n) < buf.size()) {
                buf.resize(static_cast<std::size_t>(n));
                break;
            }
            buf.resize(buf.size() * 2);
        }
        auto barra = buf.rfind('/');
        return barra == std::string::npos ? std::string() : buf.substr(0, barra + 1);
    }();
    return pasta.empty() ? std::string() : Ansi(pasta);
}

// ---- plain names ---------------------------------------------------------------------------

char MinusculaAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A-Z is folded, byte by byte, so the result does not depend on the locale and accented
// letters must match exactly.
bool IguaisAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (MinusculaAscii(a[i]) != MinusculaAscii(b[i])) return false;
    return true;
}

bool TerminaCom(std::string_view s, std::string_view fim) {
    return s.size() >= fim.size() && IguaisAscii(s.substr(s.size() - fim.size()), fim);
}

// One plain name part: letters, digits, '_', '-', '.', not starting with '.' (so never "."
// or ".."), at most 255 bytes.
bool ParteSimples(std::string_view p) {
    if (p.empty() || p.size() > 255 || p[0] == '.') return false;
    for (char c : p) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Splits "pasta\\nome.dll" into its parts; false when any part is not plain (an empty part
// means a leading, doubled or trailing separator: absolute paths end up here).
bool PartesNome(std::string_view nome, std::vector<std::string>& partes) {
    partes.clear();
    std::size_t ini = 0;
    // Runs one step past the end so that the last part is closed by the same code as the others:
    // "a\b.dll" gives "a" at the separator and "b.dll" at the end. After a false result `partes`
    // may still hold the parts before the bad one.
    for (std::size_t i = 0; i <= nome.size(); ++i) {
        if (i == nome.size() || Separador(nome[i])) {
            std::string_view parte = nome.substr(ini, i - ini);
            if (!ParteSimples(parte)) return false;
            partes.emplace_back(parte);
            ini = i + 1;
        }
    }
    return !partes.empty();
}

// The entry of `pasta` named `nome` without regard to ASCII case: the exact name first, else
// the smallest of the matching names, so the choice never depends on directory order.
std::string EntradaSemCaixa(const std::string& pasta, const std::string& nome) {
    struct stat st {};
    // lstat, so that even a link with a missing target counts as the exact entry; whether it leads
    // to a usable file is for the caller to judge.
    if (lstat((pasta + "/" + nome).c_str(), &st) == 0) return nome;
    DIR* d = opendir(pasta.c_str());
    if (!d) return {};
    std::string achado;
    while (dirent* e = readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        // Byte order decides between several matches: looking for "lib" among "Lib" and "LIB"
        // gives "LIB", since 'I' sorts before 'i'.
        if (IguaisAscii(n, nome) && (achado.empty() || n < achado)) achado = std::string(n);
    }
    closedir(d);
    return achado;
}

// Looks the parts up one by one below `base` (native); the native path of the file, or "".
std::string ProcurarPartes(const std::string& base, const std::vector<std::string>& partes) {
    // Without this test an empty base would make the search start at the root, as "" + "/" + name.
    if (base.empty()) return {};
    std::string atual = SemBarraFinal(base);
    for (const auto& parte : partes) {
        std::string achado = EntradaSemCaixa(atual, parte);
        if (achado.empty()) return {};
        // The root already ends in its separator, so it is replaced by "" to give "/x" and not
        // "//x".
        atual = (atual == "/" ? "" : atual) + "/" + achado;
    }
    return EhArquivo(atual) ? atual : std::string();
}

// No folder given means the program folder. PastaPrograma takes g_mutex, so this must not run with
// the mutex held.
std::string BaseNativa(std::string_view pasta) {
    std::string base = pasta.empty() ? PastaPrograma() : std::string(pasta);
    return base.empty() ? std::string() : SemBarraFinal(Nativo(base));
}

// Only the last part gets the library ending: "sub\Abc.DLL" looks for "sub/Abc.so", "abc" for
// "abc.so", and "abc.so" stays as it is. An invalid name and a file that is not there both give
// "".
std::string ResolverBibliotecaNativo(std::string_view nome, std::string_view pasta) {
    std::vector<std::string> partes;
    if (!PartesNome(nome, partes)) return {};
    std::string& ultimo = partes.back();
    if (TerminaCom(ultimo, ".dll"))
        ultimo = ultimo.substr(0, ultimo.size() - 4) + ".so";
    else if (!TerminaCom(ultimo, ".so"))
        ultimo += ".so";
    return ProcurarPartes(BaseNativa(pasta), partes);
}

// "Conv.EXE" becomes "Conv"; a name that is only ".exe" is kept, so the result is never emptied by
// the cut.
std::string SemExe(const std::string& nome) {
    return (TerminaCom(nome, ".exe") && nome.size() > 4) ? nome.substr(0, nome.size() - 4) : nome;
}

std::string ResolverProgramaNativo(std::string_view nome, std::string_view pasta) {
    std::vector<std::string> partes;
    if (!PartesNome(nome, partes)) return {};
    partes.back() = SemExe(partes.back());
    std::string achado = ProcurarPartes(BaseNativa(pasta), partes);
    return EhExecutavel(achado) ? achado : std::string();
}

// ---- starting programs ---------------------------------------------------------------------

// Everything the child needs is prepared before fork: after it only async-signal-safe calls.
struct Execucao {
    std::string caminho;
    // Owns the characters that `argv` points to, so it must not change once the constructor has
    // filled `argv`.
    std::vector<std::string> textos;
    // Pointers into `textos`, closed by the null that execv requires. A copy of the object would
    // still point into the original's strings, which is why it is passed by reference.
    std::vector<char*> argv;
    sigset_t vazio{};
    struct sigaction padrao {};

    Execucao(std::string nativo, const std::vector<std::string>& argumentos) : caminho(std::move(nativo)) {
        // By convention the first argument is the program's own path. It is native already,
        // whereas the caller's arguments are converted from ANSI to UTF-8.
        textos.push_back(caminho);
        for (const auto& a : argumentos)
            textos.push_back(AnsiParaUtf8(a));
        // A separate loop, run when `textos` is complete: growing the vector moves its strings,
        // and pointers taken earlier could then dangle.
        for (auto& t : textos)
            argv.push_back(t.data());
        argv.push_back(nullptr);
        sigemptyset(&vazio);
        padrao.sa_handler = SIG_DFL;
        sigemptyset(&padrao.sa_mask);
    }

    // In the child: a clean signal state, then exec; on failure the errno goes up the pipe.
    [[noreturn]] void Executar(int pipeErro) const {
        // exec resets caught signals by itself but passes on ignored ones and the blocked mask, so
        // both are cleared here. SIGKILL and SIGSTOP cannot be changed.
        for (int s = 1; s < NSIG; ++s)
            if (s != SIGKILL && s != SIGSTOP) sigaction(s, &padrao, nullptr);
        sigprocmask(SIG_SETMASK, &vazio, nullptr);
        // Returns only on failure. On success the close-on-exec pipe end closes, and the parent
        // reads end of file instead of an error number.
        execv(caminho.c_str(), argv.data());
        // Saved at once, since the write below may change errno.
        int e = errno;
        (void)!write(pipeErro, &e, sizeof e);
        // _exit rather than exit: the child must not run the parent's exit handlers or flush its
        // copied stdio buffers a second time.
        _exit(127);
    }
};

// Gives fewer than `n` bytes at end of file or on an error. Callers compare the count with the
// full size, so an empty pipe, the sign of a successful exec, is told apart from a complete error
// number.
ssize_t LerTudo(int fd, void* buf, std::size_t n) {
    std::size_t lido = 0;
    while (lido < n) {
        ssize_t r = read(fd, static_cast<char*>(buf) + lido, n - lido);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        lido += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(lido);
}

// Exit codes come back as they are, and death by a signal as 128 plus its number, as in a shell:
// SIGSEGV, 11, gives 139. A wait interrupted by a signal is resumed; -1 means that no status could
// be had.
int EsperarProcesso(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

long long ExecutarEsperando(const Execucao& ex) {
    int pipeErro[2];
    if (pipe2(pipeErro, O_CLOEXEC) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeErro[0]);
        ex.Executar(pipeErro[1]);
    }
    // The parent must drop its own write end, or the read below would never see end of file.
    close(pipeErro[1]);
    if (pid < 0) {
        close(pipeErro[0]);
        return -1;
    }
    int erroExec = 0;
    // Waits only until the exec succeeds or fails, not until the program ends.
    bool falhou = LerTudo(pipeErro[0], &erroExec, sizeof erroExec) == sizeof erroExec;
    close(pipeErro[0]);
    // The child is reaped even when the exec failed, otherwise it would remain as a zombie. Its
    // 127 is then replaced by -1, so a program that really returns 127 can be told apart from one
    // that never started.
    int codigo = EsperarProcesso(pid);
    return falhou ? -1 : codigo;
}

// Double fork: the program is adopted by init, so nothing has to reap it here and it
// outlives us, as a program started through the shell would.
long long ExecutarDesligado(const Execucao& ex) {
    // `pipePid` brings up the process id of the final program, `pipeErro` the errno of its exec if
    // that fails.
    int pipePid[2], pipeErro[2];
    if (pipe2(pipePid, O_CLOEXEC) != 0) return -1;
    if (pipe2(pipeErro, O_CLOEXEC) != 0) {
        close(pipePid[0]);
        close(pipePid[1]);
        return -1;
    }
    pid_t intermediario = fork();
    if (intermediario == 0) {
        close(pipePid[0]);
        close(pipeErro[0]);
        pid_t neto = fork();
        if (neto == 0) {
            close(pipePid[1]);
            // A session of its own detaches the program from our terminal, so a Ctrl+C or hang-up
            // there does not reach it.
            setsid();
            ex.Executar(pipeErro[1]);
        }
        (void)!write(pipePid[1], &neto, sizeof neto);
        // Ends at once, which keeps the parent's wait short and leaves the program without its
        // parent. A failed second fork needs no special case: its -1 has gone up the same pipe.
        _exit(0);
    }
    // As above, the write ends must be closed here before reading, or the reads could block for
    // good.
    close(pipePid[1]);
    close(pipeErro[1]);
    pid_t neto = -1;
    if (intermediario > 0) {
        if (LerTudo(pipePid[0], &neto, sizeof neto) != sizeof neto) neto = -1;
        // Reaps the intermediate process, the only direct child.
        EsperarProcesso(intermediario);
    }
    int erroExec = 0;
    // Read only when a program was forked. A complete error number means its exec failed, so its
    // process id is worthless and is replaced by -1.
    if (neto > 0 && LerTudo(pipeErro[0], &erroExec, sizeof erroExec) == sizeof erroExec) neto = -1;
    close(pipePid[0]);
    close(pipeErro[0]);
    return neto > 0 ? neto : -1;
}

// Full path or program-folder name -> native path of an executable file, or "".
std::string CaminhoExecutavel(std::string_view caminho) {
    if (caminho.empty()) return {};
    // Anything not starting with a separator, even "sub\x", is looked up below the program folder
    // under the rules for plain names.
    if (!Separador(caminho[0])) return ResolverProgramaNativo(caminho, {});
    std::string nativo = Nativo(caminho);
    if (EhExecutavel(nativo)) return nativo;
    // A full path to "X.exe": the file "X" in that folder, found without regard to case.
    fs::path p(nativo);
    std::string pasta = p.parent_path().string();
    std::string nome = p.filename().string();
    if (pasta.empty() || nome.empty()) return {};
    // For "/p/Conv.exe" this tries "Conv" first and then "Conv.exe", each without regard to case.
    // Only the file name is matched that way: the folder must be spelled exactly.
    for (const std::string& candidato : {SemExe(nome), nome}) {
        std::string achado = EntradaSemCaixa(pasta, candidato);
        if (!achado.empty() && EhExecutavel(pasta + "/" + achado)) return pasta + "/" + achado;
    }
    return {};
}

std::string ProcurarNoPath(const std::string& nome) {
    std::string path = Ambiente("PATH");
    // An unset or empty PATH still leaves the usual system folders to search.
    if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
    std::size_t ini = 0;
    // `<=` lets the last entry, which has no ':' after it, be handled like the others; `ini` then
    // passes the size and the loop ends.
    while (ini <= path.size()) {
        std::size_t fim = path.find(':', ini);
        if (fim == std::string::npos) fim = path.size();
        std::string pasta = path.substr(ini, fim - ini);
        // Relative entries would depend on the current folder: never taken.
        if (!pasta.empty() && pasta[0] == '/' && EhExecutavel(pasta + "/" + nome)) return pasta + "/" + nome;
        ini = fim + 1;
    }
    return {};
}

bool AbrirComDesktop(const std::string& caminho) {
    std::string nativo = Nativo(caminho);
    struct stat st {};
    // A missing document is refused here, because the opener runs detached and could not report it
    // to us.
    if (nativo.empty() || stat(nativo.c_str(), &st) != 0) return false;
    std::error_code ec;
    // Absolute, so the opener never takes the path for an option.
    fs::path absoluto = fs::absolute(nativo, ec);
    if (ec) return false;
    std::string abridor = ProcurarNoPath("xdg-open");
    if (abridor.empty()) return false;
    // Back to ANSI, since Execucao converts its arguments to UTF-8 itself.
    Execucao ex(abridor, {Ansi(absoluto.string())});
    // True means the opener was started, not that it managed to show the document.
    return ExecutarDesligado(ex) > 0;
}

// ---- registry --------------------------------------------------------------------------

std::string ArquivoRegistro() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_arquivoRegistro.empty()) return g_arquivoRegistro;
    }
    std::string cfg = PastaConfigUsuario();
    return cfg.empty() ? std::string() : Ansi(cfg + "/Brenhal/registro.ini");
}

// "\Software\Brenhal\QuelmarAC\" -> "Software\Brenhal\QuelmarAC".
std::string SecaoRegistro(std::string_view chave) {
    std::string s(chave);
    for (char& c : s)
        if (c == '/') c = '\\';
    std::size_t ini = s.find_first_not_of('\\');
    // A key made only of separators names no section; LerRegistro answers "" with the default.
    if (ini == std::string::npos) return {};
    std::size_t fim = s.find_last_not_of('\\');
    return s.substr(ini, fim - ini + 1);
}

// ---- clock -----------------------------------------------------------------------------

class RelogioSistema final : public Relogio {
public:
    // Local time of day, 0 to 86399999: 13:02:05.250 gives ((13 * 60 + 2) * 60 + 5) * 1000 + 250 =
    // 46925250. It follows the wall clock, so it jumps back at midnight and when the clock is set.
    std::int64_t MilissegundosDoDia() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm t{};
        localtime_r(&ts.tv_sec, &t);
        int seg = t.tm_sec > 59 ? 59 : t.tm_sec; // a leap second stays inside the day
        return ((std::int64_t{t.tm_hour} * 60 + t.tm_min) * 60 + seg) * 1000 + ts.tv_nsec / 1000000;
    }
    // Counted from 1970 in UTC, so time zone and daylight saving do not affect it; setting the
    // system clock does.
    std::int64_t MilissegundosEpoca() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        return std::int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
    }
};

} // namespace

// ---- folders ---------------------------------------------------------------------------

std::string PastaPrograma() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_pastaPrograma.empty()) return g_pastaPrograma;
    }
    return PastaExecutavel();
}

// The address of any function or object inside a module identifies that module. The path is
// resolved through symbolic links, so the result is the folder where the file really lies, ending
// in '/'. A null address or one in no loaded module gives "".
std::string PastaDoModulo(const void* enderecoNoModulo) {
    Dl_info info{};
    link_map* mapa = nullptr;
    if (!enderecoNoModulo ||
        dladdr1(enderecoNoModulo, &info, reinterpret_cast<void**>(&mapa), RTLD_DL_LINKMAP) == 0)
        return {};
    // The main program has an empty name in the link map.
    if (!mapa || !mapa->l_name || !*mapa->l_name) return PastaExecutavel();
    char* real = realpath(mapa->l_name, nullptr);
    if (!real) return {};
    std::string caminho(real);
    // realpath allocated this with malloc, so it is released with free once copied.
    std::free(real);
    auto barra = caminho.rfind('/');
    return barra == std::string::npos ? std::string() : Ansi(caminho.substr(0, barra + 1));
}

// An empty text removes the override, as ComBarra leaves it empty, and PastaPrograma goes back to
// the executable's folder.
void DefinirPastaPrograma(std::string_view pasta) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pastaPrograma = ComBarra(std::string(pasta));
}

std::string PastaConfiguracao() {
    // Never the program folder: an installed program is read-only there, and one user's
    // settings must not change another's results.
    std::string cfg = PastaConfigUsuario();
    if (cfg.empty()) {
        // Without a home folder the settings last for the run, in the private work folder.
        std::string trabalho = PastaTrabalho();
        return trabalho.empty() ? std::string() : trabalho + "config/";
    }
    std::string pasta = cfg + "/quelmar3d";
    // Only a missing parent gets a second attempt. Other results, such as the folder already
    // existing, fall through, and the path is returned without checking that it can be used.
    if (mkdir(pasta.c_str(), 0700) != 0 && errno == ENOENT) {
        // Missing parents (~/.config itself) are made private as well.
        std::error_code ec;
        std::vector<fs::path> faltando;
        // Collects the missing ancestors from the nearest upwards; the loop after it creates them
        // in reverse, since a folder can only be made inside an existing one.
        for (fs::path p = fs::path(pasta).parent_path(); !p.empty() && !fs::exists(p, ec);
             p = p.parent_path()) {
            faltando.push_back(p);
            // The root is its own parent, so without this the walk might not end.
            if (p == p.parent_path()) break;
        }
        for (auto it = faltando.rbegin(); it != faltando.rend(); ++it)
            mkdir(it->c_str(), 0700);
        mkdir(pasta.c_str(), 0700);
    }
    return ComBarra(Ansi(pasta));
}

// True only when the folder exists, is a real folder, belongs to the effective user and gives no
// rights to others. `erro` may be null; on failure it receives the reason followed by the folder
// as given.
bool GarantirPastaPrivada(std::string_view pasta, std::string* erro) {
    auto falha = [&](const char* motivo) {
        if (erro) *erro = std::string(motivo) + std::string(pasta);
        return false;
    };
    std::string nativo = pasta.empty() ? std::string() : SemBarraFinal(Nativo(pasta));
    if (nativo.empty()) return falha("Pasta de trabalho não definida.");

    // Creating first, instead of testing first, leaves no gap between test and creation. `criada`
    // also records whether the folder is ours, which decides below whether its mode may be
    // changed.
    bool criada = mkdir(nativo.c_str(), 0700) == 0;
    if (!criada && errno == ENOENT) {
        // Missing parents are made private as well; the last one is checked below.
        std::error_code ec;
        fs::path pai = fs::path(nativo).parent_path();
        std::vector<fs::path> faltando;
        for (fs::path p = pai; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
            faltando.push_back(p);
            if (p == p.parent_path()) break;
        }
        for (auto it = faltando.rbegin(); it != faltando.rend(); ++it)
            mkdir(it->c_str(), 0700);
        criada = mkdir(nativo.c_str(), 0700) == 0;
    }
    // EEXIST is not a failure yet: what stands under that name is examined next.
    if (!criada && errno != EEXIST) return falha("Não foi possível criar a pasta: ");

    struct stat st {};
    // lstat looks at the entry itself. stat would follow a link and describe its target, and the
    // link test below could never be true.
    if (lstat(nativo.c_str(), &st) != 0) return falha("Não foi possível criar a pasta: ");
    if (S_ISLNK(st.st_mode)) return falha("A pasta de trabalho é um link simbólico e foi recusada: ");
    if (!S_ISDIR(st.st_mode)) return falha("A pasta de trabalho não é uma pasta: ");
    if (st.st_uid != geteuid()) return falha("A pasta de trabalho pertence a outro usuário: ");
    // The mask covers the rights of group and others: 0755 leaves 055 and is refused, 0700 leaves
    // 0 and passes.
    if ((st.st_mode & 077) != 0) {
        // A folder someone else prepared is never loosened or tightened behind their back.
        if (!criada) return falha("A pasta de trabalho está aberta a outros usuários: ");
        if (chmod(nativo.c_str(), 0700) != 0) return falha("Não foi possível proteger a pasta: ");
    }
    return true;
}

// Tries the folder set by DefinirPastaTrabalho, or else the fallback already made in this run, the
// default folder and a fresh one. The result ends in '/' and is "" on failure. Both pointers may
// be null; `recusada` receives the folder that was turned down.
std::string PastaTrabalho(std::string* erro, std::string* recusada) {
    std::string pasta;
    std::string alternativa;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        pasta = g_pastaTrabalho;
        alternativa = g_pastaAlternativa;
    }
    const bool padrao = pasta.empty();
    if (padrao) {
        // The fallback is checked again at each call, as it may have been removed meanwhile; in
        // that case the default is tried anew.
        if (!alternativa.empty() && GarantirPastaPrivada(alternativa)) return ComBarra(alternativa);
        std::string runtime = PastaAmbiente("XDG_RUNTIME_DIR");
        if (!runtime.empty() && EhPasta(runtime)) {
            pasta = Ansi(runtime + "/quelmar3d");
        } else {
            std::string tmp = PastaAmbiente("TMPDIR");
            if (tmp.empty()) tmp = "/tmp";
            // The user number keeps users who share the temporary folder apart: user 1000 gets a
            // name ending in "-1000".
            pasta = Ansi(tmp + "/quelmar3d-" + std::to_string(geteuid()));
        }
    }
    if (GarantirPastaPrivada(pasta, erro)) return ComBarra(pasta);
    if (recusada) *recusada = pasta;
    // A folder chosen explicitly is never silently replaced: the caller gets "" and the reason.
    if (!padrao) return {};

    // Another user can take the default name first, as it is known in advance: the work goes
    // on in a fresh private folder whose name nobody could foresee, the same for the rest
    // of this run.
    std::lock_guard<std::mutex> lock(g_mutex);
    // Looked at again under the lock, because another thread may have made the fallback since the
    // copy above was taken; both must end up in the same folder.
    if (g_pastaAlternativa.empty() || !GarantirPastaPrivada(g_pastaAlternativa)) {
        std::string tmp = PastaAmbiente("TMPDIR");
        if (tmp.empty()) tmp = "/tmp";
        const std::string nova = CriarPastaUnica(Ansi(tmp + "/quelmar3d-" + std::to_string(geteuid()) + "-"));
        if (nova.empty()) return {}; // `erro` keeps the default folder's reason
        // Drops the final '/' that CriarPastaUnica adds; ComBarra puts it back on return.
        g_pastaAlternativa = nova.substr(0, nova.size() - 1);
    }
    // The fallback worked, so the refusal of the default folder is no longer reported.
    if (erro) erro->clear();
    if (recusada) recusada->clear();
    return ComBarra(g_pastaAlternativa);
}

std::string CriarPastaUnica(std::string_view prefixo) {
    // mkdtemp overwrites the six X's in this buffer with the name it chose and creates the folder
    // with mode 0700, so `modelo` holds the real path afterwards.
    std::string modelo = Nativo(std::string(prefixo) + "XXXXXX");
    if (!mkdtemp(modelo.data())) return {};
    return ComBarra(Ansi(modelo));
}

void DefinirPastaTrabalho(std::string_view pasta) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pastaTrabalho = std::string(pasta);
    // Forgets the fallback so that the next PastaTrabalho chooses afresh; the folder itself stays
    // on disk.
    g_pastaAlternativa.clear();
}

// ---- single instance ---------------------------------------------------------------------

TravaInstancia::TravaInstancia(std::string_view nome) {
    // The name becomes a file name in the work folder, so it must be a single plain part, without
    // separators.
    if (!ParteSimples(nome)) {
        erro_ = "Nome de trava inválido: " + std::string(nome);
        return;
    }
    std::string pasta = PastaTrabalho(&erro_);
    if (pasta.empty()) return;
    std::string arquivo = Nativo(pasta + std::string(nome) + ".lock");
    // CLOEXEC: a program we start must not keep the lock after we end.
    int fd = open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        erro_ = "Não foi possível criar o arquivo de trava: " + Ansi(arquivo);
        return;
    }
    int r;
    do {
        // Does not wait: when the lock is held elsewhere the call fails at once with EWOULDBLOCK.
        // The lock belongs to this opening of the file, so a second object with the same name in
        // this process is turned away too.
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        // Being in use is an expected answer, not an error, so `erro_` stays empty for it and
        // callers can tell the two apart.
        if (errno == EWOULDBLOCK)
            emUso_ = true;
        else
            erro_ = "Não foi possível obter a trava: " + Ansi(arquivo);
        close(fd);
        return;
    }
    fd_ = fd;
}

TravaInstancia::~TravaInstancia() {
    // The lock file stays on disk. Its presence means nothing; only the lock held on it counts.
    if (fd_ >= 0) close(fd_); // closing the only descriptor releases the flock
}

// ---- libraries ---------------------------------------------------------------------------

Biblioteca::~Biblioteca() {
    Liberar();
}

Biblioteca::Biblioteca(Biblioteca&& o) noexcept
    : handle_(o.handle_), erro_(std::move(o.erro_)), caminho_(std::move(o.caminho_)) {
    // Leaves one owner of the handle, so the library is closed once.
    o.handle_ = nullptr;
}

Biblioteca& Biblioteca::operator=(Biblioteca&& o) noexcept {
    // Moving an object onto itself would otherwise release its own library first.
    if (this != &o) {
        Liberar();
        handle_ = o.handle_;
        erro_ = std::move(o.erro_);
        caminho_ = std::move(o.caminho_);
        o.handle_ = nullptr;
    }
    return *this;
}

// The library held before is released first, so after a failed load the object holds none. `nome`
// follows the rules of PartesNome; an empty `pasta` means the program folder.
bool Biblioteca::Carregar(std::string_view nome, std::string_view pasta) {
    Liberar();
    erro_.clear();
    caminho_.clear();
    if (!NomeBibliotecaValido(nome)) {
        erro_ = "Nome de biblioteca inválido: " + std::string(nome);
        return false;
    }
    std::string nativo = ResolverBibliotecaNativo(nome, pasta);
    if (nativo.empty()) {
        erro_ = "Biblioteca não encontrada: " + std::string(nome);
        return false;
    }
    caminho_ = Ansi(nativo);
    // Discards any older message, so that the one read below belongs to this load.
    dlerror();
    // RTLD_NOW makes a missing symbol fail here instead of in the middle of a later call;
    // RTLD_LOCAL keeps this library's symbols from serving libraries loaded afterwards.
    handle_ = dlopen(nativo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = dlerror();
        erro_ = "Não foi possível carregar a biblioteca " + caminho_ + ": " + Utf8ParaAnsiNativo(e ? e : "");
        return false;
    }
    return true;
}

// Clearing the handle makes repeated calls harmless. Addresses obtained from Simbolo must not be
// used after this, as the code behind them may be unloaded.
void Biblioteca::Liberar() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

void* Biblioteca::Simbolo(const char* nome) const {
    if (!handle_ || !nome) return nullptr;
    return dlsym(handle_, nome);
}

// Judges only the form of the name, not whether the file exists.
bool NomeBibliotecaValido(std::string_view nome) {
    std::vector<std::string> partes;
    return PartesNome(nome, partes);
}

std::string ResolverBiblioteca(std::string_view nome, std::string_view pasta) {
    std::string nativo = ResolverBibliotecaNativo(nome, pasta);
    return nativo.empty() ? std::string() : Ansi(nativo);
}

std::string ResolverPrograma(std::string_view nome, std::string_view pasta) {
    std::string nativo = ResolverProgramaNativo(nome, pasta);
    return nativo.empty() ? std::string() : Ansi(nativo);
}

// ---- programs and documents ----------------------------------------------------------------

long long IniciarPrograma(std::string_view caminho, const std::vector<std::string>& argumentos,
                          bool esperar) {
    std::string nativo = CaminhoExecutavel(caminho);
    if (nativo.empty()) return -1;
    Execucao ex(nativo, argumentos);
    // The result depends on `esperar`: the program's exit code when waiting, its process id when
    // not. -1 means in both cases that it did not start or its result could not be had.
    return esperar ? ExecutarEsperando(ex) : ExecutarDesligado(ex);
}

bool CopiarPrograma(std::string_view de, std::string_view para) {
    if (!CopiarArquivo(de, para)) return false;
    // Gives the owner the right to run the copy and takes all rights from others, whatever mode
    // the copied file had.
    return ::chmod(Nativo(para).c_str(), 0700) == 0;
}

bool AbrirDocumento(std::string_view caminho) {
    AbridorDocumentos abridor;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Copied so that the opener runs without the lock; one that called back into
        // DefinirAbridorDocumentos or PastaTrabalho would otherwise block on it.
        abridor = g_abridor;
    }
    // An exception from the opener counts as "not opened" and does not reach the caller.
    try {
        return abridor ? abridor(std::string(caminho)) : AbrirComDesktop(std::string(caminho));
    } catch (...) {
        return false;
    }
}

void DefinirAbridorDocumentos(AbridorDocumentos f) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_abridor = std::move(f);
}

// ---- registry ----------------------------------------------------------------------------

std::string LerRegistro(std::string_view chave, std::string_view valor, std::string_view padrao) {
    std::string arquivo = ArquivoRegistro();
    std::string secao = SecaoRegistro(chave);
    // No file path, an empty key or a missing file all mean that nothing was stored.
    if (arquivo.empty() || secao.empty() || !ArquivoExiste(arquivo)) return std::string(padrao);
    // The file's own section names may carry a leading '\' or '/' as well: compare both
    // sides in the same normal form (the fold is the platform's, as everywhere).
    ArquivoIni ini(arquivo);
    // The first matching section decides, even if it lacks the value. The lookup uses `s`, the
    // file's own spelling, because `secao` is normalised and may differ from it.
    for (const std::string& s : ini.LerSecoes())
        if (IguaisSemCaixa(SecaoRegistro(s), secao)) return ini.LerTexto(s, valor, padrao);
    return std::string(padrao);
}

// An empty path restores the default file.
void DefinirArquivoRegistro(std::string_view caminho) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_arquivoRegistro = std::string(caminho);
}

// ---- file versions -----------------------------------------------------------------------

VersaoArquivo LerVersaoArquivo(std::string_view caminho) {
    VersaoArquivo v;
    ArquivoPtr f(AbrirArquivo(std::string(caminho) + ".versao", "rb"));
    if (!f) return v;
    // More than enough: the longest valid version, four numbers of five digits with three dots,
    // takes 23 characters.
    char buf[128];
    std::size_t n = std::fread(buf, 1, sizeof buf, f.get());
    std::string_view linha(buf, n);
    // A UTF-8 byte order mark would otherwise be taken for part of the first number.
    if (linha.substr(0, 3) == "\xEF\xBB\xBF") linha.remove_prefix(3);
    linha = linha.substr(0, linha.find_first_of("\r\n"));
    std::string texto = Aparar(linha);

    // One to four dot-separated numbers of 0..65535 (the four words of a version); anything
    // else is an unreadable version and reads as zeros.
    int numeros[4] = {0, 0, 0, 0};
    int quantos = 0;
    std::size_t ini = 0;
    // `v` is filled only after the whole text has passed, so a bad part never leaves half a
    // version behind. "1.2" reads as 1, 2, 0, 0, while "1..2" and "1.2." contain an empty part and
    // read as zeros.
    while (true) {
        std::size_t fim = texto.find('.', ini);
        if (fim == std::string::npos) fim = texto.size();
        std::string_view parte = std::string_view(texto).substr(ini, fim - ini);
        // The limit of five digits also keeps `valor` at 99999 or less, so it cannot overflow
        // before the range test.
        if (quantos == 4 || parte.empty() || parte.size() > 5) return v;
        long valor = 0;
        for (char c : parte) {
            if (c < '0' || c > '9') return v;
            valor = valor * 10 + (c - '0');
        }
        if (valor > 65535) return v;
        numeros[quantos++] = static_cast<int>(valor);
        if (fim == texto.size()) break;
        ini = fim + 1;
    }
    v.Maior = numeros[0];
    v.Menor = numeros[1];
    v.Revisao = numeros[2];
    v.Compilacao = numeros[3];
    return v;
}

// ---- clock -------------------------------------------------------------------------------

Relogio& RelogioAtual() {
    // Built on first use and kept until the program ends, so the reference stays valid whenever no
    // other clock is set.
    static RelogioSistema sistema;
    Relogio* r = g_relogio.load();
    return r ? *r : sistema;
}

// Null brings the system clock back. References already taken from RelogioAtual still point to the
// previous clock.
void DefinirRelogio(Relogio* relogio) {
    g_relogio.store(relogio);
}

void AconselharPaginasGrandes(void* inicio, std::size_t bytes) {
    const auto a = reinterpret_cast<std::uintptr_t>(inicio);
    // Start rounded up and end rounded down, so only large pages wholly inside the block are
    // advised and neighbouring memory is left alone. With pages of size P, a block from 0.5P to
    // 3.2P gives P to 3P. The masks need PaginaGrande to be a power of two.
    const std::uintptr_t de = (a + PaginaGrande - 1) & ~(PaginaGrande - 1), ate = (a + bytes) & ~(PaginaGrande - 1);
    // A block without one whole large page is skipped. The result is ignored because this is only
    // a hint: the memory works the same without it.
    if (ate > de) ::madvise(reinterpret_cast<void*>(de), ate - de, MADV_HUGEPAGE);
}

} // namespace plat
