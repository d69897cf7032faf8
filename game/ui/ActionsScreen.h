#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/BaseUIScreen.h"

class ActionData;
class ActionButton;

// The in-game HUD: one button per action the held or focused object offers, and the end-day
// button.
class ActionsScreen : public BaseUIScreen {
    ENGINE_COMPONENT(ActionsScreen)
public:
    static void Reflect(engine::TypeBuilder<ActionsScreen>& t);

    // Holds the buttons; hidden when no action is offered.
    engine::Ref<engine::GameObject> ActionContainer;
    // As many actions show at once as there are buttons.
    std::vector<engine::Ref<ActionButton>> ActionButtons;
    engine::Ref<engine::GameObject> EndDayAction;

    // Null hides the action bar.
    void ShowActions(const std::vector<ActionData*>* actions);
    void ShowEndDay(bool flag);
};
