#pragma once
#include <concepts>

namespace lurvan {

// An item with a Weight, for the weighted picker.
template <class T>
concept IWeighted = requires(const T& item) {
    { item.Weight } -> std::convertible_to<double>;
};

}  // namespace lurvan
