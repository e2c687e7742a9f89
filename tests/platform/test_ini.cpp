// INI files: what is not touched stays, lookups ignore case, writes are safe.
#include "PastaTemporaria.h"
#include "Arquivos.h"
#include "Ini.h"
#include "Numeros.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace plat;

namespace {

class IniTeste : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = CriarPastaTemporaria("qm_ini");
        caminho_ = CaminhoAnsi(pasta_ / "teste.cfg");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(pasta_, ec);
    }
    std::string Disco() const {
        std::ifstream f(pasta_ / "teste.cfg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void Escrever(const std::string& s) const {
        std::ofstream f(pasta_ / "teste.cfg", std::ios::binary);
        f << s;
    }

    fs::path pasta_;
    std::string caminho_;
};

} // namespace

TEST_F(IniTeste, IdaEVoltaMantemOQueNaoConheceEGravaCrLf) {
    Escrever("; feito à mão\n"
             "[Cursor]\n"
             "CurSize = 10\n"
             "; comentário dentro\n"
             "Outra=x\r\n"
             "\n"
             "[Desconhecida]\n"
             "chave=valor qualquer  \n"
             "linha sem igual\n"
             "\n"
             "; leva à seção seguinte\n"
             "[Cores]\n"
             "clFundo=16777215");
    ArquivoIni ini(caminho_);
    EXPECT_EQ(ini.LerInteiro("Cursor", "CurSize", 0), 10);
    ASSERT_TRUE(ini.GravarInteiro("Cursor", "CurSize", 12));   // in place
    ASSERT_TRUE(ini.GravarTexto("Cursor", "Novo", "1"));       // after the last key
    ASSERT_TRUE(ini.GravarTexto("Desconhecida", "mais", "2")); // before the blank and the comment
    ASSERT_TRUE(ini.GravarTexto("Exibir", "Eixos", "1"));      // new section at the end
    EXPECT_EQ(Disco(), "; feito à mão\r\n"
                       "[Cursor]\r\n"
                       "CurSize=12\r\n"
                       "; comentário dentro\r\n"
                       "Outra=x\r\n"
                       "Novo=1\r\n"
                       "\r\n"
                       "[Desconhecida]\r\n"
                       "chave=valor qualquer  \r\n"
                       "mais=2\r\n"
                       "linha sem igual\r\n"
                       "\r\n"
                       "; leva à seção seguinte\r\n"
                       "[Cores]\r\n"
                       "clFundo=16777215\r\n"
                       "\r\n"
                       "[Exibir]\r\n"
                       "Eixos=1\r\n");
    // A fresh reader sees the same values, trimmed.
    ArquivoIni outro(caminho_);
    EXPECT_EQ(outro.LerTexto("Desconhecida", "chave"), "valor qualquer");
    EXPECT_EQ(outro.LerInteiro("Cores", "clFundo", 0), 0xFFFFFF);
    EXPECT_FALSE(outro.ExisteChave("Desconhecida", "linha sem igual"));
    EXPECT_FALSE(outro.ExisteChave("Cursor", "; comentário dentro"));
}

TEST_F(IniTeste, SecoesEChavesSemCaixaComAcentos) {
    Escrever("[Impressão]\r\nMargemSuperior=10\r\nÁrea=5\r\n[Update]\r\nProcurarUpdateIniciar=0\r\n");
    ArquivoIni ini(caminho_);
    EXPECT_TRUE(ini.ExisteSecao("IMPRESSÃO"));
    EXPECT_TRUE(ini.ExisteSecao("impressão"));
    EXPECT_FALSE(ini.ExisteSecao("impressao")); // the accent is a different letter
    EXPECT_EQ(ini.LerInteiro("impressão", "margemsuperior", 0), 10);
    EXPECT_EQ(ini.LerInteiro("IMPRESSÃO", "área", 0), 5);
    EXPECT_FALSE(ini.LerBool("update", "PROCURARUPDATEINICIAR", true));

    ASSERT_TRUE(ini.GravarInteiro("IMPRESSÃO", "ÁREA", 7));
    EXPECT_EQ(Disco(),
              "[Impressão]\r\nMargemSuperior=10\r\nÁrea=7\r\n[Update]\r\nProcurarUpdateIniciar=0\r\n");
    EXPECT_EQ(ini.LerSecoes(), (std::vector<std::string>{"Impressão", "Update"}));
}

