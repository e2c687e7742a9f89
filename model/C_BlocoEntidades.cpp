#include "C_BlocoEntidades.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QM_ENVENENAR(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define QM_DESENVENENAR(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define QM_ENVENENAR(p, n) ((void)(p), (void)(n))
#define QM_DESENVENENAR(p, n) ((void)(p), (void)(n))
#endif

#include "Sistema.h"
#include "Texto.h"

namespace {

using plat::PaginaGrande;
// No entity takes fewer bytes in a file, in either form (tags and values of its own).
constexpr std::int64_t MinimoBytesEntidade = 64;

std::size_t Arredondar(std::size_t n, std::size_t multiplo) {
    return (n + multiplo - 1) / multiplo * multiplo;
}

} // namespace

struct CBlocoEntidades::Bloco {
    void* Base = nullptr; // the mapping, for giving it back
    std::size_t Comprimento = 0;
    char* Inicio = nullptr; // the first item
    std::size_t Item = 0, Capacidade = 0, Usados = 0;
    std::size_t Vivos = 0;  // entities built and not yet freed
    bool Enchendo = true;   // its reader may still build in it
    std::vector<bool> Vivo; // by item: built and not yet freed
};

namespace {

// Blocks by the address of their first item. Never destroyed: an entity may be freed while
// the program ends.
struct Registro {
    std::mutex Trava;
    std::map<std::uintptr_t, CBlocoEntidades::Bloco*> Blocos;
    std::atomic<std::size_t> Quantos{0};
};
Registro& Blocos() {
    static Registro* r = new Registro;
    return *r;
}

// Under the registry's lock.
void Soltar(Registro& r, CBlocoEntidades::Bloco* b) {
    r.Blocos.erase(reinterpret_cast<std::uintptr_t>(b->Inicio));
    r.Quantos.store(r.Blocos.size(), std::memory_order_release);
    // The address range may be mapped again by anyone: it must not stay poisoned.
    QM_DESENVENENAR(b->Base, b->Comprimento);
    ::munmap(b->Base, b->Comprimento);
    delete b;
}

} // namespace

CBlocoEntidades::CBlocoEntidades(std::size_t tamanho, std::size_t quantos) {
    const std::size_t item = Arredondar(tamanho, alignof(std::max_align_t));
    const std::size_t total = item * quantos;
    if (total == 0) return;
    const auto pagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // A large block starts on a 2 MB boundary, so that all of it can be had in huge pages.
    const bool grande = total >= PaginaGrande;
    const std::size_t comprimento =
        grande ? Arredondar(total, PaginaGrande) + PaginaGrande : Arredondar(total, pagina);
    void* base = ::mmap(nullptr, comprimento, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return;
    char* inicio = static_cast<char*>(base);
    if (grande) {
        inicio = reinterpret_cast<char*>(Arredondar(reinterpret_cast<std::uintptr_t>(base), PaginaGrande));
        plat::AconselharPaginasGrandes(inicio, Arredondar(total, PaginaGrande));
    }
    bloco_ = new Bloco{base, comprimento, inicio, item, quantos, 0, 0, true, std::vector<bool>(quantos, false)};
    // Under the address sanitizer an item is out of bounds until it is built and once it is
    // freed, as the heap's own blocks are.
    QM_ENVENENAR(inicio, total);
    Registro& r = Blocos();
    std::lock_guard<std::mutex> trava(r.Trava);
    r.Blocos.emplace(reinterpret_cast<std::uintptr_t>(inicio), bloco_);
    r.Quantos.store(r.Blocos.size(), std::memory_order_release);
}

CBlocoEntidades::~CBlocoEntidades() {
    if (!bloco_) return;
    Registro& r = Blocos();
    std::lock_guard<std::mutex> trava(r.Trava);
    bloco_->Enchendo = false;
    if (bloco_->Vivos == 0) Soltar(r, bloco_);
}

std::size_t CBlocoEntidades::QueCabem(std::int32_t anunciadas, std::int64_t bytesRestantes) {
    if (anunciadas <= 0 || bytesRestantes <= 0) return 0;
    return static_cast<std::size_t>(std::min<std::int64_t>(anunciadas, bytesRestantes / MinimoBytesEntidade));
}

void* CBlocoEntidades::Proximo(std::size_t tamanho) {
    if (!bloco_ || tamanho > bloco_->Item || bloco_->Usados == bloco_->Capacidade) return nullptr;
    char* lugar = bloco_->Inicio + bloco_->Usados * bloco_->Item;
    QM_DESENVENENAR(lugar, bloco_->Item);
    return lugar;
}

void CBlocoEntidades::Construido() {
    Registro& r = Blocos();
    std::lock_guard<std::mutex> trava(r.Trava);
    bloco_->Vivo[bloco_->Usados] = true;
    ++bloco_->Usados;
    ++bloco_->Vivos;
}

bool CBlocoEntidades::Liberar(void* p) noexcept {
    Registro& r = Blocos();
    if (r.Quantos.load(std::memory_order_acquire) == 0) return false;
    const auto endereco = reinterpret_cast<std::uintptr_t>(p);
    std::lock_guard<std::mutex> trava(r.Trava);
    auto it = r.Blocos.upper_bound(endereco);
    if (it == r.Blocos.begin()) return false;
    --it;
    Bloco* b = it->second;
    if (endereco >= it->first + b->Capacidade * b->Item) return false;
    // Inside a block and not an entity living there: freed twice, or never built there. Going
    // on would count the block down for an entity that is not there and give its memory back
    // under entities that still live, to fail far from here.
    const std::size_t deslocamento = endereco - it->first;
    const std::size_t i = deslocamento / b->Item;
    if (deslocamento % b->Item != 0 || i >= b->Usados || !b->Vivo[i]) {
        const std::string texto =
            plat::AnsiParaUtf8("Liberação de um endereço que não é uma entidade viva de um bloco");
        std::fprintf(stderr, "%s: %p\n", texto.c_str(), p);
        std::fflush(stderr);
        std::abort();
    }
    b->Vivo[i] = false;
    QM_ENVENENAR(b->Inicio + i * b->Item, b->Item);
    if (--b->Vivos == 0 && !b->Enchendo) Soltar(r, b);
    return true;
}

std::size_t CBlocoEntidades::BlocosVivos() {
    Registro& r = Blocos();
    std::lock_guard<std::mutex> trava(r.Trava);
    return r.Blocos.size();
}
