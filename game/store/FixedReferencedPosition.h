#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

// Keeps a dragged furniture piece at a fixed distance in front of the player, at a fixed height.
class FixedReferencedPosition : public engine::Behaviour {
    ENGINE_COMPONENT(FixedReferencedPosition)
public:
    engine::Ref<engine::Transform> referencedTransform;
    float fixedYPos = 0.f;
    float forwardDistance = 2.0f;
    float timeSet = 0.f;

    static constexpr float kGlideSeconds = 0.1f;

    void SetReferenced(engine::Transform* reference, float y);
    void LateUpdate() override;
    glm::vec3 Target() const;
};
