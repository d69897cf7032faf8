#include "game/ui/ActionsScreen.h"

ENGINE_REGISTER_COMPONENT(ActionsScreen);

void ActionsScreen::Reflect(engine::TypeBuilder<ActionsScreen>& t) {
    t.Inherit<BaseUIScreen>();
    t.Field("EndDayButton", &ActionsScreen::EndDayButton);
    t.Field("ActionButtons", &ActionsScreen::ActionButtons);
}
void ActionsScreen::ShowActions(const std::vector<ActionData*>* actions) { actionsShown = actions != nullptr; }
