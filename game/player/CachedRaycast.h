#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
}

// A ray the player casts every frame (the aim), cast again only when the ray itself or a
// collider on its layers changed since the last cast; otherwise it answers what that cast found.
// The answer is the one a fresh cast would give: the physics counts every added, removed,
// changed or moved collider per layer.
class CachedRaycast {
public:
    // As engine::Physics::Raycast with the global trigger setting.
    bool Cast(glm::vec3 origin, glm::vec3 direction, engine::RaycastHit& hit, float maxDistance, int layerMask);
    // The next Cast asks the physics again.
    void Forget() { valid_ = false; }
    // How many casts reached the physics (the others were answered from the last one).
    long long casts() const { return casts_; }

private:
    bool valid_ = false;
    glm::vec3 origin_{0.f};
    glm::vec3 direction_{0.f};
    float maxDistance_ = 0.f;
    int layerMask_ = 0;
    bool triggers_ = false;
    std::uint64_t changes_ = 0;
    bool found_ = false;
    engine::RaycastHit hit_;
    engine::Ref<engine::Collider> collider_;
    long long casts_ = 0;
};
