/*
 * Describes a sphere to the physics code in scaled units: the stored radius and centre stay
 * unscaled, and DescribeShape applies the transform's lossy scale each time it is asked.
 */
#include "engine/physics/SphereCollider.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

bool SphereCollider::DescribeShape(PhysicsShape& out, std::string& problem) const {
    // The negated test also refuses a NaN radius.
    if (!(radius_ > 0.f)) {
        problem = fmt::format("radius {} is not positive", radius_);
        return false;
    }
    glm::vec3 scale = transform() ? transform()->lossyScale() : glm::vec3(1.f);
    glm::vec3 a = glm::abs(scale);
    // The largest axis scale wins, so the shape stays round: radius 0.5 under scale (1, -3, 2)
    // gives 1.5.
    float r = radius_ * std::max(a.x, std::max(a.y, a.z));
    if (!(r > 0.f)) {
        problem.clear();  // scaled away at run time (a box shrinking into the chute): not an authoring fault
        return false;
    }
    out = PhysicsShape{};
    out.kind = PhysicsShapeKind::Sphere;
    out.center = center_ * scale;
    out.radius = r;
    return true;
}

}  // namespace engine
