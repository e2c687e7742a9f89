// The native tagged stream: exact text form, both forms read back, block lookup, version
// windows, the mismatch log, and damaged or truncated files.
#include "PastaTemporaria.h"
#include "C_NativeIO.h"
#include "ServicosShell.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Writes streams with CNativeOut and reads them back with CNativeIn, comparing values, line
// numbers, exact file contents and the "_elog" file beside a damaged one. Each fixture test works
// in its own temporary folder, on files made by the writer or put together by hand from tag and
// value lines. A writer usually lives in an inner scope, because the target holds the new stream
// only once the end-of-file item is written and the writer closed. The fixture also installs a
// progress recorder, which only the progress window test inspects. Two plain tests cover the gauge
// step and message joining without files.
class NativeTeste : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = CriarPastaTemporaria("qm_native");
        DefinirProgressoAtual(&progresso_);
    }
    void TearDown() override {
        // The global progress pointer is cleared here because it points at progresso_, which dies
        // with the fixture; left set, it would dangle into the next test.
        DefinirProgressoAtual(nullptr);
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        fs::remove_all(pasta_, ec);
    }
    std::string Caminho(const std::string& nome) const { return (pasta_ / nome).string(); }
    // Binary mode keeps every CR and LF as stored, which the exact comparisons rely on. A file
    // that cannot be opened gives an empty string, not an error.
    static std::string Conteudo(const std::string& caminho) {
        std::ifstream f(caminho, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Replaces the whole file. The bytes go out untranslated, so a test can store NULs, lone CRs
    // or half a stream.
    static void Gravar(const std::string& caminho, const std::string& s) {
        std::ofstream f(caminho, std::ios::binary);
        f << s;
    }
    // Text form by hand: magic, banner, then the given lines, each ended by `fim`.
    std::string ArquivoTexto(const std::string& nome, const std::vector<std::string>& linhas,
                             const std::string& fim = "\r\n") {
        std::string s = "TEXT4" + fim + "banner qualquer" + fim;
        for (const auto& l : linhas)
            s += l + fim;
        Gravar(Caminho(nome), s);
        return Caminho(nome);
    }

    // Folder of this test alone, so fixed names such as "c.bw3" can be reused from one test to the
    // next.
    fs::path pasta_;
    CProgressoGravador progresso_;
};

// Test pattern (i * 37 + 11) mod 256: 11, 48, 85, ..., and at i = 7 the sum 270 wraps to 14. As 37
// is odd, 256 bytes in a row hold each value once, so a lost or shifted byte shows up in a
// comparison.
std::vector<std::uint8_t> Bytes(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return v;
}

TEST_F(NativeTeste, TextFormIsWrittenLineByLine) {
    const std::string nome = Caminho("a.bw3");
    {
        CNativeOut saida(nome);
        saida.IniciarBloco("Dados");
        // Text form stores a byte as a signed number: 200 - 256 gives the "-56" expected below,
        // and LerByte must turn it back into 200.
        saida.EscreverByte(200);
        saida.EscreverInt(-7);
        saida.EscreverInt(INT32_MIN);
        saida.EscreverDouble(0.5);
        saida.EscreverTexto("abc");
        // An empty text still takes its two lines, the tag "4" and an empty one. Without the empty
        // line the next tag would be taken as the text.
        saida.EscreverTexto("");
        saida.IniciarEntidade("Entidade");
        // Entities and blocks close with different tags and words, 8 with ENDENT and 7 with
        // ENDBLK, so a reader can tell which level ended.
        saida.FinalizarEntidade();
        saida.FinalizarBloco();
        saida.FinalizarArquivo();
        EXPECT_TRUE(saida.Fechar());
    }
    EXPECT_EQ(Conteudo(nome), "TEXT4\r\nQuelmar3D - arquivo de projeto\r\n"
                              "5\r\nDados\r\n1\r\n-56\r\n2\r\n-7\r\n2\r\n-2147483648\r\n3\r\n0.5\r\n"
                              "4\r\nabc\r\n4\r\n\r\n6\r\nEntidade\r\n8\r\nENDENT\r\n7\r\nENDBLK\r\n"
                              "255\r\nEOF\r\n");

    CNativeIn entrada(nome);
    std::uint8_t b = 0;
    std::int32_t i1 = 0, i2 = 0;
    double d = 0;
    // s2 starts as "x" so that reading the empty text must visibly overwrite it.
    std::string s1, s2 = "x";
    EXPECT_TRUE(entrada.ModoTexto());
    EXPECT_EQ(entrada.Banner(), "Quelmar3D - arquivo de projeto");
    ASSERT_TRUE(entrada.LerInicioBloco("Dados"));
    EXPECT_TRUE(entrada.LerByte(b));
    EXPECT_EQ(b, 200);
    EXPECT_TRUE(entrada.LerInt(i1));
    EXPECT_TRUE(entrada.LerInt(i2));
    EXPECT_EQ(i1, -7);
    EXPECT_EQ(i2, INT32_MIN);
    EXPECT_TRUE(entrada.LerDouble(d));
    EXPECT_EQ(d, 0.5);
    EXPECT_TRUE(entrada.LerTexto(s1));
    EXPECT_TRUE(entrada.LerTexto(s2));
    EXPECT_EQ(s1, "abc");
    EXPECT_EQ(s2, "");
    EXPECT_TRUE(entrada.LerInicioEntidade("Entidade"));
    EXPECT_TRUE(entrada.LerFimEntidade());
    EXPECT_TRUE(entrada.LerFimBloco());
}

TEST_F(NativeTeste, BlobTextEncoding) {
    // Only the characters the byte count needs are fixed by the data; the rest of the last
    // line repeats a whole last group or is zero groups.
    auto rep = [](const std::string& g, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += g;
        return s;
    };
    // Three bytes make one number, first byte lowest: 97 + 98 * 256 + 99 * 65536 = 6513249. Its
    // base 64 digits, lowest first, are 33, 9, 54, 24, which are h, J, 2, Y. A line holds 20 such
    // groups, so 80 characters carry 60 bytes.
    EXPECT_EQ(CodificarLinhaDados(reinterpret_cast<const std::uint8_t*>("abc"), 3), rep("hJ2Y", 20));
    const std::uint8_t quatro[] = {'a', 'b', 'c', 'a'};
    // The fourth byte stands alone in its group: 97 = 33 + 1 * 64 gives "hB", and the two absent
    // bytes count as zero, giving "AA". After a partial group the line is filled with zero groups,
    // here 18 of them.
    EXPECT_EQ(CodificarLinhaDados(quatro, 4), "hJ2Y"
                                              "hBAA" +
                                                  rep("AAAA", 18));
    const std::uint8_t seis[] = {'a', 'b', 'c', 0xFF, 0, 1};
    const std::string l6 = CodificarLinhaDados(seis, 6);
    // Six bytes end on a whole group, so that second group is repeated to fill the line: 1 + 19 =
    // 20 groups.
    EXPECT_EQ(l6, "hJ2Y" + rep(l6.substr(4, 4), 19));
    EXPECT_EQ(l6.substr(4, 4), "/DQA"); // 0xFF + 65536 = 65791: digits 63, 3, 16, 0

    struct Caso {
        std::size_t tamanho;
        const char* cabecalho;
        std::size_t linhas;
    };
    // L is the size divided by 60, rounded up: 60 bytes fit in one line, 61 need two, and 1000
    // need 17, as 16 lines hold only 960.
    for (const Caso& c : {Caso{4, "S=4 L=1", 1}, Caso{6, "S=6 L=1", 1}, Caso{60, "S=60 L=1", 1},
                          Caso{61, "S=61 L=2", 2}, Caso{1000, "S=1000 L=17", 17}}) {
        SCOPED_TRACE(c.tamanho);
        // The ".bin" ending has no say in the form: the writer defaults to text, and binary has to
        // be asked for with its second argument.
        const std::string nome = Caminho("blob.bin");
        const auto dados = Bytes(c.tamanho);
        {
            CNativeOut saida(nome);
            saida.EscreverDados(dados.data(), dados.size());
            // A value right after the blob shows whether the reader consumed exactly the header
            // and its data lines, filling included.
            saida.EscreverInt(42);
            saida.FinalizarArquivo();
        }
        const std::string texto = Conteudo(nome);
        // Finds the blob by its tag 9 line. Neither the magic nor the banner line ends in 9, so
        // the first match is the tag.
        const std::size_t ini = texto.find("9\r\n");
        ASSERT_NE(ini, std::string::npos);
        const std::string esperado = std::string("9\r\n") + c.cabecalho + "\r\n";
        EXPECT_EQ(texto.substr(ini, esperado.size()), esperado);
        // Every data line is exactly 80 characters.
        std::size_t p = ini + esperado.size();
        for (std::size_t i = 0; i < c.linhas; ++i) {
            const std::size_t fim = texto.find("\r\n", p);
            EXPECT_EQ(fim - p, 80u);
            p = fim + 2;
        }
        // p now stands just past the last data line, so the next item must begin there with no
        // extra line in between.
        EXPECT_EQ(texto.substr(p, 7), "2\r\n42\r\n");

        CNativeIn entrada(nome);
        // The argument works both ways: a non-zero value on entry asks for the blob, and on
        // success it becomes the stored size. Here 1 goes in and, for example, 61 comes out.
        std::int32_t tamanho = 1;
        EXPECT_EQ(entrada.LerDados(tamanho), dados);
        EXPECT_EQ(tamanho, static_cast<std::int32_t>(c.tamanho));
        std::int32_t v = 0;
        EXPECT_TRUE(entrada.LerInt(v));
        EXPECT_EQ(v, 42);
    }
}

TEST_F(NativeTeste, BlobWithoutExpectedCountStaysUnread) {
    const std::string nome = Caminho("b.bw3");
    const auto dados = Bytes(5);
    {
        CNativeOut saida(nome);
        saida.EscreverDados(dados.data(), dados.size());
        saida.FinalizarArquivo();
    }
    CNativeIn entrada(nome);
    std::int32_t zero = 0;
    // With an expected count of zero LerDados returns empty without touching the stream, so the
    // blob is still the next item and the second call below can read it.
    EXPECT_TRUE(entrada.LerDados(zero).empty());
    EXPECT_EQ(zero, 0);
    std::int32_t tamanho = 5;
    EXPECT_EQ(entrada.LerDados(tamanho), dados);
}

TEST_F(NativeTeste, MissingBlockReturnsFalseAndLaterBlocksStillRead) {
    const std::string nome = Caminho("c.bw3");
    {
        CNativeOut saida(nome);
        saida.IniciarBloco("Pontos");
        saida.EscreverInt(1);
        saida.FinalizarBloco();
        saida.IniciarBloco("Linhas");
        saida.EscreverInt(2);
        saida.FinalizarBloco();
        saida.FinalizarArquivo();
    }
    CNativeIn entrada(nome);
    std::int32_t v = 0;
    // Blocks are looked up by name, in any order.
    EXPECT_FALSE(entrada.LerInicioBloco("Layers"));
    // A failed lookup does not close the reader: two misses in a row still let "Linhas" be found.
    EXPECT_FALSE(entrada.LerInicioBloco("linhas")); // case counts
    ASSERT_TRUE(entrada.LerInicioBloco("Linhas"));
    EXPECT_EQ(entrada.LinhaAtual(), 10); // lines counted from the magic: "Linhas" is line 10
    EXPECT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(entrada.LerFimBloco());
    ASSERT_TRUE(entrada.LerInicioBloco("Pontos"));
    EXPECT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(entrada.LerFimBloco());
    // A missing block is a normal answer, not a mismatch, so no log may appear beside the file.
    EXPECT_FALSE(fs::exists(nome + "_elog"));
}

TEST_F(NativeTeste, BlockAfterAValueFiveIsFound) {
    // A begin line right after a value line "5": the value looks like a begin tag, so the
    // lookup must still try the line after it as a begin of its own.
    const std::string nome = Caminho("cinco.bw3");
    {
        CNativeOut saida(nome);
        saida.IniciarBloco("Externo");
        // The stream now holds the lines "2", "5", "5", "Interno". Pairing the value 5 with the
        // next line would give a block named "5" and step over the true begin.
        saida.EscreverInt(5);
        saida.IniciarBloco("Interno");
        saida.EscreverInt(7);
        saida.FinalizarBloco();
        // The same trap made by a text: its line "5" also comes right before a begin tag.
        saida.EscreverTexto("5");
        saida.IniciarBloco("Depois");
        saida.FinalizarBloco();
        saida.FinalizarBloco();
        saida.FinalizarArquivo();
    }
    CNativeIn entrada(nome);
    std::int32_t v = 0;
    ASSERT_TRUE(entrada.LerInicioBloco("Interno"));
    EXPECT_EQ(entrada.LinhaAtual(), 8);
    EXPECT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(entrada.LerFimBloco());
    ASSERT_TRUE(entrada.LerInicioBloco("Depois"));
    EXPECT_TRUE(entrada.LerFimBloco());
    // Going back to the outer block after its inner ones shows that the lookup is not limited to
    // what lies ahead.
    ASSERT_TRUE(entrada.LerInicioBloco("Externo"));
    EXPECT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 5);
}

