// The host operation service through the real view and model: dispatch, the answer for codes
// and indices that name nothing, and the operations whose rules a caller relies on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "C_OperacoesHost.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"
#include "view/HarnessComandos.h"

namespace {

class OperacoesTeste : public HarnessComandos {
protected:
    int Op(int indice, int codigo, void* buffer = nullptr) {
        return v->ExecutarOperacao(indice, codigo, buffer);
    }
    CModelo& M() { return *v->Modelo; }
    CCarregamentos& Cargas() { return M().Carregamentos; }
    // What a change would show: the counts of every list and the state names.
    std::string Resumo() {
        std::string s =
            std::to_string(Geo().Nos.Count()) + "/" + std::to_string(Geo().Barras.Count()) + "/" +
            std::to_string(Geo().Layers.Count()) + "/" + std::to_string(Cargas().Concentradas.Count()) + "/" +
            std::to_string(Cargas().Distribuidas.Count()) + "/" + std::to_string(M().Combinacoes.Count());
        for (int i = 0; i < Cargas().NumeroEstados(); ++i)
            s += "/" + Cargas().NomeEstado(i);
        return s;
    }
    // Two bars on three nodes, a concentrated load on node 1 and a distributed one on bar 0.
    void Portico() {
        Barra(0, 0, 0, 0, 0, 300, 4);
        Barra(0, 0, 300, 500, 0, 300, 4);
        auto* c = new CCConcentrada(Geo().Nos.No(1));
        c->F[2] = -10;
        Cargas().Concentradas.Add(c);
        Cargas().Distribuidas.AdicionarForca(-1, -1, EIXO_GLOBAL_Z, 1, 0, Geo().Barras.Barra(0));
    }
};

TEST_F(OperacoesTeste, CodigosQueNaoNomeiamOperacaoRespondemZeroESemMudanca) {
    Portico();
    const std::string antes = Resumo();
    const int codigos[] = {
        0x00000,
        0x200000,
        0x30000,
        0x230000,
        0x30001,
        0xA0000,
        0x2F0000,
        0x6F0001, // categories without tables
        0x10014,
        0x1001E,
        0x10499,
        0x10601, // bars
        0x20005,
        0x2000B, // nodes
        0x40008,
        0x4001D,
        0x40021,
        0x4003F,
        0x40044, // loads and states
        0x5001E,
        0x50028,
        0x50031,
        0x50033,
        0x50039, // model data
        0x60008,
        0x70006,
        0x7000B,
        0x270006,
        0x80002,
        0x90003, // layers, actions, ...
    };
    for (int codigo : codigos) {
        unsigned char buffer[64];
        std::memset(buffer, 0xAB, sizeof buffer);
        EXPECT_EQ(Op(0, codigo, buffer), 0) << std::hex << codigo;
        for (unsigned char b : buffer)
            ASSERT_EQ(b, 0xAB) << std::hex << codigo;
    }
    EXPECT_EQ(Resumo(), antes);
    EXPECT_TRUE(Mensagens.Linhas.empty());
}

TEST_F(OperacoesTeste, BitsIgnoradosNaoMudamAOperacao) {
    UnidadeComprimentoAtual = UNID_M;
    const int formas[] = {OP_LEITURA | OP_UNIDADES, OP_LEITURA | OP_UNIDADES | int(0x80000000),
                          OP_LEITURA | OP_UNIDADES | 0x100000 | OP_POR_ID | 0x7F800000};
    for (int codigo : formas) {
        std::int32_t u[2] = {-1, -1};
        EXPECT_EQ(Op(0, codigo, u), 1) << std::hex << codigo;
        EXPECT_EQ(u[0], UNID_M);
        EXPECT_EQ(u[1], UnidadeForcaAtual);
    }
    UnidadeComprimentoAtual = UNID_CM;
}

TEST_F(OperacoesTeste, IndiceForaDaListaRespondeZeroComALinhaENadaMuda) {
    Portico();
    const std::string antes = Resumo();
    const float f = 7.0f;
    std::int32_t alvo = 5;
    const struct {
        int indice, codigo;
        const void* buffer;
        const char* linha;
    } casos[] = {
        {2, OP_BARRA_AREA, &f, "**Operação 10000\t ieID: 2\t Elemento: 1\t Comando: 65536"},
        {-1, OP_LEITURA | OP_BARRA_NOME, &alvo,
         "**Operação 210004\t ieID: -1\t Elemento: 1\t Comando: 65540"},
        {3, OP_NO_AUX, &alvo, "**Operação 20008\t ieID: 3\t Elemento: 2\t Comando: 131080"},
        {0, OP_ESTADO_MOVER, &alvo, "**Operação 40041\t ieID: 0\t Elemento: 4\t Comando: 262209"},
        {4, OP_APAGAR_COMBINACAO, nullptr, "**Operação 50027\t ieID: 4\t Elemento: 5\t Comando: 327719"},
        {9, OP_LAYER_COR, &alvo, "**Operação 60001\t ieID: 9\t Elemento: 6\t Comando: 393217"},
    };
    for (const auto& caso : casos) {
        Mensagens.Limpar();
        EXPECT_EQ(Op(caso.indice, caso.codigo, const_cast<void*>(caso.buffer)), 0) << std::hex << caso.codigo;
        EXPECT_EQ(std::vector<std::string>(Mensagens.Linhas.begin(), Mensagens.Linhas.end()),
                  std::vector<std::string>{caso.linha});
    }
    EXPECT_EQ(Resumo(), antes);
    EXPECT_FLOAT_EQ(Geo().Barras.Barra(1)->Dimensionamento->Area, 1.0f);
    // A buffer missing where one is needed: 0, silently.
    Mensagens.Limpar();
    EXPECT_EQ(Op(0, OP_LEITURA | OP_NUM_NOS, nullptr), 0);
    EXPECT_TRUE(Mensagens.Linhas.empty());
}

TEST_F(OperacoesTeste, Barras) {
    Portico();
    CLinha& b = *Geo().Barras.Barra(0);
    // Releases: DX at the start and GZ at the end give bits 0 and 11.
    b.Liberacoes[0] = true;
    b.Liberacoes[11] = true;
    std::int32_t mascara = 0;
    EXPECT_EQ(Op(0, OP_LEITURA | OP_BARRA_LIBERACOES, &mascara), 1);
    EXPECT_EQ(mascara, 2049);
    // The write takes the low byte of each of twelve int32.
    std::int32_t doze[12] = {0x100, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF00, 2};
    EXPECT_EQ(Op(0, OP_BARRA_LIBERACOES, doze), 1);
    EXPECT_EQ(b.PalavraLiberacoes(), (1 << 1) | (1 << 11));

    // The type truncated toward zero; a value that is not a number refused.
    float tipo = 4.9f;
    EXPECT_EQ(Op(1, OP_BARRA_TIPO, &tipo), 1);
    EXPECT_EQ(Geo().Barras.Barra(1)->Tipo, 4);
    tipo = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Op(1, OP_BARRA_TIPO, &tipo), 0);
    EXPECT_EQ(Geo().Barras.Barra(1)->Tipo, 4);

