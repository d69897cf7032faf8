/*
 * Sets up the shared delivery time line with FuelOrdersManager as its manager and a TankersManager
 * check as its second argument.
 */
#pragma once
#include "game/station/DeliveryTimeLine.h"
#include "game/station/FuelOrdersManager.h"

// When the next fuel delivery comes.
class FuelOrderTimeElement : public DeliveryTimeLine<FuelOrdersManager, &TankersManager::HasAnyTankerIncomingOrTankingCistern> {
    ENGINE_COMPONENT(FuelOrderTimeElement)
public:
    static void Reflect(engine::TypeBuilder<FuelOrderTimeElement>& t) { ReflectLine(t); }
};
