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

    // The common case (a free block of the size is at hand) is inline, so an object's `new`,
    // whose size is known where it is written, costs a few instructions; the rest is out of line.
    static void* Allocate(std::size_t size) {
#if !defined(__SANITIZE_ADDRESS__)
        if (size - 1 < kLargest) {
            FreeStack& stack = stacks_[ClassOf(size)];
            if (stack.count > 1) {
                void* b = stack.items[--stack.count];
                // The next object of this size goes here: start bringing all of it in now.
                char* next = static_cast<char*>(stack.items[stack.count - 1]);
                for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(next + at, 1);
                return b;
            }
        }
#endif
        return AllocateSlow(size);
    }
    static void Free(void* block, std::size_t size) noexcept {
#if !defined(__SANITIZE_ADDRESS__)
        if (block && size - 1 < kLargest) {
            FreeStack& stack = stacks_[ClassOf(size)];
            if (stack.count < stack.capacity) {
                stack.items[stack.count++] = block;
                return;
            }
        }
#endif
        FreeSlow(block, size);
    }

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

    // The free blocks of one size, as a stack of addresses. Handing a block out reads only this
    // array, never the freed block itself: a list linked through the blocks would wait for a
    // cache miss on every object made, which was most of the cost of making thousands in a frame.
    struct FreeStack {
        void** items;
        std::size_t count;
        std::size_t capacity;
    };

private:
    static constexpr std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }
    static void* AllocateSlow(std::size_t size);
    static void FreeSlow(void* block, std::size_t size) noexcept;
    static void Refill(std::size_t cls);
    static constinit inline FreeStack stacks_[kLargest / kStep] = {};
};

}  // namespace engine
