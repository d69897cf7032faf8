/*
 * Registers FuelOrderStatus as a component; its code is in the header.
 */
#include "game/station/FuelOrderStatus.h"

ENGINE_REGISTER_COMPONENT(FuelOrderStatus);