TEST_F(IniTeste, LeituraDeTextoNumerosEBooleanos) {
    struct Caso {
        const char* valor;
        int inteiro;   // default 7
        double real;   // default 2.5
        bool booleano; // default true
    };
    const Caso casos[] = {
        {"12", 12, 12.0, true},
        {"0", 0, 0.0, false},
        {"-5", -5, -5.0, true},
        {"0x1F", 31, 2.5, true},
        {"0XfF", 255, 2.5, true},
        {"$10", 16, 2.5, true},
        {"0xFFFFFFFF", -1, 2.5, true},
        {"0x100000000", 7, 2.5, true},
        {"2147483647", INT_MAX, 2147483647.0, true},
        {"2147483648", 7, 2147483648.0, true},
        {"-2147483648", INT_MIN, -2147483648.0, true},
        {"1.5", 7, 1.5, true},
        {"-.5e1", 7, -5.0, true},
        {"1e3", 7, 1000.0, true},
        {"+3", 3, 3.0, true},
        {"1,5", 7, 2.5, true},
        {"abc", 7, 2.5, true},
        {"1e", 7, 2.5, true},
        {"0x", 7, 2.5, true},
        {"", 7, 2.5, true},
    };
    {
        ArquivoIni ini(caminho_);
        ini.IniciarLote();
        for (std::size_t i = 0; i < std::size(casos); ++i)
            ini.GravarTexto("N", "k" + std::to_string(i), casos[i].valor);
        ASSERT_TRUE(ini.TerminarLote());
    }
    ArquivoIni ini(caminho_);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const std::string k = "k" + std::to_string(i);
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(ini.LerTexto("N", k, "padrão"), c.valor);
        EXPECT_EQ(ini.LerInteiro("N", k, 7), c.inteiro);
        EXPECT_EQ(ini.LerReal("N", k, 2.5), c.real);
        EXPECT_EQ(ini.LerBool("N", k, true), c.booleano);
    }
    // Missing keys and sections give the defaults; a bad number the boolean default too.
    EXPECT_EQ(ini.LerTexto("N", "falta", "padrão"), "padrão");
    EXPECT_EQ(ini.LerTexto("Falta", "k0", "p"), "p");
    EXPECT_FALSE(ini.LerBool("N", "k16", false)); // "abc"
    EXPECT_EQ(ini.LerInteiro("Falta", "x", -3), -3);
}

TEST_F(IniTeste, ValoresAparadosAspasMantidasEValorVazio) {
    Escrever("[S]\n  nome  =   \"Aço ASTM\"  \nvazio=\n");
    ArquivoIni ini(caminho_);
    EXPECT_EQ(ini.LerTexto("S", "nome"), "\"Aço ASTM\"");
    EXPECT_EQ(ini.LerTexto("S", "vazio", "padrão"), "");
    ASSERT_TRUE(ini.GravarTexto("S", "outro", ""));
    ASSERT_TRUE(ini.GravarTexto("S", "aspas", "'a b'"));
    EXPECT_EQ(Disco(), "[S]\r\n  nome  =   \"Aço ASTM\"  \r\nvazio=\r\noutro=\r\naspas='a b'\r\n");
    EXPECT_TRUE(ini.ExisteChave("S", "outro"));
    EXPECT_EQ(ini.LerTexto("S", "outro", "padrão"), "");
}

TEST_F(IniTeste, GravarRealNaFormaGeral) {
    const std::pair<double, const char*> casos[] = {
        {1.0, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.000012, "0.000012"},
        {0.00001, "0.00001"}, // plain down to 1e-5, as every general-form number
        {0.0000099, "9.9E-6"},
        {1e20, "1E20"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0 * 1e-7, "6.66666666666667E-8"},
        {0.0, "0"},
        {1500.0, "1500"},
        {99.99999999999999, "100"},
    };
    for (const auto& [v, texto] : casos) {
        EXPECT_EQ(ArquivoIni::RealParaTexto(v), texto) << v;
        // The picture formatter's general form (empty picture) writes the same text.
        EXPECT_EQ(FormatarFloat(v, ""), texto) << v;
    }
    ArquivoIni ini(caminho_);
    ASSERT_TRUE(ini.GravarReal("Temperatura", "beta", 0.000012));
    EXPECT_EQ(Disco(), "[Temperatura]\r\nbeta=0.000012\r\n");
    EXPECT_EQ(ini.LerReal("Temperatura", "beta", 0), 0.000012);
}

