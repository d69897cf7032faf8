#include "game/player/PlayerObject.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(PlayerObject);

void PlayerObject::MoveTo(engine::Transform* target) {
    if (!target) return;
    transform()->SetPosition(target->position());
    transform()->SetRotation(target->rotation());
}
