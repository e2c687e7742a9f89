#include "tr_Esparsa.h"

#include "tr_Banda.h"

#include <SuiteSparse_config.h>
#include <cholmod.h>
#include <dlfcn.h>
#include <omp.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <numeric>
#include <unordered_map>

namespace segora {

// A pivot the band would skip (not above 1e-6), or one that only round-off keeps positive, is
// an equation where the structure moves freely: the factor holds it.
constexpr double PivoMinimo = 1e-6;
constexpr double PivoRelativoMinimo = 1e-12;

// Below this a factor takes milliseconds, less than waking a team of threads.
constexpr double OperacoesParaThreads = 1e9;

int ThreadsFatoracao(double operacoes, int nucleos, double carga) {
    if (!(operacoes >= OperacoesParaThreads) || nucleos <= 1 || !(carga >= 0.0)) return 1;
    const long ociosos = std::lround(nucleos - carga);
    return static_cast<int>(std::clamp<long>(ociosos, 1, nucleos));
}

namespace {

// The machine's load average over the last minute; negative when it cannot be read.
double CargaMaquina() {
    double carga = -1.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &carga) != 1) carga = -1.0;
        std::fclose(f);
    }
    return carga;
}

// Cores this process may run on, never more than the machine has on line.
int NucleosDisponiveis() {
    const long maquina = sysconf(_SC_NPROCESSORS_ONLN);
    int nucleos = maquina > 0 ? static_cast<int>(maquina) : 1;
    cpu_set_t permitidos;
    if (sched_getaffinity(0, sizeof permitidos, &permitidos) == 0)
        nucleos = std::min(nucleos, std::max(1, CPU_COUNT(&permitidos)));
    return nucleos;
}

// The BLAS's own thread count, looked up at run time: a BLAS other than OpenBLAS has no such
// call and keeps its own choice. The library may sit in a group loaded without global symbols,
// so it is also asked for by its names, without loading it.
void ThreadsBlas(int n) {
    using NumeroThreads = void (*)(int);
    static const NumeroThreads definir = [] {
        void* f = dlsym(RTLD_DEFAULT, "openblas_set_num_threads");
        for (const char* nome : {"libopenblas.so.0", "libblas.so.3"}) {
            if (f) break;
            if (void* h = dlopen(nome, RTLD_NOW | RTLD_NOLOAD)) {
                f = dlsym(h, "openblas_set_num_threads");
                dlclose(h);
            }
        }
        return reinterpret_cast<NumeroThreads>(f);
    }();
    if (definir) definir(n);
}

bool ThreadsDoAmbiente() {
    static const bool dado = [] {
        const char* v = std::getenv("OPENBLAS_NUM_THREADS");
        return v && *v;
    }();
    return dado;
}

// CHOLMOD's large blocks (the factor's values, its update buffers) are cleared and first touched
// page by page: on 4 KB pages that is about half of a factorization. Blocks of 2 MB and more go
// on 2 MB boundaries, advised for huge pages; memory from posix_memalign is freed and resized by
// plain free and realloc, so those stay as they were.
constexpr std::size_t PaginaGrande = std::size_t{2} << 20;

void* AlocarGrande(std::size_t bytes) {
    void* p = nullptr;
    if (posix_memalign(&p, PaginaGrande, bytes) != 0) return nullptr;
    // Only the whole huge pages inside the block, which starts on one; where the system gives
    // none the advice fails and the pages stay ordinary.
    if (const std::size_t inteiras = bytes & ~(PaginaGrande - 1)) ::madvise(p, inteiras, MADV_HUGEPAGE);
    return p;
}

void* AlocarCholmod(std::size_t bytes) {
    return bytes >= PaginaGrande ? AlocarGrande(bytes) : std::malloc(bytes);
}

void* AlocarZeradoCholmod(std::size_t n, std::size_t tamanho) {
    if (tamanho != 0 && n > SIZE_MAX / tamanho) return nullptr;
    const std::size_t bytes = n * tamanho;
    if (bytes < PaginaGrande) return std::calloc(n, tamanho);
    void* p = AlocarGrande(bytes);
    if (p) std::memset(p, 0, bytes); // after the advice, so the pages come in huge
    return p;
}

// Set once, before CHOLMOD's first use in the process: its allocation goes through these
// process-wide pointers.
void LigarAlocacaoCholmod() {
    static const bool ligado = [] {
        SuiteSparse_config.malloc_func = AlocarCholmod;
        SuiteSparse_config.calloc_func = AlocarZeradoCholmod;
        return true;
    }();
    (void)ligado;
}

// Our arrays seen as CHOLMOD's matrix: nothing is copied, and CHOLMOD never frees them.
cholmod_sparse Vista(int n, std::vector<long>& colunas, std::vector<long>& linhas, std::vector<double>& x) {
    cholmod_sparse A{};
    A.nrow = A.ncol = static_cast<std::size_t>(n);
    A.nzmax = x.size();
    A.p = colunas.data();
    A.i = linhas.data();
    A.x = x.data();
    A.stype = 1;
    A.itype = CHOLMOD_LONG;
    A.xtype = CHOLMOD_REAL;
    A.dtype = CHOLMOD_DOUBLE;
    A.sorted = 1;
    A.packed = 1;
    return A;
}

} // namespace

struct MatrizEsparsa::Cholmod {
    cholmod_common c{};
    cholmod_factor* L = nullptr;
    // The solve's answer and work space, kept from one solve to the next: CHOLMOD reuses them
    // while their size fits, so a run of single columns allocates them once.
    cholmod_dense *X = nullptr, *Y = nullptr, *E = nullptr;
    bool iniciado = false;
    Cholmod() {
        // CHOLMOD asks for a fixed team of threads around every supernode's small copies; forking
        // them costs more than the copies, and far more on a busy machine. The factor's work is
        // in the BLAS, whose threads are its own.
        omp_set_max_active_levels(0);
        LigarAlocacaoCholmod();
        iniciado = cholmod_l_start(&c) != 0;
        // Errors are ours to tell, in the program's words.
        c.print = 0;
        c.error_handler = nullptr;
        c.supernodal = CHOLMOD_SUPERNODAL;
        c.quick_return_if_not_posdef = 1;
        c.nmethods = 1;
        c.method[0].ordering = CHOLMOD_METIS;
        c.postorder = 1;
    }
    ~Cholmod() {
        for (cholmod_dense** d : {&X, &Y, &E})
            if (*d) cholmod_l_free_dense(d, &c);
        if (L) cholmod_l_free_factor(&L, &c);
        if (iniciado) cholmod_l_finish(&c);
    }
    bool SemMemoria() const { return c.status == CHOLMOD_OUT_OF_MEMORY || c.status == CHOLMOD_TOO_LARGE; }
};

MatrizEsparsa::MatrizEsparsa() = default;
MatrizEsparsa::~MatrizEsparsa() = default;

bool MatrizEsparsa::Estruturar(int nos, int ndf, const std::vector<std::pair<int, int>>& barras) {
    try {
        cm_ = std::make_unique<Cholmod>();
        if (!cm_->iniciado) return false;
        n_ = nos * ndf;
        ndf_ = ndf;
        barras_ = barras;
        // Each node's neighbours numbered below it, ascending, without repeats.
        std::vector<long> inicio(static_cast<std::size_t>(nos) + 1, 0);
        for (const auto& [a, b] : barras)
            if (a != b) ++inicio[std::max(a, b) + 1];
        for (int i = 0; i < nos; ++i)
            inicio[i + 1] += inicio[i];
        std::vector<int> vizinhos(static_cast<std::size_t>(inicio[nos]));
        {
            std::vector<long> pos(inicio.begin(), inicio.end() - 1);
            for (const auto& [a, b] : barras)
                if (a != b) vizinhos[pos[std::max(a, b)]++] = std::min(a, b);
        }
        menores_.assign(nos, 0);
        std::vector<long> inicioUnico(static_cast<std::size_t>(nos) + 1, 0);
        long escrito = 0;
        for (int i = 0; i < nos; ++i) {
            const auto b = vizinhos.begin() + inicio[i], e = vizinhos.begin() + inicio[i + 1];
            std::sort(b, e);
            const auto fim = std::unique(b, e);
            inicioUnico[i] = escrito;
            for (auto it = b; it != fim; ++it)
                vizinhos[escrito++] = *it;
            menores_[i] = fim - b;
        }
        inicioUnico[nos] = escrito;
        vizinhos.resize(escrito);

        posicaoBarra_.assign(barras.size(), 0);
        for (std::size_t k = 0; k < barras.size(); ++k) {
            const auto [a, b] = barras[k];
            if (a == b) continue;
            const int maior = std::max(a, b), menor = std::min(a, b);
            const auto ini = vizinhos.begin() + inicioUnico[maior],
                       fim = vizinhos.begin() + inicioUnico[maior + 1];
            posicaoBarra_[k] = static_cast<int>(std::lower_bound(ini, fim, menor) - ini);
        }

        // Column (node, c): the lower neighbours' ndf rows each, then the node's own rows 0..c.
        colunas_.assign(static_cast<std::size_t>(n_) + 1, 0);
        for (int no = 0; no < nos; ++no)
            for (int c = 0; c < ndf; ++c)
                colunas_[no * ndf + c + 1] = colunas_[no * ndf + c] + menores_[no] * ndf + c + 1;
        linhas_.resize(colunas_[n_]);
        diagonal_.resize(n_);
        for (int no = 0; no < nos; ++no)
            for (int c = 0; c < ndf; ++c) {
                const int j = no * ndf + c;
                long p = colunas_[j];
                for (long v = inicioUnico[no]; v < inicioUnico[no + 1]; ++v)
                    for (int r = 0; r < ndf; ++r)
                        linhas_[p++] = static_cast<long>(vizinhos[v]) * ndf + r;
                for (int r = 0; r <= c; ++r)
                    linhas_[p++] = static_cast<long>(no) * ndf + r;
                diagonal_[j] = p - 1;
            }
        x_.assign(linhas_.size(), 0.0);

        // Each equation's entries to the right of the diagonal, for the supports.
        inicioLinha_.assign(static_cast<std::size_t>(n_) + 1, 0);
        for (long p = 0; p < colunas_[n_]; ++p)
            ++inicioLinha_[linhas_[p] + 1];
        for (int j = 0; j < n_; ++j)
            --inicioLinha_[j + 1]; // the diagonal
        for (int j = 0; j < n_; ++j)
            inicioLinha_[j + 1] += inicioLinha_[j];
        posLinha_.resize(inicioLinha_[n_]);
        std::vector<long> pos(inicioLinha_.begin(), inicioLinha_.end() - 1);
        for (int j = 0; j < n_; ++j)
            for (long p = colunas_[j]; p < diagonal_[j]; ++p)
                posLinha_[pos[linhas_[p]]++] = p;
    } catch (const std::bad_alloc&) {
        return false; // the caller drops the half-built pattern
    }
    return true;
}

void MatrizEsparsa::Zerar() {
    std::fill(x_.begin(), x_.end(), 0.0);
}

