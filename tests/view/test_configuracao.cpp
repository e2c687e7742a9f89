// The settings file: defaults, round trip, damaged values, keys and sections of others kept,
// the bytes of the file.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FormatarValor.h"
#include "Gfx3DTeste.h"
#include "JanelaGravadora.h"
#include "Ini.h"
#include "ServicosShell.h"

namespace {

// Runs a CGfx3D view against a settings file of its own for each test: raw bytes go in, the view
// reads or writes the file, and the values, messages, requests and bytes that come out are
// compared. The table in Campos is shared by the test of the defaults and the round trip, so one
// list of fields drives both. PreencherDiferente first moves a view away from its starting values,
// so that what the tests see comes from the file code and not from the constructor. The
// configuration path and the number format belong to the whole process, so TearDown resets them
// before the next test.
class ConfiguracaoTeste : public Gfx3DTeste {
protected:
    void SetUp() override {
        Gfx3DTeste::SetUp();
        arquivo = raiz + "/quelmar3d.cfg";
        CGfx3D::DefinirCaminhoConfiguracao(arquivo);
    }
    void TearDown() override {
        // The path is set on the class and not on a view, so without this the next test in the
        // process would inherit a path into this test's folder.
        CGfx3D::DefinirCaminhoConfiguracao("");
        // Reading a settings file also changes the process-wide number format; two decimal places
        // are put back for the tests that follow.
        DefinirFormatoValores("", 2);
        Gfx3DTeste::TearDown();
    }

