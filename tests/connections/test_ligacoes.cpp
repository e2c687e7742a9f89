// Connection entities and their list: families of the types, default steel parts, the block
// "Ligacoes" in a project saved and read back, older entity versions and damaged blocks, and
// the removal of connections that lost their node or bars.
#include "LigacoesTeste.h"

#include <functional>

#include "C_NativeIO.h"

namespace {

// Builds a small frame anew for each test: a column from z = 0 to 300, two beams leaving its top
// along x and y, and a second column going on up to z = 600. The tests hang connections on it and
// then compare them with the model's own bars and nodes, so indexes and ids refer to this
// geometry.
class LigacaoEntidadeTeste : public LigacoesTeste {
protected:
    void SetUp() override {
        LigacoesTeste::SetUp();
        pilar = NovaBarra(0, 0, 0, 0, 0, 300);
        viga = NovaBarra(0, 0, 300, 500, 0, 300);
        viga2 = NovaBarra(0, 0, 300, 0, 400, 300);
        pilar2 = NovaBarra(0, 0, 300, 0, 0, 600);
        // This point is an end of all four bars, while base touches only pilar. A connection at
        // base can therefore lose its node without disturbing the others.
        no = NoEm(0, 0, 300);
        base = NoEm(0, 0, 0);
    }

    // A native file holding only the block written by `bloco`.
    std::string Arquivo(const std::function<void(CNativeOut&)>& bloco) {
        // The counter gives each call its own path, so a test that writes several blocks never
        // reopens an earlier file.
        const std::string caminho = raiz + "/bloco" + std::to_string(++arquivos) + ".bw3";
        CNativeOut s(caminho);
        bloco(s);
        s.FinalizarArquivo();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(s.Fechar());
        return caminho;
    }

