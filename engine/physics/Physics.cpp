/*
 * Offers physics settings and queries as static calls that act on the current world's
 * PhysicsSystem. Gravity and the ignored layer pairs are held here for the whole process, and
 * their setters also pass a change to the current world's system if it has one. Queries resolve
 * the trigger option to a plain bool and forward the rest; with no current world they report
 * nothing found, and simulation calls do nothing.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool Physics::autoSimulation = true;
bool Physics::queriesHitTriggers = true;

namespace {
glm::vec3 g_gravity{0.f, -9.81f, 0.f};
// Kept symmetric: IgnoreLayerCollision writes both rows, so a lookup needs to read only one.
std::array<std::uint32_t, 32> g_ignored{};  // bit b of row a: layers a and b pass through each other

PhysicsSystem* Current() {
    World* w = World::Current();
    return w ? &w->GetSystem<PhysicsSystem>() : nullptr;
}

bool Triggers(QueryTriggerInteraction q) {
    // UseGlobal defers to queriesHitTriggers at the time of the call; otherwise only Collide
    // includes triggers.
    return q == QueryTriggerInteraction::UseGlobal ? Physics::queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}
}  // namespace

glm::vec3 Physics::gravity() { return g_gravity; }

void Physics::SetGravity(glm::vec3 g) {
    // Stored first, so gravity() returns the new value even when there is no world to tell.
    g_gravity = g;
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<PhysicsSystem>()) sys->world().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    // Ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5. The unsigned 1u keeps the
    // shift valid for layer 31.
    auto set = [&](int a, int b) {
        if (ignore) g_ignored[a] |= 1u << b;
        else g_ignored[a] &= ~(1u << b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // The flag is inverted on the way: the table records pairs that pass through, while the system
    // is told whether they collide.
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<PhysicsSystem>()) sys->SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Layers out of range count as not ignored, in line with the setter, which drops them.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (g_ignored[layerA] & (1u << layerB)) != 0;
}

std::uint64_t Physics::LayerChanges(int layerMask) {
    PhysicsSystem* sys = Current();
    // Without a current world the answer is 0, so a caller comparing counts sees no change while
    // there is none.
    return sys ? sys->world().LayerChanges(static_cast<std::uint32_t>(layerMask)) : 0;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = Current();
    if (!sys) return false;
    auto h = sys->Raycast(origin, direction, maxDistance, layerMask, Triggers(triggers));
    // On a miss `hit` is left as the caller passed it, so it should be read only after a true
    // result.
    if (!h) return false;
    hit = *h;
    return true;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit details are discarded; this overload only tells whether something was struck.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = Current();
    if (!sys) return {};
    return sys->RaycastAll(origin, direction, maxDistance, layerMask, Triggers(triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* sys = Current();
    if (!sys) return {};
    return sys->OverlapBox(center, halfExtents, orientation, layerMask, Triggers(triggers));
}

std::vector<Collider*> Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                                           int layerMask, bool includeTriggers) {
    // The bool maps to Collide or Ignore and never to UseGlobal, so queriesHitTriggers has no say
    // in this overload.
    return OverlapBox(center, halfExtents, orientation, layerMask,
                      includeTriggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore);
}

void Physics::Simulate(float step) {
    if (PhysicsSystem* sys = Current()) sys->Simulate(step);
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* sys = Current()) sys->SyncTransforms();
}

}  // namespace engine
