#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Transform;
}

// Keeps its distance to a followed object (the tutorial's arrow over a moving box or character).
class FollowingObject : public engine::Behaviour {
    ENGINE_COMPONENT(FollowingObject)
public:
    static void Reflect(engine::TypeBuilder<FollowingObject>&) {}

    engine::Ref<engine::Transform> followedTransform;
    glm::vec3 followDelta{0.f};

    void SetFollowed(engine::Transform* tr);
    void Update() override;
};
