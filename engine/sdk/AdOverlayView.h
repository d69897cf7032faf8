#pragma once
#include <glm/glm.hpp>

namespace engine {

class World;

// Draws the desktop advertising service's advert, while one shows, over the whole window, with a
// countdown, a link button (counts as a click) and a close button. Call it from the window's
// interface drawing; it draws nothing when no advert shows.
class AdOverlayView {
public:
    static void Draw(World& world, glm::ivec2 size);
};

}  // namespace engine
