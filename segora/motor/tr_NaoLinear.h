#pragma once
// Second-order (P-Delta) analysis of the generated "_NL" copies: each copy is solved twice, a
// forces pass with γ·ψ0 and a displacements pass with ψ1,2, each by cycles in which every bar
// carries the geometric stiffness of the previous cycle's end forces, until the sum of the
// nodal displacement norms stops changing. Works on the linear run's tables, renumbering and
// band, with a single solved column.
#include "Hipotese.h"
#include "tr_Banda.h"
#include "tr_CalculosDados.h"
#include "tr_Combinacoes.h"

#include <functional>
#include <string>
#include <vector>

namespace segora {

struct OpcoesNaoLinear {
    int MaxCiclos = 10;
    double Tolerancia = 0.01;
    float FatorModulo = 0.0f; // multiplies E while the passes read the properties, when above 0
    bool EfeitoTemperatura = false;
    int EstadoTemperatura = 0;
};

// How a pass ended.
enum class FimPasso {
    Convergiu,         // the measure changed less than the tolerance
    Aceito,            // a single kept cycle (one cycle asked for, or a truss model)
    NaoConvergiu,      // the cycle limit was reached; results discarded
    Instavel,          // a negative pivot: the load is past a critical load; results discarded
    SemDeslocamentos,  // nothing moved; results are zero
    Descartado,        // a length or a square root could not be had; results discarded
};

class TAnaliseNaoLinear {
public:
    using Mensageiro = TCalculosDados::Mensageiro;
    using Consulta = TCalculosDados::Consulta;
    TAnaliseNaoLinear(TCalculosDados& d, TSolucaoLinear& solucao, TCombinacoes& combinacoes,
                      const std::vector<Hipotese>& hipoteses, OpcoesNaoLinear opcoes, Mensageiro mensagem,
                      Consulta terminar);

    // Every pass of every generated copy; after each pass (its results combined and written)
    // `AoTerminarPasso` is told. False when the run must stop: a failure (said) or the
    // termination request.
    bool Executar();
    // One pass of the copy at position p; its results stay in column 0. False as above.
    bool ExecutarPasso(int p, bool solicitacoes);

    std::function<void(int posicao, bool solicitacoes, FimPasso fim)> AoTerminarPasso;

    // Set by the passes.
    FimPasso UltimoFim = FimPasso::Aceito;
    int CiclosUltimoPasso = 0; // cycles solved in the last pass (a cable repetition included)
    bool TodosValidos = true;  // no pass was discarded for instability, divergence or a bad value

private:
    bool Parar() const { return terminar_ && terminar_(); }
    void Mensagem(const std::string& t, std::int32_t codigo = MSG_NORMAL) {
        if (mensagem_) mensagem_(t, codigo);
    }
    // Load factor of each state in this pass: the linear combination's states only.
    std::vector<double> FatoresPasso(int p, bool solicitacoes, double& fatorCedimento) const;
    // The combined load vector into column 0 (and the bars' fixed-end forces), nec left at 1.
    bool MontarCargasCombinacao(const std::vector<double>& fatores);
    void AjustarCabos();
    double MedidaDeslocamentos() const;

    TCalculosDados& d_;
    TSolucaoLinear& solucao_;
    TCombinacoes& combinacoes_;
    const std::vector<Hipotese>& hipoteses_;
    OpcoesNaoLinear op_;
    Mensageiro mensagem_;
    Consulta terminar_;
    int necLinear_ = 0;
    std::vector<std::vector<S_CargaDistribuida>> cargasEstado_; // read once, for every cycle
    std::vector<double> sinais_;                                 // sign of each local end force, first cycle
};

} // namespace segora
