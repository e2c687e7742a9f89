/*
 * Turns the solved results of the load states into one result per combination, keeps the maximum
 * and minimum met so far, and packs the outcome as raw 4-byte binary records for destino_.
 * Preparar sizes the shared tables and has to come first. CombinarResultados reads the factor
 * vectors as they stand, so AplicarFatoresCombinacao or the caller must set them beforehand. The
 * envelope and ReacoesPorCombinacao fill up call by call, which is why GravarEnvoltorias and
 * GravarReacoesCombinacoes belong after the last combination. GravarSolicitacoesDimensionamento
 * works from the state tables instead and computes its own sums.
 */
#include "tr_Combinacoes.h"

#include "tr_Rigidez.h"

#include <cmath>
#include <cstring>
#include <new>

namespace segora {

namespace {

// Copies the value's bytes in the machine's own order, with no separator, so a reader must know
// the layout.
void Acrescentar(std::string& s, float v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}
void AcrescentarInteiro(std::string& s, std::int32_t v) {
    s.append(reinterpret_cast<const char*>(&v), 4);
}

// The comparison is strict: a magnitude equal to the limit is kept.
void Zerar(float& v, float nula) {
    if (std::fabs(v) < nula) v = 0.0f;
}

} // namespace

// Acts on the values of single states, before any factor. With a limit of 0.01, two states of
// 0.008 each combine to 0, not 0.016. Forces and moments share the one limit, and displacements
// are left alone.
void ZerarForcasNulas(TCalculosDados& d) {
    const float nula = d.Limites.ForcaNula;
    for (auto* tabela : {&d.EsforcosBarras, &d.Reacoes})
        for (auto& linha : *tabela)
            for (float& v : linha)
                Zerar(v, nula);
    for (auto* vetor : {&d.EsforcosCedimento, &d.ReacoesCedimento})
        for (float& v : *vetor)
            Zerar(v, nula);
}

// The tables, the combination list and the destination are held by reference and must outlive this
// object.
TCombinacoes::TCombinacoes(TCalculosDados& d, const std::vector<Hipotese>& hipoteses,
                           DestinoResultados& destino, Mensageiro mensagem, Consulta terminar)
    : d_(d), hipoteses_(hipoteses), destino_(destino), mensagem_(std::move(mensagem)),
      terminar_(std::move(terminar)) {
    // The vectors keep the length nec has here, even when a second-order pass later lowers nec.
    // With γ at 0, no state enters displacements or end forces until factors are applied.
    FatorGama.assign(d.nec, 0.0f);
    FatorPsi0.assign(d.nec, 1.0f);
    FatorPsi12.assign(d.nec, 1.0f);
}

bool TCombinacoes::Preparar() {
    NumCombinacoesLineares = 0;
    for (const Hipotese& h : hipoteses_)
        NumCombinacoesLineares += !h.GeradaSegundaOrdem;
    const std::size_t nb = static_cast<std::size_t>(d_.ne) * d_.GrausBarra;
    try {
        // Columns cover the generated copies too, so that position p in the list is also the
        // column index.
        ReacoesPorCombinacao.assign(d_.NumEquacoes, std::vector<float>(hipoteses_.size(), 0.0f));
        d_.DeslocamentosCombinacao.assign(d_.NumEquacoes, 0.0f);
        d_.ReacoesCombinacao.assign(d_.NumEquacoes, 0.0f);
        d_.EsforcosCombinacao.assign(nb, 0.0f);
        // Row 0 holds the maximum and row 1 the minimum.
        d_.EnvoltoriaDeslocamentos.assign(2, std::vector<float>(d_.NumEquacoes, 0.0f));
        d_.EnvoltoriaEsforcos.assign(2, std::vector<float>(nb, 0.0f));
    } catch (const std::bad_alloc&) {
        if (mensagem_) mensagem_("Não foi possível alocar memória para as combinações.", MSG_ERRO);
        return false;
    }
    // Makes the next combination overwrite the zeros above instead of being compared with them;
    // otherwise values that are all positive would show a minimum of 0.
    envoltoriaIniciada_ = false;
    return true;
}

void TCombinacoes::AplicarFatoresCombinacao(int p) {
    // A position past the end of the list leaves h null, and all factors then become 0.
    const Hipotese* h = p >= 0 && p < static_cast<int>(hipoteses_.size()) ? &hipoteses_[p] : nullptr;
    // Every load state, also in a second-order pass, where nec is its single combined column.
    for (int i = 0; i < static_cast<int>(FatorGama.size()); ++i) {
        if (p < 0) {
            FatorGama[i] = FatorPsi0[i] = FatorPsi12[i] = 1.0f;
        } else if (!h || i >= MaximoEstadosCombinacao || !h->Ativo[i]) {
            // ψ0 has to be cleared along with γ, because the reactions look at ψ0 alone. The index
            // test comes before Ativo is read, which keeps i inside the combination's arrays.
            FatorGama[i] = FatorPsi0[i] = FatorPsi12[i] = 0.0f;
        } else {
            FatorGama[i] = h->Gama[i];
            FatorPsi0[i] = h->Psi0[i];
            FatorPsi12[i] = h->Psi12[i];
        }
    }
}

TCombinacoes::FatoresCedimento TCombinacoes::FatoresDoCedimento() const {
    FatoresCedimento f;
    // All three factors stay 0 here, and callers test for 0 before they index the
    // prescribed-displacement tables.
    if (!d_.TemCedimentos) return f;
    // There is no break, so the last state that qualifies wins. The reaction factor may come from
    // a different state: with γ=1.4, ψ0=1 in the first and γ=0, ψ0=0.6 in the second, Esforco is
    // 1.4 and Reacao is 0.6.
    for (int s = 0; s < d_.nec; ++s) {
        if (FatorGama[s] * FatorPsi0[s] > 0) {
            f.Deslocamento = FatorPsi12[s];
            f.Esforco = FatorGama[s] * FatorPsi0[s];
        }
        if (FatorPsi0[s] > 0) f.Reacao = FatorPsi0[s];
    }
    return f;
}

bool TCombinacoes::Gravar(const std::string& nome, const std::string& conteudo) {
    if (destino_.Gravar(nome, conteudo)) return true;
    if (mensagem_) mensagem_("Não foi possível gravar o arquivo de resultados: Analise" + nome, MSG_ERRO);
    return false;
}

// Here p only picks the file number and the reaction column; the factors used are those already in
// the vectors.
bool TCombinacoes::CombinarResultados(int p) {
    if (Parar()) return false;
    const int nec = d_.nec, neq = d_.NumEquacoes;
    const std::size_t nb = static_cast<std::size_t>(d_.ne) * d_.GrausBarra;
    const FatoresCedimento fc = FatoresDoCedimento();

    // Displacements with ψ1,2; the prescribed ones once.
    for (int e = 0; e < neq; ++e) {
        // Cargas holds the solved displacements by now. γ·ψ0 only decides whether a state counts:
        // with γ=1.4, ψ0=1 and ψ1,2=0.3, a displacement of 2 adds 0.6, while an end force of 10
        // adds 14 and a reaction of 10 adds 10.
        float v = 0.0f;
        for (int s = 0; s < nec; ++s)
            if (FatorGama[s] * FatorPsi0[s] > 0) v += static_cast<float>(d_.Cargas[e][s]) * FatorPsi12[s];
        if (fc.Deslocamento != 0) v += static_cast<float>(d_.DeslocamentosCedimento[e]) * fc.Deslocamento;
        d_.DeslocamentosCombinacao[e] = v;
    }
    // End forces with γ·ψ0.
    for (std::size_t e = 0; e < nb; ++e) {
        float v = 0.0f;
        for (int s = 0; s < nec; ++s) {
            const float c = FatorGama[s] * FatorPsi0[s];
            if (c > 0) v += d_.EsforcosBarras[e][s] * c;
        }
        if (fc.Esforco != 0) v += d_.EsforcosCedimento[e] * fc.Esforco;
        d_.EsforcosCombinacao[e] = v;
    }
    // Reactions with ψ0 only.
    for (int e = 0; e < neq; ++e) {
        // A state with γ=0 but a positive ψ0 still enters here, unlike in the two sums above.
        float v = 0.0f;
        for (int s = 0; s < nec; ++s)
            if (FatorPsi0[s] > 0) v += FatorPsi0[s] * d_.Reacoes[e][s];
        if (fc.Reacao != 0) v += d_.ReacoesCedimento[e] * fc.Reacao;
        d_.ReacoesCombinacao[e] = v;
    }
    // Envelope: the first combination computed starts it.
    const auto envolver = [&](Matriz<float>& env, const std::vector<float>& valores) {
        for (std::size_t e = 0; e < valores.size(); ++e) {
            if (!envoltoriaIniciada_) {
                env[0][e] = env[1][e] = valores[e];
            } else {
                env[0][e] = std::max(env[0][e], valores[e]);
                env[1][e] = std::min(env[1][e], valores[e]);
            }
        }
    };
    envolver(d_.EnvoltoriaDeslocamentos, d_.DeslocamentosCombinacao);
    envolver(d_.EnvoltoriaEsforcos, d_.EsforcosCombinacao);
    // Set only after both envelopes are updated; set between them, the second would be compared
    // with its initial zeros.
    envoltoriaIniciada_ = true;

    if (p >= 0 && p < static_cast<int>(hipoteses_.size()) && !hipoteses_[p].GeradaSegundaOrdem)
        for (int e = 0; e < neq; ++e)
            ReacoesPorCombinacao[e][p] = d_.ReacoesCombinacao[e];
    if (Parar()) return false;
    // A second-order copy gets its diagram files as a linear combination does: the forces pass
    // its force diagrams, the displacements pass its deformed shape.
    if (EmSegundaOrdem)
        return PassoSolicitacoes ? GravarEsforcosCombinacao(p) && GravarDiagramas(p) && GravarReacoesCombinacao(p) &&
                                       !Parar()
                                 : GravarDiagramas(p) && !Parar();
    // The chain ends at the first failure, and files already handed over stay as they are. The
    // diagrams rely on EsforcosCombinacao as filled above.
    return GravarEsforcosCombinacao(p) && GravarResultadosCombinacao(p) && GravarReacoesCombinacao(p) &&
           GravarDiagramas(p) && !Parar();
}

namespace {

// A file the editor reads: the count of values per record as a float, then the values.
std::string ArquivoContado(int valoresPorRegistro, const std::vector<float>& valores) {
    std::string s;
    s.reserve(4 + valores.size() * 4);
    // This count is a float, whereas the summary files below start with 32-bit integers. With 12
    // values per record and 24 values the file takes 4 + 24·4 = 100 bytes.
    Acrescentar(s, static_cast<float>(valoresPorRegistro));
    for (float v : valores)
        Acrescentar(s, v);
    return s;
}

} // namespace

bool TCombinacoes::GravarEsforcosCombinacao(int p) {
    return Gravar(std::string(ArquivosAnalise::ExtEsforcos) + std::to_string(p + 1),
                  ArquivoContado(d_.GrausBarra, d_.EsforcosCombinacao));
}

bool TCombinacoes::GravarReacoesCombinacao(int p) {
    // Holds all equations, supported or not, so a node's place follows from its index.
    return Gravar(std::string(ArquivosAnalise::ExtReacoes) + std::to_string(p + 1),
                  ArquivoContado(d_.ndf, d_.ReacoesCombinacao));
}

namespace {

// Reactions of the supported nodes: ndf, then per supported node its index and its values
// (0 where the degree of freedom is not supported).
template <class Valor>
std::string ReacoesApoiadas(const TCalculosDados& d, Valor valor) {
    // No node count is written, so the records run to the end of the content. Unsupported degrees
    // of freedom are still written, which fixes the record at 4 + 4·ndf bytes, 28 for ndf 6. Node
    // indices are 0-based, and valor receives the equation: node 2, k 1 gives 2·6 + 1 = 13.
    std::string s;
    AcrescentarInteiro(s, d.ndf);
    for (int no = 0; no < d.nn; ++no) {
        const std::vector<bool> graus = d.GrausApoiados(no);
        if (graus.empty()) continue;
        AcrescentarInteiro(s, no);
        for (int k = 0; k < d.ndf; ++k)
            Acrescentar(s, graus[k] ? valor(no * d.ndf + k) : 0.0f);
    }
    return s;
}

} // namespace

bool TCombinacoes::GravarResultadosCombinacao(int p) {
    namespace x = ext_resultados;
    const std::string n = std::to_string(p + 1);
    std::string desl;
    AcrescentarInteiro(desl, d_.nn);
    AcrescentarInteiro(desl, d_.ndf);
    for (float v : d_.DeslocamentosCombinacao)
        Acrescentar(desl, v);
    std::string esf;
    // The header gives ndf, but GrausBarra values follow per bar, the start entries before the end
    // entries.
    AcrescentarInteiro(esf, d_.ne);
    AcrescentarInteiro(esf, d_.ndf);
    for (float v : d_.EsforcosCombinacao)
        Acrescentar(esf, v);
    const std::string reac = ReacoesApoiadas(d_, [&](int e) { return d_.ReacoesCombinacao[e]; });
    return Gravar(x::DeslocamentosHipotese + n, desl) && Gravar(x::EsforcosHipotese + n, esf) &&
           Gravar(x::ReacoesHipotese + n, reac);
}

bool TCombinacoes::GravarSolicitacoesDimensionamento() {
    const int n = d_.GrausBarra, ndf = d_.ndf, nec = d_.nec;
    struct Solicitacao {
        // Starting from 0 means NMax is never negative and NMin never positive: a bar always in
        // tension reports NMin 0.
        float NMax = 0, NMin = 0, V[4] = {};
    };
    std::vector<Solicitacao> sol(d_.ne);
    // Entries of the two shears and the two bending moments; torsion, entry 3, is left out.
    const int componentes[4] = {1, 2, 4, 5};
    std::vector<float> g(n);
    for (int p = 0; p < static_cast<int>(hipoteses_.size()); ++p) {
        if (Parar()) return false;
        if (hipoteses_[p].GeradaSegundaOrdem) continue;
        // Overwrites the public factor vectors, which keep the last linear combination's values
        // afterwards.
        AplicarFatoresCombinacao(p);
        const FatoresCedimento fc = FatoresDoCedimento();
        for (int b = 0; b < d_.ne; ++b) {
            for (int j = 0; j < n; ++j) {
                const std::size_t e = static_cast<std::size_t>(b) * n + j;
                float v = 0.0f;
                for (int s = 0; s < nec; ++s)
                    v += d_.EsforcosBarras[e][s] * FatorGama[s] * FatorPsi0[s];
                if (fc.Esforco != 0) v += d_.EsforcosCedimento[e] * fc.Esforco;
                g[j] = v;
            }
            Solicitacao& r = sol[b];
            // Axial force with tension positive: the start value negated, the end value as held.
            for (float nAxial : {-g[0], g[ndf]}) {
                // A compressed bar with g[0] = 50 and g[ndf] = -50 gives -50 at both ends, so NMin
                // becomes -50 and NMax stays 0.
                r.NMax = std::max(r.NMax, nAxial);
                r.NMin = std::min(r.NMin, nAxial);
            }
            for (int k = 0; k < 4; ++k) {
                const int c = componentes[k];
                // With ndf 3, g[4] and g[5] would be entries of the bar's end, so those two
                // results stay 0.
                if (c >= ndf) continue;
                // The largest magnitude is kept with its sign: 30 at the start and -45 at the end
                // leave -45, and a later +45 does not replace it.
                for (float v : {g[c], g[ndf + c]})
                    if (std::fabs(v) > std::fabs(r.V[k])) r.V[k] = v;
            }
        }
    }
    std::string s;
    // Six floats per bar and no header, so bar b starts at byte 24·b. Axial bars are written with
    // zeros to keep that spacing.
    s.reserve(static_cast<std::size_t>(d_.ne) * 24);
    for (int b = 0; b < d_.ne; ++b) {
        const Solicitacao& r = sol[b];
        const bool axial = BarraAxial(static_cast<int>(d_.TiposBarra[b]));
        Acrescentar(s, r.NMax);
        Acrescentar(s, r.NMin);
        for (float v : r.V)
            Acrescentar(s, axial ? 0.0f : v);
    }
    return Gravar(ext_resultados::SolicitacoesDimensionamento, s);
}

bool TCombinacoes::GravarEnvoltorias() {
    namespace x = ext_resultados;
    const int ndf = d_.ndf;
    std::string desl;
    // The order is ndf and then the count, the reverse of the per-combination files.
    AcrescentarInteiro(desl, ndf);
    AcrescentarInteiro(desl, d_.nn);
    for (int no = 0; no < d_.nn; ++no)
        for (int linha = 0; linha < 2; ++linha)
            for (int k = 0; k < ndf; ++k)
                Acrescentar(desl, d_.EnvoltoriaDeslocamentos[linha][no * ndf + k]);
    std::string esf;
    AcrescentarInteiro(esf, ndf);
    AcrescentarInteiro(esf, d_.ne);
    // Per bar the order is start maximum, start minimum, end maximum, end minimum. With ndf 6 and
    // 12 values per bar, bar 1, end, k 2 reads column 12 + 6 + 2 = 20.
    for (int b = 0; b < d_.ne; ++b)
        for (int extremo = 0; extremo < 2; ++extremo)
            for (int linha = 0; linha < 2; ++linha)
                for (int k = 0; k < ndf; ++k)
                    Acrescentar(esf,
                                d_.EnvoltoriaEsforcos[linha][static_cast<std::size_t>(b) * d_.GrausBarra +
                                                             extremo * ndf + k]);
    if (!Gravar(x::EnvoltoriaDeslocamentos, desl) || !Gravar(x::EnvoltoriaEsforcos, esf)) return false;
    for (int k = 0; k < d_.nec; ++k) {
        if (Parar()) return false;
        // A per-state summary that cannot be written is skipped.
        destino_.Gravar(x::ReacoesEstado + std::to_string(k + 1),
                        ReacoesApoiadas(d_, [&](int e) { return d_.Reacoes[e][k]; }));
    }
    return true;
}

bool TCombinacoes::GravarReacoesCombinacoes(int quantidade) {
    // The limit counts list positions, copies included: with quantidade 3 and a copy at position
    // 1, only files 1 and 3 are written.
    for (int p = 0; p < quantidade && p < static_cast<int>(hipoteses_.size()); ++p) {
        if (Parar()) return false;
        if (hipoteses_[p].GeradaSegundaOrdem) continue;
        if (!Gravar(ext_resultados::ReacoesCombinacao + std::to_string(p + 1),
                    ReacoesApoiadas(d_, [&](int e) { return ReacoesPorCombinacao[e][p]; })))
            return false;
    }
    return true;
}

} // namespace segora
