#pragma once
#include <vector>

#include "engine/input/InputDevice.h"
#include "engine/input/RawPointerEvent.h"

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// Controls: "position", "delta" (movement this frame), "capturedDelta" (movement this frame
// while the window holds the mouse), "leftButton", "rightButton",
// "middleButton", "scroll". The left button is the mouse's pointer for the interface.
class Mouse : public InputDevice {
public:
    Mouse() : InputDevice("Mouse") {}

    void SetPosition(glm::vec2 screenPosition);
    // Motion while the window holds the mouse (Cursor locked): counted in "delta" and
    // "capturedDelta", the position stays where it is.
    void MoveCaptured(glm::vec2 delta);
    void Press(MouseButton button);
    void Release(MouseButton button);
    void Scroll(glm::vec2 amount);

    glm::vec2 position() const { return ReadControl("position", positionSlot_); }
    glm::vec2 delta() const { return frameDelta_; }
    glm::vec2 scroll() const { return ReadControl("scroll", scrollSlot_); }
    bool IsPressed(MouseButton button) const;
    bool WasPressedThisFrame(MouseButton button) const;
    bool WasReleasedThisFrame(MouseButton button) const;

    void Latch() override;
    std::vector<RawPointerEvent> TakePointerEvents();

private:
    static const char* ButtonName(MouseButton button);
    const InputControl* Button(MouseButton button) const;
    glm::vec2 pendingDelta_{0.f};
    glm::vec2 pendingCaptured_{0.f};
    glm::vec2 frameDelta_{0.f};
    glm::vec2 pendingScroll_{0.f};
    std::vector<RawPointerEvent> events_;
    // The controls read or written every frame, found by name once.
    mutable ControlSlot positionSlot_, scrollSlot_, buttonSlots_[3];
    InputControl* deltaControl_ = nullptr;
    InputControl* capturedControl_ = nullptr;
    InputControl* scrollControl_ = nullptr;
};

}  // namespace engine
