/*
 * Registers FuelOrderTimeElement as a component; its code is in the header.
 */
#include "game/station/FuelOrderTimeElement.h"

ENGINE_REGISTER_COMPONENT(FuelOrderTimeElement);
