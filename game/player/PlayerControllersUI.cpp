/*
 * Switches between two groups of on-screen controls so that they match the look style. A style
 * change arrives through the static event subscribed in Awake, while OnPlayerObjectStateChanged
 * reads the style from the input system and can also hide both groups.
 */
#include "game/player/PlayerControllersUI.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerInputSystem.h"

ENGINE_REGISTER_COMPONENT(PlayerControllersUI);

void PlayerControllersUI::Reflect(engine::TypeBuilder<PlayerControllersUI>& t) {
    t.Field("_standardControllersGroup", &PlayerControllersUI::_standardControllersGroup);
    t.Field("_alternativeControllersGroup", &PlayerControllersUI::_alternativeControllersGroup);
}

void PlayerControllersUI::Awake() {
    // Bound to this object, so the subscription ends when it is destroyed.
    PlayerInputSystem::e_OnControllerTypeChanged.Subscribe(this, [this](bool alt) { OnControllerTypeChanged(alt); });
}

void PlayerControllersUI::OnControllerTypeChanged(bool alternative) {
    if (_standardControllersGroup) _standardControllersGroup->SetActive(!alternative);
    if (_alternativeControllersGroup) _alternativeControllersGroup->SetActive(alternative);
}

void PlayerControllersUI::OnPlayerObjectStateChanged(bool enabled) {
    // Without an input system the standard group is the one shown. When enabled is false both
    // conditions fail, so both groups are hidden whatever the style.
    PlayerInputSystem* input = PlayerInputSystem::Instance;
    const bool alternative = input && input->IsAlternativeRotationControllerEnabled;
    if (_standardControllersGroup) _standardControllersGroup->SetActive(enabled && !alternative);
    if (_alternativeControllersGroup) _alternativeControllersGroup->SetActive(enabled && alternative);
}
