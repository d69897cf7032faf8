/*
 * Turns a body's list of primitives into the Bullet shape it collides with. MakeShape builds one
 * primitive with its sizes clamped, BuildShape gathers the results into `root`, and ShapeAt maps a
 * child index reported by Bullet back to the primitive. The child order has to match `shapes`,
 * since that index is the only link between the two. `root` and the compound merely point at
 * shapes owned by `children`.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>

namespace engine {

// The height includes both caps, so radius 0.5 and height 2 give a straight part of 1. Radius 1
// and height 1 would give -1, which is clamped to 0 and leaves a sphere.
std::pair<float, float> PhysicsBody::CapsuleSize(float radius, float height) {
    const float r = std::max(radius, kMinExtent);
    return {r, std::max(height - 2.f * r, 0.f)};
}

std::unique_ptr<btConvexShape> PhysicsBody::MakeCapsule(float radius, float height, int axis) {
    const auto [r, cylinder] = CapsuleSize(radius, height);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

std::unique_ptr<btCollisionShape> PhysicsBody::MakeShape(const PhysicsShape& s) {
    switch (s.kind) {
        case PhysicsShapeKind::Box: return std::make_unique<btBoxShape>(ToBt(glm::max(s.halfExtents, glm::vec3(kMinExtent))));
        case PhysicsShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
        case PhysicsShapeKind::Capsule: return MakeCapsule(s.radius, s.height, s.axis);
    }
    return std::make_unique<btSphereShape>(0.5f);
}

void PhysicsBody::BuildShape() {
    children.clear();
    compound.reset();
    local.clear();
    allAtOrigin = true;
    for (auto& s : shapes) {
        local.push_back(ToBt(s.center, s.rotation));
        allAtOrigin = allAtOrigin && s.center == glm::vec3(0.f) && s.rotation == glm::quat(1.f, 0.f, 0.f, 0.f);
    }
    // With no primitives `layers` stays 0, so the ghost sphere belongs to no layer, and ShapeAt
    // answers null for it.
    placeholder = shapes.empty();
    layers = 0;
    for (auto& s : shapes) layers |= LayerBit(s.layer);
    if (placeholder) {
        PhysicsShape ghost;
        ghost.kind = PhysicsShapeKind::Sphere;
        ghost.radius = 0.01f;
        children.push_back(MakeShape(ghost));
        root = children.back().get();
        return;
    }
    for (auto& s : shapes) children.push_back(MakeShape(s));
    const PhysicsShape& first = shapes.front();
    bool atOrigin = first.center == glm::vec3(0.f) && first.rotation == glm::quat(1.f, 0.f, 0.f, 0.f);
    if (shapes.size() == 1 && atOrigin) {
        // Most colliders are one primitive at the body's origin; a compound would only cost time.
        root = children.front().get();
        return;
    }
    // The first argument turns on Bullet's tree over the children, used here from nine shapes up.
    compound = std::make_unique<btCompoundShape>(shapes.size() > 8, static_cast<int>(shapes.size()));
    for (std::size_t i = 0; i < shapes.size(); ++i)
        compound->addChildShape(ToBt(shapes[i].center, shapes[i].rotation), children[i].get());
    root = compound.get();
}

const PhysicsShape* PhysicsBody::ShapeAt(int child) const {
    if (child < 0 && shapes.size() == 1) child = 0;
    if (placeholder || child < 0 || child >= static_cast<int>(shapes.size())) return nullptr;
    return &shapes[child];
}

}  // namespace engine