TEST_F(NativeTeste, BinaryBlocksReadInOrderOnly) {
    const std::string nome = Caminho("d.bin");
    {
        // The second argument false selects the binary form. CNativeIn is given no such hint and
        // works out the form from the file itself.
        CNativeOut saida(nome, false);
        saida.IniciarBloco("A");
        saida.EscreverInt(1);
        saida.FinalizarBloco();
        saida.IniciarBloco("B");
        saida.EscreverInt(2);
        saida.FinalizarBloco();
        saida.FinalizarArquivo();
    }
    CNativeIn entrada(nome);
    EXPECT_FALSE(entrada.ModoTexto());
    // A different name consumes that block's begin item.
    EXPECT_FALSE(entrada.LerInicioBloco("B"));
    std::int32_t v = 0;
    // The begin of "A" is already consumed, so the next item is the integer inside "A", not the
    // begin of "B". A caller that tries names in turn cannot retry a binary block it has just
    // missed.
    EXPECT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(entrada.LerFimBloco());
    EXPECT_TRUE(entrada.LerInicioBloco("B"));
    EXPECT_FALSE(entrada.PularBloco()); // text form only
}

TEST_F(NativeTeste, TypeMismatchClosesReaderAndAppendsToLog) {
    const std::string nome = ArquivoTexto("e.bw3", {"5", "Dados", "4", "abc", "7", "ENDBLK"});
    // Two passes over the same file show that the log is appended to, not replaced: it must end up
    // holding the message twice.
    for (int vez = 0; vez < 2; ++vez) {
        CNativeIn entrada(nome);
        ASSERT_TRUE(entrada.LerInicioBloco("Dados"));
        std::int32_t v = 99;
        EXPECT_FALSE(entrada.LerInt(v));
        // A failed read leaves the caller's variable as it was, so a default set beforehand
        // survives.
        EXPECT_EQ(v, 99);
        // The first mismatch closes the reader for good. Reads after it return false, even the
        // text read that would match the item, so values cannot be taken from a stream whose
        // position is in doubt.
        EXPECT_FALSE(entrada.Aberto());
        std::string s = "x";
        EXPECT_FALSE(entrada.LerTexto(s));
        EXPECT_EQ(s, "x");
        EXPECT_FALSE(entrada.LerFimBloco());
        EXPECT_FALSE(entrada.LerInicioBloco("Dados"));
    }
    const std::string linha = "Tipo de dado incompatível na linha 5. \r\n\tTipo de dado requisitado: 2\r\n"
                              "\tTipo de dado lido: 4\r\n";
    EXPECT_EQ(Conteudo(nome + "_elog"), linha + linha);
}

