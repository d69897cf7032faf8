/*
 * Ties the shared speed-up panel to FuelOrdersManager and its rewarded type, and tells the panel
 * which order it is showing.
 */
#pragma once
#include "game/station/FuelOrdersManager.h"
#include "game/station/OrderSpeedUpPanel.h"

class FuelOrderData;

// The fuel delivery's speed-up buttons.
class FuelOrderStatus : public OrderSpeedUpPanel<FuelOrdersManager, RewardedType::SPEED_UP_FUEL_DELIVERY> {
    ENGINE_COMPONENT(FuelOrderStatus)
public:
    ::FuelOrderData* fuelOrderData = nullptr;
    static void Reflect(engine::TypeBuilder<FuelOrderStatus>& t) { ReflectPanel(t); }

protected:
    // A missing manager and an empty slot both give null, which HasCachedOrder reports as no
    // order.
    void CacheOrder(FuelOrdersManager* m) override { fuelOrderData = m ? m->FuelOrderData : nullptr; }
    bool HasCachedOrder() const override { return fuelOrderData != nullptr; }
};
