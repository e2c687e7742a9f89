// Display options: their starting values and the keyed access of the preferences and layer
// forms.
#include <cstring>

#include "Gfx3DTeste.h"
#include "JanelaGravadora.h"

namespace {
// The templated constructor takes each field in its own type and casts it to double, so that bool,
// integer and float fields fit in one table. Without the explicit cast, brace initialisation of
// mixed types would be refused as narrowing.
struct CasoInicial {
    CasoInicial(const char* c, auto v, double e) : campo(c), valor(static_cast<double>(v)), esperado(e) {}
    const char* campo;
    double valor;
    double esperado;
};
} // namespace

// The comparison is exact, so a fractional row must be written in the precision of its field.
// FatorDiagrama expects 0.1f, which widens to about 0.1000000015 and is not equal to the double
// 0.1.
TEST(Exibir, ValoresIniciais) {
    const CExibir e;
    const CasoInicial casos[] = {
        {"Coordenadas", e.Coordenadas, 0},
        {"Eixos", e.Eixos, 1},
        {"NumNos", e.NumNos, 0},
        {"NumBarras", e.NumBarras, 0},
        {"NumLig", e.NumLig, 0},
        {"MarcaPontos", e.MarcaPontos, 1},
        {"ExibirDR", e.ExibirDR, 1},
        {"CurSize", e.CurSize, 10},
        {"ModoElastico", e.ModoElastico, 0},
        {"ElasticoDesenhado", e.ElasticoDesenhado, 0},
        {"Sombra", e.Sombra, 0},
        {"Vinculos", e.Vinculos, 1},
        {"EcoMensagens", e.EcoMensagens, 1},
        {"ValorCC", e.ValorCC, 0},
        {"ValorCD", e.ValorCD, 0},
        {"NomePerfil", e.NomePerfil, 0},
        {"ExibirSecao", e.ExibirSecao, 0},
        {"PercentualDim", e.PercentualDim, 0},
        {"DimCor", e.DimCor, 0},
        {"DimPerc", e.DimPerc, 1},
        {"Proj", e.Proj, 0},
        {"Deformada", e.Deformada, 0},
        {"FatorDeform", e.FatorDeform, 1.0},
        {"AbrirModoAntigo", e.AbrirModoAntigo, 0},
        {"Backup", e.Backup, 1},
        {"BarraSaliente", e.BarraSaliente, -1},
        {"NoSaliente", e.NoSaliente, -1},
        {"EstiloDiagrama", e.EstiloDiagrama, 0},
        {"DistanciaEntreLinhasDiagrama", e.DistanciaEntreLinhasDiagrama, 10},
        {"ExibirDiagramas", e.ExibirDiagramas, 0},
        {"ExibirRelatorio", e.ExibirRelatorio, 0},
        {"VerificarFlecha", e.VerificarFlecha, 0},
        {"FatorDiagrama", e.FatorDiagrama, 0.1f},
        {"DesenharTextos", e.DesenharTextos, 1},
    };
    // Every row fails on the same source line, so the field name in the message is what tells the
    // rows apart.
    for (const auto& c : casos)
        EXPECT_EQ(c.valor, c.esperado) << c.campo;
    EXPECT_EQ(e.Fonte.Name, "MS Sans Serif");
    EXPECT_EQ(e.Fonte.Size, 8);
    EXPECT_EQ(e.Fonte.Color, plat::clWindowText);
    // The second font has no defaults of its own: it starts equal to a value-initialised
    // plat::Fonte, unlike Fonte, whose name, size and colour are checked above.
    EXPECT_EQ(e.Fonte2, plat::Fonte{});
}

// Each test gets a new view, so an option set in one test cannot reach another.
class Opcoes : public Gfx3DTeste {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the view is built on a prepared environment.
        Gfx3DTeste::SetUp();
        v = std::make_unique<CGfx3D>(nullptr);
    }
    void TearDown() override {
        // The view goes before the base tears down. Left to the fixture's destructor, it would
        // outlive what the base undoes, since members are destroyed only after TearDown has
        // returned.
        v.reset();
        Gfx3DTeste::TearDown();
    }
    // Reads through the overload that returns an optional. A key without an answer fails the test
    // but yields "?", so the optional is not dereferenced empty and the remaining rows still run.
    std::string Obter(const char* chave) {
        std::optional<std::string> s = v->ObterOpcao(chave);
        EXPECT_TRUE(s.has_value()) << chave;
        return s.value_or("?");
    }
    std::unique_ptr<CGfx3D> v;
};

