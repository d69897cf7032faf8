/*
 * Registers SpriteSheet as an asset type; its lookup is in the header.
 */
#include "engine/ui/SpriteSheet.h"

namespace engine {
ENGINE_REGISTER_ASSET(SpriteSheet);
}  // namespace engine
