// Stored views, groups and columns: free names, positions outside the lists, column entries
// and their validation against the nodes, and the blocks "Vistas2off", "GruposList" and
// "Pilares1List".
#include "ListasTeste.h"

#include <fstream>

#include "C_ListaVistas.h"
#include "c_ListaGrupos.h"
#include "c_ListaPilares1.h"

namespace {

// Flattens the list into its names in position order, so one comparison checks count, order and
// content together. Grupo(i) is dereferenced unchecked because i stays below Count().
std::vector<std::string> Nomes(const CListaGrupos& l) {
    std::vector<std::string> n;
    for (int i = 0; i < l.Count(); ++i)
        n.push_back(l.Grupo(i)->Nome);
    return n;
}

// Gives the node identities of a column in entry order, which lets the tests check insertion order
// as well as membership.
std::vector<std::int32_t> Ids(const CPilar1& p) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < p.Quantidade(); ++i)
        ids.push_back(p.IdNo(i));
    return ids;
}

} // namespace

using VistasGrupos = ListasTeste;

// Names are compared without regard to case, so "grupo 2" occupies number 2 for the prefix
// "Grupo".
TEST(Grupos, NomeLivreIgnoresCaseAndTakesTheSmallestFreeNumber) {
    CListaGrupos grupos;
    EXPECT_EQ(grupos.NomeLivre("Grupo"), "Grupo 1");
    grupos.Adicionar("Grupo 1");
    grupos.Adicionar("grupo 2");
    EXPECT_EQ(grupos.NomeLivre("Grupo"), "Grupo 3");
    grupos.Adicionar("GRUPO 4");
    // Removes "Grupo 1" and leaves numbers 2 and 4 taken. The answer goes back to 1, which shows
    // that gaps are filled before counting on past the highest number.
    grupos.Excluir(0);
    EXPECT_EQ(grupos.NomeLivre("Grupo"), "Grupo 1");

    CListaPilares1 pilares;
    pilares.Adicionar("Pilar 1");
    // Numbers 1 and 3 are taken, so the gap at 2 is the expected answer.
    pilares.Adicionar("PILAR 3");
    EXPECT_EQ(pilares.NomeLivre("Pilar"), "Pilar 2");
}

TEST(Grupos, PositionsOutsideTheListAndLookups) {
    CListaGrupos grupos;
    CGrupo* a = grupos.Adicionar("A");
    CGrupo* b = grupos.Adicionar("A"); // names may repeat
    // With equal names, the Id is what tells the two groups apart.
    EXPECT_NE(a->Id, b->Id);
    EXPECT_EQ(grupos.Grupo(-1), nullptr);
    EXPECT_EQ(grupos.Grupo(2), nullptr);
    // Removing at -1 or at 2, one past the last of two groups, must leave the list as it is.
    grupos.Excluir(-1);
    grupos.Excluir(2);
    EXPECT_EQ(grupos.Count(), 2);
    EXPECT_EQ(grupos.BuscarPorId(b->Id), b);
    // Removing the first group moves b down to position 0, and its Numero must follow the position
    // while the object stays the same.
    grupos.Excluir(0);
    EXPECT_EQ(grupos.Grupo(0), b);
    EXPECT_EQ(b->Numero, 0);
    EXPECT_EQ(grupos.BuscarPorId(-5), nullptr);
    // Names have room for 49 characters.
    EXPECT_EQ(grupos.Adicionar(std::string(60, 'x'))->Nome, std::string(49, 'x'));

    CListaPilares1 pilares;
    // In an empty list even position 0 lies outside, both for reading and for removal.
    EXPECT_EQ(pilares.Pilar(0), nullptr);
    pilares.Excluir(0);
    CPilar1* p = pilares.Adicionar("P");
    EXPECT_EQ(pilares.BuscarPorId(p->Id), p);
}

