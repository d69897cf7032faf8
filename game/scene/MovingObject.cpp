/*
 * Chains tweens between the starting local position and an offset from it: the completion of one
 * flips moveIn and starts the next.
 */
#include "game/scene/MovingObject.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

ENGINE_REGISTER_COMPONENT(MovingObject);

void MovingObject::Reflect(engine::TypeBuilder<MovingObject>& t) {
    t.Field("basePos", &MovingObject::basePos);
    t.Field("destPos", &MovingObject::destPos);
    t.Field("moveTime", &MovingObject::moveTime);
    t.Field("maxMove", &MovingObject::maxMove);
    t.Field("moveIn", &MovingObject::moveIn);
}

void MovingObject::Start() {
    // Overwrites basePos, destPos and moveIn, whatever the scene gave them. From (0, 2, 0) the
    // default maxMove gives a destPos of (0, 1, 0).
    basePos = transform()->localPosition();
    destPos = basePos + maxMove;
    moveIn = true;
    MoveNext();
}

void MovingObject::MoveNext() {
    tween_ = engine::tween::LocalMove(transform(), moveIn ? destPos : basePos, moveTime).SetLink(this).OnComplete([this] {
        moveIn = !moveIn;
        MoveNext();
    });
}
