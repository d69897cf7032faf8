#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BroadphaseRebalance.h"
#include "engine/physics/ContactPairIndex.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RayBoundsTree.h"
#include "engine/physics/ShapeRay.h"

namespace engine {
namespace {
// Contacts further apart than this are not reported as touching.
constexpr float kContactSlop = 0.01f;
}  // namespace

struct PhysicsWorld::Impl {
    using Body = PhysicsBody;

    // Pairs are filtered by the layer collision matrix; two static bodies never need testing.
    struct LayerFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
            if (!a || !b) return true;
            auto* ba = static_cast<Body*>(a->getUserPointer());
            auto* bb = static_cast<Body*>(b->getUserPointer());
            if (!ba || !bb) return true;
            if (ba->type == PhysicsBodyType::Static && bb->type == PhysicsBodyType::Static) return false;
            return impl->AnyLayerPairCollides(*ba, *bb);
        }
    };

    // Bullet's default pools hold 4,096 contact manifolds and collision algorithms, about 5 MB
    // written through when the world is made (4 ms of every start, a tenth of the scene load).
    // Past the pools Bullet allocates each one on its own, so a busy store behaves the same.
    // The store at rest keeps one or two manifolds and a handful of pairs; pools of 512 still
    // wrote 550 kB (0.35 ms of a start), pools of 64 write 70 kB.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
        return info;
    }
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet re-computes the bounds of every awake object each step; a static collider's bounds
    // only change when it is added, rebuilt or moved through SetPose, which update them there.
    struct DynamicsWorld : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override {
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* o = m_collisionObjects[i];
                if (o->isStaticObject()) continue;
                if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
            }
        }
    };
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    std::unordered_map<int, std::unique_ptr<Body>> bodies;
    int nextId = 1;
    int addedSinceOptimize = 0;
    RayBoundsTree staticTree, movingTree;
    bool staticDirty = true, movingDirty = true;
    bool movingRefit = false;  // some entries of the moving tree have new bounds
    // The bodies outside the static tree, and the simulated (dynamic and kinematic) ones, in the
    // order of `bodies`; made again when a body joins, leaves or changes type.
    std::vector<Body*> movers, simulated;
    bool listsDirty = true;
    // Counts every change made from outside since the world began; a step that starts with
    // nothing changed and nothing awake changes nothing either.
    unsigned long long changes = 0, changesAtStep = ~0ull;
    bool settled = false;
    std::vector<int> awake;  // dynamic bodies awake after the last step
    unsigned long long contactsStamp = 0;

    // How often the bodies with a shape on each layer were added, removed, reshaped or moved.
    std::uint64_t layerChanges[32] = {};
    void Changed(std::uint32_t layers) {
        for (int i = 0; layers != 0; ++i, layers >>= 1)
            if (layers & 1u) ++layerChanges[i];
    }

    // A body joined or left the ray trees (or went from the static one to the moving one).
    void Touch(const Body& b) {
        Changed(b.layers);
        movingDirty = true;
        listsDirty = true;
        if (b.type == PhysicsBodyType::Static && !b.moves) staticDirty = true;
    }

    // A body of the moving tree may have moved: its entry takes its bounds now, and the tree is
    // fitted round them before the next ray. Nothing is done when a rebuild is due anyway.
    void Moved(Body& b) {
        if (movingDirty || b.treeEntry < 0 || b.treeEntry >= static_cast<int>(movingTree.entries().size())) return;
        auto& e = movingTree.entries()[b.treeEntry];
        if (e.item != &b) return;
        btVector3 mn, mx;
        b.rb->getAabb(mn, mx);
        const float nmn[3] = {mn.x(), mn.y(), mn.z()}, nmx[3] = {mx.x(), mx.y(), mx.z()};
        bool same = true;
        for (int k = 0; k < 3; ++k) {
            same = same && e.mn[k] == nmn[k] && e.mx[k] == nmx[k];
            e.mn[k] = nmn[k];
            e.mx[k] = nmx[k];
        }
        if (!same) movingRefit = true;
    }

    static bool InStaticTree(const Body& b) { return b.type == PhysicsBodyType::Static && !b.moves; }

    void RefreshLists() {
        if (!listsDirty) return;
        listsDirty = false;
        movers.clear();
        simulated.clear();
        for (auto& [id, b] : bodies) {
            b->treeEntry = -1;
            if (!InStaticTree(*b)) movers.push_back(b.get());
            if (b->type != PhysicsBodyType::Static) simulated.push_back(b.get());
        }
    }

    static RayBoundsTree::Entry TreeEntry(Body* b) {
        btVector3 mn, mx;
        b->rb->getAabb(mn, mx);
        return RayBoundsTree::Entry{{mn.x(), mn.y(), mn.z()}, {mx.x(), mx.y(), mx.z()}, b};
    }

    // A moving tree fitted again and again loosens as its bodies travel; it is built afresh after
    // this many refits.
    static constexpr int kRefitsPerBuild = 60;

    void RefreshTrees() {
        RefreshLists();
        if (movingRefit && !movingDirty && movingTree.RefitsSinceBuild() >= kRefitsPerBuild) movingDirty = true;
        if (staticDirty) {
            std::vector<RayBoundsTree::Entry> st;
            for (auto& [id, b] : bodies)
                if (!b->placeholder && InStaticTree(*b)) st.push_back(TreeEntry(b.get()));
            staticTree.Build(std::move(st));
            staticDirty = false;
        }
        if (movingDirty) {
            std::vector<RayBoundsTree::Entry> mv;
            mv.reserve(movers.size());
            for (Body* b : movers)
                if (!b->placeholder) mv.push_back(TreeEntry(b));
            movingTree.Build(std::move(mv));
            for (Body* b : movers) b->treeEntry = -1;
            for (std::size_t i = 0; i < movingTree.entries().size(); ++i)
                static_cast<Body*>(movingTree.entries()[i].item)->treeEntry = static_cast<int>(i);
            movingDirty = movingRefit = false;
        } else if (movingRefit) {
            movingTree.Refit();
            movingRefit = false;
        }
    }
    std::uint32_t layerMatrix[32];
    std::vector<PhysicsContact> contacts;
    btVector3 gravity{0, -9.81f, 0};

    Impl() {
        for (auto& row : layerMatrix) row = 0xFFFFFFFFu;
        filter.impl = this;
        movingTree.surfaceAreaSplit = false;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(gravity);
    }

    ~Impl() {
        for (auto& [id, b] : bodies) world.removeRigidBody(b->rb.get());
        bodies.clear();
    }

    bool AnyLayerPairCollides(const Body& a, const Body& b) const {
        std::uint32_t maskA = 0, layersB = 0;
        for (auto& s : a.shapes) maskA |= layerMatrix[s.layer & 31];
        for (auto& s : b.shapes) layersB |= LayerBit(s.layer);
        if (a.shapes.empty() || b.shapes.empty()) return true;
        return (maskA & layersB) != 0;
    }

    Body* Find(int id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : it->second.get();
    }
    // The body about to be changed from outside (counted as a change), or null.
    Body* Change(int id) {
        Body* b = Find(id);
        if (b) ++changes;
        return b;
    }
    // The same for what only a dynamic body takes (forces, speeds): null for any other.
    Body* ChangeDynamic(int id) {
        Body* b = Find(id);
        if (!b || b->type != PhysicsBodyType::Dynamic) return nullptr;
        ++changes;
        return b;
    }

    void ApplyMassAndFlags(Body& b) {
        btRigidBody& rb = *b.rb;
        int flags = rb.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.type == PhysicsBodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (b.type == PhysicsBodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger || b.placeholder) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb.setCollisionFlags(flags);
        if (b.type == PhysicsBodyType::Dynamic) {
            float mass = std::max(b.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            b.root->calculateLocalInertia(mass, inertia);
            rb.setMassProps(mass, inertia);
        } else {
            rb.setMassProps(0.f, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.updateInertiaTensor();
    }

    void ApplyGravity(Body& b) {
        btRigidBody& rb = *b.rb;
        if (b.useGravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(gravity);
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    void AddToWorld(Body& b) {
        world.addRigidBody(b.rb.get());
        ApplyGravity(b);
        // Kinematic bodies must stay awake so that they keep meeting triggers and static walls.
        if (b.type == PhysicsBodyType::Kinematic) b.rb->setActivationState(DISABLE_DEACTIVATION);
        else if (b.type == PhysicsBodyType::Dynamic) b.rb->forceActivationState(ACTIVE_TAG);
    }

    // Rebuilds the Bullet side of a body after a change of shape or type.
    // `wasDynamic`: the body simulated before the change, so its motion carries on. A body that
    // was kinematic starts at rest (Bullet keeps the speed it derived from the last move).
    void Rebuild(Body& b, bool reshape, bool wasDynamic) {
        staticDirty = movingDirty = listsDirty = true;
        ++changes;
        btTransform t = b.rb->getWorldTransform();
        btVector3 lin = b.rb->getLinearVelocity(), ang = b.rb->getAngularVelocity();
        if (!wasDynamic) lin = ang = btVector3(0, 0, 0);
        world.removeRigidBody(b.rb.get());
        if (reshape) {
            b.BuildShape();
            b.rb->setCollisionShape(b.root);
        }
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        b.motion->setWorldTransform(t);
        ApplyMassAndFlags(b);
        if (b.type == PhysicsBodyType::Dynamic) {
            b.rb->setLinearVelocity(lin);
            b.rb->setAngularVelocity(ang);
        }
        AddToWorld(b);
        Changed(b.layers);
    }

    // One contact per touching shape pair, whatever the number of manifold points, in the order
    // the pairs first come up.
    ContactPairIndex contactIndex;

    void CollectContacts() {
        contacts.clear();
        ++contactsStamp;
        const int n = dispatcher.getNumManifolds();
        std::size_t points = 0;
        for (int i = 0; i < n; ++i) points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        contactIndex.Reset(points);
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* ba = static_cast<Body*>(m->getBody0()->getUserPointer());
            auto* bb = static_cast<Body*>(m->getBody1()->getUserPointer());
            if (!ba || !bb) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kContactSlop) continue;
                const PhysicsShape* sa = ba->ShapeAt(pt.m_index0);
                const PhysicsShape* sb = bb->ShapeAt(pt.m_index1);
                if (!sa || !sb) continue;
                if (const int known = contactIndex.Find(sa->user, sb->user); known >= 0) {
                    contacts[known].impulse += pt.getAppliedImpulse();
                    continue;
                }
                contactIndex.Add(sa->user, sb->user, static_cast<int>(contacts.size()));
                PhysicsContact c;
                c.bodyA = ba->id;
                c.bodyB = bb->id;
                c.userA = sa->user;
                c.userB = sb->user;
                c.trigger = ba->trigger || bb->trigger;
                c.point = ToGlm(pt.getPositionWorldOnB());
                c.normal = ToGlm(pt.m_normalWorldOnB);
                c.relativeVelocity = ToGlm(ba->rb->getLinearVelocity() - bb->rb->getLinearVelocity());
                c.impulse = pt.getAppliedImpulse();
                contacts.push_back(c);
            }
        }
    }

};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::CreateBody(const PhysicsBodyDesc& desc) {
    auto b = std::make_unique<Impl::Body>();
    b->id = impl_->nextId++;
    b->type = desc.type;
    b->trigger = desc.trigger;
    b->mass = desc.mass;
    b->useGravity = desc.useGravity;
    b->shapes = desc.shapes;
    b->BuildShape();
    btTransform t = ToBt(desc.position, desc.rotation);
    b->motion = std::make_unique<btDefaultMotionState>(t);
    btRigidBody::btRigidBodyConstructionInfo info(0.f, b->motion.get(), b->root);
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    info.m_friction = 0.6f;
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(b.get());
    b->rb->setWorldTransform(t);
    impl_->ApplyMassAndFlags(*b);
    impl_->AddToWorld(*b);
    int id = b->id;
    impl_->Touch(*b);
    ++impl_->changes;
    impl_->bodies.emplace(id, std::move(b));
    ++impl_->addedSinceOptimize;
    return id;
}

void PhysicsWorld::DestroyBody(int body) {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end()) return;
    impl_->world.removeRigidBody(it->second->rb.get());
    impl_->Touch(*it->second);
    ++impl_->changes;
    // Contacts of the last step may still name it; drop them so nobody reads a dead body.
    if (std::erase_if(impl_->contacts, [body](const PhysicsContact& c) { return c.bodyA == body || c.bodyB == body; }))
        ++impl_->contactsStamp;
    impl_->bodies.erase(it);
}

