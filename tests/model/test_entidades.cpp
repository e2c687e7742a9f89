// Entities, nodes and bars: identities, the "Entidade", "Ponto" and "Linha" blocks at the
// current and older versions, the multi-selection template, property correction,
// descriptions, bar-type names and the design records' layout.
#include "PastaTemporaria.h"
#include "BibliotecaPerfis.h"
#include "C_Entidade.h"
#include "C_NativeIO.h"
#include "ListaTextos.h"
#include "OperacoesHost.h"
#include "S_DadosDimensionamento.h"
#include "Sistema.h"
#include "U_TiposBarra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

namespace fs = std::filesystem;

namespace {

// Both clock readings come from one settable field, so time stands still until a test writes to
// it. Entities built in a row then see the same millisecond.
class RelogioParado : public plat::Relogio {
public:
    explicit RelogioParado(std::int64_t ms) : ms_(ms) {}
    std::int64_t MilissegundosDoDia() override { return ms_; }
    std::int64_t MilissegundosEpoca() override { return ms_; }
    std::int64_t ms_;
};

// Gives each test its own temporary folder, plus a helper that writes a finished stream and
// returns its name. The tests then reopen that stream with a separate reader.
class EntidadesTeste : public ::testing::Test {
protected:
    void SetUp() override {
        pasta_ = CriarPastaTemporaria("qm_entidades");
    }
    void TearDown() override {
        // A test may have installed a clock that is a local variable of its body. That object is
        // gone by now, so the pointer must be withdrawn before another entity asks for the time.
        plat::DefinirRelogio(nullptr);
        // With an error code, remove_all does not throw. The code is ignored, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        fs::remove_all(pasta_, ec);
    }
    std::string Caminho(const std::string& nome) const { return (pasta_ / nome).string(); }

    // Writes one stream of format version `versao` with whatever `escrever` puts in it.
    std::string Escrever(std::int32_t versao, const std::function<void(CNativeOut&)>& escrever) {
        // The counter gives e1.bw3, e2.bw3 and so on, so a test that writes in a loop gets a new
        // file on each pass.
        const std::string nome = Caminho("e" + std::to_string(++arquivos_) + ".bw3");
        CNativeOut saida(nome);
        // Set before the callback runs, so that whatever it saves sees the requested format. The
        // tests repeat the same number on the reader by hand, and the two must agree.
        saida.VersaoArquivo = versao;
        escrever(saida);
        saida.FinalizarArquivo();
        // EXPECT is needed here because ASSERT only works in functions returning void. The file is
        // closed before its name is handed out, so readers open a complete stream.
        EXPECT_TRUE(saida.Fechar());
        return nome;
    }

