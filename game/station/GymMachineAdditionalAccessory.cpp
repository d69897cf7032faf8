/*
 * Lends a machine's item to the training customer and takes it back. TryEquipOnClient finds the
 * joint whose Id matches, EquipOnJoint hangs the item there, and Unequip restores the parent and
 * local pose that RememberDefaults recorded.
 */
#include "game/station/GymMachineAdditionalAccessory.h"

#include "game/station/StoreClientGymMachineAccessoryJoint.h"
#include "game/store/StoreClient.h"

ENGINE_REGISTER_COMPONENT(GymMachineAdditionalAccessory);

void GymMachineAdditionalAccessory::Reflect(engine::TypeBuilder<GymMachineAdditionalAccessory>& t) {
    t.Field("accessory", &GymMachineAdditionalAccessory::accessory);
    t.Field("requiredJointId", &GymMachineAdditionalAccessory::requiredJointId);
    t.Field("positionOffset", &GymMachineAdditionalAccessory::positionOffset);
    t.Field("rotationOffset", &GymMachineAdditionalAccessory::rotationOffset);
}

void GymMachineAdditionalAccessory::Start() { RememberDefaults(); }

void GymMachineAdditionalAccessory::RememberDefaults() {
    // Recorded once and before the first equip; a later reading could take the customer's joint
    // for the item's place of rest.
    if (defaultsKept_ || !accessory) return;
    defaultsKept_ = true;
    defaultParent = accessory->parent();
    defaultPosition = accessory->localPosition();
    defaultRotation = accessory->localEulerAngles();
}

bool GymMachineAdditionalAccessory::TryEquipOnClient(StoreClient* client) {
    if (!client) return false;
    for (auto& jointTransform : client->GymMachineAccessoryJoints) {
        if (!jointTransform) continue;
        auto* joint = jointTransform->gameObject()->GetComponent<StoreClientGymMachineAccessoryJoint>();
        if (joint && joint->Id == requiredJointId) {
            EquipOnJoint(joint);
            return true;
        }
    }
    return false;
}

void GymMachineAdditionalAccessory::EquipOnJoint(StoreClientGymMachineAccessoryJoint* joint) {
    if (!joint || !accessory) return;
    // A training may begin before this component's first frame: the rest pose is taken first.
    RememberDefaults();
    engine::Transform* target = joint->Transform ? joint->Transform.Get() : joint->transform();
    // The parent changes first because both offsets are local to the joint.
    accessory->SetParent(target, false);
    accessory->SetLocalPosition(positionOffset);
    accessory->SetLocalEulerAngles(rotationOffset);
    equipped_ = true;
}

void GymMachineAdditionalAccessory::Unequip() {
    // A machine unequips its whole list after a training, including items that found no joint, so
    // one that never left its place is skipped.
    if (!accessory || !equipped_) return;
    equipped_ = false;
    // An item that had no parent at rest goes under this component's own transform.
    accessory->SetParent(defaultParent ? defaultParent.Get() : transform(), false);
    accessory->SetLocalPosition(defaultPosition);
    accessory->SetLocalEulerAngles(defaultRotation);
}
