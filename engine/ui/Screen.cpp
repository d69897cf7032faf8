#include "engine/ui/Screen.h"

#include "engine/render/Camera.h"

namespace engine {

// One screen size for the cameras and the interface: the cameras keep it.
int Screen::width() { return Camera::screenWidth(); }
int Screen::height() { return Camera::screenHeight(); }
void Screen::SetSize(int w, int h) { Camera::SetScreenSize(w, h); }

}  // namespace engine
