/*
 * Looks the system up through the current world on each call, so a world must be current.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/World.h"

namespace engine {

HttpSystem& HttpSystem::Current() { return World::Current()->GetSystem<HttpSystem>(); }

}  // namespace engine
