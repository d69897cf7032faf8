#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class Rigidbody;

// Base of the box, sphere and capsule colliders and of the character controller. A collider takes
// its object's layer. Without a rigid body above it, it is static (or a static trigger); under a
// rigid body, a solid collider is part of that body and a trigger follows it.
class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider& other) = default;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 center);

    // The rigid body this collider moves with (its own object's or an ancestor's), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider.
    Bounds bounds() const;

    // The primitive in world units, placed relative to this object's position and rotation.
    // False, with the reason, when the authored size cannot make a shape.
    virtual bool DescribeShape(PhysicsShape& out, std::string& problem) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Its place in its world's list of enabled colliders, -1 when it is not there (a copy starts
    // outside it).
    struct EnabledSlot {
        int index = -1;
        EnabledSlot() = default;
        EnabledSlot(const EnabledSlot&) {}
        EnabledSlot& operator=(const EnabledSlot&) {
            index = -1;
            return *this;
        }
    };
    EnabledSlot& enabledSlot() { return enabledSlot_; }

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    // A property that shapes the body changed: the physics world is updated at once.
    void ShapeChanged();

    bool isTrigger_ = false;
    glm::vec3 center_{0.f};

private:
    // The last attachedRigidbody answer, kept until the hierarchy changes (contacts ask for it
    // every fixed step). A copy of the collider starts without one.
    struct RigidbodyCache {
        Ref<Rigidbody> body;
        unsigned long long stamp = ~0ull;
        RigidbodyCache() = default;
        RigidbodyCache(const RigidbodyCache&) {}
        RigidbodyCache& operator=(const RigidbodyCache&) {
            body = {};
            stamp = ~0ull;
            return *this;
        }
    };
    mutable RigidbodyCache rigidbodyCache_;
    EnabledSlot enabledSlot_;
};

}  // namespace engine