TEST_F(IniTeste, ArquivoAusenteLeVazioENasceNaPrimeiraGravacao) {
    ArquivoIni ini(caminho_);
    EXPECT_EQ(ini.LerTexto("res", "sucesso", "x"), "x");
    EXPECT_FALSE(ini.LerBool("res", "sucesso", false));
    EXPECT_TRUE(ini.ApagarChave("res", "sucesso"));
    EXPECT_TRUE(ini.ApagarSecao("res"));
    EXPECT_TRUE(ini.LerSecoes().empty());
    EXPECT_FALSE(fs::exists(pasta_ / "teste.cfg"));
    ASSERT_TRUE(ini.GravarBool("res", "sucesso", false));
    EXPECT_EQ(Disco(), "[res]\r\nsucesso=0\r\n");
}

TEST_F(IniTeste, GravacaoImediataPorPadraoEEmLoteQuandoPedida) {
    ArquivoIni a(caminho_);
    ArquivoIni b(caminho_);
    // Each write reaches the file at once, and each object sees the other's writes.
    ASSERT_TRUE(a.GravarBool("res", "sucesso", false));
    EXPECT_EQ(b.LerInteiro("res", "sucesso", -1), 0);
    ASSERT_TRUE(b.GravarBool("res", "sucesso2Ord", true));
    ASSERT_TRUE(a.GravarBool("res", "sucesso", true));
    EXPECT_EQ(Disco(), "[res]\r\nsucesso=1\r\nsucesso2Ord=1\r\n");

    // A batch writes once, at its end; nested batches end with the outermost.
    ArquivoIni c(caminho_);
    c.IniciarLote();
    c.IniciarLote();
    for (int i = 1; i <= 50; ++i)
        c.GravarInteiro("Relatorio", "Item_" + std::to_string(i), 49);
    EXPECT_TRUE(c.TerminarLote());
    EXPECT_EQ(Disco(), "[res]\r\nsucesso=1\r\nsucesso2Ord=1\r\n");
    EXPECT_EQ(c.LerInteiro("Relatorio", "Item_50", 0), 49); // the batch reads its own changes
    EXPECT_TRUE(c.TerminarLote());
    EXPECT_EQ(b.LerInteiro("Relatorio", "Item_50", 0), 49);
    EXPECT_EQ(b.LerSecao("Relatorio").size(), 50u);

    // Pending changes are written when the object goes away.
    {
        ArquivoIni d(caminho_);
        d.IniciarLote();
        d.GravarTexto("Fim", "ok", "1");
    }
    EXPECT_EQ(a.LerTexto("Fim", "ok"), "1");
}

