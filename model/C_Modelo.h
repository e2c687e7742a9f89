#pragma once
// The structural model of the open project: the model options, the geometry, the load
// states and loads, the groups and columns, the load combinations, the analysis results,
// the member-design manager, the job texts and the report number format. One per view; a
// new model empties it in place (Limpar), and every edit ends with Atualizar.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BibliotecaLigacoes.h"
#include "C_Carregamentos.h"
#include "C_Combinacoes.h"
#include "C_Geometria.h"
#include "C_Travamentos.h"
#include "ListaTextos.h"
#include "OperacoesHost.h"
#include "S_Diagrama.h"
#include "S_OpcoesModelo.h"
#include "ServicosShell.h"
#include "Sistema.h"
#include "c_ListaGrupos.h"
#include "c_ListaPilares1.h"

namespace plat {
class DocumentoRico;
}

// Profile that a bar without a usable profile name gets.
inline constexpr const char* PerfilPadrao = "ILAM 76.2 8.45";

// Builds a bar's section symbol (its SecaoPontos), the drawing side's part of the model
// update. Bound once by the view's section-symbol unit; unbound, the update leaves the
// symbols as they are.
using FuncaoGerarContorno = void (*)(CLinha& barra);
void DefinirGeradorContorno(FuncaoGerarContorno gerador);
FuncaoGerarContorno GeradorContorno();

class CModelo {
public:
    CModelo();
    ~CModelo();
    CModelo(const CModelo&) = delete;
    CModelo& operator=(const CModelo&) = delete;

    // Back to a new model: results, geometry, loads and states, groups, columns and
    // combinations emptied; the file name and the self-weight state name emptied; the
    // analysis flags and the self-weight switch off; the second-order options to their
    // values after clearing. Other options keep their values.
    void Limpar();
    // The update after edits, after loading and before analysis. `estruturaAlterada` makes
    // the analysis results out of date.
    void Atualizar(bool estruturaAlterada);
    // Numero of every axis, connection, layer, bar, node and load becomes its position.
    void RenumerarListas();
    // The nodes no bar uses go, with what points at them (nodal loads, connections, column
    // entries, the adjacency) and the bounds they widened; every other entity stays as it is,
    // its marks included. Answers whether any went.
    bool LiberarNosSoltos();
    // Rigid-diaphragm bars (type 10) lose their distributed loads and get their fixed section
    // and material in the current units.
    void PrepararDiafragmasRigidos();
    // The clean-up step of the consistency test and the interpreter: this model keeps
    // nothing that needs it.
    void EtapaLimpeza() {}

    // Report decimal places; the number format becomes "0." followed by one "#" per place.
    void SetCasasDecimais(std::int32_t casas);
    std::int32_t GetCasasDecimais() const { return CasasDecimais; }
    // A bar whose profile name has at most 3 characters, or is "Não definido" in any letter
    // case, gets the default profile.
    static void AplicarPerfilPadrao(CLinha& barra);

    // Combinations.
    // True only with second-order results and a valid position that holds a copy made by
    // the second-order analysis.
    bool CombinacaoGerada(int posicao) const {
        return Combinacoes.CombinacaoGerada(posicao, Analisado2Ordem);
    }
    // The usable combinations: all with second-order results, else those not generated.
    int NumeroCombinacoes() const { return Combinacoes.NumeroCombinacoes(Analisado2Ordem); }
    S_Combinacao* Combinacao(int posicao) const { return Combinacoes.Combinacao(posicao); }
    S_Combinacao* AdicionarCombinacao(std::string_view nome) { return Combinacoes.Adicionar(nome); }

