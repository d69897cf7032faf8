/*
 * Accepts the window and leaves it as it is.
 */
#include "GameProgram.h"
#include "engine/window/Window.h"

void GameProgram::WireWindow(engine::Window& window) {
    (void)window;
}
