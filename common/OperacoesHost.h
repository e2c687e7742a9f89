#pragma once
// Host operation service: the one callback through which the model, its lists, the
// member-design manager and plug-ins ask the view for model-wide data and actions.
// A code is category * 0x10000 + operation; OP_LEITURA asks the host to fill the buffer
// (without it the host takes data from the buffer) and OP_POR_ID makes the index an
// element identity instead of a position. The service answers 1 when it handled the code.
#include <cstddef>
#include <cstdint>

// Signature of CGfx3D::ExecutarOperacao: (context, index, code, buffer) -> handled.
using FuncaoOperacaoHost = int (*)(void* contexto, int indice, int codigo, void* buffer);

// Function-plus-context pair as bound into the model and its lists. An unbound pair is
// never asked for anything: Executar answers 0 and leaves the buffer untouched.
struct OperacaoHost {
    FuncaoOperacaoHost Funcao = nullptr;
    void* Contexto = nullptr;

    bool Ligada() const { return Funcao != nullptr; }
    int Executar(int indice, int codigo, void* buffer) const {
        return Funcao ? Funcao(Contexto, indice, codigo, buffer) : 0;
    }
    int operator()(int indice, int codigo, void* buffer) const { return Executar(indice, codigo, buffer); }
};

// Modifiers. Bit 20 and bits 23 to 31 are ignored, and OP_POR_ID wherever an operation
// does not name it; only the low 20 bits choose the operation within its category.
constexpr int OP_LEITURA = 0x200000;
constexpr int OP_POR_ID = 0x400000;
constexpr int OP_MASCARA_OPERACAO = 0xFFFF;   // operation number within the category
constexpr int OP_MASCARA_CATEGORIA = 0xF0000; // category 0 to 15

// Categories (category * 0x10000).
constexpr int OP_CAT_BARRAS = 0x10000;    // bars and composite-beam links
constexpr int OP_CAT_NOS = 0x20000;       // nodes
constexpr int OP_CAT_CARGAS = 0x30000;    // loads (no operations)
constexpr int OP_CAT_ESTADOS = 0x40000;   // loads and load states
constexpr int OP_CAT_MODELO = 0x50000;    // model-wide data
constexpr int OP_CAT_LAYERS = 0x60000;    // layers
constexpr int OP_CAT_ACOES = 0x70000;     // host actions (save, zoom, command, plug-in)
constexpr int OP_CAT_PAVIMENTO = 0x80000; // floor-data stream
constexpr int OP_CAT_PROGRESSO = 0x90000; // progress window

// Room of the caller's buffer for the texts the host copies out (with the terminating zero):
// the host never writes more, and cuts a longer text. Texts going into the model are cut to
// their field too.
constexpr int TamanhoNomeBarraHost = 20;    // bar name (19 characters)
constexpr int TamanhoTextoModeloHost = 100; // report text and the four header texts
constexpr int TamanhoNomeHost = 256;        // state, layer and self-weight state names
constexpr int TamanhoCaminhoHost = 4096;    // file name and analysis folder stem
constexpr int TamanhoMiniaturaHost = 3072;  // profile thumbnail text

