/*
 * Solves each generated second-order combination by repeated linear solutions in a single column.
 * Executar caches the bar loads of each state and runs two passes per combination, forces and then
 * displacements. Inside a pass every cycle rebuilds the combined loads, assembles and solves the
 * matrix, and keeps the end forces for the next cycle, until the displacement measure settles or
 * the pass is discarded. The passes work directly on the shared tables of the linear run, so a
 * cycle overwrites the loads with displacements, and the column count and mode flags stay changed
 * until Executar puts them back.
 */
#include "tr_NaoLinear.h"

#include "tr_Cargas.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace segora {

// The tables, the solver, the combinations and the hypotheses are held by reference and must
// outlive this object; the options are copied.
TAnaliseNaoLinear::TAnaliseNaoLinear(TCalculosDados& d, TSolucaoLinear& solucao, TCombinacoes& combinacoes,
                                     const std::vector<Hipotese>& hipoteses, OpcoesNaoLinear opcoes,
                                     Mensageiro mensagem, Consulta terminar)
    : d_(d), solucao_(solucao), combinacoes_(combinacoes), hipoteses_(hipoteses), op_(opcoes),
      mensagem_(std::move(mensagem)), terminar_(std::move(terminar)), necLinear_(d.nec) {}

// A failing pass ends the loop through `ok` instead of returning, so the column count, the cycle
// and the mode flags are restored on that path too. A discarded pass is no failure: the next one
// still runs.
bool TAnaliseNaoLinear::Executar() {
    necLinear_ = d_.nec;
    // The states' bar loads do not change between cycles: read once.
    cargasEstado_.assign(static_cast<std::size_t>(necLinear_), {});
    for (int k = 1; k <= necLinear_; ++k) {
        if (Parar()) return false;
        if (!d_.LerCargasDistribuidas(k)) return false;
        cargasEstado_[k - 1] = d_.CargasDistribuidas;
    }
    const std::size_t linhas = static_cast<std::size_t>(d_.ne) * d_.GrausBarra;
    d_.EsforcosCiclo.assign(linhas, 0.0);
    d_.EsforcosGeometria.assign(linhas, 0.0);
    sinais_.assign(linhas, 1.0);
    d_.EmSegundaOrdem = combinacoes_.EmSegundaOrdem = true;
    TodosValidos = true;
    bool ok = true;
    for (int i = 0; ok && i < static_cast<int>(hipoteses_.size()); ++i) {
        if (!hipoteses_[i].GeradaSegundaOrdem) continue;
        for (int passo = 0; ok && passo < 2; ++passo)
            ok = ExecutarPasso(i, passo == 0);
    }
    // The load assembly leaves nec at 1; the tables go back to one column per linear state here.
    d_.nec = necLinear_;
    d_.Ciclo = -1;
    d_.EmSegundaOrdem = combinacoes_.EmSegundaOrdem = false;
    combinacoes_.PassoSolicitacoes = true;
    combinacoes_.PassoDescartado = false;
    return ok && !Parar();
}

// A state counts only when γ·ψ0 is above zero, in the displacements pass too, where its factor is
// then ψ1,2. With γ 1.4 and ψ0 of 1.0 and 0.6 in two states, the forces pass gets about 1.4 and
// 0.84, and fatorCedimento ends at 0.84, the last one. States outside the combination or past
// MaximoEstados keep 0.
std::vector<double> TAnaliseNaoLinear::FatoresPasso(int p, bool solicitacoes, double& fatorCedimento) const {
    std::vector<double> f(static_cast<std::size_t>(necLinear_), 0.0);
    fatorCedimento = 0.0;
    const Hipotese& h = hipoteses_[p];
    for (int s = 0; s < necLinear_ && s < Hipotese::MaximoEstados; ++s) {
        if (!h.Ativo[s]) continue;
        // The states the linear combination counts, with its factors: γ·ψ0 for the forces,
        // ψ1,2 for the displacements.
        const double gp = static_cast<double>(h.Gama[s]) * h.Psi0[s];
        if (!(gp > 0)) continue;
        f[s] = solicitacoes ? gp : h.Psi12[s];
        // Prescribed displacements enter once, with the factor of the last state that counts.
        fatorCedimento = f[s];
    }
    return f;
}

