#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

class StoreClient;
class StoreClientGymMachineAccessoryJoint;

// An item of a machine (a dumbbell, a towel) that the customer holds or wears while training,
// and that goes back to its rest on the machine afterwards.
class GymMachineAdditionalAccessory : public engine::Behaviour {
    ENGINE_COMPONENT(GymMachineAdditionalAccessory)
public:
    engine::Ref<engine::Transform> accessory;
    std::string requiredJointId;
    glm::vec3 positionOffset{0.f};
    glm::vec3 rotationOffset{0.f};
    engine::Ref<engine::Transform> defaultParent;
    glm::vec3 defaultPosition{0.f};
    glm::vec3 defaultRotation{0.f};

    static void Reflect(engine::TypeBuilder<GymMachineAdditionalAccessory>& t);
    void Start() override;

    // Equips on the customer's first joint of the required id; false (and nothing moves) when it
    // has none.
    bool TryEquipOnClient(StoreClient* client);
    void EquipOnJoint(StoreClientGymMachineAccessoryJoint* joint);
    void Unequip();
    bool IsEquipped() const { return equipped_; }

private:
    void RememberDefaults();
    bool defaultsKept_ = false;
    bool equipped_ = false;
};