    // A name longer than its field is refused, not cut; the read never passes the room the
    // header gives.
    char nome[64] = "Uma barra de nome muito comprido";
    EXPECT_EQ(Op(0, OP_BARRA_NOME, nome), 0);
    EXPECT_STREQ(b.Nome, "");
    EXPECT_TRUE(Mensagens.Contem("**Operação 10004 recusada: O nome não pode ter mais de 19 caracteres."));
    std::strcpy(nome, "Uma barra de nome m");
    EXPECT_EQ(Op(0, OP_BARRA_NOME, nome), 1);
    EXPECT_STREQ(b.Nome, "Uma barra de nome m");
    std::memset(nome, 'x', sizeof nome);
    EXPECT_EQ(Op(0, OP_LEITURA | OP_BARRA_NOME, nome), 1);
    EXPECT_STREQ(nome, "Uma barra de nome m");
    EXPECT_EQ(nome[TamanhoNomeBarraHost], 'x');

    // Nine values in one call.
    const float nove[9] = {12.5f, 2.1e6f, 3, 4, 5, 0.25f, 8e5f, 1.7f, 30};
    EXPECT_EQ(Op(0, OP_BARRA_PROPRIEDADES, const_cast<float*>(nove)), 1);
    float lidos[9] = {};
    EXPECT_EQ(Op(0, OP_LEITURA | OP_BARRA_PROPRIEDADES, lidos), 1);
    EXPECT_EQ(std::vector<float>(lidos, lidos + 9),
              (std::vector<float>{12.5f, 2.1e6f, 3, 4, 5, 0.25f, 8e5f, 1, 30}));

    // Addresses are pointer-sized; by Id, null when no bar has it (and still answered).
    void* endereco = nullptr;
    EXPECT_EQ(Op(b.Id, OP_LEITURA | OP_POR_ID | OP_BARRA, &endereco), 1);
    EXPECT_EQ(endereco, &b);
    EXPECT_EQ(Op(b.Id + 999, OP_LEITURA | OP_POR_ID | OP_BARRA, &endereco), 1);
    EXPECT_EQ(endereco, nullptr);
    EXPECT_EQ(Op(0, OP_BARRA_DIMENSIONAMENTO, &endereco), 1);
    EXPECT_EQ(endereco, b.Dimensionamento.get());

    // A bar never designed has ratio 0.
    float razao = -1;
    EXPECT_EQ(Op(0, OP_BARRA_RAZAO, &razao), 1);
    EXPECT_EQ(razao, 0.0f);

    // The start node's number changes; the bar keeps its node.
    CPonto* inicial = b.NoInicial;
    std::int32_t numero = 42;
    EXPECT_EQ(Op(0, OP_NO_INICIAL, &numero), 1);
    EXPECT_EQ(b.NoInicial, inicial);
    EXPECT_EQ(inicial->Numero, 42);
}

// A bar goes to the layer at a position of the list; a position outside it names no layer
// (one deleted since the caller took its position): refused, the bar stays where it is.
TEST_F(OperacoesTeste, LayerDaBarraSoNumaPosicaoDaLista) {
    Portico();
    ASSERT_EQ(Op(0, OP_LAYER_OBTER, const_cast<char*>("Vigas")), 1);
    CLinha& b = *Geo().Barras.Barra(0);
    for (const auto& [posicao, resposta, esperado] :
         {std::tuple{1, 1, 1}, {2, 0, 1}, {7, 0, 1}, {-1, 0, 1}, {0, 1, 0}, {1, 1, 1}}) {
        std::int32_t p = posicao;
        EXPECT_EQ(Op(0, OP_BARRA_LAYER, &p), resposta) << posicao;
        EXPECT_EQ(b.Layer, Geo().Layers.Layer(esperado)) << posicao;
        std::int32_t lido = -9;
        EXPECT_EQ(Op(0, OP_LEITURA | OP_BARRA_LAYER, &lido), 1);
        EXPECT_EQ(lido, esperado);
    }
}

