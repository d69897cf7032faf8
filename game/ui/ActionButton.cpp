#include "game/ui/ActionButton.h"

#include "engine/core/Log.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/player/ActionData.h"
#include "game/player/InteractionSystem.h"
#include "game/player/PlayerInputSystem.h"

ENGINE_REGISTER_COMPONENT(ActionButton);

void ActionButton::Reflect(engine::TypeBuilder<ActionButton>& t) {
    t.Field("ActionName", &ActionButton::ActionName);
    t.Field("inputAction", &ActionButton::inputAction);
    t.Method("PerformAction", &ActionButton::PerformAction);
}

void ActionButton::Awake() {
    // One reference, retargeted by Init: a new reference per Init would leave the old ones
    // subscribed, and after a language change they would write other actions' labels here.
    localizedAction.StringChanged.Subscribe(this, [this](const std::string& s) { ChangedValue(s); });
}

void ActionButton::Init(ActionData* act) {
    CurrentAction = act;
    if (!act) return;
    localizedAction.SetReference(LocalizationManager::LocalizationTable, act->actionName);
    ChangedValue(localizedAction.GetLocalizedString());
}

void ActionButton::ChangedValue(const std::string& s) {
    if (ActionName) ActionName->SetText(s);
}

void ActionButton::PerformAction() {
    if (!CurrentAction) return;
    engine::Log::Info(std::string("PRessed action ") + ActionTypeName(CurrentAction->actionType));
    if (InteractionSystem* hands = InteractionSystem::Instance) hands->PerformAction(CurrentAction->actionType);
}

void ActionButton::Update() {
    if (inputAction.empty()) return;
    PlayerInputSystem* input = PlayerInputSystem::Instance;
    engine::InputAction* action = input && input->Inputs ? input->Inputs->asset()->FindAction(inputAction) : nullptr;
    if (!action) return;
    const bool down = action->IsPressed();
    // A key tapped between two frames is up again when the frame looks: it still counts.
    const bool pressed = !keyWasDown_ && (down || action->WasPressedThisFrame());
    keyWasDown_ = down;
    if (pressed) PerformAction();
}