    fs::path pasta_;
    int arquivos_ = 0;
};

// The "Entidade" block as an older writer put it (version 1 has no identity).
void EscreverEntidade(CNativeOut& s, std::int32_t versao, std::int32_t numero, std::int32_t id) {
    s.IniciarEntidade("Entidade");
    s.EscreverInt(versao);
    s.EscreverInt(numero);
    s.EscreverInt(5); // Aux
    s.EscreverByte(1);
    s.EscreverByte(0);
    s.EscreverByte(1);
    // For version 1 the id argument is ignored and nothing is written in its place. A node read
    // from such a block ends with Id 0.
    if (versao >= 2) s.EscreverInt(id);
    s.FinalizarEntidade();
}

// ---------------------------------------------------------------------------------------

TEST(EntidadesRegistros, LayoutOfTheDesignRecords) {
    // These records go into the stream as raw bytes, so their size and offsets are part of the
    // file format. A moved or resized field stops the build here instead of shifting data in
    // existing files.
    static_assert(sizeof(S_DadosDimensionamento) == 288);
    static_assert(sizeof(S_EsforcosCombinacao) == 72);
    static_assert(offsetof(S_DadosDimensionamento, Perfil) == 80);
    static_assert(offsetof(S_DadosDimensionamento, Esforcos) == 228);
    // Offset 68 in a record of 72 bytes leaves four bytes, so this link cannot be a 64-bit
    // pointer.
    static_assert(offsetof(S_EsforcosCombinacao, ProximaEntrada) == 68);

    const S_DadosDimensionamento d = DadosDimensionamentoPadrao();
    EXPECT_STREQ(d.Perfil, "ILAM 76.2 8.45");
    EXPECT_STREQ(d.Aco, "");
    for (float v : {d.Area, d.Ix, d.Iy, d.Iz})
        EXPECT_EQ(v, 1.0f);
    // Unlike the section properties above, these lengths and coefficients start at -1. The
    // comparison can be exact because 1 and -1 have exact float forms.
    for (float v :
         {d.DestravadoLateral, d.DestravadoZ, d.DestravadoY, d.ComprimentoMembro, d.Cb, d.Cmy, d.Cmz})
        EXPECT_EQ(v, -1.0f);
    EXPECT_EQ(d.MascaraRazoes, 0);
    EXPECT_EQ(d.ProximoRegistro, 0u);
    EXPECT_EQ(d.Esforcos, 0u);
}

TEST(EntidadesRegistros, AbsentOrientationEntryMeansNotTurned) {
    S_DadosDimensionamento d = DadosDimensionamentoPadrao();
    EXPECT_FALSE(PerfilGirado(nullptr, &d));
    // The answer 1 means turned, while 2 on the next line does not, so testing the result for
    // non-zero would be wrong.
    EXPECT_TRUE(PerfilGirado([](S_DadosDimensionamento*) { return 1; }, &d));
    EXPECT_FALSE(PerfilGirado([](S_DadosDimensionamento*) { return 2; }, &d));
}

TEST(EntidadesOperacaoHost, UnboundPairAsksNothingAndBoundPairPassesContext) {
    OperacaoHost op;
    // The starting values differ from the 0 and 257 that the host supplies later, so an untouched
    // output can be told from a filled one.
    int comp = 1, forca = 256;
    EXPECT_FALSE(LerUnidadesHost(op, comp, forca));
    EXPECT_EQ(comp, 1);
    EXPECT_EQ(forca, 256);

    struct Host {
        int ultimoCodigo = 0;
    } host;
    op.Contexto = &host;
    // The lambda captures nothing, which lets it convert to a plain function pointer. Its state
    // has to travel through the context pointer, here the local Host.
    op.Funcao = [](void* ctx, int, int codigo, void* buffer) {
        static_cast<Host*>(ctx)->ultimoCodigo = codigo;
        // For this code the buffer holds two 32-bit integers, first the length unit and then the
        // force unit. Returning 1 tells the caller that they were filled in.
        if (codigo == 0x25000C) {
            auto* v = static_cast<std::int32_t*>(buffer);
            v[0] = 0;
            v[1] = 257;
            return 1;
        }
        // Any other code is refused with 0. The reader must then return false and leave the
        // caller's value alone, as the angle check below shows.
        return 0;
    };
    EXPECT_TRUE(LerUnidadesHost(op, comp, forca));
    EXPECT_EQ(host.ultimoCodigo, 0x25000C);
    EXPECT_EQ(comp, 0);
    EXPECT_EQ(forca, 257);
    double angulo = 3.0;
    EXPECT_FALSE(LerAnguloFolgaCombinadasHost(op, angulo));
    // The changed code proves that the question reached the host and was refused, unlike the
    // unbound case above, where nobody was asked.
    EXPECT_EQ(host.ultimoCodigo, 0x250023);
    EXPECT_EQ(angulo, 3.0);
}

TEST(EntidadesTiposBarra, NamesAndLetters) {
    EXPECT_EQ(NomeTipoBarra(10), "Diafragma Rígido");
    EXPECT_EQ(SiglaTipoBarra(3), "TE");
    // Codes 0, 1, 6 and 11 have no name of their own. The converted -1 becomes the largest
    // unsigned value, so a lookup without an upper bound would read far outside its table.
    for (unsigned tipo : {0u, 1u, 6u, 11u, static_cast<unsigned>(-1)}) {
        EXPECT_EQ(NomeTipoBarra(tipo), "--") << tipo;
        EXPECT_EQ(SiglaTipoBarra(tipo), "--") << tipo;
    }
}

// ---------------------------------------------------------------------------------------
// Identities

TEST_F(EntidadesTeste, IdentitiesNeverRepeatWithAStoppedClock) {
    // 43,200,000 ms is 12 hours, that is noon. The local clock must outlive every entity built
    // while it is installed.
    RelogioParado relogio(43'200'000);
    plat::DefinirRelogio(&relogio);
    // An ordered set serves two checks: insert reports a duplicate through its second member, and
    // rbegin gives the largest identity so far.
    std::set<std::int32_t> ids;
    for (int i = 0; i < 50; ++i) {
        CPonto p;
        EXPECT_TRUE(ids.insert(p.Id).second) << p.Id;
    }
    // The bar goes into the same set as the nodes, because identities must differ across both
    // kinds of entity and not just within one.
    CLinha b;
    EXPECT_TRUE(ids.insert(b.Id).second);

    // A clock that moves past the last identity gives its own value again.
    relogio.ms_ = *ids.rbegin() + 1000;
    EXPECT_EQ(CPonto().Id, relogio.ms_);
    // The clock going back (midnight) does not bring old identities back.
    relogio.ms_ = 10;
    // The node built just above was not put in the set, so the bound checked here is the largest
    // of the first 51 identities.
    EXPECT_GT(CLinha().Id, *ids.rbegin());
}

TEST_F(EntidadesTeste, ReadersBuildEntitiesWithoutIdentity) {
    // Passing false skips the identity, leaving 0 until Carregar puts the saved one in its place.
    // The default constructor takes a new one.
    EXPECT_EQ(CPonto(false).Id, 0);
    EXPECT_EQ(CLinha(false).Id, 0);
    EXPECT_NE(CPonto(true).Id, 0);
}

// ---------------------------------------------------------------------------------------
// Construction

TEST(EntidadesConstrucao, DefaultsOfNodeAndBar) {
    CPonto n(1.5f, 2.5f, -3.0f);
    EXPECT_EQ(n.X, 1.5f);
    EXPECT_EQ(n.Z, -3.0f);
    EXPECT_TRUE(n.Visivel);
    EXPECT_FALSE(n.Selecionado);

    CPonto a(0, 0, 0), c(3, 4, 0);
    CLinha b(&a, &c);
    // The bar holds the addresses of its nodes and not copies, so the nodes have to outlive it.
    EXPECT_EQ(b.NoInicial, &a);
    // The end nodes differ by 3 and 4, so the length is the square root of 9 + 16, which is 5.
    EXPECT_FLOAT_EQ(b.Comprimento(), 5.0f);
    EXPECT_EQ(b.Tipo, 3);
    EXPECT_EQ(b.ModuloElasticidade, 1.0f);
    EXPECT_EQ(b.Poisson, 0.3f);
    EXPECT_EQ(b.IdGrupo, -1);
    EXPECT_EQ(b.MarcaCombinada, -1);
    EXPECT_EQ(b.PalavraReservaB, 2);
    ASSERT_NE(b.Dimensionamento, nullptr);
    EXPECT_STREQ(b.Dimensionamento->Perfil, "ILAM 76.2 8.45");
    EXPECT_EQ(b.TamanhoDadosExtras(), 0);
    EXPECT_EQ(b.PalavraLiberacoes(), 0);
    EXPECT_EQ(CLinha().Comprimento(), 0.0f); // no end nodes yet
}

// ---------------------------------------------------------------------------------------
// Blocks at the current version

TEST_F(EntidadesTeste, NodeWrittenAndReadBackKeepsEverySavedProperty) {
    // 1e-3f has no exact binary form. Comparing it exactly after reading shows that saving does
    // not round coordinates.
    CPonto n(1.25f, -2.5f, 1e-3f);
    n.Numero = 7;
    n.Aux = 3;
    n.Selecionado = true;
    n.Visivel = false;
    n.Habilitado = false;
    // Each slot of the springs and settlements gets its own value, so a shifted index or a swap of
    // the two arrays would show. Restraints alternate 0, 1, 0, 1, 0, 1.
    for (int i = 0; i < 6; ++i) {
        n.Restricoes[i] = i % 2;
        n.Molas[i] = 10.0f * i + 0.1f;
        n.Cedimentos[i] = -0.5f * i;
    }
    n.TravamentoLateral = true;
    // The y and z marks are given opposite values so that reading them in the wrong order cannot
    // pass.
    n.TravadoY = false;
    n.TravadoZ = true;
    n.MarcaAnalise = 1;
    n.Deslocamentos[0] = 9; // derived, not saved
    const std::string nome = Escrever(44, [&](CNativeOut& s) { n.Salvar(s); });

    CNativeIn entrada(nome);
    // The block layout depends on the file format as well as on the block's own version, so this
    // must be set before Carregar.
    entrada.VersaoArquivo = 44;
    CPonto r(false);
    ASSERT_TRUE(r.Carregar(entrada));
    EXPECT_EQ(r.Id, n.Id);
    EXPECT_EQ(r.Numero, 7);
    EXPECT_EQ(r.Aux, 3);
    EXPECT_FALSE(r.Selecionado); // a selection belongs to the session: written as none
    EXPECT_FALSE(r.Visivel);
    EXPECT_FALSE(r.Habilitado);
    EXPECT_EQ(r.X, n.X);
    EXPECT_EQ(r.Y, n.Y);
    EXPECT_EQ(r.Z, n.Z);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.Restricoes[i], n.Restricoes[i]);
        EXPECT_EQ(r.Molas[i], n.Molas[i]);
        EXPECT_EQ(r.Cedimentos[i], n.Cedimentos[i]);
    }
    EXPECT_TRUE(r.TravamentoLateral);
    EXPECT_FALSE(r.TravadoY);
    EXPECT_TRUE(r.TravadoZ);
    EXPECT_EQ(r.MarcaAnalise, 1);
    EXPECT_EQ(r.Deslocamentos[0], 0.0f);
}

