/*
 * Registers the desk component, whose one field is bound in the header.
 */
#include "game/station/GymBandTable.h"

ENGINE_REGISTER_COMPONENT(GymBandTable);
