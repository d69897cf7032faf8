#pragma once
#include <glm/vec2.hpp>

namespace engine {

// The size of the screen (or window) in pixels, shared with the cameras (Camera::SetScreenSize
// sets the same size). The window program sets it from its drawable size; headless runs keep
// the default of 1280 x 720. A zero size (a minimised window) is ignored.
class Screen {
public:
    static int width();
    static int height();
    static glm::vec2 size() { return {float(width()), float(height())}; }
    static void SetSize(int width, int height);
};

}  // namespace engine
