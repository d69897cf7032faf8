#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/station/TankerDestination.h"
#include "game/station/TankerState.h"
#include "game/station/Vehicle.h"

class FuelCistern;
class FuelOrderData;
class WashingStation;
class CleaningFluidOrderData;
namespace engine {
class SplinePath;
}

// A delivery truck: drives its way in to a fuel cistern or a wash bay, unloads, drives its way
// out and is gone. The fuel truck and the cleaning-fluid truck are both this class.
class Tanker : public Vehicle {
    ENGINE_COMPONENT(Tanker)
public:
    // How long the cleaning-fluid truck stands at the bay.
    static constexpr float kFluidUnloadSeconds = 10.f;

    TankerState State = TankerState::MovingToTarget;
    TankerDestination tankerDestination = TankerDestination::Target;
    engine::Ref<FuelCistern> fuelCistern;
    FuelOrderData* fuelOrderData = nullptr;
    engine::Ref<WashingStation> washingStation;
    CleaningFluidOrderData* cleaningFluidOrderData = nullptr;

    static void Reflect(engine::TypeBuilder<Tanker>& t);

    void StartMoveToCistern(FuelCistern* cistern, FuelOrderData* order);
    void StartMoveToWashingStation(WashingStation* bay, CleaningFluidOrderData* order);
    void StartMoveOutOfCity();
    void OnEndReached(double at);

private:
    void Drive(engine::SplinePath* path);
    engine::Routine StartNextFrame();
    engine::Routine UnloadFluid();
    engine::EventToken endToken = 0;
};