bool PhysicsWorld::HasBody(int body) const { return impl_->Find(body) != nullptr; }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

void PhysicsWorld::SetShapes(int body, std::vector<PhysicsShape> shapes) {
    if (auto* b = impl_->Change(body)) {
        impl_->Changed(b->layers);  // the layers it leaves
        b->shapes = std::move(shapes);
        impl_->Rebuild(*b, true, b->type == PhysicsBodyType::Dynamic);
    }
}

void PhysicsWorld::SetType(int body, PhysicsBodyType type) {
    auto* b = impl_->Find(body);
    if (!b || b->type == type) return;
    bool wasDynamic = b->type == PhysicsBodyType::Dynamic;
    b->type = type;
    impl_->Rebuild(*b, false, wasDynamic);
}

PhysicsBodyType PhysicsWorld::GetType(int body) const {
    auto* b = impl_->Find(body);
    return b ? b->type : PhysicsBodyType::Static;
}

void PhysicsWorld::SetTrigger(int body, bool trigger) {
    auto* b = impl_->Find(body);
    if (!b || b->trigger == trigger) return;
    b->trigger = trigger;
    impl_->Rebuild(*b, false, b->type == PhysicsBodyType::Dynamic);
}

void PhysicsWorld::SetMass(int body, float mass) {
    auto* b = impl_->Change(body);
    if (!b) return;
    b->mass = mass;
    if (b->type == PhysicsBodyType::Dynamic) impl_->ApplyMassAndFlags(*b);
}

