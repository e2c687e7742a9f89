// Files and folders on Windows-1252 paths. This is the only place where a path in memory
// becomes a name the operating system sees.
#include "Arquivos.h"

#include "Texto.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace fs = std::filesystem;

namespace {

// A write past a file-size limit must fail like a full disk, as it does on the specified
// platform, and be reported; the default action of SIGXFSZ would end the program in the
// middle of a save instead. Set when the library is loaded, before any file is written.
struct IgnorarLimiteTamanho {
    IgnorarLimiteTamanho() { std::signal(SIGXFSZ, SIG_IGN); }
} const ignorarLimiteTamanho;

bool EhSeparador(char c) {
    return c == '/' || c == '\\';
}

// Position just after the last folder separator (0 when none).
std::size_t InicioNome(std::string_view caminho) {
    for (std::size_t i = caminho.size(); i > 0; --i)
        if (EhSeparador(caminho[i - 1])) return i;
    return 0;
}

// Position of the extension's '.' inside the name part, npos when the name has none.
std::size_t PosicaoExtensao(std::string_view caminho) {
    const std::size_t inicio = InicioNome(caminho);
    for (std::size_t i = caminho.size(); i > inicio; --i)
        if (caminho[i - 1] == '.') return i - 1;
    return std::string_view::npos;
}

// Temporary names only need to be unlikely; the exclusive creation makes them safe.
constexpr std::string_view LetrasSufixo = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TamanhoSufixo = 8;

std::string SufixoAleatorio() {
    static thread_local std::mt19937_64 gerador{std::random_device{}() ^
                                                (static_cast<std::uint64_t>(::getpid()) << 32)};
    std::string s(TamanhoSufixo, 'x');
    for (char& c : s)
        c = LetrasSufixo[gerador() % LetrasSufixo.size()];
    return s;
}

// A safe write's temporary is "<base><pid>.<suffix>.tmp" (base: "." + the target's name +
// "."): the process that wrote it, or -1 for any other name.
long ProcessoDoTemporario(std::string_view nome, std::string_view base) {
    constexpr std::string_view fim = ".tmp";
    if (nome.size() <= base.size() + fim.size() || !nome.starts_with(base) || !nome.ends_with(fim)) return -1;
    const std::string_view meio = nome.substr(base.size(), nome.size() - base.size() - fim.size());
    const std::size_t ponto = meio.find('.');
    if (ponto == 0 || ponto == std::string_view::npos || ponto > 9 || meio.size() - ponto - 1 != TamanhoSufixo)
        return -1;
    long pid = 0;
    for (std::size_t i = 0; i < ponto; ++i) {
        if (meio[i] < '0' || meio[i] > '9') return -1;
        pid = pid * 10 + (meio[i] - '0');
    }
    for (const char c : meio.substr(ponto + 1))
        if (LetrasSufixo.find(c) == std::string_view::npos) return -1;
    return pid;
}

// A write killed on the way (SIGKILL, a power cut) leaves its temporary behind for good:
// those of the same target that nobody writes any more are removed, as the work folder's read
// copies are. A writer holds a lock on its temporary until it is renamed or removed, so one
// that can be locked has no writer left; the process number alone cannot tell, since the
// writer may run in another process namespace (a sandbox, another machine on a shared
// folder). A process that still runs here keeps its own as well (it may not hold the lock
// yet). Only regular files go, found and removed through the folder itself (never through a
// link), and only the file that was locked.
void RemoverTemporariosOrfaos(const fs::path& pasta, std::string_view base) {
    const int fd = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const long pid = ProcessoDoTemporario(e->d_name, base);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const int arquivo = ::openat(fd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (arquivo < 0) continue;
        struct stat aberto, agora;
        if (::fstat(arquivo, &aberto) == 0 && S_ISREG(aberto.st_mode) && ::flock(arquivo, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(fd, e->d_name, &agora, AT_SYMLINK_NOFOLLOW) == 0 && agora.st_dev == aberto.st_dev &&
            agora.st_ino == aberto.st_ino)
            ::unlinkat(fd, e->d_name, 0);
        ::close(arquivo);
    }
    ::closedir(d);
}

// The descriptor that holds the lock on each writer's temporary, from its creation to its
// rename or removal. It is not the stream's own, which Concluir closes before the rename.
struct Travas {
    std::mutex m;
    std::map<const GravacaoSegura*, int> porEscritor;
};
Travas& TravasDosTemporarios() {
    static Travas* t = new Travas; // a writer may end while the program does
    return *t;
}

void GuardarTrava(const GravacaoSegura* escritor, int fd) {
    Travas& t = TravasDosTemporarios();
    const std::lock_guard<std::mutex> l(t.m);
    t.porEscritor[escritor] = fd;
}

void SoltarTrava(const GravacaoSegura* escritor) {
    Travas& t = TravasDosTemporarios();
    const std::lock_guard<std::mutex> l(t.m);
    const auto it = t.porEscritor.find(escritor);
    if (it == t.porEscritor.end()) return;
    ::close(it->second);
    t.porEscritor.erase(it);
}

void SincronizarPasta(const fs::path& pasta) {
    const int fd = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // best effort: the rename is already done
        ::close(fd);
    }
}

} // namespace

