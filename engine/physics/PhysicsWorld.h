#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class PhysicsShapeKind { Box, Sphere, Capsule };
enum class PhysicsBodyType { Static, Kinematic, Dynamic };

// One primitive of a body, in world units, placed relative to the body's origin.
struct PhysicsShape {
    PhysicsShapeKind kind = PhysicsShapeKind::Box;
    glm::vec3 center{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.f;  // capsule: full height, caps included
    int axis = 1;        // capsule direction: 0 = X, 1 = Y, 2 = Z
    int layer = 0;
    void* user = nullptr;  // handed back by queries and contacts

    // A capsule's straight part runs from -CoreHalfLength to +CoreHalfLength along its axis.
    float CoreHalfLength() const { return height * 0.5f - radius > 0.f ? height * 0.5f - radius : 0.f; }
    // Half the size of the box round the primitive in its own frame.
    glm::vec3 LocalHalfExtents() const {
        switch (kind) {
            case PhysicsShapeKind::Box: return halfExtents;
            case PhysicsShapeKind::Sphere: return glm::vec3(radius);
            case PhysicsShapeKind::Capsule: {
                glm::vec3 h(radius);
                h[axis] = height * 0.5f > radius ? height * 0.5f : radius;
                return h;
            }
        }
        return halfExtents;
    }

    // A capsule along `axis` (0 = X, 1 = Y, 2 = Z), never shorter than its two caps.
    static PhysicsShape Capsule(glm::vec3 center, float radius, float height, int axis) {
        PhysicsShape s;
        s.kind = PhysicsShapeKind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height < 2.f * radius ? 2.f * radius : height;
        s.axis = axis;
        return s;
    }
};

struct PhysicsBodyDesc {
    PhysicsBodyType type = PhysicsBodyType::Static;
    bool trigger = false;
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float mass = 1.f;
    bool useGravity = true;
    float linearDamping = 0.f;
    float angularDamping = 0.05f;
    std::vector<PhysicsShape> shapes;
};

struct PhysicsHit {
    int body = -1;
    void* user = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

// Two shapes touching (or a trigger overlapping a shape) after the last step.
struct PhysicsContact {
    int bodyA = -1, bodyB = -1;
    void* userA = nullptr;
    void* userB = nullptr;
    bool trigger = false;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};  // on B, pointing towards A
    glm::vec3 relativeVelocity{0.f};
    float impulse = 0.f;
};

struct PhysicsSweepHit {
    int body = -1;
    void* user = nullptr;
    float fraction = 1.f;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
};

// The rigid-body world: bodies made of primitives, stepping, ray, overlap and sweep queries.
// Layers are 0-31; queries take a bit mask of layers.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int CreateBody(const PhysicsBodyDesc& desc);
    void DestroyBody(int body);
    bool HasBody(int body) const;
    int BodyCount() const;

    void SetShapes(int body, std::vector<PhysicsShape> shapes);
    void SetType(int body, PhysicsBodyType type);
    PhysicsBodyType GetType(int body) const;
    void SetTrigger(int body, bool trigger);
    void SetMass(int body, float mass);
    void SetUseGravity(int body, bool useGravity);
    void SetDamping(int body, float linear, float angular);

    // Teleports a dynamic or static body; a kinematic body is driven there over the next step
    // so that it pushes what it meets.
    void SetPose(int body, const glm::vec3& position, const glm::quat& rotation);
    void GetPose(int body, glm::vec3& position, glm::quat& rotation) const;

    glm::vec3 GetLinearVelocity(int body) const;
    void SetLinearVelocity(int body, const glm::vec3& v);
    glm::vec3 GetAngularVelocity(int body) const;
    void SetAngularVelocity(int body, const glm::vec3& w);
    float GetMass(int body) const;
    void ApplyCentralForce(int body, const glm::vec3& force);
    void ApplyCentralImpulse(int body, const glm::vec3& impulse);
    void ApplyForceAtPoint(int body, const glm::vec3& force, const glm::vec3& worldPoint);
    void WakeUp(int body);
    // Puts a dynamic body at rest and asleep until something touches or moves it.
    void Sleep(int body);
    bool IsSleeping(int body) const;

    void SetGravity(const glm::vec3& g);
    glm::vec3 GetGravity() const;
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    void Step(float dt);
    const std::vector<PhysicsContact>& Contacts() const;
    // Changes whenever the contacts are collected again or lose a body.
    unsigned long long ContactsStamp() const;
    // The dynamic bodies awake after the last step (the only ones it moved).
    const std::vector<int>& AwakeBodies() const;
    // Nothing is awake and nothing changed since the last step: a step would change nothing.
    bool IsAtRest() const;
    // Grows whenever a body with a shape on one of the layers is added, removed, reshaped,
    // switched (type, trigger) or moved, by SetPose or by a step that simulated it. While it
    // stays the same, a query on those layers finds what it found before.
    std::uint64_t LayerChanges(std::uint32_t layerMask) const;

    // Hits sorted by distance. A zero direction hits nothing; a shape that holds the origin is
    // never hit (the player's own capsule must not block the aim ray).
    std::vector<PhysicsHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::uint32_t layerMask, bool includeTriggers) const;
    std::optional<PhysicsHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      std::uint32_t layerMask, bool includeTriggers) const;
    // Shapes touching or inside the box; each shape's user pointer once.
    std::vector<void*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                  std::uint32_t layerMask, bool includeTriggers) const;
    // Sweeps an upright capsule; triggers and `ignoreBody` are passed through.
    std::optional<PhysicsSweepHit> SweepCapsule(float radius, float height, const glm::vec3& from, const glm::vec3& to,
                                                std::uint32_t layerMask, int ignoreBody) const;

    struct Impl;  // Bullet side, defined in the .cpp

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
