#include "game/ui/ScaledObject.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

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
        tw.Kill();
        StartTween();
        return;
    }
    scaling = false;
    // The scale stays wherever the running tween left it.
    tw.Kill();
    tw.Reset();
}

void ScaledObject::StartTween() {
    tw = engine::tween::Scale(transform(), scaleUp ? largeScale : baseScale, ScaleTime)
             .SetLink(this)
             .OnComplete([this] { OnTweenCompleted(); });
}

// One tween after the other, each towards the other end, until scaling is switched off.
void ScaledObject::OnTweenCompleted() {
    if (!scaling) return;
    scaleUp = !scaleUp;
    StartTween();
}
