#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/station/ClientCarDestination.h"
#include "game/station/Vehicle.h"

namespace engine {
class Renderer;
class SplinePath;
}  // namespace engine
class FuelCistern;
class FuelType;
class GasPump;
class WashingStation;

// A drive-in client's car: sent to one pump or one wash bay, painted, and driven there. At a pump
// a self-service client takes its fuel from the cistern (the price is kept on the car for its
// bill); the car then waits a moment and drives away.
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

    static constexpr float kStaySeconds = 6.f;
    static constexpr int kMinSelfServiceUnits = 6;
    static constexpr int kMaxSelfServiceUnits = 19;

    engine::Ref<engine::Renderer> bodyRenderer;
    int bodyMaterialIndex = 0;
    ClientCarDestination clientCarDestination = ClientCarDestination::GasPump;
    Context context;

    static void Reflect(engine::TypeBuilder<ClientCar>& t);

    GasPump* TargetGasPump() const;
    WashingStation* TargetWashingStation() const;
    engine::Renderer* BodyRenderer() const { return bodyRenderer.Get(); }

    void Initialize(const Context& newContext);
    void StartMoveToTarget();
    // Arrived at the pump or the bay.
    bool HasArrived() const { return arrived; }

    ::FuelType* WantedFuelType() const { return wantedFuelType; }
    FuelCistern* WantedCistern() const { return wantedCistern; }
    ::FuelType* FuelUpFuelType() const { return fuelUpFuelType; }
    float FueledFuelAmount() const { return fueledFuelAmount; }
    float FueledFuelPrice() const { return fueledFuelPrice; }

    // Units a self-service client takes: its wish, but only whole units the cistern holds.
    static float SelfServiceAmount(int wish, float cisternFill);

private:
    void Drive(engine::SplinePath* path);
    engine::Routine StartNextFrame();
    engine::Routine StayThenLeave();
    void OnEndReached();
    void Paint(const engine::Color& c);
    void ChooseWantedFuel();
    void SelfServiceFueling();

    engine::Ref<GasPump> targetGasPump;
    engine::Ref<WashingStation> targetWashingStation;
    engine::EventToken endToken = 0;
    bool arrived = false;
    ::FuelType* wantedFuelType = nullptr;
    FuelCistern* wantedCistern = nullptr;
    ::FuelType* fuelUpFuelType = nullptr;
    float fueledFuelAmount = 0.f;
    float fueledFuelPrice = 0.f;
};
