#include "tr_Banda.h"

#include "tr_Esparsa.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <unordered_map>

namespace segora {

// ---------------------------------------------------------------- renumbering

namespace {

int BandaNumeracao(const std::vector<int>& nova, const std::vector<std::pair<int, int>>& barras) {
    int banda = 0;
    for (const auto& [i, j] : barras)
        banda = std::max(banda, std::abs(nova[i] - nova[j]));
    return banda;
}

// Nodes of higher degree move to the front: at each position the degree of the node standing
// there is the key, and every later node of greater degree, in turn, is put at that position.
void OrdenarNivel(std::vector<int>& nivel, std::size_t inicio, const std::vector<int>& grau,
                  std::vector<int>& maiores, std::vector<int>& outros) {
    for (std::size_t s = inicio; s + 1 < nivel.size(); ++s) {
        const int chave = grau[nivel[s]];
        maiores.clear();
        outros.clear();
        for (std::size_t j = s + 1; j < nivel.size(); ++j)
            (grau[nivel[j]] > chave ? maiores : outros).push_back(nivel[j]);
        if (maiores.empty()) continue;
        const int primeiro = nivel[s];
        std::size_t p = s;
        for (auto it = maiores.rbegin(); it != maiores.rend(); ++it)
            nivel[p++] = *it;
        nivel[p++] = primeiro;
        for (int n : outros)
            nivel[p++] = n;
    }
}

} // namespace

Renumeracao ReordenarNos(int nn, const std::vector<std::pair<int, int>>& barras) {
    Renumeracao r;
    r.NovaPosicao.resize(nn);
    for (int i = 0; i < nn; ++i)
        r.NovaPosicao[i] = i;
    r.Banda = BandaNumeracao(r.NovaPosicao, barras);

    // Incidence lists in bar order (one entry per bar end), stored contiguously.
    std::vector<int> grau(nn, 0), inicioLista(nn + 1, 0), vizinhos(2 * barras.size());
    for (const auto& [i, j] : barras) {
        ++grau[i];
        ++grau[j];
    }
    for (int i = 0; i < nn; ++i)
        inicioLista[i + 1] = inicioLista[i] + grau[i];
    {
        std::vector<int> pos(inicioLista.begin(), inicioLista.end() - 1);
        for (const auto& [i, j] : barras) {
            vizinhos[pos[i]++] = j;
            vizinhos[pos[j]++] = i;
        }
    }

    // Start candidates: the nodes of least degree among those with bars.
    int menor = -1;
    for (int i = 0; i < nn; ++i)
        if (grau[i] > 0 && (menor < 0 || grau[i] < menor)) menor = grau[i];
    std::vector<int> candidatos;
    for (int i = 0; i < nn && menor >= 0; ++i)
        if (grau[i] == menor) candidatos.push_back(i);

    const int m = static_cast<int>(candidatos.size());
    std::vector<int> numero(nn), ordem, maiores, outros;
    std::vector<char> visitado(nn);
    ordem.reserve(nn);
    for (int t = 0; t <= m && m > 0; ++t) {
        std::fill(visitado.begin(), visitado.end(), 0);
        ordem.clear();
        if (t < m) {
            ordem.push_back(candidatos[t]);
        } else {
            if (m == 1) break; // same as the first trial
            ordem = candidatos;
        }
        for (int n : ordem)
            visitado[n] = 1;
        std::size_t nivelInicio = 0, nivelFim = ordem.size();
        int proximoLivre = 0;
        while (static_cast<int>(ordem.size()) < nn) {
            for (std::size_t p = nivelInicio; p < nivelFim; ++p) {
                const int no = ordem[p];
                for (int k = inicioLista[no]; k < inicioLista[no + 1]; ++k) {
                    const int outro = vizinhos[k];
                    if (!visitado[outro]) {
                        visitado[outro] = 1;
                        ordem.push_back(outro);
                    }
                }
            }
            if (ordem.size() == nivelFim) {
                // A part not reached from the start: go on from its lowest-numbered node.
                while (visitado[proximoLivre])
                    ++proximoLivre;
                visitado[proximoLivre] = 1;
                ordem.push_back(proximoLivre);
            } else {
                OrdenarNivel(ordem, nivelFim, grau, maiores, outros);
            }
            nivelInicio = nivelFim;
            nivelFim = ordem.size();
        }
        for (int k = 0; k < nn; ++k)
            numero[ordem[k]] = k;
        const int banda = BandaNumeracao(numero, barras);
        if (banda < r.Banda) {
            r.Banda = banda;
            r.NovaPosicao = numero;
        }
    }
    r.NoOriginal.resize(nn);
    for (int i = 0; i < nn; ++i)
        r.NoOriginal[r.NovaPosicao[i]] = i;
    return r;
}

// ---------------------------------------------------------------- band matrix and solver

bool MatrizBanda::Alocar(int n, int h) {
    try {
        a_.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(h), 0.0);
    } catch (const std::bad_alloc&) {
        a_.clear();
        a_.shrink_to_fit();
        n_ = h_ = 0;
        return false;
    }
    n_ = n;
    h_ = h;
    return true;
}

namespace {

// The back half of the solution, on rows already divided by their pivots but the last.
void Retrosubstituir(const MatrizBanda& b, double* f, int ns) {
    const int n = b.Ordem(), h = b.SemiBanda();
    const double ultimoPivo = b(n - 1, 0);
    double* fn = f + static_cast<std::size_t>(n - 1) * ns;
    for (int s = 0; s < ns; ++s)
        fn[s] /= ultimoPivo;
    for (int r = n - 2; r >= 0; --r) {
        const int ultimo = std::min(r + h - 1, n - 1);
        const double* br = b.Dados() + static_cast<std::size_t>(r) * h;
        double* fr = f + static_cast<std::size_t>(r) * ns;
        for (int j = r + 1; j <= ultimo; ++j) {
            const double c = br[j - r];
            if (c == 0.0) continue;
            const double* fj = f + static_cast<std::size_t>(j) * ns;
            for (int s = 0; s < ns; ++s)
                fr[s] -= c * fj[s];
        }
    }
}

// Below the pivot limit an equation has no stiffness of its own.
constexpr double PivoNuloLimite = 1e-6;

// The free motion of a null pivot i of an eliminated band: the unit at i, nothing past it, and
// before it what the rows eliminated before it make it drag along (back substitution with a
// zero load; a skipped row, free on its own, stays at 0). Parts below round-off against the
// largest are dropped, so the motion ends where the structure stops following it, and only the
// rows that move are visited: a purlin's twist costs its own rows, not a back substitution.
ModoLivre CalcularModoLivre(const MatrizBanda& b, int i, std::vector<double>& x) {
    const int h = b.SemiBanda();
    ModoLivre modo;
    std::vector<int>& moveis = modo.Linhas; // descending, i first
    moveis.assign(1, i);
    x[i] = 1.0;
    double maior = 1.0;
    std::size_t alcance = 0; // moveis[alcance ..] are coupled with the current row
    for (int r = i - 1; r >= 0; --r) {
        while (alcance < moveis.size() && moveis[alcance] > r + h - 1)
            ++alcance;
        if (alcance == moveis.size()) break; // nothing left within the band
        const double* br = b.Dados() + static_cast<std::size_t>(r) * h;
        if (!(std::fabs(br[0]) > PivoNuloLimite)) continue;
        double v = 0.0;
        for (std::size_t k = alcance; k < moveis.size(); ++k)
            v -= br[moveis[k] - r] * x[moveis[k]];
        if (!(std::fabs(v) > 1e-14 * maior)) continue;
        x[r] = v;
        moveis.push_back(r);
        maior = std::max(maior, std::fabs(v));
    }
    modo.Valores.reserve(moveis.size());
    for (int r : moveis) {
        modo.Valores.push_back(x[r]);
        x[r] = 0.0; // x is left as it came
    }
    return modo;
}

// The solutions with no part along the unloaded free motions that move bars, all of them
// together.
void TirarModosLivres(const MatrizBanda& b, double* f, int ns, const std::vector<PivoNulo>& nulos) {
    std::vector<ModoLivre> modos;
    std::vector<double> x;
    for (const PivoNulo& p : nulos) {
        if (p.ComCarga || !p.ComRigidez) continue;
        if (!p.Modo.Linhas.empty()) {
            modos.push_back(p.Modo);
            continue;
        }
        if (x.empty()) x.assign(static_cast<std::size_t>(b.Ordem()), 0.0);
        modos.push_back(CalcularModoLivre(b, p.Equacao, x));
    }
    if (!modos.empty()) TirarModos(AgruparModos(modos), f, ns);
}

} // namespace

