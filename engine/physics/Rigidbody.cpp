/*
 * Keeps a body's settings in the component and tells the PhysicsSystem when they change, while
 * velocity, force and sleep calls go straight to the physics world. The body index is looked up on
 * each call, not cached. Without a body, setters of motion do nothing and getters return zero or
 * false.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass_);
    t.Field("drag", &Rigidbody::drag_);
    t.Field("angularDrag", &Rigidbody::angularDrag_);
    t.Field("useGravity", &Rigidbody::useGravity_);
    t.Field("isKinematic", &Rigidbody::isKinematic_);
}

namespace {
PhysicsSystem* SystemOf(const Component* c) {
    World* w = c->gameObject() ? c->gameObject()->world() : nullptr;
    return w ? w->FindSystem<PhysicsSystem>() : nullptr;
}
}  // namespace

// Returns -1 without a world or system, so callers that see an index of 0 or more can use SystemOf
// without a null check.
int Rigidbody::Body() const {
    PhysicsSystem* sys = SystemOf(this);
    return sys ? sys->BodyOf(this) : -1;
}

void Rigidbody::OnEnable() {
    if (gameObject() && gameObject()->world()) gameObject()->world()->GetSystem<PhysicsSystem>().RigidbodyChanged(this);
}

void Rigidbody::OnDisable() {
    if (auto* sys = SystemOf(this)) sys->RigidbodyRemoved(this);
}

void Rigidbody::PropertiesChanged() {
    if (auto* sys = SystemOf(this)) sys->RigidbodyPropertiesChanged(this);
}

void Rigidbody::SetMass(float mass) {
    // Keeps the mass positive: zero, negative and NaN values all fail the test and become the tiny
    // minimum.
    mass_ = mass > 0.f ? mass : 1e-7f;
    PropertiesChanged();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.f);
    PropertiesChanged();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.f);
    PropertiesChanged();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    PropertiesChanged();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again returns before the system is notified.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    PropertiesChanged();
}

glm::vec3 Rigidbody::velocity() const {
    int b = Body();
    return b >= 0 ? SystemOf(this)->world().GetLinearVelocity(b) : glm::vec3(0.f);
}
void Rigidbody::SetVelocity(glm::vec3 v) {
    int b = Body();
    if (b >= 0) SystemOf(this)->world().SetLinearVelocity(b, v);
}
glm::vec3 Rigidbody::angularVelocity() const {
    int b = Body();
    return b >= 0 ? SystemOf(this)->world().GetAngularVelocity(b) : glm::vec3(0.f);
}
void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    int b = Body();
    if (b >= 0) SystemOf(this)->world().SetAngularVelocity(b, w);
}
// Read from the transform, not the physics body, so it works without a body too.
glm::vec3 Rigidbody::position() const { return transform() ? transform()->position() : glm::vec3(0.f); }

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    int b = Body();
    // Kinematic bodies ignore every force mode, explosions included.
    if (b < 0 || isKinematic_) return;
    PhysicsWorld& w = SystemOf(this)->world();
    switch (mode) {
        case ForceMode::Force: w.ApplyCentralForce(b, force); break;
        // Multiplying by mass cancels the body's own: an acceleration of 2 on mass 3 is applied as
        // a force of 6.
        case ForceMode::Acceleration: w.ApplyCentralForce(b, force * mass_); break;
        case ForceMode::Impulse: w.ApplyCentralImpulse(b, force); break;
        // Adds to the current velocity directly, so mass plays no part.
        case ForceMode::VelocityChange: w.SetLinearVelocity(b, w.GetLinearVelocity(b) + force); break;
    }
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!transform()) return;
    // Lowering the centre tilts the push upwards; distance and falloff are measured from this
    // lowered point as well.
    glm::vec3 centre = position - glm::vec3(0.f, upwardsModifier, 0.f);
    glm::vec3 toBody = transform()->position() - centre;
    float distance = glm::length(toBody);
    if (radius > 0.f && distance > radius) return;
    // Falls linearly to zero at the edge: force 100 at distance 4 with radius 10 gives 60. A
    // radius of zero or less means no limit and no falloff.
    float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    // A body at the centre has no direction to normalise, so it is pushed straight up instead of
    // dividing by zero.
    glm::vec3 dir = distance > 1e-5f ? toBody / distance : glm::vec3(0.f, 1.f, 0.f);
    AddForce(dir * force * falloff, mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    if (!transform()) return;
    // The transform is written before the sync call, which receives only the component and no
    // pose. Without a system the transform still moves.
    transform()->SetPosition(position);
    if (auto* sys = SystemOf(this)) sys->SyncRigidbody(this);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    if (!transform()) return;
    transform()->SetRotation(rotation);
    if (auto* sys = SystemOf(this)) sys->SyncRigidbody(this);
}

bool Rigidbody::IsSleeping() const {
    int b = Body();
    return b >= 0 && SystemOf(this)->world().IsSleeping(b);
}

void Rigidbody::WakeUp() {
    int b = Body();
    if (b >= 0) SystemOf(this)->world().WakeUp(b);
}

void Rigidbody::Sleep() {
    int b = Body();
    if (b >= 0) SystemOf(this)->world().Sleep(b);
}

}  // namespace engine
