#pragma once
// The bar list: owns the model's bars, creates bars with the default material, removes bars
// and the nodes no bar uses any more, reads and writes the block "Linhas", enumerates bars
// for the exporters, selects bars on the screen and in a plane, keeps the edit template of
// multi-bar editing, and names and renumbers bars.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BibliotecaPerfis.h"
#include "C_Layer.h"
#include "C_ListaEntidades.h"
#include "C_ListaPontos.h"
#include "C_RegiaoTela.h"
#include "C_VigaMista.h"
#include "ServicosShell.h"

struct S_Plano;
class CListaEixos;
class CListaCDistribuidas;

// The node tolerance with which bar ends become nodes: fixed, in the model's length unit
// (plug-ins receive the same value).
inline constexpr float ToleranciaNos = 0.01f;

// The part of the text before its first digit; `numero` is the rest read as a whole number,
// 0 when the rest is not a plain number or there is no digit.
std::string SepararNumeroFinal(std::string_view texto, long& numero);

// Parameters of a bar array, as the array command gathers them (angles in degrees).
struct S_ParametrosArray {
    std::int32_t Tipo = 1;             // 1 rectangular, 2 polar
    std::int32_t Linhas = 0;           // rows (rectangular)
    std::int32_t Colunas = 0;          // columns (rectangular) or items (polar)
    std::int32_t RotacionarCopias = 0; // rotate-copies flag (polar)
    std::int32_t Plano = 0;            // 0 xz, 1 xy, 2 yz
    float DistanciaLinhas = 0, DistanciaColunas = 0;
    float CentroX = 0, CentroY = 0, CentroZ = 0;
    float AnguloPreencher = 0, AnguloEntreItens = 0;
};

// What a transform would make of the selected bars once their ends are stored as floats: a
// coordinate past the float range, a bar whose two ends round onto one point, or two distinct
// nodes of the selection that round onto one.
enum class ImagemSelecao { Cabe, ForaDoAlcance, SemComprimento, NosJuntos };

// The two end nodes of a bar as one key, lower address first, so that a bar and its reverse
// share it; and its hash.
using ParNos = std::pair<const CPonto*, const CPonto*>;
inline ParNos ParDeNos(const CPonto* a, const CPonto* b) {
    return std::less<const CPonto*>()(b, a) ? ParNos(b, a) : ParNos(a, b);
}
struct EspalharParNos {
    std::size_t operator()(const ParNos& p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p.first), b = reinterpret_cast<std::uintptr_t>(p.second);
        return std::hash<std::uintptr_t>()(a * 0x9E3779B97F4A7C15ull ^ (b + 0x7F4A7C15ull + (a << 6) + (a >> 2)));
    }
};

class CListaLinhas : public CListaEntidades {
public:
    CListaLinhas();
    ~CListaLinhas() override;

    // Block "Linhas". Nodes and layers are written by Numero: the caller renumbers both
    // lists before saving.
    int Salvar(CNativeOut& saida) override;
    // Appends the bars of the block and links them to the nodes and layers read in the
    // same stream. A bar that names a node that does not exist fails the read: it is
    // dropped, ErroLeitura tells which, and the message window hears of it.
    bool Carregar(CNativeIn& entrada) override;
    // Deletes the selected bars and then the nodes left without bars.
    void ExcluirSelecionados() override;

    CLinha* Barra(int posicao) const { return static_cast<CLinha*>(Item(posicao)); }
    int Quantidade() const { return Count(); }
    int ContarSelecionadas() const { return ContarSelecionados(); }

    // Frees every bar.
    void Limpar();

