#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// What a collision callback is told about the other side of the contact.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, if any
    glm::vec3 point{0.f};            // a contact point
    glm::vec3 normal{0.f};           // pointing from the other collider towards this one
    glm::vec3 relativeVelocity{0.f};
    glm::vec3 impulse{0.f};

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