std::vector<PivoNulo> ResolverBanda(MatrizBanda& b, double* f, int ns, const OpcoesSolucao& op, bool* parou) {
    std::vector<PivoNulo> nulos;
    const int n = b.Ordem(), h = b.SemiBanda();
    if (parou) *parou = false;
    if (n == 0) return nulos;
    // The size of each right-hand side, and each equation's own stiffness, for the null pivots'
    // judgement.
    std::vector<double> norma(static_cast<std::size_t>(ns), 0.0), diagonal(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double* fi = f + static_cast<std::size_t>(i) * ns;
        for (int s = 0; s < ns; ++s)
            norma[s] += fi[s] * fi[s];
        diagonal[i] = b(i, 0);
    }
    for (double& v : norma)
        v = std::sqrt(v);
    // What the elimination leaves on a null pivot's row is the work of each load along its free
    // motion (the unit there, and what the rows before it drag along).
    std::vector<double> trabalho;
    const auto nulo = [&](int i) {
        nulos.push_back({i, false, 0.0, std::fabs(diagonal[i]) > PivoNuloLimite});
        const double* fi = f + static_cast<std::size_t>(i) * ns;
        trabalho.insert(trabalho.end(), fi, fi + ns);
    };
    std::vector<double> t(h);
    int ultimoPercentual = -1;
    for (int i = 0; i + 1 < n; ++i) {
        if ((i & 255) == 0 && op.Parar && op.Parar()) {
            if (parou) *parou = true;
            return nulos;
        }
        if (op.Progresso) {
            const int pc = static_cast<int>(static_cast<long long>(i) * 100 / (n - 1));
            if (pc != ultimoPercentual) {
                ultimoPercentual = pc;
                op.Progresso(pc);
            }
        }
        double* bi = &b(i, 0);
        const double p = bi[0];
        if (!(std::fabs(p) > PivoNuloLimite)) {
            nulo(i);
            continue;
        }
        const int ultimo = std::min(i + h - 1, n - 1);
        const int largura = ultimo - i; // couplings beyond the diagonal
        std::copy(bi, bi + largura + 1, t.begin());
        const double inv = 1.0 / p;
        for (int k = 1; k <= largura; ++k)
            bi[k] *= inv;
        double* fi = f + static_cast<std::size_t>(i) * ns;
        for (int s = 0; s < ns; ++s)
            fi[s] *= inv;
        for (int m = i + 1; m <= ultimo; ++m) {
            const double c = t[m - i];
            if (c == 0.0) continue;
            double* bm = &b(m, 0);
            const double* origem = bi + (m - i);
            const int cont = ultimo - m + 1;
            for (int j = 0; j < cont; ++j)
                bm[j] -= c * origem[j];
            double* fm = f + static_cast<std::size_t>(m) * ns;
            for (int s = 0; s < ns; ++s)
                fm[s] -= c * fi[s];
        }
    }
    double& ultimoPivo = b(n - 1, 0);
    if (std::fabs(ultimoPivo) < 1e-8) {
        nulo(n - 1);
        ultimoPivo = op.MolaMinima;
    }
    const bool substituido = !(std::fabs(ultimoPivo) < 1e-8);
    if (substituido) Retrosubstituir(b, f, ns);
    // Loaded when some load's work along the free motion is more than round-off against that
    // load's size times the motion's; a direction no bar reaches moves alone. The unloaded
    // motions that move bars leave the answer, together.
    if (!nulos.empty()) {
        std::vector<double> x(static_cast<std::size_t>(n), 0.0);
        for (std::size_t k = 0; k < nulos.size(); ++k) {
            PivoNulo& pn = nulos[k];
            double tamanho = 1.0;
            if (pn.ComRigidez) {
                pn.Modo = CalcularModoLivre(b, pn.Equacao, x);
                double q = 0.0;
                for (double v : pn.Modo.Valores)
                    q += v * v;
                tamanho = std::sqrt(q);
            }
            const double* w = &trabalho[k * static_cast<std::size_t>(ns)];
            for (int s = 0; s < ns && !pn.ComCarga; ++s)
                pn.ComCarga = !(std::fabs(w[s]) <= TrabalhoDesprezivel * norma[s] * tamanho);
        }
        if (substituido) TirarModosLivres(b, f, ns, nulos);
    }
    if (substituido && op.Progresso) op.Progresso(100);
    return nulos;
}

void SubstituirBanda(const MatrizBanda& b, double* f, int ns, const std::vector<PivoNulo>& nulos) {
    const int n = b.Ordem(), h = b.SemiBanda();
    if (n == 0) return;
    // The stored rows are the pivot rows divided by their pivot: the coefficient the
    // elimination used, times the row's load before its division, is the row's entry times it.
    for (int i = 0; i + 1 < n; ++i) {
        const double* bi = b.Dados() + static_cast<std::size_t>(i) * h;
        const double p = bi[0];
        if (!(std::fabs(p) > PivoNuloLimite)) continue;
        const int ultimo = std::min(i + h - 1, n - 1);
        double* fi = f + static_cast<std::size_t>(i) * ns;
        for (int m = i + 1; m <= ultimo; ++m) {
            const double c = bi[m - i];
            if (c == 0.0) continue;
            double* fm = f + static_cast<std::size_t>(m) * ns;
            for (int s = 0; s < ns; ++s)
                fm[s] -= c * fi[s];
        }
        for (int s = 0; s < ns; ++s)
            fi[s] /= p;
    }
    if (std::fabs(b(n - 1, 0)) < 1e-8) return;
    Retrosubstituir(b, f, ns);
    TirarModosLivres(b, f, ns, nulos);
}

// ---------------------------------------------------------------- linear solution

namespace {

// A length in metres as the messages show it: whole metres from 100 on, else three figures,
// with the decimal comma.
std::string Metros(double m) {
    char t[64];
    std::snprintf(t, sizeof t, m >= 100.0 ? "%.0f" : "%.3g", m);
    std::string r = t;
    std::replace(r.begin(), r.end(), '.', ',');
    return r + " m";
}

} // namespace

const char* NomeComponente(int componente) {
    static const char* const nomes[] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz"};
    return componente >= 0 && componente < 6 ? nomes[componente] : "?";
}

TSolucaoLinear::TSolucaoLinear(TCalculosDados& d, Mensageiro mensagem, Consulta terminar)
    : d_(d), mensagem_(std::move(mensagem)), terminar_(std::move(terminar)) {}

bool TSolucaoLinear::Falha(const std::string& texto) {
    d_.Erro = true;
    if (mensagem_) mensagem_(texto, MSG_ERRO);
    return false;
}

Renumeracao TSolucaoLinear::NumeracaoDaBanda() const {
    std::vector<std::pair<int, int>> barras(d_.ne);
    for (int b = 0; b < d_.ne; ++b)
        barras[b] = {d_.NoBarra(b, 0), d_.NoBarra(b, 1)};
    return segora::ReordenarNos(d_.nn, barras);
}

bool TSolucaoLinear::ReordenarNos() {
    if (Metodo == MetodoSolucao::Esparsa) {
        // The factor's own ordering decides its fill: the equations stay in the input order,
        // and the band's numbering is made only when the band has to answer.
        numeracao_.NovaPosicao.resize(d_.nn);
        for (int i = 0; i < d_.nn; ++i)
            numeracao_.NovaPosicao[i] = i;
        numeracao_.NoOriginal = numeracao_.NovaPosicao;
        numeracao_.Banda = 0;
        for (int b = 0; b < d_.ne; ++b)
            numeracao_.Banda = std::max(numeracao_.Banda, std::abs(d_.NoBarra(b, 0) - d_.NoBarra(b, 1)));
        numeradoParaBanda_ = false;
    } else {
        numeracao_ = NumeracaoDaBanda();
        numeradoParaBanda_ = true;
    }
    semiBanda_ = (numeracao_.Banda + 1) * d_.ndf;
    return !Parar();
}

void TSolucaoLinear::Permutar(bool paraNova) {
    const int nec = d_.nec, ndf = d_.ndf, ns = Colunas();
    if (paraNova) {
        rhs_.assign(static_cast<std::size_t>(d_.NumEquacoes) * ns, 0.0);
        for (int no = 0; no < d_.nn; ++no)
            for (int c = 0; c < ndf; ++c) {
                const auto& linha = d_.Cargas[no * ndf + c];
                std::copy(linha.begin(), linha.begin() + nec,
                          rhs_.begin() + static_cast<std::size_t>(Equacao(no, c)) * ns);
            }
    } else {
        if (d_.TemCedimentos) d_.DeslocamentosCedimento.assign(d_.NumEquacoes, 0.0);
        for (int no = 0; no < d_.nn; ++no)
            for (int c = 0; c < ndf; ++c) {
                const auto origem = rhs_.begin() + static_cast<std::size_t>(Equacao(no, c)) * ns;
                std::copy(origem, origem + nec, d_.Cargas[no * ndf + c].begin());
                if (d_.TemCedimentos) d_.DeslocamentosCedimento[no * ndf + c] = origem[nec];
            }
        rhs_.clear();
        rhs_.shrink_to_fit();
    }
}

