#pragma once
#include "game/core/Singleton.h"

// Not built yet: cleaning-fluid orders. Stands in with no pending order.
class CleaningFluidOrdersManager : public Singleton<CleaningFluidOrdersManager> {
    ENGINE_COMPONENT(CleaningFluidOrdersManager)
public:
    void SpeedupCurrentOrder();
};
