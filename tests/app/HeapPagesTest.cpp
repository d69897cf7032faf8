#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "HeapPages.h"

namespace {

// Allocates blocks of every kind of size the game makes (small ones, documents' blocks, one
// larger than the heap keeps), writes each with its own pattern, checks every pattern once all
// are written, frees them and does it again: the heap must behave as before.
bool HeapHoldsWhatIsWritten() {
    const std::size_t sizes[] = {1, 24, 100, 4000, 70000, 200000, 3u << 20, 12u << 20};
    for (int round = 0; round < 2; ++round) {
        std::vector<std::pair<unsigned char*, std::size_t>> blocks;
        for (int copy = 0; copy < 3; ++copy)
            for (std::size_t size : sizes) {
                auto* p = static_cast<unsigned char*>(std::malloc(size));
                if (!p) return false;
                for (std::size_t i = 0; i < size; i += 512) p[i] = static_cast<unsigned char>(blocks.size() + i / 512);
                p[size - 1] = static_cast<unsigned char>(blocks.size() * 7);
                blocks.emplace_back(p, size);
            }
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            auto [p, size] = blocks[b];
            for (std::size_t i = 0; i + 1 < size; i += 512)
                if (p[i] != static_cast<unsigned char>(b + i / 512)) return false;
            if (p[size - 1] != static_cast<unsigned char>(b * 7)) return false;
        }
        for (auto [p, size] : blocks) std::free(p);
    }
    return true;
}

// Run in a child process: the large pages change the heap of the process that asks for them.
TEST(HeapPages, TheHeapHoldsEverySizeAfterwardsAsBefore) {
    EXPECT_EXIT(
        {
            HeapPages::UseLargePages();
            HeapPages::UseLargePages();  // a second call changes nothing
            std::_Exit(HeapHoldsWhatIsWritten() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