bool TSolucaoLinear::ReordenarCargas() {
    cargasAplicadas_ = d_.Cargas;
    d_.TemCedimentos = false;
    for (int r = 0; r < d_.nbn; ++r)
        for (int c = 0; c < d_.ndf; ++c)
            if (d_.Apoios[r][1 + c] == 1.0f && d_.Cedimentos[r][c] != 0.0f) d_.TemCedimentos = true;
    d_.DeslocamentosCedimento.clear();
    d_.EsforcosCedimento.clear();
    d_.ReacoesCedimento.clear();
    Permutar(true);
    return true;
}

bool TSolucaoLinear::AlocarMatrizBanda() {
    if (Metodo == MetodoSolucao::Esparsa && !usarBanda_) return AlocarEsparsa();
    if (!banda_.Alocar(d_.NumEquacoes, std::min(semiBanda_, std::max(d_.NumEquacoes, 1))))
        return Falha("Memória insuficiente para a matriz de rigidez da estrutura.");
    return true;
}

bool TSolucaoLinear::MontarMatrizRigidez() {
    const int n = d_.GrausBarra, ndf = d_.ndf;
    MatrizBarra kg, r;
    int eq[MaxGrausBarra];
    const bool axial = ndf == 3;
    if (axial) molasMinimas_.assign(static_cast<std::size_t>(d_.NumEquacoes), 0);
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        int molas = 0;
        switch (MatrizGlobalBarra(d_, b, kg, r, axial ? &molas : nullptr)) {
        case FalhaBarra::Nenhuma:
            break;
        case FalhaBarra::Comprimento:
            return Falha("Barra " + std::to_string(b + 1) +
                         " de comprimento nulo: a análise não pode prosseguir.");
        case FalhaBarra::Condensacao:
            return Falha("Barra " + std::to_string(b + 1) +
                         ": as liberações das extremidades deixam a barra sem rigidez (por exemplo, torção "
                         "liberada nas duas extremidades); a análise não pode prosseguir.");
        }
        // An infinite section or material value, or one that is not a number, would reach the
        // solution as a pivot without meaning and be taken for a mechanism somewhere else.
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j)
                if (!std::isfinite(kg[i][j]))
                    return Falha("Barra " + std::to_string(b + 1) +
                                 ": a rigidez calculada não é um número finito (propriedades inválidas); a "
                                 "análise não pode prosseguir.");
        for (int i = 0; i < n; ++i)
            eq[i] = Equacao(d_.NoBarra(b, i / ndf), i % ndf);
        for (int i = 0; molas && i < n; ++i)
            if (molas & (1 << i)) ++molasMinimas_[eq[i]];
        if (PelaEsparsa()) {
            esparsa_->SomarBarra(b, kg);
            continue;
        }
        for (int i = 0; i < n; ++i)
            for (int j = i; j < n; ++j)
                if (kg[i][j] != 0.0) banda_.Em(eq[i], eq[j]) += kg[i][j];
    }
    return true;
}

// Springs, then the supports record after record, on whichever matrix holds the equations:
// `diagonal(e)` is the diagonal entry of equation e, `acoplamentos(e, f)` hands f every other
// entry coupled with e.
template <class Diagonal, class Acoplamentos>
bool TSolucaoLinear::AplicarVinculos(Diagonal diagonal, Acoplamentos acoplamentos) {
    const int ndf = d_.ndf, nec = d_.nec, ns = Colunas();
    // Springs first: a prescribed component must keep its value even with a spring on it.
    for (const auto& mola : d_.ApoiosElasticos) {
        if (Parar()) return false;
        const int no = static_cast<int>(mola[0]);
        for (int c = 0; c < ndf; ++c) {
            const double k = mola[1 + c];
            if (!std::isfinite(k))
                return Falha("A constante de mola do nó " + std::to_string(no + 1) + " na direção " +
                             NomeComponente(c) + " não é um número finito; a análise não pode prosseguir.");
            if (std::fabs(k - 1.0) <= 1e-4) continue;
            diagonal(Equacao(no, c)) += k;
        }
    }
    for (int r = 0; r < d_.nbn; ++r) {
        const auto& apoio = d_.Apoios[r];
        const int no = static_cast<int>(apoio[0]) - 1;
        for (int c = 0; c < ndf; ++c) {
            if (Parar()) return false;
            if (apoio[1 + c] != 1.0f) continue;
            const int e = Equacao(no, c);
            const double desl = d_.Cedimentos[r][c];
            double* fe = &rhs_[static_cast<std::size_t>(e) * ns];
            // The states hold the component at 0; the prescribed value and its coupling with the
            // other equations live in the column of the prescribed displacements alone.
            acoplamentos(e, [&](int outra, double& acoplamento) {
                if (acoplamento != 0.0 && desl != 0.0 && d_.TemCedimentos)
                    rhs_[static_cast<std::size_t>(outra) * ns + nec] -= acoplamento * desl;
                acoplamento = 0.0;
            });
            diagonal(e) = 1.0;
            for (int s = 0; s < nec; ++s)
                fe[s] = 0.0;
            if (d_.TemCedimentos) fe[nec] = desl;
        }
    }
    return true;
}

bool TSolucaoLinear::AplicarContorno() {
    if (PelaEsparsa()) {
        // Kept for the band, should it have to answer.
        rhsAntesContorno_ = rhs_;
        MatrizEsparsa& k = *esparsa_;
        return AplicarVinculos([&](int e) -> double& { return k.Diagonal(e); },
                               [&](int e, const auto& mover) { k.ParaCadaAcoplamento(e, mover); });
    }
    const int n = d_.NumEquacoes, h = banda_.SemiBanda();
    return AplicarVinculos([&](int e) -> double& { return banda_(e, 0); },
                           [&](int e, const auto& mover) {
                               for (int k = 1; k < h; ++k) {
                                   if (e + k < n) mover(e + k, banda_(e, k));
                                   if (e - k >= 0) mover(e - k, banda_(e - k, k));
                               }
                           });
}

void TSolucaoLinear::LimparMatriz() {
    if (esparsa_) esparsa_->Zerar();
    if (banda_.Ordem() > 0) std::fill_n(banda_.Dados(), banda_.Bytes() / sizeof(double), 0.0);
}

bool TSolucaoLinear::ResolverSistema() {
    resolvidoPelaBanda_ = true;
    if (PelaEsparsa()) {
        switch (ResolverEsparsa()) {
        case FimEsparsa::Resolvido:
            resolvidoPelaBanda_ = false;
            return (d_.EmSegundaOrdem || AvisarMolasMinimas()) && !Parar();
        case FimEsparsa::Parou:
            resolvidoPelaBanda_ = false;
            return false;
        case FimEsparsa::PelaBanda:
            break;
        }
        const bool pronta = PrepararBanda();
        if (!pronta) usarBanda_ = false;
        if (!pronta || Parar()) return false;
    }
    // The next solution tries the sparse factor again.
    struct Voltar {
        bool& usarBanda;
        ~Voltar() { usarBanda = false; }
    } voltar{usarBanda_};
    // The progress bar follows the linear solution only; the cycles hide it.
    const bool segundaOrdem = d_.EmSegundaOrdem;
    const bool comBarra = static_cast<bool>(mensagem_) && !segundaOrdem;
    pivosNegativos_ = 0;
    std::vector<double> diagonal;
    if (segundaOrdem) {
        diagonal.resize(banda_.Ordem());
        for (int i = 0; i < banda_.Ordem(); ++i)
            diagonal[i] = banda_(i, 0);
    }
    if (comBarra) {
        mensagem_("", MSG_BARRA_MAXIMO_100);
        mensagem_("0", MSG_BARRA_POSICAO);
        mensagem_("", MSG_MOSTRAR_BARRA);
    }
    if (segundaOrdem) {
        // What the linear solution found free and unloaded, and its rows without stiffness, the
        // cycles hold as supports would, as the sparse factor holds them.
        const int n = banda_.Ordem(), h = banda_.SemiBanda();
        PrenderGirosLivres([&](int i, int j, double v) { banda_.Em(i, j) += v; },
                           [&](int e) { return banda_(e, 0); });
        std::vector<int> seguras = semRigidezLinear_;
        seguras.insert(seguras.end(), presasLivresLinear_.begin(), presasLivresLinear_.end());
        for (int e : seguras) {
            if (e < 0 || e >= n) continue;
            for (int k = 1; k < h; ++k) {
                if (e + k < n) banda_(e, k) = 0.0;
                if (e - k >= 0) banda_(e - k, k) = 0.0;
            }
            banda_(e, 0) = 1.0;
            std::fill_n(&rhs_[static_cast<std::size_t>(e) * Colunas()], Colunas(), 0.0);
            diagonal[e] = 1.0;
        }
        for (int i = 0; i < n; ++i)
            diagonal[i] = banda_(i, 0);
    }
    OpcoesSolucao op;
    op.MolaMinima = d_.Limites.MolaMinima;
    op.Parar = terminar_;
    if (comBarra) op.Progresso = [this](int pc) { mensagem_(std::to_string(pc), MSG_BARRA_POSICAO); };
    bool parou = false;
    nulos_ = ResolverBanda(banda_, rhs_.data(), Colunas(), op, &parou);
    if (comBarra) mensagem_("", MSG_ESCONDER_BARRA);
    if (parou) return false;
    if (segundaOrdem) {
        // Any significant negative pivot, not only an odd count of them: a square column past
        // its load has two equal modes. A free motion that the combination's load moves in this
        // cycle has no equilibrium either: the structure is unstable under it.
        for (int i = 0; i < banda_.Ordem(); ++i)
            if (banda_(i, 0) < -1e-9 * std::fabs(diagonal[i])) ++pivosNegativos_;
        for (const PivoNulo& p : nulos_)
            if (p.ComCarga) ++pivosNegativos_;
        return !Parar();
    }
    // The free motions that move bars, the unloaded ones grouped as the solution took them
    // out, then the loaded ones, each group named once.
    std::vector<GrupoLivre> livres;
    std::vector<std::vector<int>> pivos;
    std::vector<char> carregados;
    for (const bool comCarga : {false, true}) {
        std::vector<ModoLivre> modos;
        std::vector<int> deQual;
        for (const PivoNulo& p : nulos_)
            if (p.ComCarga == comCarga && p.ComRigidez) {
                modos.push_back(p.Modo);
                deQual.push_back(p.Equacao);
            }
        for (GrupoLivre& g : AgruparModos(modos)) {
            pivos.emplace_back();
            for (int k : g.Origens)
                pivos.back().push_back(deQual[k]);
            livres.push_back(std::move(g));
            carregados.push_back(comCarga);
        }
    }
    if (!AvisarPivosNulos(nulos_, livres, pivos, carregados) || !AvisarMolasMinimas(nulos_)) return false;
    semRigidezLinear_.clear();
    for (const PivoNulo& p : nulos_)
        if (!p.ComRigidez) semRigidezLinear_.push_back(p.Equacao);
    // No group is loaded here (a loaded one ended the run): every one is held in the cycles.
    GuardarGirosLivres(livres);
    return !Parar();
}