    // With -1: the bar that already joins the two nodes, or a new bar between them. With a
    // bar position: that bar is reconnected to the two nodes. The bar then goes on the first
    // layer and the list is renumbered. Answers the bar's Numero; -1 when a node position
    // or the bar position lies outside its list, and -1 with nothing changed when the two
    // positions are one node (a bar from a node to itself).
    int AdicionarBarra(int barra, int no1, int no2);
    // A batch of AdicionarBarra calls (an import): meanwhile the bar joining two nodes is
    // found by a hash of node pairs and each new bar is numbered by its place, the list
    // being renumbered once; the same answers and numbers as call by call. Nothing else may
    // add, free or reconnect bars meanwhile.
    void IniciarLote();
    void FinalizarLote();
    // Finds or adds a node at each end and appends a new bar between them. Answers its
    // position, -1 when a node could not be had or both ends are one node.
    int AdicionarBarraCoordenadas(float x1, float y1, float z1, float x2, float y2, float z2);
    // Connects the bar to the two nodes; in a batch, the bar joining two nodes is still found
    // as before the change.
    void ReconectarBarra(CLinha& barra, CPonto* noInicial, CPonto* noFinal);
    // Appends a new bar with the default material between two nodes of the node list.
    // Answers its position; -1, adding nothing, when the two are one node.
    int AdicionarBarraNos(CPonto* a, CPonto* b);
    // Frees the bar at the position: 1, or 0 for a position outside the list.
    int Excluir(int posicao);
    // Frees every node that no bar uses (none while ManterNosSoltos holds), refreshes the
    // layers' in-use marks (Protegido: a layer holds a bar or, when the list knows the axes, an
    // axis) and renumbers bars and nodes.
    void RemoverNosSoltos();
    // Frees the nodes no bar uses and renumbers the nodes, and nothing else: the other nodes keep
    // their marks (Aux). Answers how many went.
    int LiberarNosSoltos();
    // Frees every bar that joins the same two nodes as an earlier bar; answers the count left.
    int RemoverDuplicadas();
    // Selects the nodes no bar uses and deselects the others.
    void SelecionarNosLivres();
    // Puts the rigid-diaphragm bars (type 10) after all others; each group keeps its order.
    void MoverDiafragmasParaFim();
    void OcultarSelecionadas();
    // Every selected bar goes on the layer at that position; then the loose-node pass.
    void DefinirLayerSelecionadas(int posicaoLayer);

    // The Numero of the first bar whose end nodes have the numbers a and b (either order).
    int BuscarPorNos(int a, int b) const;
    // The first bar in list order that joins the two nodes (either order), or null; in a
    // batch, found by the hash of node pairs.
    CLinha* BarraEntre(const CPonto* a, const CPonto* b);
    // Bar enumerator of the exporters (renumbers the nodes first): -1 gives the bar count;
    // a position gives its end nodes' numbers and the count; a position outside gives -1.
    int EnumerarBarras(int indice, int& noInicial, int& noFinal) const;
    // The same as the exporters' callback, the list being the context; never throws.
    static std::int32_t EnumeradorBarras(void* lista, std::int32_t indice, std::int32_t* noInicial,
                                         std::int32_t* noFinal);
    CLinha* BuscarPorId(std::int32_t id) const;
    // The bar and its layer are visible.
    static bool BarraVisivel(const CLinha& barra);
    // Every bar is a truss, cable or rigid-diaphragm bar (true for no bars).
    bool ApenasArticuladas() const;

    // Links every bar to the nodes at its NumeroNoInicial and NumeroNoFinal (plus `base`,
    // the position of the first node read with it), from bar `primeira` on; a bar whose
    // node does not exist is dropped. Then the loose-node pass. False when a bar was dropped.
    bool ReligarNos(int primeira = 0, int base = 0);

    // Screen selection; only visible bars on visible, enabled layers are considered, by the
    // screen positions of their end nodes. Every operation toggles Selecionado.
    // Window (drawn left to right) or crossing (right to left); a rectangle smaller than the
    // pick size is a crossing square around the first corner. A positive limit stops at the
    // first bar toggled. Answers the position of the last bar toggled, -1 when none.
    int SelecionarPorJanela(int limite, int tamanho, int x1, int y1, int x2, int y2);
    // Bars with both end points in the region.
    int SelecionarPorRegiao(const CRegiaoTela& regiao);
    // Bars crossed by the polyline through the points, each at most once.
    int SelecionarPorCerca(std::span<const PontoTela> pontos);
    // Bars with both end nodes within the distance of the plane; the template stays.
    void SelecionarPorPlano(const S_Plano& plano, double distancia);
    // Template protocol on the selected bars (the values they share, the others undefined);
    // answers the number of selected bars. The property commands write only what the user
    // changed, each straight into the bars.
    int PrepararEdicao();

    // "PLANILHA" renames every bar by its prefix and a counter per prefix (answer 0); any
    // other text names the selected bars and the bars already named with its prefix
    // (answer: the next counter).
    int NomearBarras(std::string_view texto);
    using CListaEntidades::Renumerar;
    // Moves the selected bars, in key order, to the positions p, p + d, ... and deselects
    // them. Stops at a target outside the list.
    void Renumerar(std::int32_t chave1, std::int32_t chave2, std::int32_t chave3, int primeira, int passo);
    // <0, 0, >0 as bar a comes before, with or after bar b (by twice the midpoint).
    static int CompararRenumeracao(const CLinha& a, const CLinha& b, const std::int32_t chaves[3]);
    // What a key sorts the bars by: the sum of the two ends' coordinates on the axis.
    static double CoordenadaRenumeracao(const CEntidade& barra, int eixo);

