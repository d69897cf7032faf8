/*
 * Keeps the physics world and the scene's colliders and rigid bodies in agreement, and turns
 * contacts into callbacks. A solid collider under a registered rigid body lends its shape to that
 * body, while other valid colliders get a body of their own. Each step pushes moved transforms
 * into the world, simulates, writes awake bodies back to their objects and collects the touching
 * pairs. DeliverEvents then compares those pairs with the last delivered ones to send enter, stay
 * and exit. Transform versions tell which side moved last, and `registryStamp_` tells when pairs
 * must be collected again.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <type_traits>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
// Drag as authored slows a body by drag x speed per second; Bullet's damping is the fraction of
// speed lost per second.
float Damping(float drag) { return std::clamp(1.f - std::exp(-std::max(drag, 0.f)), 0.f, 0.999f); }
}  // namespace

// The move listener is a static function, so it finds the right system through the moved object's
// world. Layer pairs are walked with b starting at a, which visits each unordered pair once, a
// layer with itself included.
PhysicsSystem::PhysicsSystem() {
    Transform::SetMoveListener(&PhysicsSystem::TakeMovedTransform);
    world_.SetGravity(Physics::gravity());
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            if (Physics::GetIgnoreLayerCollision(a, b)) world_.SetLayerCollision(a, b, false);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem::ColliderEntry* PhysicsSystem::Entry(const Collider* c) {
    auto it = colliders_.find(c->GetInstanceID());
    return it == colliders_.end() ? nullptr : &it->second;
}
const PhysicsSystem::ColliderEntry* PhysicsSystem::Entry(const Collider* c) const {
    auto it = colliders_.find(c->GetInstanceID());
    return it == colliders_.end() ? nullptr : &it->second;
}
PhysicsSystem::RigidEntry* PhysicsSystem::Entry(const Rigidbody* rb) {
    auto it = rigidbodies_.find(rb->GetInstanceID());
    return it == rigidbodies_.end() ? nullptr : &it->second;
}

// The pointer is looked up by its address alone and not dereferenced, so a shape whose collider
// has already gone simply yields null.
Collider* PhysicsSystem::Registered(void* user) const {
    // Shapes carry their collider; only colliders still registered are handed out.
    auto* c = static_cast<Collider*>(user);
    if (!c) return nullptr;
    auto found = pointers_.find(c);
    return found == pointers_.end() ? nullptr : c;
}

bool PhysicsSystem::IsRegistered(const Collider* collider) const {
    const ColliderEntry* e = collider ? Entry(collider) : nullptr;
    return e && e->valid;
}

int PhysicsSystem::BodyOf(const Rigidbody* body) const {
    auto it = rigidbodies_.find(body->GetInstanceID());
    return it == rigidbodies_.end() ? -1 : it->second.body;
}

// A valid collider without a body of its own is a solid part, so the answer is its owner's body. A
// trigger under a rigid body has its own body and returns that one.
int PhysicsSystem::BodyOf(const Collider* collider) const {
    const ColliderEntry* e = Entry(collider);
    if (!e || !e->valid) return -1;
    if (e->body >= 0) return e->body;
    return e->owner ? BodyOf(e->owner) : -1;
}

// Bit i is set when the layer collides with layer i: colliding with just layers 0 and 3 gives 1 +
// 8 = 9.
std::uint32_t PhysicsSystem::CollisionMask(int layer) const {
    std::uint32_t mask = 0;
    for (int i = 0; i < 32; ++i)
        if (world_.GetLayerCollision(layer, i)) mask |= 1u << i;
    return mask;
}

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) { world_.SetLayerCollision(a, b, collide); }

// Finds the registered rigid body a collider belongs to, or null. Character controllers are left
// out, so they keep a kinematic body of their own even below a rigid body.
Rigidbody* PhysicsSystem::FindOwner(Collider* c) const {
    if (rigidbodies_.empty() || dynamic_cast<CharacterController*>(c)) return nullptr;
    // Only a registered body on its own object or above it can own it. While there are few, the
    // way up is compared with their objects first, so a collider with none of them above it (a
    // wall, a shelf) is not searched for a body component on every object up to the root.
    constexpr std::size_t kFewBodies = 8;
    if (rigidbodies_.size() <= kFewBodies) {
        bool above = false;
        for (const auto& [id, entry] : rigidbodies_) {
            const GameObject* owner = entry.rigidbody ? entry.rigidbody->gameObject() : nullptr;
            for (const GameObject* g = c->gameObject(); g && owner && !above; g = g->ParentObject()) above = g == owner;
            if (above) break;
        }
        if (!above) return nullptr;
    }
    Rigidbody* rb = c->GetComponentInParent<Rigidbody>();
    // The component found must also be in the registry. RigidbodyRemoved relies on this: once it
    // has erased the entry, rebuilding the orphans cannot attach them to the same body again.
    if (!rb || rigidbodies_.find(rb->GetInstanceID()) == rigidbodies_.end()) return nullptr;
    return rb;
}

// Queues a moved transform for the next SyncTransforms and tells the caller whether a system took
// it. The queue holds references rather than plain pointers, because the transform may be
// destroyed before the sync.
bool PhysicsSystem::TakeMovedTransform(Transform* t) {
    GameObject* g = t->gameObject();
    World* w = g ? g->world() : nullptr;
    PhysicsSystem* sys = w ? w->FindSystem<PhysicsSystem>() : nullptr;
    if (!sys) return false;
    sys->moved_.emplace_back(t);
    return true;
}

// Registers an entry under its transform so that GatherMoved can find it. `watchers_` stores the
// entry's address, so Unwatch has to run before the entry is erased from its map. An entry already
// watched is left alone, which keeps AddMoveWatch and RemoveMoveWatch balanced.
template <class EntryT>
void PhysicsSystem::Watch(EntryT& e, Transform* t) {
    if (e.watched || !t) return;
    e.watched = t;
    t->AddMoveWatch();
    Watchers& w = watchers_[t];
    if constexpr (std::is_same_v<EntryT, RigidEntry>) w.rigidbody = &e;
    else w.colliders.push_back(&e);
}

template <class EntryT>
void PhysicsSystem::Unwatch(EntryT& e) {
    if (!e.watched) return;
    e.watched->RemoveMoveWatch();
    auto found = watchers_.find(e.watched);
    if (found != watchers_.end()) {
        Watchers& w = found->second;
        if constexpr (std::is_same_v<EntryT, RigidEntry>) w.rigidbody = nullptr;
        else std::erase(w.colliders, &e);
        // One transform can carry a rigid body and several colliders, so its record goes only when
        // the last of them has left.
        if (!w.rigidbody && w.colliders.empty()) watchers_.erase(found);
    }
    e.watched = nullptr;
}

void PhysicsSystem::RemoveColliderBody(ColliderEntry& e) {
    if (e.body >= 0) world_.DestroyBody(e.body);
    e.body = -1;
}

void PhysicsSystem::ColliderChanged(Collider* collider) { RebuildCollider(collider); }

// Each collider remembers its own index in `enabled_`, which makes removal possible without a
// search. The slot is trusted only if the list really holds this collider there, so enabling twice
// adds it once.
void PhysicsSystem::ColliderEnabled(Collider* c) {
    int& slot = c->enabledSlot().index;
    if (slot >= 0 && slot < static_cast<int>(enabled_.size()) && enabled_[slot] == c) return;
    slot = static_cast<int>(enabled_.size());
    enabled_.push_back(c);
}

void PhysicsSystem::ColliderDisabled(Collider* c) {
    int& slot = c->enabledSlot().index;
    if (slot < 0 || slot >= static_cast<int>(enabled_.size()) || enabled_[slot] != c) return;
    // The last collider fills the gap and learns its new index. If the removed collider is itself
    // the last, these lines write its own slot, so the reset to -1 has to come after them.
    enabled_[slot] = enabled_.back();
    enabled_[slot]->enabledSlot().index = slot;
    enabled_.pop_back();
    slot = -1;
}

// Brings a collider's entry and body up to date after any change, including being disabled. The
// old body is dropped first, then the collider ends up unregistered, registered but invalid, part
// of a rigid body, or with its own body. References to the entry must not be used after the call,
// since it may have been erased.
void PhysicsSystem::RebuildCollider(Collider* c) {
    ++registryStamp_;
    std::uint64_t id = c->GetInstanceID();
    ColliderEntry& e = colliders_[id];
    e.collider = c;
    pointers_.insert(c);
    Rigidbody* oldOwner = e.owner;
    // Has to be read before the entry is reset below: valid, with an owner but no own body, means
    // its shape is currently inside the owner's body.
    bool wasPart = e.valid && e.body < 0 && oldOwner;
    RemoveColliderBody(e);
    e.valid = false;
    e.owner = nullptr;
    auto rebuildOld = [&] {
        if (wasPart && Entry(oldOwner)) RebuildRigidbody(oldOwner);
    };

    // The entry is erased before the old owner is rebuilt, so the owner no longer finds this
    // collider among its parts. `e` dangles from the erase on; the lambda uses only values copied
    // earlier.
    if (!c->IsActiveAndEnabled() || c->IsDestroying() || !c->gameObject()) {
        Unwatch(e);
        colliders_.erase(id);
        pointers_.erase(c);
        rebuildOld();
        return;
    }
    Transform* t = c->transform();
    Watch(e, t);
    // Layer, scale and version are recorded before the shape is described, so a collider refused
    // below still has values for SyncTransforms to compare when it decides on another try.
    e.layer = c->gameObject()->layer();
    e.scale = t->lossyScale();
    e.version = t->version();
    PhysicsShape shape;
    std::string problem;
    if (!c->DescribeShape(shape, problem)) {
        // Said once per problem: a broken collider in a prefab would otherwise flood the log.
        if (!problem.empty() && problem != e.problem) {
            Log::Warning(fmt::format("{} on \"{}\": {}; the collider is ignored", c->TypeName(),
                                     c->gameObject()->Path(), problem));
            e.problem = problem;
        }
        rebuildOld();
        return;
    }
    e.problem.clear();
    e.valid = true;
    bool controller = dynamic_cast<CharacterController*>(c) != nullptr;
    Rigidbody* rb = FindOwner(c);
    e.owner = rb;
    // A solid part makes no body here: with `valid` and `owner` set, RebuildRigidbody picks its
    // shape up. The old owner is rebuilt separately only when it is a different one, which avoids
    // doing the same body twice.
    if (rb && !c->isTrigger()) {
        if (oldOwner != rb) rebuildOld();
        RebuildRigidbody(rb);
        return;
    }
    rebuildOld();
    shape.layer = e.layer;
    shape.user = c;
    PhysicsBodyDesc d;
    // A trigger under a rigid body and a character controller are both moved by their objects,
    // hence kinematic. Everything else that gets here has no rigid body and is static.
    d.type = (controller || rb) ? PhysicsBodyType::Kinematic : PhysicsBodyType::Static;
    d.trigger = c->isTrigger() && !controller;
    d.position = t->position();
    d.rotation = t->rotation();
    d.shapes = {shape};
    e.body = world_.CreateBody(d);
}

// Collects the shapes of the solid colliders this body owns, expressed in the body's space, and
// creates the body or replaces its shapes. Without a registry entry it does nothing.
void PhysicsSystem::RebuildRigidbody(Rigidbody* rb) {
    RigidEntry* re = Entry(rb);
    if (!re) return;
    ++registryStamp_;
    Transform* t = rb->transform();
    // For a unit quaternion the conjugate is the inverse, so this turns world directions into the
    // body's space.
    glm::quat inv = glm::conjugate(t->rotation());
    glm::vec3 origin = t->position();
    std::vector<PhysicsShape> shapes;
    // The colliders it is made of stand under it: only those are looked at (not every collider of
    // the world), in the order of their ids as before.
    std::vector<std::pair<std::uint64_t, ColliderEntry*>> parts;
    for (Collider* c : rb->GetComponentsInChildren<Collider>(true))
        if (ColliderEntry* e = Entry(c)) parts.emplace_back(c->GetInstanceID(), e);
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, entry] : parts) {
        ColliderEntry& e = *entry;
        // Skips invalid colliders, those owned by another rigid body further down, and triggers,
        // which have a body of their own.
        if (!e.valid || e.owner != rb || e.body >= 0) continue;
        PhysicsShape s;
        std::string problem;
        if (!e.collider->DescribeShape(s, problem)) continue;
        Transform* ct = e.collider->transform();
        glm::quat relRot = inv * ct->rotation();
        glm::vec3 relPos = inv * (ct->position() - origin);
        // The shape's offset is turned with the collider and added to the collider's place in the
        // body. With no rotation, a body at (10, 0, 0), a collider at (10, 1, 0) and an offset of
        // (0, 0.5, 0) give (0, 1.5, 0).
        s.center = relPos + relRot * s.center;
        s.rotation = relRot * s.rotation;
        s.layer = e.layer;
        s.user = e.collider;
        shapes.push_back(s);
    }
    PhysicsBodyType type = rb->isKinematic() ? PhysicsBodyType::Kinematic : PhysicsBodyType::Dynamic;
    // Gravity and damping are given only on creation; for an existing body they go through
    // RigidbodyPropertiesChanged.
    if (re->body < 0) {
        PhysicsBodyDesc d;
        d.type = type;
        d.position = origin;
        d.rotation = t->rotation();
        d.mass = rb->mass();
        d.useGravity = rb->useGravity();
        d.linearDamping = Damping(rb->drag());
        d.angularDamping = Damping(rb->angularDrag());
        d.shapes = std::move(shapes);
        re->body = world_.CreateBody(d);
        // Step gets body ids from the world and uses this map to find the rigid body behind each
        // one.
        rigidByBody_[re->body] = re;
    } else {
        world_.SetShapes(re->body, std::move(shapes));
        world_.SetType(re->body, type);
        world_.SetMass(re->body, rb->mass());
    }
    re->version = t->version();
}

// Registers the rigid body, then hands it the colliders below. The entry must exist before they
// are rebuilt, because FindOwner accepts only registered bodies. The first RebuildRigidbody may
// therefore find no parts yet; each solid collider that joins rebuilds the body again.
void PhysicsSystem::RigidbodyChanged(Rigidbody* rb) {
    ++registryStamp_;
    RigidEntry& re = rigidbodies_[rb->GetInstanceID()];
    re.rigidbody = rb;
    Watch(re, rb->transform());
    RebuildRigidbody(rb);
    // Colliders already standing under it become part of it (or follow it, for triggers).
    for (Collider* c : rb->GetComponentsInChildren<Collider>())
        if (Entry(c)) RebuildCollider(c);
}

// Applies type, mass, gravity and damping to the existing body without describing its shapes
// again.
void PhysicsSystem::RigidbodyPropertiesChanged(Rigidbody* rb) {
    RigidEntry* re = Entry(rb);
    if (!re || re->body < 0) return;
    ++registryStamp_;
    world_.SetType(re->body, rb->isKinematic() ? PhysicsBodyType::Kinematic : PhysicsBodyType::Dynamic);
    world_.SetMass(re->body, rb->mass());
    world_.SetUseGravity(re->body, rb->useGravity());
    world_.SetDamping(re->body, Damping(rb->drag()),
                      Damping(rb->angularDrag()));
}

// Destroys the body and gives its colliders a new home: they become bodies of their own or join
// another registered rigid body.
void PhysicsSystem::RigidbodyRemoved(Rigidbody* rb) {
    auto it = rigidbodies_.find(rb->GetInstanceID());
    if (it == rigidbodies_.end()) return;
    ++registryStamp_;
    if (it->second.body >= 0) {
        world_.DestroyBody(it->second.body);
        rigidByBody_.erase(it->second.body);
    }
    Unwatch(it->second);
    rigidbodies_.erase(it);
    // Gathered first and rebuilt afterwards, because RebuildCollider can erase from `colliders_`
    // and would disturb a loop running over it.
    std::vector<Collider*> orphans;
    for (auto& [id, e] : colliders_)
        if (e.owner == rb) orphans.push_back(e.collider);
    for (Collider* c : orphans) {
        if (ColliderEntry* e = Entry(c)) e->owner = nullptr;  // the body is gone already
        RebuildCollider(c);
    }
}

void PhysicsSystem::ColliderRemoved(Collider* c) {
    auto it = colliders_.find(c->GetInstanceID());
    if (it == colliders_.end()) return;
    ++registryStamp_;
    Unwatch(it->second);
    // The copy is taken before RemoveColliderBody sets `body` to -1. Taken later, a trigger with
    // its own body would look like a solid part below and its owner would be rebuilt for nothing.
    ColliderEntry e = it->second;
    RemoveColliderBody(it->second);
    colliders_.erase(it);
    pointers_.erase(c);
    if (e.valid && e.body < 0 && e.owner && Entry(e.owner)) RebuildRigidbody(e.owner);
    // A collider that goes away ends its contacts without exit callbacks (the other side may be
    // mid-destruction too); the survivors simply stop receiving stays.
    std::uint64_t id = c->GetInstanceID();
    // Erasing this way keeps the remaining pairs in order, which the sorted walks in DeliverEvents
    // depend on.
    auto drop = [id](std::vector<Pair>& pairs) {
        std::erase_if(pairs, [id](const Pair& p) { return p.idA == id || p.idB == id; });
    };
    drop(previous_);
    drop(current_);
}

void PhysicsSystem::OnObjectDestroyed(Object* object) {
    if (auto* c = dynamic_cast<Collider*>(object)) {
        ColliderDisabled(c);
        ColliderRemoved(c);
    }
    else if (auto* rb = dynamic_cast<Rigidbody*>(object)) RigidbodyRemoved(rb);
}

// Pushes the object's pose to its body at once. Recording the version lets the next SyncTransforms
// skip the body unless it moves again.
void PhysicsSystem::SyncRigidbody(Rigidbody* rb) {
    RigidEntry* re = Entry(rb);
    if (!re || re->body < 0) return;
    Transform* t = rb->transform();
    world_.SetPose(re->body, t->position(), t->rotation());
    re->version = t->version();
}

void PhysicsSystem::SyncCollider(Collider* c) {
    ColliderEntry* e = Entry(c);
    if (!e || e->body < 0) return;
    Transform* t = c->transform();
    world_.SetPose(e->body, t->position(), t->rotation());
    e->version = t->version();
}

// The entries of the watched transforms at and below `t`.
void PhysicsSystem::GatherMoved(Transform* t) {
    // An explicit stack shared between calls replaces recursion, so deep hierarchies cost no call
    // depth and the storage is reused.
    walk_.clear();
    walk_.push_back(t);
    while (!walk_.empty()) {
        Transform* cur = walk_.back();
        walk_.pop_back();
        if (cur->IsMoveWatched()) {
            auto found = watchers_.find(cur);
            if (found != watchers_.end()) {
                if (RigidEntry* re = found->second.rigidbody)
                    syncRigid_.emplace_back(re->rigidbody->GetInstanceID(), re);
                for (ColliderEntry* e : found->second.colliders)
                    syncColliders_.emplace_back(e->collider->GetInstanceID(), e);
            }
        }
        // Branches with nothing watched in them are not entered, so moving a large undecorated
        // hierarchy stays cheap.
        for (Transform* child : cur->children())
            if (child->HasMoveWatchesBelow()) walk_.push_back(child);
    }
}

// Brings bodies in line with the objects moved since the last sync. Moves only set a new pose,
// while a changed layer or scale needs the collider rebuilt.
void PhysicsSystem::SyncTransforms() {
    if (moved_.empty()) return;
    // Only what sits at or below a transform that changed since the last sync is looked at, in
    // the order of the registry (rigid bodies, then colliders, by instance id).
    movedScratch_.swap(moved_);
    syncRigid_.clear();
    syncColliders_.clear();
    for (const Ref<Transform>& ref : movedScratch_)
        if (Transform* t = ref.Get()) {
            t->ClearMoveReport();
            GatherMoved(t);
        }
    movedScratch_.clear();
    auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    auto sameId = [](const auto& a, const auto& b) { return a.first == b.first; };
    std::sort(syncRigid_.begin(), syncRigid_.end(), byId);
    // If a parent and its child both moved, the child's entry is gathered twice. Sorting puts
    // equal ids side by side, which is what `unique` needs to drop the repeats.
    syncRigid_.erase(std::unique(syncRigid_.begin(), syncRigid_.end(), sameId), syncRigid_.end());
    std::sort(syncColliders_.begin(), syncColliders_.end(), byId);
    syncColliders_.erase(std::unique(syncColliders_.begin(), syncColliders_.end(), sameId), syncColliders_.end());

    for (auto& [id, re] : syncRigid_) {
        Transform* t = re->rigidbody->transform();
        unsigned long long v = t->version();
        // An equal version means the body already has this pose, as after Step wrote it to the
        // object itself.
        if (v == re->version || re->body < 0) continue;
        re->version = v;
        world_.SetPose(re->body, t->position(), t->rotation());
    }
    // Rebuilding waits until the loop is over, because it can erase entries that `syncColliders_`
    // still points to.
    std::vector<Collider*> rebuild;
    for (auto& [id, ep] : syncColliders_) {
        ColliderEntry& e = *ep;
        Transform* t = e.collider->transform();
        if (!e.valid) {
            // Left out for its scale: it comes back when its object is scaled up again.
            if (e.problem.empty() && t->version() != e.version && t->lossyScale() != e.scale)
                rebuild.push_back(e.collider);
            continue;
        }
        // Compared before the version, so a new layer is noticed even when the recorded version is
        // current.
        if (e.collider->gameObject()->layer() != e.layer) {
            rebuild.push_back(e.collider);
            continue;
        }
        unsigned long long v = t->version();
        if (v == e.version) continue;
        e.version = v;
        if (t->lossyScale() != e.scale) {
            rebuild.push_back(e.collider);
            continue;
        }
        if (e.body >= 0) world_.SetPose(e.body, t->position(), t->rotation());
    }
    for (Collider* c : rebuild) RebuildCollider(c);
}

// Syncs first, so the simulation starts from where the objects were put, and collects pairs last,
// once the objects stand at their new poses. Callbacks are not sent from here; that is left to
// DeliverEvents.
void PhysicsSystem::Step(float dt) {
    SyncTransforms();
    world_.Step(dt);
    // Only the bodies awake after the step moved: their objects follow them, in the order of
    // the registry.
    syncRigid_.clear();
    for (int body : world_.AwakeBodies()) {
        auto found = rigidByBody_.find(body);
        if (found != rigidByBody_.end()) syncRigid_.emplace_back(found->second->rigidbody->GetInstanceID(), found->second);
    }
    std::sort(syncRigid_.begin(), syncRigid_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [id, re] : syncRigid_) {
        // A kinematic body is led by its object, so its pose is not written back.
        if (re->body < 0 || re->rigidbody->isKinematic()) continue;
        glm::vec3 p;
        glm::quat q;
        world_.GetPose(re->body, p, q);
        Transform* t = re->rigidbody->transform();
        t->SetPositionAndRotation(p, q);
        // Read after the write, so the next sync sees the object's move as known and does not push
        // the same pose back into the world.
        re->version = t->version();
    }
    CollectPairs();
}

void PhysicsSystem::CollectPairs() {
    // Nothing touched anew and nothing registered or left since the last delivery: the pairs
    // are the same (a store at rest costs no pair work).
    const bool delivered = !eventsPending_;
    eventsPending_ = true;
    // Reuse is allowed only if the previous pairs were delivered. After two steps without a
    // delivery, pairs from the first would otherwise pass for old ones and lose their enter event.
    if (delivered && world_.ContactsStamp() == pairsContactsStamp_ && registryStamp_ == pairsRegistryStamp_) {
        samePairs_ = true;
        return;
    }
    samePairs_ = false;
    pairsContactsStamp_ = world_.ContactsStamp();
    pairsRegistryStamp_ = registryStamp_;
    current_.clear();
    // Numbers the contacts as they arrive. `std::sort` may reorder equal elements, so this number
    // is what keeps a pair's first contact in front.
    std::uint32_t order = 0;
    for (const PhysicsContact& c : world_.Contacts()) {
        Collider* a = Registered(c.userA);
        Collider* b = Registered(c.userB);
        if (!a || !b || a == b) continue;
        const ColliderEntry* ea = Entry(a);
        const ColliderEntry* eb = Entry(b);
        // A trigger touching the solid colliders of its own rigid body is not a contact.
        if (ea->owner && ea->owner == eb->owner) continue;
        Pair p;
        p.contact = c;
        // The smaller id becomes A, so a pair has the same key whichever way it is reported. With
        // ids 9 and 4 the sides swap to 4 and 9, and a normal of (0, 1, 0) turns into (0, -1, 0)
        // to match.
        if (a->GetInstanceID() > b->GetInstanceID()) {
            std::swap(a, b);
            std::swap(ea, eb);
            std::swap(p.contact.userA, p.contact.userB);
            std::swap(p.contact.bodyA, p.contact.bodyB);
            p.contact.normal = -p.contact.normal;
            p.contact.relativeVelocity = -p.contact.relativeVelocity;
        }
        p.idA = a->GetInstanceID();
        p.idB = b->GetInstanceID();
        p.order = order++;
        p.a = a;
        p.b = b;
        p.trigger = a->isTrigger() || b->isTrigger();
        // True for a solid part of a rigid body that is not kinematic. Solid contacts without such
        // a side, for example a character controller against a wall, are dropped below.
        auto dynamicPart = [](const ColliderEntry* e) {
            return e->body < 0 && e->owner && !e->owner->isKinematic();
        };
        p.collision = !p.trigger && (dynamicPart(ea) || dynamicPart(eb));
        if (!p.trigger && !p.collision) continue;
        current_.push_back(p);
    }
    // Sorted by pair; the first contact of a pair stands for it.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        return std::tie(x.idA, x.idB, x.order) < std::tie(y.idA, y.idB, y.order);
    });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }),
                   current_.end());
}

namespace {

// Solid contacts have no stay kind: a lasting one produces no event.
enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

unsigned char HandlerOf(EventKind kind) {
    switch (kind) {
        case EventKind::TriggerEnter: return Component::kTriggerEnter;
        case EventKind::TriggerStay: return Component::kTriggerStay;
        case EventKind::TriggerExit: return Component::kTriggerExit;
        case EventKind::CollisionEnter: return Component::kCollisionEnter;
        case EventKind::CollisionExit: return Component::kCollisionExit;
    }
    return Component::kAllContacts;
}

bool Listens(const GameObject* g, unsigned char handler) {
    for (const auto& c : g->components())
        if (c->contactHandlers() & handler) return true;
    return false;
}

// Tells `self`'s object about a contact, and its rigid body's object when that is elsewhere:
// only the components that have the callback, so a contact nobody listens to costs a look at
// the flags.
void Send(EventKind kind, Collider* self, Collider* other, const PhysicsContact& contact, bool selfIsA) {
    const unsigned char handler = HandlerOf(kind);
    GameObject* receivers[2] = {self->gameObject(), nullptr};
    // A collider on a child object also reports to the object holding the rigid body. When both
    // are the same object the second receiver stays null, so nothing is told twice.
    if (Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != self->gameObject()) receivers[1] = rb->gameObject();
    if (!Listens(receivers[0], handler) && !(receivers[1] && Listens(receivers[1], handler))) return;
    Collision collision;
    collision.collider = other;
    collision.rigidbody = other->attachedRigidbody();
    collision.point = contact.point;
    // The stored normal and velocity are from A's side, so they are negated when B is the one
    // being told.
    collision.normal = selfIsA ? contact.normal : -contact.normal;
    collision.relativeVelocity = selfIsA ? contact.relativeVelocity : -contact.relativeVelocity;
    collision.impulse = collision.normal * contact.impulse;
    Ref<Collider> otherRef(other);
    std::vector<Ref<Component>> targets;
    for (GameObject* g : receivers) {
        if (!g) continue;
        // The listeners are copied before any callback runs, since a callback may add or remove
        // components and upset a loop over the live list.
        targets.clear();
        for (auto& c : g->components())
            if (c->contactHandlers() & handler) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.Get();
            // Checked again before each call, because an earlier callback may have destroyed or
            // disabled this component or destroyed the other collider.
            if (!c || c->IsDestroying() || !c->IsActiveAndEnabled() || !otherRef) continue;
            switch (kind) {
                case EventKind::TriggerEnter: c->OnTriggerEnter(other); break;
                case EventKind::TriggerStay: c->OnTriggerStay(other); break;
                case EventKind::TriggerExit: c->OnTriggerExit(other); break;
                case EventKind::CollisionEnter: c->OnCollisionEnter(collision); break;
                case EventKind::CollisionExit: c->OnCollisionExit(collision); break;
            }
        }
    }
}

}  // namespace

// Sends the callbacks for the pairs of the last collection, once. The events are listed completely
// before the first is sent, because callbacks can remove colliders and so change `previous_` and
// `current_`.
void PhysicsSystem::DeliverEvents() {
    if (!eventsPending_) return;
    eventsPending_ = false;
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        PhysicsContact contact;
    };
    std::vector<Event> events;
    auto add = [&events](EventKind kind, const Pair& p) { events.push_back({kind, p.a, p.b, p.contact}); };
    if (samePairs_) {
        // The pairs of the last delivery: the triggers stay, nothing begins or ends.
        for (const Pair& p : previous_)
            if (p.trigger) add(EventKind::TriggerStay, p);
    } else {
        // Both lists are sorted by pair: one walk over each finds the new, lasting and ended pairs.
        auto less = [](const Pair& x, const Pair& y) { return std::tie(x.idA, x.idB) < std::tie(y.idA, y.idB); };
        auto same = [](const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; };
        // With old pairs (1,2), (3,4) and new pairs (3,4), (5,6), this walk finds (3,4) lasting
        // and (5,6) begun; the second walk finds (1,2) ended. Neither iterator moves backwards, so
        // the cost grows with the lengths of the lists.
        auto old = previous_.begin();
        for (const Pair& p : current_) {
            while (old != previous_.end() && less(*old, p)) ++old;
            const bool existed = old != previous_.end() && same(*old, p);
            if (p.trigger) add(existed ? EventKind::TriggerStay : EventKind::TriggerEnter, p);
            else if (!existed) add(EventKind::CollisionEnter, p);
        }
        auto now = current_.begin();
        for (const Pair& p : previous_) {
            while (now != current_.end() && less(*now, p)) ++now;
            if (now == current_.end() || !same(*now, p))
                add(p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p);
        }
        // The next step's pairs are collected into the emptied list.
        previous_.swap(current_);
        // The swap leaves the older pairs here, and they have served their purpose. `previous_` is
        // now what the next delivery compares with, or repeats when nothing changed.
        current_.clear();
    }
    for (auto& ev : events) {
        Collider* a = ev.a.Get();
        Collider* b = ev.b.Get();
        if (!a || !b) continue;
        Send(ev.kind, a, b, ev.contact, true);
        // The callbacks on A's side may have destroyed either collider, so both are fetched again
        // before B's side is told.
        a = ev.a.Get();
        b = ev.b.Get();
        if (!a || !b) continue;
        Send(ev.kind, b, a, ev.contact, false);
    }
}

// With automatic simulation off no pairs are collected here, so AfterFixedStep finds nothing
// pending unless a step was made elsewhere.
void PhysicsSystem::FixedStep(float fixedDeltaTime) {
    if (Physics::autoSimulation) Step(fixedDeltaTime);
}

void PhysicsSystem::AfterFixedStep(float) { DeliverEvents(); }

// Steps and delivers in one go, so each scripted step reports its own contacts. The negated test
// turns away NaN as well as zero and negative times.
void PhysicsSystem::Simulate(float dt) {
    if (!(dt > 0.f)) return;
    Step(dt);
    DeliverEvents();
}

std::optional<RaycastHit> PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 int layerMask, bool includeTriggers) {
    // The cast keeps the mask's bits: the default mask ~4 is -5 as an int and becomes 0xFFFFFFFB,
    // every layer but the third.
    auto hit = world_.Raycast(origin, direction, maxDistance, static_cast<std::uint32_t>(layerMask), includeTriggers);
    if (!hit) return std::nullopt;
    Collider* c = Registered(hit->user);
    // If the nearest hit has no registered collider, the answer is no hit; the ray is not
    // continued behind it.
    if (!c) return std::nullopt;
    return RaycastHit{c, hit->point, hit->normal, hit->distance};
}

// Keeps the order the world returns and leaves out only the hits whose collider is no longer
// registered.
std::vector<RaycastHit> PhysicsSystem::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                  int layerMask, bool includeTriggers) {
    std::vector<RaycastHit> out;
    for (auto& h : world_.RaycastAll(origin, direction, maxDistance, static_cast<std::uint32_t>(layerMask),
                                     includeTriggers))
        if (Collider* c = Registered(h.user)) out.push_back(RaycastHit{c, h.point, h.normal, h.distance});
    return out;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                                                 int layerMask, bool includeTriggers) {
    std::vector<Collider*> out;
    for (void* user : world_.OverlapBox(center, halfExtents, orientation, static_cast<std::uint32_t>(layerMask),
                                        includeTriggers))
        if (Collider* c = Registered(user)) out.push_back(c);
    return out;
}

}  // namespace engine
