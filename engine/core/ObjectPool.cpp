#include "engine/core/ObjectPool.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ENGINE_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ENGINE_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ENGINE_POOL_POISON(p, n) ((void)(p), (void)(n))
#define ENGINE_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

constexpr std::size_t kClasses = ObjectPool::kLargest / ObjectPool::kStep;
// A new chunk holds about this many bytes of blocks (at least a few blocks).
constexpr std::size_t kChunkBytes = 64 * 1024;

// The free blocks of one size, as a stack of addresses. Handing a block out reads only this
// array, never the freed block itself: a list linked through the blocks would wait for a cache
// miss on every object made, which was most of the cost of making thousands in a frame.
struct FreeStack {
    void** items;
    std::size_t count;
    std::size_t capacity;
};
// Chunks stay reachable from here (each begins with a link to the one before), so a leak checker
// sees the pool's memory as held, not lost.
struct ChunkHeader {
    ChunkHeader* previous;
    std::size_t pad;  // keeps the blocks after the header 16-byte aligned
};

constinit FreeStack g_free[kClasses] = {};
constinit ChunkHeader* g_chunks = nullptr;

std::size_t ClassOf(std::size_t size) { return (size + ObjectPool::kStep - 1) / ObjectPool::kStep - 1; }

void Push(FreeStack& stack, void* block) {
    if (stack.count == stack.capacity) {
        const std::size_t grown = stack.capacity ? stack.capacity * 2 : 256;
        void* items = std::realloc(static_cast<void*>(stack.items), grown * sizeof(void*));
        if (!items) throw std::bad_alloc();
        stack.items = static_cast<void**>(items);
        stack.capacity = grown;
    }
    stack.items[stack.count++] = block;
}

void Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * ObjectPool::kStep;
    std::size_t count = kChunkBytes / block;
    if (count < 8) count = 8;
    auto* raw = static_cast<unsigned char*>(::operator new(sizeof(ChunkHeader) + count * block));
    auto* header = reinterpret_cast<ChunkHeader*>(raw);
    header->previous = g_chunks;
    g_chunks = header;
    unsigned char* first = raw + sizeof(ChunkHeader);
    // Pushed back to front, so consecutive objects sit next to each other in memory.
    for (std::size_t i = count; i-- > 0;) Push(g_free[cls], first + i * block);
    ENGINE_POOL_POISON(first, count * block);
}

}  // namespace

void* ObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    FreeStack& stack = g_free[ClassOf(size)];
    if (stack.count == 0) Refill(ClassOf(size));
    void* b = stack.items[--stack.count];
    // The next object of this size goes here: start bringing it in now.
    if (stack.count) __builtin_prefetch(stack.items[stack.count - 1], 1);
    ENGINE_POOL_UNPOISON(b, size);
    return b;
}

void ObjectPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    ENGINE_POOL_POISON(block, (cls + 1) * kStep);
    try {
        Push(g_free[cls], block);
    } catch (const std::bad_alloc&) {
        // No room to note it: the block stays unused rather than freeing memory the pool owns.
    }
}

}  // namespace engine
