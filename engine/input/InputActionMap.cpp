/*
 * Stores a map's actions and switches them together. There is no separate flag for the map:
 * enabled() is true as soon as one action is on, and false for an empty map.
 */
#include "engine/input/InputActionMap.h"

namespace engine {

InputAction* InputActionMap::FindAction(std::string_view key) const {
    for (auto& a : actions_)
        if (a->name() == key || (!a->id().empty() && a->id() == key)) return a.get();
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : actions_) a->Enable();
}
void InputActionMap::Disable() {
    for (auto& a : actions_) a->Disable();
}
bool InputActionMap::enabled() const {
    for (auto& a : actions_)
        if (a->enabled()) return true;
    return false;
}

// The new action starts disabled, even in a map enabled earlier. Its address stays valid as the
// list grows, since the list holds pointers.
InputAction& InputActionMap::AddAction(std::string name, std::string id, InputActionType type,
                                       std::string expectedControlType) {
    actions_.push_back(std::make_unique<InputAction>(this, std::move(name), std::move(id), type,
                                                     std::move(expectedControlType)));
    return *actions_.back();
}

}  // namespace engine
