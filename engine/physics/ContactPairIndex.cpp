#include "engine/physics/ContactPairIndex.h"

#include <functional>

namespace engine {

void ContactPairIndex::Reset(std::size_t expected) {
    std::size_t want = 16;
    while (want < expected * 2) want *= 2;
    if (slots_.size() < want) {
        slots_.assign(want, Slot{});
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped round: forget every old mark
        for (Slot& s : slots_) s.stamp = 0;
        stamp_ = 1;
    }
}

// The slot holding (a, b) this step, or the empty one where it would go.
std::size_t ContactPairIndex::SlotOf(const void* a, const void* b) const {
    std::size_t h = std::hash<const void*>()(a) * 31u + std::hash<const void*>()(b);
    h ^= h >> 17;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.stamp != stamp_ || (s.a == a && s.b == b)) return i;
    }
}

int ContactPairIndex::Find(const void* a, const void* b) const {
    const Slot& s = slots_[SlotOf(a, b)];
    return s.stamp == stamp_ ? s.contact : -1;
}

void ContactPairIndex::Add(const void* a, const void* b, int contact) {
    slots_[SlotOf(a, b)] = Slot{a, b, contact, stamp_};
}

}  // namespace engine
