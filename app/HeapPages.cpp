#include "HeapPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define SUPERMARKET_HEAP_PAGES 1
#endif

namespace {
#if SUPERMARKET_HEAP_PAGES
constexpr std::uintptr_t kLargePage = 2u << 20;
// How far the heap grows past what it needs when it grows: room for a start and then some,
// reserved only (a page costs nothing until it is touched).
constexpr int kGrowth = 16 << 20;
// How much of the heap, from the first large page boundary on, the system is asked to back with
// large pages: a start's heap and the object pool's first region (which is cut from the heap)
// fill two of them. Past them the heap stays in small pages: the heap's free top begins right
// after the pool's region, and its first write there would otherwise have the system zero a
// whole third large page for a few bytes. The pool asks for large pages for its later regions
// itself.
constexpr std::uintptr_t kLargeBytes = 2 * kLargePage;
// Blocks up to this size come from the heap (the system's default maps each block from 128 kB
// on by itself, in small pages, and unmaps it when freed).
constexpr int kOwnMappingFrom = 8 << 20;
// The heap below the first large page boundary: a block never used, so that what the program
// allocates next lies in the large pages (held here so no leak checker calls it lost).
void* g_below = nullptr;
#endif
}  // namespace

void HeapPages::UseLargePages() {
#if SUPERMARKET_HEAP_PAGES
    static bool done = false;
    if (done) return;
    done = true;
    std::free(std::malloc(1));  // the heap exists from here on
    if (::mallopt(M_TOP_PAD, kGrowth) == 0 || ::mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom) == 0) return;
    // The heap ends at the program break; its last free chunk (the top) runs up to it.
    const auto end = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::size_t top = ::mallinfo2().keepcost;
    if (end == static_cast<std::uintptr_t>(-1) || top == 0 || top > end) return;
    const std::uintptr_t topStart = end - top;
    // A boundary past the heap's end, so the block below it makes the heap grow (by kGrowth
    // more). The block stops a little short of the boundary: the heap writes the header of its
    // next chunk there, and a page touched before the advice below would keep its 2 MB in
    // small pages.
    const std::uintptr_t boundary = (end + 4096 + kLargePage - 1) & ~(kLargePage - 1);
    g_below = std::malloc(boundary - topStart - 64);
    if (!g_below) return;
    const auto grown = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (grown == static_cast<std::uintptr_t>(-1) || grown <= boundary + kLargePage) return;
    const std::uintptr_t largeEnd = std::min<std::uintptr_t>(grown & ~(kLargePage - 1), boundary + kLargeBytes);
    ::madvise(reinterpret_cast<void*>(boundary), largeEnd - boundary, MADV_HUGEPAGE);
#endif
}
