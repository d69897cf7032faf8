#pragma once
#include "engine/input/InputDevice.h"

namespace engine {

// Controls: "leftStick", "rightStick" (each axis -1..1), "leftTrigger", "rightTrigger",
// "buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "start", "select", "dpad".
class Gamepad : public InputDevice {
public:
    Gamepad() : InputDevice("Gamepad") {}

    void SetLeftStick(glm::vec2 v) { WriteControl("leftStick", v); }
    void SetRightStick(glm::vec2 v) { WriteControl("rightStick", v); }
    void SetButton(std::string_view control, bool down) { WriteControl(control, glm::vec2(down ? 1.f : 0.f, 0.f)); }

    glm::vec2 leftStick() const { return ReadControl("leftStick", leftSlot_); }
    glm::vec2 rightStick() const { return ReadControl("rightStick", rightSlot_); }
    glm::vec2 dpad() const { return ReadControl("dpad", dpadSlot_); }
    // Null until the pad has reported the button.
    const InputControl* buttonSouth() const { return FindControl("buttonSouth", southSlot_); }

private:
    // Read every frame by the interface's navigation: found by name once.
    mutable ControlSlot leftSlot_, rightSlot_, dpadSlot_, southSlot_;
};

}  // namespace engine
