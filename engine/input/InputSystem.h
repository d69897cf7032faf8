#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/Finger.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/RawPointerEvent.h"
#include "engine/input/Touchscreen.h"

namespace engine {

// The world's input devices and the per-frame view of them. Devices may be written at any
// time (by the window program's event pump, by tests, by on-screen controls); at the start of
// each frame the system latches them, so every reader in a frame sees the same state, and it
// raises the multi-touch finger events of that frame in the order they happened.
class InputSystem : public WorldSystem {
public:
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The system of the current world; without a world, the one last made on its own (tools
    // and tests of the devices alone). Null when there is neither.
    static InputSystem* Current();

    // Before the interface's event system and every component.
    int Order() const override { return -100; }
    void BeginFrame(float unscaledDeltaTime) override;

    Keyboard& keyboard() { return keyboard_; }
    Mouse& mouse() { return mouse_; }
    Gamepad& gamepad() { return gamepad_; }
    Touchscreen& touchscreen() { return touchscreen_; }

    // "Keyboard", "Mouse", "Gamepad", "Touchscreen"; "Pointer" is the mouse or the touchscreen,
    // whichever was used last. Null for any other layout.
    InputDevice* FindDevice(std::string_view layout);

    // On-screen controls send their values through these. A path that is not of the form
    // "<Device>/control" or names no device is logged once and ignored.
    bool WriteControl(std::string_view path, glm::vec2 value);
    glm::vec2 ReadControl(std::string_view path);

    // Latches the devices once per frame number; later calls with the same number do nothing.
    void LatchFrame(std::int64_t frame);
    // Latches unconditionally (headless tools without a frame counter).
    void Latch();

    // The pointer changes of this frame in order (mouse and fingers), for the interface's
    // event system.
    const std::vector<RawPointerEvent>& pointerEventsThisFrame() const { return frameEvents_; }

    // The primary pointer: the mouse's left button or the first finger down.
    bool primaryPointerDown() const { return pointerDown_; }
    bool primaryPointerHeld() const { return pointerHeld_; }
    bool primaryPointerUp() const { return pointerUp_; }
    glm::vec2 pointerPosition() const { return pointerPosition_; }

    // Multi-touch finger events are raised only while switched on; each EnableFingerEvents
    // needs its own DisableFingerEvents.
    void EnableFingerEvents() { ++fingerEventUsers_; }
    void DisableFingerEvents() {
        if (fingerEventUsers_ > 0) --fingerEventUsers_;
    }
    bool fingerEventsEnabled() const { return fingerEventUsers_ > 0; }
    Event<const Finger&> onFingerDown;
    Event<const Finger&> onFingerMove;
    Event<const Finger&> onFingerUp;

    // Distinguishes systems (a new world gets a new one), so bound actions know when to
    // look their controls up again.
    std::uint64_t serial() const { return serial_; }

private:
    void ApplyPrimaryPointer(const RawPointerEvent& e);
    void RaiseFingerEvent(const RawPointerEvent& e);

    Keyboard keyboard_;
    Mouse mouse_;
    Gamepad gamepad_;
    Touchscreen touchscreen_;
    std::uint64_t serial_;
    std::int64_t latchedFrame_ = -1;
    std::vector<RawPointerEvent> frameEvents_;
    bool lastPointerWasTouch_ = false;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    int pointerFinger_ = -1;
    glm::vec2 pointerPosition_{0.f};
    int fingerEventUsers_ = 0;
    std::vector<std::string> badPathsLogged_;
};

}  // namespace engine