TEST_F(NativeTeste, BinaryMismatchReportsOffset) {
    const std::string nome = Caminho("f.bin");
    {
        CNativeOut saida(nome, false);
        saida.EscreverDouble(1.0);
        saida.FinalizarArquivo();
    }
    CNativeIn entrada(nome);
    std::int32_t v = 0;
    // The next item is a double, tag 3. Binary files have no lines, so the log gives the byte
    // offset of that tag.
    EXPECT_FALSE(entrada.LerInt(v));
    // Magic 4 + banner item (1 + 1 + 30 + 1) = offset 37.
    EXPECT_EQ(Conteudo(nome + "_elog"), "Tipo de dado incompatível no offset 37. \r\n\tTipo de dado "
                                        "requisitado: 2\r\n\tTipo de dado lido: 3\r\n");
}

TEST_F(NativeTeste, VersionWindows) {
    struct Caso {
        std::int32_t versao, menor, maior;
        bool lido;
    };
    // Fields are file version, lowest and highest version of the window, and whether its content
    // is read. -1 leaves a side open and both limits are inclusive: 44 is read in 10 to 44, but
    // skipped from 45 up or up to 30.
    for (const Caso& c : {Caso{44, 45, -1, false}, Caso{44, -1, -1, true}, Caso{44, -1, 30, false},
                          Caso{44, 10, 44, true}, Caso{24, 45, -1, true}}) {
        SCOPED_TRACE(testing::Message() << c.versao << " " << c.menor << " " << c.maior);
        const std::string nome = Caminho("g.bw3");
        {
            CNativeOut saida(nome);
            saida.EscreverInt(1);
            // Items between these two calls belong to the window. A reader whose version lies
            // outside skips them all, here an integer and a text, and goes on at the 3.
            saida.IniciarJanelaVersao(c.menor, c.maior);
            saida.EscreverInt(2);
            saida.EscreverTexto("na janela");
            saida.FinalizarJanelaVersao();
            saida.EscreverInt(3);
            saida.FinalizarArquivo();
        }
        CNativeIn entrada(nome);
        // The caller must give the version before reaching a window, since the reader decides by
        // this field whether to skip.
        entrada.VersaoArquivo = c.versao;
        std::int32_t v = 0;
        std::string s;
        ASSERT_TRUE(entrada.LerInt(v));
        EXPECT_EQ(v, 1);
        if (c.versao < 25) {
            // Files older than the windows know nothing of them: the "V" is a mismatch.
            EXPECT_FALSE(entrada.LerInt(v));
            continue;
        }
        if (c.lido) {
            ASSERT_TRUE(entrada.LerInt(v));
            EXPECT_EQ(v, 2);
            ASSERT_TRUE(entrada.LerTexto(s));
            EXPECT_EQ(s, "na janela");
        }
        // Both paths must meet here: whether the window was read or skipped, the next item is the
        // 3.
        ASSERT_TRUE(entrada.LerInt(v));
        EXPECT_EQ(v, 3);
    }
    // Format 25 carries only the lowest version.
    const std::string nome = ArquivoTexto("h.bw3", {"V", "45", "2", "5", "E", "26855007", "2", "9"});
    CNativeIn entrada(nome);
    entrada.VersaoArquivo = 25;
    std::int32_t v = 0;
    ASSERT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 9);
}

