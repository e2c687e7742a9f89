// Files and paths: Windows-1252 names on a UTF-8 file system, and safe replacement.
#include "PastaTemporaria.h"
#include "Arquivos.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Exercises path splitting, whole-file reads and writes, replacement through GravacaoSegura, and
// renaming, copying and deleting. The fixture gives each test its own temporary folder and two
// views of it: calls under test receive Windows-1252 strings from Caminho, while the results are
// checked through std::filesystem paths, so a conversion error cannot hide on both sides. The
// replacement tests also list the folder afterwards, which shows whether a temporary file was left
// behind.
class ArquivosTeste : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = CriarPastaTemporaria("qm_arquivos");
        pastaAnsi_ = CaminhoAnsi(pasta_) + "/";
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights are added back first, because a folder without write permission would keep
        // its entries from being removed. The error_code overloads keep a failed cleanup from
        // throwing out of TearDown.
        fs::permissions(pasta_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(pasta_, ec);
    }
    std::string Caminho(const std::string& nome) const { return pastaAnsi_ + nome; }
    static std::string Conteudo(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    static void Escrever(const fs::path& p, const std::string& s) {
        std::ofstream f(p, std::ios::binary);
        f << s;
    }
    // The order of a directory iteration is unspecified, so the callers compare the result only
    // where a single entry is expected.
    std::vector<std::string> Entradas() const {
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(pasta_))
            r.push_back(e.path().filename().string());
        return r;
    }

    fs::path pasta_;
    // The same folder as pasta_, in Windows-1252 and with a trailing slash, so that Caminho can
    // simply append a name.
    std::string pastaAnsi_;
};

// Limits the size of files this process may write, so that a write fails even as root.
class LimiteTamanho {
public:
    explicit LimiteTamanho(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &antigo_);
        rlimit novo = antigo_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        novo.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteTamanho() {
        ::setrlimit(RLIMIT_FSIZE, &antigo_);
    }

private:
    rlimit antigo_{};
};

} // namespace

TEST(Caminhos, PedacosComAsDuasBarras) {
    struct Caso {
        const char* caminho;
        const char* nome;
        const char* pasta;
        const char* extensao;
        const char* comCfg;
    };
    // The name starts after the last separator of either kind, and the extension at the last dot
    // within the name. In "x.v2/arquivo" the dot belongs to the folder, so there is no extension
    // and ".cfg" is appended; "c.tar.gz" loses only ".gz".
    const Caso casos[] = {
        {"a/b/c.bw3", "c.bw3", "a/b/", ".bw3", "a/b/c.cfg"},
        {"C:\\Obras\\Galpão.bw3", "Galpão.bw3", "C:\\Obras\\", ".bw3", "C:\\Obras\\Galpão.cfg"},
        {"/opt/q/quelmar3d", "quelmar3d", "/opt/q/", "", "/opt/q/quelmar3d.cfg"},
        {"x.v2/arquivo", "arquivo", "x.v2/", "", "x.v2/arquivo.cfg"},
        {"a\\b/c.tar.gz", "c.tar.gz", "a\\b/", ".gz", "a\\b/c.tar.cfg"},
        {"nome", "nome", "", "", "nome.cfg"},
        {"pasta/", "", "pasta/", "", "pasta/.cfg"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho);
        EXPECT_EQ(ExtrairNomeArquivo(c.caminho), c.nome);
        EXPECT_EQ(ExtrairPasta(c.caminho), c.pasta);
        EXPECT_EQ(ExtrairExtensao(c.caminho), c.extensao);
        EXPECT_EQ(TrocarExtensao(c.caminho, ".cfg"), c.comCfg);
    }
    // The replacement goes in exactly as given, so it need not begin with a dot.
    EXPECT_EQ(TrocarExtensao("/opt/q/quelmar3d", "_dxf.cfg"), "/opt/q/quelmar3d_dxf.cfg");
    // Joining leaves exactly one separator, whether both sides bring one or neither does; an empty
    // folder adds none, which keeps the result relative.
    EXPECT_EQ(JuntarCaminho("/opt/q/", "\\lig.txt"), "/opt/q/lig.txt");
    EXPECT_EQ(JuntarCaminho("/opt/q", "lig.txt"), "/opt/q/lig.txt");
    EXPECT_EQ(JuntarCaminho("", "lig.txt"), "lig.txt");
    EXPECT_EQ(CaminhoNativo("a\\b\\c"), fs::path("a/b/c"));
}