// Codes without modifiers; readers combine them with OP_LEITURA (and OP_POR_ID). "R" and "W"
// tell what a read and a write do; "same" means the direction is ignored. The index is a
// position in its list unless stated. Unless marked, an operation answers 1; an index, Id or
// target outside its list, or a value it does not take (a code outside its set, a real number
// that is not finite, a value the editor's own forms and rules refuse), answers 0 and changes
// nothing. An operation whose answer is itself a position or a count ("result") answers -1
// instead (RespostaDeRecusaHost): 0 is a position and a count.
// Bars (index = bar position).
constexpr int OP_BARRA_AREA = 0x10000;            // float32 Area
constexpr int OP_BARRA_ELASTICIDADE = 0x10001;    // float32 E
constexpr int OP_BARRA_IX = 0x10002;              // float32 torsion constant
constexpr int OP_BARRA_TIPO = 0x10003;            // float32 type code (W truncated, one of the eight)
constexpr int OP_BARRA_NOME = 0x10004;            // text, TamanhoNomeBarraHost
constexpr int OP_BARRA_DIMENSIONAMENTO = 0x10005; // same: address of the S_DadosDimensionamento
constexpr int OP_BARRA_LAYER = 0x10006;           // int32 layer position
constexpr int OP_BARRA_IY = 0x10007;              // float32
constexpr int OP_BARRA_IZ = 0x10008;              // float32
constexpr int OP_BARRA_CISALHAMENTO = 0x10009;    // float32 G
constexpr int OP_BARRA_DILATACAO = 0x1000A;       // float32 thermal coefficient
// Nine 32-bit values: Area, E, Ix, Iy, Iz, Poisson, G, temperature switch (as float32),
// temperature variation.
constexpr int OP_BARRA_PROPRIEDADES = 0x1000B;
constexpr int OP_BARRA_LIBERACOES = 0x1000C;         // R: int32 mask, bit i = release i; W: twelve int32
constexpr int OP_BARRA_TEMPERATURA = 0x1000D;        // same: int32 temperature switch
constexpr int OP_BARRA_DELTA_T = 0x1000E;            // same: float32 temperature variation
constexpr int OP_BARRA_RENUMERAR = 0x1000F;          // no buffer; index ignored
constexpr int OP_BARRA_RAZAO = 0x10010;              // same: float32 governing design ratio, 0 when none
constexpr int OP_BARRA_SELECIONADA = 0x10011;        // int32 0/1
constexpr int OP_BARRA_AUX = 0x10012;                // int32
constexpr int OP_BARRA_SEMIRRIGIDEZ = 0x10013;       // two float32: start, end
constexpr int OP_BARRA_COMPRIMENTO = 0x1001A;        // float32 design length
constexpr int OP_BARRA_DESTRAVADO_LATERAL = 0x1001B; // float32
constexpr int OP_BARRA_DESTRAVADO_Z = 0x1001C;       // float32
constexpr int OP_BARRA_DESTRAVADO_Y = 0x1001D;       // float32
constexpr int OP_NO_INICIAL = 0x1001F;               // int32 Numero of the start node
constexpr int OP_NO_FINAL = 0x10020;                 // int32 Numero of the end node
// R: pointer-sized address of the bar (by Id with OP_POR_ID, null when none); W: int32 Id.
constexpr int OP_BARRA = 0x10021;
// Composite-beam links.
constexpr int OP_VIGA_MISTA_BARRA = 0x10500;           // int32 beam id of the bar (W: Id < 0 leaves it; a new id makes a locked beam)
constexpr int OP_EXCLUIR_VIGAS_MISTAS_VAZIAS = 0x10501; // no buffer
constexpr int OP_NOVO_ID_VIGA_MISTA = 0x10502;         // same: int32 smallest free id from 1
constexpr int OP_VERIFICAR_VIGAS_MISTAS = 0x10503;     // no buffer
constexpr int OP_ATUALIZAR_VIGAS_MISTAS = 0x10504;     // no buffer; does nothing
constexpr int OP_CALCULAR_VIGA_MISTA = 0x10505;        // no buffer; index = beam id
constexpr int OP_VIGA_MISTA = 0x10506;                 // same: address of the S_DadosVigaMista at the position
constexpr int OP_NUM_VIGAS_MISTAS = 0x10507;           // same: int32
constexpr int OP_COMBINACAO_VIGA_MISTA = 0x10508;      // same: int32 position of "Combinação <index> - VM", -1 none
constexpr int OP_BARRA_GRUPO = 0x10600; // int32 group id (R: index = the bar's Id; W: below 0 none)
// Nodes (index = node position).
constexpr int OP_NO_VINCULOS = 0x20000; // six float32 restraint codes (W: also the springs)
constexpr int OP_VINCULOS_NO = OP_NO_VINCULOS;
constexpr int OP_NO_RECALQUES = 0x20001;   // six float32 prescribed displacements
constexpr int OP_NO_MOLAS = 0x20002;       // six float32 spring constants
constexpr int OP_NO_RENUMERAR = 0x20003;   // no buffer
constexpr int OP_NO_SELECIONADO = 0x20004; // int32 0/1
// R (result): three float32 x, y, z; the node within 1 cm: its Numero in the answer and as
// the first float, else -1. W: the node at the position moves there.
constexpr int OP_NO_BUSCAR = 0x20006;
constexpr int OP_NO_COORDENADAS = 0x20007; // three float32 (R by Id with OP_POR_ID)
constexpr int OP_NO_AUX = 0x20008;         // int32
constexpr int OP_AUX_NO = OP_NO_AUX;
// R: pointer-sized address of the node whose Id is the index (always by Id), null when none;
// W: int32 Id of the node at the position.
constexpr int OP_NO_ENDERECO = 0x20009;
constexpr int OP_NO = OP_NO_ENDERECO;
constexpr int OP_NO_DIAFRAGMA = 0x2000A; // float32 rigid-diaphragm mark
// Concentrated loads (index = position in the concentrated-load list).
constexpr int OP_CARGA_FORCAS = 0x40000;   // three float32 FX, FY, FZ
constexpr int OP_CARGA_MOMENTOS = 0x40001; // three float32 MX, MY, MZ
constexpr int OP_CARGA_NO = 0x40002;       // int32 node position (read: node Numero)
constexpr int OP_CARGA_ESTADO = 0x40003;   // int32 state
// Same (result: the new load's position): six float32 FX..MZ; index = the state.
constexpr int OP_CARGA_ADICIONAR = 0x40004;
constexpr int OP_CARGAS_CONSOLIDAR = 0x40005;    // no buffer
constexpr int OP_CARGA_PRIMEIRA_DO_NO = 0x40006; // same: first load on node Numero (index), -1 none
constexpr int OP_CARGA_SELECIONADA = 0x40007;    // int32 0/1
// Distributed loads (index = position in the distributed-load list).
constexpr int OP_DISTRIBUIDA_EIXO = 0x4001E;   // int32 axis code
constexpr int OP_DISTRIBUIDA_BARRA = 0x4001F;  // int32 bar position (read: bar Numero)
constexpr int OP_DISTRIBUIDA_ESTADO = 0x40020; // int32 state
// Same: six float32 bar position, axis, qi, qf, type, state; 0 with the load command's message
// when the load is refused as that command refuses it.
constexpr int OP_DISTRIBUIDA_ADICIONAR = 0x40022;
// Six float32 bar Numero, axis, qi, qf, type, state (W: the bar stays).
constexpr int OP_DISTRIBUIDA_DADOS = 0x40023;
constexpr int OP_DISTRIBUIDA_SELECIONADA = 0x40024; // int32 0/1
// Load states (index = state position).
// Same (result): text, TamanhoNomeHost; index in the list renames that state and answers it,
// any other index answers the state of that name, appended when none.
constexpr int OP_ESTADO_OBTER = 0x4003C;
constexpr int OP_ESTADOS_REMOVER_VAZIOS = 0x4003D; // no buffer
constexpr int OP_NOME_ESTADO = 0x4003E;            // text, TamanhoNomeHost
constexpr int OP_ESTADO_BUSCAR = 0x40040;          // same: text in, int32 position out (-1 none)
constexpr int OP_ESTADO_MOVER = 0x40041;           // same: int32 target position
constexpr int OP_ESTADO_TROCAR_CARGAS = 0x40042;   // same: int32 other position
constexpr int OP_ESTADO_EXCLUIR = 0x40043;         // no buffer; 0 for the only state
// Model-wide data (index ignored unless stated).
constexpr int OP_NUM_NOS_SELECIONADOS = 0x50000;          // int32
constexpr int OP_NUM_BARRAS_SELECIONADAS = 0x50001;       // int32
constexpr int OP_NUM_CARGAS_SELECIONADAS = 0x50002;       // int32
constexpr int OP_NUM_DISTRIBUIDAS_SELECIONADAS = 0x50003; // int32
constexpr int OP_NUM_NOS = 0x50004;                       // int32
constexpr int OP_NUM_BARRAS = 0x50005;                    // int32
constexpr int OP_NUM_COMBINACOES = 0x50006;               // int32
constexpr int OP_NUMERO_LAYERS = 0x50007;                 // int32
constexpr int OP_EFEITO_TEMPERATURA = 0x50008;            // int32 0/1
constexpr int OP_BETA_TEMPERATURA = 0x50009;              // float32
constexpr int OP_TEMPERATURA_AUXILIAR = 0x5000A;          // float32
constexpr int OP_DELTA_T = 0x5000B;                       // float32
constexpr int OP_UNIDADES = 0x5000C;                      // two int32: length and force unit codes
constexpr int OP_NUM_ESTADOS = 0x5000D;                   // int32 (result too)
constexpr int OP_NUM_APOIOS = 0x5000E;                    // int32 (result too)
constexpr int OP_DISTRIBUIDAS_POR_ESTADO = 0x5000F;       // int32 per state
constexpr int OP_CONCENTRADAS_POR_ESTADO = 0x50010;       // int32 per state
constexpr int OP_NUM_CONCENTRADAS = 0x50011;              // int32 (result too)
constexpr int OP_NUM_DISTRIBUIDAS = 0x50012;              // int32 (result too)
constexpr int OP_NUM_CONCENTRADAS_ESTADO = 0x50013;       // int32 (result too); index = state
constexpr int OP_NUM_DISTRIBUIDAS_ESTADO = 0x50014;       // int32 (result too); index = state
constexpr int OP_VALOR_INDEFINIDO = 0x50015;              // float32
constexpr int OP_TEXTO_RELATORIO = 0x50016;               // text, TamanhoTextoModeloHost
constexpr int OP_CASAS_DECIMAIS = 0x50017;                // int32 (W: 0 to 4)
constexpr int OP_CABECALHO_CLIENTE = 0x50018;             // text, TamanhoTextoModeloHost
constexpr int OP_CABECALHO_OBRA = 0x50019;
constexpr int OP_CABECALHO_TRABALHO = 0x5001A;
constexpr int OP_CABECALHO_RESPONSAVEL = 0x5001B;
constexpr int OP_ATUALIZAR_MODELO = 0x5001C;         // no buffer
constexpr int OP_PRESSAO_DINAMICA = 0x5001D;         // float32
constexpr int OP_MODELO_NUM_VIGAS_MISTAS = 0x5001F;  // int32
constexpr int OP_NOME_ESTADO_PESO_PROPRIO = 0x50020; // text, TamanhoNomeHost (W generated: renames its state)
constexpr int OP_ATUALIZAR_PESO_PROPRIO = 0x50021;   // int32 0/1 (W: locks or unlocks its state)
constexpr int OP_DADOS_GERACAO = 0x50022;            // same: address of the S_DadosGeracao
constexpr int OP_ANGULO_FOLGA_COMBINADAS = 0x50023;  // double
constexpr int OP_MINIATURA_PERFIL = 0x50024;         // same: text in and out, TamanhoMiniaturaHost
constexpr int OP_NOME_ARQUIVO = 0x50025;             // text, TamanhoCaminhoHost
// R: address of the combination at the index; outside the list, and always for W, a new
// combination is appended and its address answered.
constexpr int OP_COMBINACAO = 0x50026;
constexpr int OP_APAGAR_COMBINACAO = 0x50027; // no buffer; index = position
constexpr int OP_ENDERECO_MODELO = 0x50030;   // same: address of the CModelo
constexpr int OP_MODELO = OP_ENDERECO_MODELO;
constexpr int OP_PASTA_ANALISE = 0x50032;        // same: text, TamanhoCaminhoHost
constexpr int OP_NUM_NOS_ANALISE = 0x50034;      // int32
constexpr int OP_NUM_BARRAS_ANALISE = 0x50035;   // int32 bars that are not rigid diaphragms
constexpr int OP_MINIMO_COORDENADAS = 0x50036;   // three float32
constexpr int OP_MODELO_TRELICA = 0x50037;       // int32 0/1
constexpr int OP_DIMENSIONAR_REGISTRO = 0x50038; // same: a caller-owned S_DadosDimensionamento
// Layers (index = layer position).
constexpr int OP_LAYER_NOME = 0x60000;          // text, TamanhoNomeHost (W: unique; "0" keeps its name)
constexpr int OP_LAYER_COR = 0x60001;           // int32 colour 0x00BBGGRR
constexpr int OP_LAYER_TIPO_LINHA = 0x60002;    // int32 (W: first byte)
constexpr int OP_LAYER_PREENCHIMENTO = 0x60003; // int32 (W: first byte)
constexpr int OP_LAYER_OBTER = 0x60004;         // same (result): name; position, appended when new
constexpr int OP_LAYER_HABILITADO = 0x60005;    // int32 flag
constexpr int OP_LAYER_VISIVEL = 0x60006;       // int32 flag
constexpr int OP_LAYER_EXISTE = 0x60007;        // same (result): name; 1 when a layer has it
// Host actions (no buffer unless stated; index ignored). Their texts, and the caption of the
// progress window, are read up to TamanhoCaminhoHost - 1 characters.
constexpr int OP_SALVAR = 0x70000;
constexpr int OP_ZOOM_EXTENSAO = 0x70001;
constexpr int OP_VISTA_3D = 0x70002;
constexpr int OP_EXCLUIR_SELECIONADOS = 0x70003;
constexpr int OP_LIMPAR_SELECAO = 0x70004;
constexpr int OP_PURGE = 0x70005;
constexpr int OP_MENSAGEM = 0x70007;         // text for the message window
constexpr int OP_EXECUTAR_PLUGIN = 0x70008;  // text: a library file name
constexpr int OP_EXECUTAR_COMANDO = 0x70009; // text: a command
constexpr int OP_PAGINA = 0x7000A;           // int32: R the active page, W opens that page
// Floor-data stream (buffer: the caller's S_FluxoMemoria).
constexpr int OP_LER_PAVIMENTO = 0x80000;    // the caller's stream gets a copy of the model's
constexpr int OP_GRAVAR_PAVIMENTO = 0x80001; // the model's stream gets a copy of the caller's
// Progress window.
constexpr int OP_PROGRESSO_INICIAR = 0x90000; // text: caption
constexpr int OP_PROGRESSO_DEFINIR = 0x90001; // int32 percent
constexpr int OP_PROGRESSO_FECHAR = 0x90002;

