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
    for (std::size_t s = 0; s < L.nsuper; ++s) {
        const long k1 = super[s], nscol = super[s + 1] - k1, nsrow = pi[s + 1] - pi[s];
        for (long j = 0; j < nscol; ++j) {
            const int e = equacao(k1 + j);
            if (presa(e)) continue;
            const double l = lx[px[s] + j + j * nsrow], pivo = l * l;
            if (!(pivo > PivoMinimo) || !(pivo > relativo * std::fabs(x_[diagonal_[e]]))) nulas.push_back(k1 + j);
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

bool MatrizEsparsa::MecanismosPresos() {
    arrasto_.clear();
    gruposPresas_.clear();
    livres_.clear();
    negativos_ = 0;
    const int m = static_cast<int>(presas_.size());
    if (m == 0) return true;
    // A free motion drags its own few equations along, and a structure has few mechanisms of the
    // whole once the judgement has held what the rounding leaves nearly free: held equations whose
    // system or answers spread past what the factor itself holds are left to the band.
    const double guardaveis = std::max(1e7, cm_->c.lnz);
    if (static_cast<double>(m) * m > guardaveis) return false;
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
    constexpr int Bloco = 32;
    arrasto_.assign(static_cast<std::size_t>(m), {});
    std::vector<double> b;
    double guardados = 0.0;
    for (int r0 = 0; r0 < m; r0 += Bloco) {
        const int nb = std::min(Bloco, m - r0);
        b.assign(static_cast<std::size_t>(n_) * nb, 0.0);
        for (int j = 0; j < nb; ++j)
            for (const auto& [i, v] : coluna[r0 + j])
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
                s[static_cast<std::size_t>(k) * m + r0 + j] -= t;
            }
            double maior = 0.0;
            for (int i = 0; i < n_; ++i)
                maior = std::max(maior, std::fabs(z[i]));
            ModoLivre& a = arrasto_[r0 + j];
            for (int i = 0; i < n_; ++i)
                if (std::fabs(z[i]) > 1e-15 * maior) {
                    a.Linhas.push_back(i);
                    a.Valores.push_back(z[i]);
                }
            guardados += static_cast<double>(a.Linhas.size());
            if (guardados > guardaveis) return false;
        }
    }
    for (int k = 0; k < m; ++k)
        for (int l = k + 1; l < m; ++l) {
            double& a = s[static_cast<std::size_t>(k) * m + l];
            double& c = s[static_cast<std::size_t>(l) * m + k];
            a = c = 0.5 * (a + c);
        }
    // The motion of each held equation (the unit there, less what it drags along); those that
    // share equations, or that the system couples beyond round-off against their own stiffness
    // (two neighbours of a line held across it, coupled along it by the bar between them), are
    // solved together, and only those.
    std::vector<ModoLivre> modos(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k) {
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
    std::vector<ModoLivre> ligados = modos;
    for (int k = 0; k < m; ++k)
        for (int l = 0; l < m; ++l) {
            const double a = s[static_cast<std::size_t>(k) * m + l];
            if (l != k && a != 0.0 &&
                std::fabs(a) > 1e-8 * std::sqrt(std::fabs(s[static_cast<std::size_t>(k) * m + k] *
                                                         s[static_cast<std::size_t>(l) * m + l])))
                ligados[k].Linhas.push_back(presas_[l]);
        }
    std::vector<ModoLivre> nulos;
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
        for (int p = 0; p < q; ++p) {
            // Against the held equations' own stiffness, as the band judges a pivot against its
            // row's diagonal.
            double escala = 0.0;
            for (int a = 0; a < q; ++a) {
                const double v = gp.Vetores[static_cast<std::size_t>(a) * q + p];
                escala += v * v * std::fabs(proprio[gp.Indices[a]]);
            }
            const double lambda = gp.Valores[p];
            if (std::fabs(lambda) > PivoMinimo && std::fabs(lambda) > PivoRelativoMinimo * escala) {
                if (lambda < -1e-9 * escala) ++negativos_;
                continue;
            }
            gp.Rigido[p] = 0;
            // The free motion: the held equations' motions combined as the eigenvector says.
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
            nulos.push_back(std::move(mov));
        }
        gruposPresas_.push_back(std::move(gp));
    }
    livres_ = AgruparModos(nulos);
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
    const std::vector<double> normas = NormasDasCargas(f, n_, ns);

    // The equations held before (the free motions of the last factor of this pattern, as the
    // second-order cycles meet them again) and those each factor finds; a few tries at most.
    constexpr int Tentativas = 8;
    // A factor raised by this fraction of each diagonal finds every vanishing pivot at once.
    constexpr double Desvio = 1e-10;
    std::vector<int> presas = presas_;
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
    if (!MecanismosPresos()) return cm_->SemMemoria() ? Resultado::SemMemoria : Resultado::PelaBanda;
    avancar(fatoracao);
    if (parar()) return Resultado::Interrompido;

    gruposCarregados_.assign(livres_.size(), 0);
    for (std::size_t g = 0; g < livres_.size(); ++g) {
        gruposCarregados_[g] = GrupoCarregado(livres_[g], f, ns, normas);
        carregado_ = carregado_ || gruposCarregados_[g];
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
    if (d_.EmSegundaOrdem) {
        // Such a row that carries load in a cycle has no equilibrium: the load finds the
        // structure unstable.
        for (const PivoNulo& p : TJuizoLivres::SemRigidez(semRigidez, rhs_.data(), d_.NumEquacoes, ns))
            if (p.ComCarga) {
                pivosNegativos_ = 1;
                return FimEsparsa::Resolvido;
            }
    }
    AcessoMatriz matriz;
    matriz.Diagonal = [&k](int e) -> double& { return k.Diagonal(e); };
    matriz.Acoplamentos = [&k](int e, const std::function<void(int, double&)>& f) { k.ParaCadaAcoplamento(e, f); };
    if (!JulgarEPrender(semRigidez, matriz, !d_.EmSegundaOrdem)) return FimEsparsa::Parou;

    const bool comBarra = static_cast<bool>(mensagem_) && !d_.EmSegundaOrdem;
    if (comBarra) {
        mensagem_("", MSG_BARRA_MAXIMO_100);
        mensagem_("0", MSG_BARRA_POSICAO);
        mensagem_("", MSG_MOSTRAR_BARRA);
    }
    MatrizEsparsa::Etapas etapas;
    etapas.Parar = terminar_;
    etapas.NegativaInstavel = d_.EmSegundaOrdem;
    if (comBarra) etapas.Progresso = [this](int pc) { mensagem_(std::to_string(pc), MSG_BARRA_POSICAO); };
    const MatrizEsparsa::Resultado r = k.Resolver(rhs_.data(), ns, etapas);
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
    resolvidoPelaBanda_ = false;
    if (d_.EmSegundaOrdem) {
        // A free motion that the combination's load moves in this cycle has no equilibrium, as a
        // direction of negative stiffness has none: the structure is unstable under the load.
        pivosNegativos_ = k.Negativos() + (k.Carregado() ? 1 : 0);
        if (pivosNegativos_ > 0) return FimEsparsa::Resolvido;
        return Concluir({}, {}, {}) ? FimEsparsa::Resolvido : FimEsparsa::Parou;
    }
    // A direction of negative stiffness (a property out of its range) ends the run with the
    // band's messages.
    if (k.Negativos() > 0) {
        resolvidoPelaBanda_ = true;
        return FimEsparsa::PelaBanda;
    }
    return Concluir(k.Livres(), {}, k.GruposCarregados()) ? FimEsparsa::Resolvido : FimEsparsa::Parou;
}

bool TSolucaoLinear::PrepararBanda() {
    // The band on the same equations, from the loads as they were before the supports.
    if (!numeradoParaBanda_) {
        // Renumbered now for a small band; the sparse matrix follows the new order for the
        // solutions still to come (the next second-order cycles). What the judgement keeps is by
        // input node, and stays.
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