TEST_F(ArquivosTeste, NomeAcentuadoViraUtf8NoDiscoEVolta) {
    const std::string nome = "Galpão.bw3"; // 0xE3 in memory
    // One byte per character: in UTF-8 the accented letter would take two bytes and the size would
    // be 11. The u8 literals below spell the form expected on disk.
    ASSERT_EQ(nome.size(), 10u);
    const std::string caminho = Caminho(nome);
    ASSERT_TRUE(GravarArquivoInteiro(caminho, "dados\r\n"));

    const fs::path esperado = pasta_ / fs::path(u8"Galpão.bw3");
    EXPECT_TRUE(fs::is_regular_file(esperado));
    EXPECT_EQ(Entradas(), std::vector<std::string>{esperado.filename().string()});
    EXPECT_EQ(CaminhoAnsi(esperado.filename()), nome);

    std::string lido;
    ASSERT_TRUE(LerArquivoInteiro(caminho, lido));
    EXPECT_EQ(lido, "dados\r\n");
    // Backslash separators, as stored paths have them, reach the same file.
    std::string comBarras = caminho;
    for (char& c : comBarras)
        if (c == '/') c = '\\';
    EXPECT_TRUE(ArquivoExiste(comBarras));
    ArquivoPtr f(AbrirArquivo(comBarras, "rb"));
    EXPECT_NE(f, nullptr);

    ASSERT_TRUE(CriarPastas(Caminho("Obras\\São Paulo\\Ação")));
    EXPECT_TRUE(fs::is_directory(pasta_ / fs::path(u8"Obras/São Paulo/Ação")));
    EXPECT_TRUE(PastaExiste(Caminho("Obras/São Paulo")));
    // The two existence checks exclude each other: a folder is not a file, and a file is not a
    // folder.
    EXPECT_FALSE(ArquivoExiste(Caminho("Obras")));
    EXPECT_FALSE(PastaExiste(caminho));
}

TEST_F(ArquivosTeste, GravacaoSeguraSubstituiMantendoPermissoes) {
    const fs::path alvo = pasta_ / "dados.txt";
    Escrever(alvo, "antigo");
    // An explicit mode of 0640, so that the check at the end tells whether the replacement took
    // over the target's permissions or kept those of a newly created file.
    fs::permissions(alvo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        GravacaoSegura g(Caminho("dados.txt"));
        ASSERT_TRUE(g.Aberto());
        EXPECT_TRUE(g.Escrever("novo "));
        EXPECT_TRUE(g.Escrever("conteúdo"));
        EXPECT_EQ(Conteudo(alvo), "antigo"); // nothing reaches the target before Confirmar
        EXPECT_TRUE(g.Confirmar());
    }
    EXPECT_EQ(Conteudo(alvo), "novo conteúdo");
    EXPECT_EQ(fs::status(alvo).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entradas(), std::vector<std::string>{"dados.txt"});
}

TEST_F(ArquivosTeste, GravacaoSeguraSemConfirmarOuComFalhaDeixaOAlvo) {
    const fs::path alvo = pasta_ / "dados.txt";
    Escrever(alvo, "antigo");
    {
        GravacaoSegura g(Caminho("dados.txt"));
        // Leaving the scope without Confirmar discards what was written.
        ASSERT_TRUE(g.Escrever("meio escrito"));
    }
    EXPECT_EQ(Conteudo(alvo), "antigo");
    {
        GravacaoSegura g(Caminho("dados.txt"));
        ASSERT_TRUE(g.Escrever("x"));
        g.MarcarFalha(); // a writer that saw its own fprintf fail
        // The failure is sticky: after it, further writes are refused and Confirmar cannot
        // succeed.
        EXPECT_FALSE(g.Escrever("y"));
        EXPECT_FALSE(g.Confirmar());
    }
    EXPECT_EQ(Conteudo(alvo), "antigo");
    {
        // A real write failure: the file-size limit also binds root.
        const std::string grande(1 << 20, 'z');
        // Declared before g, so it is destroyed after it: g closes and cleans up under the limit,
        // and normal writing is back before the checks that follow. The text is 1048576 bytes
        // against a limit of 4096.
        LimiteTamanho limite(4096);
        GravacaoSegura g(Caminho("dados.txt"));
        // The result is left unchecked because a buffered write may report the error only when it
        // is flushed. Confirmar is where it must show.
        g.Escrever(grande);
        EXPECT_FALSE(g.Confirmar());
    }
    EXPECT_EQ(Conteudo(alvo), "antigo");
    EXPECT_EQ(Entradas(), std::vector<std::string>{"dados.txt"});
}

