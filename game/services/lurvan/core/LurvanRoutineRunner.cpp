/*
 * Registers the routine runner component with the engine's type registry.
 */
#include "game/services/lurvan/core/LurvanRoutineRunner.h"

#include "engine/scene/TypeRegistry.h"

namespace lurvan {

ENGINE_REGISTER_COMPONENT(LurvanRoutineRunner);

}  // namespace lurvan
