/*
 * Registers the touch button component, whose handlers are defined in its header.
 */
#include "game/player/TouchButtonUI.h"

ENGINE_REGISTER_COMPONENT(TouchButtonUI);
