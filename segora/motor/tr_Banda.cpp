#include "tr_Banda.h"

#include "tr_Esparsa.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <limits>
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
        nulos.push_back({i, false, std::fabs(diagonal[i]) > PivoNuloLimite});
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

// An answer stands when what is left of each equation it solved is below this part of what meets
// there (the loads and each bar's and spring's part): round-off leaves a part in 1e12 or so.
constexpr double LimiteResiduo = 1e-8;
// Refinements of an answer that its residual denies.
constexpr int Refinamentos = 3;

} // namespace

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
    for (int b = 0; b < d_.ne; ++b) {
        if (Parar()) return false;
        switch (MatrizGlobalBarra(d_, b, kg, r)) {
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

AcessoMatriz TSolucaoLinear::AcessoBanda() {
    AcessoMatriz m;
    m.Diagonal = [this](int e) -> double& { return banda_(e, 0); };
    m.Acoplamentos = [this](int e, const std::function<void(int, double&)>& f) {
        const int n = banda_.Ordem(), h = banda_.SemiBanda();
        for (int k = 1; k < h; ++k) {
            if (e + k < n) f(e + k, banda_(e, k));
            if (e - k >= 0) f(e - k, banda_(e - k, k));
        }
    };
    return m;
}

std::vector<char> TSolucaoLinear::EquacoesFixas() const {
    const int ndf = d_.ndf;
    std::vector<char> fixa(static_cast<std::size_t>(d_.NumEquacoes), 0);
    for (int r = 0; r < d_.nbn; ++r)
        for (int c = 0; c < ndf; ++c)
            if (d_.Apoios[r][1 + c] == 1.0f) fixa[Equacao(static_cast<int>(d_.Apoios[r][0]) - 1, c)] = 1;
    for (int e : semRigidez_)
        fixa[Equacao(e / ndf, e % ndf)] = 1;
    return fixa;
}

void TSolucaoLinear::CompletarPresas() {
    const std::vector<char> fixa = EquacoesFixas();
    for (Presa& p : presas_) {
        const auto fixo = [&](int c) { return fixa[Equacao(p.No, p.Base + c)] != 0; };
        // The held directions square to the fixed equations and to each other.
        double q[3][3] = {};
        int n = 0;
        const auto juntar = [&](double v[3]) {
            for (int passada = 0; passada < 2; ++passada)
                for (int k = 0; k < n; ++k) {
                    const double t = v[0] * q[0][k] + v[1] * q[1][k] + v[2] * q[2][k];
                    for (int i = 0; i < 3; ++i)
                        v[i] -= t * q[i][k];
                }
            const double norma = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if (!(norma > 1e-6) || n == 3) return false;
            for (int i = 0; i < 3; ++i)
                q[i][n] = v[i] / norma;
            ++n;
            return true;
        };
        for (int k = 0; k < p.Quantas; ++k) {
            double v[3];
            for (int i = 0; i < 3; ++i)
                v[i] = fixo(i) ? 0.0 : p.Q[i][k];
            juntar(v);
        }
        const int presas = n;
        // Then each fixed equation's own axis, then what completes the basis.
        for (const bool fixos : {true, false})
            for (int c = 0; c < 3; ++c) {
                if (fixo(c) != fixos) continue;
                double v[3] = {c == 0 ? 1.0 : 0.0, c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0};
                juntar(v);
            }
        std::copy(&q[0][0], &q[0][0] + 9, &p.Q[0][0]);
        p.Quantas = presas;
    }
    presas_.erase(std::remove_if(presas_.begin(), presas_.end(), [](const Presa& p) { return p.Quantas == 0; }),
                  presas_.end());
}

bool TSolucaoLinear::JulgarEPrender(const std::vector<int>& semRigidez, AcessoMatriz matriz, bool julgar) {
    const int ndf = d_.ndf, ns = Colunas();
    if (julgar) {
        const TJuizoLivres juizo(d_, numeracao_.NovaPosicao, numeracao_.NoOriginal);
        semRigidezNomeados_ = TJuizoLivres::SemRigidez(semRigidez, rhs_.data(), d_.NumEquacoes, ns);
        semRigidez_.clear();
        for (int e : semRigidez)
            semRigidez_.push_back(numeracao_.NoOriginal[e / ndf] * ndf + e % ndf);
        locais_ = juizo.Localizar(EquacoesFixas(), rhs_.data(), ns, d_.nec);
        bool carregado = false;
        for (const PivoNulo& p : semRigidezNomeados_)
            carregado = carregado || p.ComCarga;
        for (const LivreLocal& l : locais_)
            carregado = carregado || l.Carregado;
        // A load that moves one of them ends the run before any solution.
        if (carregado) {
            juizo.Avisar(semRigidezNomeados_, locais_, {}, {}, {}, PosicoesNaBanda(), mensagem_);
            return Falha("Há cargas em direções sem rigidez: a estrutura é um mecanismo sob essas cargas e a "
                         "análise não pode prosseguir.");
        }
        presas_.clear();
        for (const LivreLocal& l : locais_) {
            if (l.No < 0) {
                juizo.PresasDoGrupo(l.Grupo, presas_);
                continue;
            }
            // A node's move: every free direction of it, at the node.
            Presa p;
            p.No = l.No;
            for (const ModoLivre& q : l.Grupo.Base) {
                if (p.Quantas == 3) break;
                for (std::size_t i = 0; i < q.Linhas.size(); ++i)
                    p.Q[q.Linhas[i] % ndf][p.Quantas] = q.Valores[i];
                ++p.Quantas;
            }
            presas_.push_back(p);
        }
        CompletarPresas();
    }
    // Rows without stiffness: alone on a unit diagonal over no load (what was left there is
    // round-off, or ended the run), they get 0.
    std::vector<int> linhas = semRigidez;
    for (int e : semRigidez_)
        linhas.push_back(Equacao(e / ndf, e % ndf));
    for (int e : linhas) {
        matriz.Acoplamentos(e, [](int, double& v) { v = 0.0; });
        matriz.Diagonal(e) = 1.0;
        std::fill_n(&rhs_[static_cast<std::size_t>(e) * ns], ns, 0.0);
    }
    const auto equacao = [this](int no, int c) { return Equacao(no, c); };
    AplicarPresas(presas_, equacao, matriz);
    GirarPresas(presas_, equacao, rhs_.data(), ns, false);
    return !Parar();
}

bool TSolucaoLinear::ResolverSistema() {
    resolvidoPelaBanda_ = true;
    pivosNegativos_ = 0;
    bool julgar = !d_.EmSegundaOrdem;
    if (PelaEsparsa()) {
        switch (ResolverEsparsa()) {
        case FimEsparsa::Resolvido:
            return !Parar();
        case FimEsparsa::Parou:
            resolvidoPelaBanda_ = false;
            return false;
        case FimEsparsa::PelaBanda:
            break;
        }
        const bool pronta = PrepararBanda();
        if (!pronta) usarBanda_ = false;
        if (!pronta || Parar()) return false;
        julgar = false; // judged on the sparse matrix already
    }
    // The next solution tries the sparse factor again.
    struct Voltar {
        bool& usarBanda;
        ~Voltar() { usarBanda = false; }
    } voltar{usarBanda_};
    const bool segundaOrdem = d_.EmSegundaOrdem;
    const int n = banda_.Ordem(), h = banda_.SemiBanda(), ns = Colunas();
    // Rows that the elimination is sure to skip: nothing in them above its pivot limit.
    std::vector<int> semRigidez;
    {
        std::vector<char> com(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < h && i + k < n; ++k)
                if (std::fabs(banda_(i, k)) > 1e-6) com[i] = com[i + k] = 1;
        for (int i = 0; i < n; ++i)
            if (!com[i]) semRigidez.push_back(i);
    }
    if (segundaOrdem) {
        // Such a row that carries load in a cycle: the structure is unstable under the load.
        for (const PivoNulo& p : TJuizoLivres::SemRigidez(semRigidez, rhs_.data(), d_.NumEquacoes, ns))
            if (p.ComCarga) {
                pivosNegativos_ = 1;
                return !Parar();
            }
    }
    if (!JulgarEPrender(semRigidez, AcessoBanda(), julgar)) return false;
    // The progress bar follows the linear solution only; the cycles hide it.
    const bool comBarra = static_cast<bool>(mensagem_) && !segundaOrdem;
    std::vector<double> diagonal;
    if (segundaOrdem) {
        diagonal.resize(n);
        for (int i = 0; i < n; ++i)
            diagonal[i] = banda_(i, 0);
    }
    if (comBarra) {
        mensagem_("", MSG_BARRA_MAXIMO_100);
        mensagem_("0", MSG_BARRA_POSICAO);
        mensagem_("", MSG_MOSTRAR_BARRA);
    }
    OpcoesSolucao op;
    op.MolaMinima = d_.Limites.MolaMinima;
    op.Parar = terminar_;
    if (comBarra) op.Progresso = [this](int pc) { mensagem_(std::to_string(pc), MSG_BARRA_POSICAO); };
    bool parou = false;
    nulos_ = ResolverBanda(banda_, rhs_.data(), ns, op, &parou);
    if (comBarra) mensagem_("", MSG_ESCONDER_BARRA);
    if (parou) return false;
    if (segundaOrdem) {
        // Any significant negative pivot, not only an odd count of them: a square column past
        // its load has two equal modes. A free motion that the combination's load moves in this
        // cycle has no equilibrium either: the structure is unstable under it.
        for (int i = 0; i < n; ++i)
            if (banda_(i, 0) < -1e-9 * std::fabs(diagonal[i])) ++pivosNegativos_;
        for (const PivoNulo& p : nulos_)
            if (p.ComCarga) ++pivosNegativos_;
        if (pivosNegativos_ > 0) return !Parar();
        return Concluir({}, {}, {}) && !Parar();
    }
    // The mechanisms of the whole: the unloaded ones grouped as the solution took them out, then
    // the loaded ones, each group named once.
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
    // A pivot without stiffness of its own the judgement did not hold (the last one): named as
    // the rows without stiffness are.
    for (const PivoNulo& p : nulos_)
        if (!p.ComRigidez) semRigidezNomeados_.push_back({p.Equacao, p.ComCarga});
    return Concluir(livres, pivos, carregados) && !Parar();
}

bool TSolucaoLinear::Concluir(const std::vector<GrupoLivre>& globais, const std::vector<std::vector<int>>& pivos,
                              const std::vector<char>& carregados) {
    const int ns = Colunas();
    const bool linear = !d_.EmSegundaOrdem;
    // A mechanism of the whole that a load moves: no answer.
    if (linear && std::any_of(carregados.begin(), carregados.end(), [](char c) { return c != 0; })) {
        TJuizoLivres(d_, numeracao_.NovaPosicao, numeracao_.NoOriginal)
            .Avisar(semRigidezNomeados_, locais_, globais, pivos, carregados, PosicoesNaBanda(), mensagem_);
        return Falha("Há cargas em direções sem rigidez: a estrutura é um mecanismo sob essas cargas e a "
                     "análise não pode prosseguir.");
    }
    GirarPresas(presas_, [this](int no, int c) { return Equacao(no, c); }, rhs_.data(), ns, true);
    // The answer against the equations it says it solved, refined while it does not satisfy them.
    std::vector<double> r;
    int onde = -1;
    double pior = Residuo(r, onde);
    for (int passo = 0; passo < Refinamentos && pior > LimiteResiduo && !Parar(); ++passo) {
        if (!Resubstituir(r)) break;
        for (std::size_t i = 0; i < rhs_.size(); ++i)
            rhs_[i] += r[i];
        pior = Residuo(r, onde);
    }
    if (Parar()) return false;
    if (!(pior <= LimiteResiduo)) {
        const int ndf = d_.ndf, e = onde / ns;
        char t[32];
        std::snprintf(t, sizeof t, "%.1e", pior);
        std::string parte = t;
        std::replace(parte.begin(), parte.end(), '.', ',');
        return Falha("A solução do sistema de equações não satisfaz o equilíbrio do nó " +
                     std::to_string(numeracao_.NoOriginal[e / ndf] + 1) + " na direção " + NomeComponente(e % ndf) +
                     " (resíduo de " + parte + " do que atua ali): a análise não pode prosseguir.");
    }
    if (linear) {
        const TJuizoLivres juizo(d_, numeracao_.NovaPosicao, numeracao_.NoOriginal);
        juizo.Avisar(semRigidezNomeados_, locais_, globais, pivos, carregados, PosicoesNaBanda(), mensagem_);
        // The cycles hold every free motion that no load moves, the mechanisms of the whole with
        // them, as supports would.
        for (const GrupoLivre& g : globais)
            juizo.PresasDoGrupo(g, presas_);
        CompletarPresas();
    }
    return true;
}

double TSolucaoLinear::Residuo(std::vector<double>& r, int& onde) const {
    const int n = d_.NumEquacoes, ns = Colunas(), nec = d_.nec, ndf = d_.ndf, gb = d_.GrausBarra;
    r.assign(static_cast<std::size_t>(n) * ns, 0.0);
    std::vector<double> escala(r.size(), 0.0);
    // The loads as given (the prescribed displacements' column has none).
    for (int no = 0; no < d_.nn; ++no)
        for (int c = 0; c < ndf; ++c)
            for (int s = 0; s < nec; ++s) {
                const std::size_t i = static_cast<std::size_t>(Equacao(no, c)) * ns + s;
                r[i] = cargasAplicadas_[no * ndf + c][s];
                escala[i] = std::fabs(r[i]);
            }
    // Less what each bar takes.
    MatrizBarra kg, rot;
    int eq[MaxGrausBarra];
    for (int b = 0; b < d_.ne; ++b) {
        if (MatrizGlobalBarra(d_, b, kg, rot) != FalhaBarra::Nenhuma) continue;
        for (int i = 0; i < gb; ++i)
            eq[i] = Equacao(d_.NoBarra(b, i / ndf), i % ndf);
        for (int s = 0; s < ns; ++s)
            for (int i = 0; i < gb; ++i) {
                double t = 0.0, a = 0.0;
                for (int j = 0; j < gb; ++j) {
                    const double v = kg[i][j] * rhs_[static_cast<std::size_t>(eq[j]) * ns + s];
                    t += v;
                    a += std::fabs(v);
                }
                r[static_cast<std::size_t>(eq[i]) * ns + s] -= t;
                escala[static_cast<std::size_t>(eq[i]) * ns + s] += a;
            }
    }
    // And each spring.
    for (const auto& mola : d_.ApoiosElasticos) {
        const int no = static_cast<int>(mola[0]);
        for (int c = 0; c < ndf; ++c) {
            const double k = mola[1 + c];
            if (std::fabs(k - 1.0) <= 1e-4) continue;
            for (int s = 0; s < ns; ++s) {
                const std::size_t i = static_cast<std::size_t>(Equacao(no, c)) * ns + s;
                r[i] -= k * rhs_[i];
                escala[i] += std::fabs(k * rhs_[i]);
            }
        }
    }
    // What holds takes what lies along it: the supports and rows without stiffness all of theirs,
    // a hold its own direction's part.
    const std::vector<char> fixa = EquacoesFixas();
    for (int e = 0; e < n; ++e)
        if (fixa[e]) std::fill_n(&r[static_cast<std::size_t>(e) * ns], ns, 0.0);
    for (const Presa& p : presas_)
        for (int s = 0; s < ns; ++s) {
            double v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = r[static_cast<std::size_t>(Equacao(p.No, p.Base + k)) * ns + s];
            for (int k = 0; k < p.Quantas; ++k) {
                const double t = v[0] * p.Q[0][k] + v[1] * p.Q[1][k] + v[2] * p.Q[2][k];
                for (int i = 0; i < 3; ++i)
                    v[i] -= t * p.Q[i][k];
            }
            for (int k = 0; k < 3; ++k)
                r[static_cast<std::size_t>(Equacao(p.No, p.Base + k)) * ns + s] = v[k];
        }
    // Each equation against what meets there, and against a part of the largest of those, so that
    // an equation where next to nothing meets is not judged on round-off alone.
    std::vector<double> maior(static_cast<std::size_t>(ns), 0.0);
    for (std::size_t i = 0; i < r.size(); ++i)
        maior[i % ns] = std::max(maior[i % ns], escala[i]);
    double pior = 0.0;
    onde = -1;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double base = escala[i] + 1e-6 * maior[i % ns];
        if (!(base > 0.0)) continue;
        const double parte = std::fabs(r[i]) / base;
        if (!(parte <= pior)) {
            pior = std::isfinite(parte) ? parte : std::numeric_limits<double>::infinity();
            onde = static_cast<int>(i);
        }
    }
    return pior;
}

bool TSolucaoLinear::Resubstituir(std::vector<double>& f) {
    const int ns = Colunas();
    if (f.size() != static_cast<std::size_t>(d_.NumEquacoes) * ns) return false;
    const std::vector<char> fixa = EquacoesFixas();
    for (int e = 0; e < d_.NumEquacoes; ++e)
        if (fixa[e]) std::fill_n(&f[static_cast<std::size_t>(e) * ns], ns, 0.0);
    const auto equacao = [this](int no, int c) { return Equacao(no, c); };
    GirarPresas(presas_, equacao, f.data(), ns, false);
    if (!resolvidoPelaBanda_) {
        if (!esparsa_ || !esparsa_->ResolverComFator(f.data(), ns)) return false;
    } else {
        if (banda_.Ordem() != d_.NumEquacoes) return false;
        SubstituirBanda(banda_, f.data(), ns, nulos_);
    }
    GirarPresas(presas_, equacao, f.data(), ns, true);
    return true;
}

bool TSolucaoLinear::ResolverDeNovo(std::vector<double>& f) {
    return Resubstituir(f);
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
