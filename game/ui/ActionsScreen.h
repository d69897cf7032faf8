#pragma once
#include <vector>
#include "engine/core/GameObject.h"

#include "game/ui/BaseUIScreen.h"

class ActionData;

// Not built yet: the in-game HUD with the action buttons and the end-day button. Stands in as an empty
// view that remembers whether an action bar was asked for.
class ActionsScreen : public BaseUIScreen {
    ENGINE_COMPONENT(ActionsScreen)
public:
    static void Reflect(engine::TypeBuilder<ActionsScreen>& t);
    engine::Ref<engine::GameObject> EndDayButton;
    std::vector<engine::Ref<engine::GameObject>> ActionButtons;
    // Null hides the action bar.
    void ShowActions(const std::vector<ActionData*>* actions);
    bool actionsShown = false;
};
