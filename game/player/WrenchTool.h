#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/PlayerTool.h"

namespace engine {
class Transform;
}

// The repair wrench: turns back and forth on its pivot while in use.
class WrenchTool : public PlayerTool {
    ENGINE_COMPONENT(WrenchTool)
public:
    static void Reflect(engine::TypeBuilder<WrenchTool>& t);
    engine::Ref<engine::Transform> pivot;
    glm::vec3 rotateVector{0.f, 0.f, 45.f};
    float duration = 0.3f;
    void StartUseAnimation() override;
    void StopUseAnimation() override;
};
