#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Turns its object about the world's up axis (a sign on a pole), whatever the object's tilt.
class Rotate : public engine::Behaviour {
    ENGINE_COMPONENT(Rotate)
public:
    static void Reflect(engine::TypeBuilder<Rotate>& t);

    float speed = 20.f;  // degrees per second

    void Update() override;
};
