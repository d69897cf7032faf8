/*
 * Gathers movement and look input for the player and decides each frame whether the mouse is
 * captured. Movement and the standard look are read straight from the input actions when asked
 * for. Drags on the rotation area arrive as events instead and are blended into
 * customPlayerRotation, which waits there until the alternative style reads and empties it. Awake
 * has to load the actions first; until then both reads give zero.
 */
#include "game/player/PlayerInputSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerManager.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerObject.h"
#include "game/ui/ActionsScreen.h"
#include "game/ui/DayEndScreen.h"
#include "game/ui/DialogScreen.h"
#include "game/ui/FuelingScreen.h"
#include "game/ui/GiveChangeScreen.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/TerminalScreen.h"
#include "game/ui/WarehouseScreen.h"
#include "game/ui/MainUIManager.h"
#include "game/player/ControllerRotationAreaUI.h"

ENGINE_REGISTER_COMPONENT(PlayerInputSystem);

void PlayerInputSystem::Reflect(engine::TypeBuilder<PlayerInputSystem>& t) {
    t.Field("baseRotationAngle", &PlayerInputSystem::baseRotationAngle);
    t.Field("DragRotationFactor", &PlayerInputSystem::DragRotationFactor);
}

void PlayerInputSystem::Awake() {
    Singleton<PlayerInputSystem>::Awake();
    // A duplicate that did not become the instance loads no actions; OnDestroy makes the same
    // test, so its removal leaves the live input and the cursor alone.
    if (!IsInstance()) return;
    Inputs = ::Inputs::LoadDefault();
    HandleInputs(true);
}

void PlayerInputSystem::Start() {
    ControllerRotationAreaUI::e_OnPlayerRotationControllerDrag.Subscribe(
        this, [this](glm::vec2 delta) { OnPlayerRotationControllerDrag(delta); });
}

void PlayerInputSystem::OnDestroy() {
    if (!IsInstance()) return;
    HandleInputs(false);
    engine::Cursor::lockState = engine::CursorLockMode::None;
}

void PlayerInputSystem::Update() {
    // Set again every frame, so a panel that opens or closes needs no cursor code of its own.
    engine::Cursor::lockState = WantsMouseCaptured() ? engine::CursorLockMode::Locked : engine::CursorLockMode::None;
}

// Capture needs every condition to hold, and a missing manager, player or screen counts as a no.
// The mouse therefore stays free while the scene is still being set up.
bool PlayerInputSystem::WantsMouseCaptured() const {
    if (engine::Input::GetKey(engine::Key::LeftAlt)) return false;
    InteractionSystem* hands = InteractionSystem::Instance;
    if (!hands || hands->inputLocked || !hands->aimShowing) return false;
    PlayerManager* players = PlayerManager::Instance;
    PlayerObject* player = players ? players->PlayerObject() : nullptr;
    if (!player || player->inputLocked) return false;
    GameManager* game = GameManager::Instance;
    MainUIManager* hub = game ? game->mainUIManager.Get() : nullptr;
    // Compared by identity: any current screen other than the actions screen frees the pointer.
    // The loop that follows covers panels that can be visible while the actions screen is still
    // current.
    if (!hub || !hub->CurrentScreen || hub->CurrentScreen.Get() != hub->ActionsScreen.Get()) return false;
    // Panels over the game that are answered with the pointer.
    for (BaseUIScreen* panel : {static_cast<BaseUIScreen*>(hub->SettingsScreen.Get()),
                                static_cast<BaseUIScreen*>(hub->WelcomeScreen.Get()),
                                static_cast<BaseUIScreen*>(hub->DayEndScreen.Get()),
                                static_cast<BaseUIScreen*>(hub->DialogScreen.Get()),
                                static_cast<BaseUIScreen*>(hub->WarehouseScreen.Get()),
                                static_cast<BaseUIScreen*>(hub->GiveChangeScreen.Get()),
                                static_cast<BaseUIScreen*>(hub->TerminalScreen.Get()),
                                // The fueling game's hold and finish buttons.
                                static_cast<BaseUIScreen*>(hub->FuelingScreen.Get()),
                                // The computer opened over the game (the bank button, a cistern).
                                static_cast<BaseUIScreen*>(hub->ShopScreen.Get())})
        if (panel && panel->IsVisible()) return false;
    // The found object is kept, so the search by name is repeated only while there is none. The
    // member is mutable because this const method fills it.
    if (!consentPanel_) consentPanel_ = engine::GameObject::Find("GDPR/GDPRParent");
    if (consentPanel_ && consentPanel_->activeInHierarchy()) return false;
    return true;
}

void PlayerInputSystem::HandleInputs(bool enabled) {
    if (!Inputs) return;
    if (enabled) Inputs->Enable();
    else Inputs->Disable();
}

glm::vec2 PlayerInputSystem::GetPlayerMovementInput() {
    engine::InputAction* move = Inputs ? Inputs->Move() : nullptr;
    return move ? move->ReadValue<glm::vec2>() : glm::vec2(0.f);
}

glm::vec2 PlayerInputSystem::GetPlayerRotationInput() {
    engine::InputAction* rotate = Inputs ? Inputs->Rotate() : nullptr;
    const glm::vec2 look = rotate ? rotate->ReadValue<glm::vec2>() : glm::vec2(0.f);
    if (IsAlternativeRotationControllerEnabled) {
        // The styles choose between touch controls only: a desktop player's mouse and a gamepad's
        // stick look in either, or a player with the default drag style could not look at all.
        const glm::vec2 value = customPlayerRotation + look;
        // Reading consumes the drag, so this method should be called once per frame: a second call
        // would return only the action's look. Without the reset, one swipe would keep turning the
        // player after the finger stopped.
        customPlayerRotation = glm::vec2(0.f);
        return value;
    }
    return look;
}

void PlayerInputSystem::ChangeControllerType(bool alternate) {
    // Stored before the event goes out, so a listener that asks this object for the style sees the
    // new one.
    IsAlternativeRotationControllerEnabled = alternate;
    e_OnControllerTypeChanged.Invoke(alternate);
}

void PlayerInputSystem::OnPlayerRotationControllerDrag(glm::vec2 delta) {
    // Moves halfway to the scaled delta on each event, which smooths jerky drags. With factors 1
    // and 1.3, a delta of 10 aims at 13: starting from 0, the first event gives 6.5 and a second
    // equal one, before any read, gives 9.75.
    customPlayerRotation += (delta * innerRotationFactor * DragRotationFactor - customPlayerRotation) * 0.5f;
}
