#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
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

    // The colliders of this world between their OnEnable and OnDisable, in no particular order
    // (kept by the colliders as they are switched on and off).
    const std::vector<Collider*>& EnabledColliders() const { return enabled_; }
    void ColliderEnabled(Collider* collider);
    void ColliderDisabled(Collider* collider);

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
        Transform* watched = nullptr;  // its transform, watched for moves while the entry lasts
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
        Transform* watched = nullptr;
        int body = -1;
        unsigned long long version = 0;
    };
    // Two registered colliders in contact, the lower instance id first. The lists of pairs hold
    // only registered colliders: one that leaves takes its pairs with it.
    struct Pair {
        std::uint64_t idA = 0, idB = 0;
        std::uint32_t order = 0;  // where its first contact came in the step's list
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool collision = false;  // solid contact with a dynamic body on one side
        PhysicsContact contact;
    };

    // Told by a watched transform that it (or what is below it) changed.
    static bool TakeMovedTransform(Transform* t);
    void GatherMoved(Transform* t);
    template <class EntryT>
    void Watch(EntryT& e, Transform* t);
    template <class EntryT>
    void Unwatch(EntryT& e);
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
    std::vector<Collider*> enabled_;
    std::map<std::uint64_t, ColliderEntry> colliders_;   // by instance id: a stable order
    std::map<std::uint64_t, RigidEntry> rigidbodies_;
    std::unordered_set<const Collider*> pointers_;  // registered colliders, to check shape owners
    // Pairs sorted by (idA, idB), kept from step to step.
    std::vector<Pair> previous_, current_;
    bool eventsPending_ = false;
    // The contacts and the registry have not changed since the pairs were delivered: the pairs
    // are those of the last delivery.
    bool samePairs_ = false;
    unsigned long long registryStamp_ = 0;
    unsigned long long pairsContactsStamp_ = ~0ull, pairsRegistryStamp_ = ~0ull;
    // Watched transforms that changed since the last sync, and the entries they lead to.
    std::vector<Ref<Transform>> moved_, movedScratch_;
    std::vector<std::pair<std::uint64_t, RigidEntry*>> syncRigid_;
    std::vector<std::pair<std::uint64_t, ColliderEntry*>> syncColliders_;
    std::vector<Transform*> walk_;
    // The entries that sit on each watched transform.
    struct Watchers {
        std::vector<ColliderEntry*> colliders;
        RigidEntry* rigidbody = nullptr;
    };
    std::unordered_map<const Transform*, Watchers> watchers_;
    // Simulated rigid bodies by their body in the world.
    std::unordered_map<int, RigidEntry*> rigidByBody_;
};

}  // namespace engine