void TSolucaoLinear::GuardarGirosLivres(const std::vector<GrupoLivre>& grupos) {
    girosLivresLinear_.clear();
    presasLivresLinear_.clear();
    for (const GrupoLivre& g : grupos)
        GirosDoGrupo(g, girosLivresLinear_, presasLivresLinear_);
    std::sort(presasLivresLinear_.begin(), presasLivresLinear_.end());
}

void TSolucaoLinear::GirosDoGrupo(const GrupoLivre& g, std::vector<GiroPreso>& giros, std::vector<int>& presas) const {
    if (d_.ndf != 6 || g.Base.empty()) return;
    if (g.Base.size() == 1) {
        // A motion alone: about its turn where it turns most (the input's first node among
        // those it turns alike), which is a line's own axis wherever it turns as a line; one
        // that turns nothing, along its move where it moves most.
        const ModoLivre& q = g.Base.front();
        const int desliza = OndeDesliza(g);
        for (const int base : {3, 0}) {
            if (desliza >= 0 && base == 3) continue;
            std::unordered_map<int, std::array<double, 3>> turnos;
            for (std::size_t i = 0; i < q.Linhas.size(); ++i)
                if (const int c = q.Linhas[i] % 6 - base; c >= 0 && c < 3) turnos[q.Linhas[i] / 6][c] = q.Valores[i];
            double maior = 0.0;
            for (const auto& [no, w] : turnos)
                maior = std::max(maior, std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]));
            GiroPreso escolhido{-1, {0, 0, 0}, base};
            for (const auto& [no, w] : turnos) {
                const double norma = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
                if (!(norma > 0.0) || norma < (1.0 - 1e-6) * maior) continue;
                if (desliza >= 0 && no != desliza / 6) continue;
                if (escolhido.No >= 0 && numeracao_.NoOriginal[escolhido.No] < numeracao_.NoOriginal[no]) continue;
                escolhido = {no, {w[0] / norma, w[1] / norma, w[2] / norma}, base};
            }
            if (escolhido.No >= 0) {
                giros.push_back(escolhido);
                return;
            }
        }
        return;
    }
    // Several motions through shared nodes (twists of lines that meet hinged): each is held
    // where it alone moves, if it can be, so that a hold takes no torque from another line. A
    // node that the group moves along one direction only comes last in the order, which the
    // pivots are taken from; otherwise the input's node order, which both paths share.
    std::unordered_map<int, std::vector<std::array<double, 6>>> porNo;
    for (std::size_t m = 0; m < g.Base.size(); ++m)
        for (std::size_t i = 0; i < g.Base[m].Linhas.size(); ++i) {
            auto& v = porNo[g.Base[m].Linhas[i] / 6];
            v.resize(g.Base.size(), std::array<double, 6>{});
            v[m][g.Base[m].Linhas[i] % 6] = g.Base[m].Valores[i];
        }
    std::vector<int> posicao(static_cast<std::size_t>(d_.NumEquacoes));
    for (int e = 0; e < d_.NumEquacoes; ++e)
        posicao[e] = numeracao_.NoOriginal[e / 6] * 6 + e % 6;
    for (const auto& [no, v] : porNo) {
        // Rank one: every motion's part at the node along the largest one's.
        const auto norma = [](const std::array<double, 6>& x) {
            double t = 0.0;
            for (double c : x)
                t += c * c;
            return std::sqrt(t);
        };
        const auto maior = std::max_element(v.begin(), v.end(), [&](const auto& a, const auto& b) { return norma(a) < norma(b); });
        const double nm = norma(*maior);
        if (!(nm > 0.0)) continue;
        bool umaDirecao = true;
        for (const auto& x : v) {
            double projecao = 0.0;
            for (int c = 0; c < 6; ++c)
                projecao += x[c] * (*maior)[c] / nm;
            std::array<double, 6> resto;
            for (int c = 0; c < 6; ++c)
                resto[c] = x[c] - projecao * (*maior)[c] / nm;
            umaDirecao = umaDirecao && norma(resto) <= 1e-6 * nm;
        }
        if (umaDirecao)
            for (int c = 0; c < 6; ++c)
                posicao[no * 6 + c] += 6 * d_.nn;
    }
    // Each ends where it moves by at least half its largest component: ended at what is left of
    // it where another ended (two nodes of a line that the rounding kinked move across it by a
    // part in 1e4 apart), or at a small component of its move (the others then take part of their
    // moves across to cancel their drags there), it would be held along the line.
    std::vector<ModoLivre> movimentos;
    const std::vector<int> pivos = PivosDoGrupo(g, posicao, movimentos, 0.5);
    for (std::size_t p = 0; p < pivos.size(); ++p) {
        const int no = pivos[p] / 6;
        // Its turn at the node, and its move there.
        GiroPreso giro{no, {0, 0, 0}, 3}, move{no, {0, 0, 0}, 0};
        for (std::size_t i = 0; i < movimentos[p].Linhas.size(); ++i)
            if (movimentos[p].Linhas[i] / 6 == no) {
                const int c = movimentos[p].Linhas[i] % 6;
                (c >= 3 ? giro.Eixo[c - 3] : move.Eixo[c]) = movimentos[p].Valores[i];
            }
        const auto norma = [](const GiroPreso& g) {
            return std::sqrt(g.Eixo[0] * g.Eixo[0] + g.Eixo[1] * g.Eixo[1] + g.Eixo[2] * g.Eixo[2]);
        };
        // Held about its turn where it ends at one; along its move where it turns nothing there
        // (a node pulled across bars that do not bend); at the equation otherwise.
        GiroPreso& apoio = pivos[p] % 6 >= 3 ? giro : move;
        const double n = norma(apoio);
        if (!(n > 0.0) || (apoio.Base == 0 && norma(giro) > 0.0)) {
            presas.push_back(pivos[p]);
            continue;
        }
        for (double& x : apoio.Eixo)
            x /= n;
        giros.push_back(apoio);
    }
}

std::vector<ModoLivre> TSolucaoLinear::ApoiosDoGrupo(const GrupoLivre& g) const {
    std::vector<GiroPreso> giros;
    std::vector<int> presas;
    GirosDoGrupo(g, giros, presas);
    std::vector<ModoLivre> apoios;
    for (const GiroPreso& giro : giros) {
        const int e = giro.No * 6 + giro.Base;
        apoios.push_back({{e, e + 1, e + 2}, {giro.Eixo[0], giro.Eixo[1], giro.Eixo[2]}});
    }
    for (int e : presas)
        apoios.push_back({{e}, {1.0}});
    return apoios;
}

