#include "game/store/FurnitureManager.h"

#include "game/store/FurnitureData.h"

ENGINE_REGISTER_COMPONENT(FurnitureManager);

void FurnitureManager::Reflect(engine::TypeBuilder<FurnitureManager>& t) {
    t.Field("AllFurnitureData", &FurnitureManager::AllFurnitureData);
    t.Field("forwardDifference", &FurnitureManager::forwardDifference);
}

FurnitureData* FurnitureManager::GetFurnitureDataById(int id) {
    for (FurnitureData* f : AllFurnitureData)
        if (f && f->productId == id) return f;
    return nullptr;
}

FurnitureData* FurnitureManager::GetFurnitureByType(StorageType type) {
    for (FurnitureData* f : AllFurnitureData)
        if (f && f->storageType == type) return f;
    return nullptr;
}

FurnitureData* FurnitureManager::GetGymMachineDataById(int) { return nullptr; }

engine::GameObject* FurnitureManager::SpawnFurnitureForPlacement(FurnitureData*, glm::vec3, CardboxFurniture*) { return nullptr; }
void FurnitureManager::SetFurnitureMoving(Furniture*, bool) {}
void FurnitureManager::EndDragging(Furniture*) {}
void FurnitureManager::SpawnFurnitureObjects() {
    SpawnInitialFurniture();
    SpawnInitialGymMachines();
}
void FurnitureManager::SpawnInitialFurniture() {}
void FurnitureManager::SpawnInitialGymMachines() {}
