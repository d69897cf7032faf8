#include "game/player/PlayerInputSystem.h"

#include "engine/input/InputAction.h"
#include "game/player/ControllerRotationAreaUI.h"

ENGINE_REGISTER_COMPONENT(PlayerInputSystem);

void PlayerInputSystem::Reflect(engine::TypeBuilder<PlayerInputSystem>& t) {
    t.Field("baseRotationAngle", &PlayerInputSystem::baseRotationAngle);
    t.Field("DragRotationFactor", &PlayerInputSystem::DragRotationFactor);
}

void PlayerInputSystem::Awake() {
    Singleton<PlayerInputSystem>::Awake();
    if (!IsInstance()) return;
    Inputs = ::Inputs::LoadDefault();
    HandleInputs(true);
}

void PlayerInputSystem::Start() {
    ControllerRotationAreaUI::e_OnPlayerRotationControllerDrag.Subscribe(
        this, [this](glm::vec2 delta) { OnPlayerRotationControllerDrag(delta); });
}

void PlayerInputSystem::OnDestroy() {
    if (IsInstance()) HandleInputs(false);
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
    if (IsAlternativeRotationControllerEnabled) {
        const glm::vec2 value = customPlayerRotation;
        customPlayerRotation = glm::vec2(0.f);
        return value;
    }
    engine::InputAction* rotate = Inputs ? Inputs->Rotate() : nullptr;
    return rotate ? rotate->ReadValue<glm::vec2>() : glm::vec2(0.f);
}

void PlayerInputSystem::ChangeControllerType(bool alternate) {
    IsAlternativeRotationControllerEnabled = alternate;
    e_OnControllerTypeChanged.Invoke(alternate);
}

void PlayerInputSystem::OnPlayerRotationControllerDrag(glm::vec2 delta) {
    customPlayerRotation += (delta * innerRotationFactor * DragRotationFactor - customPlayerRotation) * 0.5f;
}
