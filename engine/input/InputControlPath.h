#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A device control path such as "<Gamepad>/leftStick" or "<Touchscreen>/primaryTouch/position":
// the device layout in angle brackets, then the control name.
struct InputControlPath {
    std::string layout;
    std::string control;

    // Nothing when the text is not of that form.
    static std::optional<InputControlPath> Parse(std::string_view path);
};

}  // namespace engine
