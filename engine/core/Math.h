/*
 * Gives the engine small value types for colours, rays, rectangles and boxes, together with scalar
 * and rotation helpers built on glm. The types hold plain data and compute derived values on
 * request, so nothing is cached and fields may be changed freely. Angles cross this interface in
 * degrees; the rotation functions convert to radians internally. The scalar helpers build on one
 * another, with Clamp and Repeat underneath the interpolating and wrapping ones.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    friend bool operator==(const Color&, const Color&) = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
    // The distance counts in lengths of direction, which is not normalized here: with direction
    // (0, 0, 2), distance 3 lands 6 units away.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside, so two rectangles sharing an edge both contain a point on
    // it.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Bounds {
    glm::vec3 center{0.f};
    // Half the size on each axis: center 5 with extent 2 spans 3 to 7.
    glm::vec3 extents{0.f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.f; }
    bool Contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
    }
};

// Euler angles in degrees applied roll (Z), then pitch (X), then yaw (Y): q = qY * qX * qZ.
glm::quat EulerToQuat(glm::vec3 degrees);
// Each angle in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation whose +Z looks along forward with +Y as close to up as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = {0.f, 1.f, 0.f});
// The axis may have any length except zero, since it is normalized first.
glm::quat AngleAxis(float degrees, glm::vec3 axis);

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never drops below 1e-6, so values near
    // zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Floor makes negative input wrap upwards: t = -1 with length 3 gives 2. The clamp catches
// rounding just outside the range.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // Folds the second half of the doubled period back: t = 4 with length 3 gives 2.
    return length - std::fabs(t - length);
}
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // Takes the shorter way round: from 10 to 350 wraps to 340, then becomes -20. Exactly half a
    // turn stays +180.
    if (d > 180.f) d -= 360.f;
    return d;
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.f * t * t * t + 3.f * t * t;
    return to * t + from * (1.f - t);
}
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace Mathf

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);

}  // namespace engine
