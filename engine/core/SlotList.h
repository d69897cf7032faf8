#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// A list of enabled components of one kind (renderers, cameras, labels...) in the order they
// were enabled, which is the order they are drawn or ranked in. Each member keeps its place, so
// leaving the list costs nothing however long it is (selling a product or destroying a box
// does not search the store's thousands of renderers): a leaving member empties its slot, and
// the slots are closed up, keeping the order, once they make up half of the list.
template <class T>
class SlotList {
public:
    // A member's place in the list; kept by the member. A copy of a member starts outside.
    class Place {
    public:
        Place() = default;
        Place(const Place&) {}
        Place& operator=(const Place&) { return *this; }
        bool listed() const { return index_ >= 0; }

    private:
        friend class SlotList;
        long long index_ = -1;
    };

    // Adds `item` at the end (nothing if it is in already).
    void Add(T* item, Place& place) {
        if (place.listed()) return;
        place.index_ = static_cast<long long>(slots_.size());
        slots_.push_back({item, &place});
        ++live_;
    }
    void Remove(Place& place) {
        if (!place.listed()) return;
        slots_[static_cast<std::size_t>(place.index_)] = {nullptr, nullptr};
        place.index_ = -1;
        --live_;
        if (slots_.size() <= kCompactAbove || live_ * 2 > slots_.size()) return;
        std::size_t kept = 0;
        for (const Slot& s : slots_)
            if (s.item) {
                s.place->index_ = static_cast<long long>(kept);
                slots_[kept++] = s;
            }
        slots_.resize(kept);
    }

    // Calls `f` with every member in order. `f` must not add or remove members.
    template <class F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.item) f(s.item);
    }
    // The first member for which `pred` holds, or null.
    template <class P>
    T* FindFirst(P&& pred) const {
        for (const Slot& s : slots_)
            if (s.item && pred(s.item)) return s.item;
        return nullptr;
    }
    std::size_t size() const { return live_; }

private:
    static constexpr std::size_t kCompactAbove = 64;
    struct Slot {
        T* item;
        Place* place;
    };
    std::vector<Slot> slots_;
    std::size_t live_ = 0;
};

}  // namespace engine
