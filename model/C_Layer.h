#pragma once
// Layers: bars and alignment axes belong to a layer, which gives them a colour and a line
// type and can hide them or keep them from being picked. The layer list always holds a
// layer named "0".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "C_ListaEntidades.h"

class CLayer : public CEntidade {
public:
    CLayer();
    explicit CLayer(bool gerarId);

    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override;
    // Base part, colour, line type, fill and name; not the switches, not Protegido.
    void CopiarPara(CEntidade* destino) override;
    void Descrever(plat::ListaTextos* lista) override;

    // Visivel and Habilitado of the entity are the layer's visibility and enabled switches.
    std::string Nome = "Novo_Layer";
    std::int32_t Cor = 0;           // 0x00BBGGRR
    std::uint8_t TipoLinha = 0;     // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    std::uint8_t Preenchimento = 0; // brush style code

    // The values the layer editor offers: its five line types, its seven fills (brush codes
    // in the order of its list) and a colour of the colour dialog. Each check answers why a
    // value is refused, empty when it is taken.
    static constexpr int TiposLinha = 5;
    static constexpr std::uint8_t CodigosPreenchimento[7] = {0, 5, 4, 6, 7, 2, 3};
    static std::string RecusaTipoLinha(std::int32_t tipo);
    static std::string RecusaPreenchimento(std::int32_t codigo);
    static std::string RecusaCor(std::int32_t cor);
    // A protected layer is not removed by the layer dialog. The bar list sets it on every
    // layer that holds a bar (its in-use mark) and clears it on the others.
    bool Protegido = false;
};

class CListaLayer : public CListaEntidades {
public:
    // Creates the template layer and layer "0".
    CListaLayer();
    ~CListaLayer() override;

    int Salvar(CNativeOut& saida) override;
    // Appends the layers of the block "Layers". The project reader empties the list (and
    // its layer "0") before and ensures layer "0" after.
    bool Carregar(CNativeIn& entrada) override;
    // Frees the selected layers; a list left empty gets layer "0" again.
    void ExcluirSelecionados() override;

    CLayer* Layer(int posicao) const { return static_cast<CLayer*>(Item(posicao)); }
    // The layer of that name, or a new one of that name appended at the end.
    CLayer* Adicionar(std::string_view nome);
    // The first layer whose name equals the text exactly (case counts); null when none.
    CLayer* Buscar(std::string_view nome) const;
    // The first layer other than `exceto` whose name equals the text without regard to case;
    // null when none.
    CLayer* BuscarSemCaixa(std::string_view nome, const CLayer* exceto = nullptr) const;
    // Why `layer` (null: a new layer) cannot be named `nome`, empty when it can: no name, more
    // characters than the model keeps (MaximoCaracteresNome), a control character, a name
    // another layer has (letter case aside, as the layer editor refuses it), or another name for
    // layer "0".
    std::string RecusaNome(const CLayer* layer, std::string_view nome) const;

    // Stores the position, or 0 when it is outside the list.
    void SetLayerAtual(int posicao);
    // The stored position when it is valid, else 0.
    int GetLayerAtual() const;
    // After layers were hidden or disabled: the nearest layer at or below the current one
    // that is visible and enabled becomes current (0 when none).
    void AjustarLayerAtual();
    // Adds layer "0" (colour 0) when the list is empty.
    void GarantirLayerZero();
    // Frees every layer, makes layer 0 current and adds layer "0".
    void Limpar();

    // Position at which the last Carregar began appending (bars read in the same stream
    // refer to the layers read with them).
    int PrimeiroLido() const { return primeiroLido_; }

    std::int32_t LayerAtual = 0;
    std::unique_ptr<CLayer> Modelo; // template of the layer dialog

private:
    int primeiroLido_ = 0;
};
