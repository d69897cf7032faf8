#include "engine/input/InputDevice.h"

namespace engine {

const InputControl* InputDevice::FindControl(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : &it->second;
}

InputControl& InputDevice::GetOrAddControl(std::string_view name) {
    auto it = controls_.find(name);
    if (it == controls_.end()) it = controls_.emplace(std::string(name), InputControl{}).first;
    return it->second;
}

glm::vec2 InputDevice::ReadControl(std::string_view name) const {
    const InputControl* c = FindControl(name);
    return c ? c->value() : glm::vec2(0.f);
}

void InputDevice::Latch() {
    for (auto& [name, control] : controls_) control.Latch();
}

void InputDevice::Reset() {
    for (auto& [name, control] : controls_) control.Write(glm::vec2(0.f));
}

}  // namespace engine