// Every key: a value set, what the target holds, and the text read back.
TEST_F(Opcoes, CadaChaveDefinidaEObtida) {
    // The target is read straight from the field as well as through the key, because a wrong field
    // used alike by the set and the get would still give the right text back.
    struct Caso {
        const char* chave;
        const char* valor;
        std::function<double(CGfx3D&)> alvo;
        double esperado;
        const char* lido;
    };
    // The text read back is not always the text set. On/off keys turn any number but zero into 1,
    // so "5" gives "1", and 12.9 is cut to 12. Real numbers are rounded per key: 0.12345 gives
    // "0.123" and 3.456 gives "3.46". MaxPerc gives "0.9" for 0.95, because the nearest float is
    // about 0.94999999. Font.Color is held unsigned: -16777208 is 0xFF000008.
    const Caso casos[] = {
        {"DesenharDeformadaIgnorandoLayersInvisiveis", "5",
         [](CGfx3D& g) { return g.Exibir->DesenharDeformadaIgnorandoLayersInvisiveis; }, 1, "1"},
        {"ExibirValoresDosDiagramasPequenos", " 7 ",
         [](CGfx3D& g) { return g.Exibir->ExibirValoresDosDiagramasPequenos; }, 1, "1"},
        {"FatorParaExibirValorDiagramaPequeno", "0.12345",
         [](CGfx3D& g) { return g.Exibir->FatorParaExibirValorDiagramaPequeno; }, 0.12345f, "0.123"},
        {"TamanhoDiagrama", "2.5", [](CGfx3D& g) { return g.Exibir->TamanhoDiagrama; }, 2.5, "2.5"},
        {"EstiloDiagrama", "-3", [](CGfx3D& g) { return g.Exibir->EstiloDiagrama; }, -3, "-3"},
        {"DistanciaEntreLinhasDiagrama", "12.9",
         [](CGfx3D& g) { return g.Exibir->DistanciaEntreLinhasDiagrama; }, 12, "12"},
        {"DistanciaMinimaEntre2Nos", "3.456",
         [](CGfx3D& g) { return g.Modelo->Geometria.DistanciaMinimaEntre2Nos; }, 3.456f, "3.46"},
        {"CurSize", "15px", [](CGfx3D& g) { return g.Exibir->CurSize; }, 15, "15"},
        {"Cor.Fundo", "16777215", [](CGfx3D& g) { return g.clFundo; }, 16777215, "16777215"},
        {"Cor.Barra", "1", [](CGfx3D& g) { return g.clBarra; }, 1, "1"},
        {"Cor.EixoX", "2", [](CGfx3D& g) { return g.clEixoX; }, 2, "2"},
        {"Cor.EixoY", "3", [](CGfx3D& g) { return g.clEixoY; }, 3, "3"},
        {"Cor.EixoZ", "4", [](CGfx3D& g) { return g.clEixoZ; }, 4, "4"},
        {"Cor.Select", "5", [](CGfx3D& g) { return g.clSelect; }, 5, "5"},
        {"Cor.BarraTxt", "6", [](CGfx3D& g) { return g.clBarraTxt; }, 6, "6"},
        {"Cor.PontoTxt", "7", [](CGfx3D& g) { return g.clPontoTxt; }, 7, "7"},
        {"Cor.Concentrada", "8", [](CGfx3D& g) { return g.clConcentrada; }, 8, "8"},
        {"Cor.Distribuida", "9", [](CGfx3D& g) { return g.clDistribuida; }, 9, "9"},
        {"Cor.Lig", "10", [](CGfx3D& g) { return g.clLig; }, 10, "10"},
        {"Cor.Nos", "11", [](CGfx3D& g) { return g.clPonto; }, 11, "11"},
        {"Font.Size", "12", [](CGfx3D& g) { return g.Exibir->Fonte.Size; }, 12, "12"},
        {"Font.Color", "-16777208", [](CGfx3D& g) { return g.Exibir->Fonte.Color; }, 0xFF000008u,
         "-16777208"},
        {"Font2.Size", "9", [](CGfx3D& g) { return g.Exibir->Fonte2.Size; }, 9, "9"},
        {"Font2.Color", "255", [](CGfx3D& g) { return g.Exibir->Fonte2.Color; }, 255, "255"},
        {"FatorDeform", "2.5x", [](CGfx3D& g) { return g.Exibir->FatorDeform; }, 2.5, "2.500000"},
        {"MaxPerc", "0.95", [](CGfx3D& g) { return g.MaxPerc; }, 0.95f, "0.9"},
        {"DimCor", "2", [](CGfx3D& g) { return g.Exibir->DimCor; }, 1, "1"},
        {"DimPerc", "0", [](CGfx3D& g) { return g.Exibir->DimPerc; }, 0, "0"},
        {"Cor.Dim0", "20", [](CGfx3D& g) { return g.clDim0; }, 20, "20"},
        {"Cor.Dim20", "21", [](CGfx3D& g) { return g.clDim20; }, 21, "21"},
        {"Cor.Dim40", "22", [](CGfx3D& g) { return g.clDim40; }, 22, "22"},
        {"Cor.Dim60", "23", [](CGfx3D& g) { return g.clDim60; }, 23, "23"},
        {"Cor.Dim80", "24", [](CGfx3D& g) { return g.clDim80; }, 24, "24"},
        {"Cor.Dim100", "25", [](CGfx3D& g) { return g.clDim100; }, 25, "25"},
        {"Cor.Dim101", "26", [](CGfx3D& g) { return g.clDim101; }, 26, "26"},
        {"Cor.Deform", "27", [](CGfx3D& g) { return g.clDeform; }, 27, "27"},
        {"Cor.DiagP", "28", [](CGfx3D& g) { return g.clDiagP; }, 28, "28"},
        {"Cor.DiagN", "-1", [](CGfx3D& g) { return g.clDiagN; }, -1, "-1"},
        {"Backup", "0", [](CGfx3D& g) { return g.Exibir->Backup; }, 0, "0"},
        {"Geracao", "3", [](CGfx3D& g) { return g.Exibir->AbrirModoAntigo; }, 1, "1"},
        {"Relatorio.casasdecimais", "3", [](CGfx3D& g) { return g.Modelo->GetCasasDecimais(); }, 3, "3"},
        // Outside 0..4 the places take their default.
        {"Relatorio.casasdecimais", "7", [](CGfx3D& g) { return g.Modelo->GetCasasDecimais(); }, 2, "2"},
        {"Relatorio.casasdecimais", "-1", [](CGfx3D& g) { return g.Modelo->GetCasasDecimais(); }, 2, "2"},
    };
    // The rows share one view and run in order. The decimal places are 3 when "7" arrives, so
    // reading 2 proves that the default replaced them and that the old value was not kept.
    for (const Caso& c : casos) {
        // The return value is 0 for unknown keys too, so it proves little alone; the two checks
        // after it show that the key was recognised.
        EXPECT_EQ(v->DefinirOpcao(c.chave, c.valor), 0) << c.chave;
        // This tolerates only a few units in the last place of a double, so float targets need the
        // f suffix in the table: 0.12345f and 0.12345 differ by far more than that.
        EXPECT_DOUBLE_EQ(c.alvo(*v), c.esperado) << c.chave << " = " << c.valor;
        EXPECT_EQ(Obter(c.chave), c.lido) << c.chave;
    }
}

