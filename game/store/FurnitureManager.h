#pragma once
#include <vector>

#include "game/core/Singleton.h"

class FurnitureData;

// Not built yet: the furniture catalogue and placement. Stands in with an empty catalogue.
class FurnitureManager : public Singleton<FurnitureManager> {
    ENGINE_COMPONENT(FurnitureManager)
public:
    std::vector<FurnitureData*> AllFurnitureData;

    FurnitureData* GetFurnitureDataById(int id);
    // Respawns the saved shelf units and gym machines (none while furniture is not built).
    void SpawnFurnitureObjects();
};
