/*
 * Forwards unscaled frame time to the backend, ignoring the step it is given.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSystem::Update(float) { Audio::Update(Time::unscaledDeltaTime); }

}  // namespace engine
