#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Spins its object about its own axes (a car's wheel, a fan). Switched off, it stops.
class RotatingObject : public engine::Behaviour {
    ENGINE_COMPONENT(RotatingObject)
public:
    static void Reflect(engine::TypeBuilder<RotatingObject>& t);

    glm::vec3 rotateSpeed{0.f};  // degrees per second per local axis

    void Update() override;
};
