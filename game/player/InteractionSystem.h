#pragma once
#include "game/core/Singleton.h"

// Not built yet: the player's hands. Only the lock the game core sets is here.
class InteractionSystem : public Singleton<InteractionSystem> {
    ENGINE_COMPONENT(InteractionSystem)
public:
    bool inputLocked = false;
    void ResetForNewMessage();
};