// Needed anew in every cycle, because the solution leaves displacements where the loads were. The
// order matters: nec goes back to the linear count while each state fills its own column, the
// columns are then merged into column 0, and only after that does nec drop to 1.
bool TAnaliseNaoLinear::MontarCargasCombinacao(const std::vector<double>& fatores) {
    d_.nec = necLinear_;
    for (auto* t : {&d_.Cargas, &d_.Engastamento})
        for (auto& l : *t)
            std::fill(l.begin(), l.end(), 0.0);
    for (auto* t : {&d_.Reacoes, &d_.EsforcosBarras})
        for (auto& l : *t)
            std::fill(l.begin(), l.end(), 0.0f);
    MontarCargasNodais(d_);
    for (int s = 0; s < necLinear_; ++s) {
        if (fatores[s] == 0.0) continue;
        if (Parar()) return false;
        d_.CargasDistribuidas = cargasEstado_[s];
        // A release that cannot be condensed stops the run; its message is written.
        if (!MontarEngastamentoEstado(d_, s, op_.EfeitoTemperatura, op_.EstadoTemperatura, mensagem_)) {
            d_.Erro = true;
            return false;
        }
    }
    // The whole row is summed before column 0 is written, so that column can be both a source and
    // the destination. Factors 1.4 and 0.84 on a row of 10 and 5 give 14 + 4.2 = 18.2.
    const auto combinar = [&](auto& tabela) {
        for (auto& l : tabela) {
            double v = 0.0;
            for (int s = 0; s < necLinear_; ++s)
                if (fatores[s] != 0.0) v += l[s] * fatores[s];
            l[0] = static_cast<std::remove_reference_t<decltype(l[0])>>(v);
        }
    };
    combinar(d_.Cargas);
    combinar(d_.Engastamento);
    combinar(d_.EsforcosBarras);
    d_.nec = 1;
    SomarEngastamento(d_);
    return solucao_.ReordenarCargas();
}

// Reads the signs recorded in cycle 0, where a force of exactly zero counts as positive, so an
// unloaded cable keeps its properties. The change lasts until the properties are read again at the
// start of the next pass.
void TAnaliseNaoLinear::AjustarCabos() {
    const int n = d_.GrausBarra;
    for (int b = 0; b < d_.ne; ++b) {
        if (static_cast<int>(d_.TiposBarra[b]) != 9) continue;
        // A cable in compression in the first cycle carries nothing from then on.
        if (sinais_[static_cast<std::size_t>(b) * n + d_.ndf] < 0) {
            d_.Propriedades[b][1] = 0.001f;
            d_.Propriedades[b][0] = static_cast<float>(d_.Limites.AreaMinimaCabo);
        }
    }
}

// Sums over the nodes the norm of each node's ndf components: nodes moved by (3, 4, 0) and (0, 0,
// 2) give 5 + 2 = 7. Valid only after the solution, when column 0 holds displacements instead of
// loads.
double TAnaliseNaoLinear::MedidaDeslocamentos() const {
    double s = 0.0;
    for (int no = 0; no < d_.nn; ++no) {
        double q = 0.0;
        for (int c = 0; c < d_.ndf; ++c) {
            const double v = d_.Cargas[no * d_.ndf + c][0];
            q += v * v;
        }
        s += d_.Raiz(q);
    }
    return s;
}

