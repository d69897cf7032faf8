#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

// One control of a device (a key, a button, a stick, a position). Every control holds a 2D
// value: buttons and keys use x (0 or 1), sticks and positions use both axes. A change stamps
// the control with a global serial, so pass-through actions can tell which control moved last.
class InputControl {
public:
    glm::vec2 value() const { return value_; }
    float x() const { return value_.x; }
    std::uint64_t changeSerial() const { return serial_; }

    // Button view: a control counts as pressed above half way.
    bool isPressed() const { return value_.x > 0.5f || value_.x < -0.5f; }
    bool wasPressedThisFrame() const { return pressedThisFrame_; }
    bool wasReleasedThisFrame() const { return releasedThisFrame_; }

    void Write(glm::vec2 v);
    void Write(float v) { Write(glm::vec2(v, 0.f)); }

    // Frame boundary: a press and release between two frames still reads as pressed and
    // released in the next frame, so a quick tap is never lost.
    void Latch();

    static std::uint64_t NextSerial();
    // The stamp of the latest change of any control: nothing changed while it stays the same.
    static std::uint64_t LastSerial();

private:
    glm::vec2 value_{0.f, 0.f};
    std::uint64_t serial_ = 0;
    bool pressedSinceLatch_ = false;
    bool releasedSinceLatch_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

}  // namespace engine
