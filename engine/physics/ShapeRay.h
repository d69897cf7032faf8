#pragma once
#include <glm/glm.hpp>

namespace engine {

// Exact ray tests against one primitive, in the primitive's own frame (centred on the origin). The
// direction is a unit vector and `t` a distance along it. A ray that starts inside the primitive
// reports nothing: the player's own capsule must not block the aim ray.
class ShapeRay {
public:
    // Where the ray (origin `o`, inverse direction `inv`, see Inverse) enters and leaves the
    // slabs of an axis-aligned box on the axes in `axes` (bit k for axis k), and the axis it enters
    // through (the first of equal ones, -1 for none). Not clamped: a box behind the origin is
    // entered and left at negative distances. The one ray-box test of the ray casts: the bounds
    // tree uses it for its boxes, Box for the exact test.
    struct Slabs {
        float enter, leave;
        int axis;
    };
    static Slabs Through(const float* mn, const float* mx, const glm::vec3& o, const glm::vec3& inv,
                         unsigned axes = 7u) {
        float enter = -1e30f, leave = 1e30f;
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            if (!(axes & (1u << k))) continue;
            const float a = (mn[k] - o[k]) * inv[k], b = (mx[k] - o[k]) * inv[k];
            const float near = a < b ? a : b, far = a < b ? b : a;
            if (near > enter) {
                enter = near;
                axis = k;
            }
            if (far < leave) leave = far;
        }
        return {enter, leave, axis};
    }
    // A zero component gets a huge finite inverse so the slab tests need no branch.
    static glm::vec3 Inverse(const glm::vec3& d);

    static bool Box(const glm::vec3& o, const glm::vec3& d, const glm::vec3& halfExtents, float& t, glm::vec3& normal);
    static bool Sphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& centre, float radius, float& t);
    // A capsule along `axis` whose straight part runs from -coreHalf to +coreHalf.
    static bool Capsule(const glm::vec3& o, const glm::vec3& d, int axis, float coreHalf, float radius, float& t,
                        glm::vec3& normal);
};

}  // namespace engine
