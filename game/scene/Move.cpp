/*
 * Moves its object at an even speed towards newPosition, which Start sets to the current place and
 * MoveUp and MoveDown set anew. The state string makes those two calls take effect only in turn.
 */
#include "game/scene/Move.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(Move);

void Move::Reflect(engine::TypeBuilder<Move>& t) {
    t.Field("bias", &Move::bias);
    t.Field("speed", &Move::speed);
    t.Field("state", &Move::state);
    t.Field("newPosition", &Move::newPosition);
    t.Method("MoveUp", &Move::MoveUp);
    t.Method("MoveDown", &Move::MoveDown);
}

void Move::Start() { newPosition = transform()->position(); }

void Move::MoveUp() {
    if (state != "down") return;
    newPosition = transform()->position() + glm::vec3(0.f, bias, 0.f);
    state = "up";
}

void Move::MoveDown() {
    if (state != "up") return;
    newPosition = transform()->position() - glm::vec3(0.f, bias, 0.f);
    state = "down";
}

void Move::Update() {
    glm::vec3 current = transform()->position();
    glm::vec3 toGo = newPosition - current;
    float distance = glm::length(toGo);
    float step = speed * engine::Time::deltaTime;
    // The last step lands exactly on the goal instead of passing it: at speed 0.5 a 0.02 s frame
    // allows 0.01, so a remaining 0.004 is covered at once. A distance of 0 leaves here too and
    // never reaches the division below.
    if (distance <= step || distance <= 0.f) {
        if (distance > 0.f) transform()->SetPosition(newPosition);
        return;
    }
    transform()->SetPosition(current + toGo / distance * step);
}
