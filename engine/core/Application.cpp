/*
 * Holds the quit request and passes on pause and focus changes. Repeating the current state
 * returns early, and the new state is stored before anyone is told, so handlers already read the
 * new value.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace engine {
namespace {
bool g_quitting = false;
}

void Application::Quit() { g_quitting = true; }
bool Application::IsQuitting() { return g_quitting; }
void Application::ResetQuit() { g_quitting = false; }

void Application::SetPaused(bool paused) {
    if (isPaused == paused) return;
    isPaused = paused;
    OnApplicationPause.Invoke(paused);
}

void Application::SetFocus(World& world, bool focused) {
    if (isFocused == focused) return;
    isFocused = focused;
    world.SetFocus(focused);
}

void Application::Shutdown(World& world) {
    // Focus that was already lost is not reported twice.
    if (isFocused) SetFocus(world, false);
}

}  // namespace engine