void PhysicsWorld::SetUseGravity(int body, bool useGravity) {
    auto* b = impl_->Change(body);
    if (!b) return;
    b->useGravity = useGravity;
    impl_->ApplyGravity(*b);
    if (b->type == PhysicsBodyType::Dynamic) b->rb->activate(true);
}

void PhysicsWorld::SetDamping(int body, float linear, float angular) {
    if (auto* b = impl_->Change(body)) b->rb->setDamping(linear, angular);
}

void PhysicsWorld::SetPose(int body, const glm::vec3& position, const glm::quat& rotation) {
    auto* b = impl_->Find(body);
    if (!b) return;
    btTransform t = ToBt(position, rotation);
    // Put back where it stands, a static or kinematic body changes nothing; a dynamic one still
    // wakes up.
    const bool same = b->rb->getWorldTransform() == t;
    if (!same || b->type == PhysicsBodyType::Dynamic) ++impl_->changes;
    b->motion->setWorldTransform(t);
    b->rb->setWorldTransform(t);
    // A kinematic body keeps its previous interpolation pose so Bullet derives its velocity.
    if (b->type != PhysicsBodyType::Kinematic) b->rb->setInterpolationWorldTransform(t);
    impl_->world.updateSingleAabb(b->rb.get());
    if (b->type == PhysicsBodyType::Static && !b->moves) {
        // A static body moved for the first time goes over to the moving tree.
        impl_->Touch(*b);
        b->moves = true;
    } else if (!same) {
        impl_->Changed(b->layers);
        impl_->Moved(*b);
    }
    if (b->type == PhysicsBodyType::Dynamic) b->rb->activate(true);
}

