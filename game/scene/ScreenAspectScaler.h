#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

// Grows or shrinks its object as the screen gets narrower or wider than the one it was laid out
// for, so a world-space panel keeps fitting the view.
class ScreenAspectScaler : public engine::Behaviour {
    ENGINE_COMPONENT(ScreenAspectScaler)
public:
    static void Reflect(engine::TypeBuilder<ScreenAspectScaler>& t);

    glm::vec2 referenceScreenSize{0.f};  // width, height
    glm::vec3 referenceScale{1.f};
    float scale = 0.f;
    float lastAspectRatio = 0.f;

    void LateUpdate() override;
};
