/*
 * Registers the speed-up panel component with the engine's type registry.
 */
#include "game/station/CleaningFluidsOrderStatus.h"

ENGINE_REGISTER_COMPONENT(CleaningFluidsOrderStatus);