    // Self-weight: switches the self-weight state on under that name (renaming or adding and
    // locking it) or off (unlocking it). False, and nothing changes, when it cannot be done
    // (RecusaNomePesoProprio, or a 251st state).
    bool DefinirEstadoPesoProprio(std::string_view nome, bool ligar);
    // The names of the states the program generates, which the user neither renames nor
    // deletes: the locked states (the self-weight state while it is generated) and, while the
    // model has composite beams, the states of their construction stages.
    std::vector<std::string> NomesEstadosTravados() const;
    // Why the state at `estado` (-1: a new state) cannot be named `nome`, in the words the
    // message window shows; empty when it can. No name, more characters than the model keeps
    // (MaximoCaracteresNome), a control character (the analysis
    // writes the names one to a line), a name another state has (letter case
    // aside), a generated state renamed, or another state renamed to a generated state's name
    // or to the self-weight state's, nor a new state made under the self-weight state's name:
    // the self-weight generation rewrites every load of the state of that name.
    std::string RecusaNomeEstado(int estado, std::string_view nome) const;
    // Why the self-weight state cannot be named `nome`: fewer than two characters or more than
    // the model keeps, a control character, or the name
    // of a state other than the self-weight state (its loads would become self-weight, and
    // the self-weight would count twice where that state is combined).
    std::string RecusaNomePesoProprio(std::string_view nome) const;
    // The load states rearranged as CCarregamentos::Reorganizar does it; the combinations'
    // entries and the temperature state follow their states (a deleted temperature state
    // leaves none: the count of states). False, and nothing changes, when it refuses.
    bool ReorganizarEstados(const std::vector<int>& origens, const std::vector<std::string>& nomes);
    // Deletes a load state with its loads; the combinations' factors and the temperature
    // state follow the states that move down.
    bool ExcluirEstado(int estado);
    // Regenerates the self-weight loads when the switch is on.
    void GerarPesoProprio();

    // ---- Member design
    // Binds the profiles library "Perfis\bwPerfis.dll" of the program folder and its entries;
    // the bar list gets the orientation entry. A library file that is there but cannot be
    // loaded is reported in a message box; a missing one leaves the model without design
    // (the binding's error stays in ModuloPerfis). A missing entry stays null.
    void CarregarBibliotecaPerfis();
    // The member design run over the bars of the mode (2, 4, 5, 6): -3 library not loaded,
    // -4, -5, -6 BwSetVar, BwDimensionar, BwGetVar missing; 0 nothing designed; 1 designed;
    // 2 designed and a section value changed. Defined beside the result readers it uses.
    int Dimensionar(int modo);
    // True when the library computed the bar's ratios and they are numbers.
    bool BarraDimensionada(const CLinha& barra) const;
    // The section values a bar had in the last successful analysis (A, Ix, Iy, Iz, model
    // units), kept by the analysis run: a design replaces them with the profile's, and the
    // forces it checks are still those of the analysed section. Null when not known (a bar
    // made since, an opened model).
    const std::array<float, 4>* SecaoAnalisada(const CLinha& barra) const;
    // After every analysis run: the results the design reads (each combination's end forces
    // and torsion and moment diagrams) are summed up, and when they differ from the last run's
    // the forces generation grows. A re-analysis that gives the same forces (a design that
    // changed no section) leaves the design current.
    void NotarAnalise();
    // True when a bar the design report lists holds forces of an earlier generation than the
    // last analysis's: the report then says so (AvisoDimensionamentoAnterior).
    bool DimensionamentoAnteriorAAnalise() const;
    // A bar of the design report's design table: designed, and neither a rigid diaphragm, a
    // concrete element nor a bar of a composite beam.
    bool ListadaNoDimensionamento(const CLinha& barra) const;
    static constexpr const char* AvisoDimensionamentoAnterior =
        "O dimensionamento é anterior à última análise e usa os esforços da análise anterior: "
        "atualize-o na página Dimensionamento.";
    void GuardarSecoesAnalisadas();
    void EsquecerSecoesAnalisadas() { SecoesAnalisadas.clear(); }

    // The design report into the document (C_ModeloRelatorioDimensionamento.cpp): the
    // heading, the designed bars' forces, resistances and ratios, the composite beams' bars and
    // connectors and the quantities, as the 50 design-report items choose; 1. The heading's
    // date and time come already in the system's short formats, which only the toolkit knows.
    int RelatorioDimensionamento(plat::DocumentoRico& documento, std::string_view data, std::string_view hora);
    // The material list: every profile and steel with its total length and weight, of the
    // selected bars only when asked; 1.
    int ListaMaterial(plat::DocumentoRico& documento, std::string_view nome, bool soSelecionadas);

    // Frees every diagram set of a per-combination list and empties it.
    static void LimparDiagramasCombinacoes(std::vector<std::unique_ptr<S_Diagrama>>& lista);

    // Binds the host operation service into the model, its lists and the design manager.
    void DefinirOperacao(const OperacaoHost& operacao);

