#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/save/GymMachineRecord.h"
#include "game/store/Furniture.h"

class GymMachineAdditionalAccessory;
class GymMachineData;
class GymMachineEffect;
class GymMachineTrainingTypeData;
class StoreClient;

// A training pose of its own for one exercise on a machine.
struct GymMachineTrainingPose {
    GymMachineTrainingTypeData* trainingType = nullptr;
    engine::Ref<engine::Transform> point;
    static void Reflect(engine::TypeBuilder<GymMachineTrainingPose>& t);
};

// A gym machine standing in the store: one customer trains on it at a time, each use wears it,
// and after a few uses it gets dirty and later breaks. The player cleans or repairs it with a long
// press (or picks it up to move it when it needs nothing), and a short tap opens its use price.
class GymMachine : public Furniture {
    ENGINE_COMPONENT(GymMachine)
public:
    static constexpr int MaxUsesBeforeBroke = 14;
    static constexpr int MinUsesBeforeBroke = 10;
    static constexpr int MaxUsesBeforeDirty = 7;
    static constexpr int MinUsesBeforeDirty = 5;
    // A press released sooner than this is a tap that opens the price editor.
    static constexpr float kPriceTapSeconds = 0.3f;

    bool IsFree = true;
    int UsesCountToBroke = MaxUsesBeforeBroke;
    int UsesCountToBeDirty = MaxUsesBeforeDirty;
    engine::Ref<::StoreClient> StoreClient;
    engine::Ref<::StoreClient> IncomingStoreClient;
    std::vector<engine::Ref<engine::Transform>> MoveToClientPositions;
    engine::Ref<engine::Transform> defaultClientPositionOnTraining;
    std::vector<GymMachineTrainingPose> clientPositionsPerTrainingType;
    std::vector<engine::Ref<GymMachineAdditionalAccessory>> additionalAccessories;
    engine::Ref<engine::GameObject> warning;
    std::vector<engine::Ref<GymMachineEffect>> brokenStateEffects;
    std::vector<engine::Ref<GymMachineEffect>> dirtyStateEffects;
    float trainingRequiredTime = 0.f;
    float trainingTime = 0.f;
    GymMachineTrainingTypeData* lastTrainingTypeData = nullptr;
    engine::Ref<engine::Transform> trainingPoint;
    bool whileLongClick = false;

    static void Reflect(engine::TypeBuilder<GymMachine>& t);

    ::GymMachineData* GymMachineData() const;
    const std::vector<engine::Ref<GymMachineEffect>>& BrokenStateEffects();
    const std::vector<engine::Ref<GymMachineEffect>>& DirtyStateEffects();
    bool IsBroken() const { return UsesCountToBroke <= 0; }
    bool IsDirty() const { return UsesCountToBeDirty <= 0; }

    void RepairMachine();
    void CleanMachine();
    void SetIsBroken();
    void SetIsDirty();
    void UpdateBrokeState();
    void UpdateDirtyState();
    void SetIsBrokenVisual(bool on);
    void SetIsDirtyVisual(bool on);
    void UpdateWarningActive();

    bool IsAvailableForClients() const;
    bool CanClientUse(::StoreClient* client) const;
    void SetIncomingClient(::StoreClient* client);
    // Clears the reservation only when it is this customer's.
    void ReleaseIncomingClient(::StoreClient* client);
    void StartClientTraining(::StoreClient* client, GymMachineTrainingTypeData* training);
    bool IsTraining() const { return training_; }

    void InitOnPlace();
    void OnLoad();
    GymMachineRecord BuildRecord() const;

    // Interactable, Furniture.
    void OnInteractionAction(InteractionSystem* sourceContext) override;
    ActionData* GetDefaultAction(InteractionSystem* sourceContext) override;
    bool SupportsLongClick() override { return true; }
    void HandleLongClick() override;
    void Update() override;
    void LongClickEndBeforeFire(float clickTime) override;
    void SaveData(bool force) override;
    void SetOnPlace() override;
    void OnSpawnedForPlacement() override;
    bool IsGymMachine() const override { return GymMachineData() != nullptr; }

private:
    engine::Routine Training(engine::Ref<::StoreClient> client);
    void CompleteTraining(::StoreClient* client);
    void CollectEffects();
    void PlaceOnTrainingPoint(::StoreClient* client);
    void StopTool();
    bool effectsCollected_ = false;
    bool training_ = false;
};