// Writes a caller asks for with an index, Id or value the operation does not take: each
// answers 0, changes nothing of the model or the unit codes and writes its one line: the
// position outside its list the bare line, a value the editor's own forms or rules refuse the
// line with the reason (a load refused as the load command refuses it, that command's words);
// the same writes with values they take answer 1 and change the model. Each row on a fresh
// model: the portal, a third bar of type Grelha along Y, layers "Vigas" (bar 1 on it) and
// "Pilares", a group, a composite beam (bar 1, with design forces), a second load state "E2"
// with the user's load of -5, the self-weight generated in its own state "PP" (a load of -0.5
// on bar 1) and a state "Ação".
TEST_F(OperacoesTeste, EscritaQueNaoPodeSerFeitaRespondeZeroENadaMuda) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Caso {
        const char* nome;
        int indice, codigo;
        std::vector<float> reais;           // the buffer as float32 ...
        std::vector<std::int32_t> inteiros; // ... or int32 ...
        std::string texto;                  // ... or a text ...
        int resposta;
        const char* motivo = nullptr;   // the reason after "**Operação <code> recusada: "
        const char* mensagem = nullptr; // else the whole line; both null: the operation's own line
        std::vector<double> duplos = {}; // ... or float64
    };
    constexpr std::int32_t grupo = 4242;
    const auto preparar = [&] {
        v->NovoModelo();
        UnidadeComprimentoAtual = UNID_CM;
        UnidadeForcaAtual = UNID_KGF;
        Portico();
        Barra(500, 0, 300, 500, 400, 300, TIPO_GRELHA);
        ASSERT_EQ(Op(0, OP_LAYER_OBTER, const_cast<char*>("Vigas")), 1);
        ASSERT_EQ(Op(0, OP_LAYER_OBTER, const_cast<char*>("Pilares")), 2);
        Geo().Barras.Barra(1)->Layer = Geo().Layers.Layer(1);
        M().Grupos.Adicionar("G")->Id = grupo;
        CVM& viga = M().Travamentos.AdicionarVigaMista(5, false);
        viga.Dados->MySd = 12;
        Geo().Barras.Barra(1)->IdVigaMista = 5;
        M().SetCasasDecimais(2);
        ASSERT_EQ(Cargas().AdicionarEstado("E2"), 1);
        Cargas().Distribuidas.AdicionarForca(-5, -5, EIXO_GLOBAL_Z, 1, 1, Geo().Barras.Barra(0));
        ASSERT_TRUE(M().DefinirEstadoPesoProprio("PP", true));
        Cargas().Distribuidas.AdicionarForca(-0.5, 0, EIXO_GRAVIDADE, 1, 2, Geo().Barras.Barra(1));
        ASSERT_EQ(Cargas().AdicionarEstado("Ação"), 3);
        Mensagens.Limpar();
    };
    const char* travado = "O estado \"PP\" está travado: suas cargas são geradas pelo programa.";
    const char* ComControle = "O nome não pode ter quebra de linha, tabulação nem outro caractere de controle.";
    preparar();
    const std::vector<Caso> casos = {
        {"viga mista de id que nenhuma tem", 99, OP_CALCULAR_VIGA_MISTA, {}, {}, "", 0},
        {"layer na posição do número de layers", 1, OP_BARRA_LAYER, {}, {3}, "", 0},
        {"layer -1", 1, OP_BARRA_LAYER, {}, {-1}, "", 0},
        {"layer da lista", 1, OP_BARRA_LAYER, {}, {2}, "", 1},
        {"tipo 6", 0, OP_BARRA_TIPO, {6.0f}, {}, "", 0, "o tipo de barra 6 não existe"},
        {"tipo 11", 0, OP_BARRA_TIPO, {11.0f}, {}, "", 0, "o tipo de barra 11 não existe"},
        {"tipo 2", 0, OP_BARRA_TIPO, {2.0f}, {}, "", 1},
        {"grupo que não existe", 0, OP_BARRA_GRUPO, {}, {grupo + 100}, "", 0},
        {"grupo que existe", 0, OP_BARRA_GRUPO, {}, {grupo}, "", 1},
        {"área que não é número", 0, OP_BARRA_AREA, {nan}, {}, "", 0, "o valor não é um número finito"},
        {"E infinito entre as nove", 0, OP_BARRA_PROPRIEDADES, {12, inf, 3, 4, 5, 0.3f, 8e5f, 0, 0}, {}, "", 0,
         "o valor não é um número finito"},
        {"coordenada que não é número", 1, OP_NO_COORDENADAS, {nan, 0, 0}, {}, "", 0, "o valor não é um número finito"},
        {"recalque infinito", 0, OP_NO_RECALQUES, {0, 0, -inf, 0, 0, 0}, {}, "", 0, "o valor não é um número finito"},
        {"força que não é número", 0, OP_CARGA_FORCAS, {0, nan, 0}, {}, "", 0, "o valor não é um número finito"},
        {"unidade de comprimento 7", 0, OP_UNIDADES, {}, {7, UNID_KN}, "", 0, "a unidade de comprimento 7 não existe"},
        {"unidade de força 300", 0, OP_UNIDADES, {}, {UNID_M, 300}, "", 0, "a unidade de força 300 não existe"},
        {"unidades m e kN", 0, OP_UNIDADES, {}, {UNID_M, UNID_KN}, "", 1},
        {"9 casas decimais", 0, OP_CASAS_DECIMAIS, {}, {9}, "", 0, "as casas decimais do relatório vão de 0 a 4"},
        {"-1 casa decimal", 0, OP_CASAS_DECIMAIS, {}, {-1}, "", 0, "as casas decimais do relatório vão de 0 a 4"},
        {"4 casas decimais", 0, OP_CASAS_DECIMAIS, {}, {4}, "", 1},
        {"eixo 4 de uma força", 0, OP_DISTRIBUIDA_EIXO, {}, {4}, "", 0, "o eixo 4 não serve a esta carga distribuída"},
        {"eixo de momento numa força", 0, OP_DISTRIBUIDA_EIXO, {}, {EIXO_MOMENTO_TORSOR}, "", 0,
         "o eixo 0 não serve a esta carga distribuída"},
        {"eixo Y local de uma força", 0, OP_DISTRIBUIDA_EIXO, {}, {EIXO_LOCAL_Y}, "", 1},
        {"forma 9", 0, OP_DISTRIBUIDA_DADOS, {0, EIXO_GLOBAL_Z, -2, -2, 9, 0}, {}, "", 0,
         "a forma 9 não serve a esta carga distribuída"},
        {"carga de valor zero", 0, OP_DISTRIBUIDA_DADOS, {0, EIXO_GLOBAL_Z, 0, 0, 1, 0}, {}, "", 0,
         "uma carga distribuída de valor zero não é carga"},
        {"carga trapezoidal que acaba em zero", 0, OP_DISTRIBUIDA_DADOS, {0, EIXO_GLOBAL_Z, -2, 0, 4, 0}, {}, "", 0,
         "uma carga distribuída de valor zero não é carga"},
        {"carga trapezoidal de -2 a -3", 0, OP_DISTRIBUIDA_DADOS, {0, EIXO_GLOBAL_Z, -2, -3, 4, 0}, {}, "", 1},
        {"força nova de eixo 1", 0, OP_DISTRIBUIDA_ADICIONAR, {1, 1, -2, -2, 1, 0}, {}, "", 0,
         "o eixo 1 não serve a esta carga distribuída"},
        {"força nova em X numa grelha", 0, OP_DISTRIBUIDA_ADICIONAR, {2, EIXO_GLOBAL_X, -2, -2, 1, 0}, {}, "", 0,
         nullptr,
         "Não foi possível adicionar carga na barra 3, não é permitido adicionar carga distribuida em barras do "
         "tipo Grelha fora do eixo Z no sistema Global."},
        {"força nova em X ao longo da barra", 0, OP_DISTRIBUIDA_ADICIONAR, {1, EIXO_GLOBAL_X, -2, -2, 1, 0}, {}, "",
         0, nullptr, "Não foi possível adicionar carga na barra 2"},
        {"força nova em Z numa grelha", 0, OP_DISTRIBUIDA_ADICIONAR, {2, EIXO_GLOBAL_Z, -2, -2, 1, 0}, {}, "", 1},
        // Layer names, as the layer editor takes them.
        {"layer com o nome de outro", 2, OP_LAYER_NOME, {}, {}, "VIGAS", 0,
         "O nome de layer \"VIGAS\" já foi utilizado nesta estrutura."},
        {"layer 0 renomeado", 0, OP_LAYER_NOME, {}, {}, "Base", 0, "O layer \"0\" não pode ser renomeado."},
        {"layer sem nome", 2, OP_LAYER_NOME, {}, {}, "", 0, "O layer precisa de um nome."},
        {"layer só de brancos", 2, OP_LAYER_NOME, {}, {}, "   ", 0, "O layer precisa de um nome."},
        {"layer novo sem nome", 0, OP_LAYER_OBTER, {}, {}, "", -1, "O layer precisa de um nome."},
        {"layer com tabulação", 2, OP_LAYER_NOME, {}, {}, "Co\tlunas", 0, ComControle},
        {"layer novo com quebra de linha", 0, OP_LAYER_OBTER, {}, {}, "Lajes\r\n", -1, ComControle},
        {"layer com um nome novo", 2, OP_LAYER_NOME, {}, {}, "Colunas", 1},
        {"cor de 25 bits", 1, OP_LAYER_COR, {}, {0x1000000}, "", 0, "a cor 1000000 não é uma cor RGB (0 a ffffff)"},
        {"cor -1", 1, OP_LAYER_COR, {}, {-1}, "", 0, "a cor ffffffff não é uma cor RGB (0 a ffffff)"},
        {"cor magenta", 1, OP_LAYER_COR, {}, {0xFF00FF}, "", 1},
        {"tipo de linha 99", 1, OP_LAYER_TIPO_LINHA, {}, {99}, "", 0, "o tipo de linha 99 não existe (0 a 4)"},
        {"tipo de linha 5", 1, OP_LAYER_TIPO_LINHA, {}, {5}, "", 0, "o tipo de linha 5 não existe (0 a 4)"},
        {"tipo de linha 4", 1, OP_LAYER_TIPO_LINHA, {}, {4}, "", 1},
        {"preenchimento 1", 1, OP_LAYER_PREENCHIMENTO, {}, {1}, "", 0, "o preenchimento 1 não existe"},
        {"preenchimento 8", 1, OP_LAYER_PREENCHIMENTO, {}, {8}, "", 0, "o preenchimento 8 não existe"},
        {"preenchimento 7", 1, OP_LAYER_PREENCHIMENTO, {}, {7}, "", 1},
        // Load-state names: the self-weight generation rewrites every load of the state of its
        // name, so no state takes the name of another, of a generated state or none.
        {"estado renomeado PP", 1, OP_NOME_ESTADO, {}, {}, "PP", 0, "Já existe o estado de ações \"PP\"."},
        {"estado renomeado pp", 1, OP_NOME_ESTADO, {}, {}, "pp", 0, "Já existe o estado de ações \"PP\"."},
        {"estado renomeado PP pela posição", 1, OP_ESTADO_OBTER, {}, {}, "PP", -1,
         "Já existe o estado de ações \"PP\"."},
        {"estado renomeado como o primeiro", 1, OP_NOME_ESTADO, {}, {}, "estado1", 0,
         "Já existe o estado de ações \"Estado1\"."},
        {"estado renomeado AÇÃO", 1, OP_NOME_ESTADO, {}, {}, "AÇÃO", 0, "Já existe o estado de ações \"Ação\"."},
        {"estado sem nome", 1, OP_NOME_ESTADO, {}, {}, "", 0, "O estado de ações precisa de um nome."},
        {"estado novo sem nome", -1, OP_ESTADO_OBTER, {}, {}, "", -1, "O estado de ações precisa de um nome."},
        // The analysis writes the names one to a line: a break would shift every later name.
        {"estado com quebra de linha", 1, OP_NOME_ESTADO, {}, {}, "E2\r\nVento", 0, ComControle},
        {"estado novo com quebra de linha", -1, OP_ESTADO_OBTER, {}, {}, "Vento\n", -1, ComControle},
        {"peso próprio com tabulação", 0, OP_NOME_ESTADO_PESO_PROPRIO, {}, {}, "P\tP", 0,
         ComControle},
        {"peso próprio renomeado", 2, OP_NOME_ESTADO, {}, {}, "Permanente", 0,
         "O estado \"PP\" é gerado pelo programa e não pode ser renomeado."},
        {"estado renomeado como uma etapa da viga mista", 1, OP_NOME_ESTADO, {}, {}, "SC Antes Cura", 0,
         "O nome \"SC Antes Cura\" é reservado a um estado que o programa gera."},
        {"estado renomeado com outra caixa", 1, OP_NOME_ESTADO, {}, {}, "e2", 1},
        {"estado renomeado Vento", 1, OP_ESTADO_OBTER, {}, {}, "Vento", 1},
        {"peso próprio com o nome de E2", 0, OP_NOME_ESTADO_PESO_PROPRIO, {}, {}, "E2", 0,
         "Já existe o estado de ações \"E2\"."},
        {"peso próprio com o nome de Estado1", 0, OP_NOME_ESTADO_PESO_PROPRIO, {}, {}, "estado1", 0,
         "Já existe o estado de ações \"Estado1\"."},
        {"peso próprio sem nome", 0, OP_NOME_ESTADO_PESO_PROPRIO, {}, {}, "", 0,
         "Nome inválido para o estado de peso próprio!"},
        {"peso próprio de uma letra", 0, OP_NOME_ESTADO_PESO_PROPRIO, {}, {}, "P", 0,
         "Nome inválido para o estado de peso próprio!"},
        {"peso próprio renomeado Peso", 0, OP_NOME_ESTADO_PESO_PROPRIO, {}, {}, "Peso", 1},
        // The loads of the self-weight state are the program's: none goes in or out, and the
        // state stays.
        {"carga de E2 para o peso próprio", 1, OP_DISTRIBUIDA_ESTADO, {}, {2}, "", 0, travado},
        {"carga do peso próprio para E2", 2, OP_DISTRIBUIDA_ESTADO, {}, {1}, "", 0, travado},
        {"carga de E2 para Estado1", 1, OP_DISTRIBUIDA_ESTADO, {}, {0}, "", 1},
        {"cargas de E2 e do peso próprio trocadas", 1, OP_ESTADO_TROCAR_CARGAS, {}, {2}, "", 0, travado},
        {"cargas de Estado1 e E2 trocadas", 0, OP_ESTADO_TROCAR_CARGAS, {}, {1}, "", 1},
        {"peso próprio excluído", 2, OP_ESTADO_EXCLUIR, {}, {}, "", 0, travado},
        {"concentrada nova no peso próprio", 2, OP_CARGA_ADICIONAR, {0, 0, -5, 0, 0, 0}, {}, "", -1, travado},
        {"distribuída nova no peso próprio", 0, OP_DISTRIBUIDA_ADICIONAR, {0, EIXO_GLOBAL_Z, -2, -2, 1, 2}, {}, "", 0,
         travado},
        {"eixo de uma carga do peso próprio", 2, OP_DISTRIBUIDA_EIXO, {}, {EIXO_GLOBAL_Z}, "", 0, travado},
        {"valores de uma carga do peso próprio", 2, OP_DISTRIBUIDA_DADOS, {1, EIXO_GRAVIDADE, -9, 0, 1, 2}, {}, "", 0,
         travado},
        // Bar values, as the properties forms take them.
        {"área 0", 0, OP_BARRA_AREA, {0.0f}, {}, "", 0, "Propriedades (A deve ser maior que zero)"},
        {"área -1", 0, OP_BARRA_AREA, {-1.0f}, {}, "", 0, "Propriedades (A deve ser maior que zero)"},
        {"E 0", 0, OP_BARRA_ELASTICIDADE, {0.0f}, {}, "", 0, "Propriedades (E deve ser maior que zero)"},
        {"Ix -1", 0, OP_BARRA_IX, {-1.0f}, {}, "", 0, "Propriedades (Ix deve ser maior que zero)"},
        {"Iy 0", 0, OP_BARRA_IY, {0.0f}, {}, "", 0, "Propriedades (Iy deve ser maior que zero)"},
        {"Iz -3", 0, OP_BARRA_IZ, {-3.0f}, {}, "", 0, "Propriedades (Iz deve ser maior que zero)"},
        {"G 0", 0, OP_BARRA_CISALHAMENTO, {0.0f}, {}, "", 0, "Propriedades (G deve ser maior que zero)"},
        {"área 12.5", 0, OP_BARRA_AREA, {12.5f}, {}, "", 1},
        {"área 0 entre as nove", 0, OP_BARRA_PROPRIEDADES, {0, 2.1e6f, 3, 4, 5, 0.3f, 8e5f, 0, 0}, {}, "", 0,
         "Propriedades (A deve ser maior que zero)"},
        {"chave de temperatura 7 entre as nove", 0, OP_BARRA_PROPRIEDADES, {12, 2.1e6f, 3, 4, 5, 0.3f, 8e5f, 7, 0}, {},
         "", 0, "a chave de temperatura da barra é 0 (desligada) ou 1 (ligada), não 7"},
        {"as nove aceitas", 0, OP_BARRA_PROPRIEDADES, {12, 2.1e6f, 3, 4, 5, 0.3f, 8e5f, 1, 20}, {}, "", 1},
        {"semirrigidez -1", 0, OP_BARRA_SEMIRRIGIDEZ, {-1.0f, 0.5f}, {}, "", 0,
         "O fator de semirrigidez deve estar entre 0 (articulado) e 1 (rígido)."},
        {"semirrigidez 5", 0, OP_BARRA_SEMIRRIGIDEZ, {0.5f, 5.0f}, {}, "", 0,
         "O fator de semirrigidez deve estar entre 0 (articulado) e 1 (rígido)."},
        {"semirrigidez 0 e 1", 0, OP_BARRA_SEMIRRIGIDEZ, {0.0f, 1.0f}, {}, "", 1},
        {"Dx liberado numa grelha", 2, OP_BARRA_LIBERACOES, {}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "", 0,
         "a barra do tipo Grelha não libera a direção Dx"},
        {"Rx liberado numa grelha", 2, OP_BARRA_LIBERACOES, {}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "", 1},
        {"viga mista de id 0", 0, OP_VIGA_MISTA_BARRA, {}, {0}, "", 0,
         "as vigas mistas são numeradas a partir de 1 (-1: nenhuma)"},
        {"viga mista de id 1", 0, OP_VIGA_MISTA_BARRA, {}, {1}, "", 1},
        // Node values, as the supports form and the rigid-diaphragm commands give them.
        {"vínculo 5", 0, OP_NO_VINCULOS, {5, 0, 0, 0, 0, 0}, {}, "", 0,
         "o código de vínculo é 0 (livre) ou 1 (preso), não 5"},
        {"vínculo -1", 0, OP_NO_VINCULOS, {0, 0, 0, 0, 0, -1}, {}, "", 0,
         "o código de vínculo é 0 (livre) ou 1 (preso), não -1"},
        {"vínculo livre de mola negativa", 0, OP_NO_VINCULOS, {0, -0.5f, 0, 0, 0, 0}, {}, "", 0,
         "A rigidez da mola não pode ser negativa."},
        {"vínculos presos", 0, OP_NO_VINCULOS, {1, 1, 1.9f, 0, 0, 0.5f}, {}, "", 1},
        {"mola negativa", 1, OP_NO_MOLAS, {0, 0, -100, 0, 0, 0}, {}, "", 0, "A rigidez da mola não pode ser negativa."},
        {"mola de 100", 1, OP_NO_MOLAS, {0, 0, 100, 0, 0, 0}, {}, "", 1},
        {"marca de diafragma 7", 1, OP_NO_DIAFRAGMA, {7.0f}, {}, "", 0,
         "a marca de diafragma rígido é 0 ou 1 (nó central), não 7"},
        {"marca de diafragma 1", 1, OP_NO_DIAFRAGMA, {1.0f}, {}, "", 1},
        // Model-wide values.
        {"pressão dinâmica negativa", 0, OP_PRESSAO_DINAMICA, {-0.5f}, {}, "", 0,
         "a pressão dinâmica do vento não pode ser negativa"},
        {"pressão dinâmica de 1.06", 0, OP_PRESSAO_DINAMICA, {1.06f}, {}, "", 1},
        {"ângulo de combinada de 40 graus", 0, OP_ANGULO_FOLGA_COMBINADAS, {}, {}, "", 0,
         "No item 'Ângulo Combinada' o valor máximo é de 35°", nullptr, {40.0}},
        {"ângulo de combinada de 35 graus", 0, OP_ANGULO_FOLGA_COMBINADAS, {}, {}, "", 1, nullptr, nullptr, {35.0}},
        // Requests that name nothing to do.
        {"página 9", 0, OP_PAGINA, {}, {9}, "", 0, "a página 9 não existe (0 a 6)"},
        {"página -1", 0, OP_PAGINA, {}, {-1}, "", 0, "a página -1 não existe (0 a 6)"},
        {"comando vazio", 0, OP_EXECUTAR_COMANDO, {}, {}, "", 0, "nenhum comando foi dado"},
        {"comando de brancos", 0, OP_EXECUTAR_COMANDO, {}, {}, "   ", 0, "nenhum comando foi dado"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        preparar();
        const std::string antes = v->DadosInstantaneo();
        const float angulo = M().Opcoes.AnguloFolgaCombinadas; // kept beside the snapshot
        std::vector<unsigned char> buffer(std::max<std::size_t>(64, caso.texto.size() + 1), 0);
        if (!caso.reais.empty()) std::memcpy(buffer.data(), caso.reais.data(), caso.reais.size() * 4);
        if (!caso.inteiros.empty()) std::memcpy(buffer.data(), caso.inteiros.data(), caso.inteiros.size() * 4);
        if (!caso.duplos.empty()) std::memcpy(buffer.data(), caso.duplos.data(), caso.duplos.size() * 8);
        if (!caso.texto.empty()) std::memcpy(buffer.data(), caso.texto.c_str(), caso.texto.size() + 1);
        EXPECT_EQ(Op(caso.indice, caso.codigo, buffer.data()), caso.resposta);
        const bool mudou = v->DadosInstantaneo() != antes || UnidadeComprimentoAtual != UNID_CM ||
                           UnidadeForcaAtual != UNID_KGF || M().GetCasasDecimais() != 2 ||
                           M().Opcoes.AnguloFolgaCombinadas != angulo;
        EXPECT_EQ(mudou, caso.resposta == 1);
        const std::vector<std::string> linhas(Mensagens.Linhas.begin(), Mensagens.Linhas.end());
        char linha[160];
        if (caso.resposta == 1) {
            EXPECT_TRUE(linhas.empty()) << ::testing::PrintToString(linhas);
        } else if (caso.mensagem) {
            EXPECT_EQ(linhas, std::vector<std::string>{caso.mensagem});
        } else if (caso.motivo) {
            std::snprintf(linha, sizeof linha, "**Operação %x recusada: ", static_cast<unsigned>(caso.codigo));
            EXPECT_EQ(linhas, std::vector<std::string>{linha + std::string(caso.motivo)});
        } else {
            std::snprintf(linha, sizeof linha, "**Operação %x\t ieID: %d\t Elemento: %d\t Comando: %d",
                          static_cast<unsigned>(caso.codigo), caso.indice, (caso.codigo >> 16) & 0xF,
                          caso.codigo & 0xFFFFF);
            EXPECT_EQ(linhas, std::vector<std::string>{linha});
        }
    }
    UnidadeComprimentoAtual = UNID_CM;
    UnidadeForcaAtual = UNID_KGF;
}

