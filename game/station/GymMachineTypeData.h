#pragma once
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"

// A kind of gym machine customers ask for (a bench, a treadmill, ...): its identity is the asset.
class GymMachineTypeData : public engine::Asset {
    ENGINE_ASSET(GymMachineTypeData)
public:
    static void Reflect(engine::TypeBuilder<GymMachineTypeData>&) {}
};
