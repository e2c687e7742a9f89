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
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace segora {

// A pivot the band would skip (Part of its elimination: not above 1e-6), or one that only
// round-off keeps positive, means the factor cannot give the band's answer.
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

MatrizEsparsa::Resultado MatrizEsparsa::Resolver(double* f, int ns, const Etapas& etapas) {
    if (!cm_ || n_ == 0) return Resultado::PelaBanda;
    cholmod_common& c = cm_->c;
    cholmod_sparse A = Vista(n_, colunas_, linhas_, x_);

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

    cholmod_l_factorize(&A, cm_->L, &c);
    if (cm_->SemMemoria()) return Resultado::SemMemoria;
    if (c.status != CHOLMOD_OK && c.status != CHOLMOD_DSMALL) return Resultado::PelaBanda;
    const cholmod_factor& L = *cm_->L;
    if (!L.is_super || L.minor < L.n) return Resultado::PelaBanda;
    {
        const long* super = static_cast<const long*>(L.super);
        const long* pi = static_cast<const long*>(L.pi);
        const long* px = static_cast<const long*>(L.px);
        const long* perm = static_cast<const long*>(L.Perm);
        const double* lx = static_cast<const double*>(L.x);
        for (std::size_t s = 0; s < L.nsuper; ++s) {
            const long k1 = super[s], nscol = super[s + 1] - k1, nsrow = pi[s + 1] - pi[s];
            for (long j = 0; j < nscol; ++j) {
                const double l = lx[px[s] + j + j * nsrow], pivo = l * l;
                const double original = x_[diagonal_[perm ? perm[k1 + j] : k1 + j]];
                if (!(pivo > PivoMinimo) || !(pivo > PivoRelativoMinimo * std::fabs(original)))
                    return Resultado::PelaBanda;
            }
        }
    }
    avancar(fatoracao);
    if (parar()) return Resultado::Interrompido;

    cholmod_dense* B = cholmod_l_allocate_dense(n_, 1, n_, CHOLMOD_REAL, &c);
    cholmod_dense *X = nullptr, *Y = nullptr, *E = nullptr;
    Resultado r = B ? Resultado::Resolvido : Resultado::SemMemoria;
    double* b = B ? static_cast<double*>(B->x) : nullptr;
    for (int s = 0; s < ns && r == Resultado::Resolvido; ++s) {
        for (int i = 0; i < n_; ++i)
            b[i] = f[static_cast<std::size_t>(i) * ns + s];
        if (!cholmod_l_solve2(CHOLMOD_A, cm_->L, B, nullptr, &X, nullptr, &Y, &E, &c)) {
            r = cm_->SemMemoria() ? Resultado::SemMemoria : Resultado::PelaBanda;
            break;
        }
        const double* x = static_cast<const double*>(X->x);
        for (int i = 0; i < n_; ++i)
            f[static_cast<std::size_t>(i) * ns + s] = x[i];
        avancar(solucao);
        if (s + 1 < ns && parar()) r = Resultado::Interrompido;
    }
    cholmod_l_free_dense(&B, &c);
    cholmod_l_free_dense(&X, &c);
    cholmod_l_free_dense(&Y, &c);
    cholmod_l_free_dense(&E, &c);
    return r;
}

bool MatrizEsparsa::ResolverComFator(double* f, int ns) {
    if (!cm_ || !cm_->L || n_ == 0) return n_ == 0;
    cholmod_common& c = cm_->c;
    cholmod_dense* B = cholmod_l_allocate_dense(n_, 1, n_, CHOLMOD_REAL, &c);
    cholmod_dense *X = nullptr, *Y = nullptr, *E = nullptr;
    bool ok = B != nullptr;
    double* b = B ? static_cast<double*>(B->x) : nullptr;
    for (int s = 0; s < ns && ok; ++s) {
        for (int i = 0; i < n_; ++i)
            b[i] = f[static_cast<std::size_t>(i) * ns + s];
        ok = cholmod_l_solve2(CHOLMOD_A, cm_->L, B, nullptr, &X, nullptr, &Y, &E, &c) != 0;
        if (!ok) break;
        const double* x = static_cast<const double*>(X->x);
        for (int i = 0; i < n_; ++i)
            f[static_cast<std::size_t>(i) * ns + s] = x[i];
    }
    cholmod_l_free_dense(&B, &c);
    cholmod_l_free_dense(&X, &c);
    cholmod_l_free_dense(&Y, &c);
    cholmod_l_free_dense(&E, &c);
    return ok;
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
    for (int e : semRigidez)
        for (int s = 0; s < ns; ++s)
            if (rhs_[static_cast<std::size_t>(e) * ns + s] != 0.0) return FimEsparsa::PelaBanda;
    // Taken out of the factorization: alone on a unit diagonal over a zero load, they get 0.
    for (int e : semRigidez) {
        k.ParaCadaAcoplamento(e, [](int, double& v) { v = 0.0; });
        k.Diagonal(e) = 1.0;
    }

    const bool comBarra = static_cast<bool>(mensagem_) && !d_.EmSegundaOrdem;
    if (comBarra) {
        mensagem_("", MSG_BARRA_MAXIMO_100);
        mensagem_("0", MSG_BARRA_POSICAO);
        mensagem_("", MSG_MOSTRAR_BARRA);
    }
    MatrizEsparsa::Etapas etapas;
    etapas.Parar = terminar_;
    if (comBarra) etapas.Progresso = [this](int pc) { mensagem_(std::to_string(pc), MSG_BARRA_POSICAO); };
    const MatrizEsparsa::Resultado r = k.Resolver(rhs_.data(), ns, etapas);
    if (comBarra) mensagem_("", MSG_ESCONDER_BARRA);
    switch (r) {
    case MatrizEsparsa::Resultado::Resolvido:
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
    if (!d_.EmSegundaOrdem) {
        std::vector<PivoNulo> nulos;
        for (int e : semRigidez)
            nulos.push_back({e, false});
        // Named in the band's order, as the band names them.
        const int ndf = d_.ndf;
        const bool avisa = std::any_of(nulos.begin(), nulos.end(), [&](const PivoNulo& p) { return p.Equacao % ndf < 3; });
        if (avisa && !numeradoParaBanda_) {
            const Renumeracao banda = NumeracaoDaBanda();
            const auto posicao = [&](const PivoNulo& p) {
                return banda.NovaPosicao[numeracao_.NoOriginal[p.Equacao / ndf]] * ndf + p.Equacao % ndf;
            };
            std::sort(nulos.begin(), nulos.end(),
                      [&](const PivoNulo& a, const PivoNulo& b) { return posicao(a) < posicao(b); });
        }
        AvisarPivosNulos(nulos);
    }
    return FimEsparsa::Resolvido;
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

std::size_t TSolucaoLinear::BytesMatriz() const {
    return banda_.Bytes() + (esparsa_ ? esparsa_->Bytes() : 0);
}

} // namespace segora