    CLinha *pilar = nullptr, *viga = nullptr, *viga2 = nullptr, *pilar2 = nullptr;
    CPonto *no = nullptr, *base = nullptr;
    int arquivos = 0;
};

// Each row starts from a connection with known values, so a change or the lack of one shows. Type
// 3 ends with -1: the type alone does not settle its family.
TEST_F(LigacaoEntidadeTeste, TipoDefineFamiliaEOpcaoSemMudarOEstado) {
    struct Caso {
        int tipo;
        int familia;
    };
    // Only the first row names Caso; the element type of the list is deduced from it, and the bare
    // braces after it convert to that type.
    for (const Caso c : {Caso{2, 4}, {11, 4}, {41, 4}, {3, -1}, {6, 1}, {7, 1}, {10, 1}, {12, 1}, {13, 1}, {50, 1},
                         {21, 3}, {22, 3}, {23, 3}, {51, 2}, {9, 2}}) {
        SCOPED_TRACE(c.tipo);
        CLigacao l;
        l.Familia = 2; // a type outside the table keeps it
        // Any value other than 1 would do: it makes the reset of the option by DefinirTipo
        // visible.
        l.Registro.Opcao = 4;
        l.DefinirTipo(c.tipo);
        EXPECT_EQ(l.Familia, c.familia);
        EXPECT_EQ(l.Registro.Tipo, c.tipo);
        EXPECT_EQ(l.Registro.Opcao, 1);
        EXPECT_EQ(l.Registro.Estado, -1);
    }
}

TEST_F(LigacaoEntidadeTeste, AdicionarDaAsPecasPadraoSoAQuemNaoTem) {
    CLigacao* l12 = NovaLigacao(12, 0, no, {viga, pilar});
    CLigacao* l9 = NovaLigacao(9, 0, no, {viga, pilar});
    CLigacao* l99 = NovaLigacao(99, 0, no, {viga, pilar});
    // Built by hand because its part must be in Acos before Adicionar sees it. The list then
    // leaves that single part as it is instead of adding the defaults of type 6.
    auto* propria = new CLigacao();
    propria->DefinirTipo(6);
    propria->Registro.Acos.push_back({"Minha", "A36", 25, 40});
    Ligs().Adicionar(propria);
    const auto nomes = [](const CLigacao* l) {
        std::vector<std::string> r;
        for (const EST_aco& a : l->Registro.Acos)
            r.push_back(a.Nome);
        return r;
    };
    // The order counts as well as the names: position 0 is the supported beam and position 1 the
    // supporting piece, which the variant check below relies on.
    EXPECT_EQ(nomes(l12), (std::vector<std::string>{"Viga", "Pilar", "Perfil T", "Cantoneira"}));
    EXPECT_EQ(nomes(l9), (std::vector<std::string>{"Viga", "Pilar", "Chapa", "Enrijecedor"}));
    EXPECT_TRUE(nomes(l99).empty());
    EXPECT_EQ(nomes(propria), (std::vector<std::string>{"Minha"}));
    EXPECT_EQ(l12->Registro.Acos[0].fy, 1.0f);

    // The supporting role's part follows the variant.
    EST_ligacao r;
    r.Tipo = 18;
    r.Variante = 2;
    // Called directly on a record that is in no list. With variant 2 the second part becomes "Viga
    // de apoio", where the connections above, with variant 0, have "Pilar".
    EXPECT_EQ(r.MontarAcos(), 1);
    EXPECT_EQ(r.Acos[1].Nome, "Viga de apoio");
}

TEST_F(LigacaoEntidadeTeste, ProjetoSalvoELidoDeVoltaIgual) {
    CLigacao* indefinida = NovaLigacao(3, 2, no, {viga, viga2});
    CLigacao* decidida = NovaLigacao(3, 3, no, {viga, pilar});
    // Type 3 by itself gives -1, so this family has to be carried by the file; setting the type
    // again on reading would not bring it back.
    decidida->Familia = FamiliaVigaPilar;
    CLigacao* dupla = NovaLigacao(7, 0, no, {viga, pilar, pilar2});
    dupla->Registro.Dados.Add("perfil_viga=W 310 x 32.7");
    // The same name twice on purpose: both lines must come back, in order, unlike in version 2
    // entities, where a repeated name overwrites the earlier one.
    dupla->Registro.Dados.Add("perfil_viga=repetido");
    dupla->Registro.Acos[1].Tipo = "A572-50";
    // 34.5 has an exact binary form, so the exact comparison after reading is fair.
    dupla->Registro.Acos[1].fy = 34.5f;
    dupla->Registro.Hipoteses.push_back({{}, 0.7f});
    CLigacao* base21 = NovaLigacao(21, 0, base, {pilar});
    (void)indefinida;
    (void)base21;

    const std::string projeto = raiz + "/ligacoes.bw3";
    ASSERT_TRUE(v->SalvarNativo(projeto));

    // A second program object with its own model, so nothing compared below can be left over from
    // the one that saved.
    CGfx3D lida(nullptr);
    ASSERT_TRUE(lida.LerNativo(projeto, true)) << ::testing::PrintToString(ui.Mostrados().size());
    const CGeometria& g2 = lida.Modelo->Geometria;
    ASSERT_EQ(g2.Ligacoes.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CLigacao& a = *Ligs().Ligacao(i);
        const CLigacao& b = *g2.Ligacoes.Ligacao(i);
        EXPECT_EQ(b.Id, a.Id);
        EXPECT_EQ(b.Familia, a.Familia);
        EXPECT_EQ(b.Registro.Tipo, a.Registro.Tipo);
        EXPECT_EQ(b.Registro.Opcao, a.Registro.Opcao);
        EXPECT_EQ(b.Registro.Variante, a.Registro.Variante);
        // The state is not restored: a connection read from a file has 0, whereas one just given
        // its type has -1.
        EXPECT_EQ(b.Registro.Estado, 0);
        EXPECT_TRUE(b.Registro.Hipoteses.empty()); // hypotheses are not stored
        EXPECT_EQ(b.Registro.Dados.Linhas(), a.Registro.Dados.Linhas());
        ASSERT_EQ(b.Registro.Acos.size(), a.Registro.Acos.size());
        for (std::size_t k = 0; k < a.Registro.Acos.size(); ++k) {
            EXPECT_EQ(b.Registro.Acos[k].Nome, a.Registro.Acos[k].Nome);
            EXPECT_EQ(b.Registro.Acos[k].Tipo, a.Registro.Acos[k].Tipo);
            EXPECT_EQ(b.Registro.Acos[k].fy, a.Registro.Acos[k].fy);
            EXPECT_EQ(b.Registro.Acos[k].fu, a.Registro.Acos[k].fu);
        }
        ASSERT_EQ(b.NumeroBarras(), a.NumeroBarras());
        // The two models hold different objects, so bars, and the node below, are matched by their
        // position in the lists and not by pointer.
        for (int k = 0; k < a.NumeroBarras(); ++k)
            EXPECT_EQ(g2.Barras.IndexOf(b.Barras[k]), Geo().Barras.IndexOf(a.Barras[k]));
        EXPECT_EQ(g2.Nos.IndexOf(b.NoCentral), Geo().Nos.IndexOf(a.NoCentral));
    }
    // Nothing was reported: the block is this program's own.
    EXPECT_TRUE(ui.Mostrados().empty());
}

TEST_F(LigacaoEntidadeTeste, VersoesAntigasEBlocosDanificados) {
    // Writes one connection entity of the given version with the data lines given as
    // name/value pairs, and `barras` bar ids.
    const auto entidade = [&](CNativeOut& s, int versao, std::vector<std::pair<std::string, std::string>> dados,
                              std::vector<int> barras) {
        s.IniciarEntidade("Entidade");
        s.EscreverInt(2);
        s.EscreverInt(0);
        s.EscreverInt(0);
        s.EscreverByte(1);
        s.EscreverByte(0);
        s.EscreverByte(1);
        // The id belongs to the "Entidade" part that comes before "Ligacao"; the test expects it
        // back as l.Id.
        s.EscreverInt(777);
        s.FinalizarEntidade();
        s.IniciarEntidade("Ligacao");
        s.EscreverInt(versao);
        s.EscreverInt(1);
        s.EscreverTexto("Viga");
        s.EscreverTexto("A36");
        s.EscreverDouble(25.0);
        s.EscreverDouble(40.0);
        s.EscreverInt(static_cast<int>(dados.size()));
        for (const auto& [nome, valor] : dados) {
            // Up to version 2 a data line is two texts, name and value; from version 3 it is a
            // single "name=value".
            if (versao > 2) {
                s.EscreverTexto(nome + "=" + valor);
            } else {
                s.EscreverTexto(nome);
                s.EscreverTexto(valor);
            }
        }
        s.EscreverInt(6);
        // Version 1 lacks this number, and its connection is expected to read with option 4
        // instead of the 1 written here.
        if (versao >= 2) s.EscreverInt(1);
        s.EscreverInt(1);
        // The variant exists only from version 4 on; older entities read as variant 0.
        if (versao >= 4) s.EscreverInt(5);
        s.EscreverInt(static_cast<int>(barras.size()));
        for (int id : barras)
            s.EscreverInt(id);
        s.EscreverInt(no->Id);
        s.FinalizarEntidade();
    };
    struct Caso {
        const char* nome;
        int versao;
        std::vector<std::pair<std::string, std::string>> dados;
        int barras;
        bool lido;
        int opcao, variante;
        std::vector<std::string> linhas;
        int nBarras;
    };
    const int idViga = viga->Id, idPilar = pilar->Id;
    // In the version 2 case "A" replaces "a" without regard to case: the line keeps its first
    // place but takes the new spelling and value, giving A=3, b=2. Version 3 keeps both "a" lines.
    // Of twelve bars ten are kept, and an unknown bar id is dropped without failing the read.
    const std::vector<Caso> casos = {
        {"versão 1", 1, {{"a", "1"}}, 2, true, 4, 0, {"a=1"}, 2},
        {"versão 2 com nome repetido", 2, {{"a", "1"}, {"b", "2"}, {"A", "3"}}, 2, true, 1, 0, {"A=3", "b=2"}, 2},
        {"versão 3", 3, {{"a", "1"}, {"a", "2"}}, 2, true, 1, 0, {"a=1", "a=2"}, 2},
        {"versão 4 com doze barras", 4, {}, 12, true, 1, 5, {}, 10},
        {"barra que não existe", 4, {}, -1, true, 1, 5, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<int> ids;
        // A negative count marks the case of the missing bar: one id that no bar is expected to
        // have, and the loop below then adds nothing.
        if (c.barras < 0) ids = {123456789};
        for (int i = 0; i < c.barras; ++i)
            ids.push_back(i % 2 ? idPilar : idViga);
        const std::string arquivo = Arquivo([&](CNativeOut& s) {
            s.IniciarBloco("Ligacoes");
            s.EscreverInt(2);
            s.EscreverInt(1);
            entidade(s, c.versao, c.dados, ids);
            s.FinalizarBloco();
        });
        CListaLigacoes lista;
        // Bars and node are stored as ids, and these lists are where they are found again, so they
        // are set before Carregar.
        lista.ListaBarras = &Geo().Barras;
        lista.ListaNos = &Geo().Nos;
        CNativeIn e(arquivo);
        ASSERT_EQ(lista.Carregar(e), c.lido);
        ASSERT_EQ(lista.Count(), 1);
        const CLigacao& l = *lista.Ligacao(0);
        EXPECT_EQ(l.Id, 777);
        EXPECT_EQ(l.Registro.Opcao, c.opcao);
        EXPECT_EQ(l.Registro.Variante, c.variante);
        EXPECT_EQ(l.Registro.Dados.Linhas(), c.linhas);
        EXPECT_EQ(l.NumeroBarras(), c.nBarras);
        EXPECT_EQ(l.NoCentral, no);
        EXPECT_EQ(l.Registro.Estado, 0);
        ASSERT_EQ(l.Registro.Acos.size(), 1u);
        EXPECT_EQ(l.Registro.Acos[0].fy, 25.0f);
    }

    // A block that promises two connections and holds one fails, keeping the one read; so
    // does a block whose count no file could hold.
    for (int n : {2, 1000000000}) {
        SCOPED_TRACE(n);
        const std::string arquivo = Arquivo([&](CNativeOut& s) {
            s.IniciarBloco("Ligacoes");
            s.EscreverInt(2);
            s.EscreverInt(n);
            entidade(s, 4, {}, {idViga, idPilar});
            s.FinalizarBloco();
        });
        CListaLigacoes lista;
        CNativeIn e(arquivo);
        EXPECT_FALSE(lista.Carregar(e));
        // With 2 promised, the first connection is read and stays when the second is not found.
        // With 1000000000 the count itself is refused, so not even the connection present is kept.
        EXPECT_EQ(lista.Count(), n == 2 ? 1 : 0);
    }
}

TEST_F(LigacaoEntidadeTeste, ProjetoComBlocoDanificadoERecusadoEOModeloFica) {
    NovaLigacao(6, 0, no, {viga, pilar});
    const std::string projeto = raiz + "/danificado.bw3";
    ASSERT_TRUE(v->SalvarNativo(projeto));
    std::string texto;
    ASSERT_TRUE(plat::LerArquivoInteiro(projeto, texto));
    // The connection entity loses its name: the reader does not find it where it must be.
    std::size_t p = texto.find("Ligacao\r\n");
    if (p == std::string::npos) p = texto.find("Ligacao\n");
    ASSERT_NE(p, std::string::npos);
    // The replacement is also seven letters long, so only the name changes and the rest of the
    // file keeps its place.
    texto.replace(p, 7, "Ligaxao");
    ASSERT_TRUE(plat::GravarArquivoInteiro(projeto, texto));

    CGfx3D lida(nullptr);
    EXPECT_FALSE(lida.LerNativo(projeto, true));
    EXPECT_FALSE(ui.Mostrados().empty());
    EXPECT_EQ(lida.Modelo->Geometria.Ligacoes.Count(), 0);
}

// Takes away one bar or node at a time and counts what is left: 4 connections, then 3 without
// pilar2, 2 without viga2 and 1 without base. The survivor is the type 6 one, whose beam, column
// and node all remain.
TEST_F(LigacaoEntidadeTeste, RemoverInvalidasPorFamilia) {
    CLigacao* basePilar = NovaLigacao(21, 0, base, {pilar});
    CLigacao* tipo7 = NovaLigacao(7, 0, no, {viga, pilar, pilar2});
    CLigacao* vigaPilar = NovaLigacao(6, 0, no, {viga, pilar});
    CLigacao* semNo = NovaLigacao(51, 0, no, {viga, viga2});
    semNo->NoCentral = base; // its node then goes below
    (void)vigaPilar;

    // The second column bar of the type 7 connection goes: it alone is removed.
    Geo().Barras.Liberar(Geo().Barras.IndexOf(pilar2));
    Ligs().RemoverInvalidas(Geo().Barras, Geo().Nos);
    ASSERT_EQ(Ligs().Count(), 3);
    // The removed connection is only looked up by address; its pointer must not be followed any
    // more.
    EXPECT_EQ(Ligs().IndexOf(tipo7), -1);
    EXPECT_NE(Ligs().IndexOf(basePilar), -1);

    // A beam-to-beam connection needs both beams; a column base only its column; a node
    // that leaves the list takes its connections along.
    Geo().Barras.Liberar(Geo().Barras.IndexOf(viga2));
    const int posicaoBase = Geo().Nos.IndexOf(base);
    Ligs().RemoverInvalidas(Geo().Barras, Geo().Nos);
    EXPECT_EQ(Ligs().Count(), 2);
    EXPECT_EQ(Ligs().IndexOf(semNo), -1);
    // Extrair hands the node over instead of destroying it, so the test deletes it at the end,
    // once no remaining connection refers to it.
    CEntidade* retirado = Geo().Nos.Extrair(posicaoBase);
    Ligs().RemoverInvalidas(Geo().Barras, Geo().Nos);
    ASSERT_EQ(Ligs().Count(), 1);
    EXPECT_EQ(Ligs().Ligacao(0)->Registro.Tipo, 6);
    delete retirado;
}

// A connection counts as selected when both its node and its bar in slot 0 are selected. b has the
// same two bars as a, but pilar comes first and is not selected.
TEST_F(LigacaoEntidadeTeste, SelecaoSegueNoEElementoPrincipal) {
    CLigacao* a = NovaLigacao(6, 0, no, {viga, pilar});
    CLigacao* b = NovaLigacao(6, 0, no, {pilar, viga});
    CLigacao* c = NovaLigacao(6, 0, nullptr, {viga, pilar});
    no->Selecionado = true;
    viga->Selecionado = true;
    // Selected by hand although it has no node, to show that AtualizarSelecao also clears marks
    // that no longer hold.
    c->Selecionado = true;
    // The result is 3 although only a ends up selected, so it must not be taken for the number of
    // selected connections.
    EXPECT_EQ(Ligs().AtualizarSelecao(), 3);
    EXPECT_TRUE(a->Selecionado);
    EXPECT_FALSE(b->Selecionado);
    EXPECT_FALSE(c->Selecionado);
    Ligs().ExcluirSelecionados();
    ASSERT_EQ(Ligs().Count(), 2);
    EXPECT_EQ(Ligs().Ligacao(0), b);
    EXPECT_EQ(b->Numero, 1); // Numero is left as it was
}

} // namespace