// Relies on Executar having sized the end-force tables and signs and cached the bar loads. False
// stops the whole run; a discarded pass zeroes its results, still combines them and returns true.
bool TAnaliseNaoLinear::ExecutarPasso(int p, bool solicitacoes) {
    if (Parar()) return false;
    const Hipotese& h = hipoteses_[p];
    combinacoes_.PassoSolicitacoes = solicitacoes;
    d_.Ciclo = -1;
    d_.ResultadosDescartados = false;
    Mensagem(">>Calculando Combinação: " + h.Nome + (solicitacoes ? "(Solicitações)" : "(Deslocamentos)"),
             MSG_NEGRITO);
    // Afresh every pass: restores the cables softened in the pass before, and the modulus
    // factor never accumulates.
    if (!d_.LerNos() || !d_.LerPropriedades(op_.FatorModulo)) return false;
    double fatorCedimento = 0.0;
    const std::vector<double> fatores = FatoresPasso(p, solicitacoes, fatorCedimento);

    const int neq = d_.NumEquacoes;
    const std::size_t nb = static_cast<std::size_t>(d_.ne) * d_.GrausBarra;
    // Copies of the last kept cycle, needed because the next cycle rebuilds its loads over the
    // same column.
    std::vector<double> deslocamentos(neq, 0.0), reacoes(neq, 0.0);
    // With no end forces yet, cycle 0 starts without geometric stiffness from the pass before.
    std::fill(d_.EsforcosCiclo.begin(), d_.EsforcosCiclo.end(), 0.0);
    std::fill(d_.EsforcosGeometria.begin(), d_.EsforcosGeometria.end(), 0.0);
    bool cabosAjustados = false, convergiu = false, descartado = false;
    FimPasso fim = FimPasso::Aceito;
    double medida = 0.0;
    CiclosUltimoPasso = 0;
    d_.Ciclo = 0;
    while (d_.Ciclo < op_.MaxCiclos) {
        if (Parar()) return false;
        if (!MontarCargasCombinacao(fatores)) return false;
        solucao_.LimparMatriz();
        if (!solucao_.MontarMatrizRigidez()) return false; // said
        if (d_.ResultadosDescartados) {
            Mensagem("Os resultados desta Combinação serão descartados.", MSG_ERRO);
            descartado = true;
            fim = FimPasso::Descartado;
            break;
        }
        if (!solucao_.AplicarContorno() || !solucao_.ResolverSistema()) return false;
        ++CiclosUltimoPasso;
        if (solucao_.PivosNegativos() > 0) {
            Mensagem("Instabilidade numérica detectada!", MSG_ERRO);
            Mensagem("Os resultados desta Combinação serão descartados.", MSG_ERRO);
            descartado = true;
            fim = FimPasso::Instavel;
            break;
        }
        if (!solucao_.DesfazerReordenamento() || !solucao_.CalcularEsforcos()) return false;
        // Added before the end forces are kept, so the prescribed displacements also count in the
        // next cycle's geometric stiffness and in the convergence measure.
        if (d_.TemCedimentos && fatorCedimento != 0.0) {
            const float f = static_cast<float>(fatorCedimento);
            for (int e = 0; e < neq; ++e) {
                d_.Cargas[e][0] += d_.DeslocamentosCedimento[e] * fatorCedimento;
                d_.Reacoes[e][0] += d_.ReacoesCedimento[e] * f;
            }
            for (std::size_t r = 0; r < nb; ++r)
                d_.EsforcosBarras[r][0] += d_.EsforcosCedimento[r] * f;
        }
        if (d_.Ciclo == 0)
            for (std::size_t r = 0; r < nb; ++r)
                sinais_[r] = d_.EsforcosBarras[r][0] < 0 ? -1.0 : 1.0;
        if (d_.TemCabo && !cabosAjustados && d_.Ciclo == 0) {
            // Cycle 0 once more with the compressed cables softened; it does not count.
            AjustarCabos();
            // Ciclo is still 0 after `continue`, so without this flag the repetition would never
            // end.
            cabosAjustados = true;
            continue;
        }
        // The cycle is kept: its local end forces give the next cycle its geometric stiffness;
        // those that gave this cycle its own stay for the diagrams.
        for (std::size_t r = 0; r < nb; ++r) {
            // Must be copied before the next line replaces EsforcosCiclo with this cycle's forces.
            d_.EsforcosGeometria[r] = d_.Ciclo > 0 ? d_.EsforcosCiclo[r] : 0.0;
            d_.EsforcosCiclo[r] = d_.EsforcosBarras[r][0];
        }
        for (int e = 0; e < neq; ++e) {
            deslocamentos[e] = d_.Cargas[e][0];
            reacoes[e] = d_.Reacoes[e][0];
        }
        if (d_.ndf == 3) break; // trusses: one kept cycle
        const double anterior = medida;
        medida = MedidaDeslocamentos();
        // Written as a negated comparison so that a NaN measure ends the pass here too; it also
        // keeps a zero out of the division below.
        if (!(medida > 0) || (d_.Ciclo >= 1 && !(anterior > 0))) {
            Mensagem("Não houve deslocamentos.", MSG_ERRO);
            descartado = true;
            fim = FimPasso::SemDeslocamentos;
            break;
        }
        // With a tolerance of 0.01, a measure going from 20 to 20.1 changes by 0.005 and
        // converges, while 20 to 21 changes by 0.05 and asks for another cycle. Cycle 0 has
        // nothing to compare with, so convergence takes at least two kept cycles.
        if (d_.Ciclo >= 1 && std::fabs(anterior - medida) / anterior < op_.Tolerancia &&
            !d_.ResultadosDescartados) {
            Mensagem("Solução convergiu no ciclo " + std::to_string(d_.Ciclo + 1));
            convergiu = true;
            fim = FimPasso::Convergiu;
            break;
        }
        ++d_.Ciclo;
    }
    // Ciclo reaches the limit only when the loop runs out, since each break comes before the
    // increment. When a single cycle is asked for, its result is accepted without a convergence
    // test.
    if (!descartado && !convergiu && op_.MaxCiclos > 1 && d_.Ciclo >= op_.MaxCiclos) {
        Mensagem("Solução não convergiu!", MSG_ERRO);
        descartado = true;
        fim = FimPasso::NaoConvergiu;
    }
    // The flag can be raised after the check that follows the matrix assembly, so it is looked at
    // once more before the results are accepted.
    if (!descartado && d_.ResultadosDescartados) {
        descartado = true;
        fim = FimPasso::Descartado;
    }
    d_.Ciclo = -1;
    UltimoFim = fim;
    if (fim != FimPasso::Convergiu && fim != FimPasso::Aceito && fim != FimPasso::SemDeslocamentos)
        TodosValidos = false;

    // The pass's results in column 0, the end forces local with the signs they converged to;
    // all zero when discarded.
    for (int e = 0; e < neq; ++e) {
        // Zeroing matters when the pass stopped before the solution: column 0 then still holds
        // loads, which would be taken for displacements.
        d_.Cargas[e][0] = descartado ? 0.0 : deslocamentos[e];
        d_.Reacoes[e][0] = descartado ? 0.0f : static_cast<float>(reacoes[e]);
    }
    for (std::size_t r = 0; r < nb; ++r)
        d_.EsforcosBarras[r][0] = descartado ? 0.0f : static_cast<float>(d_.EsforcosCiclo[r]);
    if (descartado) {
        std::fill(d_.EsforcosCiclo.begin(), d_.EsforcosCiclo.end(), 0.0);
        std::fill(d_.EsforcosGeometria.begin(), d_.EsforcosGeometria.end(), 0.0);
    }
    // Already in column 0: the prescribed displacements must not enter a second time.
    d_.TemCedimentos = false;
    ZerarForcasNulas(d_);
    if (!d_.LerNos()) return false;
    combinacoes_.AplicarFatoresCombinacao(-1);
    combinacoes_.PassoDescartado = descartado;
    // Done after AplicarFatoresCombinacao so that no factor it leaves survives for a discarded
    // pass.
    if (descartado)
        for (auto* f : {&combinacoes_.FatorGama, &combinacoes_.FatorPsi0, &combinacoes_.FatorPsi12})
            std::fill(f->begin(), f->end(), 0.0f);
    if (!combinacoes_.CombinarResultados(p)) return false;
    if (AoTerminarPasso) AoTerminarPasso(p, solicitacoes, fim);
    return !Parar();
}

} // namespace segora
