/*
 * Starts a tween from startPosition to targetPosition on each enable, in local or world space as
 * localMove says, and kills it on disable.
 */
#include "game/scene/MoveTween.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(MoveTween);

void MoveTween::Reflect(engine::TypeBuilder<MoveTween>& t) {
    t.Field("localMove", &MoveTween::localMove);
    t.Field("startPosition", &MoveTween::startPosition);
    t.Field("targetPosition", &MoveTween::targetPosition);
    t.Field("duration", &MoveTween::duration);
    t.Field("loop", &MoveTween::loop);
    t.Field("ease", &MoveTween::ease);
}

void MoveTween::OnEnable() {
    tweener.Reset();
    engine::Transform* t = transform();
    if (localMove) {
        // Placed before the tween is made, because the tween is given only a target and runs from
        // where the object stands.
        t->SetLocalPosition(startPosition);
        tweener = engine::tween::LocalMove(t, targetPosition, duration);
    } else {
        t->SetPosition(startPosition);
        tweener = engine::tween::Move(t, targetPosition, duration);
    }
    tweener.SetEase(ease).SetLink(this);
    if (loop) tweener.SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void MoveTween::OnDisable() {
    // Kill comes before Reset, while the handle still refers to the tween.
    tweener.Kill();
    tweener.Reset();
}
