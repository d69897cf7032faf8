/*
 * Sets the player's input lock, hides or shows the on-screen controls to match, and then moves the
 * player. The player and the UI are checked separately, so if one is absent the other is still
 * handled.
 */
#include "game/core/PlayerManager.h"

#include "engine/scene/TypeRegistry.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerObject.h"
#include "game/ui/MainUIManager.h"

ENGINE_REGISTER_COMPONENT(PlayerManager);

void PlayerManager::Reflect(engine::TypeBuilder<PlayerManager>& t) { t.Field("_playerObject", &PlayerManager::_playerObject); }

void PlayerManager::MovePlayerToFixedPosition(engine::Transform* destination, bool lockControls) {
    ::PlayerObject* player = _playerObject.Get();
    MainUIManager* ui = GameManager::Instance ? GameManager::Instance->mainUIManager.Get() : nullptr;
    if (player) player->inputLocked = lockControls;
    if (ui) {
        if (lockControls) ui->HideControls();
        else ui->ShowControls();
    }
    if (player) player->MoveTo(destination);
}