// Colour keys read leniently: leading blanks and a sign are accepted, reading stops at the first
// character that does not fit, and no digits at all gives 0. A number too large saturates:
// 99999999999 becomes 2147483647, where plain wrapping to 32 bits would give 1215752191.
TEST_F(Opcoes, NumerosDoInicioDoTextoOuZero) {
    const struct {
        const char* valor;
        std::int32_t esperado;
    } casos[] = {{"42abc", 42}, {"  -8", -8}, {"+5", 5}, {"abc", 0}, {"", 0}, {"99999999999", INT32_MAX}};
    for (const auto& c : casos) {
        // Reset before each case, so that a 0 for "abc" or an empty text must have been written
        // and is not left over.
        v->clBarra = 123;
        v->DefinirOpcao("Cor.Barra", c.valor);
        EXPECT_EQ(v->clBarra, c.esperado) << c.valor;
    }
    v->DefinirOpcao("MaxPerc", "abc");
    EXPECT_EQ(v->MaxPerc, 0.0f);
    // The exponent belongs to the number, so reading stops only at the blank before "vezes" and
    // gives 10.
    v->DefinirOpcao("FatorDeform", " 1e1 vezes");
    EXPECT_EQ(v->Exibir->FatorDeform, 10.0f);
    // The factor is 10 at this point, so the 0 below shows that "nan" was turned into zero and not
    // merely ignored.
    v->DefinirOpcao("FatorDeform", "nan");
    EXPECT_EQ(v->Exibir->FatorDeform, 0.0f);
}

