/*
 * Measures a path as the sum of its straight 3D segments, zero for fewer than two corners.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

float NavMeshPath::Length() const {
    float total = 0.f;
    for (std::size_t i = 1; i < corners_.size(); ++i) total += glm::length(corners_[i] - corners_[i - 1]);
    return total;
}

}  // namespace engine
