#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Object;

// The objects and components of a copied tree, each with its copy: what a copied component's
// references are pointed at. Filled in the copy's order, then sorted once; a look-up is a search
// of one flat list, without a heap block per entry.
class RemapMap {
public:
    using value_type = std::pair<const Object*, Object*>;
    using const_iterator = const value_type*;

    void reserve(std::size_t n) { entries_.reserve(n); }
    void emplace(const Object* original, Object* copy) {
        if (!entries_.empty() && entries_.back().first > original) sorted_ = false;
        entries_.emplace_back(original, copy);
    }
    // Sorts what was added, so that look-ups search by halves.
    void Seal() {
        if (sorted_) return;
        std::sort(entries_.begin(), entries_.end(), [](const value_type& a, const value_type& b) { return a.first < b.first; });
        sorted_ = true;
    }
    const_iterator find(const Object* original) const {
        if (!sorted_) {
            for (const value_type& e : entries_)
                if (e.first == original) return &e;
            return end();
        }
        auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                                   [](const value_type& e, const Object* o) { return e.first < o; });
        return it != entries_.end() && it->first == original ? &*it : end();
    }
    const_iterator begin() const { return entries_.data(); }
    const_iterator end() const { return entries_.data() + entries_.size(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<value_type> entries_;
    bool sorted_ = true;
};

}  // namespace engine
