/*
 * Registers the delivery time line component with the engine's type registry.
 */
#include "game/station/CleaningFluidOrderTimeElement.h"

ENGINE_REGISTER_COMPONENT(CleaningFluidOrderTimeElement);