void MatrizEsparsa::SomarBarra(int barra, const MatrizBarra& k) {
    const auto [a, b] = barras_[barra];
    const int n = 2 * ndf_;
    long eq[MaxGrausBarra];
    for (int i = 0; i < n; ++i)
        eq[i] = static_cast<long>(i < ndf_ ? a : b) * ndf_ + i % ndf_;
    const long bloco = static_cast<long>(posicaoBarra_[barra]) * ndf_;
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            if (k[i][j] == 0.0) continue;
            const long r = std::min(eq[i], eq[j]), c = std::max(eq[i], eq[j]);
            const long noR = r / ndf_, noC = c / ndf_;
            const long p = colunas_[c] + (noR == noC ? menores_[noC] * ndf_ : bloco) + r % ndf_;
            x_[p] += k[i][j];
        }
}

void MatrizEsparsa::ParaCadaAcoplamento(int e, const std::function<void(int, double&)>& f) {
    for (long p = colunas_[e]; p < diagonal_[e]; ++p)
        f(static_cast<int>(linhas_[p]), x_[p]);
    for (long q = inicioLinha_[e]; q < inicioLinha_[e + 1]; ++q) {
        const long p = posLinha_[q];
        // The column of entry p: the last column start not beyond it.
        const long c = std::upper_bound(colunas_.begin(), colunas_.end(), p) - colunas_.begin() - 1;
        f(static_cast<int>(c), x_[p]);
    }
}

double MatrizEsparsa::Valor(int i, int j) const {
    const long r = std::min(i, j), c = std::max(i, j);
    const auto inicio = linhas_.begin() + colunas_[c], fim = linhas_.begin() + colunas_[c + 1];
    const auto it = std::lower_bound(inicio, fim, r);
    return it != fim && *it == r ? x_[it - linhas_.begin()] : 0.0;
}

void MatrizEsparsa::Somar(int i, int j, double v) {
    const long r = std::min(i, j), c = std::max(i, j);
    const auto inicio = linhas_.begin() + colunas_[c], fim = linhas_.begin() + colunas_[c + 1];
    const auto it = std::lower_bound(inicio, fim, r);
    if (it != fim && *it == r) x_[it - linhas_.begin()] += v;
}

void MatrizEsparsa::Prender(const std::vector<ModoLivre>& modos) {
    for (const ModoLivre& modo : modos) {
        if (modo.Linhas.empty() || modo.Valores.size() != modo.Linhas.size()) continue;
        const int e = modo.Linhas.front();
        if (e < 0 || e >= n_ || modo.Valores.front() != 1.0) continue;
        ModoLivre arrasto;
        for (std::size_t i = 1; i < modo.Linhas.size(); ++i) {
            if (modo.Linhas[i] < 0 || modo.Linhas[i] >= n_) continue;
            arrasto.Linhas.push_back(modo.Linhas[i]);
            arrasto.Valores.push_back(-modo.Valores[i]);
        }
        aPrender_.push_back({e, std::move(arrasto)});
    }
}

void MatrizEsparsa::Segurar(std::vector<int> equacoes) {
    equacoes.erase(std::remove_if(equacoes.begin(), equacoes.end(), [&](int e) { return e < 0 || e >= n_; }),
                   equacoes.end());
    std::sort(equacoes.begin(), equacoes.end());
    equacoes.erase(std::unique(equacoes.begin(), equacoes.end()), equacoes.end());
    seguras_ = std::move(equacoes);
}

std::vector<int> MatrizEsparsa::EquacoesSemRigidez(double limite, bool& finita) const {
    finita = true;
    std::vector<char> comRigidez(n_, 0);
    for (int j = 0; j < n_; ++j)
        for (long p = colunas_[j]; p < colunas_[j + 1]; ++p) {
            const double v = x_[p];
            if (!std::isfinite(v)) finita = false;
            if (!(std::fabs(v) > limite)) continue;
            comRigidez[j] = comRigidez[linhas_[p]] = 1;
        }
    std::vector<int> sem;
    for (int j = 0; j < n_; ++j)
        if (!comRigidez[j]) sem.push_back(j);
    return sem;
}

std::size_t MatrizEsparsa::Bytes() const {
    std::size_t b = (colunas_.capacity() + linhas_.capacity() + diagonal_.capacity() + menores_.capacity() +
                     inicioLinha_.capacity() + posLinha_.capacity()) *
                        sizeof(long) +
                    x_.capacity() * sizeof(double) + posicaoBarra_.capacity() * sizeof(int) +
                    barras_.capacity() * sizeof(std::pair<int, int>);
    for (const ModoLivre& a : arrasto_)
        b += a.Linhas.capacity() * sizeof(int) + a.Valores.capacity() * sizeof(double);
    if (cm_) b += cm_->c.memory_usage;
    return b;
}

bool MatrizEsparsa::Ordenar() {
    cholmod_common& c = cm_->c;
    cholmod_sparse A = Vista(n_, colunas_, linhas_, x_);
    cm_->L = cholmod_l_analyze(&A, &c);
    if (!cm_->L && !cm_->SemMemoria()) {
        // A CHOLMOD built without METIS: its own minimum-degree ordering.
        c.method[0].ordering = CHOLMOD_AMD;
        cm_->L = cholmod_l_analyze(&A, &c);
    }
    return cm_->L != nullptr;
}

double MatrizEsparsa::OperacoesFator() {
    if (!cm_ || n_ == 0) return -1.0;
    if (!cm_->L && !Ordenar()) return -1.0;
    return cm_->c.fl;
}

MatrizEsparsa::Fator MatrizEsparsa::Fatorar(std::vector<int>& presas, double desvio) {
    cholmod_common& c = cm_->c;
    const auto presa = [&](int e) { return std::binary_search(presas.begin(), presas.end(), e); };
    // A held equation: its couplings set aside and a unit pivot while the factor is made, then
    // put back (in reverse, so that an entry two held equations share gets its own value).
    std::vector<std::pair<long, double>> guardados;
    const auto guardar = [&](long p, double v) {
        guardados.push_back({p, x_[p]});
        x_[p] = v;
    };
    for (int e : presas) {
        for (long p = colunas_[e]; p < diagonal_[e]; ++p)
            guardar(p, 0.0);
        for (long q = inicioLinha_[e]; q < inicioLinha_[e + 1]; ++q)
            guardar(posLinha_[q], 0.0);
        guardar(diagonal_[e], 1.0);
    }
    if (desvio > 0.0)
        for (int e = 0; e < n_; ++e)
            if (!presa(e)) guardar(diagonal_[e], x_[diagonal_[e]] * (1.0 + desvio));
    cholmod_sparse A = Vista(n_, colunas_, linhas_, x_);
    ++fatoracoes_;
    cholmod_l_factorize(&A, cm_->L, &c);
    for (auto it = guardados.rbegin(); it != guardados.rend(); ++it)
        x_[it->first] = it->second;
    if (cm_->SemMemoria()) return Fator::SemMemoria;
    const cholmod_factor& L = *cm_->L;
    const long* perm = static_cast<const long*>(L.Perm);
    const auto equacao = [&](long k) { return static_cast<int>(perm ? perm[k] : k); };
    const auto prender = [&](int e) { presas.insert(std::lower_bound(presas.begin(), presas.end(), e), e); };
    if ((c.status != CHOLMOD_OK && c.status != CHOLMOD_DSMALL) || !L.is_super || L.minor < L.n)
        return Fator::NaoPositiva;
    // The pivots the band would skip, and those that only round-off keeps positive; raised, the
    // pivots of every direction the raise alone holds (a pivot that vanishes comes out about
    // the raise; one that does not, well above it).
    std::vector<long> nulas;
    const long* super = static_cast<const long*>(L.super);
    const long* pi = static_cast<const long*>(L.pi);
    const long* px = static_cast<const long*>(L.px);
    const double* lx = static_cast<const double*>(L.x);
    const double relativo = desvio > 0.0 ? 1e4 * desvio : PivoRelativoMinimo;
    // A turn that lost nearly all of its diagonal may be a free motion that the rounding of the
    // coordinates stiffens a little: held too, its system judges it.
    const bool quase = etapas_ && etapas_->QuaseLivre && ndf_ == 6;
    const double relativoGiro = quase ? std::max(relativo, QuaseNulo) : relativo;
    for (std::size_t s = 0; s < L.nsuper; ++s) {
        const long k1 = super[s], nscol = super[s + 1] - k1, nsrow = pi[s + 1] - pi[s];
        for (long j = 0; j < nscol; ++j) {
            const int e = equacao(k1 + j);
            if (presa(e)) continue;
            const double l = lx[px[s] + j + j * nsrow], pivo = l * l;
            const double r =
                e % ndf_ >= 3 || (quase && etapas_->Translacoes && (*etapas_->Translacoes)[e]) ? relativoGiro : relativo;
            if (!(pivo > PivoMinimo) || !(pivo > r * std::fabs(x_[diagonal_[e]]))) nulas.push_back(k1 + j);
        }
    }
    if (nulas.empty()) return Fator::Pronto;
    for (long k : nulas)
        prender(equacao(k));
    return PrenderNoFator(nulas) ? Fator::Pronto : Fator::DeNovo;
}

bool MatrizEsparsa::PrenderNoFator(const std::vector<long>& colunas) {
    // A pivot that vanishes leaves its column of round-off, which spreads as round-off over the
    // columns after it; emptied, the factor is then the one of the matrix with that equation
    // held (the other columns are what eliminating the rest gives either way). A pivot smaller
    // than its column's round-off squared would spread more: the factor is made again instead.
    cholmod_factor& L = *cm_->L;
    const long* super = static_cast<const long*>(L.super);
    const long* pi = static_cast<const long*>(L.pi);
    const long* px = static_cast<const long*>(L.px);
    const long* ls = static_cast<const long*>(L.s);
    const long* perm = static_cast<const long*>(L.Perm);
    double* lx = static_cast<double*>(L.x);
    const long nsuper = static_cast<long>(L.nsuper);
    std::vector<char> presa(static_cast<std::size_t>(n_), 0); // by place in the factor
    for (long k : colunas) {
        presa[k] = 1;
        const long s = std::upper_bound(super, super + nsuper + 1, k) - super - 1;
        const long j = k - super[s], nsrow = pi[s + 1] - pi[s];
        const double* coluna = lx + px[s] + j * nsrow;
        for (long i = j + 1; i < nsrow; ++i) {
            const long r = ls[pi[s] + i];
            const double d = std::fabs(x_[diagonal_[perm ? perm[r] : r]]);
            if (!(coluna[i] * coluna[i] <= 1e-12 * d)) return false;
        }
    }
    for (long s = 0; s < nsuper; ++s) {
        const long nscol = super[s + 1] - super[s], nsrow = pi[s + 1] - pi[s];
        double* bloco = lx + px[s];
        for (long i = 0; i < nsrow; ++i) {
            if (!presa[ls[pi[s] + i]]) continue;
            // Its row in the columns before it; its own column, when it is one of this block's.
            for (long j = 0; j < std::min(i, nscol); ++j)
                bloco[i + j * nsrow] = 0.0;
            if (i < nscol) {
                bloco[i + i * nsrow] = 1.0;
                for (long r = i + 1; r < nsrow; ++r)
                    bloco[r + i * nsrow] = 0.0;
            }
        }
    }
    return true;
}