void PhysicsWorld::GetPose(int body, glm::vec3& position, glm::quat& rotation) const {
    auto* b = impl_->Find(body);
    if (!b) return;
    const btTransform& t = b->rb->getWorldTransform();
    position = ToGlm(t.getOrigin());
    rotation = ToGlm(t.getRotation());
}

glm::vec3 PhysicsWorld::GetLinearVelocity(int body) const {
    auto* b = impl_->Find(body);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.f);
}
void PhysicsWorld::SetLinearVelocity(int body, const glm::vec3& v) {
    auto* b = impl_->ChangeDynamic(body);
    if (!b) return;
    b->rb->setLinearVelocity(ToBt(v));
    b->rb->activate(true);
}
glm::vec3 PhysicsWorld::GetAngularVelocity(int body) const {
    auto* b = impl_->Find(body);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.f);
}
void PhysicsWorld::SetAngularVelocity(int body, const glm::vec3& w) {
    auto* b = impl_->ChangeDynamic(body);
    if (!b) return;
    b->rb->setAngularVelocity(ToBt(w));
    b->rb->activate(true);
}
float PhysicsWorld::GetMass(int body) const {
    auto* b = impl_->Find(body);
    return b ? b->mass : 0.f;
}
void PhysicsWorld::ApplyCentralForce(int body, const glm::vec3& force) {
    auto* b = impl_->ChangeDynamic(body);
    if (!b) return;
    b->rb->applyCentralForce(ToBt(force));
    b->rb->activate(true);
}
void PhysicsWorld::ApplyCentralImpulse(int body, const glm::vec3& impulse) {
    auto* b = impl_->ChangeDynamic(body);
    if (!b) return;
    b->rb->applyCentralImpulse(ToBt(impulse));
    b->rb->activate(true);
}
void PhysicsWorld::ApplyForceAtPoint(int body, const glm::vec3& force, const glm::vec3& worldPoint) {
    auto* b = impl_->ChangeDynamic(body);
    if (!b) return;
    btVector3 rel = ToBt(worldPoint) - b->rb->getCenterOfMassPosition();
    b->rb->applyForce(ToBt(force), rel);
    b->rb->activate(true);
}
void PhysicsWorld::WakeUp(int body) {
    if (auto* b = impl_->Change(body)) b->rb->activate(true);
}
void PhysicsWorld::Sleep(int body) {
    auto* b = impl_->Find(body);
    if (!b || b->type != PhysicsBodyType::Dynamic) return;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}
