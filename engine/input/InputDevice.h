#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/InputControl.h"

namespace engine {

// A virtual input device ("Keyboard", "Mouse", "Gamepad", "Touchscreen"). The window program
// writes it from the platform's events, tests and on-screen controls write it directly. Controls
// are addressed by name ("w", "leftStick", "position"); writing an unknown name creates it, so an
// on-screen control may drive any control path.
class InputDevice {
public:
    explicit InputDevice(std::string layout) : layout_(std::move(layout)) {}
    virtual ~InputDevice() = default;
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    const std::string& layout() const { return layout_; }

    // Null when the device has no such control yet.
    const InputControl* FindControl(std::string_view name) const;
    InputControl& GetOrAddControl(std::string_view name);

    void WriteControl(std::string_view name, glm::vec2 value) { GetOrAddControl(name).Write(value); }
    glm::vec2 ReadControl(std::string_view name) const;
    // How many controls the device has; controls are never removed, so a found control stays
    // valid and a missing one can only appear when this grows.
    std::size_t controlCount() const { return controls_.size(); }

    // Called once per frame by the input system before anything reads the device.
    virtual void Latch();
    // Everything back to rest (all controls zero).
    virtual void Reset();

protected:
    // A control the device reads every frame, found by name once (and looked for again only
    // when controls were added while it was missing).
    struct ControlSlot {
        const InputControl* control = nullptr;
        std::size_t seenCount = static_cast<std::size_t>(-1);
    };
    const InputControl* FindControl(std::string_view name, ControlSlot& slot) const;
    glm::vec2 ReadControl(std::string_view name, ControlSlot& slot) const;
    // A control the device writes every frame, made and found by name once.
    InputControl& GetOrAddControl(std::string_view name, InputControl*& slot);

private:
    std::string layout_;
    std::map<std::string, InputControl, std::less<>> controls_;
    // The same controls in the order they were made (the latch walks these).
    std::vector<InputControl*> inOrder_;
};

}  // namespace engine