TEST_F(EntidadesTeste, BarWrittenAndReadBackKeepsEverySavedProperty) {
    CPonto a(0, 0, 0), c(1, 0, 0);
    // The file stores node numbers, not pointers. After reading, 3 and 8 come back as
    // NumeroNoInicial and NumeroNoFinal.
    a.Numero = 3;
    c.Numero = 8;
    CLinha b(&a, &c);
    b.Numero = 12;
    b.Aux = -4;
    b.NumeroLayer = 2;
    b.Tipo = 4;
    b.ModuloElasticidade = 2.05e6f;
    b.ModuloCisalhamento = 7.9e5f;
    b.CoeficienteDilatacao = 1.2e-5f;
    b.Poisson = 0.25f;
    b.SemiRigidezInicial = 0.2f;
    b.SemiRigidezFinal = 0.7f;
    b.DeltaT = -15.5f;
    b.TemperaturaIsolada = 1;
    b.IdCombinada = 4567;
    b.IdVigaMista = 88;
    b.Reservado = 99;
    b.IdGrupo = 31337;
    // The accented letters check that bytes outside ASCII pass through the text items unchanged.
    b.DefinirNome("Viga çã 1");
    // Entries 0, 4, 5, 9 and 11 are set. With entry i as bit i this gives 0x001 + 0x010 + 0x020 +
    // 0x200 + 0x800 = 0xA31, the word expected after reading.
    const bool liberacoes[12] = {true,  false, false, false, true,  true,
                                 false, false, false, true,  false, true};
    std::copy(std::begin(liberacoes), std::end(liberacoes), b.Liberacoes);
    S_DadosDimensionamento& d = *b.Dimensionamento;
    std::strcpy(d.Perfil, "W 310 x 32.7");
    std::strcpy(d.Aco, "ASTM A572-50");
    d.Area = 42.1f;
    d.Ix = 0.5f;
    d.Iy = 765.f;
    d.Iz = 4.5e3f;
    d.GiroPerfil = 1;
    d.PesoLinear = 32.7f;
    d.ValorAco1 = 345;
    d.ValorAco2 = 450;
    d.DadoPerfil = 6;
    d.Cb = 1.3f;
    d.Cmy = 0.85f;
    d.Cmz = 0.6f;
    d.DestravadoLateral = 300;
    d.DestravadoZ = 150;
    d.DestravadoY = 300;
    d.ComprimentoMembro = 600;
    d.SolNMax = 10; // design results are not restored
    d.MascaraRazoes = 3;
    d.Esforcos = 0xDEADBEEF; // a stale slot never reaches the file
    // Combination results are filled in only to show that they do not come back: the bar read
    // below has an empty list.
    b.EsforcosCombinacoes.resize(2);
    b.EsforcosCombinacoes[0].NMax = 5;
    // 300 bytes are more than a one-byte count could hold. The cast wraps the values, so i = 37
    // gives 259 - 256 = 3.
    for (int i = 0; i < 300; ++i)
        b.DadosExtras.push_back(static_cast<std::uint8_t>(i * 7));
    // A zero in first place would end the data at once if it were handled as text, and 255 covers
    // the other end of the byte range.
    b.DadosExtras[0] = 0;
    b.DadosExtras[1] = 255;

    const std::string nome = Escrever(44, [&](CNativeOut& s) { b.Salvar(s); });

    CNativeIn entrada(nome);
    entrada.VersaoArquivo = 44;
    CLinha r(false);
    ASSERT_TRUE(r.Carregar(entrada));
    EXPECT_EQ(r.Id, b.Id);
    EXPECT_EQ(r.Numero, 12);
    EXPECT_EQ(r.Aux, -4);
    EXPECT_EQ(r.NumeroNoInicial, 3);
    EXPECT_EQ(r.NumeroNoFinal, 8);
    EXPECT_EQ(r.NumeroLayer, 2);
    // Reading leaves the node and layer pointers null. Whoever loads the bar must find the objects
    // from the numbers before using them.
    EXPECT_EQ(r.NoInicial, nullptr);
    EXPECT_EQ(r.Layer, nullptr);
    EXPECT_EQ(r.Tipo, 4);
    EXPECT_EQ(r.ModuloElasticidade, b.ModuloElasticidade);
    EXPECT_EQ(r.ModuloCisalhamento, b.ModuloCisalhamento);
    EXPECT_EQ(r.CoeficienteDilatacao, b.CoeficienteDilatacao);
    EXPECT_EQ(r.Poisson, b.Poisson);
    EXPECT_EQ(r.SemiRigidezInicial, 0.2f); // not a combined member: factors kept apart
    EXPECT_EQ(r.SemiRigidezFinal, 0.7f);
    EXPECT_EQ(r.DeltaT, b.DeltaT);
    EXPECT_EQ(r.TemperaturaIsolada, 1);
    EXPECT_EQ(r.IdCombinada, 4567);
    EXPECT_EQ(r.MarcaCombinada, -1);
    EXPECT_EQ(r.IdVigaMista, 88);
    EXPECT_EQ(r.Reservado, 99);
    EXPECT_EQ(r.IdGrupo, 31337);
    EXPECT_STREQ(r.Nome, "Viga çã 1");
    EXPECT_EQ(r.PalavraLiberacoes(), b.PalavraLiberacoes());
    EXPECT_EQ(r.PalavraLiberacoes(), 0xA31);
    EXPECT_EQ(r.DadosExtras, b.DadosExtras);

    const S_DadosDimensionamento& l = *r.Dimensionamento;
    EXPECT_STREQ(l.Perfil, "W 310 x 32.7");
    EXPECT_STREQ(l.Aco, "ASTM A572-50");
    EXPECT_EQ(l.Area, 42.1f);
    EXPECT_EQ(l.Ix, 0.5f);
    EXPECT_EQ(l.Iy, 765.f);
    EXPECT_EQ(l.Iz, 4.5e3f);
    EXPECT_EQ(l.GiroPerfil, 1);
    EXPECT_EQ(l.PesoLinear, 32.7f);
    EXPECT_EQ(l.ValorAco1, 345.f);
    EXPECT_EQ(l.ValorAco2, 450.f);
    EXPECT_EQ(l.DadoPerfil, 6);
    EXPECT_EQ(l.Cb, 1.3f);
    EXPECT_EQ(l.Cmy, 0.85f);
    EXPECT_EQ(l.Cmz, 0.6f);
    EXPECT_EQ(l.DestravadoLateral, 300.f);
    EXPECT_EQ(l.DestravadoZ, 150.f);
    EXPECT_EQ(l.DestravadoY, 300.f);
    EXPECT_EQ(l.ComprimentoMembro, 600.f);
    EXPECT_EQ(l.SolNMax, 0.f);
    EXPECT_EQ(l.MascaraRazoes, 0);
    EXPECT_EQ(l.Esforcos, 0u);
    EXPECT_TRUE(r.EsforcosCombinacoes.empty());
}

