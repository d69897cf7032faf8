#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"
#include "game/store/StorageType.h"

class FurnitureData;
class Furniture;
class CardboxGeneral;

// The furniture catalogue; unpacks bought pieces, runs their drag and placement, and respawns
// the saved pieces at start-up.
class FurnitureManager : public Singleton<FurnitureManager> {
    ENGINE_COMPONENT(FurnitureManager)
public:
    std::vector<FurnitureData*> AllFurnitureData;
    float forwardDifference = 1.2f;
    engine::Event<Furniture*, bool> OnNewFurniturePlaced;  // (piece, newly bought)
    engine::Ref<engine::GameObject> currentCardbox;
    engine::Ref<Furniture> SpawnedFurniture;
    bool hasNewFurniture = false;

    static void Reflect(engine::TypeBuilder<FurnitureManager>& t);

    FurnitureData* GetFurnitureDataById(int id);
    FurnitureData* GetFurnitureByType(StorageType type);
    // Gym machines have their own catalogue (the gym machine manager's).
    FurnitureData* GetGymMachineDataById(int id);

    // The yaw an unpacked piece stands at: the player's heading squared to the world axes.
    static float SquareYaw(float yawDegrees);
    engine::GameObject* SpawnFurnitureForPlacement(FurnitureData* furniture, glm::vec3 position, CardboxGeneral* box);
    // A box holding one piece (furniture or gym machine) has just been opened: 0.1 s later it
    // leaves the hand, sinks and shrinks by the delivery spot while the piece is unpacked.
    static void UnpackSoon(CardboxGeneral* box, FurnitureData* piece);
    static constexpr float kUnpackDelay = 0.1f;
    void SetFurnitureMoving(Furniture* piece, bool newItem);
    void EndDragging(Furniture* piece);
    // The placement check of the piece being dragged.
    void FixedUpdate() override;

    // Respawns the saved shelf units and gym machines, then rebuilds the navigation mesh.
    void SpawnFurnitureObjects();
    void SpawnInitialFurniture();
    void SpawnInitialGymMachines();
};