fs::path CaminhoNativo(std::string_view caminhoAnsi) {
    std::string barras(caminhoAnsi);
    for (char& c : barras)
        if (c == '\\') c = '/';
    return fs::path(AnsiParaUtf8(barras));
}

std::string CaminhoAnsi(const fs::path& p) {
    return Utf8ParaAnsiNativo(p.generic_string());
}

std::FILE* AbrirArquivo(std::string_view caminhoAnsi, const char* modo) {
    if (caminhoAnsi.empty() || modo == nullptr) return nullptr;
    // 'e' keeps the descriptor out of the programs we start.
    std::string m(modo);
    if (m.find('e') == std::string::npos) m += 'e';
    return std::fopen(CaminhoNativo(caminhoAnsi).c_str(), m.c_str());
}

bool ArquivoExiste(std::string_view caminhoAnsi) {
    if (caminhoAnsi.empty()) return false;
    struct stat st;
    return ::stat(CaminhoNativo(caminhoAnsi).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PastaExiste(std::string_view caminhoAnsi) {
    if (caminhoAnsi.empty()) return false;
    struct stat st;
    return ::stat(CaminhoNativo(caminhoAnsi).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ApagarArquivo(std::string_view caminhoAnsi) {
    if (caminhoAnsi.empty()) return false;
    const fs::path p = CaminhoNativo(caminhoAnsi);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(p.c_str()) == 0;
}

bool RenomearArquivo(std::string_view de, std::string_view para) {
    if (de.empty() || para.empty()) return false;
    const fs::path origem = CaminhoNativo(de);
    const fs::path destino = CaminhoNativo(para);
    if (::rename(origem.c_str(), destino.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    // Another file system: copy safely, then remove the original.
    return CopiarArquivo(de, para) && ::unlink(origem.c_str()) == 0;
}

bool CopiarArquivo(std::string_view de, std::string_view para) {
    return CopiarArquivo(de, para, AlvoLink::Seguir);
}

bool CopiarArquivo(std::string_view de, std::string_view para, AlvoLink link) {
    ArquivoPtr origem(AbrirArquivo(de, "rb"));
    if (!origem) return false;
    GravacaoSegura saida(para, link);
    if (!saida.Aberto()) return false;
    char bloco[65536];
    for (;;) {
        const std::size_t n = std::fread(bloco, 1, sizeof bloco, origem.get());
        if (n > 0 && !saida.Escrever(bloco, n)) return false;
        if (n < sizeof bloco) break;
    }
    if (std::ferror(origem.get())) return false;
    return saida.Confirmar();
}

bool CriarPastas(std::string_view caminhoAnsi) {
    if (caminhoAnsi.empty()) return false;
    const fs::path p = CaminhoNativo(caminhoAnsi);
    std::error_code ec;
    fs::create_directories(p, ec);
    return fs::is_directory(p, ec);
}

bool LerArquivoInteiro(std::string_view caminhoAnsi, std::string& conteudo) {
    conteudo.clear();
    ArquivoPtr f(AbrirArquivo(caminhoAnsi, "rb"));
    if (!f) return false;
    char bloco[65536];
    for (;;) {
        const std::size_t n = std::fread(bloco, 1, sizeof bloco, f.get());
        conteudo.append(bloco, n);
        if (n < sizeof bloco) break;
    }
    if (std::ferror(f.get())) {
        conteudo.clear();
        return false;
    }
    return true;
}

bool GravarArquivoInteiro(std::string_view caminhoAnsi, std::string_view conteudo) {
    GravacaoSegura g(caminhoAnsi);
    return g.Escrever(conteudo) && g.Confirmar();
}

bool AcrescentarArquivoLateral(std::string_view caminhoAnsi, std::string_view texto) {
    if (caminhoAnsi.empty()) return false;
    // O_NONBLOCK: a FIFO planted there must not hold the program up; it is refused below.
    const int fd = ::open(CaminhoNativo(caminhoAnsi).c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
    for (std::size_t escrito = 0; ok && escrito < texto.size();) {
        const ssize_t n = ::write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else escrito += static_cast<std::size_t>(n);
    }
    return (::close(fd) == 0) && ok;
}

std::string ExtrairNomeArquivo(std::string_view caminho) {
    return std::string(caminho.substr(InicioNome(caminho)));
}

std::string ExtrairPasta(std::string_view caminho) {
    return std::string(caminho.substr(0, InicioNome(caminho)));
}

std::string ExtrairExtensao(std::string_view caminho) {
    const std::size_t p = PosicaoExtensao(caminho);
    return p == std::string_view::npos ? std::string() : std::string(caminho.substr(p));
}

std::string TrocarExtensao(std::string_view caminho, std::string_view ext) {
    const std::size_t p = PosicaoExtensao(caminho);
    std::string r(caminho.substr(0, p == std::string_view::npos ? caminho.size() : p));
    r += ext;
    return r;
}

std::string JuntarCaminho(std::string_view pasta, std::string_view nome) {
    if (pasta.empty()) return std::string(nome);
    std::string r(pasta);
    if (!EhSeparador(r.back())) r += '/';
    while (!nome.empty() && EhSeparador(nome.front()))
        nome.remove_prefix(1);
    r += nome;
    return r;
}

// ---- GravacaoSegura ----

GravacaoSegura::GravacaoSegura(std::string_view caminhoAnsi, AlvoLink link) {
    if (caminhoAnsi.empty()) {
        falhou_ = true;
        return;
    }
    destino_ = CaminhoNativo(caminhoAnsi);
    struct stat st;
    if (link == AlvoLink::Seguir && ::lstat(destino_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        fs::path real = fs::canonical(destino_, ec);
        if (!ec) destino_ = real;
    }
    // The bits to keep are those of the file that gets replaced: never a link's target when
    // the link itself is what gets replaced.
    const bool existe = (link == AlvoLink::Seguir ? ::stat(destino_.c_str(), &st) : ::lstat(destino_.c_str(), &st)) == 0;
    // A file its owner made read-only is not replaced behind that mark: the write fails, as
    // writing into the file itself would.
    if (existe && S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, destino_.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS)) {
        falhou_ = true;
        return;
    }

    const fs::path pasta = destino_.parent_path();
    // Short enough that the temporary name stays within the file-name limit; the process
    // number tells a write in progress from one that was killed.
    const std::string base = "." + destino_.filename().string().substr(0, 200) + ".";
    RemoverTemporariosOrfaos(pasta, base);
    const std::string processo = std::to_string(::getpid()) + ".";
    int fd = -1;
    for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
        fs::path candidato = pasta / (base + processo + SufixoAleatorio() + ".tmp");
        // 0666 lets the umask decide the bits of a new file, as a plain create would.
        fd = ::open(candidato.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) break;
            continue;
        }
        // The lock tells the sweep of another process that this temporary is being written.
        // It lives on a descriptor of its own, so that it outlasts the stream's close
        // (Concluir) until the rename or the removal. A sweep that took the file in the
        // moment before the lock removes it: another name then. Where the file system has
        // no locks the write goes on without one, as it did before.
        const int trava = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (trava >= 0 && ::flock(trava, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(trava);
            ::close(fd);
            fd = -1;
            continue;
        }
        if (trava >= 0) GuardarTrava(this, trava);
        temporario_ = std::move(candidato);
    }
    if (fd < 0) {
        falhou_ = true;
        return;
    }
    if (existe && S_ISREG(st.st_mode)) {
        ::fchmod(fd, st.st_mode & 07777);
        if (::geteuid() == 0) (void)!::fchown(fd, st.st_uid, st.st_gid);
    }
    arquivo_ = ::fdopen(fd, "wb");
    if (!arquivo_) {
        ::close(fd);
        Descartar();
    }
}

GravacaoSegura::~GravacaoSegura() {
    Descartar();
}

bool GravacaoSegura::Escrever(const void* dados, std::size_t n) {
    if (!Aberto()) return false;
    if (n == 0) return true;
    if (std::fwrite(dados, 1, n, arquivo_) != n) falhou_ = true;
    return !falhou_;
}

bool GravacaoSegura::Concluir() {
    if (concluido_) return !falhou_;
    if (!Aberto()) {
        Descartar();
        return false;
    }
    bool ok = std::fflush(arquivo_) == 0;
    ok = ok && ::fsync(::fileno(arquivo_)) == 0;
    ok = (std::fclose(arquivo_) == 0) && ok;
    arquivo_ = nullptr;
    if (!ok) {
        Descartar();
        return false;
    }
    concluido_ = true;
    return true;
}

bool GravacaoSegura::Confirmar() {
    if (!Concluir()) return false;
    const bool ok = ::rename(temporario_.c_str(), destino_.c_str()) == 0;
    if (!ok) {
        falhou_ = true;
        Descartar();
        return false;
    }
    temporario_.clear();
    SoltarTrava(this);
    SincronizarPasta(destino_.parent_path());
    return true;
}

void GravacaoSegura::Descartar() {
    if (arquivo_) {
        std::fclose(arquivo_);
        arquivo_ = nullptr;
    }
    if (!temporario_.empty()) {
        ::unlink(temporario_.c_str());
        temporario_.clear();
    }
    SoltarTrava(this);
    falhou_ = true;
}

} // namespace plat
