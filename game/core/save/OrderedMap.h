#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A map from text to V that keeps insertion order (the order the save file is written in) and
// still finds a name without walking the list: the shelf entry of a late game holds hundreds of
// records and a checkout reads a few of them.
template <class V>
class OrderedMap {
public:
    using Item = std::pair<std::string, V>;

    V* Find(std::string_view key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const V* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

    // Replaces the value of an existing key in place (keeping its position) or appends it.
    V& Put(std::string_view key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return *v;
        }
        index_.emplace(std::string(key), items_.size());
        items_.emplace_back(std::string(key), std::move(value));
        return items_.back().second;
    }
    // The value of key, appended default-constructed when missing.
    V& GetOrAdd(std::string_view key) {
        if (V* v = Find(key)) return *v;
        return Put(key, V{});
    }
    // Moves an existing key to the front, keeping the order of the others.
    void MoveToFront(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end() || it->second == 0) return;
        std::size_t pos = it->second;
        std::rotate(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(pos), items_.begin() + static_cast<std::ptrdiff_t>(pos) + 1);
        for (auto& [k, i] : index_)
            if (i < pos) ++i;
        it->second = 0;
    }
    bool Erase(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        std::size_t pos = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [k, i] : index_)
            if (i > pos) --i;
        return true;
    }
    void Clear() {
        items_.clear();
        index_.clear();
    }
    void Reserve(std::size_t n) {
        items_.reserve(n);
        index_.reserve(n);
    }

    std::size_t Size() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Item> items_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};
