#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A simulated body made of the solid colliders on its object and its children. A dynamic body
// moves its object after every fixed step; a kinematic body follows its object and pushes others.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(glm::vec3 w);
    glm::vec3 position() const;

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // A push away from `position` that fades linearly to nothing at `radius`; `upwardsModifier`
    // lifts the apparent centre of the blast below the body, as for debris thrown upwards.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    // Moves a kinematic body through the world (it pushes what it meets); teleports a dynamic one.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);
    bool IsSleeping() const;
    void WakeUp();
    // At rest and asleep until something touches or moves it (a body known to be lying still).
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t);

private:
    void PropertiesChanged();
    int Body() const;

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
};

}  // namespace engine
