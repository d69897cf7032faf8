/*
 * Keeps the controls in a map keyed by name and hands out pointers into it. Inserting into a
 * std::map never moves existing entries, and both the cached slots and the list walked by the
 * latch depend on that; a container that relocates its elements would leave them dangling.
 */
#include "engine/input/InputDevice.h"

namespace engine {

const InputControl* InputDevice::FindControl(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

InputControl& InputDevice::GetOrAddControl(std::string_view name) {
    auto it = controls_.find(name);
    if (it == controls_.end()) {
        it = controls_.emplace(std::string(name), InputControl{}).first;
        inOrder_.push_back(&it->second);
    }
    return it->second;
}

// A new slot's seenCount is the largest size_t, so the first call searches; after a miss, only a
// change in the count causes another search.
const InputControl* InputDevice::FindControl(std::string_view name, ControlSlot& slot) const {
    // Controls are never removed: one found stays valid.
    if (!slot.control && slot.seenCount != controls_.size()) {
        slot.control = FindControl(name);
        slot.seenCount = controls_.size();
    }
    return slot.control;
}

glm::vec2 InputDevice::ReadControl(std::string_view name, ControlSlot& slot) const {
    const InputControl* c = FindControl(name, slot);
    return c ? c->value() : glm::vec2(0.f);
}

InputControl& InputDevice::GetOrAddControl(std::string_view name, InputControl*& slot) {
    if (!slot) slot = &GetOrAddControl(name);
    return *slot;
}

glm::vec2 InputDevice::ReadControl(std::string_view name) const {
    const InputControl* c = FindControl(name);
    return c ? c->value() : glm::vec2(0.f);
}

void InputDevice::Latch() {
    for (InputControl* control : inOrder_) control->Latch();
}

void InputDevice::Reset() {
    // Writes zeros instead of clearing the map, which keeps pointers held elsewhere valid.
    for (auto& [name, control] : controls_) control.Write(glm::vec2(0.f));
}

}  // namespace engine
