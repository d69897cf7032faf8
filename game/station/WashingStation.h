#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Interactable.h"
#include "game/station/ClientCar.h"

namespace engine {
class GameObject;
class ParticleEmitter;
class SplinePath;
class Transform;
}  // namespace engine
class PriceLabel;
class WashingGunTool;

// One wash bay: the paths of the cars (and the cleaning-fluid truck) in and out, where the
// drivers stand, the spray, the washing gun hanging at the bay, its price tag, arrow and
// low-fluid sign.
//
// What a car client calls when it has arrived at the bay:
// - self-service: `StartAutoWashing(car, completed)`: the bay sprays the car for
//   `AutoWashingDuration` s, counts "WashingWithoutHelp", takes 10 or 20 units of fluid and then
//   runs `completed` (the car: clean itself, set its washed flag, send the driver in 2 s later).
// - waiting for help (fluid in stock): `StartWaitingForHelp(car, onWashed)`: the bay can be
//   tapped and shows its arrow, the car joins the help registry as `WithWashing` and the help
//   banner shows. A tap with empty hands takes the bay's gun and runs (or resumes) this car's
//   hand wash; a tap with this bay's gun puts it back. When the wash completes the bay counts
//   "WashingHelp", takes the fluid, puts the gun back, removes the car from the registry and runs
//   `onWashed` (the car: clean itself, stop waiting, hide the bubbles, pay
//   `WashingData::PaymentAmount()` 2 s later). `PlayerIsWhileHelping()` tells the wait for help
//   whether the player holds this bay's gun.
// - giving up or leaving: `StopWaitingForHelp()` (the bay forgets the car's wash, cannot be
//   tapped, hides its arrow and takes the car off the registry), then `Release()` when the
//   driver walks back.
class WashingStation : public Interactable {
    ENGINE_COMPONENT(WashingStation)
public:
    static constexpr float kLeashDistance = 5.f;
    static constexpr float kAutoWashingRate = 300.f;  // particles a second
    static constexpr float kHandWashingRate = 50.f;
    static constexpr float kFluidPerWashStep = 10.f;  // a wash takes 1 or 2 of these
    static constexpr float kLowSupplyAmount = 1.f;    // the sign shows at or below it

    engine::Ref<engine::SplinePath> InSpline;
    engine::Ref<engine::SplinePath> OutSpline;
    engine::Ref<engine::Transform> NpcUsePosition;
    engine::Ref<engine::Transform> NpcNeedHelpPosition;
    float AutoWashingDuration = 8.f;
    engine::Ref<engine::ParticleEmitter> WashingParticles;
    engine::Ref<engine::Transform> CenterPoint;
    std::function<void()> OnPlayerInteraction;
    engine::Ref<::PriceLabel> priceLabel;
    engine::Ref<engine::GameObject> washingGun;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> lowSupplyInfo;
    bool isOccupied = false;
    bool isAutoWashingOn = false;
    engine::RoutineHandle autoWashingSequence;
    engine::Ref<::ClientCar> clientCar;

    static void Reflect(engine::TypeBuilder<WashingStation>& t);

    // Active, free, and with cleaning fluid 0 in stock.
    bool IsAvailable() const;
    bool IsActive() const;
    void SetIncomingClientCar() { isOccupied = true; }
    void Release() { isOccupied = false; }
    void Init();

    void UpdatePriceLabel();
    void UpdateLowSupplyInfoActive();
    void SetLowSupplyAmountInfoActive(bool on);
    void SetArrowActive(bool on);
    void SetEnablePlayerInteraction(bool on) { CanInteract = on; }
    void ClearOnPlayerInteractionAction() { OnPlayerInteraction = nullptr; }
    void PickUpWashingGun();
    void ReleaseWashingGun();

    void StartAutoWashing(::ClientCar* car, std::function<void()> completed);
    void EndAutoWashing(std::function<void()> completed);
    void StartWashingByHand(::ClientCar* car) { clientCar = car; }
    void EnableWashingParticlesOnWashingToolHit();
    void DisableWashingParticlesOnWashingToolHit();

    void StartWaitingForHelp(::ClientCar* car, std::function<void()> onWashed);
    void StopWaitingForHelp();
    // The player holds this bay's gun.
    bool PlayerIsWhileHelping() const { return gunInHand; }
    // The tap while a client waits: takes or puts back the gun (see above).
    void OnGunInteraction();
    // Takes 10 or 20 units of cleaning fluid 0 (no more than there is); returns the units asked.
    static float UseCleaningFluid();

    void OnInteractionAction(InteractionSystem* sourceContext) override;
    void OnDestroy() override;

private:
    engine::Routine AutoWashing(std::function<void()> completed);
    void TakeGun();
    void PutGunBack();
    void HelpedWashComplete();
    WashingGunTool* HeldGun() const;

    std::function<void()> onHelpedWash;
    bool gunInHand = false;
    bool initialised = false;
    engine::EventToken priceToken = 0;
    engine::EventToken fluidToken = 0;
    engine::EventToken hitToken = 0;
    engine::EventToken sprayToken = 0;
    engine::Ref<WashingGunTool> heldGun;
};