    // Checks and design-length update (C_ListaLinhasVerificacao.cpp).
    // The structure check run before every analysis: bar types that cannot be mixed,
    // zero-length bars (deleted, with their distributed loads), overlapping bars, section values (repaired) and
    // connectivity. Findings go to `mensagem`; unbound, the check runs silently. Leaves
    // every bar and node deselected. True when the structure passed.
    bool VerificarConsistencia(const EscritorMensagem& mensagem);
    // True when every bar is strictly longer than the minimum (model length unit). With
    // `relatar` each short bar is written to the message window (host operation 0x70007);
    // with `selecionar` each short bar is selected.
    bool VerificarComprimentoMinimo(double minimo, bool relatar, bool selecionar);
    // Matches the bars of each chain to the reference chain lying in a parallel plane: a
    // matched bar gets in Aux the position of its reference bar, every other bar -1.
    // True when at least one bar was matched.
    bool AssociarBarrasCoincidentes(const std::vector<CLinha*>& referencia,
                                    const std::vector<std::vector<CLinha*>>& cadeias);
    // Brings the design records (all bars, or the selected ones) up to date from the bars'
    // computed unbraced lengths and moment coefficients; with `atualizarComprimentos` the
    // user is asked before values that differ are overwritten.
    void AtualizarFlambagem(bool apenasSelecionadas, bool atualizarComprimentos);

    // Editing operations (C_ListaLinhasEdicao.cpp) on the selected bars. Bar ends go
    // through the node list with the node tolerance, copies take the source's properties
    // and design data, and nodes left without bars are removed. Angles in radians.
    using Ponto3 = std::array<float, 3>;
    // Divides the bar into equal parts (fewer than 2, or parts within the node tolerance:
    // nothing); the start releases and semi-rigid factor stay on the first part, the end ones
    // go to the last. The parts from the start on (the bar itself first; null for a part
    // that could not be added); empty when nothing was divided.
    std::vector<CLinha*> DividirBarra(int posicao, int partes);
    // DividirBarra on every selected bar that was in the list when it began (as one batch when
    // the parts are many), with the same nodes, bars and numbers as bar by bar; `aoDividir`
    // hears of each bar divided and its parts, in turn. False when a selected bar was too short
    // to divide.
    using AoDividir = std::function<void(CLinha& barra, const std::vector<CLinha*>& pecas)>;
    bool DividirSelecionadas(int partes, const AoDividir& aoDividir = nullptr);
    // Up to this many parts in all, a division finds its nodes and bars by scanning the lists;
    // beyond, it first indexes every node and bar in a batch (the same answers and numbers).
    static inline long long PartesSemLote = 64;
    // 1 when the selected bars form one straight chain (within 5 degrees); then, unless only
    // testing, the first bar runs from one chain end to the other and the others go. The
    // chain stays split at each inner node where another bar meets it and at each inner node
    // `manter` accepts; `cadeia` receives the chain's nodes from one end to the other, split
    // nodes included. A failure shows its message box and answers 0.
    int UnirColineares(bool apenasTestar, const std::function<bool(const CPonto&)>& manter = nullptr,
                       std::vector<CPonto*>* cadeia = nullptr);
    // Moves the bar's ends to the two points; each end node's restraints and concentrated
    // loads go with it to the node there.
    void MoverBarra(int posicao, float x1, float y1, float z1, float x2, float y2, float z2);
    // Moves the selected bars by the vector, or copies them (copies deselected).
    void MoverSelecionadas(bool copiar, float dx, float dy, float dz);
    // Rectangular or polar copies of the selected bars. A polar array whose step comes to
    // 0 makes no copies; with items and nothing to fill, the items stand the angle between
    // items apart.
    void Array(const S_ParametrosArray& parametros);
    // The positions an array makes besides the original one (each a copy of every selected bar).
    static long long CopiasArray(const S_ParametrosArray& parametros);
    // Items of a polar array (the original included) and the step between them in degrees.
    static long long ItensPolares(const S_ParametrosArray& parametros, double& passo);
    // Mirror about the line P1-P2 of the xy plane; all bars end deselected.
    void Espelhar2D(float x1, float y1, float x2, float y2, bool excluirOriginais);
    // Mirror about a plane: 1 through P1 normal to P1-P2, 2 xy, 3 yz, 4 zx, 5 through the
    // three points; another code leaves the bars where they are.
    void Espelhar3D(int plano, const Ponto3& p1, const Ponto3& p2, const Ponto3& p3, bool excluirOriginais);
    // Rotation by the angle about the axis through the base point: code 1 x, 2 y, 3 z, 4 the
    // direction; the code is the whole part of `eixo`. All bars end deselected.
    void Rotacionar(bool copiar, const Ponto3& base, const Ponto3& direcao, double angulo, double eixo);
    // Scaling about the base point; all bars end deselected.
    void Escalar(bool copiar, const Ponto3& base, float fator);
    // What the array, mirrors and rotation above would make of the selection, changing nothing,
    // so that a command can refuse a result the model cannot hold before it takes its undo step.
    ImagemSelecao ImagemArray(const S_ParametrosArray& parametros) const;
    ImagemSelecao ImagemEspelho2D(float x1, float y1, float x2, float y2) const;
    ImagemSelecao ImagemEspelho3D(int plano, const Ponto3& p1, const Ponto3& p2, const Ponto3& p3) const;
    ImagemSelecao ImagemRotacao(const Ponto3& base, const Ponto3& direcao, double angulo, double eixo) const;
    // Whether a bar from `de` (six coordinates) lands whole at `para`: finite, and still with a
    // length if it had one.
    static ImagemSelecao ImagemBarra(const double de[6], const double para[6]);

