/*
 * Passes the interaction on to GameManager and ignores it while no manager exists.
 */
#include "game/store/Computer.h"

#include "game/core/GameManager.h"

ENGINE_REGISTER_COMPONENT(Computer);

void Computer::OnInteractionAction(InteractionSystem*) {
    if (GameManager* gm = GameManager::Instance) gm->OpenComputer();
}
