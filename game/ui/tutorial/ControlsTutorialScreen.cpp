/*
 * Runs the controls lesson as a small state machine, advanced by Update in the order NONE, DRAG,
 * MOVE, DONE. Show puts up the drag panel and listens for drags; the first look starts a timer,
 * and when it runs out the move panel replaces the drag panel. The first movement after that
 * starts a coroutine that closes the screen and opens the tutorial.
 */
#include "game/ui/tutorial/ControlsTutorialScreen.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "game/core/GameManager.h"
#include "game/core/SoundEngine.h"
#include "game/player/ControllerRotationAreaUI.h"
#include "game/player/Inputs.h"
#include "game/player/PlayerInputSystem.h"

ENGINE_REGISTER_COMPONENT(ControlsTutorialScreen);

void ControlsTutorialScreen::Reflect(engine::TypeBuilder<ControlsTutorialScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("MoveScreen", &ControlsTutorialScreen::MoveScreen);
    t.Field("DragScreen", &ControlsTutorialScreen::DragScreen);
    t.Field("infoTime", &ControlsTutorialScreen::infoTime);
}

void ControlsTutorialScreen::Show() {
    shown = true;
    BaseUIScreen::Show();
    if (DragScreen) DragScreen->SetActive(true);
    if (MoveScreen) MoveScreen->SetActive(false);
    engine::Ref<ControlsTutorialScreen> self(this);
    ControllerRotationAreaUI::e_OnPlayerRotationControllerDrag.Subscribe(this, [self](glm::vec2 d) {
        if (self) self->OnDragged(d);
    });
}

// Only the first look counts. Without the state check a continuing drag would keep resetting
// startTime and the timer would not run out.
void ControlsTutorialScreen::OnDragged(glm::vec2) {
    if (state != ControlsTutorialState::NONE) return;
    state = ControlsTutorialState::DRAG;
    startTime = engine::Time::time;
}

void ControlsTutorialScreen::Update() {
    if (!shown) return;
    PlayerInputSystem* input = PlayerInputSystem::Instance;
    if (state == ControlsTutorialState::NONE && input && input->Inputs) {
        // The look the player really uses counts too: with two joysticks, a mouse or a gamepad
        // the drag area never sees a finger, and the lesson would wait for ever.
        engine::InputAction* rotate = input->Inputs->Rotate();
        if (rotate && glm::length(rotate->ReadValue<glm::vec2>()) > 0.f) OnDragged({});
    }
    // With infoTime 1 and a first look at time 5, the walk panel appears on the first update after
    // time 6. Movement made before then is not counted.
    if (state == ControlsTutorialState::DRAG && engine::Time::time - startTime > infoTime) {
        state = ControlsTutorialState::MOVE;
        ControllerRotationAreaUI::e_OnPlayerRotationControllerDrag.UnsubscribeAll(this);
        if (SoundEngine* sound = SoundEngine::Instance) sound->PlayUIClip(UIClipType::NOTIFICATION);
        if (DragScreen) DragScreen->SetActive(false);
        if (MoveScreen) MoveScreen->SetActive(true);
    } else if (state == ControlsTutorialState::MOVE && input && glm::length(input->GetPlayerMovementInput()) > 0.f) {
        // DONE matches no branch above, so later frames cannot start the coroutine again.
        state = ControlsTutorialState::DONE;
        StartCoroutine(FinishAfterInfo());
    }
}

engine::Routine ControlsTutorialScreen::FinishAfterInfo() {
    co_await engine::WaitForSeconds{infoTime};
    Hide();
    if (GameManager* game = GameManager::Instance) game->ShowTutorial();
}
