/*
 * Turns its object towards the player's camera, but skips the turn when nothing that decides it
 * has changed. Update compares the eye position, its own position, its parent's rotation and its
 * own local rotation with the values stored after the last turn.
 */
#include "game/scene/LookAtPlayerPosition.h"

#include <cstring>

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"

ENGINE_REGISTER_COMPONENT(LookAtPlayerPosition);

namespace {
// Equal to the bit (== takes -0 for 0, and the turn worked out from either may differ).
template <class V>
bool Same(const V& a, const V& b) {
    // Compares raw bytes, so V must have no padding; the float vectors and quaternions passed here
    // fit that.
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}
}  // namespace

void LookAtPlayerPosition::Update() {
    PlayerManager* players = PlayerManager::Instance;
    ::PlayerObject* player = players ? players->PlayerObject() : nullptr;
    engine::Transform* eyes = player ? player->CameraTransform() : nullptr;
    if (!eyes) return;
    engine::Transform* self = transform();
    const glm::vec3 target = eyes->position();
    const glm::vec3 position = self->position();
    // The identity stands in for a missing parent, so the comparison has a value either way.
    const glm::quat parentRotation = self->parent() ? self->parent()->rotation() : glm::quat(1.f, 0.f, 0.f, 0.f);
    if (turned_ && Same(target, lastEyes_) && Same(position, lastPosition_) &&
        Same(parentRotation, lastParentRotation_) && Same(self->localRotation(), lastLocalRotation_))
        return;
    self->LookAt(target, glm::vec3(0.f, 1.f, 0.f));
    turned_ = true;
    lastEyes_ = target;
    lastPosition_ = position;
    lastParentRotation_ = parentRotation;
    // Read after LookAt, so a later difference means something else turned the object.
    lastLocalRotation_ = self->localRotation();
}
