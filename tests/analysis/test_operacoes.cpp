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

    // The name is cut to its field; the read never passes the room the header gives.
    char nome[64] = "Uma barra de nome muito comprido";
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
// answers 0, changes nothing of the model or the unit codes and writes its one line (a load
// refused as the load command refuses it, that command's words); the same writes with values
// it takes answer 1 and change the model. Each row on a fresh model: the portal, a third bar of
// type Grelha along Y, layers "Vigas" (bar 1 on it) and "Pilares", a group and a composite beam
// (bar 1, with design forces).
TEST_F(OperacoesTeste, EscritaQueNaoPodeSerFeitaRespondeZeroENadaMuda) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Caso {
        const char* nome;
        int indice, codigo;
        std::vector<float> reais;        // the buffer as float32 ...
        std::vector<std::int32_t> inteiros; // ... or int32 ...
        std::string texto;               // ... or a text
        int resposta;
        const char* mensagem = nullptr; // the line written; null: the operation's own line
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
        Mensagens.Limpar();
    };
    preparar();
    const std::vector<Caso> casos = {
        {"viga mista de id que nenhuma tem", 99, OP_CALCULAR_VIGA_MISTA, {}, {}, "", 0},
        {"layer na posição do número de layers", 1, OP_BARRA_LAYER, {}, {3}, "", 0},
        {"layer -1", 1, OP_BARRA_LAYER, {}, {-1}, "", 0},
        {"layer da lista", 1, OP_BARRA_LAYER, {}, {2}, "", 1},
        {"tipo 6", 0, OP_BARRA_TIPO, {6.0f}, {}, "", 0},
        {"tipo 11", 0, OP_BARRA_TIPO, {11.0f}, {}, "", 0},
        {"tipo 2", 0, OP_BARRA_TIPO, {2.0f}, {}, "", 1},
        {"grupo que não existe", 0, OP_BARRA_GRUPO, {}, {grupo + 100}, "", 0},
        {"grupo que existe", 0, OP_BARRA_GRUPO, {}, {grupo}, "", 1},
        {"área que não é número", 0, OP_BARRA_AREA, {nan}, {}, "", 0},
        {"E infinito entre as nove", 0, OP_BARRA_PROPRIEDADES, {12, inf, 3, 4, 5, 0.3f, 8e5f, 0, 0}, {}, "", 0},
        {"coordenada que não é número", 1, OP_NO_COORDENADAS, {nan, 0, 0}, {}, "", 0},
        {"recalque infinito", 0, OP_NO_RECALQUES, {0, 0, -inf, 0, 0, 0}, {}, "", 0},
        {"força que não é número", 0, OP_CARGA_FORCAS, {0, nan, 0}, {}, "", 0},
        {"unidade de comprimento 7", 0, OP_UNIDADES, {}, {7, UNID_KN}, "", 0},
        {"unidade de força 300", 0, OP_UNIDADES, {}, {UNID_M, 300}, "", 0},
        {"unidades m e kN", 0, OP_UNIDADES, {}, {UNID_M, UNID_KN}, "", 1},
        {"9 casas decimais", 0, OP_CASAS_DECIMAIS, {}, {9}, "", 0},
        {"-1 casa decimal", 0, OP_CASAS_DECIMAIS, {}, {-1}, "", 0},
        {"4 casas decimais", 0, OP_CASAS_DECIMAIS, {}, {4}, "", 1},
        {"eixo 4 de uma força", 0, OP_DISTRIBUIDA_EIXO, {}, {4}, "", 0},
        {"eixo de momento numa força", 0, OP_DISTRIBUIDA_EIXO, {}, {EIXO_MOMENTO_TORSOR}, "", 0},
        {"eixo Y local de uma força", 0, OP_DISTRIBUIDA_EIXO, {}, {EIXO_LOCAL_Y}, "", 1},
        {"forma 9", 0, OP_DISTRIBUIDA_DADOS, {0, EIXO_GLOBAL_Z, -2, -2, 9, 0}, {}, "", 0},
        {"força nova de eixo 1", 0, OP_DISTRIBUIDA_ADICIONAR, {1, 1, -2, -2, 1, 0}, {}, "", 0},
        {"força nova em X numa grelha", 0, OP_DISTRIBUIDA_ADICIONAR, {2, EIXO_GLOBAL_X, -2, -2, 1, 0}, {}, "", 0,
         "Não foi possível adicionar carga na barra 3, não é permitido adicionar carga distribuida em barras do "
         "tipo Grelha fora do eixo Z no sistema Global."},
        {"força nova em X ao longo da barra", 0, OP_DISTRIBUIDA_ADICIONAR, {1, EIXO_GLOBAL_X, -2, -2, 1, 0}, {}, "",
         0, "Não foi possível adicionar carga na barra 2"},
        {"força nova em Z numa grelha", 0, OP_DISTRIBUIDA_ADICIONAR, {2, EIXO_GLOBAL_Z, -2, -2, 1, 0}, {}, "", 1},
        {"layer com o nome de outro", 2, OP_LAYER_NOME, {}, {}, "VIGAS", 0},
        {"layer 0 renomeado", 0, OP_LAYER_NOME, {}, {}, "Base", 0},
        {"layer com um nome novo", 2, OP_LAYER_NOME, {}, {}, "Colunas", 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        preparar();
        const std::string antes = v->DadosInstantaneo();
        std::vector<unsigned char> buffer(std::max<std::size_t>(64, caso.texto.size() + 1), 0);
        if (!caso.reais.empty()) std::memcpy(buffer.data(), caso.reais.data(), caso.reais.size() * 4);
        if (!caso.inteiros.empty()) std::memcpy(buffer.data(), caso.inteiros.data(), caso.inteiros.size() * 4);
        if (!caso.texto.empty()) std::memcpy(buffer.data(), caso.texto.c_str(), caso.texto.size() + 1);
        EXPECT_EQ(Op(caso.indice, caso.codigo, buffer.data()), caso.resposta);
        const bool mudou = v->DadosInstantaneo() != antes || UnidadeComprimentoAtual != UNID_CM ||
                           UnidadeForcaAtual != UNID_KGF || M().GetCasasDecimais() != 2;
        EXPECT_EQ(mudou, caso.resposta == 1);
        const std::vector<std::string> linhas(Mensagens.Linhas.begin(), Mensagens.Linhas.end());
        if (caso.resposta == 1) {
            EXPECT_TRUE(linhas.empty()) << ::testing::PrintToString(linhas);
        } else if (caso.mensagem) {
            EXPECT_EQ(linhas, std::vector<std::string>{caso.mensagem});
        } else {
            char linha[160];
            std::snprintf(linha, sizeof linha, "**Operação %x\t ieID: %d\t Elemento: %d\t Comando: %d",
                          static_cast<unsigned>(caso.codigo), caso.indice, (caso.codigo >> 16) & 0xF,
                          caso.codigo & 0xFFFFF);
            EXPECT_EQ(linhas, std::vector<std::string>{linha});
        }
    }
    UnidadeComprimentoAtual = UNID_CM;
    UnidadeForcaAtual = UNID_KGF;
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
    EXPECT_EQ(Op(3, OP_CARGA_ADICIONAR, valores), 0); // state 3 does not exist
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
// the other three go, and the loads, the combinations' factors and the temperature mark follow
// their states down.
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

    EXPECT_EQ(Op(0, OP_ESTADOS_REMOVER_VAZIOS), 1);
    EXPECT_EQ(c.NomesEstados.Linhas(), (std::vector<std::string>{"B", "D"}));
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

    // The thumbnail without the profiles library: the message and an empty text.
    char miniatura[TamanhoMiniaturaHost] = "W200";
    EXPECT_EQ(Op(0, OP_MINIATURA_PERFIL, miniatura), 1);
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
    std::int32_t tipo = 0x1FF; // the first byte, read back sign-extended
    EXPECT_EQ(Op(1, OP_LAYER_TIPO_LINHA, &tipo), 1);
    EXPECT_EQ(Geo().Layers.Layer(1)->TipoLinha, 0xFF);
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
