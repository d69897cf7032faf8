#pragma once
#include <optional>
#include <vector>

#include "engine/core/Random.h"
#include "game/services/lurvan/mediation/IWeighted.h"

namespace lurvan {

// Picks items with a chance of weight over total weight. Items of weight 0 are never picked.
template <IWeighted T>
class RandomWeightedPicker {
public:
    RandomWeightedPicker() = default;
    explicit RandomWeightedPicker(std::vector<T> items) : items_(std::move(items)) {
        for (const T& item : items_) totalWeight_ += static_cast<double>(item.Weight);
    }

    // None when no item makes the draw go below 0 (no positive weights, or a draw at the very top).
    std::optional<T> Next() const {
        double r = static_cast<double>(engine::Random::Range(0.0f, static_cast<float>(totalWeight_)));
        for (const T& item : items_) {
            r -= static_cast<double>(item.Weight);
            if (r < 0.0) return item;
        }
        return std::nullopt;
    }

    const std::vector<T>& Items() const { return items_; }
    double TotalWeight() const { return totalWeight_; }

private:
    std::vector<T> items_;
    double totalWeight_ = 0.0;
};

}  // namespace lurvan
