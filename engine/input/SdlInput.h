#pragma once
#include <glm/vec2.hpp>

namespace engine {

class InputSystem;

// Writes the window's SDL events into the input devices: keys, mouse moves, buttons and wheel,
// fingers (by finger id), game controller sticks and buttons. `windowSize` is the window's size
// in the units of its mouse events; positions come out in screen pixels (Screen::size(), origin
// bottom-left).
class SdlInput {
public:
    static void HandleEvent(InputSystem& input, const void* sdlEvent, glm::vec2 windowSize);
};

}  // namespace engine
