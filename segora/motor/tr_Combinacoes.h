#pragma once
// Combinations of the solved load states: each combination's displacements, end forces and
// reactions with its factors, the envelope of all of them, and the result files the editor
// reads back (".vsol", ".vReac", ".soldim") with the summary files beside them.
#include "Hipotese.h"
#include "tr_CalculosDados.h"

#include <string>
#include <vector>

namespace segora {

// Where the result files go: stem + name (extension and number). False when the whole file
// could not be written.
class DestinoResultados {
public:
    virtual ~DestinoResultados() = default;
    virtual bool Gravar(const std::string& nome, const std::string& conteudo) = 0;
};

// End forces and reactions of every state (and of the prescribed displacements) whose
// magnitude is below the null force become 0.
void ZerarForcasNulas(TCalculosDados& d);

// Extensions of the result files (the editor's readers spell them from the shared contract).
namespace ext_resultados {
constexpr const char* SolicitacoesDimensionamento = ".soldim";
constexpr const char* DeslocamentosHipotese = ".rDeslHip";
constexpr const char* EsforcosHipotese = ".rEEBHip";
constexpr const char* ReacoesHipotese = ".rRNNPHip";
constexpr const char* EnvoltoriaDeslocamentos = ".rEMMDES";
constexpr const char* EnvoltoriaEsforcos = ".rEmmSol";
constexpr const char* ReacoesEstado = ".rRNEI";
constexpr const char* ReacoesCombinacao = ".rRNEGNP";
} // namespace ext_resultados

// Element types that bend: 2, 4, 5, 7 and 8.
bool BarraFlexivel(int tipo);

class TCombinacoes {
public:
    using Mensageiro = TCalculosDados::Mensageiro;
    using Consulta = TCalculosDados::Consulta;
    TCombinacoes(TCalculosDados& d, const std::vector<Hipotese>& hipoteses, DestinoResultados& destino,
                 Mensageiro mensagem, Consulta terminar);

    // Factors of the combination at position p (all 1 for p < 0), one per load state.
    // The combinations are taken by their position in the list, which is the host's: the
    // editor reads the files of combination c by that number. Generated second-order copies
    // are left to the second-order analysis.
    std::vector<float> FatorGama, FatorPsi0, FatorPsi12;
    int NumCombinacoesLineares = 0;     // combinations that are not generated copies
    // A second-order pass combines its single solved column: its forces pass writes the end
    // forces and reactions of the copy, its displacements pass no file of these.
    bool EmSegundaOrdem = false, PassoSolicitacoes = true;
    bool PassoDescartado = false; // the running second-order pass's results are zero
    Matriz<float> ReacoesPorCombinacao; // equations x positions (copies' columns stay 0)

    // Counts the linear combinations and sizes the combined tables; false, said, without memory.
    bool Preparar();
    void AplicarFatoresCombinacao(int p);
    // Combined results of p, the envelope, and its files. False when the run must stop: a file
    // could not be written (said), or the termination was asked for.
    bool CombinarResultados(int p);
    bool GravarEsforcosCombinacao(int p);
    bool GravarReacoesCombinacao(int p);
    bool GravarResultadosCombinacao(int p);
    bool GravarSolicitacoesDimensionamento();
    bool GravarEnvoltorias();
    bool GravarReacoesCombinacoes(int quantidade);

    // Diagram files of the combination at p (tr_Diagramas.cpp), written by CombinarResultados:
    // outside a second-order pass all seven; in its forces pass (PassoSolicitacoes) the six
    // force diagrams, in its displacements pass the deformed shape only. The caller's factors
    // are kept. False when the run must stop (a file could not be written, said; or the
    // termination was asked for).
    bool GravarDiagramas(int p);
    // The combined distributed-load intensities of every bar into QyInicio .. QzFim: modo 1
    // with the factors of the forces (γ·ψ0), 2 with those of the displacements (ψ1,2).
    bool CargasDiagrama(int p, int modo);
    bool GravarDiagramaNormal(int p);
    bool GravarDiagramaCortante(int p, char eixo); // 'y' or 'z'
    bool GravarDiagramaMomento(int p);             // both moment files
    bool GravarDiagramaTorcao(int p);
    bool GravarDeformada(int p);

private:
    bool Parar() const { return terminar_ && terminar_(); }
    bool Gravar(const std::string& nome, const std::string& conteudo);
    // Factors of the prescribed displacements in the current combination: they enter once,
    // with the factors of the last state that counts.
    struct FatoresCedimento {
        float Deslocamento = 0, Esforco = 0, Reacao = 0;
    };
    FatoresCedimento FatoresDoCedimento() const;
    bool Flexivel(int barra) const; // bends: a frame model's bar of type 2, 4, 5, 7 or 8
    float Esforco(int barra, int entrada) const; // of EsforcosCombinacao

    TCalculosDados& d_;
    const std::vector<Hipotese>& hipoteses_;
    DestinoResultados& destino_;
    Mensageiro mensagem_;
    Consulta terminar_;
    bool envoltoriaIniciada_ = false;
};

} // namespace segora
