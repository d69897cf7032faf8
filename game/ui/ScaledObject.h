#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/tween/TweenHandle.h"
#include "engine/scene/TypeRegistry.h"

// An object that pulses between its size and a larger one (a label that asks to be looked at).
class ScaledObject : public engine::Behaviour {
    ENGINE_COMPONENT(ScaledObject)
public:
    static void Reflect(engine::TypeBuilder<ScaledObject>& t);

    float MaxScale = 1.1f;
    float ScaleTime = 0.4f;
    bool Autoscale = false;
    bool scaling = false;
    engine::tween::TweenHandle tw;
    glm::vec3 baseScale{1.f};
    glm::vec3 largeScale{1.f};
    bool scaleUp = false;

    void Awake() override;
    void Start() override;
    void SetScaling(bool flag);

private:
    void StartTween();
    void OnTweenCompleted();
};