void TSolucaoLinear::PrenderGirosLivres(const std::function<void(int, int, double)>& somar,
                                        const std::function<double(int)>& diagonal) const {
    // A support's stiffness: far above the node's own turns' (or translations'), as the band's
    // unit diagonal is above everything a held row keeps. Each from the diagonal as the bars leave
    // it: read after another hold at the node, it would be that hold's stiffness times as much
    // again, past what the factor can tell from the bars' own (a line of bars that do not bend, its
    // node held across it twice, would then lose its stiffness along).
    std::vector<double> rigidez(girosLivresLinear_.size());
    for (std::size_t h = 0; h < girosLivresLinear_.size(); ++h) {
        const int e = girosLivresLinear_[h].No * 6 + girosLivresLinear_[h].Base;
        double escala = 0.0;
        for (int k = 0; k < 3; ++k)
            escala = std::max(escala, std::fabs(diagonal(e + k)));
        rigidez[h] = 1e8 * std::max(escala, 1.0);
    }
    for (std::size_t h = 0; h < girosLivresLinear_.size(); ++h) {
        const GiroPreso& g = girosLivresLinear_[h];
        const int e = g.No * 6 + g.Base;
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j)
                if (const double v = rigidez[h] * g.Eixo[i] * g.Eixo[j]; v != 0.0) somar(e + i, e + j, v);
    }
}

bool TSolucaoLinear::ResolverDeNovo(std::vector<double>& f) {
    if (!resolvidoPelaBanda_) return esparsa_ && esparsa_->ResolverComFator(f.data(), Colunas());
    if (banda_.Ordem() != d_.NumEquacoes) return false;
    SubstituirBanda(banda_, f.data(), Colunas(), nulos_);
    return true;
}

bool TSolucaoLinear::AvisarMolasMinimas(const std::vector<PivoNulo>& saltadas) {
    // Where no axial bar reaches a direction, the minimum spring keeps the pivot. A direction
    // that answers its load through the springs alone is a mechanism: its spring carries the
    // whole of that load over a fictitious stiffness, and the displacement has no meaning.
    // Two judgements, each of which fails the run: what a spring carries, and what the springs
    // let happen. Only a direction the minimum springs alone hold is named: one that a support
    // or a spring of the model holds stands, however far it moves.
    if (d_.ndf != 3 || molasMinimas_.empty()) return true;
    const int ndf = d_.ndf, n = d_.NumEquacoes;
    std::vector<MolaMinima> molas(static_cast<std::size_t>(n), MolaMinima::Nenhuma);
    for (int e = 0; e < n; ++e)
        if (molasMinimas_[e]) molas[e] = MolaMinima::Julgada;
    for (const auto& mola : d_.ApoiosElasticos) {
        const int no = static_cast<int>(mola[0]);
        for (int c = 0; c < ndf; ++c) {
            const int e = Equacao(no, c);
            if (molas[e] != MolaMinima::Nenhuma && std::fabs(mola[1 + c] - 1.0) > 1e-4) molas[e] = MolaMinima::Contada;
        }
    }
    // Restrained directions keep their value whatever spring is on them, and a direction the
    // elimination skipped has been judged by its load already.
    for (int r = 0; r < d_.nbn; ++r)
        for (int c = 0; c < ndf; ++c)
            if (d_.Apoios[r][1 + c] == 1.0f) molas[Equacao(static_cast<int>(d_.Apoios[r][0]) - 1, c)] = MolaMinima::Nenhuma;
    for (const PivoNulo& p : saltadas)
        molas[p.Equacao] = MolaMinima::Nenhuma;
    std::vector<PivoNulo> mecanismos = MolasQueCarregam(molas);
    for (const PivoNulo& p : mecanismos)
        molas[p.Equacao] = MolaMinima::Contada;
    const std::vector<PivoNulo> soltas = MolasQueDeixamMover(molas);
    mecanismos.insert(mecanismos.end(), soltas.begin(), soltas.end());
    // Named by node and direction, whichever order the solution took.
    const auto chave = [&](const PivoNulo& p) { return numeracao_.NoOriginal[p.Equacao / ndf] * ndf + p.Equacao % ndf; };
    std::sort(mecanismos.begin(), mecanismos.end(),
              [&](const PivoNulo& a, const PivoNulo& b) { return chave(a) < chave(b); });
    return mecanismos.empty() || AvisarPivosNulos(mecanismos);
}

