/*
 * Runs one delivery slot as a small state machine: StartOrder sets a random countdown, Update
 * drains it, EndCurrentOrder sends the truck and RegisterCompletedDelivery empties the slot. The
 * order pointer stays set while TankerOnRoad is true. Init rebuilds this state from the save
 * record and may send a truck again.
 */
#include "game/station/CleaningFluidOrdersManager.h"

#include "engine/core/Time.h"
#include "game/core/save/DataSaver.h"
#include "game/station/CleaningFluidOrderData.h"
#include "game/station/TankersManager.h"
#include "game/station/WashingStationsManager.h"

ENGINE_REGISTER_COMPONENT(CleaningFluidOrdersManager);

void CleaningFluidOrdersManager::Reflect(engine::TypeBuilder<CleaningFluidOrdersManager>& t) {
    t.Field("cleaningFluidOrdersData", &CleaningFluidOrdersManager::cleaningFluidOrdersData);
}

void CleaningFluidOrdersManager::StartOrder(::CleaningFluidOrderData* order) {
    if (!order) return;
    CleaningFluidOrderData = order;
    RemainTime = order->GetRandomDeliveryTime();
    Save();
    OnOrderStarted.Invoke();
}

void CleaningFluidOrdersManager::SpeedupCurrentOrder() {
    // A payout after the truck has left must not send a second one.
    if (!HasActiveOrder() || TankerOnRoad) return;
    RemainTime = 0.f;
    EndCurrentOrder();
}

void CleaningFluidOrdersManager::EndCurrentOrder() {
    // Update and SpeedupCurrentOrder both end here; this guard keeps one order from sending two
    // trucks.
    if (!CleaningFluidOrderData || TankerOnRoad) return;
    WashingStationsManager* wash = WashingStationsManager::Instance;
    WashingStation* bay = wash ? wash->GetWashingStationForDelivery() : nullptr;
    if (TankersManager* trucks = TankersManager::Instance)
        trucks->CreateWashingStationFillerAndStartHisMoveToWashingStation(bay, CleaningFluidOrderData);
    OnOrderEnded.Invoke();
    RemainTime = 0.f;
    TankerOnRoad = true;
    Save();
}

void CleaningFluidOrdersManager::RegisterCompletedDelivery() {
    TankerOnRoad = false;
    CleaningFluidOrderData = nullptr;
    Save();
}

void CleaningFluidOrdersManager::Init() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    const CleaningFluidDeliveryRecord record = saver->GetCleaningFluidDeliveryData();
    CleaningFluidOrderData = nullptr;
    const int id = record.IncomingDeliveryOrderId;
    // An id outside the list, such as the -1 that Save writes for an empty slot, leaves no order.
    if (id >= 0 && id < static_cast<int>(cleaningFluidOrdersData.size())) CleaningFluidOrderData = cleaningFluidOrdersData[id];
    RemainTime = record.RemainTime;
    TankerOnRoad = record.TankerOnRoad;
    lastRemainTimeSave = RemainTime;
    if (!TankerOnRoad) return;
    WashingStationsManager* wash = WashingStationsManager::Instance;
    WashingStation* bay = wash && CleaningFluidOrderData ? wash->GetWashingStationForDelivery() : nullptr;
    TankersManager* trucks = TankersManager::Instance;
    // A truck under way is not resumed in place: it is created anew and starts its trip again.
    if (bay && trucks) {
        trucks->CreateWashingStationFillerAndStartHisMoveToWashingStation(bay, CleaningFluidOrderData);
        return;
    }
    // With no bay, order or truck manager the delivery is dropped, or the slot would wait for a
    // truck that does not exist.
    TankerOnRoad = false;
    CleaningFluidOrderData = nullptr;
    Save();
}

void CleaningFluidOrdersManager::Update() {
    if (!CleaningFluidOrderData || RemainTime <= 0.f) return;
    RemainTime -= engine::Time::deltaTime;
    // Limits writes during the countdown: last saved at 60, it saves again once the time falls
    // below 50.
    if (lastRemainTimeSave - RemainTime > kSaveEverySeconds) Save();
    if (RemainTime <= 0.f) EndCurrentOrder();
}

void CleaningFluidOrdersManager::Save() {
    lastRemainTimeSave = RemainTime;
    if (DataSaver* saver = DataSaver::Instance)
        saver->SaveCleaningFluidDeliveryData(CleaningFluidOrderData ? CleaningFluidOrderData->productId : -1, RemainTime,
                                             TankerOnRoad);
}
