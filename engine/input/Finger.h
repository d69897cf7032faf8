#pragma once
#include <glm/vec2.hpp>

namespace engine {

// A finger on the touchscreen as the multi-touch finger events report it.
struct Finger {
    int index = 0;  // the finger id given by the device
    glm::vec2 screenPosition{0.f, 0.f};
    glm::vec2 startScreenPosition{0.f, 0.f};
    bool isActive = false;
};

}  // namespace engine
