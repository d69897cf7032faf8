/*
 * Binds the shared delivery time line to the cleaning-fluid order slot and to the check for a
 * washing-station filler incoming or tanking.
 */
#pragma once
#include "game/station/CleaningFluidOrdersManager.h"
#include "game/station/DeliveryTimeLine.h"

// When the next cleaning-fluid delivery comes.
class CleaningFluidOrderTimeElement
    : public DeliveryTimeLine<CleaningFluidOrdersManager, &TankersManager::HasAnyWashingStationFillerIncomingOrTanking> {
    ENGINE_COMPONENT(CleaningFluidOrderTimeElement)
public:
    static void Reflect(engine::TypeBuilder<CleaningFluidOrderTimeElement>& t) { ReflectLine(t); }
};
