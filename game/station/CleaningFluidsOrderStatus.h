/*
 * Ties the shared speed-up panel to the cleaning-fluid order slot and its rewarded type. The two
 * overrides let the panel keep the manager's current order and ask whether it holds one.
 */
#pragma once
#include "game/station/CleaningFluidOrdersManager.h"
#include "game/station/OrderSpeedUpPanel.h"

class CleaningFluidOrderData;

// The cleaning-fluid delivery's speed-up buttons.
class CleaningFluidsOrderStatus
    : public OrderSpeedUpPanel<CleaningFluidOrdersManager, RewardedType::SPEED_UP_CLEANING_FLUID_DELIVERY> {
    ENGINE_COMPONENT(CleaningFluidsOrderStatus)
public:
    ::CleaningFluidOrderData* cleaningFluidOrderData = nullptr;
    static void Reflect(engine::TypeBuilder<CleaningFluidsOrderStatus>& t) { ReflectPanel(t); }

protected:
    // A null manager clears the kept order too.
    void CacheOrder(CleaningFluidOrdersManager* m) override { cleaningFluidOrderData = m ? m->CleaningFluidOrderData : nullptr; }
    bool HasCachedOrder() const override { return cleaningFluidOrderData != nullptr; }
};