TEST(Pilares, AdicionarNoRefusesARepeatedIdentity) {
    CPilar1 pilar;
    // A new entry is returned to the caller for filling in; until then Razao and Combinacao hold
    // -1.
    S_NoPilar* e = pilar.AdicionarNo(10);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->IdNo, 10);
    EXPECT_EQ(e->Razao, -1.0f);
    EXPECT_EQ(e->Combinacao, -1);
    pilar.AdicionarNo(20);
    // A refusal is signalled by nullptr, so a caller may chain on the result only when the
    // identity is known to be new. The existing entry and the order stay untouched.
    EXPECT_EQ(pilar.AdicionarNo(10), nullptr);
    EXPECT_EQ(Ids(pilar), (std::vector<std::int32_t>{10, 20}));
    EXPECT_EQ(pilar.Entrada(1)->IdNo, 20);
    EXPECT_EQ(pilar.Entrada(2), nullptr);
    EXPECT_EQ(pilar.Entrada(-1), nullptr);
    // Outside the column IdNo answers -1, where Entrada answers nullptr.
    EXPECT_EQ(pilar.IdNo(2), -1);
}

TEST_F(VistasGrupos, ValidarDropsEntriesOfGoneNodesAndEmptyColumns) {
    CPonto* n1 = No(0, 0);
    CPonto* n2 = No(0, 100);
    CPonto* n3 = No(500, 0);
    CPonto* n4 = No(500, 100);
    // Read while all four nodes are still in the list. Columns store these identities rather than
    // pointers, so entries can outlast their nodes until Validar runs.
    const std::int32_t id1 = n1->Id, id2 = n2->Id, id3 = n3->Id, id4 = n4->Id;

    CListaPilares1 pilares;
    CPilar1* p1 = pilares.Adicionar("P1");
    p1->AdicionarNo(id1);
    p1->AdicionarNo(id2);
    CPilar1* p2 = pilares.Adicionar("P2");
    p2->AdicionarNo(id3);
    p2->AdicionarNo(id4);
    pilares.Adicionar("vazio");

    // Nodes 2, 3 and 4 are gone: P1 keeps node 1, P2 and the empty column disappear.
    nos.LiberarSe([&](CEntidade* e) { return e->Id != id1; });
    // Three entries and two columns go here, so the expected 1 is not a count of what was dropped.
    EXPECT_EQ(pilares.Validar(nos), 1);
    ASSERT_EQ(pilares.Count(), 1);
    // The surviving column is the same object, so a pointer taken before the validation still
    // works for it.
    EXPECT_EQ(pilares.Pilar(0), p1);
    EXPECT_EQ(p1->Numero, 0);
    EXPECT_EQ(Ids(*p1), (std::vector<std::int32_t>{id1}));
}

TEST_F(VistasGrupos, GroupsRoundTrip) {
    CListaGrupos grupos;
    CGrupo* a = grupos.Adicionar("Treliças");
    a->Marcador = 1;
    // The empty name and the one of exactly 49 characters are the two ends of the permitted
    // length.
    grupos.Adicionar("");
    grupos.Adicionar(std::string(49, 'g'));
    const std::string caminho = Gravar("grupos.bw3", [&](CNativeOut& s) { EXPECT_EQ(grupos.Salvar(s), 1); });

    CListaGrupos lidos;
    lidos.Adicionar("já havia"); // reading appends
    {
        // The inner scope destroys the reader before the same file is opened again below.
        CNativeIn entrada(caminho);
        ASSERT_TRUE(lidos.Carregar(entrada));
    }
    ASSERT_EQ(lidos.Count(), 4);
    EXPECT_EQ(Nomes(lidos), (std::vector<std::string>{"já havia", "Treliças", "", std::string(49, 'g')}));
    for (int i = 0; i < 3; ++i) {
        // The group already in the list shifts what was read by one position. Id and Marcador come
        // from the file, but Numero is the position in the receiving list: the first saved group
        // had 0 and is 1 here.
        EXPECT_EQ(lidos.Grupo(i + 1)->Id, grupos.Grupo(i)->Id);
        EXPECT_EQ(lidos.Grupo(i + 1)->Marcador, grupos.Grupo(i)->Marcador);
        EXPECT_EQ(lidos.Grupo(i + 1)->Numero, i + 1);
    }

    // A block cut inside the second group: false, the groups before it stay, no crash.
    std::string texto;
    {
        std::ifstream f(caminho, std::ios::binary);
        texto.assign(std::istreambuf_iterator<char>(f), {});
    }
    // The inner search finds the first tag and the outer one starts a character later, so this is
    // the start of the second group's tag.
    const std::size_t corte = texto.find("GrupoEnt", texto.find("GrupoEnt") + 1);
    {
        std::ofstream f(Caminho("cortado.bw3"), std::ios::binary);
        // Keeps the 8 letters of the second tag and 4 bytes after it, so the cut falls inside that
        // group's record.
        f << texto.substr(0, corte + 12);
    }
    CListaGrupos parcial;
    CNativeIn entrada(Caminho("cortado.bw3"));
    EXPECT_FALSE(parcial.Carregar(entrada));
    // Whether the half-read second group stays in the list is left open; only the first one is
    // required.
    ASSERT_GE(parcial.Count(), 1);
    EXPECT_EQ(parcial.Grupo(0)->Nome, "Treliças");
}

