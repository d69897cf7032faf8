#include "game/ui/ScaledObject.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(ScaledObject);

void ScaledObject::Reflect(engine::TypeBuilder<ScaledObject>& t) {
    t.Field("MaxScale", &ScaledObject::MaxScale);
    t.Field("ScaleTime", &ScaledObject::ScaleTime);
    t.Field("Autoscale", &ScaledObject::Autoscale);
}

void ScaledObject::Awake() {
    baseScale = transform()->localScale();
    largeScale = baseScale * MaxScale;
}

void ScaledObject::Start() {
    if (Autoscale) SetScaling(true);
}

void ScaledObject::SetScaling(bool flag) {
    if (flag) {
        scaling = true;
        scaleUp = true;
        if (tw) StopCoroutine(tw);
        StartTween();
        return;
    }
    scaling = false;
    if (tw) StopCoroutine(tw);
    tw = {};
}

void ScaledObject::StartTween() {
    if (!IsActiveAndEnabled()) return;
    tw = StartCoroutine(Pulse());
}

// One tween after the other, each towards the other end, until scaling is switched off.
engine::Routine ScaledObject::Pulse() {
    while (true) {
        co_await ScaleTween(scaleUp ? largeScale : baseScale, ScaleTime);
        if (!scaling) co_return;
        scaleUp = !scaleUp;
    }
}

engine::Routine ScaledObject::ScaleTween(glm::vec3 to, float seconds) {
    glm::vec3 from = transform()->localScale();
    float elapsed = 0.f;
    while (elapsed < seconds) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime;
        transform()->SetLocalScale(glm::mix(from, to, std::min(elapsed / seconds, 1.f)));
    }
    transform()->SetLocalScale(to);
}
