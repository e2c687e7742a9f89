// String list: lines, name=value access, sorting and duplicates, text forms, files.
#include "ListaTextos.h"

#include "Arquivos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace plat;
using Linhas = std::vector<std::string>;

namespace {

// Add on a list that is not sorted appends, so the result holds the lines in the order given,
// repeats included.
ListaTextos Lista(const Linhas& linhas) {
    ListaTextos l;
    for (const auto& s : linhas)
        l.Add(s);
    return l;
}

} // namespace

TEST(ListaTextos, LinhasIndexadasEBuscaSemCaixa) {
    ListaTextos l = Lista({"Estado1", "AÇÃO", "x"});
    EXPECT_EQ(l.Add("Estado1"), 3); // unsorted lists keep duplicates
    l.Insert(1, "Peso próprio");
    // An index equal to Count() is valid and appends; one past it throws, as checked below.
    l.Insert(l.Count(), "fim");
    EXPECT_EQ(l.Linhas(), (Linhas{"Estado1", "Peso próprio", "AÇÃO", "x", "Estado1", "fim"}));
    // Case folding covers accented letters, so "ação" finds "AÇÃO", but "acao" does not: the
    // accent still counts.
    EXPECT_EQ(l.IndexOf("ação"), 2);
    EXPECT_EQ(l.IndexOf("ESTADO1"), 0);
    EXPECT_EQ(l.IndexOf("acao"), -1);
    l.Delete(0);
    EXPECT_EQ(l.IndexOf("estado1"), 3);
    l[0] = "Vento";
    EXPECT_EQ(l[0], "Vento");

    EXPECT_THROW(l.Delete(l.Count()), ErroListaTextos);
    EXPECT_THROW(l.Delete(-1), ErroListaTextos);
    EXPECT_THROW(l.Insert(l.Count() + 1, "a"), ErroListaTextos);
    // The three refused calls changed nothing: six lines less the one deleted leaves five.
    EXPECT_EQ(l.Count(), 5);
}

TEST(ListaTextos, OrdenadaComRegrasDeDuplicatas) {
    ListaTextos l = Lista({"b", "A", "c"});
    l.SetSorted(true);
    EXPECT_EQ(l.Linhas(), (Linhas{"A", "b", "c"}));
    // In a sorted list Add returns where the line landed: "Ba" goes after "b" and before "c",
    // hence 2.
    EXPECT_EQ(l.Add("Ba"), 2);
    EXPECT_EQ(l.Add("a"), 0); // accepted, before the equal line already there
    EXPECT_EQ(l.Linhas(), (Linhas{"a", "A", "b", "Ba", "c"}));
    EXPECT_EQ(l.IndexOf("B"), 2);
    EXPECT_EQ(l.IndexOf("bb"), -1);
    int pos = -1;
    EXPECT_FALSE(l.Find("bb", pos));
    // On a miss Find still sets the position where the text would be inserted: "bb" belongs
    // between "Ba" (3) and "c" (4), so 4.
    EXPECT_EQ(pos, 4);
    // A sorted list refuses a position chosen by the caller, even a valid index, since it could
    // break the order.
    EXPECT_THROW(l.Insert(0, "z"), ErroListaTextos);

    l.SetDuplicatas(ListaTextos::Duplicatas::Ignorar);
    EXPECT_EQ(l.Add("C"), 4); // the position of the line already there
    EXPECT_EQ(l.Count(), 5);

    l.SetDuplicatas(ListaTextos::Duplicatas::Erro);
    EXPECT_THROW(l.Add("BA"), ErroListaTextos);
    EXPECT_EQ(l.Count(), 5);
    // Erro rejects only lines that compare equal without case; a new line still goes in at its
    // sorted place.
    EXPECT_EQ(l.Add("d"), 5);

    // Sorting keeps equal lines in their order.
    ListaTextos m = Lista({"x", "B", "b", "a", "B"});
    m.Sort();
    EXPECT_EQ(m.Linhas(), (Linhas{"a", "B", "b", "B", "x"}));
}

TEST(ListaTextos, NomeIgualValor) {
    ListaTextos l = Lista({"Nome=Galpão", "sem igual", "a=b=c", "=vazio", "NOME=segundo"});
    EXPECT_EQ(l.Value("nome"), "Galpão"); // the first line with that name
    // Only the first "=" splits the line, so "a=b=c" is name "a" with value "b=c".
    EXPECT_EQ(l.Value("A"), "b=c");
    EXPECT_EQ(l.Value("sem igual"), "");
    EXPECT_EQ(l.IndexOfName("sem igual"), -1);
    // "=vazio" has an empty name and matches; "sem igual" at 1 has no name at all and is passed
    // over, although Name(1) also returns "".
    EXPECT_EQ(l.IndexOfName(""), 3);
    EXPECT_EQ(l.Name(1), "");
    EXPECT_EQ(l.ValueFromIndex(1), "");
    EXPECT_EQ(l.Name(2), "a");
    EXPECT_EQ(l.ValueFromIndex(3), "vazio");

    l.SetValue("NoMe", "Casa"); // replaced in place
    l.SetValue("novo", "1");    // appended
    l.SetValue("a", "");        // removed
    l.SetValue("ausente", "");  // nothing
    // The replaced line takes the caller's spelling of the name, and the later "NOME=segundo" is
    // untouched because only the first match changes.
    EXPECT_EQ(l.Linhas(), (Linhas{"NoMe=Casa", "sem igual", "=vazio", "NOME=segundo", "novo=1"}));

    ListaTextos o = Lista({"b=2", "d=4"});
    o.SetSorted(true);
    o.SetValue("c", "3");
    o.SetValue("B", "9"); // may move: stays in order
    EXPECT_EQ(o.Linhas(), (Linhas{"B=9", "c=3", "d=4"}));
}