TEST_F(EntidadesTeste, CombinedBarReadsWithEqualSemiRigidFactors) {
    CLinha b;
    b.SemiRigidezInicial = 0.2f;
    b.SemiRigidezFinal = 0.7f;
    // Any mark other than -1 makes the bar a combined member. Reading then copies the final factor
    // over the initial one, so the 0.2 set above comes back as 0.7.
    b.MarcaCombinada = 0;
    const std::string nome = Escrever(44, [&](CNativeOut& s) { b.Salvar(s); });
    CNativeIn entrada(nome);
    entrada.VersaoArquivo = 44;
    CLinha r(false);
    ASSERT_TRUE(r.Carregar(entrada));
    EXPECT_EQ(r.MarcaCombinada, 0);
    EXPECT_EQ(r.SemiRigidezInicial, 0.7f);
    EXPECT_EQ(r.SemiRigidezFinal, 0.7f);
}

TEST_F(EntidadesTeste, SeveralEntitiesReadInSequence) {
    CPonto n1(1, 2, 3), n2(4, 5, 6);
    CLinha b;
    b.DefinirNome("B1");
    const std::string nome = Escrever(44, [&](CNativeOut& s) {
        s.IniciarBloco("Teste");
        n1.Salvar(s);
        b.Salvar(s);
        n2.Salvar(s);
        s.FinalizarBloco();
    });
    CNativeIn entrada(nome);
    entrada.VersaoArquivo = 44;
    // The entities sit inside a named block here, so the reader has to enter it before the first
    // Carregar and leave it after the last.
    ASSERT_TRUE(entrada.LerInicioBloco("Teste"));
    CPonto r1(false), r2(false);
    CLinha rb(false);
    ASSERT_TRUE(r1.Carregar(entrada));
    ASSERT_TRUE(rb.Carregar(entrada));
    ASSERT_TRUE(r2.Carregar(entrada));
    // Reaching the end of the block shows that the three reads together consumed exactly what was
    // written.
    EXPECT_TRUE(entrada.LerFimBloco());
    EXPECT_EQ(r1.Z, 3.0f);
    EXPECT_STREQ(rb.Nome, "B1");
    EXPECT_EQ(r2.X, 4.0f);
}

// ---------------------------------------------------------------------------------------
// Older blocks, built item by item

TEST_F(EntidadesTeste, OlderNodeBlocks) {
    // Version 1 has no restraints (all free), version 2 no lateral-bracing mark.
    for (std::int32_t versao : {1, 2}) {
        SCOPED_TRACE(versao);
        const std::string nome = Escrever(30, [&](CNativeOut& s) {
            EscreverEntidade(s, 1, 4, 0);
            s.IniciarEntidade("Ponto");
            s.EscreverInt(versao);
            s.EscreverDouble(10.5);
            s.EscreverDouble(-1);
            s.EscreverDouble(2);
            // The number of pairs comes first, then each spring value is followed by its
            // settlement. For i = 5 the pair is 5 and -5.
            s.EscreverInt(6);
            for (int i = 0; i < 6; ++i) {
                s.EscreverDouble(i);
                s.EscreverDouble(-i);
            }
            if (versao >= 2)
                for (int i = 0; i < 6; ++i)
                    s.EscreverInt(i % 2);
            s.FinalizarEntidade();
        });
        CNativeIn entrada(nome);
        entrada.VersaoArquivo = 30;
        CPonto r(false);
        // Filled with 1 beforehand, as is MarcaAnalise below, so that a 0 afterwards proves the
        // reader resets what the old block does not carry.
        for (auto& v : r.Restricoes)
            v = 1;
        r.MarcaAnalise = 1;
        ASSERT_TRUE(r.Carregar(entrada));
        EXPECT_EQ(r.Id, 0); // version 1 of "Entidade" carries no identity
        EXPECT_EQ(r.Numero, 4);
        EXPECT_EQ(r.X, 10.5f);
        EXPECT_EQ(r.Molas[5], 5.0f);
        EXPECT_EQ(r.Cedimentos[5], -5.0f);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r.Restricoes[i], versao == 1 ? 0 : i % 2);
        EXPECT_FALSE(r.TravamentoLateral);
        EXPECT_EQ(r.MarcaAnalise, 0); // format before 39
    }
}

