#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Camera;
}

// Mirrors a flat mesh when the camera passes behind it, so its printed side always reads the
// right way round.
class FlipScaleMesh : public engine::Behaviour {
    ENGINE_COMPONENT(FlipScaleMesh)
public:
    static void Reflect(engine::TypeBuilder<FlipScaleMesh>& t);

    bool scaleX = false;
    engine::Ref<engine::Camera> activeCamera;
    bool isScale = false;  // mirrored now
    glm::vec3 forward{0.f};
    glm::vec3 camPosToThis{0.f};
    float dotProd = 0.f;

    void Update() override;

private:
    void Flip();
};
