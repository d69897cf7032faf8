#pragma once
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

// One exercise done on a machine: the customer clip played while training and how long it lasts.
class GymMachineTrainingTypeData : public engine::Asset {
    ENGINE_ASSET(GymMachineTrainingTypeData)
public:
    int npcAnimationIndex = 1;
    float trainingTime = 5.f;

    static void Reflect(engine::TypeBuilder<GymMachineTrainingTypeData>& t);
};
