#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Transform;
}

// Keeps its object turned towards another one chosen in the scene.
class LookAtEditor : public engine::Behaviour {
    ENGINE_COMPONENT(LookAtEditor)
public:
    static void Reflect(engine::TypeBuilder<LookAtEditor>& t);

    engine::Ref<engine::Transform> lookAt;

    void Update() override;
};
