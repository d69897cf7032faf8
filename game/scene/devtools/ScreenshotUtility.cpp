/*
 * Puts the empty ScreenshotUtility component into the engine's type registry, nothing more.
 */
#include "game/scene/devtools/ScreenshotUtility.h"

namespace Quask::Screenshots {
ENGINE_REGISTER_COMPONENT(ScreenshotUtility);
}