bool MatrizEsparsa::AplicarFator(double* b, int colunas) {
    cholmod_common& c = cm_->c;
    cholmod_dense B{};
    B.nrow = static_cast<std::size_t>(n_);
    B.ncol = static_cast<std::size_t>(colunas);
    B.nzmax = B.nrow * B.ncol;
    B.d = B.nrow;
    B.x = b;
    B.xtype = CHOLMOD_REAL;
    B.dtype = CHOLMOD_DOUBLE;
    const bool ok = cholmod_l_solve2(CHOLMOD_A, cm_->L, &B, nullptr, &cm_->X, nullptr, &cm_->Y, &cm_->E, &c) != 0;
    if (ok) std::copy_n(static_cast<const double*>(cm_->X->x), B.nzmax, b);
    return ok;
}

bool MatrizEsparsa::AplicarPresa(double* b, int colunas) {
    if (desvio_ == 0.0) return AplicarFator(b, colunas);
    // The raise is a part in 1e10 of each diagonal: each step takes the error down by about
    // that against the softest direction's own part of its diagonal, until what is left is the
    // round-off of the residual. Settled when a step changes a part in 1e14, or when it no
    // longer halves what the step before changed and that was below a part in 1e10.
    constexpr int Passos = 30;
    const std::size_t n = static_cast<std::size_t>(n_) * colunas;
    std::vector<double> dado(b, b + n), r(n), antes(static_cast<std::size_t>(colunas), 1.0);
    if (!AplicarFator(b, colunas)) return false;
    for (int passo = 0; passo < Passos; ++passo) {
        MultiplicarPresa(b, r.data(), colunas);
        for (std::size_t i = 0; i < n; ++i)
            r[i] = dado[i] - r[i];
        if (!AplicarFator(r.data(), colunas)) return false;
        bool assentou = true;
        for (int c = 0; c < colunas; ++c) {
            const double* y = b + static_cast<std::size_t>(c) * n_;
            const double* d = r.data() + static_cast<std::size_t>(c) * n_;
            double maiorY = 0.0, maiorD = 0.0;
            for (int i = 0; i < n_; ++i) {
                maiorY = std::max(maiorY, std::fabs(y[i]));
                maiorD = std::max(maiorD, std::fabs(d[i]));
            }
            const double parte = maiorY > 0.0 ? maiorD / maiorY : (maiorD > 0.0 ? 1.0 : 0.0);
            assentou = assentou && (parte <= 1e-14 || (parte > 0.5 * antes[c] && antes[c] <= 1e-10));
            antes[c] = parte;
        }
        for (std::size_t i = 0; i < n; ++i)
            b[i] += r[i];
        if (assentou) return true;
    }
    return false;
}

void MatrizEsparsa::MultiplicarPresa(const double* v, double* out, int colunas) const {
    std::fill(out, out + static_cast<std::size_t>(n_) * colunas, 0.0);
    for (int j = 0; j < n_; ++j) {
        if (presa_[j]) {
            for (int c = 0; c < colunas; ++c)
                out[static_cast<std::size_t>(c) * n_ + j] += v[static_cast<std::size_t>(c) * n_ + j];
            continue;
        }
        for (long p = colunas_[j]; p < colunas_[j + 1]; ++p) {
            const long i = linhas_[p];
            const double a = x_[p];
            if (a == 0.0 || presa_[i]) continue;
            for (int c = 0; c < colunas; ++c) {
                const std::size_t k = static_cast<std::size_t>(c) * n_;
                out[k + i] += a * v[k + j];
                if (i != j) out[k + j] += a * v[k + i];
            }
        }
    }
}

bool MatrizEsparsa::PrepararPresas(std::vector<std::pair<int, ModoLivre>> conhecidos) {
    arrasto_.clear();
    gruposPresas_.clear();
    livres_.clear();
    negativos_ = 0;
    quaseLivres_ = 0;
    const int m = static_cast<int>(presas_.size());
    if (m == 0) return true;
    // Each held equation's column of the matrix: its couplings with the others held apart.
    std::vector<int> indice(static_cast<std::size_t>(n_), -1);
    for (int k = 0; k < m; ++k)
        indice[presas_[k]] = k;
    std::vector<std::vector<std::pair<int, double>>> coluna(static_cast<std::size_t>(m));
    std::vector<double> s(static_cast<std::size_t>(m) * m, 0.0), proprio(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
        const int e = presas_[k];
        proprio[k] = x_[diagonal_[e]];
        s[static_cast<std::size_t>(k) * m + k] = proprio[k];
        ParaCadaAcoplamento(e, [&](int outra, double& v) {
            if (v == 0.0) return;
            if (indice[outra] >= 0)
                s[static_cast<std::size_t>(k) * m + indice[outra]] += v;
            else
                coluna[k].push_back({outra, v});
        });
    }
    // What each drags along (the factor's answer to its column, held equations at 0), and their
    // system: the stiffness left along each held equation's motion once the rest follows it.
    // A motion known free before the factor (a twist found from the bars, moving no other held
    // equation) drags what it moves itself, and needs no solution, where the matrix does no work
    // along that motion as the band would judge a pivot (the matrix is positive semidefinite, so
    // no work means no force anywhere). A weak spring that holds it after all makes work: its
    // drag is then solved for like any other's.
    // An equation held as a support takes no part in the system: it stays at zero, dragging nothing.
    const ModoLivre nenhum;
    std::vector<char> segura(static_cast<std::size_t>(m), 0);
    for (int k = 0; k < m; ++k)
        segura[k] = std::binary_search(seguras_.begin(), seguras_.end(), presas_[k]);
    std::vector<const ModoLivre*> conhecido(static_cast<std::size_t>(m), nullptr);
    for (int k = 0; k < m; ++k)
        if (segura[k]) conhecido[k] = &nenhum;
    for (const auto& [e, arrasto] : conhecidos) {
        const bool alheio =
            std::any_of(arrasto.Linhas.begin(), arrasto.Linhas.end(), [&](int i) { return indice[i] >= 0; });
        if (alheio || indice[e] < 0 || segura[indice[e]]) continue;
        // The motion: 1 at e, less the drag elsewhere.
        std::vector<int> linhas{e};
        std::vector<double> u{1.0};
        for (std::size_t i = 0; i < arrasto.Linhas.size(); ++i) {
            linhas.push_back(arrasto.Linhas[i]);
            u.push_back(-arrasto.Valores[i]);
        }
        double trabalho = 0.0;
        for (std::size_t i = 0; i < linhas.size(); ++i)
            for (std::size_t j = 0; j < linhas.size(); ++j)
                trabalho += u[i] * u[j] * Valor(linhas[i], linhas[j]);
        if (!(std::fabs(trabalho) > PivoMinimo) ||
            !(std::fabs(trabalho) > PivoRelativoMinimo * proprio[indice[e]]))
            conhecido[indice[e]] = &arrasto;
    }
    std::vector<int> resolver;
    for (int k = 0; k < m; ++k)
        if (!conhecido[k]) resolver.push_back(k);
    constexpr int Bloco = 32;
    arrasto_.assign(static_cast<std::size_t>(m), {});
    std::vector<double> b;
    // A free motion drags its own few equations along; held equations whose answers spread over
    // the whole structure, past what the factor itself holds, are left to the band.
    const double guardaveis = std::max(1e7, cm_->c.lnz);
    double guardados = 0.0;
    for (int k = 0; k < m; ++k) {
        if (!conhecido[k]) continue;
        arrasto_[k] = *conhecido[k];
        guardados += static_cast<double>(arrasto_[k].Linhas.size());
    }
    for (std::size_t r0 = 0; r0 < resolver.size(); r0 += Bloco) {
        const int nb = static_cast<int>(std::min<std::size_t>(Bloco, resolver.size() - r0));
        b.assign(static_cast<std::size_t>(n_) * nb, 0.0);
        for (int j = 0; j < nb; ++j)
            for (const auto& [i, v] : coluna[resolver[r0 + j]])
                b[static_cast<std::size_t>(j) * n_ + i] = v;
        if (!AplicarPresa(b.data(), nb)) return false;
        for (int j = 0; j < nb; ++j) {
            double* z = b.data() + static_cast<std::size_t>(j) * n_;
            for (int e : presas_)
                z[e] = 0.0;
            for (int k = 0; k < m; ++k) {
                double t = 0.0;
                for (const auto& [i, v] : coluna[k])
                    t += v * z[i];
                s[static_cast<std::size_t>(k) * m + resolver[r0 + j]] -= t;
            }
            double maior = 0.0;
            for (int i = 0; i < n_; ++i)
                maior = std::max(maior, std::fabs(z[i]));
            ModoLivre& a = arrasto_[resolver[r0 + j]];
            for (int i = 0; i < n_; ++i)
                if (std::fabs(z[i]) > 1e-15 * maior) {
                    a.Linhas.push_back(i);
                    a.Valores.push_back(z[i]);
                }
            guardados += static_cast<double>(a.Linhas.size());
            if (guardados > guardaveis) return false;
        }
    }
    // A known motion has no force anywhere along it: its row and column of the system are nothing.
    for (int k = 0; k < m; ++k)
        if (conhecido[k])
            for (int j = 0; j < m; ++j)
                s[static_cast<std::size_t>(k) * m + j] = s[static_cast<std::size_t>(j) * m + k] = 0.0;
    for (int k = 0; k < m; ++k)
        for (int l = k + 1; l < m; ++l) {
            double& a = s[static_cast<std::size_t>(k) * m + l];
            double& c = s[static_cast<std::size_t>(l) * m + k];
            a = c = 0.5 * (a + c);
        }
    // The motion of each held equation (the unit there, less what it drags along); those that
    // share equations are solved together.
    std::vector<ModoLivre> modos(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
        if (segura[k]) continue; // no motion: in no group
        const ModoLivre& a = arrasto_[k];
        double maior = 1.0;
        for (double v : a.Valores)
            maior = std::max(maior, std::fabs(v));
        modos[k].Linhas.push_back(presas_[k]);
        modos[k].Valores.push_back(1.0);
        for (std::size_t i = 0; i < a.Linhas.size(); ++i)
            if (std::fabs(a.Valores[i]) > 1e-10 * maior) {
                modos[k].Linhas.push_back(a.Linhas[i]);
                modos[k].Valores.push_back(-a.Valores[i]);
            }
    }
    // Solved together too: held equations that the system couples though their motions share
    // none (two neighbours of a line held across it, coupled along it by the bar between them);
    // apart, that coupling would be lost.
    std::vector<ModoLivre> ligados = modos;
    for (int k = 0; k < m; ++k)
        for (int l = 0; l < m; ++l) {
            const double a = s[static_cast<std::size_t>(k) * m + l];
            if (l != k && !segura[k] && !segura[l] && a != 0.0 &&
                std::fabs(a) > 1e-14 * std::sqrt(std::fabs(s[static_cast<std::size_t>(k) * m + k] *
                                                          s[static_cast<std::size_t>(l) * m + l])))
                ligados[k].Linhas.push_back(presas_[l]);
        }
    std::vector<ModoLivre> nulos;
    std::vector<int> quase; // those of nulos found nearly free
    std::vector<double> y(static_cast<std::size_t>(n_), 0.0);
    std::vector<int> tocadas;
    for (const GrupoLivre& g : AgruparModos(ligados, false)) {
        GrupoPresas gp;
        gp.Indices = g.Origens;
        const int q = static_cast<int>(gp.Indices.size());
        std::vector<double> sub(static_cast<std::size_t>(q) * q);
        for (int a = 0; a < q; ++a)
            for (int c = 0; c < q; ++c)
                sub[static_cast<std::size_t>(a) * q + c] =
                    s[static_cast<std::size_t>(gp.Indices[a]) * m + gp.Indices[c]];
        AutovaloresSimetrica(q, std::move(sub), gp.Valores, gp.Vetores);
        gp.Rigido.assign(static_cast<std::size_t>(q), 1);
        // The motion of direction p: the held equations' motions combined as the eigenvector says.
        const auto movimento = [&](int p) {
            tocadas.clear();
            for (int a = 0; a < q; ++a) {
                const double v = gp.Vetores[static_cast<std::size_t>(a) * q + p];
                const ModoLivre& modo = modos[gp.Indices[a]];
                for (std::size_t i = 0; i < modo.Linhas.size(); ++i) {
                    if (y[modo.Linhas[i]] == 0.0) tocadas.push_back(modo.Linhas[i]);
                    y[modo.Linhas[i]] += v * modo.Valores[i];
                }
            }
            std::sort(tocadas.begin(), tocadas.end());
            tocadas.erase(std::unique(tocadas.begin(), tocadas.end()), tocadas.end());
            double maior = 0.0;
            for (int i : tocadas)
                maior = std::max(maior, std::fabs(y[i]));
            ModoLivre mov;
            for (int i : tocadas) {
                if (std::fabs(y[i]) > 1e-13 * maior) {
                    mov.Linhas.push_back(i);
                    mov.Valores.push_back(y[i]);
                }
                y[i] = 0.0;
            }
            return mov;
        };
        for (int p = 0; p < q; ++p) {
            // Against the held equations' own stiffness, as the band judges a pivot against
            // its row's diagonal.
            double escala = 0.0;
            for (int a = 0; a < q; ++a) {
                const double v = gp.Vetores[static_cast<std::size_t>(a) * q + p];
                escala += v * v * std::fabs(proprio[gp.Indices[a]]);
            }
            const double lambda = gp.Valores[p];
            if (!(std::fabs(lambda) > PivoMinimo) || !(std::fabs(lambda) > PivoRelativoMinimo * escala)) {
                gp.Rigido[p] = 0;
                nulos.push_back(movimento(p));
                continue;
            }
            // Nearly without stiffness: free when the rounding of the coordinates accounts for
            // what it has. A translation against its node's stiffest: a node's move across a line
            // nearly along Y has a Dy of little stiffness itself, of which the rounding's part is
            // more than QuaseNulo.
            double escalaNo = 0.0;
            for (int a = 0; a < q; ++a) {
                const double v = gp.Vetores[static_cast<std::size_t>(a) * q + p];
                const int e = presas_[gp.Indices[a]];
                double d = std::fabs(proprio[gp.Indices[a]]);
                if (ndf_ == 6 && e % 6 < 3)
                    for (int c = 0; c < 3; ++c)
                        d = std::max(d, std::fabs(x_[diagonal_[e - e % 6 + c]]));
                escalaNo += v * v * d;
            }
            if (etapas_ && etapas_->QuaseLivre && std::fabs(lambda) <= QuaseNulo * escalaNo) {
                ModoLivre mov = movimento(p);
                if (etapas_->QuaseLivre(mov, lambda)) {
                    ++quaseLivres_;
                    gp.Rigido[p] = 0;
                    quase.push_back(static_cast<int>(nulos.size()));
                    nulos.push_back(std::move(mov));
                    continue;
                }
            }
            if (lambda < -1e-9 * escala) ++negativos_;
        }
        gruposPresas_.push_back(std::move(gp));
    }
    livres_ = AgruparModos(nulos);
    for (GrupoLivre& g : livres_)
        g.QuaseLivre = std::any_of(g.Origens.begin(), g.Origens.end(),
                                   [&](int o) { return std::find(quase.begin(), quase.end(), o) != quase.end(); });
    return true;
}

