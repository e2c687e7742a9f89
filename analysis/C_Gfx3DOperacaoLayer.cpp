// Category 6: the layers by position.
#include "C_OperacoesHost.h"

#include "Texto.h"

namespace operacoes {

namespace {

CListaLayer& Layers(const Pedido& p) {
    return p.Modelo().Geometria.Layers;
}
CLayer& Layer(const Pedido& p) {
    return Elemento<CLayer>(Layers(p), p.Indice);
}

// Layer "0" keeps its name, and no two layers share one (letter case aside), as in the layer
// editor; nor is a layer left without a name.
int Nome(const Pedido& p) {
    CLayer& layer = Layer(p);
    if (p.Leitura()) return CampoTexto(p, layer.Nome, TamanhoNomeHost);
    const std::string nome = LerTexto(p, TamanhoNomeHost);
    Recusar(Layers(p).RecusaNome(&layer, nome));
    layer.Nome = nome;
    return 1;
}

// A byte of the layer: read sign-extended, written from the buffer's first byte when the
// layer editor offers it.
int Byte(const Pedido& p, std::uint8_t& campo, std::string (*recusa)(std::int32_t)) {
    if (p.Leitura()) return Valor<std::int32_t>(p, static_cast<std::int8_t>(campo));
    const std::uint8_t valor = Ler<std::uint8_t>(p);
    Recusar(recusa(valor));
    campo = valor;
    return 1;
}

int Cor(const Pedido& p) {
    CLayer& layer = Layer(p);
    if (p.Leitura()) return Valor(p, layer.Cor);
    const std::int32_t cor = Ler<std::int32_t>(p);
    Recusar(CLayer::RecusaCor(cor));
    layer.Cor = cor;
    return 1;
}

int Obter(const Pedido& p) {
    CListaLayer& layers = Layers(p);
    const std::string nome = LerTexto(p, TamanhoNomeHost);
    if (const CLayer* existente = layers.BuscarSemCaixa(nome)) return layers.IndexOf(existente);
    Recusar(layers.RecusaNome(nullptr, nome));
    auto* layer = new CLayer();
    layer->Nome = nome;
    layer->Numero = layers.Add(layer);
    return layer->Numero;
}

constexpr Operacao Tabela[] = {
    {OP_LAYER_NOME, &Nome},
    {OP_LAYER_COR, &Cor},
    {OP_LAYER_TIPO_LINHA,
     [](const Pedido& p) { return Byte(p, Layer(p).TipoLinha, &CLayer::RecusaTipoLinha); }},
    {OP_LAYER_PREENCHIMENTO,
     [](const Pedido& p) { return Byte(p, Layer(p).Preenchimento, &CLayer::RecusaPreenchimento); }},
    {OP_LAYER_OBTER, &Obter},
    {OP_LAYER_HABILITADO, [](const Pedido& p) { return Chave(p, Layer(p).Habilitado); }},
    {OP_LAYER_VISIVEL, [](const Pedido& p) { return Chave(p, Layer(p).Visivel); }},
    {OP_LAYER_EXISTE, [](const Pedido& p) { return Layers(p).Buscar(LerTexto(p, TamanhoNomeHost)) ? 1 : 0; }},
};

} // namespace

int OperacaoLayer(const Pedido& p) {
    return Despachar(Tabela, p);
}

} // namespace operacoes
