/*
 * Turns an authored radius, height and axis into a capsule in world units; the setters store
 * values unchecked and report the change, and DescribeShape refuses bad ones when the shape is
 * asked for.
 */
#include "engine/physics/CapsuleCollider.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

bool CapsuleCollider::DescribeShape(PhysicsShape& out, std::string& problem) const {
    // Written as negated tests so that NaN is refused along with zero and negative sizes.
    if (!(radius_ > 0.f) || !(height_ > 0.f)) {
        problem = fmt::format("radius {} and height {} must both be positive", radius_, height_);
        return false;
    }
    if (direction_ < 0 || direction_ > 2) {
        problem = fmt::format("direction {} is not an axis (0, 1 or 2)", direction_);
        return false;
    }
    glm::vec3 scale = transform() ? transform()->lossyScale() : glm::vec3(1.f);
    glm::vec3 a = glm::abs(scale);
    int u = (direction_ + 1) % 3, v = (direction_ + 2) % 3;
    // The section stays round, so the larger scale across the axis wins: radius 0.5, direction 1
    // and scale (2, 1, 3) give 0.5 * max(3, 2) = 1.5.
    float r = radius_ * std::max(a[u], a[v]);
    if (!(r > 0.f)) {
        problem.clear();  // scaled away at run time (a box shrinking into the chute): not an authoring fault
        return false;
    }
    out = PhysicsShape::Capsule(center_ * scale, r, height_ * a[direction_], direction_);
    return true;
}

}  // namespace engine