TEST_F(NativeTeste, EveryValueRoundTripsInBothForms) {
    // 127, 128 and 255 sit around the sign change of the text form, where bytes above 127 are
    // stored as negative numbers.
    const std::vector<std::uint8_t> bytes = {0, 1, 127, 128, 200, 255};
    const std::vector<std::int32_t> ints = {INT32_MIN, -1, 0, 1, 26855007, INT32_MAX};
    // The text form must keep enough digits for an exact comparison. The list includes values
    // without a short exact decimal, the smallest denormal, 5e-324, and both infinities.
    const std::vector<double> reais = {0.0,
                                       -0.0,
                                       0.1,
                                       -1.0 / 3.0,
                                       M_PI,
                                       1e308,
                                       5e-324,
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity()};
    const std::vector<float> floats = {0.0f, 0.3f, -9.0e30f, 1.17549435e-38f, 3.4e38f};
    // 254 characters is the longest text kept whole. The \xFF\x81 bytes are not valid UTF-8 and
    // must come back unchanged, as must the spaces at both ends.
    const std::vector<std::string> textos = {"", "abc", "Galpão Ç \xFF\x81", std::string(254, 'x'),
                                             " espaços nas pontas "};
    // Sizes around a whole group (3 bytes) and around one and two full lines (60 and 120 bytes),
    // where the filling and the line count change. 256 covers every byte value.
    const std::vector<std::size_t> blobs = {1, 2, 3, 59, 60, 61, 119, 120, 256};

    for (bool texto : {true, false}) {
        SCOPED_TRACE(texto ? "texto" : "binario");
        const std::string nome = Caminho(texto ? "t.bw3" : "t.bin");
        {
            CNativeOut saida(nome, texto);
            saida.IniciarBloco("Tudo");
            for (auto b : bytes)
                saida.EscreverByte(b);
            for (auto i : ints)
                saida.EscreverInt(i);
            for (auto d : reais)
                saida.EscreverDouble(d);
            // NaN is kept out of the list because it never equals itself; it needs isnan instead
            // of a comparison.
            saida.EscreverDouble(std::nan(""));
            for (auto f : floats)
                saida.EscreverDouble(f);
            for (const auto& s : textos)
                saida.EscreverTexto(s);
            saida.IniciarEntidade("Ent");
            for (auto n : blobs) {
                const auto d = Bytes(n);
                saida.EscreverDados(d.data(), d.size());
            }
            saida.FinalizarEntidade();
            saida.FinalizarBloco();
            saida.FinalizarArquivo();
            ASSERT_TRUE(saida.Fechar());
        }
        CNativeIn entrada(nome);
        ASSERT_TRUE(entrada.LerInicioBloco("Tudo"));
        for (auto b : bytes) {
            std::uint8_t v = 0;
            ASSERT_TRUE(entrada.LerByte(v));
            EXPECT_EQ(v, b);
        }
        for (auto i : ints) {
            std::int32_t v = 0;
            ASSERT_TRUE(entrada.LerInt(v));
            EXPECT_EQ(v, i);
        }
        for (auto d : reais) {
            // Starts at 1 so that a stored 0.0 has to be written into it to pass.
            double v = 1;
            ASSERT_TRUE(entrada.LerDouble(v));
            EXPECT_EQ(v, d);
            // 0.0 == -0.0 holds, so the comparison above would miss a lost minus sign.
            EXPECT_EQ(std::signbit(v), std::signbit(d));
        }
        double nan = 0;
        ASSERT_TRUE(entrada.LerDouble(nan));
        EXPECT_TRUE(std::isnan(nan));
        for (auto f : floats) {
            float v = 1;
            ASSERT_TRUE(entrada.LerFloat(v));
            // Floats go out through EscreverDouble. Widening to double is exact, so narrowing the
            // value again must give the same float, with no tolerance.
            EXPECT_EQ(v, f);
        }
        for (const auto& s : textos) {
            std::string v;
            ASSERT_TRUE(entrada.LerTexto(v));
            EXPECT_EQ(v, s);
        }
        ASSERT_TRUE(entrada.LerInicioEntidade("Ent"));
        for (auto n : blobs) {
            std::int32_t tamanho = 1;
            EXPECT_EQ(entrada.LerDados(tamanho), Bytes(n));
            EXPECT_EQ(tamanho, static_cast<std::int32_t>(n));
        }
        EXPECT_TRUE(entrada.LerFimEntidade());
        EXPECT_TRUE(entrada.LerFimBloco());
        EXPECT_FALSE(fs::exists(nome + "_elog"));
    }
}

