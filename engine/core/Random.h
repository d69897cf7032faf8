#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The one source of randomness. Seedable, and tests can inject the values the next draws return.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int maxExclusive);
    // Float in [min, max], both ends inclusive.
    static float Range(float min, float maxInclusive);
    static float value();  // [0, 1]
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();

    // Queued values returned by the next integer or float draws (before the generator is used).
    static void InjectInts(std::vector<int> values);
    static void InjectFloats(std::vector<float> values);
    static void ClearInjected();
    // Number of draws since the last InitState (tests check that nothing was drawn).
    static int DrawCount();
};

}  // namespace engine
