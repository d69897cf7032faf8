#pragma once
#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Blows the loose parts under its object apart when it appears (a crate that bursts).
class Destruction : public engine::Behaviour {
    ENGINE_COMPONENT(Destruction)
public:
    static void Reflect(engine::TypeBuilder<Destruction>& t);

    float minForce = 0.f;
    float maxForce = 0.f;
    float radius = 0.f;

    void Start() override;
};
