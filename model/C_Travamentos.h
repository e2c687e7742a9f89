#pragma once
// The member-design data manager, one per model: the bars at each node, the end bracing that
// the geometry gives each bar, the chains of collinear bars between braced points and their
// unbraced lengths; the combined members and the composite beams with their checks; the
// readers of design forces for truss bars, cables, composite beams and chains; and the
// exchange files of the composite-beam program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "C_Geometria.h"
#include "C_VigaMista.h"
#include "OperacoesHost.h"
#include "S_Diagrama.h"

class CModelo;

using ListaBarras = std::vector<CLinha*>;
using ListaDiagramas = std::vector<std::unique_ptr<S_Diagrama>>;

// Names of the composite-beam construction combinations, index 1 to 3.
inline constexpr const char* NomesCombinacoesVigaMista[4] = {"", "Combinação 1 - VM", "Combinação 2 - VM",
                                                             "Combinação 3 - VM"};
// The load states of the composite beams' construction stages, which those combinations name.
inline constexpr const char* EstadosVigaMista[4] = {"AP Antes Cura", "AP Depois Cura", "SC Antes Cura",
                                                    "SC Depois Cura"};

class CTravamentos {
public:
    CTravamentos() = default;
    CTravamentos(const CTravamentos&) = delete;
    CTravamentos& operator=(const CTravamentos&) = delete;

    // ---- Bracing and unbraced lengths (C_Travamentos.cpp)
    // Renumbers nodes and bars (Numero = Aux = position) and refills BarrasPorNo: one list
    // per node, each bar once, in bar-list order. Answers the number of lists.
    int ReconstruirAdjacencia();
    // Forgets the adjacency (its bars may be gone).
    void LimparAdjacencia() { BarrasPorNo.clear(); }
    // Refreshes all design data: adjacency, combined members (quietly), end bracing and the
    // design forces of truss bars and cables.
    void Reconstruir();
    void CalcularTravamentos();
    void LimparTravamentos();
    // End bracing of the bars at one node, from the directions of the other bars there.
    void TravamentosNo(int no);
    void CalcularComprimentosDestravados(bool soSelecionadas);
    void CalcularDestravadoZ(bool soSelecionadas) { CalcularDestravado(soSelecionadas, false); }
    void CalcularDestravadoY(bool soSelecionadas) { CalcularDestravado(soSelecionadas, true); }
    // The chain of collinear bars between braced points that holds `barra`: the bar, the bars
    // beyond its end, then those beyond its start. Empty for a chain of more than 1000 bars.
    void TrechoDestravado(CLinha* barra, ListaBarras& lista, bool direcaoY, bool direcaoZ, bool usarNos,
                          bool usarExtremos);
    static float SomaComprimentos(const ListaBarras& barras);

    // ---- Combined members (C_TravamentosCombinadas.cpp)
    bool CriarCombinada();
    void ExcluirCombinada(int posicao);
    void BarrasCombinada(ListaBarras& lista, int posicao) const;
    int NovoIdCombinada() const;
    // The bars form one straight run without gaps or branches.
    bool VerificarAlinhamento(const ListaBarras& barras, bool mensagens);
    void VerificarCombinadas(bool mensagens);
    void ReconstruirListaCombinadas();
    int IndiceCombinada(const CLinha& barra) const;
    void AutoCombinar(int) {}

    // ---- Composite beams (C_TravamentosVigasMistas.cpp)
    bool CriarVigaMista();
    bool VerificarVigaMista(const ListaBarras& barras, bool mensagens);
    bool NoPermitidoVigaMista(const ListaBarras& barras, const CPonto* no) const;
    int NovoIdVigaMista() const;
    bool VerificarVigasMistas(bool soSelecionadas);
    void MarcarVigasMistas();
    void ExcluirVigaMista(int posicao);
    void ExcluirVigasMistasVazias();
    CVM* VigaMista(int id) const;
    void BarrasVigaMista(int id, bool soSelecionadas, ListaBarras& lista) const;
    void SelecionarBarrasVigaMista(int id);
    void AtualizarDados() {}
    float RazaoVigaMista(int id) const;
    // The beam a host operation makes: locked, with a new record of that id.
    CVM& AdicionarVigaMista(int id, bool bloqueada);
    // Position of "Combinação k - VM" (k = 1, 2, 3) among the model's combinations, names
    // compared without regard to case; -1 when absent or for any other k.
    int PosicaoCombinacaoVigaMista(int k) const;

    // ---- Design-force readers (C_TravamentosEsforcos.cpp)
    void LerSolicitacoesDimensionamento();
    void MaiorDeslocamento(const ListaBarras& barras, int combinacao, float& resultado);
    void MaiorValorDiagrama(const ListaBarras& barras, int combinacao, float& resultado, std::string_view sufixo);
    static void MaiorValorConjunto(const ListaBarras& barras, const S_Diagrama& conjunto, float& resultado);
    void CalcularEsforcosVigaMista(int id, int posicao);
    void CalcularFlechasVigaMista(int id, int posicao);
    // Values at the quarter, half and three-quarter points of the ordered chain, then its
    // largest; with `extremos` the end moments M2, M1 of one combination. Answers `n`.
    static int ValoresTrecho(const ListaBarras& cadeia, const ListaDiagramas& conjuntos, float valores[4],
                             float* extremos, int n);
    static void ValorNaPosicao(int n, float posicao, const CLinha& barra, float& valor,
                               const ListaDiagramas& conjuntos);
    // M2 = the end value of largest magnitude of the combination that has it; M1 = the other
    // end of the same combination, signed so that M1 / M2 < 0 in single curvature.
    static void ValoresExtremos(const ListaBarras& cadeia, int n, float& M2, float& M1,
                                const ListaDiagramas& conjuntos);
    static void MaiorValorTrecho(const ListaBarras& cadeia, int n, float& resultado,
                                 const ListaDiagramas& conjuntos);
    // Equivalent uniform moment factor 0.6 - 0.4 M1 / M2; 1.0 without end moments.
    static float CoeficienteMomento(float M1, float M2);

    // ---- Composite-beam program exchange (C_TravamentosExportacao.cpp)
    int ProgramaVigaMistaInstalado() const;
    std::string CaminhoBibliotecaVigaMista() const;
    bool GravarVigasMistas(std::string_view projeto);
    void LerVigasMistas();
    void DistanciasVigasVizinhas(const ListaBarras& barras, double& lado1, double& lado2) const;
    static void GirarSegmento(double segmento[4], double angulo);
    bool VigaMistaEscorada(const CVM& viga) const;
    // The design of one beam onto another, which keeps its own span and spacing; false, with the
    // target as it was, when their data files cannot be joined (a damaged one is said).
    bool CopiarDadosVigaMista(const CVM& origem, CVM& destino);

    // Stem of the analysis result files (work folder + "Analise").
    std::string BaseResultados() const;

    OperacaoHost Operacao;           // bound by the view
    AdjacenciaNos BarrasPorNo;       // the bars at each node, by node position
    CGeometria* Geometria = nullptr; // not owned
    CModelo* Modelo = nullptr;       // not owned

private:
    void CalcularDestravado(bool soSelecionadas, bool direcaoY);
    void Mensagem(const std::string& texto) const;
    CVM* Viga(int id, int posicao) const;
};
