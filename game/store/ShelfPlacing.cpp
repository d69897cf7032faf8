/*
 * Registers the shelf layout component, whose fields its header reflects.
 */
#include "game/store/ShelfPlacing.h"

ENGINE_REGISTER_COMPONENT(ShelfPlacing);
