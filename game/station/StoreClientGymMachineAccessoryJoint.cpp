/*
 * Registers the joint component; its fields are reflected in the header.
 */
#include "game/station/StoreClientGymMachineAccessoryJoint.h"

ENGINE_REGISTER_COMPONENT(StoreClientGymMachineAccessoryJoint);
