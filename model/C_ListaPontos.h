#pragma once
// The node list: stores the model's nodes, finds the node at a point (two nodes never lie
// within the node tolerance of each other), keeps the model and screen bounds, selects
// nodes on the screen, edits the selection through its template node, renumbers selected
// nodes in a spatial order and reads and writes the block "Pontos".
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "C_ListaEntidades.h"
#include "C_RegiaoTela.h"
#include "C_Transformacao.h"

// Renumbering request of the renumbering dialog: three sort keys (bits 4 to 7 the axis,
// 0 x, 1 y, 2 z; bits 0 to 3 the sense, 0 ascending, 1 descending; other values make the
// key neutral), the first target position and the step.
struct S_Renumeracao {
    std::int32_t Chaves[3] = {0x00, 0x10, 0x20};
    std::int32_t Inicio = 0;
    std::int32_t Passo = 1;
};

class CIndiceNos;
class CLoteExterno;

class CListaPontos : public CListaEntidades {
public:
    CListaPontos();
    ~CListaPontos() override;

    // Block "Pontos". The writer does not renumber: bars refer to nodes by Numero, so the
    // caller renumbers before saving.
    int Salvar(CNativeOut& saida) override;
    bool Carregar(CNativeIn& entrada) override;
    // Nodes are never deleted by selection: the bar list removes the nodes left loose.
    void ExcluirSelecionados() override {}

    CPonto* No(int posicao) const { return static_cast<CPonto*>(Item(posicao)); }
    int Quantidade() const { return Count(); }
    // Appends the node (taking ownership) and renumbers the list.
    void Adicionar(CPonto* no);

    // The node within the tolerance of the point, or null: the nearest one (the earlier of
    // equals), or in first-occurrence mode the first one in list order.
    CPonto* BuscarNo(float x, float y, float z, float tolerancia) const;
    // With a position: moves that node to the point and answers its Numero (-1 for a
    // position outside the list). With -1: the Numero of the node at the point, or of a
    // new node appended there.
    int DefinirOuAdicionarNo(int indice, float x, float y, float z, float tolerancia);
    CPonto* BuscarOuAdicionarNo(float x, float y, float z, float tolerancia);
    // Node enumerator of the exporters: -1 gives the node count; a position gives the
    // node's coordinates and the count; a position outside gives -1.
    int EnumerarNos(int indice, float& x, float& y, float& z) const;
    // The same as the exporters' callback, the list being the context; never throws.
    static std::int32_t EnumeradorNos(void* lista, std::int32_t indice, float* x, float* y, float* z);

    // Minimum and maximum of each coordinate into the two nodes; nothing without nodes.
    void Limites(CPonto& minimo, CPonto& maximo) const;
    void AtualizarLimites();
    void AtualizarLimitesTela();
    void RenumerarEAtualizarLimites();
    static float Distancia(const CPonto& a, const CPonto& b);
    // Whether two of the points more than the tolerance apart land within it of each other
    // among their images (`para[i]` the image of `de[i]`): a rigid motion that would join
    // distinct nodes, as floats do far from the origin. Linear in the points (cells on the
    // images), unless the points already hold many within the tolerance of one another.
    using Coordenadas = std::array<float, 3>;
    static bool JuntaPontosDistintos(const std::vector<Coordenadas>& de, const std::vector<Coordenadas>& para,
                                     float tolerancia);
    // Nodes with at least one restraint.
    int ContarApoios() const;
    // The selected nodes go to their images under the transform.
    void TransformarSelecionados(const STransformacao& transformacao);
    // Every coordinate becomes a multiple of the step, truncated toward zero.
    void ArredondarCoordenadas(float passo);

    // Toggles the nodes in use (Aux not 0) inside the window; a window smaller than the pick
    // radius is a click around the first corner. At most `maximo` nodes become selected
    // when it is above 0. Answers the position of the last node that became selected, -1
    // when none.
    int SelecionarPorJanela(int maximo, int raio, int x1, int y1, int x2, int y2);
    // Toggles the nodes in use whose screen position lies in the region.
    int SelecionarPorRegiao(const CRegiaoTela& regiao);

