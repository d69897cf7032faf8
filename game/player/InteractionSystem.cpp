#include "game/player/InteractionSystem.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(InteractionSystem);

void InteractionSystem::ResetForNewMessage() {}
