#pragma once
// Readers of the analysis results: the files the analysis library leaves in the work folder
// (one per combination and kind) are brought into the model when a caller needs them. A
// missing file is never an error; a file whose count is out of its bounds, or that is
// shorter than its count says, is read as missing, so nothing is ever allocated or read from
// an untrusted count.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "S_Diagrama.h"

class CModelo;

class CModeloResultados {
public:
    // `base`: the stem of the result files (work folder + "Analise").
    CModeloResultados(CModelo& modelo, std::string base) : modelo_(modelo), base_(std::move(base)) {}

    // One diagram into the model's current set; for t > 0 the reactions follow. Negative c
    // or t only empties the current set (its combination and type stay).
    void LerDiagrama(int c, int t);
    void LerReacoes(int c);
    // End forces of c into the first F result values of every bar; zeros without the file.
    void LerEsforcosBarras(int c);
    // End forces of c by bar position, 12 values a bar (start then end, local axes), into a
    // caller's array: the model is left as it is. Empty without the file or for 6 values a bar.
    // `daDeformada`: those of its deformed shape's combination (ψ1,2, as its displacements).
    std::vector<float> EsforcosBarras(int c, bool daDeformada = false) const;
    // Per bar and kind: start and end in the last combination read, largest along the bar over
    // every combination and its distance.
    void LerExtremosBarras();
    // Per-combination design forces of the bars (only the selected ones when asked).
    void LerEsforcosDimensionamento(bool soSelecionadas);
    // A 64-bit summary of every file the design run reads for the model's usable
    // combinations, a missing file included as missing: two runs that give the same design
    // forces give the same summary.
    std::uint64_t ResumoEsforcosDimensionamento() const;
    // Extremes of one bar's values in the current diagram.
    void ExtremosBarra(int barra, float& maximo, float& posMaximo, float& minimo, float& posMinimo);
    // Largest |x|, |y|, |z| displacement along one bar; the inputs are the values to beat.
    void DeslocamentoMaximoBarra(int barra, float& x, float& px, float& y, float& py, float& z, float& pz);
    // The first n combinations' diagrams of type t into the list.
    void LerDiagramasCombinacoes(std::vector<std::unique_ptr<S_Diagrama>>& lista, int n, int t);
    static void CriarDiagramasCombinacoes(int n, std::vector<std::unique_ptr<S_Diagrama>>& lista);

    const std::string& Base() const { return base_; }
    CModelo& Modelo() const { return modelo_; }

private:
    bool LerDiagramaEm(S_Diagrama& d, int c, int t, bool deslocarNos);

    CModelo& modelo_;
    std::string base_;
};
