/*
 * Holds the lesson's current step, its timer and the two panels that Update switches between once
 * Show has set the shown flag.
 */
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseUIScreen.h"
#include "game/ui/tutorial/ControlsTutorialState.h"

namespace engine {
class GameObject;
}

// The first-run controls lesson: look around, then walk; then the tutorial starts.
class ControlsTutorialScreen : public BaseUIScreen {
    ENGINE_COMPONENT(ControlsTutorialScreen)
public:
    static void Reflect(engine::TypeBuilder<ControlsTutorialScreen>& t);

    ControlsTutorialState state = ControlsTutorialState::NONE;
    float startTime = 0.f;
    engine::Ref<engine::GameObject> MoveScreen;
    engine::Ref<engine::GameObject> DragScreen;
    // Seconds, used twice: from the first look to the walk panel, and from the first movement to
    // closing.
    float infoTime = 1.f;
    bool shown = false;

    void Show() override;
    void Update() override;
    void OnDragged(glm::vec2 delta);

private:
    engine::Routine FinishAfterInfo();
};
