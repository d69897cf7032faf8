#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Finds, within one step, the contact already made for a pair of shapes: an open-addressing table
// kept from step to step, so collecting the contacts allocates nothing once it is big enough.
class ContactPairIndex {
public:
    // Empties the table for a step of about `expected` points.
    void Reset(std::size_t expected);
    // The contact made for (a, b) this step, or -1; Add records the next one.
    int Find(const void* a, const void* b) const;
    void Add(const void* a, const void* b, int contact);

private:
    struct Slot {
        const void* a = nullptr;
        const void* b = nullptr;
        int contact = 0;
        std::uint32_t stamp = 0;  // the step it was filled in; older slots are empty
    };
    std::size_t SlotOf(const void* a, const void* b) const;

    std::vector<Slot> slots_;
    std::uint32_t stamp_ = 0;
};

}  // namespace engine
