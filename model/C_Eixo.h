#pragma once
// Alignment (grid) axes: the named reference lines of a building plan. The axis list adds
// and finds axes, computes from the model bounds and the prolongation option the end points
// at which each axis is drawn, selects axes on the screen, names and renames them in their
// family (numbers or letters) and reads and writes the block "EixosAlocacao".
#include <cstdint>
#include <string>
#include <string_view>

#include "C_Layer.h"
#include "C_ListaEntidades.h"
#include "C_ListaPontos.h"

// Axis kinds.
inline constexpr std::int32_t EixoParaleloX = 5; // placed by its y
inline constexpr std::int32_t EixoParaleloY = 6; // placed by its x
inline constexpr std::int32_t EixoTerceiro = 7;  // stored like the others, never extended or named

// The two model options the axes follow. The list asks the host for the model (read
// 0x250030) and takes them from it through the reader the model unit binds; without a host
// or a bound reader the values of a new model hold.
struct S_OpcoesEixos {
    bool EixosNumeradosParalelosX = true;  // numbered axes are those parallel to X
    float PercentualProlongamento = 25.0f; // percent of the largest model span
};
using FuncaoOpcoesEixos = S_OpcoesEixos (*)(const void* modelo);
void DefinirLeituraOpcoesEixos(FuncaoOpcoesEixos leitura);
FuncaoOpcoesEixos LeituraOpcoesEixos();

class CEixo : public CEntidade {
public:
    CEixo();
    explicit CEixo(bool gerarId);
    CEixo(std::int32_t tipo, float x, float y, float z);

    // "Entidade", then "EixoAloc" with the layer's Numero: the caller renumbers the layers.
    int Salvar(CNativeOut& saida) override;
    // Resets the axis first; the layer number read stays in NumeroLayer for the list.
    bool Carregar(CNativeIn& entrada) override;
    void Inicializar() override;
    // Base part, kind, position, name and layer.
    void CopiarPara(CEntidade* destino) override;

    void SetTipo(std::int32_t tipo) { Tipo = tipo; }
    std::int32_t GetTipo() const { return Tipo; }
    void SetX(float x) { Posicao[0] = x; }
    float GetX() const { return Posicao[0]; }
    void SetY(float y) { Posicao[1] = y; }
    float GetY() const { return Posicao[1]; }
    void SetZ(float z) { Posicao[2] = z; }
    float GetZ() const { return Posicao[2]; }
    // The name buffer itself (callers write it; at most 3 characters and the terminator).
    char* GetNome() { return Nome; }
    const char* GetNome() const { return Nome; }
    // Copies at most 3 characters.
    void DefinirNome(std::string_view nome);
    void SetLayer(CLayer* layer) { Layer = layer; }
    CLayer* GetLayer() const { return Layer; }

    std::int32_t Tipo = -1; // 5, 6 or 7; -1 unset
    float Posicao[3] = {};
    char Nome[4] = {};
    CLayer* Layer = nullptr;       // not owned
    std::int32_t NumeroLayer = -1; // layer number as read, until the list resolves Layer
    // Projected start and end (x, y, depth each), written by the view's projection.
    float Tela[6] = {};
    // Drawn start and end in model coordinates, computed by CListaEixos::CalcularExtremos.
    float Extremos[6] = {};
};

class CListaEixos : public CListaEntidades {
public:
    CListaEixos() = default;
    ~CListaEixos() override;

    // Block "EixosAlocacao"; answers 1.
    int Salvar(CNativeOut& saida) override;
    // Appends the axes of the block. Each axis goes on the layer its number names among the
    // layers read in the same stream, on layer 0 when the number is outside them.
    bool Carregar(CNativeIn& entrada) override;
    // CListaEixos::Excluir for every selected axis, last to first.
    void ExcluirSelecionados() override;

    CEixo* Eixo(int posicao) const { return static_cast<CEixo*>(Item(posicao)); }

    void SetListaPontos(CListaPontos* nos) { Nos = nos; }
    void SetListaLayer(CListaLayer* layers) { Layers = layers; }
    CListaLayer* GetListaLayer() const { return Layers; }

    // The axis of that kind at exactly that position, or a new one; it goes on the first
    // layer. Answers its Numero, -1 for a kind outside 5 to 7.
    int AdicionarEixo(std::int32_t tipo, float x, float y, float z);
    // Numero of the axis of that kind at exactly that position, -1 when none.
    int BuscarEixo(std::int32_t tipo, float x, float y, float z) const;
    // The first axis whose name equals the text exactly, null when none.
    CEixo* BuscarPorNome(std::string_view nome) const;
    // The axis and its layer are visible.
    bool EixoVisivel(const CEixo* eixo) const;
    // Frees the axis at the position and recomputes the extent; false outside the list.
    bool Excluir(int posicao);
    void OcultarSelecionados();
    // Every selected axis goes on the layer at that position (nothing for a position outside
    // the layer list); then the extent.
    void DefinirLayerSelecionados(int posicaoLayer);

    // Limites from the node bounds widened by the visible axes, then CalcularExtremos.
    void AtualizarExtensao();
    void CalcularExtremos();

    // Toggles the axes hit by the window (left to right: wholly inside) or crossing (right
    // to left: also those crossing its edges); a rectangle smaller than the pick radius is a
    // crossing square around the first corner. Stops after `maximo` hits when it is above
    // 0. Answers the position of the last axis toggled, -1 when none.
    int SelecionarPorJanela(int maximo, int raio, int x1, int y1, int x2, int y2);

    // Sorts the axes (CompararEixos) and names the selected axes of the kind from `primeiro`
    // on; an axis that already bears a name being given away takes the old name in exchange.
    void RenomearEixos(std::int32_t tipo, std::string_view primeiro);
    // The name after this one in its family: 9 -> 10, 99 -> 100, Z -> AA, AZ -> BA,
    // ZZ -> AAA. The family starts again after 999 and ZZZ ("1", "A"); a name of neither
    // family has no successor ("").
    static std::string ProximoNome(std::string_view nome);
    // Checks a typed name for an axis of the kind; a refused name is explained in a message
    // box.
    bool ValidarNome(std::int32_t tipo, std::string_view nome) const;
    // Sort order of renaming: kind 7, then 6 by ascending x, then 5 by ascending y.
    static int CompararEixos(const CEixo* a, const CEixo* b);

    // Marks every layer an axis lies on as in use (CLayer::Protegido), so the layer dialog
    // keeps it. Only sets marks: the bar list's refresh clears and sets its own first.
    void MarcarLayersEmUso() const;

    // Frees every axis.
    void Limpar();

    // The model options, read through the host (defaults without one).
    S_OpcoesEixos OpcoesModelo() const;

    CListaPontos* Nos = nullptr;   // the model's nodes, not owned
    CListaLayer* Layers = nullptr; // the model's layers, not owned
    // min x, min y, min z, max x, max y, max z of the model widened by the visible axes.
    float Limites[6] = {};

private:
    CLayer* PrimeiroLayer() const;
};