std::vector<PivoNulo> TSolucaoLinear::MolasQueCarregam(const std::vector<MolaMinima>& molas) const {
    // What a spring carries, against the forces at its own node (the load given there and the
    // axial forces of the bars that meet there): in a structure that holds, a spring carries a
    // trace, its own small stiffness's part. A node where next to nothing meets (a post
    // standing on a straight chord) is measured against a ten-thousandth of the state's largest
    // load: there the spring's own part is all there is.
    constexpr double Parcela = 1e-2;
    const int nec = d_.nec, ns = Colunas(), ndf = d_.ndf, n = d_.NumEquacoes;
    std::vector<double> escala(static_cast<std::size_t>(nec), 0.0);
    for (const auto& linha : cargasAplicadas_)
        for (int s = 0; s < nec; ++s)
            escala[s] = std::max(escala[s], std::fabs(linha[s]));
    // The forces at each node (band order), state by state.
    std::vector<double> forcas(static_cast<std::size_t>(d_.nn) * nec, 0.0);
    const auto forca = [&](int noOriginal, int s) -> double& {
        return forcas[static_cast<std::size_t>(numeracao_.NovaPosicao[noOriginal]) * nec + s];
    };
    for (int no = 0; no < d_.nn; ++no)
        for (int s = 0; s < nec; ++s) {
            double p2 = 0.0;
            for (int c = 0; c < ndf; ++c)
                p2 += cargasAplicadas_[no * ndf + c][s] * cargasAplicadas_[no * ndf + c][s];
            forca(no, s) = std::sqrt(p2);
        }
    for (int b = 0; b < d_.ne; ++b) {
        const DadosBarra db = LerDadosBarra(d_, b);
        if (!(db.L > 0.0)) continue;
        const int ni = d_.NoBarra(b, 0), nj = d_.NoBarra(b, 1);
        const double c[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
        const double ka = db.E * db.A / db.L;
        for (int s = 0; s < nec; ++s) {
            double alongamento = 0.0;
            for (int k = 0; k < 3; ++k)
                alongamento += (rhs_[static_cast<std::size_t>(Equacao(nj, k)) * ns + s] -
                                rhs_[static_cast<std::size_t>(Equacao(ni, k)) * ns + s]) *
                               c[k];
            const double axial = std::fabs(ka * alongamento);
            forca(ni, s) = std::max(forca(ni, s), axial);
            forca(nj, s) = std::max(forca(nj, s), axial);
        }
    }
    std::vector<PivoNulo> carregadas;
    for (int e = 0; e < n; ++e) {
        if (molas[e] != MolaMinima::Julgada) continue;
        const double k = molasMinimas_[e] * d_.Limites.MolaMinima;
        const double* u = &rhs_[static_cast<std::size_t>(e) * ns];
        const double* f = &forcas[static_cast<std::size_t>(e / ndf) * nec];
        for (int s = 0; s < nec; ++s) {
            if (std::fabs(k * u[s]) > Parcela * std::max(f[s], 1e-4 * escala[s])) {
                carregadas.push_back({e, true});
                break;
            }
        }
    }
    return carregadas;
}

std::vector<PivoNulo> TSolucaoLinear::MolasQueDeixamMover(const std::vector<MolaMinima>& molas) {
    // What the springs let happen: a small load across beside large chord forces passes the
    // first judgement and still swings a mechanism by kilometres, and so does the trace that
    // coordinates rounded to the millimetre put across a plane truss. The part of the
    // displacements that the springs answer for is w = K⁻¹ (the springs' forces): where a
    // structure holds it is their stiffness's share, below a millionth; along a mechanism it
    // is the whole movement. A spring's direction whose w exceeds every displacement the bars
    // make anywhere (u − w), or is a real fraction of the model's size, is a mechanism,
    // whatever the load across is. A structure on soft springs of its own moves far, and none
    // of that is w.
    constexpr double FracaoTamanho = 0.05;
    const int ns = Colunas(), n = d_.NumEquacoes;
    // Every column, the prescribed displacements' too.
    std::vector<double> w(static_cast<std::size_t>(n) * ns, 0.0);
    bool comForca = false;
    for (int e = 0; e < n; ++e) {
        if (molas[e] == MolaMinima::Nenhuma) continue;
        for (int s = 0; s < ns; ++s) {
            const std::size_t i = static_cast<std::size_t>(e) * ns + s;
            w[i] = molasMinimas_[e] * d_.Limites.MolaMinima * rhs_[i];
            comForca |= w[i] != 0.0;
        }
    }
    // Without the factor the whole displacement is measured against the model's size.
    const bool semFator = comForca && !ResolverDeNovo(w);
    if (semFator) std::fill(w.begin(), w.end(), 0.0);
    std::vector<double> dasBarras(static_cast<std::size_t>(ns), 0.0);
    for (int e = 0; e < n; ++e)
        for (int s = 0; s < ns; ++s) {
            const std::size_t i = static_cast<std::size_t>(e) * ns + s;
            dasBarras[s] = std::max(dasBarras[s], std::fabs(rhs_[i] - w[i]));
        }
    double tamanho2 = 0.0;
    for (int k = 0; k < 3 && k < static_cast<int>(d_.Coordenadas.size()); ++k) {
        const auto [menor, maior] = std::minmax_element(d_.Coordenadas[k].begin(), d_.Coordenadas[k].end());
        if (menor != d_.Coordenadas[k].end()) tamanho2 += (*maior - *menor) * (*maior - *menor);
    }
    const double limiteTamanho = FracaoTamanho * std::sqrt(tamanho2);
    const double metro = d_.Limites.Milimetro * 1000.0;
    std::vector<PivoNulo> soltas;
    for (int e = 0; e < n; ++e) {
        if (molas[e] != MolaMinima::Julgada) continue;
        for (int s = 0; s < ns; ++s) {
            const std::size_t i = static_cast<std::size_t>(e) * ns + s;
            const double u = std::fabs(rhs_[i]), parte = semFator ? u : std::fabs(w[i]);
            if (std::fabs(w[i]) > dasBarras[s] || (limiteTamanho > 0.0 && parte > limiteTamanho)) {
                soltas.push_back({e, true, std::max(u, std::fabs(w[i])) / metro});
                break;
            }
        }
    }
    return soltas;
}

bool TSolucaoLinear::AvisarPivosNulos(const std::vector<PivoNulo>& nulos,
                                      const std::vector<GrupoLivre>& livres,
                                      const std::vector<std::vector<int>>& pivos,
                                      const std::vector<char>& carregados) {
    // A direction without stiffness that a load moves has no answer, so the run ends. An
    // unloaded free motion (a sway, a twist that nothing holds) is a mechanism the loads do not
    // move: it is named and the run goes on. Unloaded rotations that no bar reaches (at nodes
    // where only axial bars or hinged ends meet) stay quiet. A twist is named by its bars and
    // their own axis, which is what turns, and so is a node that moves across a line of bars
    // that do not bend: the direction where the elimination meets either is only a global
    // component of that motion.
    const int ndf = d_.ndf;
    struct Linha {
        int equacao; // for a node's direction
        std::string texto;
    };
    std::vector<Linha> porNo;
    std::vector<std::pair<int, std::string>> torcoes; // by their first bar
    bool carregado = false, deslocado = false, deGrupo = false;
    const auto listaBarras = [](const std::vector<int>& barras) {
        std::string lista;
        const std::size_t mostradas = std::min<std::size_t>(barras.size(), 8);
        for (std::size_t i = 0; i < mostradas; ++i) {
            if (i > 0) lista += i + 1 == barras.size() ? " e " : ", ";
            lista += std::to_string(barras[i]);
        }
        if (mostradas < barras.size()) lista += " e mais " + std::to_string(barras.size() - mostradas);
        return lista;
    };
    // Each node moved across a line of bars named once, where the band first meets it; loaded
    // (or out of proportion) when any of its directions is.
    std::vector<std::vector<int>> barrasDoNo;
    std::unordered_map<int, std::pair<std::size_t, int>> atravessados; // node: line, its weight
    const auto barrasNo = [&](int no) -> const std::vector<int>& {
        if (barrasDoNo.empty()) {
            barrasDoNo.resize(static_cast<std::size_t>(d_.nn));
            for (int b = 0; b < d_.ne; ++b)
                for (int ponta = 0; ponta < 2; ++ponta)
                    barrasDoNo[d_.NoBarra(b, ponta)].push_back(b);
        }
        return barrasDoNo[no];
    };
    // `modos`: the free motions the node moves along (a group's basis); the direction alone
    // when none. Across a line of bars when every one of them moves it across.
    const auto linhaNo = [&](int e, bool comCarga, double deslocamento,
                             std::span<const ModoLivre> modos = {}) {
        const int no = numeracao_.NoOriginal[e / ndf];
        std::vector<int> barras;
        if (e % ndf < 3) {
            barrasNo(no);
            const double unidade[3] = {e % ndf == 0 ? 1.0 : 0.0, e % ndf == 1 ? 1.0 : 0.0,
                                       e % ndf == 2 ? 1.0 : 0.0};
            if (modos.empty()) barras = BarrasAtravessadas(barrasDoNo, no, unidade, 1.0);
            for (const ModoLivre& q : modos) {
                // Its move at the node, against its largest anywhere.
                std::unordered_map<int, std::array<double, 3>> moves;
                for (std::size_t i = 0; i < q.Linhas.size(); ++i)
                    if (q.Linhas[i] % ndf < 3) moves[q.Linhas[i] / ndf][q.Linhas[i] % ndf] = q.Valores[i];
                double escala = 0.0;
                for (const auto& [n, m] : moves)
                    escala = std::max(escala, std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]));
                const std::array<double, 3> t = moves[e / ndf];
                if (!(std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]) > 1e-9 * escala)) continue;
                const std::vector<int> estas = BarrasAtravessadas(barrasDoNo, no, t.data(), escala);
                if (estas.empty()) {
                    barras.clear();
                    break;
                }
                barras = estas;
            }
        }
        if (barras.empty()) {
            const std::string fim = deslocamento > 0.0
                                        ? ": só a mola mínima a segura, e o deslocamento calculado (" +
                                              Metros(deslocamento) + ") não tem sentido."
                                        : (comCarga ? ", que está carregada." : ".");
            porNo.push_back({e, std::string(comCarga ? "Estrutura instável (mecanismo): o nó "
                                                     : "Aviso: estrutura instável (mecanismo): o nó ") +
                                    std::to_string(no + 1) + " não tem rigidez na direção " +
                                    NomeComponente(e % ndf) + fim});
            return;
        }
        const int peso = deslocamento > 0.0 ? 2 : comCarga ? 1 : 0;
        const auto [it, novo] = atravessados.try_emplace(no, porNo.size(), -1);
        if (!novo && it->second.second >= peso) return;
        const bool uma = barras.size() == 1;
        std::string texto = std::string(comCarga ? "Estrutura instável (mecanismo): o nó "
                                                 : "Aviso: estrutura instável (mecanismo): o nó ") +
                            std::to_string(no + 1) + " se desloca transversalmente " +
                            (uma ? "à barra " : "às barras ") + listaBarras(barras) +
                            (uma ? ", que não tem" : ", que não têm") + " rigidez nessa direção (sem flexão)";
        if (deslocamento > 0.0)
            texto += ": só a mola mínima o segura, e o deslocamento calculado (" + Metros(deslocamento) +
                     ") não tem sentido.";
        else
            texto += comCarga ? ", e há carga que o desloca."
                              : "; nenhuma carga o desloca, e os resultados são válidos.";
        if (novo)
            porNo.push_back({e, texto});
        else
            porNo[it->second.first].texto = texto;
        it->second.second = peso;
    };
    // Turns of nodes (input order) that no bar resists: every bar that meets a turned node is
    // axial, or hinged in bending at each end that turns across it (up to the tilt the rounding
    // may give it), and twisted by its ends alike or free to twist at one. A skew bar hinged in
    // bending leaves such turns a trace of stiffness: no bar's motion, but a direction no bar
    // reaches.
    const auto girosSoltos = [&](const std::unordered_map<int, std::array<double, 3>>& giros, double giro) {
        const auto em = [&](int no) {
            const auto it = giros.find(no);
            return it == giros.end() ? std::array<double, 3>{} : it->second;
        };
        for (const auto& [no, w0] : giros)
            for (const int b : barrasNo(no)) {
                const DadosBarra db = LerDadosBarra(d_, b);
                if (!(db.L > 0.0) || BarraAxial(db.Tipo)) continue;
                const double e[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
                const double inclinacao = (2.0 * std::max(d_.Limites.Milimetro, 0.0) / db.L + 1e-9) * giro;
                double torcao[2];
                for (int ponta = 0; ponta < 2; ++ponta) {
                    const std::array<double, 3> w = em(d_.NoBarra(b, ponta));
                    torcao[ponta] = w[0] * e[0] + w[1] * e[1] + w[2] * e[2];
                    const double x = w[1] * e[2] - w[2] * e[1], y = w[2] * e[0] - w[0] * e[2],
                                 z = w[0] * e[1] - w[1] * e[0];
                    const int flexao = ponta == 0 ? (1 << 4) | (1 << 5) : (1 << 10) | (1 << 11);
                    if (std::sqrt(x * x + y * y + z * z) > inclinacao && (db.Mascara & flexao) != flexao)
                        return false;
                }
                if (!(db.Mascara & ((1 << 3) | (1 << 9))) &&
                    !(std::fabs(torcao[1] - torcao[0]) <= inclinacao))
                    return false;
            }
        return true;
    };
    // A group's motion that ends at rotation `e` (the one largest there), unloaded, that only turns
    // nodes whose turns no bar resists: it stays quiet, as such a direction does.
    const auto giroSoltoNoGrupo = [&](std::span<const ModoLivre> modos, int e, bool comCarga) {
        if (e % ndf < 3 || comCarga) return false;
        const ModoLivre* q = nullptr;
        double maior = -1.0;
        for (const ModoLivre& m : modos)
            for (std::size_t i = 0; i < m.Linhas.size(); ++i)
                if (m.Linhas[i] == e && std::fabs(m.Valores[i]) > maior) {
                    maior = std::fabs(m.Valores[i]);
                    q = &m;
                }
        if (!q) return false;
        std::unordered_map<int, std::array<double, 6>> nos;
        for (std::size_t i = 0; i < q->Linhas.size(); ++i)
            nos[q->Linhas[i] / ndf][q->Linhas[i] % ndf] = q->Valores[i];
        double translacao = 0.0, giro = 0.0;
        for (const auto& [no, v] : nos) {
            translacao = std::max(translacao, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
            giro = std::max(giro, std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]));
        }
        if (!(giro > 0.0) || translacao > 1e-6 * giro * std::max(1000.0 * d_.Limites.Milimetro, 1.0))
            return false;
        std::unordered_map<int, std::array<double, 3>> giros;
        for (const auto& [no, v] : nos)
            giros[numeracao_.NoOriginal[no]] = {v[3], v[4], v[5]};
        return girosSoltos(giros, giro);
    };
    for (const auto& p : nulos) {
        const int c = p.Equacao % ndf;
        if (p.ComRigidez) continue; // named by its group
        if (c >= 3 && !p.ComCarga && !p.ComRigidez) continue;
        carregado |= p.ComCarga;
        deslocado |= p.Deslocamento > 0.0;
        linhaNo(p.Equacao, p.ComCarga, p.Deslocamento);
    }
    std::vector<int> posicao;
    for (std::size_t k = 0; k < livres.size(); ++k) {
        const bool comCarga = k < carregados.size() && carregados[k];
        carregado |= comCarga;
        const std::vector<int> barras = BarrasQueTorcem(livres[k]);
        if (barras.empty()) {
            if (const int e = OndeDesliza(livres[k]); e >= 0) {
                // A node pulled across bars that do not bend: where it moves most.
                linhaNo(e, comCarga, 0.0, livres[k].Base);
            } else if (k < pivos.size() && !pivos[k].empty()) {
                for (int e : pivos[k]) {
                    if (!giroSoltoNoGrupo(livres[k].Base, e, comCarga))
                        linhaNo(e, comCarga, 0.0, livres[k].Base);
                }
            } else {
                if (posicao.empty()) posicao = PosicoesNaBanda();
                // Each direction named loaded only where a load does work along its own motion,
                // as the band names it (the loads before the supports, when kept).
                // A group that turns nothing (nodes moved across lines of bars that do not bend)
                // is named at each node it moves, as it is held: where each motion moves by at
                // least half its largest, never at what is left of it where another ended.
                bool deslizes = true;
                for (const ModoLivre& q : livres[k].Base)
                    for (int e : q.Linhas)
                        deslizes = deslizes && e % ndf < 3;
                std::vector<ModoLivre> movimentos;
                const std::vector<int> pivosGrupo = PivosDoGrupo(livres[k], posicao, movimentos, deslizes ? 0.5 : 0.0);
                const int ns = Colunas();
                std::vector<double> normas(static_cast<std::size_t>(ns), 0.0);
                for (std::size_t i = 0; i < rhsAntesContorno_.size(); ++i)
                    normas[i % ns] += rhsAntesContorno_[i] * rhsAntesContorno_[i];
                for (double& v : normas)
                    v = std::sqrt(v);
                for (std::size_t p = 0; p < pivosGrupo.size(); ++p) {
                    bool movida = comCarga;
                    if (comCarga && rhsAntesContorno_.size() == static_cast<std::size_t>(d_.NumEquacoes) * ns)
                        movida = GrupoCarregado(AgruparModos({movimentos[p]}).front(), rhsAntesContorno_.data(), ns,
                                                normas, [this](const ModoLivre& modo, const double* f, int n, double* folga) {
                                                    FolgaDoArredondamento(modo, f, n, folga);
                                                });
                    if (!giroSoltoNoGrupo({&movimentos[p], 1}, pivosGrupo[p], movida))
                        linhaNo(pivosGrupo[p], movida, 0.0, livres[k].Base);
                }
            }
            deGrupo = true;
            continue;
        }
        const std::string lista = listaBarras(barras);
        const bool uma = barras.size() == 1;
        std::string texto = comCarga ? "Estrutura instável (mecanismo): " : "Aviso: estrutura instável (mecanismo): ";
        texto += uma ? "a barra " + lista + " não tem rigidez à torção (giro em torno do seu eixo x local)"
                     : "as barras " + lista +
                           " não têm rigidez à torção (giro em torno do eixo x local de cada uma)";
        if (comCarga)
            texto += uma ? ", e há carga que a faz girar." : ", e há carga que as faz girar.";
        else
            texto += uma ? "; nenhuma carga a faz girar, e os resultados são válidos."
                         : "; nenhuma carga as faz girar, e os resultados são válidos.";
        torcoes.push_back({barras.front(), texto});
    }
    // A group's directions take their places among the others in the band's order.
    if (deGrupo && porNo.size() > 1) {
        if (posicao.empty()) posicao = PosicoesNaBanda();
        std::stable_sort(porNo.begin(), porNo.end(), [&](const Linha& a, const Linha& b) {
            return posicao[a.equacao] < posicao[b.equacao];
        });
    }
    std::stable_sort(torcoes.begin(), torcoes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int avisos = 0, omitidos = 0;
    const auto dizer = [&](const std::string& texto) {
        if (avisos == 50) {
            ++omitidos;
            return;
        }
        ++avisos;
        if (mensagem_) mensagem_(texto, MSG_ERRO);
    };
    for (const Linha& l : porNo)
        dizer(l.texto);
    for (const auto& t : torcoes)
        dizer(t.second);
    if (omitidos && mensagem_)
        mensagem_("Aviso: mais " + std::to_string(omitidos) + " direções de nós sem rigidez.", MSG_ERRO);
    if (deslocado)
        return Falha("Há direções que só as molas mínimas seguram, com deslocamentos fora de proporção com o "
                     "modelo: a estrutura é um mecanismo e a análise não pode prosseguir.");
    if (carregado)
        return Falha("Há cargas em direções sem rigidez: a estrutura é um mecanismo sob essas cargas e a "
                     "análise não pode prosseguir.");
    return true;
}

