#pragma once
#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/save/ISavable.h"
#include "game/player/GrabbedObject.h"

class MaterialSaver;
class FurnitureData;
class ActionData;

// A placeable furniture piece (shelf units, fridges, freezers, racks, gym machines). While it is
// dragged it follows the player, shows by its material whether it may stand where it is, turns in
// steps of 90 degrees and is put down with PLACE.
class Furniture : public GrabbedObject, public ISavable {
    ENGINE_COMPONENT(Furniture)
public:
    std::vector<engine::Ref<MaterialSaver>> rends;
    bool rendsMade = false;
    std::vector<engine::Ref<engine::Renderer>> PlacingHintRenderers;
    bool canPlace = true;
    float lastStayTime = 0.f;
    bool checkingStay = false;
    static constexpr int WallLayer = 12;
    static constexpr int FloorLayer = 11;
    static constexpr int WallLayerMask = 4096;
    std::array<glm::vec3, 3> checkVectors = {glm::vec3(0.f, 0.f, 1.f), glm::vec3(-1.f, 0.f, 0.f), glm::vec3(0.f, 0.f, -1.f)};
    float checkHeight = 1.0f;
    std::vector<ActionData*> RotateActions;
    float newAngle = -1.f;
    engine::tween::TweenHandle tw;
    int furnitureId = -1;
    ::FurnitureData* furnitureData = nullptr;

    static constexpr float kStayGrace = 0.2f;
    static constexpr float kRayLength = 100.f;
    static constexpr float kRotateSeconds = 0.3f;

    static void Reflect(engine::TypeBuilder<Furniture>& t);

    ::FurnitureData* FurnitureData() const { return furnitureData; }
    int FurnitureId() const { return furnitureId; }
    void FurnitureId(int id) { furnitureId = id; }

    void StartMoving(bool newItem);
    void BlockCanInteract() { CanInteract = false; }
    virtual void ShowForPlacing();
    void SetOnPlace() override;
    virtual void OnSpawnedForPlacement() {}
    void SaveData(bool force) override {}

    // The pose the save should hold: where the piece stood when a drag began while it is being
    // moved, else where it stands.
    glm::vec3 SavedPosition() const;
    glm::vec3 SavedEulerAngles() const;
    // All three rays from above the piece hit a wall.
    bool IsInsideStore() const;

    void OnInteractionAction(InteractionSystem* sourceContext) override;
    std::vector<ActionData*> GetAvailableActions(InteractionSystem* sourceContext) override;
    void PerformAction(ActionType type) override;
    bool IsFurniture() const override { return true; }

    // One fixed step of the placement check while the piece is dragged: valid once it is inside
    // and nothing has touched it for kStayGrace. The furniture manager calls it for the piece it
    // drags, so the pieces standing in the store cost the fixed step nothing.
    void CheckPlacement();
    void OnTriggerStay(engine::Collider* other) override;

private:
    void SetCanPlace(bool flag);
    void ShowCanPlace();
    void SetCollidersTrigger(bool trigger);

    bool dragPoseKept_ = false;
    glm::vec3 dragStartPosition_{0.f};
    glm::vec3 dragStartEuler_{0.f};
};