// These keys read the whole text or throw, unlike the colour keys. "2x" has a number in front but
// is refused, and so is the decimal comma in "1,5". The point in "1.5" is refused only for the
// keys that take whole numbers.
TEST_F(Opcoes, LeituraEstritaRecusaTextoQueNaoEhNumeroSemMudarNada) {
    const struct {
        const char* chave;
        std::vector<const char*> ruins;
    } casos[] = {
        {"DesenharDeformadaIgnorandoLayersInvisiveis", {"abc", "", "1.5", "2x", "99999999999"}},
        {"ExibirValoresDosDiagramasPequenos", {"abc", "", "1.5", "2x"}},
        {"EstiloDiagrama", {"abc", "", "1.5", "2x", "-99999999999"}},
        {"FatorParaExibirValorDiagramaPequeno", {"abc", "", "1,5", "2x", "nan", "inf"}},
        {"TamanhoDiagrama", {"abc", "", "1,5", "2x"}},
        {"DistanciaEntreLinhasDiagrama", {"abc", "", "1,5", "2x"}},
        {"DistanciaMinimaEntre2Nos", {"abc", "", "1,5", "2x"}},
    };
    for (const auto& c : casos) {
        v->DefinirOpcao(c.chave, "1");
        // The reference text is taken from the view, because the keys format their numbers
        // differently and a literal "1" need not match them all.
        const std::string antes = Obter(c.chave);
        for (const char* ruim : c.ruins) {
            EXPECT_THROW(v->DefinirOpcao(c.chave, ruim), ErroConversao) << c.chave << " = '" << ruim << "'";
            EXPECT_EQ(Obter(c.chave), antes) << c.chave;
        }
    }
}

// The values the settings reader refuses as unusable are refused here too, and change nothing.
TEST_F(Opcoes, ValoresForaDaFaixaNaoMudamNada) {
    // The accepted range is 1 to 1000, both ends included. Refusal is silent here: an exception
    // from these calls would fail the test, whereas unreadable text for the strict keys above does
    // throw. The font sizes read leniently, so "abc" ends up among the refused values too.
    const struct {
        const char* chave;
        std::vector<const char*> ruins;
    } casos[] = {
        {"DistanciaEntreLinhasDiagrama", {"0", "0.9", "-3", "1001", "1e300"}},
        {"Font.Size", {"0", "-8", "1001", "99999999999", "abc"}},
        {"Font2.Size", {"0", "-8", "1001"}},
    };
    for (const auto& c : casos) {
        // A valid value other than the ones tried, so that "12" read back afterwards can only mean
        // the refused text had no effect.
        v->DefinirOpcao(c.chave, "12");
        for (const char* ruim : c.ruins) {
            v->DefinirOpcao(c.chave, ruim);
            EXPECT_EQ(Obter(c.chave), "12") << c.chave << " = '" << ruim << "'";
        }
        v->DefinirOpcao(c.chave, "1000");
        EXPECT_EQ(Obter(c.chave), "1000") << c.chave;
    }
}

// Keys must match whole and in exact case: a lower-case first letter, a trailing blank or a longer
// name makes another key. Setting one is silent and reading one gives an empty optional.
TEST_F(Opcoes, ChavesDesconhecidasNaoMudamNemEscrevemNada) {
    const char* chaves[] = {"cor.fundo", "Cor.Fundo ", "Cor.Dim10", "Font.Style", "", "MaxPercentual"};
    const std::int32_t fundo = v->clFundo = 77;
    for (const char* chave : chaves) {
        EXPECT_EQ(v->DefinirOpcao(chave, "5"), 0);
        EXPECT_FALSE(v->ObterOpcao(chave).has_value()) << chave;
        char buffer[8];
        // Filled with a letter instead of zeros, so that even a lone terminator written for an
        // unknown key would show.
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_EQ(v->ObterOpcao(chave, buffer, sizeof buffer), 0);
        for (char c : buffer)
            EXPECT_EQ(c, 'z') << chave;
    }
    EXPECT_EQ(v->clFundo, fundo);
}