TEST_F(IniTeste, ListarEApagar) {
    Escrever("[A]\r\nx=1\r\ny = 2 \r\nX=3\r\n\r\n[B]\r\nz=9\r\n\r\n[a]\r\nw=0\r\n[C]\r\nc=1\r\n");
    ArquivoIni ini(caminho_);
    EXPECT_EQ(ini.LerSecoes(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(ini.LerSecao("a"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(ini.LerValoresSecao("A"), (std::vector<std::string>{"x=1", "y=2"}));
    EXPECT_EQ(ini.LerTexto("A", "x"), "1"); // the first of a name is the one read

    ASSERT_TRUE(ini.ApagarChave("A", "Y"));
    ASSERT_TRUE(ini.ApagarSecao("B"));
    EXPECT_EQ(Disco(), "[A]\r\nx=1\r\nX=3\r\n\r\n[a]\r\nw=0\r\n[C]\r\nc=1\r\n");
    ASSERT_TRUE(ini.ApagarSecao("A")); // both sections of the name
    EXPECT_FALSE(ini.ExisteSecao("a"));
    EXPECT_EQ(Disco(), "[C]\r\nc=1\r\n");
}

TEST_F(IniTeste, EntradaRuimNaoCriaChavesNemEstragaOArquivo) {
    ArquivoIni ini(caminho_);
    ASSERT_TRUE(ini.GravarTexto("S", "a", "1\r\n[T]\nb=2"));
    EXPECT_EQ(ini.LerTexto("S", "a"), "1  [T] b=2");
    EXPECT_FALSE(ini.ExisteSecao("T"));
    EXPECT_FALSE(ini.GravarTexto("S", "a=b", "1"));
    EXPECT_FALSE(ini.GravarTexto("S", "", "1"));
    EXPECT_FALSE(ini.GravarTexto("S", "x\ny", "1"));
    EXPECT_FALSE(ini.GravarTexto("S", ";c", "1"));
    EXPECT_FALSE(ini.GravarTexto("", "k", "1"));
    EXPECT_FALSE(ini.GravarTexto("S\n[T]", "k", "1"));
    EXPECT_EQ(Disco(), "[S]\r\na=1  [T] b=2\r\n");
}

TEST_F(IniTeste, FalhaDeGravacaoDeixaOArquivoAntigo) {
    Escrever("[S]\r\nk=antigo\r\n");
    {
        // The file-size limit makes the write fail even as root.
        rlimit antigo{};
        ::getrlimit(RLIMIT_FSIZE, &antigo);
        rlimit novo = antigo;
        novo.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &novo);
        ArquivoIni ini(caminho_);
        const bool ok = ini.GravarTexto("S", "k", std::string(100000, 'v'));
        ::setrlimit(RLIMIT_FSIZE, &antigo);
        EXPECT_FALSE(ok);
        EXPECT_EQ(Disco(), "[S]\r\nk=antigo\r\n");
        ini.ApagarChave("S", "k"); // the file is fine again: this write goes through
    }
    EXPECT_EQ(Disco(), "[S]\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta_), fs::directory_iterator()), 1);

    // A folder that does not exist: the write fails and nothing is created.
    ArquivoIni semPasta(CaminhoAnsi(pasta_ / "falta" / "x.ini"));
    EXPECT_FALSE(semPasta.GravarTexto("S", "k", "1"));
    EXPECT_FALSE(fs::exists(pasta_ / "falta"));

    // A path that cannot be read (a folder) is never written over.
    fs::create_directory(pasta_ / "pasta.ini");
    ArquivoIni pasta(CaminhoAnsi(pasta_ / "pasta.ini"));
    EXPECT_EQ(pasta.LerTexto("S", "k", "p"), "p");
    EXPECT_FALSE(pasta.GravarTexto("S", "k", "1"));
    EXPECT_TRUE(fs::is_directory(pasta_ / "pasta.ini"));
}

TEST_F(IniTeste, NomeDeArquivoAcentuado) {
    const std::string caminho = CaminhoAnsi(pasta_) + "/Galpão_dxf.cfg";
    {
        ArquivoIni ini(caminho);
        ASSERT_TRUE(ini.GravarTexto("DxfExport", "Layer", "Estrutura metálica"));
    }
    EXPECT_TRUE(fs::exists(pasta_ / fs::path(u8"Galpão_dxf.cfg")));
    ArquivoIni ini(caminho);
    EXPECT_EQ(ini.LerTexto("DXFEXPORT", "layer"), "Estrutura metálica");
}

namespace {

// A text as an editor saves it in UTF-16, with or without its mark.
std::string Utf16(std::u16string_view texto, bool grandeExtremidade, bool marca) {
    std::string bytes;
    const auto unidade = [&](char16_t u) {
        const char alto = static_cast<char>(u >> 8), baixo = static_cast<char>(u & 0xFF);
        bytes += grandeExtremidade ? alto : baixo;
        bytes += grandeExtremidade ? baixo : alto;
    };
    if (marca) unidade(0xFEFF);
    for (const char16_t u : texto)
        unidade(u);
    return bytes;
}

} // namespace

// Files another editor wrote: UTF-16 with its mark (either byte order) and UTF-8 are read as the
// text they hold and written back in Windows-1252; anything the reader cannot take (UTF-16
// without its mark, a NUL, a mark past the start, a character outside the code page, half a
// UTF-16 character) names its first line, leaves its keys at their defaults, and the file is
// never written while it stands.
TEST_F(IniTeste, ArquivoDeOutroEditorLidoComoTextoOuDeixadoComoEsta) {
    const std::u16string texto = u"[Dim]\r\nFlechaMaxima=300\r\nNome=Pórtico\r\n";
    const struct {
        const char* nome;
        std::string bytes;
        double flecha; // as read, 250 when the key cannot be read
        int linha;     // the first line not taken, 0 when none
    } casos[] = {
        {"UTF-16 LE com marca", Utf16(texto, false, true), 300, 0},
        {"UTF-16 BE com marca", Utf16(texto, true, true), 300, 0},
        {"UTF-8 com marca", "\xEF\xBB\xBF[Dim]\r\nFlechaMaxima=300\r\nNome=P\xC3\xB3rtico\r\n", 300, 0},
        {"UTF-8 sem marca", "[Dim]\nFlechaMaxima=300\nNome=P\xC3\xB3rtico\n", 300, 0},
        {"UTF-16 LE sem marca", Utf16(texto, false, false), 250, 1},
        {"UTF-16 BE sem marca", Utf16(texto, true, false), 250, 1},
        {"NUL na chave", std::string("[Dim]\r\nFlecha") + '\0' + "Maxima=300\r\n", 250, 2},
        {"marca antes da seção", "[Cores]\r\nclBarra=0\r\n\xEF\xBB\xBF[Dim]\r\nFlechaMaxima=300\r\n", 250, 3},
        {"marca antes da seção, texto em CP1252",
         "[Impress\xE3o]\r\nUsarTodoEspa\xE7o=1\r\n\xEF\xBB\xBF[Dim]\r\nFlechaMaxima=300\r\n", 250, 3},
        {"UTF-16 com caractere fora da página de código",
         Utf16(u"[Dim]\r\nFlechaMaxima=300\r\nNome=Pórtico→1\r\n", false, true), 300, 3},
        {"UTF-8 com caractere fora da página de código",
         "\xEF\xBB\xBF[Dim]\r\nFlechaMaxima=300\r\nNome=P\xC3\xB3rtico\xE2\x86\x92\x31\r\n", 300, 3},
        {"UTF-16 com meio caractere no fim", Utf16(texto, false, true) + "x", 300, 4},
        {"UTF-16 com metade de um par", Utf16(u"[Dim]\r\nNome=\xD800x\r\nFlechaMaxima=300\r\n", false, true), 300,
         2},
        {"marca no meio de UTF-16", Utf16(u"[Dim]\r\nFlechaMaxima=300\r\n\xFEFFNome=a\r\n", true, true), 300, 3},
        // Lines end at LF or CR LF: a lone CR is damage, a file of CRs alone one damaged line.
        {"só CR como fim de linha", "[Dim]\rFlechaMaxima=300\r", 250, 1},
        {"CR sozinho num valor", "[Dim]\r\nFlechaMaxima=300\r\nNome=a\rb\r\n", 300, 3},
        {"CR CR LF", "[Dim]\r\r\nFlechaMaxima=300\r\n", 250, 1},
        // Written back without the UTF-8 mark, the file would begin with UTF-16's.
        {"marca UTF-8 e depois UTF-16", "\xEF\xBB\xBF\xFF\xFE[Dim]\r\nFlechaMaxima=300\r\n", 250, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Escrever(c.bytes);
        ArquivoIni ini(caminho_);
        EXPECT_EQ(ini.LerReal("Dim", "FlechaMaxima", 250), c.flecha);
        EXPECT_EQ(ini.LinhaDanificada(), c.linha);
        const bool gravou = ini.GravarReal("Dim", "FlechaMaxima", 360);
        if (c.linha > 0) {
            EXPECT_FALSE(gravou);
            EXPECT_EQ(ini.Defeito(), "está danificado (linha " + std::to_string(c.linha) + ")");
            EXPECT_EQ(Disco(), c.bytes) << "the user's file stays as it was";
            continue;
        }
        EXPECT_TRUE(gravou);
        EXPECT_EQ(ini.Defeito(), "");
        EXPECT_EQ(Disco(), "[Dim]\r\nFlechaMaxima=360\r\nNome=P\xF3rtico\r\n");
    }
}