// An identity is one element's own: a bar or node given the Id another has is refused; its own
// Id again, or one no element has, is taken.
TEST_F(OperacoesTeste, IdDeOutroElementoRecusado) {
    Portico();
    const std::int32_t barra1 = Geo().Barras.Barra(1)->Id, no2 = Geo().Nos.No(2)->Id;
    for (const auto& [codigo, indice, id, resposta, motivo] :
         {std::tuple{OP_BARRA, 0, barra1, 0, "o Id " + std::to_string(barra1) + " já é de outra barra"},
          {OP_NO_ENDERECO, 0, no2, 0, "o Id " + std::to_string(no2) + " já é de outro nó"},
          {OP_BARRA, 1, barra1, 1, std::string()},
          {OP_NO_ENDERECO, 0, 987654, 1, std::string()}}) {
        Mensagens.Limpar();
        std::int32_t valor = id;
        EXPECT_EQ(Op(indice, codigo, &valor), resposta) << std::hex << codigo;
        if (resposta == 0) {
            char linha[64];
            std::snprintf(linha, sizeof linha, "**Operação %x recusada: ", static_cast<unsigned>(codigo));
            EXPECT_TRUE(Mensagens.Contem(linha + motivo)) << linha + motivo;
        }
    }
    EXPECT_NE(Geo().Barras.Barra(0)->Id, barra1);
    EXPECT_EQ(Geo().Nos.No(0)->Id, 987654);
}

