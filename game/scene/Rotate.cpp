/*
 * Adds a small turn about the vertical axis every frame, scaled by the frame time.
 */
#include "game/scene/Rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(Rotate);

void Rotate::Reflect(engine::TypeBuilder<Rotate>& t) { t.Field("speed", &Rotate::speed); }

void Rotate::Update() {
    glm::quat turn = glm::angleAxis(glm::radians(speed * engine::Time::deltaTime), glm::vec3(0.f, 1.f, 0.f));
    // With `turn` on the left it applies in world space; on the right it would follow the object's
    // own axis.
    transform()->SetRotation(turn * transform()->rotation());
}
