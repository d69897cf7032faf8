/*
 * Draws random numbers from one shared Mersenne Twister and derives points in a circle and on or
 * in a sphere from them. The two Range overloads do the real drawing: each counts the draw, then
 * takes a queued value if there is one, and only otherwise advances the generator. The shape
 * functions go through the float Range, so queued floats steer them too.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <deque>
#include <random>

namespace engine {
namespace {
struct RandomState {
    std::mt19937 gen{12345u};
    std::deque<int> ints;
    std::deque<float> floats;
    int draws = 0;
};
RandomState& S() {
    static RandomState s;
    return s;
}
double Unit() {
    // Inclusive [0, 1] from 32 random bits.
    return static_cast<double>(S().gen()) / 4294967295.0;
}
}  // namespace

// Queued values survive a reseed; ClearInjected drops them.
void Random::InitState(std::uint32_t seed) {
    S().gen.seed(seed);
    S().draws = 0;
}

int Random::Range(int min, int maxExclusive) {
    ++S().draws;
    if (!S().ints.empty()) {
        int v = S().ints.front();
        S().ints.pop_front();
        return v;
    }
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. With min 5 and max 8 the span is
    // 3, so a raw 10 gives 10 % 3 = 1 and returns 6.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uint64_t r = static_cast<std::uint64_t>(S().gen()) % span;
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::Range(float min, float maxInclusive) {
    ++S().draws;
    if (!S().floats.empty()) {
        float v = S().floats.front();
        S().floats.pop_front();
        return v;
    }
    return static_cast<float>(min + (static_cast<double>(maxInclusive) - min) * Unit());
}

float Random::value() { return Range(0.f, 1.f); }

glm::vec2 Random::insideUnitCircle() {
    float a = Range(0.f, 6.2831853f);
    // The square root spreads points evenly over the area; a plain radius would crowd the centre.
    float r = std::sqrt(Range(0.f, 1.f));
    return {std::cos(a) * r, std::sin(a) * r};
}

glm::vec3 Random::onUnitSphere() {
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 6.2831853f);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

glm::vec3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(Range(0.f, 1.f)); }

void Random::InjectInts(std::vector<int> values) { S().ints.insert(S().ints.end(), values.begin(), values.end()); }
void Random::InjectFloats(std::vector<float> values) {
    S().floats.insert(S().floats.end(), values.begin(), values.end());
}
void Random::ClearInjected() {
    S().ints.clear();
    S().floats.clear();
}
int Random::DrawCount() { return S().draws; }

}  // namespace engine
