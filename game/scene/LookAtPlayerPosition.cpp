#include "game/scene/LookAtPlayerPosition.h"

#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/PlayerManager.h"
#include "game/player/PlayerObject.h"

ENGINE_REGISTER_COMPONENT(LookAtPlayerPosition);

void LookAtPlayerPosition::Update() {
    PlayerManager* players = PlayerManager::Instance;
    ::PlayerObject* player = players ? players->PlayerObject() : nullptr;
    engine::Transform* eyes = player ? player->CameraTransform() : nullptr;
    if (!eyes) return;
    transform()->LookAt(eyes->position(), glm::vec3(0.f, 1.f, 0.f));
}