bool PhysicsWorld::IsSleeping(int body) const {
    auto* b = impl_->Find(body);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->gravity = ToBt(g);
    ++impl_->changes;
    impl_->world.setGravity(impl_->gravity);
    for (auto& [id, b] : impl_->bodies) {
        impl_->ApplyGravity(*b);
        if (b->type == PhysicsBodyType::Dynamic) b->rb->activate(true);
    }
}
glm::vec3 PhysicsWorld::GetGravity() const { return ToGlm(impl_->gravity); }

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    ++impl_->changes;
    auto set = [&](int a, int b) {
        if (collide) impl_->layerMatrix[a] |= (1u << b);
        else impl_->layerMatrix[a] &= ~(1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (impl_->layerMatrix[layerA] & (1u << layerB)) != 0;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.f)) return;
    Impl& im = *impl_;
    // A step that began with nothing changed from outside and no dynamic body awake, and left
    // none awake, found the world at rest: until something changes, every further step would
    // come to the same poses and the same contacts, so it is not run.
    const bool clean = im.changes == im.changesAtStep;
    if (clean && im.settled) return;
    im.RefreshLists();
    bool awakeBefore = false;
    for (Impl::Body* b : im.simulated) {
        b->wasActive = b->rb->isActive();
        awakeBefore = awakeBefore || (b->wasActive && b->type == PhysicsBodyType::Dynamic);
    }
    // A body moves in a step it was awake for, before or after (one that falls asleep at the
    // end of the step still moved in it).
    std::uint32_t movedLayers = 0;
    im.world.stepSimulation(dt, 0);
    // Only the bodies that were or are awake can have moved: their entries in the ray tree are
    // fitted round them, the others cost nothing.
    im.awake.clear();
    // (A kinematic body goes only where SetPose puts it, which refits it there.)
    for (Impl::Body* b : im.simulated) {
        if (b->type != PhysicsBodyType::Dynamic) continue;
        const bool active = b->rb->isActive();
        if (!active && !b->wasActive) continue;
        im.Moved(*b);
        movedLayers |= b->layers;
        if (active) im.awake.push_back(b->id);
    }
    im.Changed(movedLayers);
    im.settled = clean && !awakeBefore && im.awake.empty();
    im.changesAtStep = im.changes;
    // Many bodies added at once (a scene load) leave an unbalanced tree; rays pay for it every frame.
    // (Rebuilt exactly as Bullet's own `optimize` rebuilds it, in a fraction of its time.)
    if (im.addedSinceOptimize > 64) {
        BroadphaseRebalance::Rebalance(im.broadphase);
        im.addedSinceOptimize = 0;
    }
    im.CollectContacts();
}

bool PhysicsWorld::IsAtRest() const { return impl_->settled && impl_->changes == impl_->changesAtStep; }

