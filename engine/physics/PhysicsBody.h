#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline std::uint32_t LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

// One body of the physics world: its primitives, and the Bullet body and shapes made from them.
struct PhysicsBody {
    // A shape smaller than this is treated as a point by Bullet; sizes are kept above it.
    static constexpr float kMinExtent = 0.001f;

    int id = -1;
    PhysicsBodyType type = PhysicsBodyType::Static;
    bool trigger = false;
    float mass = 1.f;
    bool useGravity = true;
    bool placeholder = false;  // no real shape: a tiny ghost sphere keeps Bullet happy
    // A static body that has been moved (a car without a rigid body, a wall being lowered)
    // is kept with the moving bodies, so it does not force the static tree to be rebuilt.
    bool moves = false;
    int treeEntry = -1;      // its entry in the moving ray tree, -1 when it is not there
    bool wasActive = false;  // awake when the last step began
    std::vector<PhysicsShape> shapes;
    std::uint32_t layers = 0;        // the layers of its shapes, one bit each
    std::vector<btTransform> local;  // each shape's pose in the body, ready for Bullet
    bool allAtOrigin = true;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    btCollisionShape* root = nullptr;  // the compound, or the only child when it sits at the origin
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> rb;

    // Makes the Bullet shapes of `shapes` again.
    void BuildShape();
    // The primitive a contact or query names; Bullet reports -1 for a body that is not a compound.
    const PhysicsShape* ShapeAt(int child) const;

    static std::unique_ptr<btCollisionShape> MakeShape(const PhysicsShape& s);
    // The one capsule of the world's bodies and of the character's sweeps: `height` counts both
    // caps, and the capsule is never thinner than the smallest extent.
    static std::unique_ptr<btConvexShape> MakeCapsule(float radius, float height, int axis);
    // The capsule's radius and the length of its straight part, as every capsule here is built.
    static std::pair<float, float> CapsuleSize(float radius, float height);
};

}  // namespace engine