TEST_F(EntidadesTeste, NodePairsBeyondSixAreDropped) {
    const std::string nome = Escrever(44, [](CNativeOut& s) {
        EscreverEntidade(s, 2, 0, 123);
        s.IniciarEntidade("Ponto");
        s.EscreverInt(3);
        for (int i = 0; i < 3; ++i)
            s.EscreverDouble(1);
        // Eight pairs are announced but a node has six slots. The last two must still be consumed,
        // or the restraints that follow would be read from the wrong place. Slot 5 holds 105 and
        // 205.
        s.EscreverInt(8);
        for (int i = 0; i < 8; ++i) {
            s.EscreverDouble(100 + i);
            s.EscreverDouble(200 + i);
        }
        for (int i = 0; i < 6; ++i)
            s.EscreverInt(1);
        s.EscreverInt(7); // any non-zero value marks lateral bracing
        s.EscreverInt(1); // MarcaAnalise (format 39 and later)
        s.FinalizarEntidade();
    });
    CNativeIn entrada(nome);
    entrada.VersaoArquivo = 44;
    CPonto r(false);
    ASSERT_TRUE(r.Carregar(entrada));
    EXPECT_EQ(r.Id, 123);
    EXPECT_EQ(r.Molas[5], 105.0f);
    EXPECT_EQ(r.Cedimentos[5], 205.0f);
    EXPECT_EQ(r.Restricoes[3], 1);
    EXPECT_TRUE(r.TravamentoLateral);
    EXPECT_FALSE(r.TravadoY); // version 3 has no y/z bracing marks
    EXPECT_EQ(r.MarcaAnalise, 1);
}

// Describes one old bar to write. Block version and file format are separate because some items
// depend on one and some on the other.
struct BarraAntiga {
    std::int32_t versao;         // block version
    std::int32_t formato;        // format version of the file
    std::int32_t marcaCombinada; // written when versao >= 16
    bool comPerfil;              // the nested "Perfil" entity of versions 8 to 20
};

// A "Linha" block as the writers of older versions laid it out.
void EscreverLinhaAntiga(CNativeOut& s, const BarraAntiga& c) {
    const std::int32_t v = c.versao;
    EscreverEntidade(s, 2, 1, 777);
    s.IniciarEntidade("Linha");
    s.EscreverInt(v);
    // Read back, 4 is the start node's number, 1 the layer and 9 the type. The later checks rely
    // on these values.
    s.EscreverInt(4);
    s.EscreverInt(5);
    s.EscreverInt(1);
    s.EscreverInt(9);
    s.EscreverDouble(1.0);
    s.EscreverDouble(2.1e6);
    s.EscreverDouble(1.0);
    s.EscreverTexto("Um nome bem mais longo que dezenove");
    // These items exist only below version 7. The loop writes as many doubles as the 2 just
    // announced plus six more, and the reader has to pass over them all to stay in step.
    if (v < 7) {
        s.EscreverInt(2);
        for (int i = 0; i < 2 + 6; ++i)
            s.EscreverDouble(i);
        s.EscreverInt(0);
        s.EscreverInt(0);
        s.EscreverTexto("velho");
    }
    // The nested entity is opened and closed in the middle of the bar's own items. Its contents
    // are filler, since the tests check only that reading continues correctly after it.
    if (c.comPerfil) {
        s.IniciarEntidade("Perfil");
        s.EscreverInt(1);
        for (int i = 0; i < 24; ++i)
            s.EscreverDouble(i);
        s.EscreverInt(3);
        for (int i = 0; i < 3; ++i)
            s.EscreverDouble(i);
        for (int i = 0; i < 4; ++i)
            s.EscreverInt(i);
        s.EscreverTexto("perfil");
        for (int i = 0; i < 15; ++i)
            s.EscreverDouble(i);
        s.EscreverTexto("outro");
        for (int i = 0; i < 10; ++i)
            s.EscreverDouble(i);
        s.FinalizarEntidade();
    }
    if (v >= 11) {
        s.EscreverDouble(1.0);
        s.EscreverDouble(1.0);
        s.EscreverDouble(8.0e5);
        s.EscreverDouble(1.2e-5);
    }
    // 0x801 sets bits 0 and 11, the first and last of the twelve releases.
    if (v >= 12) s.EscreverInt(0x801);
    if (v >= 13) {
        s.EscreverInt(1);
        s.EscreverDouble(20);
        s.EscreverDouble(0.3);
    }
    // The test is for equality: these four doubles are written for version 25 alone, not for the
    // versions after it.
    if (v == 25)
        for (int i = 0; i < 4; ++i)
            s.EscreverDouble(1.0);
    if (v >= 14) {
        s.EscreverDouble(0.4);
        s.EscreverDouble(0.9);
    }
    if (v >= 16) {
        s.EscreverInt(55);
        s.EscreverInt(c.marcaCombinada);
    }
    // The whole record is written as raw bytes, which is why its layout is pinned by the static
    // assertions at the top.
    if (v >= 17) {
        S_DadosDimensionamento d = DadosDimensionamentoPadrao();
        std::strcpy(d.Perfil, "U 150 x 12.2");
        d.Area = 15.5f;
        s.EscreverDados(&d, sizeof d);
    }
    if (v >= 22) {
        // One combination entry follows: the count, then the record size, then the record. The 72
        // must match sizeof S_EsforcosCombinacao.
        s.EscreverInt(1);
        S_EsforcosCombinacao e{};
        s.EscreverInt(72);
        s.EscreverDados(&e, sizeof e);
    }
    if (v >= 23) {
        s.EscreverInt(-1);
        s.EscreverInt(0);
    }
    if (v >= 24) s.EscreverInt(0);
    // From here the file format decides, not the block version. The 12 is read back as IdGrupo,
    // and older formats leave it at -1.
    if (c.formato >= 34) s.EscreverInt(12);
    if (c.formato == 38 || c.formato == 39) s.EscreverInt(0);
    s.FinalizarEntidade();
}