    // The system's default material on the bar: E = 2 000 000 kgf/cm² in the current units
    // (asked of the host), β 0.000012, ν 0.3, G = E / 2.6, the first layer.
    void AplicarMaterialPadrao(CLinha& barra) const;

    // Why the last Carregar failed, "" when it did not.
    const std::string& ErroLeitura() const { return erroLeitura_; }
    // Position at which the last Carregar began appending (loads read in the same stream
    // refer to the bars read with them).
    int PrimeiroLido() const { return primeiroLido_; }

    CListaPontos* Pontos = nullptr; // the model's nodes, not owned
    CListaLayer* Layers = nullptr;  // the model's layers, not owned; may be null
    // The model's alignment axes and the distributed loads on these bars, not owned; may be null.
    const CListaEixos* Eixos = nullptr;
    CListaCDistribuidas* Distribuidas = nullptr;
    std::unique_ptr<CLinha> ModeloEdicao;
    // Identities of the combined members; member design fills and reads it.
    std::vector<std::int32_t> Combinadas;
    // The composite beams, owned; member design keeps them sorted by Id.
    std::vector<std::unique_ptr<CVM>> VigasMistas;
    // Profiles library's orientation entry; null without the library.
    FuncaoBwOrientacao OrientacaoPerfil = nullptr;
    // While a plug-in runs it adds its nodes first and its bars later, naming the nodes by the
    // positions it got: the nodes no bar uses yet stay until the run ends.
    bool ManterNosSoltos = false;

private:
    bool Considerada(const CLinha& barra) const;
    CLayer* PrimeiroLayer() const;
    void Mensagem(const std::string& texto) const;

    std::string erroLeitura_;
    int primeiroLido_ = 0;

    bool emLote_ = false;
    bool loteNumerado_ = false;
    bool paresValidos_ = false;
    // Some node pair is joined by more than one bar: a bar leaving its pair may hand it to another.
    bool paresRepetidos_ = false;
    // The first bar in list order of each node pair, the pair in address order.
    std::unordered_map<ParNos, CLinha*, EspalharParNos> pares_;
};

// Runs the additions of its lifetime as one batch of the node and bar lists.
class CLoteGeometria {
public:
    CLoteGeometria(CListaPontos& nos, CListaLinhas& barras) : nos_(nos), barras_(barras) {
        nos_.IniciarLote();
        barras_.IniciarLote();
    }
    ~CLoteGeometria() {
        barras_.FinalizarLote();
        nos_.FinalizarLote();
    }
    CLoteGeometria(const CLoteGeometria&) = delete;
    CLoteGeometria& operator=(const CLoteGeometria&) = delete;

private:
    CListaPontos& nos_;
    CListaLinhas& barras_;
};

// The additions of outside code, one call at a time (a plug-in's or an import module's run):
// from a few in a row they go in one batch of the two lists, until the run ends or something
// that may change the geometry otherwise ends the batch. The same answers and numbers as the
// calls one by one.
class CLoteExterno {
public:
    CLoteExterno(CListaPontos& nos, CListaLinhas& barras) : nos_(nos), barras_(barras) {}
    CLoteExterno(const CLoteExterno&) = delete;
    CLoteExterno& operator=(const CLoteExterno&) = delete;

    void IniciarExecucao() { ++execucoes_; }
    void FinalizarExecucao();
    bool EmExecucao() const { return execucoes_ > 0; }
    // Before an addition of a run: opens the batch once enough came in a row.
    void AntesDeAdicionar();
    // Ends the batch, if one is open; it opens again after as many additions in a row.
    void Fechar();
    // No batch until the run ends: the outside code can now change the geometry behind the
    // services (it holds an address).
    void Vedar();

private:
    CListaPontos& nos_;
    CListaLinhas& barras_;
    int execucoes_ = 0;
    int emSequencia_ = 0; // additions since the batch last ended
    bool vedado_ = false;
    std::optional<CLoteGeometria> lote_;
};
