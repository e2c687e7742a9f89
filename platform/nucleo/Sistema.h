#pragma once
// Operating-system services: folders, single instance, libraries, programs, registry,
// file versions and the clock. Paths are Windows-1252 texts (see Arquivos.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Folder of the running executable, ending with '/'. A library finds its own folder with
// PastaDoModulo(address of any of its functions).
std::string PastaPrograma();
std::string PastaDoModulo(const void* enderecoNoModulo);
// Tests and batch runs may point the program folder elsewhere ("" restores the default).
void DefinirPastaPrograma(std::string_view pasta);
// Where the settings kept beside the program on the specified platform live:
// $XDG_CONFIG_HOME/quelmar3d/, else ~/.config/quelmar3d/ (created 0700), ending with '/'; never
// the program folder. Without a home folder, a folder inside the work folder.
std::string PastaConfiguracao();

// The private per-user work folder (the specified platform's temporary folder):
// $XDG_RUNTIME_DIR/quelmar3d, else ${TMPDIR:-/tmp}/quelmar3d-<uid>; created 0700, owner checked,
// never a symbolic link.
// When the default folder cannot be had (another user took its name first), a fresh private
// folder ${TMPDIR:-/tmp}/quelmar3d-<uid>-XXXXXX (mkdtemp) serves for the rest of the run.
// Answers "" when no safe folder can be had: `erro` gets the reason and `recusada` the folder
// that was refused. Ends with '/'.
std::string PastaTrabalho(std::string* erro = nullptr, std::string* recusada = nullptr);
// Tests point the work folder at their own folder ("" restores the default). It is checked
// like the default one, so give a folder that does not exist yet or one that is already 0700.
void DefinirPastaTrabalho(std::string_view pasta);
// Makes sure `pasta` is a private folder: created 0700 when missing (missing parents too);
// refused when it is a symbolic link, not a folder, owned by another user or open to
// group/others. Only a folder we have just created gets its mode tightened.
bool GarantirPastaPrivada(std::string_view pasta, std::string* erro = nullptr);
// A new folder (mode 0700) named `prefixo` plus six unforeseeable characters, made
// exclusively; its path with a trailing separator, or empty when it cannot be made.
std::string CriarPastaUnica(std::string_view prefixo);

// Single-instance lock by name (a named mutex on the specified platform). Held while the object lives.
// A lock file "<nome>.lock" in the work folder, taken with flock: a second TravaInstancia of
// the same name fails, in this process or in another one. Programs we start do not inherit it.
class TravaInstancia {
public:
    explicit TravaInstancia(std::string_view nome);
    ~TravaInstancia();
    TravaInstancia(const TravaInstancia&) = delete;
    TravaInstancia& operator=(const TravaInstancia&) = delete;
    bool Obtida() const { return fd_ >= 0; }
    // Not obtained because another holder has it (the "already running" case).
    bool EmUso() const { return emUso_; }
    // Why the lock could not even be tried (bad name, unsafe work folder); "" otherwise.
    const std::string& Erro() const { return erro_; }

private:
    int fd_ = -1;
    bool emUso_ = false;
    std::string erro_;
};

// Library loader. `nome` is the library's name as the callers give it ("segora.dll", "zefira\\zefira.dll",
// "Perfis\\bwPerfis.dll"): ".dll" becomes ".so", the file is looked up in `pasta` (default:
// the program folder) without regard to case. Only plain names are accepted: letters,
// digits, '_', '-', '.', and folder separators between plain parts; no "..", no absolute path.
class Biblioteca {
public:
    Biblioteca() = default;
    ~Biblioteca();
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;
    Biblioteca(Biblioteca&& o) noexcept;
    Biblioteca& operator=(Biblioteca&& o) noexcept;

    bool Carregar(std::string_view nome, std::string_view pasta = {});
    void Liberar();
    bool Carregada() const { return handle_ != nullptr; }
    void* Simbolo(const char* nome) const;
    const std::string& Erro() const { return erro_; }
    const std::string& Caminho() const { return caminho_; }

private:
    void* handle_ = nullptr;
    std::string erro_;
    std::string caminho_;
};
// The checks of Biblioteca::Carregar, for callers that only need the path.
bool NomeBibliotecaValido(std::string_view nome);
// Resolved full path of a library name in `pasta` ("" when invalid or not found).
std::string ResolverBiblioteca(std::string_view nome, std::string_view pasta = {});
// Same rules for programs: "x.exe" -> "x" in the folder, case-insensitive lookup.
std::string ResolverPrograma(std::string_view nome, std::string_view pasta = {});

// Starts a program with an argument list, never through a shell. `caminho` is a full path,
// or a program name in the program folder resolved by ResolverPrograma ("update.exe"); a
// full path to a missing "x.exe" is looked up as "x" in its folder. The arguments are
// Windows-1252 texts and reach the program as UTF-8, each one literally. Answers the process
// id, or -1 when it could not be started. With `esperar` it waits and answers the exit code
// instead (128 + signal number when the program was killed). A program started without
// waiting is detached: it is never left behind as a zombie.
long long IniciarPrograma(std::string_view caminho, const std::vector<std::string>& argumentos,
                          bool esperar = false);
// Copies a program (through the safe replacement of CopiarArquivo) and lets only its owner
// run the copy; false when the copy could not be made complete and runnable.
bool CopiarPrograma(std::string_view de, std::string_view para);
// Opens a document or folder with the desktop's opener ("xdg-open" from PATH, started with
// an argument list). false when the path does not exist or the opener could not be started.
// Replaceable for tests.
bool AbrirDocumento(std::string_view caminho);
using AbridorDocumentos = std::function<bool(const std::string&)>;
void DefinirAbridorDocumentos(AbridorDocumentos f); // empty restores the default

// Registry stand-in: read-only INI at $XDG_CONFIG_HOME/Brenhal/registro.ini, section = key
// path (as given, compared without regard to case, leading '\' ignored), key = value name.
std::string LerRegistro(std::string_view chave, std::string_view valor, std::string_view padrao = {});
void DefinirArquivoRegistro(std::string_view caminho); // tests; "" restores the default

// File version from "<file>.versao" ("a.b.c.d"); all zeros when absent or unreadable.
struct VersaoArquivo {
    int Maior = 0, Menor = 0, Revisao = 0, Compilacao = 0;
};
VersaoArquivo LerVersaoArquivo(std::string_view caminho);

// Injectable clock: milliseconds of the day (local time) and the current date-time.
class Relogio {
public:
    virtual ~Relogio() = default;
    virtual std::int64_t MilissegundosDoDia() = 0; // 0 .. 86 399 999
    virtual std::int64_t MilissegundosEpoca() = 0;
};
Relogio& RelogioAtual();
// Replaces the clock (tests); nullptr restores the system clock. Not owned.
void DefinirRelogio(Relogio* relogio);

// Large blocks first touched 4 KB at a time spend more on the touching than on the work done
// in them: the whole huge pages inside [inicio, inicio + bytes) are advised for huge pages.
// Where the system does not give them the pages stay ordinary.
inline constexpr std::size_t PaginaGrande = std::size_t{2} << 20;
void AconselharPaginasGrandes(void* inicio, std::size_t bytes);

} // namespace plat