MatrizEsparsa::Resultado MatrizEsparsa::Solucionar(double* f, int ns,
                                                   const std::function<bool()>& aposColuna) {
    const int m = static_cast<int>(presas_.size());
    // The work of each right-hand side along each held equation's motion; the held equations
    // then take no load in the factor's solution.
    std::vector<double> trabalho(static_cast<std::size_t>(m) * ns);
    for (int k = 0; k < m; ++k) {
        double* t = &trabalho[static_cast<std::size_t>(k) * ns];
        double* fe = f + static_cast<std::size_t>(presas_[k]) * ns;
        for (int s = 0; s < ns; ++s)
            t[s] = fe[s];
        const ModoLivre& a = arrasto_[k];
        for (std::size_t i = 0; i < a.Linhas.size(); ++i) {
            const double* fi = f + static_cast<std::size_t>(a.Linhas[i]) * ns;
            for (int s = 0; s < ns; ++s)
                t[s] -= a.Valores[i] * fi[s];
        }
        std::fill(fe, fe + ns, 0.0);
    }
    // One column after the other, each a stage of the progress.
    std::vector<double> b(static_cast<std::size_t>(n_));
    for (int s = 0; s < ns; ++s) {
        for (int i = 0; i < n_; ++i)
            b[i] = f[static_cast<std::size_t>(i) * ns + s];
        if (!AplicarPresa(b.data(), 1))
            return cm_->SemMemoria() ? Resultado::SemMemoria : Resultado::PelaBanda;
        for (int i = 0; i < n_; ++i)
            f[static_cast<std::size_t>(i) * ns + s] = b[i];
        if (aposColuna && !aposColuna() && s + 1 < ns) return Resultado::Interrompido;
    }
    // The held equations through their system, along the directions that have stiffness: each
    // moves its motion by what its system answers.
    std::vector<double> c;
    for (const GrupoPresas& g : gruposPresas_) {
        const int q = static_cast<int>(g.Indices.size());
        for (int s = 0; s < ns; ++s) {
            c.assign(static_cast<std::size_t>(q), 0.0);
            for (int p = 0; p < q; ++p) {
                if (!g.Rigido[p]) continue;
                double w = 0.0;
                for (int a = 0; a < q; ++a)
                    w += g.Vetores[static_cast<std::size_t>(a) * q + p] *
                         trabalho[static_cast<std::size_t>(g.Indices[a]) * ns + s];
                w /= g.Valores[p];
                for (int a = 0; a < q; ++a)
                    c[a] += g.Vetores[static_cast<std::size_t>(a) * q + p] * w;
            }
            for (int a = 0; a < q; ++a) {
                if (c[a] == 0.0) continue;
                const int k = g.Indices[a];
                f[static_cast<std::size_t>(presas_[k]) * ns + s] += c[a];
                const ModoLivre& z = arrasto_[k];
                for (std::size_t i = 0; i < z.Linhas.size(); ++i)
                    f[static_cast<std::size_t>(z.Linhas[i]) * ns + s] -= c[a] * z.Valores[i];
            }
        }
    }
    TirarModos(livres_, f, ns);
    return Resultado::Resolvido;
}

MatrizEsparsa::Resultado MatrizEsparsa::Resolver(double* f, int ns, const Etapas& etapas) {
    carregado_ = false;
    gruposCarregados_.clear();
    fatoracoes_ = 0;
    etapas_ = &etapas;
    struct Fim {
        const Etapas*& e;
        ~Fim() { e = nullptr; }
    } fim{etapas_};
    if (!cm_ || n_ == 0) return Resultado::PelaBanda;
    cholmod_common& c = cm_->c;

    const auto parar = [&] { return etapas.Parar && etapas.Parar(); };
    // The bar moves by the work each stage is expected to take.
    double total = 1.0, feito = 0.0;
    const auto avancar = [&](double trabalho) {
        feito += trabalho;
        if (etapas.Progresso) etapas.Progresso(static_cast<int>(std::min(100.0, 100.0 * feito / total)));
    };
    const bool ordenar = cm_->L == nullptr;
    if (ordenar && !Ordenar()) return cm_->SemMemoria() ? Resultado::SemMemoria : Resultado::PelaBanda;
    // Chosen once per run, from the load as the first factor starts (the ordering may have been
    // made before, for its count); every later cycle keeps it.
    if (threads_ == 0) threads_ = ThreadsFatoracao(c.fl, NucleosDisponiveis(), CargaMaquina());
    // Set before every factor: the BLAS's count is the whole process's. CHOLMOD's own OpenMP
    // regions stay serial (no team is ever formed, so no thread waits, spinning or otherwise);
    // the OpenMP count only bounds any region that would run. A count the user gave the BLAS
    // in the environment is the user's choice and stays.
    if (!ThreadsDoAmbiente()) {
        ThreadsBlas(threads_);
        omp_set_num_threads(threads_);
    }
    const double fatoracao = std::max(c.fl, 1.0), solucao = 4.0 * std::max(c.lnz, 1.0);
    total = (ordenar ? 0.2 * fatoracao : 0.0) + fatoracao + solucao * ns;
    if (ordenar) avancar(0.2 * fatoracao);
    if (parar()) return Resultado::Interrompido;

    // The loads' sizes, for the work they do along a free motion.
    std::vector<double> normas(static_cast<std::size_t>(ns), 0.0);
    for (int i = 0; i < n_; ++i)
        for (int s = 0; s < ns; ++s)
            normas[s] += f[static_cast<std::size_t>(i) * ns + s] * f[static_cast<std::size_t>(i) * ns + s];
    for (double& v : normas)
        v = std::sqrt(v);

    // The equations held before (the free motions of the last factor of this pattern, as the
    // second-order cycles meet them again), those known free before any factor (Prender) and
    // those each factor finds; a few tries at most.
    constexpr int Tentativas = 8;
    // A factor raised by this fraction of each diagonal finds every vanishing pivot at once.
    constexpr double Desvio = 1e-10;
    std::vector<int> presas = presas_;
    std::vector<std::pair<int, ModoLivre>> conhecidos;
    conhecidos.swap(aPrender_);
    for (const auto& [e, arrasto] : conhecidos)
        presas.push_back(e);
    presas.insert(presas.end(), seguras_.begin(), seguras_.end());
    std::sort(presas.begin(), presas.end());
    presas.erase(std::unique(presas.begin(), presas.end()), presas.end());
    presas_.clear();
    arrasto_.clear();
    gruposPresas_.clear();
    livres_.clear();
    negativos_ = 0;
    Fator fator = Fator::DeNovo;
    double desvio = 0.0;
    for (int tentativa = 0; tentativa < Tentativas && fator != Fator::Pronto; ++tentativa) {
        if (tentativa > 0 && parar()) return Resultado::Interrompido;
        fator = Fatorar(presas, desvio);
        if (fator == Fator::SemMemoria) return Resultado::SemMemoria;
        // Not positive definite: a pivot vanished with round-off below zero, which the raised
        // factor finds with every other at once, or a direction of negative stiffness.
        if (fator == Fator::NaoPositiva && desvio > 0.0) return Indefinida(etapas);
        if (fator == Fator::NaoPositiva) desvio = Desvio;
    }
    if (fator != Fator::Pronto) return Resultado::PelaBanda;
    desvio_ = desvio;
    presas_ = std::move(presas);
    presa_.assign(static_cast<std::size_t>(n_), 0);
    for (int e : presas_)
        presa_[e] = 1;
    if (!PrepararPresas(conhecidos)) return cm_->SemMemoria() ? Resultado::SemMemoria : Resultado::PelaBanda;
    avancar(fatoracao);
    if (parar()) return Resultado::Interrompido;

    gruposCarregados_.assign(livres_.size(), 0);
    for (std::size_t g = 0; g < livres_.size(); ++g) {
        gruposCarregados_[g] = GrupoCarregado(livres_[g], f, ns, normas, etapas.Folga);
        carregado_ = carregado_ || gruposCarregados_[g];
        if (!gruposCarregados_[g]) DescontarTrabalho(livres_[g], f, ns);
    }
    return Solucionar(f, ns, [&] {
        avancar(solucao);
        return !parar();
    });
}