const std::vector<int>& PhysicsWorld::AwakeBodies() const { return impl_->awake; }

unsigned long long PhysicsWorld::ContactsStamp() const { return impl_->contactsStamp; }

const std::vector<PhysicsContact>& PhysicsWorld::Contacts() const { return impl_->contacts; }

std::uint64_t PhysicsWorld::LayerChanges(std::uint32_t layerMask) const {
    std::uint64_t sum = 0;
    for (std::uint32_t m = layerMask; m != 0; m &= m - 1) sum += impl_->layerChanges[std::countr_zero(m)];
    return sum;
}

namespace {

// Tests the primitives of each body the tree walk brings up, exactly.
struct RayWalker {
    std::uint32_t mask = 0;
    bool includeTriggers = true;
    bool nearestOnly = true;
    glm::vec3 origin{0.f}, dir{0.f};
    float maxT = 0.f;
    std::vector<PhysicsHit> hits;

    void process(const PhysicsBody* b) {
        if (!b || b->placeholder || (!includeTriggers && b->trigger)) return;
        const btTransform& bodyT = b->rb->getWorldTransform();
        for (std::size_t i = 0; i < b->shapes.size(); ++i) {
            const PhysicsShape& s = b->shapes[i];
            if (!(mask & LayerBit(s.layer))) continue;
            btTransform shapeT = b->allAtOrigin ? bodyT : bodyT * b->local[i];
            glm::vec3 lo = ToGlm(shapeT.invXform(ToBt(origin)));
            glm::vec3 ld = ToGlm(shapeT.getBasis().transpose() * ToBt(dir));
            float t = 0.f;
            glm::vec3 ln(0.f);
            bool hit = false;
            switch (s.kind) {
                case PhysicsShapeKind::Box: hit = ShapeRay::Box(lo, ld, s.halfExtents, t, ln); break;
                case PhysicsShapeKind::Sphere:
                    hit = ShapeRay::Sphere(lo, ld, glm::vec3(0.f), s.radius, t);
                    if (hit) ln = glm::normalize(lo + ld * t);
                    break;
                case PhysicsShapeKind::Capsule:
                    hit = ShapeRay::Capsule(lo, ld, s.axis, s.CoreHalfLength(), s.radius, t, ln);
                    break;
            }
            if (!hit || t > maxT) continue;
            if (nearestOnly && !hits.empty() && t >= hits.front().distance) continue;
            PhysicsHit h;
            h.body = b->id;
            h.user = s.user;
            h.distance = t;
            h.point = origin + dir * t;
            h.normal = ToGlm(shapeT.getBasis() * ToBt(ln));
            if (nearestOnly) {
                hits.assign(1, h);
            } else {
                hits.push_back(h);
            }
        }
    }
};

// Sets a walker up for a ray; false for a ray that can hit nothing (no direction, a direction
// that is not finite, no length). Bullet needs a finite segment, so an "infinite" ray is cut at
// a distance beyond any store.
bool StartRay(RayWalker& walk, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
              std::uint32_t layerMask, bool includeTriggers, bool nearestOnly) {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !std::isfinite(len) || !(maxDistance > 0.f)) return false;
    walk.mask = layerMask;
    walk.includeTriggers = includeTriggers;
    walk.nearestOnly = nearestOnly;
    walk.origin = origin;
    walk.dir = direction / len;
    walk.maxT = std::isfinite(maxDistance) ? std::min(maxDistance, 1.0e5f) : 1.0e5f;
    return true;
}

}  // namespace

