/*
 * Stamps value changes from one counter shared by all controls, and gathers presses and releases
 * until Latch publishes them for a frame.
 */
#include "engine/input/InputControl.h"

namespace engine {

namespace {
std::uint64_t g_serial = 0;
}

std::uint64_t InputControl::NextSerial() { return ++g_serial; }
std::uint64_t InputControl::LastSerial() { return g_serial; }

void InputControl::Write(glm::vec2 v) {
    // Rewriting the same value leaves the serial alone, which keeps actions' cached values valid.
    if (v == value_) return;
    const bool was = isPressed();
    value_ = v;
    serial_ = NextSerial();
    const bool now = isPressed();
    if (now && !was) pressedSinceLatch_ = true;
    if (!now && was) releasedSinceLatch_ = true;
}

void InputControl::Latch() {
    // Replaces the previous frame's flags, so a second call straight after would erase them.
    pressedThisFrame_ = pressedSinceLatch_;
    releasedThisFrame_ = releasedSinceLatch_;
    pressedSinceLatch_ = false;
    releasedSinceLatch_ = false;
}

}  // namespace engine