TEST_F(ArquivosTeste, GravacaoSeguraFalhaSemDanoQuandoOAlvoNaoPodeSerSubstituido) {
    // Folder that does not exist: nothing can be opened, nothing is created.
    {
        GravacaoSegura g(Caminho("falta/dados.txt"));
        EXPECT_FALSE(g.Aberto());
        EXPECT_FALSE(g.Escrever("x"));
        EXPECT_FALSE(g.Confirmar());
    }
    EXPECT_FALSE(GravarArquivoInteiro(Caminho("falta/dados.txt"), "x"));
    EXPECT_FALSE(fs::exists(pasta_ / "falta"));

    // Target that is a folder: the rename fails, the folder and its content stay.
    fs::create_directory(pasta_ / "alvo");
    // The file inside makes a loss visible: a folder deleted and created again would come back
    // empty.
    Escrever(pasta_ / "alvo" / "dentro.txt", "guardado");
    EXPECT_FALSE(GravarArquivoInteiro(Caminho("alvo"), "x"));
    EXPECT_TRUE(fs::is_directory(pasta_ / "alvo"));
    EXPECT_EQ(Conteudo(pasta_ / "alvo" / "dentro.txt"), "guardado");
    EXPECT_EQ(Entradas(), std::vector<std::string>{"alvo"});
}

TEST_F(ArquivosTeste, GravacaoSeguraPorLinkSimbolicoMantemOLink) {
    fs::create_directory(pasta_ / "real");
    Escrever(pasta_ / "real" / "cfg.ini", "antigo");
    // A relative link target is resolved from the link's own folder, not from the working
    // directory, so this reaches real/cfg.ini under pasta_.
    fs::create_symlink("real/cfg.ini", pasta_ / "cfg.ini");
    ASSERT_TRUE(GravarArquivoInteiro(Caminho("cfg.ini"), "novo"));
    // Renaming a temporary file over the link's own path would turn the link into a regular file;
    // the replacement has to land on the file it points to.
    EXPECT_TRUE(fs::is_symlink(pasta_ / "cfg.ini"));
    EXPECT_EQ(Conteudo(pasta_ / "real" / "cfg.ini"), "novo");
}

TEST_F(ArquivosTeste, RenomearCopiarApagar) {
    Escrever(pasta_ / "a.txt", "A");
    Escrever(pasta_ / "b.txt", "B");
    // The destination already exists and is replaced, so b.txt ends up with the content "A".
    EXPECT_TRUE(RenomearArquivo(Caminho("a.txt"), Caminho("b.txt")));
    EXPECT_FALSE(fs::exists(pasta_ / "a.txt"));
    EXPECT_EQ(Conteudo(pasta_ / "b.txt"), "A");

    EXPECT_TRUE(CopiarArquivo(Caminho("b.txt"), Caminho("cópia.txt")));
    EXPECT_EQ(Conteudo(pasta_ / fs::path(u8"cópia.txt")), "A");
    // A missing source must fail before the destination is touched; otherwise b.txt could be left
    // truncated.
    EXPECT_FALSE(CopiarArquivo(Caminho("ausente.txt"), Caminho("b.txt")));
    EXPECT_EQ(Conteudo(pasta_ / "b.txt"), "A");

    EXPECT_TRUE(ApagarArquivo(Caminho("cópia.txt")));
    // Deleting a file that is already gone counts as a failure, not as success.
    EXPECT_FALSE(ApagarArquivo(Caminho("cópia.txt")));
    EXPECT_FALSE(RenomearArquivo(Caminho("ausente.txt"), Caminho("b.txt")));

    // Starts non-empty to show that a failed read clears the output instead of leaving old content
    // in it.
    std::string lido = "sujo";
    EXPECT_FALSE(LerArquivoInteiro(Caminho("ausente.txt"), lido));
    EXPECT_TRUE(lido.empty());
    fs::create_directory(pasta_ / "pasta");
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // is not enough.
    EXPECT_FALSE(LerArquivoInteiro(Caminho("pasta"), lido));
    // The folder is empty, so a general remove call would delete it; ApagarArquivo must refuse
    // anything that is a folder.
    EXPECT_FALSE(ApagarArquivo(Caminho("pasta")));
    EXPECT_TRUE(fs::is_directory(pasta_ / "pasta"));
}
