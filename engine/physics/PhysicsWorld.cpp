#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Contacts further apart than this are not reported as touching.
constexpr float kContactSlop = 0.01f;
// A shape smaller than this is treated as a point by Bullet; we keep sizes above it.
constexpr float kMinExtent = 0.001f;

std::uint32_t LayerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }

}  // namespace

struct PhysicsWorld::Impl {
    struct Body {
        int id = -1;
        PhysicsBodyType type = PhysicsBodyType::Static;
        bool trigger = false;
        float mass = 1.f;
        bool useGravity = true;
        bool placeholder = false;  // no real shape: a tiny ghost sphere keeps Bullet happy
        std::vector<PhysicsShape> shapes;
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btCollisionShape>> children;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> rb;
    };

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

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    std::unordered_map<int, std::unique_ptr<Body>> bodies;
    int nextId = 1;
    std::uint32_t layerMatrix[32];
    std::vector<PhysicsContact> contacts;
    btVector3 gravity{0, -9.81f, 0};

    Impl() {
        for (auto& row : layerMatrix) row = 0xFFFFFFFFu;
        filter.impl = this;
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

    static std::unique_ptr<btCollisionShape> MakeShape(const PhysicsShape& s) {
        switch (s.kind) {
            case PhysicsShapeKind::Box: {
                glm::vec3 h = glm::max(s.halfExtents, glm::vec3(kMinExtent));
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                return box;
            }
            case PhysicsShapeKind::Sphere:
                return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
            case PhysicsShapeKind::Capsule: {
                float r = std::max(s.radius, kMinExtent);
                float cyl = std::max(s.height - 2.f * r, 0.f);
                if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
                if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
                return std::make_unique<btCapsuleShape>(r, cyl);
            }
        }
        return std::make_unique<btSphereShape>(0.5f);
    }

    void BuildShape(Body& b) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.shapes.size()));
        b.children.clear();
        b.placeholder = b.shapes.empty();
        if (b.placeholder) {
            PhysicsShape ghost;
            ghost.kind = PhysicsShapeKind::Sphere;
            ghost.radius = 0.01f;
            b.children.push_back(MakeShape(ghost));
            b.compound->addChildShape(btTransform::getIdentity(), b.children.back().get());
            return;
        }
        for (auto& s : b.shapes) {
            b.children.push_back(MakeShape(s));
            b.compound->addChildShape(ToBt(s.center, s.rotation), b.children.back().get());
        }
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
            b.compound->calculateLocalInertia(mass, inertia);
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
    void Rebuild(Body& b, bool reshape) {
        btTransform t = b.rb->getWorldTransform();
        btVector3 lin = b.rb->getLinearVelocity(), ang = b.rb->getAngularVelocity();
        world.removeRigidBody(b.rb.get());
        if (reshape) {
            BuildShape(b);
            b.rb->setCollisionShape(b.compound.get());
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
    }

    const PhysicsShape* ShapeAt(const Body& b, int child) const {
        if (b.placeholder || child < 0 || child >= static_cast<int>(b.shapes.size())) return nullptr;
        return &b.shapes[child];
    }

    // Whether a world point lies inside one primitive of a body.
    bool ContainsPoint(const Body& b, int child, const glm::vec3& p) const {
        const PhysicsShape* s = ShapeAt(b, child);
        if (!s) return false;
        btTransform shapeT = b.rb->getWorldTransform() * ToBt(s->center, s->rotation);
        glm::vec3 local = ToGlm(shapeT.invXform(ToBt(p)));
        switch (s->kind) {
            case PhysicsShapeKind::Box: {
                glm::vec3 d = glm::abs(local) - s->halfExtents;
                return d.x < 0.f && d.y < 0.f && d.z < 0.f;
            }
            case PhysicsShapeKind::Sphere:
                return glm::length(local) < s->radius;
            case PhysicsShapeKind::Capsule: {
                float half = std::max(s->height * 0.5f - s->radius, 0.f);
                float along = std::clamp(local[s->axis], -half, half);
                glm::vec3 axisPoint(0.f);
                axisPoint[s->axis] = along;
                return glm::length(local - axisPoint) < s->radius;
            }
        }
        return false;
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
    impl_->BuildShape(*b);
    btTransform t = ToBt(desc.position, desc.rotation);
    b->motion = std::make_unique<btDefaultMotionState>(t);
    btRigidBody::btRigidBodyConstructionInfo info(0.f, b->motion.get(), b->compound.get());
    info.m_linearDamping = desc.linearDamping;
    info.m_angularDamping = desc.angularDamping;
    info.m_friction = 0.6f;
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserPointer(b.get());
    b->rb->setWorldTransform(t);
    impl_->ApplyMassAndFlags(*b);
    impl_->AddToWorld(*b);
    int id = b->id;
    impl_->bodies.emplace(id, std::move(b));
    return id;
}

void PhysicsWorld::DestroyBody(int body) {
    auto it = impl_->bodies.find(body);
    if (it == impl_->bodies.end()) return;
    impl_->world.removeRigidBody(it->second->rb.get());
    // Contacts of the last step may still name it; drop them so nobody reads a dead body.
    std::erase_if(impl_->contacts, [body](const PhysicsContact& c) { return c.bodyA == body || c.bodyB == body; });
    impl_->bodies.erase(it);
}

bool PhysicsWorld::HasBody(int body) const { return impl_->Find(body) != nullptr; }
int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

void PhysicsWorld::SetShapes(int body, std::vector<PhysicsShape> shapes) {
    if (auto* b = impl_->Find(body)) {
        b->shapes = std::move(shapes);
        impl_->Rebuild(*b, true);
    }
}

void PhysicsWorld::SetType(int body, PhysicsBodyType type) {
    auto* b = impl_->Find(body);
    if (!b || b->type == type) return;
    b->type = type;
    impl_->Rebuild(*b, false);
}

PhysicsBodyType PhysicsWorld::GetType(int body) const {
    auto* b = impl_->Find(body);
    return b ? b->type : PhysicsBodyType::Static;
}

void PhysicsWorld::SetTrigger(int body, bool trigger) {
    auto* b = impl_->Find(body);
    if (!b || b->trigger == trigger) return;
    b->trigger = trigger;
    impl_->Rebuild(*b, false);
}

void PhysicsWorld::SetMass(int body, float mass) {
    auto* b = impl_->Find(body);
    if (!b) return;
    b->mass = mass;
    if (b->type == PhysicsBodyType::Dynamic) impl_->ApplyMassAndFlags(*b);
}

void PhysicsWorld::SetUseGravity(int body, bool useGravity) {
    auto* b = impl_->Find(body);
    if (!b) return;
    b->useGravity = useGravity;
    impl_->ApplyGravity(*b);
    if (b->type == PhysicsBodyType::Dynamic) b->rb->activate(true);
}

void PhysicsWorld::SetDamping(int body, float linear, float angular) {
    if (auto* b = impl_->Find(body)) b->rb->setDamping(linear, angular);
}

void PhysicsWorld::SetPose(int body, const glm::vec3& position, const glm::quat& rotation) {
    auto* b = impl_->Find(body);
    if (!b) return;
    btTransform t = ToBt(position, rotation);
    b->motion->setWorldTransform(t);
    b->rb->setWorldTransform(t);
    // A kinematic body keeps its previous interpolation pose so Bullet derives its velocity.
    if (b->type != PhysicsBodyType::Kinematic) b->rb->setInterpolationWorldTransform(t);
    impl_->world.updateSingleAabb(b->rb.get());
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
    auto* b = impl_->Find(body);
    if (!b || b->type != PhysicsBodyType::Dynamic) return;
    b->rb->setLinearVelocity(ToBt(v));
    b->rb->activate(true);
}
glm::vec3 PhysicsWorld::GetAngularVelocity(int body) const {
    auto* b = impl_->Find(body);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.f);
}
void PhysicsWorld::SetAngularVelocity(int body, const glm::vec3& w) {
    auto* b = impl_->Find(body);
    if (!b || b->type != PhysicsBodyType::Dynamic) return;
    b->rb->setAngularVelocity(ToBt(w));
    b->rb->activate(true);
}
float PhysicsWorld::GetMass(int body) const {
    auto* b = impl_->Find(body);
    return b ? b->mass : 0.f;
}
void PhysicsWorld::ApplyCentralForce(int body, const glm::vec3& force) {
    auto* b = impl_->Find(body);
    if (!b || b->type != PhysicsBodyType::Dynamic) return;
    b->rb->applyCentralForce(ToBt(force));
    b->rb->activate(true);
}
void PhysicsWorld::ApplyCentralImpulse(int body, const glm::vec3& impulse) {
    auto* b = impl_->Find(body);
    if (!b || b->type != PhysicsBodyType::Dynamic) return;
    b->rb->applyCentralImpulse(ToBt(impulse));
    b->rb->activate(true);
}
void PhysicsWorld::ApplyForceAtPoint(int body, const glm::vec3& force, const glm::vec3& worldPoint) {
    auto* b = impl_->Find(body);
    if (!b || b->type != PhysicsBodyType::Dynamic) return;
    btVector3 rel = ToBt(worldPoint) - b->rb->getCenterOfMassPosition();
    b->rb->applyForce(ToBt(force), rel);
    b->rb->activate(true);
}
void PhysicsWorld::WakeUp(int body) {
    if (auto* b = impl_->Find(body)) b->rb->activate(true);
}
bool PhysicsWorld::IsSleeping(int body) const {
    auto* b = impl_->Find(body);
    return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->gravity = ToBt(g);
    impl_->world.setGravity(impl_->gravity);
    for (auto& [id, b] : impl_->bodies) {
        impl_->ApplyGravity(*b);
        if (b->type == PhysicsBodyType::Dynamic) b->rb->activate(true);
    }
}
glm::vec3 PhysicsWorld::GetGravity() const { return ToGlm(impl_->gravity); }

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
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
    impl_->world.stepSimulation(dt, 0);
    impl_->contacts.clear();
    // One entry per touching shape pair, whatever the number of manifold points.
    std::map<std::pair<void*, void*>, std::size_t> index;
    int n = impl_->dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = impl_->dispatcher.getManifoldByIndexInternal(i);
        auto* ba = static_cast<Impl::Body*>(m->getBody0()->getUserPointer());
        auto* bb = static_cast<Impl::Body*>(m->getBody1()->getUserPointer());
        if (!ba || !bb) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kContactSlop) continue;
            const PhysicsShape* sa = impl_->ShapeAt(*ba, pt.m_index0);
            const PhysicsShape* sb = impl_->ShapeAt(*bb, pt.m_index1);
            if (!sa || !sb) continue;
            auto key = std::make_pair(sa->user, sb->user);
            auto it = index.find(key);
            if (it != index.end()) {
                impl_->contacts[it->second].impulse += pt.getAppliedImpulse();
                continue;
            }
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
            index.emplace(key, impl_->contacts.size());
            impl_->contacts.push_back(c);
        }
    }
}

