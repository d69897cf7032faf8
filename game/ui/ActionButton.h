#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/localization/LocalizedString.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Text;
}
class ActionData;

// One HUD action button: shows its action's label in the player's language and performs the
// action when pressed (or when its desktop key is pressed).
class ActionButton : public engine::Behaviour {
    ENGINE_COMPONENT(ActionButton)
public:
    static void Reflect(engine::TypeBuilder<ActionButton>& t);

    engine::Ref<engine::Text> ActionName;
    ActionData* CurrentAction = nullptr;
    engine::LocalizedString localizedAction;
    // The input action that presses this button ("HUD/Action1" of the player's input actions,
    // bound to a number key); empty for none.
    std::string inputAction;

    void Awake() override;
    void Update() override;
    void Init(ActionData* act);
    void ChangedValue(const std::string& s);
    void PerformAction();

private:
    bool keyWasDown_ = false;
};
