#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Singleton.h"

class ClientCar;
class FuelType;

// The hold-to-fill game played when the player has plugged the pistol into a waiting client's
// car: it sets the client's wish from the cistern, counts what is poured and hands the result to
// the car. One fueling runs at a time.
class FuelingMinigameManager : public Singleton<FuelingMinigameManager> {
    ENGINE_COMPONENT(FuelingMinigameManager)
public:
    struct Context {
        ::ClientCar* ClientCar = nullptr;
        ::FuelType* FuelType = nullptr;
    };
    struct FinishContext {
        float TargetFuelAmount = 0.f;
        float DoneFuelAmount = 0.f;
        float TargetFuelPrice = 0.f;
        float DoneFuelPrice = 0.f;
    };
    using FinishCallback = std::function<void(const FinishContext&)>;

    static constexpr float kMinTargetPrice = 50.f;
    static constexpr float kOverTargetAmount = 10.f;

    Context context;
    float TargetFuelPrice = 0.f;
    float TargetFuelAmount = 0.f;
    float FueledAmount = 0.f;
    float MaxFuelAmount = 0.f;
    float fuelingSpeed = 3.f;
    FinishCallback onFinish;
    bool stopped = false;
    bool stop = false;
    float stoppedTime = 0.f;
    float stoppedTimeMax = 0.3f;
    engine::Event<> OnExcededMaxAmount;

    static void Reflect(engine::TypeBuilder<FuelingMinigameManager>& t);

    ::FuelType* FuelType() const { return context.FuelType; }

    // What the client asks to fill up for: the smaller of what the cistern holds (in whole tens
    // of dollars) and its wish, but at least the minimum.
    static float TargetPriceFor(float cisternFill, float unitPrice, int wishDollars);
    // Sets the target and the maximum; neither goes past what the cistern holds, so the player
    // can never pour (and be paid for) fuel that is not there.
    void SetTarget(float targetPrice, float unitPrice, float cisternFill);
    // Step factor of the pour by the distance to the target amount: slower near it.
    static float StepFactor(float distanceToTarget);

    void StartNew(::ClientCar* car, ::FuelType* fuelType, FinishCallback finish);
    void HandleHoldFuel(float holdMultiplier);
    float GetFueledAmountPrice() const;
    // Reports the result once: a second press while the screen is still hiding does nothing.
    void FinishFueling();
    bool IsRunning() const { return running; }

    void Update() override;

private:
    bool running = false;
};
