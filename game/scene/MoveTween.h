#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

// Each time it is enabled, puts its object at the start and glides it to the target, once or
// back and forth for ever.
class MoveTween : public engine::Behaviour {
    ENGINE_COMPONENT(MoveTween)
public:
    static void Reflect(engine::TypeBuilder<MoveTween>& t);

    bool localMove = false;
    glm::vec3 startPosition{0.f};
    glm::vec3 targetPosition{0.f};
    float duration = 0.5f;
    bool loop = false;
    engine::tween::Ease ease = engine::tween::Ease::InOutQuad;
    engine::tween::TweenHandle tweener;

    void OnEnable() override;
    void OnDisable() override;
};