MatrizEsparsa::Resultado MatrizEsparsa::Indefinida(const Etapas& etapas) {
    // Raised by Desvio of each diagonal, a matrix whose least stiffness is round-off (a free
    // motion) factors: what still stops the factor is a direction whose stiffness is below zero
    // by more than that part of its diagonal. The matrix has no answer there; in second order the
    // structure buckles under the load (one negative direction at least: the factor stops at the
    // first). In the linear analysis a property out of its range, which the band names.
    if (!etapas.NegativaInstavel) return Resultado::PelaBanda;
    negativos_ = std::max(negativos_, 1);
    return Resultado::Instavel;
}

void MatrizEsparsa::DescontarTrabalho(const GrupoLivre& g, double* f, int ns) const {
    // The group's motions q (orthonormal) and where the loads are taken off, t_j: the holds the
    // structure would have, or each motion's turns as moments at its nodes (itself where it
    // turns nothing); the loads lose the combination of the t_j that leaves no work along any q.
    const std::size_t k = g.Base.size();
    if (k == 0) return;
    std::vector<ModoLivre> t = etapas_ && etapas_->Apoios ? etapas_->Apoios(g) : std::vector<ModoLivre>{};
    if (t.size() != k) t.assign(k, {});
    for (std::size_t j = 0; j < k; ++j) {
        if (!t[j].Linhas.empty()) continue;
        const ModoLivre& q = g.Base[j];
        for (std::size_t i = 0; i < q.Linhas.size(); ++i)
            if (ndf_ == 6 && q.Linhas[i] % ndf_ >= 3) {
                t[j].Linhas.push_back(q.Linhas[i]);
                t[j].Valores.push_back(q.Valores[i]);
            }
        if (t[j].Linhas.empty()) t[j] = q;
    }
    // a(i, j) = q_i . t_j, through a dense scratch of the group's equations.
    std::unordered_map<int, std::size_t> lugar;
    for (const ModoLivre& q : g.Base)
        for (int e : q.Linhas)
            lugar.emplace(e, lugar.size());
    std::vector<double> denso(lugar.size()), a(k * k, 0.0), w(k * ns, 0.0);
    for (std::size_t j = 0; j < k; ++j) {
        std::fill(denso.begin(), denso.end(), 0.0);
        for (std::size_t i = 0; i < t[j].Linhas.size(); ++i)
            if (const auto l = lugar.find(t[j].Linhas[i]); l != lugar.end()) denso[l->second] = t[j].Valores[i];
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t p = 0; p < g.Base[i].Linhas.size(); ++p)
                a[i * k + j] += g.Base[i].Valores[p] * denso[lugar[g.Base[i].Linhas[p]]];
    }
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t p = 0; p < g.Base[i].Linhas.size(); ++p) {
            const double* fe = f + static_cast<std::size_t>(g.Base[i].Linhas[p]) * ns;
            for (int s = 0; s < ns; ++s)
                w[i * ns + s] += g.Base[i].Valores[p] * fe[s];
        }
    // a c = w by elimination with partial pivoting (a few motions at most).
    for (std::size_t c = 0; c < k; ++c) {
        std::size_t piv = c;
        for (std::size_t r = c + 1; r < k; ++r)
            if (std::fabs(a[r * k + c]) > std::fabs(a[piv * k + c])) piv = r;
        if (!(std::fabs(a[piv * k + c]) > 0.0)) return;
        for (std::size_t j = 0; j < k; ++j)
            std::swap(a[c * k + j], a[piv * k + j]);
        for (int s = 0; s < ns; ++s)
            std::swap(w[c * ns + s], w[piv * ns + s]);
        for (std::size_t r = c + 1; r < k; ++r) {
            const double fator = a[r * k + c] / a[c * k + c];
            for (std::size_t j = c; j < k; ++j)
                a[r * k + j] -= fator * a[c * k + j];
            for (int s = 0; s < ns; ++s)
                w[r * ns + s] -= fator * w[c * ns + s];
        }
    }
    for (std::size_t c = k; c-- > 0;)
        for (int s = 0; s < ns; ++s) {
            double v = w[c * ns + s];
            for (std::size_t j = c + 1; j < k; ++j)
                v -= a[c * k + j] * w[j * ns + s];
            w[c * ns + s] = v / a[c * k + c];
        }
    for (std::size_t j = 0; j < k; ++j)
        for (std::size_t i = 0; i < t[j].Linhas.size(); ++i) {
            double* fe = f + static_cast<std::size_t>(t[j].Linhas[i]) * ns;
            for (int s = 0; s < ns; ++s)
                fe[s] -= w[j * ns + s] * t[j].Valores[i];
        }
}

bool MatrizEsparsa::ResolverComFator(double* f, int ns) {
    // A factor that stopped (Instavel) answers nothing.
    if (!cm_ || !cm_->L || n_ == 0 || cm_->L->minor < cm_->L->n) return n_ == 0;
    return Solucionar(f, ns, {}) == Resultado::Resolvido;
}

// ---------------------------------------------------------------- the linear solution's sparse path

TSolucaoLinear::~TSolucaoLinear() = default;

bool TSolucaoLinear::AlocarEsparsa() {
    std::vector<std::pair<int, int>> barras(d_.ne);
    for (int b = 0; b < d_.ne; ++b)
        barras[b] = {numeracao_.NovaPosicao[d_.NoBarra(b, 0)], numeracao_.NovaPosicao[d_.NoBarra(b, 1)]};
    esparsa_ = std::make_unique<MatrizEsparsa>();
    if (!esparsa_->Estruturar(d_.nn, d_.ndf, barras)) {
        esparsa_.reset();
        return Falha("Memória insuficiente para a matriz de rigidez da estrutura.");
    }
    return true;
}

TSolucaoLinear::FimEsparsa TSolucaoLinear::ResolverEsparsa() {
    const int ns = Colunas();
    MatrizEsparsa& k = *esparsa_;
    bool finita = true;
    // Rows the band's elimination is sure to skip: nothing in them above its pivot limit (a
    // rotation reached only by axial bars, or by released ends, whose entries are round-off).
    const std::vector<int> semRigidez = k.EquacoesSemRigidez(PivoMinimo, finita);
    if (!finita) return FimEsparsa::PelaBanda;
    // A row without stiffness that carries load is a mechanism under load: the band's answer.
    // Loaded as the band judges a null pivot's load: beyond round-off against the size of that
    // right-hand side (local axes along a global one keep parts of 1e-16, which a bar's end
    // moments bring to such a row). What is left there is round-off, and goes.
    {
        std::vector<double> normas(static_cast<std::size_t>(ns), 0.0);
        for (std::size_t i = 0; i < rhs_.size(); ++i)
            normas[i % ns] += rhs_[i] * rhs_[i];
        for (double& v : normas)
            v = std::sqrt(v);
        std::vector<PivoNulo> nulos;
        bool carregada = false;
        for (int e : semRigidez) {
            nulos.push_back({e, false});
            for (int s = 0; s < ns; ++s) {
                double& f = rhs_[static_cast<std::size_t>(e) * ns + s];
                if (!(std::fabs(f) <= TrabalhoDesprezivel * normas[s])) nulos.back().ComCarga = true;
                f = 0.0;
            }
            carregada |= nulos.back().ComCarga;
        }
        // Such a row has no answer: in second order the load finds the structure unstable; in
        // the linear analysis the run ends naming it, as the band would, without the band.
        if (carregada && d_.EmSegundaOrdem) {
            pivosNegativos_ = 1;
            return FimEsparsa::Resolvido;
        }
        if (carregada) {
            AvisarPivosNulos(NaOrdemDaBanda(std::move(nulos)));
            return FimEsparsa::Parou;
        }
    }
    // Taken out of the factorization: alone on a unit diagonal over a zero load, they get 0.
    for (int e : semRigidez) {
        k.ParaCadaAcoplamento(e, [](int, double& v) { v = 0.0; });
        k.Diagonal(e) = 1.0;
    }

    // A twist that nothing holds has a pivot of round-off, whose sign is luck: below zero it stops
    // the factor near its end and costs a second one. Found from the bars, it is held from the
    // start instead.
    if (!d_.EmSegundaOrdem) {
        k.Segurar({});
        k.Prender(TorcoesSoltas(k, semRigidez));
        semRigidezLinear_ = semRigidez;
    } else {
        // What the linear solution held as free motions that no load moves, and the rows it found
        // without stiffness, the cycles hold as supports would: the geometry alone would give
        // them a stiffness of either sign (a bent purlin's twist couples with its bending), where
        // the structure they belong to has none, and the answer is that of the structure with
        // them held (free, held or on a weak spring alike). A free motion is held about its own
        // turn at the node where the linear solution held it.
        PrenderGirosLivres([&](int i, int j, double v) { k.Somar(i, j, v); },
                           [&](int e) { return k.Valor(e, e); });
        std::vector<int> seguras = presasLivresLinear_;
        for (int e : semRigidezLinear_)
            if (!std::binary_search(semRigidez.begin(), semRigidez.end(), e)) seguras.push_back(e);
        k.Segurar(std::move(seguras));
    }

    const bool comBarra = static_cast<bool>(mensagem_) && !d_.EmSegundaOrdem;
    if (comBarra) {
        mensagem_("", MSG_BARRA_MAXIMO_100);
        mensagem_("0", MSG_BARRA_POSICAO);
        mensagem_("", MSG_MOSTRAR_BARRA);
    }
    MatrizEsparsa::Etapas etapas;
    etapas.Parar = terminar_;
    etapas.NegativaInstavel = d_.EmSegundaOrdem;
    etapas.QuaseLivre = [this](const ModoLivre& modo, double lambda) { return GiroQuaseLivre(modo, lambda); };
    const std::vector<char> translacoes = TranslacoesSoltas();
    if (!translacoes.empty()) etapas.Translacoes = &translacoes;
    etapas.Folga = [this](const ModoLivre& modo, const double* f, int colunas, double* folga) {
        FolgaDoArredondamento(modo, f, colunas, folga);
    };
    etapas.Apoios = [this](const GrupoLivre& g) { return ApoiosDoGrupo(g); };
    if (comBarra) etapas.Progresso = [this](int pc) { mensagem_(std::to_string(pc), MSG_BARRA_POSICAO); };
    // The loads, should a nearly free motion call for a second solution.
    const std::vector<double> cargas = d_.EmSegundaOrdem ? std::vector<double>{} : rhs_;
    MatrizEsparsa::Resultado r = k.Resolver(rhs_.data(), ns, etapas);
    // A free motion that the coordinates' rounding stiffened a little is not exactly free: what
    // the loads do along it through the rounding would move it, and taking it out leaves the
    // answer of no structure. Unloaded, each free motion is then held about its own turn at a
    // node, as a support would hold it, and the structure so held solved again: the
    // answer is that of the structure held there, as drawn. The free motions found stay named.
    std::vector<GrupoLivre> livres;
    std::vector<char> carregados;
    if (r == MatrizEsparsa::Resultado::Resolvido) {
        livres = k.Livres();
        carregados = k.GruposCarregados();
    }
    if (r == MatrizEsparsa::Resultado::Resolvido && !d_.EmSegundaOrdem && k.QuaseLivres() > 0 && !k.Carregado() &&
        k.Negativos() == 0) {
        GuardarGirosLivres(livres);
        PrenderGirosLivres([&](int i, int j, double v) { k.Somar(i, j, v); }, [&](int e) { return k.Valor(e, e); });
        k.Segurar(presasLivresLinear_);
        rhs_ = cargas;
        r = k.Resolver(rhs_.data(), ns, etapas);
    }
    if (comBarra) mensagem_("", MSG_ESCONDER_BARRA);
    switch (r) {
    case MatrizEsparsa::Resultado::Resolvido:
    case MatrizEsparsa::Resultado::Instavel: // second order only: told below
        break;
    case MatrizEsparsa::Resultado::PelaBanda:
        return FimEsparsa::PelaBanda;
    case MatrizEsparsa::Resultado::Interrompido:
        return FimEsparsa::Parou;
    case MatrizEsparsa::Resultado::SemMemoria:
        Falha("Memória insuficiente para a fatoração da matriz de rigidez da estrutura.");
        return FimEsparsa::Parou;
    }
    pivosNegativos_ = 0;
    if (d_.EmSegundaOrdem) {
        // A free motion that the combination's load moves in this cycle has no equilibrium, as a
        // direction of negative stiffness has none: the structure is unstable under the load.
        pivosNegativos_ = k.Negativos() + (k.Carregado() ? 1 : 0);
        return FimEsparsa::Resolvido;
    }
    // A direction of negative stiffness (a property out of its range) ends the run with the
    // band's messages; the band also judges the free motions of truss models, together with
    // their minimum springs. A free motion under load ends the run here, named as the warnings
    // name the free motions: a twist by its bars and their own axis.
    if (k.Negativos() > 0 || (d_.ndf == 3 && !livres.empty())) return FimEsparsa::PelaBanda;
    std::vector<PivoNulo> nulos;
    for (int e : semRigidez)
        nulos.push_back({e, false});
    if (!AvisarPivosNulos(NaOrdemDaBanda(std::move(nulos)), livres, {}, carregados)) return FimEsparsa::Parou;
    GuardarGirosLivres(livres);
    return FimEsparsa::Resolvido;
}

