/*
 * Ticks the advertising service with unscaled time and finds the current world's system.
 */
#include "engine/sdk/AdsSystem.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void AdsSystem::Update(float) { sdk_->Update(Time::unscaledDeltaTime); }

AdsSystem& AdsSystem::Current() { return World::Current()->GetSystem<AdsSystem>(); }

}  // namespace engine
