#pragma once

namespace engine {

enum class CursorLockMode { None, Locked };

// Whether the window holds the mouse for looking around. While locked the pointer stays at the
// screen's centre and the mouse's motion reaches the game only as "<Mouse>/capturedDelta".
// Set by the game; the window program applies it when it handles its events.
struct Cursor {
    static inline CursorLockMode lockState = CursorLockMode::None;
    static bool locked() { return lockState == CursorLockMode::Locked; }
};

}  // namespace engine
