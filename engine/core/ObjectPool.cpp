#include "engine/core/ObjectPool.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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
// A size's chunks grow from about kFirstChunkBytes of blocks to about kChunkBytes (at least a
// few blocks each): the start makes objects of some sixty sizes, most of them a few dozen, and a
// chunk of the full size for each of them was half the pool's memory left unused.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;
// Chunks are cut from regions of this size, aligned to it, so the system can back each region
// with one large page. Tens of thousands of objects made and freed in a frame are tens of
// megabytes; in small pages the address translations for them no longer fit the processor's
// cache of them, and every object cost a page walk (the frame grew faster than the object count).
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;

using FreeStack = ObjectPool::FreeStack;
// Regions stay reachable from here (each begins with a link to the one before), so a leak
// checker sees the pool's memory as held, not lost.
struct RegionHeader {
    RegionHeader* previous;
    std::size_t pad;  // keeps the blocks after the header 16-byte aligned
};

constinit RegionHeader* g_regions = nullptr;
// What is left of the newest region.
constinit unsigned char* g_cut = nullptr;
constinit unsigned char* g_regionEnd = nullptr;
// The bytes of each size's next chunk.
constinit std::size_t g_nextChunk[kClasses] = {};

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

void NewRegion() {
    auto* raw = static_cast<unsigned char*>(::operator new(kRegionBytes, std::align_val_t(kRegionBytes)));
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
    // Only a hint: without large pages the pool works the same, a little slower.
    ::madvise(raw, kRegionBytes, MADV_HUGEPAGE);
#endif
    auto* header = reinterpret_cast<RegionHeader*>(raw);
    header->previous = g_regions;
    g_regions = header;
    g_cut = raw + sizeof(RegionHeader);
    g_regionEnd = raw + kRegionBytes;
}

}  // namespace

// Cuts a new chunk of blocks of class `cls` onto its stack.
void ObjectPool::Refill(std::size_t cls) {
    const std::size_t block = (cls + 1) * kStep;
    std::size_t& chunk = g_nextChunk[cls];
    if (chunk == 0) chunk = kFirstChunkBytes;
    std::size_t count = chunk / block;
    if (count < 8) count = 8;
    if (chunk < kChunkBytes) chunk *= 2;
    // The rest of a region too small for a chunk is cut into as many blocks as it holds.
    if (g_cut == nullptr || static_cast<std::size_t>(g_regionEnd - g_cut) < block) NewRegion();
    const std::size_t room = static_cast<std::size_t>(g_regionEnd - g_cut) / block;
    if (count > room) count = room;
    unsigned char* first = g_cut;
    g_cut += count * block;
    // Pushed back to front, so consecutive objects sit next to each other in memory.
    for (std::size_t i = count; i-- > 0;) Push(stacks_[cls], first + i * block);
    ENGINE_POOL_POISON(first, count * block);
}

void* ObjectPool::AllocateSlow(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    FreeStack& stack = stacks_[ClassOf(size)];
    if (stack.count == 0) Refill(ClassOf(size));
    void* b = stack.items[--stack.count];
    // The next object of this size goes here: start bringing it in now.
    if (stack.count) __builtin_prefetch(stack.items[stack.count - 1], 1);
    ENGINE_POOL_UNPOISON(b, size);
    return b;
}

void ObjectPool::FreeSlow(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = ClassOf(size);
    ENGINE_POOL_POISON(block, (cls + 1) * kStep);
    try {
        Push(stacks_[cls], block);
    } catch (const std::bad_alloc&) {
        // No room to note it: the block stays unused rather than freeing memory the pool owns.
    }
}

}  // namespace engine