std::vector<PhysicsHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 bool includeTriggers) const {
    RayWalker walk;
    if (!StartRay(walk, origin, direction, maxDistance, layerMask, includeTriggers, false)) return {};
    impl_->RefreshTrees();
    glm::vec3 inv = ShapeRay::Inverse(walk.dir);
    float limit = walk.maxT;
    auto visit = [&](void* b) { walk.process(static_cast<PhysicsBody*>(b)); };
    impl_->staticTree.Walk(origin, inv, limit, visit);
    impl_->movingTree.Walk(origin, inv, limit, visit);
    std::sort(walk.hits.begin(), walk.hits.end(),
              [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
    return walk.hits;
}

std::optional<PhysicsHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool includeTriggers) const {
    RayWalker walk;
    if (!StartRay(walk, origin, direction, maxDistance, layerMask, includeTriggers, true)) return std::nullopt;
    impl_->RefreshTrees();
    glm::vec3 inv = ShapeRay::Inverse(walk.dir);
    // Nearest boxes first, and nothing beyond the best hit so far is opened.
    float limit = walk.maxT;
    auto visit = [&](void* b) {
        walk.process(static_cast<PhysicsBody*>(b));
        if (!walk.hits.empty()) limit = walk.hits.front().distance;
    };
    impl_->staticTree.Walk(origin, inv, limit, visit);
    impl_->movingTree.Walk(origin, inv, limit, visit);
    if (!walk.hits.empty()) return walk.hits.front();
    return std::nullopt;
}

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* query = nullptr;
    std::uint32_t mask = 0;
    bool includeTriggers = true;
    std::vector<void*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == query) return false;
        auto* b = static_cast<PhysicsBody*>(obj->getUserPointer());
        if (!b || b->placeholder) return false;
        return includeTriggers || !b->trigger;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-3f) return 0;
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = firstIsQuery ? index1 : index0;
        auto* b = static_cast<const PhysicsBody*>(other->getUserPointer());
        const PhysicsShape* s = b ? b->ShapeAt(child < 0 ? 0 : child) : nullptr;
        if (!s || !(mask & LayerBit(s->layer))) return 0;
        if (std::find(found.begin(), found.end(), s->user) == found.end()) found.push_back(s->user);
        return 0;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
        std::uint32_t mask = 0;
    int ignoreBody = -1;
    btVector3 from, to;
    std::optional<PhysicsSweepHit> hit;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* b = static_cast<PhysicsBody*>(obj->getUserPointer());
        if (!b || b->placeholder || b->trigger || b->id == ignoreBody) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        auto* b = static_cast<const PhysicsBody*>(r.m_hitCollisionObject->getUserPointer());
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const PhysicsShape* s = b ? b->ShapeAt(child) : nullptr;
        if (!s) s = b ? b->ShapeAt(0) : nullptr;
        if (!s || !(mask & LayerBit(s->layer))) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Already touching at the start and moving away (or along it): that contact must not
        // pin a character that stands against a wall.
        if (r.m_hitFraction <= 1e-4f && n.dot(to - from) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        PhysicsSweepHit h;
        h.body = b->id;
        h.user = s->user;
        h.fraction = r.m_hitFraction;
        if (n.length2() > 0) n.normalize();
        h.normal = ToGlm(n);
        h.point = ToGlm(r.m_hitPointLocal);
        hit = h;
        return r.m_hitFraction;
    }
};

}  // namespace

std::vector<void*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                            const glm::quat& rotation, std::uint32_t layerMask,
                                            bool includeTriggers) const {
    glm::vec3 h = glm::abs(halfExtents);
    if (!(h.x > 0.f && h.y > 0.f && h.z > 0.f)) return {};
    btBoxShape box(ToBt(glm::max(h, glm::vec3(PhysicsBody::kMinExtent))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, rotation));
    OverlapCollector cb;
    cb.query = &probe;
    cb.mask = layerMask;
    cb.includeTriggers = includeTriggers;
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

std::optional<PhysicsSweepHit> PhysicsWorld::SweepCapsule(float radius, float height, const glm::vec3& from,
                                                          const glm::vec3& to, std::uint32_t layerMask,
                                                          int ignoreBody) const {
    if (glm::length(to - from) < 1e-6f) return std::nullopt;
    // The character sweeps every frame it moves: its capsule lives on the stack, not the heap.
    const auto [r, cylinder] = PhysicsBody::CapsuleSize(radius, height);
    btCapsuleShape capsule(r, cylinder);
    btTransform a = ToBt(from, glm::quat(1, 0, 0, 0));
    btTransform b = ToBt(to, glm::quat(1, 0, 0, 0));
    SweepCollector cb;
    cb.mask = layerMask;
    cb.ignoreBody = ignoreBody;
    cb.from = a.getOrigin();
    cb.to = b.getOrigin();
    impl_->world.convexSweepTest(&capsule, a, b, cb, 0.f);
    return cb.hit;
}

}  // namespace engine
