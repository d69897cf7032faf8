#include "game/store/FurnitureManager.h"

#include "engine/scene/TypeRegistry.h"

ENGINE_REGISTER_COMPONENT(FurnitureManager);

FurnitureData* FurnitureManager::GetFurnitureDataById(int) { return nullptr; }
void FurnitureManager::SpawnFurnitureObjects() {}
