#include "game/station/FuelOrdersManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/save/DataSaver.h"
#include "game/station/CisternsManager.h"
#include "game/station/FuelOrderData.h"
#include "game/station/FuelSupplyManager.h"
#include "game/station/TankersManager.h"

ENGINE_REGISTER_COMPONENT(FuelOrdersManager);

void FuelOrdersManager::StartFuelOrder(::FuelOrderData* order) {
    if (!order) return;
    FuelOrderData = order;
    DataSaver* saver = DataSaver::Instance;
    // The very first fuel truck comes at once, so a new player sees a delivery early.
    if (saver && saver->GetFuelOrders() == 0) RemainTime = static_cast<float>(engine::Random::Range(5, 7));
    else RemainTime = order->GetRandomDeliveryTime();
    Save();
    OnOrderStarted.Invoke();
}

void FuelOrdersManager::SpeedupCurrentOrder() {
    // Only a countdown that is still running can be cut short: a payout that comes after the
    // truck has left must not send a second truck with the same fuel.
    if (!HasActiveOrder() || TankerOnRoad) return;
    RemainTime = 0.f;
    EndCurrentOrder();
}

void FuelOrdersManager::EndCurrentOrder() {
    if (!FuelOrderData || TankerOnRoad) return;
    CisternsManager* cisterns = CisternsManager::Instance;
    FuelCistern* cistern = cisterns ? cisterns->FindCisternWithFuelType(FuelOrderData) : nullptr;
    if (DataSaver* saver = DataSaver::Instance) saver->IncreaseFuelOrders();
    if (TankersManager* trucks = TankersManager::Instance) trucks->CreateTankerAndStartHisMoveToCistern(cistern, FuelOrderData);
    OnOrderEnded.Invoke();
    RemainTime = 0.f;
    TankerOnRoad = true;
    Save();
}

void FuelOrdersManager::RegisterCompletedDelivery() {
    TankerOnRoad = false;
    FuelOrderData = nullptr;
    Save();
}

void FuelOrdersManager::Init() {
    DataSaver* saver = DataSaver::Instance;
    if (!saver) return;
    const FuelDeliveryRecord record = saver->GetFuelDeliveryData();
    FuelOrderData = nullptr;
    if (record.IncomingDeliveryOrderId >= 0)
        if (FuelSupplyManager* supply = FuelSupplyManager::Instance) {
            auto it = supply->FuelSuppliesMap.find(record.IncomingDeliveryOrderId);
            if (it != supply->FuelSuppliesMap.end()) FuelOrderData = it->second;
        }
    RemainTime = record.RemainTime;
    TankerOnRoad = record.TankerOnRoad;
    lastRemainTimeSave = RemainTime;
    if (!TankerOnRoad) return;
    CisternsManager* cisterns = CisternsManager::Instance;
    FuelCistern* cistern = cisterns && FuelOrderData ? cisterns->FindCisternWithFuelType(FuelOrderData) : nullptr;
    TankersManager* trucks = TankersManager::Instance;
    if (cistern && trucks) {
        // The truck was on its way or unloading when the game stopped: it comes again from the
        // start of its road and brings the whole order.
        trucks->CreateTankerAndStartHisMoveToCistern(cistern, FuelOrderData);
        return;
    }
    TankerOnRoad = false;
    FuelOrderData = nullptr;
    Save();
}

void FuelOrdersManager::Update() {
    if (!FuelOrderData || RemainTime <= 0.f) return;
    RemainTime -= engine::Time::deltaTime;
    if (lastRemainTimeSave - RemainTime > kSaveEverySeconds) Save();
    if (RemainTime <= 0.f) EndCurrentOrder();
}

void FuelOrdersManager::Save() {
    lastRemainTimeSave = RemainTime;
    if (DataSaver* saver = DataSaver::Instance)
        saver->SaveFuelDeliveryData(FuelOrderData ? FuelOrderData->productId : -1, RemainTime, TankerOnRoad);
}
