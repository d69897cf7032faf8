#include "game/station/CleaningFluidOrdersManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(CleaningFluidOrdersManager);

void CleaningFluidOrdersManager::SpeedupCurrentOrder() {}