const std::vector<PhysicsContact>& PhysicsWorld::Contacts() const { return impl_->contacts; }

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    std::uint32_t mask = 0;
    bool includeTriggers = true;
    btVector3 from, to;
    std::vector<PhysicsHit> hits;
    std::vector<std::pair<const PhysicsWorld::Impl::Body*, int>> shapes;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* b = static_cast<PhysicsWorld::Impl::Body*>(obj->getUserPointer());
        if (!b || b->placeholder) return false;
        return includeTriggers || !b->trigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* b = static_cast<const PhysicsWorld::Impl::Body*>(r.m_collisionObject->getUserPointer());
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const PhysicsShape* s = b ? impl->ShapeAt(*b, child) : nullptr;
        if (!s || !(mask & LayerBit(s->layer))) return m_closestHitFraction;
        PhysicsHit h;
        h.body = b->id;
        h.user = s->user;
        h.point = ToGlm(from.lerp(to, r.m_hitFraction));
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        h.normal = ToGlm(n);
        h.distance = r.m_hitFraction;  // scaled to metres by the caller
        hits.push_back(h);
        shapes.emplace_back(b, child);
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep collecting every hit
    }
};

}  // namespace

std::vector<PhysicsHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 bool includeTriggers) const {
    std::vector<PhysicsHit> out;
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !std::isfinite(len) || !(maxDistance > 0.f)) return out;
    // Bullet needs a finite segment; an "infinite" ray is cut at a distance beyond any store.
    float dist = std::isfinite(maxDistance) ? std::min(maxDistance, 1.0e5f) : 1.0e5f;
    glm::vec3 dir = direction / len;
    RayCollector cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.includeTriggers = includeTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * dist);
    impl_->world.rayTest(cb.from, cb.to, cb);
    for (std::size_t i = 0; i < cb.hits.size(); ++i) {
        auto [body, child] = cb.shapes[i];
        if (impl_->ContainsPoint(*body, child, origin)) continue;
        PhysicsHit h = cb.hits[i];
        h.distance *= dist;
        out.push_back(h);
    }
    std::sort(out.begin(), out.end(), [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
    return out;
}

std::optional<PhysicsHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, bool includeTriggers) const {
    auto hits = RaycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    const btCollisionObject* query = nullptr;
    std::uint32_t mask = 0;
    bool includeTriggers = true;
    std::vector<void*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == query) return false;
        auto* b = static_cast<PhysicsWorld::Impl::Body*>(obj->getUserPointer());
        if (!b || b->placeholder) return false;
        return includeTriggers || !b->trigger;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-3f) return 0;
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = firstIsQuery ? index1 : index0;
        auto* b = static_cast<const PhysicsWorld::Impl::Body*>(other->getUserPointer());
        const PhysicsShape* s = b ? impl->ShapeAt(*b, child < 0 ? 0 : child) : nullptr;
        if (!s || !(mask & LayerBit(s->layer))) return 0;
        if (std::find(found.begin(), found.end(), s->user) == found.end()) found.push_back(s->user);
        return 0;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    std::uint32_t mask = 0;
    int ignoreBody = -1;
    btVector3 from, to;
    std::optional<PhysicsSweepHit> hit;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* b = static_cast<PhysicsWorld::Impl::Body*>(obj->getUserPointer());
        if (!b || b->placeholder || b->trigger || b->id == ignoreBody) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        auto* b = static_cast<const PhysicsWorld::Impl::Body*>(r.m_hitCollisionObject->getUserPointer());
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const PhysicsShape* s = b ? impl->ShapeAt(*b, child) : nullptr;
        if (!s) s = b ? impl->ShapeAt(*b, 0) : nullptr;
        if (!s || !(mask & LayerBit(s->layer))) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        PhysicsSweepHit h;
        h.body = b->id;
        h.user = s->user;
        h.fraction = r.m_hitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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
    btBoxShape box(ToBt(glm::max(h, glm::vec3(kMinExtent))));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(center, rotation));
    OverlapCollector cb;
    cb.impl = impl_.get();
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
    float r = std::max(radius, kMinExtent);
    btCapsuleShape capsule(r, std::max(height - 2.f * r, 0.f));
    btTransform a = ToBt(from, glm::quat(1, 0, 0, 0));
    btTransform b = ToBt(to, glm::quat(1, 0, 0, 0));
    SweepCollector cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.ignoreBody = ignoreBody;
    cb.from = a.getOrigin();
    cb.to = b.getOrigin();
    impl_->world.convexSweepTest(&capsule, a, b, cb, 0.f);
    return cb.hit;
}

}  // namespace engine