    // Template protocol on the selected nodes; answers the number of selected nodes.
    int PrepararEdicao();

    using CListaEntidades::Renumerar;
    // Moves the selected nodes, in the order of the keys, to Inicio, Inicio + Passo, ...
    // and deselects them. Stops at a target outside the list. The caller renumbers.
    void Renumerar(const S_Renumeracao& renumeracao);
    // <0, 0, >0 as node a comes before, with or after node b under the keys.
    static int CompararRenumeracao(const CPonto& a, const CPonto& b, const std::int32_t chaves[3]);
    // What a key sorts the nodes by: the coordinate on the axis.
    static double CoordenadaRenumeracao(const CEntidade& no, int eixo);

    CPonto* BuscarPorId(std::int32_t id) const;
    // Frees every node.
    void Limpar();

    // A batch of additions (an import): from IniciarLote to FinalizarLote the lookups of
    // DefinirOuAdicionarNo go through a cell index that the batch's own additions keep
    // current, with the same answers as the scan. Nothing else may move, add or free
    // nodes meanwhile.
    void IniciarLote();
    void FinalizarLote();

    // Position at which the last Carregar began appending (bars read in the same stream
    // refer to the nodes read with them).
    int PrimeiroLido() const { return primeiroLido_; }

    // The batch of outside code's additions that the geometry holding this list keeps (the
    // host's add-node service reaches it through the list); null for a list of its own.
    CLoteExterno* LoteExterno = nullptr;
    std::unique_ptr<CPonto> Modelo;  // edit template
    bool PrimeiraOcorrencia = false; // BuscarNo mode: first within the tolerance
    // min x, min y, min z, max x, max y, max z (current length unit).
    double LimitesModelo[6] = {};
    // min and then max of TelaX, TelaY, TelaZ of the visible nodes.
    double LimitesTela[6] = {};

private:
    int primeiroLido_ = 0;
    bool emLote_ = false;
    float toleranciaLote_ = 0;
    std::unique_ptr<CIndiceNos> lote_;
};

// Finds nodes as CListaPontos::BuscarNo does, for a pass that looks up many points: the nodes
// sit in cells twice the tolerance wide, so a lookup reads the 27 cells around the point
// instead of the whole list. Nodes added or freed through it keep it current; any other
// change to the list leaves it stale.
class CIndiceNos {
public:
    // Without `celulas` nothing is indexed and every lookup scans the list (for a single
    // lookup, which the cells would cost more than they save).
    CIndiceNos(CListaPontos& nos, float tolerancia, bool celulas = true);
    CPonto* Buscar(float x, float y, float z) const { return Buscar(x, y, z, tolerancia_); }
    CPonto* BuscarOuAdicionar(float x, float y, float z, bool* adicionado = nullptr) {
        return BuscarOuAdicionar(x, y, z, tolerancia_, adicionado);
    }
    // With another tolerance: one not above the index's own reads the same cells; a larger
    // one scans the list.
    CPonto* Buscar(float x, float y, float z, float tolerancia) const;
    CPonto* BuscarOuAdicionar(float x, float y, float z, float tolerancia, bool* adicionado = nullptr);
    // Frees the last node of the list, one that this index added.
    void LiberarUltimo();

private:
    struct Chave {
        std::int64_t i, j, k;
        bool operator==(const Chave&) const = default;
    };
    struct Espalhar {
        std::size_t operator()(const Chave& c) const;
    };
    bool ChaveDe(float x, float y, float z, Chave& chave) const;
    void Indexar(int posicao);

    CListaPontos& nos_;
    float tolerancia_;
    double lado_ = 1.0;
    // A list or tolerance that cells cannot serve exactly (coordinates that are not finite):
    // every lookup goes to BuscarNo.
    bool linear_ = false;
    bool numerada_ = false;
    std::unordered_map<Chave, std::vector<int>, Espalhar> celulas_;
};
