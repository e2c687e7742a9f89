#pragma once
// The entities a list reads from a file are built side by side in one block of memory, sized
// by the count the file announces. One allocation per entity on a heap that still has to grow
// touches its new memory 4 KB at a time, and that first touch, not the allocation, is most of
// a first open; a block of 2 MB and more is advised for huge pages and touched 2 MB at a time.
//
// Ownership does not change: the list owns each entity and frees it with delete, wherever it
// lies. CEntidade's operator delete asks Liberar first; a block goes back to the system with
// its last entity.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

class CBlocoEntidades {
public:
    // Room for `quantos` items of `tamanho` bytes, or none when the memory cannot be had.
    CBlocoEntidades(std::size_t tamanho, std::size_t quantos);
    // The block stays while entities live in it; with none built it goes now.
    ~CBlocoEntidades();
    CBlocoEntidades(const CBlocoEntidades&) = delete;
    CBlocoEntidades& operator=(const CBlocoEntidades&) = delete;

    // How many entities of a count read from the file the rest of the file can hold: a
    // damaged count must not reserve memory the file could never fill.
    static std::size_t QueCabem(std::int32_t anunciadas, std::int64_t bytesRestantes);

    // A new T in the block; on the heap once the block is full (or was never had).
    template <class T, class... A> T* Construir(A&&... argumentos) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        void* lugar = Proximo(sizeof(T));
        if (!lugar) return new T(std::forward<A>(argumentos)...);
        T* e = ::new (lugar) T(std::forward<A>(argumentos)...);
        Construido();
        return e;
    }

    // True when `p` lies in a block: it counts as freed there (its destructor has run), and
    // the block's memory goes once nothing lives in it. False for anything else. An address
    // inside a block that is not a living entity there (one freed twice) ends the program at
    // once, naming the address. Under the address sanitizer a freed item, and one not built
    // yet, is poisoned: reading it is reported.
    static bool Liberar(void* p) noexcept;
    // Blocks still held (for tests).
    static std::size_t BlocosVivos();

    struct Bloco; // the block's bookkeeping, kept by the blocks' registry

private:
    void* Proximo(std::size_t tamanho);
    void Construido();

    Bloco* bloco_ = nullptr;
};
