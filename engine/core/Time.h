#pragma once

namespace engine {

// Frame timing. The World writes these each frame; game code reads them.
struct Time {
    static inline float deltaTime = 0.f;           // scaled seconds of this frame (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0.f;   // real seconds of this frame
    static inline float time = 0.f;                // scaled seconds since the world started
    static inline double timeAsDouble = 0.0;
    static inline float unscaledTime = 0.f;
    static inline float realtimeSinceStartup = 0.f;
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.f;
    static inline float maximumDeltaTime = 0.3333333f;
    static inline int frameCount = 0;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace engine