    // ---- Model-level editing (C_ModeloEdicao.cpp)
    // The clipboard holds bars as text records, one per bar: "LINE", tab, the bar's Numero,
    // then a tab before each of the six end coordinates (start x, y, z, end x, y, z) in
    // millimetres, in the general number format; every record ends with CR LF.
    // Adds one bar for each record in the clipboard text; nothing without a clipboard or text,
    // nor when a record cannot be read whole (ColarBarrasVerificadas says why).
    void ColarBarrasDaAreaTransferencia();
    // Replaces the clipboard text by the records of the selected bars, in list order.
    void CopiarBarrasParaAreaTransferencia();
    // The records of the selected bars, as the copy puts them on the clipboard.
    std::string TextoBarrasSelecionadas() const;
    // The paste on a text: one bar for each occurrence of "LINE", none when a record cannot be
    // read whole. Answers the bars added.
    int ColarBarrasTexto(std::string_view texto);
    // Merges every pair of nodes closer than the minimum node distance (millimetres, 1 when
    // outside 0 to 500) into one node, with its bars, loads and support data; a bar that
    // joined the two is freed with its loads. The nodes without bars end up selected and the
    // concentrated loads consolidated.
    void UnirNosCoincidentes();
    // Merges the two end nodes of every selected bar into one, with their bars, loads and
    // support data, so that deleting such a bar leaves the structure connected. The node
    // more bars use is kept. The bars stay selected, now with no length.
    void UnirExtremidadesSelecionadas();
    // Copies the selected bars by the vector (current length unit) with their properties,
    // the support data of their nodes and their node and bar loads of every state. The
    // sources stay selected, the copies are not. Nothing for a vector under 1 cm.
    void CopiarSelecao(double dx, double dy, double dz);
    // Divides every selected bar into equal parts (CListaLinhas::DividirBarra), the parts
    // staying in the bar's combined member (SeguirPecas); each distributed load of a divided
    // bar goes to every part, a varying one with the values of the load at the part's ends.
    // False when a selected bar was too short to divide (it stays as it was).
    bool DividirBarrasSelecionadas(int partes);
    // Splits the bar at a node that lies on it: with `novaNoFim` the bar keeps the part from
    // its start and a new bar runs from the node to the former end, else the bar keeps the
    // part to its end and the new bar runs from the former start to the node. The new bar
    // takes the bar's properties, design data and combined member (SeguirPecas); each outer
    // end keeps its releases and semi-rigid factor and the new joint is rigid; each
    // distributed load goes to both parts, a varying one with its value at the node. The new
    // bar, null when the node is one of the bar's ends.
    CLinha* PartirBarra(CLinha& barra, CPonto* no, bool novaNoFim);
    // Connects the bar's start (or end) to the node. When no other bar used the old end
    // node, its support data and concentrated loads go to the new node with the bar end.
    void LigarExtremidade(CLinha& barra, bool inicio, CPonto* no);
    // Joins the selected collinear bars (CListaLinhas::UnirColineares) so that what they
    // carry stays where it acts: an inner node with a support, a bracing mark or a
    // concentrated load splits the chain like a bar meeting it; each joined stretch takes the
    // properties of its first bar in list order, the releases of its two outer ends and its
    // bars' distributed loads as single loads. Refused with a message box, changing nothing,
    // when a stretch's loads are not one load over it (different values, a gap, a varying
    // load that bends). Only testing, nothing is joined and the bars stay selected. 1 when
    // the bars can be (or were) joined.
    int UnirBarrasSelecionadas(bool apenasTestar);
    // The bars for the detailing module: "Linha<i>_x0", "_y0", "_x1", "_y1" with the screen
    // positions of the end nodes of bar i, and "nLinhas".
    void ExportarLinhas2D(plat::ListaTextos& linhas) const;
    void BarrasParaDetalhamento(plat::ListaTextos& linhas) const { ExportarLinhas2D(linhas); }

    // ---- Connections
    // The largest ratio of the connection's hypotheses (0 without any); -1 as soon as one is
    // negative or not a number, and for a position outside the list.
    float RazaoLigacao(int posicao) const;
    // Defined in C_ModeloLigacoes.cpp; the connection commands (connections/) call them.
    // Finds the design library through the registry, checks its program's version, loads it
    // and its two entries; messages as the user is told.
    void CarregarModuloLigacoes();
    // Fills, exchanges and computes the selected connections through the library; 1. The
    // forces are read from the analysis results at `baseResultados` (the calling view's work
    // folder and the results' base name).
    int CalcularLigacoes(int modo, const std::string& baseResultados);
    void AjustarHipoteses();
    void EsforcosLigacao(int posicao, const std::string& baseResultados);
    // Copies the connection at `origem` to every destination node; the nodes where no copy
    // could be made go into `falhas`. True when the last destination got its copy.
    bool CopiarLigacao(int origem, const std::vector<CPonto*>& destinos, std::vector<CPonto*>& falhas);

