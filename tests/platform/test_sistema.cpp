// Operating-system services: private work folder, single-instance lock, library loader,
// program starter, document opener, registry stand-in, file versions and the clock.
#include "PastaTemporaria.h"
#include "Sistema.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Saves an environment variable and puts it back when the test ends.
class VariavelAmbiente {
public:
    // Keeps the pointer, not a copy of the name, so the name must outlive the object; the callers
    // pass string literals. A variable set to an empty text still counts as present, and is put
    // back as empty rather than removed.
    explicit VariavelAmbiente(const char* nome) : nome_(nome) {
        const char* v = std::getenv(nome);
        // The value is copied because a later setenv or unsetenv may invalidate the text that
        // getenv returned.
        if (v) antigo_ = v, tinha_ = true;
    }
    ~VariavelAmbiente() {
        if (tinha_)
            setenv(nome_, antigo_.c_str(), 1);
        else
            unsetenv(nome_);
    }
    void Definir(const std::string& v) { setenv(nome_, v.c_str(), 1); }
    void Apagar() { unsetenv(nome_); }

private:
    const char* nome_;
    std::string antigo_;
    bool tinha_ = false;
};

// Gives each test its own temporary folder and points the work folder below it. The plat settings
// are process-wide, so TearDown clears them, even after a failed ASSERT, to keep one test from
// steering the next.
class SistemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = CriarPastaTemporaria("qm_sistema").string();
        // Only names the work folder and does not create it here, so tests can check how
        // PastaTrabalho makes it.
        plat::DefinirPastaTrabalho(pasta_ + "/trabalho");
    }
    void TearDown() override {
        plat::DefinirPastaPrograma("");
        plat::DefinirPastaTrabalho("");
        plat::DefinirArquivoRegistro("");
        plat::DefinirAbridorDocumentos({});
        plat::DefinirRelogio(nullptr);
        std::error_code ec;
        // Deleting needs write and search permission on the folder, so the owner's rights are
        // added first. The error_code overloads keep a failed cleanup from throwing.
        fs::permissions(pasta_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(pasta_, ec);
    }

    // Creates missing parent folders, so callers can write straight to a nested path. Binary mode
    // keeps line ends and non-ASCII bytes exactly as given.
    static void Gravar(const std::string& caminho, const std::string& conteudo) {
        fs::create_directories(fs::path(caminho).parent_path());
        std::ofstream f(caminho, std::ios::binary);
        f << conteudo;
    }
    // A file that cannot be opened yields an empty string, so callers that need to tell it from an
    // empty file must check existence separately.
    static std::string Ler(const std::string& caminho) {
        std::ifstream f(caminho, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Detached programs finish on their own time: wait for their trace, at most 10 s.
    static bool AguardarArquivo(const std::string& caminho) {
        for (int i = 0; i < 1000; ++i) {
            // Existence alone is not enough: a program creates its output file before writing to
            // it, so an empty file means the content is still to come.
            if (fs::exists(caminho) && fs::file_size(caminho) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Returns the full path of the first executable match, or an empty string if neither folder
    // has one; callers check for that before using it.
    static std::string Programa(const char* nome) {
        for (const char* pasta : {"/usr/bin/", "/bin/"})
            if (access((std::string(pasta) + nome).c_str(), X_OK) == 0) return std::string(pasta) + nome;
        return {};
    }

    std::string pasta_;
};

// ---- folders -----------------------------------------------------------------------------

TEST_F(SistemaTest, PastaTrabalhoCriadaPrivadaEComBarra) {
    // The umask belongs to the whole process, so it is restored right after the call and before
    // any check can leave the test.
    mode_t antiga = umask(0); // even a permissive umask must not open the folder
    // Missing parents are created too, and a Windows-1252 name becomes a UTF-8 folder.
    plat::DefinirPastaTrabalho(pasta_ + "/novo/Trabalho \xE7\xE3o");
    std::string erro;
    std::string t = plat::PastaTrabalho(&erro);
    umask(antiga);
    // The caller gets the path back in Windows-1252 with a closing slash, while the disk holds
    // UTF-8: byte E7 here is C3 A7 in the lstat path below.
    EXPECT_EQ(t, pasta_ + "/novo/Trabalho \xE7\xE3o/") << erro;

    // lstat does not follow links, so a symbolic link in place of the folder would be seen as a
    // link and fail the directory check.
    struct stat st {};
    ASSERT_EQ(lstat((pasta_ + "/novo/Trabalho \xC3\xA7\xC3\xA3o").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    // Asking again finds the same private folder.
    EXPECT_EQ(plat::PastaTrabalho(), t);
}

TEST_F(SistemaTest, PastaInseguraRecusada) {
    fs::create_directories(pasta_ + "/alvo");
    // The target gets private permissions so that the link itself is the only reason left for
    // refusing "/atalho".
    chmod((pasta_ + "/alvo").c_str(), 0700);
    fs::create_directory_symlink(pasta_ + "/alvo", pasta_ + "/atalho");
    Gravar(pasta_ + "/arquivo", "x");
    fs::create_directories(pasta_ + "/aberta");
    chmod((pasta_ + "/aberta").c_str(), 0755);

    // The form with a closing slash matters: the system resolves "/atalho/" to the link's target,
    // so a link check made on that spelling would see a plain folder.
    for (const char* nome : {"/atalho", "/atalho/", "/arquivo", "/aberta"}) {
        SCOPED_TRACE(nome);
        plat::DefinirPastaTrabalho(pasta_ + nome);
        std::string erro;
        EXPECT_EQ(plat::PastaTrabalho(&erro), "");
        EXPECT_FALSE(erro.empty());
        EXPECT_FALSE(plat::GarantirPastaPrivada(pasta_ + nome));
    }
    // A folder we did not create is refused, not changed.
    struct stat st {};
    ASSERT_EQ(stat((pasta_ + "/aberta").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // The link's target is a fine private folder of its own.
    EXPECT_TRUE(plat::GarantirPastaPrivada(pasta_ + "/alvo"));
}

TEST_F(SistemaTest, PastaDeOutroUsuarioRecusada) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    struct passwd* ninguem = getpwnam("nobody");
    if (!ninguem) GTEST_SKIP() << "no user nobody";
    std::string p = pasta_ + "/alheia";
    fs::create_directories(p);
    // Mode 0700 rules out the permissions as a cause, leaving the foreign owner as the reason for
    // the refusal.
    chmod(p.c_str(), 0700);
    ASSERT_EQ(chown(p.c_str(), ninguem->pw_uid, ninguem->pw_gid), 0);
    std::string erro;
    EXPECT_FALSE(plat::GarantirPastaPrivada(p, &erro));
    // The searched text stops before the accented letter, so the check does not depend on how the
    // message is encoded.
    EXPECT_NE(erro.find("outro usu"), std::string::npos) << erro;
}

TEST_F(SistemaTest, PastaTrabalhoPadraoDoAmbiente) {
    // Drops the folder chosen in SetUp; a folder set explicitly would otherwise be used instead of
    // the one taken from the environment.
    plat::DefinirPastaTrabalho("");
    VariavelAmbiente runtime("XDG_RUNTIME_DIR"), tmpdir("TMPDIR");
    fs::create_directories(pasta_ + "/run");
    runtime.Definir(pasta_ + "/run");
    EXPECT_EQ(plat::PastaTrabalho(), pasta_ + "/run/quelmar3d/");

    // Without a runtime folder (unset, relative or missing) the temporary folder is used.
    tmpdir.Definir(pasta_);
    // The user id in the name keeps users of a shared temporary folder apart: for id 1000 the
    // folder is "quelmar3d-1000/".
    std::string esperado = pasta_ + "/quelmar3d-" + std::to_string(geteuid()) + "/";
    for (const char* r : {"", "relativa", "/nao/existe/qm"}) {
        SCOPED_TRACE(r);
        runtime.Definir(r);
        EXPECT_EQ(plat::PastaTrabalho(), esperado);
    }
}

// The default name is known in advance, so another user can take it first: the program then
// works in a fresh private folder of its own, and leaves what was planted alone.
TEST_F(SistemaTest, NomePadraoTomadoLevaAUmaPastaPrivadaNova) {
    plat::DefinirPastaTrabalho("");
    VariavelAmbiente runtime("XDG_RUNTIME_DIR"), tmpdir("TMPDIR");
    runtime.Apagar();
    tmpdir.Definir(pasta_);
    const std::string padrao = pasta_ + "/quelmar3d-" + std::to_string(geteuid());
    struct passwd* ninguem = getpwnam("nobody");
    struct Caso {
        const char* nome;
        std::function<bool()> tomar; // false: the case cannot be set up here
    };
    const Caso casos[] = {
        {"pasta de outro usuário",
         [&] {
             // Without root or a user nobody the case reports false, and the loop skips it while
             // the other cases still run.
             if (geteuid() != 0 || !ninguem) return false;
             fs::create_directory(padrao);
             chmod(padrao.c_str(), 0700);
             return chown(padrao.c_str(), ninguem->pw_uid, ninguem->pw_gid) == 0;
         }},
        {"link", [&] { fs::create_directory_symlink(pasta_, padrao); return true; }},
        {"arquivo", [&] { return Gravar(padrao, "x"), true; }},
        {"pasta aberta", [&] { fs::create_directory(padrao); return chmod(padrao.c_str(), 0777) == 0; }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Returns to the default choice for each case, because the folder picked in the preceding
        // one has been deleted by then.
        plat::DefinirPastaTrabalho("");
        std::error_code ec;
        // Neither call follows a symbolic link, so clearing the planted link, which points at
        // pasta_, leaves pasta_ itself in place. The error code covers the first round, when
        // nothing exists yet.
        fs::remove(padrao, ec);
        fs::remove_all(padrao, ec);
        if (!caso.tomar()) continue;
        // symlink_status describes the planted entry itself. Plain status would follow the link
        // and report a directory, hiding a link that had been replaced by a folder.
        const auto antes = fs::symlink_status(padrao).type();

        std::string erro, recusada;
        const std::string t = plat::PastaTrabalho(&erro, &recusada);
        // rfind with position 0 is a prefix test. ASSERT stops the test here because the path is
        // later handed to lstat and remove_all.
        ASSERT_EQ(t.rfind(padrao + "-", 0), 0u) << t << " " << erro;
        EXPECT_EQ(t.size(), padrao.size() + 8); // "-" + six unique characters + "/"
        EXPECT_TRUE(erro.empty()) << erro;
        EXPECT_TRUE(recusada.empty());
        struct stat st {};
        ASSERT_EQ(lstat(t.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, geteuid());
        // The same folder for the rest of the run; the planted one is left as it was.
        EXPECT_EQ(plat::PastaTrabalho(), t);
        EXPECT_EQ(fs::symlink_status(padrao).type(), antes);
        fs::remove_all(t, ec);
    }
    fs::remove(padrao);

    // A folder the caller names is not replaced: refused, and named as the one refused.
    Gravar(pasta_ + "/escolhida", "x");
    plat::DefinirPastaTrabalho(pasta_ + "/escolhida");
    std::string erro, recusada;
    EXPECT_EQ(plat::PastaTrabalho(&erro, &recusada), "");
    EXPECT_FALSE(erro.empty());
    EXPECT_EQ(recusada, pasta_ + "/escolhida");
}

TEST_F(SistemaTest, PastaProgramaEDoModulo) {
    std::string exe = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_EQ(plat::PastaPrograma(), exe);
    // The main program's own code reports the program folder.
    EXPECT_EQ(plat::PastaDoModulo(reinterpret_cast<const void*>(&SistemaTest::Ler)), exe);
    // A null address belongs to no module, and the answer is an empty string rather than the
    // program folder.
    EXPECT_EQ(plat::PastaDoModulo(nullptr), "");

    plat::DefinirPastaPrograma(pasta_);
    // The folder was given without a closing slash and comes back with one, so callers can append
    // a file name directly.
    EXPECT_EQ(plat::PastaPrograma(), pasta_ + "/");
    plat::DefinirPastaPrograma("");
    EXPECT_EQ(plat::PastaPrograma(), exe);
}

TEST_F(SistemaTest, PastaConfiguracaoNuncaNaPastaPrograma) {
    // A writable program folder is not used either: settings are per user.
    plat::DefinirPastaPrograma(pasta_);
    VariavelAmbiente cfg("XDG_CONFIG_HOME"), home("HOME");
    cfg.Definir(pasta_ + "/cfg");
    EXPECT_EQ(plat::PastaConfiguracao(), pasta_ + "/cfg/quelmar3d/");
    struct stat st {};
    ASSERT_EQ(stat((pasta_ + "/cfg/quelmar3d").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Without XDG_CONFIG_HOME: ~/.config/quelmar3d, missing parents made private too.
    cfg.Apagar();
    // Neither "casa" nor ".config" exists yet, so the call has to create the whole chain, not just
    // the last folder.
    home.Definir(pasta_ + "/casa");
    EXPECT_EQ(plat::PastaConfiguracao(), pasta_ + "/casa/.config/quelmar3d/");
    ASSERT_EQ(stat((pasta_ + "/casa/.config").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// ---- single instance -------------------------------------------------------------------

TEST_F(SistemaTest, TravaNaMesmaInstancia) {
    {
        plat::TravaInstancia a("quelmar3d");
        ASSERT_TRUE(a.Obtida()) << a.Erro();
        // The lock also excludes a second object in the same process. Being held elsewhere is a
        // normal outcome, so EmUso is true while Erro stays empty.
        plat::TravaInstancia b("quelmar3d");
        EXPECT_FALSE(b.Obtida());
        EXPECT_TRUE(b.EmUso());
        EXPECT_EQ(b.Erro(), "");
        // Locks are separate by name, so a different name can be taken while the first is still
        // held.
        plat::TravaInstancia outra("outro_nome");
        EXPECT_TRUE(outra.Obtida());
    }
    // Released with its owner.
    plat::TravaInstancia c("quelmar3d");
    EXPECT_TRUE(c.Obtida());
}

TEST_F(SistemaTest, TravaEntreProcessos) {
    // The child reports through its exit code: 0 for lock obtained, 1 for in use, 2 for another
    // failure. A child that did not exit normally gives -1, which matches no expected value.
    auto tentarNoFilho = [] {
        pid_t pid = fork();
        if (pid == 0) {
            plat::TravaInstancia t("quelmar3d");
            // _exit ends the child without running exit handlers or flushing the buffers inherited
            // from the parent, so the test output is not written twice.
            _exit(t.Obtida() ? 0 : (t.EmUso() ? 1 : 2));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    {
        plat::TravaInstancia a("quelmar3d");
        ASSERT_TRUE(a.Obtida()) << a.Erro();
        EXPECT_EQ(tentarNoFilho(), 1); // a second process finds it held
    }
    EXPECT_EQ(tentarNoFilho(), 0);
}

TEST_F(SistemaTest, TravaNaoPassaAoProgramaIniciado) {
    std::string sleep = Programa("sleep");
    if (sleep.empty()) GTEST_SKIP() << "no sleep program";
    {
        plat::TravaInstancia a("quelmar3d");
        ASSERT_TRUE(a.Obtida());
        // Does not wait, so a positive process id comes back at once. The two seconds of sleep let
        // the program outlive the block in which the lock is released.
        ASSERT_GT(plat::IniciarPrograma(sleep, {"2"}), 0);
    }
    // The program still runs; it must not keep us from taking the lock again.
    plat::TravaInstancia b("quelmar3d");
    EXPECT_TRUE(b.Obtida());
}

TEST_F(SistemaTest, TravaComNomeRuimOuPastaInsegura) {
    plat::TravaInstancia ruim("../quelmar3d");
    EXPECT_FALSE(ruim.Obtida());
    // A failed attempt that is not "in use" must carry a message, so a caller can tell another
    // running instance from a lock that could not be tried at all.
    EXPECT_FALSE(ruim.EmUso());
    EXPECT_FALSE(ruim.Erro().empty());

    fs::create_directories(pasta_ + "/aberta");
    chmod((pasta_ + "/aberta").c_str(), 0777);
    plat::DefinirPastaTrabalho(pasta_ + "/aberta");
    plat::TravaInstancia t("quelmar3d");
    EXPECT_FALSE(t.Obtida());
    EXPECT_FALSE(t.EmUso());
    EXPECT_FALSE(t.Erro().empty());
}

// ---- libraries ---------------------------------------------------------------------------

TEST(NomesBibliotecaTest, SoNomesSimples) {
    // Forward and backward slashes both count as folder separators, and an extension is not
    // required.
    for (const char* nome : {"segora.dll", "zefira\\zefira.dll", "Perfis\\bwPerfis.dll", "imp_dxf.dll",
                             "BW_QuelmarLIG3D.dll", "a-b.so", "zefira/zefira.dll", "semextensao"}) {
        EXPECT_TRUE(plat::NomeBibliotecaValido(nome)) << nome;
    }
    for (const char* nome : {"", "../x.dll", "..\\x.dll", "/abs.dll", "\\abs.dll", "a/../b.dll",
                             "a\\..\\b.dll", "x;rm.dll", "./x.dll", "a//b.dll", "x.dll/", "C:\\x.dll",
                             "a b.dll", ".oculta.dll", "$(rm).dll", "a\xE7\xE3o.dll", "x\n.dll"}) {
        // The refused names cover empty text, absolute paths, dot parts, empty parts, a drive
        // letter, blanks, control characters, shell characters and non-ASCII letters.
        EXPECT_FALSE(plat::NomeBibliotecaValido(nome)) << nome;
        // The folder passed here is a real one, so the empty answer comes from the resolver and
        // not from a missing folder.
        EXPECT_EQ(plat::ResolverBiblioteca(nome, QM_PASTA_LIB_TESTE), "") << nome;
    }
}

TEST_F(SistemaTest, CarregaBibliotecaSemDiferencaDeCaixa) {
    const std::string libs = QM_PASTA_LIB_TESTE;
    plat::Biblioteca b;
    ASSERT_TRUE(b.Carregar("EXEMPLO.DLL", libs)) << b.Erro();
    // Two things differ between the request and the file: letter case, and the .dll ending that is
    // answered by a .so file. Caminho gives the name as it is on disk.
    EXPECT_EQ(b.Caminho(), libs + "/Exemplo.so");
    auto valor = reinterpret_cast<int (*)()>(b.Simbolo("Valor"));
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor(), 42);
    EXPECT_EQ(b.Simbolo("NaoExiste"), nullptr);
    // A library finds its own folder from its own address.
    EXPECT_EQ(plat::PastaDoModulo(reinterpret_cast<const void*>(valor)), fs::canonical(libs).string() + "/");

    // Moving hands the handle over; the source is left empty.
    plat::Biblioteca c(std::move(b));
    // Reading b after the move is deliberate: it must behave as an empty library, so Simbolo gives
    // null instead of using the handle that c now owns.
    EXPECT_FALSE(b.Carregada());
    EXPECT_EQ(b.Simbolo("Valor"), nullptr);
    EXPECT_TRUE(c.Carregada());
    c.Liberar();
    EXPECT_FALSE(c.Carregada());
}

TEST_F(SistemaTest, BibliotecaEmSubpastaDaPastaPrograma) {
    fs::create_directories(pasta_ + "/Zefira");
    // The copy gets mixed case in both folder and extension, so that an exact-name lookup cannot
    // find it.
    fs::copy_file(std::string(QM_PASTA_LIB_TESTE) + "/Exemplo.so", pasta_ + "/Zefira/exemplo.SO");
    plat::DefinirPastaPrograma(pasta_);

    // The result carries the spelling found on disk, not the one asked for; on a case-sensitive
    // file system only that one opens the file.
    EXPECT_EQ(plat::ResolverBiblioteca("zefira\\EXEMPLO.dll"), pasta_ + "/Zefira/exemplo.SO");
    plat::Biblioteca b;
    ASSERT_TRUE(b.Carregar("ZEFIRA\\Exemplo.dll")) << b.Erro();
    EXPECT_NE(b.Simbolo("Valor"), nullptr);

    // The file is there, but never through a path that leaves the given folder.
    plat::Biblioteca fora;
    EXPECT_FALSE(fora.Carregar("../Zefira/exemplo.dll", pasta_ + "/trabalho"));
    EXPECT_FALSE(fora.Erro().empty());
    // An absolute path is refused too, even though it lies inside the program folder set above.
    EXPECT_FALSE(fora.Carregar(pasta_ + "/Zefira/exemplo.so"));
    EXPECT_FALSE(fora.Carregada());
}

TEST_F(SistemaTest, BibliotecaAusenteOuDanificada) {
    Gravar(pasta_ + "/Falsa.so", "isto nao e uma biblioteca");
    plat::Biblioteca b;
    EXPECT_FALSE(b.Carregar("ausente.dll", pasta_));
    EXPECT_NE(b.Erro().find("ausente.dll"), std::string::npos) << b.Erro();
    // Caminho separates the two failures: it is empty when no file was found, and holds the path
    // when a file was found but could not be loaded, as with Falsa.so below.
    EXPECT_EQ(b.Caminho(), "");

    EXPECT_FALSE(b.Carregar("falsa.dll", pasta_));
    EXPECT_FALSE(b.Carregada());
    EXPECT_EQ(b.Caminho(), pasta_ + "/Falsa.so");
    EXPECT_FALSE(b.Erro().empty());
    // A folder with the library's name is not a library.
    fs::create_directories(pasta_ + "/pasta.so");
    EXPECT_EQ(plat::ResolverBiblioteca("pasta.dll", pasta_), "");
}

// ---- programs and documents ------------------------------------------------------------

TEST_F(SistemaTest, IniciaProgramaEEsperaCodigo) {
    std::string verdadeiro = Programa("true"), falso = Programa("false");
    ASSERT_FALSE(verdadeiro.empty());
    ASSERT_FALSE(falso.empty());
    // With true as the last argument the call waits and returns the program's exit code, so 0 and
    // 1 here are the codes of the programs themselves.
    EXPECT_EQ(plat::IniciarPrograma(verdadeiro, {}, true), 0);
    EXPECT_EQ(plat::IniciarPrograma(falso, {}, true), 1);
    EXPECT_EQ(plat::IniciarPrograma(pasta_ + "/nao_existe", {}, true), -1);
    // Failure to start is reported as -1 without waiting too, so the caller learns of it at once
    // instead of getting the id of a process that never ran the program.
    EXPECT_EQ(plat::IniciarPrograma(pasta_ + "/nao_existe", {}), -1);
    // Gravar writes an ordinary file without execute permission, so the file exists and yet cannot
    // be started.
    Gravar(pasta_ + "/sem_permissao", "#!/bin/sh\n");
    EXPECT_EQ(plat::IniciarPrograma(pasta_ + "/sem_permissao", {}, true), -1);
}

TEST_F(SistemaTest, ArgumentosChegamLiteralmente) {
    std::string touch = Programa("touch");
    ASSERT_FALSE(touch.empty());
    // No shell anywhere: separators, substitutions, quotes and a Windows-1252 letter reach
    // the program as one argument, and the file it creates carries that exact name.
    const std::string nome = "a;b $(touch ataque) `id` 'q' \"z\" > c \xE7";
    const std::string nativo = "a;b $(touch ataque) `id` 'q' \"z\" > c \xC3\xA7";
    EXPECT_EQ(plat::IniciarPrograma(touch, {pasta_ + "/" + nome}, true), 0);
    EXPECT_TRUE(fs::exists(pasta_ + "/" + nativo));
    EXPECT_FALSE(fs::exists(pasta_ + "/ataque"));
    // The relative path looks in the test's current folder, where a shell running the embedded
    // touch command would have left its file.
    EXPECT_FALSE(fs::exists("ataque"));
    EXPECT_FALSE(fs::exists(pasta_ + "/c"));
}

TEST_F(SistemaTest, ProgramaExeResolvidoNaPastaPrograma) {
    std::string cp = Programa("cp");
    ASSERT_FALSE(cp.empty());
    fs::create_directories(pasta_ + "/Ferramentas");
    fs::copy_file(cp, pasta_ + "/Ferramentas/Copiar");
    Gravar(pasta_ + "/origem.txt", "conteudo");
    plat::DefinirPastaPrograma(pasta_);

    // The ".EXE" ending is dropped, the backslash becomes a folder step, and the answer has the
    // spelling on disk.
    EXPECT_EQ(plat::ResolverPrograma("ferramentas\\COPIAR.EXE"), pasta_ + "/Ferramentas/Copiar");
    // Started without waiting: the process id comes back and the copy appears.
    long long pid =
        plat::IniciarPrograma("FERRAMENTAS\\copiar.exe", {pasta_ + "/origem.txt", pasta_ + "/destino.txt"});
    EXPECT_GT(pid, 0);
    // The copy runs on its own, so its content can be compared only after the file has appeared
    // and is no longer empty.
    ASSERT_TRUE(AguardarArquivo(pasta_ + "/destino.txt"));
    EXPECT_EQ(Ler(pasta_ + "/destino.txt"), "conteudo");
    // A full path to "X.exe" that does not exist finds "X" in its folder.
    EXPECT_EQ(plat::IniciarPrograma(pasta_ + "/Ferramentas/copiar.exe",
                                    {pasta_ + "/origem.txt", pasta_ + "/outro.txt"}, true),
              0);
    EXPECT_TRUE(fs::exists(pasta_ + "/outro.txt"));

    // The first three names are refused for their form although the first two lead towards a real
    // program; the last is well formed but matches no file. All give -1.
    for (const char* ruim : {"../Ferramentas/Copiar.exe", "ferramentas\\..\\ferramentas\\copiar.exe",
                             "copiar;id.exe", "ausente.exe"})
        EXPECT_EQ(plat::IniciarPrograma(ruim, {}, true), -1) << ruim;
}

TEST_F(SistemaTest, AbreDocumentoComAbridorDoDesktop) {
    // A stand-in opener first in PATH records what it was given.
    fs::create_directories(pasta_ + "/bin");
    // The script writes the number of arguments, a bar and the first argument, which shows whether
    // the path arrived whole.
    Gravar(pasta_ + "/bin/xdg-open",
           "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > \"" + pasta_ + "/aberto.txt\"\n");
    chmod((pasta_ + "/bin/xdg-open").c_str(), 0755);
    VariavelAmbiente path("PATH");
    // The usual folders stay after the private one, so other programs are still found while this
    // xdg-open is met first.
    path.Definir(pasta_ + "/bin:/usr/bin:/bin");

    Gravar(pasta_ + "/Relat\xC3\xB3rio; x.pdf", "%PDF");
    EXPECT_FALSE(plat::AbrirDocumento(pasta_ + "/ausente.pdf"));
    ASSERT_TRUE(plat::AbrirDocumento(pasta_ + "/Relat\xF3rio; x.pdf"));
    ASSERT_TRUE(AguardarArquivo(pasta_ + "/aberto.txt"));
    // The leading 1 shows that the blank and the semicolon did not split the path. The letter
    // given as F3 arrives as C3 B3, matching the file name on disk.
    EXPECT_EQ(Ler(pasta_ + "/aberto.txt"), "1|" + pasta_ + "/Relat\xC3\xB3rio; x.pdf\n");
}

TEST_F(SistemaTest, AbridorSubstituivel) {
    std::vector<std::string> abertos;
    // The lambda refers to the local vector, so it must not be called after this test ends; it is
    // replaced further down, and TearDown clears the opener.
    plat::DefinirAbridorDocumentos([&](const std::string& c) {
        abertos.push_back(c);
        return true;
    });
    EXPECT_TRUE(plat::AbrirDocumento("Ajuda\\Manual Quelmar3D.pdf"));
    ASSERT_EQ(abertos.size(), 1u);
    // A replaced opener receives the text untouched: the backslash stays, and the missing file
    // does not stop the call.
    EXPECT_EQ(abertos[0], "Ajuda\\Manual Quelmar3D.pdf");
    // An opener that throws is a failure, not a crash.
    plat::DefinirAbridorDocumentos([](const std::string&) -> bool { throw std::runtime_error("x"); });
    EXPECT_FALSE(plat::AbrirDocumento("x.pdf"));
}

// ---- registry ----------------------------------------------------------------------------

TEST_F(SistemaTest, RegistroSemDiferencaDeCaixa) {
    // The section names differ from the queries in letter case and in the leading backslash, so
    // both differences have to be ignored when matching.
    Gravar(pasta_ + "/registro.ini", "[software\\brenhal\\quelmarlig]\r\n"
                                     "PATH=/opt/QuelmarLIG/quelmarlig.exe\r\n"
                                     "[\\SOFTWARE\\BRENHAL\\QUELMARAC]\r\n"
                                     "Diretorio=/opt/Quelmar AC/\r\n"
                                     "[Software\\Brenhal\\A\xE7\xE3o]\r\n"
                                     "Valor=sim\r\n");
    plat::DefinirArquivoRegistro(pasta_ + "/registro.ini");
    struct Caso {
        const char* chave;
        const char* valor;
        const char* esperado;
    };
    // Case folding covers Windows-1252 letters as well: C7 and C3 in the query match E7 and E3 in
    // the file. A parent key alone does not match its subkeys, so "Software\\Brenhal" gives the
    // default.
    for (const Caso& c : {
             Caso{"Software\\Brenhal\\QuelmarLIG", "PATH", "/opt/QuelmarLIG/quelmarlig.exe"},
             Caso{"\\Software\\Brenhal\\QuelmarLIG", "path", "/opt/QuelmarLIG/quelmarlig.exe"},
             Caso{"\\Software\\Brenhal\\QuelmarAC", "Diretorio", "/opt/Quelmar AC/"},
             Caso{"Software\\Brenhal\\QuelmarAC", "DIRETORIO", "/opt/Quelmar AC/"},
             Caso{"SOFTWARE\\BRENHAL\\A\xC7\xC3O", "valor", "sim"},
             Caso{"Software\\Brenhal\\QuelmarAC", "PATH", "padrao"},
             Caso{"Software\\Brenhal", "PATH", "padrao"},
             Caso{"Software\\Outro\\QuelmarLIG", "PATH", "padrao"},
         }) {
        EXPECT_EQ(plat::LerRegistro(c.chave, c.valor, "padrao"), c.esperado) << c.chave << " " << c.valor;
    }

    plat::DefinirArquivoRegistro(pasta_ + "/ausente.ini");
    EXPECT_EQ(plat::LerRegistro("Software\\Brenhal\\QuelmarLIG", "PATH", "RegKey"), "RegKey");
    EXPECT_FALSE(fs::exists(pasta_ + "/ausente.ini")); // read-only: never created
}

TEST_F(SistemaTest, RegistroNoLocalPadrao) {
    VariavelAmbiente cfg("XDG_CONFIG_HOME");
    cfg.Definir(pasta_ + "/cfg");
    // Uses bare line feeds, where the file in the preceding test has carriage returns too; both
    // forms must be read.
    Gravar(pasta_ + "/cfg/Brenhal/registro.ini", "[Software\\Brenhal\\QuelmarAC]\nDiretorio=/opt/ac/\n");
    EXPECT_EQ(plat::LerRegistro("\\Software\\Brenhal\\QuelmarAC", "Diretorio"), "/opt/ac/");
}

// ---- file versions -----------------------------------------------------------------------

TEST_F(SistemaTest, VersaoDoArquivo) {
    struct Caso {
        const char* conteudo;
        int a, b, c, d;
    };
    const std::string arquivo = pasta_ + "/quelmar3d";
    for (const Caso& k : {
             Caso{"4.0.0.1\r\n", 4, 0, 0, 1},
             Caso{"2008.1.2.3", 2008, 1, 2, 3},
             Caso{"  5.6.7.8  \nlixo\n", 5, 6, 7, 8},
             Caso{"\xEF\xBB\xBF"
                  "65535.0.0.9\n",
                  65535, 0, 0, 9},
             Caso{"4.1\n", 4, 1, 0, 0},
             Caso{"a.b.c.d\n", 0, 0, 0, 0},
             Caso{"1.2.3.4.5\n", 0, 0, 0, 0},
             Caso{"70000.0.0.0\n", 0, 0, 0, 0},
             Caso{"1..2.3\n", 0, 0, 0, 0},
             Caso{"-1.2.3.4\n", 0, 0, 0, 0},
             Caso{"", 0, 0, 0, 0},
         }) {
        // The version is read from a text file beside the program, named after it plus ".versao";
        // the program file itself is never created here.
        Gravar(arquivo + ".versao", k.conteudo);
        plat::VersaoArquivo v = plat::LerVersaoArquivo(arquivo);
        // Missing trailing parts count as zero, so "4.1" gives 4.1.0.0. One bad part voids the
        // whole version: 65535 is accepted, but "70000.0.0.0" gives four zeros, as does a fifth
        // part or an empty one.
        EXPECT_EQ(v.Maior, k.a) << k.conteudo;
        EXPECT_EQ(v.Menor, k.b) << k.conteudo;
        EXPECT_EQ(v.Revisao, k.c) << k.conteudo;
        EXPECT_EQ(v.Compilacao, k.d) << k.conteudo;
    }
    plat::VersaoArquivo ausente = plat::LerVersaoArquivo(pasta_ + "/ausente");
    EXPECT_EQ(ausente.Maior + ausente.Menor + ausente.Revisao + ausente.Compilacao, 0);
}

// ---- clock -------------------------------------------------------------------------------

TEST(RelogioTest, InjetavelERestauravel) {
    struct RelogioFixo : plat::Relogio {
        std::int64_t MilissegundosDoDia() override { return 12345; }
        std::int64_t MilissegundosEpoca() override { return 1700000000000; }
    } fixo;
    // The clock is passed by pointer to a local object, so it must be taken out before the test
    // ends. This test does not use SistemaTest, so no TearDown does it.
    plat::DefinirRelogio(&fixo);
    EXPECT_EQ(plat::RelogioAtual().MilissegundosDoDia(), 12345);
    EXPECT_EQ(plat::RelogioAtual().MilissegundosEpoca(), 1700000000000);
    plat::DefinirRelogio(nullptr);
    EXPECT_NE(&plat::RelogioAtual(), static_cast<plat::Relogio*>(&fixo));

    // The system clock: in UTC the time of day is the epoch time modulo one day.
    VariavelAmbiente tz("TZ");
    tz.Definir("UTC");
    // Makes the C library read TZ again after the change, so that local time is UTC for the
    // readings below.
    tzset();
    std::int64_t dia = plat::RelogioAtual().MilissegundosDoDia();
    std::int64_t epoca = plat::RelogioAtual().MilissegundosEpoca();
    EXPECT_GE(dia, 0);
    EXPECT_LT(dia, 86400000);
    // The two readings are taken one after the other and midnight may fall between them. With dia
    // 86399999 and an epoch remainder of 1, the sum is 1 - 86399999 + 86400000 = 2 ms; without
    // adding a day it would be negative and pass the check below for the wrong reason.
    std::int64_t diferenca = (epoca % 86400000 - dia + 86400000) % 86400000;
    EXPECT_LT(diferenca, 2000);
    // Compares seconds with an independent source, which the modulo check cannot replace: an epoch
    // wrong by whole days would still pass that one.
    EXPECT_NEAR(static_cast<double>(epoca) / 1000.0, static_cast<double>(std::time(nullptr)), 5.0);
}

} // namespace