TEST_F(OperacoesTeste, NoNaTolerranciaDeUmCentimetroEmMetros) {
    UnidadeComprimentoAtual = UNID_M;
    Geo().Nos.BuscarOuAdicionarNo(1, 2, 3, 0.0001f);
    Geo().Nos.BuscarOuAdicionarNo(5, 2, 3, 0.0001f);
    float perto[3] = {1.005f, 2, 3};
    EXPECT_EQ(Op(0, OP_LEITURA | OP_NO_BUSCAR, perto), 0);
    EXPECT_EQ(perto[0], 0.0f);
    float segundo[3] = {5, 2.004f, 3};
    EXPECT_EQ(Op(0, OP_LEITURA | OP_NO_BUSCAR, segundo), 1);
    EXPECT_EQ(segundo[0], 1.0f);
    float longe[3] = {1.02f, 2, 3};
    EXPECT_EQ(Op(0, OP_LEITURA | OP_NO_BUSCAR, longe), -1);
    EXPECT_EQ(longe[0], -1.0f);
    // The write moves the node at the position.
    float destino[3] = {7, 8, 9};
    EXPECT_EQ(Op(1, OP_NO_BUSCAR, destino), 1);
    EXPECT_EQ(Geo().Nos.No(1)->X, 7.0f);
    UnidadeComprimentoAtual = UNID_CM;

    // Supports: codes truncated, the same values as spring constants.
    float vinculos[6] = {1, 1, 1.9f, 0, 0, 0};
    EXPECT_EQ(Op(0, OP_NO_VINCULOS, vinculos), 1);
    const CPonto& no = *Geo().Nos.No(0);
    EXPECT_EQ(std::vector<int>(no.Restricoes, no.Restricoes + 6), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(no.Molas, no.Molas + 6), (std::vector<float>{1, 1, 1.9f, 0, 0, 0}));
    // Coordinates by Id; an Id no node has leaves the buffer alone.
    float xyz[3] = {-1, -1, -1};
    EXPECT_EQ(Op(no.Id, OP_LEITURA | OP_POR_ID | OP_NO_COORDENADAS, xyz), 1);
    EXPECT_EQ(xyz[1], 2.0f);
    float intocado[3] = {-1, -1, -1};
    EXPECT_EQ(Op(no.Id + 777, OP_LEITURA | OP_POR_ID | OP_NO_COORDENADAS, intocado), 0);
    EXPECT_EQ(intocado[0], -1.0f);
}

