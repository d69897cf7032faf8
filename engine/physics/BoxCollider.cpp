/*
 * Describes a box to the physics code from its size and the object's scale. A refusal with text
 * reports a bad size, while one with empty text means the scale left no volume.
 */
#include "engine/physics/BoxCollider.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = size;
    ShapeChanged();
}

bool BoxCollider::DescribeShape(PhysicsShape& out, std::string& problem) const {
    // The negated test also rejects NaN. SetSize() accepts any value, so a bad size is first
    // caught here.
    if (!(size_.x > 0.f && size_.y > 0.f && size_.z > 0.f)) {
        problem = fmt::format("size ({}, {}, {}) is not positive", size_.x, size_.y, size_.z);
        return false;
    }
    glm::vec3 scale = transform() ? glm::abs(transform()->lossyScale()) : glm::vec3(1.f);
    glm::vec3 half = size_ * scale * 0.5f;
    if (!(half.x > 0.f && half.y > 0.f && half.z > 0.f)) {
        problem.clear();  // scaled away at run time (a box shrinking into the chute): not an authoring fault
        return false;
    }
    out = PhysicsShape{};
    out.kind = PhysicsShapeKind::Box;
    // The centre keeps the scale's sign while the extents drop it: with scale -3, a centre of 1
    // moves to -3 and a size of 2 gives a half extent of 3.
    out.center = center_ * (transform() ? transform()->lossyScale() : glm::vec3(1.f));
    out.halfExtents = half;
    return true;
}

}  // namespace engine
