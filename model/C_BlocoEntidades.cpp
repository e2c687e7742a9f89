#include "C_BlocoEntidades.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "Sistema.h"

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
    bloco_ = new Bloco{base, comprimento, inicio, item, quantos};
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
    return bloco_->Inicio + bloco_->Usados * bloco_->Item;
}

void CBlocoEntidades::Construido() {
    Registro& r = Blocos();
    std::lock_guard<std::mutex> trava(r.Trava);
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
    if (endereco >= it->first + b->Usados * b->Item) return false;
    if (--b->Vivos == 0 && !b->Enchendo) Soltar(r, b);
    return true;
}

std::size_t CBlocoEntidades::BlocosVivos() {
    Registro& r = Blocos();
    std::lock_guard<std::mutex> trava(r.Trava);
    return r.Blocos.size();
}
