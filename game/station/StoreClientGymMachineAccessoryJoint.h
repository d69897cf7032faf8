#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

// A place on a customer's body where a machine's accessory attaches while it trains ("hand_r",
// "head", ...).
class StoreClientGymMachineAccessoryJoint : public engine::Behaviour {
    ENGINE_COMPONENT(StoreClientGymMachineAccessoryJoint)
public:
    std::string Id;
    engine::Ref<engine::Transform> Transform;

    static void Reflect(engine::TypeBuilder<StoreClientGymMachineAccessoryJoint>& t) {
        t.Field("Id", &StoreClientGymMachineAccessoryJoint::Id);
        t.Field("Transform", &StoreClientGymMachineAccessoryJoint::Transform);
    }
};