TEST_F(EntidadesTeste, OlderBarBlocksReadInStep) {
    // The cases fall on different sides of the version limits: 5 has the items from before 7, 10
    // lacks those from 11 on, and 16 is a combined member. The last two pair newer blocks with
    // formats 38 and 39, which add one more integer.
    const BarraAntiga casos[] = {
        {5, 20, -1, false}, {10, 20, -1, true},  {13, 20, -1, true},  {16, 30, 0, true},
        {17, 30, -1, true}, {25, 30, -1, false}, {24, 38, -1, false}, {44, 39, 0, false},
    };
    for (const BarraAntiga& c : casos) {
        SCOPED_TRACE("versao " + std::to_string(c.versao) + " formato " + std::to_string(c.formato));
        const std::string nome = Escrever(c.formato, [&](CNativeOut& s) {
            EscreverLinhaAntiga(s, c);
            s.IniciarEntidade("Depois"); // the stream must stay in step after the bar
            s.FinalizarEntidade();
        });
        CNativeIn entrada(nome);
        entrada.VersaoArquivo = c.formato;
        CLinha r(false);
        r.DadosExtras.assign(3, 1); // dropped by any read
        ASSERT_TRUE(r.Carregar(entrada));
        // Succeeds only if the bar consumed its items exactly, so a wrong count anywhere in the
        // older layouts shows up here.
        EXPECT_TRUE(entrada.LerInicioEntidade("Depois"));
        EXPECT_EQ(r.Id, 777);
        EXPECT_EQ(r.NumeroNoInicial, 4);
        EXPECT_EQ(r.NumeroLayer, 1);
        EXPECT_EQ(r.Tipo, 9);
        EXPECT_EQ(r.ModuloElasticidade, 2.1e6f);
        EXPECT_STREQ(r.Nome, "Um nome bem mais lo"); // 19 characters kept
        EXPECT_TRUE(r.DadosExtras.empty());
        EXPECT_EQ(r.IdGrupo, c.formato >= 34 ? 12 : -1);
        // Items that the block version does not have keep the constructor's default, here 1.0 for
        // versions 5 and 10.
        EXPECT_EQ(r.ModuloCisalhamento, c.versao >= 11 ? 8.0e5f : 1.0f);
        EXPECT_EQ(r.PalavraLiberacoes(), c.versao >= 12 ? 0x801 : 0);
        EXPECT_EQ(r.SemiRigidezFinal, c.versao >= 14 ? 0.9f : 0.0f);
        // Version 5 has no factors and gives 0. Version 16 with mark 0 is combined, so the final
        // 0.9 replaces 0.4, while version 17 with mark -1 keeps 0.4.
        const float inicial = c.versao < 14 ? 0.0f : (c.versao >= 16 && c.marcaCombinada != -1) ? 0.9f : 0.4f;
        EXPECT_EQ(r.SemiRigidezInicial, inicial);
        EXPECT_STREQ(r.Dimensionamento->Perfil, c.versao >= 17 ? "U 150 x 12.2" : "ILAM 76.2 8.45");
        // Versions from 22 on carry one combination entry in these streams. It is read past but
        // not kept.
        EXPECT_TRUE(r.EsforcosCombinacoes.empty());
    }
}

TEST_F(EntidadesTeste, DamagedBarBlocksFail) {
    // The first items of a version-11 "Linha" block.
    auto inicio = [](CNativeOut& s, std::int32_t versao) {
        EscreverEntidade(s, 2, 0, 1);
        s.IniciarEntidade("Linha");
        s.EscreverInt(versao);
        for (int k = 0; k < 4; ++k)
            s.EscreverInt(0);
        for (int k = 0; k < 3; ++k)
            s.EscreverDouble(1);
        s.EscreverTexto("");
    };
    // The last two lambdas use inicio by reference, which works because they run inside this same
    // function.
    const std::vector<std::function<void(CNativeOut&)>> casos = {
        // No "Linha" block after the base block.
        [](CNativeOut& s) { EscreverEntidade(s, 2, 0, 1); },
        // Version 10 without its nested "Perfil" entity.
        [&](CNativeOut& s) {
            // Version 10 calls for the nested entity at this point. A plain integer stands there
            // instead, so the read has to stop.
            inicio(s, 10);
            s.EscreverInt(1);
        },
        // A whole version-11 block whose end of entity became an end of block.
        [&](CNativeOut& s) {
            inicio(s, 11);
            for (int k = 0; k < 4; ++k)
                s.EscreverDouble(1);
            s.EscreverInt(0); // IdGrupo of format 44
            s.FinalizarBloco();
        },
    };
    for (std::size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string nome = Escrever(44, casos[i]);
        CNativeIn entrada(nome);
        entrada.VersaoArquivo = 44;
        CLinha r(false);
        // Damage is reported through the return value, so callers must check it before using the
        // bar.
        EXPECT_FALSE(r.Carregar(entrada));
    }
}