TEST_F(OperacoesTeste, CargasConcentradasEDistribuidas) {
    Portico();
    // A new load answers its position (the former count), then goes on a node.
    float valores[6] = {0, 0, -5, 0, 0, 1};
    EXPECT_EQ(Op(0, OP_CARGA_ADICIONAR, valores), 1);
    ASSERT_EQ(Cargas().Concentradas.Count(), 2);
    EXPECT_EQ(Op(3, OP_CARGA_ADICIONAR, valores), -1); // state 3 does not exist: no position
    std::int32_t no = 2;
    EXPECT_EQ(Op(1, OP_CARGA_NO, &no), 1);
    EXPECT_EQ(Cargas().Concentradas.Carga(1)->No, Geo().Nos.No(2));
    EXPECT_EQ(Cargas().Concentradas.Carga(1)->M[2], 1.0f);
    // First load of a node (by Numero), -1 for none.
    std::int32_t primeira = -9;
    EXPECT_EQ(Op(2, OP_LEITURA | OP_CARGA_PRIMEIRA_DO_NO, &primeira), 1);
    EXPECT_EQ(primeira, 1);
    EXPECT_EQ(Op(0, OP_LEITURA | OP_CARGA_PRIMEIRA_DO_NO, &primeira), 1);
    EXPECT_EQ(primeira, -1);

    // A distributed force added through the model's rule; its six values read back.
    float distribuida[6] = {1, EIXO_GLOBAL_Z, -2, -3, 4, 0};
    EXPECT_EQ(Op(0, OP_DISTRIBUIDA_ADICIONAR, distribuida), 1);
    ASSERT_EQ(Cargas().Distribuidas.Count(), 2);
    float lidos[6] = {};
    EXPECT_EQ(Op(1, OP_LEITURA | OP_DISTRIBUIDA_DADOS, lidos), 1);
    EXPECT_EQ(std::vector<float>(lidos, lidos + 6), (std::vector<float>{1, EIXO_GLOBAL_Z, -2, -3, 4, 0}));
    distribuida[0] = 9; // no such bar
    EXPECT_EQ(Op(0, OP_DISTRIBUIDA_ADICIONAR, distribuida), 0);
    EXPECT_EQ(Cargas().Distribuidas.Count(), 2);

    // Counts per state and in all.
    std::int32_t n = 0;
    EXPECT_EQ(Op(0, OP_LEITURA | OP_NUM_CONCENTRADAS, &n), 2);
    EXPECT_EQ(n, 2);
    std::int32_t porEstado[2] = {-1, -1};
    EXPECT_EQ(Op(0, OP_LEITURA | OP_DISTRIBUIDAS_POR_ESTADO, porEstado), 1);
    EXPECT_EQ(porEstado[0], 2);
    EXPECT_EQ(porEstado[1], -1); // one state: one value
}