std::vector<PivoNulo> TSolucaoLinear::NaOrdemDaBanda(std::vector<PivoNulo> nulos) const {
    // Only those that are named need the band's order (the rotations no bar reaches stay quiet).
    const int ndf = d_.ndf;
    const bool avisa = std::any_of(nulos.begin(), nulos.end(),
                                   [&](const PivoNulo& p) { return p.ComCarga || p.Equacao % ndf < 3; });
    if (avisa && !numeradoParaBanda_) {
        const std::vector<int> posicao = PosicoesNaBanda();
        std::sort(nulos.begin(), nulos.end(),
                  [&](const PivoNulo& a, const PivoNulo& b) { return posicao[a.Equacao] < posicao[b.Equacao]; });
    }
    return nulos;
}

namespace {

// A motion node by node: translation and turn of each node it moves (input node numbers).
struct MovimentoNo {
    double t[3] = {}, w[3] = {};
};

double Norma3(const double* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void Vetorial3(const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// The motion node by node. Six equations a node, `noOriginal` the input node of each place.
std::unordered_map<int, MovimentoNo> MovimentoDosNos(const ModoLivre& modo, const std::vector<int>& noOriginal) {
    std::unordered_map<int, MovimentoNo> nos;
    for (std::size_t i = 0; i < modo.Linhas.size(); ++i) {
        const int e = modo.Linhas[i], c = e % 6;
        MovimentoNo& m = nos[noOriginal[e / 6]];
        (c < 3 ? m.t[c] : m.w[c - 3]) = modo.Valores[i];
    }
    return nos;
}

// A turn of nodes that moves none of them by more than the rounding of the coordinates times
// the turn: its nodes, and the largest turn; empty when the motion is no such turn.
std::unordered_map<int, MovimentoNo> GiroDosNos(const ModoLivre& modo, const std::vector<int>& noOriginal,
                                                       double tolerancia, double& giro) {
    std::unordered_map<int, MovimentoNo> nos = MovimentoDosNos(modo, noOriginal);
    giro = 0.0;
    for (const auto& [no, m] : nos)
        giro = std::max(giro, Norma3(m.w));
    if (!(giro > 0.0)) return {};
    for (const auto& [no, m] : nos)
        if (!(Norma3(m.t) <= tolerancia * giro)) return {};
    return nos;
}

} // namespace

bool TSolucaoLinear::GiroQuaseLivre(const ModoLivre& modo, double lambda) const {
    if (d_.ndf != 6 || !(d_.Limites.Milimetro > 0.0)) return false;
    // A node rounded to the millimetre is off its place by up to 0.87 mm: a line through
    // three such nodes is off straight by less than twice that.
    const double tolerancia = 2.0 * d_.Limites.Milimetro;
    double giro = 0.0;
    const auto nos = GiroDosNos(modo, numeracao_.NoOriginal, tolerancia, giro);
    if (nos.empty()) {
        double rigidez = 0.0;
        return !DeslizeQuaseLivre(modo, tolerancia, rigidez).empty() && std::fabs(lambda) <= rigidez;
    }
    // Each frame bar the turn twists about its own axis up to that rounding at its ends (each
    // end's turn across the bar, w x d, no more than the rounding times the turn): what it
    // resists is those turns across it, the most being 12 EI / L^3 |w x d|^2 of the larger of
    // them with its larger I, both ends turned alike across it. In second order the bar's end
    // forces add the work they do through that tilt, of either sign: twice its end moments
    // times the tilt, and its axial force across the turn.
    double arredondamento = 0.0;
    for (int b = 0; b < d_.ne; ++b) {
        const auto i = nos.find(d_.NoBarra(b, 0)), j = nos.find(d_.NoBarra(b, 1));
        if (i == nos.end() && j == nos.end()) continue;
        const DadosBarra db = LerDadosBarra(d_, b);
        if (BarraAxial(db.Tipo) || !(db.L > 0.0)) continue;
        const double d[3] = {db.Dx, db.Dy, db.Dz};
        double fora = 0.0;
        bool torce = true;
        for (const auto& it : {i, j}) {
            if (it == nos.end()) continue;
            double cruzado[3];
            Vetorial3(it->second.w, d, cruzado);
            const double f = Norma3(cruzado);
            torce = torce && f <= tolerancia * Norma3(it->second.w);
            fora = std::max(fora, f);
        }
        if (!torce) continue;
        const double L3 = db.L * db.L * db.L;
        arredondamento += 12.0 * db.E * std::max(db.Iy, db.Iz) / L3 * fora * fora;
        if (const double* f = db.EsforcosAnteriores)
            arredondamento += 2.0 * (std::hypot(f[4], f[5]) + std::hypot(f[10], f[11])) * giro * fora / db.L +
                              1.2 * std::fabs(f[6] - f[0]) / 2 / db.L * fora * fora;
    }
    return std::fabs(lambda) <= arredondamento;
}

void TSolucaoLinear::FolgaDoArredondamento(const ModoLivre& modo, const double* f, int ns, double* folga) const {
    std::fill(folga, folga + ns, 0.0);
    if (d_.ndf != 6 || !(d_.Limites.Milimetro > 0.0)) return;
    const double tolerancia = 2.0 * d_.Limites.Milimetro;
    double giro = 0.0;
    const auto nos = GiroDosNos(modo, numeracao_.NoOriginal, tolerancia, giro);
    if (nos.empty()) {
        // A move along, square to its bars but for their tilt: the forces' work through the tilt
        // the rounding may give a bar toward the move.
        double rigidez = 0.0;
        const auto deslizes = DeslizeQuaseLivre(modo, tolerancia, rigidez);
        const auto forca = [&](int no, int c) {
            const double* fn = f + static_cast<std::size_t>(Equacao(no, 0)) * ns;
            return std::sqrt(fn[c] * fn[c] + fn[ns + c] * fn[ns + c] + fn[2 * ns + c] * fn[2 * ns + c]);
        };
        for (const auto& [no, d] : deslizes)
            for (int c = 0; c < ns; ++c)
                folga[c] += forca(no, c) * d.Translacao * d.Inclinacao;
        if (deslizes.empty()) return;
        // A node the move only drags along through the rounding (a move across a bar that the
        // rounding tilted pulls its other end along the line of a kinked chain, a part in 1e4, and
        // that end the next): the forces' work along that trace, up to the tilt of its bars times
        // the move's largest.
        double maior = 0.0;
        for (const auto& [no, d] : deslizes)
            maior = std::max(maior, d.Translacao);
        for (const auto& [no, m] : MovimentoDosNos(modo, numeracao_.NoOriginal)) {
            if (deslizes.count(no)) continue;
            double arrasto = 0.0;
            for (int b = 0; b < d_.ne; ++b)
                for (int ponta = 0; ponta < 2; ++ponta) {
                    if (d_.NoBarra(b, ponta) != no) continue;
                    const DadosBarra db = LerDadosBarra(d_, b);
                    if (db.L > 0.0) arrasto = std::max(arrasto, tolerancia / db.L * maior);
                }
            arrasto = std::min(arrasto, Norma3(m.t));
            for (int c = 0; c < ns; ++c)
                folga[c] += forca(no, c) * arrasto;
        }
        return;
    }
    // Per node, the sine of the largest tilt of a bar's axis from the node's turn among the bars
    // it twists up to the rounding, and the end moments across those bars' axes that their
    // loads put on the node (the fixed-end forces, still in the end-force table), state by state.
    std::unordered_map<int, double> inclinacao;
    std::unordered_map<int, std::vector<double>> momentos;
    const int nec = d_.nec;
    for (int b = 0; b < d_.ne; ++b)
        for (int ponta = 0; ponta < 2; ++ponta) {
            const int no = d_.NoBarra(b, ponta);
            const auto it = nos.find(no);
            if (it == nos.end()) continue;
            const DadosBarra db = LerDadosBarra(d_, b);
            if (BarraAxial(db.Tipo) || !(db.L > 0.0)) continue;
            const double* w = it->second.w;
            const double e[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L};
            double cruzado[3];
            Vetorial3(w, e, cruzado);
            const double seno = Norma3(w) > 0.0 ? Norma3(cruzado) / Norma3(w) : 0.0;
            if (!(seno * db.L <= tolerancia)) continue;
            double& s = inclinacao[no];
            s = std::max(s, seno);
            std::vector<double>& m = momentos[no];
            m.resize(static_cast<std::size_t>(ns), 0.0);
            const std::size_t linha = static_cast<std::size_t>(b) * d_.GrausBarra + 6 * ponta;
            for (int c = 0; c < nec && c < ns; ++c)
                m[c] += seno * std::hypot(d_.EsforcosBarras[linha + 4][c], d_.EsforcosBarras[linha + 5][c]);
        }
    for (const auto& [no, mov] : nos) {
        const double* fn = f + static_cast<std::size_t>(Equacao(no, 0)) * ns;
        const double t = Norma3(mov.t), w = Norma3(mov.w);
        const auto s = inclinacao.find(no);
        const auto m = momentos.find(no);
        for (int c = 0; c < ns; ++c) {
            const double* fc = fn;
            double forca = 0.0, momento = 0.0;
            for (int k = 0; k < 3; ++k) {
                forca += fc[k * ns + c] * fc[k * ns + c];
                momento += fc[(3 + k) * ns + c] * fc[(3 + k) * ns + c];
            }
            folga[c] += std::sqrt(forca) * t;
            if (s != inclinacao.end()) folga[c] += w * (std::sqrt(momento) * s->second + m->second[c]);
        }
    }
}

std::unordered_map<int, TSolucaoLinear::Deslize> TSolucaoLinear::DeslizeQuaseLivre(const ModoLivre& modo, double tolerancia,
                                                                                   double& rigidez) const {
    rigidez = 0.0;
    auto nos = MovimentoDosNos(modo, numeracao_.NoOriginal);
    // The nodes it moves; what it drags along through the rounding (a trace at the nodes
    // beyond, held by what bends there) is no part of it. A turn of a metre's reach, as a move.
    double maior = 0.0;
    const double metro = 1000.0 * d_.Limites.Milimetro;
    for (const auto& [no, m] : nos)
        maior = std::max({maior, Norma3(m.t), Norma3(m.w) * metro});
    for (auto it = nos.begin(); it != nos.end();) {
        const double t = Norma3(it->second.t), w = Norma3(it->second.w) * metro;
        if (std::max(t, w) < 1e-2 * maior) {
            it = nos.erase(it);
            continue;
        }
        if (w > 1e-6 * maior) return {};
        ++it;
    }
    const auto todos = MovimentoDosNos(modo, numeracao_.NoOriginal);
    std::unordered_map<int, Deslize> deslizes;
    double estica = 0.0, permitido = 0.0; // the axial stiffness the move meets, and what the tilts allow
    for (int b = 0; b < d_.ne; ++b) {
        const auto i = nos.find(d_.NoBarra(b, 0)), j = nos.find(d_.NoBarra(b, 1));
        if (i == nos.end() && j == nos.end()) continue;
        const DadosBarra db = LerDadosBarra(d_, b);
        if (!(db.L > 0.0)) continue;
        if (!BarraAxial(db.Tipo) && (db.Mascara & SemFlexao) != SemFlexao) return {};
        double delta[3];
        const auto ti = todos.find(d_.NoBarra(b, 0)), tj = todos.find(d_.NoBarra(b, 1));
        for (int k = 0; k < 3; ++k)
            delta[k] = (tj != todos.end() ? tj->second.t[k] : 0.0) - (ti != todos.end() ? ti->second.t[k] : 0.0);
        const double ao = std::fabs(delta[0] * db.Dx + delta[1] * db.Dy + delta[2] * db.Dz) / db.L;
        const double atraves = Norma3(delta), inclinacao = tolerancia / db.L;
        // The stretch is judged over the bars together: bars in series carry one axial force, so
        // a bar that the move hardly crosses is stretched as much as those it crosses most.
        const double pelaInclinacao = db.E * db.A / db.L * (inclinacao * atraves) * (inclinacao * atraves);
        estica += db.E * db.A / db.L * ao * ao;
        permitido += pelaInclinacao;
        rigidez += pelaInclinacao;
        // In second order the axial force adds its string stiffness across, of either sign.
        if (const double* f = db.EsforcosAnteriores) rigidez += std::fabs(f[6] - f[0]) / 2 / db.L * atraves * atraves;
        for (const auto& it : {i, j}) {
            if (it == nos.end()) continue;
            Deslize& d = deslizes[it->first];
            const double* t = it->second.t;
            d.Translacao = Norma3(t);
            // The move's direction across the bar, and what the rounding may tilt it by.
            const double e[3] = {db.Dx / db.L, db.Dy / db.L, db.Dz / db.L}, diferem[3] = {db.Dx, db.Dy, db.Dz};
            const double ao = (t[0] * e[0] + t[1] * e[1] + t[2] * e[2]) / d.Translacao;
            double soma = 0.0;
            for (int k = 0; k < 3; ++k)
                if (diferem[k] != 0.0) soma += std::fabs(t[k] / d.Translacao - ao * e[k]);
            d.Inclinacao = std::max(d.Inclinacao, d_.Limites.Milimetro * soma / db.L);
        }
    }
    if (!(estica <= permitido)) return {};
    return deslizes;
}

int TSolucaoLinear::OndeDesliza(const GrupoLivre& g) const {
    if (!g.QuaseLivre || g.Base.size() != 1 || d_.ndf != 6 || !(d_.Limites.Milimetro > 0.0)) return -1;
    double rigidez = 0.0;
    const ModoLivre& q = g.Base.front();
    if (DeslizeQuaseLivre(q, 2.0 * d_.Limites.Milimetro, rigidez).empty()) return -1;
    int onde = -1;
    for (std::size_t i = 0; i < q.Linhas.size(); ++i)
        if (q.Linhas[i] % 6 < 3 && (onde < 0 || std::fabs(q.Valores[i]) > std::fabs(q.Valores[onde]))) onde = static_cast<int>(i);
    return onde < 0 ? -1 : q.Linhas[onde];
}

std::vector<char> TSolucaoLinear::TranslacoesSoltas() const {
    if (d_.ndf != 6 || !(d_.Limites.Milimetro > 0.0)) return {};
    // A node is left out by any bar that bends across it there.
    std::vector<char> dobra(static_cast<std::size_t>(d_.nn), 0), alcancado(dobra.size(), 0);
    for (int b = 0; b < d_.ne; ++b) {
        const int tipo = static_cast<int>(d_.TiposBarra[b]);
        const bool solta = BarraAxial(tipo) || (static_cast<int>(d_.Descontinuidades[b]) & SemFlexao) == SemFlexao;
        for (int ponta = 0; ponta < 2; ++ponta) {
            const int no = d_.NoBarra(b, ponta);
            alcancado[no] = 1;
            if (!solta) dobra[no] = 1;
        }
    }
    std::vector<char> r(static_cast<std::size_t>(d_.NumEquacoes), 0);
    bool alguma = false;
    for (int no = 0; no < d_.nn; ++no)
        if (alcancado[no] && !dobra[no])
            for (int c = 0; c < 3; ++c)
                r[Equacao(no, c)] = 1, alguma = true;
    if (!alguma) r.clear();
    return r;
}

std::vector<ModoLivre> TSolucaoLinear::TorcoesSoltas(const MatrizEsparsa& k,
                                                     const std::vector<int>& semRigidez) const {
    if (d_.ndf != 6 || d_.GrausBarra != MaxGrausBarra) return {};
    const int nn = d_.nn, ne = d_.ne;
    // Each bar's own axis (none for an axial bar or one without length).
    std::vector<std::array<double, 3>> eixo(static_cast<std::size_t>(ne));
    std::vector<char> comEixo(static_cast<std::size_t>(ne), 0);
    for (int b = 0; b < ne; ++b) {
        if (BarraAxial(static_cast<int>(d_.TiposBarra[b]))) continue;
        const int ni = d_.NoBarra(b, 0), nj = d_.NoBarra(b, 1);
        double d[3], l = 0.0;
        for (int c = 0; c < 3; ++c) {
            d[c] = d_.Coordenadas[c][nj] - d_.Coordenadas[c][ni];
            l += d[c] * d[c];
        }
        l = std::sqrt(l);
        if (!(l > 0.0) || !std::isfinite(l)) continue;
        for (int c = 0; c < 3; ++c)
            eixo[b][c] = d[c] / l;
        comEixo[b] = 1;
    }
    const auto emLinha = [&](int a, int b) {
        const auto &u = eixo[a], &v = eixo[b];
        const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2],
                     z = u[0] * v[1] - u[1] * v[0];
        return x * x + y * y + z * z <= 1e-18;
    };
    // A bar that bends about both of its axes at a node holds there every turn but the one about
    // its own axis; two such bars not in line hold every turn. Per node, the first such bar and
    // whether another not in line with it meets there too.
    std::vector<int> fletida(static_cast<std::size_t>(nn), -1);
    std::vector<char> duasFletidas(static_cast<std::size_t>(nn), 0);
    // The bars that carry torsion from end to end (held at both ends, a section that resists it).
    std::vector<int> portadoras;
    for (int b = 0; b < ne; ++b) {
        if (!comEixo[b]) continue;
        const auto& p = d_.Propriedades[b];
        const int tipo = static_cast<int>(d_.TiposBarra[b]), mascara = d_.Descontinuidades[b];
        if (tipo != 2 && p[1] > 0.0f && p[3] > 0.0f && p[4] > 0.0f)
            for (int ponta = 0; ponta < 2; ++ponta) {
                if (mascara & (ponta == 0 ? (1 << 4) | (1 << 5) : (1 << 10) | (1 << 11))) continue;
                const int no = d_.NoBarra(b, ponta);
                if (fletida[no] < 0)
                    fletida[no] = b;
                else if (!emLinha(fletida[no], b))
                    duasFletidas[no] = 1;
            }
        if (!(mascara & ((1 << 3) | (1 << 9))) && p[2] > 0.0f && p[5] > 0.0f) portadoras.push_back(b);
    }
    // Held where a bar that bends meets it not in line with it.
    const auto seguraNaPonta = [&](int b) {
        for (int ponta = 0; ponta < 2; ++ponta) {
            const int no = d_.NoBarra(b, ponta);
            if (duasFletidas[no] || (fletida[no] >= 0 && !emLinha(fletida[no], b))) return true;
        }
        return false;
    };
    // Most frames end here: every bar that carries torsion is held so.
    if (std::all_of(portadoras.begin(), portadoras.end(), seguraNaPonta)) return {};
    // Each node's carrying bars; bars in line through a node turn together about that line.
    std::vector<int> inicio(static_cast<std::size_t>(nn) + 1, 0), naNo;
    for (int b : portadoras) {
        ++inicio[d_.NoBarra(b, 0) + 1];
        ++inicio[d_.NoBarra(b, 1) + 1];
    }
    for (int i = 0; i < nn; ++i)
        inicio[i + 1] += inicio[i];
    naNo.resize(static_cast<std::size_t>(inicio[nn]));
    {
        std::vector<int> pos(inicio.begin(), inicio.end() - 1);
        for (int b : portadoras) {
            naNo[pos[d_.NoBarra(b, 0)]++] = b;
            naNo[pos[d_.NoBarra(b, 1)]++] = b;
        }
    }
    std::vector<int> pai(static_cast<std::size_t>(ne));
    std::iota(pai.begin(), pai.end(), 0);
    const auto raiz = [&](int b) {
        while (pai[b] != b)
            b = pai[b] = pai[pai[b]];
        return b;
    };
    for (int no = 0; no < nn; ++no)
        for (int i = inicio[no]; i < inicio[no + 1]; ++i)
            for (int j = i + 1; j < inicio[no + 1]; ++j)
                if (emLinha(naNo[i], naNo[j])) pai[raiz(naNo[i])] = raiz(naNo[j]);
    // Lines held at a node by a bar that bends there, and the rotations supports hold.
    std::vector<int> linhaDe(static_cast<std::size_t>(ne), -1);
    std::vector<std::vector<int>> linhas;
    std::vector<char> segura;
    for (int b : portadoras) {
        int& l = linhaDe[raiz(b)];
        if (l < 0) {
            l = static_cast<int>(linhas.size());
            linhas.emplace_back();
            segura.push_back(0);
        }
        linhas[l].push_back(b);
        if (!segura[l] && seguraNaPonta(b)) segura[l] = 1;
    }
    std::vector<char> giroPreso(static_cast<std::size_t>(nn) * 3, 0);
    for (const auto& apoio : d_.Apoios) {
        const int no = static_cast<int>(apoio[0]) - 1;
        if (no < 0 || no >= nn) continue;
        for (int c = 0; c < 3; ++c)
            if (apoio[4 + c] == 1.0f) giroPreso[static_cast<std::size_t>(no) * 3 + c] = 1;
    }
    std::vector<ModoLivre> torcoes;
    std::vector<int> nos, juntas; // juntas: lines held, if at all, only where no bar bends
    std::vector<std::pair<int, int>> pares;
    const auto semRigidezEq = [&](int e) {
        return std::binary_search(semRigidez.begin(), semRigidez.end(), e);
    };
    for (std::size_t l = 0; l < linhas.size(); ++l) {
        if (segura[l]) continue;
        const std::vector<int>& linha = linhas[l];
        const auto& u = eixo[linha.front()];
        nos.clear();
        pares.clear();
        for (int b : linha) {
            const int a = d_.NoBarra(b, 0), c = d_.NoBarra(b, 1);
            nos.push_back(a);
            nos.push_back(c);
            pares.push_back({std::min(a, c), std::max(a, c)});
        }
        std::sort(nos.begin(), nos.end());
        nos.erase(std::unique(nos.begin(), nos.end()), nos.end());
        std::sort(pares.begin(), pares.end());
        pares.erase(std::unique(pares.begin(), pares.end()), pares.end());
        bool preso = false;
        for (int no : nos)
            for (int c = 0; c < 3; ++c)
                preso = preso || (giroPreso[static_cast<std::size_t>(no) * 3 + c] && std::fabs(u[c]) > 1e-9);
        if (preso) {
            juntas.push_back(static_cast<int>(l));
            continue;
        }
        // The line's turn, u at each of its nodes: the matrix does no work along it where nothing
        // else holds it (the matrix is positive semidefinite, so no work means no force), against
        // the stiffness of the nodes' turns, of which round-off leaves a part in 1e15 or so.
        double trabalho = 0.0, escala = 0.0;
        const auto bloco = [&](int a, int b) {
            double t = 0.0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    t += u[i] * u[j] * k.Valor(Equacao(a, 3 + i), Equacao(b, 3 + j));
            return t;
        };
        for (int no : nos) {
            trabalho += bloco(no, no);
            for (int c = 0; c < 3; ++c)
                escala += std::fabs(k.Valor(Equacao(no, 3 + c), Equacao(no, 3 + c)));
        }
        for (const auto& [a, b] : pares)
            trabalho += 2.0 * bloco(a, b);
        if (!(std::fabs(trabalho) <= 1e-10 * escala)) {
            juntas.push_back(static_cast<int>(l));
            continue;
        }
        // Held where the turn has its largest component, at the line's first node.
        int c = 0;
        for (int i = 1; i < 3; ++i)
            if (std::fabs(u[i]) > std::fabs(u[c])) c = i;
        ModoLivre t;
        t.Linhas.push_back(Equacao(nos.front(), 3 + c));
        t.Valores.push_back(1.0);
        for (int no : nos)
            for (int i = 0; i < 3; ++i)
                if (u[i] != 0.0 && (no != nos.front() || i != c)) {
                    t.Linhas.push_back(Equacao(no, 3 + i));
                    t.Valores.push_back(u[i] / u[c]);
                }
        if (std::none_of(t.Linhas.begin(), t.Linhas.end(), semRigidezEq)) torcoes.push_back(std::move(t));
    }
    // Lines that no bar bends yet hold one another where they meet (hinged in bending at a node
    // they share, whose turn goes with every twist there), or that a support may hold: their
    // free motions together, as the null directions of the block of their nodes' turns (the
    // matrix is positive semidefinite, so a direction of that block without work has no force
    // anywhere). Only small groups: a large one is left to the factor.
    constexpr std::size_t MaisGiros = 96;
    std::vector<int> grupo(juntas.size());
    std::iota(grupo.begin(), grupo.end(), 0);
    const auto raizGrupo = [&](int g) {
        while (grupo[g] != g)
            g = grupo[g] = grupo[grupo[g]];
        return g;
    };
    {
        std::vector<int> juntaDoNo(static_cast<std::size_t>(nn), -1);
        for (std::size_t j = 0; j < juntas.size(); ++j)
            for (int b : linhas[juntas[j]])
                for (int ponta = 0; ponta < 2; ++ponta) {
                    int& outra = juntaDoNo[d_.NoBarra(b, ponta)];
                    if (outra < 0)
                        outra = static_cast<int>(j);
                    else
                        grupo[raizGrupo(static_cast<int>(j))] = raizGrupo(outra);
                }
    }
    std::vector<std::vector<int>> nosDoGrupo(juntas.size());
    std::vector<char> sozinha(juntas.size(), 1); // a group of one line that a support holds
    for (std::size_t j = 0; j < juntas.size(); ++j) {
        const int g = raizGrupo(static_cast<int>(j));
        if (g != static_cast<int>(j)) sozinha[g] = 0;
        for (int b : linhas[juntas[j]]) {
            nosDoGrupo[g].push_back(d_.NoBarra(b, 0));
            nosDoGrupo[g].push_back(d_.NoBarra(b, 1));
        }
    }
    std::vector<int> giros;
    std::vector<double> bloco, valores, vetores;
    for (std::size_t g = 0; g < juntas.size(); ++g) {
        std::vector<int>& nosG = nosDoGrupo[g];
        // A line alone is held by a support or by what its test found.
        if (nosG.empty() || sozinha[g]) continue;
        std::sort(nosG.begin(), nosG.end());
        nosG.erase(std::unique(nosG.begin(), nosG.end()), nosG.end());
        giros.clear();
        for (int no : nosG)
            for (int c = 0; c < 3; ++c) {
                const int e = Equacao(no, 3 + c);
                if (!giroPreso[static_cast<std::size_t>(no) * 3 + c] && !semRigidezEq(e)) giros.push_back(e);
            }
        const std::size_t q = giros.size();
        if (q == 0 || q > MaisGiros) continue;
        bloco.assign(q * q, 0.0);
        double escala = 0.0;
        for (std::size_t i = 0; i < q; ++i)
            for (std::size_t j = i; j < q; ++j) {
                bloco[i * q + j] = bloco[j * q + i] = k.Valor(giros[i], giros[j]);
                if (i == j) escala = std::max(escala, std::fabs(bloco[i * q + i]));
            }
        AutovaloresSimetrica(static_cast<int>(q), bloco, valores, vetores);
        // The null directions, each then made 1 at an equation of its own and 0 at the others'.
        std::vector<std::vector<double>> nulos;
        for (std::size_t p = 0; p < q; ++p) {
            if (!(std::fabs(valores[p]) <= 1e-12 * escala)) continue;
            std::vector<double> v(q);
            for (std::size_t i = 0; i < q; ++i)
                v[i] = vetores[i * q + p];
            nulos.push_back(std::move(v));
        }
        std::vector<std::size_t> pivo(nulos.size(), q);
        for (std::size_t passo = 0; passo < nulos.size(); ++passo) {
            std::size_t melhor = nulos.size(), linha = 0;
            double maior = 1e-8;
            for (std::size_t j = 0; j < nulos.size(); ++j) {
                if (pivo[j] < q) continue;
                for (std::size_t i = 0; i < q; ++i)
                    if (std::fabs(nulos[j][i]) > maior) {
                        maior = std::fabs(nulos[j][i]);
                        melhor = j;
                        linha = i;
                    }
            }
            if (melhor == nulos.size()) break;
            std::vector<double>& w = nulos[melhor];
            const double divisor = w[linha];
            for (double& x : w)
                x /= divisor;
            w[linha] = 1.0;
            for (std::size_t j = 0; j < nulos.size(); ++j) {
                if (j == melhor || nulos[j][linha] == 0.0) continue;
                const double f = nulos[j][linha];
                for (std::size_t i = 0; i < q; ++i)
                    nulos[j][i] -= f * w[i];
                nulos[j][linha] = 0.0;
            }
            pivo[melhor] = linha;
        }
        for (std::size_t j = 0; j < nulos.size(); ++j) {
            if (pivo[j] == q) continue;
            ModoLivre t;
            t.Linhas.push_back(giros[pivo[j]]);
            t.Valores.push_back(1.0);
            for (std::size_t i = 0; i < q; ++i)
                if (i != pivo[j] && std::fabs(nulos[j][i]) > 1e-14) {
                    t.Linhas.push_back(giros[i]);
                    t.Valores.push_back(nulos[j][i]);
                }
            torcoes.push_back(std::move(t));
        }
    }
    return torcoes;
}

bool TSolucaoLinear::PrepararBanda() {
    // The band on the same equations, from the loads as they were before the supports.
    if (!numeradoParaBanda_) {
        // Renumbered now for a small band; the sparse matrix follows the new order for the
        // solutions still to come (the next second-order cycles).
        const int ndf = d_.ndf, ns = Colunas();
        Renumeracao nova = NumeracaoDaBanda();
        std::vector<double> rhs(rhsAntesContorno_.size());
        for (int no = 0; no < d_.nn; ++no)
            for (int c = 0; c < ndf; ++c) {
                const auto origem = rhsAntesContorno_.begin() + static_cast<std::size_t>(Equacao(no, c)) * ns;
                std::copy(origem, origem + ns,
                          rhs.begin() + (static_cast<std::size_t>(nova.NovaPosicao[no]) * ndf + c) * ns);
            }
        rhsAntesContorno_ = std::move(rhs);
        // What the linear solution found, in the new order.
        for (int& e : semRigidezLinear_)
            e = nova.NovaPosicao[numeracao_.NoOriginal[e / ndf]] * ndf + e % ndf;
        std::sort(semRigidezLinear_.begin(), semRigidezLinear_.end());
        for (GiroPreso& g : girosLivresLinear_)
            g.No = nova.NovaPosicao[numeracao_.NoOriginal[g.No]];
        for (int& e : presasLivresLinear_)
            e = nova.NovaPosicao[numeracao_.NoOriginal[e / ndf]] * ndf + e % ndf;
        std::sort(presasLivresLinear_.begin(), presasLivresLinear_.end());
        numeracao_ = std::move(nova);
        semiBanda_ = (numeracao_.Banda + 1) * ndf;
        numeradoParaBanda_ = true;
        esparsa_.reset();
        if (!AlocarEsparsa()) return false;
    }
    usarBanda_ = true;
    rhs_ = rhsAntesContorno_;
    if (banda_.Ordem() == 0) {
        if (!AlocarMatrizBanda()) return false;
    } else {
        std::fill_n(banda_.Dados(), banda_.Bytes() / sizeof(double), 0.0);
    }
    return MontarMatrizRigidez() && AplicarContorno();
}

int TSolucaoLinear::FatoracoesEsparsas() const {
    return esparsa_ ? esparsa_->Fatoracoes() : 0;
}

std::size_t TSolucaoLinear::BytesMatriz() const {
    return banda_.Bytes() + (esparsa_ ? esparsa_->Bytes() : 0);
}

} // namespace segora
