#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

// The gym's front desk: where a gym-goer stands to take its wristband before training.
class GymBandTable : public engine::Behaviour {
    ENGINE_COMPONENT(GymBandTable)
public:
    std::vector<engine::Ref<engine::Transform>> NpcMovePoints;

    static void Reflect(engine::TypeBuilder<GymBandTable>& t) { t.Field("NpcMovePoints", &GymBandTable::NpcMovePoints); }
};
