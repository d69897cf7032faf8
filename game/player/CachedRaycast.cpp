/*
 * Answers a repeated ray from the stored result as long as nothing that could alter it has
 * changed. Each call compares the ray, the trigger setting and the physics change counter of the
 * layers with those of the last cast, and casts anew on a difference. Misses are stored as well as
 * hits.
 */
#include "game/player/CachedRaycast.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

bool CachedRaycast::Cast(glm::vec3 origin, glm::vec3 direction, engine::RaycastHit& hit, float maxDistance,
                         int layerMask) {
    const bool triggers = engine::Physics::queriesHitTriggers;
    const std::uint64_t changes = engine::Physics::LayerChanges(layerMask);
    // The floats are compared exactly, so the smallest movement of the aim causes a new cast. For
    // a stored hit, the Ref must also still give the collider that the raw pointer names;
    // otherwise that pointer can't be handed out again.
    const bool same = valid_ && origin == origin_ && direction == direction_ && maxDistance == maxDistance_ &&
                      layerMask == layerMask_ && triggers == triggers_ && changes == changes_ &&
                      (!found_ || collider_.Get() == hit_.collider);
    if (!same) {
        ++casts_;
        engine::RaycastHit fresh;
        found_ = engine::Physics::Raycast(origin, direction, fresh, maxDistance, layerMask);
        // A miss clears the stored hit, so no collider from an earlier cast stays behind.
        hit_ = found_ ? fresh : engine::RaycastHit{};
        collider_ = hit_.collider;
        origin_ = origin;
        direction_ = direction;
        maxDistance_ = maxDistance;
        layerMask_ = layerMask;
        triggers_ = triggers;
        changes_ = changes;
        valid_ = true;
    }
    // On a miss the caller's hit is left untouched, so it may be read only when the result is
    // true.
    if (found_) hit = hit_;
    return found_;
}
