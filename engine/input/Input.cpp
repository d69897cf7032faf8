/*
 * Answers each query from the current input system, asking it anew on every call. With no current
 * system, buttons and keys read as up, the position as (0, 0) and the touch count as 0. Button 0
 * goes to the system's primary pointer, the others straight to the mouse.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
InputSystem* Sys() { return InputSystem::Current(); }
// Callers handle 0 before coming here; 1 is the right button and every other number reads as the
// middle one.
MouseButton Button(int b) { return b == 1 ? MouseButton::Right : MouseButton::Middle; }
}  // namespace

bool Input::GetKey(Key key) { return Sys() && Sys()->keyboard().IsPressed(key); }
bool Input::GetKeyDown(Key key) { return Sys() && Sys()->keyboard().WasPressedThisFrame(key); }
bool Input::GetKeyUp(Key key) { return Sys() && Sys()->keyboard().WasReleasedThisFrame(key); }

bool Input::GetMouseButton(int b) {
    if (!Sys()) return false;
    return b == 0 ? Sys()->primaryPointerHeld() : Sys()->mouse().IsPressed(Button(b));
}
bool Input::GetMouseButtonDown(int b) {
    if (!Sys()) return false;
    return b == 0 ? Sys()->primaryPointerDown() : Sys()->mouse().WasPressedThisFrame(Button(b));
}
bool Input::GetMouseButtonUp(int b) {
    if (!Sys()) return false;
    return b == 0 ? Sys()->primaryPointerUp() : Sys()->mouse().WasReleasedThisFrame(Button(b));
}

glm::vec2 Input::mousePosition() { return Sys() ? Sys()->pointerPosition() : glm::vec2(0.f); }
int Input::touchCount() { return Sys() ? Sys()->touchscreen().activeCount() : 0; }

}  // namespace engine
