#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"

// Bobs its object back and forth between where it starts and an offset from there, for ever.
class MovingObject : public engine::Behaviour {
    ENGINE_COMPONENT(MovingObject)
public:
    static void Reflect(engine::TypeBuilder<MovingObject>& t);

    glm::vec3 basePos{0.f};
    glm::vec3 destPos{0.f};
    float moveTime = 0.4f;
    glm::vec3 maxMove{0.f, -1.f, 0.f};
    bool moveIn = false;

    void Start() override;

private:
    void MoveNext();
    engine::tween::TweenHandle tween_;
};
