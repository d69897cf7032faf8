/*
 * Runs a delivery truck through one round trip. A start method stores the target and order, Drive
 * puts the truck on the path, and the end of that path leads to OnEndReached, where
 * tankerDestination decides between unloading and removal. A cleaning-fluid truck unloads on a
 * timer here and then leaves by itself; a fuel truck hands over to its cistern and stays until
 * StartMoveOutOfCity is called on it.
 */
#include "game/station/Tanker.h"

#include "engine/path/SplineFollower.h"
#include "engine/path/SplinePath.h"
#include "game/station/CleaningFluidOrderData.h"
#include "game/station/CleaningFluidOrdersManager.h"
#include "game/station/CleaningFluidType.h"
#include "game/station/FuelCistern.h"
#include "game/station/TankersManager.h"
#include "game/station/WashingStation.h"
#include "game/station/WashingStationsManager.h"

ENGINE_REGISTER_COMPONENT(Tanker);

void Tanker::Reflect(engine::TypeBuilder<Tanker>& t) { t.Inherit<Vehicle>(); }

void Tanker::StartMoveToCistern(FuelCistern* cistern, FuelOrderData* order) {
    fuelCistern = cistern;
    fuelOrderData = order;
    State = TankerState::MovingToTarget;
    tankerDestination = TankerDestination::Target;
    Drive(cistern ? cistern->InTankerPath.Get() : nullptr);
}

void Tanker::StartMoveToWashingStation(WashingStation* bay, CleaningFluidOrderData* order) {
    washingStation = bay;
    cleaningFluidOrderData = order;
    State = TankerState::MovingToTarget;
    tankerDestination = TankerDestination::Target;
    Drive(bay ? bay->InSpline.Get() : nullptr);
}

void Tanker::StartMoveOutOfCity() {
    State = TankerState::MovingOutCity;
    tankerDestination = TankerDestination::OutOfCity;
    // The target stored on the way in also supplies the way out. With neither a cistern nor a bay
    // the path stays null.
    engine::SplinePath* out = nullptr;
    if (FuelCistern* c = fuelCistern.Get()) out = c->OutTankerPath.Get();
    else if (WashingStation* bay = washingStation.Get()) out = bay->OutSpline.Get();
    Drive(out);
}

void Tanker::Drive(engine::SplinePath* path) {
    // The truck is put at the start of the path at once but stands still until StartNextFrame lets
    // it go a frame later.
    SetFollowedPath(path);
    StartCoroutine(StartNextFrame());
}

engine::Routine Tanker::StartNextFrame() {
    co_await engine::NextFrame{};
    StartMove(true);
    if (engine::SplineFollower* follower = splineFollower.Get()) {
        // Drops any earlier subscription first, so that one arrival is not handled twice.
        follower->onEndReached.Unsubscribe(endToken);
        endToken = follower->onEndReached.Subscribe(this, [this](double at) { OnEndReached(at); });
    }
}

void Tanker::OnEndReached(double) {
    if (engine::SplineFollower* follower = splineFollower.Get()) follower->onEndReached.Unsubscribe(endToken);
    endToken = 0;
    if (tankerDestination == TankerDestination::Target) {
        SetWheelsRotate(false);
        // With the check left on, FixedUpdate would find the box clear and call StartMove, setting
        // the parked truck rolling again.
        SetCheckObstacles(false);
        State = TankerState::Tanking;
        if (FuelCistern* c = fuelCistern.Get()) c->StartFilling(this, fuelOrderData);
        else StartCoroutine(UnloadFluid());
        return;
    }
    TankersManager* manager = TankersManager::Instance;
    // The order alone also marks a fuel truck, so one whose cistern is gone is still removed from
    // the fuel list.
    if (fuelCistern.Get() || fuelOrderData) {
        if (manager) manager->DestroyTanker(this);
    } else if (manager) {
        manager->DestroyWashingStationFiller(this);
    }
}

engine::Routine Tanker::UnloadFluid() {
    co_await engine::WaitForSeconds{kFluidUnloadSeconds};
    if (CleaningFluidOrdersManager* orders = CleaningFluidOrdersManager::Instance) orders->RegisterCompletedDelivery();
    if (WashingStationsManager* wash = WashingStationsManager::Instance; wash && cleaningFluidOrderData &&
                                                                         cleaningFluidOrderData->cleaningFluidType)
        wash->IncreaseCleaningFluidAmount(cleaningFluidOrderData->cleaningFluidType->Id(),
                                          static_cast<float>(cleaningFluidOrderData->Capacity()));
    // Sent even when no fluid could be added, and before the truck turns to leave, so listeners
    // still find its State at Tanking.
    WashingStationsManager::WashingStationEndFilling.Invoke();
    StartMoveOutOfCity();
}