TEST_F(NativeTeste, LongAndMultiLineTextsNeverShiftLaterItems) {
    const std::string longo = "linha1\r\nlinha2\nlinha3\r" + std::string(400, 'z');
    for (bool texto : {true, false}) {
        SCOPED_TRACE(texto ? "texto" : "binario");
        const std::string nome = Caminho("l.bw3");
        {
            CNativeOut saida(nome, texto);
            saida.IniciarBloco("Bloco com\r\nquebra");
            saida.EscreverTexto(longo);
            saida.EscreverInt(7);
            saida.FinalizarBloco();
            saida.FinalizarArquivo();
        }
        CNativeIn entrada(nome);
        // The name is looked up just as the writer received it, line break included, so callers
        // need not clean a name before asking for it.
        ASSERT_TRUE(entrada.LerInicioBloco("Bloco com\r\nquebra"));
        std::string s;
        ASSERT_TRUE(entrada.LerTexto(s));
        // Each CR and each LF becomes one space, so "\r\n" gives two. The first 22 characters come
        // from the three lines and 232 z's fill up the 254.
        EXPECT_EQ(s, ("linha1  linha2 linha3 " + std::string(400, 'z')).substr(0, 254));
        std::int32_t v = 0;
        // The integer is still in its place: neither the replaced line breaks nor the cut left a
        // piece of the text to be read as an item.
        ASSERT_TRUE(entrada.LerInt(v));
        EXPECT_EQ(v, 7);
        EXPECT_TRUE(entrada.LerFimBloco());
    }
}

TEST_F(NativeTeste, ReaderBoundsTextsAndAcceptsLineFeedsAlone) {
    // A foreign file: LF line ends and a line longer than any field.
    const std::string nome = ArquivoTexto(
        "m.bw3", {"4", std::string(300, 'q'), "4", "abcdefghij", "2", "  12 \t", "3", "+1e3 "}, "\n");
    CNativeIn entrada(nome);
    std::string s;
    ASSERT_TRUE(entrada.LerTexto(s));
    // The characters beyond 254 are dropped with their line. If they stayed, the next read would
    // meet them where it expects a tag.
    EXPECT_EQ(s, std::string(254, 'q'));
    char campo[5];
    // The size counts the ending NUL: a field of 5 takes 4 characters of "abcdefghij" and the rest
    // of the line is discarded.
    ASSERT_TRUE(entrada.LerTextoTam(campo, sizeof campo));
    EXPECT_STREQ(campo, "abcd");
    std::int32_t v = 0;
    // Blanks around a number and a leading plus sign are accepted; only other leftovers make it
    // invalid.
    ASSERT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 12);
    double d = 0;
    ASSERT_TRUE(entrada.LerDouble(d));
    EXPECT_EQ(d, 1000.0);
}

// A number the line does not end with is cut short ("1,5" from an editor set to a decimal
// comma, a NUL inside it): refused, the line named, never read as its first digits.
TEST_F(NativeTeste, NumeroCortadoRecusadoNomeandoALinha) {
    const struct {
        const char* tag;
        // The length is given because a NUL would end the string early. "1\0" and "5" are separate
        // literals since "\05" would be read as one octal character.
        std::string valor;
    } casos[] = {{"2", "12xyz"}, {"2", "1,5"}, {"2", std::string("1\0" "5", 3)}, {"1", "1 2"},
                 {"3", "1,5"},   {"3", std::string("1\0.5", 4)}, {"3", "1.5e"}, {"3", "0x1p3z"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.valor);
        const std::string nome = ArquivoTexto("c.bw3", {"5", "B", "2", "1", c.tag, c.valor, "2", "3"});
        CNativeIn entrada(nome);
        std::int32_t um = 0;
        ASSERT_TRUE(entrada.LerInicioBloco("B"));
        ASSERT_TRUE(entrada.LerInt(um));
        std::uint8_t b = 0;
        std::int32_t i = 0;
        double d = 0;
        // The tag picks the matching read, so the type agrees and only the value can cause the
        // refusal.
        const bool lido = c.tag[0] == '1' ? entrada.LerByte(b) : c.tag[0] == '2' ? entrada.LerInt(i) : entrada.LerDouble(d);
        EXPECT_FALSE(lido);
        // Counted from the file's first line, the magic and the banner's: the value is line 8.
        EXPECT_EQ(entrada.Erro().rfind("Dado inválido na linha 8: ", 0), 0u) << entrada.Erro();
        // A valid integer follows, but a bad value stops the reader just as a wrong type does.
        EXPECT_FALSE(entrada.LerInt(i));
    }
}