TEST(ListaTextos, TextoComQuebrasDeLinha) {
    const struct {
        std::string_view texto;
        Linhas linhas;
    } casos[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\rc\n", {"a", "b", "c"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {std::string_view("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    // A break ends a line rather than separating two, so a final one adds no empty line. "\n\r"
    // counts as two breaks, unlike "\r\n". The NUL case passes its length explicitly, as a plain
    // literal would stop at the NUL.
    for (const auto& c : casos) {
        ListaTextos l;
        // This line must vanish in each case, even for the empty text: SetText replaces the
        // contents.
        l.Add("antigo");
        l.SetText(c.texto);
        EXPECT_EQ(l.Linhas(), c.linhas) << c.texto;
    }
    EXPECT_EQ(Lista({"a", "", "ç"}).Text(), "a\r\n\r\nç\r\n");
    EXPECT_EQ(ListaTextos().Text(), "");
}

TEST(ListaTextos, TextoComVirgulas) {
    const Linhas linhas{"a", "b c", "d,e", "q\"t", "", "ção", "\t"};
    const ListaTextos l = Lista(linhas);
    // Items holding a space, comma, quote or tab are quoted, and an inner quote is doubled. An
    // empty item between others stays bare.
    EXPECT_EQ(l.CommaText(), "a,\"b c\",\"d,e\",\"q\"\"t\",,ção,\"\t\"");
    ListaTextos volta;
    volta.SetCommaText(l.CommaText());
    EXPECT_EQ(volta.Linhas(), linhas);

    // A lone empty line needs the quotes, because empty text reads back as no lines at all.
    EXPECT_EQ(Lista({""}).CommaText(), "\"\"");
    const struct {
        std::string_view texto;
        Linhas linhas;
    } casos[] = {
        {"", {}},
        {"\"\"", {""}},
        {"a b,  c ,d,", {"a", "b", "c", "d", ""}},
        {"a,,b", {"a", "", "b"}},
        {"a, ", {"a"}},
        {"  \"x, y\"z", {"x, y", "z"}},
        {"\"sem fim", {"sem fim"}},
    };
    // Spaces separate items just as commas do. A comma at the very end adds an empty item, but "a,
    // " does not. A closing quote ends its item, so "z" becomes the next one, and an unclosed
    // quote runs to the end of the text.
    for (const auto& c : casos) {
        ListaTextos m;
        m.SetCommaText(c.texto);
        EXPECT_EQ(m.Linhas(), c.linhas) << c.texto;
    }
}

class ListaTextosArquivo : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folder.
        pasta_ = std::filesystem::temp_directory_path() /
                 ("qm-listatextos-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A reused process id could find a folder left by an interrupted run.
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(pasta_);
    }
    void TearDown() override { std::filesystem::remove_all(pasta_); }
    std::string Caminho(std::string_view nome) const { return CaminhoAnsi(pasta_) + "/" + std::string(nome); }

    std::filesystem::path pasta_;
};

TEST_F(ListaTextosArquivo, GravaELeEmWindows1252ComCrLf) {
    const std::string arquivo = Caminho("Galpão.txt");
    const ListaTextos l = Lista({"Nome=Galpão", "", "Ações"});
    ASSERT_TRUE(l.SaveToFile(arquivo));
    std::string bytes;
    ASSERT_TRUE(LerArquivoInteiro(arquivo, bytes));
    // One byte per accented character. The literal is split after \xF5 because the "e" that
    // follows would be read as another hex digit.
    EXPECT_EQ(bytes, "Nome=Galp\xE3o\r\n\r\nA\xE7\xF5"
                     "es\r\n");
    // The name reached the file system as UTF-8.
    EXPECT_TRUE(std::filesystem::exists(pasta_ / u8"Galpão.txt"));

    ListaTextos lida;
    ASSERT_TRUE(lida.LoadFromFile(arquivo));
    EXPECT_EQ(lida.Linhas(), l.Linhas());

    // Written as raw bytes, bypassing SaveToFile, to show that loading also takes bare LF line
    // ends.
    ASSERT_TRUE(GravarArquivoInteiro(Caminho("lf.txt"), "um\ndois\n"));
    ASSERT_TRUE(lida.LoadFromFile(Caminho("lf.txt")));
    EXPECT_EQ(lida.Linhas(), (Linhas{"um", "dois"}));
}

TEST_F(ListaTextosArquivo, FalhasNaoPerdemNada) {
    ListaTextos l = Lista({"fica"});
    EXPECT_FALSE(l.LoadFromFile(Caminho("nao existe.txt")));
    // A failed load must leave the lines already held, not an empty list.
    EXPECT_EQ(l.Linhas(), Linhas{"fica"});
    EXPECT_FALSE(l.SaveToFile(Caminho("pasta que falta/x.txt")));
}
