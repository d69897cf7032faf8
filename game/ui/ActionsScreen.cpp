/*
 * Fits a list of actions of any length to a fixed set of buttons, showing and initialising those
 * that have an action and hiding the rest; the end-day button is switched separately.
 */
#include "game/ui/ActionsScreen.h"

#include "game/ui/ActionButton.h"

ENGINE_REGISTER_COMPONENT(ActionsScreen);

void ActionsScreen::Reflect(engine::TypeBuilder<ActionsScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("ActionContainer", &ActionsScreen::ActionContainer);
    t.Field("ActionButtons", &ActionsScreen::ActionButtons);
    t.Field("EndDayAction", &ActionsScreen::EndDayAction);
}

void ActionsScreen::ShowActions(const std::vector<ActionData*>* actions) {
    if (!actions) {
        if (ActionContainer) ActionContainer->SetActive(false);
        return;
    }
    if (ActionContainer) ActionContainer->SetActive(true);
    for (std::size_t i = 0; i < ActionButtons.size(); ++i) {
        ActionButton* button = ActionButtons[i].Get();
        if (!button) continue;
        // Action i belongs to button i. With 4 buttons and 2 actions, buttons 2 and 3 are hidden;
        // with 6 actions the last two are not shown. A null action hides its button without
        // shifting the later ones.
        const bool used = i < actions->size() && (*actions)[i];
        button->gameObject()->SetActive(used);
        if (used) button->Init((*actions)[i]);
    }
}

void ActionsScreen::ShowEndDay(bool flag) {
    if (EndDayAction) EndDayAction->SetActive(flag);
}
