/*
 * Records the offset to a target once, then reapplies it every update; a null target leaves the
 * object where it is.
 */
#include "game/ui/tutorial/FollowingObject.h"

#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(FollowingObject);

void FollowingObject::SetFollowed(engine::Transform* tr) {
    followedTransform = tr;
    if (tr) followDelta = transform()->position() - tr->position();
}

void FollowingObject::Update() {
    if (followedTransform) transform()->SetPosition(followedTransform->position() + followDelta);
}
