#pragma once
#include <glm/vec2.hpp>

#include "engine/input/Key.h"

namespace engine {

// Plain queries on the current world's devices, as game code asks them each frame.
// Button 0 is the primary pointer (the mouse's left button or the first finger).
class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer's screen position in pixels (origin bottom-left).
    static glm::vec2 mousePosition();
    static int touchCount();
};

}  // namespace engine