TEST_F(EntidadesTeste, ShortDesignRecordLeavesTheDefaults) {
    const std::string nome = Escrever(44, [](CNativeOut& s) {
        EscreverEntidade(s, 2, 0, 1);
        s.IniciarEntidade("Linha");
        // Version 21 is past the nested "Perfil" entity, which ends at 20, and has the design
        // record that starts at 17. It is still below 22, so no combination entries follow.
        s.EscreverInt(21);
        for (int k = 0; k < 4; ++k)
            s.EscreverInt(3);
        for (int k = 0; k < 3; ++k)
            s.EscreverDouble(1);
        s.EscreverTexto("");
        for (int k = 0; k < 4; ++k)
            s.EscreverDouble(1);
        s.EscreverInt(0);
        s.EscreverInt(0);
        s.EscreverDouble(0);
        s.EscreverDouble(0.3);
        s.EscreverDouble(0);
        s.EscreverDouble(0);
        s.EscreverInt(-1);
        s.EscreverInt(-1);
        // Nine letters and the terminator make 10 bytes, far short of the 288 in a full record. A
        // partial copy would leave a profile name starting with X.
        const char curto[10] = "XXXXXXXXX";
        s.EscreverDados(curto, sizeof curto);
        // Read back as IdGrupo, this shows that the short record was skipped by its own length and
        // the items after it stayed aligned.
        s.EscreverInt(5);
        s.FinalizarEntidade();
    });
    CNativeIn entrada(nome);
    entrada.VersaoArquivo = 44;
    CLinha r(false);
    ASSERT_TRUE(r.Carregar(entrada));
    EXPECT_STREQ(r.Dimensionamento->Perfil, "ILAM 76.2 8.45");
    EXPECT_EQ(r.Dimensionamento->Area, 1.0f);
    EXPECT_EQ(r.IdGrupo, 5);
}

// ---------------------------------------------------------------------------------------
// Multi-selection template

TEST(EntidadesEdicao, BarTemplateKeepsOnlySharedValues) {
    CLinha b1, b2;
    b1.ModuloElasticidade = 100;
    b2.ModuloElasticidade = 200;
    b1.ModuloCisalhamento = b2.ModuloCisalhamento = 40;
    b1.Poisson = 0.2f;
    b2.Poisson = 0.35f;
    b1.DeltaT = b2.DeltaT = 5;
    b1.Tipo = b2.Tipo = 4;
    b1.TemperaturaIsolada = 1;
    b2.TemperaturaIsolada = 0;
    b1.CoeficienteDilatacao = 1e-5f;
    b2.CoeficienteDilatacao = 2e-5f;
    b1.Dimensionamento->Area = 12;

    CLinha modelo(false);
    // The order matters: first mark everything as undefined, then copy the first bar in, then
    // merge each further bar. Merging compares against what the template already holds.
    modelo.Indefinir();
    b1.CopiarPara(&modelo);
    // The call is made on the bar being added, and it is the template passed as argument that
    // changes.
    b2.MesclarEdicao(modelo);
    EXPECT_EQ(modelo.ModuloElasticidade, ValorIndefinido);
    EXPECT_EQ(modelo.ModuloCisalhamento, 40.0f);
    EXPECT_EQ(modelo.DeltaT, 5.0f);
    EXPECT_EQ(modelo.Tipo, 4);
    EXPECT_EQ(modelo.Poisson, 0.2f);                         // not merged: the first bar's value
    EXPECT_EQ(modelo.CoeficienteDilatacao, ValorIndefinido); // never copied into the template
    // Marks of 1 and 0 end up as 0 here, not as an undefined value.
    EXPECT_EQ(modelo.TemperaturaIsolada, 0);
    // The second bar still has the default area of 1, yet 12 remains: a difference in area does
    // not clear the value copied from the first bar.
    EXPECT_EQ(modelo.Dimensionamento->Area, 12.0f);

    // Differing types leave the type open.
    b2.Tipo = 3;
    // A new template is needed because the first one has already lost the values that differed.
    CLinha m2(false);
    m2.Indefinir();
    b1.CopiarPara(&m2);
    b2.MesclarEdicao(m2);
    // For the type, an integer code, the open state is -1 and not ValorIndefinido.
    EXPECT_EQ(m2.Tipo, -1);
}

TEST(EntidadesEdicao, NodeTemplateKeepsOnlySharedValues) {
    CPonto n1(1, 2, 3), n2(1, 5, 3);
    n1.Molas[2] = 7;
    n2.Molas[2] = 7;
    n1.Cedimentos[0] = 1;
    n2.Cedimentos[0] = 2;
    n1.Restricoes[0] = 1;
    n2.Restricoes[0] = 0;
    n1.TravadoY = true;

    CPonto modelo(false);
    modelo.Indefinir();
    // Indefinir also clears the screen position, not just the properties that a user edits.
    EXPECT_EQ(modelo.TelaX, ValorIndefinido);
    n1.CopiarPara(&modelo);
    n2.MesclarEdicao(modelo);
    EXPECT_EQ(modelo.X, 1.0f);
    // Y is 2 in one node and 5 in the other, so it becomes undefined, while X and spring 2 agree
    // and are kept.
    EXPECT_EQ(modelo.Y, ValorIndefinido);
    EXPECT_EQ(modelo.Molas[2], 7.0f);
    EXPECT_EQ(modelo.Cedimentos[0], ValorIndefinido);
}