std::vector<int> TSolucaoLinear::PosicoesNaBanda() const {
    const int ndf = d_.ndf, n = d_.NumEquacoes;
    std::vector<int> posicao(static_cast<std::size_t>(n));
    if (numeradoParaBanda_) {
        for (int e = 0; e < n; ++e)
            posicao[e] = e;
        return posicao;
    }
    const Renumeracao banda = NumeracaoDaBanda();
    for (int e = 0; e < n; ++e)
        posicao[e] = banda.NovaPosicao[numeracao_.NoOriginal[e / ndf]] * ndf + e % ndf;
    return posicao;
}

std::vector<int> TSolucaoLinear::BarrasAtravessadas(const std::vector<std::vector<int>>& barrasDoNo, int no,
                                                    const double* t, double escala) const {
    const double mover = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    if (!(mover > 0.0) || no < 0 || no >= static_cast<int>(barrasDoNo.size()) || barrasDoNo[no].empty())
        return {};
    // Each end may be off by half a millimetre in each coordinate.
    const double folga = 2.0 * std::max(d_.Limites.Milimetro, 0.0);
    std::vector<int> barras;
    double primeiro[3] = {0.0, 0.0, 0.0}, inclinacaoPrimeiro = 0.0;
    for (const int b : barrasDoNo[no]) {
        const DadosBarra db = LerDadosBarra(d_, b);
        if (!(db.L > 0.0)) continue;
        if (!BarraAxial(db.Tipo) && (db.Mascara & SemFlexao) != SemFlexao) return {};
        const double e[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
        const double inclinacao = folga / db.L + 1e-9;
        if (!(std::fabs(e[0] * t[0] + e[1] * t[1] + e[2] * t[2]) <= inclinacao * std::max(mover, escala)))
            return {};
        if (barras.empty()) {
            std::copy(e, e + 3, primeiro);
            inclinacaoPrimeiro = inclinacao;
        } else {
            const double x = primeiro[1] * e[2] - primeiro[2] * e[1],
                         y = primeiro[2] * e[0] - primeiro[0] * e[2],
                         z = primeiro[0] * e[1] - primeiro[1] * e[0];
            if (!(std::sqrt(x * x + y * y + z * z) <= inclinacaoPrimeiro + inclinacao)) return {};
        }
        barras.push_back(b + 1);
    }
    std::sort(barras.begin(), barras.end());
    return barras;
}

std::vector<int> TSolucaoLinear::BarrasQueTorcem(const GrupoLivre& g) const {
    // A twist moves no node along: every translation of the group is round-off against what its
    // turns move at the model's size, or what they move a node the rounding of the coordinates
    // put off the line (twice the millimetre, as the free motions judge it).
    const int ndf = d_.ndf;
    if (ndf != 6) return {};
    double giro = 0.0, translacao = 0.0;
    for (const ModoLivre& q : g.Base)
        for (std::size_t i = 0; i < q.Linhas.size(); ++i) {
            double& maior = q.Linhas[i] % ndf < 3 ? translacao : giro;
            maior = std::max(maior, std::fabs(q.Valores[i]));
        }
    double tamanho2 = 0.0;
    for (int k = 0; k < 3 && k < static_cast<int>(d_.Coordenadas.size()); ++k) {
        const auto [menor, maior] = std::minmax_element(d_.Coordenadas[k].begin(), d_.Coordenadas[k].end());
        if (menor != d_.Coordenadas[k].end()) tamanho2 += (*maior - *menor) * (*maior - *menor);
    }
    if (!(giro > 0.0) || translacao > giro * std::max(1e-6 * std::sqrt(tamanho2), 2.0 * d_.Limites.Milimetro))
        return {};
    // Each motion's turns, and the largest of them.
    std::vector<std::unordered_map<int, double>> giros(g.Base.size());
    std::vector<double> maiores(g.Base.size(), 0.0);
    std::vector<char> noDoGrupo(static_cast<std::size_t>(d_.nn), 0);
    for (std::size_t m = 0; m < g.Base.size(); ++m)
        for (std::size_t i = 0; i < g.Base[m].Linhas.size(); ++i) {
            const int e = g.Base[m].Linhas[i];
            noDoGrupo[numeracao_.NoOriginal[e / ndf]] = 1;
            giros[m][e] = g.Base[m].Valores[i];
            maiores[m] = std::max(maiores[m], std::fabs(g.Base[m].Valores[i]));
        }
    // A bar twists when an end that holds its torsion turns about the bar's own axis.
    std::vector<int> barras;
    MatrizBarra r;
    for (int b = 0; b < d_.ne; ++b) {
        const int ni = d_.NoBarra(b, 0), nj = d_.NoBarra(b, 1);
        if (!noDoGrupo[ni] && !noDoGrupo[nj]) continue;
        const DadosBarra db = LerDadosBarra(d_, b);
        if (BarraAxial(db.Tipo) || !(db.L > 0.0)) continue;
        MatrizRotacaoBarra(db, d_.Limites.ToleranciaEixo, d_.GrausBarra, r);
        bool torce = false;
        for (std::size_t m = 0; m < g.Base.size() && !torce; ++m)
            for (int ponta = 0; ponta < 2 && !torce; ++ponta) {
                if (db.Mascara & (1 << (ponta == 0 ? 3 : 9))) continue; // free to turn there
                const int no = ponta == 0 ? ni : nj;
                double x = 0.0;
                for (int k = 0; k < 3; ++k) {
                    const auto it = giros[m].find(Equacao(no, 3 + k));
                    if (it != giros[m].end()) x += r[3][3 + k] * it->second;
                }
                torce = std::fabs(x) > 1e-3 * maiores[m];
            }
        if (torce) barras.push_back(b + 1);
    }
    return barras;
}

bool TSolucaoLinear::DesfazerReordenamento() {
    Permutar(false);
    return true;
}

bool TSolucaoLinear::CalcularEsforcos() {
    const int n = d_.GrausBarra, ndf = d_.ndf, nec = d_.nec, ns = Colunas();
    for (auto& linha : d_.Reacoes)
        std::fill(linha.begin(), linha.end(), 0.0f);
    if (d_.TemCedimentos) {
        d_.EsforcosCedimento.assign(static_cast<std::size_t>(d_.ne) * n, 0.0f);
        d_.ReacoesCedimento.assign(d_.NumEquacoes, 0.0f);
    }
    // Column s < nec is a load state; column nec the prescribed displacements alone.
    const auto deslocamento = [&](int e, int s) {
        return s < nec ? d_.Cargas[e][s] : d_.DeslocamentosCedimento[e];
    };
    const auto esforco = [&](int b, int i, int s) -> float& {
        const std::size_t linha = static_cast<std::size_t>(b) * n + i;
        return s < nec ? d_.EsforcosBarras[linha][s] : d_.EsforcosCedimento[linha];
    };
    std::vector<double> reacoes(static_cast<std::size_t>(d_.NumEquacoes) * ns, 0.0);
    MatrizBarra kg, r;
    int eq[MaxGrausBarra];
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        for (int i = 0; i < n; ++i)
            eq[i] = d_.NoBarra(b, i / ndf) * ndf + i % ndf;
        if (ndf == 3) {
            const DadosBarra db = LerDadosBarra(d_, b);
            if (!(db.L > 0.0)) continue;
            const double c[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
            const double ka = db.E * db.A / db.L;
            for (int s = 0; s < ns; ++s) {
                double alongamento = 0.0;
                for (int k = 0; k < 3; ++k)
                    alongamento += (deslocamento(eq[3 + k], s) - deslocamento(eq[k], s)) * c[k];
                const double n0 = -ka * alongamento;
                // The axial fixed-end forces (a temperature change) stay with the elastic part.
                const double fi = esforco(b, 0, s), fj = esforco(b, 3, s);
                for (int i = 0; i < n; ++i)
                    esforco(b, i, s) = 0.0f;
                esforco(b, 0, s) = static_cast<float>(n0 + fi);
                esforco(b, 3, s) = static_cast<float>(-n0 + fj);
                // Only the elastic part: the fixed-end part is in the applied loads already.
                for (int k = 0; k < 3; ++k) {
                    reacoes[static_cast<std::size_t>(eq[k]) * ns + s] += n0 * c[k];
                    reacoes[static_cast<std::size_t>(eq[3 + k]) * ns + s] -= n0 * c[k];
                }
            }
            continue;
        }
        if (MatrizGlobalBarra(d_, b, kg, r) != FalhaBarra::Nenhuma) continue; // refused when assembled
        for (int s = 0; s < ns; ++s) {
            VetorBarra u{}, fg{}, fl{};
            for (int i = 0; i < n; ++i)
                u[i] = deslocamento(eq[i], s);
            ProdutoMatrizVetor(kg, u, fg, n);
            for (int i = 0; i < n; ++i)
                reacoes[static_cast<std::size_t>(eq[i]) * ns + s] += fg[i];
            ProdutoMatrizVetor(r, fg, fl, n);
            for (int i = 0; i < n; ++i)
                esforco(b, i, s) = static_cast<float>(fl[i] + esforco(b, i, s));
        }
    }
    // What the bars take from a node less all that is applied there (concentrated loads and the
    // bar loads' equivalents) is what the support or spring gives: the reactions balance the loads.
    for (int e = 0; e < d_.NumEquacoes; ++e) {
        for (int s = 0; s < nec; ++s)
            d_.Reacoes[e][s] =
                static_cast<float>(reacoes[static_cast<std::size_t>(e) * ns + s] - cargasAplicadas_[e][s]);
        if (d_.TemCedimentos)
            d_.ReacoesCedimento[e] = static_cast<float>(reacoes[static_cast<std::size_t>(e) * ns + nec]);
    }
    return ResultadosFinitos();
}

bool TSolucaoLinear::ResultadosFinitos() {
    // A value that is not a number (an infinite property, an overflow) would reach the result
    // files and pass for a result: the first one found is named, bars before nodes, since a
    // node's value spoils every bar at it.
    const int n = d_.GrausBarra, ndf = d_.ndf, nec = d_.nec;
    const auto finitos = [](const auto& linha, int colunas) {
        for (int s = 0; s < colunas; ++s)
            if (!std::isfinite(linha[s])) return false;
        return true;
    };
    const auto cedimento = [&](const auto& tabela, std::size_t i) {
        return !d_.TemCedimentos || i >= tabela.size() || std::isfinite(tabela[i]);
    };
    for (int b = 0; b < d_.ne; ++b)
        for (int i = 0; i < n; ++i) {
            const std::size_t linha = static_cast<std::size_t>(b) * n + i;
            if (!finitos(d_.EsforcosBarras[linha], nec) || !cedimento(d_.EsforcosCedimento, linha))
                return Falha("Barra " + std::to_string(b + 1) +
                             ": os esforços calculados não são números finitos (cargas inválidas); a análise "
                             "não pode prosseguir.");
        }
    for (int e = 0; e < d_.NumEquacoes; ++e) {
        const std::string onde =
            "o nó " + std::to_string(e / ndf + 1) + " na direção " + NomeComponente(e % ndf);
        if (!finitos(d_.Cargas[e], nec) || !cedimento(d_.DeslocamentosCedimento, e))
            return Falha("O deslocamento calculado para " + onde +
                         " não é um número finito; a análise não pode prosseguir.");
        if (!finitos(d_.Reacoes[e], nec) || !cedimento(d_.ReacoesCedimento, e))
            return Falha("A reação calculada para " + onde +
                         " não é um número finito; a análise não pode prosseguir.");
    }
    return true;
}

bool TSolucaoLinear::Executar() {
    return ReordenarNos() && ReordenarCargas() && AlocarMatrizBanda() && MontarMatrizRigidez() &&
           AplicarContorno() && ResolverSistema() && DesfazerReordenamento() && CalcularEsforcos();
}

} // namespace segora
