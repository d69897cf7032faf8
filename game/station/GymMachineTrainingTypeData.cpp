/*
 * Registers the exercise asset and exposes its animation index and duration to the type registry
 * as named fields.
 */
#include "game/station/GymMachineTrainingTypeData.h"

ENGINE_REGISTER_ASSET(GymMachineTrainingTypeData);

void GymMachineTrainingTypeData::Reflect(engine::TypeBuilder<GymMachineTrainingTypeData>& t) {
    t.Field("npcAnimationIndex", &GymMachineTrainingTypeData::npcAnimationIndex);
    t.Field("trainingTime", &GymMachineTrainingTypeData::trainingTime);
}
