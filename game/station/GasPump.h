#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"

namespace engine {
class GameObject;
class SplinePath;
class Transform;
}  // namespace engine
class FuelType;
class FuelTypeLabel;
class ProgressBar;

// A fuel pump on the forecourt. It stands from its level on (by the unlocked upgrades of its main
// fuel), shows a label with price and level per fuel, and is taken by the car clients bound for
// it. A tap runs what the waiting client asked for.
class GasPump : public Interactable {
    ENGINE_COMPONENT(GasPump)
public:
    std::vector<::FuelType*> FuelTypes;  // the first is the main fuel
    int Level = 0;
    engine::Ref<engine::SplinePath> InSpline;
    engine::Ref<engine::SplinePath> OutSpline;
    engine::Ref<engine::Transform> NpcUsePosition;
    engine::Ref<engine::GameObject> FuelPumpObject;
    engine::Ref<engine::Transform> LinePoint;
    std::vector<engine::Ref<FuelTypeLabel>> fuelTypeLabels;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> lowFuelInfo;
    engine::Ref<ProgressBar> progressor;
    bool isOccupied = false;
    std::function<void()> OnPlayerInteraction;

    static void Reflect(engine::TypeBuilder<GasPump>& t);

    bool IsActive() const;
    bool IsAvailableForFueling() const { return IsActive() && !isOccupied; }
    std::vector<::FuelType*> ActiveFuelTypes() const;
    // A car bound for the pump takes it; the pump stays taken while any car is still bound for it
    // (one waiting behind another), so a driver who leaves does not free it under the next one.
    void SetIncomingClientCar();
    void Release();
    int BoundCars() const { return boundCars; }
    void PickUpFuelPump();
    void ReleaseFuelPump();
    void SetArrowActive(bool on);
    void SetEnablePlayerInteraction(bool on);
    void AddOnPlayerInteraction(std::function<void()> callback);
    void ClearOnPlayerInteractionAction() { OnPlayerInteraction = nullptr; }
    void SetLowFuelInfoActive(bool on);

    void Init(int level);
    void UpdateActive(int level);
    void UpdateLabelsActive();

    void OnInteractionAction(InteractionSystem* sourceContext) override;

private:
    int boundCars = 0;
};
