/*
 * Swings the wrench's pivot with an endless back-and-forth tween during use and returns it to rest
 * when use stops.
 */
#include "game/player/WrenchTool.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(WrenchTool);

void WrenchTool::Reflect(engine::TypeBuilder<WrenchTool>& t) {
    t.Inherit<PlayerTool>();
    t.Field("pivot", &WrenchTool::pivot);
    t.Field("rotateVector", &WrenchTool::rotateVector);
    t.Field("duration", &WrenchTool::duration);
}

void WrenchTool::StartUseAnimation() {
    if (!pivot) return;
    engine::tween::LocalRotate(pivot.Get(), rotateVector, duration).SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void WrenchTool::StopUseAnimation() {
    if (!pivot) return;
    // The endless tween has to be gone before the pose is reset, or it would go on turning the
    // pivot.
    engine::tween::KillAll(pivot.Get());
    pivot->SetLocalPosition(glm::vec3(0.f));
    pivot->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}
