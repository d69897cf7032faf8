#include "engine/core/ObjectPool.h"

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
constexpr std::size_t kChunkBytes = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};
// Chunks stay reachable from here (each begins with a link to the one before), so a leak checker
// sees the pool's memory as held, not lost.
struct ChunkHeader {
    ChunkHeader* previous;
    std::size_t pad;  // keeps the blocks after the header 16-byte aligned
};

constinit FreeBlock* g_free[kClasses] = {};
constinit ChunkHeader* g_chunks = nullptr;

std::size_t ClassOf(std::size_t size) { return (size + ObjectPool::kStep - 1) / ObjectPool::kStep - 1; }

void Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * ObjectPool::kStep;
    std::size_t count = kChunkBytes / block;
    if (count < 8) count = 8;
    auto* raw = static_cast<unsigned char*>(::operator new(sizeof(ChunkHeader) + count * block));
    auto* header = reinterpret_cast<ChunkHeader*>(raw);
    header->previous = g_chunks;
    g_chunks = header;
    unsigned char* first = raw + sizeof(ChunkHeader);
    // Linked front to back, so consecutive objects sit next to each other in memory.
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(first + i * block);
        b->next = g_free[cls];
        g_free[cls] = b;
    }
    ENGINE_POOL_POISON(first, count * block);
}

}  // namespace

void* ObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const std::size_t cls = ClassOf(size);
    if (!g_free[cls]) Refill(cls);
    FreeBlock* b = g_free[cls];
    ENGINE_POOL_UNPOISON(b, sizeof(FreeBlock));
    g_free[cls] = b->next;
    ENGINE_POOL_UNPOISON(b, size);
    return b;
}

void ObjectPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block, size);
        return;
    }
    const std::size_t cls = ClassOf(size);
    ENGINE_POOL_UNPOISON(block, sizeof(FreeBlock));
    auto* b = static_cast<FreeBlock*>(block);
    b->next = g_free[cls];
    g_free[cls] = b;
    ENGINE_POOL_POISON(block, (cls + 1) * kStep);
}

}  // namespace engine
