#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Memory for game objects, components and their lifetimes. Customers, boxes and cars are made and
// freed all day, thousands in one frame when a store is restored or torn down; taking their
// blocks from per-size free lists instead of the general heap keeps that linear and cheap (the
// heap spent most of such a frame merging and splitting its free chunks).
//
// Blocks come in steps of 16 bytes up to kLargest; bigger requests go to the heap. A freed block
// goes back to its size's list and is reused by the next object of that size; the lists are
// never given back to the system, so the pool holds the most the game ever had alive at once.
// Main thread only, like the scene itself. Under the address sanitizer free blocks are poisoned,
// so a use after destroy is still reported.
class ObjectPool {
public:
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kLargest = 1024;

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size) noexcept;

    // A standard allocator over the pool, for shared blocks such as lifetimes.
    template <class T>
    struct Allocator {
        using value_type = T;
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) {}
        T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
        void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
        template <class U>
        friend bool operator==(const Allocator&, const Allocator<U>&) {
            return true;
        }
    };
};

}  // namespace engine
