#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/station/ClientCarDestination.h"
#include "game/station/FuelingMinigameManager.h"
#include "game/station/Vehicle.h"

namespace engine {
class Material;
class Renderer;
class SplinePath;
class Transform;
}  // namespace engine
class FuelCistern;
class FuelFiller;
class FuelType;
class GasPump;
class StoreClient;
class WashingStation;

// A drive-in client: a car sent to one pump or one wash bay with its driver riding hidden inside.
// At a pump the driver either serves itself and then shops in the store, or waits for the player
// to fuel the car with the pistol and pays on the spot; then the driver gets back in and the car
// drives away. The driver goes with the car when the car is gone.
class ClientCar : public Vehicle {
    ENGINE_COMPONENT(ClientCar)
public:
    struct Context {
        GasPump* TargetGasPump = nullptr;
        WashingStation* TargetWashingStation = nullptr;
        engine::Color CarColor{0.f, 0.f, 0.f, 0.f};
        bool ClientNeedHelp = false;
        bool RequiredHelp = false;
    };

    static constexpr int kMinSelfServiceUnits = 6;
    static constexpr int kMaxSelfServiceUnits = 19;
    // A waiting client gives up after this long, looking again this often while the player helps.
    static constexpr float kHelpWaitSeconds = 120.f;
    static constexpr float kHelpLookSeconds = 3.f;
    // The player stays this near the pump while holding its pistol.
    static constexpr float kPumpLeashDistance = 3.5f;
    static constexpr float kOpenFlapAngle = -130.f;
    // A walk that cannot start is tried again this often; after this many tries the driver is put
    // where it was going, so that a missing path never keeps a pump or a bay taken for good.
    static constexpr float kRetrySeconds = 1.f;
    static constexpr int kMaxWalkTries = 5;

    engine::Ref<engine::Transform> getInOutPoint;
    engine::Ref<engine::Renderer> bodyRenderer;
    int bodyMaterialIndex = 0;
    engine::Ref<FuelFiller> fuelFiller;
    std::string dirtTexture;
    ClientCarDestination clientCarDestination = ClientCarDestination::GasPump;
    engine::Ref<StoreClient> storeClient;
    bool clientIn = false;
    bool FuelingHelpDone = false;
    bool PlayerIsWhileHelping = false;
    bool DidWashing = false;
    engine::RoutineHandle waitForHelpRoutine;
    Context context;

    static void Reflect(engine::TypeBuilder<ClientCar>& t);

    GasPump* TargetGasPump() const;
    WashingStation* TargetWashingStation() const;
    engine::Renderer* BodyRenderer() const { return bodyRenderer.Get(); }
    StoreClient* Driver() const;

    void Initialize(const Context& newContext);
    void StartMoveToTarget();
    // False while the driver cannot walk back to the car yet (the caller tries again).
    bool GoGetInCarAndDriveOutCity();
    void DelayedAction(float delay, std::function<void()> action);
    void OnPutInFuelingPistolToFuelFiller();
    void OnPlayerHelpFuelingComplete(const FuelingMinigameManager::FinishContext& finish);
    void OnMobilePaymentDone();
    void SetIsDirty(bool dirty);
    bool IsDirty() const { return dirty; }

    void SetTargetGasPump(GasPump* pump);
    void SetTargetWashingStation(WashingStation* bay);
    void RegisterFuelingHelp();
    void StartWaitForHelpRoutine();
    void StopWaitForHelpRoutine();

    // Arrived at the pump or the bay.
    bool HasArrived() const { return arrived; }
    // The client waits at the pump or the bay for the player to come.
    bool IsWaitingForHelp() const { return waitingForHelp; }
    bool IsDrivingAway() const { return clientCarDestination == ClientCarDestination::OutOfCity; }

    ::FuelType* WantedFuelType() const { return wantedFuelType; }
    FuelCistern* WantedCistern() const { return wantedCistern; }
    ::FuelType* FuelUpFuelType() const { return fuelUpFuelType; }
    float FueledFuelAmount() const { return fueledFuelAmount; }
    float FueledFuelPrice() const { return fueledFuelPrice; }
    // What the driver owes at the till for what it took itself (self-service fuel or the
    // automatic wash); 0 for a client the player served, who pays on the spot.
    float SelfServiceBill() const;
    // The car-wash price a helped wash client pays.
    static float CarWashPrice();

    // Units a self-service client takes: its wish, but only whole units the cistern holds.
    static float SelfServiceAmount(int wish, float cisternFill);
    // The price a helped client pays: the fuel it got, but no more than it asked for.
    enum class HelpedOutcome { TooLittle, AsWished, Less, More };
    static HelpedOutcome HelpedFuelingOutcome(float targetPrice, float donePrice);

    void OnDestroy() override;

private:
    void Drive(engine::SplinePath* path);
    engine::Routine StartNextFrame();
    engine::Routine Delayed(float delay, std::function<void()> action);
    engine::Routine WaitForHelp();
    void OnEndReached();
    void Paint(const engine::Color& c);
    void CreateDriver();
    void GetOutOfCar();
    void GetInCar();
    void WalkDriverTo(engine::Transform* point, std::function<void()> arrived, int tries = 0);
    void PumpStep();
    void ChooseWantedFuel();
    void SelfServiceFueling();
    void OnPumpInteraction();
    void WashingStationStep();
    void OnAutoWashingDone();
    void OnHelpedWashingDone();
    bool IsPlayerHelping() const;
    void GiveUpWaiting();
    void LeaveHelpRegistry();
    void GoBackToCar();
    void SendDriverShopping();
    void FreeTarget();
    void DriveAway();

    engine::Ref<GasPump> targetGasPump;
    engine::Ref<WashingStation> targetWashingStation;
    engine::EventToken endToken = 0;
    engine::Material* paint = nullptr;
    engine::Material* originalPaint = nullptr;
    std::string bodyTexture;
    bool dirty = false;
    bool arrived = false;
    bool waitingForHelp = false;
    bool targetFreed = false;
    bool goingBack = false;
    int walkBackTries = 0;
    ::FuelType* wantedFuelType = nullptr;
    FuelCistern* wantedCistern = nullptr;
    ::FuelType* fuelUpFuelType = nullptr;
    float fueledFuelAmount = 0.f;
    float fueledFuelPrice = 0.f;
};
