#pragma once
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace engine {
class Transform;
}
class PlayerObject;

// Moves the player to fixed spots (behind a till) and locks or unlocks the controls.
class PlayerManager : public Singleton<PlayerManager> {
    ENGINE_COMPONENT(PlayerManager)
public:
    engine::Ref<::PlayerObject> _playerObject;

    static void Reflect(engine::TypeBuilder<PlayerManager>& t);

    ::PlayerObject* PlayerObject() const { return _playerObject.Get(); }
    void MovePlayerToFixedPosition(engine::Transform* destination, bool lockControls);
};
