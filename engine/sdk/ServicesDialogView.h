#pragma once
#include <glm/glm.hpp>

namespace engine {

class World;

// Draws the desktop test store's purchase confirmation and the review prompt, while either is
// open, as a dialog in the middle of the window. Call it from the window's interface drawing.
class ServicesDialogView {
public:
    static void Draw(World& world, glm::ivec2 size);
    // True while a dialog wants the pointer (the world must not take the clicks meanwhile).
    static bool Showing(World& world);
};

}  // namespace engine