TEST(EntidadesEdicao, BarCopyTakesPropertiesAndDesignRecord) {
    CLinha a, b;
    a.Tipo = 2;
    a.IdGrupo = 9;
    a.IdVigaMista = 4;
    a.CoeficienteDilatacao = 3e-5f;
    a.Liberacoes[11] = true;
    a.DefinirNome("A");
    std::strcpy(a.Dimensionamento->Perfil, "CS 250 x 52");
    a.Dimensionamento->Cb = 1.5f;
    a.Dimensionamento->MascaraRazoes = 5;
    a.Numero = 3;
    a.Aux = 11;
    a.Selecionado = true;
    // Kept to show that copying properties does not copy identity: the target stays the same
    // entity.
    const std::int32_t idB = b.Id;
    a.CopiarPara(&b);
    EXPECT_EQ(b.Id, idB);
    EXPECT_EQ(b.Numero, 3);
    EXPECT_EQ(b.Aux, 11);
    // A copy in memory carries the selection along, whereas saving to a file drops it.
    EXPECT_TRUE(b.Selecionado);
    EXPECT_EQ(b.Tipo, 2);
    EXPECT_EQ(b.IdGrupo, 9);
    EXPECT_EQ(b.IdVigaMista, 4);
    // CopiarPara leaves this coefficient out, so the target still has its default and not 3e-5.
    EXPECT_EQ(b.CoeficienteDilatacao, 0.0f);
    EXPECT_TRUE(b.Liberacoes[11]);
    EXPECT_STREQ(b.Nome, "A");
    EXPECT_STREQ(b.Dimensionamento->Perfil, "CS 250 x 52");
    EXPECT_EQ(b.Dimensionamento->Cb, 1.5f);
    // Design results are not copied with the record, so the mask 5 of the source does not reach
    // the target.
    EXPECT_EQ(b.Dimensionamento->MascaraRazoes, 0);

    S_DadosDimensionamento destino = DadosDimensionamentoPadrao();
    // With true as the last argument the profile is copied but Cb is not. CopiarPara above did
    // carry the 1.5 across.
    CLinha::CopiarDadosDimensionamento(*a.Dimensionamento, destino, true);
    EXPECT_STREQ(destino.Perfil, "CS 250 x 52");
    EXPECT_EQ(destino.Cb, -1.0f); // lengths and coefficients left out
}

TEST(EntidadesEdicao, CorrectionReplacesNonPositiveValuesByType) {
    // The first flag covers the area and the elasticity modulus. The second covers Ix, Iy, the
    // shear modulus and Poisson.
    struct Caso {
        int tipo;
        bool corrigeArea, corrigeInercias;
    };
    // Type 9 is left as it is, type 3 has only its area and elasticity modulus corrected, and
    // types 2 and 4 have the whole set corrected.
    for (const Caso& c :
         {Caso{9, false, false}, Caso{3, true, false}, Caso{2, true, true}, Caso{4, true, true}}) {
        SCOPED_TRACE(c.tipo);
        CLinha b;
        b.Tipo = c.tipo;
        b.ModuloElasticidade = 0;
        b.ModuloCisalhamento = -3;
        b.Poisson = 0;
        b.Dimensionamento->Area = 0;
        b.Dimensionamento->Ix = -1;
        b.Dimensionamento->Iy = 0;
        b.Dimensionamento->Iz = 2;
        // True is returned for type 9 as well, where these values stay unchanged, so the result
        // does not tell whether something was corrected.
        EXPECT_TRUE(b.CorrigirPropriedades());
        EXPECT_EQ(b.ModuloElasticidade, c.corrigeArea ? 1.0f : 0.0f);
        EXPECT_EQ(b.Dimensionamento->Area, c.corrigeArea ? 1.0f : 0.0f);
        EXPECT_EQ(b.Dimensionamento->Ix, c.corrigeInercias ? 1.0f : -1.0f);
        EXPECT_EQ(b.Dimensionamento->Iy, c.corrigeInercias ? 1.0f : 0.0f);
        EXPECT_EQ(b.ModuloCisalhamento, c.corrigeInercias ? 1.0f : -3.0f);
        EXPECT_EQ(b.Poisson, c.corrigeInercias ? 1.0f : 0.0f);
        EXPECT_EQ(b.Dimensionamento->Iz, 2.0f); // positive values stay
    }
}

// ---------------------------------------------------------------------------------------
// Descriptions

TEST(EntidadesDescricao, NodeAndBarLines) {
    plat::ListaTextos l;
    CPonto a(1, 2, 3), c(4, 6, 3);
    // Numbers count from 0 in memory but from 1 in descriptions, so 0 is shown as 1, and the bar's
    // 9 below as 10.
    a.Numero = 0;
    c.Numero = 4;
    a.Deslocamentos[0] = 0.25f;
    a.Selecionado = true;
    a.Descrever(&l);
    // The comparison covers labels, padding and two decimals exactly, so a change in wording or
    // spacing fails here.
    EXPECT_EQ(l.Linhas(), (std::vector<std::string>{"Numero:      1", "Selecionado: Sim", "X:           1.00",
                                                    "Y:           2.00", "Z:           3.00",
                                                    "Deslocamento:[0.25, 0.00, 0.00]"}));

    CLinha b(&a, &c);
    b.Numero = 9;
    b.Tipo = 10;
    b.ModuloElasticidade = 2000000;
    b.DefinirNome("V1");
    char marcador = 0; // stands for a layer: only handed to the bound accessor
    b.Layer = reinterpret_cast<CLayer*>(&marcador);
    // The layer accessor is shared by the whole program. It is kept here and put back at the end,
    // or later descriptions would go on answering "Vigas".
    const AcessoLayer anterior = AcessoLayerDefinido();
    DefinirAcessoLayer({nullptr, [](const CLayer*) { return std::string("Vigas"); }});
    // Descrever appends to the list, so the node's lines have to be cleared before the bar is
    // compared.
    l.Clear();
    b.Descrever(&l);
    // Node numbers 0 and 4 appear as 1 and 5. The differences 3, 4 and 0 between the ends give the
    // length 5.00.
    EXPECT_EQ(l.Linhas(),
              (std::vector<std::string>{"Numero:      10", "Selecionado: Não", "Nome:        V1",
                                        "Tipo:        Diafragma Rígido", "Módulo de Elasticidade:2000000.00",
                                        "Layer:       Vigas", "Nó Inicial:  1", "    (1.00, 2.00, 3.00)",
                                        "Nó Final:    5", "    (4.00, 6.00, 3.00)", "Comprimento: 5.00",
                                        "    dx=3.00, dy=4.00, dz=0.00"}));

    // Type 6 has no name. The description then shows its own text for an undefined type, not the
    // "--" that NomeTipoBarra returns.
    b.Tipo = 6;
    l.Clear();
    b.Descrever(&l);
    // Index 3 is the type line, after number, selection and name.
    EXPECT_EQ(l[3], "Tipo:        <tipo indefinido>");
    b.Descrever(nullptr); // nothing to append to
    DefinirAcessoLayer(anterior);
}

} // namespace
