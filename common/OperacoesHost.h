#pragma once
// Host operation service: the one callback through which the model, its lists, the
// member-design manager and plug-ins ask the view for model-wide data and actions.
// A code is category * 0x10000 + operation; OP_LEITURA asks the host to fill the buffer
// (without it the host takes data from the buffer) and OP_POR_ID makes the index an
// element identity instead of a position. The service answers 1 when it handled the code.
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

// Modifiers.
constexpr int OP_LEITURA = 0x200000;
constexpr int OP_POR_ID = 0x400000;

// Categories (category * 0x10000).
constexpr int OP_CAT_BARRAS = 0x10000;    // bars and composite-beam links
constexpr int OP_CAT_NOS = 0x20000;       // nodes
constexpr int OP_CAT_CARGAS = 0x30000;    // loads
constexpr int OP_CAT_ESTADOS = 0x40000;   // loads and load states
constexpr int OP_CAT_MODELO = 0x50000;    // model-wide data
constexpr int OP_CAT_LAYERS = 0x60000;    // layers
constexpr int OP_CAT_ACOES = 0x70000;     // host actions (save, zoom, command, plug-in)
constexpr int OP_CAT_PAVIMENTO = 0x80000; // floor-data stream
constexpr int OP_CAT_PROGRESSO = 0x90000; // progress window

// Codes without modifiers; readers combine them with OP_LEITURA (and OP_POR_ID).
// Bars (index = bar position).
constexpr int OP_BARRA_DIMENSIONAMENTO = 0x10005; // read: address of the S_DadosDimensionamento
constexpr int OP_BARRA_LAYER = 0x10006;           // int32 layer position
constexpr int OP_BARRA_RAZAO = 0x10010;           // read: float32 governing design ratio, 0 when none
// Nodes.
constexpr int OP_NO_VINCULOS = 0x20000; // write: six float32 restraint codes / spring values
constexpr int OP_NO_ENDERECO = 0x20009; // read by id: address of the node, null when none
// Concentrated loads.
constexpr int OP_CARGA_NO = 0x40002;             // int32 node position (read: node Numero)
constexpr int OP_CARGA_PRIMEIRA_DO_NO = 0x40006; // read: first load on node Numero, -1 none
// Model-wide data.
constexpr int OP_NUMERO_LAYERS = 0x50007;           // read: int32 layer count
constexpr int OP_UNIDADES = 0x5000C;                // two int32: length and force unit codes
constexpr int OP_ANGULO_FOLGA_COMBINADAS = 0x50023; // read: double
constexpr int OP_ENDERECO_MODELO = 0x50030;         // read: address of the CModelo
// Layers (index = layer position).
constexpr int OP_LAYER_NOME = 0x60000;       // read: zero-terminated name, at most 255 characters
constexpr int OP_LAYER_COR = 0x60001;        // int32 colour 0x00BBGGRR
constexpr int OP_LAYER_OBTER = 0x60004;      // buffer: name; returns the position (appends when new)
constexpr int OP_LAYER_HABILITADO = 0x60005; // write: int32 flag
constexpr int OP_LAYER_VISIVEL = 0x60006;    // write: int32 flag
// Host actions.
constexpr int OP_MENSAGEM = 0x70007; // buffer: zero-terminated text for the message window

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
