#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The physics of one World: keeps a body for every enabled collider and rigid body, moves
// bodies whose objects moved, steps the simulation in the fixed step (unless stepping is
// scripted) and delivers trigger and collision callbacks right after each step.
class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    int Order() const override { return -100; }
    void FixedStep(float fixedDeltaTime) override;
    void AfterFixedStep(float fixedDeltaTime) override;
    void OnObjectDestroyed(Object* object) override;

    // One step of `dt` seconds with its callbacks, whatever automatic stepping says.
    void Simulate(float dt);
    // Moves bodies to where their objects are now (the fixed step does this by itself).
    void SyncTransforms();

    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                      bool includeTriggers);
    std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                       bool includeTriggers);
    std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation, int layerMask,
                                      bool includeTriggers);

    // The layers a body on `layer` collides with.
    std::uint32_t CollisionMask(int layer) const;
    void SetLayerCollision(int a, int b, bool collide);

    // Bookkeeping called by the components.
    void ColliderChanged(Collider* collider);
    void ColliderRemoved(Collider* collider);
    void RigidbodyChanged(Rigidbody* body);
    void RigidbodyPropertiesChanged(Rigidbody* body);
    void RigidbodyRemoved(Rigidbody* body);
    void SyncRigidbody(Rigidbody* body);
    void SyncCollider(Collider* collider);
    int BodyOf(const Rigidbody* body) const;
    int BodyOf(const Collider* collider) const;
    bool IsRegistered(const Collider* collider) const;

    PhysicsWorld& world() { return world_; }
    int ColliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    struct ColliderEntry {
        Collider* collider = nullptr;
        int body = -1;                 // own body (static, trigger or controller); -1 when part of a rigid body
        Rigidbody* owner = nullptr;    // the rigid body it is part of or follows
        unsigned long long version = 0;
        glm::vec3 scale{1.f};
        int layer = 0;
        bool valid = false;
        std::string problem;           // the last size problem logged, so it is said once
    };
    struct RigidEntry {
        Rigidbody* rigidbody = nullptr;
        int body = -1;
        unsigned long long version = 0;
    };
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        bool collision = false;  // solid contact with a dynamic body on one side
        PhysicsContact contact;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void RebuildCollider(Collider* c);
    void RebuildRigidbody(Rigidbody* rb);
    void RemoveColliderBody(ColliderEntry& e);
    Rigidbody* FindOwner(Collider* c) const;
    void Step(float dt);
    void CollectPairs();
    void DeliverEvents();
    ColliderEntry* Entry(const Collider* c);
    const ColliderEntry* Entry(const Collider* c) const;
    RigidEntry* Entry(const Rigidbody* rb);
    Collider* Registered(void* user) const;

    PhysicsWorld world_;
    std::map<std::uint64_t, ColliderEntry> colliders_;   // by instance id: a stable order
    std::map<std::uint64_t, RigidEntry> rigidbodies_;
    std::unordered_set<const Collider*> pointers_;  // registered colliders, to check shape owners
    std::map<PairKey, Pair> previous_, current_;
    bool eventsPending_ = false;
};

}  // namespace engine
