#pragma once
#include "game/core/Singleton.h"

// Not built yet: fuel orders. Stands in with no pending order.
class FuelOrdersManager : public Singleton<FuelOrdersManager> {
    ENGINE_COMPONENT(FuelOrdersManager)
public:
    void SpeedupCurrentOrder();
};