    // The analysis library reads and writes these in place at the model's address, so they
    // come first (CModelo has no virtual functions: its address is that of Opcoes).
    S_OpcoesModelo Opcoes;

    // Outside libraries, declared before everything that may hold their entries so that
    // they are unloaded last, the profiles library before the connection library.
    plat::Biblioteca ModuloLigacoes;
    FuncaoCalcularLig pfCalcularLig = nullptr; // the library's CalcularLig, null without one
    plat::Biblioteca ModuloPerfis;

    S_Diagrama DiagramaAtual; // the diagram set the results page shows
    std::vector<std::unique_ptr<S_Diagrama>> DiagramasTipo4, DiagramasTipo5, DiagramasTipo6;
    CListaGrupos Grupos;
    CListaPilares1 Pilares;
    CGeometria Geometria;
    CCarregamentos Carregamentos;             // on the geometry's nodes and bars
    std::vector<std::uint8_t> DadosPavimento; // floor-data stream of the floor plug-ins
    std::string NomeArquivo;
    OperacaoHost Operacao; // bound by the view
    bool Analisado = false;
    bool Analisado2Ordem = false;
    // Names of the second-order copies whose results the last analysis run discarded, joined
    // by ", "; empty when none was. Set by every run and read together with Analisado.
    std::string CombinacoesDescartadas;
    std::int32_t Reservado3 = 0;
    CListaCombinacoes Combinacoes;
    // Report switches: 50 analysis-report sections ('1'/'0'), then 50 design-report items
    // (1/0). Filled by the settings file.
    char TextoRelatorio[100] = {};
    char Cliente[100] = {};
    char Obra[100] = {};
    char Trabalho[100] = {};
    char Responsavel[100] = {};
    double PressaoDinamica = 1.0;
    std::int32_t CasasDecimais = 2;
    std::string FormatoNumero = "0.##";
    std::int32_t ProximoNumeroBarra = -1;
    std::int32_t ProximoNumeroNo = -1;
    EscritorMensagem Mensagem; // the message window's line writer; unbound = no messages
    // Name of the self-weight load state (the options record keeps only its slot).
    std::string NomeEstadoPesoProprio;
    CTravamentos Travamentos; // linked to this model and its geometry
    // By bar identity: an edit that rebuilds bars (undo) keeps each bar's own entry.
    std::unordered_map<std::int32_t, std::array<float, 4>> SecoesAnalisadas;
    // Grows with each analysis whose design forces differ from the run before (NotarAnalise);
    // 0 before any. Never goes back (not with undo, not with a new project), so a stamp of a
    // bar never meets a later generation's number by chance.
    std::uint64_t GeracaoEsforcos = 0;
    std::uint64_t ResumoEsforcos = 0; // summary of the last run's design forces
    bool ResumoConhecido = false;     // false until that summary is taken (no design yet)

private:
    // The connection slots (connection, slot) that hold each bar; SeguirPecas keeps it
    // current as slots move to pieces, so that a pass splitting many bars builds it once.
    using SlotsLigacoes = std::unordered_map<const CLinha*, std::vector<std::pair<CLigacao*, int>>>;
    SlotsLigacoes IndexarSlotsLigacoes() const;
    // The pieces of a split bar (the bar among them) stay in its combined member, and a
    // connection at one of the bar's former ends takes the piece that keeps that end.
    void SeguirPecas(const CLinha& barra, const std::vector<CLinha*>& pecas, SlotsLigacoes& slots);
    // The temperature state after a change of the states: `destino[i]` is the new place of
    // old state i (-1: deleted), `antes` the old count.
    void MoverEstadoTemperatura(int antes, const std::vector<int>& destino);
};

static_assert(!std::is_polymorphic_v<CModelo>);

// Largest design ratio of a record: its computed ratios (k-th value for the k-th set bit of
// MascaraRazoes, at most four) and each design force over its resistance (resistances below
// 0.00001 skipped); 0 below 0.00001.
float MaiorRazaoDimensionamento(const S_DadosDimensionamento& dados);
// The ratio kinds (MascaraRazoes bits) whose value is the profiles library's cap for a member
// it could not check (RazaoInstavelPerfis); 0 when every ratio was computed.
int RazoesNoLimitePerfis(const S_DadosDimensionamento& dados);
// What the drawing and the design spreadsheet show in place of such a ratio.
inline constexpr const char* RotuloRazaoInstavel = "instável";
