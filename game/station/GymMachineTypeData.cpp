/*
 * Registers the machine kind asset, which has no fields to reflect.
 */
#include "game/station/GymMachineTypeData.h"

ENGINE_REGISTER_ASSET(GymMachineTypeData);