TEST_F(Opcoes, PlanoTelaTrocadoComoUmByteCru) {
    char buffer[4] = {'x', 'y', 'z', 'w'};
    // The length is given explicitly because the value is one raw byte and not a digit. For the
    // zero byte further down, a plain C string would arrive empty.
    v->DefinirOpcao("DesenharDiagramaPlanoTela", std::string_view("\x01", 1));
    EXPECT_EQ(v->Exibir->DesenharDiagramaPlanoTela, 1);
    v->ObterOpcao("DesenharDiagramaPlanoTela", buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], 1);
    // Exactly one byte is written, without a terminator, so a caller may pass the address of a
    // single char.
    EXPECT_EQ(std::string(buffer + 1, 3), "yzw");

    v->DefinirOpcao("DesenharDiagramaPlanoTela", std::string_view("\0", 1));
    EXPECT_EQ(v->Exibir->DesenharDiagramaPlanoTela, 0);
    v->ObterOpcao("DesenharDiagramaPlanoTela", buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(std::string(buffer + 1, 3), "yzw");
    // The optional holds a string of length one whose character is NUL, which differs from an
    // empty string and from no answer.
    EXPECT_EQ(*v->ObterOpcao("DesenharDiagramaPlanoTela"), std::string(1, '\0'));

    v->DefinirOpcao("DesenharDiagramaPlanoTela", ""); // no first byte: off
    EXPECT_EQ(v->Exibir->DesenharDiagramaPlanoTela, 0);
}

TEST_F(Opcoes, NomesDeFonteECorteNoBuffer) {
    v->DefinirOpcao("Font.Name", "Liberation Sans");
    v->DefinirOpcao("Font2.Name", "DejaVu Sans Condensada");
    EXPECT_EQ(v->Exibir->Fonte.Name, "Liberation Sans");
    EXPECT_EQ(Obter("Font2.Name"), "DejaVu Sans Condensada");
    // Seven bytes hold six characters and the terminator, so the 22-character name comes back as
    // "DejaVu".
    char pequeno[7];
    v->ObterOpcao("Font2.Name", pequeno, sizeof pequeno);
    EXPECT_STREQ(pequeno, "DejaVu");
}

TEST_F(Opcoes, TextoDoRelatorioCopiadoComoBytes) {
    // The first half holds the digits '0' and '1', the second half the raw bytes 0 and 1. Byte 50
    // is already NUL, so any copy that treats the block as a C string would lose the second half.
    std::string itens(100, '\0');
    for (int i = 0; i < 50; ++i)
        itens[i] = i % 3 ? '1' : '0';
    for (int i = 50; i < 100; ++i)
        itens[i] = static_cast<char>(i % 2);
    v->DefinirOpcao("Relatorio.exibiritens", itens);
    EXPECT_EQ(std::memcmp(v->Modelo->TextoRelatorio, itens.data(), 100), 0);
    EXPECT_EQ(Obter("Relatorio.exibiritens"), itens);
    // The buffer has exactly the block's size. The last byte is 1 (99 % 2), so a terminator forced
    // into the end would be caught by the comparison.
    char buffer[100];
    v->ObterOpcao("Relatorio.exibiritens", buffer, sizeof buffer);
    EXPECT_EQ(std::memcmp(buffer, itens.data(), 100), 0);

    // Longer: cut to the model's 100 bytes. Shorter: the rest stays.
    v->DefinirOpcao("Relatorio.exibiritens", std::string(150, '1'));
    EXPECT_EQ(Obter("Relatorio.exibiritens"), std::string(100, '1'));
    // Two characters replace only the first two bytes and no terminator follows them, so 98 old
    // bytes remain.
    v->DefinirOpcao("Relatorio.exibiritens", "00");
    EXPECT_EQ(Obter("Relatorio.exibiritens"), "00" + std::string(98, '1'));
}

TEST_F(Opcoes, CorDeFundoPintaAJanelaQuandoElaEhAlcancavel) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    v->DefinirOpcao("Cor.Fundo", "255"); // no window bound: only the colour
    EXPECT_EQ(v->clFundo, 255);

    JanelaGravadora janela;
    v->JanelaPrincipal = &janela;
    // Red sits in the lowest byte: 16 + 32 * 256 + 48 * 65536 = 3153936, the number the window is
    // asked to paint.
    v->DefinirOpcao("Cor.Fundo", std::to_string(plat::CorDeRgb(0x10, 0x20, 0x30)));
    // Exactly one request: the colour set before the window was bound is not sent to it later.
    EXPECT_EQ(janela.Pedidos, std::vector<std::string>{"DefinirCorFundo 3153936"}); // 0x302010
    v->DefinirOpcao("Cor.Barra", "1"); // other colours leave the window alone
    EXPECT_EQ(janela.Pedidos.size(), 1u);
    // The window is a local that dies at the end of this test, while the view lives until
    // TearDown, so the pointer must be cleared first.
    v->JanelaPrincipal = nullptr;
}