TEST_F(VistasGrupos, GroupNameReadWithTheRoomTheBlockStates) {
    // The block is written by hand so that the stated room can disagree with the length of the
    // text.
    const std::string caminho = Gravar("grupos.bw3", [](CNativeOut& s) {
        s.IniciarBloco("GruposList");
        s.EscreverInt(2);
        for (std::int32_t espaco : {4, 0}) {
            CGrupo g;
            // Each group starts with its entity part, followed by the "GrupoEnt" record, so both
            // are written in that order.
            g.SalvarEntidade(s);
            s.IniciarEntidade("GrupoEnt");
            s.EscreverInt(1);
            s.EscreverInt(0);
            s.EscreverInt(espaco);
            // All 17 characters are written whatever the room says. The reader must consume the
            // whole text even when it keeps three characters, or the next group would be read from
            // the wrong place.
            s.EscreverTexto("Contraventamentos");
            s.FinalizarEntidade();
        }
        s.FinalizarBloco();
    });
    CListaGrupos lidos;
    CNativeIn entrada(caminho);
    ASSERT_TRUE(lidos.Carregar(entrada));
    // Room 4: three characters. A damaged room of 0 still reads the item and stays in step.
    EXPECT_EQ(Nomes(lidos), (std::vector<std::string>{"Con", ""}));
}

TEST_F(VistasGrupos, ColumnsRoundTripAndOlderFormats) {
    CListaPilares1 pilares;
    CPilar1* p = pilares.Adicionar("P1");
    // Chaining on the result is possible because 111 is new to this column; a repeated identity
    // would give nullptr.
    p->AdicionarNo(111)->Valor = 3;
    p->AdicionarNo(222)->Valor = 4;
    pilares.Adicionar("P2")->AdicionarNo(333);
    const std::string caminho =
        Gravar("pilares.bw3", [&](CNativeOut& s) { EXPECT_EQ(pilares.Salvar(s), 1); });

    CListaPilares1 lidos;
    {
        CNativeIn entrada(caminho);
        ASSERT_TRUE(lidos.Carregar(entrada));
    }
    ASSERT_EQ(lidos.Count(), 2);
    EXPECT_EQ(lidos.Pilar(0)->Nome, "P1");
    EXPECT_EQ(lidos.Pilar(0)->Id, p->Id);
    EXPECT_EQ(Ids(*lidos.Pilar(0)), (std::vector<std::int32_t>{111, 222}));
    EXPECT_EQ(lidos.Pilar(0)->Entrada(1)->Valor, 4);
    EXPECT_EQ(Ids(*lidos.Pilar(1)), (std::vector<std::int32_t>{333}));

    // Format 34 knew no columns: nothing is written, and reading finds no block.
    const std::string antigo = Caminho("antigo.bw3");
    {
        CNativeOut saida(antigo);
        // Must be set before Salvar, which decides by the format whether the block is written.
        saida.VersaoArquivo = 34;
        // Writing nothing for an older format still counts as success.
        EXPECT_EQ(pilares.Salvar(saida), 1);
        saida.FinalizarArquivo();
        ASSERT_TRUE(saida.Fechar());
    }
    std::ifstream f(antigo, std::ios::binary);
    const std::string texto(std::istreambuf_iterator<char>(f), {});
    EXPECT_EQ(texto.find("Pilares1List"), std::string::npos);
    CListaPilares1 nenhum;
    CNativeIn entrada(antigo);
    // An absent block answers false here, whereas the views' reader below has a separate answer
    // for it.
    EXPECT_FALSE(nenhum.Carregar(entrada));
    EXPECT_EQ(nenhum.Count(), 0);
}

