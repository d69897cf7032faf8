#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Lifts its object by `bias` and lowers it again, on calls bound in the scene (a barrier arm).
class Move : public engine::Behaviour {
    ENGINE_COMPONENT(Move)
public:
    static void Reflect(engine::TypeBuilder<Move>& t);

    float bias = 0.2f;
    float speed = 0.5f;  // metres per second
    std::string state = "down";
    glm::vec3 newPosition{0.f};

    void Start() override;
    void Update() override;
    void MoveUp();
    void MoveDown();
};