TEST_F(OperacoesTeste, EstadosMovemCargasNomesECombinacoes) {
    Portico(); // loads in state 0
    CCarregamentos& c = Cargas();
    c.RenomearEstado(0, "A");
    for (const char* nome : {"B", "C", "D"})
        c.AdicionarEstado(nome);
    S_Combinacao* comb = M().AdicionarCombinacao("C1");
    for (int i = 0; i < 4; ++i)
        comb->Gama[i] = float(i + 1);
    M().Opcoes.EstadoTemperatura = 3;
    c.Concentradas.Carga(0)->Estado = 3;

    // 3 to 1: two neighbour exchanges; the state's name, loads, factors and the
    // temperature mark go with it.
    std::int32_t alvo = 1;
    EXPECT_EQ(Op(3, OP_ESTADO_MOVER, &alvo), 1);
    EXPECT_EQ(Resumo().substr(Resumo().size() - 8), "/A/D/B/C");
    EXPECT_EQ(c.Concentradas.Carga(0)->Estado, 1);
    EXPECT_EQ(comb->Gama[1], 4.0f);
    EXPECT_EQ(comb->Gama[2], 2.0f);
    EXPECT_EQ(M().Opcoes.EstadoTemperatura, 1);
    alvo = 1;
    EXPECT_EQ(Op(1, OP_ESTADO_MOVER, &alvo), 1); // to itself: nothing
    EXPECT_EQ(c.NomeEstado(1), "D");

    // Loads only: the names stay.
    alvo = 0;
    EXPECT_EQ(Op(1, OP_ESTADO_TROCAR_CARGAS, &alvo), 1);
    EXPECT_EQ(c.Concentradas.Carga(0)->Estado, 0);
    EXPECT_EQ(c.NomeEstado(1), "D");

    // Deleting a state: later loads, factors and marks move down.
    EXPECT_EQ(Op(0, OP_ESTADO_EXCLUIR), 1);
    EXPECT_EQ(c.NomeEstado(0), "D");
    EXPECT_EQ(comb->Gama[0], 4.0f);
    EXPECT_EQ(M().Opcoes.EstadoTemperatura, 0);
    EXPECT_EQ(c.Concentradas.Count(), 0);

    // Names: found without regard to case, appended when new, renamed at a valid index.
    EXPECT_EQ(Op(-1, OP_ESTADO_OBTER, const_cast<char*>("b")), 1);
    EXPECT_EQ(c.NumeroEstados(), 3);
    EXPECT_EQ(Op(-1, OP_ESTADO_OBTER, const_cast<char*>("Vento")), 3);
    EXPECT_EQ(Op(3, OP_ESTADO_OBTER, const_cast<char*>("Vento 0")), 3);
    EXPECT_EQ(c.NomeEstado(3), "Vento 0");
    char busca[16] = "VENTO 0";
    EXPECT_EQ(Op(0, OP_ESTADO_BUSCAR, busca), 1);
    std::int32_t posicao;
    std::memcpy(&posicao, busca, sizeof posicao);
    EXPECT_EQ(posicao, 3);

    // The states without loads go, but never the last one.
    EXPECT_EQ(Op(0, OP_ESTADOS_REMOVER_VAZIOS), 1);
    EXPECT_EQ(c.NumeroEstados(), 1);
    std::int32_t n = 0;
    EXPECT_EQ(Op(0, OP_LEITURA | OP_NUM_ESTADOS, &n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Op(0, OP_ESTADO_EXCLUIR), 0);
    EXPECT_EQ(c.NumeroEstados(), 1);
}

// Among five states only B and D hold loads (a concentrated one in B, a distributed one in D):
// A and C go, E stays (a locked state, the program's own), and the loads, the combinations'
// factors and the temperature mark follow their states down.
TEST_F(OperacoesTeste, EstadosSemCargasSaemEOsOutrosLevamSeusDados) {
    Portico();
    CCarregamentos& c = Cargas();
    c.RenomearEstado(0, "A");
    for (const char* nome : {"B", "C", "D", "E"})
        c.AdicionarEstado(nome);
    c.Concentradas.Carga(0)->Estado = 1;
    c.Distribuidas.Carga(0)->Estado = 3;
    S_Combinacao* comb = M().AdicionarCombinacao("C1");
    for (int i = 0; i < 5; ++i)
        comb->Gama[i] = float(i + 1);
    M().Opcoes.EstadoTemperatura = 3;

    // A locked state is the program's: it stays, empty as it is.
    c.TravarEstado("E");
    EXPECT_EQ(Op(0, OP_ESTADOS_REMOVER_VAZIOS), 1);
    EXPECT_EQ(c.NomesEstados.Linhas(), (std::vector<std::string>{"B", "D", "E"}));
    EXPECT_EQ(c.Concentradas.Carga(0)->Estado, 0);
    EXPECT_EQ(c.Distribuidas.Carga(0)->Estado, 1);
    EXPECT_EQ(comb->Gama[0], 2.0f);
    EXPECT_EQ(comb->Gama[1], 4.0f);
    EXPECT_EQ(M().Opcoes.EstadoTemperatura, 1);
}

TEST_F(OperacoesTeste, CombinacaoNovaNaLeituraForaDaListaESempreNaEscrita) {
    void* c = nullptr;
    EXPECT_EQ(Op(-1, OP_LEITURA | OP_COMBINACAO, &c), 1);
    ASSERT_EQ(M().Combinacoes.Count(), 1);
    EXPECT_EQ(c, M().Combinacao(0));
    EXPECT_EQ(NomeCombinacao(*M().Combinacao(0)), "Combinação 1");
    EXPECT_EQ(Op(0, OP_LEITURA | OP_COMBINACAO, &c), 1);
    EXPECT_EQ(M().Combinacoes.Count(), 1);
    EXPECT_EQ(c, M().Combinacao(0));
    // A write appends even with a valid index.
    EXPECT_EQ(Op(0, OP_COMBINACAO, &c), 1);
    ASSERT_EQ(M().Combinacoes.Count(), 2);
    EXPECT_EQ(c, M().Combinacao(1));
    EXPECT_EQ(NomeCombinacao(*M().Combinacao(1)), "Combinação 2");
    EXPECT_EQ(Op(1, OP_LEITURA | OP_COMBINACAO, &c), 1);
    EXPECT_EQ(c, M().Combinacao(1));
    EXPECT_EQ(Op(0, OP_APAGAR_COMBINACAO), 1);
    EXPECT_EQ(M().Combinacoes.Count(), 1);
}

TEST_F(OperacoesTeste, DadosDoModeloETextos) {
    // Report texts: cut to 99 characters going in.
    const std::string longo(150, 'r');
    EXPECT_EQ(Op(0, OP_CABECALHO_OBRA, const_cast<char*>(longo.c_str())), 1);
    EXPECT_EQ(std::string(M().Obra), std::string(99, 'r'));
    char saida[120];
    std::memset(saida, 'x', sizeof saida);
    EXPECT_EQ(Op(0, OP_LEITURA | OP_CABECALHO_OBRA, saida), 1);
    EXPECT_EQ(std::string(saida), std::string(99, 'r'));
    EXPECT_EQ(saida[100], 'x');

    // The analysis stem.
    char pasta[TamanhoCaminhoHost];
    EXPECT_EQ(Op(0, OP_LEITURA | OP_PASTA_ANALISE, pasta), 1);
    EXPECT_EQ(std::string(pasta), CGfx3D::PastaWorkSpace() + "Analise");

    // Options and the angle as a double.
    M().Opcoes.AnguloFolgaCombinadas = 12.5f;
    double angulo = 0;
    EXPECT_EQ(Op(0, OP_LEITURA | OP_ANGULO_FOLGA_COMBINADAS, &angulo), 1);
    EXPECT_EQ(angulo, 12.5);
    std::int32_t ligado = 7;
    EXPECT_EQ(Op(0, OP_EFEITO_TEMPERATURA, &ligado), 1);
    EXPECT_TRUE(M().Opcoes.EfeitoTemperatura);
    float temperaturas[3] = {1.5e-5f, 4.0f, 25.0f}; // beta, auxiliary, delta t
    EXPECT_EQ(Op(0, OP_BETA_TEMPERATURA, &temperaturas[0]), 1);
    EXPECT_EQ(Op(0, OP_TEMPERATURA_AUXILIAR, &temperaturas[1]), 1);
    EXPECT_EQ(Op(0, OP_DELTA_T, &temperaturas[2]), 1);
    EXPECT_EQ(M().Opcoes.BetaTemperatura, 1.5e-5f);
    EXPECT_EQ(M().Opcoes.TemperaturaAuxiliar, 4.0f);
    EXPECT_EQ(M().Opcoes.DeltaTTemperatura, 25.0f);

    // The thumbnail without the profiles library: nothing ran, the answer says so; the message
    // and an empty text.
    char miniatura[TamanhoMiniaturaHost] = "W200";
    EXPECT_EQ(Op(0, OP_MINIATURA_PERFIL, miniatura), 0);
    EXPECT_STREQ(miniatura, "");
    EXPECT_TRUE(Mensagens.Contem("** 'pfBwGetImagemMiniatura' não esta carregada."));
    // Designing a caller's record needs the library: refused, the record untouched.
    S_DadosDimensionamento d{};
    d.Area = 9;
    EXPECT_EQ(Op(0, OP_DIMENSIONAR_REGISTRO, &d), 0);
    EXPECT_EQ(d.Area, 9.0f);
}

TEST_F(OperacoesTeste, LayersPorNomeSemCaixa) {
    EXPECT_EQ(Op(0, OP_LAYER_OBTER, const_cast<char*>("Vigas")), 1);
    EXPECT_EQ(Op(0, OP_LAYER_OBTER, const_cast<char*>("VIGAS")), 1);
    EXPECT_EQ(Geo().Layers.Count(), 2);
    EXPECT_EQ(Op(0, OP_LAYER_EXISTE, const_cast<char*>("Vigas")), 1);
    EXPECT_EQ(Op(0, OP_LAYER_EXISTE, const_cast<char*>("vigas")), 0);
    std::int32_t tipo = 0x104; // the first byte
    EXPECT_EQ(Op(1, OP_LAYER_TIPO_LINHA, &tipo), 1);
    EXPECT_EQ(Geo().Layers.Layer(1)->TipoLinha, 4);
    Geo().Layers.Layer(1)->TipoLinha = 0xFF; // read back sign-extended
    EXPECT_EQ(Op(1, OP_LEITURA | OP_LAYER_TIPO_LINHA, &tipo), 1);
    EXPECT_EQ(tipo, -1);
    std::int32_t oculto = 0;
    EXPECT_EQ(Op(1, OP_LAYER_VISIVEL, &oculto), 1);
    EXPECT_FALSE(Geo().Layers.Layer(1)->Visivel);
}

// Host actions go through the main window's callbacks.
TEST_F(OperacoesTeste, AcoesDoHost) {
    std::vector<std::string> comandos;
    v->OnExecutarComando = [&](const std::string& texto) {
        comandos.push_back(texto);
        return 1;
    };
    EXPECT_EQ(Op(0, OP_SALVAR), 1);
    EXPECT_EQ(Op(0, OP_ZOOM_EXTENSAO), 1);
    EXPECT_EQ(Op(0, OP_VISTA_3D), 1);
    EXPECT_EQ(Op(0, OP_PURGE), 1);
    EXPECT_EQ(comandos, (std::vector<std::string>{"SAVE", "ZEN", "VISTA_3D", "purge"}));

    v->Pagina = 5;
    std::int32_t pagina = -1;
    EXPECT_EQ(Op(0, OP_LEITURA | OP_PAGINA, &pagina), 1);
    EXPECT_EQ(pagina, 5);
    // Opening a page answers whether that page is in effect afterwards: a window that stays on
    // its page (a check that failed, a question declined) answers 0.
    std::vector<std::string> argumentos;
    bool abre = true;
    v->OnMensagemGfx = [&](const std::string& nome, const void* argumento) {
        if (nome != "PAGINA") return 0;
        argumentos.push_back(nome + " " + static_cast<const char*>(argumento));
        if (abre) v->Pagina = static_cast<std::uint8_t>(std::atoi(static_cast<const char*>(argumento)));
        return 0;
    };
    pagina = 3;
    EXPECT_EQ(Op(0, OP_PAGINA, &pagina), 1);
    abre = false;
    pagina = 6;
    EXPECT_EQ(Op(0, OP_PAGINA, &pagina), 0);
    EXPECT_EQ(argumentos, (std::vector<std::string>{"PAGINA 3", "PAGINA 6"}));
    EXPECT_EQ(v->Pagina, 3);

    // The message line ignores the view's mute flag.
    v->Flags.Silencioso = 1;
    EXPECT_EQ(Op(0, OP_MENSAGEM, const_cast<char*>("Linha do plugin")), 1);
    EXPECT_TRUE(Mensagens.Contem("Linha do plugin"));
    v->Flags.Silencioso = 0;

    // A command through the interpreter.
    v->Pagina = 1;
    const std::uint8_t orto = v->Orto;
    EXPECT_EQ(Op(0, OP_EXECUTAR_COMANDO, const_cast<char*>("_F8")), 1);
    EXPECT_NE(v->Orto, orto);

    // Deleting the selection renumbers and drops the loads left without their element.
    Portico();
    Geo().Barras.DefinirSelecao(false);
    Geo().Barras.Barra(0)->Selecionado = true; // the bar with the distributed load
    Cargas().Concentradas.Carga(0)->Selecionado = true;
    EXPECT_EQ(Op(0, OP_EXCLUIR_SELECIONADOS), 1);
    EXPECT_EQ(Cargas().Concentradas.Count(), 0);
    EXPECT_EQ(Cargas().Distribuidas.Count(), 0);
    EXPECT_EQ(Geo().Barras.Count(), 1);
    EXPECT_EQ(Geo().Nos.Count(), 2);
    EXPECT_EQ(Geo().Barras.Barra(0)->Numero, 0);

    // Without the main window the actions that need it are not carried out.
    v->OnExecutarComando = nullptr;
    EXPECT_EQ(Op(0, OP_SALVAR), 0);

    // A failure inside an operation: its one line, and the answer that it did not run; so too a
    // command the window ran and that failed.
    v->OnExecutarComando = [](const std::string&) -> int { throw std::runtime_error("disco cheio"); };
    Mensagens.Limpar();
    EXPECT_EQ(Op(3, OP_SALVAR | OP_LEITURA), 0);
    EXPECT_TRUE(Mensagens.Contem("**Operação 270000\t ieID: 3\t Elemento: 7\t Comando: 458752"));
    v->OnExecutarComando = [](const std::string&) { return 0; };
    EXPECT_EQ(Op(0, OP_SALVAR), 0);
}

// A stream of the caller's own, as a floor plug-in would hold it.
struct FluxoTeste {
    std::vector<std::uint8_t> Bytes;
    S_FluxoMemoria Fluxo;
    FluxoTeste() {
        Fluxo.Contexto = this;
        Fluxo.Redimensionar = [](void* c, std::uint64_t n) -> std::uint8_t* {
            auto* f = static_cast<FluxoTeste*>(c);
            f->Bytes.resize(n);
            return f->Bytes.data();
        };
    }
};

TEST_F(OperacoesTeste, FluxoDoPavimentoEJanelaDeProgresso) {
    FluxoTeste f;
    f.Bytes = {1, 2, 3, 4, 5};
    f.Fluxo.Dados = f.Bytes.data();
    f.Fluxo.Tamanho = f.Bytes.size();
    EXPECT_EQ(Op(0, OP_GRAVAR_PAVIMENTO, &f.Fluxo), 1);
    EXPECT_EQ(M().DadosPavimento, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    M().DadosPavimento.push_back(6);
    FluxoTeste g;
    g.Bytes = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(Op(0, OP_LER_PAVIMENTO, &g.Fluxo), 1);
    EXPECT_EQ(g.Bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g.Fluxo.Tamanho, 6u);
    S_FluxoMemoria semRedimensionar;
    EXPECT_EQ(Op(0, OP_LER_PAVIMENTO, &semRedimensionar), 0);

    CProgressoGravador progresso;
    DefinirProgressoAtual(&progresso);
    EXPECT_EQ(Op(0, OP_PROGRESSO_INICIAR, const_cast<char*>("Calculando")), 1);
    std::int32_t p = 10;
    EXPECT_EQ(Op(0, OP_PROGRESSO_DEFINIR, &p), 1);
    p = 12;
    EXPECT_EQ(Op(0, OP_PROGRESSO_DEFINIR, &p), 1); // within 3 of the last: not shown
    p = 50;
    EXPECT_EQ(Op(0, OP_PROGRESSO_DEFINIR, &p), 1);
    EXPECT_EQ(Op(0, OP_PROGRESSO_FECHAR), 1);
    DefinirProgressoAtual(nullptr);
    EXPECT_EQ(progresso.Eventos,
              (std::vector<std::string>{"Iniciar Calculando", "Gauge 0", "Gauge 10", "Gauge 50", "Fechar"}));
}

} // namespace