TEST_F(VistasGrupos, ColumnBlockListingAnIdentityTwiceGivesOneEntry) {
    CPilar1 pilar;
    pilar.Nome = "P";
    pilar.AdicionarNo(7)->Valor = 1;
    pilar.AdicionarNo(8)->Valor = 2;
    auto repetida = std::make_unique<S_NoPilar>();
    repetida->IdNo = 7;
    repetida->Valor = 99;
    // Pushed straight into Nos, because AdicionarNo would refuse the second 7.
    pilar.Nos.push_back(std::move(repetida));
    const std::string caminho = Gravar("pilares.bw3", [&](CNativeOut& s) {
        s.IniciarBloco("Pilares1List");
        s.EscreverInt(1);
        pilar.Salvar(s);
        s.FinalizarBloco();
    });
    CListaPilares1 lidos;
    CNativeIn entrada(caminho);
    ASSERT_TRUE(lidos.Carregar(entrada));
    ASSERT_EQ(lidos.Count(), 1);
    // The file lists 7, 8, 7; the first occurrence decides both the position and the value.
    EXPECT_EQ(Ids(*lidos.Pilar(0)), (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(lidos.Pilar(0)->Entrada(0)->Valor, 1); // the repeated entry's value is dropped
}

TEST_F(VistasGrupos, StoredViewsRoundTrip) {
    CListaVistas vistas;
    auto* v = new CVista2();
    v->Nome = "Fachada Norte";
    // These numbers and the matrix are exact in binary floating point, so the comparisons after
    // reading can ask for equality instead of a tolerance. The matrix is not symmetric, so swapped
    // rows and columns would show.
    v->Escala = 2.5f;
    v->Fator = 0.75f;
    v->OrigemX = 120.5f;
    v->OrigemY = -33.0f;
    const float m[3][3] = {{0.5f, -0.25f, 0.125f}, {1.0f, 2.0f, 3.0f}, {-1.5f, 0.0f, 4.75f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v->Matriz[i][j] = m[i][j];
    v->Barras = {5, 71234, 86399999};
    vistas.Add(v);
    vistas.Add(new CVista2()); // defaults: identity, factor -1, no bars
    const std::string caminho = Gravar("vistas.bw3", [&](CNativeOut& s) {
        EXPECT_EQ(vistas.Salvar(s), 0); // the list writes no block of its own
        vistas.SalvarVistas2off(s);
    });

    CListaVistas lidas;
    {
        CNativeIn entrada(caminho);
        ASSERT_EQ(lidas.CarregarVistas2off(entrada), CListaVistas::LeituraVistas::Lida);
    }
    ASSERT_EQ(lidas.Count(), 2);
    // The second view has not been touched since construction, so this pass checks that the
    // defaults survive the file too.
    for (int k = 0; k < 2; ++k) {
        const CVista2* a = vistas.Vista(k);
        const CVista2* b = lidas.Vista(k);
        EXPECT_EQ(b->Id, a->Id);
        EXPECT_EQ(b->Nome, a->Nome);
        EXPECT_EQ(b->Escala, a->Escala);
        EXPECT_EQ(b->Fator, a->Fator);
        EXPECT_EQ(b->OrigemX, a->OrigemX);
        EXPECT_EQ(b->OrigemY, a->OrigemY);
        EXPECT_EQ(b->Barras, a->Barras);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(b->Matriz[i][j], a->Matriz[i][j]) << i << j;
    }

    // The block is optional; a view that cannot be read fails the block.
    {
        const std::string vazio = Gravar("vazio.bw3", [](CNativeOut&) {});
        CNativeIn entrada(vazio);
        // The list still holds the two views read above; only the answer is checked here.
        EXPECT_EQ(lidas.CarregarVistas2off(entrada), CListaVistas::LeituraVistas::Ausente);
    }
    const std::string danificado = Gravar("danificado.bw3", [](CNativeOut& s) {
        s.IniciarBloco("Vistas2off");
        s.EscreverInt(4);
        s.EscreverInt(1);
        CVista2 vista;
        vista.SalvarEntidade(s);
        s.IniciarEntidade("Vista2o");
        s.EscreverInt(2);
        for (int i = 0; i < 4; ++i)
            s.EscreverDouble(1);
        s.EscreverInt(-3); // a negative bar count
        s.FinalizarEntidade();
        s.FinalizarBloco();
    });
    // Emptied first, so that the count of 0 below shows that the failed view was not left in the
    // list.
    lidas.Limpar();
    CNativeIn entrada(danificado);
    EXPECT_EQ(lidas.CarregarVistas2off(entrada), CListaVistas::LeituraVistas::Falhou);
    EXPECT_EQ(lidas.Count(), 0);
}
