/*
 * Puts the shared frame clock back to its starting values, leaving maximumDeltaTime as it was set.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = 0.f;
    unscaledDeltaTime = 0.f;
    time = 0.f;
    timeAsDouble = 0.0;
    unscaledTime = 0.f;
    realtimeSinceStartup = 0.f;
    timeScale = 1.f;
    fixedDeltaTime = 0.02f;
    fixedTime = 0.f;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace engine
