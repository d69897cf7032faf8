/*
 * Registers the button component, whose press and release handlers are inline.
 */
#include "engine/input/OnScreenButton.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(OnScreenButton);
}  // namespace engine