    // Replaces the whole file. Binary mode writes CR LF, bare LF and accented bytes exactly as
    // given, and the stream closes on return, so the view then reads complete contents.
    void GravarBytes(const std::string& bytes) {
        std::ofstream f(arquivo, std::ios::binary);
        f << bytes;
    }
    // A file that cannot be opened gives an empty string, the same as an empty file; the tests
    // that need the file check the result of the writing or compare known contents.
    std::string LerBytes() {
        std::ifstream f(arquivo, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Every request the view sends to the main window, as "name|argument".
    void GravarPedidos(CGfx3D& v) {
        // The handler keeps a pointer to the fixture, which outlives the views because they are
        // locals of the test bodies. A null argument is recorded as text and never reaches
        // ArgumentoDoPedido.
        v.OnMensagemGfx = [this](const std::string& nome, const void* arg) {
            pedidos.push_back(nome + "|" + (arg ? ArgumentoDoPedido(nome, arg) : "<nulo>"));
            return 0;
        };
    }

    std::string arquivo;
    std::vector<std::string> pedidos;
};

// Every value the settings file fills, by a readable name.
struct Campo {
    // The text of the field expression itself, made by the macros in Campos, such as "clBarra" or
    // "Fonte.Size"; a string literal, so the pointer stays valid.
    const char* nome;
    // A double holds every 32-bit integer and every float exactly, so one return type serves
    // colours, switches and measures, and the tests can compare with EXPECT_EQ instead of a
    // tolerance.
    std::function<double(const CGfx3D&)> valor;
};

const std::vector<Campo>& Campos() {
    static const std::vector<Campo> campos = [] {
        std::vector<Campo> c;
        // The two accessors are captured by copy in each entry, since the entries live in a static
        // table long after this initialising function has returned.
        auto e = [](const CGfx3D& v) -> const CExibir& { return *v.Exibir; };
        auto op = [](const CGfx3D& v) -> const S_OpcoesModelo& { return v.Modelo->Opcoes; };
// The argument is used twice, as the name and as the member access. Renaming a field therefore
// renames its entry, and the table of defaults must follow.
#define VISTA(f) c.push_back({#f, [](const CGfx3D& v) { return double(v.f); }})
#define EXIBIR(f) c.push_back({#f, [e](const CGfx3D& v) { return double(e(v).f); }})
#define OPCAO(f) c.push_back({#f, [op](const CGfx3D& v) { return double(op(v).f); }})
        EXIBIR(CurSize);
        VISTA(clBarra), VISTA(clEixoX), VISTA(clEixoY), VISTA(clEixoZ), VISTA(clFundo), VISTA(clConcentrada);
        VISTA(clDistribuida), VISTA(clLig), VISTA(clSelect), VISTA(clBarraTxt), VISTA(clPontoTxt), VISTA(clPonto);
        EXIBIR(MarcaPontos), EXIBIR(Eixos), EXIBIR(Coordenadas), EXIBIR(Sombra), EXIBIR(Vinculos);
        EXIBIR(NumNos), EXIBIR(NumBarras), EXIBIR(NumLig), EXIBIR(TipoBarras);
        EXIBIR(ExibirValoresDosDiagramasPequenos), EXIBIR(Nomes), EXIBIR(ValorCC), EXIBIR(ValorCD);
        EXIBIR(Combinadas), EXIBIR(VigasMistas), EXIBIR(Descontinuidades), EXIBIR(NosSR);
        EXIBIR(PercentualLig), EXIBIR(ValoresDiagramas), EXIBIR(DesenharDeformadaIgnorandoLayersInvisiveis);
        EXIBIR(CorLig), EXIBIR(DimCor), EXIBIR(NomePerfil), EXIBIR(PercentualDim), EXIBIR(Proj);
        EXIBIR(AbrirModoAntigo), EXIBIR(EixosLocais), EXIBIR(Travamento), EXIBIR(DesenharDiagramaPlanoTela);
        EXIBIR(FatorDiagrama), EXIBIR(TamanhoDiagrama), EXIBIR(FatorParaExibirValorDiagramaPequeno);
        EXIBIR(Backup), EXIBIR(Fonte.Size), EXIBIR(Fonte.Color);
        VISTA(Modelo->Geometria.DistanciaMinimaEntreNos), VISTA(Modelo->Geometria.DistanciaMinimaEntre2Nos);
        EXIBIR(DimPerc), OPCAO(RazaoMaximaAutoDim), VISTA(clDim0), VISTA(clDim20), VISTA(clDim40);
        VISTA(clDim60), VISTA(clDim80), VISTA(clDim100), VISTA(clDim101), OPCAO(FlechaMaxima);
        EXIBIR(Deformada), EXIBIR(FatorDeform), VISTA(clDeform), VISTA(clDiagN), VISTA(clDiagP);
        EXIBIR(EstiloDiagrama), EXIBIR(DistanciaEntreLinhasDiagrama);
        OPCAO(EfeitoTemperatura), OPCAO(DeltaTTemperatura), OPCAO(BetaTemperatura);
        VISTA(Modelo->GetCasasDecimais());
        OPCAO(TravamentoAutomatico), OPCAO(TravamentoDeTercas), OPCAO(AutoSave), OPCAO(AutoSaveTempo);
        OPCAO(AnguloTravamento);
#undef VISTA
#undef EXIBIR
#undef OPCAO
        return c;
    }();
    return campos;
}

double ValorDe(const CGfx3D& v, const std::string& nome) {
    // A linear search by exact text. An unknown name has to be reported here, because the 0
    // returned afterwards equals many of the defaults and would pass unnoticed.
    for (const Campo& c : Campos())
        if (nome == c.nome) return c.valor(v);
    ADD_FAILURE() << "campo desconhecido " << nome;
    return 0;
}

// Values unlike every default, so that a key that is not read or not written shows.
void PreencherDiferente(CGfx3D& v) {
    CExibir& e = *v.Exibir;
    S_OpcoesModelo& op = v.Modelo->Opcoes;
    e.CurSize = 17;
    // Each colour is the one before plus 0x030507: 0x04070A, then 0x070C11, and so on. All 21
    // differ and no byte overflows into the next, so two keys swapped in the file would show.
    std::int32_t cor = 0x010203;
    for (std::int32_t* c : {&v.clBarra, &v.clEixoX, &v.clEixoY, &v.clEixoZ, &v.clFundo, &v.clConcentrada,
                            &v.clDistribuida, &v.clLig, &v.clSelect, &v.clBarraTxt, &v.clPontoTxt, &v.clPonto,
                            &v.clDim20, &v.clDim40, &v.clDim60, &v.clDim80, &v.clDim100, &v.clDim101,
                            &v.clDeform, &v.clDiagN, &v.clDiagP})
        *c = (cor += 0x030507);
    // Set apart from the others because it does not survive a round trip: the file receives this
    // number, but reading gives the field the colour of clDim20.
    v.clDim0 = 0x123456;
    // The switches are inverted from whatever the constructor left, not set to fixed values; any
    // nonzero value becomes 0 and zero becomes 1.
    for (std::uint8_t* b : {&e.MarcaPontos, &e.Eixos, &e.Coordenadas, &e.Sombra, &e.Vinculos, &e.NumNos,
                            &e.NumBarras, &e.NumLig, &e.TipoBarras, &e.ExibirValoresDosDiagramasPequenos,
                            &e.Nomes, &e.ValorCC, &e.ValorCD, &e.Combinadas, &e.VigasMistas,
                            &e.Descontinuidades, &e.NosSR, &e.PercentualLig, &e.ValoresDiagramas,
                            &e.DesenharDeformadaIgnorandoLayersInvisiveis, &e.CorLig, &e.DimCor,
                            &e.NomePerfil, &e.PercentualDim, &e.AbrirModoAntigo, &e.EixosLocais,
                            &e.Travamento, &e.DesenharDiagramaPlanoTela, &e.DimPerc, &e.Deformada})
        *b = !*b;
    e.Proj = 4; // a preset above 1 comes back as 1
    // 0.1 has no exact binary form. The round trip expects the short text "0.1" in the file and
    // the very same float after reading it.
    e.FatorDiagrama = 0.1f;
    e.TamanhoDiagrama = 55.5f;
    e.FatorParaExibirValorDiagramaPequeno = 12.25f;
    e.Backup = 0; // not stored; reading switches it on
    e.Fonte.Name = "Fonte Çedilha";
    e.Fonte.Size = 11;
    e.Fonte.Color = 0x80000008; // a system colour: the sign bit survives
    v.Modelo->Geometria.DistanciaMinimaEntreNos = 0.125f;
    v.Modelo->Geometria.DistanciaMinimaEntre2Nos = 2.5f;
    op.RazaoMaximaAutoDim = 0.9375f;
    op.FlechaMaxima = 360;
    e.FatorDeform = 2.6f; // stored as a whole number
    e.EstiloDiagrama = 2;
    e.DistanciaEntreLinhasDiagrama = 25;
    // The table reads this model option while the file stores the view's default below; both are
    // set alike so that the comparison after the round trip holds.
    op.EfeitoTemperatura = true;
    v.EfeitoTemperaturaPadrao = true; // the settings file keeps the default, not a project's switch
    op.DeltaTTemperatura = 15.25f;
    op.BetaTemperatura = 0.000012f;
    v.Modelo->SetCasasDecimais(3);
    op.TravamentoAutomatico = false;
    op.TravamentoDeTercas = false;
    op.AutoSave = false;
    op.AutoSaveTempo = 12;
    op.AnguloTravamento = 75.5;
    // One buffer of 100 bytes in two halves: the first 50 hold the characters '0' and '1', the
    // last 50 the numbers 0 and 1. The different periods, 3 and 4, make a shifted index or swapped
    // halves visible.
    for (int i = 0; i < 50; ++i) {
        v.Modelo->TextoRelatorio[i] = (i % 3 == 0) ? '0' : '1';
        v.Modelo->TextoRelatorio[50 + i] = (i % 4 == 0) ? 0 : 1;
    }
    std::strcpy(v.Modelo->Cliente, "Cliente São João");
    std::strcpy(v.Modelo->Responsavel, "Eng. Responsável");
}

TEST_F(ConfiguracaoTeste, SemArquivoCadaValorTomaSeuPadrao) {
    CGfx3D v(400, 300, -256, nullptr);
    PreencherDiferente(v);
    // Attached after the filling, so the list holds only the requests that the reading sends.
    GravarPedidos(v);

    // A missing file counts as success: each field takes its default and no failure is reported.
    EXPECT_TRUE(v.LerConfiguracao());
    EXPECT_FALSE(std::filesystem::exists(arquivo)) << "reading never creates the file";

    // Colours keep red in the low byte, so 255 is red and 0xFF0000 blue. Fractions such as 0.8f
    // need the suffix: the field is a float, and 0.8 as a double is a different number.
    const std::vector<std::pair<const char*, double>> padroes = {
        {"CurSize", 10},
        // White background, black bars, red, blue and dark green axes.
        {"clFundo", 0xFFFFFF}, {"clBarra", 0}, {"clEixoX", 255}, {"clEixoY", 0xFF0000}, {"clEixoZ", 0x8000},
        {"clConcentrada", 0x8000}, {"clDistribuida", 0xFF0000}, {"clLig", 0xFF0000}, {"clSelect", 255},
        {"clBarraTxt", 0}, {"clPontoTxt", 0}, {"clPonto", 0},
        {"MarcaPontos", 1}, {"Eixos", 1}, {"Coordenadas", 0}, {"Sombra", 0}, {"Vinculos", 0}, {"NumNos", 0},
        {"NumBarras", 0}, {"NumLig", 0}, {"TipoBarras", 0}, {"ExibirValoresDosDiagramasPequenos", 0},
        {"Nomes", 0}, {"ValorCC", 1}, {"ValorCD", 1}, {"Combinadas", 1}, {"VigasMistas", 0},
        {"Descontinuidades", 1}, {"NosSR", 1}, {"PercentualLig", 0}, {"ValoresDiagramas", 0},
        {"DesenharDeformadaIgnorandoLayersInvisiveis", 0}, {"CorLig", 0}, {"DimCor", 1}, {"NomePerfil", 1},
        {"PercentualDim", 1}, {"Proj", 1}, {"AbrirModoAntigo", 0}, {"EixosLocais", 0}, {"Travamento", 0},
        {"DesenharDiagramaPlanoTela", 0}, {"FatorDiagrama", 1}, {"TamanhoDiagrama", 80},
        {"FatorParaExibirValorDiagramaPequeno", 10}, {"Backup", 1}, {"Fonte.Size", 8}, {"Fonte.Color", 0},
        {"Modelo->Geometria.DistanciaMinimaEntreNos", 1}, {"Modelo->Geometria.DistanciaMinimaEntre2Nos", 1},
        {"DimPerc", 0}, {"RazaoMaximaAutoDim", 0.8f}, {"clDim0", 0xFFFF00}, {"clDim20", 0xFFFF00},
        {"clDim40", 0xFF0000}, {"clDim60", 0x8000}, {"clDim80", 0x8080}, {"clDim100", 0xFFFF},
        {"clDim101", 255}, {"FlechaMaxima", 250}, {"Deformada", 0}, {"FatorDeform", 1}, {"clDeform", 0x8000},
        {"clDiagN", 255}, {"clDiagP", 0xFF00}, {"EstiloDiagrama", 0}, {"DistanciaEntreLinhasDiagrama", 10},
        {"EfeitoTemperatura", 0}, {"DeltaTTemperatura", 10}, {"BetaTemperatura", 0.000012f},
        {"Modelo->GetCasasDecimais()", 2}, {"TravamentoAutomatico", 1}, {"TravamentoDeTercas", 1},
        {"AutoSave", 1}, {"AutoSaveTempo", 5}, {"AnguloTravamento", 80},
    };
    // The count catches a field added to Campos without a default here; a misspelt name is caught
    // by ValorDe.
    EXPECT_EQ(padroes.size(), Campos().size()) << "every value the file fills has its default here";
    for (const auto& [nome, padrao] : padroes)
        EXPECT_EQ(ValorDe(v, nome), padrao) << nome;
    EXPECT_EQ(v.Exibir->Fonte.Name, "Arial");
    // The format has one '#' for each decimal place: 2 places give "0.##", and the 3 of the round
    // trip give "0.###".
    EXPECT_EQ(v.Modelo->FormatoNumero, "0.##");
    EXPECT_EQ(FormatoValores(), "0.##");
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(v.Modelo->TextoRelatorio[i], '1') << "analysis item " << i + 1;
        EXPECT_EQ(v.Modelo->TextoRelatorio[50 + i], 1) << "design item " << i + 1;
    }
    // The whole sequence is compared, so an extra, missing or reordered request fails.
    EXPECT_EQ(pedidos, (std::vector<std::string>{"UPDATE_IHM|<nulo>", "ATUALIZAR_FatDim| "}));
}

TEST_F(ConfiguracaoTeste, GravadoERelidoDevolveCadaValor) {
    CGfx3D a(400, 300, -256, nullptr);
    PreencherDiferente(a);
    ASSERT_TRUE(a.GravarConfiguracao());

    CGfx3D b(400, 300, -256, nullptr);
    ASSERT_TRUE(b.LerConfiguracao());
    for (const Campo& c : Campos()) {
        const std::string nome = c.nome;
        // Taken from the view that wrote the file; the branches below list the fields that by rule
        // come back changed. 2.6 becomes 3 and not 2, so the number is rounded, not cut.
        double esperado = c.valor(a);
        if (nome == "FatorDeform") esperado = 3;         // 2.6 stored as a whole number
        else if (nome == "Proj") esperado = 1;           // a preset is stored as on/off
        else if (nome == "clDim0") esperado = a.clDim20; // the lowest band takes the next one's colour
        else if (nome == "Backup") esperado = 1;         // switched on by every read
        EXPECT_EQ(c.valor(b), esperado) << nome;
    }
    EXPECT_EQ(b.Exibir->Fonte.Name, "Fonte Çedilha");
    EXPECT_EQ(std::memcmp(a.Modelo->TextoRelatorio, b.Modelo->TextoRelatorio, 100), 0);
    EXPECT_EQ(b.Modelo->FormatoNumero, "0.###");
    EXPECT_EQ(b.Modelo->Cliente[0], '\0') << "heading texts are written, never read";

    // The written forms of the file.
    plat::ArquivoIni ini(arquivo);
    // The analysis items are stored as character codes, 48 for '0' and 49 for '1', while the
    // design items are plain 0 and 1. The font colour 0x80000008 is written as a signed integer:
    // -2147483648 + 8 = -2147483640.
    const std::vector<std::array<std::string, 3>> formas = {
        {"Dim", "clDim0", std::to_string(0x123456)},
        {"Dim", "FatorDeform", "3"},
        {"Exibir", "Proj", "1"},
        {"Exibir", "FatorDiagrama", "0.1"},
        {"Dim", "ADimMax", "0.9375"},
        {"Dim", "FlechaMaxima", "360"},
        {"Config", "DistanciaMinimaEntreNos", "0.125"},
        {"Temperatura", "deltat", "15.25"},
        {"Temperatura", "beta", "0.000012"},
        {"Font", "Color", "-2147483640"},
        {"Relatorio", "Item_1", "48"},
        {"Relatorio", "Item_2", "49"},
        {"RelatorioDim", "Item_1", "0"},
        {"Relatorio", "sCliente", "Cliente São João"},
        {"Relatorio", "sObra", ""},
        {"Modelo", "TravamentoAutomatico", "0"},
        {"Modelo", "Angulo_Folga_Travamento", "75.5"},
    };
    // The fallback text tells a key that is absent from one written without text, as sObra is.
    for (const auto& [secao, chave, texto] : formas)
        EXPECT_EQ(ini.LerTexto(secao, chave, "<ausente>"), texto) << secao << " " << chave;
    EXPECT_EQ(ini.LerSecoes(), (std::vector<std::string>{"Cursor", "Cores", "Exibir", "Font", "Config", "Dim",
                                                         "Temperatura", "Relatorio", "RelatorioDim", "Modelo"}));
}

TEST_F(ConfiguracaoTeste, ValoresEscritosAMaoSeguemSuasRegras) {
    // Mixes line ends, two hexadecimal notations, an exponent, blanks around a number, and section
    // and key names in lower case; all of them have to be understood.
    GravarBytes("[Cores]\r\nclFundo=$FF\r\nclBarra=0x8000\r\n"
                "[Exibir]\nProj=6\nNomes=7\n"
                "[Dim]\r\nclDim0=999\r\nclDim20=4660\r\nDistanciaEntreLinhasDiagrama=12.6\r\n"
                "[Temperatura]\r\nbeta=1.2E-5\r\ndeltat= 7.5 \r\n"
                "[relatorio]\r\nitem_7=48\r\nItem_8=50\r\nItem_9=305\r\n"
                "[RelatorioDim]\r\nItem_3=0\r\n");
    CGfx3D v(400, 300, -256, nullptr);
    ASSERT_TRUE(v.LerConfiguracao());
    EXPECT_EQ(v.clFundo, 0xFF);
    EXPECT_EQ(v.clBarra, 0x8000);
    EXPECT_EQ(v.Exibir->Proj, 1);
    EXPECT_EQ(v.Exibir->Nomes, 1);
    // The file's own 999 is ignored in favour of clDim20.
    EXPECT_EQ(v.clDim0, 4660);
    EXPECT_EQ(v.Exibir->DistanciaEntreLinhasDiagrama, 13);
    EXPECT_EQ(v.Modelo->Opcoes.BetaTemperatura, 0.000012f);
    EXPECT_EQ(v.Modelo->Opcoes.DeltaTTemperatura, 7.5f);
    // Item_n sits at index n - 1, and in the design half at 50 + n - 1.
    const char* t = v.Modelo->TextoRelatorio;
    EXPECT_EQ(t[6], '0');
    EXPECT_EQ(t[7], '2') << "any other value than 49 is off to the analysis report";
    // 305 is 256 + 49, and 49 is the code of '1'.
    EXPECT_EQ(t[8], '1') << "the low byte of the integer";
    EXPECT_EQ(t[9], '1') << "a missing key leaves the item on";
    EXPECT_EQ(t[50 + 2], 0);
    EXPECT_EQ(t[50 + 3], 1);
}

// The picks of the first view land on the plane it shows: the view looks along the normal of
// the pick plane of its preset ("Proj" on: the plane y = 0; off: z = 0).
TEST_F(ConfiguracaoTeste, PrimeiraVistaMostraOPlanoDosCliques) {
    const struct {
        const char* nome;
        const char* arquivo; // nullptr: no settings file
        float normal[3];
    } casos[] = {
        {"sem arquivo", nullptr, {0, 1, 0}},
        {"Proj=1", "[Exibir]\r\nProj=1\r\n", {0, 1, 0}},
        {"Proj=0", "[Exibir]\r\nProj=0\r\n", {0, 0, 1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case wrote, so that no case reads another's settings.
        std::filesystem::remove(arquivo);
        if (c.arquivo) GravarBytes(c.arquivo);
        CGfx3D v(400, 300, -256, nullptr);
        v.DesenhoAtivo = 1;
        v.Redimensionar(0, 800, 0, 600);
        v.LerConfiguracao();
        float a[3] = {10, 20, 30};
        // The second point is the first moved 500 units along the normal, for example (10, 520,
        // 30) for the plane y = 0. If the view looks along that normal, both fall on the same
        // pixel.
        float b[3] = {10 + 500 * c.normal[0], 20 + 500 * c.normal[1], 30 + 500 * c.normal[2]};
        // Projetar overwrites its arguments, so from here a and b hold screen coordinates.
        v.Projetar(a[0], a[1], a[2]);
        v.Projetar(b[0], b[1], b[2]);
        EXPECT_NEAR(a[0], b[0], 1e-3);
        EXPECT_NEAR(a[1], b[1], 1e-3);

        // A click comes back as the point under it.
        float x = 450, y = 250, z = 0;
        v.Desprojetar(x, y, z);
        EXPECT_EQ(c.normal[1] ? y : z, 0.0f);
        v.Projetar(x, y, z);
        EXPECT_NEAR(x, 450, 0.5);
        EXPECT_NEAR(y, 250, 0.5);
    }
}

TEST_F(ConfiguracaoTeste, ValorRuimTomaOPadraoEALeituraContinua) {
    // Good values stand after bad ones in the same and later sections, which shows that the
    // reading goes on past each failure.
    GravarBytes("[Cursor]\r\nCurSize=oops\r\n"
                "[Dim]\r\nADimMax=abc\r\nFlechaMaxima=300\r\nDistanciaEntreLinhasDiagrama=0\r\n"
                "[Temperatura]\r\ndeltat=1,5\r\nbeta=\r\n"
                "[Config]\r\nDistanciaMinimaEntreNos=1e300\r\n"
                "[Modelo]\r\nAutoSaveTempo=7\r\nAngulo_Folga_Travamento=45\r\n"
                "[Relatorio]\r\nCasasDecimais=1000000\r\n"
                "[Font]\r\nSize=2000000000\r\nName=Courier\r\n");
    CGfx3D v(400, 300, -256, nullptr);
    CGravadorMensagens mensagens;
    v.OnEscreverMensagem = mensagens.Escritor();
    GravarPedidos(v);

    // False means that at least one value was refused; the good ones are applied all the same.
    EXPECT_FALSE(v.LerConfiguracao());
    const S_OpcoesModelo& op = v.Modelo->Opcoes;
    EXPECT_EQ(v.Exibir->CurSize, 10);
    EXPECT_EQ(op.RazaoMaximaAutoDim, 0.8f);
    EXPECT_EQ(op.FlechaMaxima, 300.0f);
    EXPECT_EQ(v.Exibir->DistanciaEntreLinhasDiagrama, 10) << "a zero spacing would never end a hatch";
    EXPECT_EQ(op.DeltaTTemperatura, 10.0f) << "the decimal separator is '.' always";
    EXPECT_EQ(op.BetaTemperatura, 0.000012f);
    EXPECT_EQ(v.Modelo->Geometria.DistanciaMinimaEntreNos, 1.0f) << "beyond a float";
    EXPECT_EQ(op.AutoSaveTempo, 7);
    EXPECT_EQ(op.AnguloTravamento, 45.0);
    EXPECT_EQ(v.Modelo->FormatoNumero, "0.##") << "decimal places outside 0..4 take the default 2";
    EXPECT_EQ(v.Exibir->Fonte.Size, 8);
    EXPECT_EQ(v.Exibir->Fonte.Name, "Courier");

    // Each value not taken is named, the integer with letters and the places out of range too.
    ASSERT_EQ(mensagens.Linhas.size(), 8u);
    for (const char* chave : {"CurSize=oops", "ADimMax=abc", "DistanciaEntreLinhasDiagrama=0", "deltat=1,5", "beta=",
                              "DistanciaMinimaEntreNos=1e300", "Size=2000000000", "CasasDecimais=1000000"}) {
        bool achou = false;
        for (const std::string& l : mensagens.Linhas)
            achou = achou || l.find(chave) != std::string::npos;
        EXPECT_TRUE(achou) << chave;
    }
    EXPECT_EQ(pedidos.size(), 2u) << "the main window still hears of the new values";

    // Written back, the defaults would stand for the user's texts: the file stays as it is.
    const std::string antes = LerBytes();
    // The view remembers the failed reading. One that has read nothing, as in the round trip, does
    // write.
    EXPECT_FALSE(v.GravarConfiguracao());
    EXPECT_EQ(LerBytes(), antes);
}

// A deflection limit that is no number, or not above zero, gives the default limit 250 and is
// said; the limit divides every checked span.
TEST_F(ConfiguracaoTeste, FlechaMaximaForaDaFaixaEhDitaENaoTrocadaEmSilencio) {
    // "nan" and "inf" are refused although number parsers often accept them, and "-0" because it
    // is not above zero.
    for (const char* texto : {"0", "-300", "300,5", "nan", "inf", "-0"}) {
        SCOPED_TRACE(texto);
        GravarBytes(std::string("[Dim]\r\nFlechaMaxima=") + texto + "\r\n");
        CGfx3D v(400, 300, -256, nullptr);
        CGravadorMensagens mensagens;
        v.OnEscreverMensagem = mensagens.Escritor();
        EXPECT_FALSE(v.LerConfiguracao());
        EXPECT_EQ(v.Modelo->Opcoes.FlechaMaxima, 250.0f);
        ASSERT_EQ(mensagens.Linhas.size(), 1u);
        EXPECT_NE(mensagens.Linhas[0].find(std::string("[Dim] FlechaMaxima=") + texto), std::string::npos);
    }
}

TEST_F(ConfiguracaoTeste, GravarMantemSecoesEChavesDeOutrosEmCp1252ComCrLf) {
    const std::string antes = "; comentário\r\n"
                              "[Impressão]\r\nUsarTodoEspaço=1\r\nEscala1=50\r\n\r\n"
                              "[Update]\nProcurarUpdateIniciar=0\n\n"
                              "[Exibir]\r\nChaveDesconhecida=xyz\r\nNomes=0\r\n\r\n"
                              "[Outra]\r\na=b\r\n";
    // The literals reach the file unchanged, so they must be compiled as Windows-1252; as UTF-8
    // they would break the byte checks below.
    GravarBytes(antes);
    CGfx3D v(400, 300, -256, nullptr);
    v.Exibir->Nomes = 1;
    v.Exibir->Fonte.Name = "Ação";
    ASSERT_TRUE(v.GravarConfiguracao());

    const std::string depois = LerBytes();
    // The bare LF lines of [Update] come back with CR LF, and Nomes changes in place, after the
    // unknown key.
    for (const char* linha : {"; comentário\r\n", "[Impressão]\r\nUsarTodoEspaço=1\r\nEscala1=50\r\n",
                              "[Update]\r\nProcurarUpdateIniciar=0\r\n",
                              "[Exibir]\r\nChaveDesconhecida=xyz\r\nNomes=1\r\n", "[Outra]\r\na=b\r\n",
                              "Name=Ação\r\n"})
        EXPECT_NE(depois.find(linha), std::string::npos) << linha;
    EXPECT_LT(depois.find("[Impressão]"), depois.find("[Cursor]")) << "new sections go after the old ones";

    // Windows-1252 bytes: "ã" and "ç" are single bytes; CR LF ends every line.
    EXPECT_NE(depois.find("Impress\xE3o"), std::string::npos);
    EXPECT_NE(depois.find("A\xE7\xE3o"), std::string::npos);
    EXPECT_EQ(depois.find("\xC3"), std::string::npos) << "no UTF-8 sequences";
    for (std::size_t i = depois.find('\n'); i != std::string::npos; i = depois.find('\n', i + 1))
        ASSERT_TRUE(i > 0 && depois[i - 1] == '\r') << "bare LF at byte " << i;
    ASSERT_GE(depois.size(), 2u);
    EXPECT_EQ(depois.substr(depois.size() - 2), "\r\n");

    // The main window's keys read as before; nothing else is left in the folder.
    plat::ArquivoIni ini(arquivo);
    // The fallback is 1, so a 0 can only come from the file.
    EXPECT_EQ(ini.LerInteiro("Update", "ProcurarUpdateIniciar", 1), 0);
    EXPECT_EQ(ini.LerTexto("Impressão", "Escala1"), "50");
    std::size_t arquivos = 0;
    // Any further regular file left by the writing would raise the count to 2.
    for (const auto& entrada : std::filesystem::directory_iterator(raiz))
        arquivos += entrada.is_regular_file();
    EXPECT_EQ(arquivos, 1u);
}

TEST_F(ConfiguracaoTeste, GravacaoQueFalhaERelatadaENadaMuda) {
    // A folder where the file should be: it cannot be replaced.
    const std::string pasta = raiz + "/pasta.cfg";
    std::filesystem::create_directory(pasta);
    CGfx3D v(400, 300, -256, nullptr);
    CGravadorMensagens mensagens;
    v.OnEscreverMensagem = mensagens.Escritor();
    EXPECT_FALSE(v.GravarConfiguracao(pasta));
    EXPECT_TRUE(std::filesystem::is_directory(pasta));
    ASSERT_EQ(mensagens.Linhas.size(), 1u);
    EXPECT_NE(mensagens.Linhas[0].find(pasta), std::string::npos);

    // A file in a folder that does not exist.
    EXPECT_FALSE(v.GravarConfiguracao(raiz + "/nao/existe.cfg"));
    EXPECT_FALSE(std::filesystem::exists(raiz + "/nao"));
}

TEST_F(ConfiguracaoTeste, FundoLidoPintaAJanelaPrincipal) {
    ASSERT_NE(AplicacaoDeTeste(), nullptr);
    GravarBytes("[Cores]\r\nclFundo=4227327\r\n"); // 0x4080FF: red FF, green 80, blue 40
    // Declared before the view, which keeps a pointer to it, so it is destroyed after it.
    JanelaGravadora janela;
    CGfx3D v(400, 300, -256, nullptr);
    v.JanelaPrincipal = &janela;
    v.LerConfiguracao();
    EXPECT_EQ(janela.Pedidos, std::vector<std::string>{"DefinirCorFundo 4227327"});
}

// In the user's folder, never beside the program, even where the program folder is writable.
TEST_F(ConfiguracaoTeste, CaminhoPadraoFicaNaPastaDoUsuario) {
    CGfx3D::DefinirCaminhoConfiguracao("");
    plat::DefinirPastaPrograma(raiz + "/programa/");
    std::filesystem::create_directory(raiz + "/programa");
    const char* antes = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, since setenv may invalidate the pointer that getenv returned.
    const std::string antigo = antes ? antes : "";
    setenv("XDG_CONFIG_HOME", (raiz + "/usuario").c_str(), 1);
    // EXPECT and not ASSERT: after a failure the environment below must still be restored.
    EXPECT_EQ(CGfx3D::CaminhoConfiguracao(), raiz + "/usuario/quelmar3d/quelmar3d.cfg");
    // A variable that was unset is removed again, which is not the same as leaving it empty.
    if (antes)
        setenv("XDG_CONFIG_HOME", antigo.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    plat::DefinirPastaPrograma("");
}

} // namespace
