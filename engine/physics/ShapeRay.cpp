#include "engine/physics/ShapeRay.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec3 ShapeRay::Inverse(const glm::vec3& d) {
    glm::vec3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = std::abs(d[i]) > 1e-12f ? 1.f / d[i] : 1e30f;
    return inv;
}

bool ShapeRay::Box(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float& t, glm::vec3& n) {
    // Along an axis the ray runs parallel to, it must lie within the box's slab (its faces
    // included); the other axes are cut through.
    unsigned axes = 0;
    glm::vec3 inv(0.f);
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-12f) {
            if (o[k] < -h[k] || o[k] > h[k]) return false;
            continue;
        }
        axes |= 1u << k;
        inv[k] = 1.f / d[k];
    }
    const float mn[3] = {-h.x, -h.y, -h.z}, mx[3] = {h.x, h.y, h.z};
    const Slabs s = Through(mn, mx, o, inv, axes);
    // Starts inside (or the box is behind), or passes it by.
    if (s.axis < 0 || s.enter < 0.f || s.enter > s.leave) return false;
    t = s.enter;
    n = glm::vec3(0.f);
    n[s.axis] = d[s.axis] > 0.f ? -1.f : 1.f;
    return true;
}

bool ShapeRay::Sphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    glm::vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.f) return false;  // inside or on
    if (b > 0.f) return false;
    float disc = b * b - cc;
    if (disc < 0.f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.f;
}

bool ShapeRay::Capsule(const glm::vec3& o, const glm::vec3& d, int axis, float half, float r, float& t, glm::vec3& n) {
    // Inside test first: the distance from the origin to the core segment.
    glm::vec3 core(0.f);
    core[axis] = std::clamp(o[axis], -half, half);
    if (glm::length(o - core) <= r) return false;
    bool hit = false;
    float best = 1e30f;
    // The side: a cylinder round the axis.
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    float a = d[u] * d[u] + d[v] * d[v];
    if (a > 1e-12f) {
        float b = o[u] * d[u] + o[v] * d[v];
        float c = o[u] * o[u] + o[v] * o[v] - r * r;
        float disc = b * b - a * c;
        if (disc >= 0.f) {
            float tc = (-b - std::sqrt(disc)) / a;
            float along = o[axis] + tc * d[axis];
            if (tc >= 0.f && along >= -half && along <= half) {
                best = tc;
                hit = true;
                glm::vec3 p = o + d * tc;
                n = p;
                n[axis] = 0.f;
                n = glm::normalize(n);
            }
        }
    }
    for (float endSign : {-1.f, 1.f}) {
        glm::vec3 c(0.f);
        c[axis] = endSign * half;
        float ts;
        if (Sphere(o, d, c, r, ts) && ts < best) {
            best = ts;
            hit = true;
            n = glm::normalize(o + d * ts - c);
        }
    }
    if (hit) t = best;
    return hit;
}

}  // namespace engine
