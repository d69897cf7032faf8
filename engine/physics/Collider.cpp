/*
 * Keeps the physics system informed of a collider's life and shape, and answers where it is and
 * which body it belongs to. Enabling registers the collider and then reports its shape, disabling
 * undoes both, and property changes in between go through ShapeChanged. The derived class supplies
 * the shape itself through DescribeShape, which bounds() also relies on.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
    t.Field("center", &Collider::center_);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // A change made while inactive is only stored; OnEnable reports the collider when it comes
    // back.
    if (!IsActiveAndEnabled() || !gameObject() || !gameObject()->world()) return;
    gameObject()->world()->GetSystem<PhysicsSystem>().ColliderChanged(this);
}

void Collider::OnEnable() {
    if (!gameObject() || !gameObject()->world()) return;
    PhysicsSystem& sys = gameObject()->world()->GetSystem<PhysicsSystem>();
    sys.ColliderEnabled(this);
    sys.ColliderChanged(this);
}

void Collider::OnDisable() {
    if (!gameObject() || !gameObject()->world()) return;
    // Looked up with FindSystem and tested, so disabling also works in a world that has no physics
    // system.
    if (auto* sys = gameObject()->world()->FindSystem<PhysicsSystem>()) {
        sys->ColliderDisabled(this);
        sys->ColliderRemoved(this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    RigidbodyCache& cache = rigidbodyCache_;
    // The stamp catches reparenting, and the dangling test catches a body destroyed since the
    // answer was stored.
    if (cache.stamp == GameObject::HierarchyChanges() && !cache.body.IsDangling()) return cache.body.Get();
    Rigidbody* rb = GetComponentInParent<Rigidbody>();
    cache.body = rb;
    cache.stamp = GameObject::HierarchyChanges();
    return rb;
}

Bounds Collider::bounds() const {
    PhysicsShape s;
    std::string problem;
    Transform* t = transform();
    if (!t || !DescribeShape(s, problem)) return Bounds{t ? t->position() : glm::vec3(0.f), glm::vec3(0.f)};
    glm::quat rot = t->rotation() * s.rotation;
    // The shape's centre already includes any scale the collider applies, so only rotation and
    // position are added here.
    glm::vec3 c = t->position() + t->rotation() * s.center;
    if (s.kind == PhysicsShapeKind::Sphere) return Bounds{c, glm::vec3(s.radius)};
    const glm::vec3 local = s.LocalHalfExtents();
    glm::mat3 m = glm::mat3_cast(rot);
    glm::vec3 ext(0.f);
    // Sums each local half extent's reach along world axis i; glm indexes by column first, hence
    // m[j][i]. Half extents (1, 2, 3) turned 90 degrees about Z give (2, 1, 3).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ext[i] += std::abs(m[j][i]) * local[j];
    return Bounds{c, ext};
}

}  // namespace engine
