#pragma once
#include <string>

#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/ActionType.h"

// One action as the player sees it: its type and the string-table key of its label, shown on the
// HUD action buttons and on the interaction line.
class ActionData : public engine::Asset {
    ENGINE_ASSET(ActionData)
public:
    ::ActionType actionType = ::ActionType::PICK_UP;
    std::string actionName = "Pick up";

    static void Reflect(engine::TypeBuilder<ActionData>& t);

    ::ActionType ActionType() const { return actionType; }
    const std::string& ActionName() const { return actionName; }
};
