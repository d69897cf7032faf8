#pragma once
#include <vector>

#include "engine/core/Random.h"

namespace lurvan {

class ListExtensions {
public:
    // A uniformly drawn element through the engine's shared random generator; the element type's
    // default value (null, all-zero) for a missing or empty list.
    template <class T>
    static T RandomItem(const std::vector<T>* list) {
        if (!list || list->empty()) return T{};
        return (*list)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
    }
    template <class T>
    static T RandomItem(const std::vector<T>& list) {
        return RandomItem(&list);
    }
};

}  // namespace lurvan
