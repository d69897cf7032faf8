#include "game/station/FuelOrdersManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(FuelOrdersManager);

void FuelOrdersManager::SpeedupCurrentOrder() {}