// The caller's memory stream of the floor-data operations: its bytes and a resize entry the
// host calls before it writes (the stream keeps its first bytes up to the new size and
// answers where they now are, or null when it cannot grow; the host then writes nothing).
extern "C" {
using FuncaoRedimensionarFluxo = std::uint8_t* (*)(void* contexto, std::uint64_t tamanho);
}
struct S_FluxoMemoria {
    std::uint8_t* Dados = nullptr;
    std::uint64_t Tamanho = 0;
    FuncaoRedimensionarFluxo Redimensionar = nullptr;
    void* Contexto = nullptr;
};
static_assert(sizeof(void*) == 8, "the stream record layout is fixed for 64-bit builds");
static_assert(offsetof(S_FluxoMemoria, Dados) == 0);
static_assert(offsetof(S_FluxoMemoria, Tamanho) == 8);
static_assert(offsetof(S_FluxoMemoria, Redimensionar) == 16);
static_assert(offsetof(S_FluxoMemoria, Contexto) == 24);
static_assert(sizeof(S_FluxoMemoria) == 32);

// What the service answers for an operation it refused or could not carry out: -1 for those
// whose answer is a position (of a node, a load, a state, a layer) or a count, which a caller
// uses as one, 0 for every other.
constexpr int RespostaDeRecusaHost(int codigo) {
    switch (codigo & (OP_MASCARA_CATEGORIA | OP_MASCARA_OPERACAO)) {
    case OP_NO_BUSCAR:
        // The write moves the node and answers 1.
        return (codigo & OP_LEITURA) != 0 ? -1 : 0;
    case OP_CARGA_ADICIONAR:
    case OP_ESTADO_OBTER:
    case OP_LAYER_OBTER:
    case OP_NUM_ESTADOS:
    case OP_NUM_APOIOS:
    case OP_NUM_CONCENTRADAS:
    case OP_NUM_DISTRIBUIDAS:
    case OP_NUM_CONCENTRADAS_ESTADO:
    case OP_NUM_DISTRIBUIDAS_ESTADO:
        return -1;
    default:
        return 0;
    }
}

// Read of the current unit codes through the service (code 0x25000C). Answers false, and
// leaves both values as they are, when the pair is unbound or the host did not handle it.
inline bool LerUnidadesHost(const OperacaoHost& op, int& comprimento, int& forca) {
    std::int32_t v[2] = {comprimento, forca};
    if (!op.Executar(0, OP_LEITURA | OP_UNIDADES, v)) return false;
    comprimento = v[0];
    forca = v[1];
    return true;
}

// Read of the combined-member angle tolerance (code 0x250023); false when not answered.
inline bool LerAnguloFolgaCombinadasHost(const OperacaoHost& op, double& angulo) {
    double v = angulo;
    if (!op.Executar(0, OP_LEITURA | OP_ANGULO_FOLGA_COMBINADAS, &v)) return false;
    angulo = v;
    return true;
}