TEST_F(NativeTeste, SkipsNestedBlocks) {
    const std::string nome = Caminho("n.bw3");
    {
        CNativeOut saida(nome);
        saida.IniciarBloco("Fora");
        saida.EscreverInt(1);
        saida.IniciarEntidade("E1");
        // A text that merely looks like an end word: skipping has to go by tags, not by finding
        // ENDBLK in the data.
        saida.EscreverTexto("ENDBLK?");
        saida.FinalizarEntidade();
        saida.IniciarBloco("Dentro");
        saida.FinalizarBloco();
        saida.FinalizarBloco();
        saida.IniciarBloco("Depois");
        saida.EscreverInt(5);
        saida.FinalizarBloco();
        saida.FinalizarArquivo();
    }
    CNativeIn entrada(nome);
    ASSERT_TRUE(entrada.LerInicioBloco("Fora"));
    // Called inside "Fora", it passes the integer, the entity and the whole of "Dentro", then
    // consumes the end of "Fora" itself. Stopping at the first end item would leave the reader
    // still inside "Fora".
    ASSERT_TRUE(entrada.PularBloco());
    ASSERT_TRUE(entrada.LerInicioBloco("Depois"));
    std::int32_t v = 0;
    EXPECT_TRUE(entrada.LerInt(v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(entrada.LerFimBloco());
    EXPECT_FALSE(entrada.PularBloco()); // nothing left to close
}

TEST_F(NativeTeste, BlocosEmQualquerOrdemDeixamPosicaoELinhaDoArquivo) {
    // The lookup indexes the file once: every block, read in any order and again, must leave
    // the reader exactly where a scan from the start would (line count and bytes left), a
    // value "5" before a begin must not hide it, and a missed block leaves the reader at the end.
    for (const std::string fim : {"\r\n", "\n"}) {
        SCOPED_TRACE(fim == "\n" ? "LF" : "CR LF");
        const std::vector<std::string> linhas = {
            "5", "Pontos", "2", "5",                   // value 5 right before a begin
            "5", "Linhas", "4", "5", "7", "ENDBLK",     // text "5" inside
            "7", "ENDBLK", "5", "Cargas", "3", "2.5", "7", "ENDBLK", "255", "EOF"};
        const std::string nome = ArquivoTexto("ordem.bw3", linhas, fim);
        const std::string conteudo = Conteudo(nome);
        CNativeIn entrada(nome);
        struct Caso {
            const char* bloco;
            int indice; // of its begin in `linhas`; magic and banner are lines 1 and 2
        };
        for (const Caso& c : {Caso{"Cargas", 12}, Caso{"Linhas", 4}, Caso{"Pontos", 0}, Caso{"Cargas", 12}}) {
            SCOPED_TRACE(c.bloco);
            ASSERT_TRUE(entrada.LerInicioBloco(c.bloco));
            EXPECT_EQ(entrada.LinhaAtual(), c.indice + 4); // through the name line
            // The leading line end ties the "5" to the start of a line, so the search finds a
            // begin tag and its name, not the end of some longer value.
            const std::string inicio = fim + "5" + fim + c.bloco + fim;
            const std::int64_t depois = static_cast<std::int64_t>(conteudo.find(inicio) + inicio.size());
            EXPECT_EQ(entrada.BytesRestantes(), static_cast<std::int64_t>(conteudo.size()) - depois);
        }
        std::int32_t v = 0;
        double d = 0;
        // The last lookup was "Cargas", so its value 2.5 is next. This shows that the position,
        // not just the counters, was restored.
        EXPECT_TRUE(entrada.LerDouble(d));
        EXPECT_EQ(d, 2.5);
        EXPECT_FALSE(entrada.LerInicioBloco("Layers"));
        // A miss counts every line: 20 from the list plus magic and banner, 22 in all.
        EXPECT_EQ(entrada.LinhaAtual(), static_cast<int>(linhas.size()) + 2);
        EXPECT_EQ(entrada.BytesRestantes(), 0);
        ASSERT_TRUE(entrada.LerInicioBloco("Pontos"));
        EXPECT_TRUE(entrada.LerInt(v));
        EXPECT_EQ(v, 5);
        ASSERT_TRUE(entrada.LerInicioBloco("Linhas"));
        std::string s;
        EXPECT_TRUE(entrada.LerTexto(s));
        EXPECT_EQ(s, "5");
        EXPECT_TRUE(entrada.LerFimBloco());
        // The end of "Pontos" and all of "Cargas" still lie ahead, yet the call must succeed: it
        // does not need the end-of-file item to come next.
        EXPECT_TRUE(entrada.LerFimArquivo());
        EXPECT_FALSE(fs::exists(nome + "_elog"));
    }
}

TEST_F(NativeTeste, FilesThatAreNotStreams) {
    Gravar(Caminho("x.bw3"), "XXXX4\r\nabc\r\n5\r\nDados\r\n");
    Gravar(Caminho("curto.bw3"), "TE");
    // A wrong magic, a file shorter than the magic and a missing file all give a closed reader.
    // Its calls fail quietly and leave the expected count at 4.
    for (const char* n : {"x.bw3", "curto.bw3", "nao-existe.bw3"}) {
        SCOPED_TRACE(n);
        CNativeIn entrada(Caminho(n));
        EXPECT_FALSE(entrada.Aberto());
        EXPECT_FALSE(entrada.LerInicioBloco("Dados"));
        std::int32_t tamanho = 4;
        EXPECT_TRUE(entrada.LerDados(tamanho).empty());
        EXPECT_EQ(tamanho, 4);
    }
    EXPECT_FALSE(fs::exists(Caminho("x.bw3_elog")));
}

// Every prefix of a valid file, and files with damaged blob headers, fail cleanly.
TEST_F(NativeTeste, TruncatedAndDamagedFilesFailCleanly) {
    for (bool texto : {true, false}) {
        SCOPED_TRACE(texto ? "texto" : "binario");
        const std::string inteiro = Caminho("inteiro");
        const auto dados = Bytes(130);
        {
            CNativeOut saida(inteiro, texto);
            saida.IniciarBloco("B");
            saida.EscreverInt(123456);
            saida.EscreverDouble(2.5);
            saida.EscreverTexto("texto");
            saida.EscreverInt(130);
            saida.EscreverDados(dados.data(), dados.size());
            saida.FinalizarBloco();
            saida.FinalizarArquivo();
        }
        const std::string completo = Conteudo(inteiro);
        // The shortest prefix that still holds the end of the block.
        const std::size_t minimo = texto ? completo.find("ENDBLK") + 6 : completo.size() - 1;
        const std::string nome = Caminho("cortado");
        // Cuts the file at every length from 0 to one byte short, so each item is broken at each
        // of its bytes.
        for (std::size_t n = 0; n < completo.size(); ++n) {
            Gravar(nome, completo.substr(0, n));
            CNativeIn entrada(nome);
            std::int32_t i = 0, tamanho = 0;
            double d = 0;
            std::string s;
            std::vector<std::uint8_t> lidos;
            // Values are judged only when the whole chain succeeds. A cut inside "130" may well
            // read as 13, but the blob is then missing and the chain fails. The count read just
            // before the blob is the one passed to LerDados.
            const bool ok = entrada.LerInicioBloco("B") && entrada.LerInt(i) && entrada.LerDouble(d) &&
                            entrada.LerTexto(s) && entrada.LerInt(tamanho) &&
                            !(lidos = entrada.LerDados(tamanho)).empty() && entrada.LerFimBloco();
            // A prefix may lose only the end-of-file item; otherwise nothing wrong is read.
            if (ok) {
                EXPECT_EQ(i, 123456);
                EXPECT_EQ(d, 2.5);
                EXPECT_EQ(s, "texto");
                EXPECT_EQ(lidos, dados);
                EXPECT_GE(n, minimo);
            }
        }
    }

    // Sizes the file cannot hold are refused before anything is allocated.
    const std::string linhaBoa = std::string(80, 'A');
    for (const auto& linhas :
         std::vector<std::vector<std::string>>{{"9", "S=2000000000 L=33333334", linhaBoa},
                                               {"9", "S=-5 L=1", linhaBoa},
                                               {"9", "L=1", linhaBoa},
                                               {"9", "S=3 L=1", "AB!D" + linhaBoa.substr(4)},
                                               {"9", "S=6 L=1", "ABC"},
                                               // fewer lines than the size needs
                                               {"9", "S=70 L=1", linhaBoa, linhaBoa}}) {
        SCOPED_TRACE(linhas[1]);
        const std::string nome = ArquivoTexto("dano.bw3", linhas);
        CNativeIn entrada(nome);
        std::int32_t tamanho = 10;
        EXPECT_TRUE(entrada.LerDados(tamanho).empty());
        // On failure the expected count stays as given, so it cannot be mistaken for the size of
        // data that was read.
        EXPECT_EQ(tamanho, 10);
        EXPECT_FALSE(entrada.Aberto());
    }
    // Binary: a count beyond the end of the file.
    std::string bin = "BINA";
    // A banner item made by hand: tag 4, a length of 2 that counts the NUL, then "x" and the NUL.
    // The explicit 4 keeps that NUL in the string.
    bin += std::string("\x04\x02x\0", 4);
    // Tag 9 with a count of 2147483647, lowest byte first, while only three bytes follow. The
    // caller expects exactly those three, yet the blob must still be refused.
    bin += std::string("\x09\xFF\xFF\xFF\x7F", 5);
    bin += "abc";
    Gravar(Caminho("dano.bin"), bin);
    CNativeIn entrada(Caminho("dano.bin"));
    std::int32_t tamanho = 3;
    EXPECT_TRUE(entrada.LerDados(tamanho).empty());
    EXPECT_EQ(tamanho, 3);
    EXPECT_FALSE(entrada.Aberto());
}

TEST_F(NativeTeste, WriterKeepsTheTargetUnlessTheWholeStreamWasWritten) {
    const std::string nome = Caminho("p.bw3");
    Gravar(nome, "anterior");
    {
        CNativeOut saida(nome);
        saida.IniciarBloco("Dados");
        saida.EscreverInt(1);
        // No end-of-file item: the stream is incomplete.
    }
    // Leaving the scope without FinalizarArquivo discards the new stream, so the old content must
    // still be there.
    EXPECT_EQ(Conteudo(nome), "anterior");

    {
        // A write that fails (the file-size limit stands in for a full disk).
        rlimit antigo{};
        ::getrlimit(RLIMIT_FSIZE, &antigo);
        rlimit novo = antigo;
        // Only the soft limit is lowered, so the old one can be put back. It holds for the whole
        // process and must be restored before anything else writes. 5000 bytes become 84 lines of
        // 82 characters, far beyond 200.
        novo.rlim_cur = 200;
        ::setrlimit(RLIMIT_FSIZE, &novo);
        CNativeOut saida(nome);
        const auto dados = Bytes(5000);
        saida.EscreverDados(dados.data(), dados.size());
        saida.FinalizarArquivo();
        // Closing while the limit still holds forces buffered output to fail here. The false
        // result is the caller's only sign that the target was not replaced.
        EXPECT_FALSE(saida.Fechar());
        ::setrlimit(RLIMIT_FSIZE, &antigo);
    }
    EXPECT_EQ(Conteudo(nome), "anterior");

    CNativeOut semPasta(Caminho("nao/existe.bw3"));
    EXPECT_FALSE(semPasta.Aberto());
    // Writing to a writer that failed to open is allowed and does nothing, so callers may check
    // just the result of Fechar.
    semPasta.EscreverInt(1);
    semPasta.FinalizarArquivo();
    EXPECT_FALSE(semPasta.Fechar());
    EXPECT_FALSE(fs::exists(Caminho("nao")));
}

TEST_F(NativeTeste, ProgressWindow) {
    const std::string nome = Caminho("q.bw3");
    {
        CNativeOut saida(nome, true, true);
        // Must be set before the blocks are written: the gauge is the share of this number already
        // done, for example 3 of 8 gives 37.
        saida.BlocosPrevistos = 8;
        for (int i = 0; i < 8; ++i) {
            saida.IniciarBloco("B");
            saida.FinalizarBloco();
        }
        saida.FinalizarArquivo();
    }
    // 12, 25, 37, 50, ...: each step is more than 3, so every one is shown.
    EXPECT_EQ(progresso_.Eventos,
              (std::vector<std::string>{"Iniciar Salvando arquivo...", "Gauge 0", "Gauge 12", "Gauge 25",
                                        "Gauge 37", "Gauge 50", "Gauge 62", "Gauge 75", "Gauge 87",
                                        "Gauge 100", "Fechar"}));

    progresso_.Eventos.clear();
    {
        // Without the third argument the writer reports no progress, even with a recorder
        // installed.
        CNativeOut semProgresso(Caminho("r.bw3"));
        semProgresso.IniciarBloco("B");
        semProgresso.FinalizarArquivo();
    }
    EXPECT_TRUE(progresso_.Eventos.empty());

    {
        CNativeIn entrada(nome);
        ASSERT_TRUE(entrada.LerInicioBloco("B"));
        ASSERT_TRUE(entrada.LerFimBloco());
    }
    // Reading shows progress without being asked. Only the first and last events are fixed; the
    // gauge values between them are left open.
    ASSERT_GE(progresso_.Eventos.size(), 3u);
    EXPECT_EQ(progresso_.Eventos.front(), "Iniciar Abrindo arquivo...");
    EXPECT_EQ(progresso_.Eventos.back(), "Fechar");
}

TEST(ProgressoTeste, GaugeMovesOnlyBeyondThreePercent) {
    CProgressoGravador p;
    p.DefinirProgresso(50); // not shown yet: the gauge moves, nothing is shown
    // After the start at 10, 11 to 13 stay below the step; 15 moves, 18 does not (3 from 15).
    p.Iniciar("Aguarde...", 10);
    // 19 is 4 beyond 15 and moves the gauge, 40 moves it again, and 38 goes back and is ignored.
    // The top is 100, recorded once although both 150 and 101 are asked for.
    for (int v : {11, 12, 13, 15, 18, 19, 40, 38, 150})
        p.DefinirProgresso(v);
    p.DefinirGauge(101);
    // DefinirGauge is not held to the step: going from 100 back to 99 is recorded.
    p.DefinirGauge(99);
    p.Fechar();
    // The second close must add no event, so closing twice is allowed.
    p.Fechar();
    EXPECT_EQ(p.Eventos,
              (std::vector<std::string>{"Gauge 50", "Iniciar Aguarde...", "Gauge 10", "Gauge 15",
                                        "Gauge 19", "Gauge 40", "Gauge 100", "Gauge 99", "Fechar"}));
}

TEST(MensagensTeste, BackspaceAppendsToTheLastLine) {
    CGravadorMensagens g;
    EscritorMensagem nenhum;
    // An empty writer is a valid argument: the message is dropped and nothing fails.
    EscreverMensagem(nenhum, "silêncio");
    const EscritorMensagem escritor = g.Escritor();
    // With no earlier line to join, a text starting with a backspace begins a line of its own,
    // without the backspace.
    EscreverMensagem(escritor, "\bsozinha");
    EscreverMensagem(escritor, "Altura:");
    EscreverMensagem(escritor, "\b(3)");
    EXPECT_EQ(g.Linhas, (std::vector<std::string>{"sozinha", "Altura:(3)"}));
    // Textos counts every message received, Linhas the lines after joining: three messages make
    // two lines.
    EXPECT_EQ(g.Textos.size(), 3u);
}

} // namespace

namespace {

// The log beside a damaged file is someone else's to plant: a link, a FIFO or a second name
// of another file gets nothing, and the line read from the file reaches the log without its
// control characters.
TEST_F(NativeTeste, MismatchLogIsNeverWrittenThroughALinkAndHoldsNoControlCharacters) {
    const std::string alheio = Caminho("alheio.txt");
    struct Caso {
        const char* nome;
        // Puts something at the log's path before the reader runs. It returns void because
        // ASSERT_EQ, used in the FIFO case, needs a void function.
        std::function<void(const std::string&)> plantar;
    };
    const Caso casos[] = {
        {"link", [&](const std::string& log) { fs::create_symlink(alheio, log); }},
        {"link para nada", [&](const std::string& log) { fs::create_symlink(Caminho("nada"), log); }},
        {"fifo", [](const std::string& log) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); }},
        {"outro nome", [&](const std::string& log) { fs::create_hard_link(alheio, log); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Written anew in each round, so that one case cannot affect the check of the next.
        Gravar(alheio, "de outra pessoa");
        const std::string nome = ArquivoTexto("p.bw3", {"5", "Dados", "4", "abc"});
        const std::string log = nome + "_elog";
        // The planting calls fail if the name is already taken, so it has to be free first.
        fs::remove(log);
        caso.plantar(log);
        {
            CNativeIn entrada(nome);
            ASSERT_TRUE(entrada.LerInicioBloco("Dados"));
            std::int32_t v = 0;
            // The mismatch is what makes the reader want its log. The refused log must change
            // nothing for the caller: the read fails and the reader closes as usual. Opening a
            // FIFO that nobody reads could also block, which would hang the test here.
            EXPECT_FALSE(entrada.LerInt(v));
            EXPECT_FALSE(entrada.Aberto());
        }
        EXPECT_EQ(Conteudo(alheio), "de outra pessoa");
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(fs::exists(Caminho("nada")));
        fs::remove(log);
    }

    // The tag line starts with a valid 4 but carries ESC, BEL, a CR inside the line, DEL and a
    // tab. The log quotes the line itself, not a parsed number, so these characters would reach
    // it.
    const std::string nome = ArquivoTexto("c.bw3", {"5", "Dados", "4\x1b]0;x\x07\r\x7f\tfim"});
    {
        CNativeIn entrada(nome);
        ASSERT_TRUE(entrada.LerInicioBloco("Dados"));
        std::int32_t v = 0;
        EXPECT_FALSE(entrada.LerInt(v));
    }
    // Each control character becomes one question mark: ESC gives the first, then BEL, CR, DEL and
    // tab give the four before "fim". Printable characters such as "]0;x" stay.
    EXPECT_EQ(Conteudo(nome + "_elog"), "Tipo de dado incompatível na linha 5. \r\n\tTipo de dado requisitado: 2\r\n"
                                        "\tTipo de dado lido: 4?]0;x????fim\r\n");
}

} // namespace
